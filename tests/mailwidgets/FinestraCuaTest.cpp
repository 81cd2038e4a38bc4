// The mail-queue window as an MDI child: it has nothing to save, so it never keeps the company
// or the program from closing.
#include "EmpresaProva.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.FinestraCua.h"
#include "Z72.Finestres.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

class FinestraCua : public EmpresaProva {};

TEST_P(FinestraCua, NeverKeepsTheCompanyOrTheProgramFromClosing)
{
    QWidget principal;
    GLOB().SetFinestraPrincipal(&principal);
    auto* f = CreaFinestra<tZ72FinestraCuaCorreu>(OperacioCuaCorreu, tZ72Opcions());
    GLOB().RegistraFillaMDI(f);
    tZ72MissatgeEvent pregunta(WM_PotTancarTaules);
    QCoreApplication::sendEvent(f, &pregunta);
    EXPECT_NE(pregunta.Resultat, 0);
    EXPECT_TRUE(GLOB().PotTancarEmpresa());
    delete f;
    GLOB().SetFinestraPrincipal(nullptr);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Motors, FinestraCua, ::testing::Values(empresaprova::Motor::FirebirdIncrustat),
                         empresaprova::NomMotor);
