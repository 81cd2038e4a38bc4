// Article codes on the keyboard sale window's lines: F3 on the code cell opens the article search
// of the kitchen and bar sections, Esc leaves the cell as it was and the code picked is entered;
// a scanned bar code that does not exist is reported by the unknown-article warning.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVArticleInexistent.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.Busca.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Answers the article search when it comes up, from a timer that never blocks: Esc, or OK on
// the row it opens on (whose code it keeps).
class RespostaBusca {
public:
    explicit RespostaBusca(bool parAccepta) : fAccepta(parAccepta)
    {
        fTimer.setInterval(20);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->DBGrid->Model()->Active())
                return;
            Vista = true;
            if (fAccepta && w->ValorResultat().trimmed().isEmpty()) {
                // Opened on a text no article begins with: the cashier empties the boxes.
                for (tZ72Edit* e : w->EditsCerca())
                    if (!e->text().isEmpty())
                        e->setText(QString());
                return;
            }
            fTimer.stop();
            if (fAccepta) {
                Tria = w->ValorResultat();
                w->BotoSpeedINTClick();
            } else {
                w->BotoSpeedESCClick();
            }
        });
        fTimer.start();
    }
    bool Vista = false;
    QString Tria;

private:
    bool fAccepta;
    QTimer fTimer;
};

class BuscaArticleTPV : public VendaTPVProva {
protected:
    void TearDown() override
    {
        delete f;
        f = nullptr;
        VendaTPVProva::TearDown();
    }
    void Obre()
    {
        f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
        f->ExecutaFormCreate();
        f->resize(1024, 700);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        Processa();
        ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
        ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
        f->PersonesEnter();
        ASSERT_EQ(f->Posicio(), epReixaCodi);
    }
    // Opens the code cell's editor on row 0 as the user reaches it.
    QWidget* EditorCodi()
    {
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->Reixa->SetRow(0);
        f->Reixa->SetCol(0);
        if (!f->Reixa->MostrantInplaceEdit())
            f->Reixa->EntraACellActual();
        else
            f->Reixa->EnfocaEditor();
        Processa();
        return QApplication::focusWidget();
    }
    TVQTPV* f = nullptr;
};

}  // namespace

TEST_P(BuscaArticleTPV, F3OnTheCodeSearchesEscKeepsTheCellAndAPickIsValidated)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    ASSERT_TRUE(EditorCodi());
    ASSERT_TRUE(f->BotoF3->isEnabled());
    {
        RespostaBusca esc(false);
        f->BotoF3->click();
        Processa();
        EXPECT_TRUE(esc.Vista);
    }
    EXPECT_TRUE(f->Reixa->Cells(0, 0).isEmpty());

    ASSERT_TRUE(EditorCodi());
    RespostaBusca ok(true);
    f->BotoF3->click();
    Processa();
    const QString tria = ok.Tria;
    ASSERT_FALSE(tria.isEmpty());
    EXPECT_EQ(f->Reixa->Cells(0, 0), tria.trimmed());
    EXPECT_FALSE(f->Reixa->Cells(1, 0).trimmed().isEmpty());
    EXPECT_TRUE(respostes.Textos.isEmpty()) << respostes.Textos.join(u'|').toStdString();
}

TEST_P(BuscaArticleTPV, AWrongCodeTypedOpensTheSearchAndItsPickIsEntered)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    Obre();
    QWidget* editor = EditorCodi();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("ZZZ"));
    // Every search that comes up is answered with OK on the row it opens on.
    RespostaBusca resposta(true);
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 100 && !resposta.Vista; ++i)
        QTest::qWait(20);
    Processa();
    ASSERT_TRUE(resposta.Vista);
    ASSERT_FALSE(resposta.Tria.trimmed().isEmpty());
    // The article picked is the line's, and a new row waits below it.
    EXPECT_EQ(f->Reixa->Cells(0, 0).trimmed(), resposta.Tria.trimmed());
    EXPECT_FALSE(f->Reixa->Cells(1, 0).trimmed().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_P(BuscaArticleTPV, TheUnknownArticleWarningNamesTheCodeAndCloses)
{
    QString titol;
    bool icona = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TVQTPC_ArticleInexistentF*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        titol = w->Titol->text();
        icona = !w->ImageIcona->pixmap().isNull();
        w->BotoCancelar->click();
    });
    TVQTPC_ArticleInexistentF::MostraAvisArticleInexistent(QStringLiteral("8412345678905 "));
    EXPECT_EQ(titol, QStringLiteral("Artículo 8412345678905 inexistente"));
    EXPECT_TRUE(icona);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

EMPRESA_PROVA_MOTORS(BuscaArticleTPV);
