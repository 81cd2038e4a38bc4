// The comment block of the document window's grid and the document's rates, without a window:
// which rows a comment takes, what closing the editor does to the grid, the rate switches of
// 2010 and 2012 and the rates refused outside 0 to 100.
#include "KD.Operacions.Vendes.Eines.h"

#include <gtest/gtest.h>

using namespace kdvecl;

namespace {

QStringList L(std::initializer_list<const char*> t)
{
    QStringList l;
    for (const char* s : t)
        l << U(s);
    return l;
}

TEST(ComentarisFinestra, BlockAroundTheCurrentRow)
{
    // Rows: 0 article, 1 and 2 comments (10 and 12 characters), 3 comment being typed, 4 article.
    const QStringList codis = L({"VINO", "", "", "", "PAN"});
    const QStringList descr = L({"VINO TINTO", "0123456789", "ABCDEFGHIJKL", "viejo", "PAN"});
    const tKDBlocComentari b = BlocComentari(codis, descr, 3, U("tecleado"), 5);
    EXPECT_EQ(b.Dalt, 1);
    EXPECT_EQ(b.Baix, 3);
    EXPECT_EQ(b.LiniaMemo, 3);
    EXPECT_EQ(b.PosCursor, 5 + 12 + 2 + 10 + 2);
    EXPECT_EQ(b.Linies, L({"0123456789", "ABCDEFGHIJKL", "tecleado"}));
}

TEST(ComentarisFinestra, ClosingTheEditorShapesTheGrid)
{
    struct Cas {
        const char* nom;
        QStringList codis;
        int fila;
        const char* text;
        int inserir, posicio, esborrar, filaActual;
        bool afegeix;
        QStringList descripcions;
    };
    const Cas casos[] = {
        // An article row keeps its description; two lines typed become two rows after it.
        {"article row, two lines", L({"VINO", "PAN"}), 0, "uno\ndos", 2, 1, 0, 3, false, L({"uno", "dos"})},
        // Three comment rows edited down to one: the two lowest go.
        {"three rows to one", L({"VINO", "", "", "", "PAN"}), 2, "solo", 0, 0, 2, 2, false, L({"solo"})},
        // A tab typed is dropped.
        {"a tab", L({"", "PAN"}), 0, "a\tb", 0, 0, 0, 1, false, L({"ab"})},
        // The block ends at the last row: a row is added at the end and becomes current.
        {"block at the end", L({"VINO", ""}), 1, "fin", 0, 0, 0, 2, true, L({"fin"})},
        // Nothing typed on an article row adds nothing.
        {"article row, nothing typed", L({"VINO"}), 0, "", 0, 1, 0, 1, true, QStringList()},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QStringList descr;
        for (int i = 0; i < c.codis.size(); ++i)
            descr << U("texto");
        const tKDBlocComentari b = BlocComentari(c.codis, descr, c.fila, U("texto"), 0);
        // No row with a code is ever in the block.
        for (int f = b.Dalt; f <= b.Baix; ++f)
            EXPECT_TRUE(c.codis.at(f).isEmpty()) << f;
        const tKDPlaComentari p = PlaComentari(b, U(c.text), int(c.codis.size()));
        EXPECT_EQ(p.Inserir, c.inserir);
        if (c.inserir) {
            EXPECT_EQ(p.PosicioInsercio, c.posicio);
        }
        EXPECT_EQ(p.Esborrar, c.esborrar);
        EXPECT_EQ(p.FilaActual, c.filaActual);
        EXPECT_EQ(p.AfegeixFilaFinal, c.afegeix);
        EXPECT_EQ(p.Descripcions, c.descripcions);
    }
}

TEST(TipusFinestra, SwitchesOf2010And2012)
{
    struct Cas {
        const char* nom;
        int any;
        bool nous;
        std::array<const char*, 3> iva, re, ivaDespres, reDespres;
    };
    const Cas casos[] = {
        {"2012 A", 2012, true, {"18", "8", "4"}, {"4", "1", "0,5"}, {"21", "10", "4"}, {"5,2", "1,4", "0,5"}},
        {"2012 B", 2012, false, {"21", "10", "4"}, {"5,2", "1,4", "0,5"}, {"18", "8", "4"}, {"4", "1", "0,5"}},
        {"2012 B on any field", 2012, false, {"10", "3", "21"}, {"", "", ""}, {"8", "3", "18"}, {"", "", ""}},
        {"2010 A", 2010, true, {"16", "7", "4"}, {"4", "1", "0,5"}, {"18", "8", "4"}, {"4", "1", "0,5"}},
        {"2011 changes nothing", 2011, true, {"18", "8", "4"}, {"4", "1", "0,5"}, {"18", "8", "4"}, {"4", "1", "0,5"}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        std::array<QString, 3> iva{U(c.iva[0]), U(c.iva[1]), U(c.iva[2])}, re{U(c.re[0]), U(c.re[1]), U(c.re[2])};
        CanviaTipusAny(c.any, c.nous, iva, re);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(iva[i], U(c.ivaDespres[i])) << i;
            EXPECT_EQ(re[i], U(c.reDespres[i])) << i;
        }
    }
    EXPECT_TRUE(BotonsCanviTipusVisibles(2010));
    EXPECT_TRUE(BotonsCanviTipusVisibles(2012));
    EXPECT_FALSE(BotonsCanviTipusVisibles(2011));
    EXPECT_EQ(PercentatgesBotoCanvi(2012, true)[0], U("21%"));
    EXPECT_EQ(PercentatgesBotoCanvi(2010, false)[1], U("7%"));
}

TEST(TipusFinestra, WithholdingShownAndRatesRead)
{
    EXPECT_FALSE(MostraIRPFTipus(true, U("_"), Money::fromInteger(15), Money()));
    EXPECT_TRUE(MostraIRPFTipus(true, U("A"), Money::fromInteger(15), Money()));
    EXPECT_TRUE(MostraIRPFTipus(true, U("_"), Money(), Money::fromInteger(7)));
    EXPECT_FALSE(MostraIRPFTipus(false, U("A"), Money::fromInteger(15), Money::fromInteger(7)));
    EXPECT_EQ(TextTipus(Money::fromDouble(5.2)), U("5,2"));
    EXPECT_EQ(TextTipus(Money::fromInteger(21)), U("21"));
    EXPECT_EQ(TextTipus(Money()), U("0"));
    Money m;
    EXPECT_TRUE(LlegeixTipus(U(""), m));
    EXPECT_EQ(m, Money());
    EXPECT_TRUE(LlegeixTipus(U("10,5"), m));
    EXPECT_EQ(m, Money::fromDouble(10.5));
    // Outside 0 to 100, or no number: refused, the first such field named.
    EXPECT_EQ(TipusForaDeRang(L({"21", "10", "4", "5,2", "1,4", "0,5", ""})), -1);
    EXPECT_EQ(TipusForaDeRang(L({"21", "100", "100,01"})), 2);
    EXPECT_EQ(TipusForaDeRang(L({"-1"})), 0);
    EXPECT_EQ(TipusForaDeRang(L({"4", "x"})), 1);
}

}  // namespace
