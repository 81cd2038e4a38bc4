// Loaded into a program through LD_PRELOAD by the start-up benchmark: when the first window whose
// object name is $QUORVA_BENCH_FINESTRA shows, it writes "FINESTRA <resident kB>" to its standard
// output and sends the program SIGTERM, which the program answers by closing. It needs no change
// in the program: a Qt start-up routine puts an event filter on the application.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The resident set of this process in kB (VmRSS), -1 when unknown.
long long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith("VmRSS:"))
            return linia.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class tMarca : public QObject {
public:
    explicit tMarca(QByteArray parNom) : QObject(QCoreApplication::instance()), fNom(std::move(parNom)) {}

    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override
    {
        if (fFet || parEvent->type() != QEvent::Show || !parObjecte->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(parObjecte);
        if (!w->isWindow() || w->objectName().toUtf8() != fNom)
            return false;
        fFet = true;
        char linia[64];
        const int n = std::snprintf(linia, sizeof linia, "FINESTRA %lld\n", RssKb());
        if (::write(STDOUT_FILENO, linia, size_t(n)) != n)
            return false;
        // Once the window is on the screen, the program is asked to close.
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
        return false;
    }

private:
    QByteArray fNom;
    bool fFet = false;
};

void InstallaMarca()
{
    const QByteArray nom = qgetenv("QUORVA_BENCH_FINESTRA");
    if (nom.isEmpty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new tMarca(nom));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallaMarca)
