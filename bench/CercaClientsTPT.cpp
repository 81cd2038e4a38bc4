// The touch sale window's customer search on a company of each engine (embedded Firebird and the
// MariaDB test server, whose address comes from the file named by QUORVA_TEST_ENV): over
// QUORVA_BENCH_CLIENTS customers (200,000 by default), the name typed one key at a time
// ("PEREZ G"), each keystroke the search statement with its bound text and the first 500 rows the
// frame shows; target under 100 ms a keystroke. Its floor: one customer read by its number.
// It prints figures and ratios; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Calc.Schema.h"
#include "VQ.Operacions.TPT.Clients.Dades.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

void BM_CercaClientsTPT(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_CLIENTS", 200000);
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'T', true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("DELETE FROM KDCLI"), QStringLiteral("DELETE FROM KDVEN"),
                            QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    // Names spread over the alphabet: "PEREZ G" matches about one in 676.
    if (error.isEmpty())
        error = e->OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TELEFONO, C_NUM_VEN) SELECT seq, "
                           "CONCAT(CHAR(65 + MOD(seq, 26)), 'EREZ ', CHAR(65 + MOD(seq DIV 26, 26)), ' ', seq), "
                           "CONCAT('6', seq), 0"),
            QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TELEFONO, C_NUM_VEN) VALUES (:I, "
                           "ASCII_CHAR(65 + MOD(:I, 26)) || 'EREZ ' || ASCII_CHAR(65 + MOD(:I / 26, 26)) || ' ' || :I, "
                           "'6' || :I, 0)"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const tZ72DefTaula& def = e->Context().Taules.at(size_t(NumTaulaKDCLI));
    const QStringList columnes = tpt::ColumnesCercaClients({QStringLiteral("C_TELEFONO")}, def);
    double floor = 0;
    {
        const auto t0 = Rellotge::now();
        for (int i = 1; i <= 20; ++i) {
            dal::Query q(e->C(), QStringLiteral("SELECT C_NUMERO,C_EMPRESA,C_TELEFONO FROM KDCLI WHERE C_NUMERO=:n"));
            q.SetParam(QStringLiteral("n"), i * 997 % n + 1);
            q.Open();
            q.Close();
        }
        floor = Segons(t0) / 20;
    }
    const QString typed = QStringLiteral("PEREZ G");
    long pulsacions = 0;
    int files = 0;
    double pitjor = 0;
    const auto t0 = Rellotge::now();
    for (auto _ : state) {
        for (int k = 1; k <= typed.size(); ++k) {
            const auto t1 = Rellotge::now();
            QVariantMap p;
            const QString sql = tpt::SQLCercaClients(columnes, def, {{QStringLiteral("C_EMPRESA"), typed.left(k)}}, p);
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
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(n) + " customers, last keystroke " +
                   std::to_string(files) + " rows (target < 100 ms a keystroke)");
}

}  // namespace

BENCHMARK(BM_CercaClientsTPT)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->Unit(benchmark::kMillisecond);
