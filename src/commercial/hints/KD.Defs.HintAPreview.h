#pragma once
// The commercial module's record cards of report previews: the recognition of the record a
// printed value refers to (by the report's variable and column names, and the company table
// dictionary for other columns) and the card of a record, read with one bound query.
#include "Z72.Core.Dictionary.h"
#include "Z72.Defs.HintAPreview.h"

#include <QString>
#include <QVariant>

#include <memory>

class tKDFila;
class tLLAvaluador;
class tZ72DadesDeThread;

// The data a recognition reads: the current row of the report's query and of its memory table
// (nullptr: the report has none), the query's text, the report's document name option, the
// dictionary and the context whose company settings apply.
struct tKDHintAPreviewFonts {
    const tKDFila* Query = nullptr;
    const tKDFila* Taula = nullptr;
    QString SQL;
    bool HiHaNombreDocumento = false;
    QString NombreDocumento;
    const tZ72DefTaules* Taules = nullptr;
    tZ72DadesDeThread* Context = nullptr;

    // The memory table when the report has one, else the query.
    const tKDFila* Conjunt() const { return Taula ? Taula : Query; }
};

// Key text forms.
QString KDHintEsquerra(const QString& parText, int parLongitud);  // trimmed, blank-padded on the left, cut to n
QString KDHintDreta(const QString& parText, int parLongitud);     // trimmed, blank-padded on the right, cut to n
// A value as a card or key shows it: empty for null, a date as "dd/MM/yyyy", a text without the
// blanks a fixed-length column pads it with.
QString KDHintTextValor(const QVariant& parValor);
// A row's field as text: empty for null or absent; a date as its own text.
QString KDHintText(const tKDFila* parFila, const QString& parCamp);
// A row's date field as "yyyymmdd" (empty when it is not a date).
QString KDHintDataText(const tKDFila* parFila, const QString& parCamp);
bool KDHintTeCamp(const tKDFila* parFila, const QString& parCamp);
bool KDHintEsNul(const tKDFila* parFila, const QString& parCamp);
// The dictionary index of a table, -1 when the dictionary has none of that name.
int KDHintNumTaula(const tZ72DefTaules* parTaules, const QString& parNom);

// The recognition of a name (the expression, already tested and without qualifier) with its data.
bool KDReconeixHintAPreview(const QString& parNom, const QVariant& parValor, const tKDHintAPreviewFonts& parFonts,
                            qint32& parTaula, QVariant& parClau);
// The data sets of a report seen through its evaluator (query, memory table, options, dictionary
// of the main thread).
tKDHintAPreviewFonts KDFontsHintAPreview(tLLAvaluador& parAvaluador, std::unique_ptr<tKDFila>& parQuery,
                                         std::unique_ptr<tKDFila>& parTaula);

// The recognition hook: tests the expression, drops any qualifier and recognises the record.
bool KDHintAPreviewText(const QString& parExpressio, const QVariant& parValor, tLLAvaluador& parAvaluador,
                        QVariant& parClau, qint32& parTaula);

// The card of a record on a context's company (the common database for users); false when the
// table has no card or the record no longer exists.
bool KDDadesHintAPreview(tZ72DadesDeThread& parContext, int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades);
// The card hook, on the main thread's context.
bool KDHintAPreviewDades(int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades);

// The document key parts: channel (2), series (1), number (6, or 25 for "P3") and party (6), trimmed.
struct tKDClauDocument {
    QString Canal, Serie, Numero, Part;
};
tKDClauDocument KDPartsClauDocument(const QString& parClau);
// The receipt key parts: series (1), number (6), date "yyyymmdd" (8), party (6), trimmed.
struct tKDClauRebut {
    QString Serie, Numero, Data, Part;
};
tKDClauRebut KDPartsClauRebut(const QString& parClau);

// Colour bases of the cards (0x00BBGGRR).
inline constexpr TColor KDHintVerd = 358917, KDHintVermell = 234, KDHintPorpra = 8388736, KDHintBlau = 15365376;
