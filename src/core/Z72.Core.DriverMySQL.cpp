/*
 * Drives a MySQL server, where each database of the program is a schema whose name is built from
 * the server address. The address is split into host, port, login and name prefixes; the driver's
 * methods use those names and parameters to open, create, list, rename and drop schemas. Marker
 * tables tell finished schemas from abandoned ones: the common database gets a row in its marker
 * last, a company loses its marker last. A company goes through Driver_ComencaBDEmpresa, then
 * Driver_CompletaBDEmpresa or Driver_AbandonaBDEmpresa, which share the pending name. The text of
 * a failure is left in fDarrerError, though some operations raise Exception instead.
 */
#include "Z72.Core.DriverMySQL.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.MySQLDDL.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {

// One separator serves two purposes: it splits the server address (user in field 2, password in
// field 3) and joins the fields of the company entries returned, so DonaCampN can take both apart.
const QString kSep = QString(SeparadorLlistaDriver);
// The most entries one call of Driver_DonaInfoEmpreses looks at. Entries past the tenth do not
// come back from that call, so a caller with 25 companies has to ask in lots of 10, 10 and 5.
constexpr int kLotInfoEmpreses = 10;

// A prefix of the server field: the text before the first `marca` (empty without it); when it
// holds `altra`, only what follows its first `altra`.
QString PrefixServidor(const QString& servidor, char16_t marca, char16_t altra)
{
    // The two prefixes may come in either order. In "AB#CD%host", the mark "#" gives "AB" and the
    // mark "%" first cuts "AB#CD", then keeps "CD". In "CD%AB#host" the results are the same,
    // because the text up to the other mark is cut off.
    const qsizetype m = servidor.indexOf(marca);
    if (m < 0)
        return QString();
    const QString t = servidor.left(m);
    const qsizetype a = t.indexOf(altra);
    return a >= 0 ? t.mid(a + 1) : t;
}

// The name of one of the four shared databases: database prefix, "Z72", common prefix, cua.
QString NomBDCompartida(const QString& ip, const char* cua)
{
    // For the server "AB#CD%host" and the ending "_%1" this gives "ABZ72CD_%1"; with no prefixes
    // it gives "Z72_%1". Place markers in the ending are left for the caller to fill with arg().
    const QString s = DonaServidorIP(ip);
    return DonaPrefixBD(s) + QStringLiteral("Z72") + DonaPrefixBDComu(s) + QLatin1String(cua);
}

// A text inside a LIKE pattern whose escape character is "!".
QString EscapaLike(const QString& text)
{
    // The "!" has to be doubled first: done last, it would also double the ones just put before
    // "_" and "%". "Z72_" becomes "Z72!_"; left as it was, its "_" would match any character. The
    // query must say ESCAPE '!' for this to work.
    QString t = text;
    t.replace(u'!', QStringLiteral("!!"));
    t.replace(u'_', QStringLiteral("!_"));
    t.replace(u'%', QStringLiteral("!%"));
    return t;
}

// The message is looked at as well as the error's class, so a refusal that isLoginRefused() does
// not recognise still counts. In Obre this test comes before the one for an unreachable server.
bool EsAccesDenegat(const dal::DbError& e)
{
    return e.isLoginRefused() || e.message.toUpper().contains(QLatin1String("ACCESS DENIED FOR USER"));
}

// This decides whether a database may be taken as missing: an error recognised here stops Obre's
// callers from trying to create anything, while one that is neither this nor a refusal is read as
// "the database does not exist".
bool EsServidorInaccessible(const dal::DbError& e)
{
    const QString m = e.message.toUpper();
    return e.isUnreachable() || m.contains(QLatin1String("UNKNOWN MYSQL SERVER HOST"))
           || m.contains(QLatin1String("SERVER HAS GONE AWAY"));
}

// Year and company of a listed database name padded to `mida`: four digits at `posicio`
// (from 0) and four more after the separator.
bool AnyIEmpresa(const QString& nom, int posicio, int mida, QString& any, QString& empresa)
{
    // With posicio 7 and mida 16, "Z72_AC_2024_0001" gives year "2024" (from 7) and company "0001"
    // (from 12). leftJustified pads a short name, so mid() has blanks to read and the digit test
    // fails, but it does not cut a long one: "Z72_AC_2024_00012" keeps 17 characters and is
    // refused by its size.
    const QString ple = nom.leftJustified(mida, u' ');
    any = ple.mid(posicio, 4);
    empresa = ple.mid(posicio + 5, 4);
    return ple.size() == mida && NomesDigits(any) && any.size() == 4 && NomesDigits(empresa) && empresa.size() == 4;
}

// A stored program's own CREATE text as the server keeps it, without its DEFINER clause (the
// program is recreated by the user who runs the rename).
QString SenseDefiner(const QString& text)
{
    // The user and the host may each be in backquotes, in single quotes or bare, and the host may
    // be absent. The blanks after the clause are part of the match, so "CREATE DEFINER=u@h
    // PROCEDURE p()" becomes "CREATE PROCEDURE p()". Creating a program in another account's name
    // would need extra privileges on the server.
    static const QRegularExpression definer(
        QStringLiteral("\\bDEFINER\\s*=\\s*(`[^`]*`|'[^']*'|[^\\s@]+)(@(`[^`]*`|'[^']*'|\\S+))?\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    const QRegularExpressionMatch m = definer.match(t);
    if (m.hasMatch())
        t.remove(m.capturedStart(), m.capturedLength());
    return t;
}

}  // namespace

// ---- Names and parameters -----------------------------------------------------------------

QString DonaPrefixBD(const QString& parServidor)
{
    // This prefix goes before the names of the shared databases and of the companies alike, so one
    // server can hold several separate sets of schemas. Without a "#" in the address it is empty.
    return PrefixServidor(parServidor, u'#', u'%');
}

// Used in the names of the shared databases but not in company names: two addresses that differ
// just in this prefix have their own common databases and see the same companies.
QString DonaPrefixBDComu(const QString& parServidor)
{
    return PrefixServidor(parServidor, u'%', u'#');
}

// Cuts up to the first "#" and then up to the first "%" of what is left. "AB#CD%host:3307" goes
// through "CD%host:3307" to "host:3307"; "CD%AB#host" is done after the first cut. A port stays on
// the result and is split off by PosaParametresConnexioMySQL.
QString DonaHostMySQL(const QString& parServidor)
{
    QString t = parServidor;
    const qsizetype h = t.indexOf(u'#');
    if (h >= 0)
        t = t.mid(h + 1);
    const qsizetype p = t.indexOf(u'%');
    if (p >= 0)
        t = t.mid(p + 1);
    return t;
}

// The place marker takes the code that CodiBDComu gives, so "VQ" on an address without prefixes
// opens "Z72_VQ".
QString DonaPlantillaBDComuMySQL(const QString& parIPServidor)
{
    return NomBDCompartida(parIPServidor, "_%1");
}

// Two markers, filled in one arg() call with the product code and the revision year: "VQ" and
// "2024" give "Z72VQINSTAL2024" when the address has no prefixes.
QString DonaPlantillaBDInstaladorMySQL(const QString& parIPServidor)
{
    return NomBDCompartida(parIPServidor, "%1INSTAL%2");
}

QString DonaNomBDTextesiAnnexesMySQL(const QString& parIPServidor)
{
    return NomBDCompartida(parIPServidor, "_Z72");
}

QString DonaNomBDCorrespondenciaMySQL(const QString& parIPServidor)
{
    return NomBDCompartida(parIPServidor, "_Z72CORRESPONDENCIA");
}

QString DonaNomBDEmpresaMySQL(const QString& parIPServidor, const QString& parPrograma2, const QString& parExercici,
                              const QString& parNumEmpresa)
{
    const QString any = FormataExercici(parExercici.trimmed());
    const QString empresa = FormataNumEmpresa(parNumEmpresa.trimmed());
    // A code of two letters or more takes three characters here: "AC" gives "AC_", while the
    // longer "ACX" gives "ACC". That fixed width puts the year 7 characters after the prefix and
    // makes the name 16 characters long after it, as in "Z72_AC_2024_0001". AnyIEmpresa's callers
    // and PatroEmpreses rely on this layout, so a change here must be made there too.
    const QString modul = parPrograma2.size() == 2 ? parPrograma2 + u'_' : parPrograma2.left(2) + u'C';
    return DonaPrefixBD(DonaServidorIP(parIPServidor)) + QStringLiteral("Z72_") + modul + any + u'_' + empresa;
}

void PosaParametresConnexioMySQL(dal::Connection& parConnexio, const QString& parIPServidor,
                                 const QString& parDataBaseName, const QStringList& parArguments)
{
    // New parameters apply on the next open: an open connection would stay on the old database.
    if (parConnexio.Connected())
        parConnexio.Close();
    QString host = DonaHostMySQL(DonaServidorIP(parIPServidor));
    QString port;
    // "host:3307" is split into "host" and "3307". Without a colon no Port parameter is written,
    // which leaves the choice of port to the connection layer.
    const qsizetype dosPunts = host.indexOf(u':');
    if (dosPunts >= 0) {
        port = host.mid(dosPunts + 1, 100);
        host = host.left(dosPunts);
    }
    // Params() gives the connection's own list, not a copy, so clearing it removes whatever the
    // connection was set up for before, such as another database or the SSL entries.
    QStringList& p = parConnexio.Params();
    p.clear();
    if (!port.isEmpty())
        p << QStringLiteral("Port=") + port;
    p << QStringLiteral("Server=") + host << QStringLiteral("Protocol=TCPIP") << QStringLiteral("DriverID=MySQL");
    // An empty name makes a connection to the server itself. CREATE DATABASE and DROP DATABASE are
    // run over such a connection in this driver, and its session is not counted as a user of any
    // schema because it has selected none.
    if (!parDataBaseName.isEmpty())
        p << QStringLiteral("Database=") + parDataBaseName;
    p << QStringLiteral("User_Name=") + DonaCampN(parIPServidor, 2, kSep)
      << QStringLiteral("Password=") + TransformaClauServidor(DonaCampN(parIPServidor, 3, kSep))
      << QStringLiteral("LoginTimeOut=5") << QStringLiteral("Compress=True");
    // SSL is asked for on the program's command line, not in the address. The comparison ignores
    // case, so "/ssl" and "-SSL" both turn it on.
    bool ssl = false;
    for (const QString& a : parArguments) {
        const QString m = a.toUpper();
        if (m == QLatin1String("/SSL") || m == QLatin1String("-SSL"))
            ssl = true;
    }
    if (ssl) {
        // The file names are resolved against the install root, so they do not depend on the
        // folder the program was started from.
        const QDir arrel(InstallRoot());
        p << QStringLiteral("UseSSL=true")
          << QStringLiteral("SSL_key=") + arrel.filePath(QLatin1String(FitxerClauClientMySQL))
          << QStringLiteral("SSL_cert=") + arrel.filePath(QLatin1String(FitxerCertificatClientMySQL));
        const QString ca = arrel.filePath(QLatin1String(FitxerCAServidorMySQL));
        if (QFileInfo::exists(ca))
            p << QStringLiteral("SSL_ca=") + ca;
    }
}

// ---- The driver ---------------------------------------------------------------------------

tZ72BD_DriverMySQL::tZ72BD_DriverMySQL()
    : tZ72BD_Driver(te_MySql)
{
}

// The driver sets up its connections through this method, so the SSL switch of the command line
// reaches them all. QCoreApplication::arguments() needs an application object; when there is none,
// an empty list is passed and the switch counts as absent.
void tZ72BD_DriverMySQL::Driver_PosaConnectionParams(dal::Connection& parConnection, const QString& parIP,
                                                     const QString& parDataBaseName)
{
    PosaParametresConnexioMySQL(parConnection, parIP, parDataBaseName,
                                QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

// Tries to open one schema and sorts the outcome into four cases, so that callers can tell "create
// it" from "leave it alone". Unless the outcome is Oberta the connection is closed, with the
// server's message kept in fDarrerError.
tZ72BD_DriverMySQL::Obertura tZ72BD_DriverMySQL::Obre(dal::Connection& parConnexio, const QString& parIPServidor,
                                                      const QString& parNomBD)
{
    // QuoteMySqlIdentifier gives an empty text for a name it does not accept. The connection is
    // closed in that case, as a caller that looks at Connected() would otherwise go on working in
    // the previous database.
    if (dal::QuoteMySqlIdentifier(parNomBD).isEmpty()) {
        if (parConnexio.Connected())
            parConnexio.Close();
        fDarrerError = QStringLiteral("Nombre de base de datos no válido: ") + parNomBD;
        return Obertura::Inaccessible;
    }
    Driver_PosaConnectionParams(parConnexio, parIPServidor, parNomBD);
    if (parConnexio.Open())
        return Obertura::Oberta;
    const dal::DbError error = parConnexio.LastError();
    fDarrerError = error.message;
    if (EsAccesDenegat(error))
        return Obertura::Refusada;
    if (EsServidorInaccessible(error))
        return Obertura::Inaccessible;
    // Whatever is neither a refusal nor an unreachable server lands here, and callers may go on to
    // create the database. If it exists after all, CREATE DATABASE fails, since it is sent without
    // IF NOT EXISTS, and the existing one is not touched.
    return Obertura::Falta;
}

bool tZ72BD_DriverMySQL::CreaBaseDades(const QString& parIPServidor, const QString& parNomBD, const char* parOpcions)
{
    // A database name cannot be sent as a query parameter, so it goes into the statement as quoted
    // text, and a name that cannot be quoted is refused before any connection is made.
    const QString nom = dal::QuoteMySqlIdentifier(parNomBD);
    if (nom.isEmpty()) {
        fDarrerError = QStringLiteral("Nombre de base de datos no válido: ") + parNomBD;
        return false;
    }
    // A connection of its own, with no database selected: the one being created does not exist
    // yet, so the caller's connection could not open on it.
    dal::Connection servidor;
    Driver_PosaConnectionParams(servidor, parIPServidor, QString());
    if (!servidor.Open()) {
        fDarrerError = servidor.LastError().message;
        return false;
    }
    return ExecutaScript(servidor, QStringLiteral("CREATE DATABASE ") + nom + QLatin1String(parOpcions));
}

// Opens a shared database or makes it, and hands the new, still empty schema to parCrea to add its
// tables. An existing schema is returned as it is, without parCrea. If it can be neither opened
// nor created the connection just stays closed, but a failure to open it right after creating it
// goes through ObreOFalla.
void tZ72BD_DriverMySQL::ObreCompartida(const QString& parIPServidor, const QString& parNomBD,
                                        dal::Connection& parConnexio,
                                        const std::function<void(dal::Connection&)>& parCrea)
{
    switch (Obre(parConnexio, parIPServidor, parNomBD)) {
    case Obertura::Oberta:
        return;
    case Obertura::Inaccessible:
        return;
    // A refusal also leads to an attempt at creation, because MySQL answers "access denied" for a
    // schema the account has no rights on, whether or not it exists. When the login itself is
    // wrong, CreaBaseDades cannot connect either and nothing is made.
    case Obertura::Refusada:
    case Obertura::Falta:
        break;
    }
    if (!CreaBaseDades(parIPServidor, parNomBD, " CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci")) {
        Driver_PosaConnectionParams(parConnexio, parIPServidor, parNomBD);
        return;
    }
    Driver_PosaConnectionParams(parConnexio, parIPServidor, parNomBD);
    ObreOFalla(parConnexio);
    parCrea(parConnexio);
}

namespace {

// Widens a VARCHAR column of USUARIOS to parAmplada when it is narrower (the password columns
// that now hold hashes and encrypted values). False when it failed.
bool AmpliaColumnaUsuaris(dal::Connection& parConnexio, const QString& parColumna, int parAmplada)
{
    // Stays at -1 when the table has no such column, which counts as success below: a product
    // without that setting has nothing to widen.
    qint64 actual = -1;
    {
        // The inner block ends the query before the commit and the ALTER TABLE that follow on the
        // same connection.
        dal::Query q(parConnexio, QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'USUARIOS' "
                                                 "AND COLUMN_NAME = :C"));
        q.SetParam(QStringLiteral("C"), parColumna);
        if (!q.Open())
            return false;
        if (!q.Eof() && !q.IsNull(0))
            actual = q.Value(0).toLongLong();
    }
    parConnexio.Commit();
    // With a wanted width of 100, a column of 41 is altered, while one of 100 or 255 is left
    // alone. Text already stored is therefore not cut, and running this at each start costs one
    // query per column once the widths are right.
    if (actual < 0 || actual >= parAmplada)
        return true;
    // A column name cannot be a query parameter, so parColumna goes into the statement as it
    // comes; callers pass fixed names, not text from outside.
    return parConnexio.ExecSQL(QStringLiteral("ALTER TABLE USUARIOS MODIFY ") + parColumna
                               + QStringLiteral(" VARCHAR(") + QString::number(parAmplada) + u')')
           && parConnexio.Commit();
}

}  // namespace

// Brings the users table of an existing common database up to date. It runs each time a whole
// database is opened, so each step first looks at what is there. The steps shared by the products
// put up with a failure, while the per-product columns use the "OFalla" calls, whose errors go up
// through Driver_ObraBDComu.
void tZ72BD_DriverMySQL::ActualitzaUsuaris(dal::Connection& parConnexio, const QString& parPrograma2B)
{
    QStringList camps;
    QString error;
    // The activity column; any failure here leaves the table as it is.
    if (CampsUsuaris(parConnexio, camps, error) && !camps.contains(QLatin1String("U_A_ACTIVO"))) {
        if (ExecutaScript(parConnexio, QStringLiteral("ALTER TABLE USUARIOS ADD U_A_ACTIVO VARCHAR(20) AFTER U_IMAGEN")))
            parConnexio.Commit();
    }
    // The password columns widened for hashes and encrypted values; a failure leaves them as
    // they are (a password that does not fit is then refused when stored, never cut).
    AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_CLAVE"), kAmpladaClauUsuari);
    AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_SMTP_C"), kAmpladaSecretUsuari);
    AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_POP3_C"), kAmpladaSecretUsuari);
    // Per product; these errors reach the caller.
    if (parPrograma2B == QLatin1String("VQ") || parPrograma2B == QLatin1String("PW")) {
        camps = CampsUsuarisOFalla(parConnexio);
        if (!camps.contains(QLatin1String("U_LTF_COD"))) {
            // The order matters: the next statement places U_LTF_CFG after this column. U_LTF_CFG
            // starts with 100 characters and is widened at the end of the method like the other
            // encrypted settings.
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_LTF_COD VARCHAR(41) AFTER U_LTC_CFG"));
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_LTF_CFG VARCHAR(100) AFTER U_LTF_COD"));
            // U_LTC_CFG is widened below with the other encrypted settings (never narrowed).
        }
        if (parPrograma2B == QLatin1String("VQ")) {
            camps = CampsUsuarisOFalla(parConnexio);
            if (!camps.contains(QLatin1String("U_TPTDMH"))) {
                // Both new columns are placed right after U_TPTTAC, so the one added second pushes
                // in before the first: the order in the table ends as U_TPTTAC, U_TPTDMH,
                // U_TPTDMV.
                ExecutaOFalla(parConnexio,
                              QStringLiteral("ALTER TABLE USUARIOS ADD U_TPTDMV LONGBLOB AFTER U_TPTTAC"));
                ExecutaOFalla(parConnexio,
                              QStringLiteral("ALTER TABLE USUARIOS ADD U_TPTDMH LONGBLOB AFTER U_TPTTAC"));
            }
        }
    } else if (parPrograma2B == QLatin1String("JX")) {
        camps = CampsUsuarisOFalla(parConnexio);
        if (!camps.contains(QLatin1String("U_ICONOS_M")))
            ExecutaOFalla(parConnexio,
                          QStringLiteral("ALTER TABLE USUARIOS ADD U_ICONOS_M VARCHAR(18) AFTER U_ICONOS"));
    }
    // The card-reader and loyalty settings hold keys, kept encrypted: wider than the typed text.
    AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_LTC_CFG"), kAmpladaSecretUsuari);
    AmpliaColumnaUsuaris(parConnexio, QStringLiteral("U_LTF_CFG"), kAmpladaSecretUsuari);
}

// The test is a real opening of the common database with creation allowed, so testing a server
// that has none also makes it there. An exception from that work becomes the text in fDarrerError
// instead of reaching the caller.
tZ72DriverResultatTestConnexio tZ72BD_DriverMySQL::Driver_TestConnexioServidor(const QString& parIPServidor,
                                                                               const QString& parPrograma2B)
{
    fDarrerError.clear();
    dal::Connection connexio;
    bool usuariOk = true;
    try {
        Driver_ObraBDComu(parIPServidor, parPrograma2B, connexio, usuariOk, true);
    } catch (const Exception& e) {
        fDarrerError = e.message();
    }
    // Read before Close(), which would make the answer false in each case.
    const bool connectat = connexio.Connected();
    connexio.Close();
    if (connectat)
        return te_rtc_Si;
    // The user flag is cleared just when the server refused the login. An unreachable server, an
    // invalid product code and a damaged database all leave the connection closed with the flag
    // still true, and so answer te_rtc_No.
    return usuariOk ? te_rtc_No : te_rtc_UsuariPswIncorrecte;
}

// Opens the common database, repairs one that was left half made and creates a missing one when
// allowed. The caller reads the result from the connection: open means ready for use. When it is
// closed, parUsuariiPswOk, the fBDComuDanyada fields and fDarrerError say why.
void tZ72BD_DriverMySQL::Driver_ObraBDComu(const QString& parIPServidor, const QString& parPrograma2B,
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
    // Import settings and devices only for the products that have them.
    QStringList noms = DonaNomsTaulesBDComu();
    // The shortened list is used both to check an existing database and to create a new one, so a
    // table left out is not reported as missing later. "VQ" keeps both optional tables, "YF" keeps
    // CFGDSP but not CONFIGIMPORT, and "JX" has neither.
    if (!QStringList({"KD", "PW", "VQ", "LQ"}).contains(codi))
        noms.removeAll(QStringLiteral("CONFIGIMPORT"));
    if (!QStringList({"VQ", "PW", "YF"}).contains(codi))
        noms.removeAll(QStringLiteral("CFGDSP"));
    const QString nom = DonaPlantillaBDComuMySQL(parIPServidor).arg(codi);
    switch (Obre(parConnection, parIPServidor, nom)) {
    case Obertura::Oberta:
        switch (EstatBDComu(parConnection, codi, noms, nom)) {
        case EstatCreacio::Sencera:
            // Left-over companies are cleared here since this is a moment with an open connection
            // to a server known to be good. It comes before ActualitzaUsuaris, which may raise and
            // would otherwise skip it.
            EsborraEmpresesAMitges(parConnection, parIPServidor);
            ActualitzaUsuaris(parConnection, codi);
            return;
        case EstatCreacio::Danyada:
            // A damaged database stays on the server untouched, with the connection closed so that
            // nobody works in it; Driver_ApartaBDComuDanyada is the way to get it out of the way.
            parConnection.Close();
            return;
        case EstatCreacio::AMitges:
            // A creation that never finished: nobody's data; it is made again from the start.
            parConnection.Close();
            // The half-made schema has to be gone before the creation below, which fails on an
            // existing name. When creation is not allowed, or the drop fails, the connection stays
            // closed and the schema stays as it was.
            if (!parCalCrearSiNoExisteix || !EsborraBaseDades(parIPServidor, nom))
                return;
            break;
        }
        break;
    case Obertura::Refusada:
        // Unlike in ObreCompartida, a refusal ends here without an attempt at creation: the flag
        // lets the caller tell a bad login from a missing database.
        parUsuariiPswOk = false;
        return;
    case Obertura::Inaccessible:
        return;
    case Obertura::Falta:
        break;
    }
    if (!parCalCrearSiNoExisteix)
        return;
    PasCreacioBD();
    if (!CreaBaseDades(parIPServidor, nom, " CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci")) {
        Driver_PosaConnectionParams(parConnection, parIPServidor, nom);
        return;
    }
    Driver_PosaConnectionParams(parConnection, parIPServidor, nom);
    ObreOFalla(parConnection);
    // Whole or not at all: the marker table comes first and its row last, so that a schema whose
    // creation stopped half way is known as such at the next start.
    ExecutaOFalla(parConnection, QStringLiteral("CREATE TABLE ") + QLatin1String(kTaulaMarcaCreacio)
                                     + QStringLiteral(" (C_ID INT NOT NULL PRIMARY KEY)"));
    auto primerUsuari = DonaValorsPrimerUsuari(codi);
    primerUsuari.append({QStringLiteral("U_U_EMPRESA"), 0});
    primerUsuari.append({QStringLiteral("U_U_EJERCICIO"), 0});
    CreaTaulesBDComu(parConnection, codi, noms, primerUsuari, true);
    PasCreacioBD();
    // Until this row is in, the marker table counts 0 rows and EstatBDComu answers AMitges, so the
    // next opening that may create drops the schema and starts again. With the row the count is 1
    // and the schema is judged by its tables.
    ExecutaOFalla(parConnection, QStringLiteral("INSERT INTO ") + QLatin1String(kTaulaMarcaCreacio)
                                     + QStringLiteral(" (C_ID) VALUES (1)"));
    PasCreacioBD();
}

// Tells a whole common database from one whose creation stopped and from one that is damaged. Just
// one case lets the caller drop it: the marker table is there, can be read and has no row. What
// cannot be read, or lacks an expected table, is Danyada. The marker's row alone is not enough for
// Sencera, as the expected tables are looked for after it too.
tZ72BD_DriverMySQL::EstatCreacio tZ72BD_DriverMySQL::EstatBDComu(dal::Connection& parConnexio, const QString& parCodi,
                                                                 const QStringList& parNoms, const QString& parNomBD)
{
    QStringList presents;
    const bool llegides = LlegeixTaulesBD(parConnexio, presents);
    if (llegides && presents.contains(QLatin1String(kTaulaMarcaCreacio))) {
        bool marcada = false;
        {
            dal::Query q(parConnexio, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(kTaulaMarcaCreacio));
            if (!q.Open()) {
                // Not known whether it is whole: never dropped on a guess.
                MarcaBDComuDanyada(parNomBD, QStringLiteral("no se puede leer su marca de creación"));
                return EstatCreacio::Danyada;
            }
            marcada = !q.Eof() && q.Value(0).toInt() > 0;
        }
        parConnexio.Commit();
        if (!marcada)
            return EstatCreacio::AMitges;
    }
    // Databases made before the marker existed have none: their tables say whether they are whole.
    QStringList falten;
    for (const QString& taula : TaulesEsperadesBDComu(parCodi, parNoms))
        if (!presents.contains(taula))
            falten << taula;
    // When the table list could not be read, presents may be empty and falten would then name
    // every expected table. llegides is therefore tested as well, here and in the message, so that
    // an unreadable list is not reported as missing tables.
    if (llegides && falten.isEmpty())
        return EstatCreacio::Sencera;
    MarcaBDComuDanyada(parNomBD, llegides ? QStringLiteral("le faltan las tablas ") + falten.join(QStringLiteral(", "))
                                          : QStringLiteral("no se pueden leer sus tablas"));
    return EstatCreacio::Danyada;
}

// Drops a schema over a connection of its own that has no database selected. There is no IF
// EXISTS, so a name that is not there gives false like any other failure; an invalid name is
// refused before connecting.
bool tZ72BD_DriverMySQL::EsborraBaseDades(const QString& parIPServidor, const QString& parNomBD)
{
    const QString nom = dal::QuoteMySqlIdentifier(parNomBD);
    dal::Connection servidor;
    Driver_PosaConnectionParams(servidor, parIPServidor, QString());
    if (nom.isEmpty() || !servidor.Open()) {
        fDarrerError = nom.isEmpty() ? QStringLiteral("Nombre de base de datos no válido: ") + parNomBD
                                     : servidor.LastError().message;
        return false;
    }
    return ExecutaScript(servidor, QStringLiteral("DROP DATABASE ") + nom);
}

bool tZ72BD_DriverMySQL::Driver_ApartaBDComuDanyada(const QString& parIPServidor, const QString& parLloc,
                                                    QString& parNomApartat)
{
    fDarrerError.clear();
    // A schema cannot be renamed: it is dropped only when none of its tables holds a row.
    dal::Connection connexio;
    Driver_PosaConnectionParams(connexio, parIPServidor, parLloc);
    if (!connexio.Open()) {
        fDarrerError = connexio.LastError().message;
        return false;
    }
    QStringList taules;
    {
        // Views are left out by the BASE TABLE condition, as they hold no rows of their own.
        dal::Query q(connexio, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'"));
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return false;
        }
        for (; !q.Eof(); q.Next())
            taules << q.Value(0).toString();
    }
    // One row in one table is enough to refuse, and so is a table that cannot be quoted or read,
    // since it might hold data. The creation marker is a table like the rest: a database whose
    // creation had finished has a row in it and is refused, even when its other tables are empty.
    for (const QString& taula : taules) {
        const QString nomTaula = dal::QuoteMySqlIdentifier(taula);
        dal::Query q(connexio, QStringLiteral("SELECT 1 FROM ") + nomTaula + QStringLiteral(" LIMIT 1"));
        if (nomTaula.isEmpty() || !q.Open() || !q.Eof()) {
            fDarrerError = QStringLiteral("La base de datos %1 tiene datos (tabla %2): recupere una copia de seguridad.")
                               .arg(parLloc, taula);
            return false;
        }
    }
    // Closed first so that this program's own session is not in the schema being dropped.
    connexio.Close();
    if (!EsborraBaseDades(parIPServidor, parLloc))
        return false;
    // Empty, with true as the result, tells the caller that the database is gone and was not kept
    // under another name.
    parNomApartat.clear();
    return true;
}

void tZ72BD_DriverMySQL::Driver_ObraBDInstalador(const QString& parIPServidor, const QString& parPrograma2B,
                                                 const QString& parAnyRevisio, dal::Connection& parConnection)
{
    fDarrerError.clear();
    if (!InstaladorValid(parPrograma2B, parAnyRevisio))
        return;
    const QString nom = DonaPlantillaBDInstaladorMySQL(parIPServidor).arg(parPrograma2B, parAnyRevisio);
    ObreCompartida(parIPServidor, nom, parConnection, [&](dal::Connection& c) { CreaTaulesInstalador(c, true); });
}

void tZ72BD_DriverMySQL::Driver_ObraBDTextesiAnnexes(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    ObreCompartida(parIPServidor, DonaNomBDTextesiAnnexesMySQL(parIPServidor), parConnection,
                   [&](dal::Connection& c) { CreaTaulesTextesiAnnexes(c, true); });
}

void tZ72BD_DriverMySQL::Driver_ObraBDCorrespondencia(const QString& parIPServidor, dal::Connection& parConnection)
{
    fDarrerError.clear();
    ObreCompartida(parIPServidor, DonaNomBDCorrespondenciaMySQL(parIPServidor), parConnection,
                   [&](dal::Connection& c) { CreaTaulesCorrespondencia(c, false); });
    // Asked for on each call and not just after a creation, so that a database made earlier gets
    // its indexes as well.
    AsseguraIndexsCorrespondencia(parConnection);
}

// Opens an existing company and does not create one; the caller looks at Connected() to know the
// result. A company name that is not valid also closes whatever the connection had open, so the
// previous company is not taken for the one asked for.
void tZ72BD_DriverMySQL::Driver_ObraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                              const QString& parExercici, const QString& parNumEmpresa,
                                              const QString& /*parDiscEmpresesFireBird*/,
                                              dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    fBDEmpresaDanyada.clear();
    fBDEmpresaDanyadaMotiu.clear();
    const QString nom = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, parExercici, parNumEmpresa);
    if (!CodiValid(parPrograma2) || !NomesDigits(parExercici.trimmed()) || !NomesDigits(parNumEmpresa.trimmed())
        || dal::QuoteMySqlIdentifier(nom).isEmpty()) {
        if (parConnexioEmpresa.Connected())
            parConnexioEmpresa.Close();
        EmpresaNoValida();
        return;
    }
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, nom);
    if (!parConnexioEmpresa.Open()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return;
    }
    // A schema still marked as in the making is nobody's company: never opened as one.
    int marques = -1;
    {
        dal::Query q(parConnexioEmpresa, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :MARCA"));
        q.SetParam(QStringLiteral("MARCA"), QLatin1String(kTaulaEmpresaEnCreacio));
        if (q.Open() && !q.Eof())
            marques = q.Value(0).toInt();
    }
    parConnexioEmpresa.Commit();
    // Three cases: 0 is a finished company, a positive count one still being made, and -1 means
    // that the question itself failed. The last two both close the connection, so a company whose
    // state is unknown is not handed out as good.
    if (marques != 0) {
        fDarrerError = marques > 0 ? QStringLiteral("La empresa de la base de datos %1 no terminó de crearse: "
                                                    "vuelva a crearla.")
                                         .arg(nom)
                                   : parConnexioEmpresa.LastError().message;
        parConnexioEmpresa.Close();
    }
}

// The one place where the methods that create a company check its code, year and number and get
// its name in two forms: plain, for query parameters and messages, and quoted, for statements. A
// name that cannot be quoted is reported through EmpresaNoValida().
bool tZ72BD_DriverMySQL::NomBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                      const QString& parExercici, const QString& parNumEmpresa, QString& parNom,
                                      QString& parNomSQL)
{
    QString exercici, numEmpresa;
    if (!EmpresaValida(parPrograma2, parExercici, parNumEmpresa, exercici, numEmpresa))
        return false;
    parNom = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa);
    parNomSQL = dal::QuoteMySqlIdentifier(parNom);
    return !parNomSQL.isEmpty() || EmpresaNoValida();
}

// Makes an empty company schema and leaves the connection open on it. It writes no creation
// marker, so nothing tells an unfinished one apart afterwards; Driver_RenombraBDEmpresa uses it
// and undoes its own work. An existing name makes CREATE DATABASE fail, so a company already there
// is not taken over.
bool tZ72BD_DriverMySQL::Driver_CreaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                              const QString& parExercici, const QString& parNumEmpresa,
                                              const QString& /*parDiscEmpresesFireBird*/,
                                              dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    QString nom, nomSQL;
    if (!NomBDEmpresa(parIPServidor, parPrograma2, parExercici, parNumEmpresa, nom, nomSQL))
        return false;
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, QString());
    if (!parConnexioEmpresa.Open()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    const bool creada = ExecutaScript(parConnexioEmpresa, QStringLiteral("CREATE DATABASE ") + nomSQL
                                                               + QStringLiteral(" DEFAULT CHARACTER SET utf8mb4 "
                                                                                "DEFAULT COLLATE utf8mb4_spanish_ci;"));
    // The connection was opened without a database; it is closed here because the new parameters,
    // which name the schema, take effect on the next open.
    parConnexioEmpresa.Close();
    if (!creada)
        return false;
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, nom);
    if (!parConnexioEmpresa.Open()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        return false;
    }
    return true;
}

// Counts the sessions that have the schema selected, or gives -1 when that cannot be read. Callers
// compare with 0, so an unknown count stops them just as a session in use does. Both names are put
// in lower case because servers differ in how they keep the case of schema names.
int tZ72BD_DriverMySQL::ConnexionsA(dal::Connection& parServidor, const QString& parNomBD)
{
    dal::Query q(parServidor,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE lower(db)=lower(:BD)"));
    q.SetParam(QStringLiteral("BD"), parNomBD);
    if (!q.Open() || q.Eof())
        return -1;
    const int compte = q.Value(0).toInt();
    q.Close();
    return compte;
}

bool tZ72BD_DriverMySQL::Driver_ComencaBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& /*parDiscEmpresesFireBird*/,
                                                 dal::Connection& parConnexioEmpresa)
{
    fDarrerError.clear();
    // Forgets a creation that was neither completed nor abandoned. Its schema keeps the marker
    // table, so EsborraEmpresesAMitges can still find it.
    fEmpresaEnCreacio.clear();
    QString nom, nomSQL;
    if (!NomBDEmpresa(parIPServidor, parPrograma2, parExercici, parNumEmpresa, nom, nomSQL))
        return false;
    // Closed now so that the caller's connection is not left on another company if this fails, and
    // its own session is not counted below as someone using the schema.
    if (parConnexioEmpresa.Connected())
        parConnexioEmpresa.Close();
    dal::Connection servidor;
    Driver_PosaConnectionParams(servidor, parIPServidor, QString());
    if (!servidor.Open()) {
        fDarrerError = servidor.LastError().message;
        return false;
    }
    // What the name holds already: nothing, a company, or a creation that never finished (its marker, or
    // not even that: no table at all).
    bool existeix = false;
    int taules = 0;
    bool marcada = false;
    {
        // The LEFT JOIN starts from the schema, so one without tables still gives a row. No row
        // means the name is free; (0, 0) is an empty schema, (12, 0) a company, and (4, 1) a
        // creation that stopped after adding three tables to the marker. COALESCE is needed
        // because SUM over no table is NULL.
        dal::Query q(servidor, QStringLiteral("SELECT COUNT(t.TABLE_NAME), COALESCE(SUM(t.TABLE_NAME = :MARCA), 0) "
                                              "FROM information_schema.SCHEMATA s LEFT JOIN information_schema.TABLES t "
                                              "ON t.TABLE_SCHEMA = s.SCHEMA_NAME WHERE s.SCHEMA_NAME = :BD "
                                              "GROUP BY s.SCHEMA_NAME"));
        q.SetParam(QStringLiteral("BD"), nom);
        q.SetParam(QStringLiteral("MARCA"), QLatin1String(kTaulaEmpresaEnCreacio));
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return false;
        }
        if (!q.Eof()) {
            existeix = true;
            taules = q.Value(0).toInt();
            marcada = q.Value(1).toInt() > 0;
        }
    }
    servidor.Commit();
    if (existeix) {
        // Tables without a marker are a finished company and are not touched. An empty schema
        // passes, as it is what remains when a creation stops between CREATE DATABASE and the
        // marker table.
        if (taules > 0 && !marcada) {
            fDarrerError = QStringLiteral("La base de datos %1 ya existe").arg(nom);
            return false;
        }
        // Someone connected to it may be making it right now on another workstation.
        const int enUs = ConnexionsA(servidor, nom);
        if (enUs != 0) {
            fDarrerError = enUs < 0 ? servidor.LastError().message
                                    : QStringLiteral("La empresa de la base de datos %1 se está creando en otro puesto")
                                          .arg(nom);
            return false;
        }
        if (!ExecutaScript(servidor, QStringLiteral("DROP DATABASE ") + nomSQL))
            return false;
    }
    if (!ExecutaScript(servidor, QStringLiteral("CREATE DATABASE ") + nomSQL
                                     + QStringLiteral(" DEFAULT CHARACTER SET utf8mb4 DEFAULT COLLATE utf8mb4_spanish_ci")))
        return false;
    servidor.Close();
    PasCreacioBD();
    Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, nom);
    // The marker is the first table made in the new schema, so from here until
    // Driver_CompletaBDEmpresa any workstation can see that the company is not ready. When it
    // cannot be made the schema is dropped at once.
    if (!parConnexioEmpresa.Open()
        || !ExecutaScript(parConnexioEmpresa, QStringLiteral("CREATE TABLE ") + QLatin1String(kTaulaEmpresaEnCreacio)
                                                  + QStringLiteral(" (C_ID INT NOT NULL PRIMARY KEY)"))) {
        // Kept aside because EsborraBaseDades writes its own failure to fDarrerError; the caller
        // should read why the creation failed, not how the clean-up went.
        const QString motiu = fDarrerError.isEmpty() ? parConnexioEmpresa.LastError().message : fDarrerError;
        parConnexioEmpresa.Close();
        EsborraBaseDades(parIPServidor, nom);
        Driver_PosaConnectionParams(parConnexioEmpresa, parIPServidor, nom);
        fDarrerError = motiu;
        return false;
    }
    // Set last, so a failed start leaves nothing pending. There is one pending name per driver
    // object: a company has to be completed or abandoned before the next is begun.
    fEmpresaEnCreacio = nom;
    fEmpresaEnCreacioServidor = parIPServidor;
    return true;
}

bool tZ72BD_DriverMySQL::Driver_CompletaBDEmpresa(dal::Connection& parConnexioEmpresa)
{
    // With nothing pending there is nothing to finish, and true lets the caller carry on.
    if (fEmpresaEnCreacio.isEmpty())
        return true;
    fDarrerError.clear();
    // The data goes in before the marker comes off; the other way round, a failed commit would
    // leave an incomplete company that looks finished. On failure the pending name is kept, so
    // Driver_AbandonaBDEmpresa can still drop the schema.
    if (!parConnexioEmpresa.Connected() || !parConnexioEmpresa.Commit()) {
        fDarrerError = parConnexioEmpresa.LastError().message;
        if (fDarrerError.isEmpty())
            fDarrerError = QStringLiteral("Se ha cerrado la conexión con la empresa que se estaba creando");
        return false;
    }
    PasCreacioBD();
    // The last step: from here on the schema is a company.
    if (!ExecutaScript(parConnexioEmpresa, QStringLiteral("DROP TABLE ") + QLatin1String(kTaulaEmpresaEnCreacio)))
        return false;
    parConnexioEmpresa.Commit();
    fEmpresaEnCreacio.clear();
    return true;
}

bool tZ72BD_DriverMySQL::Driver_AbandonaBDEmpresa(dal::Connection& parConnexioEmpresa)
{
    // False tells the caller that no schema was removed here, as none was pending.
    if (fEmpresaEnCreacio.isEmpty())
        return false;
    const QString nom = fEmpresaEnCreacio;
    // Cleared before the drop, so a second call does nothing. If the drop fails, the schema still
    // has its marker and is left for EsborraEmpresesAMitges.
    fEmpresaEnCreacio.clear();
    parConnexioEmpresa.Close();
    // The failure that led here is worth more to the user than one of the clean-up, so it is put
    // back afterwards; the drop's own message stays just when there was none before.
    const QString motiu = fDarrerError;
    const bool esborrada = EsborraBaseDades(fEmpresaEnCreacioServidor, nom);
    Driver_PosaConnectionParams(parConnexioEmpresa, fEmpresaEnCreacioServidor, nom);
    if (!motiu.isEmpty())
        fDarrerError = motiu;
    return esborrada;
}

// Drops company schemas whose creation was cut short, on any workstation. It is a side task of
// opening the common database, so its errors are not reported: fDarrerError is put back as it was,
// and what cannot be dropped now is tried again at a later opening.
void tZ72BD_DriverMySQL::EsborraEmpresesAMitges(dal::Connection& parConnexio, const QString& parIPServidor)
{
    const QString motiu = fDarrerError;
    QStringList noms;
    {
        // Age is measured on the marker table with the server's clock, so the workstations' clocks
        // do not matter. A marker made at 10:00 is left alone at 10:05 and is eligible at 10:11,
        // which spares a creation still under way. The pattern, "ABZ72!_%" for the prefix "AB",
        // keeps the search inside this address's own companies.
        dal::Query q(parConnexio, QStringLiteral("SELECT TABLE_SCHEMA FROM information_schema.TABLES "
                                                 "WHERE TABLE_NAME = :MARCA AND TABLE_SCHEMA LIKE :PATRO ESCAPE '!' "
                                                 "AND CREATE_TIME < NOW() - INTERVAL 10 MINUTE"));
        q.SetParam(QStringLiteral("MARCA"), QLatin1String(kTaulaEmpresaEnCreacio));
        q.SetParam(QStringLiteral("PATRO"),
                   EscapaLike(DonaPrefixBD(DonaServidorIP(parIPServidor)) + QStringLiteral("Z72_")) + u'%');
        if (q.Open())
            for (; !q.Eof(); q.Next())
                noms << q.Value(0).toString();
    }
    parConnexio.Commit();
    for (const QString& nom : noms) {
        const QString nomSQL = dal::QuoteMySqlIdentifier(nom);
        // Age alone is not enough: a slow creation may last longer, but it keeps a session in the
        // schema. A count of -1 also leaves it in place.
        if (!nomSQL.isEmpty() && ConnexionsA(parConnexio, nom) == 0)
            ExecutaScript(parConnexio, QStringLiteral("DROP DATABASE ") + nomSQL);
        parConnexio.Commit();
    }
    fDarrerError = motiu;
}

// The server drops a closed session from its list a moment after the client has gone (a
// client's close does not wait for it): a connection this program has just closed (the company
// itself, a list's name reader) is waited for, up to two seconds, before a count above
// parPropies (the sessions the caller holds itself) is believed.
int tZ72BD_DriverMySQL::ComptaSessionsAssentades(dal::Query& parQuery, int parPropies)
{
    // Callers must have cleared fDarrerError: it is how a failed reading is noticed, and an old
    // message would end the wait before it began.
    int sessions = LlegeixComptador(parQuery);
    QDeadlineTimer limit(2000);
    // With parPropies at 1 and a first count of 2, the count is read again every 50 ms. It returns
    // as soon as it falls to 1; a session that is really in use still gives 2 when the two seconds
    // are over, and that is returned.
    while (fDarrerError.isEmpty() && sessions > parPropies && !limit.hasExpired()) {
        QThread::msleep(50);
        sessions = LlegeixComptador(parQuery);
    }
    return sessions;
}

bool tZ72BD_DriverMySQL::Driver_EsborraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& /*parDiscEmpresesFireBird*/)
{
    fDarrerError.clear();
    QString exercici, numEmpresa;
    if (!EmpresaValida(parPrograma2, parExercici, parNumEmpresa, exercici, numEmpresa))
        return false;
    const QString nomSQL =
        dal::QuoteMySqlIdentifier(DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa));
    if (nomSQL.isEmpty())
        return EmpresaNoValida();
    dal::Connection connexio;
    Driver_PosaConnectionParams(connexio, parIPServidor, QString());
    connexio.Open();
    // As on Firebird, a company another session is using is not deleted under it. This
    // connection names no database, so it is not counted; a count that cannot be read refuses.
    const QString nom = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa);
    dal::Query q(connexio, QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE lower(db)=lower(:BD)"));
    q.SetParam(QStringLiteral("BD"), nom);
    const int enUs = ComptaSessionsAssentades(q, 0);
    if (!fDarrerError.isEmpty())
        return false;
    if (enUs > 0) {
        fDarrerError = QStringLiteral("La empresa está en uso (%1 conexiones abiertas a %2); no se ha borrado")
                           .arg(enUs)
                           .arg(nom);
        return false;
    }
    if (!ExecutaScript(connexio, QStringLiteral("DROP DATABASE ") + nomSQL))
        return false;
    // The company's read-only account for report SQL goes with it.
    EsborraCompteConsultesMySQL(connexio, nom);
    // The schema is gone by now, so the result is true whatever became of the account.
    return true;
}

// This engine works with no duplicate files: Driver_DonaLlistaDuplicats lists none and this
// deletes none. False comes back without a message in fDarrerError.
bool tZ72BD_DriverMySQL::Driver_EsborraDUP(dal::Connection& /*parConnexioBDComu*/, const QString& /*parRutaDup*/)
{
    return false;
}

bool tZ72BD_DriverMySQL::Driver_CreaCarpeta(dal::Connection& /*parConnexioBDComu*/, const QString& /*parRutaCarpeta*/)
{
    return false;
}

// A result of 1 means nobody but the caller is in the company, and 3 means two other sessions.
// This holds when the connection given is open on that company. fDarrerError is cleared first
// because ComptaSessionsAssentades goes by it.
int tZ72BD_DriverMySQL::Driver_DonaConnexionsActives(dal::Connection& parConnexioEmpresa, const QString& parPrograma2,
                                                     const QString& parIpServidor, const QString& parExercici,
                                                     const QString& parNumEmpresa,
                                                     const QString& /*parDiscEmpresesFireBird*/)
{
    fDarrerError.clear();
    dal::Query q(parConnexioEmpresa,
                 QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE lower(db)=lower(:BD)"));
    q.SetParam(QStringLiteral("BD"), DonaNomBDEmpresaMySQL(parIpServidor, parPrograma2, parExercici, parNumEmpresa));
    // Counted with this connection, its own.
    return ComptaSessionsAssentades(q, 1);
}

// MySQL cannot rename a schema, so the company is moved: a new schema, its routines, the tables,
// the triggers, and last the old schema dropped. The year stays the same. Returns 0 when done, 1
// when the new name is taken or cannot be created, 2 for an invalid new code or number, 3 when the
// old company is invalid or does not open, and 4 for a failure after that.
int tZ72BD_DriverMySQL::Driver_RenombraBDEmpresa(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& parExercici, const QString& parNumEmpresa,
                                                 const QString& parNouPrograma2, const QString& parNouNumEmpresa,
                                                 const QString& parDiscEmpresesFireBird)
{
    fDarrerError.clear();
    QString exercici, numEmpresa, nouExercici, nouNumEmpresa;
    const bool valida = EmpresaValida(parPrograma2, parExercici, parNumEmpresa, exercici, numEmpresa);
    const QString antic = DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, exercici, numEmpresa);
    const QString anticSQL = dal::QuoteMySqlIdentifier(antic);
    if (!valida || anticSQL.isEmpty()) {
        EmpresaNoValida();
        return 3;
    }
    const bool novaValida = EmpresaValida(parNouPrograma2, parExercici, parNouNumEmpresa, nouExercici, nouNumEmpresa);
    const QString nou = DonaNomBDEmpresaMySQL(parIPServidor, parNouPrograma2, exercici, nouNumEmpresa);
    const QString nouSQL = dal::QuoteMySqlIdentifier(nou);
    if (!novaValida || nouSQL.isEmpty()) {
        EmpresaNoValida();
        return 2;
    }
    dal::Connection vella;
    Driver_ObraBDEmpresa(parIPServidor, parPrograma2, exercici, numEmpresa, parDiscEmpresesFireBird, vella);
    if (!vella.Connected())
        return 3;

    // Reads a whole result into memory as texts, so the query is finished before the connection is
    // used again. It binds :BD to the old name, so each statement passed in must have that
    // parameter.
    const auto llista = [&](const QString& sql, int columnes, QList<QStringList>& files) {
        dal::Query q(vella, sql);
        q.SetParam(QStringLiteral("BD"), antic);
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return false;
        }
        for (; !q.Eof(); q.Next()) {
            QStringList fila;
            for (int i = 0; i < columnes; ++i)
                fila << q.Value(i).toString();
            files << fila;
        }
        return true;
    };
    // A database of the new name is in the way: nothing is touched.
    bool existeix = false;
    {
        dal::Query q(vella, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :NOU"));
        q.SetParam(QStringLiteral("NOU"), nou);
        if (!q.Open() || q.Eof()) {
            fDarrerError = q.LastError().message;
            return 4;
        }
        existeix = q.Value(0).toLongLong() > 0;
    }
    if (existeix || nou == antic) {
        fDarrerError = QStringLiteral("Ya existe la base de datos ") + nou;
        return 1;
    }
    // Triggers are read in ACTION_ORDER within each table. Several triggers for the same event
    // fire in the order they were made, so making them again in this order keeps the company
    // working as before.
    QList<QStringList> taules, rutines, triggers;
    if (!llista(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :BD "
                               "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
                1, taules)
        || !llista(QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                  "WHERE ROUTINE_SCHEMA = :BD ORDER BY ROUTINE_NAME"),
                   2, rutines)
        || !llista(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = :BD "
                                  "ORDER BY EVENT_OBJECT_TABLE, ACTION_ORDER"),
                   1, triggers))
        return 4;
    // Checked while nothing has been changed, since the names go into the RENAME TABLE text
    // further down, where an empty one would spoil the whole statement.
    for (const QStringList& t : std::as_const(taules))
        if (dal::QuoteMySqlIdentifier(t.value(0)).isEmpty()) {
            fDarrerError = QStringLiteral("Nombre de tabla no válido: ") + t.value(0);
            return 4;
        }
    // The stored programs as the server keeps them, to make them again: the text and the
    // sql_mode it was made under (a body written for ANSI_QUOTES, say, reads otherwise in
    // another mode), kept together as "mode\ntext".
    const auto textCreacio = [&](const QString& tipus, const QString& nomObjecte, QString& text) {
        const QString objecte = dal::QuoteMySqlIdentifier(nomObjecte);
        // The kind of object stands in the statement as plain text, so just the three words that
        // SHOW CREATE is used with here are let through.
        if (objecte.isEmpty() || (tipus != QLatin1String("PROCEDURE") && tipus != QLatin1String("FUNCTION")
                                  && tipus != QLatin1String("TRIGGER"))) {
            fDarrerError = QStringLiteral("Objeto no válido: ") + nomObjecte;
            return false;
        }
        dal::Query q(vella, QStringLiteral("SHOW CREATE ") + tipus + u' ' + anticSQL + u'.' + objecte);
        // For these three kinds the server answers with the name, the sql_mode and the CREATE
        // text, in columns 0, 1 and 2. The text is NULL when the account may not see the body; the
        // rename stops then, as the program could not be made again.
        if (!q.Open() || q.Eof() || q.FieldCount() < 3 || q.Value(2).toString().isEmpty()) {
            fDarrerError = q.LastError().isError() ? q.LastError().message
                                                   : QStringLiteral("No se puede leer la definición de ") + nomObjecte;
            return false;
        }
        text = q.Value(1).toString() + u'\n' + SenseDefiner(q.Value(2).toString());
        return true;
    };
    QStringList textosRutines, textosTriggers;
    // All the texts are read before the new schema is made and before a trigger is dropped, so an
    // unreadable program ends the rename with nothing to undo.
    for (const QStringList& r : std::as_const(rutines)) {
        QString text;
        if (!textCreacio(r.value(0), r.value(1), text))
            return 4;
        textosRutines << text;
    }
    for (const QStringList& t : std::as_const(triggers)) {
        QString text;
        if (!textCreacio(QStringLiteral("TRIGGER"), t.value(0), text))
            return 4;
        textosTriggers << text;
    }

    dal::Connection nova;
    if (!Driver_CreaBDEmpresa(parIPServidor, parNouPrograma2, exercici, nouNumEmpresa, parDiscEmpresesFireBird, nova))
        return 1;
    const auto executa = [&](dal::Connection& c, const QString& sql) {
        if (c.ExecSQL(sql))
            return true;
        fDarrerError = c.LastError().message;
        return false;
    };
    // A stored program made again under its own sql_mode; the session's comes back after.
    const auto creaAmbMode = [&](dal::Connection& c, const QString& modeIText) {
        // A sql_mode has no line break, so the first one is the boundary even when the program's
        // text has many lines: "ANSI_QUOTES", a break, then "CREATE PROCEDURE ...".
        const qsizetype salt = modeIText.indexOf(u'\n');
        const QString mode = modeIText.left(salt);
        QString anterior;
        {
            dal::Query q(c, QStringLiteral("SELECT @@SESSION.sql_mode"));
            if (!q.Open() || q.Eof()) {
                fDarrerError = q.LastError().message;
                return false;
            }
            anterior = q.Value(0).toString();
        }
        if (!c.ExecSQL(QStringLiteral("SET SESSION sql_mode = :MODE"), {{QStringLiteral("MODE"), mode}})) {
            fDarrerError = c.LastError().message;
            return false;
        }
        const bool fet = executa(c, modeIText.mid(salt + 1));
        // Put back whether or not the program could be made, because the same session goes on to
        // run the next statements. The outcome of the creation is what is returned.
        c.ExecSQL(QStringLiteral("SET SESSION sql_mode = :MODE"), {{QStringLiteral("MODE"), anterior}});
        return fet;
    };
    // Drops the new schema and answers 4, ready to be returned. It leaves fDarrerError alone, so
    // the reason for giving up is kept. Call it just while the tables are in the old schema, since
    // whatever the new one holds goes with it.
    const auto desfesNova = [&] {
        nova.Close();
        dal::Connection servidor;
        Driver_PosaConnectionParams(servidor, parIPServidor, QString());
        if (servidor.Open())
            servidor.ExecSQL(QStringLiteral("DROP DATABASE ") + nouSQL);
        return 4;
    };
    // Routines can be made before their tables arrive, as MySQL looks up the tables in a body when
    // it runs. Doing it first means that a failure here leaves the old company untouched.
    for (const QString& text : std::as_const(textosRutines))
        if (!creaAmbMode(nova, text))
            return desfesNova();
    // A table with triggers cannot move to another database: they go first and come back after.
    int esborrats = 0;
    // The counter stops at the first trigger that could not be dropped, so the way back knows
    // which are gone: if the third of five fails it is 2, and just the first two are made again.
    for (; esborrats < triggers.size(); ++esborrats)
        if (!executa(vella, QStringLiteral("DROP TRIGGER ") + anticSQL + u'.'
                                + dal::QuoteMySqlIdentifier(triggers[esborrats].value(0))))
            break;
    bool mogudes = esborrats == triggers.size();
    if (mogudes)
        PasMovimentBD("triggers");
    // A company without tables skips the statement, which would be a syntax error with an empty
    // list, and counts as moved.
    if (mogudes && !taules.isEmpty()) {
        QStringList parelles;
        for (const QStringList& t : std::as_const(taules)) {
            const QString taula = dal::QuoteMySqlIdentifier(t.value(0));
            parelles << anticSQL + u'.' + taula + QStringLiteral(" TO ") + nouSQL + u'.' + taula;
        }
        // One statement: the server moves every table or none.
        mogudes = executa(vella, QStringLiteral("RENAME TABLE ") + parelles.join(u','));
    }
    if (!mogudes) {
        // Saved because creaAmbMode writes to fDarrerError when a trigger cannot be put back,
        // which would hide why the move failed.
        const QString error = fDarrerError;
        for (int i = 0; i < esborrats; ++i)
            creaAmbMode(vella, textosTriggers[i]);
        fDarrerError = error;
        return desfesNova();
    }
    PasMovimentBD("taules");
    // The triggers are made again in the new database before the old one goes; when one
    // cannot be, the tables go back with their triggers and the old database stays whole.
    for (const QString& text : std::as_const(textosTriggers)) {
        if (creaAmbMode(nova, text))
            continue;
        const QString error = fDarrerError;
        QStringList tornada;
        for (const QStringList& t : std::as_const(taules)) {
            const QString taula = dal::QuoteMySqlIdentifier(t.value(0));
            tornada << nouSQL + u'.' + taula + QStringLiteral(" TO ") + anticSQL + u'.' + taula;
        }
        if (!taules.isEmpty() && !executa(vella, QStringLiteral("RENAME TABLE ") + tornada.join(u','))) {
            // The tables stay in the new database: it is kept, and both errors are told.
            fDarrerError = error + QStringLiteral("; ") + fDarrerError;
            return 4;
        }
        for (const QString& anterior : std::as_const(textosTriggers))
            creaAmbMode(vella, anterior);
        fDarrerError = error;
        return desfesNova();
    }
    // Driver_EsborraBDEmpresa refuses while a session is in the old schema, and this connection is
    // one. It waits up to two seconds for the server to notice that it has gone.
    vella.Close();
    nova.Close();
    if (!Driver_EsborraBDEmpresa(parIPServidor, parPrograma2, exercici, numEmpresa, parDiscEmpresesFireBird))
        return 4;
    return 0;
}

QString tZ72BD_DriverMySQL::Driver_DonaDDLCrearTaula(const tZ72DefTaula& parDefTaula,
                                                     tZ72DriverElementDefs parElementsAIncloure)
{
    return DonaDDLCrearTaulaMySQL(parDefTaula, parElementsAIncloure);
}

// Lists the schemas that match a pattern, in upper case and sorted, without those still being
// created. The pattern must already be escaped with "!", as PatroEmpreses does. Unlike most of the
// driver it raises Exception when a query fails, so that an unreadable server does not look like
// one without companies.
QStringList tZ72BD_DriverMySQL::BasesDades(dal::Connection& parConnexio, const QString& parPatro)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA "
                                             "WHERE SCHEMA_NAME LIKE :PATRO ESCAPE '!'"));
    q.SetParam(QStringLiteral("PATRO"), parPatro);
    if (!q.Open()) {
        fDarrerError = q.LastError().message;
        throw Exception(fDarrerError);
    }
    QStringList noms;
    for (; !q.Eof(); q.Next())
        noms << q.Value(0).toString().toUpper();
    q.Close();
    // Schemas whose creation never finished are no company.
    dal::Query marcades(parConnexio, QStringLiteral("SELECT TABLE_SCHEMA FROM information_schema.TABLES "
                                                    "WHERE TABLE_NAME = :MARCA AND TABLE_SCHEMA LIKE :PATRO ESCAPE '!'"));
    marcades.SetParam(QStringLiteral("MARCA"), QLatin1String(kTaulaEmpresaEnCreacio));
    marcades.SetParam(QStringLiteral("PATRO"), parPatro);
    if (!marcades.Open()) {
        fDarrerError = marcades.LastError().message;
        throw Exception(fDarrerError);
    }
    // Both lists are put in upper case, so a name is removed whatever case the server gives it in.
    for (; !marcades.Eof(); marcades.Next())
        noms.removeAll(marcades.Value(0).toString().toUpper());
    marcades.Close();
    noms.sort();
    return noms;
}

// Builds the fixed start of the company names for LIKE, with the same rule for the module as
// DonaNomBDEmpresaMySQL: "AC" gives "Z72!_AC!_" and "ACX" gives "Z72!_ACC". The caller adds the
// year, the company or "%".
QString tZ72BD_DriverMySQL::PatroEmpreses(const QString& parIPServidor, const QString& parPrograma2)
{
    const QString modul = parPrograma2.size() == 2 ? parPrograma2 + u'_' : parPrograma2.left(2) + u'C';
    return EscapaLike(DonaPrefixBD(DonaServidorIP(parIPServidor)).toUpper() + QStringLiteral("Z72_") + modul);
}

QStringList tZ72BD_DriverMySQL::Driver_DonaLlistaEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                          const QString& /*parDiscEmpresesFireBird*/,
                                                          dal::Connection& parConnexio,
                                                          const QString& parFiltreExercici)
{
    QString any;
    if (!IniciaLlista(parPrograma2, parFiltreExercici, FormataExercici, any))
        return QStringList();
    const int prefix = int(DonaPrefixBD(DonaServidorIP(parIPServidor)).size());
    QStringList empreses;
    // A year narrows the search on the server: "2024" gives "Z72!_AC!_2024%", and an empty filter
    // matches all years. The final "%" also lets longer names in, which AnyIEmpresa then rejects.
    for (const QString& nom : BasesDades(parConnexio, PatroEmpreses(parIPServidor, parPrograma2) + any + u'%')) {
        QString anyBD, empresa;
        // After the prefix come "Z72_" and three characters of module, 7 in all, and the whole
        // tail is 16. For the prefix "AB" the year of "ABZ72_AC_2024_0001" starts at 9 and the
        // name must be 18 characters long.
        if (AnyIEmpresa(nom, prefix + 7, prefix + 16, anyBD, empresa))
            empreses << anyBD + kSep + empresa + kSep;
    }
    return Ordenada(empreses);
}

QStringList tZ72BD_DriverMySQL::Driver_DonaLlistaExercicis(const QString& parIPServidor, const QString& parPrograma2,
                                                           const QString& parDiscEmpresesFireBird,
                                                           dal::Connection& parConnexio,
                                                           const QString& parFiltreEmpresa)
{
    QString empresa;
    if (!IniciaLlista(parPrograma2, parFiltreEmpresa, FormataNumEmpresa, empresa))
        return QStringList();
    QStringList anys;
    // With no company to filter by, the years come from the list of companies, whose entries begin
    // with the four digits of the year.
    if (empresa.isEmpty()) {
        for (const QString& e : Driver_DonaLlistaEmpreses(parIPServidor, parPrograma2, parDiscEmpresesFireBird,
                                                          parConnexio, QString()))
            anys << e.left(4);
    } else {
        const int prefix = int(DonaPrefixBD(DonaServidorIP(parIPServidor)).size());
        // For company "0001" the pattern is "Z72!_AC!_%!_0001". The "%" stands for the year but
        // matches any text, so the parts are taken out and compared again below.
        const QString patro = PatroEmpreses(parIPServidor, parPrograma2) + QStringLiteral("%") + EscapaLike(u'_' + empresa);
        for (const QString& nom : BasesDades(parConnexio, patro)) {
            QString any, numero;
            if (AnyIEmpresa(nom, prefix + 7, prefix + 16, any, numero) && numero == empresa)
                anys << any;
        }
    }
    return Ordenada(anys);
}

// Replaces the list given, of years and companies, with one that adds the company's name and "OK",
// or "ER" where it could not be read. It first asks for the whole batch in one statement and falls
// back to one query per company when that fails. An invalid module code is handed to CodiOFalla.
void tZ72BD_DriverMySQL::Driver_DonaInfoEmpreses(const QString& parIPServidor, const QString& parPrograma2,
                                                 const QString& /*parDiscEmpresesFireBird*/,
                                                 dal::Connection& parConnexio, QStringList& parLlistaEmpreses)
{
    fDarrerError.clear();
    if (parLlistaEmpreses.isEmpty())
        return;
    CodiOFalla(parPrograma2);
    // The name is read from a table called after the module, "ACINI" for "AC", in each company's
    // own schema.
    const QString taula = dal::QuoteMySqlIdentifier(parPrograma2 + QStringLiteral("INI"));
    struct Entrada {
        QString any, empresa, part;
    };
    QList<Entrada> lot;
    for (int i = 0; i < parLlistaEmpreses.size() && i < kLotInfoEmpreses; ++i) {
        Entrada e;
        e.any = FormataExercici(DonaCampN(parLlistaEmpreses[i], 1, kSep).trimmed());
        e.empresa = FormataNumEmpresa(DonaCampN(parLlistaEmpreses[i], 2, kSep).trimmed());
        const QString bd =
            dal::QuoteMySqlIdentifier(DonaNomBDEmpresaMySQL(parIPServidor, parPrograma2, e.any, e.empresa));
        // Year and company are four digits here: they stand in the text as numbers.
        if (NomesDigits(e.any) && NomesDigits(e.empresa) && !e.any.isEmpty() && !e.empresa.isEmpty() && !bd.isEmpty())
            e.part = QStringLiteral("SELECT ") + e.any + u',' + e.empresa + QStringLiteral(",I_EMPRESA,'OK' FROM ") + bd
                     + u'.' + taula;
        // Added even when no query could be made for it: the empty part rules out the batch and
        // makes this entry come back as "ER" instead of vanishing from the list.
        lot << e;
    }
    parLlistaEmpreses.clear();
    const auto llegeix = [&](const QString& sql, QStringList& entrades) {
        dal::Query q(parConnexio, sql);
        if (!q.Open()) {
            fDarrerError = q.LastError().message;
            return false;
        }
        // The year and number were sent as bare numbers, so company 0001 comes back as "1" and has
        // to be padded again to match the form used in the other lists.
        for (; !q.Eof(); q.Next())
            entrades << FormataExercici(q.Value(0).toString()) + kSep + FormataNumEmpresa(q.Value(1).toString()) + kSep
                            + q.Value(2).toString().trimmed() + kSep + QStringLiteral("OK");
        return true;
    };
    QStringList parts;
    for (const Entrada& e : std::as_const(lot))
        if (!e.part.isEmpty())
            parts << e.part;
    if (parts.size() == lot.size() && llegeix(parts.join(QStringLiteral(" UNION\r")), parLlistaEmpreses))
        return;
    // One of the batch cannot be read: ask each alone, so that the others still come back and
    // the one that fails says so ("ER") instead of holding the whole list back.
    parLlistaEmpreses.clear();
    for (const Entrada& e : std::as_const(lot)) {
        // Read into a list of its own, so that one company's result can be judged alone. A table
        // that opens but has no row also gives "ER", as there is no name to show.
        QStringList entrades;
        if (!e.part.isEmpty() && llegeix(e.part, entrades) && !entrades.isEmpty())
            parLlistaEmpreses << entrades;
        else
            parLlistaEmpreses << e.any + kSep + e.empresa + kSep + kSep + QStringLiteral("ER");
    }
}

// An empty list without an error: this engine keeps no duplicates, so callers can ask either
// engine in the same way.
QStringList tZ72BD_DriverMySQL::Driver_DonaLlistaDuplicats(const QString& /*parIPServidor*/,
                                                           const QString& /*parPrograma2*/,
                                                           const QString& /*parDiscEmpresesFireBird*/,
                                                           dal::Connection& /*parConnexio*/)
{
    return QStringList();
}

// Needs neither a connection nor any state of the driver, like the other two methods that build
// statement text, so it can be called before a database is open.
QString tZ72BD_DriverMySQL::Driver_DonaValorConstantCamp(const QVariant& parValor)
{
    return DonaValorConstantCampMySQL(parValor);
}

QString tZ72BD_DriverMySQL::Driver_DonaCadenaDefincioCamp(const QString& parNomCamp, tZ72TipusDada parTipus,
                                                          tZ72Constraints parConstraints, quint16 parLongitud,
                                                          quint8 parDecimals, const QVariant& parValorPerDefecte,
                                                          tZ72DriverTipusDefCamp parInfo)
{
    return DonaCadenaDefincioCampMySQL(parNomCamp, parTipus, parConstraints, parLongitud, parDecimals,
                                       parValorPerDefecte, parInfo);
}
