// Receipts and advances of invoices on a company of each engine: the receipts made from the
// payment terms, the customer's risk and the supplier's balance, failures that leave both as
// they were, a locked customer row, and two invoices using one customer's advances at once.
#include "EmpresaProva.h"
#include "KD.Defs.Rebuts.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <thread>

using empresaprova::EmpresaProva;

namespace {

// Writes an invoice header, has the receipts made from it and compares the rows, the customer's
// risk and the supplier's balance with fixed expectations. Receipts and the uses of advances share
// the KDREV and KDREC tables; a use of advances is told apart by the series "*" and is left out
// when receipts are listed. The working date is set to 10 March 2026 for each test, as several
// results carry it. The limits on waiting for a lock are shared by the whole process and are set
// back before each test. The concurrency tests open one connection per thread and count rows after
// the threads have joined.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(const QVariant& v) { return MonedaATextAmbPunt(VariantAMoneda(v)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }

// Works with customer 7 for sales and supplier 4 for purchases, both starting at zero, so a risk
// or balance read later is what the test itself caused.
class Rebuts : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_EJERCIC=2026");
        context.RefrescaValorsTaulaINI();
        // The working date, not the clock, is what shows up as 10/03 in money collected at issue
        // and in the reference text of an advance given without a date.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO,C_IBAN_BCO) VALUES (7,0,0,'ES7620770024003102575766')");
        Executa("INSERT INTO KDPRO (P_NUMERO,P_SALD_PEN) VALUES (4,0)");
        // LimitsRebuts hands out the settings themselves, and the locked-row test shortens them,
        // so the defaults are put back here for the next test.
        LimitsRebuts() = tKDLimitsRebuts();
    }
    // Writes only the header; receipts come from a separate call. Channel "C" fills customer and
    // seller and "P" the supplier, with the other side's columns left null. remesa becomes the
    // bank code of the pending receipts, so 3 appears as 0003.
    void Factura(const QString& serie, int numero, const QString& codi, const char* total, int remesa = 3,
                 QDate data = QDate(2026, 1, 15), const char* canal = "C")
    {
        Executa("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NUM_PRO,F_NOM_CLPR,F_TOTAL,"
                "F_FOR_PAGO,F_REM_BCO,F_NUM_VEN,F_DIAPAGOA,F_DIAPAGOB) VALUES (:canal,:s,:n,:d,:d,:cli,:pro,'Cliente',:t,"
                ":c,:r,:ven,0,0)",
                {{"canal", canal}, {"s", serie}, {"n", numero}, {"d", data}, {"t", QVariant::fromValue(D(total))},
                 {"c", codi}, {"r", remesa}, {"cli", QString(canal) == "C" ? QVariant(7) : QVariant()},
                 {"pro", QString(canal) == "P" ? QVariant(4) : QVariant()},
                 {"ven", QString(canal) == "C" ? QVariant(0) : QVariant()}});
    }
    // The receipts as "line amount due collected remittance risk-date".
    QStringList Llista(const char* taula = "KDREV", const char* cobrat = "R_IMP_COB")
    {
        QStringList files;
        const bool venda = QString(taula) == "KDREV";
        // Series "*" holds the uses of advances, which are not receipts of an invoice. Sales rows
        // have a risk date as last column; for purchases a date is read to keep the column count,
        // but it is not printed.
        dal::Query q(Empresa(), QString("SELECT R_LINEA,R_IMP_REC,R_VEN_REC,%1,R_REM_BCO,%2 FROM %3 WHERE R_SERIE<>'*' "
                                        "ORDER BY R_NUM_FAC,R_LINEA")
                                    .arg(cobrat, venda ? "R_FECH_RGO" : "R_FECH_FCO", taula));
        // An ASSERT needs a function returning void, so here a failed query is recorded and the
        // list comes back empty.
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        for (; !q.Eof(); q.Next())
            files << QString("%1 %2 %3 %4 %5%6")
                         .arg(q.Value(0).toString(), S(q.Value(1)), q.Value(2).toDate().toString("dd/MM"),
                              S(q.Value(3)), q.Value(4).toString(),
                              venda ? (q.IsNull(5) ? QString(" -") : " " + q.Value(5).toDate().toString("dd/MM"))
                                    : QString());
        return files;
    }
    QString Risc() { return S(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7")); }
};

// The code begins with the number of instalments, and a 30 steps by a month instead of by days:
// 0303030 from 15/01 gives 15/02, 15/03 and 15/04, where thirty days would give 14/02.
TEST_P(Rebuts, ReceiptsFromThePaymentTerms)
{
    struct Cas {
        const char* nom;
        const char* serie;
        const char* codi;
        const char* total;
        // Matches remeses by position: the first place is money collected at issue, the second the
        // advances used. Money() in the first place skips it.
        QList<Money> cobrats;
        QStringList remeses;
        QStringList rebuts;
        const char* risc;
    };
    // An advance is taken off before the split: 300 less 30 leaves three receipts of 90, and the
    // 30 stands as its own collected line after the first. It still counts in the risk, 3 x 90 +
    // 30 = 300, up to its risk date, which is 16/04 whether the last due date is 15/04 or 15/03.
    // Money collected at issue leaves the risk at once, so 40 of 100 leaves 60. Series "_" keeps
    // bank 0000 although its header asks for 3.
    const Cas casos[] = {
        {"three monthly, nothing collected", "A", "0303030", "300", {}, {},
         {"1 100 15/02 0 0003 -", "2 100 15/03 0 0003 -", "3 100 15/04 0 0003 -"}, "300"},
        {"cash collected with bank 00", "B", "0000000", "100", {D("100")}, {"00"}, {"1 100 15/01 100 0000 -"}, "0"},
        {"part collected at issue", "C", "0103000", "100", {D("40")}, {"00"},
         {"1 40 10/03 40 0000 10/03", "2 60 15/02 0 0003 -"}, "60"},
        {"advances applied", "D", "0303030", "300", {Money(), D("30")}, {"", "AAAA"},
         {"1 90 15/02 0 0003 -", "2 30 15/02 30 AAAA 16/04", "3 90 15/03 0 0003 -", "4 90 15/04 0 0003 -"}, "300"},
        {"ticket series with a bank", "_", "0203030", "100", {Money(), D("10")}, {"", "AAAA"},
         {"1 45 15/02 0 0000 -", "2 10 15/02 10 AAAA 16/04", "3 45 15/03 0 0000 -"}, "100"},
    };
    int numero = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Receipts and risk go back to nothing for each case, but the invoice headers stay, so the
        // number goes up to keep them apart.
        Executa("DELETE FROM KDREV");
        Executa("UPDATE KDCLI SET C_RIESGO=0");
        Factura(c.serie, ++numero, c.codi, c.total);
        GeneraRebutsFactura(eVenda, c.serie, numero, D(c.total), c.cobrats, c.remeses);
        EXPECT_EQ(Llista(), c.rebuts);
        EXPECT_EQ(Risc(), c.risc);
    }
}

// The invoice of 15/01 falls in holidays that last until 31/01, so its due date moves to 01/02.
// Both parts carry the moved date, the collected 20 included, and only the other 80 enter the
// risk.
TEST_P(Rebuts, HolidaysMergeTheDueDatesThenSplitTheCollectedPart)
{
    Executa("UPDATE KDCLI SET C_FINI_VAC=:a, C_FFIN_VAC=:b", {{"a", QDate(2026, 1, 1)}, {"b", QDate(2026, 1, 31)}});
    Factura("A", 1, "0000000", "100");
    GeneraRebutsFactura(eVenda, "A", 1, D("100"), {D("20")}, {"00"});
    EXPECT_EQ(Llista(), QStringList({"1 20 01/02 20 0000 -", "2 80 01/02 0 0003 -"}));
    EXPECT_EQ(Risc(), "80");
}

// For purchases the pending total goes to the supplier's balance: two receipts of 100 make 200.
// Due dates step by month here as well, from 01/02 to 01/03 and 01/04.
TEST_P(Rebuts, PurchaseReceiptsKeepTheSupplierBalance)
{
    Factura("A", 1, "0203030", "200", 0, QDate(2026, 2, 1), "P");
    GeneraRebutsFactura(eCompra, "A", 1, D("200"), {}, {});
    EXPECT_EQ(Llista("KDREC", "R_IMP_PAG"), QStringList({"1 100 01/03 0 0000", "2 100 01/04 0 0000"}));
    EXPECT_EQ(S(Valor("SELECT P_SALD_PEN FROM KDPRO WHERE P_NUMERO=4")), "200");
    // A changed header reaches its receipts; an invoice without receipts says so.
    Executa("UPDATE KDFAC SET F_TOTAL=250, F_NOM_CLPR='Otro' WHERE F_CANAL='P'");
    // The result tells whether there were receipts to bring up to date. Invoice 2 was never
    // written, so it gives false and no error.
    EXPECT_TRUE(ActualitzaRebutsFactura(eCompra, "A", 1));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREC WHERE R_NOM_PRO='Otro' AND R_TOT_FAC=250").toInt(), 2);
    EXPECT_FALSE(ActualitzaRebutsFactura(eCompra, "A", 2));
}

// The first bank remittance of the purchase receipts: the lowest code, blank ones passed over.
TEST_P(Rebuts, FirstBankRemittanceOfThePurchaseReceipts)
{
    // The same list is passed to all the calls. A size of 1 after the later ones shows that the
    // result replaces what the list held instead of adding to it.
    QVariantList valors;
    DonaPrimeraRemesaBancaria(valors);
    EXPECT_TRUE(valors.isEmpty());
    Factura("A", 1, "0203030", "200", 0, QDate(2026, 2, 1), "P");
    GeneraRebutsFactura(eCompra, "A", 1, D("200"), {}, {});
    Executa("UPDATE KDREC SET R_REM_BCO='' WHERE R_LINEA=1");
    Executa("UPDATE KDREC SET R_REM_BCO='0007' WHERE R_LINEA=2");
    DonaPrimeraRemesaBancaria(valors);
    ASSERT_EQ(valors.size(), 1);
    // Trimmed so that padding of the column on either engine does not matter to the comparison.
    EXPECT_EQ(valors[0].toString().trimmed(), "0007");
    Executa("UPDATE KDREC SET R_REM_BCO='0003' WHERE R_LINEA=1");
    DonaPrimeraRemesaBancaria(valors);
    ASSERT_EQ(valors.size(), 1);
    EXPECT_EQ(valors[0].toString().trimmed(), "0003");
}

// Deleting an invoice's receipts takes their pending amount off the customer: 300 + 90 = 390 falls
// to 90 when invoice A goes, and the three receipts of B stay.
TEST_P(Rebuts, DeletingTakesTheReceiptsOffTheRisk)
{
    Factura("A", 1, "0303030", "300");
    GeneraRebutsFactura(eVenda, "A", 1, D("300"), {}, {});
    Factura("B", 1, "0303030", "90");
    GeneraRebutsFactura(eVenda, "B", 1, D("90"), {}, {});
    EXPECT_EQ(Risc(), "390");
    Money risc, impagat;
    // Starts true so that the false expected below has to be written by the call.
    bool bestretes = true;
    CondicioRebutsFacturaIva(eVenda, "A", 1, QDate(2026, 1, 15), 7, risc, impagat, bestretes);
    EXPECT_EQ(MonedaATextAmbPunt(risc), "300");
    EXPECT_FALSE(bestretes);
    // A series with a quote is only a value.
    EXPECT_NO_THROW(EsborraRebutsFactura("'", 1));
    EsborraRebutsFactura("A", 1);
    EXPECT_EQ(Risc(), "90");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV").toInt(), 3);
    // Receipts of another customer move the risk when the invoice changes hands.
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) VALUES (8,0,0)");
    Executa("UPDATE KDFAC SET F_NUM_CLI=8 WHERE F_SERIE='B'");
    // Bringing the receipts up to date also moves their risk: the 90 leaves customer 7 and arrives
    // at customer 8, along with the customer number on the three rows.
    EXPECT_TRUE(ActualitzaRebutsFactura(eVenda, "B", 1));
    EXPECT_EQ(Risc(), "0");
    EXPECT_EQ(S(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=8")), "90");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_NUM_CLI=8").toInt(), 3);
}

// The receipts are inserted before the risk is updated, so a refusal at the second step shows
// whether both belong to one transaction. If they did not, three receipts would remain with no
// risk behind them.
TEST_P(Rebuts, AFailureAfterTheInsertLeavesReceiptsAndRiskAsBefore)
{
    Factura("A", 1, "0303030", "300");
    // A trigger that refuses any update of KDCLI makes the risk step fail. Firebird needs a named
    // exception created first, while the other engine signals an error state directly.
    if (EsFirebird()) {
        Executa("CREATE EXCEPTION E_PROVA_RISC 'risk refused'");
        Executa("CREATE TRIGGER T_PROVA_RISC FOR KDCLI BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA_RISC; END");
    } else {
        Executa("CREATE TRIGGER T_PROVA_RISC BEFORE UPDATE ON KDCLI FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='risk refused'");
    }
    // Caught by hand instead of with EXPECT_THROW, because the message must be that of the trigger
    // and not of some earlier failure.
    try {
        GeneraRebutsFactura(eVenda, "A", 1, D("300"), {}, {});
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains("risk refused")) << e.message().toStdString();
    }
    EXPECT_TRUE(Llista().isEmpty());
    EXPECT_EQ(Risc(), "0");
}

// Another workstation's uncommitted change to the customer must make the call give up with an
// exception instead of waiting on, and leave nothing written.
TEST_P(Rebuts, ALockedCustomerRowFailsWithinItsBound)
{
    // Short limits keep the wait brief; they have to be set before the call that meets the lock.
    LimitsRebuts().EsperaBloqueigSegons = 1;
    LimitsRebuts().MaxMilisegonsBloqueig = 1500;
    Factura("A", 1, "0303030", "300");
    dal::Connection altra;
    // Same parameters but a separate connection: a transaction on the test's own connection would
    // not stand for another user.
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open());
    dal::Transaction bloqueig(altra);
    ASSERT_TRUE(bloqueig.Start());
    // The update is left uncommitted, and that is what keeps the row of customer 7 locked.
    ASSERT_TRUE(altra.ExecSQL("UPDATE KDCLI SET C_RIESGO=C_RIESGO+1 WHERE C_NUMERO=7", {}, &bloqueig));
    QElapsedTimer rellotge;
    rellotge.start();
    EXPECT_THROW(GeneraRebutsFactura(eVenda, "A", 1, D("300"), {}, {}), Exception);
    // Well above the limits of 1 second and 1500 milliseconds, to allow for slow machines, yet low
    // enough to catch a call that waits on an engine's much longer default.
    EXPECT_LT(rellotge.elapsed(), 8000);
    // Frees the row and also undoes the added 1, so the risk must read 0 afterwards.
    bloqueig.Rollback();
    EXPECT_TRUE(Llista().isEmpty());
    EXPECT_EQ(Risc(), "0");
    // Once the row is free the same call succeeds.
    GeneraRebutsFactura(eVenda, "A", 1, D("300"), {}, {});
    EXPECT_EQ(Risc(), "300");
}

// A use of advances is a row that lowers the party's balance, found again by a reference text made
// of the series, number and date of the invoice.
TEST_P(Rebuts, AdvancesOfAPartyAreRecordedUsedAndDeleted)
{
    EXPECT_EQ(TextFinancat(eVenda, "A", 15, QDate(2019, 3, 12)), "N/F A     15 12/03/19");
    // Leading blanks, the S/F prefix and a different run of spaces before the number are accepted
    // when reading. A series of two letters is refused even where the text repeats it, and so is
    // another number.
    EXPECT_TRUE(EsTextFinancatDeFactura(eVenda, "  S/F B    7 01/01/26", "B", 7));
    EXPECT_FALSE(EsTextFinancatDeFactura(eVenda, "N/F AB    7 01/01/26", "AB", 7));
    EXPECT_FALSE(EsTextFinancatDeFactura(eVenda, "N/F A    8 01/01/26", "A", 7));
    // No advance rows yet: the use is recorded all the same.
    GravaBestretesFactura(eVenda, "A", 1, QDate(), 7, D("30"), "Cliente", "", 0, false);
    // The third argument is the amount the uses are taken from: 100 less 30 gives 70.
    EXPECT_EQ(S(DonaSaldoBestretes(eVenda, 7, D("100"))), "70");
    // With the last flag true the 5 is added to the 30 already recorded for this invoice, so from
    // zero the balance is -35. With false the amount replaces the recorded one.
    GravaBestretesFactura(eVenda, "A", 1, QDate(), 7, D("5"), "Cliente", "", 0, true);
    EXPECT_EQ(S(DonaSaldoBestretes(eVenda, 7, Money())), "-35");
    // Replacing the use with zero removes its row instead of keeping an empty one, as the count
    // below confirms.
    GravaBestretesFactura(eVenda, "A", 1, QDate(), 7, Money(), "", "", 0, false);
    EXPECT_EQ(S(DonaSaldoBestretes(eVenda, 7, D("100"))), "100");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV").toInt(), 0);
}

// A use of advances not yet recorded is written alike by the one-invoice call and the
// many-invoices one: every column of the row but the party's the same, sales and purchases.
TEST_P(Rebuts, TheOneInvoiceAndTheManyInvoicesWritersWriteTheSameAdvanceRow)
{
    Executa("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) VALUES (8,0,0)");
    // The fixture has customer 7 and supplier 4 only, so the other parties that the two sides need
    // are added here.
    Executa("INSERT INTO KDPRO (P_NUMERO,P_SALD_PEN) VALUES (7,0)");
    Executa("INSERT INTO KDPRO (P_NUMERO,P_SALD_PEN) VALUES (8,0)");
    for (const tEstatCompraVenda estat : {eVenda, eCompra}) {
        const bool venda = estat == eVenda;
        SCOPED_TRACE(venda ? "sales" : "purchases");
        const QString part = venda ? "R_NUM_CLI" : "R_NUM_PRO";
        // Both calls get the same invoice and amounts but different parties, 7 and 8, which lets
        // the two rows live in one table and be compared.
        GravaBestretesFactura(estat, "A", 1, QDate(), 7, D("30"), "Cliente", "4300007", 0, false);
        AfegeixBestretesFactures(estat, {{"A", 1, 8, D("30"), "Cliente", "4300007", 0}}, nullptr);
        // Reads the one advance row of a party as a map from column name to value. Names are put
        // in upper case so the keys do not depend on how an engine returns them, and the party's
        // column is dropped as the one expected difference.
        const auto fila = [&](int parPart) {
            dal::Query q(Empresa(), QString("SELECT * FROM %1 WHERE R_SERIE='*' AND %2=:p").arg(venda ? "KDREV" : "KDREC",
                                                                                             part));
            q.SetParam("p", parPart);
            QVariantMap r;
            EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
            if (!q.Eof())
                for (int i = 0; i < q.FieldCount(); ++i)
                    r.insert(q.FieldName(i).toUpper(), q.Value(i));
            // Stepping past the first row must reach the end: a second row for the party would
            // mean the use was written twice.
            q.Next();
            EXPECT_TRUE(q.Eof());
            r.remove(part);
            return r;
        };
        const QVariantMap una = fila(7), moltes = fila(8);
        EXPECT_EQ(una, moltes);
        // Guards against two empty maps passing as equal, and shows that line numbers start at 1
        // for each party.
        EXPECT_EQ(una.value("R_LINEA").toInt(), 1);
        // The calls gave no invoice date, so the text carries the working date.
        EXPECT_EQ(una.value("R_IBAN_BCO").toString().trimmed(), TextFinancat(estat, "A", 1, QDate(2026, 3, 10)));
        EXPECT_EQ(S(una.value(venda ? "R_IMP_COB" : "R_IMP_PAG")), "30");
        EXPECT_EQ(S(DonaSaldoBestretes(estat, 8, Money())), "-30");
    }
}

// Four threads, each with its own connection, add a use for customer 7. The risk is that two of
// them take the same next line number, so rows and distinct lines are both counted: 1 + 4 = 5.
TEST_P(Rebuts, TwoInvoicesUseOnePartysAdvancesAtOnce)
{
    GravaBestretesFactura(eVenda, "Z", 99, QDate(), 7, D("1"), "Cliente", "", 0, false);
    // Copied before the threads start, so they do not touch the test's own connection.
    const QStringList parametres = Empresa().Params();
    std::vector<std::thread> fils;
    // Raised from several threads, hence atomic.
    std::atomic<int> errors{0};
    for (int f = 1; f <= 4; ++f)
        fils.emplace_back([&, f] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open()) {
                ++errors;
                return;
            }
            dal::Transaction t(c);
            try {
                t.Start();
                // Passing the transaction makes the write part of it, so the line taken is settled
                // only with the commit below.
                GravaBestretesFactura(eVenda, "A", f, QDate(), 7, D("10"), "Cliente", "", 0, false, &t);
                if (!t.Commit())
                    ++errors;
            } catch (const Exception& e) {
                ++errors;
                ADD_FAILURE() << e.message().toStdString();
            }
        });
    for (std::thread& t : fils)
        t.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='*'").toInt(), 5);
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT R_LINEA) FROM KDREV WHERE R_SERIE='*'").toInt(), 5);
    // 100 less the first 1 and four times 10 is 59; a lost use would leave it higher.
    EXPECT_EQ(S(DonaSaldoBestretes(eVenda, 7, D("100"))), "59");
}

// Eight workstations record the advances used by six invoices each at once, each in its own
// transaction, all on one customer's lines: every use stands once under a line of its own, lines
// 1 to 49 without gap or repeat, and the balance takes every use once.
TEST_P(Rebuts, EightWorkstationsUseOnePartysAdvancesAtOnceOnLinesApart)
{
    constexpr int kFils = 8, kFactures = 6, kTotal = kFils * kFactures;
    GravaBestretesFactura(eVenda, "Z", 99, QDate(), 7, D("1"), "Cliente", "", 0, false);
    const QStringList parametres = Empresa().Params();
    std::vector<std::thread> fils;
    std::atomic<int> errors{0};
    for (int f = 1; f <= kFils; ++f)
        fils.emplace_back([&, f] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open()) {
                ++errors;
                return;
            }
            for (int i = 0; i < kFactures; ++i) {
                // A new transaction for each invoice releases its locks at the commit, which lets
                // the workstations interleave between invoices.
                dal::Transaction t(c);
                try {
                    t.Start();
                    // The number joins thread and turn, so thread 3 at its third invoice writes
                    // 302 and no two uses share a reference.
                    GravaBestretesFactura(eVenda, "A", f * 100 + i, QDate(), 7, D("10"), "Cliente", "", 0, false, &t);
                    if (!t.Commit())
                        ++errors;
                } catch (const Exception& e) {
                    ++errors;
                    ADD_FAILURE() << e.message().toStdString();
                }
            }
        });
    for (std::thread& t : fils)
        t.join();
    EXPECT_EQ(errors.load(), 0);
    // Serves only the failure message: it names the lines that stand more than once.
    QStringList rares;
    {
        dal::Query q(Empresa(), "SELECT R_LINEA, COUNT(*) FROM KDREV WHERE R_SERIE='*' GROUP BY R_LINEA HAVING COUNT(*) <> 1");
        if (q.Open())
            for (; !q.Eof(); q.Next())
                rares << QStringLiteral("%1: %2 rows").arg(q.Value(0).toInt()).arg(q.Value(1).toInt());
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='*'").toInt(), kTotal + 1) << rares.join("; ").toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT R_LINEA) FROM KDREV WHERE R_SERIE='*'").toInt(), kTotal + 1);
    // With 49 distinct lines, a lowest of 1 and a highest of 49 leave no room for a gap.
    EXPECT_EQ(Valor("SELECT MIN(R_LINEA) FROM KDREV WHERE R_SERIE='*'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT MAX(R_LINEA) FROM KDREV WHERE R_SERIE='*'").toInt(), kTotal + 1);
    // Each invoice's use once: its reference text under one line only.
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT R_IBAN_BCO) FROM KDREV WHERE R_SERIE='*'").toInt(), kTotal + 1);
    // 1000 less the first 1 is 999, and 48 uses of 10 take off 480, so both sides should read 519.
    EXPECT_EQ(S(DonaSaldoBestretes(eVenda, 7, D("1000"))), S(D("999") - Money::fromInteger(10 * kTotal)));
}

TEST_P(Rebuts, ReceiptsReadBackAndTheMeansOfABank)
{
    Factura("A", 1, "0103000", "100");
    // 40 of the 100 is collected at issue, so the invoice has two receipts, 40 and the 60 due a
    // month after its date.
    GeneraRebutsFactura(eVenda, "A", 1, D("100"), {D("40")}, {"00"});
    QStringList imports, venciments, ibans, bics;
    bool totsAmbIban = false;
    DonaRebutsFactura(&context, eVenda, "A", 1, QDate(2026, 1, 15), imports, venciments, ibans, bics, totsAmbIban);
    ASSERT_EQ(imports.size(), 2);
    // The amounts come back as display text, so the text is parsed and written again with a point
    // before it is compared.
    EXPECT_EQ(MonedaATextAmbPunt(TextAMoneda(imports[0])), "40");
    EXPECT_EQ(venciments[0], "");  // collected in full
    EXPECT_EQ(venciments[1], "15/02/2026");
    // The account number on the receipt is the one on the customer's card from SetUp, and having
    // it on both receipts turns the last output true.
    EXPECT_EQ(ibans[1].trimmed(), "ES7620770024003102575766");
    EXPECT_TRUE(totsAmbIban);
    Executa("INSERT INTO KDMCB (M_CODIGO,M_NOMBRE,M_BAN_REM) VALUES ('TR','Transferencia',3)");
    QString codi;
    // Bank 3 is matched to the means whose M_BAN_REM is 3. Bank 0 also succeeds, with a code of
    // two blanks, while text that is no number and a bank without means give false.
    EXPECT_TRUE(DonaCodiMitjaCobramentRemesa("3", codi));
    EXPECT_EQ(codi, "TR");
    EXPECT_TRUE(DonaCodiMitjaCobramentRemesa("0", codi));
    EXPECT_EQ(codi, "  ");
    EXPECT_FALSE(DonaCodiMitjaCobramentRemesa("X1", codi));
    EXPECT_FALSE(DonaCodiMitjaCobramentRemesa("7", codi));
}

// Without this line the TEST_P bodies above would be compiled but never run.
EMPRESA_PROVA_MOTORS(Rebuts);

}  // namespace
