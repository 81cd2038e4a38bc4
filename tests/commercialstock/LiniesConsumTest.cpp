// The consumption grid's rows on every engine: the layout the line variables give, rows stored and
// read back through the variables (lots, serial numbers, boxes, warehouses), the cell checks
// (dates, unknown articles and lots, prices beyond their limits, the unit cost and the lot
// proposed for an article), a quantity over the lots oldest first, description lines and a
// recipe unfolded into rows.
#include "EmpresaProva.h"
#include "KD.Consums.Linies.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

// Walks the visible columns only, so the layouts compared below leave out the hidden columns that
// follow them; those are checked separately through ColumnesTotals.
QList<int> Ordre(const tKDFAICConfColumnesaReixa& c)
{
    QList<int> r;
    for (int col = 0; col < c.ColumnesVisibles; ++col)
        r << c.TipusDeColumna(col);
    return r;
}

TEST(ColumnesConsum, TheLineVariablesGiveTheColumns)
{
    // The three options are given raw, before adjustment, and "variables" holds just the columns
    // expected between the description and the phase. The fixed ones, three before and four after,
    // are added when the expected list is built.
    struct Cas {
        const char* nom;
        TKDOpcionsEspecials12 v12;
        TKDOpcionsEspecials1 v1;
        TKDOpcionsEspecials2 v2;
        QList<int> variables;
    } casos[] = {
        {"nothing: supplier reference", topc12_Cap, topc1_Cap, topc2_Cap, {fiRefProveidor}},
        {"document numbers count as nothing", topc12_Cap, topc1_NumDocument, topc2_Data, {fiRefProveidor}},
        {"a lot leaves no variable 1", topc12_Cap, topc1_Caixes, topc2_Trazabilitat, {fiPartida, fiDataPartida}},
        {"warehouse then blank", topc12_Cap, topc1_NumMagatzem, topc2_Cap, {fiMagatzem, fiBuida}},
        {"boxes and configurable 2", topc12_Cap, topc1_Caixes, topc2_Configurable, {fiCaixes, fiConfigurable2}},
        {"long description: no column", topc12_DescripcioLlarga, topc1_Cap, topc2_Cap, {}},
        {"formulas", topc12_FormulesCalcul, topc1_Cap, topc2_Cap, {fiValor, fiUnitats}},
        {"serial number", topc12_NumFabricacio, topc1_Cap, topc2_Cap, {fiNumFabricacio}},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Working copies, since the table is read through a const reference while the adjustment
        // may change the three values. The layout must be built from the adjusted ones: boxes
        // together with lots end up with no box column, which the raw values would not show.
        auto v12 = c.v12;
        auto v1 = c.v1;
        auto v2 = c.v2;
        AjustaOpcionsVariablesConsum(v12, v1, v2);
        tKDFAICConfColumnesaReixa conf;
        // Both configurable titles travel in one text. "TITULO UNO" is ten characters and five
        // blanks follow it, so the second title starts at position 15, counted from 0. Changing
        // the number of blanks would move it and break the title check below.
        ConfiguraColumnesConsum(v12, v1, v2, U("TITULO UNO     TITULO DOS"), conf);
        const QList<int> esperat = QList<int>{fiData, fiCodi, fiDescripcio} + c.variables +
                                   QList<int>{fiFase, fiQuantitat, fiPreu, fiImport};
        EXPECT_EQ(Ordre(conf), esperat);
        // Five more columns exist than are shown. With nothing set, the visible ones are 3 + 1 + 4
        // = 8 and the total is 13.
        EXPECT_EQ(conf.ColumnesTotals, conf.ColumnesVisibles + 5);
        // Compares the adjusted v12, not the table's. A long description takes no variable column
        // and gets the wider cell instead, 424 against 246.
        EXPECT_EQ(conf.Amplada[fiDescripcio], v12 == topc12_DescripcioLlarga ? 424 : 246);
        if (v2 == topc2_Configurable) {
            EXPECT_EQ(conf.TitolConfig2, U("TITULO DOS"));
        }
    }
}

TEST(ColumnesConsum, PriceLimitsFollowThePriceDecimals)
{
    // The units are ten-thousandths: 99999999900 is 9999999.99, and the lower limit is one digit
    // shorter, -999999.99. With 0 decimals the limit is the bare integer, with 4 it is
    // 9999999.9999, and a number of decimals out of range, such as 7, gets the limits of 2.
    EXPECT_EQ(PreuMaximConsum(2), Money::fromUnits(99999999900));
    EXPECT_EQ(PreuMinimConsum(2), -Money::fromUnits(9999999900));
    EXPECT_EQ(PreuMaximConsum(0), Money::fromInteger(9999999));
    EXPECT_EQ(PreuMaximConsum(4), Money::fromUnits(99999999999));
    EXPECT_EQ(PreuMaximConsum(7), PreuMaximConsum(2));
}

// A row and a clipboard line of "KDFAIC Ver003": every column both ways, the stock status as
// ColExerAnt, and what a forged or foreign line may not bring into a cell.
TEST(ColumnesConsum, RowsTravelWholeOnTheClipboard)
{
    // The comma must be the decimal separator before the first cell is written or read, as the
    // texts below are compared character by character. The setting outlives the test's objects,
    // hence the reset at the end.
    SetLocalSeparators(u',', u'.');
    TKDOpcionsEspecials12 v12 = topc12_Cap;
    TKDOpcionsEspecials1 v1 = topc1_Caixes;
    TKDOpcionsEspecials2 v2 = topc2_Trazabilitat;
    AjustaOpcionsVariablesConsum(v12, v1, v2);
    tKDFAICConfColumnesaReixa conf;
    ConfiguraColumnesConsum(v12, v1, v2, QString(), conf);
    // Lots and lot dates, no boxes (a lot leaves no variable 1).
    ASSERT_TRUE(conf.Te(fiPartida));
    ASSERT_FALSE(conf.Te(fiCaixes));
    tKDOpcionsLiniesConsum opcions;
    // Set by hand, with no company database behind this test. Quantity and price have different
    // decimals on purpose, so that taking one for the other would show in the expected cells.
    opcions.DecimalsQuantitat = 2;
    opcions.DecimalsPreu = 3;
    tKDFAICFila fila;
    fila[fiData] = U("10/03/26");
    fila[fiCodi] = U("HARINA");
    // The double blank and the trailing one are part of the check: the description has to come
    // back untrimmed and unsimplified.
    fila[fiDescripcio] = U("HARINA  FINA ");
    fila[fiPartida] = U("L1");
    fila[fiDataPartida] = U("01/03/26");
    fila[fiFase] = U("2");
    fila[fiQuantitat] = U("4,00");
    fila[fiPreu] = U("1,250");
    fila[fiImport] = U("5,00");
    fila[fiSeccio] = U("3");
    fila[fiVenedor] = U("1");
    fila[fiTancat] = U("0");
    fila[fiStStock] = U("0");
    fila[fiPreguntarDescripcio] = U("N");
    const kdvecl::tKDLiniaPortaretalls l = LiniaPortaretallsDeFila(fila, conf);
    EXPECT_EQ(l.Valor(U("ColPartida")), U("L1"));
    EXPECT_EQ(l.Valor(U("ColDescripcio")), U("HARINA  FINA "));
    EXPECT_EQ(l.Valor(U("ColExerAnt")), U("S"));
    // Asking for a property whose column is not in the layout gives an empty value, and the line
    // still carries the property, as the count of 23 shows.
    EXPECT_EQ(l.Valor(U("ColCaixes")), QString());  // no such column here
    EXPECT_EQ(l.Valors.size(), 23);                   // every property of the format
    // Back as a row: the same cells.
    EXPECT_EQ(FilaDeLiniaPortaretalls(l, conf, opcions), fila);
    kdvecl::tKDLiniaPortaretalls mou = l;
    // The stock status is turned round on the way: "0" in the row is "S" on the clipboard, and "N"
    // comes back as "1". Only this property changes in the copy, so the difference in the cell
    // comes from it alone.
    mou.PosaValor(U("ColExerAnt"), U("N"));
    EXPECT_EQ(FilaDeLiniaPortaretalls(mou, conf, opcions)[fiStStock], U("1"));

    // A foreign or forged line: dates as the cells write them, numbers in the company's
    // decimals, the amount the window's, whole numbers only where the row keeps numbers, texts
    // cut to their cells.
    kdvecl::tKDLiniaPortaretalls f;
    // Two different spellings of a date, this one with a four-digit year and the ISO one of the
    // lot, must both end as dd/MM/yy, the form the cells use.
    f.PosaValor(U("ColData"), U("10/03/2026"));
    f.PosaValor(U("ColCodi"), U("harina"));
    f.PosaValor(U("ColPartida"), U("lot-molt-llarg-de-mes"));
    f.PosaValor(U("ColDataPartida"), U("2026-03-01"));
    // The point is taken as a decimal separator here although the local one is the comma: "2.5"
    // gives 2,50, not 25.
    f.PosaValor(U("ColQuantitat"), U("2.5"));
    f.PosaValor(U("ColPreuUnitari"), U("1,2345"));
    // This amount must be ignored. If it were taken, the row would hold a figure that its own
    // quantity and price don't give.
    f.PosaValor(U("ColImport"), U("999999,99"));
    f.PosaValor(U("ColSeccio"), U("1;DROP"));
    f.PosaValor(U("ColVenedor"), U("-4"));
    f.PosaValor(U("ColFase"), U("12"));
    f.PosaValor(U("ColConsumObertoTancat"), U("X"));
    const tKDFAICFila r = FilaDeLiniaPortaretalls(f, conf, opcions);
    EXPECT_EQ(r[fiData], U("10/03/26"));
    EXPECT_EQ(r[fiCodi], U("HARINA"));
    // The lot is put in capitals and cut to its first 13 characters.
    EXPECT_EQ(r[fiPartida], U("LOT-MOLT-LLAR"));
    EXPECT_EQ(r[fiDataPartida], U("01/03/26"));
    EXPECT_EQ(r[fiQuantitat], U("2,50"));
    // 1,2345 is rounded to the three decimals set above, with the final 5 going up. The amount is
    // 3,09 whether it starts from 1.2345 (3.08625) or from 1.235 (3.0875), so that check doesn't
    // tell the two apart.
    EXPECT_EQ(r[fiPreu], U("1,235"));
    EXPECT_EQ(r[fiImport], U("3,09"));  // 2.5 x 1.2345
    // A section that is not a plain number and a negative seller both become blank cells rather
    // than being cut to their digits, unlike the phase, where "12" keeps its first digit.
    EXPECT_EQ(r[fiSeccio], QString());
    EXPECT_EQ(r[fiVenedor], QString());
    EXPECT_EQ(r[fiFase], U("1"));  // one digit
    // An unknown open/closed value falls back to "0". The two checks after it cover properties the
    // line didn't bring at all: the stock status becomes "1" and the description question "S".
    EXPECT_EQ(r[fiTancat], U("0"));
    EXPECT_EQ(r[fiStStock], U("1"));
    EXPECT_EQ(r[fiPreguntarDescripcio], U("S"));
    // A text line carries no quantity, cost nor amount; a date that is none stays for the
    // paste to refuse.
    kdvecl::tKDLiniaPortaretalls t;
    // Code "0" is what makes this a text line. The quantity of 3 given below is therefore dropped,
    // where a line with an article would keep it.
    t.PosaValor(U("ColCodi"), U("0"));
    t.PosaValor(U("ColData"), U("ayer"));
    t.PosaValor(U("ColQuantitat"), U("3"));
    const tKDFAICFila rt = FilaDeLiniaPortaretalls(t, conf, opcions);
    EXPECT_EQ(rt[fiQuantitat], QString());
    EXPECT_EQ(rt[fiImport], QString());
    EXPECT_EQ(rt[fiData], U("ayer"));
    ResetLocalSeparators();
}

// Runs the row rules against a company database with one customer (5), three plain articles and
// one recipe (MASA). "Opcions" keeps the settings in the database, the context, "conf" and
// "opcions" in step, and the tests create their tKDFAICLinies from those two members after the
// last change of settings.
class LiniesConsum : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        // Neither a skip nor a fatal failure in the base SetUp stops this function by itself.
        // Without the return, the inserts below would run with no database ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa(U("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR',0)"));
        // The cost has three decimals so that rounding is visible: 1.235 becomes 1,24 with the two
        // price decimals set below. SAL and AGUA are given no cost, which the blank price check
        // relies on.
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_C_PROM,A_REF_PROV,A_CAMPVAR2) "
                  "VALUES ('HARINA','HARINA FINA','01A',0,100,1.235,'RH-1','12')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('SAL','SAL','01A',0,50)"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('AGUA','AGUA','01A',0,50)"));
        // A_ESCAND='S' marks the article as a recipe, and the KDESC rows give its components per
        // unit: 0.5 HARINA in phase 2, 1 SAL and 3 AGUA in phase 0.
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_ESCAND) VALUES ('MASA','MASA','01A',0,'S')"));
        Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE) VALUES ('MASA',1,'HARINA','HARINA',0.5,2)"));
        Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE) VALUES ('MASA',2,'SAL','SAL',1,0)"));
        Executa(U("INSERT INTO KDESC (E_COD_COM,E_LINEA,E_COD_SIM,E_DESCRIP,E_CANT_SIM,E_FASE) VALUES ('MASA',3,'AGUA','AGUA',3,0)"));
        // The starting point of each test. A later call changes just the settings it names, so
        // lots stay on unless a test turns them off.
        Opcions(U("I_EJERCIC=2026, I_DEC_PREC=2, I_DEC_CANT=2, I_TRAZABI='S', I_NUM_FAB='N', I_CAN_CAJ='N', "
                  "I_MULTIALM='N', I_MULTILIN='N', I_VEN_CV12='', I_VEN_CV1='', I_VEN_CV2='T'"));
    }
    void TearDown() override
    {
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    // The order matters: the table is updated first, the context then rereads it, and the layout
    // and the options are derived from the context last. Skipping the refresh would build them
    // from the earlier settings. The text goes into the SQL as it is, so callers pass literal
    // assignments.
    void Opcions(const QString& assignacions)
    {
        Executa(U("UPDATE KDINI SET ") + assignacions);
        context.RefrescaValorsTaulaINI();
        TKDOpcionsEspecials12 v12;
        TKDOpcionsEspecials1 v1;
        TKDOpcionsEspecials2 v2;
        DonaOpcionsVariablesConsum(&context, v12, v1, v2);
        ConfiguraColumnesConsum(v12, v1, v2, QString(), conf);
        opcions = tKDOpcionsLiniesConsum::DeLEmpresa(&context);
    }
    void Lot(const char* partida, const QDate& data, int existencia, const char* codi = "HARINA")
    {
        Executa(U("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES (:c,:p,:f,:e)"),
                {{U("c"), U(codi)}, {U("p"), U(partida)}, {U("f"), data}, {U("e"), existencia}});
    }
    // A row typed as the user does: code, then quantity.
    tKDFAICFiles Escriu(tKDFAICLinies& b, const char* codi, const char* quantitat)
    {
        // Starts from one blank row. The checks are EXPECT rather than ASSERT because ASSERT
        // returns without a value, which a function returning the rows can't do.
        tKDFAICFiles files{tKDFAICFila()};
        QString v;
        // ValidaCella may rewrite "v" with the corrected text, so it is set again before each
        // cell. A blank date is accepted and becomes the day passed in, 10/03/26.
        v = QString();
        EXPECT_EQ(b.ValidaCella(files, 0, fiData, v, QDate(2026, 3, 10), U("0"), false), tKDResultatCella::Acceptada);
        v = U(codi);
        EXPECT_EQ(b.ValidaCella(files, 0, fiCodi, v, QDate(2026, 3, 10), U("0"), false), tKDResultatCella::Acceptada);
        v = U(quantitat);
        // Comes after the code, which has already brought the cost: the amount expected by the
        // tests needs both. An empty text is accepted too and stands for 1.
        EXPECT_EQ(b.ValidaCella(files, 0, fiQuantitat, v, QDate(2026, 3, 10), U("0"), false), tKDResultatCella::Acceptada);
        return files;
    }
    // Turns one column into a list from top to bottom, so a single comparison checks the number of
    // rows, their order and their values.
    static QStringList Columna(const tKDFAICFiles& files, tKDFAICColumna c)
    {
        QStringList r;
        for (const tKDFAICFila& f : files)
            r << f[c];
        return r;
    }

    tKDFAICConfColumnesaReixa conf;
    tKDOpcionsLiniesConsum opcions;
};

TEST_P(LiniesConsum, ACodeFillsTheRowWithItsCostAndTheOnlyLotWithStock)
{
    tKDFAICLinies b(context, conf, opcions, 5);
    // Two lots with stock: none proposed; one: proposed with its date.
    Lot("L1", QDate(2026, 3, 1), 4);
    Lot("L2", QDate(2026, 3, 5), 3);
    // The code is typed in lower case on purpose; the cell must hold the article's code in
    // capitals.
    tKDFAICFiles files = Escriu(b, "harina", "");
    EXPECT_EQ(files[0][fiCodi], U("HARINA"));
    EXPECT_EQ(files[0][fiDescripcio], U("HARINA FINA"));
    EXPECT_EQ(files[0][fiData], U("10/03/26"));
    EXPECT_EQ(files[0][fiPreu], U("1,24"));       // the average cost rounded to the price decimals
    EXPECT_EQ(files[0][fiQuantitat], U("1,00"));  // a blank quantity is 1
    EXPECT_EQ(files[0][fiImport], U("1,24"));
    EXPECT_EQ(files[0][fiPreguntarDescripcio], U("N"));
    EXPECT_EQ(files[0][fiPartida], QString());

    // Leaves L1 as the one lot with stock. The same object is used before and after, so the
    // proposal has to follow the stock as it is now in the database.
    Executa(U("UPDATE KDPAR SET Z_EXISTEN=0 WHERE Z_PARTIDA='L2'"));
    files = Escriu(b, "HARINA", "2");
    EXPECT_EQ(files[0][fiPartida], U("L1"));
    EXPECT_EQ(files[0][fiDataPartida], U("01/03/26"));
    // An article of cost 0 leaves the price blank, not the previous article's.
    files = Escriu(b, "SAL", "2");
    EXPECT_EQ(files[0][fiPreu], QString());
}

TEST_P(LiniesConsum, BadCellsAreRefused)
{
    tKDFAICLinies b(context, conf, opcions, 5);
    tKDFAICFiles files = Escriu(b, "HARINA", "1");
    // The cases run in order on the same row. "corregit" is what the text holds after the check: a
    // refused price is replaced by the limit it passed, a refused date stays as typed, and an
    // unknown lot is put in capitals.
    struct Cas {
        const char* nom;
        tKDFAICColumna columna;
        const char* valor;
        tKDResultatCella esperat;
        const char* corregit;
    } casos[] = {
        {"a date of another year", fiData, "10/03/25", tKDResultatCella::Refusada, "10/03/25"},
        {"not a date", fiData, "99/99/99", tKDResultatCella::Refusada, "99/99/99"},
        {"a price above the limit", fiPreu, "12345678", tKDResultatCella::Refusada, "9999999,99"},
        {"a price below the limit", fiPreu, "-1234567", tKDResultatCella::Refusada, "-999999,99"},
        {"an unknown article", fiCodi, "NOEXISTE", tKDResultatCella::ArticleDesconegut, ""},
        {"an unknown lot", fiPartida, "nuevo", tKDResultatCella::PartidaDesconeguda, "NUEVO"},
        {"a price within", fiPreu, "9999999,99", tKDResultatCella::Acceptada, "9999999,99"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QString v = U(c.valor);
        EXPECT_EQ(b.ValidaCella(files, 0, c.columna, v, QDate(2026, 3, 10), U("0"), false), c.esperat);
        EXPECT_EQ(v, U(c.corregit));
    }
    // The unknown article emptied the code; the row's other cells stay.
    EXPECT_EQ(files[0][fiCodi], QString());
    // Phase only for account 0 rows, above 0.
    tKDFAICLinies intern(context, conf, opcions, 0);
    files = Escriu(intern, "HARINA", "1");
    // "0" and "x" are refused and "2a" is accepted, so a leading digit above 0 is enough. The
    // comparison is with Acceptada alone; which refusal comes back is not checked.
    for (auto [valor, bo] : {std::pair{"0", false}, {"x", false}, {"2a", true}}) {
        QString v = U(valor);
        EXPECT_EQ(intern.ValidaCella(files, 0, fiFase, v, QDate(2026, 3, 10), U("0"), false) == tKDResultatCella::Acceptada, bo)
            << valor;
    }
    // The phase can be edited for account 0 and not for account 5, on the same row. With the last
    // argument true, even the code of account 0 is closed.
    EXPECT_TRUE(intern.Editable(files[0], fiFase, false));
    EXPECT_FALSE(b.Editable(files[0], fiFase, false));
    EXPECT_FALSE(intern.Editable(files[0], fiCodi, true));
}

TEST_P(LiniesConsum, AnUnknownLotIsCreatedEmptyOnlyWhenAllowed)
{
    tKDFAICLinies b(context, conf, opcions, 5);
    tKDFAICFiles files = Escriu(b, "HARINA", "1");
    QString v = U("n1");
    ASSERT_EQ(b.ValidaCella(files, 0, fiPartida, v, QDate(2026, 3, 10), U("0"), false), tKDResultatCella::PartidaDesconeguda);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDPAR")).toLongLong(), 0);
    // The extra "true" is the permission to create the lot. The first call, without it, wrote
    // nothing to KDPAR and left "v" in capitals, so this second one works on the corrected text.
    ASSERT_EQ(b.ValidaCella(files, 0, fiPartida, v, QDate(2026, 3, 10), U("0"), false, true), tKDResultatCella::Acceptada);
    EXPECT_EQ(files[0][fiPartida], U("N1"));
    EXPECT_EQ(files[0][fiDataPartida], U("10/03/26"));
    // Creating the lot brings no stock with it, although the row already has a quantity of 1.
    EXPECT_EQ(Valor(U("SELECT Z_EXISTEN FROM KDPAR WHERE Z_CODIGO='HARINA' AND Z_PARTIDA='N1'")).value<Money>(), Money());
    // A changed lot date is kept on the lot.
    v = U("15/03/26");
    ASSERT_EQ(b.ValidaCella(files, 0, fiDataPartida, v, QDate(2026, 3, 10), U("0"), false), tKDResultatCella::Acceptada);
    // The new date is in KDPAR at once: no document has been saved in this test.
    EXPECT_EQ(Valor(U("SELECT Z_FECHA FROM KDPAR WHERE Z_PARTIDA='N1'")).toDate(), QDate(2026, 3, 15));
}

TEST_P(LiniesConsum, AQuantityIsSplitOverTheLotsOldestFirst)
{
    tKDFAICLinies b(context, conf, opcions, 5);
    // Inserted newest first, so the expected order can't come from the order of insertion. L0 is
    // the oldest of all but has no stock, and must be passed over.
    Lot("L5", QDate(2026, 3, 5), 3);
    Lot("L1", QDate(2026, 3, 1), 4);
    Lot("L0", QDate(2026, 2, 1), 0);
    tKDFAICFiles files = Escriu(b, "HARINA", "10");
    files.append(tKDFAICFila());  // a row after it stays after the pieces
    files.last()[fiDescripcio] = U("FIN");
    // 10 is split as 4 from L1, 3 from L5 and a last 3 without a lot, since the lots hold only 7.
    // Starting from row 0, the 2 returned is the index of the last piece.
    EXPECT_EQ(b.Desplega(files, 0), 2);
    EXPECT_EQ(Columna(files, fiPartida), (QStringList{U("L1"), U("L5"), QString(), QString()}));
    EXPECT_EQ(Columna(files, fiQuantitat), (QStringList{U("4,00"), U("3,00"), U("3,00"), QString()}));
    // Each piece gets its own amount at 1,24: 4 x 1.24 = 4.96 and 3 x 1.24 = 3.72.
    EXPECT_EQ(Columna(files, fiImport), (QStringList{U("4,96"), U("3,72"), U("3,72"), QString()}));
    EXPECT_EQ(Columna(files, fiDataPartida), (QStringList{U("01/03/26"), U("05/03/26"), QString(), QString()}));
    EXPECT_EQ(files[2][fiCodi], U("HARINA"));
    EXPECT_EQ(files[3][fiDescripcio], U("FIN"));

    // A quantity one lot covers stays one row; a row with its lot, or a negative one, is not split.
    for (auto [quantitat, lot, files1] : {std::tuple{"2", "", 1}, {"9", "L5", 1}, {"-3", "", 1}}) {
        tKDFAICFiles f = Escriu(b, "HARINA", quantitat);
        f[0][fiPartida] = U(lot);
        b.DesdoblaPartides(f, 0);
        EXPECT_EQ(f.size(), files1) << quantitat;
        EXPECT_EQ(f[0][fiPartida], U(*lot ? lot : (quantitat[0] == '-' ? "" : "L1"))) << quantitat;
    }
}

TEST_P(LiniesConsum, DescriptionLinesFollowTheArticleAndPairUpWithLongDescriptions)
{
    Executa(U("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('SAL',1,'MARINA')"));
    Executa(U("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('SAL',2,'GRUESA')"));
    Executa(U("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('SAL',3,'1 KG')"));
    // The three description lines are padded to 30 characters. Short descriptions give a row to
    // each, so 4 rows with the article's; long ones join two lines in 60 characters, so 3 rows,
    // the last holding the odd line alone.
    for (bool llarga : {false, true}) {
        SCOPED_TRACE(llarga ? "long descriptions" : "short");
        Opcions(llarga ? U("I_MULTILIN='S', I_VEN_CV12='L'") : U("I_MULTILIN='S', I_VEN_CV12=''"));
        tKDFAICLinies b(context, conf, opcions, 5);
        tKDFAICFiles files = Escriu(b, "SAL", "1");
        const int fi = b.Desplega(files, 0);
        const QStringList esperat = llarga ? QStringList{U("SAL"), U("MARINA").leftJustified(30) + U("GRUESA").leftJustified(30),
                                                          U("1 KG").leftJustified(30)}
                                           : QStringList{U("SAL"), U("MARINA").leftJustified(30),
                                                         U("GRUESA").leftJustified(30), U("1 KG").leftJustified(30)};
        EXPECT_EQ(Columna(files, fiDescripcio), esperat);
        EXPECT_EQ(fi, esperat.size() - 1);
        // A description row has no code but does carry the date of the article's row.
        EXPECT_EQ(files.last()[fiCodi], QString());
        EXPECT_EQ(files.last()[fiData], U("10/03/26"));
    }
}

TEST_P(LiniesConsum, ARecipeUnfoldsIntoItsComponentsTimesTheQuantity)
{
    // With 0 decimals the first component is the delicate one: 0.5 x 2 must give 1, so the
    // rounding has to come after the multiplication. Rounding 0.5 first would give 0 or 2.
    for (auto [decimals, primera] : {std::pair{2, "1,00"}, {0, "1"}}) {
        SCOPED_TRACE(decimals);
        Opcions(U("I_TRAZABI='N', I_VEN_CV2='', I_DEC_CANT=") + QString::number(decimals));
        tKDFAICLinies b(context, conf, opcions, 0);
        tKDFAICFiles files = Escriu(b, "MASA", "2");
        EXPECT_TRUE(b.EsCompost(U("MASA")));
        EXPECT_FALSE(b.EsCompost(U("SAL")));
        // The recipe's row is replaced, not kept: its first component takes index 0 and the others
        // follow, so three rows end at index 2.
        EXPECT_EQ(b.DesplegaRecepta(files, 0), 2);
        EXPECT_EQ(Columna(files, fiCodi), (QStringList{U("HARINA"), U("SAL"), U("AGUA")}));
        const QString dos = decimals ? U("2,00") : U("2");
        const QString sis = decimals ? U("6,00") : U("6");
        EXPECT_EQ(Columna(files, fiQuantitat), (QStringList{U(primera), dos, sis}));
        EXPECT_EQ(Columna(files, fiFase), (QStringList{U("2"), U("0"), U("0")}));
        EXPECT_EQ(files[0][fiPreu], U("1,24"));
        EXPECT_EQ(files[2][fiData], U("10/03/26"));
    }
    // With lots the components are split over their own.
    Opcions(U("I_TRAZABI='S', I_VEN_CV2='T', I_DEC_CANT=2"));
    Lot("L1", QDate(2026, 3, 1), 4, "AGUA");
    tKDFAICLinies b(context, conf, opcions, 0);
    tKDFAICFiles files = Escriu(b, "MASA", "2");
    // AGUA needs 3 x 2 = 6 and its lot has 4, so it takes two rows, 4 from L1 and 2 without a lot.
    // HARINA and SAL have no lots here and keep one row each.
    EXPECT_EQ(b.DesplegaRecepta(files, 0), 3);
    EXPECT_EQ(Columna(files, fiPartida), (QStringList{QString(), QString(), U("L1"), QString()}));
    EXPECT_EQ(Columna(files, fiQuantitat), (QStringList{U("1,00"), U("2,00"), U("4,00"), U("2,00")}));
}

TEST_P(LiniesConsum, VariablesAreStoredAndReadBackThroughTheLayout)
{
    // "adic1" and "adic2" are what the two stored fields must hold. The serial number is spread
    // over both, the first 8 characters in one and the other 4 in the second; a lot uses just the
    // second and boxes just the first.
    struct Cas {
        const char* nom;
        const char* opcions;
        tKDFAICColumna columna;
        const char* valor;
        const char* adic1;
        const char* adic2;
    } casos[] = {
        {"lot", "I_TRAZABI='S', I_VEN_CV12='', I_VEN_CV1='', I_VEN_CV2='T'", fiPartida, "L7", "", "L7"},
        {"serial number", "I_NUM_FAB='S', I_VEN_CV12='I'", fiNumFabricacio, "ABCDEFGH1234", "ABCDEFGH", "1234"},
        {"boxes", "I_CAN_CAJ='S', I_VEN_CV12='', I_VEN_CV1='C', I_VEN_CV2=''", fiCaixes, "3", "3", ""},
        {"configurable 2", "I_VEN_CV12='', I_VEN_CV1='', I_VEN_CV2='K'", fiConfigurable2, "AZUL", "", "AZUL"},
    };
    qint64 numDoc = 0;
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Settings left by one case remain for the next, as the rows of KDINI are updated in
        // place; that is why the later cases blank the variables they don't want.
        Opcions(U(c.opcions));
        ASSERT_TRUE(conf.Te(c.columna));
        tKDFAICFila f;
        f[fiData] = U("10/03/26");
        f[fiCodi] = U("HARINA");
        f[fiDescripcio] = U("HARINA FINA");
        f[fiQuantitat] = U("2,00");
        f[fiPreu] = U("1,50");
        f[c.columna] = U(c.valor);
        tKDDocumentConsum d;
        d.Compte = 5;
        d.Numero = 1;
        // A fresh document number per case, so earlier documents can stay stored without mixing
        // with the one being read.
        d.NumDoc = ++numDoc;
        d.Linies << LiniaDeFila(f, conf, opcions);
        tKDOpcionsConsum o;
        o.Usuari = U("X");
        QString error;
        ASSERT_TRUE(GravaConsum(Empresa(), d, o, false, &error)) << error.toStdString();
        // Trimmed, because a fixed-width field may come back padded with blanks.
        EXPECT_EQ(Valor(U("SELECT L_ADIC1 FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}}).toString().trimmed(),
                  U(c.adic1));
        EXPECT_EQ(Valor(U("SELECT L_ADIC2 FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_DOC=:n"), {{U("n"), numDoc}}).toString().trimmed(),
                  U(c.adic2));
        const auto llegit = LlegeixConsum(Empresa(), numDoc);
        ASSERT_TRUE(llegit.has_value());
        const tKDFAICFila torna = FilaDeLinia(llegit->Linies.value(0), *llegit, conf, opcions);
        EXPECT_EQ(torna[c.columna], U(c.valor));
        EXPECT_EQ(torna[fiQuantitat], U("2,00"));
        // The amount was never put in the row: it comes from 2 x 1.50.
        EXPECT_EQ(torna[fiImport], U("3,00"));
    }
}

}  // namespace

// TEST_P only defines the tests; this instantiation is what makes them run, once for each engine.
EMPRESA_PROVA_MOTORS(LiniesConsum);
