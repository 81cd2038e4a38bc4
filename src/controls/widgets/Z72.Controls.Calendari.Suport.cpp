/*
 * Fills the calendar's day and month names from the default locale and copies colour sets.
 */
#include "Z72.Controls.Calendari.Suport.h"

#include "Z72.Util.Dates.h"

#include <QLocale>

QString tDateObject::Text() const { return FormataDataCurta(Date); }

TDayName::TDayName()
{
    // Writes the array directly instead of through posa, since no listener can be attached during
    // construction.
    const QLocale locale;
    for (int d = 1; d <= 7; ++d)
        fNoms[d - 1] = locale.dayName(d, QLocale::ShortFormat);
}

TMonthName::TMonthName()
{
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        fNoms[m - 1] = locale.monthName(m, QLocale::LongFormat);
}

void TZ61CalendarColors::Assign(const TZ61CalendarColors& origen)
{
    // Compared before copying, so that OnChange fires once for several new colours and not at all
    // for an equal set.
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
