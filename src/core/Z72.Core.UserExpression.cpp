/*
 * Turns a condition typed by a user into SQL for one engine, accepting a small grammar and
 * refusing the rest. The text is first cut into tokens; a recursive descent then reads them, one
 * method per precedence level, each returning the SQL of what it consumed. Numbers and quoted
 * texts never enter the SQL: they become named parameters collected beside it, while words must be
 * keywords, allowed functions or listed columns. Any refusal is thrown from wherever it is found
 * and caught at the top, which reports the word and message with empty SQL.
 */
#include "Z72.Core.UserExpression.h"

#include "Z72.Util.Dates.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Fi marks the end of the input. Paraula covers keywords, functions and columns alike; which one
// it is gets decided where the grammar meets it, so a quoted 'OR' (Text) never counts as the
// keyword.
enum class Tipus { Fi, Paraula, Numero, Text, Simbol };

struct Token {
    Tipus tipus = Tipus::Fi;
    QString text;  // a word upper-cased, a symbol, a number as written, a text without its quotes
};

// Functions every engine here has with the same plain call syntax.
const QSet<QString>& FuncionsPermeses()
{
    // Looked up with the upper-cased word of a token, so a name added here must be in upper case
    // to be found.
    static const QSet<QString> funcions{
        QStringLiteral("UPPER"),    QStringLiteral("LOWER"),       QStringLiteral("TRIM"),
        QStringLiteral("COALESCE"), QStringLiteral("NULLIF"),      QStringLiteral("ABS"),
        QStringLiteral("ROUND"),    QStringLiteral("FLOOR"),       QStringLiteral("CEILING"),
        QStringLiteral("MOD"),      QStringLiteral("CHAR_LENGTH"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),    QStringLiteral("REPLACE"),     QStringLiteral("LPAD"),
        QStringLiteral("RPAD"),
    };
    return funcions;
}

// Thrown to abandon the reading from any depth. paraula is empty when no single word is to blame,
// as when the text ends too soon or nests too deeply.
struct Refusada {
    QString paraula;
    QString missatge;
};

// How deep parentheses, NOT, signs and function calls may nest: the reader descends once per level,
// and a typed or stored text must never exhaust the stack.
constexpr int kProfunditatMaxima = 200;

// Reads one text, once: the tokens, position and parameters pile up in the fields and are not
// reset between readings.
class Lector {
public:
    Lector(const QString& text, const QStringList& columnes, dal::Engine engine, const QString& prefix,
           const std::function<QString(const QString&)>& columna)
        : fText(text), fEngine(engine), fPrefix(prefix), fColumna(columna)
    {
        // Tokens hold words in upper case, so the columns are folded the same way and matching
        // ignores case.
        for (const QString& c : columnes)
            fColumnes.insert(c.trimmed().toUpper());
    }

    tZ72ExpressioUsuari Llegeix()
    {
        tZ72ExpressioUsuari r;
        try {
            llegeixTokens();
            r.SQL = expressio();
            // The grammar stops at the first token it cannot use, so whatever is left means the
            // text was not wholly understood. In "a = b = c" the second "=" ends up here, because
            // a comparison takes only one operator.
            if (actual().tipus != Tipus::Fi)
                refusa(actual().text);
            r.Ok = true;
            r.Parametres = fParametres;
        } catch (const Refusada& e) {
            // SQL may already be filled when a leftover token is refused, so it is emptied here.
            // The parameters are copied only on success, so a refusal brings none.
            r.SQL.clear();
            r.Paraula = e.paraula;
            r.Error = e.missatge;
        }
        return r;
    }

private:
    [[noreturn]] static void refusa(const QString& paraula)
    {
        // An empty word is what the end token carries, hence the message about an incomplete
        // expression.
        if (paraula.isEmpty())
            throw Refusada{QString(), QStringLiteral("La expresión está incompleta")};
        throw Refusada{paraula, QStringLiteral("No se admite \u00ab%1\u00bb en la expresión").arg(paraula)};
    }

    void llegeixTokens()
    {
        const QString& t = fText;
        qsizetype i = 0;
        auto es = [&t](qsizetype k, char16_t c) { return k < t.size() && t.at(k) == QChar(c); };
        while (i < t.size()) {
            const QChar c = t.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (c.isLetter() || c == u'_') {
                qsizetype j = i + 1;
                while (j < t.size() && (t.at(j).isLetterOrNumber() || t.at(j) == u'_' || t.at(j) == u'$'))
                    ++j;
                const QString paraula = t.mid(i, j - i);
                // isLetter also accepts letters such as "ñ", so the whole word is gathered first
                // and then refused as a unit; the message can name all of it instead of one
                // character.
                static const QRegularExpression ascii(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_$]*\\z"));
                if (!ascii.match(paraula).hasMatch())
                    refusa(paraula);
                fTokens.append({Tipus::Paraula, paraula.toUpper()});
                i = j;
                continue;
            }
            // A number may start with its point: ".5" is a number, while a lone "." falls through
            // to the refusal at the end of the loop.
            if (c.isDigit() || (c == u'.' && i + 1 < t.size() && t.at(i + 1).isDigit())) {
                qsizetype j = i;
                while (j < t.size() && t.at(j).isDigit())
                    ++j;
                if (es(j, u'.')) {
                    ++j;
                    while (j < t.size() && t.at(j).isDigit())
                        ++j;
                }
                // "1e5", "12abc": a number runs into a word.
                if (j < t.size() && (t.at(j).isLetter() || t.at(j) == u'_' || t.at(j) == u'.'))
                    refusa(t.mid(i, j - i + 1));
                // Kept as written, perhaps as "12." or ".5"; numero() tidies those forms.
                fTokens.append({Tipus::Numero, t.mid(i, j - i)});
                i = j;
                continue;
            }
            if (c == u'\'') {
                QString valor;
                qsizetype j = i + 1;
                bool tancat = false;
                while (j < t.size()) {
                    if (t.at(j) == u'\'') {
                        // A doubled quote stands for one quote inside the text: 'O''Neil' gives
                        // O'Neil. Any other quote closes it.
                        if (es(j + 1, u'\'')) {
                            valor += u'\'';
                            j += 2;
                            continue;
                        }
                        tancat = true;
                        ++j;
                        break;
                    }
                    valor += t.at(j++);
                }
                // Without a closing quote the text would run to the end of the input, so the
                // message shows only its first 20 characters.
                if (!tancat)
                    refusa(t.mid(i, 20));
                fTokens.append({Tipus::Text, valor});
                i = j;
                continue;
            }
            if ((c == u'-' && es(i + 1, u'-')) || (c == u'/' && es(i + 1, u'*')))
                refusa(t.mid(i, 2));
            static const QStringList dobles{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                            QStringLiteral(">="), QStringLiteral("||")};
            const QString dos = t.mid(i, 2);
            // Two-character operators are tried first; otherwise "<=" would be split into "<" and
            // "=". "!=" is stored as "<>", so the grammar knows a single spelling.
            if (dobles.contains(dos)) {
                fTokens.append({Tipus::Simbol, dos == QLatin1String("!=") ? QStringLiteral("<>") : dos});
                i += 2;
                continue;
            }
            if (QStringLiteral("()+-*/,=<>").contains(c)) {
                fTokens.append({Tipus::Simbol, QString(c)});
                ++i;
                continue;
            }
            // Everything not listed above ends here, including ";", ":" and double quotes, so the
            // text cannot write a parameter name or a second statement of its own.
            refusa(QString(c));
        }
        // The end token lets actual() always find something: fPos moves only past a token already
        // recognised as something else, so it never runs beyond this one.
        fTokens.append({Tipus::Fi, QString()});
    }

    const Token& actual() const { return fTokens.at(fPos); }
    bool esParaula(const char* p) const { return actual().tipus == Tipus::Paraula && actual().text == QLatin1String(p); }
    bool esSimbol(const char* s) const { return actual().tipus == Tipus::Simbol && actual().text == QLatin1String(s); }
    bool accepta(const char* paraulaOSimbol)
    {
        if (esParaula(paraulaOSimbol) || esSimbol(paraulaOSimbol)) {
            ++fPos;
            return true;
        }
        return false;
    }
    void espera(const char* paraulaOSimbol)
    {
        if (!accepta(paraulaOSimbol))
            refusa(actual().text);
    }

    // One level deeper for the life of the object; past the bound the text is refused.
    class Nivell {
    public:
        explicit Nivell(int& profunditat) : fProfunditat(profunditat)
        {
            // The outermost expression counts as one level, so 199 nested parentheses are read and
            // the 200th is refused.
            if (++fProfunditat > kProfunditatMaxima) {
                // A destructor does not run when its constructor throws, so the count is restored
                // by hand.
                --fProfunditat;
                throw Refusada{QString(), QStringLiteral("La expresión tiene demasiados niveles anidados (más de %1)")
                                              .arg(kProfunditatMaxima)};
            }
        }
        ~Nivell() { --fProfunditat; }
        Nivell(const Nivell&) = delete;
        Nivell& operator=(const Nivell&) = delete;

    private:
        int& fProfunditat;
    };

    // Lowest precedence, and the entry point again for parentheses and function arguments. OR and
    // AND are written back without added parentheses, since SQL binds them in the same order as
    // these methods.
    QString expressio()
    {
        const Nivell nivell(fProfunditat);
        QString e = conjuncio();
        while (accepta("OR"))
            e = e + QStringLiteral(" OR ") + conjuncio();
        return e;
    }

    QString conjuncio()
    {
        QString e = negacio();
        while (accepta("AND"))
            e = e + QStringLiteral(" AND ") + negacio();
        return e;
    }

    QString negacio()
    {
        if (accepta("NOT")) {
            const Nivell nivell(fProfunditat);
            // The parentheses keep the negation over exactly what was read: NOT a = 1 becomes NOT
            // (a = :p1) with prefix "p".
            return QStringLiteral("NOT (") + negacio() + QLatin1Char(')');
        }
        return predicat();
    }

    QString predicat()
    {
        const QString a = suma();
        static const QStringList comparacions{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                              QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">=")};
        if (actual().tipus == Tipus::Simbol && comparacions.contains(actual().text)) {
            const QString op = fTokens.at(fPos++).text;
            return a + u' ' + op + u' ' + suma();
        }
        if (accepta("IS")) {
            const bool no = accepta("NOT");
            espera("NULL");
            return a + (no ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        // Here NOT belongs to the LIKE, BETWEEN or IN that must follow, unlike the leading one
        // negacio() takes.
        const bool no = accepta("NOT");
        const QString nega = no ? QStringLiteral(" NOT") : QString();
        if (accepta("LIKE"))
            return a + nega + QStringLiteral(" LIKE ") + suma();
        if (accepta("BETWEEN")) {
            // The bounds are read with suma(), which never consumes AND, so the AND between them
            // is still there for espera(). Reading them as full expressions would swallow it.
            const QString desde = suma();
            espera("AND");
            return a + nega + QStringLiteral(" BETWEEN ") + desde + QStringLiteral(" AND ") + suma();
        }
        if (accepta("IN")) {
            espera("(");
            QStringList valors;
            // Only literals are accepted, at least one: "IN ()" is refused at the closing
            // parenthesis, and neither columns nor subqueries can appear.
            do
                valors << literal();
            while (accepta(","));
            espera(")");
            return a + nega + QStringLiteral(" IN (") + valors.join(QStringLiteral(", ")) + u')';
        }
        // "a NOT = 1" is refused naming "=", and "a NOT" at the end of the text naming NOT itself.
        if (no)
            refusa(actual().text.isEmpty() ? QStringLiteral("NOT") : actual().text);
        return a;
    }

    // Joins from left to right, so on MySQL a || b || c becomes CONCAT(CONCAT(a, b), c).
    QString suma()
    {
        QString e = producte();
        while (esSimbol("+") || esSimbol("-") || esSimbol("||")) {
            const QString op = fTokens.at(fPos++).text;
            // MySQL reads "||" as OR: texts are joined with CONCAT there.
            if (op == QLatin1String("||") && fEngine == dal::Engine::MySQL)
                e = QStringLiteral("CONCAT(") + e + QStringLiteral(", ") + producte() + u')';
            else
                e = e + u' ' + op + u' ' + producte();
        }
        return e;
    }

    QString producte()
    {
        QString e = unari();
        while (esSimbol("*") || esSimbol("/")) {
            const QString op = fTokens.at(fPos++).text;
            e = e + u' ' + op + u' ' + unari();
        }
        return e;
    }

    QString unari()
    {
        if (accepta("-")) {
            const Nivell nivell(fProfunditat);
            // Parentheses keep consecutive signs apart: "- -5" gives (- (- :p1)), where bare signs
            // could join into "--", which starts an SQL comment.
            return QStringLiteral("(- ") + unari() + u')';
        }
        if (accepta("+")) {
            const Nivell nivell(fProfunditat);
            return unari();
        }
        return primari();
    }

    // A number or text, with a sign for numbers: the literals of an IN list.
    QString literal()
    {
        bool negatiu = false;
        if (esSimbol("-") || esSimbol("+"))
            negatiu = fTokens.at(fPos++).text == QLatin1String("-");
        const Token t = actual();
        if (t.tipus == Tipus::Numero) {
            ++fPos;
            return numero(t.text, negatiu);
        }
        if (t.tipus == Tipus::Text && !negatiu) {
            ++fPos;
            return text(t.text);
        }
        // Also reached by a signed text such as -'x', and by a column inside an IN list.
        refusa(t.text);
    }

    QString primari()
    {
        const Token t = actual();
        switch (t.tipus) {
        case Tipus::Fi:
            refusa(QString());
        case Tipus::Numero:
        case Tipus::Text:
            // Any sign was already taken by unari(), so a number arrives here unsigned; only IN
            // lists bind negative values directly.
            return literal();
        case Tipus::Simbol:
            if (accepta("(")) {
                const QString e = expressio();
                espera(")");
                return u'(' + e + u')';
            }
            refusa(t.text);
        case Tipus::Paraula:
            break;
        }
        ++fPos;
        if (t.text == QLatin1String("NULL"))
            return QStringLiteral("NULL");
        if (t.text == QLatin1String("CURRENT_DATE"))
            return QStringLiteral("CURRENT_DATE");
        // A word followed by "(" is always a function, even when a column has the same name;
        // without it, LEFT can still be a column.
        if (esSimbol("(")) {
            if (!FuncionsPermeses().contains(t.text))
                refusa(t.text);
            ++fPos;
            QStringList arguments;
            if (!esSimbol(")")) {
                do
                    arguments << expressio();
                while (accepta(","));
            }
            espera(")");
            return t.text + u'(' + arguments.join(QStringLiteral(", ")) + u')';
        }
        if (!fColumnes.contains(t.text))
            refusa(t.text);
        // The only place where caller-supplied SQL enters the result: the function receives the
        // upper-cased name and its answer is inserted as it comes. Without a function, the name
        // itself is used.
        return fColumna ? fColumna(t.text) : t.text;
    }

    QString parametre(const QVariant& valor)
    {
        // Names are numbered from 1 by the map's size, and nothing is removed from it, so each is
        // new; a repeated value gets its own parameter. The map's key has no colon, the SQL does.
        const QString nom = fPrefix + QString::number(fParametres.size() + 1);
        fParametres.insert(nom, valor);
        return u':' + nom;
    }

    QString numero(const QString& text, bool negatiu)
    {
        QString valor = text;
        if (valor.startsWith(u'.'))
            valor.prepend(u'0');
        if (valor.endsWith(u'.'))
            valor.chop(1);
        if (negatiu)
            valor.prepend(u'-');
        const qsizetype punt = valor.indexOf(u'.');
        // For "-12.50" the point is at 3 and the size is 6, which leaves 2 decimals; "12." has
        // lost its point by now and counts as an integer.
        const int decimals = punt < 0 ? 0 : int(valor.size() - punt - 1);
        const int digits = int(valor.count(QRegularExpression(QStringLiteral("[0-9]"))));
        // Eighteen digits always fit a 64-bit integer and the DECIMAL(18,n) used below. The zero
        // added to ".5" is counted too.
        if (digits > 18)
            refusa(text);
        if (decimals == 0) {
            const QString p = parametre(valor.toLongLong());
            return fEngine == dal::Engine::Firebird ? QStringLiteral("CAST(%1 AS BIGINT)").arg(p) : p;
        }
        // Decimals are bound as text, so they never pass through a binary double that could alter
        // their digits.
        const QString p = parametre(valor);
        if (fEngine == dal::Engine::Firebird)
            return QStringLiteral("CAST(%1 AS DECIMAL(18,%2))").arg(p, QString::number(decimals));
        if (fEngine == dal::Engine::MySQL)
            return QStringLiteral("CAST(%1 AS DECIMAL(38,%2))").arg(p, QString::number(decimals));
        return p;
    }

    QString text(const QString& valorEscrit)
    {
        QString valor = valorEscrit;
        // A short date 'dd/mm/yy' is written for the engine as 'yyyy-mm-dd'.
        static const QRegularExpression dataCurta(QStringLiteral("\\A[0-9]{2}/[0-9]{2}/[0-9]{2}\\z"));
        // The converter works on quoted dates, so quotes are added around the value; the ten
        // characters after the opening quote are the yyyy-mm-dd date.
        if (dataCurta.match(valor).hasMatch())
            valor = ConverteixDatesSQL(u'\'' + valor + u'\'').mid(1, 10);
        if (valor.size() > 4000)
            refusa(valorEscrit.left(20));
        const QString p = parametre(valor);
        // Firebird must know a parameter's type where nothing beside it tells (a text against a text).
        if (fEngine == dal::Engine::Firebird)
            return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(p, QString::number(std::max<qsizetype>(1, valor.size())));
        return p;
    }

    // A reference, not a copy: the caller's text must outlive the reader.
    const QString& fText;
    dal::Engine fEngine;
    QString fPrefix;
    std::function<QString(const QString&)> fColumna;
    QSet<QString> fColumnes;
    QList<Token> fTokens;
    qsizetype fPos = 0;
    int fProfunditat = 0;
    QVariantMap fParametres;
};

}  // namespace

tZ72ExpressioUsuari LlegeixExpressioUsuari(const QString& parText, const QStringList& parColumnes,
                                           dal::Engine parEngine, const QString& parPrefix,
                                           const std::function<QString(const QString&)>& parColumna)
{
    // The reader is a temporary that lives until the result is returned, so its reference to
    // parText stays good throughout.
    return Lector(parText, parColumnes, parEngine, parPrefix, parColumna).Llegeix();
}
