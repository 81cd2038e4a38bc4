// The lines of the document window, on a company of each engine (engine 0 embedded Firebird, 2
// the MariaDB test server named by QUORVA_TEST_ENV).
// BM_SurtCella: leaving a quantity cell of the last line (validation, the line, the footer) in a
// document of 2,000 lines; its floor is the same in a document of 10 lines, same run.
// BM_DescompteGeneral: every line of a 2,000-line document priced again after the general
// discount changed (2,000 distinct articles); its floor is one plain read of those 2,000
// articles, same run. It prints figures and ratios; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <benchmark/benchmark.h>

namespace {

using benchempresa::Rellotge;
using benchempresa::Segons;
using empresaprova::Motor;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

constexpr int kArticles = 2000;

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state, QChar lletra)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), lletra, true);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_TARIFA) VALUES (1, 'BAR', '1')"),
                            QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_CANT=2, I_IVA1=21")});
    if (error.isEmpty())
        error = e->OmpleFiles(kArticles,
                              QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                             "SELECT CONCAT('A',seq),'ARTICULO',1,5,'01A'"),
                              QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                             "VALUES ('A' || :I,'ARTICULO',1,5,'01A')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    e->Context().RefrescaValorsTaulaINI();
    return e;
}

QList<int> Slots()
{
    QList<int> s;
    for (int i = 0; i < kdNumColumnesLinia; ++i)
        s << i;
    return s;
}

// A document of n typed lines of distinct articles.
struct Document {
    Document(tZ72DadesDeThread& context, int n) : linies(Slots()), motor(context, linies)
    {
        motor.Doc.Costat = eVenda;
        motor.Doc.Tipus = eFactura;
        motor.Doc.NumeroPart = 1;
        motor.Doc.Data = QDate(2026, 5, 10);
        tKDVECL_B(context).SincronitzaCLI_PCL_VEN_PRO(1, eVenda, QString(), motor.Doc.Participant);
        OmpleTaulaIvas(&context, motor.Doc.Ivas);
        for (int i = 0; i < n; ++i)
            linies.Afegeix({{kdcCodi, QStringLiteral("A%1").arg(i % kArticles + 1)}, {kdcTipusIva, QStringLiteral("1")},
                            {kdcQuantitat, QStringLiteral("3")}, {kdcPreu, QStringLiteral("5")}, {kdcDto, QStringLiteral("0")}});
        for (int i = 0; i < n; ++i)
            motor.CalculaImportsFila(i);
    }
    // Leaves the last line's quantity cell with a new quantity.
    double SurtCella(int vegada)
    {
        const int fila = linies.Files() - 1;
        QString text = QString::number(2 + vegada % 5);
        const auto t0 = Rellotge::now();
        if (motor.MatriuFesValida(kdcQuantitat, fila, text, true, false))
            linies.PosaCella(kdcQuantitat, fila, text);
        motor.ValidaLinia(fila);
        return Segons(t0);
    }
    kdvecl::tKDLiniesMemoria linies;
    kdvecl::tKDMotorLinies motor;
};

void BM_SurtCella(benchmark::State& state)
{
    auto e = Empresa(state, u'S');
    if (!e)
        return;
    Document petit(e->Context(), 10), gran(e->Context(), kArticles);
    double floor = 1e9;
    for (int i = 0; i < 5; ++i)
        floor = std::min(floor, petit.SurtCella(i));
    double darrer = 0;
    int vegada = 0;
    for (auto _ : state) {
        darrer = gran.SurtCella(vegada++);
        state.SetIterationTime(darrer);
    }
    state.counters["s"] = darrer;
    state.counters["floor_10_lines_s"] = floor;
    state.counters["ratio"] = floor > 0 ? darrer / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " 2,000 lines against 10");
}

void BM_DescompteGeneral(benchmark::State& state)
{
    auto e = Empresa(state, u'D');
    if (!e)
        return;
    Document d(e->Context(), kArticles);
    double floor = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Rellotge::now();
        dal::Query q(e->C(), QStringLiteral("SELECT * FROM KDART"));
        int files = 0;
        for (q.Open(); !q.Eof(); q.Next())
            ++files;
        floor = std::min(floor, Segons(t0));
        benchmark::DoNotOptimize(files);
    }
    double darrer = 0;
    int vegada = 0;
    for (auto _ : state) {
        d.motor.Doc.Dto = Money::fromInteger(5 + vegada++ % 3);
        const auto t0 = Rellotge::now();
        d.motor.RecalculaPreusLinies();
        darrer = Segons(t0);
        state.SetIterationTime(darrer);
    }
    state.counters["s"] = darrer;
    state.counters["floor_read_articles_s"] = floor;
    state.counters["ratio"] = floor > 0 ? darrer / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + " 2,000 lines of 2,000 articles");
}

}  // namespace

BENCHMARK(BM_SurtCella)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescompteGeneral)->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL))->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
