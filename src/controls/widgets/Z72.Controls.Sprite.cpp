/*
 * Paints and edits rectangular sprites on a zone widget, which keeps them in one list whose order
 * is the painting order within a layer. Mouse events are dispatched on the operation mode: adding
 * reports the press and moves a cursor sprite, selecting marks, moves, resizes or bands sprites,
 * and the remaining mode reports clicks. In selecting mode a press stores the pointer in fZXDown
 * and fZYDown and the starting place or size in the marks objects; moves are worked out from that
 * start, and the release ends the gesture. Whether a sprite has a marks object is itself the test
 * for being selected.
 */
#include "Z72.Controls.Sprite.h"

#include "Z72.Controls.MarquesSeleccio.h"

#include "Z72.Util.Exception.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

// Whatever is neither alone nor unmarked counts as a group member, so tZ72SPRM_PrimerGrup becomes
// Grup. MarcatgeSprite turns that back into tZ72SPRM_Grup: the first-of-group kind does not
// survive the round trip.
tZ72Marcatge MarcatgeComu(tZ72SpriteTipusMarcatge parMarca)
{
    return parMarca == tZ72SPRM_Si ? tZ72Marcatge::Si : parMarca == tZ72SPRM_No ? tZ72Marcatge::No : tZ72Marcatge::Grup;
}

tZ72SpriteTipusMarcatge MarcatgeSprite(tZ72Marcatge parMarca)
{
    return parMarca == tZ72Marcatge::Si ? tZ72SPRM_Si : parMarca == tZ72Marcatge::Grup ? tZ72SPRM_Grup : tZ72SPRM_No;
}

// The handles in the order they are tested and painted.
constexpr tZ72MarcaSeleccio kMarques[] = {tZ72SPR_msM11, tZ72SPR_msM12, tZ72SPR_msM13, tZ72SPR_msM21,
                                           tZ72SPR_msM23, tZ72SPR_msM31, tZ72SPR_msM32, tZ72SPR_msM33};

// Pointer-shape ids in the numbering that FormaCursorDeId translates; -8, for instance, becomes
// Qt::SizeFDiagCursor.
constexpr int kCursorDefecte = 0;
constexpr int kCursorCap = -1;
constexpr int kCursorCreu = -3;
constexpr int kCursorMidaNESW = -6;
constexpr int kCursorMidaNS = -7;
constexpr int kCursorMidaNWSE = -8;
constexpr int kCursorMidaWE = -9;
constexpr int kCursorMa = -21;

bool esMarcaLateral(tZ72MarcaSeleccio m)
{
    return m == tZ72SPR_msM12 || m == tZ72SPR_msM21 || m == tZ72SPR_msM23 || m == tZ72SPR_msM32;
}

// Whether a sprite marked parMarcatge shows handle m: a line only its two ends', a group member
// only the corners.
bool marcaDibuixada(const tZ72Sprite& s, tZ72SpriteTipusMarcatge parMarcatge, tZ72MarcaSeleccio m)
{
    if (s.NomesMarquesM21iM23)
        return m == tZ72SPR_msM11 || m == tZ72SPR_msM13;
    if (s.NomesMarquesM12iM32)
        return m == tZ72SPR_msM11 || m == tZ72SPR_msM31;
    return parMarcatge == tZ72SPRM_Si || !esMarcaLateral(m);
}

// A rectangle given as left, top, right, bottom with right and bottom excluded.
QRect rectExclusiu(int l, int t, int r, int b)
{
    return QRect(l, t, r - l, b - t);
}

// Outlines the rectangle (l, t, r, b) on the pixels just inside it, right and bottom excluded.
void contorn(QPainter& p, int l, int t, int r, int b)
{
    if (r - l < 1 || b - t < 1)
        return;
    // A one-pixel pen covers one column and row more than the rectangle's size, hence the extra -
    // 1: l = 0 and r = 10 give a width of 9, outlined on columns 0 to 9.
    p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

QObject* comprovaOwner(QObject* AOwner)
{
    // Runs in the base class initialiser, before the constructor's static_cast to the zone, so
    // that cast is not reached with a wrong owner. A null owner fails here too.
    if (!qobject_cast<tZ72ZonaAmbSprites*>(AOwner))
        throw Exception(QStringLiteral("Owner ha de ser tZ72ZonaAmbSprites"));
    return AOwner;
}

// Where handles overlap, as on a very small sprite, the first in kMarques order wins: the top left
// one is preferred to the bottom right one.
tZ72MarcaSeleccio marcaAssenyalada(const tZ72MarquesSeleccioSprite& marques, int x, int y)
{
    for (tZ72MarcaSeleccio m : kMarques) {
        if (marques.Assenyalant(m, x, y))
            return m;
    }
    return tZ72SPR_msCap;
}

}  // namespace

Qt::CursorShape FormaCursorDeId(int id)
{
    switch (id) {
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;
    case -12: return Qt::DragMoveCursor;
    case -13: case -18: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -17: case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    // An id without a case, 0 among them, gives the arrow.
    default: return Qt::ArrowCursor;
    }
}

// ---- Marks ---------------------------------------------------------------------------------

QRect tZ72MarquesSeleccioSprite::Posicio(tZ72MarcaSeleccio parTipMarca) const
{
    // Worked out from the sprite's current geometry at each call, so the handles follow a move or
    // resize with nothing to update. The handle goes in as its number, which ties the order of the
    // tZ72MarcaSeleccio enumerators to the numbering PosicioMarcaSeleccio expects.
    return PosicioMarcaSeleccio(Sprite->X(), Sprite->Y(), Sprite->Width(), Sprite->Height(), int(parTipMarca),
                                Sprite->ZonaAmbSprites->DesplacamentMarques);
}

bool tZ72MarquesSeleccioSprite::Assenyalant(tZ72MarcaSeleccio parTipMarca, int X, int Y) const
{
    return parTipMarca != tZ72SPR_msCap && AssenyalaMarcaSeleccio(Posicio(parTipMarca), X, Y);
}

void tZ72MarquesSeleccioSprite::CanviaTamany(int X, int Y)
{
    tZ72ZonaAmbSprites* zona = Sprite->ZonaAmbSprites;
    // These presets stand when no handler is set or when it leaves a parameter untouched.
    int minHeight = 15, minWidth = 15, maxHeight = -1, maxWidth = -1;
    if (zona->OnObteMinMaxInfoSprite)
        zona->OnObteMinMaxInfoSprite(Sprite, minHeight, minWidth, maxHeight, maxWidth);
    tZ72LimitsRedimensio limits;
    limits.MinAlcada = minHeight;
    limits.MinAmplada = minWidth;
    limits.DaltFix = Sprite->NomesMarquesM21iM23;
    limits.EsquerraFix = Sprite->NomesMarquesM12iM32;
    // The step takes the rectangle as it is now, the size and pointer at the press, and the
    // pointer now. The press must therefore have stored the size (PremMarcaRedimensio) and the
    // point (premSeleccio) before the first move arrives.
    const QRect r = PasRedimensioMarca(QRect(Sprite->X(), Sprite->Y(), Sprite->Width(), Sprite->Height()),
                                       QSize(fSpriteWidthDown, fSpriteHeightDown), QPoint(zona->fZXDown, zona->fZYDown), QPoint(X, Y),
                                       zona->size(), int(fQuadratActiu), limits);
    Sprite->SetX(r.x());
    Sprite->SetY(r.y());
    Sprite->SetWidth(r.width());
    Sprite->SetHeight(r.height());
    zona->update();
}

// ---- Sprite --------------------------------------------------------------------------------

tZ72Sprite::tZ72Sprite(QObject* AOwner)
    : QObject(comprovaOwner(AOwner)), ZonaAmbSprites(static_cast<tZ72ZonaAmbSprites*>(AOwner))
{
}

tZ72Sprite::~tZ72Sprite() = default;

void tZ72Sprite::Invalidate()
{
    ZonaAmbSprites->update();
}

void tZ72Sprite::BringToFront()
{
    PortaItemAlDavant<tZ72Sprite>(*ZonaAmbSprites->LlistaSprites, this);
}

void tZ72Sprite::SendToBack()
{
    EnviaItemAlFons<tZ72Sprite>(*ZonaAmbSprites->LlistaSprites, this);
}

void tZ72Sprite::DibuixaSprite(QPainter& parCanvas)
{
    // A hidden sprite shows no handles either, even when it is marked.
    if (!Visible)
        return;
    // The last column and row stay out of the fill: a 100 x 100 sprite at (0, 0) is painted on
    // columns and rows 0 to 98.
    const QRect r = rectExclusiu(fX, fY, fX + fWidth - 1, fY + fHeight - 1);
    // Without a handler, or when it returns false, the default painting applies: the plain colour
    // without a picture, tiles for a pattern, otherwise the picture stretched to the rectangle.
    // The outline and the handles below go on top in both cases.
    if (!(OnDibuixaSprite && OnDibuixaSprite(this, parCanvas))) {
        if (EsImatgePattern || Dibuix.isNull()) {
            if (!Dibuix.isNull())
                parCanvas.fillRect(r, QBrush(Dibuix));
            else
                parCanvas.fillRect(r, QColorDeTColor(ColorFons));
        } else if (r.width() > 0 && r.height() > 0) {
            parCanvas.drawPixmap(r, Dibuix);
        }
    }
    if (ZonaAmbSprites->SpriteCursor == this) {
        // The painter is shared with the sprites painted afterwards, so the dotted pen must not
        // outlive this block.
        parCanvas.save();
        parCanvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        parCanvas.setBrush(Qt::NoBrush);
        contorn(parCanvas, fX, fY, fX + fWidth - 1, fY + fHeight - 1);
        parCanvas.restore();
    }
    DibuixaMarques(parCanvas);
}

void tZ72Sprite::DibuixaMarques(QPainter& parCanvas) const
{
    // TipusMarcatge gives tZ72SPRM_No when there is no marks object, so past this test
    // EdicioMarquesSeleccio is known to exist and the loop can dereference it.
    const tZ72SpriteTipusMarcatge marcatge = TipusMarcatge();
    if (marcatge == tZ72SPRM_No)
        return;
    const QColor color = marcatge == tZ72SPRM_Si          ? QColor(Qt::black)
                         : marcatge == tZ72SPRM_PrimerGrup ? QColor(Qt::red)
                                                           : QColor(128, 128, 128);
    for (tZ72MarcaSeleccio m : kMarques) {
        if (marcaDibuixada(*this, marcatge, m))
            parCanvas.fillRect(EdicioMarquesSeleccio->Posicio(m), color);
    }
}

void tZ72Sprite::EdicioMostraMarquesSeleccio(tZ72SpriteTipusMarcatge parTipusMarcatge)
{
    if (parTipusMarcatge == tZ72SPRM_No) {
        // Destroys the marks object along with its stored press state; a reference to it must not
        // be kept across this call.
        EdicioMarquesSeleccio.reset();
    } else {
        // An existing object is reused, so going from alone to group keeps the active handle and
        // the stored starting place.
        if (!EdicioMarquesSeleccio)
            EdicioMarquesSeleccio = std::make_unique<tZ72MarquesSeleccioSprite>(this);
        EdicioMarquesSeleccio->TipusMarcatge = parTipusMarcatge;
    }
    ZonaAmbSprites->update();
}

// ---- List ----------------------------------------------------------------------------------

tZ72LlistaSprites::~tZ72LlistaSprites()
{
    Clear();
}

void tZ72LlistaSprites::Clear()
{
    // Taken out first, so that nothing reaches a sprite being freed through the list.
    const QList<tZ72Sprite*> items = std::exchange(fItems, {});
    qDeleteAll(items);
}

tZ72Sprite* tZ72LlistaSprites::Get(int Index) const
{
    if (!IndexValid(Index))
        throw Exception(QStringLiteral("tZ72Sprite : Get,Index=") + QString::number(Index));
    return fItems.at(Index);
}

void tZ72LlistaSprites::Put(int Index, tZ72Sprite* parSprite)
{
    if (!IndexValid(Index))
        throw Exception(QStringLiteral("tZ72Sprite : Put,Index=") + QString::number(Index));
    // The sprite replaced is not freed here. It remains a QObject child of its zone, which deletes
    // it at the latest when the zone itself is destroyed.
    fItems[Index] = parSprite;
}

// ---- Zone ----------------------------------------------------------------------------------

tZ72ZonaAmbSprites::tZ72ZonaAmbSprites(QWidget* AOwner)
    : QWidget(AOwner), LlistaSprites(std::make_unique<tZ72LlistaSprites>())
{
    // Every pixel is painted by the zone: no background erase, so dragging never flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive just while a button is held, and neither the hover shapes nor
    // the cursor sprite would follow the pointer.
    setMouseTracking(true);
}

tZ72ZonaAmbSprites::~tZ72ZonaAmbSprites()
{
    // The sprites are also QObject children of the zone. Freeing them here, while the zone's
    // members still exist, detaches each from its parent, so the QWidget destructor does not
    // delete them a second time.
    SpriteCursor = nullptr;
    LlistaSprites.reset();
}

tZ72Sprite* tZ72ZonaAmbSprites::AddSprite(const QPixmap& parDibuix, int parCapa, int X, int Y)
{
    // Checked before the sprite is created, so a refused layer leaves nothing behind: 3 is
    // accepted, 4 throws.
    if (parCapa > MAXCAPES)
        throw Exception(QStringLiteral("Capa supera MAXCAPES"));
    tZ72Sprite* s = NouSprite();
    if (!parDibuix.isNull()) {
        s->Dibuix = parDibuix.copy();
        s->SetWidth(parDibuix.width());
        s->SetHeight(parDibuix.height());
    } else {
        s->SetWidth(100);
        s->SetHeight(100);
    }
    s->Capa = parCapa;
    s->SetX(X);
    s->SetY(Y);
    // The last argument says whether a cursor sprite exists, which the new sprite has to stay in
    // front of in list order.
    AfegeixItem<tZ72Sprite>(*LlistaSprites, s, SpriteCursor != nullptr);
    return s;
}

tZ72Sprite* tZ72ZonaAmbSprites::NouSprite()
{
    return new tZ72Sprite(this);
}

tZ72Sprite* tZ72ZonaAmbSprites::PosaSpriteaCursor(const QPixmap& parDibuix, int parCapa)
{
    if (SpriteCursor)
        DeleteSprite(SpriteCursor);
    // Must be null before AddSprite, which would otherwise treat the new sprite as an ordinary one
    // to be kept before an existing cursor sprite.
    SpriteCursor = nullptr;
    tZ72Sprite* s = AddSprite(parDibuix, parCapa, 0, 0);
    SpriteCursor = s;
    // Hidden until MouSpriteCursor gives it a place under the pointer; otherwise it would show in
    // the zone's corner first.
    s->Visible = false;
    return s;
}

void tZ72ZonaAmbSprites::DeleteSprite(tZ72Sprite* parSprite)
{
    EsborraItem<tZ72Sprite>(*LlistaSprites, parSprite, SpriteCursor);
}

void tZ72ZonaAmbSprites::DeleteSpritesMarcats()
{
    // Collected first, because DeleteSprite changes the list and would disturb a loop running over
    // it.
    QList<tZ72Sprite*> marcats;
    for (tZ72Sprite* s : LlistaSprites->Items()) {
        if (s->EdicioMarquesSeleccio)
            marcats.append(s);
    }
    for (tZ72Sprite* s : marcats)
        DeleteSprite(s);
    update();
}

tZ72Sprite* tZ72ZonaAmbSprites::SpriteaPosicio(int X, int Y) const
{
    return ItemAPosicio(LlistaSprites->Items(), MAXCAPES, X, Y);
}

void tZ72ZonaAmbSprites::SetOperacioCursor(tZ72OperacioDefinicioZona valor)
{
    // This happens even when valor is the mode already set, so PosaSpriteaCursor has to be called
    // after SetOperacioCursor, not before it.
    if (SpriteCursor)
        DeleteSprite(SpriteCursor);
    SpriteCursor = nullptr;
    fOperacioCursor = valor;
}

void tZ72ZonaAmbSprites::posaCursor(int id)
{
    fCursorActual = id;
    const Qt::CursorShape forma = FormaCursorDeId(id);
    // The default removes the zone's own shape, so the parent's pointer applies, instead of
    // forcing an arrow.
    if (id == kCursorDefecte)
        unsetCursor();
    else
        setCursor(forma);
}

// ---- Painting ------------------------------------------------------------------------------

void tZ72ZonaAmbSprites::PintaZona(QPainter& canvas)
{
    const QRect fons = rectExclusiu(0, 0, width() - 1, height() - 1);
    if (DibuixFons && !DibuixFons->isNull())
        canvas.fillRect(fons, QBrush(*DibuixFons));
    else
        canvas.fillRect(fons, QColorDeTColor(ColorFons));
    PintaSprites(canvas);
    // Painted after the sprites so that the band lies over them.
    if (fDownAZonaBuidaEnEdicio) {
        canvas.save();
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        // A drag may run up or left, so the corners are sorted: from (50, 40) to (20, 60) the
        // outline spans 20 to 50 across and 40 to 60 down.
        contorn(canvas, std::min(fZXDown, fZXAct), std::min(fZYDown, fZYAct), std::max(fZXDown, fZXAct),
                std::max(fZYDown, fZYAct));
        canvas.restore();
    }
}

void tZ72ZonaAmbSprites::PintaSprites(QPainter& canvas)
{
    const QList<tZ72Sprite*> items = LlistaSprites->Items();
    // One pass per layer makes the layer outrank the list order: a sprite in layer 2 covers one in
    // layer 1 wherever they stand in the list, and BringToFront acts within a layer.
    for (int capa = 0; capa <= MAXCAPES; ++capa) {
        for (tZ72Sprite* s : items) {
            if (s->Capa == capa)
                s->DibuixaSprite(canvas);
        }
    }
}

void tZ72ZonaAmbSprites::paintEvent(QPaintEvent*)
{
    // The widget's backing store is the off-screen bitmap: the whole zone is rendered there and
    // reaches the screen in one copy.
    QPainter p(this);
    // The last column and row, which the zone's background leaves out, never show stale pixels.
    p.fillRect(rect(), QColorDeTColor(ColorFons));
    PintaZona(p);
}

// ---- Mouse ---------------------------------------------------------------------------------

void tZ72ZonaAmbSprites::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    switch (fOperacioCursor) {
    case tZ72OPZ_Alta:
        if (OnOperacioAlta) {
            int x = p.x(), y = p.y();
            // The handler gets the top left corner that centres the new object on the pointer:
            // with a 100 x 60 cursor sprite, a press at (200, 150) reports (150, 120). Without a
            // cursor sprite it gets the pointer itself.
            if (SpriteCursor) {
                x = p.x() - SpriteCursor->Width() / 2;
                y = p.y() - SpriteCursor->Height() / 2;
            }
            OnOperacioAlta(this, event->button(), event->modifiers(), x, y);
        }
        break;
    case tZ72OPZ_Seleccio:
        premSeleccio(event, p.x(), p.y());
        break;
    case tZ72OPZ_NoEdicio:
        break;
    }
}

void tZ72ZonaAmbSprites::premSeleccio(const QMouseEvent* event, int px, int py)
{
    fZXDown = px;
    fZYDown = py;
    tZ72Sprite* s = SpriteaPosicio(px, py);
    const bool shift = event->modifiers() & Qt::ShiftModifier;

    // A right press on a sprite just reorders it; the marks stay as they are and no move or band
    // starts.
    if (event->button() == Qt::RightButton && s) {
        s->SendToBack();
        update();
        return;
    }

    // Has to come before MarcaEnPremer, which clears the active handle of the sprite under the
    // pointer and may change its mark.
    if (PremMarcaRedimensio(s, px, py))
        return;
    MarcaEnPremer(s, shift);

    if (s) {
        s->BringToFront();
    } else {
        // The band starts with both corners on the press, so it has no extent until the pointer
        // moves. The flag is toggled: another press on empty space while a band is open, with a
        // second button for example, closes it.
        fZXAct = px;
        fZYAct = py;
        fDownAZonaBuidaEnEdicio = !fDownAZonaBuidaEnEdicio;
    }
}

bool tZ72ZonaAmbSprites::PremMarcaRedimensio(tZ72Sprite* parSota, int X, int Y)
{
    if (!parSota || parSota->TipusMarcatge() != tZ72SPRM_Si)
        return false;
    tZ72MarquesSeleccioSprite& m = *parSota->EdicioMarquesSeleccio;
    const tZ72MarcaSeleccio marca = marcaAssenyalada(m, X, Y);
    if (marca == tZ72SPR_msCap)
        return false;
    // An active handle doubles as the sign that a resize is in progress: SpriteEnRedimensio looks
    // for it and AcabaRedimensions clears it.
    m.fQuadratActiu = marca;
    m.fSpriteWidthDown = parSota->Width();
    m.fSpriteHeightDown = parSota->Height();
    return true;
}

void tZ72ZonaAmbSprites::MarcaEnPremer(tZ72Sprite* parSota, bool parAfegeix)
{
    if (parSota && parSota->EdicioMarquesSeleccio)
        parSota->EdicioMarquesSeleccio->fQuadratActiu = tZ72SPR_msCap;
    // A copy: marking a sprite may let its owner change the list.
    const QList<tZ72Sprite*> items = LlistaSprites->Items();
    std::vector<tZ72Marcatge> actuals;
    actuals.reserve(size_t(items.size()));
    for (const tZ72Sprite* t : items)
        actuals.push_back(MarcatgeComu(t->TipusMarcatge()));
    // The changes refer to sprites by index, so the marks are read from and applied to the same
    // copy of the list. Index -1 stands for a press on empty space.
    for (const tZ72CanviMarca& c : CanvisMarquesEnPremer(actuals, parSota ? int(items.indexOf(parSota)) : -1, parAfegeix))
        items[c.Index]->EdicioMostraMarquesSeleccio(MarcatgeSprite(c.Nova));
    // Done after the changes, so that sprites marked by this very press have a starting place too;
    // mouGrup adds the pointer's offset to it.
    for (tZ72Sprite* t : items) {
        if (t->EdicioMarquesSeleccio) {
            t->EdicioMarquesSeleccio->fSpriteXDown = t->X();
            t->EdicioMarquesSeleccio->fSpriteYDown = t->Y();
        }
    }
}

tZ72Sprite* tZ72ZonaAmbSprites::SpriteEnRedimensio() const
{
    for (tZ72Sprite* s : LlistaSprites->Items()) {
        if (s->EdicioMarquesSeleccio && s->EdicioMarquesSeleccio->fQuadratActiu != tZ72SPR_msCap)
            return s;
    }
    return nullptr;
}

void tZ72ZonaAmbSprites::AcabaRedimensions()
{
    for (tZ72Sprite* s : LlistaSprites->Items()) {
        if (s->EdicioMarquesSeleccio)
            s->EdicioMarquesSeleccio->fQuadratActiu = tZ72SPR_msCap;
    }
}

bool tZ72ZonaAmbSprites::MouSpriteCursor(int X, int Y)
{
    if (!SpriteCursor)
        return false;
    SpriteCursor->SetX(X - SpriteCursor->Width() / 2);
    SpriteCursor->SetY(Y - SpriteCursor->Height() / 2);
    // Shown after it has been placed. This also brings back a sprite that leaveEvent hid.
    SpriteCursor->Visible = true;
    update();
    return true;
}

void tZ72ZonaAmbSprites::MarcaSpritesDeBanda(const QRect& parBanda, bool parNomesSolapament,
                                             const std::function<void(tZ72Sprite*)>& parEnMarcar)
{
    // A copy: marking a sprite may let its owner change the list.
    const QList<tZ72Sprite*> items = LlistaSprites->Items();
    for (tZ72Sprite* s : items) {
        // The cursor sprite is in the same list but belongs to the tool, not to the plan, so a
        // band must not mark it.
        if (s == SpriteCursor)
            continue;
        if (BandaMarcaRectangle(parBanda, QRect(s->X(), s->Y(), s->Width(), s->Height()), parNomesSolapament)) {
            s->EdicioMostraMarquesSeleccio(tZ72SPRM_Grup);
            // EdicioMostraMarquesSeleccio is virtual and an override may leave the sprite
            // unmarked, so the marks object is tested before use.
            if (s->EdicioMarquesSeleccio) {
                s->EdicioMarquesSeleccio->fSpriteXDown = s->X();
                s->EdicioMarquesSeleccio->fSpriteYDown = s->Y();
                if (parEnMarcar)
                    parEnMarcar(s);
            }
        } else {
            s->EdicioMostraMarquesSeleccio(tZ72SPRM_No);
        }
    }
}

void tZ72ZonaAmbSprites::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    switch (fOperacioCursor) {
    case tZ72OPZ_Alta:
        // The cursor sprite takes the pointer's place, so the pointer is hidden while there is
        // one; without it a cross shows.
        posaCursor(MouSpriteCursor(p.x(), p.y()) ? kCursorCap : kCursorCreu);
        break;
    case tZ72OPZ_NoEdicio: {
        const tZ72Sprite* s = SpriteaPosicio(p.x(), p.y());
        posaCursor(s ? s->CursorNoEdicio : kCursorDefecte);
        break;
    }
    case tZ72OPZ_Seleccio:
        mouSeleccio(event, p.x(), p.y());
        break;
    }
}

void tZ72ZonaAmbSprites::mouSeleccio(const QMouseEvent* event, int px, int py)
{
    // Gestures in progress come first: an open band, then a resize, then a group move. When none
    // applies, the pointer shape shows what a press at this point would act on.
    if (fDownAZonaBuidaEnEdicio) {
        fZXAct = px;
        fZYAct = py;
        update();
        return;
    }
    if (tZ72Sprite* s = SpriteEnRedimensio()) {
        s->EdicioMarquesSeleccio->CanviaTamany(px, py);
        return;
    }
    // Shift held means adding to the group, so a small movement during such a press does not drag
    // the sprites.
    if ((event->buttons() & Qt::LeftButton) && !(event->modifiers() & Qt::ShiftModifier)) {
        mouGrup(px, py);
        return;
    }
    const tZ72Sprite* s = SpriteaPosicio(px, py);
    if (!s) {
        posaCursor(kCursorDefecte);
        return;
    }
    // The hand serves for every sprite; the size shapes appear just over the handles of one marked
    // alone, as a group member cannot be resized.
    int id = kCursorMa;
    if (s->TipusMarcatge() == tZ72SPRM_Si) {
        switch (marcaAssenyalada(*s->EdicioMarquesSeleccio, px, py)) {
        case tZ72SPR_msM11: case tZ72SPR_msM33: id = kCursorMidaNWSE; break;
        case tZ72SPR_msM13: case tZ72SPR_msM31: id = kCursorMidaNESW; break;
        case tZ72SPR_msM12: case tZ72SPR_msM32: id = kCursorMidaNS; break;
        case tZ72SPR_msM21: case tZ72SPR_msM23: id = kCursorMidaWE; break;
        case tZ72SPR_msCap: break;
        }
    }
    posaCursor(id);
}

// Moves every marked sprite by the pointer's offset from the press. The group stops as a whole
// on an axis where one member would leave the zone by more than half its size.
void tZ72ZonaAmbSprites::mouGrup(int px, int py)
{
    // The offset is taken from the press, not from the previous event, so a group held back at an
    // edge catches up with the pointer once it returns.
    const int dx = px - fZXDown;
    const int dy = py - fZYDown;
    bool bloquejatX = false;
    bool bloquejatY = false;
    bool algunMarcat = false;
    const QList<tZ72Sprite*>& items = LlistaSprites->Items();
    for (const tZ72Sprite* t : items) {
        if (!t->EdicioMarquesSeleccio)
            continue;
        algunMarcat = true;
        const int nx = t->EdicioMarquesSeleccio->fSpriteXDown + dx;
        const int ny = t->EdicioMarquesSeleccio->fSpriteYDown + dy;
        const int w = t->Width();
        const int h = t->Height();
        // In a zone 800 wide, a sprite 100 wide may stand at x from -50 to 750. The comparison
        // with its current x lets one that is already beyond the limit come back: from -80 a step
        // to -70 is allowed, one to -90 is not.
        if ((nx < -(w / 2) && nx < t->X()) || (nx + w > width() + w / 2 && nx > t->X()))
            bloquejatX = true;
        if ((ny < -(h / 2) && ny < t->Y()) || (ny + h > height() + h / 2 && ny > t->Y()))
            bloquejatY = true;
        if (bloquejatX && bloquejatY)
            break;
    }
    // The limits of the whole group are settled before anything moves, so the members keep their
    // distances. An axis that is free still moves when the other is blocked.
    if (!(bloquejatX && bloquejatY)) {
        for (tZ72Sprite* t : items) {
            if (!t->EdicioMarquesSeleccio)
                continue;
            const int nx = t->EdicioMarquesSeleccio->fSpriteXDown + dx;
            const int ny = t->EdicioMarquesSeleccio->fSpriteYDown + dy;
            if (!bloquejatX && t->X() != nx)
                t->SetX(nx);
            if (!bloquejatY && t->Y() != ny)
                t->SetY(ny);
        }
    }
    // The setters do not repaint, so one update serves the whole group.
    if (algunMarcat) {
        posaCursor(kCursorMa);
        update();
    } else {
        posaCursor(kCursorDefecte);
    }
}

void tZ72ZonaAmbSprites::acabaRubberBand()
{
    const int l = std::min(fZXDown, fZXAct), r = std::max(fZXDown, fZXAct);
    const int t = std::min(fZYDown, fZYAct), b = std::max(fZYDown, fZYAct);
    // The sorted corners are written back, so RubberBand also gives a normal rectangle afterwards.
    fZXDown = l;
    fZXAct = r;
    fZYDown = t;
    fZYAct = b;
    // A QRect built from two points includes both of them: a press and release at (30, 40) makes a
    // band of 1 x 1.
    MarcaSpritesDeBanda(QRect(QPoint(l, t), QPoint(r, b)), true);
    fDownAZonaBuidaEnEdicio = false;
    update();
}

void tZ72ZonaAmbSprites::mouseReleaseEvent(QMouseEvent* event)
{
    // Tested before the mode, because SetOperacioCursor leaves the flag alone: a band open when
    // the mode changes is still closed by the release.
    if (fDownAZonaBuidaEnEdicio)
        acabaRubberBand();
    if (fOperacioCursor == tZ72OPZ_NoEdicio) {
        // In this mode the press does nothing and the click is reported here, for whichever
        // button, with the sprite under the release point or null.
        if (OnClick) {
            const QPoint p = event->position().toPoint();
            OnClick(this, SpriteaPosicio(p.x(), p.y()));
        }
        return;
    }
    AcabaRedimensions();
}

void tZ72ZonaAmbSprites::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click is reported first, then the second press is handled as any press.
    if (event->button() == Qt::LeftButton && OnDefineixPropietats
        && (fOperacioCursor == tZ72OPZ_NoEdicio || fOperacioCursor == tZ72OPZ_Seleccio)) {
        // A band still open is dropped before the handler runs, so a repaint during it shows none,
        // and the press handled below finds the flag it toggles in a known state.
        fDownAZonaBuidaEnEdicio = false;
        update();
        const QPoint p = event->position().toPoint();
        OnDefineixPropietats(this, SpriteaPosicio(p.x(), p.y()));
    }
    // In selecting mode the press looks up its sprite again, so the handler may have changed the
    // list meanwhile.
    mousePressEvent(event);
}

void tZ72ZonaAmbSprites::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (fOperacioCursor == tZ72OPZ_Alta && SpriteCursor) {
        // Hidden, not deleted: the next move over the zone shows it again at the pointer.
        SpriteCursor->Visible = false;
        update();
    }
}
