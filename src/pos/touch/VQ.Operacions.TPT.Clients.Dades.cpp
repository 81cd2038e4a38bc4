/*
 * Numbers, creates and completes new customers in KDCLI, and builds the SQL text of the touch
 * searches. A new customer goes through NumeroClientProposat, then CreaClientNou, whose resulting
 * number is the row GravaDadesClientNou updates, so the row must exist before its data is written.
 * The search functions run nothing: they return a statement and fill the caller's parameter map,
 * which has to be bound to that same statement. Typed text travels only in those parameters, while
 * table and column names are joined into the SQL.
 */
#include "VQ.Operacions.TPT.Clients.Dades.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"

namespace tpt {

int NumeroClientProposat(dal::Connection& parConnexio)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
    // MAX over an empty table still returns one row, holding NULL, so Eof alone would not detect
    // that case.
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return 1;
    return q.Value(0).toInt() + 1;
}

namespace {
bool NumeroOcupat(dal::Connection& parConnexio, int parNumero)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=:n"));
    q.SetParam(QStringLiteral("n"), parNumero);
    return q.Open() && !q.Eof();
}
}  // namespace

// The proposal may be out of date by the time the row is inserted, so the insertion itself decides
// who gets the number. If 120 is proposed and other workstations have taken 120 and 121, the third
// attempt creates 122.
tResultatClientNou CreaClientNou(dal::Connection& parConnexio, int parProposat, const tCreaClient& parCrea,
                                 int parMaxIntents)
{
    tResultatClientNou r;
    // Numbering starts at 1, so a zero or negative proposal is raised to it.
    int numero = std::max(1, parProposat);
    for (int intent = 0; intent < parMaxIntents; ++intent, ++numero) {
        QString error;
        if (parCrea(numero, error)) {
            r.Numero = numero;
            return r;
        }
        // Looked up only after a failed creation, to tell a collision from a real error. When the
        // number is not found in use, trying the next one would only repeat the same failure, so
        // the loop ends with its reason.
        if (!NumeroOcupat(parConnexio, numero)) {
            r.Error = error.isEmpty() ? QStringLiteral("No se ha podido crear el cliente %1.").arg(numero) : error;
            return r;
        }
    }
    r.Error = QStringLiteral("No se ha encontrado un número libre para el cliente tras %1 intentos.").arg(parMaxIntents);
    return r;
}

bool GravaDadesClientNou(dal::Connection& parConnexio, int parNumero, const tDadesClientNou& d, QString& parError)
{
    QString sql = QStringLiteral(
        "UPDATE KDCLI SET C_IDIOMA=:pC_IDIOMA, C_EMPRESA=:pC_EMPRESA, C_DOMICIL=:pC_DOMICIL, C_NIF=:pC_NIF, "
        "C_LOCALID=:pC_LOCALID, C_TELEFONO=:pC_TELEFONO, C_DTO_GRAL=:pC_DTO_GRAL, C_DTO_PP=:pC_DTO_PP, "
        "C_REM_BCO=:pC_REM_BCO, C_FOR_PAGO=:pC_FOR_PAGO, C_SIS_FACT=:pC_SIS_FACT");
    QVariantMap p = {{QStringLiteral("pC_IDIOMA"), d.Idioma},
                     {QStringLiteral("pC_EMPRESA"), d.Empresa},
                     {QStringLiteral("pC_DOMICIL"), d.Domicili},
                     {QStringLiteral("pC_NIF"), d.NIF},
                     {QStringLiteral("pC_LOCALID"), d.Localitat},
                     {QStringLiteral("pC_TELEFONO"), d.Telefon},
                     {QStringLiteral("pC_DTO_GRAL"), d.Dto},
                     {QStringLiteral("pC_DTO_PP"), d.PP},
                     {QStringLiteral("pC_REM_BCO"), d.Remesa},
                     {QStringLiteral("pC_FOR_PAGO"), d.FormaPago.trimmed()},
                     {QStringLiteral("pC_SIS_FACT"), d.SisFact},
                     {QStringLiteral("pC_NUMERO"), parNumero}};
    // The series column joins the statement only for invoices; with 9 or 0 the value already in
    // the row stays untouched. The placeholder and its parameter are added together so that the
    // SQL and the map keep matching.
    if (d.SisFact != 9 && d.SisFact != 0) {
        sql += QStringLiteral(", C_SER_FAC=:pC_SER_FAC");
        p.insert(QStringLiteral("pC_SER_FAC"), d.SerFac);
    }
    sql += QStringLiteral(" WHERE C_NUMERO=:pC_NUMERO");
    // A transaction already opened by the caller is joined, not nested: in that case this function
    // neither commits nor rolls back, and after a false result the caller must decide.
    const bool propia = !parConnexio.InTransaction();
    if (propia && !parConnexio.StartTransaction()) {
        parError = parConnexio.LastError().message;
        return false;
    }
    // An UPDATE that matches no row is not an engine error, so the affected count is checked too;
    // with no engine message the customer is reported as missing.
    if (!parConnexio.ExecSQL(sql, p) || parConnexio.RowsAffected() != 1) {
        parError = parConnexio.LastError().message;
        if (parError.isEmpty())
            parError = QStringLiteral("El cliente %1 no existe.").arg(parNumero);
        if (propia)
            parConnexio.Rollback();
        return false;
    }
    if (propia && !parConnexio.Commit()) {
        parError = parConnexio.LastError().message;
        return false;
    }
    return true;
}

// Only the first non-blank character counts: "2 xxx" is a delivery note, "b" an invoice of series
// "B", and "X" or an empty entry an invoice of series "A".
tTipusDocumentClient TipusDocumentDeEntrada(const QString& parEntrada)
{
    const QString t = parEntrada.trimmed();
    const QChar c = t.isEmpty() ? QChar() : t.at(0).toUpper();
    if (c == QLatin1Char('1'))
        return {0, {}};
    if (c == QLatin1Char('2'))
        return {1, {}};
    const bool serieValida = c >= QLatin1Char('A') && c <= QLatin1Char('U');
    return {2, serieValida ? QString(c) : QStringLiteral("A")};
}

// The result holds at least the two fixed columns, which SQLCercaClients relies on when it orders
// by the first one. Starting with them in the list also lets the repeat check drop them from the
// stored names.
QStringList ColumnesCercaClients(const QStringList& parGuardades, const tZ72DefTaula& parTaula)
{
    QStringList r = {QStringLiteral("C_NUMERO"), QStringLiteral("C_EMPRESA")};
    for (const QString& g : parGuardades) {
        const QString nom = g.trimmed().toUpper();
        const int i = parTaula.DefCamps.IndexOf(nom);
        if (i < 0 || !parTaula.DefCamps.Items(i) || r.contains(nom))
            continue;
        // The name as the dictionary writes it (a stored name can never carry anything else).
        r << parTaula.DefCamps.Items(i)->NomCamp.toUpper();
    }
    return r;
}

QString PatroComencaPer(const QString& parText)
{
    // Wildcards typed are taken literally.
    QString patro = parText.toUpper();
    // The escape character must be doubled first; done later, it would double the "!" just placed
    // before "%" and "_". "a_5%" becomes "A!_5!%" plus the final "%".
    patro.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return patro + QLatin1Char('%');
}

QString SQLCercaDuesColumnes(const QString& parTaula, const QStringList& parColumnes, int parColumna, int parLongitud,
                             const QString& parText, bool parFiltra, QVariantMap& parParametres)
{
    QString sql = QStringLiteral("SELECT %1,%2 FROM %3").arg(parColumnes.value(0), parColumnes.value(1), parTaula);
    const QString text = parText.toUpper();
    if (!text.isEmpty() && parFiltra) {
        // With a length of 6, "abc" searches LIKE "ABC%", while "abcdefg" is cut and compared for
        // equality with "ABCDEF". A length of 0 or less means unknown and always takes the LIKE
        // branch.
        if (parLongitud > 0 && text.size() >= parLongitud) {
            sql += QStringLiteral(" WHERE %1=:t").arg(parColumnes.value(parColumna));
            parParametres.insert(QStringLiteral("t"), text.left(parLongitud));
        } else {
            sql += QStringLiteral(" WHERE UPPER(%1) LIKE :t ESCAPE '!'").arg(parColumnes.value(parColumna));
            parParametres.insert(QStringLiteral("t"), PatroComencaPer(text));
        }
    }
    // The order applies with or without a filter, so parColumna must be a valid index of
    // parColumnes even when parFiltra is false.
    return sql + QStringLiteral(" ORDER BY ") + parColumnes.value(parColumna);
}

QString SQLCercaClients(const QStringList& parColumnes, const tZ72DefTaula& parTaula,
                        const QList<tFiltreCerca>& parFiltres, QVariantMap& parParametres)
{
    QString sql = QStringLiteral("SELECT ") + parColumnes.join(QLatin1Char(',')) + QStringLiteral(" FROM KDCLI");
    QStringList condicions;
    for (const tFiltreCerca& f : parFiltres) {
        // The column name ends up inside the SQL text, so a filter has to name a selected column
        // and also be found in the dictionary, whose own spelling is the one written.
        if (f.Text.isEmpty() || !parColumnes.contains(f.Columna))
            continue;
        const int i = parTaula.DefCamps.IndexOf(f.Columna);
        const tZ72DefinicioCamp* c = i < 0 ? nullptr : parTaula.DefCamps.Items(i);
        if (!c)
            continue;
        // Named after the conditions already accepted, not the filter's position, so skipped
        // filters leave no gaps: if the first of three is skipped, the others bind as f0 and f1.
        const QString p = QStringLiteral("f%1").arg(condicions.size());
        // Numeric columns are not filtered: the grid moves to the first row not below the number.
        if (EsTipusDadaNumeric(c->Tipus))
            continue;
        if (c->Longitud > 0 && f.Text.size() >= c->Longitud) {
            condicions << QStringLiteral("%1=:%2").arg(c->NomCamp, p);
            parParametres.insert(p, f.Text.left(c->Longitud));
        } else {
            condicions << QStringLiteral("UPPER(%1) LIKE :%2 ESCAPE '!'").arg(c->NomCamp, p);
            parParametres.insert(p, PatroComencaPer(f.Text));
        }
    }
    if (!condicions.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + parColumnes.first();
    return sql;
}

}  // namespace tpt
