/*
 * Checks that XLS and XLSX workbooks are read as a grid of texts with zero-based rows and columns,
 * and that archive entries are listed in order. The expected texts come from three sources:
 * shipped data files, XLSX packages zipped here from the XML constants below, and an XLS written
 * by a Python script. The helpers write their files into a temporary install root owned by the
 * test, and the reader then opens them by path. Unreadable input has to raise Exception from the
 * constructor, while a cell outside the data is just an empty text.
 */
#include "TestSupport.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, QByteArray>>;

// Returns void because ASSERT_ macros need it. A failed assertion leaves this helper but not the
// calling test, which goes on and fails later on the file it expected.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// content must check for it.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteZip(const QString& path, const Entries& entries)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        // With the last argument 0 libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so the entries have to stay alive and unchanged until then; the const
        // reference held for the whole call ensures that.
        zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

QString Shipped(const QString& name)
{
    return testsupport::DataFile(QStringLiteral("data/install/") + name);
}

const QByteArray kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// Two sheets; the first one listed is sheet2.xml, reached through an absolute target.
const QByteArray kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Primera" sheetId="2" r:id="rId7"/><sheet name="Segunda" sheetId="1" r:id="rId1"/></sheets>
</workbook>)";

// The two target forms resolve differently: "worksheets/sheet1.xml" is relative to the folder of
// the workbook part, xl/, while "/xl/worksheets/sheet2.xml" starts at the package root. The ids
// are out of order on purpose of the lookup: sheets are matched by r:id, not by position.
const QByteArray kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";

// Cells refer to these items by zero-based position: 0 is plain, 1 is split into formatted runs
// with a phonetic run that must not join the text, 2 holds an escaped carriage return. Reordering
// them changes what kFirstSheet reads.
const QByteArray kSharedStrings =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>Año</t></si>
<si><r><t>Ri</t></r><r><rPr><b/></rPr><t xml:space="preserve">co </t></r><rPh sb="0" eb="1"><t>ri</t></rPh></si>
<si><t>A_x000D_B</t></si>
</sst>)";

// Positions may be left out of the XML and then follow from what came before. The cells of row 3
// have no reference, so they fill A3 to H3; the row without a number comes after 3 and is row 4.
// XFD4 is the last column of the format: 24 * 676 + 6 * 26 + 4 = 16384, index 16383. Row 5 holds a
// style but no value.
const QByteArray kFirstSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>
<row r="3"><c t="inlineStr"><is><t xml:space="preserve"> 01 </t></is></c><c><v>2.5</v></c><c><v>1E+20</v></c><c t="b"><v>1</v></c><c t="str"><f>A1</f><v>calc</v></c><c s="3"><v>42.0</v></c><c><v>0.30000000000000004</v></c><c><v>-7</v></c></row>
<row><c r="B4" t="s"><v>2</v></c><c r="XFD4"><v>123456789012</v></c></row>
<row r="5"><c r="A5" s="1"/></row>
</sheetData></worksheet>)";

const QByteArray kSecondSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>second sheet</t></is></c></row>
</sheetData></worksheet>)";

// The sheet under test goes into sheet2.xml and kSecondSheet into sheet1.xml. A reader that picked
// the sheet by file name or by lowest sheetId would return "second sheet" instead of the first one
// listed.
Entries Workbook(const QByteArray& firstSheet, const QByteArray& sharedStrings = kSharedStrings)
{
    return {{"[Content_Types].xml", "<Types/>"},
            {"_rels/.rels", kRootRels},
            {"xl/workbook.xml", kWorkbook},
            {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/sharedStrings.xml", sharedStrings},
            {"xl/worksheets/sheet1.xml", kSecondSheet},
            {"xl/worksheets/sheet2.xml", firstSheet}};
}

}  // namespace

TEST(Spreadsheet, ReadsTheShippedXlsCellsAsText)
{
    const Spreadsheet sheet(Shipped("Z72PROV.xls"));
    // Rows count from 0, so the 52 provinces end at row 51. Positions past the end, or negative,
    // give an empty text rather than an exception.
    EXPECT_EQ(sheet.LastRow(), 51);
    EXPECT_EQ(sheet.LastColumn(), 1);
    EXPECT_EQ(sheet.Cell(0, 0), "01");
    EXPECT_EQ(sheet.Cell(0, 1), QString::fromUtf8("Araba/Álava"));
    EXPECT_EQ(sheet.Cell(51, 1), "Melilla");
    EXPECT_EQ(sheet.Cell(52, 0), "");
    EXPECT_EQ(sheet.Cell(0, 7), "");
    EXPECT_EQ(sheet.Cell(-1, 0), "");

    // Whole-number cells read without decimals.
    const Spreadsheet iae(Shipped("Z72IAE.xls"));
    EXPECT_EQ(iae.Cell(0, 2), "1");
}

TEST(Spreadsheet, ReadsTheShippedXlsxWithItsHeadingRows)
{
    const Spreadsheet sheet(Shipped("Z72MUN.XLSX"));
    EXPECT_EQ(sheet.LastRow(), 10);
    EXPECT_EQ(sheet.LastColumn(), 4);
    EXPECT_EQ(sheet.Cell(1, 0), "");
    EXPECT_EQ(sheet.Cell(2, 0), "CODAUTO");
    // Codes keep their leading zeros, so "01" and "001" must not pass through a number on the way.
    EXPECT_EQ(sheet.Cell(3, 1), "01");
    EXPECT_EQ(sheet.Cell(3, 2), "001");
    EXPECT_EQ(sheet.Cell(3, 3), "4");
    EXPECT_EQ(sheet.Cell(3, 4), QString::fromUtf8("Alegría-Dulantzi"));
}

TEST(Spreadsheet, ReadsTheFirstListedSheetOfAnXlsxWithEveryKindOfCell)
{
    testsupport::TempInstallRoot root;
    const QString path = root.file("book.xlsx");
    WriteZip(path, Workbook(kFirstSheet));
    const Spreadsheet sheet(path);

    struct Case { int row; int column; const char* text; } cases[] = {
        {0, 0, "Año"},            // shared string
        {0, 1, ""},               // no cell
        {0, 2, "Rico "},          // rich runs joined, phonetic run left out
        {1, 0, ""},               // missing row
        {2, 0, " 01 "},           // inline string, untrimmed
        {2, 1, "2,5"},            // decimal with the program's separator
        {2, 2, "1E+20"},
        {2, 3, "TRUE"},
        {2, 4, "calc"},           // cached formula text
        {2, 5, "42"},
        {2, 6, "0,3"},            // 15 significant digits
        {2, 7, "-7"},
        {3, 1, "A\rB"},           // _x000D_ escape
        {3, 16383, "123456789012"},
        {4, 0, ""},               // styled empty cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.Cell(c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
    // Row index 4 exists in the XML but its cell is empty, so it does not extend the used range.
    EXPECT_EQ(sheet.LastRow(), 3);
    EXPECT_EQ(sheet.LastColumn(), 16383);
}

TEST(Spreadsheet, ReadsXlsNumbersDatesAndBlankRowsAsASpreadsheetShowsThem)
{
    // The XLS is produced at run time, so the test needs the xlwt module and is skipped where the
    // interpreter lacks it.
    if (!testsupport::HavePythonModule("xlwt"))
        GTEST_SKIP() << "python3-xlwt is missing";
    const QString python = testsupport::DebianPython();
    int rc = 0;
    testsupport::TempInstallRoot root;
    const QString path = root.file("numbers.xls");
    // With -c the first argument after the script is sys.argv[1], here the output path. Row 1 is
    // left unwritten to make a gap, and sheet B has its own text at A1 to show that the first
    // sheet is the one read.
    const QString script = QStringLiteral(
        "import sys, datetime, xlwt\n"
        "b = xlwt.Workbook(encoding='utf-8'); s = b.add_sheet('A'); b.add_sheet('B').write(0, 0, 'other')\n"
        "s.write(0, 0, 'Código'); s.write(0, 1, 'Valor')\n"
        "for c, v in enumerate([1.0, 2.5, -3, 1e20, 1234567.125, 0.1 + 0.2]): s.write(2, c, v)\n"
        "s.write(3, 0, datetime.date(2024, 3, 1), xlwt.easyxf(num_format_str='DD/MM/YYYY'))\n"
        "s.write(4, 3, '  ')\n"
        "b.save(sys.argv[1])\n");
    testsupport::RunProgram(python, {"-c", script, path}, &rc);
    ASSERT_EQ(rc, 0);

    const Spreadsheet sheet(path);
    EXPECT_EQ(sheet.Cell(0, 0), QString::fromUtf8("Código"));
    EXPECT_EQ(sheet.Cell(1, 0), "");
    const char* numbers[] = {"1", "2,5", "-3", "1E+20", "1234567,125", "0,3"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(sheet.Cell(2, c), numbers[c]) << c;
    // A date cell comes back in ISO form even though the cell's own format is DD/MM/YYYY.
    EXPECT_EQ(sheet.Cell(3, 0), "2024-03-01");
    EXPECT_EQ(sheet.Cell(4, 3), "  ");
    // The two blanks in row 4 count as content, unlike an empty cell; the widest row is the one
    // with six numbers, columns 0 to 5.
    EXPECT_EQ(sheet.LastRow(), 4);
    EXPECT_EQ(sheet.LastColumn(), 5);
}

TEST(Spreadsheet, RaisesForFilesThatAreNotReadableWorkbooks)
{
    testsupport::TempInstallRoot root;
    const QByteArray xls = ReadFile(Shipped("Z72PROV.xls"));
    const QByteArray xlsx = ReadFile(Shipped("Z72MUN.XLSX"));
    ASSERT_FALSE(xls.isEmpty());
    ASSERT_FALSE(xlsx.isEmpty());

    WriteFile(root.file("text.xls"), "CODIGO;NOMBRE\n01;Araba\n");
    WriteFile(root.file("empty.xls"), "");
    // 700 bytes keep the 512-byte header of the compound file, so the signature looks right and
    // the failure has to come from the sectors that are cut off.
    WriteFile(root.file("cut.xls"), xls.left(700));
    // A zip keeps its central directory at the end, so half a file has lost the list of its
    // entries.
    WriteFile(root.file("cut.xlsx"), xlsx.left(xlsx.size() / 2));
    WriteZip(root.file("nobook.xlsx"), {{"readme.txt", "x"}});
    WriteZip(root.file("badxml.xlsx"), Workbook("<worksheet><sheetData><row><c><v>1"));
    // The shared table has items 0 to 2, so index 9 points past it.
    WriteZip(root.file("badshared.xlsx"),
             Workbook(R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>9</v></c></row></sheetData></worksheet>)"));
    WriteZip(root.file("badref.xlsx"),
             Workbook(R"(<worksheet><sheetData><row r="1"><c r="1A"><v>1</v></c></row></sheetData></worksheet>)"));
    WriteZip(root.file("badnumber.xlsx"),
             Workbook(R"(<worksheet><sheetData><row r="1"><c r="A1"><v>uno</v></c></row></sheetData></worksheet>)"));
    QDir(root.path()).mkdir("folder.xls");

    // "missing.xls" is left out of the files created above, and "folder.xls" is a directory.
    const char* names[] = {"missing.xls", "text.xls", "empty.xls", "cut.xls", "cut.xlsx", "nobook.xlsx",
                           "badxml.xlsx", "badshared.xlsx", "badref.xlsx", "badnumber.xlsx", "folder.xls"};
    for (const char* name : names)
        EXPECT_THROW(Spreadsheet(root.file(name)), Exception) << name;
}

TEST(ZipEntryNames, ListsEntriesInArchiveOrderAndRaisesForAnUnreadableArchive)
{
    const QStringList names = ZipEntryNames(Shipped("WBLRM.ZIP"));
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names.first(), "WBTRCR111.docifr");
    EXPECT_EQ(names.last(), "LEEME.txt");

    testsupport::TempInstallRoot root;
    // The text begins with a zip local header signature, so a check of the first bytes alone would
    // accept it. The blank after \x04 also ends the hex escape.
    WriteFile(root.file("bad.zip"), "PK\x03\x04 not really a zip");
    EXPECT_THROW(ZipEntryNames(root.file("bad.zip")), Exception);
    EXPECT_THROW(ZipEntryNames(root.file("missing.zip")), Exception);
}
