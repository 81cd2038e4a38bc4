// The writers of money and stock on a company of each engine (engine 0 embedded Firebird, 2 the
// MariaDB test server, whose address comes from the file named by QUORVA_TEST_ENV):
// - the cash journal: GravaMovimentCaixa on a journal of 1,000,000 rows (QUORVA_BENCH_ROWS sets
//   another number), one connection and then eight at once for QUORVA_BENCH_SECONDS each (10 by
//   default): rows per second and numbers retried; its floors, rows per second inserted with
//   numbers known beforehand through the same statement on one connection and on eight;
// - receipts: GeneraRebutsFactura for 10,000 invoices of 12 instalments (QUORVA_BENCH_INVOICES)
//   while a second connection keeps updating the same customer's risk; its floor, the same rows
//   inserted directly, one transaction per invoice;
// - pending stock: tKDStock::Actualitza after one changed line of a 1,000-line document: time
//   and statements per call; its floor, one article row updated by its key and committed.
// The tables are filled with set-based statements. It prints figures; it never fails.
#include "EmpresaProva.h"
#include "support/EmpresaBench.h"
#include "KD.Calc.Schema.h"
#include "KD.Defs.Caixa.h"
#include "KD.Defs.Funcions.Stock.h"
#include "KD.Defs.Rebuts.h"
#include "PlantillaEmpresa.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using empresaprova::Motor;
using Rellotge = std::chrono::steady_clock;

int Entorn(const char* nom, int perDefecte, int minim)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nom, &ok);
    return ok && n >= minim ? n : perDefecte;
}

double Segons(Rellotge::time_point t0) { return std::chrono::duration<double>(Rellotge::now() - t0).count(); }

// The benchmark's company, made from nothing, with the working date the measures use.
struct EmpresaBench : benchempresa::EmpresaBench {
    QString Prepara(Motor motor)
    {
        const QString error = Obre(motor, u'K', false);
        if (error.isEmpty())
            (*glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        return error;
    }
};

// The company of the benchmark's engine; null (the run marked) when it cannot be made.
std::unique_ptr<EmpresaBench> Empresa(benchmark::State& state)
{
    auto e = std::make_unique<EmpresaBench>();
    const QString error = e->Prepara(Motor(state.range(0)));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    const QString base = e->Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                                     QStringLiteral("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('EF', 'Efectivo')")});
    if (!base.isEmpty()) {
        state.SkipWithError(base.toStdString().c_str());
        return nullptr;
    }
    return e;
}

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

void Falla(benchmark::State& state, const QString& error)
{
    state.SkipWithError(error.toStdString().c_str());
}

// ---- Cash journal ----

struct ResultatCaixa {
    long files = 0;
    long reintents = 0;
    long errors = 0;
    double segons = 0;
};

// Runs parCos(connection, thread, start) on parFils threads at once, each on a connection of its
// own; answers the seconds they took. A connection that does not open leaves its message in
// parErrors[thread], and that thread does nothing.
template <class Cos>
double EnParallel(const QStringList& parametres, int parFils, std::vector<QString>& parErrors, Cos parCos)
{
    parErrors.assign(parFils, QString());
    std::vector<std::thread> treballadors;
    const auto t0 = Rellotge::now();
    for (int f = 0; f < parFils; ++f)
        treballadors.emplace_back([&, f] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open()) {
                parErrors[f] = c.LastError().message;
                return;
            }
            parCos(c, f, t0);
        });
    for (std::thread& t : treballadors)
        t.join();
    return Segons(t0);
}

// kFils connections writing one-row movements for the time given.
ResultatCaixa EscriuCaixa(const QStringList& parametres, int fils, double segons)
{
    std::atomic<long> files{0}, reintents{0}, errors{0};
    std::vector<QString> noObertes;
    const double durada = EnParallel(parametres, fils, noObertes, [&](dal::Connection& c, int f, Rellotge::time_point t0) {
        int m = 0;
        while (Segons(t0) < segons) {
            try {
                int numero = 0, r = 0;
                GravaMovimentCaixa(numero, 1, QStringLiteral("T%1").arg(f), QStringLiteral("T"), QStringLiteral("A"),
                                   ++m % 100000, 0, QStringLiteral("bench"), Money::fromInteger(1), QStringLiteral("EF"),
                                   {}, Money(), Money(), 0, QStringLiteral("N"), QDateTime(QDate(2026, 3, 10), QTime()),
                                   QStringLiteral("0"), nullptr, &r, &c);
                reintents += r;
                ++files;
            } catch (const Exception&) {
                ++errors;
            }
        }
    });
    for (const QString& e : noObertes)
        if (!e.isEmpty())
            ++errors;
    return {files.load(), reintents.load(), errors.load(), durada};
}

// The floor: the same insert with numbers known beforehand (each connection its own range),
// committed row by row, on the given number of connections at once: rows per second.
double FloorCaixa(const QStringList& parametres, int primer, int fils, double segons, QString& error)
{
    std::atomic<long> files{0};
    std::vector<QString> errors;
    const double durada = EnParallel(parametres, fils, errors, [&](dal::Connection& c, int f, Rellotge::time_point t0) {
        int numero = primer + f * 1000000;
        while (Segons(t0) < segons) {
            if (!c.ExecSQL(QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,"
                                          "J_VENDEDOR,J_FECHA,J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,"
                                          "J_PERSONAS,J_ACUMULAD,J_TRA_FAC) VALUES (:n,1,'T','A',1,'F',0,:d,'','EF',1,"
                                          "'floor',0,0,0,'N','')"),
                           {{QStringLiteral("n"), ++numero}, {QStringLiteral("d"), QDate(2026, 3, 10)}})) {
                // Each thread writes only its own slot: read after every thread has ended.
                errors[f] = c.LastError().message;
                return;
            }
            ++files;
        }
    });
    for (const QString& e : errors)
        if (!e.isEmpty())
            error = e;
    return files / durada;
}

void BM_GravaMovimentCaixa(benchmark::State& state)
{
    auto empresa = Empresa(state);
    if (!empresa)
        return;
    EmpresaBench& e = *empresa;
    const int n = Entorn("QUORVA_BENCH_ROWS", 1000000, 1000);
    const double segons = Entorn("QUORVA_BENCH_SECONDS", 10, 1);
    const auto tOmple = Rellotge::now();
    QString error = e.OmpleFiles(
        n,
        QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                       "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) "
                       "SELECT seq, 1, 'T', 'A', MOD(seq, 100000), 'OLD', 0, '2026-01-01', '', 'EF', 1, 'old', 0, 0, 0, "
                       "'S', ''"),
        QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                       "J_HORA,J_MONEDA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) "
                       "VALUES (:I, 1, 'T', 'A', MOD(:I, 100000), 'OLD', 0, DATE '2026-01-01', '', 'EF', 1, 'old', 0, 0, 0, "
                       "'S', '')"));
    if (!error.isEmpty())
        return Falla(state, error);
    const double segonsOmple = Segons(tOmple);
    const QStringList parametres = e.C().Params();
    ResultatCaixa u, vuit;
    double floor = 0, floor8 = 0;
    for (auto _ : state) {
        u = EscriuCaixa(parametres, 1, segons);
        vuit = EscriuCaixa(parametres, 8, segons);
        // The floors, on one connection and on eight.
        QString error;
        floor = FloorCaixa(parametres, 5000000, 1, segons, error);
        floor8 = FloorCaixa(parametres, 10000000, 8, segons, error);
        if (!error.isEmpty())
            return Falla(state, error);
    }
    state.counters["fill_s"] = segonsOmple;
    state.counters["rows_s_1conn"] = u.files / u.segons;
    state.counters["rows_s_8conn"] = vuit.files / vuit.segons;
    state.counters["retries_1conn"] = double(u.reintents);
    state.counters["retries_8conn"] = double(vuit.reintents);
    state.counters["errors"] = double(u.errors + vuit.errors);
    state.counters["floor_rows_s"] = floor;
    state.counters["floor_rows_s_8conn"] = floor8;
    state.counters["8conn_over_1"] = u.files > 0 ? (vuit.files / vuit.segons) / (u.files / u.segons) : 0;
    // What the engine itself allows: eight connections committing known numbers against one.
    state.counters["floor_8_over_1"] = floor > 0 ? floor8 / floor : 0;
    // The writer against the floor on the same number of connections.
    state.counters["ratio_to_floor_1conn"] = u.files > 0 ? floor / (u.files / u.segons) : 0;
    state.counters["ratio_to_floor_8conn"] = vuit.files > 0 ? floor8 / (vuit.files / vuit.segons) : 0;
    state.SetLabel(std::string(NomMotor(state)) + " journal of " + std::to_string(n) + " rows");
}

// ---- Receipts ----

void BM_GeneraRebutsFactura(benchmark::State& state)
{
    auto empresa = Empresa(state);
    if (!empresa)
        return;
    EmpresaBench& e = *empresa;
    const int factures = Entorn("QUORVA_BENCH_INVOICES", 10000, 10);
    QString error = e.Executa({QStringLiteral("UPDATE KDINI SET I_EJERCIC=2026"),
                               QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO,C_IBAN_BCO) VALUES "
                                              "(7,0,0,'ES7620770024003102575766')")});
    if (error.isEmpty())
        error = e.OmpleFiles(factures,
                        QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,"
                                       "F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,F_REM_BCO,F_NUM_VEN,F_DIAPAGOA,F_DIAPAGOB) "
                                       "SELECT 'C','A',seq,'2026-01-15','2026-01-15',7,'Cliente',1200,'1203030',3,0,0,0"),
                        QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,"
                                       "F_NOM_CLPR,F_TOTAL,F_FOR_PAGO,F_REM_BCO,F_NUM_VEN,F_DIAPAGOA,F_DIAPAGOB) "
                                       "VALUES ('C','A',:I,DATE '2026-01-15',DATE '2026-01-15',7,'Cliente',1200,'1203030',"
                                       "3,0,0,0)"));
    if (!error.isEmpty())
        return Falla(state, error);
    e.Context().RefrescaValorsTaulaINI();
    const QStringList parametres = e.C().Params();
    long errors = 0;
    std::atomic<long> actualitzacions{0}, conflictes{0};
    double segons = 0, segonsFloor = 0;
    for (auto _ : state) {
        // The second connection: the customer's risk touched and committed again and again.
        std::atomic<bool> para{false};
        std::thread risc([&] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open())
                return;
            while (!para) {
                if (c.ExecSQL(QStringLiteral("UPDATE KDCLI SET C_RIESGO=C_RIESGO+0 WHERE C_NUMERO=7")))
                    ++actualitzacions;
                else {
                    ++conflictes;
                    c.Rollback();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const auto t0 = Rellotge::now();
        for (int i = 1; i <= factures; ++i) {
            try {
                GeneraRebutsFactura(eVenda, QStringLiteral("A"), i, Money::fromInteger(1200), {}, {});
            } catch (const Exception&) {
                ++errors;
            }
        }
        segons = Segons(t0);
        para = true;
        risc.join();

        // The floor: the same rows, inserted directly, one transaction per invoice, series B.
        const auto t1 = Rellotge::now();
        dal::Transaction t(e.C());
        dal::Query q(e.C(), QStringLiteral("INSERT INTO KDREV (R_REM_BCO,R_SERIE,R_LINEA,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,"
                                           "R_NUM_FAC,R_FECH_FAC,R_TOT_FAC,R_IMP_REC,R_VEN_REC,R_STATUS,R_USUARIO,R_IBAN_BCO,"
                                           "R_BIC_BCO,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FECH_ABO,R_NUM_VEN,R_IMPAGADO,"
                                           "R_IMP_COB,R_FECH_RGO) VALUES ('0003','B',:l,'1203030',0,0,:n,:f,1200,100,:v,1,"
                                           "'X','ES7620770024003102575766','',7,'Cliente',0,NULL,0,'N',0,NULL)"),
                     &t);
        for (int i = 1; i <= factures; ++i) {
            t.Start();
            for (int l = 1; l <= 12; ++l) {
                q.SetParam(QStringLiteral("l"), l);
                q.SetParam(QStringLiteral("n"), i);
                q.SetParam(QStringLiteral("f"), QDate(2026, 1, 15));
                q.SetParam(QStringLiteral("v"), QDate(2026, 1, 15).addMonths(l));
                if (!q.Exec())
                    return Falla(state, q.LastError().message);
            }
            if (!t.Commit())
                return Falla(state, t.LastError().message);
        }
        segonsFloor = Segons(t1);
    }
    dal::Query compta(e.C(), QStringLiteral("SELECT COUNT(*) FROM KDREV WHERE R_SERIE='A'"));
    const long rebuts = compta.Open() ? compta.Value(0).toLongLong() : -1;
    compta.Close();
    state.counters["invoices_s"] = factures / segons;
    state.counters["receipts"] = double(rebuts);
    state.counters["failed_invoices"] = double(errors);
    state.counters["risk_updates"] = double(actualitzacions.load());
    state.counters["risk_conflicts"] = double(conflictes.load());
    state.counters["floor_invoices_s"] = factures / segonsFloor;
    state.counters["ratio_to_floor"] = segons / segonsFloor;
    state.SetLabel(std::string(NomMotor(state)) + " " + std::to_string(factures) + " invoices x 12");
}

// ---- Pending stock ----

class Reixa : public tKDReixaStock {
public:
    int Files() const override { return int(quantitats.size()); }
    QString Cella(int c, int f) const override
    {
        switch (c) {
        case 0: return QStringLiteral("A%1").arg(f + 1, 7, 10, QLatin1Char('0'));
        case 1: return quantitats.at(f);
        case 2: return QStringLiteral("1");
        default: return QString();
        }
    }
    QStringList quantitats;
};

void BM_StockActualitza(benchmark::State& state)
{
    auto empresa = Empresa(state);
    if (!empresa)
        return;
    EmpresaBench& e = *empresa;
    constexpr int kLinies = 1000;
    QString error = e.Executa({QStringLiteral("UPDATE KDINI SET I_MULTIALM='N'")});
    if (error.isEmpty())
        error = e.OmpleFiles(kLinies,
                        QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_EXISTEN) SELECT CONCAT('A', LPAD(seq, 7, "
                                       "'0')), '00001', 1000"),
                        QStringLiteral("INSERT INTO KDART (A_CODIGO,A_UBICACIO,A_EXISTEN) VALUES ('A' || LPAD(:I, 7, '0'), "
                                       "'00001', 1000)"));
    if (!error.isEmpty())
        return Falla(state, error);
    e.Context().RefrescaValorsTaulaINI();
    Reixa reixa;
    for (int i = 0; i < kLinies; ++i)
        reixa.quantitats << QStringLiteral("1");
    const QDate dia(2026, 3, 10);
    tKDStock stock;
    stock.ConfiguraColumnes(nullptr, 0, -1, 1, 2, -1, -1, -1, -1);
    stock.CarregaKDLIN(reixa, QStringLiteral("C3"), QStringLiteral("A"), 15, 1, dia);
    long sentencies = 0, crides = 0;
    int i = 0;
    for (auto _ : state) {
        // One line changed: an article further on each time, its quantity up and back.
        const int fila = (i * 397) % kLinies;
        reixa.quantitats[fila] = reixa.quantitats.at(fila) == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        ++i;
        try {
            stock.Actualitza(reixa, QStringLiteral("C3"), QStringLiteral("A"), 15, 1, dia);
        } catch (const Exception& x) {
            return Falla(state, x.message());
        }
        sentencies += stock.SentenciesDarreraActualitzacio();
        ++crides;
    }
    state.counters["statements_per_call"] = crides ? double(sentencies) / crides : 0;
    // The floor, in the same run: one article row updated by its key and committed.
    const auto t0 = Rellotge::now();
    long n = 0;
    while (Segons(t0) < 2.0) {
        if (!e.C().ExecSQL(QStringLiteral("UPDATE KDART SET A_EXISTEN=A_EXISTEN+0 WHERE A_CODIGO=:c"),
                           {{QStringLiteral("c"), QStringLiteral("A%1").arg(1 + (n * 397) % kLinies, 7, 10, QLatin1Char('0'))}}))
            return Falla(state, e.C().LastError().message);
        ++n;
    }
    state.counters["floor_us"] = 1e6 * Segons(t0) / double(n);
    stock.Finalitza(QStringLiteral("C3"), QStringLiteral("A"), 15);
    state.SetLabel(std::string(NomMotor(state)) + " 1000-line document");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_GravaMovimentCaixa)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GeneraRebutsFactura)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StockActualitza)->Apply(Motors)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
