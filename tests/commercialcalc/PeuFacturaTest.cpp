// Invoice bases read from a stored header, the legends at the foot of a document and the title
// of its discount percentages. Language texts read as their numbers here (no language loaded).
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.PeuFactura.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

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

}  // namespace
