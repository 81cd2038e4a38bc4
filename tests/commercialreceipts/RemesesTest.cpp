// The receipt treatments on a company of each engine: a new remittance code for open receipts
// (current code bound, typed condition read by the user-expression grammar), a remittance marked
// collected or paid in one transaction, the open receipts of one party marked and written, and
// the customer advances applied to open receipts.
#include "EmpresaProva.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Tractaments.Remeses.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QScopeGuard>
#include <algorithm>

using empresaprova::EmpresaProva;

namespace {

// Fills a company database with customers, invoices and receipts, runs a treatment on it and reads
// the tables back to see what was written and what was left alone. The fixture sets the working
// date and offers helpers that insert rows and read back codes, pending amounts or a whole
// receipt. Customers' receipts are in KDREV, suppliers' in KDREC, and the invoices of both in
// KDFAC, told apart by channel. An advance is a KDREV row of series "*" and number 0: amount and
// collected are equal when money comes in, and the amount is 0 when it is used. Two global hooks
// let a test step in while a treatment is running.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// Amounts are compared as text, so the scale or type in which an engine returns a number does not
// matter: 100.00 reads "100".
QString S(const QVariant& v) { return MonedaATextAmbPunt(VariantAMoneda(v)); }
QVariant M(const char* t) { return QVariant::fromValue(D(t)); }
// The side selects the tables a treatment works on: KDREV for this one, KDREC for the next.
constexpr auto C = tKDCostatRebuts::Cobraments;
constexpr auto P = tKDCostatRebuts::Pagaments;

class Remeses : public EmpresaProva {
protected:
    void SetUp() override
    {
        // The base class goes first because the statements below need its company open.
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        // The year was changed straight in the table, so the values already read into the context
        // have to be loaded again.
        context.RefrescaValorsTaulaINI();
        // Due, risk and credit dates are derived from the working date; fixing it at 10 March 2026
        // keeps the expected dates the same on whatever day the tests run.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // Both customers start with a risk of 500, against which a later test measures the fall.
        for (int c : {7, 8})
            Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_NUM_VEN,C_SUBCTA) "
                    "VALUES (:c,:n,500,0,0,43000007)",
                    {{"c", c}, {"n", QString("Cliente %1").arg(c)}});
    }
    void TearDown() override
    {
        // The hooks are global and hold lambdas that capture a test's locals by reference. They
        // are cleared here so that none is called in the next test, after those locals are gone.
        OnDespresRebutRemesa = {};
        OnAbansBestretesNoves = {};
        EmpresaProva::TearDown();
    }

    // The total is also written as the pending amount, so a new invoice is wholly open. Nothing
    // ties it to the sum of its receipts; the tests choose both.
    void Factura(const QString& serie, int numero, int client, const char* total, const char* canal = "C")
    {
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1) VALUES (:ca,:s,:n,:d,:d,"
                ":cli,'Cliente',:t,:t,0,'0000000',0,0,0,:t)",
                {{"ca", canal}, {"s", serie}, {"n", numero}, {"d", QDate(2026, 1, 15)}, {"cli", client}, {"t", M(total)}});
    }
    // Credit date and risk date are left NULL and the status 0, so a test can tell a receipt the
    // treatment wrote from one it passed over. For an advance, pass series "*", number 0 and
    // DataZero() as the invoice date.
    void Rebut(const QString& serie, int numero, int linia, int client, const char* import, const char* cobrat,
               const QString& remesa, QDate venc, QDate data = QDate(2026, 1, 15))
    {
        Executa("INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
                "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_FECH_ABO,R_IMPAGADO,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_COB,R_FECH_RGO,R_NUM_VEN,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:c,'Cliente',0,"
                "'0000000',0,0,'','',:rem,:v,NULL,'N',0,:i,:co,NULL,0,0,'X')",
                {{"s", serie}, {"n", numero}, {"d", data}, {"l", linia}, {"c", client}, {"i", M(import)},
                 {"co", M(cobrat)}, {"rem", remesa}, {"v", venc}});
    }
    // The due date is the invoice date, 15 January 2026, so these receipts are past due on the
    // working date.
    void Pagament(const QString& serie, int numero, int linia, int prov, const char* import, const char* pagat,
                  const QString& remesa)
    {
        Executa("INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,"
                "R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) VALUES (:s,:n,:d,:l,:p,'Prov',0,'F-1',:d,'0000000',0,0,'','',"
                ":rem,:d,0,:i,:pa,0,'X')",
                {{"s", serie}, {"n", numero}, {"d", QDate(2026, 1, 15)}, {"l", linia}, {"p", prov}, {"i", M(import)},
                 {"pa", M(pagat)}, {"rem", remesa}});
    }
    // Trimmed because a fixed-width column may come back padded with blanks.
    QString Codi(const char* serie, int n, int l = 1)
    {
        return Valor("SELECT R_REM_BCO FROM KDREV WHERE R_SERIE=:s AND R_NUM_FAC=:n AND R_LINEA=:l",
                     {{"s", serie}, {"n", n}, {"l", l}})
            .toString()
            .trimmed();
    }
    QString Pendent(const char* s, int n, const char* canal = "C")
    {
        return S(Valor("SELECT F_PEN_COBR FROM KDFAC WHERE F_CANAL=:c AND F_SERIE=:s AND F_NUM_FAC=:n",
                       {{"c", canal}, {"s", s}, {"n", n}}));
    }
    // Names are put in upper case so that lookups work whichever case the engine reports. A
    // receipt that is not found gives an empty map.
    QVariantMap Fila(const char* serie, int n, int l = 1)
    {
        dal::Query q(Empresa(), "SELECT * FROM KDREV WHERE R_SERIE=:s AND R_NUM_FAC=:n AND R_LINEA=:l");
        q.SetParam("s", serie);
        q.SetParam("n", n);
        q.SetParam("l", l);
        QVariantMap r;
        if (q.Open() && !q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                r.insert(q.FieldName(i).toUpper(), q.Value(i));
        return r;
    }
};

TEST_P(Remeses, NewCodeReachesOnlyOpenReceiptsOfTheCurrentCodeAndCondition)
{
    Rebut("A", 1, 1, 7, "100", "0", "0101", QDate(2026, 4, 1));
    Rebut("A", 2, 1, 7, "80", "0", "0101", QDate(2019, 1, 10));
    Rebut("A", 3, 1, 7, "60", "60", "0101", QDate(2026, 4, 1));  // collected: never changes
    Rebut("A", 4, 1, 8, "50", "0", "0000", QDate(2026, 4, 1));
    struct Cas {
        const char* nom;
        const char* actual;
        const char* condicio;
        int compte;
        const char* codis;  // codes of A/1..A/4 after the change
    };
    // Of the four receipts A/3 is collected, so a blank code reaches three. The date condition
    // picks A/2 alone, due on 10 January 2019. The quoted text of the last case is compared as a
    // whole with the stored codes and equals none of them.
    const Cas casos[] = {
        {"blank current code: every open receipt", "", "", 3, "0202 0202 0101 0202"},
        {"current code only", "0101", "", 2, "0202 0202 0101 0000"},
        {"date literal read as a date", "0101", "R_VEN_REC <= '31/12/19'", 1, "0101 0202 0101 0000"},
        {"hostile current code is a value", "x' OR '1'='1", "", 0, "0101 0101 0101 0000"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Each case changes the codes, so the starting ones are put back first.
        Executa("UPDATE KDREV SET R_REM_BCO='0101' WHERE R_NUM_FAC<4");
        Executa("UPDATE KDREV SET R_REM_BCO='0000' WHERE R_NUM_FAC=4");
        // Counting and changing use the same prepared object, so the number shown to a user and
        // the rows changed come from one condition.
        const tKDCanviRemesa canvi = PreparaCanviRemesa(C, c.actual, "0202", c.condicio);
        ASSERT_TRUE(canvi.Ok) << canvi.Error.toStdString();
        EXPECT_EQ(CompteCanviRemesa(canvi), c.compte);
        if (c.compte) {
            EXPECT_EQ(ExecutaCanviRemesa(canvi), c.compte);
        }
        // All four codes are compared, not just the number changed, so a change to the wrong
        // receipt would show.
        EXPECT_EQ(QStringList({Codi("A", 1), Codi("A", 2), Codi("A", 3), Codi("A", 4)}).join(' '), c.codis);
    }
}

TEST_P(Remeses, NewCodeRefusesBlanksAndConditionsThatAreNotOneExpression)
{
    Rebut("A", 1, 1, 7, "100", "0", "0101", QDate(2026, 4, 1));
    // A new code needs exactly four characters and no blank among them: "AB C" has the right
    // length but a blank, and " 0101" and "01012" are one too long.
    for (const char* nou : {"", "   ", "AB C", " 0101", "01012"}) {
        const tKDCanviRemesa c = PreparaCanviRemesa(C, "", nou, "");
        EXPECT_FALSE(c.Ok) << nou;
        EXPECT_EQ(c.IdError, 41606) << nou;
    }
    // Refused in turn: a second statement, a comment, a subquery and a column that belongs to
    // KDCLI, not to the receipts. Each is refused while preparing, before anything runs.
    for (const char* cond : {"1=1; DELETE FROM KDREV", "R_IMP_REC > 0 -- x", "R_IMP_REC IN (SELECT 1 FROM KDCLI)",
                             "C_RIESGO > 0"}) {
        const tKDCanviRemesa c = PreparaCanviRemesa(C, "", "0202", cond);
        EXPECT_FALSE(c.Ok) << cond;
        EXPECT_EQ(c.IdError, 41610) << cond;
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV").toInt(), 1);
    EXPECT_EQ(Codi("A", 1), "0101");
    // The payments side works on its own table.
    Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_SALD_PEN) VALUES (3,'Prov',0)");
    Pagament("A", 1, 1, 3, "40", "0", "0101");
    // Its unpaid receipts take four digits only.
    for (const char* nou : {"AA03", "AAAA", "01A3", "033"})
        EXPECT_EQ(PreparaCanviRemesa(P, "0101", nou, "").IdError, 41606) << nou;
    // The customer's receipt A/1 has the same code "0101", so a change made on the wrong table
    // would show in the last check.
    const tKDCanviRemesa p = PreparaCanviRemesa(P, "0101", "0303", "");
    ASSERT_TRUE(p.Ok);
    EXPECT_EQ(ExecutaCanviRemesa(p), 1);
    EXPECT_EQ(Valor("SELECT R_REM_BCO FROM KDREC").toString().trimmed(), "0303");
    EXPECT_EQ(Codi("A", 1), "0101");
}

TEST_P(Remeses, CollectedRemittanceSetsDatesFromTheDueDateAsStored)
{
    Factura("A", 1, 7, "300");
    Factura("A", 2, 7, "100");
    Rebut("A", 1, 1, 7, "100", "0", "0101", QDate(2026, 3, 1));   // due before the working date
    Rebut("A", 1, 2, 7, "120", "0", "0101", QDate(2026, 4, 20));  // due after it
    Rebut("A", 1, 3, 7, "80", "0", "0101", QDate(2026, 3, 12));   // due on the credit date
    Rebut("A", 1, 4, 7, "30", "30", "0101", QDate(2026, 3, 1));   // already collected
    Rebut("A", 2, 1, 7, "-50", "0", "0101", QDate(2026, 3, 1));   // a negative receipt
    // Asked before and after the marking: a remittance counts as open while it has an uncollected
    // receipt, and an unknown code has none.
    EXPECT_TRUE(RemesaTeRebutsOberts(C, "0101"));
    EXPECT_FALSE(RemesaTeRebutsOberts(C, "0909"));
    tKDRemesaCobrada r;
    r.Remesa = "0101";
    r.DataAbonament = QDate(2026, 3, 12);
    r.DiesRisc = 60;
    EXPECT_EQ(MarcaRemesaCobrada(C, r), 4);
    struct Esperat {
        int linia;
        QDate venc, risc, abono;
    };
    const Esperat esperats[] = {
        {1, QDate(2026, 3, 10), QDate(2026, 5, 9), QDate(2026, 3, 12)},
        {2, QDate(2026, 4, 20), QDate(2026, 6, 19), QDate(2026, 3, 12)},
        {3, QDate(2026, 3, 12), QDate(2026, 5, 11), QDate()},  // due on the credit date: credit date untouched
    };
    for (const Esperat& e : esperats) {
        SCOPED_TRACE(e.linia);
        const QVariantMap f = Fila("A", 1, e.linia);
        EXPECT_EQ(f.value("R_VEN_REC").toDate(), e.venc);
        EXPECT_EQ(f.value("R_FECH_RGO").toDate(), e.risc);
        EXPECT_EQ(f.value("R_FECH_ABO").toDate(), e.abono);
        EXPECT_EQ(S(f.value("R_IMP_COB")), S(f.value("R_IMP_REC")));
        EXPECT_EQ(f.value("R_STATUS").toInt(), 1);
    }
    EXPECT_FALSE(Fila("A", 1, 4).value("R_FECH_RGO").isValid());
    EXPECT_EQ(Pendent("A", 1), "0");
    // The invoice keeps the code as a number, so "0101" is read back as 101.
    EXPECT_EQ(Valor("SELECT F_REM_BCO FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=1").toInt(), 101);
    // -50.00 raises the pending amount by 50 and lowers the unpaid amount by 50.
    EXPECT_EQ(Pendent("A", 2), "150");
    EXPECT_EQ(S(Valor("SELECT F_IMP_IMPA FROM KDFAC WHERE F_SERIE='A' AND F_NUM_FAC=2")), "-50");
    EXPECT_FALSE(RemesaTeRebutsOberts(C, "0101"));
}

TEST_P(Remeses, CollectedRemittanceWithoutCreditDateKeepsItAndPaymentsLowerTheSupplier)
{
    Factura("A", 1, 7, "100");
    Rebut("A", 1, 1, 7, "100", "0", "0101", QDate(2026, 3, 1));
    // A credit date is stored beforehand and none is given in the request, so the stored one has
    // to survive the marking.
    Executa("UPDATE KDREV SET R_FECH_ABO=:d", {{"d", QDate(2026, 2, 1)}});
    tKDRemesaCobrada r;
    r.Remesa = "0101";
    r.DiesRisc = 30;
    EXPECT_EQ(MarcaRemesaCobrada(C, r), 1);
    EXPECT_EQ(Fila("A", 1).value("R_FECH_ABO").toDate(), QDate(2026, 2, 1));
    // The due date 1 March moves to 10 March, and 30 days of risk end on 9 April.
    EXPECT_EQ(Fila("A", 1).value("R_FECH_RGO").toDate(), QDate(2026, 4, 9));

    Executa("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_SALD_PEN) VALUES (3,'Prov',200)");
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_NUM_VEN,C_SUBCTA) VALUES (3,'C3',0,0,0,0)");
    Factura("B", 5, 3, "200", "P");
    Pagament("B", 5, 1, 3, "120", "0", "0202");
    Pagament("B", 5, 2, 3, "80", "0", "0202");
    // The same request is used again for the supplier side, with the code changed and the 30 days
    // kept.
    r.Remesa = "0202";
    EXPECT_EQ(MarcaRemesaCobrada(P, r), 2);
    // The supplier's balance falls with what is paid: 200 less 120 and 80. The invoice of channel
    // "P" falls by the same amounts.
    EXPECT_EQ(S(Valor("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=3")), "0");
    EXPECT_EQ(Pendent("B", 5, "P"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREC WHERE R_IMP_PAG = R_IMP_REC").toInt(), 2);
}

TEST_P(Remeses, AFailureOnTheLastReceiptLeavesTheRemittanceAsItWas)
{
    Factura("A", 1, 7, "300");
    for (int l = 1; l <= 3; ++l)
        Rebut("A", 1, l, 7, "100", "0", "0101", QDate(2026, 3, 1));
    // The hook is called from inside the marking, so throwing here stops it when part of the work
    // is already done.
    OnDespresRebutRemesa = [](int n) {
        if (n == 2)
            throw Exception(QStringLiteral("disc full"));
    };
    tKDRemesaCobrada r;
    r.Remesa = "0101";
    // The exception has to reach the caller; swallowing it would make the rollback look like a
    // success.
    EXPECT_THROW(MarcaRemesaCobrada(C, r), Exception);
    // All three receipts are uncollected again and the invoice is back at 300, so receipts and
    // invoice were written in one transaction.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_IMP_COB = 0").toInt(), 3);
    EXPECT_EQ(Pendent("A", 1), "300");
    EXPECT_TRUE(RemesaTeRebutsOberts(C, "0101"));
}

// A remittance of more receipts than one statement names, one of them collected from another
// workstation after the first statement ran: it is left alone together with its invoice, and
// every other receipt is marked with its invoice settled.
TEST_P(Remeses, AReceiptCollectedElsewhereMeanwhileIsLeftAloneWithItsInvoice)
{
    constexpr int n = 70;
    for (int i = 1; i <= n; ++i) {
        Factura("A", i, 7, "10");
        Rebut("A", i, 1, 7, "10", "0", "0101", QDate(2026, 3, 1));
    }
    // A second connection to the same company, with transactions of its own, plays the other
    // workstation.
    empresaprova::AltraEstacio altra(Empresa());
    // The hook can be called several times in one run; this flag limits the other workstation to a
    // single change.
    bool cobrat = false;
    OnDespresRebutRemesa = [&](int) {
        if (cobrat)
            return;
        cobrat = true;
        // Collects the receipt of the last invoice, one the marking has not written yet. The
        // invoice itself is not touched from here, which is why its 10 pending must still be there
        // at the end.
        ASSERT_TRUE(altra.Connexio().ExecSQL("UPDATE KDREV SET R_IMP_COB=10 WHERE R_SERIE='A' AND R_NUM_FAC=:n",
                                             {{"n", n}}));
        // Without the commit the change would stay unseen by the treatment, or its lock could hold
        // the treatment up.
        ASSERT_TRUE(altra.Connexio().Commit());
    };
    tKDRemesaCobrada r;
    r.Remesa = "0101";
    EXPECT_EQ(MarcaRemesaCobrada(C, r), n - 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_STATUS = 1").toInt(), n - 1);
    // The collected amount is 10 whoever wrote it, so the status tells them apart: the treatment
    // sets 1, and the other workstation left 0.
    EXPECT_EQ(Fila("A", n).value("R_STATUS").toInt(), 0);
    EXPECT_EQ(Pendent("A", n), "10");
    EXPECT_EQ(Pendent("A", 1), "0");
    EXPECT_EQ(Pendent("A", n - 1), "0");
    // The invoices at zero are counted too, so the 69 settled are checked beyond the two read
    // above.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDFAC WHERE F_PEN_COBR = 0").toInt(), n - 1);
}

TEST_P(Remeses, MarkedReceiptsOfACustomerAreWrittenTogether)
{
    Factura("A", 1, 7, "300");
    Rebut("A", 1, 1, 7, "100", "0", "0101", QDate(2026, 3, 1));
    Rebut("A", 1, 2, 7, "100", "0", "0000", QDate(2026, 4, 1));
    Rebut("A", 1, 3, 7, "100", "0", "0000", QDate(2026, 5, 1));
    Rebut("*", 0, 1, 7, "150", "150", "0000", QDate(2026, 1, 2), DataZero());
    // Loads the open receipts of series A, so the advance row of series "*" is not in the list.
    QList<tKDRebutPendent> rebuts = CarregaRebutsPendents(C, 7, true, "A");
    ASSERT_EQ(rebuts.size(), 3);
    EXPECT_EQ(rebuts[0].Linia, 1);
    rebuts[0].Marcat = true;
    rebuts[1].Marcat = true;
    rebuts[2].Marcat = true;
    // The code decides how a receipt is settled. Changing it to "AAAA" in the loaded row makes the
    // write pay it out of the customer's advances and not as an ordinary collection.
    rebuts[2].Remesa = "AAAA";
    EXPECT_EQ(GravaRebutsMarcats(C, 7, rebuts), 3);
    EXPECT_EQ(Fila("A", 1, 1).value("R_FECH_RGO").toDate(), QDate(2026, 5, 9));  // bank remittance: +60
    EXPECT_EQ(Fila("A", 1, 2).value("R_FECH_RGO").toDate(), QDate(2026, 3, 10)); // no remittance
    // A receipt paid with an advance carries no risk: its due date stays on 1 May, the working
    // date goes into the credit date, and the risk date remains empty.
    const QVariantMap a = Fila("A", 1, 3);
    EXPECT_FALSE(a.value("R_FECH_RGO").isValid());
    EXPECT_EQ(a.value("R_VEN_REC").toDate(), QDate(2026, 5, 1));
    EXPECT_EQ(a.value("R_FECH_ABO").toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(a.value("R_REM_BCO").toString().trimmed(), "AAAA");
    EXPECT_EQ(Pendent("A", 1), "0");
    // The risk falls from 500 to 300, that is by 200, although three receipts of 100 were settled,
    // one of them with the advance.
    EXPECT_EQ(S(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7")), "300");
    // The advance of 150 less the 100 used.
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 7, Money()), D("50"));
    EXPECT_TRUE(CarregaRebutsPendents(C, 7, true, "A").isEmpty());
    // With the open filter off and no series given, the list has the three receipts, the advance
    // and the row that records its use.
    EXPECT_EQ(CarregaRebutsPendents(C, 7, false, QString()).size(), 5);  // with the advance rows

    // A receipt collected meanwhile elsewhere refuses the whole write.
    Rebut("A", 1, 4, 7, "10", "0", "0000", QDate(2026, 5, 1));
    Rebut("A", 1, 5, 7, "20", "0", "0000", QDate(2026, 5, 1));
    rebuts = CarregaRebutsPendents(C, 7, true, "A");
    ASSERT_EQ(rebuts.size(), 2);
    rebuts[0].Marcat = rebuts[1].Marcat = true;
    Executa("UPDATE KDREV SET R_IMP_COB=20 WHERE R_LINEA=5");
    EXPECT_THROW(GravaRebutsMarcats(C, 7, rebuts), Exception);
    EXPECT_EQ(S(Fila("A", 1, 4).value("R_IMP_COB")), "0");
    EXPECT_EQ(Pendent("A", 1), "0");
}

TEST_P(Remeses, AdvancesPayOpenReceiptsOldestFirstAndSplitTheLastOne)
{
    Factura("A", 1, 7, "100");
    Factura("A", 2, 8, "60");
    Factura("A", 3, 7, "80");
    Factura("B", 1, 8, "-20");
    Factura("A", 4, 8, "40");
    // The due dates are all alike while the invoice dates run from 10 to 14 January, so the
    // invoice date gives the order of payment. The receipts of customers 7 and 8 are mixed to show
    // that each balance is kept apart.
    Rebut("A", 1, 1, 7, "100", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 10));
    Rebut("A", 2, 1, 8, "60", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 11));
    Rebut("A", 3, 1, 7, "80", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 12));
    Rebut("B", 1, 1, 8, "-20", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 13));
    Rebut("A", 4, 1, 8, "40", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 14));
    // Customer 7 holds 150; customer 8 holds 50; a third customer's advances sum to 0.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_NUM_VEN,C_SUBCTA) VALUES (9,'C9',0,0,0,0)");
    Rebut("*", 0, 1, 7, "150", "150", "0000", QDate(2026, 1, 2), DataZero());
    Rebut("*", 0, 1, 8, "50", "50", "0000", QDate(2026, 1, 2), DataZero());
    Rebut("*", 0, 1, 9, "30", "30", "0000", QDate(2026, 1, 2), DataZero());
    // An amount of 0 with 30 collected is a use of the advance above, so customer 9 has a balance
    // of 0.
    Rebut("*", 0, 2, 9, "0", "30", "0000", QDate(2026, 1, 2), DataZero());
    Factura("A", 9, 9, "10");
    // Dated 9 January, this is the oldest receipt of all. It must stay open because its customer
    // has nothing to pay it with.
    Rebut("A", 9, 1, 9, "10", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 9));
    // Customers whose balance comes to zero are left out, so 9 does not appear.
    EXPECT_EQ(SaldosAnticipsClients().keys(), QList<int>({7, 8}));

    const tKDResultatAnticips r = AplicaAnticipsClients(QString());
    // A receipt paid in part counts as paid, and its rest counts as a new line: A/1, A/3 and A/2
    // are paid, with rests for the last two.
    EXPECT_EQ(r.RebutsPagats, 3);
    EXPECT_EQ(r.LiniesNoves, 2);
    // Customer 7: 100 in full, then 80 paid with 50 and a new open line of 30.
    EXPECT_EQ(Codi("A", 1), "AAAA");
    EXPECT_EQ(S(Fila("A", 1).value("R_IMP_COB")), "100");
    // The amount of the split receipt itself drops from 80 to 50, so the line is closed with
    // nothing pending and the 30 is found on the new line alone.
    EXPECT_EQ(S(Fila("A", 3).value("R_IMP_REC")), "50");
    EXPECT_EQ(S(Fila("A", 3).value("R_IMP_COB")), "50");
    const QVariantMap resta = Fila("A", 3, 2);
    EXPECT_EQ(S(resta.value("R_IMP_REC")), "30");
    EXPECT_EQ(S(resta.value("R_IMP_COB")), "0");
    // The rest is due on the working date and does not keep the 1 February of the receipt it comes
    // from.
    EXPECT_EQ(resta.value("R_VEN_REC").toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(Pendent("A", 1), "0");
    EXPECT_EQ(Pendent("A", 3), "30");
    // Customer 8, whose invoices alternate with 7's: 50 of the 60 and a rest of 10; the balance is
    // then spent, so the later receipts stay open.
    EXPECT_EQ(S(Fila("A", 2).value("R_IMP_COB")), "50");
    EXPECT_EQ(S(Fila("A", 2, 2).value("R_IMP_REC")), "10");
    EXPECT_EQ(Codi("B", 1), "0000");
    EXPECT_EQ(Codi("A", 4), "0000");
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 7, Money()), Money());
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 8, Money()), Money());
    EXPECT_EQ(Codi("A", 9), "0000");  // customer 9 holds nothing
    EXPECT_EQ(S(Fila("A", 9).value("R_IMP_COB")), "0");
    // Nothing left to apply: a second run changes nothing.
    const tKDResultatAnticips r2 = AplicaAnticipsClients(QString());
    // The balances are spent, so the rest lines of 30 and 10, still open, are not touched.
    EXPECT_EQ(r2.RebutsPagats, 0);
}

// Several receipts of one invoice paid in one run take one use row of the advances, the amounts
// added up; a later run adds to the row an invoice already has and numbers a new one after the
// party's last line: what paying the receipts one at a time gave.
TEST_P(Remeses, ReceiptsOfOneInvoiceShareItsAdvanceUseRow)
{
    Factura("A", 1, 7, "300");
    Factura("A", 2, 7, "100");
    for (int l = 1; l <= 3; ++l)
        Rebut("A", 1, l, 7, "100", "0", "0000", QDate(2026, 2, 1));
    Rebut("A", 2, 1, 7, "60", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 16));
    Rebut("A", 2, 2, 7, "40", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 16));
    Rebut("*", 0, 1, 7, "150", "150", "0000", QDate(2026, 1, 2), DataZero());
    // Gives the advance rows of customer 7 as "line:amount/collected". "1:150/150" is money
    // received and "2:0/150" a use of it.
    const auto usos = [&] {
        QStringList r;
        dal::Query q(Empresa(), "SELECT R_LINEA, R_IMP_REC, R_IMP_COB FROM KDREV WHERE R_SERIE='*' AND R_NUM_CLI=7 "
                                "ORDER BY R_LINEA");
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            r << QString("%1:%2/%3").arg(q.Value(0).toInt()).arg(S(q.Value(1)), S(q.Value(2)));
        q.Close();
        // Ends the transaction of this reading, so that the next run does not start inside it.
        Empresa().Commit();
        return r.join(' ');
    };
    // 100 of line 1 and 50 of line 2, one use row of 150; a rest of 50 as line 4.
    tKDResultatAnticips r = AplicaAnticipsClients(QString());
    EXPECT_EQ(r.RebutsPagats, 2);
    EXPECT_EQ(r.LiniesNoves, 1);
    EXPECT_EQ(usos(), "1:150/150 2:0/150");
    EXPECT_EQ(S(Fila("A", 1, 4).value("R_IMP_REC")), "50");
    EXPECT_EQ(Pendent("A", 1), "150");
    // 400 more: lines 3 and 4 of A/1 add 150 to its row; A/2's two receipts a new row of 100.
    Rebut("*", 0, 3, 7, "400", "400", "0000", QDate(2026, 1, 2), DataZero());
    r = AplicaAnticipsClients(QString());
    EXPECT_EQ(r.RebutsPagats, 4);
    EXPECT_EQ(r.LiniesNoves, 0);
    EXPECT_EQ(usos(), "1:150/150 2:0/300 3:400/400 4:0/100");
    EXPECT_EQ(Pendent("A", 1), "0");
    EXPECT_EQ(Pendent("A", 2), "0");
    // 550 received less 300 and 100 used.
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 7, Money()), D("150"));
}

// Customers' receipts interleaved over more payments, rests and advance uses than one statement
// names, a third of the customers holding no advance: every receipt, rest line, advance row and
// invoice as paying each customer's receipts one at a time leaves them.
TEST_P(Remeses, AdvancesOfManyCustomersPastOneStatementLeaveEveryRowAsOneAtATime)
{
    constexpr int clients = 100, primer = 101;
    // Customers whose number divides by 3 have no advance: 33 of the numbers 101 to 200, which
    // leaves 67 with one.
    const auto conte = [](int c) { return c % 3 != 0; };
    for (int c = primer; c < primer + clients; ++c) {
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_IMPAGADO,C_NUM_VEN,C_SUBCTA) VALUES (:c,'C',0,0,0,0)",
                {{"c", c}});
        if (conte(c))
            Rebut("*", 0, 1, c, "25", "25", "0000", QDate(2026, 1, 2), DataZero());
    }
    // Invoice n belongs to customer primer + (n - 1) % clients: each customer's three follow
    // the other customers' ones.
    for (int n = 1; n <= 3 * clients; ++n) {
        // Customer 101 has invoices 1, 101 and 201, customer 102 has 2, 102 and 202, and so on.
        Factura("A", n, primer + (n - 1) % clients, "10");
        Rebut("A", n, 1, primer + (n - 1) % clients, "10", "0", "0000", QDate(2026, 2, 1));
    }
    const tKDResultatAnticips r = AplicaAnticipsClients(QString());

    const auto data = [](const QVariant& v) { return v.isNull() ? QString("-") : v.toDate().toString(Qt::ISODate); };
    // Stored rows and expected rows go through the same formatting, so they differ in the text
    // only when a value differs. The indexes follow the column order of the SELECT below.
    const auto fila = [&](const QVariantList& f) {
        return QString("%1/%2/%3 c%4 %5/%6 %7 v%8 a%9 r%10 [%11] s%12 %13")
            .arg(f[0].toString().trimmed())
            .arg(f[1].toInt())
            .arg(f[2].toInt())
            .arg(f[3].toInt())
            .arg(S(f[4]), S(f[5]), f[6].toString().trimmed(), data(f[7]), data(f[8]), data(f[9]),
                 f[10].toString().trimmed())
            .arg(f[11].toInt())
            .arg(f[12].toString().trimmed());
    };
    QStringList desats;
    {
        // Advance rows have invoice number 0 and so come first within each customer. The expected
        // list is built in this same order, because the two are compared position by position.
        dal::Query q(Empresa(), "SELECT R_SERIE,R_NUM_FAC,R_LINEA,R_NUM_CLI,R_IMP_REC,R_IMP_COB,R_REM_BCO,R_VEN_REC,"
                                "R_FECH_ABO,R_FECH_RGO,R_IBAN_BCO,R_STATUS,R_USUARIO FROM KDREV "
                                "ORDER BY R_NUM_CLI,R_NUM_FAC,R_LINEA");
        ASSERT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            desats << fila(q.Row());
        q.Close();
    }
    QStringList esperats;
    QStringList pendents, pendentsEsperats;
    // The first is a null value, printed "-", for dates that must still be NULL; the second is the
    // working date.
    const QVariant cap, avui = QDate(2026, 3, 10);
    int pagats = 0, restes = 0;
    for (int c = primer; c < primer + clients; ++c) {
        const int n0 = c - primer + 1;
        const QList<int> factures{n0, n0 + clients, n0 + 2 * clients};
        if (conte(c)) {
            esperats << fila({"*", 0, 1, c, M("25"), M("25"), "0000", QDate(2026, 1, 2), cap, cap, "", 0, "X"});
            for (int k = 0; k < 3; ++k)
                esperats << fila({"*", 0, 2 + k, c, M("0"), M(k < 2 ? "10" : "5"), "0000", avui, avui, DataZero(),
                                  TextFinancat(eVenda, "A", factures[k], QDate(2026, 3, 10)), 1, "X"});
        }
        for (int k = 0; k < 3; ++k) {
            const int n = factures[k];
            // Without an advance the receipt must be exactly as it was inserted, with its due
            // date, code and status.
            if (!conte(c)) {
                esperats << fila({"A", n, 1, c, M("10"), M("0"), "0000", QDate(2026, 2, 1), cap, cap, "", 0, "X"});
                pendentsEsperats << QString("%1:10").arg(n);
                continue;
            }
            ++pagats;
            // This run moves the due date of a paid receipt to the working date and leaves the
            // credit date NULL, whereas writing marked receipts keeps the due date and fills the
            // credit date. The third receipt is cut to the 5 that were paid.
            esperats << fila({"A", n, 1, c, M(k < 2 ? "10" : "5"), M(k < 2 ? "10" : "5"), "AAAA", avui, cap, cap, "",
                              0, "X"});
            if (k == 2) {
                ++restes;
                esperats << fila({"A", n, 2, c, M("5"), M("0"), "0000", avui, cap, cap, "", 1, "X"});
            }
            pendentsEsperats << QString("%1:%2").arg(n).arg(k < 2 ? "0" : "5");
        }
    }
    EXPECT_EQ(desats, esperats);
    EXPECT_EQ(r.RebutsPagats, pagats);
    EXPECT_EQ(r.LiniesNoves, restes);
    // Guards the size of the test itself: with 67 rests it holds, and a smaller number of
    // customers would make it fail.
    EXPECT_GT(restes, 64);
    for (int c = primer; c < primer + clients; ++c)
        for (int n : {c - primer + 1, c - primer + 1 + clients, c - primer + 1 + 2 * clients})
            pendents << QString("%1:%2").arg(n).arg(Pendent("A", n));
    std::sort(pendents.begin(), pendents.end());
    std::sort(pendentsEsperats.begin(), pendentsEsperats.end());
    EXPECT_EQ(pendents, pendentsEsperats);
    // Each advance of 25 went out as 10, 10 and 5, so no customer has a balance left.
    EXPECT_TRUE(SaldosAnticipsClients().isEmpty());
}

// Another workstation takes one of the lines the new advance rows were numbered with, after they
// were read: every use is written all the same, the taken line's and the ones after it numbered
// after the party's last line, no line twice.
TEST_P(Remeses, AnAdvanceLineTakenMeanwhileNumbersTheUsesAfterIt)
{
    constexpr int n = 70;
    Rebut("*", 0, 1, 7, "1000", "1000", "0000", QDate(2026, 1, 2), DataZero());
    for (int i = 1; i <= n; ++i) {
        Factura("A", i, 7, "10");
        Rebut("A", i, 1, 7, "10", "0", "0000", QDate(2026, 2, 1));
    }
    empresaprova::AltraEstacio altra(Empresa());
    OnAbansBestretesNoves = [&] {
        OnAbansBestretesNoves = {};
        ASSERT_TRUE(altra.Connexio().ExecSQL(
            "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,"
            "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,"
            "R_NUM_VEN,R_STATUS,R_USUARIO) VALUES ('*',0,:d,30,7,'Cliente',0,'',0,0,'OTRA','','0000',:d,'N',0,0,1,0,1,"
            "'Y')",
            {{"d", DataZero()}}));
        // Once committed, the line is really taken, and a new row with the same number would clash
        // with it.
        ASSERT_TRUE(altra.Connexio().Commit());
    };
    EXPECT_EQ(AplicaAnticipsClients(QString()).RebutsPagats, n);
    // Keyed by line, so two rows with one number would fall together and the size checked below
    // would come out short.
    QMap<int, QString> linies;
    QStringList usos;
    {
        dal::Query q(Empresa(), "SELECT R_LINEA, R_IBAN_BCO, R_IMP_COB FROM KDREV WHERE R_SERIE='*' AND R_NUM_CLI=7 "
                                "ORDER BY R_LINEA");
        ASSERT_TRUE(q.Open());
        for (; !q.Eof(); q.Next()) {
            linies.insert(q.Value(0).toInt(), q.Value(1).toString().trimmed());
            if (q.Value(0).toInt() > 1 && q.Value(1).toString().trimmed() != "OTRA")
                usos << q.Value(1).toString().trimmed() + u'=' + S(q.Value(2));
        }
        q.Close();
    }
    // The advance, the 70 uses and the row of the other workstation make 72.
    ASSERT_EQ(linies.size(), n + 2);
    EXPECT_EQ(linies.firstKey(), 1);
    EXPECT_EQ(linies.lastKey(), n + 2);  // 1 to 72, none twice
    EXPECT_EQ(linies.value(30), "OTRA");
    EXPECT_EQ(linies.value(29), TextFinancat(eVenda, "A", 28, QDate(2026, 3, 10)));
    EXPECT_EQ(linies.value(31), TextFinancat(eVenda, "A", 29, QDate(2026, 3, 10)));
    QStringList esperats;
    // Compared without the line numbers: each invoice must have its use exactly once and for 10,
    // wherever it was numbered.
    for (int i = 1; i <= n; ++i)
        esperats << TextFinancat(eVenda, "A", i, QDate(2026, 3, 10)) + "=10";
    std::sort(usos.begin(), usos.end());
    std::sort(esperats.begin(), esperats.end());
    EXPECT_EQ(usos, esperats);
    // 1000 less 70 uses of 10 and the 1 taken by the other workstation, so both count against the
    // same balance.
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 7, Money()), D("299"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDFAC WHERE F_PEN_COBR = 0").toInt(), n);
}

TEST_P(Remeses, ANegativeReceiptRaisesTheAdvanceBalance)
{
    Factura("B", 1, 8, "-20");
    Factura("A", 4, 8, "40");
    // Its invoice date is a day earlier than that of A/4, so the negative receipt is settled first
    // and its 20 is there to pay with.
    Rebut("B", 1, 1, 8, "-20", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 13));
    Rebut("A", 4, 1, 8, "100", "0", "0000", QDate(2026, 2, 1), QDate(2026, 1, 14));
    Rebut("*", 0, 1, 8, "50", "50", "0000", QDate(2026, 1, 2), DataZero());
    AplicaAnticipsClients(QString());
    EXPECT_EQ(Codi("B", 1), "AAAA");
    // Collected equals the amount, sign included. Paying -20 takes -20 from the balance, which
    // turns 50 into 70.
    EXPECT_EQ(S(Fila("B", 1).value("R_IMP_COB")), "-20");
    // The balance became 70 and then paid 70 of the 100.
    EXPECT_EQ(S(Fila("A", 4).value("R_IMP_COB")), "70");
    EXPECT_EQ(S(Fila("A", 4, 2).value("R_IMP_REC")), "30");
    EXPECT_EQ(DonaSaldoBestretes(eVenda, 8, Money()), Money());
    // One series only.
    Factura("C", 1, 8, "10");
    Rebut("C", 1, 1, 8, "10", "0", "0000", QDate(2026, 2, 1));
    // A fresh advance of 10, numbered well clear of the use rows already written for this
    // customer.
    Rebut("*", 0, 9, 8, "10", "10", "0000", QDate(2026, 1, 2), DataZero());
    // The series limits which receipts are paid, not which advances are used. The 10 goes to the
    // rest of 30 on A/4, and C/1, which it could have paid in full, stays open.
    EXPECT_EQ(AplicaAnticipsClients("A").RebutsPagats, 1);  // the rest line of A/4
    EXPECT_EQ(Codi("C", 1), "0000");
}

}  // namespace

// TEST_P only defines the tests; they do not run until the suite is instantiated with its
// parameters, which is left to this macro.
EMPRESA_PROVA_MOTORS(Remeses);
