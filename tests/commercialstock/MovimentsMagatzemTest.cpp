// Warehouse movements on every engine: the stock the company database keeps for adjustments,
// counts and transfers (read back from KDART, KDSMA and KDPAR), saving that replaces a movement
// whole or not at all, the pending stock of the user's open movements, numbering, the delete
// process under the movements' locks, the situation per warehouse, the articles that start a
// count and the cost breakdown.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Operacions.Magatzem_B.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

Money M(double v) { return Money::fromDouble(v); }

TEST(MovimentsMagatzem, ColumnLayoutFollowsTheLineVariables)
{
    // The options are given before adjustment. A transfer differs from the others in two ways: the
    // stock before is gone, and the source and destination warehouses stand before the quantity.
    struct Cas {
        const char* nom;
        bool traspas;
        TKDOpcionsEspecials12 p12;
        TKDOpcionsEspecials1 p1;
        TKDOpcionsEspecials2 p2;
        std::vector<int> items;  // the items shown, in column order
    } casos[] = {
        {"nothing set: the supplier reference", false, topc12_Cap, topc1_Cap, topc2_Cap,
         {itCodi, itDescripcio, itRefProv, itUbicacio, itExIni, itQuantitat, itPreu, itUsuari, itDescOrig}},
        {"boxes and lots", false, topc12_Cap, topc1_Caixes, topc2_Trazabilitat,
         {itCodi, itDescripcio, itCaixes, itPartida, itDataPartida, itUbicacio, itExIni, itQuantitat, itPreu, itUsuari,
          itDescOrig}},
        {"a transfer has no line warehouse nor stock before", true, topc12_Cap, topc1_NumMagatzem, topc2_Data,
         {itCodi, itDescripcio, itFechDoc, itUbicacio, itMagInicial, itMagFinal, itQuantitat, itPreu, itUsuari, itDescOrig}},
        {"serial numbers", false, topc12_NumFabricacio, topc1_Cap, topc2_Cap,
         {itCodi, itDescripcio, itNumFab, itUbicacio, itExIni, itQuantitat, itPreu, itUsuari, itDescOrig}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Copies, because the table is const here and the adjustment may change the three values.
        // The layout has to come from the adjusted ones, as in the transfer, where the line
        // warehouse option must leave no column.
        TKDOpcionsEspecials12 p12 = c.p12;
        TKDOpcionsEspecials1 p1 = c.p1;
        TKDOpcionsEspecials2 p2 = c.p2;
        AjustaOpcionsVariablesMoviment(p12, p1, p2);
        const tKDColumnesMoviment l = CalculaColumnesMoviment(c.traspas, p12, p1, p2);
        // Stops at a wrong count, so the loop below never asks for a column the layout doesn't
        // have.
        ASSERT_EQ(NumColumnesMoviment(l), int(c.items.size()));
        for (int col = 0; col < int(c.items.size()); ++col)
            EXPECT_EQ(DonaItemColumna(col, l), c.items[col]) << "column " << col;
    }
}

TEST(MovimentsMagatzem, QuantitiesShowTheCompanysDecimals)
{
    // Takes the separator in force instead of setting one, so the test doesn't depend on the
    // machine's regional settings.
    const QString sep(DonaSeparadorDecimal());
    EXPECT_EQ(TextQuantitatMoviment(M(3), 0), U("3"));
    EXPECT_EQ(TextQuantitatMoviment(M(-2.5), 2), U("-2") + sep + U("50"));
    // 0.125 is exact in binary, so this is a true half and shows that it goes up, to 0.13. The
    // next line shows that a negative value rounded to zero loses its sign.
    EXPECT_EQ(TextQuantitatMoviment(M(0.125), 2), U("0") + sep + U("13"));
    EXPECT_EQ(TextQuantitatMoviment(M(-0.004), 2), U("0") + sep + U("00"));
}

TEST(MovimentsMagatzem, CellRulesFollowTheLineTheSettingsAndTheRights)
{
    tKDOpcionsMoviment o;
    // The plain layout has no box column, yet boxes are switched on below: the rules for a cell
    // follow the setting, not whether the column is in the layout.
    o.Columnes = CalculaColumnesMoviment(false, topc12_Cap, topc1_Cap, topc2_Cap);
    o.Caixes = true;
    // "buida" is a line without an article and "original" the description the article has of its
    // own. "editable" and "inactiu" are separate answers: boxes on a blank line can't be edited
    // but keep the normal background, while a read-only item gets the inactive one. "ajuda" is the
    // number of the help text, which for the quantity depends on the kind of movement.
    struct Cas {
        const char* cas;
        int item;
        bool buida;
        const char* original;
        bool traspas, recompte, potCanviar;
        bool editable, inactiu, visible;
        int ajuda;
    } casos[] = {
        {"a code is always typed", itCodi, true, "", false, false, true, true, false, true, 4356},
        {"a blank line's description", itDescripcio, true, "", false, false, true, true, false, true, 4357},
        {"an article's description is its own", itDescripcio, false, "TORNILLO", false, false, true, false, false, true, 4357},
        {"unless it holds a _", itDescripcio, false, "TORNILLO_", false, false, true, true, false, true, 4357},
        {"the supplier reference is shown only", itRefProv, false, "", false, false, true, false, true, true, 4358},
        {"boxes on a line with an article", itCaixes, false, "", false, false, true, true, false, true, 4358},
        {"no boxes on a blank line", itCaixes, true, "", false, false, true, false, false, true, 4358},
        {"serial numbers off", itNumFab, false, "", false, false, true, false, true, true, 4358},
        {"one warehouse: no line warehouse", itMagatzem, false, "", false, false, true, false, true, true, 4358},
        {"the stock before is shown only", itExIni, false, "", false, false, true, false, true, true, 4360},
        {"the quantity of an adjustment", itQuantitat, false, "", false, false, true, true, false, true, 4361},
        {"the quantity of a count", itQuantitat, false, "", false, true, true, true, false, true, 4362},
        {"the quantity of a transfer", itQuantitat, false, "", true, false, true, true, false, true, 4365},
        {"no quantity on a blank line", itQuantitat, true, "", false, false, true, false, false, true, 4361},
        {"the destination", itMagFinal, false, "", true, false, true, true, false, true, 4364},
        {"the cost is hidden", itPreu, false, "", false, false, true, false, false, false, 0},
        {"without the right the grid is read only", itCodi, false, "", false, false, false, false, true, true, 4356},
    };
    for (const Cas& c : casos) {
        // The case name goes with each check instead of a SCOPED_TRACE, so a failure names the
        // rule that broke.
        const tKDPropietatsCellaMoviment p = PropietatsCellaMoviment(c.item, c.buida, U(c.original), o, c.traspas,
                                                                     c.recompte, c.potCanviar);
        EXPECT_EQ(p.Editable, c.editable) << c.cas;
        EXPECT_EQ(p.FonsInactiu, c.inactiu) << c.cas;
        EXPECT_EQ(p.Visible, c.visible) << c.cas;
        EXPECT_EQ(p.Ajuda, c.ajuda) << c.cas;
    }
}

// Each test starts from three articles: TORN with 7 in stock, 4 boxes and a cost of 2, TUERCA with
// 10 and SINCTRL with none. The tests save through the movement functions and then read the tables
// directly, so a wrong stock can't hide behind the code that wrote it.
class MovimentsBD : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The base SetUp may have skipped or failed, and this function would still go on to its
        // inserts without this check.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN,A_CAJ_EXI,A_P_C_PROM,A_CAMPVAR2) "
                  "VALUES ('TORN','TORNILLO','01A',7,4,2,'12')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) VALUES ('TUERCA','TUERCA','B02',10)"));
        // Location '00000' is what sets this article apart: movements of it are stored but don't
        // touch its stock, and it is not offered when a count is started.
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN) VALUES ('SINCTRL','SIN CONTROL','00000',0)"));
        // Clears the column settings and turns off warehouses, boxes, lots and serial numbers. The
        // tests switch on what they need, and the year 2026 decides which rows move stock.
        Opcions(U("I_EJERCIC=2026, I_MULTIALM='N', I_CAN_CAJ='N', I_TRAZABI='N', I_NUM_FAB='N', I_COM_CV12='', I_COM_CV1='', I_COM_CV2=''"));
    }

    // Company settings, then the layout they give.
    void Opcions(const QString& assignacions, bool traspas = false)
    {
        Executa(U("UPDATE KDINI SET ") + assignacions);
        context.RefrescaValorsTaulaINI();
        opcions = tKDOpcionsMoviment::DeLEmpresa(&context, traspas);
        opcions.Usuari = U("X");
    }

    // The description is the code itself, not the article's own text, so a loaded line that shows
    // TORNILLO as its original description must have read it from the article.
    static tKDCellesMoviment Linia(const char* codi, const char* quantitat)
    {
        tKDCellesMoviment c;
        c[itCodi] = U(codi);
        c[itDescripcio] = U(codi);
        c[itQuantitat] = U(quantitat);
        return c;
    }
    // The date falls within the company's year, 2026, so by default the lines move stock. A test
    // that needs another year changes it afterwards.
    tKDMoviment Moviment(qint64 numero, tKDTipusMoviment tipus, QList<tKDCellesMoviment> linies, int magatzem = 0)
    {
        tKDMoviment m;
        m.Numero = numero;
        m.Data = QDate(2026, 3, 10);
        m.Tipus = tipus;
        m.Magatzem = magatzem;
        m.Linies = linies;
        return m;
    }
    // The ASSERT leaves this helper only; the calling test goes on to its next line. With
    // "substitueix" the movement of the same number is replaced.
    void Grava(const tKDMoviment& m, bool substitueix = false)
    {
        const tKDErrorMoviment e = GravaMoviment(Empresa(), m, opcions, substitueix);
        ASSERT_EQ(e.Resultat, tKDResultatMoviment::Gravat) << e.Text.toStdString();
    }
    double D(const char* sql, const QVariantMap& p = {})
    {
        const QVariant v = Valor(U(sql), p);
        return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble() : v.toDouble();
    }
    double Existencies(const char* codi = "TORN")
    {
        return D("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO=:c", {{U("c"), U(codi)}});
    }
    double Magatzem(int w, const char* codi = "TORN")
    {
        // MAX with COALESCE makes a warehouse without a row read as 0, where a plain select would
        // give no row.
        return D("SELECT COALESCE(MAX(Y_EXISTEN),0) FROM KDSMA WHERE Y_CODIGO=:c AND Y_ALMACEN=:w", {{U("c"), U(codi)}, {U("w"), w}});
    }
    qint64 Files(qint64 numero)
    {
        // Movements have no header of their own to count here: they are the KDLIN rows of channel
        // 'MA', so 0 means that nothing of the movement is left.
        return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=:n"), {{U("n"), numero}}).toLongLong();
    }

    tKDOpcionsMoviment opcions;
};

TEST_P(MovimentsBD, CountStoresTheDifferenceAndReadsBackAsAnAdjustment)
{
    // Counting 10 where there are 7 stores the difference, 3, and leaves the stock at 10. The
    // movement is therefore read back as an adjustment of 3: the counted figure is not what is
    // stored.
    Grava(Moviment(1, tKDTipusMoviment::Existencia, {Linia("TORN", "10")}));
    EXPECT_DOUBLE_EQ(D("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1"), 3);
    EXPECT_DOUBLE_EQ(Existencies(), 10);
    const auto m = LlegeixMoviment(Empresa(), 1, opcions);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Tipus, tKDTipusMoviment::Regularitzacio);
    ASSERT_EQ(m->Linies.size(), 1);
    EXPECT_EQ(TextAMoneda(m->Linies[0][itQuantitat]), M(3));
    EXPECT_EQ(m->Linies[0][itDescOrig], U("TORNILLO"));
    EXPECT_EQ(m->Linies[0][itUbicacio], U("01A"));
    EXPECT_EQ(m->Usuari, U("X"));
    // Saved again as a count of 10 it still compares against the stock without itself.
    tKDMoviment m2 = Moviment(1, tKDTipusMoviment::Existencia, {Linia("TORN", "10")});
    // The movement's own 3 must be taken off before comparing: 10 - 3 = 7, and the count of 10
    // gives 3 again. Compared against the 10 that includes it, the difference would be 0 and the
    // stock would end at 7.
    Grava(m2, true);
    EXPECT_DOUBLE_EQ(Existencies(), 10);
    EXPECT_EQ(Files(1), 1);
    // Deleted, the stock is back.
    QString error;
    ASSERT_TRUE(EsborraMoviment(Empresa(), 1, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(Existencies(), 7);
}

// The engine refusing the delete of the movement's second row: the delete is told, in the
// engine's words, and the whole movement and its stock stay as they were.
TEST_P(MovimentsBD, ADeleteTheEngineRefusesIsToldAndLeavesTheWholeMovement)
{
    // Two lines on two articles, giving 7 + 5 = 12 and 10 + 1 = 11, so that a delete done by
    // halves would show in one stock or the other.
    Grava(Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "5"), Linia("TUERCA", "1")}));
    ASSERT_DOUBLE_EQ(Existencies(), 12);
    ASSERT_DOUBLE_EQ(Existencies("TUERCA"), 11);
    // Only the second row is protected. The first could be deleted on its own, so finding both
    // afterwards means the whole delete was undone.
    RefusaEsborrar(U("KDLIN"), U("OLD.L_LINEA=2"), U("Linea protegida"));
    QString error;
    EXPECT_FALSE(EsborraMoviment(Empresa(), 1, &error));
    // The message must hold both parts, the program's sentence and the engine's reason, so the
    // user learns what failed and why.
    EXPECT_TRUE(error.contains(U("No se ha podido eliminar el movimiento"))) << error.toStdString();
    EXPECT_TRUE(error.contains(U("Linea protegida"))) << error.toStdString();
    EXPECT_EQ(Files(1), 2);
    EXPECT_DOUBLE_EQ(Existencies(), 12);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 11);
    // The connection is left usable: the movement still reads back whole.
    const auto m = LlegeixMoviment(Empresa(), 1, opcions);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Linies.size(), 2);
}

TEST_P(MovimentsBD, CountWithLotsBooksTheBoxesOncePerArticle)
{
    // Names the column settings as well as the features: the two ASSERTs below make sure that
    // boxes and lots really have a column, without which the cells set later would be in no
    // column.
    Opcions(U("I_CAN_CAJ='S', I_TRAZABI='S', I_COM_CV1='C', I_COM_CV2='T'"));
    ASSERT_GE(opcions.Columnes[itCaixes], 0);
    ASSERT_GE(opcions.Columnes[itPartida], 0);
    // The lots add up to the article's stock, 3 + 4 = 7. L2 has no date, to check that it loads as
    // a blank cell.
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORN','L1',:f,3)"), {{U("f"), QDate(2026, 1, 5)}});
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORN','L2',NULL,4)"));
    // The boxes counted are 2 + 3 = 5 and the article has 4, so the difference is 1. It is stored
    // once, on the article's first line, and the second gets 0; booking each line against the 4 by
    // itself would count the existing boxes twice.
    tKDCellesMoviment a = Linia("TORN", "5"), b = Linia("TORN", "4");
    a[itPartida] = U("L1");
    a[itCaixes] = U("2");
    b[itPartida] = U("L2");
    b[itCaixes] = U("3");
    Grava(Moviment(1, tKDTipusMoviment::Existencia, {a, b}));
    EXPECT_EQ(Valor(U("SELECT L_ADIC1 FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1 AND L_LINEA=1")).toString().trimmed(), U("1"));
    EXPECT_EQ(Valor(U("SELECT L_ADIC1 FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1 AND L_LINEA=2")).toString().trimmed(), U("0"));
    EXPECT_DOUBLE_EQ(D("SELECT A_CAJ_EXI FROM KDART WHERE A_CODIGO='TORN'"), 5);
    // Lot L1: 3 counted as 5, lot L2: 4 counted as 4.
    EXPECT_DOUBLE_EQ(D("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='TORN' AND Z_PARTIDA='L1'"), 5);
    EXPECT_DOUBLE_EQ(D("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='TORN' AND Z_PARTIDA='L2'"), 4);
    // The article follows its lots: 7 + 2 from L1 + 0 from L2 = 9.
    EXPECT_DOUBLE_EQ(Existencies(), 9);
    // Each line shows its own lot's date after a load.
    const auto m = LlegeixMoviment(Empresa(), 1, opcions);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Linies[0][itDataPartida], U("05/01/26"));
    EXPECT_EQ(m->Linies[1][itDataPartida], QString());
}

TEST_P(MovimentsBD, CountNamingAnArticleTwiceIsRefusedNamingTheLine)
{
    // TUERCA goes first so that the repeated lines are 2 and 3, counted from 1. A count states the
    // article's whole stock, so 8 and 9 can't both hold; the test with lots does repeat an
    // article, but with a different lot on each line.
    const tKDErrorMoviment e =
        GravaMoviment(Empresa(), Moviment(1, tKDTipusMoviment::Existencia, {Linia("TUERCA", "1"), Linia("TORN", "8"), Linia("TORN", "9")}),
                      opcions, false);
    EXPECT_EQ(e.Resultat, tKDResultatMoviment::LiniaRepetida);
    EXPECT_TRUE(e.Text.contains(U("línea 3"))) << e.Text.toStdString();
    EXPECT_TRUE(e.Text.contains(U("línea 2"))) << e.Text.toStdString();
    // The refusal comes with nothing stored, not even the correct first line.
    EXPECT_EQ(Files(1), 0);
    EXPECT_DOUBLE_EQ(Existencies(), 7);
}

TEST_P(MovimentsBD, TransferWithABlankSourceFillsTheDestinationOnly)
{
    // The second argument builds the transfer layout; the ASSERT after it confirms the source
    // column exists before a cell is set in it.
    Opcions(U("I_MULTIALM='S'"), true);
    ASSERT_GE(opcions.Columnes[itMagInicial], 0);
    Executa(U("INSERT INTO KDSMA (Y_CODIGO,Y_ALMACEN,Y_EXISTEN,Y_EX_INICI,Y_ENT_ANU,Y_SAL_ANU) VALUES ('TORN',1,4,0,0,0)"));
    tKDCellesMoviment desde1 = Linia("TORN", "3"), senseOrigen = Linia("TORN", "2");
    desde1[itMagInicial] = U("1");
    desde1[itMagFinal] = U("2");
    senseOrigen[itMagFinal] = U("2");
    // The first line takes 3 from warehouse 1, 4 - 3 = 1, and puts them in 2. The second adds 2
    // more to warehouse 2 and takes them from no numbered warehouse, so 2 ends with 5.
    Grava(Moviment(1, tKDTipusMoviment::Traspas, {desde1, senseOrigen}));
    EXPECT_DOUBLE_EQ(Magatzem(1), 1);
    EXPECT_DOUBLE_EQ(Magatzem(2), 5);
    // A transfer moves stock between warehouses and leaves the article's total alone.
    EXPECT_DOUBLE_EQ(Existencies(), 7);
    // A blank source is stored as warehouse 0, which the situation below shows as the general one.
    EXPECT_EQ(Valor(U("SELECT L_ALMACEN_S FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1 AND L_LINEA=2")).toLongLong(), 0);
    const auto m = LlegeixMoviment(Empresa(), 1, opcions);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Tipus, tKDTipusMoviment::Traspas);
    // The situation: 7 in total, warehouse 1 with 1 and 2 with 5 leave 1 in the general one.
    const QList<tKDSituacioMagatzem> s = SituacioMagatzems(Empresa(), U("torn"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].Magatzem, 0);
    EXPECT_EQ(s[0].Existencies, M(1));
    EXPECT_EQ(s[1].Magatzem, 1);
    EXPECT_EQ(s[1].Existencies, M(1));
    EXPECT_EQ(s[2].Magatzem, 2);
    EXPECT_EQ(s[2].Existencies, M(5));
    // An article without stock in numbered warehouses gives an empty list, not a single line with
    // its total.
    EXPECT_TRUE(SituacioMagatzems(Empresa(), U("TUERCA")).isEmpty());
}

TEST_P(MovimentsBD, RowsThatMoveNoStock)
{
    // "esperat" is TORN's stock while the movement is stored. In both cases deleting it must give
    // 7 again, so a row that added nothing must also take nothing away.
    struct Cas {
        const char* nom;
        const char* codi;
        QDate data;
        double esperat;
    } casos[] = {
        {"an adjustment this year", "TORN", QDate(2026, 2, 1), 12},
        {"a row of the previous year", "TORN", QDate(2025, 12, 31), 7},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDMoviment m = Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia(c.codi, "5")});
        // Replaces the date the helper gave; the day alone, 31 December 2025, puts the row outside
        // the company's year.
        m.Data = c.data;
        Grava(m);
        EXPECT_DOUBLE_EQ(Existencies(), c.esperat);
        ASSERT_TRUE(EsborraMoviment(Empresa(), 1));
        EXPECT_DOUBLE_EQ(Existencies(), 7);
    }
    // An article without stock control is stored and moves nothing.
    Grava(Moviment(2, tKDTipusMoviment::Regularitzacio, {Linia("SINCTRL", "5")}));
    EXPECT_EQ(Files(2), 1);
    EXPECT_DOUBLE_EQ(Existencies("SINCTRL"), 0);
}

TEST_P(MovimentsBD, SerialNumberWithQuantityZeroLeavesTheAvailableNumbers)
{
    Opcions(U("I_NUM_FAB='S', I_COM_CV12='I'"));
    ASSERT_GE(opcions.Columnes[itNumFab], 0);
    // The quantity is the direction: 1 brings the number into KDNFA, the list of available ones,
    // and 0 takes it out. Both are in one movement, so the two effects are checked together.
    tKDCellesMoviment entra = Linia("TORN", "1"), surt = Linia("TUERCA", "0");
    // Nine characters, one more than L_ADIC1 keeps: the field holds SN000001 and the final X has
    // to be recovered when the movement is loaded.
    entra[itNumFab] = U("SN000001X");
    surt[itNumFab] = U("SN7");
    Executa(U("INSERT INTO KDNFA (D_CODIGO,D_NUMFAB) VALUES ('TUERCA','SN7')"));
    Grava(Moviment(1, tKDTipusMoviment::Regularitzacio, {entra, surt}));
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDNFA WHERE D_CODIGO='TUERCA'")).toLongLong(), 0);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDNFA WHERE D_CODIGO='TORN' AND D_NUMFAB='SN000001X'")).toLongLong(), 1);
    EXPECT_EQ(Valor(U("SELECT L_ADIC1 FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1 AND L_LINEA=1")).toString().trimmed(), U("SN000001"));
    const auto m = LlegeixMoviment(Empresa(), 1, opcions);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Linies[0][itNumFab], U("SN000001X"));
}

TEST_P(MovimentsBD, AFailedSaveLeavesTheMovementAndTheStockAsTheyWere)
{
    Grava(Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "5")}));
    ASSERT_DOUBLE_EQ(Existencies(), 12);
    // The engine refuses the second line (a rule of this test's own).
    Executa(U("ALTER TABLE KDLIN ADD CONSTRAINT CK_PROVA_MOV CHECK (L_CANTIDAD < 1000)"));
    tKDCellesMoviment malament = Linia("TUERCA", "5000");
    const tKDErrorMoviment e =
        GravaMoviment(Empresa(), Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "8"), malament}), opcions, true);
    // The old movement had to give way to the new one, so the checks below show that it came back
    // whole: one row with 5, and stocks of 12 and 10, not the 15 that the new first line would
    // have given.
    EXPECT_EQ(e.Resultat, tKDResultatMoviment::Error);
    EXPECT_FALSE(e.Text.isEmpty());
    EXPECT_EQ(Files(1), 1);
    EXPECT_DOUBLE_EQ(D("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='MA' AND L_NUM_DOC=1"), 5);
    EXPECT_DOUBLE_EQ(Existencies(), 12);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 10);
    // A changed movement whose lines were all removed is gone.
    Grava(Moviment(1, tKDTipusMoviment::Regularitzacio, {}), true);
    EXPECT_EQ(Files(1), 0);
    EXPECT_DOUBLE_EQ(Existencies(), 7);
}

TEST_P(MovimentsBD, MissingArticlesAreListedAndCreatedOnlyWhenAsked)
{
    // One missing article and one that exists: only the missing one may be listed, and the valid
    // line must not be saved alone.
    const tKDMoviment m = Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("NUEVO", "2"), Linia("TORN", "1")});
    tKDErrorMoviment e = GravaMoviment(Empresa(), m, opcions, false);
    EXPECT_EQ(e.Resultat, tKDResultatMoviment::ArticlesInexistents);
    EXPECT_EQ(e.Articles, QStringList{U("NUEVO")});
    EXPECT_EQ(Files(1), 0);
    // Creating them is a separate step left to the caller. The same movement, unchanged, is then
    // accepted.
    ASSERT_TRUE(CreaArticlesInexistents(Empresa(), e.Articles));
    Grava(m);
    EXPECT_EQ(Files(1), 2);
}

TEST_P(MovimentsBD, SavingClearsOnlyThisMovementsPendingStock)
{
    // The smallest grid tKDStock can read. "value" gives an empty text for a column the row
    // doesn't have, where "at" would be out of range.
    struct Reixa : tKDReixaStock {
        QList<QStringList> files;
        int Files() const override { return int(files.size()); }
        QString Cella(int c, int f) const override { return files.at(f).value(c); }
    };
    Reixa r1, r2;
    r1.files = {{U("TORN"), U("4")}};
    r2.files = {{U("TUERCA"), U("2")}};
    tKDStock s1, s2;
    for (tKDStock* s : {&s1, &s2}) {
        // These grids have two columns, the code at 0 and the quantity at 1; the positions given
        // as -1 have no column here.
        s->ConfiguraColumnes(nullptr, 0, -1, 1, -1, -1, -1, -1, -1);
    }
    // Loading an empty grid first sets the starting point, a movement with no stored lines.
    // Actualitza then books the difference from it: 4 for TORN and 2 for TUERCA.
    s1.CarregaKDLIN(Reixa(), CanalMoviment, SerieMoviment, 1, 0, QDate(2026, 3, 10));
    s2.CarregaKDLIN(Reixa(), CanalMoviment, SerieMoviment, 2, 0, QDate(2026, 3, 10));
    s1.Actualitza(r1, CanalMoviment, SerieMoviment, 1, 0, QDate(2026, 3, 10));
    s2.Actualitza(r2, CanalMoviment, SerieMoviment, 2, 0, QDate(2026, 3, 10));
    // The pending rows are stock for everybody while the movements are open.
    EXPECT_DOUBLE_EQ(Existencies(), 11);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 12);
    Grava(Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "4")}));
    // The stock was already 11 with the pending row. Saving must swap that row for the stored
    // line; if it stayed, the 4 would count twice and give 15.
    EXPECT_DOUBLE_EQ(Existencies(), 11);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='MA' AND O_NUM_DOC=1")).toLongLong(), 0);
    // The other open movement keeps its pending row. Had the save cleared it too, TUERCA would
    // have gone back to 10.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDMOV WHERE O_CANAL='MA' AND O_NUM_DOC=2")).toLongLong(), 1);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 12);
    // Abandoned, the other one's go.
    s2.Finalitza(CanalMoviment, SerieMoviment, 2);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 10);
}

TEST_P(MovimentsBD, NumbersAndRenumberingOfATakenNumber)
{
    // With no movements the numbering starts at 1.
    ASSERT_EQ(NumeroNouMoviment(Empresa()), std::optional<qint64>(1));
    Grava(Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "1")}));
    // Another workstation took number 1 meanwhile: the new one is saved as 2.
    tKDMoviment m = Moviment(1, tKDTipusMoviment::Regularitzacio, {Linia("TUERCA", "1")});
    const tKDErrorMoviment e = GravaMovimentNou(Empresa(), m, opcions);
    ASSERT_EQ(e.Resultat, tKDResultatMoviment::Gravat) << e.Text.toStdString();
    EXPECT_EQ(m.Numero, 2);
    EXPECT_EQ(MouMoviment(Empresa(), 2, tKDMouMoviment::Anterior), std::optional<qint64>(1));
    // At the end of the list there is no next movement, and the answer is empty rather than the
    // same number. The last one is found whatever the number given, here 0.
    EXPECT_EQ(MouMoviment(Empresa(), 2, tKDMouMoviment::Seguent), std::nullopt);
    EXPECT_EQ(MouMoviment(Empresa(), 0, tKDMouMoviment::Ultim), std::optional<qint64>(2));
    Grava(Moviment(999998, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "1")}));
    // The new number is the highest plus one; the gap from 3 to 999997 is not filled. Once 999999
    // is taken there is no number left, and the caller gets an empty result and a message instead
    // of a repeated number.
    EXPECT_EQ(NumeroNouMoviment(Empresa()), std::optional<qint64>(999999));
    Grava(Moviment(999999, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "1")}));
    QString error;
    EXPECT_EQ(NumeroNouMoviment(Empresa(), &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(MovimentsBD, DeleteFromANumberOnRespectsTheMovementsLocks)
{
    // Nine movements of 1 on both articles: TORN goes from 7 to 16 and TUERCA from 10 to 19.
    for (int n = 1; n <= 9; ++n)
        Grava(Moviment(n, tKDTipusMoviment::Regularitzacio, {Linia("TORN", "1"), Linia("TUERCA", "1")}));
    ASSERT_DOUBLE_EQ(Existencies(), 16);
    // Counts lines, not movements: 5 to 9 are five movements with two lines each.
    EXPECT_EQ(LiniesMovimentsDesDe(Empresa(), 5), 10);
    // Another workstation is changing movement 7.
    auto altre = std::make_unique<tZ72BDLock>();
    ASSERT_TRUE(altre->Get_Lock(IdBloqueigMoviment(7), tZ72BD_Empresa, U("OTRO")));
    QString error;
    // The lock is on 7, in the middle of the range, so 5 and 6 could have gone before it was met.
    // The ten lines must still be there, and the message names both the holder and the movement.
    EXPECT_FALSE(EsborraMovimentsDesDe(Empresa(), 5, &error));
    EXPECT_TRUE(error.contains(U("OTRO"))) << error.toStdString();
    EXPECT_TRUE(error.contains(U("7"))) << error.toStdString();
    EXPECT_EQ(LiniesMovimentsDesDe(Empresa(), 5), 10);
    altre.reset();
    ASSERT_TRUE(EsborraMovimentsDesDe(Empresa(), 5, &error)) << error.toStdString();
    // Movements 1 to 4 remain, with 8 lines. Five units leave each stock: 16 - 5 = 11 and 19 - 5 =
    // 14.
    EXPECT_EQ(LiniesMovimentsDesDe(Empresa(), 1), 8);
    EXPECT_DOUBLE_EQ(Existencies(), 11);
    EXPECT_DOUBLE_EQ(Existencies("TUERCA"), 14);
    // The locks were released with the delete: movement 5 may be taken again.
    tZ72BDLock despres;
    EXPECT_TRUE(despres.Get_Lock(IdBloqueigMoviment(5), tZ72BD_Empresa, U("X")));
}

TEST_P(MovimentsBD, ArticlesToStartACount)
{
    // Has no location and a stock of 1, which the cases by location and by stock below depend on.
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_EXISTEN) VALUES ('ARANDELA','ARANDELA',1)"));
    QString minim, maxim;
    LimitsArticles(Empresa(), minim, maxim);
    EXPECT_EQ(minim, U("ARANDELA"));
    EXPECT_EQ(maxim, U("TUERCA"));
    EXPECT_EQ(TaulesCondicioInsercio(opcions), QStringList{U("KDART")});
    // The last two members have defaults, so a case that leaves them out has no condition and is
    // accepted. SINCTRL has stock 0 and would meet "A_EXISTEN<2", yet it is not in that list: an
    // "or" in the condition must not undo the function's own filters. By location, B02 sorts after
    // the limit "B", so TUERCA stays out.
    struct Cas {
        const char* nom;
        QChar ordre;
        const char* inicial;
        const char* final_;
        QStringList codis;
        const char* condicio = "";
        bool refusada = false;
    } casos[] = {
        {"the whole default range", u'C', "ARANDELA", "TUERCA", {U("ARANDELA"), U("TORN"), U("TUERCA")}},
        {"by location up to B takes those without one", u'U', "", "B", {U("ARANDELA"), U("TORN")}},
        {"a hostile limit is a value", u'C', "Z' OR '1'='1", "", {}},
        {"a condition within the range", u'C', "ARANDELA", "TUERCA", {U("TUERCA")}, "A_UBICACIO='B02'"},
        {"a condition alone, any case", u'C', "", "", {U("ARANDELA"), U("TORN")}, "a_descrip like 'TOR%' or A_EXISTEN<2"},
        {"a condition's quote is a value", u'C', "", "", {}, "A_DESCRIP='x'' OR ''1''=''1'"},
        {"a second statement is refused", u'C', "", "", {}, "1=1; DELETE FROM KDART", true},
        {"a sub-query is refused", u'C', "", "", {}, "A_CODIGO IN (SELECT A_CODIGO FROM KDART)", true},
        {"another table is refused", u'C', "", "", {}, "L_CANAL='MA'", true},
        {"lots are not lines here", u'C', "", "", {}, "Z_EXISTEN>0", true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDCriteriInsercio cr;
        cr.Ordre = c.ordre;
        cr.Inicial = U(c.inicial);
        cr.Final = U(c.final_);
        cr.Condicio = U(c.condicio);
        QString error;
        const QList<tKDCellesMoviment> l = ArticlesPerInserir(Empresa(), cr, opcions, &error);
        EXPECT_EQ(!error.isEmpty(), c.refusada) << error.toStdString();
        // The separate check must agree with the insertion itself, so a condition can be tested
        // beforehand with the same verdict.
        EXPECT_EQ(ErrorCondicioInsercio(Empresa(), cr, opcions).isEmpty(), !c.refusada);
        QStringList codis;
        for (const tKDCellesMoviment& x : l)
            codis << x[itCodi];
        EXPECT_EQ(codis, c.codis);
        for (const tKDCellesMoviment& x : l)
            EXPECT_EQ(TextAMoneda(x[itQuantitat]), Money());
    }
    // The three articles of SetUp and ARANDELA are still there after the case that tried to add a
    // DELETE.
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDART WHERE A_CODIGO<>'0'")).toLongLong(), 4);
}

TEST_P(MovimentsBD, ArticlesToStartACountGiveALinePerLot)
{
    Opcions(U("I_TRAZABI='S', I_COM_CV1='C', I_COM_CV2='T'"));
    ASSERT_GE(opcions.Columnes[itPartida], 0);
    // Stored before L1 and without a date, while the expected list has L1 first: the order of
    // insertion must not decide.
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORN','L2',NULL,4)"));
    Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('TORN','L1',:f,3)"), {{U("f"), QDate(2026, 1, 5)}});
    tKDCriteriInsercio cr;
    const QList<tKDCellesMoviment> l = ArticlesPerInserir(Empresa(), cr, opcions);
    QStringList linies;
    // Each line becomes one text, so order, lot, date and stock are compared together. The dates
    // have slashes of their own: "TORN/L1/05/01/26/3" is lot L1 of 05/01/26 with 3.
    for (const tKDCellesMoviment& x : l)
        linies << x[itCodi] + u'/' + x[itPartida] + u'/' + x[itDataPartida] + u'/' +
                      QString::number(TextAMoneda(x[itExIni]).toDouble());
    // TORN's lots with their own stock, then its line without lot with the article's total; an
    // article without lots is one line.
    EXPECT_EQ(linies, (QStringList{U("TORN/L1/05/01/26/3"), U("TORN/L2//4"), U("TORN///7"), U("TUERCA///10")}));
    // With a line per lot the condition may name the lots too.
    EXPECT_EQ(TaulesCondicioInsercio(opcions), (QStringList{U("KDART"), U("KDPAR")}));
    // L1 has exactly 3 and drops out, while L2 with 4 stays. TORN keeps its line without a lot and
    // the total of 7; TUERCA, which has no lots to meet the condition, disappears.
    cr.Condicio = U("Z_EXISTEN>3");
    QString error;
    linies.clear();
    for (const tKDCellesMoviment& x : ArticlesPerInserir(Empresa(), cr, opcions, &error))
        linies << x[itCodi] + u'/' + x[itPartida] + u'/' + QString::number(TextAMoneda(x[itExIni]).toDouble());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(linies, (QStringList{U("TORN/L2/4"), U("TORN//7")}));
}

TEST_P(MovimentsBD, CostBreakdownMultipliesTheComponents)
{
    Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_ESCAND) VALUES ('KIT','KIT','01A','S')"));
    Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('KIT',1,'TORN','TORNILLO',4)"));
    Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM) VALUES ('KIT',2,'TUERCA','TUERCA',0.5)"));
    // Unfolds two units of the kit: 4 x 2 = 8 TORN and 0.5 x 2 = 1 TUERCA. The code is given in
    // lower case and must still be found.
    const QList<tKDCellesMoviment> l = DesglossaEscandall(Empresa(), U("kit"), M(2), opcions, false, 0);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0][itCodi], U("TORN"));
    EXPECT_EQ(TextAMoneda(l[0][itQuantitat]), M(8));
    // The stock shown is the component's own, 7, not multiplied by the quantity.
    EXPECT_EQ(TextAMoneda(l[0][itExIni]), M(7));
    EXPECT_EQ(l[1][itCodi], U("TUERCA"));
    EXPECT_EQ(TextAMoneda(l[1][itQuantitat]), M(1));
    // An article that is no recipe gives an empty list, not itself as its only component.
    EXPECT_TRUE(DesglossaEscandall(Empresa(), U("TORN"), M(1), opcions, false, 0).isEmpty());
}

// Without this instantiation the TEST_P cases above would be compiled but not run on any engine.
EMPRESA_PROVA_MOTORS(MovimentsBD);

}  // namespace
