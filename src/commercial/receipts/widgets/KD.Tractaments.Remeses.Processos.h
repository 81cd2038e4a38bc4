#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The process dialogs of the receipt treatments (the work itself is in KD.Tractaments.Remeses.h).

// A new remittance code for the open receipts of one remittance (or of any) that meet a condition,
// after the user confirms how many will change. "Tipus" "P": supplier payments, else collections.
class TKDCPCRF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDCPCRF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

private:
    bool fPagaments = false;
};

// A bank remittance marked collected (or paid): its open receipts, their invoices and, for
// payments, the suppliers' balances, in one transaction.
class TKDCPMCF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDCPMCF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

private:
    bool fPagaments = false;
};

// The customer advances applied to the open receipts of every customer holding a balance.
class TKDCobramentAnticipsF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDCobramentAnticipsF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Openers: the answer is the dialog's modal result (1 when it ended with OK).
int MostraCanviRemesa(const QString& parTipus);
int MostraRemesaCobrada(const QString& parTipus);
int MostraCobramentAnticips();
