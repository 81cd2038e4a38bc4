// A task typed with its dates and times, from the menu. In Procesos > Contactos the user starts a
// new visit on the maintenance page and types, key by key, its start and end: the dates and times
// the window proposes are typed over whole ("29/12/26" stays the 29th of December 2026, "10:00"
// stays ten o'clock), the times show as hh:mm, and the saved task holds what was typed.
#include "EsperaEvents.h"
#include "Recorregut.h"

#include "KD.Operacions.Contactes.Comu.h"
#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace journey;

namespace {

QString Valor(const QString& sql)
{
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), sql);
    if (!q.Open() || q.Eof())
        return QStringLiteral("(none)");
    const QVariant v = q.Value(0);
    q.Close();
    return v.metaType() == QMetaType::fromType<QDate>() || v.metaType() == QMetaType::fromType<QDateTime>()
               ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
               : v.toString().trimmed();
}

// Types into a field key by key and leaves it with Tab, as the user does; a field the Tab before
// did not reach is clicked into first. What it shows once left.
QString Teclea(TKDCRMF* f, const char* camp, const QString& text)
{
    auto* e = f->findChild<QLineEdit*>(QLatin1String(camp));
    if (!e)
        return QStringLiteral("(no field)");
    if (!e->hasFocus())
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
    // What the window proposes on entry is selected once the entry is over.
    testsupport::ProcessaDurant(50);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
    return e->text();
}

}  // namespace

TEST_F(Journey, ATaskTypedKeyByKeyKeepsItsDatesAndTimes)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QStringList mostrat;
    QString guardat;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioContactesCRM);
        auto* f = sub ? qobject_cast<TKDCRMF*>(sub->widget()) : nullptr;
        if (!f || !f->Pagines) {
            ADD_FAILURE() << "the contacts window did not open";
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
            return;
        }
        QTabBar* barra = f->PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(f->PageControl->indexOf(f->Mant)).center());
        QCoreApplication::processEvents();
        f->Codi->setFocus();
        f->Codi->clear();
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Estat() == etAlta; });
        f->ComboTarea->setCurrentIndex(2);
        f->ComboDestinatario->setCurrentIndex(IndexDestinatariCLI);
        ScriptedUser::Type(f, QStringLiteral("Descrip"), QStringLiteral("VISITA OBRADOR"));
        mostrat << Teclea(f, "FECHA_I", QStringLiteral("29/12/26")) << Teclea(f, "HORA_I", QStringLiteral("10:00"))
                << Teclea(f, "FECHA_F", QStringLiteral("29/12/26")) << Teclea(f, "HORA_F", QStringLiteral("1130"));
        user.Picture(sub, QStringLiteral("task-typed"));
        f->BotoFINClick();
        QCoreApplication::processEvents();
        WaitFor([f] { return f->Estat() != etAlta; });
        guardat = Valor(QStringLiteral("SELECT MIN(X_FECHA_I) FROM KDCRM WHERE X_ASUNTO='VISITA OBRADOR'")) + u' ' +
                  Valor(QStringLiteral("SELECT MIN(X_HORA_I) FROM KDCRM WHERE X_ASUNTO='VISITA OBRADOR'")) + u' ' +
                  Valor(QStringLiteral("SELECT MIN(X_FECHA_F) FROM KDCRM WHERE X_ASUNTO='VISITA OBRADOR'")) + u' ' +
                  Valor(QStringLiteral("SELECT MIN(X_HORA_F) FROM KDCRM WHERE X_ASUNTO='VISITA OBRADOR'"));
        user.Picture(sub, QStringLiteral("task-saved"));
        sub->close();
        main.TancarProgramaSenseCapPregunta = true;
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(mostrat, QStringList({"29/12/26", "10:00", "29/12/26", "11:30"}));
    EXPECT_EQ(guardat, QStringLiteral("2026-12-29 1000 2026-12-29 1130")) << user.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
}
