#pragma once
// Shared by the e-invoice tests: a sample invoice's data, the schema check through xmllint (the
// official schemas copied into a private folder, no network) and XPath reads of a written file.
#include "KD.Operacions.Vendes.FacturaE.Generador.h"

#include "Z72.Util.Text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace facturaeprova {

// A sales invoice A-17 of 5 March 2026 to a Spanish company: one line of 2 × 50.00 at 21 % VAT,
// one receipt due 5 April 2026.
tFacturaEDades DadesBase();
// xmllint's verdict on a file: empty when it validates, else its messages.
QString ErrorsEsquema(const QString& parFitxer);
// The text of an XPath expression on a file (string(), count() ...), names without namespace.
QString XPath(const QString& parFitxer, const QString& parExpressio);

}  // namespace facturaeprova
