#pragma once
// The restaurant product's record cards of report previews: the values of the reservation book,
// the cash movements and the tickets of the point of sale; everything else goes to the
// commercial module's functions.
#include "KD.Defs.HintAPreview.h"

// The recognition of a name (already tested and without qualifier) with its data.
bool VQReconeixHintAPreview(const QString& parNom, const QVariant& parValor, const tKDHintAPreviewFonts& parFonts, qint32& parTaula,
                            QVariant& parClau);
// The recognition hook.
bool VQHintAPreviewText(const QString& parExpressio, const QVariant& parValor, tLLAvaluador& parAvaluador, QVariant& parClau,
                        qint32& parTaula);
// The card of a record on a context's company.
bool VQDadesHintAPreview(tZ72DadesDeThread& parContext, int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades);
// The card hook, on the main thread's context.
bool VQHintAPreviewDades(int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades);

// The ticket key: "C" + series + number (6) + customer (6), both blank-padded on the left.
QString VQClauTiquet(const QString& parSerie, const QString& parNumero, int parClient);
