#pragma once
// The Facturae 3.2 destinations of the invoice print run: the invoice's data read from the company
// database (bound values, the sales side only), the file written into the run's export stream when
// the line table has been read to its end, and the signed copy made by the outside signing tool
// once the file is complete.
#include "KD.Operacions.Vendes.FacturaE.Generador.h"

#include <QString>

class tLLInforme;
class tZ72DadesDeThread;
class tZ72Opcions;
namespace dal {
class Connection;
}

// The company row, the sales invoice series/number, its customer and its receipts; optional
// columns come as the tables have them. Rows that do not exist stay empty (the writer says so).
void LlegeixDadesFacturaE(dal::Connection& parConnexio, const QString& parSerie, int parNumero, int parClient,
                          tFacturaEDades& parDades);

// Writes the run's invoice as Facturae 3.2 into the report's export stream, from the database and
// the lines the run has read (parLinies); a failure is left as the document's export error, so that
// no file is kept. parSigna and parAlias are the destination's; the signing itself follows the
// run (SignaFitxerFacturaE), when the file is whole.
void GeneraFitxerFacturaE(tLLInforme& parInforme, const QString& parFitxer, bool parSigna, const QString& parAlias,
                          const QList<QVariantMap>& parLinies, tZ72DadesDeThread* parThread);

// The alias the signing tool is given: empty when "alias_autofirma" or "certificado_digital" is
// missing, or when the alias begins with the certificate's text.
QString AliasSignaturaFacturaE(const tZ72Opcions& parOpcions);
// The signed copy parFitxer + "_signed.xsig"; false with the reason when the tool is missing, fails
// or leaves no signed file (a partial copy is removed).
bool SignaFitxerFacturaE(const QString& parFitxer, const QString& parAlias, QString* parError = nullptr);
// The signing step of a print run: when the options hold no certificate yet, the user is asked
// once (tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma) and the choice stays in parOpcions for
// the next document of a range; the file is signed with the chosen alias, which the tool pairs
// with its certificate by name (and so is often the certificate's own name).
bool SignaFitxerFacturaEAmbCertificat(const QString& parFitxer, tZ72Opcions& parOpcions, QString* parError = nullptr);
