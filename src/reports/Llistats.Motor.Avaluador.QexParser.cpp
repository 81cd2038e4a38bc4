/*
 * Implements the expression tree behind report formulas, with constants and variables as leaves
 * and functions and operators as inner nodes. TExpression::New picks the node class for a
 * function, and SetVariables attaches type-checked arguments to its slots. Evaluate normally
 * computes the child nodes and then hands the addresses of the argument results to the function's
 * callback; logical, selection and interpolation nodes evaluate their arguments on demand. Each
 * node keeps its latest result inside itself, which lets parents read it by pointer and the tree
 * be evaluated repeatedly. The same tree also produces formula text, an indented diagram and the
 * list of variables used.
 */
#include "Llistats.Motor.Avaluador.QexParser.h"

#include <algorithm>

namespace {

QString Tabs(int level) { return QString(level, QLatin1Char('\t')); }

// TExpression::TextOf asks this to avoid doubled brackets, since such an operator writes its own
// when it is nested.
bool IsTwoArgumentOperator(TConstant* object) {
    TExpression* node = object ? object->AsExpression() : nullptr;
    return node && dynamic_cast<TOperator*>(node) && node->VariableCount() == 2 && node->HasFunction();
}

// Keeps what follows the last bar: "Math|Cube(X)" becomes "Cube(X)", and a prototype without a bar
// is returned whole.
QString StripCategory(const QString& prototype) {
    const int bar = prototype.lastIndexOf(QLatin1Char('|'));
    return bar < 0 ? prototype : prototype.mid(bar + 1);
}

}  // namespace

QString QexTypeDescription(TQexDataType type) {
    switch (type) {
    case rdtDouble: return QStringLiteral("a Real");
    case rdtInteger: return QStringLiteral("an Integer");
    case rdtBoolean: return QStringLiteral("a Boolean");
    case rdtString: return QStringLiteral("a String");
    }
    return QString();
}

// Looks only at the callback matching the result type. A node whose class lacks it gets
// ShouldEvaluate false and keeps its stored value.
bool TQexCallback::Present(TQexDataType type) const {
    switch (type) {
    case rdtDouble: return R != nullptr;
    case rdtInteger: return I != nullptr;
    case rdtBoolean: return B != nullptr;
    case rdtString: return S != nullptr;
    }
    return false;
}

// The text must still read as a real, so it contains a point or an exponent: 3 is written "3.",
// which can't be confused with the integer 3.
QString QexRealText(double value) {
    // printf's %g switches to scientific notation exactly where the language does (below 1E-5, 15+ digits).
    QString text = QString::number(value, 'g', 15);
    const int e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        QString sign;
        if (exponent.startsWith(QLatin1Char('-'))) sign = QStringLiteral("-");
        // Drops a plus sign and leading zeros: "1e+20" becomes "1E20" and "1.5e-07" becomes
        // "1.5E-7".
        if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) exponent.remove(0, 1);
        if (sign.isEmpty() || exponent != QLatin1String("5")) {
            text = text.left(e) + QLatin1Char('E') + sign + exponent;
        } else {
            // %g goes scientific below 1E-4; the language keeps plain notation down to 1E-5.
            QString mantissa = text.left(e);
            // The sign and the point are taken out of the mantissa so its digits can follow four
            // zeros: "1.5e-05" gives "15" and then "0.000015".
            const bool negative = mantissa.startsWith(QLatin1Char('-'));
            mantissa.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
            text = (negative ? QStringLiteral("-0.0000") : QStringLiteral("0.0000")) + mantissa;
        }
    }
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E')))
        text += QLatin1Char('.');
    return text;
}

// ---- TConstant ----

TConstant::TConstant(TQexDataType type) : FResultType(type) {
    // FResult points into this same object, and parents cache that address. A node must therefore
    // stay at one place in memory for as long as a tree refers to it.
    FCell.d = 0;
    FResult = type == rdtString ? static_cast<void*>(&FResultString) : static_cast<void*>(&FCell);
}

TConstant::TConstant(const QString& value) : TConstant(rdtString) {
    // Removes one enclosing pair of quotes and leaves inner ones alone. A lone quote passes both
    // tests, so the size check turns it into empty text.
    if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        FResultString = value.size() >= 2 ? value.mid(1, value.size() - 2) : QString();
    else
        FResultString = value;
}

TConstant::TConstant(bool value) : TConstant(rdtBoolean) { FCell.b = value; }
TConstant::TConstant(double value) : TConstant(rdtDouble) { FCell.d = value; }
TConstant::TConstant(qint32 value) : TConstant(rdtInteger) { FCell.i = value; }
TConstant::~TConstant() = default;

bool TConstant::BooleanResult() const {
    if (FResultType != rdtBoolean)
        throw EQexParserError(QStringLiteral("Error: attempt to use %1 as a Boolean.").arg(QexTypeDescription(FResultType)));
    return FCell.b;
}

qint32 TConstant::IntegerResult() const {
    if (FResultType != rdtInteger)
        throw EQexParserError(QStringLiteral("Error: attempt to use %1 as an Integer.").arg(QexTypeDescription(FResultType)));
    return FCell.i;
}

// The only typed reader that converts: an integer is widened to a real, while the other readers
// accept nothing but their own type.
double TConstant::DoubleResult() const {
    if (FResultType == rdtDouble) return FCell.d;
    if (FResultType == rdtInteger) return FCell.i;
    throw EQexParserError(QStringLiteral("Error: attempt to use %1 as a Real.").arg(QexTypeDescription(FResultType)));
}

const QString& TConstant::StringResult() const {
    if (FResultType != rdtString)
        throw EQexParserError(QStringLiteral("Error: attempt to use %1 as a String.").arg(QexTypeDescription(FResultType)));
    return FResultString;
}

// Writes the value as formula text; MakeFolded uses it as the visible name of a node reduced to a
// constant.
QString TConstant::ValueText() const {
    switch (FResultType) {
    case rdtDouble: return QexRealText(FCell.d);
    case rdtInteger: return QString::number(FCell.i);
    case rdtBoolean: return FCell.b ? QStringLiteral("True") : QStringLiteral("False");
    case rdtString: return QLatin1Char('\'') + FResultString + QLatin1Char('\'');
    }
    return QString();
}

QString TConstant::Decompile() { return ValueText(); }
QString TConstant::DecompileDisplay() { return ValueText(); }

void TConstant::DiagramLine(QStringList& list, int level) {
    const QString text = DecompileDisplay();
    list.append(Tabs(level) + text + QLatin1Char('\t') + text);
}

// The destination keeps its own type. Integer to real is the one conversion made (3 becomes 3.0);
// for other mismatches the caller must have checked the types beforehand.
void TConstant::CopyValueFrom(const TConstant& other) {
    if (FResultType == rdtString)
        FResultString = other.FResultString;
    else if (FResultType == rdtDouble && other.FResultType == rdtInteger)
        FCell.d = other.FCell.i;
    else
        FCell = other.FCell;
}

// ---- named values and variables ----

TCustomValue::TCustomValue(const QString& variableName, TQexDataType dataType) : TConstant(dataType) {
    FUserName = variableName.trimmed();
    FName = FUserName;
}

// isLetter follows Unicode, so "año" passes, while "2x" and "a b" are refused. The empty test
// comes first because at(0) needs a character.
void CheckVariableName(const QString& name) {
    if (name.isEmpty()) throw EQexParserError(QStringLiteral("Error: Variables must be named."));
    bool ok = name.at(0).isLetter() || name.at(0) == QLatin1Char('_');
    for (int i = 1; ok && i < name.size(); ++i) {
        const QChar c = name.at(i);
        ok = c.isLetter() || c.isDigit() || c == QLatin1Char('_');
    }
    if (!ok)
        throw EQexParserError(QStringLiteral("Error: \"%1\" is illegal.  Variable names may only include letters, "
                                             "digits, or the underscore symbol. The first character may not be a digit.")
                                  .arg(name));
}

TCustomVariable::TCustomVariable(const QString& variableName, TQexDataType dataType, const QString& nameToDisplay)
    : TCustomValue(variableName, dataType) {
    // Checks the name as passed, not the trimmed copy held by the base class, so surrounding
    // blanks are refused as well.
    CheckVariableName(variableName);
    FDisplayName = nameToDisplay;
    CheckVariableName(DisplayName());
}

QString TCustomVariable::DisplayName() { return FDisplayName.isEmpty() ? Decompile() : FDisplayName; }

// Drops the first entry holding this pointer and does nothing if there is none. The item itself is
// not deleted.
void TSpecialImplementorList::Remove(TSpecialImplementor* item) {
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == item) {
            FList.erase(FList.begin() + long(i));
            return;
        }
}

// ---- TExpression ----

TExpression::TExpression(const QString& name, TQexDataType type, TSpecialImplementorList* specialImplementorList)
    : TCustomValue(name, type), FSpecialImplementorList(specialImplementorList),
      FNotifier(std::make_unique<TNotifierComponent>(this)) {
    // VariablesForFunction has one entry more than Data. That tail entry is for the hidden
    // parameter, and SetVariableCount relies on its being there even when there are no arguments.
    VariablesForFunction.assign(1, nullptr);
}

TExpression::TExpression(TFunctionClass* functionClass, TSpecialImplementorList* specialImplementorList)
    : TExpression(functionClass->Name(), functionClass->ResultType(), specialImplementorList) {
    FFunctionClass = functionClass;
    FAllowConversionToConstant = functionClass->AllowConversionToConstant();
    // A prototype in the function record takes precedence over the one the class supplies.
    const QString& prototype = functionClass->FunctionRecord.Prototype.isEmpty() ? functionClass->Prototype()
                                                                                  : functionClass->FunctionRecord.Prototype;
    FPrototype = StripCategory(prototype);
    FunctionAddr = functionClass->Callback();
    ShouldEvaluate = FunctionAddr.Present(FResultType);
    Data.resize(size_t(functionClass->InputDataCount()));
    for (int i = 0; i < functionClass->InputDataCount(); ++i) Data[size_t(i)].DataType = functionClass->InputDataTypes(i);
    FOptionalArguments = functionClass->OptionalArguments();
    // Text after a "#P#" prefix becomes a hidden parameter. Its address goes into the tail entry,
    // where the callback finds it just after the declared arguments, at the index equal to the
    // argument count it receives.
    if (FPrototype.startsWith(QLatin1String("#P#"))) FHiddenParameter = FPrototype.mid(3);
    VariablesForFunction.assign(Data.size() + 1, nullptr);
    if (FPrototype.startsWith(QLatin1String("#P#"))) VariablesForFunction.back() = &FHiddenParameter;
}

// A node owns its constants and child nodes, but not variables, which several nodes may share.
// Slots emptied by TakeVariables are skipped.
TExpression::~TExpression() {
    for (TVariables& slot : Data)
        if (slot.Datum && !slot.Datum->IsVariable()) delete slot.Datum;
}

// Chooses the node class, and the order of tests matters: conversion, logical operators and
// selections are settled before special implementors are consulted, so an implementor can't
// replace them.
TExpression* TExpression::New(TFunctionClass* functionClass, TSpecialImplementorList* specialImplementorList) {
    const QString& name = functionClass->Name();
    if (functionClass == IntToDoubleFunction() || name == QLatin1String("IntToDouble"))
        return new TIntToDoubleExpression(functionClass, specialImplementorList);
    // The name counts only once the class is known to be a registered operator, so another
    // function called "and" doesn't get short-circuit evaluation. Xor always needs both operands
    // and uses the plain operator node.
    for (TFunctionClass* op : OperatorFunctions()) {
        if (op != functionClass) continue;
        if (name == QLatin1String("and")) return new TAndExpression(functionClass, specialImplementorList);
        if (name == QLatin1String("or")) return new TOrExpression(functionClass, specialImplementorList);
        if (name == QLatin1String("xor")) return new TOperator(functionClass, specialImplementorList);
    }
    static const QStringList selections = {QStringLiteral("IfB"),   QStringLiteral("IfI"),   QStringLiteral("IfR"),
                                           QStringLiteral("IfT"),   QStringLiteral("CaseB"), QStringLiteral("CaseI"),
                                           QStringLiteral("CaseR"), QStringLiteral("CaseT")};
    bool select = selections.contains(name);
    // Case and Iif count as selections only when the class is one of the overloaded functions; the
    // names listed above are enough by themselves.
    for (TFunctionClass* f : OverloadedFunctions())
        if (f == functionClass && (f->Name() == QLatin1String("Case") || f->Name() == QLatin1String("Iif"))) select = true;
    if (select) return new TSelectExpression(functionClass, specialImplementorList);
    if (specialImplementorList)
        for (int i = 0; i < specialImplementorList->Count(); ++i) {
            TSpecialImplementor* item = specialImplementorList->Items(i);
            if (item && item->FunctionClass == functionClass && item->Implementor)
                return item->Implementor(functionClass, specialImplementorList);
        }
    return new TExpression(functionClass, specialImplementorList);
}

// Wraps a constant in a node so it can stand where a TExpression is required. MakeFolded replaces
// the placeholder user name with the value's text.
TExpression* TExpression::CreateConstantNode(const TConstant& value, TSpecialImplementorList* specialImplementorList) {
    auto* node = new TExpression(QStringLiteral("Dummy"), value.ResultType(), specialImplementorList);
    node->MakeFolded(value);
    return node;
}

void TExpression::SetVariables(int index, TConstant* value) {
    TVariables& slot = Data[size_t(index)];
    // Types must match, except that an integer may fill a real slot. This check and the depth
    // check both throw before the slot is touched, so after either one the caller still holds the
    // value.
    if (value->ResultType() != slot.DataType && !(value->ResultType() == rdtInteger && slot.DataType == rdtDouble))
        throw EQexParserError(QStringLiteral("Error: %1 can not be assigned to %2 variable.")
                                  .arg(QexTypeDescription(value->ResultType()), QexTypeDescription(slot.DataType)));
    // Every walk of the tree (evaluation, text, release) recurses once per level: the depth is bounded here,
    // before anything changes hands, so that no formula can exhaust a thread's stack.
    const TExpression* child = value->AsExpression();
    // Leaves count as depth 0, and a needed conversion adds a level of its own: an integer
    // constant in a real slot gives 0 + 2 = 2.
    const int depth = (child ? child->FDepth : 0) + (value->ResultType() != slot.DataType ? 2 : 1);
    if (depth > kQexMaxDepth)
        throw EQexDepthError(QStringLiteral("Error: The formula nests more than %1 levels deep.").arg(kQexMaxDepth));
    // The depth only grows. Taking an argument out doesn't lower it, so it is an upper bound.
    FDepth = std::max(FDepth, depth);
    if (value->ResultType() != slot.DataType) {
        // The conversion node takes the integer in its own slot and then occupies the real slot in
        // its place.
        TExpression* conversion = New(IntToDoubleFunction(), FSpecialImplementorList);
        conversion->SetVariables(0, value);
        value = conversion;
    }
    slot.Datum = value;
    // Caches the address of the argument's result, not its value, so later evaluations see the
    // current contents.
    VariablesForFunction[size_t(index)] = value->ResultAddress();
    if (value->AsExpression()) {
        // Rebuilds the list from the slots, so children stay in argument order even when the slots
        // were filled in another order.
        FChildNodes.clear();
        for (TVariables& s : Data)
            if (s.Datum && s.Datum->AsExpression()) FChildNodes.push_back(s.Datum->AsExpression());
    }
}

// Ownership passes to the caller. Bind then drops the cached address and child entry, so this node
// no longer evaluates the removed argument.
TConstant* TExpression::TakeVariables(int index) {
    TConstant* value = Data[size_t(index)].Datum;
    Data[size_t(index)].Datum = nullptr;
    Bind();
    return value;
}

// Lets a function take a variable number of arguments; added slots repeat the last declared type.
// Growing from 2 to 4 moves the hidden pointer from index 2 to index 4 and clears its old place,
// so it stays at the tail.
void TExpression::SetVariableCount(int count) {
    const TQexDataType last = Data.empty() ? FResultType : Data.back().DataType;
    const size_t old = Data.size();
    Data.resize(size_t(count));
    for (size_t i = old; i < Data.size(); ++i) Data[i].DataType = last;
    void* hidden = VariablesForFunction.back();
    VariablesForFunction.resize(Data.size() + 1);
    for (size_t i = old; i < Data.size(); ++i) VariablesForFunction[i] = nullptr;
    VariablesForFunction.back() = hidden;
}

// Recomputes result addresses and child lists for the whole subtree from Data, which holds the
// real structure. The hidden tail entry lies outside the loop and is kept.
void TExpression::Bind() {
    FChildNodes.clear();
    for (size_t i = 0; i < Data.size(); ++i) {
        TConstant* object = Data[i].Datum;
        VariablesForFunction[i] = object ? object->ResultAddress() : nullptr;
        if (TExpression* node = object ? object->AsExpression() : nullptr) {
            FChildNodes.push_back(node);
            node->Bind();
        }
    }
}

// Turns the node into a constant. Without a function class the text methods print FUserName, and
// with ShouldEvaluate false the inherited Evaluate leaves the copied value alone. Arguments
// already in Data stay there until they are taken out or the node is destroyed.
void TExpression::MakeFolded(const TConstant& value) {
    CopyValueFrom(value);
    FUserName = value.ValueText();
    FFunctionClass = nullptr;
    FunctionAddr = TQexCallback();
    ShouldEvaluate = false;
}

void TExpression::EvaluateChildren() {
    for (TExpression* node : FChildNodes) node->Evaluate();
}

void TExpression::CallFunction() {
    void* const* values = VariablesForFunction.data();
    const int high = int(Data.size());
    switch (FResultType) {
    case rdtDouble: FCell.d = FunctionAddr.R(values, high); break;
    case rdtInteger: FCell.i = FunctionAddr.I(values, high); break;
    case rdtBoolean: FCell.b = FunctionAddr.B(values, high); break;
    case rdtString: {
        // The callback fills a fresh string, so it starts out empty and a throwing callback leaves
        // the previous result intact.
        QString result;
        FunctionAddr.S(values, high, result);
        SetResultString(std::move(result));
        break;
    }
    }
}

// Child results must be ready before the call, since the callback sees only their addresses.
// Constants and variables aren't in FChildNodes; they are read where they are.
void TExpression::Evaluate() {
    if (!ShouldEvaluate) return;
    EvaluateChildren();
    CallFunction();
}

// Stops at the first false operand, so in "x <> 0 and 10 / x > 2" the division isn't evaluated
// when x is 0. Otherwise the second operand's value is the result. Both slots must be filled.
void TAndExpression::Evaluate() {
    if (!ShouldEvaluate) return;
    for (int i = 0; i < 2; ++i) {
        TConstant* operand = Data[size_t(i)].Datum;
        if (TExpression* node = operand->AsExpression()) node->Evaluate();
        FCell.b = *static_cast<bool*>(operand->ResultAddress());
        if (!FCell.b) return;
    }
}

// Mirror of the "and" node: a true first operand ends the evaluation and the second is never
// computed.
void TOrExpression::Evaluate() {
    if (!ShouldEvaluate) return;
    for (int i = 0; i < 2; ++i) {
        TConstant* operand = Data[size_t(i)].Datum;
        if (TExpression* node = operand->AsExpression()) node->Evaluate();
        FCell.b = *static_cast<bool*>(operand->ResultAddress());
        if (FCell.b) return;
    }
}

// Slot 0 selects, and only the chosen argument is evaluated, so errors in the others don't
// surface. A Boolean selector maps true to slot 1 and false to slot 2; an integer is itself the
// slot number.
void TSelectExpression::Evaluate() {
    if (!ShouldEvaluate) return;
    TConstant* selector = Data[0].Datum;
    if (TExpression* node = selector->AsExpression()) node->Evaluate();
    int position = 0;
    if (selector->ResultType() == rdtBoolean)
        position = *static_cast<bool*>(selector->ResultAddress()) ? 1 : 2;
    else
        position = *static_cast<qint32*>(selector->ResultAddress());
    const int count = VariableCount();
    if (position < 1)
        throw EQexParserError(QStringLiteral("Error: Unable to evaluate %1 function when the first argument evaluates to "
                                             "%2 because the first argument must always be positive.")
                                  .arg(FUserName)
                                  .arg(position));
    // The count includes the selector, so 3 arguments allow positions 1 and 2. Position 3 is
    // refused with "3 instead of at least 4"; the 64-bit sum keeps that figure from overflowing
    // for the largest integer.
    if (position >= count)
        throw EQexParserError(QStringLiteral("Error: Unable to evaluate %1 function when the first argument evaluates to "
                                             "%2 because the number of arguments supplied to the function was %3 "
                                             "instead of at least %4.")
                                  .arg(FUserName)
                                  .arg(position)
                                  .arg(count)
                                  .arg(qint64(position) + 1));
    TConstant* chosen = Data[size_t(position)].Datum;
    // An omitted argument leaves the result of the previous evaluation in place.
    if (!chosen) return;
    if (TExpression* node = chosen->AsExpression()) node->Evaluate();
    CopyValueFrom(*chosen);
}

namespace {

// Evaluates the argument if it is a node, then reads it as a real; integers are widened and other
// types throw.
double ReadReal(TConstant* object) {
    if (TExpression* node = object->AsExpression()) node->Evaluate();
    return object->DoubleResult();
}

}  // namespace

// Slot 0 is x, followed by pairs of a value and its position, which the search expects in
// ascending order. Between two positions the result is linear: x = 5 with 10 at 0 and 20 at 10
// gives 10 + 5/10 * 10 = 15. Outside the range the nearest end value is used, without
// extrapolation.
void TMultiInterpolateExpression::Evaluate() {
    if (!ShouldEvaluate) return;
    const int count = VariableCount();
    // Evaluates a pair's value only on request, so pairs that don't contribute are never computed.
    auto y = [this](int pair) {
        TConstant* object = Data[size_t(2 * pair - 1)].Datum;
        if (TExpression* node = object->AsExpression()) node->Evaluate();
        return object;
    };
    // With a single pair the answer doesn't depend on x, so neither x nor the position is
    // evaluated.
    if (count == 3) {
        CopyValueFrom(*y(1));
        return;
    }
    const double x = ReadReal(Data[0].Datum);
    const int pairs = (count - 1) / 2;
    double previous = 0;
    for (int i = 1; i <= pairs; ++i) {
        const double p = ReadReal(Data[size_t(2 * i)].Datum);
        if (p > x) {
            // When x lies before the first position there is no lower neighbour to interpolate
            // from.
            if (i == 1 || p == previous) {
                CopyValueFrom(*y(i));
            } else {
                const double y0 = ReadReal(Data[size_t(2 * i - 3)].Datum);
                const double y1 = ReadReal(Data[size_t(2 * i - 1)].Datum);
                const double value = y0 + (x - previous) / (p - previous) * (y1 - y0);
                // An integer result is truncated toward zero: 15.7 is stored as 15.
                if (FResultType == rdtDouble)
                    FCell.d = value;
                else
                    FCell.i = qint32(value);
            }
            return;
        }
        // An exact hit needs no neighbour and returns the value unchanged.
        if (p == x) {
            CopyValueFrom(*y(i));
            return;
        }
        previous = p;
    }
    CopyValueFrom(*y(pairs));
}

// Copies the variable's current value on each evaluation, so a changed variable takes effect
// without rebuilding the tree.
void TVariableExpression::Evaluate() { CopyValueFrom(*Data[0].Datum); }

TVariableExpression::TVariableExpression(TCustomValue* variable, TSpecialImplementorList* specialImplementorList)
    : TExpression(variable->UserName(), variable->ResultType(), specialImplementorList) {
    // Conversion to a constant is disallowed, since a folded copy would freeze whatever value the
    // variable had at that moment.
    FAllowConversionToConstant = false;
    Data.resize(1);
    Data[0].DataType = variable->ResultType();
    Data[0].Datum = variable;
    // One entry for the variable and one for the hidden tail, keeping the size rule shared by all
    // nodes.
    VariablesForFunction.assign(2, nullptr);
    VariablesForFunction[0] = variable->ResultAddress();
}

// ---- text forms ----

QString TExpression::Decompile() { return Text(false); }
QString TExpression::DecompileDisplay() { return Text(true); }

QString TExpression::Text(bool display) { return TextOf(display); }

// Marks the child as nested before asking for its text, which makes a two-operand operator bracket
// itself. The mark remains set afterwards.
QString TExpression::SlotText(int index, bool display) {
    TConstant* object = Data[size_t(index)].Datum;
    if (TExpression* node = object->AsExpression()) node->SetTopLevel(false);
    return display ? object->DecompileDisplay() : object->Decompile();
}

QString TExpression::TextOf(bool display) {
    if (!FFunctionClass) return FUserName;
    QString text = FUserName;
    bool any = false;
    for (const TVariables& slot : Data) any = any || slot.Datum;
    if (!any) return text;
    // The nested operator already brings brackets, so this yields "Int(a + b)" rather than "Int((a
    // + b))".
    if (Data.size() == 1 && IsTwoArgumentOperator(Data[0].Datum)) return text + SlotText(0, display);
    text += QLatin1Char('(');
    for (size_t i = 0; i < Data.size(); ++i) {
        // Omitted trailing arguments leave no comma behind: Str with only its first argument
        // prints as "Str(5)".
        if (!Data[i].Datum) continue;
        if (i > 0) text += QLatin1String(", ");
        text += SlotText(int(i), display);
    }
    return text + QLatin1Char(')');
}

QString TOperator::TextOf(bool display) {
    if (!FFunctionClass) return FUserName;
    if (Data.size() == 1 && Data[0].Datum) {
        TConstant* operand = Data[0].Datum;
        // A prefix operator prints its operand directly, without SlotText, so the operand's
        // nesting mark is left as it was.
        return FUserName + QLatin1Char(' ') + (display ? operand->DecompileDisplay() : operand->Decompile());
    }
    if (Data.size() == 2 && Data[0].Datum && Data[1].Datum) {
        const QString left = SlotText(0, display);
        const QString right = SlotText(1, display);
        const QString text = left + QLatin1Char(' ') + FUserName + QLatin1Char(' ') + right;
        // Only the outermost operator goes without brackets; nested ones always carry them, which
        // fixes the grouping without comparing precedences.
        return FTopLevel ? text : QLatin1Char('(') + text + QLatin1Char(')');
    }
    return TExpression::TextOf(display);
}

// The sign sits against its operand without a space, and a nested sum keeps its brackets: "-(a +
// b)".
QString TSignOperator::TextOf(bool display) {
    if (!FFunctionClass || Data.size() != 1 || !Data[0].Datum) return TOperator::TextOf(display);
    return FUserName + SlotText(0, display);
}

QString TIntToDoubleExpression::TextOf(bool display) {
    if (!FFunctionClass || Data.empty() || !Data[0].Datum) return TExpression::TextOf(display);
    TConstant* operand = Data[0].Datum;
    // The conversion is invisible in the text, so it passes its own nesting state on and the
    // operand is bracketed as though it sat directly in the parent.
    if (TExpression* node = operand->AsExpression()) node->SetTopLevel(FTopLevel);
    return display ? operand->DecompileDisplay() : operand->Decompile();
}

QString TVariableExpression::TextOf(bool display) {
    TConstant* variable = Data[0].Datum;
    return display ? variable->DecompileDisplay() : variable->Decompile();
}

// ---- queries ----

bool TExpression::UsesVariable(const TConstant* variable) {
    // Compares addresses, not names. References wrapped in a variable node are found as well,
    // because that node keeps the variable in its own slot.
    for (const TVariables& slot : Data) {
        if (!slot.Datum) continue;
        if (slot.Datum == variable) return true;
        if (TExpression* node = slot.Datum->AsExpression())
            if (node->UsesVariable(variable)) return true;
    }
    return false;
}

bool TExpression::UsesFunction(const QString& functionName) {
    // Ignores case. A node folded to a constant is judged by its own name alone, without looking
    // into the arguments it may still hold.
    if (QString::compare(FName, functionName, Qt::CaseInsensitive) == 0) return true;
    if (!FFunctionClass) return false;
    for (const TVariables& slot : Data)
        if (TExpression* node = slot.Datum ? slot.Datum->AsExpression() : nullptr)
            if (node->UsesFunction(functionName)) return true;
    return false;
}

// Returns a reference to this node's own list, which the next call on the same node clears and
// refills; copy it to keep it longer. Each child fills a separate list, so the recursion doesn't
// disturb the one being built.
const TVariablesUsedList& TExpression::VariablesUsed() {
    FVariablesUsed.Clear();
    for (const TVariables& slot : Data) {
        if (!slot.Datum) continue;
        if (slot.Datum->IsVariable()) {
            auto* variable = static_cast<TCustomValue*>(slot.Datum);
            FVariablesUsed.AddIgnoringDuplicate(variable->Name(), variable);
        } else if (TExpression* node = slot.Datum->AsExpression()) {
            const TVariablesUsedList& inner = node->VariablesUsed();
            for (int i = 0; i < inner.Count(); ++i) FVariablesUsed.AddIgnoringDuplicate(inner.Strings(i), inner.Objects(i));
        }
    }
    return FVariablesUsed;
}

void TExpression::Diagram(QStringList& list) {
    list.clear();
    DiagramLine(list, 0);
}

// Writes one line per node, with two texts separated by a tab, and places arguments one level
// deeper. The prototype is appended only if the node has arguments and the prototype differs from
// the name.
void TExpression::DiagramLine(QStringList& list, int level) {
    QString suffix;
    if (!Data.empty() && !FPrototype.isEmpty() && FPrototype != FUserName) suffix = QStringLiteral("  :: ") + FPrototype;
    list.append(Tabs(level) + FUserName + suffix + QLatin1Char('\t') + DecompileDisplay() + suffix);
    for (const TVariables& slot : Data)
        if (slot.Datum) slot.Datum->DiagramLine(list, level + 1);
}

// The conversion gets no line of its own; its operand takes its level, so the diagram shows the
// formula as it was written.
void TIntToDoubleExpression::DiagramLine(QStringList& list, int level) {
    if (!Data.empty() && Data[0].Datum)
        Data[0].Datum->DiagramLine(list, level);
    else
        TExpression::DiagramLine(list, level);
}

// Prints a single line and doesn't descend, since the only slot holds the variable being named.
void TVariableExpression::DiagramLine(QStringList& list, int level) {
    list.append(Tabs(level) + FUserName + QLatin1Char('\t') + DecompileDisplay());
}

// ---- operator definitions ----

TExpression* TOperatorArgumentDefinition::CreateNode(TSpecialImplementorList* list) const {
    // Without a factory of its own the definition falls back on TExpression::New, which picks the
    // node class from the function.
    if (CreationMethod == cmNew || !OperatorClass) return TExpression::New(FunctionClass, list);
    return OperatorClass(FunctionClass, list);
}

// The name is stored in upper case, so "and" becomes "AND" and comparisons with it must use upper
// case too.
TOperatorDefinition::TOperatorDefinition(const QString& operatorName, TPrecedence precedence,
                                         TArgumentCount argumentCount, bool signOperator)
    : FOperatorName(operatorName.toUpper()), FPrecedence(precedence), FArgumentCount(argumentCount),
      FSignOperator(signOperator) {}
