/*
 * Checks the open company's database, mends it if damaged and then rebuilds its derived data.
 * BotoINTClick carries the whole sequence: close, check, reopen, rebuild, write to the event log
 * and close the window.
 */
#include "Z72.Operacions.Reconstruccio.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QPlainTextEdit>

TZ72FinestraReconstruccio::TZ72FinestraReconstruccio(QWidget* aOwner, int parNumFinestra,
                                                     const tZ72Opcions& parOpcions)
    : tZ72FinestraServeiBD(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraReconstruccio"));
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void TZ72FinestraReconstruccio::FormCreate()
{
    tZ72FinestraServeiBD::FormCreate();
    setWindowTitle(DonaTextIdioma(1032));
    PosaCapcalera(kTextCapcaleraReconstruccio);
    Memo->setPlainText(DonaTextIdioma(kTextMemoReconstruccio));
    if (!EsFirebird())
        Memo->appendPlainText(u'\n' + DonaTextIdioma(kTextValidacioNoDisponible));
    resize(480, 300);
    setMinimumSize(480, 300);
    RefrescaBotonsSegonsPosicio();
}

void TZ72FinestraReconstruccio::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FinestraServeiBD::PreparaModificacions(m);
    m[tBotoINT].pEnabled = !fProcessant && EsFirebird();
}

void TZ72FinestraReconstruccio::BotoINTClick()
{
    if (fProcessant)
        return;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    // Kept before the company is closed, for the reopening and the event log.
    const QString numero = ctx.NumEmpresa();
    const QString nom = ctx.NomEmpresa();
    const QString exercici = ctx.Exercici();
    fProcessant = true;
    RefrescaBotonsSegonsPosicio();
    bool valida = true;
    if (EsFirebird()) {
        // Nothing has been closed yet, so the work mark is taken back and the window stays usable.
        if (!GLOB().PotTancarEmpresa()) {
            fProcessant = false;
            RefrescaBotonsSegonsPosicio();
            return;
        }
        dal::Connection& empresa = ctx.ConnexioEmpresa();
        const bool oberta = empresa.Connected();
        // The service and the database path come from the connection, so both are taken before
        // TancaEmpresa.
        dal::FirebirdService servei = dal::FirebirdService::ForConnection(empresa);
        const QString bd = empresa.Param(QStringLiteral("Database"));
        GLOB().TancaEmpresa(false);
        Memo->setPlainText(DonaTextIdioma(kTextValidant));
        // Paints the text at once, because the check below keeps this method busy.
        Memo->repaint();
        tZ72Duplicats duplicats(ctx);
        valida = duplicats.ValidaIRepara(servei, bd, nom);
        Reparacio = duplicats.Reparacio;
        if (!valida) {
            // Tells a database that does not open from a failed check. The damage summary is added
            // only when damage was found and NoSupervisor is not set.
            QString text = DonaTextIdioma(duplicats.NoObre ? kTextValidacioNoObre : kTextValidacioFallada) + u'\n'
                           + duplicats.Error;
            if (Reparacio.Danys && !duplicats.NoSupervisor)
                text += u'\n' + Reparacio.Resum();
            Memo->appendPlainText(text);
            MostraMissatge(text, mtError, mbOK, 0, DonaTextIdioma(100), bdAceptar);
        } else if (Reparacio.Danys) {
            // What the mend dropped, and where the copy taken before it is.
            Memo->appendPlainText(Reparacio.Resum());
            MostraMissatge(Reparacio.Resum(), mtWarning, mbOK, 0, DonaTextIdioma(100), bdAceptar);
        }
        // Reopened after a failed check as well, and before Reconstrueix runs.
        if (oberta)
            GLOB().ObraEmpresa(exercici, numero, false, false);
    }
    // On other databases valida keeps its initial true although nothing was checked, hence the
    // second condition.
    Validada = valida && EsFirebird();
    // A failed check skips both the rebuild and the log entry, yet the window still closes below.
    if (valida) {
        Reconstrueix();
        QStringList linies{LiniaEmpresa(QStringLiteral("Empresa: "), numero, nom),
                           QStringLiteral("Ejercicio: ") + FormataExercici(exercici)};
        if (Reparacio.Danys)
            linies << QStringLiteral("Reparación: ") + Reparacio.Resum();
        GravaRegistreEsdeveniments(kRegistreReconstruccio, linies);
    }
    // Cleared before closing, since the base window refuses to close while it is set.
    fProcessant = false;
    accept();
}

int MostraReconstruccio()
{
    return MostraFinestraModal<TZ72FinestraReconstruccio>(0);
}
