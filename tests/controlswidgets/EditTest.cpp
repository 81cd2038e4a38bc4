/*
 * Drives the edit control with synthetic keys, pastes and focus changes, and checks the text on
 * screen, the unformatted value, the caret and the place of the focus. Formulari supplies a shown,
 * active window with several edits, Configura gives an edit its data type, and three parameterised
 * suites cover typing, pasting and search criteria by type. Entering a field switches the global
 * ModeSobreescriure on, so a test that needs insert mode must clear it after Enfoca. The message
 * handler and the text source are global as well, and the tests that set them put them back to
 * null.
 */
#include "WidgetTestSupport.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Calculadora.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Edit.Propietats.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"
#include "Z72.Util.TextCatalogue.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sends one key (press and release) as the keyboard would.
void Tecla(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and their direct effects are visible on return.
    QKeyEvent press(QEvent::KeyPress, key, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, m, text);
    QApplication::sendEvent(w, &release);
}

// Qt's key codes for printable ASCII equal the upper-case character: "a" (0x61) becomes 0x41,
// which is Qt::Key_A. Characters outside that range, such as "é" or "€", get Key_unknown and reach
// the edit through the event text alone.
int CodiTecla(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= 0x20 && u < 0x7F)
        return u;
    return Qt::Key_unknown;
}

// Types the characters of s one key at a time.
void Tecleja(QWidget* w, const QString& s)
{
    for (QChar c : s)
        Tecla(w, CodiTecla(c), QString(c));
}

// A shown, active form holding edits, so that focus moves as on screen.
class Formulari {
public:
    // Creates n edits from top to bottom; their creation order is also their tab order. The form
    // owns them, so the vector holds plain pointers.
    explicit Formulari(int n)
    {
        auto* layout = new QVBoxLayout(&form);
        for (int i = 0; i < n; ++i) {
            auto* e = new tZ72Edit(&form);
            layout->addWidget(e);
            edits.push_back(e);
        }
        form.resize(300, 40 * n);
        form.show();
        // hasFocus is true only inside the active window, so without this the focus checks would
        // fail.
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
        // Each test enters its fields itself.
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
        // The focus is cleared because setFocus on a widget that already has it sends no focus
        // event, and the edit does work on entry, such as switching overwrite on and remembering
        // its value.
        QCoreApplication::processEvents();
    }
    // Moves the focus as a click elsewhere would, so the edit being left validates and formats its
    // text first. If it refuses, the focus goes back to it and the returned edit is not the
    // focused one.
    tZ72Edit* Enfoca(int i)
    {
        edits[i]->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return edits[i];
    }
    // Destroying the form deletes the edits with it.
    QWidget form;
    std::vector<tZ72Edit*> edits;
};

// Gives an edit its type and limits. Decimals and options go in before the type. The length is set
// again after SetTipus, except for dates, where SetTipus picks the length itself: 10 characters
// when the year has four digits, as EditWidth checks.
void Configura(tZ72Edit* e, tZ72TipusDada tipus, int maxLen, int decimals, tZ72EditSetOpcions opcions = {})
{
    e->LongitudDecimals = decimals;
    e->Opcions = opcions;
    e->SetMaxLength(maxLen);
    e->SetTipus(tipus);
    if (tipus != tData)
        e->SetMaxLength(maxLen);
}

// One typing case: the set-up, the keys, and the three results to compare. The name becomes part
// of the test name, so it must be unique and made of letters, digits or underscores.
struct CasTeclat {
    const char* nom;
    tZ72TipusDada tipus;
    int maxLen;
    int decimals;
    tZ72EditSetOpcions opcions;
    bool majuscules;
    QString tecles;
    QString text;      // shown while typing
    QString valor;     // TextSenseFormat
    QString enSortir;  // shown after leaving the field
};

class EditTeclat : public ::testing::TestWithParam<CasTeclat> {};

// Types the keys into the first edit, compares text and value while it still has the focus, then
// enters the second edit so that the first one formats itself. The second edit has no other role.
TEST_P(EditTeclat, TypedKeysGiveTextAndValue)
{
    const CasTeclat& c = GetParam();
    Formulari f(2);
    tZ72Edit* e = f.edits[0];
    Configura(e, c.tipus, c.maxLen, c.decimals, c.opcions);
    e->Majuscules = c.majuscules;
    f.Enfoca(0);
    // Must follow Enfoca, since entering the field switches overwrite on.
    ModeSobreescriure = false;
    Tecleja(e, c.tecles);
    EXPECT_EQ(e->text(), c.text);
    EXPECT_EQ(e->TextSenseFormat(), c.valor);
    f.Enfoca(1);
    EXPECT_EQ(e->text(), c.enSortir);
}

// The default option set, shared by the cases that need no option.
const tZ72EditSetOpcions cap;

// With 8 characters and 2 decimals, ",00" takes three places, so "1234567" stops at "12345"; it
// leaves as "12345,00", because the thousands point would make nine characters. "5/0326" shows the
// day padded with a blank while typing and with a zero on leaving. Two-digit years 26 and 85 give
// 2026 and 1985. A sub-account keeps its first point on screen while its value is expanded, and a
// closing asterisk prevents the expansion.
INSTANTIATE_TEST_SUITE_P(
    PerKind, EditTeclat,
    ::testing::Values(
        CasTeclat{"Text", tCaracter, 10, 0, cap, false, "abc d", "abc d", "abc d", "abc d"},
        CasTeclat{"TextUpperWithoutAccents", tCaracter, 10, 0, cap, true, "año é", "AÑO E", "AÑO E", "AÑO E"},
        CasTeclat{"TextRefusesEuro", tCaracter, 10, 0, cap, false, "5 €", "5 ", "5 ", "5 "},
        CasTeclat{"SignedNumber", tNumeric, 10, 0, cap, false, "-1234", "-1234", "-1234", "-1.234"},
        CasTeclat{"MinusOnlyAtStart", tNumeric, 10, 0, cap, false, "12-3", "123", "123", "123"},
        CasTeclat{"PositiveRefusesMinus", tNumericPositiu, 10, 0, cap, false, "-12", "12", "12", "12"},
        CasTeclat{"NumberWithoutDecimalsRefusesComma", tNumeric, 10, 0, cap, false, "12,5", "12", "12", "12"},
        CasTeclat{"MoneyPointBecomesComma", tMoneda, 12, 2, cap, false, "1234.5", "1234,5", "1234,5", "1.234,50"},
        CasTeclat{"MoneyThirdDecimalRefused", tMoneda, 12, 2, cap, false, "12,345", "12,34", "12,34", "12,34"},
        CasTeclat{"MoneySecondCommaRefused", tMoneda, 12, 2, cap, false, "1,2,3", "1,23", "1,23", "1,23"},
        CasTeclat{"MoneyNegative", tMoneda, 12, 2, cap, false, "-7,5", "-7,5", "-7,5", "-7,50"},
        CasTeclat{"OverlongNumberRefusedWhileTyping", tMoneda, 8, 2, cap, false, "1234567", "12345", "12345",
                  "12345,00"},
        CasTeclat{"SubAccountOneDot", tSubcompte, 10, 0, cap, false, "4.3.1", "4.31", ExpandeixSubcompte("4.31"),
                  ExpandeixSubcompte("4.31")},
        CasTeclat{"SubAccountTrailingAsterisk", tSubcompte, 10, 0, toe_SBCAceptaAsterisc, false, "43*5", "43*",
                  "43*", "43*"},
        CasTeclat{"SubAccountAsteriskNeedsOption", tSubcompte, 10, 0, cap, false, "43*", "43", ExpandeixSubcompte("43"),
                  ExpandeixSubcompte("43")},
        CasTeclat{"DateSlashesPlaced", tData, 8, 0, cap, false, "120326", "12/03/26", "12/03/2026", "12/03/26"},
        CasTeclat{"DateDayAlignedOnSlash", tData, 8, 0, cap, false, "5/0326", " 5/03/26", " 5/03/2026", "05/03/26"},
        CasTeclat{"DateMonthFilledOnDash", tData, 8, 0, cap, false, "12/3-26", "12/03/26", "12/03/2026", "12/03/26"},
        CasTeclat{"DateTypedWithItsSlashes", tData, 8, 0, cap, false, "12/03/26", "12/03/26", "12/03/2026",
                  "12/03/26"},
        CasTeclat{"DateLettersDropped", tData, 8, 0, cap, false, "1a2b0326", "12/03/26", "12/03/2026", "12/03/26"},
        CasTeclat{"DateOldCenturyByPivot", tData, 8, 0, cap, false, "050385", "05/03/85", "05/03/1985", "05/03/85"},
        CasTeclat{"TimeColonPlaced", tHora, 5, 0, cap, false, "1230", "12:30", "12:30", "12:30"},
        CasTeclat{"TimeHourFilledOnColon", tHora, 5, 0, cap, false, "5:45", "05:45", "05:45", "05:45"}),
    [](const ::testing::TestParamInfo<CasTeclat>& info) { return std::string(info.param.nom); });

TEST(Edit, DateBackspaceAfterSlashBlanksDigitBeforeIt)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    Configura(e, tData, 8, 0);
    e->setText(QStringLiteral("12/03/26"));
    f.Enfoca(0);
    // Position 3 is just behind the first slash. Backspace steps over the slash and blanks the "2"
    // at index 1 instead of removing it, so the other parts of the date keep their places.
    e->setCursorPosition(3);
    Tecla(e, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(e->text(), QStringLiteral("1 /03/26"));
    EXPECT_EQ(e->cursorPosition(), 1);
    // The caret is on the slash itself, where Delete must change nothing.
    e->setCursorPosition(2);
    Tecla(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), QStringLiteral("1 /03/26"));
}

TEST(Edit, TimeSpinsWithoutCarry)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    Configura(e, tHora, 5, 0);
    f.Enfoca(0);
    e->setText(QStringLiteral("23:10"));
    // The caret decides which part spins. At position 0 it is the hour, and 23 goes on to 00 with
    // the minutes untouched.
    e->setCursorPosition(0);
    Tecla(e, Qt::Key_Up);
    EXPECT_EQ(e->text(), QStringLiteral("00:10"));
    e->setText(QStringLiteral("00:00"));
    // At position 4 the minutes spin: 00 goes down to 59 and the hour stays 00, with no borrowing
    // from it.
    e->setCursorPosition(4);
    Tecla(e, Qt::Key_Down);
    EXPECT_EQ(e->text(), QStringLiteral("00:59"));
}

TEST(Edit, OverwriteReplacesAndInsertToggles)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    e->setText(QStringLiteral("1234"));
    f.Enfoca(0);
    EXPECT_TRUE(ModeSobreescriure);  // getting the focus switches overwrite on
    // In overwrite mode the "9" replaces the "2" and the caret moves on to position 2. After the
    // switch to insert mode the "8" goes in there, which gives "19834".
    e->setCursorPosition(1);
    Tecleja(e, QStringLiteral("9"));
    EXPECT_EQ(e->text(), QStringLiteral("1934"));
    EXPECT_GT(e->AmpleCaret(), 2);  // block caret over the next character
    Tecla(e, Qt::Key_Insert);
    EXPECT_FALSE(ModeSobreescriure);
    EXPECT_EQ(e->AmpleCaret(), 0);
    Tecleja(e, QStringLiteral("8"));
    EXPECT_EQ(e->text(), QStringLiteral("19834"));
}

TEST(Edit, OverwriteNeverRestsPastMaxLength)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    e->SetMaxLength(4);
    e->setText(QStringLiteral("123"));
    f.Enfoca(0);
    ModeSobreescriure = true;
    // The fourth character fills the field. The caret would then stand at 4, where nothing is left
    // to overwrite, so it is brought back to 3, onto the last character.
    e->setCursorPosition(3);
    Tecleja(e, QStringLiteral("4"));
    EXPECT_EQ(e->text(), QStringLiteral("1234"));
    EXPECT_EQ(e->cursorPosition(), 3);
}

// Typing on in a full field: the extra characters are refused in both modes, the last one
// typed stays; the last character can still be overtyped once the caret is put on it.
TEST(Edit, TypingPastMaxLengthIsRefused)
{
    for (bool sobreescriure : {true, false}) {
        SCOPED_TRACE(sobreescriure ? "overwrite" : "insert");
        Formulari f(1);
        tZ72Edit* e = f.edits[0];
        e->SetMaxLength(8);
        f.Enfoca(0);
        e->clear();
        ModeSobreescriure = sobreescriure;
        // Of the 15 characters typed the first 8 stay. The later ones must neither be added nor
        // replace the last one.
        Tecleja(e, QStringLiteral("Nivel de Acceso"));
        EXPECT_EQ(e->text(), QStringLiteral("Nivel de"));
        Tecla(e, Qt::Key_End);
        Tecleja(e, QStringLiteral("x"));
        EXPECT_EQ(e->text(), QStringLiteral("Nivel de"));
        if (sobreescriure) {
            // Position 6 is the "d" of "de", so both letters typed fall on existing characters and
            // fit.
            e->setCursorPosition(6);
            Tecleja(e, QStringLiteral("DE"));
            EXPECT_EQ(e->text(), QStringLiteral("Nivel DE"));
        }
    }
}

TEST(Edit, HomeAtStartRestoresTheValueOnEntry)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    e->setText(QStringLiteral("abc"));
    f.Enfoca(0);
    ModeSobreescriure = false;
    // Moves behind the last character without selecting, so that the "x" is added to "abc" instead
    // of replacing it.
    e->end(false);
    Tecleja(e, QStringLiteral("x"));
    Tecla(e, Qt::Key_Home);  // caret to the start
    EXPECT_EQ(e->text(), QStringLiteral("abcx"));
    Tecla(e, Qt::Key_Home);  // at the start: back to the entry value
    EXPECT_EQ(e->text(), QStringLiteral("abc"));
}

// Enter walks forward through three fields and Backspace in an empty field walks back. In a field
// that has text, Backspace moves back only from the start of it, and in the first field there is
// nowhere to go.
TEST(EditFocus, EnterAndBackspaceMoveWithoutWrappingBack)
{
    Formulari f(3);
    f.Enfoca(0);
    Tecla(f.edits[0], Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.edits[1]->hasFocus());
    Tecla(f.edits[1], Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.edits[2]->hasFocus());
    Tecla(f.edits[2], Qt::Key_Backspace, QStringLiteral("\b"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.edits[1]->hasFocus());
    Tecla(f.edits[1], Qt::Key_Backspace, QStringLiteral("\b"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.edits[0]->hasFocus());
    // The first field stays and selects its text instead of jumping to the last one.
    f.edits[0]->setText(QStringLiteral("xy"));
    f.edits[0]->setCursorPosition(0);
    Tecla(f.edits[0], Qt::Key_Backspace, QStringLiteral("\b"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.edits[0]->hasFocus());
    EXPECT_EQ(f.edits[0]->selectedText(), QStringLiteral("xy"));
}

TEST(EditFocus, BackspaceInsideTheTextDeletesAndStays)
{
    Formulari f(2);
    f.edits[1]->setText(QStringLiteral("ab"));
    tZ72Edit* e = f.Enfoca(1);
    // Behind the last character Backspace has something to delete, so it edits the text instead of
    // moving to the previous field.
    e->end(false);
    Tecla(e, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(e->text(), QStringLiteral("a"));
    EXPECT_TRUE(e->hasFocus());
}

// With ManualINTRO set, Enter does not move the focus. The owner's handler still sees the key, and
// exactly once: the release that Tecla also sends does not reach it.
TEST(EditFocus, ManualEnterLeavesTheMoveToTheOwner)
{
    Formulari f(2);
    f.edits[0]->ManualINTRO = true;
    int cridades = 0;
    f.edits[0]->OnKeyDown = [&](tZ72Edit*, QKeyEvent*) {
        ++cridades;
        return true;
    };
    f.Enfoca(0);
    Tecla(f.edits[0], Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.edits[0]->hasFocus());
    EXPECT_EQ(cridades, 1);
}

TEST(EditFocus, ImpossibleDateKeepsTheFocusOnEnter)
{
    Formulari f(2);
    Configura(f.edits[0], tData, 8, 0);
    tZ72Edit* e = f.Enfoca(0);
    // 31 February 2026 is complete but no date, so Enter has to leave the focus where it is.
    Tecleja(e, QStringLiteral("310226"));
    Tecla(e, Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(e->hasFocus());
}

TEST(EditFocus, RefusedValidationKeepsTheFocusAndTheText)
{
    Formulari f(2);
    tZ72Edit* e = f.edits[0];
    Configura(e, tNumeric, 10, 0);
    int missatges = 0;
    e->OnValida = [&](tZ72Edit*, QString& t, bool mostra) {
        // Counts only the calls that ask for a message, so the check below proves that one refused
        // exit tells the user once, however often the handler is consulted.
        missatges += mostra ? 1 : 0;
        return t != QLatin1String("13");
    };
    f.Enfoca(0);
    Tecleja(e, QStringLiteral("13"));
    f.Enfoca(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->text(), QStringLiteral("13"));
    EXPECT_EQ(missatges, 1);
}

TEST(EditValue, BoundsCorrectOrRefuse)
{
    tZ72Edit e;
    Configura(&e, tNumeric, 10, 0);
    // The value 5 lies below this minimum. With the last argument of Valida false it is refused
    // and the edit keeps its text; with it true the call succeeds and hands back the corrected
    // "10" in t.
    e.Minim = 10;
    e.setText(QStringLiteral("5"));
    QString t = e.TextSenseFormat();
    EXPECT_FALSE(e.Valida(t, false, false));
    EXPECT_EQ(e.text(), QStringLiteral("5"));
    t = e.TextSenseFormat();
    EXPECT_TRUE(e.Valida(t, false, true));
    EXPECT_EQ(t, QStringLiteral("10"));
}

// JaValidatOK makes Valida skip the owner's handler. Entering the field clears the flag, so text
// edited afterwards is checked again.
TEST(EditValue, AlreadyValidatedSkipsTheOwnerCheckUntilTheNextFocus)
{
    Formulari f(2);
    tZ72Edit* e = f.edits[0];
    int cridades = 0;
    e->OnValida = [&](tZ72Edit*, QString&, bool) {
        ++cridades;
        return true;
    };
    e->JaValidatOK = true;
    EXPECT_TRUE(e->Valida(false));
    EXPECT_EQ(cridades, 0);
    f.Enfoca(0);
    EXPECT_FALSE(e->JaValidatOK);
}

TEST(EditValue, UnformatsNumbersDatesAndSubAccounts)
{
    tZ72Edit e;
    Configura(&e, tMoneda, 12, 2);
    e.setText(QStringLiteral("1.234,50"));
    EXPECT_EQ(e.TextSenseFormat(), QStringLiteral("1234,50"));
    // Money counts ten thousand units to the whole, so 1234,50 is 12345000 units.
    EXPECT_EQ(e.TextAsCurrency(), Money::fromUnits(12345000));
    e.SetTextSenseFormat(QStringLiteral("-1234,5"));
    EXPECT_EQ(e.text(), QStringLiteral("-1.234,50"));
    e.SetTextSenseFormat(QString());
    // An empty value leaves the field empty and is not shown as zero.
    EXPECT_EQ(e.text(), QString());

    tZ72Edit d;
    Configura(&d, tData, 8, 0);
    d.setText(QStringLiteral("05/03/26"));
    // The value of a date has a four-digit year even though the field shows two digits, and
    // setting that value shortens it again.
    EXPECT_EQ(d.TextSenseFormat(), QStringLiteral("05/03/2026"));
    d.SetTextSenseFormat(QStringLiteral("05/03/2026"));
    EXPECT_EQ(d.text(), QStringLiteral("05/03/26"));

    tZ72Edit s;
    Configura(&s, tSubcompte, 10, 0);
    s.setText(QStringLiteral("4.3*"));
    // The point is dropped, and because of the asterisk the account is not expanded.
    EXPECT_EQ(s.TextSenseFormat(), QStringLiteral("43*"));
}

// An over-long number never becomes the display mask of nines, which would then be stored.
TEST(EditValue, OverlongNumberIsRefusedNeverMasked)
{
    tZ72Edit e;
    Configura(&e, tMoneda, 8, 2);
    // setText does not apply the limits that typing does, so a number too long for the field can
    // get in here. Its value must come back digit for digit, and only Valida refuses it.
    e.setText(QStringLiteral("1234567"));
    EXPECT_EQ(e.TextSenseFormat(), QStringLiteral("1234567"));
    EXPECT_FALSE(e.Valida(false));
    e.setText(QStringLiteral("1234567,5"));
    EXPECT_FALSE(e.Valida(false));
    // Completed with two decimals this is exactly 8 characters, so it passes.
    e.setText(QStringLiteral("12345,5"));
    EXPECT_TRUE(e.Valida(false));
    EXPECT_EQ(e.text(), QStringLiteral("12345,50"));  // grouped it would not fit 8 characters

    // Digits that fit but not with their thousands separators show ungrouped, not as nines.
    tZ72Edit g;
    Configura(&g, tMoneda, 10, 2);
    // "1234567,00" takes all 10 characters, while the two thousands points would need 12.
    g.SetTextSenseFormat(QStringLiteral("1234567"));
    EXPECT_EQ(g.text(), QStringLiteral("1234567,00"));
    EXPECT_EQ(g.TextAsCurrency(), Money::fromInteger(1234567));
}

TEST(EditValue, ComboItemsFromBarText)
{
    tZ72Edit e;
    // Each bar closes an item. The two bars together give an empty item in the middle, while the
    // closing bar adds none at the end.
    e.PosaItemsAEditCombo(QStringLiteral("a||b|"));
    EXPECT_EQ(e.ComboItems(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    e.SetComboItemIndex(1);
    EXPECT_EQ(e.text(), QString());
    EXPECT_EQ(e.ComboItemIndex(), 1);
    // An index outside the three items is ignored and the earlier choice stays.
    e.SetComboItemIndex(7);
    EXPECT_EQ(e.ComboItemIndex(), 1);
}

// One paste case. textActual is what the field holds already, with the caret behind it. When
// accepta is false, resultat is not compared and a reason must be given instead.
struct CasEnganxa {
    const char* nom;
    tZ72TipusDada tipus;
    int maxLen;
    int decimals;
    bool majuscules;
    QString textActual;
    QString porta;
    bool accepta;
    QString resultat;
};

class EditEnganxa : public ::testing::TestWithParam<CasEnganxa> {};

// Calls the cleaning step directly, without clipboard or focus, so what it returns is the text to
// insert and not the final content of the field.
TEST_P(EditEnganxa, CleansPastedTextForTheKind)
{
    const CasEnganxa& c = GetParam();
    tZ72Edit e;
    Configura(&e, c.tipus, c.maxLen, c.decimals);
    e.Majuscules = c.majuscules;
    e.setText(c.textActual);
    e.end(false);
    QString resultat;
    QString motiu;
    EXPECT_EQ(e.NetejaTextEnganxat(c.porta, resultat, &motiu), c.accepta);
    if (c.accepta)
        EXPECT_EQ(resultat, c.resultat);
    else
        EXPECT_FALSE(motiu.isEmpty());
}

// Accepted and empty differs from refused: "doce" or 31/02/26 is accepted with nothing left to
// insert. After "5," only the "25" of "25,5" is taken, as the field has its comma already. "345"
// is refused behind "12" because five digits do not fit in four. A maximum length of 0 sets no
// limit.
INSTANTIATE_TEST_SUITE_P(
    PerKind, EditEnganxa,
    ::testing::Values(
        CasEnganxa{"IntegerDropsDecimals", tNumeric, 10, 0, false, "", "1.234,56", true, "1234"},
        CasEnganxa{"MoneyKeepsDecimals", tMoneda, 12, 2, false, "", "1.234,56", true, "1234,56"},
        CasEnganxa{"MoneyAfterCommaDropsSecondDecimalPart", tMoneda, 12, 2, false, "5,", "25,5", true, "25"},
        CasEnganxa{"NumberFromWordsIsEmpty", tNumeric, 10, 0, false, "", "doce", true, ""},
        CasEnganxa{"PositiveRefusesSign", tNumericPositiu, 10, 0, false, "", "-5", true, ""},
        CasEnganxa{"ControlCharactersDropped", tCaracter, 0, 0, false, "", "a\tb\r\nc", true, "abc"},
        CasEnganxa{"UpperCaseWithoutAccents", tCaracter, 0, 0, true, "", "camión", true, "CAMION"},
        CasEnganxa{"DateCompleted", tData, 8, 0, false, "", "05/03/26", true, "05/03/26"},
        CasEnganxa{"ImpossibleDateIsEmpty", tData, 8, 0, false, "", "31/02/26", true, ""},
        CasEnganxa{"TimeNormalised", tHora, 5, 0, false, "", "0930", true, "09:30"},
        CasEnganxa{"EuroRefused", tCaracter, 0, 0, false, "", "Total 5 €", false, ""},
        CasEnganxa{"OtherNonLatin1Refused", tCaracter, 0, 0, false, "", "Łódź", false, ""},
        CasEnganxa{"OverlongNumberRefused", tMoneda, 8, 2, false, "", "1234567", false, ""},
        CasEnganxa{"NumberTooLongWithCurrentText", tNumeric, 4, 0, false, "12", "345", false, ""}),
    [](const ::testing::TestParamInfo<CasEnganxa>& info) { return std::string(info.param.nom); });

TEST(EditEnganxaClipboard, EuroIsRefusedWithAMessageAndNothingIsPasted)
{
    // The messages are looked up by number in this catalogue, so it has to be in place before the
    // paste; otherwise the check for the real text below could not pass.
    auto catalogue = std::make_shared<TextCatalogue>();
    ASSERT_TRUE(catalogue->Load(testsupport::SourceDir() + QStringLiteral("/data/lang/VQLANG01.txt")));
    SetTextSource(0, catalogue);
    QString missatge;
    // The handler refers to a local variable, so it must be removed before the test returns.
    SetInformationHandler([&](const QString& text, const QString&) { missatge = text; });
    Formulari f(1);
    tZ72Edit* e = f.Enfoca(0);
    e->setText(QStringLiteral("abc"));
    e->end(false);
    QApplication::clipboard()->setText(QStringLiteral("10 €"));
    // Ctrl+V arrives with character 22 as its text, the control code of V. The edit has to act on
    // the key and not insert that character.
    Tecla(e, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("abc"));
    EXPECT_TRUE(missatge.contains(QStringLiteral("€")));
    EXPECT_FALSE(missatge.startsWith(QStringLiteral("31041")));  // the catalogue text, not the id
    QApplication::clipboard()->setText(QStringLiteral("1.234,56"));
    // The same edit now becomes a money field: its thousands point is dropped from the pasted text
    // and the decimals stay.
    Configura(e, tMoneda, 12, 2);
    e->clear();
    Tecla(e, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("1234,56"));
    SetInformationHandler(nullptr);
    SetTextSource(0, nullptr);
}

// A letter typed or pasted into a number field is refused where the user sees it: "1e30" does
// not quietly become a different number.
TEST(EditNumero, LettersAreRefusedInTheOpen)
{
    // For "1e30" the "e" is refused and the digits around it are taken, giving "130". For
    // "abc1e30" four letters are refused and the notice names the last of them. The last two rows
    // show that the comma and a leading minus raise no notice.
    struct Cas {
        const char* tecles;
        const char* text;
        const char* refusat;  // the character the notice names; empty: none
    } casos[] = {{"1e30", "130", "«e»"}, {"abc1e30", "130", "«e»"}, {"12,5", "12,5", ""}, {"-7", "-7", ""}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tecles);
        Formulari f(1);
        tZ72Edit* e = f.edits[0];
        Configura(e, tMoneda, 12, 2);
        f.Enfoca(0);
        ModeSobreescriure = false;
        Tecleja(e, QString::fromLatin1(c.tecles));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
        // The property holds the latest notice. The digits typed after the refused letter do not
        // clear it, so it can still be read at the end.
        const QString avis = e->property(PropietatDarrerAvisCaracter).toString();
        EXPECT_EQ(avis.isEmpty(), !*c.refusat);
        if (*c.refusat) {
            EXPECT_TRUE(avis.startsWith(QString::fromUtf8(c.refusat))) << avis.toStdString();
        }
    }
    // Pasted, a text that is no number is refused with a message and nothing changes.
    QString missatge;
    SetInformationHandler([&](const QString& text, const QString&) { missatge = text; });
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    Configura(e, tMoneda, 12, 2);
    tZ72Edit* enfocat = f.Enfoca(0);
    // The text is set after entering the field and the caret put behind it, so a paste that got
    // through would show up as added characters.
    enfocat->setText(QStringLiteral("5"));
    enfocat->end(false);
    QApplication::clipboard()->setText(QStringLiteral("abc1e30"));
    Tecla(e, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    SetInformationHandler(nullptr);
    EXPECT_EQ(e->text(), QStringLiteral("5"));
    EXPECT_TRUE(missatge.contains(QStringLiteral("abc1e30"))) << missatge.toStdString();
}

// Decimals a field does not keep are refused where the user sees it: "0,5" typed in a field
// without decimals never becomes 5, and a third decimal is not dropped in silence. The digits
// that follow a refused separator are refused with it; a digit typed after another key counts.
TEST(EditNumero, DecimalsTheFieldDoesNotKeepAreRefusedInTheOpen)
{
    // In "12,75" without decimals the comma is refused and the "7" and "5" with it, which leaves
    // "12" and not "1275". In "1,25" with one decimal the comma is fine and only the "5" is
    // refused. The notice tells the two apart, the second one naming the number of decimals.
    struct Cas {
        tZ72TipusDada tipus;
        int decimals;
        const char* tecles;
        const char* text;
        const char* avis;  // the start of the notice; empty: none
    } casos[] = {{tNumeric, 0, "0,5", "0", "Este campo no admite decimales"},
                 {tNumericPositiu, 0, "12,75", "12", "Este campo no admite decimales"},
                 {tNumeric, 0, "3", "3", ""},
                 {tNumeric, 2, "0,5", "0,5", ""},
                 {tNumeric, 1, "1,25", "1,2", "Este campo admite 1 decimales"},
                 {tNumeric, 2, "2,125", "2,12", "Este campo admite 2 decimales"},
                 {tMoneda, 2, "9,99", "9,99", ""}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.tecles) + " with " + std::to_string(c.decimals));
        Formulari f(1);
        tZ72Edit* e = f.edits[0];
        Configura(e, c.tipus, 10, c.decimals);
        f.Enfoca(0);
        ModeSobreescriure = false;
        Tecleja(e, QString::fromLatin1(c.tecles));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
        const QString avis = e->property(PropietatDarrerAvisCaracter).toString();
        if (*c.avis) {
            EXPECT_TRUE(avis.startsWith(QString::fromUtf8(c.avis))) << avis.toStdString();
        } else {
            EXPECT_TRUE(avis.isEmpty()) << avis.toStdString();
        }
    }
    // After a refused separator, a key that is no digit ends the refusal: "5," then Backspace and
    // "0" gives "50".
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    Configura(e, tNumeric, 10, 0);
    f.Enfoca(0);
    // The refused comma leaves "5". The first Backspace deletes it and the second finds no earlier
    // field to go to, so "50" is typed into an empty field. If the refusal were still in force,
    // these digits would be dropped.
    Tecleja(e, QStringLiteral("5,"));
    Tecla(e, Qt::Key_Backspace, QString(QChar(8)));
    Tecla(e, Qt::Key_Backspace, QString(QChar(8)));
    Tecleja(e, QStringLiteral("50"));
    EXPECT_EQ(e->text(), QStringLiteral("50"));
}

TEST(EditCalculadora, PlusOpensTheCalculatorAndTakesItsResult)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    Configura(e, tMoneda, 12, 2);
    e->setText(QStringLiteral("12"));
    f.Enfoca(0);
    e->end(false);
    // The calculator is modal, so Tecleja does not return until it closes. The timer has to be set
    // before the key is sent; it then fires inside the dialog's own event loop, finds the dialog
    // as the active modal widget and works it from there.
    QTimer::singleShot(0, [] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        // The calculator starts from the 12 in the field, so these keys give 15, and by the last
        // "=" it has handed the result over and closed.
        for (QChar k : QStringLiteral("+3=="))
            c->GestioCaracter(k);
    });
    Tecleja(e, QStringLiteral("+"));
    EXPECT_EQ(e->text(), QStringLiteral("15,00"));
}

TEST(EditCalculadora, ResultTooLongForTheFieldIsRefused)
{
    Formulari f(1);
    tZ72Edit* e = f.edits[0];
    // Three characters at most, while 500 times 3 is 1500. The result must be refused whole,
    // leaving "500", and not be cut to fit.
    Configura(e, tNumeric, 3, 0);
    e->setText(QStringLiteral("500"));
    f.Enfoca(0);
    QTimer::singleShot(0, [] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        for (QChar k : QStringLiteral("*3=="))
            c->GestioCaracter(k);
    });
    Tecleja(e, QStringLiteral("+"));
    EXPECT_EQ(e->text(), QStringLiteral("500"));
}

}  // namespace

// The report preview's formula question, which the edit knows by its class name.
class tPreguntaFormula : public tZ72EditFormules {
    Q_OBJECT
public:
    using tZ72EditFormules::tZ72EditFormules;
};

namespace {

// Counts the clearly red pixels of a widget as painted. The thresholds also let through the
// slightly mixed colours at the edges of letters, which an exact match would miss.
int PixelsVermells(QWidget* w)
{
    const QImage im = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor c = im.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++n;
        }
    return n;
}

TEST(EditMemo, EndClicksTheFinishButtonOnlyAtTheEndOfACompleteValue)
{
    Formulari f(2);
    // Only a child of the same form: nothing connects it to the edit, which finds it by its button
    // type.
    auto* fi = new tZ72SpeedButton(&f.form);
    fi->SetTipusBoto(tZ72TSB_FIN);
    int clics = 0;
    QObject::connect(fi, &QAbstractButton::clicked, [&] { ++clics; });
    tZ72Edit* e = f.Enfoca(0);
    e->SetSimulaMemo(true);
    EXPECT_TRUE(e->alignment() & Qt::AlignTop);
    e->setText(QStringLiteral("abc"));
    e->setCursorPosition(0);
    Tecla(e, Qt::Key_End);
    EXPECT_EQ(clics, 0);  // the first End only goes to the end of the text
    EXPECT_EQ(e->cursorPosition(), 3);
    Tecla(e, Qt::Key_End);
    EXPECT_EQ(clics, 1);
    // One before the end counts as the end too, which is where overwrite mode leaves the caret in
    // a full field. The whole text selected also counts, as the next step shows.
    e->setCursorPosition(2);  // one before the end
    Tecla(e, Qt::Key_End);
    EXPECT_EQ(clics, 2);
    e->selectAll();
    Tecla(e, Qt::Key_End);
    EXPECT_EQ(clics, 3);

    // A disabled finish button must not be clicked; it is enabled again so that the checks after
    // it do not pass for this reason.
    fi->setEnabled(false);
    Tecla(e, Qt::Key_End);
    EXPECT_EQ(clics, 3);
    fi->setEnabled(true);

    // A half-typed time, or an edit that is no memo, never finishes the form.
    Configura(e, tHora, 5, 0);
    // The caret is at the very end, so only the incomplete time can hold the click back.
    e->setText(QStringLiteral("12:3"));
    e->setCursorPosition(4);
    Tecla(e, Qt::Key_End);
    EXPECT_EQ(clics, 3);
    tZ72Edit* normal = f.Enfoca(1);
    normal->setText(QStringLiteral("x"));
    normal->setCursorPosition(1);
    Tecla(normal, Qt::Key_End);
    EXPECT_EQ(clics, 3);
}

TEST(EditMemo, FormulaQuestionIsOneLineHighUnlessItIsAMemoAndKeepsItsBackground)
{
    tPreguntaFormula pregunta;
    pregunta.resize(120, 50);
    pregunta.show();
    QCoreApplication::processEvents();
    // Asked for 50 pixels, the question goes back to a single line of 21. Only as a memo does it
    // keep the height it is given.
    EXPECT_EQ(pregunta.height(), 21);
    pregunta.SetSimulaMemo(true);
    pregunta.resize(120, 50);
    EXPECT_EQ(pregunta.height(), 50);

    QPalette p = pregunta.palette();
    p.setColor(QPalette::Base, QColor(0, 0, 255));
    pregunta.setPalette(p);
    // Grabbing forces a paint, and painting is the moment when an edit would replace its palette
    // colours.
    pregunta.grab();
    EXPECT_EQ(pregunta.palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 255));
    // Any other edit takes the program's colours back when it paints.
    tZ72EditFormules formula;
    formula.setPalette(p);
    formula.grab();
    EXPECT_NE(formula.palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 255));
}

TEST(EditWidth, FollowsMaxLengthAndTheInnerButton)
{
    tZ72Edit e;
    e.resize(300, 24);
    e.RecalculaWidthSegonsMaxLen();
    EXPECT_EQ(e.width(), 300);  // no length, no change
    e.SetMaxLength(10);
    e.RecalculaWidthSegonsMaxLen();
    EXPECT_EQ(e.width(), 87);
    // From here on the width follows the button type by itself, without another call to
    // RecalculaWidthSegonsMaxLen: an inner button adds the extent of a scroll bar and removing it
    // takes that away again.
    e.SetTipusBoto(TbDropDown);
    const int boto = e.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &e);
    EXPECT_EQ(e.width(), 87 + boto);
    e.SetTipusBoto(TbCapBoto);
    EXPECT_EQ(e.width(), 87);

    tZ72Edit data;
    // Set before the type, since SetTipus derives the length of 10 from it and with that the same
    // width as ten characters of text.
    data.DataAmbAny4Digits = true;
    data.SetTipus(tData);
    EXPECT_EQ(data.MaxLength(), 10);
    EXPECT_EQ(data.width(), 87);
}

// One search case. The three expected parts, put together, are the text as the field shows it.
struct CasBusca {
    const char* nom;
    tZ72TipusDada tipus;
    QString text;
    QString criteri;
    QString prefix, coincidencia, resta;
};

class EditBusca : public ::testing::TestWithParam<CasBusca> {};

TEST_P(EditBusca, CriterionSplitsTheShownText)
{
    const CasBusca& c = GetParam();
    tZ72Edit e;
    Configura(&e, c.tipus, c.tipus == tData ? 8 : 12, 0);
    e.SetTextSenseFormat(c.text);
    // The criterion is compared with the formatted text, which is why the text is set before the
    // pieces are asked for.
    e.vBusca = c.criteri;
    QString p, m, r;
    e.PecesCriteriBusca(p, m, r);
    EXPECT_EQ(p, c.prefix);
    EXPECT_EQ(m, c.coincidencia);
    EXPECT_EQ(r, c.resta);
}

// A plain criterion matches only at the start; "*nan" may match further in and splits "Fernandez"
// into "Fer", "nan" and "dez". Each question mark takes one character. Case and accents do not
// matter, but the parts keep the spelling of the text. A number or a date criterion is first
// brought into the field's own format, so "1234" finds "1.234". Without a match the whole text is
// the rest.
INSTANTIATE_TEST_SUITE_P(
    PerCriterion, EditBusca,
    ::testing::Values(
        CasBusca{"Start", tCaracter, "Garcia", "gar", "", "Gar", "cia"},
        CasBusca{"AccentsIgnored", tCaracter, "Pérez", "PE", "", "Pé", "rez"},
        CasBusca{"NoMatch", tCaracter, "Lopez", "xy", "", "", "Lopez"},
        CasBusca{"AsteriskFindsInside", tCaracter, "Fernandez", "*nan", "Fer", "nan", "dez"},
        CasBusca{"QuestionMarksTakeTheirLength", tCaracter, "Fernandez", "F?r", "", "Fer", "nandez"},
        CasBusca{"NumberFormattedLikeTheText", tNumeric, "1234", "1234", "", "1.234", ""},
        CasBusca{"LongDateCriterionShortened", tData, "12/03/26", "12/03/2026", "", "12/03/26", ""}),
    [](const ::testing::TestParamInfo<CasBusca>& info) { return std::string(info.param.nom); });

TEST(EditBusca, MatchIsPaintedRedOnlyWithoutTheFocus)
{
    Formulari f(2);
    tZ72Edit* e = f.edits[0];
    QFont gran = e->font();
    // A large font and wide letters give strokes thick enough to hold fully red pixels.
    gran.setPointSize(14);
    e->setFont(gran);
    e->setText(QStringLiteral("MMMMWWWW"));
    EXPECT_EQ(PixelsVermells(e), 0);
    e->vBusca = QStringLiteral("mmmm");
    EXPECT_GT(PixelsVermells(e), 10);
    f.Enfoca(0);
    EXPECT_EQ(PixelsVermells(e), 0);
    // Leaves the field first, so that the last check fails to find red because "zz" does not match
    // and not because of the focus.
    f.Enfoca(1);
    e->vBusca = QStringLiteral("zz");
    EXPECT_EQ(PixelsVermells(e), 0);
}

TEST(EditColors, DisabledEditPaintsInTheProgramsInactiveColours)
{
    tZ72GLOBInstancia glob;
    // A TColor holds red in its lowest byte, then green, then blue, so 0x000000FF is red and
    // 0x00FF0000, used further down, is blue.
    glob->InactiuFonsColor = 0x0000FF00;  // green
    glob->InactiuFontColor = 0x000000FF;  // red
    tZ72Edit e;
    e.resize(120, 24);
    e.setEnabled(false);
    // Samples the background near the right edge at half height, where an empty edit has neither
    // text nor frame.
    auto fons = [&e] { return e.grab().toImage().pixelColor(e.width() - 6, e.height() / 2); };
    EXPECT_EQ(fons(), QColor(0, 255, 0));
    TColor font = 0;
    TColor color = 0;
    e.DonaColors(font, color);
    EXPECT_EQ(font, 0x000000FFu);
    // The owner's override applies to disabled edits too.
    e.OnObteColors = [](tZ72Edit*, TColor&, TColor& b) { b = 0x00FF0000; };
    // The handler changes only the second colour, and that one is the background.
    EXPECT_EQ(fons(), QColor(0, 0, 255));
    e.setEnabled(true);
    e.OnObteColors = nullptr;
    EXPECT_EQ(fons(), QColorDeTColor(glob->EdicioFonsColor));
}

TEST(EditFocus, EnterHandsTheFocusToTheRadioGroupsSelectedItem)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* e = new tZ72Edit(&form);
    auto* grup = new tZ72RadioGroup(&form);
    grup->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The last item is selected, so landing on it shows that the focus follows the selection and
    // not the first button.
    grup->SetItemIndex(2);
    layout->addWidget(e);
    layout->addWidget(grup);
    form.show();
    QApplication::setActiveWindow(&form);
    e->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    Tecla(e, Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(grup->Buttons(2)->hasFocus());
}

TEST(TabOrder, ForwardWrapsToTheFirstFieldBackwardsNever)
{
    Formulari f(4);
    f.edits[2]->setEnabled(false);
    EXPECT_EQ(DonaSeguentControlTabOrder(f.edits[1], true), f.edits[3]);  // the disabled one skipped
    EXPECT_EQ(DonaSeguentControlTabOrder(f.edits[3], true), f.edits[0]);
    EXPECT_EQ(DonaSeguentControlTabOrder(f.edits[0], false), nullptr);
    EXPECT_EQ(DonaSeguentControlTabOrder(f.edits[3], false), f.edits[1]);
    f.edits[1]->setFocusPolicy(Qt::NoFocus);
    f.edits[3]->hide();
    // Field 1 takes no focus, 2 is disabled and 3 is hidden, so the forward search comes all the
    // way round to where it started.
    EXPECT_EQ(DonaSeguentControlTabOrder(f.edits[0], true), f.edits[0]);  // the only field gives itself

    // Enter on the last field goes to the first.
    f.edits[1]->setFocusPolicy(Qt::StrongFocus);
    // Field 3 is still hidden and 2 still disabled, so field 1 is now the last usable one and
    // Enter has to wrap.
    f.Enfoca(1);
    Tecla(f.edits[1], Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.edits[0]->hasFocus());
}

}  // namespace

#include "EditTest.moc"
