// The consumption journey: a company with a customer and an article in stock. From
// Procesos > Consumos the user gives the customer a new document, books a line, saves it (the
// stock falls), closes and reopens it, and deletes it (the stock is back).
#include "Recorregut.h"

#include "KD.Operacions.Consums.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace journey;

namespace {

dal::Connection& Empresa() { return GLOB().ThreadPrincipal->ConnexioEmpresa(); }

double Existencies()
{
    dal::Query q(Empresa(), QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'"));
    return q.Open() && !q.Eof() ? q.Value(0).value<Money>().toDouble() : -1;
}

}  // namespace

TEST_F(Journey, ConsumptionRecordedClosedReopenedAndDeletedFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    double inicial = -1, despresGravar = -1, despresEsborrar = -1;
    bool tancat = false, reobert = false;
    QString numero;
    user.AtMainWindow([&](TZ72MainF& main) {
        const auto acaba = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        if (!Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR NORTE',0)")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_COMPRA) "
                                    "VALUES ('HARINA','HARINA DE TRIGO','01A',0,100,1)"))) {
            acaba();
            return;
        }
        inicial = Existencies();
        QMdiSubWindow* sub = OpenByOperation(main, OperacioConsums);
        auto* f = sub ? qobject_cast<TKDFAIC*>(sub->widget()) : nullptr;
        if (f == nullptr) {
            ADD_FAILURE() << "the consumption window did not open";
            acaba();
            return;
        }
        user.Inspect(f, QStringLiteral("consumptions"));
        user.Picture(sub, QStringLiteral("consumptions-empty"));
        // A new document of customer 5: Enter on a blank number gives it one.
        QTest::keyClicks(f->Codi, QStringLiteral("5"));
        f->Documento->setFocus();
        QTest::keyClick(f->Documento, Qt::Key_Return);
        WaitFor([f] { return f->Document.has_value(); }, 3000);
        numero = f->Documento->text();
        // One line: 3 of flour at 1.25.
        f->Reixa->setCurrentCell(0, TKDFAIC::cCodi);
        f->Reixa->item(0, TKDFAIC::cCodi)->setText(QStringLiteral("HARINA"));
        f->Reixa->item(0, TKDFAIC::cQuantitat)->setText(QStringLiteral("3"));
        f->Reixa->item(0, TKDFAIC::cCost)->setText(QStringLiteral("1,25"));
        user.Picture(sub, QStringLiteral("consumptions-line"));
        QTest::mouseClick(f->BotoGrava, Qt::LeftButton);
        despresGravar = Existencies();
        user.Picture(sub, QStringLiteral("consumptions-saved"));
        QTest::mouseClick(f->BotoTanca, Qt::LeftButton);
        tancat = f->Document && f->Document->Tancat && !f->BotoGrava->isEnabled();
        user.Picture(sub, QStringLiteral("consumptions-closed"));
        QTest::mouseClick(f->BotoTanca, Qt::LeftButton);
        reobert = f->Document && !f->Document->Tancat && f->BotoEsborra->isEnabled();
        // Delete, answering yes.
        user.ExpectMessage(QStringLiteral("Si"));
        QTest::mouseClick(f->BotoEsborra, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        WaitFor([f] { return !f->Document.has_value(); }, 3000);
        despresEsborrar = Existencies();
        user.Picture(sub, QStringLiteral("consumptions-deleted"));
        acaba();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(numero, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(inicial, 100);
    EXPECT_DOUBLE_EQ(despresGravar, 97);
    EXPECT_TRUE(tancat);
    EXPECT_TRUE(reobert);
    EXPECT_DOUBLE_EQ(despresEsborrar, 100);
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
