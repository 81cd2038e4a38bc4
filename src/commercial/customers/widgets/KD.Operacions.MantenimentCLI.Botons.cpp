// The customer window: special prices, the two-line buttons and the button bar.
#include "KD.Operacions.MantenimentCLI.h"
#include "Z72.Tractaments.ImportacioDades.h"
#include "KD.Defs.ObreDocument.h"

#include "KD.Clients.Historic.h"
#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Registres.KDRGCLF.h"
#include "KD.Llistes.Clients.KDVEMC.h"
#include "KD.Mestres.Venedors.h"
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Operacions.MantenimentMCB.h"
#include "KD.Tercers.Formulari.h"
#include "KD.Operacions.MantenimentVEN.h"
#include "KD.Tractaments.KDARPE.h"
#include "KD.Llistes.Clients.Fixes.h"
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
#include "Z72.Finestres.Correspondencia.h"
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

// --- Special prices and the other two-line buttons ---------------------------------------------

void TKDCLMF::Boto2LinAClick()
{
    // On the movements page the button toggles the year: from the current one (0) it goes one year
    // back, and from any earlier one, say 3, it returns straight to 0.
    if (PageControl->currentWidget() == FullMoviments) {
        CanviaAny(fNumAnysEnrera == 0 ? 1 : 0);
        return;
    }
    if (PageControl->currentWidget() != Mant) {
        TZ72MANTRF::Boto2LinAClick();
        return;
    }
    // When nothing was copied the focus stays where it is.
    if (!kdtercers::CopiaPrimerMarge(*this, fMarges, fUltimEnfocat))
        return;
    // A new customer goes on to the next field to fill in; an existing one returns to the button
    // row.
    if (fEstat == etAlta) {
        Edit("DTO_GRAL")->setFocus();
    } else {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
}

void TKDCLMF::Boto2LinBClick()
{
    if (PageControl->currentWidget() != Mant || !Boto2LinB->isEnabled() || fEstat == etBuit)
        return;
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Tipus"), QStringLiteral("C"));
    o.fPosaValorOpcio(QStringLiteral("NumeroClient"), Codi->TextSenseFormat().trimmed());
    o.fPosaValorOpcio(QStringLiteral("NomClient"), Descrip->text().trimmed());
    // Group "0" means no group and is passed as an empty text.
    o.fPosaValorOpcio(QStringLiteral("Grup"), Edit("GRUPO")->TextSenseFormat().trimmed() == QLatin1String("0")
                                                  ? QString()
                                                  : Edit("GRUPO")->TextSenseFormat().trimmed());
    o.fPosaValorOpcio(QStringLiteral("HiHaPreusEspecials"), int(fTipusPreusEspecialsCLI));
    o.fPosaValorOpcio(QStringLiteral("Error_Repeticion"), TextErrorRepeticioClient);
    MostraFinestraModalAmbOpcions<TKDARPE>(OperacioClients, o);
    // What is stored now, however the window was left.
    try {
        fTipusPreusEspecialsCLI =
            HiHaPreusEspecials(*Principal(), NumeroClient(), Edit("GRUPO")->TextSenseFormat().trimmed());
    } catch (const Exception&) {
        // If the query fails, the value the options hold after the window closes is used, so the
        // button still gets a state. It was set before opening, so the option is there even if the
        // window did not touch it.
        fTipusPreusEspecialsCLI = tKDARPETipusPreusEspecialsCLIPRO(o.fBuscaValorOpcio(QStringLiteral("HiHaPreusEspecials")).toInt());
    }
    // The three dots on the button depend on the value just read, so the bar must be refreshed
    // after it.
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::Boto2LinCClick()
{
    if (Boto2LinC->isEnabled() && fEstat == etBuit)
        Edit("NIF")->setFocus();
}

void TKDCLMF::Boto2LinDClick()
{
    if (!Boto2LinD->isEnabled())
        return;
    // The button has two jobs that follow the state: importing customers while none is shown, and
    // the annexes of the record otherwise. PreparaModificacions and AplicaModificacions make the
    // same split for its rights and caption.
    if (fEstat == etBuit) {
        // Customers of another company of the module, or the accounting program's 430 sub-accounts.
        if (MostraImportacioClients() == mrOk)
            RefrescaBotonsSegonsPosicio();
        return;
    }
    MostraAnnexesRegistre(this, OperacioAnnexosClient);
}

// --- Bar ----------------------------------------------------------------------------------------

int TKDCLMF::CodiRecercaF3() const
{
    // The result tells BotoF3Click how to search: a positive code goes to ExecutaBuscaF3, -1
    // searches KDMCB, -2 searches KDVEN, and 0 means the focused field has no search here. Only a
    // tZ72Edit inside this window, on the main page, gives anything but 0, and
    // PreparaModificacions relies on that.
    QWidget* w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w) || PageControl->currentWidget() != Mant)
        return 0;
    auto* e = qobject_cast<tZ72Edit*>(w);
    if (!e)
        return 0;
    const QString n = e->objectName();
    if (n == QLatin1String("IDIOMA"))
        return 10049;
    if (n == QLatin1String("LOCALID") || n == QLatin1String("LocalitatEnvio"))
        return 10022;
    if (n == QLatin1String("PAIS"))
        return 10011;
    // The search is offered only while the ConnexioDRAVIK connection is open.
    if (n == QLatin1String("SUBCTA"))
        return Principal() && Principal()->ConnexioDRAVIK().Connected() ? 10008 : 0;
    if (n == QLatin1String("FormaCobro"))
        return 10029;
    if (n == QLatin1String("BIC_BCO"))
        return 10021;
    if (n == QLatin1String("DIVISA"))
        return -1;
    if (n == QLatin1String("NUM_VEN"))
        return -2;
    return 0;
}

namespace {
// Used both to enable F2 and to check the right again when it is pressed, so the two tests cannot
// drift apart.
constexpr int kOperacioCorrespondencia = 1044;
}  // namespace

void TKDCLMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base class fills in the bar first; the assignments below then overrule it for this
    // window.
    TZ72MANTRF::PreparaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    const bool registre = fEstat != etBuit;
    const bool mostra = fEstat == etMostra;
    // The history tabs open only for a customer that is shown and not being edited, and not from
    // the EdGlo page.
    if (PageControl) {
        for (QWidget* p : {FullMoviments, FullRegistres, FullComptabilitat})
            if (p)
                PageControl->setTabEnabled(PageControl->indexOf(p), mostra && pagina != EdGlo);
    }
    const bool anyAnt = fHiHaAnyAnt;
    // The pair of year buttons appears only once an earlier year is on view. From the current
    // year, with fNumAnysEnrera at 0, Boto2LinA is the way in.
    BotoAnyAnterior->setVisible(pagina == FullMoviments && anyAnt && fNumAnysEnrera > 0);
    BotoAnySeguent->setVisible(BotoAnyAnterior->isVisible());
    BotoAnyAnterior->setEnabled(fMostraOperacionsAnyAnterior);
    if (pagina == Mant) {
        // Customer 0 belongs to every company: never renumbered, copied or deleted.
        const bool zero = (fEstat == etMostra || fEstat == etModificant) && NumeroClient() == 0;
        m[tBoto2LinA].pVisible = true;
        // Copying starts from the first margin, so that must be the field last focused, and
        // enabled.
        m[tBoto2LinA].pEnabled = registre && !fMarges.isEmpty() && fUltimEnfocat == fMarges.first()
                                 && fMarges.first()->isEnabled();
        m[tBoto2LinB].pVisible = true;
        // The special prices need a record, the button row and the module option. Principal() is
        // tested first because the option is read through it.
        m[tBoto2LinB].pEnabled = registre && fPosicio == poMRBotons && Principal() && PreusEspecialsActius(Principal());
        m[tBoto2LinB].pTresPuntsSotaCaptionLlGranABoto2Lin = fTipusPreusEspecialsCLI != tePreuCap;
        const bool enCodi = QApplication::focusWidget() == Codi;
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pEnabled = fEstat == etBuit && enCodi && TeDretModificar()
                                 && NivellAccesOperacio(OperacioBuscaNifClient) == AcTotal;
        // With no customer shown this is the import button, which needs the focus on the code and
        // full access to the operation; with one it becomes the annexes button.
        if (fEstat == etBuit) {
            m[tBoto2LinD].pVisible = true;
            m[tBoto2LinD].pEnabled = enCodi && TeDretModificar()
                                     && NivellAccesOperacio(OperacioImportaComptabilitat) == AcTotal;
        } else {
            PreparaBotoAnnexos(m[tBoto2LinD], AnnexosActius(), registre, fPosicio == poMRBotons, OperacioAnnexosClient,
                               AcTotal, HiHaImatgesoAnnexesAnnexes());
        }
        // This must come after the settings above and the base class's, as it withdraws what they
        // may have enabled.
        if (zero) {
            m[tBotoINS].pEnabled = false;
            m[tBotoSUP].pEnabled = false;
        }
        const int f3 = CodiRecercaF3();
        // The static_cast holds because CodiRecercaF3 returns non-zero only when the focused
        // widget is a tZ72Edit. With no customer shown, an empty field leaves F3 as it was, in
        // line with BotoF3Click, which then does nothing.
        if (f3 != 0 && !(fEstat == etBuit && QApplication::focusWidget()
                         && static_cast<tZ72Edit*>(QApplication::focusWidget())->text().trimmed().isEmpty())) {
            m[tBotoF3].pEnabled = true;
            m[tBotoF3].pTipusImatge = tBoto_F3;
            m[tBotoF3].pTag = 5005;
        }
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = (registre && fPosicio == poMRBotons) || (fEstat == etBuit && enCodi);
        // Only with no customer shown does the button link to the customers' list. A link of 0
        // leaves the click to BotoF4Click, which prints the sheet of the customer in view.
        m[tBotoF4].pEnllac = fEstat == etBuit ? kOperacioLlistaClients : 0;
        // F2 on the currency or the agent opens that file (the bar leaves it disabled without access to it).
        const QWidget* focus = QApplication::focusWidget();
        // A focus outside this window gives an empty name, which matches neither field.
        const QString enfocat = focus && isAncestorOf(focus) ? focus->objectName() : QString();
        const int enllac = enfocat == QLatin1String("DIVISA")    ? OperacioMitjansCobrament
                           : enfocat == QLatin1String("NUM_VEN") ? OperacioVenedors
                                                                 : 0;
        if (enllac != 0) {
            m[tBotoF2].pVisible = true;
            m[tBotoF2].pEnabled = true;
            m[tBotoF2].pEnllac = enllac;
            m[tBotoF2].pTag = 5004;
        } else if (registre && fPosicio == poMRBotons && OnOrdreCorrespondencia() &&
                   NivellAccesOperacio(kOperacioCorrespondencia) != AcNingun) {
            // On the button row of a shown customer: the correspondence window, addressed to it.
            m[tBotoF2].pVisible = true;
            m[tBotoF2].pEnabled = true;
            // The link is set to 0 so that BotoF2Click does not take the button for a currency or
            // agent link and return early.
            m[tBotoF2].pEnllac = 0;
            m[tBotoF2].pTag = 5004;
        } else {
            m[tBotoF2].pEnllac = 0;
        }
        return;
    }
    // History pages.
    for (const auto b : {tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoINS, tBotoSUP, tBotoINI})
        m[b].pVisible = false;
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = false;
    // F3 searches the page's grid while it has rows, and cancels a running search even when it
    // left no row.
    const auto cerca = [&m](tZ72DBGrid* g, bool files) {
        const bool buscant = g->EstaBuscant();
        m[tBotoF3].pEnabled = files || buscant;
        m[tBotoF3].pTipusImatge = buscant ? tBoto_F3_Desactivat : tBoto_F3;
        m[tBotoF3].pTag = buscant ? 5006 : 5036;
    };
    if (pagina == FullMoviments) {
        const bool files = GridMovim->TeDades();
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = anyAnt;
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = true;
        // With no rows the channel is empty and matches no entry below, so F2 stays off.
        const QString canal = files ? GridMovim->ObteValorDBFilaActiva(cmCanal).toString().trimmed().toUpper() : QString();
        // Each channel has its own operation, and F2 needs access to that one as well as to the
        // general 21056. For example "c1 " is read as "C1" and tests 39526; a channel not listed
        // leaves f2 false.
        static const QList<std::pair<QString, int>> accessos = {{QStringLiteral("C@"), 39524}, {QStringLiteral("C0"), 39525},
                                                                {QStringLiteral("C1"), 39526}, {QStringLiteral("C2"), 39527},
                                                                {QStringLiteral("C3"), 39528}};
        bool f2 = false;
        for (const auto& [c, op] : accessos)
            if (canal == c)
                f2 = NivellAccesOperacio(21056) != AcNingun && NivellAccesOperacio(op) != AcNingun;
        m[tBotoF2].pVisible = true;
        // Documents open only from the current year's movements, hence the test for 0.
        m[tBotoF2].pEnabled = fNumAnysEnrera == 0 && files && f2;
        cerca(GridMovim, files);
        m[tBotoF4].pVisible = true;
        // The sales list reads the year shown, this one or an earlier one.
        m[tBotoF4].pEnabled = files;
        m[tBotoFIN].pEnabled = files;
    } else if (pagina == FullRegistres) {
        const bool files = DBGridRegistres->TeDades();
        m[tBoto2LinA].pVisible = false;
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = true;
        m[tBotoF2].pVisible = true;
        m[tBotoF2].pEnabled = files;
        cerca(DBGridRegistres, files);
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = files;
        m[tBotoFIN].pEnabled = files;
    } else if (pagina == FullComptabilitat) {
        // The balances page has no grid to search or print, so only F4 stays on, linked to the
        // customers' list.
        m[tBoto2LinA].pVisible = false;
        m[tBotoF2].pEnabled = false;
        m[tBotoF3].pEnabled = false;
        m[tBotoFIN].pEnabled = false;
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pEnabled = true;
        m[tBotoF4].pEnllac = kOperacioLlistaClients;
    }
}

void TKDCLMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    // The base class sets the controls first; the lines below then narrow what it enabled, so the
    // order must be kept.
    TZ72MANTRF::AplicaModificacions(m);
    QWidget* pagina = PageControl ? PageControl->currentWidget() : nullptr;
    if (pagina == Mant) {
        tZ72DadesDeThread* t = Principal();
        const bool editar = PotEditar() && fEstat != etBuit;
        // Each field is looked up and tested for null before use. The currency also needs the
        // multi-currency option, read through the thread data only when that exists.
        if (auto* e = Edit("DIVISA"))
            e->setEnabled(editar && t && MultiDivisaActiu(t));
        // The series is locked while its flag says the agent imposes it, even in edit mode. The
        // route and the warehouse below follow the same rule with their own flags.
        if (auto* e = Edit("SER_FAC"))
            e->setEnabled(editar && !fSerieForcadaPerVenedor);
        if (auto* e = Edit("Ruta"))
            e->setEnabled(editar && !fRutaForcadaPerVenedor);
        if (auto* e = Edit("ALMACEN"))
            e->setEnabled(editar && t && MultiMagatzemActiu(t) && !fMagatzemForcatPerVenedor);
        const tZ72Acces acces = NivellAccesOperacio(OperacioClients);
        // ExisteixGLOB() comes first so that GLOB() is not called before the object exists.
        const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisor() && TeDretModificar();
        const bool zero = (fEstat == etMostra || fEstat == etModificant) && NumeroClient() == 0;
        // Three conditions must hold together: not customer 0; a supervisor, or no customer shown,
        // or a new one with the right to add; and, unless none is shown, access of at least
        // AcNomesAlta. So an ordinary user who is modifying customer 12 finds the code locked,
        // while a supervisor with that access can change it.
        Codi->setEnabled(!zero
                         && (supervisor || fEstat == etBuit
                             || ((fEstat == etAlta || fEstat == etAltaPerReferencia) && TeDretAlta()))
                         && (fEstat == etBuit || acces >= AcNomesAlta));
        if (ImatgeWeb)
            ImatgeWeb->setVisible(Edit("WEB") && !Edit("WEB")->text().trimmed().isEmpty());
        ActualitzaPanells();
    }
    // The caption follows what Boto2LinAClick will do on the page: switch the year on the
    // movements page, copy the margins elsewhere.
    if (pagina == FullMoviments) {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("A"));
        Boto2LinA->SetCaption2Lin(fNumAnysEnrera == 0 ? QStringLiteral("Años#Anteriores") : QStringLiteral("Año#Actual"));
    } else {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("C"));
        Boto2LinA->SetCaption2Lin(QStringLiteral("Copiar#Márgenes"));
    }
    if (fEstat == etBuit) {
        Boto2LinD->SetCaptionLlGran(QStringLiteral("I"));
        Boto2LinD->SetCaption2Lin(QStringLiteral("Importar#Contabilidad"));
    } else {
        PosaBotoAnnexos(Boto2LinD, OperacioAnnexosClient);
    }
}

void TKDCLMF::PageControlChange()
{
    QWidget* pagina = PageControl->currentWidget();
    // A grid filled for another customer is closed when the page shown is not the movements one,
    // so its rows do not stay behind under the new customer. If it already belongs to this
    // customer it is kept.
    if (GridMovim && pagina != FullMoviments && fGridMovimUltimClientCarregat != Codi->TextSenseFormat().trimmed())
        GridMovim->SetActive(false);
    BuidaSaldos();
    TZ72MANTRF::PageControlChange();
    // The year, its flag and the position are reset before the page loads and before the final
    // refresh reads them, so every page change starts again from the current year.
    fNumAnysEnrera = 0;
    fMostraOperacionsAnyAnterior = false;
    SetPosicio(poMRBotons);
    if (pagina == Mant)
        OmpleResumClient();
    else if (pagina == FullRegistres)
        CarregaRegistres();
    else if (pagina == FullMoviments)
        CarregaMoviments();
    else if (pagina == FullComptabilitat)
        CarregaSaldosComptables();
    RefrescaBotonsSegonsPosicio();
}

void TKDCLMF::BotoF2Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments) {
        if (!GridMovim->TeDades())
            return;
        QString numero;
        const QString canal = GridMovim->ObteValorDBFilaActiva(cmCanal).toString().trimmed();
        // DocumentMoviment fills in numero; when it returns false there is no document to open and
        // the click ends without a message.
        if (!DocumentMoviment(canal, GridMovim->ObteValorDBFilaActiva(cmNumDoc), GridMovim->ObteValorDBFilaActiva(cmNumAlb),
                              numero))
            return;
        const QString serie = GridMovim->ObteValorDBFilaActiva(cmSerie).toString().trimmed();
        // The sales window is reached through a hook that may be unset; the user is then told it
        // is not available.
        if (OnKDMostraProces)
            OnKDMostraProces(true, canal, serie, numero, QString::number(NumeroClient()));
        else
            AvisaNoDisponible(QStringLiteral("ventana de documentos de venta (%1 %2 %3)").arg(canal, serie, numero));
        return;
    }
    if (pagina == FullRegistres) {
        if (DBGridRegistres->TeDades())
            AvisaNoDisponible(QStringLiteral("ventana de registros de productos vendidos"));
        return;
    }
    if (pagina == Mant) {
        // On the currency and the agent the button carries its linked file (payment means, agents),
        // which the bar opens on the code typed there.
        if (BotoF2->TagNumEnllac() == OperacioMitjansCobrament || BotoF2->TagNumEnllac() == OperacioVenedors)
            return;
        // In any other state or position the key falls through to the base class at the end.
        if (fEstat != etBuit && fPosicio == poMRBotons) {
            // The correspondence window, addressed to the customer in view, for a user who holds
            // its right (the key reaches here whatever the button shows).
            if (NivellAccesOperacio(kOperacioCorrespondencia) == AcNingun)
                return;
            if (OnOrdreCorrespondencia())
                OnOrdreCorrespondencia()(BotoF2, this);
            else
                AvisaNoDisponible(QStringLiteral("correspondencia"));
            return;
        }
    }
    TZ72MANTRF::BotoF2Click();
}

void TKDCLMF::BotoF3Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullMoviments || pagina == FullRegistres) {
        tZ72DBGrid* g = pagina == FullMoviments ? GridMovim : DBGridRegistres;
        // Cancelling is tested before TeDades because a running search can leave the grid with no
        // rows, and it must still be possible to stop it.
        if (g->EstaBuscant()) {
            g->CancelaBusqueda();
        } else if (g->TeDades()) {
            tZ72Opcions o;
            o.fPosaValorOpcio(QStringLiteral("captionfinestra"), pagina == FullMoviments ? 30638 : 32218);
            o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
            g->IniciaBusqueda(o);
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // Taken while the field still has the focus, as the search windows opened below move it.
    const int codi = CodiRecercaF3();
    if (pagina == Mant && fEstat == etBuit && codi != 0) {
        // With no customer shown, a filled field searches the customers by its value; an empty
        // one does nothing.
        auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
        if (!e || e->text().trimmed().isEmpty())
            return;
        // The NIF check is off while the search runs. Each branch that switches it off switches it
        // on again before leaving, and a return added in between must do so too.
        fNif.Validar = false;
        TZ72MANTRF::BotoF3Click();
        fNif.Validar = true;
        return;
    }
    // Fields without a search of their own, and other pages, are left to the base class.
    if (pagina != Mant || codi == 0) {
        fNif.Validar = false;
        TZ72MANTRF::BotoF3Click();
        fNif.Validar = true;
        return;
    }
    // A QPointer because the search window runs its own event loop: if the field is destroyed
    // meanwhile the pointer turns null, which is why it is tested again before use.
    QPointer<tZ72Edit> edit = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
    fNif.Validar = false;
    if (codi > 0) {
        if (ExecutaBuscaF3(codi, 0) == BuscaF3Triat && edit) {
            edit->setFocus(Qt::OtherFocusReason);
            // Choosing a value counts as an edit, so a customer that was only shown passes to
            // modifying; one already being added or modified keeps its state.
            if (fEstat == etMostra)
                SetEstat(etModificant);
        }
    } else if (edit) {
        TZ72FinestraBuscar* busca = CreaFinestraBuscar();
        // Only -1 and -2 get here, for the currency and the agent.
        busca->Taules = {codi == -1 ? QStringLiteral("KDMCB") : QStringLiteral("KDVEN")};
        const int r = busca->MostraFinestra(QString(), QString());
        // The result is copied before Allibera, after which busca must not be used. A cancelled
        // search gives an empty text, and the field is left as it was.
        const QString triat = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
        busca->Allibera();
        if (!triat.isEmpty() && edit) {
            edit->setText(triat);
            if (fEstat == etMostra)
                SetEstat(etModificant);
            // A new agent also brings its own data into the customer, so choosing one does more
            // than fill in the field.
            if (codi == -2)
                AplicaDadesVenedor(triat);
            edit->setFocus();
        }
    }
    fNif.Validar = true;
    RefrescaBotonsSegonsPosicio();
}

// The customer's sales list of the year the page shows, with the page's filter.
void TKDCLMF::ImprimeixMoviments(bool parDirecte)
{
    // An inactive filter is passed as an empty condition even if it still holds a text.
    MostraVendesClient(Codi->TextSenseFormat(), Descrip->text(), fFiltreMoviments.Actiu ? fFiltreMoviments.Condicio : QString(),
                       fNumAnysEnrera, parDirecte, property("HelpContext").toInt());
}

void TKDCLMF::BotoF4Click()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullRegistres) {
        // F4 and FIN share the printing methods and differ only in the argument: false here, true
        // in BotoFINClick to print directly. The test for rows is repeated because the key can
        // arrive whatever the button shows.
        if (DBGridRegistres->TeDades())
            ImprimeixRegistres(false);
        return;
    }
    if (pagina == FullMoviments) {
        if (GridMovim->TeDades())
            ImprimeixMoviments(false);
        return;
    }
    // Only a customer that is shown, not one being added or modified, has its sheet printed.
    if (pagina == Mant && fEstat == etMostra) {
        MostraFitxaClient(Codi->TextSenseFormat(), Descrip->text());
        return;
    }
    if (pagina == Mant || pagina == FullComptabilitat) {
        // With no customer shown, and on the balances page: the customers' report list, the
        // button's linked operation.
        if (tZ72SpeedButton::OnExecutaOperacioPrograma && BotoF4->TagNumEnllac() == kOperacioLlistaClients)
            tZ72SpeedButton::OnExecutaOperacioPrograma(kOperacioLlistaClients);
        return;
    }
    TZ72MANTRF::BotoF4Click();
}

void TKDCLMF::BotoFINClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == FullRegistres) {
        if (DBGridRegistres->TeDades())
            ImprimeixRegistres(true);
        return;
    }
    if (pagina == FullMoviments) {
        if (GridMovim->TeDades())
            ImprimeixMoviments(true);
        return;
    }
    // Unlike F4, FIN prints the sheet only from the button row; from a field it keeps the base
    // class's meaning.
    if (pagina == Mant && fEstat == etMostra && fPosicio == poMRBotons) {
        MostraFitxaClient(Codi->TextSenseFormat(), Descrip->text(), true);
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

void TKDCLMF::BotoConfigClick()
{
    QWidget* pagina = PageControl->currentWidget();
    // Only the two history pages have a filter; elsewhere the button does what the base class
    // gives it.
    if (pagina != FullMoviments && pagina != FullRegistres) {
        TZ72MANTRF::BotoConfigClick();
        return;
    }
    const bool moviments = pagina == FullMoviments;
    QString filtre;
    // Each page keeps its own filter object, so filtering the movements does not touch the
    // registers. When Demana returns false nothing is applied and the grid stays as it was.
    if (!(moviments ? fFiltreMoviments : fFiltreRegistres)
             .Demana(TagDretAccesFinestra, 1393, moviments ? Text(32202, "Filtro de movimientos") : Text(32217, "Filtro de registros"),
                     ColorMarcs, filtre))
        return;
    QString error;
    // The apply method fills in error when the condition is refused, and that text is what the
    // message below shows.
    const bool ok = moviments ? AplicaFiltreMoviments(filtre, &error) : AplicaFiltreRegistres(filtre, &error);
    if (!ok)
        MostraMissatge(error, mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}
