// The contacts window's change poll on a company of each engine (engine 0 embedded Firebird, 2 the
// MariaDB test server):
// - one poll of the counters of 30 shown users, compared with the ones last seen;
// - after one user's counter moved, the reload of a 50-user day: its planner query read to its
//   end, bound to items, and the 50 counters noted again;
// - the floor: one keyed counter read, in the same run, and the ratio of each workload to it.
// QUORVA_BENCH_AGENDA_TASQUES sets the tasks of the day (2000 by default). It prints figures; it
// never fails.
#include "support/EmpresaBench.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Finestra_B.h"
#include "KD.Operacions.Contactes.Items.h"
#include "KD.Operacions.Contactes_B.h"

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

int Tasques()
{
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_AGENDA_TASQUES");
    return n > 0 ? n : 2000;
}

// Tasks 1-n on 12 June 2024, shared by users U01-U50.
QString Omple(benchempresa::EmpresaBench& e, int n)
{
    return e.OmpleFiles(
        n,
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_TAREA,"
                       "X_STATUS,X_ASUNTO,X_DETALLE) SELECT seq,'2024-06-12','0900','2024-06-12','1000',"
                       "CONCAT('U',LPAD(MOD(seq,50)+1,2,'0')),' ',SUBSTRING('ADVTCR',MOD(seq,6)+1,1),"
                       "'P',CONCAT('TAREA ',seq),'detalle'"),
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_TAREA,"
                       "X_STATUS,X_ASUNTO,X_DETALLE) VALUES (:I,DATE '2024-06-12','0900',DATE '2024-06-12','1000',"
                       "'U'||LPAD(MOD(:I,50)+1,2,'0'),' ',SUBSTRING('ADVTCR' FROM MOD(:I,6)+1 FOR 1),"
                       "'P','TAREA '||:I,'detalle')"));
}

void BM_AgendaContadors(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'P', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString falla = Omple(e, Tasques());
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    tZ72DadesDeThread& t = e.Context();
    tKDCRMF_B agenda(t);
    QStringList usuaris;
    for (int u = 1; u <= 50; ++u) {
        usuaris << QStringLiteral("U%1").arg(u, 2, 10, QChar(u'0'));
        IncrementaContadorCRM(t, usuaris.last());
    }
    const QStringList trenta = usuaris.mid(0, 30);
    auto llegeix = [&t](const QStringList& llista) {
        QStringList r;
        for (const QString& u : llista)
            r << LlegeixContadorCRM(t, u);
        t.ConnexioEmpresa().Commit();
        return r;
    };
    const QStringList vistos30 = llegeix(trenta);
    QStringList vistos50 = llegeix(usuaris);
    const QDate dia(2024, 6, 12);
    double terra = 0, poll = 0, recarrega = 0;
    int items = 0;
    bool canviat = false;
    for (auto _ : state) {
        auto c = Rellotge::now();
        benchmark::DoNotOptimize(LlegeixContadorCRM(t, QStringLiteral("U01")));
        t.ConnexioEmpresa().Commit();
        terra = Segons(c);

        c = Rellotge::now();
        const tKDCanviAgendaCRM r30 = CanviAgendaCRM(trenta, vistos30, llegeix(trenta), QStringLiteral("U01"));
        benchmark::DoNotOptimize(r30.Canviat);
        poll = Segons(c);

        IncrementaContadorCRM(t, QStringLiteral("U07"));
        t.ConnexioEmpresa().Commit();
        c = Rellotge::now();
        canviat = CanviAgendaCRM(usuaris, vistos50, llegeix(usuaris), QStringLiteral("U01")).Canviat;
        agenda.ObraQueryCRM(QStringLiteral("U01"), usuaris, QString(), dia, tDiarioOtrosUsuarios);
        QList<tKDPlannerItem> llista;
        for (const QVariantMap& f : agenda.FilesQueryCRM()) {
            tKDPlannerItem it;
            DBCampsAItem({}, f, it);
            llista << it;
        }
        agenda.TancaQueryCRM();
        items = int(llista.size());
        vistos50 = llegeix(usuaris);
        recarrega = Segons(c);
    }
    auto ratio = [terra](double x) { return terra > 0 ? x / terra : 0; };
    state.counters["floor_one_counter_s"] = terra;
    state.counters["poll_30_counters_s"] = poll;
    state.counters["poll_over_floor"] = ratio(poll);
    state.counters["reload_50_user_day_s"] = recarrega;
    state.counters["reload_over_floor"] = ratio(recarrega);
    state.counters["day_items"] = items;
    state.counters["moved_seen"] = canviat ? 1 : 0;
    state.SetLabel(NomMotor(state));
}

BENCHMARK(BM_AgendaContadors)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
