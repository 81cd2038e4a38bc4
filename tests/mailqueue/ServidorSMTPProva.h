/*
 * Runs a Python mail server as a child process for the lifetime of the object, with a temporary
 * folder as the shared ground between both. The constructor leaves the key there, starts the
 * script and takes the three ports from the first line of JSON it prints. From then on the queries
 * only look at files in that folder, so check Preparat() before using a port.
 */
#pragma once
// The SMTP listeners of the tests (servidor_smtp.py, on free loopback ports) and the reading of
// what they received (llegeix_correu.py, Python's email parser).
#include "TestSupport.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

class ServidorSMTPProva {
public:
    explicit ServidorSMTPProva(const QString& parClau = QStringLiteral("s3cret"))
    {
        QFile c(fDir.filePath(QStringLiteral("clau.txt")));
        if (c.open(QIODevice::WriteOnly))
            c.write(parClau.toUtf8());
        // Closed before the process starts, so the script can't find a half-written key.
        c.close();
        fProces.setProgram(QStringLiteral("/usr/bin/python3"));
        fProces.setArguments({Script(QStringLiteral("servidor_smtp.py")), fDir.path()});
        fProces.start();
        // A failed start or 30 seconds of silence leaves the ports at 0, which Preparat() reports
        // as false.
        if (fProces.waitForStarted(10000) && fProces.waitForReadyRead(30000)) {
            const QJsonObject o = QJsonDocument::fromJson(fProces.readLine()).object();
            Plain = o.value(QStringLiteral("plain")).toInt();
            StartTLS = o.value(QStringLiteral("starttls")).toInt();
            TLS = o.value(QStringLiteral("tls")).toInt();
        }
    }
    ~ServidorSMTPProva()
    {
        // End of input asks the script to finish; it is killed only after five seconds.
        fProces.closeWriteChannel();
        if (!fProces.waitForFinished(5000)) {
            fProces.kill();
            fProces.waitForFinished(5000);
        }
    }
    bool Preparat() const { return Plain > 0 && StartTLS > 0 && TLS > 0; }
    QString Carpeta() const { return fDir.path(); }
    QString Certificat() const { return fDir.filePath(QStringLiteral("cert.pem")); }
    // Messages received by a listener ("plain", "starttls", "tls"), in order of arrival.
    QStringList Missatges(const QString& parNom) const
    {
        QStringList r;
        // Numbers start at 1 and the first gap ends the list: with plain-1, plain-2 and plain-4,
        // two paths return.
        for (int n = 1;; ++n) {
            const QString f = fDir.filePath(QStringLiteral("%1-%2.eml").arg(parNom).arg(n));
            if (!QFile::exists(f))
                return r;
            r << f;
        }
    }
    int Connexions(const QString& parNom) const
    {
        QFile f(fDir.filePath(parNom + QStringLiteral(".connexions")));
        // One line per connection; no file yet counts as 0.
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }
    static QString Script(const QString& parNom)
    {
        return QDir(testsupport::SourceDir()).filePath(QStringLiteral("tests/mailqueue/") + parNom);
    }
    // A delivered message through Python's email parser; its leaf parts saved in parCarpeta when given.
    static QJsonObject Llegeix(const QString& parFitxer, const QString& parCarpeta = QString())
    {
        QProcess p;
        QStringList args{Script(QStringLiteral("llegeix_correu.py")), parFitxer};
        if (!parCarpeta.isEmpty())
            args << parCarpeta;
        p.start(QStringLiteral("/usr/bin/python3"), args);
        p.waitForFinished(30000);
        // Output that is not a JSON object gives an empty one.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    int Plain = 0;
    int StartTLS = 0;
    int TLS = 0;

private:
    // Declared before fProces, so the folder is destroyed after the process.
    QTemporaryDir fDir;
    QProcess fProces;
};
