#pragma once
// The test servers' own print scheduler: its address, the folder where its printers write their jobs
// (<printer>.prn, and the options the job reached the printer with in <printer>.options), and waiting for a
// printer's jobs to end. Without a scheduler the test is skipped, and fails under CI.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <cups/cups.h>

#include <gtest/gtest.h>

struct PlanificadorCups {
    QString servidor, sortida;

    // Points this process at the scheduler; false (with the test skipped or failed) when there is none.
    bool Obre() {
        servidor = testsupport::TestServer(QStringLiteral("CUPS_SERVER"));
        sortida = testsupport::TestServer(QStringLiteral("QUORVA_TEST_CUPS_OUT"));
        if (servidor.isEmpty() || sortida.isEmpty()) return false;
        qputenv("CUPS_SERVER", servidor.toUtf8());
        cupsSetServer(servidor.toUtf8().constData());
        return true;
    }
    QString Fitxer(const QString& impressora, const char* extensio) const {
        return sortida + QLatin1Char('/') + impressora + QLatin1Char('.') + QLatin1String(extensio);
    }
    // Forgets the printer's last job, so that what is read next comes from the next one.
    void Buida(const QString& impressora) const {
        QFile::remove(Fitxer(impressora, "prn"));
        QFile::remove(Fitxer(impressora, "options"));
    }
    int TreballsActius(const QString& impressora) const {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, impressora.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(std::max(n, 0), jobs);
        return n;
    }
    // Waits (letting events through) until the printer has no job left and its file is written.
    [[nodiscard]] bool Espera(const QString& impressora, int ms = 30000) const {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (TreballsActius(impressora) == 0 && QFile::exists(Fitxer(impressora, "options")) &&
                QFile::exists(Fitxer(impressora, "prn")))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    // Every job the printer has received, by job id (a copy of each job is kept under <printer>.jobs).
    QStringList Treballs(const QString& impressora) const {
        return QDir(Fitxer(impressora, "jobs")).entryList(QDir::Files, QDir::Name);
    }
    QString FitxerTreball(const QString& impressora, const QString& treball) const {
        return Fitxer(impressora, "jobs") + QLatin1Char('/') + treball;
    }
    // The text of the first job received since `abans` (a list from Treballs) that holds `esperat`, waiting
    // for it up to `ms` (letting events through); a job still being written reads as no text. When no new job
    // holds it, the text of some new job (or nothing) is returned, for the failure to show.
    QString TextNou(const QString& impressora, const QStringList& abans, const QString& esperat, int ms = 30000) const {
        QString text;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            for (const QString& treball : Treballs(impressora)) {
                if (abans.contains(treball)) continue;
                const QString t2 = Eina(QStringLiteral("pdftotext"), {FitxerTreball(impressora, treball), QStringLiteral("-")});
                if (t2.contains(esperat)) return t2;
                if (!t2.isEmpty()) text = t2;
            }
            QThread::msleep(100);
        }
        return text;
    }
    QString Opcions(const QString& impressora) const {
        QFile f(Fitxer(impressora, "options"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    static QString Eina(const QString& programa, const QStringList& args) {
        QProcess p;
        p.start(programa, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

#define OBRE_PLANIFICADOR_CUPS(planificador)                                                          \
    do {                                                                                            \
        if (!(planificador).Obre()) {                                                               \
            if (testsupport::UnderCI()) FAIL() << "no print scheduler: run scripts/test-servers start"; \
            GTEST_SKIP() << "no print scheduler (scripts/test-servers start)";                      \
        }                                                                                           \
    } while (0)
