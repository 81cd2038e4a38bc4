#include "Z72.Core.Arrenca.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SenyalsTancament.h"
#include "Z72.Core.ServerFiles.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <utility>

#include <sys/stat.h>

namespace {

bool Comenca(const QString& parametre, const QLatin1String& prefix)
{
    return parametre.left(prefix.size()).toUpper() == prefix;
}

// The first field of a server address (server, char 1, user, char 1, password).
QString NomServidor(const QString& ipServidor)
{
    return ipServidor.section(QChar(1), 0, 0);
}

enum : int { AcNingun = 1, AcLectura = 2, AcNomesAlta = 4, AcTotal = 8, AcNomesSupervisor = 16 };
enum : int { aoTancada = 1, aoOberta = 2 };
constexpr int aoAmbdues = aoTancada | aoOberta;

bool gProgramaTancant = false;

// A server password written into the settings file without encryption, kept from the reading of
// the settings for the start that follows: the old transform's form and a password typed by hand
// look alike, so the start tries it as typed when the server refuses the transform's reading.
struct tClauSenseXifrar {
    const tZ72DadesDeThread* Principal = nullptr;
    QString IPServidor;  // the address it was read for; another one set since drops it
    QString Clau;
};
tClauSenseXifrar gClauSenseXifrar;

// A start whose settings file names a Firebird server: the installation is registered with the
// server's login, and, when the file names no folder on the server, looked for before one is made.
struct tServidorDelFitxer {
    const tZ72DadesDeThread* Principal = nullptr;
    QString IPServidor;  // the address it was read for; another one set since drops it
    bool SenseCarpeta = false;
};
tServidorDelFitxer gServidorDelFitxer;

QString TextInstallacioEnElServidor(const QString& servidor, const QString& carpeta, bool pregunta)
{
    const QString fitxer = FitxerConfiguracioServidor();
    if (!pregunta)
        return QStringLiteral("El servidor de datos %1 ya tiene una instalación del programa en la carpeta %2, y %3 no "
                              "indica ninguna carpeta del servidor: no se crea otra instalación. Para usar la existente, "
                              "añada «carpeta=%2» a la sección [servidor] de %3.")
            .arg(servidor, carpeta, fitxer);
    return QStringLiteral("El servidor de datos %1 ya tiene una instalación del programa en la carpeta %2, con sus "
                          "usuarios, terminales y empresas. Este terminal no indica ninguna carpeta del servidor "
                          "(«carpeta=» en %3) y crearía otra instalación, vacía, en %4.\n\n"
                          "Usar la existente: se escribe «carpeta=%2» en %3 y este terminal trabaja con ella.\n"
                          "Crear otra: una instalación nueva y vacía en %4, aparte de la existente.\n"
                          "Cancelar: el programa termina sin crear nada.")
        .arg(servidor, carpeta, fitxer, QDir::cleanPath(InstallRoot()));
}

// A refused login tried again with the settings' password as typed; the address keeps it where the
// server takes it, also when the server's login has its installation in another folder (the question
// about it follows, and what it opens opens with this password). The password as typed, or empty
// with the address as it was when there is none to try or the server refuses it too.
QString ProvaClauTalComEscrita(tZ72DadesDeThread& principal, bool& resultat)
{
    const tClauSenseXifrar c = std::exchange(gClauSenseXifrar, {});
    if (c.Principal != &principal || c.Clau.isEmpty() || c.IPServidor != principal.IPServidor)
        return QString();
    const QString anterior = principal.IPServidor;
    principal.IPServidor = ComposaIPServidor(anterior.section(QChar(1), 0, 0), anterior.section(QChar(1), 1, 1), c.Clau);
    if (principal.IPServidor == anterior)
        return QString();
    resultat = principal.ObraBDComu();
    tZ72SenyalsTancament::Reinstalla();
    if (!principal.ConnexioComu().Connected() && InstallacioTrobadaServidor().isEmpty()) {
        principal.IPServidor = anterior;
        return QString();
    }
    return c.Clau;
}

// Once the server took the password as typed and the start goes on, the file keeps it encrypted.
void ProtegeixClauTalComEscrita(tZ72DadesDeThread& principal, const QString& clau)
{
    if (!clau.isEmpty() && principal.ConnexioComu().Connected() && !ProtegeixClauServidor(clau))
        qWarning("SERVIDOR.INI: the server password typed into the file could not be written encrypted");
}

QString TextBDComuEnUs(const QString& lloc, const QString& motiu)
{
    return QStringLiteral("La base de datos %1 está en uso: %2.\n\n"
                          "No está dañada y no se ha tocado. Cierre ese programa y vuelva a intentarlo.")
        .arg(lloc, motiu);
}

QString TextBDComuDanyada(const QString& lloc, const QString& motiu, tZ72Engine engine)
{
    const QString apartat = engine == te_MySql
                                ? QStringLiteral("se borrará antes, y solo si ninguna de sus tablas tiene datos.")
                                : QStringLiteral("la actual se guardará aparte, con otro nombre, en la misma carpeta.");
    return QStringLiteral("La base de datos %1 existe pero no se puede usar: %2.\n\n"
                          "Si es una instalación nueva, todavía sin datos, puede crearla de nuevo: %3\n"
                          "Si ya tenía datos, no la cree de nuevo: salga y recupere una copia de seguridad.\n\n"
                          "¿Crear la base de datos de nuevo?")
        .arg(lloc, motiu, apartat);
}

}  // namespace

bool ProgramaTancant()
{
    return gProgramaTancant;
}

void SetProgramaTancant(bool valor)
{
    gProgramaTancant = valor;
}

bool InicialitzaEntorn(tZ72GLOB& glob)
{
    glob.OnMostraMissatge = MostraMissatgeEntorn;
    glob.OnMostraProgres = MostraProgresEntorn;
    return true;
}

int MostraMissatgeEntorn(int idText, int botons, int botoDefecte)
{
    QuestionRequest q;
    q.text = DonaTextIdioma(idText);
    q.caption = DonaNomPrograma();
    q.type = MessageType::Confirmation;
    const bool okCancel = !(botons & mbYes) && (botons & mbOK);
    if (okCancel)
        q.defaultButton = botoDefecte == mrOk ? mrYes : botoDefecte == mrCancel ? mrNo : mrNone;
    else
        q.defaultButton = botoDefecte;
    const int resposta = PreguntaSiNo(q);
    if (okCancel)
        return resposta == mrYes ? mrOk : mrCancel;
    return resposta;
}

void MostraProgresEntorn(int, int)
{
}

tZ72LiniaComandes LlegeixLiniaComandes(const QStringList& parametres, const QString& programa2,
                                       const QString& programaComple)
{
    tZ72LiniaComandes r;
    if (programa2 == QLatin1String("JX") && programaComple == QLatin1String("WB"))
        r.Usuari = QStringLiteral("X");
    for (const QString& p : parametres) {
        // The start options are looked for in every parameter.
        if (Comenca(p, QLatin1String("/CONTAB:")))
            r.OpcioContab = true;
        if (Comenca(p, QLatin1String("/COPIA:")))
            r.OpcioCopia = true;
        if (Comenca(p, QLatin1String("/ACTUALIZA:")))
            r.Actualitza = true;
        if (p.toUpper() == QLatin1String("/TRANSFORMAR1"))
            r.Transformar1 = true;

        const QChar primer = p.isEmpty() ? QChar() : p.at(0);
        if (primer != QLatin1Char('/') && primer != QLatin1Char('-')) {
            r.Usuari = p.left(10).trimmed();
        } else if (Comenca(p, QLatin1String("/PSW=")) || Comenca(p, QLatin1String("/PSW:"))) {
            r.Clau = p.mid(5, 100).trimmed();
            r.ClauALaLinia = true;
            r.ErrorClau.clear();
        } else if (Comenca(p, QLatin1String("/PSW_FICHERO:"))) {
            // The password from a file of the user's only, or "-" for standard input.
            QString clau, error;
            r.ClauALaLinia = false;
            if (LlegeixSecretDeFitxer(p.mid(13).trimmed(), clau, error)) {
                r.Clau = clau.left(100).trimmed();
                r.ErrorClau.clear();
            } else {
                r.Clau.clear();
                r.ErrorClau = error;
            }
        } else if (Comenca(p, QLatin1String("/CREAREJERCICIO:"))) {
            const QString resta = p.mid(16).trimmed();
            const qsizetype blanc = resta.indexOf(QLatin1Char(' '));
            r.CreacioExercici = blanc < 0 ? resta : resta.left(blanc);
        } else if (Comenca(p, QLatin1String("/RECUPERARCOPIA:"))) {
            r.RecuperacioCopia = p.mid(16).trimmed() + QLatin1Char(' ');
        }
    }
    return r;
}

QString TreuOpcioHome(QStringList& arguments)
{
    QString home;
    for (qsizetype i = 0; i < arguments.size();) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--home")) {
            home = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
            arguments.remove(i, i + 1 < arguments.size() ? 2 : 1);
        } else if (a.startsWith(QLatin1String("--home="))) {
            home = a.mid(7);
            arguments.remove(i);
        } else {
            ++i;
        }
    }
    return home;
}

QString DeterminaInstallRoot(const QString& home)
{
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    const QString entorn = qEnvironmentVariable("TOVRANE_HOME");
    if (!entorn.isEmpty())
        return QDir(entorn).absolutePath();
    return QDir::home().filePath(QStringLiteral("TOVRANE"));
}

bool PreparaInstallRoot(const QString& root, const QString& dirFitxers, QString* error)
{
    auto falla = [error](const QString& motiu) {
        if (error)
            *error = motiu;
        return false;
    };
    // What the program creates from here on (folders, settings, logs, the embedded engine's
    // database files, which that engine opens for any password) is its user's alone.
    ::umask(077);
    if (!QDir().mkpath(root))
        return falla(QStringLiteral("No se puede crear la carpeta de instalación ") + root);
    const QString ini = QDir(root).filePath(QStringLiteral("SERVIDOR.INI"));
    // Only a root with no settings file at all is a new installation: one that is there but cannot be
    // read (a broken link too) is reported when it is read, never replaced.
    const QFileInfo info(ini);
    if (!info.exists() && !info.isSymLink()) {
        // The embedded engine: an empty server name.
        if (!GravaConfiguracioServidor(tZ72ConfiguracioServidor(), ini))
            return falla(QStringLiteral("No se puede escribir ") + ini);
    }
    if (!dirFitxers.isEmpty()) {
        const QDir origen(dirFitxers);
        const QStringList fitxers = origen.entryList(QDir::Files);
        for (const QString& nom : fitxers) {
            const QString desti = QDir(root).filePath(nom);
            // A copy takes the permissions of its source: set the owner's alone.
            if (!QFileInfo::exists(desti) && QFile::copy(origen.filePath(nom), desti))
                QFile::setPermissions(desti, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return true;
}

const QList<tZ72AccesMarc>& AccessosMarc()
{
    static const QList<tZ72AccesMarc> taula = {
        {1010, AcTotal, aoAmbdues, AcTotal},
        {1011, AcNomesSupervisor, aoAmbdues, AcNomesSupervisor},
        {1012, AcNomesSupervisor, aoAmbdues, AcNomesSupervisor},
        {1021, AcNingun | AcLectura | AcTotal, aoAmbdues, AcTotal},
        {1015, AcTotal, aoAmbdues, AcTotal},
        {1017, AcNingun | AcTotal, aoAmbdues, AcNingun},
        {1016, AcTotal, aoAmbdues, AcTotal},
        {1013, AcNingun | AcLectura | AcTotal, aoOberta, AcNingun},
        {1026, AcNingun | AcTotal, aoAmbdues, AcTotal},
        {1014, AcNomesSupervisor, aoOberta, AcNomesSupervisor},
        {1019, AcTotal, aoAmbdues, AcTotal},
        {1020, AcNingun | AcLectura | AcTotal, aoOberta, AcTotal},
        {1018, AcTotal, aoAmbdues, AcTotal},
        {1030, AcNingun | AcTotal, aoOberta, AcTotal},
        {1031, AcNingun | AcTotal, aoAmbdues, AcNingun},
        {1032, AcNingun | AcTotal, aoOberta, AcNingun},
        {1033, AcNingun | AcLectura | AcTotal, aoAmbdues, AcLectura},
        {1034, AcNingun | AcTotal, aoAmbdues, AcNingun},
        {1040, AcNingun | AcLectura | AcTotal, aoAmbdues, AcTotal},
        {1041, AcNingun | AcTotal, aoOberta, AcTotal},
        {1042, AcNingun | AcTotal, aoAmbdues, AcNingun},
        {1044, AcNingun | AcTotal, aoAmbdues, AcTotal},
        {1051, AcNingun | AcLectura, aoAmbdues, AcLectura},
        {1232, AcNingun | AcTotal, aoAmbdues, AcTotal},
        {1250, AcNingun | AcTotal, aoAmbdues, AcTotal},
        {1266, AcNingun | AcTotal, aoAmbdues, AcNingun},
        // The mail-queue window (the user's own queued mails): undeclared, its item stayed disabled.
        {1046, AcNingun | AcTotal, aoAmbdues, AcTotal},
        // The upgrade of every company, beside the renumbering and granted as it is: undeclared, its
        // item stayed disabled.
        {1035, AcNingun | AcTotal, aoAmbdues, AcNingun},
        // Items every user may always use (calculator, back to the last list, the help menu):
        // declared so that an operation the tree does not know is never taken as open.
        {1043, AcTotal, aoAmbdues, AcTotal},
        {1050, AcTotal, aoAmbdues, AcTotal},
        {1060, AcTotal, aoAmbdues, AcTotal},
        {1061, AcTotal, aoAmbdues, AcTotal},
        {1062, AcTotal, aoAmbdues, AcTotal},
        {1063, AcTotal, aoAmbdues, AcTotal},
    };
    return taula;
}

void AvisaNoDisponible(const QString& que)
{
    QTextStream err(stderr);
    err << DonaNomPrograma().toLower() << ": " << que << ": no disponible todavía en esta versión\n";
}

bool InicialitzaServidorDades(tZ72DadesDeThread& principal, const QStringList& arguments, bool admetMySql,
                              QString* error)
{
    const QString& programa2 = principal.Identitat().Programa2;
    SetPivotAnys(programa2 == QLatin1String("WB") || programa2 == QLatin1String("YF") ? 25 : 80);
    QString motiu;
    const tZ72ConfiguracioServidor c = LlegeixConfiguracioServidor(arguments, admetMySql, false, {}, &motiu);
    if (!motiu.isEmpty()) {
        if (error)
            *error = motiu;
        return false;
    }
    principal.IPServidor = ComposaIPServidor(c.Servidor, c.Usuari, c.Clau);
    principal.Engine = c.Engine;
    // On a Firebird server the databases are found in the installation's folder on the server; the
    // embedded engine and MySQL (names made from the server's) need none.
    SetServerInstallFolder(c.Engine == te_FireBird && !c.Servidor.trimmed().isEmpty() ? c.Carpeta : QString());
    gClauSenseXifrar = {&principal, principal.IPServidor, c.ClauSenseXifrar};
    if (c.DelFitxer && c.Engine == te_FireBird && !c.Servidor.trimmed().isEmpty())
        gServidorDelFitxer = {&principal, principal.IPServidor, c.Carpeta.isEmpty()};
    else
        gServidorDelFitxer = {};
    return true;
}

void DefineixAccessosMarc(const tZ72HooksArrenca& hooks)
{
    if (!hooks.DeclaraAcces) {
        AvisaNoDisponible(QStringLiteral("derechos de acceso"));
    } else {
        for (const tZ72AccesMarc& a : AccessosMarc())
            hooks.DeclaraAcces(a);
        if (hooks.DeclaraPare)
            hooks.DeclaraPare(1062, {1232, 1250, 1266});
    }
    if (hooks.DeclaraAccessosProducte)
        hooks.DeclaraAccessosProducte();
}

tZ72ResultatArrenca ArrencaPrograma(tZ72DadesDeThread& principal, const tZ72LiniaComandes& linia,
                                    const tZ72HooksArrenca& hooks, const QString& programaComple)
{
    tZ72ResultatArrenca r;
    const bool ambComplement = !programaComple.isEmpty();
    const bool esDQ = principal.Identitat().Programa2 == QLatin1String("DQ");

    if (hooks.InstallaGestorErrors)
        hooks.InstallaGestorErrors();
    else
        AvisaNoDisponible(QStringLiteral("ventana de errores"));
    if (hooks.RegistraFormatsImatge)
        hooks.RegistraFormatsImatge();
    if (hooks.ObraLlibreriaIdioma)
        hooks.ObraLlibreriaIdioma(principal.Identitat().Programa2B, 1);
    if (hooks.InicialitzaHints)
        hooks.InicialitzaHints();
    if (hooks.InicialitzaVisorAjuda)
        hooks.InicialitzaVisorAjuda();
    else
        AvisaNoDisponible(QStringLiteral("visor de ayuda"));

    // A workstation whose settings file names a Firebird server but no folder on it: before a common
    // database is made in its own folder path, the installation the server's login has is looked for.
    const bool servidorDelFitxer = gServidorDelFitxer.Principal == &principal
                                   && gServidorDelFitxer.IPServidor == principal.IPServidor
                                   && principal.Engine == te_FireBird;
    SetBuscaInstallacioServidor(servidorDelFitxer && gServidorDelFitxer.SenseCarpeta && ServerInstallFolder().isEmpty()
                                    ? principal.Identitat().Programa2B
                                    : QString());
    struct AturaBusca {
        ~AturaBusca() { SetBuscaInstallacioServidor(QString()); }
    } aturaBusca;
    // Found: use it (its folder written into the settings file), make another one, or stop. False: stop.
    auto decideixInstallacio = [&](bool& resultatObertura) {
        while (!InstallacioTrobadaServidor().isEmpty()) {
            const QString carpeta = InstallacioTrobadaServidor();
            const QString servidor = NomServidor(principal.IPServidor);
            const bool interactiu = !linia.OpcioCopia && !linia.OpcioContab && hooks.PreguntaInstallacioServidor;
            const int resposta = interactiu ? hooks.PreguntaInstallacioServidor(
                                                  TextInstallacioEnElServidor(servidor, carpeta, true), DonaNomPrograma())
                                            : int(tri_Cancela);
            if (!interactiu)
                QTextStream(stderr) << TextInstallacioEnElServidor(servidor, carpeta, false) << '\n';
            if (resposta == tri_UsaLaDelServidor) {
                if (!PosaCarpetaServidor(carpeta)) {
                    const QString text = QStringLiteral("No se puede escribir «carpeta=%1» en %2: añádalo a mano en su "
                                                        "sección [servidor].")
                                             .arg(carpeta, FitxerConfiguracioServidor());
                    if (hooks.MostraMissatgeServidor)
                        hooks.MostraMissatgeServidor(text, DonaNomPrograma());
                    else
                        QTextStream(stderr) << text << '\n';
                    return false;
                }
                SetServerInstallFolder(carpeta);
            } else if (resposta != tri_CreaUnaNova) {
                return false;
            }
            SetBuscaInstallacioServidor(QString());
            resultatObertura = principal.ObraBDComu();
            tZ72SenyalsTancament::Reinstalla();
        }
        return true;
    };

    // The common database; the server dialog is the way out when it fails. The database client
    // may put its own signal handlers in place when it first attaches: ours go back at once.
    bool resultat = principal.ObraBDComu();
    tZ72SenyalsTancament::Reinstalla();
    if (!decideixInstallacio(resultat)) {
        r.CodiSortida = CodiSortidaInstallacioEnElServidor;
        return r;
    }
    // One that is there but cannot be used is said as such, with its place; never taken for an
    // unreachable server.
    while (!principal.BDComuDanyada().isEmpty()) {
        const QString lloc = principal.BDComuDanyada();
        if (principal.BDComuEnUs()) {
            // In use is never damage: nothing is set aside or made again, the user tries again.
            const QString text = TextBDComuEnUs(lloc, principal.BDComuDanyadaMotiu());
            const bool interactiu = !linia.OpcioCopia && !linia.OpcioContab && hooks.PreguntaReintentarBDEnUs;
            if (!interactiu)
                QTextStream(stderr) << text << '\n';
            if (interactiu && hooks.PreguntaReintentarBDEnUs(text, DonaNomPrograma())) {
                resultat = principal.ObraBDComu();
                tZ72SenyalsTancament::Reinstalla();
                continue;
            }
            r.CodiSortida = CodiSortidaBDComuEnUs;
            return r;
        }
        const QString text = TextBDComuDanyada(lloc, principal.BDComuDanyadaMotiu(), principal.Engine);
        const bool interactiu = !linia.OpcioCopia && !linia.OpcioContab;
        const bool recrea = interactiu && hooks.PreguntaBDComuDanyada && hooks.PreguntaBDComuDanyada(text, DonaNomPrograma());
        if (!interactiu || !hooks.PreguntaBDComuDanyada)
            QTextStream(stderr) << text << '\n';
        QString apartat, error;
        if (recrea && !principal.ApartaBDComuDanyada(apartat, error)) {
            const QString fallada = QStringLiteral("No se puede crear de nuevo la base de datos %1: %2").arg(lloc, error);
            if (hooks.MostraMissatgeServidor)
                hooks.MostraMissatgeServidor(fallada, DonaNomPrograma());
            else
                QTextStream(stderr) << fallada << '\n';
        } else if (recrea) {
            resultat = principal.ObraBDComu();
            tZ72SenyalsTancament::Reinstalla();
            continue;
        }
        r.CodiSortida = CodiSortidaBDComuDanyada;
        return r;
    }
    if (!principal.ConnexioComu().Connected() && !resultat) {
        const QString clauEscrita = ProvaClauTalComEscrita(principal, resultat);
        if (!decideixInstallacio(resultat)) {
            r.CodiSortida = CodiSortidaInstallacioEnElServidor;
            return r;
        }
        ProtegeixClauTalComEscrita(principal, clauEscrita);
    }
    // Every workstation that works on the installation keeps it registered with the server's login.
    if (servidorDelFitxer && principal.ConnexioComu().Connected()
        && !RegistraInstallacioServidor(principal.ConnexioComu(), principal.IPServidor, principal.Identitat().Programa2B))
        qWarning("the installation's folder could not be registered with the data server's login");
    if (!principal.ConnexioComu().Connected()) {
        const bool usuariRebutjat = !resultat;
        if (linia.OpcioCopia) {
            r.CodiSortida = usuariRebutjat ? CodiSortidaUsuariRebutjat : CodiSortidaServidorInaccessible;
            return r;
        }
        const QString text = (usuariRebutjat
                                  ? QStringLiteral("Es preciso indicar el usuario y contraseña de acceso al servidor de datos : ")
                                  : QStringLiteral("No se puede acceder al servidor de datos : "))
                             + NomServidor(principal.IPServidor);
        if (hooks.MostraMissatgeServidor)
            hooks.MostraMissatgeServidor(text, DonaNomPrograma());
        else
            QTextStream(stderr) << text << '\n';
        if (hooks.MostraConfiguracioServidor)
            hooks.MostraConfiguracioServidor(usuariRebutjat);
        resultat = principal.ConnexioComu().Connected();
    }

    if (resultat && !ambComplement) {
        if (hooks.ComprovaVersioInstalada)
            resultat = hooks.ComprovaVersioInstalada();
        else
            AvisaNoDisponible(QStringLiteral("comprobación de la versión instalada en el servidor"));
    }

    if (resultat && !ambComplement) {
        DefineixAccessosMarc(hooks);
        if (hooks.ActivaTecladoMacros)
            hooks.ActivaTecladoMacros();
        else
            AvisaNoDisponible(QStringLiteral("macros de teclado"));
    }

    if (resultat && !ambComplement && hooks.AcabaOperacionsInterrompudes) {
        const QStringList avisos = hooks.AcabaOperacionsInterrompudes();
        if (!avisos.isEmpty()) {
            const QString text = avisos.join(u'\n');
            if (hooks.MostraMissatgeServidor && !linia.OpcioCopia && !linia.OpcioContab)
                hooks.MostraMissatgeServidor(text, DonaNomPrograma());
            else
                QTextStream(stderr) << text << '\n';
        }
    }

    if (!resultat) {
        // No common database or an outdated workstation: no login is attempted.
        r.CodiSortida = linia.OpcioCopia ? CodiSortidaServidorInaccessible : 0;
        return r;
    }

    if (esDQ && !linia.RecuperacioCopia.isEmpty()) {
        if (hooks.AmagaSplash)
            hooks.AmagaSplash();
        if (hooks.RecuperaCopia)
            hooks.RecuperaCopia(linia.Usuari, linia.Clau, linia.RecuperacioCopia);
        else
            AvisaNoDisponible(QStringLiteral("recuperación de copias de seguridad"));
        if (hooks.MostraSplash)
            hooks.MostraSplash();
    } else if (esDQ && !linia.CreacioExercici.isEmpty()) {
        if (hooks.CreaExercici)
            hooks.CreaExercici(linia.Usuari, linia.Clau, linia.CreacioExercici);
        else
            AvisaNoDisponible(QStringLiteral("creación de ejercicios"));
    } else {
        // An unattended start (backup or accounting hand-over) never shows the login window.
        // The command line's password is handed on and never written anywhere.
        const bool interactiu = !linia.OpcioCopia && !linia.OpcioContab;
        bool accepta = false;
        if (hooks.ComprovaAccesUsuari)
            accepta = hooks.ComprovaAccesUsuari(linia.Usuari, linia.Clau, interactiu);
        else
            accepta = ValidaUsuariBDComu(principal, linia.Usuari, linia.Clau);
        if (!accepta) {
            r.ProgramaTancant = true;
            SetProgramaTancant(true);
            // The product's main window never opens without a user; an unattended start that
            // could not log in must not end as if it had done its work.
            resultat = false;
            if (!interactiu)
                r.CodiSortida = CodiSortidaLoginDesatesRebutjat;
        }
    }

    if (!ambComplement) {
        if (hooks.OmplirMenuComplements)
            hooks.OmplirMenuComplements();
    }

    if (resultat && linia.OpcioCopia) {
        int codi = 1;
        if (hooks.RealitzaCopiaSeguretatDirecta)
            codi = hooks.RealitzaCopiaSeguretatDirecta();
        else
            AvisaNoDisponible(QStringLiteral("copia de seguridad desatendida"));
        r.CodiSortida = codi;
        resultat = false;
    }
    r.Continua = resultat;
    return r;
}

void FinalitzaPrograma()
{
}

bool ValidaUsuariBDComu(tZ72DadesDeThread& principal, const QString& usuari, const QString& clau)
{
    dal::Connection& comu = principal.ConnexioComu();
    const QString codi = usuari.trimmed();
    if (codi.isEmpty() || !comu.Connected())
        return false;
    QString desada, nom, super, codiDesat;
    bool trobat = false;
    {
        dal::Query q(comu, QStringLiteral("SELECT U_CODIGO, U_CLAVE, U_NOMBRE, U_SUPER FROM USUARIOS WHERE U_CODIGO = :U {LIMIT(1)}"));
        q.SetParam(QStringLiteral("U"), codi);
        if (!q.Open())
            return false;
        if (!q.Eof()) {
            trobat = true;
            codiDesat = q.Value(0).toString().trimmed();
            desada = q.Value(1).toString();
            nom = q.Value(2).toString().trimmed();
            super = q.Value(3).toString().trimmed();
        }
    }
    comu.Commit();
    // Hashes, and values of the old transform until the session stores them again as hashes.
    // An initial password is changed at the first login, which only the session's login asks.
    if (!trobat || !VerificaClauUsuari(clau, desada) || EsClauInicial(desada))
        return false;
    principal.SetLUsuari(codiDesat);
    principal.SetNomUsuari(nom);
    principal.SetEsSupervisorReal(super.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);
    return true;
}
