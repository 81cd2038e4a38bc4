#pragma once
// Where the user is in the keyboard sale window, and what the window offers there: the header
// fields that may be entered, whether the grid may, the bar buttons and the five two-line
// buttons with their text ids. One table, free of widgets: the window fills the input from its
// model and applies the answer.
#include "VQ.Operacions.TPC_B.h"

#include <array>

enum tTPVPosicio {
    epNumeroClient, epNumeroCambreroVenedor, epSerieFac, epNumeroTaula, epPersones, epEmpresa, epDomicili,
    epLocalitat, epNIF, epReixaCodi, epReixaDescripcio, epReixaUbicacio, epReixaIVA, epReixaDto, epReixaQuantitat,
    epReixaPreu, epReixaImport, epBotons
};
inline bool EsPosicioReixa(tTPVPosicio p) { return p >= epReixaCodi && p <= epReixaImport; }
// The grid position of a column 0 to 7; the position itself for other columns.
tTPVPosicio PosicioDeColumna(int parCol, tTPVPosicio parAnterior);

// Access levels as the rights tree gives them (AcNingun 0 .. AcTotal 3).
struct tTPVNivells {
    int Op50003 = 3, Op50010 = 3, Op50014 = 3, Op50015 = 3, Op21012 = 3, Op21014 = 3, Op21016 = 3;
};

struct tTPVEntradaPosicio {
    tTPVPosicio Posicio = epNumeroTaula;
    bool Quelm = true;                 // restaurant mode
    bool Buit = true;                  // editing state empty
    bool Nou = false;                  // editing state new (the table was just taken)
    tEstatDocumentTPV Estat = etLliure;
    tTipusDocumentTPV Tipus = etdTPV_Ticket;
    bool DretModificar = true, DretAlta = true;
    tTPVNivells Nivells;
    bool VendaMostrador = false;       // counter sale
    bool Hotel = false;                // the hotel program is present
    bool IdiomesActius = false;        // document languages are on
    bool TeTaula = false;              // a table number is given
    bool RecFactM = false;             // I_REC_FACT is "M"
    bool PrgDtoG = false;              // I_PRG_DTOG is "S"
    bool CambPre = false;              // I_CAMB_PRE is "S"
    bool FactTicI = false;             // I_FACT_TIC is "I"
    bool NoAnterior = false, NoSeguent = false;
    bool Bascula = false;              // a scale on the terminal
    bool PreusAmbIva = false;          // the price button offers prices with VAT (51062)
    // The grid's current row.
    bool ReixaBuida = true;
    int FilaActual = 0;
    bool FilaActualBuida = true;
    bool FilaActualUltima = true;
    bool EditorObert = false;
    bool FilaEspecial = false;         // observation, supplement or menu component line
    bool FilaTeCodi = false;
    bool FilaTeCodiODescripcio = false;
    bool QuantitatNoZero = false;
    bool DtoEs99 = false;
};

// One two-line button: its text id (0: keeps its last text) and whether it works.
struct tTPVBoto2Lin {
    int Text = 0;
    bool Enabled = false;
};

struct tTPVSortidaPosicio {
    bool EditNumeroTaula = false, EditPersones = false, EditNumeroClient = false, EditSerieFactura = false,
         EditNumeroCambreroVenedor = false, Reixa = false;
    // Bar buttons: link of F2 (operation), enabled states and the images of INI and FIN
    // (tZ72TipusImatge values; 0 keeps the image).
    int EnllacF2 = 0;
    bool F2 = false, F3 = false, F4 = false, Anterior = false, Seguent = false, INS = false, SUP = false,
         INI = false, FIN = false, INT = false, ESC = false;
    bool CanviaBarra = true;  // false: the bar keeps its states (party fields)
    int ImatgeINI = 0, ImatgeFIN = 0, ImatgeF4 = 0, ImatgeINS = 0;
    std::array<tTPVBoto2Lin, 5> Botons{};
};

// What the window offers at a position.
tTPVSortidaPosicio CalculaPosicioTPV(const tTPVEntradaPosicio& e);

// Text ids of the two-line buttons.
namespace tpvtext {
inline constexpr int CursorPlats = 51042, CanviPlat = 51043, MovimentsCaixa = 51049, VendaMostradorOff = 51050,
                     VendaMostradorOn = 51029, Idioma = 51052, Pendents = 51053, Client = 51055,
                     TipusDocument = 51056, EstilPeu = 51057, PreusSenseIva = 51059, PreusAmbIva = 51062,
                     DescompteGeneral = 51061, AnarALinies = 51063, Habitacio = 51064, Bascula = 51073,
                     CanviTaula = 51078, DividirCompte = 51083, Invitar = 51092, DesInvitar = 51094, Cobrar = 51096,
                     Reimprimir = 51097;
}
