// The supplier file on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test
// server, whose address comes from the file named by QUORVA_TEST_ENV):
// - a new supplier's number among QUORVA_BENCH_PROVEIDORS suppliers (8,000 by default; 99,999 is
//   the full case) numbered from 1 with two gaps near the end and 99999 taken, so MAX + 1 does not
//   fit and the gap search runs (the first one after the load, which leaves its note, apart); its
//   floor, the MAX + 1 read;
// - the operations page of a supplier with one line in four of QUORVA_BENCH_LINES document lines
//   (100,000 by default; 2,000,000 is the full case): the first page as the grid reads it, and a
//   keystroke of the grid's incremental search (the description's first letter), once the
//   processes pass has run over the lines (before_pass_ms, the first page before it); their floor,
//   one page of the same rows and columns (the article's reference, the invoice's number) read by
//   the supplier's key, unordered (floor_lines_ms, of the lines' own columns alone).
// It prints figures and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Proveidors.Historic.h"
#include "KD.Proveidors.Regles.h"
#include "KD.Tercers.Historic.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'R', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDLIN"), QStringLiteral("DELETE FROM KDFAC"), QStringLiteral("DELETE FROM KDPRO")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    return e;
}

void Resultat(benchmark::State& state, double cadaU, double floor)
{
    state.counters["ms"] = 1e3 * cadaU;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
}

void BM_NumeroProveidorNou(benchmark::State& state)
{
    const int n = std::min(Entorn("QUORVA_BENCH_PROVEIDORS", 8000, 20), NumeroMaximProveidor);
    auto e = Empresa(state);
    if (!e)
        return;
    const int forat1 = n - 11, forat2 = n - 4;
    QString error = e->OmpleFiles(n, QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) SELECT seq, 'X'"),
                                  QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (:I, 'X')"));
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDPRO WHERE P_NUMERO IN (%1, %2)").arg(forat1).arg(forat2)});
    if (error.isEmpty() && n < NumeroMaximProveidor)
        error = e->Executa({QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (%1, 'X')").arg(NumeroMaximProveidor)});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 20; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT MAX(P_NUMERO) FROM KDPRO"));
            q.Open();
            q.Close();
        }
        floor = Segons(t0) / 20;
    }
    // The first search after the rows were loaded walks the used numbers once and leaves its
    // note; the ones after it start from that note.
    int numero = 0;
    double primer = 0;
    {
        const auto t1 = Rellotge::now();
        numero = ProximNumeroProveidor(e->C());
        primer = Segons(t1);
    }
    long veces = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        numero = ProximNumeroProveidor(e->C());
        benchmark::DoNotOptimize(numero);
        ++veces;
    }
    Resultat(state, veces ? Segons(t0) / double(veces) : 0, floor);
    state.counters["first_ms"] = 1e3 * primer;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " suppliers, number " + std::to_string(numero)
                   + (numero == forat1 ? " (the first gap)" : " (NOT the first gap)"));
}

// The grid's columns of the operations page, as the supplier window binds them.
const QStringList& CampsOperacions()
{
    static const QStringList camps{QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                   QStringLiteral("L_NUM_ALB"), QStringLiteral("F_NUM_FCO"), QStringLiteral("L_LINEA"), QString(),
                                   QString(), QStringLiteral("L_CANTIDAD"), QStringLiteral("L_P_UNIT"), QString(),
                                   QStringLiteral("L_ST_STOCK"), QStringLiteral("L_FECH_DOC"), QString(), QString(),
                                   QStringLiteral("L_CODIGO"), QStringLiteral("A_REF_PROV"), QStringLiteral("L_DESCRIP"),
                                   QStringLiteral("ALMACEN"), QStringLiteral("L_CANTIDAD"), QStringLiteral("L_P_UNIT")};
    return camps;
}

void ObreOperacions(tZ72DBGridModel& m, dal::Connection& c)
{
    m.SetConnexio(&c);
    m.SetSQL(SQLOperacionsProveidor(7, false));
    m.SetFilesAmbComplements(SQLLiniesOperacionsProveidor(7, false), ComplementsOperacionsProveidor(), CampsComplementsOperacions());
    // As the supplier window sets it.
    m.OrdresAmbIndex = OrdresLiniesAmbIndex(c.engine(), {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                                         QStringLiteral("L_LINEA")});
    m.SetCampsClau({QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")});
    m.SetCamps(CampsOperacions());
    m.SetOrdre({{QStringLiteral("L_FECH_DOC"), true},
                {QStringLiteral("L_CANAL"), false},
                {QStringLiteral("L_SERIE"), false},
                {QStringLiteral("L_NUM_DOC"), false},
                {QStringLiteral("L_LINEA"), false}});
    m.SetActive(true);
}

void BM_OperacionsProveidor(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_LINES", 100000, 100);
    auto e = Empresa(state);
    if (!e)
        return;
    QString error = e->Executa({QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'Siete')"),
                                QStringLiteral("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (8, 'Ocho')"),
                                QStringLiteral("DELETE FROM KDARA"), QStringLiteral("DELETE FROM KDART"),
                                QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_REF_PROV) VALUES ('ART', 'Art', 'R1')")});
    // Purchase invoice lines of ten lines each; one line in four names supplier 7, the rest 8.
    if (error.isEmpty())
        error = e->OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                           "L_NUM_PRO, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN) SELECT 'P3', 'A', seq DIV 10, seq DIV 10, "
                           "seq MOD 10, '2026-03-01' + INTERVAL (seq MOD 300) DAY, 'ART', "
                           "IF(seq MOD 7 = 0, 'Botella', 'Caja'), IF(seq MOD 4 = 0, 7, 8), 2, 10, 5, 0"),
            QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_NUM_ALB, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                           "L_NUM_PRO, L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN) VALUES ('P3', 'A', :I / 10, :I / 10, "
                           "MOD(:I, 10), DATEADD(MOD(:I, 300) DAY TO DATE '2026-03-01'), 'ART', "
                           "IIF(MOD(:I, 7) = 0, 'Botella', 'Caja'), IIF(MOD(:I, 4) = 0, 7, 8), 2, 10, 5, 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The lines came after the company's last processes pass (on Firebird its party indexes keep
    // the selectivity of the empty table); then as the next pass (an upgrade, a repair) leaves it.
    double abansPassada = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 3; ++i) {
            tZ72DBGridModel m;
            ObreOperacions(m, e->C());
        }
        abansPassada = Segons(t0) / 3;
    }
    error = e->PassaProcessos(QStringLiteral("KDLIN"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // A page read by the supplier's key, unordered: of the lines alone, and of the lines with the
    // article's reference and the invoice the page shows beside them (the floor).
    const auto llegeix = [&e](const QString& sql) {
        const auto t0 = Rellotge::now();
        for (int i = 0; i < 10; ++i) {
            dal::Query q(e->C(), sql);
            q.Open();
            while (!q.Eof())
                q.Next();
            q.Close();
        }
        return Segons(t0) / 10;
    };
    const double floorLinies = llegeix(QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                                                      "L_CANTIDAD, L_P_UNIT FROM KDLIN WHERE L_NUM_PRO=7 {LIMIT(65)}"));
    const double floor = llegeix(SQLOperacionsProveidor(7, false) + QStringLiteral(" {LIMIT(65)}"));
    const bool tecla = state.range(1) != 0;
    long veces = 0;
    int files = 0;
    double total = 0;
    for (auto _ : state) {
        tZ72DBGridModel m;
        if (!tecla) {
            const auto t = Rellotge::now();
            ObreOperacions(m, e->C());
            files = m.rowCount();
            total += Segons(t);
        } else {
            ObreOperacions(m, e->C());
            // The incremental search's first keystroke: the lines whose description starts with "B".
            tZ72ConficioFiltreBusca b;
            b.Camp = QStringLiteral("L_DESCRIP");
            b.Valor = QStringLiteral("B*");
            b.Condicio = tcf_Like;
            const auto t = Rellotge::now();
            m.SetFiltre(ConstrueixFiltre({b}, tobcf_and, {}, CampsOperacions()));
            files = m.rowCount();
            total += Segons(t);
        }
        ++veces;
    }
    Resultat(state, veces ? total / double(veces) : 0, floor);
    state.counters["before_pass_ms"] = 1e3 * abansPassada;
    state.counters["floor_lines_ms"] = 1e3 * floorLinies;
    state.SetLabel(std::string(NomMotor(state)) + (tecla ? " search keystroke, " : " first page, ") + std::to_string(n / 4)
                   + " lines of the supplier in " + std::to_string(n) + ", " + std::to_string(files) + " rows");
}

}  // namespace

BENCHMARK(BM_NumeroProveidorNou)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperacionsProveidor)
    ->Args({int(Motor::FirebirdIncrustat), 0})
    ->Args({int(Motor::FirebirdIncrustat), 1})
    ->Args({int(Motor::MySQL), 0})
    ->Args({int(Motor::MySQL), 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
