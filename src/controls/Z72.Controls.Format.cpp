#include "Z72.Controls.Format.h"

#include "Z72.Util.Text.h"

#include <algorithm>

namespace {

// "dd/mm/yyyy" shortened to the field: 5 characters keep "dd/mm", 8 drop the century.
QString formataData(const QString& text, int width)
{
    if (width == 5)
        return text.left(5);
    if (text.size() == 10 && width == 8)
        return text.left(6) + text.mid(8, 2);
    return text;
}

// Hours and minutes, each filled on the right with "0" to two digits (1230 gives 12:00).
QString formataHora(const QString& text)
{
    const QChar colon = QLatin1Char(':');
    const QString t = text + colon;
    const qsizetype first = t.indexOf(colon);
    const qsizetype second = t.indexOf(colon, first + 1);
    const QString hores = t.left(std::min<qsizetype>(first, 2));
    const QString minuts =
        second < 0 ? QString() : t.mid(first + 1, std::min<qsizetype>(second - first - 1, 2));
    return hores.leftJustified(2, QLatin1Char('0')) + colon + minuts.leftJustified(2, QLatin1Char('0'));
}

bool totZeros(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString formataNumero(const QString& text, int width, bool padDecimals, bool thousands,
                      int decimals)
{
    const QChar decSep = DonaSeparadorDecimal();
    const QChar milSep = DonaSeparadorMilers();
    const QString eighteenZeros(18, QLatin1Char('0'));

    QString signe;
    QString cos = text;
    if (cos.startsWith(QLatin1Char('-'))) {
        signe = QStringLiteral("-");
        cos.remove(0, 1);
    }

    QString enter;
    QString decimal;
    bool enDecimals = false;
    for (QChar c : cos) {
        if (c == milSep)
            continue;
        if (c == decSep) {
            enDecimals = true;
            decimal.clear();
        } else if (enDecimals) {
            decimal += c;
        } else if (!(c == QLatin1Char('0') && enter.isEmpty())) {
            enter += c;
        }
    }

    const QString decimalsTeclejats = decimal;
    const int nDecimals = std::max(decimals, 0);
    if (padDecimals)
        decimal = (decimal + eighteenZeros).left(nDecimals);
    // -0,00 shows as 0,00.
    if (!signe.isEmpty() && enter.isEmpty() && totZeros((decimal + eighteenZeros).left(nDecimals)))
        signe.clear();
    if (enter.isEmpty())
        enter = QStringLiteral("0");
    const QString pla = signe + enter;

    QString r = enter;
    if (thousands) {
        for (qsizetype i = r.size() - 3; i > 0; i -= 3)
            r.insert(i, milSep);
    }
    r = signe + r;

    // A text that is no number (a12) comes back grouped only.
    const char16_t primer = r.at(0).unicode();
    if (!(primer >= u'0' && primer <= u'9') && primer != u',' && primer != u'-' && primer != u'.')
        return r;

    if (decimals > 0 && width != 0 && r.size() > width - decimals - 1)
        r = (signe + QString(19, QLatin1Char('9'))).left(std::max(width - decimals - 1, 0)) + decSep
            + QString(decimals, QLatin1Char('9'));

    if (decimals > 0 && !decimal.isEmpty()) {
        r += decSep + decimal;
        if (width != 0 && r.size() > width) {
            r = pla + decSep + decimal;
            if (r.size() > width)
                r = decimalsTeclejats.isEmpty() ? pla : pla + decSep + decimalsTeclejats;
        }
    } else if (width != 0 && r.size() > width) {
        r = pla;
    }
    return r;
}

}  // namespace

void FormataTextSegonsTipus(tZ72TipusDada kind, const QString& text, int width, QString& result,
                            bool padDecimals, bool thousands, int decimals)
{
    result = text;
    if (text.isEmpty())
        return;
    switch (kind) {
    case tData:
    case tDataHora:
        result = formataData(text, width);
        break;
    case tHora:
        result = formataHora(text);
        break;
    case tNumeric:
    case tNumericPositiu:
    case tMoneda:
        result = formataNumero(text, width, padDecimals, thousands, decimals);
        break;
    default:
        break;
    }
}
