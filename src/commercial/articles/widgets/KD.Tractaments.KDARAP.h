#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <QString>

// The bulk price update process: which prices ("Campo"), the value or formula and the condition
// (each checked as it is typed, against the tables its editor offers), a confirmation naming
// what will change, and the update run under the operation-in-progress window. The dialog stays
// open for another update; a failed update is reported and changes nothing.
class TKDARAPF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDARAPF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// The confirmation list of a "Campo" value: which prices will change (the rows actually updated).
QString TexteConfirmacioActualitzacioPreus(int parCamp);

// Opens the process from the article window (operation 21016, help 1555).
int MostraActualitzacioPreus();
