/*
 * Feeds formulas to TQexParser and checks the value, the error text or the rewritten formula that
 * comes out. Compile takes the text by reference, replaces it with its compiled form and returns
 * an index; GetExpressions turns that index into a node, which has to be evaluated before its
 * typed result is read. The parser keeps compiled formulas and variables between calls, so the
 * table tests build a new Fixture for each row, while the tests on reuse, recovery and changed
 * variables share one parser on purpose. Results are compared as text with a type prefix, so a
 * right value of the wrong type fails too.
 */
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A parser with one variable of each type, plus a negative real and an integer zero.
struct Fixture {
    // Has to stay the first member: members are initialised in order of declaration, and the
    // initialisers below call CreateVariable on it.
    TQexParser parser;
    // The returned pointers are kept so that a test can change a value after compiling. The type
    // of the last argument goes with the class of the variable: a double for a real, qint32 for an
    // integer, bool and QString for the other two.
    TRealVariable* X = parser.CreateVariable(QStringLiteral("X"), QString(), 2.5);
    TIntegerVariable* N = parser.CreateVariable(QStringLiteral("N"), QString(), qint32(4));
    TBooleanVariable* B = parser.CreateVariable(QStringLiteral("B"), QString(), true);
    TStringVariable* S = parser.CreateVariable(QStringLiteral("S"), QString(), QStringLiteral("abc"));
    TRealVariable* NEG = parser.CreateVariable(QStringLiteral("NEG"), QString(), -4.0);
    // Zero and the negative real are variables and not literals because calls on constants are
    // folded while compiling: FactorialI(13) fails in Compile, FactorialI(N * 4) only in Evaluate.
    // The lazy rows need an operand that can fail only when it is evaluated.
    TIntegerVariable* ZERO = parser.CreateVariable(QStringLiteral("ZERO"), QString(), qint32(0));
};

// "I:14", "R:3.5", "B:True", "T:abc", or "E:" and the error text.
QString EvaluateFormula(TQexParser& parser, const QString& formula)
{
    try {
        // A copy, because Compile writes the compiled form back into its argument.
        QString text = formula;
        TExpression* e = parser.GetExpressions(parser.Compile(text));
        // Results are stored in the node by Evaluate; reading one earlier would not give the value
        // for the current variables.
        e->Evaluate();
        switch (e->ResultType()) {
        // Fifteen significant digits in 'g' format drop trailing zeros and hide binary rounding
        // noise, so X * N reads "R:10" and 3000000000 is still written without an exponent.
        case rdtDouble: return QStringLiteral("R:") + QString::number(e->DoubleResult(), 'g', 15);
        case rdtInteger: return QStringLiteral("I:") + QString::number(e->IntegerResult());
        case rdtBoolean: return e->BooleanResult() ? QStringLiteral("B:True") : QStringLiteral("B:False");
        case rdtString: return QStringLiteral("T:") + e->StringResult();
        }
    } catch (const Exception& e) {
        // Errors from Compile and from Evaluate both end here, so an "E:" row does not tell at
        // which of the two stages the formula failed.
        return QStringLiteral("E:") + e.message();
    }
    // Reached only if the result type matches none of the cases; the empty text has no prefix and
    // so equals no expected value.
    return QString();
}

// Compiles without evaluating and returns what Compile left in the text.
QString Text(TQexParser& parser, const QString& formula)
{
    QString text = formula;
    parser.Compile(text);
    return text;
}

// The expected text is in the form EvaluateFormula returns. A bare "E:" accepts any error and is
// meant for messages the parser does not word itself.
struct Case {
    const char* formula;
    const char* expected;
};

// Ends the messages about undefined or unusable operands of the symbol operators. The NOT messages
// and the one about operand types do not carry it. Its two leading spaces are part of the text
// compared.
const QString kCheck = QStringLiteral("  Check to make sure that all the variables in the formula have been defined.");

}  // namespace

// One row per behaviour of the language, evaluated with X=2.5, N=4, B=true, S='abc', NEG=-4.0, ZERO=0.
TEST(QexCompiler, FormulaTable)
{
    // Several rows are chosen so that a wrong rule gives another answer. TRUE OR TRUE XOR TRUE is
    // false only when OR and XOR share a level and run left to right: (true or true) xor true. DIV
    // cuts toward zero and MOD matches it: -7 is -3 * 2 + -1. Iif(B, 1, 2.5) yields a real 1
    // because one branch is real. 3000000000 exceeds the 32-bit integer range and becomes real. In
    // Closest(5, 1, 4, 6) both 4 and 6 are one away; the first wins, counted from 1 after the
    // target, giving 2.
    const Case cases[] = {
        // precedence and associativity
        {"2 + 3 * 4", "I:14"},
        {"(2 + 3) * 4", "I:20"},
        {"10 - 4 - 3", "I:3"},
        {"2 - 3", "I:-1"},
        {"2 * -3", "I:-6"},
        {"-X", "R:-2.5"},
        {"-N + 1", "I:-3"},
        {"1 + 2 = 3", "B:True"},
        {"N > 1 AND X < 3", "B:True"},
        {"NOT B OR B", "B:True"},
        {"NOT(B)", "B:False"},
        {"TRUE OR FALSE AND FALSE", "B:True"},
        {"TRUE OR TRUE XOR TRUE", "B:False"},
        // arithmetic
        {"7 / 2", "R:3.5"},
        {"7 DIV 2", "I:3"},
        {"-7 DIV 2", "I:-3"},
        {"-7 MOD 2", "I:-1"},
        {"1 + 2.5", "R:3.5"},
        {"X * N", "R:10"},
        // literals of every type
        {"'Hola Mundo'", "T:Hola Mundo"},
        {"'a' + S", "T:aabc"},
        {"cierto", "B:True"},
        {"FALSO", "B:False"},
        {"true", "B:True"},
        {"0x1F", "I:31"},
        {"1E5", "R:100000"},
        {"2.5e3", "R:2500"},
        {".5", "R:0.5"},
        {"5.", "R:5"},
        {"3000000000", "R:3000000000"},
        {"2147483647", "I:2147483647"},
        // comparisons of each type
        {"'abc' < 'abd'", "B:True"},
        {"'A' = 'a'", "B:False"},
        {"FALSE < TRUE", "B:True"},
        {"N >= 4.0", "B:True"},
        // lazy evaluation
        {"IfR(B, 1.0, Sqrt(NEG))", "R:1"},
        {"FALSE AND 1 DIV ZERO = 0", "B:False"},
        {"TRUE OR 1 DIV ZERO = 0", "B:True"},
        {"Case(2, 1 DIV ZERO, 7)", "I:7"},
        // built-in families and functions through formulas
        {"Abs(-3)", "I:3"},
        {"Abs(-3.5)", "R:3.5"},
        {"Max(3, 9, 2)", "I:9"},
        {"Min(2.5, -1.0)", "R:-1"},
        {"Sqr(3)", "I:9"},
        {"Sqr(1.5)", "R:2.25"},
        {"Case(2, 'a', 'b')", "T:b"},
        {"CaseS(2, 'a', 'b')", "T:b"},
        {"Iif(B, 1, 2.5)", "R:1"},
        {"IfS(B, 'y', 'n')", "T:y"},
        {"Closest(5, 1, 4, 6)", "I:2"},
        {"PositionInList('b', 'a', 'B', 'b')", "I:3"},
        {"FactorialI(0)", "I:1"},
        {"Odd(-3)", "B:True"},
        {"Trunc(-2.7)", "I:-2"},
        {"IntPower(2, -2)", "R:0.25"},
        {"Exp(0)", "R:1"},
        {"Max(N, 2) * 2", "I:8"},
        // evaluation errors reach the caller
        {"N DIV ZERO", "E:"},
        {"Case(ZERO, 1, 2)",
         "E:Error: Unable to evaluate Case function when the first argument evaluates to 0 because the first argument must always be positive."},
        {"Case(N, 1, 2)",
         "E:Error: Unable to evaluate Case function when the first argument evaluates to 4 because the number of arguments supplied to the function was 3 instead of at least 5."},
        {"FactorialI(N * 4)", "E:Factorial for values greater than 12 can not be computed by the Factorial function"},
    };
    for (const Case& c : cases) {
        // A new parser for each row, so no formula finds an expression compiled by an earlier one.
        Fixture f;
        const QString got = EvaluateFormula(f.parser, QString::fromUtf8(c.formula));
        const QString expected = QString::fromUtf8(c.expected);
        if (expected == QLatin1String("E:"))
            EXPECT_TRUE(got.startsWith(expected)) << c.formula << " gave " << got.toStdString();
        else
            EXPECT_EQ(got, expected) << c.formula;
    }
}

// Every compile error text, quoted exactly.
TEST(QexCompiler, CompileErrorTexts)
{
    // The letter case of a name in a message depends on the path that raised it: abc + 'x' reports
    // ABC, while p<>q reports p and q as typed. 1E-5 is split at the minus sign, which leaves 1E
    // as an unknown name. FactorialI(13) belongs here because its argument is constant and is
    // computed during Compile.
    const std::pair<const char*, QString> cases[] = {
        {"   ", QStringLiteral("empty formula")},
        {"'abc", QStringLiteral("Error: Unterminated string")},
        {"S + '", QStringLiteral("Error: Unterminated string")},
        {"( X ) )", QStringLiteral("Error: Unmatched parentheses")},
        {"( ( X )", QStringLiteral("Error: Unmatched parentheses")},
        {"'It''s'", QStringLiteral("Parsing Error; Check that no function or variable names have been misspelled.")},
        {"1 2", QStringLiteral("Parsing Error; Check that no function or variable names have been misspelled.")},
        {"abc", QStringLiteral("Error: \"abc\" not recognized or the arguments for \"abc\" are not of the correct types.")},
        {"Abs('x')", QStringLiteral("Error: \"ABS\" not recognized or the arguments for \"ABS\" are not of the correct types.")},
        {"1E-5", QStringLiteral("Error: \"1E\" not recognized or the arguments for \"1E\" are not of the correct types.")},
        {"abc + 'x'", QStringLiteral("Error in parsing \"+\" operator because ABC is undefined.") + kCheck},
        {"p<>q", QStringLiteral("Error in parsing \"<>\" operator because p and q are undefined.") + kCheck},
        {"P * Q", QStringLiteral("Error in parsing \"*\" operator because P and Q are undefined.") + kCheck},
        {"2 *", QStringLiteral("Error in parsing the \"*\" operator.") + kCheck},
        {"'a' + 1", QStringLiteral("Error in parsing \"+\" operator; It is not possible to apply the \"+\" operator to a String and an Integer.")},
        {"NOT 1", QStringLiteral("Error in parsing \"NOT\" operator; It is not possible to apply the \"NOT\" operator to an Integer.")},
        {"NOT", QStringLiteral("Error in parsing \"NOT\" operator.")},
        {"NOT NOT B", QStringLiteral("Error in parsing \"NOT\" operator because NOT is undefined.")},
        {"NOT (1, 2)", QStringLiteral("Error in parsing \"NOT\" operator because of an error in (1,2).")},
        {"-B", QStringLiteral("Error in parsing the \"-\" operator.") + kCheck},
        {"MaxI(1)", QStringLiteral("Error: the MaxI function requires at least 2 arguments but 1 were supplied.")},
        {"Sqrt(1, 2)", QStringLiteral("Error: the Sqrt function requires at most 1 arguments but 2 were supplied.")},
        {"IntPower(2)", QStringLiteral("Error: the IntPower function requires at least 2 arguments but 1 were supplied.")},
        {"IntPower()", QStringLiteral("Error: the IntPower function requires 2 arguments but none were supplied.")},
        {"MaxI()", QStringLiteral("Error: the MaxI function requires at least 2 arguments but none were supplied.")},
        {"Sqrt + 1", QStringLiteral("Error: the Sqrt function requires 1 arguments but none were supplied.")},
        {"Sqrt('a')", QStringLiteral("Error in argument number 1 of Sqrt ('a'); Error: a String can not be assigned to a Real variable.")},
        {"IntPower(2, 1.5)", QStringLiteral("Error in argument number 2 of IntPower (2,1.5); Error: a Real can not be assigned to an Integer variable.")},
        {"X(1)", QStringLiteral("Invalid class typecast")},
        {"FactorialI(13)", QStringLiteral("Factorial for values greater than 12 can not be computed by the Factorial function")},
    };
    for (const auto& [formula, message] : cases) {
        Fixture f;
        QString text = QString::fromUtf8(formula);
        try {
            f.parser.Compile(text);
            // Runs only if Compile returned normally; without it a formula that wrongly compiles
            // would pass unnoticed.
            ADD_FAILURE() << formula << " compiled";
        } catch (const EQexParserError& e) {
            // Only parser errors are caught, so an exception of another type fails the test even
            // if its text is right.
            EXPECT_EQ(e.message().toStdString(), message.toStdString()) << formula;
            // A refused formula must leave nothing behind: no expression is counted and none is
            // current.
            EXPECT_EQ(f.parser.ExpressionCount(), 0) << formula;
            EXPECT_EQ(f.parser.CurrentExpression(), nullptr) << formula;
        }
    }
}

// A function that takes no argument is written without brackets; with "()" it is not recognized.
TEST(QexCompiler, NoArgumentFunctionRejectsEmptyBrackets)
{
    Fixture f;
    TFunctionRecord record;
    record.Name = QStringLiteral("Pi");
    record.ResultType = rdtDouble;
    // The R slot goes with the rdtDouble result type set above. The value 3.25 is exact in binary,
    // so Pi * 2 gives 6.5 without rounding and can come only from this function.
    record.Function.R = [](void* const*, int) { return 3.25; };
    f.parser.Functions().Add(record);
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("Pi * 2")), QStringLiteral("R:6.5"));
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("Pi()")),
              QStringLiteral("E:Error: \"()\" not recognized or the arguments for \"()\" are not of the correct types."));
}

// The text a formula is filed under: folded constants, conversions, the names of the operator functions.
TEST(QexCompiler, CompiledTexts)
{
    Fixture f;
    EXPECT_EQ(Text(f.parser, QStringLiteral("2 + 3 * 4")), QStringLiteral("14"));
    // The constant part is folded on its own: 21 / 100 is 0.21, plus 1 is 1.21. The product stays,
    // since X is known only at evaluation.
    EXPECT_EQ(Text(f.parser, QStringLiteral("X * (1 + 21 / 100)")), QStringLiteral("X * 1.21"));
    EXPECT_EQ(Text(f.parser, QStringLiteral("X + N")), QStringLiteral("X + N"));
    // Beside the real X the constant 1 is turned into a real and written "1."; the integer
    // variable in the line above keeps its plain name.
    EXPECT_EQ(Text(f.parser, QStringLiteral("X + 1")), QStringLiteral("X + 1."));
    EXPECT_EQ(Text(f.parser, QStringLiteral("N")), QStringLiteral("N"));
    // In doubles this sum is 0.30000000000000004, so the folded constant is written with fewer
    // digits than the full value has.
    EXPECT_EQ(Text(f.parser, QStringLiteral("0.1 + 0.2")), QStringLiteral("0.3"));
    // The operator is filed as a call of a function named not, whose brackets make the outer ones
    // in the next formula needless.
    EXPECT_EQ(Text(f.parser, QStringLiteral("NOT B")), QStringLiteral("not(B)"));
    EXPECT_EQ(Text(f.parser, QStringLiteral("(NOT B) AND B")), QStringLiteral("not(B) and B"));
}

// A formula of one variable compiles to a variable node that follows the variable.
TEST(QexCompiler, SingleVariableFollowsItsValue)
{
    Fixture f;
    QString text = QStringLiteral("x");
    TExpression* e = f.parser.GetExpressions(f.parser.Compile(text));
    // The lower-case x finds the variable X, and no wrapper node is put around it.
    EXPECT_NE(dynamic_cast<TVariableExpression*>(e), nullptr);
    // Set after compiling: the node has to read the variable at Evaluate and not keep the 2.5 it
    // was compiled with.
    f.X->SetValue(7.25);
    e->Evaluate();
    EXPECT_EQ(e->DoubleResult(), 7.25);
}

// Same formula: letter case outside literals is ignored, inside literals it is not; nothing is compiled twice.
TEST(QexCompiler, ReusesCompiledFormulas)
{
    Fixture f;
    QString a = QStringLiteral("  B AND NOT B  ");
    const int first = f.parser.Compile(a);
    QString b = QStringLiteral("b and not b");
    EXPECT_EQ(f.parser.Compile(b), first);
    // By now a holds the compiled text, not what was typed. Compiling that form again must give
    // the same index, so a caller may pass back the text it received.
    QString handedBack = a;
    EXPECT_EQ(f.parser.Compile(handedBack), first);
    EXPECT_EQ(f.parser.ExpressionCount(), 1);

    QString lower = QStringLiteral("S = 'x'");
    QString upper = QStringLiteral("S = 'X'");
    const int li = f.parser.Compile(lower);
    EXPECT_NE(f.parser.Compile(upper), li);
    // One for the B formula and one for each of the two literals that differ in case.
    EXPECT_EQ(f.parser.ExpressionCount(), 3);
    QString again = QStringLiteral("s = 'x'");
    EXPECT_EQ(f.parser.Compile(again), li);
    // The upper-case formula was compiled last, so this shows that finding an existing expression
    // also makes it the current one.
    EXPECT_EQ(f.parser.CurrentExpression(), f.parser.GetExpressions(li));
}

// A failed compile leaves the parser usable: the next formula takes the next free index.
TEST(QexCompiler, RecoversAfterAFailedCompile)
{
    Fixture f;
    QString one = QStringLiteral("N + 1");
    EXPECT_EQ(f.parser.Compile(one), 0);
    QString bad = QStringLiteral("N +");
    EXPECT_THROW(f.parser.Compile(bad), EQexParserError);
    // The earlier N + 1 is still stored, but it does not stay current after the failure.
    EXPECT_EQ(f.parser.CurrentExpression(), nullptr);
    QString two = QStringLiteral("N + 2");
    // Index 1 and not 2, because the failed formula used up no index.
    EXPECT_EQ(f.parser.Compile(two), 1);
}

// A compiled tree is evaluated again with new variable values, without compiling again.
TEST(QexCompiler, ReevaluatesWithChangedVariables)
{
    Fixture f;
    // The three rows take both branches: with X=2.5, N=4 it is 2.5 * 4 + 4 = 14; with X=3, N=1 it
    // is 3 / 2 + 1 = 2.5; with X=-1, N=3 it is -3 + 3 = 0. A branch or a maximum fixed at compile
    // time would fail a later row.
    QString text = QStringLiteral("Iif(N > 2, X * N, X / 2) + Max(N, 1)");
    TExpression* e = f.parser.GetExpressions(f.parser.Compile(text));
    const struct {
        double x;
        qint32 n;
        double expected;
    } rows[] = {{2.5, 4, 14.0}, {3.0, 1, 2.5}, {-1.0, 3, 0.0}};
    for (const auto& row : rows) {
        f.X->SetValue(row.x);
        f.N->SetValue(row.n);
        e->Evaluate();
        EXPECT_DOUBLE_EQ(e->DoubleResult(), row.expected) << row.x << " " << row.n;
    }

    // The same check for strings: the condition and the joined text both have to follow S on each
    // evaluation.
    QString concat = QStringLiteral("IfT(S = '', '-', S + '!')");
    TExpression* t = f.parser.GetExpressions(f.parser.Compile(concat));
    for (const auto& [value, expected] : {std::pair{"abc", "abc!"}, std::pair{"", "-"}, std::pair{"z", "z!"}}) {
        f.S->SetValue(QString::fromUtf8(value));
        t->Evaluate();
        EXPECT_EQ(t->StringResult(), QString::fromUtf8(expected));
    }
    // Two formulas were compiled, and the six evaluations added none.
    EXPECT_EQ(f.parser.ExpressionCount(), 2);
}

// Names that begin with an operator word stay names; symbol operators split without spaces.
TEST(QexCompiler, OperatorWordsDoNotSplitNames)
{
    Fixture f;
    // NOTA starts with NOT and ORDEN with OR, so a scan that cut at operator words without looking
    // at what follows would break both names.
    f.parser.CreateVariable(QStringLiteral("NOTA"), QString(), qint32(3));
    f.parser.CreateVariable(QStringLiteral("ORDEN"), QString(), qint32(5));
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("NOTA<ORDEN")), QStringLiteral("B:True"));
    // The two-character operators must be taken whole: reading <> as < followed by > would leave
    // an operand missing. The comparisons bind before AND, giving 3 <> 5 and 5 >= 5.
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("nota<>orden AND orden>=5")), QStringLiteral("B:True"));
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("NOTA<=3")), QStringLiteral("B:True"));
}

// A name that is both a variable and a function denotes the variable.
TEST(QexCompiler, VariableShadowsFunction)
{
    Fixture f;
    // Exp is also a built-in function, as the formula table shows. The lookup ignores case, and 6
    // + 1 = 7 proves that the variable was used.
    f.parser.CreateVariable(QStringLiteral("Exp"), QString(), qint32(6));
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("EXP + 1")), QStringLiteral("I:7"));
}

// Nesting that collapses to one value costs nothing at run time, so it compiles at any depth; a tree deeper
// than the limit is refused with its own message (no other message wraps it), and one level less still works.
TEST(QexCompiler, DeepFormulasCompileOrStopAtTheDepthLimit)
{
    Fixture f;
    // Redundant brackets add no level to the tree, so even this many must not trip the depth
    // limit.
    const int nested = 20000;
    EXPECT_EQ(EvaluateFormula(f.parser, QString(nested, QLatin1Char('(')) + QStringLiteral("N") + QString(nested, QLatin1Char(')'))),
              QStringLiteral("I:4"));

    // N + N + ... : a left-leaning chain one node deep per operator.
    auto chain = [](int operators) {
        QString text = QStringLiteral("N");
        for (int i = 0; i < operators; ++i)
            text += QStringLiteral(" + N");
        return text;
    };
    // A chain with kQexMaxDepth operators has one more operand than that, each worth 4, and is
    // exactly as deep as allowed. The next check adds a single operator and is refused.
    EXPECT_EQ(EvaluateFormula(f.parser, chain(kQexMaxDepth)), QStringLiteral("I:%1").arg(4 * (kQexMaxDepth + 1)));
    const QString tooDeep = QStringLiteral("E:Error: The formula nests more than %1 levels deep.").arg(kQexMaxDepth);
    EXPECT_EQ(EvaluateFormula(f.parser, chain(kQexMaxDepth + 1)), tooDeep);
    // Here the chain is an argument. The message must come out as it is, without the "Error in
    // argument number" text that other argument errors get.
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("Abs(") + chain(3 * kQexMaxDepth) + QLatin1Char(')')), tooDeep);
    QString brackets = QStringLiteral("N");
    // Each round puts a multiplication around the previous text. Since N is a variable, nothing
    // folds and every round adds a level, unlike the bare brackets above.
    for (int i = 0; i < 2 * kQexMaxDepth; ++i)
        brackets = QLatin1Char('(') + brackets + QStringLiteral(" * 1)");
    EXPECT_EQ(EvaluateFormula(f.parser, brackets), tooDeep);
    // The parser is still usable after the refusals.
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("N * 2")), QStringLiteral("I:8"));
}

// A formula of 100 KB made of many short terms compiles to the right value, and its errors still quote the
// text of the part that failed.
TEST(QexCompiler, LongFormulasKeepTheirValuesAndMessages)
{
    Fixture f;
    QString wide = QStringLiteral("MaxI(0");
    int count = 0;
    while (wide.size() < 100 * 1024) {
        // With N = 4 the k-th term is (4k + 1) mod 1000, which stays below 1000 however long the
        // formula grows, so no term comes near the integer range.
        wide += QStringLiteral(", (N * %1 + 1) mod 1000").arg(++count);
        // Mixes in a call of another kind; its value is 4, too small to change the maximum.
        if (count % 50 == 0)
            wide += QStringLiteral(", IfI(B, N, 0)");
    }
    wide += QLatin1Char(')');
    int best = 0;
    // Works out the same terms in C++. The largest is 997, first reached at k = 249, since 4k + 1
    // always leaves 1 when divided by 4.
    for (int i = 1; i <= count; ++i)
        best = std::max(best, (4 * i + 1) % 1000);
    EXPECT_EQ(EvaluateFormula(f.parser, wide), QStringLiteral("I:%1").arg(best));
    EXPECT_EQ(EvaluateFormula(f.parser, QStringLiteral("IntPower(2, (1.5 + N))")),
              QStringLiteral("E:Error in argument number 2 of IntPower (2,(1.5 + N)); Error: a Real can not be assigned to an Integer variable."));
}
