// Invoice bases read from a stored header, the legends at the foot of a document and the title
// of its discount percentages. Language texts read as their numbers here (no language loaded).
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.PeuFactura.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

#include <array>

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
QString S(Money m) { return MonedaATextAmbPunt(m); }
QVariant V(const char* text) { return QVariant::fromValue(D(text)); }

tZ72Opcions ValorsPart(std::initializer_list<std::pair<const char*, QVariant>> valors)
{
    tZ72Opcions o;
    for (const auto& [k, v] : valors)
        o.fPosaValorOpcio(QString::fromLatin1(k), v);
    return o;
}

QVariantMap Capcalera(const char* serie)
{
    return {{"F_SERIE", serie},     {"F_B_IMPO1", V("100")}, {"F_IMP_IVA1", V("15.2")}, {"F_T_IVA1", V("10")},
            {"F_T_RE1", V("5.2")},  {"F_B_IMPO2", V("50")},  {"F_IMP_IVA2", V("0")},    {"F_T_IVA2", V("0")},
            {"F_T_RE2", V("0")},    {"F_B_IMPO3", V("20")},  {"F_IMP_IVA3", V("4.2")},  {"F_T_IVA3", V("21")},
            {"F_T_RE3", V("0")},    {"F_T_IRPF", V("15")}};
}

TEST(PeuFactura, StoredBandsGoToTheTypesInUse)
{
    // Types 2 and 0 only: band 1 to type 2, band 2 to type 0; the others get 0.
    tAcumulats a;
    a.Inicialitza(true);
    a.DesglosatIva[1].Base = D("9");
    tKDPercentatgesIVA ivas{};
    DonaBasesFacturaPerSerie(tKDFilaValors(Capcalera("A")), a, ivas, {true, false, true, false, false});
    EXPECT_EQ(S(a.DesglosatIva[2].Base), "100");
    EXPECT_EQ(S(a.DesglosatIva[2].ImpRec), "5.2");
    EXPECT_EQ(S(a.DesglosatIva[2].ImpIva), "10");
    EXPECT_EQ(S(a.DesglosatIva[0].Base), "50");
    EXPECT_EQ(S(a.DesglosatIva[1].Base), "0");
    EXPECT_EQ(S(ivas[tpIva2]), "10");
    EXPECT_EQ(S(ivas[tpRE2]), "5.2");
    EXPECT_EQ(S(ivas[tpIRPF]), "15");

    // Four types in use: the fourth in the order 1, 2, 3, 4, 0 keeps what it had.
    a.DesglosatIva[0].Base = D("77");
    DonaBasesFacturaPerSerie(tKDFilaValors(Capcalera("A")), a, ivas, {true, true, true, true, false});
    EXPECT_EQ(S(a.DesglosatIva[1].Base), "100");
    EXPECT_EQ(S(a.DesglosatIva[3].Base), "20");
    EXPECT_EQ(S(a.DesglosatIva[3].ImpIva), "4.2");
    EXPECT_EQ(S(a.DesglosatIva[0].Base), "77");

    // A ticket invoice keeps the stored VAT whole and computes no surcharge.
    tAcumulats t;
    t.Inicialitza(true);
    DonaBasesFacturaPerSerie(tKDFilaValors(Capcalera("_")), t, ivas, {false, true, false, false, false});
    EXPECT_EQ(S(t.DesglosatIva[1].ImpIva), "15.2");
    EXPECT_EQ(S(t.DesglosatIva[1].ImpRec), "0");
}

TEST(PeuFactura, LegendsAndDiscountTitle)
{
    const tZ72Opcions res;
    struct Cas {
        const char* nom;
        bool client;
        tZ72Opcions cli, pro;
        int numero;
        bool ticket;
        const char* retencio;
        const char* classe;
    };
    const Cas casos[] = {
        {"customer with withholding", true, ValorsPart({{"C_CL_IVA", "R"}, {"C_RET_IRPF", V("15")}}), res, 1, false, "39604",
         "39586"},
        {"customer of class R", true, ValorsPart({{"C_CL_IVA", "R"}, {"C_RET_IRPF", V("0")}}), res, 1, false, "39584",
         "39583"},
        {"customer exempt", true, ValorsPart({{"C_CL_IVA", "E"}}), res, 1, false, "", ""},
        {"ticket to an exempt customer", true, ValorsPart({{"C_CL_IVA", "E"}}), res, 1, true, "", "39583"},
        {"no party", true, ValorsPart({{"C_CL_IVA", "G"}}), res, -1, false, "", ""},
        {"supplier of class R with withholding", false, res, ValorsPart({{"P_CL_IVA", "R"}, {"P_RET_IRPF", V("15")}}), 1,
         false, "39584", "39583"},
        {"supplier with withholding", false, res, ValorsPart({{"P_CL_IVA", "G"}, {"P_RET_IRPF", V("15")}}), 1, false,
         "39604", "39583"},
        {"supplier of class I", false, res, ValorsPart({{"P_CL_IVA", "I"}}), 1, false, "", ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QString text;
        TextRetencioIva(c.client, c.cli, c.pro, true, 0, c.numero, c.ticket, text);
        EXPECT_EQ(text, QString::fromLatin1(c.retencio));
        TextClasseIva(c.client, c.cli, c.pro, true, 0, c.numero, c.ticket, text);
        EXPECT_EQ(text, QString::fromLatin1(c.classe));
    }
    const QString coma = QString(DonaSeparadorDecimal());
    const std::tuple<const char*, const char*, QString> titols[] = {
        {"5", "2", "39581 5+2%"},
        {"-5", "0", "39593 5%"},
        {"5", "-2", "39581 5+-2%"},
        {"0", "0", ""},
        {"0", "2.5", "39581 2" + coma + "5%"},
        {"-1.25", "-3", "39593 1" + coma + "3+3%"},
    };
    for (const auto& [g, p, esperat] : titols) {
        QString text;
        FormataPercentatge(true, 0, text, D(g), D(p));
        EXPECT_EQ(text, esperat) << g << " " << p;
    }
}

// The footers show a band's rate as its stored value with one decimal, never a value worked back
// from rounded amounts.
TEST(PeuFactura, FooterRatesKeepOneDecimal)
{
    const QString coma = QString(DonaSeparadorDecimal());
    const std::pair<const char*, QString> casos[] = {
        {"10", "10" + coma + "0%"}, {"21", "21" + coma + "0%"}, {"4", "4" + coma + "0%"},
        {"5.2", "5" + coma + "2%"}, {"1.75", "1" + coma + "8%"}, {"0", "0" + coma + "0%"},
    };
    for (const auto& [taxa, esperat] : casos)
        EXPECT_EQ(FormataTaxaPeu(D(taxa)), esperat) << taxa;
}

// Footer columns wider than the room give up what they have beyond their least widths, in
// proportion to it, only as much as the room asks and never below those widths.
TEST(PeuFactura, FooterSeparatorsNarrowToTheRoomLeft)
{
    // Columns of 100, 100, 100 with least widths 10, 60, 90: they may give up 90, 40 and 10.
    const std::array<int, 4> minims{0, 10, 60, 90};
    struct Cas {
        const char* nom;
        int limit;
        std::array<int, 4> esperat;
    } casos[] = {
        {"room enough", 500, {100, 200, 300, 400}},
        {"just enough", 400, {100, 200, 300, 400}},
        {"half the spare room", 330, {100, 155, 235, 330}},
        {"all of it", 260, {100, 110, 170, 260}},
        {"less than the least widths", 150, {100, 110, 170, 260}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        std::array<int, 4> s{100, 200, 300, 400};
        EstrenySeparadorsPeu(s.data(), minims.data(), int(s.size()), c.limit);
        EXPECT_EQ(s, c.esperat);
        for (size_t i = 1; i < s.size(); ++i)
            EXPECT_GE(s[i] - s[i - 1], minims[i]) << i;
    }
    // Columns already at their least widths stay.
    std::array<int, 3> justes{0, 40, 100};
    const std::array<int, 3> minimsJustes{0, 40, 60};
    EstrenySeparadorsPeu(justes.data(), minimsJustes.data(), 3, 50);
    EXPECT_EQ(justes, (std::array<int, 3>{0, 40, 100}));
    int un = 100;
    EstrenySeparadorsPeu(&un, &un, 1, 0);
    EXPECT_EQ(un, 100);
}

}  // namespace
