#pragma once
// The company of the document printing tests, on every engine: the report masters installed, the
// program's report functions registered, the print queue made and the document print run
// installed; the report functions unregistered afterwards.
#include "EmpresaProva.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Llistats.Motor.Avaluador.h"
#include "VQ.Defs.Restaurant.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QCoreApplication>

class EmpresaImpressio : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(InstallaArxiuMasters());
        OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
        CreaCuaImpressio(QCoreApplication::instance());
        InstallaImpressioDocuments();
    }
    void TearDown() override
    {
        OnRegistraFuncionsAvaluador = nullptr;
        EmpresaProva::TearDown();
    }
};
