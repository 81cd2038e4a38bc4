#pragma once
#include "Z72.Controls.MarquesSeleccio.h"
#include "Z72.Util.System.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class QPainter;
class tZ72Sprite;
class tZ72ZonaAmbSprites;

// The highest layer a sprite may be painted in (layers run from 0 to MAXCAPES).
inline constexpr int MAXCAPES = 3;

// What a press on the zone does: nothing but report (the live table map), select/move/resize
// (the floor-plan designer), or place a new object (the designer's new-object tools).
enum tZ72OperacioDefinicioZona { tZ72OPZ_NoEdicio, tZ72OPZ_Seleccio, tZ72OPZ_Alta };

// How a sprite is marked: not at all, alone (eight handles, resizable) or as one of a group
// (four corner handles, moves with the group). A surface that keeps a first member of its group
// (the report designer's) marks it tZ72SPRM_PrimerGrup, a group member painted in red.
enum tZ72SpriteTipusMarcatge : quint8 { tZ72SPRM_No, tZ72SPRM_Si, tZ72SPRM_Grup, tZ72SPRM_PrimerGrup };

// A selection handle by row and column of a 3 x 3 grid (1 top/left, 2 middle, 3 bottom/right).
enum tZ72MarcaSeleccio : quint8 {
    tZ72SPR_msCap,
    tZ72SPR_msM11,
    tZ72SPR_msM12,
    tZ72SPR_msM13,
    tZ72SPR_msM21,
    tZ72SPR_msM23,
    tZ72SPR_msM31,
    tZ72SPR_msM32,
    tZ72SPR_msM33,
};

// Paints a sprite; true when it painted the sprite itself and the default painting is skipped.
using tZ72SpriteOnDibuixa = std::function<bool(tZ72Sprite* Sender, QPainter& parCanvas)>;
// A press in adding mode.
using tZ72ZonaSpritesOnAlta =
    std::function<void(tZ72ZonaAmbSprites* Zona, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
// A sprite (or the empty zone, with null) was clicked or double-clicked.
using tZ72ZonaSpritesOnDefineixPropietats =
    std::function<void(tZ72ZonaAmbSprites* parZonaSprites, tZ72Sprite* parSprite)>;
// The size limits of the sprite being resized (preset 15, 15, -1, -1; only the minima apply).
using tZ72ZonaSpritesOnObteMinMaxInfoSprite =
    std::function<void(tZ72Sprite* Sender, int& vMinHeight, int& vMinWidth, int& vMaxHeight, int& vMaxWidth)>;

// The selection marks of a marked sprite and the state of a move or resize in progress.
class tZ72MarquesSeleccioSprite {
public:
    explicit tZ72MarquesSeleccioSprite(tZ72Sprite* parSprite) : Sprite(parSprite) {}

    // The square of one handle, right and bottom edges excluded (never asked for msCap); the
    // handles stand the zone's DesplacamentMarques pixels out of the sprite's edges.
    QRect Posicio(tZ72MarcaSeleccio parTipMarca) const;
    // Whether (X, Y) lies on the handle, both ends included (a 6 x 6 area).
    bool Assenyalant(tZ72MarcaSeleccio parTipMarca, int X, int Y) const;
    // One resize step of the active handle towards the pointer at (X, Y); a sprite with only
    // its left and right (top and bottom) handles keeps its top (left) edge.
    void CanviaTamany(int X, int Y);

    int fSpriteXDown = 0;
    int fSpriteYDown = 0;
    int fSpriteWidthDown = 0;
    int fSpriteHeightDown = 0;
    tZ72MarcaSeleccio fQuadratActiu = tZ72SPR_msCap;
    tZ72SpriteTipusMarcatge TipusMarcatge = tZ72SPRM_No;
    tZ72Sprite* Sprite = nullptr;
};

// One rectangular item of a zone, in pixels of the zone's client area: a table, an ornament,
// a wall or a floor of the floor plan. The zone is its owner.
class tZ72Sprite : public QObject {
    Q_OBJECT
public:
    // Raises "Owner ha de ser tZ72ZonaAmbSprites" when AOwner is not a zone. The sprite does
    // not enter the zone's list: AddSprite puts it there.
    explicit tZ72Sprite(QObject* AOwner);
    ~tZ72Sprite() override;

    int X() const { return fX; }
    int Y() const { return fY; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    // The setters only store the value; the owner repaints.
    void SetX(int valor) { fX = valor; }
    void SetY(int valor) { fY = valor; }
    void SetWidth(int valor) { fWidth = valor; }
    void SetHeight(int valor) { fHeight = valor; }

    tZ72SpriteOnDibuixa OnDibuixaSprite;

    // Repaints the zone.
    void Invalidate();
    // To the end of the zone's list (painted last in its layer) / to its start; no repaint.
    void BringToFront();
    void SendToBack();
    // Paints the sprite (its picture or fill, the cursor sprite's outline, its handles).
    virtual void DibuixaSprite(QPainter& parCanvas);
    // Marks the sprite alone, as a group member or not at all, and repaints the zone.
    virtual void EdicioMostraMarquesSeleccio(tZ72SpriteTipusMarcatge parTipusMarcatge);
    // The kind of mark, tZ72SPRM_No when not marked.
    tZ72SpriteTipusMarcatge TipusMarcatge() const
    {
        return EdicioMarquesSeleccio ? EdicioMarquesSeleccio->TipusMarcatge : tZ72SPRM_No;
    }

    int Capa = 0;
    bool EsImatgePattern = false;
    // The sprite's own picture; null when none.
    QPixmap Dibuix;
    // Fill without a picture; black until the owner sets it.
    TColor ColorFons = 0;
    // The owner's object for this sprite; never freed by the sprite.
    QObject* DadesPtr = nullptr;
    // Present exactly while the sprite is marked.
    std::unique_ptr<tZ72MarquesSeleccioSprite> EdicioMarquesSeleccio;
    tZ72ZonaAmbSprites* ZonaAmbSprites = nullptr;
    bool Visible = true;
    // Pointer shape over the sprite in no-editing mode (0 the default pointer).
    qint16 CursorNoEdicio = 0;
    // A sprite that is a horizontal (vertical) line: only the two handles of its left and right
    // (top and bottom) ends are painted and it is resized along that axis only.
    bool NomesMarquesM21iM23 = false;
    bool NomesMarquesM12iM32 = false;

protected:
    // Paints the handles of a marked sprite: black alone, grey in a group, red as the group's first.
    void DibuixaMarques(QPainter& parCanvas) const;

private:
    int fX = 0;
    int fY = 0;
    int fWidth = 0;
    int fHeight = 0;
};

// The zone's sprites in list order; owns them.
class tZ72LlistaSprites : public tZ72LlistaItemsSuperficie<tZ72Sprite> {
public:
    tZ72LlistaSprites() = default;
    ~tZ72LlistaSprites();
    tZ72LlistaSprites(const tZ72LlistaSprites&) = delete;
    tZ72LlistaSprites& operator=(const tZ72LlistaSprites&) = delete;

    // Raise "tZ72Sprite : Get,Index=" / "tZ72Sprite : Put,Index=" and the index outside 0..Count-1.
    tZ72Sprite* Get(int Index) const;
    void Put(int Index, tZ72Sprite* parSprite);
    tZ72Sprite* operator[](int Index) const { return Get(Index); }
    tZ72Sprite* Last() const { return fItems.isEmpty() ? nullptr : fItems.last(); }
    // Frees every sprite.
    void Clear();
};

// The panel on which the floor plan and the touch layouts are drawn and edited: it paints its
// sprites in four layers and lets the user mark, move and resize them with the mouse. It keeps
// no geometry of its own: everything lives in the sprites. The report designer's design surface
// is a zone too, with sprites of its own kind (NouSprite) and its own mouse rules.
class tZ72ZonaAmbSprites : public QWidget {
    Q_OBJECT
public:
    explicit tZ72ZonaAmbSprites(QWidget* AOwner = nullptr);
    ~tZ72ZonaAmbSprites() override;

    // A new sprite (of NouSprite) in layer parCapa at (X, Y) with its own copy of the picture
    // (and its size), 100 x 100 without one; kept before the cursor sprite. Raises "Capa supera MAXCAPES".
    tZ72Sprite* AddSprite(const QPixmap& parDibuix, int parCapa, int X, int Y);
    // Replaces the cursor sprite by a new hidden one with that picture, at (0, 0).
    tZ72Sprite* PosaSpriteaCursor(const QPixmap& parDibuix, int parCapa);
    // Frees a sprite of the list (no repaint).
    void DeleteSprite(tZ72Sprite* parSprite);
    // Frees every marked sprite and repaints.
    void DeleteSpritesMarcats();
    // The topmost sprite containing the point (hidden ones included), or null.
    tZ72Sprite* SpriteaPosicio(int X, int Y) const;

    tZ72OperacioDefinicioZona OperacioCursor() const { return fOperacioCursor; }
    // Removes the cursor sprite and changes the mode; marks stay as they are.
    void SetOperacioCursor(tZ72OperacioDefinicioZona valor);

    // Renders the whole zone (background, four layers, rubber band).
    void PintaZona(QPainter& canvas);

    // The pointer shape id now shown (0 default, -21 hand, -8/-6/-7/-9 sizes, -1 none, -3 cross).
    int CursorActual() const { return fCursorActual; }
    bool RubberBandActiu() const { return fDownAZonaBuidaEnEdicio; }
    QRect RubberBand() const { return QRect(QPoint(fZXDown, fZYDown), QPoint(fZXAct, fZYAct)); }

    tZ72ZonaSpritesOnAlta OnOperacioAlta;
    tZ72ZonaSpritesOnObteMinMaxInfoSprite OnObteMinMaxInfoSprite;
    tZ72ZonaSpritesOnDefineixPropietats OnClick;
    tZ72ZonaSpritesOnDefineixPropietats OnDefineixPropietats;

    tZ72Sprite* SpriteCursor = nullptr;
    TColor ColorFons = 0x00FFFFFF;
    // Background pattern; not owned (null when none).
    const QPixmap* DibuixFons = nullptr;
    std::unique_ptr<tZ72LlistaSprites> LlistaSprites;
    // The owner's object for the whole zone; never freed by the zone.
    QObject* DadesPtr = nullptr;
    // How many pixels out of a sprite's edges its handles stand.
    int DesplacamentMarques = 0;

protected:
    // The sprite AddSprite makes: a tZ72Sprite here.
    virtual tZ72Sprite* NouSprite();
    // The four layers' sprites, each layer in list order.
    void PintaSprites(QPainter& canvas);
    // A press at (X, Y) on a sprite marked alone and on one of its handles starts a resize by
    // that handle: true then.
    bool PremMarcaRedimensio(tZ72Sprite* parSota, int X, int Y);
    // The marks of a press that starts no resize (parSota under the pointer, null for empty space;
    // parAfegeix the add-to-group key held), then every marked sprite's place as the move's start.
    void MarcaEnPremer(tZ72Sprite* parSota, bool parAfegeix);
    // The sprite being resized by one of its handles, or null.
    tZ72Sprite* SpriteEnRedimensio() const;
    // Ends every resize by a handle.
    void AcabaRedimensions();
    // In adding mode, the cursor sprite follows the pointer, centred on it, and shows: false
    // when there is no cursor sprite.
    bool MouSpriteCursor(int X, int Y);
    // A rubber band's marks: every sprite but the cursor one that the band marks joins the group
    // (its place kept as a move's start, parEnMarcar told of it), the rest are unmarked.
    void MarcaSpritesDeBanda(const QRect& parBanda, bool parNomesSolapament,
                             const std::function<void(tZ72Sprite*)>& parEnMarcar = {});

    int fZXDown = 0;
    int fZYDown = 0;
    bool fDownAZonaBuidaEnEdicio = false;
    int fZXAct = 0;
    int fZYAct = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class tZ72MarquesSeleccioSprite;
    void premSeleccio(const QMouseEvent* event, int px, int py);
    void mouSeleccio(const QMouseEvent* event, int px, int py);
    void mouGrup(int px, int py);
    void acabaRubberBand();
    void posaCursor(int id);

    tZ72OperacioDefinicioZona fOperacioCursor = tZ72OPZ_NoEdicio;
    int fCursorActual = 0;
};

// The Qt pointer shape of a pointer-shape id (0 default, -1 none, -3 cross, -21 hand, ...).
Qt::CursorShape FormaCursorDeId(int id);
