// Work orders on a company of each engine (engine 0 embedded Firebird, 2 the MariaDB test server,
// whose address comes from the file named by QUORVA_TEST_ENV):
// - saving an order of 2,000 lines (QUORVA_BENCH_LINES sets another number): the store's save
//   (header, delete of the lines, one insert per line through one prepared statement, the stock
//   procedure of each row) against its floor, the same rows deleted and inserted directly through
//   a bare prepared statement in one transaction, in the same run, with the ratio;
// - a cell change (a quantity typed) with the totals recomputed, in that order against the same
//   change in an order of 10 lines, with the ratio; and the same change typed into the work-orders
//   window on an order in progress of 2,000 lines of as many stocked articles (the line priced,
//   the footer painted and the user's pending stock following the change) against the window on
//   an order of 10 lines, with the ratio.
// - closing an order of 1,000 lines (QUORVA_BENCH_CLOSE_LINES) into an invoice (its lines through the
//   document save, the invoice row, receipts, the order's link) against the same lines and invoice
//   row inserted directly through bare prepared statements in one transaction, with the ratio;
// - pasting 1,000 work-order lines (QUORVA_BENCH_PASTE_LINES) from "KDOTMF Ver001" (the strict
//   read, each article looked up, the rows priced) against pasting 10, with the ratio per line.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.OrdresTreball.Generacio.h"
#include "KD.Operacions.OrdresTreball.Linies.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "KD.Operacions.OrdresTreball.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

std::unique_ptr<benchempresa::EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<benchempresa::EmpresaBench>();
    QString error = e->Obre(Motor(state.range(0)), u'O', false);
    if (error.isEmpty())
        error = e->Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                            QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_DEC_PREC=2, I_DEC_CANT=2"),
                            QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_NUM_VEN,C_TARIFA) VALUES (7,'C',0,0,'1')"),
                            QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('HORA','HORA',1,30)")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    e->Context().RefrescaValorsTaulaINI();
    (*e->glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    return e;
}

void Omple(tKDOTRLinies& l, int n)
{
    l.Buida();
    for (int i = 0; i < n; ++i) {
        const int f = l.Afegeix();
        l.PosaCella(otcCodi, f, QStringLiteral("HORA"));
        l.PosaCella(otcDescripcio, f, QStringLiteral("HORA %1").arg(i));
        l.PosaCella(otcTipusIva, f, QStringLiteral("1"));
        l.PosaCella(otcQuantitat, f, QStringLiteral("1"));
        l.PosaCella(otcPreu, f, QStringLiteral("30"));
        l.PosaCella(otcImport, f, QStringLiteral("30"));
    }
}

void BM_GravaOrdre(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int n = benchempresa::Entorn("QUORVA_BENCH_LINES", 2000);
    tKDOTMF_B b(e->Context());
    tKDOTRLinies l;
    Omple(l, n);
    tKDOTRCapcalera cap;
    cap.Numero = 1;
    cap.Client = 7;
    cap.Estat = QStringLiteral("G");
    cap.Data = QDate(2026, 3, 10);
    if (!b.Grava(cap, l, true, true)) {
        state.SkipWithError(b.MissatgeError.toStdString().c_str());
        return;
    }
    double store = 0, floor = 0;
    int voltes = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        if (!b.Grava(cap, l, false, true)) {
            state.SkipWithError(b.MissatgeError.toStdString().c_str());
            return;
        }
        store += Segons(t0);
        // The floor: the same rows straight through one prepared statement.
        const auto t1 = Rellotge::now();
        dal::Connection& c = e->C();
        c.StartTransaction();
        c.ExecSQL(QStringLiteral("DELETE FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=2"));
        dal::Query q(c, QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,"
                                       "L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_FECH_DOC,L_ST_STOCK,L_USUARIO,L_NUM_VEN,"
                                       "L_REM_BCO) VALUES ('C5','A',2,:l,7,'HORA',:d,1,0,30,1,:f,1,'X',0,0)"));
        q.Prepare();
        for (int i = 0; i < n; ++i) {
            q.SetParam(QStringLiteral("l"), i + 1);
            q.SetParam(QStringLiteral("d"), QStringLiteral("HORA %1").arg(i));
            q.SetParam(QStringLiteral("f"), QDate(2026, 3, 10));
            q.Exec();
        }
        c.Commit();
        floor += Segons(t1);
        ++voltes;
        state.SetIterationTime(Segons(t0));
    }
    state.counters["lines"] = n;
    state.counters["store_s"] = store / voltes;
    state.counters["floor_s"] = floor / voltes;
    state.counters["ratio"] = floor > 0 ? store / floor : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

void BM_CanviCella(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int n = benchempresa::Entorn("QUORVA_BENCH_LINES", 2000);
    tKDOTMF_B b(e->Context());
    tKDOTRLinies gran, petita;
    Omple(gran, n);
    Omple(petita, 10);
    tKDOTRMotorLinies mg(e->Context(), b, gran), mp(e->Context(), b, petita);
    for (auto* m : {&mg, &mp}) {
        m->Client = 7;
        m->SincronitzaClient(7);
        m->Data = QDate(2026, 3, 10);
        DonaPercentatgesIvaOrdreTreball(&e->Context(), m->NIvas, etOTRExecucio, {}, m->Data);
    }
    double tg = 0, tp = 0;
    int voltes = 0;
    for (auto _ : state) {
        const auto canvi = [](tKDOTRMotorLinies& m, int fila, int i) {
            QString v = QString::number(1 + i % 5);
            m.ValidaCellaLinia(otcQuantitat, fila, v, true);
            benchmark::DoNotOptimize(m.CalculaTotals().Total);
        };
        const auto t0 = Rellotge::now();
        canvi(mg, n / 2, voltes);
        tg += Segons(t0);
        const auto t1 = Rellotge::now();
        canvi(mp, 5, voltes);
        tp += Segons(t1);
        ++voltes;
    }
    state.counters["lines"] = n;
    state.counters["large_us"] = tg / voltes * 1e6;
    state.counters["ten_lines_us"] = tp / voltes * 1e6;
    state.counters["ratio"] = tp > 0 ? tg / tp : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

// An order in progress of n lines, one article each (P00001.., stocked), saved by the store.
QString GravaOrdreArticles(benchempresa::EmpresaBench& e, qint64 numero, int n)
{
    dal::Connection& c = e.C();
    c.StartTransaction();
    dal::Query a(c, QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1,A_EXISTEN) "
                                   "VALUES (:c,:c,1,10,1000)"));
    a.Prepare();
    for (int i = 0; i < n; ++i) {
        a.SetParam(QStringLiteral("c"), QStringLiteral("P%1%2").arg(numero).arg(i, 5, 10, QLatin1Char('0')));
        if (!a.Exec()) {
            c.Rollback();
            return a.LastError().message;
        }
    }
    c.Commit();
    tKDOTMF_B b(e.Context());
    tKDOTRLinies l;
    for (int i = 0; i < n; ++i) {
        const int f = l.Afegeix();
        const QString codi = QStringLiteral("P%1%2").arg(numero).arg(i, 5, 10, QLatin1Char('0'));
        l.PosaCella(otcCodi, f, codi);
        l.PosaCella(otcDescripcio, f, codi);
        l.PosaCella(otcTipusIva, f, QStringLiteral("1"));
        l.PosaCella(otcQuantitat, f, QStringLiteral("1"));
        l.PosaCella(otcPreu, f, QStringLiteral("10"));
        l.PosaCella(otcImport, f, QStringLiteral("10"));
    }
    tKDOTRCapcalera cap;
    cap.Numero = numero;
    cap.Client = 7;
    cap.Estat = LletraEstatusOrdreTreball(etOTRExecucio);
    cap.Data = QDate(2026, 3, 10);
    return b.Grava(cap, l, true, true) ? QString() : b.MissatgeError;
}

// The work-orders window on a stored order, its lines being changed.
std::unique_ptr<TKDOTMF> ObreOrdre(qint64 numero)
{
    std::unique_ptr<TKDOTMF> f(detall::ConstrueixFinestra<TKDOTMF>(nullptr, TKDOTMF::OperacioOrdresTreball, tZ72Opcions()));
    f->resize(1024, 640);
    f->show();
    f->ObraTaules();
    f->Codi->setText(QString::number(numero));
    f->CodiEnter();
    f->EntraLinies();
    return f;
}

void BM_CanviCellaFinestra(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int n = benchempresa::Entorn("QUORVA_BENCH_LINES", 2000);
    for (const auto& [numero, linies] : {std::pair<qint64, int>{1, n}, {2, 10}}) {
        const QString error = GravaOrdreArticles(*e, numero, linies);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    // A message box would wait for nobody: it is closed and the run reported.
    bool missatge = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&missatge] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            missatge = true;
            w->close();
        }
    });
    vigia.start(50);
    auto gran = ObreOrdre(1);
    auto petita = ObreOrdre(2);
    if (gran->Estat() != etModificant || petita->Estat() != etModificant || gran->Linies().Files() < n) {
        state.SkipWithError("the orders did not open for change");
        return;
    }
    double tg = 0, tp = 0;
    int voltes = 0;
    for (auto _ : state) {
        const QString v = QString::number(2 + voltes % 5);
        const auto t0 = Rellotge::now();
        gran->EscriuCella(n / 2, otcQuantitat, v);
        tg += Segons(t0);
        const auto t1 = Rellotge::now();
        petita->EscriuCella(5, otcQuantitat, v);
        tp += Segons(t1);
        ++voltes;
    }
    gran->PosaTotEnBlanc();
    petita->PosaTotEnBlanc();
    if (missatge)
        state.SkipWithError("a message box opened");
    state.counters["lines"] = n;
    state.counters["window_ms"] = tg / voltes * 1e3;
    state.counters["ten_lines_ms"] = tp / voltes * 1e3;
    state.counters["ratio"] = tp > 0 ? tg / tp : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

void BM_TancaOrdreFactura(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int n = benchempresa::Entorn("QUORVA_BENCH_CLOSE_LINES", 1000);
    const QString error = e->Executa({QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'')")});
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tKDOTMF_B b(e->Context());
    tKDOTRLinies l;
    Omple(l, n);
    tKDOTRCapcalera cap;
    cap.Numero = 1;
    cap.Client = 7;
    cap.Estat = QStringLiteral("M");
    cap.Data = QDate(2026, 3, 10);
    if (!b.Grava(cap, l, true, true)) {
        state.SkipWithError(b.MissatgeError.toStdString().c_str());
        return;
    }
    tKDOTRDocumentOrdre d;
    d.Tipus = tKDOTRTipusDocument::Factura;
    d.Ordre = 1;
    d.Client = 7;
    d.DataOrdre = d.DataFi = d.DataFactura = QDate(2026, 3, 10);
    d.Acumulats.DesglosatIva[1].Suma = d.Acumulats.DesglosatIva[1].Base = d.Acumulats.Base = Money::fromInteger(30 * n);
    d.Acumulats.DesglosatIva[1].ImpIva = MultiplicaMoneda(Money::fromInteger(30 * n), TextAMonedaAmbPunt(QStringLiteral("0.21")));
    d.Acumulats.Total = d.Acumulats.Base + d.Acumulats.DesglosatIva[1].ImpIva;
    double tancar = 0, floor = 0;
    int voltes = 0;
    for (auto _ : state) {
        // The order open again for the next closing.
        e->C().ExecSQL(QStringLiteral("UPDATE KDOTR SET T_ESTADO='M', T_AF=NULL, T_AF_SERIE=NULL, T_AF_NUM=NULL WHERE T_NUMERO=1"));
        const auto t0 = Rellotge::now();
        tKDOTRGeneraDocument g(b);
        const tKDOTRResultatDocument r = g.Genera(d);
        tancar += Segons(t0);
        if (!r.Ok) {
            state.SkipWithError(r.Error.toStdString().c_str());
            return;
        }
        // The floor: the same invoice's lines and row straight through prepared statements.
        const auto t1 = Rellotge::now();
        dal::Connection& c = e->C();
        c.StartTransaction();
        const int num = 100000 + voltes;
        dal::Query f(c, QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL,F_PEN_COBR) "
                                       "VALUES ('C','Z',:n,:f,7,:t,:t2)"));
        f.SetParam(QStringLiteral("n"), num);
        f.SetParam(QStringLiteral("f"), QDate(2026, 3, 10));
        f.SetParam(QStringLiteral("t"), QVariant::fromValue(d.Acumulats.Total));
        f.SetParam(QStringLiteral("t2"), QVariant::fromValue(d.Acumulats.Total));
        f.Exec();
        dal::Query q(c, QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_CLI,L_CODIGO,L_DESCRIP,"
                                       "L_TIPO_IVA,L_DTO,L_P_UNIT,L_CANTIDAD,L_FECH_DOC,L_ST_STOCK,L_USUARIO,L_NUM_VEN,"
                                       "L_REM_BCO) VALUES ('C3','Z',:n,:l,7,'HORA',:d,1,0,30,1,:f,1,'X',0,0)"));
        q.Prepare();
        for (int i = 0; i <= n; ++i) {
            q.SetParam(QStringLiteral("n"), num);
            q.SetParam(QStringLiteral("l"), i + 1);
            q.SetParam(QStringLiteral("d"), QStringLiteral("HORA %1").arg(i));
            q.SetParam(QStringLiteral("f"), QDate(2026, 3, 10));
            q.Exec();
        }
        c.Commit();
        floor += Segons(t1);
        ++voltes;
        state.SetIterationTime(Segons(t0));
    }
    state.counters["lines"] = n;
    state.counters["close_s"] = tancar / voltes;
    state.counters["floor_s"] = floor / voltes;
    state.counters["ratio"] = floor > 0 ? tancar / floor : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

void BM_EnganxaLinies(benchmark::State& state)
{
    auto e = Empresa(state);
    if (!e)
        return;
    const int n = benchempresa::Entorn("QUORVA_BENCH_PASTE_LINES", 1000);
    tKDOTMF_B b(e->Context());
    b.SetConfCol(topc12_ReferenciaProveidor, topc1_Cap, topc2_Cap);
    auto dades = [&](int linies) {
        tKDOTRLinies l;
        Omple(l, linies);
        QList<kdvecl::tKDLiniaPortaretalls> r;
        for (int f = 0; f < l.Files(); ++f)
            r << LiniaPortaretallsOrdreTreball(l, f, b.ConfCol(), QStringLiteral("1"));
        return kdvecl::EscriuLiniesKDOTMF(r);
    };
    const QByteArray grans = dades(n), petites = dades(10);
    auto enganxa = [&](const QByteArray& d) {
        tKDOTRLinies l;
        tKDOTRMotorLinies m(e->Context(), b, l);
        m.Client = 7;
        m.SincronitzaClient(7);
        const auto llegides = kdvecl::LlegeixLiniesOrdreTreball(kdvecl::tKDFormatLinies::KDOTMF, d, QStringLiteral("0"));
        if (llegides)
            m.Enganxa(m.FilesEnganxades(*llegides), 0);
        return l.Files();
    };
    double tg = 0, tp = 0;
    int voltes = 0;
    for (auto _ : state) {
        const auto t0 = Rellotge::now();
        const int files = enganxa(grans);
        tg += Segons(t0);
        const auto t1 = Rellotge::now();
        enganxa(petites);
        tp += Segons(t1);
        ++voltes;
        state.SetIterationTime(Segons(t0));
        if (files != n) {
            state.SkipWithError("not every line was pasted");
            return;
        }
    }
    state.counters["lines"] = n;
    state.counters["paste_ms"] = tg / voltes * 1e3;
    state.counters["ten_lines_ms"] = tp / voltes * 1e3;
    state.counters["ratio_per_line"] = tp > 0 ? (tg / n) / (tp / 10) : 0;
    state.SetLabel(state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_GravaOrdre)->Apply(Motors)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TancaOrdreFactura)->Apply(Motors)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnganxaLinies)->Apply(Motors)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanviCella)->Apply(Motors)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanviCellaFinestra)->Apply(Motors)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

// A GUI application for the window, on the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
