#pragma once
// What a click on one of the five two-line buttons of the document window does, by input
// position, side, kind and window state, without widgets: the window asks AccioBoto2Lin and runs
// the answer. The small rules the actions share (the line attribute cycle, the party's numbered
// discounts, the posted mark of an invoice, the size-and-colour grid's options and answers, the
// customer made from a quotation) live here too, so that they are tested as tables.
#include "KD.Defs.Preclients.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class tZ72DadesDeThread;

namespace kdvecl {

enum class tKDAccio2Lin {
    Cap,
    // Button A.
    ValidaLiniaComanda,   // the sales order's current line validated, the grid keeps the focus
    Anticips,             // the advances fields brought up or put away
    CreaClient,           // the quotation's occasional party or pre-customer becomes a customer
    RepartPartides,       // a delivery note's quantities spread over batches, then saved
    Recalcula,            // the document recalculated for its party
    GeneraPlantilles,     // document generation from templates
    VistaStock,           // the delivery-note stock layout toggled
    // Button B.
    Reimpressio,          // reprint by range
    DescompteNumerat,     // the party's numbered discount into the line
    OmpleCobrament,       // the total as the amount collected
    OmpleAnticips,        // the most of the advances
    OmpleResteCobrament,  // the total less the advances
    CampsExtra,           // the user-defined fields of the lines
    // Button C.
    CanviTipus,           // the rates dialog
    ModificaIvas,         // the rates of the document changed and the invoice recomputed
    IvaPreu,              // VAT into or out of the price cell
    MidaPeu,              // the footer tall or short
    // Button D.
    AtributLinia,         // the description's underline / bold cycle
    TallesColors,         // quantities by size and colour
    TractamentAlbarans,   // delivery notes into consumption documents
    AjustPeu,             // the footer adjustment panel
    QuePinta,             // amounts, commissions, profit in the amount column
    ImportaComandes,      // line import for automatic sales orders
    ImportaStockMinim,    // minimum-stock proposal of a purchase order
    // Button E.
    MarcaComptabilitzada, // the invoice's posted mark toggled
    ImportaDocuments,     // line import from other documents
    EditorComentari,      // the comment editor of the line
};

struct tKDContextAccio {
    tPosicio Posicio = epIdentificaCliPro;
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    tKDVECLEstat Estat = evBuit;
    bool ParticipantOcasional = false;  // the party data of the header is editable (party 0)
    bool Preclient = false;             // the party is a pre-customer
    bool Tracabilitat = false;          // batches are on (I_TRAZABI)
    bool PeuGran = true;                // the footer is tall
};

// The action of button parBoto ('A' to 'E') in that context; Cap where the button does nothing.
tKDAccio2Lin AccioBoto2Lin(char parBoto, const tKDContextAccio& parContext);
// Button E's follow-up runs after its action except at the footer of a sales order.
bool SeguimentBotoE(const tKDContextAccio& parContext);
// Button E at the party or footer of a sales quotation flips the pro-forma view.
bool CanviaProformaBotoE(const tKDContextAccio& parContext);
// Button E at the party of an empty sales delivery note or invoice gives the party the focus.
bool EnfocaClientBotoE(const tKDContextAccio& parContext);
// The kind title and date label text ids of a quotation, shown as a pro-forma or not.
std::pair<int, int> TextsProforma(bool parProforma);

// The line attribute after button D on a description: empty, "S" underline, "N" bold, "X" bold
// underline, and empty again (anything else too).
QString SeguentAtributLinia(const QString& parAtribut);

// The discount text after button B on a discount cell: a whole number 1 to 9 becomes the party's
// discount of that number (field "C_DTO_MAR"n on sales, "P_DTO_MAR"n on purchases, read through
// parCampParticipant); anything else stays as typed.
QString DescompteNumerat(tEstatCompraVenda parCostat, const QString& parText,
                         const std::function<QString(const QString& parCamp)>& parCampParticipant);

// --- The posted mark of an invoice ----------------------------------------------------------------
// Its own operations, one per side, under the invoices of the sales and purchase documents.
inline constexpr int OperacioComptabilitzadaVendes = 93800;
inline constexpr int OperacioComptabilitzadaCompres = 93801;
inline int OperacioComptabilitzada(tEstatCompraVenda parCostat)
{
    return parCostat == eVenda ? OperacioComptabilitzadaVendes : OperacioComptabilitzadaCompres;
}
// The status after a toggle: (value + 1) mod 2.
int SeguentEstatComptabilitzada(int parEstat);
// Writes the invoice's status with bound values; false with the reason when the statement failed
// or changed no row.
bool GravaEstatComptabilitzada(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie,
                               qint64 parNumero, int parEstat, QString& parError);

// --- The size-and-colour grid ---------------------------------------------------------------------
// The options the grid opens with for the current row.
tZ72Opcions OpcionsTallesColors(tEstatCompraVenda parCostat, tTipusDocument parTipus, const QString& parCodi,
                                const QString& parDescripcio, int parMagatzem);
// The pairs it answers (child code, quantity), "TC"n and "ST"n from n = 0 while "TC"n exists.
QList<std::pair<QString, QString>> RespostesTallesColors(const tZ72Opcions& parOpcions);

// --- A customer from a quotation ------------------------------------------------------------------
// An occasional party becomes a new customer with the header's data, in one NO WAIT transaction
// of the company connection: committed only when the customer was stored, else rolled back.
// parClient is the new number (-1 when nothing was committed). potFerPas as in the conversion of
// a pre-customer.
tKDPasConversio CreaClientOcasional(const tKDDadesPreclient& parDades, int& parClient,
                                    const std::function<bool(tKDPasConversio)>& potFerPas = {});

}  // namespace kdvecl
