/*
 * Works out whether a quantity typed on a sales line for one size and colour child calls for a
 * stock warning, and gathers the figures that go with it. One read of KDART finds the child by its
 * sort key and brings its stock, pending and minimum amounts. These go through the warehouse test
 * or the available and minimum test, which gives a level, and the level is then combined with a
 * last test on the total stock. Nothing is written to the database.
 */
#include "KD.Tractaments.Articles.KDTCEQ.Estoc.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

namespace {

Money Import(const QVariant& v)
{
    if (v.isNull())
        return Money();
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    return Money::fromDouble(v.toDouble());
}

}  // namespace

bool TipusDocumentComprovaEstoc(int parTipusDocument) { return parTipusDocument >= 2 && parTipusDocument <= 4; }

tKDAvisEstocTallaColor ComprovaEstocTallaColor(tZ72DadesDeThread* parThread, const QString& parClauOrdre,
                                               Money parQuantitat, int parMagatzem)
{
    tKDAvisEstocTallaColor r;
    if (!parThread || !parThread->ConnexioEmpresa().Connected())
        return r;
    dal::Connection& c = parThread->ConnexioEmpresa();
    dal::Query q(c, QStringLiteral("SELECT A_CODIGO, A_UBICACIO, A_EXISTEN, A_SAL_PEND, A_STK_MIN, A_ENT_PEND FROM KDART "
                                   "WHERE A_OTALLCOL=:CodiOrdre"));
    q.SetParam(QStringLiteral("CodiOrdre"), parClauOrdre);
    if (!q.Open() || q.Eof()) {
        q.Close();
        return r;
    }
    r.Codi = q.Value(0).toString().trimmed();
    const QString ubicacio = q.Value(1).toString();
    r.Existencies = Import(q.Value(2));
    const Money sortidesPend = Import(q.Value(3));
    const Money minim = Import(q.Value(4));
    r.Pendent = Import(q.Value(5));
    q.Close();
    // An article at either of these locations leaves before a level is worked out, so Avisa stays
    // false. Its code, stock and pending receipts are already filled in; Disponible is still zero.
    if (ubicacio == QLatin1String("00000") || ubicacio == QLatin1String("00 00"))
        return r;
    r.Disponible = r.Existencies - sortidesPend;
    int nivell = 0;
    r.MultiMagatzem = MultiMagatzemActiu(parThread);
    if (r.MultiMagatzem) {
        nivell = DonaExistenciesArticle(parThread, r.Codi, parMagatzem) < parQuantitat ? 1 : 0;
        if (parMagatzem != 0) {
            dal::Query m(c, QStringLiteral("SELECT Y_EXISTEN FROM KDSMA WHERE Y_CODIGO = :CodiCompost AND "
                                           "Y_ALMACEN = :MagatzemLinia"));
            m.SetParam(QStringLiteral("CodiCompost"), r.Codi);
            m.SetParam(QStringLiteral("MagatzemLinia"), parMagatzem);
            r.EstocMagatzem = m.Open() && !m.Eof() ? Import(m.Value(0)) : Money();
            m.Close();
        } else {
            r.EstocMagatzem = r.Existencies;
        }
    } else if (r.Disponible < Money()) {
        nivell = 1;
    } else if (!minim.isZero() && minim > r.Disponible + parQuantitat) {
        // Stock 10, pending issues 4, quantity 3 and minimum 12: 6 is available and 12 > 6 + 3, so
        // the level is 2.
        nivell = 2;
    }
    // Level 0 is not enough to stay silent. With stock 10, pending issues 8, quantity 3 and no
    // minimum the level is 0, but 10 does not cover 8 + 3 and it warns.
    r.Avisa = !(nivell == 0 && r.Existencies >= sortidesPend + parQuantitat);
    return r;
}
