// Loaded into a program through LD_PRELOAD by the start-up benchmark: when the first window whose
// object name is $QUORVA_BENCH_FINESTRA shows, it writes "FINESTRA <resident kB>" to its standard
// output and sends the program SIGTERM, which the program answers by closing. It needs no change
// in the program: a Qt start-up routine puts an event filter on the application.
//
// $QUORVA_BENCH_RESPOSTES answers the windows that come before it as a user would, one step per
// window, "Window|edit=text|edit=text|@button;Window2|..." (object names): each edit gets its text,
// then the button is clicked. With $QUORVA_BENCH_UTILITZABLE set, the mark waits until the window
// takes input: shown, active, no modal window over it, and the message loop about to wait for the
// user; a note that shows over it first (a box with an "Aceptar" button and nothing to type) is
// accepted. $QUORVA_BENCH_FOTO names a PNG file for the window as it is at the mark.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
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

struct tPas {
    QString finestra;
    QList<QPair<QString, QString>> textos;
    QString boto;
};

QList<tPas> LlegeixPassos(const QString& parText)
{
    QList<tPas> passos;
    for (const QString& pas : parText.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = pas.split(u'|');
        tPas p;
        p.finestra = parts.value(0);
        for (const QString& part : parts.mid(1)) {
            if (part.startsWith(u'@'))
                p.boto = part.mid(1);
            else if (part.contains(u'='))
                p.textos.append({part.section(u'=', 0, 0), part.section(u'=', 1)});
        }
        passos.append(p);
    }
    return passos;
}

void Clica(QWidget* parFinestra, const QString& parBoto)
{
    for (QAbstractButton* b : parFinestra->findChildren<QAbstractButton*>())
        if (b->isVisible() && (b->objectName() == parBoto || b->text().remove(u'&') == parBoto)) {
            b->click();
            return;
        }
}

class tMarca : public QObject {
public:
    tMarca(QByteArray parNom, QList<tPas> parPassos, bool parUtilitzable)
        : QObject(QCoreApplication::instance()), fNom(std::move(parNom)), fPassos(std::move(parPassos)),
          fUtilitzable(parUtilitzable)
    {
    }

    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override
    {
        if (fFet || parEvent->type() != QEvent::Show || !parObjecte->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(parObjecte);
        if (!w->isWindow())
            return false;
        if (!fPassos.isEmpty() && w->objectName() == fPassos.first().finestra) {
            Respon(w, fPassos.takeFirst());
            return false;
        }
        if (fUtilitzable && fObjectiu && w->isModal()) {
            AcceptaNota(w);
            return false;
        }
        if (w->objectName().toUtf8() != fNom)
            return false;
        if (!fUtilitzable) {
            Marca();
            return false;
        }
        if (!fObjectiu) {
            fObjectiu = w;
            // Each time the loop is about to wait for events, the window is looked at again.
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                    &tMarca::MiraSiUtilitzable);
        }
        return false;
    }

private:
    // The step's texts typed and its button clicked once the window's own loop runs.
    void Respon(QWidget* parFinestra, const tPas& parPas)
    {
        QPointer<QWidget> w(parFinestra);
        QTimer::singleShot(0, this, [w, parPas] {
            if (!w)
                return;
            for (const auto& [edit, text] : parPas.textos)
                if (auto* e = w->findChild<QLineEdit*>(edit)) {
                    e->setFocus();
                    e->selectAll();
                    e->insert(text);
                }
            if (!parPas.boto.isEmpty())
                Clica(w, parPas.boto);
        });
    }

    // A note over the window (a box with nothing to type and an "Aceptar" button): the user reads it
    // and accepts it. Any other window is left to close by itself (a progress window).
    void AcceptaNota(QWidget* parFinestra)
    {
        if (!parFinestra->findChildren<QLineEdit*>().isEmpty())
            return;
        QPointer<QWidget> nota(parFinestra);
        QTimer::singleShot(0, this, [nota] {
            if (nota && nota->isVisible())
                Clica(nota, QStringLiteral("Aceptar"));
        });
    }

    // Usable: every scripted window answered, the window on the screen with no modal window over it,
    // and the loop about to wait for the user.
    void MiraSiUtilitzable()
    {
        if (fFet || !fObjectiu || !fObjectiu->isVisible() || !fPassos.isEmpty() || QApplication::activeModalWidget())
            return;
        Marca();
    }

    void Marca()
    {
        fFet = true;
        // $QUORVA_BENCH_FOTO: the window as it is at the mark, to look at.
        if (fObjectiu && qEnvironmentVariableIsSet("QUORVA_BENCH_FOTO"))
            fObjectiu->grab().save(qEnvironmentVariable("QUORVA_BENCH_FOTO"));
        char linia[64];
        const int n = std::snprintf(linia, sizeof linia, "FINESTRA %lld\n", RssKb());
        if (::write(STDOUT_FILENO, linia, size_t(n)) != n)
            return;
        // Once the window is on the screen, the program is asked to close.
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    }

    QByteArray fNom;
    QList<tPas> fPassos;
    bool fUtilitzable = false;
    bool fFet = false;
    QPointer<QWidget> fObjectiu;
};

void InstallaMarca()
{
    const QByteArray nom = qgetenv("QUORVA_BENCH_FINESTRA");
    if (nom.isEmpty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(
        new tMarca(nom, LlegeixPassos(qEnvironmentVariable("QUORVA_BENCH_RESPOSTES")),
                   !qEnvironmentVariableIsEmpty("QUORVA_BENCH_UTILITZABLE")));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallaMarca)
