/*
 * Runs an external converter on company data or on a report file and waits for it while the event
 * loop goes on. A company conversion collects the server settings and window placement, passes
 * them as arguments with the name of a temporary result file, and reads from that file which
 * company to open. A report conversion passes just two file names. Both hand the runner's outcome
 * to one check that shows the message for a failure.
 */
#include "Z72.TransZ61Z72.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.TransZ61Z72_B.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QWidget>

namespace {

QString Nom() { return DonaTextIdioma(93423); }

// Says why the converter did not run; true when it did.
bool ComprovaResultat(tZ72ResultatConversor parResultat, const QString& parPrograma)
{
    // rcAcabat leaves before the message box, so just the failing outcomes reach it, with the
    // configuration file or program path put in place of "%s".
    QString text;
    switch (parResultat) {
    case rcAcabat: return true;
    case rcSenseConfigurar:
        text = DonaTextIdioma(93420).replace(QStringLiteral("%s"), FitxerConfiguracioConversor());
        break;
    case rcNoExisteix: text = DonaTextIdioma(93421).replace(QStringLiteral("%s"), parPrograma); break;
    case rcNoIniciat: text = DonaTextIdioma(93422).replace(QStringLiteral("%s"), parPrograma); break;
    }
    MostraMissatge(text, mtWarning, mbOK, 0, Nom(), bdAceptar);
    return false;
}

QStringList ArgumentsPrograma()
{
    // The list kept in the global object wins when it has entries; otherwise Qt's list is used
    // without its first entry, the program itself.
    if (ExisteixGLOB() && !GLOB().ParametresLiniaComandes.isEmpty())
        return GLOB().ParametresLiniaComandes;
    return QCoreApplication::arguments().mid(1);
}

}  // namespace

void ConverteixEmpresaZ61(const QString&, int parEsquerra, int parDalt, int parAmple, int parAlt,
                          const QString& parExtra)
{
    // Tested before the main window is disabled or a temporary file exists, so this exit has
    // nothing to undo.
    const QString programa = ProgramaConversorZ61();
    if (programa.isEmpty()) {
        ComprovaResultat(rcSenseConfigurar, programa);
        return;
    }
    tZ72GLOB& glob = GLOB();
    tZ72DadesDeThread& ctx = *glob.ThreadPrincipal;
    auto* principal = qobject_cast<QWidget*>(glob.FinestraPrincipal());
    if (principal)
        principal->setEnabled(false);

    tZ72ConversioZ61Parametres p;
    p.FitxerResultat = tZ72FitxerTemporal::CreaFitxerTemporalManual();
    p.IPServidor = ctx.IPServidor;
    p.MySQL = ctx.Engine == te_MySql;
    p.DiscEmpreses = ctx.DiscEmpresesFireBird();
    p.Idioma = Idioma().NumIdioma;
    p.Esquerra = parEsquerra;
    p.Dalt = parDalt;
    p.Ample = parAmple;
    p.Alt = parAlt;
    p.ArgumentsPrograma = ArgumentsPrograma();
    // Split at spaces, so " /A  /B" gives two arguments and no argument can itself hold a space.
    if (!parExtra.trimmed().isEmpty())
        p.Extra = parExtra.split(u' ', Qt::SkipEmptyParts);
    ctx.CreaCarpetaDades();
    // The arguments hold the server password (the converter's fixed interface): never logged.
    const tZ72ResultatConversor resultat =
        ExecutaProgramaIEspera(programa, ArgumentsConversioEmpresaZ61(p), [] { QCoreApplication::processEvents(); });

    QStringList linies;
    {
        // The inner block closes the file before it is removed, as Windows does not delete a file
        // held open. A file that cannot be opened leaves the list empty.
        QFile f(p.FitxerResultat);
        if (f.open(QIODevice::ReadOnly))
            linies = QString::fromLocal8Bit(f.readAll()).split(u'\n');
    }
    QFile::remove(p.FitxerResultat);
    for (QString& l : linies)
        l = l.trimmed();
    if (principal)
        principal->setEnabled(true);
    QString exercici, numero;
    // The result lines are read only after a run that finished; any other outcome has already
    // shown its message here.
    if (ComprovaResultat(resultat, programa) && LlegeixResultatConversioZ61(linies, exercici, numero)) {
        try {
            glob.ObraEmpresa(exercici, numero, true, true);
            if (!ctx.ConnexioEmpresa().Connected()) {
                glob.TancaFinestresDepenentsEmpresa();
                glob.TancaEmpresa(true);
            }
        } catch (const std::exception&) {
            // A company that does not open stays closed; the converter already said why.
        }
    }
    // Windows may have closed while the converter ran, and the company may be another one now:
    // their variables are emptied and the report lists read again.
    NetejaFinestresTancades();
    if (OnConversioZ61RefrescaLlistats)
        OnConversioZ61RefrescaLlistats();
    if (principal) {
        principal->activateWindow();
        principal->raise();
    }
    QApplication::restoreOverrideCursor();
}

bool ConverteixFormatZ61(const QString&, const QString& parIfr, const QString& parDocIfr)
{
    const QString programa = ProgramaConversorZ61();
    // This value stands when the path is empty and the lambda is not run, so the final check then
    // shows the not-configured message.
    tZ72ResultatConversor resultat = rcSenseConfigurar;
    if (!programa.isEmpty())
        ExecutaOperacioEnProces(4221, 111, false, [&] {
            resultat = ExecutaProgramaIEspera(programa, ArgumentsConversioFormatZ61(parIfr, parDocIfr),
                                              [] { QCoreApplication::processEvents(); });
        });
    return ComprovaResultat(resultat, programa);
}
