/*
 * Checks the Firebird driver from its text helpers up to whole databases. The first tests need no
 * engine: paths, logins, connection parameters, hex names, DDL and the limits on file work. The
 * engine tests run the same body against embedded Firebird and a test server, inside a temporary
 * install root where the databases are made as needed. What the driver creates is read back from
 * the engine's system tables and compared with the dictionary. The last test lets isql hold the
 * databases from a second process.
 */
#include "MotorsProva.h"
#include "SessioIsql.h"
#include "TestSupport.h"
#include "Z72.Core.CommonTables.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.FirebirdDDL.h"
#include "Z72.Core.ServerFiles.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Parts the fields of a duplicate's entry; the character with code 2 comes before the size.
const QChar S1(1);

// Decodes the literal as UTF-8, which matters for the cases with "ñ".
QString Txt(const char* text)
{
    return QString::fromUtf8(text);
}

// Makes a file of mida bytes that is no real database; the tests use its name and size alone. The
// ASSERT returns from this helper only, so the calling test carries on after a failure.
void EscriuFitxer(const QString& nom, qint64 mida)
{
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nom.toStdString();
    f.write(QByteArray(int(mida), 'x'));
}

using motorsprova::Error;

}  // namespace

namespace h7test {

// The server address of an engine to run a case on: empty for embedded Firebird; the test
// server's for the server. Empty `ok` means the case is skipped (or failed under CI).
bool AdrecaMotor(bool servidor, QString& ip, QString* host)
{
    ip.clear();
    if (!servidor)
        return true;
    // Without a configured server the result is false and ip stays empty, which is also the
    // address of the embedded engine. Callers must go by the result and not by ip.
    const QString h = testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB"));
    if (h.isEmpty())
        return false;
    // The bare host is handed out so that a test can compose other logins for the same server.
    if (host)
        *host = h;
    ip = ComposaIPServidor(h, testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_USER")),
                           testsupport::TestServer(QStringLiteral("QUORVA_TEST_FB_PASSWORD")));
    return true;
}

// A column as the engine's own metadata describes it.
struct ColumnaBD {
    QString nom;
    int tipus = 0;      // RDB$FIELD_TYPE
    int subtipus = 0;
    int longitud = 0;   // characters of CHAR
    int precisio = 0;
    int escala = 0;
    bool notNull = false;
    // Stays empty for columns that have no collation, such as numbers and dates.
    QString collation;
};

// Reads the columns of a table from the system tables in position order, so the index in the
// result is the column's position less one.
QList<ColumnaBD> ColumnesTaula(dal::Connection& c, const QString& taula)
{
    QList<ColumnaBD> columnes;
    // A column's type lives in RDB$FIELDS, and its order and null flag in RDB$RELATION_FIELDS. A
    // collation set on the column wins over the one of its domain. Collation ids repeat between
    // character sets, so the join needs both ids, and it is a LEFT JOIN so that columns without
    // text are not lost.
    dal::Query q(c, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
        "COALESCE(RF.RDB$NULL_FLAG, 0), TRIM(CO.RDB$COLLATION_NAME) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) "
        "AND CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE RF.RDB$RELATION_NAME = :T ORDER BY RF.RDB$FIELD_POSITION"));
    // Firebird stores unquoted names in upper case and this comparison is exact, so the name must
    // be given in capitals.
    q.SetParam(QStringLiteral("T"), taula);
    // EXPECT, because the ASSERT macros can be used only in functions that return void.
    EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
    for (; !q.Eof(); q.Next()) {
        ColumnaBD col;
        col.nom = q.Value(0).toString();
        col.tipus = q.Value(1).toInt();
        col.subtipus = q.Value(2).toInt();
        col.longitud = q.Value(3).toInt();
        col.precisio = q.Value(4).toInt();
        col.escala = q.Value(5).toInt();
        col.notNull = q.Value(6).toInt() != 0;
        col.collation = q.Value(7).toString();
        columnes << col;
    }
    return columnes;
}

// Lists the user tables. System tables are left out by their flag and views by having a VIEW_BLR.
QStringList TaulesBD(dal::Connection& c)
{
    QStringList taules;
    dal::Query q(c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
    for (; !q.Eof(); q.Next())
        taules << q.Value(0).toString();
    // Sorted here, so callers compare with a sorted list.
    taules.sort();
    return taules;
}

// Compares a table of the database, column by column, with its dictionary definition.
void ComprovaTaula(dal::Connection& c, const tZ72DefTaula& def)
{
    // Adds the table name, and further down the field name, to the failures reported inside, since
    // the same checks run for a great many columns.
    SCOPED_TRACE(def.Nom.toStdString());
    const QList<ColumnaBD> columnes = ColumnesTaula(c, def.Nom);
    // Must stop on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(columnes.size(), def.DefCamps.Count());
    for (int i = 0; i < def.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp& camp = *def.DefCamps.Items(i);
        const ColumnaBD& col = columnes[i];
        SCOPED_TRACE(camp.NomCamp.toStdString());
        EXPECT_EQ(col.nom, camp.NomCamp);
        const bool clau = camp.Constraints == tcPrimarykey || camp.Constraints == tcPrimaryKeyGenerator;
        // A key must be NOT NULL in the database. For the other columns the flag is not compared.
        if (clau) {
            EXPECT_TRUE(col.notNull);
        }
        switch (camp.Tipus) {
        case tCaracter:
            // 14 is CHAR. The length compared is in characters, not bytes, and the collation
            // ignores case and accents.
            EXPECT_EQ(col.tipus, 14);
            EXPECT_EQ(col.longitud, camp.Longitud);
            EXPECT_EQ(col.collation, "ES_ES_CI_AI");
            break;
        case tNumeric:
        case tNumericPositiu:
        case tMoneda:
            // Numbers with decimals, and money even without them, are NUMERIC, which is subtype 1.
            // The engine keeps the scale as a negative number, so 2 decimals are read back as -2.
            if (camp.Decimals > 0 || camp.Tipus == tMoneda) {
                EXPECT_EQ(col.subtipus, 1);
                EXPECT_EQ(col.precisio, camp.Longitud);
                EXPECT_EQ(col.escala, -camp.Decimals);
            } else {
                // 8 is a 32-bit INTEGER and 16 a BIGINT. Nine digits reach 999999999 and fit in 32
                // bits, but ten digits can pass 2147483647. So I_ID, of length 6, must be 8, and
                // S_ID of SPOOLER, of length 10, must be 16.
                EXPECT_EQ(col.tipus, camp.Longitud < 10 ? 8 : 16);
            }
            break;
        case tSubcompte:
            // A subaccount is a plain INTEGER, whatever length its definition gives.
            EXPECT_EQ(col.tipus, 8);
            break;
        case tMemorandum:
            // 261 is BLOB.
            EXPECT_EQ(col.tipus, 261);
            break;
        case tData:
            // 12 is DATE, which has no time part; 13 and 35 below are TIME and TIMESTAMP.
            EXPECT_EQ(col.tipus, 12);
            break;
        case tHora:
            EXPECT_EQ(col.tipus, 13);
            break;
        case tDataHora:
            EXPECT_EQ(col.tipus, 35);
            break;
        case tBoolea:
            // Makes the test fail if a boolean field is added to a table checked here, since this
            // helper knows no column type for it.
            ADD_FAILURE() << "no boolean columns in the common tables";
            break;
        }
    }
}

}  // namespace h7test

// ---- Names, login, parameters, texts: no engine ------------------------------------------

TEST(DriverFirebirdNames, DataAndDuplicateFoldersByDriveLetter)
{
    // Only the first character counts, and it is raised to a capital: "Dxx" gives D. Anything that
    // is not a plain letter from A to Z, such as nothing, a digit or "ñ", falls back to C.
    const struct {
        const char* disc;
        const char* dades;
    } casos[] = {{"", "C:\\TOVRANE\\DATOS\\"}, {"1", "C:\\TOVRANE\\DATOS\\"}, {"9", "C:\\TOVRANE\\DATOS\\"},
                 {"e", "E:\\TOVRANE\\DATOS\\"}, {"d", "D:\\TOVRANE\\DATOS\\"}, {"Dxx", "D:\\TOVRANE\\DATOS\\"},
                 {"ñ", "C:\\TOVRANE\\DATOS\\"}};
    for (const auto& c : casos) {
        EXPECT_EQ(DonaCarpetaDadesFireBird(Txt(c.disc)), Txt(c.dades)) << c.disc;
        EXPECT_EQ(DonaCarpetaDuplicatsFireBird(Txt(c.disc)), Txt(c.dades) + "DUP\\") << c.disc;
    }
    // The template keeps its three places for prefix, year and company. The finished name pads the
    // company to four digits, so "1" becomes "0001".
    EXPECT_EQ(DonaPlantillaBDEmpresaFireBird("c"), "C:\\TOVRANE\\DATOS\\%1_%2_%3.GDB");
    EXPECT_EQ(DonaFitxerBDEmpresaFireBird("c", "KD", "2019", "1"), "C:\\TOVRANE\\DATOS\\KD_2019_0001.GDB");
}

// The drive letter is dropped and the install folder is replaced by the root in use, so C: and E:
// lead to the same file. The engine tests rely on this when they create with one letter and look
// up with another.
TEST(DriverFirebirdNames, EveryDriveLetterMapsToTheInstallRoot)
{
    testsupport::TempInstallRoot root;
    const QString esperat = QDir::cleanPath(root.path()) + "/DATOS/KD_2019_0001.GDB";
    EXPECT_EQ(DonaRutaBDFireBird("C:\\TOVRANE\\DATOS\\KD_2019_0001.GDB"), esperat);
    EXPECT_EQ(DonaRutaBDFireBird("E:\\TOVRANE\\DATOS\\KD_2019_0001.GDB"), esperat);
    EXPECT_EQ(DonaRutaBDFireBird("C:\\TOVRANE\\VQ.GDB"), QDir::cleanPath(root.path()) + "/VQ.GDB");
}

// Looks at where user and password come from. Embedded, a password set in code wins over the
// environment variable, and with neither it is empty. A server gets what its address carries.
TEST(DriverFirebirdLogin, OnlyTheEmbeddedEngineFallsBackToSysdba)
{
    // Kept so that it can be put back at the end. qgetenv returns a null array for a variable that
    // does not exist, which tells it apart from an empty one.
    const QByteArray entorn = qgetenv("QUORVA_FB_PASSWORD");
    qunsetenv("QUORVA_FB_PASSWORD");
    SetClauAdministradorFireBird(QString());
    QString usuari, clau;
    // Embedded: SYSDBA, and no built-in password.
    DonaUsuariClauServidor(ComposaIPServidor("", "", ""), usuari, clau);
    EXPECT_EQ(usuari, "SYSDBA");
    EXPECT_EQ(clau, "");
    qputenv("QUORVA_FB_PASSWORD", "desdeentorno");
    DonaUsuariClauServidor("", usuari, clau);
    EXPECT_EQ(clau, "desdeentorno");
    SetClauAdministradorFireBird("fijada");
    DonaUsuariClauServidor("", usuari, clau);
    EXPECT_EQ(clau, "fijada");

    // A server gets exactly what its settings hold, even with an administrator password set.
    struct Cas {
        QString ip;
        QString usuari, clau;
        bool falta;
    };
    // A user made of blanks counts as missing, yet it is returned unchanged. The embedded engine
    // is not reported as missing a user, because it has SYSDBA to fall back on.
    const Cas casos[] = {
        {ComposaIPServidor("srv", "", ""), "", "", true},
        {"srv", "", "", true},
        {ComposaIPServidor("10.0.0.5/3050", " ", "x"), " ", "x", true},
        {ComposaIPServidor("srv", "QUORVA", "clave-1"), "QUORVA", "clave-1", false},
        {ComposaIPServidor("", "", ""), "SYSDBA", "fijada", false},
    };
    for (const Cas& k : casos) {
        DonaUsuariClauServidor(k.ip, usuari, clau);
        EXPECT_EQ(usuari, k.usuari) << k.ip.toStdString();
        EXPECT_EQ(clau, k.clau) << k.ip.toStdString();
        EXPECT_EQ(FaltaUsuariServidor(k.ip), k.falta) << k.ip.toStdString();
    }
    // Both settings belong to the whole process, so they are restored for the tests that follow.
    SetClauAdministradorFireBird(QString());
    if (entorn.isNull())
        qunsetenv("QUORVA_FB_PASSWORD");
    else
        qputenv("QUORVA_FB_PASSWORD", entorn);
}

// Fills in the parameters without connecting. The whole list is compared, so order matters as well
// as content.
TEST(DriverFirebirdLogin, ConnectionParametersInOrderForServerAndEmbedded)
{
    testsupport::TempInstallRoot root;
    dal::Connection c;
    // A leftover entry, to show that the parameters are replaced and not appended to.
    c.Params() << "Stale=1";
    PosaParametresConnexioFireBird(c, ComposaIPServidor("fbhost", "ana", "secreta"), "C:\\TOVRANE\\VQ.GDB");
    // A server given without a port gets "/24165", and the Windows path is already turned into one
    // under the install root.
    EXPECT_EQ(c.Params(), QStringList({"Server=fbhost/24165", "Protocol=TCPIP", "OSAuthent=No",
                                       "CharacterSet=ISO8859_1", "DriverID=FIREBIRDQ8",
                                       "Database=" + QDir::cleanPath(root.path()) + "/VQ.GDB", "User_Name=ana",
                                       "Password=secreta", "ExtendedMetadata=true"}));
    EXPECT_FALSE(c.Connected());

    // An empty address switches the same connection object to the local protocol and the SYSDBA
    // user, with no trace of the server set before.
    PosaParametresConnexioFireBird(c, QString(), "C:\\TOVRANE\\VQ.GDB");
    EXPECT_EQ(c.Param("Server"), "");
    EXPECT_EQ(c.Param("Protocol"), "Local");
    EXPECT_EQ(c.Param("User_Name"), "SYSDBA");
    // A port given with the server is kept.
    PosaParametresConnexioFireBird(c, "127.0.0.1/3050", "C:\\TOVRANE\\VQ.GDB");
    EXPECT_EQ(c.Param("Server"), "127.0.0.1/3050");
}

// Each pair of hex digits is one character code: 4A is "J" and 6F is "o". Letters are accepted in
// either case.
TEST(DriverFirebirdTexts, TextFromHexPairs)
{
    EXPECT_EQ(TextDeHex("4A6F"), "Jo");
    EXPECT_EQ(TextDeHex("4a6f7"), "Jo");  // a last odd character is dropped
    EXPECT_EQ(TextDeHex("1E011F"), "  \x1f"); // codes of 30 or less read as a blank
    // The codes are read as Latin-1, where F1 alone is "ñ"; in UTF-8 that byte on its own would
    // not be valid.
    EXPECT_EQ(TextDeHex("5065F161"), Txt("Peña"));
    EXPECT_EQ(TextDeHex(""), "");
    // A digit that is not hexadecimal throws instead of being skipped.
    EXPECT_THROW(TextDeHex("4G"), ConversionError);
}

TEST(DriverFirebirdTexts, DuplicateEntriesFromListedNames)
{
    const QString c2(QChar(2));
    // A listed name is base, text in hex, time stamp with ".dup", and size, parted by "#". The
    // first case becomes KD_2019_0001, code 1, "Jo", code 1, 20240131235959, code 2 and 2048. A
    // name without "#" is kept whole, ".dup" included, with empty text and stamp and size 0.
    const struct {
        const char* llistat;
        QString entrada;
    } casos[] = {
        {"KD_2019_0001#4A6F#20240131235959.dup#2048", "KD_2019_0001" + QString(S1) + "Jo" + S1 + "20240131235959" + c2 + "2048"},
        // No size suffix: the time stamp is no size.
        {"KD_2019_0001#4A6F#20240131235959.dup", "KD_2019_0001" + QString(S1) + "Jo" + S1 + "20240131235959" + c2 + "0"},
        {"KD_2019_0001.dup", "KD_2019_0001.dup" + QString(S1) + S1 + c2 + "0"},
        // Sizes past 32 bits are kept.
        {"KD_2019_0002#41#20240101000000.dup#5000000000", "KD_2019_0002" + QString(S1) + "A" + S1 + "20240101000000" + c2 + "5000000000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DonaEntradaDuplicat(c.llistat), c.entrada) << c.llistat;
    // The text part "ZZ" is not hex, and the error from the conversion goes through to the caller.
    EXPECT_THROW(DonaEntradaDuplicat("KD_2019_0001#ZZ#20240101000000.dup#1"), ConversionError);
}

// An engine number without a driver gives null, so callers have to test the result.
TEST(DriverFactory, OneDriverPerEngine)
{
    const auto fb = CreaDriverBD(te_FireBird);
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->Engine, te_FireBird);
    const auto my = CreaDriverBD(te_MySql);
    ASSERT_TRUE(my);
    EXPECT_EQ(my->Engine, te_MySql);
    EXPECT_EQ(CreaDriverBD(tZ72Engine(7)), nullptr);
}

TEST(DriverFactory, DdlSlotsAreTheFirebirdTexts)
{
    tZ72BD_DriverFireBird d;
    // Firebird has no column text for the boolean kind here, so asking for one raises an error
    // instead of returning an empty string.
    EXPECT_EQ(Error([&] { d.Driver_DonaCadenaDefincioCamp("B", tBoolea, tcNormal, 1, 0, QVariant(), te_tdc_TipusExcepteDefault); }),
              "Falta caso de tipo");
    // A quote inside a value is doubled, which keeps the constant one SQL literal.
    EXPECT_EQ(d.Driver_DonaValorConstantCamp(QStringLiteral("O'Neil")), "'O''Neil'");
    tZ72DefTaules taules;
    InicialitzaTaulesBDComuZ72(taules);
    // The driver must return exactly the text of the free function, so that both ways of asking
    // for the DDL agree.
    EXPECT_EQ(d.Driver_DonaDDLCrearTaula(taules[0], te_edEstructura), DonaDDLCrearTaulaFireBird(taules[0], te_edEstructura));
}

// ---- File work on the server's disk ------------------------------------------------------

TEST(ServerFiles, LocalServersByName)
{
    // The port after "/" is ignored, case does not matter, the 127 addresses count as local, and
    // an IPv6 address may come in brackets.
    for (const char* s : {"", "localhost", "LOCALHOST/24165", "127.0.0.1", "127.1.2.3/24165", "::1", "[::1]/24165"})
        EXPECT_TRUE(IsLocalServer(s)) << s;
    // Merely starting like a loopback address is not enough: "127.0.0.1.example" is a host name of
    // its own, and a line break inside the address makes it no match.
    for (const char* s : {"192.168.1.10", "fbserver.example", "127.0.0.1.example", "10.0.0.1/24165", "127.0.0.1\n/24165"})
        EXPECT_FALSE(IsLocalServer(s)) << s;
}

// File work is confined to the data folder. The attempts to leave it use a path outside, ".." in
// the folder, ".." in the pattern or new name, and a link.
TEST(ServerFiles, StayInsideTheDataFolder)
{
    testsupport::TempInstallRoot root;
    QDir().mkpath(root.file("DATOS/DUP"));
    // Lies in the root, one level above the data folder, as the target that the refused calls must
    // leave alone.
    EscriuFitxer(root.file("VQ.GDB"), 10);
    EscriuFitxer(root.file("DATOS/DUP/KD_2019_0001#41#20240101000000.dup"), 10);
    const auto files = ServerFiles::ForServer(QString());
    QList<ServerFiles::File> llista;

    // The pattern ignores case, so "kd_" finds "KD_" and ".DUP" finds ".dup". Each "?" stands for
    // one character.
    EXPECT_TRUE(files->List("C:\\TOVRANE\\DATOS\\DUP\\", "kd_????_????*.DUP", llista));
    ASSERT_EQ(llista.size(), 1);
    EXPECT_EQ(llista[0].size, 10);

    EXPECT_FALSE(files->List("C:\\TOVRANE\\", "*.GDB", llista));
    EXPECT_FALSE(files->List("C:\\TOVRANE\\DATOS\\..\\", "*.GDB", llista));
    EXPECT_FALSE(files->List("C:\\TOVRANE\\DATOS\\", "..\\*.GDB", llista));
    EXPECT_FALSE(files->Delete("C:\\TOVRANE\\VQ.GDB"));
    EXPECT_FALSE(files->Delete("C:\\TOVRANE\\DATOS\\..\\VQ.GDB"));
    EXPECT_FALSE(files->Delete("/etc/passwd"));
    EXPECT_TRUE(QFile::exists(root.file("VQ.GDB")));
    // The codes differ: 2 for a new name that is not a plain file name, 4 for a folder in which
    // the work cannot be done.
    EXPECT_EQ(files->Rename("C:\\TOVRANE\\DATOS\\DUP\\", "KD_2019_0001#41#20240101000000.dup", "..\\..\\VQ2.GDB"), 2);
    EXPECT_EQ(files->Rename("C:\\TOVRANE\\", "VQ.GDB", "VQ2.GDB"), 4);
    EXPECT_FALSE(files->CreateFolder("C:\\TOVRANE\\OTRA"));
    EXPECT_FALSE(QFileInfo::exists(root.file("OTRA")));
    // The levels above the data folder exist; the folders inside it can be made.
    EXPECT_TRUE(files->CreateFolder("C:\\TOVRANE"));
    // Given on drive D, yet made under the same root.
    EXPECT_TRUE(files->CreateFolder("D:\\TOVRANE\\DATOS\\DUP\\VIEJOS"));
    EXPECT_TRUE(QFileInfo(root.file("DATOS/DUP/VIEJOS")).isDir());

    // A link inside the data folder that leads out of it is refused.
    ASSERT_TRUE(QFile::link(root.path(), root.file("DATOS/FUERA")));
    EXPECT_FALSE(files->Delete("C:\\TOVRANE\\DATOS\\FUERA\\VQ.GDB"));
    EXPECT_TRUE(QFile::exists(root.file("VQ.GDB")));
}

// Files on another machine cannot be reached this way, so the operations refuse with an
// explanation, and a rename gives code 4.
TEST(ServerFiles, RemoteServerRefusesWithAClearError)
{
    const auto files = ServerFiles::ForServer("fbserver.example");
    QList<ServerFiles::File> llista;
    EXPECT_FALSE(files->List("C:\\TOVRANE\\DATOS\\", "*.GDB", llista));
    EXPECT_TRUE(files->LastError().contains("not available on a remote server yet"));
    EXPECT_EQ(files->Rename("C:\\TOVRANE\\DATOS\\", "A.GDB", "B.GDB"), 4);
    EXPECT_FALSE(files->Delete("C:\\TOVRANE\\DATOS\\A.GDB"));
    EXPECT_FALSE(files->CreateFolder("C:\\TOVRANE\\DATOS\\DUP"));

    tZ72BD_DriverFireBird d;
    dal::Connection c;
    // The driver passes the refusal on in two ways: listing throws, because an empty list would
    // read as "no companies", while renaming returns 4 and leaves the text in DarrerError.
    EXPECT_TRUE(Error([&] { d.Driver_DonaLlistaExercicis("fbserver.example", "KD", "C", c, QString()); })
                    .contains("not available on a remote server yet"));
    EXPECT_EQ(d.Driver_RenombraBDEmpresa("fbserver.example", "KD", "2019", "1", "KD", "2", "C"), 4);
    EXPECT_TRUE(d.DarrerError().contains("not available on a remote server yet"));
}

// ---- On the engine: embedded Firebird and the test server ---------------------------------

namespace {

// The parameter chooses the engine: false for embedded Firebird, true for the test server.
class DriverFirebirdEngine : public ::testing::TestWithParam<bool> {
protected:
    // A failure or a skip in SetUp keeps the test body from running, so the bodies can rely on ip.
    // Under CI a missing server is a failure, because a skip there would go unnoticed.
    void SetUp() override
    {
        if (!h7test::AdrecaMotor(GetParam(), ip, &host)) {
            if (testsupport::UnderCI())
                FAIL() << "QUORVA_TEST_FB is not set: start scripts/test-servers";
            GTEST_SKIP() << "no Firebird test server (scripts/test-servers start)";
        }
    }

    bool Servidor() const { return GetParam(); }

    // googletest builds a new fixture for each test, so each starts with an empty root. The root
    // is declared before the driver and is therefore destroyed after it.
    testsupport::TempInstallRoot root;
    tZ72BD_DriverFireBird driver;
    QString ip;
    QString host;
};

// Becomes the end of the test's name, in which googletest accepts letters, digits and underscores.
std::string NomMotor(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Server" : "Embedded";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, DriverFirebirdEngine, ::testing::Values(false, true), NomMotor);

// What only a server does: logins and the network.
class DriverFirebirdServer : public DriverFirebirdEngine {};
// Instantiated with true alone, so its tests are not run on the embedded engine.
INSTANTIATE_TEST_SUITE_P(Engines, DriverFirebirdServer, ::testing::Values(true), NomMotor);

TEST_P(DriverFirebirdEngine, TestConnexioServidorCreatesNothing)
{
    // The server accepts the login; the common database is missing: reachable, and still missing.
    EXPECT_EQ(driver.Driver_TestConnexioServidor(ip, "VQ"), te_rtc_Si) << driver.DarrerError().toStdString();
    // The test of the connection must not leave the database behind, nor one under another
    // product's code.
    EXPECT_FALSE(QFileInfo::exists(root.file("VQ.GDB")));
    EXPECT_FALSE(QFileInfo::exists(root.file("KD.GDB")));

    dal::Connection c;
    bool ok = false;
    // The last argument asks for the database to be made if it is missing. The second test below
    // then runs against an existing database and must answer the same.
    driver.Driver_ObraBDComu(ip, "VQ", c, ok, true);
    ASSERT_TRUE(c.Connected()) << driver.DarrerError().toStdString();
    c.Close();
    EXPECT_EQ(driver.Driver_TestConnexioServidor(ip, "VQ"), te_rtc_Si);
}

TEST_P(DriverFirebirdEngine, CommonDatabasesHaveTheDictionaryTablesAndTheFirstUser)
{
    // Two products are used because their tables differ: CFGDSP belongs in VQ and not in KD.
    const struct {
        const char* codi;
        const char* producte;
    } comunes[] = {{"VQ", "QUORVA"}, {"KD", "PADURE"}};
    for (const auto& cas : comunes) {
        SCOPED_TRACE(cas.codi);
        dal::Connection c;
        bool ok = false;
        driver.Driver_ObraBDComu(ip, cas.codi, c, ok, true);
        EXPECT_TRUE(ok);
        ASSERT_TRUE(c.Connected()) << driver.DarrerError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(root.file(QString(cas.codi) + ".GDB")));

        tZ72DefTaules taules;
        InicialitzaTaulesBDComuPrograma(taules, cas.producte);
        QStringList noms;
        for (const tZ72DefTaula& t : taules) {
            noms << t.Nom;
            h7test::ComprovaTaula(c, t);
        }
        noms.sort();
        // Comparing the complete list of names also catches a table in the database that the
        // dictionary does not have.
        EXPECT_EQ(h7test::TaulesBD(c), noms);
        EXPECT_EQ(noms.contains("CFGDSP"), QString(cas.codi) == "VQ");

        // A new common database holds one user, so that somebody can log in. CHAR values come back
        // padded with blanks to the column's length, hence the trimming below.
        dal::Query q(c, "SELECT U_CODIGO, U_NOMBRE, U_SUPER, U_IDIOMA, U_I_IDIOMA_2, U_I_PAUTA_2, U_FVECF_I, "
                        "U_FVECF_B, U_FMTVECF, U_DISCDUP, U_CLAVE FROM USUARIOS");
        ASSERT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Value(0).toString().trimmed(), "X");
        EXPECT_EQ(q.Value(1).toString().trimmed(), "Supervisor");
        EXPECT_EQ(q.Value(2).toString(), "S");
        EXPECT_EQ(q.Value(3).toInt(), 1);
        EXPECT_EQ(q.Value(4).toInt(), 1);
        EXPECT_EQ(q.Value(5).toString(), "N");
        EXPECT_EQ(q.Value(6).toInt(), 1);
        EXPECT_EQ(q.Value(7).toInt(), 0);
        EXPECT_EQ(q.Value(8).toString().trimmed(), "");
        EXPECT_EQ(q.Value(9).toString(), "C");
        EXPECT_EQ(q.Value(10).toString().trimmed(), "");
        q.Next();
        // Shows that there is exactly one user.
        EXPECT_TRUE(q.Eof());
        q.Close();
        if (QString(cas.codi) == "VQ") {
            dal::Query vq(c, "SELECT U_FVETK_I, U_FTPVZ_I, U_I_IDIOMA_3, U_I_COLOR_3 FROM USUARIOS");
            ASSERT_TRUE(vq.Open());
            EXPECT_EQ(vq.Value(0).toInt(), 3);
            EXPECT_EQ(vq.Value(1).toInt(), 3);
            EXPECT_EQ(vq.Value(2).toInt(), 1);
            EXPECT_EQ(vq.Value(3).toString(), "S");
        }
    }

    // Framework-common, correspondence and installation databases.
    dal::Connection z72, corresp, instal;
    // These three are opened without asking for creation, and are made when missing.
    driver.Driver_ObraBDTextesiAnnexes(ip, z72);
    ASSERT_TRUE(z72.Connected()) << driver.DarrerError().toStdString();
    driver.Driver_ObraBDCorrespondencia(ip, corresp);
    ASSERT_TRUE(corresp.Connected()) << driver.DarrerError().toStdString();
    driver.Driver_ObraBDInstalador(ip, "VQ", "", instal);
    ASSERT_TRUE(instal.Connected()) << driver.DarrerError().toStdString();

    tZ72DefTaules z72Taules;
    InicialitzaTaulesBDComuZ72(z72Taules);
    // INI is part of the dictionary for this database, but no table is made for it, as the list of
    // names below confirms.
    for (const tZ72DefTaula& t : z72Taules)
        if (t.Nom != "INI")
            h7test::ComprovaTaula(z72, t);
    EXPECT_EQ(h7test::TaulesBD(z72), QStringList({"ANEXOS", "CODPOST", "TEXTOS"}));
    tZ72DefTaules correspTaules;
    InicialitzaTaulesCorrespondencia(correspTaules);
    for (const tZ72DefTaula& t : correspTaules)
        h7test::ComprovaTaula(corresp, t);
    EXPECT_EQ(h7test::TaulesBD(corresp), QStringList({"MFCFG", "SPOOLER"}));
    EXPECT_EQ(h7test::TaulesBD(instal), QStringList({"CONFIG", "INSTAL"}));
    dal::Query q(instal, "SELECT C_ID, C_ACTIVO, C_INTER, C_ULT_C FROM CONFIG");
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    EXPECT_EQ(q.Value(1).toString(), "S");
    EXPECT_TRUE(q.IsNull(2));
    EXPECT_TRUE(q.IsNull(3));
    q.Close();
    // The installation database is named after the product's code: "VQ" gives VQINSTAL.GDB.
    EXPECT_TRUE(QFileInfo::exists(root.file("VQINSTAL.GDB")));

    // Opened again, existing databases open as they are.
    z72.Close();
    driver.Driver_ObraBDTextesiAnnexes(ip, z72);
    EXPECT_TRUE(z72.Connected());
}

TEST_P(DriverFirebirdEngine, OpeningWithoutCreationLeavesTheConnectionClosed)
{
    dal::Connection c;
    bool ok = false;
    driver.Driver_ObraBDComu(ip, "JX", c, ok, false);
    // ok stays true although nothing was opened. A missing database is not a refused login, so
    // callers must look at Connected() to know whether they can work.
    EXPECT_TRUE(ok);
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(QFileInfo::exists(root.file("JX.GDB")));
    // "OQ" is served by the common database of "JX".
    driver.Driver_ObraBDComu(ip, "OQ", c, ok, true);
    ASSERT_TRUE(c.Connected());
    EXPECT_TRUE(QFileInfo::exists(root.file("JX.GDB")));
    EXPECT_FALSE(QFileInfo::exists(root.file("OQ.GDB")));
}

TEST_P(DriverFirebirdEngine, ExistingUserTableIsBroughtUpToDate)
{
    dal::Connection c;
    bool ok = false;
    driver.Driver_ObraBDComu(ip, "VQ", c, ok, true);
    ASSERT_TRUE(c.Connected());
    // Takes five columns away to leave the table as an older one would be. Closing the connection
    // matters, because the update happens when the database is next opened.
    for (const char* col : {"U_TPTDMH", "U_TPTDMV", "U_LTF_COD", "U_LTF_CFG", "U_A_ACTIVO"})
        ASSERT_TRUE(c.ExecSQL(QString("ALTER TABLE USUARIOS DROP ") + col)) << c.LastError().toString().toStdString();
    c.Close();

    driver.Driver_ObraBDComu(ip, "VQ", c, ok, true);
    ASSERT_TRUE(c.Connected()) << driver.DarrerError().toStdString();
    const QList<h7test::ColumnaBD> columnes = h7test::ColumnesTaula(c, "USUARIOS");
    // Counts from 1 as the engine's ALTER TABLE does, and gives 0 for a column that is not there.
    const auto posicio = [&](const QString& nom) {
        for (int i = 0; i < columnes.size(); ++i)
            if (columnes[i].nom == nom)
                return i + 1;
        return 0;
    };
    // ALTER TABLE adds a column at the end, so finding these at 125, 126, 121 and 122 shows that
    // they were also moved to the dictionary's places.
    EXPECT_EQ(posicio("U_TPTDMH"), 125);
    EXPECT_EQ(posicio("U_TPTDMV"), 126);
    EXPECT_EQ(posicio("U_LTF_COD"), 121);
    EXPECT_EQ(posicio("U_LTF_CFG"), 122);
    EXPECT_EQ(posicio("U_A_ACTIVO"), posicio("U_IMAGEN") + 1);
    // The card-reader and loyalty settings are widened for their encrypted form.
    EXPECT_EQ(columnes[posicio("U_LTC_CFG") - 1].longitud, kAmpladaSecretUsuari);
    EXPECT_EQ(columnes[posicio("U_LTF_CFG") - 1].longitud, kAmpladaSecretUsuari);
    // The table is again the dictionary's, column by column.
    tZ72DefTaula usuaris;
    usuaris.Nom = "USUARIOS";
    DefineixCampsUsuaris("VQ", usuaris.DefCamps);
    // Compares the widths too. The dictionary has both secret settings at 250 characters, so this
    // and the two checks above agree only while the constant is also 250.
    h7test::ComprovaTaula(c, usuaris);
}

TEST_P(DriverFirebirdEngine, CompanyDatabasesAreCreatedListedRenamedAndDeleted)
{
    dal::Connection comu;
    bool ok = false;
    driver.Driver_ObraBDComu(ip, "VQ", comu, ok, true);
    ASSERT_TRUE(comu.Connected());

    // Missing year or number: false, nothing made.
    dal::Connection e;
    // The third call tries to slip a path into the company number. The three are refused early
    // enough that not even the data folder is made.
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "", "1", "C", e));
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "2019", " ", "C", e));
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "2019", "..\\1", "C", e));
    EXPECT_FALSE(QFileInfo::exists(root.file("DATOS")));

    const struct {
        const char* any;
        const char* empresa;
    } creades[] = {{"2019", "1"}, {"2019", "3"}, {"2020", "1"}};
    for (const auto& c : creades) {
        dal::Connection nova;
        // Created with drive "d" and looked up further on with "C"; both letters lead to the same
        // folder under the root.
        ASSERT_TRUE(driver.Driver_CreaBDEmpresa(ip, "KD", c.any, c.empresa, "d", nova)) << driver.DarrerError().toStdString();
        EXPECT_TRUE(nova.Connected());
    }
    // An existing company database is not overwritten.
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", e));  // it exists
    // Databases of other modules and stray files are not companies of KD.
    EscriuFitxer(root.file("DATOS/KDTMP_2019_0007.GDB"), 1);
    EscriuFitxer(root.file("DATOS/KD_2021_00X1.GDB"), 1);
    EscriuFitxer(root.file("DATOS/KD_2021_0001.BAK"), 1);
    EXPECT_TRUE(QFileInfo::exists(root.file("DATOS/KD_2019_0003.GDB")));

    motorsprova::ComprovaLlistesEmpreses(driver, ip, comu);

    // Company information, one entry per call: a name from KDINI, "ER" for a database without it.
    ASSERT_NO_FATAL_FAILURE(motorsprova::PosaNomEmpresa(driver, ip, "2019", "0001", "CHAR(40)", Txt("Bar Peña")));
    QStringList info = {motorsprova::EntradaEmpresa("2019", "0001"), motorsprova::EntradaEmpresa("2019", "0003"),
                        motorsprova::EntradaEmpresa("2020", "0001")};
    QStringList vistes;
    for (int i = 0; i < 3 && !info.isEmpty(); ++i) {
        // The call changes the list it is given: it takes the pending entries and leaves the one
        // it has answered. A copy is passed so that info still holds what remains to be asked.
        QStringList lot = info;
        driver.Driver_DonaInfoEmpreses(ip, "KD", "C", comu, lot);
        // One entry per call lets a caller show results as they arrive. The loop then drops the
        // first pending company, so three calls cover 2019/0001, 2019/0003 and 2020/0001 in order.
        ASSERT_EQ(lot.size(), 1);
        vistes << lot;
        info.removeFirst();
    }
    EXPECT_EQ(vistes, QStringList({motorsprova::EntradaInfoEmpresa("2019", "0001", Txt("Bar Peña"), "OK"),
                                   motorsprova::EntradaInfoEmpresa("2019", "0003", "", "ER"),
                                   motorsprova::EntradaInfoEmpresa("2020", "0001", "", "ER")}));

    // Connections to a company database, the caller's own included.
    dal::Connection a, b;
    // A fatal failure inside a helper ends the helper only; this macro ends the test as well,
    // since the lines below need a and b open.
    ASSERT_NO_FATAL_FAILURE(motorsprova::ComprovaConnexionsActives(driver, ip, a, b));
    b.Close();
    // With b closed just a is left, and it counts itself, hence 1.
    EXPECT_EQ(driver.Driver_DonaConnexionsActives(a, "KD", ip, "2019", "3", "C"), 1);
    // While connected, the engine refuses to drop it.
    EXPECT_FALSE(driver.Driver_EsborraBDEmpresa(ip, "KD", "2019", "3", "C"));
    EXPECT_TRUE(QFileInfo::exists(root.file("DATOS/KD_2019_0003.GDB")));
    // The connection must go before the rename below, which is expected to succeed on this same
    // database.
    a.Close();

    // Renaming: done, in the way, missing.
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "3", "KD", "4", "C"), 0);
    EXPECT_TRUE(QFileInfo::exists(root.file("DATOS/KD_2019_0004.GDB")));
    EXPECT_FALSE(QFileInfo::exists(root.file("DATOS/KD_2019_0003.GDB")));
    // The codes are 0 for done, 1 when the new name is taken, 2 for a name that is not valid and 3
    // when the source is missing. Company 3 has just become company 4, so it serves as the missing
    // one.
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "1", "KD", "4", "C"), 1);
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "3", "KD", "5", "C"), 3);
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "4", "K/D", "5", "C"), 2);
    dal::Connection renombrada;
    // Opening under the new number proves that the file was moved whole, and not just that a file
    // of that name exists.
    driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "4", "C", renombrada);
    EXPECT_TRUE(renombrada.Connected()) << driver.DarrerError().toStdString();
    renombrada.Close();

    // Deleting.
    motorsprova::ComprovaEsborrat(driver, ip, comu);
    EXPECT_FALSE(QFileInfo::exists(root.file("DATOS/KD_2019_0004.GDB")));

    // A company database that does not exist stays closed.
    motorsprova::ComprovaEmpresaInexistent(driver, ip);
}

TEST_P(DriverFirebirdEngine, DuplicatesAreListedAndDeletedInTheirFolderOnly)
{
    dal::Connection comu;
    bool ok = false;
    driver.Driver_ObraBDComu(ip, "VQ", comu, ok, true);
    ASSERT_TRUE(comu.Connected());
    // The folders are made one level at a time through the open common database. One outside the
    // data folder is refused.
    EXPECT_TRUE(driver.Driver_CreaCarpeta(comu, "C:\\TOVRANE\\DATOS"));
    EXPECT_TRUE(driver.Driver_CreaCarpeta(comu, "C:\\TOVRANE\\DATOS\\DUP"));
    EXPECT_FALSE(driver.Driver_CreaCarpeta(comu, "C:\\TOVRANE\\OTRA"));
    // Two duplicates belong to KD. The file of JX and the one ending in .txt must stay out of the
    // list.
    EscriuFitxer(root.file("DATOS/DUP/KD_2019_0001#4A6F#20240131235959.dup"), 2048);
    EscriuFitxer(root.file("DATOS/DUP/KD_2020_0002#41#20240201000000.dup"), 7);
    EscriuFitxer(root.file("DATOS/DUP/JX_2020_0002#41#20240201000000.dup"), 7);
    EscriuFitxer(root.file("DATOS/DUP/KD_2020_0002.txt"), 7);

    const QString c2(QChar(2));
    // The names on disk carry no size, so 2048 and 7 come from the files themselves.
    EXPECT_EQ(driver.Driver_DonaLlistaDuplicats(ip, "KD", "C", comu),
              QStringList({"KD_2019_0001" + QString(S1) + "Jo" + S1 + "20240131235959" + c2 + "2048",
                           "KD_2020_0002" + QString(S1) + "A" + S1 + "20240201000000" + c2 + "7"}));

    // Refused in turn for lying outside the folder, for climbing out of it with "..", and for not
    // ending in .dup.
    EXPECT_FALSE(driver.Driver_EsborraDUP(comu, "C:\\TOVRANE\\VQ.GDB"));
    EXPECT_FALSE(driver.Driver_EsborraDUP(comu, "C:\\TOVRANE\\DATOS\\DUP\\..\\..\\VQ.GDB"));
    EXPECT_FALSE(driver.Driver_EsborraDUP(comu, "C:\\TOVRANE\\DATOS\\DUP\\KD_2020_0002.txt"));
    EXPECT_TRUE(QFileInfo::exists(root.file("VQ.GDB")));
    EXPECT_TRUE(driver.Driver_EsborraDUP(comu, "C:\\TOVRANE\\DATOS\\DUP\\KD_2019_0001#4A6F#20240131235959.dup"));
    EXPECT_FALSE(QFileInfo::exists(root.file("DATOS/DUP/KD_2019_0001#4A6F#20240131235959.dup")));
    // A second deletion finds no file and says so with false.
    EXPECT_FALSE(driver.Driver_EsborraDUP(comu, "C:\\TOVRANE\\DATOS\\DUP\\KD_2019_0001#4A6F#20240131235959.dup"));
    // Only through an open common-database connection.
    dal::Connection tancada;
    EXPECT_FALSE(driver.Driver_EsborraDUP(tancada, "C:\\TOVRANE\\DATOS\\DUP\\KD_2020_0002#41#20240201000000.dup"));
}

// Separates three outcomes: a refused login, a server that does not answer, and a server with no
// user in its settings.
TEST_P(DriverFirebirdServer, RefusedLoginIsToldApartFromAnUnreachableServer)
{
    const QString dolenta = ComposaIPServidor(host, "SYSDBA", "no-es-la-clave");
    EXPECT_EQ(driver.Driver_TestConnexioServidor(dolenta, "VQ"), te_rtc_UsuariPswIncorrecte);
    // Error texts may end up on screen or in a log, so the password must not appear in them; this
    // is checked for the driver and for the connection.
    EXPECT_FALSE(driver.DarrerError().contains("no-es-la-clave"));
    dal::Connection c;
    // Starts as true, so the false afterwards must have been set by the call. For the unreachable
    // server it starts as false for the same reason.
    bool ok = true;
    driver.Driver_ObraBDComu(dolenta, "VQ", c, ok, true);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(QFileInfo::exists(root.file("VQ.GDB")));
    EXPECT_FALSE(c.LastError().message.contains("no-es-la-clave"));
    EXPECT_FALSE(driver.DarrerError().contains("no-es-la-clave"));

    // Nothing listens on port 1: unreachable, and the caller's connection is left as it was.
    const QString inaccessible = ComposaIPServidor(host.section('/', 0, 0) + "/1", "SYSDBA", "x");
    EXPECT_EQ(driver.Driver_TestConnexioServidor(inaccessible, "VQ"), te_rtc_No);
    dal::Connection intacta;
    intacta.Params() << "Database=intacta";
    ok = false;
    driver.Driver_ObraBDComu(inaccessible, "VQ", intacta, ok, true);
    EXPECT_TRUE(ok);
    // A server that cannot be reached leaves the caller's parameters untouched, so that connection
    // can be used again as it was.
    EXPECT_EQ(intacta.Params(), QStringList({"Database=intacta"}));

    // No user in the settings: the server is not tried as SYSDBA, even with the right password set
    // for the administrator; the message says what to fill in.
    const QString buida = ComposaIPServidor(host, "", "");
    // The correct password is set on purpose. If the driver fell back to the administrator, this
    // login would succeed and the test would fail.
    SetClauAdministradorFireBird(testsupport::TestServer("QUORVA_TEST_FB_PASSWORD"));
    EXPECT_EQ(driver.Driver_TestConnexioServidor(buida, "VQ"), te_rtc_UsuariPswIncorrecte);
    EXPECT_TRUE(driver.DarrerError().contains("necesita un usuario y una contraseña")) << driver.DarrerError().toStdString();
    EXPECT_TRUE(driver.DarrerError().contains("SERVIDOR.INI"));
    dal::Connection sense;
    driver.Driver_ObraBDComu(buida, "VQ", sense, ok, true);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(sense.Connected());
    // Cleared because it is shared by the whole process, and to show that the login below needs
    // only its own settings.
    SetClauAdministradorFireBird(QString());
    // With the user and password of the settings it logs in.
    const QString bona = ComposaIPServidor(host, testsupport::TestServer("QUORVA_TEST_FB_USER"),
                                           testsupport::TestServer("QUORVA_TEST_FB_PASSWORD"));
    EXPECT_EQ(driver.Driver_TestConnexioServidor(bona, "VQ"), te_rtc_Si);
}

// Another process in the common and the company databases on this workstation. isql as an
// administrator starts it (the engine's own settings: the file is that process's alone) leaves
// both "in use", never damaged: nothing is deleted, set aside or offered to be made again, and
// what it posts stays. On the installation's shared engine a second process works in them beside
// this one, and is counted.
TEST(DriverFirebirdEmbedded, ADatabaseAnotherProcessHoldsIsInUseOrSharedNeverDamaged)
{
    // Follows the rule of the test server: missing tools fail under CI and skip elsewhere.
    if (!testsupport::SessioIsql::Disponible()) {
        if (testsupport::UnderCI())
            FAIL() << "isql-fb is missing (firebird3.0-utils)";
        GTEST_SKIP() << "no isql-fb";
    }
    testsupport::TempInstallRoot root;
    tZ72BD_DriverFireBird driver;
    {
        // Declared in an inner block so that both connections are closed before isql opens the
        // files.
        dal::Connection comu, empresa;
        bool ok = false;
        driver.Driver_ObraBDComu(QString(), "VQ", comu, ok, true);
        ASSERT_TRUE(comu.Connected()) << driver.DarrerError().toStdString();
        ASSERT_TRUE(driver.Driver_CreaBDEmpresa(QString(), "KD", "2019", "1", "C", empresa))
            << driver.DarrerError().toStdString();
        // An extra table with a single column; its row count tells later whether what either
        // process wrote has survived.
        ASSERT_TRUE(empresa.ExecSQL("CREATE TABLE ALTRE (I INTEGER)") && empresa.Commit());
    }
    const QString fitxerEmpresa = root.file("DATOS/KD_2019_0001.GDB");
    const QString fitxerComu = root.file("VQ.GDB");
    using Motor = testsupport::SessioIsql::Motor;
    // Counts the rows that isql should have left in ALTRE, carried over from one engine mode to
    // the next.
    int files = 0;
    for (const Motor motor : {Motor::Propi, Motor::Compartit}) {
        const bool propi = motor == Motor::Propi;
        SCOPED_TRACE(propi ? "isql with the engine's own settings" : "isql on the shared engine");
        {
            // Both sessions hold their databases until the end of this block, so what the driver
            // does inside it happens with another process at work.
            testsupport::SessioIsql comu(motor, fitxerComu), empresa(motor, fitxerEmpresa);
            ASSERT_TRUE(empresa.Executa("INSERT INTO ALTRE VALUES (1); COMMIT;")) << empresa.Sortida().toStdString();
            ASSERT_TRUE(comu.Executa("SELECT COUNT(*) FROM USUARIOS;")) << comu.Sortida().toStdString();
            ++files;

            dal::Connection c;
            driver.Driver_ObraBDEmpresa(QString(), "KD", "2019", "1", "C", c);
            // With isql on its own settings the open must fail as "in use". On the shared engine
            // it must succeed beside isql.
            EXPECT_EQ(c.Connected(), !propi) << driver.DarrerError().toStdString();
            EXPECT_EQ(driver.BDEmpresaEnUs(), propi);
            if (propi) {
                // The path is reported here for a database in use as well, so BDEmpresaEnUs has to
                // be read with it to tell a busy file from a damaged one.
                EXPECT_EQ(driver.BDEmpresaDanyada(), fitxerEmpresa);
                EXPECT_TRUE(driver.BDEmpresaDanyadaMotiu().contains("otro programa")) << driver.BDEmpresaDanyadaMotiu().toStdString();
            } else {
                // One connection is this test's and the other is isql's.
                EXPECT_EQ(driver.Driver_DonaConnexionsActives(c, "KD", QString(), "2019", "1", "C"), 2);
                EXPECT_TRUE(c.ExecSQL("INSERT INTO ALTRE VALUES (2)") && c.Commit()) << c.LastError().message.toStdString();
                c.Close();
            }
            // Never deleted while the other process is in it.
            EXPECT_FALSE(driver.Driver_EsborraBDEmpresa(QString(), "KD", "2019", "1", "C"));
            EXPECT_TRUE(QFileInfo::exists(fitxerEmpresa));
            if (propi) {
                EXPECT_TRUE(driver.DarrerError().contains("está en uso y no se borra")) << driver.DarrerError().toStdString();
            }

            dal::Connection bdComu;
            bool ok = false;
            driver.Driver_ObraBDComu(QString(), "VQ", bdComu, ok, true);
            EXPECT_EQ(bdComu.Connected(), !propi) << driver.DarrerError().toStdString();
            EXPECT_EQ(driver.BDComuEnUs(), propi);
            // Empty when the database opened normally, as it does on the shared engine.
            EXPECT_EQ(driver.BDComuDanyada(), propi ? fitxerComu : QString());
            bdComu.Close();
            // The other process goes on posting after all that.
            EXPECT_TRUE(empresa.Executa("INSERT INTO ALTRE VALUES (3); COMMIT;")) << empresa.Sortida().toStdString();
            ++files;
        }
        // isql has gone by now, so the database must open in either mode.
        dal::Connection c;
        driver.Driver_ObraBDEmpresa(QString(), "KD", "2019", "1", "C", c);
        ASSERT_TRUE(c.Connected()) << driver.DarrerError().toStdString();
        dal::Query q(c, "SELECT COUNT(*) FROM ALTRE");
        ASSERT_TRUE(q.Open());
        // The first pass expects the 2 rows of isql. The second adds 2 more of isql's and the one
        // written by this process: 4 + 1 = 5.
        EXPECT_EQ(q.Value(0).toInt(), files + (propi ? 0 : 1));
        if (!propi)
            ++files;
        // The wildcard would also match a copy set aside under a longer name, so finding VQ.GDB
        // alone shows that nothing was moved or made again.
        EXPECT_EQ(QDir(root.path()).entryList({"VQ.GDB*"}, QDir::Files), QStringList{"VQ.GDB"});
    }
}
