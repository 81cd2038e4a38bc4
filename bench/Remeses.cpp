// The receipt treatments on a company of each engine (embedded Firebird, and the MariaDB test
// server whose address comes from the file named by QUORVA_TEST_ENV):
// - a remittance of 10,000 open receipts marked collected (QUORVA_BENCH_REMITTANCE sets another
//   number); its floor, in the same run: one plain UPDATE of the same rows;
// - the customer advances applied over 50,000 open receipts of 5,000 customers
//   (QUORVA_BENCH_ADVANCES); its floor: one plain UPDATE of the receipts left open.
// Beside each floor, the engine's cost of one plain UPDATE of the invoices the run settled (their
// triggers carry each invoice into its customer's totals) and the ratio to both together. The
// advances also print their whole floor: one UPDATE of the receipts the run settled, the invoices'
// UPDATE and one INSERT ... SELECT of as many rows as the run added (rest lines, advance uses).
// It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Tractaments.Remeses.h"
#include "Z72.Util.Exception.h"

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

const QString kColumnes = QStringLiteral(
    "INSERT INTO KDREV (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,"
    "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_FECH_RGO,"
    "R_NUM_VEN,R_STATUS,R_USUARIO) ");

// n open receipts of invoices A/1..n of `clients` customers, with their invoices and customers.
QString Prepara(benchempresa::EmpresaBench& e, Motor motor, int n, int clients, const char* remesa)
{
    QString error = e.Obre(motor, u'M', false);
    if (!error.isEmpty())
        return error;
    (*e.glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)")});
    if (error.isEmpty())
        error = e.OmpleFiles(clients, QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) SELECT seq, 0, 0"),
                             QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_RIESGO,C_IMPAGADO) VALUES (:I, 0, 0)"));
    const QString c = QString::number(clients);
    if (error.isEmpty())
        error = e.OmpleFiles(
            n,
            QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL,F_PEN_COBR,"
                           "F_IMP_IMPA,F_REM_BCO) SELECT 'C','A',seq,'2026-01-15',MOD(seq,") + c +
                QStringLiteral(")+1,10,10,0,0"),
            QStringLiteral("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_NUM_CLI,F_TOTAL,F_PEN_COBR,"
                           "F_IMP_IMPA,F_REM_BCO) VALUES ('C','A',:I,DATE '2026-01-15',MOD(:I,") + c +
                QStringLiteral(")+1,10,10,0,0)"));
    const QString r = QString::fromLatin1(remesa);
    if (error.isEmpty())
        error = e.OmpleFiles(
            n,
            kColumnes + QStringLiteral("SELECT 'A', seq, '2026-01-15', 1, MOD(seq, ") + c +
                QStringLiteral(") + 1, 'C', 0, '0000000', 0, 0, '', '', '") + r +
                QStringLiteral("', '2026-02-15', 'N', 10, 10, 0, NULL, 0, 1, 'X'"),
            kColumnes + QStringLiteral("VALUES ('A', :I, DATE '2026-01-15', 1, MOD(:I, ") + c +
                QStringLiteral(") + 1, 'C', 0, '0000000', 0, 0, '', '', '") + r +
                QStringLiteral("', DATE '2026-02-15', 'N', 10, 10, 0, NULL, 0, 1, 'X')"));
    return error;
}

void BM_RemesaCobrada(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_REMITTANCE", 10000, 100);
    QString error = Prepara(e, Motor(state.range(0)), n, 1000, "0102");
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double segons = 0, floor = 0, factures = 0;
    int marcats = 0;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        try {
            tKDRemesaCobrada r;
            r.Remesa = QStringLiteral("0102");
            r.DataAbonament = QDate(2026, 3, 12);
            marcats = MarcaRemesaCobrada(tKDCostatRebuts::Cobraments, r);
        } catch (const std::exception& ex) {
            state.SkipWithError(ex.what());
            return;
        }
        segons = Segons(t0);
        state.PauseTiming();
        error = e.Executa({QStringLiteral("UPDATE KDREV SET R_IMP_COB = 0")});
        state.ResumeTiming();
        t0 = Rellotge::now();
        if (error.isEmpty())
            error = e.Executa({QStringLiteral("UPDATE KDREV SET R_IMP_COB = R_IMP_REC, R_STATUS = 1, R_VEN_REC = "
                                              "'2026-03-10' WHERE R_REM_BCO = '0102' AND R_IMP_COB = 0")});
        floor = Segons(t0);
        // The engine's cost of touching the same invoices once (their triggers add to the
        // customer's yearly totals), beside the floor.
        t0 = Rellotge::now();
        if (error.isEmpty())
            error = e.Executa({QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = F_PEN_COBR WHERE F_CANAL = 'C' AND "
                                              "F_PEN_COBR < F_TOTAL")});
        factures = Segons(t0);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["receipts"] = marcats;
    state.counters["collected_s"] = segons;
    state.counters["floor_update_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.counters["invoices_update_s"] = factures;
    state.counters["over_floor_and_invoices"] = floor + factures > 0 ? segons / (floor + factures) : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", remittance of " + std::to_string(n) + " receipts");
}

void BM_AnticipsClients(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_ADVANCES", 50000, 100);
    const int clients = std::max(1, n / 10);
    QString error = Prepara(e, Motor(state.range(0)), n, clients, "0000");
    const QString c = QString::number(clients);
    // Every customer holds an advance of 25: two receipts and a half paid.
    if (error.isEmpty())
        error = e.OmpleFiles(
            clients,
            kColumnes + QStringLiteral("SELECT '*', 0, '1899-12-30', 1, seq, 'C', 0, '', 0, 0, '', '', '0000', "
                                       "'2026-01-02', 'N', 0, 25, 25, NULL, 0, 1, 'X'"),
            kColumnes + QStringLiteral("VALUES ('*', 0, DATE '1899-12-30', 1, :I, 'C', 0, '', 0, 0, '', '', '0000', "
                                       "DATE '2026-01-02', 'N', 0, 25, 25, NULL, 0, 1, 'X')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    double segons = 0, floor = 0, factures = 0, pagats = 0, noves = 0;
    tKDResultatAnticips r;
    for (auto _ : state) {
        auto t0 = Rellotge::now();
        try {
            r = AplicaAnticipsClients(QString());
        } catch (const std::exception& ex) {
            state.SkipWithError(ex.what());
            return;
        }
        segons = Segons(t0);
        t0 = Rellotge::now();
        error = e.Executa({QStringLiteral("UPDATE KDREV SET R_USUARIO = 'Y' WHERE R_SERIE <> '*' AND R_IMP_COB = 0")});
        floor = Segons(t0);
        t0 = Rellotge::now();
        if (error.isEmpty())
            error = e.Executa({QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = F_PEN_COBR WHERE F_CANAL = 'C' AND "
                                              "F_PEN_COBR < F_TOTAL")});
        factures = Segons(t0);
        // The whole of what the run wrote, each part in one statement: the receipts it settled,
        // their invoices (above) and as many new rows as it added (rest lines and advance uses),
        // copied into the same table under other line numbers and taken out again untimed.
        t0 = Rellotge::now();
        if (error.isEmpty())
            error = e.Executa({QStringLiteral("UPDATE KDREV SET R_USUARIO = 'Z' WHERE R_REM_BCO = 'AAAA'")});
        pagats = Segons(t0);
        t0 = Rellotge::now();
        if (error.isEmpty())
            error = e.Executa({kColumnes.left(kColumnes.indexOf(u')')) + QStringLiteral(
                ",R_FECH_ABO) SELECT R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA+100000,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,"
                "R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_IMPAGADO,R_TOT_FAC,"
                "R_IMP_REC,R_IMP_COB,R_FECH_RGO,R_NUM_VEN,R_STATUS,R_USUARIO,R_FECH_ABO FROM KDREV WHERE "
                "(R_SERIE = '*' AND R_NUM_FAC = 0 AND R_LINEA > 1) OR (R_SERIE <> '*' AND R_LINEA > 1)")});
        noves = Segons(t0);
        if (error.isEmpty())
            error = e.Executa({QStringLiteral("DELETE FROM KDREV WHERE R_LINEA > 100000")});
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    const double tot = pagats + factures + noves;
    state.counters["open_receipts"] = n;
    state.counters["customers"] = clients;
    state.counters["settled"] = r.RebutsPagats;
    state.counters["advances_s"] = segons;
    state.counters["floor_update_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.counters["invoices_update_s"] = factures;
    state.counters["over_floor_and_invoices"] = floor + factures > 0 ? segons / (floor + factures) : 0;
    state.counters["settled_update_s"] = pagats;
    state.counters["new_rows_insert_s"] = noves;
    state.counters["over_whole_floor"] = tot > 0 ? segons / tot : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(n) + " open receipts");
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdIncrustat))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_RemesaCobrada)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AnticipsClients)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
