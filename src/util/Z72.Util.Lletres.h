#pragma once
#include "Z72.Util.Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Amounts, days and month names in words, amounts with separators, sub-account expansion and
// the marked current time: the formatting routines that documents, reports and screens share.
// Every word comes from the language texts by id (idioma 0 interface, 1 to 3 report languages).

// Text ids of the words beyond the classic set: zero, the minus word, the "de" between a
// round number of millions and the currency, the refusal of an amount too large to write,
// and the singular cents word.
constexpr int IdTextZero = 30042;
constexpr int IdTextMenys = 30043;
constexpr int IdTextDeMilions = 30044;
constexpr int IdTextImportMassaGran = 30045;
constexpr int IdTextCentimSingular = 30058;

// The largest integer part written in words (ten digits).
constexpr qint64 MaximEnterEnLletres = 9999999999;

// The amount in words, rounded to 2 decimals, as one line of text with single blanks.
// Raises ConversionError (text IdTextImportMassaGran of the interface language) when the
// integer part has more than ten digits.
QString TextImportEnLletres(int idioma, Money import);

// Line linia (1, else 2) of the amount in words split at fixed width amplada: line 1 up to the
// last blank within the width, line 2 the rest filled with "="; a short text goes whole onto
// line 1 filled with "=" and line 2 is all "=". Raises as TextImportEnLletres.
void ImportEnLletres(int linia, int amplada, int idioma, QString& text, Money import);

// The day of the month of data in words; empty for an invalid date.
void DiaEnLletres(int idioma, QString& text, const QDate& data);

// Month name of a report language (text 200 + mes, 304 + mes for the alternative form), all in
// upper case or with only its first letter in upper case; empty for a month outside 1..12.
void DonaNomMesLlistat(int mes, bool majuscules, bool alternatiu, QString& text, int idioma);

// Month name of the interface language (text 300 + mes, or its hint part with ambHint), as read
// when complet, else its first character kept and the rest in lower case.
void DonaNomMesInterficie(int mes, bool complet, bool ambHint, QString& text);

// The amount as "###,###,###,##0.00" with the local separators; empty for zero unless forca.
QString FormataImport(bool forca, Money import);

// FormataImport when the amount fits digits characters with separators (strictly between
// -10^(digits-2) and 10^(digits-1)), otherwise its shortest decimal text without separators.
void FormataImportAjustat(int digits, bool forca, QString& text, Money import);

// Full length of an accounting sub-account code for a product: 6 for "HOSKET", else 8.
int LongitudSubcompte(const QString& nomPrograma);

// An abbreviated sub-account code expanded to its full length ("43.1" and "4301" give
// "43000001"); a code of only zeros gives the empty text.
QString ExpandeixSubcompte(const QString& codi, int longitud = 8);

// The time of ara as "hh:mm"; when ara's date is later than the working date dataUsuari, the
// first hour digit 0, 1 or 2 becomes "A", "B" or "C", so times taken while working on a past
// date sort after "23:59".
void DonaHoraActualMarcada(QString& text, const QDate& dataUsuari, const QDateTime& ara);
// The same for the current time.
void DonaHoraActualMarcada(QString& text, const QDate& dataUsuari);
