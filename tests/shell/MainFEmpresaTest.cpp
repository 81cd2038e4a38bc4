// The main window on a real database: menu items and keys enabled by the rights model, and the
// change of fiscal year asking every MDI child first.
#include "MainFSuport.h"

#include "KD.Calc.Schema.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Core.Data.h"
#include "Z72.Defs.DretsAcces.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>

using mainftest::MainF;

namespace {

struct CasDret {
    int Codi;
    std::optional<tZ72Acces> Nivell;  // the group's level for the code, or the default
    bool Supervisor;
    bool EmpresaOberta;
    bool Hook;      // the window of the item has been provided
    bool Activat;   // the menu item (and its key, when it has one) comes out enabled
};

// An MDI child that answers whether it may close its tables, and counts the closes.
class FillaProva : public QWidget {
public:
    bool PotTancar = true;
    int Tancaments = 0;

protected:
    bool event(QEvent* e) override
    {
        if (auto* m = dynamic_cast<tZ72MissatgeEvent*>(e)) {
            if (m->Numero() == WM_PotTancarTaules) {
                m->Resultat = PotTancar ? 1 : 0;
                return true;
            }
            if (m->Numero() == WM_TancaTaules) {
                ++Tancaments;
                return true;
            }
        }
        return QWidget::event(e);
    }
};

}  // namespace

TEST_F(MainF, MenusIBotonsSegonsElsDrets)
{
    ASSERT_TRUE(principal().ObraBDComu());
    ASSERT_TRUE(ValidaUsuariBDComu(principal(), "X", ""));
    InstallaDretsAcces(*glob);
    auto* f = CreaFinestra();
    ASSERT_TRUE(HooksDretsAcces().OnRefrescaMenuIBotons);
    // F5 select company, F6 change of date, F7 calculator.
    TZ72MainF::CarregaIconesiShortCuts(QStringLiteral("01010302"), f);

    const CasDret casos[] = {
        {1011, std::nullopt, true, false, true, true},      // supervisor only
        {1011, std::nullopt, false, false, true, false},
        {1012, std::nullopt, false, true, true, false},
        {1013, AcTotal, false, true, true, true},           // with a company open only
        {1013, AcTotal, false, false, true, false},
        {1021, AcNingun, false, true, true, false},
        {1021, AcLectura, false, true, true, true},
        {1017, std::nullopt, false, false, true, false},    // none by default
        {1017, AcTotal, false, false, true, true},
        {1016, AcNingun, false, true, true, false},
        {1016, std::nullopt, false, true, true, true},
        {1019, AcNingun, false, true, true, false},
        {1019, AcNingun, true, true, true, true},           // a supervisor may do everything
        {1018, AcNingun, false, false, true, true},         // leaving is always possible
        {1043, std::nullopt, false, false, true, true},     // not in the tree: open
        {1041, AcTotal, true, true, true, false},           // backup: its window not hooked in
        {1014, std::nullopt, true, true, true, false},      // per-user access: not available yet
        {1040, AcTotal, true, true, false, false},          // window macros, before their window exists
        {1040, AcTotal, true, true, true, true},
    };
    for (const CasDret& c : casos) {
        TZ72MainF::OnMostraMacrosFinestra = c.Hook ? std::function<void()>([] {}) : std::function<void()>();
        principal().SetEsSupervisorReal(false);
        glob->NomGrupAcces = GrupAccesPredeterminat;
        RecarregaDretsAcces(GrupAccesPredeterminat);
        tZ72DretsAcces& drets = DretsAccesPrograma();
        if (c.Nivell)
            drets.ModificaAcces(c.Codi, *c.Nivell);
        tZ72EstatAjustDrets estat;
        estat.EsSupervisor = c.Supervisor;
        estat.EmpresaOberta = c.EmpresaOberta;
        drets.AjustaConfiguracioCarregada(estat);
        HooksDretsAcces().OnRefrescaMenuIBotons(drets);
        const std::string nom = std::to_string(c.Codi) + (c.Supervisor ? " supervisor" : "")
                                + (c.EmpresaOberta ? " empresa" : "");
        EXPECT_EQ(f->AccioPerTag(c.Codi)->isEnabled(), c.Activat) << nom;
        for (int n = 5; n <= 12; ++n) {
            if (DonaTag(f->BotoFuncio(n)) == c.Codi) {
                EXPECT_EQ(f->BotoFuncio(n)->isEnabled(), c.Activat) << nom << " F" << n;
            }
        }
    }
    // An empty key is never enabled.
    EXPECT_FALSE(f->BotoFuncio(12)->isEnabled());
    TZ72MainF::OnMostraMacrosFinestra = nullptr;
}

TEST_F(MainF, UnaFillaQueNoEsTancaMantéLEmpresa)
{
    glob->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    principal().InicialitzaDefinicioTaules(QString(), true);
    ASSERT_TRUE(principal().ObraBDComu());
    ASSERT_TRUE(ValidaUsuariBDComu(principal(), "X", ""));
    for (const char* any : {"2027", "2026"})
        ASSERT_TRUE(principal().CreaBDEmpresa(any, "0001", false, te_edEstructura | te_edProcessos))
            << principal().ConnexioEmpresa().LastError().message.toStdString();
    ASSERT_EQ(principal().Exercici(), "2026");
    auto* f = CreaFinestra();
    Mostra(f);
    f->RefrescaBarraEstat();
    EXPECT_EQ(f->findChild<tZ72Descripcio*>("DExercici")->Caption(), "2026");

    auto* refusa = new FillaProva;
    refusa->setWindowTitle("Con cambios");
    refusa->PotTancar = false;
    auto* accepta = new FillaProva;
    accepta->setWindowTitle("Sin cambios");
    f->AreaMDI()->addSubWindow(accepta)->show();
    f->AreaMDI()->addSubWindow(refusa)->show();
    glob->RegistraFillaMDI(accepta);
    glob->RegistraFillaMDI(refusa);
    f->AreaMDI()->setActiveSubWindow(f->AreaMDI()->subWindowList().first());

    // The refusing child keeps the company and the year as they were; nothing else closes.
    f->ClicaExercici();
    EXPECT_EQ(principal().Exercici(), "2026");
    EXPECT_EQ(principal().NumEmpresa(), "0001");
    EXPECT_TRUE(principal().ConnexioEmpresa().Connected());
    EXPECT_EQ(f->AreaMDI()->subWindowList().size(), 2);
    EXPECT_EQ(accepta->Tancaments, 0);
    EXPECT_EQ(refusa->Tancaments, 0);
    EXPECT_EQ(f->findChild<tZ72Descripcio*>("DExercici")->Caption(), "2026");
    // It comes to the front.
    EXPECT_EQ(f->AreaMDI()->activeSubWindow()->widget(), refusa);

    // Once it agrees the next year of the same company opens.
    refusa->PotTancar = true;
    f->ClicaExercici();
    EXPECT_EQ(principal().Exercici(), "2027");
    EXPECT_EQ(principal().NumEmpresa(), "0001");
    EXPECT_TRUE(principal().ConnexioEmpresa().Connected());
    EXPECT_EQ(refusa->Tancaments, 1);
    EXPECT_EQ(f->findChild<tZ72Descripcio*>("DExercici")->Caption(), "2027");
    // With no later year, the earlier one.
    f->ClicaExercici();
    EXPECT_EQ(principal().Exercici(), "2026");
    principal().TancaBDEmpresa();
}
