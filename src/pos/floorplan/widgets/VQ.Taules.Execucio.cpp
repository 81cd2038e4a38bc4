/*
 * Runs the live table map in two forms: a window of the main program and a modal full-screen
 * picker. A message posted at creation loads the plan, chooses a zone, reads the table states and
 * starts the timer, whose ticks read them again. That read lets the event loop run, so one flag
 * turns away a second refresh and holds back a close until the read has ended. A clicked table
 * goes through a virtual method: the window passes the number to a keyboard sale window, while the
 * picker stores it and ends its modal loop.
 */
#include "VQ.Taules.Execucio.h"

#include "VQ.Operacions.TPT.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Taules.Emmagatzematge.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

namespace {

QString Tx(int id, const char* parDefecte)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(parDefecte));
}

// The main window's map. MostraEstatTaules hands this variable to the window opener and the
// destructor clears it; the touch map is created without it, so Obert() does not return that one.
TVQTAEXEF* VQTAEXEF = nullptr;

// The slot of one zone button in pixels; the button itself is 157 wide, which leaves a gap of 4
// between neighbours.
constexpr int AmpladaBotoZona = 161;
constexpr int AmpladaLlegenda = 5 * 96;

}  // namespace

// The legend and the info button are children of the footer panel, so the base constructor must
// have made that panel, and the exit button, before this body runs.
TVQTAEXEF::TVQTAEXEF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTAABSF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTAEXEF"));
    TagTitol = 62100;
    Timer1 = new QTimer(this);
    // The timer is only set up here. CarregaTaulesMissatge starts it once the plan is loaded, and
    // each refresh stops it and starts it again, so the 7 seconds count from the end of a read.
    Timer1->setInterval(7000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (isVisible())
            CarregaEstatTaules();
    });
    PColorsLegenda = new QWidget(PanellPeu);
    PColorsLegenda->setObjectName(QStringLiteral("PColorsLegenda"));
    // The order must follow the numeric values 0 to 4 of tEstatDocumentTPV and the texts 50552 to
    // 50556, as one index picks the colour, the text and the label.
    const char* textos[5] = {"Libres", "Reservadas", "Ocupadas", "Facturadas", "Cobradas"};
    for (int i = 0; i < 5; ++i) {
        const tEstatDocumentTPV estat = tEstatDocumentTPV(i);
        auto* caixa = new QLabel(PColorsLegenda);
        // Each entry fills a slot of 96 pixels: for i = 2 the colour box starts at x = 194 and its
        // text runs from 212 to 288, where the next slot begins.
        caixa->setGeometry(i * 96 + 2, 14, 16, 16);
        caixa->setStyleSheet(QStringLiteral("background:%1;border:1px solid %2;")
                                 .arg(ColorPinzellEstat(estat).name(), ColorLlapisEstat(estat).name()));
        Lcolor[i] = new QLabel(Tx(50552 + i, textos[i]), PColorsLegenda);
        Lcolor[i]->setObjectName(QStringLiteral("Lcolor%1").arg(i + 1));
        Lcolor[i]->setGeometry(i * 96 + 20, 8, 76, 28);
    }
    BtnInfo = new QPushButton(QStringLiteral("i"), PanellPeu);
    BtnInfo->setObjectName(QStringLiteral("BtnInfo"));
    BtnInfo->setFocusPolicy(Qt::NoFocus);
    BtnInfo->setToolTip(Tx(50563, "Mostrar importes"));
    connect(BtnInfo, &QPushButton::clicked, this, [this] { CanviaModeInfo(); });
    connect(Sortir, &QPushButton::clicked, this, [this] { close(); });
}

TVQTAEXEF::~TVQTAEXEF()
{
    // Destroying a touch map must leave the pointer to the main window's map alone, hence the
    // comparison.
    if (VQTAEXEF == this)
        VQTAEXEF = nullptr;
}

TVQTAEXEF* TVQTAEXEF::Obert()
{
    // A closed map lives on until its deferred deletion, so the clean-up goes first and the
    // pointer is read after it.
    NetejaFinestresTancades();
    return VQTAEXEF;
}

void TVQTAEXEF::MostraEstatTaules()
{
    // Sent, not posted, so an open map has handled the message before it is brought forward. The
    // parameter 0 picks the zone again without reading the states at once.
    if (TVQTAEXEF* obert = Obert())
        EnviaCarregaTaules(obert, 0, false);
    ObreFinestraMDI(VQTAEXEF, 50003);
}

void TVQTAEXEF::VQRefrescaStatusTaulaASituacioTaules(int parTaula)
{
    if (TVQTAEXEF* obert = Obert())
        obert->CarregaEstatTaules(parTaula);
}

void TVQTAEXEF::FormCreate()
{
    TVQTAABSF::FormCreate();
    // The icon of the main menu's "Estado Mesas".
    TZ72MainF::PosaIconaFinestraSegonsTag(this, 50003);
    BtnInfo->setVisible(NivellAccesOperacio(50562) != AcNingun);
    ColocaPeu();
    // Posted, so that creation finishes before the plan is loaded; the parameter 1 asks for the
    // table states as part of that load.
    EnviaCarregaTaules(this, 1, true);
}

void TVQTAEXEF::ColocaPeu()
{
    TVQTAABSF::ColocaPeu();
    // The base may ask for a layout before the constructor has made the legend.
    if (!PColorsLegenda)
        return;
    // A resize may make room for the zone buttons, or take it away.
    if (CarregatsObjectes && !fConstruintBotons) {
        // ConstrueixBotonsZona ends by calling ColocaPeu again. The flag makes that inner call
        // place the controls without building the buttons once more, which would otherwise
        // recurse.
        fConstruintBotons = true;
        ConstrueixBotonsZona();
        RefrescaBotonsZona();
        fConstruintBotons = false;
    }
    const int h = PanellPeu->height();
    PColorsLegenda->setGeometry(4, 0, AmpladaLlegenda, h);
    BtnInfo->setGeometry(AmpladaLlegenda + 8, 4, 40, h - 8);
    if (!BotonsZona.isEmpty()) {
        // The buttons are placed from right to left, ending beside the exit button. With that
        // button at x = 1000 the last zone gets x = 824 and the one before it 663.
        int x = Sortir->x() - 178 + AmpladaBotoZona;
        for (int i = int(BotonsZona.size()) - 1; i >= 0; --i) {
            x -= AmpladaBotoZona;
            BotonsZona[i]->setGeometry(x + 2, Sortir->y(), AmpladaBotoZona - 4, Sortir->height());
        }
    }
}

void TVQTAEXEF::CarregaObjectes()
{
    TVQTAABSF::CarregaObjectes();
    for (tZ72ZonaAmbSprites* zona : LlistaZones) {
        if (!zona)
            continue;
        zona->SetOperacioCursor(tZ72OPZ_NoEdicio);
        // A click may come without a table under it, so the data is tested for null and for its
        // type before the cast. EscullTaula is virtual, so the touch map gets its own handling
        // from this same handler.
        zona->OnClick = [this](tZ72ZonaAmbSprites*, tZ72Sprite* s) {
            const tVQDadesObjecte* d = DadesSprite(s);
            if (d && d->TipusObjecte() == tVQDadesObjecte::Mesa)
                EscullTaula(static_cast<const tVQDadesDibuixMesa*>(d)->NumTaula);
        };
    }
    for (tZ72Sprite* s : SpritesTaules())
        s->CursorNoEdicio = -21;
    ConstrueixBotonsZona();
    MostraZonaActiva();
}

// Zone buttons are used when there are several zones and the footer has room for one button each;
// otherwise the base's selector appears, and a single zone shows neither. With a window 1400 wide
// and an exit button of 100, (1400 - 100 - 480 - 29) / 161 gives 4, so four zones get buttons and
// five get the selector.
void TVQTAEXEF::ConstrueixBotonsZona()
{
    const int n = int(LlistaZones.size());
    const bool ambBotons = n > 1 && (width() - Sortir->width() - AmpladaLlegenda - 29) / AmpladaBotoZona >= n;
    PanelSelZona->setVisible(n > 1 && !ambBotons);
    // Layout calls this on each resize; buttons that still match in number are kept rather than
    // deleted and made again.
    if (ambBotons && BotonsZona.size() == n)
        return;
    qDeleteAll(BotonsZona);
    BotonsZona.clear();
    if (!ambBotons)
        return;
    for (int i = 0; i < n; ++i) {
        auto* b = new QPushButton(DadesZona(LlistaZones[i])->Nom, PanellPeu);
        // The last two digits of the name carry the zone's index, as in BotoZona03, and the click
        // handler reads them back. The two-digit padding is therefore needed.
        b->setObjectName(QStringLiteral("BotoZona%1").arg(i, 2, 10, QLatin1Char('0')));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] {
            IndexZonaActiva = b->objectName().right(2).toInt();
            MostraZonaActiva();
        });
        b->show();
        BotonsZona << b;
    }
    ColocaPeu();
}

// Brings the checked button in line with the index, which the page keys and the load message
// change as well as the buttons.
void TVQTAEXEF::RefrescaBotonsZona()
{
    for (int i = 0; i < BotonsZona.size(); ++i)
        BotonsZona[i]->setChecked(i == IndexZonaActiva);
}

void TVQTAEXEF::MostraZonaActiva()
{
    TVQTAABSF::MostraZonaActiva();
    RefrescaBotonsZona();
    // The count covers the active zone alone, so it is worked out again when the zone changes.
    if (Lcolor[0])
        Lcolor[0]->setText(Tx(50552, "Libres") + QStringLiteral(" (%1)").arg(TaulesLliures()));
}

int TVQTAEXEF::TaulesLliures() const
{
    int n = 0;
    // The cast relies on SpritesTaules returning table sprites and nothing else; the same holds
    // for the other loops over it.
    for (tZ72Sprite* s : SpritesTaules())
        if (s->ZonaAmbSprites == ZonaActiva() && static_cast<tVQDadesDibuixMesa*>(DadesSprite(s))->EstatsTaula.EsLliure())
            ++n;
    return n;
}

tZ72Sprite* TVQTAEXEF::SpriteTaula(int parNumero) const
{
    for (tZ72Sprite* s : SpritesTaules())
        if (static_cast<tVQDadesDibuixMesa*>(DadesSprite(s))->NumTaula == parNumero)
            return s;
    return nullptr;
}

// The base goes first because the zone's index can only be checked against a loaded list. The
// states are read before the zone is shown, so it appears with them and with the right count of
// free tables.
void TVQTAEXEF::CarregaTaulesMissatge(int parParametre)
{
    TVQTAABSF::CarregaTaulesMissatge(parParametre);
    // The zone the sale engine gives for the open sale window's table and waiter: the touch
    // window's when one is open, else the keyboard window's; zone 0 without one.
    int zona = 0;
    try {
        if (TVQTPT* t = TVQTPT::Actiu(); t && t->Dades && t->EditNumeroTaula)
            zona = t->Dades->VQTPVDonaZonaActiva(
                t->EditNumeroTaula->text(),
                t->Dades->VenedorCambrerEscollit >= 0 ? QString::number(t->Dades->VenedorCambrerEscollit) : QString());
        else if (VQTPV && VQTPV->EditNumeroTaula)
            zona = VQTPV->Dades().VQTPVDonaZonaActiva(
                VQTPV->EditNumeroTaula->text(),
                VQTPV->EditNumeroCambreroVenedor ? VQTPV->EditNumeroCambreroVenedor->text() : QString());
    } catch (const std::exception&) {
        // A failed lookup must not stop the map from opening, so it falls back to the first zone.
        zona = 0;
    }
    // An index outside the loaded zones also becomes 0.
    IndexZonaActiva = zona >= 0 && zona < LlistaZones.size() ? zona : 0;
    if (parParametre != 0)
        CarregaEstatTaules();
    MostraZonaActiva();
    Timer1->start();
}

// Reads the states, copies them to the table data and repaints zones where something changed. A
// call that arrives during a read, or before the plan is loaded, returns at once and is not
// queued; later timer ticks read all the tables again.
void TVQTAEXEF::CarregaEstatTaules(int parTaula)
{
    if (fRefrescant || !CarregatsObjectes)
        return;
    fRefrescant = true;
    Timer1->stop();
    // The guard runs on every way out, an exception included; without it a failed read would leave
    // the flag set and the map would never refresh or close again. The delayed close is queued so
    // that it happens after this method has returned.
    const auto fi = qScopeGuard([this] {
        fRefrescant = false;
        ++fRefrescos;
        Timer1->start();
        if (fVolTancar)
            QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    });
    // The callback handles pending events during the read, so timer ticks, clicks and a close can
    // arrive in the middle of it. This is what fRefrescant protects against.
    const QMap<int, tVQEstatTaula> estats = ::CarregaEstatTaules(tVQTPC_B::Connexio(), fModeInfo == miPreu, parTaula,
                                                               [] { QCoreApplication::processEvents(); });
    for (tZ72Sprite* s : SpritesTaules()) {
        auto* m = static_cast<tVQDadesDibuixMesa*>(DadesSprite(s));
        // A table missing from the answer, as most are when one table was asked for, keeps the
        // state it had.
        auto it = estats.find(m->NumTaula);
        if (it == estats.end())
            continue;
        // Without a customer or amount to show, the table carries its own number.
        const QString info = it->Info.isEmpty() ? QString::number(m->NumTaula) : it->Info;
        // Comparing first avoids repainting a zone whose tables look the same as before.
        if (m->EstatsTaula != it->Estats || m->EstaDividida != it->Dividida || m->Info != info) {
            m->EstatsTaula = it->Estats;
            m->EstaDividida = it->Dividida;
            m->Info = info;
            s->ZonaAmbSprites->update();
        }
    }
    if (Lcolor[0])
        Lcolor[0]->setText(Tx(50552, "Libres") + QStringLiteral(" (%1)").arg(TaulesLliures()));
}

void TVQTAEXEF::CanviaModeInfo()
{
    fModeInfo = fModeInfo == miTaulaClient ? miPreu : miTaulaClient;
    // The tooltip names what the next click will show, not the present mode.
    BtnInfo->setToolTip(fModeInfo == miPreu ? Tx(50564, "Mostrar clientes") : Tx(50563, "Mostrar importes"));
    CarregaEstatTaules();
}

// Tried in order: an open touch window makes this map ignore the pick, an open keyboard window
// receives the table, and with neither open the kind of user decides which window is opened.
void TVQTAEXEF::EscullTaula(int parTaula)
{
    if (parTaula <= 0)
        return;
    if (TVQTPT* tactil = TVQTPT::Actiu()) {
        Q_UNUSED(tactil);
        return;
    }
    if (VQTPV) {
        TVQTPV::MostraTPV(QString::number(parTaula));
        return;
    }
    if (UsuariTPVTactil()) {
        TVQTPT::MostraTPT(TVQTPT::ModusUsuari(), QString::number(parTaula));
        return;
    }
    // Opened first, then handed the table as an open window waiting for one takes it.
    TVQTPV::MostraTPV();
    // Opening may have failed, so the window is tested again before the table is handed over.
    if (VQTPV)
        TVQTPV::MostraTPV(QString::number(parTaula));
}

void TVQTAEXEF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown) {
        if (Key == Qt::Key_PageUp)
            ZonaAnterior();
        else
            ZonaSeguent();
        // A key set to 0 counts as handled, so the page keys do not also reach the base.
        Key = 0;
        return;
    }
    TVQTAABSF::FormKeyDown(Key, Shift);
}

void TVQTAEXEF::closeEvent(QCloseEvent* e)
{
    if (fRefrescant) {
        // Closed once the running refresh ends.
        fVolTancar = true;
        // The read further up the call stack still uses this window, so it must not go away now;
        // the scope guard asks for the close again later.
        e->ignore();
        return;
    }
    Timer1->stop();
    TVQTAABSF::closeEvent(e);
    if (!e->isAccepted()) {
        // Refused (the touch map waiting for a waiter's key): it keeps refreshing.
        Timer1->start();
        return;
    }
    // The main window's map frees itself with its MDI frame (its window variable is cleared).
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
}

// --- Touch variant ---

TVQTAEXEFTPT::TVQTAEXEFTPT(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTAEXEF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTAEXEFTPT"));
}

// Without a primary screen the window keeps the size the base gave it.
void TVQTAEXEFTPT::FormCreate()
{
    TVQTAEXEF::FormCreate();
    setWindowFlag(Qt::FramelessWindowHint, true);
    if (QScreen* s = QApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    Sortir->setText(Tx(50567, "Cancelar"));
}

void TVQTAEXEFTPT::EscullTaula(int parTaula)
{
    if (parTaula <= 0)
        return;
    // Waiters who identify by key give it before the map hands the table over.
    if (!ClauCambrerDonada(parTaula))
        return;
    // The number is stored before accept(), since EscullTaulaTactil reads it as soon as exec()
    // returns.
    TaulaEscollida = parTaula;
    accept();
}

bool TVQTAEXEFTPT::ClauCambrerDonada(int parTaula)
{
    // Asked while the touch window holds no document: the table's waiter is offered on the
    // panel, and the map stays open unless a key is accepted.
    TVQTPT* tpt = TVQTPT::Actiu();
    // No key is needed without a touch window, when it does not ask for keys, when it already
    // holds a document or when the waiter is already identified.
    if (!tpt || !tpt->CalMostrarFinestraPSW || tpt->HiHaDocument() || tpt->fCambrerIdentificat)
        return true;
    if (parTaula > 0) {
        dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                     QStringLiteral("SELECT V_VEN_CAM FROM KDTPV WHERE (V_MESA=:pV_MESA)"));
        q.SetParam(QStringLiteral("pV_MESA"), parTaula);
        if (q.Open() && !q.Eof()) {
            // The first and the last entry of the list are never matched: with five entries only
            // positions 1 to 3 count. A waiter not found leaves the current choice as it was.
            const qsizetype k = tpt->Llistes.VenedorsCodi.indexOf(QString::number(q.Value(0).toInt()), 1);
            if (k > 0 && k < tpt->Llistes.VenedorsCodi.size() - 1)
                tpt->IndexVenedorActiu = int(k);
        }
        q.Close();
    }
    return tpt->DemanaClauCambrer();
}

void TVQTAEXEFTPT::reject()
{
    // Leaving the map without a table also asks the waiter's key (the table of the sale window's
    // field offers its waiter); the map stays open until it is accepted.
    TVQTPT* tpt = TVQTPT::Actiu();
    if (!ClauCambrerDonada(tpt ? TextAEnter(tpt->EditNumeroTaula->text()) : 0))
        return;
    TVQTAEXEF::reject();
}

// parComptades counts the tables looked at, the match included: 3 when the third one matches, the
// full number when none does. parCadires is written only on a match.
bool TVQTAEXEFTPT::ExisteixTaula(int parNumero, int& parCadires, int& parComptades) const
{
    parComptades = 0;
    for (tZ72Sprite* s : SpritesTaules()) {
        ++parComptades;
        const auto* m = static_cast<const tVQDadesDibuixMesa*>(DadesSprite(s));
        if (m->NumTaula == parNumero) {
            parCadires = m->TotalCadires;
            return true;
        }
    }
    return false;
}

int TVQTAEXEFTPT::EscullTaulaTactil()
{
    auto* f = CreaFinestra<TVQTAEXEFTPT>(50003, tZ72Opcions());
    // The window could be destroyed while its modal loop runs; the guarded pointer then turns null
    // and the answer stays 0.
    QPointer<TVQTAEXEFTPT> guarda(f);
    f->exec();
    int r = 0;
    if (guarda) {
        r = guarda->TaulaEscollida;
        guarda->deleteLater();
    }
    return r;
}
