/*
 * Keeps the pending rows of KDMOV in step with a document being edited by comparing readings of
 * its grid. After ConfiguraColumnes, CarregaKDLIN records the saved lines in StockKDLIN;
 * Actualitza or ActualitzaFila then bring StockReixa up to date, and EscriuPendents writes the
 * difference and remembers it in StockKDMOV. All of them share Moviments, whose positions are kept
 * in fIndex and fAportacionsReixa, so reordering its entries would break both. Finalitza deletes
 * the rows at the end.
 */
#include "KD.Defs.Funcions.Stock.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

namespace {

// The same code goes into the insert, the update and the delete, so the delete finds the rows that
// were written for this user.
QString CodiUsuari() { return ExisteixGLOB() ? GLOB().LUsuari() : QString(); }

tZ72DadesDeThread* ThreadPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

// The listed channels have a fixed state whatever the column holds: C1 gives 3 even with 1 in the
// column, while C4 with 2 in the column gives 2.
int DonaStatusStockCanal(const QString& parCanal, int parValorColumna)
{
    if (parCanal == QLatin1String("P0") || parCanal == QLatin1String("C@") || parCanal == QLatin1String("C0"))
        return 0;
    if (parCanal == QLatin1String("P1"))
        return 2;
    if (parCanal == QLatin1String("C1"))
        return 3;
    if (parCanal == QLatin1String("P2") || parCanal == QLatin1String("P3") || parCanal == QLatin1String("C2") ||
        parCanal == QLatin1String("C3") || parCanal == QLatin1String("MA"))
        return 1;
    return parValorColumna;
}

// Needed before the first reading: until then the columns are -1, the article code of a line reads
// as empty and no movement is tracked.
void tKDStock::ConfiguraColumnes(const tKDReixaStock* parReixa, int parColCodi, int parColCaixes,
                                 int parColQuantitat, int parColNumMagatzem, int parColNumMagatzemDesti,
                                 int parColPartides, int parColFecDoc, int parColStStockCanalC4C5OCOS)
{
    Q_UNUSED(parReixa);
    fColCodi = parColCodi;
    fColCaixes = parColCaixes;
    fColQuantitat = parColQuantitat;
    fColNumMagatzem = parColNumMagatzem;
    fColNumMagatzemDesti = parColNumMagatzemDesti;
    fColPartides = parColPartides;
    fColFechDoc = parColFecDoc;
    fColStStockCanalC4C5OCOS = parColStStockCanalC4C5OCOS;
}

int tKDStock::Busca(const QString& codi, int magatzem, const QString& partida, const QDate& data, int status)
{
    // The separator keeps neighbouring fields apart: without it article A1 in warehouse 2 and
    // article A in warehouse 12 would both begin with A12. An invalid date counts as day 0, so
    // undated lines can share a movement.
    const QString clau = codi + QChar(1) + QString::number(magatzem) + QChar(1) + partida + QChar(1) +
                         QString::number(data.isValid() ? data.toJulianDay() : 0) + QChar(1) + QString::number(status);
    // Moviments is public and can be changed from outside, so a position past its end is ignored:
    // a new movement is added and fIndex points to that one from then on.
    const auto trobat = fIndex.constFind(clau);
    if (trobat != fIndex.constEnd() && *trobat < Moviments.size())
        return *trobat;
    tKDStockMovimentActiuInfos nou;
    nou.Codi = codi;
    nou.Magatzem = magatzem;
    nou.Partida = partida;
    nou.DataStock = data;
    nou.StatusStock = status;
    Moviments.append(nou);
    fIndex.insert(clau, int(Moviments.size()) - 1);
    return int(Moviments.size()) - 1;
}

tKDStock::tAportacions tKDStock::LlegeixFila(const tKDReixaStock& parReixa, int fila, const QString& parCanal,
                                             int parMagatzemCapcalera, const QDate& parDataStockCapcalera,
                                             bool multiMagatzem)
{
    tAportacions r;
    auto cella = [&](int col) { return col >= 0 ? parReixa.Cella(col, fila) : QString(); };
    const QString codi = cella(fColCodi);
    // A line without an article gives an empty list, which means it touches no movement.
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return r;
    int magatzem = 0;
    // With multi-warehouse off, lines count under warehouse 0 whatever the header says. With it
    // on, the header's warehouse stands in only when the grid has no warehouse column; an empty
    // cell is not replaced by it.
    if (multiMagatzem)
        magatzem = fColNumMagatzem >= 0 ? TextAEnter(cella(fColNumMagatzem)) : parMagatzemCapcalera;
    const QString partida = cella(fColPartides);
    const int caixes = fColCaixes >= 0 ? TextAEnter(cella(fColCaixes)) : 0;
    const Money quantitat = TextAMoneda(cella(fColQuantitat));
    // The line's own date wins over the header's, so two lines of one article with different dates
    // go to separate movements.
    QDate data = parDataStockCapcalera;
    if (fColFechDoc >= 0 && !cella(fColFechDoc).isEmpty())
        data = DataDeTextOAvui(cella(fColFechDoc)).date();
    const int status =
        DonaStatusStockCanal(parCanal, fColStStockCanalC4C5OCOS >= 0 ? TextAEnter(cella(fColStStockCanalC4C5OCOS)) : 0);
    auto suma = [&](int mag, Money q) { r.append({Busca(codi, mag, partida, data, status), q, caixes}); };
    // A transfer line of 5 from warehouse 2 to 3 adds -5 to movement 1002 and 5 to movement 3. The
    // 1000 keeps what leaves a warehouse apart from what enters it.
    if (parCanal == QLatin1String("MA") && multiMagatzem && fColNumMagatzemDesti >= 0) {
        suma(1000 + magatzem, -quantitat);
        suma(TextAEnter(cella(fColNumMagatzemDesti)), quantitat);
    } else {
        suma(magatzem, quantitat);
    }
    return r;
}

void tKDStock::LlegeixReixa(const tKDReixaStock& parReixa, const QString& parCanal, int parMagatzemCapcalera,
                            const QDate& parDataStockCapcalera, Destinacio parDestinacio)
{
    const bool multiMagatzem = MultiMagatzemActiu(ThreadPrincipal());
    if (parDestinacio == Destinacio::Reixa)
        fAportacionsReixa.clear();
    for (int fila = 0; fila < parReixa.Files(); ++fila) {
        // The line is read before a reference into Moviments is taken, because LlegeixFila may
        // append to that list and move its elements.
        const tAportacions a = LlegeixFila(parReixa, fila, parCanal, parMagatzemCapcalera, parDataStockCapcalera, multiMagatzem);
        for (const tAportacio& p : a) {
            tKDStockMovimentActiuInfos& m = Moviments[p.Moviment];
            tKDStockMovimentActiuInfo& info = parDestinacio == Destinacio::KDLIN ? m.StockKDLIN : m.StockReixa;
            info.Quantitat += p.Quantitat;
            info.Caixes += p.Caixes;
        }
        // Empty lists are stored too, so fAportacionsReixa has one entry per grid row;
        // ActualitzaFila relies on that to find a line by its number.
        if (parDestinacio == Destinacio::Reixa)
            fAportacionsReixa.append(a);
    }
}

void tKDStock::CarregaKDLIN(const tKDReixaStock& parReixa, const QString& parCanal, const QString& parSerie,
                            int parNumeroDoc, int parMagatzemCapcalera, const QDate& parDataStockCapcalera)
{
    Q_UNUSED(parSerie);
    Q_UNUSED(parNumeroDoc);
    // This also empties the contributions per line, so the first ActualitzaFila after loading a
    // document that has lines falls back to a full reading.
    PosaStockTotEnBlanc();
    LlegeixReixa(parReixa, parCanal, parMagatzemCapcalera, parDataStockCapcalera, Destinacio::KDLIN);
}

void tKDStock::PosaKDMOVEnBlanc()
{
    // Forgets what was written without touching the table. After this a movement is written again
    // only if the grid differs from the saved lines.
    for (tKDStockMovimentActiuInfos& m : Moviments)
        m.StockKDMOV = tKDStockMovimentActiuInfo();
}

void tKDStock::Actualitza(const tKDReixaStock& parReixa, const QString& parCanal, const QString& parSerie,
                          int parNumeroDoc, int parMagatzemCapcalera, const QDate& parDataStockCapcalera,
                          dal::Transaction* parTransaccio)
{
    // Each movement starts from zero, also those that no line points to any more: after a saved
    // line of 10 is deleted the grid holds 0 against 10, and -10 gets written.
    for (tKDStockMovimentActiuInfos& m : Moviments)
        m.StockReixa = tKDStockMovimentActiuInfo();
    LlegeixReixa(parReixa, parCanal, parMagatzemCapcalera, parDataStockCapcalera, Destinacio::Reixa);
    QList<int> tots;
    tots.reserve(Moviments.size());
    for (int i = 0; i < Moviments.size(); ++i)
        tots.append(i);
    EscriuPendents(tots, parCanal, parSerie, parNumeroDoc, parTransaccio);
}

void tKDStock::ActualitzaFila(const tKDReixaStock& parReixa, int parFila, const QString& parCanal,
                              const QString& parSerie, int parNumeroDoc, int parMagatzemCapcalera,
                              const QDate& parDataStockCapcalera, dal::Transaction* parTransaccio)
{
    if (parFila < 0 || parFila >= parReixa.Files() || fAportacionsReixa.size() != parReixa.Files()) {
        Actualitza(parReixa, parCanal, parSerie, parNumeroDoc, parMagatzemCapcalera, parDataStockCapcalera, parTransaccio);
        return;
    }
    // Movements of the old and the new reading are both collected: when a line of 5 goes from
    // warehouse 1 to 2, the first movement loses 5, the second gains 5, and both rows need
    // writing.
    QList<int> tocats;
    // The line as it was read last leaves its movements; as it is now, it adds to its own.
    for (const tAportacio& p : fAportacionsReixa.at(parFila)) {
        tKDStockMovimentActiuInfo& info = Moviments[p.Moviment].StockReixa;
        info.Quantitat -= p.Quantitat;
        info.Caixes -= p.Caixes;
        tocats.append(p.Moviment);
    }
    const tAportacions ara = LlegeixFila(parReixa, parFila, parCanal, parMagatzemCapcalera, parDataStockCapcalera,
                                         MultiMagatzemActiu(ThreadPrincipal()));
    for (const tAportacio& p : ara) {
        tKDStockMovimentActiuInfo& info = Moviments[p.Moviment].StockReixa;
        info.Quantitat += p.Quantitat;
        info.Caixes += p.Caixes;
        if (!tocats.contains(p.Moviment))
            tocats.append(p.Moviment);
    }
    // Stored so that the next change of this line takes away what it adds now and not an older
    // amount.
    fAportacionsReixa[parFila] = ara;
    EscriuPendents(tocats, parCanal, parSerie, parNumeroDoc, parTransaccio);
}

void tKDStock::EscriuPendents(const QList<int>& parIndexs, const QString& parCanal, const QString& parSerie,
                              int parNumeroDoc, dal::Transaction* parTransaccio)
{
    // Counts two statements per movement written, the insert attempt and the update, also when the
    // insert finds the row already there.
    fSentencies = 0;
    static const QString kInsert = QStringLiteral(
        "INSERT INTO KDMOV (O_CANAL,O_SERIE,O_NUM_DOC,O_CODIGO,O_FECH_DOC,O_ALMACEN_E,O_ALMACEN_S,O_PARTIDA,"
        "O_USUARIO,O_CANTIDAD,O_CAJAS,O_ST_STOCK) VALUES (:V1,:V2,:V3,:V4,:V5,:v6,:v7,:v8,:v9,0,0,:v10)");
    static const QString kUpdate = QStringLiteral(
        "UPDATE KDMOV SET O_CANTIDAD=:q,O_CAJAS=:c WHERE (O_CANAL=:v1) AND (O_SERIE=:v2) AND (O_NUM_DOC=:v3) AND "
        "(O_CODIGO=:v4) AND (O_FECH_DOC=:v5) AND (O_ALMACEN_E=:v6) AND (O_ALMACEN_S=:v7) AND (O_PARTIDA=:v8) AND "
        "(O_USUARIO=:v9)");
    std::unique_ptr<tKDOperacioBD> op;
    // StockKDMOV is changed only after the loop and the commit. If a statement raises, this list
    // is lost, the movements still differ from the grid and a later full Actualitza writes them
    // again.
    QList<std::pair<int, tKDStockMovimentActiuInfo>> escrits;
    for (int i : parIndexs) {
        const tKDStockMovimentActiuInfos& m = Moviments.at(i);
        // Skipped when saved plus pending already equals the grid, in quantity and in boxes. With
        // 10 saved, -3 pending and the grid back at 10, the sum is 7, so the row is written again,
        // now with 0.
        if (m.StockReixa.Quantitat == m.StockKDLIN.Quantitat + m.StockKDMOV.Quantitat &&
            m.StockKDLIN.Caixes + m.StockKDMOV.Caixes == m.StockReixa.Caixes)
            continue;
        // The operation is created at the first movement that differs, so a change that leaves the
        // stock as it was runs no statement.
        if (!op)
            op = std::make_unique<tKDOperacioBD>(nullptr, parTransaccio);
        // MA and the channels beginning with P fill the entry warehouse, the others the exit one,
        // and the unused side stays 0. Outgoing movement 1002 is written as entry 2; LlegeixFila
        // has already turned the sign of its quantity.
        int entrada = 0, sortida = 0;
        if (parCanal == QLatin1String("MA"))
            entrada = m.Magatzem >= 1000 ? m.Magatzem - 1000 : m.Magatzem;
        else if (parCanal.startsWith(u'P'))
            entrada = m.Magatzem;
        else
            sortida = m.Magatzem;
        QVariantMap p{{QStringLiteral("v1"), parCanal},      {QStringLiteral("v2"), parSerie},
                      {QStringLiteral("v3"), parNumeroDoc},  {QStringLiteral("v4"), m.Codi},
                      {QStringLiteral("v5"), m.DataStock},   {QStringLiteral("v6"), entrada},
                      {QStringLiteral("v7"), sortida},       {QStringLiteral("v8"), m.Partida},
                      {QStringLiteral("v9"), CodiUsuari()}};
        // The state goes only into the insert: the update has no v10 parameter.
        QVariantMap pi = p;
        pi.insert(QStringLiteral("v10"), m.StatusStock);
        dal::DbError e;
        ++fSentencies;
        // The row may be there already: then only the update sets it.
        if (!op->Intenta(kInsert, pi, e) && !EsClauRepetidaBD(e, op->Motor()))
            LlencaErrorBD(kInsert, e);
        // The row takes the whole difference from the saved document, not the step since the last
        // write, so repeating the update leaves the same row: 10 saved and 7 in the grid give -3
        // each time.
        tKDStockMovimentActiuInfo diferencia;
        diferencia.Quantitat = m.StockReixa.Quantitat - m.StockKDLIN.Quantitat;
        diferencia.Caixes = m.StockReixa.Caixes - m.StockKDLIN.Caixes;
        p.insert(QStringLiteral("q"), QVariant::fromValue(diferencia.Quantitat));
        p.insert(QStringLiteral("c"), diferencia.Caixes);
        ++fSentencies;
        op->Executa(kUpdate, p);
        escrits.append({i, diferencia});
    }
    if (op)
        op->Confirma();
    // Only what was committed is taken as written.
    for (const auto& [i, diferencia] : escrits)
        Moviments[i].StockKDMOV = diferencia;
}

void tKDStock::Finalitza(const QString& parCanal, const QString& parSerie, int parNumeroDoc,
                         dal::Transaction* parTransaccio)
{
    // Only the table is cleared; the tracked movements stay in memory until CarregaKDLIN or
    // PosaStockTotEnBlanc empties them.
    EsborraMovimentsUsuari(parCanal, parSerie, parNumeroDoc, parTransaccio);
}

void EsborraMovimentsUsuari(const QString& parCanal, const QString& parSerie, int parNumeroDoc,
                            dal::Transaction* parTransaccio)
{
    // The user is part of the condition, so pending rows that other users have for the same
    // document stay.
    tKDOperacioBD op(nullptr, parTransaccio);
    op.Executa(QStringLiteral("DELETE FROM KDMOV WHERE (O_CANAL=:V1) AND (O_USUARIO=:v4) AND (O_SERIE=:V2) AND "
                              "(O_NUM_DOC=:V3)"),
               {{QStringLiteral("V1"), parCanal},
                {QStringLiteral("V2"), parSerie},
                {QStringLiteral("V3"), parNumeroDoc},
                {QStringLiteral("v4"), CodiUsuari()}});
    op.Confirma();
}
