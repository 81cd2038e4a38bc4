#pragma once
#include "Z72.Controls.DBGridDades.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class tZ72DadesDeThread;
class tZ72MissatgeEvent;
struct tZ72TaulaMemoriaBusca;
namespace dal {
class Connection;
}

// The lookup dispatcher: every field asks the main window for its lookup with the message
// WM_BuscaF3 (1135: WParam the lookup code, LParam the F2 flag); the main window's handler
// passes it here. The dispatcher looks at the focused control, opens the matching picker
// (mostly the search window, on a dictionary table, a filtered one or a list built in memory)
// and writes the chosen value back into that control.

// Replies of a lookup request.
inline constexpr int BuscaF3Res = 0;         // nothing was opened
inline constexpr int BuscaF3Triat = 1;       // a row (or an answer) was chosen
inline constexpr int BuscaF3NoIniciada = 2;  // the lookup cannot start
inline constexpr int BuscaF3Cancelada = 2;   // the payment-terms assistant was cancelled

// How the value written back is taken from the chosen row.
enum class tZ72ValorBuscaF3 {
    Valor,               // the first column
    Columna2,            // the second column
    NumeroAmbSigne,      // the number, with "-" in front when the row is a supplier (KDPRO)
    PrefixICodi,         // the amount before the payment-method code, then the chosen code
};

// Everything one request prepares for the search window. Destroying it frees the memory
// list and cuts the dictionary back to the length it had when the request started.
struct tZ72PreparacioBuscaF3 {
    tZ72PreparacioBuscaF3();
    ~tZ72PreparacioBuscaF3();
    tZ72PreparacioBuscaF3(const tZ72PreparacioBuscaF3&) = delete;
    tZ72PreparacioBuscaF3& operator=(const tZ72PreparacioBuscaF3&) = delete;

    QStringList Taules;
    QList<tZ72ConficioFiltreBusca> FiltresExterns;
    QString CampCerca;
    QString ValorInicial;
    QString Prefix;                 // amount kept in front of the chosen payment method
    bool MostrarF2 = false;
    bool MostrarEsborrarRegistre = false;
    bool MantenirFiltreSeccionsArticles = false;
    QString MostrarClientsDeVenedor;
    dal::Connection* ConnexioEspecial = nullptr;  // not owned, except through TaulaMemoria
    tZ72ValorBuscaF3 Resultat = tZ72ValorBuscaF3::Valor;
    std::unique_ptr<tZ72TaulaMemoriaBusca> TaulaMemoria;

    // Set by PreparaBuscaF3: the dictionary and its length on entry.
    tZ72DadesDeThread* Context = nullptr;
    size_t LongitudDiccionari = 0;
};

// Prepares the search window's settings for a code (search-window lookups only: the table
// lookups, the memory lists and the dictionary indexes). Answers -1 when the window is to be
// shown, else the request's reply (BuscaF3Res: no such lookup; BuscaF3NoIniciada).
int PreparaBuscaF3(int parCodi, int parParametre2, QWidget* parF, tZ72DadesDeThread& parContext,
                   tZ72PreparacioBuscaF3& parPreparacio);

// The value written back for a chosen row (parValor its first column, parColumna2 its second,
// parTaula its table).
QString ValorResultatBuscaF3(const tZ72PreparacioBuscaF3& parPreparacio, const QString& parValor,
                             const QString& parColumna2, const QString& parTaula);

// Writes a chosen value into the focused control parF (the string grid's editor for a grid or
// its cell site); parCLinea >= 0 also sets the edit's "Tag" property. False when parF takes no
// value.
bool EscriuResultatBuscaF3(QWidget* parF, const QString& parValor, int parCLinea = -1);

// Handles one lookup request for the focused control; answers the reply (BuscaF3Triat when a
// value was chosen and written back). Pickers that are not part of the program yet, and tables
// of products not installed here, say so in a message and answer BuscaF3Res.
qint64 ExecutaBuscaF3(int parCodi, int parParametre2);
// The same for a value that lives in no framework control (a plain table's cell): parValor starts
// the search and receives the value chosen; parArticle gives the serial-number and lot lists
// their article (empty: every one).
qint64 ExecutaBuscaF3Valor(int parCodi, int parParametre2, QString& parValor, const QString& parArticle = QString());
// The main window's handler of WM_BuscaF3: runs the request of the message (WParam the code,
// LParam the F2 flag) and puts the reply in its Resultat. False, touching nothing, for a
// message of another kind.
bool ExecutaBuscaF3(tZ72MissatgeEvent& parMissatge);
