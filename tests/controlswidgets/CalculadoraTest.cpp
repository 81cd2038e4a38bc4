/*
 * Drives the calculator one character at a time and checks its display, its tape, and how and
 * where its dialog closes. Some tests feed a calculator that is not shown and read it directly:
 * TextDisplay gives the number with thousands points, StrDisplay without them. The tests of
 * MostraCalculadora queue a zero timer first, since that call runs its own event loop: the timer
 * finds the open dialog, works on it and closes it, and only then does the call return. The
 * dialog's last position carries over from one call to the next.
 */
#include "WidgetTestSupport.h"
#include "Z72.Controls.Calculadora.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void Tecleja(TZ72Calculadora& c, const QString& tecles)
{
    for (QChar k : tecles)
        c.GestioCaracter(k);
}

// A tape line: the display right-aligned in 20 characters and its suffix.
QString Linia(const QString& display, const QString& sufix)
{
    return display.rightJustified(20, u' ') + sufix;
}

TEST(Calculadora, SumShowsTotalAndTapeThenEqualsCloses)
{
    TZ72Calculadora c;
    Tecleja(c, QStringLiteral("12+3="));
    EXPECT_EQ(c.TextDisplay(), QStringLiteral("15"));
    // Each operand is written with the key typed after it, then the total with T, then a blank
    // line.
    EXPECT_EQ(c.Paper(), (QStringList{Linia("12", " +"), Linia("3", " ="), Linia("15", " T"), " "}));
    Tecleja(c, QStringLiteral("="));
    EXPECT_EQ(c.result(), QDialog::Accepted);
    // Money counts in ten-thousandths, so 15 is 150000 units.
    EXPECT_EQ(c.ValorDisplay(), Money::fromUnits(150000));
}

struct CasCalcul {
    const char* tecles;
    const char* display;
};

class CalculadoraCasos : public ::testing::TestWithParam<CasCalcul> {};

TEST_P(CalculadoraCasos, ShowsTheResult)
{
    TZ72Calculadora c;
    Tecleja(c, QString::fromUtf8(GetParam().tecles));
    EXPECT_EQ(c.TextDisplay(), QString::fromUtf8(GetParam().display));
}

// Percent completes the calculation without =: 200+10% adds 20, 200*10% is 20 and 200/10% divides
// by 0,1. A missing second operand counts as 0, a minus after an operator is a sign, and a digit
// typed over Error starts afresh. Deleting the 5 of 1,5 takes the separator with it, and a result
// of twelve digits is an error, as in 99999999999+1.
INSTANTIATE_TEST_SUITE_P(
    Tape, CalculadoraCasos,
    ::testing::Values(CasCalcul{"200+10%", "220"}, CasCalcul{"200-10%", "180"}, CasCalcul{"200*10%", "20"},
                      CasCalcul{"200/10%", "2.000"}, CasCalcul{"5/0=", "Error"}, CasCalcul{"5/0=7", "7"},
                      CasCalcul{"5*=", "0"}, CasCalcul{"1,5*2=", "3"}, CasCalcul{"10/4=", "2,5"},
                      CasCalcul{"2/3=", "0,6667"}, CasCalcul{"-5*3=", "-15"}, CasCalcul{"1+2+3=", "6"},
                      CasCalcul{"5*-2=", "-10"}, CasCalcul{"99999999999+1=", "Error"},
                      CasCalcul{"12345678901", "12.345.678.901"}, CasCalcul{"1,", "1,"},
                      CasCalcul{",5", "0,5"}, CasCalcul{"123\b", "12"}, CasCalcul{"1,5\b", "1"},
                      CasCalcul{"12C", "0"}, CasCalcul{"7x6=", "42"}));

TEST(Calculadora, RefusedKeysChangeNothing)
{
    TZ72Calculadora c;
    Tecleja(c, QStringLiteral("123456789012"));  // a twelfth digit
    EXPECT_EQ(c.StrDisplay(), QStringLiteral("12345678901"));
    c.GestioCaracter(u'C');
    Tecleja(c, QStringLiteral("1,23456"));  // a fifth decimal
    EXPECT_EQ(c.StrDisplay(), QStringLiteral("1,2345"));
    Tecleja(c, QStringLiteral(","));  // a second separator
    EXPECT_EQ(c.StrDisplay(), QStringLiteral("1,2345"));
    c.GestioCaracter(u'C');
    Tecleja(c, QStringLiteral("--"));  // a second "-"
    EXPECT_EQ(c.StrDisplay(), QStringLiteral("-"));
}

TEST(Calculadora, ClearAllEmptiesTheTapeAndPendingOperation)
{
    TZ72Calculadora c;
    Tecleja(c, QStringLiteral("5+"));
    EXPECT_EQ(c.Paper().size(), 1);
    c.GestioCaracter(u'A');
    EXPECT_TRUE(c.Paper().isEmpty());
    // Were 5+ still pending, this would give 8.
    Tecleja(c, QStringLiteral("3="));
    EXPECT_EQ(c.TextDisplay(), QStringLiteral("3"));
}

TEST(Calculadora, EqualsOnZeroResultCancels)
{
    TZ72Calculadora c;
    // The first = computes 0, the second closes the dialog.
    Tecleja(c, QStringLiteral("5-5=="));
    EXPECT_EQ(c.result(), QDialog::Rejected);
}

TEST(Calculadora, PasteTakesDigitsSignAndSeparator)
{
    TZ72Calculadora c;
    QApplication::clipboard()->setText(QStringLiteral("-1.234,5 €"));
    // 22 is the control character that Ctrl+V carries as its text; the space and the euro sign of
    // the clipboard are passed over.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QApplication::sendEvent(&c, &paste);
    // "." and "," both become the separator: the second one is refused.
    EXPECT_EQ(c.StrDisplay(), QStringLiteral("-1,2345"));
}

TEST(Calculadora, ShowReturnsResultOnOkAndValueOnCancel)
{
    QTimer::singleShot(0, [] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->TextDisplay(), QStringLiteral("1.234,5"));
        // 1.234,5 doubled is 2.469, or 24690000 units, and the second = accepts it. The timer code
        // must close the dialog, or the call below never returns.
        Tecleja(*c, QStringLiteral("*2=="));
    });
    EXPECT_EQ(TZ72Calculadora::MostraCalculadora(2, QString(), Money::fromUnits(12345000)),
              Money::fromUnits(24690000));

    QTimer::singleShot(0, [] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        // Character 27 is Esc. The pending product is dropped, so 7 comes back, not 14.
        Tecleja(*c, QStringLiteral("*2"));
        c->GestioCaracter(QChar(27));
    });
    EXPECT_EQ(TZ72Calculadora::MostraCalculadora(2, QString(), Money::fromInteger(7)), Money::fromInteger(7));
}

TEST(Calculadora, OpensWhereItWasLastClosed)
{
    QPoint primera;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        primera = c->pos();
        // Moved and then cancelled: the position is kept even when the result is not.
        c->move(100, 120);
        c->reject();
    });
    TZ72Calculadora::MostraCalculadora(0, QString(), Money());
    QPoint segona;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        segona = c->pos();
        c->reject();
    });
    TZ72Calculadora::MostraCalculadora(0, QString(), Money());
    EXPECT_NEAR(segona.x(), 100, 1);
    EXPECT_NEAR(segona.y(), 120, 1);
}

// Opened and closed again and again where it was left, it never moves by a pixel.
TEST(Calculadora, ReopeningNeverCreeps)
{
    QPoint primera;
    for (int i = 0; i < 12; ++i) {
        QPoint ara;
        QTimer::singleShot(0, [&] {
            auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
            ASSERT_NE(c, nullptr);
            if (i == 0)
                c->move(97, 133);
            ara = c->pos();
            c->reject();
        });
        TZ72Calculadora::MostraCalculadora(0, QString(), Money());
        // Each opening is compared with the first, not with the one before, so a small drift would
        // add up.
        if (i == 0)
            primera = ara;
        EXPECT_EQ(ara, primera) << "opening " << i;
    }
}

// Opened from the menu no field waits for the result: "=" again keeps it on the display and
// the calculator open; Esc leaves.
TEST(Calculadora, FromTheMenuEqualsAgainKeepsTheResultOnTheDisplay)
{
    bool oberta = false;
    QString display;
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<TZ72Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(c, nullptr);
        Tecleja(*c, QStringLiteral("12+3=="));
        Tecleja(*c, QString(QChar(13)));
        // Read while the dialog is still open; result 0 means that neither the second = nor Enter
        // accepted it.
        oberta = c->isVisible() && c->result() == 0;
        display = c->TextDisplay();
        c->GestioCaracter(QChar(27));
    });
    TZ72Calculadora::MostraCalculadora(2, QString(), Money(), false);
    EXPECT_TRUE(oberta);
    EXPECT_EQ(display, QStringLiteral("15"));
}

}  // namespace
