#pragma once
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct tZ72DefinicioCamp;
namespace dal {
class Connection;
class Transaction;
}

// SQL routines with the program's conventions. A connection argument of nullptr stands for the
// company connection of the main context (GLOB().ThreadPrincipal): only from the main thread.
// Statement routines answer false on any error and never raise; every value goes in as a
// parameter. One-row fetches append the row-limit escape "{LIMIT(1)}".

// Runs each non-empty element as one statement in a transaction of its own. By default a DROP
// of an object that does not exist counts as done; parNoIgnorarErrorsDrop makes it an error.
bool ExecutaScriptSQL(const QStringList& parSentencies, dal::Connection* parConnexio = nullptr,
                      bool parNoIgnorarErrorsDrop = false);
// Runs each element as one statement with the option list as parameters.
bool ExecutaSQLAmbParametres(const QStringList& parSentencies, const tZ72Opcions& parParametres,
                             dal::Connection* parConnexio = nullptr);
// The same in a given transaction (nullptr: one made and freed here).
bool ExecutaSQLAmbParametresTransaccio(dal::Transaction* parTransaccio, const QStringList& parSentencies,
                                       const tZ72Opcions& parParametres, dal::Connection* parConnexio = nullptr);
// A text as an SQL string literal: O'Neil gives 'O''Neil'.
QString CometesSQL(const QString& parText);
// A statement as it may be logged: the content of every quoted text ('…' and "…", an
// unclosed one to the end) replaced by "***", so typed passwords and personal data stay out.
QString EmmascaraLiteralsSQL(const QString& parSentencia);

// The first row of a SELECT, one value per column (a blob as its text); empty on a closed
// connection or no row. Errors of the query raise Exception.
void DonaPrimeraFila(const QString& parSelect, dal::Connection* parConnexio, tZ72ArrayOfVariant& parValors);
void DonaPrimeraFilaAmbParametres(const QString& parSelect, const tZ72Opcions& parParametres,
                                  dal::Connection* parConnexio, tZ72ArrayOfVariant& parValors);
// The first row as an option list by column name; blob columns only with parAmbMemos, and the
// column OBSERVACIO always as text.
void DonaPrimeraFilaComOpcions(const QString& parSelect, const tZ72Opcions& parParametres,
                               dal::Connection* parConnexio, tZ72Opcions& parValors, bool parAmbMemos);

// A date as "yyyy-mm-dd", in quotes when asked.
QString DataSQL(bool parAmbCometes, const QDate& parData);

// A field as an expression that is never NULL: a nullable, non-date field wrapped in
// COALESCE(field,default) (0, 0.00.. or ''), any other field as its name.
QString CampAmbCoalesce(const tZ72DefinicioCamp& parCamp);
// Wraps every nullable, non-date field of the main context's dictionary table parNumTaula that
// appears in the expression (a whole name, any case, outside quoted literals and names) in
// COALESCE(field,default).
QString AfegeixCoalesceCampsNuls(const QString& parExpressio, int parNumTaula);
