/*
 * Checks the driver first by the exact text it builds, then by running that text and reading back
 * what the database holds. The text tests fill table definitions in memory and compare names,
 * parameter lists and SQL with fixed strings. The server tests share a fixture that finds the
 * address, offers small query helpers and deletes the databases it made. Steps inside a server
 * test build on one another: companies created early are listed, renamed and deleted later, and
 * totals carry on from one document to the next, so changing a step shifts the numbers expected
 * after it.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.MySQLDDL.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The MySQL driver: names, connection parameters and table scripts without a server; databases,
// company work and the stock objects on the MariaDB test server. Server cases give every test a
// database prefix of its own, so runs sharing the server never meet.
namespace {

using motorsprova::Error;

// Builds the combined server, user and password string that the functions under test take. The
// defaults serve the cases where just the server field matters.
QString Ip(const QString& servidor, const QString& usuari = QStringLiteral("u"), const QString& clau = QStringLiteral("k"))
{
    return ComposaIPServidor(servidor, usuari, clau);
}

// Text ending in '#' is the general prefix and text ending in '%' the prefix of the common
// databases. Either may be absent, in which case it reads as empty, and they may come in either
// order. The remainder, port included, is the host.
TEST(DriverMySQLNames, PrefixesOfTheServerField)
{
    const struct {
        const char* servidor;
        const char* prefixBD;
        const char* prefixComu;
        const char* host;
    } casos[] = {
        {"a#b%srv:3306", "a", "b", "srv:3306"},
        {"srv", "", "", "srv"},
        {"a#srv", "a", "", "srv"},
        {"b%srv", "", "b", "srv"},
        {"b%a#srv", "a", "b", "srv"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(DonaPrefixBD(c.servidor), c.prefixBD) << c.servidor;
        EXPECT_EQ(DonaPrefixBDComu(c.servidor), c.prefixComu) << c.servidor;
        EXPECT_EQ(DonaHostMySQL(c.servidor), c.host) << c.servidor;
    }
}

TEST(DriverMySQLNames, DatabaseNamesCarryThePrefixes)
{
    // With both prefixes present, "a" goes in front of Z72 and "b" directly after it in the shared
    // names. A company name takes "a" alone, so two installations that differ just in "b" build
    // the same company names.
    const QString ambPrefixos = Ip("a#b%srv:3306");
    EXPECT_EQ(DonaPlantillaBDComuMySQL(ambPrefixos).arg("VQ"), "aZ72b_VQ");
    // The installer template has two places to fill, the program code and then the year; the
    // common template has one.
    EXPECT_EQ(DonaPlantillaBDInstaladorMySQL(ambPrefixos).arg("VQ", "2019"), "aZ72bVQINSTAL2019");
    EXPECT_EQ(DonaNomBDTextesiAnnexesMySQL(ambPrefixos), "aZ72b_Z72");
    EXPECT_EQ(DonaNomBDCorrespondenciaMySQL(ambPrefixos), "aZ72b_Z72CORRESPONDENCIA");
    // The company number is padded to four digits: "1" becomes "0001", while a number already four
    // long, as in a later case, stays as it is.
    EXPECT_EQ(DonaNomBDEmpresaMySQL(ambPrefixos, "KD", "2019", "1"), "aZ72_KD_2019_0001");
    const QString sol = Ip("srv");
    EXPECT_EQ(DonaPlantillaBDComuMySQL(sol).arg("VQ"), "Z72_VQ");
    EXPECT_EQ(DonaNomBDTextesiAnnexesMySQL(sol), "Z72_Z72");
    EXPECT_EQ(DonaNomBDEmpresaMySQL(sol, "KD", "2019", "0001"), "Z72_KD_2019_0001");
    // The code KDTMP gives the letters KDC joined straight to the year, without the underscore
    // that separates code and year elsewhere. The company list relies on that difference to tell
    // the two kinds apart.
    EXPECT_EQ(DonaNomBDEmpresaMySQL(sol, "KDTMP", "2019", "1"), "Z72_KDC2019_0001");
}

TEST(DriverMySQLParams, LinesInOrderWithPortAndTransformedPassword)
{
    testsupport::TempInstallRoot root;
    dal::Connection c;
    // Left in beforehand to show that the parameters are replaced and not appended to: the full
    // comparison below fails if this line survives.
    c.Params() << "Stale=1";
    PosaParametresConnexioMySQL(c, Ip("p#srv.local:3307", "pepe", "secreta"), "Z72_VQ", {"quorva"});
    // Comparing whole lists checks the order of the lines as well as their content.
    // "p#srv.local:3307" is split three ways: 3307 goes to Port, srv.local to Server, and the
    // prefix p appears in neither. The expected password is the plain one put through the
    // transformation twice.
    EXPECT_EQ(c.Params(), QStringList({"Port=3307", "Server=srv.local", "Protocol=TCPIP", "DriverID=MySQL",
                                        "Database=Z72_VQ", "User_Name=pepe",
                                        "Password=" + TransformaClauServidor(TransformaClauServidor("secreta")),
                                        "LoginTimeOut=5", "Compress=True"}));
    EXPECT_EQ(c.engine(), dal::Engine::MySQL);

    // A host with ":" alone gives no port; without a database name no Database line.
    PosaParametresConnexioMySQL(c, Ip("srv:"), QString(), {});
    // With no port the list begins at Server. The same connection held a port and a database name
    // from the call above, so the empty values below also show that nothing carries over from one
    // call to the next.
    EXPECT_EQ(c.Params().first(), "Server=srv");
    EXPECT_TRUE(c.Param("Port").isEmpty());
    EXPECT_TRUE(c.Param("Database").isEmpty());
    // The old client switches that weakened the login are not written.
    EXPECT_FALSE(c.Params().join('\n').contains("secure_auth", Qt::CaseInsensitive));
}

TEST(DriverMySQLParams, SslSwitchUsesTheClientFilesOfTheInstallRoot)
{
    testsupport::TempInstallRoot root;
    dal::Connection c;
    // Another switch that starts with a dash must not turn SSL on.
    PosaParametresConnexioMySQL(c, Ip("srv"), "Z72_VQ", {"quorva", "-emysql"});
    EXPECT_TRUE(c.Param("UseSSL").isEmpty());

    // The switch is accepted with a slash or a dash and in any mix of capitals. The key and
    // certificate names are fixed and looked up in the install root, which the test has pointed at
    // a temporary folder.
    for (const char* arg : {"/ssl", "-SSL", "/Ssl"}) {
        PosaParametresConnexioMySQL(c, Ip("srv"), "Z72_VQ", {"quorva", arg});
        EXPECT_EQ(c.Param("UseSSL"), "true") << arg;
        EXPECT_EQ(c.Param("SSL_key"), QDir(root.path()).filePath("Z72client-key.pem")) << arg;
        EXPECT_EQ(c.Param("SSL_cert"), QDir(root.path()).filePath("Z72client-cert.pem")) << arg;
        EXPECT_TRUE(c.Param("SSL_ca").isEmpty()) << "no CA file: encrypted, not verified";
    }
    // An empty file is enough here, because the parameter is decided by the file being there and
    // its content is not read at this stage.
    QFile ca(root.file(FitxerCAServidorMySQL));
    ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
    ca.close();
    // The switch stands first in the list this time, without a program name before it, so the
    // search has to include the first argument.
    PosaParametresConnexioMySQL(c, Ip("srv"), "Z72_VQ", {"/SSL"});
    EXPECT_EQ(c.Param("SSL_ca"), ca.fileName()) << "with the CA file the server's certificate is verified";
}

TEST(DriverMySQLFactory, MakesTheMySqlDriver)
{
    // The factory returns an owning pointer. The test checks both the Engine field and the real
    // class, since code may branch on the field while the virtual calls depend on the class.
    const auto d = CreaDriverBD(te_MySql);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Engine, te_MySql);
    EXPECT_TRUE(dynamic_cast<tZ72BD_DriverMySQL*>(d.get()));
    dal::Connection c;
    // The connection is never opened, so these answers come without a server: false for the
    // duplicate file and the folder, an empty list for the duplicates.
    EXPECT_FALSE(d->Driver_EsborraDUP(c, "x.dup"));
    EXPECT_FALSE(d->Driver_CreaCarpeta(c, "C:\\TOVRANE\\DATOS"));
    EXPECT_TRUE(d->Driver_DonaLlistaDuplicats(Ip("srv"), "KD", "C", c).isEmpty());
}

// ---- Table scripts ---------------------------------------------------------------------

TEST(DriverMySQLDDL, CreateTableLineByLine)
{
    tZ72DefTaula t;
    t.Nom = "T";
    // After the name come type, constraint, length, decimals, a flag and the default value. A null
    // default on the key column leaves the DEFAULT clause out, while the 0 given to B is written
    // as DEFAULT 0.
    t.DefCamps.Add("A", tCaracter, tcPrimarykey, 4, 0, d_No, VariantNull());
    t.DefCamps.Add("B", tNumeric, tcNormal, 12, 2, d_No, QVariant(0));
    // The whole text is compared, so line ends, leading commas and the trailing semicolon are part
    // of the contract. Asking for the structure alone must leave out foreign keys and stock
    // objects.
    EXPECT_EQ(DonaDDLCrearTaulaMySQL(t, te_edEstructura),
              "CREATE TABLE `T` (\r\n"
              "`A` VARCHAR(4)\r\n"
              ",`B` DECIMAL(12,2) NOT NULL DEFAULT 0\r\n"
              ",PRIMARY KEY (A)\r\n"
              ")\r\n"
              "ENGINE = INNODB CHARACTER SET utf8mb4 COLLATE utf8mb4_spanish_ci;\r\n");

    tZ72DefTaula d;
    d.Nom = "D";
    d.TipusBaseDades = tZ72BD_ComuPrograma;
    // The two key columns are deliberately not neighbours: the key has to gather K1 and K2 across
    // V, in the order they were added.
    d.DefCamps.Add("K1", tNumeric, tcPrimarykey, 4, 0, d_No, VariantNull());
    d.DefCamps.Add("V", tCaracter, tcNormal, 10, 0, d_No, VariantNull());
    d.DefCamps.Add("K2", tCaracter, tcPrimarykey, 2, 0, d_No, VariantNull());
    // Commas separate the keys, a bar divides the own columns from the referenced table, and
    // semicolons separate columns within a key. A leading asterisk selects ON DELETE CASCADE;
    // without it the key gets NO ACTION. The second entry therefore reads as (K1,K2) to
    // OTRA_TABLA_LARGA(X,Y), with cascade.
    d.ForeignKeys = "K1|T(A),*K1;K2|OTRA_TABLA_LARGA(X;Y)";
    const QString text = DonaDDLCrearTaulaMySQL(d, te_edEstructura | te_edProcessos);
    EXPECT_TRUE(text.contains(",PRIMARY KEY (K1,K2)\r\n"));
    EXPECT_TRUE(text.contains(",`V` VARCHAR(10) DEFAULT ''\r\n"));
    EXPECT_TRUE(text.contains("ALTER TABLE D\r\nADD CONSTRAINT FOREIGN_KEY_DK1\r\nFOREIGN KEY (K1)\r\nREFERENCES T(A)\r\n"
                              "ON DELETE NO ACTION\r\nON UPDATE CASCADE;\r\n"));
    EXPECT_TRUE(text.contains("ADD CONSTRAINT FOREIGN_KEY_DK1_K2\r\nFOREIGN KEY (K1,K2)\r\nREFERENCES "
                              "OTRA_TABLA_LARGA(X,Y)\r\nON DELETE CASCADE\r\n"));
    // The name is the fixed start, the table and the column run together: 12 + 10 + 9 = 31
    // characters, which is just within the length limit checked further down.
    EXPECT_EQ(DonaNomForeignKeyMySQL("CORRESPGES", "G_USUARIO"), "FOREIGN_KEY_CORRESPGESG_USUARIO");
    // On a company database a foreign key is added only when it is not there yet.
    d.TipusBaseDades = tZ72BD_Empresa;
    // The database kind alone changes the script. Here the ALTER TABLE is a quoted text inside a
    // condition that counts constraints of that name, so running the script a second time does not
    // try to add the key again.
    const QString empresa = DonaDDLCrearTaulaMySQL(d, te_edProcessos);
    EXPECT_TRUE(empresa.contains("CONSTRAINT_NAME = 'FOREIGN_KEY_DK1') = 0, 'ALTER TABLE D\r\nADD CONSTRAINT FOREIGN_KEY_DK1"));
    // The two keys of D take eight statements between them, because the conditional form needs
    // more than the single ALTER TABLE that the plain form uses for a key.
    EXPECT_EQ(dal::SplitScript(empresa).size(), 8);
    // Uncut, this name would have 12 + 10 + 16 = 38 characters; it stops at 31. Two keys of one
    // table whose names agree up to that point would end up with the same constraint name.
    EXPECT_EQ(DonaNomForeignKeyMySQL("CORRESPGES", "G_USUARIO;G_OTRO").size(), 31);
    // With no part requested the result is empty text, not an error.
    EXPECT_TRUE(DonaDDLCrearTaulaMySQL(d, {}).isEmpty());

    tZ72DefTaula b;
    b.Nom = "B";
    b.DefCamps.Add("L", tBoolea, tcNormal, 1, 0, d_No, VariantNull());
    // A column type without an SQL form raises an error instead of leaving the column out, so an
    // incomplete table cannot reach the server unnoticed.
    EXPECT_EQ(Error([&] { DonaDDLCrearTaulaMySQL(b, te_edEstructura); }), "Falta caso de tipo");
}

TEST(DriverMySQLDDL, ColumnDefinitionsAndLiterals)
{
    tZ72BD_DriverMySQL d;
    // The column name is an argument because the definition can depend on it, as the two memo
    // cases below show.
    const auto def = [&](const char* nom, tZ72TipusDada tipus, tZ72Constraints c, quint16 l, quint8 dec,
                         const QVariant& v = VariantNull()) {
        return d.Driver_DonaCadenaDefincioCamp(nom, tipus, c, l, dec, v, te_tdc_Default);
    };
    EXPECT_EQ(def("X", tCaracter, tcNormal, 10, 0), "VARCHAR(10) DEFAULT ''");
    // Without decimals a number becomes an integer column sized by its digits. Nine digits fit an
    // INT, which reaches 2147483647; twelve do not and take BIGINT. With no default given, NOT
    // NULL stands alone.
    EXPECT_EQ(def("X", tNumeric, tcNormal, 12, 0), "BIGINT NOT NULL");
    // The space at the end belongs to the expected text, so trimming it in the driver breaks this
    // comparison.
    EXPECT_EQ(def("X", tNumeric, tcPrimaryKeyGenerator, 9, 0), "INT NOT NULL AUTO_INCREMENT ");
    // Money counts in ten-thousandths: 15000 units are 1.5, written without trailing zeros. A
    // column that admits null loses its NOT NULL but keeps its default.
    EXPECT_EQ(def("X", tMoneda, tcAdmetNull, 15, 2, QVariant::fromValue(Money::fromUnits(15000))),
              "DECIMAL(15,2) DEFAULT 1.5");
    EXPECT_EQ(def("X", tMemorandum, tcNormal, 0, 0), "LONGBLOB");
    // Same type and constraint as the line above, yet text instead of binary: the name P_NOMBRES
    // makes the difference.
    EXPECT_EQ(def("P_NOMBRES", tMemorandum, tcNormal, 0, 0), "LONGTEXT");
    EXPECT_EQ(def("X", tDataHora, tcAdmetNull, 0, 0), "DATETIME");
    EXPECT_EQ(def("X", tSubcompte, tcNormal, 9, 0), "INT NOT NULL");
    EXPECT_EQ(Error([&] { def("X", tBoolea, tcNormal, 1, 0); }), "Falta caso de tipo");

    EXPECT_EQ(d.Driver_DonaValorConstantCamp(QDate(2019, 3, 1)), "'2019-03-01'");
    // Quotes are doubled: the data layer's MySQL sessions take a backslash as a plain character.
    EXPECT_EQ(d.Driver_DonaValorConstantCamp(QString("'\\")), "'''\\'");
    EXPECT_EQ(d.Driver_DonaValorConstantCamp(QVariant::fromValue(Money::fromUnits(-12345))), "-1.2345");
    EXPECT_EQ(d.Driver_DonaValorConstantCamp(QVariant(42)), "42");
    EXPECT_EQ(d.Driver_DonaValorConstantCamp(VariantNull()), "NULL");
}

TEST(DriverMySQLDDL, StockObjectsGoWithTheirTables)
{
    // The table name KDSMA, together with its columns, is what brings the two stock procedures
    // into the script.
    tZ72DefTaula sma;
    sma.Nom = "KDSMA";
    sma.DefCamps.Add("Y_CODIGO", tCaracter, tcPrimarykey, 13, 0, d_No, VariantNull());
    sma.DefCamps.Add("Y_ALMACEN", tNumeric, tcPrimarykey, 4, 0, d_No, VariantNull());
    for (const char* c : {"Y_EXISTEN", "Y_EX_INICI", "Y_ENT_ANU", "Y_SAL_ANU"})
        sma.DefCamps.Add(c, tNumeric, tcNormal, 14, 4, d_No, QVariant(0));
    const QString procediments = DonaDDLCrearTaulaMySQL(sma, te_edProcessos);
    EXPECT_TRUE(procediments.startsWith("DROP PROCEDURE IF EXISTS MODIFKDLIN;\r\n"
                                        "CREATE PROCEDURE MODIFKDLIN\r\n(\r\nIN CANAL    CHAR(2),\r\n"));
    EXPECT_TRUE(procediments.contains("END;\r\nDROP PROCEDURE IF EXISTS MODIFPCP;\r\nCREATE PROCEDURE MODIFPCP (\r\n"));
    EXPECT_FALSE(procediments.contains("CREATE TABLE"));
    // DELIMITER is a command of the mysql command line client, not SQL. The server would reject
    // it, so the script has to be split without its help.
    EXPECT_FALSE(procediments.contains("DELIMITER"));
    // Each procedure is one statement after its drop, then the table.
    const QList<dal::ScriptStatement> parts = dal::SplitScript(DonaDDLCrearTaulaMySQL(sma, te_edEstructura | te_edProcessos));
    // Drop, create, drop, create and the table make five. The procedure bodies contain semicolons
    // of their own, so a plain cut at each semicolon would give many more. The check is fatal
    // because the lines below read up to index 4.
    ASSERT_EQ(parts.size(), 5);
    EXPECT_TRUE(parts[1].text.startsWith("CREATE PROCEDURE MODIFKDLIN"));
    EXPECT_TRUE(parts[1].text.endsWith("END"));
    EXPECT_TRUE(parts[3].text.startsWith("CREATE PROCEDURE MODIFPCP"));
    EXPECT_TRUE(parts[4].text.startsWith("CREATE TABLE `KDSMA`"));

    tZ72DefTaula mov;
    mov.Nom = "KDMOV";
    mov.DefCamps.Add("O_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No, VariantNull());
    // Without the columns its triggers read, a table of that name carries none.
    EXPECT_TRUE(DonaDDLCrearTaulaMySQL(mov, te_edProcessos).isEmpty());
    // All ten are declared as two-character text, even the date and the quantities: the presence
    // of the names brings the triggers, not the column types.
    for (const char* c : {"O_CANAL", "O_SERIE", "O_CODIGO", "O_FECH_DOC", "O_ALMACEN_E", "O_ALMACEN_S", "O_PARTIDA",
                          "O_ST_STOCK", "O_CANTIDAD", "O_CAJAS"})
        mov.DefCamps.Add(c, tCaracter, tcNormal, 2, 0, d_No, VariantNull());
    QStringList triggers;
    // The drop statements are skipped and just the first line of each CREATE is kept, which leaves
    // the trigger names in script order.
    for (const dal::ScriptStatement& s : dal::SplitScript(DonaDDLCrearTaulaMySQL(mov, te_edProcessos)))
        if (s.text.startsWith("CREATE"))
            triggers << s.text.section("\r\n", 0, 0);
    // The script of KDMOV also carries triggers named for KDLIN and KDFAC: three tables with
    // insert, update and delete make nine. A trigger can be created only on an existing table, so
    // both have to be there before this script runs; TaulesStock lists them in that order.
    EXPECT_EQ(triggers, QStringList({"CREATE TRIGGER STK_KDMOVINSERT", "CREATE TRIGGER STK_KDMOVUPDATE",
                                      "CREATE TRIGGER STK_KDMOVDELETE", "CREATE TRIGGER STK_KDLININSERT",
                                      "CREATE TRIGGER STK_KDLINUPDATE", "CREATE TRIGGER STK_KDLINDELETE",
                                      "CREATE TRIGGER FAC_KDFACINSERT", "CREATE TRIGGER FAC_KDFACUPDATE",
                                      "CREATE TRIGGER FAC_KDFACDELETE"}));
    tZ72DefTaula otra;
    otra.Nom = "KDART";
    EXPECT_TRUE(DonaDDLCrearTaulaMySQL(otra, te_edProcessos).isEmpty());
}

// ---- On the MariaDB test server -------------------------------------------------------

class DriverMySQLServer : public ::testing::Test {
protected:
    // Without a server address the test is skipped on a developer's machine but fails under CI,
    // where a skipped run could pass for a good one. Both macros return from here, and the test
    // framework then leaves out the test body.
    void SetUp() override
    {
        tZ72Engine engine;
        if (!motorsprova::AdrecaMotor(motorsprova::Motor::MySQL, engine, ip, &host)) {
            if (testsupport::UnderCI())
                FAIL() << "QUORVA_TEST_MYSQL is not set: start scripts/test-servers";
            GTEST_SKIP() << "no MariaDB test server (scripts/test-servers start)";
        }
        // The prefix is read back out of the address the driver itself receives, so the database
        // names expected in the tests match the ones it builds.
        prefix = DonaPrefixBD(DonaServidorIP(ip));
        // User and password are kept apart as well, so that a test can compose an address with one
        // part changed, such as a wrong password or a closed port.
        usuari = testsupport::TestServer("QUORVA_TEST_MYSQL_USER");
        clau = testsupport::TestServer("QUORVA_TEST_MYSQL_PASSWORD");
    }
    // Runs after a failed or skipped test too, so a test that stops halfway still has its
    // databases deleted. The check covers the case where SetUp found no address.
    void TearDown() override
    {
        if (!ip.isEmpty())
            motorsprova::EsborraBasesMySQL(ip);
    }
    // Returns the first column of the first row. A query that fails is recorded as a failure
    // without stopping the test. Both that case and an empty result give an invalid QVariant,
    // which converts to 0 or to empty text, so a caller that expects 0 must know by other means
    // that the row exists.
    QVariant Valor(dal::Connection& c, const QString& sql, const QVariantMap& params = {})
    {
        dal::Query q(c, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
            return QVariant();
        }
        return q.Eof() ? QVariant() : q.Value(0);
    }
    // Sorting in the query lets callers compare the whole list. Names are put in capitals because
    // the case in which the server stores table names depends on its settings and platform.
    QStringList Taules(dal::Connection& c)
    {
        QStringList t;
        dal::Query q(c, "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1");
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            t << q.Value(0).toString().toUpper();
        return t;
    }

    // Members are constructed in the order they are declared, so the temporary install root is in
    // place before the driver exists and is removed after it.
    testsupport::TempInstallRoot root;
    tZ72BD_DriverMySQL driver;
    QString prefix, usuari, clau, host, ip;
};

TEST_F(DriverMySQLServer, CommonDatabaseIsCreatedWithItsTablesAndFirstUser)
{
    // Without creation a missing common database stays closed.
    dal::Connection c;
    bool ok = false;
    // The last argument allows creation. With false, ok still comes back true because the server
    // accepted the login; whether the database was opened has to be read from Connected().
    driver.Driver_ObraBDComu(ip, "VQ", c, ok, false);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(c.Connected());

    // The connection test of a server whose common database does not exist yet creates it.
    EXPECT_EQ(driver.Driver_TestConnexioServidor(ip, "VQ"), te_rtc_Si) << driver.DarrerError().toStdString();
    // Creation is switched off again on purpose: a connection now can only mean that the
    // connection test above made the database.
    driver.Driver_ObraBDComu(ip, "VQ", c, ok, false);
    ASSERT_TRUE(c.Connected()) << driver.DarrerError().toStdString();
    EXPECT_EQ(c.Param("Database"), prefix + "Z72_VQ");
    const QStringList taules = Taules(c);
    // Checked one by one and not as a complete list, so the common database may hold further
    // tables.
    for (const char* t : {"USUARIOS", "DOCUMENTOS", "CONFIGIMPORT", "CONFIG", "CFGDSP", "ACCESOS", "MACROS", "BLQ",
                          "CORRESPGES"})
        EXPECT_TRUE(taules.contains(t)) << t;
    EXPECT_EQ(Valor(c, "SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO = 'X'").toString(), "Supervisor");
    // The line above has already shown that this user exists, so the 0 is a stored value and not
    // the result of an empty answer.
    EXPECT_EQ(Valor(c, "SELECT U_U_EMPRESA FROM USUARIOS WHERE U_CODIGO = 'X'").toInt(), 0);
    EXPECT_EQ(Valor(c, "SELECT DEFAULT_COLLATION_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = DATABASE()")
                  .toString(),
              "utf8mb4_spanish_ci");
    // The constraint name is the 31-character one from the naming test. Finding it once shows that
    // the key reached the server along with the table.
    EXPECT_EQ(Valor(c, "SELECT COUNT(*) FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = DATABASE() "
                       "AND CONSTRAINT_NAME = 'FOREIGN_KEY_CORRESPGESG_USUARIO'")
                  .toInt(),
              1);
    c.Close();
    // Opening it again brings the user table up to date without harm.
    driver.Driver_ObraBDComu(ip, "VQ", c, ok, true);
    EXPECT_TRUE(c.Connected()) << driver.DarrerError().toStdString();

    // A refused login and an unreachable server are told apart.
    const QString dolent = ComposaIPServidor(prefix + "#" + host, usuari, "not-the-password");
    dal::Connection d;
    driver.Driver_ObraBDComu(dolent, "VQ", d, ok, true);
    // Unlike the missing database at the start, a refused login clears ok.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(d.Connected());
    // The error text may be shown or logged, so the password must not appear in it.
    EXPECT_FALSE(driver.DarrerError().contains("not-the-password"));
    EXPECT_EQ(driver.Driver_TestConnexioServidor(dolent, "VQ"), te_rtc_UsuariPswIncorrecte);
    // Port 1 on the local machine is expected to have no listener. That gives the general "no",
    // distinct from the answer for a wrong user or password.
    EXPECT_EQ(driver.Driver_TestConnexioServidor(ComposaIPServidor(prefix + "#127.0.0.1:1", usuari, clau), "VQ"), te_rtc_No);
}

// These three opening calls take no creation argument: a database that is not there is made with
// its tables on first use.
TEST_F(DriverMySQLServer, SharedDatabasesAreCreatedWithTheirTables)
{
    dal::Connection instal, textos, correu;
    driver.Driver_ObraBDInstalador(ip, "VQ", "2026", instal);
    ASSERT_TRUE(instal.Connected()) << driver.DarrerError().toStdString();
    EXPECT_EQ(Taules(instal), QStringList({"CONFIG", "INSTAL"}));
    EXPECT_EQ(Valor(instal, "SELECT C_ACTIVO FROM CONFIG WHERE C_ID = 1").toString(), "S");
    driver.Driver_ObraBDTextesiAnnexes(ip, textos);
    ASSERT_TRUE(textos.Connected()) << driver.DarrerError().toStdString();
    EXPECT_EQ(Taules(textos), QStringList({"ANEXOS", "CODPOST", "TEXTOS"}));
    driver.Driver_ObraBDCorrespondencia(ip, correu);
    ASSERT_TRUE(correu.Connected()) << driver.DarrerError().toStdString();
    EXPECT_EQ(Taules(correu), QStringList({"MFCFG", "SPOOLER"}));
    // Opened again, they are found, not made again.
    instal.Close();
    driver.Driver_ObraBDInstalador(ip, "VQ", "2026", instal);
    ASSERT_TRUE(instal.Connected());
    // A second opening that filled the table again would leave two rows or fail on the key; one
    // row shows that the initial data goes in at creation alone.
    EXPECT_EQ(Valor(instal, "SELECT COUNT(*) FROM CONFIG").toInt(), 1);
}

TEST_F(DriverMySQLServer, CompanyDatabasesAreCreatedListedRenamedAndDeleted)
{
    dal::Connection comu;
    bool ok = false;
    // This connection to the common database serves the whole test: the driver uses it for lists
    // and company information, and the test uses it to create databases with awkward names.
    driver.Driver_ObraBDComu(ip, "VQ", comu, ok, true);
    ASSERT_TRUE(comu.Connected()) << driver.DarrerError().toStdString();

    dal::Connection e;
    // An empty year, a blank number and a backtick in the code are refused. The backtick matters
    // because it is the character that encloses identifiers in MySQL.
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "", "1", "C", e));
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "2019", " ", "C", e));
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "K`D", "2019", "1", "C", e));
    // The later steps count on exactly these three: 2019/3 is checked for open sessions and
    // renamed, 2019/1 and 2020/1 supply the company information. The connection lives for one
    // pass, so it is gone before active sessions are counted.
    for (const auto& [any, empresa] : {std::pair{"2019", "1"}, {"2019", "3"}, {"2020", "1"}}) {
        dal::Connection nova;
        ASSERT_TRUE(driver.Driver_CreaBDEmpresa(ip, "KD", any, empresa, "C", nova)) << driver.DarrerError().toStdString();
        EXPECT_TRUE(nova.Connected());
        EXPECT_EQ(nova.Param("Database"), DonaNomBDEmpresaMySQL(ip, "KD", any, empresa));
    }
    EXPECT_FALSE(driver.Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", e));  // it exists
    // Names that are no company database of KD are not listed.
    ASSERT_TRUE(comu.ExecSQL("CREATE DATABASE " + dal::QuoteMySqlIdentifier(prefix + "Z72_KD_2021_00A1")));
    // This is the form the naming rule gives to KDTMP. It must stay out of the list for KD and
    // turn up in the one for KDTMP as year 2019, number 0007.
    ASSERT_TRUE(comu.ExecSQL("CREATE DATABASE " + dal::QuoteMySqlIdentifier(prefix + "Z72_KDC2019_0007")));
    // A valid name with something after the number: the match has to cover the whole name, not
    // just its beginning.
    ASSERT_TRUE(comu.ExecSQL("CREATE DATABASE " + dal::QuoteMySqlIdentifier(prefix + "Z72_KD_2021_0001_OLD")));

    motorsprova::ComprovaLlistesEmpreses(driver, ip, comu);
    EXPECT_EQ(driver.Driver_DonaLlistaEmpreses(ip, "KDTMP", "C", comu, ""),
              QStringList({motorsprova::EntradaEmpresa("2019", "0007")}));

    // Company information: one query for the batch; a database without its settings table
    // answers "ER" and the others still come back.
    const QString bar = QStringLiteral("Bar Peña 🍺");
    // The fatal checks inside a helper end the helper and not its caller, so the macro is needed
    // to stop the test here. The name mixes an accented letter with a character that takes four
    // bytes in UTF-8, which survives only if the connection and the column use utf8mb4.
    ASSERT_NO_FATAL_FAILURE(motorsprova::PosaNomEmpresa(driver, ip, "2019", "0001", "VARCHAR(40)", bar));
    // The spaces around this name must be gone in the answer.
    ASSERT_NO_FATAL_FAILURE(motorsprova::PosaNomEmpresa(driver, ip, "2020", "0001", "VARCHAR(40)", "  Otra  "));
    const QString e1901 = motorsprova::EntradaEmpresa("2019", "0001");
    const QString e2001 = motorsprova::EntradaEmpresa("2020", "0001");
    // The list goes in as company entries and comes back with the information in their place, in
    // the same order.
    QStringList info = {e1901, e2001};
    driver.Driver_DonaInfoEmpreses(ip, "KD", "C", comu, info);
    EXPECT_EQ(info, QStringList({motorsprova::EntradaInfoEmpresa("2019", "0001", bar, "OK"),
                                 motorsprova::EntradaInfoEmpresa("2020", "0001", "Otra", "OK")}));
    info = {e1901, motorsprova::EntradaEmpresa("2019", "0003"), e2001};
    driver.Driver_DonaInfoEmpreses(ip, "KD", "C", comu, info);
    EXPECT_EQ(info, QStringList({motorsprova::EntradaInfoEmpresa("2019", "0001", bar, "OK"),
                                 motorsprova::EntradaInfoEmpresa("2019", "0003", "", "ER"),
                                 motorsprova::EntradaInfoEmpresa("2020", "0001", "Otra", "OK")}));
    // Twelve entries go in and no more than ten come back, so one call does not answer a longer
    // list in full. Repeating the same company keeps the limit apart from any question of which
    // databases exist.
    QStringList dotze;
    for (int i = 0; i < 12; ++i)
        dotze << e1901;
    driver.Driver_DonaInfoEmpreses(ip, "KD", "C", comu, dotze);
    EXPECT_LE(dotze.size(), 10);

    // Connections to a company database, the caller's own included.
    {
        dal::Connection a, b;
        ASSERT_NO_FATAL_FAILURE(motorsprova::ComprovaConnexionsActives(driver, ip, a, b));
        // Closing one of the two leaves the other as the single session that blocks the deletion.
        b.Close();
        // While another session uses it, it is not dropped (as the Firebird engine refuses).
        EXPECT_FALSE(driver.Driver_EsborraBDEmpresa(ip, "KD", "2019", "3", "C"));
        EXPECT_TRUE(driver.DarrerError().contains("en uso")) << driver.DarrerError().toStdString();
        // The refused deletion must not have cut off the session that was using the database.
        EXPECT_TRUE(a.ExecSQL("SELECT 1"));
        EXPECT_EQ(driver.Driver_DonaConnexionsActives(a, "KD", ip, "2019", "3", "C"), 1);
    }

    // Renaming: done, in the way, missing, refused for the new name.
    {
        // The connection is confined to this block so that it does not stay open on the company
        // during the rename. The row it writes is the mark looked for under the new name.
        dal::Connection c3;
        driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "3", "C", c3);
        ASSERT_TRUE(c3.ExecSQL("CREATE TABLE DATOS (ID INTEGER PRIMARY KEY, V VARCHAR(10))"));
        ASSERT_TRUE(c3.ExecSQL("INSERT INTO DATOS VALUES (1, 'uno')"));
    }
    // The codes checked from here on are 0 for done, 1 when the target exists, 3 when the source
    // does not and 2 when the new name is not acceptable.
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "3", "KD", "4", "C"), 0) << driver.DarrerError().toStdString();
    dal::Connection renombrada;
    driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "4", "C", renombrada);
    ASSERT_TRUE(renombrada.Connected());
    EXPECT_EQ(Valor(renombrada, "SELECT V FROM DATOS WHERE ID = 1").toString(), "uno");
    renombrada.Close();
    dal::Connection antiga;
    driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "3", "C", antiga);
    // Opening a company does not create it, so a closed connection shows that the old name is
    // gone.
    EXPECT_FALSE(antiga.Connected());
    // Number 4 is taken by the rename just done, so this one must be refused.
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "1", "KD", "4", "C"), 1);
    driver.Driver_ObraBDEmpresa(ip, "KD", "2019", "1", "C", antiga);
    EXPECT_TRUE(antiga.Connected()) << "a refused rename leaves the database where it was";
    antiga.Close();
    // Number 3 became 4 above, so there is nothing left to rename under the old number.
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "3", "KD", "5", "C"), 3);
    EXPECT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2019", "4", "K/D", "5", "C"), 2);

    // Deleting.
    motorsprova::ComprovaEsborrat(driver, ip, comu);
    motorsprova::ComprovaEmpresaInexistent(driver, ip);
}

// The company tables the stock objects read and write, with only their columns.
tZ72DefTaules TaulesStock()
{
    // The order of the list is the order of installation. KDART has to come before KDSMA, which
    // refers to it, and KDLIN and KDFAC before KDMOV, whose script creates triggers for them.
    tZ72DefTaules taules;
    // Adds an empty table and returns a reference to its columns. The reference points into the
    // list, so a table is filled completely before the next is added: if the list moves its
    // elements as it grows, an older reference would no longer be valid.
    const auto taula = [&](const char* nom) -> tZ72DefinicioCamps& {
        taules.emplace_back();
        taules.back().Nom = nom;
        return taules.back().DefCamps;
    };
    // The default of 0 makes the column NOT NULL DEFAULT 0. Totals can then be added to from the
    // first document on, whereas in SQL adding to a null gives null.
    const auto num = [](tZ72DefinicioCamps& c, const QString& nom, quint16 l = 14, quint8 d = 4) {
        c.Add(nom, tNumeric, tcNormal, l, d, d_No, QVariant(0));
    };
    tZ72DefinicioCamps& ini = taula("KDINI");
    ini.Add("I_ID", tNumeric, tcPrimarykey, 4, 0, d_No, VariantNull());
    num(ini, "I_EJERCIC", 4, 0);
    num(ini, "I_DEC_CANT", 1, 0);
    num(ini, "I_DEC_PREC", 1, 0);
    ini.Add("I_CAN_CAJ", tCaracter, tcNormal, 1, 0, d_No, VariantNull());
    ini.Add("I_TRAZABI", tCaracter, tcNormal, 1, 0, d_No, VariantNull());
    ini.Add("I_EMPRESA", tCaracter, tcNormal, 40, 0, d_No, VariantNull());
    tZ72DefinicioCamps& art = taula("KDART");
    art.Add("A_CODIGO", tCaracter, tcPrimarykey, 13, 0, d_No, VariantNull());
    art.Add("A_UBICACIO", tCaracter, tcNormal, 5, 0, d_No, VariantNull());
    for (const char* c : {"A_EXISTEN", "A_CAJ_EXI", "A_SAL_ANU", "A_ENT_ANU", "A_CAJ_SAL", "A_CAJ_ENT", "A_SAL_PEND",
                          "A_ENT_PEND", "A_SAL_REG", "A_P_C_PROM"})
        num(art, c);
    // The month is padded to two digits, giving A_SAL_M01 to A_SAL_M12 and the same for entries. A
    // document dated in March is expected in column M03.
    for (int m = 1; m <= 12; ++m) {
        num(art, QStringLiteral("A_SAL_M%1").arg(m, 2, 10, QLatin1Char('0')));
        num(art, QStringLiteral("A_ENT_M%1").arg(m, 2, 10, QLatin1Char('0')));
    }
    tZ72DefinicioCamps& par = taula("KDPAR");
    par.Add("Z_CODIGO", tCaracter, tcPrimarykey, 13, 0, d_No, VariantNull());
    par.Add("Z_PARTIDA", tCaracter, tcPrimarykey, 13, 0, d_No, VariantNull());
    par.Add("Z_FECHA", tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    num(par, "Z_EXISTEN");
    num(par, "Z_EX_INICI");
    tZ72DefinicioCamps& sma = taula("KDSMA");
    sma.Add("Y_CODIGO", tCaracter, tcPrimarykey, 13, 0, d_No, VariantNull());
    sma.Add("Y_ALMACEN", tNumeric, tcPrimarykey, 4, 0, d_No, VariantNull());
    for (const char* c : {"Y_EXISTEN", "Y_EX_INICI", "Y_ENT_ANU", "Y_SAL_ANU"})
        num(sma, c);
    // Applies to the table added last, so it has to stay ahead of the next call that adds one. The
    // asterisk makes the warehouse rows of an article go when the article is deleted.
    taules.back().ForeignKeys = "*Y_CODIGO|KDART(A_CODIGO)";
    tZ72DefinicioCamps& cli = taula("KDCLI");
    cli.Add("C_NUMERO", tNumeric, tcPrimarykey, 6, 0, d_No, VariantNull());
    num(cli, "C_FAC_ANUA", 12, 2);
    num(cli, "C_BENEFI", 12, 2);
    tZ72DefinicioCamps& pro = taula("KDPRO");
    pro.Add("P_NUMERO", tNumeric, tcPrimarykey, 6, 0, d_No, VariantNull());
    num(pro, "P_COMP_ANU", 12, 2);
    tZ72DefinicioCamps& lin = taula("KDLIN");
    lin.Add("L_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No, VariantNull());
    lin.Add("L_CANAL", tCaracter, tcNormal, 2, 0, d_No, VariantNull());
    lin.Add("L_SERIE", tCaracter, tcNormal, 1, 0, d_No, VariantNull());
    lin.Add("L_CODIGO", tCaracter, tcNormal, 13, 0, d_No, VariantNull());
    lin.Add("L_FECH_DOC", tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    num(lin, "L_TIPO_IVA", 2, 0);
    num(lin, "L_CANTIDAD", 11, 3);
    num(lin, "L_P_UNIT", 12, 4);
    num(lin, "L_DTO", 5, 2);
    num(lin, "L_DTO_GEN", 5, 2);
    num(lin, "L_ALMACEN_E", 4, 0);
    num(lin, "L_ALMACEN_S", 4, 0);
    lin.Add("L_ADIC1", tCaracter, tcNormal, 8, 0, d_No, VariantNull());
    lin.Add("L_ADIC2", tCaracter, tcNormal, 13, 0, d_No, VariantNull());
    num(lin, "L_ST_STOCK", 1, 0);
    tZ72DefinicioCamps& fac = taula("KDFAC");
    fac.Add("F_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No, VariantNull());
    fac.Add("F_CANAL", tCaracter, tcNormal, 1, 0, d_No, VariantNull());
    num(fac, "F_NUM_CLI", 6, 0);
    num(fac, "F_NUM_PRO", 6, 0);
    for (const char* c : {"F_B_IMPO1", "F_B_IMPO2", "F_B_IMPO3", "F_IMP_BEN"})
        num(fac, c, 13, 2);
    // Holds the ten columns the triggers read besides its own number; with the number alone, the
    // script for this table comes out empty.
    tZ72DefinicioCamps& mov = taula("KDMOV");
    mov.Add("O_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No, VariantNull());
    mov.Add("O_CANAL", tCaracter, tcNormal, 2, 0, d_No, VariantNull());
    mov.Add("O_SERIE", tCaracter, tcNormal, 1, 0, d_No, VariantNull());
    mov.Add("O_CODIGO", tCaracter, tcNormal, 13, 0, d_No, VariantNull());
    mov.Add("O_FECH_DOC", tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    num(mov, "O_ALMACEN_E", 4, 0);
    num(mov, "O_ALMACEN_S", 4, 0);
    mov.Add("O_PARTIDA", tCaracter, tcNormal, 13, 0, d_No, VariantNull());
    num(mov, "O_ST_STOCK", 1, 0);
    num(mov, "O_CANTIDAD", 11, 3);
    num(mov, "O_CAJAS", 6, 0);
    tZ72DefinicioCamps& tik = taula("KDTIK");
    tik.Add("T_ID", tNumeric, tcPrimaryKeyGenerator, 9, 0, d_No, VariantNull());
    tik.Add("T_CODIGO", tCaracter, tcNormal, 13, 0, d_No, VariantNull());
    tik.Add("T_FECHA", tData, tcAdmetNull, 8, 0, d_No, VariantNull());
    num(tik, "T_CANTIDAD", 11, 3);
    // Null is admitted here because a ticket without this mark is one of the cases tested.
    tik.Add("T_ACUMULAD", tCaracter, tcAdmetNull, 1, 0, d_No, VariantNull());
    return taules;
}

// The stock objects installed with their tables keep the totals; a renamed company keeps them.
TEST_F(DriverMySQLServer, StockObjectsKeepTheTotalsAndSurviveARename)
{
    dal::Connection c;
    ASSERT_TRUE(driver.Driver_CreaBDEmpresa(ip, "KD", "2026", "1", "C", c)) << driver.DarrerError().toStdString();
    // Structure and processes go in together, table by table, and the test stops at the first
    // script that fails, since the later ones build on the earlier tables.
    for (const tZ72DefTaula& t : TaulesStock()) {
        dal::Script s(c);
        ASSERT_TRUE(s.Execute(driver.Driver_DonaDDLCrearTaula(t, te_edEstructura | te_edProcessos)))
            << t.Nom.toStdString() << ": " << s.LastError().message.toStdString();
    }
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDINI (I_ID,I_EJERCIC,I_DEC_CANT,I_DEC_PREC,I_CAN_CAJ,I_TRAZABI) "
                          "VALUES (1,2026,3,4,'S','S')"));
    // Article A starts with 10 units at an average cost of 1.5, the base for the sums below.
    // Article B gets no figures and begins at zero.
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_EXISTEN,A_P_C_PROM) VALUES ('A','01',10,1.5)"));
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDART (A_CODIGO,A_UBICACIO) VALUES ('B','01')"));
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDCLI (C_NUMERO) VALUES (7)"));
    // The processes pass runs again over the existing tables (a data upgrade): nothing doubles.
    for (const tZ72DefTaula& t : TaulesStock()) {
        // If this second pass left a trigger in place twice or removed one, the first purchase
        // below would no longer give 20.
        dal::Script s(c);
        ASSERT_TRUE(s.Execute(driver.Driver_DonaDDLCrearTaula(t, te_edProcessos)))
            << t.Nom.toStdString() << ": " << s.LastError().message.toStdString();
    }
    const QDate dia(2026, 3, 14);
    // Inserts one document line and returns whether that worked. Discount 10, no exit warehouse,
    // lot LOTE1 and the stock mark 1 are fixed, so calls differ just in the values the totals are
    // checked on. Boxes are passed as text because L_ADIC1 is a text column.
    const auto linia = [&](const char* canal, const char* codi, double quantitat, double preu, const char* caixes,
                           int almacen = 0) {
        return c.ExecSQL("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_CODIGO,L_FECH_DOC,L_TIPO_IVA,L_CANTIDAD,L_P_UNIT,L_DTO,"
                         "L_ALMACEN_E,L_ALMACEN_S,L_ADIC1,L_ADIC2,L_ST_STOCK) "
                         "VALUES (:C,'A',:K,:F,1,:Q,:P,10,:E,0,:X,'LOTE1',1)",
                         {{"C", canal}, {"K", codi}, {"F", dia}, {"Q", quantitat}, {"P", preu}, {"X", caixes}, {"E", almacen}});
    };
    const auto money = [&](const QString& sql) { return Valor(c, sql).value<Money>(); };
    // A purchase of 10 at 2.00 less 10 %: stock 20, average cost (10 x 1.5 + 10 x 1.8) / 20.
    ASSERT_TRUE(linia("P2", "A", 10, 2, "-2", 1)) << c.LastError().message.toStdString();
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(20));
    // 10 x 1.5 + 10 x 1.8 = 33, divided by 20 gives 1.65, which is 16500 units of Money.
    EXPECT_EQ(money("SELECT A_P_C_PROM FROM KDART WHERE A_CODIGO='A'"), Money::fromUnits(16500));
    EXPECT_EQ(money("SELECT A_ENT_M03 FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(10));
    EXPECT_EQ(money("SELECT A_CAJ_EXI FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(-2));
    // The test inserts no warehouse row and no lot row itself: the purchase has to create both,
    // with the warehouse taken from the entry column of the line.
    EXPECT_EQ(money("SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='A' AND Y_ALMACEN=1"), Money::fromInteger(10));
    EXPECT_EQ(money("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='A' AND Z_PARTIDA='LOTE1'"), Money::fromInteger(10));
    // A sale of 5, then moved to article B and changed to 3.
    ASSERT_TRUE(linia("C2", "A", 5, 3, " ")) << c.LastError().message.toStdString();
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(15));
    // Changes article and quantity in one statement, so the old line must be undone on A and the
    // new one applied to B: A returns from 15 to 20, and B goes from 0 to -3. Stock below zero is
    // allowed.
    ASSERT_TRUE(c.ExecSQL("UPDATE KDLIN SET L_CODIGO='B', L_CANTIDAD=3 WHERE L_CANAL='C2'"));
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(20));
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='B'"), Money::fromInteger(-3));
    // The boxes of the purchase come back when it is deleted ("--2" counts 2).
    ASSERT_TRUE(c.ExecSQL("DELETE FROM KDLIN WHERE L_CANAL='P2'"));
    EXPECT_EQ(money("SELECT A_CAJ_EXI FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(0));
    // 20 less the deleted purchase of 10, which is the opening stock again. The sale no longer
    // counts here because it moved to B.
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(10));
    // A transfer between warehouses, a ticket and an invoice.
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDMOV (O_CANAL,O_SERIE,O_CODIGO,O_FECH_DOC,O_ALMACEN_E,O_ALMACEN_S,O_PARTIDA,"
                          "O_ST_STOCK,O_CANTIDAD,O_CAJAS) VALUES ('C2','A','A',:F,1,2,'',1,4,0)",
                          {{"F", dia}}));
    // Warehouse 2 had no row for this article until now, so the exit of 4 starts from zero and
    // leaves -4.
    EXPECT_EQ(money("SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='A' AND Y_ALMACEN=2"), Money::fromInteger(-4));
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDTIK (T_CODIGO,T_FECHA,T_CANTIDAD,T_ACUMULAD) VALUES ('A',:F,1,'N')", {{"F", dia}}));
    // The same ticket with a null mark must not move the stock. If it did, the figure checked
    // below would be 4 and not 5.
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDTIK (T_CODIGO,T_FECHA,T_CANTIDAD,T_ACUMULAD) VALUES ('A',:F,1,NULL)", {{"F", dia}}));
    ASSERT_TRUE(c.ExecSQL("INSERT INTO KDFAC (F_CANAL,F_NUM_CLI,F_B_IMPO1,F_B_IMPO2,F_B_IMPO3,F_IMP_BEN) "
                          "VALUES ('V',7,60,30,10,5)"));
    // The customer's total adds the three bases, 60 + 30 + 10; the profit of 5 is not part of it.
    EXPECT_EQ(money("SELECT C_FAC_ANUA FROM KDCLI WHERE C_NUMERO=7"), Money::fromInteger(100));
    // Kept in a variable to compare with the renamed company, so the rename is measured against
    // what was really stored.
    const Money existenciesA = money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'");
    EXPECT_EQ(existenciesA, Money::fromInteger(5));  // 10 - 4 (transfer) - 1 (ticket)
    // The connection is closed under the old name and opened again under the new one, so
    // everything checked after the rename is read from the new database.
    c.Close();

    // Renamed, the company keeps its procedures and triggers (stock, and the two each that note
    // freed customer and supplier numbers): stock still moves.
    ASSERT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2026", "1", "KD", "2", "C"), 0) << driver.DarrerError().toStdString();
    driver.Driver_ObraBDEmpresa(ip, "KD", "2026", "2", "C", c);
    ASSERT_TRUE(c.Connected());
    // Nine triggers come with KDMOV and four note the freed numbers, which leaves three others,
    // with the ticket table among those they serve. Adding or removing a trigger in the scripts
    // means changing this count.
    EXPECT_EQ(Valor(c, "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()").toInt(), 16);
    EXPECT_EQ(Valor(c, "SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()").toInt(), 3);
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'"), existenciesA);
    // The figures copied by the rename are not proof enough: a new sale of 2 must bring the 5 down
    // to 3, which needs the trigger and its procedure to work in the new database.
    ASSERT_TRUE(linia("C2", "A", 2, 3, "")) << c.LastError().message.toStdString();
    EXPECT_EQ(money("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A'"), Money::fromInteger(3));
    // The update has to take off the old amounts before adding the new: 100 - 100 + 40 + 30 + 10 =
    // 80. Adding alone would give 180.
    ASSERT_TRUE(c.ExecSQL("UPDATE KDFAC SET F_B_IMPO1=40 WHERE F_NUM_CLI=7"));
    EXPECT_EQ(money("SELECT C_FAC_ANUA FROM KDCLI WHERE C_NUMERO=7"), Money::fromInteger(80));
}

}  // namespace

namespace {

// A trigger written for another sql_mode (a double-quoted name, ANSI_QUOTES) is made again in
// the renamed company under that mode: it still fires there, and the old database is gone.
TEST_F(DriverMySQLServer, RenameMakesTriggersAgainUnderTheirOwnSqlMode)
{
    dal::Connection c;
    ASSERT_TRUE(driver.Driver_CreaBDEmpresa(ip, "KD", "2026", "7", "C", c)) << driver.DarrerError().toStdString();
    ASSERT_TRUE(c.ExecSQL("CREATE TABLE DATOS (ID INTEGER PRIMARY KEY, V INTEGER)"));
    // Saved so that the session can go back to its own mode once the trigger has been made.
    const QString mode = Valor(c, "SELECT @@SESSION.sql_mode").toString();
    // An empty mode becomes null through NULLIF, and CONCAT_WS skips nulls, so the result is
    // ANSI_QUOTES alone without a leading comma. Any modes already set are kept in front of it.
    ASSERT_TRUE(c.ExecSQL("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'ANSI_QUOTES')"));
    // The server stores the current mode with the trigger. Under any mode without ANSI_QUOTES
    // these double-quoted names would be read as strings and the statement would not parse, so
    // copying the text alone is not enough.
    ASSERT_TRUE(c.ExecSQL("CREATE TRIGGER \"DATOS_BI\" BEFORE INSERT ON \"DATOS\" FOR EACH ROW SET NEW.\"V\" = 7"))
        << c.LastError().message.toStdString();
    // The mode is a list with commas, so it is bound as a parameter and arrives as one value.
    ASSERT_TRUE(c.ExecSQL("SET SESSION sql_mode = :M", {{"M", mode}}));
    c.Close();

    ASSERT_EQ(driver.Driver_RenombraBDEmpresa(ip, "KD", "2026", "7", "KD", "8", "C"), 0)
        << driver.DarrerError().toStdString();
    dal::Connection renombrada;
    driver.Driver_ObraBDEmpresa(ip, "KD", "2026", "8", "C", renombrada);
    ASSERT_TRUE(renombrada.Connected());
    // Exactly one: the trigger is neither lost in the rename nor made twice.
    EXPECT_EQ(Valor(renombrada, "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()")
                  .toInt(),
              1);
    // V is left out of the insert, so the 7 read back can come from nothing but the trigger.
    ASSERT_TRUE(renombrada.ExecSQL("INSERT INTO DATOS (ID) VALUES (1)")) << renombrada.LastError().message.toStdString();
    EXPECT_EQ(Valor(renombrada, "SELECT V FROM DATOS WHERE ID = 1").toInt(), 7);
    renombrada.Close();
    dal::Connection antiga;
    driver.Driver_ObraBDEmpresa(ip, "KD", "2026", "7", "C", antiga);
    // Opening does not bring back a company that is gone, so a closed connection confirms that the
    // old database was removed.
    EXPECT_FALSE(antiga.Connected());
}

}  // namespace
