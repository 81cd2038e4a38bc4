// The agenda's planners on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB
// test server):
// - a month of 400 tasks of one user read, bound to items, laid out in the month view, painted
//   and exported to xlsx;
// - a day of 50 users with 40 tasks each read, bound, laid out, one task dragged to another user
//   (written back) and the planner repainted;
// - the floor: the month's planner query alone, read to its end, in the same run, and the ratio
//   of each workload to it.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"

#include "KD.Operacions.Contactes.Controls.h"
#include "KD.Operacions.Contactes_B.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Tasks 1-400: user U01, one of June 2024's days, 09:00-10:00. Tasks 401-2400: users U01-U50
// on 12 June 2024, 40 each.
QString Omple(benchempresa::EmpresaBench& e)
{
    return e.OmpleFiles(
        2400,
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_TAREA,"
                       "X_STATUS,X_ASUNTO,X_DETALLE) SELECT seq,"
                       "IF(seq<=400, DATE_ADD('2024-06-01', INTERVAL MOD(seq,30) DAY), '2024-06-12'),'0900',"
                       "IF(seq<=400, DATE_ADD('2024-06-01', INTERVAL MOD(seq,30) DAY), '2024-06-12'),'1000',"
                       "IF(seq<=400,'U01',CONCAT('U',LPAD(MOD(seq,50)+1,2,'0'))),' ',SUBSTRING('ADVTCR',MOD(seq,6)+1,1),"
                       "'P',CONCAT('TAREA ',seq),'detalle'"),
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_TAREA,"
                       "X_STATUS,X_ASUNTO,X_DETALLE) VALUES (:I,"
                       "IIF(:I<=400, DATE '2024-06-01' + MOD(:I,30), DATE '2024-06-12'),'0900',"
                       "IIF(:I<=400, DATE '2024-06-01' + MOD(:I,30), DATE '2024-06-12'),'1000',"
                       "IIF(:I<=400,'U01','U'||LPAD(MOD(:I,50)+1,2,'0')),' ',SUBSTRING('ADVTCR' FROM MOD(:I,6)+1 FOR 1),"
                       "'P','TAREA '||:I,'detalle')"));
}

QList<tKDPlannerItem> Items(tKDCRMF_B& agenda)
{
    QList<tKDPlannerItem> r;
    for (const QVariantMap& f : agenda.FilesQueryCRM()) {
        tKDPlannerItem it;
        DBCampsAItem({}, f, it);
        r << it;
    }
    return r;
}

void BM_AgendaPlanners(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const QString error = e.Obre(Motor(state.range(0)), u'P', false);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString falla = Omple(e);
    if (!falla.isEmpty()) {
        state.SkipWithError(falla.toStdString().c_str());
        return;
    }
    tKDCRMF_B agenda(e.Context());
    tKDEscripturaPlanner escriptura(agenda, e.Context());
    QStringList usuaris;
    for (int u = 1; u <= 50; ++u)
        usuaris << QStringLiteral("U%1").arg(u, 2, 10, QChar(u'0'));
    const QDate dia(2024, 6, 12);
    QTemporaryDir dir;
    QImage imatge(1366, 768, QImage::Format_RGB32);
    double terra = 0, mes = 0, dia50 = 0;
    int itemsMes = 0;
    bool exportat = false;
    for (auto _ : state) {
        auto t = Rellotge::now();
        agenda.ObraQueryCRM(QStringLiteral("U01"), {}, QString(), dia, tMensual);
        itemsMes = int(agenda.FilesQueryCRM().size());
        terra = Segons(t);

        t = Rellotge::now();
        agenda.ObraQueryCRM(QStringLiteral("U01"), {}, QString(), dia, tMensual);
        tZ72DBPlannerMonthView m;
        m.resize(1366, 768);
        m.SetDate(dia);
        m.FixaItems(Items(agenda));
        {
            QPainter p(&imatge);
            m.PrintTo(p, imatge.rect());
        }
        QString err;
        exportat = m.ExportToExcel(dir.filePath(QStringLiteral("mes.xlsx")), QStringLiteral("Junio"), err)
                   == tKDResultatExportacio::Escrit;
        mes = Segons(t);

        t = Rellotge::now();
        agenda.ObraQueryCRM(QString(), usuaris, QString(), dia, tDiarioOtrosUsuarios);
        tZ72DBPlanner d;
        d.resize(1366, 768);
        d.FixaUsuaris(dia, usuaris);
        d.FixaItems(Items(agenda));
        tKDPlannerItem it = d.Items().value(0);
        escriptura.EscriuItem({}, it, QDateTime(dia, QTime(12, 30)), QDateTime(dia, QTime(13, 30)), QStringLiteral("U02"));
        {
            QPainter p(&imatge);
            d.PrintTo(p, imatge.rect());
        }
        dia50 = Segons(t);
    }
    auto ratio = [terra](double x) { return terra > 0 ? x / terra : 0; };
    state.counters["floor_month_query_s"] = terra;
    state.counters["month_400_bound_painted_exported_s"] = mes;
    state.counters["month_over_floor"] = ratio(mes);
    state.counters["day_50x40_drag_repaint_s"] = dia50;
    state.counters["day_over_floor"] = ratio(dia50);
    state.counters["month_items"] = itemsMes;
    state.counters["exported"] = exportat ? 1 : 0;
    state.SetLabel(NomMotor(state));
}

BENCHMARK(BM_AgendaPlanners)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
