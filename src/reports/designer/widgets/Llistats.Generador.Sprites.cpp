#include "Llistats.Generador.Sprites.h"

#include "Z72.Controls.MarquesSeleccio.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace {
const tLLSpriteMarcaSeleccio kOrdreMarques[] = {tLLSpriteSPR_msM11, tLLSpriteSPR_msM12, tLLSpriteSPR_msM13, tLLSpriteSPR_msM21,
                                                tLLSpriteSPR_msM23, tLLSpriteSPR_msM31, tLLSpriteSPR_msM32, tLLSpriteSPR_msM33};
tZ72Marcatge MarcatgeComu(tLLSpriteTipusMarcatge m) {
    if (m == tLLSpriteSPRM_Si) return tZ72Marcatge::Si;
    return m == tLLSpriteSPRM_No ? tZ72Marcatge::No : tZ72Marcatge::Grup;
}
tLLSpriteTipusMarcatge MarcatgeSprite(tZ72Marcatge m) {
    return m == tZ72Marcatge::Si ? tLLSpriteSPRM_Si : m == tZ72Marcatge::Grup ? tLLSpriteSPRM_Grup : tLLSpriteSPRM_No;
}
bool EnGrup(const tLLSprite* s) {
    const auto m = s->EstaSpriteMarcat();
    return m == tLLSpriteSPRM_PrimerGrup || m == tLLSpriteSPRM_Grup;
}
}  // namespace

// ---- Marks ----

QRect PosicioMarcaSprite(int X, int Y, int W, int H, tLLSpriteMarcaSeleccio m) {
    // The designer's handles stand 2 pixels out of the rectangle's edges.
    return PosicioMarcaSeleccio(X, Y, W, H, int(m), 2);
}

QRect tLLSpriteMarquesSeleccioSprite::Posicio(tLLSpriteMarcaSeleccio m) const {
    return PosicioMarcaSprite(Sprite->X(), Sprite->Y(), Sprite->Width(), Sprite->Height(), m);
}

bool tLLSpriteMarquesSeleccioSprite::Assenyalant(tLLSpriteMarcaSeleccio m, int X, int Y) const {
    return m != tLLSpriteSPR_msCap && AssenyalaMarcaSeleccio(Posicio(m), X, Y);
}

void tLLSpriteMarquesSeleccioSprite::CanviaTamany(int x, int y) {
    tLLSpriteZonaAmbSprites* z = Sprite->ZonaAmbSprites;
    int minH = 15, minW = 15, maxH = -1, maxW = -1;
    if (z->OnObteMinMaxInfoSprite) z->OnObteMinMaxInfoSprite(Sprite, minH, minW, maxH, maxW);
    tZ72LimitsRedimensio limits;
    limits.MinAlcada = minH;
    limits.MinAmplada = minW;
    limits.DaltFix = Sprite->NomesMarquesM21iM23;
    limits.EsquerraFix = Sprite->NomesMarquesM12iM32;
    const QRect r = PasRedimensioMarca(QRect(Sprite->X(), Sprite->Y(), Sprite->Width(), Sprite->Height()),
                                       QSize(fSpriteWidthDown, fSpriteHeightDown), QPoint(z->fZXDown, z->fZYDown), QPoint(x, y), z->size(),
                                       int(fQuadratActiu), limits);
    Sprite->SetX(r.x());
    Sprite->SetY(r.y());
    Sprite->SetWidth(r.width());
    Sprite->SetHeight(r.height());
    z->update();
}

// ---- Sprite ----

tLLSprite::tLLSprite(QObject* AOwner) : QObject(AOwner) {
    ZonaAmbSprites = qobject_cast<tLLSpriteZonaAmbSprites*>(AOwner);
    if (ZonaAmbSprites == nullptr) throw std::runtime_error("Owner ha de ser tLLSpriteZonaAmbSprites");
}

tLLSprite::~tLLSprite() = default;

void tLLSprite::Invalidate() {
    if (ZonaAmbSprites) ZonaAmbSprites->update();
}

void tLLSprite::BringToFront() { PortaItemAlDavant<tLLSprite>(*ZonaAmbSprites->LlistaSprites, this); }

void tLLSprite::SendToBack() { EnviaItemAlFons<tLLSprite>(*ZonaAmbSprites->LlistaSprites, this); }

void tLLSprite::DibuixaSprite(QPainter& c) {
    if (!Visible) return;
    bool fet = false;
    if (OnDibuixaSprite) fet = OnDibuixaSprite(this, c);
    if (!fet) {
        const QRect r(fX, fY, fWidth, fHeight);
        if (EsImatgePattern || Dibuix.isNull()) {
            if (!Dibuix.isNull()) c.fillRect(r, QBrush(Dibuix));
            else c.fillRect(r, ColorFons);
        } else {
            c.drawPixmap(r, Dibuix);
        }
    }
    const auto m = EstaSpriteMarcat();
    if (m == tLLSpriteSPRM_No) return;
    const QColor color = m == tLLSpriteSPRM_PrimerGrup ? QColor(Qt::red) : m == tLLSpriteSPRM_Grup ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
    QList<tLLSpriteMarcaSeleccio> marques;
    if (NomesMarquesM21iM23) marques = {tLLSpriteSPR_msM11, tLLSpriteSPR_msM13};
    else if (NomesMarquesM12iM32) marques = {tLLSpriteSPR_msM11, tLLSpriteSPR_msM31};
    else {
        marques = {tLLSpriteSPR_msM11, tLLSpriteSPR_msM13, tLLSpriteSPR_msM31, tLLSpriteSPR_msM33};
        if (m == tLLSpriteSPRM_Si) marques << tLLSpriteSPR_msM12 << tLLSpriteSPR_msM21 << tLLSpriteSPR_msM23 << tLLSpriteSPR_msM32;
    }
    for (auto q : marques) c.fillRect(EdicioMarquesSeleccio->Posicio(q), color);
}

void tLLSprite::EdicioMostraMarquesSeleccio(tLLSpriteTipusMarcatge t) {
    if (ZonaAmbSprites->ReadOnly) return;
    if (t != tLLSpriteSPRM_No) {
        if (!EdicioMarquesSeleccio) EdicioMarquesSeleccio = std::make_unique<tLLSpriteMarquesSeleccioSprite>(this);
        EdicioMarquesSeleccio->TipusMarcatge = t;
    } else {
        if (!EdicioMarquesSeleccio) return;
        EdicioMarquesSeleccio.reset();
    }
    ZonaAmbSprites->update();
    ZonaAmbSprites->AdaptaMarquesGrup();
}

// ---- List ----

tLLSpriteLlistaSprites::~tLLSpriteLlistaSprites() { Clear(); }

void tLLSpriteLlistaSprites::Clear() {
    const auto items = fItems;
    fItems.clear();
    qDeleteAll(items);
}

tLLSprite* tLLSpriteLlistaSprites::Get(int i) const {
    if (!IndexValid(i)) throw std::out_of_range(("tLLSprite : Get,Index=" + std::to_string(i)).c_str());
    return fItems[i];
}

void tLLSpriteLlistaSprites::Put(int i, tLLSprite* s) {
    if (!IndexValid(i)) throw std::out_of_range(("tLLSprite: Put,Index=" + std::to_string(i)).c_str());
    fItems[i] = s;
}

// ---- Zone ----

tLLSpriteZonaAmbSprites::tLLSpriteZonaAmbSprites(QWidget* AOwner) : QWidget(AOwner), LlistaSprites(std::make_unique<tLLSpriteLlistaSprites>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

tLLSpriteZonaAmbSprites::~tLLSpriteZonaAmbSprites() {
    SpriteCursor = nullptr;
    LlistaSprites.reset();
}

bool tLLSpriteZonaAmbSprites::TePareZona() const { return qobject_cast<tLLSpriteZonaAmbSprites*>(parentWidget()) != nullptr; }

tLLSprite* tLLSpriteZonaAmbSprites::AddSprite(const QPixmap& d, int capa, int X, int Y) {
    if (capa > kLLMaxCapes) throw std::runtime_error("Capa supera MAXCAPES");
    auto* s = new tLLSprite(this);
    if (!d.isNull()) {
        s->Dibuix = d;
        s->SetWidth(d.width());
        s->SetHeight(d.height());
    } else {
        s->SetWidth(100);
        s->SetHeight(100);
    }
    s->Capa = capa;
    s->SetX(X);
    s->SetY(Y);
    AfegeixItem<tLLSprite>(*LlistaSprites, s, SpriteCursor != nullptr);
    return s;
}

tLLSprite* tLLSpriteZonaAmbSprites::PosaSpriteaCursor(const QPixmap& d, int capa) {
    if (SpriteCursor) DeleteSprite(SpriteCursor);
    SpriteCursor = nullptr;
    tLLSprite* s = AddSprite(d, capa, 0, 0);
    SpriteCursor = s;
    s->Visible = false;
    return s;
}

void tLLSpriteZonaAmbSprites::DeleteSprite(tLLSprite* s) { EsborraItem<tLLSprite>(*LlistaSprites, s, SpriteCursor); }

void tLLSpriteZonaAmbSprites::DeleteSpritesMarcats() {
    for (tLLSprite* s : QList<tLLSprite*>(LlistaSprites->Items()))
        if (s->EstaSpriteMarcat() != tLLSpriteSPRM_No) DeleteSprite(s);
    update();
}

tLLSprite* tLLSpriteZonaAmbSprites::SpriteaPosicio(int x, int y) const { return ItemAPosicio(LlistaSprites->Items(), kLLMaxCapes, x, y); }

void tLLSpriteZonaAmbSprites::SetOperacioCursor(tLLSpriteOperacioDefinicioZona v) {
    if (SpriteCursor) DeleteSprite(SpriteCursor);
    SpriteCursor = nullptr;
    fOperacioCursor = v;
}

void tLLSpriteZonaAmbSprites::PosaCursor(Qt::CursorShape c) {
    fCursor = c;
    setCursor(c);
}

void tLLSpriteZonaAmbSprites::MarcaObjectesDeRectangle(QRect r) {
    r = r.normalized();
    for (tLLSprite* s : QList<tLLSprite*>(LlistaSprites->Items())) {
        if (s == SpriteCursor || !isEnabled()) continue;
        if (BandaMarcaRectangle(r, QRect(s->X(), s->Y(), s->Width(), s->Height()), false)) {
            s->EdicioMostraMarquesSeleccio(tLLSpriteSPRM_Grup);
            if (s->EdicioMarquesSeleccio) {
                s->EdicioMarquesSeleccio->fSpriteXDown = s->X();
                s->EdicioMarquesSeleccio->fSpriteYDown = s->Y();
                if (OnMarcaSprite) OnMarcaSprite(s, tLLSpriteSPRM_Grup);
            }
        } else {
            s->EdicioMostraMarquesSeleccio(tLLSpriteSPRM_No);
        }
    }
    update();
}

void tLLSpriteZonaAmbSprites::AdaptaMarquesGrup() {
    if (OnAdaptaMarquesGrup) {
        OnAdaptaMarquesGrup(this);
        return;
    }
    if (fSemaforAdaptantMarquesSeleccio) return;
    fSemaforAdaptantMarquesSeleccio = true;
    bool primer = false, grup = false;
    for (tLLSprite* s : LlistaSprites->Items()) {
        if (!s->EdicioMarquesSeleccio) continue;
        auto& t = s->EdicioMarquesSeleccio->TipusMarcatge;
        if (t == tLLSpriteSPRM_PrimerGrup) {
            if (primer) t = tLLSpriteSPRM_Grup;
            primer = true;
        }
        if (t == tLLSpriteSPRM_Grup) grup = true;
    }
    if (grup && !primer)
        for (tLLSprite* s : LlistaSprites->Items())
            if (s->EstaSpriteMarcat() == tLLSpriteSPRM_Grup) {
                s->EdicioMarquesSeleccio->TipusMarcatge = tLLSpriteSPRM_PrimerGrup;
                break;
            }
    fSemaforAdaptantMarquesSeleccio = false;
}

void tLLSpriteZonaAmbSprites::PintaWorkSpace() {
    if (fWorkSpace.size() != size()) fWorkSpace = QPixmap(std::max(1, width()), std::max(1, height()));
    QPainter c(&fWorkSpace);
    const QRect tot(0, 0, width(), height());
    if (DibuixFons != nullptr) c.fillRect(tot, QBrush(*DibuixFons));
    else c.fillRect(tot, ColorFons);
    if (auto* pare = qobject_cast<tLLSpriteZonaAmbSprites*>(parentWidget())) {
        c.drawPixmap(QPoint(0, 0), pare->WorkSpace(), QRect(x(), y(), width(), height()));
        if (OnPintaFondoZona) {
            // The owner paints onto the work space with a painter of its own.
            c.end();
            OnPintaFondoZona(this);
            c.begin(&fWorkSpace);
        }
    } else {
        QPen p(QColor(0xC0, 0xC0, 0xC0));
        p.setStyle(Qt::DotLine);
        c.setPen(p);
        c.drawRect(0, 0, width() - 1, height() - 1);
    }
    for (int capa = 0; capa <= kLLMaxCapes; ++capa)
        for (tLLSprite* s : LlistaSprites->Items())
            if (s->Capa == capa) s->DibuixaSprite(c);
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

void tLLSpriteZonaAmbSprites::PremRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    if (!TePareZona()) return;
    if (fOperacioCursor == tLLSpriteOPZ_Alta) {
        if (OnOperacioAlta) OnOperacioAlta(this, b, m, x, y);
        return;
    }
    if (fOperacioCursor == tLLSpriteOPZ_NoEdicio) return;
    fZXDown = x;
    fZYDown = y;
    tLLSprite* s = SpriteaPosicio(x, y);
    if (b == Qt::RightButton) {
        if (OnPopUp) OnPopUp(this, x, y, s);
        else if (s) s->SendToBack();
        update();
        return;
    }
    if (s != nullptr && s->EstaSpriteMarcat() == tLLSpriteSPRM_Si) {
        for (auto q : kOrdreMarques)
            if (s->EdicioMarquesSeleccio->Assenyalant(q, x, y)) {
                s->EdicioMarquesSeleccio->fQuadratActiu = q;
                s->EdicioMarquesSeleccio->fSpriteWidthDown = s->Width();
                s->EdicioMarquesSeleccio->fSpriteHeightDown = s->Height();
                return;
            }
    }
    const bool ctrl = m.testFlag(Qt::ControlModifier);
    if (s != nullptr && s->EdicioMarquesSeleccio) s->EdicioMarquesSeleccio->fQuadratActiu = tLLSpriteSPR_msCap;
    const QList<tLLSprite*> items(LlistaSprites->Items());
    std::vector<tZ72Marcatge> actuals;
    actuals.reserve(size_t(items.size()));
    for (const tLLSprite* o : items) actuals.push_back(MarcatgeComu(o->EstaSpriteMarcat()));
    const bool sotaEnGrup = s != nullptr && EnGrup(s);
    const bool sotaSenseMarca = s != nullptr && s->EstaSpriteMarcat() == tLLSpriteSPRM_No;
    for (const tZ72CanviMarca& c : CanvisMarquesEnPremer(actuals, s ? int(items.indexOf(s)) : -1, ctrl))
        items[c.Index]->EdicioMostraMarquesSeleccio(MarcatgeSprite(c.Nova));
    for (tLLSprite* o : items)
        if (o->EdicioMarquesSeleccio) {
            o->EdicioMarquesSeleccio->fSpriteXDown = o->X();
            o->EdicioMarquesSeleccio->fSpriteYDown = o->Y();
        }
    if (s != nullptr) {
        if (!OnPopUp) s->BringToFront();
        // The owner hears of the item under the pointer: added to or taken from the group, or marked alone.
        if (OnMarcaSprite) {
            if (ctrl && !sotaSenseMarca) OnMarcaSprite(s, tLLSpriteSPRM_No);
            else if ((ctrl || !sotaEnGrup) && s->EdicioMarquesSeleccio) OnMarcaSprite(s, s->EstaSpriteMarcat());
        }
    } else {
        fZXAct = x;
        fZYAct = y;
        fDownAZonaBuidaEnEdicio = true;
    }
    if (OnMouseDown) OnMouseDown(this, b, m, x, y);
}

void tLLSpriteZonaAmbSprites::MouRatoli(Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
    if (fOperacioCursor == tLLSpriteOPZ_NoEdicio) {
        tLLSprite* s = SpriteaPosicio(x, y);
        PosaCursor(s ? s->CursorNoEdicio : Qt::ArrowCursor);
        return;
    }
    if (fOperacioCursor == tLLSpriteOPZ_Alta) {
        if (SpriteCursor) {
            PosaCursor(Qt::BlankCursor);
            SpriteCursor->SetX(x - SpriteCursor->Width() / 2);
            SpriteCursor->SetY(y - SpriteCursor->Height() / 2);
            SpriteCursor->Visible = true;
            update();
        } else {
            PosaCursor(Qt::CrossCursor);
        }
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
    for (tLLSprite* s : LlistaSprites->Items())
        if (s->EdicioMarquesSeleccio && s->EdicioMarquesSeleccio->fQuadratActiu != tLLSpriteSPR_msCap) {
            const int x0 = s->X(), y0 = s->Y(), w0 = s->Width(), h0 = s->Height();
            s->EdicioMarquesSeleccio->CanviaTamany(x, y);
            if (OnCanviadaPosiciooMida) OnCanviadaPosiciooMida(s, s->X() != x0, s->Y() != y0, s->Width() != w0, s->Height() != h0);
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

void tLLSpriteZonaAmbSprites::DeixaRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    const bool banda = fDownAZonaBuidaEnEdicio;
    if (banda) MarcaObjectesDeRectangle(QRect(QPoint(fZXAct, fZYAct), QPoint(fZXDown, fZYDown)));
    if (OnMouseUp) OnMouseUp(this, b, m, x, y);
    bool hiHaGrup = false;
    for (tLLSprite* s : LlistaSprites->Items()) hiHaGrup = hiHaGrup || EnGrup(s);
    if (hiHaGrup && !banda && !m.testFlag(Qt::ControlModifier)) {
        tLLSprite* sota = SpriteaPosicio(x, y);
        for (tLLSprite* s : QList<tLLSprite*>(LlistaSprites->Items()))
            if (s->EdicioMarquesSeleccio && s->X() == s->EdicioMarquesSeleccio->fSpriteXDown && s->Y() == s->EdicioMarquesSeleccio->fSpriteYDown)
                s->EdicioMostraMarquesSeleccio(s == sota ? tLLSpriteSPRM_Si : tLLSpriteSPRM_No);
    }
    for (tLLSprite* s : LlistaSprites->Items())
        if (s->EdicioMarquesSeleccio) s->EdicioMarquesSeleccio->fQuadratActiu = tLLSpriteSPR_msCap;
    if (banda) {
        AdaptaMarquesGrup();
        fDownAZonaBuidaEnEdicio = false;
        update();
    }
    if (fOperacioCursor == tLLSpriteOPZ_NoEdicio && OnClick) OnClick(this, SpriteaPosicio(x, y));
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
    if (OnDefineixPropietats && fOperacioCursor != tLLSpriteOPZ_Alta) {
        fDownAZonaBuidaEnEdicio = false;
        update();
        OnDefineixPropietats(this, SpriteaPosicio(int(e->position().x()), int(e->position().y())));
    }
}
void tLLSpriteZonaAmbSprites::leaveEvent(QEvent*) {
    if (SpriteCursor) {
        SpriteCursor->Visible = false;
        repaint();
    }
}
