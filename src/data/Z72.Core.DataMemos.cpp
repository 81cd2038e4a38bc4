#include "Z72.Core.DataMemos.h"

#include "Z72.Util.Text.h"

#include <QList>
#include <QString>
#include <QStringDecoder>

namespace dal {

namespace {

std::optional<QString> Utf8Text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The single bytes a reader showed as this text (Latin-1 or Windows-1252); nullopt when a
// character is none of them or the text is all ASCII (nothing was mis-read).
std::optional<QByteArray> BytesShown(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool beyondAscii = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const int b = u <= 0xFF ? int(u) : ByteCp1252(u);
        if (b < 0)
            return std::nullopt;
        beyondAscii = beyondAscii || u >= 0x80;
        bytes.append(char(b));
    }
    if (!beyondAscii)
        return std::nullopt;
    return bytes;
}

bool IsText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> UndoMisreadUtf8(const QByteArray& bytes)
{
    // Each layer undone, outermost first; the deepest that reads as text wins (a layer between may
    // hold the control characters a Latin-1 reader showed).
    QList<QByteArray> layers;
    QByteArray current = bytes;
    for (int depth = 0; depth < 16; ++depth) {
        const std::optional<QString> text = Utf8Text(current);
        if (!text)
            break;
        const std::optional<QByteArray> shown = BytesShown(*text);
        if (!shown || !Utf8Text(*shown))
            break;
        layers.append(*shown);
        current = *shown;
    }
    for (qsizetype i = layers.size() - 1; i >= 0; --i)
        if (IsText(*Utf8Text(layers.at(i))))
            return layers.at(i);
    return std::nullopt;
}

}  // namespace dal
