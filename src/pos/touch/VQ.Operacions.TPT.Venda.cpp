#include "VQ.Operacions.TPT.Venda.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

namespace tpt {

void PosaComponentMenu(tVQTPC_Dades& m, int parFila);

namespace {

// Takes the lock of the loaded document; refused: the model is emptied.
bool Bloqueja(tVQTPC_Dades& m, bool* parBloquejatAltraUsuari)
{
    bool continuar = false;
    if (!m.BloquejaPerDocumentAparcat(continuar)) {
        m.PosaTotEnBlanc();
        m.DocumentAparcat.Buida();
        m.SerFEstat(eTPC_Buit);
        if (m.Reixa) {
            m.Reixa->SetRowCount(0);
            m.Reixa->SetRowCount(1);
        }
        return false;
    }
    if (parBloquejatAltraUsuari)
        *parBloquejatAltraUsuari = continuar;
    return true;
}

}  // namespace

tResultatTaula ObreTaula(tVQTPC_Dades& m, int parTaula, int parVenedor, int parPersones, bool* parBloquejatAltraUsuari)
{
    if (parBloquejatAltraUsuari)
        *parBloquejatAltraUsuari = false;
    // A lock still held from an earlier document would be taken for this one's.
    m.DesBloquejaPerDocumentAparcat();
    if (parTaula <= 0 || !m.SincronitzaKDMES_M(parTaula))
        return tResultatTaula::NoExisteix;
    // The keyboard window's load: another waiter's document refused with its message, the grid filled as the
    // document was stored, the totals and the customer display.
    switch (m.FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, parTaula, -1, 0)) {
    case rcTPC_Carregat: {
        const tEstatDocumentTPV estat = m.EstatDocument();
        if (estat == etCobrat) {
            m.PosaTotEnBlanc();
            return tResultatTaula::Cobrada;
        }
        if (!Bloqueja(m, parBloquejatAltraUsuari))
            return tResultatTaula::Bloquejada;
        if (estat == etFacturat)
            return tResultatTaula::Facturada;  // shown to be collected; it takes no more lines
        if (estat == etReserva && m.DocumentAparcat.Linies.isEmpty())
            return tResultatTaula::Reservada;
        return tResultatTaula::Carregada;
    }
    case rcTPC_AltraVenedorCambrer: m.PosaTotEnBlanc(); return tResultatTaula::Refusada;
    default: break;
    }
    m.PosaTotEnBlanc();
    m.pTaula = QString::number(parTaula);
    m.pVenedorCambrerDocument = parVenedor;
    m.DadesEmpresa.TipusOperacio = m.VQRetornaTipusDocumentSegonsTaulaZonaClient();
    m.Reixa->SetRowCount(0);
    m.Reixa->SetRowCount(1);
    // Stored at once, as reserved while it has no line: the table is taken for every terminal.
    m.SerFEstat(eTPC_Buit);
    m.PeuCalculaTotals();
    m.FerGravaDocument(etOcupat, parTaula, parPersones);
    // Shown as occupied: the waiter is at the table.
    m.DocumentAparcat.Capcalera.V_ESTADO = etOcupat;
    m.SerFEstat(eTPC_Alta);
    if (!Bloqueja(m, parBloquejatAltraUsuari))
        return tResultatTaula::Bloquejada;
    return tResultatTaula::Nova;
}

tResultatTaula NavegaTaula(tVQTPC_Dades& m, tTPC_BDireccio parDireccio, int parTaula, int parNumCap,
                           bool* parBloquejatAltraUsuari)
{
    if (parBloquejatAltraUsuari)
        *parBloquejatAltraUsuari = false;
    if (parTaula <= 0 || m.FerCarregaDocumentSegonsTaulaoClient(parDireccio, parTaula, -1, parNumCap) != rcTPC_Carregat)
        return tResultatTaula::NoExisteix;
    // The document left behind is no longer this terminal's.
    m.DesBloquejaPerDocumentAparcat();
    const tEstatDocumentTPV estat = m.EstatDocument();
    if (estat != etCobrat && !Bloqueja(m, parBloquejatAltraUsuari))
        return tResultatTaula::Bloquejada;
    switch (estat) {
    case etCobrat: return tResultatTaula::Cobrada;
    case etFacturat: return tResultatTaula::Facturada;
    case etReserva: return m.DocumentAparcat.Linies.isEmpty() ? tResultatTaula::Reservada : tResultatTaula::Carregada;
    default: return tResultatTaula::Carregada;
    }
}

void Deixa(tVQTPC_Dades& m)
{
    const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
    if (m.fEstat() == eTPC_Alta && c.V_NUM_CAP != 0 && m.Reixa && m.Reixa->EstaReixaBuida()) {
        const int taula = c.V_MESA;
        tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
        tVQTPC_B::RefrescaStatusTaulaAPlanell(taula);
    }
    m.DesBloquejaPerDocumentAparcat();
}

bool JuntaAmbTaula(tVQTPC_Dades& m, int parTaulaDesti, int parNumCapDesti, int parPersones)
{
    if (!m.Bloqueja2PerDocumentAparcat(parNumCapDesti))
        return false;
    bool junt = false;
    try {
        // The lines as shown go over: the document is stored on its own table first.
        const tEstatDocumentTPV estat = m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument();
        m.PeuCalculaTotals();
        m.FerGravaDocument(estat, TextAEnter(m.pTaula), parPersones);
        junt = m.RutinaJuntarTaules(parTaulaDesti);
    } catch (...) {
        m.DesBloqueja2PerDocumentAparcat();
        throw;
    }
    m.DesBloqueja2PerDocumentAparcat();
    if (junt) {
        tVQTPC_B::RefrescaStatusTaulaAPlanell(TextAEnter(m.pTaula));
        tVQTPC_B::RefrescaStatusTaulaAPlanell(parTaulaDesti);
    }
    return junt;
}

void MouATaula(tVQTPC_Dades& m, int parTaulaNova, int parPersones)
{
    const QString abans = m.pTaula;
    m.pTaula = QString::number(parTaulaNova);
    const tEstatDocumentTPV estat = m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument();
    try {
        m.PeuCalculaTotals();
        m.FerGravaDocument(estat, parTaulaNova, parPersones);
    } catch (...) {
        m.pTaula = abans;
        throw;
    }
}

namespace {

// The row that takes one more unit of the article: a plain line of it (not on the house, not a
// menu's) with nothing hanging below it; after the first/second course separator when there is
// one. -1 for none.
int FilaQueAcceptaUnitat(tVQTPC_Dades& m, const QString& parCodi)
{
    tVQReixaTPV& g = *m.Reixa;
    const int n = g.GetRowCount();
    const QString codi = parCodi.trimmed();
    const int separador = m.LiniaSeparacioPrimersSegons();
    const int des = separador >= 0 && separador < n - 1 ? separador + 1 : 0;
    for (int r = des; r < n; ++r) {
        if (g.fGetCells(m.kColTPVCodi, r).trimmed() != codi || g.fGetCells(m.kColTPVDTO, r).trimmed() == QLatin1String("99") ||
            m.EsLiniaArticleCompostBarreja(r) || m.EsLiniaArticleCompostCombinat(r) || m.EsLiniaComponentBarrejaoCombinat(r))
            continue;
        if (r == n - 1)
            return r;
        const QString seguent = g.fGetCells(m.kColTPVCodi, r + 1).trimmed();
        if ((seguent.isEmpty() && g.fGetCells(m.kColTPVDescripcio, r + 1).trimmed().isEmpty()) ||
            (!seguent.isEmpty() && !m.EsLiniaSuplement(r + 1)))
            return r;
    }
    return -1;
}

}  // namespace

bool AfegeixArticle(tVQTPC_Dades& m, const QString& parCodi, const QString& parQuantitat, int* parFila)
{
    tVQReixaTPV& g = *m.Reixa;
    // A menu: its header starts the steps through its sections; while steps are pending the
    // article is one of its dishes.
    const bool component = !m.LiniesBarrejaATractar.isEmpty() && m.LiniaBarrejaTractada >= 0;
    const bool capcalera = !component && m.IniciaBarreja(parCodi);
    // The same article again on a plain line: one more unit there.
    if (!component && !capcalera && parQuantitat.isEmpty()) {
        const int r = FilaQueAcceptaUnitat(m, parCodi);
        if (r >= 0) {
            QString q = MonedaAText(TextAMoneda(g.fGetCells(m.kColTPVQuantitat, r)) + Money::fromInteger(1));
            g.SetRow(r);
            g.SetCol(m.kColTPVQuantitat);
            if (!m.MatriuFesValida(&g, m.kColTPVQuantitat, r, q, true))
                return false;
            if (parFila)
                *parFila = r;
            if (m.fEstat() == eTPC_Carregat)
                m.SerFEstat(eTPC_Rectificat);
            m.PeuCalculaTotals();
            m.PeuPosaTotals();
            return true;
        }
    }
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
        if (capcalera)
            m.CancelaEstatBarreja();
        return false;
    }
    if (component) {
        PosaComponentMenu(m, fila);
    } else {
        m.GestionaLiniesAddicionalsArticleEntrat();
        if (!parQuantitat.isEmpty()) {
            QString q = parQuantitat;
            g.SetCol(m.kColTPVQuantitat);
            m.MatriuFesValida(&g, m.kColTPVQuantitat, fila, q, true);
        }
    }
    // The menu moves on to its next section, but a repetitive one takes dishes until the waiter
    // steps on.
    if ((component || capcalera) && !m.EsSeccioBarrejaRepetitiva())
        SeguentSeccioMenu(m);
    if (parFila)
        *parFila = fila;
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    return true;
}

bool SeguentSeccioMenu(tVQTPC_Dades& m)
{
    if (m.LiniesBarrejaATractar.isEmpty())
        return false;
    if (!m.SeguentSeccioRepetitivaBarreja()) {
        m.CancelaEstatBarreja();
        return false;
    }
    return true;
}

bool AnteriorSeccioMenu(tVQTPC_Dades& m)
{
    return !m.LiniesBarrejaATractar.isEmpty() && m.AnteriorSeccioRepetitivaBarreja();
}

QString SeccioMenuActiva(const tVQTPC_Dades& m)
{
    if (m.LiniaBarrejaTractada < 0 || m.LiniaBarrejaTractada >= m.LiniesBarrejaATractar.size())
        return {};
    return m.LiniesBarrejaATractar.at(m.LiniaBarrejaTractada).left(3).trimmed();
}

void PosaComponentMenu(tVQTPC_Dades& m, int parFila)
{
    tVQReixaTPV& g = *m.Reixa;
    QString desc = g.fGetCells(m.kColTPVDescripcio, parFila);
    if (!desc.startsWith(QLatin1Char('*'))) {
        desc.prepend(QLatin1Char('*'));
        g.fSetCells(m.kColTPVDescripcio, parFila, desc);
    }
    // The menu's header: the nearest row above that is neither a dish of a menu nor an observation.
    int cap = parFila - 1;
    while (cap >= 0 && (m.EsLiniaComponentBarrejaoCombinat(cap) || m.EsLiniaObservacio(cap) ||
                        g.fGetCells(m.kColTPVCodi, cap).trimmed().isEmpty()))
        --cap;
    const bool repetitiva = m.EsSeccioBarrejaRepetitiva();
    const QString quantitat = cap < 0 || repetitiva ? QStringLiteral("1") : g.fGetCells(m.kColTPVQuantitat, cap);
    g.fSetCells(m.kColTPVQuantitat, parFila, quantitat);
    if (cap >= 0)
        g.fSetCells(m.kColTPVCodiCompost, parFila, g.fGetCells(m.kColTPVCodi, cap).trimmed());
    const Money preu = TextAMoneda(g.fGetCells(m.kColTPVPreu, parFila));
    g.fSetCells(m.kColTPVPreuComponent, parFila, MonedaAText(MultiplicaMoneda(TextAMoneda(quantitat), preu)));
    if (cap >= 0 && m.EsSeccioBarrejaAcumulaPreu()) {
        // The dish's price goes onto the menu's.
        g.fSetCells(m.kColTPVPreu, cap, MonedaAText(TextAMoneda(g.fGetCells(m.kColTPVPreu, cap)) + preu));
        m.PosaImportLinea(&g, cap);
    }
    // A dish of a menu has no price of its own.
    g.fSetCells(m.kColTPVPreu, parFila, QString());
    g.fSetCells(m.kColTPVImport, parFila, QString());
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
