/*
 * Copies the text in a single pass from left to right, so a "%s" inside an inserted value is not
 * taken for a marker.
 */
#include "Z72.Util.Marcadors.h"

QString OmpleMarcadors(const QString& text, const QStringList& values)
{
    QString result;
    result.reserve(text.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" that ends the text has no character after it and is copied as written.
        const QChar after = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c != u'%' || after.isNull()) {
            result += c;
        } else if (after == u'%') {
            result += c;
            ++i;
        } else if ((after == u's' || after == u'd' || after == u'u') && next < values.size()) {
            result += values.at(next++);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}
