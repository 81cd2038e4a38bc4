#pragma once
#include <QDate>
#include <QVariant>

// The date a question's answer holds: a date, a date-time, an ISO text or a typed text read as
// DataDeText reads it. An empty answer, a zero date ("00/00/00", "/  /") or a text that is no date
// gives the null date.
QDate DataDeResposta(const QVariant& parValor);
