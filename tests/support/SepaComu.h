#pragma once
// What the SEPA file tests share: the official schemas and xmllint, and Debian's python3-stdnum as the
// outside judge of identifiers.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sepaprova {

// The folder of the official schemas (the sibling "shared/schemas" of the checkout, or
// $QUORVA_SCHEMAS); empty when none is found.
QString CarpetaEsquemes();
// Runs xmllint --nonet --noout --schema on the bytes; empty when valid, else its complaint.
// parEsquema: "pain.008.001.02.xsd" or "pain.001.001.03.xsd".
QString ValidaAmbEsquema(const QByteArray& parXml, const QString& parEsquema);
// Whether the schema check can run here (skips, or fails under CI, when it can't).
bool PotValidar();
// python3-stdnum's verdict: module ("iban", "eu.at_02") and value.
bool StdnumValid(const QString& parModul, const QString& parValor);

}  // namespace sepaprova
