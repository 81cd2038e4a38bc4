// Builds the template company databases of a test run for the engines named on the command line
// ("FirebirdEmbedded", "FirebirdServer", "MySQL"). Run by ctest before the tests that copy them.
// A server that is not configured is left out, except under CI, where it is a failure.
#include "PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    using empresaprova::Motor;
    int resultat = 0;
    for (const QString& nom : app.arguments().mid(1)) {
        Motor motor;
        if (nom == QLatin1String("FirebirdEmbedded"))
            motor = Motor::FirebirdIncrustat;
        else if (nom == QLatin1String("FirebirdServer"))
            motor = Motor::FirebirdServidor;
        else if (nom == QLatin1String("MySQL"))
            motor = Motor::MySQL;
        else {
            std::fprintf(stderr, "unknown engine %s\n", qPrintable(nom));
            return 2;
        }
        bool hiHaServidor = false;
        {
            tZ72GLOBInstancia prova;
            hiHaServidor = empresaprova::PreparaMotor(motor, *prova->ThreadPrincipal, QString()).isEmpty();
        }
        if (!hiHaServidor && !testsupport::UnderCI()) {
            std::printf("%s: no test server, no template\n", qPrintable(nom));
            continue;
        }
        QElapsedTimer rellotge;
        rellotge.start();
        QString error;
        if (!empresaprova::CreaPlantilla(motor, error)) {
            std::fprintf(stderr, "%s: template not made: %s\n", qPrintable(nom), qPrintable(error));
            resultat = 1;
            continue;
        }
        std::printf("%s: template made in %.1f s under %s\n", qPrintable(nom), rellotge.elapsed() / 1000.0,
                    qPrintable(empresaprova::CarpetaPlantilles()));
    }
    return resultat;
}
