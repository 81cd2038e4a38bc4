#pragma once
#include "Z72.Core.Data.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

// Conditions and value expressions typed by users (the global change, the global edit's saved
// condition) are read by this small grammar of our own and never reach the engine as typed:
//   column names of one table, numbers, 'texts' ('' for a quote; 'dd/mm/yy' is a date),
//   NULL, CURRENT_DATE, + - * / ||, = <> != < <= > >=, AND OR NOT, IS [NOT] NULL,
//   [NOT] LIKE, [NOT] BETWEEN .. AND .., [NOT] IN (literals), parentheses, and the scalar
//   functions both engines have (UPPER, LOWER, TRIM, COALESCE, NULLIF, ABS, ROUND, FLOOR,
//   CEILING, MOD, CHAR_LENGTH, LEFT, RIGHT, REPLACE, LPAD, RPAD).
// Anything else (another table, a sub-query, SLEEP, a quoted name, a comment, ";") is refused
// with the offending word. The text given back is the engine's SQL with every literal a
// parameter, so no typed text can change what the statement does.
struct tZ72ExpressioUsuari {
    bool Ok = false;
    QString SQL;             // the expression for the engine, with ":<prefix><n>" parameters
    QVariantMap Parametres;  // the literals, by parameter name
    QString Paraula;         // when refused: the word that was refused (empty at the end of the text)
    QString Error;           // when refused: a message for the user naming that word
};

// Reads parText against the columns allowed (any case; written upper-cased). parColumna, when
// given, writes a column into the SQL (to wrap it, say); parPrefix names the parameters.
tZ72ExpressioUsuari LlegeixExpressioUsuari(const QString& parText, const QStringList& parColumnes,
                                           dal::Engine parEngine, const QString& parPrefix = QStringLiteral("U"),
                                           const std::function<QString(const QString&)>& parColumna = {});
