/*
 * Runs a small dialog derived from TZ72TRAREspecialF to check what the base gives its descendants:
 * the buttons left on the bar, the frame around the content, and the handling of Esc and
 * Backspace. The tests that build the dialog directly call ExecutaFormCreate themselves, while the
 * Esc test goes through MostraFinestraModalAmbOpcions and finds the dialog as the active modal
 * window. Checks that depend on focus or layout show the window first.
 */
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Finestres.TractamentEspecial.h"
#include "Z72.Finestres.TractamentEspecial_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A small dialog with two fields inside the frame.
class DialegProva : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    // The fields are created here, before ExecutaFormCreate runs, and belong to the dialog as its
    // children.
    DialegProva(QWidget* owner, int codi, const tZ72Opcions& opcions) : TZ72TRAREspecialF(owner, codi, opcions)
    {
        Titol->SetCaption("Copia de seguridad");
        Camp1 = new tZ72Edit(this);
        Camp1->setGeometry(40, 80, 200, 24);
        Camp2 = new tZ72Edit(this);
        Camp2->setGeometry(40, 120, 200, 24);
    }
    tZ72Edit* Camp1;
    tZ72Edit* Camp2;
    bool VolBoto2Lin = false;
    // The base fills the map first and the dialog's own wish is added after it; in the opposite
    // order the base could overwrite the wish.
    void PreparaModificacions(tModificacionsAFerAControls& m) override
    {
        TZ72TRAREspecialF::PreparaModificacions(m);
        if (VolBoto2Lin)
            m[tBoto2LinA].pVisible = true;
    }
};

}  // namespace

TEST(TractamentEspecial, KeepsOnlyTheDialogButtonsAndFramesTheContent)
{
    DialegProva d(nullptr, 9, tZ72Opcions());
    d.ExecutaFormCreate();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.width(), 520);
    // The buttons are cast to QWidget because the list needs one common pointer type.
    for (QWidget* b : {static_cast<QWidget*>(d.BotoConfig), static_cast<QWidget*>(d.Boto2LinA),
                       static_cast<QWidget*>(d.Boto2LinD), static_cast<QWidget*>(d.BotoANTERIOR),
                       static_cast<QWidget*>(d.BotoSEGUENT)})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (QWidget* b : {static_cast<QWidget*>(d.BotoF1), static_cast<QWidget*>(d.BotoF4),
                       static_cast<QWidget*>(d.BotoINS), static_cast<QWidget*>(d.BotoFIN),
                       static_cast<QWidget*>(d.BotoINT), static_cast<QWidget*>(d.BotoESC)})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    // The frame holds the content above the bar, and the bar sits inside the window.
    EXPECT_EQ(d.Requadre->x(), 3);
    EXPECT_EQ(d.Requadre->y(), 4);
    EXPECT_LE(d.Requadre->geometry().bottom(), d.BotoESC->y());
    // right() is the last pixel inside a widget, so width - 2 leaves one free column beside the
    // frame. The Esc button ends one pixel further in.
    EXPECT_EQ(d.Requadre->geometry().right(), d.width() - 2);
    EXPECT_EQ(d.BotoESC->geometry().right(), d.width() - 3);
    EXPECT_GE(d.BotoF1->x(), 0);

    QDir().mkpath("/tmp/basewin");
    d.grab().save("/tmp/basewin/tractament-especial.png");
}

TEST(TractamentEspecial, TwoLineButtonComesBackOnlyWhenTheDialogAsks)
{
    DialegProva d(nullptr, 9, tZ72Opcions());
    // Shown by hand first, so that finding it hidden afterwards proves that the set-up hides it.
    d.Boto2LinA->show();
    d.ExecutaFormCreate();
    EXPECT_TRUE(d.Boto2LinA->isHidden());
    d.VolBoto2Lin = true;
    // The flag has an effect only when the modifications are prepared again, which this call
    // brings about.
    d.RefrescaBotonsSegonsPosicio();
    EXPECT_FALSE(d.Boto2LinA->isHidden());
}

TEST(TractamentEspecial, EscClosesWithCancelAndLeavesTheOptions)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio("A", 1);
    // Queued before the modal call, which does not return until the dialog closes; it then runs
    // inside the dialog's event loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<DialegProva*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Written to the dialog's own options: after a cancel, B must not be found in the
        // caller's.
        d->Opcions.fPosaValorOpcio("B", 2);
        d->Camp1->setFocus();
        // The key goes to a field and not to the dialog, so Esc has to work from wherever the
        // focus is.
        QTest::keyClick(d->Camp1, Qt::Key_Escape);
    });
    EXPECT_EQ(MostraFinestraModalAmbOpcions<DialegProva>(9, opcions), int(mrCancel));
    EXPECT_FALSE(opcions.ExisteixOpcio("B"));
    // Carries out deletions still pending from deleteLater(), so that no dialog is left over for
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TractamentEspecial, BackspaceOnTheConfirmButtonGoesBackToTheLastField)
{
    DialegProva d(nullptr, 9, tZ72Opcions());
    d.ExecutaFormCreate();
    d.show();
    d.activateWindow();
    // Only an active window can hold the keyboard focus, and focusWidget() depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.BotoINT->setFocus();
    // The expected target is asked of the tab order itself, with false for backwards, instead of
    // naming a field.
    QWidget* anterior = DonaSeguentControlTabOrder(d.BotoINT, false);
    ASSERT_NE(anterior, nullptr);
    QTest::keyClick(d.BotoINT, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), anterior);
    // Elsewhere Backspace keeps its meaning.
    d.Camp2->setText("AB");
    d.Camp2->setFocus();
    // With the cursor after AB the key has a letter to delete, so the field has its own use for it
    // and the focus must stay.
    d.Camp2->setCursorPosition(2);
    QTest::keyClick(d.Camp2, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), d.Camp2);
}

TEST(TractamentEspecial, BackEndHasNothingToOpen)
{
    TZ72TRAREspecial_B b;
    // There is no result to compare; the test passes when both calls return normally.
    b.ObraTaules();
    b.TancaTaules();
    SUCCEED();
}

#include "TractamentEspecialTest.moc"
