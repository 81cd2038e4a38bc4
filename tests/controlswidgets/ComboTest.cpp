/*
 * Drives two combo controls with real key, wheel and paint events and checks the selection, the
 * focus and the popup list. tZ72ComboBox shows one list of texts while reading and writing codes
 * from a second list matched by position. tZ72EditCombo is an edit field whose button or Down key
 * opens a separate popup with the entries. The keyboard tests depend on an active window, so they
 * show their form through mostra before setting the focus.
 */
#include "Z72.Controls.Combo.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A widget reports the focus only while its window is active, so this waits for activation. A
// failed ASSERT leaves just this helper, and the calling test goes on.
void mostra(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void roda(QWidget* w, int delta)
{
    // One notch of a common wheel is 120 units, positive when turned up. The event is delivered
    // directly, so its effect is visible as soon as the call returns.
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The number in each text equals its row, so "Servidor 7" must be found at row 7.
QStringList entrades(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("Servidor %1").arg(i);
    return l;
}

TEST(ComboBox, ReadsAndWritesTheStoredCodeWhileShowingTheText)
{
    tZ72ComboBox c;
    c.SetItems({QStringLiteral("P. Pendiente"), QStringLiteral("A. Anulado")});
    // The codes pair with the texts by position: "A" is at index 1, which shows "A. Anulado". The
    // two lists must keep the same order.
    c.SetItemsFitxer({QStringLiteral("P"), QStringLiteral("A")});
    EXPECT_TRUE(c.SetValorFitxer(QStringLiteral("A")));
    EXPECT_EQ(c.currentText(), QStringLiteral("A. Anulado"));
    EXPECT_EQ(c.ValorFitxer(), QStringLiteral("A"));
    c.setCurrentIndex(0);
    EXPECT_EQ(c.ValorFitxer(), QStringLiteral("P"));
    // An unknown code leaves no selection rather than a wrong one.
    EXPECT_FALSE(c.SetValorFitxer(QStringLiteral("X")));
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_TRUE(c.ValorFitxer().isEmpty());
    EXPECT_FALSE(c.isEditable());
    // A new combo starts with -1 here, which paints normally; the painting test at the end sets 0
    // to get red text.
    EXPECT_EQ(c.vBusca, -1);
}

TEST(ComboBox, LanguageEntryFillsItemsAndStoredValues)
{
    struct Case { QString entrada; QStringList items, valors; };
    const QStringList abans{QStringLiteral("p"), QStringLiteral("a")};
    // A bar separates entries and "$" separates a stored value from its text. One "$" anywhere is
    // enough to replace the values, and an entry without it adds none, so "P$P. Pendiente|Libre"
    // gives two texts but one value. An empty entry clears the texts and keeps the values.
    const Case cases[] = {
        {QStringLiteral("1$X|2$Y"), {QStringLiteral("X"), QStringLiteral("Y")}, {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("X|Y"), {QStringLiteral("X"), QStringLiteral("Y")}, abans},  // no "$": values kept
        {QStringLiteral("Solo"), {QStringLiteral("Solo")}, abans},
        {QStringLiteral("P$P. Pendiente|Libre"), {QStringLiteral("P. Pendiente"), QStringLiteral("Libre")}, {QStringLiteral("P")}},
        {QString(), {}, abans},
    };
    for (const Case& c : cases) {
        // The old text must vanish in every case, which shows that the items are replaced and not
        // appended to.
        QStringList items{QStringLiteral("old")}, valors = abans;
        AplicaLlistaIdioma(c.entrada, items, valors);
        EXPECT_EQ(items, c.items) << c.entrada.toStdString();
        EXPECT_EQ(valors, c.valors) << c.entrada.toStdString();
    }
}

TEST(ComboBox, WheelStepsThroughEntriesAndStopsAtBothEnds)
{
    tZ72ComboBox c;
    c.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Filling an empty combo selects its first entry, so the selection is cleared explicitly, and
    // before the spy starts to count.
    c.setCurrentIndex(-1);
    QSignalSpy cambis(&c, &QComboBox::currentIndexChanged);
    roda(&c, 120);  // up with no selection: nothing
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_EQ(cambis.count(), 0);
    roda(&c, -120);
    roda(&c, -120);
    roda(&c, -120);
    roda(&c, -120);  // on the last entry it stays there
    EXPECT_EQ(c.currentIndex(), 2);
    // Four notches go from -1 to 0, 1 and 2 and then stay, so only three of them signal a change.
    EXPECT_EQ(cambis.count(), 3);
    c.setCurrentIndex(0);
    // Setting the index to 0 was itself a change and must not be counted with the wheel.
    cambis.clear();
    roda(&c, 120);  // up on the first entry: nothing, no change signal
    EXPECT_EQ(c.currentIndex(), 0);
    EXPECT_EQ(cambis.count(), 0);
}

TEST(ComboBox, EnterTabAndBackspaceMoveTheFocusWithoutWrapping)
{
    QWidget form;
    auto* capa = new QVBoxLayout(&form);
    // The focus order follows the order of creation, so combo has mig before it and darrer after
    // it.
    auto* primer = new tZ72ComboBox(&form);
    auto* mig = new tZ72Edit(&form);
    auto* combo = new tZ72ComboBox(&form);
    auto* darrer = new tZ72Edit(&form);
    for (QWidget* w : {static_cast<QWidget*>(primer), static_cast<QWidget*>(mig), static_cast<QWidget*>(combo),
                       static_cast<QWidget*>(darrer)})
        capa->addWidget(w);
    combo->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    mostra(form);

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(darrer->hasFocus());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_TRUE(mig->hasFocus());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_TRUE(darrer->hasFocus());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(mig->hasFocus());

    // With this flag set, Enter no longer moves the focus, which leaves the key to whoever owns
    // the combo.
    combo->ManualINTRO = true;  // Enter is the owner's
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(combo->hasFocus());

    // The first control does not jump to the last one going back.
    primer->setFocus();
    QTest::keyClick(primer, Qt::Key_Backspace);
    EXPECT_TRUE(primer->hasFocus());
}

TEST(ComboBox, EnterOnTheOnlyControlDoesNothing)
{
    QWidget form;
    auto* capa = new QVBoxLayout(&form);
    auto* combo = new tZ72ComboBox(&form);
    capa->addWidget(combo);
    combo->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    // The second entry is chosen so that a key falling back to the first one would be noticed.
    combo->setCurrentIndex(1);
    mostra(form);
    combo->setFocus();
    // With nowhere else to go, the focus must stay and the selection must not change.
    QTest::keyClick(combo, Qt::Key_Return);
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST(ComboBox, InsertDropsTheListAndAltDownDoesNot)
{
    QWidget form;
    auto* capa = new QVBoxLayout(&form);
    auto* combo = new tZ72ComboBox(&form);
    capa->addWidget(combo);
    combo->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    mostra(form);
    combo->setFocus();
    // Alt+Down normally opens a Qt combo, so the control has to suppress it. It is tried first,
    // while the list is still closed.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(combo->view()->isVisible());
    QTest::keyClick(combo, Qt::Key_Insert);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
}

TEST(ComboBox, SearchCriterionPaintsTheTextRed)
{
    auto rojos = [](QWidget& w) {
        const QImage img = w.grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // The limits accept clearly red pixels and leave out black text and the pale edges
                // of smoothed letters. Each match adds 1 to the count.
                n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    tZ72ComboBox c;
    c.resize(160, 22);
    // A row of wide capitals puts enough ink on the image to find fully coloured pixels.
    c.SetItems({QStringLiteral("MMMMMMMM")});
    c.setCurrentIndex(0);
    EXPECT_EQ(rojos(c), 0);
    // Setting the field is enough, because grab paints the widget afresh.
    c.vBusca = 0;
    EXPECT_GT(rojos(c), 0);
}

// Shows a form with the drop-down edit focused and a plain edit after it, so that the focus has
// somewhere else to go.
class EditComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* capa = new QVBoxLayout(&form);
        edit = new tZ72EditCombo(&form);
        edit->SetTipusBoto(TbDropDown);
        capa->addWidget(edit);
        capa->addWidget(new tZ72Edit(&form));
        mostra(form);
        edit->setFocus();
    }
    QWidget form;
    tZ72EditCombo* edit = nullptr;
};

TEST_F(EditComboTest, ItemIndexWritesShowTheEntryAndReadsGiveMinusOne)
{
    edit->SetItems({QStringLiteral("SRV1"), QStringLiteral("SRV2")});
    edit->SetItemIndex(1);
    EXPECT_EQ(edit->text(), QStringLiteral("SRV2"));
    edit->SetItemIndex(0);
    EXPECT_EQ(edit->text(), QStringLiteral("SRV1"));
    // The index can be written but not read back: it gives -1 even just after a successful write.
    EXPECT_EQ(edit->ItemIndex(), -1);
    // Index 2 lies past the two entries and -1 before them. Both are ignored and the text stays as
    // it was.
    edit->SetItemIndex(2);
    edit->SetItemIndex(-1);
    EXPECT_EQ(edit->text(), QStringLiteral("SRV1"));
}

TEST_F(EditComboTest, ButtonOpensDismissesAndOpensAgain)
{
    edit->SetItems(entrades(3));
    edit->PulsaBotoDinsEdit(0);
    ASSERT_TRUE(edit->PopupForm());
    EXPECT_TRUE(edit->PopupForm()->isVisible());
    EXPECT_TRUE(edit->PopUpVisible());
    edit->PulsaBotoDinsEdit(0);
    EXPECT_FALSE(edit->PopUpVisible());
    // The popup pointer becomes null once the list is dismissed, so callers must fetch it again
    // after each opening.
    EXPECT_FALSE(edit->PopupForm());
    edit->PulsaBotoDinsEdit(0);
    ASSERT_TRUE(edit->PopupForm());
    EXPECT_TRUE(edit->PopUpVisible());
}

TEST_F(EditComboTest, ListIsAtMostFifteenEntriesHighAndSelectsTheCurrentText)
{
    edit->SetItems(entrades(40));
    edit->setText(QStringLiteral("Servidor 7"));
    QTest::keyClick(edit, Qt::Key_Down);
    ASSERT_TRUE(edit->PopupForm());
    QListWidget* llista = edit->PopupForm()->ListBox;
    EXPECT_EQ(llista->count(), 40);
    EXPECT_EQ(llista->currentRow(), 7);
    const int fila = llista->sizeHintForRow(0);
    // Forty entries are cut to fifteen rows plus the frame on both sides. With rows of 17 pixels
    // and a frame of 1, the height is 15 * 17 + 2 = 257.
    EXPECT_EQ(edit->PopupForm()->height(), 15 * fila + 2 * llista->frameWidth());
    EXPECT_EQ(edit->PopupForm()->width(), edit->width());
    EXPECT_EQ(edit->PopupForm()->y(), edit->mapToGlobal(QPoint(0, 0)).y() + edit->height());
}

TEST_F(EditComboTest, NearTheBottomOfTheScreenTheListOpensAbove)
{
    edit->SetItems(entrades(40));
    const int alt = form.screen()->geometry().height();
    // The form ends 20 pixels below the screen. On a screen 1000 high, a form of 60 is placed at
    // 960 and reaches 1020, which leaves no room for a list underneath.
    form.move(form.x(), alt - form.height() + 20);
    // Lets the move take effect before the popup works out its position from the screen
    // coordinates of the edit.
    QApplication::processEvents();
    edit->PulsaBotoDinsEdit(0);
    ASSERT_TRUE(edit->PopupForm());
    const int origen = edit->mapToGlobal(QPoint(0, 0)).y();
    // The list ends 2 pixels above the edit, whereas a list opened below touches it.
    EXPECT_EQ(edit->PopupForm()->y(), origen - edit->PopupForm()->height() - 2);
}

TEST_F(EditComboTest, EnterWritesTheEntryAsShownAndEscLeavesTheText)
{
    // The outer spaces and the comma show that the entry is copied as it stands, neither trimmed
    // nor split.
    edit->SetItems({QStringLiteral("  Servidor, principal  "), QStringLiteral("otro")});
    edit->setText(QStringLiteral("x"));
    edit->PulsaBotoDinsEdit(0);
    ASSERT_TRUE(edit->PopupForm());
    QListWidget* llista = edit->PopupForm()->ListBox;
    EXPECT_EQ(llista->currentRow(), -1);  // no entry equals the text
    // A row is selected before Esc, so the unchanged text proves that cancelling discards the
    // choice.
    llista->setCurrentRow(1);
    QTest::keyClick(llista, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    EXPECT_FALSE(edit->PopUpVisible());
    EXPECT_FALSE(edit->PopupForm());

    edit->PulsaBotoDinsEdit(0);
    // The earlier list went away with its popup, so the pointer has to be taken from the new one.
    llista = edit->PopupForm()->ListBox;
    llista->setCurrentRow(0);
    QTest::keyClick(llista, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("  Servidor, principal  "));
    EXPECT_FALSE(edit->PopUpVisible());
    EXPECT_FALSE(edit->PopupForm());
    // The focus may return only after pending events are handled, so the test waits for it instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
}

}
