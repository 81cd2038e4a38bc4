// Menus, operations and the function-key bar of the framework main window.
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Finestres.Main.Recuperacio.h"

#include "Z72.Finestres.Main.Privat.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calculadora.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Correspondencia.h"
#include "Z72.Core.CfgServidor.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.CanviData.h"
#include "Z72.Operacions.MantenimentDadesInicials.h"
#include "Z72.Operacions.MantenimentDretsAcces.h"
#include "Z72.Operacions.MantenimentTerminals.h"
#include "Z72.Operacions.MantenimentTerminals_EscollirIcons.h"
#include "Z72.Operacions.MantenimentUsuaris.h"
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.Operacions.TransformarEmpreses.h"
#include "Z72.Tractaments.CanviNumeroEmpresa.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

// Builds the main window's menus and keeps its operations, function keys and access rights in
// step. Each menu item carries an operation code in its action data, and captions, key pictures,
// short-cuts, rights and handlers are found through that code. CreaMenus fills the shared lists
// under d, CarregaIconesiShortCuts then ties F5 to F12 to operations from the user's text of
// two-digit fields, and AplicaDrets enables what the user may run. A key press goes from
// SpeedButtonClick through ExecutaOperacio to ExecutaMenuPerTag, which calls the handler
// registered for the item. AplicaDrets sets the menus before the key buttons, because a button
// takes its state from its menu item.
std::function<void()> OnMostraRecuperacioCopiaSeguretat;

namespace {

const QString NoDisponible = QStringLiteral("No disponible todavía");

// Captions of the framework's items while the language has no text for them.
QString CaptionReserva(int parCodi)
{
    // The table is built once, at the first call. A code that is not in it gives an empty text,
    // which CaptionOperacio takes as the sign that there is no reserve caption.
    static const QHash<int, QString> textos = {
        {1000, QStringLiteral("Configuración")}, {1001, QStringLiteral("Ficheros")},
        {1002, QStringLiteral("Listados")}, {1003, QStringLiteral("Procesos")},
        {1004, QStringLiteral("Informes")}, {1005, QStringLiteral("Complementos")},
        {1006, QStringLiteral("Utilidades")}, {1007, QStringLiteral("Accesorios")},
        {1008, QStringLiteral("Ventanas")}, {1009, QStringLiteral("Ayudas")},
        {1010, QStringLiteral("Seleccionar Servidor")}, {1011, QStringLiteral("Crear/Borrar Usuarios")},
        {1012, QStringLiteral("&Niveles de Acceso")}, {1013, QStringLiteral("Datos Iniciales")},
        {1014, QStringLiteral("Acceso de los Usuarios")}, {1015, QStringLiteral("Seleccionar Usuario")},
        {1016, QStringLiteral("Seleccionar Empresa")}, {1017, QStringLiteral("Crear/Borrar Empresa")},
        {1018, QStringLiteral("Salir del Programa")}, {1019, QStringLiteral("Cambio de Fecha")},
        {1020, QStringLiteral("Agenda")}, {1021, QStringLiteral("Terminal Usuario")},
        {1022, QStringLiteral("Guía del Usuario")}, {1023, QStringLiteral("Últimas Mejoras")},
        {1024, QStringLiteral("Servicios")}, {1025, QStringLiteral("Información Prog.")},
        {1026, QStringLiteral("Membretes y Pies")}, {1027, QStringLiteral("Membrete Listados")},
        {1029, QStringLiteral("Membrete Textos")}, {1030, QStringLiteral("Duplicación de Datos")},
        {1031, QStringLiteral("Recuperación del Duplicado")}, {1032, QStringLiteral("Reconstrucción Empresa")},
        {1033, QStringLiteral("Lista de Empresas")}, {1034, QStringLiteral("Cambiar Número de Empresa")},
        {1035, QStringLiteral("Transformar Empresas")}, {1036, QStringLiteral("Membrete Fax")},
        {1037, QStringLiteral("Membrete Carta")}, {1038, QStringLiteral("Pié e-Mail")},
        {1040, QStringLiteral("Macros de ventana")}, {1041, QStringLiteral("Copia de Seguridad")},
        {1042, QStringLiteral("Recuperación Copia de Seguridad")}, {1043, QStringLiteral("Calculadora")},
        {1044, QStringLiteral("Correspondencia")}, {1045, QStringLiteral("Macro de teclado")},
        {1046, QStringLiteral("Cola de Correo")},
        {1050, QStringLiteral("Volver Última &Lista")}, {1051, QStringLiteral("Cerrar &Todas")},
        {1060, QStringLiteral("Guía del Usuario")}, {1061, QStringLiteral("Últimas Mejoras")},
        {1062, QStringLiteral("Servicios y Herramientas")}, {1063, QStringLiteral("Información del Programa")},
    };
    return textos.value(parCodi);
}

// An operation with a reserve caption is asked for together with it; one without, such as an
// operation added by a product, shows what the language gives for its code and nothing else.
QString CaptionOperacio(int parCodi)
{
    const QString reserva = CaptionReserva(parCodi);
    return reserva.isEmpty() ? DonaTextIdioma(parCodi) : TextIdiomaOReserva(parCodi, reserva);
}

// Reads characters parInici (counted from 1) and the next of a button text as a number; 0 when
// they are not one.
int NumeroDeText(const QString& parText, int parInici)
{
    // In "0305", parInici 3 reads "05" and gives 5. Blanks around a digit are accepted, so " 5" is
    // 5 too. Past the end of the text mid() gives an empty string, which is not a number, so a
    // short text reads as 0 there and needs no length check by the caller.
    bool ok = false;
    const int n = parText.mid(parInici - 1, 2).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The menu items of a window: its actions and those of its menus, in creation order where the
// window is a main window.
QList<QAction*> AccionsMenu(QWidget* parForm)
{
    if (auto* m = qobject_cast<TZ72MainF*>(parForm)) {
        // A submenu's own action is listed through its parent menu, while the top-level menus,
        // which belong to the menu bar, are not in the list. The contains test keeps an action
        // shown in two menus from being listed twice.
        QList<QAction*> r;
        for (QMenu* menu : m->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && !r.contains(a))
                    r.append(a);
        return r;
    }
    return parForm->findChildren<QAction*>();
}

// The first key definition whose picture is parNumero.
const tZ72DeficinioIcono* DefinicioPerNumero(const tZ72ArrayDeficinioIconos& parDefinicions, int parNumero)
{
    // 0 is what NumeroDeText gives for a blank field, so it means a key without an operation. The
    // pointer returned points into parDefinicions: the array must outlive it and must not change
    // meanwhile.
    if (parNumero <= 0)
        return nullptr;
    for (const tZ72DeficinioIcono& def : parDefinicions)
        if (def.NumeroBitmap == parNumero)
            return &def;
    return nullptr;
}

// The definitions and default text of the program: the main window's when it exists.
void DefinicionsPrograma(QWidget* parForm, QString& parDefecte, tZ72ArrayDeficinioIconos& parDefinicions)
{
    // A form that is itself a main window gives its own definitions; any other form takes those of
    // the registered main window, so that its keys show the same operations. The definitions are
    // appended, so callers hand in an empty array.
    auto* principal = qobject_cast<TZ72MainF*>(parForm);
    if (!principal && ExisteixGLOB())
        principal = qobject_cast<TZ72MainF*>(GLOB().FinestraPrincipal());
    if (principal) {
        principal->OnObteDefinicionsIconesBotonsPrograma(parDefecte, parDefinicions);
        return;
    }
    parDefecte.clear();
    // With no main window to ask, this list stands in. It repeats the one in
    // TZ72MainF::OnObteDefinicionsIconesBotonsPrograma, and the two must agree or the same user
    // text would give other keys.
    parDefinicions = {{1016, 0, 1}, {1019, 0, 3}, {1043, 0, 2}, {1045, 0, 4},
                      {1041, 0, 5}, {1044, 0, 7}, {1050, 0, 6}};
}

// The label text of a key: the hint of the operation's text, else its text without "&", cut
// to what fits in the label's width with a "." at the end.
QString TextEtiquetaTecla(int parCodi, const QFont& parFont)
{
    QString text = DonaHintIdioma(parCodi).trimmed();
    if (text.isEmpty()) {
        text = CaptionOperacio(parCodi);
        text.remove(u'&');
    }
    // parFont has to be the font of the label that will show the text, since the cut depends on
    // the measured width and not on a number of characters.
    const QFontMetrics fm(parFont);
    bool tallat = false;
    while (!text.isEmpty() && fm.horizontalAdvance(text) > mainf::AmpladaMaximaEtiqueta) {
        text.chop(1);
        tallat = true;
    }
    if (tallat)
        text += u'.';
    return text;
}

}  // namespace

// ---- Building the menus ----

QMenu* TZ72MainF::AfegeixMenu(QMenu* parPare, int parCodi, const QString& parNom)
{
    QMenu* menu = parPare ? parPare->addMenu(CaptionOperacio(parCodi)) : menuBar()->addMenu(CaptionOperacio(parCodi));
    // Qt does not show the tool tips of menu items by default; without this the "not available
    // yet" text set on them would stay unseen.
    menu->setToolTipsVisible(true);
    menu->menuAction()->setData(parCodi);
    if (!parNom.isEmpty()) {
        menu->setObjectName(parNom);
        menu->menuAction()->setObjectName(parNom);
    }
    // The menu's own action joins the list of operations, so RefrescaTextsMenus renames it and
    // AccioPerTag finds it like an item.
    d->Accions.append(menu->menuAction());
    // With a repeated code the first menu keeps the entry, so MenuPerTag goes on giving the same
    // menu.
    if (!d->Menus.contains(parCodi))
        d->Menus.insert(parCodi, menu);
    return menu;
}

void TZ72MainF::RefrescaTextsMenus()
{
    // Captions are rebuilt from the code held in each action, so this can be run again whenever
    // the language changes. An action without a positive code keeps its text.
    for (QAction* a : std::as_const(d->Accions)) {
        const int codi = a->data().toInt();
        // A product may name an item in its own words ("CaptionProducte").
        const QString propi = a->property("CaptionProducte").toString();
        if (codi > 0)
            a->setText(propi.isEmpty() ? CaptionOperacio(codi) : propi);
    }
}

// Adds an item and registers it under its code. With a handler, the item runs it when chosen;
// without one, it is shown disabled and marked as not available. The action returned lets the
// caller add its own availability test to d->Disponible, as CreaMenus does for the items that
// depend on a hook.
QAction* TZ72MainF::AfegeixOperacio(QMenu* parPare, int parCodi, tAccioMenu parAccio, int parHelp,
                                    const QString& parNom)
{
    QAction* a = parPare->addAction(CaptionOperacio(parCodi));
    a->setData(parCodi);
    a->setProperty("HelpContext", parHelp);
    a->setObjectName(parNom.isEmpty() ? QStringLiteral("Operacio%1").arg(parCodi) : parNom);
    // The function-key short-cuts shown on the items belong to the main window's keyboard.
    a->setShortcutContext(Qt::WidgetShortcut);
    // Registered before the handler is looked at, so that an item without one is also found by
    // AccioPerTag and gets its caption refreshed.
    d->Accions.append(a);
    if (!parAccio) {
        // Its window belongs to a part of the program still to come.
        d->Disponible.insert(a, [] { return false; });
        a->setEnabled(false);
        a->setToolTip(NoDisponible);
        a->setStatusTip(NoDisponible);
        return a;
    }
    d->Manejadors.insert(a, parAccio);
    // The handler is looked up when the item is chosen, not captured here, so a later change of
    // the entry in d->Manejadors takes effect. From the menu the handler receives the action
    // itself as its sender; from ExecutaMenuPerTag it receives the control that asked.
    connect(a, &QAction::triggered, this, [this, a] {
        const tAccioMenu accio = d->Manejadors.value(a);
        if (accio)
            accio(a);
    });
    return a;
}

QMenu* TZ72MainF::MenuPerTag(int parCodi) const { return d->Menus.value(parCodi, nullptr); }

QAction* TZ72MainF::AccioPerTag(int parCodi) const
{
    // The first action in creation order wins when a code is repeated. The search covers menus as
    // well as items, and gives null for an unknown code.
    for (QAction* a : std::as_const(d->Accions))
        if (a->data().toInt() == parCodi)
            return a;
    return nullptr;
}

void TZ72MainF::CreaMenus()
{
    // An item whose window comes with a hook set later by the program.
    const auto ambHook = [this](QMenu* parPare, int parCodi, std::function<void()>* parHook, int parHelp,
                                const QString& parNom) {
        // The address of the hook is captured, not its present value, because the hook may still
        // be empty while the menus are built. For the same reason it is tested again at each click
        // and at each availability check. Since the item does have a handler, ExecutaMenuPerTag
        // shows no message for it when the hook is empty.
        QAction* a = AfegeixOperacio(parPare, parCodi, [parHook](QObject*) {
            if (*parHook)
                (*parHook)();
        }, parHelp, parNom);
        d->Disponible.insert(a, [parHook] { return bool(*parHook); });
        return a;
    };

    QMenu* configuracio = AfegeixMenu(nullptr, 1000, QStringLiteral("Configuracin1"));
    AfegeixOperacio(configuracio, 1010, [this](QObject*) {
        MostraConfiguracioServidor(*d->Principal, false, this);
    }, 115, QStringLiteral("Servidor1"));
    AfegeixOperacio(configuracio, 1011, [](QObject*) { MostraMantenimentUsuaris(); }, 420, QStringLiteral("Usuarios1"));
    AfegeixOperacio(configuracio, 1012, [](QObject*) { MostraMantenimentDretsAcces(); }, 285,
                    QStringLiteral("NivelesdeAcceso1"));
    AfegeixOperacio(configuracio, 1021, [](QObject*) { MostraMantenimentTerminals(); }, 50,
                    QStringLiteral("erminalUsuario1"));
    AfegeixOperacio(configuracio, 1015, [this](QObject*) { CanviaUsuari(); }, 45,
                    QStringLiteral("MenuSeleccionarUsuario"));
    configuracio->addSeparator();
    AfegeixOperacio(configuracio, 1017, [this](QObject*) {
        MostraSeleccioEmpresa(d->Principal->IPServidor, true);
        RefrescaBarraEstat();
    }, 95, QStringLiteral("CrearBorrarEmpresa1"));
    AfegeixOperacio(configuracio, 1016, [this](QObject*) { SeleccionaEmpresa(); }, 100, QStringLiteral("MenuEmpresa"));
    // A program that sets OnMostraDadesInicials replaces the framework's own window; the choice is
    // made at each click.
    AfegeixOperacio(configuracio, 1013, [](QObject*) {
        if (OnMostraDadesInicials)
            OnMostraDadesInicials();
        else
            MostraDadesInicials();
    }, 120, QStringLiteral("DatosIniciales1"));
    QMenu* membrets = AfegeixMenu(configuracio, 1026, QStringLiteral("MenuMembretesyPies"));
    CreaMenuMembretes(membrets);
    ambHook(configuracio, 1014, &OnMostraDretsAccesUsuari, 290, QStringLiteral("AccesodelosUsuarios1"));
    configuracio->addSeparator();
    AfegeixOperacio(configuracio, 1019, [this](QObject*) { CanviaData(); }, 215, QStringLiteral("MenuCambiodeFecha"));
    AfegeixOperacio(configuracio, 1020, [this](QObject*) { ObreAgenda(); }, 220, QStringLiteral("Agenda1"));
    configuracio->addSeparator();
    // Leaving goes through the window's normal close, so its close event can still refuse it.
    AfegeixOperacio(configuracio, 1018, [this](QObject*) { close(); }, 230, QStringLiteral("SalirdelPrograma1"));

    // These five menus are created empty, to be filled through MenuPerTag or their names. One that
    // stays empty is disabled by AplicaDrets.
    AfegeixMenu(nullptr, 1001, QStringLiteral("Ficheros1"));
    AfegeixMenu(nullptr, 1002, QStringLiteral("Listados1"));
    AfegeixMenu(nullptr, 1003, QStringLiteral("Procesos1"));
    AfegeixMenu(nullptr, 1004, QStringLiteral("Informes1"));
    AfegeixMenu(nullptr, 1005, QStringLiteral("Complementos1"));

    QMenu* utilitats = AfegeixMenu(nullptr, 1006, QStringLiteral("Utilidades1"));
    // The duplicates are the Firebird server's own copies: with another engine their items do
    // nothing (they are hidden when the menu opens).
    const auto nomesFirebird = [this](QMenu* parPare, int parCodi, std::function<void()>* parHook, int parHelp,
                                      const QString& parNom) {
        // The engine is read when the item is chosen, and the test is needed besides the hiding:
        // Utilidades1Click hides the items when the menu opens, but a key or a linked button can
        // ask for the operation before that. The availability test below looks at the hook alone,
        // so the engine has no part in the "not available yet" mark.
        QAction* a = AfegeixOperacio(parPare, parCodi, [this, parHook](QObject*) {
            if (d->Principal->Engine == te_FireBird && *parHook)
                (*parHook)();
        }, parHelp, parNom);
        d->Disponible.insert(a, [parHook] { return bool(*parHook); });
    };
    nomesFirebird(utilitats, 1030, &OnMostraDuplicat, 16050, QStringLiteral("Duplicacindedatos1"));
    nomesFirebird(utilitats, 1031, &OnMostraRecuperaDuplicat, 16100, QStringLiteral("RecuperacindelDuplicado1"));
    ambHook(utilitats, 1032, &OnMostraReconstruccio, 16350, QStringLiteral("ReconstruccionEmpresa"));
    ambHook(utilitats, 1033, &OnMostraLlistaEmpreses, 385, QStringLiteral("Listadeempresas1"));
    AfegeixOperacio(utilitats, 1034, [this](QObject*) {
        // Renaming company files is a Firebird server operation.
        if (d->Principal->Engine == te_FireBird)
            MostraCanviNumeroEmpresa();
        RefrescaBarraEstat();
    }, 16250, QStringLiteral("CambiarNmerodeEmpresa1"));
    AfegeixOperacio(utilitats, 1035, [this](QObject*) {
        MostraTransformarEmpreses();
        RefrescaBarraEstat();
    }, 350, QStringLiteral("TransformarEmpresas"));
    connect(utilitats, &QMenu::aboutToShow, this, &TZ72MainF::Utilidades1Click);

    QMenu* accessoris = AfegeixMenu(nullptr, 1007, QStringLiteral("Accesorios1"));
    ambHook(accessoris, 1040, &OnMostraMacrosFinestra, 85, QStringLiteral("Macrosdeventana1"));
    ambHook(accessoris, 1041, &OnMostraCopiaSeguretat, 16150, QStringLiteral("CopiadeSeguridad1"));
    // The :: picks the hook defined at the top of this file.
    ambHook(accessoris, 1042, &::OnMostraRecuperacioCopiaSeguretat, 16200, QStringLiteral("RecuperacinCopiadeSeguridad1"));
    AfegeixOperacio(accessoris, 1043, [](QObject*) {
        // No field waits for the result: it stays on the display until the user leaves.
        TZ72Calculadora::MostraCalculadora(ExisteixGLOB() ? GLOB().DecimalsMoneda : 2, QString(), Money(), false);
    }, 390, QStringLiteral("Calculadora1"));
    {
        // Addressed to the record of the active window, or the window brought forward.
        QAction* a = AfegeixOperacio(accessoris, 1044, [this](QObject* s) {
            // The active window is looked up at the moment of the order, since it changes while
            // the menu stays the same. With no window area or no active window a null window is
            // passed on.
            QMdiArea* area = AreaMDI();
            QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
            Correspondencia1Click(s, sub ? sub->widget() : nullptr);
        }, 16400, QStringLiteral("Correspondencia1"));
        d->Disponible.insert(a, [] { return bool(OnMostraCorrespondencia()); });
        // The other windows' correspondence buttons take the same way.
        OnOrdreCorrespondencia() = [](QObject* parSender, QWidget* parFinestra) {
            Correspondencia1Click(parSender, parFinestra);
        };
    }
    ambHook(accessoris, 1046, &OnMostraCuaCorreu, 16400, QStringLiteral("ColadeCorreo1"));

    d->MenuFinestres = AfegeixMenu(nullptr, 1008, QStringLiteral("Ventanas1"));
    // Created hidden, and AplicaDrets changes whether an item is enabled but not whether it is
    // visible. While it stays hidden ExecutaMenuPerTag runs nothing for 1050, even when a key is
    // set to it.
    AfegeixOperacio(
        d->MenuFinestres, 1050,
        [](QObject*) {
            if (OnTornaUltimaLlista)
                OnTornaUltimaLlista();
        },
        18002, QStringLiteral("MenuItemVolverultimaLista"))
        ->setVisible(false);
    d->MenuFinestres->addSeparator();
    AfegeixOperacio(d->MenuFinestres, 1051, [](QObject*) { TancaFinestresMDI(); }, 18001,
                    QStringLiteral("CerrarTodas1"));
    d->MenuFinestres->addSeparator();
    // Counts the fixed part of the menu, here 4: two items and two separators. A new fixed item
    // has to be added above this line, or it would fall outside the count.
    d->NumAccionsFixesFinestres = int(d->MenuFinestres->actions().size());
    connect(d->MenuFinestres, &QMenu::aboutToShow, this, &TZ72MainF::RefrescaMenuFinestres);

    QMenu* ajudes = AfegeixMenu(nullptr, 1009, QStringLiteral("Ayudas1"));
    ambHook(ajudes, 1060, &OnMostraGuiaUsuari, 19010, QStringLiteral("GuiadelUsuario"));
    ambHook(ajudes, 1061, &OnMostraUltimesMillores, 19020, QStringLiteral("UltimasVerisiones"));
    ambHook(ajudes, 1062, &OnMostraServeisiEines, 19030, QStringLiteral("ServiciosyHerramientas"));
    ambHook(ajudes, 1063, &OnMostraInformacioPrograma, 19040, QStringLiteral("InformacindelPrograma1"));
}

void TZ72MainF::Utilidades1Click()
{
    // Visibility is set both ways at each opening, so the items come back if the engine has become
    // Firebird since the last time. The three codes are those whose handlers in CreaMenus test the
    // engine.
    const bool firebird = d->Principal->Engine == te_FireBird;
    for (int codi : {1030, 1031, 1034})
        if (QAction* a = AccioPerTag(codi))
            a->setVisible(firebird);
}

// ---- Running operations ----

void TZ72MainF::ExecutaOperacio(int parCodi, QObject* parControl)
{
    // The state of the modifier keys comes from a hook; while it is not set, none counts as
    // pressed. Shift is tested first, so Ctrl and Shift together do nothing.
    const Qt::KeyboardModifiers m = DonaModificadors ? DonaModificadors() : Qt::KeyboardModifiers();
    if (m & Qt::ShiftModifier)
        return;
    if (m & Qt::ControlModifier) {
        // With Ctrl the key runs the second operation of its definition. If that is 0, or parCodi
        // has no definition, nothing runs: falling back to the plain operation would start
        // something the user did not ask for.
        QString defecte;
        tZ72ArrayDeficinioIconos definicions;
        OnObteDefinicionsIconesBotonsPrograma(defecte, definicions);
        for (const tZ72DeficinioIcono& def : std::as_const(definicions)) {
            if (def.TagAccess == parCodi) {
                if (def.TagAccessCTRL != 0)
                    ExecutaMenuPerTag(def.TagAccessCTRL, parControl);
                return;
            }
        }
        return;
    }
    ExecutaMenuPerTag(parCodi, parControl);
}

// The result tells whether the code belongs to a known item, not whether something ran: a disabled
// or hidden item also gives true, and false means that no item has the code. parControl may be
// null, as it is when a function key asks.
bool TZ72MainF::ExecutaMenuPerTag(int parCodi, QObject* parControl)
{
    QAction* a = AccioPerTag(parCodi);
    if (!a)
        return false;
    if (!d->Manejadors.value(a)) {
        // Asked for by a window (a linked button) while its own window is still to come: said,
        // not silently ignored.
        MostraMissatge(QStringLiteral("Esta opción no está disponible todavía."), mtInformation, mbOK, 0,
                       QString(a->text()).remove(u'&').remove(QStringLiteral("...")).trimmed(), bdAceptar);
        return true;
    }
    // The enabled state holds the user's rights as AplicaDrets left them, so keys and linked
    // buttons run nothing that the menu refuses. The handler is called directly and not through
    // the action's trigger, because that would lose parControl.
    if (a->isEnabled() && a->isVisible()) {
        const tAccioMenu accio = d->Manejadors.value(a);
        if (accio)
            accio(parControl);
    }
    return true;
}

void TZ72MainF::SpeedButtonClick(int parTecla)
{
    tZ72SpeedButton* b = BotoFuncio(parTecla);
    if (b)
        ExecutaOperacio(DonaTag(b), nullptr);
}

// ---- Button definitions and the user's button text ----

void TZ72MainF::OnObteDefinicionsIconesBotonsPrograma(QString& parTextDefecte,
                                                      tZ72ArrayDeficinioIconos& parDefinicions) const
{
    // With an empty default text, a user without a stored one starts with no keys and no start
    // button. The last number of each entry is the one written in the user's text, so changing it
    // would give another meaning to the texts already stored.
    parTextDefecte.clear();
    parDefinicions.append({1016, 0, 1});
    parDefinicions.append({1019, 0, 3});
    parDefinicions.append({1043, 0, 2});
    parDefinicions.append({1045, 0, 4});
    parDefinicions.append({1041, 0, 5});
    parDefinicions.append({1044, 0, 7});
    parDefinicions.append({1050, 0, 6});
}

// Lays the user's keys over a form and returns the text really used. The text has nine two-digit
// fields: the start button first, then the picture numbers of F5 to F12. "010304" marks F5 as
// start button, gives F5 picture 3 (operation 1019) and F6 picture 4 (1045), and leaves F7 to F12
// empty. With a null form nothing is drawn and only the text is worked out.
QString TZ72MainF::CarregaIconesiShortCuts(const QString& parTextUsuari, QWidget* parForm)
{
    QString defecte;
    tZ72ArrayDeficinioIconos definicions;
    DefinicionsPrograma(parForm, defecte, definicions);
    auto* principal = qobject_cast<TZ72MainF*>(parForm);
    // Operation codes and labels are set only on the registered main window, or on any main window
    // while none is registered.
    const bool esPrincipal = principal && (!ExisteixGLOB() || !GLOB().FinestraPrincipal()
                                           || GLOB().FinestraPrincipal() == parForm);

    // Every item of an operation with a key loses its short-cut and gets the key's picture.
    const QList<QAction*> accions = parForm ? AccionsMenu(parForm) : QList<QAction*>();
    for (QAction* a : accions) {
        const int tag = a->data().toInt();
        // An item without a code must be left out: it would match each definition whose
        // TagAccessCTRL is 0, which means "no Ctrl operation", and take its picture.
        if (tag == 0)
            continue;
        for (const tZ72DeficinioIcono& def : std::as_const(definicions)) {
            if (def.TagAccess == tag || def.TagAccessCTRL == tag) {
                // Short-cuts are cleared before the loop below gives them out again. Otherwise an
                // operation moved from F5 to F6 would keep F5 as well, and share it with the
                // operation that replaced it.
                a->setShortcut(QKeySequence());
                a->setProperty("ImageIndex", def.NumeroBitmap);
                a->setIcon(QIcon(mainf::ImatgeBoto(def.NumeroBitmap)));
            }
        }
    }

    // A text shorter than the default is taken as incomplete and gives way to it as a whole; the
    // two are not merged. An empty default never replaces the user's text.
    const QString text = parTextUsuari.size() < defecte.size() ? defecte : parTextUsuari;
    if (principal)
        principal->fCadenaIconesUsuari = text;
    if (!parForm)
        return text;

    const int inici = NumeroDeText(text, 1);
    for (int n = 5; n <= 12; ++n) {
        // Positions count from 1 and the start button takes the first two, so F5 is read at 2*5-7
        // = 3 and F12 at 17. SpeedButtonMouseDown writes the same places counted from 0, so the
        // two formulas must change together.
        const tZ72DeficinioIcono* def = DefinicioPerNumero(definicions, NumeroDeText(text, 2 * n - 7));
        // Buttons and labels are found by object name. A form may lack some of them, so each is
        // tested before use.
        auto* boto = parForm->findChild<QAbstractButton*>(QStringLiteral("SpeedButton%1").arg(n));
        QLabel* etiqueta = parForm->findChild<QLabel*>(QStringLiteral("BarraBotoLabelF%1").arg(n));
        QLabel* etiquetaB = parForm->findChild<QLabel*>(QStringLiteral("BarraBotoLabelF%1B").arg(n));
        if (def) {
            if (boto) {
                boto->setIcon(QIcon(mainf::ImatgeBoto(def->NumeroBitmap)));
                if (boto->property("GroupIndex").toInt() > 0) {
                    boto->setCheckable(true);
                    // Start values 1 to 8 stand for F5 to F12: with 3, F7 is shown pressed. 0
                    // gives n == 4, which the loop never reaches, so no button is pressed.
                    boto->setChecked(n == inici + 4);
                }
                boto->setToolTip(CaptionOperacio(def->TagAccess).remove(u'&'));
                if (esPrincipal)
                    PosaTag(boto, def->TagAccess);
                boto->update();
            }
            if (esPrincipal) {
                for (QLabel* l : {etiqueta, etiquetaB}) {
                    if (!l)
                        continue;
                    l->setText(TextEtiquetaTecla(def->TagAccess, l->font()));
                    PosaTag(l, def->TagAccess);
                }
            }
            for (QAction* a : accions) {
                const int tag = a->data().toInt();
                // For n = 5 this is Key_F1 + 4, that is F5. The test for 0 keeps items without a
                // code from receiving the short-cut of a definition that has no such operation.
                if (def->TagAccess != 0 && tag == def->TagAccess)
                    a->setShortcut(QKeySequence(Qt::Key_F1 + n - 1));
                else if (def->TagAccessCTRL != 0 && tag == def->TagAccessCTRL)
                    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + n - 1)));
            }
        } else {
            // A key without an operation is emptied and its tag set to 0, so that nothing remains
            // of the operation it had before; AplicaDrets disables a button with tag 0.
            if (boto) {
                boto->setText(QString());
                boto->setToolTip(QString());
                PosaTag(boto, 0);
                boto->setIcon(QIcon());
                boto->update();
            }
            if (esPrincipal) {
                for (QLabel* l : {etiqueta, etiquetaB}) {
                    if (!l)
                        continue;
                    l->clear();
                    PosaTag(l, 0);
                }
            }
        }
    }
    return text;
}

// ---- Key configuration by right-click and the start button ----

void TZ72MainF::SpeedButtonMouseDown(int parTecla)
{
    // Keys outside this range have no field in the text. For key 4 the position below would be 0,
    // and the picture would overwrite the start button.
    if (parTecla < 5 || parTecla > 12)
        return;
    int icona = NumeroDeText(fCadenaIconesUsuari, 2 * parTecla - 7);
    // The hook, when set, replaces the framework's own dialog. A negative answer from it, or false
    // from the dialog, leaves the keys as they were; 0 is a valid choice and empties the key.
    if (OnConfiguraTeclaAccesDirecte) {
        const int triat = OnConfiguraTeclaAccesDirecte(parTecla, icona);
        if (triat < 0)
            return;
        icona = triat;
    } else if (!TZ72MantTerminal_EscollirIconesMFF::ParConfiguraTeclaAccesDirecte(parTecla, icona)) {
        return;
    }
    // The text is brought to exactly 18 characters, so the field of any key exists even if the
    // user had no text yet. For F7 and picture 3, "03" goes to index 6, the seventh and eighth
    // characters. The limit of 99 keeps the field two characters wide; a third digit would shift
    // the keys after it.
    QString text = fCadenaIconesUsuari.left(18).leftJustified(18, u' ');
    text.replace(2 * parTecla - 8, 2, QStringLiteral("%1").arg(qBound(0, icona, 99), 2, 10, QChar(u'0')));
    // Loading also stores the new text in fCadenaIconesUsuari, the value saved and shown further
    // down, so it has to come before both. The rights are adjusted afterwards, because the buttons
    // now carry other operations.
    CarregaIconesiShortCuts(text, this);
    DretsAccesPrograma().AjustaConfiguracioCarregada();

    // The user's row keeps the text; code and text are bound, and a failure is told.
    const bool jovraste = ExisteixGLOB() && GLOB().Programa() == QLatin1String("JOVRASTE");
    // One program keeps its keys in a column of its own. ClicBotoInici makes the same choice when
    // it reads, and both must use the same column.
    const QString sql = jovraste ? QStringLiteral("UPDATE USUARIOS SET U_ICONOS_M=:ICONOS WHERE U_CODIGO=:USU")
                                 : QStringLiteral("UPDATE USUARIOS SET U_ICONOS=:ICONOS WHERE U_CODIGO=:USU");
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("ICONOS"), fCadenaIconesUsuari);
    parametres.fPosaValorOpcio(QStringLiteral("USU"), d->Principal->LUsuari());
    bool gravat = false;
    try {
        // With no connection the statement is not tried. A lost connection, a false result and an
        // exception all end in the same warning, and the new keys stay in use in this window
        // although they were not stored.
        gravat = d->Principal->ConnexioComu().Connected()
                 && ExecutaSQLAmbParametres({sql}, parametres, &d->Principal->ConnexioComu());
    } catch (...) {
        gravat = false;
    }
    if (!gravat)
        MostraMissatge(TextIdiomaOReserva(1096, QStringLiteral(
                           "No se ha podido guardar la configuración de las teclas del usuario.")),
                       mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
    NetejaFinestresTancades();
    // An open terminal-settings window showing this user's row shows the new keys too.
    if (MantTerminalMFF)
        MantTerminalMFF->RepIconesUsuariActiu(fCadenaIconesUsuari);
}

// Presses the button the user chose to open at the start. It needs the key buttons to have their
// tags and rights already, since it reads both; with either of these two options set it does
// nothing.
void TZ72MainF::ClicBotoInici()
{
    if (ExisteixGLOB() && (GLOB().Opcions & (OpcioContab | OpcioCopia)))
        return;
    QString text;
    tZ72ArrayDeficinioIconos definicions;
    OnObteDefinicionsIconesBotonsPrograma(text, definicions);
    const bool jovraste = ExisteixGLOB() && GLOB().Programa() == QLatin1String("JOVRASTE");
    const QString columna = jovraste ? QStringLiteral("U_ICONOS_M") : QStringLiteral("U_ICONOS");
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("USU"), d->Principal->LUsuari().toUpper());
    QVariant desat;
    try {
        tZ72ArrayOfVariant fila;
        DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM USUARIOS WHERE U_CODIGO=:USU"),
                                     parametres, &d->Principal->ConnexioComu(), fila);
        // Three cases are kept apart for BotoInici: no row or a failed read leaves desat invalid
        // and the default text chooses; a row with a null value becomes an empty text, which means
        // no start button; any other value chooses by itself.
        if (!fila.isEmpty())
            desat = fila.at(0).isValid() ? fila.at(0) : QVariant(QString());
    } catch (...) {
        // Without the stored text the default one chooses.
    }
    const int boto = BotoInici(desat, text);
    if (boto == 0)
        return;
    tZ72SpeedButton* b = BotoFuncio(boto);
    // The button of 1016, the choice of company, is not pressed here even if it is the start
    // button, and neither is one disabled by the user's rights.
    if (b && b->isEnabled() && DonaTag(b) != 1016)
        b->click();
}

// Gives the number of the function key to press, 5 to 12, or 0 for none. parDesat counts whenever
// it is valid, even when null or empty; parDefecte is used only when it is invalid.
int TZ72MainF::BotoInici(const QVariant& parDesat, const QString& parDefecte)
{
    // The stored text chooses, an empty one too: MySQL hands back an empty CHAR that Firebird pads
    // with blanks, and both mean no start window.
    QString text = parDefecte;
    if (parDesat.isValid())
        text = parDesat.isNull() || EsVariantNull(parDesat) ? QString() : parDesat.toString().trimmed();
    const int inici = NumeroDeText(text, 1);
    // The field must be written with its leading zero: "03" gives 3 and so F7, while "3 " also
    // reads as 3 but differs from "03" and gives 0. Values outside 1 to 8 have no key.
    if (inici < 1 || inici > 8 || text.left(2) != QStringLiteral("%1").arg(inici, 2, 10, QChar(u'0')))
        return 0;
    return inici + 4;
}

// ---- Rights ----

void TZ72MainF::MarcaNoDisponibles()
{
    // Before any rights are loaded: the menus wait, and an item whose window is not there yet
    // already says so.
    for (auto it = d->Disponible.cbegin(); it != d->Disponible.cend(); ++it) {
        // The tests are run now, not when the menus were built, so a hook set in between counts.
        // Items without an entry in d->Disponible are left alone.
        if (!it.value()()) {
            it.key()->setEnabled(false);
            it.key()->setToolTip(NoDisponible);
            it.key()->setStatusTip(NoDisponible);
        }
    }
    // The top menus stay closed until AplicaDrets opens those with at least one enabled item.
    for (QAction* menuAccio : menuBar()->actions())
        menuAccio->setEnabled(false);
}

// Makes a list that mirrors the menu, with submenus nested. Separators are included because
// AplicaDrets pairs elements and actions by position; leaving one out would give each later item
// the rights of its neighbour. With parAmbEnabled false the present state is not copied, so rights
// applied earlier have no influence on the new ones.
QList<tZ72ElementMenuDrets> mainf::ElementsMenuDrets(QMenu* parMenu, bool parAmbEnabled)
{
    QList<tZ72ElementMenuDrets> r;
    for (QAction* a : parMenu->actions()) {
        tZ72ElementMenuDrets e;
        if (a->isSeparator()) {
            e.Caption = QStringLiteral("-");
        } else {
            e.Tag = a->data().toInt();
            e.Caption = a->text();
            if (parAmbEnabled)
                e.Enabled = a->isEnabled();
            if (a->menu())
                e.SubElements = ElementsMenuDrets(a->menu(), parAmbEnabled);
        }
        r.append(e);
    }
    return r;
}

void TZ72MainF::AplicaDrets(const tZ72DretsAcces& parDrets)
{
    // Items follow the user's level; an operation the tree does not know gives no access (a
    // submenu is usable when one of its items is).
    std::function<void(QMenu*, const QList<tZ72ElementMenuDrets>&)> copia =
        [&](QMenu* parMenu, const QList<tZ72ElementMenuDrets>& parElements) {
            const QList<QAction*> accions = parMenu->actions();
            // Both lists come from the same menu and in the same order, so equal positions mean
            // the same item; the double limit covers lists of different length.
            for (qsizetype i = 0; i < accions.size() && i < parElements.size(); ++i) {
                QAction* a = accions.at(i);
                if (a->isSeparator())
                    continue;
                const int tag = a->data().toInt();
                // A submenu that the rights tree does not declare counts as allowed at first, and
                // its items decide below. A plain item gets no such allowance.
                bool enabled = parElements.at(i).Enabled || (a->menu() && !parDrets.EstaDeclarat(tag));
                if (a->menu()) {
                    bool algun = false;
                    for (QAction* sub : a->menu()->actions())
                        algun = algun || (!sub->isSeparator());
                    QList<tZ72ElementMenuDrets> subElements = parElements.at(i).SubElements;
                    // The items of the submenu must be set before their state is read in the next
                    // loop; in the other order the submenu would follow the rights of the previous
                    // user.
                    copia(a->menu(), subElements);
                    bool algunActiu = false;
                    for (QAction* sub : a->menu()->actions())
                        algunActiu = algunActiu || (!sub->isSeparator() && sub->isEnabled());
                    // With two items both refused the submenu is disabled, and with one allowed it
                    // opens. A submenu with no items has nothing to go by and keeps its own right.
                    enabled = enabled && (!algun || algunActiu);
                }
                // An item without an entry gives an empty function and counts as available. A
                // missing window outweighs the rights: the item stays disabled whatever the user's
                // level.
                const auto disponible = d->Disponible.value(a);
                if (disponible && !disponible()) {
                    a->setEnabled(false);
                    a->setToolTip(NoDisponible);
                    a->setStatusTip(NoDisponible);
                    continue;
                }
                // Removes the "not available yet" text that MarcaNoDisponibles or an earlier pass
                // may have left, since the window exists by now.
                a->setToolTip(QString());
                a->setStatusTip(QString());
                // Leaving the program is always possible.
                a->setEnabled(enabled || tag == 1018);
            }
        };
    for (QAction* menuAccio : menuBar()->actions()) {
        QMenu* menu = menuAccio->menu();
        if (!menu)
            continue;
        // The rights are worked out on a copy of the menu, and copia then carries the result back
        // to the real items.
        QList<tZ72ElementMenuDrets> elements = mainf::ElementsMenuDrets(menu, false);
        AplicaDretsAMenu(parDrets, elements);
        copia(menu, elements);
        bool algunActiu = false;
        for (QAction* a : menu->actions())
            algunActiu = algunActiu || (!a->isSeparator() && a->isEnabled());
        // A menu the product left empty opens nothing: shown disabled, as not available yet.
        menuAccio->setEnabled(algunActiu);
        menuAccio->setToolTip(menu->isEmpty() ? NoDisponible : QString());
        menuAccio->setStatusTip(menuAccio->toolTip());
    }
    // The buttons come after the menus, because each one reads the state its item has just
    // received.
    for (int n = 5; n <= 12; ++n) {
        tZ72SpeedButton* b = BotoFuncio(n);
        if (!b)
            continue;
        const int tag = DonaTag(b);
        bool enabled = b->isEnabled();
        if (tag == 0) {
            b->setEnabled(false);
            continue;
        }
        // When this gives false the button keeps the state it had.
        if (EnabledBotoPerDrets(parDrets, b->objectName(), tag, enabled)) {
            QAction* a = AccioPerTag(tag);
            const bool disponible = a && a->isEnabled();
            // The button needs both its own right and an enabled menu item. An operation with no
            // item in the menus leaves its button disabled.
            b->setEnabled(disponible && enabled);
        }
    }
}

// ---- Captions and icons of windows by operation ----

int TZ72MainF::DonaFormatTitolFinestra(int parCodi)
{
    // Gives the code of the text used for a window's title, taken from the top menu that holds the
    // operation: 1034 is in menu 1006 and gives 1006. Without a main window, and for 1044, the
    // operation's own code is returned.
    TZ72MainF* principal = ExisteixGLOB() ? qobject_cast<TZ72MainF*>(GLOB().FinestraPrincipal()) : nullptr;
    if (!principal || parCodi == 1044)
        return parCodi;
    for (QAction* menuAccio : principal->menuBar()->actions()) {
        if (!menuAccio->menu())
            continue;
        // Only the direct items of each top menu are searched. An operation inside a submenu, such
        // as 1027, is not found and gets its own code back.
        for (QAction* a : menuAccio->menu()->actions()) {
            if (a->isSeparator() || a->data().toInt() != parCodi)
                continue;
            int r = menuAccio->data().toInt();
            if (r == 1001)
                r = 1074;
            const QString text = DonaTextIdioma(parCodi);
            // In language 2 a text that begins with one of these capital vowels takes 1075,
            // whatever the menu, so this comes after the case of 1001 and replaces its result.
            if (Idioma().NumIdioma == 2 && !text.isEmpty() && QStringLiteral("AEIOU").contains(text.at(0)))
                r = 1075;
            return r;
        }
    }
    return parCodi;
}

void TZ72MainF::PosaIconaFinestraSegonsTag(QWidget* parFinestra, quint16 parCodi)
{
    TZ72MainF* principal = ExisteixGLOB() ? qobject_cast<TZ72MainF*>(GLOB().FinestraPrincipal()) : nullptr;
    if (!principal || !parFinestra)
        return;
    // The first item with the code decides. Its ImageIndex is set by CarregaIconesiShortCuts, and
    // only for operations that have a key definition; for others it reads as 0 and the window
    // keeps the icon it has. Codes are compared in 16 bits, the width of parCodi.
    for (QAction* a : std::as_const(principal->d->Accions)) {
        if (quint16(a->data().toInt()) != parCodi)
            continue;
        const int index = a->property("ImageIndex").toInt();
        if (index > 0)
            parFinestra->setWindowIcon(QIcon(mainf::ImatgeBoto(index)));
        return;
    }
}
