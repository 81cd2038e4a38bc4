#pragma once
// The purchases journal as a report definition, over the back end tKDDICO_B: from the supplier
// window every invoice of the supplier shown, nothing asked ("KDDICO11"); otherwise series, dates,
// supplier, department and totals only, by supplier ("KDDICO01") or by department ("KDDICO02").
#include "Z72.LlistesDef.h"

class TKDDICOF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDDICOF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDDICOF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // A new series moves the final date to that series' (and the answered supplier's) last invoice.
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    bool Previ(tLLComponent& parComponent) override;
};

// Opens the purchases journal of one supplier from the supplier window, straight to the preview.
void MostraDiariCompresProveidor(int parProveidor, const QString& parTitol);
