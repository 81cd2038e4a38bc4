#include "Llistats.Motor.Avaluador.Arbre.h"

#include <QLocale>

#include <limits>

namespace {

const QString kParsingError =
    QStringLiteral("Parsing Error; Check that no function or variable names have been misspelled.");
const QString kCheckVariables =
    QStringLiteral("  Check to make sure that all the variables in the formula have been defined.");

bool IsPunctuation(const QString& text)
{
    return text == QLatin1String("(") || text == QLatin1String(")") || text == QLatin1String(",");
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A node that can take a bracket group as its arguments: a function node not yet given any.
bool IsFunctionNode(TConstant* value)
{
    TExpression* node = value ? value->AsExpression() : nullptr;
    if (!node || !node->FunctionClass())
        return false;
    for (int i = 0; i < node->VariableCount(); ++i)
        if (node->GetVariables(i))
            return false;
    return true;
}

bool NameMatches(const TFunctionClass* function, const QString& name)
{
    if (function->Name().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& synonym : function->Synonyms())
        if (synonym.compare(name, Qt::CaseInsensitive) == 0)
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
        if (text.size() - i > 8)
            return false;
        for (; i < text.size(); ++i) {
            const int digit = QString(text[i]).toInt(nullptr, 16);
            if (digit == 0 && text[i] != QLatin1Char('0'))
                return false;
            result = result * 16 + digit;
        }
        value = qint32(quint32(result));
        if (negative)
            value = qint32(0u - quint32(value));
        return true;
    }
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        result = result * 10 + (text[i].unicode() - '0');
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
    if (value && !value->IsVariable())
        delete value;
}

int TTokenStringList::Add(const QString& text)
{
    QString trimmed = text.trimmed();
    if (trimmed.size() > 1 && trimmed.startsWith(QLatin1Char('+')))
        trimmed = trimmed.mid(1);
    if (trimmed.isEmpty())
        return -1;
    TToken token;
    token.Text = trimmed;
    FTokens.push_back(std::move(token));
    return int(FTokens.size()) - 1;
}

void TTokenStringList::RemoveTokens(int from, int count)
{
    FTokens.erase(FTokens.begin() + from, FTokens.begin() + from + count);
}

TConstant* TTokenStringList::BuildExpression(TFunctionStringList& functions, const TNamedList<TCustomValue*>& variables,
                                             TSpecialImplementorList* specialImplementorList)
{
    FSpecialImplementorList = specialImplementorList;
    try {
        AssignValues(functions, variables);
        ReduceGroups();
        // A function that requires arguments, named without a bracket group, never reaches evaluation.
        for (TExpression* call : FCalls) {
            const int declared = call->VariableCount();
            const int optional = call->OptionalArguments();
            const int required = optional == -1 ? declared - 1 : declared - optional;
            if (required > 0 && !call->GetVariables(0))
                throw NoArgumentsGiven(call->Name(), declared, optional);
        }
        int last = Count() - 1;
        ReduceRange(0, last);
        TToken& result = FTokens[0];
        if (Count() != 1 || !result.IsGroup || result.Group.size() != 1)
            throw EQexParserError(kParsingError);
        TConstant* value = result.Group[0];
        result.Group.clear();
        result.IsGroup = false;
        return value;
    } catch (const EQexParserError&) {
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
    for (TToken& token : FTokens) {
        const QString& text = token.Text;
        if (IsPunctuation(text))
            continue;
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
                    FCalls.push_back(token.Value->AsExpression());
                }
            }
        }
    }
}

// Second pass: each bracket group is reduced, then becomes a call's arguments or a sub-expression.
void TTokenStringList::ReduceGroups()
{
    std::vector<int> open;
    for (int i = 0; i < Count(); ++i) {
        if (FTokens[size_t(i)].Text == QLatin1String("(")) {
            open.push_back(i);
            continue;
        }
        if (FTokens[size_t(i)].Text != QLatin1String(")"))
            continue;
        if (open.empty())
            throw std::range_error("Error: The Stack is empty.");
        const int group = open.back();
        open.pop_back();
        int last = i;
        ReduceRange(group, last);
        i = group;
        if (group > 0 && IsFunctionNode(FTokens[size_t(group - 1)].Value)) {
            ApplyCall(group);
            i = group - 1;
            continue;
        }
        if (group > 0 && FTokens[size_t(group - 1)].Value)
            throw InvalidCast();
        TToken& token = FTokens[size_t(group)];
        if (!token.IsGroup)
            continue;  // "()" stays without value and fails when the formula is collected
        if (token.Group.size() == 1) {
            token.Value = token.Group[0];
            token.Group.clear();
            token.IsGroup = false;
            continue;
        }
        if (group == 0)
            throw EQexParserError(kParsingError);
        int end = group;
        ReduceRange(group - 1, end);
        TToken& merged = FTokens[size_t(group - 1)];
        if (!merged.IsGroup || merged.Group.size() != 1)
            throw EQexParserError(kParsingError);
        merged.Value = merged.Group[0];
        merged.Group.clear();
        merged.IsGroup = false;
        i = group - 1;
    }
}

// A function node followed by a group: the group's values become its arguments.
void TTokenStringList::ApplyCall(int group)
{
    TToken& callToken = FTokens[size_t(group - 1)];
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
        if (given < declared - 1)
            throw EQexParserError(QStringLiteral("Error: the %1 function requires at least %2 arguments but %3 were supplied.")
                                      .arg(name).arg(declared - 1).arg(given));
        node->SetVariableCount(given);
    } else {
        if (given > declared)
            throw EQexParserError(QStringLiteral("Error: the %1 function requires at most %2 arguments but %3 were supplied.")
                                      .arg(name).arg(declared).arg(given));
        if (given < declared - optional)
            throw EQexParserError(QStringLiteral("Error: the %1 function requires at least %2 arguments but %3 were supplied.")
                                      .arg(name).arg(declared - optional).arg(given));
    }
    for (int k = 0; k < given; ++k) {
        try {
            node->SetVariables(k, groupToken.Group[size_t(k)]);
        } catch (const EQexParserError& e) {
            throw EQexParserError(QStringLiteral("Error in argument number %1 of %2 %3; %4")
                                      .arg(k + 1).arg(name, groupToken.Text, e.message()));
        }
        groupToken.Group[size_t(k)] = nullptr;
    }
    callToken.Text += groupToken.Text;
    RemoveTokens(group, 1);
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
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        TFunctionClass* function = it->first;
        const int declared = function->InputDataCount();
        const int optional = function->OptionalArguments();
        std::vector<TConstant*> values;
        int lastToken = index;
        for (int t = index + 1; t <= last && int(values.size()) < declared; ++t) {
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
        const int needed = optional == -1 ? declared - 1 : (special ? declared - optional : declared);
        if (given < needed || (optional == 0 && given > declared))
            continue;
        bool fitsTypes = true;
        bool converts = false;
        for (int k = 0; k < given && fitsTypes; ++k) {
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
    std::unique_ptr<TExpression> node(chosen.Maker ? chosen.Maker(chosen.Function, FSpecialImplementorList)
                                                    : TExpression::New(chosen.Function, FSpecialImplementorList));
    if (chosen.Function->OptionalArguments() != 0)
        node->SetVariableCount(chosen.Given);
    int slot = 0;
    for (int t = index + 1; t <= chosen.LastToken; ++t) {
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
        FTokens[size_t(index)].Text += token.Text;
    }
    FTokens[size_t(index)].Value = node.release();
    const int removed = chosen.LastToken - index;
    RemoveTokens(index + 1, removed);
    last -= removed;
    return true;
}

// Applies one operator definition at a token; false when a sign operator does not apply there.
bool TTokenStringList::ApplyOperator(int index, int first, int& last, const TOperatorDefinition& definition)
{
    const QString& name = definition.OperatorName();
    TToken& op = FTokens[size_t(index)];
    if (definition.ArgumentCount() == acOne) {
        if (op.HasValue() || index >= last)
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator.").arg(name));
        TToken& next = FTokens[size_t(index + 1)];
        if (definition.SignOperator()) {
            const bool numeric = next.Value && (next.Value->ResultType() == rdtInteger || next.Value->ResultType() == rdtDouble);
            if (!numeric || (index > 0 && FTokens[size_t(index - 1)].HasValue()))
                return false;
        }
        if (!next.HasValue())
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because %2 is undefined.").arg(name, next.Text));
        if (next.IsGroup)
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because of an error in %2.").arg(name, next.Text));
        if (definition.Count() == 0)
            throw EQexParserError(QStringLiteral("The \"%1\" operator must have at least one argument.").arg(name));
        const TOperatorArgumentDefinition* variant = nullptr;
        for (int v = 0; v < definition.Count() && !variant; ++v)
            if (definition.Items(v).FirstArgumentType == next.Value->ResultType())
                variant = &definition.Items(v);
        if (!variant)
            throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator; It is not possible to apply the \"%1\" operator to %2.")
                                      .arg(name, QexTypeDescription(next.Value->ResultType())));
        std::unique_ptr<TExpression> node(variant->CreateNode(FSpecialImplementorList));
        node->SetVariables(0, next.Value);
        next.Value = nullptr;
        op.Text = op.Text + QLatin1Char(' ') + next.Text;
        op.Value = node.release();
        RemoveTokens(index + 1, 1);
        --last;
        return true;
    }
    if (op.HasValue() || index <= first || index >= last)
        throw EQexParserError(QStringLiteral("Error in parsing the \"%1\" operator.").arg(name) + kCheckVariables);
    TToken& left = FTokens[size_t(index - 1)];
    TToken& right = FTokens[size_t(index + 1)];
    if (left.IsGroup || right.IsGroup)
        throw InvalidCast();
    if (!left.Value && !right.Value)
        throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because %2 and %3 are undefined.")
                                  .arg(name, left.Text, right.Text) + kCheckVariables);
    if (!left.Value || !right.Value)
        throw EQexParserError(QStringLiteral("Error in parsing \"%1\" operator because %2 is undefined.")
                                  .arg(name, left.Value ? right.Text : left.Text) + kCheckVariables);
    const TOperatorArgumentDefinition* variant = nullptr;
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
    left.Text = left.Text + QLatin1Char(' ') + op.Text + QLatin1Char(' ') + right.Text;
    left.Value = node.release();
    RemoveTokens(index, 2);
    last -= 2;
    return true;
}

void TTokenStringList::ReduceRange(int first, int& last)
{
    // Special implementors, then the overloaded built-in families.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0 && (!FSpecialImplementorList || FSpecialImplementorList->Count() == 0))
            continue;
        for (int i = first; i <= last; ++i) {
            const TToken& token = FTokens[size_t(i)];
            if (token.HasValue() || IsPunctuation(token.Text))
                continue;
            std::vector<std::pair<TFunctionClass*, TExpressionClass>> candidates;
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
            if (!candidates.empty())
                ApplyFamily(i, last, candidates, pass == 0);
        }
    }
    // Operators, tightest level first, left to right within a level.
    for (int level = p1; level <= p7; ++level) {
        for (int i = first; i <= last; ++i) {
            const QString upper = FTokens[size_t(i)].Text.toUpper();
            for (const auto& definition : FOpereratorDefinitions) {
                if (definition->Precedence() != level || definition->OperatorName() != upper)
                    continue;
                if (ApplyOperator(i, first, last, *definition)) {
                    if (definition->ArgumentCount() == acTwo)
                        --i;  // the merged token now stands at i - 1
                    break;
                }
            }
        }
    }
    // Collect the values; every token merges into the first.
    std::vector<TConstant*> values;
    for (int i = first; i <= last; ++i) {
        TToken& token = FTokens[size_t(i)];
        if (token.IsGroup) {
            values.insert(values.end(), token.Group.begin(), token.Group.end());
        } else if (token.Value) {
            values.push_back(token.Value);
        } else if (!IsPunctuation(token.Text)) {
            throw EQexParserError(
                QStringLiteral("Error: \"%1\" not recognized or the arguments for \"%1\" are not of the correct types.")
                    .arg(token.Text));
        }
    }
    TToken merged;
    for (int i = first; i <= last; ++i)
        merged.Text += FTokens[size_t(i)].Text;
    merged.IsGroup = !values.empty();
    merged.Group = std::move(values);
    for (int i = first; i <= last; ++i) {
        FTokens[size_t(i)].Value = nullptr;
        FTokens[size_t(i)].Group.clear();
        FTokens[size_t(i)].IsGroup = false;
    }
    RemoveTokens(first + 1, last - first);
    FTokens[size_t(first)] = std::move(merged);
    last = first;
}
