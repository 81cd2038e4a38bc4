#pragma once
// The work-order print dialog: the document print dialog on channel C5, format group "OTFX"
// (master "KDOTFX01").
#include "KD.Informes.CompresVendes.KDVEFX.h"

class TKDOTFXF : public TKDVEFXF {
    Q_OBJECT
public:
    explicit TKDOTFXF(QObject* aOwner = nullptr) : TKDVEFXF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDOTFXF"); }
};

// Opens the dialog with the order's options; answers the modal result.
int MostraImpressioOrdreTreball(const tZ72Opcions& parOpcions, int parOperacio, int parAjuda);
