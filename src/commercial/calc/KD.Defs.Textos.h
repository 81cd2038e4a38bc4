#pragma once
// Small text operations of document printing, bank and e-invoice files and report definitions, and
// the report function "F_FACTURA" (an invoice's document key).
#include <QString>

struct TFunctionRecord;
class tLLInforme;

// Describes "F_FACTURA": one real argument (unused), a text result. The report registers it with
// itself as the reference object; outside a report, or on a report without rows, it gives "".
void RegistraFuncioF_FACTURA(TFunctionRecord& parRecord);
// The key of one invoice: "C3" (or "P3" for a purchase invoice outside the hotel family "YF") +
// the series trimmed + the number left-padded with blanks to 6 (a longer number is cut).
QString DonaClauFacturaInforme(const QString& parPrograma2, const QString& parCanal, const QString& parSerie,
                               const QString& parNumero);

// Letterhead bands printed on the first page only, or on the others only, print on every page:
// "(PAGINA=1)" becomes "(1=1)"; when there is none, "(PAGINA>1)" becomes "(1=2)". nullptr: nothing.
void AjustaCondicioPrimeraPagina(tLLInforme* parInforme);

// The preferred text when it has something besides blanks, else the default one.
QString TriaTextNoBuit(const QString& parTextDefecte, const QString& parTextPreferit);
// Every accented letter made plain, then upper-cased ("Gómez Gómez" -> "GOMEZ GOMEZ").
QString TreuAccentsIMajuscules(const QString& parText);
// A natural person's tax id starts with a digit, X, Y or Z.
bool EsNifPersonaFisica(const QString& parNif);
// "08001 Barcelona" -> postal code "08001", locality "BARCELONA". Digits among the first five
// characters make the postal code (right-padded to 5), the rest of the first 40 the locality.
// Four characters or fewer: empty locality, blank postal code.
void SeparaCodiPostal(const QString& parText, QString& parLocalitat, QString& parCodiPostal);
// The sort text after the sort toggle of column parColumna: "c" -> "-c" -> "" -> "c"; any other
// sort gives "c".
QString CommutaOrdreColumna(const QString& parOrdre, int parColumna);

class Money;
// An amount for cheques and promissory notes: "#,##0.00" with the process's separators, the decimal
// one written as ",", padded on the left with "*" to parAmplada. A narrower width than the amount
// never cuts it: the amount comes back whole.
QString FormataImportTalo(Money parImport, int parAmplada);
// Describes "FORMATA" (amount, width) -> text.
void RegistraFuncioFORMATA(TFunctionRecord& parRecord);
