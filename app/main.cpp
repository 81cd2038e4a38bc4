#include "Quorva.Arrenca.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Demo.h"
#include "Z72.Controls.MemoExDemo.h"
#include "Z72.TPV.DispositiusFinestres.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Error.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QLocale>
#include <QTabWidget>
#include <cstring>

// The quorva executable: the answers without windows, the controls demo, or the program.
namespace {

bool DemanaDemoControls(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--controls-demo") == 0)
            return true;
    return false;
}

// --controls-demo: the framework controls in one window, without install root or database.
int MostraDemoControls(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegistraFonts();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The controls read their captions from the interface catalogue.
    CarregaCatalegsIdioma(DirDadesPrograma() + QStringLiteral("/lang"), QStringLiteral("VQ"), 1);
    TZ72ControlsDemoF finestra;
    // The sale windows' amount display joins the demo on a page of its own.
    if (auto* pestanyes = finestra.findChild<QTabWidget*>(QStringLiteral("pestanyesDemo")))
    {
        pestanyes->addTab(CreaPaginaDemoDisplay(nullptr), QStringLiteral("Visor"));
        pestanyes->addTab(CreaPaginaDemoMemo(nullptr), QStringLiteral("Notas"));
    }
    finestra.show();
    const int codi = app.exec();
    EliminaFonts();
    return codi;
}

// "/COPIA:" (any letter case): the unattended backup, which a scheduler starts on a machine that
// may have no display at all.
bool DemanaCopiaDesatesa(const QStringList& parametres)
{
    for (const QString& p : parametres)
        if (p.startsWith(QLatin1String("/COPIA:"), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList parametres;
    for (int i = 1; i < argc; ++i)
        parametres << QString::fromLocal8Bit(argv[i]);
    int codi = 0;
    if (RespostaSenseFinestres(parametres, codi))
        return codi;
    if (DemanaDemoControls(argc, argv))
        return MostraDemoControls(argc, argv);

    // Nothing is ever shown in the unattended backup: the platform that needs no display is
    // chosen before the application object exists.
    if (DemanaCopiaDesatesa(parametres))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Unit start-up actions: the global state first; the others have nothing to set up yet.
    tZ72GLOBInstancia glob;

    // Exceptions that no handler catches reach the error window through the application.
    tZ72Aplicacio app(argc, argv);
    return ExecutaPrograma(app, *glob, app.arguments().mid(1));
}
