#include "VQ.Operacions.TPT.Venda.h"
#include "VQ.Operacions.TPC.Descompte.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <algorithm>

namespace tpt {

namespace {
QString ValorINIText(const QString& parCamp)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return {};
    return GLOB().ThreadPrincipal->ValorINI(parCamp).toString().trimmed();
}
}  // namespace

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

tResultatTaula ObreTaula(tVQTPC_Dades& m, int parTaula, int parVenedor, int parPersones, bool* parBloquejatAltraUsuari,
                         bool parForaDelPlanol)
{
    if (parBloquejatAltraUsuari)
        *parBloquejatAltraUsuari = false;
    // A lock still held from an earlier document would be taken for this one's.
    m.DesBloquejaPerDocumentAparcat();
    if (parTaula <= 0)
        return tResultatTaula::NoExisteix;
    // The keyboard window's load: another waiter's document refused with its message, the grid filled as the
    // document was stored, the totals and the customer display.
    switch (m.FerCarregaDocumentSegonsTaulaoClient(tTPCF_Igual, parTaula, -1, 0)) {
    case rcTPC_Carregat: {
        const tEstatDocumentTPV estat = m.EstatDocument();
        // A paid bill takes no lock: it is shown until the table is freed.
        if (estat == etCobrat)
            return tResultatTaula::Cobrada;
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
    if (!parForaDelPlanol && EstatTaulaAlPlanol(m, parTaula) == tEstatPlanol::ForaDelPlanol)
        return tResultatTaula::NoExisteix;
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

tEstatPlanol EstatTaulaAlPlanol(tVQTPC_Dades& m, int parTaula, int* parPersones)
{
    if (parPersones)
        *parPersones = 0;
    if (parTaula > 0 && m.SincronitzaKDMES_M(parTaula)) {
        if (parPersones)
            *parPersones = m.CacheMES_M.fBuscaValorOpcio(QStringLiteral("M_PERSONAS")).toInt();
        return tEstatPlanol::AlPlanol;
    }
    dal::Query q(tVQTPC_B::Connexio(), QStringLiteral("SELECT COUNT(*) FROM KDMES WHERE M_TIPO_REG='M'"));
    const bool planol = q.Open() && !q.Eof() && q.Value(0).toInt() > 0;
    q.Close();
    return planol ? tEstatPlanol::ForaDelPlanol : tEstatPlanol::SensePlanol;
}

QString SerieTiquet(tVQTPC_Dades& m)
{
    const QString agrupa = ValorINIText(QStringLiteral("I_FACT_TIC")).toUpper();
    const QString serie = ValorINIText(QStringLiteral("I_SER_FACT"));
    if (agrupa == QLatin1String("G"))
        return {};
    if (agrupa == QLatin1String("I") && !serie.isEmpty())
        return serie;
    QString s;
    if (m.pVenedorCambrerDocument >= 0 && m.SincronitzaKDVEN(m.pVenedorCambrerDocument) && m.SincronitzaKDCLI(0) &&
        !m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_NUM_VEN")).isNull())
        s = m.CacheVEN.fBuscaValorOpcio(QStringLiteral("V_SER_FAC")).toString().trimmed();
    if (s.isEmpty() && m.SincronitzaKDCLI(0))
        s = m.CacheCLI.fBuscaValorOpcio(QStringLiteral("C_SER_FAC")).toString().trimmed();
    return s;
}

void IniciaTiquetSenseTaula(tVQTPC_Dades& m, int parVenedor)
{
    m.DesBloquejaPerDocumentAparcat();
    m.PosaTotEnBlanc();
    m.pTaula.clear();
    m.pVenedorCambrerDocument = parVenedor;
    m.DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    m.DadesEmpresa.SerieFactura = SerieTiquet(m);
    m.DocumentAparcat.Capcalera.V_SER_FAC = m.DadesEmpresa.SerieFactura;
    m.DocumentAparcat.Capcalera.V_ESTADO = etOcupat;
    m.Reixa->SetRowCount(0);
    m.Reixa->SetRowCount(1);
    m.SerFEstat(eTPC_Alta);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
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

bool EsLiniaPenjada(tVQTPC_Dades& m, int r)
{
    return m.EsLiniaObservacio(r) || m.EsLiniaComponentBarrejaoCombinat(r) || m.EsLiniaSuplement(r);
}

// The row that takes one more unit of the article: a plain line of it (not on the house, not a
// menu's) with nothing hanging below it, whose price is known. With a first/second course
// separator, the block of the current row (the second courses when there is none). -1 for none.
int FilaQueAcceptaUnitat(tVQTPC_Dades& m, const QString& parCodi, int parFilaActual)
{
    tVQReixaTPV& g = *m.Reixa;
    const int n = g.GetRowCount();
    const QString codi = parCodi.trimmed();
    const int separador = m.LiniaSeparacioPrimersSegons();
    int des = 0, fins = n;
    if (separador >= 0 && separador < n) {
        if (parFilaActual >= 0 && parFilaActual < separador)
            fins = separador;
        else
            des = separador;
    }
    for (int r = des; r < fins; ++r) {
        if (g.fGetCells(m.kColTPVCodi, r).trimmed() != codi || g.fGetCells(m.kColTPVDTO, r).trimmed() == QLatin1String("99") ||
            m.EsLiniaArticleCompostBarreja(r) || m.EsLiniaArticleCompostCombinat(r) || m.EsLiniaComponentBarrejaoCombinat(r))
            continue;
        bool pren = r == fins - 1;
        if (!pren) {
            const QString seguent = g.fGetCells(m.kColTPVCodi, r + 1).trimmed();
            pren = (seguent.isEmpty() && g.fGetCells(m.kColTPVDescripcio, r + 1).trimmed().isEmpty()) ||
                   (!seguent.isEmpty() && !m.EsLiniaSuplement(r + 1));
        }
        if (pren)
            return r;
    }
    return -1;
}

}  // namespace

bool PreuIndefinit(tVQTPC_Dades& m, const QString& parCodi)
{
    m.SincronitzaKDART(parCodi.trimmed());
    const QString tarifa = m.VQRetornaNumeroTarifa(m.DadesEmpresa.TipusOperacio == etdTPV_Ticket).trimmed();
    if (tarifa.isEmpty())
        return true;
    const char* columna = nullptr;
    if (tarifa == u"0")
        columna = "A_P_COMPRA";
    else if (tarifa == u"1" || tarifa == u"4")
        columna = "A_P_VENTA1";
    else if (tarifa == u"2" || tarifa == u"5")
        columna = "A_P_VENTA2";
    else if (tarifa == u"3")
        columna = "A_P_VENTA3";
    if (!columna)
        return false;
    const QVariant v = m.CacheART.fBuscaValorOpcio(QString::fromLatin1(columna));
    return !v.isValid() || v.isNull();
}

bool ArticleEsDeLaSeccio(tVQTPC_Dades& m, const QString& parCodi, const QString& parSeccio)
{
    const QString seccio = parSeccio.trimmed();
    if (seccio.isEmpty() || !m.SincronitzaKDART(parCodi.trimmed()))
        return false;
    for (const char* camp : {"A_SECCION", "A_SECA1", "A_SECA2", "A_SECA3", "A_SECA4", "A_SECA5"}) {
        const QVariant v = m.CacheART.fBuscaValorOpcio(QString::fromLatin1(camp));
        if (v.isValid() && !v.isNull() && v.toString().trimmed() == seccio)
            return true;
    }
    return false;
}

int FilaAnteriorLiniaNova(tVQTPC_Dades& m, int parFilaActual)
{
    tVQReixaTPV& g = *m.Reixa;
    const int ultima = g.GetRowCount() - 1;
    if (parFilaActual < 0 || parFilaActual >= ultima)
        return ultima;
    int r = parFilaActual;
    if (m.EsLiniaObservacio(r + 1))
        ++r;
    if (r < ultima && m.EsLiniaComponentBarrejaoCombinat(r + 1))
        ++r;
    if (r < ultima && m.EsLiniaSuplement(r + 1))
        ++r;
    int arribada = r;
    while (arribada < ultima && EsLiniaPenjada(m, arribada))
        ++arribada;
    if (arribada != r) {
        if (arribada == ultima)
            r = EsLiniaPenjada(m, arribada) ? arribada : arribada - 1;
        else
            r = arribada - 1;
    }
    return std::max(r, 0);
}

bool AfegeixArticle(tVQTPC_Dades& m, const QString& parCodi, const QString& parQuantitat, int* parFila,
                    tEntradaArticle* parEntrada)
{
    tVQReixaTPV& g = *m.Reixa;
    tEntradaArticle senseEntrada;
    tEntradaArticle& e = parEntrada ? *parEntrada : senseEntrada;
    e.LiniaNova = e.PreuAEntrar = e.DemanaPes = false;
    const bool pesar = e.PesAutomatic && m.TeBascula;
    // A menu: its header starts the steps through its sections; while steps are pending the
    // article is one of its dishes.
    const bool component = !m.LiniesBarrejaATractar.isEmpty() && m.LiniaBarrejaTractada >= 0;
    const bool capcalera = !component && m.IniciaBarreja(parCodi);
    // The same article again on a plain line: one more unit there, unless its price is typed
    // line by line or the scale weighs each one.
    if (!component && !capcalera && parQuantitat.isEmpty()) {
        int r = FilaQueAcceptaUnitat(m, parCodi, e.FilaActual);
        if (r >= 0 && (pesar || PreuIndefinit(m, parCodi)))
            r = -1;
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
    const int files = g.GetRowCount();
    // An empty grid takes the line on its one row; otherwise it goes below the waiter's line and
    // what hangs from it (at the end when the waiter is not in the grid). An empty row is the
    // first/second course separator: it is never filled.
    const bool unaBuida = files == 0 || (files == 1 && g.EstaFilaBuida(0));
    int fila = 0;
    if (unaBuida) {
        g.SetRowCount(1);
    } else {
        fila = FilaAnteriorLiniaNova(m, e.FilaActual) + 1;
        g.InsertaFila(fila);
    }
    g.SetRow(fila);
    g.SetCol(m.kColTPVCodi);
    QString codi = parCodi;
    if (!m.MatriuFesValida(&g, m.kColTPVCodi, fila, codi, true)) {
        if (!unaBuida) {
            g.EsborraFiles(fila, fila);
        } else {
            for (int c = 0; c < g.GetColCount(); ++c)
                g.fSetCells(c, fila, QString());
        }
        if (capcalera)
            m.CancelaEstatBarreja();
        return false;
    }
    e.LiniaNova = true;
    if (component) {
        PosaComponentMenu(m, fila);
    } else {
        // A price the article does not have is typed by the waiter (the cell holds a blank).
        e.PreuAEntrar = g.fGetCells(m.kColTPVPreu, fila) == QLatin1String(" ");
        e.DemanaPes = pesar;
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
    const Money aportacio = MultiplicaMoneda(TextAMoneda(quantitat), preu);
    g.fSetCells(m.kColTPVPreuComponent, parFila, MonedaAText(aportacio));
    // The dish's price times its quantity goes onto the menu's, spread over the menu's units, as
    // the re-pricing of the lines does.
    if (cap >= 0 && m.EsSeccioBarrejaAcumulaPreu())
        m.AcumulaPreuAlMenu(cap, aportacio);
    // A dish of a menu has no price of its own.
    g.fSetCells(m.kColTPVPreu, parFila, QString());
    g.fSetCells(m.kColTPVImport, parFila, QString());
}

namespace {
// A dish of a menu whose section adds its price to the menu's is going: the menu loses what the
// dish put on it (the dish's share, spread over the menu's units).
void TreuPreuComponentDelMenu(tVQTPC_Dades& m, int parFila)
{
    tVQReixaTPV& g = *m.Reixa;
    int cap = parFila - 1;
    while (cap >= 0 && (m.EsLiniaComponentBarrejaoCombinat(cap) || m.EsLiniaObservacio(cap)))
        --cap;
    if (cap < 0)
        return;
    const QString menu = g.fGetCells(m.kColTPVCodi, cap).trimmed();
    if (menu.isEmpty() ||
        !tVQTPC_B::ComprovarSiBarrejaAcumulaPreu(menu, TextAEnter(g.fGetCells(m.kColTPVSeccio, parFila))))
        return;
    m.AcumulaPreuAlMenu(cap, -TextAMoneda(g.fGetCells(m.kColTPVPreuComponent, parFila)));
}
}  // namespace

bool TreuUnitat(tVQTPC_Dades& m, int parFila, const std::function<bool()>& parConfirmaSeparador)
{
    tVQReixaTPV& g = *m.Reixa;
    // The one empty row of an empty grid has nothing to remove.
    if (parFila < 0 || parFila >= g.GetRowCount() || (g.GetRowCount() == 1 && g.EstaFilaBuida(parFila)))
        return false;
    const QString codi = g.fGetCells(m.kColTPVCodi, parFila).trimmed();
    const Money q = TextAMoneda(g.fGetCells(m.kColTPVQuantitat, parFila));
    const Money u = Money::fromInteger(1);
    auto esborra = [&](int primera, int darrera) {
        g.EsborraFiles(primera, darrera);
        if (g.GetRowCount() == 0)
            g.SetRowCount(1);
    };
    const bool component = m.EsLiniaComponentBarrejaoCombinat(parFila);
    if (m.EsLiniaObservacio(parFila) || (component && q <= u && q >= -u)) {
        if (component && m.LiniaBarrejaTractada > 0)
            --m.LiniaBarrejaTractada;
        if (component)
            TreuPreuComponentDelMenu(m, parFila);
        esborra(parFila, parFila);
    } else if (!codi.isEmpty()) {
        if (codi == QLatin1String("0") && q == -u) {
            // A discount line.
            esborra(parFila, parFila);
        } else {
            // One whole unit towards 0; less than one unit left is none.
            Money nova;
            const qint64 enters = q.units() / Money::Scale;  // towards 0
            if (enters != 0)
                nova = Money::fromInteger(enters > 0 ? enters - 1 : enters + 1);
            if (!nova.isZero()) {
                QString t = MonedaAText(nova);
                g.SetRow(parFila);
                g.SetCol(m.kColTPVQuantitat);
                if (!m.MatriuFesValida(&g, m.kColTPVQuantitat, parFila, t, true))
                    return false;
                // The check of a dish's quantity moves the menu's price with the dish's (re-pricing
                // every line instead would start the menu's own price again from 0).
            } else {
                if (component)
                    TreuPreuComponentDelMenu(m, parFila);
                g.fSetCells(m.kColTPVQuantitat, parFila, QStringLiteral("0"));
                int darrera = parFila;
                if (!m.EsLiniaSuplement(parFila))
                    while (darrera + 1 < g.GetRowCount() && !g.EstaFilaBuida(darrera + 1) && EsLiniaPenjada(m, darrera + 1))
                        ++darrera;
                esborra(parFila, darrera);
                if (!m.LiniesBarrejaATractar.isEmpty())
                    m.CancelaEstatBarreja();
            }
        }
    } else {
        // A row without code: the empty course separator goes only when confirmed.
        if (parFila == m.LiniaSeparacioPrimersSegons() && g.fGetCells(m.kColTPVDescripcio, parFila).trimmed().isEmpty() &&
            !(parConfirmaSeparador && parConfirmaSeparador()))
            return false;
        esborra(parFila, parFila);
    }
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    return true;
}

bool SeparaUnitat(tVQTPC_Dades& m, int parFila, int* parNova)
{
    tVQReixaTPV& g = *m.Reixa;
    const int base = m.BuscaLiniaArticleBase(parFila);
    if (base < 0)
        return false;
    const qint64 enters = TextAMoneda(g.fGetCells(m.kColTPVQuantitat, base)).units() / Money::Scale;
    if (enters < 2)
        return false;
    const QString codi = g.fGetCells(m.kColTPVCodi, base).trimmed();
    g.fSetCells(m.kColTPVQuantitat, base, QString::number(enters - 1));
    m.PosaImportLinea(&g, base);
    const int nova = FilaAnteriorLiniaNova(m, base) + 1;
    g.InsertaFila(nova);
    g.SetRow(nova);
    g.SetCol(m.kColTPVCodi);
    QString text = codi;
    if (!m.MatriuFesValida(&g, m.kColTPVCodi, nova, text, true)) {
        g.EsborraFiles(nova, nova);
        g.fSetCells(m.kColTPVQuantitat, base, QString::number(enters));
        m.PosaImportLinea(&g, base);
        return false;
    }
    for (int c : {m.kColTPVUbicacio, m.kColTPVIVA, m.kColTPVDTO, m.kColTPVPreu, m.kColTPVSeccio})
        g.fSetCells(c, nova, g.fGetCells(c, base));
    g.fSetCells(m.kColTPVQuantitat, nova, QStringLiteral("1"));
    m.PosaImportLinea(&g, nova);
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    if (parNova)
        *parNova = nova;
    return true;
}

QString TipusIvaLiniaDescompte(const tVQTPC_Dades& m, int parFila)
{
    const tVQReixaTPV& g = *m.Reixa;
    for (int r = 0; r < parFila && r < g.GetRowCount(); ++r)
        if (g.fGetCells(m.kColTPVIVA, r).trimmed() == QLatin1String("1"))
            return QStringLiteral("1");
    return parFila > 0 ? g.fGetCells(m.kColTPVIVA, parFila - 1).trimmed() : QString();
}

void PreparaLiniaDescompte(tVQTPC_Dades& m, int parFila, const QString& parDescripcio)
{
    tVQReixaTPV& g = *m.Reixa;
    g.fSetCells(m.kColTPVCodi, parFila, QStringLiteral("0"));
    g.fSetCells(m.kColTPVDescripcio, parFila, parDescripcio);
    g.fSetCells(m.kColTPVIVA, parFila, TipusIvaLiniaDescompte(m, parFila));
    g.fSetCells(m.kColTPVQuantitat, parFila, QStringLiteral("-1"));
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
}

Money ImportDescompte(tVQTPC_Dades& m, int parPercentatge, const QString& parTipusIva)
{
    return tpcdto::ImportDescompte(m, parPercentatge, parTipusIva);
}

bool AplicaLiniaDescompte(tVQTPC_Dades& m, int parFila, int parPercentatge, const QString& parDescripcio)
{
    tVQReixaTPV& g = *m.Reixa;
    if (parPercentatge <= 0 || parFila < 0 || parFila >= g.GetRowCount())
        return false;
    // The line itself counts nothing in the total it is taken from.
    g.fSetCells(m.kColTPVPreu, parFila, QString());
    g.fSetCells(m.kColTPVImport, parFila, QString());
    const QString iva = TipusIvaLiniaDescompte(m, parFila);
    const Money import = ImportDescompte(m, parPercentatge, iva);
    tpcdto::EscriuLiniaDescompte(m, parFila, parDescripcio, iva, import);
    return true;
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
