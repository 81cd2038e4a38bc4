/*
 * Opens the article window and, when given a code, enters it with a Return key as if typed.
 */
#include "KD.Operacions.MantenimentARTBasic.h"

#include "KD.Operacions.MantenimentART.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Finestres.h"

void MostraFinestraArticles(const QString& parCodi)
{
    ObreFinestraMDI(KDARMF, OperacioArticles);
    if (!KDARMF || parCodi.trimmed().isEmpty())
        return;
    KDARMF->Codi->setText(parCodi.trimmed());
    KDARMF->CodiKeyDown(Qt::Key_Return);
}
