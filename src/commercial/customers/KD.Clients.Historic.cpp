/*
 * Builds the text of a customer's movements query, reads two yearly totals over a connection the
 * caller has opened, and sorts series into letter groups; the functions share no state.
 */
#include "KD.Clients.Historic.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

QString SQLMovimentsClient(int parClient, bool parMultiMagatzem)
{
    // Warehouse 0 becomes an empty text; without several warehouses the column is a constant, so
    // ALMACEN is in the result either way.
    const QString magatzem =
        parMultiMagatzem ? QStringLiteral("{fn IIF(L_ALMACEN_E=0,'',L_ALMACEN_E)}") : QStringLiteral("''");
    return QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                          "L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, L_ST_STOCK, ")
           + magatzem + QStringLiteral(" AS ALMACEN FROM KDLIN WHERE L_NUM_CLI=") + QString::number(parClient);
}

bool ResumAnyAnterior(dal::Connection& parConnexio, int parClient, Money& parFacturacio, Money& parBenefici)
{
    // Cleared before the first exit, so a false return never leaves amounts from an earlier
    // customer.
    parFacturacio = Money();
    parBenefici = Money();
    if (!parConnexio.Connected())
        return false;
    dal::Query q(parConnexio, QStringLiteral("SELECT C_FAC_ANUA, C_BENEFI FROM KDCLI WHERE C_NUMERO = :n {LIMIT(1)}"));
    q.SetParam(QStringLiteral("n"), parClient);
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof())
        return false;
    parFacturacio = VariantAMoneda(q.Value(0));
    parBenefici = VariantAMoneda(q.Value(1));
    q.Close();
    return true;
}

char ParellConnexioSerie(const QString& parSerie)
{
    const QString s = parSerie.trimmed();
    if (s.isEmpty() || s == QLatin1String("A"))
        return 'A';
    if (s == QLatin1String("_"))
        return 'N';
    // Only one capital letter passes: "C" gives 'B', while "c" or "AB" falls through to 0.
    if (s.size() == 1 && s.at(0) >= u'B' && s.at(0) <= u'Z')
        return 'B';
    return 0;
}

