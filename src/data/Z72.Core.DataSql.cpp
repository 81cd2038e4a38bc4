/*
 * Works on SQL as text, with no syntax tree. SkipQuoted measures literals, quoted names and
 * comments, and the scanners built on it step over those stretches so that marks inside them are
 * not taken for syntax. TranslateSql looks at the leading words to decide whether colon names are
 * parameters, then runs a Translator that copies the text across, swaps in engine wording for
 * brace escapes and records parameters in the TranslatedSql it is given. SplitScript cuts a script
 * into statements beforehand, and the recognisers pick out commands by their tokens. The rest are
 * small conversions of values and errors that share no state.
 */
#include "Z72.Core.DataBackend.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <limits>

// The engine-neutral text work of the data-access layer: escapes, named parameters, the script
// splitter and the statements the layer runs itself.
namespace dal {

namespace {

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// A dollar sign may continue a name but not start one, so RDB$DATABASE is read as one word. Digits
// behave the same way, which leaves :1 as plain text rather than a parameter.
bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// An empty what matches at any position up to the end, so a caller that advances by its length
// would stand still. SplitScript keeps its terminator non-empty for this reason.
bool StartsAt(QStringView text, qsizetype pos, QStringView what)
{
    return text.size() - pos >= what.size() && text.mid(pos, what.size()) == what;
}

// Closing character of a Firebird q'<...>' literal for its opening character.
QChar QCloser(QChar open)
{
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    // Any other character closes itself, as in q'!it's!'.
    default: return open;
    }
}

// Length of the literal, quoted name or comment starting at pos (0 when none starts there).
// An unterminated one runs to the end of the text.
qsizetype SkipQuoted(QStringView s, qsizetype pos, bool qStrings)
{
    // The character at pos is read without a check, so pos must be below the size of s.
    const qsizetype n = s.size();
    const QChar c = s[pos];
    // A literal, a quoted name or a MySQL name in back-quotes; the quote doubled inside is one.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        qsizetype i = pos + 1;
        while (i < n) {
            if (s[i] == c) {
                // A doubled quote is stepped over as a pair. For 'it''s' the pair at offsets 3 and
                // 4 is passed, the quote at 6 closes, and the length is 7.
                if (i + 1 < n && s[i + 1] == c) { i += 2; continue; }
                return i + 1 - pos;
            }
            ++i;
        }
        return n - pos;
    }
    if (c == QLatin1Char('-') && pos + 1 < n && s[pos + 1] == QLatin1Char('-')) {
        qsizetype i = pos + 2;
        while (i < n && s[i] != QLatin1Char('\n'))
            ++i;
        // The newline is not counted as part of the comment, so it stays in the text for whoever
        // scans next.
        return i - pos;
    }
    if (c == QLatin1Char('/') && pos + 1 < n && s[pos + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(u"*/", pos + 2);
        return end < 0 ? n - pos : end + 2 - pos;
    }
    // The look at the previous character keeps a name that ends in q, directly followed by a
    // literal, from being read as a q literal. Callers turn qStrings off where q is an ordinary
    // letter.
    if (qStrings && (c == QLatin1Char('q') || c == QLatin1Char('Q')) && pos + 2 < n
        && s[pos + 1] == QLatin1Char('\'') && (pos == 0 || !IsIdentChar(s[pos - 1]))) {
        const QChar closer = QCloser(s[pos + 2]);
        // A quote alone does not end this form; it must follow the closer. In q'[it's]' the quote
        // at offset 5 is passed over, the ] at 7 is followed by a quote, and the length is 9.
        for (qsizetype i = pos + 3; i + 1 < n; ++i) {
            if (s[i] == closer && s[i + 1] == QLatin1Char('\''))
                return i + 2 - pos;
        }
        return n - pos;
    }
    return 0;
}

// Position of the first character that is not a blank or inside a comment.
qsizetype SkipBlanksAndComments(QStringView s, qsizetype pos)
{
    while (pos < s.size()) {
        if (s[pos].isSpace()) { ++pos; continue; }
        const QChar c = s[pos];
        // SkipQuoted would also measure a literal or a quoted name, so it is asked only at a dash
        // or slash, where a non-zero answer can only be a comment. A lone minus or division sign
        // yields 0 and ends the skipping.
        if ((c == QLatin1Char('-') || c == QLatin1Char('/')) && pos + 1 < s.size()) {
            const qsizetype len = SkipQuoted(s, pos, false);
            if (len > 0) { pos += len; continue; }
        }
        break;
    }
    return pos;
}

// The leading words of a statement, upper case, comments skipped.
QStringList LeadingWords(QStringView s, int count)
{
    // Stops early at anything that is not a word, so the list may be shorter than count and
    // callers must check its size. CREATE DATABASE 'x' gives two words however many are asked for.
    QStringList words;
    qsizetype pos = 0;
    while (words.size() < count) {
        pos = SkipBlanksAndComments(s, pos);
        if (pos >= s.size() || !IsIdentStart(s[pos]))
            break;
        qsizetype end = pos;
        while (end < s.size() && IsIdentChar(s[end]))
            ++end;
        words << s.mid(pos, end - pos).toString().toUpper();
        pos = end;
    }
    return words;
}

// Splits at top-level commas (outside parentheses, literals and comments).
QList<QStringView> SplitArgs(QStringView s, bool qStrings)
{
    // The views point into the caller's text, which must outlive them. An empty text gives a list
    // with one empty argument, not an empty list, so callers test the arguments themselves for
    // emptiness.
    QList<QStringView> args;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype q = SkipQuoted(s, i, qStrings);
        if (q > 0) { i += q; continue; }
        const QChar c = s[i];
        // Braces count as well as parentheses, so the commas of a nested escape stay with it:
        // a,{LIMIT(b,c)} splits into two arguments.
        if (c == QLatin1Char('(') || c == QLatin1Char('{')) ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}')) --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            args << s.mid(start, i - start).trimmed();
            start = i + 1;
        }
        ++i;
    }
    args << s.mid(start).trimmed();
    return args;
}

// Fails for parameters, expressions and negative numbers, which makes the caller keep the
// arithmetic in the SQL instead of doing it here.
bool IsPlainInteger(QStringView s, qint64& value)
{
    bool ok = false;
    value = s.toString().toLongLong(&ok);
    return ok && value >= 0;
}

// The translator: one pass over the text, recursing into escape arguments.
struct Translator {
    Engine engine;
    // Borrowed from the caller of TranslateSql; it must live as long as the translation runs.
    detail::TranslatedSql* out;
    QString error;
    bool params = true;        // ":NAME" is a parameter
    bool paramsUntilAs = false; // EXECUTE BLOCK: parameters only in the header

    bool translate(QStringView s, QString& result);
    bool escape(QStringView body, QString& result);
    void placeholder(const QString& name, QString& result);
};

// Names are stored once, while occurrences gets an entry for every placeholder written, in the
// order of the calls. For :A, :B, :A the names are A and B and the occurrences 0, 1, 0; SQLite
// gets ?1, ?2, ?1 and the other engines three plain question marks. Calls must therefore follow
// the order of the output text.
void Translator::placeholder(const QString& name, QString& result)
{
    // By hash: a multi-row INSERT carries tens of thousands of names.
    const auto found = out->index.constFind(name);
    qsizetype index = found == out->index.cend() ? -1 : found.value();
    if (index < 0) {
        out->names << name;
        index = out->names.size() - 1;
        out->index.insert(name, index);
    }
    out->occurrences << int(index);
    // SQLite numbers its placeholders from 1, whereas the stored index starts at 0.
    if (engine == Engine::SQLite)
        result += QLatin1Char('?') + QString::number(index + 1);
    else
        result += QLatin1Char('?');
}

// Appends to result without clearing it. On failure error is set and result may already hold part
// of the text.
bool Translator::translate(QStringView s, QString& result)
{
    const bool qStrings = engine == Engine::Firebird;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype q = SkipQuoted(s, i, qStrings);
        if (q > 0) {
            // Copied whole, so a colon or brace inside a literal or comment reaches the engine
            // unchanged.
            result += s.mid(i, q);
            i += q;
            continue;
        }
        // Words are consumed whole, so the AS inside CAST is not mistaken for the word that ends
        // the header.
        if (IsIdentStart(c)) {
            qsizetype end = i;
            while (end < n && IsIdentChar(s[end]))
                ++end;
            const QStringView word = s.mid(i, end - i);
            // After this word colon names belong to the block's own variables. The switch stays
            // off for the rest of the translation.
            if (paramsUntilAs && params && word.compare(u"AS", Qt::CaseInsensitive) == 0)
                params = false;
            result += word;
            i = end;
            continue;
        }
        // In a double colon, the first is followed by no name and the second is excluded by the
        // look behind, so a::int passes through untouched.
        if (c == QLatin1Char(':') && params && i + 1 < n && IsIdentStart(s[i + 1])
            && (i == 0 || s[i - 1] != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < n && IsIdentChar(s[end]))
                ++end;
            // Upper case makes :id and :ID the same parameter.
            placeholder(s.mid(i + 1, end - i - 1).toString().toUpper(), result);
            i = end;
            continue;
        }
        if (c == QLatin1Char('{')) {
            // The matching brace, skipping literals and nested escapes.
            int depth = 0;
            // Starts on the opening brace itself, which raises depth to 1; the loop leaves j on
            // the brace that brings it back to 0, or at n when the text runs out.
            qsizetype j = i;
            while (j < n) {
                const qsizetype qq = SkipQuoted(s, j, qStrings);
                if (qq > 0) { j += qq; continue; }
                if (s[j] == QLatin1Char('{')) ++depth;
                else if (s[j] == QLatin1Char('}') && --depth == 0) break;
                ++j;
            }
            if (j >= n) {
                error = QStringLiteral("Escape sin cerrar: %1").arg(s.mid(i).left(40).toString());
                return false;
            }
            if (!escape(s.mid(i + 1, j - i - 1), result))
                return false;
            i = j + 1;
            continue;
        }
        result += c;
        ++i;
    }
    return true;
}

// Tries the known forms in turn. A form whose name fits but whose argument count does not falls
// through to the unknown-escape error at the end. The arguments go back through translate, so they
// may hold parameters and further escapes.
bool Translator::escape(QStringView body, QString& result)
{
    const QStringView b = body.trimmed();
    const QString shown = QLatin1Char('{') + body.toString() + QLatin1Char('}');
    // Demands that what follows the name is enclosed in parentheses. That also makes the prefix
    // tests below exact, since in LIMITS(1) the rest begins with S and is refused.
    auto callArgs = [&](QStringView rest, QList<QStringView>& args) {
        rest = rest.trimmed();
        if (!rest.startsWith(QLatin1Char('(')) || !rest.endsWith(QLatin1Char(')')))
            return false;
        args = SplitArgs(rest.mid(1, rest.size() - 2), engine == Engine::Firebird);
        return true;
    };
    auto sub = [&](QStringView text, QString& into) { return translate(text, into); };

    QList<QStringView> args;
    if (b.startsWith(u"LIMIT", Qt::CaseInsensitive) && callArgs(b.mid(5), args)
        && (args.size() == 1 || args.size() == 2)) {
        // {LIMIT()} arrives here as one empty argument, and {LIMIT(,5)} as two with the first
        // empty; both are reported as malformed.
        for (QStringView a : args) {
            if (a.isEmpty()) {
                error = QStringLiteral("Escape mal formado: %1").arg(shown);
                return false;
            }
        }
        // Arguments are translated in the order they stand in the result, so that positional
        // placeholders follow the text.
        QString x, y, z;
        // The count is the last argument in both forms, {LIMIT(count)} and {LIMIT(skip,count)}.
        const QStringView count = args.back();
        if (args.size() == 1) {
            if (!sub(count, x))
                return false;
            result += (engine == Engine::Firebird ? QStringLiteral("ROWS ") : QStringLiteral("LIMIT ")) + x;
            return true;
        }
        const QStringView skip = args[0];
        if (engine == Engine::Firebird) {
            qint64 k = 0, m = 0;
            // ROWS takes the first and last row, counted from 1 and both included. Skipping 20 and
            // taking 10 gives k = 20 and m = 10, hence ROWS 21 TO 30.
            if (IsPlainInteger(skip, k) && IsPlainInteger(count, m)) {
                result += QStringLiteral("ROWS %1 TO %2").arg(k + 1).arg(k + m);
                return true;
            }
            // The skip is translated twice because it appears twice in the result. With
            // {LIMIT(:S,:N)} the occurrences become S, S, N, matching the three question marks;
            // reusing x for both places would leave one without a value.
            if (!sub(skip, x) || !sub(skip, y) || !sub(count, z))
                return false;
            result += QStringLiteral("ROWS (%1)+1 TO (%2)+(%3)").arg(x, y, z);
        } else if (engine == Engine::MySQL) {
            if (!sub(skip, x) || !sub(count, y))
                return false;
            result += QStringLiteral("LIMIT %1, %2").arg(x, y);
        } else {
            // The count comes first in this wording, so it is translated first even though it was
            // written second.
            if (!sub(count, x) || !sub(skip, y))
                return false;
            result += QStringLiteral("LIMIT %1 OFFSET %2").arg(x, y);
        }
        return true;
    }
    if (b.startsWith(u"YEAR", Qt::CaseInsensitive) && callArgs(b.mid(4), args) && args.size() == 1
        && !args[0].isEmpty()) {
        QString x;
        if (!sub(args[0], x))
            return false;
        // arg() replaces a percent sign only when digits follow, so the %Y in the SQLite text
        // survives. strftime returns text there, and the cast makes the year a number as on the
        // other engines.
        if (engine == Engine::Firebird)
            result += QStringLiteral("EXTRACT(YEAR FROM %1)").arg(x);
        else if (engine == Engine::MySQL)
            result += QStringLiteral("YEAR(%1)").arg(x);
        else
            result += QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(x);
        return true;
    }
    // Text functions written once for every engine: {SUBSTRING(t,from,count)}, {LTRIM(t)},
    // {RTRIM(t)}, {LENGTH(t)} (characters), {REPLACE(t,from,to)} and {CONCAT(a,b)}.
    {
        qsizetype nameEnd = 0;
        while (nameEnd < b.size() && IsIdentChar(b[nameEnd]))
            ++nameEnd;
        const QString name = b.left(nameEnd).toString().toUpper();
        const bool text = name == QLatin1String("SUBSTRING") || name == QLatin1String("LTRIM")
                          || name == QLatin1String("RTRIM") || name == QLatin1String("LENGTH")
                          || name == QLatin1String("REPLACE") || name == QLatin1String("CONCAT");
        // The final 1 also covers names that are not in the list; it has no effect for them
        // because text is false.
        const qsizetype arity = name == QLatin1String("SUBSTRING") || name == QLatin1String("REPLACE") ? 3
                                : name == QLatin1String("CONCAT")                                    ? 2
                                                                                                     : 1;
        if (text && callArgs(b.mid(nameEnd), args) && args.size() == arity) {
            QStringList x;
            for (QStringView a : args) {
                QString t;
                // An error set by a nested escape is kept, as it points closer to the trouble; an
                // empty argument sets none, so the general message is used.
                if (a.isEmpty() || !sub(a, t)) {
                    if (error.isEmpty())
                        error = QStringLiteral("Escape mal formado: %1").arg(shown);
                    return false;
                }
                x << t;
            }
            // The wording differs where the same function would not mean the same thing: MySQL's
            // LENGTH counts bytes, so CHAR_LENGTH is used, and its || is a logical OR by default,
            // so it gets CONCAT. Each template keeps the arguments in their written order, which
            // is the order their placeholders were recorded in.
            const bool fb = engine == Engine::Firebird, my = engine == Engine::MySQL;
            if (name == QLatin1String("SUBSTRING"))
                result += fb ? QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3)").arg(x[0], x[1], x[2])
                             : (my ? QStringLiteral("SUBSTRING(%1,%2,%3)") : QStringLiteral("substr(%1,%2,%3)"))
                                   .arg(x[0], x[1], x[2]);
            else if (name == QLatin1String("REPLACE"))
                result += QStringLiteral("REPLACE(%1,%2,%3)").arg(x[0], x[1], x[2]);
            else if (name == QLatin1String("CONCAT"))
                result += my ? QStringLiteral("CONCAT(%1,%2)").arg(x[0], x[1]) : QStringLiteral("(%1 || %2)").arg(x[0], x[1]);
            else if (name == QLatin1String("LTRIM"))
                result += fb ? QStringLiteral("TRIM(LEADING FROM %1)").arg(x[0]) : QStringLiteral("LTRIM(%1)").arg(x[0]);
            else if (name == QLatin1String("RTRIM"))
                result += fb ? QStringLiteral("TRIM(TRAILING FROM %1)").arg(x[0]) : QStringLiteral("RTRIM(%1)").arg(x[0]);
            else
                result += fb || my ? QStringLiteral("CHAR_LENGTH(%1)").arg(x[0]) : QStringLiteral("length(%1)").arg(x[0]);
            return true;
        }
    }
    // The blank after fn is required; without it the text would be an unknown name starting with
    // those letters.
    if (b.startsWith(u"fn", Qt::CaseInsensitive) && b.size() > 2 && b[2].isSpace()) {
        const QStringView call = b.mid(2).trimmed();
        qsizetype nameEnd = 0;
        while (nameEnd < call.size() && IsIdentChar(call[nameEnd]))
            ++nameEnd;
        const QString name = call.left(nameEnd).toString().toUpper();
        if (name == QLatin1String("IIF") && callArgs(call.mid(nameEnd), args) && args.size() == 3) {
            // Condition, then and else are translated in the order they appear in all three
            // results. The parentheses round the CASE keep it one operand inside a larger
            // expression.
            QString c, x, y;
            if (!sub(args[0], c) || !sub(args[1], x) || !sub(args[2], y))
                return false;
            if (engine == Engine::Firebird)
                result += QStringLiteral("IIF(%1,%2,%3)").arg(c, x, y);
            else if (engine == Engine::MySQL)
                result += QStringLiteral("IF(%1,%2,%3)").arg(c, x, y);
            else
                result += QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(c, x, y);
            return true;
        }
    }
    error = QStringLiteral("Escape desconocido: %1").arg(shown);
    return false;
}

// Reads an unsigned integer word; false when the text there is not one.
bool ReadNumberWord(const QStringList& words, int index, int& value)
{
    if (index >= words.size())
        return false;
    bool ok = false;
    value = words[index].toInt(&ok);
    return ok;
}

// Tokens of a short command: words, numbers and quoted texts (quotes removed), "=" dropped.
QStringList CommandTokens(QStringView s, QList<bool>* quoted = nullptr)
{
    // When quoted is given it gains one entry per token, so the two lists share their indexes.
    // Unquoted tokens are put in upper case and quoted ones keep theirs.
    QStringList tokens;
    qsizetype i = 0;
    while (true) {
        i = SkipBlanksAndComments(s, i);
        if (i >= s.size())
            break;
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype len = SkipQuoted(s, i, false);
            // An unmatched quote at the very end has length 1, and the clamp keeps the inner
            // length from becoming negative.
            QString t = s.mid(i + 1, qMax<qsizetype>(0, len - 2)).toString();
            // Undoes the doubling, so 'it''s' yields it's.
            t.replace(QString(2, c), QString(c));
            tokens << t;
            if (quoted) *quoted << true;
            i += len;
            continue;
        }
        // Dropping these makes USER 'x' and USER = 'x' read alike, and lets COMMIT; count as a
        // single word.
        if (c == QLatin1Char('=') || c == QLatin1Char(';')) { ++i; continue; }
        // The first character is none of the stop characters at this point, so the token has at
        // least one character and the outer loop moves forward. PAGE_SIZE=4096 gives the two
        // tokens PAGE_SIZE and 4096.
        qsizetype end = i;
        while (end < s.size() && !s[end].isSpace() && s[end] != QLatin1Char('=')
               && s[end] != QLatin1Char('\'') && s[end] != QLatin1Char('"') && s[end] != QLatin1Char(';'))
            ++end;
        tokens << s.mid(i, end - i).toString().toUpper();
        if (quoted) *quoted << false;
        i = end;
    }
    return tokens;
}

// Whether a statement creates a stored program (procedure, function, trigger) whose body is
// a BEGIN ... END block.
bool CreatesStoredProgram(QStringView s)
{
    const QStringList w = LeadingWords(s, 4);
    if (w.isEmpty() || w[0] != QLatin1String("CREATE"))
        return false;
    auto program = [](const QString& word) {
        return word == QLatin1String("PROCEDURE") || word == QLatin1String("FUNCTION") || word == QLatin1String("TRIGGER");
    };
    if (w.size() > 1 && program(w[1]))
        return true;
    // Four words are needed for forms such as CREATE OR ALTER TRIGGER, where the object type is
    // the fourth. The third word is not looked at.
    return w.size() > 3 && w[1] == QLatin1String("OR") && program(w[3]);
}

// The end of a stored-program statement that starts at start with terminator term: the
// position of the terminator after the END closing its outermost BEGIN (n when there is none).
// BEGIN and CASE open blocks; END closes the innermost one, END CASE a CASE, and END IF, END
// LOOP, END WHILE and END REPEAT close nothing counted here.
qsizetype StoredProgramEnd(QStringView s, qsizetype start, const QString& term)
{
    const qsizetype n = s.size();
    // Open blocks, innermost last: B for BEGIN, C for CASE.
    QList<QChar> blocks;
    qsizetype i = start;
    while (i < n) {
        const qsizetype q = SkipQuoted(s, i, false);
        if (q > 0) { i += q; continue; }
        // A terminator counts only outside all blocks. In BEGIN IF a THEN x; END IF; END; the
        // first two semicolons are passed because B is still open, END IF removes nothing, the
        // last END removes B, and the final semicolon is returned. A program without BEGIN ends at
        // its first terminator.
        if (blocks.isEmpty() && StartsAt(s, i, term))
            return i;
        if (IsIdentStart(s[i]) && (i == 0 || !IsIdentChar(s[i - 1]))) {
            qsizetype end = i;
            while (end < n && IsIdentChar(s[end]))
                ++end;
            const QStringView word = s.mid(i, end - i);
            if (word.compare(u"BEGIN", Qt::CaseInsensitive) == 0) {
                blocks << QLatin1Char('B');
            } else if (word.compare(u"CASE", Qt::CaseInsensitive) == 0) {
                blocks << QLatin1Char('C');
            } else if (word.compare(u"END", Qt::CaseInsensitive) == 0) {
                // The word after END decides what it closes, and comments between the two are
                // allowed.
                const qsizetype after = SkipBlanksAndComments(s, end);
                qsizetype nextEnd = after;
                while (nextEnd < n && IsIdentChar(s[nextEnd]))
                    ++nextEnd;
                const QString next = s.mid(after, nextEnd - after).toString().toUpper();
                if (next == QLatin1String("IF") || next == QLatin1String("LOOP") || next == QLatin1String("WHILE")
                    || next == QLatin1String("REPEAT")) {
                    end = nextEnd;
                } else if (next == QLatin1String("CASE")) {
                    // Removed only when a CASE is innermost, so an END CASE with no open CASE
                    // cannot close a BEGIN.
                    if (!blocks.isEmpty() && blocks.last() == QLatin1Char('C'))
                        blocks.removeLast();
                    // Steps past the word CASE as well; otherwise the next round would take it for
                    // a new block.
                    end = nextEnd;
                } else if (!blocks.isEmpty()) {
                    // A plain END closes a BEGIN or a CASE expression, whichever is innermost.
                    blocks.removeLast();
                }
            }
            i = end;
            continue;
        }
        ++i;
    }
    return n;
}

}  // namespace

QString DbError::toString() const
{
    // Without an error the text is empty, so callers can use the result directly.
    if (!isError())
        return QString();
    QString codes;
    for (qint64 c : engineCodes)
        codes += (codes.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(c);
    // The list of engine codes takes the place of the single engineCode when it has entries.
    return QStringLiteral("%1 [engine %2, sqlcode %3, sqlstate %4]")
        .arg(message, codes.isEmpty() ? QString::number(engineCode) : codes)
        .arg(sqlCode)
        .arg(sqlState);
}

QString MemoText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return value.toString();
    const QByteArray bytes = value.toByteArray();
    // Stateless, so a sequence cut off at the end of the bytes is an error rather than a remainder
    // kept for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is converted to QString. Keep the explicit type: with
    // auto the conversion would wait and hasError below would be asked too early.
    const QString text = utf8(bytes);
    // One invalid sequence sends the whole value to TextDeCp1252, so a text is never decoded half
    // one way and half the other. A lone byte E9 followed by a blank is such a case.
    return utf8.hasError() ? TextDeCp1252(bytes.constData(), bytes.size()) : text;
}

QString QuoteString(const QString& text)
{
    QString r = text;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// Refuses instead of escaping: a name that is empty, too long or has a character outside ASCII
// letters, digits, underscore and dollar gives an empty string, which callers must check for. As a
// back-quote is refused, nothing inside needs doubling.
QString QuoteMySqlIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return QString();
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_'
                        || u == u'$';
        if (!ok)
            return QString();
    }
    return QLatin1Char('`') + name + QLatin1Char('`');
}

// The terminator in force carries over from one statement to the next. Directives that change it
// are consumed here and do not appear in the result.
QList<ScriptStatement> SplitScript(const QString& text)
{
    QList<ScriptStatement> result;
    const QStringView s(text);
    const qsizetype n = s.size();
    QString term = QStringLiteral(";");
    qsizetype pos = 0;
    int line = 1;
    qsizetype lineCountedTo = 0;
    // Counts on from where the last call stopped, so the whole script is scanned for newlines
    // once. It relies on positions that never go down, which holds because the statement starts
    // only grow.
    auto lineAt = [&](qsizetype p) {
        for (; lineCountedTo < p && lineCountedTo < n; ++lineCountedTo) {
            if (s[lineCountedTo] == QLatin1Char('\n'))
                ++line;
        }
        return line;
    };

    while (true) {
        // Comments ahead of a statement are dropped, and its line number is that of its first
        // character after them.
        pos = SkipBlanksAndComments(s, pos);
        if (pos >= n)
            break;
        const qsizetype start = pos;
        const QStringList words = LeadingWords(s.mid(start), 2);

        // SET TERM <new> <old>
        if (words.size() == 2 && words[0] == QLatin1String("SET") && words[1] == QLatin1String("TERM")) {
            qsizetype i = s.indexOf(u"TERM", start, Qt::CaseInsensitive) + 4;
            while (i < n && s[i].isSpace() && s[i] != QLatin1Char('\n'))
                ++i;
            qsizetype end = i;
            while (end < n && !s[end].isSpace())
                ++end;
            QString newTerm = s.mid(i, end - i).toString();
            // Handles the directive written without a blank. With ; in force, SET TERM ^; reads ^;
            // here, is cut to ^, and end moves back so the old terminator is consumed below. The
            // size test keeps a new terminator equal to the old from being cut to nothing.
            if (newTerm.size() > term.size() && newTerm.endsWith(term)) {
                newTerm.chop(term.size());
                end -= term.size();
            }
            qsizetype after = end;
            while (after < n && s[after].isSpace() && s[after] != QLatin1Char('\n'))
                ++after;
            // The old terminator is optional, and is looked for on the same line only.
            if (StartsAt(s, after, term))
                after += term.size();
            if (!newTerm.isEmpty())
                term = newTerm;
            pos = after;
            continue;
        }
        // DELIMITER <new>, on a line of its own (MySQL scripts)
        if (!words.isEmpty() && words[0] == QLatin1String("DELIMITER")) {
            // The 9 is the length of DELIMITER; start stands on its first letter because blanks
            // and comments were already skipped.
            qsizetype i = start + 9;
            qsizetype eol = s.indexOf(QLatin1Char('\n'), i);
            if (eol < 0)
                eol = n;
            const QString newTerm = s.mid(i, eol - i).trimmed().toString();
            // With nothing after it, or with a blank inside the rest of the line, the word is not
            // a directive and the text is read as an ordinary statement below.
            if (!newTerm.isEmpty() && !newTerm.contains(QLatin1Char(' '))) {
                term = newTerm;
                pos = eol;
                continue;
            }
        }

        qsizetype i = start;
        // Both default to the end, so the last statement needs no terminator.
        qsizetype stop = n;
        qsizetype next = n;
        // Blocks need counting only while the semicolon is the terminator. Under another one the
        // semicolons of a body do not match, and the plain scan below is enough; setting i to n
        // skips that scan.
        if (term == QLatin1String(";") && CreatesStoredProgram(s.mid(start))) {
            stop = StoredProgramEnd(s, start, term);
            next = stop < n ? stop + term.size() : n;
            i = n;
        }
        while (i < n) {
            // The engine is not known here, so the q form is recognised in any script.
            const qsizetype q = SkipQuoted(s, i, true);
            if (q > 0) { i += q; continue; }
            if (StartsAt(s, i, term)) {
                stop = i;
                next = i + term.size();
                break;
            }
            ++i;
        }
        const QString statement = s.mid(start, stop - start).trimmed().toString();
        // Nothing is added for an empty stretch, such as the one between two terminators in a row.
        if (SkipBlanksAndComments(statement, 0) < statement.size())
            result << ScriptStatement{statement, lineAt(start)};
        pos = next;
    }
    return result;
}

namespace detail {

DbError UsageError(const QString& message)
{
    DbError e;
    e.kind = ErrorKind::Usage;
    e.message = message;
    return e;
}

bool TranslateSql(const QString& sql, Engine engine, TranslatedSql& out, QString& error)
{
    // Cleared first, so nothing from an earlier translation remains. After a failure out may hold
    // partial text and names and should not be used.
    out = TranslatedSql();
    Translator t{engine, &out, QString()};
    const QStringList words = LeadingWords(sql, 4);
    auto at = [&](int i) { return i < words.size() ? words[i] : QString(); };
    static const QStringList psqlObjects = {QStringLiteral("PROCEDURE"), QStringLiteral("TRIGGER"),
                                            QStringLiteral("FUNCTION"), QStringLiteral("PACKAGE")};
    // Index of the word naming the object type: 3 after CREATE OR ALTER, 1 after a plain CREATE,
    // ALTER or RECREATE.
    int objectWord = -1;
    if (at(0) == QLatin1String("CREATE") && at(1) == QLatin1String("OR") && at(2) == QLatin1String("ALTER"))
        objectWord = 3;
    else if (at(0) == QLatin1String("CREATE") || at(0) == QLatin1String("ALTER") || at(0) == QLatin1String("RECREATE"))
        objectWord = 1;
    if (objectWord > 0 && psqlObjects.contains(at(objectWord)))
        t.params = false;
    if (at(0) == QLatin1String("EXECUTE") && at(1) == QLatin1String("BLOCK"))
        t.paramsUntilAs = true;
    out.text.reserve(sql.size());
    if (!t.translate(sql, out.text)) {
        error = t.error;
        return false;
    }
    if (engine == Engine::MySQL && at(0) == QLatin1String("INSERT") && at(1) == QLatin1String("INTO")) {
        // INSERT INTO t DEFAULT VALUES: MySQL writes it with empty lists.
        static const QRegularExpression defaults(QStringLiteral("\\s+DEFAULT\\s+VALUES\\s*;?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = defaults.match(out.text);
        const QStringList w = LeadingWords(out.text, 6);
        // The expression finds where to cut, while the words prove the shape. Six are asked for
        // and exactly five must come back, so INSERT INTO t DEFAULT VALUES passes and becomes
        // INSERT INTO t () VALUES (), with a trailing semicolon dropped.
        if (m.hasMatch() && w.size() == 5 && w[3] == QLatin1String("DEFAULT") && w[4] == QLatin1String("VALUES"))
            out.text = out.text.left(m.capturedStart()) + QStringLiteral(" () VALUES ()");
    }
    return true;
}

// None means the text is not a control statement handled here. The options pointer may be null,
// and is written only for SetTransaction.
ControlStatement RecognizeControl(const QString& sql, TransactionOptions* options)
{
    const QStringList w = CommandTokens(sql);
    if (w.isEmpty())
        return ControlStatement::None;
    if (w[0] == QLatin1String("COMMIT") || w[0] == QLatin1String("ROLLBACK")) {
        // i moves past the optional words; the statement is accepted only when this uses up the
        // tokens.
        int i = 1;
        if (i < w.size() && w[i] == QLatin1String("WORK"))
            ++i;
        bool retain = false;
        if (i < w.size() && w[i] == QLatin1String("RETAIN")) {
            retain = true;
            ++i;
            if (i < w.size() && w[i] == QLatin1String("SNAPSHOT"))
                ++i;
        }
        if (i != w.size())
            return ControlStatement::None;  // ROLLBACK TO SAVEPOINT and the like go to the engine
        if (w[0] == QLatin1String("COMMIT"))
            return retain ? ControlStatement::CommitRetain : ControlStatement::Commit;
        return retain ? ControlStatement::RollbackRetain : ControlStatement::Rollback;
    }
    if (w.size() >= 2 && w[0] == QLatin1String("SET") && w[1] == QLatin1String("TRANSACTION")) {
        // Built aside and copied at the end, so a refused statement leaves the caller's options as
        // they were.
        TransactionOptions o;
        for (int i = 2; i < w.size(); ++i) {
            const QString& t = w[i];
            // Looks ahead without running off the list; past the end it gives an empty string,
            // which matches none of the keywords. Branches add their extra words to i, and the
            // loop adds the first.
            auto next = [&](int k) { return i + k < w.size() ? w[i + k] : QString(); };
            if (t == QLatin1String("READ") && next(1) == QLatin1String("WRITE")) { o.readOnly = false; ++i; }
            else if (t == QLatin1String("READ") && next(1) == QLatin1String("ONLY")) { o.readOnly = true; ++i; }
            else if (t == QLatin1String("WAIT")) o.wait = true;
            else if (t == QLatin1String("NO") && next(1) == QLatin1String("WAIT")) { o.wait = false; ++i; }
            else if (t == QLatin1String("ISOLATION") && next(1) == QLatin1String("LEVEL")) ++i;
            else if (t == QLatin1String("SNAPSHOT")) {
                o.isolation = Isolation::Snapshot;
                if (next(1) == QLatin1String("TABLE") && next(2) == QLatin1String("STABILITY")) {
                    o.isolation = Isolation::SnapshotTableStability;
                    i += 2;
                }
            } else if (t == QLatin1String("READ") && next(1) == QLatin1String("COMMITTED")) {
                // READ COMMITTED alone means the record version kind, as does the explicit
                // RECORD_VERSION; NO RECORD_VERSION selects the other.
                o.isolation = Isolation::ReadCommittedRecordVersion;
                ++i;
                if (next(1) == QLatin1String("NO") && next(2) == QLatin1String("RECORD_VERSION")) {
                    o.isolation = Isolation::ReadCommitted;
                    i += 2;
                } else if (next(1) == QLatin1String("RECORD_VERSION")) {
                    ++i;
                }
            } else if (t == QLatin1String("LOCK") && next(1) == QLatin1String("TIMEOUT")) {
                int secs = 0;
                // For LOCK TIMEOUT 10, i stands on LOCK and the number is two words on. A missing
                // or unreadable number refuses the whole statement.
                if (!ReadNumberWord(w, i + 2, secs))
                    return ControlStatement::None;
                o.lockTimeout = secs;
                i += 2;
            } else {
                return ControlStatement::None;  // something we do not know: let the engine say
            }
        }
        if (options)
            *options = o;
        return ControlStatement::SetTransaction;
    }
    return ControlStatement::None;
}

bool ParseCreateDatabase(const QString& sql, CreateDatabaseStatement& out)
{
    // Tells a keyword from a quoted value with the same spelling. The file name must be quoted,
    // and out is left alone when the function returns false.
    QList<bool> quoted;
    const QStringList t = CommandTokens(sql, &quoted);
    if (t.size() < 3 || t[0] != QLatin1String("CREATE")
        || (t[1] != QLatin1String("DATABASE") && t[1] != QLatin1String("SCHEMA")) || !quoted[2])
        return false;
    out = CreateDatabaseStatement();
    out.file = t[2];
    for (int i = 3; i < t.size(); ++i) {
        auto value = [&](int k) { return i + k < t.size() ? t[i + k] : QString(); };
        // The value is stepped over together with its keyword, so it is not examined as a keyword
        // itself. A missing value leaves an empty string.
        if (t[i] == QLatin1String("USER") && !quoted[i]) { out.user = value(1); ++i; }
        else if (t[i] == QLatin1String("PASSWORD") && !quoted[i]) { out.password = value(1); ++i; }
        else if ((t[i] == QLatin1String("PAGE_SIZE") || t[i] == QLatin1String("PAGESIZE")) && !quoted[i]) {
            // Text that is missing or not a number gives 0.
            out.pageSize = value(1).toInt();
            ++i;
        } else if (t[i] == QLatin1String("DEFAULT") && value(1) == QLatin1String("CHARACTER")
                   && value(2) == QLatin1String("SET")) {
            // Unquoted tokens are in upper case already; this is for a quoted one. Words that
            // match no branch are passed over without an error.
            out.charset = value(3).toUpper();
            i += 3;
        } else if (t[i] == QLatin1String("COLLATION")) {
            ++i;
        }
    }
    return true;
}

bool IsDropStatement(const QString& sql)
{
    const QStringList w = LeadingWords(sql, 1);
    return !w.isEmpty() && w[0] == QLatin1String("DROP");
}

bool IsMissingObjectError(const DbError& error)
{
    // Lower case, because the phrases below are compared in it. The codes are tested first and do
    // not depend on the language of the message.
    const QString m = error.message.toLower();
    // MySQL: 1008 database, 1051 table, 1091 column or key, 1305 routine, 1360 trigger.
    if (error.hasCode(1008) || error.hasCode(1051) || error.hasCode(1091) || error.hasCode(1305)
        || error.hasCode(1360))
        return true;
    return m.contains(QLatin1String("does not exist")) || m.contains(QLatin1String("not found"))
           || m.contains(QLatin1String("is not defined")) || m.contains(QLatin1String("no such"));
}

// Units are ten-thousandths: 12345 gives 1.2345. The sign is set apart because -50 divided by
// 10000 is 0 and would lose it; the result is -0.0050.
QString MoneyText(qint64 units)
{
    const bool negative = units < 0;
    // The magnitude as unsigned, so the smallest value has a magnitude too.
    const quint64 mag = negative ? quint64(0) - quint64(units) : quint64(units);
    // The fraction is padded to four digits, without which 10050 would read 1.50 instead of
    // 1.0050.
    const QString digits = QString::number(mag / 10000) + QLatin1Char('.')
                           + QStringLiteral("%1").arg(mag % 10000, 4, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

int WholeNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QMetaType::LongLong;
    // Kept apart because values above the signed 64-bit maximum would not fit the type used above.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QMetaType::ULongLong;
    default:
        return typeId;
    }
}

// Keeps exactly the date and time given, even when the local clock skips them. If clocks go from
// 02:00 to 03:00, a local 02:30 cannot be held as such, and the comparison notices the change.
QDateTime LocalDateTime(const QDate& d, const QTime& t)
{
    QDateTime dt(d, t);
    if (dt.isValid() && dt.time() == t && dt.date() == d)
        return dt;
    // Three hours earlier lies before the jump, so this is the offset that was in force then. A
    // fixed offset has no skipped hours, and 02:30 can be stored as it is.
    const int offset = QDateTime(d, t).addSecs(-3 * 3600).offsetFromUtc();
    return QDateTime(d, t, Qt::OffsetFromUTC, offset);
}

QString PadChar(QString text, qsizetype chars)
{
    // Counts code points, not QChar units, as a character outside the basic plane takes two. A
    // text of size 4 with one such pair counts 3, and padding to 5 adds two blanks. Longer text is
    // returned whole, not cut.
    qsizetype n = text.size();
    for (const QChar c : std::as_const(text))
        if (c.isLowSurrogate())
            --n;
    if (n < chars)
        text.append(QString(chars - n, QLatin1Char(' ')));
    return text;
}

// Gives the value times ten to the power scale, rounding halves away from zero. With scale 2,
// 12.345 collects 1234, remembers the 5 and yields 1235; with scale 4, -1,5 yields -15000. On
// failure out is not written.
bool ParseScaled(QStringView text, int scale, qint64& out)
{
    QStringView s = text.trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))) {
        negative = s[0] == QLatin1Char('-');
        s = s.mid(1);
    }
    if (s.isEmpty())
        return false;
    // The magnitude is held below 2^64 after every step, so the next multiplication by ten cannot
    // overflow 128 bits and a check afterwards is enough.
    unsigned __int128 mag = 0;
    int decimals = 0;
    bool point = false, digits = false;
    int roundDigit = -1;  // first digit beyond the scale
    for (QChar c : s) {
        // Either mark is the decimal point, and a second one is refused, so 1,234.5 with a
        // thousands separator fails.
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return false;
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, which the arithmetic below could not
        // handle; the second test leaves 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        digits = true;
        const int d = c.unicode() - '0';
        // Only the first digit beyond the scale matters for rounding, but later ones are still
        // checked to be digits.
        if (point && decimals >= scale) {
            if (roundDigit < 0)
                roundDigit = d;
            continue;
        }
        mag = mag * 10 + unsigned(d);
        if (point)
            ++decimals;
        if (mag > (unsigned __int128)(std::numeric_limits<quint64>::max()))
            return false;
    }
    // Refuses a lone point or a sign followed by one.
    if (!digits)
        return false;
    for (; decimals < scale; ++decimals) {
        mag *= 10;
        if (mag > (unsigned __int128)(std::numeric_limits<quint64>::max()))
            return false;
    }
    // Done before the limit test, so a value that rounds up past the largest one is refused as
    // well.
    if (roundDigit >= 5)
        ++mag;
    // The negative side reaches one further, to 2^63.
    const unsigned __int128 limit = negative ? (unsigned __int128)(quint64(1) << 63)
                                             : (unsigned __int128)((quint64(1) << 63) - 1);
    if (mag > limit)
        return false;
    // Negated as unsigned, because 2^63 has no positive signed form to negate.
    out = negative ? qint64(quint64(0) - quint64(mag)) : qint64(mag);
    return true;
}

}  // namespace detail
}  // namespace dal
