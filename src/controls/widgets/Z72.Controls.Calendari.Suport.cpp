#include "Z72.Controls.Calendari.Suport.h"

#include "Z72.Util.Dates.h"

#include <QLocale>

QString tDateObject::Text() const { return FormataDataCurta(Date); }

TDayName::TDayName()
{
    const QLocale locale;
    for (int d = 1; d <= 7; ++d)
        fNoms[d - 1] = locale.dayName(d, QLocale::ShortFormat);
}

QString TDayName::Nom(TDayOfWeek day) const
{
    return day >= 1 && day <= 7 ? fNoms[day - 1] : QString();
}

void TDayName::SetNom(TDayOfWeek day, const QString& valor)
{
    if (day < 1 || day > 7 || fNoms[day - 1] == valor)
        return;
    fNoms[day - 1] = valor;
    Changed();
}

void TDayName::Assign(const TDayName& origen)
{
    if (fNoms == origen.fNoms)
        return;
    fNoms = origen.fNoms;
    Changed();
}

TMonthName::TMonthName()
{
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        fNoms[m - 1] = locale.monthName(m, QLocale::LongFormat);
}

QString TMonthName::Nom(int month) const
{
    return month >= 1 && month <= 12 ? fNoms[month - 1] : QString();
}

void TMonthName::SetNom(int month, const QString& valor)
{
    if (month < 1 || month > 12 || fNoms[month - 1] == valor)
        return;
    fNoms[month - 1] = valor;
    Changed();
}

void TMonthName::Assign(const TMonthName& origen)
{
    if (fNoms == origen.fNoms)
        return;
    fNoms = origen.fNoms;
    Changed();
}

void TZ61CalendarColors::Assign(const TZ61CalendarColors& origen)
{
    const bool igual = fColorArrow == origen.fColorArrow && fColorDates == origen.fColorDates
        && fColorWeekEnd == origen.fColorWeekEnd && fColorTitle == origen.fColorTitle
        && fColorValid == origen.fColorValid;
    fColorArrow = origen.fColorArrow;
    fColorDates = origen.fColorDates;
    fColorWeekEnd = origen.fColorWeekEnd;
    fColorTitle = origen.fColorTitle;
    fColorValid = origen.fColorValid;
    if (!igual)
        Changed();
}
