/*
 * Builds an expression tree from the tokens of a report formula by merging tokens until one is
 * left. After the Add calls, BuildExpression gives values to the tokens it can recognize, then
 * reduces each bracket group from the inside out, and at last reduces the whole line; ReduceRange
 * does the merging in both cases. Tokens never move in their vector: a doubly linked chain of
 * indexes says which are still live, and token 0 stays its head. A token owns its value until a
 * node or the caller takes it, so an exception at any step leaves the rest to the destructor.
 * Merged tokens keep their joined text for error messages.
 */
#include "Llistats.Motor.Avaluador.Arbre.h"

#include <QLocale>

#include <limits>

namespace {

// Also the answer when a formula does not end as exactly one value, as with "1, 2".
const QString kParsingError =
    QStringLiteral("Parsing Error; Check that no function or variable names have been misspelled.");
const TTokenText kSpace(QStringLiteral(" "));
const QString kCheckVariables =
    QStringLiteral("  Check to make sure that all the variables in the formula have been defined.");

// These tokens never get a value. Only a lone sign counts: once a group is reduced its text is
// like "(1,2)", which no longer matches, so the scan does not take it for a bracket again.
bool IsPunctuation(const TTokenText& text)
{
    return text.Is(u"(") || text.Is(u")") || text.Is(u",");
}

// Plain ASCII digits only. QChar::isDigit accepts digits of other scripts, and the literal reader
// subtracts '0' from each character.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A node that can take a bracket group as its arguments: a function node not yet given any.
bool IsFunctionNode(TConstant* value)
{
    // Constants, variables and nodes without a function class are refused. So is a call that
    // already has an argument, which makes a second group as in F(1)(2) an error instead of
    // replacing the arguments.
    TExpression* node = value ? value->AsExpression() : nullptr;
    if (!node || !node->FunctionClass())
        return false;
    for (int i = 0; i < node->VariableCount(); ++i)
        if (node->GetVariables(i))
            return false;
    return true;
}

// True for the name or a synonym, in any case.
bool NameMatches(const TFunctionClass* function, const TTokenText& name)
{
    if (name.Matches(function->Name()))
        return true;
    for (const QString& synonym : function->Synonyms())
        if (name.Matches(synonym))
            return true;
    return false;
}

// The platform's error for a variable or constant standing where a function or one value is needed.
EQexParserError InvalidCast()
{
    return EQexParserError(QStringLiteral("Invalid class typecast"));
}

// A call that gives a function none of the arguments it requires.
EQexParserError NoArgumentsGiven(const QString& name, int declared, int optional)
{
    // An optional count of -1 means that the last declared argument may repeat or be left out, so
    // one less than declared is required. With 3 declared, -1 gives "at least 2", 0 gives "3" and
    // 1 gives "between 2 and 3".
    if (optional == -1)
        return EQexParserError(QStringLiteral("Error: the %1 function requires at least %2 arguments but none were supplied.")
                                   .arg(name).arg(declared - 1));
    if (optional == 0)
        return EQexParserError(QStringLiteral("Error: the %1 function requires %2 arguments but none were supplied.")
                                   .arg(name).arg(declared));
    return EQexParserError(QStringLiteral("Error: the %1 function requires between %2 and %3 arguments but none were supplied.")
                               .arg(name).arg(declared - optional).arg(declared));
}

}  // namespace

// The pieces of a joined text. Copies of a text share the node, so it must not change once Join
// has filled it.
struct TTokenText::Node {
    std::vector<TTokenText> Parts;
    ~Node();
};

// Releases a long chain of joined texts one link at a time rather than by recursion.
TTokenText::Node::~Node()
{
    std::vector<std::shared_ptr<Node>> pending;
    // Only nodes with no other owner are taken over. Their parts are emptied before they die, so a
    // formula with thousands of joined terms does not nest as many destructor calls; a node still
    // shared is left to its other owners.
    auto detach = [&pending](std::vector<TTokenText>& parts) {
        for (TTokenText& part : parts)
            if (part.FNode && part.FNode.use_count() == 1)
                pending.push_back(std::move(part.FNode));
    };
    detach(Parts);
    while (!pending.empty()) {
        std::shared_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        detach(node->Parts);
    }
}

// Keeps the parts as links instead of copying characters, so merging a growing formula token by
// token does not copy its whole text each time. Empty parts are dropped, and FSize holds the total
// length without flattening.
TTokenText TTokenText::Join(std::initializer_list<TTokenText> parts)
{
    TTokenText joined;
    joined.FNode = std::make_shared<Node>();
    for (const TTokenText& part : parts) {
        if (part.FSize == 0)
            continue;
        joined.FNode->Parts.push_back(part);
        joined.FSize += part.FSize;
    }
    return joined;
}

void TTokenText::Append(const TTokenText& other)
{
    if (other.FSize == 0)
        return;
    // An empty text simply takes the other one. Otherwise a new node is made and the old one is
    // left untouched, because other tokens may share it.
    if (FSize == 0) {
        *this = other;
        return;
    }
    *this = Join({*this, other});
}

QString TTokenText::Flat() const
{
    if (!FNode)
        return FLeaf;
    QString text;
    text.reserve(FSize);
    // An explicit stack replaces recursion, as the chain can be very deep. The parts are pushed in
    // reverse so that the first one is on top and the text comes out in reading order.
    std::vector<const TTokenText*> stack{this};
    while (!stack.empty()) {
        const TTokenText* piece = stack.back();
        stack.pop_back();
        if (!piece->FNode) {
            text += piece->FLeaf;
            continue;
        }
        for (auto it = piece->FNode->Parts.rbegin(); it != piece->FNode->Parts.rend(); ++it)
            stack.push_back(&*it);
    }
    return text;
}

bool TTokenText::Is(QStringView text) const
{
    // The length is compared first, so a long joined text is flattened only when it could be
    // equal.
    return FSize == text.size() && (FNode ? QStringView(Flat()) == text : QStringView(FLeaf) == text);
}

// The name must already be in upper case, since only the token is converted. The length limits
// also keep merged operands, which are usually long, from being flattened for each operator they
// are compared with.
bool TTokenText::IsUpper(const QString& name) const
{
    // Upper-casing never shortens a text and lengthens one character to three at most.
    if (FSize > name.size() || FSize * 3 < name.size())
        return false;
    return Flat().toUpper() == name;
}

bool TTokenText::Matches(const QString& name) const
{
    return FSize == name.size() && Flat().compare(name, Qt::CaseInsensitive) == 0;
}

// Reads the whole text as a 32-bit integer, or answers false and leaves the value alone.
// AssignValues then tries it as a real number, so 3000000000 becomes a double.
bool ReadIntegerLiteral(const QString& text, qint32& value)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 result = 0;
    if (text.size() - i > 2 && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        // Hexadecimal: up to 32 bits, read as the signed integer they form.
        i += 2;
        // Eight digits fill 32 bits: 0xFFFFFFFF gives -1.
        if (text.size() - i > 8)
            return false;
        for (; i < text.size(); ++i) {
            // A failed conversion also gives 0, so a zero is accepted only when the character
            // really is '0'.
            const int digit = QString(text[i]).toInt(nullptr, 16);
            if (digit == 0 && text[i] != QLatin1Char('0'))
                return false;
            result = result * 16 + digit;
        }
        value = qint32(quint32(result));
        // Negated as unsigned because the lowest integer has no positive counterpart: -0x80000000
        // would overflow in signed arithmetic.
        if (negative)
            value = qint32(0u - quint32(value));
        return true;
    }
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        result = result * 10 + (text[i].unicode() - '0');
        // One more than the maximum is let through here because the sign is applied later:
        // -2147483648 is valid, while 2147483648 fails the range test below. Stopping this early
        // also keeps a long row of digits from overflowing the 64-bit sum.
        if (result > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result > std::numeric_limits<qint32>::max() || result < std::numeric_limits<qint32>::min())
        return false;
    value = qint32(result);
    return true;
}

// The shape is checked by hand first, so the conversion at the end sees only a sign, digits, a
// point and an exponent, not words or group separators that a number parser may accept.
bool ReadRealLiteral(const QString& text, double& value)
{
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    // The digits on both sides of the point are counted together, so ".5" passes and "." alone
    // does not.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        int exponentDigits = 0;
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    bool ok = false;
    // The C locale reads "." whatever the user's settings, and is safe to use from any thread.
    value = QLocale::c().toDouble(text, &ok);
    return ok;
}

// Frees whatever the tokens still hold. After a successful build the result has been taken out of
// its token; after an exception this is where the values not yet given to a node are released.
TTokenStringList::~TTokenStringList()
{
    for (TToken& token : FTokens) {
        Release(token.Value);
        for (TConstant* value : token.Group)
            Release(value);
    }
}

void TTokenStringList::Release(TConstant* value)
{
    // Variables belong to the list passed to BuildExpression and may appear several times in a
    // formula, so they are not deleted here.
    if (value && !value->IsVariable())
        delete value;
}

int TTokenStringList::Add(const QString& text)
{
    // A leading "+" is dropped when something follows it, so "+5" is stored as "5", while a lone
    // "+" stays as an operator. Blank text adds nothing and gives -1, which means that each stored
    // token has at least one character.
    QString trimmed = text.trimmed();
    if (trimmed.size() > 1 && trimmed.startsWith(QLatin1Char('+')))
        trimmed = trimmed.mid(1);
    if (trimmed.isEmpty())
        return -1;
    TToken token;
    token.Text = trimmed;
    const int index = int(FTokens.size());
    FTokens.push_back(std::move(token));
    // The new token is linked to the one just before it in the vector, so all tokens must be added
    // before the build starts removing any from the chain.
    FPrev.push_back(index - 1);
    if (index > 0)
        FNext.back() = index;
    FNext.push_back(-1);
    ++FLive;
    return index;
}

// Takes the token out of the chain but not out of the vector, so indexes and references to other
// tokens stay valid. Its text is cleared, so callers join the text first; its value is not touched
// and must already have been moved on.
void TTokenStringList::Unlink(int index)
{
    const int before = FPrev[size_t(index)];
    const int after = FNext[size_t(index)];
    if (before >= 0)
        FNext[size_t(before)] = after;
    if (after >= 0)
        FPrev[size_t(after)] = before;
    FTokens[size_t(index)].Text = TTokenText();
    --FLive;
}

// Removes the tokens after `index` up to and including `through`, which must come later in the
// chain. Nothing happens when both are the same.
void TTokenStringList::RemoveAfter(int index, int through)
{
    while (index != through) {
        const int next = Next(index);
        Unlink(next);
        if (next == through)
            break;
    }
}

// To be called once, after the last Add. The caller gets the root and owns it unless it is a
// variable, which happens when the formula is just a variable's name.
TConstant* TTokenStringList::BuildExpression(TFunctionStringList& functions, const TNamedList<TCustomValue*>& variables,
                                             TSpecialImplementorList* specialImplementorList)
{
    FSpecialImplementorList = specialImplementorList;
    try {
        AssignValues(functions, variables);
        // The groups go first, so the last ReduceRange sees a flat line in which each bracket
        // group is already a value or part of a call.
        ReduceGroups();
        // A function that requires arguments, named without a bracket group, never reaches evaluation.
        for (TExpression* call : FCalls) {
            // The first argument is enough to test, because ApplyCall checks the number when there
            // is a group. With 3 declared and 1 optional, 2 are required, and an empty first slot
            // means that no group followed the name.
            const int declared = call->VariableCount();
            const int optional = call->OptionalArguments();
            const int required = optional == -1 ? declared - 1 : declared - optional;
            if (required > 0 && !call->GetVariables(0))
                throw NoArgumentsGiven(call->Name(), declared, optional);
        }
        if (FTokens.empty())
            throw EQexParserError(kParsingError);
        int last = 0;
        while (Next(last) >= 0)
            last = Next(last);
        ReduceRange(0, last);
        TToken& result = FTokens[0];
        // Two values side by side, as in "1 2", also end here as a group of two and are refused.
        if (Count() != 1 || !result.IsGroup || result.Group.size() != 1)
            throw EQexParserError(kParsingError);
        TConstant* value = result.Group[0];
        // Emptying the group hands the value over; otherwise the destructor would delete what the
        // caller receives.
        result.Group.clear();
        result.IsGroup = false;
        return value;
    } catch (const EQexParserError&) {
        // Parser errors keep their own type, and other exceptions, such as the range error for a
        // stray bracket, are turned into one, so callers need to catch a single kind.
        throw;
    } catch (const Exception& e) {
        throw EQexParserError(e.message());
    } catch (const std::exception& e) {
        throw EQexParserError(QString::fromUtf8(e.what()));
    }
}

// First pass: literals, booleans, numbers, variables and functions.
void TTokenStringList::AssignValues(TFunctionStringList& functions, const TNamedList<TCustomValue*>& variables)
{
    // The order of the tests decides the meaning. Integers come before reals, so 5 is an integer
    // and 5.0 a double, and a variable hides a function of the same name. A name found nowhere
    // stays without value: it may be an operator or an overloaded function, which ReduceRange
    // settles later by the types of the operands.
    for (TToken& token : FTokens) {
        if (IsPunctuation(token.Text))
            continue;
        const QString text = token.Text.Flat();
        const QChar first = text[0];
        const QString upper = text.toUpper();
        qint32 integer = 0;
        double real = 0;
        if (first == QLatin1Char('\'')) {
            token.Value = new TConstant(text);
        } else if (upper == QLatin1String("TRUE") || upper == QLatin1String("CIERTO")) {
            token.Value = new TConstant(true);
        } else if (upper == QLatin1String("FALSE") || upper == QLatin1String("FALSO")) {
            token.Value = new TConstant(false);
        } else if ((first == QLatin1Char('+') || first == QLatin1Char('-') || IsDigit(first))
                   && ReadIntegerLiteral(text, integer)) {
            token.Value = new TConstant(integer);
        } else if ((first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('.') || IsDigit(first))
                   && ReadRealLiteral(text, real)) {
            token.Value = new TConstant(real);
        } else {
            const int variable = variables.IndexOf(text);
            if (variable >= 0) {
                token.Value = variables.Objects(variable);
            } else {
                const int function = functions.IndexOf(text);
                if (function >= 0) {
                    token.Value = TExpression::New(functions.FunctionClass(function), FSpecialImplementorList);
                    // Remembered so that BuildExpression can find calls left without arguments,
                    // wherever in the tree they end up.
                    FCalls.push_back(token.Value->AsExpression());
                }
            }
        }
    }
}

// Second pass: each bracket group is reduced, then becomes a call's arguments or a sub-expression.
void TTokenStringList::ReduceGroups()
{
    // Indexes of the brackets still open. The innermost is on top, so at each ")" everything
    // inside the group has already been reduced.
    std::vector<int> open;
    for (int i = FTokens.empty() ? -1 : 0; i >= 0; i = Next(i)) {
        if (FTokens[size_t(i)].Text.Is(u"(")) {
            open.push_back(i);
            continue;
        }
        if (!FTokens[size_t(i)].Text.Is(u")"))
            continue;
        if (open.empty())
            throw std::range_error("Error: The Stack is empty.");
        const int group = open.back();
        open.pop_back();
        int last = i;
        ReduceRange(group, last);
        // The group is now one token at the place of its "(", and the tokens after it are out of
        // the chain, so the scan must go on from there.
        i = group;
        const int before = Prev(group);
        if (before >= 0 && IsFunctionNode(FTokens[size_t(before)].Value)) {
            ApplyCall(group);
            i = before;
            continue;
        }
        // A value directly before a bracket that is not a function waiting for arguments, as in "5
        // (2)".
        if (before >= 0 && FTokens[size_t(before)].Value)
            throw InvalidCast();
        TToken& token = FTokens[size_t(group)];
        if (!token.IsGroup)
            continue;  // "()" stays without value and fails when the formula is collected
        // One value makes the group an ordinary operand, as in (1 + 2). This also covers an
        // overloaded function with one argument: the value stays behind its name until the
        // surrounding range is reduced.
        if (token.Group.size() == 1) {
            token.Value = token.Group[0];
            token.Group.clear();
            token.IsGroup = false;
            continue;
        }
        if (before < 0)
            throw EQexParserError(kParsingError);
        // Several values make sense only after the name of an overloaded function, so the name and
        // its group are reduced together at once and must give one value. In "((1,2))" the token
        // before is a bracket, two values remain, and it fails.
        int end = group;
        ReduceRange(before, end);
        TToken& merged = FTokens[size_t(before)];
        if (!merged.IsGroup || merged.Group.size() != 1)
            throw EQexParserError(kParsingError);
        merged.Value = merged.Group[0];
        merged.Group.clear();
        merged.IsGroup = false;
        i = before;
    }
}

// A function node followed by a group: the group's values become its arguments.
void TTokenStringList::ApplyCall(int group)
{
    TToken& callToken = FTokens[size_t(Prev(group))];
    TToken& groupToken = FTokens[size_t(group)];
    TExpression* node = callToken.Value->AsExpression();
    const QString name = node->Name();
    const int declared = node->VariableCount();
    const int optional = node->OptionalArguments();
    const int given = int(groupToken.Group.size());
    if (given == 0) {
        if (optional == -1 || declared != optional)
            throw NoArgumentsGiven(name, declared, optional);
        return;  // the "()" token stays behind and fails as not recognized
    }
    if (optional == -1) {
        // With 3 declared and -1 optional, 2 values are enough and 5 are accepted; the node is
        // resized to the number given.
        if (given < declared - 1)
            throw EQexParserError(QStringLiteral("Error: the %1 function requires at least %2 arguments but %3 were supplied.")
                                      .arg(name).arg(declared - 1).arg(given));
        node->SetVariableCount(given);
    } else {
        if (given > declared)
            throw EQexParserError(QStringLiteral("Error: the %1 function requires at most %2 arguments but %3 were supplied.")
                                      .arg(name).arg(declared).arg(given));
        // With 3 declared and 1 optional, 2 or 3 values are accepted. The number of slots does not
        // change, so an argument left out stays null in the node.
        if (given < declared - optional)
            throw EQexParserError(QStringLiteral("Error: the %1 function requires at least %2 arguments but %3 were supplied.")
                                      .arg(name).arg(declared - optional).arg(given));
    }
    for (int k = 0; k < given; ++k) {
        try {
            node->SetVariables(k, groupToken.Group[size_t(k)]);
        } catch (const EQexDepthError&) {
            throw;
        } catch (const EQexParserError& e) {
            throw EQexParserError(QStringLiteral("Error in argument number %1 of %2 %3; %4")
                                      .arg(k + 1).arg(name, groupToken.Text.Flat(), e.message()));
        }
        // Cleared only after the node has accepted the value. If SetVariables throws, the group
        // still holds it and the destructor frees it.
        groupToken.Group[size_t(k)] = nullptr;
    }
    callToken.Text.Append(groupToken.Text);
    Unlink(group);
}

// Chooses among the candidates by the types of the values after the name; applies the one that fits.
bool TTokenStringList::ApplyFamily(int index, int& last,
                                   const std::vector<std::pair<TFunctionClass*, TExpressionClass>>& candidates,
                                   bool special)
{
    struct Fit {
        TFunctionClass* Function;
        TExpressionClass Maker;
        int Given;
        int LastToken;
        bool Converts;
    };
    std::vector<Fit> fits;
    // Walked from the end, so among equally good fits the candidate added last wins.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        TFunctionClass* function = it->first;
        const int declared = function->InputDataCount();
        const int optional = function->OptionalArguments();
        std::vector<TConstant*> values;
        int lastToken = index;
        // Collects values until there are enough for this candidate. A group is taken whole, so
        // the number can exceed the declared one; a function with a fixed count then drops out
        // below.
        for (int t = index; t != last && int(values.size()) < declared;) {
            t = Next(t);
            const TToken& token = FTokens[size_t(t)];
            if (token.IsGroup)
                values.insert(values.end(), token.Group.begin(), token.Group.end());
            else if (token.Value)
                values.push_back(token.Value);
            else
                continue;
            lastToken = t;
        }
        const int given = int(values.size());
        // Special implementors may leave out optional arguments here, while a built-in function
        // with a fixed list needs all that it declares.
        const int needed = optional == -1 ? declared - 1 : (special ? declared - optional : declared);
        if (given < needed || (optional == 0 && given > declared))
            continue;
        bool fitsTypes = true;
        bool converts = false;
        for (int k = 0; k < given && fitsTypes; ++k) {
            // Arguments beyond the declared ones are checked against the last declared type. An
            // integer may go into a double slot, but that is noted as a conversion.
            const TQexDataType slot = function->InputDataTypes(k < declared ? k : declared - 1);
            const TQexDataType type = values[size_t(k)]->ResultType();
            if (type == slot)
                continue;
            if (type == rdtInteger && slot == rdtDouble)
                converts = true;
            else
                fitsTypes = false;
        }
        if (fitsTypes)
            fits.push_back({function, it->second, given, lastToken, converts});
    }
    // When several fit, only those without conversion count: with an integer and a double version,
    // an integer argument picks the integer one. If all of them need a conversion the choice is
    // ambiguous, none is applied, and the name is later reported as not recognized.
    if (fits.size() > 1) {
        std::vector<Fit> exact;
        for (const Fit& fit : fits)
            if (!fit.Converts)
                exact.push_back(fit);
        fits = exact;
    }
    if (fits.empty())
        return false;
    const Fit& chosen = fits.front();
    // Held by the smart pointer until the token takes it, so a rejected argument also frees the
    // half-filled node.
    std::unique_ptr<TExpression> node(chosen.Maker ? chosen.Maker(chosen.Function, FSpecialImplementorList)
                                                    : TExpression::New(chosen.Function, FSpecialImplementorList));
    if (chosen.Function->OptionalArguments() != 0)
        node->SetVariableCount(chosen.Given);
    int slot = 0;
    for (int t = index; t != chosen.LastToken;) {
        t = Next(t);
        TToken& token = FTokens[size_t(t)];
        if (token.IsGroup) {
            for (TConstant*& value : token.Group) {
                node->SetVariables(slot++, value);
                value = nullptr;
            }
        } else if (token.Value) {
            node->SetVariables(slot++, token.Value);
            token.Value = nullptr;
        }
        // Tokens without value, such as commas, add their text as well, so the merged text reads
        // as the formula was written.
        FTokens[size_t(index)].Text.Append(token.Text);
    }
    FTokens[size_t(index)].Value = node.release();
    RemoveAfter(index, chosen.LastToken);
    if (chosen.LastToken == last)
        last = index;
    return true;
}

// Applies one operator definition at a token; false when a sign operator does not apply there.
bool TTokenStringList::ApplyOperator(int index, int first, int& last, const TOperatorDefinition& definition)
{
    const QString& name = definition.OperatorName();
    TToken& op = FTokens[size_t(index)];
    if (definition.ArgumentCount() == acOne) {
        // A prefix operator needs something after it inside the range, and must not have a value
        // of its own.
        if (op.HasValue() || index == last)
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator.").arg(name));
        const int nextIndex = Next(index);
        TToken& next = FTokens[size_t(nextIndex)];
        if (definition.SignOperator()) {
            const bool numeric = next.Value && (next.Value->ResultType() == rdtInteger || next.Value->ResultType() == rdtDouble);
            // Lets "-" be both sign and subtraction. In "a - b" the token before has a value, so
            // this definition declines and the caller goes on to the next one; in "(- b)" the
            // token before is a bracket and the sign applies.
            if (!numeric || (Prev(index) >= 0 && FTokens[size_t(Prev(index))].HasValue()))
                return false;
        }
        if (!next.HasValue())
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because %2 is undefined.").arg(name, next.Text.Flat()));
        if (next.IsGroup)
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because of an error in %2.").arg(name, next.Text.Flat()));
        if (definition.Count() == 0)
            throw EQexParserError(QStringLiteral("The \"%1\" operator must have at least one argument.").arg(name));
        const TOperatorArgumentDefinition* variant = nullptr;
        // The operand type must match exactly; integers are not turned into doubles for an
        // operator.
        for (int v = 0; v < definition.Count() && !variant; ++v)
            if (definition.Items(v).FirstArgumentType == next.Value->ResultType())
                variant = &definition.Items(v);
        if (!variant)
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator; It is not possible to apply the \"%1\" operator to %2.")
                                      .arg(name, QexTypeDescription(next.Value->ResultType())));
        std::unique_ptr<TExpression> node(variant->CreateNode(FSpecialImplementorList));
        node->SetVariables(0, next.Value);
        next.Value = nullptr;
        op.Text = TTokenText::Join({op.Text, kSpace, next.Text});
        op.Value = node.release();
        Unlink(nextIndex);
        if (nextIndex == last)
            last = index;
        return true;
    }
    if (op.HasValue() || index == first || index == last)
        throw EQexParserError(QStringLiteral("Error in parsing the \"%1\" operator.").arg(name) + kCheckVariables);
    const int leftIndex = Prev(index);
    const int rightIndex = Next(index);
    TToken& left = FTokens[size_t(leftIndex)];
    TToken& right = FTokens[size_t(rightIndex)];
    // A group still present here did not become a single value, so it cannot be an operand.
    if (left.IsGroup || right.IsGroup)
        throw InvalidCast();
    if (!left.Value && !right.Value)
        throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because %2 and %3 are undefined.")
                                  .arg(name, left.Text.Flat(), right.Text.Flat()) + kCheckVariables);
    if (!left.Value || !right.Value)
        throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because %2 is undefined.")
                                  .arg(name, (left.Value ? right.Text : left.Text).Flat()) + kCheckVariables);
    const TOperatorArgumentDefinition* variant = nullptr;
    // Both types must match a variant exactly, so an integer with a double needs a variant
    // declared for that pair.
    for (int v = 0; v < definition.Count() && !variant; ++v)
        if (definition.Items(v).FirstArgumentType == left.Value->ResultType()
            && definition.Items(v).SecondArgumentType == right.Value->ResultType())
            variant = &definition.Items(v);
    if (!variant)
        throw EQexParserError(
            QStringLiteral("Error in parsing \"%1\" operator; It is not possible to apply the \"%1\" operator to %2 and %3.")
                .arg(name, QexTypeDescription(left.Value->ResultType()), QexTypeDescription(right.Value->ResultType())));
    std::unique_ptr<TExpression> node(variant->CreateNode(FSpecialImplementorList));
    node->SetVariables(0, left.Value);
    left.Value = nullptr;
    node->SetVariables(1, right.Value);
    right.Value = nullptr;
    // The text has to be joined before the two Unlink calls, which clear the texts of the operator
    // and the right operand. The result stays in the left token, which keeps token 0 in place when
    // it is the left operand.
    left.Text = TTokenText::Join({left.Text, kSpace, op.Text, kSpace, right.Text});
    left.Value = node.release();
    Unlink(index);
    Unlink(rightIndex);
    if (rightIndex == last)
        last = leftIndex;
    return true;
}

// Merges the tokens from `first` to `last` into `first` and sets `last` to it. The result is a
// group of values, or no group when there were none: "( 1 + 2 , 5 )" gives two values, the sum and
// 5. Functions must come before operators because their results are operands.
void TTokenStringList::ReduceRange(int first, int& last)
{
    // Special implementors, then the overloaded built-in families.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 && (!FSpecialImplementorList || FSpecialImplementorList->Count() == 0))
            continue;
        for (int i = first;; i = Next(i)) {
            const TToken& token = FTokens[size_t(i)];
            std::vector<std::pair<TFunctionClass*, TExpressionClass>> candidates;
            // A token with a value is already settled, so only names that the first pass left open
            // are looked up.
            if (token.HasValue() || IsPunctuation(token.Text)) {
                if (i == last)
                    break;
                continue;
            }
            if (pass == 0) {
                for (int s = 0; s < FSpecialImplementorList->Count(); ++s) {
                    TSpecialImplementor* item = FSpecialImplementorList->Items(s);
                    if (item && item->FunctionClass && NameMatches(item->FunctionClass, token.Text))
                        candidates.push_back({item->FunctionClass, item->Implementor});
                }
            } else {
                for (TFunctionClass* function : OverloadedFunctions())
                    if (NameMatches(function, token.Text))
                        candidates.push_back({function, nullptr});
            }
            // A false answer is not an error yet: the name may still match in the other pass or be
            // an operator.
            if (!candidates.empty())
                ApplyFamily(i, last, candidates, pass == 0);
            if (i == last)
                break;
        }
    }
    // Operators, tightest level first, left to right within a level.
    for (int level = p1; level <= p7; ++level) {
        for (int i = first;; i = Next(i)) {
            const TTokenText& text = FTokens[size_t(i)].Text;
            // Several definitions can share a name, so when a sign operator declines the search
            // goes on with the next one.
            for (const auto& definition : FOpereratorDefinitions) {
                if (definition->Precedence() != level || !text.IsUpper(definition->OperatorName()))
                    continue;
                const int before = Prev(i);
                if (ApplyOperator(i, first, last, *definition)) {
                    // The operator token is no longer in the chain, so going on from it would be
                    // wrong. From the left operand "8 - 3 - 2" becomes "8 - 3" and then takes the
                    // second minus, giving 3. A prefix operator keeps its own token and needs no
                    // step back.
                    if (definition->ArgumentCount() == acTwo)
                        i = before;  // the merged token stands where the left operand was
                    break;
                }
            }
            if (i == last)
                break;
        }
    }
    // Collect the values; every token merges into the first.
    std::vector<TConstant*> values;
    std::vector<int> range;
    for (int i = first;; i = Next(i)) {
        range.push_back(i);
        if (i == last)
            break;
    }
    for (int i : range) {
        TToken& token = FTokens[size_t(i)];
        if (token.IsGroup) {
            values.insert(values.end(), token.Group.begin(), token.Group.end());
        } else if (token.Value) {
            values.push_back(token.Value);
        } else if (!IsPunctuation(token.Text)) {
            throw EQexParserError(
                QStringLiteral("Error: \"%1\" not recognized or the arguments for \"%1\" are not of the correct types.")
                    .arg(token.Text.Flat()));
        }
    }
    TToken merged;
    for (int i : range)
        merged.Text.Append(FTokens[size_t(i)].Text);
    merged.IsGroup = !values.empty();
    merged.Group = std::move(values);
    // The merged token now holds the values, so the old ones must let go of them before it is
    // stored; otherwise the destructor would delete a value twice.
    for (int i : range) {
        FTokens[size_t(i)].Value = nullptr;
        FTokens[size_t(i)].Group.clear();
        FTokens[size_t(i)].IsGroup = false;
    }
    RemoveAfter(first, last);
    FTokens[size_t(first)] = std::move(merged);
    last = first;
}
