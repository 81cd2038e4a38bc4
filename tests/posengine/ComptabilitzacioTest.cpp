// Posting of sales and payments from the sale document: tickets to KDTIK, delivery notes and
// invoices to KDLIN and KDFAC, the cash-journal rows of a payment (change, excess, rounding,
// pending, two methods, foreign currency), receipts, counters that never move back, and a
// failure at any step (a trigger that raises, a row held by another connection) leaving every
// table as it was.
#include "KD.Defs.Caixa.h"
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

// The fixture's tests build a document with Prepara or by hand, run one or more posting steps, and
// read the result back by SQL through N and D, so most checks are about what is stored, not about
// what the model believes.
class Comptabilitzacio : public VendaTPVProva {
protected:
    void SetUp() override
    {
        VendaTPVProva::SetUp();
        // A fatal failure or a skip in the base SetUp ends only that function. Without this check
        // the inserts below would still run when the base set-up had not completed.
        if (HasFatalFailure() || IsSkipped())
            return;
        // These limits are static on tVQTPC_B, so they outlive the test; TearDown must put the
        // defaults back or later tests in the same process would run with them.
        tVQTPC_B::LimitsComptabilitzacio = {1, 6, 3000};
        Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_CAMBIO,M_BAN_REM) VALUES ('TJ','TARJETA',0,0)");
        // The rate of 0.5 is what the foreign currency case of CashRowsOfAPayment rests on: 10 US
        // count as 5 in the company currency.
        Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_CAMBIO,M_BAN_REM) VALUES ('US','DOLAR',0.5,0)");
        // Starting from 0 lets a test compare the customer's risk directly with the total of one
        // delivery note.
        Executa("UPDATE KDCLI SET C_RIESGO=0 WHERE C_NUMERO=5");
    }
    void TearDown() override
    {
        tVQTPC_B::LimitsComptabilitzacio = {};
        VendaTPVProva::TearDown();
    }
    tVQTPC_Dades& m() { return *fDades; }

    // A new document on table parTaula (0: none) of kind parTipus for customer parClient, with
    // the lines given (code, quantity), totals worked out.
    void Prepara(tTipusDocumentTPV parTipus, int parTaula, int parClient, QList<QPair<const char*, const char*>> parLinies)
    {
        NouModel();
        m().pTaula = parTaula ? QString::number(parTaula) : QString();
        m().DadesEmpresa.Numero = parClient;
        m().SincronitzaKDCLI(parClient);
        m().DadesEmpresa.TipusOperacio = parTipus;
        // Only invoices get a series here. A delivery note is prepared with an empty one, and
        // EachKindIsPostedOnceWithItsRows still expects its lines under series A.
        m().DadesEmpresa.SerieFactura = parTipus == etdTPV_Factura ? S("A") : QString();
        int fila = 0;
        // Rows are filled from 0 in the order given. A line that is refused ends this helper only,
        // not the test that called it.
        for (const auto& [codi, quantitat] : parLinies)
            ASSERT_TRUE(Entra(fila++, S(codi), S(quantitat))) << codi;
        // Totals are worked out after the last line, because callers read Acumulats and post
        // straight away. A test that adds a line later has to call this again before posting.
        m().PeuCalculaTotals();
        ComprovaInvariants("prepared");
    }
    // QVariant turns a NULL into 0 here, and into a default Money in D, so a check against zero
    // says more when a row count stands beside it.
    int N(const char* sql) { return Valor(S(sql)).toInt(); }
    Money D(const char* sql) { return Valor(S(sql)).value<Money>(); }
    // Every table a posting writes, as text, to compare before and after a failure.
    QString Foto()
    {
        QStringList t;
        // Tables are compared by row count, plus the highest state, the three counters and the
        // risk of customer 5. A posting step that starts writing another table or counter needs
        // its own query in this list, or a failure that leaves it changed goes unnoticed.
        for (const char* sql :
             {"SELECT COUNT(*) FROM KDTIK", "SELECT COUNT(*) FROM KDLIN", "SELECT COUNT(*) FROM KDFAC",
              "SELECT COUNT(*) FROM KDCAJ", "SELECT COUNT(*) FROM KDREV", "SELECT COUNT(*) FROM KDTPL",
              "SELECT COUNT(*) FROM KDTPV", "SELECT MAX(V_ESTADO) FROM KDTPV", "SELECT I_N_TICKET FROM KDINI",
              "SELECT I_N_ALBAR FROM KDINI", "SELECT I_N_CAP FROM KDINI", "SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=5"}) {
            const QVariant v = Valor(S(sql));
            // Money is a custom type, and QVariant::toString gives text for such a type only if a
            // converter is registered, so it is formatted explicitly.
            t << (v.metaType() == QMetaType::fromType<Money>() ? MonedaAText(v.value<Money>()) : v.toString());
        }
        return t.join(u'|');
    }
    // Builds a single payment; the second payment, the rounding and the pending amount keep their
    // defaults. An empty currency stands for cash.
    tVQTPC_Cobraments Cobra(const char* import, const char* moneda = "")
    {
        tVQTPC_Cobraments c;
        c.Cobrat1.Import = Mn(import);
        c.Cobrat1.Moneda = S(moneda);
        return c;
    }
};

// The blocks of this test build on each other: counters and row counts carry over from one to the
// next, and the last block converts the delivery note posted earlier. Moving or removing a block
// changes the numbers expected further down.
TEST_P(Comptabilitzacio, EachKindIsPostedOnceWithItsRows)
{
    // A ticket paid on a table: its lines in KDTIK under the next ticket number; the only document
    // of the table stays stored as paid, without lines.
    Executa("UPDATE KDINI SET I_N_TICKET=41, I_N_ALBAR=7");
    Prepara(etdTPV_Ticket, 9, 0, {{"A1", "2"}, {"A2", "1"}});
    m().FerGravaDocument(etOcupat, 9, 2);
    // The header number is kept before paying, so that the stored row can be looked up by it
    // afterwards.
    const int cap = m().DocumentAparcat.Capcalera.V_NUM_CAP;
    m().PassarDocumentACobrat(9, 2, nullptr);
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_DOC, 42);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK WHERE T_NUMERO=42"), 2);
    EXPECT_EQ(Valor("SELECT T_ACUMULAD FROM KDTIK WHERE T_LINEA=1").toString(), S("N"));
    EXPECT_EQ(N("SELECT I_N_TICKET FROM KDINI"), 42);
    EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV WHERE V_NUM_CAP=" + QByteArray::number(cap)).toString(), S("C"));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPL"), 0);

    // An empty ticket posts nothing.
    tVQTPC_B_DadesDocumentAparcat buit;
    buit.Capcalera.V_MESA = 7;
    // GravaDocument is called directly, without the model. The document's number stays 0, and the
    // two rows counted next are those of the ticket paid above.
    tVQTPC_B::GravaDocument(buit, etdTPV_Ticket, etCobrat, 0, tExplotacio{}, tAcumulats{}, S("A"), Money());
    EXPECT_EQ(buit.Capcalera.V_NUM_DOC, 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTIK"), 2);

    // An invoice is posted when billed (lines and header of series A, number 1) and not again
    // when paid.
    Prepara(etdTPV_Factura, 11, 0, {{"A1", "1"}, {"A3", "3"}});
    m().FerGravaDocument(etFacturat, 11, 4);
    const Money total = m().Acumulats.Total;
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_DOC, 1);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3' AND L_SERIE='A' AND L_NUM_DOC=1"), 2);
    EXPECT_EQ(D("SELECT F_TOTAL FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), total);
    EXPECT_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), total);
    // Bases are kept apart by VAT rate: one A1 at 10 gives base 1 at 21 %, and three A3 at 2 give
    // the 6 of base 2.
    EXPECT_EQ(D("SELECT F_B_IMPO1 FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), Mn("10"));
    EXPECT_EQ(D("SELECT F_T_IVA1 FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), Mn("21"));
    EXPECT_EQ(D("SELECT F_B_IMPO2 FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), Mn("6"));
    EXPECT_EQ(N("SELECT F_SBC_CLPR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), 43000000);
    EXPECT_EQ(Valor("SELECT C_ULT_VEN FROM KDCLI WHERE C_NUMERO=0").toDate(), QDate(2026, 3, 10));
    // Cobra takes its amount as text, so the payment is created at 0 and then given the computed
    // total.
    tVQTPC_Cobraments todo = Cobra("0");
    todo.Cobrat1.Import = total;
    m().PassarDocumentACobrat(11, 4, &todo);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C3'"), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDFAC"), 1);
    // A missing amount could also read as zero; the count just above shows that the invoice row is
    // there.
    EXPECT_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), Money());
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ WHERE J_TIPO_REG='F' AND J_NUM_DOC=1"), 1);
    EXPECT_GE(N("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=1"), 1);

    // A delivery note of customer 5, paid: channel C2 under I_N_ALBAR + 1, its risk grows once;
    // paid again it keeps its number and lines are replaced.
    Prepara(etdTPV_Albara, 13, 5, {{"A2", "4"}});
    m().PassarDocumentACobrat(13, 1, nullptr);
    // Taken before the A3 line is added, so the last risk check compares with the total of the
    // first posting: the note has grown by then, the risk has not.
    const Money albara = m().Acumulats.Total;
    const int numAlb = m().DocumentAparcat.Capcalera.V_NUM_DOC;
    EXPECT_EQ(numAlb, 8);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_SERIE='A' AND L_NUM_DOC=8 AND L_NUM_ALB=8"), 1);
    EXPECT_EQ(N("SELECT I_N_ALBAR FROM KDINI"), 8);
    EXPECT_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=5"), albara);
    ASSERT_TRUE(Entra(1, "A3", "1"));
    m().PeuCalculaTotals();
    m().PassarDocumentACobrat(13, 1, nullptr);
    EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_DOC, numAlb);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=8"), 2);
    EXPECT_EQ(D("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=5"), albara);

    // An empty delivery note posts one "." line and comes back without lines.
    tVQTPC_B_DadesDocumentAparcat alb;
    alb.Capcalera.V_MESA = 3;
    tVQTPC_B::GravaDocument(alb, etdTPV_Albara, etCobrat, 0, tExplotacio{}, tAcumulats{}, S("A"), Money());
    EXPECT_TRUE(alb.Linies.isEmpty());
    EXPECT_EQ(Valor("SELECT L_DESCRIP FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=9").toString().trimmed(), S("."));

    // Delivery note to internal consumption: after consumption documents 1 to 3, number 4.
    for (int i = 1; i <= 3; ++i)
        Executa(QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_DESCRIP,L_NUM_CLI) "
                               "VALUES ('C4','A',%1,1,'X',0)")
                    .arg(i));
    // Numbers 1 to 3 of channel C4 are taken by the loop above, so the note becomes 4. Its two
    // lines are moved, not copied: the checks below find them under C4 and none left under C2.
    EXPECT_EQ(tVQTPC_B::PassaAlbaraAConsum(numAlb), 4);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=4"), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=8"), 0);
}

TEST_P(Comptabilitzacio, NumbersWrapAndCountersNeverMoveBack)
{
    struct Cas {
        const char* nom;
        int comptador;    // I_N_TICKET before
        int ocupat;       // a ticket number already taken (0: none)
        int esperat;      // number posted
        int comptadorDespres;
    } casos[] = {
        {"plain", 10, 0, 11, 11},
        {"wraps past 999,999", 999999, 0, 1, 1},
        {"skips a taken number", 20, 21, 22, 22},
        {"a stale counter does not move back", 5, 0, 6, 30},
    };
    // KDTIK is emptied for each case, so the number inserted here is the only one taken. With the
    // counter at 20 and 21 taken, the ticket must get 22 and the counter must end at 22.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa("DELETE FROM KDTIK");
        Executa(QStringLiteral("UPDATE KDINI SET I_N_TICKET=%1").arg(c.comptador));
        if (c.ocupat)
            Executa(QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_VEN_CAM,T_SECCION,T_ACUMULAD) "
                                   "VALUES (%1,1,'2026-03-10',0,100,'N')")
                        .arg(c.ocupat));
        Prepara(etdTPV_Ticket, 0, 0, {{"A1", "1"}});
        // The final counter of 30 doubles as the mark of the concurrent case, so another case that
        // ends at 30 would also take this branch.
        if (c.comptadorDespres == 30) {
            // Another terminal moved the counter on while this one posted.
            tVQTPC_B_DadesDocumentAparcat d;
            d.Capcalera.V_TIP_DOC = etdTPV_Ticket;
            d.Linies = m().LiniesDeReixa();
            // The transaction is opened here so that the counter can be changed between the
            // posting and its commit. GravaDocument takes number 6, the counter is then set to 30,
            // and after ConfirmatsComptadors it must still read 30, not 6.
            ASSERT_TRUE(Empresa().StartTransaction());
            tVQTPC_B::GravaDocument(d, etdTPV_Ticket, etCobrat, 0, tExplotacio{}, m().Acumulats, S("A"), Money());
            Executa("UPDATE KDINI SET I_N_TICKET=30");
            ASSERT_TRUE(Empresa().Commit());
            tVQTPC_B::ConfirmatsComptadors();
            EXPECT_EQ(d.Capcalera.V_NUM_DOC, c.esperat);
        } else {
            m().PassarDocumentACobrat(0, 1, nullptr);
            EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_DOC, c.esperat);
        }
        EXPECT_EQ(N("SELECT I_N_TICKET FROM KDINI"), c.comptadorDespres);
    }
}

// Amounts are text with a decimal point, read by Mn. An empty currency is cash, shown as "-" in
// the expected rows.
struct CasCaixa {
    const char* nom;
    tTipusDocumentTPV tipus;
    const char* total;
    const char *import1, *moneda1;
    int remesa1;
    const char *import2, *moneda2;
    int remesa2;
    const char *arrodoniment, *pendent;
    QStringList files;  // "amount method" per row, in order
};

TEST_P(Comptabilitzacio, CashRowsOfAPayment)
{
    // Foreign currency case, worked through: 10 US at 0.5 cover 5 of the 10 due, the 10 in cash
    // exceed the other 5 by 5, and so the cash row is 5. In the rounding case, 5 by card, 0.03
    // rounding and 5 pending add up to 10.03.
    const CasCaixa casos[] = {
        {"ticket 10 paid 20 in cash: the change comes off", etdTPV_Ticket, "10", "20", "", 0, "0", "", 0, "0", "0",
         {"10 -"}},
        {"ticket 10 paid 20 by card: the excess is a row of its own", etdTPV_Ticket, "10", "20", "TJ", 0, "0", "", 0, "0",
         "0", {"20 TJ", "-10 -"}},
        {"two cash payments of one remittance are one row", etdTPV_Ticket, "10", "5", "", 0, "5", "", 0, "0", "0",
         {"10 -"}},
        {"an empty first payment gives way to the second", etdTPV_Ticket, "10", "0", "", 0, "10", "TJ", 0, "0", "0",
         {"10 TJ"}},
        {"rounding and pending", etdTPV_Ticket, "10.03", "5", "TJ", 0, "0", "", 0, "0.03", "5", {"5 TJ", "0.03 RR", "5 PE"}},
        {"a delivery note paid with two methods keeps one row per method", etdTPV_Albara, "30", "10", "TJ", 0, "20", "", 0,
         "0", "0", {"10 TJ", "20 -"}},
        {"foreign currency: change worked in the company currency", etdTPV_Ticket, "10", "10", "US", 0, "10", "", 0, "0",
         "0", {"10 US", "5 -"}},
        {"a payment of 0 writes no payment row", etdTPV_Ticket, "0", "0", "", 0, "0", "", 0, "0", "0", {}},
    };
    // KDCAJ is not emptied between cases. A document number of its own, from 101 on, lets each
    // case read back only its own rows.
    int numDoc = 100;
    for (const CasCaixa& c : casos) {
        SCOPED_TRACE(c.nom);
        tVQTPC_B_DadesTPV cap;
        cap.V_TIP_DOC = c.tipus;
        cap.V_NUM_DOC = ++numDoc;
        cap.V_TOTAL = Mn(c.total);
        cap.V_VEN_CAM = 3;
        cap.V_PERSONAS = 2;
        tAcumulats acumulats;
        acumulats.Base = Mn(c.total);
        acumulats.Total = Mn(c.total);
        tVQTPC_Cobraments p;
        p.Cobrat1 = {Mn(c.import1), S(c.moneda1), c.remesa1, QString()};
        p.Cobrat2 = {Mn(c.import2), S(c.moneda2), c.remesa2, QString()};
        p.Arrodoniment = Mn(c.arrodoniment);
        p.Pendent = Mn(c.pendent);
        tVQTPC_B::GravaCobramentsTPC(cap, acumulats, p);
        dal::Query q(Empresa(), S("SELECT J_NUMERO,J_LINEA,J_IMPORTE,J_MONEDA,J_TIPO_REG,J_TOTAL,J_PERSONAS,J_DESCRIP "
                                  "FROM KDCAJ WHERE J_NUM_DOC=:D ORDER BY J_NUMERO,J_LINEA"));
        q.SetParam(S("D"), cap.V_NUM_DOC);
        ASSERT_TRUE(q.Open());
        QStringList files;
        // The journal number of the first row depends on what was written before, so only the
        // sequence from it is checked; -1 means that no row has been read yet.
        int primer = -1, fila = 0;
        for (; !q.Eof(); q.Next(), ++fila) {
            const QString moneda = q.Value(3).toString().trimmed();
            files << MonedaATextAmbPunt(q.Value(2).value<Money>()) + u' ' + (moneda.isEmpty() ? S("-") : moneda);
            if (primer < 0)
                primer = q.Value(0).toInt();
            EXPECT_EQ(q.Value(0).toInt(), primer + fila) << "rows numbered together";
            EXPECT_EQ(q.Value(1).toInt(), fila + 1);
            EXPECT_EQ(q.Value(4).toString(), c.tipus == etdTPV_Albara ? S("A") : S("T"));
            // Total and number of people are on the first row only, so adding up the journal
            // counts them once however many rows the payment takes.
            EXPECT_EQ(q.Value(5).value<Money>(), fila == 0 ? Mn(c.total) : Money());
            EXPECT_EQ(q.Value(6).toInt(), fila == 0 ? 2 : 0);
            EXPECT_TRUE(q.Value(7).toString().startsWith(c.tipus == etdTPV_Albara ? S("ALB-") : S("FS-")));
        }
        EXPECT_EQ(files, c.files);
    }
    EXPECT_FALSE(Empresa().InTransaction());
}

TEST_P(Comptabilitzacio, InvoicePaidInPartLeavesItsPendingAmountAndReceipts)
{
    Prepara(etdTPV_Factura, 11, 0, {{"A1", "10"}});
    m().FerGravaDocument(etFacturat, 11, 2);
    const Money total = m().Acumulats.Total;  // 121.00
    // Fatal on purpose: 91 paid and 30 pending make sense only for a total of 121, which is ten A1
    // at 10 plus 21 %.
    ASSERT_EQ(total, Mn("121"));
    tVQTPC_Cobraments p = Cobra("91");
    p.Pendent = Mn("30");
    m().PassarDocumentACobrat(11, 2, &p);
    EXPECT_EQ(D("SELECT F_PEN_COBR FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1"), Mn("30"));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ WHERE J_MONEDA='PE' AND J_IMPORTE=30"), 1);
    // One row is the 91 paid, the other the 30 pending under method PE.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDCAJ WHERE J_TIPO_REG='F'"), 2);
    EXPECT_GE(N("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A' AND R_NUM_FAC=1"), 1);
    EXPECT_EQ(Valor("SELECT V_ESTADO FROM KDTPV").toString(), S("C"));
}

TEST_P(Comptabilitzacio, AFailureAtAnyStepLeavesEveryTableAsBefore)
{
    // An occupied ticket on table 9, an occupied invoice on table 7 and a billed invoice of
    // customer 5 on table 5.
    Prepara(etdTPV_Ticket, 9, 0, {{"A1", "1"}});
    m().FerGravaDocument(etOcupat, 9, 1);
    Prepara(etdTPV_Factura, 12, 0, {{"A2", "2"}});
    m().FerGravaDocument(etOcupat, 12, 1);
    Prepara(etdTPV_Factura, 11, 0, {{"A3", "1"}});
    m().FerGravaDocument(etFacturat, 11, 1);
    // A Firebird trigger raises an exception that must already exist in the database, so it is
    // created once here. The other engine's triggers signal the error inline.
    const bool firebird = EsFirebird();
    if (firebird)
        Executa("CREATE EXCEPTION QPROVA 'falla provocada'");
    // Each flag runs one step against the failing table: paying the ticket, billing the occupied
    // invoice, or paying the billed one. KDTPV is written by all three, KDREV only by the last.
    struct Cas {
        const char* taula;
        bool tiquet, factura, cobrament;  // which steps write the table
    } casos[] = {
        {"KDTIK", true, false, false}, {"KDTPV", true, true, true},  {"KDCAJ", true, false, true},
        {"KDREV", false, false, true}, {"KDLIN", false, true, false}, {"KDFAC", false, true, true},
    };
    // Every step loads its document again into a new model, so nothing kept by a model that has
    // just failed reaches the next step.
    auto carrega = [&](int taula) {
        NouModel();
        ASSERT_EQ(m().FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, taula, -1, 0), rcTPC_Carregat);
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.taula);
        if (firebird) {
            Executa(QStringLiteral("CREATE TRIGGER TPROVA FOR %1 BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION QPROVA; END")
                        .arg(S(c.taula)));
        } else {
            // MySQL allows one event per trigger, so it takes two, with the event in the name;
            // both are dropped at the end of the case.
            for (const char* que : {"INSERT", "UPDATE"})
                Executa(QStringLiteral("CREATE TRIGGER TPROVA_%1 BEFORE %1 ON %2 FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla provocada'")
                            .arg(S(que), S(c.taula)));
        }
        // One snapshot serves all the steps of the case, since each of them must leave the tables
        // unchanged for the next.
        const QString abans = Foto();
        if (c.tiquet) {
            carrega(9);
            tVQTPC_Cobraments p = Cobra("20");
            EXPECT_THROW(m().PassarDocumentACobrat(9, 1, &p), Exception);
            EXPECT_EQ(Foto(), abans);
            // The model has to go back too: a number or a paid state left in memory would no
            // longer match the stored ticket.
            EXPECT_EQ(m().DocumentAparcat.Capcalera.V_NUM_DOC, 0);
            EXPECT_EQ(m().DocumentAparcat.Capcalera.V_ESTADO, etOcupat);
        }
        if (c.factura) {
            carrega(12);
            EXPECT_THROW(m().FerGravaDocument(etFacturat, 12, 1), Exception);
            EXPECT_EQ(Foto(), abans);
            EXPECT_EQ(m().DocumentAparcat.Capcalera.V_ESTADO, etOcupat);
        }
        if (c.cobrament) {
            carrega(11);
            ASSERT_EQ(m().DocumentAparcat.Capcalera.V_ESTADO, etFacturat);
            tVQTPC_Cobraments p = Cobra("1");
            EXPECT_THROW(m().PassarDocumentACobrat(11, 1, &p), Exception);
            EXPECT_EQ(Foto(), abans);
        }
        EXPECT_FALSE(Empresa().InTransaction());
        // The trigger must go before the next case; otherwise the next table's step could fail at
        // this one and prove nothing about its own.
        if (firebird) {
            Executa("DROP TRIGGER TPROVA");
        } else {
            Executa("DROP TRIGGER TPROVA_INSERT");
            Executa("DROP TRIGGER TPROVA_UPDATE");
        }
    }
    // A row another connection holds past the bounded wait: the customer's row the delivery
    // note's risk goes to.
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    ASSERT_TRUE(altra.StartTransaction());
    // Adding 0 leaves the risk as it was, but the uncommitted update holds the row until the
    // rollback.
    ASSERT_TRUE(altra.ExecSQL(S("UPDATE KDCLI SET C_RIESGO=C_RIESGO+0 WHERE C_NUMERO=5")));
    const QString abans = Foto();
    Prepara(etdTPV_Albara, 13, 5, {{"A2", "1"}});
    EXPECT_THROW(m().PassarDocumentACobrat(13, 1, nullptr), Exception);
    // The row is released only after the posting has failed, and before the same model is posted
    // again below.
    altra.Rollback();
    EXPECT_EQ(Foto(), abans);
    // Then it goes through.
    m().PassarDocumentACobrat(13, 1, nullptr);
    // A single line shows that the failed attempt left nothing behind and that the repeated one
    // posted once.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C2'"), 1);
}

EMPRESA_PROVA_MOTORS(Comptabilitzacio);

}  // namespace
