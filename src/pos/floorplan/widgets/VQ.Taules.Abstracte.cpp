/*
 * Shows the table map as zones stacked on one panel, a single one visible at a time, above a
 * footer with the zone selector. A load message starts the work once: the plan is read, one zone
 * is built per plan entry, and a sprite with its own copy of the data per object. Plans hold
 * positions in map units and sprites hold pixels, so loading, resizing and PlaActual convert
 * through a scale made from the panel's size. Pictures come from a cache filled on demand from the
 * database or the built-in set. fMidaPanell must match the size the sprites were last placed for,
 * since resizing converts from it.
 */
#include "VQ.Taules.Abstracte.h"

#include "VQ.Taules.Dibuix.h"
#include "VQ.Taules.Emmagatzematge.h"
#include "VQ.Taules.ImatgesUsuari.h"
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>

namespace {

// Footer height in pixels. ColocaPeu takes it off the window height to size the map, and the
// footer buttons get what is left after a margin of 4 above and below: 47 - 8 = 39.
constexpr int AlcadaPeu = 47;

}  // namespace

int MissatgeTaules(const QString& parTexte, int parTipus, int parBotons)
{
    // An installed hook replaces the dialog altogether, and its answer is returned as if the user
    // had given it.
    if (OnMissatgeTaules)
        return OnMissatgeTaules(parTexte, parTipus, parBotons);
    // The lowest bit of parBotons decides the default button: 3 gives bdSi, 2 gives bdAceptar.
    const int defecte = (parBotons & 1) ? bdSi : bdAceptar;
    return MostraMissatge(parTexte, parTipus, parBotons, 0, TextIdiomaOReserva(62100, QStringLiteral("Distribución de Mesas")),
                          defecte);
}

// Only creates and connects the widgets. Their places are set by ColocaPeu, and there are no zones
// until CarregaObjectes runs.
TVQTAABSF::TVQTAABSF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setWindowTitle(QStringLiteral(" Distribución de Mesas"));
    Panell = new QWidget(this);
    Panell->setObjectName(QStringLiteral("Panell"));
    PanellPeu = new QWidget(this);
    PanellPeu->setObjectName(QStringLiteral("PanellPeu"));
    PanellPeu->setAutoFillBackground(true);
    Sortir = new QPushButton(QStringLiteral("SAL"), PanellPeu);
    Sortir->setObjectName(QStringLiteral("Sortir"));
    // Without a focus policy neither a click nor Tab moves the keyboard focus to the button; the
    // two zone buttons are set the same way.
    Sortir->setFocusPolicy(Qt::NoFocus);
    PanelSelZona = new QWidget(PanellPeu);
    PanelSelZona->setObjectName(QStringLiteral("PanelSelZona"));
    BotoAnteriorZ = new QPushButton(QStringLiteral("<"), PanelSelZona);
    BotoAnteriorZ->setObjectName(QStringLiteral("BotoAnteriorZ"));
    BotoAnteriorZ->setFocusPolicy(Qt::NoFocus);
    SelZona = new QLabel(PanelSelZona);
    SelZona->setObjectName(QStringLiteral("SelZona"));
    SelZona->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("DejaVu Sans"), 11);
    SelZona->setFont(f);
    SelZona->setFrameShape(QFrame::Panel);
    SelZona->setFrameShadow(QFrame::Sunken);
    BotoSeguentZ = new QPushButton(QStringLiteral(">"), PanelSelZona);
    BotoSeguentZ->setObjectName(QStringLiteral("BotoSeguentZ"));
    BotoSeguentZ->setFocusPolicy(Qt::NoFocus);
    connect(BotoAnteriorZ, &QPushButton::clicked, this, &TVQTAABSF::ZonaAnterior);
    connect(BotoSeguentZ, &QPushButton::clicked, this, &TVQTAABSF::ZonaSeguent);
}

TVQTAABSF::~TVQTAABSF() = default;

void TVQTAABSF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    const QRect disponible = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
    // Never larger than the available screen. 1920x1040 gives 1024x640, 1366x728 gives 1024x560
    // because 728 is not above 767, and 800x480 gives 800x480.
    resize(qMin(1024, disponible.width()), qMin(disponible.height() > 767 ? 640 : 560, disponible.height()));
    ColocaPeu();
}

// Null for an index out of range, and also for a gap in the list that CreaZona padded, so callers
// must check the result.
tZ72ZonaAmbSprites* TVQTAABSF::GetZona(int parIndex) const
{
    return parIndex >= 0 && parIndex < LlistaZones.size() ? LlistaZones[parIndex] : nullptr;
}

// Null both for a null zone and for a zone whose attached data is of another type; DadesSprite
// follows the same rule for sprites.
tVQDadesDibuixZona* TVQTAABSF::DadesZona(const tZ72ZonaAmbSprites* parZona)
{
    return parZona ? qobject_cast<tVQDadesDibuixZona*>(parZona->DadesPtr) : nullptr;
}

tVQDadesObjecte* TVQTAABSF::DadesSprite(const tZ72Sprite* parSprite)
{
    return parSprite ? qobject_cast<tVQDadesObjecte*>(parSprite->DadesPtr) : nullptr;
}

// Built afresh from the panel's present size on every call. A scale kept across a resize would go
// on converting with the old size.
tVQEscalaPla TVQTAABSF::EscalaPla() const
{
    return tVQEscalaPla(Panell->width(), Panell->height());
}

// Creates zone n with default data and puts it in the list, replacing and deleting the one that
// was there. The zone stays hidden until MostraZonaActiva shows it.
tZ72ZonaAmbSprites* TVQTAABSF::CreaZona(int n)
{
    if (n < 0)
        throw Exception(QStringLiteral("PutZona : Index=") + QString::number(n));
    auto* zona = new tZ72ZonaAmbSprites(Panell);
    zona->setObjectName(QStringLiteral("Zona%1").arg(n, 2, 10, QLatin1Char('0')));
    auto* dades = new tVQDadesDibuixZona;
    dades->Nom = QStringLiteral("Principal");
    // The zone becomes the parent of its data, so deleting the zone deletes the data too.
    dades->setParent(zona);
    zona->DadesPtr = dades;
    zona->setGeometry(Panell->rect());
    zona->hide();
    AdaptaPropietatsZonaPerPaint(zona);
    // Pads the list so that index n exists: with an empty list and n = 2 it grows to three
    // entries, and 0 and 1 stay null.
    while (LlistaZones.size() <= n)
        LlistaZones << nullptr;
    delete LlistaZones[n];
    LlistaZones[n] = zona;
    return zona;
}

// Derives the zone's background from its data. It has to run again whenever the data changes, as
// CarregaObjectes does after Assign.
void TVQTAABSF::AdaptaPropietatsZonaPerPaint(tZ72ZonaAmbSprites* parZona)
{
    tVQDadesDibuixZona* d = DadesZona(parZona);
    if (!d)
        return;
    parZona->ColorFons = d->ColorFijo;
    parZona->DibuixFons = nullptr;
    if (d->Dibujo == 200)
        return;
    // A number outside 201 to 299 is rewritten in the data itself as 200, meaning plain colour, so
    // a later PlaActual carries the 200. For example 150 becomes 200, while 215 is looked up as a
    // picture.
    if (d->Dibujo < 201 || d->Dibujo > 299) {
        d->Dibujo = 200;
        return;
    }
    parZona->DibuixFons = DonaBitmap(d->Dibujo);
}

// Looks in the cache first, then in the database when the number has a user table, else among the
// built-in pictures. The returned pixmap belongs to the cache and must not be deleted by the
// caller.
const QPixmap* TVQTAABSF::DonaBitmap(int parNumero)
{
    // Ornaments are 101 to 199 and floors 201 to 299. Anything else, 200 included, has no picture
    // and gives null.
    const bool ornament = parNumero >= 101 && parNumero <= 199;
    const bool terra = parNumero >= 201 && parNumero <= 299;
    if (!ornament && !terra)
        return nullptr;
    auto it = fBitmaps.find(parNumero);
    if (it != fBitmaps.end())
        return &*it;
    QImage img;
    if (!TaulaImatgeUsuari(parNumero).isEmpty()) {
        try {
            // A failed read is treated like a missing picture, so the fallback below is used and
            // the exception does not interrupt the loading of the map.
            img = ImatgeUsuari(tVQTPC_B::Connexio(), parNumero);
        } catch (const std::exception&) {
            img = QImage();
        }
        // Ornament pictures are brought to a format with an alpha channel; floor pictures keep the
        // format they came in.
        if (!img.isNull() && parNumero < 200)
            img = img.convertToFormat(QImage::Format_ARGB32);
    } else {
        img = ImatgeIncorporada(parNumero);
    }
    // User pictures that could not be read end here as well: 150 falls back to 101 and 250 to 201.
    // The fallback is cached under its own number, not under the one asked for.
    if (img.isNull()) {
        // A missing built-in picture falls back to the first of its range (asked again next time).
        const int primer = ornament ? 101 : 201;
        if (!fBitmaps.contains(primer))
            fBitmaps.insert(primer, QPixmap::fromImage(ImatgeIncorporada(primer)));
        return &fBitmaps[primer];
    }
    return &*fBitmaps.insert(parNumero, QPixmap::fromImage(img));
}

void TVQTAABSF::AlliveraBitmapLlistaUsuari(int parNumero)
{
    // The next DonaBitmap for this number reads the picture again instead of answering from the
    // cache.
    fBitmaps.remove(parNumero);
}

// Places a sprite for the object and hands it a copy of the data. The size is left to the caller,
// and an unknown object type gives null.
tZ72Sprite* TVQTAABSF::CreaSpriteObjecte(tZ72ZonaAmbSprites* parZona, int x, int y, const tVQDadesObjecte& parObjecte)
{
    tZ72Sprite* s = nullptr;
    switch (parObjecte.TipusObjecte()) {
    case tVQDadesObjecte::Mesa:
        // Tables start with an empty pixmap; DibuixaObjecte renders it at the first paint, when
        // the final size is known.
        s = parZona->AddSprite(QPixmap(), 3, x, y);
        s->OnDibuixaSprite = [this](tZ72Sprite* parSprite, QPainter& p) { return DibuixaObjecte(parSprite, p); };
        break;
    case tVQDadesObjecte::Ornamento: {
        const auto& o = static_cast<const tVQDadesDibuixOrnamento&>(parObjecte);
        const QPixmap* pix = DonaBitmap(o.Dibujo);
        s = parZona->AddSprite(pix ? *pix : QPixmap(), 2, x, y);
        s->ColorFons = o.ColorFijo;
        break;
    }
    case tVQDadesObjecte::ParedSuelo: {
        const auto& o = static_cast<const tVQDadesDibuixParedSuelo&>(parObjecte);
        s = parZona->AddSprite(QPixmap(), o.Forma == 5 ? 0 : 1, x, y);
        // When the number has no picture the pixmap stays null, and DibuixaObjecte then draws
        // without a pattern.
        if (const QPixmap* pix = DonaBitmap(o.Dibujo))
            s->Dibuix = *pix;
        s->EsImatgePattern = true;
        s->ColorFons = o.ColorFijo;
        s->OnDibuixaSprite = [this](tZ72Sprite* parSprite, QPainter& p) { return DibuixaObjecte(parSprite, p); };
        break;
    }
    default:
        return nullptr;
    }
    std::unique_ptr<tVQDadesObjecte> copia = parObjecte.Copia();
    // The parent is set before release, so from here on the copy lives and dies with the sprite
    // and the caller's object stays untouched.
    copia->setParent(s);
    s->DadesPtr = copia.release();
    return s;
}

// Returns true when it has painted the object on the canvas itself. For a table it only refreshes
// the sprite's pixmap and returns false, leaving that pixmap to be drawn by the sprite.
bool TVQTAABSF::DibuixaObjecte(tZ72Sprite* parSprite, QPainter& parCanvas)
{
    tVQDadesObjecte* dades = DadesSprite(parSprite);
    const tVQDadesDibuixZona* zona = DadesZona(parSprite->ZonaAmbSprites);
    if (!dades || !zona)
        return false;
    if (dades->TipusObjecte() == tVQDadesObjecte::Mesa) {
        auto& m = static_cast<tVQDadesDibuixMesa&>(*dades);
        // Rendering a table is skipped while these values equal the ones stored at the last
        // rendering. A new property compared here must also be stored below, or the table would be
        // rendered again at every paint.
        const bool igual = !parSprite->Dibuix.isNull() && m.UltimWidth == parSprite->Width()
                           && m.UltimHeight == parSprite->Height() && m.UltimEstatsTaula == m.EstatsTaula
                           && m.UltimEstaDividida == m.EstaDividida && m.UltimInfo == m.Info
                           && m.UltimMostrarPlats == zona->MostrarPlats
                           && m.UltimEscalaTaulesiCadires == zona->EscalaCadiraiPlats;
        if (!igual) {
            const bool cursor = parSprite->ZonaAmbSprites->SpriteCursor == parSprite;
            parSprite->Dibuix = QPixmap::fromImage(
                DibuixaTaula(m, *zona, parSprite->Width(), parSprite->Height(), EscalaPla(), cursor));
            m.UltimWidth = parSprite->Width();
            m.UltimHeight = parSprite->Height();
            m.UltimEstatsTaula = m.EstatsTaula;
            m.UltimEstaDividida = m.EstaDividida;
            m.UltimInfo = m.Info;
            m.UltimMostrarPlats = zona->MostrarPlats;
            m.UltimEscalaTaulesiCadires = zona->EscalaCadiraiPlats;
        }
        return false;
    }
    if (dades->TipusObjecte() == tVQDadesObjecte::ParedSuelo) {
        const auto& d = static_cast<const tVQDadesDibuixParedSuelo&>(*dades);
        const QImage patro = parSprite->Dibuix.isNull() ? QImage() : parSprite->Dibuix.toImage();
        DibuixaParedSuelo(parCanvas, d, parSprite->X(), parSprite->Y(), parSprite->Width(), parSprite->Height(),
                          patro.isNull() ? nullptr : &patro, EscalaPla());
        return true;
    }
    return false;
}

// The reverse of CarregaObjectes: turns the zones and sprites back into a plan in map units. The
// data are copies, so later changes on the map do not reach a plan already taken.
tVQPla TVQTAABSF::PlaActual() const
{
    tVQPla pla;
    const tVQEscalaPla e = EscalaPla();
    for (tZ72ZonaAmbSprites* zona : LlistaZones) {
        tVQZonaPla z;
        if (const tVQDadesDibuixZona* d = DadesZona(zona))
            z.Zona = std::shared_ptr<tVQDadesDibuixZona>(static_cast<tVQDadesDibuixZona*>(d->Copia().release()));
        if (zona) {
            for (tZ72Sprite* s : zona->LlistaSprites->Items()) {
                const tVQDadesObjecte* d = DadesSprite(s);
                // The cursor sprite is a marker and not an object of the plan; sprites without
                // data are left out too.
                if (s == zona->SpriteCursor || !d)
                    continue;
                tVQObjectePla o;
                o.Dades = std::shared_ptr<tVQDadesObjecte>(d->Copia().release());
                o.X = e.EscalaXa9999(s->X());
                o.Y = e.EscalaYa9999(s->Y());
                o.W = e.EscalaXa9999(s->Width());
                o.H = e.EscalaYa9999(s->Height());
                z.Objectes << o;
            }
        }
        // A null zone still adds an empty entry, which keeps plan indexes equal to zone indexes.
        pla << z;
    }
    return pla;
}

// Collects the tables of all zones, not only the visible one. The sprites still belong to their
// zones, so the list must not be used after CarregaObjectes has rebuilt them.
QList<tZ72Sprite*> TVQTAABSF::SpritesTaules() const
{
    QList<tZ72Sprite*> r;
    for (tZ72ZonaAmbSprites* zona : LlistaZones)
        if (zona)
            for (tZ72Sprite* s : zona->LlistaSprites->Items())
                if (s != zona->SpriteCursor && DadesSprite(s) && DadesSprite(s)->TipusObjecte() == tVQDadesObjecte::Mesa)
                    r << s;
    return r;
}

tVQPla TVQTAABSF::LlegeixPla()
{
    return CarregaPla(tVQTPC_B::Connexio());
}

void TVQTAABSF::CarregaObjectes()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard gives the normal cursor back on every way out, including an exception from the
    // reading.
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    IndexZonaActiva = 0;
    // The plan is read before the old zones are deleted, so a failed read leaves the present map
    // standing.
    const tVQPla pla = LlegeixPla();
    qDeleteAll(LlistaZones);
    LlistaZones.clear();
    const tVQEscalaPla e = EscalaPla();
    for (int i = 0; i < pla.size(); ++i) {
        tZ72ZonaAmbSprites* zona = CreaZona(i);
        DadesZona(zona)->Assign(*pla[i].Zona);
        // CreaZona already did this with the default data; the colour and picture just assigned
        // need it once more.
        AdaptaPropietatsZonaPerPaint(zona);
        for (const tVQObjectePla& o : pla[i].Objectes) {
            tZ72Sprite* s = CreaSpriteObjecte(zona, e.Escala9999aX(o.X), e.Escala9999aY(o.Y), *o.Dades);
            if (!s)
                continue;
            s->SetWidth(e.Escala9999aX(o.W));
            s->SetHeight(e.Escala9999aY(o.H));
        }
    }
    // Records the panel size these pixel positions were computed for, the starting point of the
    // next Redimensiona.
    fMidaPanell = Panell->size();
    MostraZonaActiva();
}

void TVQTAABSF::MostraZonaActiva()
{
    for (int i = 0; i < LlistaZones.size(); ++i)
        if (LlistaZones[i])
            LlistaZones[i]->setVisible(i == IndexZonaActiva);
    const tVQDadesDibuixZona* d = DadesZona(ZonaActiva());
    const QString nom = d ? d->Nom : QString();
    SelZona->setText(nom);
    setWindowTitle(TextIdiomaOReserva(TagTitol, QStringLiteral(" Distribución de Mesas")) + QStringLiteral(" ") + nom);
    const int n = int(LlistaZones.size());
    // With three zones, index 0 enables only the next button, 1 enables both and 2 only the
    // previous one. With one zone or none both are disabled.
    BotoSeguentZ->setEnabled(n >= 2 && IndexZonaActiva < n - 1);
    BotoAnteriorZ->setEnabled(n >= 2 && IndexZonaActiva > 0);
    if (ZonaActiva())
        ZonaActiva()->update();
}

void TVQTAABSF::ZonaAnterior()
{
    if (IndexZonaActiva > 0) {
        --IndexZonaActiva;
        MostraZonaActiva();
    }
}

void TVQTAABSF::ZonaSeguent()
{
    // There is no wrapping at the last zone. With an empty list the limit is -1, so nothing
    // happens.
    if (IndexZonaActiva < LlistaZones.size() - 1) {
        ++IndexZonaActiva;
        MostraZonaActiva();
    }
}

void TVQTAABSF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    switch (Key) {
    case Qt::Key_Escape:
        Key = 0;
        close();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        // The key acts only while the button could be clicked; otherwise it goes on to the base
        // class. Setting Key to 0 marks it as used.
        if (BotoAnteriorZ->isVisible() && BotoAnteriorZ->isEnabled()) {
            BotoAnteriorZ->click();
            Key = 0;
            return;
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        if (BotoSeguentZ->isVisible() && BotoSeguentZ->isEnabled()) {
            BotoSeguentZ->click();
            Key = 0;
            return;
        }
        break;
    default:
        break;
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

namespace {

class tVQEventTaules : public QEvent {
public:
    explicit tVQEventTaules(int parParametre) : QEvent(QEvent::Type(QEvent::User + WM_VQCarregaTaules)), Parametre(parParametre) {}
    int Parametre;
};

}  // namespace

void EnviaCarregaTaules(QObject* parFinestra, int parParametre, bool parPostat)
{
    if (parPostat)
        QCoreApplication::postEvent(parFinestra, new tVQEventTaules(parParametre));
    else {
        tVQEventTaules e(parParametre);
        QCoreApplication::sendEvent(parFinestra, &e);
    }
}

bool TVQTAABSF::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + WM_VQCarregaTaules)) {
        // The cast relies on the event type alone, so no other event class may use this type
        // number.
        CarregaTaulesMissatge(static_cast<tVQEventTaules*>(e)->Parametre);
        return true;
    }
    // The framework's table messages: a map may always be closed, and closes when told.
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_PotTancarTaules)) {
        static_cast<tZ72MissatgeEvent*>(e)->Resultat = -1;
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_TancaTaules) || e->type() == tZ72MissatgeEvent::Tipus(WM_TancaFinestra)) {
        close();
        return true;
    }
    // Accepted without doing anything, which keeps the message from reaching the base class.
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_ObraTaules))
        return true;
    return TZ72FinestraF::event(e);
}

void TVQTAABSF::CarregaTaulesMissatge(int)
{
    // Only the first message loads. The flag goes up before CarregaObjectes, so a message arriving
    // during the load is ignored as well.
    if (CarregatsObjectes)
        return;
    Redimensiona();
    CarregatsObjectes = true;
    CarregaObjectes();
}

void TVQTAABSF::ColocaPeu()
{
    const int w = width();
    const int h = height();
    // For a window of 1024x640 the map is 1024x593 and the exit button starts at 950. The minimum
    // of 10 keeps the map scale from getting a zero or negative height in a very low window.
    Panell->setGeometry(0, 0, w, qMax(10, h - AlcadaPeu));
    PanellPeu->setGeometry(0, h - AlcadaPeu, w, AlcadaPeu);
    const int bw = 72;
    Sortir->setGeometry(w - bw - 2, 4, bw, AlcadaPeu - 8);
    const int selW = 300;
    PanelSelZona->setGeometry(Sortir->x() - bw * 3 / 2 - selW, 0, selW, AlcadaPeu);
    BotoAnteriorZ->setGeometry(0, 4, 40, AlcadaPeu - 8);
    SelZona->setGeometry(42, 4, selW - 84, AlcadaPeu - 8);
    BotoSeguentZ->setGeometry(selW - 40, 4, 40, AlcadaPeu - 8);
}

void TVQTAABSF::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    // ColocaPeu must come first: it gives the panel its new size, which Redimensiona compares with
    // the recorded one.
    ColocaPeu();
    Redimensiona();
}

// Keeps every object in place in map units when the map panel changes size.
void TVQTAABSF::Redimensiona()
{
    const QSize nova = Panell->size();
    // Sprites move only after a load and when the size really changed. Each goes from old pixels
    // to map units and then to new pixels.
    if (CarregatsObjectes && fMidaPanell.isValid() && fMidaPanell != nova) {
        const tVQEscalaPla abans(fMidaPanell.width(), fMidaPanell.height());
        const tVQEscalaPla ara(nova.width(), nova.height());
        for (tZ72ZonaAmbSprites* zona : LlistaZones) {
            if (!zona)
                continue;
            for (tZ72Sprite* s : zona->LlistaSprites->Items()) {
                s->SetX(ara.Escala9999aX(abans.EscalaXa9999(s->X())));
                s->SetY(ara.Escala9999aY(abans.EscalaYa9999(s->Y())));
                s->SetWidth(ara.Escala9999aX(abans.EscalaXa9999(s->Width())));
                s->SetHeight(ara.Escala9999aY(abans.EscalaYa9999(s->Height())));
            }
        }
    }
    // Stored after the conversion, because the old size is needed until then.
    if (CarregatsObjectes)
        fMidaPanell = nova;
    // Done even before the load, so zones always cover the whole panel.
    for (tZ72ZonaAmbSprites* zona : LlistaZones)
        if (zona)
            zona->setGeometry(Panell->rect());
}
