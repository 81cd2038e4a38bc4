#pragma once
#include <QString>

// Offline checks of tax identifiers: Spanish NIF, NIE and CIF with their control character,
// and VAT numbers of the European Union by country prefix (format and check-digit rules).
// The interactive wrappers follow the field-check convention: true to leave the field,
// false to stay in it; an accepted correction is written into the field and the result is
// still false so that the window shows it.

// Checks a Spanish identifier. It is upper-cased; on success it becomes its first eight
// characters and the control character. On failure with a known control character it is cut
// to eight characters and |expected| receives that character. With |complete| an identifier
// of eight characters receives its control character and passes. One beginning with "-" is
// accepted unchanged. Number 0 ("0", "X", "00000000") and the refused test numbers fail.
bool CalculaLletraNIF(QString& nif, bool complete, QString& expected);

// Interactive check of a Spanish identifier field. |typed| is the text the user typed, put
// back when the user declines a correction. |valid|, when given, tells whether the field now
// holds an identifier that passes the check (false for a blank field, for a number kept as
// typed after declining, and for one marked with a leading "-").
bool ValidaNIFCamp(const QString& typed, QString& field, bool tellWhenRight,
                   bool* valid = nullptr);

// Checks a VAT number by the rule of |country| (EU VAT prefix; empty or "ES" is Spain). The
// number is upper-cased and trimmed; a prefix equal to the country is kept. Where the rule
// knows a correction, the number is rewritten to it, |expectedLetter| / |expectedCheck|
// receive the missing letter / the right check and the result is false. A country without
// a rule passes.
bool ValidateVatNumber(QString& number, const QString& country, bool complete,
                       QString& expectedLetter, QString& expectedCheck);

// Interactive check of a VAT number field of a known country. |kind|: 0 no boxes, 1 questions
// when wrong, 2 information when right, 3 both. Without questions a wrong number gives false
// and the field is left as it was. |valid| as for ValidaNIFCamp.
bool ValidaNIFPais(const QString& typed, QString& field, const QString& country, int kind,
                   bool* valid = nullptr);

// --- Digit helpers -----------------------------------------------------------------------------
// A number from 0 to 18: itself below 10, otherwise less 9.
int ReduccioDigit(const QString& text);
// The sum of the digits of a text.
int SumaDigits(const QString& text);
// The ISO 7064 MOD 11,10 running product after the first |n| digits.
int ProducteModul11_10(const QString& digits, int n);
