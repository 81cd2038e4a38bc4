// The rebuild of balances and stock and the un-marking of accounting transfers, on each engine.
#include "EmpresaProva.h"
#include "KD.Tractaments.OperacionsSuport_B.h"
#include "KD.Tractaments.Reconstruccio_B.h"
#include "Z72.Util.Exception.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>

using empresaprova::EmpresaProva;

namespace {

// Amounts are written as text with a decimal point, so they never pass through a double.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QVariant V(const char* text) { return QVariant::fromValue(D(text)); }

// Fixture with the settings the rebuilds need and short writers for receipts and document lines.
// Each test builds only the rows whose effect it measures, on a new company for each engine.
class Suport : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2, I_CAN_CAJ='N', I_TRAZABI='N'");
        Executa("INSERT INTO KDSEC (S_NUMERO) VALUES (0)");
    }

    // A trigger that makes every update of a table matching the condition fail.
    void TriggerQueFalla(const QString& taula, const QString& condicio)
    {
        // The trigger body contains semicolons, so it goes through a script that changes the
        // statement terminator first. The condition uses NEW., which both engines understand. On
        // Firebird the exception must exist before the trigger that names it. The trigger name is
        // fixed, so a test can call this once.
        dal::Script s(Empresa());
        if (EsFirebird()) {
            Executa("CREATE EXCEPTION E_PROVA 'fallo de prueba'");
            ASSERT_TRUE(s.Execute("SET TERM ^ ;\nCREATE TRIGGER T_PROVA FOR " + taula + " BEFORE UPDATE AS BEGIN IF ("
                                  + condicio + ") THEN EXCEPTION E_PROVA; END^\nSET TERM ; ^\n"))
                << s.LastError().message.toStdString();
        } else {
            ASSERT_TRUE(s.Execute("DELIMITER |\nCREATE TRIGGER T_PROVA BEFORE UPDATE ON " + taula + " FOR EACH ROW BEGIN IF ("
                                  + condicio + ") THEN SIGNAL SQLSTATE '45000'; END IF; END|\nDELIMITER ;\n"))
                << s.LastError().message.toStdString();
        }
    }

    Money Diners(const QString& sql) { return VariantAMoneda(Valor(sql)); }

    // The keys r and a are added only when a value is given, because Rebut leaves their
    // placeholders out of the statement in the same cases; the two methods must keep to the same
    // rule.
    static QVariantMap Parametres(int part, const char* serie, int factura, const char* import, const char* cobrat,
                                  const QVariant& risc, const QVariant& abonament)
    {
        QVariantMap p = {{"p", part}, {"s", QString::fromLatin1(serie)}, {"f", factura}, {"i", V(import)}, {"c", V(cobrat)}};
        if (risc.isValid())
            p.insert("r", risc);
        if (abonament.isValid())
            p.insert("a", abonament);
        return p;
    }
    // Writes one receipt in either table: KDREV holds the customers' side with R_NUM_CLI and
    // R_IMP_COB, any other table name takes the supplier columns R_NUM_PRO and R_IMP_PAG. A date
    // that is not given is left out of the INSERT altogether.
    void Rebut(const char* taula, int part, const char* serie, int factura, const char* import, const char* cobrat,
               const QVariant& risc = QVariant(), const QVariant& abonament = QVariant())
    {
        const bool venda = qstrcmp(taula, "KDREV") == 0;
        Executa(QStringLiteral("INSERT INTO %1 (%2, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_IMP_REC, %3%4%5) VALUES (:p, :s, :f, 1, '2026-01-02', :i, :c%6%7)")
                    .arg(QLatin1String(taula), venda ? "R_NUM_CLI" : "R_NUM_PRO", venda ? "R_IMP_COB" : "R_IMP_PAG",
                         risc.isValid() ? ", R_FECH_RGO" : "", abonament.isValid() ? ", R_FECH_ABO" : "",
                         risc.isValid() ? ", :r" : "", abonament.isValid() ? ", :a" : ""),
                Parametres(part, serie, factura, import, cobrat, risc, abonament));
    }
    // A customer or supplier of 0 and a null code are stored as NULL. Discounts and VAT type are
    // 0, so a line is worth exactly quantity x price, and L_ST_STOCK is 1 so that lines with an
    // article move stock.
    void Linia(const char* canal, int client, int proveidor, int document, int linia, const char* quantitat, const char* preu,
               const char* codi = nullptr, const QDate& data = QDate(2026, 3, 10))
    {
        Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_CLI, L_NUM_PRO, L_FECH_DOC, L_CODIGO, L_CANTIDAD, "
                "L_P_UNIT, L_DTO, L_DTO_GEN, L_DTO_PP, L_TIPO_IVA, L_ST_STOCK, L_ALMACEN_E, L_ALMACEN_S) "
                "VALUES (:c, 'A', :d, :l, :cli, :pro, :f, :codi, :q, :p, 0, 0, 0, 0, 1, 0, 0)",
                {{"c", QString::fromLatin1(canal)}, {"d", document}, {"l", linia}, {"cli", client ? QVariant(client) : QVariant()},
                 {"pro", proveidor ? QVariant(proveidor) : QVariant()},
                 {"f", data}, {"codi", codi ? QVariant(QString::fromLatin1(codi)) : QVariant()}, {"q", V(quantitat)}, {"p", V(preu)}});
    }
};

TEST_P(Suport, BalancesRebuiltFromDocumentsAndReceipts)
{
    // The starting balances of 999 and 50 are deliberately wrong. Customer 4 and supplier 2 have
    // no documents and must still end at 0, so the rebuild has to reset parties it finds nothing
    // for.
    for (int n : {1, 2, 3, 4})
        Executa("INSERT INTO KDCLI (C_NUMERO, C_TARIFA, C_RIESGO) VALUES (:n, 1, 999)", {{"n", n}});
    for (int n : {1, 2})
        Executa("INSERT INTO KDPRO (P_NUMERO, P_TARIFA, P_SALD_PEN) VALUES (:n, 1, 50)", {{"n", n}});
    // Earlier than the working date of 1 March set below, so the collected receipt no longer
    // counts as risk.
    const QDate passat(2026, 1, 5);
    // 1: collected receipts whose risk dates have passed, no documents.
    Rebut("KDREV", 1, "A", 1, "80", "80", passat);
    Rebut("KDREV", 1, "A", 2, "20", "20");
    // 2: an advance of 100 received and an open receipt of 60.
    Rebut("KDREV", 2, "*", 0, "100", "100");
    Rebut("KDREV", 2, "A", 3, "60", "0");
    // 3: a delivery note of 20 and, last, a work order already invoiced.
    Linia("C2", 3, 0, 5, 1, "2", "10");
    // The work order points to invoice A 12, so its line of 500 must not be added to the balance a
    // second time.
    Executa("INSERT INTO KDOTR (T_NUMERO, T_ESTADO, T_AF, T_AF_SERIE, T_AF_NUM) VALUES (9, 'M', 'F', 'A', 12)");
    Linia("C5", 3, 0, 9, 1, "1", "500");
    // Supplier 1: a delivery note of 15 and an open payment of 10.
    Linia("P2", 0, 1, 6, 1, "3", "5");
    Rebut("KDREC", 1, "A", 4, "10", "0");

    tKDReconstruccio_B r(context);
    // Risk dates are measured against this date, not against today's.
    r.DataTreball = QDate(2026, 3, 1);
    r.KDReconstrueixSaldosClients();
    r.KDReconstrueixSaldosProveidors();
    struct Cas {
        const char* sql;
        const char* valor;
    };
    // Customer 2 ends at 60 - 100 = -40, as an advance counts against what is owed. Customer 3 has
    // only the delivery note, 2 x 10 = 20. Supplier 1 has 3 x 5 plus an open 10, which is 25.
    for (const Cas& c : {Cas{"SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1", "0"}, {"SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=2", "-40"},
                         {"SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=3", "20"}, {"SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=4", "0"},
                         {"SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=1", "25"},
                         {"SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=2", "0"}}) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Diners(QString::fromLatin1(c.sql)), D(c.valor));
    }
    // A risk date still to come keeps a collected receipt in the risk.
    Rebut("KDREV", 1, "A", 7, "30", "30", QDate(2026, 6, 1));
    // The second rebuild starts again from the documents: the two older receipts still give 0 and
    // the new one adds its 30.
    r.KDReconstrueixSaldosClients();
    EXPECT_EQ(Diners("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=1"), D("30"));
}

TEST_P(Suport, AFailedBalanceUpdateKeepsThePreviousValues)
{
    // With 120 customers and the refusal at number 110, many updates can already be done when the
    // failure comes.
    for (int n = 1; n <= 120; ++n)
        Executa("INSERT INTO KDCLI (C_NUMERO, C_RIESGO) VALUES (:n, 7)", {{"n", n}});
    for (int n = 1; n <= 120; ++n)
        Rebut("KDREV", n, "A", n, "10", "0");
    // Asking for the new balance of 10 as well lets any other update of customer 110 through, so
    // only the final figure is refused.
    TriggerQueFalla("KDCLI", "NEW.C_NUMERO=110 AND NEW.C_RIESGO=10");
    tKDReconstruccio_B r(context);
    EXPECT_THROW(r.KDReconstrueixSaldosClients(), Exception);
    // All 120 rows are back at 7, so the rebuild is all or nothing.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_RIESGO=7").toInt(), 120);
}

// On Firebird: the stock after a rebuild equals the stock kept as the documents were written.
TEST_P(Suport, StockRebuiltThroughTheTriggersMatchesTheIncrementalStock)
{
    // Article A1 starts at 10. The purchase brings it to 20, the sale line changed from 4 to 5
    // takes it to 15, the deleted line of 3 leaves no trace, and the ticket of 2 ends at 13.
    Executa("INSERT INTO KDART (A_CODIGO, A_EXISTEN, A_EX_INICI, A_P_C_PROM, A_P_C_P_I, A_UBICACIO) VALUES ('A1', 10, 10, 1, 1, '')");
    Executa("INSERT INTO KDART (A_CODIGO, A_EXISTEN, A_EX_INICI, A_P_C_PROM, A_P_C_P_I, A_UBICACIO) VALUES ('A2', 0, 0, 0, 0, '')");
    Executa("INSERT INTO KDCLI (C_NUMERO) VALUES (1)");
    Executa("INSERT INTO KDPRO (P_NUMERO) VALUES (1)");
    Linia("P2", 0, 1, 1, 1, "10", "2", "A1");
    Linia("C2", 1, 0, 2, 1, "3", "5", "A1");
    Linia("C2", 1, 0, 2, 2, "4", "5", "A1");
    // The only purchase of A2, at a price of 4; its initial cost is 0, and the rebuild is expected
    // to fill it from here.
    Linia("P3", 0, 1, 3, 1, "6", "4", "A2", QDate(2026, 2, 1));
    Linia("C3", 1, 0, 4, 1, "1", "9", "A2");
    Executa("UPDATE KDLIN SET L_CANTIDAD=5 WHERE L_CANAL='C2' AND L_LINEA=2");
    Executa("DELETE FROM KDLIN WHERE L_CANAL='C2' AND L_LINEA=1");
    Executa("INSERT INTO KDTIK (T_NUMERO, T_LINEA, T_FECHA, T_CODIGO, T_CANTIDAD, T_ACUMULAD) VALUES (1, 1, '2026-03-11', 'A1', 2, 'N')");
    const QString figures = "SELECT A_CODIGO, A_EXISTEN, A_ENT_ANU, A_SAL_ANU, A_ENT_M03, A_SAL_M03 FROM KDART ORDER BY A_CODIGO";
    // Turns each article into one line of text so that two readings can be compared whole. Amounts
    // go through a single format and other values are trimmed, so padding or number of decimals
    // cannot make equal figures differ.
    const auto llegeix = [&] {
        QStringList files;
        dal::Query q(Empresa(), figures);
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next()) {
            QStringList f;
            for (const QVariant& v : q.Row())
                f << (v.userType() == qMetaTypeId<Money>() ? MonedaATextAmbPunt(VariantAMoneda(v)) : v.toString().trimmed());
            files << f.join(u' ');
        }
        // Ends the read's transaction; one left open could go on showing the figures as they were
        // when it began.
        Empresa().Commit();
        return files;
    };
    // Must be read before the figures are spoiled below, since this is the reference for the
    // rebuild.
    const QStringList incremental = llegeix();
    Executa("UPDATE KDART SET A_EXISTEN=999, A_SAL_ANU=5, A_ENT_M03=1");

    tKDReconstruccio_B r(context);
    QString error;
    ASSERT_TRUE(r.RecalculaExistencies(error)) << error.toStdString();
    // On MySQL the call reports success and changes nothing, so the spoiled 999 is still there.
    if (EsMySQL()) {
        EXPECT_EQ(Diners("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'"), D("999"));
        return;
    }
    EXPECT_EQ(llegeix(), incremental);
    // The cost of an article without one: its first purchase of the year.
    EXPECT_EQ(Diners("SELECT A_P_C_P_I FROM KDART WHERE A_CODIGO='A2'"), D("4"));
    // The triggers work again afterwards.
    Linia("C2", 1, 0, 8, 1, "1", "5", "A1");
    // From the rebuilt 13 the new sale takes 1. A trigger left disabled would leave 13.
    EXPECT_EQ(Diners("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='A1'"), D("12"));
}

// The stock is rebuilt through the triggers on Firebird only.
class SuportFirebird : public Suport {};

TEST_P(SuportFirebird, AFailureBetweenTheTriggerScriptsLeavesEveryTriggerActive)
{
    // Stops the rebuild before its second, third and fourth script in turn, the points where some
    // triggers may already be switched off.
    for (int pas : {2, 3, 4}) {
        SCOPED_TRACE(pas);
        // Returning false makes the rebuild fail before that script. The hook is static, so it is
        // cleared before the next round.
        tKDReconstruccio_B::OnAbansScriptExistencies = [pas](int p) { return p != pas; };
        tKDReconstruccio_B r(context);
        QString error;
        EXPECT_FALSE(r.RecalculaExistencies(error));
        EXPECT_FALSE(error.isEmpty());
        tKDReconstruccio_B::OnAbansScriptExistencies = nullptr;
        // Firebird marks a disabled trigger with 1 in this column, so no trigger of the whole
        // database may have it.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE=1").toInt(), 0);
        // Looks for the four triggers by name, because one that had been dropped would also pass
        // the count above. A null flag counts as active.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN ('KDLIN_DELETE_UPDATE',"
                        "'KDFAC_DELETE_UPDATE','KDTIK_DELETE_UPDATE','DELETE_UPDATE') AND COALESCE(RDB$TRIGGER_INACTIVE,0)=0")
                      .toInt(),
                  4);
    }
}

// Un-marking accounting transfers: what each choice of answers changes.
TEST_P(Suport, UnmarkingChoosesByTickSeriesAndDate)
{
    Executa("INSERT INTO KDCLI (C_NUMERO) VALUES (1)");
    struct Factura {
        const char* serie;
        int numero;
        QDate data;
        int estat;
    };
    // Invoices 1 and 2 lie on the first and last day of the range and invoice 4 one day after it.
    // Invoice 3 is the only one of series B. Invoice 5 already has status 1, so it appears in
    // every expected list.
    const Factura factures[] = {{"A", 1, {2026, 1, 1}, 0}, {"A", 2, {2026, 3, 31}, 0}, {"B", 3, {2026, 2, 1}, 0},
                                {"A", 4, {2026, 4, 1}, 0}, {"A", 5, {2026, 2, 1}, 1}};
    for (const Factura& f : factures) {
        Executa("INSERT INTO KDFAC (F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_CLI, F_STATUS) VALUES ('C', :s, :n, :d, 1, :e)",
                {{"s", QString::fromLatin1(f.serie)}, {"n", f.numero}, {"d", f.data}, {"e", f.estat}});
        Executa("INSERT INTO KDREV (R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_FECH_FAC, R_VEN_REC, R_STATUS) VALUES (1, :s, :n, 1, :d, :d, :e)",
                {{"s", QString::fromLatin1(f.serie)}, {"n", f.numero}, {"d", f.data}, {"e", f.estat}});
    }
    struct Cas {
        const char* descripcio;
        const char* facturesMarca;
        const char* rebutsMarca;
        const char* serie;
        QString factures;  // numbers with status 1 afterwards
        QString rebuts;
    };
    // A blank series means all of them. With series A, invoice 3 drops out and 1, 2 and 5 remain.
    const Cas casos[] = {
        {"nothing ticked changes nothing", "false", "false", " ", "5", "5"},
        {"invoices of every series, both ends of the range in", "true", "false", " ", "1,2,3,5", "5"},
        {"receipts of series B only", "false", "true", "B", "5", "3,5"},
        {"both together", "true", "true", "A", "1,2,5", "1,2,5"},
    };
    // Joins the numbers found with commas, in the order of the query, so a whole set is compared
    // as one text such as "1,2,5".
    const auto marcades = [&](const char* sql) {
        QStringList n;
        dal::Query q(Empresa(), QString::fromLatin1(sql));
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            n << q.Value(0).toString();
        Empresa().Commit();
        return n.join(u',');
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.descripcio);
        // Each case starts from the same state; number 5 is left out to keep its status 1.
        Executa("UPDATE KDFAC SET F_STATUS=0 WHERE F_NUM_FAC<>5");
        Executa("UPDATE KDREV SET R_STATUS=0 WHERE R_NUM_FAC<>5");
        tZ72Opcions o;
        o.fPosaValorOpcio("Tipo", "0");
        o.fPosaValorOpcio("Facturas", QString::fromLatin1(c.facturesMarca));
        o.fPosaValorOpcio("Recibos", QString::fromLatin1(c.rebutsMarca));
        o.fPosaValorOpcio("Serie", QString::fromLatin1(c.serie));
        // One date goes in as text and the other as a QDate, so the process has to accept both.
        o.fPosaValorOpcio("Fecha_Inicial", "01/01/26");
        o.fPosaValorOpcio("Fecha_Final", QDate(2026, 3, 31));
        tKDProcesDescomptabilitacio p(context, o);
        EXPECT_TRUE(p.fRutinaCallBack(nullptr)) << p.Error.toStdString();
        EXPECT_EQ(marcades("SELECT F_NUM_FAC FROM KDFAC WHERE F_STATUS=1 ORDER BY F_NUM_FAC"), c.factures);
        EXPECT_EQ(marcades("SELECT R_NUM_FAC FROM KDREV WHERE R_STATUS=1 ORDER BY R_NUM_FAC"), c.rebuts);
    }
    // A failing receipts update takes the invoices' change back with it.
    TriggerQueFalla("KDREV", "NEW.R_STATUS=1");
    // Only the invoices are reset. From here the trigger refuses any update that leaves a receipt
    // at status 1.
    Executa("UPDATE KDFAC SET F_STATUS=0 WHERE F_NUM_FAC<>5");
    tZ72Opcions o;
    o.fPosaValorOpcio("Facturas", "true");
    o.fPosaValorOpcio("Recibos", "true");
    o.fPosaValorOpcio("Fecha_Inicial", QDate(2026, 1, 1));
    // The range covers the whole year with no series given, so all the invoices would be marked if
    // the change were kept. Finding only number 5 shows that invoices and receipts are written in
    // one transaction.
    o.fPosaValorOpcio("Fecha_Final", QDate(2026, 12, 31));
    tKDProcesDescomptabilitacio p(context, o);
    EXPECT_FALSE(p.fRutinaCallBack(nullptr));
    EXPECT_FALSE(p.Error.isEmpty());
    EXPECT_EQ(marcades("SELECT F_NUM_FAC FROM KDFAC WHERE F_STATUS=1 ORDER BY F_NUM_FAC"), "5");
}

}  // namespace

// Without these lines the TEST_P cases would have no engine to run on. The second fixture is
// limited to Firebird because its test reads the RDB$ system tables.
EMPRESA_PROVA_MOTORS(Suport);
EMPRESA_PROVA_NOMES(SuportFirebird, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::FirebirdServidor);
