// The cheques of a remittance of supplier receipts on a company of each engine (embedded Firebird,
// and the MariaDB test server whose address comes from the file named by QUORVA_TEST_ENV): 20,000
// unpaid receipts of the remittance (QUORVA_BENCH_CHEQUES), ten to a supplier, among 100,000 rows of
// KDREC (QUORVA_BENCH_CHEQUE_ROWS), printed on "KDPARX01" to a PDF file. The preparation (read,
// grouped one cheque per supplier and written into the cheques' working table) is timed apart from
// the whole print. Its floor, in the same run: the format's statement with the same answers, read
// to the end.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"
#include "KD.Informes.Pagaments_B.h"
#include "Llistats.Motor.AdaptacioSQL.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

const QString kColumnes = QStringLiteral(
    "INSERT INTO KDREC (R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,R_FOR_PAGO,"
    "R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO) ");

tZ72Opcions Respostes()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Lista"), true);
    o.fPosaValorOpcio(QStringLiteral("Documentos"), QStringLiteral("0"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Remesa"), QStringLiteral("0101"));
    o.fPosaValorOpcio(QStringLiteral("Agrupar_Proveedor"), QStringLiteral("1"));
    o.fPosaValorOpcio(QStringLiteral("Numero_Proveedor"), QStringLiteral("0"));
    return o;
}

// The statement the cheques read, with the same answers and parameters, read to the end.
double Consulta(benchempresa::EmpresaBench& e, qint64& files)
{
    tZ72Opcions o = Respostes();
    QVariantMap p;
    files = -1;
    if (!tKDPACC_B::EscriuExpressions(o, p))
        return 0;
    const QString sql = AdaptaSQLaMySQL(AdaptaSQLSegonsOpcions(o.fBuscaValorOpcio(QStringLiteral("SQL")).toString(), o), &e.Context());
    const auto t0 = Rellotge::now();
    dal::Query q(e.C(), sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        if (sql.contains(QLatin1Char(':') + it.key()))
            q.SetParam(it.key(), it.value());
    if (!q.Open())
        return 0;
    files = 0;
    for (; !q.Eof(); q.Next(), ++files)
        for (int i = 0; i < q.FieldCount(); ++i)
            benchmark::DoNotOptimize(q.Value(i));
    return Segons(t0);
}

// The cheques printed whole to a PDF file; the time of their preparation, as the report run calls
// it, and of the whole print.
double Imprimeix(benchempresa::EmpresaBench& e, qint64& xecs, double& parTotal)
{
    QByteArray text;
    tLLDocument doc;
    doc.ThreadZ72Ptr = &e.Context();
    xecs = -1;
    if (!DonaLlistatMaster(QStringLiteral("KDPARX01"), text) || !LlegeixDocumentLlistat(doc, text, nullptr, true, nullptr))
        return 0;
    double segons = 0;
    bool fet = false;
    doc.Previ = [&segons, &fet, &xecs](tLLComponent& c) {
        auto* i = dynamic_cast<tLLInforme*>(&c);
        if (i == nullptr)
            return true;
        const auto t0 = Rellotge::now();
        fet = tKDPACC_B::Previ(c);
        segons = Segons(t0);
        auto* v = dynamic_cast<tKDCBREVariables*>(i->Variables.get());
        MemoryTable* t = v && v->Connexio ? v->Connexio->Table(QString::fromLatin1(NomTaulaXecs)) : nullptr;
        xecs = fet && t ? qint64(t->RecordCount()) : -1;
        return fet;
    };
    QTemporaryDir dir;
    tZ72Opcions o = Respostes();
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("x.pdf")));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    const auto t0 = Rellotge::now();
    if (!doc.InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return 0;
    for (int p = doc.DonaSeguentPlanaaImprimir(); !doc.EstaTotImpres() && p != -1; p = doc.DonaSeguentPlanaaImprimir())
        doc.ImprimirPlana(p, nullptr, nullptr);
    doc.FinalitzaImprimir();
    parTotal = Segons(t0);
    return segons;
}

void BM_XecsRemesa(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int n = benchempresa::Entorn("QUORVA_BENCH_CHEQUES", 20000, 10);
    const int files = std::max(n, benchempresa::Entorn("QUORVA_BENCH_CHEQUE_ROWS", 100000, 10));
    const int proveidors = std::max(1, n / 10);
    QString error = e.Obre(Motor(state.range(0)), u'X', false);
    const QString p = QString::number(proveidors), nn = QString::number(n);
    if (error.isEmpty())
        error = e.OmpleFiles(proveidors,
                             QStringLiteral("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IDIOMA) SELECT seq, 'BODEGA', 'B1', 0"),
                             QStringLiteral("INSERT INTO KDPRO (P_NUMERO,P_EMPRESA,P_NIF,P_IDIOMA) VALUES (:I, 'BODEGA', 'B1', 0)"));
    // The first n rows in remittance 0101, ten to a supplier in a row; the rest in another one.
    if (error.isEmpty())
        error = e.OmpleFiles(
            files,
            kColumnes + QStringLiteral("SELECT 'A', seq, '2026-01-15', 1, MOD(FLOOR((seq - 1) / 10), ") + p +
                QStringLiteral(") + 1, 'BODEGA', 0, 'F', '2026-01-15', '0000000', 0, 0, 'ES7921000813610123456789', '', "
                               "CASE WHEN seq <= ") + nn + QStringLiteral(" THEN '0101' ELSE '0202' END, '2026-04-01', 0, 10, 0, 1, 'X'"),
            kColumnes + QStringLiteral("VALUES ('A', :I, DATE '2026-01-15', 1, MOD((:I - 1) / 10, ") + p +
                QStringLiteral(") + 1, 'BODEGA', 0, 'F', DATE '2026-01-15', '0000000', 0, 0, 'ES7921000813610123456789', '', "
                               "CASE WHEN :I <= ") + nn + QStringLiteral(" THEN '0101' ELSE '0202' END, DATE '2026-04-01', 0, 10, 0, 1, 'X')"));
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    e.Context().RefrescaValorsTaulaINI();
    double segons = 0, total = 0, floor = 0;
    qint64 llegides = 0, xecs = 0;
    for (auto _ : state) {
        floor = Consulta(e, llegides);
        segons = Imprimeix(e, xecs, total);
    }
    if (llegides != n || xecs != proveidors) {
        state.SkipWithError(QStringLiteral("read %1 receipts and made %2 cheques, not %3 and %4")
                                .arg(llegides).arg(xecs).arg(n).arg(proveidors).toStdString().c_str());
        return;
    }
    state.counters["rows"] = files;
    state.counters["receipts"] = double(llegides);
    state.counters["cheques"] = double(xecs);
    state.counters["prepare_s"] = segons;
    state.counters["print_s"] = total;
    state.counters["floor_query_s"] = floor;
    state.counters["over_floor"] = floor > 0 ? segons / floor : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", cheques of a remittance of " + std::to_string(n) + " receipts");
}

BENCHMARK(BM_XecsRemesa)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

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
