// The manufacturing-order store on a company of each engine: the grid layout and its arithmetic,
// numbering, saving at a phase and at the finish with the stock read back, batches proposed and
// assigned oldest first with row splits, typed batches, stock states when finishing, rescaling
// to a new quantity, a number taken by another workstation and a failure in the middle of a save.
#include "EmpresaProva.h"
#include "KD.Operacions.Fabricacio_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;


namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }
// Grid cells hold amounts as the text written by MonedaAText. Passing them through Money gives the
// point form used in the expected values, whatever separator the cell uses.
QString P(const QString& cella) { return MonedaATextAmbPunt(TextAMoneda(cella)); }

// Columns 2 and 3 depend on the options and the rest moves to make room. With a supplier reference
// the date follows at position 3 and there are 9 visible columns; with a configurable or batch
// column it moves to 4 and there are 10.
TEST(FabricacioColumnes, LayoutFollowsTheLineOptions)
{
    struct Cas {
        TKDOpcionsEspecials12 o12;
        TKDOpcionsEspecials1 o1;
        TKDOpcionsEspecials2 o2;
        tKDFAGOColumna segona, tercera;  // kinds in columns 2 and 3
        int data, visibles, configurables;
    };
    const Cas casos[] = {
        {topc12_ReferenciaProveidor, topc1_Cap, topc2_Cap, fcRefProveidor, fcData, 3, 9, 134},
        {topc12_Cap, topc1_Configurable, topc2_Cap, fcConfigurable1, fcBuida2, 4, 10, 140},
        {topc12_Cap, topc1_Cap, topc2_Trazabilitat, fcBuida1, fcPartida, 4, 10, 180},
    };
    for (const Cas& c : casos) {
        tKDFAGOConfColumnesaReixa conf;
        ConfiguraColumnesFabricacio(c.o12, c.o1, c.o2, conf);
        EXPECT_EQ(conf.TipusDeColumna(2), c.segona);
        EXPECT_EQ(conf.TipusDeColumna(3), c.tercera);
        EXPECT_EQ(conf.Posicio[fcData], c.data);
        EXPECT_EQ(conf.ColumnesVisibles, c.visibles);
        // Five further columns follow the visible ones under each of these options, and fcImport
        // stays the last visible one.
        EXPECT_EQ(conf.ColumnesTotals, c.visibles + 5);
        EXPECT_EQ(conf.AmpladaCampsConfigurables, c.configurables);
        EXPECT_EQ(conf.TipusDeColumna(c.visibles - 1), fcImport);
    }
}

// Quantity and amount are rounded separately from the exact product. For 0.5 with 33 % waste the
// quantity 0.665 becomes 1 at no decimals, but the amount is 0.665 x 1.5 = 0.9975, so 1; working
// from the rounded quantity would give 1.5.
TEST(FabricacioColumnes, WasteQuantityAndAmountRoundOneWay)
{
    struct Cas {
        int merma;
        const char *q, *preu;
        int decCant, decPreu;
        const char *ambMerma, *import;
    };
    const Cas casos[] = {
        {5, "10", "2", 2, 2, "10.5", "21"},
        {5, "1.23", "1", 2, 2, "1.29", "1.29"},        // 1.2915
        {5, "1.23", "1", 3, 4, "1.292", "1.2915"},
        {0, "3", "0.333", 2, 2, "3", "1"},
        {33, "0.5", "1.5", 0, 2, "1", "1"},             // 0.665 -> 1; 0.9975 -> 1
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(QuantitatAmbMerma(c.merma, D(c.q), c.decCant), D(c.ambMerma)) << c.q << " " << c.merma;
        EXPECT_EQ(ImportAmbMerma(c.merma, D(c.preu), D(c.q), c.decPreu), D(c.import)) << c.q << " " << c.preu;
    }
}

// Fixture for the order store. SetUp creates an article PAN with a three-line recipe, its
// components and a customer. The usual path in the tests is CarregaComposicio for the rows,
// PosaEstatsStock for their stock effect, ActualitzaEstocsPendents for the preview while editing,
// and Grava to store; the helpers then read stock and batches back from the tables.
class Fabricacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        CreaVenedorZero();
        // Two decimals for prices and quantities fix the rounding that the tests expect, such as
        // 1.2915 becoming 1.29. The refresh that follows makes the context see the new values.
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2, I_TRAZABI='S'");
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (7,'PANADERIA SOL',0)");
        // Only PAN gets A_ESCAND 'S', as it is the one with a recipe. Stocks start at zero, so a
        // later figure is exactly the effect of the orders in the test.
        for (auto [codi, cost] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"PAN", "3"}, {"HARINA", "0.5"}, {"SAL", "2"}, {"LEVADURA", "4"}})
            Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_P_COMPRA,A_EXISTEN,A_ENT_PEND,A_SAL_PEND,A_ESCAND) "
                    "VALUES (:c,:c,:p,0,0,0,:e)",
                    {{"c", QString::fromLatin1(codi)}, {"p", QVariant::fromValue(D(cost))},
                     {"e", QString::fromLatin1(codi) == QLatin1String("PAN") ? "S" : "N"}});
        // PAN: 2 of flour (phase 1, waste 10), 1 of salt (phase 9), 0.25 of yeast (phase 5).
        int linia = 0;
        for (auto [codi, q, fase, merma] : std::initializer_list<std::tuple<const char*, const char*, int, int>>{
                 {"HARINA", "2", 1, 10}, {"SAL", "1", 9, 0}, {"LEVADURA", "0.25", 5, 0}})
            Executa("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE,E_MERMA) "
                    "VALUES ('PAN',:l,:c,:c,:q,:f,:m)",
                    {{"l", ++linia}, {"c", QString::fromLatin1(codi)}, {"q", QVariant::fromValue(D(q))}, {"f", fase},
                     {"m", merma}});
        b = std::make_unique<tKDFAGO_B>(context);
        // The traceability option gives the grid its batch column, which the batch tests need.
        b->SetConfCol(topc12_Cap, topc1_Cap, topc2_Trazabilitat);
    }

    // Header of an order for PAN and customer 7, by default 3 units. Phase date and delivery date
    // are fixed; batch and stock flag keep their defaults until a test sets them.
    tKDFAGOCapcalera Cap(qint64 numero, int fase, const char* quantitat = "3")
    {
        tKDFAGOCapcalera c;
        c.Numero = numero;
        c.Client = 7;
        c.Codi = QStringLiteral("PAN");
        c.Descripcio = QStringLiteral("PAN");
        c.Quantitat = D(quantitat);
        c.Fase = fase;
        c.DataFase = QDate(2026, 3, 10);
        c.DataEntrega = QDate(2026, 3, 20);
        return c;
    }
    // Stock, pending entries and pending exits of an article, as "existen|entrada|salida".
    QString Stock(const char* codi)
    {
        // The same query serves before and after saving: it shows the effect of an order under
        // edit as well as that of a stored one, so the two can be compared directly.
        dal::Query q(Empresa(), "SELECT A_EXISTEN,A_ENT_PEND,A_SAL_PEND FROM KDART WHERE A_CODIGO=:c");
        q.SetParam("c", QString::fromLatin1(codi));
        EXPECT_TRUE(q.Open());
        return QStringLiteral("%1|%2|%3").arg(MonedaATextAmbPunt(VariantAMoneda(q.Value(0))),
                                                MonedaATextAmbPunt(VariantAMoneda(q.Value(1))),
                                                MonedaATextAmbPunt(VariantAMoneda(q.Value(2))));
    }
    QString Lot(const char* codi, const char* partida)
    {
        return MonedaATextAmbPunt(VariantAMoneda(
            Valor("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO=:c AND Z_PARTIDA=:p",
                  {{"c", QString::fromLatin1(codi)}, {"p", QString::fromLatin1(partida)}})));
    }
    // Puts stock into batches without touching the article's own stock. The date matters, since
    // assignment goes from the oldest batch to the newest.
    void Lots(const char* codi, std::initializer_list<std::tuple<const char*, const char*, QDate>> lots)
    {
        for (auto [partida, q, data] : lots)
            Executa("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES (:c,:p,:d,:q)",
                    {{"c", QString::fromLatin1(codi)}, {"p", QString::fromLatin1(partida)}, {"d", data},
                     {"q", QVariant::fromValue(D(q))}});
    }
    // A free row, not taken from a recipe, with no waste and a price of 1, so its amount equals
    // its quantity. RecalculaFila must come last because it works out the derived cells from those
    // set above.
    tKDFAGOFila Fila(const char* codi, const char* q, const char* fase = "1")
    {
        tKDFAGOFila f;
        f[fcCodi] = QString::fromLatin1(codi);
        f[fcDescripcio] = QString::fromLatin1(codi);
        f[fcQuantitat] = MonedaAText(D(q));
        f[fcFase] = QString::fromLatin1(fase);
        f[fcMerma] = QStringLiteral("0");
        f[fcPreu] = MonedaAText(D("1"));
        b->RecalculaFila(f);
        return f;
    }
    // "batch quantity" of every row.
    static QStringList Partides(const tKDFAGOFiles& fs)
    {
        QStringList r;
        for (const tKDFAGOFila& f : fs)
            r << f[fcPartida] + u' ' + P(f[fcQuantitat]);
        return r;
    }

    std::unique_ptr<tKDFAGO_B> b;
};

TEST_P(Fabricacio, NumbersEndAt999998AndATypedNumberMayBe999999)
{
    // Zero asks Alta to propose a number; any other value is checked as typed by the user.
    qint64 n = 0;
    ASSERT_TRUE(b->Alta(n));
    EXPECT_EQ(n, 1);
    tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    // Saving under 999997 directly moves the highest number near the limit without creating the
    // orders in between.
    ASSERT_TRUE(b->Grava(Cap(999997, 1), fs, false)) << b->MissatgeError.toStdString();
    n = 0;
    ASSERT_TRUE(b->Alta(n));
    EXPECT_EQ(n, 999998);
    ASSERT_TRUE(b->Grava(Cap(999998, 1), fs, false)) << b->MissatgeError.toStdString();
    n = 0;
    // With 999998 in use no number can be proposed, although 999999 is free and is accepted when
    // typed. Typing 999998 fails because that order exists.
    EXPECT_FALSE(b->Alta(n));
    n = 999999;
    EXPECT_TRUE(b->Alta(n));
    n = 999998;
    EXPECT_FALSE(b->Alta(n));
}

TEST_P(Fabricacio, RecipeIsExplodedWithWasteDatesAndCosts)
{
    const tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("3"), QDate(2026, 3, 10), 0);
    ASSERT_EQ(fs.size(), 3);
    // Rows follow the recipe's line order, not the phases. Flour: 2 x 3 = 6, with 10 % waste 6.6,
    // at a cost of 0.5 gives 3.3.
    EXPECT_EQ(fs[0][fcCodi], "HARINA");
    EXPECT_EQ(P(fs[0][fcQuantitat]), "6");
    EXPECT_EQ(P(fs[0][fcQuantitatAmbMerma]), "6.6");
    EXPECT_EQ(P(fs[0][fcImport]), "3.3");
    EXPECT_EQ(fs[0][fcData], "10/03/26");
    EXPECT_EQ(fs[2][fcFase], "5");
    EXPECT_EQ(P(fs[2][fcQuantitat]), "0.75");
    // Salt adds 3 x 2 = 6 and yeast 0.75 x 4 = 3.
    EXPECT_EQ(b->ValorComposicio(fs), D("12.3"));  // 3.3 + 6 + 3 at a quantity of 3
    // SAL appears in KDESC only as a component, so it has no recipe of its own and gives no rows.
    EXPECT_TRUE(b->CarregaComposicio("SAL", D("1"), QDate(), 0).isEmpty());
}

TEST_P(Fabricacio, StockFollowsTheOrderThroughPhaseEightAndNine)
{
    tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("3"), QDate(2026, 3, 10), 0);
    tKDFAGOCapcalera cap = Cap(12, 8);
    cap.Partida = QStringLiteral("P1");
    // The order is new, so there are no stored rows to start from. This comes before the pending
    // stock is written.
    b->CarregaStocks(cap, {}, false);
    // At phase 8, flour (1) and yeast (5) are reached and get state 1, while salt (9) gets state
    // 4, an exit still pending.
    tKDFAGO_B::PosaEstatsStock(fs, cap.Fase, true, false);
    b->ActualitzaEstocsPendents(cap, fs);
    // While editing, the pending rows already show what the order will do.
    EXPECT_EQ(Stock("HARINA"), "-6.6|0|0");
    EXPECT_EQ(Stock("SAL"), "0|0|3");
    EXPECT_EQ(Stock("PAN"), "0|3|0");
    ASSERT_TRUE(b->Grava(cap, fs, false)) << b->MissatgeError.toStdString();
    // After the save the pending rows must be gone while the stock figures stay the same. If they
    // remained, the order's effect would count twice.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMOV").toInt(), 0);
    EXPECT_EQ(Stock("HARINA"), "-6.6|0|0");
    EXPECT_EQ(Stock("SAL"), "0|0|3");
    EXPECT_EQ(Stock("LEVADURA"), "-0.75|0|0");
    EXPECT_EQ(Stock("PAN"), "0|3|0");
    // Channel 'OC' holds the manufactured article and 'OS' the components. State 2 on the 'OC'
    // line is an entry still pending, matching the 3 in PAN's pending entries.
    EXPECT_EQ(Valor("SELECT L_ST_STOCK FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=12").toInt(), 2);

    tKDFAGOCapcalera llegida;
    tKDFAGOFiles linies;
    ASSERT_TRUE(b->Moure(tKDFAGOMoviment::PerNumero, 12, llegida, linies));
    EXPECT_EQ(llegida.Fase, 8);
    EXPECT_EQ(llegida.Partida, "P1");
    ASSERT_EQ(linies.size(), 3);
    EXPECT_EQ(linies[1][fcStStock], "4");
    // The rows go in as they were stored, before phase and states change, so that the new effect
    // replaces the old one. Flour must stay at -6.6; counting both would give -13.2.
    b->CarregaStocks(llegida, linies);
    llegida.Fase = 9;
    llegida.DataFase = QDate(2026, 3, 12);
    // Just the rows whose phase lies after 8 and up to 9 take the new date, so salt moves to 12
    // March and flour keeps 10 March.
    tKDFAGO_B::DataFasesNoves(linies, 8, 9, llegida.DataFase);
    tKDFAGO_B::PosaEstatsStock(linies, 9, true, true);
    b->ActualitzaEstocsPendents(llegida, linies);
    // Passing true saves over the existing order. Pending movements now become real: salt goes
    // from 3 pending to -3 in stock, PAN from 3 pending to 3 in stock, and batch P1 receives those
    // 3.
    ASSERT_TRUE(b->Grava(llegida, linies, true)) << b->MissatgeError.toStdString();
    EXPECT_EQ(Stock("SAL"), "-3|0|0");
    EXPECT_EQ(Stock("HARINA"), "-6.6|0|0");
    EXPECT_EQ(Stock("PAN"), "3|0|0");
    EXPECT_EQ(Lot("PAN", "P1"), "3");
    EXPECT_EQ(Valor("SELECT L_FECH_DOC FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=12 AND L_CODIGO='SAL'").toDate(),
              QDate(2026, 3, 12));
    EXPECT_EQ(Valor("SELECT L_FECH_DOC FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=12 AND L_CODIGO='HARINA'").toDate(),
              QDate(2026, 3, 10));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMOV").toInt(), 0);
    // Several warehouses off: warehouse 0 on both channels.
    EXPECT_EQ(Valor("SELECT L_ALMACEN_E FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=12").toInt(), 0);
    EXPECT_EQ(Valor("SELECT MAX(L_ALMACEN_S) FROM KDLIN WHERE L_CANAL='OS' AND L_NUM_DOC=12").toInt(), 0);
}

TEST_P(Fabricacio, PendingAndStoredStockAgreeOnRoundedWaste)
{
    // 1.23 with 5 % waste is 1.2915, which the grid shows as 1.29. The preview and the saved order
    // must both move 1.29, or the stock would shift slightly on saving.
    Executa("UPDATE KDESC SET E_CANT_SIM=1.23, E_MERMA=5 WHERE E_COD_SIM='HARINA'");
    tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    EXPECT_EQ(P(fs[0][fcQuantitatAmbMerma]), "1.29");
    tKDFAGOCapcalera cap = Cap(4, 1, "1");
    b->CarregaStocks(cap, {}, false);
    tKDFAGO_B::PosaEstatsStock(fs, 1, true, false);
    b->ActualitzaEstocsPendents(cap, fs);
    EXPECT_EQ(Stock("HARINA"), "-1.29|0|0");
    ASSERT_TRUE(b->Grava(cap, fs, false));
    EXPECT_EQ(Stock("HARINA"), "-1.29|0|0");
}

TEST_P(Fabricacio, BatchesAreAssignedOldestFirstSplittingRows)
{
    // Each batch list is short enough to run out: flour has 5 + 10, salt 1.2 + 2. Yeast has a
    // single batch, which also serves the PartidaUnica check below.
    Lots("HARINA", {{"A", "5", QDate(2026, 1, 1)}, {"B", "10", QDate(2026, 2, 1)}});
    Lots("SAL", {{"S1", "1.2", QDate(2026, 1, 1)}, {"S2", "2", QDate(2026, 1, 5)}});
    Lots("LEVADURA", {{"V", "20", QDate(2026, 1, 1)}});
    struct Cas {
        tKDFAGOFiles files;
        int fila, fase;
        QStringList esperat;
    };
    // 12 of flour takes all 5 of A and 7 of B, so one row becomes two. In the second case another
    // row already uses 3 of A, which leaves 2 for the row being assigned and then 10 of B. When
    // the batches run out, the rest stays in a row without a batch: 5 - 1.2 - 2 = 1.8.
    const Cas casos[] = {
        {{Fila("HARINA", "12")}, 0, 1, {"A 5", "B 7"}},
        {{Fila("HARINA", "3"), Fila("HARINA", "12")}, 1, 1, {"A 3", "A 2", "B 10"}},
        {{Fila("SAL", "2.5")}, 0, 1, {"S1 1.2", "S2 1.3"}},
        {{Fila("LEVADURA", "4")}, 0, 1, {"V 4"}},
        {{Fila("LEVADURA", "4", "5")}, 0, 3, {" 4"}},  // its phase is still ahead
        {{Fila("SAL", "5")}, 0, 1, {"S1 1.2", "S2 2", " 1.8"}},  // not enough stock
    };
    // The case is copied because the assignment changes its rows. Assigning doesn't lower the
    // stored batches, so every case starts from the same stock.
    for (Cas c : casos) {
        if (c.files.size() > 1)
            c.files[0][fcPartida] = QStringLiteral("A");
        b->AssignaPartidesFila(c.files, c.fila, c.fase);
        EXPECT_EQ(Partides(c.files), c.esperat);
    }
    // Finishing with batches walks every reached row; the box unchecked assigns none.
    tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    tKDFAGOCapcalera cap = Cap(1, 5, "1");
    cap.RebaixaExistencia = false;
    b->AssignaPartidesOrdre(fs, cap);
    EXPECT_EQ(Partides(fs), QStringList({" 2", " 1", " 0.25"}));
    // The order is at phase 5, so flour and yeast get their batches, while salt at phase 9 isn't
    // reached and stays without one.
    cap.RebaixaExistencia = true;
    b->AssignaPartidesOrdre(fs, cap);
    EXPECT_EQ(Partides(fs), QStringList({"A 2", " 1", "V 0.25"}));
    EXPECT_EQ(b->PartidaUnica("LEVADURA"), "V");
    // Flour has two batches, so there is no single one to propose and the answer is empty.
    EXPECT_EQ(b->PartidaUnica("HARINA"), "");
}

TEST_P(Fabricacio, TypedBatchSplitsAShortRowAndNeverEmptiesIt)
{
    Lots("HARINA", {{"L", "4", QDate(2026, 1, 1)}, {"CERO", "0", QDate(2026, 1, 2)}});
    tKDFAGOFiles fs{Fila("HARINA", "10")};
    bool noExisteix = false;
    // The batch is typed in lower case and found as "L". It holds 4 of the 10 needed, so the row
    // is cut to 4 and a new row keeps the other 6.
    ASSERT_TRUE(b->ValidaPartidaFila(fs, 0, "l", noExisteix));
    EXPECT_EQ(Partides(fs), QStringList({"L 4", " 6"}));
    EXPECT_EQ(P(fs[0][fcImport]), "4");
    // Batch CERO exists with no stock. Splitting would leave a row of quantity 0, so the row keeps
    // its 6 and takes the batch.
    ASSERT_TRUE(b->ValidaPartidaFila(fs, 1, "CERO", noExisteix));
    EXPECT_EQ(Partides(fs), QStringList({"L 4", "CERO 6"}));
    // An unknown batch is refused and the flag is set, which lets the caller tell this case from
    // other refusals and offer to create the batch.
    EXPECT_FALSE(b->ValidaPartidaFila(fs, 1, "NUEVA", noExisteix));
    EXPECT_TRUE(noExisteix);
    EXPECT_TRUE(b->CreaNovaPartida("HARINA", "NUEVA", QDate(2026, 3, 1), true));
    EXPECT_FALSE(b->CreaNovaPartida("HARINA", "NUEVA", QDate(2026, 3, 1)));  // exists already
    ASSERT_TRUE(b->ValidaPartidaFila(fs, 1, "NUEVA", noExisteix));
    EXPECT_EQ(Partides(fs), QStringList({"L 4", "NUEVA 6"}));
    EXPECT_TRUE(b->ActualitzaDataPartida("HARINA", "NUEVA", QDate(2026, 4, 1)));
    // The first value returned for a batch is its date, here the one just changed.
    EXPECT_EQ(b->ValidaPartida("HARINA", "NUEVA").value(0).toDate(), QDate(2026, 4, 1));
}

TEST_P(Fabricacio, FinishingSetsStockStatesCleansRowsAndDatesNewPhases)
{
    // Phases 1, 3 and 5, so that an order at phase 3 has one row behind it, one exactly at its
    // phase and one still ahead.
    tKDFAGOFiles fs{Fila("HARINA", "1", "1"), Fila("SAL", "1", "3"), Fila("LEVADURA", "1", "5")};
    auto estats = [&] {
        QStringList r;
        for (const tKDFAGOFila& f : fs)
            r << f[fcStStock];
        return r;
    };
    tKDFAGO_B::PosaEstatsStock(fs, 3, true, false);
    EXPECT_EQ(estats(), QStringList({"1", "1", "4"}));
    // When stock is not to be lowered, every row gets state 0, including the one that was pending.
    tKDFAGO_B::PosaEstatsStock(fs, 3, false, false);
    EXPECT_EQ(estats(), QStringList({"0", "0", "0"}));
    // Modifying an order does not start consuming rows saved without stock effect.
    fs[0][fcStStock] = QStringLiteral("1");
    // At phase 5 all three rows are reached, but with the last argument true a row at 0 stays at 0
    // and just the first one keeps its 1.
    tKDFAGO_B::PosaEstatsStock(fs, 5, true, true);
    EXPECT_EQ(estats(), QStringList({"1", "0", "0"}));

    for (tKDFAGOFila& f : fs)
        f[fcData] = QStringLiteral("01/03/26");
    // Going from phase 3 to 5 dates the phase 5 row alone. Phase 3 had already been reached, so
    // its row keeps the earlier date.
    tKDFAGO_B::DataFasesNoves(fs, 3, 5, QDate(2026, 3, 15));
    EXPECT_EQ(fs[0][fcData], "01/03/26");
    EXPECT_EQ(fs[1][fcData], "01/03/26");
    EXPECT_EQ(fs[2][fcData], "15/03/26");

    tKDFAGOFila nomesCodi;
    nomesCodi[fcCodi] = QStringLiteral("SAL");
    fs << nomesCodi << tKDFAGOFila();
    // A row with a code and nothing else is dropped, as is a wholly empty one, leaving the three
    // complete rows.
    tKDFAGO_B::NetejaFiles(fs);
    EXPECT_EQ(fs.size(), 3);
}

TEST_P(Fabricacio, QuantityZeroIsRefusedBeforeAnyRowIsRescaled)
{
    tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    fs << Fila("SAL", "7");  // a free row: no recipe quantity of its own
    // The check comes before any change: the flour row still has its 2 afterwards. Had it been
    // multiplied by zero, the quantity on screen would be lost.
    EXPECT_FALSE(b->RescalaQuantitats(fs, Money()));
    EXPECT_EQ(P(fs[0][fcQuantitat]), "2");
    // Rows are worked out again from the recipe quantity per unit: flour 2 x 10 = 20, or 22 with
    // waste, and yeast 0.25 x 10 = 2.5. The free row has no such quantity and keeps its 7.
    ASSERT_TRUE(b->RescalaQuantitats(fs, D("10")));
    EXPECT_EQ(P(fs[0][fcQuantitat]), "20");
    EXPECT_EQ(P(fs[0][fcQuantitatAmbMerma]), "22");
    EXPECT_EQ(P(fs[2][fcQuantitat]), "2.5");
    EXPECT_EQ(P(fs[3][fcQuantitat]), "7");
    // A split row keeps its own quantity too.
    Lots("HARINA", {{"A", "5", QDate(2026, 1, 1)}});
    // Batch A covers 5 of the 20, so the split leaves rows of 5 and 15. On rescaling to 1 the
    // original row returns to 2 by its recipe quantity, while the row created by the split stays
    // at 15.
    b->AssignaPartidesFila(fs, 0, 1);
    ASSERT_TRUE(b->RescalaQuantitats(fs, D("1")));
    EXPECT_EQ(P(fs[0][fcQuantitat]), "2");
    EXPECT_EQ(P(fs[1][fcQuantitat]), "15");
}

TEST_P(Fabricacio, MovesBetweenOrdersWithBoundNumbers)
{
    const tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    // The gaps between the numbers show that moving goes to the next existing order, not to the
    // next number.
    for (qint64 n : {3, 7, 9})
        ASSERT_TRUE(b->Grava(Cap(n, 1), fs, false));
    tKDFAGOCapcalera c;
    tKDFAGOFiles l;
    struct Cas {
        tKDFAGOMoviment m;
        qint64 des;
        qint64 esperat;  // 0: none
    };
    // Going past the first or the last order finds nothing and doesn't wrap around. Asking for 8
    // doesn't fall back to a neighbour such as 7 or 9.
    for (const Cas& k : {Cas{tKDFAGOMoviment::Primer, 0, 3}, Cas{tKDFAGOMoviment::Seguent, 3, 7},
                         Cas{tKDFAGOMoviment::Seguent, 7, 9}, Cas{tKDFAGOMoviment::Seguent, 9, 0},
                         Cas{tKDFAGOMoviment::Anterior, 3, 0}, Cas{tKDFAGOMoviment::Ultim, 0, 9},
                         Cas{tKDFAGOMoviment::PerNumero, 8, 0}}) {
        // Cleared before each move, so a number left by the previous one can't pass for a result.
        c = tKDFAGOCapcalera();
        EXPECT_EQ(b->Moure(k.m, k.des, c, l), k.esperat != 0);
        EXPECT_EQ(c.Numero, k.esperat);
    }
    EXPECT_EQ(c.Numero, 0);  // a move that finds nothing leaves the arguments
    ASSERT_TRUE(b->Moure(tKDFAGOMoviment::PerNumero, 7, c, l));
    EXPECT_EQ(c.Client, 7);
    EXPECT_EQ(b->NomClient(c.Client), "PANADERIA SOL");
    EXPECT_EQ(l.size(), 3);
}

TEST_P(Fabricacio, DeletingNeedsANumberAndAnEmptiedGridIsNotSavedSilently)
{
    const tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    ASSERT_TRUE(b->Grava(Cap(5, 1), fs, false));
    ASSERT_TRUE(b->Grava(Cap(6, 1), fs, false));
    // Number 0 is what an empty header carries. It must be refused and leave all 8 lines: two
    // orders with one 'OC' line and three 'OS' lines each.
    EXPECT_FALSE(b->Esborra(0));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL IN ('OC','OS')").toInt(), 8);
    // A grid with one blank row counts as empty. Saving it over order 5 must give the Buida error
    // and keep the 4 stored lines, so clearing the grid doesn't wipe the order.
    EXPECT_FALSE(b->Grava(Cap(5, 1), {tKDFAGOFila()}, true));
    EXPECT_EQ(b->TipusError, tKDFAGOError::Buida);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=5").toInt(), 4);
    // Deleting 5 removes the article line and its components, and order 6 keeps its 4 lines.
    ASSERT_TRUE(b->Esborra(5));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=5").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=6").toInt(), 4);
}

TEST_P(Fabricacio, ANumberTakenByAnotherWorkstationIsReportedAndTheNextIsFree)
{
    const tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("1"), QDate(2026, 3, 10), 0);
    // A second store on the same context plays the other workstation.
    tKDFAGO_B altre(context);
    altre.SetConfCol(topc12_Cap, topc1_Cap, topc2_Trazabilitat);
    qint64 n1 = 12, n2 = 12;
    // Both are granted 12 because Alta checks that the number is free but doesn't reserve it. The
    // clash can therefore show up only on saving.
    ASSERT_TRUE(b->Alta(n1));
    ASSERT_TRUE(altre.Alta(n2));
    ASSERT_TRUE(altre.Grava(Cap(12, 1), fs, false));
    // The second save must fail with its own error type, so the caller can offer another number.
    // L_TIPO_IVA on the 'OC' line holds the phase: a 1 shows that the first order survived and the
    // attempt at phase 2 wrote nothing over it.
    EXPECT_FALSE(b->Grava(Cap(12, 2), fs, false));
    EXPECT_EQ(b->TipusError, tKDFAGOError::ClauRepetida);
    EXPECT_EQ(Valor("SELECT L_TIPO_IVA FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=12").toInt(), 1);
    // The search sees the order saved by the other store and goes on to 13, under which the same
    // rows can then be saved.
    EXPECT_EQ(b->SeguentNumeroLliure(), 13);
    ASSERT_TRUE(b->Grava(Cap(13, 2), fs, false));
}

TEST_P(Fabricacio, AFailureMidSaveLeavesTheOrderAndTheStock)
{
    tKDFAGOFiles fs = b->CarregaComposicio("PAN", D("3"), QDate(2026, 3, 10), 0);
    tKDFAGO_B::PosaEstatsStock(fs, 8, true, false);
    ASSERT_TRUE(b->Grava(Cap(12, 8), fs, false));
    tKDFAGOCapcalera cap;
    tKDFAGOFiles linies;
    ASSERT_TRUE(b->Moure(tKDFAGOMoviment::PerNumero, 12, cap, linies));
    b->CarregaStocks(cap, linies);
    cap.Fase = 9;
    tKDFAGO_B::PosaEstatsStock(linies, 9, true, true);
    b->ActualitzaEstocsPendents(cap, linies);
    // Taken after the pending rows are written, so the figures to compare with already include the
    // change to phase 9 as shown while editing, not the stored state at phase 8.
    const QString harina = Stock("HARINA"), pan = Stock("PAN"), salPendent = Stock("SAL");
    const int pendents = Valor("SELECT COUNT(*) FROM KDMOV").toInt();
    b->OnAbansInsertLinia = [](int linia) {
        if (linia == 2)
            throw Exception(QStringLiteral("disco lleno"));
    };
    EXPECT_FALSE(b->Grava(cap, linies, true));
    EXPECT_EQ(b->TipusError, tKDFAGOError::Altres);
    EXPECT_TRUE(b->MissatgeError.contains("disco lleno"));
    // The four old lines must be back and the phase still 8, so the previous version of the order
    // remains whole.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=12").toInt(), 4);
    EXPECT_EQ(Valor("SELECT L_TIPO_IVA FROM KDLIN WHERE L_CANAL='OC' AND L_NUM_DOC=12").toInt(), 8);
    EXPECT_EQ(Stock("HARINA"), harina);
    EXPECT_EQ(Stock("PAN"), pan);
    EXPECT_EQ(Stock("SAL"), salPendent);
    // The pending rows must survive the failure as well, so the stock shown still matches the
    // order open on screen.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDMOV").toInt(), pendents);
}

// Gives the TEST_P tests above their engines; the two plain column tests don't depend on it.
EMPRESA_PROVA_MOTORS(Fabricacio);

}  // namespace
