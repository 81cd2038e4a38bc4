#pragma once
#include "KD.Tractaments.TransformacioVer17.h"

// The last steps of the company-data upgrade, to "16.A00H", and the product's upgrade hook.

// Adds the digital-levy setting and the remote terminals' template order.
class tKDTransforma000G : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00G"); }
    void Transforma(QObject* Sender) override;
};

// Adds the records-management setting, marks invoiced work orders as invoiced ("R") and creates
// the records table KDREG when the company lacks it.
class tKDTransforma000H : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00H"); }
    void Transforma(QObject* Sender) override;
};

// Brings the data to "16.A00H": KDTransformaDadesVer17, then steps 00G and 00H the same way.
tZ72VerDades_ResultatTransformacio KDTransformaDadesVer18(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                         QString* parError = nullptr);

// The program's data-upgrade hook: KDTransformaDadesVer18, with the reason of a failure kept for
// DarrerErrorTransformacio. An exception out of a step is a failure (8).
tZ72VerDades_ResultatTransformacio TransformaDadesPrograma(dal::Connection& parConnexio, bool parPotMostrarMissatges);
// Why the last TransformaDadesPrograma failed (empty when it did not).
QString DarrerErrorTransformacio();
