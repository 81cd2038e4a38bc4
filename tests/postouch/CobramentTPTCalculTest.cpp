// The arithmetic of the touch payment: proposals, change, what is owed, the cover check, rounding
// and pending, and the conversion of a payment method's amount to euros.
#include "VQ.Operacions.TPT.Cobrament.Calcul.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

Money Mn(const char* t)
{
    return TextAMonedaAmbPunt(QString::fromLatin1(t));
}

std::optional<tpt::tMitjaCobramentTPT> Mitja(const QString& codi)
{
    if (codi == u"DL")
        return tpt::tMitjaCobramentTPT{codi, QStringLiteral("DOLAR"), QString(), Mn("1.6"), 0};
    if (codi == u"TJ")
        return tpt::tMitjaCobramentTPT{codi, QStringLiteral("TARJETA"), QStringLiteral("S"), Money(), 7};
    return std::nullopt;
}

class CobramentTPTCalcul : public ::testing::Test {
protected:
    void SetUp() override { SetLocalSeparators(u',', u'.'); }
    void TearDown() override { ResetLocalSeparators(); }
};

struct tCas {
    const char* nom;
    const char* total;
    const char* linia1;
    const char* codi1;
    const char* linia2;
    bool arrodoniment, pendent;
    // Expected: collected in euros, what is shown (owed > 0, change < 0), line 1 alone enough, covered,
    // the rounding and the pending amounts posted.
    const char* cobrat;
    const char* resta;
    bool suficient, cobert;
    const char* arrodonit;
    const char* pendentImport;
};

}  // namespace

TEST_F(CobramentTPTCalcul, DifferenceCoverRoundingAndPending)
{
    const tCas casos[] = {
        {"exact", "30", "30", "", "", false, false, "30", "0", true, true, "0", "0"},
        {"change", "30", "50", "", "", false, false, "50", "-20", true, true, "0", "0"},
        {"short", "30", "20", "", "", false, false, "20", "10", false, false, "0", "0"},
        {"two lines", "30", "20", "", "10", false, false, "30", "0", false, true, "0", "0"},
        {"dollars at 1.6", "32", "20", "DL", "", false, false, "32", "0", true, true, "0", "0"},
        {"card with rate 0 is one to one", "30", "30", "TJ", "", false, false, "30", "0", true, true, "0", "0"},
        {"rounding", "30.40", "30", "", "", true, false, "30", "0", false, true, "0.40", "0"},
        {"pending", "30", "10", "", "", false, true, "10", "20", false, true, "0", "20"},
        {"refund covered", "-10", "-10", "", "", false, false, "-10", "0", true, true, "0", "0"},
        {"refund over", "-10", "-12", "", "", false, false, "-12", "2", true, true, "0", "0"},
        {"refund short", "-10", "-4", "", "", false, false, "-4", "-6", false, false, "0", "0"},
        {"total zero", "0", "0", "", "", false, false, "0", "0", true, true, "0", "0"},
    };
    for (const tCas& c : casos) {
        SCOPED_TRACE(c.nom);
        tpt::tCobramentTPT p(Mn(c.total), &Mitja);
        p.PosaMitja(0, QString::fromLatin1(c.codi1));
        p.PosaText(0, TextAMonedaAmbPunt(QString::fromLatin1(c.linia1)).isZero() ? QStringLiteral("0")
                                                                                   : MonedaAText(Mn(c.linia1)));
        if (*c.linia2)
            p.PosaText(1, MonedaAText(Mn(c.linia2)));
        p.PolsatArrodoniment = c.arrodoniment;
        p.PolsatPendent = c.pendent;
        EXPECT_EQ(p.TotalCobrat(), Mn(c.cobrat));
        EXPECT_EQ(p.Resta(), Mn(c.resta));
        if (!*c.linia2 && !c.arrodoniment && !c.pendent) {
            EXPECT_EQ(p.Linia1Suficient(), c.suficient);
        }
        EXPECT_EQ(p.Cobert(), c.cobert);
        const tVQTPC_Cobraments cb = p.Cobraments();
        EXPECT_EQ(cb.Arrodoniment, Mn(c.arrodonit));
        EXPECT_EQ(cb.Pendent, Mn(c.pendentImport));
        // The payments keep the amount in the method's own currency.
        EXPECT_EQ(cb.Cobrat1.Import, Mn(c.linia1));
        EXPECT_EQ(cb.Cobrat1.Moneda, QString::fromLatin1(c.codi1));
    }
}

TEST_F(CobramentTPTCalcul, AnEmptyLineIsOfferedWhatIsOwed)
{
    tpt::tCobramentTPT p(Mn("30"), &Mitja);
    // Nothing typed: line 1 is offered the whole total.
    p.ProposaImport(0);
    EXPECT_EQ(p.Linies[0].Text, "30,00");
    // Line 1 short: line 2 is offered the rest; a typed line is left alone.
    p.PosaText(0, QStringLiteral("12,5"));
    p.ProposaImport(0);
    EXPECT_EQ(p.Linies[0].Text, "12,5");
    p.ProposaImport(1);
    EXPECT_EQ(p.Linies[1].Text, "17,50");
    EXPECT_TRUE(p.Resta().isZero());
    // A loyalty-card line is never proposed; a total of zero offers "0,00" on line 1 only.
    tpt::tCobramentTPT f(Mn("30"), &Mitja);
    f.ProposaImport(0, true);
    EXPECT_TRUE(f.Linies[0].Text.isEmpty());
    tpt::tCobramentTPT z(Money(), &Mitja);
    z.ProposaImport(0);
    z.ProposaImport(1);
    EXPECT_EQ(z.Linies[0].Text, "0,00");
    EXPECT_TRUE(z.Linies[1].Text.isEmpty());
    // The method's remittance bank, else the document's.
    tpt::tCobramentTPT r(Mn("30"), &Mitja);
    r.RemesaDocument = 3;
    r.PosaMitja(0, QStringLiteral("TJ"));
    r.PosaMitja(1, QStringLiteral("DL"));
    EXPECT_EQ(r.Linies[0].Remesa, 700);
    EXPECT_EQ(r.Linies[1].Remesa, 300);
}
