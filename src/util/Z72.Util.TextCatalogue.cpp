/*
 * Loads tab-separated UTF-8 lines into a hash keyed by positive id and answers text lookups from
 * it; a failed open leaves the hash empty.
 */
#include "Z72.Util.TextCatalogue.h"

#include <QFile>
#include <QTextStream>

bool TextCatalogue::Load(const QString& fileName)
{
    fTexts.clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Position -1 is a line without a tab and 0 a line without an id; both are skipped.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        // A line cannot hold a line break: a text that needs one writes "\n".
        if (ok && id > 0)
            fTexts.insert(id, line.mid(tab + 1).replace(QLatin1String("\\n"), QLatin1String("\n")));
    }
    return true;
}

QString TextCatalogue::LlegeixTextiHint(int id) const
{
    // An id that was not loaded gives an empty text.
    return fTexts.value(id < 0 ? -id : id);
}

QString TextCatalogue::FileName(const QString& productCode, bool reports, int language)
{
    if (!reports && (language < 1 || language > 2))
        language = 1;
    // Two digits: 1 gives "01"; 12 gives "012", cut to "12".
    const QString num = (QStringLiteral("0") + QString::number(language)).right(2);
    return productCode + (reports ? QStringLiteral("LANL") : QStringLiteral("LANG")) + num
        + QStringLiteral(".txt");
}
