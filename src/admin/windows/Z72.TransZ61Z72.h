#pragma once
#include <QString>

// Converts a company of the previous product generation with the maker's converter and opens the
// company it wrote (the main window stays disabled while the converter runs; -1 leaves a
// placement value out). No converter configured, or none at the configured path: a message, and
// nothing else happens. parCodiCarpeta is the product's folder code ("VQ"), handed to the
// converter's report conversion only.
void ConverteixEmpresaZ61(const QString& parCodiCarpeta, int parEsquerra, int parDalt, int parAmple, int parAlt,
                          const QString& parExtra = QString());
// Converts a previous-generation report file (".ifr") into a report document (".docifr") under
// the operation-in-progress window; false when no converter could run.
bool ConverteixFormatZ61(const QString& parPrograma, const QString& parIfr, const QString& parDocIfr);
