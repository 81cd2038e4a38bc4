// The payment window's arithmetic: the amount entries ("20TA", "TA", "1.234,50TA", a method at
// rate 1.6), the defaults of each amount, "0" on an invoice, the rounding and pending toggles,
// what covers the total (refunds too) and the amounts returned.
#include "VQ.Operacions.TPVCobrament.Calcul.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

// Feeds typed entries as text to the payment arithmetic, with no window or database behind it. The
// tests either call LlegeixEntradaCobrament directly or build a tTPVCobramentCalcul from a total,
// a document type and the Mitja lookup, validate the first and second amounts, then read back the
// results. The tables run one case per row, with a fresh calculation for each, so rows do not
// affect one another. Expected amounts go through M, which reads a decimal point, while the typed
// entries use the comma set by the fixture.
Money M(const char* t) { return TextAMonedaAmbPunt(QString::fromLatin1(t)); }

// Stands in for the payment method table. The second value is the rate to the company currency:
// zero, as for TA, converts nothing, so "20TA" is worth 20 just as it would be at EF's rate of 1.
// The third value, 2 for TA and 0 for the others, goes with the expected Remesa of 200 or 0.
std::optional<tTPVMitjaCobrament> Mitja(const QString& codi)
{
    if (codi == QLatin1String("TA"))
        return tTPVMitjaCobrament{codi, Money(), 2, QStringLiteral("S"), QStringLiteral("TARJETA")};
    if (codi == QLatin1String("EF"))
        return tTPVMitjaCobrament{codi, Money::fromInteger(1), 0, QString(), QStringLiteral("EFECTIVO")};
    if (codi == QLatin1String("DL"))
        return tTPVMitjaCobrament{codi, M("1.6"), 0, QString(), QStringLiteral("DOLAR")};
    // The "F" in the fourth value sets this method apart as the loyalty card, whose amount comes
    // from a balance query and not from the typed text.
    if (codi == QLatin1String("FI"))
        return tTPVMitjaCobrament{codi, Money(), 0, QStringLiteral("F"), QStringLiteral("FIDELIDAD")};
    // ZZ, PE and RR all end here, since none of them is in this lookup.
    return std::nullopt;
}

class CobramentEntrades : public ::testing::Test {
protected:
    // Decimal comma and grouping point, so "1.234,50" reads as 1234.5. The entries in the tables
    // depend on this pair.
    void SetUp() override { SetLocalSeparators(u',', u'.'); }
    // The separators are set through a free function and would outlast the fixture object, so they
    // are put back after each test.
    void TearDown() override { ResetLocalSeparators(); }
};

}  // namespace

TEST_F(CobramentEntrades, AnEntryIsAnAmountAndATwoLetterMethod)
{
    struct Cas {
        const char* entrada;
        bool valida;
        // Grouping points are gone but the decimal comma stays: "1.234,50TA" leaves "1234,50". A
        // code alone leaves an empty text.
        const char* import;   // the amount part left in the edit
        const char* codi;
        const char* moneda;   // as typed
        // The typed amount times the method's rate: "10DL" is 10 x 1.6 = 16.
        const char* empresa;  // in the company currency
        int remesa;
        int missatge;
    } casos[] = {
        {"20TA", true, "20", "TA", "20", "20", 200, 0},
        {"20ta", true, "20", "TA", "20", "20", 200, 0},
        {"20", true, "20", "", "20", "20", 0, 0},
        {"TA", true, "", "TA", "0", "0", 200, 0},
        {"1.234,50TA", true, "1234,50", "TA", "1234.5", "1234.5", 200, 0},
        {"10DL", true, "10", "DL", "10", "16", 0, 0},
        {"10EF", true, "10", "EF", "10", "10", 0, 0},
        {"-5TA", true, "-5", "TA", "-5", "-5", 200, 0},
        {"10ZZ", false, "10", "ZZ", "10", "10", 0, 56320},
        {"10PE", false, "10", "PE", "10", "10", 0, 56320},
        {"10RR", false, "10", "RR", "10", "10", 0, 56320},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.entrada);
        const tTPVEntradaCobrament e = LlegeixEntradaCobrament(QString::fromLatin1(c.entrada), &Mitja);
        EXPECT_EQ(e.Valida, c.valida);
        EXPECT_EQ(e.Codi, QString::fromLatin1(c.codi));
        EXPECT_EQ(e.Missatge, c.missatge);
        // A refused entry is compared by validity, code and message only; the amount columns of
        // those rows are not checked.
        if (!c.valida)
            continue;
        EXPECT_EQ(e.TextImport, QString::fromLatin1(c.import));
        EXPECT_EQ(e.ValorMoneda, M(c.moneda));
        EXPECT_EQ(e.ValorEmpresa, M(c.empresa));
        EXPECT_EQ(e.Remesa, c.remesa);
    }
}

TEST_F(CobramentEntrades, TwoPaymentsDefaultsChangeAndCover)
{
    struct Cas {
        const char* nom;
        const char* total;
        tTipusDocumentTPV tipus;
        const char* entrada1;
        // An empty string and nullptr differ: "" is validated as a second entry and takes whatever
        // is left (30 - 20 = 10), while nullptr skips ValidaImport2 and the second payment stays
        // at zero.
        const char* entrada2;  // nullptr: no second payment typed
        bool valida1;
        // Read before the second entry is validated. It is true when an accepted first amount does
        // not cover the total, except for the invoice with "0", where nothing more is asked.
        bool habilita2;
        const char* import1;   // company currency
        const char* moneda1;   // as typed
        const char* import2;
        // The size of the difference without its sign: 20 + 5 against 30 is 5 short and shows 5,
        // and a refund of -12 against -10 shows 2. Whether the total is covered has to be read
        // from the next two columns.
        const char* canvi;     // shown (never negative)
        bool cobertINT, cobertFIN;
        // Follows the first amount only: true when that amount ends the entry, false when a second
        // one is awaited or the first is refused.
        bool calaix1;          // the drawer opens after the first amount
    } casos[] = {
        {"empty first amount pays the total", "30", etdTPV_Ticket, "", nullptr, true, false, "30", "30", "0", "0", true,
         true, true},
        {"a code alone pays the rest with it", "30", etdTPV_Ticket, "TA", nullptr, true, false, "30", "30", "0", "0",
         true, true, true},
        {"foreign currency alone: total over its rate", "32", etdTPV_Ticket, "DL", nullptr, true, false, "32", "20", "0",
         "0", true, true, true},
        {"ten at rate 1.6 is sixteen", "20", etdTPV_Ticket, "10DL", "", true, true, "16", "10", "4", "0", true, true,
         false},
        {"part by card, the rest empty: the rest", "30", etdTPV_Ticket, "20TA", "", true, true, "20", "20", "10", "0",
         true, true, false},
        {"part by card and more cash: change", "30", etdTPV_Ticket, "20TA", "20", true, true, "20", "20", "20", "10",
         true, true, false},
        {"uncovered ticket is refused", "30", etdTPV_Ticket, "20TA", "5", true, true, "20", "20", "5", "5", false,
         false, false},
        {"invoice with 0: nothing collected, drawer", "30", etdTPV_Factura, "0", nullptr, true, false, "0", "0", "0",
         "30", false, false, true},
        {"unknown method", "30", etdTPV_Ticket, "20ZZ", nullptr, false, false, "0", "0", "0", "30", false, false, false},
        {"loyalty card without a gateway", "30", etdTPV_Ticket, "FI", nullptr, false, false, "0", "0", "0", "30",
         false, false, false},
        {"refund covered by less or equal", "-10", etdTPV_Ticket, "-12", nullptr, true, false, "-12", "-12", "0", "2",
         true, true, true},
        {"refund not covered by more", "-10", etdTPV_Ticket, "-5", "0", true, true, "-5", "-5", "0", "5", false, false,
         false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The last argument answers the loyalty balance query. Here it always answers nothing,
        // which is why the "FI" row is refused.
        tTPVCobramentCalcul k(M(c.total), c.tipus, &Mitja, [] { return std::optional<Money>(); });
        QString t1 = QString::fromLatin1(c.entrada1);
        EXPECT_EQ(k.ValidaImport1(t1), c.valida1);
        EXPECT_EQ(k.Import2Habilitat(), c.habilita2);
        // Has to be checked before the second amount is taken, because the column describes the
        // state right after the first.
        EXPECT_EQ(k.ObrirCalaix(), c.calaix1);
        if (c.entrada2) {
            QString t2 = QString::fromLatin1(c.entrada2);
            EXPECT_TRUE(k.ValidaImport2(t2));
        }
        EXPECT_EQ(k.Import1(), M(c.import1));
        EXPECT_EQ(k.Moneda1(), M(c.moneda1));
        EXPECT_EQ(k.Import2(), M(c.import2));
        EXPECT_EQ(k.CanviMostrat(), M(c.canvi));
        EXPECT_EQ(k.PotCobrarINT(), c.cobertINT);
        EXPECT_EQ(k.PotCobrarFIN(), c.cobertFIN);
        // A loyalty card that cannot be asked blanks its payment; any other refusal marks it not valid.
        if (!c.valida1 && QByteArray(c.entrada1) == "FI")
            EXPECT_TRUE(k.BuidarFidelitzacio() && k.Codi1().isEmpty());
        else if (!c.valida1) {
            // "20ZZ" comes through here: the payment amounts to zero, but the calculation
            // remembers that a code was not valid.
            EXPECT_TRUE(k.HiHaCodiNoValid());
        }
    }
}

// The card pays the smaller of its balance and what the other payment leaves of the total of 12.
// With "4EF" already taken, a balance of 30 pays 12 - 4 = 8.
TEST_F(CobramentEntrades, ALoyaltyCardPaysItsBalanceUpToWhatRemains)
{
    struct Cas {
        const char* nom;
        const char* entrada1;
        const char* entrada2;  // typed before the first; nullptr: none
        // A balance of "0" and no balance at all are different results: the first is accepted with
        // a zero amount, the second refuses the payment.
        std::optional<const char*> saldo;  // nothing: no gateway or the query failed
        bool valida;
        const char* import1;
        bool habilita2;
        int missatge;
    } casos[] = {
        {"a balance of 30 against 12 gives 12", "FI", nullptr, "30", true, "12", false, 0},
        {"a balance of 5 gives 5 and opens the second", "FI", nullptr, "5", true, "5", true, 0},
        {"a balance of 0 leaves zero and opens the second", "FI", nullptr, "0", true, "0", true, 0},
        {"a negative balance is no balance", "FI", nullptr, "-3", true, "0", true, 0},
        {"what the other payment leaves", "FI", "4EF", "30", true, "8", true, 0},
        {"an amount typed is not the card's", "7FI", nullptr, "30", true, "12", false, 0},
        {"no card read", "FI", nullptr, std::nullopt, false, "0", false, 0},
        {"two loyalty payments", "FI", "FI", "30", false, "0", false, kMissatgeDuesFidelitzacions},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        int preguntes = 0;
        std::optional<Money> saldo;
        if (c.saldo)
            saldo = M(*c.saldo);
        // The lambda reads both locals by reference, so resetting the counter further down also
        // affects later queries.
        tTPVCobramentCalcul k(M("12"), etdTPV_Ticket, &Mitja, [&] {
            ++preguntes;
            return saldo;
        });
        if (c.entrada2) {
            QString t2 = QString::fromLatin1(c.entrada2);
            ASSERT_TRUE(k.ValidaImport2(t2, true));
            // The second entry may be a loyalty card itself and query the balance, so the count
            // restarts to cover the first entry alone.
            preguntes = 0;
        }
        QString t1 = QString::fromLatin1(c.entrada1);
        EXPECT_EQ(k.ValidaImport1(t1), c.valida);
        EXPECT_EQ(k.Import1(), M(c.import1));
        EXPECT_EQ(k.DarrerMissatge(), c.missatge);
        // One query per validation, even when it answers nothing.
        EXPECT_EQ(preguntes, c.missatge ? 0 : 1);  // two loyalty methods: the card is not asked
        if (c.valida) {
            EXPECT_EQ(k.Codi1(), "FI");
            // The index counts from zero, so 0 is the first payment.
            EXPECT_TRUE(k.Fidelitzacio(0));
            EXPECT_EQ(k.Import2Habilitat(), c.habilita2);
        }
    }
}

TEST_F(CobramentEntrades, RoundingAndPendingToggles)
{
    // Ten paid against 10.03: the rounding writes off 0.03, the pending toggle leaves 0.03 due.
    tTPVCobramentCalcul k(M("10.03"), etdTPV_Ticket, &Mitja);
    QString t = QStringLiteral("10");
    ASSERT_TRUE(k.ValidaImport1(t));
    // 10 is 0.03 short of 10.03, so without a toggle the ticket cannot be closed.
    EXPECT_FALSE(k.PotCobrarFIN());
    k.CanviaArrodoniment();
    EXPECT_TRUE(k.PolsatArrodoniment());
    // The written-off 0.03 makes up the shortage exactly, which leaves no change and lets both
    // ways of accepting through.
    EXPECT_EQ(k.Canvi(), Money());
    EXPECT_TRUE(k.PotCobrarINT());
    EXPECT_TRUE(k.PotCobrarFIN());
    k.CanviaPendent();  // one toggle switches the other off
    EXPECT_FALSE(k.PolsatArrodoniment());
    EXPECT_TRUE(k.PolsatPendent());
    // Switching to pending also clears the rounding amount, so the 0.03 is not counted twice.
    EXPECT_EQ(k.Arrodoniment(), Money());
    // The toggle amounts are compared with 0.03 only after this call, here and for the rounding
    // below. The second call comes before TreuToggles, which then clears both the toggle and its
    // amount.
    k.InverteixToggles();
    EXPECT_EQ(k.Pendent(), M("0.03"));
    k.InverteixToggles();
    k.TreuToggles();
    EXPECT_FALSE(k.PolsatPendent());
    EXPECT_EQ(k.Pendent(), Money());
    k.CanviaArrodoniment();
    k.InverteixToggles();
    EXPECT_EQ(k.Arrodoniment(), M("0.03"));

    // A delivery note with nothing typed: only a toggle lets it through, for the whole total.
    tTPVCobramentCalcul albara(M("25"), etdTPV_Albara, &Mitja);
    // Nothing has been validated yet, so the whole 25 is uncovered.
    EXPECT_FALSE(albara.PotCobrarINT());
    albara.CanviaPendent();
    albara.InverteixToggles();
    // The delivery note can still be accepted after the inversion, with all 25 left pending.
    EXPECT_TRUE(albara.PotCobrarINT());
    EXPECT_EQ(albara.Pendent(), M("25"));

    // What the ticket prints as collected is in the company currency.
    tTPVCobramentCalcul divisa(M("20"), etdTPV_Ticket, &Mitja);
    QString d = QStringLiteral("10DL");
    ASSERT_TRUE(divisa.ValidaImport1(d));
    QString e = QStringLiteral("10");
    ASSERT_TRUE(divisa.ValidaImport2(e));
    // 10 dollars at 1.6 are 16, plus 10 in the company currency: 26.
    EXPECT_EQ(divisa.Cobrat(), M("26"));
    // The plain sum of the figures as typed, 10 + 10, with no rate applied.
    EXPECT_EQ(divisa.CobratMoneda(), M("20"));
    // Change is worked out from the converted sum: 26 - 20 = 6. The typed sum of 20 would have
    // given none.
    EXPECT_EQ(divisa.CanviMostrat(), M("6"));
}
