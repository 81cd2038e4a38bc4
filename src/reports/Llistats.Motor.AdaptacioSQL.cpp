/*
 * Rewrites a report statement by plain text edits, without parsing it as SQL. Substitueix and
 * FormataValor call each other to expand options inside options, passing along one list of the
 * names still open, while ReemplacaMarcadors does the bracket scanning for both. The engine in the
 * thread context then decides the rest: the macro becomes an IIF expression except on MySQL, where
 * it becomes a CAST, and the IIF and TRUNC rewrite acts on MySQL alone. That rewrite walks the
 * text by index, with small helpers that jump over quoted text and match brackets.
 */
#include "Llistats.Motor.AdaptacioSQL.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QStringList>

namespace {

// How deep SQL options may include one another.
constexpr int ProfunditatMaxima = 16;

// Options whose text is SQL rather than a value. FormataValor expands a key that matches here and
// puts it into the statement without quotes.
bool EsClauSQL(const QString& clau) {
    return clau.compare(QLatin1String("sql"), Qt::CaseInsensitive) == 0
           || clau.startsWith(QLatin1String("expresion_"), Qt::CaseInsensitive);
}

// Declared ahead because FormataValor and this function call each other.
QString Substitueix(const QString& sql, const tZ72Opcions& opcions, QStringList& clausObertes);

// The text of one option's value as it goes into the statement.
QString FormataValor(const QString& clau, const QVariant& valor, bool despresDeLike, const tZ72Opcions& opcions,
                     QStringList& clausObertes) {
    // The stored type of the value, not the name of the option, decides the format; the name
    // matters only for texts. A date with time loses its time here.
    switch (valor.metaType().id()) {
    case QMetaType::QDate: return u'\'' + FormataDataISO(valor.toDate()) + u'\'';
    case QMetaType::QDateTime: return u'\'' + FormataDataISO(valor.toDateTime().date()) + u'\'';
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return valor.toString();
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 goes in as 0.3 and not as
    // 0.30000000000000004.
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(valor.toDouble(), 'g', 15).replace(u',', u'.');
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::QString: break;
    default:
        // Money is a registered type without a constant of its own for the switch, so it is
        // compared here. An empty QVariant also arrives here and becomes NULL.
        if (valor.metaType() == QMetaType::fromType<Money>()) return MonedaATextAmbPunt(valor.value<Money>());
        return QStringLiteral("NULL");
    }
    const QString text = valor.toString();
    if (EsClauSQL(clau)) {
        // The open names are kept in lower case because option keys are compared without case. If
        // "sql" includes "expresion_a" and that includes "SQL", the third step finds "sql" already
        // open and raises with the path "sql > expresion_a > sql".
        const QString clauMinuscula = clau.toLower();
        if (clausObertes.contains(clauMinuscula))
            throw Exception(QStringLiteral("La opción [%1] del listado se incluye a sí misma: %2")
                                .arg(clau, clausObertes.join(QStringLiteral(" > ")) + QStringLiteral(" > ") + clauMinuscula));
        if (clausObertes.size() >= ProfunditatMaxima)
            throw Exception(QStringLiteral("Demasiados niveles de opciones SQL anidadas en la opción [%1] del listado").arg(clau));
        clausObertes.append(clauMinuscula);
        QString expandit = Substitueix(text, opcions, clausObertes);
        // Closing the name again lets the same option appear twice side by side; only an option
        // inside itself is a cycle.
        clausObertes.removeLast();
        return expandit;
    }
    // The "%" is added before quoting so that it ends up inside the quotes: Ana after "LIKE "
    // gives 'Ana%'.
    return dal::QuoteString(despresDeLike ? text + u'%' : text);
}

QString Substitueix(const QString& sql, const tZ72Opcions& opcions, QStringList& clausObertes) {
    // The text built so far is what tells whether a value follows LIKE, so the test needs "LIKE "
    // in capitals with its space directly before the placeholder. An expanded option starts a
    // fresh result and does not see the text around it.
    return ReemplacaMarcadors(sql, [&](const QString& clau, QString& resultat) {
        if (!opcions.ExisteixOpcio(clau)) return;
        QString valor = FormataValor(clau, opcions.fBuscaValorOpcio(clau), resultat.endsWith(QLatin1String("LIKE ")),
                                     opcions, clausObertes);
        // The condition must stay valid and separate wherever it is placed. Empty gives (1=1), so
        // "WHERE x=1 AND [expresion_condiciones]" still parses, and the brackets keep an OR inside
        // it from mixing with the AND outside.
        if (clau.compare(QLatin1String("expresion_condiciones"), Qt::CaseInsensitive) == 0) {
            if (valor.trimmed().isEmpty())
                valor = QStringLiteral("1=1");
            else
                valor.replace(u'"', u'\'');
            valor = u'(' + valor + u')';
        }
        resultat += valor;
    });
}

// Characters that continue a name; CridaA uses them to refuse the IIF inside a longer word such as
// MYIIF(.
bool EsDeIdentificador(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Index just past a string literal or quoted name that starts at i; i itself when none starts there.
qsizetype SaltaLiteral(const QString& s, qsizetype i) {
    // A doubled quote needs no special case: 'it''s' is read as two literals that touch, and the
    // scan continues after the second. A literal that is never closed runs to the end of the text.
    const QChar q = s.at(i);
    if (q != u'\'' && q != u'"' && q != u'`') return i;
    const qsizetype fi = s.indexOf(q, i + 1);
    return fi < 0 ? s.size() : fi + 1;
}

// Whether the identifier `nom` followed by "(" starts at i, as a whole word in any case.
bool CridaA(const QString& s, qsizetype i, QLatin1String nom) {
    // The bracket must touch the name, so TRUNC does not match inside TRUNCATE( and already
    // rewritten text is left as it is.
    if (i > 0 && EsDeIdentificador(s.at(i - 1))) return false;
    if (i + nom.size() >= s.size() || s.at(i + nom.size()) != u'(') return false;
    return QStringView(s).mid(i, nom.size()).compare(nom, Qt::CaseInsensitive) == 0;
}

// "{fn IIF(" is the data layer's own escape, translated per engine when the statement runs.
bool DinsEscapaFn(const QString& s, qsizetype i) {
    // Steps back over the spaces before the name and looks for the three characters that open the
    // escape.
    qsizetype j = i;
    while (j > 0 && s.at(j - 1) == u' ') --j;
    return j >= 3 && QStringView(s).mid(j - 3, 3).compare(QLatin1String("{fn"), Qt::CaseInsensitive) == 0;
}

// The ")" that closes the "(" at `obert` and whether a "," stands between them at the top level;
// -1 when it is never closed.
qsizetype TancaParentesi(const QString& s, qsizetype obert, bool& teComa) {
    // The bracket at `obert` raises the level to 1, so only commas at level 1 separate its own
    // arguments. In (ROUND(a,2)) the comma is at level 2 and teComa stays false.
    int nivell = 0;
    teComa = false;
    for (qsizetype i = obert; i < s.size(); ++i) {
        const qsizetype salt = SaltaLiteral(s, i);
        if (salt != i) {
            i = salt - 1;
            continue;
        }
        const QChar c = s.at(i);
        if (c == u'(') ++nivell;
        else if (c == u')' && --nivell == 0) return i;
        else if (c == u',' && nivell == 1) teComa = true;
    }
    return -1;
}

void RedirigeixAnyAnterior(QString& sql, const QString& nom, const QString& taula, const QString& baseAnterior) {
    // The name followed by a point is a column qualifier and must survive, so it is hidden behind
    // a control character while the bare name is replaced. "KDFACANT.X FROM KDFACANT" becomes
    // "KDFACANT.X FROM base.KDFAC AS KDFACANT", where the alias keeps the qualifier valid.
    const QString marca(QChar(1));
    sql.replace(nom + u'.', marca);
    sql.replace(nom, baseAnterior + u'.' + taula + QStringLiteral(" AS ") + nom);
    sql.replace(marca, nom + u'.');
}

}  // namespace

QString ReemplacaMarcadors(const QString& text,
                           const std::function<void(const QString& clau, QString& resultat)>& afegeix) {
    QString resultat;
    resultat.reserve(text.size() + text.size() / 4);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype obert = text.indexOf(u'[', i);
        if (obert < 0) {
            resultat += QStringView(text).mid(i);
            break;
        }
        resultat += QStringView(text).mid(i, obert - i);
        const qsizetype tancat = text.indexOf(u']', obert + 1);
        if (tancat < 0) {
            // With no closing bracket left there can be no more placeholders, so the rest is
            // copied at once: "a [b [c" gives "a b c".
            QString resta = text.mid(obert + 1);
            resta.remove(u'[');
            resultat += resta;
            break;
        }
        afegeix(text.mid(obert + 1, tancat - obert - 1), resultat);
        i = tancat + 1;
    }
    return resultat;
}

QString AdaptaSQLSegonsOpcions(const QString& parSQL, const tZ72Opcions& parOpcions) {
    // The list starts empty in each call, so cycles and depth are counted per statement.
    QStringList clausObertes;
    return Substitueix(parSQL, parOpcions, clausObertes);
}

QString AdaptaSQLaFnQ8(const QString& parSQL, const tZ72DadesDeThread* parThreadZ72Ptr) {
    if (parThreadZ72Ptr == nullptr) return parSQL;
    static const QLatin1String Macro("{STRING_TO_REAL(");
    QString sql = parSQL;
    qsizetype inici = sql.indexOf(Macro, 0, Qt::CaseInsensitive);
    while (inici >= 0) {
        const qsizetype fi = sql.indexOf(QLatin1String(")}"), inici + Macro.size());
        if (fi < 0) break;  // never closed: left as written
        const QString x = sql.mid(inici + Macro.size(), fi - inici - Macro.size());
        // The IIF form tests for null, blank and the character pattern before the CAST, so that
        // texts failing those tests give 0 instead of a conversion error. It repeats x four times.
        const QString conversio =
            parThreadZ72Ptr->Engine == te_MySql
                ? QStringLiteral("CAST(") + x + QStringLiteral(" AS DECIMAL(38,10))")
                : QStringLiteral("IIF((NOT ") + x + QStringLiteral(" IS NULL) AND TRIM(") + x
                      + QStringLiteral(")<>'' AND TRIM(") + x + QStringLiteral(") SIMILAR TO '[0-9.--]*',CAST(") + x
                      + QStringLiteral(" AS REAL),0)");
        sql.replace(inici, fi + 2 - inici, conversio);
        inici = sql.indexOf(Macro, inici, Qt::CaseInsensitive);
    }
    return sql;
}

QString AdaptaSQLaMySQL(const QString& parSQL, const tZ72DadesDeThread* parThreadZ72Ptr) {
    if (parThreadZ72Ptr == nullptr || parThreadZ72Ptr->Engine != te_MySql) return parSQL;
    QString sql = parSQL;
    // The year before the one in the thread context: 2024 there gives the name of the 2023
    // database.
    const QString nomAnterior =
        DonaNomBDEmpresaMySQL(parThreadZ72Ptr->IPServidor, QStringLiteral("KD"),
                              QString::number(TextAEnter(parThreadZ72Ptr->Exercici()) - 1), parThreadZ72Ptr->NumEmpresa());
    QString baseAnterior = dal::QuoteMySqlIdentifier(nomAnterior);
    if (baseAnterior.isEmpty()) baseAnterior = nomAnterior;
    RedirigeixAnyAnterior(sql, QStringLiteral("KDFACANT"), QStringLiteral("KDFAC"), baseAnterior);
    RedirigeixAnyAnterior(sql, QStringLiteral("KDLINANT"), QStringLiteral("KDLIN"), baseAnterior);

    for (qsizetype i = 0; i < sql.size(); ++i) {
        // Quoted text is jumped over whole; salt - 1 because the loop adds one.
        const qsizetype salt = SaltaLiteral(sql, i);
        if (salt != i) {
            i = salt - 1;
            continue;
        }
        if (CridaA(sql, i, QLatin1String("IIF")) && !DinsEscapaFn(sql, i)) {
            sql.replace(i, 3, QStringLiteral("IF"));
        } else if (CridaA(sql, i, QLatin1String("TRUNC"))) {
            // TRUNCATE has eight letters, so its bracket is at i + 8. The final i += 7 makes the
            // loop go on at that bracket, which lets a TRUNC or IIF among the arguments be
            // rewritten too. TRUNC(a) becomes TRUNCATE(a,0).
            sql.replace(i, 5, QStringLiteral("TRUNCATE"));
            bool teComa = false;
            const qsizetype tancat = TancaParentesi(sql, i + 8, teComa);
            if (tancat >= 0 && !teComa) sql.insert(tancat, QStringLiteral(",0"));
            i += 7;
        }
    }
    return sql;
}

// Blanks before the word are accepted, and the text comes back as it was given, not trimmed. A
// statement that begins with a comment or with WITH gives the empty text.
QString AdataSQLaNomesLectura(const QString& vSelectSQL) {
    return vSelectSQL.trimmed().left(6).toLower() == QLatin1String("select") ? vSelectSQL : QString();
}
