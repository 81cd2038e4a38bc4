#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The cell texts of the first worksheet of an .xls (BIFF8) or .xlsx workbook, read whole on
// construction. The format is told by the file's content, not its name. Numbers read as a
// spreadsheet shows them in general format: whole numbers without decimals, others with up to
// 15 significant digits and the program's decimal separator; dates of .xls files read as
// YYYY-MM-DD. Raises Exception when the file is missing, unreadable or not a workbook.
class Spreadsheet {
public:
    explicit Spreadsheet(const QString& path);

    // Zero-based index of the last row / column holding a value; -1 for an empty sheet.
    int LastRow() const { return fLastRow; }
    int LastColumn() const { return fLastColumn; }
    // The text of a cell (zero-based); empty for an empty cell or one outside the sheet.
    QString Cell(int row, int column) const;

private:
    QHash<quint64, QString> fCells;
    int fLastRow = -1;
    int fLastColumn = -1;
};

// The entry names of a zip archive in the archive's order. Raises Exception when the archive
// is missing or cannot be read.
QStringList ZipEntryNames(const QString& path);
