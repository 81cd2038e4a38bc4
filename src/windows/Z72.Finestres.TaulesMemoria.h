#pragma once
#include "Z72.Core.Dictionary.h"

#include <QString>
#include <memory>

class LocalConnection;
class MemoryTable;
class QWidget;
class tZ72DadesDeThread;

// Lists of the lookup dispatcher that are no database table (countries, periods, banks, lots,
// serial numbers...): each one is built for one request as a memory table in a local SQLite
// connection, described by a temporary entry appended to the dictionary, so the search window
// lists it like any other table.

// Colours of the lists (0x00BBGGRR).
inline constexpr quint32 ColorLlistaBlau = 0xEA7500;     // (0, 117, 234)
inline constexpr quint32 ColorLlistaMarro = 0x004080;    // (128, 64, 0)
inline constexpr quint32 ColorLlistaVerd = 0x057A05;     // (5, 122, 5)
inline constexpr quint32 ColorLlistaLila = 0x800080;     // (128, 0, 128)
inline constexpr quint32 ColorLlistaVermell = 0x0000EA;  // (234, 0, 0)

// A field that is no framework control (a plain table's cell) names the article of its serial
// numbers and lots in this property.
inline constexpr char kPropArticleBuscaF3[] = "ArticleBuscaF3";

// One list built for a request: owns its local connection (and with it the table).
struct tZ72TaulaMemoriaBusca {
    tZ72TaulaMemoriaBusca();
    ~tZ72TaulaMemoriaBusca();
    tZ72TaulaMemoriaBusca(const tZ72TaulaMemoriaBusca&) = delete;
    tZ72TaulaMemoriaBusca& operator=(const tZ72TaulaMemoriaBusca&) = delete;

    std::unique_ptr<LocalConnection> Connexio;
    MemoryTable* Taula = nullptr;
    QString CampCerca;   // the column the search starts on; empty: the window's default
    bool TreuF2 = false; // the list has no new-record button
};

// What building a list came to.
enum class tZ72ResultatTaulaMemoria {
    NoEsLlista,  // the code names no memory list
    Creada,      // the entry was appended and the table filled
    Refusada,    // the list cannot start (no usable focused control): the request replies 2
};

// Whether the code is one of the memory lists.
bool EsCodiTaulaMemoria(int parCodi);

// Builds the list of parCodi for the focused control parF (may be null): appends its entry at
// the end of parContext's dictionary and creates and fills the table in a new local connection
// held by parTaula. On Refusada nothing is appended. The caller cuts the dictionary back.
tZ72ResultatTaulaMemoria CreaTaulaMemoriaBusca(int parCodi, QWidget* parF, tZ72DadesDeThread& parContext,
                                               tZ72TaulaMemoriaBusca& parTaula);

// The dictionary entry describing the accounting sub-accounts ("JXSBC": S_NUMERO, S_CONCEPTO),
// used over the accounting database and for the built-in chart of accounts.
tZ72DefTaula DefinicioSubcomptesComptabilitat();
