#pragma once
#include "VQ.Operacions.TPT.Geometria.h"

// Focus positions of the touch sale window.
enum tTPTPosicio {
    epTPT_BLINTEXNumeroClient, epTPT_QUORVANumeroTaula, epTPT_QUORVAPersones, epTPTReixa, epTPTReixaDescripcio,
    epTPTReixaDescompte, epTPTReixaQuantitat, epTPTReixaPreu, epTPTBotons,
};

// Everything the button states depend on, gathered by the window.
struct tTPTEntradaPosicio {
    tTPTPosicio P = epTPT_QUORVANumeroTaula;
    bool DocumentObert = false;               // editing state is not empty
    tEstatDocumentTPV D = etLliure;           // loaded document's state (free when none)
    tTPC_Estat E = eTPC_Buit;
    tTipusDocumentTPV T = etdTPV_Ticket;
    bool DretModificar = false, DretAlta = false;
    bool Dret50010 = false, Dret50014 = false, Dret51096 = false, Dret50015 = false;
    bool VendaMostrador = false;
    bool ReixaBuida = true;                   // no row with anything in it
    bool ReixaNomesUnaFilaBuida = true;       // one empty row only
    int Fila = 0, NumFiles = 1;
    QString Codi;                             // current row's code, trimmed
    QString Descripcio;
    bool FilaSeguentTeCodiNoSuplement = false;
    bool EsObservacio = false, EsSuplement = false, EsComponent = false;
    QString Quantitat;                        // current row's quantity text
    QString CellaDescompte;
    bool EditorObert = false;
    bool MostrantObservacions = false;
    bool LiniaBarrejaEnCurs = false;          // a menu line is being processed
    bool LiniesBarrejaPendents = false;
    bool VenedorActiu = false;
    bool ActivarAplicarDescuento = false;
    bool TeBascula = false;
    bool HaObertMarpul = false;
    bool MostrantColumnaDescompte = false;
    bool TaulaNoBuida = false;                // table field holds something
    bool NoDocumentAnterior = false, NoDocumentSeguent = false;
    bool MonitorEstret = false;               // monitor narrower than 1025 pixels
    bool PreusAmbIVA = false;
    bool MultiIdioma = false;
    int Idioma = 0;
    QStringList NomsIdiomes;                  // I_IDIOMA1..6
    tModus Modus = moTactilExecucio;
    QStringList TagsBotonsExtra;
    // The cash machine in use has a back office (change given and taken go with it); the scale
    // takes tare commands.
    bool CaixoAmbBackOffice = false;
    bool BasculaAmbTara = false;
    // Company settings ("S" yes).
    QString I_PRG_IMPC, I_PRG_DTOG, I_PRG_DTO, I_CAMB_PRE, I_REC_FACT;
};

struct tTPTBotoEstat {
    int Imatge = tTPT_Cap;  // bottom buttons: picture kind; process buttons: tag (text id)
    bool Enabled = false;
    QString Caption;        // process button C in the buttons position: a language name
};

struct tTPTSortidaPosicio {
    bool PanelArticles = false, PanelSeccions = false, PanelVenedors = false;
    bool EditTaula = false, EditPersones = false, EditClient = false;
    bool Teclat = false, Reixa = false;
    // ANT, SIG, BUS, SALIR, INI, FIN, OK (tBotoNavegacio order).
    tTPTBotoEstat Botons[7];
    // A to D; Imatge holds the tag. Left untouched (Tag 0) when process buttons are not refreshed.
    tTPTBotoEstat Processos[4];
    // The extra buttons, in the order of TagsBotonsExtra; Imatge holds the tag (the on-the-house
    // button turns into its undo while the line is on the house).
    QList<tTPTBotoEstat> Extres;
};

// The button states for a position: what every control of the window shows and allows.
tTPTSortidaPosicio CalculaPosicio(const tTPTEntradaPosicio& e);
