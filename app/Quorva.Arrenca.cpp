#include "Quorva.Arrenca.h"
#include "Quorva.DataCompilacio.h"

#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Operacions.Vendes.Entrades.h"
#include "Z72.CampsExtra.Controls.h"
#include "KD.Calc.Schema.h"
#include "KD.Operacions.MantenimentCLI.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "KD.Operacions.Pagaments.h"
#include "KD.Informes.Pagaments.h"
#include "KD.Mestres.DadesInicials.h"
#include "Z72.LlistesDef.Mestres.h"
#include "KD.Operacions.MantenimentINI.h"
#include "KD.Operacions.MantenimentESC.h"
#include "KD.Operacions.Consums.h"
#include "KD.Operacions.Magatzem.h"
#include "KD.Operacions.Enviaments.h"
#include "KD.Defs.HintAPreview.Finestres.h"
#include "KD.Informes.Cobraments.KDCBGR.h"
#include "KD.Informes.Cobraments.h"
#include "KD.Operacions.Cobraments.h"
#include "KD.Operacions.Fabricacio.h"
#include "KD.Operacions.OrdresTreball.h"
#include "KD.Defs.HintAPreview.Finestres.h"
#include "KD.Operacions.Contactes.h"
#include "KD.Operacions.MantenimentPCL.h"
#include "KD.Tractaments.KDCNCI.h"
#include "KD.Tractaments.KDCNCN.h"
#include "VQ.Tractaments.FATI.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Llistes.Promocions.KDPOFX.h"
#include "KD.Operacions.MantenimentPRM.h"
#include "KD.Operacions.MantenimentSEC.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "KD.Tractaments.ActualitzaVersio.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Defs.HintAPreview.ObreDocument.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Finestres.Main.h"
#include "VQ.Operacions.Mestres.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DataFirebirdEngine.h"
#include "Z72.Util.FitxerSencer.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Defs.DretsAccesFinestres.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SenyalsTancament.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Llistats.Dialegs.h"
#include "Z72.Finestres.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.LlistesDef.AvisImpressores.h"
#include "Z72.Finestres.Main.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.Correu.Annexos.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Llistes.Empreses.h"
#include "KD.Informes.Fabricacio.KDFALO.h"
#include "KD.Informes.Fiscalitat.h"
#include "KD.Informes.Vendes.h"
#include "KD.Llistes.Articles.h"
#include "KD.Llistes.Clients.Fixes.h"
#include "KD.Llistes.Mestres.h"
#include "KD.Llistes.Clients.h"
#include "Z72.Controls.InfoImpreLlista.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari.h"
#include "Llistats.Generador.Instal.h"
#include "Llistats.GeneradorF.Membretes.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Correu.FinestraAnnexes.h"
#include "Z72.Correu.Signatura.h"
#include "Llistats.Motor.Avaluador.Arbre.h"
#include "Z72.Shell.Arrenca.h"
#include "Z72.Shell.Eines.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Finestres.Splash.h"
#include "Z72.Controls.Hint.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.Magatzem.h"
#include "Z72.TPV.DispositiusFinestres.h"
#include "VQ.Impressio.TPV.h"
#include "VQ.Impressio.Caixa.h"
#include "VQ.Operacions.TPV.Caixa.h"
#include "KD.Operacions.VECL6.h"
#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPT.h"
#include "VQ.Reserves.Informes.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Reserves.Manteniment.h"
#include "VQ.Taules.Execucio.h"
#include "VQ.Taules.Generador.h"
#include "Z72.Correu.FinestraCua.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Correu.Enviament.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.Operacions.CopiaSeguretat.h"
#include "Z72.Operacions.Recuperacio.h"
#include "Z72.Operacions.Duplicat_B.h"
#include "Z72.Operacions.Recuperacio_B.h"
#include "Z72.Operacions.CopiaSeguretat2.h"
#include "Z72.Operacions.Duplicat.h"
#include "Z72.Operacions.ActualitzacioModuls.h"
#include "Z72.Operacions.ActualitzacioModuls.Funcions.h"
#include "Z72.Operacions.ActualitzacioModuls_B.h"
#include "Z72.Operacions.ServeisiEines.h"
#include "KD.Tractaments.TransformacioVer18.h"
#include "Z72.FinestresDef.Tractament.h"
#include "KD.Tractaments.Reconstruccio.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"
#include "VQ.Operacions.MantenimentTerminal.h"
#include "VQ.Operacions.OpcionsTPV.h"
#include "KD.Operacions.Configuracio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QLibraryInfo>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <limits>

// The product's start-up, its main window and the message loop.
QString DirDadesPrograma()
{
    const QString alCostat = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    if (QFileInfo(alCostat + QStringLiteral("/lang")).isDir())
        return alCostat;
    return QStringLiteral(QUORVA_DATA_DIR);
}

QString EinaSignaturaPrograma()
{
    const QString alCostat = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorva-sign"));
    if (QFileInfo(alCostat).isExecutable())
        return alCostat;
    return QStringLiteral(QUORVA_EINA_SIGNATURA);
}

QString DataCompilacioPrograma()
{
    return QStringLiteral(QUORVA_DATA_COMPILACIO);
}

QString VersioPrograma()
{
    // Year, month and day of the build without leading zeros: "13/12/26" gives "26.12.13".
    const QStringList parts = DataCompilacioPrograma().split(u'/');
    return QString::number(parts.value(2).toInt()) + u'.' + QString::number(parts.value(1).toInt()) + u'.'
           + QString::number(parts.value(0).toInt());
}

bool RespostaSenseFinestres(const QStringList& arguments, int& codiSortida)
{
    codiSortida = 0;
    if (arguments.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "QUORVA " << VersioPrograma() << " (datos 16.A00I)\n";
        return true;
    }
    // The toolkit's own options, which it also takes with two dashes; those of the first list take a value.
    static const QStringList ambValor{QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
                                      QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
                                      QStringLiteral("qwindowicon"), QStringLiteral("session"), QStringLiteral("style"),
                                      QStringLiteral("stylesheet"), QStringLiteral("display"), QStringLiteral("geometry"),
                                      QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("qmljsdebugger"), QStringLiteral("home")};
    static const QStringList senseValor{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                        QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("controls-demo")};
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        const bool ajuda = a == QLatin1String("--help") || a == QLatin1String("-h");
        const QString nom = a.mid(2).section(u'=', 0, 0);
        const bool valorApart = a.startsWith(QLatin1String("--")) && !a.contains(u'=') && ambValor.contains(nom);
        // A long option the program does not know: the usage, and nothing started or created.
        const bool desconeguda = !ajuda && a.startsWith(QLatin1String("--")) && a != QLatin1String("--version") &&
                                 !ambValor.contains(nom) && !senseValor.contains(nom);
        if (valorApart) ++i;  // its value is not an option
        if (ajuda || desconeguda) {
            if (desconeguda) QTextStream(stderr) << "quorva: opción desconocida: " << a << '\n';
            QTextStream(ajuda ? stdout : stderr)
                << "Uso: quorva [--home CARPETA] [USUARIO] [/PSW=CONTRASEÑA] [opciones]\n"
                   "  --version          muestra la versión del programa y de los datos\n"
                   "  --help             muestra esta ayuda\n"
                   "  --controls-demo    muestra los controles del programa en una ventana de prueba\n"
                   "  --home CARPETA     carpeta de instalación (si no: $TOVRANE_HOME, o ~/TOVRANE)\n"
                   "  USUARIO            código de usuario para el acceso\n"
                   "  /PSW=CONTRASEÑA    contraseña del usuario (la ven los demás usuarios del equipo)\n"
                   "  /PSW_FICHERO:RUTA  lee la contraseña de un fichero solo del usuario, o con \"-\" de\n"
                   "                     la entrada estándar\n"
                   "  /SERVIDOR=NOMBRE   servidor de datos Firebird (vacío: motor incrustado)\n"
                   "  -sSERVIDOR -uUSUARIO -pCLAVE -emysql   servidor de datos indicado aquí\n"
                   "  /MONO              motor incrustado, sin servidor\n"
                   "  /COPIA:...         copia de seguridad desatendida (salida 2: acceso al servidor\n"
                   "                     rechazado, 3: servidor inaccesible)\n"
                   "  /TRANSFORMAR1      actualiza los datos de las empresas sin preguntar\n"
                   "  /TPVPREVIEW        el punto de venta muestra en pantalla lo que imprimiría\n"
                   "                     (tickets, facturas, cierres), sin impresora\n";
            codiSortida = desconeguda ? 2 : 0;
            return true;
        }
    }
    return false;
}

namespace {

// User-field defaults of new records are formulas of the report language: the core evaluates
// them through this slot. Dates reach the formula as day numbers counted from 30/12/1899.
void InstallaAvaluadorValorsPredefinits()
{
    tZ72HooksValorsPredefinits::OnAvaluaExpressio = [](const QString& expressio,
                                                       const QList<tZ72VariableAvaluador>& variables) -> QVariant {
        TQexParser parser;
        for (const tZ72VariableAvaluador& v : variables) {
            switch (v.Valor.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: {
                // The language's whole numbers have 32 bits: a larger one (a sub-account, a
                // long code) is a real number, exact up to 2^53, never a wrapped one.
                const qint64 n = v.Valor.toLongLong();
                if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
                    parser.CreateVariable(v.Nom, QString(), qint32(n), QString());
                else
                    parser.CreateVariable(v.Nom, QString(), double(n), QString());
                break;
            }
            case QMetaType::Double: parser.CreateVariable(v.Nom, QString(), v.Valor.toDouble(), QString()); break;
            case QMetaType::Bool: parser.CreateVariable(v.Nom, QString(), v.Valor.toBool(), QString()); break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime moment = v.Valor.toDateTime();
                const double dies = double(QDate(1899, 12, 30).daysTo(moment.date()))
                                    + moment.time().msecsSinceStartOfDay() / 86400000.0;
                parser.CreateVariable(v.Nom, QString(), dies, QString());
                break;
            }
            default: parser.CreateVariable(v.Nom, QString(), v.Valor.toString(), QString()); break;
            }
        }
        QString formula = expressio;
        TExpression* resultat = parser.GetExpressions(parser.Compile(formula));
        resultat->Evaluate();
        switch (resultat->ResultType()) {
        case rdtDouble: return resultat->DoubleResult();
        case rdtInteger: return resultat->IntegerResult();
        case rdtBoolean: return resultat->BooleanResult();
        case rdtString: return resultat->StringResult();
        }
        return QVariant();
    };
}

// Cancels the modal windows that are open, the innermost first, as their Cancel would; one
// that stays open (it refuses to close while it works) is left alone.
void CancelaFinestresModals()
{
    for (int i = 0; i < 20; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialeg = qobject_cast<QDialog*>(modal))
            dialeg->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            return;
    }
}

// Once a signal has stopped the start-up, every window that then opens modally is cancelled
// as soon as its own loop runs: a window that follows a cancelled one (the login after the
// first password) never waits for a user.
class tCancelaFinestresArrencada : public QObject {
public:
    bool eventFilter(QObject* objecte, QEvent* event) override
    {
        if (event->type() == QEvent::Show && objecte->isWidgetType()) {
            auto* w = static_cast<QWidget*>(objecte);
            if (w->isWindow() && w->isModal())
                QTimer::singleShot(0, w, [w] {
                    if (w->isVisible() && QApplication::activeModalWidget() == w)
                        CancelaFinestresModals();
                });
        }
        return QObject::eventFilter(objecte, event);
    }
};

// Closes the main window the normal way (open windows asked, locks released, company closed)
// once the modal windows open at the signal are cancelled and their loops have returned; it
// stops waiting for them after a few seconds.
void TancaFinestraPrincipal(const QPointer<QWidget>& principal, int intent)
{
    if (!principal)
        return;
    const bool pendents = QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1;
    if (pendents && intent < 100) {
        CancelaFinestresModals();
        QTimer::singleShot(50, principal, [principal, intent] { TancaFinestraPrincipal(principal, intent + 1); });
        return;
    }
    principal->close();
}

}  // namespace

QString FitxerAjudaConstruit()
{
    const QString alCostat = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/help/VQHELP01.CHM"));
    if (QFileInfo::exists(alCostat))
        return alCostat;
    return QStringLiteral(QUORVA_HELP_FILE);
}

void InicialitzaAjudaPrograma(tZ72GLOB& glob)
{
    const TDadesHelp dades = DadesAjudaPrograma(DonaNomPrograma(), glob.Programa2B(), ProgramaComple(), glob.Programa2(),
                                                glob.RevisioProgramaAny(), unsigned(qMax(0, Idioma().NumIdioma)));
    // The help file built with the program goes to the folder of the year's revision.
    if (dades.ProgramaComple.isEmpty())
        InstallaFitxerAjuda(FitxerAjudaConstruit(), NomFitxerAjuda(dades));
    InstallaAjuda(dades);
    // A chapter of the help prints through the print queue.
    InstallaImpressioCapitolsAjuda();
}

int ExecutaPrograma(tZ72Aplicacio& app, tZ72GLOB& glob, QStringList arguments)
{
    RegistraFonts();
    QCoreApplication::setApplicationName(QStringLiteral("QUORVA"));
    QCoreApplication::setApplicationVersion(VersioPrograma());
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Qt's own dialogs (the file dialogs among them) speak the program's language.
    static QTranslator traduccioQt;
    if (traduccioQt.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduccioQt);

    // The install root, made usable on a fresh workstation.
    const QString root = DeterminaInstallRoot(TreuOpcioHome(arguments));
    SetInstallRoot(root);
    // The signing tool that ships beside the program, used when the install root has none.
    tZ72Autofirma::EstableixEinaIncorporada(EinaSignaturaPrograma());
    const QString dades = DirDadesPrograma();
    QString error;
    if (!PreparaInstallRoot(root, dades + QStringLiteral("/install"), &error)) {
        QTextStream(stderr) << "quorva: " << error << '\n';
        EliminaFonts();
        return 1;
    }
    // Every program of the installation on this workstation (the till, a second window, the
    // nightly backup) shares the embedded databases: the engine's settings and lock folder are
    // the installation's own.
    if (!dal::PrepareSharedEmbeddedEngine(QDir(root).filePath(QStringLiteral("firebird")),
                                          QDir(root).filePath(QStringLiteral("firebird/lock")), &error))
        QTextStream(stderr) << "quorva: " << error << '\n';
    // What a killed backup or restore left in the clear (its staging of the tables) goes now,
    // not at the next backup.
    NetejaPreparacionsAbandonades();

    if (!InicialitzaEntorn(glob)) {
        EliminaFonts();
        return 1;
    }
    InstallaMissatgesFramework();
    VQInicialitzaGlobalsPrograma(glob);
    InstallaAvaluadorValorsPredefinits();
    // User fields: each table's model at company opening, the extra pages of the windows.
    InstallaCampsExtra();
    InstallaAnnexos();
    // Printed documents leave room below an article's card picture.
    tKDVECLImpressio::OnArticleAmbImatgeFitxa = [](tZ72DadesDeThread& parContext, const QString& parCodi) {
        bool annexes = false;
        return ObteImatgeFitxaAnnex(parContext, QStringLiteral("KDART"), parCodi, nullptr, annexes);
    };
    // The report engine's export dialog and the operation-in-progress window.
    InstallaDialegsLlistats();
    // The print-queue window and its icon follow the queue: the main window rebuilds it whenever the
    // print worker reports a change, and asks before closing while jobs wait.
    TZ72MainF::OnRefrescaCuaImpressio = [] { tZ72FinestraCuaImpressio::RefrescaInfoImprimint(); };
    TZ72MainF::OnTreballsCuaImpressio = [] { return CuaImpressio() != nullptr ? CuaImpressio()->Count() : 0; };
    // Reports sent to the screen open the preview window.
    InstallaPreviewLlistats();
    // The report dialog's hooks: the expression builder for every caller.
    InstallaFinestresLlistats();
    TZ72MainF::OnTornaUltimaLlista = TornaUltimaLlista;
    // User-programmed lists, the administration's reports, the report lists of the menus; the built-in master
    // formats for an installation that has no archive of its own.
    InstallaLlistesProgramables();
    InstallaLlistesAdministracio();
    TZ72MainF::OnMostraDretsAccesUsuari = [] { MostraDretsAccesUsuari(); };
    TZ72MainF::OnMostraLlistaEmpreses = [] { MostraLlistaEmpreses(OperacioLlistaEmpreses); };
    TVQMainF::OnMostraLlistatsClients = [] {
        RegistraLlistesClients();
        MostraLlistatsClients();
    };
    // Listados > Artículos: the article report group.
    TVQMainF::OnMostraLlistatsArticles = [] { MostraLlistatsArticles(); };
    // Listados > Medios de Cobro, Camareros, Secciones and Escandallos: the master files' report groups.
    TVQMainF::OnMostraLlistatsMitjansCobrament = [] { MostraLlistatsMitjansCobrament(); };
    TVQMainF::OnMostraLlistatsVenedors = [] { MostraLlistatsVenedors(); };
    TVQMainF::OnMostraLlistatsSeccions = [] { MostraLlistatsSeccions(); };
    TVQMainF::OnMostraLlistatsEscandalls = [] { MostraLlistatsEscandalls(); };
    // Informes > Fiscalidad: the VAT book of issued invoices.
    TVQMainF::OnMostraInformesFiscalitat = [] { MostraInformesFiscalitat(); };
    // Informes > Ventas: the sales report group.
    TVQMainF::OnMostraInformesVendes = [] { MostraInformesVendes(); };
    // Reports sent to the design destination open the report designer.
    InstallaGeneradorLlistats();
    // Configuración > "Membretes y Piés": the company's letterheads in the designer.
    TVQMainF::OnEditaMembrete = [](int parTag) { EditaMembreteEmpresa(parTag); };
    // A merged page that must ask its questions in the window asks them through the main window.
    InstallaPreguntesFusioRTF();
    // Access rights: the framework's and the product's operations, asked by every window.
    InstallaDretsAccesFinestres(glob);
    VQInstallaDretsAcces();
    // The windows some items open ask for their own codes: the users window (item 1011), the
    // latest improvements (1061), the services (1062) and the attachments buttons below. They
    // take their item's levels, since the rights give nothing to an undeclared code.
    HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces =
        [producte = HooksDretsAcces().OnInicialitzaPartConstantsDretsAcces](tZ72DretsAcces& drets) {
            if (producte)
                producte(drets);
            // The report groups of the menus and the reports' own operations.
            RegistraLlistesClients();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseLlistatsClients());
            RegistraInformesFiscalitat();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseInformesFiscalitat());
            RegistraLlistesArticles();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseLlistatsArticlesDrets());
            RegistraLlistesMestres();
            for (const tZ72ClasseLlistDEFF& grup : {ClasseLlistatsMitjansCobrament(), ClasseLlistatsVenedors(), ClasseLlistatsSeccions(),
                                                     ClasseLlistatsEscandalls()})
                TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, grup);
            RegistraInformesVendes();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseInformesVendes());
            RegistraClasseLlista(ClasseLlista<TKDCBGRF>());
            // The manufacturing-orders report (opened from its window's print command).
            RegistraInformeFabricacio();
            RegistraInformesCobraments();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseInformesCobraments());
            RegistraInformesPagaments();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseInformesPagaments());
            RegistraInformesReserves();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseInformesReserves());
            RegistraInformesTPV();
            TZ72LLISTF::CarregaEstructuraDretsAccesLlistatsGrup(drets, ClasseInformesTPV());
            const tZ72ConjuntDisponibilitat oberta = ConjuntDisponibilitat({aoOberta});
            const tZ72ConjuntDisponibilitat ambdues = ConjuntDisponibilitat({aoTancada, aoOberta});
            drets.DefineixAcces(1705, ConjuntAccessos({AcNingun, AcTotal}), AcTotal, oberta);
            drets.DefineixAcces(1190, ConjuntAccessos({AcNingun, AcLectura, AcTotal}), AcTotal, oberta);
            if (drets.EstaDeclarat(1033))
                drets.DefineixAcces(1150, drets.BuscaAccessosPossibles(1033), drets.QuinAccesHiHa(1033, false), ambdues);
            // The letterhead items take the levels of their submenu; each is the open company's.
            if (drets.EstaDeclarat(1026))
                for (const int item : {1027, 1029, 1036, 1037, 1038})
                    if (!drets.EstaDeclarat(item))
                        drets.DefineixAcces(item, drets.BuscaAccessosPossibles(1026), drets.QuinAccesHiHa(1026, false),
                                            oberta);
            // The attachments buttons of the payment means (30016), agents (31000) and sections
            // (32522) take the levels of their windows.
            for (const auto& [item, finestra] : {std::pair{1011, 1503}, {1061, 1370}, {1062, 1230}, {21010, 30016},
                                                 {21012, 31000}, {21015, 32522}})
                if (drets.EstaDeclarat(item))
                    drets.DefineixAcces(finestra, drets.BuscaAccessosPossibles(item), drets.QuinAccesHiHa(item, false),
                                        ConjuntDisponibilitat({aoTancada, aoOberta}));
        };
    // The company database: its tables and the values a new company starts with.
    AssignaModulsPrograma(glob);
    VQEstampaVersio(glob);
    // One version everywhere: the day this program was built.
    glob.DataCompilacioPrograma = DataCompilacioPrograma();
    glob.SetRevisioProgramaAny(QStringLiteral("20") + DataCompilacioPrograma().right(2));
    InstallaArxiuMasters();
    // Older company data is brought up to date as far as the upgrade steps go; a failure says why.
    // Each upgrade step runs in the operation-in-progress window.
    OnExecutaPas = [](const std::function<void()>& proces) {
        ExecutaOperacioEnProces(GLOB().Programa(), 111, false, proces);
    };
    glob.OnTransformaDadesVersio = [](dal::Connection& connexio, bool potMostrarMissatges) {
        const tZ72VerDades_ResultatTransformacio r = TransformaDadesPrograma(connexio, potMostrarMissatges);
        if (r >= tZ72Transf_NoTransformades && potMostrarMissatges && !DarrerErrorTransformacio().isEmpty())
            MostraMissatge(DarrerErrorTransformacio(), mtError, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return r;
    };
    // The master-file windows of the menus.
    // The restaurant's own windows of payment means, waiters, sections, customers and articles.
    TVQMainF::OnMostraMitjansCobrament = [] { MostraMitjansCobramentVQ(); };
    TVQMainF::OnMostraVenedors = [] { MostraVenedorsVQ(); };
    TVQMainF::OnMostraSeccions = [] { MostraSeccionsVQ(); };
    TVQMainF::OnMostraClients = [] { MostraClientsVQ(); };
    // Ficheros > Proveedores, and the go-to of a supplier from other windows and previews.
    TVQMainF::OnMostraProveidors = [] { MostraProveidors(); };
    OnMostraProveidor = [](const QString& parCodi) { TKDPRMF::KDMostraProveidor(parCodi); };
    TVQMainF::OnMostraArticles = [](const QString& parCodi) { MostraArticlesVQ(parCodi); };
    TVQMainF::OnMostraEscandalls = [] { MostraEscandalls(); };
    TVQMainF::OnMostraPromocions = [] { MostraPromocions(); };
    TVQMainF::OnMostraLlistaPromocions = [] { MostraLlistaPromocions(); };
    // Procesos > Cobros: with the sales window in front on an invoice, that invoice's receipts.
    TVQMainF::OnMostraCobraments = [] { MostraCobramentsDesDelMenu(); };
    // Procesos > Pagos a proveedores, and the go-to of a supplier receipt from previews.
    TVQMainF::OnMostraPagaments = [] { MostraPagaments(); };
    OnMostraPagaments = [](const QString& parSerie, int parRecepcio, const QDate& parData, int parProveidor) {
        TKDPAMP::KDPAMostraPagaments(parSerie, parRecepcio, parData, parProveidor);
    };
    TVQMainF::OnMostraEnviaments = [] { MostraEnviaments(); };
    OnMostraTramesa = [](const QDate& parData) { TKDLNMF::KDMostraTramesa(parData); };
    // Procesos > Contactos: the agenda's tasks; other windows open one task through it.
    TVQMainF::OnMostraContactes = [] { MostraContactesCRM(); };
    // Ficheros > Pre-clientes, and the go-to of a pre-customer from previews and documents.
    TVQMainF::OnMostraPreclients = [] { MostraPreclients(); };
    OnMostraPreclient = [](const QString& parCodi) { TKDPCMF::KDMostraPreclient(parCodi); };
    TVQMainF::OnMostraConsums = [] { MostraConsums(); };
    OnMostraConsum = [](const QString& parClient, const QString& parNumero) { TKDFAIC::KDMostraConsum(parClient, parNumero); };
    TVQMainF::OnMostraMovimentsMagatzem = [] { MostraMovimentsMagatzem(); };
    OnMostraMovimentMagatzem = [](const QString& parNumero) { TKDALIR::KDMostraMovimentMagatzem(parNumero); };
    TVQMainF::OnMostraInformesCobraments = [] { MostraGrupInformesCobraments(); };
    // Informes > Pagos: the payment reports, cheques and notes and the transfer file.
    TVQMainF::OnMostraInformesPagaments = [] { MostraInformesPagaments(); };
    // Procesos > Ejercicio Siguiente: the first and second closings of the year.
    TVQMainF::OnMostraExerciciSeguent = [] { MostraExerciciSeguent(); };
    // Procesos > Traspaso a contabilidad.
    TVQMainF::OnMostraTraspasComptabilitat = [] { MostraTraspasComptabilitat(); };
    // Procesos > Agrupación de Facturas Simplificadas: tickets grouped into simplified invoices.
    TVQMainF::OnMostraAgrupacioFacturesSimplificades = [] { MostraAgrupacioFacturesSimplificades(); };
    // Procesos > TPV, and the point-of-sale prints (tickets, bills, kitchen tickets, reprints).
    TVQMainF::OnMostraTPV = [] { MostraFinestraTPVSegonsUsuari(); };
    TVQMainF::OnMostraTancamentCaixa = [] { MostraTancamentCaixa(); };
    // Touch and handheld users: the touch sale window in the run mode of their kind.
    OnMostraTPVTactil = [] { TVQTPT::MostraTPTSegonsUsuari(); };
    // The floor plan: its designer, the live table map (menu, F3 on the keyboard window's table,
    // the touch window's search button) and the refresh of a table whose document was saved.
    TVQMainF::OnMostraDissenyTaules = [] { TVQTADEFF::VQMostraDissenyTaules(); };
    TVQMainF::OnMostraEstatTaules = [] { TVQTAEXEF::MostraEstatTaules(); };
    OnMostraEstatTaulesTPV = [] { TVQTAEXEF::MostraEstatTaules(); };
    TVQTPT::OnMostraTaulesTactil = [] { return TVQTAEXEFTPT::EscullTaulaTactil(); };
    tVQTPC_B::OnRefrescaTaula = [](int parTaula) { TVQTAEXEF::VQRefrescaStatusTaulaASituacioTaules(parTaula); };
    // The reservation book and its reports.
    TVQMainF::OnMostraReserves = [] { TVQRMMF::MostraReserves(); };
    TVQMainF::OnMostraInformesReserves = [] { MostraInformesReserves(); };
    // Record cards and go-to of report previews: the restaurant's functions, which hand everything
    // they do not know to the commercial module's.
    InstallaHintAPreviewVQ();
    // Informes > T.P.V. and F4 of the keyboard sale window: the point-of-sale reports.
    TVQMainF::OnMostraInformesTPV = [] { MostraInformesTPV(); };
    OnMostraInformesTPV = [] { MostraInformesTPV(); };
    InstallaImpressioTPV();
    InstallaImpressioCaixa();
    // A customer over the credit limit at the point of sale: the customer information window.
    tVQTPC_Dades::OnMostraRiscClientPerDefecte = [](int parClient, Money, Money) {
        MostraInformacioClientProveidor(3, parClient, 50002);
    };
    TZ72MainF::OnMostraDadesInicials = [] { MostraDadesInicialsKD(); };
    // Procesos > Ventas, and the documents the article and customer windows go to.
    TVQMainF::OnMostraProcesVendes = [] { KDMostraProcesVendes({}, {}, {}, {}); };
    TVQMainF::OnMostraOrdresTreball = [] { MostraOrdresTreball(); };
    TVQMainF::OnMostraFabricacio = [] { MostraFabricacio(); };
    OnKDMostraProces = [](bool vendes, const QString& canal, const QString& serie, const QString& numero,
                          const QString& part) {
        if (vendes)
            KDMostraProcesVendes(canal, serie, numero, part);
        else
            KDMostraProcesCompres(canal, serie, numero, part);
    };
    // Configuración > Terminal Usuario: the restaurant's terminal settings with formats and devices.
    OnMostraMantenimentTerminals = [] { MostraMantenimentTerminalsVQ(); };
    // Configuración > Definir Operaciones > Opciones y Parámetros T.P.V.
    TVQMainF::OnMostraOpcionsTPV = [](tZ72Opcions& opcions) { MostraOpcionsTPV(opcions); };
    // Configuración > Definir Operaciones > Opciones y Parámetros: the company configuration; the
    // company opens again after a change so every window follows the new options.
    TVQMainF::OnMostraOpcionsEmpresa = [] { TVQMainF::ExecutaDialegConfiguracio(MostraConfiguracioEmpresa); };

    // SIGTERM, SIGINT and SIGHUP from before the first window: during the start-up its windows
    // are cancelled (and those that follow), so that it ends without a user and the program
    // leaves the usual way; a company being created is finished or rolled back first. Once the
    // main window shows, the windows open are cancelled and it closes the normal way.
    tCancelaFinestresArrencada cancelaArrencada;
    QPointer<QWidget> finestraOberta;
    tZ72SenyalsTancament senyals([&cancelaArrencada, &finestraOberta](int) {
        if (finestraOberta) {
            TancaFinestraPrincipal(finestraOberta, 0);
            return;
        }
        QCoreApplication::instance()->installEventFilter(&cancelaArrencada);
        CancelaFinestresModals();
    });

    tZ72DadesDeThread& principal = *glob.ThreadPrincipal;
    int codiSortida = 0;
    QString errorConfiguracio;
    if (!InicialitzaServidorDades(principal, arguments, glob.AdmetMySql, &errorConfiguracio)) {
        // Settings that cannot be read stop the start: going on would make this workstation a new
        // installation of its own.
        QTextStream(stderr) << "quorva: " << errorConfiguracio << '\n';
        QMessageBox::critical(nullptr, DonaNomPrograma(), errorConfiguracio);
        codiSortida = 1;
    } else {
        const tZ72LiniaComandes linia = LlegeixLiniaComandes(arguments, glob.Programa2(), ProgramaComple());
        if (linia.OpcioContab)
            glob.Opcions |= OpcioContab;
        if (linia.OpcioCopia)
            glob.Opcions |= OpcioCopia;
        const bool desatesa = linia.OpcioCopia || linia.OpcioContab;
        if (linia.ClauALaLinia && desatesa)
            QTextStream(stderr) << "quorva: aviso: la contraseña de /PSW= la ven los demás usuarios del equipo; "
                                   "use /PSW_FICHERO:\n";
        if (!linia.ErrorClau.isEmpty()) {
            // A password file that cannot be trusted is a refused login: nothing starts.
            QTextStream(stderr) << "quorva: /PSW_FICHERO: " << linia.ErrorClau << '\n';
            if (!desatesa)
                QMessageBox::critical(nullptr, DonaNomPrograma(), linia.ErrorClau);
            codiSortida = 1;
        } else if (linia.Actualitza) {
            // A second start for the update window only: it ends with the window.
            codiSortida = ExecutaActualitzacioLiniaComandes(QString(), arguments) ? 0 : 1;
        } else {
            TZ72FinestraSplash::MostraFinestra(true);
            TVQMainF finestra(principal);
            finestra.Inicialitza();
            InstallaEinesShell();
            tZ72HooksArrenca hooks = HooksArrencaQt(principal, &finestra);
            // "/COPIA:": the unattended backup of the open company, its outcome the exit code.
            hooks.RealitzaCopiaSeguretatDirecta = [arguments, &glob] {
                return TZ72FinestraCopiaSeguretat2::Z72RealitzaCopiaSeguretatDirecta(arguments, glob.Programa2());
            };
            hooks.ObraLlibreriaIdioma = [dades, &finestra](const QString& programa2B, int idioma) {
                const bool carregat = CarregaCatalegsIdioma(dades + QStringLiteral("/lang"), programa2B, idioma);
                finestra.RefrescaTextsMenus();
                return carregat;
            };
            // The user's own language is loaded at login through the same catalogue reader.
            HooksSessio().ObraLlibreriaIdioma = hooks.ObraLlibreriaIdioma;
            InstallaDretsAccesArrenca(hooks);
            // The point-of-sale devices follow the user who logs in.
            InstallaDispositiusFinestres();
            // The mail queue: its window in the menus, its sending thread and the close that waits for it.
            InstallaCuaCorreu(finestra);
            TZ72MainF::OnMostraCuaCorreu = [] { MostraCuaCorreu(); };
            // The main window hands the user's due mails to the queue and waits for those for later.
            finestra.LliuraCorreuPendent = [](const QDateTime& ara) {
                auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador();
                return p ? p->LliuraCorreuPendent(ara) : QStringList();
            };
            tZ72CorrespondenciaProcessadorSpooler::OnCorreuPendent = [principal = QPointer<TZ72MainF>(&finestra)](
                                                                         const QString& diaHora) {
                if (principal)
                    principal->AvisCorrepondenciaPendent(diaHora);
            };
            finestra.EnviantCorreu = [] {
                auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador(false);
                return p && p->Enviant();
            };
            finestra.AturaCorreu = [] {
                if (auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador(false))
                    p->Atura();
            };
            // After the wait of the close, a message still going is abandoned and marked not sent.
            finestra.AbandonaCorreu = [] {
                if (auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador(false))
                    p->AbandonaEnviament(10000);
            };
            // The user's waiting mails at login go through the main window once it takes them.
            OnTestCorrespondenciaPendent() = [] {
                auto* principal = ExisteixGLOB() ? qobject_cast<TZ72MainF*>(GLOB().FinestraPrincipal()) : nullptr;
                if (!principal || !principal->LliuraCorreuPendent)
                    return false;
                principal->TestCorrespondenciaPendent();
                return true;
            };
            // Accesorios > "Correspondencia": composing letters and e-mails.
            InstallaCorrespondencia();
            // Texts sent as attachments take the built-in letterhead when the company has none.
            OnCorrespondencia_DonaMembreteMaster() = [](const QString& parNom) {
                QByteArray b;
                DonaStreamLlistatMaster(parNom, b);
                return b;
            };
            // A serial mailing to sales invoices sends each invoice as its own PDF.
            OnCorrespondencia_DonaDocumentMerge() = [](int parTipus) -> tZ72DocumentDestinatari {
                if (parTipus != 2)
                    return {};
                return [](int, const QVariantMap& parFila, QString& parSufix) {
                    return ImprimeixFacturaCorrespondencia(parFila, parSufix);
                };
            };
            // Accesorios > "Copia de Seguridad"; Utilidades > duplicates and the company rebuild.
            InstallaCopiaSeguretat();
            InstallaRecuperacioCopiaSeguretat();
            InstallaDuplicats();
            // The site's newest program against this workstation's; the program update and its
            // periodic-check settings in the services window.
            hooks.ComprovaVersioInstalada = [] { return ComprovaVersioInstalada(); };
            // A restore's swap that a stopped program left half done is ended before anyone works.
            hooks.AcabaOperacionsInterrompudes = [] {
                tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
                return AcabaSubstitucionsInterrompudes(ctx) + tZ72Duplicats(ctx).AcabaRecuperacionsInterrompudes();
            };
            TZ72ServeisiEinesF::OnActualitzaPrograma = [] { ExecutaActualitzacioProgramaActual(0); };
            TZ72ServeisiEinesF::OnLlegeixConfiguracioActualitzacio = [](int& dies, QDate& ultima) {
                tZ72ConfiguracioActualitzacio c;
                if (!LlegeixConfiguracioActualitzacio(c))
                    return false;
                dies = c.Interval;
                ultima = c.UltimaComprovacio;
                return true;
            };
            TZ72ServeisiEinesF::OnGravaConfiguracioActualitzacio = [](int dies) {
                tZ72ConfiguracioActualitzacio c;
                LlegeixConfiguracioActualitzacio(c);
                c.Interval = LimitaDiesActualitzacio(dies);
                return GravaConfiguracioActualitzacio(c);
            };
            // The commercial rebuild window in its place, and the support operations of the logo.
            InstallaReconstruccioISuport();
            // Error window, event log and crash handlers; then the keyboard macros.
            hooks.InstallaGestorErrors = [&app] { InstallaGestorErrors(app); };
            hooks.ActivaTecladoMacros = [] { InstallaMacros(); };
            // Every tooltip through the program's hint window; the help viewer and F1 everywhere.
            hooks.InicialitzaHints = [] { InstallaHints(); };
            hooks.InicialitzaVisorAjuda = [&glob] { InicialitzaAjudaPrograma(glob); };
            const tZ72ResultatArrenca r = ArrencaPrograma(principal, linia, hooks, ProgramaComple());
            QCoreApplication::instance()->removeEventFilter(&cancelaArrencada);
            TZ72FinestraSplash::MostraFinestra(false);
            if (r.Continua && senyals.Demanat()) {
                // Asked to close while a user was getting in: the main window never shows, and
                // the user leaves as at its close (the event itself: a window never shown has
                // nothing for close() to act on).
                QCloseEvent tancament;
                QCoreApplication::sendEvent(&finestra, &tancament);
                codiSortida = 0;
            } else if (r.Continua) {
                // The user's group, also when no company was opened at start.
                GLOB().RefrescaDretsAccesiBotons(GLOB().OnDonaGrupAccesUsuari ? GLOB().OnDonaGrupAccesUsuari()
                                                                              : QStringLiteral("Predeterminado"));
                finestra.RefrescaBarraEstat();
                // The user's stored placement, kept on this screen; the first time, the whole
                // screen up to 1366 wide (the window is laid out for 1024 x 768 and more).
                finestra.ColocaAlPrimerInici();
                finestra.show();
                // The start-up dialogs had the keyboard: it comes back to the main window, so what the
                // user types next goes to it.
                finestra.activateWindow();
                finestraOberta = &finestra;
                // The logged-in user's mails waiting in the queue go out now, or when they are due.
                ComprovaCorreuPendent();
                // A workstation without printers is told once, over the main window, how it prints;
                // an unattended run is never held by it.
                if (!desatesa)
                    QTimer::singleShot(0, &finestra, [&principal] {
                        AvisaSenseImpressoresSiCal(principal, ServeiImpressoresSistema().Impressores());
                    });
                codiSortida = app.exec();
                finestraOberta = nullptr;
            } else {
                codiSortida = r.CodiSortida;
            }
        }
    }
    DesactivaTecladoMacros();
    FinalitzaAjuda();
    FinalitzaDispositiusFinestres();
    FinalitzaPrograma();
    EliminaFonts();
    return codiSortida;
}
