/*
 * Compiles small formulas and compares the type and text of each result, or the text of its error,
 * with the expected string. One helper turns values and failures alike into a string, so a table
 * of cases can mix both. A fixture gives the parser real, integer and boolean variables, and some
 * tests add their own before they compile a formula that uses them. The last tests work on the
 * function catalogue itself: lookup by name or synonym, refused duplicates, deletion, typed access
 * to callbacks, and a host function called from a formula.
 */
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <gtest/gtest.h>

namespace {

// Compiles and evaluates a formula; the value as "<type letter>:<constant text>", or the error text.
QString Evalua(TQexParser& parser, const QString& formula) {
    try {
        // Compile rewrites the text it is given, so it works on a copy and the caller's formula
        // stays as it was.
        QString text = formula;
        TExpression* e = parser.GetExpressions(parser.Compile(text));
        e->Evaluate();
        // Indexed by the numeric value of the result type, so the letters must keep that order:
        // real, integer, boolean, text.
        static const char letters[] = {'R', 'I', 'B', 'T'};
        return QString(QLatin1Char(letters[e->ResultType()])) + QLatin1Char(':') + e->ValueText();
    } catch (const Exception& error) {
        // An error raised while compiling, such as one from folding constants, and one raised
        // while evaluating both end here, so a case does not tell which stage failed.
        return error.message();
    }
}

// The expected string holds either a value, as in "I:5", or the whole error message.
struct Case {
    const char* formula;
    const char* expected;
};

class Functions : public ::testing::Test {
protected:
    void SetUp() override {
        // The C++ type of the initial value sets the variable's type: 2.5 makes a real, 7 an
        // integer, true a boolean. Being variables, they also keep an operation from being folded
        // at compile time.
        parser.CreateVariable("X", "", 2.5);
        parser.CreateVariable("NEG", "", -4.0);
        parser.CreateVariable("N", "", 7);
        parser.CreateVariable("Z", "", 0);
        parser.CreateVariable("A", "", true);
        parser.CreateVariable("F", "", false);
    }
    // A mismatch does not stop the loop; the formula is printed with it, since the cases of a
    // table share one source line.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_EQ(Evalua(parser, QString::fromUtf8(c.formula)), QString::fromUtf8(c.expected)) << c.formula;
    }
    // GoogleTest builds a new fixture for each test, so variables that one test adds are not seen
    // by the next.
    TQexParser parser;
};

TEST_F(Functions, BuiltInsComputeTheirValues) {
    // Closest returns a position, not a value: 4 and 6 are equally near to 5 and the first wins,
    // giving 2. PositionInList is case-sensitive, so 'b' skips 'B' and gives 3. The SqrI pair
    // straddles the 32-bit limit: 46341 squared is 2147488281, above 2147483647. A whole real
    // keeps its final point, as in "R:2.".
    Check({
        {"AbsI(-5)", "I:5"},
        {"AbsI(-2147483647 - 1)", "Integer overflow"},
        {"AbsR(-2.5)", "R:2.5"},
        {"CaseB(1, true, false)", "B:True"},
        {"CaseI(2, 10, 20, 30)", "I:20"},
        {"CaseR(2, 1.5, 2)", "R:2."},
        {"CaseT(2, 'a', 'b')", "T:'b'"},
        {"CaseS(2, 'a', 'b')", "T:'b'"},
        {"Closest(5, 1, 4, 6)", "I:2"},
        {"Closest(5)", "I:1"},
        {"Exp(0)", "R:1."},
        {"FactorialI(0)", "I:1"},
        {"FactorialI(-5)", "I:1"},
        {"FactorialI(12)", "I:479001600"},
        {"FactorialR(1)", "R:1."},
        {"FactorialR(20)", "R:2.43290200817664E18"},
        {"IfB(F, true, false)", "B:False"},
        {"IfI(A, 1, 2)", "I:1"},
        {"IfT(F, 'x', 'y')", "T:'y'"},
        {"IfS(A, 'x', 'y')", "T:'x'"},
        {"IntPower(2, -2)", "R:0.25"},
        {"IntPower(1.5, 2)", "R:2.25"},
        {"MaxI(3, 9, 2)", "I:9"},
        {"MaxR(X, 1.0)", "R:2.5"},
        {"MinI(3, -9)", "I:-9"},
        {"MinR(2.5, -1.0)", "R:-1."},
        {"Odd(-3)", "B:True"},
        {"Odd(4)", "B:False"},
        {"PositionInList('b', 'a', 'B', 'b')", "I:3"},
        {"PositionInList('z', 'a', 'b')", "I:0"},
        {"SqrI(46340)", "I:2147395600"},
        {"SqrI(46341)", "Integer overflow"},
        {"SqrR(1.5)", "R:2.25"},
        {"Sqrt(2.25)", "R:1.5"},
        {"Trunc(-2.7)", "I:-2"},
    });
}

TEST_F(Functions, OperatorsComputeTheirValues) {
    // Integer division truncates towards zero and mod takes the sign of the dividend, so -3 * 2 +
    // -1 gives back -7. The / operator yields a real even for two integers.
    Check({
        {"7 div 2", "I:3"},
        {"-7 div 2", "I:-3"},
        {"-7 mod 2", "I:-1"},
        {"7 / 2", "R:3.5"},
        {"N * 2", "I:14"},
        {"N * X", "R:17.5"},
        {"2147483646 + 1", "I:2147483647"},
        {"2147483647 + 1", "Integer overflow"},
        {"N - 10", "I:-3"},
        {"-X", "R:-2.5"},
        {"'ab' + 'c'", "T:'abc'"},
        {"'abc' < 'abd'", "B:True"},
        {"'A' = 'a'", "B:False"},
        {"'A' <> 'a'", "B:True"},
        {"false < true", "B:True"},
        {"N >= 7", "B:True"},
        {"N < X", "B:False"},
        {"A xor F", "B:True"},
        {"not A", "B:False"},
        {"A and F", "B:False"},
        {"A or F", "B:True"},
    });
}

TEST_F(Functions, OverloadedFamiliesPickTheVariantOfTheArgumentTypes) {
    // One real argument makes the whole call real. Iif takes its type from both branches, not from
    // the chosen one, so picking the integer 1 beside 2.5 gives "R:1.".
    Check({
        {"Abs(-2)", "I:2"},
        {"Abs(-2.5)", "R:2.5"},
        {"Max(3, 9, 2)", "I:9"},
        {"Max(1, 2.5)", "R:2.5"},
        {"Min(N, 2)", "I:2"},
        {"Sqr(3)", "I:9"},
        {"Sqr(X)", "R:6.25"},
        {"Case(2, 'x', 'y')", "T:'y'"},
        {"Iif(A, 1, 2.5)", "R:1."},
        {"Iif(F, 1, 2)", "I:2"},
    });
}

// Arithmetic failures reach the caller as errors, never as a value of 0, infinity or NaN.
TEST_F(Functions, ArithmeticFailuresAreErrors) {
    // 13! is 6227020800, beyond 32 bits, while 12! still fits. Division by zero has two texts: one
    // for div and mod, another for /, even when both operands are integers.
    Check({
        {"FactorialI(13)", "Factorial for values greater than 12 can not be computed by the Factorial function"},
        {"FactorialR(171)", "Factorial for values greater than 170 can not be computed by the FactorialR function"},
        {"N div Z", "Division by zero"},
        {"N mod Z", "Division by zero"},
        {"X / 0", "Floating point division by zero"},
        {"N / Z", "Floating point division by zero"},
        {"Sqrt(NEG)", "Invalid floating point operation"},
        {"1E300 * 1E300", "Floating point overflow"},
        {"Exp(1000)", "Floating point overflow"},
        {"IntPower(0, -1)", "Floating point division by zero"},
        {"Trunc(1E10)", "Integer overflow"},
    });
}

// Integer arithmetic never wraps: a result outside 32 bits is an error at run time (variables) and when a
// constant sub-expression is folded at compile time; the last value inside the range still computes.
TEST_F(Functions, IntegerOverflowIsAnErrorForEveryOperator) {
    parser.CreateVariable("IMAX", "", qint32(2147483647));
    parser.CreateVariable("IMIN", "", qint32(-2147483647 - 1));
    parser.CreateVariable("MINUS1", "", qint32(-1));
    // The minimum has no positive counterpart in 32 bits, so negating it, Abs, and multiplying or
    // dividing by -1 all overflow. Its mod by -1 is still 0 and must not fail, although the
    // matching division does. A real factor moves the sum out of integer arithmetic, so 2147483648
    // is reached.
    Check({
        {"IMAX + 1", "Integer overflow"},
        {"IMAX + 0", "I:2147483647"},
        {"IMIN + MINUS1", "Integer overflow"},
        {"IMIN - 1", "Integer overflow"},
        {"IMIN - 0", "I:-2147483648"},
        {"IMAX - MINUS1", "Integer overflow"},
        {"IMAX * 2", "Integer overflow"},
        {"IMIN * MINUS1", "Integer overflow"},
        {"IMAX * MINUS1", "I:-2147483647"},
        {"65536 * 65536", "Integer overflow"},
        {"-IMIN", "Integer overflow"},
        {"-IMAX", "I:-2147483647"},
        {"Abs(IMIN)", "Integer overflow"},
        {"AbsI(IMIN)", "Integer overflow"},
        {"Abs(IMIN + 1)", "I:2147483647"},
        {"IMIN div MINUS1", "Integer overflow"},
        {"IMAX div MINUS1", "I:-2147483647"},
        {"IMIN mod MINUS1", "I:0"},
        {"IMIN mod 7", "I:-2"},
        {"Sqr(IMAX)", "Integer overflow"},
        {"IMAX * 1.0 + 1", "R:2147483648."},
    });
}

TEST_F(Functions, SelectionsEvaluateOnlyTheChosenArgument) {
    // The failing argument is built on variables, so it can fail only if it is evaluated. N - 6 is
    // 1, which selects 5 and leaves N div Z untouched.
    Check({
        {"IfR(A, 1.0, Sqrt(NEG))", "R:1."},
        {"IfR(F, 1.0, Sqrt(NEG))", "Invalid floating point operation"},
        {"Iif(F, N div Z, 3)", "I:3"},
        {"CaseI(N - 6, 5, N div Z)", "I:5"},
    });
}

TEST_F(Functions, SelectionOutOfRangeRaisesTheSelectionTexts) {
    parser.CreateVariable("K", "", 0);
    EXPECT_EQ(Evalua(parser, "CaseI(K, 1, 2)"),
              "Error: Unable to evaluate CaseI function when the first argument evaluates to 0 because the first "
              "argument must always be positive.");
    // Changes the existing variable in place; the cast relies on K having been created from an
    // int. Selector 3 needs four arguments, itself and three choices, but the call has three.
    static_cast<TIntegerVariable*>(parser.GetVariable(parser.IndexOfVariable("K")))->SetValue(3);
    EXPECT_EQ(Evalua(parser, "CaseI(K, 1, 2)"),
              "Error: Unable to evaluate CaseI function when the first argument evaluates to 3 because the number of "
              "arguments supplied to the function was 3 instead of at least 4.");
}

TEST(FunctionCatalogue, HoldsTheBuiltInsUnderTheirNamesAndSynonyms) {
    TFunctionStringList list;
    EXPECT_EQ(list.Count(), 27);  // 25 functions and the synonyms CaseS, IfS
    ASSERT_GE(list.IndexOf("cases"), 0);
    // Lookup ignores case, and a synonym leads to the same definition object as the main name.
    EXPECT_EQ(list.FunctionClass(list.IndexOf("CaseS")), list.FunctionClass(list.IndexOf("CASET")));
    TFunctionClass* sqrt = list.FunctionClass(list.IndexOf("Sqrt"));
    EXPECT_EQ(sqrt->Prototype(), "Math|Sqrt(Value)");
    EXPECT_EQ(sqrt->InputDataCount(), 1);
    EXPECT_TRUE(sqrt->AllowConversionToConstant());
}

TEST(FunctionCatalogue, DuplicateNameOrSynonymRegistersNothing) {
    TFunctionStringList list;
    TFunctionRecord record;
    record.Name = "Nueva";
    // "Otra" is free and comes before the clash of "SQRT" with Sqrt, so a registration done name
    // by name would leave traces that the checks below would find.
    record.Synonyms = QStringList{"Otra", "SQRT"};
    record.InputDataTypes = {rdtDouble};
    record.ResultType = rdtDouble;
    // Arguments arrive as untyped pointers, so each cast must match the type declared at that
    // position in InputDataTypes.
    record.Function.R = [](void* const* v, int) { return *static_cast<double*>(v[0]); };
    try {
        list.Add(record);
        FAIL() << "no error";
    } catch (const EQexParserError& e) {
        EXPECT_EQ(e.message(), "Error: A function named Nueva already exists.");
    }
    EXPECT_EQ(list.IndexOf("Nueva"), -1);
    EXPECT_EQ(list.IndexOf("Otra"), -1);
    EXPECT_EQ(list.Count(), 27);
}

TEST(FunctionCatalogue, DeleteRemovesEveryNameOfTheDefinition) {
    TFunctionStringList list;
    // Deleting through the synonym also removes IfT, so the count drops by two, from 27 to 25.
    list.Delete(list.IndexOf("IfS"));
    EXPECT_EQ(list.IndexOf("IfT"), -1);
    EXPECT_EQ(list.IndexOf("IfS"), -1);
    EXPECT_EQ(list.Count(), 25);
}

TEST(FunctionCatalogue, DefinitionRefusesTheWrongCallbackViewAndIndex) {
    TFunctionStringList list;
    TFunctionClass* odd = list.FunctionClass(list.IndexOf("Odd"));
    EXPECT_NE(odd->BFunctionAddr(), nullptr);
    try {
        // Odd returns a boolean, so only the boolean view of its callback is valid here; asking
        // for the real one raises an error instead of returning null.
        odd->RFunctionAddr();
        FAIL() << "no error";
    } catch (const EQexParserError& e) {
        EXPECT_EQ(e.message(), "Error: The function is of the incorrect type.");
    }
    try {
        // Indexes start at 0 and Odd takes one argument, so 1 is the first index out of range.
        odd->InputDataTypes(1);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "1 is out of range.");
    }
}

// A host function: called with its arguments and the hidden parameter of a "#P#" prototype; not folded
// when it forbids conversion to constant.
TEST(FunctionCatalogue, HostFunctionsGetTheirArgumentsAndHiddenParameter) {
    TQexParser parser;
    TFunctionRecord record;
    record.Name = "Etiqueta";
    record.Prototype = "#P#informe";
    record.InputDataTypes = {rdtString, rdtInteger};
    record.ResultType = rdtString;
    record.CanConvertToConstant = false;
    // The second parameter is the index of the last argument, not a count. With two declared
    // inputs v[high] is v[2], the hidden text "informe" that follows "#P#" in the prototype.
    record.Function.S = [](void* const* v, int high, QString& result) {
        result = *static_cast<QString*>(v[0]) + QString::number(*static_cast<qint32*>(v[1])) + "/" +
                 *static_cast<QString*>(v[high]);
    };
    parser.Functions().Add(record);
    EXPECT_EQ(Evalua(parser, "Etiqueta('n', 2 + 3)"), "T:'n5/informe'");
    QString text = "Etiqueta('n', 2 + 3)";
    // Compiled again only to see the rewritten text: the sum stays as "(2 + 3)" instead of
    // becoming 5.
    parser.Compile(text);
    EXPECT_EQ(text, "Etiqueta('n', (2 + 3))");  // nothing folds below a host function
}

}  // namespace
