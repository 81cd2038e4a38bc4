// The windowed program's rights wiring: base windows and openers ask the program's rights tree.
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Defs.DretsAccesFinestres.h"
#include "Z72.Finestres.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari_B.h"
#include "Z72.Util.Hooks.h"

#include <gtest/gtest.h>

TEST(DretsAccesFinestres, LesFinestresPreguntenALArbreDelPrograma)
{
    tZ72GLOBInstancia glob;
    InstallaDretsAccesFinestres(*glob);
    ASSERT_TRUE(glob->OnCarregaDretsAcces);
    ASSERT_TRUE(glob->OnDonaGrupAccesUsuari);
    // No company open: the user has no group in it.
    EXPECT_EQ(glob->OnDonaGrupAccesUsuari(), GrupAccesSenseAcces);

    glob->CarregaDretsAcces(GrupAccesSupervisor);
    EXPECT_EQ(NivellAccesOperacio(1012), AcTotal);
    EXPECT_EQ(NivellAccesOperacio(1013), AcNingun);  // only with a company open
    EXPECT_EQ(NivellAccesOperacio(987654), AcNingun);

    glob->CarregaDretsAcces(GrupAccesPredeterminat);
    EXPECT_EQ(NivellAccesOperacio(1012), AcNingun);
    EXPECT_EQ(NivellAccesOperacio(1021), AcTotal);
    glob->CarregaDretsAcces(GrupAccesNomesLectura);
    EXPECT_EQ(NivellAccesOperacio(1021), AcLectura);

    // The back end of the per-user window names the built-in groups for the interface.
    tZ72DretsAccesUsuarimf_B backEnd;
    EXPECT_EQ(backEnd.DonaNomAccesEnCastella(QStringLiteral("Ventas")), "Ventas");

    SetConsultaNivellAcces(nullptr);
    HooksDretsAcces() = tZ72HooksDretsAcces();
}

TEST(DretsAccesFinestres, ElsObridorsModalsComprovenElSeuDret)
{
    QStringList avisos;
    SetInformationHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    SetConsultaNivellAcces([](int) { return AcNingun; });
    EXPECT_FALSE(ComprovaDretOperacio(1017));
    EXPECT_EQ(avisos.size(), 1);
    SetConsultaNivellAcces([](int) { return AcLectura; });
    EXPECT_TRUE(ComprovaDretOperacio(1017));
    EXPECT_EQ(avisos.size(), 1);
    SetConsultaNivellAcces(nullptr);
    SetInformationHandler(nullptr);
}

// Without a rights query nothing is open: a program that forgot to install its rights (or
// lost them) must not let the user reach every operation.
TEST(DretsAccesFinestres, SenseConsultaDeDretsNoHiHaAcces)
{
    QStringList avisos;
    SetInformationHandler([&avisos](const QString& text, const QString&) { avisos << text; });
    SetConsultaNivellAcces(nullptr);
    for (int codi : {1012, 1017, 1021, 9475, 0})
        EXPECT_EQ(NivellAccesOperacio(codi), AcNingun) << codi;
    EXPECT_FALSE(ComprovaDretOperacio(1017));
    EXPECT_EQ(avisos.size(), 1);
    SetInformationHandler(nullptr);
}
