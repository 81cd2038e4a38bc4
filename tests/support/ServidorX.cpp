#include "ServidorX.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <algorithm>

namespace testsupport {

bool ServidorX::Arrenca()
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (exe.isEmpty())
        return false;
    // -displayfd: Xvfb takes a free display and writes its number once it accepts connections, so
    // tests running side by side never race for one.
    fXvfb.setProcessChannelMode(QProcess::SeparateChannels);
    fXvfb.setStandardErrorFile(QProcess::nullDevice());
    fXvfb.start(exe, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!fXvfb.waitForStarted(10000))
        return false;
    QByteArray sortida;
    const QDeadlineTimer limit(30000);
    while (!sortida.contains('\n') && !limit.hasExpired() && fXvfb.state() == QProcess::Running) {
        fXvfb.waitForReadyRead(int(std::max<qint64>(1, limit.remainingTime())));
        sortida += fXvfb.readAllStandardOutput();
    }
    bool ok = false;
    const int numero = sortida.trimmed().toInt(&ok);
    if (!ok)
        return false;
    fDisplay = QStringLiteral(":%1").arg(numero);
    return true;
}

QProcessEnvironment ServidorX::Entorn(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), fDisplay);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The test main chooses the platform from this one (it sets QT_QPA_PLATFORM itself).
    base.insert(QStringLiteral("QUORVA_TEST_QPA"), QStringLiteral("xcb"));
    return base;
}

ServidorX::~ServidorX()
{
    if (fXvfb.state() == QProcess::NotRunning)
        return;
    fXvfb.terminate();
    if (!fXvfb.waitForFinished(5000)) {
        fXvfb.kill();
        fXvfb.waitForFinished(5000);
    }
}

}  // namespace testsupport
