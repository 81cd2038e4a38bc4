// Extra fields on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test server,
// whose address comes from the file named by QUORVA_TEST_ENV):
// - "add one field": a stored design that adds a text field to KDLIN holding QUORVA_BENCH_LIN
//   lines (5,000,000 by default);
// - "rename and resize": a design that renames that field and makes it longer, keeping its values;
// each against its floor, a plain ALTER TABLE KDLIN ADD of a column of the same kind over the same
// rows, measured in the same run;
// - "company opening": the models of every table that may carry extra fields, each with a stored
//   layout of 20 fields, loaded as a company opening loads them.
// It prints times and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.Core.ConfigBlobs.h"

#include <QDomDocument>
#include <benchmark/benchmark.h>

namespace {

using benchempresa::Entorn;
using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state, int linies)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'X', true);
    if (error.isEmpty() && linies > 0)
        error = e->OmpleFiles(linies,
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA) "
                                             "SELECT 'AV', 'A', FLOOR(seq / 1000), MOD(seq, 1000)"),
                              QStringLiteral("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA) "
                                             "VALUES ('AV', 'A', :I / 1000, MOD(:I, 1000))"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    CarregaCampsExtraTaules(e->Context());
    return e;
}

tZ72cExtraControls* Model(benchempresa::EmpresaBench& e, const char* taula)
{
    const int n = e.Context().QuinaTaulaEs(QString::fromLatin1(taula));
    return n < 0 ? nullptr : e.Context().Taules[size_t(n)].cExtraControls.get();
}

void BM_CanvisEstructura(benchmark::State& state)
{
    const int linies = Entorn("QUORVA_BENCH_LIN", 5000000);
    for (auto _ : state) {
        auto e = Empresa(state, linies);
        if (!e)
            return;
        tZ72cExtraControls* model = Model(*e, "KDLIN");
        if (!model) {
            state.SkipWithError("KDLIN has no model");
            return;
        }
        auto t0 = Rellotge::now();
        e->Executa({QStringLiteral("ALTER TABLE KDLIN ADD BENCH_FLOOR VARCHAR(10)")});
        const double floor = Segons(t0);

        tZ72cExtraControls disseny(nullptr, "KDLIN", 1, 500, 300, nullptr, &e->Context());
        disseny.CopiaDe(*model);
        disseny.EstructuraBD.push_back({QStringLiteral("LOTE"), u'A', 10, 0, QString()});
        t0 = Rellotge::now();
        tZ72ResultatCampsExtra r = GravaEstructuraCampsExtra(*model, disseny, 3, &e->Context());
        const double afegir = Segons(t0);
        disseny.EstructuraBD.back() = {QStringLiteral("LOTE_PROV"), u'A', 20, 0, QString()};
        t0 = Rellotge::now();
        if (r.Correcte())
            r = GravaEstructuraCampsExtra(*model, disseny, 3, &e->Context());
        const double reanomenar = Segons(t0);
        if (!r.Correcte()) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(afegir + reanomenar);
        state.counters["floor_s"] = floor;
        state.counters["add_ratio"] = floor > 0 ? afegir / floor : 0;
        state.counters["rename_resize_ratio"] = floor > 0 ? reanomenar / floor : 0;
        state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(linies) + " lines");
        std::printf("%s: add one field %.3f s, rename and resize %.3f s, floor (plain ADD COLUMN) %.3f s, "
                    "ratios %.1f and %.1f, %d lines\n",
                    NomMotor(state), afegir, reanomenar, floor, floor > 0 ? afegir / floor : 0.0,
                    floor > 0 ? reanomenar / floor : 0.0, linies);
    }
}

void BM_ObreEmpresa(benchmark::State& state)
{
    for (auto _ : state) {
        auto e = Empresa(state, 0);
        if (!e)
            return;
        tZ72DadesDeThread& context = e->Context();
        int taules = 0;
        for (tZ72DefTaula& t : context.Taules) {
            if (!t.cExtraControls)
                continue;
            tZ72cExtraControls m(nullptr, t.Nom, t.cExtraControls->NumPestanyes, t.cExtraControls->Amplada,
                                 t.cExtraControls->Alcada, nullptr, &context);
            m.EstructuraBD.clear();
            for (int i = 0; i < 20; ++i) {
                m.EstructuraBD.push_back({QStringLiteral("EXTRA_%1").arg(i), u'A', 20, 0, QString()});
                auto* ed = new tZ72cExtraControlEdit(m.Pestanyes()[i % m.Pestanyes().size()]);
                ed->Camp = m.EstructuraBD.back().NomCamp;
                ed->y = 30 * i;
            }
            QDomDocument doc;
            m.GravaADocXML(doc);
            GravaConfiguracioXML(AmbitCampsExtra(context, t.Nom), IdentCampsExtra(t.Nom), QString(), &context, doc);
            ++taules;
        }
        // The floor: reading the same stored layouts and nothing more.
        auto t0 = Rellotge::now();
        for (tZ72DefTaula& t : context.Taules)
            if (t.cExtraControls) {
                std::unique_ptr<QDomDocument> doc;
                LlegeixConfiguracioXML(AmbitCampsExtra(context, t.Nom), IdentCampsExtra(t.Nom), QString(), &context, doc);
            }
        const double floor = Segons(t0);
        for (tZ72DefTaula& t : context.Taules)
            t.DefCamps.VerificadaEstructuraCampsExtra = false;
        t0 = Rellotge::now();
        CarregaCampsExtraTaules(context);
        const double segons = Segons(t0);
        state.SetIterationTime(segons);
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = floor > 0 ? segons / floor : 0;
        state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(taules) + " tables of 20 fields");
        std::printf("%s company opening: %.3f s, floor (reading the layouts) %.3f s, ratio %.1f, %d tables\n",
                    NomMotor(state), segons, floor, floor > 0 ? segons / floor : 0.0, taules);
    }
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

}  // namespace

BENCHMARK(BM_CanvisEstructura)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ObreEmpresa)->Apply(Motors)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
