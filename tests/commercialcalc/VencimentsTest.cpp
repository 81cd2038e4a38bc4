// Due dates from payment-term codes and pay days, and the cash journal's hour text.
#include "KD.Defs.Caixa.h"
#include "KD.Defs.FormaPagament.h"
#include "Z72.Util.Text.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

struct CasVenciment {
    const char* nom;
    // Two digits for the number of instalments, three for the days to the first one and two for
    // the interval. So 0203045 is two instalments, the first after 30 days and the next 45 days
    // later.
    const char* codi;
    int diaA, diaB;
    const char* total;
    // When the term is cash, this amount becomes an instalment of its own, placed first; the rest
    // of the total follows it.
    const char* alComptat;
    QDate factura;
    QDate iniciVacances, fiVacances;
    QStringList dates;
    QStringList imports;  // with "." as decimal point
};

TEST(Venciments, PaymentTermCodesGiveTheirDueDates)
{
    // A null date for both ends means there is no holiday period.
    const QDate cap;
    // Days that are a multiple of 30 move whole months (60 from 15/1 gives 15/3); others are
    // calendar days (45 gives 1/3). Intervals use a 30-day month: 10/2 plus 45 is 25/3. The last
    // instalment takes the rounding remainder, 33.34 of 100. A date in the holidays moves past
    // them and merges with an instalment already due then, so 30 + 30 become 60 on 1/9. A day the
    // month lacks becomes the 1st of the next month, and the following instalment counts from
    // there.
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
        // New lists for each case, because the function adds to what it is given.
        QStringList imports, dates;
        CalculaVencimentsFormaPagament(QString::fromLatin1(c.codi), c.diaA, c.diaB, D(c.total), D(c.alComptat),
                                       c.factura, QDate(), c.iniciVacances, c.fiVacances, imports, dates);
        EXPECT_EQ(dates, c.dates);
        // The amounts come back as text with the program's decimal separator. They are read and
        // written again with a point, so the table holds whatever that separator is.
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
    // A due day moves forward to the next pay day: with 10 and 25, day 5 goes to 10, 18 to 25, and
    // 28 to the 10th of the next month, into January after December. A pay day of 0 is unused. Day
    // 30 in February does not exist and becomes 1 March, and even with no pay days 31 April
    // becomes 1 May.
    const Cas casos[] = {
        {10, 25, 5, 3, 2019, 10, 3, 2019},  {10, 25, 18, 3, 2019, 25, 3, 2019},
        {10, 25, 28, 3, 2019, 10, 4, 2019}, {30, 0, 10, 2, 2019, 1, 3, 2019},
        {10, 25, 28, 12, 2019, 10, 1, 2020}, {0, 0, 31, 4, 2019, 1, 5, 2019},
        {0, 0, 29, 2, 2020, 29, 2, 2020},
    };
    for (const Cas& c : casos) {
        // Working copies, because AjustaDiaPagament changes day, month and year in place.
        int dia = c.dia, mes = c.mes, any = c.any;
        EXPECT_TRUE(AjustaDiaPagament(c.a, c.b, dia, mes, any));
        EXPECT_EQ(QDate(any, mes, dia), QDate(c.anyEsperat, c.mesEsperat, c.diaEsperat))
            << c.a << " " << c.b << " " << c.dia << "/" << c.mes;
    }
}

// Terms crossing the year boundary carry into the right year. A code whose day count or interval
// is negative (it cannot be typed, but can come from stored or imported data) never puts a due date
// before its invoice: where it would step back, the due date is the invoice's date, moved to the pay
// day when there is one, and later instalments count on from there.
TEST(Venciments, NoDueDateFallsBeforeItsInvoice)
{
    struct Cas {
        const char* codi;
        QDate factura;
        QStringList dates;
        // Last and with a default, so that only the rows with a pay day need to give it.
        int diaA = 0;
    };
    // In 03-3001 the first date would be 29/12/2026, before the invoice, so it stays at 29/1/2027.
    // An interval of 1 is one month, and 29 February is missing in 2027, hence 1/3 and then 1/4.
    // With pay day 10, an invoice of 15/1 held at its own date moves on to 10/2, and one of 5/1 to
    // 10/1.
    const Cas casos[] = {
        {"0106000", QDate(2019, 11, 15), {"15/1/2020"}},
        {"0303030", QDate(2019, 11, 5), {"5/12/2019", "5/1/2020", "5/2/2020"}},
        {"0103000", QDate(2019, 12, 31), {"31/1/2020"}},
        {"03-3001", QDate(2027, 1, 29), {"29/1/2027", "1/3/2027", "1/4/2027"}},
        {"01-3000", QDate(2019, 1, 15), {"15/1/2019"}},
        {"01-9000", QDate(2019, 2, 10), {"10/2/2019"}},
        {"01-4500", QDate(2019, 1, 20), {"20/1/2019"}},
        {"01-3000", QDate(2020, 1, 31), {"31/1/2020"}},
        {"01-3000", QDate(2019, 3, 31), {"31/3/2019"}},
        {"01-0100", QDate(2019, 3, 1), {"1/3/2019"}},
        {"03000-1", QDate(2019, 2, 20), {"20/2/2019", "20/2/2019", "20/2/2019"}},
        {"02-3001", QDate(2019, 1, 8), {"8/1/2019", "8/2/2019"}},
        {"01-3000", QDate(2019, 1, 15), {"10/2/2019"}, 10},
        {"01-3000", QDate(2019, 1, 5), {"10/1/2019"}, 10},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.codi);
        QStringList imports, dates;
        CalculaVencimentsFormaPagament(QString::fromLatin1(c.codi), c.diaA, 0, D("100"), Money(), c.factura, QDate(),
                                       QDate(), QDate(), imports, dates);
        // Joined into one text so that a failure prints both date lists in full.
        EXPECT_EQ(dates.join(u' ').toStdString(), c.dates.join(u' ').toStdString())
            << c.factura.toString(Qt::ISODate).toStdString();
        // Checks the rule itself, apart from the expected dates, so a mistaken row in the table
        // cannot hide a date before the invoice.
        for (const QString& d : dates)
            EXPECT_GE(QDate::fromString(d, QStringLiteral("d/M/yyyy")), c.factura) << d.toStdString();
    }
}

// A sweep of invoice dates over three years against the calendar of Python's datetime: whole months are moved
// with the year carried either way (a day the month lacks gives the 1st of the month after), other day counts
// are plain calendar days, and nothing falls before the invoice.
TEST(Venciments, DueDatesAgreeWithPythonsCalendar)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Without python3 there is nothing to compare with, so the test is skipped and does not fail.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // With a single instalment the interval plays no part, so these codes can be tried on each day
    // of the sweep, the 29th to the 31st included.
    const char* const unSol[] = {"01-3000", "01-6000", "01-9000", "01-4500", "01-0100", "0103000",
                                 "0106000", "0136000", "0104500", "01-3650"};
    const char* const diversos[] = {"0303030", "0603002", "03000-1", "04-3001", "0209003", "03-6002", "0203060"};
    QStringList linies;
    for (int any = 2018; any <= 2020; ++any)
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia : {1, 15, 28, 29, 30, 31}) {
                // Leaves out dates such as 30 February; 29 February remains only for 2020. The
                // sweep comes to 196 dates, 108 of them up to day 28, so 196 x 10 + 108 x 7 = 2716
                // lines go to Python.
                if (!QDate::isValid(any, mes, dia))
                    continue;
                const QString data = QStringLiteral("%1 %2 %3").arg(any).arg(mes).arg(dia);
                for (const char* codi : unSol)
                    linies << QString::fromLatin1(codi) + u' ' + data;
                // Instalments count on a 30-day month from the previous due day: compare days every month has.
                if (dia <= 28)
                    for (const char* codi : diversos)
                        linies << QString::fromLatin1(codi) + u' ' + data;
            }
    // Reads one code and date per line and prints the due dates on one line. Months are counted as
    // year * 12 + month - 1, and Python's division rounds down, so going back from January lands
    // in the year before. For 0203060 on 15/1/2018, 30 days give 15/2 and the interval of 60
    // becomes two months, giving 15/4. Indentation is part of the program, so this text must not
    // be reformatted.
    const char* model = R"(
import sys, datetime as dt
def months(y, m, k):
    t = y * 12 + (m - 1) + k
    return t // 12, t % 12 + 1
def existing(y, m, d):
    try:
        return dt.date(y, m, d)
    except ValueError:
        y, m = months(y, m, 1)
        return dt.date(y, m, 1)
for line in sys.stdin:
    code, y, m, d = line.split()
    y, m, d = int(y), int(m), int(d)
    n = max(int(code[0:2]), 1)
    days = int(code[2:5])
    step = int(code[5:7]) if n > 1 else 0
    if step > 12:
        step //= 30  # a day interval that is whole 30-day months (only such are in the sweep)
    if days % 30 == 0:
        y1, m1 = months(y, m, days // 30)
        d1 = d
    else:
        x = dt.date(y, m, d) + dt.timedelta(days=days)
        y1, m1, d1 = x.year, x.month, x.day
    if (y1, m1, d1) < (y, m, d):  # never before the invoice
        y1, m1, d1 = y, m, d
    out = []
    for k in range(n):
        yk, mk = months(y1, m1, k * step)
        e = dt.date(y, m, d) if (yk, mk, d1) < (y, m, d) else existing(yk, mk, d1)
        out.append('%d/%d/%d' % (e.day, e.month, e.year))
    print(' '.join(out))
)";
    QProcess pr;
    // The program goes as an argument of its own with no shell between, so its quotes and line
    // breaks arrive unchanged.
    pr.start(python, {QStringLiteral("-c"), QString::fromLatin1(model)});
    ASSERT_TRUE(pr.waitForStarted(30000));
    pr.write(linies.join(u'\n').toLatin1() + '\n');
    // Python reads until its input ends. Were the channel left open, the loop would wait for more
    // and waitForFinished would time out.
    pr.closeWriteChannel();
    ASSERT_TRUE(pr.waitForFinished(60000));
    ASSERT_EQ(pr.exitCode(), 0) << pr.readAllStandardError().toStdString();
    const QStringList esperats = QString::fromLatin1(pr.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Answers are matched to questions by position alone, so one missing line would shift all
    // those after it.
    ASSERT_EQ(esperats.size(), linies.size());
    int diferents = 0;
    for (qsizetype i = 0; i < linies.size(); ++i) {
        const QStringList camps = linies.at(i).split(u' ');
        const QDate factura(camps.at(1).toInt(), camps.at(2).toInt(), camps.at(3).toInt());
        QStringList imports, dates;
        CalculaVencimentsFormaPagament(camps.at(0), 0, 0, D("100"), Money(), factura, QDate(), QDate(), QDate(),
                                       imports, dates);
        const QString obtingut = dates.join(u' ');
        // At most ten differences are printed but all are counted, since one wrong rule could
        // otherwise fill the log with hundreds of lines.
        if (obtingut != esperats.at(i) && ++diferents <= 10)
            ADD_FAILURE() << linies.at(i).toStdString() << ": " << obtingut.toStdString() << " instead of "
                          << esperats.at(i).toStdString();
    }
    EXPECT_EQ(diferents, 0);
}

TEST(Venciments, ListsAreAppendedTo)
{
    // A caller that reuses its lists must clear them first: what they already hold stays in front
    // of the new due dates.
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
    // The day after the working day is written with a letter for the tens of the hour: 0 becomes
    // A, 1 becomes B and 2 becomes C, so 13:05 is B3:05. A time before the working day keeps its
    // plain hour.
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
