// The articles journey: after the first start the user opens Ficheros > Artículos from the
// menu, creates an article typing an EAN without its check digit, finds it again and copies it
// under a new code.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Finestres.Main.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

const QString kClauArticles = QStringLiteral("secreto1");

void Tecla(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::processEvents();
}

void EscriuCodi(TKDARMF* f, const QString& codi)
{
    f->Codi->setFocus();
    f->Codi->setText(codi);
    Tecla(f->Codi, Qt::Key_Return);
}

TEST_F(Journey, ArticlesFromTheMenuWithEanCodesAndCopies)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClauArticles);
    QStringList vist;
    user.AtMainWindow([&](TZ72MainF& main) {
        QMdiSubWindow* sub = OpenByOperation(main, OperacioArticles);
        auto* f = sub ? qobject_cast<TKDARMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the articles window did not open";
        user.Inspect(f, QStringLiteral("KDARMF"));
        EscriuCodi(f, QStringLiteral("841000000001*"));
        vist << f->Codi->text().trimmed();
        f->Descrip->setFocus();
        QTest::keyClicks(f->Descrip, QStringLiteral("AGUA 1L"));
        user.Picture(sub, QStringLiteral("created"));
        f->BotoFINClick();
        f->BotoINTClick();
        f->BotoINTClick();
        EscriuCodi(f, QStringLiteral("8410000000016"));
        vist << f->Descrip->text().trimmed();
        // Insert: a copy under a new code.
        f->BotoINSClick();
        EscriuCodi(f, QStringLiteral("AGUACOPIA"));
        vist << f->Codi->text().trimmed();
        f->BotoINTClick();
        f->BotoINTClick();
        EscriuCodi(f, QStringLiteral("AGUACOPIA"));
        vist << f->Descrip->text().trimmed();
        user.Picture(sub, QStringLiteral("copy"));
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(vist, (QStringList{QStringLiteral("8410000000016"), QStringLiteral("AGUA 1L"), QStringLiteral("AGUACOPIA"),
                                 QStringLiteral("AGUA 1L")}));
    ExpectClean(user, user.Messages);
}

}  // namespace
