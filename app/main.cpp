#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Calc.Schema.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Finestres.Main.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Demo.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Defs.DretsAccesFinestres.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SenyalsTancament.h"
#include "Z72.Core.ValorsPredefinits.h"
#include "Llistats.Motor.Avaluador.Arbre.h"
#include "Z72.Shell.Arrenca.h"
#include "Z72.Shell.Eines.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Finestres.Splash.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTextStream>
#include <cstring>

// The quorva executable: the product's start-up, its main window and the message loop.
namespace {

// The checkout's data folder (language catalogues, install files): next to the executable
// when it was installed with them, else the source tree it was built from.
QString DirDades()
{
    const QString alCostat = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    if (QFileInfo(alCostat + QStringLiteral("/lang")).isDir())
        return alCostat;
    return QStringLiteral(QUORVA_DATA_DIR);
}

// --version and --help answer before any window system is needed.
int RespostaSenseFinestres(int argc, char** argv, bool& respost)
{
    respost = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "QUORVA " << QUORVA_VERSION << " (datos 16.A00H)\n";
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            QTextStream(stdout)
                << "Uso: quorva [--home CARPETA] [USUARIO] [/PSW=CONTRASEÑA] [opciones]\n"
                   "  --version          muestra la versión del programa y de los datos\n"
                   "  --help             muestra esta ayuda\n"
                   "  --controls-demo    muestra los controles del programa en una ventana de prueba\n"
                   "  --home CARPETA     carpeta de instalación (si no: $TOVRANE_HOME, o ~/TOVRANE)\n"
                   "  USUARIO            código de usuario para el acceso\n"
                   "  /PSW=CONTRASEÑA    contraseña del usuario\n"
                   "  /SERVIDOR=NOMBRE   servidor de datos Firebird (vacío: motor incrustado)\n"
                   "  -sSERVIDOR -uUSUARIO -pCLAVE -emysql   servidor de datos indicado aquí\n"
                   "  /MONO              motor incrustado, sin servidor\n"
                   "  /COPIA:...         copia de seguridad desatendida (salida 2: acceso al servidor\n"
                   "                     rechazado, 3: servidor inaccesible)\n"
                   "  /TRANSFORMAR1      actualiza los datos de las empresas sin preguntar\n";
            return 0;
        }
    }
    respost = false;
    return 0;
}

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
            case QMetaType::LongLong: parser.CreateVariable(v.Nom, QString(), qint32(v.Valor.toLongLong()), QString()); break;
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

bool DemanaDemoControls(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--controls-demo") == 0)
            return true;
    return false;
}

// --controls-demo: the framework controls in one window, without install root or database.
int MostraDemoControls(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegistraFonts();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The controls read their captions from the interface catalogue.
    CarregaCatalegsIdioma(DirDades() + QStringLiteral("/lang"), QStringLiteral("VQ"), 1);
    TZ72ControlsDemoF finestra;
    finestra.show();
    const int codi = app.exec();
    EliminaFonts();
    return codi;
}

}  // namespace

int main(int argc, char** argv)
{
    bool respost = false;
    const int codi = RespostaSenseFinestres(argc, argv, respost);
    if (respost)
        return codi;
    if (DemanaDemoControls(argc, argv))
        return MostraDemoControls(argc, argv);

    // Unit start-up actions: the global state first; the others have nothing to set up yet.
    tZ72GLOBInstancia glob;

    // Exceptions that no handler catches reach the error window through the application.
    tZ72Aplicacio app(argc, argv);
    RegistraFonts();
    QCoreApplication::setApplicationName(QStringLiteral("QUORVA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVA_VERSION));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QStringList arguments = app.arguments().mid(1);

    // The install root, made usable on a fresh workstation.
    const QString root = DeterminaInstallRoot(TreuOpcioHome(arguments));
    SetInstallRoot(root);
    const QString dades = DirDades();
    QString error;
    if (!PreparaInstallRoot(root, dades + QStringLiteral("/install"), &error)) {
        QTextStream(stderr) << "quorva: " << error << '\n';
        return 1;
    }

    if (!InicialitzaEntorn(*glob))
        return 1;
    InstallaMissatgesFramework();
    VQInicialitzaGlobalsPrograma(*glob);
    InstallaAvaluadorValorsPredefinits();
    // Access rights: the framework's and the product's operations, asked by every window.
    InstallaDretsAccesFinestres(*glob);
    VQInstallaDretsAcces();
    // The company database: its tables and the values a new company starts with.
    glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    glob->OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    VQEstampaVersio(*glob);
    // The product's company-data upgrade driver is still to come.

    tZ72DadesDeThread& principal = *glob->ThreadPrincipal;
    int codiSortida = 0;
    QString errorConfiguracio;
    if (!InicialitzaServidorDades(principal, arguments, glob->AdmetMySql, &errorConfiguracio)) {
        // Settings that cannot be read stop the start: going on would make this workstation a new
        // installation of its own.
        QTextStream(stderr) << "quorva: " << errorConfiguracio << '\n';
        QMessageBox::critical(nullptr, DonaNomPrograma(), errorConfiguracio);
        codiSortida = 1;
    } else {
        const tZ72LiniaComandes linia = LlegeixLiniaComandes(arguments, glob->Programa2(), ProgramaComple());
        if (linia.OpcioContab)
            glob->Opcions |= OpcioContab;
        if (linia.OpcioCopia)
            glob->Opcions |= OpcioCopia;
        if (linia.Actualitza) {
            AvisaNoDisponible(QStringLiteral("actualización de módulos (/actualiza:)"));
            codiSortida = 1;
        } else {
            TZ72FinestraSplash::MostraFinestra(true);
            TVQMainF finestra(principal);
            finestra.Inicialitza();
            InstallaEinesShell();
            tZ72HooksArrenca hooks = HooksArrencaQt(principal, &finestra);
            hooks.ObraLlibreriaIdioma = [dades](const QString& programa2B, int idioma) {
                return CarregaCatalegsIdioma(dades + QStringLiteral("/lang"), programa2B, idioma);
            };
            // The user's own language is loaded at login through the same catalogue reader.
            HooksSessio().ObraLlibreriaIdioma = hooks.ObraLlibreriaIdioma;
            InstallaDretsAccesArrenca(hooks);
            // Error window, event log and crash handlers; then the keyboard macros.
            hooks.InstallaGestorErrors = [&app] { InstallaGestorErrors(app); };
            hooks.ActivaTecladoMacros = [] { InstallaMacros(); };
            const tZ72ResultatArrenca r = ArrencaPrograma(principal, linia, hooks, ProgramaComple());
            TZ72FinestraSplash::MostraFinestra(false);
            if (r.Continua) {
                // The user's group, also when no company was opened at start.
                GLOB().RefrescaDretsAccesiBotons(GLOB().OnDonaGrupAccesUsuari ? GLOB().OnDonaGrupAccesUsuari()
                                                                              : QStringLiteral("Predeterminado"));
                finestra.RefrescaBarraEstat();
                finestra.show();
                // SIGTERM, SIGINT and SIGHUP close the main window the normal way: open windows
                // are asked, locks released and the company closed before the loop ends.
                tZ72SenyalsTancament senyals([&finestra](int) { finestra.close(); });
                codiSortida = app.exec();
            } else {
                codiSortida = r.CodiSortida;
            }
        }
    }
    DesactivaTecladoMacros();
    FinalitzaPrograma();
    EliminaFonts();
    return codiSortida;
}
