/*
 * Drives a real memo with key, mouse, wheel and clipboard events in a shown and active window,
 * then checks text, caret, focus and messages. MemoForm places the memo between an edit and an
 * accept button, adds an end button and an F2 button, and registers a main window that records
 * what it is sent. Most tests begin with Entra, which leaves the memo and enters it again so that
 * its entry handling runs on a known text. ModeSobreescriure is global and entering the memo
 * changes it, so tests that depend on it set it after Entra or before the step they check.
 */
#include "WidgetTestSupport.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The memo inside a record window: entry and exit, the keys it shares with the window's
// buttons, the spelling messages it sends the main window, and the disabled look.
namespace {

// A form that counts the WM_ControlEnfocat messages of its controls.
class Formulari : public QWidget {
public:
    int Enfocats = 0;
    bool event(QEvent* e) override
    {
        // The type is only known at run time, hence the comparison through Tipus. Returning true
        // consumes the message here.
        if (e->type() == tZ72MissatgeEvent::Tipus(WM_ControlEnfocat)) {
            ++Enfocats;
            return true;
        }
        return QWidget::event(e);
    }
};

// A key as the keyboard sends it: window shortcuts get their chance first.
void Tecla(QWidget* w, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, Qt::Key(key), m);
}

class MemoForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window must be registered before the memo is created, because a memo with a
        // parent announces itself to it at once.
        glob->SetFinestraPrincipal(&principal);
        auto* capa = new QVBoxLayout(&form);
        // Creation order gives Qt's tab order: abans, memo, acceptar. The tests for Backspace, Tab
        // and Return depend on these neighbours.
        abans = new tZ72Edit(&form);
        memo = new tZ72Memo(&form);
        acceptar = new tZ72Button(&form);
        acceptar->SetTipusBoto(tZ72TB_INT);
        capa->addWidget(abans);
        capa->addWidget(memo);
        capa->addWidget(acceptar);
        fi = new tZ72SpeedButton(&form);
        fi->SetTipusBoto(tZ72TSB_FIN);
        // Without a focus policy the button stays out of the tab order, and clicking it leaves the
        // focus in the memo. The same holds for f2, which is clicked while the memo must keep it
        // borrowed.
        fi->setFocusPolicy(Qt::NoFocus);
        f2 = new tZ72SpeedButton(&form);
        f2->SetTipusBoto(tZ72TSB_F2);
        f2->setFocusPolicy(Qt::NoFocus);
        // Tag 777 and the disabled state differ from what the memo sets while it has the focus, so
        // a missing restore on exit would show.
        PosaTag(f2, 777);
        f2->setEnabled(false);
        capa->addWidget(fi);
        capa->addWidget(f2);
        QObject::connect(fi, &QToolButton::clicked, [this] { ++clicsFi; });
        QObject::connect(f2, &QToolButton::clicked, [this] { ++clicsF2; });
        form.resize(320, 300);
        form.show();
        QApplication::setActiveWindow(&form);
        // Focus changes take effect only in the active window, so everything below would be
        // meaningless if the wait failed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        abans->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    // Enters the memo anew from the previous field.
    void Entra(const QString& text)
    {
        // A test may have disabled the edit, and a disabled widget cannot take the focus away from
        // the memo.
        abans->setEnabled(true);
        // The memo has to lose the focus first: setFocus on a widget that already has it causes no
        // new focus event, and the entry handling would not run.
        abans->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // The text goes in before the focus, because entering is what trims it, selects it and
        // stores it as the text to give back.
        memo->setPlainText(text);
        memo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    int Cursor() const { return memo->textCursor().position(); }
    void PosaCursor(int p)
    {
        // textCursor returns a copy, so the move has no effect until it is set back. Moving
        // without keeping the anchor also removes the selection.
        QTextCursor c = memo->textCursor();
        c.setPosition(p);
        memo->setTextCursor(c);
    }
    bool TotSeleccionat() const
    {
        // Only the lengths are compared, since selectedText uses a paragraph separator where
        // toPlainText has a newline. An empty memo is excluded, as 0 would equal 0.
        return memo->textCursor().selectedText().size() == memo->toPlainText().size()
               && !memo->toPlainText().isEmpty();
    }

    // These two are declared before the form and so outlive it. The memo still sends its farewell
    // message to the main window when the form deletes it.
    tZ72GLOBInstancia glob;
    FinestraPrincipal principal;
    Formulari form;
    // The widgets below belong to the form, so these pointers are never deleted here.
    tZ72Edit* abans = nullptr;
    tZ72Memo* memo = nullptr;
    tZ72Button* acceptar = nullptr;
    tZ72SpeedButton* fi = nullptr;
    tZ72SpeedButton* f2 = nullptr;
    int clicsFi = 0;
    int clicsF2 = 0;
};

TEST_F(MemoForm, EnteringTrimsTrailingBlankLinesSelectsAndTellsTheForm)
{
    // Starts at false so that the true found after entering must come from the memo.
    ModeSobreescriure = false;
    const int enfocatsAbans = form.Enfocats;
    // The blank lines at the end go even when they contain spaces, and TexteInicial holds the
    // trimmed text.
    Entra(QStringLiteral("Sin cebolla\n  \n\n  "));
    EXPECT_EQ(memo->toPlainText(), "Sin cebolla");
    EXPECT_EQ(memo->TexteInicial, "Sin cebolla");
    EXPECT_TRUE(TotSeleccionat());
    EXPECT_TRUE(ModeSobreescriure);
    EXPECT_GT(form.Enfocats, enfocatsAbans);
}

TEST_F(MemoForm, HomeTwiceGivesBackTheTextOfEntry)
{
    Entra(QStringLiteral("Mesa 4\nsin sal\n\n"));
    // Ctrl+End drops the selection made on entry. Without it the typed text would replace the
    // whole note.
    Tecla(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral(" y sin azucar"));
    ASSERT_EQ(memo->toPlainText(), "Mesa 4\nsin sal y sin azucar");
    // The caret stands on the second line, and Home takes it to the start of the whole text, not
    // of that line. Only the second Home, pressed at position 0, restores the text.
    Tecla(memo, Qt::Key_Home);
    EXPECT_EQ(Cursor(), 0);
    EXPECT_EQ(memo->toPlainText(), "Mesa 4\nsin sal y sin azucar");
    Tecla(memo, Qt::Key_Home);
    EXPECT_EQ(memo->toPlainText(), "Mesa 4\nsin sal");
}

TEST_F(MemoForm, KeysOnTheWholeSelectedText)
{
    // Backspace deletes nothing and goes back to the previous field.
    Entra(QStringLiteral("Alergia: gluten"));
    ASSERT_TRUE(TotSeleccionat());
    Tecla(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), "Alergia: gluten");
    EXPECT_EQ(QApplication::focusWidget(), abans);

    // Insert deselects (caret at the start) and switches the replace mode.
    Entra(QStringLiteral("Alergia: gluten"));
    ModeSobreescriure = true;
    Tecla(memo, Qt::Key_Insert);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(Cursor(), 0);
    EXPECT_FALSE(ModeSobreescriure);

    // Home deselects and, the caret being at the start, gives back the text of entry.
    Entra(QStringLiteral("Alergia: gluten"));
    // Changes the text through the document, without key handling, so that it differs from the
    // text of entry. The selection made on entry is replaced by the insertion.
    memo->textCursor().insertText(QStringLiteral("Nada"));
    memo->selectAll();
    Tecla(memo, Qt::Key_Home);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(memo->toPlainText(), "Alergia: gluten");
}

TEST_F(MemoForm, BackspaceAtTheStartGoesBackAndNeverWrapsRound)
{
    Entra(QStringLiteral("abc"));
    // This also clears the selection, so the test covers the caret at the start and not the case
    // of the whole text selected.
    PosaCursor(0);
    Tecla(memo, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), abans);
    EXPECT_EQ(memo->toPlainText(), "abc");
    // Elsewhere it deletes as usual.
    Entra(QStringLiteral("abc"));
    PosaCursor(2);
    Tecla(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), "ac");
    // The first field of the form has no previous one: the focus stays.
    abans->setEnabled(false);
    // With the edit disabled, going back from here would wrap round to the accept button at the
    // other end of the tab order.
    PosaCursor(0);
    Tecla(memo, Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST_F(MemoForm, EndFiresTheEndButtonOnlyAtTheEndOfALine)
{
    // Positions count from 0 with the line break as one character: "Linea1" ends at 6, the second
    // line starts at 7 and its ten characters end at 17.
    struct Cas {
        int cursor;
        bool fiDesactivat;
        int clics;
    } casos[] = {
        {17, false, 1},  // end of the text
        {6, false, 1},   // end of the first line
        {3, false, 0},   // middle of a line: the caret only moves
        {17, true, 0},   // FINDesactivat
    };
    for (const Cas& c : casos) {
        Entra(QStringLiteral("Linea1\nLinea dos!"));
        // Set in every round, so the value of one case does not carry over to the next.
        memo->SetFINDesactivat(c.fiDesactivat);
        PosaCursor(c.cursor);
        clicsFi = 0;
        Tecla(memo, Qt::Key_End);
        EXPECT_EQ(clicsFi, c.clics) << c.cursor << " " << c.fiDesactivat;
        // This holds only for the case at position 3, where End fires nothing and moves the caret
        // from 3 to 6.
        if (c.clics == 0 && !c.fiDesactivat) {
            EXPECT_EQ(Cursor(), 6) << "End moved to the end of the line";
        }
    }
    // The whole text selected counts as the end too.
    memo->SetFINDesactivat(false);
    Entra(QStringLiteral("Linea1\nLinea dos!"));
    clicsFi = 0;
    Tecla(memo, Qt::Key_End);
    EXPECT_EQ(clicsFi, 1);
}

TEST_F(MemoForm, TheF2ButtonChecksSpellingWhileTheMemoHasTheFocus)
{
    Entra(QStringLiteral("Texto con faltas"));
    EXPECT_EQ(memo->BotoF2Prestat(), f2);
    EXPECT_TRUE(f2->isEnabled());
    EXPECT_EQ(DonaTag(f2), 5046);
    EXPECT_EQ(f2->TipusImatge(), tboto_F2_Corrector);
    principal.Missatges.clear();

    Tecla(memo, Qt::Key_F2);
    QTest::mouseClick(f2, Qt::LeftButton);
    QCoreApplication::processEvents();
    // One -3 comes from the key and the other from the mouse click, so both ways of using the
    // button send the same request.
    EXPECT_EQ(principal.Valors(WM_CorreccioOrtografica), (QList<QVariant>{-3, -3}));
    EXPECT_EQ(clicsF2, 0) << "the window's own handler waits while the memo holds the button";

    // Shift+F2 fires nothing.
    principal.Missatges.clear();
    Tecla(memo, Qt::Key_F2, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal.Valors(WM_CorreccioOrtografica).isEmpty());

    // Leaving gives the button back as it was.
    abans->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->BotoF2Prestat(), nullptr);
    EXPECT_EQ(DonaTag(f2), 777);
    EXPECT_FALSE(f2->isEnabled());
    // The button came back disabled, as it was before entering, so it has to be enabled before a
    // click can reach the form's own handler.
    f2->setEnabled(true);
    f2->click();
    EXPECT_EQ(clicsF2, 1);
}

TEST_F(MemoForm, CtrlPAndCtrlOAskForSpellingUnlessReadOnly)
{
    Entra(QStringLiteral("Texto"));
    principal.Missatges.clear();
    Tecla(memo, Qt::Key_P, Qt::ControlModifier);
    Tecla(memo, Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Ctrl+P asks with -1 and Ctrl+O with -3, the value F2 sends too.
    EXPECT_EQ(principal.Valors(WM_CorreccioOrtografica), (QList<QVariant>{-1, -3}));

    memo->setReadOnly(true);
    principal.Missatges.clear();
    Tecla(memo, Qt::Key_P, Qt::ControlModifier);
    Tecla(memo, Qt::Key_O, Qt::ControlModifier);
    Tecla(memo, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal.Valors(WM_CorreccioOrtografica).isEmpty());
    // The refused shortcuts must not leave a character in the text either.
    EXPECT_EQ(memo->toPlainText(), "Texto");
}

TEST_F(MemoForm, ReturnAndTabOnTheWholeTextJumpToTheAcceptButton)
{
    Entra(QStringLiteral("Para llevar"));
    Tecla(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), acceptar);
    EXPECT_EQ(memo->toPlainText(), "Para llevar");

    Entra(QStringLiteral("Para llevar"));
    // The memo takes Tab as a move here because Entra leaves the whole text selected; the text
    // must not be replaced by a tab character.
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), acceptar);
    EXPECT_EQ(memo->toPlainText(), "Para llevar");

    // Not all selected: Return breaks the line.
    Entra(QStringLiteral("Para llevar"));
    // Position 4 is just before the blank, which therefore starts the second line after the break.
    PosaCursor(4);
    Tecla(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "Para\n llevar");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST_F(MemoForm, ReturnOnTheWholeTextNeverReplacesIt)
{
    // The accept button does not follow the memo here.
    acceptar->setEnabled(false);
    Entra(QStringLiteral("Para llevar"));
    Tecla(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "Para llevar");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

// Types text as the keyboard sends it, one key event a character (also those off the ASCII set).
void Escriu(QWidget* w, const QString& text)
{
    // Going by code points keeps a character outside the basic plane as one key event and does not
    // split it into two surrogates.
    for (char32_t c : text.toUcs4()) {
        const QString t = QString::fromUcs4(&c, 1);
        // Qt's key codes for letters are those of the capitals, so 'e' is sent with the code of
        // 'E'. Other characters have no code here and travel only in the event's text.
        const int key = c < 0x80 ? int(QChar(char16_t(c)).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent prem(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &prem);
        QKeyEvent deixa(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &deixa);
    }
}

// The texts are stored in ISO-8859-1: a euro sign typed or pasted is refused with a message
// naming it, the note keeps what it had and goes on taking what can be stored.
TEST_F(MemoForm, CharactersTheTextCannotHoldAreRefusedWithAMessage)
{
    // With a real catalogue in slot 0 the message has words. Without one a text shows as its
    // number, which the check for "31043" below rules out.
    auto catalogue = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(catalogue->Load(testsupport::SourceDir() + QStringLiteral("/data/lang/VQLANG01.txt")));
    SetTextSource(0, catalogue);
    QStringList missatges;
    // The handler holds a reference to the local list, so it must be removed before the test
    // returns.
    SetInformationHandler([&](const QString& text, const QString&) { missatges << text; });
    Entra(QStringLiteral("Pagar 10"));
    PosaCursor(8);
    ModeSobreescriure = false;
    // The blank is accepted and only the euro sign is refused, which is why there is a single
    // message and "euros" follows the blank directly.
    Escriu(memo, QStringLiteral(" €"));
    ASSERT_EQ(missatges.size(), 1);
    EXPECT_TRUE(missatges.value(0).contains(QStringLiteral("€")));
    EXPECT_FALSE(missatges.value(0).startsWith(QStringLiteral("31043")));
    Escriu(memo, QStringLiteral("euros ñ"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Pagar 10 euros ñ"));
    QApplication::clipboard()->setText(QStringLiteral(" o 12 € 😀"));
    memo->paste();
    ASSERT_EQ(missatges.size(), 2);
    EXPECT_TRUE(missatges.value(1).contains(QStringLiteral("€")));
    // A paste is taken whole or not at all: the storable " o 12 " is not inserted either, and the
    // two refused characters give one message.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Pagar 10 euros ñ"));
    QApplication::clipboard()->setText(QStringLiteral(" o doce"));
    memo->paste();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Pagar 10 euros ñ o doce"));
    SetInformationHandler(nullptr);
    SetTextSource(0, nullptr);
}

TEST_F(MemoForm, CaretFollowsTheReplaceMode)
{
    Entra(QStringLiteral("Wi"));
    PosaCursor(0);
    // In replace mode the caret is as wide as the character it stands on. At position 0 that is W,
    // whose width differs clearly from the caret width of 2 used in insert mode and at the end of
    // the text.
    ModeSobreescriure = true;
    memo->ArreglaCaret();
    EXPECT_EQ(memo->AmpleCaret(), memo->fontMetrics().horizontalAdvance(QChar(u'W')));
    PosaCursor(2);
    memo->ArreglaCaret();
    EXPECT_EQ(memo->AmpleCaret(), 2) << "no character after the caret";
    PosaCursor(0);
    Tecla(memo, Qt::Key_Insert);
    EXPECT_FALSE(ModeSobreescriure);
    // ArreglaCaret is not called here, so the Insert key must have adjusted the caret itself.
    EXPECT_EQ(memo->AmpleCaret(), 2);
    memo->EnDissenyCampsExtra = true;
    memo->ArreglaCaret();
    // Width 0 leaves no visible caret while EnDissenyCampsExtra is set.
    EXPECT_EQ(memo->AmpleCaret(), 0);
}

TEST_F(MemoForm, DisabledMemoScrollsButCannotBeReached)
{
    QStringList linies;
    // Forty lines do not fit in a form 300 pixels high, so there is something to scroll.
    for (int i = 0; i < 40; ++i)
        linies << QStringLiteral("Linea %1").arg(i);
    memo->setPlainText(linies.join(u'\n'));
    // Set before disabling, so that the colour is there when the memo takes on its inactive look.
    glob->InactiuFontColor = 0x000000FF;
    memo->SetEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(memo->Enabled());
    // Qt delivers no wheel events to a disabled widget, so the memo stays enabled underneath and
    // becomes read-only behind a cover. Disabling the widget itself would end the scrolling
    // checked below.
    EXPECT_TRUE(memo->isEnabled()) << "the widget itself stays enabled";
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(memo->TapaMemo_NOSeleccionable->isVisible());
    // The cover fills the viewport only, which leaves the scroll bars outside it.
    EXPECT_EQ(memo->TapaMemo_NOSeleccionable->geometry(), memo->viewport()->rect());

    // A click reaches neither the text nor the focus.
    QTest::mouseClick(memo->TapaMemo_NOSeleccionable, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_NE(QApplication::focusWidget(), memo);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    // The wheel still scrolls.
    const int abansScroll = memo->verticalScrollBar()->value();
    const QPoint p(20, 10);
    // One notch downwards, sent to the cover, which has to pass it on for the memo to scroll.
    QWheelEvent roda(p, memo->TapaMemo_NOSeleccionable->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->TapaMemo_NOSeleccionable, &roda);
    EXPECT_GT(memo->verticalScrollBar()->value(), abansScroll);
    // No context menu, and the text in the inactive colour.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10), memo->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(memo, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(memo->palette().color(QPalette::Text), QColorDeTColor(glob->InactiuFontColor));

    memo->SetEnabled(true);
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_FALSE(memo->TapaMemo_NOSeleccionable->isVisible());
    EXPECT_EQ(memo->focusPolicy(), Qt::StrongFocus);
}

TEST_F(MemoForm, AltWheelDoesNotScroll)
{
    QStringList linies;
    for (int i = 0; i < 40; ++i)
        linies << QStringLiteral("Linea %1").arg(i);
    memo->setPlainText(linies.join(u'\n'));
    const QPoint p(20, 10);
    QWheelEvent roda(p, memo->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::AltModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &roda);
    // Both bars are checked because Qt can turn an Alt wheel movement into horizontal scrolling.
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    EXPECT_EQ(memo->horizontalScrollBar()->value(), 0);
}

TEST_F(MemoForm, FramePaintsInTheFrameColoursAndTheSelectionColourWithFocus)
{
    memo->SetColorMarc(0x00004080);
    memo->SetColorMarcClar(0x00CAE4FF);
    // The colours are given with blue in the high byte and red in the low one, so they are
    // converted before being compared with pixels.
    const QColor marc = QColorDeTColor(0x00004080);
    const QColor clar = QColorDeTColor(0x00CAE4FF);
    QImage img = memo->grab().toImage();
    const int w = img.width(), h = img.height();
    EXPECT_TRUE(MarcDosColors(img, marc, clar));
    img.save(QStringLiteral("/tmp/panels_memo.png"));

    Entra(QStringLiteral("Con foco"));
    img = memo->grab().toImage();
    const QColor seleccio = QColorDeTColor(DonaColorSeleccio());
    // With the focus both pixels of the frame take the selection colour. Two columns at each side
    // are read at half height, away from the corners.
    EXPECT_EQ(img.pixelColor(0, h / 2), seleccio);
    EXPECT_EQ(img.pixelColor(1, h / 2), seleccio);
    EXPECT_EQ(img.pixelColor(w - 1, h / 2), seleccio);
    EXPECT_EQ(img.pixelColor(w - 2, h / 2), seleccio);
    img.save(QStringLiteral("/tmp/panels_memo_focus.png"));
}

// Stands outside MemoForm because it counts messages from the very first one, and that fixture
// would already have registered a memo of its own.
TEST(Memo, RegistersWithTheSpellingCheckerWhileItHasAParent)
{
    tZ72GLOBInstancia glob;
    FinestraPrincipal principal;
    glob->SetFinestraPrincipal(&principal);
    QWidget form;
    auto* memo = new tZ72Memo(&form);
    const QVariant jo = QVariant::fromValue<QObject*>(memo);
    EXPECT_EQ(principal.Valors(WM_AfegeixControlCorrector), (QList<QVariant>{jo}));
    memo->setParent(nullptr);
    EXPECT_EQ(principal.Valors(WM_TreuControlCorrector), (QList<QVariant>{jo}));
    memo->setParent(&form);
    // The recorded messages accumulate, so 2 means one more registration after the memo got its
    // parent back.
    EXPECT_EQ(principal.Valors(WM_AfegeixControlCorrector).size(), 2);
    // Destroying the memo withdraws it as well, so the main window is not left with a pointer to a
    // deleted control.
    delete memo;
    EXPECT_EQ(principal.Valors(WM_TreuControlCorrector).size(), 2);
    // Created without a parent it waits until it gets one.
    principal.Missatges.clear();
    tZ72Memo sol;
    EXPECT_TRUE(principal.Missatges.isEmpty());
    EXPECT_EQ(QSize(sol.width(), sol.height()), QSize(218, 84));
}

}  // namespace
