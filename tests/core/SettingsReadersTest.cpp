/*
 * Checks, on each database engine, how the core reads company settings, the logged-in user's row
 * and first query rows, and how its statement helpers report failure. The fixture builds a small
 * company database, opens it as the context's company and opens a second connection, altra, on the
 * same database. Tests write through altra behind the context's back, so a value that stays old
 * shows a cache and RefrescaValorsTaulaINI shows its renewal. The last test needs no database: it
 * works on SQL text and on the table dictionary that TaulesLectors fills.
 */
#include "MotorsProva.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"

#include <gtest/gtest.h>

namespace {

// The settings table as the dictionary knows it; I_EXTRA is in the database only.
void TaulesLectors(tZ72DefTaules& taules, const QString&, tZ72DadesDeThread*)
{
    tZ72DefTaula ini;
    ini.Nom = "KDINI";
    // The kind declared here decides what a NULL reads as: text and memo give an empty string, a
    // date 0, a boolean an invalid variant. I_MEMO, like I_EXTRA, is created by SetUp but not
    // declared.
    ini.DefCamps.Add("I_ID", tNumeric, tcPrimarykey, 9, 0, d_No);
    ini.DefCamps.Add("I_IVA1", tMoneda, tcNormal, 5, 2, d_No);
    ini.DefCamps.Add("I_EMPRESA", tCaracter, tcNormal, 40, 0, d_No);
    ini.DefCamps.Add("I_OBS", tMemorandum, tcNormal, 0, 0, d_No);
    ini.DefCamps.Add("I_NOTA", tMemorandum, tcNormal, 0, 0, d_No);
    ini.DefCamps.Add("I_FLAG", tBoolea, tcNormal, 0, 0, d_No);
    ini.DefCamps.Add("I_FECHA", tData, tcNormal, 0, 0, d_No);
    taules.push_back(std::move(ini));
    // KDCOA exists in the dictionary alone and serves the COALESCE test. C_REQ is its one column
    // that does not admit nulls.
    tZ72DefTaula coa;
    coa.Nom = "KDCOA";
    coa.DefCamps.Add("C_IMP", tMoneda, tcAdmetNull, 8, 2, d_No);
    coa.DefCamps.Add("C_NUM", tNumeric, tcAdmetNull, 6, 0, d_No);
    coa.DefCamps.Add("C_TXT", tCaracter, tcAdmetNull, 10, 0, d_No);
    coa.DefCamps.Add("C_FEC", tData, tcAdmetNull, 0, 0, d_No);
    coa.DefCamps.Add("C_REQ", tNumeric, tcNormal, 6, 0, d_No);
    taules.push_back(std::move(coa));
}

// The readers on each engine: the main context's company database and another user's connection.
class Lectors : public motorsprova::EntornMotor {
protected:
    void SetUp() override
    {
        PreparaContext(&TaulesLectors);
        // An ASSERT or a skip inside PreparaContext returns from that function only, so the
        // outcome has to be looked at here before the driver is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        dal::Connection c;
        ASSERT_TRUE(context.DonaDriver()->Driver_CreaBDEmpresa(ip, "KD", "2019", "1", "C", c));
        const char* memo = GetParam() == motorsprova::Motor::MySQL ? "LONGTEXT" : "BLOB SUB_TYPE TEXT";
        // I_MEMO as the program's own tables make a memo: a binary blob.
        const char* binari = GetParam() == motorsprova::Motor::MySQL ? "LONGBLOB" : "BLOB SUB_TYPE BINARY";
        // Both %1 places take the text memo type and %2 the binary one, so I_OBS and I_NOTA are
        // text memos while I_MEMO holds bytes.
        ASSERT_TRUE(c.ExecSQL(QString("CREATE TABLE KDINI (I_ID INTEGER, I_IVA1 NUMERIC(5,2), I_EMPRESA VARCHAR(40), "
                                      "I_OBS %1, I_NOTA %1, I_FLAG BOOLEAN, I_FECHA DATE, I_EXTRA VARCHAR(5), I_MEMO %2)")
                                  .arg(memo, binari)));
        // One row, with the columns not named left NULL; the tests of nulls by kind depend on
        // that, and the later UPDATEs of KDINI need no WHERE.
        ASSERT_TRUE(c.ExecSQL("INSERT INTO KDINI (I_ID, I_IVA1, I_NOTA) VALUES (1, 21.5, 'Nota')"));
        ASSERT_TRUE(c.ExecSQL(QString("CREATE TABLE T (N INTEGER, OBSERVACIO %1, B %1)").arg(memo)));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO T VALUES (1, 'uno', 'b1')"));
        ASSERT_TRUE(c.ExecSQL("INSERT INTO T VALUES (2, 'dos', 'b2')"));
        c.Close();
        ASSERT_TRUE(context.ObraBDEmpresaDeterminada("KD", "2019", "1", context.ConnexioEmpresa()));
        context.EstableixEmpresaActual("2019", "1");
        // The parameters are copied once the company is open, so altra reaches the very same
        // database through a connection of its own.
        altra.Params() = context.ConnexioEmpresa().Params();
        ASSERT_TRUE(altra.Open());
    }

    // gtest calls this even after a SetUp that failed or skipped, so altra may never have been
    // opened. The connections are closed before the databases are removed, since a transaction
    // left open in MySQL holds metadata locks that make a DROP wait.
    void TearDown() override
    {
        if (GetParam() != motorsprova::Motor::MySQL)
            return;
        altra.Close();
        context.TancaBDEmpresa();
        context.TancaBDComu();
        motorsprova::EsborraBasesMySQL(ip);
    }

    dal::Connection altra;  // another user's connection to the same company
};

}  // namespace

// The fixture is built anew for each test and engine, so rows one test writes are not there for
// the next.
INSTANTIATE_TEST_SUITE_P(Engines, Lectors, MOTORS_PROVA);

TEST_P(Lectors, SettingsByColumnNameWithNullsByKind)
{
    // Money counts in ten-thousandths: 21.5 is 215000 units. The column is also found by its
    // lower-case name.
    EXPECT_EQ(context.ValorINI("i_iva1").value<Money>(), Money::fromUnits(215000));
    EXPECT_EQ(context.ValorINI("I_ID").toInt(), 1);
    EXPECT_TRUE(EsVariantNull(context.ValorINI("I_NOEXISTE")));
    // Nulls by the dictionary kind: text empty, date 0, boolean unassigned; unknown as read.
    EXPECT_EQ(context.ValorINI("I_EMPRESA"), QVariant(QString()));
    EXPECT_EQ(context.ValorINI("I_FECHA"), QVariant(0));
    // Not valid is different from false: a caller can tell a flag never set from one that was set
    // to no.
    EXPECT_FALSE(context.ValorINI("I_FLAG").isValid());
    // With no dictionary kind to go by, the NULL stays a Null, the same answer an unknown column
    // gives; the two cannot be told apart by the value.
    EXPECT_TRUE(EsVariantNull(context.ValorINI("I_EXTRA")));
    EXPECT_EQ(context.ValorINI("I_NOTA").toString(), "Nota");
    // Through the helpers' interface as well.
    const CompanySettings& settings = context;
    EXPECT_EQ(settings.ValorINI("i_nota").toString(), "Nota");
}

TEST_P(Lectors, NullMemoIsReadOnceThenCached)
{
    EXPECT_EQ(context.ValorINI("I_OBS"), QVariant(QString()));
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDINI SET I_OBS='ahora', I_EMPRESA='Nueva'"));
    EXPECT_EQ(context.ValorINI("I_OBS"), QVariant(QString()));
    // I_EMPRESA had not been asked for before the UPDATE and still reads as the old NULL: the
    // cache holds the row's values together, not just the columns already requested.
    EXPECT_EQ(context.ValorINI("I_EMPRESA").toString(), "");
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(context.ValorINI("I_OBS").toString(), "ahora");
    EXPECT_EQ(context.ValorINI("I_EMPRESA").toString(), "Nueva");
}

TEST_P(Lectors, SettingsTableMissingOrCompanyClosed)
{
    // With another program code forced, KDINI is no longer the settings table, so I_IVA1 reads as
    // Null although its row holds 21.5.
    context.Programa2Forcat = "ZZ";
    EXPECT_TRUE(EsVariantNull(context.ValorINI("I_IVA1")));
    context.Programa2Forcat.clear();
    // Closed: the refresh leaves the last cache.
    context.ConnexioEmpresa().Close();
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(context.ValorINI("I_ID").toInt(), 1);
    // Leaving no company selected does not empty the cache either; I_ID still gives the value read
    // while the connection was open.
    context.EstableixEmpresaActual(QString(), QString());
    EXPECT_EQ(context.ValorINI("I_ID").toInt(), 1);
}

TEST_P(Lectors, UserRowAsReadAtLogin)
{
    ASSERT_TRUE(context.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_A_ACTIVO=NULL WHERE U_CODIGO='X'"));
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU("X"));
    EXPECT_EQ(context.ValorUSU("u_nombre").toString().trimmed(), "Supervisor");
    EXPECT_EQ(context.ValorUSU("U_A_ACTIVO"), QVariant(QString()));
    EXPECT_TRUE(EsVariantNull(context.ValorUSU("U_NOEXISTE")));
    // The row is a copy taken by fOmpleValorsTaulaUSU; a later change in USUARIOS stays unseen
    // until that is called again.
    ASSERT_TRUE(context.ConnexioComu().ExecSQL("UPDATE USUARIOS SET U_NOMBRE='Otro' WHERE U_CODIGO='X'"));
    EXPECT_EQ(context.ValorUSU("U_NOMBRE").toString().trimmed(), "Supervisor");
    tZ72Opcions defectes;
    context.CalculaCampsPerDefecteUSUARIOS(context.Taules.at(size_t(context.QuinaTaulaEs("usuarios"))), defectes);
    EXPECT_EQ(defectes.fBuscaValorOpcio("U_DISCEMP").toString(), "C");
    // No such user: every column a Null of its kind; a quote in the code is only a value.
    ASSERT_TRUE(context.fOmpleValorsTaulaUSU("X' OR 1=1"));
    EXPECT_EQ(context.ValorUSU("U_NOMBRE"), QVariant(QString()));
    EXPECT_EQ(context.ValorUSU("U_U_EMPRESA"), QVariant(0));
    context.TancaBDComu();
    // With the common database closed the load fails and the previous row is dropped too, so even
    // a known column gives a plain Null. The company settings behave the other way and keep their
    // cache.
    EXPECT_FALSE(context.fOmpleValorsTaulaUSU("X"));
    EXPECT_TRUE(EsVariantNull(context.ValorUSU("U_NOMBRE")));
}

TEST_P(Lectors, DictionaryTablesAndTheirConnections)
{
    const int ini = context.QuinaTaulaEs("kdini");
    ASSERT_GE(ini, 0);
    EXPECT_EQ(context.QuinaConnexioEs(ini), &context.ConnexioEmpresa());
    EXPECT_EQ(context.QuinaConnexioEs(context.QuinaTaulaEs("USUARIOS")), &context.ConnexioComu());
    EXPECT_EQ(context.QuinaTaulaEs("NOEXISTE"), -1);
    // Valid indexes run from 0 to size - 1; both ends outside give a null pointer, so the -1 of an
    // unknown table can be passed straight on.
    EXPECT_EQ(context.QuinaConnexioEs(-1), nullptr);
    EXPECT_EQ(context.QuinaConnexioEs(int(context.Taules.size())), nullptr);
    EXPECT_EQ(glob->DonaConnexio(ini), &context.ConnexioEmpresa());
    EXPECT_EQ(context.DonaValorConstantCamp(QString("O'Neil")), "'O''Neil'");
}

TEST_P(Lectors, StatementRoutinesAnswerABooleanAndNeverRaise)
{
    tZ72Opcions p;
    p.fPosaValorOpcio("N", 3);
    p.fPosaValorOpcio("O", QString("tres'"));
    // Both statements draw on the same parameters: the first adds row 3 and the second fills its
    // B, the quote in the value included.
    EXPECT_TRUE(ExecutaSQLAmbParametres({"INSERT INTO T (N, OBSERVACIO) VALUES (:N, :O)", "UPDATE T SET B=:O WHERE N=:N"}, p,
                                        &altra));
    // A failing statement fails the whole run; the first one is not kept.
    p.fPosaValorOpcio("N", 4);
    EXPECT_FALSE(ExecutaSQLAmbParametres({"INSERT INTO T (N) VALUES (:N)", "INSERT INTO NOEXISTE VALUES (1)"}, p, &altra));
    // In the caller's transaction: left to the caller, here rolled back.
    {
        dal::Transaction t(altra);
        // The transaction must still be active afterwards, because ending it is the caller's
        // business. O is in the parameters but not in the statement, which does no harm.
        EXPECT_TRUE(ExecutaSQLAmbParametresTransaccio(&t, {"INSERT INTO T (N) VALUES (:N)"}, p, &altra));
        EXPECT_TRUE(t.Active());
        t.Rollback();
    }
    // No connection: the main context's company.
    EXPECT_TRUE(ExecutaSQLAmbParametres({"DELETE FROM T WHERE N=:N"}, p));
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres("SELECT COUNT(*), MAX(N) FROM T", tZ72Opcions(), &altra, fila);
    // Two rows from SetUp plus row 3 make a count of 3 and a maximum of 3; a row 4 surviving from
    // either run above would raise both.
    EXPECT_EQ(fila, tZ72ArrayOfVariant({QVariant(qint64(3)), QVariant(3)}));
    DonaPrimeraFilaAmbParametres("SELECT B FROM T WHERE N=:N", {{{"N", 3}}}, nullptr, fila);
    EXPECT_EQ(fila, tZ72ArrayOfVariant({QVariant(QString("tres'"))}));

    // Scripts: empty elements left out, a missing object's DROP passes unless asked not to.
    EXPECT_TRUE(ExecutaScriptSQL({"", "CREATE TABLE S (N INTEGER)", "", "DROP TABLE S"}, &altra));
    EXPECT_TRUE(ExecutaScriptSQL({"DROP TABLE S"}, &altra));
    EXPECT_FALSE(ExecutaScriptSQL({"DROP TABLE S"}, &altra, true));
    // Only the DROP of a missing object is forgiven; a statement that cannot be parsed fails the
    // script even without the third argument.
    EXPECT_FALSE(ExecutaScriptSQL({"ESTO NO ES SQL"}, &altra));

    // A closed connection: false, not an exception.
    dal::Connection tancada;
    EXPECT_FALSE(ExecutaSQLAmbParametres({"DELETE FROM T"}, tZ72Opcions(), &tancada));
}

TEST_P(Lectors, FirstRowFetches)
{
    tZ72ArrayOfVariant fila;
    DonaPrimeraFila("SELECT N, OBSERVACIO FROM T ORDER BY N", &altra, fila);
    EXPECT_EQ(fila, tZ72ArrayOfVariant({QVariant(1), QVariant(QString("uno"))}));
    DonaPrimeraFila("SELECT N FROM T WHERE N > 10", &altra, fila);
    EXPECT_TRUE(fila.isEmpty());
    dal::Connection tancada;
    // The array starts with a value so that the check proves it is emptied, not merely left alone,
    // when the connection is closed.
    fila = {QVariant(1)};
    DonaPrimeraFila("SELECT N FROM T", &tancada, fila);
    EXPECT_TRUE(fila.isEmpty());
    // Unlike the statement routines above, this fetch raises when the SQL itself is wrong.
    EXPECT_THROW(DonaPrimeraFila("SELECT NOEXISTE FROM T", &altra, fila), Exception);

    tZ72Opcions valors;
    // With false as last argument the memo B is left out, yet OBSERVACIO, a memo as well, is kept;
    // hence two values, N and OBSERVACIO.
    DonaPrimeraFilaComOpcions("SELECT N, OBSERVACIO, B FROM T WHERE N=:N", {{{"N", 2}}}, &altra, valors, false);
    EXPECT_EQ(valors.Count(), 2);
    EXPECT_EQ(valors.fBuscaValorOpcio("OBSERVACIO"), QVariant(QString("dos")));
    EXPECT_FALSE(valors.ExisteixOpcio("B"));
    DonaPrimeraFilaComOpcions("SELECT N, OBSERVACIO, B FROM T WHERE N=:N", {{{"N", 2}}}, &altra, valors, true);
    EXPECT_EQ(valors.fBuscaValorOpcio("B").toString(), "b2");
}

// The program's memos are binary blobs whose encoding is the data layer's: every reader of the
// core (the first-row helpers, by position and by name, OBSERVACIO among them, and the company
// settings' cache) gives back each text as it was written, on each engine; a memo an earlier
// writer left as single-byte text reads as its text too.
TEST_P(Lectors, MemosReadBackAsWrittenThroughTheHelpersAndTheSettings)
{
    const bool mysql = GetParam() == motorsprova::Motor::MySQL;
    const char* memo = mysql ? "LONGBLOB" : "BLOB SUB_TYPE BINARY";
    ASSERT_TRUE(altra.ExecSQL(QString("CREATE TABLE TM (N INTEGER, OBSERVACIO %1, M %1)").arg(memo)));
    // Firebird lets a new table be used only after its CREATE has been committed.
    ASSERT_TRUE(altra.Commit());
    QString llarg;
    // The text's length ends the loop, not i: whole numbered lines are added until there are at
    // least 32768 characters.
    for (int i = 0; llarg.size() < 32 * 1024; ++i)
        llarg += QString::fromUtf8("Línea %1: café ñandú, 12,50 €, “así” ‘dice’ — fin\r\n").arg(i);
    const QString textos[] = {QString::fromUtf8("Café ñandú"), QString::fromUtf8("€ 12,50"),
                              QString::fromUtf8("“typographic” ‘quotes’"), llarg};
    int n = 0;
    for (const QString& text : textos) {
        ++n;
        SCOPED_TRACE(text.left(30).toStdString());
        ASSERT_TRUE(altra.ExecSQL("INSERT INTO TM (N, OBSERVACIO, M) VALUES (:N, :O, :M)",
                                  {{"N", n}, {"O", text}, {"M", text}}))
            << altra.LastError().message.toStdString();
        ASSERT_TRUE(altra.ExecSQL("UPDATE KDINI SET I_MEMO=:M", {{"M", text}}));
        ASSERT_TRUE(altra.Commit());
        tZ72Opcions perN;
        perN.fPosaValorOpcio("N", n);
        tZ72ArrayOfVariant fila;
        DonaPrimeraFilaAmbParametres("SELECT M, OBSERVACIO FROM TM WHERE N=:N", perN, &altra, fila);
        ASSERT_EQ(fila.size(), 2);
        EXPECT_EQ(fila.at(0).toString(), text);
        EXPECT_EQ(fila.at(1).toString(), text);
        tZ72Opcions valors;
        DonaPrimeraFilaComOpcions("SELECT N, OBSERVACIO, M FROM TM WHERE N=:N", perN, &altra, valors, true);
        EXPECT_EQ(valors.fBuscaValorOpcio("OBSERVACIO").toString(), text);
        EXPECT_EQ(valors.fBuscaValorOpcio("M").toString(), text);
        // Without the refresh the cache would answer with the text of the previous round.
        context.RefrescaValorsTaulaINI();
        EXPECT_EQ(context.ValorINI("I_MEMO").toString(), text);
    }
    // Single-byte text (the program's code page) written as bytes by an earlier writer.
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDINI SET I_MEMO=:M", {{"M", QByteArray("Caf\xe9 \x80 12,50 \x93x\x94")}}));
    ASSERT_TRUE(altra.Commit());
    context.RefrescaValorsTaulaINI();
    EXPECT_EQ(context.ValorINI("I_MEMO").toString(), QString::fromUtf8("Café € 12,50 “x”"));
}

TEST(SQLText, QuotesDatesAndCoalesce)
{
    EXPECT_EQ(CometesSQL("O'Neil"), "'O''Neil'");
    EXPECT_EQ(CometesSQL(""), "''");
    EXPECT_EQ(DataSQL(true, QDate(2019, 12, 31)), "'2019-12-31'");
    // Without quotes the year still takes four digits: year 19 is written 0019 and not taken for
    // 2019.
    EXPECT_EQ(DataSQL(false, QDate(19, 1, 2)), "0019-01-02");

    tZ72GLOBInstancia glob;
    // The callback has to be set before the dictionary is initialised, for that is what supplies
    // KDCOA; otherwise its index would be -1.
    glob->SetOnInicialitzaDefinicioTaulesEmpresa(&TaulesLectors);
    glob->ThreadPrincipal->InicialitzaDefinicioTaules(QString(), true);
    const int coa = glob->ThreadPrincipal->QuinaTaulaEs("KDCOA");
    ASSERT_GE(coa, 0);
    // Whole field names only: XC_NUM is another name, and a quoted text is left as written.
    EXPECT_EQ(AfegeixCoalesceCampsNuls("C_IMP+C_NUM+c_txt||C_FEC+C_REQ+XC_NUM", coa).toStdString(),
              "COALESCE(C_IMP,0.00)+COALESCE(C_NUM,0)+COALESCE(C_TXT,'')||C_FEC+C_REQ+XC_NUM");
    EXPECT_EQ(AfegeixCoalesceCampsNuls("C_NUM||'C_NUM'", coa).toStdString(), "COALESCE(C_NUM,0)||'C_NUM'");
}
