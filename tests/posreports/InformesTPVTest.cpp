// The computations of the point-of-sale reports that need no database: half-hour slots and their
// feeding, the marks between cash periods, the currency rule of the movements' totals, the day and
// waiter counts, the ticket copies across an A4 sheet and the conditions made of typed codes.
#include "KD.Defs.Caixa.h"
#include "VQ.Informes.TPV_B.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

TEST(HalfHourSlots, LabelsRunFromMidnightIntoTheNextDay)
{
    // The hour's tens digit carries on as a letter: A0 to A9 are entries 48 to 67, B0 to B9 are 68
    // to 87, and C0 opens at 88. The 97 labels bound 96 half-hour slots, two whole days.
    const QStringList h = EtiquetesMitgesHores();
    ASSERT_EQ(h.size(), 97);
    const struct {
        int i;
        const char* label;
    } casos[] = {{0, "00:00"}, {1, "00:30"}, {19, "09:30"}, {47, "23:30"}, {48, "A0:00"}, {49, "A0:30"},
                 {68, "B0:00"}, {88, "C0:00"}, {95, "C3:30"}, {96, "C4:00"}};
    for (const auto& c : casos)
        EXPECT_EQ(h.at(c.i), S(c.label)) << c.i;
    // Every label sorts after the one before, so a time of the following day falls after 23:30.
    for (int i = 1; i < h.size(); ++i)
        EXPECT_LT(h.at(i - 1).compare(h.at(i)), 0) << i;

    // Slots count from 1: slot n runs from label n-1 to label n, so 48 joins "23:30" and "A0:00",
    // and 96 is the last one with an end.
    tVQESPOHoresVariables v;
    EXPECT_EQ(v.EtiquetaFranja(1), S("00:00 - 00:30"));
    EXPECT_EQ(v.EtiquetaFranja(48), S("23:30 - A0:00"));
    EXPECT_EQ(v.EtiquetaFranja(96), S("C3:30 - C4:00"));
}

TEST(HalfHourSlots, RowsFeedTheirSlotWithRunningAmounts)
{
    const QList<tVQFilaHora> font = {{S("10:05"), Money::fromUnits(1000 * 100)},
                                     {S("10:20"), Money::fromUnits(250 * 100)},
                                     {S("10:40"), Money::fromUnits(300 * 100)},
                                     {S("A0:10"), Money::fromUnits(700 * 100)}};
    // Each source row gives one output row, not one per slot: 10:20 repeats the slot of 10:05 with
    // 1000 + 250 = 1250, and 10:40 restarts at 300.
    const QList<tVQFilaFranja> r = FrangesHoraries(font);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.at(0).HoraIF, S("10:00 - 10:30"));
    EXPECT_EQ(r.at(0).ImportHora, Money::fromUnits(1000 * 100));
    EXPECT_EQ(r.at(1).HoraIF, S("10:00 - 10:30"));
    EXPECT_EQ(r.at(1).ImportHora, Money::fromUnits(1250 * 100));
    // A new slot starts its amount again.
    EXPECT_EQ(r.at(2).HoraIF, S("10:30 - 11:00"));
    EXPECT_EQ(r.at(2).ImportHora, Money::fromUnits(300 * 100));
    EXPECT_EQ(r.at(3).HoraIF, S("A0:00 - A0:30"));
    EXPECT_EQ(r.at(3).ImportHora, Money::fromUnits(700 * 100));
}

TEST(HalfHourSlots, ARowAtOrAfterTheLastLabelEndsTheReport)
{
    // Drives the step by hand to see its cursor. "C4:00" only closes the last slot and opens none,
    // so that row stops the walk and "C5:10" is not reached.
    tVQESPOHoresVariables v;
    const QList<tVQFilaHora> font = {{S("23:50"), Money::fromUnits(100 * 100)}, {S("C4:00"), Money::fromUnits(200 * 100)},
                                     {S("C5:10"), Money::fromUnits(300 * 100)}};
    QList<tVQFilaFranja> r;
    qsizetype pos = 0;
    EXPECT_TRUE(v.SeguentFranja(font, pos, r));
    EXPECT_EQ(pos, 1);
    EXPECT_FALSE(v.SeguentFranja(font, pos, r));
    // The refused row is neither consumed nor added: the position stays on it and the result keeps
    // its single row.
    EXPECT_EQ(pos, 1);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).HoraIF, S("23:30 - A0:00"));
    EXPECT_EQ(FrangesHoraries(font).size(), 1);
}

TEST(HalfHourSlots, ABlankTimeFallsBeforeMidnight)
{
    // Blanks sort below "00:00", so the row is kept in a slot that ends at midnight; only that end
    // is checked, not how its start is written.
    const QList<tVQFilaFranja> r = FrangesHoraries({{S("  "), Money::fromUnits(500 * 100)}, {S("00:10"), Money::fromUnits(100 * 100)}});
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r.at(0).HoraIF.endsWith(S("- 00:00")));
    EXPECT_EQ(r.at(1).HoraIF, S("00:00 - 00:30"));
}

// The flags of the listed rows: "T" ticket, "M" manual movement, "S" opening.
struct CasMoviments {
    const char* nom;
    QList<tVQFilaDiari> files;
    // When true, openings and the closing's own movements are left out; a movement is recognised
    // by its description.
    bool nomesCobPag;
    // Position in the source list, not in the output, with "S" on the row that starts a new cash
    // period.
    QList<std::pair<qsizetype, QString>> esperat;
};

TEST(CashMovements, PeriodBoundariesAreMarkedOnTheFirstRowOfEachPeriod)
{
    // The closing's descriptions in both languages, since the journal may hold rows written in
    // either.
    const QStringList textsZ = {S("Retirada de caja"), S("Fondo de caja"), S("Cash withdrawal"), S("Cash float")};
    const tVQFilaDiari t{S("T"), S("S"), S("Ticket")};
    const tVQFilaDiari obertura{S("S"), S("N"), S("Fondo de caja")};
    const tVQFilaDiari retirada{S("M"), S("S"), S("Retirada de caja")};
    const tVQFilaDiari retiradaAngles{S("M"), S("S"), S("Cash withdrawal")};
    const tVQFilaDiari altre{S("M"), S("S"), S("Pago proveedor")};
    // A skipped opening hands its mark to the next listed row: in "openings skipped" rows 1 and 2
    // go, row 3 takes "S" and row 4 is back to "N". The first listed row has "N" even when it is
    // an opening.
    const CasMoviments casos[] = {
        {"openings listed", {t, t, obertura, t}, false, {{0, S("N")}, {1, S("N")}, {2, S("S")}, {3, S("N")}}},
        {"openings skipped", {t, retirada, obertura, t, t}, true, {{0, S("N")}, {3, S("S")}, {4, S("N")}}},
        {"an opening right after a ticket, skipped", {t, obertura, t}, true, {{0, S("N")}, {2, S("S")}}},
        {"a withdrawal in the second language is skipped too", {t, retiradaAngles, obertura, t}, true, {{0, S("N")}, {3, S("S")}}},
        {"another closed movement is listed", {t, altre, t}, true, {{0, S("N")}, {1, S("N")}, {2, S("N")}}},
        {"without the option the Z rows are listed", {t, retirada, t}, false, {{0, S("N")}, {1, S("N")}, {2, S("N")}}},
        {"two flags never follow each other", {obertura, obertura, t}, false, {{0, S("N")}, {1, S("S")}, {2, S("N")}}},
        {"nothing left after skipping", {obertura, retirada}, true, {}},
    };
    for (const CasMoviments& c : casos)
        EXPECT_EQ(FilesMovimentsCaixa(c.files, c.nomesCobPag, textsZ), c.esperat) << c.nom;
}

TEST(CashMovements, MixedCurrenciesStopTheGrandAndTerminalTotals)
{
    // Every run starts from fresh variables, and the flags are read after the last row, so the
    // terminal flag speaks of the last terminal only.
    auto run = [](const QList<std::pair<const char*, const char*>>& files, bool& total, bool& terminal) {
        TKDMOCAVariables v;
        // Rates by payment code. A rate of 0 counts as 1, as do a blank code and one that is not
        // in this table.
        v.Canvis = {{S("VI"), 1.0}, {S("TA"), 0.0}, {S("US"), 2.0}};
        for (const auto& [ter, moneda] : files)
            v.MiraMoneda(S(ter), S(moneda));
        total = v.ImprimirTotal;
        terminal = v.ImpTotalTerminal;
    };
    bool total = false, terminal = false;
    run({{"A", ""}, {"A", "VI"}, {"A", "TA"}, {"A", "XX"}}, total, terminal);  // cash, rates 1 and 0, unknown code
    EXPECT_TRUE(total);
    EXPECT_TRUE(terminal);
    // Rate 1 followed by rate 2 on one terminal clears both flags.
    run({{"A", ""}, {"A", "US"}}, total, terminal);
    EXPECT_FALSE(total);
    EXPECT_FALSE(terminal);
    // Another terminal starts its own total again.
    run({{"A", ""}, {"A", "US"}, {"B", "US"}, {"B", "US"}}, total, terminal);
    // The grand total stays off once rates have mixed, while B, with both its rows at rate 2, can
    // still be totalled.
    EXPECT_FALSE(total);
    EXPECT_TRUE(terminal);
    EXPECT_TRUE(MateixCanvi(0, 1));
    EXPECT_FALSE(MateixCanvi(1, 2));
}

TEST(SalesStatistics, DaysAndWaitersAreCountedAsRowsArrive)
{
    tVQESPOVariables d;
    const QDate a(2026, 3, 1), b(2026, 3, 2);
    EXPECT_EQ(d.UltimoDia(a), a);
    EXPECT_EQ(d.UltimoDia(a), a);
    EXPECT_EQ(d.UltimoDia(b), b);
    EXPECT_EQ(d.Dies, 2);

    // Waiter 1 closes with two days, which pass to UltDiesCambrer when waiter 2 arrives. Days are
    // counted on a change of date, not as distinct dates: going back to the first date adds one,
    // so two dates give a total of 3.
    tVQESPOVariables w;
    w.Mesas(1, a);
    w.Mesas(1, b);
    w.Mesas(2, b);  // the same date as the waiter before: not counted again
    w.Mesas(2, a);
    EXPECT_EQ(w.Cambrers, 2);
    EXPECT_EQ(w.UltDiesCambrer, 2);
    EXPECT_EQ(w.DiesCambrer, 1);
    EXPECT_EQ(w.DiesTotals, 3);
}

TEST(SalesStatistics, LayoutChoice)
{
    // Choices 2 and 3 are crossed with the layout numbers: 2 takes 04 and 3 takes 03.
    EXPECT_EQ(NomLayoutEstadistiques(0), S("VQESPO01"));
    EXPECT_EQ(NomLayoutEstadistiques(1), S("VQESPO02"));
    EXPECT_EQ(NomLayoutEstadistiques(2), S("VQESPO04"));
    EXPECT_EQ(NomLayoutEstadistiques(3), S("VQESPO03"));
    // The first layout needs period 1 with no month given; a month, or period 0, leads to the
    // second.
    EXPECT_EQ(NomLayoutConsum(1, QString()), S("VQCOSU01"));
    EXPECT_EQ(NomLayoutConsum(1, S("3")), S("VQCOSU02"));
    EXPECT_EQ(NomLayoutConsum(0, QString()), S("VQCOSU02"));
}

TEST(TicketCopiesOnA4, CopiesAcrossTheSheet)
{
    // The counts match the whole widths that fit in A4's 21 cm: 21 / 6 = 3.5 gives 3 and 21 / 4.8
    // = 4.375 gives 4. A zero width still gives one copy.
    EXPECT_EQ(CopiesPerFilaA4(8.0), 2);
    EXPECT_EQ(CopiesPerFilaA4(7.99999999), 2);
    EXPECT_EQ(CopiesPerFilaA4(6.0), 3);
    EXPECT_EQ(CopiesPerFilaA4(4.8), 4);
    EXPECT_EQ(CopiesPerFilaA4(21.0), 1);
    EXPECT_EQ(CopiesPerFilaA4(0.0), 1);
}

TEST(TicketCopiesOnA4, BandsBecomeFramedLabels)
{
    // Empties the report of whatever bands it is created with, so that the five added below are
    // the only ones laid out.
    tLLInforme informe;
    while (informe.Bandas->Count() > 0)
        informe.Bandas->AlliberaComponent(informe.Bandas->Items(0));
    // The returned pointers are read again after the layout, which has to change these bands in
    // place. Their 6.0 cm width is what yields three copies across.
    auto banda = [&](tLLTipoBanda tipus, double alt, const char* condicio = "") {
        tLLBanda* b = informe.Bandas->Afegeix();
        b->TipoBanda = tipus;
        b->HeightCm = alt;
        b->WidthCm = 6.0;
        b->FormulaCondicionImpresion = S(condicio);
        return b;
    };
    // The order of creation matters: the frame is closed on the band that comes just before the
    // conditional footer.
    tLLBanda* membrete = banda(tLLTB_MembretePagina, 2.0);
    tLLBanda* capcalera = banda(tLLTB_CabeceraGrupo, 1.0);
    tLLBanda* detall = banda(tLLTB_Detalle, 0.5);
    tLLBanda* peu = banda(tLLTB_PieGrupo, 0.8, "not es_copia_dina4");
    tLLBanda* final = banda(tLLTB_FinalInforme, 0.8);
    DisposaCopiesA4(informe);
    EXPECT_EQ(informe.Papel.Tipo, tLLTP_DINA4);
    EXPECT_DOUBLE_EQ(informe.Papel.MargenSuperiorCm, 1.0);
    EXPECT_DOUBLE_EQ(informe.Papel.MargenInferiorCm, 1.5);
    EXPECT_TRUE(informe.PautatManual);
    // The page header is not repeated per copy, so it keeps its width and gets no labels.
    EXPECT_EQ(membrete->NumeroEtiquetasLinea, 0);
    EXPECT_DOUBLE_EQ(membrete->WidthCm, 6.0);
    for (tLLBanda* b : {capcalera, detall, peu, final}) {
        EXPECT_EQ(b->NumeroEtiquetasLinea, 3);
        EXPECT_TRUE(b->EtiquetasOrdenImpresionVertical);
        // Each label is 0.2 cm wider than the original 6.0 cm band.
        EXPECT_DOUBLE_EQ(b->WidthCm, 6.2);
    }
    // Lines come back in the order the band holds them, so the positions checked below also fix
    // the order in which the frame is drawn.
    auto linies = [](tLLBanda* b) {
        QList<tLLLinea*> r;
        for (int k = 0; k < b->ItemCount(); ++k)
            if (auto* l = dynamic_cast<tLLLinea*>(b->Item(k)))
                r << l;
        return r;
    };
    EXPECT_TRUE(linies(membrete).isEmpty());
    // The group header: a top line and two sides; the detail: two sides and the closing line before
    // the band that prints only outside the copies.
    ASSERT_EQ(linies(capcalera).size(), 3);
    EXPECT_EQ(linies(capcalera).at(0)->OrientacionLinea, tLLolHorizontal);
    EXPECT_DOUBLE_EQ(linies(capcalera).at(0)->WidthCm, 6.2);
    // The right side stands 0.1 cm inside the 6.2 cm label.
    EXPECT_DOUBLE_EQ(linies(capcalera).at(2)->LeftCm, 6.1);
    ASSERT_EQ(linies(detall).size(), 3);
    EXPECT_EQ(linies(detall).at(2)->OrientacionLinea, tLLolHorizontal);
    // The closing line lies 0.2 cm below the detail's original height of 0.5 cm.
    EXPECT_DOUBLE_EQ(linies(detall).at(2)->TopCm, 0.7);
    for (tLLLinea* l : linies(detall)) {
        EXPECT_TRUE(l->LineaDePautat);
        EXPECT_EQ(l->ColorLinea, 0xC0C0C0);
    }
    // Neither band after the closing line takes part in the frame, although both were given
    // labels.
    EXPECT_TRUE(linies(peu).isEmpty());
    EXPECT_TRUE(linies(final).isEmpty());
}

TEST(CashReportConditions, TypedCodesStayConstants)
{
    // No terminal typed means all of them, written as a condition that is true for every row.
    EXPECT_EQ(ExpressioTerminalCaixa(QString()), S("(1=1)"));
    EXPECT_EQ(ExpressioTerminalCaixa(S("CAJA1")), S("(J_TERMINAL='CAJA1')"));
    // The typed quote is doubled, so the whole text, parenthesis and OR included, stays inside one
    // literal.
    EXPECT_EQ(ExpressioTerminalCaixa(S("X') OR (1=1")), S("(J_TERMINAL='X'') OR (1=1')"));
    // With all payment methods asked for, the code is ignored even when one is given.
    EXPECT_EQ(ExpressioMonedaCaixa(true, S("VI")), S("(1=1)"));
    // Cash: no means, or a means of the cash kind.
    EXPECT_EQ(ExpressioMonedaCaixa(false, QString()), CondicioEfectiuCaixa());
    // Three quotes end the literal: two stand for the typed one and the third closes it.
    EXPECT_EQ(ExpressioMonedaCaixa(false, S("V'")), S("(J_MONEDA='V''')"));
}

}  // namespace
