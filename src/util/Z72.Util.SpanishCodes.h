#pragma once
#include <QString>

// Small Spanish code tables answered without any data file: provinces, the control digits
// of a 20-digit bank account (CCC) and the period codes of the payroll tables.

// Upper-case name of the province with statistical code 1 to 52; empty for any other code.
QString DonaNomProvincia(int code);

// One control digit of the CCC scheme (modulus 11) for a text of up to ten digits.
QString DigitControlModul11(const QString& digits);

// True when a 20-digit account's two control digits are right, or when the text is blank.
bool ValidaCompteBancari(const QString& account);

// Two-character payroll period code of index 0 to 21; empty for any other index.
QString DonaCodiPeriode(int index);
