/*
 * Links the article window to two page bodies, the summary and the operations, either of which may
 * be absent when the window lacks its page. Control comes in through the overrides the window
 * calls (tables opened, record read, page shown, button pressed), and the bodies answer through
 * callbacks set in the constructor. Display choices live both in the window and in the bodies, so
 * each change is copied across before a refresh that depends on it. ObraTaules hands the bodies
 * their data object, and later reloads work on it.
 */
#include "KD.Operacions.MantenimentART.PecaPagines.h"

#include "KD.Informes.Magatzem.h"

#include "KD.Operacions.MantenimentART.Pagines.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"

#include <utility>

tKDPecaPagines::tKDPecaPagines(TKDARMF& parFinestra) : tKDARMFPeca(parFinestra)
{
    TKDARMF& f = Finestra;
    if (f.HojaResumen) {
        Resum = new tKDPaginaResumArticle;
        // Lets the body ask whether its page is showing; the answer is worked out at each call, so
        // it follows the page control.
        Resum->EsPaginaActiva = [this] { return EnResum(); };
        f.PosaCosPagina(f.HojaResumen, Resum);
    }
    if (f.HojaOperaciones) {
        Operacions = new tKDPaginaOperacionsArticle;
        // The body's filter and transfers flag are copied into the window first, because the bar
        // refresh that follows works on the window's state.
        Operacions->OnRefrescaBotonera = [this] {
            Finestra.fFiltreOperacions = Operacions->fFiltreOperacions;
            Finestra.fMostraTraspassos = Operacions->fMostraTraspassos;
            Finestra.RefrescaBotonera();
        };
        // Grid 0 is the operations grid; any other index counts as the document grid.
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
    // The two questions get a function that answers false, so they can still be called after this
    // piece is gone, while the plain notifications are just emptied.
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
    // Without a page control the answer is false. The callers test Resum as well, since a null
    // HojaResumen could equal a null current widget.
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
        // Assigned even when null, so the body does not keep a pointer from an earlier opening.
        Resum->fDades = b;
        Resum->RefrescaResum();
    }
    if (Operacions) {
        Operacions->fDades = b;
        // The previous year's data is prepared for the current article before the document panel
        // is set up.
        if (b)
            b->AnysOperacions().InicialitzaDadesAnyAnterior(Finestra.CodiArticle());
        Operacions->MostraPanellDocument(false, true);
        // Gives the window its first copy of the filter; OnRefrescaBotonera keeps it up to date
        // afterwards.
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
    // A failure without text passes silently; a message appears only when the body gives a reason.
    if (!Operacions->ActivaReixaOperacions(&error) && !error.isEmpty())
        MostraMissatge(error, mtError, mbOK, 0, QString(), bdAceptar);
}

void tKDPecaPagines::LecturaRegistre()
{
    // A hidden summary is skipped here and caught up by PaginaActivada when its page is shown. The
    // flag is copied before the refresh so that the refresh uses the window's current choice.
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

// Compares the page received, not the current one, so it does not depend on whether the page
// control has already switched.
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
    // A hidden operations page needs nothing now, as PaginaActivada reloads it when it is shown.
    if (Operacions && EnOperacions())
        RecarregaOperacions();
}

tZ72DBGrid* tKDPecaPagines::ReixaVisible(int& parColNumero, int& parColLinia) const
{
    // On a null return both column arguments keep the caller's values, which is why the callers
    // start them at 0.
    if (!Operacions)
        return nullptr;
    // Movements: number and line in columns 4 and 5; transfers: 3 and 4.
    parColNumero = Operacions->fMostraTraspassos ? 3 : 4;
    parColLinia = parColNumero + 1;
    return Operacions->fMostraTraspassos ? Operacions->ReixaOperacionsT : Operacions->ReixaOperacionsO;
}

void tKDPecaPagines::AbansActivacio()
{
    int num = 0, linia = 0;
    // Remembers the focused row by document number and line instead of by position, which the
    // reload may change.
    fFilaActivacio = GuardaFilaEnfocada(ReixaVisible(num, linia), num, linia);
}

void tKDPecaPagines::DespresActivacio()
{
    // Taking the row out and leaving an empty one makes each saved row serve a single activation.
    const tKDFilaEnfocada fila = std::exchange(fFilaActivacio, tKDFilaEnfocada());
    int num = 0, linia = 0;
    tZ72DBGrid* reixa = ReixaVisible(num, linia);
    // The grid's row change loads the document of the row found.
    RestauraFilaEnfocada(reixa, fila, num, linia);
}

void tKDPecaPagines::PreparaModificacions(tModificacionsAFerAControls& m)
{
    if (!Operacions || !EnOperacions())
        return;
    // F3 searches the grid on show: the transfers when they show, else the movements.
    tZ72DBGrid* reixa = Operacions->ReixaOperacionsT->isVisibleTo(Operacions) ? Operacions->ReixaOperacionsT
                        : Operacions->ReixaOperacionsO->isVisibleTo(Operacions) ? Operacions->ReixaOperacionsO
                                                                                 : nullptr;
    // A search in progress keeps F3 enabled even if the grid has no rows; otherwise the grid must
    // be open and hold data. The same flag picks the image and the tag.
    const bool buscant = reixa && reixa->EstaBuscant();
    m[tBotoF3].pEnabled = reixa && (buscant || (reixa->Active() && reixa->TeDades()));
    m[tBotoF3].pTipusImatge = buscant ? tBoto_F3_Desactivat : tBoto_F3;
    m[tBotoF3].pTag = buscant ? 5006 : 5036;
}

// The operations page prints the warehouse movements list of the article's transfers, or its stock
// statistics of the movements; from End, straight to the printer.
void tKDPecaPagines::ImprimeixOperacions(bool parDirecte)
{
    // Operacions must exist here; Clica tests it before calling. An empty article code or a
    // missing table ends the call without printing.
    TKDARMF& f = Finestra;
    tKDARMF_B* b = f.DadesArticle();
    const QString codi = f.CodiArticle();
    if (codi.isEmpty() || b == nullptr || !b->Taula)
        return;
    const QString descripcio = b->Taula->FieldByName(QStringLiteral("A_DESCRIP")).toString().trimmed();
    if (Operacions->fMostraTraspassos)
        MostraMovimentsArticle(codi, descripcio, Operacions->fFiltreOperacions, parDirecte, f.property("HelpContext").toInt());
    else
        MostraEstadisticaArticle(codi, descripcio, Operacions->fFiltreOperacions, parDirecte, f.property("HelpContext").toInt());
}

// Returns true when the button was dealt with here and false when it does not belong to the page
// on show.
bool tKDPecaPagines::Clica(tKDARMFBoto parBoto, int parTag)
{
    TKDARMF& f = Finestra;
    // Tag 33166 turns the global summary on and 33167 turns it off. The window and the body both
    // get the value before the bar and the figures are refreshed.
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
        // When the window has no access tag of its own (zero), 21016 is used; F3 follows the same
        // rule.
        Operacions->ConfiguraFiltreOperacions(f.TagDretAccesFinestra != 0 ? f.TagDretAccesFinestra : 21016);
        return true;
    case tKDARMFBoto::Boto2LinA:
        if (parTag != 33092)
            return false;
        // The button is a toggle, so the bar is refreshed to match the panel's new state.
        Operacions->MostraPanellDocument(!Operacions->PanellDocumentVisible(), false);
        f.RefrescaBotonera();
        return true;
    case tKDARMFBoto::Boto2LinC:
        // 33093 shows the transfers and 33094 goes back to the movements; other tags are left
        // unanswered.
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
    case tKDARMFBoto::F4:
    case tKDARMFBoto::FIN:
        // F4 and FIN share the same printing, and FIN alone passes true to go direct.
        ImprimeixOperacions(parBoto == tKDARMFBoto::FIN);
        return true;
    default:
        return false;
    }
}
