#pragma once
// The selection handles of a rectangle on a design surface and the resize step by one of them: the rules the
// floor plan's sprite zone and the report designer's design surface share.
// A handle is numbered by its place in a 3 x 3 grid, row by row without the centre: 0 none, 1 top left,
// 2 top centre, 3 top right, 4 middle left, 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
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
