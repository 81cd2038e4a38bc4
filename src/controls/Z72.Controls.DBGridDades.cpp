#include "Z72.Controls.DBGridDades.h"

#include "Z72.Util.Lletres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// ---- Filters ----------------------------------------------------------------------------

bool tZ72DBGridFiltre::Buit() const
{
    for (const auto& g : Grups) {
        if (!g.Items.isEmpty())
            return false;
    }
    return true;
}

namespace {

tZ72DBGridFiltreGrup grupDeFiltres(const QList<tZ72ConficioFiltreBusca>& filtres, const QStringList& camps)
{
    tZ72DBGridFiltreGrup grup;
    grup.EsOr = !filtres.isEmpty() && filtres.first().OperadorBoolea == tobcf_or;
    for (const auto& f : filtres) {
        for (const QString& camp : camps) {
            if (camp.isEmpty() || camp != f.Camp)
                continue;
            tZ72DBGridFiltreItem item;
            item.Camp = camp;
            item.Condicio = f.Condicio;
            item.Valor = f.Valor;
            grup.Items.append(item);
        }
    }
    return grup;
}

}  // namespace

tZ72DBGridFiltre ConstrueixFiltre(const QList<tZ72ConficioFiltreBusca>& parFiltres1,
                                  tZ72OperadorBooleaCondicioFiltre parOperadorBoolea,
                                  const QList<tZ72ConficioFiltreBusca>& parFiltres2, const QStringList& camps)
{
    tZ72DBGridFiltre filtre;
    if (!parFiltres1.isEmpty() && !parFiltres2.isEmpty()) {
        filtre.ArrelOr = parOperadorBoolea == tobcf_or;
        filtre.Grups << grupDeFiltres(parFiltres1, camps) << grupDeFiltres(parFiltres2, camps);
    } else if (!parFiltres1.isEmpty()) {
        filtre.Grups << grupDeFiltres(parFiltres1, camps);
    } else if (!parFiltres2.isEmpty()) {
        filtre.Grups << grupDeFiltres(parFiltres2, camps);
    }
    return filtre;
}

QString ComposaWhere(const QString& parWhere, const QString& parNomTaula, const QString& parFiltreAfegit,
                     const QString& parFiltreAfegit2)
{
    QString where = parWhere;
    auto afegeix = [&where](const QString& condicio) {
        if (condicio.trimmed().isEmpty())
            return;
        if (where.isEmpty())
            where = QStringLiteral("WHERE (") + condicio + QLatin1Char(')');
        else
            where += QStringLiteral(" AND (") + condicio + QLatin1Char(')');
    };
    const QString taula = parNomTaula.toUpper();
    if (taula == QLatin1String("KDART"))
        afegeix(QStringLiteral("(A_CODIGO<>'0')"));
    if (taula == QLatin1String("WBTRA"))
        afegeix(QStringLiteral("(T_NUMVAR=999)"));
    afegeix(parFiltreAfegit);
    afegeix(parFiltreAfegit2);
    return where;
}

QString NomTaulaDeSQL(const QString& parSQL)
{
    const QString upper = parSQL.toUpper();
    const int pos = upper.indexOf(QLatin1String("FROM"));
    if (pos < 0)
        return QString();
    QString resta = upper.mid(pos + 4, 1000).trimmed();
    // Every page's statement asks for it: the pattern is compiled once.
    static const QRegularExpression espai(QStringLiteral("\\s"));
    const int blanc = resta.indexOf(espai);
    return blanc < 0 ? resta : resta.left(blanc);
}

namespace {

// The text of a statement outside brackets and quotes, upper-cased, with everything else blanked,
// so that positions match the statement's; empty when a quote or bracket is left open.
QString TextForaDeParentesis(const QString& parSQL)
{
    QString pla(parSQL.size(), QLatin1Char(' '));
    int nivell = 0;
    QChar cometa;
    for (qsizetype i = 0; i < parSQL.size(); ++i) {
        const QChar c = parSQL.at(i);
        if (!cometa.isNull()) {
            if (c == cometa)
                cometa = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            cometa = c;
            continue;
        }
        if (c == u'(' || c == u'{') {
            ++nivell;
            continue;
        }
        if (c == u')' || c == u'}') {
            --nivell;
            continue;
        }
        if (nivell == 0)
            pla[i] = c.isSpace() ? QChar(u' ') : c.toUpper();
    }
    if (!cometa.isNull() || nivell != 0)
        return QString();
    return pla;
}

}  // namespace

QString SenseOrdreFinal(const QString& parSQL)
{
    const QString pla = TextForaDeParentesis(parSQL);
    if (pla.isEmpty())
        return parSQL;
    static const QRegularExpression ordre(QStringLiteral("\\bORDER\\s+BY\\b"));
    qsizetype posicio = -1;
    for (auto it = ordre.globalMatch(pla); it.hasNext();)
        posicio = it.next().capturedStart();
    if (posicio < 0)
        return parSQL;
    // Rows limited after the order (ROWS, LIMIT, FETCH, OFFSET, a "{LIMIT" escape) need it.
    static const QRegularExpression limit(QStringLiteral("\\b(ROWS|LIMIT|FETCH|OFFSET|UNION|FOR)\\b"));
    if (limit.match(pla, posicio).hasMatch() || parSQL.indexOf(QLatin1Char('{'), posicio) >= 0)
        return parSQL;
    return parSQL.left(posicio).trimmed();
}

namespace {

// A plain name: an ASCII letter or "_", then up to 62 letters, digits, "_" or "$". Checked by hand:
// a page's statement quotes every field several times over.
bool NomPla(const QString& nom)
{
    if (nom.isEmpty() || nom.size() > 63)
        return false;
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        const bool lletra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!lletra && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'$')))
            return false;
    }
    return true;
}

}  // namespace

QString QuotaIdentificador(dal::Engine engine, const QString& nom)
{
    if (!NomPla(nom))
        return QString();
    if (engine == dal::Engine::MySQL)
        return QLatin1Char('`') + nom + QLatin1Char('`');
    // Firebird keeps unquoted names in upper case; quoted ones must be written the same way.
    return QLatin1Char('"') + (engine == dal::Engine::Firebird ? nom.toUpper() : nom) + QLatin1Char('"');
}

// ---- SQL builder ------------------------------------------------------------------------

QString tZ72DBGridSQL::NomTaulaEfectiva() const
{
    return SQL.trimmed().isEmpty() ? NomTaula : NomTaulaDeSQL(SQL);
}

bool tZ72DBGridSQL::LlegeixFiles() const
{
    // MariaDB walks the index of the whole order through the joins and stops at the page's end;
    // Firebird sorts the rows up to the page's bound, joined when the joins are in the statement.
    if (Engine != dal::Engine::Firebird || SQL.trimmed().isEmpty() || SQLFiles.trimmed().isEmpty()
        || !Complements.contains(QLatin1String("%FILES%")))
        return false;
    const auto complement = [this](const QString& camp) { return CampsComplements.contains(camp, Qt::CaseInsensitive); };
    for (const auto& o : Ordre)
        if (complement(o.Camp))
            return false;
    for (const QString& c : CampsClau)
        if (complement(c))
            return false;
    for (const auto& g : Filtre.Grups)
        for (const auto& item : g.Items)
            if (complement(item.Camp))
                return false;
    // The window's own conditions are program text: any mention of a joined column keeps them on SQL.
    for (const QString& c : CampsComplements) {
        if (FiltreAfegit.trimmed().isEmpty() && FiltreAfegit2.trimmed().isEmpty())
            break;
        const QRegularExpression paraula(QStringLiteral("\\b") + QRegularExpression::escape(c) + QStringLiteral("\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
        if (FiltreAfegit.contains(paraula) || FiltreAfegit2.contains(paraula))
            return false;
    }
    return true;
}

QString tZ72DBGridSQL::From() const
{
    // With an order of its own the grid never needs the statement's (without one, rows come as
    // the statement gives them).
    if (!SQL.trimmed().isEmpty()) {
        const QString& font = LlegeixFiles() ? SQLFiles : SQL;
        return QStringLiteral("(") + (OrderBy(false).isEmpty() ? font : SenseOrdreFinal(font)) + QStringLiteral(") Q");
    }
    return Q(NomTaula);
}

QStringList tZ72DBGridSQL::CampsSeleccionats() const
{
    QStringList camps;
    for (const QString& c : Camps) {
        if (!c.isEmpty() && !Q(c).isEmpty() && !camps.contains(c, Qt::CaseInsensitive))
            camps << c;
    }
    for (const QString& c : CampsClau) {
        if (!Q(c).isEmpty() && !camps.contains(c, Qt::CaseInsensitive))
            camps << c;
    }
    return camps;
}

namespace {

QString textNumeric(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// How a filter value is compared with a column of each kind.
enum class Comparacio { Desconeguda, Numero, Data, Hora, DataHora, Text };

Comparacio ComparacioDeTipus(dal::FieldType tipus)
{
    switch (tipus) {
    case dal::FieldType::SmallInt:
    case dal::FieldType::Integer:
    case dal::FieldType::BigInt:
    case dal::FieldType::Numeric:
    case dal::FieldType::Float:
    case dal::FieldType::Double:
        return Comparacio::Numero;
    case dal::FieldType::Date:
        return Comparacio::Data;
    case dal::FieldType::Time:
        return Comparacio::Hora;
    case dal::FieldType::Timestamp:
        return Comparacio::DataHora;
    case dal::FieldType::Char:
    case dal::FieldType::VarChar:
    case dal::FieldType::TextBlob:
        return Comparacio::Text;
    default:
        return Comparacio::Desconeguda;
    }
}

// A value as a number: whole numbers as qint64, others exact to four decimals (Money) or as
// double beyond that; invalid when it is not a number.
QVariant ValorNumeric(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = textNumeric(v.toString().trimmed());
    bool ok = false;
    const qint64 enter = text.toLongLong(&ok);
    if (ok)
        return enter;
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?\\d*\\.\\d{1,4}\\z"));
    if (decimal.match(text).hasMatch())
        return QVariant::fromValue(TextAMonedaAmbPunt(text));
    const double d = text.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// A value as a date, time or timestamp for a column of that kind; invalid when it is none.
QVariant ValorData(const QVariant& v, Comparacio c)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString().trimmed();
    if (c == Comparacio::Hora) {
        QTime t = QTime::fromString(text, Qt::ISODateWithMs);
        if (!t.isValid())
            t = QTime::fromString(text, QStringLiteral("H:mm"));
        return t.isValid() ? QVariant(t) : QVariant();
    }
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid()) {
            try {
                d = DataDeText(text);
            } catch (...) {
                d = QDate();
            }
        }
        if (!d.isValid())
            return QVariant();
        dt = QDateTime(d, QTime(0, 0));
    }
    if (c == Comparacio::Data)
        return dt.date();
    return dt;
}

}  // namespace

QString tZ72DBGridSQL::Where(QVariantMap& parametres) const
{
    int n = parametres.size();
    auto param = [&parametres, &n](const QVariant& valor) {
        const QString nom = QStringLiteral("F%1").arg(n++);
        parametres.insert(nom, valor);
        return QLatin1Char(':') + nom;
    };
    auto textItem = [&](const tZ72DBGridFiltreItem& item) -> QString {
        const QString camp = Q(item.Camp);
        if (camp.isEmpty())
            return QString();
        const Comparacio comparacio = ComparacioDeTipus(TipusCamps.value(item.Camp.toUpper(), dal::FieldType::Unknown));
        const bool numeric = comparacio == Comparacio::Numero;
        const QString text = item.Valor.toString();
        // The value bound as the column's kind; invalid when it cannot be one (nothing matches).
        auto valorComparat = [&](const QVariant& v) -> QVariant {
            switch (comparacio) {
            case Comparacio::Numero:
                return ValorNumeric(v);
            case Comparacio::Data:
            case Comparacio::Hora:
            case Comparacio::DataHora:
                return ValorData(v, comparacio);
            case Comparacio::Text:
            case Comparacio::Desconeguda:
                break;
            }
            return v.typeId() == QMetaType::QString ? QVariant(v.toString().toUpper()) : v;
        };
        // Text compares without regard to case: MySQL's collation already does; the others
        // compare the upper-cased column with the upper-cased value, as the like filters do.
        const QString columna = comparacio == Comparacio::Text && Engine != dal::Engine::MySQL
                                    ? QStringLiteral("UPPER(") + camp + QLatin1Char(')')
                                    : camp;
        auto compara = [&](const char* op, const QVariant& v) -> QString {
            const QVariant valor = valorComparat(v);
            if (!valor.isValid())
                return QStringLiteral("1=0");
            return columna + QLatin1String(op) + param(valor);
        };
        switch (item.Condicio) {
        case tcf_major_o_igual:
            return compara(" >= ", item.Valor);
        case tcf_menor_o_igual:
            return compara(" <= ", item.Valor);
        case tcf_Igual:
            return compara(" = ", item.Valor);
        case tcf_Noigual:
            return compara(" <> ", item.Valor);
        case tcf_NoEntre: {
            const QVariantList limits = item.Valor.toList();
            if (limits.size() != 2)
                return QString();
            const QVariant va = valorComparat(limits.at(0));
            const QVariant vb = valorComparat(limits.at(1));
            if (!va.isValid() || !vb.isValid())
                return QStringLiteral("1=0");
            const QString a = param(va);
            const QString b = param(vb);
            return QStringLiteral("NOT (") + columna + QStringLiteral(" BETWEEN ") + a + QStringLiteral(" AND ") + b +
                   QLatin1Char(')');
        }
        case tcf_Like: {
            // Marked values compare greater-or-equal instead of like.
            QString v = text;
            if (v.contains(MarcaBuscaEnter)) {
                v.remove(QLatin1Char('%')).remove(MarcaBuscaEnter);
                return camp + QStringLiteral(" >= ") + param(TextAEnter(v));
            }
            if (v.contains(MarcaBuscaText)) {
                v.remove(QLatin1Char('%')).remove(MarcaBuscaText);
                const QVariant valor = numeric ? ValorNumeric(v) : QVariant(v.toUpper());
                if (!valor.isValid())
                    return QStringLiteral("1=0");
                return camp + QStringLiteral(" >= ") + param(valor);
            }
            if (v.contains(MarcaBuscaSubcompte)) {
                v.remove(QLatin1Char('%')).remove(MarcaBuscaSubcompte).remove(QLatin1Char('*'));
                QString codi = ExpandeixSubcompte(v);
                if (codi.isEmpty())
                    codi = QStringLiteral("00000000");
                return camp + QStringLiteral(" >= ") + param(codi);
            }
            v.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
            QString expr = camp;
            if (numeric) {
                expr = Engine == dal::Engine::MySQL    ? QStringLiteral("CAST(%1 AS CHAR)").arg(camp)
                       : Engine == dal::Engine::SQLite ? QStringLiteral("CAST(%1 AS TEXT)").arg(camp)
                                                       : QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(camp);
            }
            // MySQL's collation already ignores case, and a bare column keeps its index. Firebird
            // serves a plain prefix with STARTING WITH on the upper-cased column, which its
            // expression index on UPPER(column) answers (a bound LIKE pattern never uses an index).
            if (Engine == dal::Engine::MySQL)
                return expr + QStringLiteral(" LIKE ") + param(v);
            const QString prefix = v.endsWith(QLatin1Char('%')) ? v.chopped(1) : QString();
            // Firebird types a bare parameter after the column: a pattern longer than a short
            // CHAR column would be refused before the statement runs.
            const auto patro = [&](const QString& t) {
                return Engine == dal::Engine::Firebird
                           ? QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(param(t)).arg(std::max<qsizetype>(1, t.size()))
                           : param(t);
            };
            if (Engine == dal::Engine::Firebird && !numeric && !prefix.isEmpty() && !prefix.contains(QLatin1Char('%'))
                && !prefix.contains(QLatin1Char('_')))
                return QStringLiteral("UPPER(") + expr + QStringLiteral(") STARTING WITH ") + patro(prefix.toUpper());
            return QStringLiteral("UPPER(") + expr + QStringLiteral(") LIKE ") + patro(v.toUpper());
        }
        }
        return QString();
    };

    QStringList grups;
    for (const auto& g : Filtre.Grups) {
        QStringList items;
        for (const auto& item : g.Items) {
            const QString t = textItem(item);
            if (!t.isEmpty())
                items << QLatin1Char('(') + t + QLatin1Char(')');
        }
        if (items.size() == 1)
            grups << items.first();
        else if (!items.isEmpty())
            grups << QLatin1Char('(') + items.join(g.EsOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
                         QLatin1Char(')');
    }
    QString where;
    if (grups.size() == 1) {
        where = QStringLiteral("WHERE ") + grups.first();
    } else if (grups.size() > 1) {
        where = QStringLiteral("WHERE (") + grups.join(Filtre.ArrelOr ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
                QLatin1Char(')');
    }
    if (!FiltreAfegit.trimmed().isEmpty())
        parametres.insert(ParametresAfegits);
    return ComposaWhere(where, NomTaulaEfectiva(), FiltreAfegit, FiltreAfegit2);
}

namespace {

// The full order: the sort entries, then the key fields not sorted already.
QList<tZ72DBGridOrdre> ordreComplet(const QList<tZ72DBGridOrdre>& ordre, const QStringList& clau,
                                    const std::function<QString(const QString&)>& q)
{
    QList<tZ72DBGridOrdre> complet;
    QStringList vistos;
    for (const auto& o : ordre) {
        if (q(o.Camp).isEmpty() || vistos.contains(o.Camp, Qt::CaseInsensitive))
            continue;
        complet << o;
        vistos << o.Camp;
    }
    for (const QString& c : clau) {
        if (q(c).isEmpty() || vistos.contains(c, Qt::CaseInsensitive))
            continue;
        complet << tZ72DBGridOrdre{c, false};
        vistos << c;
    }
    return complet;
}

// Whether the index entries name the whole order, the key fields after the sort's, entry by entry
// and direction by direction.
bool OrdreCompletAmbIndex(const QList<tZ72DBGridOrdre>& index, const tZ72DBGridSQL& sql)
{
    const auto complet = ordreComplet(sql.Ordre, sql.CampsClau, [&sql](const QString& c) { return sql.ExpressioOrdre({c}); });
    if (complet.isEmpty() || index.size() < complet.size())
        return false;
    for (qsizetype i = 0; i < complet.size(); ++i)
        if (index.at(i).Camp.compare(complet.at(i).Camp, Qt::CaseInsensitive) != 0 || index.at(i).Descendent != complet.at(i).Descendent ||
            index.at(i).SenseMajuscules != complet.at(i).SenseMajuscules)
            return false;
    return true;
}

}  // namespace

QString tZ72DBGridSQL::ExpressioOrdre(const tZ72DBGridOrdre& o) const
{
    const QString c = Q(o.Camp);
    if (o.SenseMajuscules && Engine == dal::Engine::Firebird && !c.isEmpty())
        return QStringLiteral("UPPER(") + c + QLatin1Char(')');
    return c;
}

QString tZ72DBGridSQL::OrderBy(bool invers) const
{
    const auto complet = ordreComplet(Ordre, CampsClau, [this](const QString& c) { return Q(c); });
    QStringList parts;
    for (const auto& o : complet)
        parts << ExpressioOrdre(o) + ((o.Descendent != invers) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return parts.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
}

tZ72SentenciaSQL tZ72DBGridSQL::ValorLimit(int k) const
{
    tZ72SentenciaSQL s;
    if (Ordre.isEmpty())
        return s;
    const QString e = ExpressioOrdre(Ordre.first());
    if (e.isEmpty())
        return s;
    s.SQL = QStringLiteral("SELECT ") + e + QStringLiteral(" FROM ") + From();
    const QString where = Where(s.Parametres);
    if (!where.isEmpty())
        s.SQL += QLatin1Char(' ') + where;
    s.SQL += QStringLiteral(" ORDER BY ") + e + (Ordre.first().Descendent ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
             QStringLiteral(" {LIMIT(%1,1)}").arg(std::max(0, k));
    return s;
}

tZ72SentenciaSQL tZ72DBGridSQL::HiHaNuls() const
{
    tZ72SentenciaSQL s;
    if (Ordre.isEmpty())
        return s;
    const QString e = ExpressioOrdre(Ordre.first());
    if (e.isEmpty())
        return s;
    const QString where = Where(s.Parametres);
    s.SQL = QStringLiteral("SELECT 1 FROM ") + From() + QLatin1Char(' ') +
            (where.isEmpty() ? QStringLiteral("WHERE ") : where + QStringLiteral(" AND ")) + e +
            QStringLiteral(" IS NULL {LIMIT(1)}");
    return s;
}

namespace {

// A source statement that names its table and its condition plainly: "SELECT items FROM table
// WHERE condition" with nothing after the condition, each item a field or "expression AS name".
struct tFontPlana {
    QString Taula;
    QString Condicio;
    QHash<QString, QString> Items;  // upper-case name -> its expression; empty for the field itself
};

std::optional<tFontPlana> LlegeixFontPlana(const QString& sql)
{
    // Positions are taken from pla and texts from sql: a quoted text is blank in pla, so no blank
    // of pla is trimmed away from sql.
    const QString pla = TextForaDeParentesis(sql);
    if (pla.isEmpty())
        return std::nullopt;
    static const QRegularExpression select(QStringLiteral("\\A\\s*SELECT\\b"));
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"));
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"));
    const QRegularExpressionMatch s = select.match(pla);
    if (!s.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch f = from.match(pla, s.capturedEnd());
    if (!f.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch w = where.match(pla, f.capturedEnd());
    if (!w.hasMatch())
        return std::nullopt;
    // Nothing that changes which rows come or how many: a further clause, a join, a distinct or
    // whole-row list (brackets and quoted texts are blank in pla).
    static const QRegularExpression clausula(
        QStringLiteral("\\b(SELECT|FROM|WHERE|ORDER|GROUP|HAVING|LIMIT|ROWS|FETCH|OFFSET|UNION|EXCEPT|INTERSECT|FOR|LOCK|INTO|"
                       "WINDOW|JOIN|DISTINCT|DISTINCTROW|ALL|PROCEDURE|STRAIGHT_JOIN)\\b|[*;]"));
    const qsizetype iniciItems = s.capturedEnd();
    const qsizetype fiItems = f.capturedStart();
    if (clausula.match(pla.mid(iniciItems, fiItems - iniciItems)).hasMatch() || clausula.match(pla.mid(w.capturedEnd())).hasMatch())
        return std::nullopt;
    tFontPlana font;
    font.Taula = sql.mid(f.capturedEnd(), w.capturedStart() - f.capturedEnd()).trimmed();
    font.Condicio = sql.mid(w.capturedEnd()).trimmed();
    if (!NomPla(font.Taula) || font.Condicio.isEmpty())
        return std::nullopt;
    static const QRegularExpression alies(QStringLiteral("\\bAS\\s+([A-Z_][A-Z0-9_$]*)\\s*\\z"));
    qsizetype inici = iniciItems;
    for (qsizetype i = iniciItems; i <= fiItems; ++i) {
        if (i < fiItems && pla.at(i) != u',')
            continue;
        const QString item = sql.mid(inici, i - inici).trimmed();
        inici = i + 1;
        QString nom;
        QString expressio;
        if (NomPla(item)) {
            nom = item.toUpper();
        } else {
            const QRegularExpressionMatch a = alies.match(TextForaDeParentesis(item));
            if (!a.hasMatch())
                return std::nullopt;
            nom = a.captured(1);
            expressio = item.left(a.capturedStart(0)).trimmed();
            if (expressio.isEmpty())
                return std::nullopt;
        }
        if (font.Items.contains(nom))
            return std::nullopt;
        font.Items.insert(nom, expressio);
    }
    return font;
}

}  // namespace

tZ72SentenciaSQL tZ72DBGridSQL::Pagina(int offset, int n, bool invers, const QVariant& limit, bool limitAmbNuls) const
{
    tZ72SentenciaSQL s;
    QString where = Where(s.Parametres);
    // MariaDB prepares a statement over a derived table at a cost of its own on every page: a
    // plain source without a filter is read straight from its table when every fetched field is
    // one of its items and every sort field one of its fields (the same rows, values and order).
    std::optional<tFontPlana> plana;
    if (Engine == dal::Engine::MySQL && where.isEmpty() && !SQL.trimmed().isEmpty()) {
        if (!CampsSeleccionats().isEmpty())
            plana = LlegeixFontPlana(SQL);
        bool serveix = plana.has_value();
        for (const QString& c : CampsSeleccionats())
            serveix = serveix && plana->Items.contains(c.toUpper());
        for (const tZ72DBGridOrdre& o : ordreComplet(Ordre, CampsClau, [this](const QString& c) { return Q(c); }))
            serveix = serveix && plana->Items.value(o.Camp.toUpper(), QStringLiteral("?")).isEmpty();
        if (!serveix)
            plana.reset();
    }
    QStringList camps;
    for (const QString& c : CampsSeleccionats()) {
        const QString expressio = plana ? plana->Items.value(c.toUpper()) : QString();
        camps << (expressio.isEmpty() ? Q(c) : expressio + QStringLiteral(" AS ") + Q(c));
    }
    const QString llista = camps.isEmpty() ? QStringLiteral("*") : camps.join(QStringLiteral(", "));
    // Of the rows alone (Firebird), the page's rows in order with all their columns; the joins add
    // theirs after.
    const bool files = LlegeixFiles();
    s.SQL = QStringLiteral("SELECT ") + (files ? QStringLiteral("Q.*") : llista) + QStringLiteral(" FROM ") +
            (plana ? plana->Taula : From());
    if (plana)
        where = QStringLiteral("WHERE (") + plana->Condicio + QLatin1Char(')');
    if (limit.isValid() && !limit.isNull() && !Ordre.isEmpty() && Ordre.first().Descendent && !invers) {
        // Descending, NULL sorts last: the rows before the bound are the ones at or above it.
        s.Parametres.insert(QStringLiteral("LIMITORDRE"), limit);
        const QString condicio = ExpressioOrdre(Ordre.first()) + QStringLiteral(" >= :LIMITORDRE");
        where = where.isEmpty() ? QStringLiteral("WHERE ") + condicio : where + QStringLiteral(" AND ") + condicio;
    } else if (limit.isValid() && !Ordre.isEmpty() && !Ordre.first().Descendent && !invers) {
        // NULL sorts first: those rows stay in.
        const QString e = ExpressioOrdre(Ordre.first());
        QString condicio = e + QStringLiteral(" IS NULL");
        if (!limit.isNull()) {
            s.Parametres.insert(QStringLiteral("LIMITORDRE"), limit);
            condicio = limitAmbNuls
                           ? QLatin1Char('(') + e + QStringLiteral(" <= :LIMITORDRE OR ") + condicio + QLatin1Char(')')
                           : e + QStringLiteral(" <= :LIMITORDRE");
        }
        where = where.isEmpty() ? QStringLiteral("WHERE ") + condicio : where + QStringLiteral(" AND ") + condicio;
    }
    if (!where.isEmpty())
        s.SQL += QLatin1Char(' ') + where;
    const QString order = OrderBy(invers);
    if (!order.isEmpty())
        s.SQL += QLatin1Char(' ') + order;
    s.SQL += QStringLiteral(" {LIMIT(%1,%2)}").arg(std::max(0, offset)).arg(std::max(1, n));
    if (files) {
        QString complements = Complements;
        complements.replace(QLatin1String("%FILES%"), QLatin1Char('(') + s.SQL + QLatin1Char(')'));
        s.SQL = QStringLiteral("SELECT ") + llista + QStringLiteral(" FROM (") + complements + QStringLiteral(") Q");
        if (!order.isEmpty())
            s.SQL += QLatin1Char(' ') + order;
    }
    return s;
}

tZ72SentenciaSQL tZ72DBGridSQL::Compte(int limit) const
{
    tZ72SentenciaSQL s;
    const QString where = Where(s.Parametres);
    const QString cos = From() + (where.isEmpty() ? QString() : QLatin1Char(' ') + where);
    if (limit <= 0)
        s.SQL = QStringLiteral("SELECT COUNT(*) FROM ") + cos;
    else
        s.SQL = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS X FROM %1 {LIMIT(%2)}) C").arg(cos, QString::number(limit));
    return s;
}

tZ72SentenciaSQL tZ72DBGridSQL::CompteAbans(const QVariantMap& valorsFila) const
{
    // Rows before R in the order: for some sort entry i, equal to R on every entry before i
    // and before R on entry i. NULL sorts lowest on every engine here (first ascending, last
    // descending), and the key fields at the end make the order total.
    tZ72SentenciaSQL s;
    const QString where = Where(s.Parametres);
    const auto complet = ordreComplet(Ordre, CampsClau, [this](const QString& c) { return Q(c); });
    int n = 0;
    auto param = [&s, &n](const QVariant& v) {
        const QString nom = QStringLiteral("K%1").arg(n++);
        s.Parametres.insert(nom, v);
        return QLatin1Char(':') + nom;
    };
    QStringList alternatives;
    QStringList iguals;
    for (const auto& o : complet) {
        const QString c = ExpressioOrdre(o);
        QVariant v;
        for (auto it = valorsFila.cbegin(); it != valorsFila.cend(); ++it) {
            if (it.key().compare(o.Camp, Qt::CaseInsensitive) == 0)
                v = it.value();
        }
        QString abans;
        if (v.isNull())
            abans = o.Descendent ? c + QStringLiteral(" IS NOT NULL") : QString();
        else
            abans = o.Descendent ? c + QStringLiteral(" > ") + param(v)
                                 : QStringLiteral("(") + c + QStringLiteral(" IS NULL OR ") + c + QStringLiteral(" < ") +
                                       param(v) + QLatin1Char(')');
        if (!abans.isEmpty()) {
            QStringList parts = iguals;
            parts << abans;
            alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        iguals << (v.isNull() ? c + QStringLiteral(" IS NULL") : c + QStringLiteral(" = ") + param(v));
    }
    const QString abans = alternatives.isEmpty() ? QStringLiteral("1=0") : alternatives.join(QStringLiteral(" OR "));
    s.SQL = QStringLiteral("SELECT COUNT(*) FROM ") + From() + QLatin1Char(' ') +
            (where.isEmpty() ? QStringLiteral("WHERE ") : where + QStringLiteral(" AND ")) + QLatin1Char('(') + abans +
            QLatin1Char(')');
    return s;
}

// ---- Model ------------------------------------------------------------------------------

// The reads of one step of the model (a page with its bound, a count, a row's place) on Firebird
// run in a read-only read-committed transaction of their own while the connection's default
// transaction is idle in auto-commit: each statement sees what is committed, as an auto-committed
// one does, and the step ends with one read-only commit, which costs next to nothing, in place of
// a read-write commit per statement (Firebird writes the database file at each of those). Inside
// an active default transaction (or without auto-commit) the reads stay in it, so they see its
// own changes. MariaDB and SQLite hold one transaction per connection: they read as before.
class tZ72DBGridModel::AbastLectura {
public:
    explicit AbastLectura(const tZ72DBGridModel& parModel)
        : fModel(parModel)
    {
        dal::Connection* c = parModel.fConnexio;
        if (parModel.fLectura || !c || c->engine() != dal::Engine::Firebird || !c->Connected() || !c->AutoCommit()
            || c->InTransaction())
            return;
        dal::TransactionOptions opcions;
        opcions.readOnly = true;
        fTransaccio = std::make_unique<dal::Transaction>(*c, opcions);
        fModel.fLectura = fTransaccio.get();
    }
    ~AbastLectura()
    {
        if (!fTransaccio)
            return;
        fModel.fLectura = nullptr;
        fTransaccio->Commit();
    }
    AbastLectura(const AbastLectura&) = delete;
    AbastLectura& operator=(const AbastLectura&) = delete;

private:
    const tZ72DBGridModel& fModel;
    std::unique_ptr<dal::Transaction> fTransaccio;
};

tZ72DBGridModel::tZ72DBGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

tZ72DBGridModel::~tZ72DBGridModel() = default;

void tZ72DBGridModel::SetConnexio(dal::Connection* connexio)
{
    fConnexio = connexio;
    if (fConnexio)
        fSQL.Engine = fConnexio->engine();
    reinicia();
}

void tZ72DBGridModel::SetNomTaula(const QString& nom)
{
    SetActive(false);
    fSQL.NomTaula = nom;
    fSQL.SQL.clear();
}

void tZ72DBGridModel::SetSQL(const QString& sql)
{
    SetActive(false);
    fSQL.SQL = sql;
    fSQL.NomTaula.clear();
    fSQL.SQLFiles.clear();
    fSQL.Complements.clear();
    fSQL.CampsComplements.clear();
}

void tZ72DBGridModel::SetFilesAmbComplements(const QString& sqlFiles, const QString& complements,
                                             const QStringList& campsComplements)
{
    SetActive(false);
    fSQL.SQLFiles = sqlFiles;
    fSQL.Complements = complements;
    fSQL.CampsComplements = campsComplements;
}

void tZ72DBGridModel::SetCampsClau(const QStringList& camps)
{
    fSQL.CampsClau = camps;
    reinicia();
}

void tZ72DBGridModel::SetCamps(const QStringList& camps)
{
    beginResetModel();
    fSQL.Camps = camps;
    while (fTitols.size() < camps.size())
        fTitols << QString();
    while (fTitols.size() > camps.size())
        fTitols.removeLast();
    endResetModel();
    reinicia();
}

void tZ72DBGridModel::SetCamp(int columna, const QString& camp)
{
    if (columna < 0 || columna >= fSQL.Camps.size() || fSQL.Camps.at(columna) == camp)
        return;
    QStringList camps = fSQL.Camps;
    camps[columna] = camp;
    SetCamps(camps);
}

void tZ72DBGridModel::SetTitol(int columna, const QString& titol)
{
    if (columna < 0 || columna >= fTitols.size() || fTitols.at(columna) == titol)
        return;
    fTitols[columna] = titol;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

bool tZ72DBGridModel::SetActive(bool actiu)
{
    if (actiu && (!fConnexio || !fConnexio->Connected())) {
        fError = dal::DbError{dal::ErrorKind::Usage, 0, {}, 0, {}, QStringLiteral("No database connection")};
        actiu = false;
    }
    if (actiu == fActiu && !actiu)
        return true;
    fActiu = actiu;
    fSQL.TipusCamps.clear();
    fTipusConeguts = false;
    // The kinds of the fetched fields tell how filter values are compared with them. Without a
    // filter the first page read tells them; a filter needs them before its statement (reinicia).
    if (fActiu)
        fSQL.Engine = fConnexio->engine();
    reinicia();
    return fActiu == actiu;
}

bool tZ72DBGridModel::llegeixTipus()
{
    tZ72DBGridSQL provaTipus = fSQL;
    provaTipus.Filtre = tZ72DBGridFiltre();
    const tZ72SentenciaSQL s = provaTipus.Pagina(0, 1);
    dal::Query q(*fConnexio, s.SQL, fLectura);
    for (auto it = s.Parametres.cbegin(); it != s.Parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Prepare()) {
        fError = q.LastError();
        return false;
    }
    prenTipus(q);
    return true;
}

void tZ72DBGridModel::prenTipus(const dal::Query& q)
{
    fSQL.TipusCamps.clear();
    for (int i = 0; i < q.FieldCount(); ++i)
        fSQL.TipusCamps.insert(q.FieldName(i).toUpper(), q.Field(i).type);
    fTipusConeguts = true;
}

void tZ72DBGridModel::SetOrdre(const QList<tZ72DBGridOrdre>& ordre)
{
    beginResetModel();
    fSQL.Ordre = ordre;
    fPagines.clear();  // the count does not change with the order
    endResetModel();
}

void tZ72DBGridModel::SetFiltre(const tZ72DBGridFiltre& filtre)
{
    fSQL.Filtre = filtre;
    reinicia();
}

void tZ72DBGridModel::SetFiltresAfegits(const QString& filtreAfegit, const QString& filtreAfegit2,
                                        const QVariantMap& parametresAfegits)
{
    if (fSQL.FiltreAfegit == filtreAfegit && fSQL.FiltreAfegit2 == filtreAfegit2 &&
        fSQL.ParametresAfegits == parametresAfegits)
        return;
    fSQL.FiltreAfegit = filtreAfegit;
    fSQL.FiltreAfegit2 = filtreAfegit2;
    fSQL.ParametresAfegits = parametresAfegits;
    reinicia();
}

void tZ72DBGridModel::reinicia()
{
    beginResetModel();
    fPagines.clear();
    fFiles = 0;
    fCompteExacte = true;
    fDesDelFinal = false;
    fCampsSeleccionats = fSQL.CampsSeleccionats();
    AbastLectura lectura(*this);
    if (fActiu && ((!fTipusConeguts && !fSQL.Filtre.Buit() && !llegeixTipus()) || !llegeixPrimeraPagina()))
        fActiu = false;
    endResetModel();
}

bool tZ72DBGridModel::ordreAmbIndexSenseMajuscules()
{
    if (fSQL.Engine != dal::Engine::Firebird || fSQL.Ordre.isEmpty() || !fSQL.Ordre.first().SenseMajuscules ||
        fSQL.Ordre.first().Descendent || !fSQL.SQL.trimmed().isEmpty() || !fConnexio)
        return false;
    const QString camp = fSQL.Ordre.first().Camp.toUpper();
    const QString clau = fSQL.NomTaula.toUpper() + QLatin1Char('.') + camp;
    if (auto it = fIndexSenseMajuscules.constFind(clau); it != fIndexSenseMajuscules.constEnd())
        return *it;
    // An active ascending index computed by UPPER(field) on the table.
    bool hiHa = false;
    dal::Query q(*fConnexio, QStringLiteral("SELECT RDB$EXPRESSION_SOURCE FROM RDB$INDICES WHERE RDB$RELATION_NAME = :T "
                                            "AND RDB$EXPRESSION_SOURCE IS NOT NULL AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 "
                                            "AND COALESCE(RDB$INDEX_TYPE, 0) = 0"),
                 fLectura);
    q.SetParam(QStringLiteral("T"), fSQL.NomTaula.toUpper());
    if (q.Open()) {
        const QString buscat = QStringLiteral("UPPER(") + camp + QLatin1Char(')');
        for (; !q.Eof() && !hiHa; q.Next()) {
            QString font = q.Value(0).toString().toUpper();
            font.remove(QLatin1Char(' ')).remove(QLatin1Char('"'));
            hiHa = font.contains(buscat);
        }
        q.Close();
    }
    fIndexSenseMajuscules.insert(clau, hiHa);
    return hiHa;
}

bool tZ72DBGridModel::ordreAmbIndex()
{
    if (fSQL.Ordre.isEmpty())
        return false;
    const tZ72DBGridOrdre& primer = fSQL.Ordre.first();
    for (const tZ72DBGridOrdre& o : std::as_const(OrdresAmbIndex))
        if (o.Camp.compare(primer.Camp, Qt::CaseInsensitive) == 0 && o.Descendent == primer.Descendent &&
            o.SenseMajuscules == primer.SenseMajuscules)
            return true;
    return ordreAmbIndexSenseMajuscules();
}

bool tZ72DBGridModel::valorLimit(int k, QVariant& limit, bool& ambNuls)
{
    // Without an index on the case-free value, the bound would cost the same sort as the page.
    limit = QVariant();
    ambNuls = true;
    if (!ordreAmbIndex())
        return true;
    // An index that serves the whole order reads the page along it: no bound to read first.
    if (OrdreCompletAmbIndex(OrdresAmbIndex, fSQL))
        return true;
    const tZ72SentenciaSQL s = fSQL.ValorLimit(k);
    dal::Query q(*fConnexio, s.SQL, fLectura);
    for (auto it = s.Parametres.cbegin(); it != s.Parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    ++ConsultesExecutades;
    if (!q.Open()) {
        fError = q.LastError();
        return false;
    }
    // No such row: fewer rows than that in all, the page sorts them all anyway.
    if (!q.Eof())
        limit = q.Value(0).isNull() ? QVariant(QMetaType(QMetaType::QString)) : q.Value(0);
    q.Close();
    if (!limit.isValid() || limit.isNull())
        return true;
    if (fSQL.Ordre.first().Descendent)
        return true;  // NULL sorts last there: no NULL row comes before the bound
    // "<= bound OR IS NULL" takes no index: ask whether there are NULL rows at all (indexed).
    const tZ72SentenciaSQL n = fSQL.HiHaNuls();
    dal::Query qn(*fConnexio, n.SQL, fLectura);
    for (auto it = n.Parametres.cbegin(); it != n.Parametres.cend(); ++it)
        qn.SetParam(it.key(), it.value());
    ++ConsultesExecutades;
    if (!qn.Open()) {
        fError = qn.LastError();
        return false;
    }
    ambNuls = !qn.Eof();
    qn.Close();
    return true;
}

bool tZ72DBGridModel::llegeixPrimeraPagina()
{
    // No count: the first page, read one row long, tells whether more rows follow. The count
    // grows as the user scrolls towards the end (fetchMore) or asks for the last row.
    QVariant limit;
    bool ambNuls = true;
    if (!valorLimit(MidaPagina, limit, ambNuls)) {
        fFiles = 0;
        fCompteExacte = true;
        return false;
    }
    const tZ72SentenciaSQL s = fSQL.Pagina(0, MidaPagina + 1, false, limit, ambNuls);
    dal::Query q(*fConnexio, s.SQL, fLectura);
    for (auto it = s.Parametres.cbegin(); it != s.Parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    ++ConsultesExecutades;
    if (!q.Open()) {
        fError = q.LastError();
        fFiles = 0;
        fCompteExacte = true;
        return false;
    }
    if (!fTipusConeguts && fSQL.Filtre.Buit())
        prenTipus(q);
    Pagina p;
    for (; !q.Eof(); q.Next())
        p.Files.append(q.Row());
    q.Close();
    const int llegides = int(p.Files.size());
    fCompteExacte = llegides <= MidaPagina;
    fFiles = llegides;
    if (!fCompteExacte)
        p.Files.removeLast();  // row MidaPagina belongs to the next page
    p.Us = ++fUs;
    fPagines.insert(0, p);
    return true;
}

bool tZ72DBGridModel::compteServidor(int limit, int& n)
{
    AbastLectura lectura(*this);
    const tZ72SentenciaSQL s = fSQL.Compte(limit);
    dal::Query q(*fConnexio, s.SQL, fLectura);
    for (auto it = s.Parametres.cbegin(); it != s.Parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    ++ComptesExecutats;
    if (!q.Open()) {
        fError = q.LastError();
        return false;
    }
    n = int(q.Value(0).toLongLong());
    q.Close();
    return true;
}

bool tZ72DBGridModel::compta(int limit)
{
    int n = 0;
    if (!compteServidor(limit, n)) {
        fFiles = 0;
        fCompteExacte = true;
        return false;
    }
    fFiles = n;
    fCompteExacte = limit <= 0 || n < limit;
    return true;
}

void tZ72DBGridModel::creixAlPrincipi(int limit)
{
    int n = 0;
    if (!fActiu || !fDesDelFinal || !compteServidor(limit, n))
        return;
    const int abans = fFiles;
    if (n > abans) {
        beginInsertRows(QModelIndex(), 0, n - abans - 1);
        fFiles = n;
        endInsertRows();
    } else if (n < abans) {
        beginRemoveRows(QModelIndex(), 0, abans - n - 1);
        fFiles = n;
        endRemoveRows();
    }
    if (limit <= 0 || n < limit) {
        // Exact: the rows now stand where the count from the start puts them, the cache
        // (paged from the end) goes.
        fCompteExacte = true;
        fDesDelFinal = false;
        fPagines.clear();
    }
    if (n != abans)
        emit FilesAlPrincipi(n - abans);
}

int tZ72DBGridModel::VesAlFinal()
{
    if (!fActiu || !fConnexio || fCompteExacte)
        return fFiles - 1;
    // More rows than known follow: number them from the end, the rows known standing for the
    // count, and read the last page backwards (an index on the order serves it).
    fDesDelFinal = true;
    fPagines.clear();
    if (!pagina(0)) {
        // A server error (kept in LastError): the rows stay numbered from the start.
        fDesDelFinal = false;
        fPagines.clear();
        return fFiles - 1;
    }
    if (fFiles > 0)
        emit dataChanged(index(0, 0), index(fFiles - 1, std::max(0, columnCount() - 1)));
    return fFiles - 1;
}

int tZ72DBGridModel::paginaDeFila(int fila, int& dins) const
{
    const int posicio = fDesDelFinal ? fFiles - 1 - fila : fila;
    dins = posicio % MidaPagina;
    return posicio / MidaPagina;
}

void tZ72DBGridModel::AnunciaCanviFiles(int parAbans)
{
    if (fFiles > parAbans) {
        beginInsertRows(QModelIndex(), parAbans, fFiles - 1);
        endInsertRows();
    } else if (fFiles < parAbans) {
        beginRemoveRows(QModelIndex(), fFiles, parAbans - 1);
        endRemoveRows();
    }
}

int tZ72DBGridModel::ComptaExacte()
{
    if (!fActiu || fCompteExacte)
        return fFiles;
    if (fDesDelFinal) {
        creixAlPrincipi(0);
        return fFiles;
    }
    const int abans = fFiles;
    if (!compta(0))
        return fFiles;
    AnunciaCanviFiles(abans);
    return fFiles;
}

void tZ72DBGridModel::Refresca()
{
    if (!fActiu)
        return;
    // The count stays as an estimate: pages read from now on correct it.
    beginResetModel();
    fPagines.clear();
    fCompteExacte = false;
    endResetModel();
}

bool tZ72DBGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && fActiu && !fCompteExacte && !fDesDelFinal;
}

void tZ72DBGridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int abans = fFiles;
    if (!compta(std::max(LimitCompteInicial, abans * 4)))
        return;
    AnunciaCanviFiles(abans);
}

bool tZ72DBGridModel::HiHaFila(int fila)
{
    while (fila >= fFiles && canFetchMore(QModelIndex())) {
        const int abans = fFiles;
        fetchMore(QModelIndex());
        if (fFiles <= abans)
            break;
    }
    return fila >= 0 && fila < fFiles;
}

const tZ72DBGridModel::Pagina* tZ72DBGridModel::pagina(int numPagina) const
{
    auto it = fPagines.find(numPagina);
    if (it != fPagines.end()) {
        it->Us = ++fUs;
        return &*it;
    }
    if (!fActiu || !fConnexio)
        return nullptr;
    AbastLectura lectura(*this);
    if (fDesDelFinal)
        return paginaDesDelFinal(numPagina);
    const int inici = numPagina * MidaPagina;
    const int fi = std::min(fFiles, inici + MidaPagina);
    // Pages in the second half of a counted result are read backwards from the last row, so
    // the server does not walk every row before them.
    const bool invers = fCompteExacte && inici > fFiles / 2 && fi > inici;
    QVariant limit;
    bool ambNuls = true;
    if (!invers && !const_cast<tZ72DBGridModel*>(this)->valorLimit(inici + MidaPagina, limit, ambNuls))
        return nullptr;
    const tZ72SentenciaSQL s = invers ? fSQL.Pagina(fFiles - fi, fi - inici, true)
                                      : fSQL.Pagina(inici, MidaPagina + 1, false, limit, ambNuls);
    dal::Query q(*fConnexio, s.SQL, fLectura);
    for (auto jt = s.Parametres.cbegin(); jt != s.Parametres.cend(); ++jt)
        q.SetParam(jt.key(), jt.value());
    ++const_cast<tZ72DBGridModel*>(this)->ConsultesExecutades;
    if (!q.Open()) {
        fError = q.LastError();
        return nullptr;
    }
    Pagina p;
    for (; !q.Eof(); q.Next())
        p.Files.append(q.Row());
    q.Close();
    if (invers) {
        std::reverse(p.Files.begin(), p.Files.end());
    } else {
        // The rows changed since the count: correct it after this paint.
        const int llegides = int(p.Files.size());
        const bool falten = llegides <= MidaPagina && inici + llegides < fFiles;
        const bool sobren = llegides > MidaPagina && fi == fFiles;
        if (llegides > MidaPagina)
            p.Files.removeLast();
        if ((falten || sobren) && !fCorreccioPendent) {
            fCorreccioPendent = true;
            const int nou = falten ? inici + llegides : -1;
            auto* self = const_cast<tZ72DBGridModel*>(this);
            QMetaObject::invokeMethod(
                self,
                [self, nou]() {
                    self->fCorreccioPendent = false;
                    if (nou >= 0 && nou < self->fFiles) {
                        self->beginRemoveRows(QModelIndex(), nou, self->fFiles - 1);
                        self->fFiles = nou;
                        self->endRemoveRows();
                    } else if (nou < 0) {
                        self->fCompteExacte = false;
                        self->fetchMore(QModelIndex());
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return desaPagina(numPagina, p);
}

const tZ72DBGridModel::Pagina* tZ72DBGridModel::paginaDesDelFinal(int numPagina) const
{
    // Page n holds the rows n * MidaPagina onwards counted from the last one, read backwards.
    const int inici = numPagina * MidaPagina;
    const tZ72SentenciaSQL s = fSQL.Pagina(inici, MidaPagina, true);
    dal::Query q(*fConnexio, s.SQL, fLectura);
    for (auto jt = s.Parametres.cbegin(); jt != s.Parametres.cend(); ++jt)
        q.SetParam(jt.key(), jt.value());
    ++const_cast<tZ72DBGridModel*>(this)->ConsultesExecutades;
    if (!q.Open()) {
        fError = q.LastError();
        return nullptr;
    }
    Pagina p;
    for (; !q.Eof(); q.Next())
        p.Files.append(q.Row());
    q.Close();
    // Near the first of the rows known: count further after this paint, the new rows going
    // above the ones shown.
    if (!fCompteExacte && inici + 2 * MidaPagina >= fFiles && !fCreixementPendent) {
        fCreixementPendent = true;
        auto* self = const_cast<tZ72DBGridModel*>(this);
        QMetaObject::invokeMethod(
            self,
            [self]() {
                self->fCreixementPendent = false;
                if (self->fDesDelFinal)
                    self->creixAlPrincipi(std::max(LimitCompteInicial, self->fFiles * 4));
            },
            Qt::QueuedConnection);
    }
    return desaPagina(numPagina, p);
}

const tZ72DBGridModel::Pagina* tZ72DBGridModel::desaPagina(int numPagina, Pagina& p) const
{
    // Keep a bounded number of pages.
    if (fPagines.size() >= 48) {
        auto vella = fPagines.begin();
        for (auto kt = fPagines.begin(); kt != fPagines.end(); ++kt) {
            if (kt->Us < vella->Us)
                vella = kt;
        }
        fPagines.erase(vella);
    }
    p.Us = ++fUs;
    return &*fPagines.insert(numPagina, p);
}

int tZ72DBGridModel::indexCamp(const QString& camp) const
{
    for (int i = 0; i < fCampsSeleccionats.size(); ++i) {
        if (fCampsSeleccionats.at(i).compare(camp, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant tZ72DBGridModel::valorCamp(int fila, const QString& camp) const
{
    if (fila < 0 || fila >= fFiles || camp.isEmpty())
        return QVariant();
    const int i = indexCamp(camp);
    int dins = 0;
    const Pagina* p = pagina(paginaDeFila(fila, dins));
    if (!p || i < 0)
        return QVariant();
    if (dins >= p->Files.size())
        return QVariant();
    return p->Files.at(dins).value(i);
}

QVariant tZ72DBGridModel::Valor(int fila, int columna)
{
    return valorCamp(fila, fSQL.Camps.value(columna));
}

QVariantList tZ72DBGridModel::ValorsFila(int fila)
{
    QVariantList valors;
    for (const QString& camp : fSQL.Camps)
        valors << valorCamp(fila, camp);
    return valors;
}

QVariantList tZ72DBGridModel::ClauFila(int fila)
{
    QVariantList clau;
    if (fila < 0 || fila >= fFiles)
        return clau;
    for (const QString& camp : fSQL.CampsClau)
        clau << valorCamp(fila, camp);
    return clau;
}

int tZ72DBGridModel::FilaDeClau(const QVariantList& clau)
{
    if (!fActiu || fSQL.CampsClau.isEmpty() || clau.size() != fSQL.CampsClau.size())
        return -1;
    AbastLectura lectura(*this);
    // The row's place counts the rows before it from the start.
    if (fDesDelFinal)
        ComptaExacte();
    // The sort values of that row, when it passes the filter.
    const auto complet = ordreComplet(fSQL.Ordre, fSQL.CampsClau, [this](const QString& c) {
        return QuotaIdentificador(fSQL.Engine, c);
    });
    QStringList camps;
    for (const auto& o : complet)
        camps << fSQL.ExpressioOrdre(o);
    QVariantMap parametres;
    QString where = fSQL.Where(parametres);
    QStringList condicions;
    for (int i = 0; i < fSQL.CampsClau.size(); ++i) {
        const QString c = QuotaIdentificador(fSQL.Engine, fSQL.CampsClau.at(i));
        if (c.isEmpty())
            return -1;
        if (clau.at(i).isNull()) {
            condicions << c + QStringLiteral(" IS NULL");
        } else {
            const QString nom = QStringLiteral("C%1").arg(i);
            parametres.insert(nom, clau.at(i));
            condicions << c + QStringLiteral(" = :") + nom;
        }
    }
    const QString sql = QStringLiteral("SELECT ") + camps.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                        (fSQL.SQL.trimmed().isEmpty() ? QuotaIdentificador(fSQL.Engine, fSQL.NomTaula)
                                                      : QStringLiteral("(") + fSQL.SQL + QStringLiteral(") Q")) +
                        QLatin1Char(' ') + (where.isEmpty() ? QStringLiteral("WHERE ") : where + QStringLiteral(" AND ")) +
                        condicions.join(QStringLiteral(" AND "));
    dal::Query q(*fConnexio, sql, fLectura);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open()) {
        fError = q.LastError();
        return -1;
    }
    if (q.Eof())
        return -1;
    QVariantMap valors;
    for (int i = 0; i < complet.size(); ++i)
        valors.insert(complet.at(i).Camp, q.Value(i));
    q.Close();
    const tZ72SentenciaSQL s = fSQL.CompteAbans(valors);
    dal::Query c(*fConnexio, s.SQL, fLectura);
    for (auto it = s.Parametres.cbegin(); it != s.Parametres.cend(); ++it)
        c.SetParam(it.key(), it.value());
    if (!c.Open()) {
        fError = c.LastError();
        return -1;
    }
    const int fila = int(c.Value(0).toLongLong());
    c.Close();
    if (fila >= fFiles) {
        // Beyond the rows counted so far: count far enough to reach it.
        ComptaExacte();
        if (fila >= fFiles)
            return -1;
    }
    return fila;
}

bool tZ72DBGridModel::GravaValor(int fila, int columna, const QVariant& valor)
{
    const QString camp = fSQL.Camps.value(columna);
    const int i = indexCamp(camp);
    if (fila < 0 || fila >= fFiles || i < 0)
        return false;
    if (!PostRetardat && fSQL.SQL.trimmed().isEmpty() && !fSQL.CampsClau.isEmpty() && fConnexio) {
        const QVariantList clau = ClauFila(fila);
        QVariantMap parametres{{QStringLiteral("V"), valor}};
        QStringList condicions;
        for (int k = 0; k < fSQL.CampsClau.size(); ++k) {
            const QString nom = QStringLiteral("C%1").arg(k);
            parametres.insert(nom, clau.value(k));
            condicions << QuotaIdentificador(fSQL.Engine, fSQL.CampsClau.at(k)) + QStringLiteral(" = :") + nom;
        }
        const QString sql = QStringLiteral("UPDATE ") + QuotaIdentificador(fSQL.Engine, fSQL.NomTaula) +
                            QStringLiteral(" SET ") + QuotaIdentificador(fSQL.Engine, camp) + QStringLiteral(" = :V WHERE ") +
                            condicions.join(QStringLiteral(" AND "));
        if (!fConnexio->ExecSQL(sql, parametres)) {
            fError = fConnexio->LastError();
            emit dataChanged(index(fila, columna), index(fila, columna));
            return false;
        }
        // No row: deleted or re-keyed by someone else, or a key part is NULL. The cell keeps
        // showing what was stored.
        if (fConnexio->RowsAffected() != 1) {
            fError = dal::DbError();
            fError.kind = dal::ErrorKind::Other;
            fError.message = fConnexio->RowsAffected() == 0
                                 ? QStringLiteral("El registro ya no existe o ha cambiado de clave: el valor no se ha guardado.")
                                 : QStringLiteral("La clave no identifica un único registro: se han modificado %1.")
                                       .arg(fConnexio->RowsAffected());
            emit dataChanged(index(fila, columna), index(fila, columna));
            return false;
        }
    }
    int dins = 0;
    auto it = fPagines.find(paginaDeFila(fila, dins));
    if (it != fPagines.end() && dins < it->Files.size())
        it->Files[dins][i] = valor;
    for (int c = 0; c < fSQL.Camps.size(); ++c) {
        if (fSQL.Camps.at(c).compare(camp, Qt::CaseInsensitive) == 0)
            emit dataChanged(index(fila, c), index(fila, c));
    }
    return true;
}

int tZ72DBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !fActiu ? 0 : fFiles;
}

int tZ72DBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fSQL.Camps.size());
}

QVariant tZ72DBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return valorCamp(index.row(), fSQL.Camps.value(index.column()));
}

QVariant tZ72DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fTitols.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
