// The consumption journey: a company with lots, a customer and an article in stock in two lots.
// From Procesos > Consumos the user gives the customer a new document, books a line whose
// quantity the window spreads over the lots oldest first when the cursor goes down to a new row,
// saves it with FIN (the stock falls), prints it to a PDF with F4 through the print dialog,
// closes and reopens it with button C, and deletes it with Supr (the stock is back); the bar is
// looked at on the account, in the grid and on a shown document.
#include "FinestraDocument.h"
#include "Recorregut.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Llistat.h"

#include "KD.Operacions.Consums.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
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
    bool tancat = false, reobert = false, imprimit = false, enBotons = false;
    QString numero, nom;
    QStringList lots;
    const QString pdf = root.path() + QStringLiteral("/consumo.pdf");
    user.AtMainWindow([&](TZ72MainF& main) {
        const auto acaba = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        if (!Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR NORTE',0)")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_COMPRA) "
                                    "VALUES ('HARINA','HARINA DE TRIGO','01A',0,100,1)")) ||
            !Executa(QStringLiteral("UPDATE KDINI SET I_TRAZABI='S', I_VEN_CV12='', I_VEN_CV1='', I_VEN_CV2='T'")) ||
            !Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L-MARZO',:f,2)"),
                     {{QStringLiteral("f"), QDate(2026, 3, 1)}}) ||
            !Executa(QStringLiteral("INSERT INTO KDPAR (Z_CODIGO,Z_PARTIDA,Z_FECHA,Z_EXISTEN) VALUES ('HARINA','L-ABRIL',:f,5)"),
                     {{QStringLiteral("f"), QDate(2026, 4, 1)}})) {
            acaba();
            return;
        }
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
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
        // A new document of customer 5: Enter on the account names it, Enter on a blank number
        // gives it a document.
        f->Codi->setFocus();
        QTest::keyClicks(f->Codi, QStringLiteral("5"));
        user.Picture(sub, QStringLiteral("consumptions-bar-account"));
        QTest::keyClick(f->Codi, Qt::Key_Return);
        WaitFor([f] { return f->Documento->hasFocus(); }, 3000);
        nom = f->Descripcio->text();
        QTest::keyClick(f->Documento, Qt::Key_Return);
        WaitFor([f] { return f->Document.has_value(); }, 3000);
        numero = f->Documento->text();
        // One line: 3 of flour at 1.25, typed cell by cell; leaving the cost for a new line
        // spreads it over the two lots, the older first.
        const auto escriu = [f](int r, tKDFAICColumna k, const QString& text) {
            // Reaching a cell opens its editor, as a user's click or Tab does.
            f->Reixa->setCurrentCell(r, f->Col(k));
            QCoreApplication::processEvents();
            if (auto* e = f->Reixa->findChild<QLineEdit*>(); e && e->isVisible()) {
                e->selectAll();
                QTest::keyClicks(e, text);
                QTest::keyClick(e, Qt::Key_Tab);
            } else {
                f->EscriuCella(r, k, text);
            }
            QCoreApplication::processEvents();
        };
        escriu(0, fiData, QString());
        escriu(0, fiCodi, QStringLiteral("HARINA"));
        escriu(0, fiQuantitat, QStringLiteral("3"));
        escriu(0, fiPreu, QStringLiteral("1,25"));
        user.Picture(sub, QStringLiteral("consumptions-line"));
        QTest::keyClick(f->Reixa, Qt::Key_Down);
        for (const tKDFAICFila& fila : f->Files())
            if (!fila[fiCodi].isEmpty())
                lots << fila[fiPartida] + u'=' + QString::number(TextAMoneda(fila[fiQuantitat]).toDouble());
        user.Picture(sub, QStringLiteral("consumptions-lots"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        despresGravar = Existencies();
        enBotons = f->Posicio() == tKDFAICPosicio::Botons;
        user.Picture(sub, QStringLiteral("consumptions-saved"));
        // Printed to a PDF from the print dialog.
        user.Expect(QStringLiteral("TZ72LISRF"), [&user, &imprimit, pdf](QWidget* w) {
            auto* d = static_cast<TZ72LISRF*>(w);
            RunEventsFor(300);
            user.Picture(d, QStringLiteral("consumptions-print-dialog"));
            ExpectExportacio(user, QStringLiteral("consumptions-export"), pdf);
            EnfocaINT(d);
            d->BotoF4->click();
            imprimit = WaitFor([pdf] { return QFile::exists(pdf); }, 15000);
            QTimer::singleShot(0, d, [d] { d->BotoESC->click(); });
        });
        QTest::keyClick(f, Qt::Key_F4);
        WaitFor([&user] { return user.ScriptDone(); }, 30000);
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        tancat = f->Document && f->Document->Tancat && !f->BotoINI->isEnabled() && !f->BotoSUP->isEnabled();
        user.Picture(sub, QStringLiteral("consumptions-closed"));
        QTest::mouseClick(f->Boto2LinC, Qt::LeftButton);
        reobert = f->Document && !f->Document->Tancat && f->BotoSUP->isEnabled();
        // Delete with Supr, answering yes.
        user.ExpectMessage(QStringLiteral("Si"));
        QTest::keyClick(f, Qt::Key_Delete);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        WaitFor([f] { return !f->Document.has_value(); }, 3000);
        despresEsborrar = Existencies();
        user.Picture(sub, QStringLiteral("consumptions-deleted"));
        acaba();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_EQ(numero, QStringLiteral("1"));
    EXPECT_EQ(nom, QStringLiteral("OBRADOR NORTE"));
    EXPECT_TRUE(enBotons);
    EXPECT_DOUBLE_EQ(inicial, 100);
    EXPECT_DOUBLE_EQ(despresGravar, 97);
    EXPECT_EQ(lots, (QStringList{QStringLiteral("L-MARZO=2"), QStringLiteral("L-ABRIL=1")}));
    EXPECT_TRUE(imprimit);
    // It prints as a consumption: its line at the cost typed, 3 x 1,25, and no VAT on top.
    const QString text = testsupport::RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("CONSUMO"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ALBAR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3,75"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("4,54"))) << text.toStdString();
    EXPECT_TRUE(tancat);
    EXPECT_TRUE(reobert);
    EXPECT_DOUBLE_EQ(despresEsborrar, 100);
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
