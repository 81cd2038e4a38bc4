#pragma once
#include <QString>

#include <functional>

// Converts a company of the previous product generation with the maker's converter and opens the
// company it wrote (the main window stays disabled while the converter runs; -1 leaves a
// placement value out); at the end the windows closed meanwhile are forgotten and the report
// lists refreshed. No converter configured, or none at the configured path: a message, and
// nothing else happens. parCodiCarpeta is the product's folder code ("VQ"), handed to the
// converter's report conversion only.
void ConverteixEmpresaZ61(const QString& parCodiCarpeta, int parEsquerra, int parDalt, int parAmple, int parAlt,
                          const QString& parExtra = QString());
// Refreshes the titles and grids of the open report-list window, which lives in a library above
// this one: the conversion calls it when it ends. The program sets it at start-up.
inline std::function<void()> OnConversioZ61RefrescaLlistats;
// Converts a previous-generation report file (".ifr") into a report document (".docifr") under
// the operation-in-progress window; false when no converter could run.
bool ConverteixFormatZ61(const QString& parPrograma, const QString& parIfr, const QString& parDocIfr);
