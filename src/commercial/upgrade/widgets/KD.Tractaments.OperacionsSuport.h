#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The support dialog opened from the main window's logo (Ctrl+Alt+click): a choice of support
// operations on the open company. Its one operation opens the un-marking dialog below.
class tKDOperacionsSuport : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tKDOperacionsSuport(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Sales invoices and receipts already transferred to accounting marked to be transferred again,
// chosen by series and dates, in one transaction.
class tKDOperacionsSuportDesmarcarComptabilitzacio : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tKDOperacionsSuportDesmarcarComptabilitzacio(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Opens the support dialog for a supervisor with a company open; anyone else is told it is not
// theirs.
int MostraOperacionsSuport();
// Opens the un-marking dialog (from the support dialog).
int MostraDesmarcarComptabilitzacio();
