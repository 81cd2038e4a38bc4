// The report evaluator's function library, one row per function; rows marked "mended" hold where
// the library deliberately gives the sound value (rounding on the decimal value, every accent
// removed, unreadable dates empty).
#include "Llistats.Motor.Avaluador.h"
#include "TestSupport.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The value as "<type letter>:<constant text>", or the error text.
QString Evalua(tLLAvaluador& avaluador, const QString& formula) {
    // Compiling and evaluating share one try block, so a row whose formula fails at either step
    // yields the message as its text, and the table can list errors beside values:
    // Int(3000000000.0) is expected as "Integer overflow".
    try {
        const int n = avaluador.Compila(formula);
        avaluador.Avalua(n);
        const TExpression* e = avaluador.GetExpressions(n);
        // Indexed by the expression's result type, so the letters must keep the order of that
        // enumeration: real, integer, boolean, text. The letter makes a row check the type too:
        // Round(2.5, 0) must stay a real, "R:3.", while Int(2.9) must be an integer, "I:2".
        static const char letters[] = {'R', 'I', 'B', 'T'};
        return QString(QLatin1Char(letters[e->ResultType()])) + QLatin1Char(':') + e->ValueText();
    } catch (const Exception& error) {
        return error.message();
    }
}

// Both texts are UTF-8, since some rows hold accented letters; the comparison is exact, down to
// the quotes around texts and the final point of whole reals.
struct Cas {
    const char* formula;
    const char* esperat;
};

class ReportFunctionLibrary : public ::testing::Test {
protected:
    // Val and the date functions work on local text, so the separators are fixed here: with the
    // comma as decimal mark Val('1,5') gives 1.5. Numbers written in a formula, such as 1.005,
    // keep the point.
    void SetUp() override { SetLocalSeparators(u',', u'.'); }
    // The separators are set outside the evaluator, so destroying the fixture would not undo them
    // for the tests that follow.
    void TearDown() override { ResetLocalSeparators(); }
    // A row that differs is reported with its formula and the loop goes on, so one run shows every
    // mismatch.
    void Comprova(const std::vector<Cas>& casos) {
        for (const Cas& c : casos)
            EXPECT_EQ(Evalua(avaluador, QString::fromUtf8(c.formula)).toStdString(), std::string(c.esperat)) << c.formula;
    }
    // Google Test builds a new fixture for each test, so formulas and variables do not pass
    // between tests, but all rows of one table share this evaluator.
    tLLAvaluador avaluador;
};

TEST_F(ReportFunctionLibrary, EveryFunctionComputesItsValue) {
    // Dates are day numbers: 43468 is 3 January 2019. Positions differ by function: SubStr counts
    // from 0, At and RAt from 1 with 0 for not found. RAt's edge rows follow length minus length
    // plus one: 'abcd' in 'ab' gives 2 - 4 + 1 = -1, and '' in 'ab' gives 2 - 0 + 1 = 3.
    Comprova({
        {"Int(2.9)", "I:2"},
        {"Int(-2.9)", "I:-2"},
        {"Int(3000000000.0)", "Integer overflow"},
        {"Round(2.5, 0)", "R:3."},
        {"Round(-2.5, 0)", "R:-3."},        // mended: half away from zero
        {"Round(1.005, 2)", "R:1.01"},      // mended: on the decimal value
        {"Round(2.675, 2)", "R:2.68"},      // mended
        {"Round(-1.24, 1)", "R:-1.2"},      // mended
        {"Round(-1.26, 1)", "R:-1.3"},      // mended
        {"Round(1250, -2)", "R:1300."},
        {"Round(1250, -1)", "R:1250."},
        {"Round(1250.5, 0)", "R:1251."},
        {"Round(0.000125, 5)", "R:0.00013"},
        {"Round(0.0004, 3)", "R:0."},
        {"Round(1.23456789012345, 20)", "Invalid floating point operation"},
        {"DayOfWeek(Stod('20190103'))", "I:5"},
        {"Dia_Semana(Stod('20190103'))", "T:'Jueves'"},
        {"Dia_Semana(Stod('20190105'))", "T:'Sábado'"},
        {"Mes(Stod('20190915'))", "T:'Setiembre'"},
        {"DtoS(Stod('20190103'))", "T:'20190103'"},
        {"Stod('20190103') = 43468", "B:True"},
        {"Stod('20190231')", "Invalid argument to date encode"},
        {"Stod('')", "Invalid argument to date encode"},
        {"DtoC(0)", "T:''"},
        {"DtoC(43468.75)", "T:'03/01/19'"},
        {"CToD('/ /')", "R:0."},
        {"CToD('   ')", "R:0."},
        {"CToD('3/1/19')", "R:43468."},
        {"CToD('03/01/2019')", "R:43468."},
        {"CToD('31/02/2019')", "R:0."},     // mended: unreadable text is the empty date
        {"CToD('no date')", "R:0."},        // mended
        {"Empty(' ')", "B:False"},
        {"Empty('')", "B:True"},
        {"StrTran('aXbX', 'X', 'yX')", "T:'ayXbyX'"},
        {"StrTran('abc', '', 'z')", "T:'abc'"},
        {"StrTran('aBc', 'b', 'z')", "T:'aBc'"},
        {"Trim('  a b  ')", "T:'a b'"},
        {"LTrim('  a ')", "T:'a '"},
        {"AllTrim(' a ')", "T:'a'"},
        {"Pad('ab', 4) + '|'", "T:'ab  |'"},
        {"Pad('abcdef', 3)", "T:'abc'"},
        {"PadL('abc', 5)", "T:'  abc'"},
        {"PadL('abcdef', 3)", "T:'abc'"},
        {"Str(42)", "T:'42'"},
        {"Str(42, 5)", "T:'   42'"},
        {"Str(12345, 3)", "T:'123'"},
        {"Str(42, 0)", "T:''"},
        {"Str(-42, 6)", "T:'   -42'"},
        {"Str(-7, 1)", "T:'-'"},
        {"Str(0, 3)", "T:'  0'"},
        {"Str(-2147483647 - 1, 12)", "T:' -2147483648'"},
        {"Chr(65)", "T:'A'"},
        {"Chr(241)", "T:'ñ'"},
        {"ord('abc')", "I:97"},
        {"ord('')", "I:0"},
        {"Val('1,5')", "R:1.5"},
        {"Val('x')", "R:0."},
        {"Val('')", "R:0."},
        {"Len('Sábado')", "I:6"},
        {"Len('')", "I:0"},
        {"Left('abc', 1.9)", "T:'a'"},
        {"Left('abc', 0)", "T:''"},
        {"Left('abc', 9)", "T:'abc'"},
        {"Right('abc', 5)", "T:'abc'"},
        {"Right('abc', 2)", "T:'bc'"},
        {"Right('abc', -1)", "T:''"},
        {"SubStr('abcdef', 0, 2)", "T:'ab'"},
        {"SubStr('abcdef', 5, 9)", "T:'ef'"},
        {"SubStr('abcdef', 7, 1)", "T:''"},
        {"SubStr('abcdef', 2, -1)", "T:''"},
        {"At('b', 'abcb')", "I:2"},
        {"At('B', 'abcb')", "I:0"},
        {"At('', 'abc')", "I:0"},
        {"RAt('b', 'abcb')", "I:4"},
        {"RAt('abcd', 'ab')", "I:-1"},
        {"RAt('', 'ab')", "I:3"},
        {"RAt('x', 'ab')", "I:0"},
        {"Upper('Sábado')", "T:'SABADO'"},
        {"Upper('ñandú óó ü ç')", "T:'ÑANDU OO U Ç'"},  // mended: every accented letter
        {"Lower('SÁBADO')", "T:'sábado'"},
    });
}

TEST_F(ReportFunctionLibrary, TodayAndTimeAreReadAtEveryEvaluation) {
    const int hoy = avaluador.Compila("Hoy");
    const int hora = avaluador.Compila("Hora");
    avaluador.Avalua(hoy);
    avaluador.Avalua(hora);
    EXPECT_EQ(avaluador.Resultat(hoy).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    // The time is a fraction of a day, noon being 0.5, so it stays below 1.
    const double fraccio = avaluador.Resultat(hora).toDouble();
    EXPECT_GE(fraccio, 0.0);
    EXPECT_LT(fraccio, 1.0);
    // Never folded into a constant when compiled.
    EXPECT_TRUE(avaluador.GetExpressions(hoy)->HasFunction() || avaluador.GetExpressions(hoy)->VariableCount() > 0);
}

TEST_F(ReportFunctionLibrary, RegisteringTheLibraryTwiceIsADuplicateError) {
    // The evaluator already holds the library once constructed, which is why the other tests
    // compile its functions without registering anything.
    EXPECT_THROW(RegistraFuncionsInforme(avaluador.Functions()), EQexParserError);
}

// Day numbers against Python's calendar, day 0 being 30 December 1899.
TEST_F(ReportFunctionLibrary, DatePartsAgreeWithPythonDatetime) {
    // Chosen at the edges: 1 January 1800, both sides of day 0, the end of February 1900 (60 is
    // the 28th and 61 is 1 March, as 1900 has no leap day), 29 February 2024, and 31 December
    // 9999, Python's last date.
    const QList<int> dies = {-36522, -1, 0, 1, 59, 60, 61, 366, 36526, 43468, 45351, 45657, 2958465};
    // Only %1 is a place marker for arg; the other percent signs have no digit right after them
    // and reach Python intact. The weekday is turned to Sunday = 1: Thursday is 4 in ISO, and 4 %
    // 7 + 1 = 5.
    QString script = QStringLiteral(
        "import datetime\n"
        "for n in [%1]:\n"
        "    d = datetime.date(1899, 12, 30) + datetime.timedelta(days=n)\n"
        "    print('%d %d %d %d %s %s' % (d.year, d.month, d.day, d.isoweekday() % 7 + 1, d.strftime('%Y%m%d'),"
        " d.strftime('%d/%m/%y')))\n");
    QStringList llista;
    for (int n : dies) llista << QString::number(n);
    script = script.arg(llista.join(u','));
    int rc = 0;
    const QString sortida = testsupport::RunProgram(testsupport::DebianPython(), {"-c", script}, &rc);
    ASSERT_EQ(rc, 0) << sortida.toStdString();
    const QStringList linies = sortida.trimmed().split(u'\n');
    // Stops the test on a short output, since the loop indexes both lists together.
    ASSERT_EQ(linies.size(), dies.size());
    // The fraction must not move the date: 43468 is tried as 43468.75 and -1 as -1.75, and both
    // must give the day of their whole part.
    for (int i = 0; i < dies.size(); ++i) {
        // A quarter to midnight; before day 0 the fraction counts the other way.
        avaluador.AfegeixVariable(QStringLiteral("D"), double(dies[i]) + (dies[i] < 0 ? -0.75 : 0.75));
        QStringList valors;
        // Same order as the fields the script prints, because the joined values are compared with
        // its whole line.
        for (const char* f : {"Year(D)", "Month(D)", "Day(D)", "DayOfWeek(D)", "DtoS(D)", "DtoC(D)"}) {
            const int n = avaluador.Compila(QString::fromLatin1(f));
            avaluador.Avalua(n);
            valors << avaluador.Resultat(n).toString();
        }
        EXPECT_EQ(valors.join(u' '), linies[i].trimmed()) << dies[i];
        // The round trip through text drops the time: 43468.75 becomes '20190103' and comes back
        // as 43468.
        const int stod = avaluador.Compila("Stod(DtoS(D))");
        avaluador.Avalua(stod);
        EXPECT_EQ(avaluador.Resultat(stod).toDouble(), double(dies[i])) << dies[i];
    }
}

}  // namespace
