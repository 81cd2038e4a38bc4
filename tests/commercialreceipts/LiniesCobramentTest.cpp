// The rules of the receipts grid's rows on their own: collecting, splitting a partial collection,
// closing with a difference, the two-step unpaid, settling with advances, the remittance-code
// and payment-date checks, and the running balance of the advances view.
#include "KD.Operacions.Cobraments.Linies.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

using namespace kdcbmc;
using namespace kdcbmclinies;

namespace {

// Builds small grids of receipt rows in memory, runs one row operation or check on them and
// compares the rows as lines of text. Rebut makes a row and Ctx a context with a fixed working
// date; Fila and Files turn the resulting grid into text through Q and Imp, which write a blank
// cell as "-". The operations change the grid in place, so where a test goes on with the same
// grid, its steps depend on the ones before. State, user and account are not part of the row text
// and are compared on their own.
QString Q(const QString& t) { return t.isEmpty() ? QStringLiteral("-") : t; }
QString Imp(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("-") : MonedaATextAmbPunt(TextAMoneda(t)); }

// "line due code amount collected paid risk unpaid pending".
QString Fila(const tKDCBMCFila& f)
{
    // The order of the cells here is the order in every expected text below. A blank amount prints
    // "-" and a zero prints "0", so "100 - " is a receipt whose collected cell was left blank and
    // "100 0 " one where a zero was written.
    return QStringList({Q(f[cLinia]), Q(f[cVenciment]), Q(f[cRemesa]), Imp(f[cImport]), Imp(f[cCobrat]),
                        Q(f[cDataAbonament]), Q(f[cDataRisc]), Q(f[cImpagat]), Imp(f[cPendent])})
        .join(u' ');
}
QStringList Files(const tKDCBMCReixa& r)
{
    QStringList l;
    for (const tKDCBMCFila& f : r)
        l << Fila(f);
    return l;
}
tKDCBMCFila Rebut(const char* linia, const char* venc, const char* codi, const char* import, const char* cobrat = "",
                  const char* abono = "", const char* risc = "", const char* impagat = "N")
{
    // Starting from the empty row gives the row its full set of columns; the cells not set below,
    // such as state, user and account, stay as that row has them.
    tKDCBMCFila f = FilaBuidaCBMC();
    f[cLinia] = linia;
    f[cVenciment] = venc;
    f[cRemesa] = codi;
    f[cImport] = import;
    f[cCobrat] = cobrat;
    f[cDataAbonament] = abono;
    f[cDataRisc] = risc;
    f[cImpagat] = impagat;
    // Pending is amount less collected, a blank counting as zero: 100 and "" give 100. In the
    // advances view the same column holds a running balance, so those tests overwrite it.
    f[cPendent] = MonedaAText(TextAMoneda(import) - TextAMoneda(cobrat));
    return f;
}
tKDCBMCContextLinies Ctx(TKDCBMCTipusVista v = tvNormal)
{
    tKDCBMCContextLinies c;
    c.Vista = v;
    // Expected dates follow from this day: 10/03/26 for something done today, and 09/05/26 for a
    // risk of 60 days (21 days left in March, 30 in April, 9 in May).
    c.DataTreball = QDate(2026, 3, 10);
    c.Usuari = "X";
    c.IbanClient = "ES7620770024003102575766";
    c.BicClient = "CAHMESMMXXX";
    return c;
}

TEST(LiniesCobrament, CollectionOperations)
{
    struct Cas {
        const char* nom;
        tKDCBMCReixa abans;
        std::function<void(tKDCBMCReixa&)> fa;
        QStringList despres;
        int estat;  // state text id of row 0 (0: not checked)
    };
    // Returns the operation of a case: type a text in the collected cell of row 0. The inner
    // lambda captures by copy because it runs later, from the table. With tancar the cell is told
    // not to split, and the difference is then closed: 60 of 100 stays one row with 0 pending.
    const auto cobrat = [](const char* text, bool tancar = false) {
        return [=](tKDCBMCReixa& r) {
            QString t = text;
            // ASSERT_TRUE leaves just this lambda, so after a refusal the rows are still compared
            // below.
            ASSERT_TRUE(ValidaCella(r, 0, cCobrat, t, Ctx(), tancar));
            if (tancar)
                TancaAmbDiferencia(r, 0, Ctx());
        };
    };
    const Cas casos[] = {
        {"typing the whole amount collects in full", {Rebut("1", "15/04/26", "0000", "100")}, cobrat("100"),
         {"1 10/03/26 0000 100 100 - 10/03/26 N 0"}, 41583},
        {"a bank receipt collected stays at risk 60 days", {Rebut("1", "15/04/26", "0102", "100")},
         [](tKDCBMCReixa& r) { CobraRebut(r, 0, Ctx()); }, {"1 10/03/26 0102 100 100 - 09/05/26 N 0"}, 41585},
        {"60 of 100 splits after the highest line",
         {Rebut("1", "15/04/26", "0000", "100"), Rebut("4", "15/05/26", "0000", "50")}, cobrat("60"),
         {"1 10/03/26 0000 60 60 - 10/03/26 N 0", "5 15/04/26 0000 40 - - - N 40", "4 15/05/26 0000 50 - - - N 50"},
         41583},
        {"closing with the difference keeps one receipt", {Rebut("1", "15/04/26", "0000", "100")}, cobrat("60", true),
         {"1 10/03/26 0000 100 60 - 10/03/26 N 0"}, 41584},
        {"unpaid in full gives three rows", {Rebut("1", "15/02/26", "0102", "100", "100")},
         [](tKDCBMCReixa& r) {
             // The first step returns the amount that the second one needs. Passing its negative
             // undoes the whole collection: a row of -100 and a new open receipt of 100, both
             // dated today because the due date 15/02/26 has passed.
             const Money m = ImpagaInici(r, 0, Ctx());
             ImpagaFinal(r, 0, -m, m, Ctx());
         },
         {"1 15/02/26 0102 100 100 - 15/02/26 S 0", "2 10/03/26 0102 -100 -100 - 10/03/26 N 0",
          "3 10/03/26 0102 100 0 - - N 100"},
         0},
        {"unpaid of a receipt due later is dated the day after",
         {Rebut("3", "20/03/26", "0000", "100", "100"), Rebut("7", "20/04/26", "0000", "20")},
         [](tKDCBMCReixa& r) {
             const Money m = ImpagaInici(r, 0, Ctx());
             ImpagaFinal(r, 0, -TextAMoneda("40"), m, Ctx());
         },
         {"3 20/03/26 0000 100 100 - 20/03/26 S 0", "4 21/03/26 0000 -40 -40 - 21/03/26 N 0",
          "5 21/03/26 0000 40 0 - - N 40", "6 20/04/26 0000 20 - - - N 20"},
         0},
        {"advances settle part of a receipt", {Rebut("1", "15/04/26", "0102", "100")},
         [](tKDCBMCReixa& r) { ASSERT_TRUE(AplicaBestreta(r, 0, TextAMoneda("30"), Ctx())); },
         {"1 15/04/26 AAAA 30 30 10/03/26 - N 0", "2 15/04/26 0000 70 - - - N 70"}, 41583},
        {"no advance balance settles nothing", {Rebut("1", "15/04/26", "0102", "100")},
         [](tKDCBMCReixa& r) { EXPECT_FALSE(AplicaBestreta(r, 0, Money(), Ctx())); },
         {"1 15/04/26 0102 100 - - - N 100"}, 0},
        {"the remaining amount of the invoice", {Rebut("1", "15/04/26", "0000", "30"), Rebut("2", "15/05/26", "0000", "")},
         [](tKDCBMCReixa& r) { ASSERT_TRUE(PosaImportRestant(r, 1, TextAMoneda("100"))); },
         {"1 15/04/26 0000 30 - - - N 30", "2 15/05/26 0000 70 - - - N 70"}, 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The table is const and the operations change the grid, so each works on a copy.
        tKDCBMCReixa r = c.abans;
        c.fa(r);
        EXPECT_EQ(Files(r), c.despres);
        if (c.estat) {
            EXPECT_EQ(r[0][cEstat], DonaTextIdioma(c.estat));
        }
        // Rows added by an operation must also have all the columns, since cells are read by
        // column index.
        for (const tKDCBMCFila& f : r)
            EXPECT_EQ(f.size(), NombreColumnes);
    }
}

TEST(LiniesCobrament, CellAndRowChecks)
{
    struct Codi {
        const char* codi;
        TKDCBMCTipusVista vista;
        bool valid;
    };
    // The view matters as well as the text: "AA01" passes in the normal view and is refused among
    // the advances.
    for (const Codi& c : {Codi{"AB12", tvNormal, false}, Codi{"AA01", tvNormal, true}, Codi{"AA01", tvAnticips, false},
                          Codi{"0000", tvNormal, true}, Codi{"0000", tvAnticips, true}, Codi{"012", tvNormal, false},
                          Codi{"0102", tvNormal, true}}) {
        SCOPED_TRACE(c.codi);
        EXPECT_EQ(RemesaValida(c.codi, c.vista), c.valid);
    }
    // "AA" only on a row with a collected amount.
    tKDCBMCReixa r = {Rebut("1", "15/04/26", "AA01", "100")};
    EXPECT_FALSE(ValidaFila(r, 0, Ctx()));
    r[0][cCobrat] = "100";
    EXPECT_TRUE(ValidaFila(r, 0, Ctx()));
    // An empty row among others goes; alone it stays.
    r << FilaBuidaCBMC();
    // The check succeeds even though it removes the row, so index 1 no longer exists afterwards.
    EXPECT_TRUE(ValidaFila(r, 1, Ctx()));
    EXPECT_EQ(r.size(), 1);
    // The zero payment date is kept where the code's remittance is not "00".
    struct Abono {
        const char* codi;
        const char* text;
        const char* queda;
    };
    // The third case clears a payment date equal to the due date 15/04/26; the fourth differs from
    // it and stays. In all four the cell is accepted and its content adjusted, not refused.
    for (const Abono& a : {Abono{"0102", "00/00/00", "00/00/00"}, Abono{"0100", "00/00/00", ""},
                           Abono{"0102", "15/04/26", ""}, Abono{"0102", "20/04/26", "20/04/26"}}) {
        SCOPED_TRACE(std::string(a.codi) + " " + a.text);
        tKDCBMCReixa g = {Rebut("1", "15/04/26", a.codi, "100")};
        QString t = a.text;
        EXPECT_TRUE(ValidaCella(g, 0, cDataAbonament, t, Ctx()));
        EXPECT_EQ(g[0][cDataAbonament], QString(a.queda));
    }
    // Duplicated line numbers: the first row that repeats.
    EXPECT_EQ(LiniaRepetida({Rebut("1", "", "", ""), Rebut("2", "", "", ""), Rebut("1", "", "", "")}), 2);
    EXPECT_EQ(LiniaRepetida({Rebut("1", "", "", ""), Rebut("2", "", "", "")}), -1);
    // The new receipt after an unpaid one takes the customer's account when left empty.
    tKDCBMCReixa u = {Rebut("1", "15/02/26", "0102", "100", "100", "", "", "S"),
                      Rebut("2", "10/03/26", "0102", "-100", "-100"), Rebut("3", "10/03/26", "0102", "100")};
    QString iban;
    // Accepting the blank account also fills the bank code and the user, so one call changes three
    // cells of the row.
    EXPECT_TRUE(ValidaCella(u, 2, cIban, iban, Ctx()));
    EXPECT_EQ(u[2][cIban], Ctx().IbanClient);
    EXPECT_EQ(u[2][cBic], Ctx().BicClient);
    EXPECT_EQ(u[2][cUsuari], "X");
}

TEST(LiniesCobrament, ProposalsOnEnteringACell)
{
    tKDCBMCContextLinies c = Ctx();
    // The invoice's code has three digits here; the proposal pads it to "0102".
    c.RemesaFactura = "102";
    tKDCBMCReixa r = {FilaBuidaCBMC()};
    r[0][cLinia] = "1";
    // The calls follow the cursor along the row, with the cell entered first and the cell left
    // second. The order counts: the risk date is worked out from the code proposed earlier,
    // 10/03/26 plus 60 days for "0102".
    EntraCella(r, 0, cVenciment, cLinia, c);
    EntraCella(r, 0, cRemesa, cVenciment, c);
    EntraCella(r, 0, cIban, cRemesa, c);
    EntraCella(r, 0, cDataRisc, cDataAbonament, c);
    EXPECT_EQ(Fila(r[0]), "1 10/03/26 0102 - - - 09/05/26 - -");
    EXPECT_EQ(r[0][cIban], c.IbanClient);
    r << FilaBuidaCBMC();
    EntraCella(r, 1, cRemesa, cVenciment, c);
    EntraCella(r, 1, cIban, cRemesa, c);
    EXPECT_EQ(r[1][cRemesa], "0102");
    EXPECT_EQ(r[1][cIban], c.IbanClient);
    // "0000" runs its risk to the due date; advances start without a bank.
    r[1][cRemesa] = "0000";
    r[1][cVenciment] = "01/04/26";
    EntraCella(r, 1, cDataRisc, cDataAbonament, c);
    EXPECT_EQ(r[1][cDataRisc], "01/04/26");
    // The context still carries the customer's account, but the advances view does not propose it.
    tKDCBMCReixa a = {FilaBuidaCBMC()};
    EntraCella(a, 0, cRemesa, cVenciment, Ctx(tvAnticips));
    EntraCella(a, 0, cIban, cRemesa, Ctx(tvAnticips));
    EXPECT_EQ(a[0][cRemesa], "0000");
    EXPECT_EQ(a[0][cIban], "");
}

TEST(LiniesCobrament, AdvancesKeepTheirRunningBalance)
{
    const tKDCBMCContextLinies c = Ctx(tvAnticips);
    tKDCBMCReixa r = {Rebut("1", "02/01/26", "0101", "200", "0"), Rebut("2", "03/01/26", "0101", "0", "50"),
                      Rebut("3", "04/01/26", "0000", "30", "30")};
    // The balances start as if the first advance had not been received: 0, then -50 after the
    // application of 50, then -20 after the 30 received.
    r[0][cPendent] = "0";
    r[1][cPendent] = "-50";
    r[2][cPendent] = "-20";
    // Collecting the 200 adds it to this row and to the ones below, giving 200, 150 and 180.
    // Undoing it takes the same 200 off again.
    CobraBestreta(r, 0, c);
    EXPECT_EQ(QStringList({Imp(r[0][cPendent]), Imp(r[1][cPendent]), Imp(r[2][cPendent])}),
              QStringList({"200", "150", "180"}));
    EXPECT_EQ(r[0][cDataRisc], "09/05/26");
    DescobraBestreta(r, 0, c);
    EXPECT_EQ(QStringList({Imp(r[0][cPendent]), Imp(r[1][cPendent]), Imp(r[2][cPendent])}),
              QStringList({"0", "-50", "-20"}));
    EXPECT_EQ(r[0][cEstat], DonaTextIdioma(31170));
    // A remitted advance paid in cash is collected in full.
    QString codi = "0012";
    EXPECT_TRUE(ValidaCella(r, 0, cRemesa, codi, c));
    EXPECT_EQ(Imp(r[0][cCobrat]), "200");
    EXPECT_EQ(Imp(r[2][cPendent]), "180");
    // Footer: advances collected, applications, difference.
    Money a, b, d;
    // Received is 200 + 30, applied is 50, and the difference of 180 equals the balance on the
    // last row.
    Sumes(r, tvAnticips, a, b, d);
    EXPECT_EQ(MonedaATextAmbPunt(a), "230");
    EXPECT_EQ(MonedaATextAmbPunt(b), "50");
    EXPECT_EQ(MonedaATextAmbPunt(d), "180");
}

TEST(LiniesCobrament, PastedRowsAreNumberedAfterTheHighestLineWithTheirStatesComputedAgain)
{
    // The highest line, 4, is not on the last row, so the next number has to come from a search
    // over the grid.
    tKDCBMCReixa r{Rebut("1", "15/04/26", "0000", "25"), Rebut("4", "15/05/26", "0000", "25"),
                   Rebut("2", "15/06/26", "0000", "25"), Rebut("3", "15/07/26", "0000", "25")};
    // Three copied rows: open, collected long ago, collected and still at risk. The state
    // travels empty and wrong on purpose.
    tKDCBMCFila a = Rebut("1", "01/04/26", "0000", "40");
    tKDCBMCFila b = Rebut("2", "01/02/26", "0000", "30", "30", "", "", "S");
    tKDCBMCFila c = Rebut("3", "20/03/26", "0102", "20", "20", "", "19/05/26");
    for (tKDCBMCFila* f : {&a, &b, &c})
        (*f)[cEstat] = QStringLiteral("??");
    const int seguent = EnganxaRebuts(r, 1, {a, b, c}, Ctx());
    EXPECT_EQ(seguent, 4);
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(Files(r).mid(1, 3), QStringList({"5 01/04/26 0000 40 - - - N 40", "6 01/02/26 0000 30 30 - - S 0",
                                               "7 20/03/26 0102 20 20 - 19/05/26 N 0"}));
    EXPECT_EQ(r[1][cEstat], DonaTextIdioma(41581));
    EXPECT_EQ(r[2][cEstat], DonaTextIdioma(41583));
    EXPECT_EQ(r[3][cEstat], DonaTextIdioma(41582));
    EXPECT_EQ(r[1][cUsuari], "X");
    EXPECT_EQ(r[4][cLinia], "4");

    // The advances view carries the running balance: received adds, an application subtracts.
    tKDCBMCReixa v{Rebut("1", "02/01/26", "0000", "100", "100")};
    v[0][cPendent] = "100";
    EnganxaRebuts(v, 1, {Rebut("9", "03/01/26", "0000", "50", "50"), Rebut("9", "04/01/26", "0000", "0", "30")},
                  Ctx(tvAnticips));
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(Imp(v[1][cPendent]), "150");
    EXPECT_EQ(Imp(v[2][cPendent]), "120");
    EXPECT_EQ(v[2][cLinia], "3");
}

}  // namespace
