#include "Z72.Util.Clau.h"

namespace {
// Two ranges, each reflected onto itself: code c becomes (first + last) - c. Stored data of
// every installation depends on these values: never change them.
constexpr char16_t kRange1First = u'0', kRange1Last = u'z';   // digits, most punctuation, letters
constexpr char16_t kRange2First = u'\u00C0', kRange2Last = u'\u00FF';  // accented Latin-1 letters
}

QString TransformaClau(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= kRange1First && c <= kRange1Last)
            ch = QChar(char16_t(kRange1First + kRange1Last - c));
        else if (c >= kRange2First && c <= kRange2Last)
            ch = QChar(char16_t(kRange2First + kRange2Last - c));
    }
    return out;
}

QString TransformaClauServidor(const QString& text)
{
    return TransformaClau(text);
}
