#pragma once
// Small helpers the collections and the payments windows' source files share.

#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kdrebutsintern {

// A language text, or the fixed Spanish text while the catalogue lacks it.
inline QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// A colour written as the settings store it, blue in the high byte.
inline QColor ColorBGR(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The user's working date, else today.
inline QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

// A date typed or shown; invalid when blank or not a date.
inline QDate DataText(const QString& t)
{
    try {
        return t.trimmed().isEmpty() ? QDate() : DataDeText(t.trimmed());
    } catch (const Exception&) {
        return QDate();
    }
}

inline QString TextV(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

}  // namespace kdrebutsintern
