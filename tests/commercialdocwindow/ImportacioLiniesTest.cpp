// Bringing lines of other documents into the open one: the small rules (typed numbers, series,
// the history search, the grid layouts), the selection and the split of a lowered quantity, and on
// each engine the listing (bound values, which documents are listed), the import that consumes
// the origin lines in one transaction with the company table of imported lines, a failure in the
// second batch, a row held by another workstation, and the lines of a killed process given back,
// user-field values included.
#include "EmpresaProva.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Importacio.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Core.CampsUsuari.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QProcess>
#include <QSysInfo>

using empresaprova::EmpresaProva;
using namespace kdvecl;


namespace {

// Amounts in these tests are written with a point ("3.5") and turned into the text form the rows
// hold by MonedaAText. Comparing a cell with T("4") instead of a literal keeps the checks right
// when the separators set in SetUp change that text.
Money Mo(const char* s) { return TextAMonedaAmbPunt(U(s)); }
QString T(const char* s) { return MonedaAText(Mo(s)); }

// An origin row as the listing makes it.
tKDFilaImport Fila(const char* canal, int doc, int linia, const char* codi, const char* quant, const char* com = "0")
{
    // Quantity, origin quantity and pending start out equal, which is how an untouched line looks.
    // A test that wants a partly taken line has to change the quantity itself and leave
    // iiQuantOrigen at what the line holds, as the batch test below does with 1 and 3 of 4.
    tKDFilaImport f;
    f[iiCanal] = U(canal);
    f[iiTipus] = U("A");
    f[iiSerie] = U("A");
    f[iiNumDoc] = QString::number(doc);
    f[iiNumDoc2] = f[iiNumDoc];
    f[iiNumAlb] = f[iiNumDoc];
    f[iiLinia] = QString::number(linia);
    f[iiCodi] = U(codi);
    f[iiDescripcio] = U("LINEA ") + U(codi);
    f[iiQuantitat] = T(quant);
    f[iiQuantOrigen] = T(quant);
    f[iiPendent] = T(quant);
    f[iiComissio] = T(com);
    f[iiBenefici] = T("0");
    // VAT type, payment method and party have fixed values, so rows agree with each other until a
    // test changes one. The VAT and payment checks further down depend on knowing these starting
    // values: type 1 and 0100000.
    f[iiTipusIva] = U("1");
    f[iiDtoGen] = T("0");
    f[iiDtoPP] = T("0");
    f[iiForPago] = U("0100000");
    f[iiBanc] = U("0");
    f[iiVenedor] = U("0");
    f[iiMagatzem] = U("0");
    f[iiPart] = U("7");
    return f;
}

}  // namespace

// --- Rules without a database -----------------------------------------------------------------

TEST(ImportacioRegles, TypedNumbersSeriesAndSearchPatterns)
{
    // Blank input stays empty, which means no number was given, while text without leading digits
    // becomes 0. Reading stops at the first character that is not a digit, so "007x9" gives 7 and
    // not 79, and a leading minus is kept.
    const std::pair<const char*, const char*> numeros[] = {
        {"", ""}, {"   ", ""}, {"  0042", "42"}, {"007x9", "7"}, {"abc", "0"}, {"-12", "-12"}, {"+5", "5"}};
    for (const auto& [entrada, esperat] : numeros)
        EXPECT_EQ(NormalitzaNumDocImport(U(entrada)), U(esperat)) << entrada;
    // No series and the underscore both fall back to series A; another letter passes through
    // unchanged. The listing test on the engines checks the same underscore rule with real lines.
    EXPECT_EQ(SerieDocumentsAImportar(U("")), U("A"));
    EXPECT_EQ(SerieDocumentsAImportar(U("_")), U("A"));
    EXPECT_EQ(SerieDocumentsAImportar(U("B")), U("B"));

    // Where the star stands decides the search. At the end it asks for a beginning, at the start
    // for the text anywhere ("*AB" finds XXABY), and in the middle it finds nothing. Without a
    // star the pattern is a beginning too, and "ab" finds ABC whatever the case. An empty pattern
    // or one made of stars matches nothing, so it can't pick a row by accident.
    struct Cas {
        const char* patro;
        const char* valor;
        bool coincideix;
    } casos[] = {{"*", "ABC", false},    {"AB*", "ABCD", true},   {"AB*", "XABC", false}, {"*AB", "XXABY", true},
                 {"*AB", "XXA", false},  {"A*B", "AXB", false},   {"ab", "ABC", true},    {"ab", "CAB", false},
                 {"**", "ABC", false},   {"", "ABC", false}};
    for (const Cas& c : casos)
        EXPECT_EQ(CoincideixPatroCerca(U(c.patro), U(c.valor)), c.coincideix) << c.patro << " " << c.valor;
}

// Posicio is indexed by the field identifier and gives the column where that field is shown,
// counted from 0. Moving a column in the layout builder therefore shifts the numbers checked here.
TEST(ImportacioRegles, GridLayoutsPerKind)
{
    // The automatic-order grid has 11 columns, and the third argument adds the two box columns,
    // which makes 13. With them the mark stands at position 11, the last but one.
    EXPECT_EQ(ConstrueixConfCol5(tfi_GenAutoComandesVenda, eVenda, false, false).Columnes, 11);
    const tVECL5ConfColumnesaReixa ambCaixes = ConstrueixConfCol5(tfi_GenAutoComandesVenda, eVenda, true, false);
    EXPECT_EQ(ambCaixes.Columnes, 13);
    EXPECT_EQ(ambCaixes.Posicio[iiCaixesVenudes], 3);
    EXPECT_EQ(ambCaixes.Posicio[iiCaixesDemanar], 5);
    EXPECT_EQ(ambCaixes.Posicio[iiMarca], 11);
    const tVECL5ConfColumnesaReixa stock = ConstrueixConfCol5(tfi_StockMinim, eCompra, false, false);
    EXPECT_EQ(stock.Columnes, 8);
    // A position of -1 says that the field has no column in this layout, so code that reads
    // Posicio must test for it before using it as a column number.
    EXPECT_EQ(stock.Posicio[iiTipus], -1);
    // Documents: every identifier has a column, the continuation mark last; purchases show the
    // supplier reference before the quantity, sales the delivery date and salesman.
    const tVECL5ConfColumnesaReixa venda = ConstrueixConfCol5(tfi_InsertaDocuments, eVenda, false, false);
    const tVECL5ConfColumnesaReixa compra = ConstrueixConfCol5(tfi_InsertaDocuments, eCompra, false, true);
    EXPECT_EQ(venda.Columnes, kdNumIdsImport);
    EXPECT_EQ(venda.Posicio[iiContinuacio], kdNumIdsImport - 1);
    EXPECT_EQ(venda.Posicio[iiDataEntrega], 3);
    EXPECT_EQ(venda.Posicio[iiVenedor], 4);
    EXPECT_EQ(venda.Posicio[iiQuantitat], 10);
    EXPECT_EQ(compra.Posicio[iiMagatzem], 3);
    EXPECT_EQ(compra.Posicio[iiRefProveidor], 9);
    EXPECT_EQ(compra.Posicio[iiQuantitat], 10);
}

// The selection object works on the caller's own list: every change made through s or sc is read
// back from files or compra. A split also inserts a row, so indexes taken before it no longer
// point at the same lines.
TEST(ImportacioRegles, LoweringAQuantitySplitsTheRowAndItsCommission)
{
    QList<tKDFilaImport> files{Fila("C2", 5, 1, "A", "10", "5"), Fila("C2", 5, 2, "B", "3")};
    tKDParametresImport p;
    p.Tipus = eFactura;
    tKDSeleccioImport s(files, p, {});
    // Taking 4 of 10 marks the row and shares the commission in proportion: 5 x 4 / 10 = 2 goes
    // with the taken part and 3 stays with the other 6. The remainder is put right after the row,
    // unmarked, so article B moves from index 1 to index 2.
    ASSERT_TRUE(s.ValidaQuantitat(0, T("4")));
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0][iiMarca], U("*"));
    EXPECT_EQ(files[0][iiQuantitat], T("4"));
    EXPECT_EQ(files[0][iiComissio], T("2"));
    EXPECT_EQ(files[0][iiPendent], T("4"));
    EXPECT_EQ(files[1][iiMarca], QString());
    EXPECT_EQ(files[1][iiQuantitat], T("6"));
    EXPECT_EQ(files[1][iiComissio], T("3"));
    EXPECT_EQ(files[2][iiCodi], U("B"));

    // Refused: zero, and more than the line holds (message 40276); equal is accepted as it is.
    EXPECT_FALSE(s.ValidaQuantitat(2, T("0")));
    // Zero is refused without a message number, so a caller can't rely on DarrerMissatge alone to
    // notice a refusal; the return value decides.
    EXPECT_EQ(s.DarrerMissatge, 0);
    EXPECT_FALSE(s.ValidaQuantitat(2, T("3.5")));
    EXPECT_EQ(s.DarrerMissatge, 40276);
    EXPECT_TRUE(s.ValidaQuantitat(2, T("3")));
    EXPECT_EQ(files.size(), 3);

    // Goods received above a purchase order: accepted and selected; unselecting gives back the pending.
    QList<tKDFilaImport> compra{Fila("P1", 8, 1, "A", "10")};
    tKDParametresImport pc;
    // The same kind of excess that gave 40276 for the invoice passes here, because this target is
    // a purchase delivery note taking an order row. The 12 replace the 10 in the quantity cell,
    // and the pending cell is what lets the 10 come back.
    pc.Costat = eCompra;
    pc.Tipus = eAlbara;
    tKDSeleccioImport sc(compra, pc, {});
    EXPECT_TRUE(sc.ValidaQuantitat(0, T("12")));
    EXPECT_TRUE(sc.Seleccionada(0));
    EXPECT_EQ(compra[0][iiQuantitat], T("12"));
    EXPECT_TRUE(sc.CanviaSeleccio(0, false));
    EXPECT_EQ(compra[0][iiQuantitat], T("10"));

    // The split parts merge back when the imported part is unselected again.
    EXPECT_TRUE(s.CanviaSeleccio(0, false));
    // Unselecting takes the mark off but leaves the two parts as separate rows; this call joins
    // them. 4 + 6 give 10 again and the commissions 2 + 3 give 5, while article B keeps its own
    // row.
    tKDImportaLinies::FusionaPartsNoSeleccionades(files);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0][iiQuantitat], T("10"));
    EXPECT_EQ(files[0][iiComissio], T("5"));
}

TEST(ImportacioRegles, GroupsHeaderQuestionAndVatBands)
{
    QList<tKDFilaImport> files{Fila("C2", 5, 1, "A", "1"), Fila("C2", 5, 2, "", "0"), Fila("C2", 5, 3, "B", "1"),
                               Fila("C2", 6, 1, "C", "1")};
    // Row 1 has no article and carries the continuation mark, so it belongs to row 0. Rows 0 to 2
    // are document 5 with VAT types 1, 1 and 2, and row 3 is document 6 with type 3.
    files[1][iiContinuacio] = U("S");
    files[2][iiTipusIva] = U("2");
    files[3][iiTipusIva] = U("3");
    tKDParametresImport p;
    p.Tipus = eFactura;
    tKDCapcaleraImport cap;
    cap.ForPago = U("0100000");
    cap.Part = 7;
    // IvasEnUs is indexed by VAT type, so what the target already holds counts together with what
    // is selected.
    cap.IvasEnUs[0] = true;  // the target already holds a line of VAT type 0
    cap.Buit = false;
    tKDSeleccioImport s(files, p, cap);
    // A click on a continuation row toggles its whole row group; Ctrl the document.
    EXPECT_EQ(s.Grup(1, false), std::make_pair(0, 2));
    EXPECT_EQ(s.Grup(1, true), std::make_pair(0, 3));
    ASSERT_TRUE(s.CanviaSeleccio(1, false));
    EXPECT_TRUE(s.Seleccionada(0) && s.Seleccionada(1) && !s.Seleccionada(2));
    ASSERT_TRUE(s.CanviaSeleccio(2, false));
    // Bands 0, 1 and 2 are in use: a fourth (3) is refused with 40280 and nothing changes.
    EXPECT_FALSE(s.CanviaSeleccio(3, false));
    EXPECT_EQ(s.DarrerMissatge, 40280);
    EXPECT_FALSE(s.Seleccionada(3));
    // Unselecting is never refused; a different payment method asks, and No refuses.
    EXPECT_TRUE(s.CanviaSeleccio(2, false));
    // Unselecting row 2 freed band 2, so type 3 now fits and the selection gets as far as the
    // payment check. Without that step the refusal would still be 40280 and the question would not
    // be reached.
    files[3][iiForPago] = U("0103001");
    int preguntat = 0;
    // The callback gets the message number and its return value is the user's answer. Keeping the
    // number shows that 40282 was asked, and not merely that the row was refused.
    s.OnPregunta = [&](int text) {
        preguntat = text;
        return false;
    };
    EXPECT_FALSE(s.CanviaSeleccio(3, false));
    EXPECT_EQ(preguntat, 40282);
    s.OnPregunta = [](int) { return true; };
    EXPECT_TRUE(s.CanviaSeleccio(3, false));
}

TEST(ImportacioRegles, EveryValueIsBoundAndATemplateTargetListsNothing)
{
    tKDParametresImport p;
    p.Tipus = eFactura;
    // A series containing quotes and a condition. If it were written into the statement, part of
    // it would show up in the SQL text, which the checks below look for; bound, it arrives whole
    // as the value of pSerie.
    p.Serie = U("X' OR '1'='1");
    p.NumDoc = U("12");
    p.Part = 7;
    const tKDConsultaImport c = ConsultaImport(p);
    EXPECT_FALSE(c.SQL.contains(U("OR '1'")));
    EXPECT_FALSE(c.SQL.contains(U("=12")));
    EXPECT_FALSE(c.SQL.contains(U("=7")));
    EXPECT_EQ(c.Parametres.value(U("pSerie")).toString(), p.Serie);
    // The document number is bound as a number and not as the text that was typed, so 12 is
    // compared as an integer.
    EXPECT_EQ(c.Parametres.value(U("pNum3")).toLongLong(), 12);
    p.Tipus = ePlantilla;
    EXPECT_TRUE(ConsultaImport(p).SQL.isEmpty());
    // The target kind is still ePlantilla from above, yet the party is bound for both of these
    // windows. The rule that a template lists nothing belongs to the document listing and not to
    // the stock and history ones.
    for (tVECLTipusFinestraInsert k : {tfi_StockMinim, tfi_GenAutoComandesVenda}) {
        p.TipusFinestra = k;
        const tKDConsultaImport h = ConsultaImport(p);
        EXPECT_EQ(h.Parametres.value(U("pPart")).toInt(), 7);
        EXPECT_FALSE(h.SQL.contains(U("=7")));
    }
}

TEST(ImportacioRegles, HeaderPassesBetweenTheTargetAndTheRows)
{
    tKDParametresImport p;
    p.Tipus = eFactura;
    // Designated initialisers must follow the declaration order of the fields, and those left out
    // keep their defaults. A field added to the header struct therefore doesn't break these lines,
    // but reordering its fields would.
    const tKDCapcaleraImport cap{.DtoGen = Mo("5"), .DtoPP = Mo("0"), .ForPago = U("0100000"), .Magatzem = 2, .Banc = 1,
                                 .Venedor = 4, .Buit = false, .Part = 7, .MultiMagatzemSenseColumna = true};
    // Each row differs from the header in everything; what it takes depends on its channel.
    struct Cas {
        const char* canal;
        int part;
        // The level is 3 for sales orders and delivery notes, which take the salesman and the
        // warehouse, and 2 for the quotation and the purchase order, which take neither. The flags
        // after it say which cells must hold the header's value afterwards.
        int nivell;
        bool dto, forPago, venedor, magatzem, banc, data;
    } casos[] = {
        {"C2", 7, 3, true, true, true, true, true, false},      // delivery note: all but its date
        {"C1", 7, 3, true, true, true, true, true, true},       // order
        {"C0", 7, 2, true, true, false, false, false, true},    // quotation of the customer
        {"P1", 7, 2, true, true, false, false, true, true},     // purchase order: bank, no salesman
    };
    for (const Cas& c : casos) {
        tKDFilaImport f = Fila(c.canal, 1, 1, "A", "1");
        f[iiDtoGen] = T("10");
        f[iiForPago] = U("0200000");
        f[iiVenedor] = U("9");
        f[iiMagatzem] = U("8");
        f[iiBanc] = U("3");
        f[iiData] = U("01/01/2026");
        tKDCapcaleraImport k = cap;
        k.Part = c.part;
        // The call changes the row in place and returns the level. For C2 the row keeps
        // 01/01/2026, while the other three channels get 16/12/2026.
        EXPECT_EQ(AplicaCapcaleraALinia(f, k, p, U("16/12/2026")), c.nivell) << c.canal;
        // Comparing the equality with the flag checks both directions: a cell with a true flag
        // must have taken the header's value, and one with a false flag must not have.
        EXPECT_EQ(f[iiDtoGen] == T("5"), c.dto) << c.canal;
        EXPECT_EQ(f[iiForPago] == u"0100000", c.forPago) << c.canal;
        EXPECT_EQ(f[iiVenedor] == u"4", c.venedor) << c.canal;
        EXPECT_EQ(f[iiMagatzem] == u"2", c.magatzem) << c.canal;
        EXPECT_EQ(f[iiBanc] == u"1", c.banc) << c.canal;
        EXPECT_EQ(f[iiData] == u"16/12/2026", c.data) << c.canal;
    }
    // An empty target takes a delivery note's conditions; a quotation of a target without party
    // gives neither its discounts nor its payment method.
    tKDFilaImport albara = Fila("C2", 1, 1, "A", "1");
    albara[iiDtoGen] = T("10");
    albara[iiForPago] = U("0200000");
    albara[iiVenedor] = U("9");
    albara[iiBanc] = U("3");
    // The empty header holds just a payment method and no party. The first call fills discount,
    // payment method, salesman and bank from the row and returns true; the same row a second time
    // changes nothing and returns false.
    tKDCapcaleraImport buit{.ForPago = U("0100000"), .Part = 0};
    EXPECT_TRUE(AdoptaCapcaleraDeLinia(albara, buit, p));
    EXPECT_EQ(buit.DtoGen, Mo("10"));
    EXPECT_EQ(buit.ForPago, U("0200000"));
    EXPECT_EQ(buit.Venedor, 9);
    EXPECT_EQ(buit.Banc, 3);
    EXPECT_FALSE(AdoptaCapcaleraDeLinia(albara, buit, p));
    tKDFilaImport pressupost = albara;
    pressupost[iiCanal] = U("C0");
    pressupost[iiDtoGen] = T("20");
    pressupost[iiForPago] = U("0300000");
    EXPECT_FALSE(AdoptaCapcaleraDeLinia(pressupost, buit, p));
    EXPECT_EQ(buit.DtoGen, Mo("10"));
}

TEST(ImportacioRegles, OriginUserFieldsGoToTheTargetPerDeliveryNoteOnAnInvoice)
{
    // Notes 80 and 81 selected, 82 not; a purchase note keeps the supplier's number (its L_NUM_ALB).
    QList<tKDFilaImport> files{Fila("C2", 80, 1, "A", "1"), Fila("C2", 80, 2, "B", "1"), Fila("C2", 81, 1, "A", "1"),
                               Fila("C2", 82, 1, "A", "1")};
    // Row 3, note 82, stays unmarked although its values are among the origins, so L82 must not
    // turn up in any expected result.
    for (int i : {0, 1, 2})
        files[i][iiMarca] = U("*");
    QList<tKDFilaImport> compra{Fila("P2", 5, 1, "A", "1")};
    compra[0][iiMarca] = U("*");
    // PESO is a null value on purpose. The text helper below adds ":PESO" when that field was
    // copied, so its absence from the expected texts shows that an empty origin value is not
    // carried over.
    auto origen = [](const char* canal, qint64 doc, qint64 alb, const char* lot) {
        return tKDExtrasImport{U(canal), doc, alb, {{U("LOTE"), U(lot)}, {U("PESO"), QVariant()}}};
    };
    const QList<tKDExtrasImport> origens{origen("C2", 80, 80, "L80"), origen("C2", 81, 81, "L81"),
                                         origen("C2", 82, 82, "L82"), origen("P2", 5, 905, "P5")};
    auto text = [](const QList<tKDFilaCampsExtra>& d) {
        QStringList r;
        for (const tKDFilaCampsExtra& f : d)
            r << QString::number(f.NumAlb) + u':' + f.Valors.value(U("LOTE")).toString() +
                     (f.Valors.contains(U("PESO")) ? U(":PESO") : QString());
        return r;
    };
    // An invoice gets one row of values for each delivery note, keyed by the shown number: the
    // purchase note with document number 5 gives 905. A delivery-note target has a single row with
    // number 0, where L80 arrives first and L81 doesn't replace it.
    struct Cas {
        tTipusDocument tipus;
        const QList<tKDFilaImport>* files;
        QStringList esperat;
    } casos[] = {
        {eFactura, &files, {U("80:L80"), U("81:L81")}},
        {eAlbara, &files, {U("0:L80")}},  // one row for the whole document: the first origin fills it
        {eFactura, &compra, {U("905:P5")}},
    };
    for (const Cas& c : casos) {
        tKDParametresImport p;
        p.Tipus = c.tipus;
        QList<tKDFilaCampsExtra> desti;
        EXPECT_TRUE(CopiaValorsCampsAfegits(*c.files, origens, p, desti));
        EXPECT_EQ(text(desti), c.esperat) << int(c.tipus);
    }
    // A value the target already holds stays; nothing new to take says so.
    tKDParametresImport p;
    p.Tipus = eFactura;
    // The target already holds MEU for note 80, so L80 is not taken and just the row for 81 is
    // added. On the second call both rows have their value, nothing is left to copy and the answer
    // is false.
    QList<tKDFilaCampsExtra> desti{{80, {{U("LOTE"), U("MEU")}}}};
    EXPECT_TRUE(CopiaValorsCampsAfegits(files, origens, p, desti));
    EXPECT_EQ(text(desti), (QStringList{U("80:MEU"), U("81:L81")}));
    EXPECT_FALSE(CopiaValorsCampsAfegits(files, origens, p, desti));
}

// --- On each engine -----------------------------------------------------------------------------

namespace {

// Fixture for the tests that need a database. It starts from the company made by the base class,
// adds customers, articles and a window's table of imported lines, and offers helpers to write
// origin lines, list them and read them back. Comparing such readings before and after an import
// is how the tests prove that nothing was lost.
class Importacio : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it has to be
        // tested here. Without this the statements below would run without a usable company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fixed separators make the amounts independent of the machine's settings. They outlive
        // the fixture object, which is why TearDown puts them back.
        SetLocalSeparators(u',', u'.');
        CreaVenedorZero();
        Executa(U("UPDATE KDINI SET I_PRECLI='N', I_MULTIALM='N', I_S_CARNIC='N', I_AZUCAR='N', I_P_VERDE='N', "
                  "I_PREC_ESP='N'"));
        // Customers and articles below carry salesman 0 and supplier 0, and some documents
        // customer 0. These records give those zeros something to refer to.
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (0,'CONTADO',0)"));
        Executa(U("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (0, '')"));
        Executa(U("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (7,'BAR SIETE',0)"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (8,'BAR OCHO',0)"));
        // A, B and C are ordinary articles. "0" and "CER" are there to be left out: the history
        // listing skips both, and the document listing drops CER when ImpostEspecial is set.
        for (const char* a : {"A", "B", "C", "0", "CER"})
            Executa(U("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA, A_P_COMPRA, A_UBICACIO, A_PROVEED) "
                      "VALUES (:c, :d, 1, 1, '', 0)"),
                    {{U("c"), U(a)}, {U("d"), U("ARTICULO ") + U(a)}});
        // The identifier from NouIdFinestra belongs to this running process, so the recovery of
        // abandoned lines must leave this window's records alone. User X is the one the recovery
        // tests ask for.
        taula = std::make_unique<tKDTaulaImportades>(context, U("X"), tKDTaulaImportades::NouIdFinestra());
    }
    void TearDown() override
    {
        // The table object was built on the context, so it is released before the base class takes
        // the company down.
        taula.reset();
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    // A line of a sales document (number and shown number alike).
    void Linia(const char* canal, int doc, int linia, const char* codi, double q, int part = 7, double com = 0,
               const char* serie = "A")
    {
        // An empty article code is bound as null, which makes a comment line; the tests give those
        // quantity 0. The document number goes into L_NUM_ALB too, so the number shown on a target
        // row equals the origin's.
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_TIPO_IVA,L_DTO,L_P_UNIT,"
                  "L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO,L_NUM_VEN) VALUES (:canal,:serie,:doc,:linia,"
                  ":doc2,:part,0,0,'0100000',0,:data,:data,:codi,:desc,' ',1,0,2.5,:q,:com,0,0,'X',0)"),
                {{U("canal"), U(canal)}, {U("serie"), U(serie)}, {U("doc"), doc}, {U("doc2"), doc}, {U("linia"), linia},
                 {U("part"), part}, {U("data"), QDate(2026, 3, 10)}, {U("codi"), *codi ? QVariant(U(codi)) : QVariant()},
                 {U("desc"), U("LINEA ") + U(codi)}, {U("q"), q}, {U("com"), com}});
    }
    // Parameters for an invoice of customer 7. The number goes through the same normalising as
    // typed input, so the default "" stays empty and lists without a number filter.
    tKDParametresImport Factura(const char* num = "")
    {
        tKDParametresImport p;
        p.Tipus = eFactura;
        p.Part = 7;
        p.NumDoc = NormalitzaNumDocImport(U(num));
        return p;
    }
    QList<tKDFilaImport> Llista(const tKDParametresImport& p)
    {
        QList<tKDFilaImport> f;
        CarregaLiniesImport(context, p, f);
        return f;
    }
    qint64 N(const char* sql) { return Valor(U(sql)).toLongLong(); }
    // -1 stands for a line that no longer exists. It can't be mixed up with 0, which is a real
    // quantity on comment lines.
    double Q(const char* canal, int doc, int linia)
    {
        const QVariant v = Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:d AND L_LINEA=:l"),
                                 {{U("c"), U(canal)}, {U("d"), doc}, {U("l"), linia}});
        return v.isNull() ? -1 : VariantAMoneda(v).toDouble();
    }
    // Every origin line as a text, for before/after comparisons.
    QString Origens()
    {
        // The ordering makes two readings comparable, and passing amounts through Money gives the
        // same text whatever column type the engine uses. It covers key, quantity and commission;
        // user fields are read with Extras.
        QStringList r;
        dal::Query q(Empresa(), U("SELECT L_CANAL,L_NUM_DOC,L_LINEA,L_CANTIDAD,L_IMP_COM FROM KDLIN ORDER BY 1,2,3"));
        if (q.Open())
            while (!q.Eof()) {
                r << q.Value(0).toString() + u'/' + q.Value(1).toString() + u'/' + q.Value(2).toString() + u'/' +
                         MonedaAText(VariantAMoneda(q.Value(3))) + u'/' + MonedaAText(VariantAMoneda(q.Value(4)));
                q.Next();
            }
        return r.join(u'|');
    }
    // A window identifier of a process that has ended, as a crash or a kill leaves it.
    QString FinestraMorta()
    {
        QProcess fill;
        fill.start(U("true"), {});
        EXPECT_TRUE(fill.waitForStarted());
        // The pid is read while the child is known to the QProcess, because processId gives 0 once
        // it has finished. The wait that follows makes sure the process has really ended before
        // its number is used in the identifier, built as host, pid and a counter.
        const qint64 pid = fill.processId();
        EXPECT_TRUE(fill.waitForFinished());
        return QSysInfo::machineHostName().left(30) + u':' + QString::number(pid) + U(":1");
    }
    // A user field of the lines as the extra-field designer makes it: numbers default to 0,
    // texts to blank, dates to nothing.
    static tZ72BDEstructuraTaulaCampExtraCanvi Camp(const char* nom, tZ72TipusDada tipus, int longitud = 0, int decimals = 0)
    {
        tZ72BDEstructuraTaulaCampExtraCanvi c;
        c.NomCamp = U(nom);
        c.Tipus = tipus;
        c.Longitud = quint16(longitud);
        c.Decimals = quint8(decimals);
        c.ValorPerDefecte = tipus == tCaracter ? QVariant(QString()) : (tipus == tData ? QVariant() : QVariant(0));
        return c;
    }
    void CanviaCampsUsuari(const std::vector<tZ72BDEstructuraTaulaCampExtraCanvi>& camps)
    {
        // A failed ASSERT leaves just this helper and not the test that called it. That is why the
        // callers look at HasFatalFailure straight afterwards.
        tZ72CanviEstructuraCampsExtraTaula canvi;
        canvi.NomTaula = U("KDLIN");
        canvi.Camps = camps;
        ASSERT_TRUE(canvi.ExecutaCanvi(&context)) << canvi.Errors.join(u'\n').toStdString();
    }
    // The user-field values of a delivery-note line as "colour/weight/day", "-" without the line.
    QString Extras(int doc, int linia)
    {
        dal::Query q(Empresa(), U("SELECT EX_COLOR, EX_PES, EX_DIA FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=:d AND "
                                  "L_LINEA=:l"));
        q.SetParam(U("d"), doc);
        q.SetParam(U("l"), linia);
        if (!q.Open() || q.Eof())
            return U("-");
        // Text is trimmed because a fixed-length column may come back padded, and the weight is
        // written with a point whatever the separators. A null date is spelled out so that it
        // differs from a missing line, which gives "-".
        const QString r = q.Value(0).toString().trimmed() + u'/' + MonedaATextAmbPunt(VariantAMoneda(q.Value(1))) + u'/' +
                          (q.Value(2).isNull() ? U("null") : q.Value(2).toDate().toString(Qt::ISODate));
        q.Close();
        return r;
    }
    std::unique_ptr<tKDTaulaImportades> taula;
};

// An in-memory target with the columns the import fills. It starts without rows, so Files() == 0
// after a failed import shows that nothing reached the document. After a successful one it has one
// row more than the lines copied, the blank last row.
tKDLiniesMemoria Desti()
{
    return tKDLiniesMemoria({kdcCodi, kdcDescripcio, kdcTipusIva, kdcDto, kdcQuantitat, kdcPreu, kdcImport, kdcComissio,
                             kdcNumAlbara, kdcDataLinia});
}

}  // namespace

TEST_P(Importacio, ListingTakesTheMostAdvancedKindAndQuotationsWithoutCustomer)
{
    Linia("C2", 12, 1, "A", 3);  // delivery note 12
    Linia("C0", 12, 1, "B", 2);  // quotation 12 of the same customer
    Linia("C0", 30, 1, "C", 1, 0);  // quotation 30 without customer
    Linia("C2", 12, 2, "CER", 1);   // a levy line
    Linia("C2", 14, 1, "A", 5, 8);  // another customer's
    Linia("C2", 15, 1, "A", 5, 7, 0, "B");  // another series

    tKDParametresImport p = Factura("  012");
    // With this flag the levy line CER is left out. Quotation 12 gives way to the delivery note,
    // 14 belongs to another customer and 15 to series B, so one of the six lines remains.
    p.ImpostEspecial = true;
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0][iiCanal], U("C2"));
    EXPECT_EQ(f[0][iiCodi], U("A"));
    EXPECT_EQ(f[0][iiTipus], U("A"));
    EXPECT_EQ(f[0][iiQuantitat], T("3"));
    EXPECT_EQ(f[0][iiData], U("10/03/2026"));

    // An order target with number 30 lists the quotation of customer 0.
    p.Tipus = eComanda;
    // For an order target the quotations are what can be listed. The type cell tells the two cases
    // apart: S for this one without customer, A for the customer's own note above.
    p.NumDoc = U("30");
    f = Llista(p);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0][iiCodi], U("C"));
    EXPECT_EQ(f[0][iiTipus], U("S"));

    // A series that tries to close the quote is only a value; a template target lists nothing.
    p = Factura();
    p.Serie = U("A' OR '1'='1");
    EXPECT_TRUE(Llista(p).isEmpty());
    p.Serie = U("_");  // the ticket series lists series A
    // The two lines are both from note 12. Factura() gives fresh parameters without
    // ImpostEspecial, so the CER line is listed this time, while note 15 of series B stays out.
    EXPECT_EQ(Llista(p).size(), 2);
    p.Tipus = ePlantilla;
    EXPECT_TRUE(Llista(p).isEmpty());
}

TEST_P(Importacio, HistoryListsEachArticleOnceWithItsLatestSale)
{
    Linia("C2", 1, 1, "A", 3);
    Linia("C2", 2, 1, "A", 4);
    // Note 2 becomes the later sale of A. The listing must then show 4 with this date, and neither
    // the 3 of note 1 nor the sum of 7.
    Executa(U("UPDATE KDLIN SET L_FECH_DOC=:d WHERE L_NUM_DOC=2"), {{U("d"), QDate(2026, 5, 1)}});
    Linia("C3", 3, 1, "B", 1);
    Linia("C2", 4, 1, "0", 1);
    Linia("C2", 5, 1, "CER", 1);
    Linia("C2", 6, 1, "C", 9, 8);
    tKDParametresImport p;
    p.TipusFinestra = tfi_GenAutoComandesVenda;
    p.Costat = eVenda;
    p.Tipus = eComanda;
    p.Part = 7;
    QList<tKDFilaImport> f = Llista(p);
    // The remaining lines fall away: "0" and CER are not offered as articles, and C was sold to
    // customer 8.
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0][iiCodi], U("A"));
    EXPECT_EQ(f[0][iiUltimaVenda], U("01/05/26"));
    EXPECT_EQ(f[0][iiQuantVenuda], T("4"));
    EXPECT_EQ(f[1][iiCodi], U("B"));
    // Listed again (the other fiscal year): nothing doubles.
    CarregaLiniesImport(context, p, f);
    // The loader adds to the list it is given, and an article already there is not added again.
    // This matters because the previous year's sales are merged into the same list.
    EXPECT_EQ(f.size(), 2);
}

TEST_P(Importacio, SplitLineIsLoweredWholeLineDeletedAndBothGoBack)
{
    Linia("C2", 20, 1, "A", 10, 7, 5);
    Linia("C2", 20, 2, "B", 2);
    Linia("C2", 21, 1, "C", 1);
    // Taken before anything is consumed. The give-back at the end has to reproduce this text
    // exactly, commissions included.
    const QString abans = Origens();
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 3);
    tKDCapcaleraImport cap;
    cap.ForPago = U("0100000");
    cap.Part = 7;
    tKDSeleccioImport s(f, p, cap);
    ASSERT_TRUE(s.ValidaQuantitat(0, T("4")));  // 4 of 10 selected, 6 stay
    ASSERT_TRUE(s.CanviaSeleccio(2, false));    // line 2 whole
    tKDLiniesMemoria d = Desti();
    tKDImportaLinies imp(context, *taula, p);
    const tKDResultatImport r = imp.Importa(f, d);
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(r.Copiades, 2);
    // The origin keeps what was not taken: 10 - 4 = 6 in quantity and 5 - 2 = 3 in commission.
    EXPECT_EQ(Q("C2", 20, 1), 6.0);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT L_IMP_COM FROM KDLIN WHERE L_NUM_DOC=20 AND L_LINEA=1"))), Mo("3"));
    EXPECT_EQ(Q("C2", 20, 2), -1.0);
    EXPECT_EQ(Q("C2", 21, 1), 1.0);
    // A lowered line and a deleted line both leave a record, and IM_BORRADO='S' tells them apart.
    // Going back means inserting the deleted line again but restoring the values of the one that
    // still exists.
    EXPECT_EQ(taula->Nombre(), 2);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIM WHERE IM_BORRADO='S'"), 1);
    // The target got the lines with their delivery-note number, then a blank last row.
    ASSERT_EQ(d.Files(), 3);
    EXPECT_EQ(d.Cella(kdcCodi, 0), U("A"));
    EXPECT_EQ(d.Cella(kdcQuantitat, 0), T("4"));
    EXPECT_EQ(d.Cella(kdcComissio, 0), T("2"));
    EXPECT_EQ(d.Cella(kdcNumAlbara, 0), U("20"));
    EXPECT_EQ(d.Cella(kdcCodi, 2), QString());

    // Abandoned: every origin line is as it was and the table is empty.
    QString error;
    ASSERT_TRUE(taula->Retorna(false, false, error)) << error.toStdString();
    EXPECT_EQ(Origens(), abans);
    EXPECT_EQ(taula->Nombre(), 0);
}

TEST_P(Importacio, HeadingCommentStaysUnlessTheWholeNoteGoesAndUntouchedOrigins)
{
    // Order target from delivery notes is not listed; a delivery-note target takes order lines.
    for (int doc : {40, 41}) {
        Linia("C1", doc, 1, "", 0);
        Linia("C1", doc, 2, "A", 2);
        Linia("C1", doc, 3, "B", 2);
    }
    tKDParametresImport p;
    p.Tipus = eAlbara;
    p.Part = 7;
    // In a delivery-note target the copied rows carry the target's own number, 900. An invoice
    // keeps the number of the origin note, as the previous test checks with 20.
    p.NumeroDesti = U("900");
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 6);
    tKDCapcaleraImport cap;
    cap.ForPago = U("0100000");
    cap.Part = 7;
    tKDSeleccioImport s(f, p, cap);
    // Order 40 fills rows 0 to 2 and order 41 rows 3 to 5. With true the whole document is
    // selected from any of its rows.
    ASSERT_TRUE(s.CanviaSeleccio(0, true));  // all of order 40
    ASSERT_TRUE(s.CanviaSeleccio(3, false)); // the comment of order 41
    ASSERT_TRUE(s.CanviaSeleccio(4, false)); // and its first article
    tKDLiniesMemoria d = Desti();
    tKDImportaLinies imp(context, *taula, p);
    const tKDResultatImport r = imp.Importa(f, d);
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C1' AND L_NUM_DOC=40"), 0);
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C1' AND L_NUM_DOC=41"), 2);
    EXPECT_EQ(Q("C1", 41, 1), 0.0);  // the heading of the partly taken order stays
    EXPECT_EQ(d.Cella(kdcNumAlbara, 0), U("900"));

    // A target with party 0 copies without touching any origin.
    Linia("C1", 42, 1, "A", 2);
    p.Part = 0;
    QList<tKDFilaImport> g = Llista(p);
    g.erase(std::remove_if(g.begin(), g.end(), [](const tKDFilaImport& x) { return x[iiNumDoc] != u"42"; }), g.end());
    ASSERT_EQ(g.size(), 0);  // customer 7's lines are not listed for party 0
    p.Part = 7;
    g = Llista(p);
    for (tKDFilaImport& x : g)
        x[iiMarca] = U("*");
    // The rows are listed for customer 7, since party 0 would list none, and imported with party
    // 0. The import's own parameters decide whether origins are consumed, not the rows.
    tKDParametresImport cero = p;
    cero.Part = 0;
    tKDLiniesMemoria d2 = Desti();
    tKDImportaLinies imp2(context, *taula, cero);
    ASSERT_TRUE(imp2.Importa(g, d2).Fet);
    EXPECT_EQ(Q("C1", 42, 1), 2.0);
    EXPECT_EQ(d2.Files(), int(g.size()) + 1);
}

TEST_P(Importacio, AFailureInTheSecondBatchLeavesEverythingAndABatchRunCommitsAll)
{
    for (int l = 1; l <= 150; ++l)
        Linia("C2", 50, l, "A", 1);
    Linia("C2", 51, 1, "B", 4);
    const QString abans = Origens();
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 151);
    for (tKDFilaImport& x : f)
        x[iiMarca] = U("*");
    // The split is built by hand: this row takes 1 of 4, and the unmarked row appended below holds
    // the other 3, with the same line number and origin quantity 4. The marked part must be an
    // update and not a delete.
    f[150][iiQuantitat] = T("1");  // line 51/1 lowered to 1 of 4
    QList<tKDFilaImport> copia = f;
    copia.append(Fila("C2", 51, 1, "B", "3"));
    copia.last()[iiQuantOrigen] = T("4");
    tKDLiniesMemoria d = Desti();
    tKDImportaLinies imp(context, *taula, p);
    // The hook gets the step and the batch number. Throwing at the second DELETE batch means that
    // the first has already run inside the transaction, so the checks below prove that the
    // rollback covers work already sent, the records in the table of imported lines included.
    imp.OnLot = [](const QString& pas, int lot) {
        if (pas == u"DELETE" && lot == 2)
            throw Exception(U("servidor caído"));
    };
    tKDResultatImport r = imp.Importa(copia, d);
    EXPECT_FALSE(r.Fet);
    EXPECT_TRUE(r.Error.contains(U("servidor caído")));
    EXPECT_EQ(Origens(), abans);
    EXPECT_EQ(taula->Nombre(), 0);
    EXPECT_EQ(d.Files(), 0);

    imp.OnLot = nullptr;
    // The same rows, target and import object are used again. The failed run must therefore not
    // have changed any of them, or a user could not simply try once more.
    r = imp.Importa(copia, d);
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_EQ(r.Esborrades, 150);
    EXPECT_EQ(r.Reduides, 1);
    EXPECT_EQ(r.Lots, 3);  // 100 + 50 deletes, 1 update batch
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIN WHERE L_NUM_DOC=50"), 0);
    EXPECT_EQ(Q("C2", 51, 1), 3.0);
    // 150 deleted lines and 1 lowered line make 151 records. The target gets 151 rows and the
    // blank one, 152.
    EXPECT_EQ(taula->Nombre(), 151);
    EXPECT_EQ(d.Files(), 152);
}

TEST_P(Importacio, AnOriginChangedSinceTheListingImportsNothing)
{
    Linia("C2", 60, 1, "A", 5);
    Linia("C2", 60, 2, "B", 5);
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    for (tKDFilaImport& x : f)
        x[iiMarca] = U("*");
    Executa(U("UPDATE KDLIN SET L_CANTIDAD=4 WHERE L_NUM_DOC=60 AND L_LINEA=2"));
    const QString abans = Origens();
    tKDLiniesMemoria d = Desti();
    tKDImportaLinies imp(context, *taula, p);
    const tKDResultatImport r = imp.Importa(f, d);
    EXPECT_FALSE(r.Fet);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(Origens(), abans);
    EXPECT_EQ(taula->Nombre(), 0);
    EXPECT_EQ(d.Files(), 0);
}

TEST_P(Importacio, ARowHeldByAnotherWorkstationEndsInAClearErrorAfterBoundedRetries)
{
    Linia("C2", 70, 1, "A", 5);
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 1);
    f[0][iiMarca] = U("*");
    // The second workstation: its own connection to the same company holds the line.
    auto altre = ContextAltraEstacio();
    ASSERT_TRUE(altre);
    dal::Transaction to(altre->ConnexioEmpresa());
    ASSERT_TRUE(to.Start());
    // The update changes L_IMP_BEN and leaves the quantity alone, so it is the held row that stops
    // the import and not the check for a changed origin. The transaction stays open while the
    // import runs.
    dal::Query q(altre->ConnexioEmpresa(), U("UPDATE KDLIN SET L_IMP_BEN=1 WHERE L_NUM_DOC=70"), &to);
    ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
    tKDLiniesMemoria d = Desti();
    tKDImportaLinies imp(context, *taula, p);
    // Two attempts with a wait of one second keep the test short and show that the import gives up
    // instead of waiting for as long as the other workstation holds the row.
    imp.Reintents = 2;
    imp.SegonsEsperaBloqueig = 1;
    const tKDResultatImport r = imp.Importa(f, d);
    EXPECT_FALSE(r.Fet);
    EXPECT_TRUE(r.Error.contains(U("bloqueada"))) << r.Error.toStdString();
    // The hold is released before the line is read again, since on some engines a read could wait
    // for that row. The second connection is closed before the fixture takes the company down.
    to.Rollback();
    altre->TancaBDEmpresa();
    EXPECT_EQ(Q("C2", 70, 1), 5.0);
    EXPECT_EQ(taula->Nombre(), 0);
    EXPECT_EQ(d.Files(), 0);
}

TEST_P(Importacio, LinesOfAKilledProcessGoBackAtTheNextStart)
{
    Linia("C2", 80, 1, "A", 5);
    Linia("C2", 80, 2, "B", 5);
    const QString abans = Origens();
    // A process that ended without saving or abandoning: its window identifier names its pid.
    tKDTaulaImportades orfe(context, U("X"), FinestraMorta());
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 2);
    tKDSeleccioImport s(f, p, tKDCapcaleraImport{.ForPago = U("0100000"), .Part = 7});
    ASSERT_TRUE(s.ValidaQuantitat(0, T("2")));
    ASSERT_TRUE(s.CanviaSeleccio(2, false));
    tKDLiniesMemoria d = Desti();
    ASSERT_TRUE(tKDImportaLinies(context, orfe, p).Importa(f, d).Fet);
    EXPECT_NE(Origens(), abans);
    // A window of this running process keeps its lines; another user's are not touched either.
    Linia("C2", 81, 1, "C", 5);
    QList<tKDFilaImport> g = Llista(p);
    g.erase(std::remove_if(g.begin(), g.end(), [](const tKDFilaImport& x) { return x[iiNumDoc] != u"81"; }), g.end());
    g[0][iiMarca] = U("*");
    tKDLiniesMemoria d2 = Desti();
    ASSERT_TRUE(tKDImportaLinies(context, *taula, p).Importa(g, d2).Fet);

    QString error;
    const QList<tKDTaulaImportades::Document> docs = tKDTaulaImportades::RetornaOrfes(context, U("X"), error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The result names documents and not lines: two lines of note 80 came back, but it appears
    // once.
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].Numero, 80);
    EXPECT_EQ(Q("C2", 80, 1), 5.0);
    EXPECT_EQ(Q("C2", 80, 2), 5.0);
    EXPECT_EQ(orfe.Nombre(), 0);
    EXPECT_EQ(taula->Nombre(), 1);
    EXPECT_EQ(Q("C2", 81, 1), -1.0);
}

TEST_P(Importacio, UserFieldValuesOfADeletedLineComeBackOnAbandonAndAtTheNextStart)
{
    CanviaCampsUsuari({Camp("EX_COLOR", tCaracter, 10), Camp("EX_PES", tNumeric, 9, 2), Camp("EX_DIA", tData)});
    if (HasFatalFailure())
        return;
    // The window makes the columns ready before its first import.
    ASSERT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    // The two ways back must give the same result: the window abandons, or the next start finds
    // the records of a process that has ended. The window identifier chosen below is what makes
    // the second case possible.
    for (const bool abandona : {true, false}) {
        SCOPED_TRACE(abandona ? "abandoned" : "next start after a crash");
        Executa(U("DELETE FROM KDLIN"));
        Linia("C2", 20, 1, "A", 10);
        Linia("C2", 20, 2, "B", 2);
        Executa(U("UPDATE KDLIN SET EX_COLOR='AZUL', EX_PES=7.5 WHERE L_LINEA=1"));
        Executa(U("UPDATE KDLIN SET EX_COLOR='ROJO', EX_PES=1.25, EX_DIA=:d WHERE L_LINEA=2"), {{U("d"), QDate(2026, 5, 1)}});
        const QString abans = Origens();
        ASSERT_EQ(Extras(20, 2), U("ROJO/1.25/2026-05-01"));
        tKDTaulaImportades finestra(context, U("X"), abandona ? tKDTaulaImportades::NouIdFinestra() : FinestraMorta());
        tKDParametresImport p = Factura();
        QList<tKDFilaImport> f = Llista(p);
        ASSERT_EQ(f.size(), 2);
        tKDSeleccioImport s(f, p, tKDCapcaleraImport{.ForPago = U("0100000"), .Part = 7});
        ASSERT_TRUE(s.ValidaQuantitat(0, T("4")));  // line 1 lowered
        ASSERT_TRUE(s.CanviaSeleccio(2, false));    // line 2 deleted
        tKDLiniesMemoria d = Desti();
        const tKDResultatImport r = tKDImportaLinies(context, finestra, p).Importa(f, d);
        ASSERT_TRUE(r.Fet) << r.Error.toStdString();
        EXPECT_EQ(Extras(20, 2), U("-"));
        // A lowered line stays in the table and so keeps its own user fields during the import;
        // the deleted one depends on the recorded copy.
        EXPECT_EQ(Extras(20, 1), U("AZUL/7.5/null"));

        QString error;
        if (abandona) {
            ASSERT_TRUE(finestra.Retorna(false, false, error)) << error.toStdString();
        } else {
            const QList<tKDTaulaImportades::Document> docs = tKDTaulaImportades::RetornaOrfes(context, U("X"), error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(docs.size(), 1);
        }
        EXPECT_EQ(Origens(), abans);
        EXPECT_EQ(Extras(20, 1), U("AZUL/7.5/null"));
        EXPECT_EQ(Extras(20, 2), U("ROJO/1.25/2026-05-01"));
        // The records have to go once the lines are back. Any left over would be given back a
        // second time.
        EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIM"), 0);
    }
}

// The values of a deleted line wait in the table of imported lines until the document is saved or
// abandoned: a change of the field's type or name is refused meanwhile (it would drop them), and
// made once they are back.
TEST_P(Importacio, AUserFieldKeepsItsTypeAndNameWhileImportedLinesHoldItsValues)
{
    CanviaCampsUsuari({Camp("EX_COLOR", tCaracter, 10), Camp("EX_PES", tNumeric, 9, 2), Camp("EX_DIA", tData)});
    if (HasFatalFailure())
        return;
    ASSERT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    Linia("C2", 40, 1, "A", 10);
    Linia("C2", 40, 2, "B", 2);
    Executa(U("UPDATE KDLIN SET EX_COLOR='ROJO', EX_PES=1.25 WHERE L_NUM_DOC=40"));
    tKDTaulaImportades finestra(context, U("X"), tKDTaulaImportades::NouIdFinestra());
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 2);
    tKDSeleccioImport sel(f, p, tKDCapcaleraImport{.ForPago = U("0100000"), .Part = 7});
    ASSERT_TRUE(sel.CanviaSeleccio(1, false));  // line 2 deleted: its values wait to come back
    tKDLiniesMemoria d = Desti();
    const tKDResultatImport r = tKDImportaLinies(context, finestra, p).Importa(f, d);
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    ASSERT_EQ(Extras(40, 2), U("-"));

    tZ72BDEstructuraTaulaCampExtraCanvi mesLlarg = Camp("EX_COLOR", tCaracter, 20);
    tZ72BDEstructuraTaulaCampExtraCanvi reanomenat = Camp("EX_TONO", tCaracter, 10);
    // The Antic_ values describe the field as it is now, name and length 10. The first change
    // keeps the name and asks for 20 characters, the second keeps the length and asks for another
    // name.
    for (tZ72BDEstructuraTaulaCampExtraCanvi* c : {&mesLlarg, &reanomenat}) {
        c->Antic_NomCamp = U("EX_COLOR");
        c->Antic_Tipus = tCaracter;
        c->Antic_Longitud = 10;
        c->Antic_ValorPerDefecte = c->ValorPerDefecte;
    }
    for (const auto* canvi : {&mesLlarg, &reanomenat}) {
        SCOPED_TRACE(canvi->NomCamp.toStdString());
        tZ72CanviEstructuraCampsExtraTaula c;
        c.NomTaula = U("KDLIN");
        c.Camps = {*canvi};
        EXPECT_FALSE(c.ExecutaCanvi(&context));
        ASSERT_EQ(c.Errors.size(), 1);
        EXPECT_TRUE(c.Errors[0].contains(U("EX_COLOR")) && c.Errors[0].contains(U("1 líneas importadas sin guardar")))
            << c.Errors[0].toStdString();
        EXPECT_EQ(Extras(40, 1), U("ROJO/1.25/null"));  // the field is as it was
        EXPECT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    }
    // Abandoned: the line comes back with its values, and the change is made.
    QString error;
    ASSERT_TRUE(finestra.Retorna(false, false, error)) << error.toStdString();
    EXPECT_EQ(Extras(40, 2), U("ROJO/1.25/null"));
    // The same change that was refused now succeeds, because the give-back has emptied the
    // records. The recovered value must survive the longer column too.
    CanviaCampsUsuari({mesLlarg});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    EXPECT_EQ(Extras(40, 2), U("ROJO/1.25/null"));
}

TEST_P(Importacio, AUserFieldWithoutItsColumnOrChangedSinceNeverStopsTheGiveBack)
{
    // The field comes after the table of imported lines: a line recorded now keeps no value of it.
    CanviaCampsUsuari({Camp("EX_COLOR", tCaracter, 10), Camp("EX_PES", tNumeric, 9, 2), Camp("EX_DIA", tData)});
    if (HasFatalFailure())
        return;
    for (int doc : {30, 31})
        Linia("C2", doc, 1, "A", 3);
    Executa(U("UPDATE KDLIN SET EX_COLOR='VERDE', EX_PES=2"));
    tKDParametresImport p = Factura();
    // Imports one whole note and leaves its record in this window's table. Called before and after
    // the columns exist, it produces one record without user values and one with them.
    auto importa = [&](int doc) {
        QList<tKDFilaImport> f = Llista(p);
        for (tKDFilaImport& x : f)
            if (x[iiNumDoc] == QString::number(doc))
                x[iiMarca] = U("*");
        tKDLiniesMemoria d = Desti();
        const tKDResultatImport r = tKDImportaLinies(context, *taula, p).Importa(f, d);
        EXPECT_TRUE(r.Fet) << r.Error.toStdString();
    };
    importa(30);
    ASSERT_EQ(Extras(30, 1), U("-"));
    // Then the columns come, and the colour is made longer: its column is made again to match.
    ASSERT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    tZ72BDEstructuraTaulaCampExtraCanvi color = Camp("EX_COLOR", tCaracter, 20);
    color.Antic_NomCamp = color.NomCamp;
    color.Antic_Tipus = tCaracter;
    color.Antic_Longitud = 10;
    color.Antic_ValorPerDefecte = color.ValorPerDefecte;
    CanviaCampsUsuari({color});
    if (HasFatalFailure())
        return;
    ASSERT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());
    ASSERT_EQ(tKDTaulaImportades::AsseguraTaula(context), QStringList());  // nothing left to change
    // The new text has 11 characters, one more than the old length of 10. Reading it back whole at
    // the end proves that the column of the recorded copy grew with the field.
    Executa(U("UPDATE KDLIN SET EX_COLOR='VERDE CLARO' WHERE L_NUM_DOC=31"));
    importa(31);

    // Both come back: the first with the fields' defaults, the second with its values.
    QString error;
    ASSERT_TRUE(taula->Retorna(false, false, error)) << error.toStdString();
    // VERDE and 2 were not recorded for this line, so it returns with a blank colour, weight 0 and
    // no date, the defaults given in Camp. Losing those values is accepted; failing to give back
    // the line is not.
    EXPECT_EQ(Extras(30, 1), U("/0/null"));
    EXPECT_EQ(Extras(31, 1), U("VERDE CLARO/2/null"));
    EXPECT_EQ(taula->Nombre(), 0);
}

TEST_P(Importacio, TheTableOfImportedLinesComesWithTheCompanyAndItsUpgrades)
{
    // Every standard field of the lines table is there, with the user and the window.
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDLIM"), 0);
    EXPECT_NO_THROW(Valor(U("SELECT IM_USUARIO, IM_FINESTRA, IM_BORRADO, L_CANAL, L_NUM_DOC, L_LINEA, L_CANTIDAD, L_ADIC1, "
                            "L_IMP_COM, L_IMP_BEN, L_USUARIO FROM KDLIM")));
    // A company without it (made before it existed) gets it from the processes pass, once.
    Executa(U("DROP TABLE KDLIM"));
    const tZ72DefTaula* linies = nullptr;
    // The definition searched for is that of KDLIN, since creating KDLIM goes with the processes
    // pass of the lines table and has no separate call here.
    for (const tZ72DefTaula& t : context.Taules)
        if (t.Nom == u"KDLIN" && t.TipusBaseDades == tZ72BD_Empresa)
            linies = &t;
    ASSERT_TRUE(linies);
    // The second round finds the table already there and must succeed as well, because the pass
    // can run again on a company that has it.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(context.CreaTaula(Empresa(), *linies, te_edProcessos)) << Empresa().LastError().message.toStdString();
    Linia("C2", 90, 1, "A", 3);
    tKDParametresImport p = Factura();
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 1);
    f[0][iiMarca] = U("*");
    tKDLiniesMemoria d = Desti();
    // The table object was made in SetUp, before the drop. Importing through it shows that the new
    // table is usable and not merely present.
    ASSERT_TRUE(tKDImportaLinies(context, *taula, p).Importa(f, d).Fet);
    EXPECT_EQ(taula->Nombre(), 1);
}

TEST_P(Importacio, ListingFillsTheOptionCellsAndGroupsTheDescriptionLinesOfAnArticle)
{
    Executa(U("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A',1,'PRIMERA')"));
    Executa(U("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('A',2,'SEGUNDA')"));
    Linia("C2", 40, 1, "A", 3);
    Executa(U("UPDATE KDLIN SET L_ADIC1='CFG', L_ADIC2='LOT7' WHERE L_NUM_DOC=40"));
    const char* descripcions[] = {"PRIMERA", "SEGUNDA", "OTRA COSA"};
    for (int i = 0; i < 3; ++i) {
        Linia("C2", 40, i + 2, "", 0);
        Executa(U("UPDATE KDLIN SET L_DESCRIP=:d WHERE L_NUM_DOC=40 AND L_LINEA=:l"),
                {{U("d"), U(descripcions[i])}, {U("l"), i + 2}});
    }
    tKDParametresImport p = Factura();
    // These two options bring L_ADIC1 and L_ADIC2 into the configuration and batch cells.
    p.Opcions1 = topc1_Configurable;
    p.Opcions2 = topc2_Trazabilitat;
    p.Multilinia = true;
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0][iiConfig1], U("CFG"));
    EXPECT_EQ(f[0][iiPartida], U("LOT7"));
    QStringList marques;
    for (const tKDFilaImport& r : f)
        marques << r[iiContinuacio];
    // The two lines whose text equals the article's descriptions in KDDMM get the mark. "OTRA
    // COSA" has no article either, but matches none of them and so remains a row of its own.
    EXPECT_EQ(marques, (QStringList{U(""), U("S"), U("S"), U("")}));
    // Selecting the article takes its description lines with it.
    tKDSeleccioImport s(f, p, tKDCapcaleraImport{.ForPago = U("0100000"), .Part = 7});
    ASSERT_TRUE(s.CanviaSeleccio(0, false));
    EXPECT_TRUE(s.Seleccionada(2) && !s.Seleccionada(3));

    // The minimum-stock list gives the article's description lines as rows of its group.
    Executa(U("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (3, 'PROVEEDOR')"));
    // The quantity to order is what is missing to reach the minimum: 5 - 1 = 4. With supplier 3
    // just article A is listed, followed by its two description lines.
    Executa(U("UPDATE KDART SET A_STK_MIN=5, A_EXISTEN=1, A_UBICACIO='01A', A_PROVEED=3 WHERE A_CODIGO='A'"));
    tKDParametresImport st;
    st.TipusFinestra = tfi_StockMinim;
    st.Costat = eCompra;
    st.Tipus = eComanda;
    st.Part = 3;
    st.Multilinia = true;
    QList<tKDFilaImport> g = Llista(st);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[0][iiCodi], U("A"));
    EXPECT_EQ(g[0][iiQuantitat], T("4"));
    EXPECT_EQ(g[2][iiDescripcio], U("SEGUNDA"));
    EXPECT_EQ(g[2][iiContinuacio], U("S"));
}

TEST_P(Importacio, AnEmptyTargetTakesTheFirstOriginsHeaderAndTheRiskFollowsWhatLeaves)
{
    Linia("C2", 50, 1, "A", 4);
    Linia("C2", 50, 2, "", 0);
    Executa(U("UPDATE KDLIN SET L_DESCRIP='CONTINUA', L_USUARIO='~' WHERE L_NUM_DOC=50 AND L_LINEA=2"));
    Executa(U("UPDATE KDLIN SET L_DTO_GEN=10, L_FOR_PAGO='0200000' WHERE L_NUM_DOC=50"));
    Linia("C2", 51, 1, "B", 2);
    Linia("C0", 52, 1, "C", 9);
    tKDParametresImport p = Factura();
    p.Opcions12 = topc12_DescripcioLlarga;
    QList<tKDFilaImport> f = Llista(p);
    ASSERT_EQ(f.size(), 3);  // the delivery notes only
    // Totals are read before the import, while the origin lines still exist. The key is the
    // channel followed by the number padded to six digits, so note 50 is C2000050.
    const QMap<QString, Money> totals = TotalsDocumentsImport(context, p, f, false);
    ASSERT_EQ(totals.size(), 2);
    EXPECT_GT(totals.value(U("C2000050")), Money());
    tKDSeleccioImport s(f, p, tKDCapcaleraImport{.ForPago = U("0100000"), .Part = 7});
    ASSERT_TRUE(s.CanviaSeleccio(0, true));  // the whole of note 50

    tKDCapcaleraImport cap{.ForPago = U("0100000"), .Buit = true, .Part = 7};
    tKDLiniesMemoria d = Desti();
    // The header is passed by pointer because the import may write to it: the empty target takes
    // the 10 discount and payment method 0200000 from note 50, and CapcaleraCanviada tells the
    // caller to show them.
    const tKDResultatImport r = tKDImportaLinies(context, *taula, p).Importa(f, d, &cap);
    ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    EXPECT_TRUE(r.CapcaleraCanviada);
    EXPECT_EQ(cap.DtoGen, Mo("10"));
    EXPECT_EQ(cap.ForPago, U("0200000"));
    // The continuation lengthens the line above instead of making its own.
    EXPECT_EQ(r.Copiades, 1);
    // The first piece is filled with blanks to 30 characters before the continuation is added, so
    // "LINEA A" gets 23 of them. Two marked rows thus give one target line.
    EXPECT_EQ(d.Cella(kdcDescripcio, 0), U("LINEA A").leftJustified(30) + U("CONTINUA"));
    // What left note 50 is what the customer owes less on it; note 51 is untouched.
    EXPECT_EQ(r.CanviRisc, Money() - totals.value(U("C2000050")));
    EXPECT_EQ(Q("C2", 50, 1), -1.0);
    EXPECT_EQ(Q("C2", 51, 1), 2.0);

    // A quotation carries no risk: importing it changes nothing there.
    tKDParametresImport c = Factura();
    c.Tipus = eComanda;
    QList<tKDFilaImport> g = Llista(c);
    ASSERT_EQ(g.size(), 1);
    g[0][iiMarca] = U("*");
    tKDLiniesMemoria d2 = Desti();
    const tKDResultatImport r2 = tKDImportaLinies(context, *taula, c).Importa(g, d2);
    ASSERT_TRUE(r2.Fet);
    EXPECT_EQ(r2.CanviRisc, Money());
}

TEST_P(Importacio, HistoryAddsThePreviousFiscalYearsSalesWhereThisYearHasNone)
{
    Linia("C2", 1, 1, "A", 3);
    {
        dal::Connection c;
        // Builds last year's company with just the tables this listing needs. Connection and data
        // are confined to this block, committed and closed before the context opens the company
        // again.
        CreaEmpresaAny(U("2025"), {U("KDINI"), U("KDSEC"), U("KDCLI"), U("KDART"), U("KDLIN"), U("KDDMM")}, c);
        ASSERT_FALSE(HasFatalFailure());
        for (const char* a : {"A", "B"})
            ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_UBICACIO) VALUES (:c,:d,1,'')"),
                                  {{U("c"), U(a)}, {U("d"), U("ARTICULO ") + U(a)}}));
        struct Venda {
            const char* canal;
            int doc;
            const char* codi;
            int part;
            double q;
            QDate data;
        } vendes[] = {{"C2", 9, "A", 7, 7, QDate(2025, 6, 1)},   // older than this year's sale of A
                      {"C3", 10, "B", 7, 2, QDate(2025, 7, 1)},  // only sold last year
                      {"C2", 11, "C", 8, 5, QDate(2025, 7, 2)}}; // another customer's
        for (const Venda& v : vendes)
            ASSERT_TRUE(c.ExecSQL(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_FECH_DOC,L_CODIGO,"
                                    "L_DESCRIP,L_TIPO_IVA,L_CANTIDAD) VALUES (:canal,'A',:doc,1,:part,:data,:codi,'X',1,:q)"),
                                  {{U("canal"), U(v.canal)}, {U("doc"), v.doc}, {U("part"), v.part}, {U("data"), v.data},
                                   {U("codi"), U(v.codi)}, {U("q"), v.q}}))
                << c.LastError().message.toStdString();
        c.Commit();
        c.Close();
    }
    // The company opened again finds its previous year beside it.
    context.TancaBDEmpresa();
    const bool oberta = context.ObraBDEmpresa(U("2026"), U("0001"));
    const bool ambAnterior = context.ConnexioEmpresaAnterior().Connected();
    QList<tKDFilaImport> f;
    // The results are kept and not asserted yet. A failed ASSERT here would leave the test with
    // the 2025 company still on the server and the context closed, which would disturb the tests
    // that follow.
    if (oberta && ambAnterior) {
        tKDParametresImport p;
        p.TipusFinestra = tfi_GenAutoComandesVenda;
        p.Tipus = eComanda;
        p.Part = 7;
        f = Llista(p);
    }
    context.TancaBDEmpresa();
    context.EsborraBDEmpresa(U("KD"), U("2025"), U("0001"));
    ASSERT_TRUE(context.ObraBDEmpresa(U("2026"), U("0001")));
    ASSERT_TRUE(oberta);
    ASSERT_TRUE(ambAnterior);
    QStringList files;
    for (const tKDFilaImport& r : f)
        files << r[iiCodi] + u' ' + r[iiUltimaVenda] + u' ' + r[iiQuantVenuda];
    // A keeps this year's sale of 3 and not the older 7. B comes from 2025 because this year has
    // none, and C is missing since customer 8 bought it.
    EXPECT_EQ(files, (QStringList{U("A 10/03/26 ") + T("3"), U("B 01/07/25 ") + T("2")}));
}

TEST_P(Importacio, TheRestOfASplitLineImportedLaterKeepsTheLinesFirstRecord)
{
    Linia("C2", 20, 1, "A", 10, 7, 5);
    const QString abans = Origens();
    tKDParametresImport p = Factura();
    // The first round takes 4 of 10; the second, with an empty text, takes the 6 that are left.
    // The rows are listed again in between, so the second import sees 6 as the origin quantity.
    for (const char* quant : {"4", ""}) {
        SCOPED_TRACE(quant);
        QList<tKDFilaImport> f = Llista(p);
        ASSERT_EQ(f.size(), 1);
        tKDSeleccioImport s(f, p, tKDCapcaleraImport{.DtoGen = {}, .DtoPP = {}, .ForPago = U("0100000"), .Part = 7});
        ASSERT_TRUE(*quant ? s.ValidaQuantitat(0, T(quant)) : s.CanviaSeleccio(0, false));
        tKDLiniesMemoria d = Desti();
        const tKDResultatImport r = tKDImportaLinies(context, *taula, p).Importa(f, d);
        ASSERT_TRUE(r.Fet) << r.Error.toStdString();
    }
    // Gone from the note, recorded once, as it was before the first import, and marked deleted.
    EXPECT_EQ(Q("C2", 20, 1), -1.0);
    // The second import must not add a record or overwrite the quantity with 6. It turns the first
    // record into a deletion, so giving back restores 10 and not the state between the two
    // imports.
    EXPECT_EQ(taula->Nombre(), 1);
    EXPECT_EQ(VariantAMoneda(Valor(U("SELECT L_CANTIDAD FROM KDLIM WHERE IM_BORRADO='S'"))), Mo("10"));
    QString error;
    ASSERT_TRUE(taula->Retorna(false, false, error)) << error.toStdString();
    EXPECT_EQ(Origens(), abans);
}

TEST_P(Importacio, AHeaderChangeOfDiscountsOrSalesmanAsksProfitAndCommissionAgain)
{
    const tKDCapcaleraImport cap{.DtoGen = Mo("5"), .DtoPP = {}, .ForPago = U("0100000"), .Venedor = 4, .Buit = false, .Part = 7};
    struct Cas {
        const char* nom;
        tTipusDocument tipus;
        const char* numDoc;
        const char* dtoGen;   // of the row
        const char* venedor;  // of the row
        const char* forPago;  // of the row
        // Indexes of target rows, not of origin lines. The comment in row 1 doesn't appear in any
        // case, because it has no article whose profit could be worked out.
        QList<int> esperat;   // target rows worked out again
    } casos[] = {
        {"discounts differ", eFactura, "", "0", "4", "0100000", {0}},
        {"salesman differs", eFactura, "", "5", "9", "0100000", {0}},
        {"only the payment method differs", eFactura, "", "5", "4", "0200000", {}},
        {"nothing differs", eFactura, "", "5", "4", "0100000", {}},
        {"a quotation opened on a number keeps them", ePressupost, "12", "0", "9", "0100000", {}},
        {"a quotation without number does not", ePressupost, "", "0", "9", "0100000", {0}},
    };
    for (const Cas& c : casos) {
        tKDParametresImport p;
        p.Tipus = c.tipus;
        p.NumDoc = U(c.numDoc);
        // Party 0 leaves origins alone, so rows made by hand are enough and KDLIN needs no
        // matching lines.
        p.Part = 0;  // nothing is consumed
        QList<tKDFilaImport> files{Fila("C1", 3, 1, "A", "2", "1"), Fila("C1", 3, 2, "", "0")};
        for (tKDFilaImport& f : files) {
            f[iiMarca] = U("*");
            f[iiDtoGen] = T(c.dtoGen);
            f[iiVenedor] = U(c.venedor);
            f[iiForPago] = U(c.forPago);
        }
        // A fresh copy for each case, since the import can change the header it is given and the
        // next case must start from discount 5 and salesman 4.
        tKDCapcaleraImport k = cap;
        tKDLiniesMemoria d = Desti();
        const tKDResultatImport r = tKDImportaLinies(context, *taula, p).Importa(files, d, &k);
        ASSERT_TRUE(r.Fet) << r.Error.toStdString();
        // Row 0 is asked again when its discount or salesman gives way to the header's, as those
        // enter into profit and commission. A payment method alone doesn't, and a quotation opened
        // on a number keeps the amounts it came with.
        EXPECT_EQ(r.RecalculaBeneficiComissio, c.esperat) << c.nom;
    }
}

EMPRESA_PROVA_MOTORS(Importacio);
