#pragma once
// Consumption documents: articles that leave stock without being sold, taken by a customer
// account or, with account 0, consumed internally by the manufacturing order of the same number.
// A document has no header row: it is the set of KDLIN rows of channel "C4", series "A" and one
// internal number L_NUM_DOC, each row repeating the header values. The user knows it by account
// and L_NUM_ALB; this module always reads, replaces and deletes it by L_NUM_DOC, so another
// document that carries the same account and number is never touched. Every value from outside
// reaches the engine bound.
#include "Z72.Util.Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

inline const QString CanalConsum = QStringLiteral("C4");
inline const QString SerieConsum = QStringLiteral("A");
// Numbers stay below this (six digits).
inline constexpr qint64 LimitNumeroConsum = 999999;
// Characters of the description column; a long description takes a continuation row.
inline constexpr int LongitudDescripcioConsum = 30;

// One line as the user sees it (a long description is whole here).
struct tKDLiniaConsum {
    QString Codi;        // empty or "0": a text-only line
    QString Descripcio;  // up to 60 characters with long descriptions, 30 without
    Money Quantitat;
    Money Cost;          // unit cost
    QDate Data;
    QString Seccio;      // empty: none
    QString Adic1, Adic2;  // line variables (lot in Adic2, serial number over both)
    int Magatzem = 0;    // warehouse the goods leave from (0: none)
    Money Fase;          // phase, for account 0
    // The row's stock status: false ("0") keeps the line from moving stock whatever its date (a
    // line pasted from one that moved none); a negative number or an earlier year moves none
    // either way.
    bool MouStock = true;
};

struct tKDDocumentConsum {
    qint64 Compte = 0;   // customer account; 0 internal consumption
    qint64 Numero = 0;   // L_NUM_ALB; negative: the lines move no stock
    qint64 NumDoc = 0;   // L_NUM_DOC, the identity
    bool Tancat = false;
    QString Usuari;      // who saved it last
    qint64 Venedor = -1; // the account's salesman (-1: none)
    // The header's warehouse: with several warehouses and no warehouse column every line leaves
    // from it; none: each line's own.
    std::optional<int> Magatzem;
    QList<tKDLiniaConsum> Linies;
};

struct tKDOpcionsConsum {
    bool DescripcioLlarga = false;  // the pair of line variables is the long description
    bool MultiMagatzem = false;
    QDate IniciExercici;            // lines dated before it move no stock
    QString Usuari;                 // the user who saves
    // A new document: its internal number must still be free (another workstation or the quick
    // entry may have taken it meanwhile); its rows are never replaced.
    bool NomesNumeroLliure = false;
    // The company whose lines carry user-defined fields (null: none are kept). The values the
    // document's stored rows hold are read before the rows are replaced and written into every
    // new row, inside the save's own transaction; the save's connection is its company connection.
    tZ72DadesDeThread* CampsExtra = nullptr;
    // Runs just before those values are written (a test makes the save fail there).
    std::function<void()> OnAbansCampsExtra;
    // Asked, with their names, when the rows name masters that do not exist (the account, its
    // salesman, sections, articles): true creates them as minimal records inside the save's
    // transaction. Without it, or answered false, the save fails and names them.
    std::function<bool(const QStringList&)> OnConfirmaMestres;
};

// The numbers of a new document. Without a typed number: the account's highest number plus 1,
// and the highest internal number of all consumptions (absolute values) plus 1; false when either
// reaches the limit. With a typed number it stays and only the internal number is given.
bool NumerosNouConsum(dal::Connection& parConnexio, qint64 parCompte, std::optional<qint64> parNumeroTeclejat,
                      qint64& parNumero, qint64& parNumDoc, QString* parError = nullptr);

// Replaces the stored rows of document parDocument.NumDoc by its lines, in one transaction:
// lines numbered 1, 2, 3 ..., continuation rows for long descriptions, no stock for a negative
// number or a date before the fiscal year, the lines' user-defined fields kept (see CampsExtra).
// Consumed serial numbers leave KDNFA when parNumerosSerie. False with the engine's reason,
// nothing changed.
// With NomesNumeroLliure and the number taken: false, nothing changed and *parNumeroOcupat true.
bool GravaConsum(dal::Connection& parConnexio, const tKDDocumentConsum& parDocument, const tKDOpcionsConsum& parOpcions,
                 bool parNumerosSerie = false, QString* parError = nullptr, bool* parNumeroOcupat = nullptr);

// The document of that internal number, continuation rows merged; none when it has no row.
std::optional<tKDDocumentConsum> LlegeixConsum(dal::Connection& parConnexio, qint64 parNumDoc);

// The internal number of the account's document parNumero (the lowest when several share it).
std::optional<qint64> BuscaConsum(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumero);

enum class tKDMovimentConsum { Primer, Anterior, Seguent, Ultim };
// The account's first, previous, next or last document by internal number (parNumDoc is the
// document shown, ignored for first and last); none when there is no such document.
std::optional<qint64> MouConsum(dal::Connection& parConnexio, qint64 parCompte, qint64 parNumDoc,
                                tKDMovimentConsum parMoviment);

// Deletes the rows of that internal number in a transaction of its own; false with the reason
// when the engine refused (nothing deleted).
bool EsborraConsum(dal::Connection& parConnexio, qint64 parNumDoc, QString* parError = nullptr);

// Closes (1) or reopens (0) every row of the document; false on failure.
bool TancaConsum(dal::Connection& parConnexio, qint64 parNumDoc, bool parTancat, QString* parError = nullptr);

// The description of the manufacturing order parNumDoc (its first component line, channel "OC").
QString DescripcioOrdreFabricacio(dal::Connection& parConnexio, qint64 parNumDoc);

// A serial number over the two line variables: 8 characters in the first, 8 in the second.
void DivideixNumeroSerie(const QString& parNumero, QString& parAdic1, QString& parAdic2);
// Back: the first padded to 8 with blanks, then the second.
QString UneixNumeroSerie(const QString& parAdic1, const QString& parAdic2);

// A unit cost under the purchase price factor of the article's section (S_FOCPUNIT, parFormula):
// the cost multiplied by what the formula gives for the article and the account. A blank
// formula, one that gives 0 (no section sells at no cost) or one that cannot be evaluated leaves
// the cost as it is. The window's lines and the quick entry price through here.
Money CostAmbFactorSeccio(dal::Connection& parConnexio, const QString& parCodi, qint64 parCompte, Money parCost,
                          const QString& parFormula);

// The logical lock's id of a document being changed (see tZ72BDLock).
QString IdBloqueigConsum(qint64 parNumDoc);
