/*
 * Gives the window its two pieces, the options grids and then the pages, handing over ownership of
 * both.
 */
#include "KD.Operacions.MantenimentART.h"
#include "KD.Operacions.MantenimentART.PecaPagines.h"
#include "KD.Operacions.MantenimentART.ReixesOpcions.h"

// The article window's hosted pieces.
void MuntaPecesArticle(TKDARMF& parFinestra)
{
    parFinestra.AfegeixPeca(std::make_unique<tKDPecaReixesOpcions>(parFinestra));
    parFinestra.AfegeixPeca(std::make_unique<tKDPecaPagines>(parFinestra));
}
