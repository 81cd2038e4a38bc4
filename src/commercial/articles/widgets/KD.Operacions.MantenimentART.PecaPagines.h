#pragma once
#include "KD.Operacions.FilaEnfocada.h"
#include "KD.Operacions.MantenimentART.h"

class tKDPaginaResumArticle;
class tKDPaginaOperacionsArticle;
class tZ72DBGrid;

// The summary and detail pages of the article window: puts their bodies under the pages'
// headers, reloads them only while they show, keeps the window's shared state (global
// summary, transfers, operations filter) in step, and answers the bar buttons of these pages.
class tKDPecaPagines : public tKDARMFPeca {
public:
    explicit tKDPecaPagines(TKDARMF& parFinestra);
    // The page bodies stay with the window until it is destroyed: their calls into this piece end here.
    ~tKDPecaPagines() override;

    tKDPaginaResumArticle* Resum = nullptr;
    tKDPaginaOperacionsArticle* Operacions = nullptr;

    void ObraTaules() override;
    void TancaTaules() override;
    void LecturaRegistre() override;
    void PosaTotEnBlanc() override;
    void PaginaActivada(QWidget* parPagina) override;
    bool Clica(tKDARMFBoto parBoto, int parTag) override;
    void ImprimeixOperacions(bool parDirecte);
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AnysEnreraCanviats() override;
    // The focused operation row survives the reload of the activation.
    void AbansActivacio() override;
    void DespresActivacio() override;

private:
    bool EnResum() const;
    bool EnOperacions() const;
    void RecarregaOperacions();
    // The visible operations grid and the columns of its document number and line.
    tZ72DBGrid* ReixaVisible(int& parColNumero, int& parColLinia) const;
    tKDFilaEnfocada fFilaActivacio;
};
