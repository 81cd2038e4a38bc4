#pragma once
// The steps a report statement goes through before it runs, always in this order: option
// placeholders, the real-number macro, the MySQL rewrite, the select-only guard. They keep no
// state and need no report, so any part of the program may call them.
#include <QString>

#include <functional>

struct tZ72Opcions;
class tZ72DadesDeThread;

// Walks the "[name]" placeholders of a text in one forward pass: the text between them is copied,
// and for each placeholder `afegeix` is called with its name and the result so far, to append what
// replaces it (nothing: the placeholder disappears). A "[" without "]" disappears, and so does every
// later "["; inserted text is never scanned again.
QString ReemplacaMarcadors(const QString& text,
                           const std::function<void(const QString& clau, QString& resultat)>& afegeix);

// Replaces "[name]" placeholders from the option list in one forward pass: dates as 'yyyy-mm-dd',
// numbers with "." as decimal separator, texts quoted by the data layer (after "LIKE " a starts-with
// pattern), anything else NULL; an unknown name disappears with its brackets, a "[" without "]"
// disappears. The texts of "sql" and "expresion_..." are SQL themselves: their own placeholders are
// replaced before they go in, and "expresion_condiciones" goes in between parentheses ("(1=1)" when
// empty). Inserted values are never scanned again. Raises Exception when those SQL options refer
// to each other in a cycle or nest too deep.
QString AdaptaSQLSegonsOpcions(const QString& parSQL, const tZ72Opcions& parOpcions);

// "{STRING_TO_REAL(x)}" as the engine's conversion of a text to a number, decimals kept (0 for a text that is no
// number on Firebird); nothing without a thread context; a macro without ")}" is left as written.
QString AdaptaSQLaFnQ8(const QString& parSQL, const tZ72DadesDeThread* parThreadZ72Ptr);

// On MySQL only: KDFACANT and KDLINANT read the previous year's company database, IIF( becomes IF(
// and TRUNC(x) TRUNCATE(x,0) (TRUNC(x,n) keeps its arguments), outside string literals.
QString AdaptaSQLaMySQL(const QString& parSQL, const tZ72DadesDeThread* parThreadZ72Ptr);

// The statement when it is a SELECT; an empty text otherwise.
QString AdataSQLaNomesLectura(const QString& vSelectSQL);
