// The keyboard sale window's focus machine as one table: position x document state x rights ->
// the header fields that may be entered, the grid, the bar buttons and the two-line buttons.
#include "VQ.Operacions.TPV.Posicions.h"
#include "Z72.Controls.Boto.h"

#include <gtest/gtest.h>

using namespace tpvtext;

namespace {

// Rows are filled by position, so the member order here is the order of the values in the rows of
// the table below. Eight of the members are plain bools in a line; swapping two of them still
// compiles and quietly checks a value against the wrong output.
struct Cas {
    const char* nom;
    tTPVEntradaPosicio e;
    // Expected: table, persons, waiter edits; grid; INI, FIN, INT, SUP enabled; FIN image;
    // the two-line buttons' texts and states (text 0: not checked).
    bool taula, persones, cambrer, reixa;
    bool ini, fin, intro, sup;
    int imatgeFin;
    // A text of 0 skips only the text check. The enabled state is compared in every row, so {0,
    // false} still demands a button that is off.
    std::array<tTPVBoto2Lin, 5> botons;
};

// Sets the inputs that every row varies and leaves the other fields as the struct initialises
// them; a case that needs more sets them on the returned copy. Both rights follow the one flag, so
// no row here tests one right without the other.
tTPVEntradaPosicio E(tTPVPosicio p, bool buit, tEstatDocumentTPV estat, bool drets = true)
{
    tTPVEntradaPosicio e;
    e.Posicio = p;
    e.Buit = buit;
    e.Estat = estat;
    e.DretModificar = e.DretAlta = drets;
    return e;
}

}  // namespace

TEST(PosicionsTPV, EachPositionStateAndRightGivesItsFieldsAndButtons)
{
    // Pairs with ticketSenseTaula, which differs only in TeTaula: with a table the fourth button
    // is CanviTaula, without one it is Cobrar.
    auto ocupatAmbTaula = E(epBotons, false, etOcupat);
    ocupatAmbTaula.TeTaula = true;
    auto facturada = E(epBotons, false, etFacturat);
    facturada.Tipus = etdTPV_Factura;
    facturada.TeTaula = true;
    auto ticketSenseTaula = E(epBotons, false, etOcupat);
    auto mostrador = E(epBotons, false, etOcupat);
    mostrador.VendaMostrador = true;
    // The same entry as the first row plus RecFactM, so the two rows together show that this flag
    // alone turns VendaMostradorOn from off to on.
    auto buitMapa = E(epNumeroTaula, true, etLliure);
    buitMapa.RecFactM = true;
    auto senseDrets = E(epNumeroTaula, true, etLliure, false);
    auto senseDretsBarra = E(epBotons, true, etLliure, false);
    // The current row is 2 in a grid that is not empty, which enables DescompteGeneral. The copy
    // below changes only the row to 0, and the expected state of that button becomes off while the
    // rest of the row stays equal.
    auto descompte = E(epReixaCodi, false, etOcupat);
    descompte.PrgDtoG = true;
    descompte.ReixaBuida = false;
    descompte.FilaActual = 2;
    auto descompteFila0 = descompte;
    descompteFila0.FilaActual = 0;
    // DesInvitar is expected on with all three flags set: a code in the line, a quantity other
    // than zero and DtoEs99. The copy clears only the quantity, and the fourth button must then be
    // off although DtoEs99 is still set.
    auto preuInvitat = E(epReixaPreu, false, etOcupat);
    preuInvitat.FilaTeCodi = true;
    preuInvitat.QuantitatNoZero = true;
    preuInvitat.DtoEs99 = true;
    auto preuSenseQuantitat = preuInvitat;
    preuSenseQuantitat.QuantitatNoZero = false;
    // Nou goes with the reserved state here; the row expects FIN, INT and SUP all off and INI as
    // the one key left.
    auto nou = E(epNumeroCambreroVenedor, false, etReserva);
    nou.Nou = true;

    const Cas casos[] = {
        {"empty document at the table number", E(epNumeroTaula, true, etLliure), true, true, true, false, true, true,
         false, false, tBoto_FIN_Ultim,
         {{{MovimentsCaixa, true}, {Reimprimir, true}, {Pendents, true}, {VendaMostradorOn, false}, {AnarALinies, false}}}},
        {"empty document, invoice surcharge by hand offers counter sale", buitMapa, true, true, true, false, true, true,
         false, false, tBoto_FIN_Ultim,
         {{{MovimentsCaixa, true}, {Reimprimir, true}, {Pendents, true}, {VendaMostradorOn, true}, {0, false}}}},
        {"without rights only the key of an empty document", senseDrets, true, false, false, false, true, true, false,
         false, tBoto_FIN_Ultim,
         {{{MovimentsCaixa, false}, {Reimprimir, true}, {Pendents, true}, {VendaMostradorOn, false}, {0, false}}}},
        {"without rights nothing on the bar", senseDretsBarra, false, false, false, false, true, true, true, false,
         tBoto_FIN_Impres, {{{Client, false}, {DividirCompte, false}, {EstilPeu, true}, {Cobrar, false}, {AnarALinies, false}}}},
        {"occupied table on the bar: change table, lines", ocupatAmbTaula, true, true, true, true, true, true, true, true,
         tBoto_FIN_Impres,
         {{{Client, true}, {DividirCompte, false}, {EstilPeu, true}, {CanviTaula, true}, {AnarALinies, true}}}},
        {"billed invoice: pay, split, no delete", facturada, false, true, false, true, true, true, true, false,
         tBoto_FIN_Impres, {{{Client, true}, {DividirCompte, true}, {EstilPeu, true}, {Cobrar, true}, {AnarALinies, true}}}},
        {"ticket without table may be paid from the bar", ticketSenseTaula, true, true, true, true, true, true, true, true,
         tBoto_FIN_Impres,
         {{{Client, true}, {DividirCompte, false}, {EstilPeu, true}, {Cobrar, true}, {AnarALinies, true}}}},
        {"counter sale: no accept on the bar", mostrador, true, true, true, true, true, true, false, true,
         tBoto_FIN_Impres,
         {{{Client, true}, {DividirCompte, false}, {EstilPeu, true}, {Cobrar, true}, {AnarALinies, true}}}},
        {"paid document", E(epBotons, false, etCobrat), false, false, false, false, false, false, true, true,
         tBoto_FIN_Impres, {{{Client, false}, {0, false}, {EstilPeu, false}, {0, false}, {AnarALinies, false}}}},
        {"new table at the waiter", nou, true, true, true, true, true, false, false, false, tBoto_FIN_Final,
         {{{Client, false}, {Habitacio, false}, {Pendents, false}, {0, false}, {AnarALinies, false}}}},
        {"general discount on an empty last row below lines", descompte, true, true, true, true, true, true, false, false,
         tBoto_FIN_Final, {{{DescompteGeneral, true}, {0, false}, {0, false}, {CursorPlats, true}, {CanviPlat, false}}}},
        {"general discount never on row 0", descompteFila0, true, true, true, true, true, true, false, false,
         tBoto_FIN_Final, {{{DescompteGeneral, false}, {0, false}, {0, false}, {CursorPlats, true}, {CanviPlat, false}}}},
        {"price of a line on the house offers taking it off", preuInvitat, true, true, true, true, true, false, false,
         false, tBoto_FIN_Final, {{{0, false}, {0, false}, {PreusSenseIva, false}, {DesInvitar, true}, {0, false}}}},
        {"price without quantity keeps the fourth button's text, off", preuSenseQuantitat, true, true, true, true, true,
         false, false, false, tBoto_FIN_Final, {{{0, false}, {0, false}, {0, false}, {0, false}, {0, false}}}},
    };
    for (const Cas& c : casos) {
        // Puts the row's name into each failure message; without it a failed check in this loop
        // would not tell which row it came from.
        SCOPED_TRACE(c.nom);
        const tTPVSortidaPosicio s = CalculaPosicioTPV(c.e);
        EXPECT_EQ(s.EditNumeroTaula, c.taula);
        EXPECT_EQ(s.EditPersones, c.persones);
        EXPECT_EQ(s.EditNumeroCambreroVenedor, c.cambrer);
        EXPECT_EQ(s.Reixa, c.reixa);
        EXPECT_EQ(s.INI, c.ini);
        EXPECT_EQ(s.FIN, c.fin);
        EXPECT_EQ(s.INT, c.intro);
        EXPECT_EQ(s.SUP, c.sup);
        EXPECT_EQ(s.ImatgeFIN, c.imatgeFin);
        for (size_t i = 0; i < 5; ++i) {
            // Rows use 0 where the text is left open, as in the second button of the paid
            // document.
            if (c.botons[i].Text != 0) {
                EXPECT_EQ(s.Botons[i].Text, c.botons[i].Text) << "button " << i;
            }
            EXPECT_EQ(s.Botons[i].Enabled, c.botons[i].Enabled) << "button " << i;
        }
    }
}

TEST(PosicionsTPV, GridColumnsGivePositionsNineToSixteen)
{
    // Columns 0 to 7 map to column + 9, so 0 gives 9 and 7 gives 16. The second argument is the
    // position to fall back on; epBotons, 17, lies outside that range, so a column wrongly treated
    // as hidden would show up here.
    EXPECT_EQ(PosicioDeColumna(0, epBotons), epReixaCodi);
    EXPECT_EQ(PosicioDeColumna(7, epBotons), epReixaImport);
    // The numbers themselves are pinned, so inserting or reordering a position in the enumeration
    // fails here even if the names still agree with each other.
    EXPECT_EQ(int(epReixaCodi), 9);
    EXPECT_EQ(int(epBotons), 17);
    // Hidden columns leave the position as it was.
    EXPECT_EQ(PosicioDeColumna(9, epReixaPreu), epReixaPreu);
    // A negative column takes the same way out as one past the last: the position passed in comes
    // back.
    EXPECT_EQ(PosicioDeColumna(-1, epReixaPreu), epReixaPreu);
}
