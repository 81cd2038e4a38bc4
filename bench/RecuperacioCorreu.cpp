// Listing a mailbox of many messages as the mailbox restore window does (the count, then every
// message's header read and its subject turned into a row), over POP3 and over IMAP4 with
// STARTTLS, against a Dovecot started on loopback for the run. The floor, measured in the same
// run: a plain client (Python's poplib and imaplib) reading the same headers over one TLS
// connection. Messages: QUORVA_BENCH_MESSAGES (default 5,000). It prints figures; it never fails.
#include "../tests/maintenance/DovecotProva.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Operacions.RecuperacioCorreu_B.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace dovecotprova;

int Missatges()
{
    const int n = qEnvironmentVariableIntValue("QUORVA_BENCH_MESSAGES");
    return n > 0 ? n : 5000;
}

// The mailbox of the run: one in three a company backup, the others other mail.
bool OmpleBustia()
{
    QList<QByteArray> missatges;
    const int n = Missatges();
    missatges.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QByteArray assumpte = i % 3 == 0 ? (DonaMarcaAssumpteCorreu(0) + QStringLiteral("QUORVA %1 EMPRESA %1 (2026)")
                                                                                  .arg(i % 9999 + 1, 4, 10, QChar(u'0')))
                                                     .toUtf8()
                                               : QByteArray("Pedido ") + QByteArray::number(i);
        missatges << QByteArray("From: Remitente ") + QByteArray::number(i) + " <r" + QByteArray::number(i)
                         + "@example.com>\r\nTo: prova@localhost\r\nSubject: " + assumpte
                         + "\r\nDate: Tue, 15 Dec 2026 10:11:12 +0100\r\nMessage-ID: <" + QByteArray::number(i)
                         + "@example.com>\r\n\r\nCuerpo del mensaje " + QByteArray::number(i) + "\r\n";
    }
    return DovecotBase::DesaMolts(missatges);
}

// The window's listing: the rows it would show.
int Llista(tZ72BustiaCorreu& b)
{
    const int n = b.Compta();
    int files = 0;
    for (int i = 1; i <= n; ++i) {
        QByteArray capcalera;
        if (!b.Capcalera(i, capcalera))
            continue;
        const tZ72MissatgeLlegit llegit = LlegeixMissatgeCorreu(capcalera);
        tZ72MissatgeCorreu m;
        if (LlegeixAssumpteCorreu(llegit.Assumpte, tcsCopiaSeguretat, QStringLiteral("QUORVA"), QStringLiteral("KD"),
                                  QStringLiteral("TEXTOS"), m))
            ++files;
    }
    return files;
}

// A plain client over one connection: every header read; the milliseconds it took, or -1.
double Terra(bool imap, int port)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, ssl, time, poplib, imaplib
imap, port, ca, user, pw = sys.argv[1] == '1', int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
ctx = ssl.create_default_context(cafile=ca)
t = time.perf_counter()
if imap:
    c = imaplib.IMAP4('localhost', port); c.starttls(ssl_context=ctx); c.login(user, pw); c.select('INBOX')
    n = int(c.select('INBOX')[1][0])
    for i in range(1, n + 1):
        c.fetch(str(i), '(BODY.PEEK[HEADER])')
    c.logout()
else:
    c = poplib.POP3('localhost', port); c.stls(context=ctx); c.user(user); c.pass_(pw)
    n = c.stat()[0]
    for i in range(1, n + 1):
        c.top(i, 0)
    c.quit()
print((time.perf_counter() - t) * 1000)
)"),
                                            imap ? QStringLiteral("1") : QStringLiteral("0"), QString::number(port),
                                            DovecotBase::fDir->path() + QStringLiteral("/cert.pem"), kUsuari, kClau});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", p.readAllStandardError().constData());
        return -1;
    }
    return p.readAllStandardOutput().trimmed().toDouble();
}

void BM_LlistaBustia(benchmark::State& state)
{
    if (!DovecotBase::fEnMarxa) {
        state.SkipWithError("no dovecot");
        return;
    }
    const bool imap = state.range(0) == 1;
    const int port = imap ? DovecotBase::fIMAP : DovecotBase::fPOP3;
    const double terra = Terra(imap, port);
    tZ72BustiaCorreu b = DovecotBase::Bustia(QStringLiteral("%1:%2").arg(imap ? QStringLiteral("imap.localhost")
                                                                               : QStringLiteral("localhost"))
                                                 .arg(port));
    b.Servidor.Host = QStringLiteral("localhost");
    double darrer = 0;
    int files = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        files = Llista(b);
        darrer = double(t.nsecsElapsed()) / 1e6;
    }
    std::printf("%s: %d messages listed (%d backup rows) in %.0f ms; one-connection client %.0f ms; ratio %.2f\n",
                imap ? "IMAP4" : "POP3", Missatges(), files, darrer, terra, terra > 0 ? darrer / terra : 0.0);
}

BENCHMARK(BM_LlistaBustia)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// Argument 0 is POP3, 1 IMAP4.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DovecotBase::Arrenca();
    if (DovecotBase::fEnMarxa && !OmpleBustia())
        std::fprintf(stderr, "the mailbox could not be filled\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DovecotBase::Atura();
    return 0;
}
