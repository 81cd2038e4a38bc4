// The consumption tools from the menu: in Procesos > Consumos the user books and saves a document,
// leaves it (Enter on the bar), starts another and abandons it (INI), finds the first again with
// F3 on the number, adds a row with button B and pastes a sales-document line into it with
// Insert (an unknown article shown refused in the preview) and saves, then from the empty
// window's account opens the quick entry (button A), books the same article, found with F3 in
// its article field, to two accounts and sees its line in the first document.
#include "Recorregut.h"

#include "KD.Operacions.Consums.Cerca.h"
#include "KD.Operacions.Consums.EntradaRapida.h"
#include "KD.Operacions.Consums.Eines.h"
#include "KD.Operacions.Consums.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.SgridPegar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace journey;

namespace {

dal::Connection& Empresa() { return GLOB().ThreadPrincipal->ConnexioEmpresa(); }

qint64 Compta(const QString& sql)
{
    dal::Query q(Empresa(), sql);
    return q.Open() && !q.Eof() ? q.Value(0).toLongLong() : -1;
}

double Existencies()
{
    dal::Query q(Empresa(), QStringLiteral("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'"));
    return q.Open() && !q.Eof() ? q.Value(0).value<Money>().toDouble() : -1;
}

QByteArray LiniesDeVenda()
{
    kdvecl::tKDLiniaPortaretalls a, b;
    a.PosaValor(QStringLiteral("ColCodi"), QStringLiteral("HARINA"));
    a.PosaValor(QStringLiteral("ColDescripcio"), QStringLiteral("HARINA DE TRIGO"));
    a.PosaValor(QStringLiteral("ColCantidad"), QStringLiteral("5"));
    a.PosaValor(QStringLiteral("ColPreu"), QStringLiteral("1,00"));
    a.PosaValor(QStringLiteral("ColImport"), QStringLiteral("900,00"));
    b.PosaValor(QStringLiteral("ColCodi"), QStringLiteral("NOEXISTE"));
    b.PosaValor(QStringLiteral("ColDescripcio"), QStringLiteral("ARTICULO DE OTRA EMPRESA"));
    b.PosaValor(QStringLiteral("ColCantidad"), QStringLiteral("1"));
    return kdvecl::EscriuLiniesKDVECL({a, b});
}

}  // namespace

TEST_F(Journey, ConsumptionSearchPasteAndQuickEntryFromTheMenu)
{
    ScriptedUser user(Pictures());
    AnswerFirstStart(user, QStringLiteral("secreto1"));
    double despresGravar = -1, despresEnganxar = -1, despresRapida = -1;
    QString trobat, marquesVistes, articleTriat;
    int filesEnganxades = -1;
    qint64 filesRapida = -1, filesDocument = -1;
    user.AtMainWindow([&](TZ72MainF& main) {
        const auto acaba = [&main] {
            main.TancarProgramaSenseCapPregunta = true;
            main.close();
        };
        if (!Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR NORTE',0)")) ||
            !Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (6,'OBRADOR SUR',0)")) ||
            !Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN,A_P_COMPRA,"
                                    "A_P_C_PROM) VALUES ('HARINA','HARINA DE TRIGO','01A',0,100,1,'1.1')"))) {
            acaba();
            return;
        }
        QMdiSubWindow* sub = OpenByOperation(main, OperacioConsums);
        auto* f = sub ? qobject_cast<TKDFAIC*>(sub->widget()) : nullptr;
        auto* eines = f ? f->findChild<tKDEinesConsum*>() : nullptr;
        if (f == nullptr || eines == nullptr) {
            ADD_FAILURE() << "the consumption window did not open with its tools";
            acaba();
            return;
        }
        user.Inspect(f, QStringLiteral("consumption-tools"));
        // The offscreen platform activates no window when a dialog closes, where a desktop gives the
        // activation back to the one under it: the main window is activated again, as the user's
        // click on it would.
        const auto tornaAlPrincipal = [&main] {
            main.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&main)) << "the main window did not become active";
        };
        const auto compte = [f](const QString& numero) {
            f->Codi->setFocus();
            f->Codi->setText(numero);
            QTest::keyClick(f->Codi, Qt::Key_Return);
        };
        // Document 1 of customer 5 with 3 of flour.
        compte(QStringLiteral("5"));
        QTest::keyClick(f->Documento, Qt::Key_Return);
        WaitFor([f] { return f->Document.has_value(); }, 3000);
        f->Reixa->item(0, f->Col(fiCodi))->setText(QStringLiteral("HARINA"));
        f->Reixa->item(0, f->Col(fiQuantitat))->setText(QStringLiteral("3"));
        f->Reixa->item(0, f->Col(fiPreu))->setText(QStringLiteral("1,25"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        despresGravar = Existencies();
        // Enter on the bar leaves it; a second document is started and abandoned with INI.
        PressKey(f, Qt::Key_Return);
        WaitFor([f] { return !f->Document.has_value(); }, 3000);
        compte(QStringLiteral("5"));
        QTest::keyClick(f->Documento, Qt::Key_Return);
        WaitFor([f] { return f->Document && f->Document->Numero == 2; }, 3000);
        QTest::mouseClick(f->BotoINI, Qt::LeftButton);
        WaitFor([f] { return !f->Document.has_value(); }, 3000);
        // F3 on the number finds the first again.
        compte(QStringLiteral("5"));
        user.Expect(QStringLiteral("KDFAIC2F"), [&user](QWidget* w) {
            auto* c = static_cast<TKDFAIC2F*>(w);
            user.Picture(c, QStringLiteral("consumption-search"));
            c->Reixa->setCurrentCell(0, 0);
            QTimer::singleShot(0, c, [c] { c->BotoINT->click(); });
        });
        PressKey(f, Qt::Key_F3);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        WaitFor([f] { return f->Document && f->Document->Numero == 1; }, 3000);
        trobat = f->Documento->text();
        user.Picture(sub, QStringLiteral("consumption-found"));

        // Lines of a sales document on the clipboard: the unknown article is shown refused.
        auto* dades = new QMimeData;
        dades->setData(tZ72Clipboard::TipusMime(kdvecl::NomFormat(kdvecl::tKDFormatLinies::KDVECL)), LiniesDeVenda());
        QGuiApplication::clipboard()->setMimeData(dades);
        user.Expect(QStringLiteral("Z72SgridPegarF"), [&user, &marquesVistes](QWidget* w) {
            auto* d = static_cast<TZ72SgridPegarF*>(w);
            tZ72StringGrid* g = d->ReixaPegar;
            for (int r = 0; r < g->RowCount(); ++r)
                marquesVistes += g->Cells(g->ColCount() - 1, r);
            user.Picture(d, QStringLiteral("consumption-paste-preview"));
            QTimer::singleShot(0, d, [d] { d->BotoINT->click(); });
        });
        QTest::mouseClick(f->Boto2LinB, Qt::LeftButton);
        const int abans = f->Reixa->rowCount();
        user.Picture(sub, QStringLiteral("consumption-paste-bar"));
        PressKey(f, Qt::Key_Insert);
        WaitFor([&user] { return user.ScriptDone(); }, 5000);
        filesEnganxades = f->Reixa->rowCount() - abans;
        tornaAlPrincipal();
        user.Picture(sub, QStringLiteral("consumption-pasted"));
        QTest::mouseClick(f->BotoFIN, Qt::LeftButton);
        despresEnganxar = Existencies();

        // The quick entry, from the account of the emptied window: flour to customer 5's document
        // 1 and to customer 6's first document.
        QTest::mouseClick(f->BotoINT, Qt::LeftButton);
        WaitFor([f] { return !f->Document.has_value() && f->Codi->hasFocus(); }, 3000);
        user.Picture(sub, QStringLiteral("consumption-quick-entry-bar"));
        user.Expect(QStringLiteral("KDFAIC1F"), [&user, &articleTriat](QWidget* w) {
            auto* e = static_cast<TKDFAIC1F*>(w);
            user.Picture(e, QStringLiteral("quick-entry-open"));
            // The article from its search: F3 in the field, "HARINA" typed in the search's box.
            user.Expect(QStringLiteral("TZ72FinestraBuscar"), [&user](QWidget* w) {
                auto* cerca = static_cast<TZ72FinestraBuscar*>(w);
                WaitFor([cerca] { return cerca->DBGrid->Model()->Active(); }, 3000);
                if (tZ72Edit* caixa = cerca->DonaEditCamp(QStringLiteral("A_CODIGO"), false)) {
                    caixa->setFocus();
                    caixa->setText(QStringLiteral("HARINA"));
                }
                WaitFor([cerca] { return cerca->ValorResultat().trimmed() == QLatin1String("HARINA"); }, 3000);
                user.Picture(w, QStringLiteral("quick-entry-article-search"));
                cerca->BotoSpeedINTClick();
            });
            e->Articulo->setFocus();
            QTest::keyClick(e->Articulo, Qt::Key_F3);
            WaitFor([e] { return e->DescripcionArticulo->text() == QLatin1String("HARINA DE TRIGO"); }, 5000);
            articleTriat = e->Articulo->text();
            for (const auto& [compte, document] : {std::pair(QStringLiteral("5"), QStringLiteral("1")),
                                                    std::pair(QStringLiteral("6"), QString())}) {
                e->Cuenta->setText(compte);
                e->ValidaCamp(TKDFAIC1F::poClient);
                e->Documento->setText(document);
                e->ValidaCamp(TKDFAIC1F::poDocument);
                e->Cantidad->setText(QStringLiteral("2"));
                if (compte == u"6")
                    user.Picture(e, QStringLiteral("quick-entry-line"));
                e->BotoINT->click();
            }
            user.Picture(e, QStringLiteral("quick-entry-after"));
            QTimer::singleShot(0, e, [e] { e->BotoESC->click(); });
        });
        QTest::mouseClick(f->Boto2LinA, Qt::LeftButton);
        WaitFor([&user] { return user.ScriptDone(); }, 8000);
        tornaAlPrincipal();
        despresRapida = Existencies();
        filesRapida = Compta(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=6 AND L_NUM_ALB=1"));
        filesDocument = Compta(QStringLiteral("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4' AND L_NUM_CLI=5 AND L_NUM_ALB=1"));
        compte(QStringLiteral("5"));
        f->Documento->setText(QStringLiteral("1"));
        QTest::keyClick(f->Documento, Qt::Key_Return);
        WaitFor([f] { return f->Document && f->Document->Numero == 1; }, 3000);
        user.Picture(sub, QStringLiteral("consumption-after-quick-entry"));
        acaba();
    });
    EXPECT_EQ(Start(user), 0);
    EXPECT_DOUBLE_EQ(despresGravar, 97);
    EXPECT_EQ(trobat, QStringLiteral("1"));
    EXPECT_EQ(articleTriat, QStringLiteral("HARINA"));
    EXPECT_EQ(marquesVistes, QStringLiteral("SN"));
    EXPECT_EQ(filesEnganxades, 1);
    EXPECT_DOUBLE_EQ(despresEnganxar, 92);
    EXPECT_DOUBLE_EQ(despresRapida, 88);
    EXPECT_EQ(filesRapida, 1);
    EXPECT_EQ(filesDocument, 3);
    EXPECT_TRUE(user.Unexpected.isEmpty()) << user.Unexpected.join(u'\n').toStdString();
    ExpectClean(user, user.Messages);
}
