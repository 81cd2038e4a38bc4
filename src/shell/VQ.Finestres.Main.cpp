/*
 * Extends the framework's main window with the restaurant's menu items, function-key pictures,
 * settings dialogs and closing rules. The constructor first names the key pictures, then hangs
 * items under the framework's menus, which it finds by tag. An item's handler comes from the
 * static hooks, and whether a hook is filled is tested while the menus are built, so the hooks
 * must be set before the window is made. The function-key table refers to operations by the same
 * codes as the menus. Settings that touch the whole company run through one method that closes the
 * MDI children, shows the dialog and reopens the company if something changed.
 */
#include "VQ.Finestres.Main.h"

#include "VQ.Defs.DretsAcces.h"
#include "VQ.Finestres.Main.ComuQuorvaBlintex.h"
#include "Z72.Finestres.Main.Privat.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.ManCodPost.h"
#include "Z72.Finestres.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.Acces.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

// Menus whose drop-down is never narrower than this.
constexpr int AmpladaMinimaMenu = 170;

// The item's handler through a hook, or none (a disabled item) while the hook is empty.
TZ72MainF::tAccioMenu PerHook(const std::function<void()>& parHook)
{
    // The test runs while the menus are built, not at the click: a hook filled after the window
    // exists leaves its item without a handler.
    if (!parHook)
        return nullptr;
    // The lambda holds its own copy of the hook, so assigning another function to the static later
    // does not change an item already made.
    return [parHook](QObject*) { parHook(); };
}

void NoDisponible()
{
    MostraMissatge(QStringLiteral("No disponible todavía"), mtInformation, mbOK, 0, DonaNomPrograma(), bdAceptar);
}

}  // namespace

TVQMainF::TVQMainF(tZ72DadesDeThread& parPrincipal, QWidget* parent) : TZ72MainF(parPrincipal, parent)
{
    setObjectName(QStringLiteral("VQMainF"));
    // The signs on the pictures of the product's keys: the first letters of what they open.
    for (const auto& [numero, signe] : {std::pair{20, "Ca"}, {21, "Cl"}, {22, "Se"}, {23, "Ar"}, {24, "Es"}, {25, "FP"},
                                        {26, "Re"}, {27, "Ma"}, {28, "TPV"}, {29, "Ve"}, {30, "Co"}, {31, "Pr"}, {32, "%"}})
        mainf::DefineixSigneBoto(numero, QString::fromLatin1(signe));
    // The base constructor has run by now, so the framework's menus can be looked up by tag.
    AfegeixMenusProducte();
}

TVQMainF::~TVQMainF() = default;

// The product's items. Windows that are not part of this build yet get no handler: their items
// show, disabled, as not available yet.
void TVQMainF::AfegeixMenusProducte()
{
    // A tag without a menu skips its whole block; the same holds for the four blocks below.
    if (QMenu* configuracio = MenuPerTag(1000)) {
        QMenu* definir = AfegeixMenu(configuracio, 50005, QStringLiteral("DefinirOperaciones1"));
        // Right after "Datos Iniciales".
        const QList<QAction*> accions = configuracio->actions();
        // The index is -1 when 1013 is not in this menu, and the submenu then stays where it was
        // added. With 1013 at index 3 and another item at 4, the submenu is taken out and inserted
        // before that item, ending at index 4. If it already follows 1013 nothing moves. The list
        // is a copy taken before the removal, so its entries still serve as the insertion point.
        const int posicio = accions.indexOf(AccioPerTag(1013));
        if (posicio >= 0 && posicio + 1 < accions.size() && accions[posicio + 1] != definir->menuAction()) {
            configuracio->removeAction(definir->menuAction());
            configuracio->insertAction(accions[posicio + 1], definir->menuAction());
        }
        AfegeixOperacio(definir, 50006, PerHook(OnMostraOpcionsEmpresa), 172, QStringLiteral("OpcionesyParmetros1"));
        // The company's point-of-sale options; the company opens again after a change.
        AfegeixOperacio(definir, 50007,
                        OnMostraOpcionsTPV ? TZ72MainF::tAccioMenu([](QObject*) {
                            // The hook is read here at the click, while the choice between handler
                            // and none was made when the menu was built. The result is dropped: if
                            // the company cannot be closed, the click shows no dialog.
                            ExecutaDialegConfiguracio(OnMostraOpcionsTPV);
                        })
                                           : nullptr,
                        380, QStringLiteral("OpcionesyParmetrosTPV1"));
        AfegeixOperacio(definir, 50008, PerHook(OnMostraDissenyTaules), 370, QStringLiteral("DistribucinMesas1"));
    }

    if (QMenu* fitxers = MenuPerTag(1001)) {
        fitxers->setMinimumWidth(AmpladaMinimaMenu);
        // The hook decides here just whether the item gets a handler. The click itself goes to the
        // shared class method, which can take the code from the active window before opening.
        AfegeixOperacio(fitxers, 21010, OnMostraMitjansCobrament ? &tVQClicksComunsVQPW::ClickFitxerMCB : nullptr, 1700, QStringLiteral("MantMediosdeCobro"));
        AfegeixOperacio(fitxers, 21011, OnMostraProveidors ? &tVQClicksComunsVQPW::ClickFitxerPRO : nullptr, 0, QStringLiteral("MantProveedores"));
        AfegeixOperacio(fitxers, 21012, OnMostraVenedors ? &tVQClicksComunsVQPW::ClickFitxerVEN : nullptr, 1200, QStringLiteral("MantCambrers"));
        AfegeixOperacio(fitxers, 21014, OnMostraClients ? &tVQClicksComunsVQPW::ClickFitxerCLI : nullptr, 1300, QStringLiteral("MantClients"));
        // Pre-customers, usable while the company keeps them (the option is read as the menu opens).
        if (QAction* preclients = AfegeixOperacio(fitxers, 21013, OnMostraPreclients ? TZ72MainF::tAccioMenu([](QObject*) {
                // The option is tested again at the click, because the enabled state set below is
                // refreshed when this menu opens and may be older than the option.
                if (!PreclientsActius(GLOB().ThreadPrincipal.get())) {
                    MostraMissatge(QStringLiteral("La empresa no tiene activada la gestión de pre-clientes."), mtInformation,
                                   mbOK, 0, DonaNomPrograma(), bdAceptar);
                    return;
                }
                OnMostraPreclients();
            }) : nullptr, 0, QStringLiteral("MantPreclients"))) {
            preclients->setText(QStringLiteral("Pre-clientes"));
            preclients->setProperty("CaptionProducte", QStringLiteral("Pre-clientes"));
            // Without a hook there is no refresh either; otherwise opening the menu could enable
            // an item that has no handler. The action is the context object, so the connection
            // ends with it.
            if (OnMostraPreclients)
                connect(fitxers, &QMenu::aboutToShow, preclients, [preclients] {
                    // Without global data there is no thread to ask, and the null pointer disables
                    // the item.
                    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
                    // All three conditions must hold. With the option on but the user's level for
                    // 21013 at AcNingun, the item is disabled.
                    preclients->setEnabled(t && PreclientsActius(t) && NivellAccesOperacio(21013) != AcNingun);
                });
        }
        AfegeixOperacio(fitxers, 21015, OnMostraSeccions ? &tVQClicksComunsVQPW::ClickFitxerSEC : nullptr, 1400, QStringLiteral("MantSeccions"));
        // This item has a handler even without a hook, because an empty OnMostraArticles stands
        // for the commercial article window rather than for a missing one.
        AfegeixOperacio(fitxers, 21016, &tVQClicksComunsVQPW::ClickFitxerART, 1500, QStringLiteral("MantArticles"));
        AfegeixOperacio(fitxers, 21017, OnMostraPromocions ? &tVQClicksComunsVQPW::ClickFitxerPRM : nullptr, 1800, QStringLiteral("MantPromocions"));
        AfegeixOperacio(fitxers, 21018, OnMostraEscandalls ? &tVQClicksComunsVQPW::ClickFitxerESC : nullptr, 1600, QStringLiteral("MantEscandalls"));
        // The shared postal codes, when the framework's menu does not carry them.
        if (!AccioPerTag(OperacioCodisPostals)) {
            fitxers->addSeparator();
            AfegeixOperacio(fitxers, OperacioCodisPostals, &tVQClicksComunsVQPW::ClickFitxerCodisPostals, 0,
                            QStringLiteral("AccioCodisPostals"));
        }
    }

    if (QMenu* llistats = MenuPerTag(1002)) {
        llistats->setMinimumWidth(AmpladaMinimaMenu);
        // The lists need no code from the active window, so their hooks are called directly
        // instead of through the shared click methods.
        AfegeixOperacio(llistats, 21030, PerHook(OnMostraLlistatsMitjansCobrament), 2100, QStringLiteral("LlistatsMediosdeCobro"));
        AfegeixOperacio(llistats, 21032, PerHook(OnMostraLlistatsVenedors), 2300, QStringLiteral("LlistatsCambrers"));
        AfegeixOperacio(llistats, 21034, PerHook(OnMostraLlistatsClients), 2500, QStringLiteral("LlistatsClients"));
        AfegeixOperacio(llistats, 21035, PerHook(OnMostraLlistatsSeccions), 2600, QStringLiteral("LlistatsSeccions"));
        AfegeixOperacio(llistats, 21036, PerHook(OnMostraLlistatsArticles), 2700, QStringLiteral("LlistatsArticles"));
        AfegeixOperacio(llistats, 21037, PerHook(OnMostraLlistaPromocions), 2800, QStringLiteral("LlistatsPromocions"));
        AfegeixOperacio(llistats, 21038, PerHook(OnMostraLlistatsEscandalls), 2900, QStringLiteral("LlistatsEscandalls"));
    }

    if (QMenu* processos = MenuPerTag(1003)) {
        AfegeixOperacio(processos, 50001, PerHook(OnMostraReserves), 7100, QStringLiteral("ProcessosReservas"));
        AfegeixOperacio(processos, 50002, PerHook(OnMostraTPV), 7200, QStringLiteral("ProcessosTPV"));
        AfegeixOperacio(processos, 50000, PerHook(OnMostraTancamentCaixa), 7500, QStringLiteral("ProcessosCierredecaja"));
        AfegeixOperacio(processos, 50009, PerHook(OnMostraAgrupacioFacturesSimplificades), 7300, QStringLiteral("ProcessosAgrupacindeFacturasSimplificadas"));
        // The agenda's tasks; the product calls the item plainly "Contactos".
        if (QAction* contactes = AfegeixOperacio(processos, 21050, PerHook(OnMostraContactes), 0,
                                                 QStringLiteral("ProcessosContactos"))) {
            contactes->setProperty("CaptionProducte", QStringLiteral("Contactos"));
            contactes->setText(QStringLiteral("Contactos"));
        }
        AfegeixOperacio(processos, 21056, PerHook(OnMostraProcesVendes), 4200, QStringLiteral("ProcessosVentas"));
        AfegeixOperacio(processos, 21055, PerHook(OnMostraOrdresTreball), 7100, QStringLiteral("ProcessosOrdenesTrabajo"));
        AfegeixOperacio(processos, 21052, PerHook(OnMostraFabricacio), 0, QStringLiteral("ProcessosOrdenesFabricacion"));
        AfegeixOperacio(processos, 21057, PerHook(OnMostraEnviaments), 0, QStringLiteral("ProcessosEnvios"));
        AfegeixOperacio(processos, 21054, PerHook(OnMostraConsums), 0, QStringLiteral("ProcessosConsumos"));
        AfegeixOperacio(processos, 21059, PerHook(OnMostraPagaments), 0, QStringLiteral("ProcessosPagos"));
        // Cobros closes the group before the separator.
        AfegeixOperacio(processos, 21053, PerHook(OnMostraMovimentsMagatzem), 0, QStringLiteral("ProcessosMovimientosAlmacen"));
        AfegeixOperacio(processos, 21060, PerHook(OnMostraCobraments), 4600, QStringLiteral("ProcessosCobros"));
        // addSeparator appends at the end of the menu, so it has to run between the items it
        // divides; moving an item across this call changes its group.
        processos->addSeparator()->setObjectName(QStringLiteral("N1"));
        AfegeixOperacio(processos, 21065, PerHook(OnMostraTraspasComptabilitat), 4700, QStringLiteral("ProcessosContabilizacio"));
        processos->addSeparator()->setObjectName(QStringLiteral("N2"));
        AfegeixOperacio(processos, 21066, PerHook(OnMostraExerciciSeguent), 4750, QStringLiteral("ProcessosEjercicioSiguiente"));
    }

    if (QMenu* informes = MenuPerTag(1004)) {
        informes->setMinimumWidth(AmpladaMinimaMenu);
        AfegeixOperacio(informes, 50016, PerHook(OnMostraInformesReserves), 8100, QStringLiteral("InformesReserves"));
        AfegeixOperacio(informes, 50003, PerHook(OnMostraEstatTaules), 8200, QStringLiteral("InformesEstadoMesas"));
        AfegeixOperacio(informes, 50018, PerHook(OnMostraInformesTPV), 8300, QStringLiteral("InformesTPV"));
        AfegeixOperacio(informes, 21086, PerHook(OnMostraInformesVendes), 5200, QStringLiteral("InformesVendes"));
        AfegeixOperacio(informes, 21088, PerHook(OnMostraInformesPagaments), 0, QStringLiteral("InformesPagos"));
        AfegeixOperacio(informes, 21089, PerHook(OnMostraInformesCobraments), 5800, QStringLiteral("InformesCobraments"));
        AfegeixOperacio(informes, 21090, PerHook(OnMostraInformesFiscalitat), 5900, QStringLiteral("InformesFiscalitat"));
    }
}

void TVQMainF::OnObteDefinicionsIconesBotonsPrograma(QString& parTextDefecte,
                                                     tZ72ArrayDeficinioIconos& parDefinicions) const
{
    // The base goes first: its default text is replaced just below and its definitions are kept,
    // with the product's rows added after them.
    TZ72MainF::OnObteDefinicionsIconesBotonsPrograma(parTextDefecte, parDefinicions);
    // The text is read in pairs of digits, each a picture number: 06 is the start button, then 20,
    // 21, 23, 26, 27, 28, 29 and 30 fall on F5 to F12. F5 thus opens 21012 and F12 opens 21060, by
    // the table below.
    parTextDefecte = TextBotonsDefecte;
    // Each row gives the operation of the key, the operation with Ctrl and the picture number.
    // Rows 27 and 32 repeat one code, so Ctrl makes no difference there. The picture numbers are
    // those given a sign in the constructor, so a new row needs its sign there too.
    static const tZ72ArrayDeficinioIconos producte = {
        {21012, 21032, 20},  // waiters; with Ctrl their lists
        {21014, 21034, 21},  // customers
        {21015, 21035, 22},  // sections
        {21016, 21036, 23},  // articles
        {21018, 21038, 24},  // recipes
        {21010, 21030, 25},  // payment means
        {50001, 50016, 26},  // reservations; with Ctrl their reports
        {50003, 50003, 27},  // live table map
        {50002, 50018, 28},  // point of sale; with Ctrl its reports
        {21056, 21086, 29},  // sales; with Ctrl their reports
        {21060, 21089, 30},  // receipts; with Ctrl their reports
        {21011, 21031, 31},  // suppliers; with Ctrl their lists
        {21090, 21090, 32},  // tax reports
    };
    parDefinicions.append(producte);
}

bool TVQMainF::ExecutaDialegConfiguracio(const std::function<void(tZ72Opcions& parOpcions)>& parMostra)
{
    // Asked before anything is closed, so a refusal leaves the windows as they are. Without global
    // data there is nothing to ask and the dialog goes ahead.
    if (ExisteixGLOB() && !GLOB().PotTancarEmpresa())
        return false;
    TancaFinestresMDI();
    tZ72Opcions opcions;
    // Preset to "N", so a dialog that is cancelled and writes nothing counts as unchanged.
    opcions.fPosaValorOpcio(QStringLiteral("DatosModificados"), QStringLiteral("N"));
    parMostra(opcions);
    // True means that the dialog was shown, not that something changed. The global data is tested
    // again because the dialog has run in between.
    if (!EsSi(opcions.fBuscaValorOpcio(QStringLiteral("DatosModificados")).toString()) || !ExisteixGLOB())
        return true;
    tZ72DadesDeThread& principal = *GLOB().ThreadPrincipal;
    // Year and company are copied before the close, so that reopening does not depend on what the
    // close leaves in the thread data.
    const QString exercici = principal.Exercici();
    const QString empresa = principal.NumEmpresa();
    GLOB().TancaEmpresa(true);
    GLOB().ObraEmpresa(exercici, empresa, false, false);
    return true;
}

bool TVQMainF::FormCloseQuery()
{
    // The touch sale window goes first, and then the program ends without further questions.
    if (FinestraTPT) {
        // Raised before the sale window closes, so it is already in force there and during the
        // base query that follows.
        TancarProgramaSenseCapPregunta = true;
        FinestraTPT->close();
    }
    const bool potTancar = TZ72MainF::FormCloseQuery();
    // Lowered whatever the answer was: if the program stays open, the next attempt to close it
    // asks its questions again.
    TancarProgramaSenseCapPregunta = false;
    return potTancar;
}

void TVQMainF::ImageLogoClick()
{
    // The hook, when set, supplies the keys in place of the keyboard. Otherwise
    // queryKeyboardModifiers asks for the state at this moment, not the one of the last event
    // received.
    const Qt::KeyboardModifiers tecles = DonaModificadors ? DonaModificadors() : QApplication::queryKeyboardModifiers();
    // Ctrl+Alt leads to the support operations; Ctrl+Alt+Shift, or either key alone, falls through
    // to the framework's own logo click.
    if (tecles.testFlag(Qt::ControlModifier) && tecles.testFlag(Qt::AltModifier) && !tecles.testFlag(Qt::ShiftModifier)) {
        if (OnMostraOperacionsSuport)
            OnMostraOperacionsSuport();
        else
            NoDisponible();
        // The framework's logo action must not follow, even when the message was all there was to
        // show.
        return;
    }
    TZ72MainF::ImageLogoClick();
}
