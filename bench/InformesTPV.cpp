// The point-of-sale reports over a filled cash journal of each engine (the Firebird and MariaDB test
// servers, whose addresses come from the file named by QUORVA_TEST_ENV), each printed whole to a
// PDF file and set beside its floor in the same run: a plain grouped SUM over the same rows.
//  - the sales by half hour over 500,000 journal rows (QUORVA_BENCH_HALF_HOURS) on "VQESPO04";
//  - the ticket copies on A4 of 10,000 tickets (QUORVA_BENCH_TICKET_COPIES) on the ticket layout,
//    also beside the range's ticket rows read once (floor_rows_s) and per ticket.
// It prints figures; a run whose PDF was not written is skipped with an error.
#include "support/EmpresaBench.h"
#include "VQ.Informes.TPV.h"
#include "VQ.Informes.TPV_B.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdServer"; }

QString Prepara(benchempresa::EmpresaBench& e, benchmark::State& state, QChar lletra)
{
    QString error = e.Obre(Motor(state.range(0)), lletra, true);
    if (error.isEmpty()) {
        (*e.glob)->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        // The agent, section and article the journal and ticket rows name.
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"), QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (1)"),
                           QStringLiteral("INSERT INTO KDSEC (S_NUMERO) VALUES (5)"),
                           QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_UBICACIO) VALUES ('CAFE','CAFE SOLO',5,'')")});
    }
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    RegistraInformesTPV();
    return error;
}

// Reads a statement to its end (its first column, or every one); the seconds it took.
double Consulta(dal::Connection& c, const QString& sql, bool totes = false)
{
    const auto t0 = Rellotge::now();
    dal::Query q(c, sql);
    if (q.Open())
        for (; !q.Eof(); q.Next())
            for (int i = 0; i < (totes ? q.FieldCount() : 1); ++i)
                benchmark::DoNotOptimize(q.Value(i));
    return Segons(t0);
}

// Runs the report definition to a PDF file; the seconds it took, -1 when no PDF was written.
double Imprimeix(const tZ72ClasseLlista& classe, tZ72Opcions o)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("b.pdf")));
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    tZ72DestiLlista desti = tZ72DestiLlistaExporta;
    const auto t0 = Rellotge::now();
    tZ72LISRDef::ExecutaDocument(classe, desti, o, nullptr, &f);
    const double segons = Segons(t0);
    f.close();
    return QFileInfo(f.fileName()).size() > 0 ? segons : -1;
}

void Publica(benchmark::State& state, double segons, double floor, int n, const char* que)
{
    state.counters["rows"] = n;
    state.counters["print_s"] = segons;
    state.counters["floor_sum_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + std::to_string(n) + " " + que);
}

void BM_MitgesHores(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_HALF_HOURS", 500000, 10);
    QString error = Prepara(e, state, u'H');
    const QString col = QStringLiteral("INSERT INTO KDCAJ (J_NUMERO,J_LINEA,J_TIPO_REG,J_SERIE,J_NUM_DOC,J_TERMINAL,J_VENDEDOR,J_FECHA,"
                                       "J_HORA,J_IMPORTE,J_DESCRIP,J_BASE_IMP,J_TOTAL,J_PERSONAS,J_ACUMULAD,J_TRA_FAC) ");
    // Times from 08:00 to 23:59, spread over the rows.
    if (error.isEmpty())
        error = e.OmpleFiles(n,
                             col + QStringLiteral("SELECT seq, 1, 'T', '', seq, 'CAJA1', 1, '2026-03-10', CONCAT(LPAD(8 + MOD(seq, 16), 2, '0'), ':', "
                                                  "LPAD(MOD(seq, 60), 2, '0')), 12.1, 'Ticket', 10, 12.1, 2, 'N', ''"),
                             col + QStringLiteral("VALUES (:I, 1, 'T', '', :I, 'CAJA1', 1, DATE '2026-03-10', LPAD(8 + MOD(:I, 16), 2, '0') || ':' "
                                                  "|| LPAD(MOD(:I, 60), 2, '0'), 12.1, 'Ticket', 10, 12.1, 2, 'N', '')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Llistat"), QStringLiteral("2"));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Inicial"), QDate(2026, 3, 1));
    o.fPosaValorOpcio(QStringLiteral("Fecha_Final"), QDate(2026, 3, 31));
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("VQESPO04"));
    double segons = 0, floor = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), QStringLiteral("SELECT J_HORA, SUM(J_BASE_IMP) FROM KDCAJ WHERE (J_FECHA BETWEEN '2026-03-01' AND "
                                               "'2026-03-31') AND ((J_TIPO_REG='T') OR (J_TIPO_REG='F')) AND (J_BASE_IMP<>0) GROUP BY J_HORA"));
        segons = Imprimeix(ClasseLlista<TVQESPOF>(), o);
        if (segons < 0) {
            state.SkipWithError("no PDF written");
            return;
        }
    }
    Publica(state, segons, floor, n, "journal rows of the half-hour statistics to PDF");
}

void BM_CopiesA4(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_TICKET_COPIES", 10000, 10);
    QString error = Prepara(e, state, u'C');
    const QString col = QStringLiteral("INSERT INTO KDTIK (T_NUMERO,T_LINEA,T_FECHA,T_CODIGO,T_DESCRIP,T_DTO,T_CANTIDAD,T_P_UNIT,T_SECCION,"
                                       "T_ACUMULAD) ");
    if (error.isEmpty())
        error = e.OmpleFiles(n, col + QStringLiteral("SELECT seq, 1, '2026-03-10', 'CAFE', 'CAFE SOLO', 0, 2, 1.2, 5, 'N'"),
                             col + QStringLiteral("VALUES (:I, 1, DATE '2026-03-10', 'CAFE', 'CAFE SOLO', 0, 2, 1.2, 5, 'N')"));
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Detalle"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Inicial"), QStringLiteral("1"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Final"), QString::number(n));
    double segons = 0, floor = 0, files = 0;
    for (auto _ : state) {
        floor = Consulta(e.C(), QStringLiteral("SELECT T_NUMERO, SUM(T_CANTIDAD * T_P_UNIT) FROM KDTIK WHERE T_NUMERO BETWEEN 1 AND %1 "
                                               "GROUP BY T_NUMERO").arg(n));
        files = Consulta(e.C(), QStringLiteral("SELECT * FROM KDTIK WHERE T_NUMERO BETWEEN 1 AND %1 ORDER BY T_NUMERO, T_LINEA").arg(n), true);
        segons = Imprimeix(ClasseLlista<TVQCOTIA4F>(), o);
        if (segons < 0) {
            state.SkipWithError("no PDF written");
            return;
        }
    }
    Publica(state, segons, floor, n, "tickets copied on A4 to PDF");
    state.counters["floor_rows_s"] = files;
    state.counters["over_rows"] = files > 0 ? segons / files : 0;
    state.counters["per_ticket_ms"] = 1000 * segons / n;
}

void Motors(benchmark::internal::Benchmark* b)
{
    b->ArgName("engine");
    b->Arg(int(Motor::FirebirdServidor))->Arg(int(Motor::MySQL));
}

BENCHMARK(BM_MitgesHores)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CopiesA4)->Apply(Motors)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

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
