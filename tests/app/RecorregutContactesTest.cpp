// The agenda journey: after the first start the user opens Procesos > Contactos from the menu,
// enters a new task with a blank number (the window numbers it), types its subject, dates and
// detail, saves it, and repeats it every week up to the date the process proposes; a second
// workstation reading the agenda's change counter sees every change.
#include "Recorregut.h"

#include "KD.Operacions.Contactes.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>

using namespace journey;

namespace {

QVariant Valor(dal::Connection& c, const QString& sql)
{
    dal::Query q(c, sql);
    if (!q.Open() || q.Eof())
        return {};
    const QVariant v = q.Value(0);
    q.Close();
    return v;
}

void Tecla(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::processEvents();
}

TEST_F(Journey, ContactsKeepsAndRepeatsATaskAndAnotherWorkstationSeesTheCounter)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString caption, assumpte, usuari;
    int tasques = 0, copies = 0;
    QString contadorAbans, contadorDespres;
    user.AtMainWindow([&](TZ72MainF& main) {
        dal::Connection& empresa = GLOB().ThreadPrincipal->ConnexioEmpresa();
        // The second workstation: a connection of its own to the same company.
        dal::Connection altra;
        altra.Params() = empresa.Params();
        EXPECT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
        const QString login = GLOB().ThreadPrincipal->LUsuari().trimmed();
        auto contador = [&] {
            const QVariant v = Valor(altra, QStringLiteral("SELECT X_CONTADOR FROM KDCRC WHERE X_USUARIO='%1'").arg(login));
            altra.Commit();
            return v.isNull() ? QStringLiteral("0") : v.toString();
        };
        contadorAbans = contador();
        if (QAction* a = main.AccioPerTag(OperacioContactesCRM))
            caption = a->text();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioContactesCRM);
        auto* f = sub ? qobject_cast<TKDCRMF*>(sub->widget()) : nullptr;
        if (!f) {
            ADD_FAILURE() << "the contacts window did not open";
            main.close();
            return;
        }
        user.Inspect(f, QStringLiteral("KDCRMF"));
        // The window opens on the day's list: the user clicks the maintenance page's tab.
        QTabBar* barra = f->PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(f->PageControl->indexOf(f->Mant)).center());
        QCoreApplication::processEvents();
        // A new task: Enter on the empty number.
        f->Codi->setFocus();
        f->Codi->clear();
        Tecla(f->Codi, Qt::Key_Return);
        WaitFor([f] { return !f->Codi->text().trimmed().isEmpty(); });
        const QString hoy = GLOB().DataUsuari().date().toString(QStringLiteral("dd/MM/yy"));
        ScriptedUser::Type(f, QStringLiteral("Descrip"), QStringLiteral("VISITA BODEGA"));
        ScriptedUser::Type(f, QStringLiteral("FECHA_I"), hoy);
        ScriptedUser::Type(f, QStringLiteral("HORA_I"), QStringLiteral("0930"));
        ScriptedUser::Type(f, QStringLiteral("FECHA_F"), hoy);
        ScriptedUser::Type(f, QStringLiteral("HORA_F"), QStringLiteral("1030"));
        f->Detalle->setPlainText(QStringLiteral("Revisar el pedido de vino"));
        user.Picture(sub, QStringLiteral("typed"));
        f->BotoFINClick();
        f->BotoINTClick();
        QCoreApplication::processEvents();
        WaitFor([f] { return f->Estat() == etMostra; });
        // Repeat every week up to the date proposed: one copy.
        user.Expect(QStringLiteral("TZ72TRARF"), [&user](QWidget* w) {
            user.Picture(w, QStringLiteral("repeat"));
            ScriptedUser::Click(w, QStringLiteral("BotoINT"));
        });
        QMetaObject::invokeMethod(f, [f] { f->Boto2LinCClick(); }, Qt::QueuedConnection);
        WaitFor([&user] { return user.ScriptDone(); }, 20000);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 20000);
        assumpte = Valor(empresa, QStringLiteral("SELECT MIN(X_ASUNTO) FROM KDCRM")).toString().trimmed();
        usuari = Valor(empresa, QStringLiteral("SELECT MIN(X_USUARIO) FROM KDCRM")).toString().trimmed();
        tasques = Valor(empresa, QStringLiteral("SELECT COUNT(*) FROM KDCRM")).toInt();
        copies = Valor(empresa, QStringLiteral("SELECT COUNT(*) FROM KDCRM WHERE X_HORA_I='0930' AND X_DETALLE IS NOT NULL")).toInt();
        contadorDespres = contador();
        sub->close();
        altra.Close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(caption, QStringLiteral("Contactos"));
    EXPECT_EQ(assumpte, QStringLiteral("VISITA BODEGA"));
    EXPECT_FALSE(usuari.isEmpty());
    EXPECT_EQ(tasques, 2);
    EXPECT_EQ(copies, 2);
    // Created, saved and repeated: three changes the other workstation sees.
    EXPECT_EQ(contadorAbans, QStringLiteral("0"));
    EXPECT_EQ(contadorDespres, QStringLiteral("3"));
    ExpectClean(user);
}

}  // namespace
