/*
 * Runs tables of inputs through four helpers for Spanish codes and control digits and compares the
 * results with fixed answers. A failing row prints its input and the loop carries on, as EXPECT_EQ
 * does not stop a test.
 */
#include "Z72.Util.SpanishCodes.h"

#include <gtest/gtest.h>

TEST(SpanishCodes, ProvinceNamesByCodeWithEmptyOutsideOneToFiftyTwo)
{
    struct Case { int code; QString name; } cases[] = {
        {0, ""}, {53, ""}, {-1, ""},
        {1, "ARABA"}, {7, "ILLES BALEARS"}, {15, "A CORUÑA"}, {35, "LAS PALMAS G. CANARIA"},
        {38, "SANTA CRUZ DE TENERIFE"}, {48, "BIZKAIA"}, {52, "MELILLA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DonaNomProvincia(c.code), c.name) << c.code;
}

TEST(SpanishCodes, ControlDigitModulusElevenMapsRemaindersZeroAndOneToThemselves)
{
    // The weights from the first character on are 1, 2, 4, 8, 5, 10, 9, 7, 3, 6, so "2" gives 11 -
    // 2 = 9.
    struct Case { QString digits; QString digit; } cases[] = {
        {"1234567890", "6"},  // weighted sum 280, remainder 5
        {"0000000000", "0"},
        {"1", "1"},           // remainder 1 gives 1, not 10
        {"2", "9"},
        {"0000000001", "5"},  // weight 6 of position 10: 11 - 6
        {"00", "0"},
        {"", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitControlModul11(c.digits), c.digit) << c.digits.toStdString();
}

TEST(SpanishCodes, BankAccountControlDigits)
{
    // The right control pair here is 45: 00 plus 21000418 sums to 95, remainder 7, digit 4;
    // 0200051332 sums to 105, remainder 6, digit 5.
    struct Case { QString account; bool valid; } cases[] = {
        {"", true},
        {"    ", true},
        {"21000418450200051332", true},
        {"00000000000000000000", true},
        {"2100041845020005133", false},   // 19 digits
        {"21000418460200051332", false},  // first control digit wrong
        {"21000418440200051332", false},
        {"21000418450200051333", false},  // account number changed
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidaCompteBancari(c.account), c.valid) << c.account.toStdString();
}

TEST(SpanishCodes, PayrollPeriodCodes)
{
    // The rows fit index - 1 padded to two characters for 1 to 13, and "E" with index - 13 for 14
    // to 19.
    struct Case { int index; QString code; } cases[] = {
        {0, " 0"}, {1, " 0"}, {2, " 1"}, {10, " 9"}, {11, "10"}, {13, "12"},
        {14, "E1"}, {19, "E6"}, {20, "A"}, {21, "AA"}, {22, ""}, {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DonaCodiPeriode(c.index), c.code) << c.index;
}
