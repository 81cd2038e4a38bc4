#include "Z72.Util.Spreadsheet.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cmath>

namespace {

// One cell with a value, as the format readers hand them over.
struct CellText {
    int row;
    int column;
    QString text;
};
using CellList = QList<CellText>;

// Workbook limits of the file formats; a reference beyond them marks a damaged file.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// A workbook part larger than this once inflated is taken as damaged rather than read.
constexpr zip_uint64_t kMaxPartSize = 256u * 1024u * 1024u;

quint64 CellKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

[[noreturn]] void Fail(const QString& path, const QString& why)
{
    throw Exception(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
}

// A number as the general format shows it.
QString GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15).toUpper();
    text.replace(QLatin1Char('.'), DonaSeparadorDecimal());
    return text;
}

// --- .xls through freexl -------------------------------------------------------------------

// Owns a freexl handle; freexl wants closing even after a failed open.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (fHandle)
            freexl_close(fHandle);
    }
    const void* fHandle = nullptr;
};

CellList ReadXls(const QString& path)
{
    XlsHandle xls;
    int rc = freexl_open(QFile::encodeName(path).constData(), &xls.fHandle);
    if (rc != FREEXL_OK)
        Fail(path, QStringLiteral("not a readable .xls workbook (freexl %1)").arg(rc));
    rc = freexl_select_active_worksheet(xls.fHandle, 0);
    if (rc != FREEXL_OK)
        Fail(path, QStringLiteral("no worksheet (freexl %1)").arg(rc));
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(xls.fHandle, &rows, &columns);
    if (rc != FREEXL_OK)
        Fail(path, QStringLiteral("unreadable worksheet (freexl %1)").arg(rc));

    CellList cells;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(xls.fHandle, row, column, &value);
            if (rc != FREEXL_OK)
                Fail(path, QStringLiteral("unreadable cell (freexl %1)").arg(rc));
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = GeneralNumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                break;
            }
            if (!text.isEmpty())
                cells.append({int(row), int(column), text});
        }
    }
    return cells;
}

// --- zip archives through libzip -----------------------------------------------------------

// A zip archive opened for reading.
class ZipArchive {
public:
    explicit ZipArchive(const QString& path)
        : fPath(path)
    {
        int error = 0;
        fZip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!fZip) {
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&zipError));
            zip_error_fini(&zipError);
            Fail(path, why);
        }
    }
    ~ZipArchive() { zip_discard(fZip); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    QStringList names() const
    {
        QStringList list;
        const zip_int64_t count = zip_get_num_entries(fZip, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(fZip, zip_uint64_t(i), 0);
            if (!name)
                Fail(fPath, QString::fromUtf8(zip_strerror(fZip)));
            list.append(QString::fromUtf8(name));
        }
        return list;
    }

    bool contains(const QString& name) const
    {
        return zip_name_locate(fZip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // The inflated content of an entry; names are matched without regard to case.
    QByteArray read(const QString& name) const
    {
        const zip_int64_t index = zip_name_locate(fZip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            Fail(fPath, QStringLiteral("missing part %1").arg(name));
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(fZip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || stat.size > kMaxPartSize)
            Fail(fPath, QStringLiteral("unreadable part %1").arg(name));
        zip_file_t* file = zip_fopen_index(fZip, zip_uint64_t(index), 0);
        if (!file)
            Fail(fPath, QString::fromUtf8(zip_strerror(fZip)));
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_int64_t done = 0;
        zip_int64_t n = 0;
        while (done < zip_int64_t(stat.size)) {
            n = zip_fread(file, data.data() + done, stat.size - zip_uint64_t(done));
            if (n <= 0)
                break;
            done += n;
        }
        // One more read reaches the end of the entry, where libzip checks its CRC.
        char extra = 0;
        if (done == zip_int64_t(stat.size))
            n = zip_fread(file, &extra, 1);
        const bool closed = zip_fclose(file) == 0;
        if (!closed || n != 0 || done != zip_int64_t(stat.size))
            Fail(fPath, QStringLiteral("damaged part %1").arg(name));
        return data;
    }

private:
    QString fPath;
    zip_t* fZip = nullptr;
};

// --- .xlsx through libzip and Qt XML -------------------------------------------------------

// Undoes the _xHHHH_ escapes that Office Open XML uses for characters XML cannot carry.
QString DecodeXmlEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x')
            && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out.append(QChar(code));
                i += 6;
                continue;
            }
        }
        out.append(text.at(i));
    }
    return out;
}

// The value of an attribute by its local name, whatever its namespace prefix.
QString Attribute(const QXmlStreamReader& xml, QStringView localName, bool namespaced = false)
{
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        if (attribute.name() == localName && (!namespaced || !attribute.namespaceUri().isEmpty()))
            return attribute.value().toString();
    }
    return QString();
}

void CheckXml(const QXmlStreamReader& xml, const QString& path, const QString& part)
{
    if (xml.hasError())
        Fail(path, QStringLiteral("damaged part %1: %2").arg(part, xml.errorString()));
}

// A package part name resolved against the folder of the part that refers to it.
QString ResolvePart(const QString& sourcePart, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

// The relationships part that belongs to a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
QString RelationshipsPart(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship {
    QString id;
    QString type;
    QString target;
};

// Reads every start element of a document in order, handing each to the visitor.
template <typename Visitor>
void ForEachElement(QXmlStreamReader& xml, Visitor visit)
{
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            visit();
    }
}

QList<Relationship> ReadRelationships(const ZipArchive& zip, const QString& path, const QString& part)
{
    QList<Relationship> list;
    const QString relsPart = RelationshipsPart(part);
    if (!zip.contains(relsPart))
        return list;
    QXmlStreamReader xml(zip.read(relsPart));
    ForEachElement(xml, [&] {
        if (xml.name() == QLatin1String("Relationship")) {
            list.append({Attribute(xml, u"Id"), Attribute(xml, u"Type"),
                         ResolvePart(part, Attribute(xml, u"Target"))});
        }
    });
    CheckXml(xml, path, relsPart);
    return list;
}

// The text of the <t> runs inside the current element (a shared string item or an inline
// string), leaving out phonetic runs; the reader ends on the element's end tag.
QString ReadRichText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            if (xml.name() == QLatin1String("t")) {
                const QString run = xml.readElementText();
                if (phonetic == 0)
                    text += run;
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            --depth;
            break;
        default:
            break;
        }
    }
    return DecodeXmlEscapes(text);
}

QStringList ReadSharedStrings(const ZipArchive& zip, const QString& path, const QString& part)
{
    QStringList strings;
    QXmlStreamReader xml(zip.read(part));
    ForEachElement(xml, [&] {
        if (xml.name() == QLatin1String("si"))
            strings.append(ReadRichText(xml));
    });
    CheckXml(xml, path, part);
    return strings;
}

// A cell reference such as "B12" as zero-based row and column; false when malformed.
bool ParseCellReference(QStringView reference, int* row, int* column)
{
    qsizetype i = 0;
    qint64 col = 0;
    while (i < reference.size() && reference.at(i).isLetter() && reference.at(i).unicode() < 128) {
        col = col * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (col > kMaxColumns)
            return false;
        ++i;
    }
    bool ok = false;
    const qint64 r = reference.mid(i).toLongLong(&ok);
    if (col == 0 || !ok || r < 1 || r > kMaxRows)
        return false;
    *row = int(r - 1);
    *column = int(col - 1);
    return true;
}

CellList ReadWorksheet(const ZipArchive& zip, const QString& path, const QString& part,
                       const QStringList& sharedStrings)
{
    CellList cells;
    QXmlStreamReader xml(zip.read(part));
    int row = -1;
    int column = -1;
    ForEachElement(xml, [&] {
        if (xml.name() == QLatin1String("row")) {
            const QString r = Attribute(xml, u"r");
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toInt(&ok) - 1;
            if (!ok || row < 0 || row >= kMaxRows)
                Fail(path, QStringLiteral("bad row number %1").arg(r));
            column = -1;
            return;
        }
        if (xml.name() != QLatin1String("c"))
            return;
        const QString reference = Attribute(xml, u"r");
        if (reference.isEmpty()) {
            ++column;
        } else if (!ParseCellReference(reference, &row, &column)) {
            Fail(path, QStringLiteral("bad cell reference %1").arg(reference));
        }
        if (row < 0 || column >= kMaxColumns)
            Fail(path, QStringLiteral("cell outside any row"));
        const QString type = Attribute(xml, u"t");
        QString value;
        QString inlineText;
        // The cell's children: the value <v>, an inline string <is>, a formula <f>.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.name() == QLatin1String("is"))
                inlineText = ReadRichText(xml);
            else
                xml.skipCurrentElement();
        }
        QString text;
        if (type == QLatin1String("s")) {
            if (value.isEmpty())
                return;
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= sharedStrings.size())
                Fail(path, QStringLiteral("bad shared string %1").arg(value));
            text = sharedStrings.at(index);
        } else if (type == QLatin1String("inlineStr")) {
            text = inlineText;
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            text = DecodeXmlEscapes(value);
        } else if (type == QLatin1String("b")) {
            if (!value.isEmpty())
                text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.trimmed().toDouble(&ok);
            if (!ok)
                Fail(path, QStringLiteral("bad number %1").arg(value));
            text = GeneralNumberText(number);
        }
        if (!text.isEmpty())
            cells.append({row, column, text});
    });
    CheckXml(xml, path, part);
    return cells;
}

CellList ReadXlsx(const QString& path)
{
    const ZipArchive zip(path);

    // The package's main part is the workbook.
    QString workbook;
    for (const Relationship& rel : ReadRelationships(zip, path, QString())) {
        if (rel.type.endsWith(QLatin1String("/officeDocument")))
            workbook = rel.target;
    }
    if (workbook.isEmpty())
        workbook = QStringLiteral("xl/workbook.xml");

    // The first sheet listed in the workbook is worksheet 0.
    QString firstSheetId;
    {
        QXmlStreamReader xml(zip.read(workbook));
        ForEachElement(xml, [&] {
            if (firstSheetId.isEmpty() && xml.name() == QLatin1String("sheet"))
                firstSheetId = Attribute(xml, u"id", true);
        });
        CheckXml(xml, path, workbook);
    }
    if (firstSheetId.isEmpty())
        Fail(path, QStringLiteral("workbook without sheets"));

    QString sheetPart;
    QString sharedStringsPart;
    for (const Relationship& rel : ReadRelationships(zip, path, workbook)) {
        if (rel.id == firstSheetId)
            sheetPart = rel.target;
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = rel.target;
    }
    if (sheetPart.isEmpty())
        Fail(path, QStringLiteral("first sheet not found"));
    const QStringList sharedStrings = sharedStringsPart.isEmpty()
                                          ? QStringList()
                                          : ReadSharedStrings(zip, path, sharedStringsPart);
    return ReadWorksheet(zip, path, sheetPart, sharedStrings);
}

}  // namespace

Spreadsheet::Spreadsheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path, file.errorString());
    const QByteArray magic = file.read(8);
    file.close();

    CellList cells;
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        cells = ReadXls(path);
    else if (magic.startsWith("PK\x03\x04"))
        cells = ReadXlsx(path);
    else
        Fail(path, QStringLiteral("not a workbook"));

    for (const CellText& cell : cells) {
        fCells.insert(CellKey(cell.row, cell.column), cell.text);
        fLastRow = qMax(fLastRow, cell.row);
        fLastColumn = qMax(fLastColumn, cell.column);
    }
}

QString Spreadsheet::Cell(int row, int column) const
{
    if (row < 0 || column < 0)
        return QString();
    return fCells.value(CellKey(row, column));
}

QStringList ZipEntryNames(const QString& path)
{
    return ZipArchive(path).names();
}
