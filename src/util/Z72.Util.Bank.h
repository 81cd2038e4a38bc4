#pragma once
#include "Z72.Util.Opcions.h"

#include <QString>

// Spanish bank accounts (CCC), Spanish IBANs, BICs and the built-in table of Spanish banks.
// The pure functions never show anything; the interactive checks (ValidaCompteCCC,
// ValidaIBAN, ValidaCompteOIBAN, ComprovaBICCompte) ask through the question hook and return
// true when the field may be left, false to keep the focus in it. An accepted correction is
// written into the in-out text and the check returns false so that the window shows it.

// --- Pure functions --------------------------------------------------------------------------
// Exactly 20 digits whose two control digits are right (the text is not trimmed).
bool EsCompteValid(const QString& account);
// Every character a digit, except "*" allowed as control digits (positions 9 and 10).
bool CompteNomesDigits(const QString& account);
QString InverteixText(const QString& text);
// Remainder of the decimal number written in |digits| divided by |modulus|, without big
// numbers. Raises ConversionError on a character that is not a digit.
int ModulText(const QString& digits, int modulus);
// The Spanish IBAN of a 20-digit account; empty when the account's control digits are wrong.
QString CalculaIBANES(const QString& account);
// The 20-digit account inside a 24-character Spanish IBAN; any other text unchanged.
QString DonaCompteDeIBAN(const QString& text);
// The four-digit bank code of a Spanish IBAN or account; empty when there is none.
QString DonaEntitatDeIBAN(const QString& text);

// The bank table: entries "BIC #1 full name #1 bank code #1 short name" (#1 = char 1).
tZ72ArrayOfString DonaLlistaBancs();
// The BIC of a bank code (read as a number: 49 and 0049 are the same); empty when unknown.
QString DonaBICDeBanc(const QString& bankCode);
// Whether the whole BIC (compared in upper case) is a BIC of the table.
bool ExisteixBIC(const QString& bic);
// The short or full name of the first bank with that BIC; empty when none.
QString DonaNomBancDeBIC(const QString& bic, bool shortName);

// --- Interactive checks ----------------------------------------------------------------------
// A 20-digit Spanish account; "**" as control digits has them offered and filled in.
bool ValidaCompteCCC(QString& account, bool tellWhenRight);
// An IBAN: a Spanish one with its account's control digits; a foreign one (15 or more
// characters, two letters first) with its country's length and its MOD 97 check digits,
// both taken on the number without blanks, as it may be printed ("AT92 2985 4429 6044 0619"):
// a right one comes back without them. With |ask| unset nothing is shown and nothing is
// corrected.
bool ValidaIBAN(QString& iban, bool ask, bool tellWhenRight, bool lengthRequired);
// An account or an IBAN: a valid 20-digit account leaves as its Spanish IBAN; |spanish|
// turns false for a foreign IBAN, which is left as given unless its check digits are corrected
// or it is right and has blanks, which are taken out.
bool ValidaCompteOIBAN(QString& text, bool& spanish, bool lengthRequired);
// Whether a BIC agrees with the bank code of the account (branch suffixes are ignored).
bool ComprovaBICCompte(const QString& bankCode, QString& bic, bool tellWhenRight);
