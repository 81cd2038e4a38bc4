#include "VQ.Operacions.TPT.Venda.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

namespace tpt {

tResultatTaula ObreTaula(tVQTPC_Dades& m, int parTaula, int parVenedor)
{
    if (parTaula <= 0 || !m.SincronitzaKDMES_M(parTaula))
        return tResultatTaula::NoExisteix;
    // The keyboard window's load: another waiter's document refused with its message, the grid filled as the
    // document was stored, the totals and the customer display.
    switch (m.FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, parTaula, -1, 0)) {
    case rcTPC_Carregat:
        switch (m.EstatDocument()) {
        case etFacturat: return tResultatTaula::Facturada;  // shown to be collected; it takes no more lines
        case etCobrat: m.PosaTotEnBlanc(); return tResultatTaula::Cobrada;
        case etReserva:
            if (m.DocumentAparcat.Linies.isEmpty())
                return tResultatTaula::Reservada;
            return tResultatTaula::Carregada;
        default: return tResultatTaula::Carregada;
        }
    case rcTPC_AltraVenedorCambrer: m.PosaTotEnBlanc(); return tResultatTaula::Refusada;
    default: break;
    }
    m.PosaTotEnBlanc();
    m.pTaula = QString::number(parTaula);
    m.pVenedorCambrerDocument = parVenedor;
    m.DadesEmpresa.TipusOperacio = m.VQRetornaTipusDocumentSegonsTaulaZonaClient();
    m.DocumentAparcat.Capcalera.V_ESTADO = etOcupat;
    m.Reixa->SetRowCount(0);
    m.Reixa->SetRowCount(1);
    m.SerFEstat(eTPC_Alta);
    return tResultatTaula::Nova;
}

bool AfegeixArticle(tVQTPC_Dades& m, const QString& parCodi, const QString& parQuantitat)
{
    tVQReixaTPV& g = *m.Reixa;
    int fila = g.GetRowCount();
    if (fila > 0 && g.EstaFilaBuida(fila - 1))
        --fila;
    const int files = g.GetRowCount();
    if (g.GetRowCount() <= fila)
        g.SetRowCount(fila + 1);
    g.SetRow(fila);
    g.SetCol(m.kColTPVCodi);
    QString codi = parCodi;
    if (!m.MatriuFesValida(&g, m.kColTPVCodi, fila, codi, true)) {
        for (int c = 0; c < g.GetColCount(); ++c)
            g.fSetCells(c, fila, QString());
        g.SetRowCount(std::max(files, 1));
        return false;
    }
    m.GestionaLiniesAddicionalsArticleEntrat();
    if (!parQuantitat.isEmpty()) {
        QString q = parQuantitat;
        g.SetCol(m.kColTPVQuantitat);
        m.MatriuFesValida(&g, m.kColTPVQuantitat, fila, q, true);
    }
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    return true;
}

void TreuUnitat(tVQTPC_Dades& m, int parFila)
{
    tVQReixaTPV& g = *m.Reixa;
    if (parFila < 0 || parFila >= g.GetRowCount() || g.EstaFilaBuida(parFila))
        return;
    const Money q = TextAMoneda(g.fGetCells(m.kColTPVQuantitat, parFila));
    if (q > Money::fromInteger(1)) {
        QString nova = MonedaAText(q - Money::fromInteger(1));
        g.SetRow(parFila);
        g.SetCol(m.kColTPVQuantitat);
        m.MatriuFesValida(&g, m.kColTPVQuantitat, parFila, nova, true);
    } else {
        g.EsborraFiles(parFila, parFila);
        if (g.GetRowCount() == 0)
            g.SetRowCount(1);
    }
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
}

int Aparca(tVQTPC_Dades& m)
{
    // The keyboard window's park: warehouse, VAT class, the trace row of a changed billed document and the
    // kitchen tickets of the changes, in the model's one transaction.
    m.PeuCalculaTotals();
    m.FerGravaDocument(etOcupat, TextAEnter(m.pTaula), m.DocumentAparcat.Capcalera.V_PERSONAS);
    return m.DocumentAparcat.Capcalera.V_NUM_CAP;
}

}  // namespace tpt
