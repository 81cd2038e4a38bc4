/*
 * Runs the option rules on a plain tKDEMCOEstat, without a window or a database. Each row of the
 * table prepares a state, makes one change, compares the number of the text to show, where 0 means
 * none, and then looks at the state left behind. A group option is changed through
 * SeleccionaOpcio, while a box is set in the state first and then handed to CanviCaixa, which may
 * undo it. The last test follows a single state through several changes to see which department
 * cells stay editable.
 */
#include "KD.Operacions.Configuracio.Regles.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using C = tKDEMCOCaixa;

// One change of the options, from a starting state, with the text it shows and what it leaves.
struct Cas {
    // Goes into the failure trace, which is the way to find the failing row in a long table.
    const char* nom;
    // Builds the starting state. What SeleccionaOpcio returns here is dropped, so a preparation
    // that is itself refused would only show up in the checks that follow.
    std::function<void(tKDEMCOEstat&)> prepara;
    // Returns the text number given by the rule. Rules that return nothing, such as
    // CanviPrefixNFac, are wrapped in a lambda that ends with 0.
    std::function<int(tKDEMCOEstat&)> canvi;
    int text;
    // May be null when the text number is all there is to check.
    std::function<void(const tKDEMCOEstat&)> comprova;
};

// For rows that start from the default state. The loop calls prepara without testing it, so a null
// would throw there.
void Buit(tKDEMCOEstat&) {}

}  // namespace

TEST(ReglesConfiguracio, OptionChangesGiveTheirStatesAndTexts)
{
    const std::vector<Cas> casos = {
        {"green-dot box with manufacturing numbers is refused and goes off",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::AdicNFab, kNumerosFabricacio); },
         [](tKDEMCOEstat& e) { e.MultiPtVerd = true; return CanviCaixa(e, C::MultiPtVerd); }, 24411,
         [](const tKDEMCOEstat& e) {
             // Ticking the box takes the group's first option, green dot, which clashes with
             // manufacturing numbers. The newcomer loses: its box goes off and its option returns
             // to -1, meaning none chosen.
             EXPECT_FALSE(e.MultiPtVerd);
             EXPECT_EQ(e.OpcioMultiPtVerd, -1);
             EXPECT_TRUE(e.NumerosFabricacio());
         }},
        {"manufacturing numbers clicked while green dot is on: numbers go",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::MultiPtVerd, kPuntVerd); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::AdicNFab, kNumerosFabricacio); }, 24411,
         [](const tKDEMCOEstat& e) {
             // The same clash from the other side gives the same text, but now manufacturing
             // numbers are the newcomer and green dot stays. What gives way depends on the order
             // of the clicks.
             EXPECT_FALSE(e.AdicNFab);
             EXPECT_TRUE(e.PuntVerd());
         }},
        {"traceability with the green-dot box", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::MultiPtVerd, kPuntVerd); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::AdicNFab, kTracabilitat); }, 24412,
         [](const tKDEMCOEstat& e) { EXPECT_EQ(e.OpcioAdicNFab, -1); }},
        {"multi-warehouse with traceability: multi-warehouse goes",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::AdicNFab, kTracabilitat); },
         [](tKDEMCOEstat& e) { e.Multimagatzem = true; return CanviCaixa(e, C::Multimagatzem); }, 24416,
         [](const tKDEMCOEstat& e) {
             // The box was already true in the state when the rule ran, so the rule has to set it
             // back to false.
             EXPECT_FALSE(e.Multimagatzem);
             EXPECT_TRUE(e.Tracabilitat());
         }},
        {"meat with manufacturing numbers: meat goes",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::AdicNFab, kNumerosFabricacio); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::Carnics, kCarnics); }, 24409,
         [](const tKDEMCOEstat& e) {
             // Both the box and the option index have to be cleared. An index left behind would
             // keep meat chosen under an unticked box.
             EXPECT_FALSE(e.Carnics);
             EXPECT_EQ(e.OpcioCarnics, -1);
         }},
        {"boxes with manufacturing numbers: boxes go", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::AdicNFab, kNumerosFabricacio); },
         [](tKDEMCOEstat& e) { e.Caixes = true; return CanviCaixa(e, C::Caixes); }, 24408,
         [](const tKDEMCOEstat& e) { EXPECT_FALSE(e.Caixes); }},
        {"multi-warehouse with boxes: multi-warehouse goes", [](tKDEMCOEstat& e) { e.Caixes = true; },
         [](tKDEMCOEstat& e) { e.Multimagatzem = true; return CanviCaixa(e, C::Multimagatzem); }, 24410,
         [](const tKDEMCOEstat& e) {
             // Boxes were set straight in the state, without CanviCaixa; the clash is found from
             // the flag alone.
             EXPECT_FALSE(e.Multimagatzem);
             EXPECT_TRUE(e.Caixes);
         }},
        {"multi-currency with boxes: multi-currency goes", [](tKDEMCOEstat& e) { e.Caixes = true; },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::MultiPtVerd, kMultidivisa); }, 24415,
         [](const tKDEMCOEstat& e) { EXPECT_FALSE(e.MultiPtVerd); }},
        {"meat with multi-currency", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::Carnics, kCarnics); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::MultiPtVerd, kMultidivisa); }, 24372,
         [](const tKDEMCOEstat& e) { EXPECT_TRUE(e.SubproductesCarnics()); }},
        {"multi-currency, then sugary drinks: the drinks go",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::MultiPtVerd, kMultidivisa); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::Carnics, kEnsucrades); }, 24377,
         [](const tKDEMCOEstat& e) {
             // Meat, sugary drinks and the digital levy share the Carnics group and each clashes
             // with multi-currency, but with a text of its own: 24372, 24377 and 24379.
             EXPECT_FALSE(e.Carnics);
             EXPECT_TRUE(e.Multidivisa());
         }},
        {"digital levy with multi-currency", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::Carnics, kCanonDigital); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::MultiPtVerd, kMultidivisa); }, 24379, nullptr},
        {"multi-warehouse cannot go off while lines use warehouses", [](tKDEMCOEstat& e) { e.Multimagatzem = true; },
         [](tKDEMCOEstat& e) { e.Multimagatzem = false; return CanviCaixa(e, C::Multimagatzem, true); }, 24368,
         [](const tKDEMCOEstat& e) { EXPECT_TRUE(e.Multimagatzem); }},
        {"additional codes take the group's one place",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::AdicNFab, kTracabilitat); },
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::AdicNFab, kCodisAddicionals); }, 0,
         [](const tKDEMCOEstat& e) {
             // A group holds one option index, so choosing additional codes replaces traceability.
             // This is no clash: no text is shown and the box stays ticked.
             EXPECT_TRUE(e.AdicNFab);
             EXPECT_TRUE(e.CodisAddicionals());
             EXPECT_FALSE(e.Tracabilitat());
         }},
        {"a group box switched on takes its first option", Buit,
         [](tKDEMCOEstat& e) { e.EmbSup = true; return CanviCaixa(e, C::EmbSup); }, 0,
         [](const tKDEMCOEstat& e) { EXPECT_TRUE(e.Embalatges()); }},
        {"packaging fills departments 9 and 8 with their sales subaccounts", Buit,
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::EmbSup, kEmbalatges); }, 0,
         [](const tKDEMCOEstat& e) {
             // Subcomptes is indexed by department and then by side, 0 for purchases and 1 for
             // sales. Packaging takes department 9 and transport 8, each with its own sales
             // subaccount in place of 70000000.
             EXPECT_EQ(e.DepEmb, "9");
             EXPECT_EQ(e.DepTrans, "8");
             EXPECT_EQ(e.Subcomptes[9][1], "70400000");
             EXPECT_EQ(e.Subcomptes[8][1], "70500000");
             EXPECT_TRUE(e.DepSupl.isEmpty());
         }},
        {"supplies instead: department 9 with 56100000, transport back to 70000000",
         [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::EmbSup, kEmbalatges); },
         [](tKDEMCOEstat& e) { e.DepEmb.clear(); return SeleccionaOpcio(e, C::EmbSup, kPagaments); }, 0,
         [](const tKDEMCOEstat& e) {
             // Changing option also undoes what the earlier one wrote: department 9 goes from
             // 70400000 to 56100000, and department 8 from 70500000 back to 70000000 because
             // supplies have no transport.
             EXPECT_EQ(e.DepSupl, "9");
             EXPECT_EQ(e.Subcomptes[9][1], "56100000");
             EXPECT_EQ(e.Subcomptes[8][1], "70000000");
             EXPECT_TRUE(e.DepTrans.isEmpty());
         }},
        {"the group off empties the departments", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::EmbSup, kEmbalatges); },
         [](tKDEMCOEstat& e) { e.EmbSup = false; return CanviCaixa(e, C::EmbSup); }, 0,
         [](const tKDEMCOEstat& e) {
             // Unticking the group takes back both the department numbers and the subaccounts, so
             // no special subaccount stays on an ordinary department.
             EXPECT_TRUE(e.DepEmb.isEmpty());
             EXPECT_EQ(e.Subcomptes[9][1], "70000000");
             EXPECT_EQ(e.Subcomptes[8][1], "70000000");
         }},
        {"prefix unticks series and resets the grid",
         [](tKDEMCOEstat& e) {
             e.SerieFac = true;
             // The loop needs the reference: it fills the rows with values that differ from the
             // defaults, so that a reset can be seen.
             for (auto& f : e.Subcomptes) {
                 f[0] = "61000000";
                 f[1] = "71000000";
             }
         },
         [](tKDEMCOEstat& e) { e.SerieFac = false; RefrescaReixaDepartaments(e); e.PrefixNFac = true; CanviPrefixNFac(e); return 0; }, 0,
         [](const tKDEMCOEstat& e) {
             EXPECT_FALSE(e.SerieFac);
             // With neither series nor a special department in use the grid closes, and its rows
             // go back to the defaults. Department 3 stands for the rest: 61000000 becomes
             // 60000000 and 71000000 becomes 70000000.
             EXPECT_FALSE(e.ReixaDepartamentsActiva);
             EXPECT_EQ(e.Subcomptes[3][0], "60000000");
             EXPECT_EQ(e.Subcomptes[3][1], "70000000");
         }},
        {"series unticks prefix", [](tKDEMCOEstat& e) { e.PrefixNFac = true; },
         [](tKDEMCOEstat& e) { e.SerieFac = true; CanviSerieFac(e); return 0; }, 0,
         [](const tKDEMCOEstat& e) { EXPECT_FALSE(e.PrefixNFac); }},
        {"green dot: unit-price decimals 3, sales field 2 V, sales selector off", Buit,
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::MultiPtVerd, kPuntVerd); }, 0,
         [](const tKDEMCOEstat& e) {
             // Green dot needs a third decimal in the unit price and occupies sales field 2. Field
             // 1 keeps its D.
             EXPECT_EQ(e.DecimalsPU, "3");
             EXPECT_EQ(e.Vendes.Camp2, "V");
             EXPECT_EQ(e.Vendes.Camp1, "D");
             // The locks are worked out from the state on each call. Green dot writes to a sales
             // field alone, so the purchases selector stays free.
             EXPECT_FALSE(HabilitacioCampsVariables(e).SelectorVendes);
             EXPECT_TRUE(HabilitacioCampsVariables(e).SelectorCompres);
         }},
        {"multi-currency: I in all four fields, both selectors off", Buit,
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::MultiPtVerd, kMultidivisa); }, 0,
         [](const tKDEMCOEstat& e) {
             // Pointers let one loop check purchases and sales without copying them. Mode12 false
             // means that fields 1 and 2 are used separately, each with its own I.
             for (const auto* cv : {&e.Compres, &e.Vendes}) {
                 EXPECT_EQ(cv->Camp1, "I");
                 EXPECT_EQ(cv->Camp2, "I");
                 EXPECT_FALSE(cv->Mode12);
             }
             EXPECT_FALSE(HabilitacioCampsVariables(e).SelectorVendes);
             EXPECT_FALSE(HabilitacioCampsVariables(e).SelectorCompres);
         }},
        {"manufacturing numbers: both frames 1+2 with I", Buit,
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::AdicNFab, kNumerosFabricacio); }, 0,
         [](const tKDEMCOEstat& e) {
             // Here the two fields are joined, so the code goes into Camp12 instead of Camp1 and
             // Camp2.
             EXPECT_TRUE(e.Compres.Mode12 && e.Vendes.Mode12);
             EXPECT_EQ(e.Vendes.Camp12, "I");
             EXPECT_EQ(e.Compres.Camp12, "I");
         }},
        {"traceability: field 2 T on both sides", Buit,
         [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::AdicNFab, kTracabilitat); }, 0,
         [](const tKDEMCOEstat& e) {
             EXPECT_EQ(e.Vendes.Camp2, "T");
             EXPECT_EQ(e.Compres.Camp2, "T");
         }},
        {"meat: sales field 1 R", Buit, [](tKDEMCOEstat& e) { return SeleccionaOpcio(e, C::Carnics, kCarnics); }, 0,
         [](const tKDEMCOEstat& e) { EXPECT_EQ(e.Vendes.Camp1, "R"); }},
        {"boxes: field 1 C on both sides", Buit, [](tKDEMCOEstat& e) { e.Caixes = true; return CanviCaixa(e, C::Caixes); }, 0,
         [](const tKDEMCOEstat& e) {
             // Boxes use field 1 and traceability uses field 2, in both cases on the purchases and
             // sales sides alike.
             EXPECT_EQ(e.Vendes.Camp1, "C");
             EXPECT_EQ(e.Compres.Camp1, "C");
         }},
        {"a VAT-included box with 4 unit-price decimals makes them 3", [](tKDEMCOEstat& e) { e.DecimalsPU = "4"; },
         [](tKDEMCOEstat& e) { e.IVAInclos[1] = true; CanviIVAInclos(e); return 0; }, 0,
         [](const tKDEMCOEstat& e) { EXPECT_EQ(e.DecimalsPU, "3"); }},
        {"typing 4 unticks and disables the VAT-included boxes", [](tKDEMCOEstat& e) { e.IVAInclos[0] = false; },
         [](tKDEMCOEstat& e) { QString v = "4"; return ValidaDecimalsPU(e, v); }, 0,
         [](const tKDEMCOEstat& e) {
             // Four decimals and VAT-included prices exclude each other, and the outcome depends
             // on which came first. With no box ticked, 4 is kept and the boxes are disabled; with
             // one ticked, the same 4 shows 24375 and the decimals go to 2. Ticking a box when 4
             // is already set lowers it to 3.
             EXPECT_FALSE(e.IVAInclosActiu);
             EXPECT_EQ(e.DecimalsPU, "4");
         }},
        {"typing 5 with no VAT-included box shows 24374 and sets 2", Buit,
         [](tKDEMCOEstat& e) { QString v = "5"; return ValidaDecimalsPU(e, v); }, 24374,
         [](const tKDEMCOEstat& e) { EXPECT_EQ(e.DecimalsPU, "2"); }},
        {"typing 1 with no VAT-included box shows 24374", Buit,
         [](tKDEMCOEstat& e) { QString v = "1"; return ValidaDecimalsPU(e, v); }, 24374, nullptr},
        {"typing 4 with a VAT-included box shows 24375", [](tKDEMCOEstat& e) { e.IVAInclos[2] = true; },
         [](tKDEMCOEstat& e) { QString v = "4"; return ValidaDecimalsPU(e, v); }, 24375,
         [](const tKDEMCOEstat& e) { EXPECT_EQ(e.DecimalsPU, "2"); }},
        {"quantity decimals 4 show 24373 and become 0", Buit,
         [](tKDEMCOEstat&) {
             // ValidaDecimals works on the text alone and rewrites it in place. The result is
             // checked inside the lambda because comprova receives only the state.
             QString v = "4";
             const int r = ValidaDecimals(v);
             EXPECT_EQ(v, "0");
             return r;
         },
         24373, nullptr},
        {"blank quantity decimals become 0", Buit,
         [](tKDEMCOEstat&) {
             // A blank is corrected to 0 without a text, unlike 4, which is corrected and
             // reported.
             QString v = " ";
             const int r = ValidaDecimals(v);
             EXPECT_EQ(v, "0");
             return r;
         },
         0, nullptr},
        {"saving meat without R in a sales field: 24370", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::Carnics, kCarnics); },
         [](tKDEMCOEstat& e) { e.Vendes.Camp1 = "D"; e.Vendes.Camp2 = "F"; return ValidaGravacio(e); }, 24370, nullptr},
        {"saving sugary drinks without B: 24371", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::Carnics, kEnsucrades); },
         [](tKDEMCOEstat& e) { e.Vendes.Camp1 = "D"; e.Vendes.Camp2 = "F"; return ValidaGravacio(e); }, 24371, nullptr},
        {"sugary drinks with B in field 2 save", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::Carnics, kEnsucrades); },
         [](tKDEMCOEstat& e) { e.Vendes.Camp1 = "D"; e.Vendes.Camp2 = "B"; return ValidaGravacio(e); }, 0, nullptr},
        {"price 3 off clears its discount kind", [](tKDEMCOEstat& e) { SeleccionaOpcio(e, C::PV3, 1); },
         [](tKDEMCOEstat& e) { e.PV3 = false; return CanviCaixa(e, C::PV3); }, 0,
         [](const tKDEMCOEstat& e) { EXPECT_TRUE(e.DtoPV3.isEmpty()); }},
    };
    // All rows run even when one fails, since EXPECT does not stop the test.
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // A new state for each row, so that no row depends on what an earlier one left.
        tKDEMCOEstat e;
        c.prepara(e);
        // The change is made inside the comparison, so the state checks have to come after it.
        EXPECT_EQ(c.canvi(e), c.text);
        if (c.comprova)
            c.comprova(e);
    }
}

TEST(ReglesConfiguracio, DepartmentCellsFollowTheSpecialDepartments)
{
    tKDEMCOEstat e;
    // Departments run from 0 to 9, and in the default state all ten can be edited.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(CelaDepartamentEditable(e, i));
    // The flag is set directly, so the refresh has to follow for the grid to take it into account.
    // After it even department 0 is closed.
    e.CntNDep = true;
    RefrescaReixaDepartaments(e);
    EXPECT_FALSE(CelaDepartamentEditable(e, 0));
    // Packaging opens the grid again, but just for its own departments, 9 and 8. Department 3
    // stays closed although the grid is active.
    SeleccionaOpcio(e, tKDEMCOCaixa::EmbSup, kEmbalatges);
    EXPECT_TRUE(e.ReixaDepartamentsActiva);
    EXPECT_TRUE(CelaDepartamentEditable(e, 9));
    EXPECT_TRUE(CelaDepartamentEditable(e, 8));
    EXPECT_FALSE(CelaDepartamentEditable(e, 3));
    // Without permission to modify, even a special department is closed. This rule comes on top of
    // the others.
    e.PotModificar = false;
    EXPECT_FALSE(CelaDepartamentEditable(e, 9));
}
