/*
 * Loads the contacts, operations and balances pages of the supplier window and decides what each
 * button of the bar does on each page. A page change resets the year shown to the current one and
 * calls the loader of the new page; the loaders return at once if their page is not in front or no
 * record is shown. Both history grids share fNumAnysEnrera, and ConnexioAny turns it into the
 * database to read. Button state is worked out in PreparaModificacions and put on the controls in
 * AplicaModificacions, so code that changes page, year or rows must end by refreshing the buttons.
 */
#include "KD.Operacions.MantenimentPRO.h"
#include "KD.Tercers.Historic.h"
#include "KD.Tercers.Regles.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.HintAPreview.Finestres.h"
#include "KD.Llistes.Proveidors.KDCOMPF.h"
#include "KD.Llistes.Proveidors.KDPRFXF.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Informes.Cobraments.h"
#include "KD.Operacions.Contactes.Comu.h"
#include "KD.Informes.Contactes.h"
#include "KD.Operacions.Contactes.h"
#include "KD.Operacions.Contactes.DetallContacte.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Tercers.Formulari.h"
#include "KD.Proveidors.Historic.h"
#include "KD.Tractaments.KDARPE.h"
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
#include "Z72.Finestres.Busca.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Tractaments.ImportacioDades.h"
#include "Z72.LlistesDef.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QToolButton>

// The supplier window: its contacts, operations and balances pages and the button bar.

namespace {

// Null until the program's global object exists, which is why callers that can run early test the
// result.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
// Positions of the columns in the operations query, as passed to ObteValorDBFilaActiva. They
// follow the order of its select list, so a column inserted among the first five there must be
// reflected here.
enum { coCanal, coSerie, coNumDoc, coNumAlb, coNumFco };
constexpr int kOperacioCompres = 21051;
constexpr int kOperacioContactes = 21050;
constexpr int kOperacioLlistats = 21031;
constexpr int kOperacioAnnexos = 21011;

}  // namespace

// --- Years back ---------------------------------------------------------------------------------

dal::Connection* TKDPRMF::ConnexioAny()
{
    // Gives the database of the year shown, or null if it cannot be opened. With fiscal year 2024
    // and two years back, any is 2022: the probe tries 2021 and the function then opens and
    // returns 2022. With one year back it probes 2022 and returns the thread's own previous-year
    // connection.
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return nullptr;
    // No probe is made on this path, so fMostraAnyAnterior stays as it was, which after CanviaAny
    // or a page change is false.
    if (fNumAnysEnrera == 0 || !t->ConnexioEmpresaAnterior().Connected())
        return &t->ConnexioEmpresa();
    const int any = t->Exercici().toInt() - fNumAnysEnrera;
    // The company number is padded to four digits, so "7" becomes "0007", before it is used to
    // open a database.
    const QString empresa = t->NumEmpresa().rightJustified(4, u'0');
    // Whether the year before the one shown exists, so that "-" is offered only then.
    if (!fMostraAnyAnterior) {
        // The probe has a connection of its own, so that testing for an older year does not
        // replace the one the grid will read. Once a year is found the flag stays true and the
        // probe is skipped until CanviaAny or a page change clears it.
        if (!fConnexio_ANT2)
            fConnexio_ANT2 = std::make_unique<dal::Connection>();
        if (fConnexio_ANT2->Connected())
            fConnexio_ANT2->Close();
        t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any - 1), empresa, *fConnexio_ANT2);
        fMostraAnyAnterior = fConnexio_ANT2->Connected();
    }
    if (fNumAnysEnrera == 1)
        return &t->ConnexioEmpresaAnterior();
    if (!fConnexio_ANT)
        fConnexio_ANT = std::make_unique<dal::Connection>();
    // Closing here drops the year opened earlier, so the loaders deactivate their grid before
    // calling this function.
    if (fConnexio_ANT->Connected())
        fConnexio_ANT->Close();
    t->ObraBDEmpresaDeterminada(GLOB().Programa2(), QString::number(any), empresa, *fConnexio_ANT);
    // On null the loaders leave their grid inactive and just refresh the buttons.
    return fConnexio_ANT->Connected() ? fConnexio_ANT.get() : nullptr;
}

void TKDPRMF::CanviaAny(int parAnys)
{
    // The number of years is never allowed below zero, and the flag is cleared before loading
    // because ConnexioAny looks for an older year only while it is false. The buttons are
    // refreshed last, when the flag holds the new result.
    fNumAnysEnrera = qMax(0, parAnys);
    fMostraAnyAnterior = false;
    if (PageControl->currentWidget() == FullContactesCRM)
        CarregaContactesCRM();
    else
        CarregaOperacions();
    RefrescaBotonsSegonsPosicio();
}

void TKDPRMF::BotoAnyAnteriorClick()
{
    // The button's enabled state comes from fMostraAnyAnterior, so stepping back stops where no
    // older database was found.
    if (BotoAnyAnterior->isEnabled())
        CanviaAny(fNumAnysEnrera + 1);
}

void TKDPRMF::BotoAnySeguentClick()
{
    // Going forward ends at 0, the current year; from 1 back the click returns to it.
    if (fNumAnysEnrera > 0)
        CanviaAny(fNumAnysEnrera - 1);
}

namespace {
QString TitolAny(tZ72DadesDeThread* t, int parAnys, const QString& parActual, const QString& parAny)
{
    // Year 0 shows the fixed text. Otherwise the base is the I_EJERCIC setting, or the thread's
    // fiscal year if that setting is not a positive number: base 2024 with two years back gives
    // "Ejercicio 2022".
    if (parAnys == 0)
        return QStringLiteral("   ") + parActual;
    const int any = (t ? t->ValorINI(QStringLiteral("I_EJERCIC")).toString().trimmed().toInt() : 0);
    return QStringLiteral("   ") + parAny + QString::number((any > 0 ? any : (t ? t->Exercici().toInt() : 0)) - parAnys);
}
}  // namespace

// --- Contacts -----------------------------------------------------------------------------------

void TKDPRMF::CarregaContactesCRM()
{
    // The page, back end, table and record are checked here, so callers can ask for a reload
    // without knowing what is in front.
    if (PageControl->currentWidget() != FullContactesCRM || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    NumeroNomEmpresaCRM->setText(Text(30534, "Proveedor") + QStringLiteral("   ") + Codi->TextSenseFormat().trimmed()
                                 + QStringLiteral("     ") + Descrip->text().trimmed()
                                 + TitolAny(t, fNumAnysEnrera, Text(30612, "(ejercicio actual)"), Text(30613, "Ejercicio ")));
    // The grid is switched off first because ConnexioAny may close the connection it was reading.
    // Connection, query, key, order and filter are then set while it is off, and it is activated
    // once at the end.
    GridCRM->SetActive(false);
    dal::Connection* c = ConnexioAny();
    if (!c) {
        RefrescaBotonsSegonsPosicio();
        return;
    }
    GridCRM->SetConnection(c);
    GridCRM->SetSQL(KDTextContactesCRM(*t, 3, NumeroProveidor(), c));
    GridCRM->SetKeyFieldNames(QStringLiteral("X_NUMERO"));
    // A minus sign marks a descending column, so rows are ordered by columns 7 and 8, both
    // downwards.
    GridCRM->SetColumnesOrdenades(QStringLiteral("-7,-8"));
    // The saved filter is one expression over the contacts table, read by the expression grammar.
    fFiltreCRM.PosaAGrid(t, GridCRM);
    fFiltreCRM.MostraIcona(ImatgeFiltratContactes, GridCRM);
    GridCRM->SetActive(true);
    MostraDetallContacte();
    RefrescaBotonsSegonsPosicio();
}

void TKDPRMF::MostraDetallContacte()
{
    // The detail is looked up only while its frame is visible, so whoever shows the frame must
    // call this again afterwards.
    if (!FrameDetalle || !FrameDetalle->isVisible())
        return;
    // With no rows the frame is still called, with empty keys, to replace those of the contact
    // shown before.
    if (!GridCRM->TeDades()) {
        FrameDetalle->Mostra(GridCRM->Connection(), QString(), QString(), QStringLiteral("P"), QString(), QString());
        return;
    }
    FrameDetalle->Mostra(GridCRM->Connection(), GridCRM->ObteValorDBFilaActiva(0).toString(),
                         GridCRM->ObteValorDBFilaActiva(5).toString(), QStringLiteral("P"), Codi->TextSenseFormat().trimmed(),
                         GridCRM->ObteValorDBFilaActiva(12).toString());
}

bool TKDPRMF::AplicaFiltreCRM(const QString& parCondicio, QString* parError)
{
    // A condition that Canvia refuses returns false with the reason in parError, and the grid is
    // not reloaded. An accepted one takes effect through the reload, which sets the filter on the
    // grid again.
    if (!fFiltreCRM.Canvia(Principal(), parCondicio, parError))
        return false;
    CarregaContactesCRM();
    return true;
}

void TKDPRMF::ImatgeFiltratContactesClick()
{
    // Clicking the icon switches the stored filter, and the reload brings grid and icon into line
    // with it.
    fFiltreCRM.Commuta(GridCRM);
    CarregaContactesCRM();
}

// --- Operations ---------------------------------------------------------------------------------

void TKDPRMF::CarregaOperacions()
{
    if (PageControl->currentWidget() != FullMoviments || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    NumeroNomEmpresa->setText(Text(30534, "Proveedor") + QStringLiteral("   ") + Codi->TextSenseFormat().trimmed()
                              + QStringLiteral("     ") + Descrip->text().trimmed()
                              + TitolAny(t, fNumAnysEnrera, Text(30612, "(ejercicio actual)"), Text(30613, "Ejercicio ")));
    // As for the contacts, the grid must be off before the connection of another year is opened,
    // and it is turned on only after query, order and filter are set.
    GridMovim->SetActive(false);
    dal::Connection* c = ConnexioAny();
    if (!c) {
        RefrescaBotonsSegonsPosicio();
        return;
    }
    GridMovim->SetConnection(c);
    // Both this query and the lines query below take the same supplier and the same warehouse
    // flag, so they must be changed together to go on describing the same rows.
    GridMovim->SetSQL(SQLOperacionsProveidor(NumeroProveidor(), MultiMagatzemActiu(t)));
    // The page sorts the lines alone and looks up the article and invoice of the shown ones.
    GridMovim->Model()->SetFilesAmbComplements(SQLLiniesOperacionsProveidor(NumeroProveidor(), MultiMagatzemActiu(t)),
                                               ComplementsOperacionsProveidor(), CampsComplementsOperacions());
    // A line number alone can repeat in other documents, so channel, series and document number
    // complete the key. The same four fields are passed to OrdresLiniesAmbIndex, and the two lists
    // must stay alike.
    GridMovim->SetKeyFieldNames(QStringLiteral("L_CANAL;L_SERIE;L_NUM_DOC;L_LINEA"));
    // Newest first is served by the supplier-and-date index of the lines.
    GridMovim->Model()->OrdresAmbIndex =
        OrdresLiniesAmbIndex(c->engine(), {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                           QStringLiteral("L_LINEA")});
    // Column 12 sorts downwards, and ties are settled by columns 0, 1, 2 and 5 upwards, where the
    // first three are channel, series and document number. A change of order here should be
    // checked against the indexed orders set just above.
    GridMovim->SetColumnesOrdenades(QStringLiteral("-12,0,1,2,5"));
    fFiltreMoviments.PosaAGrid(t, GridMovim);
    fFiltreMoviments.MostraIcona(ImatgeFiltratMoviments, GridMovim);
    GridMovim->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

bool TKDPRMF::AplicaFiltreMoviments(const QString& parCondicio, QString* parError)
{
    // A refused condition leaves the grid as it is and reports through parError; an accepted one
    // is applied by reloading.
    if (!fFiltreMoviments.Canvia(Principal(), parCondicio, parError))
        return false;
    CarregaOperacions();
    return true;
}

void TKDPRMF::ImatgeFiltratMovimentsClick()
{
    fFiltreMoviments.Commuta(GridMovim);
    CarregaOperacions();
}

// --- Balances -----------------------------------------------------------------------------------

kdtercers::tKDPaginaSaldos TKDPRMF::PaginaSaldos() const
{
    // Gathers the page's controls for the shared balance routines. The values are matched by
    // position, so their order must follow the fields of tKDPaginaSaldos.
    return {NumeroNomSubcompte, LExercicisTitol1, LExercicisTitol2, DetallGrid, TotalsSaldos};
}

void TKDPRMF::BuidaSaldos() { kdtercers::BuidaSaldos(PaginaSaldos()); }

void TKDPRMF::CarregaSaldosComptables()
{
    if (PageControl->currentWidget() != FullComptabilitat || !BackEnd() || !BackEnd()->Taula || fEstat == etBuit)
        return;
    // Figures of the previous supplier are cleared before filling, so they cannot remain beside
    // the new record's name if less is filled in this time.
    BuidaSaldos();
    tZ72Taula& taula = *BackEnd()->Taula;
    // The invoice series is needed twice: as itself and, through GrupSerieProveidor, as the group
    // it belongs to. Trimming it once keeps both calls on the same value.
    const QString serie = taula.FieldByName(QStringLiteral("P_SER_FAC")).toString().trimmed();
    kdtercers::OmpleSaldos(PaginaSaldos(), fConnexionsConta, TextsSaldosProveidors, *Principal(), serie,
                           taula.FieldByName(QStringLiteral("P_SUBCTA")).toString().trimmed(), GrupSerieProveidor(serie), true,
                           palette().color(QPalette::WindowText));
    RefrescaBotonsSegonsPosicio();
}

// --- Two-line buttons ---------------------------------------------------------------------------

void TKDPRMF::Boto2LinAClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments || pagina == FullContactesCRM) {
        // On the history pages the button is a switch between the current year and an earlier one:
        // 0 goes to 1, while 1 or 3 goes back to 0. Going further back is the work of the year
        // buttons.
        CanviaAny(fNumAnysEnrera == 0 ? 1 : 0);
        return;
    }
    if (pagina != Mant) {
        TZ72MANTRF::Boto2LinAClick();
        return;
    }
    // A false result means nothing was copied, and the focus stays where it is. After a copy, a
    // new record moves on to the general discount, whereas an existing one goes to the button bar.
    if (!kdtercers::CopiaPrimerMarge(*this, fMarges, fUltimEnfocat))
        return;
    if (fEstat == etAlta) {
        Edit("DTO_GEN")->setFocus();
    } else {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
}

void TKDPRMF::Boto2LinBClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullContactesCRM) {
        // Shows or hides the focused contact's detail under the grid.
        const bool mostra = !FrameDetalle->isVisible();
        // Visibility is set before the detail is requested, because MostraDetallContacte returns
        // at once for a hidden frame. The grid shrinks from 480 to 300 in height to make room for
        // it.
        FrameDetalle->setVisible(mostra);
        GridCRM->setGeometry(8, 40, 954, mostra ? 300 : 480);
        MostraDetallContacte();
        return;
    }
    if (pagina != Mant || !Boto2LinB->isEnabled() || fEstat == etBuit)
        return;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), QStringLiteral("P"));
    o.fPosaValorOpcio(QStringLiteral("NumeroProveidor"), Codi->TextSenseFormat().trimmed());
    o.fPosaValorOpcio(QStringLiteral("NomProveidor"), Descrip->text().trimmed());
    // This option goes both ways: the window receives whether special prices exist and the same
    // name is read back after it closes, so the mark on the button follows what was done there.
    o.fPosaValorOpcio(QStringLiteral("HiHaPreusEspecials"), int(fTipusPreusEspecialsPRO));
    o.fPosaValorOpcio(QStringLiteral("Error_Repeticion"), TextErrorRepeticioProveidor);
    MostraFinestraModalAmbOpcions<TKDARPE>(OperacioProveidors, o);
    fTipusPreusEspecialsPRO = o.fBuscaValorOpcio(QStringLiteral("HiHaPreusEspecials")).toInt() != 0;
    RefrescaBotonsSegonsPosicio();
}

void TKDPRMF::Boto2LinCClick()
{
    // Moves to the tax id field from an empty window, where a value typed in can be searched with
    // F3.
    if (Boto2LinC->isEnabled() && fEstat == etBuit)
        Edit("NIF")->setFocus();
}

void TKDPRMF::Boto2LinDClick()
{
    // One button has two jobs: with no record it opens the import, and with a record its annexes.
    // PreparaModificacions and AplicaModificacions make the same split for its rights and caption,
    // so the three must agree.
    if (!Boto2LinD->isEnabled() || PageControl->currentWidget() != Mant)
        return;
    if (fEstat == etBuit) {
        // Suppliers of another company of the module, or the accounting program's sub-accounts.
        MostraImportacioTaula(OperacioProveidors, AjudaImportacioProveidors, OpcionsImportacioProveidors());
        RefrescaBotonsSegonsPosicio();
        return;
    }
    MostraAnnexesRegistre(this, kOperacioAnnexos);
}

// --- Bar ----------------------------------------------------------------------------------------

int TKDPRMF::CodiRecercaF3() const
{
    // Returns the search belonging to the focused field: a positive code for ExecutaBuscaF3, -1
    // for the currency, or 0 for none. It depends on the live focus, so it must be called before a
    // dialog takes the focus away.
    QWidget* w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w) || PageControl->currentWidget() != Mant)
        return 0;
    auto* e = qobject_cast<tZ72Edit*>(w);
    if (!e)
        return 0;
    const QString n = e->objectName();
    if (n == QLatin1String("IDIOMA"))
        return 10049;
    if (n == QLatin1String("LOCALID"))
        return 10022;
    if (n == QLatin1String("PAIS"))
        return 10011;
    // Sub-accounts can be searched only while the accounting connection is open; otherwise the
    // field counts as having no search.
    if (n == QLatin1String("SUBCTA"))
        return Principal() && Principal()->ConnexioDRAVIK().Connected() ? 10008 : 0;
    if (n == QLatin1String("SubcompteCarrec"))
        return 10041;
    if (n == QLatin1String("FOR_PAGO"))
        return 10030;
    if (n == QLatin1String("BIC_BCO"))
        return 10021;
    // The currency is looked up in its own table, as the customer's is.
    if (n == QLatin1String("DIVISA"))
        return -1;
    return 0;
}

void TKDPRMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base class fills the map first and the page then overrides entries in it, so this call
    // has to stay ahead of the rest.
    TZ72MANTRF::PreparaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    const bool registre = fEstat != etBuit;
    const bool mostra = fEstat == etMostra;
    if (PageControl) {
        // The other pages can be entered only from a record being shown, not while adding or
        // modifying, and contacts also need access to their own operation.
        for (QWidget* p : {FullContactesCRM, FullMoviments, FullComptabilitat})
            if (p)
                PageControl->setTabEnabled(PageControl->indexOf(p),
                                           mostra && pagina != EdGlo
                                               && (p != FullContactesCRM || NivellAccesOperacio(kOperacioContactes) != AcNingun));
    }
    const bool historic = pagina == FullMoviments || pagina == FullContactesCRM;
    // The year buttons appear once the user is at least one year back; the first step back is made
    // with the two-line button.
    BotoAnyAnterior->setVisible(historic && fHiHaAnyAnt && fNumAnysEnrera > 0);
    BotoAnySeguent->setVisible(BotoAnyAnterior->isVisible());
    BotoAnyAnterior->setEnabled(fMostraAnyAnterior);
    if (pagina == Mant) {
        // Supplier number 0 is a special record. The text of the code is tested too, because an
        // empty code would otherwise be taken for 0.
        const bool zero = (fEstat == etMostra || fEstat == etModificant) && NumeroProveidor() == 0
                          && !Codi->TextSenseFormat().trimmed().isEmpty();
        m[tBoto2LinA].pVisible = true;
        // Copying is offered only right after the first discount field had the focus, since that
        // is the value copied to the others.
        m[tBoto2LinA].pEnabled = registre && !fMarges.isEmpty() && fUltimEnfocat == fMarges.first() && fMarges.first()->isEnabled();
        m[tBoto2LinB].pVisible = true;
        m[tBoto2LinB].pEnabled = registre && fPosicio == poMRBotons && Principal() && PreusEspecialsActius(Principal());
        m[tBoto2LinB].pTresPuntsSotaCaptionLlGranABoto2Lin = fTipusPreusEspecialsPRO;
        const bool enCodi = QApplication::focusWidget() == Codi;
        m[tBoto2LinC].pVisible = true;
        // The search by tax id and the import are each a right of their own, given in full only.
        m[tBoto2LinC].pEnabled = fEstat == etBuit && enCodi && TeDretModificar()
                                 && NivellAccesOperacio(OperacioBuscaNifProveidor) == AcTotal;
        if (fEstat == etBuit) {
            m[tBoto2LinD].pVisible = true;
            m[tBoto2LinD].pEnabled = enCodi && TeDretModificar()
                                     && NivellAccesOperacio(OperacioImportaProveidors) == AcTotal;
        } else {
            PreparaBotoAnnexos(m[tBoto2LinD], AnnexosActius(), registre, fPosicio == poMRBotons, kOperacioAnnexos, AcTotal,
                               HiHaImatgesoAnnexesAnnexes());
        }
        // Comes after the base class has set these buttons, so that insert and delete are off for
        // supplier 0 whatever the user's rights.
        if (zero) {
            m[tBotoINS].pEnabled = false;
            m[tBotoSUP].pEnabled = false;
        }
        const int f3 = CodiRecercaF3();
        if (f3 != 0) {
            m[tBotoF3].pEnabled = true;
            m[tBotoF3].pTipusImatge = tBoto_F3;
            m[tBotoF3].pTag = 5005;
        }
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = (registre && fPosicio == poMRBotons) || (fEstat == etBuit && enCodi);
        // The link to the report list is set only with no record. BotoF4Click tests this same link
        // to decide whether to open that list.
        m[tBotoF4].pEnllac = fEstat == etBuit ? kOperacioLlistats : 0;
        // F2 on the currency opens the currencies and payment means (the bar leaves it disabled
        // without access to them).
        if (f3 == -1) {
            m[tBotoF2].pVisible = true;
            m[tBotoF2].pEnabled = true;
            m[tBotoF2].pEnllac = OperacioDivisesProveidor;
            m[tBotoF2].pTag = 5004;
        }
        return;
    }
    for (const auto b : {tBoto2LinC, tBoto2LinD, tBotoINS, tBotoSUP})
        m[b].pVisible = false;
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = false;
    // F3 starts a search and also cancels it. It therefore stays enabled during a search even if
    // no row is left, or the user could not get out of it.
    const auto cerca = [&m](tZ72DBGrid* g, bool files) {
        const bool buscant = g->EstaBuscant();
        m[tBotoF3].pEnabled = files || buscant;
        m[tBotoF3].pTipusImatge = buscant ? tBoto_F3_Desactivat : tBoto_F3;
        m[tBotoF3].pTag = buscant ? 5006 : 5036;
    };
    if (historic) {
        tZ72DBGrid* g = pagina == FullMoviments ? GridMovim : GridCRM;
        const bool files = g->TeDades();
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = fHiHaAnyAnt;
        m[tBoto2LinB].pVisible = pagina == FullContactesCRM;
        m[tBoto2LinB].pEnabled = pagina == FullContactesCRM;
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = true;
        bool f2 = false;
        if (pagina == FullMoviments) {
            // A purchase line opens its document with the rights of its channel.
            const QString canal = files ? g->ObteValorDBFilaActiva(coCanal).toString().trimmed().toUpper() : QString();
            // A right of 0 means the channel has no document to open. Otherwise the user needs
            // access both to purchases and to that kind of document.
            const int dret = DretDocumentCompra(canal);
            f2 = dret != 0 && NivellAccesOperacio(kOperacioCompres) != AcNingun && NivellAccesOperacio(dret) != AcNingun;
        } else {
            f2 = NivellAccesOperacio(kOperacioContactes) != AcNingun;
        }
        m[tBotoF2].pVisible = true;
        // Rows of earlier years can be viewed but not opened: this and the two print buttons
        // require year 0 as well as a row.
        m[tBotoF2].pEnabled = fNumAnysEnrera == 0 && files && f2;
        cerca(g, files);
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = files && fNumAnysEnrera == 0;
        m[tBotoFIN].pEnabled = files && fNumAnysEnrera == 0;
    } else if (pagina == FullComptabilitat) {
        m[tBoto2LinA].pVisible = false;
        m[tBoto2LinB].pVisible = false;
        m[tBotoF2].pEnabled = false;
        m[tBotoF3].pEnabled = false;
        m[tBotoFIN].pEnabled = false;
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = true;
        m[tBotoF4].pEnllac = kOperacioLlistats;
    }
}

void TKDPRMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    // The base class applies the button map first; the field states and captions below are then
    // set on top of it.
    TZ72MANTRF::AplicaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    if (pagina == Mant) {
        tZ72DadesDeThread* t = Principal();
        const tZ72Acces acces = NivellAccesOperacio(OperacioProveidors);
        // Levels are compared by order, so add-only access passes the first test. Such a user can
        // edit while adding a record, but on an existing one the right to modify is also needed.
        const bool editar = fEstat != etBuit && acces >= AcNomesAlta
                            && (TeDretModificar() || ((fEstat == etAlta || fEstat == etAltaPerReferencia) && TeDretAlta()));
        if (auto* e = Edit("DIVISA"))
            e->setEnabled(editar && t && MultiDivisaActiu(t));
        if (auto* e = Edit("ALMACEN"))
            e->setEnabled(editar && t && MultiMagatzemActiu(t));
        const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisor() && TeDretModificar();
        const bool zero = (fEstat == etMostra || fEstat == etModificant) && NumeroProveidor() == 0
                          && !Codi->TextSenseFormat().trimmed().isEmpty();
        // The code is open with no record, to look one up, while adding, and to a supervisor who
        // may modify. Supplier 0 is excluded first, so not even a supervisor can renumber it.
        Codi->setEnabled(!zero
                         && (supervisor || fEstat == etBuit || ((fEstat == etAlta || fEstat == etAltaPerReferencia) && TeDretAlta()))
                         && (fEstat == etBuit || acces >= AcNomesAlta));
        if (ImatgeWeb)
            ImatgeWeb->setVisible(Edit("WEB") && !Edit("WEB")->text().trimmed().isEmpty());
        ActualitzaPanells();
    }
    if (pagina == FullMoviments || pagina == FullContactesCRM) {
        // The same two buttons serve different jobs on each page, so their letter and caption are
        // rewritten on every pass. The # in a caption marks the break between its two lines.
        Boto2LinA->SetCaptionLlGran(QStringLiteral("A"));
        Boto2LinA->SetCaption2Lin(fNumAnysEnrera == 0 ? QStringLiteral("Años#Anteriores") : QStringLiteral("Año#Actual"));
        Boto2LinB->SetCaptionLlGran(QStringLiteral("D"));
        Boto2LinB->SetCaption2Lin(QStringLiteral("Ver#Detalle"));
    } else {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("C"));
        Boto2LinA->SetCaption2Lin(QStringLiteral("Copiar#Descuentos"));
        Boto2LinB->SetCaptionLlGran(QStringLiteral("P"));
        Boto2LinB->SetCaption2Lin(QStringLiteral("Precios#Especiales"));
    }
    if (fEstat == etBuit) {
        Boto2LinD->SetCaptionLlGran(QStringLiteral("I"));
        Boto2LinD->SetCaption2Lin(QStringLiteral("Importar#Proveedores"));
    } else {
        PosaBotoAnnexos(Boto2LinD, kOperacioAnnexos);
    }
}

void TKDPRMF::PageControlChange()
{
    // Balances are emptied on every change, also when leaving their page. The base class then runs
    // before the loaders.
    BuidaSaldos();
    TZ72MANTRF::PageControlChange();
    // The years are reset before loading, so each page opens on the current year and not on the
    // one last viewed elsewhere.
    fNumAnysEnrera = 0;
    fMostraAnyAnterior = false;
    SetPosicio(poMRBotons);
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == Mant)
        OmpleResumProveidor();
    else if (pagina == FullContactesCRM)
        CarregaContactesCRM();
    else if (pagina == FullMoviments)
        CarregaOperacions();
    else if (pagina == FullComptabilitat)
        CarregaSaldosComptables();
    RefrescaBotonsSegonsPosicio();
}

void TKDPRMF::BotoF2Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments) {
        if (!BotoF2->isEnabled() || !GridMovim->TeDades())
            return;
        const QString canal = GridMovim->ObteValorDBFilaActiva(coCanal).toString().trimmed();
        // Which number identifies the document depends on the channel, so document, delivery note
        // and invoice numbers are all passed and the helper picks.
        const QString numero = NumeroDocumentOperacio(canal, GridMovim->ObteValorDBFilaActiva(coNumDoc),
                                                      GridMovim->ObteValorDBFilaActiva(coNumAlb),
                                                      GridMovim->ObteValorDBFilaActiva(coNumFco).toString());
        const QString serie = GridMovim->ObteValorDBFilaActiva(coSerie).toString().trimmed();
        // The document window is reached through a hook. If none is installed the user gets a
        // notice instead.
        if (OnKDMostraProces)
            OnKDMostraProces(false, canal, serie, numero, QString::number(NumeroProveidor()));
        else
            AvisaNoDisponible(QStringLiteral("ventana de documentos de compra"));
        return;
    }
    if (pagina == FullContactesCRM) {
        if (BotoF2->isEnabled() && GridCRM->TeDades())
            TKDCRMF::KDMostraContacteCRM(GridCRM->ObteValorDBFilaActiva(0).toInt(),
                                         GridCRM->ObteValorDBFilaActiva(9).toString().trimmed());
        return;
    }
    if (pagina == FullComptabilitat)
        return;
    // On the currency the button carries its linked file, which the bar opens.
    if (BotoF2->TagNumEnllac() == OperacioDivisesProveidor)
        return;
    TZ72MANTRF::BotoF2Click();
}

void TKDPRMF::BotoF3Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments || pagina == FullContactesCRM) {
        tZ72DBGrid* g = pagina == FullMoviments ? GridMovim : GridCRM;
        // The first press starts a search in the grid and the next one cancels it, matching the
        // image PreparaModificacions gives the button.
        if (g->EstaBuscant()) {
            g->CancelaBusqueda();
        } else if (g->TeDades()) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("captionfinestra"), pagina == FullMoviments ? 30638 : 30637);
            o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
            g->IniciaBusqueda(o);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    if (pagina == FullComptabilitat)
        return;
    const int codi = CodiRecercaF3();
    // With no record, F3 on a lookup field needs text to search for; if it is blank nothing
    // happens. With text it passes on to the base class search below.
    if (fEstat == etBuit && codi != 0) {
        auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
        if (!e || e->text().trimmed().isEmpty())
            return;
    }
    // A search typed into the tax id is not refused as a tax id.
    fNif.Validar = false;
    if (codi > 0 && fEstat != etBuit) {
        // The field is held by QPointer because it could be destroyed while the search window is
        // open; the pointer then becomes null and is not used. Picking a value turns a shown
        // record into one being modified.
        QPointer<tZ72Edit> edit = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
        if (ExecutaBuscaF3(codi, 0) == BuscaF3Triat && edit) {
            edit->setFocus(Qt::OtherFocusReason);
            if (fEstat == etMostra)
                SetEstat(etModificant);
        }
    } else if (codi == -1 && fEstat != etBuit) {
        QPointer<tZ72Edit> edit = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
        // This lookup returns the chosen value, empty if none was picked, so it is written into
        // the field here.
        const QString triat = BuscaValorTaula(QStringLiteral("KDMCB"));
        if (!triat.isEmpty() && edit) {
            edit->setText(triat);
            if (fEstat == etMostra)
                SetEstat(etModificant);
            edit->setFocus();
        }
    } else {
        TZ72MANTRF::BotoF3Click();
    }
    // Restores the tax id check after whichever search ran. A return added between switching it
    // off and this line would leave it off.
    fNif.Validar = true;
    RefrescaBotonsSegonsPosicio();
}

void TKDPRMF::BotoF4Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments || pagina == FullContactesCRM) {
        // The filter is passed only while it is active, so a condition that is stored but switched
        // off prints unfiltered.
        if (pagina == FullMoviments && GridMovim->TeDades())
            MostraOperacionsProveidor(OperacioProveidors, 1100, NumeroProveidor(), Descrip->text(),
                                      fFiltreMoviments.Actiu ? fFiltreMoviments.Condicio : QString(), fNumAnysEnrera, fImpressioDirecta);
        else if (pagina == FullContactesCRM && GridCRM->TeDades())
            MostraLlistatContactesDestinatariCRM(QStringLiteral("P"), NumeroProveidor(),
                                                 Text(30534, "Proveedor") + u' ' + Codi->TextSenseFormat().trimmed() + u'\r'
                                                     + Descrip->text().trimmed(),
                                                 fFiltreCRM.Actiu ? fFiltreCRM.Condicio : QString(), fImpressioDirecta);
        return;
    }
    if (pagina == Mant && fEstat == etMostra) {
        MostraFitxaProveidor(OperacioProveidors, 1100, Codi->TextSenseFormat(), Descrip->text(), false);
        return;
    }
    // Reached with no record or from the balances page. The link is checked as well as the hook,
    // so a button without it falls through to the base class.
    if ((pagina == Mant || pagina == FullComptabilitat) && tZ72SpeedButton::OnExecutaOperacioPrograma
        && BotoF4->TagNumEnllac() == kOperacioLlistats) {
        tZ72SpeedButton::OnExecutaOperacioPrograma(kOperacioLlistats);
        return;
    }
    TZ72MANTRF::BotoF4Click();
}

void TKDPRMF::BotoFINClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments || pagina == FullContactesCRM) {
        // The flag lets the F4 code choose the list and just print it directly. It is cleared
        // straight afterwards, so a later F4 opens the window again.
        fImpressioDirecta = true;
        BotoF4Click();
        fImpressioDirecta = false;
        return;
    }
    // The sheet prints directly only from the button bar of a shown record; in other positions the
    // base class handles the button.
    if (pagina == Mant && fEstat == etMostra && fPosicio == poMRBotons) {
        MostraFitxaProveidor(OperacioProveidors, 1100, Codi->TextSenseFormat(), Descrip->text(), true);
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

void TKDPRMF::BotoConfigClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina != FullMoviments && pagina != FullContactesCRM) {
        TZ72MANTRF::BotoConfigClick();
        return;
    }
    const bool moviments = pagina == FullMoviments;
    QString filtre;
    // One dialog serves both pages, with the filter object, help and title chosen by page.
    // Cancelling returns here and changes nothing.
    if (!(moviments ? fFiltreMoviments : fFiltreCRM)
             .Demana(TagDretAccesFinestra, moviments ? 1193 : 1194,
                     moviments ? Text(30636, "Filtro de operaciones") : Text(30635, "Filtro de contactos"), ColorMarcs, filtre))
        return;
    QString error;
    // Applying also reloads the grid. If the typed condition is refused, its reason is shown to
    // the user.
    const bool ok = moviments ? AplicaFiltreMoviments(filtre, &error) : AplicaFiltreCRM(filtre, &error);
    if (!ok)
        MostraMissatge(error, mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}
