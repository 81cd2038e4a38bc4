/*
 * Finds agreed and quantity-scale prices in KDAPE and KDBAR, and works out what a recipe article
 * costs from KDART and KDESC. The price lookups clear their output row first, so an early return
 * or a failed match leaves it empty. The cost side is recursive: Cost reads the article,
 * CostANivell remembers one result per article and level, and AcumulaValorsEscandall walks the
 * lines and returns to CostANivell for components that are recipes themselves. Both caches live as
 * long as their tKDCostEscandall object and are not refreshed, so a price changed meanwhile is
 * seen only by a new object.
 */
#include "KD.Defs.Funcions.Vecl1.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

// The result can still be null when no GLOB exists, so the option and connection tests in the
// callers must stay ahead of any use of the connection.
tZ72DadesDeThread* Context(tZ72DadesDeThread* thread)
{
    if (thread)
        return thread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Null, or a blank text (what a name/value list gives for a name it does not hold).
bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Codes read from CHAR columns come back padded.
QString SenseBlancsFinals(QString codi)
{
    // Only trailing blanks go. The result is both a cache key and a bound value, so a padded and
    // an unpadded form of one code would otherwise be read and costed twice.
    while (codi.endsWith(u' '))
        codi.chop(1);
    return codi;
}

bool SenseArticle(const QString& codi)
{
    return codi.isEmpty() || codi == QLatin1String("0");
}

bool EsUbicacioSenseEstoc(const QString& ubicacio)
{
    return ubicacio == QLatin1String("00000") || ubicacio == QLatin1String("00 00");
}

// Raises the query's error as the one-row helpers do.
[[noreturn]] void ErrorConsulta(const dal::Query& q)
{
    throw Exception(q.LastError().message);
}

}  // namespace

void BuscaPreuEspecial(const QString& codi, const QVariant& numClientProveidor, int costat, const tZ72Opcions& valorsArticle,
                       const tZ72Opcions& valorsClientProveidor, tZ72ArrayOfVariant& fila, tZ72DadesDeThread* thread)
{
    fila.clear();
    thread = Context(thread);
    if (!PreusEspecialsActius(thread) || SenseArticle(codi))
        return;
    const bool vendes = costat == 1;
    tZ72Opcions p;
    p.fPosaValorOpcio(QStringLiteral("codi"), codi);
    p.fPosaValorOpcio(QStringLiteral("numclipro"), numClientProveidor);
    const QVariant seccio = valorsArticle.fBuscaValorOpcio(QStringLiteral("A_SECCION"));
    p.fPosaValorOpcio(QStringLiteral("numsecc"), EsNul(seccio) ? QVariant(-1) : seccio);
    // The group is bound for sales only, because the purchase statement has no branch that names
    // :grup. A customer without a group binds null, and since an SQL equality with null holds for
    // no row, branches 2 and 4 then find nothing.
    if (vendes) {
        const QVariant grup = valorsClientProveidor.fBuscaValorOpcio(QStringLiteral("C_GRUPO"));
        p.fPosaValorOpcio(QStringLiteral("grup"), EsNul(grup) ? VariantNull() : grup);
    }
    const QString part = vendes ? QStringLiteral(" AND (Q_NUM_CLI=:numclipro)") : QStringLiteral(" AND (Q_NUM_PRO=:numclipro)");
    const QString crlf = QStringLiteral("\r\n");
    QStringList selects;
    // Each branch carries its rank as a constant column. The rank survives the UNION and drives
    // the final ORDER BY, so the first row read is the most specific agreement; purchases use
    // ranks 1 and 3 only.
    auto afegeix = [&](int ordre, const QString& where) {
        selects << QStringLiteral("SELECT %1 AS ORDEN,Q_PRECIO,Q_DTO,Q_REF_PROV").arg(ordre) + crlf
                       + QStringLiteral("FROM KDAPE") + crlf + where;
    };
    afegeix(1, QStringLiteral("WHERE (Q_CODIGO=:codi) ") + part);
    if (vendes)
        afegeix(2, QStringLiteral("WHERE (Q_CODIGO=:codi) AND (Q_GRUPO=:grup)"));
    afegeix(3, QStringLiteral("WHERE (Q_SECCION=:numsecc) ") + part);
    if (vendes)
        afegeix(4, QStringLiteral("WHERE (Q_SECCION=:numsecc) AND (Q_GRUPO=:grup)"));
    const QString sql = QStringLiteral("SELECT * FROM") + crlf + QStringLiteral("(") + crlf
                        + selects.join(crlf + QStringLiteral("UNION") + crlf) + crlf + QStringLiteral(") AS TABLA1") + crlf
                        + QStringLiteral("ORDER BY ORDEN");
    DonaPrimeraFilaAmbParametres(sql, p, &thread->GetConnexioEmpresa(), fila);
}

void BuscaPreuBarem(const QString& codi, int costat, int tarifa, Money quantitat, bool& hiHaBarems, tZ72ArrayOfVariant& fila,
                    tZ72DadesDeThread* thread)
{
    fila.clear();
    hiHaBarems = false;
    thread = Context(thread);
    if (costat != 1 || !BaremsActius(thread) || SenseArticle(codi))
        return;
    const int nivell = tarifa == 4 ? 1 : tarifa == 5 ? 2 : tarifa;
    tZ72Opcions p;
    p.fPosaValorOpcio(QStringLiteral("codi"), codi);
    p.fPosaValorOpcio(QStringLiteral("pv"), nivell);
    // The sign is dropped so that a return is priced on the same scale as the sale: -12 looks for
    // 12 and, with scales starting at 1, 10 and 50, takes the one starting at 10.
    p.fPosaValorOpcio(QStringLiteral("cant"), QVariant::fromValue(quantitat < Money() ? -quantitat : quantitat));
    const QString crlf = QStringLiteral("\r\n");
    DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT B_PRECIO,B_DTO,B_CANTIDAD") + crlf + QStringLiteral("FROM KDBAR") + crlf
                                     + QStringLiteral("WHERE (B_CODIGO=:codi) AND ((B_PV=:pv) OR (B_PV=0)) AND (B_CANTIDAD<=:cant)")
                                     + crlf + QStringLiteral("ORDER BY B_CANTIDAD DESC"),
                                 p, &thread->GetConnexioEmpresa(), fila);
    hiHaBarems = true;
    // No row may mean that the article has no scales or that the quantity is below the first one.
    // The second statement ignores level and quantity to tell these apart: with a single scale
    // from 10 and a quantity of 5, the row stays empty but hiHaBarems stays true.
    if (fila.isEmpty()) {
        tZ72Opcions pc;
        pc.fPosaValorOpcio(QStringLiteral("codi"), codi);
        tZ72ArrayOfVariant algun;
        DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT B_PRECIO") + crlf + QStringLiteral("FROM KDBAR") + crlf
                                         + QStringLiteral("WHERE (B_CODIGO=:codi)"),
                                     pc, &thread->GetConnexioEmpresa(), algun);
        hiHaBarems = !algun.isEmpty();
    }
}

Money ValorComponentEscandall(int merma, Money preu, Money quantitat, tZ72DadesDeThread* thread)
{
    // Waste is a whole percentage added to the quantity before pricing: 2 units with 10 waste at a
    // price of 3 give 2 + 20 / 100 = 2.2, then 6.6. Rounding comes last, on the value.
    const Money ambMerma = quantitat + DivideixMoneda(MultiplicaMoneda(quantitat, Money::fromInteger(merma)), Money::fromInteger(100));
    return ArrodoneixMoneda(DonaDecimalsQuantitat(Context(thread)), MultiplicaMoneda(ambMerma, preu));
}

tKDCostEscandall::tKDCostEscandall(tZ72DadesDeThread* thread) : fThread(Context(thread)) {}

// The reference points into fArticles and holds only until the next insertion, which may move the
// entries. An article that is not found, or that is asked for with no company connected, is
// remembered too, with existeix false and price zero.
const tKDCostEscandall::Article& tKDCostEscandall::LlegeixArticle(const QString& codi)
{
    if (auto it = fArticles.constFind(codi); it != fArticles.constEnd())
        return *it;
    Article a;
    if (EmpresaConnectada(fThread)) {
        dal::Connection& c = fThread->GetConnexioEmpresa();
        dal::Query q(c, QStringLiteral("SELECT A_P_COMPRA, A_UBICACIO FROM KDART WHERE A_CODIGO=:codi"));
        q.SetParam(QStringLiteral("codi"), codi);
        ++fSentencies;
        if (!q.Open())
            ErrorConsulta(q);
        if (!q.Eof()) {
            a.existeix = true;
            a.preuCompra = VariantAMoneda(q.Value(0));
            if (EsUbicacioSenseEstoc(q.Value(1).toString())) {
                // The recipe lines, in the order the database gives; an article with none is
                // costed by its card.
                dal::Query l(c, QStringLiteral("SELECT E_COD_SIM, E_CANT_SIM, E_MERMA FROM KDESC WHERE E_COD_COM=:codi"));
                l.SetParam(QStringLiteral("codi"), codi);
                ++fSentencies;
                if (!l.Open())
                    ErrorConsulta(l);
                for (; !l.Eof(); l.Next())
                    a.linies.append({SenseBlancsFinals(l.Value(0).toString()), VariantAMoneda(l.Value(1)), l.Value(2).toInt()});
                // Separates a failed fetch from the normal end of the lines. The exception leaves
                // before the insert below, so a partly read recipe is not cached.
                if (l.LastError().isError())
                    ErrorConsulta(l);
                a.esEscandall = !a.linies.isEmpty();
            }
        }
    }
    return *fArticles.insert(codi, a);
}

void tKDCostEscandall::AcumulaValorsEscandall(int nivell, const QString& codi, Money& cost)
{
    // This is a copy on purpose: the loop reads further articles into the same hash, which could
    // invalidate a reference while its lines are being walked.
    const Article a = LlegeixArticle(codi);
    for (const Article::Linia& linia : a.linies) {
        Money preu;
        const Article& component = LlegeixArticle(linia.component);
        // Past level 9 a recipe keeps the zero price set above, which also ends the recursion when
        // a recipe contains itself. The component reference must not be read after CostANivell,
        // since that call may insert articles.
        if (component.esEscandall && nivell + 1 <= 9)
            preu = CostANivell(linia.component, nivell + 1);
        else if (!component.esEscandall)
            preu = component.preuCompra;
        cost += ValorComponentEscandall(linia.merma, preu, linia.quantitat, fThread);
    }
}

Money tKDCostEscandall::CostANivell(const QString& codi, int nivell)
{
    // The level is part of the key because the depth limit makes the cost depend on it: the same
    // recipe may be fully expanded at level 1 and cut short at level 8.
    const QString clau = QString::number(nivell) + u'|' + codi;
    if (auto it = fCostos.constFind(clau); it != fCostos.constEnd())
        return *it;
    Money cost;
    AcumulaValorsEscandall(nivell, codi, cost);
    fCostos.insert(clau, cost);
    return cost;
}

Money tKDCostEscandall::Cost(const QString& codi)
{
    const Article& a = LlegeixArticle(codi);
    if (!a.existeix)
        return Money();
    if (!a.esEscandall)
        return a.preuCompra;
    return CostANivell(codi, 0);
}

Money CalculaCostEscandall(const QString& codi, tZ72DadesDeThread* thread)
{
    // The calculator is local, so nothing is remembered between calls; to cost many articles, one
    // shared tKDCostEscandall avoids reading common components again.
    tKDCostEscandall cost(thread);
    return cost.Cost(codi);
}

void AcumulaValorsEscandall(int nivell, const QString& codi, Money& cost, tZ72DadesDeThread* thread)
{
    tKDCostEscandall calcul(thread);
    calcul.AcumulaValorsEscandall(nivell, codi, cost);
}
