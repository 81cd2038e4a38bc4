#pragma once
#include "Z72.Core.Dictionary.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QDate;

// What the table scripts of every engine have in common: the rules of a column definition
// (which columns are NOT NULL, which get a default, which kind of column a field becomes), SQL
// literals, foreign-key statements and the columns the company schema's stock objects read.
// The type names, the clause order and the rest of the SQL dialect stay with each engine.

// A value that makes no default: unassigned or Null.
bool EsSenseValorDDL(const QVariant& parValor);
// A field of the primary key (with or without key generator).
bool EsCampClau(tZ72Constraints parConstraints);
// Whether a column is NOT NULL: key fields and plain numeric fields; never a memo field.
bool EsColumnaNotNull(tZ72TipusDada parTipus, tZ72Constraints parConstraints);
// The default a column gets: its own for a field outside the key that has one (not a memo);
// the empty text for a plain text field without one; else none (an invalid QVariant).
QVariant DonaDefaultColumna(tZ72TipusDada parTipus, tZ72Constraints parConstraints,
                            const QVariant& parValorPerDefecte);

// The names an engine gives the kinds of column.
struct tZ72NomsTipusColumna {
    const char* Caracter;    // "%1": the length
    const char* Decimal;     // "%1": all digits, "%2": decimals
    const char* Enter;
    const char* EnterLlarg;  // a whole number of ten digits or more
    const char* Memo;
    const char* Data;
    const char* Hora;
    const char* DataHora;
};
// The column type of a field: text of its length; a number with decimals and money as decimal;
// a whole number under ten digits and a sub-account as whole, longer ones as long whole; memo,
// date, time and date-time as named. Raises "Falta caso de tipo" for a Boolean field.
QString DonaTipusColumna(const tZ72NomsTipusColumna& parNoms, tZ72TipusDada parTipus, quint16 parLongitud,
                         quint8 parDecimals);

// The SQL literal of a value: NULL without one, dates through parLiteralData, texts quoted with
// quotes doubled, money with a point, floating-point numbers rounded to whole ones, Booleans as 1
// or 0, anything else as a whole number.
QString DonaLiteralSQL(const QVariant& parValor, QString (*parLiteralData)(const QDate&));

// The name of a foreign key: "FOREIGN_KEY_" + parArrel + the fields of campsPart (separated by
// ";") joined by "_", cut to 31 characters.
QString DonaNomForeignKey(const QString& parArrel, const QString& campsPart);
// "ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY ... REFERENCES ... ON DELETE ... ON UPDATE
// CASCADE" for a foreign key of the table, one clause a line, without the final ";".
QString DonaSentenciaForeignKey(const QString& parNomTaula, const QString& parNomFk, const tZ72ForeignKey& parFk);

// Whether the table defines every one of the fields.
bool TeCamps(const tZ72DefTaula& parTaula, const QStringList& parCamps);
// Whether a table is one of those the stock objects hang on (KDSMA, KDFAC, KDMOV, KDTIK) and
// holds every column they read. A table of another dictionary that happens to share the name
// gets none.
bool PortaObjectesStock(const tZ72DefTaula& parDefTaula);

// The text with its line feeds written as CRLF, as every script of the drivers is.
QString AmbCRLF(const char* parText);
// "A_SAL_M01=A_SAL_M01<increment of month 1>," ... for the twelve months of one side, a line
// each; parIncrement holds "%1" for the month's number.
QString DonaColumnesMes(const char* parPrefix, const char* parIncrement);
