// Article codes on the keyboard sale window's lines: a code that is no article, typed in the
// code cell, opens the article search of the kitchen and bar sections and the code picked is
// entered; F3 on the code cell does the same and Esc leaves the cell as it was; a scanned bar code
// that does not exist is reported by the unknown-article warning.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVArticleInexistent.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.Busca.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

void Processa()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The search window once it is up with its rows read (nullptr when it does not open).
TZ72FinestraBuscar* FinestraBuscar()
{
    for (int i = 0; i < 200; ++i) {
        QApplication::processEvents();
        auto* w = qobject_cast<TZ72FinestraBuscar*>(QApplication::activeModalWidget());
        if (w && w->DBGrid->Model()->Active())
            return w;
        QTest::qWait(5);
    }
    return nullptr;
}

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
        f->Reixa->SetRow(0);
        f->Reixa->SetCol(0);
        if (!f->Reixa->MostrantInplaceEdit())
            f->Reixa->EntraACellActual();
        Processa();
        return QApplication::focusWidget();
    }
    TVQTPV* f = nullptr;
};

}  // namespace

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
