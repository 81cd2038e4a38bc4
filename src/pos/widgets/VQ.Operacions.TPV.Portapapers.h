#pragma once
// Copy and paste of sale lines between keyboard sale windows. The clipboard carries the format
// "KD72TPV Ver001": a text of our own, read strictly (see the .cpp). Pasted lines are validated
// one by one as if typed; their amounts, margins and commissions are always computed again.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class tVQTPC_Dades;
class tVQReixaTPV;

inline const QString kFormatPortapapersTPV = QStringLiteral("KD72TPV Ver001");
// Columns a copied line carries: code to the underscore-description flag (0 to 11).
inline constexpr int kColumnesPortapapersTPV = 12;

// The text of the lines (each kColumnesPortapapersTPV cells).
QByteArray SerialitzaLiniesTPV(const QList<QStringList>& parLinies);
// The lines of a payload; nothing (and the reason in parError) when it is not exactly of the format.
std::optional<QList<QStringList>> LlegeixLiniesTPV(const QByteArray& parDades, QString* parError = nullptr);

// Rows to copy: with a selection (first..last, -1 for none) widened so that menus stay whole,
// else every row of the grid.
QList<int> FilesACopiarTPV(const tVQTPC_Dades& parModel, int parPrimera, int parUltima);
QList<QStringList> LiniesDeFiles(const tVQReixaTPV& parReixa, const QList<int>& parFiles);

// Pastes lines into the model's grid before row parFila. Each line is validated as typed: code,
// VAT band (at most three bands in the document), then description, quantity and price; a line
// that does not fit is left out. Answers one flag per line (true: pasted).
QList<bool> PegaLiniesTPV(tVQTPC_Dades& parModel, const QList<QStringList>& parLinies, int parFila,
                          bool parRefusaRepetits);

// The system clipboard under the format.
void PosaLiniesAlPortapapers(const QList<QStringList>& parLinies);
bool PortapapersTeLiniesTPV();
QByteArray DadesPortapapersTPV();
