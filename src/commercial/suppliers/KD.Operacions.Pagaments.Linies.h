#pragma once
#include "KD.Operacions.Pagaments_B.h"


// The rules of the rows of the supplier payments grid: values proposed on entering a cell, the
// checks of a cell and of a row, and the operations that change a receipt in one step (pay,
// split a partial payment, close without a split, apply advances, pay or return an advance).
// They work on the grid's text cells only; nothing is written before the save.

struct tKDPAMPContextLinies {
    tKDPAMPTipusVista Vista = tKDPAMPTipusVista::tvNormal;
    QDate DataTreball;
    QString Usuari;
    QString IbanProveidor, BicProveidor;
};

namespace kdpamplinies {

// Columns 1 to 7 and 9 blank (advances view: 1, 2, 3, 5, 6 and 7).
bool FilaBuida(const tKDPAMPFila& parFila, tKDPAMPTipusVista parVista);
// A remittance code: four digits, or in the ordinary view "AA" and two digits on a paid receipt.
bool RemesaValida(const QString& parCodi, tKDPAMPTipusVista parVista, bool parPagat);
// The row check when the cursor leaves it; false (text 41071) when refused. An empty row among
// others is removed (parReixa may shrink).
bool ValidaFila(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
// The first row whose line number repeats an earlier one; -1 when none.
int LiniaRepetida(const tKDPAMPReixa& parReixa);
// Values proposed when the cursor enters a cell (parDesDe: the column it came from).
void EntraCella(tKDPAMPReixa& parReixa, int parFila, int parCol, int parDesDe, const tKDPAMPContextLinies& parCtx);
// A new row: the current user, and in the advances view the running balance above.
void NovaFila(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
// The check of a typed value; false with the text id of the refusal in parMissatge (the
// editor stays open). parArrodoniment: the paid amount closes the receipt without a split.
bool ValidaCella(tKDPAMPReixa& parReixa, int parFila, int parCol, QString& parText, const tKDPAMPContextLinies& parCtx,
                 bool parArrodoniment, int& parMissatge);

void PagaRebut(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
// The paid amount of the row becomes a receipt of its own; the remainder a new unpaid one
// numbered after the highest line.
void DesdoblaRebut(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
// Closes a partly paid receipt without a split.
void Arrodoneix(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
// Pays the row from the advance balance ("AAAA"); a remainder is split off. False when the
// balance is not above 0.
bool AplicaAnticipsARebut(tKDPAMPReixa& parReixa, int parFila, Money parSaldo, const tKDPAMPContextLinies& parCtx);
// Advances view: pay a bank advance, or return it to pending.
void PagaAnticip(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
void RetornaAnticip(tKDPAMPReixa& parReixa, int parFila, const tKDPAMPContextLinies& parCtx);
// The invoice amount less the other rows becomes the row's amount (when not 0).
bool AjustaAFactura(tKDPAMPReixa& parReixa, int parFila, Money parTotalFactura);
// Footer sums: amounts, paid and pending (ordinary); paid advances, applications, difference.
void Sumes(const tKDPAMPReixa& parReixa, tKDPAMPTipusVista parVista, Money& parA, Money& parB, Money& parC);

// Clipboard format of copied receipts.
inline const QString FormatPortapapersKDREC = QStringLiteral("KD72REC Ver001");
// Whether a carried row (the grid's cells, state excluded) reads as a receipt: a positive line
// number, a date, a valid code, an IBAN and BIC of their widths, amounts; anything else is
// refused whole.
bool RebutCopiatValid(const QStringList& parCelles);
// Pastes carried rows before parFila, numbered on from the highest line; answers the row after.
int EnganxaRebuts(tKDPAMPReixa& parReixa, int parFila, const QList<QStringList>& parCarregades,
                  const tKDPAMPContextLinies& parCtx);

}  // namespace kdpamplinies
