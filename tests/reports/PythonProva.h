#pragma once
// Runs a short Python program on the given input and returns what it printed (errors included): the
// tests read our exports with Python's own csv and json modules.
#include <QByteArray>
#include <QProcess>
#include <QString>

inline QString Python(const QString& codi, const QByteArray& entrada) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), codi});
    p.waitForStarted();
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
