/*
 * Builds the SQL that lists a supplier's document lines and interprets their channel and series
 * codes. The lines come either from one joined query or from a plain query on KDLIN whose rows a
 * second statement completes; both routes share the join text and the warehouse expression. The
 * other functions map a channel to the text shown, the number to open by or the access right, and
 * a series to its group. Nothing here runs a query.
 */
#include "KD.Proveidors.Historic.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DriverTypes.h"
#include "Z72.Core.SQL.h"

#include <QDateTime>

namespace {

QString MagatzemOperacions(bool parMultiMagatzem)
{
    // Warehouse 0 becomes an empty text; without multiple warehouses the column stays, always
    // empty, so the column list does not change.
    return parMultiMagatzem ? QStringLiteral("{fn IIF(L_ALMACEN_E=0,'',L_ALMACEN_E)}") : QStringLiteral("''");
}

// The article and the invoice a line shows beside it: one row at most of each (their keys).
const char* const kJoinsOperacions = "LEFT JOIN KDART ON (L_CODIGO = A_CODIGO) "
                                     "LEFT JOIN KDFAC ON ((F_CANAL = {SUBSTRING(L_CANAL,1,1)}) AND (L_SERIE = F_SERIE) "
                                     "AND (L_NUM_DOC = F_NUM_FAC))";

}  // namespace

QString SQLOperacionsProveidor(int parProveidor, bool parMultiMagatzem)
{
    return QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_CANTIDAD, "
                          "L_P_UNIT, L_ST_STOCK, F_NUM_FCO, ")
           + MagatzemOperacions(parMultiMagatzem) + QStringLiteral(" AS ALMACEN, A_REF_PROV FROM KDLIN ")
           + QLatin1String(kJoinsOperacions) + QStringLiteral(" WHERE L_NUM_PRO=") + QString::number(parProveidor);
}

QString SQLLiniesOperacionsProveidor(int parProveidor, bool parMultiMagatzem)
{
    return QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_FECH_DOC, L_CODIGO, L_DESCRIP, L_CANTIDAD, "
                          "L_P_UNIT, L_ST_STOCK, ")
           + MagatzemOperacions(parMultiMagatzem) + QStringLiteral(" AS ALMACEN FROM KDLIN WHERE L_NUM_PRO=")
           + QString::number(parProveidor);
}

// The joins use unqualified names, so the derived table must expose L_CODIGO, L_CANAL, L_SERIE and
// L_NUM_DOC. F_NUM_FCO comes after ALMACEN here but before it in the full query: read columns by
// name, not position.
QString ComplementsOperacionsProveidor()
{
    return QStringLiteral("SELECT L.*, F_NUM_FCO, A_REF_PROV FROM %FILES% L ") + QLatin1String(kJoinsOperacions);
}

const QStringList& CampsComplementsOperacions()
{
    static const QStringList camps{QStringLiteral("F_NUM_FCO"), QStringLiteral("A_REF_PROV")};
    return camps;
}

QString ReferenciaOperacio(const QString& parCanal, const QString& parSerie, const QVariant& parNumDoc,
                           const QVariant& parNumAlb, const QString& parNumFco)
{
    const QString canal = parCanal.trimmed();
    if (canal == QLatin1String("P3"))
        return parSerie.trimmed() + u'/' + parNumFco.trimmed();
    if (canal == QLatin1String("P2"))
        return parNumAlb.isNull() ? QString() : QString::number(parNumAlb.toLongLong());
    // A null number gives an empty text here, whereas NumeroDocumentOperacio turns it into "0".
    return parNumDoc.isNull() ? QString() : QString::number(parNumDoc.toLongLong());
}

QString NumeroDocumentOperacio(const QString& parCanal, const QVariant& parNumDoc, const QVariant& parNumAlb,
                               const QString& parNumFco)
{
    const QString canal = parCanal.trimmed();
    if (canal == QLatin1String("P3"))
        return parNumFco.trimmed();
    if (canal == QLatin1String("P2"))
        return QString::number(parNumAlb.toLongLong());
    return QString::number(parNumDoc.toLongLong());
}

int DretDocumentCompra(const QString& parCanal)
{
    const QString canal = parCanal.trimmed();
    if (canal == QLatin1String("P0"))
        return 39520;
    if (canal == QLatin1String("P1"))
        return 39521;
    if (canal == QLatin1String("P2"))
        return 39522;
    if (canal == QLatin1String("P3"))
        return 39523;
    return 0;
}

char GrupSerieProveidor(const QString& parSerie)
{
    const QString s = parSerie.trimmed();
    if (s.isEmpty() || s == QLatin1String("A"))
        return 'A';
    if (s == QLatin1String("_"))
        return 'N';
    // The comparison covers the whole text, case-sensitively: "C2" lies in the range and gives
    // 'B', while "I2" sorts after "I" and gives 0, as does "b".
    if (s >= QLatin1String("B") && s <= QLatin1String("I"))
        return 'B';
    return 0;
}
