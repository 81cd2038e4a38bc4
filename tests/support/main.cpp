#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Test entry point: a Qt application object for the whole run, Spanish number format as the
// program runs with.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
