#pragma once
// Where the installation's archive of master report formats is, and what an entry of such an
// archive may expand to. Every reader of the archive goes through these two.
#include <QString>
#include <QtGlobal>

// Largest expanded size of one entry of a formats archive, and the largest ratio of expanded to
// stored size for an entry past kMidaLliureRatioEntradaArxiu.
inline constexpr quint64 kMidaMaximaEntradaArxiu = 4u * 1024u * 1024u;
inline constexpr quint64 kRatioMaximEntradaArxiu = 100;
inline constexpr quint64 kMidaLliureRatioEntradaArxiu = 64u * 1024u;

// The installation's archive of master formats: product code + "lrm.zip" under the install root,
// found under any case of its name ("vqlrm.zip", "VQLRM.ZIP", "VQlrm.zip", or any other mix);
// when there is none, the path the program writes it to (in lower case).
QString RutaArxiuMastersInstallacio(const QString& parProducte);

// Whether an entry of parMida bytes expanded, stored in parMidaComprimida bytes, may be read;
// false with the reason (naming the entry) when it is past the size or the ratio allowed.
bool EntradaArxiuAcceptable(const QString& parEntrada, quint64 parMida, quint64 parMidaComprimida, QString& parMotiu);
