#pragma once
// The report engine's formula language: values, expression nodes, the function catalogue and the parser
// object that owns operators, variables and compiled formulas.
// Unit layout: Llistats.Motor.Avaluador.QexParser.cpp (values, nodes, evaluation, text forms),
// Llistats.Motor.Avaluador.Funcions.cpp (function catalogue, built-ins, operator functions, folding),
// Llistats.Motor.Avaluador.Registres.cpp (parser registries). TQexParser::Compile and the token list /
// tree builder live in Llistats.Motor.Avaluador.Compilador.cpp and Llistats.Motor.Avaluador.Arbre.cpp
// (their private declarations in Llistats.Motor.Avaluador.Arbre.h).
#include "Z72.Util.Exception.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The four value types of the language; the ordinals are what a stored type holds.
enum TQexDataType : int { rdtDouble = 0, rdtInteger = 1, rdtBoolean = 2, rdtString = 3 };

// "a Real", "an Integer", "a Boolean", "a String": the type as error messages describe it.
QString QexTypeDescription(TQexDataType type);

// The language's error: ErrorType is 1 when a variable name is already taken, else 0.
class EQexParserError : public Exception {
public:
    explicit EQexParserError(const QString& message, int errorMode = 0)
        : Exception(message), ErrorType(errorMode) {}
    static EQexParserError CreateMode(const QString& message, int errorMode) { return EQexParserError(message, errorMode); }
    int ErrorType = 0;
};

// A formula whose tree would nest deeper than the evaluator walks safely (kQexMaxDepth levels).
class EQexDepthError : public EQexParserError {
public:
    using EQexParserError::EQexParserError;
};
inline constexpr int kQexMaxDepth = 1000;

// An arithmetic failure during evaluation (division by zero, overflow, square root of a negative number).
class EQexMathError : public Exception {
public:
    using Exception::Exception;
};

// Function callbacks: Values[0..High-1] point at the argument values (double, qint32, bool, QString; null for
// an omitted optional argument); Values[High] is the hidden parameter (a QString, or null).
using TQexRealFunction = double (*)(void* const* Values, int High);
using TQexIntegerFunction = qint32 (*)(void* const* Values, int High);
using TQexBooleanFunction = bool (*)(void* const* Values, int High);
using TQexStringFunction = void (*)(void* const* Values, int High, QString& Result);

// One callback, read according to the result type of whoever holds it.
struct TQexCallback {
    TQexRealFunction R = nullptr;
    TQexIntegerFunction I = nullptr;
    TQexBooleanFunction B = nullptr;
    TQexStringFunction S = nullptr;
    bool Present(TQexDataType type) const;
};

// Description of one function as a host registers it.
struct TFunctionRecord {
    std::vector<TQexDataType> InputDataTypes;
    qint32 OptionalArguments = 0;  // n > 0: last n may be omitted; -1: last may repeat
    TQexDataType OptionalType = rdtDouble;
    bool CanConvertToConstant = true;
    QString Name;
    QString Prototype;
    bool Hidden = false;
    QStringList Synonyms;
    TQexDataType ResultType = rdtDouble;
    TQexCallback Function;  // the member matching ResultType
};

// One registered function definition.
class TFunctionClass {
public:
    TFunctionClass();
    ~TFunctionClass();

    TQexRealFunction RFunctionAddr() const;
    TQexIntegerFunction IFunctionAddr() const;
    TQexBooleanFunction BFunctionAddr() const;
    TQexStringFunction SFunctionAddr() const;
    void SetRFunctionAddr(TQexRealFunction f);
    void SetIFunctionAddr(TQexIntegerFunction f);
    void SetBFunctionAddr(TQexBooleanFunction f);
    void SetSFunctionAddr(TQexStringFunction f);
    const TQexCallback& Callback() const { return FunctionRecord.Function; }

    int InputDataCount() const { return int(FunctionRecord.InputDataTypes.size()); }
    void SetInputDataCount(int count);
    TQexDataType InputDataTypes(int index) const;
    void SetInputDataTypes(int index, TQexDataType type);

    const QString& Name() const { return FunctionRecord.Name; }
    void SetName(const QString& name) { FunctionRecord.Name = name; }
    qint32 OptionalArguments() const { return FunctionRecord.OptionalArguments; }
    void SetOptionalArguments(qint32 n) { FunctionRecord.OptionalArguments = n; }
    TQexDataType OptionalType() const { return FunctionRecord.OptionalType; }
    void SetOptionalType(TQexDataType t) { FunctionRecord.OptionalType = t; }
    bool Hidden() const { return FunctionRecord.Hidden; }
    void SetHidden(bool h) { FunctionRecord.Hidden = h; }
    bool AllowConversionToConstant() const { return FunctionRecord.CanConvertToConstant; }
    void SetAllowConversionToConstant(bool a) { FunctionRecord.CanConvertToConstant = a; }
    TQexDataType ResultType() const { return FunctionRecord.ResultType; }
    const QString& Prototype() const { return FPrototype; }
    void SetPrototype(const QString& p) { FPrototype = p; }
    const QStringList& Synonyms() const { return FSynonyms; }
    void SetSynonyms(const QStringList& s) { FSynonyms = s; }

    QStringList FSynonyms;
    TFunctionRecord FunctionRecord;
    QString FPrototype;
};

// Sorted, case-insensitive list of names, each with one object; duplicates are the caller's business.
template <class T>
class TNamedList {
public:
    int Count() const { return int(FItems.size()); }
    const QString& Strings(int i) const { return FItems[size_t(i)].first; }
    T Objects(int i) const { return FItems[size_t(i)].second; }
    // Binary search: true when found; Index is the entry or the insertion point.
    bool Find(const QString& name, int& index) const;
    int IndexOf(const QString& name) const {
        int i = 0;
        return Find(name, i) ? i : -1;
    }
    int Insert(const QString& name, T object) {
        int i = 0;
        Find(name, i);
        FItems.insert(FItems.begin() + i, {name, object});
        return i;
    }
    // Adds unless the name is already there (duplicates ignored); returns the entry.
    int AddIgnoringDuplicate(const QString& name, T object) {
        int i = 0;
        if (Find(name, i)) return i;
        FItems.insert(FItems.begin() + i, {name, object});
        return i;
    }
    void Delete(int i) { FItems.erase(FItems.begin() + i); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::pair<QString, T>> FItems;
};

template <class T>
bool TNamedList<T>::Find(const QString& name, int& index) const {
    int lo = 0, hi = int(FItems.size()) - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = QString::compare(FItems[size_t(mid)].first, name, Qt::CaseInsensitive);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

// The function catalogue: one entry per name and synonym, sorted, case-insensitive; owns the definitions.
class TFunctionStringList {
public:
    TFunctionStringList();  // registers the 25 built-ins
    ~TFunctionStringList();
    TFunctionStringList(const TFunctionStringList&) = delete;
    TFunctionStringList& operator=(const TFunctionStringList&) = delete;

    int Add(const TFunctionRecord& record);
    void Delete(int index);
    void Clear();
    int Count() const { return FList.Count(); }
    const QString& Strings(int index) const { return FList.Strings(index); }
    TFunctionClass* FunctionClass(int index) const { return FList.Objects(index); }
    int IndexOf(const QString& name) const { return FList.IndexOf(name); }
    bool Find(const QString& name, int& index) const { return FList.Find(name, index); }

private:
    TNamedList<TFunctionClass*> FList;
};

class TConstant;
class TCustomValue;
class TExpression;
class TSpecialImplementorList;

// Unit-level definitions shared read-only by every parser.
TFunctionClass* IntToDoubleFunction();
// Typed operator functions: not, xor, *, /, div, mod, and, or, +, -, comparisons.
const std::vector<TFunctionClass*>& OperatorFunctions();
// Overloaded built-in families: Abs, Max, Min, Sqr, Case, Iif (one definition per variant).
const std::vector<TFunctionClass*>& OverloadedFunctions();
// The operator function of that name (registered, lower case) and input types, or null.
TFunctionClass* FindOperatorFunction(const QString& name, const std::vector<TQexDataType>& inputs);

// Replaces a call whose arguments are all constants by its value: returns a new constant (the caller owns
// it) or null. Arguments are folded in place even when the whole is not. Compile keeps a result node that
// folds and calls its MakeFolded with the constant instead of replacing it.
TConstant* FoldToConstant(TExpression* expression);

// A typed value.
class TConstant {
public:
    explicit TConstant(const QString& value);
    explicit TConstant(const char* value) : TConstant(QString::fromUtf8(value)) {}
    explicit TConstant(bool value);
    explicit TConstant(double value);
    explicit TConstant(qint32 value);
    virtual ~TConstant();
    TConstant(const TConstant&) = delete;
    TConstant& operator=(const TConstant&) = delete;

    TQexDataType ResultType() const { return FResultType; }
    const QString& ResultString() const { return FResultString; }
    void SetResultString(const QString& value) { FResultString = value; }
    void SetResultString(QString&& value) { FResultString = std::move(value); }

    bool BooleanResult() const;
    qint32 IntegerResult() const;
    double DoubleResult() const;  // a real, or an integer converted
    const QString& StringResult() const;

    // Address of the value cell: double, qint32, bool or QString according to the type.
    void* ResultAddress() { return FResult; }

    virtual QString Decompile();
    virtual QString DecompileDisplay();

    // What the tree holds, asked without casts on the hot paths.
    virtual bool IsVariable() const { return false; }
    virtual TExpression* AsExpression() { return nullptr; }

    // The text of a value as a constant of the language (5. for the real 5, 'abc' for text).
    QString ValueText() const;

protected:
    explicit TConstant(TQexDataType type);
    friend class TExpression;
    friend class TSelectExpression;
    friend class TAndExpression;
    friend class TOrExpression;
    friend class TMultiInterpolateExpression;
    friend class TVariableExpression;
    friend class TIntToDoubleExpression;
    virtual void DiagramLine(QStringList& list, int level);
    void CopyValueFrom(const TConstant& other);

    QString FResultString;
    union {
        double d;
        qint32 i;
        bool b;
    } FCell;
    void* FResult;
    TQexDataType FResultType;
};

// The real constant's text: up to 15 significant digits, "." separator, "." appended to whole numbers.
QString QexRealText(double value);

// A named value.
class TCustomValue : public TConstant {
public:
    TCustomValue(const QString& variableName, TQexDataType dataType);
    const QString& Name() const { return FName; }
    const QString& UserName() const { return FUserName; }
    const QString& Classification() const { return FClassification; }
    void SetClassification(const QString& c) { FClassification = c; }
    QString Decompile() override { return FUserName; }
    QString DecompileDisplay() override { return FUserName; }

protected:
    friend class TQexParser;
    QString FName;
    QString FUserName;
    QString FClassification;
};

// Identifier rule for variable names and display names (checked untrimmed); raises EQexParserError.
void CheckVariableName(const QString& name);

// A variable: its value is set by the host between evaluations.
class TCustomVariable : public TCustomValue {
public:
    TCustomVariable(const QString& variableName, TQexDataType dataType, const QString& nameToDisplay);
    QString DisplayName();
    QString Decompile() override { return FName; }
    QString DecompileDisplay() override { return DisplayName(); }
    bool IsVariable() const override { return true; }

protected:
    friend class TQexParser;
    QString FDisplayName;
};

class TRealVariable : public TCustomVariable {
public:
    TRealVariable(const QString& variableName, const QString& nameToDisplay = QString())
        : TCustomVariable(variableName, rdtDouble, nameToDisplay) {}
    double Value() const { return FCell.d; }
    void SetValue(double v) { FCell.d = v; }
};

class TIntegerVariable : public TCustomVariable {
public:
    TIntegerVariable(const QString& variableName, const QString& nameToDisplay = QString())
        : TCustomVariable(variableName, rdtInteger, nameToDisplay) {}
    qint32 Value() const { return FCell.i; }
    void SetValue(qint32 v) { FCell.i = v; }
};

class TBooleanVariable : public TCustomVariable {
public:
    TBooleanVariable(const QString& variableName, const QString& nameToDisplay = QString())
        : TCustomVariable(variableName, rdtBoolean, nameToDisplay) {}
    bool Value() const { return FCell.b; }
    void SetValue(bool v) { FCell.b = v; }
};

class TStringVariable : public TCustomVariable {
public:
    TStringVariable(const QString& variableName, const QString& nameToDisplay = QString())
        : TCustomVariable(variableName, rdtString, nameToDisplay) {}
    const QString& Value() const { return FResultString; }
    void SetValue(const QString& v) { FResultString = v; }
};

// Class references: make a host's own variable descendant from (VariableName, NameToDisplay).
using TRealVariableClass = std::function<TRealVariable*(const QString&, const QString&)>;
using TIntegerVariableClass = std::function<TIntegerVariable*(const QString&, const QString&)>;
using TBooleanVariableClass = std::function<TBooleanVariable*(const QString&, const QString&)>;
using TStringVariableClass = std::function<TStringVariable*(const QString&, const QString&)>;

// One argument slot of a node.
struct TVariables {
    TConstant* Datum = nullptr;
    TQexDataType DataType = rdtDouble;
};

// Class reference for nodes: makes a node of some TExpression class for a function.
using TExpressionClass = TExpression* (*)(TFunctionClass* functionClass, TSpecialImplementorList* list);
template <class T>
TExpression* CreateExpressionNode(TFunctionClass* functionClass, TSpecialImplementorList* list) {
    return new T(functionClass, list);
}

// "For this function, make a node of this class".
struct TSpecialImplementor {
    TFunctionClass* FunctionClass = nullptr;
    TExpressionClass Implementor = nullptr;
};

// Not owning.
class TSpecialImplementorList {
public:
    void Add(TSpecialImplementor* item) { FList.push_back(item); }
    void Clear() { FList.clear(); }
    void Delete(int index) { FList.erase(FList.begin() + index); }
    void Remove(TSpecialImplementor* item);
    TSpecialImplementor* Items(int index) const { return FList[size_t(index)]; }
    void SetItems(int index, TSpecialImplementor* item) { FList[size_t(index)] = item; }
    int Count() const { return int(FList.size()); }
    int Capacity() const { return int(FList.capacity()); }

private:
    std::vector<TSpecialImplementor*> FList;
};

// Points back at its node, for hosts that keep a link to it.
class TNotifierComponent {
public:
    explicit TNotifierComponent(TExpression* expression) : FExpression(expression) {}
    TExpression* Expression() const { return FExpression; }

private:
    TExpression* FExpression;
};

// Variables used by a tree, each once, by name (sorted, case-insensitive).
using TVariablesUsedList = TNamedList<TCustomValue*>;

// A node: computes its value from its argument slots with its function.
class TExpression : public TCustomValue {
public:
    TExpression(TFunctionClass* functionClass, TSpecialImplementorList* specialImplementorList);
    ~TExpression() override;

    // Makes the node for a function, choosing its class.
    static TExpression* New(TFunctionClass* functionClass, TSpecialImplementorList* specialImplementorList);
    // The "Dummy" node of a formula that is one literal: holds the value, written as the literal.
    static TExpression* CreateConstantNode(const TConstant& value, TSpecialImplementorList* specialImplementorList);

    virtual void Evaluate();
    virtual bool UsesVariable(const TConstant* variable);
    bool UsesFunction(const QString& functionName);
    virtual const TVariablesUsedList& VariablesUsed();
    void Diagram(QStringList& list);
    QString Decompile() override;
    QString DecompileDisplay() override;
    TExpression* AsExpression() override { return this; }

    int VariableCount() const { return int(Data.size()); }
    TConstant* GetVariables(int index) const { return Data[size_t(index)].Datum; }
    TQexDataType VariableType(int index) const { return Data[size_t(index)].DataType; }
    // Attaches an argument (type rules; an integer for a real slot is wrapped in IntToDouble).
    void SetVariables(int index, TConstant* value);
    // Slot count for a function whose last declared slot repeats; new slots take its type.
    void SetVariableCount(int count);

    // Takes the addresses of the slots' value cells, recursively (after building and after folding).
    void Bind();
    // Drops the function: the node keeps value as folded (Compile's result node that folds).
    void MakeFolded(const TConstant& value);
    // Removes the object in a slot without releasing it (the caller owns it from now on).
    TConstant* TakeVariables(int index);

    int OptionalArguments() const { return FOptionalArguments; }
    bool AllowConversionToConstant() const { return FAllowConversionToConstant; }
    bool HasFunction() const { return FFunctionClass != nullptr && FunctionAddr.Present(FResultType); }
    TFunctionClass* FunctionClass() const { return FFunctionClass; }
    const QString& Prototype() const { return FPrototype; }
    bool ShouldEvaluate = false;
    bool TopLevel() const { return FTopLevel; }
    void SetTopLevel(bool t) { FTopLevel = t; }
    int Tag() const { return FTag; }
    void SetTag(int t) { FTag = t; }
    TNotifierComponent* Notifier() const { return FNotifier.get(); }

protected:
    // A node without function (a variable's node, the constant node).
    TExpression(const QString& name, TQexDataType type, TSpecialImplementorList* specialImplementorList);
    friend TConstant* FoldToConstant(TExpression* expression);
    void DiagramLine(QStringList& list, int level) override;
    QString Text(bool display);
    virtual QString TextOf(bool display);
    QString SlotText(int index, bool display);
    void CallFunction();
    void EvaluateChildren();

    TSpecialImplementorList* FSpecialImplementorList;
    TFunctionClass* FFunctionClass = nullptr;
    qint32 FOptionalArguments = 0;
    TQexCallback FunctionAddr;
    std::vector<void*> VariablesForFunction;  // one per slot, then the hidden parameter
    bool FAllowConversionToConstant = false;
    int FTag = 0;
    std::vector<TExpression*> FChildNodes;  // slot objects that are nodes, in slot order
    TVariablesUsedList FVariablesUsed;
    bool FTopLevel = true;
    QString FPrototype;
    QString FHiddenParameter;
    std::unique_ptr<TNotifierComponent> FNotifier;
    std::vector<TVariables> Data;
    int FDepth = 1;  // levels of nodes from this one down, itself included
};

// Operator nodes ("X and Y", "(A + B)").
class TOperator : public TExpression {
public:
    using TExpression::TExpression;

protected:
    QString TextOf(bool display) override;
};

// The signs "+" and "-".
class TSignOperator : public TOperator {
public:
    using TOperator::TOperator;

protected:
    QString TextOf(bool display) override;
};

class TPartialEvaluationOperator : public TOperator {
public:
    using TOperator::TOperator;
};

// AND: the second operand is evaluated only when the first is true.
class TAndExpression : public TPartialEvaluationOperator {
public:
    using TPartialEvaluationOperator::TPartialEvaluationOperator;
    void Evaluate() override;
};

// OR: the second operand is evaluated only when the first is false.
class TOrExpression : public TPartialEvaluationOperator {
public:
    using TPartialEvaluationOperator::TPartialEvaluationOperator;
    void Evaluate() override;
};

// If and Case: only the selected argument is evaluated.
class TSelectExpression : public TExpression {
public:
    using TExpression::TExpression;
    void Evaluate() override;
};

// Piecewise linear interpolation: X, then pairs (Y, P).
class TMultiInterpolateExpression : public TSelectExpression {
public:
    using TSelectExpression::TSelectExpression;
    void Evaluate() override;
};

// The conversion of an integer argument for a real slot; written as its operand alone.
class TIntToDoubleExpression : public TExpression {
public:
    using TExpression::TExpression;

protected:
    void DiagramLine(QStringList& list, int level) override;
    QString TextOf(bool display) override;
};

// A formula that is one variable.
class TVariableExpression : public TExpression {
public:
    TVariableExpression(TCustomValue* variable, TSpecialImplementorList* specialImplementorList);
    void Evaluate() override;

protected:
    void DiagramLine(QStringList& list, int level) override;
    QString TextOf(bool display) override;
};

// Operator definitions: one per symbol and arity.
enum TPrecedence : int { p1, p2, p3, p4, p5, p6, p7 };
enum TArgumentCount : int { acOne, acTwo };
enum TCreationMethod : int { cmCreate, cmNew };

struct TOperatorArgumentDefinition {
    TQexDataType FirstArgumentType = rdtDouble;
    TQexDataType SecondArgumentType = rdtDouble;
    TExpressionClass OperatorClass = nullptr;
    TFunctionClass* FunctionClass = nullptr;
    TCreationMethod CreationMethod = cmCreate;
    // Makes the node: OperatorClass's constructor (cmCreate) or TExpression::New (cmNew).
    TExpression* CreateNode(TSpecialImplementorList* list) const;
};

class TOperatorDefinition {
public:
    TOperatorDefinition(const QString& operatorName, TPrecedence precedence, TArgumentCount argumentCount,
                        bool signOperator = false);
    const QString& OperatorName() const { return FOperatorName; }
    void SetOperatorName(const QString& n) { FOperatorName = n.toUpper(); }
    TPrecedence Precedence() const { return FPrecedence; }
    TArgumentCount ArgumentCount() const { return FArgumentCount; }
    bool SignOperator() const { return FSignOperator; }
    // The variants, in the order they are tried.
    void Add(const TOperatorArgumentDefinition& variant) { FArgumentDefinitions.push_back(variant); }
    int Count() const { return int(FArgumentDefinitions.size()); }
    const TOperatorArgumentDefinition& Items(int index) const { return FArgumentDefinitions[size_t(index)]; }

private:
    QString FOperatorName;
    TPrecedence FPrecedence;
    TArgumentCount FArgumentCount;
    std::vector<TOperatorArgumentDefinition> FArgumentDefinitions;
    bool FSignOperator;
};

// The eighteen built-in operator definitions, in registration order.
std::vector<std::unique_ptr<TOperatorDefinition>> BuiltInOperatorDefinitions();

// One formula language instance: operators, functions, variables and the formulas compiled with it.
class TQexParser : public QObject {
public:
    explicit TQexParser(QObject* owner = nullptr);
    ~TQexParser() override;

    // Compiles (or finds) a formula and returns its index; AString becomes its Decompile text.
    // Defined with the compiler in Llistats.Motor.Avaluador.Compilador.cpp.
    int Compile(QString& AString);

    TExpression* CurrentExpression() const { return FCurrentExpression; }
    int ExpressionCount() const { return int(FExpressions.size()); }
    TExpression* GetExpressions(int index) const { return FExpressions[size_t(index)].second; }
    const QString& ExpressionText(int index) const { return FExpressions[size_t(index)].first; }
    void DeleteExpression(int index);
    void RemoveExpression(TExpression* expression);
    void ClearExpressions();

    TFunctionStringList& Functions() { return *FFunctions; }
    TSpecialImplementorList& SpecialImplementorList() { return FSpecialImplementorList; }

    TRealVariable* CreateVariable(const QString& name, const QString& classification, double value,
                                  const QString& nameToDisplay = QString());
    TRealVariable* CreateVariable(const QString& name, const QString& classification, double value,
                                  const TRealVariableClass& variableClass, const QString& nameToDisplay = QString());
    TIntegerVariable* CreateVariable(const QString& name, const QString& classification, qint32 value,
                                     const QString& nameToDisplay = QString());
    TIntegerVariable* CreateVariable(const QString& name, const QString& classification, qint32 value,
                                     const TIntegerVariableClass& variableClass,
                                     const QString& nameToDisplay = QString());
    TBooleanVariable* CreateVariable(const QString& name, const QString& classification, bool value,
                                     const QString& nameToDisplay = QString());
    TBooleanVariable* CreateVariable(const QString& name, const QString& classification, bool value,
                                     const TBooleanVariableClass& variableClass,
                                     const QString& nameToDisplay = QString());
    TStringVariable* CreateVariable(const QString& name, const QString& classification, const QString& value,
                                    const QString& nameToDisplay = QString());
    TStringVariable* CreateVariable(const QString& name, const QString& classification, const QString& value,
                                    const TStringVariableClass& variableClass,
                                    const QString& nameToDisplay = QString());
    TStringVariable* CreateVariable(const QString& name, const QString& classification, const char* value,
                                    const QString& nameToDisplay = QString()) {
        return CreateVariable(name, classification, QString::fromUtf8(value), nameToDisplay);
    }

    void RegisterVariable(TCustomValue* value);
    int IndexOfVariable(const QString& variableName) const;
    TCustomValue* GetVariable(int index) const { return FVariables.Objects(index); }
    const QString& VariableEntryName(int index) const { return FVariables.Strings(index); }
    int VariableCount() const { return FVariables.Count(); }
    void RenameVariable(int& index, const QString& newName, const QString& newDisplayName);
    void RemoveVariable(TCustomValue* variable);
    void ClearVariables();
    // Changes whenever a variable is filed, renamed, removed or the list cleared: a name looked up
    // at one value of it is still found at the same variable while it has not changed.
    quint64 VariablesVersion() const { return FVariablesVersion; }

    void AddOperator(std::unique_ptr<TOperatorDefinition> opDef);
    void RemoveOperator(const QString& operatorName);
    int OperatorDefinitionCount() const { return int(FOpereratorDefinitions.size()); }
    TOperatorDefinition* OperatorDefinition(int index) const { return FOpereratorDefinitions[size_t(index)].get(); }
    const std::vector<std::unique_ptr<TOperatorDefinition>>& OperatorDefinitions() const { return FOpereratorDefinitions; }
    const QStringList& Operators() const { return Operators_; }
    const QStringList& WordOperators() const { return WordOperators_; }
    const QString& Signs() const { return Signs_; }

protected:
    template <class V, class Make>
    V* MakeVariable(const QString& name, const QString& classification, const QString& nameToDisplay, Make make);
    void FileVariable(TCustomVariable* variable);

    QStringList Operators_;      // one-character operators that are not signs
    QStringList WordOperators_;  // operators of two or more characters
    QString Signs_;              // one-character sign operators
    TSpecialImplementorList FSpecialImplementorList;
    TExpression* FCurrentExpression = nullptr;
    std::vector<std::pair<QString, TExpression*>> FExpressions;  // owned, in compile order
    std::unique_ptr<TFunctionStringList> FFunctions;
    TNamedList<TCustomValue*> FVariables;
    quint64 FVariablesVersion = 0;
    std::vector<std::unique_ptr<TCustomValue>> FOwnedVariables;
    std::vector<std::unique_ptr<TOperatorDefinition>> FOpereratorDefinitions;
    int FCachedFindResult = 0;
};
