#pragma once
// The consumption print dialog: the document print dialog on channel C4 with the quotation's
// format group (master "KDVECP01").
#include "KD.Informes.CompresVendes.KDVEFX.h"

class TKDCOFXF : public TKDVEFXF {
    Q_OBJECT
public:
    explicit TKDCOFXF(QObject* aOwner = nullptr) : TKDVEFXF(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDCOFXF"); }
};

// Opens the dialog with the document's options; answers the modal result.
int MostraImpressioConsum(const tZ72Opcions& parOpcions, int parOperacio, int parAjuda);
