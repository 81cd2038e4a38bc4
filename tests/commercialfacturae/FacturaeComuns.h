#pragma once
// Shared by the e-invoice tests: a sample invoice's data, the schema check through xmllint (the
// official schemas copied into a private folder, no network) and XPath reads of a written file.
#include "KD.Operacions.Vendes.FacturaE.Generador.h"

#include "Z72.Util.Text.h"

#include <QByteArray>
#include <QList>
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
// xmllint's verdict on many files in one run: empty when every one validates, else the messages
// of those that do not.
QString ErrorsEsquema(const QStringList& parFitxers);

// One tax of a file: rate, base and amount, and the equivalence surcharge when it has one.
struct tImpostFacturae {
    Money Taxa, Base, Quota;
    bool AmbRecarrec = false;
    Money TaxaRecarrec, Recarrec;
};

// What a small reader of ours finds in a Facturae file: the invoice's taxes and totals, and every
// sum of the format that does not add up. Sums are checked exactly (each total against its
// parts, read to the cent), products (quantity by price, base by rate) to less than a cent.
struct tLecturaFacturae {
    QStringList Errors;
    QList<tImpostFacturae> Impostos, Retinguts;
    Money Brut, Descomptes, Carrecs, AbansImpostos, TotalImpostos, TotalRetinguts, Total, Pendent, Executable;
    int Linies = 0;
    // The tax rates the lines state, in line order (each line with an amount states a rate of the
    // invoice).
    QList<Money> TaxesLinies;
    // Each line's quantity and unit price (to four decimals), in line order.
    QList<Money> QuantitatsLinies, PreusLinies;
};
tLecturaFacturae LlegeixFacturae(const QByteArray& parXml);

}  // namespace facturaeprova
