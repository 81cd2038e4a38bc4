/*
 * Computes where child windows and dialogs go, and how large they may be, from a snapshot of the
 * monitor, the main window and the system metrics. Most public functions take a fresh snapshot
 * through DonaEntornPantalla and pass it to a rule in the unnamed namespace that reads nothing
 * else. The rules build on one another: the narrow-layout test drives the edges, the bottom bar
 * and the left panel, these give the child window's area, and dialogs are placed against that
 * area. The providers and metrics are unguarded globals shared by all of them.
 */
#include "Z72.Util.Geometry.h"

#include "Z72.Util.System.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// These may be empty, and each use tests for that. When gEntorn is set it replaces the whole
// default snapshot, although DonaMonitorPrincipal still asks gFinestraPrincipal directly.
std::function<std::optional<EstatFinestraPrincipal>()> gFinestraPrincipal;
std::function<bool()> gAjudaAcoblada;
std::function<EntornPantalla()> gEntorn;
MetriquesSistema gMetriques;

// The comparison is strict, so 1250 pixels is narrow and 1251 is not.
constexpr int kAmpladaEstreta = 1251;

Monitor MonitorDe(const QScreen* screen)
{
    if (!screen) {
        // Without screens (no GUI application) the design size stands in.
        const QRect r(0, 0, 1024, 768);
        return {r, r};
    }
    return {screen->geometry(), screen->availableGeometry()};
}

bool HiHaAplicacioGrafica()
{
    // Screens may only be asked for when a QGuiApplication exists; with a plain QCoreApplication,
    // or none, the cast gives null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

EntornPantalla EntornPerDefecte()
{
    EntornPantalla e;
    if (gFinestraPrincipal)
        e.principal = gFinestraPrincipal();
    e.ajudaAcoblada = gAjudaAcoblada ? gAjudaAcoblada() : false;
    e.metriques = gMetriques;
    e.estilVisual = EstilVisualActiu();
    e.programaComplement = !DonaNomProgramaComplement().trimmed().isEmpty();
    // Only an add-on looks at the command line; mid(1) leaves out the program's own name.
    if (e.programaComplement && QCoreApplication::instance())
        e.complementRestaurat = ArgumentsDemananRestaurada(QCoreApplication::arguments().mid(1));
    QScreen* primary = nullptr;
    QScreen* monitor = nullptr;
    if (HiHaAplicacioGrafica()) {
        primary = QGuiApplication::primaryScreen();
        if (e.principal)
            monitor = QGuiApplication::screenAt(e.principal->marc.center());
        // screenAt gives null when the window's centre lies on no screen, so the first screen
        // stands in.
        if (!monitor && !QGuiApplication::screens().isEmpty())
            monitor = QGuiApplication::screens().first();
    }
    // monitor is the screen the main window is on and pantalla the primary one; they differ when
    // the window sits on a second screen.
    e.monitor = MonitorDe(monitor);
    e.pantalla = MonitorDe(primary);
    return e;
}

// The main window's client height, and width, as the rules read them: a maximised main window
// that is not shown yet takes its size from the work area.
bool MaximitzadaNoVisible(const EntornPantalla& e)
{
    return e.principal && e.principal->maximitzada && !e.principal->visible;
}

int AlcadaClient(const EntornPantalla& e)
{
    if (!e.principal)
        return 0;
    const EstatFinestraPrincipal& p = *e.principal;
    // The difference between client and frame takes the window's borders off the work area: with
    // 1040 of work area, a frame of 600 and a client of 560, the result is 1000.
    if (MaximitzadaNoVisible(e))
        return e.monitor.areaTreball.height() + p.client.height() - p.marc.height();
    return p.client.height();
}

int AmpladaClient(const EntornPantalla& e)
{
    if (!e.principal)
        return 0;
    const EstatFinestraPrincipal& p = *e.principal;
    if (MaximitzadaNoVisible(e))
        return e.monitor.areaTreball.width() + p.client.width() - p.marc.width() + 16;
    return p.client.width();
}

bool Estreta(const EntornPantalla& e)
{
    // The width compared depends on the state: the primary screen's work area without a main
    // window, the full monitor when it is maximised, and its client width otherwise.
    if (!e.principal)
        return e.pantalla.areaTreball.width() < kAmpladaEstreta;
    if (e.principal->maximitzada)
        return e.monitor.geometria.width() < kAmpladaEstreta;
    return e.principal->client.width() < kAmpladaEstreta;
}

int VoraHoritzontal(const EntornPantalla& e) { return Estreta(e) ? e.metriques.voraX : 0; }
int VoraVertical(const EntornPantalla& e) { return Estreta(e) ? e.metriques.voraY : 0; }

int AjustBarraTasques(const EntornPantalla& e)
{
    // Gives zero or a negative number, meant to be added to a height. The division is of integers,
    // so a marcY of 7 gives -3.
    if (e.barraTasquesAmbPosicio || !e.barraTasquesAutoAmagada)
        return 0;
    return -(e.metriques.marcY / 2);
}

bool PrincipalMaximitzada(const EntornPantalla& e)
{
    // For an add-on the command line decides and the window's own state is ignored. Otherwise,
    // having no main window counts as maximised.
    if (e.programaComplement)
        return !e.complementRestaurat;
    return !e.principal || e.principal->maximitzada;
}

int AlcadaBarraInferior(const EntornPantalla& e)
{
    if (!e.principal)
        return 0;
    // This case comes first, so a narrow layout without docked help gets 39 whatever the monitor's
    // height. The rest get 31 below 768 pixels and 48 from 768 up.
    if (Estreta(e) && !e.ajudaAcoblada)
        return 39;
    return e.monitor.geometria.height() < 768 ? 31 : 48;
}

// A wide monitor with a tall main window leaves a 16-pixel margin above and below MDI children.
bool AmbMargeMDI(const EntornPantalla& e)
{
    return e.monitor.geometria.width() > 1024 && AlcadaClient(e) > 800 && !Estreta(e);
}

int TopFinestraMDI(const EntornPantalla& e) { return AmbMargeMDI(e) ? 16 : 0; }

int AlcadaFinestraMDI(const EntornPantalla& e)
{
    // On a 1920 by 1080 monitor with a visible main window whose client is 1900 by 900, this is
    // 900 - 48 - 32 = 820. The 32 matches the 16 that TopFinestraMDI leaves above, plus 16 below,
    // so the two must change together.
    int h = AlcadaClient(e) + (MaximitzadaNoVisible(e) ? 16 : 0) - AlcadaBarraInferior(e);
    if (AmbMargeMDI(e))
        h -= 32;
    return h;
}

int AmpladaPanellEsquerre(const EntornPantalla& e)
{
    // Docked help replaces the fixed panel width with the separator's, and the narrow test is then
    // not consulted.
    if (e.ajudaAcoblada)
        return e.principal && e.principal->amplePanellSeparador > 0 ? e.principal->amplePanellSeparador : 0;
    return Estreta(e) ? 0 : 191;
}

int LeftFinestraMDI(const EntornPantalla& e, int amplada)
{
    if (e.monitor.geometria.width() == 1024)
        return 0;
    // With a client of 1900, a voraX of 2, the 191 panel and a child of 1024, 681 pixels are free
    // and the child starts at 340. A child wider than the room starts at 0 instead of going
    // negative.
    const int lliure = AmpladaClient(e) - 2 * e.metriques.voraX - AmpladaPanellEsquerre(e) - amplada;
    return std::max(0, lliure / 2);
}

int AmpleVora(const EntornPantalla& e, int vora)
{
    // Any other kind of border counts as having no width.
    return vora == vdRedimensionable ? e.metriques.marcX : vora == vdDialeg ? e.metriques.marcDialegX : 0;
}

int AltVora(const EntornPantalla& e, int vora)
{
    return vora == vdRedimensionable ? e.metriques.marcY : vora == vdDialeg ? e.metriques.marcDialegY : 0;
}

int LeftDialeg(const EntornPantalla& e, int ampladaClient, int vora)
{
    // Aligns the dialog with the right edge of a centred child 1024 wide, in screen coordinates.
    // With the main window at 0, the child at 340, the 191 panel, a wide layout, a dialog of 400
    // and a border of 8, it gives 340 + 191 + 1024 + 2 - 400 - 8 - 2 = 1147.
    int l = e.principal ? e.principal->marc.left() : 0;
    if (e.monitor.geometria.width() == 1024 && e.estilVisual)
        l += e.metriques.marcX;
    if (e.programaComplement && PrincipalMaximitzada(e) && l >= e.pantalla.geometria.width())
        l -= e.metriques.marcX;
    return LeftFinestraMDI(e, 1024) + l + AmpladaPanellEsquerre(e) + VoraHoritzontal(e) + 1024 +
           (Estreta(e) ? 0 : 2) - ampladaClient - AmpleVora(e, vora) - 2;
}

int TopDialeg(const EntornPantalla& e, int alcadaClient, int vora)
{
    int t = e.principal ? e.principal->marc.top() : 0;
    if (e.monitor.geometria.width() == 1024 && e.estilVisual)
        t += e.metriques.marcY;
    if (e.programaComplement) {
        // An add-on's main window sits 10000 pixels above the screen.
        t += 10000;
        if (PrincipalMaximitzada(e) && e.monitor.areaTreball.height() == e.monitor.geometria.height())
            t += e.metriques.marcY;
    }
    const int menu = e.programaComplement ? -e.metriques.alcadaMenu : e.metriques.alcadaMenu;
    // The same idea downwards, aligning with the child's bottom edge. AlcadaFinestraMDI has
    // already subtracted the bottom bar, so the bar's height added here cancels out.
    return t + AlcadaBarraInferior(e) + menu + VoraVertical(e) + TopFinestraMDI(e) + AlcadaFinestraMDI(e) +
           (Estreta(e) ? 0 : 2) - alcadaClient - AltVora(e, vora) - 2;
}

}  // namespace

void SetFinestraPrincipalProvider(std::function<std::optional<EstatFinestraPrincipal>()> provider)
{
    gFinestraPrincipal = std::move(provider);
}

void SetAjudaAcobladaProvider(std::function<bool()> provider) { gAjudaAcoblada = std::move(provider); }
void SetMetriquesSistema(const MetriquesSistema& metriques) { gMetriques = metriques; }
void SetEntornPantallaProvider(std::function<EntornPantalla()> provider) { gEntorn = std::move(provider); }

// Setting an empty provider brings the default snapshot back.
EntornPantalla DonaEntornPantalla() { return gEntorn ? gEntorn() : EntornPerDefecte(); }

bool ArgumentsDemananRestaurada(const QStringList& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        // Only the first 11 characters count and case is ignored, so "/restaurada" matches, with
        // or without something after it.
        return a.left(11).toUpper() == QLatin1String("/RESTAURADA");
    });
}

int AmpladaBasePantalla() { return 1024; }
int DonaAmpladaFinestra1024() { return 1024 + 2 * DonaEntornPantalla().metriques.marcX; }

int DonaAlcadaFinestra768()
{
    const EntornPantalla e = DonaEntornPantalla();
    const QRect& m = e.monitor.geometria;
    if ((m.width() == 1024 && m.height() == 768) || m.height() < 768)
        return e.monitor.areaTreball.height();
    if (m.height() > 768)
        return 2 * e.metriques.marcY + 768;
    // Reached only by monitors exactly 768 high whose width is not 1024.
    return e.monitor.areaTreball.height() + 1;
}

int DonaAjustVerticalMarc() { return -DonaEntornPantalla().metriques.marcY; }
bool EsPantallaEstreta() { return Estreta(DonaEntornPantalla()); }

QScreen* DonaMonitorPrincipal()
{
    if (!HiHaAplicacioGrafica())
        return nullptr;
    // A top-level widget's window carries the widget's name followed by "Window".
    const QWindow* activa = QGuiApplication::focusWindow();
    const bool valida = activa && !activa->objectName().startsWith(QLatin1String("Z61HELP3F")) &&
                        !activa->objectName().startsWith(QLatin1String("Z72IDUSF"));
    // The focused window decides first, unless its name is one of the two excluded above; then the
    // screen under the main window's centre, then the first in the list. Null means no graphical
    // application or no screen.
    if (valida && activa->screen())
        return activa->screen();
    const std::optional<EstatFinestraPrincipal> principal =
        gFinestraPrincipal ? gFinestraPrincipal() : std::nullopt;
    if (principal)
        if (QScreen* s = QGuiApplication::screenAt(principal->marc.center()))
            return s;
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

int DonaVoraHoritzontal() { return VoraHoritzontal(DonaEntornPantalla()); }
int DonaVoraVertical() { return VoraVertical(DonaEntornPantalla()); }
int DonaAjustBarraTasques() { return AjustBarraTasques(DonaEntornPantalla()); }
bool FinestraPrincipalMaximitzada() { return PrincipalMaximitzada(DonaEntornPantalla()); }
int DonaAlcadaBarraInferior() { return AlcadaBarraInferior(DonaEntornPantalla()); }
int DonaTopFinestraMDI() { return TopFinestraMDI(DonaEntornPantalla()); }
int DonaAlcadaFinestraMDI() { return AlcadaFinestraMDI(DonaEntornPantalla()); }
int DonaAmpladaClientPrincipal() { return AmpladaClient(DonaEntornPantalla()); }
int DonaAmpladaPanellEsquerre() { return AmpladaPanellEsquerre(DonaEntornPantalla()); }
int DonaLeftFinestraMDI(int amplada) { return LeftFinestraMDI(DonaEntornPantalla(), amplada); }

int DonaAlcadaMaximaDialeg()
{
    const EntornPantalla e = DonaEntornPantalla();
    const MetriquesSistema& m = e.metriques;
    // A fixed budget of 720 less the window's own parts: with a marcY of 8, a title and a menu of
    // 20 each, a bar of 48 and no other adjustments, it leaves 600. The child window's height
    // still caps it.
    const int h = 720 + AjustBarraTasques(e) - 2 * VoraVertical(e) - 4 * m.marcY - m.alcadaTitolPetit -
                  m.alcadaMenu - AlcadaBarraInferior(e);
    return std::min(AlcadaFinestraMDI(e), h);
}

namespace {
QPoint PosicioDialegCentrat(const EntornPantalla& e, QSize client, int vora)
{
    const int ample = client.width() + 2 * AmpleVora(e, vora);
    const int alt = client.height() + 2 * AltVora(e, vora) + e.metriques.alcadaTitolPetit;
    QRect area = e.monitor.areaTreball.isValid() ? e.monitor.areaTreball : e.monitor.geometria;
    // Centring on the part of the main window inside the work area keeps the dialog on screen when
    // that window is partly outside. If none of it is inside, the whole area serves.
    QRect referencia = e.principal ? e.principal->marc.intersected(area) : area;
    if (!referencia.isValid())
        referencia = area;
    QRect r(0, 0, ample, alt);
    r.moveCenter(referencia.center());
    if (area.isValid()) {
        // The outer max wins when the dialog is larger than the area, so its left and top edges
        // stay visible. The + 1 is there because QRect's right() is left + width - 1: in an area
        // from 0 to 1919, a 400 wide dialog may start at 1520 at most.
        r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
        r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    }
    // The rectangle included borders and title; the point returned is the corner of the client
    // area inside them.
    return {r.left() + AmpleVora(e, vora), r.top() + AltVora(e, vora) + e.metriques.alcadaTitolPetit};
}
}  // namespace

QPoint DonaPosicioDialegCentrat(QSize client, int vora) { return PosicioDialegCentrat(DonaEntornPantalla(), client, vora); }

int DonaLeftDialeg(int ampladaClient, int vora) { return LeftDialeg(DonaEntornPantalla(), ampladaClient, vora); }
int DonaTopDialeg(int alcadaClient, int vora) { return TopDialeg(DonaEntornPantalla(), alcadaClient, vora); }

void RecolocaFinestres(const std::vector<FinestraOberta>& finestres)
{
    // One snapshot serves the whole loop, so all the windows are placed against the same state.
    const EntornPantalla e = DonaEntornPantalla();
    if (!e.principal)
        return;
    static const QStringList kClassesProces = {QStringLiteral("TZ72TRARF"), QStringLiteral("TZ72TRARESPECIALF"),
                                               QStringLiteral("TZ72LISRF")};
    for (const FinestraOberta& f : finestres) {
        if (!f.coloca)
            continue;
        // fillMDI takes precedence over the class name. A window that is neither of this kind nor
        // in the list is not moved.
        if (f.fillMDI)
            f.coloca(LeftFinestraMDI(e, f.amplada), TopFinestraMDI(e), AlcadaFinestraMDI(e));
        else if (kClassesProces.contains(f.classe))
        {
            const QPoint p = PosicioDialegCentrat(e, f.client, f.vora);
            // No height is computed for these windows, so the callback gets -1 in its place and
            // has to accept it.
            f.coloca(p.x(), p.y(), -1);
        }
    }
}
