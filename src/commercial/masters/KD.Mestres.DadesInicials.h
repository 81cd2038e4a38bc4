#pragma once
#include <QString>

namespace dal {
class Connection;
}
class tZ72DadesDeThread;

// The rules of the company's initial data and of the payment means file.

// Text ids of the initial data's messages.
inline constexpr int TextClauActivitatNoValida = 24262;
inline constexpr int TextExerciciNoValid = 24260;

// An activity key is empty (blank first character) or one of "1" to "6".
bool ClauActivitatValida(const QString& parClau);
// The description of the activity group of a key (empty for an empty or unknown key).
QString DescripcioGrupIAE(const QString& parClau);
// The description of the last activity heading of the key's group (group 1 when the key is
// not a number above 0) whose code begins with the typed heading; empty for an empty heading,
// an empty key or no match.
QString DescripcioEpigrafIAE(const QString& parClau, const QString& parEpigraf);
// A fiscal year is a whole number above 1899.
bool ExerciciValid(const QString& parExercici);
// The company's tax id and address as its documents print them (I_NIF, I_DOMICIL) and as its
// Facturae files state them (the first page's I_NIF_IMP, I_DOM_IMP): a blank one of each pair is
// taken from the other, so that a new company's first invoice carries its own tax id whichever page
// it was typed on. False when a statement failed.
bool CompletaIdentitatFiscal(dal::Connection& parConnexio);
// Whether the company has any document header with a series (false on a closed connection).
bool TeAlgunaFactura(dal::Connection& parConnexio);

// The payment means the receipts and remittances create themselves ("RR", "PE", any case):
// they cannot be deleted.
bool EsMitjaCobramentIntern(const QString& parCodi);
// The characters a payment-means code may hold: blank to ",", ".", "/", and ":" up to 255; no
// control characters, no "-" and no digits.
bool CaracterValidCodiMitja(QChar parCaracter);
// Text id of the refusal to delete a payment means.
inline constexpr int TextMitjaNoEsborrable = 30017;

