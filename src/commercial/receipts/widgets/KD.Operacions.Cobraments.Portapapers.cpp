/*
 * Turns receipt rows of the grid into line objects for the clipboard and back again. Omple and
 * Celles mirror each other, so a column added to one needs its counterpart in the other. The
 * reading and writing themselves are done by the shared receipts templates, given this window's
 * two classes and its format name, which must be the same for both directions.
 */
#include "KD.Operacions.Cobraments.Portapapers.h"

#include "KD.Operacions.Rebuts.Portapapers.h"

using namespace kdcbmc;

void TDadesClipBoardKDREVLin::Omple(const tKDCBMCFila& f)
{
    ColCBMCRebut = f.value(cLinia);
    ColCBMCDataVenciment = f.value(cVenciment);
    ColCBMCRemesa = f.value(cRemesa);
    ColCBMCIban = f.value(cIban);
    ColCBMCBic = f.value(cBic);
    ColCBMCImport = f.value(cImport);
    ColCBMCcobrat = f.value(cCobrat);
    ColCBMCDataAbonament = f.value(cDataAbonament);
    ColCBMCDataRisc = f.value(cDataRisc);
    ColCBMCImpagat = f.value(cImpagat);
    ColCBMCComtabilitat = f.value(cStatus);
    ColCBMCPendent = f.value(cPendent);
}

// Starts from a blank row, so a column that Omple does not copy, such as cEstat, keeps the value
// FilaBuidaCBMC gives it.
QStringList TDadesClipBoardKDREVLin::Celles() const
{
    QStringList c = FilaBuidaCBMC();
    c[cLinia] = ColCBMCRebut;
    c[cVenciment] = ColCBMCDataVenciment;
    c[cRemesa] = ColCBMCRemesa;
    c[cIban] = ColCBMCIban;
    c[cBic] = ColCBMCBic;
    c[cImport] = ColCBMCImport;
    c[cCobrat] = ColCBMCcobrat;
    c[cDataAbonament] = ColCBMCDataAbonament;
    c[cDataRisc] = ColCBMCDataRisc;
    c[cImpagat] = ColCBMCImpagat;
    c[cStatus] = ColCBMCComtabilitat;
    c[cPendent] = ColCBMCPendent;
    return c;
}

void RegistraClassesPortapapersKDREV() { RegistraClassesPortapapersRebuts<TDadesClipBoardKDREV, TDadesClipBoardKDREVLin>(); }

QList<QStringList> LlegeixRebutsPortapapers()
{
    return LlegeixFilesRebutsPortapapers<TDadesClipBoardKDREV, TDadesClipBoardKDREVLin>(FormatPortapapersKDREV);
}

void EscriuRebutsPortapapers(const tKDCBMCReixa& parReixa, const QList<int>& parFiles)
{
    EscriuFilesRebutsPortapapers<TDadesClipBoardKDREV, TDadesClipBoardKDREVLin>(FormatPortapapersKDREV, parReixa,
                                                                                 parFiles);
}
