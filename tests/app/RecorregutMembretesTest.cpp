// The letterheads journey: from Configuración > "Membretes y Piés" the user opens the letterhead of
// lists, which starts from the program's master, makes its band taller and keeps it; opening it
// again shows the company's own. The letter's letterhead offers the mail queue's fields only while
// its designer is open, and "Membrete Fax" never shows in the submenu.
#include "Recorregut.h"

#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMenu>

using namespace journey;

namespace {

TEST_F(Journey, LetterheadsFromTheConfigurationMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString desat, reobert, abansDesar;
    bool faxVisible = true, hiHaSpooler = false, itemsActius = false;
    size_t taulesAbans = 0, taulesDespres = 0;
    user.AtMainWindow([&](TZ72MainF& main) {
        tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
        taulesAbans = ctx.Taules.size();
        if (QAction* menu = main.AccioPerTag(1026); menu && menu->menu()) {
            emit menu->menu()->aboutToShow();
            faxVisible = main.AccioPerTag(1036)->isVisible();
            itemsActius = main.AccioPerTag(1027)->isEnabled() && main.AccioPerTag(1037)->isEnabled();
        }
        // The letterhead of lists: the master, its band made taller, kept with OK.
        user.Expect(QStringLiteral("GeneradorMembrete"), [&](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            abansDesar = QString::fromUtf8(GravaDocumentLlistat(*g->Document));
            user.Picture(w, QStringLiteral("letterhead_lists_master"));
            g->Document->Informe(0)->Bandas->fGetBanda(0)->HeightCm = 2.5;
            g->CarregaInformeAPanelInforme(g->Document->Informe(0));
            user.Picture(w, QStringLiteral("letterhead_lists_taller"));
            QMetaObject::invokeMethod(g->BotoINT, "click", Qt::QueuedConnection);
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1027));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000);
        desat = ctx.ValorINI(QStringLiteral("I_MEMBRETE")).toString();
        // Opened again: the company's own.
        user.Expect(QStringLiteral("GeneradorMembrete"), [&](QWidget* w) {
            auto* g = static_cast<tLLGeneradorF*>(w);
            reobert = QString::fromUtf8(GravaDocumentLlistat(*g->Document));
            user.Picture(w, QStringLiteral("letterhead_lists_own"));
            g->OnMissatge = [](int, int) { return 6; };
            g->reject();
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1027));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000);
        // The letter's letterhead: the mail queue's table is there while it is designed.
        user.Expect(QStringLiteral("GeneradorMembrete"), [&](QWidget* w) {
            hiHaSpooler = ctx.Taules.back().Nom == QLatin1String("SPOOLER");
            user.Picture(w, QStringLiteral("letterhead_letters"));
            auto* g = static_cast<tLLGeneradorF*>(w);
            g->OnMissatge = [](int, int) { return 6; };
            g->reject();
        });
        EXPECT_TRUE(TriggerWhenEnabled(main, 1037));
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 30000);
        taulesDespres = ctx.Taules.size();
        user.Picture(&main, QStringLiteral("after_letterheads"));
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_TRUE(user.ScriptDone());
    EXPECT_FALSE(faxVisible);
    EXPECT_TRUE(itemsActius);
    EXPECT_TRUE(abansDesar.contains(QStringLiteral("TipoBanda"))) << abansDesar.toStdString();
    EXPECT_FALSE(abansDesar.contains(QStringLiteral("HeightCm = 2.5")));
    EXPECT_TRUE(desat.contains(QStringLiteral("HeightCm = 2.5"))) << desat.toStdString();
    EXPECT_EQ(reobert, desat);
    EXPECT_TRUE(hiHaSpooler);
    EXPECT_EQ(taulesDespres, taulesAbans);
    ExpectClean(user, user.Messages);
}

}  // namespace
