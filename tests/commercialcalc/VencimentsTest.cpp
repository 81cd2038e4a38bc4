// Due dates from payment-term codes and pay days, and the cash journal's hour text.
#include "KD.Defs.Caixa.h"
#include "KD.Defs.FormaPagament.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

struct CasVenciment {
    const char* nom;
    const char* codi;
    int diaA, diaB;
    const char* total;
    const char* alComptat;
    QDate factura;
    QDate iniciVacances, fiVacances;
    QStringList dates;
    QStringList imports;  // with "." as decimal point
};

TEST(Venciments, PaymentTermCodesGiveTheirDueDates)
{
    const QDate cap;
    const CasVenciment casos[] = {
        {"three monthly", "0303030", 0, 0, "100", "0", QDate(2019, 1, 15), cap, cap,
         {"15/2/2019", "15/3/2019", "15/4/2019"}, {"33.33", "33.33", "33.34"}},
        {"45 calendar days", "0104500", 0, 0, "100", "0", QDate(2019, 1, 15), cap, cap, {"1/3/2019"}, {"100"}},
        {"two whole months", "0106000", 0, 0, "100", "0", QDate(2019, 1, 15), cap, cap, {"15/3/2019"}, {"100"}},
        {"45 days on a 30-day month", "0203045", 0, 0, "100", "0", QDate(2019, 1, 10), cap, cap,
         {"10/2/2019", "25/3/2019"}, {"50", "50"}},
        {"cash with part paid", "0000000", 10, 0, "100", "20", QDate(2019, 1, 15), cap, cap,
         {"15/1/2019", "15/1/2019"}, {"20", "80"}},
        {"cash moved to the pay day", "0000000", 20, 0, "100", "0", QDate(2019, 1, 15), cap, cap, {"20/1/2019"},
         {"100"}},
        {"paid at once ignored with days", "0203030", 0, 0, "100", "30", QDate(2019, 1, 15), cap, cap,
         {"15/2/2019", "15/3/2019"}, {"50", "50"}},
        {"August joins September", "0303030", 0, 0, "90", "0", QDate(2019, 6, 1), QDate(2019, 8, 1),
         QDate(2019, 8, 31), {"1/7/2019", "1/9/2019"}, {"30", "60"}},
        {"last one in August", "0203030", 0, 0, "90", "0", QDate(2019, 6, 1), QDate(2019, 8, 1), QDate(2019, 8, 31),
         {"1/7/2019", "1/9/2019"}, {"45", "45"}},
        {"last one in August to the pay day", "0203030", 5, 0, "90", "0", QDate(2019, 6, 1), QDate(2019, 8, 1),
         QDate(2019, 8, 31), {"5/7/2019", "5/9/2019"}, {"45", "45"}},
        {"invoice of the 31st", "0203030", 0, 0, "100", "0", QDate(2019, 1, 31), cap, cap, {"1/3/2019", "1/4/2019"},
         {"50", "50"}},
        {"blank code", "", 25, 0, "100", "0", QDate(2019, 1, 15), cap, cap, {"25/1/2019"}, {"100"}},
        {"one-instalment cash with part paid", "0100000", 0, 0, "100", "40", QDate(2019, 1, 15), cap, cap,
         {"15/1/2019", "15/1/2019"}, {"40", "60"}},
    };
    for (const CasVenciment& c : casos) {
        SCOPED_TRACE(c.nom);
        QStringList imports, dates;
        CalculaVencimentsFormaPagament(QString::fromLatin1(c.codi), c.diaA, c.diaB, D(c.total), D(c.alComptat),
                                       c.factura, QDate(), c.iniciVacances, c.fiVacances, imports, dates);
        EXPECT_EQ(dates, c.dates);
        QStringList ambPunt;
        for (const QString& i : imports)
            ambPunt << MonedaATextAmbPunt(TextAMoneda(i));
        EXPECT_EQ(ambPunt, c.imports);
    }
}

TEST(Venciments, PayDaysMoveADueDay)
{
    struct Cas {
        int a, b, dia, mes, any;
        int diaEsperat, mesEsperat, anyEsperat;
    };
    const Cas casos[] = {
        {10, 25, 5, 3, 2019, 10, 3, 2019},  {10, 25, 18, 3, 2019, 25, 3, 2019},
        {10, 25, 28, 3, 2019, 10, 4, 2019}, {30, 0, 10, 2, 2019, 1, 3, 2019},
        {10, 25, 28, 12, 2019, 10, 1, 2020}, {0, 0, 31, 4, 2019, 1, 5, 2019},
        {0, 0, 29, 2, 2020, 29, 2, 2020},
    };
    for (const Cas& c : casos) {
        int dia = c.dia, mes = c.mes, any = c.any;
        EXPECT_TRUE(AjustaDiaPagament(c.a, c.b, dia, mes, any));
        EXPECT_EQ(QDate(any, mes, dia), QDate(c.anyEsperat, c.mesEsperat, c.diaEsperat))
            << c.a << " " << c.b << " " << c.dia << "/" << c.mes;
    }
}

TEST(Venciments, ListsAreAppendedTo)
{
    QStringList imports{"1"}, dates{"1/1/2019"};
    CalculaVencimentsFormaPagament("0000000", 0, 0, D("10"), Money(), QDate(2019, 5, 2), QDate(), QDate(), QDate(),
                                   imports, dates);
    EXPECT_EQ(dates, QStringList({"1/1/2019", "2/5/2019"}));
}

TEST(HoraCaixa, HoursAfterMidnightOfTheWorkingDayAreCoded)
{
    const QDate dia(2026, 3, 10);
    struct Cas {
        QDateTime ara;
        const char* hora;
    };
    const Cas casos[] = {
        {QDateTime(dia, QTime(21, 40)), "21:40"},
        {QDateTime(dia.addDays(1), QTime(0, 30)), "A0:30"},
        {QDateTime(dia.addDays(1), QTime(13, 5)), "B3:05"},
        {QDateTime(dia.addDays(1), QTime(21, 40)), "C1:40"},
        {QDateTime(dia.addDays(-1), QTime(9, 15)), "09:15"},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(DonaHoraCaixa(c.ara, dia), QString::fromLatin1(c.hora));
    // The coded hours sort after every ordinary hour of the day.
    EXPECT_GT(QStringLiteral("A0:30"), QStringLiteral("23:59"));
}

}  // namespace
