#include "KD.Operacions.MantenimentART.h"

// The article window's hosted pieces: none yet, the pages show their headers only.
void MuntaPecesArticle(TKDARMF& parFinestra)
{
    Q_UNUSED(parFinestra);
}
