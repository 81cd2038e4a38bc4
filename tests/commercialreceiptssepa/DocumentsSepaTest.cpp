// The SEPA documents in memory: the text functions, every kind of file through the official
// schema with xmllint, the refusals that keep an invalid file from being written, and the
// account check with its rows of faulty accounts.
#include "KD.Informes.Funcions.IBAN_SWIFT.h"
#include "SepaComu.h"
#include "TestSupport.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.SEPA34.h"
#include "Z72.Util.Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

using namespace sepaprova;

namespace {

// The text uses a point as decimal mark whatever the locale, so the amounts in the cases below
// read the same on any machine.
Money D(const char* t) { return TextAMonedaAmbPunt(QString::fromLatin1(t)); }
// A fixed moment. The document tests pass it where the moment of writing goes, and it ends up
// inside the message identifiers, so a changing clock would make the byte-for-byte comparison
// impossible.
const QDateTime kAra(QDate(2026, 3, 10), QTime(9, 30, 15));
const QString kIbanEs = QStringLiteral("ES9121000418450200051332");
const QString kIbanEs2 = QStringLiteral("ES7921000813610123456789");
const QString kIbanFr = QStringLiteral("FR1420041010050500013M02606");

// Returns the text of every element with that name, in file order and joined with "|". Only
// elements without children match, because the captured text may not hold a "<"; attributes in the
// opening tag are accepted. Entities are not decoded, so callers see the text as it was written. A
// test picks one occurrence with section(), where 0 is the first in the file.
QString Elements(const QByteArray& xml, const QString& nom)
{
    QStringList r;
    const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(nom));
    for (auto it = re.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
        r << it.next().captured(1);
    return r.join(u'|');
}

void Deute(tZ72Sepa_Deute* d, int client, const QString& nom, const QString& nif, const QString& iban, const QString& bic,
           const char* import, int linia = 1, const QString& serie = QStringLiteral("A"))
{
    d->fNumeroDeutorZelvo = client;
    d->fDeutorZelvo = nom;
    d->fSerieZelvo = serie;
    d->fNumFacturaZelvo = 12;
    d->fDataFacturaZelvo = QDate(2026, 1, 15);
    d->fDataVencimentRebutZelvo = QDate(2026, 4, 1);
    d->fNumRebutZelvo = linia;
    d->Nom = nom;
    d->NIF = nif;
    d->IBAN = iban;
    d->BIC = bic;
    d->Import = D(import);
    d->ConcepteLinies = {QStringLiteral("FAC. %1-12/%2").arg(serie).arg(linia)};
}

}  // namespace

// Each character is replaced by exactly one other, so the length stays the same. In the third case
// "º" and "ª" become "o" and "a", and each of the four kinds of markup character becomes one
// blank, which gives the three blanks before "x". The capital "Ç" has no counterpart and turns
// into a blank, while the small one becomes "c".
TEST(TextosSepa, CleansTextsToTheSepaCharacterSet)
{
    const struct {
        const char* entrada;
        const char* sortida;
    } casos[] = {
        {"Peña/Muñoz", "Pena-Munoz"},
        {"Çedilla ç", " edilla c"},
        {"Nº 3ª <b>&\"x\"", "No 3a  b   x "},
        {"ÁÉÍÓÚ àü", "AEIOU au"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NetejaTextSepa(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.sortida)) << c.entrada;
}

// The identifier is the country, two check digits, the suffix filled with zeros to three places,
// and the tax id. The suffix takes no part in the check digits: "000" and "001" both give 97.
// Worked out for B12345678: with B as 11 and ES as 1428, the number 1112345678142800 leaves 1
// modulo 97, and 98 - 1 is 97.
TEST(TextosSepa, CreditorIdentifierAgreesWithStdnum)
{
    EXPECT_EQ(DonaIdentificadorCreditorSepa(QStringLiteral("B12345678"), QStringLiteral("000")), QStringLiteral("ES97000B12345678"));
    // Dots and lower case do not change the check digits; the tax id is kept as given.
    EXPECT_EQ(DonaIdentificadorCreditorSepa(QStringLiteral("b12.345.678"), QStringLiteral("1")), QStringLiteral("ES97001b12.345.678"));
    // The skip comes after the two fixed expectations, so those count even on a machine without
    // Python's stdnum; only the comparison with the independent implementation is lost.
    if (!testsupport::HavePythonModule(QStringLiteral("stdnum")))
        GTEST_SKIP() << "python3-stdnum is missing";
    for (const char* nif : {"B12345678", "12345678Z", "X1234567L", "A58818501", "G00000000", "Q2826000H"})
        for (const char* sufix : {"000", "7", "ABC"}) {
            // The suffixes cover a full one, a short one that has to be filled up, and one of
            // letters.
            const QString id = DonaIdentificadorCreditorSepa(QString::fromLatin1(nif), QString::fromLatin1(sufix));
            EXPECT_TRUE(StdnumValid(QStringLiteral("eu.at_02"), id)) << id.toStdString();
        }
}

// The first case adds up as 3 characters of prefix, 14 of the moment, 7 of installation code and
// 11 of padding, 35 in all. The installation code comes out in capitals, without its blank and cut
// short. The prefix has priority: whatever it uses is taken from the parts that follow.
TEST(TextosSepa, IdentifierAndAmounts)
{
    // 35 characters: prefix, moment, installation code, "B" padding.
    EXPECT_EQ(DonaIdMissatgeSepa(QStringLiteral("PRE"), kAra, QStringLiteral("inst 1234567")),
              QStringLiteral("PRE20260310093015INST123BBBBBBBBBBB"));
    // A 30-character prefix leaves five characters of the moment and no installation code.
    const QString p30 = QStringLiteral("X").repeated(30);
    EXPECT_EQ(DonaIdMissatgeSepa(p30, kAra, QStringLiteral("INST")), p30 + QStringLiteral("20260"));
    // Amounts never follow the locale's decimal comma.
    const QLocale abans;
    // The default locale belongs to the whole process, so it is saved before and put back at the
    // end; otherwise later tests would run with Spanish formats. The comparisons in between are
    // EXPECT and not ASSERT, so a failing one still reaches the line that restores it.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(ImportSepa(TextAMonedaAmbPunt(QStringLiteral("1234.5"))), QStringLiteral("1234.50"));
    // Half a cent is rounded away from zero, so 0.005 becomes one cent.
    EXPECT_EQ(ImportSepa(D("0.005")), QStringLiteral("0.01"));
    EXPECT_EQ(ImportSepa(D("-3.2")), QStringLiteral("-3.20"));
    QLocale::setDefault(abans);
}

// Two receipts of the same invoice and due date differ only in their line, so the line has to be
// part of the prefix. The parts are ENDID, the year 2026, 01 for series A, 0000012 for the
// invoice, 01 for the line and 20260401 for the due date. These 28 characters leave room for just
// 7 of the moment, the same in both identifiers, which therefore cannot tell them apart.
TEST(TextosSepa, EndToEndIdentifierHoldsTheReceiptLine)
{
    const QString a = sepa::PrefixEndToEnd(QDate(2026, 1, 15), QStringLiteral("A"), 12, 1, QDate(2026, 4, 1));
    const QString b = sepa::PrefixEndToEnd(QDate(2026, 1, 15), QStringLiteral("A"), 12, 2, QDate(2026, 4, 1));
    EXPECT_EQ(a, QStringLiteral("ENDID2026010000012012026") + QStringLiteral("0401"));
    EXPECT_NE(DonaIdMissatgeSepa(a, kAra, QStringLiteral("I")), DonaIdMissatgeSepa(b, kAra, QStringLiteral("I")));
    // Positions 9 and 10 hold the series code, after the five letters of ENDID and the four digits
    // of the year. The series "*" has the code 99.
    EXPECT_EQ(sepa::PrefixEndToEnd(QDate(2026, 1, 15), QStringLiteral("*"), -7, 3, QDate(2026, 4, 1)).mid(9, 2), QStringLiteral("99"));
}

// The account checks follow the schema's patterns exactly, the identifiers and amounts are the
// ones the formatting functions give: every character of a valid account and identifier swapped
// for letters of each case, digits, blanks, a line end and letters beyond ASCII, and lengths
// around the limits.
TEST(TextosSepa, HandWrittenChecksAgreeWithThePatternsAndFormats)
{
    // These expressions are the reference, and the functions under test must give the same answer
    // for every text in the list. An IBAN has 5 to 34 characters and may hold lower case only
    // after its check digits. A BIC has 8 or 11, with no 0 or 1 in the seventh place and no letter
    // O in the eighth.
    const QRegularExpression iban(QStringLiteral("^[A-Z]{2}[0-9]{2}[a-zA-Z0-9]{1,30}$"));
    const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    const QString cambis = QString::fromUtf8("AZaOo0129 \n\t/-Ñé");
    // In these expressions "$" also matches before one final line end. "ES912\n" and "CAIXESBB\n"
    // therefore agree with the pattern, while "ES912\n\n" and a line end followed by a blank do
    // not. "ES91\n" fails because nothing allowed follows the check digits. A check that only
    // looks at the length and the characters would differ here.
    QStringList comptes = {QString(), QStringLiteral("\n"), QStringLiteral("ES91\n"), QStringLiteral("ES912\n"),
                           QStringLiteral("ES912\n\n"), QStringLiteral("CAIXESBB\n"), QStringLiteral("CAIXESBBXXX\n ")};
    for (const QString& base : {kIbanEs, kIbanFr, QStringLiteral("CAIXESBBXXX"), QStringLiteral("CAIXES2A"),
                                QStringLiteral("DE89370400440532013000AAAAAAAAAAAA")}) {
        // Lengths on both sides of each limit. The Spanish IBAN has 24 characters: ten more reach
        // 34 and still match, eleven do not. The eight-character BIC matches again only with
        // exactly three more.
        for (int n = 0; n <= base.size() + 2; ++n)
            comptes << base.left(n) << base + QStringLiteral("X").repeated(n);
        // One position at a time is replaced, so a disagreement points to the rule of that single
        // place. The lower-case copy also tries the country letters, which must be capitals.
        for (int i = 0; i < base.size(); ++i)
            for (QChar c : cambis) {
                QString t = base;
                t[i] = c;
                comptes << t << t.toLower();
            }
    }
    for (const QString& t : comptes) {
        EXPECT_EQ(IbanSegonsEsquemaSepa(t), iban.match(t).hasMatch()) << t.toStdString();
        EXPECT_EQ(BicSegonsEsquemaSepa(t), bic.match(t).hasMatch()) << t.toStdString();
        QString net;
        // Normalising removes every kind of white space, also inside the account, and turns the
        // rest into capitals. It does not judge the account: a wrong one comes back just as wrong.
        for (QChar ch : t)
            if (!ch.isSpace())
                net += ch.toUpper();
        EXPECT_EQ(NormalitzaCompteSepa(t), net) << t.toStdString();
        QString neta;
        // The two strings run in parallel: a character at one position of the first is written as
        // the character at the same position of the second. They must keep equal lengths, because
        // an insertion in only one of them shifts all the pairs after it.
        const QString font = QString::fromUtf8(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'+"
                                               "áéíóúàèìòùäëïöüâêîôûñçÁÉÍÓÚÀÈÌÒÙÄËÏÖÜÑºª/");
        const QString desti = QStringLiteral(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'+"
                                             "aeiouaeiouaeiouaeiouncAEIOUAEIOUAEIOUNoa-");
        // The added characters make sure that even the empty account tries the two ordinals, which
        // have a counterpart, and two characters that have none and become blanks.
        for (QChar ch : t + QString::fromUtf8("ºª€\u0100"))
            neta += font.indexOf(ch) < 0 ? QChar(u' ') : desti.at(font.indexOf(ch));
        EXPECT_EQ(NetejaTextSepa(t + QString::fromUtf8("ºª€\u0100")), neta) << t.toStdString();
    }
    // Amounts: the formatted cents of each, rounded half away from zero.
    for (qint64 u : {0LL, 1LL, 49LL, 50LL, 99LL, 100LL, 12345LL, -1LL, -50LL, -12345LL, 99999999999LL, -99999999999LL,
                     std::numeric_limits<qint64>::max() / 2, -(std::numeric_limits<qint64>::max() / 2)}) {
        // A unit is a ten-thousandth, so the rounded units divided by 100 are cents. For example
        // 12345 units are 1.2345, rounded to 123 cents and written "1.23"; 49 units give "0.00"
        // and 50 give "0.01".
        const Money m = Money::fromUnits(u);
        const qint64 cents = ArrodoneixA2Decimals(m).units() / 100;
        const qint64 a = cents < 0 ? -cents : cents;
        // The sign is written apart from the digits because whole units of zero cannot carry it:
        // -50 units are -1 cent, where 1 / 100 is 0, and the text must be "-0.01". With -1 unit
        // the cents are 0 and there is no minus sign.
        EXPECT_EQ(ImportSepa(m), QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QChar(u'0')))
            << u;
    }
    // End-to-end prefixes: every field at and beyond its width, every kind of series.
    auto general = [](const QDate& f, const QString& serie, int num, int linia, const QDate& v) {
        QString codi;
        // The code of a series is the position of its first character counted from "A" as 1, with
        // "*" as the exception. An empty series leaves the code blank, which is filled up to "00"
        // below.
        if (serie == QLatin1String("*"))
            codi = QStringLiteral("99");
        else if (!serie.isEmpty())
            codi = QString::number(serie.at(0).unicode() - 64);
        // The series code is cut to its last two characters: "1" gives -15 and so "15", and "Ñ"
        // gives 145 and so "45". The line is kept modulo 100, so 100 becomes "00" and 12345
        // becomes "45". The invoice number is filled up but never cut, so 10000000 takes eight
        // places and makes the prefix longer. Invalid dates become zeros.
        return QStringLiteral("ENDID") + QString::number(f.isValid() ? f.year() : 0).rightJustified(4, u'0') +
               codi.rightJustified(2, u'0').right(2) + QString::number(qAbs(num)).rightJustified(7, u'0') +
               QString::number(qAbs(linia) % 100).rightJustified(2, u'0') +
               (v.isValid() ? v.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"));
    };
    // All combinations are tried, 6480 of them, because a field that overflows its width moves
    // everything after it.
    for (const QDate& f : {QDate(), QDate(2026, 1, 15), QDate(5, 1, 1), QDate(12345, 1, 1), QDate(-7, 1, 1)})
        for (const char* serie : {"", "*", "A", "Z", "a", "1", "@", "~", "\xc3\x91"})
            for (int num : {0, 12, -12, 9999999, 10000000, -10000000})
                for (int linia : {0, 1, 99, 100, -7, 12345})
                    for (const QDate& v : {QDate(), QDate(2026, 4, 1), QDate(999, 12, 31), QDate(10000, 1, 1)}) {
                        // The last series is the letter "Ñ" as two bytes of UTF-8. It has to be
                        // decoded as such to be one character, since only the first character
                        // counts.
                        const QString s = QString::fromUtf8(serie);
                        EXPECT_EQ(sepa::PrefixEndToEnd(f, s, num, linia, v), general(f, s, num, linia, v))
                            << serie << " " << num << " " << linia;
                    }
}

// Every kind of document through the official schema.
TEST(DocumentsSepa, EveryDocumentPassesTheOfficialSchema)
{
    if (!PotValidar())
        GTEST_SKIP() << "xmllint or the schemas are missing";
    // The check itself is not vacuous.
    ASSERT_NE(ValidaAmbEsquema("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\"><CstmrDrctDbtInitn/></Document>",
                               QStringLiteral("pain.008.001.02.xsd")),
              QString());
    // Ten characters over the limit of 70, so the length check on the names at the end of the loop
    // has something to cut.
    const QString llarg = QStringLiteral("Restaurante ") + QStringLiteral("X").repeated(68);  // 80 characters
    struct Cas {
        const char* nom;
        bool debit;
        const char* tipus;      // CORE / B2B
        const char* prefix;     // "" or FSDD
        int blocs;
        QString nomClient;
        QString nif;            // private (12345678Z) or organisation (B12345678)
        QString bic;            // empty allowed
        bool sepa2017;
    };
    // The cases vary together what changes the structure of a file: the kind, the prefix, the
    // number of blocks, a private or organisation tax id or none, and a BIC that may be absent.
    // The names bring in accents and the characters that XML reserves.
    const Cas casos[] = {
        {"CORE, one block", true, "CORE", "", 1, QStringLiteral("Peña & Hijos <S.L.>"), QStringLiteral("12345678Z"), QStringLiteral("CAIXESBBXXX"), false},
        {"B2B, three due dates", true, "B2B", "", 3, llarg, QStringLiteral("B12345678"), QStringLiteral("BSCHESMM"), false},
        {"CORE FSDD, no BIC", true, "CORE", "FSDD", 2, QStringLiteral("Muñoz"), QStringLiteral("X1234567L"), QString(), false},
        {"B2B FSDD", true, "B2B", "FSDD", 1, QStringLiteral("Ça \"va\""), QStringLiteral("A58818501"), QStringLiteral("CAIXESBB"), false},
        {"credit transfer", false, "", "", 1, QStringLiteral("Peña & Cía"), QStringLiteral("B12345678"), QStringLiteral("CAIXESBBXXX"), false},
        {"credit transfer /SEPA2017, two blocks", false, "", "", 2, llarg, QString(), QString(), true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QByteArray xml;
        QString error;
        if (c.debit) {
            tZ72Sepa_Norma19 doc;
            doc.PresentadorNom = QStringLiteral("Bar & Co");
            doc.PresentadorNIF = QStringLiteral("B12345678");
            doc.Sufix = QStringLiteral("001");
            doc.Tipus = QString::fromLatin1(c.tipus);
            doc.PrefixIdentificador = QString::fromLatin1(c.prefix);
            // Each block gets its own date, the 1st, 2nd and 3rd of April, since a collection date
            // belongs to the block and not to the transaction.
            for (int b = 0; b < c.blocs; ++b) {
                tZ72Sepa_Acreedor* a = doc.AfegeixAcreedor();
                a->Nom = QStringLiteral("Bar & Co");
                a->NIF = QStringLiteral("B12345678");
                a->IBAN = kIbanEs;
                a->BIC = QStringLiteral("CAIXESBBXXX");
                a->DataCobro = QDate(2026, 4, 1 + b);
                Deute(a->AfegeixDeute(), 7, c.nomClient, c.nif, kIbanEs2, c.bic, "1234.5", 1);
                // The second debit repeats customer and account, with the IBAN in lower case, and
                // differs in its line. The document must accept it and write it in a form the
                // schema allows.
                Deute(a->AfegeixDeute(), 7, c.nomClient, c.nif, kIbanEs2.toLower(), c.bic, "0.01", 2);
            }
            ASSERT_TRUE(doc.OmpleStreamXML(xml, &error, kAra)) << error.toStdString();
            EXPECT_EQ(ValidaAmbEsquema(xml, QStringLiteral("pain.008.001.02.xsd")), QString());
            // The first NbOfTxs of the file is the group header's and counts all blocks: two
            // debits in each, so 6 for three blocks.
            EXPECT_EQ(Elements(xml, QStringLiteral("NbOfTxs")).section(u'|', 0, 0), QString::number(2 * c.blocs));
            // The CORE or B2B code is the second Cd in file order, hence section 1.
            EXPECT_EQ(Elements(xml, QStringLiteral("Cd")).section(u'|', 1, 1), QString::fromLatin1(c.tipus));
            // An empty prefix in the document gives message identifiers that begin with PRE.
            EXPECT_TRUE(Elements(xml, QStringLiteral("MsgId")).startsWith(*c.prefix ? QStringLiteral("FSDD") : QStringLiteral("PRE")));
        } else {
            tZ72Sepa_Norma34 doc;
            doc.PresentadorNom = QStringLiteral("Bar & Co");
            doc.PresentadorNIF = QStringLiteral("B12345678");
            doc.Sufix = QStringLiteral("000");
            for (int b = 0; b < c.blocs; ++b) {
                tZ72Sepa_Deutor* d = doc.AfegeixDeutor();
                d->Nom = QStringLiteral("Bar & Co");
                d->NIF = QStringLiteral("B12345678");
                d->IBAN = kIbanEs;
                // The case's BIC is used for the paying side as well, so the last case has no BIC
                // anywhere in the file.
                d->BIC = c.bic;
                d->DataPagament = QDate(2026, 4, 1 + b);
                Deute(d->AfegeixCredit(), 8, c.nomClient, c.nif, kIbanFr, c.bic, "20", 1);
            }
            ASSERT_TRUE(doc.OmpleStreamXML(xml, &error, kAra, c.sepa2017)) << error.toStdString();
            EXPECT_EQ(ValidaAmbEsquema(xml, QStringLiteral("pain.001.001.03.xsd")), QString());
            // The group header keeps count and sum; /SEPA2017 takes them out of the payment blocks.
            EXPECT_EQ(Elements(xml, QStringLiteral("NbOfTxs")).split(u'|').size(), c.sepa2017 ? 1 : 1 + c.blocs);
            // The first CtrlSum is the total of the group header: one transfer of 20 per block, so
            // "40.00" for two blocks.
            EXPECT_EQ(Elements(xml, QStringLiteral("CtrlSum")).section(u'|', 0, 0), QString::number(20 * c.blocs) + QStringLiteral(".00"));
        }
        // The declared encoding is the one written, names never pass 70 characters, the text is escaped.
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        for (const QString& n : Elements(xml, QStringLiteral("Nm")).split(u'|'))
            EXPECT_LE(n.size(), 70) << n.toStdString();
        // Had the customer's name been copied as it is, "<S.L.>" would stand in the file as a tag.
        // The next check looks for the UTF-8 bytes of "ñ", which must have become a plain "n".
        EXPECT_FALSE(xml.contains("<S.L.>"));
        EXPECT_FALSE(xml.contains("Pe\xc3\xb1"));
    }
}

// A direct-debit document of two dates with customers of private and organisation tax ids,
// addresses, repeated and lower-case accounts, a missing BIC and amounts with half cents: byte for
// byte the file kept under tests/data/sepa.
TEST(DocumentsSepa, ADirectDebitDocumentIsTheStoredFileByteForByte)
{
    tZ72Sepa_Norma19 doc;
    doc.PresentadorNom = QStringLiteral("Bar & Co <Centro>");
    doc.PresentadorNIF = QStringLiteral("B12345678");
    doc.Sufix = QStringLiteral("002");
    // Type, prefix, country and BIC are given in lower case, so the stored bytes also settle how
    // each of them is written.
    doc.Tipus = QStringLiteral("b2b");
    doc.PrefixIdentificador = QStringLiteral("fsdd");
    for (int b = 0; b < 2; ++b) {
        tZ72Sepa_Acreedor* a = doc.AfegeixAcreedor();
        a->Nom = QStringLiteral("Bar & Co");
        a->NIF = QStringLiteral("B12345678");
        a->Pais = QStringLiteral("es");
        a->AdrecaLinea1 = QStringLiteral("Calle Mayor, 1");
        a->IBAN = kIbanEs;
        a->BIC = QStringLiteral("caixesbbxxx");
        // The blocks fall on the 1st and the 15th of April.
        a->DataCobro = QDate(2026, 4, 1 + 14 * b);
        // With the rounding of ImportSepa, 1234.565 is 1234.57 and the 99.995 further down is
        // 100.00. Both lie exactly on half a cent, where another way of rounding would show up in
        // the file and in its sums.
        Deute(a->AfegeixDeute(), 7, QStringLiteral("Peña & Hijos <S.L.>"), QStringLiteral("12345678Z"), kIbanEs2,
              QStringLiteral("CAIXESBBXXX"), "1234.565", 1);
        Deute(a->AfegeixDeute(), 7, QStringLiteral("Peña & Hijos <S.L.>"), QStringLiteral("12345678Z"), kIbanEs2.toLower(),
              QStringLiteral("CAIXESBBXXX"), "0.01", 2);
        tZ72Sepa_Deute* d = a->AfegeixDeute();
        Deute(d, 123456, QStringLiteral("Société Générale"), QStringLiteral("A58818501"), kIbanFr, {}, "99.995", 1, QStringLiteral("C"));
        d->Pais = QStringLiteral("FR");
        d->AdrecaLinea1 = QStringLiteral("Rue de l'Église, 3");
        d->AdrecaLinea2 = QStringLiteral("75001 Paris");
        // The text now has three lines, with an empty one in the middle and a last one with
        // quotes, an ampersand and accents.
        d->ConcepteLinies << QString() << QStringLiteral("Línea \"dos\" & más");
    }
    QByteArray xml;
    QString error;
    ASSERT_TRUE(doc.OmpleStreamXML(xml, &error, kAra)) << error.toStdString();
    QFile f(testsupport::DataFile(QStringLiteral("tests/data/sepa/CobramentsDocument.xml")));
    // If the stored file cannot be opened, the expected content is empty and the comparison fails,
    // so a missing file is reported instead of passing unnoticed.
    const QByteArray esperat = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (xml != esperat) {
        // The result is left in the temporary folder so that it can be compared with the stored
        // file. After an intended change of the format, it is also the new content to keep.
        QFile fet(QDir::temp().filePath(QStringLiteral("CobramentsDocument.xml")));
        if (fet.open(QIODevice::WriteOnly))
            fet.write(xml);
        ADD_FAILURE() << "the file differs from " << f.fileName().toStdString() << ": written to " << fet.fileName().toStdString();
    }
    // The schema is an extra here. Without xmllint the test does not skip, because the comparison
    // of bytes needs no tool.
    if (PotValidar()) {
        EXPECT_EQ(ValidaAmbEsquema(xml, QStringLiteral("pain.008.001.02.xsd")), QString());
    }
}

// Each case puts one fault into a debit document and a transfer document that are otherwise
// complete, including the company's own account and date. The refusal can then only come from that
// fault.
TEST(DocumentsSepa, RefusesWhatTheSchemaWouldRefuse)
{
    struct Cas {
        const char* nom;
        const char* import;
        QString iban, bic;
        bool buit;
    };
    const Cas casos[] = {
        {"no transactions", "10", kIbanEs2, {}, true},
        {"zero amount", "0", kIbanEs2, {}, false},
        {"negative amount", "-5", kIbanEs2, {}, false},
        {"blank IBAN", "10", QString(), {}, false},
        {"20-digit account", "10", QStringLiteral("21000813610123456789"), {}, false},
        {"BIC outside the pattern", "10", kIbanEs2, QStringLiteral("CAIX"), false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tZ72Sepa_Norma19 n19;
        tZ72Sepa_Norma34 n34;
        tZ72Sepa_Acreedor* a = n19.AfegeixAcreedor();
        a->IBAN = kIbanEs;
        a->DataCobro = QDate(2026, 4, 1);
        tZ72Sepa_Deutor* d = n34.AfegeixDeutor();
        d->IBAN = kIbanEs;
        d->DataPagament = QDate(2026, 4, 1);
        // The case without transactions leaves the block in place but empty, so it is the empty
        // block that has to be refused.
        if (!c.buit) {
            Deute(a->AfegeixDeute(), 7, QStringLiteral("Ana"), {}, c.iban, c.bic, c.import);
            Deute(d->AfegeixCredit(), 7, QStringLiteral("Ana"), {}, c.iban, c.bic, c.import);
        }
        // The buffer starts with old content to prove that a refusal empties it. A caller that
        // overlooks the result then has nothing left over to write as if it were the new file.
        QByteArray xml = "old";
        QString error;
        EXPECT_FALSE(n19.OmpleStreamXML(xml, &error, kAra));
        EXPECT_TRUE(xml.isEmpty());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(n34.OmpleStreamXML(xml, &error, kAra, false));
        EXPECT_TRUE(xml.isEmpty());
    }
}

// The check of accounts: which transactions become rows of KDTEM and what the rows hold.
TEST(ComprovacioComptes, FaultyAccountsBecomeRowsOfTheTemporaryTable)
{
    // The good Spanish account with its last digit changed from 2 to 3. It still fits the schema's
    // pattern, so only the check digits can reveal it.
    const QString ibanMalament = QStringLiteral("ES9121000418450200051333");
    // When stdnum is present, the sample accounts are verified first. If one of them were not what
    // its case says, the expectations below would prove nothing.
    if (testsupport::HavePythonModule(QStringLiteral("stdnum"))) {
        for (const QString& i : {kIbanEs, kIbanEs2, kIbanFr})
            ASSERT_TRUE(StdnumValid(QStringLiteral("iban"), i)) << i.toStdString();
        ASSERT_FALSE(StdnumValid(QStringLiteral("iban"), ibanMalament));
    }
    struct Cas {
        const char* nom;
        QString iban, bic;
        int linia;
        bool fila;
        const char* rIban;  // R_IBAN of the row
        const char* rBic;   // R_BIC of the row
        const char* rebut;  // R_RECIBO
        QString ibanDocument;  // the IBAN left in the document
    };
    // R_IBAN repeats the rejected account and stays empty when the account is right or blank.
    // R_BIC is marked "X" for a Spanish account without BIC, for a BIC outside the pattern and for
    // a blank IBAN. A foreign IBAN may lack its BIC without being listed. R_RECIBO is the series,
    // the number aligned to the right in eight places, and "/" with the line only when the line is
    // not 1.
    const Cas casos[] = {
        {"foreign IBAN without BIC", kIbanFr, {}, 1, false, "", "", "", kIbanFr},
        {"lower-case Spanish IBAN", kIbanEs2.toLower(), QStringLiteral("CAIXESBBXXX"), 1, false, "", "", "", kIbanEs2},
        {"wrong check digit, no BIC", ibanMalament, {}, 1, true, "ES9121000418450200051333", "X", "A      12", ibanMalament},
        {"20-digit account, line 2", QStringLiteral("21000813610123456789"), QStringLiteral("CAIXESBBXXX"), 2, true,
         "21000813610123456789", "", "A      12/2", QStringLiteral("21000813610123456789")},
        {"blank IBAN", QString(), QStringLiteral("CAIXESBBXXX"), 1, true, "", "X", "A      12", QString()},
        {"foreign IBAN, wrong check digits", QStringLiteral("FR1520041010050500013M02606"), {}, 1, true,
         "FR1520041010050500013M02606", "", "A      12", QStringLiteral("FR1520041010050500013M02606")},
        {"foreign IBAN with blanks and a BIC outside the pattern", QStringLiteral("fr14 2004 1010 0505 0001 3M02 606"),
         QStringLiteral("BNP"), 1, true, "", "X", "A      12", kIbanFr},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        // Every case runs once as a charge and once as a payment, since the two checks read
        // different documents but must reach the same verdict.
        for (bool carrec : {true, false}) {
            tZ72Sepa_Norma19 n19;
            tZ72Sepa_Norma34 n34;
            tZ72Sepa_Deute* t = carrec ? n19.AfegeixAcreedor()->AfegeixDeute() : n34.AfegeixDeutor()->AfegeixCredit();
            Deute(t, 7, QStringLiteral("Cliente 7"), {}, c.iban, c.bic, "10", c.linia);
            // Starts empty; the check creates the connection with its table only when it has a
            // faulty account to list.
            std::unique_ptr<LocalConnection> local;
            TKDIBANSWIFTF check;
            const bool ok = carrec ? check.KDVerificaIBAN_SWIFT_RemesaCobraments(n19, local)
                                   : check.KDVerificaIBAN_SWIFT_RemesaAbonamentsoPagaments(n34, QStringLiteral("C"), local);
            EXPECT_EQ(ok, !c.fila);
            // The check also rewrites the account inside the document, without blanks and in
            // capitals: "fr14 2004 ..." ends as the plain French IBAN. It does so for faulty
            // accounts too, but never corrects their digits.
            EXPECT_EQ(t->IBAN, c.ibanDocument);
            if (!c.fila) {
                EXPECT_EQ(local, nullptr) << "no table when every account is right";
                continue;
            }
            ASSERT_NE(local, nullptr);
            dal::Query q(local->Connection(),
                         QStringLiteral("SELECT C_NUMERO, C_EMPRESA, P_EMPRESA, R_IBAN, R_BIC, F_CANAL, R_IDENTIF, R_RECIBO, "
                                        "R_LINEA FROM KDTEM"));
            ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
            ASSERT_FALSE(q.Eof());
            EXPECT_EQ(q.Value(0).toInt(), 7);
            // The name goes to C_EMPRESA for a charge and to P_EMPRESA for a payment. In the same
            // way "C" is expected in F_CANAL for a charge and in R_IDENTIF for a payment, where it
            // is the value passed to the check.
            EXPECT_EQ(q.Value(carrec ? 1 : 2).toString().trimmed(), QStringLiteral("Cliente 7"));
            EXPECT_EQ(q.Value(3).toString().trimmed(), QString::fromLatin1(c.rIban));
            EXPECT_EQ(q.Value(4).toString().trimmed(), QString::fromLatin1(c.rBic));
            EXPECT_EQ(q.Value(carrec ? 5 : 6).toString(), QStringLiteral("C"));
            // Compared without trimming, because the blanks between series and number are part of
            // the format.
            EXPECT_EQ(q.Value(7).toString(), QString::fromLatin1(c.rebut));
            EXPECT_EQ(q.Value(8).toInt(), c.linia);
            // One transaction gives exactly one row, even when both its IBAN and its BIC are at
            // fault.
            q.Next();
            EXPECT_TRUE(q.Eof());
        }
    }
}
