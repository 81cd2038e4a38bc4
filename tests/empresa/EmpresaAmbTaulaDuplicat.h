#pragma once
// A test company with a small table of its own and a company name, for the duplicates.
#include "EmpresaProva.h"

namespace empresaprova {

class EmpresaAmbTaulaDuplicat : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure())
            return;
        Executa(QStringLiteral("CREATE TABLE KDZDUP (R_ID INTEGER NOT NULL PRIMARY KEY, T_TEXT VARCHAR(40))"));
        Executa(QStringLiteral("INSERT INTO KDZDUP VALUES (1, 'ABANS')"));
        context.SetNomEmpresa(QStringLiteral("BAR SOL"));
    }
};

}  // namespace empresaprova
