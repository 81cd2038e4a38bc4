#pragma once
#include "KD.Operacions.Cobraments_B.h"

// The rules of the rows of the receipts grid: the values proposed on entering a cell, the checks
// of a cell and of a row, and the operations that change a receipt in one step (collect, split
// a partial collection, close with a difference, the two-step unpaid, settle with advances,
// collect or uncollect an advance). They work on the grid's text cells only; nothing is written
// to the database before the save.

struct tKDCBMCContextLinies {
    TKDCBMCTipusVista Vista = tvNormal;
    QDate DataTreball;
    QString Usuari;
    QString RemesaFactura;  // the invoice's remittance code (a first row's default)
    QString IbanClient, BicClient;
};

namespace kdcbmclinies {

// Whether the row is empty (columns 1 to 9 and 12; advances view 1, 2, 3, 5, 6, 7, 8, 9).
bool FilaBuida(const tKDCBMCFila& parFila, TKDCBMCTipusVista parVista);
// A typed remittance code: 4 digits, or in the receipts view 4 characters beginning "AA".
bool RemesaValida(const QString& parCodi, TKDCBMCTipusVista parVista);
// The row check when the cursor leaves it: false (message 41569) when refused. Empty rows among
// others are removed (parReixa may shrink).
bool ValidaFila(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// The first row whose line number repeats an earlier one; -1 when none.
int LiniaRepetida(const tKDCBMCReixa& parReixa);

// Values proposed when the cursor enters a cell (parDesDe: the column it came from).
void EntraCella(tKDCBMCReixa& parReixa, int parFila, int parCol, int parDesDe, const tKDCBMCContextLinies& parCtx);
// A new row: the current user, and in the advances view the running balance above.
void NovaFila(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// The check of a typed value; false when refused (the editor stays open). parText may change.
// parTancarAmbDiferencia: the close-with-difference mark (a collected amount then does not split).
bool ValidaCella(tKDCBMCReixa& parReixa, int parFila, int parCol, QString& parText, const tKDCBMCContextLinies& parCtx,
                 bool parTancarAmbDiferencia = false);

// Collect in full.
void CobraRebut(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// The collected amount of the row becomes a receipt of its own; the remainder a new pending one.
void DivideixRebut(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// Closes a partly collected receipt with the difference (no split).
void TancaAmbDiferencia(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// Unpaid, first step: returns the collected amount remembered; the row's collected becomes negative.
Money ImpagaInici(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// Unpaid, second step with the (negative) unpaid amount entered: three rows.
void ImpagaFinal(tKDCBMCReixa& parReixa, int parFila, Money parEntrat, Money parRecordat,
                 const tKDCBMCContextLinies& parCtx);
// Settles the row with the customer's advance balance; false when the balance is not above 0.
bool AplicaBestreta(tKDCBMCReixa& parReixa, int parFila, Money parSaldo, const tKDCBMCContextLinies& parCtx);
// Advances view: collect a remitted advance, or take its collection back.
void CobraBestreta(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
void DescobraBestreta(tKDCBMCReixa& parReixa, int parFila, const tKDCBMCContextLinies& parCtx);
// The invoice amount less the other rows' amounts becomes the row's amount (when not 0).
bool PosaImportRestant(tKDCBMCReixa& parReixa, int parFila, Money parTotalFactura);
// Rows pasted before parFila (at the end when parFila is past the last row): each carried row
// holds the cells of columns 0 to 12 as copied (the state is not carried). The k-th carried row
// is numbered one more than k above the grid's highest line; its state is computed again, its
// pending amount is the carried one (receipts view) or the running balance (advances view), and
// it carries the current user. Answers the row after the pasted ones.
int EnganxaRebuts(tKDCBMCReixa& parReixa, int parFila, const QList<QStringList>& parCarregades,
                  const tKDCBMCContextLinies& parCtx);
// Sums of the footer: amounts, collected and pending (normal view); collected of the advances,
// of the applications and their difference (advances view).
void Sumes(const tKDCBMCReixa& parReixa, TKDCBMCTipusVista parVista, Money& parA, Money& parB, Money& parC);

}  // namespace kdcbmclinies
