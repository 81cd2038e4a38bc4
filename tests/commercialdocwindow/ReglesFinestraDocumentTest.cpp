// The rules of the document window without a window: channels and rights of each kind, the
// identity read from the header, what an opening selects, the header layout per side and kind,
// the charge sub-account groups, when a document may be changed, the grid's stops and editor
// texts, the stock warning of a sales line (with the article's stock read on every engine) and
// the footer separators; the window's Page Up, Page Down and Insert keys, the line VAT key of an
// article for the party's VAT class, the digital-levy article check, the green-dot texts and the
// footer titles by party.
#include "EmpresaProva.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Core.Acces.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"

#include <gtest/gtest.h>
#include <map>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

// Builds whole amounts only. Fractions go through Money::fromUnits, which counts ten-thousandths:
// the stock test below expects 41300 units for 4.13.
Money M(qint64 n) { return Money::fromInteger(n); }

// Runs one table through both directions of the mapping, from side and kind to channel, right and
// tab text, and from channel back to kind and right. A change to a channel or right therefore has
// to hold in both directions.
TEST(ReglesFinestraDocument, EachKindHasItsChannelRightAndTab)
{
    // A right of 0 marks a kind that the side does not have. The purchase template is the one such
    // row, with an empty channel and no tab text.
    struct Cas {
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        const char* canal;
        int dret;
        int text;
    };
    const Cas casos[] = {
        {eVenda, ePlantilla, "C@", 39524, 39711}, {eVenda, ePressupost, "C0", 39525, 39712},
        {eVenda, eComanda, "C1", 39526, 39713},   {eVenda, eAlbara, "C2", 39527, 39714},
        {eVenda, eFactura, "C3", 39528, 39715},   {eCompra, ePlantilla, "", 0, 0},
        {eCompra, ePressupost, "P0", 39520, 39716}, {eCompra, eComanda, "P1", 39521, 39717},
        {eCompra, eAlbara, "P2", 39522, 39718},   {eCompra, eFactura, "P3", 39523, 39719},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.canal);
        EXPECT_EQ(Canal(c.costat, c.tipus), QLatin1String(c.canal));
        EXPECT_EQ(DretTipus(c.costat, c.tipus), c.dret);
        EXPECT_EQ(TextPestanya(c.costat, c.tipus), c.text);
        // TeTipus must agree with the right: a kind exists on a side exactly when its right is not
        // 0.
        EXPECT_EQ(TeTipus(c.costat, c.tipus), c.dret != 0);
        // The way back from the channel is tested only for kinds that exist, because an empty
        // channel cannot name a kind. For example "C1" gives eComanda for sales and no kind for
        // purchases.
        if (c.dret) {
            EXPECT_EQ(TipusDeCanal(c.costat, QLatin1String(c.canal)), c.tipus);
            EXPECT_EQ(DretCanal(c.costat, QLatin1String(c.canal)), c.dret);
            // A channel of the other side is none of this side's.
            EXPECT_FALSE(TipusDeCanal(c.costat == eVenda ? eCompra : eVenda, QLatin1String(c.canal)));
        }
    }
    EXPECT_FALSE(TeTipus(eVenda, eTicket));
    EXPECT_EQ(ColorSegonsEsCompraOVenda(eVenda), 358917u);
    EXPECT_EQ(ColorSegonsEsCompraOVenda(eCompra), 234u);
    // The predefined child right chooses the first tab.
    EXPECT_EQ(TipusPerDretPredefinit(39527), eAlbara);
    // The right alone gives the kind, not the side: 39520 belongs to the purchase quotation and
    // simply yields ePressupost.
    EXPECT_EQ(TipusPerDretPredefinit(39520), ePressupost);
    EXPECT_EQ(TipusPerDretPredefinit(39524), ePlantilla);
    // A right of 0, which no tab has, falls back to the invoice.
    EXPECT_EQ(TipusPerDretPredefinit(0), eFactura);
}

TEST(ReglesFinestraDocument, SeriesAndNumberAsTheDocumentUsesThem)
{
    // A blank series stands for "A" on a sales order and on a purchase delivery note, but a sales
    // invoice keeps its blank. Code that compares series must use this result and not the text as
    // typed.
    EXPECT_EQ(SerieActual(eVenda, eComanda, U(" ")), U("A"));
    EXPECT_EQ(SerieActual(eVenda, eComanda, U("B")), U("B"));
    EXPECT_EQ(SerieActual(eVenda, eFactura, U(" ")), U(" "));
    EXPECT_EQ(SerieActual(eCompra, eAlbara, U("")), U("A"));
    struct Cas {
        const char* text;
        int numero;
    };
    // Leading spaces and a sign are accepted and reading stops at the first character that is not
    // a digit, so " 12A" gives 12 and "+7x" gives 7. Text with no digit in front, such as "A1",
    // gives 0. 99999999999 does not fit in an int and also gives 0, not a cut-off number that
    // could match another document.
    for (const Cas& c : {Cas{" 12A", 12}, Cas{"", 0}, Cas{"  ", 0}, Cas{"-5", -5}, Cas{"+7x", 7}, Cas{"A1", 0},
                         Cas{"999999", 999999}, Cas{"99999999999", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumeroActual(eVenda, eAlbara, U(c.text)), c.numero);
    }
    // Purchases have no template, so the result is -1 even though "12" is a good number.
    EXPECT_EQ(NumeroActual(eCompra, ePlantilla, U("12")), -1);
}

TEST(ReglesFinestraDocument, OpeningOnADocumentNeedsEveryPartOfItsIdentity)
{
    // The header has two number fields. For a purchase invoice the number goes to numeroFCO and
    // numeroMostrat stays empty; for the other kinds it is the other way round. An empty tipus
    // means that the opening goes on without choosing a tab.
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        const char *canal, *serie, *numero, *client;
        bool continua;
        std::optional<tTipusDocument> tipus;
        const char *serieMostrada, *numeroMostrat, *numeroFCO;
    };
    // A series or party made of one space counts as absent: the sales invoice with " " stops,
    // while the same one with "A" goes on. What is required varies by kind, since a sales
    // quotation goes on with all three parts empty but a purchase quotation without its number
    // does not.
    const Cas casos[] = {
        {"sales invoice without series", eVenda, "C3", " ", "5", "12", false, {}, "", "", ""},
        {"sales invoice complete", eVenda, "C3", "A", "5", "12", true, eFactura, "A", "5", ""},
        {"sales quotation needs nothing", eVenda, "C0", "", "", "", true, ePressupost, "", "", ""},
        {"sales template", eVenda, "C@", "", "3", "", true, ePlantilla, "", "3", ""},
        {"sales order without party", eVenda, "C1", "A", "5", " ", false, {}, "", "", ""},
        {"delivery note complete", eVenda, "C2", "A", "5", "12", true, eAlbara, "A", "5", ""},
        {"unknown channel keeps the tab", eVenda, "X9", "A", "5", "12", true, {}, "A", "5", ""},
        {"purchase order loses its series", eCompra, "P1", "B", "8", "3", true, eComanda, "", "8", ""},
        {"purchase delivery note keeps _", eCompra, "P2", "_", "8", "3", true, eAlbara, "_", "8", ""},
        {"purchase invoice number is the supplier's", eCompra, "P3", "B", "F-77", "3", true, eFactura, "B", "",
         "F-77"},
        {"purchase quotation without number", eCompra, "P0", "", "", "3", false, {}, "", "", ""},
        {"empty channel", eVenda, "", "A", "1", "1", false, {}, "", "", ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const tKDEntradaDocument e = AnalitzaEntrada(c.costat, U(c.canal), U(c.serie), U(c.numero), U(c.client));
        EXPECT_EQ(e.Continua, c.continua);
        // When the opening is refused only the flag counts. The remaining columns of those rows
        // are fillers and are not compared.
        if (!c.continua)
            continue;
        EXPECT_EQ(e.Tipus, c.tipus);
        EXPECT_EQ(e.Serie, U(c.serieMostrada));
        EXPECT_EQ(e.Numero, U(c.numeroMostrat));
        EXPECT_EQ(e.NumeroFCO, U(c.numeroFCO));
        EXPECT_EQ(e.Client, U(c.client));
    }
}

TEST(ReglesFinestraDocument, HeaderPositionsApplyByKind)
{
    // The fourth argument decides here: with "0" the series of a sales quotation is not a stop,
    // with "12" it is. An invoice keeps its series stop even with "0".
    EXPECT_FALSE(ControlActiuPerDocument(epSerie, eVenda, ePressupost, U("0"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epSerie, eVenda, ePressupost, U("12"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epSerie, eVenda, eFactura, U("0"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epNumeroFCO, eCompra, eFactura, U("1"), false, false));
    EXPECT_FALSE(ControlActiuPerDocument(epNumeroFCO, eCompra, eAlbara, U("1"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epDataEntrega, eVenda, eAlbara, U("1"), false, false));
    EXPECT_FALSE(ControlActiuPerDocument(epDataEntrega, eCompra, eAlbara, U("1"), false, false));
    // Being a stop is not the same as being visible: the layout test below shows the delivery date
    // on a sales invoice, yet the position does not apply there.
    EXPECT_FALSE(ControlActiuPerDocument(epDataEntrega, eVenda, eFactura, U("1"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epClavePlantilla, eVenda, ePlantilla, U("1"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epMagatzem, eVenda, eFactura, U("1"), true, false));
    // The last flag wins over the one before it. With true and false the warehouse is a stop, with
    // true and true it is not.
    EXPECT_FALSE(ControlActiuPerDocument(epMagatzem, eVenda, eFactura, U("1"), true, true));
    EXPECT_FALSE(ControlActiuPerDocument(epVenedor, eCompra, eFactura, U("1"), false, false));
    EXPECT_TRUE(ControlActiuPerDocument(epNIF, eCompra, eFactura, U("1"), false, false));
}

TEST(ReglesFinestraDocument, HeaderLayoutAndCaptionsBySideAndKind)
{
    // The int columns are text numbers, except ajudaNumero, which is compared with the layout's
    // AjudaNumero. The bools say which optional fields the header shows.
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        const char* client;
        bool preclients;
        int operacio, fecha, serieoNum, fcobro, nclient, dataEntregaText;
        bool numeroFCO, dataFCO, dataEntrega, clave, dadesCte;
        int ajudaNumero;
    };
    // Both "0" and "-0" are used as the occasional party. It hides the customer data on quotations
    // and invoices, but sales orders and delivery notes keep it: "-0" gives true on the delivery
    // note and false on the purchase invoice. Pre-customers change the party caption from 39530 to
    // 39531.
    const Cas casos[] = {
        {"purchase invoice", eCompra, eFactura, "3", false, 39740, 39793, 39538, 39730, 39729, 39540, true, true, false,
         false, true, 4122},
        {"sales template", eVenda, ePlantilla, "", false, 39734, 39789, 39536, 39731, 39530, 39540, false, false, false,
         true, true, 4212},
        {"sales quotation, pre-customers", eVenda, ePressupost, "", true, 39735, 39790, 39532, 39548, 39531, 39540,
         false, false, true, false, true, 4211},
        {"sales quotation, occasional", eVenda, ePressupost, "0", false, 39735, 39790, 39532, 39548, 39530, 39540,
         false, false, true, false, false, 4211},
        {"sales invoice, occasional", eVenda, eFactura, "0", false, 39740, 39793, 39537, 39548, 39530, 39540, false,
         false, true, false, false, 4208},
        {"sales order, occasional", eVenda, eComanda, "0", false, 39738, 39791, 39534, 39548, 39530, 39540, false,
         false, true, false, true, 4210},
        {"sales delivery note", eVenda, eAlbara, "-0", false, 39739, 39792, 39535, 39548, 39530, 39541, false, false,
         true, false, true, 4209},
        {"purchase quotation", eCompra, ePressupost, "1", false, 39736, 39788, 39533, 39730, 39729, 39540, true, false,
         true, false, true, 4111},
        {"purchase invoice, occasional", eCompra, eFactura, "-0", false, 39740, 39793, 39538, 39730, 39729, 39540, true,
         true, false, false, false, 4122},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Only Preclients varies by row; the other options keep their defaults, so a new option
        // with a different default could shift many of these expectations at once.
        tKDOpcionsCapcalera o;
        o.Preclients = c.preclients;
        const tKDDisposicioCapcalera d = DisposicioCapcalera(c.costat, c.tipus, U(c.client), o);
        EXPECT_EQ(d.TextOperacio, c.operacio);
        EXPECT_EQ(d.TextFecha, c.fecha);
        EXPECT_EQ(d.TextSerieoNum, c.serieoNum);
        EXPECT_EQ(d.TextFCobro, c.fcobro);
        EXPECT_EQ(d.TextNClient, c.nclient);
        EXPECT_EQ(d.TextDataEntrega, c.dataEntregaText);
        EXPECT_EQ(d.VeuNumeroFCO, c.numeroFCO);
        EXPECT_EQ(d.VeuDataFacturaFCO, c.dataFCO);
        EXPECT_EQ(d.VeuDataEntrega, c.dataEntrega);
        EXPECT_EQ(d.VeuClavePlantilla, c.clave);
        EXPECT_EQ(d.MostraDadesCte, c.dadesCte);
        EXPECT_EQ(d.AjudaNumero, c.ajudaNumero);
        // The layout carries its own channel, which must equal what Canal gives for the same side
        // and kind; otherwise the header and the rest of the window would work on different
        // documents.
        EXPECT_EQ(d.Canal, Canal(c.costat, c.tipus));
        // Invoices are the one kind in the table that does not ask for the VAT figures to be
        // reset.
        EXPECT_EQ(d.ReiniciaIvas, c.tipus != eFactura);
    }
    // Several currencies change the purchase quotation's title.
    tKDOpcionsCapcalera divises;
    // With this option the caption goes from 39736, as in the table above, to 39737, and the
    // currency field appears.
    divises.MultiDivisa = true;
    EXPECT_EQ(DisposicioCapcalera(eCompra, ePressupost, U("1"), divises).TextOperacio, 39737);
    EXPECT_TRUE(DisposicioCapcalera(eCompra, ePressupost, U("1"), divises).VeuDivisa);
    // A sales delivery note proposes no delivery date.
    EXPECT_FALSE(DisposicioCapcalera(eVenda, eAlbara, U("1"), {}).DataEntregaProposaData);
    EXPECT_TRUE(DisposicioCapcalera(eVenda, eComanda, U("1"), {}).DataEntregaProposaData);
}

TEST(ReglesFinestraDocument, ChargeSubAccountGroups)
{
    // The two expectations are for the second argument of SubcompteCarrecValid, false in sense and
    // true in amb.
    struct Cas {
        const char* subcompte;
        bool sense, amb;
    };
    // Passing true only widens the set: 57000000, 63000000, 67500000 and 77500000 need it, and
    // nothing accepted without it is lost. The text must be exactly eight digits in both cases, so
    // seven digits, nine digits, a letter in the last place and an empty text are all refused.
    const Cas casos[] = {
        {"62900001", true, true},  {"20000000", true, true},  {"57000000", false, true}, {"63000000", false, true},
        {"61000005", true, true},  {"68100000", true, true},  {"67800000", true, true},  {"67500000", false, true},
        {"77800000", true, true},  {"77500000", false, true}, {"6290001", false, false}, {"629000011", false, false},
        {"6290000A", false, false}, {"", false, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.subcompte);
        EXPECT_EQ(SubcompteCarrecValid(U(c.subcompte), false), c.sense);
        EXPECT_EQ(SubcompteCarrecValid(U(c.subcompte), true), c.amb);
    }
}

TEST(ReglesFinestraDocument, WhenADocumentMayBeChanged)
{
    // Year and today's date are fixed here so that the results do not depend on the day the test
    // runs. Each row copies this context and sets the rest.
    tKDContextModificable base;
    base.AnyExercici = U("2026");
    base.Avui = QDate(2026, 3, 10);
    base.Acces = AcTotal;
    struct Cas {
        const char* nom;
        tKDVECLEstat estat;
        tPosicio posicio;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        QDate data;
        int acces;
        bool bloquejat;
        bool modificable;
    };
    const QDate anyAnterior(2025, 12, 31);
    // Several conditions are tested apart. A 2025 date blocks the purchase delivery note but not
    // the sales order. A locked month blocks a shown invoice but not an empty window. Read-only
    // access refuses even a new document, while AcNomesAlta allows evAlta and refuses evMostra.
    // The null date is taken as 10 March 2026, which lies in the 2026 year, so that row may be
    // changed.
    const Cas casos[] = {
        {"purchase delivery note of last year, shown", evMostra, epPeu, eCompra, eAlbara, anyAnterior, AcTotal, false,
         false},
        {"sales order of last year, shown", evMostra, epPeu, eVenda, eComanda, anyAnterior, AcTotal, false, true},
        {"sales invoice of last year, not at the footer", evMostra, epGridCodi, eVenda, eFactura, anyAnterior, AcTotal,
         false, true},
        {"sales invoice this year", evModificant, epPeu, eVenda, eFactura, QDate(2026, 1, 1), AcTotal, false, true},
        {"invoice in a locked month", evMostra, epGridCodi, eVenda, eFactura, QDate(2026, 2, 1), AcTotal, true, false},
        {"empty window ignores month locks", evBuit, epGridCodi, eVenda, eFactura, QDate(2026, 2, 1), AcTotal, true,
         true},
        {"read-only user", evAlta, epGridCodi, eVenda, eComanda, QDate(), AcLectura, false, false},
        {"new-only user on a new document", evAlta, epGridCodi, eVenda, eComanda, QDate(), AcNomesAlta, false, true},
        {"new-only user on a shown one", evMostra, epGridCodi, eVenda, eComanda, QDate(), AcNomesAlta, false, false},
        {"empty date counts as today", evMostra, epPeu, eVenda, eAlbara, QDate(), AcTotal, false, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDContextModificable x = base;
        x.Estat = c.estat;
        x.Posicio = c.posicio;
        x.Costat = c.costat;
        x.Tipus = c.tipus;
        x.DataDocument = c.data;
        x.Acces = c.acces;
        // The lock answer ignores the date it is asked about, so the row alone decides. The row is
        // captured by reference, which holds because the context ends with the same turn of the
        // loop.
        x.MesBloquejat = [&c](const QDate&) { return c.bloquejat; };
        EXPECT_EQ(PosicioModificable(x), c.modificable);
    }
}

TEST(ReglesFinestraDocument, GridStopsEditorTextsAndLimits)
{
    // A free line stops at the VAT key forwards; an article line only backwards.
    EXPECT_EQ(ParadaAutoIncrementa(kdcTipusIva, U("0"), U("")), true);
    EXPECT_EQ(ParadaAutoIncrementa(kdcTipusIva, U("ART1"), U("1")), false);
    // A blank discount or price gives true and a filled one gives false. The price of a free line
    // gives true even when it already holds "3".
    EXPECT_EQ(ParadaAutoIncrementa(kdcDto, U("ART1"), U(" ")), true);
    EXPECT_EQ(ParadaAutoIncrementa(kdcDto, U("ART1"), U("5")), false);
    EXPECT_EQ(ParadaAutoIncrementa(kdcPreu, U("0"), U("3")), true);
    EXPECT_EQ(ParadaAutoIncrementa(kdcPreu, U("ART1"), U(" ")), true);
    EXPECT_EQ(ParadaAutoIncrementa(kdcPreu, U("ART1"), U("3")), false);
    // An underscore in a description marks a place to fill in, which makes the cell a stop.
    // Without one, as in "CAJA", the description is passed over.
    EXPECT_EQ(ParadaAutoIncrementa(kdcDescripcio, U("ART1"), U("CAJA _ KG")), true);
    EXPECT_FALSE(ParadaAutoIncrementa(kdcDescripcio, U("ART1"), U("CAJA")));
    EXPECT_FALSE(ParadaAutoIncrementa(kdcQuantitat, U("ART1"), U(" ")));
    EXPECT_EQ(PosicioDeColumna(kdcTipusIva), epGridIVA);
    EXPECT_EQ(PosicioDeColumna(kdcQuantitat), epGridQuantitat);
    EXPECT_EQ(PosicioDeColumna(31), epGridImport);
    // Column numbers as far apart as 31 and 99 both land on epGridImport, so a new column that
    // needs its own position must be mapped explicitly.
    EXPECT_EQ(PosicioDeColumna(99), epGridImport);

    // Opening the editor turns the underscore into a space and puts the cursor there: in
    // "VINO_TINTO" it stands at index 4. This is the other half of the stop on descriptions tested
    // above.
    const tKDTextEditor e = TextEditorCella(kdcDescripcio, U("VINO_TINTO"));
    EXPECT_EQ(e.Text, U("VINO TINTO"));
    EXPECT_EQ(e.Cursor, 4);
    EXPECT_EQ(TextEditorCella(kdcDto, U(" ")).Text, QString());
    // -1 means that there is no marked place for the cursor. A blank cell also opens with empty
    // text, so typing does not start after a stray space.
    EXPECT_EQ(TextEditorCella(kdcDto, U(" ")).Cursor, -1);
    // The underscore has its meaning only in descriptions; a quantity keeps it as it is.
    EXPECT_EQ(TextEditorCella(kdcQuantitat, U("_")).Text, U("_"));
    EXPECT_EQ(LongitudMaximaCella(kdcDescripcio, false), 60);
    EXPECT_EQ(LongitudMaximaCella(kdcDescripcio, true), 60);

    // The given minimum counts only on a sales order. A minimum of zero becomes 1, and the other
    // cases give 1 whatever was passed, so the result can be used as a quantity without testing
    // for zero.
    EXPECT_EQ(DonaComandaMinima(eVenda, eComanda, M(6)), M(6));
    EXPECT_EQ(DonaComandaMinima(eVenda, eComanda, Money()), M(1));
    EXPECT_EQ(DonaComandaMinima(eVenda, eAlbara, M(6)), M(1));
    EXPECT_EQ(DonaComandaMinima(eCompra, eComanda, M(6)), M(1));

    EXPECT_TRUE(EstilPerAtribut(U("N")).Negreta);
    EXPECT_FALSE(EstilPerAtribut(U("N")).Subratllat);
    EXPECT_TRUE(EstilPerAtribut(U("S")).Subratllat);
    EXPECT_TRUE(EstilPerAtribut(U("X")).Negreta && EstilPerAtribut(U("X")).Subratllat);
    // An unknown attribute gives plain text and is not an error.
    EXPECT_FALSE(EstilPerAtribut(U("Z")).Negreta || EstilPerAtribut(U("Z")).Subratllat);
}

TEST(ReglesFinestraDocument, StockWarningOfASalesLine)
{
    // The article's stock record is shared by the cases below. The calls pass, in order, side,
    // kind, code, the quantity the line had, the new quantity, the stock figure, this record and
    // the setting.
    tKDEstocArticle quatre;
    quatre.Trobat = true;
    quatre.Ubicacio = U("01A");
    quatre.Existencies = M(4);
    quatre.EntradesPend = M(7);
    // 10 on 4 in stock on a delivery note that had 0: 4 real, 4 available, 7 coming in.
    tKDAvisStock a = AvaluaAvisStock(eVenda, eAlbara, U("A1"), Money(), M(10), M(4), quatre, QVariant());
    EXPECT_TRUE(a.Avisa);
    EXPECT_EQ(a.Real, M(4));
    EXPECT_EQ(a.Disponible, M(4));
    EXPECT_EQ(a.Pendent, M(7));
    // 3 of 4 is fine; the "N" setting silences it; a null setting warns.
    EXPECT_FALSE(AvaluaAvisStock(eVenda, eAlbara, U("A1"), Money(), M(3), M(4), quatre, QVariant()).Avisa);
    EXPECT_FALSE(AvaluaAvisStock(eVenda, eAlbara, U("A1"), Money(), M(10), M(4), quatre, QVariant(U("N"))).Avisa);
    EXPECT_TRUE(AvaluaAvisStock(eVenda, eAlbara, U("A1"), Money(), M(10), M(4), quatre, QVariant(U("S"))).Avisa);
    // The quantity the line already had counts as stock on delivery notes and invoices.
    EXPECT_FALSE(AvaluaAvisStock(eVenda, eFactura, U("A1"), M(6), M(10), M(4), quatre, QVariant()).Avisa);
    a = AvaluaAvisStock(eVenda, eFactura, U("A1"), M(2), M(10), M(4), quatre, QVariant());
    EXPECT_EQ(a.Real, M(6));
    // On an order the previous quantity is taken off the pending outgoing one instead.
    tKDEstocArticle pendent = quatre;
    pendent.SortidesPend = M(5);
    a = AvaluaAvisStock(eVenda, eComanda, U("A1"), M(2), M(3), M(4), pendent, QVariant());
    // Real stock of 4 would cover the 3 ordered, but only 4 - (5 - 2) = 1 is available, so the
    // warning comes from the available figure.
    EXPECT_TRUE(a.Avisa);
    EXPECT_EQ(a.Real, M(4));
    EXPECT_EQ(a.Disponible, M(4) - (M(5) - M(2)));
    // Never on purchases, quotations, free lines or articles without stock.
    EXPECT_FALSE(AvaluaAvisStock(eCompra, eAlbara, U("A1"), Money(), M(10), M(4), quatre, QVariant()).Avisa);
    EXPECT_FALSE(AvaluaAvisStock(eVenda, ePressupost, U("A1"), Money(), M(10), M(4), quatre, QVariant()).Avisa);
    EXPECT_FALSE(AvaluaAvisStock(eVenda, eAlbara, U("0"), Money(), M(10), M(4), quatre, QVariant()).Avisa);
    tKDEstocArticle sense = quatre;
    sense.Ubicacio = U("00000");
    EXPECT_FALSE(AvaluaAvisStock(eVenda, eAlbara, U("A1"), Money(), M(10), M(4), sense, QVariant()).Avisa);
    // Spaces between the zeros make no difference: "00 00" marks an article without stock just as
    // "00000" does.
    sense.Ubicacio = U("00 00");
    EXPECT_FALSE(AvaluaAvisStock(eVenda, eAlbara, U("A1"), Money(), M(10), M(4), sense, QVariant()).Avisa);
}

TEST(ReglesFinestraDocument, FooterSeparatorsFollowTheCodeColumn)
{
    // The first separator stands 4 past the 110 passed in, and the next five follow at steps of
    // 121, 126, 142, 155 and 155. The last value is negative, so code that walks the array must
    // not take it for a sorted list of positions.
    const std::array<int, 7> s = SeparadorsPeu(110, 16);
    EXPECT_EQ(s[0], 114);
    EXPECT_EQ(s[1], 235);
    EXPECT_EQ(s[2], 361);
    EXPECT_EQ(s[3], 503);
    EXPECT_EQ(s[4], 658);
    EXPECT_EQ(s[5], 813);
    EXPECT_EQ(s[6], -18);
}


TEST(ReglesFinestraDocument, PageKeysAndInsertClickTheirButtons)
{
    using A = tKDAccioTecla;
    // Fields not set here keep the defaults of tKDContextTecla, so each case below turns on only
    // the flags it needs.
    auto ctx = [](tPosicio pos, tEstatCompraVenda costat, tTipusDocument tipus) {
        tKDContextTecla c;
        c.Posicio = pos;
        c.Costat = costat;
        c.Tipus = tipus;
        return c;
    };
    struct Cas {
        const char* nom;
        int tecla;
        Qt::KeyboardModifiers mods;
        tKDContextTecla c;
        A accio;
    };
    tKDContextTecla buidaUltima = ctx(epGridCodi, eVenda, eComanda);
    // The starting point is a sales order on the code column of a completely empty last row. The
    // contexts copied from it change one flag each, so a failing row points to one condition.
    buidaUltima.UltimaFila = buidaUltima.FilaBuida = buidaUltima.QuantitatBuida = buidaUltima.PreuBuit =
        buidaUltima.CodiBuit = true;
    tKDContextTecla ambPreu = buidaUltima;
    // FilaBuida stays true although the price is now filled. The case can pass only if the price
    // flag itself is looked at.
    ambPreu.PreuBuit = false;
    tKDContextTecla noUltima = buidaUltima;
    noUltima.UltimaFila = false;
    tKDContextTecla preclient = buidaUltima;
    preclient.Preclient = true;
    tKDContextTecla descripcio = ctx(epGridDescripcio, eVenda, eFactura);
    descripcio.CodiBuit = true;
    tKDContextTecla descripcioAmbCodi = descripcio;
    descripcioAmbCodi.CodiBuit = false;
    tKDContextTecla editor = buidaUltima;
    editor.EditorVisible = true;
    tKDContextTecla plena = editor;
    // This copy keeps the visible editor, so Insert is refused purely because the row has content.
    // Adding SeleccionantFiles to the same row brings the button back, so selecting rows outweighs
    // the content.
    plena.FilaBuida = false;
    tKDContextTecla seleccio = plena;
    seleccio.SeleccionantFiles = true;
    // This cap means no keyboard modifier. It is unrelated to A::Cap, the result when the key
    // clicks no button.
    const Qt::KeyboardModifiers cap = Qt::NoModifier;
    // Page Down needs a purchase delivery note at the footer, an empty last row on the code
    // column, or a description without code. Page Up needs the empty last row of a sales order and
    // no pre-customer. Shift+Insert does nothing even while rows are being selected, which would
    // otherwise give BotoINS.
    const Cas casos[] = {
        {"PgDn at the foot of a purchase delivery note", Qt::Key_PageDown, cap, ctx(epPeu, eCompra, eAlbara), A::Boto2LinE},
        {"PgDn at the foot of a sales delivery note", Qt::Key_PageDown, cap, ctx(epPeu, eVenda, eAlbara), A::Cap},
        {"PgDn at the foot of a purchase invoice", Qt::Key_PageDown, cap, ctx(epPeu, eCompra, eFactura), A::Cap},
        {"PgDn on the code of an empty last row", Qt::Key_PageDown, cap, buidaUltima, A::Boto2LinE},
        {"PgDn on the code of a last row with a price", Qt::Key_PageDown, cap, ambPreu, A::Cap},
        {"PgDn on the code of a row that is not the last", Qt::Key_PageDown, cap, noUltima, A::Cap},
        {"PgDn on a description without code", Qt::Key_PageDown, cap, descripcio, A::Boto2LinE},
        {"PgDn on a description with code", Qt::Key_PageDown, cap, descripcioAmbCodi, A::Cap},
        {"PgUp on the empty last row of a sales order", Qt::Key_PageUp, cap, buidaUltima, A::Boto2LinD},
        {"PgUp with a pre-customer", Qt::Key_PageUp, cap, preclient, A::Cap},
        {"PgUp on a row that is not the last", Qt::Key_PageUp, cap, noUltima, A::Cap},
        {"PgUp on a purchase order", Qt::Key_PageUp, cap, ctx(epGridCodi, eCompra, eComanda), A::Cap},
        {"Insert on an empty row with its editor", Qt::Key_Insert, cap, editor, A::BotoINS},
        {"Insert on an empty row without editor", Qt::Key_Insert, cap, buidaUltima, A::Cap},
        {"Insert on a row with content", Qt::Key_Insert, cap, plena, A::Cap},
        {"Insert while selecting rows", Qt::Key_Insert, cap, seleccio, A::BotoINS},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, seleccio, A::Cap},
        {"Insert outside the code column", Qt::Key_Insert, cap, ctx(epGridQuantitat, eVenda, eFactura), A::Cap},
        {"another key", Qt::Key_Home, cap, buidaUltima, A::Cap},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(AccioTecla(c.tecla, c.mods, c.c), c.accio);
    }
}

TEST(ReglesFinestraDocument, EmptyRowsAndPagingTheGrid)
{
    struct Cas {
        const char* nom;
        std::map<int, QString> celles;
        bool buida;
    };
    // A row counts as empty by value and not by missing text: "0" and "0,00" are still empty. The
    // number and date of origin are left out of the decision, so a row that carries only those can
    // be treated as free.
    const Cas casos[] = {
        {"nothing", {}, true},
        {"blanks", {{kdcCodi, U(" ")}, {kdcDescripcio, U("  ")}}, true},
        {"zero quantity and price", {{kdcQuantitat, U("0")}, {kdcPreu, U("0,00")}}, true},
        {"number and date of origin only", {{kdcNumAlbara, U("77")}, {kdcDataLinia, U("01/02/26")}}, true},
        {"a code", {{kdcCodi, U("VINO")}}, false},
        {"a quantity", {{kdcQuantitat, U("2")}}, false},
        {"a description", {{kdcDescripcio, U("X")}}, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // The reader returns nullopt for a cell that was never set and the text for one that was.
        // FilaReixaBuida has to treat a missing cell and a blank one alike.
        EXPECT_EQ(FilaReixaBuida([&](int slot) -> std::optional<QString> {
                      const auto it = c.celles.find(slot);
                      return it == c.celles.end() ? std::nullopt : std::optional<QString>(it->second);
                  }),
                  c.buida);
    }
    // Page Up / Page Down over the grid from a bar button (top row, visible rows, rows).
    EXPECT_EQ(FilaSuperiorPagina(false, 25, 10, 40), 15);
    EXPECT_EQ(FilaSuperiorPagina(false, 10, 10, 40), 0);
    EXPECT_EQ(FilaSuperiorPagina(true, 5, 10, 40), 15);
    // Going down stops where the last page is full: 25 + 10 would be 35, but 40 - 10 limits it to
    // 30.
    EXPECT_EQ(FilaSuperiorPagina(true, 25, 10, 40), 30);
    // With fewer rows than fit on the screen the limit would be 5 - 10 = -5, and the result is
    // held at 1. Going down therefore never gives a negative top row here, though going up may
    // give 0.
    EXPECT_EQ(FilaSuperiorPagina(true, 0, 10, 5), 1);
    // Backspace leaves the charge sub-account only from its start or over the whole text.
    EXPECT_TRUE(RetrocesSurtDelCamp(0, false));
    // The first argument is the cursor position and the second says whether the whole text is
    // selected. Position 8 leaves the field only because of the selection.
    EXPECT_TRUE(RetrocesSurtDelCamp(8, true));
    EXPECT_FALSE(RetrocesSurtDelCamp(3, false));
}

TEST(ReglesFinestraDocument, GreenDotTextsAreReadOnce)
{
    // Counts the calls to the reader: one per text, so two for the first load and none for the
    // second.
    int lectures = 0;
    QString t1, t2;
    auto buit = [&](int) {
        ++lectures;
        return QString();
    };
    CarregaTextsPuntVerd(t1, t2, buit);
    EXPECT_EQ(lectures, 2);
    // An empty reading is stored as a single null character, not as an empty string. That makes
    // the variable non-empty and so marks it as read; with a plain empty string the texts would be
    // read again on each call. Code that prints them has to allow for this marker.
    EXPECT_EQ(t1, QString(QChar(0)));
    EXPECT_EQ(t2, QString(QChar(0)));
    CarregaTextsPuntVerd(t1, t2, buit);
    EXPECT_EQ(lectures, 2);
    QString a, b;
    // The two texts are independent: language 1 has one and keeps it, while the other gets the
    // marker.
    CarregaTextsPuntVerd(a, b, [](int idioma) { return idioma == 1 ? U("Punto Verde:") : QString(); });
    EXPECT_EQ(a, U("Punto Verde:"));
    EXPECT_EQ(b, QString(QChar(0)));
}

TEST(ReglesFinestraDocument, FooterTitlesByParty)
{
    // Makes a party record from field names and values. Customers use names starting with C_ and
    // suppliers names starting with P_, so the record must match the side passed to TitolsPeu.
    auto registre = [](std::initializer_list<std::pair<const char*, const char*>> camps) {
        tZ72Opcions o;
        for (const auto& [nom, valor] : camps)
            o.fPosaValorOpcio(QString::fromLatin1(nom), U(valor));
        return o;
    };
    const QString iva = U("IVA");
    // Sales without a party: the discounts and surcharge stay empty and the VAT title is kept.
    tKDTitolsPeu t = TitolsPeu(eVenda, tZ72Opcions(), 0, M(2), M(5), iva);
    // CanviaIva false tells the caller to leave the VAT title as it is. The empty IVA of an exempt
    // party further down comes with true, which means that the title must really be cleared.
    EXPECT_FALSE(t.CanviaIva);
    EXPECT_TRUE(t.Dto.isEmpty());
    EXPECT_TRUE(t.REQ.isEmpty());
    // Purchases without a party: the plain VAT title, the discounts shown.
    t = TitolsPeu(eCompra, tZ72Opcions(), 0, M(2), M(5), iva);
    EXPECT_TRUE(t.CanviaIva);
    EXPECT_EQ(t.IVA, iva);
    EXPECT_TRUE(t.REQ.isEmpty());
    // The discount passed second is printed first: M(2) and M(5) give "5+2%".
    EXPECT_TRUE(t.Dto.endsWith(U("5+2%"))) << t.Dto.toStdString();
    // A customer with the equivalence surcharge, one with withholding, an exempt one.
    t = TitolsPeu(eVenda, registre({{"C_CL_IVA", "R"}, {"C_TARIFA", "1"}}), 7, M(2), M(5), iva);
    EXPECT_EQ(t.REQ, DonaTextIdioma(39584));
    EXPECT_EQ(t.IVA, DonaTextIdioma(39583));
    EXPECT_TRUE(t.Dto.endsWith(U("5+2%")));
    t = TitolsPeu(eVenda, registre({{"C_CL_IVA", "A"}, {"C_RET_IRPF", "15"}}), 7, M(0), M(0), iva);
    // The withholding legend uses the same field as the equivalence surcharge, with text 39604 in
    // place of 39584.
    EXPECT_EQ(t.REQ, DonaTextIdioma(39604));
    // With both discounts at zero there is no caption at all, not one that ends in "0%".
    EXPECT_TRUE(t.Dto.isEmpty());
    t = TitolsPeu(eVenda, registre({{"C_CL_IVA", "E"}}), 7, M(0), M(0), iva);
    EXPECT_TRUE(t.CanviaIva);
    EXPECT_TRUE(t.IVA.isEmpty());
    EXPECT_TRUE(t.REQ.isEmpty());
    // Tariff 5 shows the prompt-payment discount alone.
    t = TitolsPeu(eVenda, registre({{"C_CL_IVA", "A"}, {"C_TARIFA", "5"}}), 7, M(2), M(5), iva);
    // The space before the 2 matters to the check: the usual "5+2%" also ends in "2%" and would
    // pass without it.
    EXPECT_TRUE(t.Dto.endsWith(U(" 2%"))) << t.Dto.toStdString();
    // An exempt supplier has no VAT legend; a surcharge one has its legend.
    t = TitolsPeu(eCompra, registre({{"P_CL_IVA", "E"}}), 3, M(0), M(0), iva);
    EXPECT_TRUE(t.IVA.isEmpty());
    t = TitolsPeu(eCompra, registre({{"P_CL_IVA", "R"}}), 3, M(0), M(0), iva);
    EXPECT_EQ(t.REQ, DonaTextIdioma(39584));
}

// The tests of this fixture use real tables, and each one runs once for every engine given by the
// macro at the end of the file.
class EstocArticleDocument : public EmpresaProva {};

TEST_P(EstocArticleDocument, ReadsTheArticlesStockRounded)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    // 4.125 lies exactly halfway between two values of two decimals, so the test also fixes the
    // direction of rounding: 4.13, not 4.12.
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_EXISTEN,A_SAL_PEND,A_ENT_PEND) "
                           "VALUES ('VINO','VINO','01A',4.125,1,7)"));
    // The stock columns are left out on purpose, to test an article that exists but has no
    // figures.
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO) VALUES ('NULO','SIN ESTOC','01A')"));
    // The spaces around the code must be ignored, or the article would not be found.
    const tKDEstocArticle e = LlegeixEstocArticle(context, QStringLiteral(" VINO "), 2);
    ASSERT_TRUE(e.Trobat);
    EXPECT_EQ(e.Ubicacio.trimmed(), U("01A"));
    EXPECT_EQ(e.Existencies, Money::fromUnits(41300));
    EXPECT_EQ(e.SortidesPend, M(1));
    EXPECT_EQ(e.EntradesPend, M(7));
    const tKDEstocArticle n = LlegeixEstocArticle(context, QStringLiteral("NULO"), 2);
    // Found with zero stock and not found are different answers. A caller has to look at Trobat
    // before it trusts the zero.
    EXPECT_TRUE(n.Trobat);
    EXPECT_EQ(n.Existencies, Money());
    // An unknown code has no stock at all.
    EXPECT_FALSE(LlegeixEstocArticle(context, QStringLiteral("NADA"), 2).Trobat);
    // The warning of 10 units on 4 in stock, with the figures as stored.
    const tKDAvisStock a = AvaluaAvisStock(eVenda, eAlbara, QStringLiteral("VINO"), Money(), M(10), e.Existencies, e,
                                           context.ValorINI(QStringLiteral("CSTK_VENTAS")));
    EXPECT_TRUE(a.Avisa);
    // The delivery note takes the whole pending outgoing quantity off the stock: 4.13 - 1 = 3.13,
    // well below the 10 asked for.
    EXPECT_EQ(a.Disponible, Money::fromUnits(41300) - M(1));
}

TEST_P(EstocArticleDocument, LineVatKeyFollowsTheArticleAndTheParty)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    // The article's type is 3, a value that none of the special cases gives, so a "3" below can
    // only come from the article.
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('PAN','PAN',3)"));
    struct Cas {
        const char* nom;
        tEstatCompraVenda costat;
        const char *codi, *classe, *clau;
    };
    // The party's class is looked at together with the code. Class E gives "0" and class G gives
    // "1" whatever the article says, while A, R, D and N take its type. A free line gives "1", or
    // "2" for class D. An unknown or blank code gives an empty key, which must not be confused
    // with the "0" of an exempt party.
    const Cas casos[] = {
        {"ordinary customer takes the article's type", eVenda, " PAN ", "A", "3"},
        {"surcharge customer takes the article's type", eVenda, "PAN", "R", "3"},
        {"exempt customer", eVenda, "PAN", "E", "0"},
        {"class D customer takes the article's type", eVenda, "PAN", "D", "3"},
        {"class D customer on a free line keeps the retail rate", eVenda, "0", "D", "2"},
        {"class G customer", eVenda, "PAN", "G", "1"},
        {"free line", eVenda, "0", "A", "1"},
        {"unknown article", eVenda, "NADA", "A", ""},
        {"blank code", eVenda, " ", "A", ""},
        {"ordinary supplier", eCompra, "PAN", "N", "3"},
        {"exempt supplier", eCompra, "PAN", "E", "0"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(DonaIvaArticle(context, c.costat, U(c.codi), U(c.classe)), U(c.clau));
    }
}

TEST_P(EstocArticleDocument, DigitalLevyArticleMustBeCreatedOnlyWhereItApplies)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    // The steps build on each other and their order matters: first the levy is off, then it is
    // switched on, and last the article is created.
    const QString altre = U("ALTRE");
    EXPECT_FALSE(PendentCrearArticleCanonDigital(context, eVenda, altre));  // the levy is off
    Executa(QStringLiteral("UPDATE KDINI SET I_CANONDIG='S'"));
    // The UPDATE goes straight to the table, so the context has to read its settings again before
    // the next check can see the levy switched on.
    context.RefrescaValorsTaulaINI();
    EXPECT_TRUE(PendentCrearArticleCanonDigital(context, eVenda, altre));
    EXPECT_FALSE(PendentCrearArticleCanonDigital(context, eVenda, U("QUORVA")));
    EXPECT_FALSE(PendentCrearArticleCanonDigital(context, eCompra, altre));
    Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP) VALUES ('CANON_DIG','CANON DIGITAL')"));
    // Once CANON_DIG exists nothing is left to create, although the levy is still on and the other
    // arguments are those that gave true before.
    EXPECT_FALSE(PendentCrearArticleCanonDigital(context, eVenda, altre));
}

// GoogleTest runs parameterised tests only when they are instantiated, so without this line the
// three stock, VAT and levy tests would not run on any engine.
EMPRESA_PROVA_MOTORS(EstocArticleDocument);

}  // namespace
