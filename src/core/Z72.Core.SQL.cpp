/*
 * Runs SQL scripts and one-row reads through the data layer, and builds or rewrites pieces of SQL
 * text. Both paths take an optional connection, with the main thread's company connection as the
 * default, and pass parameters through PerDal; values read come back through DeDal. Failures are
 * told differently: the script functions catch every exception and return false, while the reads
 * throw when a query fails and leave the result empty when the connection is closed or there is no
 * row. The text functions share FiCometes, so they agree on where a quoted text ends.
 */
#include "Z72.Core.SQL.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <QHash>

#include <algorithm>

namespace {

// With a null pointer the global object and its main thread must already exist, as both are used
// here unchecked.
dal::Connection& ConnexioODefecte(dal::Connection* connexio)
{
    return connexio ? *connexio : GLOB().ThreadPrincipal->ConnexioEmpresa();
}

// The program's Null (VariantNull) is the data layer's null (an invalid QVariant).
QVariant PerDal(const QVariant& valor)
{
    return EsVariantNull(valor) ? QVariant() : valor;
}

// A value read, with the layer's null as the program's Null and a binary blob (a memo) as its
// text, decoded by the data layer's one rule.
QVariant DeDal(const QVariant& valor)
{
    if (!valor.isValid())
        return VariantNull();
    if (valor.typeId() == QMetaType::QByteArray)
        return dal::MemoText(valor);
    return valor;
}

bool EsBlob(dal::FieldType tipus)
{
    return tipus == dal::FieldType::TextBlob || tipus == dal::FieldType::BinaryBlob;
}

// Opens a one-row query with the options as parameters; false when the connection is closed.
// Raises Exception when the query fails.
bool ObraPrimeraFila(dal::Query& query, const QString& select, const tZ72Opcions& parametres)
{
    query.SetSQL(select + QStringLiteral(" {LIMIT(1)}"));
    // Preparing comes before the parameters are set, and a select without parameters goes straight
    // to Open.
    if (parametres.Count() > 0 && !query.Prepare())
        throw Exception(query.LastError().message);
    for (const tZ72Opcio& opcio : parametres.fOpcions)
        query.SetParam(opcio.Clau, PerDal(opcio.Valor));
    if (!query.Open())
        throw Exception(query.LastError().message);
    return !query.Eof();
}

// Puts ";\n" between sentences and none after the last. With ometBuides, "A", "", "B" gives
// "A;\nB"; without it the blank stays as an empty sentence, "A;\n;\nB". A blank skipped at the
// front still counts as the first, so the next sentence gets its separator.
QString UneixSentencies(const QStringList& sentencies, bool ometBuides)
{
    QString text;
    bool primera = true;
    for (const QString& sentencia : sentencies) {
        if (ometBuides && sentencia.trimmed().isEmpty()) {
            primera = false;
            continue;
        }
        if (!primera)
            text += QStringLiteral(";\n");
        text += sentencia;
        primera = false;
    }
    return text;
}

// The index of the quote that closes the quoted text opened at parInici (a doubled quote is
// part of the text); the text's size when it is not closed.
qsizetype FiCometes(const QString& parText, qsizetype parInici)
{
    const QChar cometa = parText.at(parInici);
    qsizetype j = parInici + 1;
    while (j < parText.size()) {
        if (parText.at(j) != cometa) {
            ++j;
            continue;
        }
        // In 'a''b' the quotes at 2 and 3 are a pair, so the search goes on at 4 and returns 5,
        // the closing one.
        if (j + 1 < parText.size() && parText.at(j + 1) == cometa) {
            j += 2;
            continue;
        }
        return j;
    }
    return parText.size();
}

}  // namespace

// Runs the sentences as one script, with the parameters set once for all of it. A transaction
// passed in is neither committed nor rolled back here, so after a false result the caller must
// decide what to do with it; with none, one is opened and ended here.
bool ExecutaSQLAmbParametresTransaccio(dal::Transaction* parTransaccio, const QStringList& parSentencies,
                                       const tZ72Opcions& parParametres, dal::Connection* parConnexio)
{
    try {
        dal::Connection& connexio = ConnexioODefecte(parConnexio);
        // Declared before the script, which is given a pointer to it, so that it is destroyed
        // after the script.
        std::unique_ptr<dal::Transaction> propia;
        if (!parTransaccio)
            propia = std::make_unique<dal::Transaction>(connexio);
        dal::Script script(connexio, parTransaccio ? parTransaccio : propia.get());
        for (const tZ72Opcio& opcio : parParametres.fOpcions)
            script.SetParam(opcio.Clau, PerDal(opcio.Valor));
        const bool ok = script.Execute(UneixSentencies(parSentencies, false));
        if (propia)
            return ok ? propia->Commit() : (propia->Rollback(), false);
        return ok;
    } catch (...) {
        return false;
    }
}

bool ExecutaSQLAmbParametres(const QStringList& parSentencies, const tZ72Opcions& parParametres,
                             dal::Connection* parConnexio)
{
    return ExecutaSQLAmbParametresTransaccio(nullptr, parSentencies, parParametres, parConnexio);
}

// Runs a script without parameters in a transaction of its own, leaving out blank sentences. The
// last argument is a negative: false makes the script ignore errors of its drops, true lets them
// fail it and roll the work back.
bool ExecutaScriptSQL(const QStringList& parSentencies, dal::Connection* parConnexio, bool parNoIgnorarErrorsDrop)
{
    try {
        dal::Connection& connexio = ConnexioODefecte(parConnexio);
        dal::Transaction transaccio(connexio);
        dal::Script script(connexio, &transaccio);
        script.SetIgnoreDropErrors(!parNoIgnorarErrorsDrop);
        if (!script.Execute(UneixSentencies(parSentencies, true))) {
            transaccio.Rollback();
            return false;
        }
        return transaccio.Commit();
    } catch (...) {
        return false;
    }
}

// Turns d'or into 'd''or', and an empty text into two quotes. The result already has its outer
// quotes, so the caller adds none.
QString CometesSQL(const QString& parText)
{
    QString text = parText;
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Hides the quoted parts of a sentence: A='x' AND B="y" AND C=5 becomes A='***' AND B="***" AND
// C=5. Numbers stay readable, double-quoted names are hidden too, and the mask has the same length
// whatever the text was.
QString EmmascaraLiteralsSQL(const QString& parSentencia)
{
    QString r;
    r.reserve(parSentencia.size());
    for (qsizetype i = 0; i < parSentencia.size(); ++i) {
        const QChar c = parSentencia.at(i);
        r += c;
        if (c != u'\'' && c != u'"')
            continue;
        const qsizetype j = FiCometes(parSentencia, i);
        r += QStringLiteral("***");
        // A quote left open gets no closing one; j is then the text's size and the loop ends.
        if (j < parSentencia.size())
            r += c;
        i = j;
    }
    return r;
}

void DonaPrimeraFila(const QString& parSelect, dal::Connection* parConnexio, tZ72ArrayOfVariant& parValors)
{
    DonaPrimeraFilaAmbParametres(parSelect, tZ72Opcions(), parConnexio, parValors);
}

// Gives the first row's values in column order. The list is emptied first, so nothing from an
// earlier call remains when there is no row.
void DonaPrimeraFilaAmbParametres(const QString& parSelect, const tZ72Opcions& parParametres,
                                  dal::Connection* parConnexio, tZ72ArrayOfVariant& parValors)
{
    parValors.clear();
    dal::Connection& connexio = ConnexioODefecte(parConnexio);
    if (!connexio.Connected())
        return;
    dal::Query query(connexio);
    if (!ObraPrimeraFila(query, parSelect, parParametres))
        return;
    for (int i = 0; i < query.FieldCount(); ++i)
        parValors.append(DeDal(query.Value(i)));
}

// Like the read above, but each value is kept under its column name. Other blobs are read only
// with parAmbMemos; without it they are left out altogether, so the caller finds no entry for
// them, not a Null.
void DonaPrimeraFilaComOpcions(const QString& parSelect, const tZ72Opcions& parParametres,
                               dal::Connection* parConnexio, tZ72Opcions& parValors, bool parAmbMemos)
{
    parValors.Clear();
    dal::Connection& connexio = ConnexioODefecte(parConnexio);
    if (!connexio.Connected())
        return;
    dal::Query query(connexio);
    if (!ObraPrimeraFila(query, parSelect, parParametres))
        return;
    // As fPosaValorOpcio would put them one by one (a repeated name keeps its first place and
    // takes the last value), without looking every name up in the list: a row of a wide table
    // has a hundred columns or more.
    QHash<QString, qsizetype> posicions;
    posicions.reserve(query.FieldCount());
    QList<tZ72Opcio>& valors = parValors.fOpcions;
    for (int i = 0; i < query.FieldCount(); ++i) {
        const QString nom = query.FieldName(i);
        QVariant valor;
        // This column is read whatever parAmbMemos says, and a null in it becomes an empty text
        // instead of the program's Null.
        if (nom.compare(QLatin1String("OBSERVACIO"), Qt::CaseInsensitive) == 0)
            valor = query.IsNull(i) ? QString() : dal::MemoText(query.Value(i));
        else if (!EsBlob(query.Field(i).type) || parAmbMemos)
            valor = DeDal(query.Value(i));
        else
            continue;
        // Names that differ only in case share one key. For columns A, B, a the list holds A and
        // B, with A carrying the third column's value under its first spelling.
        const QString clau = nom.toCaseFolded();
        const auto it = posicions.constFind(clau);
        if (it == posicions.cend()) {
            posicions.insert(clau, valors.size());
            valors.append(tZ72Opcio{nom, valor});
        } else {
            valors[*it].Valor = valor;
        }
    }
}

// Gives year, month and day padded with zeros, so 5 March 2024 is 2024-03-05 whatever the locale.
QString DataSQL(bool parAmbCometes, const QDate& parData)
{
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(parData.year(), 4, 10, QLatin1Char('0'))
                             .arg(parData.month(), 2, 10, QLatin1Char('0'))
                             .arg(parData.day(), 2, 10, QLatin1Char('0'));
    return parAmbCometes ? u'\'' + text + u'\'' : text;
}

// Wraps a field that admits nulls so that a null reads as a neutral value: 0 for a number without
// decimals, 0.00 for one with two, '' for the other types. Dates keep their bare name, as an empty
// text is no date, and so do fields that admit no nulls.
QString CampAmbCoalesce(const tZ72DefinicioCamp& parCamp)
{
    if (parCamp.Constraints != tcAdmetNull || parCamp.Tipus == tData || parCamp.Tipus == tDataHora)
        return parCamp.NomCamp;
    QString defecte = QStringLiteral("''");
    if (EsTipusDadaNumeric(parCamp.Tipus))
        defecte = parCamp.Decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(parCamp.Decimals, u'0');
    return QStringLiteral("COALESCE(") + parCamp.NomCamp + u',' + defecte + u')';
}

// Replaces each field name of the given table in an expression with its CampAmbCoalesce form and
// copies the rest as it is. Names must come without a table prefix, because a name after a dot is
// replaced like any other. parNumTaula must be a valid index of the table list.
QString AfegeixCoalesceCampsNuls(const QString& parExpressio, int parNumTaula)
{
    const tZ72DefinicioCamps& camps = GLOB().ThreadPrincipal->Taules.at(size_t(parNumTaula)).DefCamps;
    // Whole names only, and never inside a quoted literal or name.
    QString expressio;
    const QString& t = parExpressio;
    auto esNom = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t.at(i);
        if (c == u'\'' || c == u'"' || c == u'`') {
            // For an unclosed quote FiCometes returns the size, and one more would pass the end;
            // the limit makes the rest of the text be copied as it stands.
            const qsizetype j = std::min(FiCometes(t, i) + 1, t.size());
            expressio += t.mid(i, j - i);
            i = j;
            continue;
        }
        if (esNom(c)) {
            qsizetype j = i;
            while (j < t.size() && esNom(t.at(j)))
                ++j;
            const QString nom = t.mid(i, j - i);
            // A run that begins with a digit is a number, so it is not looked up as a field.
            const int index = c.isDigit() ? -1 : camps.IndexOf(nom);
            expressio += index >= 0 && camps.Items(index) ? CampAmbCoalesce(*camps.Items(index)) : nom;
            i = j;
            continue;
        }
        expressio += c;
        ++i;
    }
    return expressio;
}
