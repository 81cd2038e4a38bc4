// The article window: what the data-type choices change in the controls, and the buttons.
#include "KD.Llistes.Articles.h"
#include "KD.Operacions.MantenimentART.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Formulari.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentART.Preus.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Tractaments.Articles.KDTCCR.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "KD.Tractaments.KDARAP.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include <QScrollBar>
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDomDocument>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include "KD.Operacions.MantenimentART.Intern.h"

using namespace KDARMFIntern;

// --- Button bar ----------------------------------------------------------------------------------------------

void TKDARMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base class fills in its plan first, and what follows overrides entries for the article
    // pages. This method decides state, text and tag for each button in m; the editors and panels
    // themselves are changed in AplicaModificacions.
    TZ72MANTRF::PreparaModificacions(m);
    QWidget* pagina = PageControl->currentWidget();
    const bool mant = pagina == Mant;
    const bool opcions = pagina == HojaOpciones;
    const bool resum = pagina == HojaResumen;
    const bool operacions = pagina == HojaOperaciones;
    const bool buit = fEstat == etBuit;
    const bool botons = fPosicio == poMRBotons;
    const bool modificar = TeDretModificar();
    const bool alta = TeDretAlta();
    const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisor();
    // The options are copied, and default ones stand in while no article data exists, so the tests
    // below need no null checks.
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    const bool talles = o.TallesColors;
    const bool imatges = ExisteixGLOB() && EmpresaOberta() && GLOB().ImatgesiAnexosActivat(Principal());
    tZ72Taula* taula = DadesArticle() && DadesArticle()->Taula ? DadesArticle()->Taula.get() : nullptr;

    // 1. A supervisor may change an existing article's code.
    m[tModCodi].pEnabled = (modificar && supervisor) || buit || (alta && (fEstat == etAltaPerReferencia || fEstat == etAlta));
    // 2. The operations filter.
    if (operacions) {
        m[tBotoConfig].pEnabled = true;
        m[tBotoConfig].pTag = kTagFiltreOperacions;
    }
    // 3. First two-line button.
    if (mant) {
        // The tag set here is what Boto2LinAClick switches on, so a tag and its case must change
        // together. The button can be visible for an article without sizes and colours, but it is
        // enabled only for one that has them and while a record is being shown.
        m[tBoto2LinA].pTag = kTagTallesColors;
        m[tBoto2LinA].pVisible = talles || (ExisteixGLOB() && GLOB().Programa() != QLatin1String("QUORVA"));
        m[tBoto2LinA].pEnabled = talles && fEstat == etMostra;
        m[tBoto2LinA].pTresPuntsSotaCaptionLlGranABoto2Lin = fBaseTeMesTallesColors;
    } else if (resum) {
        m[tBoto2LinA].pVisible = talles;
        m[tBoto2LinA].pEnabled = talles;
        // The tag names the view the click will switch to, not the present one. With the global
        // summary showing the tag is kTagResumIndividual; pressing it sets the flag to false, and
        // the next pass offers kTagResumGlobal.
        m[tBoto2LinA].pTag = fMostraResumsGlobalsTallesColors ? kTagResumIndividual : kTagResumGlobal;
    } else if (operacions) {
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = true;
        m[tBoto2LinA].pTag = kTagPanellDocument;
    } else if (opcions) {
        m[tBoto2LinA].pVisible = false;
    }
    // 4. Second two-line button.
    if (operacions) {
        const bool anyAnt = DadesArticle() && DadesArticle()->AnysOperacions().HiHaAnyAnt();
        m[tBoto2LinB].pVisible = true;
        // At zero years back the button offers the previous year; at one or more it becomes the
        // way straight back to the current one. Going further back is left to the two small
        // buttons handled in AplicaModificacions.
        m[tBoto2LinB].pEnabled = anyAnt;
        m[tBoto2LinB].pTag = DadesArticle() && DadesArticle()->NumAnysEnreraOperacions() > 0 ? kTagAnyActual : kTagAnyAnterior;
    } else if (mant && fKDPosicio >= poKDART_PV1 && fKDPosicio <= poKDART_PV3) {
        // This case must come before the general one for the main page, which would otherwise take
        // the button away from the three sale prices. The range test needs the positions PV1 to
        // PV3 to stay consecutive in the enumeration.
        m[tBoto2LinB].pVisible = true;
        m[tBoto2LinB].pTag = kTagPreuDesDeMarge;
        m[tBoto2LinB].pEnabled = !buit;
    } else if (mant) {
        m[tBoto2LinB].pVisible = true;
        // Descriptions by line win over descriptions by language: with both options on, the button
        // is the multiline one. With neither on, the multiline button is still shown, but
        // o.Multilinia keeps it disabled.
        if (!o.Multilinia && o.Idiomes) {
            m[tBoto2LinB].pTag = kTagIdiomes;
            m[tBoto2LinB].pEnabled = modificar && fKDPosicio == poKDART_Peu && !buit;
        } else {
            m[tBoto2LinB].pTag = kTagMultilinia;
            m[tBoto2LinB].pEnabled = modificar && o.Multilinia && fKDPosicio == poKDART_Peu && !buit;
        }
    }
    // 5. Third two-line button.
    if (mant && buit) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = kTagSenseAccio;
        m[tBoto2LinC].pEnabled = modificar;
    } else if (mant && imatges) {
        // Images take the third button and push the price recalculation to the fourth. Without
        // them the recalculation stays on the third, so both click handlers have a case for
        // kTagRecalculaPreus.
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = kTagImatges;
        m[tBoto2LinC].pMostrarLletraGranABoto2Lin = true;
        m[tBoto2LinC].pTresPuntsSotaCaptionLlGranABoto2Lin = HiHaImatgesoAnnexesAnnexes();
        m[tBoto2LinC].pEnabled = (fEstat == etModificant || fEstat == etMostra) && botons && NivellTotal(kOpImatges);
    } else if (mant) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = kTagRecalculaPreus;
        m[tBoto2LinC].pEnabled = NivellTotal(kOpProcessosPreus) && botons;
    } else if (operacions && o.MultiMagatzem) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pEnabled = true;
        m[tBoto2LinC].pTag = fMostraTraspassos ? kTagMostraMoviments : kTagMostraTraspassos;
    }
    // 6. Fourth two-line button.
    if (mant && buit) {
        m[tBoto2LinD].pVisible = true;
        m[tBoto2LinD].pTag = kTagActualitzaPreus;
        m[tBoto2LinD].pEnabled = NivellTotal(kOpProcessosPreus) && fPosicio == poMRCodi;
    } else if (mant && imatges) {
        m[tBoto2LinD].pVisible = true;
        m[tBoto2LinD].pTag = kTagRecalculaPreus;
        m[tBoto2LinD].pEnabled = NivellTotal(kOpProcessosPreus) && botons;
    }
    // 7. Print: the operations page prints the article's movements or stock statistics; the data
    // page the card of the article shown, or the article report group with none.
    m[tBotoF4].pEnabled = (operacions && fEstat == etMostra) || (EsPestanyaDades() && (fEstat == etMostra || buit));
    // With no record shown the plain print image appears only while the code has the focus, so
    // this entry depends on the focus at the moment the bar is refreshed.
    if (EsPestanyaDades()) {
        m[tBotoF4].pTipusImatge = buit && QApplication::focusWidget() == Codi ? tBoto_F4 : tBoto_F4_Fitxa;
        m[tBotoF4].pEnllac = buit ? 21036 : 18700;
    } else if (opcions || resum) {
        m[tBotoF4].pTipusImatge = tBoto_F4;
    } else if (operacions) {
        m[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
    }
    // 8. Lookups.
    QWidget* f = QApplication::focusWidget();
    if (mant && f && SECCION->isAncestorOf(f)) {
        // A negative table number must not reach the cast: -1 would turn into 65535 as a quint16.
        // It becomes 0, as it does with no main window.
        m[tBotoF3].pF3BuscarATaula = quint16(qMax(0, Principal() ? Principal()->QuinaTaulaEs(QStringLiteral("KDSEC")) : 0));
    } else if (mant && f && PROVEED->isAncestorOf(f)) {
        m[tBotoF3].pF3BuscarATaula = quint16(qMax(0, Principal() ? Principal()->QuinaTaulaEs(QStringLiteral("KDPRO")) : 0));
    } else if (opcions) {
        auto* e = qobject_cast<tZ72Edit*>(f);
        // An editor with its own search handler has priority; the two grids below are considered
        // only when the focused control offers none.
        m[tBotoF3].pEnabled = e && e->OnPulsaBusca;
        auto taulaNum = [](const char* nom) {
            return quint16(qMax(0, Principal() ? Principal()->QuinaTaulaEs(QString::fromLatin1(nom)) : 0));
        };
        if (!m[tBotoF3].pEnabled && o.PreusEspecials && f && ReixaPreusEspecials->isAncestorOf(f) &&
            ReixaPreusEspecials->Col() == 1) {
            // Groups have no number to look up; suppliers and customers do.
            const QString tipus = ReixaPreusEspecials->Cells(0, ReixaPreusEspecials->Row()).trimmed().toUpper();
            // The type in column 0 picks the file for the number in column 1: "P" looks in the
            // suppliers, "G" disables the search, and what is neither goes to the customers. The
            // type is trimmed and upper-cased first, so " p" counts as "P".
            m[tBotoF3].pEnabled = tipus != QLatin1String("G");
            m[tBotoF3].pF3BuscarATaula = taulaNum(tipus == QLatin1String("P") ? "KDPRO" : "KDCLI");
            m[tBotoF3].pF3BuscarATaulaEnllacF2 = false;
        } else if (!m[tBotoF3].pEnabled && o.SeccionsAddicionals && f && ReixaSeccionsAddicionals->isAncestorOf(f) &&
                   ReixaSeccionsAddicionals->Col() == 0) {
            m[tBotoF3].pEnabled = true;
            m[tBotoF3].pF3BuscarATaula = taulaNum("KDSEC");
            m[tBotoF3].pF3BuscarATaulaEnllacF2 = true;
        }
    }
    // 9. Links: the sections and suppliers files, opened on the code typed.
    if (mant && fKDPosicio == poKDART_Seccio) {
        // The section field, the supplier field and the section column of the options page share
        // one pattern: operation number as link and tag, enabled if the user has some access to
        // that operation.
        m[tBotoF2].pEnllac = kOpSeccions;
        m[tBotoF2].pTag = kOpSeccions;
        m[tBotoF2].pEnabled = NivellAccesOperacio(kOpSeccions) != AcNingun;
    } else if (mant && fKDPosicio == poKDART_Proveidor) {
        m[tBotoF2].pEnllac = kOpProveidors;
        m[tBotoF2].pTag = kOpProveidors;
        m[tBotoF2].pEnabled = NivellAccesOperacio(kOpProveidors) != AcNingun;
    } else if (opcions && fKDPosicio == poKDART_SAColNumero) {
        m[tBotoF2].pEnllac = kOpSeccions;
        m[tBotoF2].pTag = kOpSeccions;
        m[tBotoF2].pEnabled = NivellAccesOperacio(kOpSeccions) != AcNingun;
    } else if (operacions) {
        m[tBotoF2].pEnabled = false;
    }
    // 10. Record moves.
    if (opcions || resum || operacions) {
        // On the operations page the record buttons work from whatever position the window is in;
        // the options and summary pages need the position to be on the buttons. The test of taula
        // inside pot also protects the Bof and Eof calls below, which are skipped when pot is
        // false.
        const bool pot = (operacions || botons) && !buit && taula && taula->RecordCount() > 0;
        m[tBotoANT].pEnabled = pot && !taula->Bof();
        m[tBotoSIG].pEnabled = pot && !taula->Eof();
        m[tBotoANT].pTag = 5009;
        m[tBotoSIG].pTag = 5010;
    }
    // 11. Insert and delete.
    if (mant)
        m[tBotoINS].pEnabled = !buit && botons && (modificar || alta);
    if (opcions) {
        m[tBotoINS].pEnabled = false;
        m[tBotoSUP].pEnabled = false;
    }
    // 12. Start.
    if (opcions && fKDPosicio == poKDART_Peu) {
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pEnabled = modificar;
    } else if (operacions) {
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pEnabled = false;
    }
    // 13. End.
    if (fEstat == etMostra) {
        // This case comes first, so a shown record disables the button on the options and summary
        // pages too, whatever the position there.
        m[tBotoFIN].pEnabled = false;
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
        m[tBotoFIN].pTag = 5020;
    } else if (opcions || resum) {
        const bool peu = fKDPosicio == poKDART_Peu;
        m[tBotoFIN].pEnabled = !peu;
        m[tBotoFIN].pTipusImatge = peu ? tBoto_FIN_Impres : tBoto_FIN_Final;
        m[tBotoFIN].pTag = peu ? 5020 : 5018;
    }
    // This must stay after the chain above, which has just disabled the button for a shown record.
    // On the operations page BotoFINClick passes the press on to printing, so it has to remain
    // available.
    if (operacions && fEstat == etMostra)
        m[tBotoFIN].pEnabled = true;
    // 14. Confirm.
    if (opcions || resum || operacions)
        m[tBotoINT].pEnabled = true;
    // The pieces get the plan last and can still change what the window has decided.
    PerCadaPeca([&](tKDARMFPeca& p) { p.PreparaModificacions(m); return false; });
}

void TKDARMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    // The base applies the plan made by PreparaModificacions; the rest sets the controls that the
    // plan does not cover. The order matters, because the price rights below start from the
    // enabled state the base has left.
    TZ72MANTRF::AplicaModificacions(m);
    // The framework enables each editor by its field's rule when a record is read; the price
    // rights narrow that.
    P_COMPRA->setEnabled(P_COMPRA->isEnabled() && NivellMesQueLectura(kOpPreuCompra));
    P_VENTA1->setEnabled(P_VENTA1->isEnabled() && NivellMesQueLectura(kOpPreuVenda1));
    P_VENTA2->setEnabled(P_VENTA2->isEnabled() && NivellMesQueLectura(kOpPreuVenda2));
    P_VENTA3->setEnabled(P_VENTA3->isEnabled() && NivellMesQueLectura(kOpPreuVenda3));
    PosaMotiuPreusTancats();
    // The discount type over the third price is open only when the company option I_DTO_PV3 holds
    // "M". Unlike the prices above, the editor is set from scratch, so this line can enable it as
    // well as disable it.
    const bool regla3 = EmpresaOberta() && ValorOpcio(Principal(), QStringLiteral("I_DTO_PV3")).trimmed() == QLatin1String("M");
    LMargePV3->setEnabled(regla3);
    MAR_PV3->setEnabled(regla3 && (TeDretModificar() || (TeDretAlta() && (fEstat == etAltaPerReferencia || fEstat == etAlta))));
    MostraPanellsInformacio();
    // The figures of the previous article must not stay on screen when the window is empty or a
    // new code is being typed from a reference.
    if (fEstat == etBuit || fEstat == etAltaPerReferencia) {
        BuidaReixaInformativa();
        ReixaInformativa->setEnabled(false);
    }
    if (fEstat == etBuit)
        MemoMultilinia->Clear();
    if (fEstat == etModificant || fEstat == etMostra) {
        MostraMemoMultilinia();
        MostraReixaIdiomes();
    }
    QWidget* pagina = PageControl->currentWidget();
    // While a record is shown the three pages can all be reached, except from the global-edit
    // page. In other states only the page in front stays enabled: editing on the main page, for
    // instance, closes the other three tabs until the edit ends.
    const bool paginesDades = (pagina != EdGlo && fEstat == etMostra);
    for (QWidget* p : {HojaOpciones, HojaResumen, HojaOperaciones}) {
        const bool activa = paginesDades || (pagina == HojaOpciones && p == HojaOpciones && fEstat == etModificant) || p == pagina;
        PageControl->setTabEnabled(PageControl->indexOf(p), activa);
    }
    const bool operacions = pagina == HojaOperaciones;
    const int enrera = DadesArticle() ? DadesArticle()->NumAnysEnreraOperacions() : 0;
    const bool anyAnt = DadesArticle() && DadesArticle()->AnysOperacions().HiHaAnyAnt();
    // The two year buttons appear once the user has gone back at least one year. At zero the way
    // in is the second two-line button, which goes from 0 to 1.
    BotoAnyAnterior->setVisible(operacions && anyAnt && enrera > 0);
    BotoAnySeguent->setVisible(operacions && anyAnt && enrera > 0);
    BotoAnyAnterior->setEnabled(DadesArticle() && DadesArticle()->HiHaAnyMesAnt());
    BotoAnySeguent->setEnabled(true);
    PerCadaPeca([&](tKDARMFPeca& p) { p.AplicaModificacions(m); return false; });
}

void TKDARMF::Boto2LinAClick()
{
    // The click handlers offer the press to OfereixClic first, and when it returns true the
    // window's own action is skipped.
    if (OfereixClic(tKDARMFBoto::Boto2LinA, Boto2LinA))
        return;
    switch (DonaTag(Boto2LinA)) {
    case kTagTallesColors:
        MostraTallesColorsArticle(CodiArticle(), Descrip->TextSenseFormat().trimmed());
        // The record is read again once the sizes and colours call returns, so that the window
        // reflects what may have been changed there.
        NotificacioLecturaRegistre();
        return;
    case kTagResumGlobal:
    case kTagResumIndividual:
        // The flag has to be set before RefrescaBotonera, because the refresh computes the
        // button's next tag from it.
        fMostraResumsGlobalsTallesColors = DonaTag(Boto2LinA) == kTagResumGlobal;
        RefrescaBotonera();
        NotificacioLecturaRegistre();
        return;
    case kTagPanellDocument:
        // The window has no action of its own for this tag; the explicit case keeps the press from
        // falling through to the base class.
        return;
    default:
        TZ72MANTRF::Boto2LinAClick();
    }
}

void TKDARMF::Boto2LinBClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinB, Boto2LinB))
        return;
    switch (DonaTag(Boto2LinB)) {
    case kTagIdiomes:
        // The grid is shown before ColocaControls, which measures the visible description control
        // to size the main panel. The state becomes etModificant before the focus arrives, so the
        // grid's OnEnter finds the edit already open and leaves it alone.
        fBotoMultiliniaIdiomaPolsat = true;
        ReixaIdiomes->show();
        LReixaIdiomes->show();
        ColocaControls();
        SetEstat(etModificant);
        if (ReixaIdiomes->isEnabled()) {
            ReixaIdiomes->SetRow(0);
            ReixaIdiomes->SetFocus();
        }
        RefrescaBotonera();
        return;
    case kTagMultilinia:
        fBotoMultiliniaIdiomaPolsat = true;
        // As with the languages, the memo must be visible before the layout runs, or the panel
        // would be sized as if it were hidden.
        MemoMultilinia->show();
        LMemoMultilinia->show();
        ColocaControls();
        SetEstat(etModificant);
        if (DadesArticle())
            DadesArticle()->DescMultiliniesIdiomes.append(QString());
        if (MemoMultilinia->isEnabled())
            MemoMultilinia->setFocus();
        RefrescaBotonera();
        return;
    case kTagPreuDesDeMarge:
        CalculaPreuDesDeMarge();
        return;
    case kTagAnyAnterior:
        CanviaAnysEnrera(1);
        return;
    case kTagAnyActual:
        CanviaAnysEnrera(0);
        return;
    default:
        return;
    }
}

void TKDARMF::Boto2LinCClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinC, Boto2LinC))
        return;
    switch (DonaTag(Boto2LinC)) {
    case kTagImatges:
        MostraAnnexesRegistre(this, kOpImatges);
        return;
    case kTagRecalculaPreus:
        RecalculaPreusSegonsFormules();
        return;
    case kTagMostraTraspassos:
    case kTagMostraMoviments:
        // The view to show comes from the tag of the button pressed. The pieces are told through
        // AnysEnreraCanviats, the same notice a change of year gives them, and the bar is
        // refreshed last to offer the opposite view.
        fMostraTraspassos = DonaTag(Boto2LinC) == kTagMostraTraspassos;
        PerCadaPeca([](tKDARMFPeca& p) { p.AnysEnreraCanviats(); return false; });
        RefrescaBotonera();
        return;
    default:
        return;
    }
}

void TKDARMF::Boto2LinDClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinD, Boto2LinD))
        return;
    switch (DonaTag(Boto2LinD)) {
    case kTagRecalculaPreus:
        RecalculaPreusSegonsFormules();
        return;
    case kTagActualitzaPreus:
        MostraActualitzacioPreus();
        NotificacioLecturaRegistre();
        return;
    default:
        return;
    }
}

void TKDARMF::CanviaAnysEnrera(int parAnys)
{
    // parAnys is the absolute number of years back, not a step, and a negative one counts as 0.
    // The count is stored first because the pieces, the information grid and the bar are brought
    // up to date after it. From 2, the "+" button asks for 1; from 0 it would ask for -1 and stay
    // at 0.
    if (!DadesArticle())
        return;
    DadesArticle()->SetNumAnysEnreraOperacions(qMax(0, parAnys));
    PerCadaPeca([](tKDARMFPeca& p) { p.AnysEnreraCanviats(); return false; });
    fCarregaDadesInformatives();
    RefrescaBotonera();
}

void TKDARMF::BotoAnyAnteriorClick()
{
    // No upper limit is applied here: the button's enabled state, taken from HiHaAnyMesAnt, is
    // what stops the user at the oldest year.
    if (DadesArticle())
        CanviaAnysEnrera(DadesArticle()->NumAnysEnreraOperacions() + 1);
}

void TKDARMF::BotoAnySeguentClick()
{
    if (DadesArticle())
        CanviaAnysEnrera(DadesArticle()->NumAnysEnreraOperacions() - 1);
}

void TKDARMF::BotoANTERIORClick()
{
    // After a move on the main page the article starts at the current year again. On the other
    // pages the chosen year is kept, so that articles can be compared within the same year.
    TZ72MANTRF::BotoANTERIORClick();
    if (PageControl->currentWidget() == Mant && DadesArticle())
        DadesArticle()->SetNumAnysEnreraOperacions(0);
}

void TKDARMF::BotoSeguentClick()
{
    TZ72MANTRF::BotoSeguentClick();
    if (PageControl->currentWidget() == Mant && DadesArticle())
        DadesArticle()->SetNumAnysEnreraOperacions(0);
}

void TKDARMF::BotoConfigClick()
{
    if (PageControl->currentWidget() == HojaOperaciones) {
        // The message appears only when no one has taken the click.
        if (!OfereixClic(tKDARMFBoto::Config, BotoConfig))
            NoDisponible(this, QStringLiteral("El filtro de operaciones"));
        return;
    }
    TZ72MANTRF::BotoConfigClick();
}

void TKDARMF::BotoF2Click()
{
    if (PageControl->currentWidget() == HojaOperaciones) {
        OfereixClic(tKDARMFBoto::F2, BotoF2);
        return;
    }
    // At the supplier the button carries the suppliers file, which the bar opens on the code typed.
    if (fKDPosicio == poKDART_Proveidor)
        return;
    TZ72MANTRF::BotoF2Click();
}

void TKDARMF::BotoF3Click()
{
    if (PageControl->currentWidget() == HojaOperaciones) {
        OfereixClic(tKDARMFBoto::F3, BotoF3);
        return;
    }
    if (fEstat == etBuit) {
        QWidget* f = QApplication::focusWidget();
        // In the empty window a search from a blank section or supplier prompt does nothing. Once
        // something is typed there, the loop ends and the base class runs the search.
        for (tZ72Preg* p : {SECCION, PROVEED})
            if (f && p->isAncestorOf(f)) {
                if (p->TextSenseFormat().trimmed().isEmpty())
                    return;
                break;
            }
    }
    TZ72MANTRF::BotoF3Click();
}

void TKDARMF::BotoF4Click()
{
    if (OfereixClic(tKDARMFBoto::F4, BotoF4))
        return;
    if (EsPestanyaDades() && fEstat == etMostra) {
        MostraFitxaArticle(Codi->TextSenseFormat(), Descrip->text());
        return;
    }
    if (EsPestanyaDades() && fEstat == etBuit) {
        MostraLlistatsArticles();
        return;
    }
    // This is reached from the pages other than the data page, and from the data page in states
    // such as an edit in progress.
    NoDisponible(this, QStringLiteral("La impresión de los listados de esta página"));
}

void TKDARMF::BotoFINClick()
{
    // While a code is being typed for a new article by reference, this button acts as Enter. A
    // blank code gives up the new article: the state goes back to empty and the code of the
    // current article is restored before Enter handles it. This runs before the click is offered
    // to the pieces.
    if (fEstat == etAltaPerReferencia && fPosicio == poMRCodi) {
        if (Codi->TextSenseFormat().trimmed().isEmpty()) {
            SetEstat(etBuit);
            Codi->setText(DadesArticle() ? DadesArticle()->CodiActual() : QString());
        }
        CodiKeyDown(Qt::Key_Return);
        return;
    }
    if (OfereixClic(tKDARMFBoto::FIN, BotoFIN))
        return;
    // Printing goes through BotoF4Click, which offers the click once more, this time as F4, before
    // the window prints.
    if ((EsPestanyaDades() && fEstat == etMostra && fPosicio == poMRBotons) || PageControl->currentWidget() == HojaOperaciones) {
        BotoF4Click();
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

void TKDARMF::BotoINIClick()
{
    if (OfereixClic(tKDARMFBoto::INI, BotoINI))
        return;
    if (fEstat == etMostra && PageControl->currentWidget() == HojaOpciones) {
        fCalEditarTotsElsCampsAlModificar = true;
        // The focus goes to the first grid that is both visible and enabled, in the order of this
        // list; if there is none, the focus stays where it is. The flag above is set in both
        // cases.
        for (tZ72StringGrid* g : {ReixaPreusEspecials, ReixaBarems, ReixaCodisAddicionals, ReixaPartides, ReixaSeccionsAddicionals})
            if (g->isVisible() && g->isEnabled()) {
                g->SetFocus();
                g->EntraAPrimeraCell();
                return;
            }
        return;
    }
    TZ72MANTRF::BotoINIClick();
}

void TKDARMF::BotoINTClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == HojaOpciones || pagina == HojaResumen || pagina == HojaOperaciones) {
        if (OfereixClic(tKDARMFBoto::INT, BotoINT))
            return;
        // On these pages the button acts only when the position is at the foot: it blanks the
        // window and goes back to the main page. From another position the click ends here without
        // reaching the base class.
        if (fKDPosicio == poKDART_Peu) {
            PosaTotEnBlanc();
            PageControl->setCurrentWidget(Mant);
            if (Codi->isEnabled())
                Codi->setFocus();
        }
        return;
    }
    TZ72MANTRF::BotoINTClick();
}

void TKDARMF::BotoSUPClick()
{
    tKDARMF_B* b = DadesArticle();
    // The detailed warning needs a shown record with its table; the base class deals with the
    // other cases.
    if (fEstat != etMostra || !b || !b->Taula) {
        TZ72MANTRF::BotoSUPClick();
        return;
    }
    bool preus = false, barems = false, partides = false, codis = false, multimagatzem = false, existencia = false;
    // The call answers whether a warning is due and fills the six flags that say what the article
    // still has attached.
    const bool avis = b->AvisarSiEsborrarArticle(b->CodiActual(), preus, barems, partides, codis, multimagatzem, existencia);
    QString text;
    if (avis) {
        QString llista;
        if (multimagatzem)
            llista += Text(33109, "existencias por almacén,");
        // Stock by warehouse already covers the general stock, so the two are not listed together.
        if (existencia && !multimagatzem)
            llista += Text(33107, "existencias,");
        if (preus)
            llista += Text(33104, "precios especiales,");
        if (barems)
            llista += Text(33105, "baremos,");
        if (codis)
            llista += Text(33106, "códigos adicionales,");
        if (partides)
            llista += Text(33108, "partidas,");
        if (!llista.trimmed().isEmpty()) {
            // Each part ends in a comma, and the last one becomes the full stop: special prices
            // and scales give "precios especiales,baremos," and then "precios especiales,baremos."
            // before the question.
            llista.chop(1);
            llista += QStringLiteral(".\r\n");
        }
        text = Text(33103, "El artículo tiene ") + llista + Text(33098, "¿Desea borrarlo de todas formas?");
    } else {
        text = Text(1550, "¿Desea borrar este registro?");
    }
    // The preselected answer is No, so a hurried Enter does not delete the article.
    if (MostraMissatge(text, mtWarning, mbYes | mbNo, TagDretAccesFinestra, windowTitle(), bdNo) != mrYes)
        return;
    bool esborrat = false;
    try {
        esborrat = b->Esborra();
    } catch (const Exception& e) {
        // A foreign key refusal is recognised by the word in the exception's text, in upper or
        // lower case, and gets its own explanation. Other errors are shown as they come. In both
        // cases the window stays on the record.
        if (e.message().toUpper().contains(QLatin1String("FOREIGN")))
            MostraMotiuNoEsborrat();
        else
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (!esborrat) {
        if (!b->MissatgeError.isEmpty())
            MostraMissatge(b->MissatgeError, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    // The attachments go only after the record has been deleted: a refused or failed deletion has
    // already returned and keeps them.
    EsborraAnnexesRegistre();
    if (b->Taula->RecordCount() == 0) {
        SetEstat(etBuit);
        // The qualified call runs the base version even where this class overrides it. With no
        // records left the window is emptied and the focus goes to the code; otherwise it moves to
        // the record that is now current.
        TZ72MANTRF::SetPosicio(poMRCodi);
        PosaTotEnBlanc();
        PageControl->setCurrentWidget(Mant);
        EnfocaCodi();
    } else if (Mou(t40MRM_RegActual)) {
        TZ72MANTRF::SetPosicio(poMRBotons);
    }
}
