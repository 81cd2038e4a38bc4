// The automatic fill of the shipments, on a company of each engine (embedded Firebird, and the
// MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV): delivery notes
// 1 to N/2 in N KDLIN lines (two lines each, QUORVA_BENCH_SHIPMENT_LINES, 2,000,000 by default,
// notes numbered up to 999,999) of 100 customers, of whom one in twenty has a route (the others'
// notes are read and left out, so a date stays within its 99,999 lines), filled by number range,
// beside a plain read of the same date's delivery-note lines in the same run. Prints figures and the ratio.
#include "support/EmpresaBench.h"
#include "support/OmpleRapid.h"
#include "KD.Enviaments.h"
#include "Z72.Core.Data.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using empresaprova::Motor;
using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;

QString S(const char* s) { return QString::fromLatin1(s); }

const char* const kLinia =
    "INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_NUM_VEN,L_DTO_GEN,L_DTO_PP,L_FECH_DOC,"
    "L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO) ";

void BM_OmpleEnviaments(benchmark::State& state)
{
    const int n = Entorn("QUORVA_BENCH_SHIPMENT_LINES", 2000000, 2);
    benchempresa::EmpresaBench e;
    const auto tPreparacio = Rellotge::now();
    QString error = e.Obre(Motor(state.range(0)), u'N', true);
    if (error.isEmpty())
        error = e.Executa({S("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), S("INSERT INTO KDSEC (S_NUMERO) VALUES (0)"),
                           S("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('A0','A0',1)")});
    if (error.isEmpty())
        error = e.OmpleFiles(100, S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RUTA_ENV) SELECT seq,'C',CASE WHEN MOD(seq,20)=0 THEN MOD(seq,10)+1 ELSE NULL END"),
                             S("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RUTA_ENV) VALUES (:I,'C',CASE WHEN MOD(:I,20)=0 THEN MOD(:I,10)+1 ELSE NULL END)"));
    // The lines' triggers, foreign keys and indices are off for the fill and back on after it.
    std::optional<omplerapid::Taula> rapida;
    if (error.isEmpty()) {
        rapida.emplace(e.C(), QStringLiteral("KDLIN"));
        error = rapida->Error();
    }
    // Line i belongs to note (i+1)/2 (two lines a note, 999,999 at most), customer note mod 100 + 1.
    if (error.isEmpty())
        error = e.OmpleFiles(
            n,
            S(kLinia) + S("SELECT 'C2','A',FLOOR((seq-1)/2)+1,MOD(seq-1,2)+1,MOD(FLOOR((seq-1)/2),999999)+1,"
                          "MOD(FLOOR((seq-1)/2),100)+1,0,0,0,'2026-03-10','A0','A0',1,0,5,1,0,0,1,'X'"),
            S(kLinia) + S("VALUES ('C2','A',(:I-1)/2+1,MOD(:I-1,2)+1,MOD((:I-1)/2,999999)+1,MOD((:I-1)/2,100)+1,0,0,0,"
                          "DATE '2026-03-10','A0','A0',1,0,5,1,0,0,1,'X')"));
    if (rapida) {
        const QString restaurada = rapida->Restaura();
        if (error.isEmpty())
            error = restaurada;
    }
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const double preparacio = Segons(tPreparacio);
    double segons = 0, floor = 0;
    qint64 afegits = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        {
            dal::Query q(e.C(), S("SELECT L_NUM_ALB, L_NUM_CLI, L_NUM_VEN FROM KDLIN WHERE ((L_CANAL='C2') OR (L_CANAL='C3')) "
                                  "AND (L_FECH_DOC=:f)"));
            q.SetParam(S("f"), QDate(2026, 3, 10));
            qint64 files = 0;
            for (bool ok = q.Open(); ok && !q.Eof(); q.Next()) {
                benchmark::DoNotOptimize(q.Value(0));
                ++files;
            }
            q.Close();
            e.C().Commit();
            benchmark::DoNotOptimize(files);
        }
        floor = Segons(t0);
        tKDOmpleAutomatic o;
        o.PerNumeros = true;
        o.Primer = 1;
        o.Ultim = 999999;
        o.DataEnviament = QDate(2026, 3, 10);
        QString err;
        t0 = Rellotge::now();
        afegits = OmpleEnviamentsAutomatic(e.C(), o, &err);
        segons = Segons(t0);
        if (afegits < 0) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
    }
    state.counters["shipments"] = double(afegits);
    state.counters["setup_s"] = preparacio;
    state.counters["fill_s"] = segons;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded") + ", " +
                   std::to_string(n) + " delivery-note lines");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_OmpleEnviaments)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
