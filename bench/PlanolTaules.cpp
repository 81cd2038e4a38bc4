// The floor plan on a company of the Firebird test server (address from the file named by
// QUORVA_TEST_ENV):
// - the live map's refresh of 300 tables in 10 zones with 600 open documents and 20,000 lines:
//   the states query, their application to the tables and the repaint of the pictures that
//   changed (target under 300 ms); its floor, the same statement read to its end by a bare loop;
// - the save and the load of a plan of 20 zones of 300 objects each; their floors, the same rows
//   replaced in one transaction by one DELETE and one prepared INSERT, and read back to their end by
//   one SELECT;
// - the redraw of a zone of 200 round tables of 8 chairs at 1920 x 1080 after a resize; its floor,
//   200 ready pictures copied onto the screen.
// It prints figures beside their floor and the ratio of each; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "VQ.Taules.Dibuix.h"
#include "VQ.Taules.Emmagatzematge.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

void AplicacioGrafica()
{
    static int argc = 1;
    static char nom[] = "bench_PlanolTaules";
    static char* argv[] = {nom, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// The company with 300 tables in 10 zones, 600 open documents and 20,000 lines.
benchempresa::EmpresaBench* Empresa(benchmark::State& state)
{
    static std::unique_ptr<benchempresa::EmpresaBench> e;
    static QString error;
    if (!e && error.isEmpty()) {
        e = std::make_unique<benchempresa::EmpresaBench>();
        error = e->Obre(Motor::FirebirdServidor, u'P', true);
        QStringList s;
        s << QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")
          << QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (0,'CONTADO')")
          << QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        if (error.isEmpty())
            error = e->Executa(s);
        if (error.isEmpty())
            error = e->OmpleFiles(300, QString(), QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_FORMA,"
                                                                 "M_PERSONAS,M_POS_HOR,M_POS_VER,M_ANCHURA,M_ALTURA) VALUES "
                                                                 "(:I,'M',MOD(:I,10),:I,1,4,MOD(:I,6)*1600,MOD(:I/6,5)*1900,1200,1500)"));
        if (error.isEmpty())
            error = e->OmpleFiles(600, QString(), QStringLiteral("INSERT INTO KDTPV (V_NUM_CAP,V_MESA,V_ESTADO,V_NOMBRE,V_TOTAL,"
                                                                 "V_NUM_DOC,V_TIP_DOC) VALUES (:I,MOD(:I,300)+1,"
                                                                 "IIF(MOD(:I,3)=0,'F',' '),'CLIENTE '||:I,:I,0,'T')"));
        if (error.isEmpty())
            error = e->OmpleFiles(20000, QString(), QStringLiteral("INSERT INTO KDTPL (V_NUM_CAP,V_LINEA,V_SECCION) VALUES "
                                                                   "(MOD(:I,600)+1,(:I/600)+1,0)"));
        if (!error.isEmpty())
            e.reset();
        // Closed before the statics the opening made are destroyed (the company's table definitions).
        std::atexit([] { e.reset(); });
    }
    if (!e)
        state.SkipWithError(error.toStdString().c_str());
    return e.get();
}

void BM_RefrescEstatTaules(benchmark::State& state)
{
    AplicacioGrafica();
    benchempresa::EmpresaBench* e = Empresa(state);
    if (!e)
        return;
    const tVQEscalaPla escala(1366, 705);
    std::vector<std::unique_ptr<tVQDadesDibuixMesa>> taules;
    for (int i = 1; i <= 300; ++i) {
        taules.push_back(std::make_unique<tVQDadesDibuixMesa>());
        taules.back()->NumTaula = i;
    }
    tVQDadesDibuixZona zona;
    double millor = 1e9, terra = 1e9;
    bool modePreu = false;
    for (auto _ : state) {
        // The floor: the same rows read to the end.
        auto t0 = Rellotge::now();
        {
            dal::Query q(e->C(), QStringLiteral("SELECT M_NUMERO,KDTPV.V_ESTADO,KDTPV.V_NUM_CAP,V_TOTAL,V_LINEA,V_NOMBRE,"
                                               "V_NUM_DOC,V_TIP_DOC FROM KDMES LEFT JOIN KDTPV ON M_NUMERO=V_MESA LEFT JOIN "
                                               "KDTPL ON KDTPV.V_NUM_CAP=KDTPL.V_NUM_CAP AND V_LINEA=1 WHERE (M_TIPO_REG='M') "
                                               "ORDER BY M_NUMERO,KDTPV.V_NUM_CAP"));
            q.Open();
            int n = 0;
            for (; !q.Eof(); q.Next())
                n += q.Value(0).toInt() > 0 ? 1 : 0;
            benchmark::DoNotOptimize(n);
        }
        terra = std::min(terra, Segons(t0));
        // Query, apply and repaint; the mode switches so every table changes its text.
        modePreu = !modePreu;
        t0 = Rellotge::now();
        const QMap<int, tVQEstatTaula> estats = CarregaEstatTaules(e->C(), modePreu);
        for (auto& m : taules) {
            const tVQEstatTaula& s = estats[m->NumTaula];
            if (m->EstatsTaula != s.Estats || m->Info != s.Info || m->EstaDividida != s.Dividida) {
                m->EstatsTaula = s.Estats;
                m->Info = s.Info;
                m->EstaDividida = s.Dividida;
                benchmark::DoNotOptimize(DibuixaTaula(*m, zona, 120, 110, escala));
            }
        }
        millor = std::min(millor, Segons(t0));
    }
    state.counters["ms"] = millor * 1000;
    state.counters["floor_ms"] = terra * 1000;
    state.counters["ratio"] = terra > 0 ? millor / terra : 0;
    std::printf("refresh of 300 tables: %.1f ms (target under 300 ms); bare query floor %.1f ms; ratio %.2f\n",
                millor * 1000, terra * 1000, terra > 0 ? millor / terra : 0.0);
}
BENCHMARK(BM_RefrescEstatTaules)->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_GravaICarregaPla(benchmark::State& state)
{
    AplicacioGrafica();
    benchempresa::EmpresaBench* e = Empresa(state);
    if (!e)
        return;
    tVQPla pla;
    for (int z = 0; z < 20; ++z) {
        tVQZonaPla zona = ZonaPerDefecte();
        for (int i = 0; i < 300; ++i) {
            tVQObjectePla o;
            auto m = std::make_shared<tVQDadesDibuixMesa>();
            m->NumTaula = (z * 300 + i) % 999 + 1;
            o.Dades = m;
            o.X = i * 30;
            o.Y = i * 20;
            o.W = o.H = 500;
            zona.Objectes << o;
        }
        pla << zona;
    }
    int files = 20;
    for (const tVQZonaPla& z : pla)
        files += int(z.Objectes.size());
    double grava = 1e9, carrega = 1e9, terraGrava = 1e9, terraCarrega = 1e9;
    for (auto _ : state) {
        // The floor of the save: the same number of rows, every column bound, replacing the table in
        // one transaction through one DELETE and one prepared INSERT.
        auto t0 = Rellotge::now();
        {
            dal::Transaction t(e->C());
            t.Start();
            e->C().ExecSQL(QStringLiteral("DELETE FROM KDMES"), {}, &t);
            dal::Query ins(e->C(),
                           QStringLiteral("INSERT INTO KDMES (M_ID,M_TIPO_REG,M_ZONA,M_NUMERO,M_NOMBRE,M_PERSONAS,M_PER_IZQ,"
                                          "M_PER_DER,M_PER_INF,M_PER_ANG,M_TARIFA,M_SIS_FACT,M_FORMA,M_DIBUJO,M_COLOR,"
                                          "M_LAPIZ_AN,M_LAPIZ_CO,M_PARED_AN,M_POS_HOR,M_POS_VER,M_ANCHURA,M_ALTURA) VALUES "
                                          "(:M_ID,:M_TIPO_REG,:M_ZONA,:M_NUMERO,:M_NOMBRE,:M_PERSONAS,:M_PER_IZQ,:M_PER_DER,"
                                          ":M_PER_INF,:M_PER_ANG,:M_TARIFA,:M_SIS_FACT,:M_FORMA,:M_DIBUJO,:M_COLOR,"
                                          ":M_LAPIZ_AN,:M_LAPIZ_CO,:M_PARED_AN,:M_POS_HOR,:M_POS_VER,:M_ANCHURA,:M_ALTURA)"),
                           &t);
            const qsizetype columnes = ins.ParamNames().size();
            for (int i = 1; i <= files; ++i) {
                for (qsizetype k = 0; k < columnes; ++k)
                    ins.SetParamAt(k, 0);
                ins.SetParamAt(0, i);
                ins.SetParamAt(1, i <= 20 ? QStringLiteral("Z") : QStringLiteral("M"));
                ins.SetParamAt(2, i <= 20 ? i - 1 : (i - 21) / 300);
                ins.SetParamAt(4, QString());
                ins.SetParamAt(11, QString());
                ins.SetParamAt(14, QString());
                ins.SetParamAt(16, QString());
                if (!ins.Exec()) {
                    state.SkipWithError(ins.LastError().message.toStdString().c_str());
                    return;
                }
            }
            t.Commit();
        }
        terraGrava = std::min(terraGrava, Segons(t0));
        t0 = Rellotge::now();
        GravaPla(e->C(), pla);
        grava = std::min(grava, Segons(t0));
        // The floor of the load: the same rows read to their end, every column taken.
        t0 = Rellotge::now();
        {
            dal::Query q(e->C(), QStringLiteral("SELECT * FROM KDMES ORDER BY M_ZONA,M_ID"));
            int valors = 0;
            for (q.Open(); !q.Eof(); q.Next())
                for (int k = 0; k < q.FieldCount(); ++k)
                    valors += q.Value(k).isNull() ? 0 : 1;
            benchmark::DoNotOptimize(valors);
        }
        terraCarrega = std::min(terraCarrega, Segons(t0));
        t0 = Rellotge::now();
        benchmark::DoNotOptimize(CarregaPla(e->C()));
        carrega = std::min(carrega, Segons(t0));
    }
    const double ratioGrava = terraGrava > 0 ? grava / terraGrava : 0, ratioCarrega = terraCarrega > 0 ? carrega / terraCarrega : 0;
    std::printf("plan of 20 zones x 300 objects (%d rows): save %.1f ms, floor (one DELETE and one prepared INSERT) %.1f ms, "
                "ratio %.2f; load %.1f ms, floor (the rows read) %.1f ms, ratio %.2f\n",
                files, grava * 1000, terraGrava * 1000, ratioGrava, carrega * 1000, terraCarrega * 1000, ratioCarrega);
    state.counters["save_ms"] = grava * 1000;
    state.counters["save_floor_ms"] = terraGrava * 1000;
    state.counters["save_ratio"] = ratioGrava;
    state.counters["load_ms"] = carrega * 1000;
    state.counters["load_floor_ms"] = terraCarrega * 1000;
    state.counters["load_ratio"] = ratioCarrega;
}
BENCHMARK(BM_GravaICarregaPla)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RedibuixaZona(benchmark::State& state)
{
    AplicacioGrafica();
    const tVQEscalaPla escala(1920, 1080);
    tVQDadesDibuixZona zona;
    std::vector<std::unique_ptr<tVQDadesDibuixMesa>> taules;
    for (int i = 0; i < 200; ++i) {
        taules.push_back(std::make_unique<tVQDadesDibuixMesa>());
        taules.back()->EsRodona = true;
        taules.back()->TotalCadires = 8;
        taules.back()->NumTaula = i + 1;
    }
    QImage pantalla(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double millor = 1e9, terra = 1e9;
    for (auto _ : state) {
        // The floor: copying 200 ready pictures onto the screen.
        const QImage feta = DibuixaTaula(*taules[0], zona, 130, 130, escala);
        auto t0 = Rellotge::now();
        {
            QPainter p(&pantalla);
            for (int i = 0; i < 200; ++i)
                p.drawImage((i % 20) * 96, (i / 20) * 108, feta);
        }
        terra = std::min(terra, Segons(t0));
        t0 = Rellotge::now();
        {
            QPainter p(&pantalla);
            p.fillRect(pantalla.rect(), Qt::white);
            for (int i = 0; i < 200; ++i)
                p.drawImage((i % 20) * 96, (i / 20) * 108, DibuixaTaula(*taules[i], zona, 130, 130, escala));
        }
        millor = std::min(millor, Segons(t0));
    }
    std::printf("redraw of 200 round 8-chair tables at 1920x1080: %.1f ms; floor (ready pictures copied) %.1f ms; ratio %.2f\n",
                millor * 1000, terra * 1000, terra > 0 ? millor / terra : 0.0);
    state.counters["ms"] = millor * 1000;
    state.counters["floor_ms"] = terra * 1000;
    state.counters["ratio"] = terra > 0 ? millor / terra : 0;
}
BENCHMARK(BM_RedibuixaZona)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
