#pragma once
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Money.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class tZ72DadesDeThread;

// What the article window's operations page shows beside the stored line: the movement letter,
// the document text, the net unit price and the amounts of a KDLIN row, the document kind and
// caption of a channel, the statement of a document's lines and the grid filter a user types.
// No windows here and no queries but the ones named.

// The movement letter of a line's channel (a blank for an unknown one).
QString LletraMovimentOperacio(const QString& parCanal, tZ72DadesDeThread* parThread);

// The document column: which number names the line's document for its channel and letter.
QString DocumentOperacio(const QString& parCanal, const QString& parSerie, const QString& parNumAlbara,
                         const QString& parNumFacturaProveidor, const QString& parNumDocument,
                         const QString& parLletra);

// The values the net unit price is worked out from.
struct tKDPreuNetOperacio {
    QString Canal;
    Money PreuUnitari;            // L_P_UNIT
    Money DescompteLinia;         // L_DTO (99 reads as 100)
    Money DescompteGeneral;       // L_DTO_GEN
    qint64 NumeroClientProveidor = 0;
    bool DepartamentEspecial = false;  // the article's section is special for the line's VAT type
    int DecimalsPreu = 2;         // I_DEC_PREC
};
// The net unit price of a line: the unit price less the line discount and, but for a special
// department or a "C4" line without customer, the general discount; each step taken to four
// decimals and rounded to the price decimals. "OC", "OS" and "MA" lines keep the unit price.
Money CalculaPreuNetOperacio(const tKDPreuNetOperacio& parLinia);
// The amount of a quantity at a net price, to four decimals, as its shortest text; empty for a
// zero quantity.
QString ImportOperacio(Money parPreuNet, Money parQuantitat);

// Document kind of a channel from its second character: 4 invoice, 2 order, 3 delivery note,
// 1 quotation ("0" or "#"), else 0 (template).
int TipusDocumentCanal(const QString& parCanal);
// The language text that captions the document panel for a channel (0: none).
int TextTitolOperacio(const QString& parCanal);
// Channels whose lines the document panel lists (sales documents only in this product).
bool CanalAmbLiniesDocument(const QString& parCanal);
// The lines of one document with their articles, in line order (parameters CANAL, SERIE, NUMDOC).
QString SQLLiniesDocumentOperacio();

// A total of the summary page: the amount with thousands separators and parDecimals decimals,
// empty for zero.
QString TextImportResum(Money parImport, int parDecimals);

// --- Grid filters typed by users ------------------------------------------------------------------
// A filter is one condition over the columns of one company table, read by the expression
// grammar (never passed to the engine as typed). For a grid whose rows come from a statement,
// the condition is put on the table's row with the same key as the grid's row, so it may name
// any column of the table whether the statement shows it or not.
struct tKDFiltreReixa {
    bool Ok = false;
    QString SQL;             // the condition to add to the grid (empty for an empty filter)
    QVariantMap Parametres;  // its literals
    QString Error;           // when refused: why, naming the word refused
};
// Reads parCondicio against parNomTaula's columns. parCampsClau (the grid's key fields, all of
// them the table's) links the grid's row, written as parAliesReixa.<field>, to the table's; empty
// when the grid's rows are the table's own and the columns are written bare.
tKDFiltreReixa LlegeixFiltreReixa(tZ72DadesDeThread* parThread, const QString& parNomTaula, const QString& parCondicio,
                                  const QStringList& parCampsClau = {},
                                  const QString& parAliesReixa = QStringLiteral("Q"));
// Whether a typed filter can be used for the table: the grammar reads it and the engine prepares
// "SELECT ... FROM table WHERE condition" (nothing is fetched). parMotiu gets why not.
bool ComprovaFiltreReixa(tZ72DadesDeThread* parThread, const QString& parNomTaula, const QString& parCondicio,
                         QString* parMotiu = nullptr);
