#include "Z72.Finestres.Main.h"

#include <QTimeZone>
#include <QTimer>

// The logged-in user's mails waiting in the queue: those due go to the mail queue at login, at
// each company change and when the timer fires; the timer waits for the earliest of the others.

qint64 TZ72MainF::IntervalTimerCorrespondencia(const QString& parDiaHora, const QDateTime& parAra)
{
    constexpr qint64 kAra = 100;
    if (parDiaHora.isEmpty())
        return kAra;
    const auto part = [&parDiaHora](int inici, int mida, bool& bo) {
        bool b = false;
        const int n = parDiaHora.mid(inici, mida).toInt(&b);
        bo = bo && b;
        return n;
    };
    bool bo = parDiaHora.size() == 14;
    const QDate dia(part(0, 4, bo), part(4, 2, bo), part(6, 2, bo));
    const QTime hora(part(8, 2, bo), part(10, 2, bo), part(12, 2, bo));
    if (!bo || !dia.isValid() || !hora.isValid())
        return -1;
    const qint64 ms = parAra.msecsTo(QDateTime(dia, hora, parAra.timeZone()));
    if (ms <= 0)
        return kAra;
    // A day or more away: the timer looks again a second before a day has gone by.
    constexpr qint64 kDia = 24LL * 3600 * 1000;
    if (ms >= kDia)
        return kDia - 1000;
    // Whole seconds, as the send times have them; never a busy loop within the last second.
    return qMax(kAra, (ms / 1000) * 1000);
}

void TZ72MainF::AvisCorrepondenciaPendent(const QString& parDiaHora)
{
    // Waiting already for an earlier message: that one decides, the timer is left alone.
    if (fUltimaPeticioTimerCorrespondencia < parDiaHora)
        return;
    const QDateTime ara = RellotgeCorreu ? RellotgeCorreu() : QDateTime::currentDateTime();
    const qint64 ms = IntervalTimerCorrespondencia(parDiaHora, ara);
    if (ms < 0)
        return;
    if (!fTimerCorrespondencia) {
        fTimerCorrespondencia = new QTimer(this);
        fTimerCorrespondencia->setObjectName(QStringLiteral("TimerCorrespondencia"));
        fTimerCorrespondencia->setSingleShot(true);
        connect(fTimerCorrespondencia, &QTimer::timeout, this, [this] { TimerCorrespondenciaTimer(); });
    }
    fTimerCorrespondencia->stop();
    fUltimaPeticioTimerCorrespondencia = parDiaHora;
    fTimerCorrespondencia->start(int(ms));
}

void TZ72MainF::TimerCorrespondenciaTimer()
{
    if (fTimerCorrespondencia)
        fTimerCorrespondencia->stop();
    // The timer waits for nothing now: the next reading arms it for what is still to come.
    fUltimaPeticioTimerCorrespondencia = QStringLiteral("9999");
    TestCorrespondenciaPendent();
}

void TZ72MainF::TestCorrespondenciaPendent()
{
    if (!LliuraCorreuPendent)
        return;
    const QDateTime ara = RellotgeCorreu ? RellotgeCorreu() : QDateTime::currentDateTime();
    for (const QString& diaHora : LliuraCorreuPendent(ara))
        AvisCorrepondenciaPendent(diaHora);
}
