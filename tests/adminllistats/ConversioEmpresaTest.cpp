// After a company conversion the report-list window shows what its catalogue defines now and the
// variables of windows closed meanwhile are emptied: with a converter that opens nothing, and with
// one that names the company to open.
#include "EmpresaProva.h"
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.Finestres.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Llistes.Empreses.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari.h"
#include "Z72.TransZ61Z72.h"
#include "Z72.TransZ61Z72_B.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTableWidget>

namespace {

using empresaprova::EmpresaProva;


// A group whose fixed reports are as many as the test says at each reading.
class GrupProva : public tZ72LlistDEFF {
public:
    static inline int Fixes = 1;
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override
    {
        tZ72PropietatsGrupLlistes p;
        p.NumTagMenu = OperacioLlistaEmpreses;
        p.NumTagCaption = OperacioLlistaEmpreses;
        return p;
    }
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override
    {
        tZ72ArrayDefLlistesFixes r;
        for (int i = 0; i < Fixes; ++i)
            r << tZ72DefLlistaFixa{U("tZ72LlistaEmpresesF"), OperacioLlistaEmpreses, 0, QString()};
        return r;
    }
};

class ConversioEmpresa : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        InstallaLlistesAdministracio();
        GrupProva::Fixes = 1;
    }
    void TearDown() override
    {
        delete TZ72LLISTF::Finestra();
        FinestresDestruides().clear();  // a note left by a failed step points at the test's stack
        EmpresaProva::TearDown();
    }
    // A stand-in converter at the configured path that writes these lines into its result file.
    void Conversor(const QString& parResultat)
    {
        const QString script = root.file("conversor.sh");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in -f*) out=\"${a#-f}\";; esac; done\n");
        if (!parResultat.isEmpty())
            f.write("printf '" + parResultat.toLatin1() + "' > \"$out\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSettings ini(FitxerConfiguracioConversor(), QSettings::IniFormat);
        ini.setValue(U("conversor/programa"), script);
    }
};

TEST_P(ConversioEmpresa, TheReportListsAreReadAgainAndClosedWindowsForgotten)
{
    TZ72LLISTF::MostraGrupLlistes(std::make_unique<GrupProva>());
    TZ72LLISTF* llistes = TZ72LLISTF::Finestra();
    ASSERT_NE(llistes, nullptr);
    ASSERT_EQ(llistes->ReixaFixes->rowCount(), 1);

    // A converter that was left without converting anything: nothing opens, the rest still runs.
    QWidget tancada;
    QWidget* variable = &tancada;
    AnotaFinestraTancada(variable);
    GrupProva::Fixes = 2;
    Conversor(QString());
    ConverteixEmpresaZ61(U("VQ"), -1, -1, -1, -1);
    EXPECT_EQ(variable, nullptr);
    EXPECT_TRUE(FinestresDestruides().isEmpty());
    ASSERT_EQ(TZ72LLISTF::Finestra(), llistes);
    EXPECT_EQ(llistes->ReixaFixes->rowCount(), 2);
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());

    // One that converted this very company: it opens again and the lists follow.
    const QString exercici = context.Exercici(), numero = context.NumEmpresa();
    GrupProva::Fixes = 3;
    Conversor(U("EJERCICIO=") + exercici + U("\\nEMPRESA=") + numero + U("\\n"));
    ConverteixEmpresaZ61(U("VQ"), -1, -1, -1, -1);
    EXPECT_TRUE(context.ConnexioEmpresa().Connected());
    EXPECT_EQ(context.Exercici(), exercici);
    EXPECT_EQ(context.NumEmpresa().toInt(), numero.toInt());
    ASSERT_EQ(TZ72LLISTF::Finestra(), llistes);
    EXPECT_EQ(llistes->ReixaFixes->rowCount(), 3);
}

EMPRESA_PROVA_MOTORS(ConversioEmpresa);

}  // namespace
