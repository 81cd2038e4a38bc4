// The customer window: the movements, registers and balances pages.
#include "KD.Operacions.MantenimentCLI.h"

#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Registres.KDRGCLF.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "KD.Tractaments.KDARPE.h"
#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Format.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.System.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QToolButton>
#include "KD.Operacions.MantenimentCLI.Intern.h"

using namespace KDCLMFIntern;

// --- Movements ----------------------------------------------------------------------------------

dal::Connection* TKDCLMF::ConnexioMoviments()
{
    // Principal is null while the global object doesn't exist, and the callers take a null
    // connection as nothing to show.
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return nullptr;
    // The open year needs no search, so the company connection is returned at once, without
    // touching fConnexio_ANT, fConnexio_ANT2 or fMostraOperacionsAnyAnterior.
    if (fNumAnysEnrera == 0 || !t->ConnexioEmpresaAnterior().Connected())
        return &t->ConnexioEmpresa();
    dal::Connection* c = nullptr;
    const int any = t->Exercici().toInt() - fNumAnysEnrera;
    // One year back uses the connection the thread already holds. Further back, the year's
    // database is opened into fConnexio_ANT, which this window owns. With 2024 open and
    // fNumAnysEnrera at 2, any is 2022.
    if (fNumAnysEnrera == 1) {
        c = &t->ConnexioEmpresaAnterior();
    } else {
        if (!fConnexio_ANT)
            fConnexio_ANT = std::make_unique<dal::Connection>();
        // The same object serves whichever older year is asked for, so the earlier one is closed
        // before the next is opened into it.
        if (fConnexio_ANT->Connected())
            fConnexio_ANT->Close();
        t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any), t->NumEmpresa().rightJustified(4, u'0'),
                                    *fConnexio_ANT);
        c = fConnexio_ANT->Connected() ? fConnexio_ANT.get() : nullptr;
    }
    // Looks one year further back than the one returned, only to learn whether it can be opened.
    // With 2024 open and 2023 shown, it tries 2022. Once the flag is true the attempt is skipped,
    // so code that moves to an older year must reset it first.
    if (!fMostraOperacionsAnyAnterior) {
        if (!fConnexio_ANT2)
            fConnexio_ANT2 = std::make_unique<dal::Connection>();
        if (fConnexio_ANT2->Connected())
            fConnexio_ANT2->Close();
        t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any - 1), t->NumEmpresa().rightJustified(4, u'0'),
                                    *fConnexio_ANT2);
        fMostraOperacionsAnyAnterior = fConnexio_ANT2->Connected();
    }
    return c;
}

// Reloads the movements grid for the customer and year shown. It does nothing unless the movements
// page is in front and a customer record is loaded, so callers may use it freely after changing
// the filter or the year.
void TKDCLMF::CarregaMoviments()
{
    if (PageControl->currentWidget() != FullMoviments || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    QString titol = Text(32035, "Cliente") + QStringLiteral("   ") + Codi->TextSenseFormat().trimmed() + QStringLiteral("     ")
                    + Descrip->text().trimmed();
    titol += fNumAnysEnrera == 0 ? QStringLiteral("   ") + Text(32125, "(ejercicio actual)")
                                 : QStringLiteral("   ") + Text(32126, "Ejercicio") + u' '
                                       + QString::number(t->Exercici().toInt() - fNumAnysEnrera);
    NumeroNomEmpresa->setText(titol);
    // The grid is stopped before ConnexioMoviments runs, because that call may close the very
    // connection the grid was reading from.
    GridMovim->SetActive(false);
    dal::Connection* c = ConnexioMoviments();
    // When the year can't be opened the grid stays inactive, but the buttons are still refreshed
    // so they match the year now selected.
    if (!c) {
        RefrescaBotonsSegonsPosicio();
        return;
    }
    GridMovim->SetConnection(c);
    GridMovim->SetSQL(SQLMovimentsClient(NumeroClient(), MultiMagatzemActiu(t)));
    GridMovim->SetKeyFieldNames(QStringLiteral("L_CANAL;L_SERIE;L_NUM_DOC;L_LINEA"));
    // Newest first is served by the customer-and-date index of the lines.
    GridMovim->Model()->OrdresAmbIndex =
        OrdresLiniesAmbIndex(c->engine(), {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                           QStringLiteral("L_LINEA")});
    // The leading minus sorts the date downwards. With the values of ColMoviment the text becomes
    // "-11,0,1,2,4": date, then channel, series, document and line, which are also the key fields.
    GridMovim->SetColumnesOrdenades(QStringLiteral("-%1,%2,%3,%4,%5").arg(cmData).arg(cmCanal).arg(cmSerie).arg(cmNumDoc).arg(cmLinia));
    fGridMovimUltimClientCarregat = Codi->TextSenseFormat().trimmed();
    // The filter goes in after the statement is set and before the grid is activated, so the first
    // read already applies it.
    fFiltreMoviments.PosaAGrid(t, GridMovim);
    fFiltreMoviments.MostraIcona(ImatgeFiltratMoviments, GridMovim);
    GridMovim->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

// A condition that Canvia refuses returns false before the reload, so the grid stays as it was and
// parError is there for the reason.
bool TKDCLMF::AplicaFiltreMoviments(const QString& parCondicio, QString* parError)
{
    if (!fFiltreMoviments.Canvia(Principal(), parCondicio, parError))
        return false;
    CarregaMoviments();
    return true;
}

void TKDCLMF::ImatgeFiltratMovimentsClick()
{
    fFiltreMoviments.Commuta(GridMovim);
    CarregaMoviments();
}

void TKDCLMF::CanviaAny(int parAnys)
{
    // From the open year one year back, from any year back to the open year; the year before the
    // one shown is looked for again.
    fNumAnysEnrera = qMax(0, parAnys);
    // The flag described the year shown before, so it is cleared and ConnexioMoviments has to test
    // again.
    fMostraOperacionsAnyAnterior = false;
    CarregaMoviments();
    // CarregaMoviments returns early, without refreshing the buttons, when its page is not in
    // front. This call covers that case.
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoAnyAnteriorClick()
{
    // This handler sets no limit of its own on how far back it goes: the enabled state of the
    // button is what stops it.
    if (!BotoAnyAnterior->isEnabled())
        return;
    fMostraOperacionsAnyAnterior = false;
    fNumAnysEnrera += 1;
    CarregaMoviments();
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoAnySeguentClick()
{
    if (fNumAnysEnrera <= 0)
        return;
    fNumAnysEnrera -= 1;
    // The year just left is the one before the year now shown, so it is taken as present and not
    // opened again as a test.
    fMostraOperacionsAnyAnterior = true;
    CarregaMoviments();
    RefrescaBotonsSegonsPosicio();
}

// --- Registers ----------------------------------------------------------------------------------

void TKDCLMF::CarregaRegistres()
{
    // Same conditions as for the movements. The registers don't depend on fNumAnysEnrera: they are
    // read from the open year's company connection.
    if (PageControl->currentWidget() != FullRegistres || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    NumeroNomRegistres->setText(Text(32035, "Cliente") + QStringLiteral("   ") + Codi->TextSenseFormat().trimmed()
                                + QStringLiteral("     ") + Descrip->text().trimmed());
    DBGridRegistres->SetActive(false);
    DBGridRegistres->SetConnection(&t->ConnexioEmpresa());
    DBGridRegistres->SetSQL(QStringLiteral("SELECT * FROM KDREG WHERE G_NUM_CLI=%1 ORDER BY G_REGISTRO").arg(NumeroClient()));
    DBGridRegistres->SetKeyFieldNames(QStringLiteral("G_NUM_CLI;G_REGISTRO"));
    fFiltreRegistres.PosaAGrid(t, DBGridRegistres);
    fFiltreRegistres.MostraIcona(ImatgeFiltratRegistres, DBGridRegistres);
    DBGridRegistres->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

bool TKDCLMF::AplicaFiltreRegistres(const QString& parCondicio, QString* parError)
{
    if (!fFiltreRegistres.Canvia(Principal(), parCondicio, parError))
        return false;
    CarregaRegistres();
    return true;
}

// The filter is switched over first and the page reloaded after, since CarregaRegistres is what
// hands the filter to the grid and updates its icon.
void TKDCLMF::ImatgeFiltratRegistresClick()
{
    fFiltreRegistres.Commuta(DBGridRegistres);
    CarregaRegistres();
}

void TKDCLMF::ImprimeixRegistres(bool parDirecte)
{
    // The registers list's dialog for the shown customer; FIN prints it straight away.
    MostraLlistaRegistresClient(21014, kAjudaClients, Codi->TextSenseFormat(), Descrip->text(), parDirecte);
}

// --- Balances -----------------------------------------------------------------------------------

kdtercers::tKDPaginaSaldos TKDCLMF::PaginaSaldos() const
{
    // Bundles the widgets that ConstrueixPaginaComptabilitat stored, in the order the shared
    // balances code takes them, so that page must be built before this is used.
    return {NumeroNomSubcompte, LExercicisTitol1, LExercicisTitol2, DetallGrid, TotalsSaldos};
}

void TKDCLMF::BuidaSaldos() { kdtercers::BuidaSaldos(PaginaSaldos()); }

void TKDCLMF::CarregaSaldosComptables()
{
    if (PageControl->currentWidget() != FullComptabilitat || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    // Clears the page first, so that no figures of the previous customer remain whatever the
    // filling finds.
    BuidaSaldos();
    tZ72Taula& taula = *BackEnd()->Taula;
    // The invoicing series and the subaccount come from the loaded record, not from the editors on
    // screen. The series also selects the accounting connection through ParellConnexioSerie.
    const QString serie = taula.FieldByName(QStringLiteral("C_SER_FAC")).toString().trimmed();
    kdtercers::OmpleSaldos(PaginaSaldos(), fConnexionsConta, kTextsSaldos, *Principal(), serie,
                           taula.FieldByName(QStringLiteral("C_SUBCTA")).toString().trimmed(), ParellConnexioSerie(serie), false,
                           palette().color(QPalette::WindowText));
    RefrescaBotonsSegonsPosicio();
}
