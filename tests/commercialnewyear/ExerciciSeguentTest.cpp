/*
 * Builds a company for 2026, runs the year closings on it and reads the resulting 2027 database
 * back through a connection of its own. The fixture lays down rows that each stand for one rule of
 * the closing, and the tests check them as tables of SQL queries with the text each should give.
 * The first closing has to come before the second, because the second corrects the 2027 that the
 * first made. Changes made in either year between the two closings are what the second has to
 * reconcile. Other tests make a step throw and check that 2027 is absent or unchanged, count
 * pending point-of-sale rows, and repair payment dates of 2016.
 */
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCI.Proces.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QDate>

using namespace empresaprova;

namespace {

// Returns the first column of the first row. A query that does not open is recorded as a non-fatal
// failure with its SQL, so the remaining cases of a table still run. An empty result gives an
// invalid QVariant, which Text prints as "<null>", just like a NULL.
QVariant Primer(dal::Connection& c, const QString& sql)
{
    dal::Query q(c, sql);
    if (!q.Open()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.LastError().message.toStdString();
        return {};
    }
    const QVariant v = q.Eof() ? QVariant() : q.Value(0);
    q.Close();
    return v;
}

// Brings a value to one text form so that expected results can be written as plain strings: Money
// 3.5 becomes "3.50", dates become ISO dates, and an integer count stays "1". Trimming removes the
// padding of fixed-width character columns.
QString Text(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    if (v.metaType() == QMetaType::fromType<Money>())
        return QString::number(v.value<Money>().toDouble(), 'f', 2);
    // Only the date part is kept, so a date column compares equal whether it is read as a date or
    // as a date with a time.
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date().toString(Qt::ISODate);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(Qt::ISODate);
    return v.toString().trimmed();
}

// A company of 2026 with articles, customers, documents, batches, CRM actions and receipts, and
// the year 2027 that the closings make from it.
class ExerciciSeguent : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be asked for here before any SQL is run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Comes before the customer is inserted, whose C_NUM_VEN is 0.
        CreaVenedorZero();
        Executa(QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026, I_N_PRESUP=7, I_CNT_FECH='F'"));
        // KDINI was changed by plain SQL, so the context has to read it again. The tests that
        // update KDINI later do the same.
        context.RefrescaValorsTaulaINI();
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (1,'GENERAL')"));
        // Opening stock and initial cost both start at 1, unlike the stock and the average cost of
        // 3.5, so a closing that forgets to move them over is noticed. The stock is spliced in as
        // SQL text and must be a numeric literal.
        const auto article = [&](const char* codi, const char* existencies, const char* ubicacio) {
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_UBICACIO,A_P_C_PROM,A_P_C_P_I) "
                                   "VALUES (:C,'ART',1,:U,3.5,1)"),
                    {{QStringLiteral("C"), QLatin1String(codi)}, {QStringLiteral("U"), QLatin1String(ubicacio)}});
            Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=") + QLatin1String(existencies)
                        + QStringLiteral(", A_EX_INICI=1 WHERE A_CODIGO=:C"),
                    {{QStringLiteral("C"), QLatin1String(codi)}});
        };
        // Each article stands for one rule. A1 has stock and is carried; INACTIU has neither stock
        // nor documents; SENSECTL has stock 7 but a location of "00000", and is expected to open
        // at 0; FACTURAT is used only by an invoice line and PRESSUP only by a quotation.
        article("A1", "50", "");
        article("INACTIU", "0", "");
        article("SENSECTL", "7", "00000");
        article("FACTURAT", "0", "");
        article("PRESSUP", "0", "");
        Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_TARIFA,C_SER_FAC,C_CL_IVA,C_NUM_VEN) "
                               "VALUES (1,'BAR PEPE',1,'A','O',0)"));
        // The risk of 100 is what the failure test later expects to find unchanged in 2027. The
        // holiday starts on a 29 February, so adding a year must end on 2025-02-28.
        Executa(QStringLiteral("UPDATE KDCLI SET C_RIESGO=100, C_FINI_VAC=:D WHERE C_NUMERO=1"),
                {{QStringLiteral("D"), QDate(2024, 2, 29)}});
        // Document lines; their stock effect is set by hand afterwards.
        Linia("C2", 1, 1, "A1", QDate(2026, 11, 3), 2, 10);
        Linia("C3", 5, 1, "FACTURAT", QDate(2026, 5, 3), 1, 10);
        Linia("C@", 2, 1, "A1", QDate(2024, 2, 29), 1, 10);
        // These two quotations lie on either side of the limit of 2026-10-01 set in Respostes:
        // document 3 is one day too early and is dropped, while document 4 falls on the limit and
        // is carried.
        Linia("C0", 3, 1, "A1", QDate(2026, 9, 30), 1, 10);
        Linia("C0", 4, 1, "PRESSUP", QDate(2026, 10, 1), 1, 10);
        // Puts the stocks back to the figures the expected results start from, whatever inserting
        // the lines did to them. It therefore has to stay after the last Linia call.
        Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=50, A_EX_INICI=1 WHERE A_CODIGO='A1'"));
        Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=0 WHERE A_CODIGO IN ('INACTIU','FACTURAT','PRESSUP')"));
        // Batches: one with a far expiry, one without a date, one empty.
        Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES "
                               "('A1','L2085',:D,30,0)"),
                {{QStringLiteral("D"), QDate(2085, 6, 30)}});
        Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES "
                               "('A1','LSENSE',NULL,20,0)"));
        // Its opening stock of 5 does not save this batch: the current stock of 0 decides that it
        // is left out.
        Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES "
                               "('A1','LBUIT',NULL,0,5)"));
        // CRM actions of branch 3 met in the order 9, 5, and one of branch 0.
        for (int n : {3000009, 3000005, 7})
            Executa(QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_STATUS,X_USUARIO) VALUES (:N,'P',:U)"),
                    {{QStringLiteral("N"), n}, {QStringLiteral("U"), QStringLiteral("N%1").arg(n)}});
        // The text goes beyond ASCII so that a character conversion during the copy would show.
        // Action 7 is the only one of branch 0, so it is looked up as number 1 in 2027.
        Executa(QStringLiteral("UPDATE KDCRM SET X_DETALLE=:T WHERE X_NUMERO=7"),
                {{QStringLiteral("T"), QStringLiteral("Cañas y tapas: ½ ración, 3× «menú», 2ª planta")}});
        // Balance entries of customer 1: a charge of 100 and a payment on account of 30.
        Rebut("*", 0, QDate(1899, 12, 30), 1, "0000", "100", "0");
        // Together the two entries leave 100 - 30 = 70, which the first closing has to bring over
        // as a single row.
        Rebut("*", 0, QDate(1899, 12, 30), 2, "0000", "0", "30");
    }

    // The 2027 database is removed while the company connection is still open, so before the base
    // TearDown. One left behind would break the next test, which expects to start without a next
    // year.
    void TearDown() override
    {
        if (!IsSkipped() && context.ConnexioEmpresa().Connected())
            context.EsborraBDEmpresa(context.Identitat().Programa2, QStringLiteral("2027"), QStringLiteral("0001"));
        EmpresaProva::TearDown();
    }

    // Inserts one document line of series A for customer 1, using doc both as document number and
    // as delivery note number. Without a connection the line goes to 2026; tests pass the
    // connection from Seguent to write into 2027.
    void Linia(const char* canal, int doc, int linia, const char* codi, const QDate& data, int quantitat, int preu,
               dal::Connection* c = nullptr, int estatStock = 0)
    {
        dal::Connection& con = c ? *c : Empresa();
        const QString sql = QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_CODIGO,L_FECH_DOC,"
                                           "L_NUM_CLI,L_CANTIDAD,L_P_UNIT,L_TIPO_IVA,L_ST_STOCK,L_DTO,L_DTO_GEN,L_DTO_PP) "
                                           "VALUES (:CANAL,'A',:DOC,:LIN,:DOC,:COD,:DATA,1,:Q,:P,0,:ST,0,0,0)");
        // A fatal assertion leaves only this helper, so the calling test carries on after a failed
        // insert, though it is marked as failed.
        ASSERT_TRUE(con.ExecSQL(sql, {{QStringLiteral("CANAL"), QLatin1String(canal)},
                                      {QStringLiteral("DOC"), doc},
                                      {QStringLiteral("LIN"), linia},
                                      {QStringLiteral("COD"), QLatin1String(codi)},
                                      {QStringLiteral("DATA"), data},
                                      {QStringLiteral("Q"), quantitat},
                                      {QStringLiteral("P"), preu},
                                      {QStringLiteral("ST"), estatStock}}))
            << con.LastError().message.toStdString();
        // The closings and Seguent may read through other connections, which see the line only
        // once it is committed.
        con.Commit();
    }

    // Inserts a receipt or balance entry of customer 1. The amount and the collected part are
    // spliced into the SQL as text, so they must be numeric literals; the other values are bound.
    void Rebut(const char* serie, int factura, const QDate& data, int linia, const char* remesa, const char* import,
               const char* cobrat, int status = 0, const QDate& venciment = QDate(2026, 12, 31))
    {
        Executa(QStringLiteral("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_REM_BCO,R_IMP_REC,"
                               "R_IMP_COB,R_STATUS,R_VEN_REC,R_IMPAGADO) VALUES (:S,:F,:D,:L,1,:R,")
                    + QLatin1String(import) + u',' + QLatin1String(cobrat) + QStringLiteral(",:ST,:V,'N')"),
                {{QStringLiteral("S"), QLatin1String(serie)},
                 {QStringLiteral("F"), factura},
                 {QStringLiteral("D"), data},
                 {QStringLiteral("L"), linia},
                 {QStringLiteral("R"), QLatin1String(remesa)},
                 {QStringLiteral("ST"), status},
                 {QStringLiteral("V"), venciment}});
    }

    // The tests pass 0 for the first closing and 1 for the second. Stock and receipts are both
    // carried, and quotations from 2026-10-01 on, that day included.
    tKDCNCIRespostes Respostes(int parMode)
    {
        tKDCNCIRespostes r;
        r.Mode = parMode;
        r.Existencies = true;
        r.Rebuts = true;
        r.PressupostosDesDe = QDate(2026, 10, 1);
        return r;
    }

    // Reports the error text here with a non-fatal check and also returns the result, so that
    // callers can stop with ASSERT_TRUE instead of going on to query a 2027 that was not made.
    bool PrimerTancament()
    {
        tKDCNCIProces p(context, Respostes(0));
        const bool ok = p.FerProcesPrimerTancament();
        EXPECT_TRUE(ok) << p.Error().toStdString();
        return ok;
    }

    // A connection to the year 2027 (closed when it does not exist).
    std::unique_ptr<dal::Connection> Seguent()
    {
        // A connection apart from the one in the context, so tests see what the closing really
        // stored. Callers check Connected() before using it, since the object is returned even
        // when nothing was opened.
        auto c = std::make_unique<dal::Connection>();
        context.ObraBDEmpresaDeterminada(context.Identitat().Programa2, QStringLiteral("2027"), QStringLiteral("0001"), *c);
        return c;
    }
};

TEST_P(ExerciciSeguent, FirstClosingCopiesTablesWithTheirRules)
{
    ASSERT_FALSE(tKDCNCIProces::ExisteixExerciciSeguent(context));
    // Both values are read before the closing and serve as the reference afterwards: the memo for
    // its copy in 2027, the article count for 2026 itself.
    const QString memoY = Text(Valor(QStringLiteral("SELECT X_DETALLE FROM KDCRM WHERE X_NUMERO=7")));
    const QString articlesY = Text(Valor(QStringLiteral("SELECT COUNT(*) FROM KDART")));
    ASSERT_TRUE(PrimerTancament());
    ASSERT_TRUE(tKDCNCIProces::ExisteixExerciciSeguent(context));
    auto n = Seguent();
    ASSERT_TRUE(n->Connected());
    struct Cas {
        const char* que;
        const char* sql;
        const char* esperat;
    };
    // Each row gives a label, a query on 2027 and the expected text. CRM numbers restart within
    // each branch in order of the old number: 3000005 becomes 3000001 and 3000009 becomes 3000002,
    // although 9 was inserted first. X_USUARIO holds the old number, which shows which action went
    // where. The balance row carries 70.00 both as amount and as collected.
    const Cas casos[] = {
        {"settings year", "SELECT I_EJERCIC FROM KDINI", "2027"},
        {"quotation counter kept (a quotation is carried)", "SELECT I_N_PRESUP FROM KDINI", "7"},
        {"article stock becomes its opening stock", "SELECT A_EX_INICI FROM KDART WHERE A_CODIGO='A1'", "50.00"},
        {"article stock", "SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'", "50.00"},
        {"initial average cost from the average cost", "SELECT A_P_C_P_I FROM KDART WHERE A_CODIGO='A1'", "3.50"},
        {"idle article left out", "SELECT COUNT(*) FROM KDART WHERE A_CODIGO='INACTIU'", "0"},
        {"article only an invoice uses left out", "SELECT COUNT(*) FROM KDART WHERE A_CODIGO='FACTURAT'", "0"},
        {"article of a carried quotation kept", "SELECT COUNT(*) FROM KDART WHERE A_CODIGO='PRESSUP'", "1"},
        {"article without stock control opens empty", "SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='SENSECTL'", "0.00"},
        {"delivery note carried", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'", "1"},
        {"invoice lines left out", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'", "0"},
        {"29 February plus a year", "SELECT L_FECH_DOC FROM KDLIN WHERE L_CANAL='C@'", "2025-02-28"},
        {"quotation of the day before left out", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_NUM_DOC=3", "0"},
        {"quotation of the day kept", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0' AND L_NUM_DOC=4", "1"},
        {"holiday dates plus a year", "SELECT C_FINI_VAC FROM KDCLI WHERE C_NUMERO=1", "2025-02-28"},
        {"empty batch left out", "SELECT COUNT(*) FROM KDPAR WHERE Z_PARTIDA='LBUIT'", "0"},
        {"batch expiry of 2085 kept", "SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='L2085'", "2085-06-30"},
        {"batch opening stock", "SELECT Z_EX_INICI FROM KDPAR WHERE Z_PARTIDA='L2085'", "30.00"},
        {"batch without a date stays without one", "SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='LSENSE'", "<null>"},
        {"CRM action 5 of branch 3 first", "SELECT X_USUARIO FROM KDCRM WHERE X_NUMERO=3000001", "N3000005"},
        {"CRM action 9 of branch 3 second", "SELECT X_USUARIO FROM KDCRM WHERE X_NUMERO=3000002", "N3000009"},
        {"CRM actions of branch 3", "SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO IN (3000001,3000002)", "2"},
        {"CRM action of branch 0", "SELECT COUNT(*) FROM KDCRM WHERE X_NUMERO=1", "1"},
        {"one balance row", "SELECT COUNT(*) FROM KDREV WHERE R_SERIE='*'", "1"},
        {"balance row amount", "SELECT R_IMP_REC FROM KDREV WHERE R_SERIE='*'", "70.00"},
        {"balance row collected", "SELECT R_IMP_COB FROM KDREV WHERE R_SERIE='*'", "70.00"},
        {"balance row label", "SELECT R_IBAN_BCO FROM KDREV WHERE R_SERIE='*'", "Saldo Inicial"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(Text(Primer(*n, QLatin1String(c.sql))).toStdString(), c.esperat) << c.que;
    // A memo arrives as the year holds it (no code-page conversion on the way).
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT X_DETALLE FROM KDCRM WHERE X_NUMERO=1"))), memoY);
    // Only on MySQL is the memo also compared with the literal. On other engines the check above
    // is enough: the copy must equal what 2026 itself reads back.
    if (EsMySQL()) {
        EXPECT_EQ(memoY, QStringLiteral("Cañas y tapas: ½ ración, 3× «menú», 2ª planta"));
    }
    // The year itself is as it was.
    EXPECT_EQ(Text(Valor(QStringLiteral("SELECT COUNT(*) FROM KDART"))), articlesY);
    EXPECT_EQ(Text(Valor(QStringLiteral("SELECT I_EJERCIC FROM KDINI"))).toStdString(), "2026");
}

// OnPas is called with the name of each step, and throwing from it stands in for a failure there.
// The closing must turn the exception into a false result with the message in Error(), and must
// remove the 2027 it had begun. A step name that is never reported also fails the test, because
// the closing would then succeed.
TEST_P(ExerciciSeguent, FailedFirstClosingLeavesNoNextYear)
{
    for (const char* pas : {"KDART", "KDREV", "PROCESOS"}) {
        tKDCNCIProces p(context, Respostes(0));
        p.OnPas = [&](const QString& parPas) {
            if (parPas == QLatin1String(pas))
                throw Exception(QStringLiteral("disk full"));
        };
        EXPECT_FALSE(p.FerProcesPrimerTancament()) << pas;
        EXPECT_TRUE(p.Error().contains(QStringLiteral("disk full"))) << p.Error().toStdString();
        EXPECT_FALSE(tKDCNCIProces::ExisteixExerciciSeguent(context)) << "a year 2027 was left after a failure at " << pas;
    }
    // The next run offers, and makes, the first closing again; with no quotation from the date
    // on, the quotation counter of the next year starts again.
    tKDCNCIRespostes r = Respostes(0);
    // This limit lies after both quotations of the fixture, 30 September and 1 October, so none is
    // carried and the counter goes from 7 to 0.
    r.PressupostosDesDe = QDate(2026, 12, 31);
    tKDCNCIProces p(context, r);
    ASSERT_TRUE(p.FerProcesPrimerTancament()) << p.Error().toStdString();
    EXPECT_TRUE(tKDCNCIProces::ExisteixExerciciSeguent(context));
    auto n = Seguent();
    ASSERT_TRUE(n->Connected());
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT I_N_PRESUP FROM KDINI"))).toStdString(), "0");
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C0'"))).toStdString(), "0");
}

// Without KDREG in 2026 the closing must still succeed. The table has to exist in 2027 all the
// same, since counting a table that is not there would be reported by Primer.
TEST_P(ExerciciSeguent, WithoutPointOfSaleTablesTheFirstClosingMakesThemEmpty)
{
    // An opening-cash row that a whole company would carry.
    Executa(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_ACUMULAD) VALUES (1,1,'S','N')"));
    // Nothing of the fixture's holds the table: every engine drops it.
    ASSERT_TRUE(Empresa().ExecSQL(QStringLiteral("DROP TABLE KDREG"))) << Empresa().LastError().message.toStdString();
    Empresa().Commit();
    ASSERT_TRUE(PrimerTancament());
    auto n = Seguent();
    ASSERT_TRUE(n->Connected());
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT COUNT(*) FROM KDREG"))).toStdString(), "0");
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT COUNT(*) FROM KDCAJ"))).toStdString(), "0")
        << "the point-of-sale tables are all skipped when one is missing";
    // Only the point-of-sale tables are skipped; the rest of the closing ran, as the article
    // shows.
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='A1'"))).toStdString(), "1");
}

// The rows pile up, so the order of the checks shows which result wins: an 'S' row blocks nothing,
// a 'V' row gives Caixa, and an open ticket gives Tiquets although the 'V' row is still there.
TEST_P(ExerciciSeguent, PendingPointOfSaleStopsTheClosing)
{
    EXPECT_EQ(tKDCNCIProces::ComprovaPendents(context), tKDCNCIPendents::Cap);
    Executa(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_ACUMULAD) VALUES (1,1,'S','N')"));
    EXPECT_EQ(tKDCNCIProces::ComprovaPendents(context), tKDCNCIPendents::Cap) << "an opening-cash row does not block";
    Executa(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_ACUMULAD) VALUES (2,1,'V','N')"));
    EXPECT_EQ(tKDCNCIProces::ComprovaPendents(context), tKDCNCIPendents::Caixa);
    Executa(QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_SECCION,T_ACUMULAD) VALUES (1,1,1,'N')"));
    EXPECT_EQ(tKDCNCIProces::ComprovaPendents(context), tKDCNCIPendents::Tiquets);
    // A count that cannot be made stops the closing instead of passing for "nothing pending".
    context.ConnexioEmpresa().Close();
    EXPECT_THROW(tKDCNCIProces::ComprovaPendents(context), Exception);
    // Opened again because TearDown deletes the next year only while the company connection is
    // open.
    context.ConnexioEmpresa().Open();
}

// Both years change between the closings, and the second has to merge them without losing what
// 2027 did on its own. It runs twice with the same expected results, because a repeated closing
// must not add anything again.
TEST_P(ExerciciSeguent, SecondClosingBringsStockDocumentsReceiptsAndRiskOnce)
{
    // An open consumption of two lines, and a purchase delivery note of supplier 5.
    Linia("C4", 20, 1, "A1", QDate(2026, 12, 1), 1, 10);
    Linia("C4", 20, 2, "A1", QDate(2026, 12, 2), 1, 10);
    Executa(QStringLiteral("INSERT INTO KDPRO (P_NUMERO) VALUES (5)"));
    // Called once before the first closing and once after it, so purchase note 30 reaches 2027
    // with one line and has two by the time of the second closing.
    const auto compra = [&](int parLinia) {
        Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_CODIGO,L_FECH_DOC,L_NUM_PRO,"
                               "L_CANTIDAD,L_P_UNIT,L_TIPO_IVA,L_ST_STOCK,L_DTO,L_DTO_GEN,L_DTO_PP) VALUES "
                               "('P2','A',30,:L,30,'A1',:D,5,1,2,0,0,0,0,0)"),
                {{QStringLiteral("L"), parLinia}, {QStringLiteral("D"), QDate(2026, 12, 5)}});
    };
    compra(1);
    // A work order of customer 1 for article A1 with one line.
    Executa(QStringLiteral("INSERT INTO KDOTR (T_NUMERO,T_ESTADO,T_CLI_NUM,T_ART_COD,T_AF_NUM) VALUES (40,'P',1,'A1',0)"));
    Linia("C5", 40, 1, "A1", QDate(2026, 11, 1), 1, 10);
    // Inserting the lines above may have touched the stock of A1; the first closing must carry 50,
    // the figure the later differences count from.
    Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=50 WHERE A_CODIGO='A1'"));
    ASSERT_TRUE(PrimerTancament());
    auto n = Seguent();
    ASSERT_TRUE(n->Connected());
    // Y+1: 8 sold there (stock 42 of an opening 50); its own delivery note 7 of 2027.
    Linia("C2", 7, 1, "A1", QDate(2027, 1, 10), 1, 5, n.get());
    // The consumption completed in Y+1 with two more lines.
    Linia("C4", 20, 3, "A1", QDate(2027, 1, 2), 1, 10, n.get(), 1);
    Linia("C4", 20, 4, "A1", QDate(2027, 1, 3), 1, 10, n.get(), 1);
    // The work order gets a line in Y+1.
    Linia("C5", 40, 2, "A1", QDate(2027, 1, 4), 1, 10, n.get(), 1);
    ASSERT_TRUE(n->ExecSQL(QStringLiteral("UPDATE KDART SET A_EXISTEN=42 WHERE A_CODIGO='A1'")));
    // With the risk of 2027 at 0, what is read after the second closing is just what that closing
    // added.
    ASSERT_TRUE(n->ExecSQL(QStringLiteral("UPDATE KDCLI SET C_RIESGO=0 WHERE C_NUMERO=1")));
    n->Commit();
    // Y after the first closing: 10 more sold, a new delivery note 8 of 30 (3 x 10), one that
    // takes number 7 of Y+1, a batch emptied, a pending posted receipt of 25.
    Linia("C2", 8, 1, "A1", QDate(2026, 12, 20), 3, 10);
    Linia("C2", 7, 1, "A1", QDate(2026, 12, 21), 1, 10);
    compra(2);
    // The work order moves on in Y and gets a second line there.
    Executa(QStringLiteral("UPDATE KDOTR SET T_ESTADO='T' WHERE T_NUMERO=40"));
    // This line of 2026 has number 2, like the one added in 2027. The merge must keep both: the
    // lines of 2026 become 1 and 2, and that of 2027 becomes 3.
    Linia("C5", 40, 2, "A1", QDate(2026, 12, 3), 1, 10);
    // The stock of 2026 falls from 50 to 40, so the opening stock of 2027 must follow by -10, and
    // its current stock goes from 42 to 32, which keeps the 8 sold there.
    Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=40, A_P_C_PROM=4 WHERE A_CODIGO='A1'"));
    Executa(QStringLiteral("UPDATE KDPAR SET Z_EXISTEN=0 WHERE Z_PARTIDA='LSENSE'"));
    Executa(QStringLiteral("UPDATE KDPAR SET Z_EXISTEN=12 WHERE Z_PARTIDA='L2085'"));
    // New batches of Y: one expiring in 2085, one without a date.
    Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES ('A1','LNOU',:D,4,0)"),
            {{QStringLiteral("D"), QDate(2085, 1, 31)}});
    Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN,Z_EX_INICI) VALUES "
                           "('A1','LNOUSENSE',NULL,3,0)"));
    Rebut("A", 44, QDate(2026, 12, 1), 1, "0000", "25", "0", 1);
    // The batch checks run with I_TRAZABI 'S' and I_MULTIALM 'N'; the warehouse test sets
    // I_MULTIALM to 'S' instead.
    Executa(QStringLiteral("UPDATE KDINI SET I_TRAZABI='S', I_MULTIALM='N'"));
    context.RefrescaValorsTaulaINI();

    QString risc;
    for (int vegada = 0; vegada < 2; ++vegada) {
        tKDCNCIProces p(context, Respostes(1));
        ASSERT_TRUE(p.FerSegonTancament()) << p.Error().toStdString();
        // Note 7 exists in both years as different documents. The one of 2027 stays and the one of
        // 2026 is only listed, its number padded to six characters.
        EXPECT_EQ(p.LlistaAlbaransVentaConflictes, QStringList{QStringLiteral("     7")});
        struct Cas {
            const char* que;
            const char* sql;
            const char* esperat;
        };
        const Cas casos[] = {
            {"opening stock by difference", "SELECT A_EX_INICI FROM KDART WHERE A_CODIGO='A1'", "40.00"},
            {"stock by difference", "SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'", "32.00"},
            {"new average cost", "SELECT A_P_C_P_I FROM KDART WHERE A_CODIGO='A1'", "4.00"},
            {"batch reaching 0 deleted", "SELECT COUNT(*) FROM KDPAR WHERE Z_PARTIDA='LSENSE'", "0"},
            {"batch corrected", "SELECT Z_EXISTEN FROM KDPAR WHERE Z_PARTIDA='L2085'", "12.00"},
            {"new batch: its expiry of 2085", "SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='LNOU'", "2085-01-31"},
            {"new batch: opening stock", "SELECT Z_EX_INICI FROM KDPAR WHERE Z_PARTIDA='LNOU'", "4.00"},
            {"new batch without a date stays without one", "SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='LNOUSENSE'",
             "<null>"},
            {"new delivery note carried", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=8", "1"},
            {"Y+1's own note 7 untouched", "SELECT L_FECH_DOC FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=7", "2027-01-10"},
            {"older note kept once", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=1", "1"},
            {"consumption: one document", "SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='C4'", "1"},
            {"consumption: the lines of Y then those of Y+1", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'", "4"},
            {"consumption: lines renumbered", "SELECT MAX(L_LINEA) FROM KDLIN WHERE L_CANAL='C4'", "4"},
            {"consumption: its old number gone", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=20", "0"},
            {"purchase note: both lines", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='P2'", "2"},
            {"purchase note: one document", "SELECT COUNT(DISTINCT L_NUM_DOC) FROM KDLIN WHERE L_CANAL='P2'", "1"},
            {"purchase note: its old copy gone", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='P2' AND L_NUM_DOC=30", "0"},
            {"work order: the lines of Y then that of Y+1", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5'", "3"},
            {"work order: lines renumbered", "SELECT MAX(L_LINEA) FROM KDLIN WHERE L_CANAL='C5'", "3"},
            {"work order: its number kept", "SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=40", "3"},
            {"pending receipt once, number negated",
             "SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=-44", "1"},
        };
        for (const Cas& c : casos)
            EXPECT_EQ(Text(Primer(*n, QLatin1String(c.sql))).toStdString(), c.esperat) << c.que << " (run " << vegada + 1 << ")";
        // The risk gains the new note (30 before tax) and the receipt (25), once: the note that
        // was deleted and copied again counts nothing.
        const QVariant r = Primer(*n, QStringLiteral("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"));
        // 3 x 10 from note 8 plus the receipt of 25 makes 55. It is a lower bound because the 30
        // is before tax.
        EXPECT_GE(r.value<Money>(), Money::fromInteger(55)) << Text(r).toStdString();
        // The lower bound alone would let a second addition pass, so the first run's figure is
        // kept and the second must match it exactly.
        if (vegada == 0)
            risc = Text(r);
        else
            EXPECT_EQ(Text(r), risc) << "the second run added to the risk again";
    }
}

TEST_P(ExerciciSeguent, SecondClosingCorrectsWarehouseStockAndCreatesNewWarehouses)
{
    // The row agrees with itself: opening 0 plus 40 in minus 10 out gives 30. In 2027 the 30
    // becomes the opening stock and the entries of the year start again at 0.
    Executa(QStringLiteral("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES "
                           "('A1',1,30,0,40,10)"));
    Executa(QStringLiteral("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES "
                           "('PRESSUP',1,0,0,0,0)"));
    Executa(QStringLiteral("UPDATE KDINI SET I_MULTIALM='S'"));
    context.RefrescaValorsTaulaINI();
    ASSERT_TRUE(PrimerTancament());
    auto n = Seguent();
    ASSERT_TRUE(n->Connected());
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT Y_EX_INICI FROM KDSMA WHERE Y_CODIGO='A1' AND Y_ALMACEN=1"))).toStdString(),
              "30.00");
    EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT Y_ENT_ANU FROM KDSMA WHERE Y_CODIGO='A1' AND Y_ALMACEN=1"))).toStdString(),
              "0.00");
    // Y after the first closing: 5 out of warehouse 1, 5 into warehouses 2 and 3 (3 sorts last;
    // PRESSUP had no warehouse row in Y+1 with stock).
    Executa(QStringLiteral("UPDATE KDSMA SET Y_EXISTEN=25 WHERE Y_CODIGO='A1' AND Y_ALMACEN=1"));
    // A1 has no row for warehouse 3 in 2027, so there is nothing to correct; the closing has to
    // create the row with 5 as both opening and current stock.
    Executa(QStringLiteral("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES "
                           "('A1',3,5,0,5,0)"));
    Executa(QStringLiteral("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES "
                           "('PRESSUP',2,5,0,5,0)"));
    for (int vegada = 0; vegada < 2; ++vegada) {
        tKDCNCIProces p(context, Respostes(1));
        ASSERT_TRUE(p.FerSegonTancament()) << p.Error().toStdString();
        struct Cas {
            const char* sql;
            const char* esperat;
        };
        // Warehouse 1 goes from 30 to 25 in both columns, as nothing moved in 2027. The count of 4
        // covers A1 in 1 and 3 and PRESSUP in 1 and 2, and shows on the second run that no row was
        // inserted again.
        const Cas casos[] = {
            {"SELECT Y_EX_INICI FROM KDSMA WHERE Y_CODIGO='A1' AND Y_ALMACEN=1", "25.00"},
            {"SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='A1' AND Y_ALMACEN=1", "25.00"},
            {"SELECT Y_EX_INICI FROM KDSMA WHERE Y_CODIGO='A1' AND Y_ALMACEN=3", "5.00"},
            {"SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='A1' AND Y_ALMACEN=3", "5.00"},
            {"SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO='PRESSUP' AND Y_ALMACEN=2", "5.00"},
            {"SELECT COUNT(*) FROM KDSMA", "4"},
        };
        for (const Cas& c : casos)
            EXPECT_EQ(Text(Primer(*n, QLatin1String(c.sql))).toStdString(), c.esperat) << c.sql << " (run " << vegada + 1 << ")";
    }
}

// The second closing writes into a 2027 already in use, so a failure must undo its changes instead
// of deleting the database. Stock, documents, receipts and risk are all checked, at steps up to
// "CONFIRMAR".
TEST_P(ExerciciSeguent, FailedSecondClosingLeavesNextYearAsItWas)
{
    ASSERT_TRUE(PrimerTancament());
    Executa(QStringLiteral("UPDATE KDART SET A_EXISTEN=40 WHERE A_CODIGO='A1'"));
    Linia("C2", 8, 1, "A1", QDate(2026, 12, 20), 3, 10);
    Rebut("A", 44, QDate(2026, 12, 1), 1, "0000", "25", "0", 1);
    for (const char* pas : {"RECIBOS", "RIESGO", "CONFIRMAR"}) {
        tKDCNCIProces p(context, Respostes(1));
        p.OnPas = [&](const QString& parPas) {
            if (parPas == QLatin1String(pas))
                throw Exception(QStringLiteral("link lost"));
        };
        EXPECT_FALSE(p.FerSegonTancament()) << pas;
        // A new connection on each pass reads only what was really stored. The stock must still be
        // 50.00, not the 40 that 2026 now holds, and the risk still the 100 carried by the first
        // closing.
        auto n = Seguent();
        ASSERT_TRUE(n->Connected());
        EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'"))).toStdString(), "50.00")
            << pas;
        EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=8"))).toStdString(), "0") << pas;
        EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A'"))).toStdString(), "0") << pas;
        EXPECT_EQ(Text(Primer(*n, QStringLiteral("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"))).toStdString(), "100.00")
            << pas;
    }
}

// Exchanging the dates of the first row would make it a copy of the second, so the repair has to
// delete it instead and name it in RebutsEsborrats2016, where its invoice date 2016-01-05
// identifies it.
TEST_P(ExerciciSeguent, RepairOf2016ExchangesPaymentDatesAndNamesWhatItDeletes)
{
    Executa(QStringLiteral("INSERT INTO KDPRO (P_NUMERO) VALUES (5)"));
    const auto pagament = [&](const QDate& factura, const QDate& cobrament) {
        Executa(QStringLiteral("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_FECH_FCO,R_IMP_REC,"
                               "R_IMP_PAG,R_STATUS) VALUES ('A',9,:F,1,5,:C,10,0,1)"),
                {{QStringLiteral("F"), factura}, {QStringLiteral("C"), cobrament}});
    };
    // Invoice 9 stored twice: with the dates exchanged, and right.
    pagament(QDate(2016, 1, 5), QDate(2016, 3, 1));
    pagament(QDate(2016, 3, 1), QDate(2016, 1, 5));
    {
        // Not 2016: nothing happens.
        tKDCNCIProces p(context, Respostes(0));
        // In 2026 the repair returns true with nothing done, so success alone does not mean that
        // rows were changed.
        ASSERT_TRUE(p.FerProcesArreglarDatesPagaments2016());
        EXPECT_TRUE(p.RebutsEsborrats2016.isEmpty());
        EXPECT_EQ(Text(Valor(QStringLiteral("SELECT COUNT(*) FROM KDREC"))).toStdString(), "2");
    }
    context.SetExercici(QStringLiteral("2016"));
    tKDCNCIProces p(context, Respostes(0));
    // The result is kept and the year set back to 2026 before any assertion, because a fatal one
    // would leave the test, and TearDown with it, working with 2016.
    const bool ok = p.FerProcesArreglarDatesPagaments2016();
    context.SetExercici(QStringLiteral("2026"));
    ASSERT_TRUE(ok) << p.Error().toStdString();
    ASSERT_EQ(p.RebutsEsborrats2016.size(), 1);
    EXPECT_TRUE(p.RebutsEsborrats2016.first().contains(QStringLiteral("2016-01-05")));
    EXPECT_EQ(Text(Valor(QStringLiteral("SELECT COUNT(*) FROM KDREC"))).toStdString(), "1");
    // The row left has invoice date 2016-03-01 and R_FECH_FCO 2016-01-05, so it does not match the
    // condition; the deleted one did.
    EXPECT_EQ(Text(Valor(QStringLiteral("SELECT COUNT(*) FROM KDREC WHERE R_FECH_FAC<R_FECH_FCO"))).toStdString(), "0");
}

// TEST_P only describes the tests; they run once the fixture is instantiated with its parameters.
EMPRESA_PROVA_MOTORS(ExerciciSeguent);

}  // namespace
