#include "VQ.Operacions.TPT.Venda.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

namespace tpt {

namespace {
QString Cel(tVQTPC_Dades& d, int c, int r)
{
    return d.Reixa->fGetCells(c, r);
}
Money Mon(tVQTPC_Dades& d, int c, int r)
{
    return TextAMoneda(Cel(d, c, r));
}
}  // namespace

tVQTPC_B_DadesDocumentAparcat DocumentDeReixa(tVQTPC_Dades& m)
{
    tVQTPC_B_DadesDocumentAparcat d = m.DocumentAparcat;
    d.Capcalera.V_MESA = TextAEnter(m.pTaula);
    d.Capcalera.V_CLIENTE = m.DadesEmpresa.Numero;
    d.Capcalera.V_VEN_CAM = m.pVenedorCambrerDocument;
    d.Capcalera.V_DTO_GRAL = m.DadesEmpresa.Dto;
    d.Capcalera.V_SER_FAC = m.DadesEmpresa.SerieFactura;
    d.Capcalera.V_TOTAL = m.Acumulats.Total;
    d.Linies.clear();
    tVQReixaTPV& g = *m.Reixa;
    for (int r = 0; r < g.GetRowCount(); ++r) {
        if (g.EstaFilaBuida(r) && r == g.GetRowCount() - 1)
            continue;
        tVQTPC_B_DadesTPL l;
        l.V_CODIGO = Cel(m, m.kColTPVCodi, r);
        l.V_DESCRIP = Cel(m, m.kColTPVDescripcio, r);
        l.V_TIPO_IVA = TextAEnter(Cel(m, m.kColTPVIVA, r));
        l.V_DTO = TextAEnter(Cel(m, m.kColTPVDTO, r));
        l.V_CANTIDAD = Mon(m, m.kColTPVQuantitat, r);
        l.V_P_UNIT = Mon(m, m.kColTPVPreu, r);
        l.V_SECCION = TextAEnter(Cel(m, m.kColTPVSeccio, r));
        l.V_IMP_BEN = Mon(m, m.kColTPVImpBen, r);
        l.V_IMP_COM = Mon(m, m.kColTPVImpCom, r);
        d.Linies.append(l);
    }
    return d;
}

void PosaDocumentAReixa(tVQTPC_Dades& m, const tVQTPC_B_DadesDocumentAparcat& parDoc)
{
    m.DocumentAparcat = parDoc;
    m.pTaula = parDoc.Capcalera.V_MESA ? QString::number(parDoc.Capcalera.V_MESA) : QString();
    m.DadesEmpresa.Numero = parDoc.Capcalera.V_CLIENTE;
    m.pVenedorCambrerDocument = parDoc.Capcalera.V_VEN_CAM;
    m.DadesEmpresa.TipusOperacio = parDoc.Capcalera.V_TIP_DOC;
    m.DadesEmpresa.Dto = parDoc.Capcalera.V_DTO_GRAL;
    m.DadesEmpresa.SerieFactura = parDoc.Capcalera.V_SER_FAC;
    tVQReixaTPV& g = *m.Reixa;
    g.SetRowCount(0);
    g.SetRowCount(std::max<int>(1, int(parDoc.Linies.size())));
    for (int r = 0; r < parDoc.Linies.size(); ++r) {
        const tVQTPC_B_DadesTPL& l = parDoc.Linies.at(r);
        g.fSetCells(m.kColTPVCodi, r, l.V_CODIGO);
        g.fSetCells(m.kColTPVDescripcio, r, l.V_DESCRIP);
        g.fSetCells(m.kColTPVUbicacio, r, l.V_UBICACIO);
        if (!l.V_CODIGO.isEmpty()) {
            g.fSetCells(m.kColTPVIVA, r, QString::number(l.V_TIPO_IVA));
            g.fSetCells(m.kColTPVDTO, r, l.V_DTO ? QString::number(l.V_DTO) : QString());
            g.fSetCells(m.kColTPVQuantitat, r, MonedaAText(l.V_CANTIDAD));
            g.fSetCells(m.kColTPVPreu, r, MonedaAText(l.V_P_UNIT));
            g.fSetCells(m.kColTPVSeccio, r, QString::number(l.V_SECCION));
            g.fSetCells(m.kColTPVImpBen, r, MonedaAText(l.V_IMP_BEN));
            g.fSetCells(m.kColTPVImpCom, r, MonedaAText(l.V_IMP_COM));
            g.fSetCells(m.kColTPVDescripcioAmb_, r, l.V_DESCRIP_);
            m.PosaImportLinea(&g, r);
        }
    }
    m.PeuCalculaTotals(true);
    m.PeuPosaTotals();
}

tResultatTaula ObreTaula(tVQTPC_Dades& m, int parTaula, int parVenedor)
{
    if (parTaula <= 0 || !m.SincronitzaKDMES_M(parTaula))
        return tResultatTaula::NoExisteix;
    tVQTPC_B_DadesDocumentAparcat d;
    if (tVQTPC_B::CarregaDocumentSegonsTaula(parTaula, 0, tTPCF_Igual, -1, d)) {
        switch (d.Capcalera.V_ESTADO) {
        case etFacturat:
            // A billed table is shown to be collected; it takes no more lines.
            PosaDocumentAReixa(m, d);
            m.SerFEstat(eTPC_Carregat);
            return tResultatTaula::Facturada;
        case etCobrat: return tResultatTaula::Cobrada;
        case etReserva:
            if (d.Linies.isEmpty()) {
                PosaDocumentAReixa(m, d);
                m.SerFEstat(eTPC_Carregat);
                return tResultatTaula::Reservada;
            }
            [[fallthrough]];
        default:
            PosaDocumentAReixa(m, d);
            m.SerFEstat(eTPC_Carregat);
            return tResultatTaula::Carregada;
        }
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
    m.PeuCalculaTotals();
    tVQTPC_B_DadesDocumentAparcat d = DocumentDeReixa(m);
    tExplotacio explotacio{};
    m.OmpleExplotacio(explotacio);
    tVQTPC_B::GravaDocument(d, m.DadesEmpresa.TipusOperacio, d.Linies.isEmpty() ? etReserva : etOcupat, 0, explotacio,
                            m.Acumulats, QStringLiteral("A"), Money());
    m.DocumentAparcat = d;
    m.SerFEstat(eTPC_Carregat);
    return d.Capcalera.V_NUM_CAP;
}

}  // namespace tpt
