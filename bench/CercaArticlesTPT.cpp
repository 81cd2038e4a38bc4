// The touch sale window's article search on a company of each engine (embedded Firebird and the
// MariaDB test server, whose address comes from the file named by QUORVA_TEST_ENV): over
// QUORVA_BENCH_ARTICLES articles (100,000 by default), the description typed one key at a time
// ("ENTRECOT T"), each keystroke the search statement with its bound text and the first 500 rows
// the frame shows; target under 100 ms a keystroke. Its floor: one article read by its code.
// It prints figures and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "VQ.Operacions.TPT.Clients.Dades.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

void BM_CercaArticlesTPT(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_ARTICLES", 100000);
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'T', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDART"), QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (0)")});
    // Descriptions spread over the alphabet: "ENTRECOT T" matches about one in 676.
    if (error.isEmpty())
        error = e->OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_UBICACIO) SELECT CONCAT('A', seq), "
                           "CONCAT(CHAR(65 + MOD(seq, 26)), 'NTRECOT ', CHAR(65 + MOD(seq DIV 26, 26)), ' ', seq), 0, ''"),
            QStringLiteral("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_UBICACIO) VALUES ('A' || :I, "
                           "ASCII_CHAR(65 + MOD(:I, 26)) || 'NTRECOT ' || ASCII_CHAR(65 + MOD(:I / 26, 26)) || ' ' || :I, "
                           "0, '')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QStringList columnes = {QStringLiteral("A_CODIGO"), QStringLiteral("A_DESCRIP")};
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 1; i <= 20; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT A_CODIGO,A_DESCRIP FROM KDART WHERE A_CODIGO=:c"));
            q.SetParam(QStringLiteral("c"), QStringLiteral("A%1").arg(i * 997 % n + 1));
            q.Open();
            q.Close();
        }
        floor = Segons(t0) / 20;
    }
    const QString typed = QStringLiteral("ENTRECOT T");
    long pulsacions = 0;
    int files = 0;
    double pitjor = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        for (int k = 1; k <= typed.size(); ++k) {
            const auto t1 = Rellotge::now();
            QVariantMap p;
            const QString sql = tpt::SQLCercaDuesColumnes(QStringLiteral("KDART"), columnes, 1, 30, typed.left(k), true, p);
            dal::Query q(e->C(), sql);
            for (auto it = p.cbegin(); it != p.cend(); ++it)
                q.SetParam(it.key(), it.value());
            files = 0;
            if (q.Open())
                for (; !q.Eof() && files < 500; q.Next())
                    ++files;
            q.Close();
            pitjor = std::max(pitjor, Segons(t1));
            ++pulsacions;
        }
    }
    const double cadaU = pulsacions ? Segons(t0) / double(pulsacions) : 0;
    state.counters["ms_keystroke"] = 1e3 * cadaU;
    state.counters["worst_ms"] = 1e3 * pitjor;
    state.counters["floor_ms"] = 1e3 * floor;
    state.counters["ratio"] = floor > 0 ? cadaU / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " articles, last keystroke " +
                   std::to_string(files) + " rows (target < 100 ms a keystroke)");
}

}  // namespace

BENCHMARK(BM_CercaArticlesTPT)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->Unit(benchmark::kMillisecond);
