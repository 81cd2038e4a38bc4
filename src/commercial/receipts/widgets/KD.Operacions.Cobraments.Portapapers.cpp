#include "KD.Operacions.Cobraments.Portapapers.h"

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

void RegistraClassesPortapapersKDREV()
{
    static const bool fet = [] {
        RegistraClasseClipboard<TDadesClipBoardKDREV>();
        RegistraClasseClipboard<TDadesClipBoardKDREVLin>();
        return true;
    }();
    Q_UNUSED(fet);
}

QList<QStringList> LlegeixRebutsPortapapers()
{
    RegistraClassesPortapapersKDREV();
    QList<QStringList> r;
    const std::unique_ptr<tZ72DadesClipboard> dades = tZ72Clipboard::GetZ72Component(FormatPortapapersKDREV);
    if (!dades || !qobject_cast<TDadesClipBoardKDREV*>(dades.get()))
        return r;
    for (QObject* o : dades->Linies())
        if (auto* l = qobject_cast<TDadesClipBoardKDREVLin*>(o))
            r << l->Celles();
    return r;
}

void EscriuRebutsPortapapers(const tKDCBMCReixa& parReixa, const QList<int>& parFiles)
{
    RegistraClassesPortapapersKDREV();
    TDadesClipBoardKDREV dades;
    for (int i : parFiles)
        if (i >= 0 && i < parReixa.size())
            (new TDadesClipBoardKDREVLin(&dades))->Omple(parReixa[i]);
    tZ72Clipboard::SetZ72Component(FormatPortapapersKDREV, dades);
}
