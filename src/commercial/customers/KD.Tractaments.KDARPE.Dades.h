#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

// The special prices of one party (a customer, the customer's group, or a supplier) as the
// special prices window edits them: rows of KDAPE that give an article a price and a discount,
// or a whole section a discount. Loading, the row checks, saving in one transaction and the
// strict reading of rows pasted from the clipboard live here; the window only paints them.

// Whose prices: the party kind and its number.
struct tKDPartPreusEspecials {
    enum Tipus { Client, Grup, Proveidor };
    Tipus Part = Client;
    int Numero = 0;
};

// One grid row, as shown: key "A" (article) or "S" (section), the code (article code or
// section number), the description, the reference, the price and the discount texts.
struct tKDFilaPreuEspecial {
    QString Clau;
    QString Codi;
    QString Descripcio;
    QString Referencia;
    QString Preu;
    QString Dto;

    bool EsBuida() const;
    QStringList Cells() const { return {Clau, Codi, Descripcio, Referencia, Preu, Dto}; }
    static tKDFilaPreuEspecial DeCells(const QStringList& parCells);
};

// The clipboard format of these rows.
inline const QString FormatPortapapersKDAPE = QStringLiteral("KD72APE Ver001");
// Text ids of the window's messages.
inline constexpr int TextClauNoValida = 33276;
inline constexpr int TextArticleNoExisteix = 33277;
inline constexpr int TextSeccioNoExisteix = 33278;
inline constexpr int TextEsborrarTotsPreus = 33272;
inline constexpr int TextDescartarCanvisPreus = 33275;
inline constexpr int TextPortapapersNoValid = 33279;

// The party's rows: article rows in code order, then section rows in number order; section
// rows show no price. Prices are written with parDecimals decimals, zero as blank.
QList<tKDFilaPreuEspecial> CarregaPreusEspecialsPart(dal::Connection& parConnexio, const tKDPartPreusEspecials& parPart,
                                                     int parDecimals);

// Whether the customer's group has special prices.
bool GrupTePreusEspecials(dal::Connection& parConnexio, int parGrup);

// An article typed by its code, supplier reference or additional code ("A"), or a section by
// number ("S"): true with the found code, description and reference (articles).
bool BuscaArticleSeccio(dal::Connection& parConnexio, const QString& parClau, const QString& parText, QString& parCodi,
                        QString& parDescripcio, QString& parReferencia);

// The row check when a row is left: a key is needed, and no other row may have the same key
// and code. 0 when valid; else parTextRepeticio for a repeated row, or TextClauNoValida.
int ValidaFilaPreuEspecial(const QList<tKDFilaPreuEspecial>& parFiles, int parFila, int parTextRepeticio);

// Replaces the party's rows by the non-empty rows given, in one transaction (one prepared
// insert run per row). False, nothing changed, when the engine refused: parError has its words;
// for a missing article or section (the foreign keys) parTextFalta and parValorFalta name the
// first culprit (TextArticleNoExisteix / TextSeccioNoExisteix and its code), else 0.
bool GravaPreusEspecialsPart(dal::Connection& parConnexio, const tKDPartPreusEspecials& parPart,
                             const QList<tKDFilaPreuEspecial>& parFiles, QString* parError = nullptr,
                             int* parTextFalta = nullptr, QString* parValorFalta = nullptr);

// Whether a row read from the clipboard is sound: key "A" or "S" (or an empty row), a code of
// the key's form (an article code of up to 13 characters, a section number of up to 3 digits),
// a reference of up to 16 characters, a price that reads as an amount (or blank) and a whole
// discount of up to 2 digits (or blank). Rows may come from any program: nothing else passes.
bool FilaPortapapersValida(const tKDFilaPreuEspecial& parFila);
