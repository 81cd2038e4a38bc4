#pragma once
#include "Z72.FinestresDef.Tractament.h"

// The process that gives a company database of one fiscal year another company number
// (Firebird); the work is tZ72CanviNumeroEmpresa_B.
class tZ72TractamentCanviNumeroEmpresa : public tZ72TrarDef {
    Q_OBJECT
public:
    using tZ72TrarDef::DefineixPreguntes;
    explicit tZ72TractamentCanviNumeroEmpresa(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
};

// Opens it (operation 1034, help 16250); the modal result.
int MostraCanviNumeroEmpresa();
