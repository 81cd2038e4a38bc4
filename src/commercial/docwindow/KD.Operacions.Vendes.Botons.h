#pragma once
// What the document window enables and shows at each refresh, without widgets: which header and
// footer edits accept input by window state and right, the search behind F3 at each position,
// which kind tabs may be chosen, and the button bar as one 17-character string chosen by
// position, side, kind and state and then adjusted by rights, options and the grid. A letter's
// case tells whether its button is enabled, the letter itself which caption, image and hint it
// carries. The window only asks these and paints the answers.
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.Util.Money.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <utility>

namespace kdvecl {

// The user's level on a right (tZ72Acces as int: 0 none, 1 read, 2 create only, 3 full).
using tKDNivellDret = std::function<int(int parDret)>;

// The access level on the channel of a side and kind: full for a supervisor.
int NivellAccesCanal(tEstatCompraVenda parCostat, tTipusDocument parTipus, bool parSupervisor,
                     const tKDNivellDret& parNivell);
// Whether the header of the document may be changed at all: full level, or create only while the
// document is new.
bool PotModificarCapcalera(int parNivellCanal, tKDVECLEstat parEstat);
// The editable flag: full level, or create only on a new document, and the position modifiable.
bool Editable(int parNivellCanal, tKDVECLEstat parEstat, bool parPosicioModificable);

// --- Control states ------------------------------------------------------------------------------

// The header edits whose state follows the window state.
enum class tKDEditCapcalera {
    Client, CSerie, Numero, NumeroFCO, Data, DataFacturaFCO, DataEntrega, ClavePlantilla, Dto, PPago, FCobra, Banc,
    Almacen, Venedor
};
inline constexpr int kdNumEditsCapcalera = int(tKDEditCapcalera::Venedor) + 1;
// The position an edit of the header stands for.
tPosicio PosicioEdit(tKDEditCapcalera parEdit);

struct tKDContextControls {
    tKDVECLEstat Estat = evBuit;
    tPosicio Posicio = epIdentificaCliPro;
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    bool E = false;                              // the editable flag
    std::function<bool(tPosicio)> Aplica;        // the position applies to the document (none: all do)
    bool HiHaFacturaCompraSerie = false;         // the series already holds a purchase invoice
    QString Client;                              // the party text
    QString FormaPagament;                       // the payment form text
    Money ImportAnticipsMax;                     // the advance limit
    bool AnticipsEnUs = false;                   // line button A brought the advances fields up
    bool FacturaCompraNomesConceptes = false;
    bool Comptabilitzada0 = false;               // the invoice's status reads 0
    bool AlbaraStock = false;                    // the delivery-note stock layout is on
    bool DescripcioLlarga = false;               // the long line-description option
};

// The footer edits under the grid, left to right in the order their places follow.
struct tKDEstatPeu {
    bool SaldoVisible = false;          // SaldoAnticip and its label
    bool AnticipsVisibles = false;      // ImprAnticips, ImprResteCobrAnticips and their labels
    bool CobrVisible = false;           // EditImprCobr and its label
    bool ContrapartidaVisible = false;  // Contrapartida and its label
    bool ContrapartidaActiu = false;
    // Where the sub-account sits: after the advances (true) or after the amount collected.
    bool ContrapartidaDespresAnticips = false;
};

struct tKDEstatControls {
    std::array<bool, kdNumEditsCapcalera> EditActiu{};
    bool LabelNumFacActiu = false;
    bool OcasionalVisible = false;      // Empresa, Domicilio, Localidad, NIF (else the read-only block)
    bool OcasionalActiu = false;
    tKDEstatPeu Peu;
    bool LObservacionsVisible = true;
    bool LObsArticuloVisible = false;
    bool ComptabilitzadaVisible = false;
    bool PanellStockVisible = false;    // only at the quantity, where the grid fills it
    bool ImageScrollVisible = false;
    bool Actiu(tKDEditCapcalera e) const { return EditActiu[size_t(e)]; }
};
tKDEstatControls EstatControls(const tKDContextControls& parContext);

// The search F3 runs at a position: a lookup code (10000s) or a dictionary table, and whether
// the search window offers F2. Nothing (both empty) where F3 has no search.
struct tKDCercaF3 {
    int Codi = 0;
    QString Taula;
    bool OfereixF2 = false;
};
tKDCercaF3 CercaF3(tPosicio parPosicio, tEstatCompraVenda parCostat, tTipusDocument parTipus);

// Which kind tabs may be chosen: while a document is open only the active one; with the window
// empty those whose channel right is held at all.
std::array<bool, 5> PestanyesActives(tEstatCompraVenda parCostat, tKDVECLEstat parEstat, tTipusDocument parActiva,
                                     const tKDNivellDret& parNivell);

// --- Button-state strings -------------------------------------------------------------------------

// The characters of the string, counted from 1.
enum tKDCaracterBarra {
    cb2LinA = 1, cb2LinB, cb2LinC, cb2LinD, cb2LinE, cbBuit6, cbF2, cbF3, cbF4, cbANTERIOR, cbSEGUENT, cbINS, cbSUP,
    cbINI, cbFIN, cbINT, cbESC
};
inline constexpr int kdLlargadaCadenaBotons = 17;

struct tKDContextBotons {
    tPosicio Posicio = epIdentificaCliPro;
    tEstatCompraVenda Costat = eVenda;
    tTipusDocument Tipus = eFactura;
    tKDVECLEstat Estat = evBuit;
    bool E = false;
    bool Supervisor = false;
    tKDNivellDret Nivell;                // the user's level on a right
    Money ImportAnticipsMax;
    bool ModificablePeu = false;         // PosicioModificable at the footer
    bool MesBloquejat = false;           // the purchase invoice's date lies in a locked month
    bool Preclient = false;              // the party is a pre-customer
    bool ClientZero = false;             // the party number is 0
    bool ClientBuit = true;              // the party edit is blank
    bool EmpresaActiva = true;           // the occasional party's name edit is enabled
    bool MostraPeuGran = true;
    bool TeTaulaCampsExtra = true;       // the window has its extra-field value table
    bool CampsAfegitsAmbValors = false;  // the document's extra fields hold values
    bool Comptabilitzada0 = false;       // the invoice's status reads 0
    bool UltimaFacturaSerie = false;     // the shown invoice is the last of its series
    // The grid.
    bool Seleccionant = false;           // row selection mode
    bool UltimaFilaBuidaActual = false;  // the current row is the last one and empty
    bool FilesBuidesDesDeActual = false; // the current row and every row below are empty
    bool UltimaFilaSenseQuantitatPreu = false;  // the last row's quantity and price cells are empty
    bool CodiAnteriorBuit = false;       // the previous row's code is blank
    bool EditorVisible = false;
    bool HiHaVariantSeguent = false;     // the next article in code order shares the base code
    bool TallesColors = false;
    // Options.
    bool TarifaAmbIva = false;           // the party's tariff column holds prices with VAT (sales)
    bool Preu3Descompte = false;
    bool AlbaraStock = false;
    // The program's operations with their button images (image number, operation).
    QList<std::pair<int, int>> IconesOperacions;
};

// The string of the position before any adjustment.
QString CadenaBaseBotons(const tKDContextBotons& parContext);
// The string after the adjustments by position and those of every position.
QString CadenaBotons(const tKDContextBotons& parContext);

// The caption text id of a two-line button's letter (0 none); "à" and "á" count as "À", "Á".
int TextBoto2Lin(QChar parLletra);
// The image resource and hint text id of a speed button's letter (both empty / 0 when none).
struct tKDImatgeBoto {
    QString Imatge;
    int Hint = 0;
};
tKDImatgeBoto ImatgeBoto(QChar parLletra);

// One button of the bar as the string and the rules of applying it leave it.
struct tKDBotoBarra {
    QChar Lletra;         // upper-cased
    bool Actiu = false;
    int Text = 0;         // two-line buttons: caption id (also the tag and hint)
    QString Imatge;       // speed buttons
    int Hint = 0;         // speed buttons; BotoINS its tag
    int Enllac = -1;      // BotoF2: the operation it opens (0 none, -1 not a link)
};
struct tKDBarra {
    QString Cadena;                                    // as adjusted (case kept)
    bool TresPuntsB = false;                           // Boto2LinB: three dots under its letter
    std::array<tKDBotoBarra, kdLlargadaCadenaBotons + 1> Botons{};  // by character number; [12] BotoINS
    const tKDBotoBarra& operator[](int parCaracter) const { return Botons[size_t(parCaracter)]; }
};
// The whole bar: the string and what each button shows and whether it is enabled.
tKDBarra Barra(const tKDContextBotons& parContext);

}  // namespace kdvecl
