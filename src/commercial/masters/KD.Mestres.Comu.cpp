/*
 * Runs a one-row SELECT for the other master-file rules and gives back its first value or whether
 * a row came. Both reads open the query through one helper, which turns an engine failure into an
 * exception.
 */
#include "KD.Mestres.Comu.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

namespace {

void ObreFila(dal::Query& parQuery, const QString& parSelect, const QVariantMap& parParametres)
{
    // The limit is appended as text, so the SELECT passed in must not bring its own.
    parQuery.SetSQL(parSelect + QStringLiteral(" {LIMIT(1)}"));
    for (auto it = parParametres.cbegin(); it != parParametres.cend(); ++it)
        parQuery.SetParam(it.key(), it.value());
    if (!parQuery.Open())
        throw Exception(parQuery.LastError().message);
}

}  // namespace

QVariant PrimerValor(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres)
{
    dal::Query query(parConnexio);
    ObreFila(query, parSelect, parParametres);
    const QVariant valor = query.Eof() ? QVariant() : query.Value(0);
    query.Close();
    return valor;
}

bool HiHaFila(dal::Connection& parConnexio, const QString& parSelect, const QVariantMap& parParametres)
{
    dal::Query query(parConnexio);
    ObreFila(query, parSelect, parParametres);
    const bool hiHa = !query.Eof();
    query.Close();
    return hiHa;
}
