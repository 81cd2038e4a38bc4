#pragma once
#include "Z72.Util.Hooks.h"

#include <QHash>
#include <QString>

// A language catalogue file: one "id<TAB>text" line per text id, UTF-8, where the text may
// carry "|" and a hint, and the two characters \n for a line break. Files live under data/lang/
// with the names of the language libraries and ".txt" (VQLANG01.txt for screens, VQLANL01.txt
// for reports).
class TextCatalogue : public TextSource {
public:
    // Reads the file; false when it cannot be opened (the catalogue is then empty).
    bool Load(const QString& fileName);
    QString LlegeixTextiHint(int id) const override;
    int Count() const { return int(fTexts.size()); }

    // The catalogue file name of a product code, use and language number
    // (interface languages outside 1..2 name language 1).
    static QString FileName(const QString& productCode, bool reports, int language);

private:
    QHash<int, QString> fTexts;
};
