// The transfer file's line: every field at its place in the fixed variant, the delimited
// variant's quoting, the amount and document-number forms, and the file as bytes.
#include "TestSupport.h"
#include "Z72.Operacions.Comptabilitzacio.Fitxer.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Money M(const char* t) { return TextAMonedaAmbPunt(QString::fromLatin1(t)); }

// A line whose values are picked to make the formatting rules visible: blanks inside and around
// texts, accents and quotes, a negative amount, one missing date. The tests change single fields
// on their own copy.
tZ72ApuntCNT ApuntComplet()
{
    tZ72ApuntCNT a;
    a.L_CODIGO = QStringLiteral("V");
    a.L_NUM_DOC = QStringLiteral("A  123");
    a.L_FECHA = QDate(2026, 3, 15);
    a.L_DESCRIP = QStringLiteral("N/F A   123 15/03/26 XXXXXXXXX");  // 30: cut to 25
    a.L_CL_IVA = QStringLiteral("O");
    a.L_TC_IVA = M("5.2");
    a.L_IMPORTE = M("-12.5");
    a.L_SUBCNTA = 43000001;
    a.L_DEB_HAB = QStringLiteral("D");
    a.L_CONCEPTO = QStringLiteral("Café \"Peña\"");
    a.L_PERSONA = QStringLiteral("Ana");
    a.L_IDIOMA = 1;
    a.L_DOMICIL = QStringLiteral("Calle Mayor 1");
    a.L_LOCALID = QStringLiteral("Lleida");
    a.L_CODPAIS = QStringLiteral("ES");
    a.L_PAIS = QStringLiteral("España");
    a.L_TELEFONO = QStringLiteral("973000000");
    a.L_TELEFAX = QStringLiteral("973000001");
    a.L_E_MAIL = QStringLiteral("ana@example.com");
    a.L_NOM_FIS = QStringLiteral("Ana Pi");
    a.L_NIF = QStringLiteral("12345678Z");
    a.L_COMENTAR = QStringLiteral("comentario");
    a.L_REF_CAT = QStringLiteral("REF");
    // The blanks must go before the cut to 5 characters, or the code would come out as " 2512".
    a.L_COD_MUN = QStringLiteral(" 25120 ");
    a.L_SII_SBC = QStringLiteral(" S1 ");
    a.L_SCTA_BCO = 57200001;
    a.L_FOR_PAGO = QStringLiteral("0203030");
    a.L_DIAPAGOA = 5;
    a.L_DIAPAGOB = 20;
    a.L_FINI_VAC = QDate(2026, 8, 1);
    // A null date is written as eight blanks in the fixed line.
    a.L_FFIN_VAC = QDate();
    a.L_PROIVACJ = QStringLiteral("N");
    // Three digits on purpose: the fixed line fills them up to "0203", the delimited one leaves
    // them as they are.
    a.L_REM_BCO = QStringLiteral("203");
    a.L_ICCP_ID = QStringLiteral("ES7921000813610123456789");
    // This marker date is not written as year, month and day but as a right-aligned "1".
    a.L_FECH_ABO = DataMarcaU();
    a.L_NUMERO = 42;
    a.L_NUM_FCO = QStringLiteral("F-77");
    a.L_FECH_FCO = QDate(2026, 3, 1);
    a.L_SII_ASS = QStringLiteral("  F1 ");
    a.L_USUARIO = QStringLiteral("X");
    return a;
}

TEST(FitxerCNT, FixedLineHasEveryFieldAtItsPlace)
{
    const QString l = FormataLiniaCNT(ApuntComplet(), tfTexteFix, u',');
    ASSERT_EQ(l.size(), LongitudLiniaFixa);
    // Positions count from 1, hence the "- 1" when the line is cut. Each field starts where the
    // one before ends (18 + 25 = 43), so the table covers columns 1 to 652 without a gap.
    struct Camp {
        int posicio, amplada;
        const char* esperat;
    };
    const Camp camps[] = {
        {1, 1, "V"},           {2, 8, "A123    "},   {10, 8, "20260315"}, {18, 25, "N/F A   123 15/03/26 XXXX"},
        {43, 1, "O"},          {44, 5, "  5,2"},     {49, 13, "        -12,5"}, {62, 8, "43000001"},
        {70, 1, "D"},          {71, 30, "Café \"Peña\""}, {101, 40, "Ana"}, {141, 1, "1"},
        {142, 40, "Calle Mayor 1"}, {182, 40, "Lleida"}, {222, 3, "ES "}, {225, 20, "España"},
        {245, 22, "973000000"}, {267, 14, "973000001"}, {281, 60, "ana@example.com"}, {341, 40, "Ana Pi"},
        {381, 14, "12345678Z"}, {395, 35, "comentario"}, {430, 35, "REF"}, {465, 5, "25120"},
        {470, 26, "S1"},       {496, 8, "57200001"}, {504, 7, "0203030"}, {511, 2, " 5"},
        {513, 2, "20"},        {515, 8, "20260801"}, {523, 8, "        "}, {531, 1, "N"},
        {532, 4, "0203"},      {536, 34, "ES7921000813610123456789"}, {570, 8, "       1"}, {578, 6, "    42"},
        {584, 25, "F-77"},     {609, 8, "20260301"}, {617, 26, "F1"}, {643, 10, "X"},
    };
    for (const Camp& c : camps) {
        const QString esperat = QString::fromUtf8(c.esperat);
        // Left-aligned values are listed without their padding, which is added here; right-aligned
        // ones such as "  5,2" carry their leading blanks in the table.
        const QString ple = esperat.size() >= c.amplada ? esperat.left(c.amplada) : esperat.leftJustified(c.amplada);
        EXPECT_EQ(l.mid(c.posicio - 1, c.amplada), ple) << "field at " << c.posicio;
    }
}

TEST(FitxerCNT, DelimitedLineKeepsLongTextsAndSwapsQuotes)
{
    tZ72ApuntCNT a = ApuntComplet();
    a.L_E_MAIL = QString(900, u'm') + QStringLiteral("@example.com");  // past any line buffer
    const QString l = FormataLiniaCNT(a, tfTexteDelimitat, u',');
    EXPECT_TRUE(l.startsWith(QStringLiteral("\"V\",\"A123    \",\"20260315\",\"N/F A   123 15/03/26 XXXXXXXXX\",\"O\",\"5,2\",\"-12,5\",")));
    EXPECT_TRUE(l.contains(QStringLiteral("\"Café 'Peña'\"")));
    EXPECT_TRUE(l.contains(QStringLiteral("\"203\"")));  // not filled with zeros here
    EXPECT_TRUE(l.contains(QString(900, u'm')));
    EXPECT_TRUE(l.endsWith(QStringLiteral("\"X\"")));
    // 40 fields are joined by 39 separators. Double quotes inside a text become apostrophes, so
    // they cannot be miscounted as field ends.
    EXPECT_EQ(l.count(QStringLiteral("\",\"")), 39);
}

TEST(FitxerCNT, AmountAndDocumentForms)
{
    // Trailing zeros are dropped, up to four decimals are kept and the separator is the caller's:
    // "100.0100" gives "100.01" with a point.
    struct {
        const char* import;
        QChar separador;
        const char* esperat;
    } imports[] = {{"1234.5", u',', "1234,5"}, {"0", u',', "0"}, {"-12.5", u',', "-12,5"}, {"100.0100", u'.', "100.01"},
                   {"-0.0001", u',', "-0,0001"}};
    for (const auto& c : imports)
        EXPECT_EQ(TextImportCNT(M(c.import), c.separador), QString::fromLatin1(c.esperat)) << c.import;
    // Inner blanks go and the result is filled up to 8 characters: "-A     1" becomes "-A1". With
    // a blank code the number itself is not sent: "-12" leaves just the sign, and "_" is written
    // as "N".
    struct {
        const char *codi, *num, *esperat;
    } docs[] = {{"V", "A  123", "A123    "}, {" ", "_", "N       "}, {" ", "-_12", "-N      "}, {" ", "-12", "-       "},
                {" ", "N", "        "},     {"", "  ", "        "},  {"P", "-A     1", "-A1     "}};
    for (const auto& c : docs)
        EXPECT_EQ(NumeroDocumentCNT(QString::fromLatin1(c.codi), QString::fromLatin1(c.num)), QString::fromLatin1(c.esperat))
            << c.num;
}

TEST(FitxerCNT, AnAmountTooLongStopsNamingTheDocument)
{
    tZ72ApuntCNT a = ApuntComplet();
    // The amount field of the fixed line has 13 places, and cutting the number would change its
    // value, so an error is raised.
    a.L_IMPORTE = M("-123456789012.5");  // 15 characters
    try {
        FormataLiniaCNT(a, tfTexteFix, u',');
        // Reached only if no exception was thrown.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A  123"))) << e.message().toStdString();
    }
    // The delimited variant has room for it.
    EXPECT_TRUE(FormataLiniaCNT(a, tfTexteDelimitat, u',').contains(QStringLiteral("\"-123456789012,5\"")));
}

TEST(FitxerCNT, FileIsCp1252WithCrLfAndEmptyWithoutLines)
{
    QTemporaryDir dir;
    const QString buit = dir.filePath(QStringLiteral("BUIT.TXT"));
    {
        // The inner block destroys the writer before the file is examined. A line with amount zero
        // is left out here, and without lines not even the version record is written, yet the file
        // has to exist.
        tZ72FitxerCNT f(buit);
        tZ72ApuntCNT zero = ApuntComplet();
        zero.L_IMPORTE = Money();
        f.EscriuApunt(zero, false);
        f.Tanca();
    }
    EXPECT_TRUE(QFile::exists(buit));
    EXPECT_EQ(QFileInfo(buit).size(), 0);

    // The lower-case extension must select the delimited variant as well.
    const QString ple = dir.filePath(QStringLiteral("PLE.txd"));
    {
        tZ72FitxerCNT f(ple);
        f.Usuari = QStringLiteral("X");
        EXPECT_EQ(f.Tipus(), tfTexteDelimitat);
        tZ72ApuntCNT a = ApuntComplet();
        a.L_CONCEPTO = QStringLiteral("Peña €  漢");
        f.EscriuApunt(a, false);
        f.Tanca();
    }
    QFile in(ple);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray b = in.readAll();
    EXPECT_TRUE(b.startsWith("\"VER012\"\r\n\"V\""));
    EXPECT_TRUE(b.endsWith("\"X\"\r\n"));
    // In CP1252 "ñ" is the byte F1 and the euro sign 80, while the Chinese character has no code
    // and becomes "?". The literal is split after F1 because the "a" would otherwise be read as
    // part of the hexadecimal escape.
    EXPECT_TRUE(b.contains("Pe\xF1" "a \x80  ?")) << b.toStdString();
}

TEST(FitxerCNT, AFileThatFailsMidwayLeavesNothing)
{
    QTemporaryDir dir;
    const QString nom = dir.filePath(QStringLiteral("MIG.TXT"));
    {
        tZ72FitxerCNT f(nom);
        // A line has already been accepted, so the missing file is not just a matter of having
        // nothing to write.
        f.EscriuApunt(ApuntComplet(), false);
        // No Tanca: the run stopped.
    }
    EXPECT_FALSE(QFile::exists(nom));
}

}  // namespace
