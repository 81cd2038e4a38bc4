// What the document window enables and shows, as tables without a window: the header, party and
// footer edits by state and right, the F3 search per position and the kind tabs; the button-state
// strings by position, side, kind and state with their adjustments, and what each button of the
// bar shows and whether it is enabled. Then, on every engine, the last documents End finds and
// the lines given back to their documents when changes are dropped, a failure leaving them for
// another try.
#include "EmpresaProva.h"
#include "KD.Operacions.Vendes.Botons.h"
#include "KD.Operacions.Vendes.Navegacio.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

// A user's levels: full on everything but the rights listed.
tKDNivellDret Nivells(std::map<int, int> excepcions = {})
{
    // The map is captured by value because the returned function outlives the argument.
    // Nivells({{39508, 1}}) answers 1 for right 39508 and 3 for every other number, so a test
    // names just the rights it lowers.
    return [excepcions](int dret) {
        const auto it = excepcions.find(dret);
        return it == excepcions.end() ? 3 : it->second;
    };
}

// --- Control states -------------------------------------------------------------------------------

TEST(EstatsControlsDocument, EditableFlagByLevelAndState)
{
    // Create-only level types the header of a new document but never changes a stored one; a
    // supervisor counts as full level whatever the right says.
    EXPECT_TRUE(Editable(2, evAlta, true));
    EXPECT_FALSE(Editable(2, evModificant, true));
    EXPECT_FALSE(Editable(1, evAlta, true));
    EXPECT_TRUE(Editable(3, evModificant, true));
    EXPECT_FALSE(Editable(3, evModificant, false));
    // The third argument marks a supervisor: the right stands at 0 and the answer is still 3. The
    // next two calls pass false and get back exactly the level held, from right 39528 for a sales
    // invoice and from 39521 for a purchase order.
    EXPECT_EQ(NivellAccesCanal(eVenda, eFactura, true, Nivells({{39528, 0}})), 3);
    EXPECT_EQ(NivellAccesCanal(eVenda, eFactura, false, Nivells({{39528, 2}})), 2);
    EXPECT_EQ(NivellAccesCanal(eCompra, eComanda, false, Nivells({{39521, 1}})), 1);
}

TEST(EstatsControlsDocument, HeaderEditsByState)
{
    using E = tKDEditCapcalera;
    // The fields e and facturaALaSerie go into the context; the six flags after them are the edits
    // expected to be enabled.
    struct Cas {
        const char* nom;
        tKDVECLEstat estat;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        bool e, facturaALaSerie;
        bool client, serie, numero, numeroFCO, data, dto;
    };
    // The empty window opens the four edits that identify a document even with E false, and the
    // series is open in no other row. The supplier's invoice number otherwise opens for purchase
    // invoices alone. The two new purchase invoices differ only in facturaALaSerie, which turns
    // Numero from true to false: once the series holds an invoice, the number is no longer typed.
    const Cas casos[] = {
        {"empty window", evBuit, eVenda, eFactura, false, false, true, true, true, true, false, false},
        {"new sales invoice", evAlta, eVenda, eFactura, true, false, true, false, false, false, true, true},
        {"new sales order takes its number", evAlta, eVenda, eComanda, true, false, true, false, true, false, true, true},
        {"new purchase delivery note", evAlta, eCompra, eAlbara, true, false, true, false, true, false, true, true},
        {"new purchase invoice, empty series", evAlta, eCompra, eFactura, true, false, true, false, true, true, true, true},
        {"new purchase invoice, series used", evAlta, eCompra, eFactura, true, true, true, false, false, true, true, true},
        {"stored invoice, full level", evModificant, eVenda, eFactura, true, false, true, false, false, false, true, true},
        {"stored invoice, create only", evModificant, eVenda, eFactura, false, false, false, false, false, false, false, false},
        {"shown sales order", evMostra, eVenda, eComanda, true, false, true, false, true, false, true, true},
        {"shown purchase invoice", evMostra, eCompra, eFactura, true, false, true, false, false, true, true, true},
    };
    for (const Cas& c : casos) {
        // The same checks run for every row, so the row's name has to travel with a failure for it
        // to be traceable.
        SCOPED_TRACE(c.nom);
        // A fresh context per row keeps a flag set for one case from reaching the next.
        tKDContextControls ctx;
        ctx.Estat = c.estat;
        ctx.Costat = c.costat;
        ctx.Tipus = c.tipus;
        ctx.E = c.e;
        ctx.HiHaFacturaCompraSerie = c.facturaALaSerie;
        const tKDEstatControls r = EstatControls(ctx);
        EXPECT_EQ(r.Actiu(E::Client), c.client);
        EXPECT_EQ(r.Actiu(E::CSerie), c.serie);
        EXPECT_EQ(r.Actiu(E::Numero), c.numero);
        EXPECT_EQ(r.Actiu(E::NumeroFCO), c.numeroFCO);
        EXPECT_EQ(r.Actiu(E::Data), c.data);
        EXPECT_EQ(r.Actiu(E::Dto), c.dto);
    }
    // A field that does not apply to the kind stays disabled even while editable.
    tKDContextControls ctx;
    ctx.Estat = evAlta;
    ctx.E = true;
    // The predicate answers no for the warehouse position alone. The seller check below uses the
    // same context and stays enabled, which shows that the refusal is per field and does not close
    // the whole header.
    ctx.Aplica = [](tPosicio p) { return p != epMagatzem; };
    EXPECT_FALSE(EstatControls(ctx).Actiu(E::Almacen));
    EXPECT_TRUE(EstatControls(ctx).Actiu(E::Venedor));
}

TEST(EstatsControlsDocument, OccasionalPartyEditsOrTheReadOnlyBlock)
{
    struct Cas {
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        const char* client;
        bool visibles;
    };
    // The party code is compared as a number: " -0" counts as party 0, while an empty code does
    // not. Being party 0 is not enough either, since a sales order keeps the block hidden, and a
    // quotation shows it for sales but not for purchases.
    const Cas casos[] = {
        {eVenda, eFactura, "0", true},     {eVenda, eFactura, " -0", true}, {eCompra, eFactura, "0", true},
        {eVenda, ePressupost, "0", true},  {eVenda, ePlantilla, "0", true}, {eVenda, eComanda, "0", false},
        {eCompra, ePressupost, "0", false}, {eVenda, eFactura, "7", false},  {eVenda, eFactura, "", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.client);
        tKDContextControls ctx;
        ctx.Estat = evAlta;
        ctx.Costat = c.costat;
        ctx.Tipus = c.tipus;
        ctx.Client = U(c.client);
        ctx.E = true;
        EXPECT_EQ(EstatControls(ctx).OcasionalVisible, c.visibles);
        EXPECT_EQ(EstatControls(ctx).OcasionalActiu, c.visibles);
        // Taking E away must disable the edits in every row, including those where the block was
        // visible and active a moment before.
        ctx.E = false;
        EXPECT_FALSE(EstatControls(ctx).OcasionalActiu);
    }
}

TEST(EstatsControlsDocument, FooterEditsByPaymentFormAndAdvances)
{
    // The fields up to enUs are the input; the four flags at the end are what the footer must
    // show.
    struct Cas {
        const char* nom;
        tKDVECLEstat estat;
        tPosicio posicio;
        const char* formaPagament;
        int maxim;
        bool enUs;
        bool saldo, anticips, cobr, observacions;
    };
    // In every row the amount collected and the observations label are opposites: one takes the
    // place of the other. The balance needs an advance amount above zero and a position in the
    // footer, so 50 shows it at the sub-account and not at the grid. Advances in use at the
    // sub-account or while being typed push out the amount collected: the two sub-account rows
    // differ in enUs alone and swap those two flags.
    const Cas casos[] = {
        {"paid on the spot", evAlta, epImprCobr, "1000001", 0, false, false, false, true, false},
        {"paid in 30 days", evAlta, epImprCobr, "1030001", 0, false, false, false, false, true},
        // The save stops a new invoice with no payment form at the amount collected: it is shown.
        {"no payment form", evAlta, epImprCobr, "", 0, false, false, false, true, false},
        {"a stored document", evModificant, epImprCobr, "1000001", 0, false, false, false, false, true},
        {"balance shown", evAlta, epImprCobr, "1000001", 50, false, true, false, true, false},
        {"advances in use at the sub-account", evAlta, epContrapartida, "1000001", 50, true, true, true, false, true},
        {"advances not in use at the sub-account", evAlta, epContrapartida, "1000001", 50, false, true, false, true, false},
        {"typing the advances", evAlta, epImprAnticips, "1000001", 50, true, true, true, false, true},
        {"at the grid", evAlta, epGridCodi, "1000001", 50, true, false, false, false, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDContextControls ctx;
        ctx.Estat = c.estat;
        ctx.Posicio = c.posicio;
        ctx.FormaPagament = U(c.formaPagament);
        ctx.ImportAnticipsMax = Money::fromInteger(c.maxim);
        ctx.AnticipsEnUs = c.enUs;
        const tKDEstatControls r = EstatControls(ctx);
        EXPECT_EQ(r.Peu.SaldoVisible, c.saldo);
        EXPECT_EQ(r.Peu.AnticipsVisibles, c.anticips);
        EXPECT_EQ(r.Peu.CobrVisible, c.cobr);
        EXPECT_EQ(r.LObservacionsVisible, c.observacions);
        // No row sets FacturaCompraNomesConceptes, so the charge sub-account has to stay hidden
        // whatever the position or payment form.
        EXPECT_FALSE(r.Peu.ContrapartidaVisible);
    }
    // The charge sub-account belongs to purchase invoices of concept lines only, from the amount
    // collected to the footer.
    tKDContextControls ctx;
    ctx.Costat = eCompra;
    ctx.FacturaCompraNomesConceptes = true;
    ctx.E = true;
    // The first element spells out std::pair because the type of the list is deduced from it; the
    // bare braces after it could not be deduced by themselves.
    for (const auto& [posicio, visible] : {std::pair{epImprCobr, true}, {epPeu, true}, {epGridPreu, false}}) {
        ctx.Posicio = posicio;
        EXPECT_EQ(EstatControls(ctx).Peu.ContrapartidaVisible, visible);
        // The edit stays enabled at the grid price too, where it is hidden: visibility follows the
        // position, while enabling does not depend on it here.
        EXPECT_TRUE(EstatControls(ctx).Peu.ContrapartidaActiu);
    }
}

TEST(EstatsControlsDocument, OtherControlsByPosition)
{
    // One context is carried through the whole test and each step changes it further, so the order
    // of the assignments matters: later checks still see the flags set earlier.
    tKDContextControls ctx;
    ctx.Posicio = epGridQuantitat;
    EXPECT_TRUE(EstatControls(ctx).PanellStockVisible);
    EXPECT_TRUE(EstatControls(ctx).LObsArticuloVisible);
    ctx.Posicio = epGridImport;
    EXPECT_FALSE(EstatControls(ctx).PanellStockVisible);
    EXPECT_FALSE(EstatControls(ctx).LObsArticuloVisible);
    ctx.Posicio = epPeu;
    ctx.Comptabilitzada0 = true;
    EXPECT_TRUE(EstatControls(ctx).ComptabilitzadaVisible);
    // Only the kind changes here. The posted flag is still true, yet the mark disappears because a
    // delivery note does not show it.
    ctx.Tipus = eAlbara;
    EXPECT_FALSE(EstatControls(ctx).ComptabilitzadaVisible);
    // The stock layout alone does not bring up the scroll image; it appears once the long
    // description is set as well.
    ctx.AlbaraStock = true;
    EXPECT_FALSE(EstatControls(ctx).ImageScrollVisible);
    ctx.DescripcioLlarga = true;
    EXPECT_TRUE(EstatControls(ctx).ImageScrollVisible);
}

TEST(EstatsControlsDocument, F3SearchPerPosition)
{
    struct Cas {
        tPosicio posicio;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        int codi;
        const char* taula;
        bool f2;
    };
    // A search is named either by a code or by a table, never both; the date row has neither,
    // meaning F3 finds nothing to open there. The same position can lead to different searches:
    // the payment form gives 10054 for a sales template, 10029 for a sales invoice and 10030 for a
    // purchase invoice. F2 is offered at the party, the seller and the article code, whichever way
    // the search is named.
    const Cas casos[] = {
        {epIdentificaCliPro, eVenda, ePressupost, 10038, "", true},
        {epIdentificaCliPro, eVenda, eAlbara, 10046, "", true},
        {epIdentificaCliPro, eVenda, eFactura, 10045, "", true},
        {epIdentificaCliPro, eCompra, eFactura, 0, "KDPRO", true},
        {epIdentificaCliPro, eCompra, eComanda, 10040, "", true},
        {epVenedor, eVenda, eFactura, 0, "KDVEN", true},
        {epFormaCob, eVenda, ePlantilla, 10054, "", false},
        {epFormaCob, eVenda, eFactura, 10029, "", false},
        {epFormaCob, eCompra, eFactura, 10030, "", false},
        {epContrapartida, eCompra, eFactura, 10041, "", false},
        {epLocalidad, eVenda, eFactura, 10022, "", false},
        {epGridCodi, eVenda, eFactura, 0, "KDART", true},
        {epGridNumFab, eCompra, eFactura, 10048, "", false},
        {epGridPartida, eVenda, eFactura, 10043, "", false},
        {epData, eVenda, eFactura, 0, "", false},
    };
    for (const Cas& c : casos) {
        // The trace is the numeric position, which several rows share; the expected code in the
        // failure tells them apart.
        SCOPED_TRACE(int(c.posicio));
        const tKDCercaF3 r = CercaF3(c.posicio, c.costat, c.tipus);
        EXPECT_EQ(r.Codi, c.codi);
        EXPECT_EQ(r.Taula, U(c.taula));
        EXPECT_EQ(r.OfereixF2, c.f2);
    }
}

TEST(EstatsControlsDocument, TabsLockedWhileADocumentIsOpen)
{
    // With right 39526 at level 0 only the third tab closes, so index 2 of the array is the one
    // that right governs.
    const tKDNivellDret sensePedidos = Nivells({{39526, 0}});
    const std::array<bool, 5> buit = PestanyesActives(eVenda, evBuit, eFactura, sensePedidos);
    EXPECT_EQ(buit, (std::array<bool, 5>{true, true, false, true, true}));
    // In all three states the delivery note leaves its own tab, index 3, as the only open one,
    // although the user has full rights.
    for (tKDVECLEstat estat : {evAlta, evModificant, evMostra})
        EXPECT_EQ(PestanyesActives(eVenda, estat, eAlbara, Nivells()), (std::array<bool, 5>{false, false, false, true, false}));
    // Purchases have no templates.
    EXPECT_EQ(PestanyesActives(eCompra, evBuit, eFactura, Nivells()), (std::array<bool, 5>{false, true, true, true, true}));
}

// --- Button-state strings -------------------------------------------------------------------------

tKDContextBotons Context(tPosicio p, tEstatCompraVenda costat, tTipusDocument tipus, tKDVECLEstat estat)
{
    // The starting point is permissive: editable, every right at level 3 and a footer that can be
    // changed. Tests then alter one or two fields, so a difference in the result can be put down
    // to them.
    tKDContextBotons c;
    c.Posicio = p;
    c.Costat = costat;
    c.Tipus = tipus;
    c.Estat = estat;
    c.E = true;
    c.Nivell = Nivells();
    c.ModificablePeu = true;
    // Each pair joins a picture number with the operation that uses it, and F2 is resolved through
    // this list. Pictures 31 and 37 are left out on purpose for the F2 checks further down: one is
    // appended there, the other must find no operation.
    c.IconesOperacions = {{20, 21012}, {21, 21014}, {22, 21015}, {23, 21016}, {30, 21060}, {7, 1044}};
    return c;
}

TEST(CadenesBotonsDocument, BaseStringsByPositionSideKindAndState)
{
    struct Cas {
        tPosicio posicio;
        tEstatCompraVenda costat;
        tTipusDocument tipus;
        tKDVECLEstat estat;
        const char* base;
    };
    // A string is three groups of five letters split by underscores, one character per button. A
    // capital marks a button the position offers and a small letter one it does not. At the number
    // of a sales order, for instance, a shown document ends in "pVBac" and one being changed in
    // "pVbac": End is offered in the first and not in the second. A purchase delivery note does
    // not offer it even when shown.
    const Cas casos[] = {
        {epIdentificaCliPro, eVenda, eFactura, evMostra, ":jbcg_WDxzy_pVbac"},
        {epIdentificaCliPro, eVenda, ePlantilla, evAlta, "àibcg_WDxzy_pVbac"},
        {epIdentificaCliPro, eCompra, eAlbara, evModificant, ":bccg_WDxzy_pVbac"},
        {epIdentificaCliPro, eVenda, ePressupost, evBuit, "viBcR_WDXzy_pVbaC"},
        {epIdentificaCliPro, eVenda, eAlbara, evBuit, "vJBLA_WDXzy_pVbaC"},
        {epIdentificaCliPro, eCompra, eComanda, evBuit, "viBcQ_WDXzy_pVbaC"},
        {epIdentificaCliPro, eCompra, eFactura, evBuit, "ViBcq_WDXzy_pVbaC"},
        {epNumero, eVenda, eFactura, evBuit, "vjbcg_wdxzy_pVBac"},
        {epNumero, eVenda, eComanda, evModificant, "vibcg_wdxzy_pVbac"},
        {epNumero, eVenda, eComanda, evMostra, "vibcg_wdxzy_pVBac"},
        {epNumero, eCompra, eAlbara, evMostra, "vibcg_wdxzy_pVbac"},
        {epNumeroFCO, eCompra, eFactura, evBuit, "vibcg_wdxzy_pVBac"},
        {epVenedor, eVenda, eAlbara, evAlta, "vjbcg_WDxzy_pVbac"},
        {epDto, eVenda, eComanda, evAlta, "vibcg_wdxzy_pVbac"},
        {epGridCodi, eCompra, eComanda, evAlta, "vinHU_WDxzy_pVTac"},
        {epGridDescripcio, eCompra, eComanda, evAlta, "vinch_Wdxzy_pVtac"},
        {epGridQuantitat, eCompra, eFactura, evAlta, "vidCg_Wdxzy_pVtac"},
        {epImprCobr, eVenda, eFactura, evAlta, "zFMeg_wdxzy_pVTac"},
        {epContrapartida, eCompra, eFactura, evAlta, "zfMdg_wDxzy_pVTac"},
        {epPeu, eVenda, ePressupost, evMostra, "YPMER_wdMZY_PJHAC"},
        {epPeu, eCompra, eAlbara, evMostra, "vPMd@_wdMZY_PJHAC"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(CadenaBaseBotons(Context(c.posicio, c.costat, c.tipus, c.estat)), U(c.base));
    }
    // The advance amount and the locked month have no column in the table, so these two cases
    // start from the shared context and set the extra field by hand.
    tKDContextBotons c = Context(epImprCobr, eCompra, eFactura, evAlta);
    c.ImportAnticipsMax = Money::fromInteger(5);
    EXPECT_EQ(CadenaBaseBotons(c), U("ZFMDg_wdxzy_pVTac"));
    c = Context(epPeu, eCompra, eFactura, evMostra);
    c.MesBloquejat = true;
    EXPECT_EQ(CadenaBaseBotons(c), U("VPMDk_QdMZY_PJHAC"));
}

TEST(CadenesBotonsDocument, AdjustedStrings)
{
    // The context is stored by value because every row builds its own, already altered, inside the
    // initialiser.
    struct Cas {
        const char* nom;
        tKDContextBotons ctx;
        const char* cadena;
    };
    // The last parameter is optional. It must be tested before use, since calling an empty
    // std::function throws std::bad_function_call.
    auto ctx = [](tPosicio p, tEstatCompraVenda costat, tTipusDocument tipus, tKDVECLEstat estat,
                  const std::function<void(tKDContextBotons&)>& ajusta = {}) {
        tKDContextBotons c = Context(p, costat, tipus, estat);
        if (ajusta)
            ajusta(c);
        return c;
    };
    // Read these against the base strings above. An empty window on a sales delivery note starts
    // as "vJBLA_WDXzy_pVbaC"; with right 39511 at 0 it becomes "vJbla_SDXzy_pVbaC", so three line
    // buttons go down to small letters and the neutral W of F2 becomes S. For a pre-customer the
    // same W becomes K, and for a supervisor on an empty quotation P is raised while B is lowered.
    const Cas casos[] = {
        {"empty sales invoice: rates by the invoice right, E always lowered",
         ctx(epIdentificaCliPro, eVenda, eFactura, evBuit), "VJBca_SDXzy_pVbaC"},
        {"the invoice right held read only", ctx(epIdentificaCliPro, eVenda, eFactura, evBuit,
                                                 [](auto& c) { c.Nivell = Nivells({{39508, 1}}); }),
         "VJbca_SDXzy_pVbaC"},
        {"supervisor on an empty quotation", ctx(epIdentificaCliPro, eVenda, ePressupost, evBuit,
                                                 [](auto& c) { c.Supervisor = true; }),
         "vibcR_SDXzy_PVbaC"},
        {"quotation of a pre-customer", ctx(epIdentificaCliPro, eVenda, ePressupost, evMostra,
                                            [](auto& c) { c.Preclient = true; }),
         ":ibcg_KDxzy_pVbac"},
        {"delivery note without the consumption right", ctx(epIdentificaCliPro, eVenda, eAlbara, evBuit,
                                                            [](auto& c) { c.Nivell = Nivells({{39511, 0}}); }),
         "vJbla_SDXzy_pVbaC"},
        {"number of an empty sales invoice", ctx(epNumero, eVenda, eFactura, evBuit), "vjbcg_wdxzy_pVBac"},
        {"last empty row of a sales order", ctx(epGridCodi, eVenda, eComanda, evAlta,
                                                [](auto& c) {
                                                    // The three flags together turn the fourth and fifth
                                                    // buttons from "cg" into "<G". The next row has the
                                                    // same position and kind without them and keeps
                                                    // "cg".
                                                    c.UltimaFilaBuidaActual = true;
                                                    c.FilesBuidesDesDeActual = true;
                                                    c.UltimaFilaSenseQuantitatPreu = true;
                                                }),
         "vin<G_UDxzy_pVTac"},
        {"a row with content below", ctx(epGridCodi, eVenda, eComanda, evAlta), "vincg_UDxzy_pVTac"},
        {"template rows", ctx(epGridCodi, eVenda, ePlantilla, evAlta,
                              [](auto& c) {
                                  // Two of the flags that go with "<G" on an order's last empty
                                  // row are set here too, and the template keeps the plain "cg".
                                  c.FilesBuidesDesDeActual = true;
                                  c.UltimaFilaSenseQuantitatPreu = true;
                              }),
         "vincg_UDxzy_pVTac"},
        {"VAT key of a delivery note", ctx(epGridIVA, eVenda, eAlbara, evAlta), "vibcg_Udxzy_pVtac"},
        {"VAT key of an invoice", ctx(epGridIVA, eVenda, eFactura, evAlta), "viBcg_Udxzy_pVtac"},
        {"discount read only", ctx(epGridDte, eVenda, eFactura, evModificant, [](auto& c) { c.E = false; }),
         "vibcg_Udxzy_pVtac"},
        {"price 3 as discount", ctx(epGridDte, eVenda, eFactura, evAlta, [](auto& c) { c.Preu3Descompte = true; }),
         "vSBcg_Udxzy_pVtac"},
        {"quantity of an article with a next size", ctx(epGridQuantitat, eVenda, eFactura, evAlta,
                                                        [](auto& c) {
                                                            // With both flags set the fourth button is raised to
                                                            // C; the next row, with neither, keeps it small.
                                                            c.TallesColors = true;
                                                            c.HiHaVariantSeguent = true;
                                                        }),
         "vinCg_Udxzy_pVtac"},
        {"quantity without sizes", ctx(epGridQuantitat, eVenda, eFactura, evAlta), "vincg_Udxzy_pVtac"},
        {"price under a tariff with VAT", ctx(epGridPreu, eVenda, eFactura, evAlta, [](auto& c) { c.TarifaAmbIva = true; }),
         "viOcg_Udxzy_pVtac"},
        {"description after a comment row", ctx(epGridDescripcio, eVenda, eFactura, evAlta,
                                                [](auto& c) {
                                                    // The previous row having no code and the editor
                                                    // being open give ";>" in the fourth and fifth
                                                    // places.
                                                    c.CodiAnteriorBuit = true;
                                                    c.EditorVisible = true;
                                                }),
         "vin;>_Udxzy_pVtac"},
        {"rows being selected", ctx(epGridPreu, eVenda, eFactura, evAlta, [](auto& c) { c.Seleccionant = true; }),
         "viNcg_Udxzy_pVTac"},
        {"footer of a sales invoice", ctx(epPeu, eVenda, eFactura, evMostra), "VPBEK_QdNZY_PJHAC"},
        {"posted sales invoice, short footer", ctx(epPeu, eVenda, eFactura, evMostra,
                                                   [](auto& c) {
                                                       // Against the full footer in the row before, "VPBEK"
                                                       // becomes "VPMET": the third and fifth buttons
                                                       // change letter, while the other two groups stay as
                                                       // they were.
                                                       c.Comptabilitzada0 = true;
                                                       c.MostraPeuGran = false;
                                                   }),
         "VPMET_QdNZY_PJHAC"},
        {"footer read only", ctx(epPeu, eVenda, eAlbara, evMostra, [](auto& c) { c.E = false; }),
         "vPMEg_qdNZY_pjHAC"},
        {"profit view without its right", ctx(epPeu, eVenda, eAlbara, evMostra,
                                              [](auto& c) { c.Nivell = Nivells({{39517, 0}}); }),
         "vPMeg_qdNZY_PJHAC"},
        {"quotation footer for a user who may not create customers",
         ctx(epPeu, eVenda, ePressupost, evMostra, [](auto& c) { c.Nivell = Nivells({{21014, 1}}); }),
         "yPMER_qdNZY_PJHAC"},
        {"purchase delivery note of party 0", ctx(epPeu, eCompra, eAlbara, evMostra, [](auto& c) { c.ClientZero = true; }),
         "vPMd@_ldmZY_PJhAC"},
        {"no extra-field table", ctx(epPeu, eCompra, eComanda, evMostra, [](auto& c) { c.TeTaulaCampsExtra = false; }),
         "vpMdg_ldNZY_PJHAC"},
        {"stock layout", ctx(epSerie, eVenda, eAlbara, evBuit, [](auto& c) { c.AlbaraStock = true; }),
         "wjbcg_wdxzy_pVbac"},
    };
    // Neighbouring rows are best compared in pairs. At the footer of a sales delivery note, E
    // false lowers "PJ" to "pj" and leaves the fourth button as E; right 39517 at 0 does the
    // reverse, lowering that E and leaving "PJ" alone.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CadenaBotons(c.ctx), U(c.cadena));
    }
}

TEST(CadenesBotonsDocument, LettersGiveCaptionsImagesAndHints)
{
    // Different letters may share a caption, as G and U do, and the underscore between groups has
    // none, which is 0. The two accented letters are given by code point, so the check does not
    // depend on how the source file is encoded; 0xE0 is the one that starts the string of a new
    // template.
    const std::pair<QChar, int> textos[] = {
        {u':', 39228}, {u';', 39208}, {u'@', 39695}, {u'a', 39664}, {u'G', 39670}, {u'U', 39670},
        {u'S', 39673}, {u'J', 39674}, {u'Z', 39689}, {QChar(0xE0), 39229}, {QChar(0xE1), 39230}, {u'_', 0},
    };
    for (const auto& [lletra, text] : textos)
        EXPECT_EQ(TextBoto2Lin(lletra), text) << QString(lletra).toStdString();
    // Picture and hint are independent of each other: C has a hint but no picture, and the four
    // letters in the loop below have neither.
    EXPECT_EQ(ImatgeBoto(u'b').Imatge, U("BOTO_FIN_ULTIM"));
    EXPECT_EQ(ImatgeBoto(u'T').Hint, 39781);
    EXPECT_EQ(ImatgeBoto(u'S').Imatge, U("BOTON21"));
    EXPECT_TRUE(ImatgeBoto(u'C').Imatge.isEmpty());
    EXPECT_EQ(ImatgeBoto(u'C').Hint, 39767);
    for (QChar c : {u'E', u'F', u'G', u'I'}) {
        EXPECT_TRUE(ImatgeBoto(c).Imatge.isEmpty());
        EXPECT_EQ(ImatgeBoto(c).Hint, 0);
    }
}

TEST(CadenesBotonsDocument, NumberOfAnEmptySalesInvoiceEnablesOnlyHomeAndEnd)
{
    // Barra works out the adjusted string itself and then turns its letters into buttons, so these
    // checks cover the whole path from context to button.
    const tKDBarra b = Barra(Context(epNumero, eVenda, eFactura, evBuit));
    EXPECT_EQ(b.Cadena, U("vjbcg_wdxzy_pVBac"));
    for (int n = cb2LinA; n <= cbESC; ++n) {
        if (n != cbBuit6) {
            // Comparing with the condition tests both directions at once: Home and End must be on
            // and every other button off. The printed number tells which button failed.
            EXPECT_EQ(b[n].Actiu, n == cbINI || n == cbFIN) << n;
        }
    }
    EXPECT_EQ(b[cbINI].Lletra, u'V');
    EXPECT_EQ(b[cbFIN].Lletra, u'B');
    // The letter here is a small j, yet the caption is the one listed for J: a disabled button
    // keeps its text.
    EXPECT_EQ(b[cb2LinB].Text, 39674);
    EXPECT_EQ(b[cbINS].Hint, 19301);
}

TEST(CadenesBotonsDocument, ButtonRulesBeyondTheLetter)
{
    // "@" on a purchase delivery note's footer needs right 45100.
    tKDContextBotons c = Context(epPeu, eCompra, eAlbara, evMostra);
    EXPECT_TRUE(Barra(c)[cb2LinE].Actiu);
    // Replacing Nivell sets every other right back to level 3, so the change in the result comes
    // from 45100 alone.
    c.Nivell = Nivells({{45100, 0}});
    EXPECT_FALSE(Barra(c)[cb2LinE].Actiu);

    // Delete at the footer of a sales invoice: only the last of its series.
    c = Context(epPeu, eVenda, eFactura, evMostra);
    // The footer string has its capitals, but a capital is not sufficient: Barra applies further
    // conditions before it enables a button.
    EXPECT_FALSE(Barra(c)[cbSUP].Actiu);
    c.UltimaFacturaSerie = true;
    EXPECT_TRUE(Barra(c)[cbSUP].Actiu);
    // The hint belongs to the action and not to the button: Delete gives 39776 here and 39805 for
    // the supervisor's delete below.
    EXPECT_EQ(Barra(c)[cbSUP].Hint, 39776);
    // Insert at the footer adds lines.
    EXPECT_TRUE(Barra(c)[cbINS].Actiu);
    EXPECT_EQ(Barra(c)[cbINS].Hint, 19302);

    // With the grid selecting rows, Delete at any grid position and End saves.
    for (tPosicio p : {epGridCodi, epGridDescripcio, epGridImport}) {
        c = Context(p, eVenda, eFactura, evModificant);
        c.Seleccionant = true;
        const tKDBarra b = Barra(c);
        EXPECT_TRUE(b[cbSUP].Actiu);
        // T replaces the B that End carries outside the grid, and with it the button changes from
        // finding the last document to saving.
        EXPECT_EQ(b[cbFIN].Lletra, u'T');
        EXPECT_TRUE(b[cbINS].Actiu);
    }

    // The supervisor's delete on an empty window only while the party is blank.
    c = Context(epIdentificaCliPro, eVenda, ePressupost, evBuit);
    c.Supervisor = true;
    EXPECT_TRUE(Barra(c)[cbSUP].Actiu);
    EXPECT_EQ(Barra(c)[cbSUP].Hint, 39805);
    // The supervisor flag stays set; only the party stops being blank, and that is enough to take
    // Delete away.
    c.ClientBuit = false;
    EXPECT_FALSE(Barra(c)[cbSUP].Actiu);

    // F2 opens the master file whose picture the program lists, by the user's right.
    c = Context(epIdentificaCliPro, eVenda, eFactura, evBuit);
    EXPECT_TRUE(Barra(c)[cbF2].Actiu);
    // The number in the link is also the right that is asked for: lowering 21014 to 0 in the next
    // step disables the button.
    EXPECT_EQ(Barra(c)[cbF2].Enllac, 21014);
    c.Nivell = Nivells({{21014, 0}});
    EXPECT_FALSE(Barra(c)[cbF2].Actiu);
    c = Context(epPeu, eCompra, eFactura, evMostra);  // "L": picture 37, no operation has it
    EXPECT_EQ(Barra(c)[cbF2].Lletra, u'L');
    EXPECT_FALSE(Barra(c)[cbF2].Actiu);
    EXPECT_EQ(Barra(c)[cbF2].Enllac, 0);
    c = Context(epGridCodi, eVenda, eFactura, evAlta);
    EXPECT_TRUE(Barra(c)[cbF2].Actiu);
    // The same key leads elsewhere at the article code: the link is now 21016, listed under
    // picture 23.
    EXPECT_EQ(Barra(c)[cbF2].Enllac, 21016);
    // On a purchase's supplier the suppliers' picture and right: the customers' right plays no part.
    c = Context(epIdentificaCliPro, eCompra, eAlbara, evMostra);
    // The shared list has no picture 31, so without this pair the supplier's F2 would find no
    // operation and stay disabled.
    c.IconesOperacions.append({31, 21011});
    EXPECT_EQ(Barra(c)[cbF2].Lletra, u'R');
    EXPECT_EQ(Barra(c)[cbF2].Imatge, U("BOTON31"));
    EXPECT_TRUE(Barra(c)[cbF2].Actiu);
    EXPECT_EQ(Barra(c)[cbF2].Enllac, 21011);
    c.Nivell = Nivells({{21011, 0}});
    EXPECT_FALSE(Barra(c)[cbF2].Actiu);
    // The new function also puts 21011 back at level 3. With the customers' right at 0 the button
    // has to stay enabled, which proves that the supplier's F2 does not ask for it.
    c.Nivell = Nivells({{21014, 0}});
    EXPECT_TRUE(Barra(c)[cbF2].Actiu);

    // F4 of an empty window needs the side's window right.
    c = Context(epIdentificaCliPro, eVenda, eFactura, evBuit);
    EXPECT_TRUE(Barra(c)[cbF4].Actiu);
    c.Nivell = Nivells({{21056, 0}});
    EXPECT_FALSE(Barra(c)[cbF4].Actiu);

    // Line button B shows three dots when the lines' own fields hold values.
    c = Context(epIdentificaCliPro, eVenda, eFactura, evMostra);
    c.CampsAfegitsAmbValors = true;
    EXPECT_TRUE(Barra(c).TresPuntsB);
    c = Context(epPeu, eVenda, eFactura, evMostra);
    // The same flag that gives the dots at the party gives none at the footer, where line button B
    // has another use.
    c.CampsAfegitsAmbValors = true;
    EXPECT_FALSE(Barra(c).TresPuntsB);
}

// --- End and the give-back of imported lines, on every engine ---------------------------------------

class NavegacioDocuments : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves only that function, so control
        // comes back here. Without this test the inserts would run against a company that may not
        // have been opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customers 7 and 8 and supplier 3 are the parties of every document below. Customer 9 is
        // asked for later and is deliberately not created.
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (7,'BAR SIETE')"));
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (8,'BAR OCHO')"));
        Executa(U("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA) VALUES (3,'VINOS SA')"));
    }
    void Linia(const QString& canal, const QString& serie, int doc, int linia, int part, const QVariant& alb = {},
               double quantitat = 3)
    {
        // Channels starting with C are sales and fill the customer column; the others fill the
        // supplier column. Only this fixed column name is joined into the SQL, while all values
        // are bound.
        const bool venda = canal.startsWith(u'C');
        // doc is the internal number and alb the shown one, left null when the caller does not
        // give it. The single bound date fills both date columns.
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,") +
                    (venda ? U("L_NUM_CLI") : U("L_NUM_PRO")) +
                    U(",L_DTO_GEN,L_DTO_PP,L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_DESCRIP,L_ATTR,L_TIPO_IVA,"
                      "L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) VALUES "
                      "(:canal,:serie,:doc,:linia,:alb,:part,0,0,'0100000',0,:data,:data,'LINEA',' ',1,0,2.5,:q,0,0,0,'X')"),
                {{U("canal"), canal}, {U("serie"), serie}, {U("doc"), doc}, {U("linia"), linia}, {U("alb"), alb},
                 {U("part"), part}, {U("data"), QDate(2026, 3, 10)}, {U("q"), quantitat}});
    }
    void Factura(const QString& costat, const QString& serie, int numero, int part, const QVariant& fco = {})
    {
        // The side picks the party column as it does for lines. The supplier's own invoice number
        // stays null unless a test passes it, and one bound date serves both date columns.
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,") +
                    (costat == u"C" ? U("F_NUM_CLI") : U("F_NUM_PRO")) +
                    U(",F_NOM_CLPR,F_TOTAL,F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1,"
                      "F_NUM_FCO) VALUES (:c,:s,:n,:d,:d,:p,'NOMBRE',10,0,0,'0100000',0,0,0,8.26,:fco)"),
                {{U("c"), costat}, {U("s"), serie}, {U("n"), numero}, {U("d"), QDate(2026, 3, 10)}, {U("p"), part},
                 {U("fco"), fco}});
    }
    // Every KDLIN field of a stored line.
    QVariantMap LiniaGuardada(const QString& canal, const QString& serie, int doc, int linia)
    {
        // All columns are read because the map is later handed over as the full content of a line
        // to be inserted again.
        dal::Query q(Empresa(), U("SELECT * FROM KDLIN WHERE L_CANAL=:c AND L_SERIE=:s AND L_NUM_DOC=:d AND L_LINEA=:l"));
        q.SetParam(U("c"), canal);
        q.SetParam(U("s"), serie);
        q.SetParam(U("d"), doc);
        q.SetParam(U("l"), linia);
        // A line that does not exist gives an empty map, which callers can test with isEmpty.
        // Names are put in upper case because engines differ in the case they report, and the
        // tests look fields up as L_CANTIDAD.
        QVariantMap r;
        if (q.Open() && !q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                r.insert(q.FieldName(i).toUpper(), q.Value(i));
        q.Close();
        return r;
    }
    Money Quantitat(int doc, int linia)
    {
        // The value is converted to Money so that comparisons are exact whatever type the driver
        // returns. The channel is fixed to C2 and the series is not filtered, so a test must not
        // reuse a document number in another series.
        return VariantAMoneda(Valor(U("SELECT L_CANTIDAD FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=:d AND L_LINEA=:l"),
                                    {{U("d"), doc}, {U("l"), linia}}));
    }
    int Linies(const QString& canal, int doc)
    {
        return Valor(U("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:d"), {{U("c"), canal}, {U("d"), doc}})
            .toInt();
    }
};

TEST_P(NavegacioDocuments, EndFindsThePartysLastDocument)
{
    // Orders of customer 7: internal numbers 20 and 21 with shown numbers 900 and 500; the one
    // with the highest shown number wins.
    Linia(U("C1"), U("A"), 20, 1, 7, 900);
    // Order 21 has the higher internal number but the lower shown one, so it would win if the
    // search went by the wrong column. The two lines that follow hold still higher shown numbers
    // under another customer and another series, and must be filtered out.
    Linia(U("C1"), U("A"), 21, 1, 7, 500);
    Linia(U("C1"), U("A"), 22, 1, 8, 999);
    Linia(U("C1"), U("B"), 23, 1, 7, 9999);
    // The search ranks by the shown number, 900, and returns the internal one, 20.
    EXPECT_EQ(UltimDocumentPart(context, eVenda, eComanda, U("A"), 7, false), U("20"));
    // A blank series and a negative party give the same answer. Order 23 of series B, shown as
    // 9999, is not picked, so the blank does not widen the search to all series.
    EXPECT_EQ(UltimDocumentPart(context, eVenda, eComanda, U(" "), -7, false), U("20"));
    // Quotations by their own number; none of customer 8.
    Linia(U("C0"), U("A"), 4, 1, 7);
    Linia(U("C0"), U("A"), 6, 1, 7);
    // These lines have no shown number, so the highest internal one decides: 6 over 4.
    EXPECT_EQ(UltimDocumentPart(context, eVenda, ePressupost, U("A"), 7, false), U("6"));
    EXPECT_EQ(UltimDocumentPart(context, eVenda, ePressupost, U("A"), 8, false), QString());
    EXPECT_EQ(MissatgeSenseUltimDocument(eVenda, ePressupost), 39625);
    // A series with a quote inside is only a value.
    EXPECT_EQ(UltimDocumentPart(context, eVenda, ePressupost, U("'"), 7, false), QString());
    // Purchase delivery notes by the shown number.
    Linia(U("P2"), U("A"), 30, 1, 3, 15);
    // The later internal number again carries the lower shown one, so 30 with 15 must win over 31
    // with 12.
    Linia(U("P2"), U("A"), 31, 1, 3, 12);
    EXPECT_EQ(UltimDocumentPart(context, eCompra, eAlbara, U("A"), 3, false), U("30"));
    EXPECT_EQ(MissatgeSenseUltimDocument(eCompra, eAlbara), 39629);
}

TEST_P(NavegacioDocuments, EndFindsTheLastInvoiceOfThePartyOrOfTheSeries)
{
    Factura(U("C"), U("A"), 10, 7);
    Factura(U("C"), U("A"), 12, 8);
    // Invoice 11 is stored after 12, so a search that relied on insertion order would give the
    // wrong answer for the series.
    Factura(U("C"), U("A"), 11, 7);
    Factura(U("C"), U("B"), 40, 7);
    // Customer 7 also has invoice 40, but in series B; within series A the highest is 11.
    tKDUltimaFactura r = UltimaFactura(context, eVenda, U("A"), 7);
    EXPECT_TRUE(r.Trobada);
    EXPECT_EQ(r.Numero, U("11"));
    // Party 0 stands for any party: the last of the whole series is 12, and Part then reports
    // whose it is, customer 8.
    r = UltimaFactura(context, eVenda, U("A"), 0);
    EXPECT_EQ(r.Numero, U("12"));
    EXPECT_EQ(r.Part, 8);
    EXPECT_FALSE(UltimaFactura(context, eVenda, U("C"), 0).Trobada);
    EXPECT_FALSE(UltimaFactura(context, eVenda, U("A"), 9).Trobada);
    // Purchases of one supplier give the supplier's own number.
    Factura(U("P"), U("A"), 5, 3, U("FV-77"));
    // The result is the supplier's text "FV-77" and not the internal number 5, which is why Numero
    // is compared as a string.
    r = UltimaFactura(context, eCompra, U("A"), 3);
    EXPECT_TRUE(r.Trobada);
    EXPECT_EQ(r.Numero, U("FV-77"));
}

TEST_P(NavegacioDocuments, ImportedLinesGoBackInOneTransaction)
{
    // Delivery note 50 gave away its line 2 whole and 2 of the 5 units of its line 1.
    Linia(U("C2"), U("A"), 50, 1, 7, {}, 3);
    Linia(U("C2"), U("A"), 50, 2, 7, {}, 4);
    QVariantMap borrada = LiniaGuardada(U("C2"), U("A"), 50, 2);
    QVariantMap parcial = LiniaGuardada(U("C2"), U("A"), 50, 1);
    ASSERT_FALSE(borrada.isEmpty());
    Executa(U("DELETE FROM KDLIN WHERE L_CANAL='C2' AND L_NUM_DOC=50 AND L_LINEA=2"));
    // The stored quantity, 3, is what remained after giving away 2; the map must carry the amount
    // to restore, 3 + 2 = 5.
    parcial.insert(U("L_CANTIDAD"), 5);

    tKDLiniesImportades l;
    // The flag tells how a line goes back: true for one that was deleted and has to be inserted,
    // false for one that is still there and has its quantity updated. Both come from document 50,
    // so Documents lists one entry.
    l.Afegeix(borrada, true);
    l.Afegeix(parcial, false);
    EXPECT_EQ(l.Documents().size(), 1);

    // A server failing halfway (after the re-insert) leaves nothing given back and the lines kept.
    l.OnPas = [](const QString& pas) {
        if (pas == u"UPDATE")
            throw Exception(U("servidor caído"));
    };
    QString error;
    // The exception does not leave Retorna: it comes back as false, with its message in error.
    EXPECT_FALSE(l.Retorna(context, false, false, error));
    EXPECT_TRUE(error.contains(U("servidor caído")));
    EXPECT_EQ(l.Files().size(), 2);
    // One line means that the insert was rolled back as well; the quantity of 3 below shows that
    // the update never took effect.
    EXPECT_EQ(Linies(U("C2"), 50), 1);
    EXPECT_EQ(Quantitat(50, 1), Money::fromInteger(3));

    // Tried again, all of it goes back.
    l.OnPas = nullptr;
    EXPECT_TRUE(l.Retorna(context, false, false, error)) << error.toStdString();
    EXPECT_TRUE(l.Buida());
    EXPECT_EQ(Linies(U("C2"), 50), 2);
    EXPECT_EQ(Quantitat(50, 1), Money::fromInteger(5));
    EXPECT_EQ(Quantitat(50, 2), Money::fromInteger(4));
}

TEST_P(NavegacioDocuments, AGiveBackRefusedByTheServerChangesNothing)
{
    // The deleted line's place was taken meanwhile: its insert fails on the key, and the quantity
    // restored before it in the same transaction goes too.
    Linia(U("C2"), U("A"), 60, 1, 7, {}, 3);
    Linia(U("C2"), U("A"), 60, 2, 7, {}, 4);
    QVariantMap parcial = LiniaGuardada(U("C2"), U("A"), 60, 1);
    parcial.insert(U("L_CANTIDAD"), 9);
    tKDLiniesImportades l;
    l.Afegeix(parcial, false);
    l.Afegeix(LiniaGuardada(U("C2"), U("A"), 60, 2), true);
    QString error;
    EXPECT_FALSE(l.Retorna(context, false, false, error));
    EXPECT_FALSE(error.isEmpty());
    // Both lines stay pending, including the one whose own update had worked, because the
    // transaction succeeds or fails as a whole.
    EXPECT_EQ(l.Files().size(), 2);
    EXPECT_EQ(Quantitat(60, 1), Money::fromInteger(3));
    // Nothing pending gives back nothing and succeeds.
    tKDLiniesImportades buida;
    // error still holds the text of the failed attempt above, so the return value is what counts
    // here.
    EXPECT_TRUE(buida.Retorna(context, true, false, error));
}

// TEST_P cases run only once they are instantiated with parameters; this line does that for the
// fixture, so a case added above needs no registration of its own.
EMPRESA_PROVA_MOTORS(NavegacioDocuments);

}  // namespace
