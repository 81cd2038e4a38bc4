// The steps a report statement goes through before it runs, each adapted statement run on the
// company database of every engine.
#include "EmpresaProva.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Exception.h"

#include <QDate>

namespace {

using empresaprova::EmpresaProva;

// A value as a test compares it: numbers by their real value, texts without trailing blanks.
QString Text(const QVariant& v) {
    // A missing row gets its own text so that it cannot be mistaken for an empty value.
    if (!v.isValid()) return QStringLiteral("<no row>");
    // Money is a type registered at run time, so its id cannot be a case label and it is tested
    // before the switch. The 'g' format drops trailing zeros, so the same number reads alike
    // whether an engine returns it as Money, integer or double.
    if (v.metaType() == QMetaType::fromType<Money>()) return QString::number(v.value<Money>().toDouble(), 'g', 15);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    default: break;
    }
    // Fixed-length text columns can come back padded with blanks to their full width.
    QString t = v.toString();
    while (t.endsWith(u' ')) t.chop(1);
    return t;
}

// The reference points into the list passed in and is valid only as long as that list. An unknown
// name throws, as there is nothing to refer to.
const tZ72DefTaula& Taula(const tZ72DefTaules& taules, const char* nom) {
    for (const tZ72DefTaula& t : taules)
        if (t.Nom == QLatin1String(nom)) return t;
    throw Exception(QStringLiteral("no table %1").arg(QLatin1String(nom)));
}

// Builds the options from name and value pairs. The cases below write the names in a different
// case from the placeholders on purpose, as with "fecha" for [FECHA].
tZ72Opcions Opcions(std::initializer_list<std::pair<const char*, QVariant>> valors) {
    tZ72Opcions o;
    for (const auto& [clau, valor] : valors) o.fPosaValorOpcio(QString::fromLatin1(clau), valor);
    return o;
}

// Five invoices whose names hold an apostrophe, an accented letter, a backslash and a text that
// looks like a placeholder, so an answer quoted wrongly changes the count a case expects. Adapta
// chains the steps under test.
class ReportSqlAdaptation : public EmpresaProva {
protected:
    void SetUp() override {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        struct Fila {
            const char* serie;
            int numero;
            QDate data;
            double import;
            const char* nom;
            const char* nif;
        };
        // The expected counts depend on these rows: amounts above 1.5 are 100.25, 12.5 and 2,
        // which gives 3, and numbers below 3 give 2. Adding or changing a row means going through
        // the cases again.
        const Fila files[] = {
            {"A", 1, QDate(2019, 1, 3), 100.25, "O'Brien", "12.5"},
            {"B", 2, QDate(2024, 2, 29), -7.5, "Núñez", "x"},
            {"C", 3, QDate(2024, 3, 1), 12.5, "x' OR '1'='1", ""},
            {"D", 4, QDate(2024, 3, 2), 1, "\\' OR 1=1 --", ""},
            {"E", 5, QDate(2024, 3, 3), 2, "[sql]", ""},
        };
        // Every value is bound, so the names are stored exactly as written, without help from the
        // quoting under test.
        for (const Fila& f : files)
            Executa(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_B_IMPO1,F_NOM_CLPR,F_NIF_CLPR,"
                                   "F_STATUS) VALUES ('C',:S,:N,:D,:I,:NOM,:NIF,2)"),
                    {{"S", QString::fromLatin1(f.serie)}, {"N", f.numero}, {"D", f.data},
                     {"I", QVariant::fromValue(Money::fromDouble(f.import))}, {"NOM", QString::fromUtf8(f.nom)},
                     {"NIF", QString::fromLatin1(f.nif)}});
    }

    // The four steps in their order, on the test's company.
    QString Adapta(const QString& sql, const tZ72Opcions& opcions) {
        // The options go first because they can bring in SQL that the later steps must also
        // translate. The read-only step goes last because it judges the finished statement:
        // "[sql]" becomes a SELECT only once its option has been put in.
        return AdataSQLaNomesLectura(AdaptaSQLaMySQL(AdaptaSQLaFnQ8(AdaptaSQLSegonsOpcions(sql, opcions), &context), &context));
    }
};

// A null adaptatMySQL means that both engines run the same text.
struct Cas {
    const char* sql;
    tZ72Opcions opcions;
    const char* adaptat;       // the statement that runs (both engines)
    const char* adaptatMySQL;  // on MySQL when it differs ("{ANT}" stands for the previous year's database)
    const char* valor;         // first column of the first row; nullptr: the statement is emptied
};

// Each case is checked twice: the exact text pins what the steps produce, and the value shows that
// the engine accepts that text and reads it as intended.
TEST_P(ReportSqlAdaptation, EveryAdaptedStatementRunsOnTheEngine) {
    // The Firebird form of STRING_TO_REAL tests the column before the cast, so a null, blank or
    // non-numeric text such as "x" gives 0 instead of a conversion error.
    const QString fnQ8Firebird = QStringLiteral(
        "IIF((NOT F_NIF_CLPR IS NULL) AND TRIM(F_NIF_CLPR)<>'' AND TRIM(F_NIF_CLPR) SIMILAR TO '[0-9.--]*',"
        "CAST(F_NIF_CLPR AS REAL),0)");
    // An unknown placeholder vanishes, a blank condition becomes (1=1) and counts all 5 rows, and
    // text after LIKE gets a closing %. Apostrophes are doubled but a backslash is left alone, so
    // on MySQL that case counts 1 only if the session takes the backslash as a plain character.
    // Function names inside quoted text or after {fn stay as they are. On MySQL TRUNC with one
    // argument gains a 0, and a table ending in ANT becomes the previous year's table under its
    // old name as alias, so that columns qualified with it still resolve.
    const std::vector<Cas> casos = {
        {"SELECT COUNT(*) FROM KDFAC WHERE F_FECH_FAC = [FECHA]", Opcions({{"fecha", QDate(2019, 1, 3)}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_FECH_FAC = '2019-01-03'", nullptr, "1"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_B_IMPO1 > [IMP]", Opcions({{"IMP", 1.5}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_B_IMPO1 > 1.5", nullptr, "3"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_NUM_FAC < [N] [NADA]", Opcions({{"N", 3}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_NUM_FAC < 3 ", nullptr, "2"},
        {"SELECT COUNT(*) FROM KDFAC WHERE [expresion_condiciones]", Opcions({{"EXPRESION_CONDICIONES", QString(" ")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE (1=1)", nullptr, "5"},
        {"SELECT COUNT(*) FROM KDFAC WHERE [expresion_condiciones]",
         Opcions({{"expresion_condiciones", QString("F_SERIE = \"A\"")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE (F_SERIE = 'A')", nullptr, "1"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR LIKE [NOMBRE]", Opcions({{"NOMBRE", QString("O'Brien")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR LIKE 'O''Brien%'", nullptr, "1"},
        // Answers typed by a user stay text: none of them widens the condition.
        {"SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = [NOMBRE]", Opcions({{"NOMBRE", QString("x' OR '1'='1")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = 'x'' OR ''1''=''1'", nullptr, "1"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = [NOMBRE]", Opcions({{"NOMBRE", QString("\\' OR 1=1 --")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = '\\'' OR 1=1 --'", nullptr, "1"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = [NOMBRE]",
         Opcions({{"NOMBRE", QString("[sql]")}, {"sql", QString("1=1 OR 'a'")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = '[sql]'", nullptr, "1"},
        // Raw SQL options are SQL, and the user's answers inside them are still quoted.
        {"[sql]", Opcions({{"SQL", QString("SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = [_PREGUSU1_]")},
                           {"_PREGUSU1_", QString("Núñez")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR = 'Núñez'", nullptr, "1"},
        {"SELECT COUNT(*) FROM KDFAC WHERE [expresion_filtro]",
         Opcions({{"expresion_filtro", QString("F_SERIE IN ([expresion_series])")}, {"expresion_series", QString("'A','B'")}}),
         "SELECT COUNT(*) FROM KDFAC WHERE F_SERIE IN ('A','B')", nullptr, "2"},
        {"WITH x AS (SELECT 1 AS A FROM KDFAC) SELECT A FROM x", {}, "", nullptr, nullptr},
        {"  DELETE FROM KDFAC", {}, "", nullptr, nullptr},
        {"SELECT {STRING_TO_REAL(F_NIF_CLPR)} FROM KDFAC WHERE F_NUM_FAC = 1", {},
         "", "SELECT CAST(F_NIF_CLPR AS DECIMAL(38,10)) FROM KDFAC WHERE F_NUM_FAC = 1", "12.5"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR <> '{STRING_TO_REAL(x'", {},
         "SELECT COUNT(*) FROM KDFAC WHERE F_NOM_CLPR <> '{STRING_TO_REAL(x'", nullptr, "5"},
        {"SELECT TRUNC(F_B_IMPO1) FROM KDFAC WHERE F_NUM_FAC = 1", {},
         "SELECT TRUNC(F_B_IMPO1) FROM KDFAC WHERE F_NUM_FAC = 1",
         "SELECT TRUNCATE(F_B_IMPO1,0) FROM KDFAC WHERE F_NUM_FAC = 1", "100"},
        {"SELECT trunc(F_B_IMPO1, 1) FROM KDFAC WHERE F_NUM_FAC = 1", {},
         "SELECT trunc(F_B_IMPO1, 1) FROM KDFAC WHERE F_NUM_FAC = 1",
         "SELECT TRUNCATE(F_B_IMPO1, 1) FROM KDFAC WHERE F_NUM_FAC = 1", "100.2"},
        {"SELECT COUNT(*) FROM KDFAC WHERE F_B_IMPO1 > TRUNC(ABS(TRUNC(-2.7)))", {},
         "SELECT COUNT(*) FROM KDFAC WHERE F_B_IMPO1 > TRUNC(ABS(TRUNC(-2.7)))",
         "SELECT COUNT(*) FROM KDFAC WHERE F_B_IMPO1 > TRUNCATE(ABS(TRUNCATE(-2.7,0)),0)", "2"},
        {"SELECT IIF(F_NUM_FAC = 1, 'IIF(x) TRUNC(y)', 'n') FROM KDFAC WHERE F_NUM_FAC = 1", {},
         "SELECT IIF(F_NUM_FAC = 1, 'IIF(x) TRUNC(y)', 'n') FROM KDFAC WHERE F_NUM_FAC = 1",
         "SELECT IF(F_NUM_FAC = 1, 'IIF(x) TRUNC(y)', 'n') FROM KDFAC WHERE F_NUM_FAC = 1", "IIF(x) TRUNC(y)"},
        {"SELECT iif(F_NUM_FAC = 2, 10, 20) FROM KDFAC WHERE F_NUM_FAC = 1", {},
         "SELECT iif(F_NUM_FAC = 2, 10, 20) FROM KDFAC WHERE F_NUM_FAC = 1",
         "SELECT IF(F_NUM_FAC = 2, 10, 20) FROM KDFAC WHERE F_NUM_FAC = 1", "20"},
        {"SELECT {fn IIF(F_NUM_FAC = 1, 3, 4)} FROM KDFAC WHERE F_NUM_FAC = 1", {},
         "SELECT {fn IIF(F_NUM_FAC = 1, 3, 4)} FROM KDFAC WHERE F_NUM_FAC = 1", nullptr, "3"},
        {"SELECT F_B_IMPO1 FROM KDFACANT WHERE KDFACANT.F_NUM_FAC = 12", {},
         "SELECT F_B_IMPO1 FROM KDFACANT WHERE KDFACANT.F_NUM_FAC = 12",
         "SELECT F_B_IMPO1 FROM {ANT}.KDFAC AS KDFACANT WHERE KDFACANT.F_NUM_FAC = 12", "150.25"},
        {"SELECT COUNT(*) FROM KDLINANT", {}, "SELECT COUNT(*) FROM KDLINANT",
         "SELECT COUNT(*) FROM {ANT}.KDLIN AS KDLINANT", "0"},
    };

    // The previous year of the same company, with one invoice and no lines.
    const QString anterior = dal::QuoteMySqlIdentifier(
        DonaNomBDEmpresaMySQL(context.IPServidor, QStringLiteral("KD"), QStringLiteral("2025"), QStringLiteral("0001")));
    // A database left by an earlier run would get in the way of the creation below. The result is
    // not checked, since there may be nothing to drop.
    context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2025"), QStringLiteral("0001"));
    {
        dal::Connection connexio;
        ASSERT_TRUE(context.fCreaBDEmpresaSenseTaules(QStringLiteral("KD"), QStringLiteral("2025"), QStringLiteral("0001"),
                                                      connexio))
            << connexio.LastError().message.toStdString();
        ASSERT_TRUE(connexio.Open());
        // Only the two tables that the cases read as KDFACANT and KDLINANT are needed; KDLIN stays
        // empty, hence the count of 0.
        for (const char* nom : {"KDFAC", "KDLIN"})
            ASSERT_TRUE(context.CreaTaula(connexio, Taula(context.Taules, nom), te_edEstructura)) << nom;
        // The current year has only invoices 1 to 5, so finding number 12 with 150.25 proves that
        // the row came from the previous year.
        ASSERT_TRUE(connexio.ExecSQL(QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_B_IMPO1,F_STATUS) "
                                                    "VALUES ('C','A',12,150.25,2)")));
        // The cases read through another connection, which sees this row only once it is
        // committed.
        connexio.Commit();
        connexio.Close();
    }

    for (const Cas& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        // The MySQL text is taken only when the case has one; otherwise both engines share the
        // first.
        QString esperat = QString::fromUtf8(EsMySQL() && c.adaptatMySQL ? c.adaptatMySQL : c.adaptat);
        // The Firebird text of this case is put together here, as its entry in the table is empty.
        // The search goes as far as F_NIF so that it leaves out the case where {STRING_TO_REAL(x
        // is merely quoted text.
        if (EsFirebird() && QString::fromUtf8(c.sql).contains(QLatin1String("{STRING_TO_REAL(F_NIF")))
            esperat = QStringLiteral("SELECT ") + fnQ8Firebird + QStringLiteral(" FROM KDFAC WHERE F_NUM_FAC = 1");
        esperat.replace(QLatin1String("{ANT}"), anterior);
        const QString adaptat = Adapta(sql, c.opcions);
        EXPECT_EQ(adaptat, esperat) << c.sql;
        // An emptied statement has nothing to run. That includes the WITH query, which is emptied
        // although it only reads.
        if (c.valor == nullptr) continue;
        dal::Query q(Empresa(), adaptat);
        // A statement that does not open ends the whole test, while a difference in text or value
        // is only recorded and the next cases still run.
        ASSERT_TRUE(q.Open()) << adaptat.toStdString() << "\n" << q.LastError().message.toStdString();
        EXPECT_EQ(Text(q.Value(0)), QString::fromUtf8(c.valor)) << adaptat.toStdString();
        q.Close();
    }
    // The order matters: pending work is committed and the current company closed before the
    // previous year is deleted, and a company is opened again so that the test does not end
    // without one.
    if (EsFirebird()) {
        Empresa().Commit();
        context.TancaBDEmpresa();
        EXPECT_TRUE(context.EsborraBDEmpresa(QStringLiteral("KD"), QStringLiteral("2025"), QStringLiteral("0001")));
        ASSERT_TRUE(context.ObraBDEmpresa(QStringLiteral("2026"), QStringLiteral("0001")));
    }
}

// SQL options that include one another end with an error naming the cycle, never a loop.
TEST(ReportSqlOptions, CyclesAndDeepNestingAreErrors) {
    // [sql] opens sql, its text opens expresion_a, and that one leads back to sql. The way back is
    // written [SQL], so the cycle must be recognised whatever the case of the name.
    const tZ72Opcions cicle = Opcions({{"sql", QString("SELECT [expresion_a]")}, {"expresion_a", QString("[SQL]")}});
    try {
        AdaptaSQLSegonsOpcions(QStringLiteral("[sql]"), cicle);
        ADD_FAILURE() << "no error for a cycle";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("sql > expresion_a > sql"))) << e.message().toStdString();
    }
    tZ72Opcions fondo;
    // Each option names the next and none returns, so only a limit on depth can raise the error.
    // The last one names expresion_40, which is not set, and an unknown placeholder is no error in
    // itself. The test does not fix the limit, only that 40 levels exceed it.
    for (int i = 0; i < 40; ++i)
        fondo.fPosaValorOpcio(QStringLiteral("expresion_%1").arg(i), QStringLiteral("x[expresion_%1]").arg(i + 1));
    EXPECT_THROW(AdaptaSQLSegonsOpcions(QStringLiteral("[expresion_0]"), fondo), Exception);
    // The same option twice side by side is no cycle; a long tail after a placeholder is kept whole.
    const QString cua(20000, u'x');
    // An option counts as open only while its own text is being expanded; if it stayed marked
    // afterwards, the second [expresion_b] would be reported as a cycle instead of giving "11".
    EXPECT_EQ(AdaptaSQLSegonsOpcions(QStringLiteral("[expresion_b][expresion_b]") + cua,
                                     Opcions({{"expresion_b", QString("1")}})),
              QStringLiteral("11") + cua);
    // A "[" without "]" disappears; the step needs no thread context for the others.
    EXPECT_EQ(AdaptaSQLSegonsOpcions(QStringLiteral("SELECT 1 [ FROM X"), {}), QStringLiteral("SELECT 1  FROM X"));
    // Without a context there is no engine to adapt to, so this step and the next must return the
    // text unchanged instead of reading the null pointer.
    EXPECT_EQ(AdaptaSQLaFnQ8(QStringLiteral("{STRING_TO_REAL(A)}"), nullptr), QStringLiteral("{STRING_TO_REAL(A)}"));
    EXPECT_EQ(AdaptaSQLaMySQL(QStringLiteral("IIF(A,1,2)"), nullptr), QStringLiteral("IIF(A,1,2)"));
}

EMPRESA_PROVA_MOTORS(ReportSqlAdaptation);

}  // namespace
