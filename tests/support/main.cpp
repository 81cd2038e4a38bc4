#include "ProcesFill.h"
#include "TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>
#ifdef QUORVA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Test entry point: a Qt application object for the whole run (a widget application on the
// offscreen platform for window tests), Spanish number format as the program runs with.
int main(int argc, char** argv)
{
#ifdef QUORVA_TEST_WIDGETS
    // QUORVA_TEST_QPA names another platform for the few tests that need a real display (the
    // system clipboard between processes under Xvfb).
    const QByteArray plataforma = qgetenv("QUORVA_TEST_QPA");
    qputenv("QT_QPA_PLATFORM", plataforma.isEmpty() ? QByteArray("offscreen") : plataforma);
#endif
    TestApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::PrepareTestRun();
    // A child run of this executable runs its one body (see ProcesFill.h).
    testsupport::PreparaFill();
    return RUN_ALL_TESTS();
}
