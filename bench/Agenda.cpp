// The agenda's planner reads on a company of each engine (engine 0 embedded Firebird, 2 the
// MariaDB test server, whose address comes from the file named by QUORVA_TEST_ENV), over
// QUORVA_BENCH_TASKS tasks (100,000 by default; 1,000,000 for the full size) of 50 users spread
// over five years:
// - a day of the 50 users side by side, a month of one user, the pending list of one user over
//   the five years and the month's marks (days with tasks) of one user;
// - the floor: a keyed read of one user's day in a bare client loop, and the 50 users' days read so
//   one after the other (one statement prepared once), in the same run, and the ratio of each read
//   to it (the day of 50 users to the fifty keyed days);
// - every figure is the median of five runs after a first one (the machine is shared).
// The reads are served by the indexes IDX_KDCRM_USUARIO_FECHA (X_USUARIO, X_FECHA_I) and, for the
// tasks that started before the window, IDX_KDCRM_USUARIO_FFIN (X_USUARIO, X_FECHA_F, X_FECHA_I).
// It prints figures; it skips its run when the day of 50 users does not read their 50 tasks.
#include "support/EmpresaBench.h"

#include "KD.Operacions.Contactes_B.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Task i: user U01..U50, start day i/50 days into 2022 (modulo five years), 09:00 to 10:00,
// every twentieth pending with alarm, every third pending.
QString Omple(benchempresa::EmpresaBench& e, int tasques)
{
    return e.OmpleFiles(
        tasques,
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_FECHA_R,X_HORA_R,X_USUARIO,"
                       "X_TIP_DEST,X_TAREA,X_STATUS,X_ASUNTO) SELECT seq,"
                       "DATE_ADD('2022-01-01', INTERVAL (MOD(seq DIV 50, 1826)) DAY),'0900',"
                       "DATE_ADD('2022-01-01', INTERVAL (MOD(seq DIV 50, 1826)) DAY),'1000','2022-01-01','0000',"
                       "CONCAT('U',LPAD(MOD(seq,50)+1,2,'0')),'C','V',"
                       "IF(MOD(seq,20)=0,'V',IF(MOD(seq,3)=0,'P','R')),'TAREA'"),
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_FECHA_R,X_HORA_R,X_USUARIO,"
                       "X_TIP_DEST,X_TAREA,X_STATUS,X_ASUNTO) VALUES (:I,"
                       "DATE '2022-01-01' + MOD(:I/50, 1826),'0900',DATE '2022-01-01' + MOD(:I/50, 1826),'1000',"
                       "DATE '2022-01-01','0000','U'||LPAD(MOD(:I,50)+1,2,'0'),'C','V',"
                       "IIF(MOD(:I,20)=0,'V',IIF(MOD(:I,3)=0,'P','R')),'TAREA')"));
}

double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Llegeix(dal::Query& q)
{
    int n = 0;
    for (; !q.Eof(); q.Next())
        ++n;
    q.Close();
    return n;
}

void BM_Agenda(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'C', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int tasques = Entorn("QUORVA_BENCH_TASKS", 100000);
    const QString falla = Omple(e, tasques);
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    tKDCRMF_B agenda(e.Context());
    QStringList usuaris;
    for (int u = 1; u <= 50; ++u)
        usuaris << QStringLiteral("U%1").arg(u, 2, 10, QChar(u'0'));
    const QDate dia(2024, 6, 12);
    std::vector<double> vDia50, vMes, vPendents, vMarques, vTerra, vTerra50;
    int files = 0, files50 = 0, filesDia50 = 0;
    dal::Query clau(e.C(), QStringLiteral("SELECT X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_ASUNTO FROM KDCRM "
                                          "WHERE X_USUARIO=:U AND X_FECHA_I=:D"));
    for (auto _ : state) {
        for (int vegada = 0; vegada < 6; ++vegada) {
            // The floors: one user's day through the key, read in a bare loop; the 50 users' days so.
            auto t = Rellotge::now();
            clau.SetParam(QStringLiteral("U"), QStringLiteral("U07"));
            clau.SetParam(QStringLiteral("D"), dia);
            clau.Open();
            files = Llegeix(clau);
            const double terra = Segons(t);
            t = Rellotge::now();
            files50 = 0;
            for (const QString& u : usuaris) {
                clau.SetParam(QStringLiteral("U"), u);
                clau.Open();
                files50 += Llegeix(clau);
            }
            const double terra50 = Segons(t);

            t = Rellotge::now();
            agenda.ObraQueryCRM(QString(), usuaris, QString(), dia, tDiarioOtrosUsuarios);
            filesDia50 = int(agenda.FilesQueryCRM().size());
            const double dia50 = Segons(t);

            t = Rellotge::now();
            agenda.ObraQueryCRM(QStringLiteral("U07"), {}, QString(), dia, tMensual);
            agenda.FilesQueryCRM();
            const double mes = Segons(t);

            t = Rellotge::now();
            dal::Query p(e.C(), QStringLiteral("SELECT X_NUMERO,X_FECHA_I,X_HORA_I,X_ASUNTO,X_STATUS FROM KDCRM "
                                               "WHERE X_USUARIO=:U AND X_FECHA_I>=:D1 AND X_FECHA_I<=:D2 "
                                               "AND X_STATUS IN ('P','V') ORDER BY X_FECHA_I, X_HORA_I"));
            p.SetParam(QStringLiteral("U"), QStringLiteral("U07"));
            p.SetParam(QStringLiteral("D1"), QDate(2022, 1, 1));
            p.SetParam(QStringLiteral("D2"), QDate(2026, 12, 31));
            p.Open();
            Llegeix(p);
            const double pendents = Segons(t);

            t = Rellotge::now();
            dal::Query m(e.C(), QStringLiteral("SELECT DISTINCT X_FECHA_I FROM KDCRM WHERE X_USUARIO=:U AND X_FECHA_I>=:D1 "
                                               "AND X_FECHA_I<=:D2"));
            m.SetParam(QStringLiteral("U"), QStringLiteral("U07"));
            m.SetParam(QStringLiteral("D1"), QDate(2024, 6, 1));
            m.SetParam(QStringLiteral("D2"), QDate(2024, 6, 30));
            m.Open();
            Llegeix(m);
            const double marques = Segons(t);
            if (vegada == 0)
                continue;
            vTerra.push_back(terra);
            vTerra50.push_back(terra50);
            vDia50.push_back(dia50);
            vMes.push_back(mes);
            vPendents.push_back(pendents);
            vMarques.push_back(marques);
        }
    }
    if (filesDia50 != files50 || files50 == 0) {
        state.SkipWithError("the day of 50 users did not read the 50 users' tasks of the day");
        return;
    }
    const double terra = Mediana(vTerra), terra50 = Mediana(vTerra50), dia50 = Mediana(vDia50), mes = Mediana(vMes),
                 pendents = Mediana(vPendents), marques = Mediana(vMarques);
    auto ratio = [terra](double x) { return terra > 0 ? x / terra : 0; };
    state.counters["floor_keyed_day_s"] = terra;
    state.counters["day_50_users_s"] = dia50;
    state.counters["day_50_over_floor"] = ratio(dia50);
    state.counters["floor_50_keyed_days_s"] = terra50;
    state.counters["day_50_over_50_keyed"] = terra50 > 0 ? dia50 / terra50 : 0;
    state.counters["month_1_user_s"] = mes;
    state.counters["month_over_floor"] = ratio(mes);
    state.counters["pending_5y_s"] = pendents;
    state.counters["pending_over_floor"] = ratio(pendents);
    state.counters["month_marks_s"] = marques;
    state.counters["marks_over_floor"] = ratio(marques);
    state.counters["floor_rows"] = files;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(tasques) + " tasks");
}

BENCHMARK(BM_Agenda)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
