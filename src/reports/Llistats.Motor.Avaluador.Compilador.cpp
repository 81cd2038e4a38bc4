// The compile driver: quotes, tokens, bracket check, reuse of compiled formulas and filing of the result.
#include "Llistats.Motor.Avaluador.Arbre.h"

namespace {

QChar AsciiUpper(QChar c)
{
    // The distance between the cases of A to Z is 32, so "a" (97) becomes "A" (65). Accented
    // letters pass through unchanged and count as different when only their case differs.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}

// Equal ignoring the case of A to Z outside quotes, exactly equal between each pair of quotes of the first.
bool SameFormula(const QString& a, const QString& b)
{
    // Equal lengths come first, since the loop below reads b at each index of a.
    if (a.size() != b.size())
        return false;
    bool quoted = false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1Char('\''))
            quoted = !quoted;
        // The second test catches the closing quote, which has just set quoted back to false. So
        // a+'x' equals A+'x' but not A+'X'.
        if (quoted || a[i] == QLatin1Char('\'')) {
            if (a[i] != b[i])
                return false;
        } else if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsBlank(QChar c)
{
    return c.isSpace() || (c.unicode() >= 9 && c.unicode() <= 13) || c.unicode() == 0xA0 || c.unicode() == 0x85;
}

bool WordBoundaryBefore(const QString& s, int i)
{
    return i == 0 || s[i - 1] == QLatin1Char(' ') || s[i - 1] == QLatin1Char(')') || s[i - 1] == QLatin1Char(',');
}

bool WordBoundaryAfter(const QString& s, int end)
{
    return end == s.size() || s[end] == QLatin1Char(' ') || s[end] == QLatin1Char('(') || s[end] == QLatin1Char(',');
}

// Cuts one unquoted stretch into tokens: blanks, brackets, operators and commas end a token.
void Tokenize(const QString& stretch, const QStringList& wordOperators, const QStringList& operators,
              TTokenStringList& tokens)
{
    const QString s = stretch.trimmed();
    int start = 0;
    // Adds the pending piece from start up to end. An empty piece adds nothing, so neighbouring
    // separators as in "))" leave no empty tokens between them.
    auto flush = [&](int end) {
        if (end > start)
            tokens.Add(s.mid(start, end - start));
    };
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (IsBlank(c) || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
            flush(i);
            if (!IsBlank(c))
                tokens.Add(QString(c));
            // The separator is consumed and the next piece starts behind it: "MAX(A, 2)" gives
            // MAX, (, A, the comma, 2 and ).
            start = ++i;
            continue;
        }
        QString found;
        for (const QString& word : wordOperators) {
            if (QStringView(s).mid(i, word.size()) != word)
                continue;
            if (word[0].isLetter() && (!WordBoundaryBefore(s, i) || !WordBoundaryAfter(s, i + int(word.size()))))
                continue;
            found = word;
            break;
        }
        if (found.isEmpty()) {
            // Tried only after wordOperators, which are compared whole. An entry here matches by
            // its first character alone, though its full length is then skipped.
            for (const QString& op : operators)
                if (!op.isEmpty() && op[0] == c) {
                    found = op;
                    break;
                }
        }
        if (!found.isEmpty()) {
            flush(i);
            tokens.Add(found);
            i += int(found.size());
            start = i;
            continue;
        }
        ++i;
    }
    flush(int(s.size()));
}

}  // namespace

int TQexParser::Compile(QString& AString)
{
    AString = AString.trimmed();
    if (AString.isEmpty())
        throw EQexParserError(QStringLiteral("empty formula"));

    // Reuse: the last result first, then the list.
    auto reuse = [&](int index) {
        FCurrentExpression = GetExpressions(index);
        FCachedFindResult = index;
        AString = FCurrentExpression->Decompile();
        return index;
    };
    // The bounds are tested before SameFormula, because the remembered index is used to read the
    // list.
    if (FCachedFindResult >= 0 && FCachedFindResult < ExpressionCount()
        && SameFormula(ExpressionText(FCachedFindResult), AString))
        return reuse(FCachedFindResult);
    for (int i = 0; i < ExpressionCount(); ++i)
        if (ExpressionText(i) == AString)
            return reuse(i);
    // From here on an exception leaves no current expression rather than the one of the previous
    // formula.
    FCurrentExpression = nullptr;

    TTokenStringList tokens(FOpereratorDefinitions);
    // Quotes: literals kept exactly; stretches before a literal upper-cased, the last one kept as written.
    int pos = 0;
    while (true) {
        const int open = AString.indexOf(QLatin1Char('\''), pos);
        if (open < 0) {
            Tokenize(AString.mid(pos), WordOperators_, Operators_, tokens);
            break;
        }
        Tokenize(AString.mid(pos, open - pos).toUpper(), WordOperators_, Operators_, tokens);
        const int close = AString.indexOf(QLatin1Char('\''), open + 1);
        if (close < 0)
            throw EQexParserError(QStringLiteral("Error: Unterminated string"));
        // The quotes stay part of the token, so a literal '(' is not counted as a bracket by the
        // check below.
        tokens.Add(AString.mid(open, close - open + 1));
        pos = close + 1;
    }

    int depth = 0;
    // Stopping at the first negative depth matters: ")(" would otherwise return to 0 and pass,
    // whereas now depth stays -1 and is rejected.
    for (int i = 0; i < tokens.Count(); ++i) {
        const QString& text = tokens.Strings(i);
        if (text == QLatin1String("("))
            ++depth;
        else if (text == QLatin1String(")") && --depth < 0)
            break;
    }
    if (depth != 0)
        throw EQexParserError(QStringLiteral("Error: Unmatched parentheses"));

    TConstant* value = tokens.BuildExpression(*FFunctions, FVariables, &FSpecialImplementorList);
    std::unique_ptr<TExpression> expression;
    // A variable is not owned by the compile, so it is wrapped in a node; the two branches below
    // take ownership of the value.
    if (value->IsVariable()) {
        expression = std::make_unique<TVariableExpression>(static_cast<TCustomValue*>(value), &FSpecialImplementorList);
    } else if (TExpression* node = value->AsExpression()) {
        expression.reset(node);
        // Folding evaluates constant parts during the compile, so their errors can surface here.
        // Parser errors pass unchanged; the other two handlers turn theirs into parser errors with
        // the same message.
        try {
            expression->Bind();
            std::unique_ptr<TConstant> folded(FoldToConstant(expression.get()));
            if (folded)
                expression->MakeFolded(*folded);
            expression->Bind();
        } catch (const EQexParserError&) {
            throw;
        } catch (const Exception& e) {
            throw EQexParserError(e.message());
        } catch (const std::exception& e) {
            throw EQexParserError(QString::fromUtf8(e.what()));
        }
    } else {
        std::unique_ptr<TConstant> constant(value);
        expression.reset(TExpression::CreateConstantNode(*constant, &FSpecialImplementorList));
    }

    AString = expression->Decompile();
    for (int i = 0; i < ExpressionCount(); ++i)
        if (ExpressionText(i) == AString && SameFormula(ExpressionText(i), AString))
            return reuse(i);
    FExpressions.emplace_back(AString, expression.release());
    return reuse(ExpressionCount() - 1);
}
