/*
 * Reads an answer of varying type as a date, taking real dates first, then ISO text, then the
 * day-first reader, and giving a null date for what none of them accepts.
 */
#include "Z72.Util.DataResposta.h"

#include "Z72.Util.Dates.h"

QDate DataDeResposta(const QVariant& parValor)
{
    if (!parValor.isValid() || parValor.isNull())
        return {};
    if (parValor.typeId() == QMetaType::QDate)
        return parValor.toDate();
    if (parValor.typeId() == QMetaType::QDateTime)
        return parValor.toDateTime().date();
    const QString text = parValor.toString().trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1String("00/00")) || text == QLatin1String("/  /"))
        return {};
    // ISO goes first because DataDeText splits on slashes and throws on "2024-05-03".
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso;
    try {
        return DataDeText(text);
    } catch (...) {
        return {};
    }
}
