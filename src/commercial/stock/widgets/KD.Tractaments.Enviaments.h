#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The automatic fill of the shipments from the delivery notes of a date or a number range,
// recorded under the window's date ("Fecha_Envio"; the working date without it).
class TKDLNAAF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDLNAAF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// The global delete of every shipment up to a date, after a confirmation.
class TKDLNAGF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDLNAGF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// The carriers' names by route, stored with the company ("LNEE" + route).
class TKDLNAEF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDLNAEF(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    // A route typed shows its carrier's name.
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};
