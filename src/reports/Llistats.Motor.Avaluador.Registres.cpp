/*
 * Builds the table of built-in operators and keeps a parser's operators, variables and compiled
 * expressions consistent with one another. An operator is a definition with one variant per
 * accepted combination of operand types, and the constructor files them through AddOperator.
 * Variables sit in a name index, under their name and also under a differing display name, while a
 * separate list owns the ones created here. Changes to the index raise a version counter, so that
 * holders of remembered variable pointers know to look them up again. Expressions are raw pointers
 * owned by the parser and are deleted before a variable or operator they may refer to.
 */
#include "Llistats.Motor.Avaluador.QexParser.h"

namespace {

constexpr TQexDataType Rd = rdtDouble, In = rdtInteger, Bo = rdtBoolean, Tx = rdtString;

// The operand types a variant accepts (first, second) are kept apart from inputs, the types used
// to look up the function. That is how 2 * 1.5 finds its way: the variant says integer and real,
// yet the lookup asks for the function taking two reals. The assertion is absent from release
// builds, so a failed lookup shows up only in debug ones.
TOperatorArgumentDefinition Variant(const char* function, TQexDataType first, TQexDataType second,
                                    std::vector<TQexDataType> inputs, TExpressionClass nodeClass,
                                    TCreationMethod method = cmCreate) {
    TOperatorArgumentDefinition v;
    v.FirstArgumentType = first;
    v.SecondArgumentType = second;
    v.OperatorClass = nodeClass;
    v.FunctionClass = FindOperatorFunction(QString::fromLatin1(function), inputs);
    v.CreationMethod = method;
    Q_ASSERT(v.FunctionClass);
    return v;
}

const TExpressionClass OperatorNode = &CreateExpressionNode<TOperator>;
const TExpressionClass SignNode = &CreateExpressionNode<TSignOperator>;

// An arithmetic operator: real for any mix of numbers, integer for two integers.
std::unique_ptr<TOperatorDefinition> Arithmetic(const char* name, const char* function, bool integerResult) {
    auto def = std::make_unique<TOperatorDefinition>(QString::fromLatin1(name), integerResult ? p3 : p3, acTwo);
    def->Add(Variant(function, Rd, Rd, {Rd, Rd}, OperatorNode));
    def->Add(Variant(function, In, Rd, {Rd, Rd}, OperatorNode));
    def->Add(Variant(function, Rd, In, {Rd, Rd}, OperatorNode));
    def->Add(Variant(function, In, In, {In, In}, OperatorNode));
    return def;
}

// The operator's name doubles as the function's name. Text pairs with text and boolean with
// boolean, so comparing a text with a number matches none of these variants, while 1 < 1.5 takes
// the second one and compares as reals.
std::unique_ptr<TOperatorDefinition> Comparison(const char* name) {
    auto def = std::make_unique<TOperatorDefinition>(QString::fromLatin1(name), p5, acTwo);
    def->Add(Variant(name, Rd, Rd, {Rd, Rd}, OperatorNode));
    def->Add(Variant(name, In, Rd, {Rd, Rd}, OperatorNode));
    def->Add(Variant(name, Rd, In, {Rd, Rd}, OperatorNode));
    def->Add(Variant(name, In, In, {In, In}, OperatorNode));
    def->Add(Variant(name, Tx, Tx, {Tx, Tx}, OperatorNode));
    def->Add(Variant(name, Bo, Bo, {Bo, Bo}, OperatorNode));
    return def;
}

std::unique_ptr<TOperatorDefinition> Sign(const char* name) {
    // The last argument marks a sign operator; AddOperator uses that mark to keep this "+" or "-"
    // apart from the two-operand operator of the same name.
    auto def = std::make_unique<TOperatorDefinition>(QString::fromLatin1(name), p2, acOne, true);
    // With one operand the second type just repeats the first; the single entry in the lookup list
    // is what picks the one-argument function.
    def->Add(Variant(name, In, In, {In}, SignNode));
    def->Add(Variant(name, Rd, Rd, {Rd}, SignNode));
    return def;
}

std::unique_ptr<TOperatorDefinition> Logical(const char* name, TPrecedence precedence) {
    auto def = std::make_unique<TOperatorDefinition>(QString::fromLatin1(name), precedence, acTwo);
    // Functions are looked up by lower-case name, so AND asks for "and". The temporary byte array
    // behind constData() lives until the end of this statement, which is long enough because
    // Variant turns the pointer into a QString before returning.
    def->Add(Variant(QString::fromLatin1(name).toLower().toLatin1().constData(), Bo, Bo, {Bo, Bo}, OperatorNode, cmNew));
    return def;
}

}  // namespace

// Ranks run from p1 for NOT through p2 for signs, p3 for multiplication, p4 for addition, p5 for
// comparison and p6 for AND to p7 for OR and XOR; a new operator has to be placed against these.
std::vector<std::unique_ptr<TOperatorDefinition>> BuiltInOperatorDefinitions() {
    std::vector<std::unique_ptr<TOperatorDefinition>> list;
    auto notDef = std::make_unique<TOperatorDefinition>(QStringLiteral("NOT"), p1, acOne);
    notDef->Add(Variant("not", Bo, Bo, {Bo}, OperatorNode, cmNew));
    list.push_back(std::move(notDef));
    // The signs come before the two-operand "+" and "-". AddOperator keeps this order and
    // RemoveOperator stops at the first match, so removing "+" takes the sign first.
    list.push_back(Sign("+"));
    list.push_back(Sign("-"));
    list.push_back(Arithmetic("*", "*", true));
    {
        auto def = std::make_unique<TOperatorDefinition>(QStringLiteral("/"), p3, acTwo);
        def->Add(Variant("/", Rd, Rd, {Rd, Rd}, OperatorNode));
        def->Add(Variant("/", In, Rd, {Rd, Rd}, OperatorNode));
        def->Add(Variant("/", Rd, In, {Rd, Rd}, OperatorNode));
        def->Add(Variant("/", In, In, {In, In}, OperatorNode));
        list.push_back(std::move(def));
    }
    for (const char* name : {"div", "mod"}) {
        auto def = std::make_unique<TOperatorDefinition>(QString::fromLatin1(name), p3, acTwo);
        // Integers only: 7 mod 2 has a variant here, 7.5 mod 2 has none.
        def->Add(Variant(name, In, In, {In, In}, OperatorNode));
        list.push_back(std::move(def));
    }
    list.push_back(Logical("AND", p6));
    {
        auto def = std::make_unique<TOperatorDefinition>(QStringLiteral("+"), p4, acTwo);
        def->Add(Variant("+", Rd, Rd, {Rd, Rd}, OperatorNode));
        def->Add(Variant("+", In, Rd, {Rd, Rd}, OperatorNode));
        def->Add(Variant("+", Rd, In, {Rd, Rd}, OperatorNode));
        def->Add(Variant("+", In, In, {In, In}, OperatorNode));
        def->Add(Variant("+", Tx, Tx, {Tx, Tx}, OperatorNode));
        list.push_back(std::move(def));
    }
    {
        auto def = std::make_unique<TOperatorDefinition>(QStringLiteral("-"), p4, acTwo);
        def->Add(Variant("-", Rd, Rd, {Rd, Rd}, OperatorNode));
        def->Add(Variant("-", In, Rd, {Rd, Rd}, OperatorNode));
        def->Add(Variant("-", Rd, In, {Rd, Rd}, OperatorNode));
        def->Add(Variant("-", In, In, {In, In}, OperatorNode));
        list.push_back(std::move(def));
    }
    list.push_back(Logical("OR", p7));
    list.push_back(Logical("XOR", p7));
    for (const char* name : {"=", "<>", "<", ">", "<=", ">="}) list.push_back(Comparison(name));
    return list;
}

// ---- TQexParser ----

TQexParser::TQexParser(QObject* owner) : QObject(owner), FFunctions(std::make_unique<TFunctionStringList>()) {
    for (auto& def : BuiltInOperatorDefinitions()) AddOperator(std::move(def));
}

// The body runs before the members are destroyed, so the expressions go while the variables in
// FOwnedVariables still exist.
TQexParser::~TQexParser() { ClearExpressions(); }

// The index must be valid, since it is not checked here. The entry leaves the list before the
// object is destroyed, and later expressions move down by one: after deleting 2, the former 3 is
// 2. Expression numbers kept by callers shift with them.
void TQexParser::DeleteExpression(int index) {
    TExpression* expression = FExpressions[size_t(index)].second;
    FExpressions.erase(FExpressions.begin() + index);
    if (expression == FCurrentExpression) FCurrentExpression = nullptr;
    delete expression;
}

// A pointer that is not in the list is ignored and not deleted.
void TQexParser::RemoveExpression(TExpression* expression) {
    for (size_t i = 0; i < FExpressions.size(); ++i)
        if (FExpressions[i].second == expression) {
            DeleteExpression(int(i));
            return;
        }
}

void TQexParser::ClearExpressions() {
    for (auto& entry : FExpressions) delete entry.second;
    FExpressions.clear();
    FCurrentExpression = nullptr;
}

// ---- variables ----

namespace {

[[noreturn]] void AlreadyExists(const QString& name) {
    throw EQexParserError(QStringLiteral("Error: A Variable named \"%1\" already exists.").arg(name), 1);
}

}  // namespace

int TQexParser::IndexOfVariable(const QString& variableName) const { return FVariables.IndexOf(variableName.trimmed()); }

// A variable takes one entry, or two when its display name differs, so code that takes it out of
// the index has to look for both.
void TQexParser::FileVariable(TCustomVariable* variable) {
    ++FVariablesVersion;
    FVariables.AddIgnoringDuplicate(variable->FName, variable);
    const QString display = variable->DisplayName();
    if (display != variable->FName) FVariables.AddIgnoringDuplicate(display, variable);
}

// Both names are checked before make() runs, so a clash throws with nothing created. The variable
// joins the owning list before it is filed, which means the index does not point at an object
// without an owner.
template <class V, class Make>
V* TQexParser::MakeVariable(const QString& name, const QString& classification, const QString& nameToDisplay, Make make) {
    if (IndexOfVariable(name.trimmed().toUpper()) >= 0) AlreadyExists(name);
    if (!nameToDisplay.isEmpty() && IndexOfVariable(nameToDisplay.trimmed().toUpper()) >= 0) AlreadyExists(nameToDisplay);
    std::unique_ptr<V> variable(make());
    variable->SetClassification(classification);
    V* made = variable.get();
    FOwnedVariables.push_back(std::move(variable));
    FileVariable(made);
    return made;
}

TRealVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, double value,
                                          const QString& nameToDisplay) {
    return CreateVariable(name, classification, value,
                          [](const QString& n, const QString& d) { return new TRealVariable(n, d); }, nameToDisplay);
}

// The factory decides the concrete class, so a caller can supply a descendant of TRealVariable.
// The name is trimmed for it, the display name is passed as given.
TRealVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, double value,
                                          const TRealVariableClass& variableClass, const QString& nameToDisplay) {
    TRealVariable* v = MakeVariable<TRealVariable>(name, classification, nameToDisplay,
                                                   [&] { return variableClass(name.trimmed(), nameToDisplay); });
    v->SetValue(value);
    return v;
}

TIntegerVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, qint32 value,
                                             const QString& nameToDisplay) {
    return CreateVariable(name, classification, value,
                          [](const QString& n, const QString& d) { return new TIntegerVariable(n, d); }, nameToDisplay);
}

TIntegerVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, qint32 value,
                                             const TIntegerVariableClass& variableClass, const QString& nameToDisplay) {
    TIntegerVariable* v = MakeVariable<TIntegerVariable>(name, classification, nameToDisplay,
                                                         [&] { return variableClass(name.trimmed(), nameToDisplay); });
    v->SetValue(value);
    return v;
}

TBooleanVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, bool value,
                                             const QString& nameToDisplay) {
    return CreateVariable(name, classification, value,
                          [](const QString& n, const QString& d) { return new TBooleanVariable(n, d); }, nameToDisplay);
}

TBooleanVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, bool value,
                                             const TBooleanVariableClass& variableClass, const QString& nameToDisplay) {
    TBooleanVariable* v = MakeVariable<TBooleanVariable>(name, classification, nameToDisplay,
                                                         [&] { return variableClass(name.trimmed(), nameToDisplay); });
    v->SetValue(value);
    return v;
}

// The type of the value selects the overload, so text must arrive as a QString: a bare character
// literal converts to bool more readily than to QString and would pick the boolean version.
TStringVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, const QString& value,
                                            const QString& nameToDisplay) {
    return CreateVariable(name, classification, value,
                          [](const QString& n, const QString& d) { return new TStringVariable(n, d); }, nameToDisplay);
}

TStringVariable* TQexParser::CreateVariable(const QString& name, const QString& classification, const QString& value,
                                            const TStringVariableClass& variableClass, const QString& nameToDisplay) {
    TStringVariable* v = MakeVariable<TStringVariable>(name, classification, nameToDisplay,
                                                       [&] { return variableClass(name.trimmed(), nameToDisplay); });
    v->SetValue(value);
    return v;
}

// Files a variable built elsewhere. It is not added to FOwnedVariables, so the caller keeps
// ownership and must keep it alive while it is filed. A null pointer fails the casts and throws
// like a wrong type.
void TQexParser::RegisterVariable(TCustomValue* value) {
    auto* variable = dynamic_cast<TCustomVariable*>(value);
    if (!variable || !(dynamic_cast<TRealVariable*>(value) || dynamic_cast<TIntegerVariable*>(value) ||
                       dynamic_cast<TBooleanVariable*>(value) || dynamic_cast<TStringVariable*>(value)))
        throw EQexParserError(QStringLiteral("Error: Invalid variable type."));
    // Both names are tested before anything is filed, so a clash on the display name leaves the
    // index unchanged.
    for (const QString& name : {variable->FName, variable->DisplayName()})
        if (IndexOfVariable(name) >= 0)
            throw EQexParserError(QStringLiteral("Error: A Variable named ") + name + QStringLiteral(" already exists"), 1);
    FileVariable(variable);
}

// An empty display name falls back to the new name: " total " with no display name gives "total"
// for both. The index is passed by reference because the variable's entry is deleted and filed
// again, possibly at another position.
void TQexParser::RenameVariable(int& index, const QString& newName, const QString& newDisplayName) {
    const QString name = newName.trimmed();
    const QString display = (newDisplayName.isEmpty() ? name : newDisplayName).trimmed();
    CheckVariableName(name);
    CheckVariableName(display);
    auto* variable = dynamic_cast<TCustomVariable*>(GetVariable(index));
    if (!variable) throw EQexParserError(QStringLiteral("Error: Invalid variable type."));
    // Nothing to do only when both the name and the display name stay as they are.
    if (variable->FName == name && variable->DisplayName() == display) return;
    for (const QString& text : {display, name}) {
        const int at = FVariables.IndexOf(text);
        // A hit on the variable's own entry is no clash, which allows the name and display name to
        // be swapped.
        if (at >= 0 && FVariables.Objects(at) != variable) AlreadyExists(text);
    }
    ++FVariablesVersion;
    // Walks backwards because a deletion shifts the entries after it, and goes through the whole
    // list because the variable may have two.
    for (int i = FVariables.Count() - 1; i >= 0; --i)
        if (FVariables.Objects(i) == variable) FVariables.Delete(i);
    variable->FName = name;
    variable->FUserName = name;
    variable->FDisplayName = display;
    FileVariable(variable);
    index = FVariables.IndexOf(name);
    // The stored text of the expressions is rebuilt from their nodes, after the fields above hold
    // the new names.
    for (auto& entry : FExpressions) entry.first = entry.second->Decompile();
}

// The order matters: expressions using the variable go first, then its names, then the object
// itself. Deleting expressions renumbers those that follow.
void TQexParser::RemoveVariable(TCustomValue* variable) {
    ++FVariablesVersion;
    for (int i = ExpressionCount() - 1; i >= 0; --i)
        if (GetExpressions(i)->UsesVariable(variable)) DeleteExpression(i);
    for (int i = FVariables.Count() - 1; i >= 0; --i)
        if (FVariables.Objects(i) == variable) FVariables.Delete(i);
    // A variable filed through RegisterVariable is not found here, so its object is left to its
    // owner.
    for (size_t i = 0; i < FOwnedVariables.size(); ++i)
        if (FOwnedVariables[i].get() == variable) {
            FOwnedVariables.erase(FOwnedVariables.begin() + long(i));
            break;
        }
}

// Empties the name index only. The objects in FOwnedVariables stay alive, so expressions already
// compiled keep valid pointers to them.
void TQexParser::ClearVariables() {
    ++FVariablesVersion;
    FVariables.Clear();
}

// ---- operators ----

void TQexParser::AddOperator(std::unique_ptr<TOperatorDefinition> opDef) {
    Q_ASSERT(opDef);
    if (!opDef) return;
    opDef->SetOperatorName(opDef->OperatorName());
    const QString& name = opDef->OperatorName();
    // Length decides the list, so "<>", "<=" and ">=" go with the word operators such as NOT, and
    // single characters are split by the sign mark.
    if (name.size() >= 2)
        WordOperators_.append(name);
    else if (opDef->SignOperator()) {
        if (!Signs_.contains(name)) Signs_ += name;
    } else
        Operators_.append(name);
    FOpereratorDefinitions.push_back(std::move(opDef));
}

// The argument is upper-cased and compared exactly, so a definition is found by its upper-case
// name. One call removes one definition, and an unknown name changes nothing.
void TQexParser::RemoveOperator(const QString& operatorName) {
    const QString name = operatorName.toUpper();
    for (size_t i = 0; i < FOpereratorDefinitions.size(); ++i) {
        TOperatorDefinition* def = FOpereratorDefinitions[i].get();
        if (def->OperatorName() != name) continue;
        // The compiled expressions are dropped while the definition still exists, since their
        // nodes may rely on it. Expression numbers handed out earlier are void afterwards.
        ClearExpressions();
        if (name.size() >= 2)
            WordOperators_.removeOne(name);
        else if (def->SignOperator())
            Signs_.remove(name);
        else
            Operators_.removeOne(name);
        FOpereratorDefinitions.erase(FOpereratorDefinitions.begin() + long(i));
        return;
    }
}
