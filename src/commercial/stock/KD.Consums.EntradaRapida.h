#pragma once
// The consumption tools beside the window: the list of an account's documents its search shows,
// and the quick entry, which books one article line after line to many accounts and documents.
// A quick-entry line is written at once as rows of a consumption document (see KD.Consums.h): its
// rows in one transaction, under the document's logical lock, the internal and line numbers
// taken again when another workstation took them first. Every value reaches the engine bound.
#include "KD.Consums.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// One document of an account as its search lists it.
struct tKDConsumLlistat {
    qint64 Numero = 0;   // L_NUM_ALB
    QString Descripcio;  // of its first line
    qint64 NumDoc = 0;
    bool operator==(const tKDConsumLlistat&) const = default;
};
// The account's documents (only the open ones when parNomesOberts: a document is open while its
// first line is), those whose first line moves stock first, then by internal number; one entry
// per document, so two documents sharing a number both appear.
QList<tKDConsumLlistat> LlistaConsums(dal::Connection& parConnexio, qint64 parCompte, bool parNomesOberts);

// The number the quick entry proposes for the account's next document: its highest plus 1, and 1
// for its first.
qint64 ProposaNumeroConsum(dal::Connection& parConnexio, qint64 parCompte);
// Whether the account's document of that number exists and is closed.
bool ConsumTancat(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumero);

// A lot of the article, as its stock stands.
struct tKDPartidaConsum {
    QString Partida;
    QDate Data;
    Money Existencies;
};
// One row a quick-entry line becomes.
struct tKDFilaRapida {
    QString Partida;  // empty: no lot
    Money Quantitat;
    Money Caixes;
    bool operator==(const tKDFilaRapida&) const = default;
};
// Spreads a quantity over the article's lots (given oldest first): lots without stock are
// skipped, each lot gives what it has until the quantity is covered, and what no lot covers goes
// on a row without lot. A negative quantity (goods coming back) goes whole to the first lot with
// stock, or without lot when there is none. Never empty.
QList<tKDFilaRapida> RepartiexPartides(const QList<tKDPartidaConsum>& parPartides, Money parQuantitat);
// The lots of an article, oldest first (on equal dates the smallest stock first, then by lot).
QList<tKDPartidaConsum> PartidesArticle(dal::Connection& parConnexio, const QString& parCodi);

// The article as the quick entry proposes its line: description, section, average cost (0 when
// the article has none; the price proposed is it under the section's factor, see
// CostAmbFactorSeccio) and units per box.
struct tKDArticleRapida {
    QString Codi, Descripcio;
    QString FormulaQuantitat;  // its section's quantity formula (S_FORCAN), empty without one
    QString FormulaPreu;       // its section's purchase price factor (S_FOCPUNIT), empty without one
    std::optional<qint64> Seccio;
    Money CostMig;
    Money UnitatsCaixa;
};
std::optional<tKDArticleRapida> LlegeixArticleRapida(dal::Connection& parConnexio, const QString& parCodi);
// The quick entry's description as its field opens: the text up to the first "_", and what
// followed it after a blank (the caret on that blank, typing over it) or nothing when the "_"
// ended it (typing inserts). Cursor is -1 without "_".
struct tKDDescripcioRapida {
    QString Text;
    int Cursor = -1;
    bool Sobreescriure = false;
    bool operator==(const tKDDescripcioRapida&) const = default;
};
tKDDescripcioRapida DescripcioAEditarRapida(const QString& parDescripcio);
// The longest measures text beside a description whose caret is at parCursor: description,
// blank and measures fill the row's 30 characters.
int LongitudMidesRapida(int parCursor);

// The account: its name and the warehouse it consumes from (its own, else its salesman's, else 0).
struct tKDCompteRapida {
    QString Nom;
    int Magatzem = 0;
};
std::optional<tKDCompteRapida> LlegeixCompteRapida(dal::Connection& parConnexio, qint64 parCompte);

struct tKDLiniaRapida {
    QDate Data;
    QString Codi;        // "0": a line without article
    QString Descripcio;  // description and measures, as they go to the row
    qint64 Compte = 0;   // 0: internal consumption of the manufacturing order of the same number
    qint64 Numero = 0;   // L_NUM_ALB; negative: the rows move no stock
    int Fase = 0;        // account 0 only, 1 to 9
    Money Caixes;
    Money Quantitat;
    Money Preu;
    std::optional<qint64> Seccio;
    int Magatzem = 0;
    QString Usuari;
};
struct tKDOpcionsRapida {
    bool Tracabilitat = false;  // quantities go to the article's lots
    bool Caixes = false;        // box quantities travel in L_ADIC1
    int Intents = 5;            // tries when another workstation takes the numbers first
    // The company whose lines carry user-defined fields (null: none). The new rows take the
    // values the document's stored rows hold, in the line's own transaction, as the window's
    // save gives them to every line; the writing connection must be its company connection.
    tZ72DadesDeThread* CampsExtra = nullptr;
};
enum class tKDResultatRapida {
    Gravada,    // the line's rows are written
    Tancat,     // the document is closed: nothing written
    Bloquejat,  // another workstation is changing the document: nothing written
    Ocupat,     // the numbers were taken on every try: nothing written
    Error,      // the engine refused: nothing written (the reason in parError)
};
// Writes one confirmed line as its rows (one, or one per lot with traceability). parNumDoc gets
// the document's internal number when written.
tKDResultatRapida GravaLiniaRapida(dal::Connection& parConnexio, const tKDLiniaRapida& parLinia,
                                   const tKDOpcionsRapida& parOpcions, QString* parError = nullptr,
                                   qint64* parNumDoc = nullptr);
