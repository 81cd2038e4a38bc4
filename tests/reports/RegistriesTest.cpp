/*
 * Checks how a TQexParser keeps its variables, compiled formulas and operators, and how a change
 * to one of these lists reaches the others. Each test builds its own parser, so nothing carries
 * over between tests. Refused calls go through ErrorOf, which turns the exception into a pair of
 * text and number that is compared in one step. Formulas go in mostly through CompileIndex, whose
 * result is the formula's position in the parser's list. Removing a variable or an operator takes
 * compiled formulas with it, and renaming a variable rewrites their text.
 */
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <gtest/gtest.h>

namespace {

// Gives UTF-8, so accented names compare equal to the literals in this source, and gtest prints
// them readably when a check fails.
std::string S(const QString& text) { return text.toStdString(); }

// The error of an action: its text and ErrorType, or "no error".
std::pair<std::string, int> ErrorOf(const std::function<void()>& action) {
    // The parser's own error is caught first because it alone carries an ErrorType. Other
    // Exceptions give -1, the same number as no error, so there the text tells the two apart. An
    // exception of another type passes through and fails the test.
    try {
        action();
    } catch (const EQexParserError& e) {
        return {S(e.message()), e.ErrorType};
    } catch (const Exception& e) {
        return {S(e.message()), -1};
    }
    return {"no error", -1};
}

int CompileIndex(TQexParser& parser, const QString& formula) {
    // Compile may rewrite the text it is given, so it works on a copy and the caller's formula
    // stays as it was.
    QString text = formula;
    return parser.Compile(text);
}

// The end of the message for a bad name. The tests put "Error: ", a quote and the name in front of
// it.
const std::string kIllegal =
    "\" is illegal.  Variable names may only include letters, digits, or the underscore symbol. The first character "
    "may not be a digit.";

TEST(VariableRegistry, NamesAreUniqueWithoutRegardToCase) {
    TQexParser parser;
    parser.CreateVariable("Total", "", 1.0);
    // The first Total is real and this one an integer: the clash is about the name, whatever the
    // type. Here ErrorType 1 marks a name already taken and 0 a name or type that is not valid.
    EXPECT_EQ(ErrorOf([&] { parser.CreateVariable("TOTAL", "", 2); }),
              std::make_pair(std::string("Error: A Variable named \"TOTAL\" already exists."), 1));
    // A display name shares the same set of names. The refusal comes before anything is stored:
    // "Otro" is free, yet the count below stays at 1.
    EXPECT_EQ(ErrorOf([&] { parser.CreateVariable("Otro", "", 2, "total"); }),
              std::make_pair(std::string("Error: A Variable named \"total\" already exists."), 1));
    EXPECT_EQ(parser.VariableCount(), 1);
}

TEST(VariableRegistry, NamesFollowTheIdentifierRule) {
    TQexParser parser;
    for (const char* bad : {"1abc", "a b", "a-b"})
        EXPECT_EQ(ErrorOf([&] { parser.CreateVariable(bad, "", 1); }), std::make_pair("Error: \"" + std::string(bad) + kIllegal, 0))
            << bad;
    EXPECT_EQ(ErrorOf([&] { parser.CreateVariable("", "", 1); }),
              std::make_pair(std::string("Error: Variables must be named."), 0));
    EXPECT_EQ(ErrorOf([&] { parser.CreateVariable("Bien", "", 1, "Mal nombre"); }),
              std::make_pair("Error: \"Mal nombre" + kIllegal, 0));
    parser.CreateVariable("_Año2", "", 1);  // letters of any alphabet, digits after the first
    // Only _Año2 counts, so none of the refused calls, "Bien" with its bad display name included,
    // left an entry behind.
    EXPECT_EQ(parser.VariableCount(), 1);
}

TEST(VariableRegistry, DisplayNameIsASecondEntry) {
    TQexParser parser;
    TRealVariable* precio = parser.CreateVariable("Precio", "Artículos", 9.5, "PrecioVenta");
    // One variable, two entries: both names lead to the same object. Lookups ignore case and
    // surrounding spaces.
    EXPECT_EQ(parser.VariableCount(), 2);
    EXPECT_EQ(parser.GetVariable(parser.IndexOfVariable("precioventa")), precio);
    EXPECT_EQ(parser.GetVariable(parser.IndexOfVariable("  PRECIO ")), precio);
    EXPECT_EQ(parser.IndexOfVariable("Coste"), -1);
    EXPECT_EQ(S(precio->Classification()), "Artículos");
    EXPECT_EQ(precio->Value(), 9.5);
    QString text = "PrecioVenta * 2";
    parser.Compile(text);
    // Compile puts the variable's real name in place of the display name and, since Precio is
    // real, writes the integer 2 as the real "2.".
    EXPECT_EQ(S(text), "Precio * 2.");
}

TEST(VariableRegistry, HostClassesAndRegisteredVariables) {
    struct Campo : TStringVariable {
        using TStringVariable::TStringVariable;
    };
    TQexParser parser;
    // The function passed last makes the object, so a host can supply its own subclass. It
    // receives only the two names; the value "Ana" is set by CreateVariable afterwards.
    TStringVariable* made = parser.CreateVariable(
        "Nombre", "", QStringLiteral("Ana"), [](const QString& n, const QString& d) { return new Campo(n, d); });
    EXPECT_NE(dynamic_cast<Campo*>(made), nullptr);
    EXPECT_EQ(S(made->Value()), "Ana");

    // Declared after the parser, this variable is destroyed before it, so the parser's list is
    // emptied at the end while the variable still exists.
    TIntegerVariable external("Externa");
    parser.RegisterVariable(&external);
    EXPECT_EQ(parser.GetVariable(parser.IndexOfVariable("externa")), &external);
    EXPECT_EQ(ErrorOf([&] { parser.RegisterVariable(&external); }),
              std::make_pair(std::string("Error: A Variable named Externa already exists"), 1));
    TCustomValue named("Suelto", rdtDouble);
    EXPECT_EQ(ErrorOf([&] { parser.RegisterVariable(&named); }),
              std::make_pair(std::string("Error: Invalid variable type."), 0));
    parser.ClearVariables();  // the external variable is not owned: it must outlive nothing here
}

TEST(VariableRegistry, RemoveVariableDeletesTheFormulasThatUseIt) {
    TQexParser parser;
    TIntegerVariable* a = parser.CreateVariable("A", "", 1);
    parser.CreateVariable("B", "", 2);
    // Formulas 0 and 2 use A, the latter as second argument of a function. Removing A drops both,
    // and those left close up: "B + 1" at 0 and "B * 2" at 1.
    CompileIndex(parser, "A + 1");
    CompileIndex(parser, "B + 1");
    CompileIndex(parser, "MaxI(B, A)");
    CompileIndex(parser, "B * 2");
    parser.RemoveVariable(a);
    ASSERT_EQ(parser.ExpressionCount(), 2);
    EXPECT_EQ(S(parser.ExpressionText(0)), "B + 1");
    EXPECT_EQ(S(parser.ExpressionText(1)), "B * 2");
    EXPECT_EQ(parser.IndexOfVariable("A"), -1);
    // Compiling a formula already in the list gives its position, 1, where a new entry would have
    // got 2.
    EXPECT_EQ(CompileIndex(parser, "B * 2"), 1);
}

TEST(VariableRegistry, ClearedVariablesStillServeCompiledFormulas) {
    TQexParser parser;
    TIntegerVariable* n = parser.CreateVariable("N", "", 3);
    TExpression* e = parser.GetExpressions(CompileIndex(parser, "N * N"));
    parser.ClearVariables();
    EXPECT_EQ(parser.VariableCount(), 0);
    // The cleared variable is still alive and still read by the formula: 5 * 5 gives 25. Only new
    // formulas no longer find the name.
    n->SetValue(5);
    e->Evaluate();
    EXPECT_EQ(e->IntegerResult(), 25);
    EXPECT_EQ(ErrorOf([&] { CompileIndex(parser, "N + 1"); }).first.find("not recognized") != std::string::npos, true);
}

TEST(VariableRegistry, RenameRefilesTheVariableAndItsFormulas) {
    TQexParser parser;
    parser.CreateVariable("Precio", "", 2.0);
    parser.CreateVariable("Otra", "", 1.0);
    CompileIndex(parser, "Precio * 2");
    int index = parser.IndexOfVariable("Precio");
    // Both refused renames leave the variable as it was, so index still points to Precio for the
    // valid rename that follows.
    EXPECT_EQ(ErrorOf([&] { parser.RenameVariable(index, "Otra", ""); }),
              std::make_pair(std::string("Error: A Variable named \"Otra\" already exists."), 1));
    EXPECT_EQ(ErrorOf([&] { parser.RenameVariable(index, "9", ""); }), std::make_pair("Error: \"9" + kIllegal, 0));
    parser.RenameVariable(index, " Coste ", "CosteVisible");
    EXPECT_EQ(parser.IndexOfVariable("Precio"), -1);
    EXPECT_EQ(index, parser.IndexOfVariable("coste"));
    EXPECT_EQ(parser.GetVariable(parser.IndexOfVariable("CosteVisible")), parser.GetVariable(index));
    EXPECT_EQ(S(parser.ExpressionText(0)), "Coste * 2.");
    // A new name that keeps the old one as display name is still a rename.
    parser.RenameVariable(index, "Importe", "Coste");
    EXPECT_EQ(S(parser.ExpressionText(0)), "Importe * 2.");
    EXPECT_EQ(parser.GetVariable(parser.IndexOfVariable("Coste")), parser.GetVariable(index));
}

TEST(CompiledExpressions, DeleteRemoveAndClear) {
    TQexParser parser;
    parser.CreateVariable("A", "", 1);
    for (const char* f : {"A + 1", "A + 2", "A + 3"}) CompileIndex(parser, f);
    TExpression* second = parser.GetExpressions(1);
    EXPECT_EQ(parser.CurrentExpression(), parser.GetExpressions(2));
    parser.DeleteExpression(2);
    // The formula compiled last is the current one. Deleting it leaves no current formula; its
    // neighbour does not take over.
    EXPECT_EQ(parser.CurrentExpression(), nullptr);
    parser.RemoveExpression(second);
    ASSERT_EQ(parser.ExpressionCount(), 1);
    EXPECT_EQ(S(parser.ExpressionText(0)), "A + 1");
    parser.ClearExpressions();
    EXPECT_EQ(parser.ExpressionCount(), 0);
}

TEST(OperatorRegistry, BuiltInOperatorsAreFiledByKind) {
    TQexParser parser;
    // 9 word operators, 7 symbols and 2 signs make 18, so "+" and "-" are each defined twice. The
    // two-character comparisons are filed with the words.
    EXPECT_EQ(parser.OperatorDefinitionCount(), 18);
    EXPECT_EQ(parser.WordOperators(), QStringList({"NOT", "DIV", "MOD", "AND", "OR", "XOR", "<>", "<=", ">="}));
    EXPECT_EQ(parser.Operators(), QStringList({"*", "/", "+", "-", "=", "<", ">"}));
    EXPECT_EQ(S(parser.Signs()), "+-");
    const TOperatorDefinition* times = parser.OperatorDefinition(3);
    EXPECT_EQ(S(times->OperatorName()), "*");
    EXPECT_EQ(times->Precedence(), p3);
    ASSERT_EQ(times->Count(), 4);
    EXPECT_EQ(times->Items(3).FunctionClass->ResultType(), rdtInteger);
    EXPECT_EQ(times->Items(1).FunctionClass->InputDataTypes(0), rdtDouble);  // I R uses the real product
}

TEST(OperatorRegistry, RemovingAnOperatorClearsCompiledFormulas) {
    TQexParser parser;
    parser.CreateVariable("A", "", true);
    parser.CreateVariable("B", "", false);
    CompileIndex(parser, "A AND B");
    // The formulas are cleared on removal, and "and" finds AND, so case does not matter here
    // either.
    parser.RemoveOperator("and");
    EXPECT_EQ(parser.ExpressionCount(), 0);
    EXPECT_FALSE(parser.WordOperators().contains("AND"));
    EXPECT_NE(ErrorOf([&] { CompileIndex(parser, "A AND B"); }).first.find("\"AND\" not recognized"), std::string::npos);

    parser.RemoveOperator("+");  // the sign goes first; the two-argument "+" stays
    EXPECT_EQ(S(parser.Signs()), "-");
    EXPECT_TRUE(parser.Operators().contains("+"));
    // The index is 0 because the list was emptied and the failed compile above added nothing.
    EXPECT_EQ(CompileIndex(parser, "1 + 2"), 0);
}

}  // namespace
