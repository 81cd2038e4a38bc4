#pragma once
// The selection handles of a rectangle on a design surface and the resize step by one of them: the rules the
// floor plan's sprite zone and the report designer's design surface share.
// A handle is numbered by its place in a 3 x 3 grid, row by row without the centre: 0 none, 1 top left,
// 2 top centre, 3 top right, 4 middle left, 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The side of a handle's square, in pixels.
inline constexpr int kMidaMarcaSeleccio = 5;

// The square of handle parMarca of the rectangle (X, Y, W, H), right and bottom edges excluded; the handles
// stand parDesplacament pixels further out than on the rectangle's edges. Empty for handle 0.
QRect PosicioMarcaSeleccio(int X, int Y, int W, int H, int parMarca, int parDesplacament);

// Whether (X, Y) lies on the handle's square, its right and bottom edges included (a 6 x 6 area).
bool AssenyalaMarcaSeleccio(const QRect& parMarca, int X, int Y);

// What limits a resize: the smallest height and width (exceeded, not reached), and edges that stay.
struct tZ72LimitsRedimensio {
    int MinAlcada = 15;
    int MinAmplada = 15;
    bool DaltFix = false;      // the top edge does not move
    bool EsquerraFix = false;  // the left edge does not move
};

// One resize step of a rectangle by handle parMarca: parActual is the rectangle now, parMidaAlPremer its size
// when the handle was pressed at parPremut, parPunter the pointer now, parZona the surface's size. An edge
// moves only while the rectangle keeps at least half of itself on the surface and stays over its minimum.
QRect PasRedimensioMarca(const QRect& parActual, QSize parMidaAlPremer, QPoint parPremut, QPoint parPunter, QSize parZona, int parMarca,
                         const tZ72LimitsRedimensio& parLimits);

// How an item on a design surface is marked: not at all, alone (with handles), or as a member of a group.
enum class tZ72Marcatge { No, Si, Grup };

// One change of an item's mark, by its place in the surface's list.
struct tZ72CanviMarca {
    int Index = -1;
    tZ72Marcatge Nova = tZ72Marcatge::No;
    bool operator==(const tZ72CanviMarca&) const = default;
};

// The marks a press changes when it starts no resize: parActuals are the items' marks in list order,
// parSota the item under the pointer (-1 for empty space), parAfegeix whether the surface's add-to-group
// modifier is held. Without it, a press on an item outside the group marks it alone and unmarks the rest;
// a press on a group member keeps the group. With it, a lone mark joins a group and the item under the
// pointer toggles in and out of the group. Only the items whose mark changes are listed, in list order.
std::vector<tZ72CanviMarca> CanvisMarquesEnPremer(const std::vector<tZ72Marcatge>& parActuals, int parSota, bool parAfegeix);

// Whether a rubber band marks the item whose rectangle is parItem (right and bottom edges excluded, as
// QRect keeps them). With parNomesSolapament, the item and the band must share an area wider and taller
// than one pixel; otherwise touching the band is enough.
bool BandaMarcaRectangle(const QRect& parBanda, const QRect& parItem, bool parNomesSolapament);

// The items of a design surface in list order, as the floor plan's sprite zone and the report designer's
// surface keep them: painted layer by layer, each layer in this order. Each list owns its items and says how
// it refuses an index outside 0..Count-1.
template <class tItem>
class tZ72LlistaItemsSuperficie {
public:
    int Count() const { return int(fItems.size()); }
    int IndexOf(const tItem* parItem) const { return int(fItems.indexOf(const_cast<tItem*>(parItem))); }
    void Add(tItem* parItem) { fItems.append(parItem); }
    void Insert(int Index, tItem* parItem) { fItems.insert(Index, parItem); }
    // Removes the entry without freeing the item.
    void Delete(int Index) { fItems.removeAt(Index); }
    void Move(int CurIndex, int NewIndex) { fItems.move(CurIndex, NewIndex); }
    const QList<tItem*>& Items() const { return fItems; }

protected:
    bool IndexValid(int Index) const { return Index >= 0 && Index < fItems.size(); }
    QList<tItem*> fItems;
};

// The topmost item containing (X, Y), hidden ones included: the highest layer first (parMaxCapes down to
// 0), within a layer the last of the list first. Null when none.
template <class tItem>
tItem* ItemAPosicio(const QList<tItem*>& parItems, int parMaxCapes, int X, int Y)
{
    for (int capa = parMaxCapes; capa >= 0; --capa) {
        for (qsizetype i = parItems.size() - 1; i >= 0; --i) {
            tItem* s = parItems.at(i);
            if (s->Capa == capa && s->X() <= X && X < s->X() + s->Width() && s->Y() <= Y && Y < s->Y() + s->Height())
                return s;
        }
    }
    return nullptr;
}

// An item to the end of its list (painted last in its layer) or to its start; nothing for one not listed.
template <class tItem>
void PortaItemAlDavant(tZ72LlistaItemsSuperficie<tItem>& parLlista, const tItem* parItem)
{
    const int i = parLlista.IndexOf(parItem);
    if (i >= 0)
        parLlista.Move(i, parLlista.Count() - 1);
}
template <class tItem>
void EnviaItemAlFons(tZ72LlistaItemsSuperficie<tItem>& parLlista, const tItem* parItem)
{
    const int i = parLlista.IndexOf(parItem);
    if (i >= 0)
        parLlista.Move(i, 0);
}

// A new item into the list: before the cursor item (the last one) while there is one, else at the end.
template <class tItem>
void AfegeixItem(tZ72LlistaItemsSuperficie<tItem>& parLlista, tItem* parItem, bool parHiHaCursor)
{
    if (parHiHaCursor && parLlista.Count() > 0)
        parLlista.Insert(parLlista.Count() - 1, parItem);
    else
        parLlista.Add(parItem);
}

// Frees an item of the list (nothing for one not listed); the cursor item pointer is cleared when it was that
// one.
template <class tItem>
void EsborraItem(tZ72LlistaItemsSuperficie<tItem>& parLlista, tItem* parItem, tItem*& parCursor)
{
    const int i = parLlista.IndexOf(parItem);
    if (i < 0)
        return;
    parLlista.Delete(i);
    if (parItem == parCursor)
        parCursor = nullptr;
    delete parItem;
}
