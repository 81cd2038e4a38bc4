#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace dal {
class Connection;
}

// The rules of the section file: numbering, departments, the special discounts of a section,
// the formula checks and why a section cannot be deleted. The windows call these; every value
// from outside reaches the database as a parameter.

// The highest section number.
inline constexpr int NumeroMaximSeccio = 999;

// Text ids of the section window's messages.
inline constexpr int TextFormulaNoValida = 32538;
inline constexpr int TextPreuEspecialSenseTipus = 32541;
inline constexpr int TextPreuEspecialSenseNumero = 32542;
inline constexpr int TextPreuEspecialSenseDescompte = 32543;
inline constexpr int TextPreuEspecialRepetit = 32546;
inline constexpr int TextCopiarPreusEspecials = 32547;
inline constexpr int TextSeccioSenseUs = 32544;

// The next free number after the highest one of a table's whole-number key: MAX + 1, or 1 for
// an empty table.
int ProximNumero(dal::Connection& parConnexio, const QString& parTaula, const QString& parCamp);

// The department of section parNumero: its number (n div 100) and the name of section
// (n div 100) * 100, read as one row by key; empty when that section does not exist. For a
// multiple of 100 the name is parNomPropi, the section's own name.
void DonaDepartament(dal::Connection& parConnexio, int parNumero, const QString& parNomPropi, QString& parNumDep,
                     QString& parNomDep);

// One row of a section's special discounts as the grid shows it: kind "C" customer, "P"
// supplier, "G" customer group; the number of the customer, supplier or group; the
// customer's or supplier's name (groups have none); the whole discount percentage.
struct tKDPreuEspecialSeccio {
    QString Tipus;
    QString Numero;
    QString Nom;
    QString Descompte;

    // Empty when every shown value is blank or zero.
    bool EsBuida() const;
};

// The special discounts of a section (rows of KDAPE with Q_SECCION = the section), in the
// order supplier, group, customer.
QList<tKDPreuEspecialSeccio> CarregaPreusEspecials(dal::Connection& parConnexio, int parSeccio);

// Replaces the special discounts of a section with the non-empty rows given: one DELETE and one
// prepared INSERT run per row, on the connection's default transaction, which the caller opens
// and closes (so the section record and its discounts are saved together). Raises Exception
// with the engine's message on the first failure.
void GravaPreusEspecials(dal::Connection& parConnexio, int parSeccio, const QList<tKDPreuEspecialSeccio>& parFiles);

// Checks a row of the grid against the others: blank kind, blank number, zero discount, then
// the same kind and number on another row. True when valid; else the text id of the message
// and the column to focus. Empty rows are valid.
bool ValidaFilaPreuEspecial(const QList<tKDPreuEspecialSeccio>& parFiles, int parFila, int& parTextError,
                            int& parColumna);

// Whether the number of a row of kind parTipus ("C", "P" or "G"; blank is "C") exists; gives
// the customer's or supplier's name. Groups accept any whole number above 0 and have no name.
bool DonaNomClientProveidor(dal::Connection& parConnexio, const QString& parNumero, const QString& parTipus,
                            QString& parNom);

// Copies the special discounts of section parOrigen to section parDesti (a new section made
// by reference) in one transaction; false with the engine's message when it failed.
bool CopiaPreusEspecialsSeccio(dal::Connection& parConnexio, int parOrigen, int parDesti, QString* parError = nullptr);

// The text id that says which table still uses section parNumero, looking at one row of each
// in turn; TextSeccioSenseUs when none does.
int MotiuNoEsborratSeccio(dal::Connection& parConnexio, int parNumero);

// --- Formulas ---------------------------------------------------------------------------------
// How a formula field is tested.
enum class tKDTipusProvaFormula {
    Cap,        // the field has no test
    Preu,       // a price or unit price: must give a number
    Config,     // the default value of a configurable field: must evaluate
    Quantitat,  // a quantity: placeholders as 12345, cut at "#", must give a number
};

// The kind of test of a formula column of KDSEC.
tKDTipusProvaFormula TipusProvaFormula(const QString& parCamp);
// The query whose single row gives the names a formula of that column may use; empty when the
// column has no test.
QString DonaSQLProvaFormula(const QString& parCamp);
// The tables the expression builder offers for a formula column.
QString DonaTaulesFormula(const QString& parCamp);
// Evaluates a formula over the first row of the test query (placeholders "@T", "@A1", "@A2"
// read as 1; the function IVA registered). False when it cannot be compiled or evaluated.
bool AvaluaFormulaProva(dal::Connection& parConnexio, const QString& parSQLProva, const QString& parFormula,
                        QVariant& parValor);
// Whether the formula typed into column parCamp is valid: blank, or by the column's test. The
// formula is upper-cased in place. A column without a test accepts anything.
bool ValidaFormulaSeccio(dal::Connection& parConnexio, const QString& parCamp, QString& parFormula);
