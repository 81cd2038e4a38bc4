#pragma once
#include <QString>

namespace dal {
class Connection;
}

// The rules of the agent (waiter) file: numbering, the country name kept with the code, why
// an agent cannot be deleted, and the waiter's point-of-sale code.

// The highest agent number.
inline constexpr int NumeroMaximVenedor = 99;
// Text id shown when no table uses the agent.
inline constexpr int TextVenedorSenseUs = 31060;

// The country name stored with a country code: the built-in table's name for that code; a code
// not in the table is stored as itself, trimmed and upper-cased; an empty code as empty.
QString NomPaisDeCodi(const QString& parCodiPais);

// The text id that says which table still uses agent parNumero (one row read per table);
// pre-customers count only when parPreclients is set. TextVenedorSenseUs when none does.
int MotiuNoEsborratVenedor(dal::Connection& parConnexio, int parNumero, bool parPreclients);

// The waiter's point-of-sale code is kept as a salted hash of the code in upper case; an empty
// value means the waiter has no code. Codes are compared without regard to case.

// The stored form of a code: empty for a blank code, else the salted hash.
QString DesaCodiCambrer(const QString& parCodi);
// Sets the code of waiter parNumero (blank clears it); false when the waiter does not exist or
// the row cannot be written.
bool PosaCodiCambrer(dal::Connection& parConnexio, int parNumero, const QString& parCodi);
// Whether parCodi is the code of waiter parNumero. A waiter without a code accepts only a blank
// code; an unknown waiter accepts nothing. A code still stored in the old reversible form is
// checked that way once and, when it matches, stored hashed in its place.
bool VerificaCodiCambrer(dal::Connection& parConnexio, int parNumero, const QString& parCodi);
