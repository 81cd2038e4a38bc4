/*
 * Checks a party's data and reads or copies rows tied to it in other tables. The functions are
 * independent and keep no state; each works on the connection or thread it is given. They report
 * in different ways, which callers must respect: the checks answer a text number with 0 for no
 * objection, the reads that open their own query throw Exception when it fails, and the copy of
 * special prices returns false with the engine's message. Table names, column names and whole
 * statements passed in become part of the SQL, so they must come from the program; values are
 * bound.
 */
#include "KD.Tercers.Regles.h"

#include "KD.Defs.Articles.h"
#include "KD.Mestres.Comu.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <QUrl>

QVariant NifRepetitTercer(dal::Connection& parConnexio, const QString& parTaula, const QString& parColumnaNumero,
                          const QString& parColumnaNif, const QString& parIDActual, const QString& parNif)
{
    bool ok = false;
    const int actual = parIDActual.trimmed().toInt(&ok);
    // Excluding the party's own number keeps it from being reported as its own duplicate. An ID
    // that is not a number, as for a party not yet stored, excludes -1 instead. With several
    // duplicates, the order makes the lowest number the answer.
    return PrimerValor(parConnexio,
                       QStringLiteral("SELECT %1 FROM %2 WHERE (%3=:nif) AND (%1<>:actual) ORDER BY %1")
                           .arg(parColumnaNumero, parTaula, parColumnaNif),
                       {{QStringLiteral("nif"), parNif}, {QStringLiteral("actual"), ok ? actual : -1}});
}

int ValidaVacances(const QDate& parInici, const QDate& parFi)
{
    const bool inici = parInici.isValid();
    const bool fi = parFi.isValid();
    // One date without the other is incomplete. Both missing is accepted, and so is a holiday that
    // starts and ends on the same day.
    if (inici != fi)
        return TextVacancesIncompletes;
    if (inici && parFi < parInici)
        return TextVacancesOrdre;
    return 0;
}

QString AdrecaWebObrible(const QString& parWeb)
{
    const QString web = parWeb.trimmed();
    if (web.isEmpty())
        return {};
    const qsizetype dosPunts = web.indexOf(u':');
    const qsizetype barra = web.indexOf(u'/');
    // A scheme is letters before a ":" that comes before any "/" ("localhost:8080" has none).
    bool teEsquema = dosPunts > 0 && (barra < 0 || dosPunts < barra);
    if (teEsquema) {
        const QString esquema = web.left(dosPunts);
        for (QChar c : esquema)
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
                teEsquema = false;
        const QString resta = web.mid(dosPunts + 1);
        // A digit right after the colon means a port: "localhost:8080" would otherwise be taken as
        // scheme "localhost" and refused below.
        if (teEsquema && !resta.isEmpty() && resta.at(0).isDigit())
            teEsquema = false;  // "host:8080/..."
        if (teEsquema) {
            const QString e = esquema.toLower();
            // Any other scheme, such as "mailto:" or "file:", gives an empty text, so only web
            // pages are opened.
            if (e != QLatin1String("http") && e != QLatin1String("https"))
                return {};
            const QUrl url(web);
            // An address that has its scheme is returned as typed, but only if a host can be read
            // from it.
            return url.isValid() && !url.host().isEmpty() ? web : QString();
        }
    }
    const QUrl url(QStringLiteral("http://") + web);
    return url.isValid() && !url.host().isEmpty() ? url.toString() : QString();
}

QVariantMap DadesVenedor(dal::Connection& parConnexio, int parNumeroVenedor)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT V_SER_FAC, V_ALMACEN, V_RUTA_ENV FROM KDVEN WHERE V_NUMERO=:pVENEDOR {LIMIT(1)}"));
    q.SetParam(QStringLiteral("pVENEDOR"), parNumeroVenedor);
    // A failed query throws, while a seller that does not exist gives an empty map, so the caller
    // can tell the two apart.
    if (!q.Open())
        throw Exception(q.LastError().message);
    QVariantMap r;
    if (!q.Eof()) {
        // A null series becomes an empty text; the other two values are passed on as read, null
        // included.
        r.insert(QStringLiteral("V_SER_FAC"), q.IsNull(0) ? QString() : q.Value(0).toString().trimmed());
        r.insert(QStringLiteral("V_ALMACEN"), q.Value(1));
        r.insert(QStringLiteral("V_RUTA_ENV"), q.Value(2));
    }
    q.Close();
    return r;
}

int MotiuNoEsborratTercer(dal::Connection& parConnexio, const QList<tKDUsTercer>& parTaules, int parNumero)
{
    // The first table with a row for the party decides the reason, so the order of parTaules sets
    // which one the user sees. Each statement must name its parameter :n.
    for (const tKDUsTercer& t : parTaules)
        if (HiHaFila(parConnexio, QString::fromLatin1(t.Sql), {{QStringLiteral("n"), parNumero}}))
            return t.Text;
    return 0;
}

bool CopiaPreusEspecials(tZ72DadesDeThread& parThread, const QString& parColumnaPart, int parOrigen, int parDesti,
                         QString* parError)
{
    // The party column is one of the two the table has: never a text from outside.
    const QString columna = parColumnaPart.compare(QLatin1String("Q_NUM_PRO"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Q_NUM_PRO")
                                : QStringLiteral("Q_NUM_CLI");
    QString camps;
    DonaLlistaCampsSenseClau(&parThread, parThread.QuinaTaulaEs(QStringLiteral("KDAPE")), camps);
    if (camps.trimmed().isEmpty())
        camps = QStringLiteral("Q_CODIGO,Q_SECCION,Q_NUM_CLI,Q_NUM_PRO,Q_GRUPO,Q_REF_PROV,Q_PRECIO,Q_DTO");
    // The SELECT list repeats the INSERT columns in the same order, with the target's number in
    // place of the party column: "Q_CODIGO,Q_NUM_CLI,Q_PRECIO" reads "Q_CODIGO,:VALOR,Q_PRECIO".
    // Prices the target already has are not removed; the copies are added to them.
    QStringList valors;
    for (const QString& c : camps.split(u',', Qt::SkipEmptyParts))
        valors << (c.trimmed().compare(columna, Qt::CaseInsensitive) == 0 ? QStringLiteral(":VALOR") : c.trimmed());
    dal::Connection& connexio = parThread.ConnexioEmpresa();
    dal::Transaction t(connexio);
    // The commit is part of the result, so a commit that fails is reported like a failed insert.
    const bool ok = connexio.ExecSQL(QStringLiteral("INSERT INTO KDAPE(") + camps + QStringLiteral(") SELECT ")
                                         + valors.join(u',') + QStringLiteral(" FROM KDAPE WHERE (") + columna
                                         + QStringLiteral("=:ORIGEN)"),
                                     {{QStringLiteral("VALOR"), parDesti}, {QStringLiteral("ORIGEN"), parOrigen}}, &t)
                    && t.Commit();
    if (!ok) {
        // The message is taken before the rollback, which is itself a call to the engine and could
        // replace the last error.
        if (parError)
            *parError = connexio.LastError().message;
        t.Rollback();
    }
    return ok;
}

QVariantMap DarrerDocumentTercer(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres)
{
    // Only the first row is read, so parSelect must sort the document wanted to the top. No row
    // gives an empty map.
    dal::Query q(parConnexio, parSelect);
    for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        throw Exception(q.LastError().message);
    QVariantMap r;
    if (!q.Eof())
        for (int i = 0; i < q.FieldCount(); ++i) {
            const QVariant v = q.Value(i);
            // Keys are upper-cased so that lookups do not depend on the engine's case, and texts
            // lose the blanks that pad fixed-width columns.
            r.insert(q.FieldName(i).toUpper(), v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
    q.Close();
    return r;
}
