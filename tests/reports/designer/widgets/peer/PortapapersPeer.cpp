// A second program process for the clipboard test: "copia" opens a designer, copies a label and keeps
// the clipboard until its standard input closes; "enganxa" opens a designer, pastes into the page
// footer and prints how many items the footer had before and after, "ANTES n DESPUES m".
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString rol = QString::fromLatin1(argv[1]);
    tLLGeneradorF f;
    f.OnMissatge = [](int, int) { return 1; };
    tLLInforme* inf = f.Document->Crea<tLLInforme>();
    tLLBanda* detall = inf->Bandas->fGetBanda(0);
    tLLBanda* peu = inf->AfegeixBanda(tLLTB_PiePagina);
    auto* e = detall->Crea<tLLEtiqueta>();
    e->Textos = QStringList{QStringLiteral("Copiada")};
    f.Prepara();
    auto tria = [&](tLLComponent* o) {
        f.DialegEstructura->TreeView->clearSelection();
        f.DialegEstructura->TreeView->setCurrentItem(f.DialegEstructura->NodeDe(o));
        f.DialegEstructura->CanviatTreeNodeActiu();
    };
    if (rol == QLatin1String("copia")) {
        tria(e);
        f.Copiar();
        std::printf("LLEST\n");
        std::fflush(stdout);
        // Serve the clipboard until the test closes our input.
        QSocketNotifier n(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&n, &QSocketNotifier::activated, &app, [&] {
            char b[64];
            if (::read(STDIN_FILENO, b, sizeof b) <= 0) app.quit();
        });
        return app.exec();
    }
    if (rol == QLatin1String("enganxa")) {
        tria(peu);
        const int abans = peu->ComponentCount();
        // The refusal's message box is closed as soon as it shows.
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMessageBox*>(w); m != nullptr && m->isVisible()) m->done(QMessageBox::Ok);
        });
        t.start(50);
        f.Pegar();
        QString text;
        if (peu->ComponentCount() > abans)
            if (auto* x = dynamic_cast<tLLEtiqueta*>(peu->Components(abans))) text = x->Textos.value(0);
        std::printf("ANTES %d DESPUES %d %s\n", abans, peu->ComponentCount(), qPrintable(text));
        return 0;
    }
    return 2;
}
