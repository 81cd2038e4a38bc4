/*
 * Checks whether payment codes are well formed and which text they become on screen or in a
 * report. The validator runs over a plain table, while the text tests need a fixture that writes
 * catalogues to a temporary folder and opens them in the shared objects behind Idioma() and
 * IdiomaLlistats(). Each catalogue text carries its own prefix and id, so an expected string shows
 * which file and entry were read.
 */
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.Idioma.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FormaPago, VerificaFormaPagoAcceptsWellFormedCodesOnly)
{
    struct Case { const char* codi; bool valid; };
    // A code reads as two digits for the payments, three for the days to the first and two for the
    // interval: 0303030 is 03, 030 and 30. With 00 payments the other five digits must be zero
    // too, and an empty code passes.
    const Case cases[] = {
        {"", true},          {"0000000", true},  {"0100000", true},  {"0303030", true},
        {"0203001", true},   {"0600030", true},  {"9999999", true},  {"0103000", true},
        {"0000005", false},  // interval alone
        {"0000010", false},  // zeros up to the last two
        {"0030000", false},  // no payments but days
        {"0099999", false},  // no payments, days and interval
        {"303030", false},   // six digits
        {"03030300", false}, // eight digits
        {"03030A0", false},  {" 303030", false}, {"-303030", false}, {"0303 30", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerificaFormaPago(QString::fromLatin1(c.codi)), c.valid) << c.codi;
}

// Small catalogues: screen texts "P..." and report texts "L1-...", "L2-...", "L3-...".
class TextFormaPagoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        escriu(QStringLiteral("ZPLANG01.txt"), QStringLiteral("P"));
        for (int n = 1; n <= 3; ++n)
            escriu(QStringLiteral("ZPLANL0%1.txt").arg(n), QStringLiteral("L%1-").arg(n));
        const QString dir = fDir.path() + QLatin1Char('/');
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZP"), false, 1, dir));
        for (int n = 1; n <= 3; ++n) {
            IdiomaLlistats(n).DeLlistat = true;
            ASSERT_TRUE(IdiomaLlistats(n).ObraLlibreria(QStringLiteral("ZP"), true, n, dir));
        }
    }
    void TearDown() override
    {
        Idioma().TancaLlibreria();
        // A read on a closed catalogue opens it again from the stored settings. With the product
        // code cleared, later tests are not led back to the deleted folder.
        Idioma().Programa2B.clear();
        for (int n = 1; n <= 3; ++n) {
            IdiomaLlistats(n).TancaLlibreria();
            IdiomaLlistats(n).Programa2B.clear();
        }
    }
    void escriu(const QString& nom, const QString& prefix)
    {
        QFile f(fDir.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line is id, tab, text, bar and hint; no expected text contains the hint, so one
        // that slipped through would show.
        for (int id = 325; id <= 330; ++id)
            f.write((QString::number(id) + QLatin1Char('\t') + prefix + QString::number(id) + QStringLiteral("|pista\n")).toUtf8());
    }
    QTemporaryDir fDir;
};

TEST_F(TextFormaPagoFixture, ScreenTextsForSalesAndPurchases)
{
    struct Case { const char* codi; bool compra; const char* text; };
    // 0303315 splits into 03, 033 and 15, giving 33, 48 and 63. An interval of 12 counts as months
    // of 30 days, so 0300012 steps by 360, while 13 steps by 13 days. One payment on day 0 has a
    // text of its own, different for purchases.
    const Case cases[] = {
        {"0000000", false, "P325"},
        {"0000000", true, "P325"},
        {"0100000", false, "P326"},
        {"0100000", true, "P327"},
        {"0303030", false, "30/60/90 P330"},
        {"0203001", false, "30/60 P330"},        // an interval of one month is 30 days
        {"0103000", true, "30 P330"},            // a single due date
        {"0303315", false, "33/48/63 P330"},     // 15 is a number of days
        {"0300012", false, "0/360/720 P330"},    // 12 is still months
        {"0300013", false, "0/13/26 P330"},      // 13 is days
        {"0600030", false, "06 P328 0 P330"},    // more than three: count and first day
        {"0600030", true, "06 P329 0 P330"},
        {"1204530", false, "12 P328 45 P330"},
        {"", false, ""},
        {"ABCDEFG", false, ""},                  // no number at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormaPago(QString::fromLatin1(c.codi), c.compra, true, 0).toStdString(), c.text)
            << c.codi << (c.compra ? " purchase" : " sale");
}

TEST_F(TextFormaPagoFixture, PrintedTextsUseTheReportLanguage)
{
    EXPECT_EQ(TextFormaPago(QStringLiteral("0303030"), false, false, 1), QStringLiteral("30/60/90 L1-330"));
    EXPECT_EQ(TextFormaPago(QStringLiteral("0100000"), true, false, 2), QStringLiteral("L2-327"));
    EXPECT_EQ(TextFormaPago(QStringLiteral("0600030"), true, false, 3), QStringLiteral("06 L3-329 0 L3-330"));
    EXPECT_EQ(TextFormaPago(QStringLiteral("0000000"), false, false, 3), QStringLiteral("L3-325"));
    // The screen ignores the report index.
    EXPECT_EQ(TextFormaPago(QStringLiteral("0100000"), false, true, 9), QStringLiteral("P326"));
    // No such report language: nothing, whatever the code.
    for (int idioma : {0, 4, -1}) {
        // The days of 0303030 come from the code and not from a catalogue, yet the result must
        // still be empty.
        for (const char* codi : {"0303030", "0000000", "0100000"})
            EXPECT_TRUE(TextFormaPago(QString::fromLatin1(codi), false, false, idioma).isEmpty())
                << codi << " language " << idioma;
    }
}

}  // namespace
