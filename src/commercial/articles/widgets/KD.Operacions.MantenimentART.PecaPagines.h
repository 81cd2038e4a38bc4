#pragma once
#include "KD.Operacions.MantenimentART.h"

class tKDPaginaResumArticle;
class tKDPaginaOperacionsArticle;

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
    void AnysEnreraCanviats() override;

private:
    bool EnResum() const;
    bool EnOperacions() const;
    void RecarregaOperacions();
};
