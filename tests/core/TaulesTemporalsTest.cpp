/*
 * Checks the working tables that live in a local SQLite connection and the functions that carry
 * records and field lists into and out of them. CreaTaulaTemporal makes the LocalConnection on
 * first use and adds a MemoryTable to it; records are then written with Append or Edit, SetValue
 * and Post, or passed as arrays through LlegeixRegistreAValors and OmpleRegistreDesDeValors. The
 * same rows can be reached by SQL on that connection, so most tests compare the table's view with
 * a query's, by type as well as value. The later tests deal with what is kept between reads: the
 * row count, blocks of rows, and rows held in the process until the connection's SQL is first
 * used.
 */
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Exception.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// One field in the short lists that Definicio turns into a table definition. Length and decimals
// are narrowed to 16 and 8 bits there, so literals must fit.
struct Camp {
    const char* nom;
    tZ72TipusDada tipus;
    int longitud;
    int decimals;
};

tZ72DefTaula Definicio(const QString& nom, std::initializer_list<Camp> camps, quint16 titol = 0)
{
    tZ72DefTaula def;
    def.Nom = nom;
    def.TipusBaseDades = tZ72BD_Temporal;
    // This number becomes the table's Tag, the field at which filling from an array starts; with
    // the default zero an array lines up with the first field.
    def.TitolFitxeriCamps = titol;
    for (const Camp& c : camps)
        def.DefCamps.Add(QString::fromLatin1(c.nom), c.tipus, tcNormal, quint16(c.longitud), quint8(c.decimals), d_Total);
    return def;
}

QVariant M(qint64 units)
{
    // Money counts ten-thousandths: M(27500) is 2.75 and M(1) is 0.0001.
    return QVariant::fromValue(Money::fromUnits(units));
}

// Same type and value (Money by its units).
bool Same(const QVariant& a, const QVariant& b)
{
    // The types are compared first because QVariant converts between numbers: a 32-bit 5 equals a
    // 64-bit 5, which would hide a field of the wrong width. Two invalid variants count as the
    // same.
    if (a.isValid() != b.isValid() || (a.isValid() && a.metaType() != b.metaType()))
        return false;
    if (a.metaType() == QMetaType::fromType<Money>())
        return a.value<Money>() == b.value<Money>();
    return a == b;
}

std::string Show(const QVariant& v)
{
    // An invalid variant and a Null one print differently, because tables and arrays give back a
    // null field in these two different forms.
    if (!v.isValid())
        return "<invalid>";
    if (EsVariantNull(v))
        return "<Null>";
    QString text = v.metaType() == QMetaType::fromType<Money>() ? QString::number(v.value<Money>().units())
                   : v.typeId() == QMetaType::QDateTime       ? v.toDateTime().toString(Qt::ISODateWithMs)
                                                               : v.toString();
    // Keeps the 70,000-character memo out of the failure messages: the first 40 characters and the
    // full length are printed.
    if (text.size() > 60)
        text = text.left(40) + QStringLiteral("...(%1 chars)").arg(text.size());
    // The type name goes in front, otherwise two values that differ in type alone would print
    // alike.
    return std::string(v.typeName()) + ":" + text.toStdString();
}

QString Missatge(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Exception& e) {
        // Messages are part of what is tested, so the text itself is returned; a call that raises
        // nothing gives a text no expectation uses.
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Every row of an SQL statement on a connection, values as the data layer reads them.
QList<QVariantList> Files(dal::Connection& connection, const QString& sql)
{
    QList<QVariantList> rows;
    dal::Query q(connection, sql);
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // recorded here and the callers check the number of rows.
    EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
    for (; !q.Eof(); q.Next())
        rows << q.Row();
    return rows;
}

// One column together with the value it must give back. The list supplies both the table
// definition and the record, so a position in it is also a field index.
struct RoundTrip {
    const char* camp;
    tZ72TipusDada tipus;
    int longitud;
    int decimals;
    QVariant valor;  // invalid: left NULL
};

std::vector<RoundTrip> RoundTrips()
{
    // 70,000 characters pass 65,535, the greatest 16-bit length, and the line breaks and tab must
    // come back as well.
    const QString memo = QStringLiteral("primera línea\nsegunda\tcon tabulador\n") + QString(70000, u'x');
    // Values that could pass for a null stand beside real nulls: an empty text, zero, midnight,
    // 1899-12-30. Limits are tried on both sides: the greatest Money is 922337203685477.5807, and
    // 12345678901234567 units lie beyond 2^53, so any step through a double would alter them.
    return {
        {"C_VACIO", tCaracter, 40, 0, QString(u""_qs)},
        {"C_SIGNOS", tCaracter, 40, 0, QStringLiteral("Ñandú 12,50 € «O'Neil» \"x\"")},
        {"C_BLANCOS", tCaracter, 40, 0, QStringLiteral("  con blancos  ")},
        {"C_NULO", tCaracter, 40, 0, QVariant()},
        {"N9_MAX", tNumeric, 9, 0, INT_MAX},
        {"N9_MIN", tNumeric, 9, 0, INT_MIN},
        {"N9_NULO", tNumeric, 9, 0, QVariant()},
        {"N12", tNumeric, 12, 0, qint64(999999999999)},
        {"N18_MAX", tNumeric, 18, 0, std::numeric_limits<qint64>::max()},
        {"N18_MIN", tNumeric, 18, 0, std::numeric_limits<qint64>::min()},
        {"N2_DEC", tNumeric, 10, 2, M(27500)},
        {"N2_NEG", tNumeric, 10, 2, M(-1)},
        {"P_CERO", tNumericPositiu, 4, 0, 0},
        {"P_DEC", tNumericPositiu, 8, 3, M(12345)},
        {"MON_MAX", tMoneda, 18, 4, M(std::numeric_limits<qint64>::max())},
        {"MON_MIN", tMoneda, 18, 4, M(std::numeric_limits<qint64>::min())},
        {"MON_17", tMoneda, 18, 4, M(12345678901234567)},  // beyond a double's exact digits
        {"MON_UNIDAD", tMoneda, 18, 4, M(1)},
        {"MON_ENTERO", tMoneda, 18, 4, M(30000)},
        {"MON_NEG", tMoneda, 18, 4, M(-9999999999999)},
        {"SUB", tSubcompte, 8, 0, 43000001},
        {"SUB_CERO", tSubcompte, 8, 0, 0},
        {"MEMO", tMemorandum, 0, 0, memo},
        {"D_DELPHI", tData, 0, 0, QDate(1899, 12, 30)},
        {"D_BISIESTO", tData, 0, 0, QDate(2024, 2, 29)},
        {"D_MAX", tData, 0, 0, QDate(9999, 12, 31)},
        {"D_NULO", tData, 0, 0, QVariant()},
        {"H_CERO", tHora, 0, 0, QTime(0, 0)},
        {"H_MAX", tHora, 0, 0, QTime(23, 59, 59, 999)},
        {"DH_MS", tDataHora, 0, 0, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 59, 123))},
        {"DH_MAX", tDataHora, 0, 0, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))},
        {"DH_ANTIGUA", tDataHora, 0, 0, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {"B_SI", tBoolea, 0, 0, true},
        {"B_NO", tBoolea, 0, 0, false},
    };
}

}  // namespace

// A row of every kind goes table -> array -> second table and back through SQL unchanged.
TEST(TaulesTemporals, EveryKindRoundTripsThroughArraysAndSql)
{
    const std::vector<RoundTrip> cases = RoundTrips();
    tZ72DefTaula def;
    def.Nom = QStringLiteral("ORIGEN");
    def.TipusBaseDades = tZ72BD_Temporal;
    for (const RoundTrip& c : cases)
        def.DefCamps.Add(QString::fromLatin1(c.camp), c.tipus, tcNormal, quint16(c.longitud), quint8(c.decimals), d_Total);

    std::unique_ptr<LocalConnection> local;
    MemoryTable* origen = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(origen);
    // The definition is reused under another name, giving a second table with the same fields in
    // the same order, as copying by position requires.
    def.Nom = QStringLiteral("DESTI");
    MemoryTable* desti = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(desti);

    ASSERT_TRUE(origen->Append());
    for (int i = 0; i < int(cases.size()); ++i)
        ASSERT_TRUE(origen->SetValue(i, cases[i].valor)) << cases[i].camp;
    ASSERT_TRUE(origen->Post()) << origen->LastError().toString().toStdString();

    // Moves back to the posted row, so what is read has been through storage and is not the edit
    // buffer.
    ASSERT_TRUE(origen->First());
    tZ72ArrayOfVariant valors;
    LlegeixRegistreAValors(*origen, valors);
    // Slot i of the array is field i, with a slot for null fields too.
    ASSERT_EQ(valors.size(), qsizetype(cases.size()));
    ASSERT_TRUE(desti->Append());
    OmpleRegistreDesDeValors(*desti, valors);
    ASSERT_TRUE(desti->Post()) << desti->LastError().toString().toStdString();
    ASSERT_TRUE(desti->First());

    // The table was made as DESTI; SQLite takes the name in any case.
    const QList<QVariantList> sql = Files(local->Connection(), QStringLiteral("SELECT * FROM desti"));
    ASSERT_EQ(sql.size(), 1);
    for (int i = 0; i < int(cases.size()); ++i) {
        const RoundTrip& c = cases[i];
        SCOPED_TRACE(c.camp);
        if (c.valor.isValid())
            EXPECT_TRUE(Same(valors[i], c.valor)) << Show(valors[i]) << " vs " << Show(c.valor);
        else
            EXPECT_TRUE(EsVariantNull(valors[i])) << Show(valors[i]);
        // A null comes back from the table and from SQL as an invalid variant, equal to c.valor,
        // while in the array it is a Null variant. That is why only the array needs the two
        // branches above.
        EXPECT_TRUE(Same(desti->Value(i), c.valor)) << Show(desti->Value(i)) << " vs " << Show(c.valor);
        EXPECT_TRUE(Same(sql[0][i], c.valor)) << Show(sql[0][i]) << " vs " << Show(c.valor);
    }
}

// A number field is 32-bit up to 9 digits, 64-bit above, currency with decimals.
TEST(TaulesTemporals, NumericFieldWidthFollowsLengthAndDecimals)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"L9", tNumeric, 9, 0},
                                                                               {"L12", tNumeric, 12, 0},
                                                                               {"D2", tNumeric, 9, 2},
                                                                               {"SUB", tSubcompte, 12, 0}}),
                                       false);
    ASSERT_TRUE(t);
    // Nine digits reach 999,999,999 and fit in 32 bits; twelve do not.
    EXPECT_EQ(t->Field(0).type, dal::FieldType::Integer);
    EXPECT_EQ(t->Field(1).type, dal::FieldType::BigInt);
    EXPECT_EQ(t->Field(2).type, dal::FieldType::Numeric);
    // Two decimals were asked for, but the field is stored with four, those of Money.
    EXPECT_EQ(t->Field(2).scale, 4);
    // A tSubcompte field is 32-bit even at length 12: the rule on length belongs to tNumeric.
    EXPECT_EQ(t->Field(3).type, dal::FieldType::Integer);

    ASSERT_TRUE(t->Append());
    // 3,000,000,000 is above 2,147,483,647, so the 32-bit field refuses it by returning false;
    // nothing is raised and the field stays null, as seen after the post.
    EXPECT_FALSE(t->SetValue(QStringLiteral("L9"), qint64(3000000000)));
    EXPECT_TRUE(t->SetValue(QStringLiteral("L12"), qint64(3000000000)));
    EXPECT_TRUE(t->SetValue(QStringLiteral("D2"), 2.75));
    ASSERT_TRUE(t->Post());
    EXPECT_TRUE(t->IsNull(0));
    EXPECT_TRUE(Same(t->Value(1), qint64(3000000000)));
    EXPECT_TRUE(Same(t->Value(2), M(27500)));
}

// Values given to a field are converted to its type, or refused leaving the field as it was.
TEST(TaulesTemporals, SetValueConvertsToTheFieldTypeOrRefuses)
{
    // camp is an index into the fields defined further down: integer, 64-bit integer, currency,
    // date, time, timestamp, boolean, text.
    struct Case {
        int camp;
        QVariant entrada;
        QVariant esperat;  // invalid: refused
    };
    // An invalid variant serves twice: it marks the case as refused and is also what the field
    // must read as afterwards, since it was set to null before.
    const QVariant refused;
    // Halves go away from zero: 2.5 gives 3, -2.5 gives -3, and 1.00005, being 10000.5 units,
    // gives 10001. A single comma is a decimal sign, while 1.234,5 with both signs is refused.
    // Range is checked after scaling: 1e16 would need 1e20 units, and 922337203685477.5808 is one
    // unit above the maximum.
    const std::vector<Case> cases = {
        {0, 2.5, 3},
        {0, -2.5, -3},
        {0, QStringLiteral(" 42 "), 42},
        {0, QStringLiteral("4,6"), 5},
        {0, M(25000), 3},
        {0, qint64(3000000000), refused},
        {0, QStringLiteral("abc"), refused},
        {0, QDate(2024, 1, 1), refused},
        {1, 1e19, refused},
        {1, QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {2, 1.00005, M(10001)},
        {2, -1.00005, M(-10001)},
        {2, 2.675, M(26750)},
        {2, QStringLiteral("2,675"), M(26750)},
        {2, QStringLiteral("-0.00005"), M(-1)},
        {2, 7, M(70000)},
        {2, QStringLiteral("1.234,5"), refused},
        {2, 1e16, refused},
        {2, QStringLiteral("922337203685477.5808"), refused},
        {3, QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {3, QStringLiteral("29/02/2024"), QDate(2024, 2, 29)},
        {3, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), QDate(2024, 3, 1)},
        {3, QStringLiteral("2023-02-29"), refused},
        {4, QStringLiteral("7:05"), QTime(7, 5)},
        {4, QDateTime(QDate(2024, 3, 1), QTime(10, 0, 1, 2)), QTime(10, 0, 1, 2)},
        {4, QStringLiteral("25:00"), refused},
        {5, QDate(2024, 3, 1), QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {5, QStringLiteral("2024-02-29 13:45:59.123"), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 59, 123))},
        {5, QStringLiteral("mañana"), refused},
        {6, QStringLiteral("S"), true},
        {6, 0, false},
        {6, QStringLiteral("quizá"), refused},
        {7, M(25000), QStringLiteral("2,5")},
        {7, 42, QStringLiteral("42")},
    };
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"I", tNumeric, 9, 0},
                                                                               {"G", tNumeric, 18, 0},
                                                                               {"M", tMoneda, 15, 2},
                                                                               {"D", tData, 0, 0},
                                                                               {"H", tHora, 0, 0},
                                                                               {"DH", tDataHora, 0, 0},
                                                                               {"B", tBoolea, 0, 0},
                                                                               {"C", tCaracter, 20, 0}}),
                                       false);
    ASSERT_TRUE(t);
    // One pending record serves all the cases and is never posted, so they test the conversion and
    // not the storage.
    ASSERT_TRUE(t->Append());
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.entrada) + " -> field " + std::to_string(c.camp));
        // Starting from null, a refused value must leave null; without this the result of the
        // previous case could be mistaken for it.
        ASSERT_TRUE(t->SetValue(c.camp, QVariant()));
        // SetValue reports a value it cannot convert by returning false, not by raising.
        EXPECT_EQ(t->SetValue(c.camp, c.entrada), c.esperat.isValid());
        EXPECT_TRUE(Same(t->Value(c.camp), c.esperat)) << Show(t->Value(c.camp));
    }
    // Leaves edit mode. From here SetValue raises, since being called outside an edit is an error
    // of the calling code and not of the value.
    t->Cancel();
    EXPECT_EQ(Missatge([&] { t->SetValue(0, 1); }), QStringLiteral("La tabla T no está en modo de edición"));
    // Asking for an unknown field by name raises as well, instead of giving an invalid value that
    // would read as null.
    EXPECT_EQ(Missatge([&] { t->Value(QStringLiteral("X")); }), QStringLiteral("Campo X no encontrado"));
}

TEST(TaulesTemporals, TypeOutsideTheKindsRaisesAndLeavesNoTable)
{
    tZ72DefTaula def = Definicio(QStringLiteral("MALA"), {{"A", tCaracter, 10, 0}});
    // A number outside the known kinds, placed after a good field, so the failure comes when part
    // of the definition has already been handled.
    def.DefCamps.Add(QStringLiteral("B"), static_cast<tZ72TipusDada>(10), tcNormal, 4, 0, d_Total);
    std::unique_ptr<LocalConnection> local;
    EXPECT_EQ(Missatge([&] { CreaTaulaTemporal(local, def, true); }), QStringLiteral("Tipo incorrecto"));
    ASSERT_TRUE(local);  // the connection exists from then on
    // Neither the connection's list nor SQLite's own catalogue may keep a trace of the failed
    // table.
    EXPECT_EQ(local->TableCount(), 0);
    EXPECT_TRUE(Files(local->Connection(), QStringLiteral("SELECT name FROM sqlite_master")).isEmpty());

    // With the bad field removed the same name works on the same connection, so the failed attempt
    // has not taken it.
    def.DefCamps.Delete(1);
    EXPECT_TRUE(CreaTaulaTemporal(local, def, false));
}

TEST(TaulesTemporals, RepeatedNameGivesNullAndLeavesTheFirstTable)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* primera = CreaTaulaTemporal(local, Definicio(QStringLiteral("LINIES"), {{"CODI", tCaracter, 10, 0}}), false);
    ASSERT_TRUE(primera);
    // Kept to check that the refused second call neither replaces nor rebuilds the connection,
    // which would invalidate primera.
    LocalConnection* creada = local.get();
    ASSERT_TRUE(primera->Append());
    ASSERT_TRUE(primera->SetValue(0, QStringLiteral("A1")));
    ASSERT_TRUE(primera->Post());

    // The name differs in case alone and the fields are others; the call answers null without
    // raising, so a caller has to check the pointer.
    EXPECT_EQ(CreaTaulaTemporal(local, Definicio(QStringLiteral("linies"), {{"ALTRE", tNumeric, 4, 0}}), true), nullptr);
    EXPECT_EQ(local.get(), creada);
    EXPECT_EQ(local->TableCount(), 1);
    // Lookup ignores case too and still finds the first table.
    EXPECT_EQ(local->Table(QStringLiteral("Linies")), primera);
    const QList<QVariantList> rows = Files(local->Connection(), QStringLiteral("SELECT * FROM LINIES"));
    ASSERT_EQ(rows.size(), 1);
    // The row posted before the clash is intact.
    EXPECT_EQ(rows[0], QVariantList{QStringLiteral("A1")});

    // A table made by SQL on the connection holds its name as well.
    ASSERT_TRUE(local->Connection().ExecSQL(QStringLiteral("CREATE TABLE PER_SQL (X INTEGER)")));
    // The connection's own list does not hold PER_SQL, so the clash has to be noticed in the
    // database itself.
    EXPECT_EQ(CreaTaulaTemporal(local, Definicio(QStringLiteral("per_sql"), {{"X", tNumeric, 4, 0}}), false), nullptr);
}

TEST(TaulesTemporals, TwoTablesJoinInOneStatement)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* articles = CreaTaulaTemporal(
        local, Definicio(QStringLiteral("ARTICLES"), {{"CODI", tCaracter, 10, 0}, {"PREU", tMoneda, 15, 4}}), false);
    MemoryTable* linies = CreaTaulaTemporal(
        local, Definicio(QStringLiteral("LINIES"), {{"CODI", tCaracter, 10, 0}, {"QUANTITAT", tNumeric, 6, 0}}), false);
    // Both tables hang from the same LocalConnection, which is what lets one statement see them
    // together.
    ASSERT_TRUE(articles && linies);
    const QList<QVariantList> preus = {{QStringLiteral("CAFE"), M(12000)}, {QStringLiteral("TE"), M(15500)}};
    for (const QVariantList& fila : preus) {
        ASSERT_TRUE(articles->Append());
        // Filling needs a pending record, hence Append before and Post after for each row.
        OmpleRegistreDesDeValors(*articles, fila);
        ASSERT_TRUE(articles->Post());
    }
    // AIGUA has no article and drops out of the join, so four lines give three rows.
    for (const QVariantList& fila : {QVariantList{QStringLiteral("TE"), 2}, QVariantList{QStringLiteral("CAFE"), 3},
                                     QVariantList{QStringLiteral("CAFE"), 1}, QVariantList{QStringLiteral("AIGUA"), 5}}) {
        ASSERT_TRUE(linies->Append());
        OmpleRegistreDesDeValors(*linies, fila);
        ASSERT_TRUE(linies->Post());
    }
    const QList<QVariantList> rows = Files(local->Connection(),
                                           QStringLiteral("SELECT l.CODI, l.QUANTITAT, a.PREU FROM LINIES l "
                                                          "JOIN ARTICLES a ON a.CODI = l.CODI ORDER BY l.CODI, l.QUANTITAT"));
    ASSERT_EQ(rows.size(), 3);
    // The price is expected as Money after the join, not as a plain number: a column keeps its
    // type through a query that renames nothing.
    const QList<QVariantList> expected = {{QStringLiteral("CAFE"), 1, M(12000)},
                                          {QStringLiteral("CAFE"), 3, M(12000)},
                                          {QStringLiteral("TE"), 2, M(15500)}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(Same(rows[r][c], expected[r][c])) << r << "," << c << ": " << Show(rows[r][c]);
}

// The fault the working tables had: floating and decimal values travelled as integers and
// timestamps as times of day.
TEST(TaulesTemporals, FloatsAndDecimalsKeepTheirFractionAndTimestampsTheirDate)
{
    dal::Connection origen;
    origen.Params() = QStringList{QStringLiteral("DriverID=SQLite")};
    ASSERT_TRUE(origen.Open());
    // The declared column types decide how the values are read back: REAL as a double, NUMERIC as
    // Money, TIMESTAMP as date and time.
    ASSERT_TRUE(origen.ExecSQL(QStringLiteral("CREATE TABLE X (F REAL, D NUMERIC(10,2), T TIMESTAMP)")));
    ASSERT_TRUE(origen.ExecSQL(QStringLiteral("INSERT INTO X VALUES (2.75, :D, :T)"),
                               {{QStringLiteral("D"), M(-12550)},
                                {QStringLiteral("T"), QDateTime(QDate(2024, 5, 17), QTime(21, 30))}}));
    dal::Query q(origen, QStringLiteral("SELECT * FROM X"));
    ASSERT_TRUE(q.Open());

    tZ72ArrayOfVariant valors;
    // The same function reads a query's current row as well as a table's.
    LlegeixRegistreAValors(q, valors);
    ASSERT_EQ(valors.size(), 3);
    // In the array 2.75 is still a double; it turns into an amount later, when it is written to
    // the working table.
    EXPECT_TRUE(Same(valors[0], 2.75)) << Show(valors[0]);
    EXPECT_TRUE(Same(valors[1], M(-12550))) << Show(valors[1]);
    EXPECT_TRUE(Same(valors[2], QDateTime(QDate(2024, 5, 17), QTime(21, 30)))) << Show(valors[2]);

    tZ72DefTaula def;
    def.Nom = QStringLiteral("COPIA");
    AfegeixCampsDeDataSet(def.DefCamps, q, false);
    ASSERT_EQ(def.DefCamps.Count(), 3);
    // The REAL column is defined as a number with four decimals. With none it would become an
    // integer field and 2.75 would lose its fraction.
    EXPECT_EQ(def.DefCamps.Items(0)->Tipus, tNumeric);
    EXPECT_EQ(def.DefCamps.Items(0)->Decimals, 4);
    EXPECT_EQ(def.DefCamps.Items(2)->Tipus, tDataHora);

    std::unique_ptr<LocalConnection> local;
    MemoryTable* copia = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(copia && copia->Append());
    OmpleRegistreDesDeValors(*copia, valors);
    ASSERT_TRUE(copia->Post());
    // 2.75 is now 27500 units: same amount, different type from the one in the array.
    EXPECT_TRUE(Same(copia->Value(0), M(27500))) << Show(copia->Value(0));
    EXPECT_TRUE(Same(copia->Value(1), M(-12550))) << Show(copia->Value(1));
    EXPECT_TRUE(Same(copia->Value(2), valors[2])) << Show(copia->Value(2));
}

// A query's result copied row by row into a working table built from its own field list.
TEST(TaulesTemporals, QueryResultCopiesIntoTableOfTheSameShape)
{
    dal::Connection origen;
    origen.Params() = QStringList{QStringLiteral("DriverID=SQLite")};
    ASSERT_TRUE(origen.Open());
    // One column for each declared type the field list has to recognise.
    ASSERT_TRUE(origen.ExecSQL(QStringLiteral(
        "CREATE TABLE DOCS (NUM INTEGER, GRAN BIGINT, TOTAL NUMERIC(15,2), PES REAL, IMPORT CURRENCY, "
        "NOM VARCHAR(30), NOTES TEXT, DATA DATE, HORA TIME, MOMENT TIMESTAMP, COBRAT BOOLEAN)")));
    // Three rows: ordinary values with one maximum, then negatives and values easily taken for
    // nulls, then nulls throughout.
    const QList<QVariantList> files = {
        {1, qint64(9000000000000), M(123455000), 0.5, M(std::numeric_limits<qint64>::max()), QStringLiteral("Peña"),
         QStringLiteral("l1\nl2"), QDate(2024, 2, 29), QTime(8, 15, 30, 250),
         QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999)), true},
        {-2, qint64(-1), M(-100), -3.1416, M(-1), QString(u""_qs), QString(u""_qs), QDate(1899, 12, 30), QTime(0, 0),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0)), false},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant()},
    };
    for (const QVariantList& f : files) {
        // The values are bound by name, P0 to P10, matching the statement's markers by position in
        // the row.
        QVariantMap p;
        for (int i = 0; i < f.size(); ++i)
            p.insert(QStringLiteral("P%1").arg(i), f[i]);
        ASSERT_TRUE(origen.ExecSQL(QStringLiteral("INSERT INTO DOCS VALUES (:P0,:P1,:P2,:P3,:P4,:P5,:P6,:P7,:P8,:P9,:P10)"), p))
            << origen.LastError().toString().toStdString();
    }

    dal::Query q(origen, QStringLiteral("SELECT * FROM DOCS ORDER BY rowid"));
    // Preparing is enough to know the fields; the query is opened further down, once the copy's
    // table exists.
    ASSERT_TRUE(q.Prepare());
    tZ72DefTaula def;
    def.Nom = QStringLiteral("COPIA");
    def.TipusBaseDades = tZ72BD_Temporal;
    AfegeixCampsDeDataSet(def.DefCamps, q, false);

    struct Esperat {
        tZ72TipusDada tipus;
        int decimals;
    };
    // In column order. REAL shares tNumeric with four decimals with NUMERIC(15,2), CURRENCY
    // becomes tMoneda, and TEXT becomes a memo where VARCHAR is a plain text.
    const std::vector<Esperat> esperats = {{tNumeric, 0}, {tNumeric, 0}, {tNumeric, 4}, {tNumeric, 4},
                                           {tMoneda, 4},  {tCaracter, 0}, {tMemorandum, 0}, {tData, 0},
                                           {tHora, 0},    {tDataHora, 0}, {tBoolea, 0}};
    ASSERT_EQ(def.DefCamps.Count(), int(esperats.size()));
    for (int i = 0; i < def.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c = def.DefCamps.Items(i);
        SCOPED_TRACE(c->NomCamp.toStdString());
        EXPECT_EQ(c->NomCamp, q.FieldName(i));
        EXPECT_EQ(c->Tipus, esperats[i].tipus);
        EXPECT_EQ(c->Decimals, esperats[i].decimals);
        // Fields taken from a dataset get read access and no constraint, whereas those defined by
        // hand in these tests use d_Total.
        EXPECT_EQ(c->Acces, d_Lectura);
        EXPECT_EQ(c->Constraints, tcNormal);
    }
    // The length comes from the declared VARCHAR(30).
    EXPECT_EQ(def.DefCamps.Find(QStringLiteral("NOM"))->Longitud, 30);

    std::unique_ptr<LocalConnection> local;
    MemoryTable* copia = CreaTaulaTemporal(local, def, true);
    ASSERT_TRUE(copia);
    ASSERT_TRUE(q.Open());
    // The array is declared once and refilled for each row; null slots must be written too, or the
    // third row would inherit values of the second.
    tZ72ArrayOfVariant valors;
    for (; !q.Eof(); q.Next()) {
        LlegeixRegistreAValors(q, valors);
        ASSERT_TRUE(copia->Append());
        OmpleRegistreDesDeValors(*copia, valors);
        ASSERT_TRUE(copia->Post()) << copia->LastError().toString().toStdString();
    }
    EXPECT_EQ(copia->RecordCount(), files.size());

    // Floats become amounts of four decimals; everything else keeps its value and type.
    QList<QVariantList> esperades = files;
    // The two REAL values are the ones that change: 0.5 becomes 5000 units and -3.1416 becomes
    // -31416.
    esperades[0][3] = M(5000);
    esperades[1][3] = M(-31416);
    const QList<QVariantList> copiades = Files(local->Connection(), QStringLiteral("SELECT * FROM COPIA"));
    ASSERT_EQ(copiades.size(), esperades.size());
    for (int r = 0; r < copiades.size(); ++r)
        for (int c = 0; c < int(esperats.size()); ++c)
            EXPECT_TRUE(Same(copiades[r][c], esperades[r][c]))
                << "row " << r << " " << q.FieldName(c).toStdString() << ": " << Show(copiades[r][c]) << " vs "
                << Show(esperades[r][c]);
    // The table was created with true as the last argument and carries a container with its
    // definition.
    ASSERT_TRUE(copia->Container());
    EXPECT_EQ(copia->Container()->DefTaula.DefCamps.Count(), def.DefCamps.Count());
}

TEST(TaulesTemporals, FieldListRenamesRepeatedNamesOrSkipsThem)
{
    std::unique_ptr<LocalConnection> local;
    // Both tables stay empty: the field list comes from the prepared query and needs no rows.
    ASSERT_TRUE(CreaTaulaTemporal(local, Definicio(QStringLiteral("A"), {{"CODI", tCaracter, 10, 0}}), false));
    ASSERT_TRUE(CreaTaulaTemporal(local, Definicio(QStringLiteral("B"), {{"CODI", tCaracter, 12, 0}, {"NOM", tCaracter, 30, 0}}), false));
    dal::Query q(local->Connection(), QStringLiteral("SELECT a.CODI, b.CODI, b.NOM FROM A a JOIN B b ON a.CODI = b.CODI"));
    ASSERT_TRUE(q.Prepare());

    tZ72DefinicioCamps camps;
    // A field already in the list, in lower case and of another type, so that both CODI columns of
    // the query clash with it.
    camps.Add(QStringLiteral("codi"), tNumeric, tcPrimarykey, 6, 0, d_Total);
    // With true a clash is renamed by adding a number: codi is taken, so the first CODI becomes
    // CODI_1 and the second, finding that taken too, CODI_2. The lengths 10 and 12 show which
    // table each came from.
    AfegeixCampsDeDataSet(camps, q, true);
    ASSERT_EQ(camps.Count(), 4);
    EXPECT_EQ(camps.Items(1)->NomCamp, QStringLiteral("CODI_1"));
    EXPECT_EQ(camps.Items(1)->Longitud, 10);
    EXPECT_EQ(camps.Items(2)->NomCamp, QStringLiteral("CODI_2"));
    EXPECT_EQ(camps.Items(2)->Longitud, 12);
    EXPECT_EQ(camps.Items(3)->NomCamp, QStringLiteral("NOM"));

    tZ72DefinicioCamps sensereanomenar;
    sensereanomenar.Add(QStringLiteral("CODI"), tNumeric, tcNormal, 6, 0, d_Total);
    // With false a repeated name is skipped: both CODI columns are left out, the numeric field
    // stays as it was and NOM alone is added.
    AfegeixCampsDeDataSet(sensereanomenar, q, false);
    ASSERT_EQ(sensereanomenar.Count(), 2);
    EXPECT_EQ(sensereanomenar.Items(0)->Tipus, tNumeric);
    EXPECT_EQ(sensereanomenar.Items(1)->NomCamp, QStringLiteral("NOM"));
}

// Values start at the field of the table's tag; nulls, missing and unreadable values leave
// their fields alone.
TEST(TaulesTemporals, FillingStartsAtTheTagAndSkipsWhatItCannotWrite)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local,
                                       Definicio(QStringLiteral("T"), {{"ID", tNumeric, 9, 0},
                                                                       {"NOM", tCaracter, 20, 0},
                                                                       {"QUANT", tNumeric, 9, 0},
                                                                       {"PREU", tMoneda, 15, 4},
                                                                       {"DATA", tData, 0, 0}},
                                                  1),
                                       false);
    ASSERT_TRUE(t);
    // The 1 given to Definicio arrives here, so filling leaves ID alone.
    EXPECT_EQ(t->Tag(), 1);
    // Without a pending record filling raises, with the same message as SetValue.
    EXPECT_EQ(Missatge([&] { OmpleRegistreDesDeValors(*t, {1}); }), QStringLiteral("La tabla T no está en modo de edición"));

    ASSERT_TRUE(t->Append());
    // Values set beforehand, to tell a field left alone from one overwritten with null.
    ASSERT_TRUE(t->SetValue(0, 7));
    ASSERT_TRUE(t->SetValue(1, QStringLiteral("antes")));
    ASSERT_TRUE(t->SetValue(4, QDate(2024, 1, 1)));
    // Slot 0 goes to field 1: the Null leaves NOM as antes, the unreadable text leaves QUANT null,
    // and 3,5 puts 35000 units in PREU. No slot is left for DATA, which keeps its date.
    OmpleRegistreDesDeValors(*t, {VariantNull(), QStringLiteral("no es número"), QStringLiteral("3,5")});
    ASSERT_TRUE(t->Post());
    EXPECT_TRUE(Same(t->Value(0), 7));
    EXPECT_TRUE(Same(t->Value(1), QStringLiteral("antes")));
    EXPECT_TRUE(t->IsNull(2));
    EXPECT_TRUE(Same(t->Value(3), M(35000)));
    EXPECT_TRUE(Same(t->Value(4), QDate(2024, 1, 1)));

    // Reading fills every field from slot 0 and grows a short array.
    tZ72ArrayOfVariant valors{QStringLiteral("x")};
    // Reading does not apply the tag: five fields give five slots from slot 0, and the old content
    // x is replaced by the ID.
    LlegeixRegistreAValors(*t, valors);
    ASSERT_EQ(valors.size(), 5);
    EXPECT_TRUE(Same(valors[0], 7));
    EXPECT_TRUE(EsVariantNull(valors[2]));
}

TEST(TaulesTemporals, RecordsEditDeleteAndNavigateInInsertionOrder)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"N", tNumeric, 9, 0}}), false);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->IsEmpty());
    // First succeeds on an empty table and leaves it at Eof; Edit returns false because there is
    // no row to edit.
    ASSERT_TRUE(t->First());
    EXPECT_TRUE(t->Eof());
    EXPECT_FALSE(t->Edit());

    for (int n : {30, 10, 20}) {
        // From the second turn on, Append finds a pending record and posts it before starting a
        // new one.
        ASSERT_TRUE(t->Append());
        ASSERT_TRUE(t->SetValue(0, n));
    }
    // Appending posted each pending record; the last one is still pending.
    EXPECT_EQ(t->RecordCount(), 2);
    ASSERT_TRUE(t->Post());
    // Written behind the table's back; it appears in the walk because First reads the rows again.
    ASSERT_TRUE(local->Connection().ExecSQL(QStringLiteral("INSERT INTO T VALUES (40)")));

    auto contents = [&] {
        QVariantList seen;
        // Every call ends at Eof, so the steps that follow begin with First.
        for (t->First(); !t->Eof(); t->Next())
            seen << t->Value(0);
        return seen;
    };
    // The order is that of insertion: 10 stays behind 30.
    EXPECT_EQ(contents(), (QVariantList{30, 10, 20, 40}));

    ASSERT_TRUE(t->First());
    ASSERT_TRUE(t->Next());
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->SetValue(0, 11));
    ASSERT_TRUE(t->Post());
    ASSERT_TRUE(t->Next());
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->SetValue(0, 99));
    t->Cancel();
    // After Cancel the field shows the stored 20 and not the 99 typed in.
    EXPECT_TRUE(Same(t->Value(0), 20));
    ASSERT_TRUE(t->Delete());
    // Deleting makes the following row current, so a loop that deletes must not call Next as well
    // or it would skip one.
    EXPECT_TRUE(Same(t->Value(0), 40));
    EXPECT_EQ(contents(), (QVariantList{30, 11, 40}));

    // Frees the table object and drops its SQL table; t must not be used afterwards. The name can
    // then be taken again, as the last line shows.
    local->FreeTable(t);
    EXPECT_EQ(local->TableCount(), 0);
    EXPECT_TRUE(Files(local->Connection(), QStringLiteral("SELECT name FROM sqlite_master")).isEmpty());
    EXPECT_TRUE(CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"N", tNumeric, 9, 0}}), false));
}

// The row count is kept between reads; whatever changes the table's rows on the connection (its own
// records, SQL, a rolled-back transaction, the table dropped and made again) shows in the next count.
TEST(TaulesTemporals, RecordCountFollowsEveryChangeOfTheRows)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"N", tNumeric, 9, 0}}), false);
    ASSERT_TRUE(t);
    dal::Connection& c = local->Connection();
    // The reference for the kept count: a fresh COUNT(*) through SQL, or -1 when the query gives
    // no row, which no step expects.
    auto counted = [&] {
        const QList<QVariantList> rows = Files(c, QStringLiteral("SELECT COUNT(*) FROM T"));
        return rows.isEmpty() ? qint64(-1) : rows.first().value(0).toLongLong();
    };
    auto insert = [&](int n) {
        // A fatal assertion inside a lambda leaves the lambda alone; the count checked after the
        // step then shows the failure.
        ASSERT_TRUE(t->Append());
        ASSERT_TRUE(t->SetValue(0, n));
        ASSERT_TRUE(t->Post());
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        qint64 expected;
    };
    // Each step starts from the rows of the one before: 0, then 1 2 3, then 4 added, then 3 and 4
    // removed, then the first one deleted, leaving a single row.
    const std::vector<Step> steps = {
        {"empty", [] {}, 0},
        {"own records", [&] { insert(1); insert(2); insert(3); }, 3},
        {"SQL insert", [&] { ASSERT_TRUE(c.ExecSQL(QStringLiteral("INSERT INTO T VALUES (4)"))); }, 4},
        {"SQL delete", [&] { ASSERT_TRUE(c.ExecSQL(QStringLiteral("DELETE FROM T WHERE N > 2"))); }, 2},
        {"own delete", [&] { ASSERT_TRUE(t->First()); ASSERT_TRUE(t->Delete()); }, 1},
        {"rolled back", [&] {
             ASSERT_TRUE(c.StartTransaction());
             ASSERT_TRUE(c.ExecSQL(QStringLiteral("INSERT INTO T VALUES (5)")));
             // Asked in mid-transaction on purpose: the count of 2 is now the kept one, and the
             // rollback has to make it void as well.
             EXPECT_EQ(t->RecordCount(), 2);
             ASSERT_TRUE(c.Rollback());
         }, 1},
        {"dropped and made again", [&] {
             // The object t outlives the drop, as it refers to its table by name, and counts the
             // three rows of the new one.
             ASSERT_TRUE(c.ExecSQL(QStringLiteral("DROP TABLE T")));
             ASSERT_TRUE(c.ExecSQL(QStringLiteral("CREATE TABLE T (N NUMERIC(9,0))")));
             ASSERT_TRUE(c.ExecSQL(QStringLiteral("INSERT INTO T VALUES (7), (8), (9)")));
         }, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(t->RecordCount(), s.expected);
        // A second call without a change in between, so the kept count is also held against SQL.
        EXPECT_EQ(t->RecordCount(), counted());
    }
    // Reads leave the count where it was, and a table of another connection keeps its own.
    const qint64 version = c.DataVersion();
    EXPECT_GE(version, 0);
    EXPECT_EQ(counted(), 3);
    EXPECT_EQ(c.DataVersion(), version);
    std::unique_ptr<LocalConnection> other;
    MemoryTable* u = CreaTaulaTemporal(other, Definicio(QStringLiteral("T"), {{"N", tNumeric, 9, 0}}), false);
    ASSERT_TRUE(u);
    // The versions of two connections differ even though both tables are called T, so a count kept
    // for one cannot be matched by the other.
    EXPECT_NE(other->Connection().DataVersion(), c.DataVersion());
    EXPECT_EQ(u->RecordCount(), 0);
    EXPECT_EQ(t->RecordCount(), 3);
}

// Rows read in blocks: a walk over many blocks, forward and back, sees each row as it stands on the
// connection; a change made by SQL between two reads shows in the next one, a row deleted by SQL reads as
// all null, and a row SQL added is not among the table's rows until First.
TEST(TaulesTemporals, ReadingAcrossBlocksSeesEveryChangeOfTheRows)
{
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"N", tNumeric, 9, 0}, {"S", tCaracter, 20, 0}}), false);
    ASSERT_TRUE(t);
    dal::Connection& c = local->Connection();
    constexpr int kRows = 1000;
    // One transaction around the thousand inserts avoids a commit per row.
    ASSERT_TRUE(c.StartTransaction());
    for (int n = 0; n < kRows; ++n) {
        // Append posts the record of the previous turn; the last one needs the Post after the
        // loop, and that has to come before the commit.
        ASSERT_TRUE(t->Append());
        ASSERT_TRUE(t->SetValue(0, n));
        ASSERT_TRUE(t->SetValue(1, QStringLiteral("r%1").arg(n)));
    }
    ASSERT_TRUE(t->Post());
    ASSERT_TRUE(c.Commit());

    int seen = 0;
    for (t->First(); !t->Eof(); t->Next(), ++seen) {
        // N equals the row's position, so a block loaded at the wrong place or a row given twice
        // shows at once.
        ASSERT_TRUE(Same(t->Value(0), seen)) << seen;
        ASSERT_EQ(t->Value(1).toString(), QStringLiteral("r%1").arg(seen));
    }
    EXPECT_EQ(seen, kRows);
    // Back one row at every step, as a report does, and jumps across the table both ways.
    for (int pos : {999, 998, 500, 499, 3, 0, 700, 260, 259, 256, 255, 999}) {
        // GotoRecNo counts from zero. The positions include neighbours such as 256 and 255,
        // visited backwards, and long jumps in both directions.
        ASSERT_TRUE(t->GotoRecNo(pos));
        EXPECT_TRUE(Same(t->Value(0), pos)) << pos;
    }

    // pos is the row read after the change, and an invalid expected value stands for a row that
    // reads as null.
    struct Step {
        const char* what;
        const char* sql;
        int pos;
        QVariant expected;
    };
    // Rows 410, 411 and 412 lie side by side, so a block already loaded for one holds the old
    // content of the next. In the last step the table stands on its final row, 999, and must not
    // take up the added one.
    const std::vector<Step> steps = {
        {"updated by SQL", "UPDATE T SET N = -N WHERE N BETWEEN 400 AND 420", 410, -410},
        {"updated next to the one read", "UPDATE T SET N = 5000 WHERE S = 'r411'", 411, 5000},
        {"deleted by SQL", "DELETE FROM T WHERE S = 'r412'", 412, QVariant()},
        {"added by SQL, not a row yet", "INSERT INTO T (N, S) VALUES (7777, 'x')", 999, 999},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Stops one row short of the target before the SQL runs, so the row is likely to be in
        // memory already and Next must notice that it has changed.
        ASSERT_TRUE(t->GotoRecNo(s.pos - 1));
        ASSERT_TRUE(c.ExecSQL(QString::fromLatin1(s.sql)));
        ASSERT_TRUE(t->Next());
        EXPECT_TRUE(Same(t->Value(0), s.expected)) << Show(t->Value(0));
    }
    // Still at position 999: the row with 7777 exists in SQL, but the table does not count it
    // among its rows yet.
    EXPECT_FALSE(t->Next());
    // An edit of the table's own shows when the row is read again, its cancelled edit does not.
    ASSERT_TRUE(t->GotoRecNo(600));
    // Two neighbouring rows are edited, one posted and one cancelled; going away and back makes
    // both be read again.
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->SetValue(0, 66));
    ASSERT_TRUE(t->Post());
    ASSERT_TRUE(t->GotoRecNo(601));
    ASSERT_TRUE(t->Edit());
    ASSERT_TRUE(t->SetValue(0, 67));
    t->Cancel();
    ASSERT_TRUE(t->GotoRecNo(600));
    EXPECT_TRUE(Same(t->Value(0), 66));
    ASSERT_TRUE(t->Next());
    EXPECT_TRUE(Same(t->Value(0), 601));
    // First reads the rows again: the deleted one has gone and the added one is the last.
    QVariantList all;
    for (t->First(); !t->Eof(); t->Next())
        all << t->Value(0);
    // One row deleted and one added leave a thousand.
    ASSERT_EQ(all.size(), kRows);
    EXPECT_TRUE(Same(all.at(410), -410));
    EXPECT_TRUE(Same(all.at(411), 5000));
    // With row 412 gone the next one moves up into its place; it was 413 and the first update,
    // which covered 400 to 420, made it negative.
    EXPECT_TRUE(Same(all.at(412), -413));
    EXPECT_TRUE(Same(all.last(), 7777));
}

namespace {

// Same type and value, and a text null or empty alike in both (QVariant compares them equal).
bool Identical(const QVariant& a, const QVariant& b)
{
    // A null QString and an empty one compare equal, so Same would not notice a text field that
    // turned from null to empty.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString && a.toString().isNull() != b.toString().isNull())
        return false;
    return Same(a, b);
}

// Every field of the current records of two tables of the same fields is identical.
void ExpectSameRecord(const MemoryTable& a, const MemoryTable& b, const std::string& where)
{
    // Without equal field counts the indexes of the loop would not correspond, so this check is
    // fatal.
    ASSERT_EQ(a.FieldCount(), b.FieldCount());
    for (int i = 0; i < a.FieldCount(); ++i)
        EXPECT_TRUE(Identical(a.Value(i), b.Value(i)))
            << where << " " << a.Field(i).name.toStdString() << ": " << Show(a.Value(i)) << " / " << Show(b.Value(i));
}

// The walk of a table from its first row, every row's values.
QList<QVariantList> Walk(MemoryTable& t)
{
    QList<QVariantList> rows;
    // Starts with First and ends at Eof, which moves the table; callers that need a row go to it
    // afterwards.
    for (t.First(); !t.Eof(); t.Next()) {
        QVariantList row;
        for (int i = 0; i < t.FieldCount(); ++i)
            row << t.Value(i);
        rows << row;
    }
    return rows;
}

void ExpectSameRows(const QList<QVariantList>& a, const QList<QVariantList>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (qsizetype r = 0; r < a.size(); ++r) {
        ASSERT_EQ(a[r].size(), b[r].size()) << what;
        // Fatal at the first difference: one wrong row would otherwise be followed by hundreds of
        // messages.
        for (qsizetype i = 0; i < a[r].size(); ++i)
            ASSERT_TRUE(Identical(a[r][i], b[r][i])) << what << " row " << r << " field " << i << ": " << Show(a[r][i])
                                                      << " / " << Show(b[r][i]);
    }
}

}  // namespace

// Rows kept in the process read exactly as the same rows through SQL, across several of the SQL
// table's blocks, with nulls and every kind; the first use of the connection's SQL gives the
// table all of them, the current record where it was.
TEST(TaulesTemporals, RowsKeptInTheProcessReadAsTheSqlTableGivesThemBack)
{
    // The plain round trips, followed by values that have to be converted, so rows kept in the
    // process must pass through the same conversion as those sent to SQL.
    std::vector<RoundTrip> cases = RoundTrips();
    // Values given in other types, converted on the way in.
    const std::vector<RoundTrip> conversions = {
        {"V_ENTERO_TEXTO", tNumeric, 9, 0, QStringLiteral(" 42 ")},
        {"V_IMPORTE_REAL", tMoneda, 18, 4, 2.675},
        {"V_FECHA_TEXTO", tData, 0, 0, QStringLiteral("2024-03-01")},
        {"V_LOGICO_TEXTO", tBoolea, 0, 0, QStringLiteral("S")},
        {"V_MEMO_BYTES", tMemorandum, 0, 0, QByteArray("bytes \xc3\xb1")},
        {"V_TEXTO_IMPORTE", tCaracter, 40, 0, M(12345)},
        {"V_TEXTO_NULO", tCaracter, 40, 0, QString()},
        {"V_FECHAHORA_FECHA", tDataHora, 0, 0, QDate(2026, 12, 19)},
        {"V_INCONVERTIBLE", tNumeric, 9, 0, QStringLiteral("abc")},
    };
    cases.insert(cases.end(), conversions.begin(), conversions.end());
    // R holds the row number and sits in front, so case c is field c + 1.
    tZ72DefTaula def = Definicio(QStringLiteral("P"), {{"R", tNumeric, 9, 0}});
    for (const RoundTrip& c : cases)
        def.DefCamps.Add(QString::fromLatin1(c.camp), c.tipus, tcNormal, quint16(c.longitud), quint8(c.decimals), d_Total);
    std::unique_ptr<LocalConnection> local;
    MemoryTable* p = CreaTaulaTemporal(local, def, false);
    // Q gets the same fields and rows but never keeps them in the process: it is the yardstick for
    // P at every stage.
    def.Nom = QStringLiteral("Q");
    MemoryTable* q = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(p && q);
    // Has to come before the first row, since a table that already has rows keeps them in SQL.
    ASSERT_TRUE(p->KeepRowsInProcess());
    EXPECT_TRUE(p->RowsInProcess());
    EXPECT_FALSE(q->RowsInProcess());

    // 600 rows, past two blocks the SQL table reads at once; each field null on one row in seven.
    constexpr int kRows = 600;
    const int n = int(cases.size());
    for (int r = 0; r < kRows; ++r) {
        QVariantList values{r};
        // The nulls shift by one column per row: in row 0 cases 0, 7 and 14 are null, in row 1
        // cases 6, 13 and 20. Nulls and values thus alternate in every column.
        for (int c = 0; c < n; ++c)
            values << ((r + c) % 7 == 0 ? VariantNull() : cases[size_t(c)].valor);
        if (r % 2 == 0) {
            // Field by field on both tables.
            for (MemoryTable* t : {p, q}) {
                ASSERT_TRUE(t->Append());
                // The result is not asserted, because abc for V_INCONVERTIBLE is refused by both
                // tables; what counts is that the field ends up null in both.
                for (int i = 0; i < values.size(); ++i)
                    t->SetValue(i, values[i]);
                ASSERT_TRUE(t->Post()) << t->LastError().message.toStdString();
            }
        } else {
            // A whole record on one, the array filling on the other.
            ASSERT_TRUE(p->AppendRecord(values)) << p->LastError().message.toStdString();
            ASSERT_TRUE(q->Append());
            OmpleRegistreDesDeValors(*q, values);
            ASSERT_TRUE(q->Post());
        }
        // After Post the record just written is current in both tables, so the comparison needs no
        // move.
        ExpectSameRecord(*p, *q, "posted " + std::to_string(r));
    }
    // Q has been writing to the same SQLite connection all along, and that does not push P's rows
    // out of the process.
    EXPECT_TRUE(p->RowsInProcess());
    EXPECT_EQ(p->RecordCount(), kRows);
    ExpectSameRows(Walk(*p), Walk(*q), "walked");

    // Back one row, as a report steps, and jumps both ways.
    for (int pos : {599, 598, 300, 299, 256, 255, 0, 1, 450}) {
        ASSERT_TRUE(p->GotoRecNo(pos));
        ASSERT_TRUE(q->GotoRecNo(pos));
        EXPECT_EQ(p->RecNo(), pos);
        ExpectSameRecord(*p, *q, "at " + std::to_string(pos));
    }
    // Positions run from 0 to 599, so 600 is refused.
    EXPECT_FALSE(p->GotoRecNo(kRows));
    // Changes and deletions of the table's own, in the process.
    for (MemoryTable* t : {p, q}) {
        ASSERT_TRUE(t->GotoRecNo(10));
        ASSERT_TRUE(t->Edit());
        ASSERT_TRUE(t->SetValue(QStringLiteral("C_SIGNOS"), QStringLiteral("cambiado")));
        // Setting a null over a value is a change like any other and must be kept apart from
        // leaving the field alone.
        ASSERT_TRUE(t->SetValue(QStringLiteral("MON_UNIDAD"), VariantNull()));
        ASSERT_TRUE(t->Post());
        ASSERT_TRUE(t->GotoRecNo(11));
        ASSERT_TRUE(t->Edit());
        ASSERT_TRUE(t->SetValue(QStringLiteral("N9_MAX"), 5));
        // The 5 must not appear in the comparison of the rows further down.
        t->Cancel();
        ASSERT_TRUE(t->GotoRecNo(20));
        ASSERT_TRUE(t->Delete());
        // The first deletion leaves 599 rows, so the last one is at position 598.
        ASSERT_TRUE(t->GotoRecNo(kRows - 2));
        ASSERT_TRUE(t->Delete());  // the last row: the one before it becomes current
    }
    ExpectSameRecord(*p, *q, "after deleting the last");
    EXPECT_EQ(p->RecNo(), q->RecNo());
    EXPECT_EQ(p->RecordCount(), kRows - 2);
    // Editing, cancelling and deleting are done on the kept rows; none of them sends the table to
    // SQL.
    EXPECT_TRUE(p->RowsInProcess());
    ExpectSameRows(Walk(*p), Walk(*q), "after changes");

    // Something reaches the connection's SQL: the table gets every row, in order, and stays where it was.
    ASSERT_TRUE(p->GotoRecNo(333));
    ASSERT_TRUE(q->GotoRecNo(333));
    // Asking for the connection is enough: from here a caller could run any statement, so P's rows
    // are written to SQL at this point, before the reference is used.
    dal::Connection& c = local->Connection();
    EXPECT_FALSE(p->RowsInProcess());
    // The position survives the change from kept rows to SQL rows, and the Next further down goes
    // on from it.
    EXPECT_EQ(p->RecNo(), 333);
    ExpectSameRecord(*p, *q, "after the SQL table was written");
    // Ordered by rowid, which shows that P's rows were written in their own sequence, without the
    // two deleted ones.
    ExpectSameRows(Files(c, QStringLiteral("SELECT * FROM P ORDER BY rowid")), Files(c, QStringLiteral("SELECT * FROM Q ORDER BY rowid")),
                   "read by SQL");
    ASSERT_TRUE(p->Next());
    ASSERT_TRUE(q->Next());
    ExpectSameRecord(*p, *q, "next after the SQL table was written");
    // From then on the table is SQL's: a change made by SQL is seen.
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE P SET N9_MAX = -7 WHERE R = 100")));
    // The same statement on Q keeps the two tables comparable; row 100 is not among those edited
    // or deleted before.
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("UPDATE Q SET N9_MAX = -7 WHERE R = 100")));
    ExpectSameRows(Walk(*p), Walk(*q), "walked through SQL");
    EXPECT_EQ(p->RecordCount(), kRows - 2);
}

// A value the process cannot keep as SQL would give it back, or a row past the table's limit,
// writes the table's rows to SQL at once; a table that already has rows keeps them in SQL.
TEST(TaulesTemporals, ValuesTheProcessCannotKeepExactlyGiveTheTableItsSqlRows)
{
    struct Case {
        const char* what;
        tZ72TipusDada tipus;
        QVariant valor;
    };
    // These values pass the field's conversion but have no exact return from SQL: zone and offset
    // belong to the QDateTime itself, the date needs five digits for its year, and the lone
    // surrogate is half of a UTF-16 pair, which UTF-8 cannot encode.
    const std::vector<Case> cases = {
        {"a timestamp in UTC", tDataHora, QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC)},
        {"a timestamp at an offset", tDataHora, QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::OffsetFromUTC, 3600)},
        {"a date past the year 9999", tData, QDate(10000, 1, 1)},
        {"a text with a lone surrogate", tCaracter, QString(QChar(0xD800)) + QStringLiteral("x")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::unique_ptr<LocalConnection> local;
        MemoryTable* p = CreaTaulaTemporal(local, Definicio(QStringLiteral("P"), {{"N", tNumeric, 9, 0}, {"V", k.tipus, 40, 0}}), false);
        MemoryTable* q = CreaTaulaTemporal(local, Definicio(QStringLiteral("Q"), {{"N", tNumeric, 9, 0}, {"V", k.tipus, 40, 0}}), false);
        ASSERT_TRUE(p && q);
        ASSERT_TRUE(p->KeepRowsInProcess());
        // An ordinary value of the same kind for the rows around the special one, so that nothing
        // else causes the change to SQL.
        const QVariant normal = k.tipus == tCaracter ? QVariant(QStringLiteral("normal"))
                                : k.tipus == tData   ? QVariant(QDate(2026, 1, 2))
                                                     : QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
        for (MemoryTable* t : {p, q}) {
            ASSERT_TRUE(t->AppendRecord({1, normal}));
            // Row 1 is still kept in the process when this one arrives: P has to write row 1 to
            // SQL, then this row, and row 3 goes there directly. The walk checks that all three
            // are in order.
            ASSERT_TRUE(t->AppendRecord({2, k.valor}));
            ASSERT_TRUE(t->AppendRecord({3, normal}));
        }
        EXPECT_FALSE(p->RowsInProcess());
        EXPECT_EQ(p->RecordCount(), 3);
        ExpectSameRows(Walk(*p), Walk(*q), k.what);
        // Once in SQL, the table stays there.
        EXPECT_FALSE(p->KeepRowsInProcess());
        EXPECT_FALSE(p->RowsInProcess());
    }
    // Past its limit of values the table writes its rows to SQL, and the rest go there.
    {
        std::unique_ptr<LocalConnection> local;
        MemoryTable* p = CreaTaulaTemporal(local, Definicio(QStringLiteral("P"), {{"N", tNumeric, 9, 0}, {"S", tCaracter, 20, 0}}), false);
        MemoryTable* q = CreaTaulaTemporal(local, Definicio(QStringLiteral("Q"), {{"N", tNumeric, 9, 0}, {"S", tCaracter, 20, 0}}), false);
        ASSERT_TRUE(p && q);
        // The limit counts values, not rows: twelve rows make 24, and a thirteenth would make 26.
        ASSERT_TRUE(p->KeepRowsInProcess(25));  // 12 rows of 2 values
        for (int r = 0; r < 30; ++r) {
            for (MemoryTable* t : {p, q}) {
                // Rows are added in both ways in turn, so the limit is seen to hold in a table
                // filled by AppendRecord and by Append with Post.
                if (r % 2 == 0) {
                    ASSERT_TRUE(t->AppendRecord({r, QStringLiteral("r%1").arg(r)}));
                } else {
                    ASSERT_TRUE(t->Append());
                    ASSERT_TRUE(t->SetValue(0, r));
                    ASSERT_TRUE(t->Post());
                }
            }
            // Rows 0 to 11 fit. With r at 12, the thirteenth row, P goes over to SQL and stays
            // there for the remaining ones.
            EXPECT_EQ(p->RowsInProcess(), r < 12) << r;
        }
        EXPECT_EQ(p->RecordCount(), 30);
        ExpectSameRows(Walk(*p), Walk(*q), "past the limit");
        // The twelve rows moved and the eighteen written directly must form one unbroken sequence
        // by rowid.
        ExpectSameRows(Files(local->Connection(), QStringLiteral("SELECT * FROM P ORDER BY rowid")),
                       Files(local->Connection(), QStringLiteral("SELECT * FROM Q ORDER BY rowid")), "past the limit, by SQL");
    }
    // A table that has rows already (here put by SQL) keeps them there.
    std::unique_ptr<LocalConnection> local;
    MemoryTable* t = CreaTaulaTemporal(local, Definicio(QStringLiteral("T"), {{"N", tNumeric, 9, 0}}), false);
    ASSERT_TRUE(local->Connection().ExecSQL(QStringLiteral("INSERT INTO T (N) VALUES (1)")));
    // A refusal is a plain false and the table goes on working from SQL, so a caller may ignore
    // the result.
    EXPECT_FALSE(t->KeepRowsInProcess());
    EXPECT_FALSE(t->RowsInProcess());
    ASSERT_TRUE(t->First());
    EXPECT_TRUE(Same(t->Value(0), 1));
}
