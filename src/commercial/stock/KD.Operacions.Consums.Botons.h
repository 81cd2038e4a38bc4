#pragma once
// The button bar of the consumption window: for every button whether it shows, whether it is
// enabled, its caption (a language text id with its Spanish default), its picture (a button
// image kind, 0 none) and the operation it links to, at each place of the window; and what a
// press of each button does there. The window fills a tKDFAICEstatBarra with what it stands on
// and applies the answer; the decision itself lives here, without widgets.
#include "KD.Consums.Linies.h"

#include <QList>
#include <QString>

// Where the window stands: the account, the document number, the header's warehouse, a cell of
// the grid or the bar itself (a document shown, nothing being typed).
enum class tKDFAICPosicio { Compte, Document, Magatzem, Reixa, Botons };
// Empty, a new document, a document shown, a shown document being changed.
enum class tKDFAICEstat { Buit, Alta, Mostra, Modificant };

// The operations the bar links to or asks about.
inline constexpr int OperacioFitxerClientsConsum = 21014;
inline constexpr int OperacioFitxerArticlesConsum = 21016;
inline constexpr int OperacioLlistatClientsConsum = 21084;
inline constexpr int OperacioCorrespondenciaConsum = 1044;
inline constexpr int DretTancarConsum = 38527;

struct tKDFAICEstatBarra {
    tKDFAICPosicio Posicio = tKDFAICPosicio::Compte;
    int Columna = -1;  // the column kind under the cursor (tKDFAICColumna), in the grid
    tKDFAICEstat Estat = tKDFAICEstat::Buit;
    // The window's modify right, and the document's lock while one is shown.
    bool PotModificar = true;
    bool Tancat = false;  // the shown document is closed
    // Some access to these operations.
    bool AccesConsums = true;        // the window's own (printing)
    bool AccesClients = true;
    bool AccesArticles = true;
    bool AccesLlistatClients = true;
    bool AccesCorrespondencia = true;
    bool AccesTancar = true;         // closing and reopening documents
    // The company's lines: serial numbers in the pair of variables, lots in variable 2.
    bool NumerosSerie = false;
    bool Partides = false;
    // The header and the document.
    bool CompteZero = false;         // the account is 0 (internal consumption)
    bool HiHaAnterior = false, HiHaSeguent = false;
    bool TaulaCampsExtra = false;    // the lines have extra fields
    bool CampsExtraAmbValors = false;
    bool ArticleAmbRecepta = false;  // the current row's article has a recipe
    bool FilaAmbValors = false;      // some row has something from the date to the unit cost
    // The clipboard holds lines the window reads; rows selected in the grid.
    bool PortaPapersAmbLinies = false;
    int FilesSeleccionades = 0;
};

enum class tKDFAICBotoBarra {
    Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, BotoF2, BotoF3, BotoF4, BotoANTERIOR, BotoSEGUENT, BotoINS,
    BotoSUP, BotoINI, BotoFIN, BotoINT
};

struct tKDFAICBoto {
    tKDFAICBotoBarra Boto = tKDFAICBotoBarra::Boto2LinA;
    QString Nom;        // the button's object name
    bool Visible = true;
    bool Actiu = false;
    int Caption = 0;    // language text id (0: the default alone)
    QString Defecte;    // the caption's Spanish default
    int Imatge = 0;     // button image kind (0: none)
    int Enllac = 0;     // the operation the button links to (0: none)
    bool TresPunts = false;  // three dots under the caption's letter (values behind it)
};

// Every button of the bar, in the order of tKDFAICBotoBarra.
QList<tKDFAICBoto> BotonsConsum(const tKDFAICEstatBarra& parEstat);
tKDFAICBoto BotoConsum(const tKDFAICEstatBarra& parEstat, tKDFAICBotoBarra parBoto);

// What pressing a button does where the window stands (Cap: nothing, also for a disabled one).
enum class tKDFAICAccio {
    Cap,
    EntradaRapida, CampsExtres,                      // A
    AfegeixLinia,                                    // B
    CommutaTancat,                                   // C
    DesplegaRecepta,                                 // D
    FitxerClients, FitxerArticles,                   // F2 links
    EnviaCorrespondencia, FinestraCorrespondencia,   // F2 on the bar
    BuscaClient, BuscaDocument, BuscaArticle, BuscaNumFab, BuscaPartida,  // F3
    Imprimeix, LlistatClients,                       // F4
    Anterior, Seguent,
    CopiaLinies, EnganxaLinies,                      // INS
    EsborraDocument, EsborraFiles,                   // SUP
    Buida, Modifica, Abandona,                       // INI
    UltimDocument, ImprimeixDirecte, Grava,          // FIN
    Accepta                                          // INT: the shown document left, the window empty
};
tKDFAICAccio AccioConsum(const tKDFAICEstatBarra& parEstat, tKDFAICBotoBarra parBoto);
