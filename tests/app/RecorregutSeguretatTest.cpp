// Who gets the support console: the installation's supervisor keeps it; a member of the company's
// "Supervisor" group logs in through the real start-up and finds none behind the logo.
#include "Recorregut.h"

#include "KD.Llistes.Promocions.KDPOFX.h"
#include "Llistats.Preview.Finestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Llistat.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Operacions.Suport.SQL.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

using namespace journey;

namespace {

const QString kClauSupervisor = QStringLiteral("secreto1");
const QString kClauAna = QStringLiteral("ana-clave-9");

// Whether a support console window is open anywhere.
bool HiHaConsola()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TZ72SuportSQL*>(w) != nullptr && w->isVisible())
            return true;
    return false;
}

// The logo clicked with Shift, Ctrl and Alt held: the console's way in.
void ClicaLogoAmbTresTecles(TZ72MainF& main)
{
    main.DonaModificadors = [] { return Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier; };
    QWidget* logo = main.findChild<QWidget*>(QStringLiteral("ImageLogo"));
    ASSERT_NE(logo, nullptr);
    const Qt::KeyboardModifiers tres = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    QMouseEvent prem(QEvent::MouseButtonPress, QPointF(2, 2), logo->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, tres);
    QApplication::sendEvent(logo, &prem);
    QMouseEvent deixa(QEvent::MouseButtonRelease, QPointF(2, 2), logo->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, tres);
    QApplication::sendEvent(logo, &deixa);
}

}  // namespace

TEST_F(Journey, ACompanySupervisorFindsNoSQLConsole)
{
    {
        ScriptedUser user(Pictures());
        user.Expect(QStringLiteral("Z72ClauNovaF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EClau"), kClauSupervisor);
            ScriptedUser::Type(w, QStringLiteral("ERepeticio"), kClauSupervisor);
            ScriptedUser::Click(w, QStringLiteral("Aceptar"));
        });
        user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        bool fet = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            // The installation's supervisor makes ANA a member of the company's "Supervisor" group, once
            // the company is open (just after the main window shows).
            WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 10000);
            tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
            dal::Connection& comu = context.ConnexioComu();
            fet = comu.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_CLAVE) VALUES ('ANA', 'ANA GARCIA', :C)"),
                               {{QStringLiteral("C"), HashClauUsuari(kClauAna)}})
                  && comu.Commit();
            dal::Connection& empresa = context.ConnexioEmpresa();
            fet = fet
                  && empresa.ExecSQL(QStringLiteral("INSERT INTO ") + TaulaGrupsUsuaris()
                                         + QStringLiteral(" (A_CODIGO, A_GRUPO) VALUES ('ANA', :G)"),
                                     {{QStringLiteral("G"), GrupAccesSupervisor}})
                  && empresa.Commit();
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        ASSERT_TRUE(fet);
        ExpectClean(user);
    }
    {
        ScriptedUser user(Pictures());
        user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("ANA"));
            ScriptedUser::Type(w, QStringLiteral("EClave"), kClauAna);
            ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
        });
        user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        bool supervisorEmpresa = false, supervisorReal = true, consola = true;
        user.AtMainWindow([&](TZ72MainF& main) {
            // The company (and with it her group) opens just after the main window shows.
            WaitFor([] { return GLOB().EsSupervisor(); }, 10000);
            supervisorEmpresa = GLOB().EsSupervisor();
            supervisorReal = GLOB().EsSupervisorReal();
            user.Picture(&main, QStringLiteral("company-supervisor"));
            ClicaLogoAmbTresTecles(main);
            WaitForMaybe([] { return HiHaConsola(); }, 800);
            consola = HiHaConsola();
            // Reached another way, the console still refuses to open for her.
            EXPECT_FALSE(PotUsarSuportSQL());
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_TRUE(supervisorEmpresa);
        EXPECT_FALSE(supervisorReal);
        EXPECT_FALSE(consola);
        ExpectClean(user);
    }
}

namespace {

const QString kClauPepe = QStringLiteral("pepe-clave-7");
const QString kGrupCambrers = QStringLiteral("Camareros");

}  // namespace

// A plain user opens Listados > Promociones to the screen: his group (a waiters' group of the
// installation) has the promotions list but not the programmable lists, so the preview shows the list
// and its "Definir listado" button stays disabled: the designer is not his.
TEST_F(Journey, APlainUserCannotDesignThePromotionsList)
{
    {
        ScriptedUser user(Pictures());
        user.Expect(QStringLiteral("Z72ClauNovaF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EClau"), kClauSupervisor);
            ScriptedUser::Type(w, QStringLiteral("ERepeticio"), kClauSupervisor);
            ScriptedUser::Click(w, QStringLiteral("Aceptar"));
        });
        user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        QString error;
        bool fet = false;
        user.AtMainWindow([&](TZ72MainF& main) {
            // The company opens just after the main window shows.
            WaitFor([] { return GLOB().ThreadPrincipal->ConnexioEmpresa().Connected(); }, 10000);
            dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
            fet = comu.ExecSQL(QStringLiteral("INSERT INTO USUARIOS (U_CODIGO, U_NOMBRE, U_CLAVE) VALUES ('PEPE', 'PEPE LOPEZ', :C)"),
                               {{QStringLiteral("C"), HashClauUsuari(kClauPepe)}})
                  && comu.Commit();
            // A plain user of the company: a group of his own that keeps the promotions list and takes
            // away the programmable lists (the customers' ones, the only list group that has them).
            try {
                GravaGrupAcces(kGrupCambrers, QStringLiteral("21037=T\r\n17404=N"));
            } catch (const std::exception&) {
                fet = false;
            }
            dal::Connection& empresa = GLOB().ThreadPrincipal->ConnexioEmpresa();
            // One promotion, so that the list has something to show.
            fet = fet
                  && empresa.ExecSQL(QStringLiteral("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_COD_DEP,O_CONFIRMA,O_CANT_SC,O_CLAVE) "
                                                    "VALUES ('SIEMPRE','D',3,'N',0,0)"))
                  && empresa.ExecSQL(QStringLiteral("INSERT INTO ") + TaulaGrupsUsuaris()
                                         + QStringLiteral(" (A_CODIGO, A_GRUPO) VALUES ('PEPE', :G)"),
                                     {{QStringLiteral("G"), kGrupCambrers}})
                  && empresa.Commit();
            if (!fet)
                error = empresa.LastError().message;
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        ASSERT_TRUE(fet) << error.toStdString();
        ExpectClean(user);
    }
    {
        ScriptedUser user(Pictures());
        user.Expect(QStringLiteral("Z72IDUSF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("ECodigo"), QStringLiteral("PEPE"));
            ScriptedUser::Type(w, QStringLiteral("EClave"), kClauPepe);
            ScriptedUser::Click(w, QStringLiteral("BotoAceptar"));
        });
        user.Expect(QStringLiteral("Z72EMPLF"), [](QWidget* w) {
            ScriptedUser::Type(w, QStringLiteral("EditNumEmpresa"), QStringLiteral("1"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        bool supervisor = true, vista = false, disseny = true, obert = false;
        QString grup;
        tZ72Acces programables = AcTotal;
        user.AtMainWindow([&](TZ72MainF& main) {
            supervisor = GLOB().EsSupervisor() || GLOB().EsSupervisorReal();
            user.Expect(QStringLiteral("TZ72LISRF"), [&](QWidget* w) {
                auto* d = static_cast<TZ72LISRF*>(w);
                // The rights in force once the list is open (they are loaded with the company).
                grup = DretsAccesPrograma().NomGrupAcces;
                programables = DretsAccesPrograma().QuinAccesHiHa(17404, true);
                user.Expect(QStringLiteral("TLLPreviewF"), [&](QWidget* p) {
                    auto* preview = static_cast<TLLPreviewF*>(p);
                    RunEventsFor(400);
                    vista = true;
                    disseny = preview->DefinirLlistat->isEnabled();
                    user.Picture(preview, QStringLiteral("promotions-preview"));
                    preview->Cancelar->click();
                });
                QApplication::setActiveWindow(d);
                d->BotoINT->setFocus(Qt::TabFocusReason);
                WaitFor([d] { return d->BotoINT->hasFocus(); }, 1000);
                if (d->DefinicioFinestraActual != nullptr)
                    d->DefinicioFinestraActual->RefrescaBotonsSegonsPosicio();
                d->BotoINT->click();
                WaitFor([&] { return vista; }, 10000);
                d->BotoESC->click();
            });
            obert = TriggerWhenEnabled(main, OperacioLlistaPromocions);
            WaitFor([&user] { return user.ScriptDone(); }, 10000);
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        });
        EXPECT_EQ(Start(user), 0);
        EXPECT_FALSE(supervisor);
        EXPECT_EQ(grup, kGrupCambrers);
        EXPECT_EQ(programables, AcNingun);
        EXPECT_TRUE(obert) << "Listados > Promociones is not offered to a plain user";
        EXPECT_TRUE(vista) << "the promotions list did not reach the screen";
        EXPECT_FALSE(disseny) << "a plain user may open the designer from the preview";
        ExpectClean(user, user.Messages);
    }
}
