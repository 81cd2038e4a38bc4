// The mail queue on embedded Firebird: QUORVA_BENCH_CUA rows (10,000 by default) of one account
// handed to the sending thread, which claims each row, builds its message from the packed rich
// text, sends it over one reused SMTP connection to a loopback listener and writes its outcome.
// Its floor: the same messages, built once beforehand, sent through a bare libcurl loop over one
// reused connection to the same listener in the same run, and the ratio. It prints figures; it
// never fails.
#include "KD.Calc.Schema.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.SMTP.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Util.Paths.h"

#include "support/RatiosBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

// Unset, non-numeric, zero and negative values all give 10000. Fill, sending, checks and the
// figures per mail all take their count from here.
int Files()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_CUA", &ok);
    return ok && n > 0 ? n : 10000;
}

// Created on the first call and removed with its contents when the program's static objects are
// destroyed, after main.
QTemporaryDir& Arrel()
{
    static QTemporaryDir arrel(QDir::tempPath() + QStringLiteral("/quorva-bench-cua-XXXXXX"));
    return arrel;
}

// Empty until Prepara fills it. main resets it by hand, so that the instance goes while the
// application object and libcurl are still up.
std::unique_ptr<tZ72GLOBInstancia>& Glob()
{
    static std::unique_ptr<tZ72GLOBInstancia> glob;
    return glob;
}

// Valid only between Prepara and the reset at the end of main; outside that span it would
// dereference a null pointer.
tZ72DadesDeThread& Context() { return *(*Glob())->ThreadPrincipal; }

// The loopback listeners of the mail tests; the plain one serves both runs.
struct Servidor {
    QTemporaryDir carpeta;
    QProcess proces;
    int port = 0;
    // Starts the script and waits for its first line of output, a JSON object: {"plain": 40123}
    // gives port 40123. A missing key or an unreadable line gives port 0, which counts as a failed
    // start.
    bool Arrenca()
    {
        proces.setProgram(QStringLiteral("/usr/bin/python3"));
        proces.setArguments({QStringLiteral(QUORVA_SMTP_LISTENER), carpeta.path()});
        proces.start();
        if (!proces.waitForStarted(10000) || !proces.waitForReadyRead(30000))
            return false;
        port = QJsonDocument::fromJson(proces.readLine()).object().value(QStringLiteral("plain")).toInt();
        return port > 0;
    }
    // Nothing empties the folder between the benchmarks, so the count covers both: 10,000 rows
    // sent by each make 20,000 messages.
    int Rebuts() const { return int(QDir(carpeta.path()).entryList({QStringLiteral("plain-*.eml")}, QDir::Files).size()); }
    // Closing its standard input is the listener's cue to end; if it has not ended after 5 seconds
    // it is killed. The folder is declared before the process, so it is removed after it.
    ~Servidor()
    {
        proces.closeWriteChannel();
        if (!proces.waitForFinished(5000)) {
            proces.kill();
            proces.waitForFinished(5000);
        }
    }
};

Servidor& Listener()
{
    static Servidor s;
    return s;
}

// Both benchmarks start from this text, so the floor sends the same content as the queue.
QByteArray TextRTF()
{
    tZ72DocumentRTF doc;
    doc.LlegeixText(QStringLiteral("Estimado cliente:\nLe confirmamos su reserva para el sábado a las 21:30.\n"
                                   "Importe de la señal: 20 €.\nUn saludo."));
    return doc.EscriuRTF();
}

bool Prepara()
{
    // The root must point to the temporary folder before the instance is created and the databases
    // are opened.
    SetInstallRoot(Arrel().path());
    Glob() = std::make_unique<tZ72GLOBInstancia>();
    (*Glob())->SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaVQ);
    (*Glob())->SetPrograma(QStringLiteral("QUORVA"));
    tZ72DadesDeThread& c = Context();
    c.InicialitzaDefinicioTaules(QString(), true);
    c.SetLUsuari(QStringLiteral("X"));
    c.SetDataUsuari(QDateTime::currentDateTime());
    if (!c.ObraBDComu() || !c.ObraBDCorrespondencia()) {
        std::fprintf(stderr, "the common or correspondence database did not open\n");
        return false;
    }
    if (!Listener().Arrenca()) {
        std::fprintf(stderr, "the SMTP listener did not start (python3-aiosmtpd)\n");
        return false;
    }
    return true;
}

// Writes the waiting rows, all of one account and one packed message.
bool OmpleCua()
{
    // Clearing the table first frees the numbers 1 to Files(), which are inserted again below and
    // which BM_Cua hands over by number.
    dal::Connection& k = Context().ConnexioCorrespondencia();
    k.ExecSQL(QStringLiteral("DELETE FROM SPOOLER"));
    QByteArray arxiu;
    // Packed once, outside the loop, and bound to all the rows.
    if (!CodificaZIPEnvio(TextRTF(), true, {}, arxiu))
        return false;
    for (int id = 1; id <= Files(); ++id) {
        dal::Query q(k, QStringLiteral("INSERT INTO SPOOLER (S_ID,S_ESTADO,S_DIAHORA,S_DIAHORAO,S_SERIE,S_REINT,S_CODUSU,"
                                       "S_E_MAIL,S_SMTP_S,S_SMTP_U,S_SMTP_C,S_DTIPO,S_DADDR,S_ASUNTO,S_MENSAJE) VALUES "
                                       "(:ID,'A','','','N',1,'X','bar@quorva.test',:S,'','','E',:D,:A,:M)"));
        q.SetParam(QStringLiteral("ID"), id);
        // Server and sender are the same in all rows, which lets one connection serve the whole
        // queue.
        q.SetParam(QStringLiteral("S"), QStringLiteral("127.0.0.1:%1").arg(Listener().port));
        q.SetParam(QStringLiteral("D"), QStringLiteral("cliente%1@quorva.test").arg(id));
        q.SetParam(QStringLiteral("A"), QStringLiteral("Reserva %1").arg(id));
        q.SetParam(QStringLiteral("M"), arxiu);
        if (!q.Exec()) {
            std::fprintf(stderr, "fill: %s\n", qPrintable(q.LastError().message));
            return false;
        }
    }
    // Committed before the numbers are handed over, so that the rows are visible from any other
    // connection.
    k.Commit();
    return true;
}

// Counts the rows in state S as stored in the table. A failed query gives -1, which can't equal
// Files(), so BM_Cua reports it as an error. The commit ends the read.
int FilesEnviades()
{
    dal::Query q(Context().ConnexioCorrespondencia(), QStringLiteral("SELECT COUNT(*) FROM SPOOLER WHERE S_ESTADO='S'"));
    const int n = q.Open() && !q.Eof() ? q.Value(0).toInt() : -1;
    q.Close();
    Context().ConnexioCorrespondencia().Commit();
    return n;
}

// The reading position in one message; it points to the bytes and does not own them.
struct Cos {
    const QByteArray* dades;
    qsizetype pos = 0;
};

// The callback through which libcurl fetches the message. It copies what fits and moves on: 70,000
// bytes with a buffer of 65,536 go as 65,536, then 4,464, then 0, and the 0 tells libcurl that the
// message has ended.
size_t LlegeixCos(char* parDesti, size_t parMida, size_t parN, void* parCos)
{
    auto* c = static_cast<Cos*>(parCos);
    const size_t n = std::min<size_t>(parMida * parN, size_t(c->dades->size() - c->pos));
    std::memcpy(parDesti, c->dades->constData() + c->pos, n);
    c->pos += qsizetype(n);
    return n;
}

// The floor: the messages built beforehand, sent by one libcurl handle whose connection stays open.
void BM_Terra(benchmark::State& state)
{
    QList<QByteArray> missatges;
    QList<QByteArray> destinataris;
    const QByteArray rtf = TextRTF();
    // Built outside the timed loop, with the same sender, recipients and subjects as the rows of
    // OmpleCua.
    for (int id = 1; id <= Files(); ++id) {
        tZ72MissatgeMIME m;
        m.De = QStringLiteral("bar@quorva.test");
        m.Per = {QStringLiteral("cliente%1@quorva.test").arg(id)};
        m.Assumpte = QStringLiteral("Reserva %1").arg(id);
        ConverteixMissatgeRTF(rtf, m);
        missatges << EscriuMissatgeMIME(m);
        destinataris << ("<" + m.Per.first().toUtf8() + ">");
    }
    int enviats = 0;
    for (auto _ : state) {
        // Created inside the timed loop, so the floor also pays for opening its connection.
        // Reusing the handle for every message is what keeps that connection open.
        CURL* c = curl_easy_init();
        const QByteArray url = QStringLiteral("smtp://127.0.0.1:%1").arg(Listener().port).toUtf8();
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<bar@quorva.test>");
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, LlegeixCos);
        for (int i = 0; i < missatges.size(); ++i) {
            // A fresh position for each message, starting at 0; it has to live until
            // curl_easy_perform returns.
            Cos cos{&missatges[i]};
            curl_slist* rcpt = curl_slist_append(nullptr, destinataris[i].constData());
            curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
            curl_easy_setopt(c, CURLOPT_READDATA, &cos);
            enviats += curl_easy_perform(c) == CURLE_OK;
            // libcurl does not copy the recipient list. It must last through the transfer, and the
            // option is cleared before the list is freed so the handle keeps no dangling pointer.
            curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
            curl_slist_free_all(rcpt);
        }
        curl_easy_cleanup(c);
    }
    if (enviats != Files())
        state.SkipWithError("not every message was accepted");
    // main looks up the time under this label; the one in BM_Cua works the same way.
    state.SetLabel("floor");
}

// The queue: every row handed to the processor, the thread sending them over one connection.
void BM_Cua(benchmark::State& state)
{
    int enviades = 0;
    for (auto _ : state) {
        // Filling the table and counting the outcome stay outside the measured time.
        state.PauseTiming();
        if (!OmpleCua()) {
            state.SkipWithError("the queue could not be filled");
            return;
        }
        state.ResumeTiming();
        // Its destructor runs at the end of the pass, after timing has resumed, so ending the
        // processor counts as well.
        tZ72CorrespondenciaProcessadorSpooler processador(nullptr);
        processador.ContextOrigen = &Context();
        for (int id = 1; id <= Files(); ++id)
            processador.Encua(id, false);
        // The thread takes its numbers through the main thread: serve it until it ends.
        while (processador.Thread && !processador.Thread->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The loop above can end with events still waiting that the thread posted just before
        // finishing; this delivers them before the rows are counted.
        QCoreApplication::processEvents();
        state.PauseTiming();
        enviades = FilesEnviades();
        state.ResumeTiming();
    }
    if (enviades != Files())
        state.SkipWithError("not every row ended sent");
    state.counters["rows_sent"] = enviades;
    state.SetLabel("queue");
}

// One pass already sends the whole set, and the checks against Files() hold for one pass, as the
// floor's count adds up over passes. Real time is used because the queue's work runs in another
// thread, which the main thread's CPU time would miss.
BENCHMARK(BM_Terra)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Cua)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Done while no sending thread exists yet, and undone after the instance has gone.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::printf("Sending %d queued mails to a loopback SMTP listener...\n", Files());
    if (!Prepara())
        return 0;
    RatiosBench reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double terra = reporter.temps["floor"];
    const double cua = reporter.temps["queue"];
    // For 10,000 mails, a queue time of 30,000 ms prints as 3.00 ms a mail, and against a floor of
    // 12,000 ms as ratio 2.50.
    std::printf("\n%d mails: queue %.0f ms (%.2f ms a mail), floor %.0f ms (bare libcurl, prebuilt messages), "
                "ratio %.2f; the listener received %d\n",
                Files(), cua, cua / Files(), terra, terra > 0 ? cua / terra : 0.0, Listener().Rebuts());
    Context().TancaBDCorrespondencia();
    Context().TancaBDComu();
    Glob().reset();
    curl_global_cleanup();
    benchmark::Shutdown();
    return 0;
}
