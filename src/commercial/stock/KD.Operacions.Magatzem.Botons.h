#pragma once
// The button bar of the warehouse movements window: which button shows, which is enabled and with
// which caption (a language text id with its Spanish default) at each place of the window, and
// what Insert does there. The window fills a tKDALIREstatBarra with what it stands on and applies
// the answer; the decision itself lives here, without widgets.
#include <QList>
#include <QString>

enum class tKDALIRPosicio { Numero, Capcalera, Reixa, Botons };
enum class tKDALIREstat { Buit, Alta, Mostra, Modificant };

struct tKDALIREstatBarra {
    tKDALIRPosicio Posicio = tKDALIRPosicio::Numero;
    int Item = -1;  // the grid item under the cursor (tKDMovItem), in the grid
    tKDALIREstat Estat = tKDALIREstat::Buit;
    bool PotModificar = true;  // the window's modify right
    bool PotCanviar = true;    // may modify and holds more than read access to the type's right
    bool MultiMagatzem = false;
    bool TallesColors = false;  // the size and colour entry is on
    bool AccesArticles = true;  // any access to the articles file
    bool AccesCorreu = true;    // any access to correspondence
    // The lines.
    bool UltimaLinia = false;        // the cursor is on the last line
    bool PrimeraLiniaBuida = true;   // the first line has no code (or there is none)
    bool LiniaBuida = true;          // the current line has no code
    int FilesSeleccionades = 0;      // lines selected (more than one: a selection)
    bool EditorObert = false;        // a cell editor is open
    bool ArticleAmbEscandall = false;  // the current line's article has a cost breakdown
    bool ArticleAmbVariants = false;   // the current line's article has size/colour variants
    bool PortaPapersAmbLinies = false; // the clipboard holds "KDALIR Ver004"
};

struct tKDALIRBoto {
    QString Nom;
    bool Visible = true;
    bool Actiu = false;
    int Caption = 0;  // language text id (0: the button keeps its own)
    QString Defecte;  // the caption's Spanish default
};

// Every button of the bar, in order: Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, BotoF2, BotoF3,
// BotoF4, BotoINS, BotoSUP.
QList<tKDALIRBoto> BotonsMoviment(const tKDALIREstatBarra& parEstat);

// What the two-line button A, F2, F3 and Insert do where the cursor stands.
enum class tKDALIRAccio {
    Cap,
    AfegeixLinia, InsereixArticles,        // A
    EnviaMoviment, FitxerArticles,         // F2
    BuscaArticle, BuscaNumFab, BuscaPartida,  // F3
    CopiaLinies, EnganxaLinies, EditaCella  // Insert
};
tKDALIRAccio AccioBoto2LinA(const tKDALIREstatBarra& parEstat);
tKDALIRAccio AccioF2(const tKDALIREstatBarra& parEstat);
tKDALIRAccio AccioF3(const tKDALIREstatBarra& parEstat);
tKDALIRAccio AccioINS(const tKDALIREstatBarra& parEstat);
