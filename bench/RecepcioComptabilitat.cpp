/*
 * Times two consumers of a generated accounting transfer file: the line reader alone, and the
 * reception that checks the file and then posts it into a company's books. Two builders write
 * files of debit and credit pairs into a temporary directory, and the benchmarks reopen them by
 * path. In both benchmarks the measured work and its floor run one after the other inside the same
 * iteration, with separate clocks added into running totals. The figures to read are therefore the
 * counters, since the library's own time covers the whole loop body. The posting benchmark also
 * needs a company filled and committed beforehand.
 */
#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"
#include "support/EmpresaBench.h"
#include "ComptabilitatProva.h"
#include "Z72.Operacions.Comptabilitzacio.Receptor.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <benchmark/benchmark.h>

// The reception's reader over a delimited transfer file of 100,000 lines, beside reading the same
// lines without parsing them in the same run (floor_ms, and x_floor the figure over it).
namespace {

// Writes 50,000 entries of two lines, so the file holds the 100,000 lines that the reading
// benchmark insists on. The caller keeps the directory object, because QTemporaryDir deletes the
// file when it is destroyed.
QString FitxerProva(QTemporaryDir& dir)
{
    const QString nom = dir.filePath(QStringLiteral("B.TXD"));
    tZ72FitxerCNT f(nom);
    f.Usuari = QStringLiteral("X");
    // One record is reused for all the lines: what is set here stays the same throughout, and the
    // loop changes only the document number, the sub-account and the debit or credit mark.
    tZ72ApuntCNT a;
    a.L_CODIGO = QStringLiteral("V");
    a.L_FECHA = QDate(2026, 3, 10);
    a.L_DESCRIP = QStringLiteral("Factura de prueba");
    a.L_CONCEPTO = QStringLiteral("Cliente de prueba, S.L.");
    a.L_IMPORTE = Money::fromUnits(1215000);
    for (int i = 0; i < 50000; ++i) {
        a.L_NUM_DOC = QStringLiteral("A%1").arg(i + 1);
        // The debit sub-accounts cycle through 43000001 to 43030000: pass 0 gives 43000001, pass
        // 29,999 gives 43030000 and pass 30,000 starts again.
        a.L_SUBCNTA = 43000001 + i % 30000;
        a.L_DEB_HAB = QStringLiteral("D");
        f.EscriuApunt(a, true);
        a.L_SUBCNTA = 70000000;
        a.L_DEB_HAB = QStringLiteral("H");
        f.EscriuApunt(a, true);
        // Moves on only after both lines, so that the debit and its credit are written under the
        // same entry number.
        ++f.NumeroAssentamentCorrelatiu;
    }
    f.Tanca();
    return nom;
}

void BM_LecturaDelimitada(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString nom = FitxerProva(dir);
    double ms = 0, floorMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        tZ72LectorCNT l(nom);
        l.Obre({});
        int n = 0;
        // Any result other than Llegit ends the loop, be it the end of the file or a line that
        // failed; the count compared below tells a full read from one cut short.
        while (l.LlegeixApunt() == tZ72LectorCNT::Llegit)
            ++n;
        benchmark::DoNotOptimize(n);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (n != 100000)
            state.SkipWithError("not every line read");
        t0 = std::chrono::steady_clock::now();
        QFile f(nom);
        f.open(QIODevice::ReadOnly);
        int linies = 0;
        // readLine keeps the line ending, so even a blank line counts as 1; only a read that
        // returns nothing adds 0.
        while (!f.atEnd())
            linies += f.readLine().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(linies);
        floorMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    // Both totals cover the same iterations, so their ratio equals the ratio of the averages.
    state.counters["x_floor"] = floorMs > 0 ? ms / floorMs : 0;
}
BENCHMARK(BM_LecturaDelimitada)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Posting a received file into an accounting company of each engine (0 embedded Firebird, 2 the
// MariaDB test server): QUORVA_BENCH_CNT_LINES lines (10,000 by default; 100,000 for the full
// size) of two-line invoices on 30,000 sub-accounts, into a JXASS of QUORVA_BENCH_JXASS rows
// (100,000 by default; 1,000,000 for the full size). The floor: the same number of JXASS rows
// inserted directly, one transaction per two-line document, in the same run. Before posting, the
// same file is checked against the company's 30,000 sub-accounts (check_s), beside reading its
// lines without parsing them (read_floor_s).

namespace {

using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

// Writes parLinies / 2 entries of two lines; an odd count loses its last line, so 10,001 gives
// 5,000 entries and 10,000 lines. The benchmark's checks use the same halving.
QString FitxerFactures(QTemporaryDir& dir, int parLinies)
{
    const QString nom = dir.filePath(QStringLiteral("P.TXT"));
    tZ72FitxerCNT f(nom);
    f.Usuari = QStringLiteral("X");
    tZ72ApuntCNT a;
    a.L_CODIGO = QStringLiteral("V");
    a.L_FECHA = QDate(2026, 3, 10);
    a.L_DESCRIP = QStringLiteral("Factura de prueba");
    a.L_IMPORTE = Money::fromUnits(1215000);
    for (int i = 0; i < parLinies / 2; ++i) {
        a.L_NUM_DOC = QStringLiteral("B%1").arg(i + 1);
        a.L_SUBCNTA = 43000001 + i % 30000;
        // Uses the same remainder as the sub-account, so a sub-account keeps one name when the
        // cycle repeats: 43000001 goes with "Cliente 0" in passes 0 and 30,000.
        a.L_CONCEPTO = QStringLiteral("Cliente %1").arg(i % 30000);
        a.L_DEB_HAB = QStringLiteral("D");
        f.EscriuApunt(a, true);
        a.L_SUBCNTA = 70000000;
        // The record still holds the customer's name from the debit line; without this the
        // 70000000 line would carry it too.
        a.L_CONCEPTO.clear();
        a.L_DEB_HAB = QStringLiteral("H");
        f.EscriuApunt(a, true);
        ++f.NumeroAssentamentCorrelatiu;
    }
    f.Tanca();
    return nom;
}

void BM_ComptabilitzacioFitxer(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'J', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    dal::Connection jx;
    // The year and company code given here must match those used to post the file and to delete
    // the company at the end, and the file's dates fall in this year.
    const QString falla = empresaprova::CreaEmpresaComptabilitat(e.Context(), QStringLiteral("2026"), QStringLiteral("0009"),
                                                                 QDate(2026, 1, 1), jx);
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    const int files = Entorn("QUORVA_BENCH_JXASS", 100000);
    const int linies = Entorn("QUORVA_BENCH_CNT_LINES", 10000, 2);
    // The existing rows: series A invoices of two lines, and 30,000 sub-accounts.
    const bool mysql = jx.engine() == dal::Engine::MySQL;
    const QStringList omple =
        mysql ? QStringList{QStringLiteral("INSERT INTO JXASS (A_CODIGO,A_CODIGOBD,A_NUM_DOCE,A_NUM_DOCS,A_NUM_DOCN,A_FECHA,A_LINEA,"
                                           "A_DESCRIP,A_IMPORTE,A_SUBCNTA,A_DEB_HAB) SELECT 'V','A','0','A',(seq+1) DIV 2,'2026-02-01',"
                                           "2-MOD(seq,2),'Previa',100,IF(MOD(seq,2)=1,43000001+MOD(seq,30000),70000000),"
                                           "IF(MOD(seq,2)=1,'D','H') FROM seq_1_to_%1")
                                .arg(files),
                            QStringLiteral("INSERT INTO JXSBC (S_NUMERO,S_CONCEPTO) SELECT 43000000+seq,'Cliente' FROM seq_1_to_30000")}
              : QStringList{QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                           "INSERT INTO JXASS (A_CODIGO,A_CODIGOBD,A_NUM_DOCE,A_NUM_DOCS,A_NUM_DOCN,A_FECHA,A_LINEA,"
                                           "A_DESCRIP,A_IMPORTE,A_SUBCNTA,A_DEB_HAB) VALUES ('V','A','0','A',(:I+1)/2,DATE '2026-02-01',"
                                           "2-MOD(:I,2),'Previa',100,IIF(MOD(:I,2)=1,43000001+MOD(:I,30000),70000000),"
                                           "IIF(MOD(:I,2)=1,'D','H')); I = I + 1; END END")
                                .arg(files),
                            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 30000) DO BEGIN "
                                           "INSERT INTO JXSBC (S_NUMERO,S_CONCEPTO) VALUES (43000000+:I,'Cliente'); I = I + 1; END END")};
    for (const QString& s : omple)
        if (!jx.ExecSQL(s)) {
            state.SkipWithError(jx.LastError().message.toStdString().c_str());
            return;
        }
    // The floor works in transactions of its own, so the filling is committed before anything is
    // timed.
    jx.Commit();
    QTemporaryDir dir;
    const QString fitxer = FitxerFactures(dir, linies);
    double s = 0, terra = 0, comprova = 0, lectura = 0;
    int tanda = 0, acceptats = 0;
    for (auto _ : state) {
        auto t = Rellotge::now();
        // Runs before the posting, while the company does not yet hold the file's entries.
        const tZ72ResultatRecepcio rc = ComprovaFitxerCNT(fitxer, QStringLiteral("2026"), jx);
        comprova += Segons(t);
        if (!rc.Ok || rc.Assentaments != linies / 2)
            state.SkipWithError("the check did not read every entry");
        acceptats = rc.Acceptats;
        t = Rellotge::now();
        QFile f(fitxer);
        f.open(QIODevice::ReadOnly);
        int llegides = 0;
        while (!f.atEnd())
            llegides += f.readLine().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(llegides);
        lectura += Segons(t);
        t = Rellotge::now();
        TZ72CNCNF r(jx, QDate(2026, 6, 1), QStringLiteral("X"));
        const tZ72ResultatComptabilitzacio res = r.ProcessaFitxer(QStringLiteral("2026"), fitxer);
        s += Segons(t);
        // SkipWithError does not leave the loop body, so the floor below still runs. value(0)
        // gives an empty string when there are no script errors.
        if (!res.Ok || res.Comptabilitzats != linies / 2) {
            // What the reception said, for the figure's reader to see why.
            const QString motiu = QStringLiteral("not every entry posted: %1 of %2 (%3 read); %4 %5")
                                      .arg(res.Comptabilitzats)
                                      .arg(linies / 2)
                                      .arg(res.Assentaments)
                                      .arg(res.Missatge, res.ErrorsScript.value(0).left(300));
            state.SkipWithError(motiu.toStdString().c_str());
        }
        // The floor: the same rows inserted directly, under documents of their own.
        ++tanda;
        t = Rellotge::now();
        // With 10,000 lines this makes 5,000 commits and 10,000 inserts; the query is built anew
        // for each row, and that cost is part of the floor.
        for (int i = 0; i < linies / 2; ++i) {
            dal::Transaction tx(jx);
            for (int l = 1; l <= 2; ++l) {
                dal::Query q(jx, QStringLiteral("INSERT INTO JXASS (A_CODIGO,A_CODIGOBD,A_NUM_DOCE,A_NUM_DOCS,A_NUM_DOCN,A_FECHA,"
                                                "A_LINEA,A_DESCRIP,A_IMPORTE,A_SUBCNTA,A_DEB_HAB) VALUES ('V','A','0','D',:N,:F,:L,"
                                                "'Factura de prueba',121.5,:S,:DH)"),
                             &tx);
                // Gives each round its own range of numbers: round 1 starts at 1,000,000 and round
                // 2 at 2,000,000. Ranges stay apart while a round has at most 1,000,000 documents.
                q.SetParam(QStringLiteral("N"), qint64(tanda) * 1000000 + i);
                q.SetParam(QStringLiteral("F"), QDate(2026, 3, 10));
                q.SetParam(QStringLiteral("L"), l);
                q.SetParam(QStringLiteral("S"), qint64(l == 1 ? 43000001 + i % 30000 : 70000000));
                q.SetParam(QStringLiteral("DH"), l == 1 ? QStringLiteral("D") : QStringLiteral("H"));
                q.Exec();
            }
            tx.Commit();
        }
        terra += Segons(t);
    }
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
    state.counters["s"] = s / double(state.iterations());
    state.counters["floor_s"] = terra / double(state.iterations());
    state.counters["x_floor"] = terra > 0 ? s / terra : 0;
    state.counters["check_s"] = comprova / double(state.iterations());
    state.counters["read_floor_s"] = lectura / double(state.iterations());
    state.counters["check_x_read"] = lectura > 0 ? comprova / lectura : 0;
    // The count from the last check, not an average like the times.
    state.counters["check_accepted"] = acceptats;
    // Closed first, so that this connection is not still open on the database about to be deleted.
    jx.Close();
    e.Context().EsborraBDEmpresa(QStringLiteral("JX"), QStringLiteral("2026"), QStringLiteral("0009"));
}
// A single iteration, because posting changes the company: a second one would start from books
// that already hold the file's documents.
BENCHMARK(BM_ComptabilitzacioFitxer)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
