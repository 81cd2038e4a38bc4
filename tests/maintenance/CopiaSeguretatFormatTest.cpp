// The text form of backup archives without a database: type words, the key rule, defaults,
// the field reader on hand-written data, the summary and the code page.
#include "Z72.CopiaSeguretat.Format.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"

#include <QBuffer>
#include <QDate>
#include <gtest/gtest.h>

namespace {

// Reads the first columnes fields of one row, each as its bytes and its NULL flag. The list comes
// back empty when IniciFila finds no row, so a caller checks the size before indexing. AcabaFila
// is not called, so this fits a single row only.
QList<QPair<QByteArray, bool>> LlegeixFila(const QByteArray& linia, int columnes)
{
    // QBuffer needs a non-const array that outlives it, hence a local copy declared before the
    // buffer.
    QByteArray dades = linia;
    QBuffer b(&dades);
    b.open(QIODevice::ReadOnly);
    tZ72CopiaSeguretatLectorDades lector(b);
    QList<QPair<QByteArray, bool>> valors;
    if (!lector.IniciFila())
        return valors;
    for (int i = 0; i < columnes; ++i) {
        QByteArray v;
        bool nul = false;
        lector.LlegeixCamp(v, nul);
        valors.append({v, nul});
    }
    return valors;
}

}  // namespace

TEST(CopiaSeguretatFormat, TypeWordsFollowTheServerNames)
{
    // Letter case and outer blanks do not matter: " integer " gives int. The words timestamp and
    // datetime stay distinct.
    const QList<QPair<const char*, const char*>> casos = {
        {"VARCHAR", "char"},   {"char", "char"},         {" integer ", "int"}, {"bigint", "bigint"},
        {"decimal", "numeric"}, {"numeric", "numeric"},  {"blob", "memo"},     {"BLOB SUB_TYPE TEXT", "memo"},
        {"longblob", "memo"},  {"timestamp", "timestamp"}, {"datetime", "datetime"}, {"time", "time"}};
    for (const auto& [servidor, paraula] : casos)
        EXPECT_EQ(DonaParaulaTipus(QString::fromLatin1(servidor)), QString::fromLatin1(paraula)) << servidor;
    // Having a word is not enough: time maps to itself above, yet is refused here.
    EXPECT_FALSE(EsParaulaTipusSuportada(QStringLiteral("time")));
    EXPECT_TRUE(EsParaulaTipusSuportada(QStringLiteral("memo")));
}

TEST(CopiaSeguretatFormat, KeyRuleByColumnNameAndSiiChildren)
{
    // R_ID outside the SII children is AUTOINC even when the flag is false.
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDART"), QStringLiteral("R_ID"), false), QStringLiteral("AUTOINC"));
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDBLQ"), QStringLiteral("X_ID"), true), QStringLiteral("KEY"));
    // Two letters after KDSII make a child table, whose R_ID is a plain KEY; with one letter, as
    // in KDSIIA, it stays AUTOINC.
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDSIIAB"), QStringLiteral("R_ID"), true), QStringLiteral("KEY"));
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDSIIA"), QStringLiteral("R_ID"), true), QStringLiteral("AUTOINC"));
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDSIIBB"), QStringLiteral("R_ID"), false), QString());
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDART"), QStringLiteral("A_CODIGO"), true), QStringLiteral("KEY"));
    // The name must be exactly R_ID; a name that merely ends in it follows the flag.
    EXPECT_EQ(DonaClauColumna(QStringLiteral("KDART"), QStringLiteral("AR_ID"), false), QString());
}

TEST(CopiaSeguretatFormat, DefaultsWithoutQuotes)
{
    EXPECT_EQ(DefecteFirebird(QStringLiteral("DEFAULT 'S'")), QStringLiteral("DEFAULT S"));
    EXPECT_EQ(DefecteFirebird(QStringLiteral("DEFAULT 0")), QStringLiteral("DEFAULT 0"));
    // The comma survives without its quotes, so a structure line can hold more commas than
    // separators.
    EXPECT_EQ(DefecteFirebird(QStringLiteral("DEFAULT 'a,b'")), QStringLiteral("DEFAULT a,b"));
    // A null value, an empty one and the word NULL all mean that there is no default.
    EXPECT_EQ(DefecteMySQL(QVariant()), QString());
    EXPECT_EQ(DefecteMySQL(QStringLiteral("")), QString());
    EXPECT_EQ(DefecteMySQL(QStringLiteral("NULL")), QString());
    // Zero loses its decimals whatever their number, while 0.50 keeps its digits as written.
    EXPECT_EQ(DefecteMySQL(QStringLiteral("0.00")), QStringLiteral("DEFAULT 0"));
    EXPECT_EQ(DefecteMySQL(QStringLiteral("0.0000")), QStringLiteral("DEFAULT 0"));
    EXPECT_EQ(DefecteMySQL(QStringLiteral("0.50")), QStringLiteral("DEFAULT 0.50"));
    EXPECT_EQ(DefecteMySQL(QStringLiteral("'S'")), QStringLiteral("DEFAULT S"));
}

TEST(CopiaSeguretatFormat, StructureLineKeepsACommaInTheDefault)
{
    // The fields are name, type, size, decimals, nullability, key and default. The default comes
    // last and takes the rest of the line, so "DEFAULT a,b" stays one value.
    const QList<tZ72ColumnaCopia> cols = LlegeixEstructura(
        QStringLiteral("KDSIIAB"),
        QByteArrayLiteral("R_ID,int,0,0,NOT NULL,AUTOINC,\r\nA_PRECIO,numeric,15,4,,,DEFAULT 0\r\n"
                          "T_LISTA,char,20,0,NOT NULL,,DEFAULT a,b\r\nD_FECHA,date,0,0,,KEY,\r\n"));
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[0].Restriccio, tcPrimarykey);  // SII child: plain key
    EXPECT_EQ(cols[1].Tipus, tNumeric);
    EXPECT_EQ(cols[1].Decimals, 4);
    EXPECT_EQ(cols[1].Restriccio, tcAdmetNull);
    // The word DEFAULT is dropped on reading; only the value is kept.
    EXPECT_EQ(cols[1].Defecte, QStringLiteral("0"));
    EXPECT_EQ(cols[2].Defecte, QStringLiteral("a,b"));
    EXPECT_EQ(cols[2].Restriccio, tcNormal);
    // KEY wins over the empty nullability field, which alone would give tcAdmetNull as in
    // A_PRECIO.
    EXPECT_EQ(cols[3].Restriccio, tcPrimarykey);
    EXPECT_THROW(LlegeixEstructura(QStringLiteral("X"), QByteArrayLiteral("H,time,0,0,,,\r\n")), Exception);
}

TEST(CopiaSeguretatFormat, FieldReaderQuotesNulAndBlanks)
{
    struct Cas {
        QByteArray linia;
        QByteArray esperat;
        bool nul;
    };
    // Only a bare NUL is NULL. Blanks are trimmed outside quotes and kept inside. In four quotes
    // the outer pair delimits and the inner pair stands for one quote.
    const QList<Cas> casos = {
        {"NUL", "NUL", true},
        {"\"NUL\"", "NUL", false},
        {"\"\"", "", false},
        {"", "", false},
        {"\"a\"\"b\"", "a\"b", false},
        {"\"\"\"\"", "\"", false},
        {"\"\"\"a\"", "\"a", false},
        {"\"x,\r\ny\"", "x,\r\ny", false},
        {" 12 ", "12", false},
        {"\" a b \"", " a b ", false},
    };
    for (const Cas& c : casos) {
        // The extra 9 proves that the reader stops right at the separator: a line break inside
        // quotes taken as the end of the row would lose it.
        const auto valors = LlegeixFila(c.linia + ",9\r\n", 2);
        ASSERT_EQ(valors.size(), 2) << c.linia.constData();
        EXPECT_EQ(valors[0].first, c.esperat) << c.linia.constData();
        EXPECT_EQ(valors[0].second, c.nul) << c.linia.constData();
        EXPECT_EQ(valors[1].first, QByteArray("9")) << c.linia.constData();
    }
}

TEST(CopiaSeguretatFormat, RowLoopSkipsExtraValuesAndReadsMissingOnesEmpty)
{
    // Three values, a blank line, a single value and a closing 0x1A byte: only the first and third
    // lines count as rows.
    QByteArray dades = "1,2,3\r\n\r\n4\r\n\x1a";
    QBuffer b(&dades);
    b.open(QIODevice::ReadOnly);
    tZ72CopiaSeguretatLectorDades lector(b);
    QList<QByteArrayList> files;
    while (lector.IniciFila()) {
        QByteArrayList fila;
        for (int i = 0; i < 2; ++i) {
            QByteArray v;
            bool nul = false;
            lector.LlegeixCamp(v, nul);
            fila << v;
        }
        // Two columns are read, so the 3 of the first row is still pending here and has to be
        // passed over before the next row.
        lector.AcabaFila();
        files << fila;
    }
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], (QByteArrayList{"1", "2"}));
    EXPECT_EQ(files[1], (QByteArrayList{"4", ""}));
}

TEST(CopiaSeguretatFormat, ConversionByColumnKind)
{
    // Both num and enter are tNumeric; the type word and decimals differ, and the results are read
    // as Money and as an integer.
    tZ72ColumnaCopia num{QStringLiteral("N"), QStringLiteral("numeric"), tNumeric, 15, 4, tcAdmetNull, {}};
    tZ72ColumnaCopia enter{QStringLiteral("I"), QStringLiteral("int"), tNumeric, 0, 0, tcAdmetNull, {}};
    tZ72ColumnaCopia text{QStringLiteral("T"), QStringLiteral("char"), tCaracter, 10, 0, tcAdmetNull, {}};
    tZ72ColumnaCopia ts{QStringLiteral("D"), QStringLiteral("timestamp"), tDataHora, 0, 0, tcAdmetNull, {}};
    const QString t = QStringLiteral("T1");
    // Money counts ten-thousandths: 12.5 is 125000 units.
    EXPECT_EQ(tZ72CopiaSeguretatLectorDades::ConverteixCamp(num, t, "-12.5", false).value<Money>(),
              -Money::fromUnits(125000));
    // An empty number is zero, not NULL; only the flag makes a NULL.
    EXPECT_EQ(tZ72CopiaSeguretatLectorDades::ConverteixCamp(num, t, "", false).value<Money>(), Money());
    EXPECT_EQ(tZ72CopiaSeguretatLectorDades::ConverteixCamp(enter, t, "", false).toLongLong(), 0);
    EXPECT_TRUE(tZ72CopiaSeguretatLectorDades::ConverteixCamp(enter, t, "NUL", true).isNull());
    EXPECT_EQ(tZ72CopiaSeguretatLectorDades::ConverteixCamp(text, t, "", false), QVariant(QString()));
    // Equality cannot tell an empty string from a null one, so nullness is checked apart.
    EXPECT_FALSE(tZ72CopiaSeguretatLectorDades::ConverteixCamp(text, t, "", false).isNull());
    // The literal is split because the a is a hex digit and would otherwise join the \xf1 escape.
    // Byte 0x80 is the euro sign in code page 1252.
    EXPECT_EQ(tZ72CopiaSeguretatLectorDades::ConverteixCamp(text, t, "Espa\xf1" "a \x80", false),
              QString::fromUtf8("España €"));
    EXPECT_EQ(tZ72CopiaSeguretatLectorDades::ConverteixCamp(ts, t, "20260101000000", false).toDateTime(),
              QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    // Trailing characters are an error; the value is not cut down to 1.
    EXPECT_THROW(tZ72CopiaSeguretatLectorDades::ConverteixCamp(enter, t, "1x", false), Exception);
}

TEST(CopiaSeguretatFormat, CodePageRefusesWhatItCannotHold)
{
    QByteArray b;
    EXPECT_TRUE(TextACodi1252(QString::fromUtf8("Año €"), b));
    EXPECT_EQ(b, QByteArray("A\xf1o \x80"));
    QString dolent;
    // The third argument receives just the character that does not fit, not the whole text.
    EXPECT_FALSE(TextACodi1252(QString::fromUtf8("ok \u6f22 no"), b, &dolent));
    EXPECT_EQ(dolent, QString::fromUtf8("\u6f22"));
    EXPECT_EQ(TextDeCodi1252(QByteArray("A\xf1o \x80")), QString::fromUtf8("Año €"));
}

TEST(CopiaSeguretatFormat, SummaryValueWithAnEqualsSignReadsWhole)
{
    // Only the first equals sign separates name from value. The blank line is skipped, and the
    // last line needs no line break.
    const tZ72Opcions o = LlegeixResum(QStringLiteral("VerCpy=1.0\r\nNombreEmpresa=A=B\r\n\r\nclave=x=y"));
    // Names are found whatever their case: NombreEmpresa is asked for in lower case, and clave
    // with a capital.
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("nombreempresa")).toString(), QStringLiteral("A=B"));
    EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Clave")).toString(), QStringLiteral("x=y"));
}
