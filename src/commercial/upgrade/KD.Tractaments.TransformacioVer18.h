#pragma once
#include "KD.Tractaments.TransformacioVer17.h"

// The last steps of the company-data upgrade, to "16.A00I", and the product's upgrade hook.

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

// MariaDB only: memos that an earlier reader showed as single-byte text and a save wrote back as
// UTF-8 (once or more) get their text back, by the rule of dal::UndoMisreadUtf8. Every binary
// column of the company database is looked at, rows holding the same bytes repaired together.
// Firebird memos were never read so and are left as they are.
class tKDTransforma000I : public tKDTransforma {
public:
    using tKDTransforma::tKDTransforma;
    QString Codi() const override { return QStringLiteral("00I"); }
    void Transforma(QObject* Sender) override;
    // Distinct memo values the last Transforma repaired.
    int MemosReparats = 0;
};

// Brings the data to "16.A00I": KDTransformaDadesVer17, then steps 00G, 00H and 00I the same way.
tZ72VerDades_ResultatTransformacio KDTransformaDadesVer18(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                         QString* parError = nullptr);

// The program's data-upgrade hook: KDTransformaDadesVer18, with the reason of a failure kept for
// DarrerErrorTransformacio. An exception out of a step is a failure (8).
tZ72VerDades_ResultatTransformacio TransformaDadesPrograma(dal::Connection& parConnexio, bool parPotMostrarMissatges);
// Why the last TransformaDadesPrograma failed (empty when it did not).
QString DarrerErrorTransformacio();
