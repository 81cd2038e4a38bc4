// The keyboard sale window's Escape: typed lines are never thrown away unasked.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

namespace {

class TeclesTPV : public VendaTPVProva {};

}  // namespace

TEST_P(TeclesTPV, EscapeInTheLinesAsksBeforeTheTypedLinesGo)
{
    auto aprovats = std::make_unique<RespostesMissatges>(QStringList{}, QStringLiteral("Aceptar"));
    // The window may delete itself when it closes.
    QPointer<TVQTPV> f = new TVQTPV(nullptr, OperacioTPV, tZ72Opcions());
    const auto esborra = qScopeGuard([&] { delete f.data(); });
    f->ExecutaFormCreate();
    f->resize(1024, 768);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.data()));
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    QCoreApplication::processEvents();
    ASSERT_TRUE(EsPosicioReixa(f->Posicio()));
    ASSERT_TRUE(f->EscriuCella(0, 0, QStringLiteral("A1")));
    ASSERT_TRUE(f->EscriuCella(5, 0, QStringLiteral("2")));
    f->PosaPosicio(epReixaCodi);
    aprovats.reset();  // the questions below are answered one by one
    f->activateWindow();
    f->Reixa->setFocus();
    QCoreApplication::processEvents();
    const auto escape = [&] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f->Reixa, Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    // No keeps the window and its lines.
    {
        RespostesMissatges respostes({QStringLiteral("No")});
        escape();
        ASSERT_EQ(respostes.Textos.size(), 1);
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(respostes.Textos[0], QStringLiteral("Se perderán los cambios. ¿Continuar?"));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Reixa->Cells(0, 0), QStringLiteral("A1"));
    }
    // Yes lets them go, as the user chose.
    {
        RespostesMissatges respostes({QStringLiteral("Si")});
        escape();
        EXPECT_EQ(respostes.Textos.size(), 1);
        EXPECT_TRUE(f.isNull() || !f->isVisible());
    }
}

EMPRESA_PROVA_MOTORS(TeclesTPV);
