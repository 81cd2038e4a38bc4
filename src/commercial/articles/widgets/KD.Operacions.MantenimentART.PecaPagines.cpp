#include "KD.Operacions.MantenimentART.PecaPagines.h"

#include "KD.Operacions.MantenimentART.Pagines.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"

tKDPecaPagines::tKDPecaPagines(TKDARMF& parFinestra) : tKDARMFPeca(parFinestra)
{
    TKDARMF& f = Finestra;
    if (f.HojaResumen) {
        Resum = new tKDPaginaResumArticle;
        Resum->EsPaginaActiva = [this] { return EnResum(); };
        f.PosaCosPagina(f.HojaResumen, Resum);
    }
    if (f.HojaOperaciones) {
        Operacions = new tKDPaginaOperacionsArticle;
        Operacions->OnRefrescaBotonera = [this] {
            Finestra.fFiltreOperacions = Operacions->fFiltreOperacions;
            Finestra.fMostraTraspassos = Operacions->fMostraTraspassos;
            Finestra.RefrescaBotonera();
        };
        Operacions->OnPosicio = [this](int parReixa) {
            Finestra.SetKDPosicio(parReixa == 0 ? poKDART_ReixaOperacions : poKDART_ReixaDocument);
        };
        // A double click on a movement opens its document only when the bar's link button may.
        Operacions->BotoF2Actiu = [this] { return Finestra.BotoF2 && Finestra.BotoF2->isEnabled(); };
        f.PosaCosPagina(f.HojaOperaciones, Operacions);
    }
}

tKDPecaPagines::~tKDPecaPagines()
{
    if (Resum)
        Resum->EsPaginaActiva = [] { return false; };
    if (Operacions) {
        Operacions->OnRefrescaBotonera = nullptr;
        Operacions->BotoF2Actiu = [] { return false; };
        Operacions->OnPosicio = nullptr;
    }
}

bool tKDPecaPagines::EnResum() const
{
    return Finestra.PageControl && Finestra.PageControl->currentWidget() == Finestra.HojaResumen;
}

bool tKDPecaPagines::EnOperacions() const
{
    return Finestra.PageControl && Finestra.PageControl->currentWidget() == Finestra.HojaOperaciones;
}

void tKDPecaPagines::ObraTaules()
{
    tKDARMF_B* b = Finestra.DadesArticle();
    if (Resum) {
        Resum->fDades = b;
        Resum->RefrescaResum();
    }
    if (Operacions) {
        Operacions->fDades = b;
        if (b)
            b->AnysOperacions().InicialitzaDadesAnyAnterior(Finestra.CodiArticle());
        Operacions->MostraPanellDocument(false, true);
        Finestra.fFiltreOperacions = Operacions->fFiltreOperacions;
    }
}

void tKDPecaPagines::TancaTaules()
{
    if (Operacions)
        Operacions->BuidaOperacions();
}

void tKDPecaPagines::RecarregaOperacions()
{
    if (!Operacions)
        return;
    QString error;
    if (!Operacions->ActivaReixaOperacions(&error) && !error.isEmpty())
        MostraMissatge(error, mtError, mbOK, 0, QString(), bdAceptar);
}

void tKDPecaPagines::LecturaRegistre()
{
    if (Resum && EnResum()) {
        Resum->fMostraResumsGlobalsTallesColors = Finestra.fMostraResumsGlobalsTallesColors;
        Resum->RefrescaResum();
    }
    // The operations are read only while their page shows: moving through articles elsewhere
    // costs no query.
    if (Operacions && EnOperacions())
        RecarregaOperacions();
}

void tKDPecaPagines::PosaTotEnBlanc()
{
    if (Operacions)
        Operacions->BuidaOperacions();
}

void tKDPecaPagines::PaginaActivada(QWidget* parPagina)
{
    if (Resum && parPagina == Finestra.HojaResumen) {
        Resum->fMostraResumsGlobalsTallesColors = Finestra.fMostraResumsGlobalsTallesColors;
        Resum->RefrescaResum();
    }
    if (Operacions && parPagina == Finestra.HojaOperaciones)
        RecarregaOperacions();
}

void tKDPecaPagines::AnysEnreraCanviats()
{
    if (Operacions && EnOperacions())
        RecarregaOperacions();
}

bool tKDPecaPagines::Clica(tKDARMFBoto parBoto, int parTag)
{
    TKDARMF& f = Finestra;
    if (Resum && EnResum() && parBoto == tKDARMFBoto::Boto2LinA && (parTag == 33166 || parTag == 33167)) {
        f.fMostraResumsGlobalsTallesColors = parTag == 33166;
        Resum->fMostraResumsGlobalsTallesColors = f.fMostraResumsGlobalsTallesColors;
        f.RefrescaBotonera();
        Resum->RefrescaResum();
        return true;
    }
    if (!Operacions || !EnOperacions())
        return false;
    switch (parBoto) {
    case tKDARMFBoto::Config:
        Operacions->ConfiguraFiltreOperacions(f.TagDretAccesFinestra != 0 ? f.TagDretAccesFinestra : 21016);
        return true;
    case tKDARMFBoto::Boto2LinA:
        if (parTag != 33092)
            return false;
        Operacions->MostraPanellDocument(!Operacions->PanellDocumentVisible(), false);
        f.RefrescaBotonera();
        return true;
    case tKDARMFBoto::Boto2LinC:
        if (parTag != 33093 && parTag != 33094)
            return false;
        Operacions->PosaMostraTraspassos(parTag == 33093);
        return true;
    case tKDARMFBoto::F3:
        Operacions->BuscaOperacions(f.TagDretAccesFinestra != 0 ? f.TagDretAccesFinestra : 21016);
        return true;
    case tKDARMFBoto::F2:
        Operacions->VesADocumentOperacio();
        return true;
    default:
        return false;
    }
}
