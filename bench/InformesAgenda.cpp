// The agenda's reports printed whole to a PDF file over a filled company of each engine (embedded
// Firebird, and the MariaDB test server whose address comes from the file named by
// QUORVA_TEST_ENV), each beside its floor in the same run, the report's own query alone:
// - the planning report of a week at 5-minute slots over the whole day (7 columns of 288 rows),
//   with QUORVA_BENCH_AGENDA_WEEK_TASKS tasks in the week (default 300); floor: the week's tasks
//   read as the report selects them;
// - the task sheet of one task whose detail holds QUORVA_BENCH_AGENDA_DETAIL_KB kilobytes of text
//   (default 64; 1024 for the full size); floor: the task's row read alone;
// - the task list of every customer task over a year among QUORVA_BENCH_AGENDA_TASKS tasks (default
//   5,000; 200,000 for the full size); floor: the list's condition read to the end.
// It prints figures; it never fails.
#include "support/EmpresaBench.h"

#include "KD.Informes.Contactes.Funcions.h"
#include "KD.Informes.Contactes.KDCRFX_B.h"
#include "KD.Informes.Contactes.KDCRLT_B.h"
#include "KD.Informes.Contactes.KDCRMP_B.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Llistats.ArxiuMasters.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using empresaprova::Motor;
using benchempresa::Rellotge;
using benchempresa::Segons;

// A range(0) that isn't Motor::MySQL gets the Firebird name, so an engine added to the Arg lists
// below needs its own case here.
const char* NomMotor(benchmark::State& state) { return state.range(0) == int(Motor::MySQL) ? "MariaDB" : "FirebirdEmbedded"; }

// Opens the company on the engine of the run's argument and gives it the least the reports need.
// Each step runs only while error is empty, so the first failure is the one returned, and an empty
// string means ready. Customer 1 must exist because the tasks inserted later carry X_NUM_CLI 1.
QString Obre(benchempresa::EmpresaBench& e, benchmark::State& state)
{
    QString error = e.Obre(Motor(state.range(0)), u'A', false);
    if (error.isEmpty())
        error = e.Executa({QStringLiteral("INSERT INTO KDVEN (V_NUMERO) VALUES (0)"),
                           QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (1,'CAFE CENTRAL')"),
                           QStringLiteral("UPDATE KDINI SET I_EJERCIC='2026', I_CRM_INT=0")});
    // A refusal here becomes an error text, so the benchmark is skipped with a reason before any
    // task is inserted.
    if (error.isEmpty() && !InstallaArxiuMasters())
        error = QStringLiteral("report archive not installed");
    // The refresh has to follow the UPDATE of KDINI above, or the context would go on with the
    // values from before it.
    if (error.isEmpty())
        e.Context().RefrescaValorsTaulaINI();
    return error;
}

// Builds a new document from the master report called nom, or gives null when the archive has no
// such text or it can't be read. The caller owns the document, but it points at the context of e,
// so it must not outlive e.
std::unique_ptr<tLLDocument> Format(benchempresa::EmpresaBench& e, const QString& nom)
{
    QByteArray text;
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = &e.Context();
    if (!DonaLlistatMaster(nom, text) || !LlegeixDocumentLlistat(*doc, text, nullptr, true, nullptr))
        return nullptr;
    return doc;
}

// The format printed to a PDF file; seconds, or -1 when it did not print.
double Imprimeix(benchempresa::EmpresaBench& e, const QString& format, const tZ72Opcions& respostes,
                 const std::function<bool(tLLComponent&)>& previ, int& pagines)
{
    // The folder and its PDF are deleted on return, so the file has to be checked inside this
    // function. Being declared before doc, the folder is also destroyed after it.
    QTemporaryDir dir;
    auto doc = Format(e, format);
    if (!doc)
        return -1;
    doc->Previ = previ;
    // A copy, since the constants and the export options are added to it and the caller's answers
    // must stay as they were for the next pass.
    tZ72Opcions o = respostes;
    for (const auto& [nom, valor] : ConstantsInformeCRM(&e.Context()))
        o.fPosaValorOpcio(nom, valor);
    o.fPosaValorOpcio(QStringLiteral("{NombreFicheroExportacion}"), dir.filePath(QStringLiteral("b.pdf")));
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    // Set before the start of the print, so a print that is refused there reports 0 pages.
    pagines = 0;
    // The clock starts once the format is loaded and the options are set, and stops after
    // FinalitzaImprimir: reading the format is left out of the time, closing the document is in
    // it.
    const auto t0 = Rellotge::now();
    if (!doc->InicialitzaImprimir(&e.C(), o, tLLTDIExportPDF, static_cast<QIODevice*>(nullptr)))
        return -1;
    // The next page is asked for first and the end is tested afterwards, both at the start and
    // after each page, so the call that finds nothing left is not counted in pagines. Either
    // EstaTotImpres or a page of -1 ends the loop.
    for (int p = doc->DonaSeguentPlanaaImprimir(); !doc->EstaTotImpres() && p != -1; p = doc->DonaSeguentPlanaaImprimir()) {
        doc->ImprimirPlana(p, nullptr, nullptr);
        ++pagines;
    }
    doc->FinalitzaImprimir();
    const double s = Segons(t0);
    return QFile::exists(dir.filePath(QStringLiteral("b.pdf"))) ? s : -1;
}

// A statement with its parameters read to the end; seconds.
double Llegeix(benchempresa::EmpresaBench& e, const QString& sql, const QVariantMap& parametres, int& files)
{
    // Started before the query is built, so the time covers binding, opening, fetching, closing
    // and the commit.
    const auto t0 = Rellotge::now();
    dal::Query q(e.C(), sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.SetParam(it.key(), it.value());
    // Stays 0 when the statement doesn't open or finds nothing.
    files = 0;
    if (q.Open())
        for (; !q.Eof(); q.Next(), ++files)
            benchmark::DoNotOptimize(q.Value(0));
    q.Close();
    e.C().Commit();
    return Segons(t0);
}

// Publishes the figures in the same form for the three reports. mida is the size in the
// benchmark's own unit, tasks or kilobytes. over_floor is how many times the floor the print took:
// 2 s over a floor of 0.05 s gives 40, and a floor of 0 gives 0 instead of a division by zero. A
// print that failed shows as a print_s of -1.
void Informa(benchmark::State& state, int mida, double segons, double terra, int pagines, const char* que)
{
    state.counters["size"] = mida;
    state.counters["pages"] = pagines;
    state.counters["print_s"] = segons;
    state.counters["floor_query_s"] = terra;
    state.counters["over_floor"] = terra > 0 ? segons / terra : 0;
    state.SetLabel(std::string(NomMotor(state)) + ", " + que);
}

// Turns a literal list of names and values into report options; the names are read as Latin-1, so
// they must be written in plain ASCII or Latin-1 bytes.
tZ72Opcions Respostes(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    tZ72Opcions o;
    for (const auto& [k, v] : l)
        o.fPosaValorOpcio(QString::fromLatin1(k), v);
    return o;
}

// Tasks of user X: task i on day MOD(i, parDies) from parInici, at hour MOD(i, 24) for 30 minutes,
// for customer 1, pending, every third a call.
QString OmpleTasques(benchempresa::EmpresaBench& e, int n, const QDate& parInici, int parDies)
{
    const QString inici = parInici.toString(Qt::ISODate);
    // Both statements must give the same rows, the first in MariaDB's syntax over seq and the
    // second in Firebird's over :I. With 9 March 2026 and 7 days, task 25 falls on day 25 mod 7 =
    // 4, 13 March, from 0100 to 0130, and is a 'V' because 25 mod 3 is 1.
    return e.OmpleFiles(
        n,
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_NUM_CLI,"
                       "X_TAREA,X_STATUS,X_ASUNTO) SELECT seq,DATE_ADD('%1', INTERVAL MOD(seq,%2) DAY),"
                       "CONCAT(LPAD(MOD(seq,24),2,'0'),'00'),DATE_ADD('%1', INTERVAL MOD(seq,%2) DAY),"
                       "CONCAT(LPAD(MOD(seq,24),2,'0'),'30'),'X','C',1,IF(MOD(seq,3)=0,'T','V'),'P',CONCAT('TAREA ',seq)")
            .arg(inici)
            .arg(parDies),
        QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_FECHA_I,X_HORA_I,X_FECHA_F,X_HORA_F,X_USUARIO,X_TIP_DEST,X_NUM_CLI,"
                       "X_TAREA,X_STATUS,X_ASUNTO) VALUES (:I,DATE '%1' + MOD(:I,%2),LPAD(MOD(:I,24),2,'0') || '00',"
                       "DATE '%1' + MOD(:I,%2),LPAD(MOD(:I,24),2,'0') || '30','X','C',1,IIF(MOD(:I,3)=0,'T','V'),'P','TAREA ' || :I)")
            .arg(inici)
            .arg(parDies));
}

// Fills one week with tasks, times tKDCRMP_B::Prepara alone as the floor and then prints the whole
// report, whose Previ gets the same users.
void BM_PlanificacioSetmana(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int tasques = benchempresa::Entorn("QUORVA_BENCH_AGENDA_WEEK_TASKS", 300, 7);
    QString error = Obre(e, state);
    // Monday 9 March 2026 and the six days after it.
    if (error.isEmpty())
        error = OmpleTasques(e, tasques, QDate(2026, 3, 9), 7);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The code X has to match the X_USUARIO that OmpleTasques writes, or the tasks would belong to
    // nobody in the planner.
    const tKDUsuarisPlanner usuaris{{QStringLiteral("X")}, {QStringLiteral("X")}, {QStringLiteral("Supervisor")}};
    // 11 March 2026 is the Wednesday of the filled week, not its first day; the tasks lie from
    // Monday 9 to Sunday 15.
    const tZ72Opcions o = Respostes({{"Periodo", 2}, {"Fecha_Inicial", QStringLiteral("11/03/2026")}, {"UsuariActiu", QStringLiteral("X")},
                                     {"Usuario", QStringLiteral("X - Supervisor")}, {"Mostrar", QStringLiteral("1")},
                                     {"FiltreTasques", QString()}});
    double segons = 0, terra = 0;
    int pagines = 0;
    for (auto _ : state) {
        // A new planner for each pass, used for the floor only: it isn't handed to the print.
        tKDPlanner p;
        const auto t0 = Rellotge::now();
        tKDCRMP_B::Prepara(&e.Context(), o, usuaris, p, nullptr);
        terra = Segons(t0);
        segons = Imprimeix(e, QStringLiteral("KDCRMP01"), o, [usuaris](tLLComponent& c) { return tKDCRMP_B::Previ(c, usuaris); },
                           pagines);
    }
    Informa(state, tasques, segons, terra, pagines, "planning report of a week at 5 minutes over the whole day to PDF");
}

void BM_FitxaContacte(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int kb = benchempresa::Entorn("QUORVA_BENCH_AGENDA_DETAIL_KB", 64, 1);
    QString error = Obre(e, state);
    // Lines of 100 characters with a blank every ten, accented words among them.
    QString detall;
    // The spare 128 characters hold the last line's overshoot, so the text grows without
    // reallocating. A line is 96 characters with its line break, so 64 KB (65,536) takes 683 lines
    // and ends at 65,568.
    detall.reserve(kb * 1024 + 128);
    // The number is kept to three digits by i % 1000, so every line has the same length. The
    // accented letters all exist in Latin-1, so toLatin1 below gives one byte per character and
    // the size holds in bytes too.
    for (int i = 0; detall.size() < kb * 1024; ++i)
        detall += QString::fromUtf8("línea %1 del pedido de café y vino para la bodega del señor García, con entrega en el almacén\r\n")
                      .arg(i % 1000, 3, 10, QLatin1Char('0'));
    if (error.isEmpty()
        && !e.C().ExecSQL(QStringLiteral("INSERT INTO KDCRM (X_NUMERO,X_USUARIO,X_TIP_DEST,X_NUM_CLI,X_TAREA,X_STATUS,X_FECHA_I,X_HORA_I,"
                                         "X_FECHA_F,X_HORA_F,X_ASUNTO,X_DETALLE) VALUES (1,'X','C',1,'V','P',:d,'0900',:d,'1000',"
                                         "'VISITA',:x)"),
                          {{QStringLiteral("d"), QDate(2026, 3, 11)}, {QStringLiteral("x"), detall.toLatin1()}}))
        error = e.C().LastError().message;
    e.C().Commit();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // These answers must agree with the row just inserted: type C, number 1, subject VISITA.
    const tZ72Opcions o = Respostes({{"TipoDestinatario", QStringLiteral("C")}, {"NumeroContactoCRM", QStringLiteral("1")},
                                     {"Asunto", QStringLiteral("VISITA")}});
    double segons = 0, terra = 0;
    int pagines = 0, files = 0;
    for (auto _ : state) {
        terra = Llegeix(e, QStringLiteral("SELECT X_NUMERO, X_ASUNTO, X_DETALLE FROM KDCRM WHERE X_NUMERO=:n"),
                        {{QStringLiteral("n"), 1}}, files);
        segons = Imprimeix(e, tKDCRFX_B::NomFormat(), o, [](tLLComponent& c) { return tKDCRFX_B::Previ(c); }, pagines);
    }
    Informa(state, kb, segons, terra, pagines, "task sheet of a long detail (KB) to PDF");
}

void BM_LlistaTasques(benchmark::State& state)
{
    benchempresa::EmpresaBench e;
    const int tasques = benchempresa::Entorn("QUORVA_BENCH_AGENDA_TASKS", 5000, 10);
    QString error = Obre(e, state);
    // Spread over two years: the list asks for the first.
    if (error.isEmpty())
        error = OmpleTasques(e, tasques, QDate(2026, 1, 1), 730);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    tZ72Opcions o = Respostes({{"TipoDestinatario", QStringLiteral("C")},
                               {"Fecha_Inicial", QStringLiteral("01/01/26")}, {"Fecha_Final", QStringLiteral("31/12/26")},
                               {"Tarea", QStringLiteral("%")}, {"Estado", QStringLiteral("%")}});
    // Imprimeix adds these constants only to its own copy, so they are put here as well for
    // Condicio, which runs before it.
    for (const auto& [nom, valor] : ConstantsInformeCRM(&e.Context()))
        o.fPosaValorOpcio(nom, valor);
    tKDCRLT_B::tCondicio c;
    QString missatge;
    // Worked out once, outside the loop, so building the condition is in neither time; a refusal
    // skips the run with its message.
    if (!tKDCRLT_B::Condicio(&e.Context(), o, c, &missatge)) {
        state.SkipWithError(missatge.toStdString().c_str());
        return;
    }
    double segons = 0, terra = 0;
    int pagines = 0, files = 0;
    for (auto _ : state) {
        // c.SQL holds only the condition; its values travel apart in c.Parametres, which Llegeix
        // binds by name, so the two must come from the same Condicio call.
        terra = Llegeix(e,
                        QStringLiteral("SELECT X_NUMERO, X_FECHA_I, X_HORA_I, X_TAREA, X_STATUS, X_ASUNTO, X_NUM_CLI FROM KDCRM WHERE ")
                            + c.SQL + QStringLiteral(" ORDER BY X_FECHA_I, X_HORA_I"),
                        c.Parametres, files);
        segons = Imprimeix(e, tKDCRLT_B::NomFormat(), o, [](tLLComponent& x) { return tKDCRLT_B::Previ(x); }, pagines);
    }
    state.counters["rows"] = files;
    Informa(state, tasques, segons, terra, pagines, "task list of a year of customer tasks to PDF");
}

// Real time is used because the MariaDB server works in another process, whose effort this one's
// CPU time would miss. The time reported covers the whole loop body, floor and print together; the
// print alone is in print_s.
BENCHMARK(BM_PlanificacioSetmana)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_FitxaContacte)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LlistaTasques)
    ->ArgName("engine")
    ->Arg(int(Motor::FirebirdIncrustat))
    ->Arg(int(Motor::MySQL))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to live until the benchmarks end, and takes its own arguments out of argv before the
    // benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
