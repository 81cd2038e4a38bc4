#include "Z72.Core.DriverFirebird.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Core.ServerFiles.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kPortFireBird = 24165;
const QString kSep = QString(SeparadorLlistaDriver);
const QString kDriverID = QStringLiteral("FIREBIRDQ8");

QMutex gClauMutex;
QString gClauAdministrador;

// "host" -> "host/24165"; a "host/port" given is kept; an IPv6 address gets its brackets.
QString ServidorAmbPort(const QString& servidor)
{
    if (servidor.contains(u'/'))
        return servidor;
    QString host = servidor;
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return host + u'/' + QString::number(kPortFireBird);
}

// The server a connection's parameters point at; empty for the embedded engine.
QString ServidorDeConnexio(const dal::Connection& connexio)
{
    if (connexio.Param(QStringLiteral("Protocol")).trimmed().compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
        return QString();
    return connexio.Param(QStringLiteral("Server")).trimmed();
}

QChar LletraDisc(const QString& disc)
{
    const QChar c = disc.isEmpty() ? QChar(u'C') : disc.at(0).toUpper();
    return (c >= u'A' && c <= u'Z') ? c : QChar(u'C');
}

bool EsErrorXarxa(const dal::DbError& error)
{
    const QString m = error.message.toLower();
    return error.isUnreachable() || m.contains(QLatin1String("unable to complete network request to host"))
           || m.contains(QLatin1String("connection rejected by remote interface"));
}

QString FitxerBDComu(const QString& codi)
{
    return QStringLiteral("C:\\TOVRANE\\") + codi + QStringLiteral(".GDB");
}

// The name a common or company database is created under, beside its final one, until it is whole.
QString FitxerEnCreacio(const QString& fitxer)
{
    return fitxer + QStringLiteral(".CREANDO");
}

// Removes the company databases of a data folder that a stopped creation left under their temporary
// name. One touched in the last minutes may still be in the making by another workstation of this host.
void EsborraEmpresesEnCreacio(const QString& parCarpeta)
{
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    const QFileInfoList fitxers =
        QDir(parCarpeta).entryInfoList({FitxerEnCreacio(QStringLiteral("*.GDB"))}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : fitxers)
        if (f.lastModified().toUTC() < limit)
            QFile::remove(f.absoluteFilePath());
}

// Makes a rename durable: the folder's entries reach the disk before the program goes on.
void SincronitzaCarpeta(const QString& fitxer)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(fitxer).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A database made whole under its temporary name on the embedded engine is written without forced
// writes, its pages left to the system's cache (a first start writes some ten thousand pages, each
// waiting for the disk otherwise): nothing of it is used before it has its final name, and a start
// stopped half way removes it. Before it takes that name its forced writes go on for good and the
// file is synced, so the final name only ever names a database on the disk as a whole.
bool EscripturaDiferida(const QString& parIPServidor)
{
    return DonaServidorIP(parIPServidor).isEmpty();
}

void DifereixEscriptures(dal::Connection& parConnexio)
{
    parConnexio.SetParam(QStringLiteral("ForcedWrites"), QStringLiteral("Off"));
}

// The database of parModel's parameters (closed) with its forced writes on and its file on the disk;
// false with the reason otherwise.
bool FixaEscriptures(const dal::Connection& parModel, const QString& parRuta, QString& parError)
{
    dal::Connection c;
    c.Params() = parModel.Params();
    c.SetParam(QStringLiteral("ForcedWrites"), QStringLiteral("On"));
    if (!c.Open()) {
        parError = c.LastError().message;
        return false;
    }
    c.Close();
    const int fd = ::open(QFile::encodeName(parRuta).constData(), O_RDONLY | O_CLOEXEC);
    const bool sincronitzat = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!sincronitzat)
        parError = QStringLiteral("no se puede escribir en el disco");
    return sincronitzat;
}

QString Posicio(const QString& columna, int posicio)
{
    return QStringLiteral("ALTER TABLE USUARIOS ALTER ") + columna + QStringLiteral(" POSITION ")
           + QString::number(posicio);
}

// Widens a CHAR column of USUARIOS to parAmplada when it is narrower (the password columns
// that now hold hashes and encrypted values). Checked first: every ALTER of a Firebird table
// adds a format version, so it must not run at every start. False when it failed.
bool AmpliaColumnaUsuaris(dal::Connection& parConnexio, const QString& parColumna, int parAmplada)
{
    int actual = -1;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                                 "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                                 "WHERE R.RDB$RELATION_NAME = 'USUARIOS' AND R.RDB$FIELD_NAME = :C"));
        q.SetParam(QStringLiteral("C"), parColumna);
        if (!q.Open())
            return false;
        if (!q.Eof() && !q.IsNull(0))
            actual = q.Value(0).toInt();
    }
    parConnexio.Commit();
    if (actual < 0 || actual >= parAmplada)
        return true;
    if (!parConnexio.ExecSQL(QStringLiteral("ALTER TABLE USUARIOS ALTER COLUMN ") + parColumna
                             + QStringLiteral(" TYPE CHAR(") + QString::number(parAmplada) + u')')) {
        parConnexio.Rollback();
        return false;
    }
    return parConnexio.Commit();
}

QMutex gBuscaMutex;
QString gBuscaInstallacio;   // product code whose registered installation is looked for; empty: none
QString gInstallacioTrobada;  // the folder of the one found, when a creation was left for it

QString ClauEtiquetaInstallacio(const QString& parPrograma2B)
{
    return QStringLiteral("INSTALACION_") + parPrograma2B;
}

// The folder of a path as the server gives it ("/srv/TOVRANE/VQ.GDB" -> "/srv/TOVRANE"), for servers
// of either kind of separator.
QString CarpetaDeRutaServidor(const QString& parRuta)
{
    const qsizetype barra = std::max(parRuta.lastIndexOf(u'/'), parRuta.lastIndexOf(u'\\'));
    return barra > 0 ? parRuta.left(barra) : QString();
}

// Whether the common database file parNom is still in the folder parCarpeta of the server: it opens, or
// the server refuses it for any reason but its absence (never taken for a missing installation).
bool InstallacioHiEs(const QString& parIPServidor, const QString& parCarpeta, const QString& parNom)
{
    dal::Connection c;
    PosaParametresConnexioRutaServidor(c, parIPServidor, parCarpeta + u'/' + parNom);
    if (c.Open()) {
        c.Close();
        return true;
    }
    return !c.LastError().isDatabaseMissing();
}

// Why a database that is there is not used: the engine's own words kept for the support staff.
QString MotiuNoObre(const QString& parError)
{
    return QStringLiteral("no se abre como base de datos (%1)").arg(parError.trimmed());
}
QString MotiuEnUs(const QString& parError)
{
    return QStringLiteral("la tiene abierta otro programa que no la puede compartir, como una sesión de isql o gbak "
                          "o un programa iniciado con otra configuración del motor (%1)")
        .arg(parError.trimmed());
}

}  // namespace

// ---- Names, login and parameters ----------------------------------------------------------

QString DonaCarpetaDadesFireBird(const QString& parDisc)
{
    return LletraDisc(parDisc) + QStringLiteral(":\\TOVRANE\\DATOS\\");
}

QString DonaCarpetaDuplicatsFireBird(const QString& parDisc)
{
    return DonaCarpetaDadesFireBird(parDisc) + QStringLiteral("DUP\\");
}

QString DonaPlantillaBDEmpresaFireBird(const QString& parDisc)
{
    return DonaCarpetaDadesFireBird(parDisc) + QStringLiteral("%1_%2_%3.GDB");
}

QString DonaFitxerBDEmpresaFireBird(const QString& parDisc, const QString& parPrograma2, const QString& parExercici,
                                    const QString& parNumEmpresa)
{
    return DonaCarpetaDadesFireBird(parDisc) + parPrograma2 + u'_' + FormataExercici(parExercici) + u'_'
           + FormataNumEmpresa(parNumEmpresa) + QStringLiteral(".GDB");
}

QString DonaRutaBDFireBird(const QString& parFitxer)
{
    return QDir::cleanPath(ServerPathToLocal(parFitxer));
}

QString ClauAdministradorFireBird()
{
    {
        QMutexLocker lock(&gClauMutex);
        if (!gClauAdministrador.isEmpty())
            return gClauAdministrador;
    }
    return qEnvironmentVariable("QUORVA_FB_PASSWORD");
}

void SetClauAdministradorFireBird(const QString& parClau)
{
    QMutexLocker lock(&gClauMutex);
    gClauAdministrador = parClau;
}

void DonaUsuariClauServidor(const QString& parIPServidor, QString& parUsuari, QString& parClau)
{
    parUsuari = DonaCampN(parIPServidor, 2, kSep);
    parClau = TransformaClauServidor(DonaCampN(parIPServidor, 3, kSep));
    // The embedded engine trusts the name it is given; a server is logged into only with the user and
    // password of the settings, never with a guessed administrator login.
    if (parUsuari.isEmpty() && parClau.isEmpty() && DonaServidorIP(parIPServidor).isEmpty()) {
        parUsuari = QStringLiteral("SYSDBA");
        parClau = ClauAdministradorFireBird();
    }
}

bool FaltaUsuariServidor(const QString& parIPServidor)
{
    return !DonaServidorIP(parIPServidor).isEmpty() && DonaCampN(parIPServidor, 2, kSep).trimmed().isEmpty();
}

QString TextFaltaUsuariServidor(const QString& parServidor)
{
    return QStringLiteral("El servidor de datos %1 necesita un usuario y una contraseña: indíquelos en la "
                          "configuración del servidor (SERVIDOR.INI, claves «usuario» y «clave»).")
        .arg(parServidor);
}

void PosaParametresConnexioFireBird(dal::Connection& parConnexio, const QString& parIPServidor,
                                    const QString& parFitxer)
{
    // New parameters apply on the next open: an open connection would stay on the old database.
    if (parConnexio.Connected())
        parConnexio.Close();
    QString usuari;
    QString clau;
    DonaUsuariClauServidor(parIPServidor, usuari, clau);
    const QString servidor = DonaServidorIP(parIPServidor);
    QStringList& p = parConnexio.Params();
    p.clear();
    if (servidor.isEmpty())
        p << QStringLiteral("Server=") << QStringLiteral("Protocol=Local");
    else
        p << QStringLiteral("Server=") + ServidorAmbPort(servidor) << QStringLiteral("Protocol=TCPIP");
    p << QStringLiteral("OSAuthent=No") << QStringLiteral("CharacterSet=ISO8859_1")
      << QStringLiteral("DriverID=") + kDriverID << QStringLiteral("Database=") + DonaRutaBDFireBird(parFitxer)
      << QStringLiteral("User_Name=") + usuari << QStringLiteral("Password=") + clau
      << QStringLiteral("ExtendedMetadata=true");
}

void PosaParametresConnexioRutaServidor(dal::Connection& parConnexio, const QString& parIPServidor,
                                        const QString& parRutaServidor)
{
    PosaParametresConnexioFireBird(parConnexio, parIPServidor, QString());
    for (QString& p : parConnexio.Params())
        if (p.startsWith(QLatin1String("Database=")))
            p = QStringLiteral("Database=") + parRutaServidor;
}

QString TextDeHex(const QString& parText)
{
    const auto valor = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return int(u - u'0');
        if (u >= u'A' && u <= u'F')
            return int(u - u'A' + 10);
        if (u >= u'a' && u <= u'f')
            return int(u - u'a' + 10);
        return -1;
    };
    QString text;
    for (qsizetype i = 0; i + 1 < parText.size(); i += 2) {
        const int alt = valor(parText.at(i));
        const int baix = valor(parText.at(i + 1));
        if (alt < 0 || baix < 0)
            throw ConversionError(QStringLiteral("'%1' no es un valor hexadecimal válido").arg(parText.mid(i, 2)));
        const int codi = alt * 16 + baix;
        text += codi <= 30 ? QChar(u' ') : QChar(codi);
    }
    return text;
}

QString DonaEntradaDuplicat(const QString& parNomLlistat)
{
    qint64 mida = 0;
    const qsizetype darrer = parNomLlistat.lastIndexOf(u'#');
    if (darrer >= 0) {
        // Only a whole number: the time stamp of a name without size suffix is no size.
        const QString text = parNomLlistat.mid(darrer + 1);
        bool ok = false;
        if (!text.isEmpty() && NomesDigits(text))
            mida = text.toLongLong(&ok);
        if (!ok)
            mida = 0;
    }
    const QString hash = QStringLiteral("#");
    QString segell = DonaCampN(parNomLlistat, 3, hash);
    const qsizetype punt = segell.lastIndexOf(u'.');
    if (punt >= 0)
        segell.truncate(punt);
    return DonaCampN(parNomLlistat, 1, hash) + kSep + TextDeHex(DonaCampN(parNomLlistat, 2, hash)) + kSep + segell
           + SeparadorMidaDuplicat + QString::number(mida);
}

// ---- The installation a server's login belongs to ----------------------------------------

void SetBuscaInstallacioServidor(const QString& parPrograma2B)
{
    QMutexLocker lock(&gBuscaMutex);
    gBuscaInstallacio = parPrograma2B;
    gInstallacioTrobada.clear();
}

QString InstallacioTrobadaServidor()
{
    QMutexLocker lock(&gBuscaMutex);
    return gInstallacioTrobada;
}

QString InstallacioRegistradaServidor(dal::Connection& parConnexio, const QString& parPrograma2B)
{
    QString carpeta;
    {
        dal::Query q(parConnexio, QStringLiteral("SELECT SEC$VALUE FROM SEC$USER_ATTRIBUTES "
                                                 "WHERE SEC$USER_NAME = CURRENT_USER AND SEC$KEY = :K"));
        q.SetParam(QStringLiteral("K"), ClauEtiquetaInstallacio(parPrograma2B));
        if (q.Open() && !q.Eof())
            carpeta = q.Value(0).toString().trimmed();
    }
    parConnexio.Commit();
    return carpeta;
}

bool RegistraInstallacioServidor(dal::Connection& parConnexioComu, const QString& parIPServidor,
                                 const QString& parPrograma2B)
{
    // A tag's name is an identifier: the product code is letters and digits only.
    static const QRegularExpression codi(QStringLiteral("\\A[A-Za-z0-9]{1,16}\\z"));
    if (!codi.match(parPrograma2B).hasMatch() || !parConnexioComu.Connected())
        return false;
    QString ruta;
    {
        dal::Query q(parConnexioComu, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') FROM RDB$DATABASE"));
        if (!q.Open() || q.Eof())
            return false;
        ruta = q.Value(0).toString().trimmed();
    }
    parConnexioComu.Commit();
    const QString carpeta = CarpetaDeRutaServidor(ruta);
    // The tag holds up to 255 characters: a longer folder is not registered rather than cut.
    if (carpeta.isEmpty() || carpeta.size() > 255)
        return false;
    const QString registrada = InstallacioRegistradaServidor(parConnexioComu, parPrograma2B);
    if (registrada == carpeta)
        return true;
    if (!registrada.isEmpty() && InstallacioHiEs(parIPServidor, registrada, ruta.mid(carpeta.size() + 1)))
        return true;
    // DDL takes no parameters: the folder goes in through the data layer's literal quoting.
    if (!parConnexioComu.ExecSQL(QStringLiteral("ALTER CURRENT USER SET TAGS (") + ClauEtiquetaInstallacio(parPrograma2B)
                                 + QStringLiteral(" = ") + dal::QuoteString(carpeta) + u')')) {
        parConnexioComu.Rollback();
        return false;
    }
    return parConnexioComu.Commit();
}

// ---- The driver ---------------------------------------------------------------------------

tZ72BD_DriverFireBird::tZ72BD_DriverFireBird()
    : tZ72BD_Driver(te_FireBird)
{
}

tZ72BD_DriverFireBird::Obertura tZ72BD_DriverFireBird::ProvaObertura(const QString& parIPServidor,
                                                                     const QString& parFitxer,
                                                                     bool* parUsuariiPswOk, bool* parNomesFaltaBD,
                                                                     dal::Connection* parConnexio)
{
    if (FaltaUsuariServidor(parIPServidor)) {
        fDarrerError = TextFaltaUsuariServidor(DonaServidorIP(parIPServidor));
        if (parUsuariiPswOk)
            *parUsuariiPswOk = false;
        return Obertura::NoExisteix;
    }
    // The caller's connection tries the file only when it is closed; when the file does not open, it
    // gets its own parameters back.
    dal::Connection propia;
    const bool delCrida = parConnexio && !parConnexio->Connected();
    const QStringList parametres = delCrida ? parConnexio->Params() : QStringList();
    dal::Connection& prova = delCrida ? *parConnexio : propia;
    PosaParametresConnexioFireBird(prova, parIPServidor, parFitxer);
    fObertaEnUs = false;
    if (prova.Open()) {
        if (!delCrida)
            prova.Close();
        return Obertura::Existeix;
    }
    const dal::DbError error = prova.LastError();
    if (delCrida)
        prova.Params() = parametres;
    fDarrerError = error.message;
    fObertaEnUs = error.isDatabaseInUse();
    if (error.isLoginRefused()) {
        if (parUsuariiPswOk)
            *parUsuariiPswOk = false;
        return Obertura::NoExisteix;
    }
    if (EsErrorXarxa(error))
        return Obertura::Inaccessible;
    if (parNomesFaltaBD)
        *parNomesFaltaBD = error.isDatabaseMissing();
    return Obertura::NoExisteix;
}

bool tZ72BD_DriverFireBird::CreaBaseDades(dal::Connection& parConnexio)
{
    if (!parConnexio.CreateDatabase() || !parConnexio.Connected()) {
        fDarrerError = parConnexio.LastError().message;
        parConnexio.Close();
        return false;
    }
    return true;
}

void tZ72BD_DriverFireBird::CreaBDComu(dal::Connection& parConnexio, const QString& parIPServidor,
                                       const QString& parFitxer, const QString& parPrograma2B)
{
    // The server's file functions (listing, deleting, renaming, folders, fiscal years and
    // companies present) are done by the client through ServerFiles: no external functions.
    if (!IsLocalServer(DonaServidorIP(parIPServidor))) {
        // A remote server's files cannot be renamed from here: the database is made in place.
        if (!CreaBaseDades(parConnexio))
            return;
        if (DeixaPerAltraInstallacio(parConnexio, parIPServidor, parFitxer))
            return;
        CreaTaulesBDComu(parConnexio, parPrograma2B, DonaNomsTaulesBDComu(), DonaValorsPrimerUsuari(parPrograma2B), false);
        return;
    }
    // Whole or not at all: the final name appears only once every table and the first user are in, so a
    // process stopped half way (a power cut, a kill) leaves only a temporary file, removed at the next start.
    const QString enCreacio = FitxerEnCreacio(parFitxer);
    const QString rutaEnCreacio = DonaRutaBDFireBird(enCreacio);
    const QString rutaFinal = DonaRutaBDFireBird(parFitxer);
    QFile::remove(rutaEnCreacio);
    PosaParametresConnexioFireBird(parConnexio, parIPServidor, enCreacio);
    const bool diferida = EscripturaDiferida(parIPServidor);
    if (diferida)
        DifereixEscriptures(parConnexio);
    PasCreacioBD();
    auto abandona = [&](const QString& motiu) {
        fDarrerError = QStringLiteral("No se puede crear la base de datos %1: %2").arg(rutaFinal, motiu);
        parConnexio.Close();
        QFile::remove(rutaEnCreacio);
        PosaParametresConnexioFireBird(parConnexio, parIPServidor, parFitxer);
    };
    if (!CreaBaseDades(parConnexio)) {
        abandona(fDarrerError);
        return;
    }
    if (DeixaPerAltraInstallacio(parConnexio, parIPServidor, parFitxer)) {
        QFile::remove(rutaEnCreacio);
        return;
    }
    try {
        CreaTaulesBDComu(parConnexio, parPrograma2B, DonaNomsTaulesBDComu(), DonaValorsPrimerUsuari(parPrograma2B), true);
    } catch (const Exception& e) {
        abandona(e.message());
        return;
    }
    PasCreacioBD();
    if (!parConnexio.Commit()) {
        abandona(parConnexio.LastError().message);
        return;
    }
    parConnexio.Close();
    QString errorDisc;
    if (diferida && !FixaEscriptures(parConnexio, rutaEnCreacio, errorDisc)) {
        abandona(errorDisc);
        return;
    }
    PasCreacioBD();
    if (!QFile::rename(rutaEnCreacio, rutaFinal)) {
        // Another workstation of this host finished first: its database is the one used.
        QFile::remove(rutaEnCreacio);
        if (!QFileInfo::exists(rutaFinal)) {
            abandona(QStringLiteral("no se puede poner en su sitio"));
            return;
        }
    }
    SincronitzaCarpeta(rutaFinal);
    PasCreacioBD();
    PosaParametresConnexioFireBird(parConnexio, parIPServidor, parFitxer);
    if (!parConnexio.Open())
        fDarrerError = parConnexio.LastError().message;
}

bool tZ72BD_DriverFireBird::DeixaPerAltraInstallacio(dal::Connection& parNova, const QString& parIPServidor,
                                                     const QString& parFitxer)
{
    QString producte;
    {
        QMutexLocker lock(&gBuscaMutex);
        producte = gBuscaInstallacio;
    }
    if (producte.isEmpty() || DonaServidorIP(parIPServidor).isEmpty())
        return false;
    const QString registrada = InstallacioRegistradaServidor(parNova, producte);
    if (registrada.isEmpty())
        return false;
    // This workstation hands the server its own install folder path: the same folder is no other installation.
    const QString propia = QFileInfo(DonaRutaBDFireBird(parFitxer)).path();
    if (QDir::cleanPath(registrada) == QDir::cleanPath(propia)
        || !InstallacioHiEs(parIPServidor, registrada, parFitxer.section(u'\\', -1)))
        return false;
    if (!parNova.DropDatabase())
        parNova.Close();
    PosaParametresConnexioFireBird(parNova, parIPServidor, parFitxer);
    QMutexLocker lock(&gBuscaMutex);
    gInstallacioTrobada = registrada;
    return true;
}

void tZ72BD_DriverFireBird::ActualitzaUsuaris(dal::Connection& parConnexio, const QString& parPrograma2B)
{
    QStringList camps;
    QString error;
    // The activity column; any failure here leaves the table as it is.
    if (parConnexio.Open() && CampsUsuaris(parConnexio, camps, error)
        && !camps.contains(QLatin1String("U_A_ACTIVO"))) {
        if (ExecutaScript(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_A_ACTIVO CHAR(20) DEFAULT '' COLLATE ES_ES_CI_AI"))) {
            parConnexio.Commit();
            // Right after U_IMAGEN: its index from 0, plus 1 for the next column, plus 1 for POSITION's base 1.
            const qsizetype imatge = camps.indexOf(QLatin1String("U_IMAGEN"));
            if (imatge >= 0 && ExecutaScript(parConnexio, Posicio(QStringLiteral("U_A_ACTIVO"), int(imatge) + 2)))
                parConnexio.Commit();
        }
    }

    // The password columns widened for hashes and encrypted values; a failure leaves them as
    // they are (a password that does not fit is then refused when stored, never cut).
    if (parConnexio.Connected()) {
        AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_CLAVE"), kAmpladaClauUsuari);
        AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_SMTP_C"), kAmpladaSecretUsuari);
        AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_POP3_C"), kAmpladaSecretUsuari);
    }

    // Per product; these errors reach the caller.
    if (parPrograma2B == QLatin1String("VQ") || parPrograma2B == QLatin1String("PW")) {
        ObreOFalla(parConnexio);
        camps = CampsUsuarisOFalla(parConnexio);
        if (!camps.contains(QLatin1String("U_LTF_COD"))) {
            const int posicio = parPrograma2B == QLatin1String("VQ") ? 121 : 115;
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD  U_LTF_COD CHAR(41) DEFAULT '' COLLATE ES_ES_CI_AI"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_LTF_COD"), posicio));
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_LTF_CFG CHAR(100) DEFAULT '' COLLATE ES_ES_CI_AI"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_LTF_CFG"), posicio + 1));
            // U_LTC_CFG is widened below with the other encrypted settings (never narrowed).
        }
        if (parPrograma2B == QLatin1String("VQ") && !camps.contains(QLatin1String("U_TPTDMH"))) {
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD  U_TPTDMH BLOB SUB_TYPE BINARY SEGMENT SIZE 20"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_TPTDMH"), 125));
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD  U_TPTDMV BLOB SUB_TYPE BINARY SEGMENT SIZE 20"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_TPTDMV"), 126));
        }
    } else if (parPrograma2B == QLatin1String("JX")) {
        ObreOFalla(parConnexio);
        camps = CampsUsuarisOFalla(parConnexio);
        if (!camps.contains(QLatin1String("U_ICONOS_M"))) {
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_ICONOS_M CHAR(18) DEFAULT '' COLLATE ES_ES_CI_AI"));
            ExecutaOFalla(parConnexio, Posicio(QStringLiteral("U_ICONOS_M"), 13));
        }
    } else {
        ObreOFalla(parConnexio);
    }
    // The card-reader and loyalty settings hold keys, kept encrypted: wider than the typed text.
    if (parConnexio.Connected()) {
        AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_LTC_CFG"), kAmpladaSecretUsuari);
        AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_LTF_CFG"), kAmpladaSecretUsuari);
    }
}

tZ72DriverResultatTestConnexio tZ72BD_DriverFireBird::Driver_TestConnexioServidor(const QString& parIPServidor,
                                                                                  const QString& parPrograma2B)
{
    fDarrerError.clear();
    QString codi;
    if (!CodiBDComu(parPrograma2B, codi))
        return te_rtc_No;
    bool usuariOk = true;
    bool nomesFaltaBD = false;
    switch (ProvaObertura(parIPServidor, FitxerBDComu(codi), &usuariOk, &nomesFaltaBD)) {
    case Obertura::Existeix:
        return te_rtc_Si;
    case Obertura::Inaccessible:
        return te_rtc_No;
    case Obertura::NoExisteix:
        break;
    }
    if (!usuariOk)
        return te_rtc_UsuariPswIncorrecte;
    return nomesFaltaBD ? te_rtc_Si : te_rtc_No;
}

void tZ72BD_DriverFireBird::Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B,
                                              dal::Connection& parConnection, bool& parUsuariiPswOk,
                                              bool parCalCrearSiNoExisteix)
{
    parUsuariiPswOk = true;
    fDarrerError.clear();
    fBDComuDanyada.clear();
    fBDComuDanyadaMotiu.clear();
    fBDComuEnUs = false;
    QString codi;
    if (!CodiBDComu(parPrograma2B, codi))
        return;
    const QString fitxer = FitxerBDComu(codi);
    const bool local = IsLocalServer(DonaServidorIP(parIPServidor));
    const QString rutaLocal = DonaRutaBDFireBird(fitxer);
    // A creation that never finished left its file under the temporary name: nobody's database.
    if (local) {
        QFile::remove(DonaRutaBDFireBird(FitxerEnCreacio(fitxer)));
        EsborraEmpresesEnCreacio(DonaRutaBDFireBird(DonaCarpetaDadesFireBird(QString())));
    }
    bool nomesFaltaBD = false;
    // The connection itself tries the file: a database that opens is not attached twice.
    const Obertura obertura = ProvaObertura(parIPServidor, fitxer, &parUsuariiPswOk, &nomesFaltaBD, &parConnection);
    if (obertura == Obertura::Inaccessible)
        return;
    // A file that is there but does not open is reported, never taken for a missing database (creating
    // over it would fail, and the start would blame the server).
    const bool hiEs = local ? QFileInfo::exists(rutaLocal) : !nomesFaltaBD;
    if (obertura == Obertura::NoExisteix && parUsuariiPswOk && hiEs) {
        MarcaBDComuDanyada(local ? rutaLocal : fitxer, fObertaEnUs ? MotiuEnUs(fDarrerError) : MotiuNoObre(fDarrerError),
                           fObertaEnUs);
        return;
    }
    if (!parConnection.Connected())
        PosaParametresConnexioFireBird(parConnection, parIPServidor, fitxer);
    if (obertura == Obertura::NoExisteix) {
        if (parCalCrearSiNoExisteix && parUsuariiPswOk)
            CreaBDComu(parConnection, parIPServidor, fitxer, codi);
        return;
    }
    if (!ComprovaBDComu(parConnection, codi, local ? rutaLocal : fitxer))
        return;
    ActualitzaUsuaris(parConnection, codi);
}

bool tZ72BD_DriverFireBird::ComprovaBDComu(dal::Connection& parConnexio, const QString& parCodi,
                                           const QString& parLloc)
{
    if (!parConnexio.Open()) {
        const dal::DbError& error = parConnexio.LastError();
        MarcaBDComuDanyada(parLloc, error.isDatabaseInUse() ? MotiuEnUs(error.message) : MotiuNoObre(error.message),
                           error.isDatabaseInUse());
        return false;
    }
    QStringList presents;
    const bool llegides = LlegeixTaulesBD(parConnexio, presents);
    QStringList falten;
    for (const QString& taula : TaulesEsperadesBDComu(parCodi, DonaNomsTaulesBDComu()))
        if (!presents.contains(taula))
            falten << taula;
    if (llegides && falten.isEmpty())
        return true;
    parConnexio.Close();
    MarcaBDComuDanyada(parLloc, llegides ? QStringLiteral("le faltan las tablas ") + falten.join(QStringLiteral(", "))
                                         : QStringLiteral("no se pueden leer sus tablas"));
    return false;
}

bool tZ72BD_DriverFireBird::Driver_ApartaBDComuDanyada(const QString& parIPServidor, const QString& parLloc,
                                                       QString& parNomApartat)
{
    fDarrerError.clear();
    if (!IsLocalServer(DonaServidorIP(parIPServidor))) {
        fDarrerError = QStringLiteral("La base de datos %1 está en el servidor: solo se puede apartar allí.").arg(parLloc);
        return false;
    }
    // Kept beside its old name: whatever it still holds can be recovered from it.
    const QString apartat =
        parLloc + QStringLiteral(".DANADA-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(parLloc, apartat)) {
        fDarrerError = QStringLiteral("No se puede cambiar el nombre de %1 a %2.").arg(parLloc, apartat);
        return false;
    }
    SincronitzaCarpeta(apartat);
    parNomApartat = apartat;
    return true;
}

bool tZ72BD_DriverFireBird::ObreOCrea(const QString& parIPServidor, const QString& parFitxer,
                                      dal::Connection& parConnection)
{
    const Obertura obertura = ProvaObertura(parIPServidor, parFitxer, nullptr, nullptr, &parConnection);
    if (obertura == Obertura::Inaccessible)
        return false;
    if (!parConnection.Connected())
        PosaParametresConnexioFireBird(parConnection, parIPServidor, parFitxer);
    if (obertura == Obertura::Existeix) {
        ObreOFalla(parConnection);
        return false;
    }
    return CreaBaseDades(parConnection);
}

void tZ72BD_DriverFireBird::Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,
                                                    const QString& parAnyRevisio, dal::Connection& parConnection)
{
    fDarrerError.clear();
    if (!InstaladorValid(parPrograma2B, parAnyRevisio))
        return;
    const QString fitxer = QStringLiteral("C:\\TOVRANE\\") + parPrograma2B + QStringLiteral("INSTAL") + parAnyRevisio
                           + QStringLiteral(".GDB");
    if (ObreOCrea(parIPServidor, fitxer, parConnection))
        CreaTaulesInstalador(parConnection, false);
}

void tZ72BD_DriverFireBird::Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    if (ObreOCrea(parIPServidor, QStringLiteral("C:\\TOVRANE\\Z72.GDB"), parConnection))
        CreaTaulesTextesiAnnexes(parConnection, false);
}

void tZ72BD_DriverFireBird::Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    if (ObreOCrea(parIPServidor, QStringLiteral("C:\\TOVRANE\\Z72CORRESPONDENCIA.GDB"), parConnection))
        CreaTaulesCorrespondencia(parConnection, false);
    AsseguraIndexsCorrespondencia(parConnection);
}

void tZ72BD_DriverFireBird::Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& parDiscEmpresesFireBird,
                                                 dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    fBDEmpresaDanyada.clear();
    fBDEmpresaDanyadaMotiu.clear();
    fBDEmpresaEnUs = false;
    if (!CodiValid(parPrograma2) || !NomesDigits(parExercici.trimmed()) || !NomesDigits(parNumEmpresa.trimmed())) {
        if (parConnexioEmpresa.Connected())
            parConnexioEmpresa.Close();
        EmpresaNoValida();
        return;
    }
    const QString fitxer = DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, parExercici.trimmed(),
                                                       parNumEmpresa.trimmed());
    PosaParametresConnexioFireBird(parConnexioEmpresa, parIPServidor, fitxer);
    if (parConnexioEmpresa.Open())
        return;
    const dal::DbError error = parConnexioEmpresa.LastError();
    fDarrerError = error.message;
    // A file that is there but does not open is said as such, never taken for a missing company.
    if (error.isLoginRefused() || EsErrorXarxa(error))
        return;
    const bool local = IsLocalServer(DonaServidorIP(parIPServidor));
    const QString ruta = DonaRutaBDFireBird(fitxer);
    if (local ? QFileInfo::exists(ruta) : !error.isDatabaseMissing()) {
        fBDEmpresaDanyada = local ? ruta : fitxer;
        fBDEmpresaEnUs = error.isDatabaseInUse();
        fBDEmpresaDanyadaMotiu = fBDEmpresaEnUs ? MotiuEnUs(error.message) : MotiuNoObre(error.message);
    }
}

bool tZ72BD_DriverFireBird::Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& parDiscEmpresesFireBird,
                                                 dal::Connection& parConnexioEmpresa)
{
    return CreaBDEmpresa(parIPServidor, parPrograma2, parExercici, parNumEmpresa, parDiscEmpresesFireBird,
                         parConnexioEmpresa, false);
}

bool tZ72BD_DriverFireBird::Driver_ComencaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parExercici, const QString& parNumEmpresa,
                                                    const QString& parDiscEmpresesFireBird,
                                                    dal::Connection& parConnexioEmpresa)
{
    return CreaBDEmpresa(parIPServidor, parPrograma2, parExercici, parNumEmpresa, parDiscEmpresesFireBird,
                         parConnexioEmpresa, true);
}

bool tZ72BD_DriverFireBird::CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                          const QString& parExercici, const QString& parNumEmpresa,
                                          const QString& parDiscEmpresesFireBird, dal::Connection& parConnexioEmpresa,
                                          bool parNomTemporal)
{
    fDarrerError.clear();
    QString exercici, numEmpresa;
    if (!EmpresaValida(parPrograma2, parExercici, parNumEmpresa, exercici, numEmpresa))
        return false;
    // The data folder exists on an installed server; on this host make sure it does.
    const QString servidor = DonaServidorIP(parIPServidor);
    if (IsLocalServer(servidor))
        ServerFiles::ForServer(servidor)->CreateFolder(DonaCarpetaDadesFireBird(parDiscEmpresesFireBird));
    const QString fitxer = DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, exercici, numEmpresa);
    fBDEmpresaFinal.clear();
    if (!parNomTemporal || !IsLocalServer(servidor)) {
        // A remote server's files cannot be renamed from here: the database is made in place.
        PosaParametresConnexioFireBird(parConnexioEmpresa, parIPServidor, fitxer);
        return CreaBaseDades(parConnexioEmpresa);
    }
    // Whole or not at all: made under a temporary name beside the final one, which appears only once
    // the caller filled it (Driver_CompletaBDEmpresa). A company that is there already is never
    // replaced.
    if (QFileInfo::exists(DonaRutaBDFireBird(fitxer))) {
        fDarrerError = QStringLiteral("La base de datos %1 ya existe").arg(DonaRutaBDFireBird(fitxer));
        return false;
    }
    const QString enCreacio = FitxerEnCreacio(fitxer);
    QFile::remove(DonaRutaBDFireBird(enCreacio));
    PosaParametresConnexioFireBird(parConnexioEmpresa, parIPServidor, enCreacio);
    if (EscripturaDiferida(parIPServidor))
        DifereixEscriptures(parConnexioEmpresa);
    if (!CreaBaseDades(parConnexioEmpresa)) {
        QFile::remove(DonaRutaBDFireBird(enCreacio));
        return false;
    }
    fBDEmpresaFinal = fitxer;
    fBDEmpresaServidor = parIPServidor;
    return true;
}

bool tZ72BD_DriverFireBird::Driver_CompletaBDEmpresa(dal::Connection& parConnexioEmpresa)
{
    if (fBDEmpresaFinal.isEmpty())
        return true;
    fDarrerError.clear();
    const QString rutaFinal = DonaRutaBDFireBird(fBDEmpresaFinal);
    const QString rutaEnCreacio = DonaRutaBDFireBird(FitxerEnCreacio(fBDEmpresaFinal));
    if (parConnexioEmpresa.Connected() && !parConnexioEmpresa.Commit()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    PasCreacioBD();
    parConnexioEmpresa.Close();
    if (parConnexioEmpresa.Connected()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    QString errorDisc;
    if (EscripturaDiferida(fBDEmpresaServidor) && !FixaEscriptures(parConnexioEmpresa, rutaEnCreacio, errorDisc)) {
        fDarrerError = QStringLiteral("No se puede poner en su sitio la base de datos %1: %2").arg(rutaFinal, errorDisc);
        return false;
    }
    PasCreacioBD();
    if (!QFile::rename(rutaEnCreacio, rutaFinal)) {
        fDarrerError = QStringLiteral("No se puede poner en su sitio la base de datos %1").arg(rutaFinal);
        return false;
    }
    SincronitzaCarpeta(rutaFinal);
    PasCreacioBD();
    PosaParametresConnexioFireBird(parConnexioEmpresa, fBDEmpresaServidor, fBDEmpresaFinal);
    fBDEmpresaFinal.clear();
    if (!parConnexioEmpresa.Open()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    return true;
}

bool tZ72BD_DriverFireBird::Driver_AbandonaBDEmpresa(dal::Connection& parConnexioEmpresa)
{
    if (fBDEmpresaFinal.isEmpty())
        return false;
    parConnexioEmpresa.Close();
    QFile::remove(DonaRutaBDFireBird(FitxerEnCreacio(fBDEmpresaFinal)));
    PosaParametresConnexioFireBird(parConnexioEmpresa, fBDEmpresaServidor, fBDEmpresaFinal);
    fBDEmpresaFinal.clear();
    return true;
}

bool tZ72BD_DriverFireBird::Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parExercici, const QString& parNumEmpresa,
                                                    const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    QString exercici, numEmpresa;
    if (!EmpresaValida(parPrograma2, parExercici, parNumEmpresa, exercici, numEmpresa))
        return false;
    dal::Connection connexio;
    const QString fitxer = DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, exercici, numEmpresa);
    PosaParametresConnexioFireBird(connexio, parIPServidor, fitxer);
    if (connexio.Open()) {
        if (connexio.DropDatabase())
            return true;
        fDarrerError = connexio.LastError().message;
        return false;
    }
    const dal::DbError error = connexio.LastError();
    fDarrerError = error.message;
    if (error.isLoginRefused() || EsErrorXarxa(error))
        return false;
    // Another program holds it: the company is in use, not damaged, and stays.
    if (error.isDatabaseInUse()) {
        fDarrerError = QStringLiteral("La empresa %1 del ejercicio %2 está en uso y no se borra: %3.")
                           .arg(numEmpresa, exercici, MotiuEnUs(error.message));
        return false;
    }
    // A file of the company's name that does not open as a database: the engine cannot drop it, so the
    // file itself goes.
    const QString servidor = DonaServidorIP(parIPServidor);
    if (IsLocalServer(servidor) ? !QFileInfo::exists(DonaRutaBDFireBird(fitxer)) : error.isDatabaseMissing())
        return false;
    const auto fitxers = ServerFiles::ForServer(servidor);
    if (!fitxers->Delete(fitxer)) {
        fDarrerError = fitxers->LastError().isEmpty() ? error.message : fitxers->LastError();
        return false;
    }
    return true;
}

bool tZ72BD_DriverFireBird::Driver_EsborraDUP(dal::Connection& parConnexioBDComu, const QString& parRutaDup)
{
    fDarrerError.clear();
    if (!parConnexioBDComu.Connected()) {
        fDarrerError = QStringLiteral("La base de datos común no está abierta");
        return false;
    }
    const QString local = QDir::cleanPath(ServerPathToLocal(parRutaDup));
    const QString carpetaDup = QDir::cleanPath(ServerPathToLocal(DonaCarpetaDuplicatsFireBird(QString())));
    if (!parRutaDup.endsWith(QLatin1String(".dup"), Qt::CaseInsensitive) || QFileInfo(local).path() != carpetaDup) {
        fDarrerError = QStringLiteral("No es un duplicado: ") + parRutaDup;
        return false;
    }
    const auto fitxers = ServerFiles::ForServer(ServidorDeConnexio(parConnexioBDComu));
    if (!fitxers->Delete(parRutaDup)) {
        fDarrerError = fitxers->LastError();
        return false;
    }
    return true;
}

bool tZ72BD_DriverFireBird::Driver_CreaCarpeta(dal::Connection& parConnexioBDComu, const QString& parRutaCarpeta)
{
    fDarrerError.clear();
    if (!parConnexioBDComu.Connected()) {
        fDarrerError = QStringLiteral("La base de datos común no está abierta");
        return false;
    }
    const auto fitxers = ServerFiles::ForServer(ServidorDeConnexio(parConnexioBDComu));
    if (!fitxers->CreateFolder(parRutaCarpeta)) {
        fDarrerError = fitxers->LastError();
        return false;
    }
    return true;
}

int tZ72BD_DriverFireBird::Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa,
                                                        const QString& /*parPrograma2*/, const QString& /*parIpServidor*/,
                                                        const QString& /*parExercici*/, const QString& /*parNumEmpresa*/,
                                                        const QString& /*parDiscEmpresesFireBird*/)
{
    fDarrerError.clear();
    // The monitoring tables list the attachments of the database this connection is on, by
    // whatever name each reached it: one that attached before the file was renamed is counted too.
    // The engine's own attachments (cache writer, garbage collector) are no connections.
    dal::Query q(parConnexioEmpresa, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    return LlegeixComptador(q);
}

int tZ72BD_DriverFireBird::Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parExercici, const QString& parNumEmpresa,
                                                    const QString& parNouPrograma2, const QString& parNouNumEmpresa,
                                                    const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    QString exercici, numEmpresa, nouExercici, nouNumEmpresa;
    if (!EmpresaValida(parPrograma2, parExercici, parNumEmpresa, exercici, numEmpresa))
        return 3;
    if (!EmpresaValida(parNouPrograma2, parExercici, parNouNumEmpresa, nouExercici, nouNumEmpresa))
        return 2;
    const auto nom = [&](const QString& programa, const QString& empresa) {
        return programa + u'_' + exercici + u'_' + empresa + QStringLiteral(".GDB");
    };
    const auto fitxers = ServerFiles::ForServer(DonaServidorIP(parIPServidor));
    const int resultat = fitxers->Rename(DonaCarpetaDadesFireBird(parDiscEmpresesFireBird),
                                         nom(parPrograma2, numEmpresa), nom(parNouPrograma2, nouNumEmpresa));
    if (resultat != 0)
        fDarrerError = fitxers->LastError();
    return resultat;
}

QString tZ72BD_DriverFireBird::Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,
                                                        tZ72DriverElementDefs parElementsAIncloure)
{
    return DonaDDLCrearTaulaFireBird(parDefTaula, parElementsAIncloure);
}

QList<ServerFiles::File> tZ72BD_DriverFireBird::NomsFitxers(const QString& parIPServidor, const QString& parCarpeta,
                                                           const QString& parPatro)
{
    QList<ServerFiles::File> fitxers;
    const auto servidor = ServerFiles::ForServer(DonaServidorIP(parIPServidor));
    if (!servidor->List(parCarpeta, parPatro, fitxers)) {
        fDarrerError = servidor->LastError();
        throw Exception(fDarrerError);
    }
    return fitxers;
}

QStringList tZ72BD_DriverFireBird::ExercicisPresents(const QString& parIPServidor, const QString& parPrograma2,
                                                     const QString& parCarpeta, const QString& parEmpresa)
{
    QStringList anys;
    const int p = int(parPrograma2.size()) + 1;
    const QString patro = parPrograma2 + QStringLiteral("_????_") + parEmpresa + QStringLiteral(".GDB");
    for (const ServerFiles::File& f : NomsFitxers(parIPServidor, parCarpeta, patro)) {
        const QString any = f.name.mid(p, 4);
        if (NomesDigits(any) && NomesDigits(f.name.mid(p + 5, 4)))
            anys << any;
    }
    return Ordenada(anys);
}

QStringList tZ72BD_DriverFireBird::Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,
                                                              const QString& parDiscEmpresesFireBird,
                                                              dal::Connection& /*parConnexio*/,
                                                              const QString& parFiltreEmpresa)
{
    QString empresa;
    if (!IniciaLlista(parPrograma2, parFiltreEmpresa, FormataNumEmpresa, empresa))
        return QStringList();
    const QString carpeta = DonaCarpetaDadesFireBird(parDiscEmpresesFireBird);
    if (empresa.isEmpty())
        return ExercicisPresents(parIPServidor, parPrograma2, carpeta);
    return ExercicisPresents(parIPServidor, parPrograma2, carpeta, empresa);
}

QStringList tZ72BD_DriverFireBird::Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                             const QString& parDiscEmpresesFireBird,
                                                             dal::Connection& /*parConnexio*/,
                                                             const QString& parFiltreExercici)
{
    QString filtre;
    if (!IniciaLlista(parPrograma2, parFiltreExercici, FormataExercici, filtre))
        return QStringList();
    const QString carpeta = DonaCarpetaDadesFireBird(parDiscEmpresesFireBird);
    const QStringList anys =
        filtre.isEmpty() ? ExercicisPresents(parIPServidor, parPrograma2, carpeta) : QStringList{filtre};
    QStringList empreses;
    const int p = int(parPrograma2.size()) + 6;
    for (const QString& any : std::as_const(anys)) {
        for (const ServerFiles::File& f :
             NomsFitxers(parIPServidor, carpeta, parPrograma2 + u'_' + any + QStringLiteral("_????.GDB"))) {
            const QString numero = f.name.mid(p, 4);
            if (numero.size() == 4 && NomesDigits(numero))
                empreses << any + kSep + numero + kSep;
        }
    }
    return Ordenada(empreses);
}

void tZ72BD_DriverFireBird::Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                    const QString& parDiscEmpresesFireBird,
                                                    dal::Connection& /*parConnexio*/, QStringList& parLlistaEmpreses)
{
    fDarrerError.clear();
    if (parLlistaEmpreses.isEmpty())
        return;
    CodiOFalla(parPrograma2);
    const QString entrada = parLlistaEmpreses.first();
    QString exercici = FormataExercici(DonaCampN(entrada, 1, kSep).trimmed());
    const QString numEmpresa = FormataNumEmpresa(DonaCampN(entrada, 2, kSep).trimmed());
    parLlistaEmpreses.clear();
    // An entry without company number names no database: nothing comes back.
    if (numEmpresa.isEmpty())
        return;
    if (exercici.isEmpty())
        exercici = QStringLiteral("0000");
    QString nom;
    bool ok = NomesDigits(exercici) && NomesDigits(numEmpresa);
    if (ok) {
        dal::Connection connexio;
        PosaParametresConnexioFireBird(connexio, parIPServidor,
                                       DonaFitxerBDEmpresaFireBird(parDiscEmpresesFireBird, parPrograma2, exercici,
                                                                   numEmpresa));
        ok = connexio.Open();
        if (ok) {
            dal::Query q(connexio, QStringLiteral("SELECT I_EMPRESA FROM ") + parPrograma2
                                       + QStringLiteral("INI {LIMIT(1)}"));
            ok = q.Open();
            if (ok && !q.Eof())
                nom = q.Value(0).toString().trimmed();
            if (!ok)
                fDarrerError = q.LastError().message;
        } else {
            fDarrerError = connexio.LastError().message;
        }
    }
    if (!ok)
        nom.clear();
    parLlistaEmpreses << exercici + kSep + numEmpresa + kSep + nom + kSep
                             + (ok ? QStringLiteral("OK") : QStringLiteral("ER"));
}

QStringList tZ72BD_DriverFireBird::Driver_DonaLlistaDuplicats(const QString& parIPServidor, const QString& parPrograma2,
                                                              const QString& parDiscEmpresesFireBird,
                                                              dal::Connection& /*parConnexio*/)
{
    fDarrerError.clear();
    CodiOFalla(parPrograma2);
    QStringList duplicats;
    for (const ServerFiles::File& f : NomsFitxers(parIPServidor, DonaCarpetaDuplicatsFireBird(parDiscEmpresesFireBird),
                                                  parPrograma2 + QStringLiteral("_????_????*.dup")))
        duplicats << DonaEntradaDuplicat(f.name + u'#' + QString::number(f.size));
    return duplicats;
}

QString tZ72BD_DriverFireBird::Driver_DonaValorConstantCamp(const QVariant& parValor)
{
    return DonaValorConstantCampFireBird(parValor);
}

QString tZ72BD_DriverFireBird::Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,
                                                             tZ72Constraints parConstraints, quint16 parLongitud,
                                                             quint8 parDecimals, const QVariant& parValorPerDefecte,
                                                             tZ72DriverTipusDefCamp parInfo)
{
    return DonaCadenaDefincioCampFireBird(parNomCamp, parTipus, parConstraints, parLongitud, parDecimals,
                                          parValorPerDefecte, parInfo);
}
