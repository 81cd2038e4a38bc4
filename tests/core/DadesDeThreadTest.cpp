/*
 * Exercises tZ72DadesDeThread, the context that carries a user's identity, the current company and
 * the database connections, first with no engine and then on real ones. The fixture fills a
 * context with the address of the engine under test; the tests open the common databases through
 * it and have its driver create the company databases they list or open. Firebird cases also look
 * for files under a temporary root, so MySQL gets a derived suite of its own. Order matters: a
 * company is made current after its database is opened, and a worker thread copies the identity
 * and then opens connections of its own.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.ServerSettings.h"
#include "Z72.Util.Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

// Shared with DriverFirebirdTest.cpp, where they are defined.
namespace h7test {
bool AdrecaMotor(bool servidor, QString& ip, QString* host);
QStringList TaulesBD(dal::Connection& c);
void ComprovaTaula(dal::Connection& c, const tZ72DefTaula& def);
}  // namespace h7test

namespace {

// Character 1 ends the year and the number of a company entry, and the trailing one is what marks
// an entry as a company.
const QChar S1(1);

// Builds the entry of a company whose name has not been read yet: Entrada("2019", "0001") gives
// 2019, char 1, 0001, char 1. Starting from a QString makes each + a concatenation instead of
// pointer arithmetic on the literals.
QString Entrada(const char* any, const char* empresa)
{
    return QString(any) + S1 + empresa + S1;
}

}  // namespace

// ---- Without an engine --------------------------------------------------------------------

TEST(DadesDeThread, DriveLettersYearAndCompanyPadding)
{
    tZ72DadesDeThread d;
    EXPECT_EQ(d.DiscEmpresesFireBird(), "C");
    const struct {
        const char* valor;
        const char* disc;
    } casos[] = {{"", "C"}, {"d", "C"}, {"D", "D"}, {"Ex", "E"}, {"1", "C"}, {"Z", "Z"}};
    // One context goes through all the cases, so a refused value must reset the letter and not
    // keep the last one: "1" comes right after "Ex", which left E, and still gives C. Lower case
    // is refused too, and of a longer text the first letter counts.
    for (const auto& c : casos) {
        d.SetDiscEmpresesFireBird(c.valor);
        EXPECT_EQ(d.DiscEmpresesFireBird(), c.disc) << c.valor;
    }
    // Both values are filled with zeros to four digits, so "19" is the year 0019 and not 2019. An
    // empty number stays empty instead of becoming 0000.
    d.SetExercici("19");
    d.SetNumEmpresa("1");
    EXPECT_EQ(d.Exercici(), "0019");
    EXPECT_EQ(d.NumEmpresa(), "0001");
    d.SetNumEmpresa("");
    EXPECT_EQ(d.NumEmpresa(), "");
    // Without an open common database the duplicates' letter is the default.
    EXPECT_EQ(d.DiscDuplicatsFireBird(), "C");
}

TEST(DadesDeThread, ProgramCodesOfTheMakersProducts)
{
    const struct {
        const char* nom;
        const char* codi;
    } casos[] = {{"FYRMOLA", "LQ"}, {"PADURE", "KD"},  {"QUORVA", "VQ"}, {"BLINTEX", "PW"},
                 {"DRAVIK", "JX"},  {"JOVRASTE", "OQ"}, {"ZELPORD", "WB"}, {"HOSKET", "QZ"},
                 {"WIMBLUX", "DQ"}, {"MARPUL", "YF"},  {"LUXTER", "QV"}, {"OTRO", ""}};
    // OTRO has no code of its own: an unknown name gives an empty string.
    for (const auto& c : casos)
        EXPECT_EQ(tZ72DadesDeThread::DonaCodiPrograma(c.nom), c.codi) << c.nom;
}

TEST(DadesDeThread, DriverFollowsTheEngineSetting)
{
    tZ72DadesDeThread d;
    ASSERT_NE(d.DonaDriver(), nullptr);
    EXPECT_EQ(d.DonaDriver()->Engine, te_FireBird);
    // Assigning the field is enough to change engines. DonaDriver must answer with a matching
    // driver on its next call, not with the one it gave before.
    d.Engine = te_MySql;
    ASSERT_NE(d.DonaDriver(), nullptr);
    EXPECT_EQ(d.DonaDriver()->Engine, te_MySql);
    // An engine without a driver: none, and the operations say so instead of failing silently.
    d.Engine = tZ72Engine(5);
    EXPECT_EQ(d.DonaDriver(), nullptr);
    EXPECT_THROW(d.ObraBDComu(), Exception);
    // Having had no driver is not a lasting state: a valid engine brings one back in the same
    // context.
    d.Engine = te_FireBird;
    ASSERT_NE(d.DonaDriver(), nullptr);
    EXPECT_EQ(d.DonaDriver()->Engine, te_FireBird);
}

TEST(DadesDeThread, DictionaryIsBuiltForTheProduct)
{
    tZ72DadesDeThread d;
    // Looks a table up by its exact name in the dictionary, which is filled once the context is
    // constructed, with no connection open.
    const auto te = [&](const char* nom) {
        for (const tZ72DefTaula& t : d.Taules)
            if (t.Nom == nom)
                return true;
        return false;
    };
    EXPECT_TRUE(te("USUARIOS"));
    EXPECT_TRUE(te("CFGDSP"));
    EXPECT_TRUE(te("SPOOLER"));
    EXPECT_TRUE(te("INI"));
    // The product's company tables come from its hook.
    tZ72IdentitatPrograma id;
    // The hook gets the table list by reference and appends to it.
    id.HookTaulesEmpresa = [](tZ72DefTaules& taules, const QString&, tZ72DadesDeThread*) {
        taules.emplace_back();
        taules.back().Nom = "KDINI";
    };
    // The hook has to be in the identity before this constructor runs, because the dictionary is
    // built here. Finding KDINI at the front shows that the product's tables go in before the
    // common ones.
    tZ72DadesDeThread amb(id);
    EXPECT_EQ(amb.Taules.front().Nom, "KDINI");
}

// ---- On the engine: embedded Firebird and the test server ---------------------------------

namespace {

// Gives each test a new installation root and a context pointed at one engine. The parameter
// chooses embedded Firebird, a Firebird server or MySQL.
class DadesDeThreadEngine : public ::testing::TestWithParam<motorsprova::Motor> {
protected:
    void SetUp() override
    {
        // Fills in the engine, the address and the host; false means that this engine has no test
        // server. Under CI that is a failure, so that a missing server cannot pass for a skipped
        // test.
        if (!motorsprova::AdrecaMotor(GetParam(), context.Engine, ip, &host)) {
            if (testsupport::UnderCI())
                FAIL() << "the test server of " << motorsprova::NomMotor({GetParam(), 0}) << " is not set: start scripts/test-servers";
            GTEST_SKIP() << "no test server (scripts/test-servers start)";
        }
        context.IPServidor = ip;
        // Later queries look for this code in the U_CODIGO column of USUARIOS, so it has to match
        // the user row of a new common database.
        context.SetLUsuari("X");
        context.SetNomUsuari("Supervisor");
    }
    void TearDown() override
    {
        // MySQL databases live on the server and would outlast the temporary root, so they are
        // dropped here, after the context has let go of its connections. GoogleTest also calls
        // TearDown after a skipped SetUp, when nothing has been opened.
        if (MySQL()) {
            context.TancaBDEmpresa();
            context.TancaBDComu();
            context.TancaBDTextesiAnnexes();
            context.TancaBDCorrespondencia();
            motorsprova::EsborraBasesMySQL(ip);
        }
    }

    // True for MySQL as well as for the Firebird server. It guards the checks that need a host to
    // address.
    bool Servidor() const { return GetParam() != motorsprova::Motor::FirebirdIncrustat; }
    bool MySQL() const { return GetParam() == motorsprova::Motor::MySQL; }

    // A company database of module KD with its settings table holding a name.
    void CreaEmpresa(const char* modul, const char* any, const char* num, const QString& nom)
    {
        dal::Connection c;
        // An ASSERT in this helper leaves the helper and not the calling test, which goes on with
        // the failure recorded.
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, modul, any, num, "C", c));
        // Null and empty differ here: QString() leaves the database without a settings table,
        // which the company lists report as ER, while an empty name would still create the table
        // and its row.
        if (nom.isNull())
            return;
        ASSERT_TRUE(c.ExecSQL(QString("CREATE TABLE %1INI (I_ID INTEGER, I_EMPRESA CHAR(40))").arg(modul)));
        // The name is bound, so accents and quotes need no escaping. The column is a CHAR(40),
        // which pads a short name with blanks, and the tests expect it back without them.
        ASSERT_TRUE(c.ExecSQL(QString("INSERT INTO %1INI VALUES (1, :N)").arg(modul), {{"N", nom}}));
    }

    // Declared before the context, so it is built first and destroyed last: the folder is still
    // there while the context and its connections go away.
    testsupport::TempInstallRoot root;
    tZ72DadesDeThread context;
    QString ip;
    QString host;
};

}  // namespace

// The cases below read Firebird files and catalogues; the MySQL context has its own case.
INSTANTIATE_TEST_SUITE_P(Engines, DadesDeThreadEngine,
                         ::testing::Values(motorsprova::Motor::FirebirdIncrustat, motorsprova::Motor::FirebirdServidor),
                         motorsprova::NomMotor);

namespace {
// TEST_P cases belong to a suite by its class, so this empty subclass inherits the set-up and the
// helpers without running the Firebird cases on MySQL.
class DadesDeThreadMySQL : public DadesDeThreadEngine {};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, DadesDeThreadMySQL, ::testing::Values(motorsprova::Motor::MySQL), motorsprova::NomMotor);

// The context on a MySQL server: the common databases made and opened through the MySQL driver,
// companies listed from a worker with its own context, a refused login told apart.
TEST_P(DadesDeThreadMySQL, CommonDatabasesAndCompaniesThroughTheContext)
{
    EXPECT_EQ(context.DonaDriver()->Engine, te_MySql);
    EXPECT_EQ(context.TestConnexioServidor(), te_rtc_Si);
    ASSERT_TRUE(context.ObraBDComu());
    ASSERT_NE(context.ConnexioComuLlistats(), nullptr);
    EXPECT_TRUE(context.ConnexioComuLlistats()->Connected());
    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    ASSERT_TRUE(context.ObraBDCorrespondencia());
    {
        // Opening the database for the first time also creates its INI table, with a single row of
        // id 1 and version 0.
        dal::Query q(context.ConnexioTextesiAnnexes(), "SELECT S_ID, S_VERDAT FROM INI");
        ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
        EXPECT_EQ(q.Value(0).toInt(), 1);
        EXPECT_EQ(q.Value(1).toString().trimmed(), "0");
    }
    EXPECT_NE(context.ObraBDInstalador(), nullptr);

    // The same company in two years: the list of years must show both, while the list of companies
    // for 2019 must hold one entry.
    CreaEmpresa("KD", "2019", "7", "Bar");
    CreaEmpresa("KD", "2020", "7", "Bar");
    QStringList exercicis;
    // The result is read after join, so the captured list needs no lock. If the worker cannot open
    // the common database the list stays empty and the comparison below fails.
    std::thread worker([&] {
        tZ72DadesDeThread propi;
        propi.CopiaIdentitat(context);
        if (propi.ObraBDComu())
            exercicis = propi.DonaLlistaExercicis(QString(), QString());
    });
    worker.join();
    EXPECT_EQ(exercicis, QStringList({"2019", "2020"}));
    QStringList info = context.DonaLlistaEmpreses(QString(), "2019");
    // Completes the entries in place: 2019, char 1, 0007, char 1 gains the name, another char 1
    // and the state OK.
    context.DonaInfoEmpreses(info, QString());
    ASSERT_EQ(info.size(), 1);
    EXPECT_TRUE(info.first().endsWith(QString(QChar(1)) + "Bar" + QChar(1) + "OK"));

    // A wrong password has a result code of its own, so that it can be told from a server that
    // does not answer.
    tZ72DadesDeThread dolent;
    dolent.Engine = te_MySql;
    dolent.IPServidor = ComposaIPServidor(host, "quorva", "no-es-la-clave");
    EXPECT_EQ(dolent.TestConnexioServidor(), te_rtc_UsuariPswIncorrecte);
    EXPECT_FALSE(dolent.ObraBDComu());
}

TEST_P(DadesDeThreadEngine, CommonDatabasesOpenedHereAndFromAWorkerWithItsOwnContext)
{
    EXPECT_EQ(context.TestConnexioServidor(), te_rtc_Si);
    // Testing the connection must not create the common database; the file appears with the
    // ObraBDComu that follows.
    EXPECT_FALSE(QFileInfo::exists(root.file("VQ.GDB")));
    ASSERT_TRUE(context.ObraBDComu());
    ASSERT_TRUE(context.ConnexioComu().Connected());
    // VQ keeps a second common connection, on KD's database, for the report lists.
    ASSERT_NE(context.ConnexioComuLlistats(), nullptr);
    EXPECT_NE(context.ConnexioComuLlistats(), &context.ConnexioComu());
    EXPECT_TRUE(context.ConnexioComuLlistats()->Connected());
    EXPECT_TRUE(QFileInfo::exists(root.file("VQ.GDB")));
    EXPECT_TRUE(QFileInfo::exists(root.file("KD.GDB")));
    EXPECT_TRUE(context.ObraBDComu());  // open already

    ASSERT_TRUE(context.ObraBDTextesiAnnexes());
    ASSERT_TRUE(context.ObraBDCorrespondencia());
    {
        dal::Query q(context.ConnexioTextesiAnnexes(), "SELECT S_ID, S_VERDAT FROM INI");
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.Value(0).toInt(), 1);
        EXPECT_EQ(q.Value(1).toString().trimmed(), "0");
    }

    // Every common table of the dictionary, read back from the engine's metadata.
    for (const tZ72DefTaula& t : context.Taules) {
        // The table's kind decides which connection must hold it. Company tables fall to the
        // default, since no company database is open at this point.
        switch (t.TipusBaseDades) {
        case tZ72BD_ComuPrograma:
            h7test::ComprovaTaula(context.ConnexioComu(), t);
            break;
        case tZ72BD_ComuZ72:
            h7test::ComprovaTaula(context.ConnexioTextesiAnnexes(), t);
            break;
        case tZ72BD_Correspondencia:
            h7test::ComprovaTaula(context.ConnexioCorrespondencia(), t);
            break;
        default:
            break;
        }
    }
    // The loop above finds missing or different tables but would not notice an extra one;
    // comparing the full list does.
    EXPECT_EQ(h7test::TaulesBD(context.ConnexioTextesiAnnexes()), QStringList({"ANEXOS", "CODPOST", "INI", "TEXTOS"}));

    // A script with terminators on the common connection.
    dal::Script script(context.ConnexioComu());
    // The procedure body contains semicolons, so ^ ends statements until it has been created. The
    // UPDATE then has a semicolon inside a literal, which must not split it.
    ASSERT_TRUE(script.Execute("SET TERM ^ ;\n"
                               "CREATE PROCEDURE H7_USUARIS RETURNS (N INTEGER) AS\n"
                               "BEGIN\n  SELECT COUNT(*) FROM USUARIOS INTO :N;\n  SUSPEND;\nEND^\n"
                               "SET TERM ; ^\n"
                               "UPDATE USUARIOS SET U_NOMBRE = 'Super; visor' WHERE U_CODIGO = 'X';\n"))
        << script.LastError().toString().toStdString();
    {
        dal::Query q(context.ConnexioComu(), "SELECT N FROM H7_USUARIS");
        ASSERT_TRUE(q.Open());
        EXPECT_EQ(q.Value(0).toInt(), 1);
    }

    // A worker copies the identity, makes its own connections and reads the same data.
    context.SetExercici("2019");
    // Stored as 0007, the form in which the worker must receive it.
    context.SetNumEmpresa("7");
    context.SetNomEmpresa("Bar");
    context.SetDiscEmpresesFireBird("D");
    context.SetDataUsuari(QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
    CreaEmpresa("KD", "2019", "7", "Bar");
    QString nomLlegit, identitat, errorPrincipal;
    QStringList exercicis;
    bool obert = false;
    std::thread worker([&] {
        tZ72DadesDeThread propi;
        propi.CopiaIdentitat(context);
        obert = propi.ObraBDComu();
        // Joined in one text so that a single comparison covers the whole copied identity. The
        // last field, the accounting company, is not set by this test and still has to arrive as
        // 0007.
        identitat = propi.LUsuari() + "|" + propi.NomUsuari() + "|" + propi.Exercici() + "|" + propi.NumEmpresa() + "|"
                    + propi.NomEmpresa() + "|" + propi.DiscEmpresesFireBird() + "|"
                    + propi.DataUsuari().toString("yyyyMMdd") + "|" + propi.NumEmpresaComptabilitzacioPredefinida;
        dal::Query q(propi.ConnexioComu(), "SELECT U_NOMBRE FROM USUARIOS WHERE U_CODIGO = :U");
        q.SetParam("U", propi.LUsuari());
        if (q.Open())
            nomLlegit = q.Value(0).toString().trimmed();
        q.Close();
        exercicis = propi.DonaLlistaExercicis(QString(), QString());
        // The main context's connections are not this thread's.
        dal::Query alie(context.ConnexioComu(), "SELECT 1 FROM RDB$DATABASE");
        // This Open is expected to fail, because a connection serves the thread that opened it. An
        // empty message would mean that the query had run on the main thread's connection.
        if (!alie.Open())
            errorPrincipal = alie.LastError().message;
    });
    // From here on the worker has finished, and its results can be read without a lock.
    worker.join();
    EXPECT_TRUE(obert);
    EXPECT_EQ(identitat, "X|Supervisor|2019|0007|Bar|D|20240531|0007");
    EXPECT_EQ(nomLlegit, "Super; visor");
    EXPECT_EQ(exercicis, QStringList({"2019"}));
    EXPECT_FALSE(errorPrincipal.isEmpty());
    // The main thread still works on its own.
    dal::Query q(context.ConnexioComu(), "SELECT COUNT(*) FROM USUARIOS");
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    // The query is closed before the connection it reads from.
    q.Close();

    context.TancaBDComu();
    EXPECT_FALSE(context.ConnexioComu().Connected());
    // TancaBDComu closes the second connection as well, but the pointer to it stays valid.
    EXPECT_FALSE(context.ConnexioComuLlistats()->Connected());
    // The parameters are cleared on closing, so no login data remains in the closed connection.
    EXPECT_TRUE(context.ConnexioComu().Params().isEmpty());
    context.TancaBDTextesiAnnexes();
    context.TancaBDCorrespondencia();
    EXPECT_FALSE(context.ConnexioTextesiAnnexes().Connected());
    EXPECT_FALSE(context.ConnexioCorrespondencia().Connected());
}

TEST_P(DadesDeThreadEngine, OtherProductsKeepOneCommonConnection)
{
    tZ72IdentitatPrograma id;
    // Programa2 names the common database, here JX.GDB.
    id.Programa = "DRAVIK";
    id.Programa2 = "JX";
    id.Programa2B = "JX";
    tZ72DadesDeThread jx(id);
    jx.IPServidor = ip;
    ASSERT_TRUE(jx.ObraBDComu());
    // The same object and not a second connection to the same file; for this product KD's database
    // is not created either.
    EXPECT_EQ(jx.ConnexioComuLlistats(), &jx.ConnexioComu());
    EXPECT_TRUE(QFileInfo::exists(root.file("JX.GDB")));
    EXPECT_FALSE(QFileInfo::exists(root.file("KD.GDB")));

    // Another program's common database is opened without being created.
    dal::Connection altre;
    EXPECT_FALSE(jx.ObraBDComuDeterminada("LQ", altre));
    EXPECT_FALSE(QFileInfo::exists(root.file("LQ.GDB")));
    EXPECT_TRUE(jx.ObraBDComuDeterminada("JX", altre));
}

TEST_P(DadesDeThreadEngine, LoginRefusedUnreachableAndInstallationDatabase)
{
    if (Servidor()) {
        tZ72DadesDeThread dolent;
        dolent.IPServidor = ComposaIPServidor(host, "SYSDBA", "no-es-la-clave");
        EXPECT_EQ(dolent.TestConnexioServidor(), te_rtc_UsuariPswIncorrecte);
        EXPECT_FALSE(dolent.ObraBDComu());
        EXPECT_FALSE(dolent.ConnexioComu().Connected());

        tZ72DadesDeThread inaccessible;
        // Keeps the host name and replaces its port: "srv/3050" would become "srv/1". The failure
        // is then one of reaching the server and not of login.
        inaccessible.IPServidor = ComposaIPServidor(host.section('/', 0, 0) + "/1", "SYSDBA", "x");
        EXPECT_EQ(inaccessible.TestConnexioServidor(), te_rtc_No);
        // Unlike a refused login, an unreachable server makes ObraBDComu answer true with the
        // connection closed. The result alone does not tell whether the common database is open;
        // Connected() does.
        EXPECT_TRUE(inaccessible.ObraBDComu());
        EXPECT_FALSE(inaccessible.ConnexioComu().Connected());
        EXPECT_EQ(inaccessible.ObraBDInstalador(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(root.file("VQ.GDB")));
    }

    // The caller owns this connection, and a null pointer means that it could not be opened.
    std::unique_ptr<dal::Connection> instal = context.ObraBDInstalador();
    ASSERT_NE(instal, nullptr);
    EXPECT_TRUE(instal->Connected());
    EXPECT_TRUE(QFileInfo::exists(root.file("VQINSTAL.GDB")));
    // Module DQ names its installation database with the revision year.
    tZ72IdentitatPrograma id;
    id.Programa2 = "DQ";
    id.RevisioProgramaAny = "2019";
    tZ72DadesDeThread dq(id);
    dq.IPServidor = ip;
    EXPECT_NE(dq.ObraBDInstalador(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(root.file("VQINSTAL2019.GDB")));
}

TEST_P(DadesDeThreadEngine, CurrentCompanyListsAndDuplicates)
{
    ASSERT_TRUE(context.ObraBDComu());
    CreaEmpresa("KD", "2019", "1", QString::fromUtf8("Bar Peña"));
    // No name, so no settings table: this company is listed but cannot be completed. The ZZ one
    // further down belongs to another module and must stay out of the lists that name no module.
    CreaEmpresa("KD", "2019", "2", QString());
    CreaEmpresa("KD", "2020", "1", "Bar 2020");
    CreaEmpresa("ZZ", "2019", "1", "Forzada");

    // An empty module stands for the context's own, KD, and an empty number for any company. The
    // year 2019 appears once although two companies have it.
    EXPECT_EQ(context.DonaLlistaExercicis(QString(), QString()), QStringList({"2019", "2020"}));
    EXPECT_EQ(context.DonaLlistaExercicis("KD", "2"), QStringList({"2019"}));
    EXPECT_EQ(context.DonaLlistaEmpreses(QString(), "2019"), QStringList({Entrada("2019", "0001"), Entrada("2019", "0002")}));
    EXPECT_EQ(context.DonaCopiaLlistaEmpreses("ZZ", QString()), QStringList({Entrada("2019", "0001")}));
    EXPECT_EQ(context.DonaLlistaExercicisBDComu("ZZ"), QStringList({"2019"}));
    // Only company entries (ending in char 1) go on; one comes back completed.
    const QStringList info = context.DonaInfoEmpresesLlista({"2019", Entrada("2019", "0002"), Entrada("2020", "0001")}, QString());
    // The fields are year, number, name and state. The name is empty and the state is ER because
    // company 2 has no KDINI table to read.
    EXPECT_EQ(info, QStringList({"2019" + QString(S1) + "0002" + S1 + S1 + "ER"}));

    // The current company: year, number and name while its connection is open.
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
    // The name is read through the open company connection, so opening has to come first.
    context.EstableixEmpresaActual("2019", "1");
    EXPECT_EQ(context.Exercici(), "2019");
    EXPECT_EQ(context.NumEmpresa(), "0001");
    EXPECT_EQ(context.NomEmpresa(), QString::fromUtf8("Bar Peña"));
    EXPECT_EQ(context.NumEmpresaComptabilitzacioPredefinida, "0001");
    context.ConnexioEmpresa().Close();
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada("ZZ", "2019", "1", context.ConnexioEmpresa()));
    // Makes the name come from ZZINI; the database now open has no KDINI table.
    context.Programa2Forcat = "ZZ";
    context.EstableixEmpresaActual("2019", "1");
    EXPECT_EQ(context.NomEmpresa(), "Forzada");
    context.ConnexioEmpresa().Close();
    // With the connection closed the same call clears the year, the number and both values derived
    // from them, whatever its arguments say.
    context.EstableixEmpresaActual("2019", "1");
    EXPECT_EQ(context.Exercici(), "");
    EXPECT_EQ(context.NumEmpresa(), "");
    EXPECT_EQ(context.NomEmpresa(), "");
    EXPECT_EQ(context.NumEmpresaComptabilitzacioPredefinida, "");
    EXPECT_FALSE(context.ObraBDEmpresaDeterminada("KD", "2031", "1", context.ConnexioEmpresa()));

    // Duplicates under the user's letter (U_DISCDUP of the user's row).
    QDir().mkpath(root.file("DATOS/DUP"));
    QFile f(root.file("DATOS/DUP/KD_2019_0001#4A6F#20240131235959.dup"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1234");
    f.close();
    EXPECT_EQ(context.DiscDuplicatsFireBird(), "C");
    // The letter is read from the user's row on each call, so these changes show without reopening
    // anything. Lower case falls back to C, as it does for the companies' letter.
    ASSERT_TRUE(context.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_DISCDUP = 'e'"));
    EXPECT_EQ(context.DiscDuplicatsFireBird(), "C");
    ASSERT_TRUE(context.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_DISCDUP = 'E'"));
    EXPECT_EQ(context.DiscDuplicatsFireBird(), "E");
    // The user code is a bound value, never SQL text.
    context.SetLUsuari("X' OR 'A'='A");
    // As a bound value this code matches no user and gives the default. Inside the SQL text it
    // would make the condition true for the row and give E.
    EXPECT_EQ(context.DiscDuplicatsFireBird(), "C");
    context.SetLUsuari("X");
    // The file name is taken apart at each #: the company stays as it is, the hexadecimal 4A6F
    // becomes Jo and the time follows. After char 2 comes the size, 4 for the four bytes written
    // above.
    const QString dup = "KD_2019_0001" + QString(S1) + "Jo" + S1 + "20240131235959" + QChar(2) + "4";
    EXPECT_EQ(context.DonaLlistaDuplicats(QString()), QStringList({dup}));
    EXPECT_EQ(context.DonaLlistaDuplicatsBDComu("C"), QStringList({dup}));
}

TEST_P(DadesDeThreadEngine, AccountingDatabaseIsTriedOncePerCompany)
{
    CreaEmpresa("KD", "2019", "1", "Bar");
    CreaEmpresa("KD", "2019", "2", "Hotel");
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
    context.EstableixEmpresaActual("2019", "1");

    // There is no JX database yet, so this attempt fails, and the context remembers that it was
    // made for company 1.
    context.ObraBDDRAVIKSiCal();
    EXPECT_FALSE(context.ConnexioDRAVIK().Connected());
    // Now an attempt would succeed, so a connection that stays closed after the next call shows
    // that none was made.
    CreaEmpresa("JX", "2019", "1", QString());
    CreaEmpresa("JX", "2019", "2", QString());
    // Same company: not tried again.
    context.ObraBDDRAVIKSiCal();
    EXPECT_FALSE(context.ConnexioDRAVIK().Connected());
    // Closing allows a new attempt.
    context.TancaBDDRAVIK();
    context.ObraBDDRAVIKSiCal();
    EXPECT_TRUE(context.ConnexioDRAVIK().Connected());
    // Another company: the open one is closed and the new one opened.
    context.ConnexioEmpresa().Close();
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "2", context.ConnexioEmpresa()));
    context.EstableixEmpresaActual("2019", "2");
    context.ObraBDDRAVIKSiCal();
    ASSERT_TRUE(context.ConnexioDRAVIK().Connected());
    // Connected() would also be true with company 1 still open. The name of the attached file
    // tells which of the two it is.
    dal::Query q(context.ConnexioDRAVIK(), "SELECT MON$DATABASE_NAME FROM MON$DATABASE");
    ASSERT_TRUE(q.Open());
    EXPECT_TRUE(q.Value(0).toString().trimmed().endsWith("JX_2019_0002.GDB"));
}

TEST_P(DadesDeThreadEngine, StartTransactionWaitCommitsWhatWasPending)
{
    ASSERT_TRUE(context.ObraBDComu());
    dal::Connection& c = context.ConnexioComu();
    ASSERT_TRUE(c.StartTransaction());
    ASSERT_TRUE(c.ExecSQL("INSERT INTO BLQ (B_ID) VALUES ('pendiente')"));
    // Ends the open transaction with a commit and starts a new one, so the connection is in a
    // transaction both before and after the call.
    ASSERT_TRUE(context.StartTransactionWait(c));
    EXPECT_TRUE(c.InTransaction());

    // Another connection sees the row: the pending work was committed first.
    dal::Connection otra;
    // Same database and login but a separate connection, which cannot see uncommitted rows: the
    // count would be 0 if the insert were still pending.
    otra.Params() = c.Params();
    ASSERT_TRUE(otra.Open());
    dal::Query q(otra, "SELECT COUNT(*) FROM BLQ");
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 1);
    q.Close();
    EXPECT_TRUE(c.Commit());
}
