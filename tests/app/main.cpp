#include "Recorregut.h"

#include "TestSupport.h"
#include "Z72.Finestres.Error.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <gtest/gtest.h>

// Journeys run in the program's own application object on the offscreen platform, with one
// screen of the size QUORVA_JOURNEY_SCREEN (or "--journey-screen=") gives ("1366x768" when unset).
int main(int argc, char** argv)
{
    // ctest gives the screen as "--journey-screen=WxH" (a test property cannot carry two
    // environment variables through the test discovery).
    // It is taken out of the arguments before the program sees them.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (!a.startsWith("--journey-screen="))
            continue;
        qputenv("QUORVA_JOURNEY_SCREEN", a.mid(int(qstrlen("--journey-screen="))));
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    const QString size = qEnvironmentVariable("QUORVA_JOURNEY_SCREEN", QStringLiteral("1366x768"));
    const QStringList wh = size.split(u'x');
    const int width = wh.value(0).toInt() > 0 ? wh.value(0).toInt() : 1366;
    const int height = wh.value(1).toInt() > 0 ? wh.value(1).toInt() : 768;
    const QString config = QDir::temp().filePath(QStringLiteral("quorva-journey-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
 "screens": [{"name": "Journey", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    // The embedded engine's lock files of this run alone, so that other programs using the
    // embedded engine on this machine cannot hold up a journey.
    const QString locks = QDir::temp().filePath(QStringLiteral("quorva-journey-locks-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(locks);
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", locks.toLocal8Bit());
    journey::InstallLogCapture();
    int r = 0;
    {
        tZ72Aplicacio app(argc, argv);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        ::testing::InitGoogleTest(&argc, argv);
        testsupport::PrepareTestRun();
        if (QCoreApplication::arguments().contains(QStringLiteral("--make-journey-template"))) {
            // ctest's setup entry: the installation the journeys start on, made before them.
            QString error;
            const QString folder = journey::MakeSeedTemplate(&error);
            QTextStream(folder.isEmpty() ? stderr : stdout)
                << (folder.isEmpty() ? QStringLiteral("journey template not made: ") + error
                                     : QStringLiteral("journey template: ") + folder)
                << '\n';
            r = folder.isEmpty() ? 1 : 0;
        } else {
            // A journey run by hand finds the seeded installation made here when it is missing.
            if (!GTEST_FLAG_GET(list_tests))
                journey::MakeSeedTemplate();
            r = RUN_ALL_TESTS();
        }
    }
    QFile::remove(config);
    QDir(locks).removeRecursively();
    return r;
}
