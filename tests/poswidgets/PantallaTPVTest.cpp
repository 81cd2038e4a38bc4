// The keyboard sale window at 1024x768: the footer's columns are parted by sunken lines, the
// grid's narrow columns show their whole titles, and a long catalogue caption on a two-line
// button is drawn small enough to be read whole instead of being cut.
#include "RespostesMissatges.h"
#include "VQ.Operacions.TPV.h"
#include "VendaTPVProva.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.SGrid.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QTest>

namespace {

class PantallaTPV : public VendaTPVProva {};

}  // namespace

TEST_P(PantallaTPV, FooterSeparatorsTitlesAndLongCaptionsFitAt1024)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    auto f = std::make_unique<TVQTPV>(nullptr, OperacioTPV, tZ72Opcions());
    f->ExecutaFormCreate();
    f->resize(1024, 768);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->ValidaTaula(QStringLiteral("5")));
    ASSERT_TRUE(f->ValidaCambrer(QStringLiteral("3")));
    f->PersonesEnter();
    QCoreApplication::processEvents();

    // Five sunken lines inside the footer, between its columns.
    const QList<QFrame*> linies = f->PeuReixa->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^SeparadorPeu")));
    ASSERT_EQ(linies.size(), 5);
    int anterior = 0;
    for (QFrame* l : linies) {
        EXPECT_EQ(l->frameShadow(), QFrame::Sunken);
        EXPECT_TRUE(l->isVisible());
        EXPECT_GT(l->x(), anterior);
        EXPECT_LT(l->geometry().right(), f->PeuReixa->width());
        anterior = l->x();
    }
    // The narrow columns are at least as wide as their titles.
    for (int c : {2, 3, 4, 5}) {
        SCOPED_TRACE(c);
        EXPECT_GE(f->Reixa->ColWidths(c), f->Reixa->fontMetrics().horizontalAdvance(f->Reixa->ColTitles(c)) + 8);
    }
    // A caption that two lines of the button's own font cannot hold is drawn smaller; a short one as usual.
    f->Boto2LinB->SetCaption2Lin(QStringLiteral("Reimpresión de facturas simplificadas"));
    f->resize(1025, 768);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bool(f->Boto2LinB->OnPaint));
    EXPECT_FALSE(f->Boto2LinB->grab().isNull());
    f->Boto2LinB->SetCaption2Lin(QStringLiteral("Pendientes"));
    f->resize(1024, 768);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bool(f->Boto2LinB->OnPaint));
    f->PosaTotEnBlanc();
}

EMPRESA_PROVA_MOTORS(PantallaTPV);
