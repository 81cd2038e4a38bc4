/*
 * Works out, from one snapshot of the window's state, which header fields, grid, bar buttons and
 * two-line buttons are open at a position. CalculaPosicioTPV starts from a blank answer and passes
 * it through HeaderFields, Barra and DosLinies, which fill it in turn. Nothing is kept between
 * calls, so the same input gives the same answer. Whatever a case leaves unset stays off, and an
 * image or text id left at 0 tells the window to keep what it shows.
 */
#include "VQ.Operacions.TPV.Posicions.h"

#include "Z72.Controls.Boto.h"

using namespace tpvtext;

// Relies on the grid positions being consecutive in tTPVPosicio and in column order: column 5
// gives epReixaCodi + 5, which is epReixaQuantitat. Reordering the enum breaks this and
// EsPosicioReixa.
tTPVPosicio PosicioDeColumna(int parCol, tTPVPosicio parAnterior)
{
    // Column 8 would already land on epBotons, so columns outside 0 to 7 keep the previous
    // position.
    if (parCol < 0 || parCol > 7)
        return parAnterior;
    return tTPVPosicio(epReixaCodi + parCol);
}

namespace {

bool Obert(int parNivell) { return parNivell != 0; }       // not AcNingun

// Fills the entry flags of the header and the grid. The table and client numbers come first
// because the flag of EditNumeroCambreroVenedor is derived from them.
void HeaderFields(const tTPVEntradaPosicio& e, tTPVSortidaPosicio& s)
{
    const bool drets = e.DretModificar || e.DretAlta;
    const bool facturatOCobrat = e.Estat == etFacturat || e.Estat == etCobrat;
    // With rights the table number closes only once a document is billed or collected. Without
    // them it stays open while the document is empty, except from the buttons.
    if (drets && (e.Buit || !facturatOCobrat))
        s.EditNumeroTaula = true;
    else
        s.EditNumeroTaula = e.Posicio != epBotons && e.Buit;
    s.EditPersones = drets && (!e.Quelm || e.Estat != etCobrat);
    if (e.DretModificar || e.DretAlta)
        s.EditNumeroClient = true;
    else
        s.EditNumeroClient = e.Posicio != epBotons && e.Buit;
    s.EditSerieFactura = drets && (e.Tipus == etdTPV_Factura || (e.Tipus == etdTPV_Ticket && e.FactTicI));
    // Follows the table number in restaurant mode and the client number otherwise, so both must be
    // settled before this line.
    s.EditNumeroCambreroVenedor = drets && (e.Quelm ? s.EditNumeroTaula : s.EditNumeroClient);
    // A user already in the grid keeps it even when the document is collected; the cells
    // themselves then refuse editing, in ReixaObtePropietatsCelda. From any other position the
    // grid opens only for a document that has content and is not collected.
    s.Reixa = drets && (EsPosicioReixa(e.Posicio) || (!e.Buit && e.Estat != etCobrat));
}

void Barra(const tTPVEntradaPosicio& e, tTPVSortidaPosicio& s)
{
    const bool pagat = e.Estat == etCobrat;
    const bool facturat = e.Estat == etFacturat;
    s.ESC = false;
    s.INT = false;
    switch (e.Posicio) {
    case epNumeroClient:
        s.EnllacF2 = 21014;
        s.F2 = Obert(e.Nivells.Op21014);
        s.F3 = e.Nivells.Op50003 != 1;
        s.ImatgeF4 = tBoto_F4;
        s.F4 = true;
        s.ImatgeINI = tBoto_INI_Cancelar;
        s.INI = true;
        s.ImatgeFIN = tBoto_FIN_Ultim;
        s.ESC = true;
        break;
    case epNumeroTaula:
        s.EnllacF2 = 21012;
        s.F3 = e.Nivells.Op50003 != 1;
        s.ImatgeF4 = tBoto_F4;
        s.F4 = true;
        s.ImatgeINI = e.Buit ? tBoto_INI_Primer : tBoto_INI_Cancelar;
        s.INI = true;
        s.ImatgeFIN = e.Buit ? tBoto_FIN_Ultim : tBoto_FIN_Impres;
        s.FIN = e.Buit;
        s.ESC = true;
        break;
    case epNumeroCambreroVenedor:
    case epSerieFac:
    case epPersones:
        s.EnllacF2 = 21012;
        s.F2 = e.Posicio == epNumeroCambreroVenedor && Obert(e.Nivells.Op21012);
        s.F3 = e.Posicio == epNumeroCambreroVenedor;
        s.ImatgeF4 = e.Buit ? tBoto_F4 : tBoto_F4_Fitxa;
        s.F4 = true;
        s.ImatgeINI = tBoto_INI_Cancelar;
        s.INI = true;
        s.ImatgeFIN = tBoto_FIN_Final;
        break;
    case epReixaCodi:
        s.EnllacF2 = 21016;
        s.F2 = Obert(e.Nivells.Op21016);
        s.F3 = true;
        s.ImatgeF4 = tBoto_F4_Fitxa;
        // INS gets its image but stays off here: PreparaModificacions turns it on at this position
        // when the clipboard holds sale lines.
        s.ImatgeINS = tBoto_INS_Copiar;
        s.ImatgeINI = tBoto_INI_Cancelar;
        s.INI = true;
        s.ImatgeFIN = e.VendaMostrador ? tBoto_FIN_Impres : tBoto_FIN_Final;
        s.FIN = true;
        break;
    case epBotons:
        s.EnllacF2 = 21012;
        s.ImatgeF4 = tBoto_F4_Fitxa;
        s.F4 = Obert(e.Nivells.Op21012) && !(e.Quelm && pagat);
        s.Anterior = !e.NoAnterior;
        s.Seguent = !e.NoSeguent;
        s.ImatgeINS = tBoto_INS_Copiar;
        s.INS = !pagat;
        s.SUP = e.DretModificar && !facturat;
        s.ImatgeINI = tBoto_INI_Rectificar;
        // Stricter than F4 above, which any level but 0 opens: with level 1 on operation 21012, F4
        // works and INI does not.
        s.INI = e.Nivells.Op21012 >= 2 && !(e.Quelm && pagat);
        s.ImatgeFIN = tBoto_FIN_Impres;
        s.FIN = !pagat;
        s.INT = true;
        s.ESC = true;
        // Replaces the values just set: in restaurant mode these three depend on the counter sale
        // flag alone.
        if (e.Quelm) {
            s.Anterior = s.Seguent = s.INT = !e.VendaMostrador;
        }
        break;
    case epEmpresa:
    case epDomicili:
    case epLocalitat:
    case epNIF:
        // With this off, PreparaModificacions returns before it touches the bar, so the bar
        // buttons stay as they were.
        s.CanviaBarra = false;
        s.F3 = false;
        s.INI = !(e.Quelm && pagat);
        break;
    default:  // other grid positions
        s.EnllacF2 = 21016;
        s.F2 = Obert(e.Nivells.Op21016);
        s.ImatgeF4 = tBoto_F4_Fitxa;
        s.ImatgeINI = tBoto_INI_Cancelar;
        s.INI = true;
        s.ImatgeFIN = tBoto_FIN_Final;
        break;
    }
}

void DosLinies(const tTPVEntradaPosicio& e, tTPVSortidaPosicio& s)
{
    auto& b = s.Botons;
    const bool drets = e.DretModificar || e.DretAlta;
    const bool pagat = e.Estat == etCobrat;
    const bool nouOBuit = e.Nou || e.Buit;
    // The caption names the switch on offer, not the current state: during a counter sale it is
    // VendaMostradorOff.
    const int mostrador = e.VendaMostrador ? VendaMostradorOff : VendaMostradorOn;
    switch (e.Posicio) {
    case epNumeroClient:
        b[0] = {MovimentsCaixa, nouOBuit && Obert(e.Nivells.Op50015)};
        b[1] = {Reimprimir, nouOBuit && Obert(e.Nivells.Op50015)};
        b[2] = {Pendents, nouOBuit};
        b[3] = {Cobrar, false};
        b[4] = {Idioma, false};
        break;
    case epNumeroTaula:
        if (!e.Buit) {
            b[0] = {Client, drets && !pagat};
            b[1] = {Habitacio, drets && e.Hotel && e.Estat != etReserva && e.Estat != etOcupat};
            b[2] = {Pendents, false};
            b[3] = {mostrador, false};
            b[4] = {AnarALinies, false};
        } else {
            b[0] = {MovimentsCaixa, drets && Obert(e.Nivells.Op50010)};
            b[1] = {Reimprimir, Obert(e.Nivells.Op50015)};
            b[2] = {Pendents, true};
            b[3] = {mostrador, drets && e.RecFactM};
            b[4] = {AnarALinies, false};
        }
        break;
    case epNumeroCambreroVenedor:
    case epPersones:
        if (e.Quelm) {
            b[0] = {Client, drets && e.Buit && !pagat};
            b[1] = {Habitacio, drets && e.Hotel && e.Estat != etFacturat && !pagat};
            b[2] = {Pendents, e.Buit};
            b[3] = {0, false};
            b[4] = {AnarALinies, false};
        } else {
            b[0] = {0, false};
            b[1] = {TipusDocument, drets};
            b[2] = {0, false};
            b[3] = {Client, drets};
            b[4] = {0, false};
        }
        break;
    case epSerieFac:
    case epEmpresa:
    case epDomicili:
    case epLocalitat:
    case epNIF:
        b[0] = {0, false};
        b[1] = {TipusDocument, false};
        b[2] = {0, false};
        b[3] = {Client, false};
        b[4] = {0, false};
        break;
    case epReixaCodi: {
        // The general discount is for tickets with I_PRG_DTOG on, and needs an empty last row
        // below at least one line. With rows 0 to 2 filled and row 3 empty, it works on row 3
        // only. DescompteGeneralClick checks the row again. Otherwise the button shows
        // MovimentsCaixa, disabled.
        const bool descompte = e.Tipus == etdTPV_Ticket && e.PrgDtoG;
        b[0] = {descompte ? DescompteGeneral : MovimentsCaixa,
                descompte && !e.ReixaBuida && e.FilaActual != 0 && e.FilaActualBuida && e.FilaActualUltima};
        // The answer is fresh, so the text here is still 0: the button goes off and keeps its
        // caption.
        b[1] = {b[1].Text, false};
        b[2] = {b[2].Text, false};
        if (e.Quelm) {
            b[3] = {CursorPlats, !e.EditorObert};
            b[4] = {CanviPlat, !e.FilaEspecial && e.FilaTeCodiODescripcio};
        }
        break;
    }
    case epReixaQuantitat:
        if (e.Bascula)
            b[1] = {Bascula, true};
        break;
    case epReixaPreu:
        b[2] = {e.PreusAmbIva ? PreusAmbIva : PreusSenseIva, e.CambPre && e.FilaTeCodi && !(e.Quelm && pagat)};
        // The discount cell decides the caption: a line at 99 offers DesInvitar, any other offers
        // Invitar. A line without a code or with quantity zero offers neither.
        if (e.Quelm && e.FilaTeCodi && e.QuantitatNoZero)
            b[3] = {e.DtoEs99 ? DesInvitar : Invitar, true};
        else
            b[3].Enabled = false;  // keeps the text it had
        break;
    case epBotons:
        if (e.Quelm) {
            b[0] = {Client, drets && !pagat};
            // The second button has one use at a time, in this priority: with both the hotel
            // program and languages on, Habitacio wins. An invoice skips Idioma and falls through
            // to DividirCompte, which needs a table number and an uncollected invoice.
            if (e.Hotel)
                b[1] = {Habitacio, drets && e.Estat != etReserva};
            else if (e.IdiomesActius && e.Tipus != etdTPV_Factura)
                b[1] = {Idioma, drets && !pagat};
            else
                b[1] = {DividirCompte, drets && e.TeTaula && !pagat && e.Tipus == etdTPV_Factura};
            b[2] = {EstilPeu, !pagat};
            // A reserved or occupied table can be changed. Otherwise the button collects, for a
            // billed document or an occupied ticket without a table number, given rights and an
            // open Op50014.
            if ((e.Estat == etReserva || e.Estat == etOcupat) && e.TeTaula)
                b[3] = {CanviTaula, true};
            else
                b[3] = {Cobrar, drets && Obert(e.Nivells.Op50014) &&
                                    (e.Estat == etFacturat ||
                                     (e.Estat == etOcupat && e.Tipus == etdTPV_Ticket && !e.TeTaula))};
            b[4] = {AnarALinies, drets && !pagat};
        } else {
            b[0] = {0, false};
            b[1] = {Cobrar, false};
            b[2] = {EstilPeu, drets};
            b[3] = {Client, drets && !pagat};
            b[4] = {Idioma, drets && e.IdiomesActius};
        }
        break;
    default:
        for (auto& x : b)
            x.Enabled = false;
        break;
    }
    // Buttons that keep their text keep it off.
    for (auto& x : b)
        if (x.Text == 0)
            x.Enabled = false;
}

}  // namespace

// HeaderFields, Barra and DosLinies write separate parts of the answer, and the last two read only
// the input.
tTPVSortidaPosicio CalculaPosicioTPV(const tTPVEntradaPosicio& e)
{
    tTPVSortidaPosicio s;
    HeaderFields(e, s);
    if (!(e.DretModificar || e.DretAlta)) {
        // Without rights only the key of an empty document may be typed.
        s.EditPersones = s.EditSerieFactura = s.EditNumeroCambreroVenedor = false;
    }
    Barra(e, s);
    DosLinies(e, s);
    return s;
}
