/*
 * Exercises the radio group, check box, label and frame controls through their setters and through
 * simulated keys and clicks, then checks geometry, selection, stored field values and focus. Tests
 * that depend on keyboard focus create their controls in the intended tab order, since Qt derives
 * that order from creation, and call mostra before moving the focus. Focus reports are posted to
 * the form, so its counter is read after sendPostedEvents. The moc include at the end is needed
 * because a class with Q_OBJECT is declared in this source file.
 */
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A form that counts the WM_ControlEnfocat messages its controls post.
class FormaComptadora : public QWidget {
    Q_OBJECT
public:
    // Rises on delivery of a message, not on posting, so a test flushes the posted events before
    // it compares the count.
    int Enfocats = 0;

protected:
    // Consumes the counted message and hands everything else to QWidget, which the form needs in
    // order to show, activate and handle its shortcuts.
    bool event(QEvent* e) override
    {
        if (e->type() == tZ72MissatgeEvent::Tipus(1624)) {
            ++Enfocats;
            return true;
        }
        return QWidget::event(e);
    }
};

// Captions are numbered from 0, and a count of 0 gives the empty list used for groups without
// items.
QStringList items(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("Opción %1").arg(i);
    return l;
}

// Shows the form and makes it the active window, so that focus and shortcuts work.
void mostra(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not the
    // test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST(RadioGroup, HeightFollowsRowsFrameAndTitle)
{
    // Rows are the items divided by the columns, rounded up: 5 items in 2 columns give 3. The
    // height is a base plus 25 for each row after the first, and an empty group is as high as one
    // row. The base is 65 with a title, 53 without and 16 with the frame hidden, where a title
    // adds nothing. So 3 titled rows take 65 + 50 = 115, and 5 rows without a frame take 16 + 100
    // = 116.
    struct Case { int items, columns; bool amaga, titol; int rows, height; };
    const Case cases[] = {{5, 2, false, true, 3, 115}, {0, 1, false, true, 0, 65}, {5, 1, true, true, 5, 116},
                          {1, 1, false, false, 1, 53},  {4, 2, false, false, 2, 78}, {0, 1, true, false, 0, 16}};
    for (const Case& c : cases) {
        tZ72RadioGroup g;
        g.SetCaption(c.titol ? QStringLiteral("Tipo") : QString());
        g.SetAmagaMarcs(c.amaga);
        g.SetColumns(c.columns);
        g.SetItems(items(c.items));
        EXPECT_EQ(g.height(), c.height) << c.items << " " << c.columns;
    }
}

TEST(RadioGroup, ItemsFillTheFirstColumnFirst)
{
    tZ72RadioGroup g;
    g.resize(232, 65);
    g.SetCaption(QStringLiteral("Tipo"));
    g.SetColumns(2);
    g.SetItems(items(5));
    // The width less 32 is shared by the columns: (232 - 32) / 2 = 100. Five items make three
    // rows, so item 3 opens the second column at x = 117. Rows are 25 apart from y = 31, and the
    // very first button sits one pixel further left than the others in its column.
    const int w = (232 - 32) / 2;
    const QPoint esperat[] = {{16, 31}, {17, 56}, {17, 81}, {w + 17, 31}, {w + 17, 56}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.Buttons(i)->pos(), esperat[i]) << i;
        EXPECT_EQ(g.Buttons(i)->size(), QSize(w, 16)) << i;
    }
}

// Equal columns stay while every caption fits; a caption that would be clipped widens its column when
// the captions fit side by side, and nothing changes when they could not fit anyway.
TEST(RadioGroup, AColumnWhoseCaptionWouldBeClippedTakesTheRoomItNeeds)
{
    struct Cas {
        int ample;
        QStringList textos;
        // True when the columns are expected to keep their equal widths.
        bool igual;
    };
    const QString llarg = QStringLiteral("Nivel de acceso");
    // With three columns the equal widths are 189, 102 and 19 for group widths of 600, 340 and 90.
    // The long caption fits at 600, needs extra room at 340, and at 90 the captions cannot fit
    // side by side, so the columns stay equal.
    const Cas casos[] = {
        {600, {QStringLiteral("Usuario"), QStringLiteral("Nombre"), llarg}, true},
        {340, {QStringLiteral("Usuario"), QStringLiteral("Nombre"), llarg}, false},
        {340, {QStringLiteral("Usuario"), QStringLiteral("Nombre"), QStringLiteral("Nombre")}, true},
        {90, {QStringLiteral("Usuario"), QStringLiteral("Nombre"), llarg}, true},
    };
    for (const Cas& c : casos) {
        tZ72RadioGroup g;
        g.resize(c.ample, 53);
        g.SetColumns(3);
        g.SetItems(c.textos);
        const int w = (c.ample - 32) / 3;
        // Stays true while every button is at least as wide as its size hint; the 90 pixel case is
        // the one allowed to end with it false.
        bool cap = true;
        for (int i = 0; i < 3; ++i) {
            TGroupButton2* b = g.Buttons(i);
            cap = cap && b->width() >= b->sizeHint().width();
            if (c.igual) {
                EXPECT_EQ(b->width(), w) << c.ample << " " << i;
                EXPECT_EQ(b->x(), w * i + (i == 0 ? 16 : 17)) << c.ample << " " << i;
            } else {
                // Guards the case itself: if the font made the long caption fit an equal column,
                // the widening would not be tested at all.
                if (i == 2) {
                    EXPECT_GT(b->sizeHint().width(), w) << "the long caption does not need more than an equal column";
                }
                EXPECT_GE(b->width(), b->sizeHint().width()) << c.ample << " " << i;
                EXPECT_LE(b->geometry().right(), c.ample - 16) << c.ample << " " << i;
                if (i > 0) {
                    EXPECT_GE(b->x(), g.Buttons(i - 1)->geometry().right()) << c.ample << " " << i;
                }
            }
        }
        EXPECT_TRUE(cap || c.ample == 90) << c.ample;
    }
}

TEST(RadioGroup, ACaptionRenamedLaterIsLaidOutAgain)
{
    tZ72RadioGroup g;
    g.resize(340, 53);
    g.SetColumns(3);
    g.SetItems({QStringLiteral("Usuario"), QStringLiteral("Nombre"), QStringLiteral("X")});
    EXPECT_EQ(g.Buttons(2)->width(), (340 - 32) / 3);
    // Changing one caption has to redo the layout by itself, as no resize, show or SetItems
    // follows. The third column starts at (340 - 32) / 3 = 102 and must grow without crossing the
    // right margin of 16.
    g.SetItem(2, QStringLiteral("Nivel de acceso"));
    EXPECT_GT(g.Buttons(2)->sizeHint().width(), (340 - 32) / 3);
    EXPECT_GE(g.Buttons(2)->width(), g.Buttons(2)->sizeHint().width());
    EXPECT_LE(g.Buttons(2)->geometry().right(), 340 - 16);
}

TEST(RadioGroup, RowOffsetsAndColumnsLimits)
{
    tZ72RadioGroup g;
    g.SetAmagaMarcs(true);
    // Row 2 lies 2 * 25 = 50 below the first row, which starts at 0 without a frame, 19 with a
    // frame and 31 with a frame and title. Hiding the title returns to 19 + 50 = 69 even though
    // the caption is still set.
    EXPECT_EQ(g.DonaPosicioY_Fila(2), 50);
    g.SetAmagaMarcs(false);
    EXPECT_EQ(g.DonaPosicioY_Fila(2), 69);
    g.SetCaption(QStringLiteral("Tipo"));
    EXPECT_EQ(g.DonaPosicioY_Fila(2), 81);
    g.SetMostraTitol(false);
    EXPECT_EQ(g.DonaPosicioY_Fila(2), 69);
    // The column count is clamped to the range 1 to 16 instead of being rejected.
    g.SetColumns(0);
    EXPECT_EQ(g.Columns(), 1);
    g.SetColumns(20);
    EXPECT_EQ(g.Columns(), 16);
}

TEST(RadioGroup, StoresTheCodeOfTheSelectedItem)
{
    tZ72RadioGroup g;
    g.SetItems(items(3));
    // Codes match the items by position, so index 1 stores P and loading T selects index 2. With
    // no selection the stored value is empty.
    g.SetItemsFitxer({QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("T")});
    EXPECT_EQ(g.ValorCampAFitxer(), QString());
    g.SetItemIndex(1);
    EXPECT_EQ(g.ValorCampAFitxer(), QStringLiteral("P"));
    EXPECT_TRUE(g.Buttons(1)->isChecked());
    g.PosaValorCampDeFitxer(QStringLiteral("T"));
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_FALSE(g.Buttons(1)->isChecked());
    // A code missing from the list clears the selection, so the unknown text is not kept and the
    // field then stores an empty value.
    g.PosaValorCampDeFitxer(QStringLiteral("?"));
    EXPECT_EQ(g.ItemIndex(), -1);
    EXPECT_EQ(g.ValorCampAFitxer(), QString());
    // Fewer items: the selection drops to the last one; out of range indexes are clamped.
    g.SetItemIndex(2);
    g.SetItems(items(2));
    EXPECT_EQ(g.ItemIndex(), 1);
    g.SetItemIndex(7);
    EXPECT_EQ(g.ItemIndex(), 1);
    g.SetItemIndex(-5);
    EXPECT_EQ(g.ItemIndex(), -1);
}

TEST(RadioGroup, ClicksCountOnlyWhenTheGroupMayChange)
{
    tZ72RadioGroup g;
    g.SetItems(items(3));
    int clics = 0;
    g.OnClick = [&](tZ72RadioGroup*) { ++clics; };
    bool pot = false;
    // The lambda reads pot by reference, so one callback first refuses and later permits the
    // change.
    g.PotModificar = [&] { return pot; };
    // A refused click leaves no trace: the index stays at -1, the button ends unchecked and
    // OnClick is not called.
    g.Buttons(2)->click();
    EXPECT_EQ(g.ItemIndex(), -1);
    EXPECT_FALSE(g.Buttons(2)->isChecked());
    EXPECT_EQ(clics, 0);
    pot = true;
    g.Buttons(2)->click();
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_TRUE(g.Buttons(2)->isChecked());
    EXPECT_EQ(clics, 1);
}

TEST(RadioGroup, EnterAndBackspaceMoveBetweenFieldsAndFocusIsReportedOnce)
{
    FormaComptadora form;
    auto* abans = new QLineEdit(&form);
    auto* g = new tZ72RadioGroup(&form);
    g->SetItems(items(3));
    auto* despres = new QLineEdit(&form);
    mostra(form);
    g->SetItemIndex(1);
    // Focus given to the group goes to the button of the selected item, which is why the index is
    // set first.
    g->SetFocus();
    EXPECT_TRUE(g->Buttons(1)->hasFocus());
    // The arrow key moves selection and focus together inside the group. That does not count as
    // entering it again, so the form still receives a single message.
    QTest::keyClick(g->Buttons(1), Qt::Key_Down);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_TRUE(g->Buttons(2)->hasFocus());
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.Enfocats, 1);
    // Return leaves the whole group for the next field rather than stepping to another button, and
    // Backspace does the same backwards. Coming back in between adds the second message.
    QTest::keyClick(g->Buttons(2), Qt::Key_Return);
    EXPECT_TRUE(despres->hasFocus());
    g->SetFocus();
    QTest::keyClick(g->Buttons(2), Qt::Key_Backspace);
    EXPECT_TRUE(abans->hasFocus());
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.Enfocats, 2);
}

TEST(CheckBox, SpaceTellsTheHandlerFirstAndChangesOnRelease)
{
    QWidget form;
    auto* c = new tZ72CheckBox(&form);
    mostra(form);
    c->setFocus();
    bool vistAlClic = false;
    int canvis = 0;
    c->OnClick = [&](tZ72CheckBox* s) { vistAlClic = s->Checked(); };
    c->OnCheckedChanged = [&](tZ72CheckBox*) { ++canvis; };
    // Press and release are sent separately because the change has two stages. During OnClick the
    // box already reads as checked, then it reads unchecked again until the release makes the
    // change final and raises OnCheckedChanged once.
    QTest::keyPress(c, Qt::Key_Space);
    EXPECT_TRUE(vistAlClic);
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(c->MouseState(), msMouseDown);
    EXPECT_EQ(canvis, 0);
    QTest::keyRelease(c, Qt::Key_Space);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(c->State(), cbChecked);
    EXPECT_EQ(canvis, 1);
    EXPECT_EQ(c->ValorCampAFitxer(), QStringLiteral("S"));
    // Insert counts as Space; a mouse click toggles too.
    QTest::keyClick(c, Qt::Key_Insert);
    EXPECT_FALSE(c->Checked());
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(c->Checked());
    // One notification for each completed toggle: Space, Insert and the mouse click.
    EXPECT_EQ(canvis, 3);
}

TEST(CheckBox, GrayedIgnoresInputUntilAllowGrayedIsOff)
{
    QWidget form;
    auto* c = new tZ72CheckBox(&form);
    mostra(form);
    c->setFocus();
    c->SetChecked(true);
    int clics = 0;
    c->OnClick = [&](tZ72CheckBox*) { ++clics; };
    // Entering the grayed state also makes AllowGrayed read true. The earlier checked value is
    // kept underneath, so switching AllowGrayed off brings back cbChecked.
    c->SetState(cbGrayed);
    EXPECT_TRUE(c->AllowGrayed());
    QTest::keyClick(c, Qt::Key_Space);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_EQ(c->State(), cbGrayed);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(clics, 0);
    c->SetAllowGrayed(false);
    EXPECT_EQ(c->State(), cbChecked);
}

TEST(CheckBox, StoredValuesAndStateWithoutNotification)
{
    tZ72CheckBox c;
    c.ItemFitxerValorChecked = QStringLiteral("1");
    c.ItemFitxerValorNoChecked = QStringLiteral("0");
    int canvis = 0;
    c.OnCheckedChanged = [&](tZ72CheckBox*) { ++canvis; };
    EXPECT_EQ(c.ValorCampAFitxer(), QStringLiteral("0"));
    c.PosaValorCampDeFitxer(QStringLiteral("1"));
    EXPECT_TRUE(c.Checked());
    EXPECT_EQ(canvis, 1);
    // SetState changes the value silently, whereas loading a stored value raises OnCheckedChanged,
    // so the count stays at 1.
    c.SetState(cbUnchecked);
    EXPECT_FALSE(c.Checked());
    EXPECT_EQ(canvis, 1);
}

TEST(CheckBox, EnterAndBackspaceMoveUnlessLeftToTheOwner)
{
    FormaComptadora form;
    auto* abans = new QLineEdit(&form);
    auto* c = new tZ72CheckBox(&form);
    auto* despres = new QLineEdit(&form);
    mostra(form);
    c->setFocus();
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.Enfocats, 1);
    // With this flag set, Return does not move the focus; ManualRETRO does the same for Backspace.
    c->ManualINTRO = true;
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(c->hasFocus());
    c->ManualINTRO = false;
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_TRUE(despres->hasFocus());
    c->setFocus();
    c->ManualRETRO = true;
    QTest::keyClick(c, Qt::Key_Backspace);
    EXPECT_TRUE(c->hasFocus());
    c->ManualRETRO = false;
    QTest::keyClick(c, Qt::Key_Backspace);
    EXPECT_TRUE(abans->hasFocus());
}

TEST(CheckBox, CaptionSizingAndFinalAmpersand)
{
    tZ72CheckBox c;
    c.SetCaption(QStringLiteral("Agrupar por fecha de entrega"));
    // The expected width is measured with the control's own font, plus 24 pixels beside the text,
    // so it holds whichever font is installed.
    EXPECT_EQ(c.width(), QFontMetrics(c.font()).horizontalAdvance(c.Caption()) + 24);
    c.SetCaption(QStringLiteral("Pan & "));
    // A single final ampersand reads back with a space after it once the box has been painted,
    // while a doubled one is left as it was.
    c.SetCaption(QStringLiteral("Pan &"));
    c.grab();
    EXPECT_EQ(c.Caption(), QStringLiteral("Pan & "));
    c.SetCaption(QStringLiteral("Pan &&"));
    c.grab();
    EXPECT_EQ(c.Caption(), QStringLiteral("Pan &&"));
}

TEST(Label, RotatesOnlyWithoutAutoSize)
{
    tZ72Label a, b;
    for (tZ72Label* l : {&a, &b}) {
        l->SetCaption(QStringLiteral("&Total"));
        l->resize(60, 60);
    }
    b.SetOrientacio(900);
    // With AutoSize the standard drawing is kept.
    EXPECT_EQ(a.grab().toImage(), b.grab().toImage());
    a.SetAutoSize(false);
    b.SetAutoSize(false);
    // Both labels get the same size again, because images of different sizes would compare as
    // unequal even without any rotation.
    a.resize(60, 60);
    b.resize(60, 60);
    EXPECT_NE(a.grab().toImage(), b.grab().toImage());
}

TEST(Marc, AcceleratorFocusesItsControlWhileItLives)
{
    QWidget form;
    auto* primer = new QLineEdit(&form);
    auto* marc = new tZ72Marc(&form);
    marc->SetCaption(QStringLiteral("&Datos"));
    auto* camp = new QLineEdit(&form);
    // The ampersand in the caption makes Alt+D the accelerator, and this sets the field that it
    // focuses.
    marc->SetFocusControl(camp);
    mostra(form);
    primer->setFocus();
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(camp->hasFocus());
    // Focus moves away before the field is deleted, so the last check can show that the
    // accelerator no longer moves it. The frame outlives its target and must then report a null
    // focus control.
    primer->setFocus();
    delete camp;
    EXPECT_EQ(marc->FocusControl(), nullptr);
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(primer->hasFocus());
}

}

#include "SimpleControlsTest.moc"
