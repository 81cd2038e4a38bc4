// The line functions of work orders: states, the grid layout by line options, the VAT rates of an
// order around the rate changes of 2010 and 2012, the stock test and the cell rules.
#include "KD.Operacions.OrdresTreball.Funcions.h"

#include <gtest/gtest.h>

namespace {
// Builds an amount from whole units and tenths at 10000 internal units to 1, so Pc(0, 5) is 5000
// units, or 0.5. The cast to qint64 comes before the multiplication, so the product is not
// computed in int.
Money Pc(int enters, int decimes = 0) { return Money::fromUnits(qint64(enters) * 10000 + qint64(decimes) * 1000); }
}  // namespace

TEST(FuncionsOrdresTreball, StateLettersGoBothWaysAndAnyOtherTextIsNoted)
{
    // The position of a letter is the numeric value of its state, 0 for A up to 5 for R. Inserting
    // or reordering enum values shifts this pairing and fails both directions of the round trip.
    const char* lletres = "ADGJMR";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LletraEstatusOrdreTreball(tKDOTREstatus(i)), QString(QLatin1Char(lletres[i])));
        EXPECT_EQ(DonaEstatusOrdreTreball(QString(QLatin1Char(lletres[i]))), tKDOTREstatus(i));
    }
    // Unknown, empty, lowercase and two-letter texts all give a state back instead of an error, so
    // a caller cannot tell such a text from a real etOTRAnotada.
    for (const char* t : {"X", "", "a", "AD"})
        EXPECT_EQ(DonaEstatusOrdreTreball(QString::fromLatin1(t)), etOTRAnotada) << t;
}

// Layout by line options: which kinds show, in which order, and where the visible part ends.
TEST(FuncionsOrdresTreball, LayoutFollowsTheLineOptions)
{
    // One layout case: the three options as the user set them, the column kinds expected from left
    // to right, and the width of the description column.
    struct Cas {
        const char* nom;
        TKDOpcionsEspecials12 o12;
        TKDOpcionsEspecials1 o1;
        TKDOpcionsEspecials2 o2;
        std::vector<int> visibles;
        int ampladaDescripcio;
    };
    // The price after discount gives way in two cases, the long description and the warehouse with
    // batch. Only the long description also widens its column, from 244 to 484.
    const std::vector<Cas> casos = {
        {"nothing at all: supplier reference", topc12_Cap, topc1_Cap, topc2_Cap,
         {otcCodi, otcDescripcio, otcRefProveidor, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcPreuAmbDescompte, otcImport}, 244},
        {"long description: no price after discount", topc12_DescripcioLlarga, topc1_Cap, topc2_Cap,
         {otcCodi, otcDescripcio, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcImport}, 484},
        {"formulas", topc12_FormulesCalcul, topc1_Cap, topc2_Cap,
         {otcCodi, otcDescripcio, otcValor, otcUnitats, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcPreuAmbDescompte, otcImport}, 244},
        {"warehouse and batch", topc12_Cap, topc1_NumMagatzem, topc2_Trazabilitat,
         {otcCodi, otcDescripcio, otcMagatzem, otcPartida, otcDataPartida, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcImport}, 244},
        {"boxes and green dot", topc12_Cap, topc1_Caixes, topc2_PuntVerd,
         {otcCodi, otcDescripcio, otcCaixes, otcPuntVerd, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcPreuAmbDescompte, otcImport}, 244},
        {"configurables", topc12_Cap, topc1_Configurable, topc2_Configurable,
         {otcCodi, otcDescripcio, otcConfig1, otcConfig2, otcTipusIva, otcDto, otcQuantitat, otcPreu, otcPreuAmbDescompte, otcImport}, 244},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Working copies, because the adjusting function rewrites its three arguments in place and
        // the case is const.
        TKDOpcionsEspecials12 o12 = c.o12;
        TKDOpcionsEspecials1 o1 = c.o1;
        TKDOpcionsEspecials2 o2 = c.o2;
        // Adjusting comes before laying out. The first case shows why: it passes three empty
        // options, the adjustment puts the supplier reference in o12, and only then does
        // otcRefProveidor appear among the expected columns.
        AjustaOpcionsEspecialsOrdreTreball(o12, o1, o2);
        tKDOTRConfColumnesaReixa conf;
        ConfiguraColumnesOrdreTreball(o12, o1, o2, conf);
        // A wrong count ends the whole test here, since the loop below asks for the kind at each
        // expected position and would otherwise run past the visible columns.
        ASSERT_EQ(conf.ColumnesVisibles, int(c.visibles.size()));
        for (size_t i = 0; i < c.visibles.size(); ++i)
            EXPECT_EQ(conf.TipusDeColumna(int(i)), c.visibles[i]) << "column " << i;
        // Amplada and Posicio are indexed by column kind, while TipusDeColumna goes the other way,
        // from position to kind.
        EXPECT_EQ(conf.Amplada[otcDescripcio], c.ampladaDescripcio);
        // The hidden values every layout carries, after the visible ones.
        for (int k : {otcNumAlbara, otcDataLinia, otcComissio, otcBenefici, otcSeccio, otcPreuNet, otcDemanaDescripcio,
                      otcAttr, otcStStock})
            EXPECT_GE(conf.Posicio[size_t(k)], conf.ColumnesVisibles) << k;
        // A position of -1 marks a kind that has no column in the layout, unlike the hidden kinds
        // above, which do have a position after the visible part.
        EXPECT_EQ(conf.Posicio[otcVenedor], -1);
        EXPECT_GT(conf.ColumnesTotals, conf.ColumnesVisibles);
    }
}

TEST(FuncionsOrdresTreball, DocumentNumberAndDateMeaningsAreDroppedForWorkOrders)
{
    // Both meanings are dropped, which leaves all three options empty, and the supplier reference
    // then fills the first one.
    TKDOpcionsEspecials12 o12 = topc12_Cap;
    TKDOpcionsEspecials1 o1 = topc1_NumDocument;
    TKDOpcionsEspecials2 o2 = topc2_Data;
    AjustaOpcionsEspecialsOrdreTreball(o12, o1, o2);
    EXPECT_EQ(o1, topc1_Cap);
    EXPECT_EQ(o2, topc2_Cap);
    EXPECT_EQ(o12, topc12_ReferenciaProveidor);
    // Here the boxes survive the adjustment, so the supplier reference does not step in: it is a
    // fallback for when nothing else is left.
    o12 = topc12_Cap;
    o1 = topc1_Caixes;
    o2 = topc2_Data;
    AjustaOpcionsEspecialsOrdreTreball(o12, o1, o2);
    EXPECT_EQ(o12, topc12_Cap);
    EXPECT_EQ(o1, topc1_Caixes);
    EXPECT_EQ(o2, topc2_Cap);
}

// The rates of an order either side of the two changes, on a company with 18/8/4 (2010) or
// 21/10/4 with 5.2/1.4/0.5 (2012).
TEST(FuncionsOrdresTreball, VatRatesGoBackForDeliveryNotesOfOrdersDatedBeforeTheChange)
{
    // The fiscal year selects the starting table and is also passed to the function; lliurat is
    // the text of the generated document, empty when there is none.
    struct Cas {
        const char* nom;
        int exercici;
        tKDOTREstatus estat;
        const char* lliurat;
        QDate data;
        Money iva1, iva2, re1, re2;
    };
    const tKDPercentatgesIVA de2010{Pc(18), Pc(8), Pc(4), Pc(4), Pc(1), Pc(0, 5), Money()};
    const tKDPercentatgesIVA de2012{Pc(21), Pc(10), Pc(4), Money::fromUnits(52000), Money::fromUnits(14000), Pc(0, 5), Money()};
    // The old rates return only when everything coincides: year 2010 or 2012, state delivered, a
    // document beginning with AA and a date before the change. Changing one condition keeps the
    // current rates: with FA12 on 30 June 2010 the first rate stays at 18 instead of going back to
    // 16.
    const std::vector<Cas> casos = {
        {"2010 delivery note on 30 June", 2010, etOTRLliurada, "AA12", {2010, 6, 30}, Pc(16), Pc(7), Pc(4), Pc(1)},
        {"2010 delivery note on 1 July", 2010, etOTRLliurada, "AA12", {2010, 7, 1}, Pc(18), Pc(8), Pc(4), Pc(1)},
        {"2010 invoice on 30 June", 2010, etOTRLliurada, "FA12", {2010, 6, 30}, Pc(18), Pc(8), Pc(4), Pc(1)},
        {"2010 not delivered", 2010, etOTRFinalitzada, "AA12", {2010, 6, 30}, Pc(18), Pc(8), Pc(4), Pc(1)},
        {"2010 nothing generated", 2010, etOTRLliurada, "", {2010, 6, 30}, Pc(18), Pc(8), Pc(4), Pc(1)},
        {"2012 delivery note on 31 August", 2012, etOTRLliurada, "AA3", {2012, 8, 31}, Pc(18), Pc(8), Pc(4), Pc(1)},
        {"2012 delivery note on 1 September", 2012, etOTRLliurada, "AA3", {2012, 9, 1}, Pc(21), Pc(10),
         Money::fromUnits(52000), Money::fromUnits(14000)},
        {"2011 dates do not matter", 2011, etOTRLliurada, "AA3", {2011, 1, 1}, Pc(21), Pc(10), Money::fromUnits(52000),
         Money::fromUnits(14000)},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // A fresh copy for each case, as the rates are adjusted in place. The 2011 case starts
        // from the 2012 table and must come out unchanged.
        tKDPercentatgesIVA ivas = c.exercici == 2010 ? de2010 : de2012;
        AjustaPercentatgesIvaOrdreTreball(ivas, c.exercici, c.estat, QString::fromLatin1(c.lliurat), c.data);
        EXPECT_EQ(ivas[tpIva1], c.iva1);
        EXPECT_EQ(ivas[tpIva2], c.iva2);
        EXPECT_EQ(ivas[tpIva3], Pc(4));
        // Compared for the cases on the 2012 table, where 5.2 and 1.4 go back to 4 and 1 on 31
        // August and stay on 1 September.
        if (c.exercici != 2010) {
            EXPECT_EQ(ivas[tpRE1], c.re1);
            EXPECT_EQ(ivas[tpRE2], c.re2);
        }
    }
}

TEST(FuncionsOrdresTreball, LinesMoveStockOnlyWhileUnderWayAndNotAfterTheOrdersYear)
{
    // The order is dated in 2012. A second date in 2011 or 2012 still lets stock move, while 2
    // January 2013 falls in a later year and stops it.
    const QDate d2012(2012, 5, 1), d2013(2013, 1, 2), d2011(2011, 3, 3);
    EXPECT_TRUE(LiniaOrdreTreballMouStock(etOTRExecucio, false, d2012, d2012));
    EXPECT_TRUE(LiniaOrdreTreballMouStock(etOTRLliurada, false, d2012, d2011));
    EXPECT_FALSE(LiniaOrdreTreballMouStock(etOTRExecucio, false, d2012, d2013));
    EXPECT_FALSE(LiniaOrdreTreballMouStock(etOTRAnotada, false, d2012, d2012));
    EXPECT_FALSE(LiniaOrdreTreballMouStock(etOTRPressupost, false, d2012, d2012));
    // The flag alone blocks the movement, even with a state and dates that pass in the first
    // check.
    EXPECT_FALSE(LiniaOrdreTreballMouStock(etOTRExecucio, true, d2012, d2012));
}

TEST(FuncionsOrdresTreball, CellRulesFollowTheCodeAndTheCustomersVatClass)
{
    // Three rows cover the cases the rules tell apart: code "0" is a free line, "TORN" an article,
    // and the last row has no code at all.
    tKDOTRLinies l;
    const int lliure = l.Afegeix();
    l.PosaCella(otcCodi, lliure, QStringLiteral("0"));
    const int article = l.Afegeix();
    l.PosaCella(otcCodi, article, QStringLiteral("TORN"));
    const int buida = l.Afegeix();
    tKDOTRContextCelda senseClient;
    // This context and the next differ only in the VAT class, E against A, so any difference
    // between their results comes from the class.
    tKDOTRContextCelda exempt{false, true, QStringLiteral("E"), false};
    tKDOTRContextCelda normal{false, true, QStringLiteral("A"), false};
    // VAT: free to type without customer; an exempt customer keeps it read-only even on a free line.
    EXPECT_TRUE(EsCeldaEditableOrdreTreball(l, otcTipusIva, lliure, senseClient));
    EXPECT_FALSE(EsCeldaEditableOrdreTreball(l, otcTipusIva, lliure, exempt));
    EXPECT_TRUE(EsCeldaEditableOrdreTreball(l, otcTipusIva, lliure, normal));
    EXPECT_FALSE(EsCeldaEditableOrdreTreball(l, otcTipusIva, article, normal));
    // Description: free lines and blank rows; an article only when it asks for it.
    EXPECT_TRUE(EsCeldaEditableOrdreTreball(l, otcDescripcio, lliure, normal));
    EXPECT_TRUE(EsCeldaEditableOrdreTreball(l, otcDescripcio, buida, normal));
    EXPECT_FALSE(EsCeldaEditableOrdreTreball(l, otcDescripcio, article, normal));
    // The mark sits in a hidden cell of the row itself. Setting it turns the refusal just checked
    // into a permission, so the order of these steps matters.
    l.PosaCella(otcDemanaDescripcio, article, QStringLiteral("S"));
    EXPECT_TRUE(EsCeldaEditableOrdreTreball(l, otcDescripcio, article, normal));
    // Amounts need a code; the amount itself is never typed.
    EXPECT_FALSE(EsCeldaEditableOrdreTreball(l, otcQuantitat, buida, normal));
    EXPECT_TRUE(EsCeldaEditableOrdreTreball(l, otcQuantitat, article, normal));
    EXPECT_FALSE(EsCeldaEditableOrdreTreball(l, otcImport, article, normal));
    // A locked row (earlier year or closed order) takes nothing.
    tKDOTRConfColumnesaReixa conf;
    ConfiguraColumnesOrdreTreball(topc12_ReferenciaProveidor, topc1_Cap, topc2_Cap, conf);
    tKDOTRContextCelda bloquejada = normal;
    // Only the lock differs from the normal context, so the code cell of the same row goes from
    // editable to read-only because of it.
    bloquejada.Bloquejada = true;
    EXPECT_TRUE(ObtePropietatsCeldaOrdreTreball(l, otcCodi, article, normal, topc12_ReferenciaProveidor, conf).Editable);
    EXPECT_FALSE(ObtePropietatsCeldaOrdreTreball(l, otcCodi, article, bloquejada, topc12_ReferenciaProveidor, conf).Editable);
    // The section is one of the hidden kinds of the layout, so its cell is reported as not visible
    // even though the row is unlocked.
    EXPECT_FALSE(ObtePropietatsCeldaOrdreTreball(l, otcSeccio, article, normal, topc12_ReferenciaProveidor, conf).Visible);
}

TEST(FuncionsOrdresTreball, OrderDatesLieInTheFiscalYearAndEndDatesUpToTheNextOne)
{
    // The expected results of the two checks on the same text, where 0 means the date is accepted
    // and any other value is the code returned for a refusal.
    struct Cas {
        const char* text;
        int ordre, fi;
    };
    // For fiscal year 2026 an order date must fall within 2026, while an end date may run to
    // 31/12/2027; both refuse 31/12/25. Two-digit years are read as 20xx. An empty text or an
    // impossible day is refused as an order date but gives 0 as an end date.
    for (const Cas& c : std::initializer_list<Cas>{{"10/03/26", 0, 0},
                                                   {"31/12/2026", 0, 0},
                                                   {"01/01/27", 39093, 0},
                                                   {"31/12/2027", 39093, 0},
                                                   {"01/01/2028", 39093, 39094},
                                                   {"31/12/25", 39093, 39094},
                                                   {"", 39093, 0},
                                                   {"32/01/26", 39093, 0}}) {
        const QDate d = LlegeixDataOrdre(QString::fromLatin1(c.text));
        EXPECT_EQ(ComprovaDataOrdre(d, 2026), c.ordre) << c.text;
        EXPECT_EQ(ComprovaDataFiOrdre(d, 2026), c.fi) << c.text;
    }
}
