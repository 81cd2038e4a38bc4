// The amounts of an invoice's entry: departments balanced and gathered by sub-account, VAT
// bands with surcharge merged by rate, the VAT key letters, the SII mark and the small tests.
#include "Z72.Operacions.Comptabilitzacio.Imports.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

// Checks the calculations behind an entry without any database: each test passes an invoice as a
// map of column values and compares the result with figures worked out by hand. M and V turn
// dotted text into exact amounts, and Taula builds the sub-account tables that the department
// tests need.
Money M(const char* t) { return TextAMonedaAmbPunt(QString::fromLatin1(t)); }
QVariant V(const char* t) { return QVariant::fromValue(M(t)); }

// Slot i holds base + i, so a sub-account in a result shows which slot it came from: 70000003 is
// slot 3, the fourth department.
tZ72TaulaSubcomptes Taula(qint64 base)
{
    tZ72TaulaSubcomptes t{};
    for (size_t i = 0; i < 11; ++i)
        t[i] = base + qint64(i);
    return t;
}

TEST(ImportsCNT, DepartmentsAbsorbTheRoundingAndTheEarlyPaymentDiscount)
{
    // Both tables have the same type, so swapping them compiles; CalculaDepartaments takes
    // purchases first, and its first argument, 0 for a sale and 1 for a purchase, selects one.
    // Here 181.51 - 31.50 leaves 150.01 for departments that add up to 150, so the first gets the
    // extra 0.01.
    const tZ72TaulaSubcomptes vendes = Taula(70000000), compres = Taula(60000000);
    // The first department takes the difference.
    QVariantMap f{{"F_IMP_DEP1", V("100")}, {"F_IMP_DEP2", V("50")}, {"F_IMP_IVA", V("31.50")}, {"F_TOTAL", V("181.51")}};
    tZ72Departaments d = CalculaDepartaments(0, f, {}, compres, vendes, nullptr);
    EXPECT_EQ(d.Subcompte[0], 70000000);
    EXPECT_EQ(d.Import[0], M("100.01"));
    EXPECT_EQ(d.Import[1], M("50"));

    // A 2 % discount for early payment on every department but the transport one.
    f = {{"F_IMP_DEP1", V("100")}, {"F_IMP_DEP2", V("50")}, {"F_IMP_DPP", V("3")}, {"F_IMP_IVA", V("30.87")}, {"F_TOTAL", V("177.87")}};
    int preguntes = 0;
    // The percentage is asked for through a callback, once for the whole invoice and not per
    // department. At 2 % the parts become 98 and 49, together the 147 that 177.87 - 30.87 leaves.
    d = CalculaDepartaments(0, f, {{"I_DEP_TRA", "3"}}, compres, vendes, [&] {
        ++preguntes;
        return std::optional<Money>(M("2"));
    });
    EXPECT_EQ(preguntes, 1);
    EXPECT_EQ(d.Import[0], M("98"));
    EXPECT_EQ(d.Import[1], M("49"));

    // An invoice without lines is not discounted.
    d = CalculaDepartaments(0, f, {}, compres, vendes, [] { return std::optional<Money>(); });
    // Without a percentage the parts must still add up to the total less VAT, so the discount of 3
    // is absorbed as a difference. Only the sum is checked, not how it is shared.
    EXPECT_EQ(d.Import[0] + d.Import[1], M("147"));
}

TEST(ImportsCNT, DepartmentsAreGatheredBySubAccount)
{
    tZ72TaulaSubcomptes vendes = Taula(70000000);
    vendes[2] = 70000000;  // department 3 on department 1's sub-account
    const QVariantMap f{{"F_IMP_DEP1", V("10")}, {"F_IMP_DEP2", V("20")}, {"F_IMP_DEP3", V("30")}, {"F_TOTAL", V("60")}};
    const tZ72Departaments d = CalculaDepartaments(0, f, {}, Taula(60000000), vendes, nullptr);
    EXPECT_EQ(d.Subcompte[0], 70000000);
    // 10 of department 1 plus 30 of department 3. The entries behind close the gap, so position in
    // the result no longer equals department number.
    EXPECT_EQ(d.Import[0], M("40"));
    EXPECT_EQ(d.Subcompte[1], 70000001);
    EXPECT_EQ(d.Import[1], M("20"));
    EXPECT_EQ(d.Subcompte[2], 70000003);  // department 4's entry, empty
    for (size_t i = 9; i < 10; ++i) {
        // Gathering two departments leaves one place over at the end; -1 marks a place not in use,
        // as opposed to a sub-account with amount zero.
        EXPECT_EQ(d.Subcompte[i], -1);
        EXPECT_TRUE(d.Import[i].isZero());
    }

    // A purchase on a counterpart sub-account.
    const QVariantMap c{{"F_SBC_CNTP", 62100000}, {"F_TOTAL", V("121")}, {"F_IMP_IVA", V("21")}};
    // The counterpart replaces the purchases table and takes the whole amount less VAT, 121 - 21 =
    // 100. The second place holds 0 and not -1, so code that walks the places must expect both
    // values.
    const tZ72Departaments p = CalculaDepartaments(1, c, {}, Taula(60000000), vendes, nullptr);
    EXPECT_EQ(p.Subcompte[0], 62100000);
    EXPECT_EQ(p.Import[0], M("100"));
    EXPECT_EQ(p.Subcompte[1], 0);
    EXPECT_TRUE(p.Import[1].isZero());
    for (size_t i = 2; i < 10; ++i)
        EXPECT_EQ(p.Subcompte[i], -1);
}

TEST(ImportsCNT, BandsTakeTheSurchargeOutAndMergeEqualRates)
{
    // The stored 26.20 includes the surcharge: 5.2 % of 100 is taken out and the remaining 21 is
    // the VAT.
    tZ72BandesIva b = CalculaBandesIva({{"F_B_IMPO1", V("100")}, {"F_T_IVA1", V("21")}, {"F_T_RE1", V("5.2")}, {"F_IMP_IVA1", V("26.20")}});
    EXPECT_EQ(b[0].ImportRE, M("5.2"));
    EXPECT_EQ(b[0].ImportIva, M("21"));

    // Bands 1 and 2 share the 21 % rate and merge into the first: 110 of base and 21 + 2.10 =
    // 23.10 of VAT. The second stays in place as zeros and the third keeps index 2, so a reader
    // must skip empty bands rather than stop at one.
    b = CalculaBandesIva({{"F_B_IMPO1", V("100")}, {"F_T_IVA1", V("21")}, {"F_IMP_IVA1", V("21")},
                          {"F_B_IMPO2", V("10")}, {"F_T_IVA2", V("21")}, {"F_IMP_IVA2", V("2.10")},
                          {"F_B_IMPO3", V("50")}, {"F_T_IVA3", V("10")}, {"F_IMP_IVA3", V("5")}});
    EXPECT_EQ(b[0].Base, M("110"));
    EXPECT_EQ(b[0].ImportIva, M("23.10"));
    EXPECT_TRUE(b[1].Base.isZero() && b[1].TipusIva.isZero());
    EXPECT_EQ(b[2].Base, M("50"));
}

TEST(ImportsCNT, VatKeyLettersAndRates)
{
    // The side, "V" for sales or "C" for purchases, comes first because the same class letter can
    // differ between them. For purchases of class V the rate follows the invoice date through the
    // Spanish changes of the general rate: 16 in June 2010, 18 in August 2012 and 21 from 1
    // September 2012.
    struct Cas {
        const char* costat;
        const char* classe;
        const char* data;
        const char *base, *iva;
        const char* clau;
        const char* taxa;
    } casos[] = {
        {"V", "R", "", "0", "0", "R", "0"},         {"V", "R", "", "10", "0", "E", "0"},
        {"V", "C", "", "10", "2", "C", "0"},        {"V", "D", "", "10", "2", " ", "0"},
        {"V", "D", "", "0", "0", "O", "0"},         {"V", "X", "", "10", "0", "X", "0"},
        {"V", "", "", "10", "0", "E", "0"},         {"C", "V", "2012-08-30", "10", "0", "V", "18"},
        {"C", "V", "2012-09-01", "10", "0", "V", "21"}, {"C", "V", "2010-06-30", "10", "0", "V", "16"},
        {"C", "I", "", "10", "0", "I", "21"},       {"C", "A", "", "10", "0", "E", "0"},
        {"C", "A", "", "10", "2", "A", "0"},        {"C", "J", "", "10", "0", "E", "0"},
        {"C", "Z", "", "10", "2", " ", "0"},        {"C", "Z", "", "10", "0", "E", "0"},
    };
    for (const Cas& c : casos) {
        // The class goes into both the customer's and the supplier's column, so only the side
        // decides which is read. An empty date text gives an invalid QDate.
        const QVariantMap f{{"C_CL_IVA", c.classe}, {"P_CL_IVA", c.classe},
                            {"F_FECH_FAC", QDate::fromString(QString::fromLatin1(c.data), Qt::ISODate)}};
        const tZ72ClauIva k = DonaClauIva(QString::fromLatin1(c.costat), f, M(c.base), M(c.iva), M("21"));
        EXPECT_EQ(k.Clau, QString::fromLatin1(c.clau)) << c.costat << c.classe << c.base;
        EXPECT_EQ(k.Taxa, M(c.taxa)) << c.costat << c.classe << c.data;
    }
}

TEST(ImportsCNT, SiiMarkCashTermsAndRentals)
{
    // The mark counts only at the start of the text, with or without a dash, and the blanks around
    // its value are dropped; in the middle of a note it is ignored.
    EXPECT_EQ(DonaMarcaSII({{"SII", "-SII: 0123"}}), QStringLiteral("0123"));
    EXPECT_EQ(DonaMarcaSII({{"SII", "SII:F2 "}}), QStringLiteral("F2"));
    EXPECT_EQ(DonaMarcaSII({{"SII", "Nota SII:F2"}}), QString());

    // An amount still pending rules out cash terms even when the payment code alone would allow
    // them.
    EXPECT_TRUE(EsFacturaAlComptat({{"F_FOR_PAGO", "0100000"}, {"F_PEN_COBR", V("0")}}));
    EXPECT_TRUE(EsFacturaAlComptat({{"F_FOR_PAGO", "       "}}));
    EXPECT_FALSE(EsFacturaAlComptat({{"F_FOR_PAGO", "0100000"}, {"F_PEN_COBR", V("5")}}));
    EXPECT_FALSE(EsFacturaAlComptat({{"F_FOR_PAGO", "0103000"}}));

    tZ72Departaments d;
    // Places not in use must hold -1, as CalculaDepartaments leaves them.
    d.Subcompte.fill(-1);
    d.Subcompte[0] = 75200000;
    d.Import[0] = M("500");
    d.Subcompte[1] = 70000000;
    d.Import[1] = M("100");
    Money lloguer, altres;
    // The two sums come back through the reference arguments: 75200000 counts as rental with 500,
    // and the sales sub-account goes to the rest with 100.
    EXPECT_TRUE(SeparaLloguers(d, lloguer, altres));
    EXPECT_EQ(lloguer, M("500"));
    EXPECT_EQ(altres, M("100"));
}

TEST(ImportsCNT, PercentagesRoundHalfAwayFromZero)
{
    EXPECT_EQ(PercentatgeA2Decimals(M("0.25"), M("2")), M("0.01"));    // 0.005
    EXPECT_EQ(PercentatgeA2Decimals(M("-0.25"), M("2")), M("-0.01"));
    EXPECT_EQ(PercentatgeA2Decimals(M("0.24"), M("2")), M("0"));       // 0.0048
    // A large amount at 100 % must come back unchanged, so the product before the division must
    // neither overflow nor lose digits.
    EXPECT_EQ(PercentatgeA2Decimals(M("922337203685"), M("100")), M("922337203685"));
}

}  // namespace
