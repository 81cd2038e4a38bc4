// Amounts in ten-thousandths written as a report prints them: rounded half away from zero to the
// decimals asked (automatic: the significant ones), thousands marked where asked, and a minus sign only
// where the written amount is not zero.
#include "Llistats.Motor.Sortida.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ReportAmountText, RoundsSeparatesAndSignsAsPrinted) {
    struct Cas {
        qint64 unitats;
        int decimals;
        QChar decimal, milers;
        const char* esperat;
    };
    const QChar coma(u','), punt(u'.'), cap;
    const Cas casos[] = {
        {12345678, 2, coma, punt, "1.234,57"},
        {-5, 2, coma, punt, "0,00"},
        {-1234567, 2, coma, punt, "-123,46"},
        {1234500, -1, coma, punt, "123,45"},
        {1230000, -1, coma, punt, "123"},
        {5, -1, coma, punt, "0,0005"},
        {-5, -1, coma, punt, "-0,0005"},
        {123456789012, 0, coma, punt, "12.345.679"},
        {999950, 0, coma, punt, "100"},
        {1234567, 3, coma, punt, "123,457"},
        {1234567, 4, punt, cap, "123.4567"},
        {1234567, 6, coma, punt, "123,456700"},
        {-1, 6, coma, cap, "-0,000100"},
        {7, 1, coma, cap, "0,0"},
        {-4999, 0, coma, punt, "0"},
        {-5000, 0, coma, punt, "-1"},
        {9999999999, 2, coma, cap, "1000000,00"},
        {std::numeric_limits<qint64>::min(), 2, coma, punt, "-922.337.203.685.477,58"},
        {std::numeric_limits<qint64>::max(), -1, coma, punt, "922.337.203.685.477,5807"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.unitats << " with " << c.decimals << " decimals");
        EXPECT_EQ(FormataImport(c.unitats, c.decimals, c.decimal, c.milers).toStdString(), c.esperat);
    }
}
