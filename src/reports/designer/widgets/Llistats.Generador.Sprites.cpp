/*
 * Turns presses, moves and releases over a zone into marking, resizing, placing and rubber-band
 * selection, and draws the zone off screen. The Qt press, move and release handlers unpack the
 * event and pass plain values to PremRatoli, MouRatoli and DeixaRatoli, which share the press
 * point, the current point and fDownAZonaBuidaEnEdicio. A press on empty ground raises that flag,
 * moves stretch the band while it is up, and the release marks what the band covers and then
 * lowers it. Painting goes through the pixmap fWorkSpace, which a nested zone reads from its
 * parent as its own backdrop.
 */
#include "Llistats.Generador.Sprites.h"

#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace {
// True for the first member and for the other members of a group; a sprite marked alone
// (tLLSpriteSPRM_Si) does not count.
bool EnGrup(const tLLSprite* s) {
    const auto m = s->EstaSpriteMarcat();
    return m == tLLSpriteSPRM_PrimerGrup || m == tLLSpriteSPRM_Grup;
}

// Runs in the base-class initialiser of tLLSprite, so a wrong owner throws before tZ72Sprite is
// built. A null owner fails the qobject_cast and throws too.
QObject* ComprovaZona(QObject* AOwner) {
    if (qobject_cast<tLLSpriteZonaAmbSprites*>(AOwner) == nullptr) throw std::runtime_error("Owner ha de ser tLLSpriteZonaAmbSprites");
    return AOwner;
}
}  // namespace

QRect PosicioMarcaSprite(int X, int Y, int W, int H, tLLSpriteMarcaSeleccio m) {
    return PosicioMarcaSeleccio(X, Y, W, H, int(m), kLLDesplacamentMarques);
}

// ---- Sprite ----

tLLSprite::tLLSprite(QObject* AOwner) : tZ72Sprite(ComprovaZona(AOwner)) {}

tLLSprite::~tLLSprite() = default;

// The unchecked cast rests on ComprovaZona having refused any other kind of owner.
tLLSpriteZonaAmbSprites* tLLSprite::Zona() const { return static_cast<tLLSpriteZonaAmbSprites*>(ZonaAmbSprites); }

// The owner's hook goes first, and its true result replaces the built-in picture; on false, or
// with no hook, the sprite paints itself. The marks come last so that neither picture covers them.
void tLLSprite::DibuixaSprite(QPainter& c) {
    if (!Visible) return;
    if (!(OnDibuixaSprite && OnDibuixaSprite(this, c))) {
        const QRect r(X(), Y(), Width(), Height());
        // A pattern is tiled through a brush, a missing picture becomes a plain fill in ColorFons,
        // and any other picture is stretched to the rectangle.
        if (EsImatgePattern || Dibuix.isNull()) {
            if (!Dibuix.isNull()) c.fillRect(r, QBrush(Dibuix));
            else c.fillRect(r, QColorDeTColor(ColorFons));
        } else {
            c.drawPixmap(r, Dibuix);
        }
    }
    DibuixaMarques(c);
}

void tLLSprite::EdicioMostraMarquesSeleccio(tLLSpriteTipusMarcatge t) {
    if (Zona()->ReadOnly) return;
    // Removing marks that are not there stops here, so the group is not adapted when nothing
    // changed.
    if (t == tLLSpriteSPRM_No && !EdicioMarquesSeleccio) return;
    tZ72Sprite::EdicioMostraMarquesSeleccio(t);
    Zona()->AdaptaMarquesGrup();
}

// ---- List ----

tLLSprite* tLLSpriteLlistaSprites::Get(int Index) const { return static_cast<tLLSprite*>(fLlista.Get(Index)); }

tLLSpriteLlistaSprites::tRang::operator QList<tLLSprite*>() const {
    QList<tLLSprite*> r;
    r.reserve(fItems.size());
    for (tLLSprite* s : *this) r << s;
    return r;
}

// ---- Zone ----

tLLSpriteZonaAmbSprites::tLLSpriteZonaAmbSprites(QWidget* AOwner)
    : tZ72ZonaAmbSprites(AOwner), LlistaSprites(std::make_unique<tLLSpriteLlistaSprites>(*tZ72ZonaAmbSprites::LlistaSprites)) {
    // The same offset that PosicioMarcaSprite passes, so both speak of the same handle squares.
    DesplacamentMarques = kLLDesplacamentMarques;
}

tLLSpriteZonaAmbSprites::~tLLSpriteZonaAmbSprites() = default;

// The static casts from tZ72Sprite to tLLSprite in this class count on the zone's sprites being
// made here.
tZ72Sprite* tLLSpriteZonaAmbSprites::NouSprite() { return new tLLSprite(this); }

bool tLLSpriteZonaAmbSprites::TePareZona() const { return qobject_cast<tLLSpriteZonaAmbSprites*>(parentWidget()) != nullptr; }

tLLSprite* tLLSpriteZonaAmbSprites::AddSprite(const QPixmap& d, int capa, int X, int Y) {
    return static_cast<tLLSprite*>(tZ72ZonaAmbSprites::AddSprite(d, capa, X, Y));
}

tLLSprite* tLLSpriteZonaAmbSprites::PosaSpriteaCursor(const QPixmap& d, int capa) {
    return static_cast<tLLSprite*>(tZ72ZonaAmbSprites::PosaSpriteaCursor(d, capa));
}

tLLSprite* tLLSpriteZonaAmbSprites::SpriteaPosicio(int x, int y) const {
    return static_cast<tLLSprite*>(tZ72ZonaAmbSprites::SpriteaPosicio(x, y));
}

tLLSprite* tLLSpriteZonaAmbSprites::Plantilla() const { return static_cast<tLLSprite*>(SpriteCursor); }


// The shape is kept as well as set because the owner reads it back through CursorActual to tell
// whether a band's edge is being held.
void tLLSpriteZonaAmbSprites::PosaCursor(Qt::CursorShape c) {
    fCursor = c;
    setCursor(c);
}

// The rectangle is normalised because a band drawn upwards or to the left has its corners swapped.
// A disabled zone marks nothing but is still updated.
void tLLSpriteZonaAmbSprites::MarcaObjectesDeRectangle(QRect r) {
    if (isEnabled())
        MarcaSpritesDeBanda(r.normalized(), false, [this](tZ72Sprite* s) {
            if (OnMarcaSprite) OnMarcaSprite(static_cast<tLLSprite*>(s), tLLSpriteSPRM_Grup);
        });
    update();
}

// Keeps one first member per group within this zone. Marks PrimerGrup, Grup, PrimerGrup become
// PrimerGrup, Grup, Grup; if only Grup marks remain, the first in list order is promoted. An
// owner's hook replaces all of it, as a group spanning several zones needs.
void tLLSpriteZonaAmbSprites::AdaptaMarquesGrup() {
    if (OnAdaptaMarquesGrup) {
        OnAdaptaMarquesGrup(this);
        return;
    }
    if (fSemaforAdaptantMarquesSeleccio) return;
    fSemaforAdaptantMarquesSeleccio = true;
    bool primer = false, grup = false;
    for (tZ72Sprite* s : LlistaSprites->Items()) {
        if (!s->EdicioMarquesSeleccio) continue;
        auto& t = s->EdicioMarquesSeleccio->TipusMarcatge;
        if (t == tLLSpriteSPRM_PrimerGrup) {
            if (primer) t = tLLSpriteSPRM_Grup;
            primer = true;
        }
        // Also true for a first member demoted just above, but primer is set by then, so the
        // promotion below does not run.
        if (t == tLLSpriteSPRM_Grup) grup = true;
    }
    if (grup && !primer)
        for (tZ72Sprite* s : LlistaSprites->Items())
            if (s->TipusMarcatge() == tLLSpriteSPRM_Grup) {
                s->EdicioMarquesSeleccio->TipusMarcatge = tLLSpriteSPRM_PrimerGrup;
                break;
            }
    fSemaforAdaptantMarquesSeleccio = false;
}

// The order is the stacking: background, parent's picture, owner's hook, sprites, rubber band.
void tLLSpriteZonaAmbSprites::PintaWorkSpace() {
    // A pixmap with a zero side is null and cannot be painted on, hence the minimum of 1 by 1.
    if (fWorkSpace.size() != size()) fWorkSpace = QPixmap(std::max(1, width()), std::max(1, height()));
    QPainter c(&fWorkSpace);
    const QRect tot(0, 0, width(), height());
    if (DibuixFons != nullptr) c.fillRect(tot, QBrush(*DibuixFons));
    else c.fillRect(tot, QColorDeTColor(ColorFons));
    if (auto* pare = qobject_cast<tLLSpriteZonaAmbSprites*>(parentWidget())) {
        // Copies the part of the parent's picture lying under this zone, which makes the zone look
        // transparent. A zone at (0, 120) of 600 by 80 takes the parent's rows 120 to 199.
        c.drawPixmap(QPoint(0, 0), pare->WorkSpace(), QRect(x(), y(), width(), height()));
        if (OnPintaFondoZona) {
            // The owner paints onto the work space with a painter of its own.
            c.end();
            OnPintaFondoZona(this);
            // A pixmap takes one active painter at a time, so this one is opened again once the
            // owner's has gone.
            c.begin(&fWorkSpace);
        }
    } else {
        QPen p(QColor(0xC0, 0xC0, 0xC0));
        p.setStyle(Qt::DotLine);
        c.setPen(p);
        c.drawRect(0, 0, width() - 1, height() - 1);
    }
    PintaSprites(c);
    if (DibuixarRectangleMultiMarcatge && fDownAZonaBuidaEnEdicio) {
        QPen p(Qt::black);
        p.setStyle(Qt::DotLine);
        c.setPen(p);
        c.setBrush(Qt::NoBrush);
        c.drawRect(QRect(QPoint(fZXDown, fZYDown), QPoint(fZXAct, fZYAct)).normalized());
    }
}

void tLLSpriteZonaAmbSprites::paintEvent(QPaintEvent*) {
    PintaWorkSpace();
    QPainter p(this);
    p.drawPixmap(0, 0, fWorkSpace);
}

// The early returns matter: adding mode, the right button and a press taken by a resize handle all
// end before OnMouseDown is raised.
void tLLSpriteZonaAmbSprites::PremRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    if (!TePareZona()) return;
    if (OperacioCursor() == tLLSpriteOPZ_Alta) {
        if (OnOperacioAlta) OnOperacioAlta(this, b, m, x, y);
        return;
    }
    if (OperacioCursor() == tLLSpriteOPZ_NoEdicio) return;
    fZXDown = x;
    fZYDown = y;
    tLLSprite* s = SpriteaPosicio(x, y);
    if (b == Qt::RightButton) {
        if (OnPopUp) OnPopUp(this, x, y, s);
        else if (s) s->SendToBack();
        update();
        return;
    }
    if (PremMarcaRedimensio(s, x, y)) return;
    const bool ctrl = m.testFlag(Qt::ControlModifier);
    // Both states are read before MarcaEnPremer changes the marks; the report to the owner depends
    // on how the sprite stood before the press.
    const bool sotaEnGrup = s != nullptr && EnGrup(s);
    const bool sotaSenseMarca = s != nullptr && s->EstaSpriteMarcat() == tLLSpriteSPRM_No;
    MarcaEnPremer(s, ctrl);
    if (s != nullptr) {
        if (!OnPopUp) s->BringToFront();
        // The owner hears of the item under the pointer: added to or taken from the group, or marked alone.
        if (OnMarcaSprite) {
            // Ctrl on a sprite already marked reports No. A plain press on a group member reports
            // nothing, so the owner's selection keeps the whole group for a drag.
            if (ctrl && !sotaSenseMarca) OnMarcaSprite(s, tLLSpriteSPRM_No);
            else if ((ctrl || !sotaEnGrup) && s->EdicioMarquesSeleccio) OnMarcaSprite(s, s->EstaSpriteMarcat());
        }
    } else {
        // The band starts and ends at the press point, so a release without a move tests a single
        // pixel.
        fZXAct = x;
        fZYAct = y;
        fDownAZonaBuidaEnEdicio = true;
    }
    if (OnMouseDown) OnMouseDown(this, b, m, x, y);
}

// Modes are tried in turn: no editing, adding, band in progress, resize in progress, and only then
// hovering or dragging. OnMouseMove is not raised in no-edit mode, during a resize, or while the
// zone draws its own band.
void tLLSpriteZonaAmbSprites::MouRatoli(Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
    if (OperacioCursor() == tLLSpriteOPZ_NoEdicio) {
        tLLSprite* s = SpriteaPosicio(x, y);
        PosaCursor(s ? FormaCursorDeId(s->CursorNoEdicio) : Qt::ArrowCursor);
        return;
    }
    if (OperacioCursor() == tLLSpriteOPZ_Alta) {
        PosaCursor(MouSpriteCursor(x, y) ? Qt::BlankCursor : Qt::CrossCursor);
        if (OnMouseMove) OnMouseMove(this, b, m, x, y);
        return;
    }
    if (fDownAZonaBuidaEnEdicio) {
        fZXAct = x;
        fZYAct = y;
        if (DibuixarRectangleMultiMarcatge) {
            update();
            return;
        }
        if (OnMouseMove) OnMouseMove(this, b, m, x, y);
        return;
    }
    if (tZ72Sprite* r = SpriteEnRedimensio()) {
        // The old values are kept so that the owner learns which of the four changed; a step that
        // only widens the sprite reports false, false, true, false.
        const int x0 = r->X(), y0 = r->Y(), w0 = r->Width(), h0 = r->Height();
        r->EdicioMarquesSeleccio->CanviaTamany(x, y);
        if (OnCanviadaPosiciooMida)
            OnCanviadaPosiciooMida(static_cast<tLLSprite*>(r), r->X() != x0, r->Y() != y0, r->Width() != w0, r->Height() != h0);
        return;
    }
    tLLSprite* s = SpriteaPosicio(x, y);
    auto arrossega = [&](tLLSprite* font) {
        const bool ok = OnDragOver ? OnDragOver(this, font) : true;
        PosaCursor(ok ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    };
    if (s == nullptr) {
        if (y < 0 || y > height()) arrossega(nullptr);
        else if (b.testFlag(Qt::LeftButton)) arrossega(nullptr);
        else PosaCursor(Qt::ArrowCursor);
    } else if (s->EdicioMarquesSeleccio) {
        // Handles are tested before dragging, so over a handle the resize shape wins even with the
        // left button held.
        auto sobre = [&](tLLSpriteMarcaSeleccio q) { return s->EdicioMarquesSeleccio->Assenyalant(q, x, y); };
        if (s->NomesMarquesM21iM23 && (sobre(tLLSpriteSPR_msM11) || sobre(tLLSpriteSPR_msM13))) PosaCursor(Qt::SizeHorCursor);
        else if (s->NomesMarquesM12iM32 && (sobre(tLLSpriteSPR_msM11) || sobre(tLLSpriteSPR_msM31))) PosaCursor(Qt::SizeVerCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && sobre(tLLSpriteSPR_msM11)) PosaCursor(Qt::SizeFDiagCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && sobre(tLLSpriteSPR_msM12)) PosaCursor(Qt::SizeVerCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && sobre(tLLSpriteSPR_msM13)) PosaCursor(Qt::SizeBDiagCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && (sobre(tLLSpriteSPR_msM21) || sobre(tLLSpriteSPR_msM23)))
            PosaCursor(Qt::SizeHorCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && sobre(tLLSpriteSPR_msM31)) PosaCursor(Qt::SizeBDiagCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && sobre(tLLSpriteSPR_msM32)) PosaCursor(Qt::SizeVerCursor);
        else if (!s->NomesMarquesM21iM23 && !s->NomesMarquesM12iM32 && sobre(tLLSpriteSPR_msM33)) PosaCursor(Qt::SizeFDiagCursor);
        else if (b.testFlag(Qt::LeftButton) && !m.testFlag(Qt::ControlModifier)) arrossega(s);
        else PosaCursor(Qt::PointingHandCursor);
    } else if (!ReadOnly) {
        PosaCursor(Qt::PointingHandCursor);
    }
    if (OnMouseMove) OnMouseMove(this, b, m, x, y);
}

// The band flag stays up until after OnMouseUp because the owner's handler tests it to finish its
// own band.
void tLLSpriteZonaAmbSprites::DeixaRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    const bool banda = fDownAZonaBuidaEnEdicio;
    if (banda) MarcaObjectesDeRectangle(QRect(QPoint(fZXAct, fZYAct), QPoint(fZXDown, fZYDown)));
    if (OnMouseUp) OnMouseUp(this, b, m, x, y);
    bool hiHaGrup = false;
    for (tLLSprite* s : LlistaSprites->Items()) hiHaGrup = hiHaGrup || EnGrup(s);
    // A plain click in a group reduces the selection to the sprite under the pointer. Sprites
    // still at the position stored at the press count as clicked; those that were dragged keep
    // their marks.
    if (hiHaGrup && !banda && !m.testFlag(Qt::ControlModifier)) {
        tLLSprite* sota = SpriteaPosicio(x, y);
        for (tLLSprite* s : QList<tLLSprite*>(LlistaSprites->Items()))
            if (s->EdicioMarquesSeleccio && s->X() == s->EdicioMarquesSeleccio->fSpriteXDown && s->Y() == s->EdicioMarquesSeleccio->fSpriteYDown)
                s->EdicioMostraMarquesSeleccio(s == sota ? tLLSpriteSPRM_Si : tLLSpriteSPRM_No);
    }
    AcabaRedimensions();
    if (banda) {
        AdaptaMarquesGrup();
        fDownAZonaBuidaEnEdicio = false;
        update();
    }
    if (OperacioCursor() == tLLSpriteOPZ_NoEdicio && OnClick) OnClick(this, SpriteaPosicio(x, y));
}

void tLLSpriteZonaAmbSprites::mousePressEvent(QMouseEvent* e) {
    PremRatoli(e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
}
void tLLSpriteZonaAmbSprites::mouseMoveEvent(QMouseEvent* e) {
    MouRatoli(e->buttons(), e->modifiers(), int(e->position().x()), int(e->position().y()));
}
void tLLSpriteZonaAmbSprites::mouseReleaseEvent(QMouseEvent* e) {
    DeixaRatoli(e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
}
void tLLSpriteZonaAmbSprites::mouseDoubleClickEvent(QMouseEvent* e) {
    if (OnDefineixPropietats && OperacioCursor() != tLLSpriteOPZ_Alta) {
        // The flag is lowered before the hook runs, so a dialog opened there does not leave a band
        // in progress behind it.
        fDownAZonaBuidaEnEdicio = false;
        update();
        OnDefineixPropietats(this, SpriteaPosicio(int(e->position().x()), int(e->position().y())));
    }
}
void tLLSpriteZonaAmbSprites::leaveEvent(QEvent*) {
    if (SpriteCursor) {
        SpriteCursor->Visible = false;
        // Drawn at once instead of queued, so the template vanishes as the pointer leaves.
        repaint();
    }
}
