#pragma once
#include "Z72.Controls.PregTipus.h"

#include <QString>
#include <QVariant>

// Looks up the description of a field-prompt value by its type: whether the
// description panel shows at all, whether the value exists, the normalised
// code and its description.
void DonaDescripcioSegonsTipus(const QString& valor, tZ72PregTipus tipus, bool blancVolDirTots,
                               const QVariant& referencia, bool& visible, bool& trobat,
                               QString& codi, QString& descripcio);

namespace dal {
class Connection;
}

// Shared by the description, initial-value and validation routines of field prompts.
namespace pregcomu {

// The first row of a prompt statement with its named parameters (empty: no row). A statement
// on a table this database does not have (another product's) answers no row instead of failing.
QVariantList PrimeraFila(const QString& sql, const QVariantMap& parametres, dal::Connection* connexio);

// The tax-return model of types 86 to 133 ("111", "303"...) and its state suffix.
QString ModelDQ(tZ72PregTipus tipus);
QString SufixModelDQ(tZ72PregTipus tipus);

// The payroll state filter of types 226 to 231 (empty for 226 and 231).
QString FiltreEstatWB(tZ72PregTipus tipus);
// A text without its trailing blanks (CHAR columns come padded).
QString SenseBlancsFinals(const QString& text);
// The current payroll period code as the main window reports it.
QString PeriodeActualWB();

}  // namespace pregcomu
