/*
 * Values articles through their recipe trees in two ways. On demand, a recursion reads recipe
 * lines as it reaches each composite and keeps them for later calls; in bulk, every recipe is
 * loaded into memory, valued, and only then written back to KDART inside one transaction. Both
 * share the line amount formula, fall back to card prices at a cycle or at the depth limit, and
 * cache only values that no cycle cut has touched. They differ in what they follow: the bulk run
 * also goes down into composites whose card price it is about to write. A failed read throws in
 * the on-demand path, while the bulk run reports it in its result.
 */
#include "KD.Escandalls.Calcul.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Text.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <array>
#include <functional>

namespace {

// Without a thread, or with the setting absent, the answer is 0, so amounts are rounded to whole
// units.
int DecimalsPreu(tZ72DadesDeThread* parThread)
{
    if (!parThread)
        return 0;
    const QVariant v = parThread->ValorINI(QStringLiteral("I_DEC_PREC"));
    return v.isNull() || !v.isValid() ? 0 : TextAEnter(v.toString());
}

// The component amount of the calculation library with the price decimals read once.
Money Import(int merma, int decimals, Money quantitat, Money preu)
{
    // Both operands carry the Money scale, so one Scale is divided out along with the 100 of the
    // waste percentage. Quantity 2, waste 10 and price 3 give 2 * 110 * 3 / 100 = 6.6 before
    // rounding. The product is formed in 128 bits because two scaled 64-bit values can overflow
    // 64, and the division comes last so that no precision is lost earlier.
    const __int128 n = __int128(quantitat.units()) * (100 + merma) * preu.units();
    return ArrodoneixMoneda(decimals, Money::fromUnits(qint64(n / (__int128(100) * Money::Scale))));
}

// One recipe line as the roll-up reads it: quantity and waste, the component and its card data.
struct LiniaEscandall {
    Money Quantitat;
    int Merma = 0;
    QString Component;
    QString Ubicacio;
    tESMFArrayPreus Preus{};
    // False when the join found no card for the component; such a line is never followed further
    // down.
    bool TeArticle = false;
};

// The LEFT JOIN keeps lines whose component has no article card. A failed query throws, so the
// exception passes through the whole recursion up to whoever asked for the valuation.
QVector<LiniaEscandall> LlegeixLinies(dal::Connection& parConnexio, const QString& parArticle)
{
    QVector<LiniaEscandall> linies;
    dal::Query q(parConnexio,
                 QStringLiteral("SELECT E.E_CANT_SIM,E.E_MERMA,S.A_CODIGO,S.A_UBICACIO,S.A_P_COMPRA,S.A_P_VENTA1,"
                                "S.A_P_VENTA2,S.A_P_VENTA3 FROM KDESC E LEFT JOIN KDART S ON (S.A_CODIGO=E.E_COD_SIM) "
                                "WHERE E.E_COD_COM=:par0 ORDER BY E.E_LINEA"));
    q.SetParam(QStringLiteral("par0"), parArticle);
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next()) {
        if (q.Value(0).isNull())
            continue;  // a line without quantity adds nothing
        LiniaEscandall l;
        l.Quantitat = VariantAMoneda(q.Value(0));
        l.Merma = q.Value(1).isNull() ? 0 : q.Value(1).toInt();
        l.TeArticle = !q.Value(2).isNull();
        l.Component = q.Value(2).toString().trimmed();
        l.Ubicacio = q.Value(3).toString();
        for (int k = 0; k < 4; ++k)
            l.Preus[size_t(k)] = VariantAMoneda(q.Value(4 + k));
        linies.append(l);
    }
    return linies;
}

// The recursive valuation: parNivell is the level of parArticle's own lines (0 for the article
// asked), parCami the composites being valued above it.
struct Rollup {
    // Held by reference: the connection must outlive the valuation object, since lines are read
    // lazily on later calls too.
    dal::Connection& Connexio;
    int Decimals;
    bool ActualitzarPreusVenda;
    QHash<QString, QVector<LiniaEscandall>> Linies;
    // Values of composites whose valuation met no cut by a cycle, by code and level.
    QHash<QString, tESMFArrayPreus> Fets;

    // An article without lines is stored as an empty list, so it is not queried again either.
    const QVector<LiniaEscandall>& LiniesDe(const QString& codi)
    {
        auto it = Linies.find(codi);
        if (it == Linies.end())
            it = Linies.insert(codi, LlegeixLinies(Connexio, codi));
        return *it;
    }

    // False in parNet when a cycle was cut below.
    tESMFArrayPreus Valora(const QString& codi, const tESMFArrayPreus& fitxa, int nivell, QSet<QString>& cami, bool& net)
    {
        // The level is part of the key because the depth limit makes the value depend on it: the
        // same composite has fewer levels left below it when it is met deeper. A hit leaves net
        // untouched, which is right because only values without a cut are stored.
        const QString clau = codi + QChar(1) + QString::number(nivell);
        if (auto it = Fets.constFind(clau); it != Fets.constEnd())
            return *it;
        const QVector<LiniaEscandall>& linies = LiniesDe(codi);
        if (linies.isEmpty())
            return fitxa;
        tESMFArrayPreus total{};
        bool totNet = true;
        cami.insert(codi);
        for (const LiniaEscandall& l : linies) {
            tESMFArrayPreus unitat = l.Preus;
            // With the limit at 9, lines are read at levels 0 to 8; at level 8 the test 8 + 1 < 9
            // fails and the components stay at their card prices.
            if (l.TeArticle && EsUbicacioPreuPerEscandall(l.Ubicacio) && nivell + 1 < NivellsMaximsEscandall) {
                if (cami.contains(l.Component)) {
                    totNet = false;  // the recipe contains itself: the card prices stop it
                } else {
                    bool netFill = true;
                    const tESMFArrayPreus valor = Valora(l.Component, l.Preus, nivell + 1, cami, netFill);
                    totNet = totNet && netFill;
                    // The cost comes from the recipe in either mode; without ActualitzarPreusVenda
                    // the three sale prices remain those of the component's card.
                    unitat[pCost] = valor[pCost];
                    if (ActualitzarPreusVenda)
                        for (int k = 1; k < 4; ++k)
                            unitat[size_t(k)] = valor[size_t(k)];
                }
            }
            // Each line is rounded before it is added, so the total is a sum of rounded amounts:
            // with two decimals, three lines of 0.333 give 0.99, not 1.00.
            for (int k = 0; k < 4; ++k)
                total[size_t(k)] += Import(l.Merma, Decimals, l.Quantitat, unitat[size_t(k)]);
        }
        // Leaving the path here lets the same composite appear again in a sibling branch; only a
        // composite among its own ancestors counts as a cycle.
        cami.remove(codi);
        if (totNet)
            Fets.insert(clau, total);
        // A value with a cut depends on the path that led to it, so the flag travels up and keeps
        // every composite above the cut out of the cache as well. It is only ever lowered here, so
        // callers must pass it in as true.
        net = net && totNet;
        return total;
    }
};

bool EsStockControlat(const QString& parUbicacio) { return !EsUbicacioPreuPerEscandall(parUbicacio); }

}  // namespace

bool EsUbicacioPreuPerEscandall(const QString& parUbicacio)
{
    // The match is exact and the queries do not trim locations as they do codes; any other text,
    // the empty one included, counts as stock controlled.
    return parUbicacio == QLatin1String("00000") || parUbicacio == QLatin1String("00 00");
}

tESMFArrayPreus BuscaCostiPreusVenda(dal::Connection& parConnexio, tZ72DadesDeThread* parThread,
                                     const QString& parArticle, const QString& parUbicacio,
                                     const tESMFArrayPreus& parPreusFitxa, bool parActualitzarPreusVenda)
{
    if (!EsUbicacioPreuPerEscandall(parUbicacio))
        return parPreusFitxa;
    // The state lives for this one call, so nothing read here is reused by the next; callers with
    // many articles should hold a tKDValoracioEscandall instead.
    tKDValoracioEscandall v(parConnexio, parThread, parActualitzarPreusVenda);
    return v.Valora(parArticle, parUbicacio, parPreusFitxa);
}

// Deriving from Rollup lets the header declare Estat without exposing a type from the unnamed
// namespace.
struct tKDValoracioEscandall::Estat : Rollup {};

// The inner braces fill the Rollup base in declaration order, so reordering its fields means
// changing this list. Lines and values are never refreshed afterwards: once recipes or prices have
// changed, a new object is needed to see them.
tKDValoracioEscandall::tKDValoracioEscandall(dal::Connection& parConnexio, tZ72DadesDeThread* parThread,
                                             bool parActualitzarPreusVenda)
    : fEstat(new Estat{{parConnexio, DecimalsPreu(parThread), parActualitzarPreusVenda, {}, {}}})
{
}

// Defined here because the unique_ptr can only destroy Estat where the type is complete.
tKDValoracioEscandall::~tKDValoracioEscandall() = default;

tESMFArrayPreus tKDValoracioEscandall::Valora(const QString& parArticle, const QString& parUbicacio,
                                              const tESMFArrayPreus& parPreusFitxa)
{
    if (!EsUbicacioPreuPerEscandall(parUbicacio))
        return parPreusFitxa;
    // Each call starts with an empty path while the caches persist. The code is trimmed to match
    // the trimmed component codes used as cache keys.
    QSet<QString> cami;
    bool net = true;
    return fEstat->Valora(parArticle.trimmed(), parPreusFitxa, 0, cami, net);
}

namespace {

// Also used for plain components; Escand tells which articles are marked as composites.
struct ArticleCompost {
    QString Ubicacio;
    bool Escand = false;
    tESMFArrayPreus Fitxa{};
};

struct LiniaBulk {
    Money Quantitat;
    int Merma = 0;
    int Component = -1;  // index into the articles, -1 when it names no article
};

}  // namespace

tKDResultatActualitzacioPreus ActualitzaPreusEscandalls(dal::Connection& parConnexio, tZ72DadesDeThread* parThread,
                                                        const tKDActualitzacioPreusEscandalls& parOpcions)
{
    tKDResultatActualitzacioPreus resultat;
    // With neither price group selected the run succeeds without opening a transaction.
    if (!parOpcions.PreuCompra && !parOpcions.PreusVenda) {
        resultat.Correcte = true;
        return resultat;
    }
    dal::Transaction transaccio(parConnexio);
    if (!transaccio.Start()) {
        resultat.Error = transaccio.LastError().message;
        return resultat;
    }
    // Every article named by a recipe line, as composite or as component.
    QHash<QString, int> index;
    QVector<QString> codis;
    QVector<ArticleCompost> articles;
    {
        dal::Query q(parConnexio,
                     QStringLiteral("SELECT A_CODIGO,A_UBICACIO,A_ESCAND,A_P_COMPRA,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3 "
                                    "FROM KDART WHERE A_CODIGO IN (SELECT E_COD_COM FROM KDESC) "
                                    "OR A_CODIGO IN (SELECT E_COD_SIM FROM KDESC)"),
                     &transaccio);
        if (!q.Open()) {
            resultat.Error = q.LastError().message;
            return resultat;
        }
        for (; !q.Eof(); q.Next()) {
            ArticleCompost a;
            a.Ubicacio = q.Value(1).toString();
            a.Escand = q.Value(2).toString().trimmed() == QLatin1String("S");
            for (int k = 0; k < 4; ++k)
                a.Fitxa[size_t(k)] = VariantAMoneda(q.Value(3 + k));
            const QString codi = q.Value(0).toString().trimmed();
            // The index is the shared position in codis, articles, linies and later valor, so
            // these must stay parallel.
            index.insert(codi, int(codis.size()));
            codis.append(codi);
            articles.append(a);
        }
    }
    // The lines of every composite, by composite index.
    QVector<QVector<LiniaBulk>> linies(articles.size());
    {
        dal::Query q(parConnexio,
                     QStringLiteral("SELECT E_COD_COM,E_COD_SIM,E_CANT_SIM,E_MERMA FROM KDESC "
                                    "WHERE E_CANT_SIM IS NOT NULL ORDER BY E_COD_COM,E_LINEA"),
                     &transaccio);
        if (!q.Open()) {
            resultat.Error = q.LastError().message;
            return resultat;
        }
        for (; !q.Eof(); q.Next()) {
            // Lines whose composite has no article card are dropped, whereas a line with an
            // unknown component is kept with index -1 and adds zero.
            const int compost = index.value(q.Value(0).toString().trimmed(), -1);
            if (compost < 0)
                continue;
            LiniaBulk l;
            l.Component = index.value(q.Value(1).toString().trimmed(), -1);
            l.Quantitat = VariantAMoneda(q.Value(2));
            l.Merma = q.Value(3).isNull() ? 0 : q.Value(3).toInt();
            linies[compost].append(l);
        }
    }
    const int n = int(articles.size());
    const int decimals = DecimalsPreu(parThread);
    // Which of its prices this run writes for an article.
    auto escriu = [&](int i, int k) {
        const ArticleCompost& a = articles[i];
        if (!a.Escand || linies[i].isEmpty())
            return false;
        if (k == pCost ? !parOpcions.PreuCompra : !parOpcions.PreusVenda)
            return false;
        // An article priced by recipe keeps a zero price at zero, while a stock-controlled one has
        // it filled in. The test reads the loaded card, so the answer stays the same throughout
        // the run.
        return EsStockControlat(a.Ubicacio) || a.Fitxa[size_t(k)] != Money();
    };
    // The value of a composite settling parResta levels: a line's component is taken at its own
    // recipe value one level down when the roll-up follows it (priced by recipe, with lines) or when
    // this run stores it as its card price; otherwise, and at the last level, at its card. As in the
    // roll-up, a composite met again on its own path stops at its card, and values reached without
    // such a cut are kept per composite and level.
    const int nivells = std::clamp(parOpcions.Nivells, 1, NivellsMaximsEscandall);
    QHash<qint64, tESMFArrayPreus> fets;
    QVector<bool> enCami(n, false);
    std::function<tESMFArrayPreus(int, int, bool&)> valora = [&](int i, int resta, bool& net) {
        // resta runs from 1 to 9, so multiplying by 10 keeps keys distinct: article 12 with 2
        // levels left gives 122.
        const qint64 clau = qint64(i) * (NivellsMaximsEscandall + 1) + resta;
        if (auto it = fets.constFind(clau); it != fets.constEnd())
            return *it;
        tESMFArrayPreus total{};
        bool totNet = true;
        enCami[size_t(i)] = true;
        for (const LiniaBulk& l : linies[i]) {
            tESMFArrayPreus unitat{};
            if (l.Component >= 0) {
                const int c = l.Component;
                const bool perEscandall = EsUbicacioPreuPerEscandall(articles[c].Ubicacio) && !linies[c].isEmpty();
                std::array<bool, 4> segueix{};
                bool algun = false;
                for (int k = 0; k < 4; ++k) {
                    // Decided per price. When only sale prices are updated, a stock-controlled
                    // composite marked "S" with lines gives its recipe value for the sale prices
                    // but its card value for the cost. With 2 levels, the asked article follows
                    // its components at resta 2, and those take their own components at card
                    // prices at resta 1.
                    segueix[size_t(k)] = resta > 1 && (perEscandall || escriu(c, k));
                    algun = algun || segueix[size_t(k)];
                }
                tESMFArrayPreus baix = articles[c].Fitxa;
                if (algun) {
                    if (enCami[size_t(c)]) {
                        totNet = false;  // the recipe contains itself: the card prices stop it
                    } else {
                        bool netFill = true;
                        baix = valora(c, resta - 1, netFill);
                        totNet = totNet && netFill;
                    }
                }
                for (int k = 0; k < 4; ++k)
                    unitat[size_t(k)] = segueix[size_t(k)] ? baix[size_t(k)] : articles[c].Fitxa[size_t(k)];
            }
            for (int k = 0; k < 4; ++k)
                total[size_t(k)] += Import(l.Merma, decimals, l.Quantitat, unitat[size_t(k)]);
        }
        enCami[size_t(i)] = false;
        if (totNet)
            fets.insert(clau, total);
        net = net && totNet;
        return total;
    };
    // Everything is valued from the loaded cards before the first update, so the order of the
    // articles cannot influence the results.
    QVector<tESMFArrayPreus> valor(n);
    for (int i = 0; i < n; ++i) {
        bool net = true;
        valor[i] = linies[i].isEmpty() ? articles[i].Fitxa : valora(i, nivells, net);
    }
    // One bound update per composite whose stored prices change.
    dal::Query upd(parConnexio, &transaccio);
    for (int i = 0; i < n; ++i) {
        QStringList sets;
        QVariantMap params;
        const ArticleCompost& a = articles[i];
        static const char* const camps[] = {"A_P_COMPRA", "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3"};
        for (int k = 0; k < 4; ++k) {
            if (!escriu(i, k) || valor[i][size_t(k)] == a.Fitxa[size_t(k)])
                continue;
            // Column names come from the fixed list above and values are bound; k = 1 gives
            // "A_P_VENTA1=:P1".
            sets.append(QStringLiteral("%1=:P%2").arg(QLatin1String(camps[k])).arg(k));
            params.insert(QStringLiteral("P%1").arg(k), QVariant::fromValue(valor[i][size_t(k)]));
        }
        // The average cost is not loaded, so there is nothing to compare it with: it is written
        // whenever the cost is eligible, even if the purchase price itself has not changed, and
        // the article then counts as updated.
        if (escriu(i, pCost) && EsUbicacioPreuPerEscandall(a.Ubicacio)) {
            sets.append(QStringLiteral("A_P_C_PROM=:P4"));
            params.insert(QStringLiteral("P4"), QVariant::fromValue(valor[i][pCost]));
        }
        if (sets.isEmpty())
            continue;
        upd.SetSQL(QStringLiteral("UPDATE KDART SET %1 WHERE A_CODIGO=:COD").arg(sets.join(QLatin1Char(','))));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            upd.SetParam(it.key(), it.value());
        upd.SetParam(QStringLiteral("COD"), codis[i]);
        if (!upd.Exec()) {
            resultat.Error = upd.LastError().message;
            transaccio.Rollback();
            return resultat;
        }
        ++resultat.ArticlesActualitzats;
    }
    if (!transaccio.Commit()) {
        resultat.Error = transaccio.LastError().message;
        transaccio.Rollback();
        resultat.ArticlesActualitzats = 0;
        return resultat;
    }
    resultat.Correcte = true;
    return resultat;
}

bool MarcaQuatreDecimalsEscandall()
{
    // Only the presence of the file matters; its content is not read, and the disk is checked on
    // each call.
    return QFileInfo::exists(QDir(InstallRoot()).filePath(QStringLiteral("KDESC4DEC.TXT")));
}
