#pragma once
// The registers list as a report definition: its questions in the report dialog and its conditions
// on the report, over the back end tKDRGCL_B; the report is the built-in format "KDRGCL01".
#include "Z72.LlistesDef.h"

class TKDRGCLF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDRGCLF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDRGCLF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // Sets "Expresion_Baja" and "Expresion_Cliente" on a report from the answers it carries.
    bool Previ(tLLComponent& parComponent) override;
};

// Opens the registers list's dialog from the customer window for that customer; with parDirecte
// (the window's FIN) the list prints straight away.
void MostraLlistaRegistresClient(int parCodi, int parAjuda, const QString& parNumeroClient, const QString& parNomClient,
                                 bool parDirecte);
