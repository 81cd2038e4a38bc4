// The memo journey: with multi-line descriptions on, the user opens Ficheros > Artículos from the
// menu, finds an article with a description, clicks into the description, types, selects with
// the keyboard, copies, pastes, undoes a slip and saves; the description is stored one row per
// display row of 30 columns.
#include "Recorregut.h"

#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.MemoEx.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

using namespace journey;

namespace {

QStringList Files()
{
    QStringList r;
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(),
                 QStringLiteral("SELECT K_DESCRIP FROM KDDMM WHERE K_CODIGO='NOTAS1' ORDER BY K_LINEA"));
    if (q.Open())
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString().trimmed();
    return r;
}

void Tecla(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, key, mods);
    QCoreApplication::processEvents();
}

TEST_F(Journey, MemoDescriptionTypedSelectedCopiedPastedAndUndone)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, kClau);
    QString memoText;
    QStringList files;
    user.AtMainWindow([&](TZ72MainF& main) {
        // The company keeps descriptions by line; one article already has one.
        Executa(QStringLiteral("UPDATE KDINI SET I_MULTILIN='S'"));
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_OTALLCOL,A_DESCRIP) VALUES ('NOTAS1','NOTAS1','CAFE')"));
        Executa(QStringLiteral("INSERT INTO KDDMM (K_CODIGO,K_LINEA,K_DESCRIP) VALUES ('NOTAS1',1,'CAFE')"));
        QMdiSubWindow* sub = OpenByOperation(main, OperacioArticles);
        auto* f = sub ? qobject_cast<TKDARMF*>(sub->widget()) : nullptr;
        ASSERT_NE(f, nullptr) << "the articles window did not open";
        f->Codi->setFocus();
        f->Codi->setText(QStringLiteral("NOTAS1"));
        Tecla(f->Codi, Qt::Key_Return);
        tZ72MemoEx* memo = f->MemoMultilinia;
        ASSERT_TRUE(memo->isVisible());
        user.Inspect(f, QStringLiteral("KDARMF"));
        // A click on the left part of the cell after "CAFE" puts the caret at the row's end.
        const QSize cell = memo->CellRect();
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {},
                          QPoint(memo->EditorLeft() + 4 * cell.width() + cell.width() / 4, cell.height() / 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(memo->CaretX(), 4);
        QTest::keyClicks(memo, QStringLiteral(" CON LECHE"));
        // The last word selected from the keyboard, copied, and pasted on a new row.
        Tecla(memo, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(memo->GetSelText(), QStringLiteral("LECHE"));
        Tecla(memo, Qt::Key_C, Qt::ControlModifier);
        Tecla(memo, Qt::Key_Right, Qt::ControlModifier);
        Tecla(memo, Qt::Key_Return);
        Tecla(memo, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral(" FRIA"));
        user.Picture(sub, QStringLiteral("typed"));
        // A slip after moving back and forth, undone in one step.
        Tecla(memo, Qt::Key_Left);
        Tecla(memo, Qt::Key_Right);
        QTest::keyClicks(memo, QStringLiteral("XYZ"));
        Tecla(memo, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral(" Y UNA DESCRIPCION QUE NO CABE EN TREINTA COLUMNAS"));
        memoText = memo->PlainText();
        user.Picture(sub, QStringLiteral("wrapped"));
        f->BotoFINClick();
        f->BotoINTClick();
        QCoreApplication::processEvents();
        files = Files();
        sub->close();
        main.close();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(memoText, QStringLiteral("CAFE CON LECHE\r\nLECHE FRIA Y UNA DESCRIPCION QUE NO CABE EN TREINTA COLUMNAS\r\n"));
    // Stored one row per display row of 30 columns, cut at blanks.
    EXPECT_EQ(files, (QStringList{QStringLiteral("CAFE CON LECHE"), QStringLiteral("LECHE FRIA Y UNA DESCRIPCION"),
                                  QStringLiteral("QUE NO CABE EN TREINTA"), QStringLiteral("COLUMNAS")}));
    // Saving the description asks nothing and says nothing.
    ExpectClean(user);
}

}  // namespace
