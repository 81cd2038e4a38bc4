/*
 * Supplies the functions and operators a formula can call, and folds the parts of a compiled
 * formula that depend on no variable. A callback reads its arguments through an array of untyped
 * addresses, and the record that pairs it with its input types must agree with the readers it
 * uses. Built-in records are copied into each TFunctionStringList under their names and synonyms,
 * while operators, overloads and the integer-to-real conversion live in one shared set built on
 * first use. Arithmetic that has no valid result throws EQexMathError instead of returning a
 * value. The last function rounds a real to money units.
 */
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Util.Money.h"

#include <cmath>
#include <limits>

namespace {

// ---- argument readers and arithmetic checks ----

double R(void* const* v, int i) { return *static_cast<const double*>(v[i]); }
// The address carries no type, so the reader must match the type declared for that slot in the
// record; a mismatch would reinterpret the bytes.
qint32 I(void* const* v, int i) { return *static_cast<const qint32*>(v[i]); }
bool B(void* const* v, int i) { return *static_cast<const bool*>(v[i]); }
// Returns a reference to the argument itself, so no string is copied and the result is valid only
// as long as the argument is.
const QString& T(void* const* v, int i) { return *static_cast<const QString*>(v[i]); }

// Being noreturn, it may end a branch of a function that has to return a value.
[[noreturn]] void Fail(const char* text) { throw EQexMathError(QString::fromLatin1(text)); }

// A real result that is not a finite number is an arithmetic error, never a value.
double Checked(double value) {
    // Infinity minus infinity ends here as NaN, while 1e308 * 10 becomes infinite and is reported
    // as overflow on the next line.
    if (std::isnan(value)) Fail("Invalid floating point operation");
    if (std::isinf(value)) Fail("Floating point overflow");
    return value;
}

// An integer result outside 32 bits is an arithmetic error, like a real overflow: a report must never print a
// wrapped total as if it were right.
qint32 Checked(qint64 value) {
    // Works only if the caller widened before calculating: 2147483647 + 1 has to arrive as
    // 2147483648, not already wrapped in 32 bits.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) Fail("Integer overflow");
    return qint32(value);
}

// ---- the 25 built-ins ----

qint32 AbsI(void* const* v, int) { const qint32 x = I(v, 0); return x < 0 ? Checked(-qint64(x)) : x; }
double AbsR(void* const* v, int) { return std::fabs(R(v, 0)); }

// Callbacks of the selections: nodes of these functions select lazily, so these run only when a host makes a
// plain node for them.
int SelectPosition(void* const* v, int high, bool boolean) {
    // Slot 0 holds the selector, so choice n is slot n and true and false map to 1 and 2. With the
    // arguments (2, 10, 20) high is 3 and slot 2 gives 20; a selector of 3 would fail.
    const int position = boolean ? (B(v, 0) ? 1 : 2) : I(v, 0);
    // high is one past the last slot. A slot within the range may still be null, when that
    // argument was left out, and is refused as well.
    if (position < 1 || position >= high || !v[position])
        throw EQexParserError(QStringLiteral("Error: Unable to evaluate the selection when the first argument evaluates to %1.")
                                  .arg(position));
    return position;
}
bool CaseB(void* const* v, int h) { return B(v, SelectPosition(v, h, false)); }
qint32 CaseI(void* const* v, int h) { return I(v, SelectPosition(v, h, false)); }
double CaseR(void* const* v, int h) { return R(v, SelectPosition(v, h, false)); }
// Text results go into the caller's string r, unlike the other types, which are returned directly.
void CaseT(void* const* v, int h, QString& r) { r = T(v, SelectPosition(v, h, false)); }
bool IfB(void* const* v, int h) { return B(v, SelectPosition(v, h, true)); }
qint32 IfI(void* const* v, int h) { return I(v, SelectPosition(v, h, true)); }
double IfR(void* const* v, int h) { return R(v, SelectPosition(v, h, true)); }
void IfT(void* const* v, int h, QString& r) { r = T(v, SelectPosition(v, h, true)); }

// Returns the position of the nearest value, not the value: (5, 3, 7, 5.5) has distances 2, 2 and
// 0.5 and gives 3. The strict comparison lets the first of equal distances win, and 1 is the
// answer when no distance is below infinity.
qint32 Closest(void* const* v, int high) {
    const double test = R(v, 0);
    int best = 1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 1; i < high; ++i) {
        // A missing value is skipped but keeps its number, so later positions still match the
        // argument order.
        if (!v[i]) continue;
        const double distance = std::fabs(R(v, i) - test);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// An argument such as 710 exceeds the range of a double; exp then returns infinity and Checked
// raises the overflow.
double Exp(void* const* v, int) { return Checked(std::exp(R(v, 0))); }

qint32 FactorialI(void* const* v, int) {
    const qint32 n = I(v, 0);
    // 12! is 479001600 and still fits 32 bits; 13! is 6227020800 and does not. The limit lets the
    // loop multiply without widening. Values below 2 skip the loop and give 1.
    if (n > 12) Fail("Factorial for values greater than 12 can not be computed by the Factorial function");
    qint32 result = 1;
    for (qint32 k = 2; k <= n; ++k) result *= k;
    return result;
}

double FactorialR(void* const* v, int) {
    const qint32 n = I(v, 0);
    // 170! is about 7.3e306, the last factorial below the largest double. The product is built in
    // long double and converted once, at the return.
    if (n > 170) Fail("Factorial for values greater than 170 can not be computed by the FactorialR function");
    long double result = 1;
    for (qint32 k = 2; k <= n; ++k) result *= k;
    return double(result);
}

double IntPower(void* const* v, int) {
    const double base = R(v, 0);
    const qint32 exponent = I(v, 1);
    // pow would return infinity here, which Checked would report as overflow; testing first gives
    // the division message instead.
    if (base == 0 && exponent < 0) Fail("Floating point division by zero");
    return Checked(std::pow(base, double(exponent)));
}

// Slot 0 is read without a null test and seeds the result, so the first argument must be present.
// Later slots may be null and are skipped; the three functions below follow the same pattern.
qint32 MaxI(void* const* v, int high) {
    qint32 result = I(v, 0);
    for (int i = 1; i < high; ++i)
        if (v[i] && I(v, i) > result) result = I(v, i);
    return result;
}
double MaxR(void* const* v, int high) {
    double result = R(v, 0);
    for (int i = 1; i < high; ++i)
        if (v[i] && R(v, i) > result) result = R(v, i);
    return result;
}
qint32 MinI(void* const* v, int high) {
    qint32 result = I(v, 0);
    for (int i = 1; i < high; ++i)
        if (v[i] && I(v, i) < result) result = I(v, i);
    return result;
}
double MinR(void* const* v, int high) {
    double result = R(v, 0);
    for (int i = 1; i < high; ++i)
        if (v[i] && R(v, i) < result) result = R(v, i);
    return result;
}

// Testing the lowest bit also works for negative numbers: -3 & 1 is 1, whereas -3 % 2 would be -1.
bool Odd(void* const* v, int) { return (I(v, 0) & 1) != 0; }

// The first text after the test item counts as 1, and 0 means not found. The comparison is exact,
// with regard to case, and the first match wins.
qint32 PositionInList(void* const* v, int high) {
    const QString& test = T(v, 0);
    for (int i = 1; i < high; ++i)
        if (v[i] && T(v, i) == test) return i;
    return 0;
}

// Widening one factor makes the whole product 64-bit: 46341 squared is 2147488281, which Checked
// can then reject.
qint32 SqrI(void* const* v, int) { return Checked(qint64(I(v, 0)) * I(v, 0)); }
double SqrR(void* const* v, int) { return Checked(R(v, 0) * R(v, 0)); }
double Sqrt(void* const* v, int) {
    // Without this test the square root of a negative number would come back as NaN, since the
    // result does not pass through Checked.
    if (R(v, 0) < 0) Fail("Invalid floating point operation");
    return std::sqrt(R(v, 0));
}

qint32 Trunc(void* const* v, int) {
    const double x = std::trunc(R(v, 0));
    // Written as a negated range so that NaN, for which both comparisons are false, fails too. The
    // fraction is already gone, so 2147483647.9 is accepted and gives 2147483647, and -2.7 gives
    // -2.
    if (!(x >= -2147483648.0 && x <= 2147483647.0)) Fail("Integer overflow");
    return qint32(x);
}

// ---- operator functions ----

bool NotB(void* const* v, int) { return !B(v, 0); }
bool XorB(void* const* v, int) { return B(v, 0) != B(v, 1); }
qint32 MulI(void* const* v, int) { return Checked(qint64(I(v, 0)) * I(v, 1)); }
double MulR(void* const* v, int) { return Checked(R(v, 0) * R(v, 1)); }
double DivR(void* const* v, int) {
    // Zero divided by zero is an invalid operation, anything else divided by zero a division by
    // zero. Left to Checked, the second case would be reported as overflow.
    if (R(v, 1) == 0) {
        if (R(v, 0) == 0 || std::isnan(R(v, 0))) Fail("Invalid floating point operation");
        Fail("Floating point division by zero");
    }
    return Checked(R(v, 0) / R(v, 1));
}
// Integer operands still give a real result: 7 / 2 is 3.5. Both values are exact as doubles and
// the quotient cannot overflow, so no Checked is needed.
double DivI(void* const* v, int) {
    if (I(v, 1) == 0) {
        if (I(v, 0) == 0) Fail("Invalid floating point operation");
        Fail("Floating point division by zero");
    }
    return double(I(v, 0)) / double(I(v, 1));
}
qint32 IntDiv(void* const* v, int) {
    if (I(v, 1) == 0) Fail("Division by zero");
    // Dividing -2147483648 by -1 does not fit 32 bits and is undefined in C++. Negating in 64 bits
    // gives 2147483648, which Checked rejects. Other divisors truncate toward zero, so -7 div 2 is
    // -3.
    if (I(v, 1) == -1) return Checked(-qint64(I(v, 0)));
    return I(v, 0) / I(v, 1);
}
qint32 IntMod(void* const* v, int) {
    if (I(v, 1) == 0) Fail("Division by zero");
    // The remainder by -1 is 0 for every integer; answering directly avoids the undefined
    // -2147483648 % -1. Otherwise the sign follows the dividend: -7 mod 2 is -1.
    if (I(v, 1) == -1) return 0;
    return I(v, 0) % I(v, 1);
}
bool AndB(void* const* v, int) { return B(v, 0) && B(v, 1); }
bool OrB(void* const* v, int) { return B(v, 0) || B(v, 1); }
qint32 PlusI(void* const* v, int) { return I(v, 0); }
double PlusR(void* const* v, int) { return R(v, 0); }
// The one value that cannot be negated is -2147483648; it ends as an integer overflow.
qint32 NegI(void* const* v, int) { return Checked(-qint64(I(v, 0))); }
double NegR(void* const* v, int) { return -R(v, 0); }
qint32 AddI(void* const* v, int) { return Checked(qint64(I(v, 0)) + I(v, 1)); }
double AddR(void* const* v, int) { return Checked(R(v, 0) + R(v, 1)); }
void AddT(void* const* v, int, QString& r) { r = T(v, 0) + T(v, 1); }
qint32 SubI(void* const* v, int) { return Checked(qint64(I(v, 0)) - I(v, 1)); }
double SubR(void* const* v, int) { return Checked(R(v, 0) - R(v, 1)); }
// Every 32-bit integer is exact as a double, so this conversion loses nothing.
double IntToDouble(void* const* v, int) { return I(v, 0); }

// Comparison c of the six, by an ordering result: <0, 0, >0.
enum Cmp { Eq, Ne, Lt, Gt, Le, Ge };
// Turns an ordering result into one of the six relations, fixed at compile time. Only the sign of
// order counts: -1 holds for Ne, Lt and Le, 0 for Eq, Le and Ge.
template <Cmp C>
bool Holds(int order) {
    switch (C) {
    case Eq: return order == 0;
    case Ne: return order != 0;
    case Lt: return order < 0;
    case Gt: return order > 0;
    case Le: return order <= 0;
    case Ge: return order >= 0;
    }
    return false;
}
// Uses only "less than", so values that are neither smaller nor larger count as equal. NaN would
// fall into that case, which is why CmpR rejects it beforehand.
template <class V>
int Order(V a, V b) { return a < b ? -1 : (b < a ? 1 : 0); }
template <Cmp C>
bool CmpI(void* const* v, int) { return Holds<C>(Order(I(v, 0), I(v, 1))); }
template <Cmp C>
bool CmpR(void* const* v, int) {
    const double a = R(v, 0), b = R(v, 1);
    if (std::isnan(a) || std::isnan(b)) Fail("Invalid floating point operation");
    return Holds<C>(Order(a, b));
}
// As integers false is 0 and true is 1, so false sorts before true.
template <Cmp C>
bool CmpB(void* const* v, int) { return Holds<C>(Order(int(B(v, 0)), int(B(v, 1)))); }
template <Cmp C>
bool CmpT(void* const* v, int) {
    // Equality is exact; the orderings follow the user's locale, with regard to case.
    if (C == Eq) return T(v, 0) == T(v, 1);
    if (C == Ne) return T(v, 0) != T(v, 1);
    // Eq and Ne have returned above, so only the four orderings depend on the locale. The result
    // may be any negative or positive number, which Holds accepts.
    return Holds<C>(QString::localeAwareCompare(T(v, 0), T(v, 1)));
}

// ---- building definitions ----

TFunctionRecord Record(const char* name, const char* prototype, std::vector<TQexDataType> inputs, int optional,
                       TQexDataType result) {
    // Leaves the callback unset; the Rec overloads below fill in the member that belongs to the
    // result type.
    TFunctionRecord r;
    r.Name = QString::fromLatin1(name);
    r.Prototype = QString::fromLatin1(prototype);
    r.InputDataTypes = std::move(inputs);
    r.OptionalArguments = optional;
    r.ResultType = result;
    return r;
}
// The signature of the callback picks the overload, and the overload sets both the result type and
// the callback member, so the two cannot disagree. Passing AbsI, for example, yields an integer
// record. The input types are not checked this way and must be written to match the callback.
TFunctionRecord Rec(const char* n, const char* p, std::vector<TQexDataType> in, int opt, TQexRealFunction f) {
    TFunctionRecord r = Record(n, p, std::move(in), opt, rdtDouble);
    r.Function.R = f;
    return r;
}
TFunctionRecord Rec(const char* n, const char* p, std::vector<TQexDataType> in, int opt, TQexIntegerFunction f) {
    TFunctionRecord r = Record(n, p, std::move(in), opt, rdtInteger);
    r.Function.I = f;
    return r;
}
TFunctionRecord Rec(const char* n, const char* p, std::vector<TQexDataType> in, int opt, TQexBooleanFunction f) {
    TFunctionRecord r = Record(n, p, std::move(in), opt, rdtBoolean);
    r.Function.B = f;
    return r;
}
TFunctionRecord Rec(const char* n, const char* p, std::vector<TQexDataType> in, int opt, TQexStringFunction f) {
    TFunctionRecord r = Record(n, p, std::move(in), opt, rdtString);
    r.Function.S = f;
    return r;
}

// A unit-level definition: the prototype goes only into FPrototype.
TFunctionClass* Definition(const TFunctionRecord& record) {
    // The caller owns the returned object; here UnitDefinitions takes it and deletes it in its
    // destructor.
    auto* f = new TFunctionClass;
    f->FunctionRecord = record;
    f->FunctionRecord.Prototype.clear();
    f->FunctionRecord.Synonyms.clear();
    // Read from the argument, because the copy inside f has just lost its prototype.
    f->FPrototype = record.Prototype;
    return f;
}

// Short names that keep the tables below to one line per entry.
constexpr TQexDataType Rd = rdtDouble, In = rdtInteger, Bo = rdtBoolean, Tx = rdtString;

std::vector<TFunctionRecord> BuiltInRecords() {
    std::vector<TFunctionRecord> list;
    list.push_back(Rec("AbsI", "Math|AbsI(Value)", {In}, 0, AbsI));
    list.push_back(Rec("AbsR", "Math|AbsR(Value)", {Rd}, 0, AbsR));
    // The first type is the selector and the rest are the choices. In these tables -1 goes with
    // the prototypes that end in "...", and 0 with those of fixed length.
    list.push_back(Rec("CaseB", "Logical|CaseB(Index, Boolean_Result1, Boolean_Result2, ...)", {In, Bo, Bo, Bo}, -1, CaseB));
    list.push_back(Rec("CaseI", "Logical|CaseI(Index, Integer_Result1, Integer_Result2, ...)", {In, In, In, In}, -1, CaseI));
    list.push_back(Rec("CaseR", "Logical|CaseR(Index, Real_Result1, Real_Result2, ...)", {In, Rd, Rd, Rd}, -1, CaseR));
    list.push_back(Rec("CaseT", "Logical|CaseT(Index, Text_Result1, Text_Result2, ...)", {In, Tx, Tx, Tx}, -1, CaseT));
    // Applies to the record just pushed, so it has to stay directly after CaseT; the IfS line
    // below depends on its position in the same way.
    list.back().Synonyms = QStringList{QStringLiteral("CaseS")};
    list.push_back(Rec("Closest", "Math|Closest(TestValue, Value1, Value2, ...)", {Rd, Rd}, -1, Closest));
    list.push_back(Rec("Exp", "Math|Exp(Value)", {Rd}, 0, Exp));
    list.push_back(Rec("FactorialI", "Math|FactorialI(Value_Less_Than_13)", {In}, 0, FactorialI));
    // Takes an integer although it returns a real: the callback reads slot 0 as a 32-bit integer,
    // so the input type must stay In.
    list.push_back(Rec("FactorialR", "Math|FactorialR(Value_Less_Than_171)", {In}, 0, FactorialR));
    list.push_back(Rec("IfB", "Logical|IfB(Boolean_Value, If_True_Boolean_Result, If_False_Boolean_Result)", {Bo, Bo, Bo}, 0, IfB));
    list.push_back(Rec("IfI", "Logical|IfI(Boolean_Value, If_True_Integer_Result, If_False_Integer_Result)", {Bo, In, In}, 0, IfI));
    list.push_back(Rec("IfR", "Logical|IfR(Boolean_Value, If_True_Real_Result, If_False_Real_Result)", {Bo, Rd, Rd}, 0, IfR));
    list.push_back(Rec("IfT", "Logical|IfT(Boolean_Value, If_True_Text_Result, If_False_Text_Result)", {Bo, Tx, Tx}, 0, IfT));
    list.back().Synonyms = QStringList{QStringLiteral("IfS")};
    list.push_back(Rec("IntPower", "Math|IntPower(Base, Exponent)", {Rd, In}, 0, IntPower));
    list.push_back(Rec("MaxI", "Math|MaxI(Integer_Value1, Integer_Value2, ...)", {In, In, In}, -1, MaxI));
    list.push_back(Rec("MaxR", "Math|MaxR(Real_Value1, Real_Value2, ...)", {Rd, Rd, Rd}, -1, MaxR));
    list.push_back(Rec("MinI", "Math|MinI(Integer_Value1, Integer_Value2, ...)", {In, In, In}, -1, MinI));
    list.push_back(Rec("MinR", "Math|MinR(Real_Value1, Real_Value2, ...)", {Rd, Rd, Rd}, -1, MinR));
    list.push_back(Rec("Odd", "Math|Odd(Value)", {In}, 0, Odd));
    list.push_back(Rec("PositionInList", "Text|PositionInList(TestTextItem, FirstTextItem, SecondTextItem, ...)", {Tx, Tx}, -1, PositionInList));
    list.push_back(Rec("SqrI", "Math|SqrI(Integer_Value)", {In}, 0, SqrI));
    list.push_back(Rec("SqrR", "Math|SqrR(Real_Value)", {Rd}, 0, SqrR));
    list.push_back(Rec("Sqrt", "Math|Sqrt(Value)", {Rd}, 0, Sqrt));
    list.push_back(Rec("Trunc", "Math|Trunc(Value)", {Rd}, 0, Trunc));
    return list;
}

// Adds four definitions under one name, told apart only by their input types: integer, real, text
// and boolean.
template <Cmp C>
void AddComparisons(std::vector<TFunctionClass*>& list, const char* name, const char* prototype) {
    list.push_back(Definition(Rec(name, prototype, {In, In}, 0, CmpI<C>)));
    list.push_back(Definition(Rec(name, prototype, {Rd, Rd}, 0, CmpR<C>)));
    list.push_back(Definition(Rec(name, prototype, {Tx, Tx}, 0, CmpT<C>)));
    list.push_back(Definition(Rec(name, prototype, {Bo, Bo}, 0, CmpB<C>)));
}

// The unit-level lists, built once on first use and freed at shutdown.
struct UnitDefinitions {
    TFunctionClass* intToDouble = nullptr;
    std::vector<TFunctionClass*> operators;
    std::vector<TFunctionClass*> overloaded;

    UnitDefinitions() {
        intToDouble = Definition(Rec("IntToDouble", "Math|IntToDouble(Value)", {In}, 0, IntToDouble));
        auto op = [this](const TFunctionRecord& r) { operators.push_back(Definition(r)); };
        op(Rec("not", "Logical|not", {Bo}, 0, NotB));
        op(Rec("xor", "Logical|xor", {Bo, Bo}, 0, XorB));
        op(Rec("*", "Math|*", {In, In}, 0, MulI));
        op(Rec("*", "Math|*", {Rd, Rd}, 0, MulR));
        op(Rec("/", "Math|/", {Rd, Rd}, 0, DivR));
        // Integer operands have their own entry, but DivI returns a double, so both "/"
        // definitions have a real result.
        op(Rec("/", "Math|/", {In, In}, 0, DivI));
        op(Rec("div", "Math|div", {In, In}, 0, IntDiv));
        op(Rec("mod", "Math|mod", {In, In}, 0, IntMod));
        op(Rec("and", "Logical|and", {Bo, Bo}, 0, AndB));
        op(Rec("or", "Logical|or", {Bo, Bo}, 0, OrB));
        // Sign and addition share the name "+": one input type means the sign, two mean the
        // addition. The same holds for "-".
        op(Rec("+", "Math|+", {In}, 0, PlusI));
        op(Rec("+", "Math|+", {Rd}, 0, PlusR));
        op(Rec("-", "Math|-", {In}, 0, NegI));
        op(Rec("-", "Math|-", {Rd}, 0, NegR));
        op(Rec("+", "Math|+", {In, In}, 0, AddI));
        op(Rec("+", "Math|+", {Rd, Rd}, 0, AddR));
        op(Rec("+", "Text|+", {Tx, Tx}, 0, AddT));
        op(Rec("-", "Math|-", {In, In}, 0, SubI));
        op(Rec("-", "Math|-", {Rd, Rd}, 0, SubR));
        AddComparisons<Eq>(operators, "=", "Logical|=");
        AddComparisons<Ne>(operators, "<>", "Logical|<>");
        AddComparisons<Lt>(operators, "<", "Logical|<");
        AddComparisons<Gt>(operators, ">", "Logical|>");
        AddComparisons<Le>(operators, "<=", "Logical|<=");
        AddComparisons<Ge>(operators, ">=", "Logical|>=");

        auto ov = [this](const TFunctionRecord& r) { overloaded.push_back(Definition(r)); };
        // The overloads reuse the callbacks of the typed built-ins, so a change to AbsI affects
        // both Abs and AbsI.
        ov(Rec("Abs", "Math|Abs(Value)", {In}, 0, AbsI));
        ov(Rec("Abs", "Math|Abs(Value)", {Rd}, 0, AbsR));
        ov(Rec("Max", "Math|Max(Value1, Value2, ...)", {In, In, In}, -1, MaxI));
        ov(Rec("Max", "Math|Max(Value1, Value2, ...)", {Rd, Rd, Rd}, -1, MaxR));
        ov(Rec("Min", "Math|Min(Value1, Value2, ...)", {In, In, In}, -1, MinI));
        ov(Rec("Min", "Math|Min(Value1, Value2, ...)", {Rd, Rd, Rd}, -1, MinR));
        ov(Rec("Sqr", "Math|Sqr(Value)", {In}, 0, SqrI));
        ov(Rec("Sqr", "Math|Sqr(Value)", {Rd}, 0, SqrR));
        const char* casePrototype = "Logical|Case(Index, Result1, Result2, ...)";
        ov(Rec("Case", casePrototype, {In, Bo, Bo, Bo}, -1, CaseB));
        ov(Rec("Case", casePrototype, {In, In, In, In}, -1, CaseI));
        ov(Rec("Case", casePrototype, {In, Rd, Rd, Rd}, -1, CaseR));
        ov(Rec("Case", casePrototype, {In, Tx, Tx, Tx}, -1, CaseT));
        const char* iifPrototype = "Logical|Iif(Boolean_Value, If_True_Result, If_False_Result)";
        ov(Rec("Iif", iifPrototype, {Bo, Bo, Bo}, 0, IfB));
        ov(Rec("Iif", iifPrototype, {Bo, In, In}, 0, IfI));
        ov(Rec("Iif", iifPrototype, {Bo, Rd, Rd}, 0, IfR));
        ov(Rec("Iif", iifPrototype, {Bo, Tx, Tx}, 0, IfT));
    }
    // The vectors hold raw pointers and would not free them. Whoever gets a definition from these
    // lists must not delete it.
    ~UnitDefinitions() {
        delete intToDouble;
        for (TFunctionClass* f : operators) delete f;
        for (TFunctionClass* f : overloaded) delete f;
    }
};

const UnitDefinitions& Units() {
    // A local static is initialised on the first call, and the language makes concurrent first
    // calls wait for it.
    static const UnitDefinitions units;
    return units;
}

}  // namespace

// ---- TFunctionClass ----

TFunctionClass::TFunctionClass() = default;
TFunctionClass::~TFunctionClass() = default;

namespace {
[[noreturn]] void WrongType() { throw EQexParserError(QStringLiteral("Error: The function is of the incorrect type.")); }
}  // namespace

// The result type is tested before the member is read, so asking for a callback of another type
// throws rather than handing out a pointer that does not belong to the function. The three getters
// below do the same.
TQexRealFunction TFunctionClass::RFunctionAddr() const {
    if (ResultType() != rdtDouble) WrongType();
    return FunctionRecord.Function.R;
}
TQexIntegerFunction TFunctionClass::IFunctionAddr() const {
    if (ResultType() != rdtInteger) WrongType();
    return FunctionRecord.Function.I;
}
TQexBooleanFunction TFunctionClass::BFunctionAddr() const {
    if (ResultType() != rdtBoolean) WrongType();
    return FunctionRecord.Function.B;
}
TQexStringFunction TFunctionClass::SFunctionAddr() const {
    if (ResultType() != rdtString) WrongType();
    return FunctionRecord.Function.S;
}
// Resetting the whole callback first removes one of another type, and setting the result type
// afterwards keeps the getters' test valid. The input types stay as they were. The other setters
// work the same way.
void TFunctionClass::SetRFunctionAddr(TQexRealFunction f) {
    FunctionRecord.Function = TQexCallback();
    FunctionRecord.Function.R = f;
    FunctionRecord.ResultType = rdtDouble;
}
void TFunctionClass::SetIFunctionAddr(TQexIntegerFunction f) {
    FunctionRecord.Function = TQexCallback();
    FunctionRecord.Function.I = f;
    FunctionRecord.ResultType = rdtInteger;
}
void TFunctionClass::SetBFunctionAddr(TQexBooleanFunction f) {
    FunctionRecord.Function = TQexCallback();
    FunctionRecord.Function.B = f;
    FunctionRecord.ResultType = rdtBoolean;
}
void TFunctionClass::SetSFunctionAddr(TQexStringFunction f) {
    FunctionRecord.Function = TQexCallback();
    FunctionRecord.Function.S = f;
    FunctionRecord.ResultType = rdtString;
}

// A negative count is treated as 0. Shrinking drops the last types and growing keeps the existing
// ones.
void TFunctionClass::SetInputDataCount(int count) { FunctionRecord.InputDataTypes.resize(size_t(std::max(count, 0))); }

TQexDataType TFunctionClass::InputDataTypes(int index) const {
    // Valid indexes run from 0 to the count minus 1; with no inputs each index throws.
    if (index < 0 || index >= InputDataCount()) throw std::out_of_range(QStringLiteral("%1 is out of range.").arg(index).toStdString());
    return FunctionRecord.InputDataTypes[size_t(index)];
}

void TFunctionClass::SetInputDataTypes(int index, TQexDataType type) {
    if (index < 0 || index >= InputDataCount()) throw std::out_of_range(QStringLiteral("%1 is out of range.").arg(index).toStdString());
    FunctionRecord.InputDataTypes[size_t(index)] = type;
}

// ---- TFunctionStringList ----

TFunctionStringList::TFunctionStringList() {
    // The built-ins take the same path as functions added later, so a new function called Sqrt
    // collides with the built-in one.
    for (const TFunctionRecord& record : BuiltInRecords()) Add(record);
}

TFunctionStringList::~TFunctionStringList() { Clear(); }

int TFunctionStringList::Add(const TFunctionRecord& record) {
    // Checked only where Qt assertions are enabled: the callback has to be the one that fits the
    // result type.
    Q_ASSERT(record.Function.Present(record.ResultType));
    auto definition = std::make_unique<TFunctionClass>();
    definition->FunctionRecord = record;
    definition->FunctionRecord.Synonyms.clear();
    definition->FPrototype = record.Prototype;
    definition->FSynonyms = record.Synonyms;
    QStringList names{record.Name};
    names += record.Synonyms;
    // All names are tested before the first insertion, so a collision on a synonym leaves the list
    // unchanged and the unique_ptr frees the definition. The message gives the main name even when
    // a synonym collides.
    for (const QString& name : names)
        if (FList.IndexOf(name) >= 0)
            throw EQexParserError(QStringLiteral("Error: A function named %1 already exists.").arg(record.Name));
    TFunctionClass* f = definition.release();
    // One object is entered under each of its names, so CaseT and CaseS lead to the same
    // definition. Delete and Clear rely on this when they free it.
    for (const QString& name : names) FList.Insert(name, f);
    // Looked up after all insertions, so the index is right even if entering a synonym moved the
    // main name.
    return FList.IndexOf(record.Name);
}

void TFunctionStringList::Delete(int index) {
    TFunctionClass* f = FList.Objects(index);
    // Removes every entry of the function, synonyms included, before freeing it, so no name is
    // left with a dangling pointer. Going backwards keeps the indexes still to be visited
    // unchanged.
    for (int i = FList.Count() - 1; i >= 0; --i)
        if (FList.Objects(i) == f) FList.Delete(i);
    delete f;
}

void TFunctionStringList::Clear() {
    // Drops the synonym entries first, so each object remains once and is deleted once below. This
    // must come before the deletions, because it reads the name from the object.
    for (int i = FList.Count() - 1; i >= 0; --i)
        if (FList.Strings(i) != FList.Objects(i)->Name()) FList.Delete(i);
    for (int i = 0; i < FList.Count(); ++i) delete FList.Objects(i);
    FList.Clear();
}

// ---- unit-level lists ----

TFunctionClass* IntToDoubleFunction() { return Units().intToDouble; }
const std::vector<TFunctionClass*>& OperatorFunctions() { return Units().operators; }
const std::vector<TFunctionClass*>& OverloadedFunctions() { return Units().overloaded; }

// Needs the exact name and the exact input types and converts nothing: "+" with two integers is
// found, "+" with an integer and a real gives null. The result belongs to the shared lists.
TFunctionClass* FindOperatorFunction(const QString& name, const std::vector<TQexDataType>& inputs) {
    for (TFunctionClass* f : OperatorFunctions())
        if (f->Name() == name && f->FunctionRecord.InputDataTypes == inputs) return f;
    return nullptr;
}

// ---- folding ----

TConstant* FoldToConstant(TExpression* expression) {
    // Returns a new constant that the caller owns, or null when the node must stay. In both cases
    // the node itself remains alive, and its constant branches may already have been replaced.
    expression->ShouldEvaluate = expression->HasFunction();
    // Leaves before the loop, so nothing below such a node is folded either.
    if (!expression->FAllowConversionToConstant) return nullptr;
    bool foldable = true;
    for (TVariables& slot : expression->Data) {
        if (!slot.Datum) continue;
        if (slot.Datum->IsVariable()) {
            // The loop goes on after a variable, so constant branches beside it are still folded:
            // x + 2 * 3 becomes x + 6.
            foldable = false;
        } else if (TExpression* node = slot.Datum->AsExpression()) {
            if (TConstant* constant = FoldToConstant(node)) {
                // The node's value is already copied into the constant, so it can be freed; the
                // slot takes over the constant.
                delete node;
                slot.Datum = constant;
            } else {
                foldable = false;
            }
        }
    }
    // Slots may now hold constants in place of freed nodes, so binding has to come before
    // Evaluate.
    expression->Bind();
    TConstant* result = nullptr;
    if (foldable && expression->ShouldEvaluate) {
        // An arithmetic error in a constant part is thrown from here, already while compiling, and
        // passes through the recursion to the caller.
        expression->Evaluate();
        switch (expression->ResultType()) {
        case rdtDouble: result = new TConstant(*static_cast<double*>(expression->ResultAddress())); break;
        case rdtInteger: result = new TConstant(*static_cast<qint32*>(expression->ResultAddress())); break;
        case rdtBoolean: result = new TConstant(*static_cast<bool*>(expression->ResultAddress())); break;
        // The text is set in a second step, after construction from an empty string.
        case rdtString: result = new TConstant(QString()); result->SetResultString(expression->ResultString()); break;
        }
    }
    expression->ShouldEvaluate = expression->HasFunction();
    return result;
}

Money MonedaDeReal(double value) {
    // The product in doubles and its exact remainder: their sum is the exact product.
    const double producte = value * double(Money::Scale);
    // The limit also keeps the conversion to qint64 at the end within range.
    if (!(std::fabs(producte) < 4503599627370496.0))  // 2^52: every half is exact below; NaN goes on too
        return Money::fromDouble(value);
    // fma multiplies and subtracts with a single rounding, so it recovers the part that was lost
    // when producte was rounded to a double.
    const double resta = std::fma(value, double(Money::Scale), -producte);
    // In the default rounding mode halves go to the even neighbour: 0.5 becomes 0 and 1.5 becomes
    // 2.
    double arrodonit = std::rint(producte);
    // The rounded product can only sit on a half when the exact one is beside it: the remainder decides.
    if (std::fabs(producte - arrodonit) == 0.5 && resta != 0) arrodonit = resta > 0 ? producte + 0.5 : producte - 0.5;
    return Money::fromUnits(qint64(arrodonit));
}
