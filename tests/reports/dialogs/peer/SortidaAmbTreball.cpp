// A program that quits while its print queue's worker waits for the main thread: two jobs that
// cannot print are queued, and as soon as the worker waits for the main thread to free the first
// one, main returns and the application (owner of the queue) goes. It prints "CUA:ESPERA" once
// the worker waits; a program that hangs at the end never exits.
#include "../../printing/ServeiImpressoresProva.h"
#include "Llistats.Motor.Document.h"
#include "TestSupport.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <iostream>

int main(int argc, char** argv) {
    // As in the program: the global state outlives the application, and so do the printers.
    tZ72GLOBInstancia glob;
    testsupport::TempInstallRoot root;
    ServeiImpressoresProva servei;
    ImpressoraProva laser;
    laser.nom = QStringLiteral("Oficina");
    laser.papers = {{QStringLiteral("A4"), 9, QSize(2100, 2970)}};
    servei.impressores = {laser};
    servei.fitxerTreballs = root.file(QStringLiteral("treball-%1.pdf"));

    QApplication app(argc, argv);
    CreaCuaImpressio(&app);
    tZ72Printer impressora(&servei);
    // No company behind either job: each fails at once, and the worker hands the first back to
    // the main thread to be freed while the second still waits.
    for (const char* nom : {"Uno", "Dos"}) {
        auto* doc = new tLLDocument;
        doc->Opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), QString::fromLatin1(nom));
        CuaImpressio()->Imprimeix(doc, impressora);
    }
    // The main thread lets no event through: the worker's call stays pending.
    const QDeadlineTimer limit(60000);
    while (!CuaImpressio()->EsperaFilPrincipal()) {
        if (limit.hasExpired()) {
            std::cout << "CUA:SENSE_ESPERA" << std::endl;
            return 2;
        }
        QThread::yieldCurrentThread();
    }
    std::cout << "CUA:ESPERA" << std::endl;
    return 0;
}
