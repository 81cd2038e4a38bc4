/*
 * Checks the formula evaluator from single constants up to compiled formulas, and the conversion
 * of real results into money. The Values fixture owns a parser with a few named variables; its
 * tests compile a formula, evaluate the resulting tree, change a variable and evaluate again, or
 * write the tree back as text. Other tests assemble a node by hand, which needs its arguments
 * attached, then Bind, then Evaluate, before a result is read. Results are read through typed
 * readers that throw on a wrong type, and ErrorOf turns such errors into text to compare.
 */
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Z72.Util.Money.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

std::string S(const QString& text) { return text.toStdString(); }

// An action that does not throw gives "no error", so a missing error shows up as a plain
// difference of text. Exceptions of other types pass through.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// Each test gets a fresh parser and variables, so values set in one do not reach another. The C++
// type of the initial value chooses the kind of variable, X alone has a display name, and M is 0
// so that a division by it fails.
class Values : public ::testing::Test {
protected:
    void SetUp() override {
        x = parser.CreateVariable("X", "", 2.5, "Importe");
        n = parser.CreateVariable("N", "", 4);
        m = parser.CreateVariable("M", "", 0);
        a = parser.CreateVariable("A", "", true);
        b = parser.CreateVariable("B", "", false);
        t = parser.CreateVariable("T", "", "abc");
    }
    // Compile returns an index, which GetExpressions turns into the tree. The tests never delete
    // that tree; it is used only while the parser lives.
    TExpression* Compiled(const QString& formula) {
        QString text = formula;
        return parser.GetExpressions(parser.Compile(text));
    }
    // Compile replaces its argument with the normalised formula, which is why both helpers hand it
    // a copy and this one returns that copy.
    QString Text(const QString& formula) {
        QString text = formula;
        parser.Compile(text);
        return text;
    }
    TQexParser parser;
    TRealVariable* x = nullptr;
    TIntegerVariable* n = nullptr;
    TIntegerVariable* m = nullptr;
    TBooleanVariable* a = nullptr;
    TBooleanVariable* b = nullptr;
    TStringVariable* t = nullptr;
};

TEST(ValueReaders, RequireTheirTypeAndNameTheValueType) {
    // The only conversion a reader makes is from integer to real; each other mismatch throws an
    // error naming the type found and the type asked for.
    TConstant real(2.5), integer(qint32(7)), boolean(true), text("abc");
    EXPECT_EQ(integer.DoubleResult(), 7.0);
    EXPECT_EQ(ErrorOf([&] { real.IntegerResult(); }), "Error: attempt to use a Real as an Integer.");
    EXPECT_EQ(ErrorOf([&] { text.BooleanResult(); }), "Error: attempt to use a String as a Boolean.");
    EXPECT_EQ(ErrorOf([&] { boolean.DoubleResult(); }), "Error: attempt to use a Boolean as a Real.");
    EXPECT_EQ(ErrorOf([&] { integer.StringResult(); }), "Error: attempt to use an Integer as a String.");
}

TEST(ValueText, ConstantsAreWrittenAsLiterals) {
    // The bare point keeps a whole real distinct from an integer, so 5. is still a real when the
    // text is compiled again.
    EXPECT_EQ(S(TConstant(5.0).Decompile()), "5.");
    EXPECT_EQ(S(TConstant(qint32(5)).Decompile()), "5");
    EXPECT_EQ(S(TConstant(false).Decompile()), "False");
    EXPECT_EQ(S(TConstant("'O'Brien'").Decompile()), "'O'Brien'");  // one pair of quotes removed, inner kept
    EXPECT_EQ(S(TConstant("O'Brien").StringResult()), "O'Brien");
}

TEST(ValueText, RealsUseFifteenDigitsWithoutBinaryArtifacts) {
    // With 17 digits 0.1 + 0.2 would show as 0.30000000000000004. The cases also mark where
    // exponents begin: 15 integer digits are still written out but 1e15 is not, and 0.00001 is
    // written out but 1e-6 is not.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.1 + 0.2, "0.3"},      {2.675, "2.675"},   {-2.5, "-2.5"},  {1e20, "1E20"},     {1e-6, "1E-6"},
        {0.00001, "0.00001"},    {1e15, "1E15"},     {123456789012345.0, "123456789012345."},
        {1.0 / 3, "0.333333333333333"}, {-1.5e-7, "-1.5E-7"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(S(QexRealText(value)), text) << text;
}

TEST_F(Values, DecompileWritesOperatorsFunctionsAndConversions) {
    // Constant parts are folded while compiling, so 1 + 21 / 100 becomes 1.21, and brackets are
    // written to show the grouping, as AND binds tighter than OR.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"X + N", "X + N"},                       // the integer conversion is invisible
        {"X + 1", "X + 1."},                      // a converted constant folds to a real
        {"NOT A", "not(A)"},
        {"NOT (A AND B)", "not(A and B)"},
        {"(NOT A) AND B", "not(A) and B"},
        {"MaxI(N + M, N)", "MaxI((N + M), N)"},
        {"SqrI(N + M)", "SqrI(N + M)"},
        {"-X", "-X"},
        {"-(X + N)", "-(X + N)"},
        {"X * (1 + 21 / 100)", "X * 1.21"},
        {"2 + 3 * 4", "14"},
        {"5.0", "5."},
        {"'abc'", "'abc'"},
        {"A OR B AND A", "A or (B and A)"},
    };
    for (const auto& [formula, text] : cases) {
        EXPECT_EQ(S(Text(formula)), text) << formula;
        // Taken after the first compilation: the normalised text must come back unchanged and find
        // the expression already there, without adding another.
        const int count = parser.ExpressionCount();
        EXPECT_EQ(S(Text(text)), text) << "recompiling " << text;
        EXPECT_EQ(parser.ExpressionCount(), count) << "recompiling " << text;
    }
}

TEST_F(Values, DecompileDisplayUsesDisplayNames) {
    TExpression* e = Compiled("X * 2");
    EXPECT_EQ(S(e->DecompileDisplay()), "Importe * 2.");
    EXPECT_EQ(S(e->Decompile()), "X * 2.");
}

TEST_F(Values, ReevaluationReadsTheCurrentVariableValues) {
    // The tree keeps the variables rather than their values, so a new value counts from the next
    // Evaluate on: N = 4 gives "abc!", N = 1 gives "pocos", and N = 5 with T = "xyz" gives "xyz!".
    TExpression* e = Compiled("IfT(N > 3, T + '!', 'pocos')");
    e->Evaluate();
    EXPECT_EQ(S(e->StringResult()), "abc!");
    n->SetValue(1);
    e->Evaluate();
    EXPECT_EQ(S(e->StringResult()), "pocos");
    n->SetValue(5);
    t->SetValue("xyz");
    e->Evaluate();
    EXPECT_EQ(S(e->StringResult()), "xyz!");

    TExpression* v = Compiled("X");
    x->SetValue(-1.25);
    v->Evaluate();
    EXPECT_EQ(v->DoubleResult(), -1.25);
}

TEST_F(Values, AndOrDoNotEvaluateTheDecidedOperand) {
    // M is 0, so evaluating 10 div M would throw. The first two formulas are decided by their left
    // side and must not reach it; the third does reach it and shows that the error is real.
    TExpression* guarded = Compiled("(M = 0) OR (10 div M > 1)");
    guarded->Evaluate();
    EXPECT_TRUE(guarded->BooleanResult());
    TExpression* conj = Compiled("B AND (10 div M > 1)");
    conj->Evaluate();
    EXPECT_FALSE(conj->BooleanResult());
    a->SetValue(true);
    TExpression* failing = Compiled("A AND (10 div M > 1)");
    EXPECT_EQ(ErrorOf([&] { failing->Evaluate(); }), "Division by zero");
}

TEST_F(Values, FoldedAndConstantFormulasKeepTheirValue) {
    TExpression* folded = Compiled("2 + 3 * 4");
    folded->Evaluate();
    EXPECT_EQ(folded->IntegerResult(), 14);
    // A folded constant keeps its integer type, so it can still be read as a real but not as text.
    EXPECT_EQ(folded->DoubleResult(), 14.0);
    EXPECT_EQ(ErrorOf([&] { folded->StringResult(); }), "Error: attempt to use an Integer as a String.");
    TExpression* literal = Compiled("'hola'");
    literal->Evaluate();
    EXPECT_EQ(S(literal->StringResult()), "hola");
}

TEST_F(Values, QueriesFindVariablesAndFunctionsAtAnyDepth) {
    TExpression* e = Compiled("MaxI(N, SqrI(AbsI(M + N)), N)");
    EXPECT_TRUE(e->UsesVariable(m));
    EXPECT_FALSE(e->UsesVariable(x));
    EXPECT_TRUE(e->UsesFunction("absi"));
    EXPECT_FALSE(e->UsesFunction("Sqrt"));
    const TVariablesUsedList& used = e->VariablesUsed();
    // N occurs three times in the formula but is listed once. M comes first although N is written
    // first, so the list does not follow the order of the formula.
    ASSERT_EQ(used.Count(), 2);
    EXPECT_EQ(S(used.Strings(0)), "M");
    EXPECT_EQ(used.Objects(1), n);
    EXPECT_TRUE(Compiled("X")->UsesVariable(x));
}

TEST_F(Values, DiagramListsTheTreeDepthFirst) {
    QStringList lines;
    Compiled("SqrR(X) + N")->Diagram(lines);
    // The leading tabs give the depth, and a further tab separates the name of a node from its
    // text. The tree has five nodes but four lines, because the conversion around N has none of
    // its own.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(S(lines[0]), "+\tSqrR(Importe) + N");  // a prototype equal to the name adds no suffix
    EXPECT_EQ(S(lines[1]), "\tSqrR  :: SqrR(Real_Value)\tSqrR(Importe)  :: SqrR(Real_Value)");
    EXPECT_EQ(S(lines[2]), "\t\tImporte\tImporte");
    EXPECT_EQ(S(lines[3]), "\tN\tN");  // the integer conversion writes its operand at its own level
}

TEST_F(Values, AttachingChecksTypesAndConvertsIntegers) {
    TExpression* node = TExpression::New(parser.Functions().FunctionClass(parser.Functions().IndexOf("SqrR")),
                                         &parser.SpecialImplementorList());
    std::unique_ptr<TExpression> owner(node);
    EXPECT_EQ(ErrorOf([&] { node->SetVariables(0, a); }), "Error: a Boolean can not be assigned to a Real variable.");
    // The refused Boolean leaves the argument free, so it can be set again. An integer given to a
    // real argument is wrapped in a conversion node, and SqrR then gives 4 x 4 = 16.
    node->SetVariables(0, n);
    ASSERT_NE(dynamic_cast<TIntToDoubleExpression*>(node->GetVariables(0)), nullptr);
    node->Bind();
    node->Evaluate();
    EXPECT_EQ(node->DoubleResult(), 16.0);
    EXPECT_EQ(S(node->Decompile()), "SqrR(N)");
}

TEST_F(Values, SelectionsChooseTheirNodeClass) {
    TFunctionStringList& f = parser.Functions();
    auto classOf = [&](const char* name) {
        // typeid on the dereferenced pointer gives the class actually created, which New chooses
        // from the function it is given.
        std::unique_ptr<TExpression> node(TExpression::New(f.FunctionClass(f.IndexOf(name)), nullptr));
        return std::string(typeid(*node).name());
    };
    EXPECT_EQ(classOf("CaseS"), typeid(TSelectExpression).name());
    EXPECT_EQ(classOf("IfB"), typeid(TSelectExpression).name());
    EXPECT_EQ(classOf("Odd"), typeid(TExpression).name());
    std::unique_ptr<TExpression> conversion(TExpression::New(IntToDoubleFunction(), nullptr));
    EXPECT_NE(dynamic_cast<TIntToDoubleExpression*>(conversion.get()), nullptr);
}

// Interpolation: X, then (Y, P) pairs; no built-in uses it, so a host function stands in.
TEST(Interpolation, IsPiecewiseLinearAndFlatOutside) {
    TFunctionClass function;
    function.SetName("Interpola");
    function.SetInputDataCount(3);
    for (int i = 0; i < 3; ++i) function.SetInputDataTypes(i, rdtDouble);
    // The function declares three inputs but the node below takes five, so the argument count has
    // to be open. The function itself returns 0, so a correct result can only come from the node's
    // own interpolation.
    function.SetOptionalArguments(-1);
    function.SetRFunctionAddr([](void* const*, int) { return 0.0; });
    // The function and x are declared before the node, so they outlive it.
    TRealVariable x("X");
    TMultiInterpolateExpression node(&function, nullptr);
    node.SetVariableCount(5);
    node.SetVariables(0, &x);
    node.SetVariables(1, new TConstant(10.0));  // Y1 at P1 = 0
    node.SetVariables(2, new TConstant(0.0));
    node.SetVariables(3, new TConstant(30.0));  // Y2 at P2 = 10
    node.SetVariables(4, new TConstant(10.0));
    node.Bind();
    // At 2.5 the value is 10 + (30 - 10) x 2.5 / 10 = 15. Below the first point and above the
    // last, the nearest end value holds.
    const std::vector<std::pair<double, double>> cases = {{-5, 10}, {0, 10}, {2.5, 15}, {10, 30}, {50, 30}};
    for (const auto& [at, expected] : cases) {
        x.SetValue(at);
        node.Evaluate();
        EXPECT_DOUBLE_EQ(node.DoubleResult(), expected) << at;
    }
}

}  // namespace

TEST(ValueAmounts, RealsBecomeTheSameAmountsAsMoneyGivesThem) {
    // Halves of a ten-thousandth each way, values just beside them, the edge of exact doubles, and
    // what is no amount at all.
    const double casos[] = {0.0,        -0.0,           0.00005,       0.00015,        -0.00005,         -0.00025,
                            1.00025,    2.50005,        0.1 + 0.2,     1.21 * 1234.5,  12345.67895,      -98765.43215,
                            4.5e11,     450359962737.0, 450359962737.0495, -450359962737.0495, 4.6e11, 9.2e14,
                            1e15,       -1e15,          9.3e14,        1e300,          -1e300,           5e-324,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    // Money::fromDouble is the reference. Each value is also tried with its nearest doubles above
    // and below, where a rounding done differently would first show. In ten-thousandths,
    // 450359962737.0496 is exactly 2 to the 52, beyond which a double has no fraction left, and
    // 9.2e14 and 9.3e14 lie on either side of the signed 64-bit limit.
    for (double x : casos)
        for (double y : {x, std::nextafter(x, 1e308), std::nextafter(x, -1e308)})
            EXPECT_EQ(MonedaDeReal(y).units(), Money::fromDouble(y).units()) << std::setprecision(20) << y;
    // The products of amounts by rates and quantities, as a report's formulas make them.
    std::mt19937_64 atzar(151);
    // The fixed seed repeats the same numbers on each run of a build, so a failure can be
    // reproduced. ASSERT stops at the first difference instead of reporting thousands.
    for (int i = 0; i < 200000; ++i) {
        // Amounts run from -100000 to 100000 in steps of a ten-thousandth. The factor is in turn a
        // fixed rate, a whole quantity below 50 or a quantity with three decimals.
        const double import = double(qint64(atzar() % 2000000001) - 1000000000) / 10000.0;
        const double factor = i % 3 == 0 ? 1.21 : i % 3 == 1 ? double(atzar() % 50) : double(atzar() % 100000) / 1000.0;
        const double y = import * factor;
        ASSERT_EQ(MonedaDeReal(y).units(), Money::fromDouble(y).units()) << std::setprecision(20) << y;
        // The shift leaves 53 random bits, which a double holds exactly, and the exponent from -50
        // to 9 spreads them from tiny fractions to nearly 2 to the 62, far past the largest
        // amount.
        const double z = std::ldexp(double(atzar() >> 11), int(atzar() % 60) - 50);  // any magnitude
        ASSERT_EQ(MonedaDeReal(z).units(), Money::fromDouble(z).units()) << std::setprecision(20) << z;
    }
}
