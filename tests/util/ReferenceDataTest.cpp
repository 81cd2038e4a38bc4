/*
 * Pins down the reference data the program looks things up in: built-in country and activity-group
 * tables, spreadsheet lists and a template archive read from the install root, and some small
 * settings and text helpers. A list entry is one string with its fields joined by kSep, and the
 * helpers in the anonymous namespace build or take apart that form. Tests that read files first
 * create a TempInstallRoot and then fill it with the shipped data or with files made on the spot;
 * the readers are not handed the root, so it must exist before they are called.
 */
#include "TestSupport.h"
#include "Z72.Util.CompanySettings.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace {

// The control character U+0001 separates fields, so names holding commas, points or apostrophes
// need no escaping.
const QString kSep = QString(QChar(1));

// Entry({"28", "Madrid"}) gives "28", the separator and "Madrid". Blanks inside a field are kept,
// so an expected value also pins the padding of table columns.
QString Entry(const QStringList& fields)
{
    return fields.join(kSep);
}

// Copies the shipped install-root data into a temporary install root.
void InstallShippedData(const testsupport::TempInstallRoot& root)
{
    const QDir shipped(testsupport::DataFile(QStringLiteral("data/install")));
    const QStringList files = shipped.entryList(QDir::Files);
    // A missing directory also gives an empty list, so this catches a wrong data path. A failed
    // ASSERT leaves just this function; the calling test goes on.
    ASSERT_FALSE(files.isEmpty());
    // QFile::copy refuses to overwrite, so call this before a test writes a file of the same name
    // into the root. Subdirectories are not copied.
    for (const QString& name : files)
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), root.file(name))) << name.toStdString();
}

// Replaces any earlier content. The data is flushed when f is destroyed at the end of the
// function, so a reader called afterwards sees the whole file; the parent directory must already
// exist.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards an archive already at this path, which lets one test write the same
    // file twice with different entries.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip reads it as late as
        // zip_close, so the entries must outlive that call. They do, being held by the caller's
        // vector.
        zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // The archive is written to disk here, so errors in the sources or the path may show up only
    // at this point.
    ASSERT_EQ(zip_close(zip), 0);
}

// Settings held in memory. A column that was not put into values answers an invalid QVariant,
// which is how the tests express a missing setting.
class FakeSettings : public CompanySettings {
public:
    QHash<QString, QVariant> values;
    QVariant ValorINI(const QString& column) const override { return values.value(column); }
};

// One country with its columns still as text, padding included. A field is empty where the column
// has no entry for that row.
struct CountryRow {
    QString code, name, iso2, vat, numeric;
};

// Turns the five parallel columns back into rows by index. This relies on index i meaning the same
// country in each column and on 256 entries per column, both checked by the first test below.
QList<CountryRow> CountryRows()
{
    QList<CountryRow> rows;
    const QStringList columns[5] = {DonaLlistaPaisos(0), DonaLlistaPaisos(1), DonaLlistaPaisos(2),
                                    DonaLlistaPaisos(3), DonaLlistaPaisos(4)};
    for (int i = 0; i < 256; ++i) {
        // An entry is the value followed by the country name, so the first field is the value: "E
        // " from the entry for Spain in column 0. An empty entry gives an empty field.
        auto value = [&](int k) { return columns[k].at(i).section(kSep, 0, 0); };
        rows.append({value(0), value(1), value(2), value(3), value(4)});
    }
    return rows;
}

}  // namespace

// --- Country table ---------------------------------------------------------------------------

TEST(CountryTable, EveryColumnListsTheSameRowsInTheSameOrder)
{
    for (int column = 0; column < 5; ++column) {
        const QStringList list = DonaLlistaPaisos(column);
        // Must be fatal, because the loop below indexes up to 255.
        ASSERT_EQ(list.size(), 256) << column;
        EXPECT_EQ(DonaLlistaPaisosTipus(column), list);
        const QStringList names = DonaLlistaPaisos(1);
        for (int i = 0; i < 256; ++i) {
            // A row without a value in this column keeps its place as an empty entry, which holds
            // the indexes of the columns aligned.
            if (!list.at(i).isEmpty()) {
                // Everything after the first field must be the name from column 1. For column 1
                // itself this means that the entry carries the name twice.
                EXPECT_EQ(list.at(i).section(kSep, 1), names.at(i).section(kSep, 0, 0)) << column << " " << i;
            }
        }
    }
    const QStringList codes = DonaLlistaPaisos(0);
    EXPECT_EQ(codes.at(0), Entry({"   ", "BANCO CENTR. EUROPEO"}));
    // Row 11 still has a blank code and row 12 has "A  ", so a table shifted by one row would fail
    // here.
    EXPECT_EQ(codes.at(11), Entry({"   ", "SVALVARD Y JUAN MAY."}));
    EXPECT_EQ(codes.at(12), Entry({"A  ", "AUSTRIA             "}));
    EXPECT_EQ(codes.at(68), Entry({"E  ", QString::fromUtf8("ESPAÑA              ")}));
    EXPECT_EQ(codes.at(255), Entry({"ZW ", "ZIMBABWE            "}));
    EXPECT_EQ(DonaLlistaPaisos(4).at(4), Entry({"952", "APATRIDA            "}));
}

TEST(CountryTable, ColumnsKeepTheirWidthsAndCodesAreUnique)
{
    // Codes that are blank stay out of these sets, since several rows share them; the sets prove
    // uniqueness among the remaining ones.
    QSet<QString> codes, iso2s;
    int blankCodes = 0;
    for (const CountryRow& row : CountryRows()) {
        // Sizes count UTF-16 units, so "ESPAÑA" is 6 and needs 14 blanks to reach 20. A row
        // without a code still holds three blanks here, not an empty string.
        EXPECT_EQ(row.code.size(), 3) << row.name.toStdString();
        EXPECT_EQ(row.name.size(), 20) << row.name.toStdString();
        EXPECT_EQ(row.iso2.size(), 2) << row.name.toStdString();
        if (row.code.trimmed().isEmpty()) {
            ++blankCodes;
        } else {
            EXPECT_FALSE(codes.contains(row.code)) << row.code.toStdString();
            codes.insert(row.code);
        }
        if (!row.iso2.trimmed().isEmpty()) {
            EXPECT_FALSE(iso2s.contains(row.iso2)) << row.iso2.toStdString();
            iso2s.insert(row.iso2);
        }
    }
    EXPECT_EQ(blankCodes, 12);
}

TEST(CountryTable, OnlyTheTwentyEightMemberStatesCarryAVatPrefix)
{
    const QStringList list = DonaLlistaPaisos(3);
    QStringList prefixes;
    for (const QString& entry : list) {
        if (!entry.isEmpty())
            prefixes.append(entry.section(kSep, 0, 0));
    }
    EXPECT_EQ(prefixes.size(), 28);
    // The join also pins the table order, which is not alphabetical by prefix: ES comes before EE.
    // Greece appears as EL, although its two-letter country code is GR.
    EXPECT_EQ(prefixes.join(','), "AT,BE,BG,CY,CZ,DE,DK,ES,EE,FR,FI,GB,EL,HU,HR,IT,IE,LU,LT,LV,MT,NL,PT,PL,"
                                  "RO,SE,SK,SI");
    // Rows with numeric code 0 stay as empty entries in column 4.
    const QStringList numeric = DonaLlistaPaisos(4);
    EXPECT_EQ(numeric.at(0), "");
    EXPECT_EQ(numeric.at(13), "");  // ADEM
    // A null QString equals an empty one, so this counts the empty entries. Ten of the twelve rows
    // have a two-letter code and appear with number 0 among the known exceptions of the next test;
    // the other two have no such code.
    EXPECT_EQ(numeric.count(QString()), 12);  // the twelve rows whose number is 0
}

// The two-letter and numeric codes agree with Debian's ISO 3166-1 list, except for the rows
// below, which the program keeps on purpose or as the data has always had them.
TEST(CountryTable, AgreesWithIso3166ExceptTheKnownRows)
{
    QFile file(QStringLiteral("/usr/share/iso-codes/json/iso_3166-1.json"));
    // The list belongs to the system, not to the test data: without it the test fails under CI but
    // is skipped elsewhere.
    if (!file.open(QIODevice::ReadOnly)) {
        if (testsupport::UnderCI())
            FAIL() << "iso-codes is missing";
        GTEST_SKIP() << "iso-codes is missing";
    }
    // Two indexes of the same list: by two-letter code for rows that have one, and the bare
    // numbers for rows that do not.
    QHash<QString, int> isoNumeric;
    QSet<int> isoNumbers;
    const QJsonArray countries = QJsonDocument::fromJson(file.readAll()).object().value("3166-1").toArray();
    for (const QJsonValue& c : countries) {
        // The numbers are text with leading zeros; toInt reads them as decimal, so "040" becomes
        // 40 and compares with the table's number converted the same way.
        const int numeric = c.toObject().value("numeric").toString().toInt();
        isoNumeric.insert(c.toObject().value("alpha_2").toString(), numeric);
        isoNumbers.insert(numeric);
    }
    // A file that cannot be parsed yields an empty list; stopping here names the cause instead of
    // blaming a country.
    ASSERT_GT(isoNumeric.size(), 240);

    // The number is the one the table must hold, not the one from ISO. The reason is for the
    // reader and takes no part in the checks.
    struct Known { const char* iso2; int numeric; const char* why; };
    const Known known[] = {
        {"XB", 0, "user-assigned code: European Central Bank"},
        {"XU", 0, "user-assigned code: European Union institutions"},
        {"XG", 0, "user-assigned code: Luxembourg income"},
        {"XN", 0, "user-assigned code: international bodies outside the EU"},
        {"QU", 953, "user-assigned code and number for other countries"},
        {"AN", 532, "Netherlands Antilles, withdrawn from ISO 3166-1 in 2010"},
        {"CS", 891, "Serbia and Montenegro, withdrawn from ISO 3166-1 in 2006"},
        {"GG", 0, "no number in the table; ISO has 831"},
        {"JE", 0, "no number in the table; ISO has 832"},
        {"IM", 0, "no number in the table; ISO has 833"},
        {"PR", 0, "no number on this row; 630 sits on the PUERTO RICO row without codes"},
        {"PS", 0, "no number in the table; ISO has 275"},
        {"TJ", 0, "no number in the table; ISO has 762"},
        {"CD", 80, "the table's own number; ISO has 180"},
        {"MK", 956, "the table's own number; ISO has 807"},
        {"MO", 443, "the table's own number; ISO has 446"},
        {"SD", 736, "Sudan's number before 2011; ISO now has 729"},
    };
    QHash<QString, int> exceptions;
    for (const Known& k : known)
        exceptions.insert(k.iso2, k.numeric);

    // Collects the exceptions that a row really used, to find those that have become obsolete.
    QSet<QString> seen;
    for (const CountryRow& row : CountryRows()) {
        const QString iso2 = row.iso2.trimmed();
        // An empty entry converts to 0, so 0 stands for a row without a number.
        const int numeric = row.numeric.toInt();
        const std::string name = row.name.toStdString();
        if (iso2.isEmpty()) {
            // Rows without a two-letter code: their number is ISO's unless it is one of these.
            if (numeric != 0 && numeric != 952 /* stateless, not in ISO */
                && numeric != 249 /* metropolitan France, withdrawn ISO code FX */) {
                EXPECT_TRUE(isoNumbers.contains(numeric)) << name;
            }
            continue;
        }
        // An exception must hold its listed number and also differ from ISO. GG passes with 0
        // against 831; if both sides agreed, the test would ask for the exception to be removed.
        if (exceptions.contains(iso2)) {
            seen.insert(iso2);
            EXPECT_EQ(numeric, exceptions.value(iso2)) << name;
            // The exception must still be needed.
            EXPECT_TRUE(!isoNumeric.contains(iso2) || isoNumeric.value(iso2) != numeric) << name;
            continue;
        }
        ASSERT_TRUE(isoNumeric.contains(iso2)) << name;
        EXPECT_EQ(numeric, isoNumeric.value(iso2)) << name;
    }
    // Only keys of exceptions enter seen, so equal sizes mean that each exception still has its
    // row.
    EXPECT_EQ(seen.size(), exceptions.size());
}

TEST(CountryLookups, AnswerByTrimmedUpperCasedCodes)
{
    struct Case { QString in; QString out; };
    // Results are padded or cut to three characters. An unknown code comes back itself ("zz" as
    // "ZZ ", "abcd" as "ABC"), while "GBA" and blank input give three blanks. "YU" is answered
    // with "CS ".
    const Case iso2FromCode[] = {
        {"e", "ES "}, {" fin ", "FI "}, {"GBA", "   "}, {"ZZZ", "ZZZ"}, {"zz", "ZZ "},
        {"abcd", "ABC"}, {"", "   "}, {"   ", "   "}, {"YU", "CS "},
    };
    for (const Case& c : iso2FromCode)
        EXPECT_EQ(DonaISO2DeCodiPais(c.in), c.out) << c.in.toStdString();

    // Names come back without their padding. An unknown code is returned in place of a name, and
    // blank input gives an empty string.
    const Case nameFromIso2[] = {
        {"es", QString::fromUtf8("ESPAÑA")}, {" gb ", "REINO UNIDO"}, {"cw", QString::fromUtf8("CURAÇAO")},
        {"pr", "PUERTO RICO"}, {"zz", "ZZ"}, {"", ""}, {"  ", ""},
    };
    for (const Case& c : nameFromIso2)
        EXPECT_EQ(DonaNomPaisDeISO2(c.in), c.out) << c.in.toStdString();

    // Unlike the two lookups above, an unknown code gives an empty string, the same answer as for
    // a country without a prefix.
    const Case vatFromIso2[] = {
        {"GR", "EL"}, {"es", "ES"}, {" de ", "DE"}, {"US", ""}, {"ZZ", ""}, {"", ""}, {"XB", ""},
    };
    for (const Case& c : vatFromIso2)
        EXPECT_EQ(DonaPrefixIVADeISO2(c.in), c.out) << c.in.toStdString();
}

TEST(ReferenceData, ActivityTaxGroupsAreTheSixBuiltInOnes)
{
    const QStringList groups = DonaGrupsIAE();
    // Each entry holds the number, the Spanish text and the Catalan text; position i holds group i
    // + 1.
    ASSERT_EQ(groups.size(), 6);
    EXPECT_EQ(groups.at(0), Entry({"1", "Actividades Empresariales sujetas al I.A.E.",
                                   "Activitats Empresarials subjectes a l'I.A.E."}));
    EXPECT_EQ(groups.at(5), Entry({"6", "Otras Actividades no sujetas al I.A.E",
                                   "Altres Activitats no subjectes a l'I.A.E."}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(groups.at(i).section(kSep, 0, 0), QString::number(i + 1));
}

// --- Spreadsheet lists -----------------------------------------------------------------------

TEST(SpreadsheetLists, ReadTheShippedFilesOfTheInstallRoot)
{
    testsupport::TempInstallRoot root;
    InstallShippedData(root);

    const QStringList provinces = CarregaLlistaProvincies();
    // Fatal because the checks below index into the list. Codes start at "01", so index 27 holds
    // "28".
    ASSERT_EQ(provinces.size(), 52);
    EXPECT_EQ(provinces.first(), Entry({"01", QString::fromUtf8("Araba/Álava")}));
    EXPECT_EQ(provinces.at(27), Entry({"28", "Madrid"}));
    EXPECT_EQ(CarregaLlistaXLS("Z72PROV.xls"), provinces);

    EXPECT_TRUE(CarregaLlistaCNAE().contains(Entry({"5610", "Restaurantes y puestos de comidas"})));
    EXPECT_EQ(CarregaLlistaADH().size(), 3);
    EXPECT_EQ(CarregaLlistaCodisRM().size(), 3);
    const QStringList eat = CarregaLlistaEAT();
    ASSERT_EQ(eat.size(), 3);
    // Two separators mean three fields, one more than in the province entries.
    EXPECT_EQ(eat.first().count(kSep), 2);

    EXPECT_EQ(DonaDescripcioADH("002"), QString::fromUtf8("Administración 002 (muestra)"));
    EXPECT_EQ(DonaDescripcioADH("999"), "");
    EXPECT_EQ(DonaDescripcioADH("  "), "");
    EXPECT_EQ(DonaDescripcioADH(" 002"), "");  // the code is compared as given

    // Municipalities: the title, blank and heading rows are left out; the code joins CPRO and CMUN.
    const QStringList towns = CarregaLlistaMunicipis();
    ASSERT_EQ(towns.size(), 8);
    // The code is province "01" followed by municipality "001".
    EXPECT_EQ(towns.first(), Entry({"01001", QString::fromUtf8("Alegría-Dulantzi")}));
    EXPECT_TRUE(towns.contains(Entry({"28079", "Madrid"})));
}

TEST(SpreadsheetLists, EpigraphsFollowTheGroupAsText)
{
    testsupport::TempInstallRoot root;
    InstallShippedData(root);

    const QStringList business = CarregaEpigrafsIAE("1");
    EXPECT_EQ(business.size(), 8);
    EXPECT_EQ(business.first(), Entry({"671.1", "Restaurantes de cinco tenedores"}));
    // Texts that give no number other than zero are answered as group 1.
    for (const QString& group : {QString(), QString("0"), QString("abc"), QString("  ")})
        EXPECT_EQ(CarregaEpigrafsIAE(group), business) << group.toStdString();
    EXPECT_EQ(CarregaEpigrafsIAE("2"), QStringList({Entry({"731", "Abogados"}),
                                                    Entry({"732", "Procuradores de los Tribunales"})}));
    // "01" is numerically 1 but is matched as text, and no shipped row has that group, so it does
    // not fall back to group 1.
    EXPECT_TRUE(CarregaEpigrafsIAE("01").isEmpty());
    EXPECT_TRUE(CarregaEpigrafsIAE("9").isEmpty());
}

TEST(SpreadsheetLists, RowLookupGivesTheWholeFirstMatchingRow)
{
    testsupport::TempInstallRoot root;
    InstallShippedData(root);
    // Unlike the epigraph list, the row keeps its third column, the group.
    EXPECT_EQ(CarregaFilaXLS("Z72IAE.xls", "731"), QStringList({Entry({"731", "Abogados", "2"})}));
    // The directory of a Windows path is dropped and the file is taken from the install root.
    EXPECT_EQ(CarregaFilaXLS("C:\\TOVRANE\\Z72IAE.xls", "681"),
              QStringList({Entry({"681", "Servicio de hospedaje en hoteles y moteles", "1"})}));
    // An unknown code and a missing file give the same empty answer, so a caller cannot tell them
    // apart.
    EXPECT_TRUE(CarregaFilaXLS("Z72IAE.xls", "999").isEmpty());
    EXPECT_TRUE(CarregaFilaXLS("missing.xls", "731").isEmpty());
}

// Headings and untrimmed cells as a hand-made installation file may hold them.
TEST(SpreadsheetLists, TakeHeadingRowsAndKeepCellTextsUntrimmed)
{
    if (!testsupport::HavePythonModule("xlwt"))
        GTEST_SKIP() << "python3-xlwt is missing";
    const QString python = testsupport::DebianPython();
    int rc = 0;
    testsupport::TempInstallRoot root;
    // sys.argv[1] is the install root passed after the script. None leaves a cell unwritten, and
    // numbers are written as numeric cells, so the readers must cope with both text and numbers in
    // one column.
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "def save(name, rows):\n"
        "    b = xlwt.Workbook(encoding='utf-8'); s = b.add_sheet('H')\n"
        "    for r, row in enumerate(rows):\n"
        "        for c, v in enumerate(row):\n"
        "            if v is not None: s.write(r, c, v)\n"
        "    b.save(sys.argv[1] + '/' + name)\n"
        "save('Z72CNAE.xls', [['CODIGO', 'DESCRIPCION'], [], ['  ', 'sin codigo'], [' 5610 ', 'Restaurantes'], [5630, 'Bares']])\n"
        "save('Z72IAE.xls', [['EPIGRAFE', 'NOMBRE', 'GRUPO'], ['x', 'y', '01'], [' 731 ', 'Abogados', ' 2 '], ['732', 'Procuradores', 2.0]])\n"
        "save('Z72MUN.XLSX', [['Relación'], [None, '99', '999', 0, 'title only'], ['01', '01', '001', 4, 'Alegría']])\n");
    testsupport::RunProgram(python, {"-c", script, root.path()}, &rc);
    // Without this check a failed script would look like readers that find nothing.
    ASSERT_EQ(rc, 0);

    // The heading counts as an ordinary entry, while the empty row and the one with a blank code
    // are dropped. The numeric cell 5630 becomes "5630", without decimals.
    EXPECT_EQ(CarregaLlistaCNAE(), QStringList({Entry({"CODIGO", "DESCRIPCION"}), Entry({" 5610 ", "Restaurantes"}),
                                                Entry({"5630", "Bares"})}));
    EXPECT_EQ(CarregaEpigrafsIAE("01"), QStringList({Entry({"x", "y"})}));
    // The group is compared trimmed, so " 2 " and the number 2.0 both match "2", while the
    // returned texts keep their blanks.
    EXPECT_EQ(CarregaEpigrafsIAE("2"), QStringList({Entry({" 731 ", "Abogados"}), Entry({"732", "Procuradores"})}));
    EXPECT_EQ(CarregaFilaXLS("Z72IAE.xls", "731"), QStringList({Entry({" 731 ", "Abogados", " 2 "})}));
    // The municipality reader also reads an .xls named .XLSX: the format is told by content.
    EXPECT_EQ(CarregaLlistaMunicipis(), QStringList({Entry({"01001", QString::fromUtf8("Alegría")})}));
}

TEST(SpreadsheetLists, GiveNothingForMissingOrDamagedFiles)
{
    testsupport::TempInstallRoot root;
    EXPECT_TRUE(CarregaLlistaProvincies().isEmpty());
    EXPECT_TRUE(CarregaLlistaMunicipis().isEmpty());
    EXPECT_TRUE(CarregaEpigrafsIAE("1").isEmpty());
    EXPECT_EQ(DonaDescripcioADH("001"), "");

    // Three kinds of damage follow: plain text under a spreadsheet name, a workbook cut after 1000
    // bytes, and a zip signature with nothing valid behind it.
    WriteFile(root.file("Z72PROV.xls"), "01;Araba\n02;Albacete\n");
    QFile shipped(testsupport::DataFile("data/install/Z72CNAE.xls"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFile(root.file("Z72CNAE.xls"), shipped.read(1000));
    WriteFile(root.file("Z72MUN.XLSX"), "PK\x03\x04garbage");
    // A directory in place of the file exists but cannot be read as one.
    QDir(root.path()).mkdir("YFEAT.xls");
    EXPECT_TRUE(CarregaLlistaProvincies().isEmpty());
    EXPECT_TRUE(CarregaLlistaCNAE().isEmpty());
    EXPECT_TRUE(CarregaLlistaMunicipis().isEmpty());
    EXPECT_TRUE(CarregaLlistaEAT().isEmpty());
    EXPECT_TRUE(CarregaFilaXLS("Z72PROV.xls", "01").isEmpty());
}

// --- Templates -------------------------------------------------------------------------------

TEST(PayrollTemplates, ListTheShippedArchiveWithoutTheInternalOnes)
{
    testsupport::TempInstallRoot root;
    InstallShippedData(root);
    EXPECT_EQ(DonaLlistaModelsWBTRCR(), QStringList({"111", "190", "TC1", "TC2"}));
}

TEST(PayrollTemplates, MatchTheMaskWithoutRegardToCase)
{
    testsupport::TempInstallRoot root;
    // Matching entries lose the prefix and extension and are upper-cased, so "wbtrcrnom.DOCIFR"
    // gives "NOM". The second entry is left out although it fits the mask; so are those in a
    // subfolder or with another ending. In the fourth, both occurrences of the prefix go, leaving
    // "X".
    WriteZip(root.file("WBLRM.ZIP"), {{"wbtrcrnom.DOCIFR", "x"},
                                      {"WBTRCRliq.docifr", "x"},
                                      {"sub/WBTRCR1.docifr", "x"},
                                      {"WBTRCRXWBTRCR.docifr", "x"},
                                      {"WBTRCR2.docifr.bak", "x"},
                                      {"WBTRCR3.txt", "x"},
                                      {"WBTRCR.2024.docifr", "x"}});
    // Names follow the order of the archive and are not sorted.
    EXPECT_EQ(DonaLlistaModelsWBTRCR(), QStringList({"NOM", "X", ".2024"}));

    WriteZip(root.file("WBLRM.ZIP"), {{"LEEME.txt", "x"}});
    // A readable archive without matching entries is an empty list, not an error.
    EXPECT_TRUE(DonaLlistaModelsWBTRCR().isEmpty());
}

TEST(PayrollTemplates, RaiseWhenTheArchiveCannotBeRead)
{
    testsupport::TempInstallRoot root;
    // Unlike the spreadsheet readers, which answer with an empty list, a missing or damaged
    // archive raises Exception.
    EXPECT_THROW(DonaLlistaModelsWBTRCR(), Exception);
    WriteFile(root.file("WBLRM.ZIP"), "not an archive");
    EXPECT_THROW(DonaLlistaModelsWBTRCR(), Exception);
}

// --- Small helpers ---------------------------------------------------------------------------

TEST(CompanyHelpers, DocumentLanguageFollowsTheSeveralLanguagesSetting)
{
    FakeSettings settings;
    // The requested language counts only when the setting is "S"; a missing setting or "N" gives
    // "1".
    EXPECT_EQ(DonaIdiomaDocument(3, settings), "1");
    settings.values["I_IDIOMAS"] = "N";
    EXPECT_EQ(DonaIdiomaDocument(3, settings), "1");
    settings.values["I_IDIOMAS"] = "S";
    EXPECT_EQ(DonaIdiomaDocument(3, settings), "3");
    EXPECT_EQ(DonaIdiomaDocument(1, settings), "1");
}

TEST(CompanyHelpers, AutomaticCustomerNumbersStartAboveTheFirstNumber)
{
    FakeSettings settings;
    EXPECT_EQ(DonaPrimerNumeroClient(settings), 1000);  // setting missing
    settings.values["I_NCLI_INI"] = 0;
    EXPECT_EQ(DonaPrimerNumeroClient(settings), 1000);
    // With the default of 1000, numbers from 1 to 1000 are not automatic and 1001 is. Zero counts
    // as automatic too.
    const std::pair<int, bool> withDefault[] = {{0, true}, {1, false}, {500, false}, {1000, false}, {1001, true}};
    for (const auto& [number, automatic] : withDefault)
        EXPECT_EQ(EsNumeroClientAutomatic(number, settings), automatic) << number;

    settings.values["I_NCLI_INI"] = 500;
    EXPECT_EQ(DonaPrimerNumeroClient(settings), 500);
    // The first number itself is excluded: with 500 the automatic ones begin at 501.
    EXPECT_FALSE(EsNumeroClientAutomatic(500, settings));
    EXPECT_TRUE(EsNumeroClientAutomatic(501, settings));
}

TEST(TextHelpers, SignAndDigitsOfAText)
{
    // The first character after leading white space decides, tabs included. Anything but a sign
    // gives a blank, so the trailing minus in "5-" is ignored.
    const std::pair<QString, QString> signs[] = {
        {"  -5", "-"}, {"5", " "}, {"+3", "+"}, {"", " "}, {"\t +", "+"}, {"5-", " "},
    };
    for (const auto& [text, sign] : signs)
        EXPECT_EQ(DonaSigne(text), sign) << text.toStdString();

    // All digits are joined whatever stands between them, so "1.234,56" becomes 123456. A value
    // above 2147483647 gives 0 instead of wrapping, the same answer as for a text without digits.
    const std::pair<QString, int> digits[] = {
        {"A-12B3", 123}, {"abc", 0}, {"", 0}, {"007", 7}, {"2147483647", 2147483647},
        {"x2147483648", 0}, {"99999999999", 0}, {"1.234,56", 123456},
    };
    for (const auto& [text, value] : digits)
        EXPECT_EQ(DonaDigitsDeText(text), value) << text.toStdString();
}
