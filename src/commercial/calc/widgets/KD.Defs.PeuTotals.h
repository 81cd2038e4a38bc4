#pragma once
#include "KD.Defs.Funcions.Vecl0.h"

#include <QString>

class QWidget;
class tZ72Label;
class tZ72Separa;
class tZ72DadesDeThread;

// The footer of a document window: a separator band whose labels show the VAT breakdown by
// letter A, B, C and the total.
enum tKDTotalMostrat { tkdTotal = 0, tkdComissio = 1, tkdBenefici = 2 };

// Fills the footer labels. The big footer shows one letter per VAT type with a gross amount
// (at most three; with more it shows the small footer's totals); the small one the totals in
// the C labels. Records in the totals which letters show which types.
void MostraTotalsPerIva(tZ72Separa* parPanell, tAcumulats& parAcumulats, const tKDPercentatgesIVA& parIvas,
                        tEstatCompraVenda parEstat, const tZ72Opcions& parValorsPart, bool parPeuGran,
                        int parTotalMostrat, tZ72DadesDeThread* parThread = nullptr);
// The panel's label of that name (any case); throws "Falta Control : NAME" when there is none.
tZ72Label* DonaControlPeu(const QString& parNom, QWidget* parPanell);
// Removes the thousands points of a label that starts left of the limit or spans a separator
// line of its panel moved right by the limit.
void TreuPuntsDecimalsControl(tZ72Label* parControl, int parLimit);
