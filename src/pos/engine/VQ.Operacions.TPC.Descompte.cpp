/*
 * Prices and writes the general-discount lines of a sale document and tells them from ordinary
 * lines. The functions don't call one another: the VAT type found by TipusIvaDescompteGeneral is
 * an argument of ImportDescompte, and both results are arguments of EscriuLiniaDescompte. They
 * share the document's grid and totals, so ImportDescompte recalculates the totals before reading
 * them and EscriuLiniaDescompte after changing the rows.
 */
#include "VQ.Operacions.TPC.Descompte.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <algorithm>

namespace tpcdto {

bool EsLiniaDescompteGeneral(const QString& parCodi, const QString& parDescripcio)
{
    if (parCodi.trimmed() != u"0")
        return false;
    for (int text : {57101, 51026}) {
        const QString inici = DonaTextIdioma(text);
        // Every string starts with an empty one, so without this test an empty text would turn
        // each line with code 0 into a discount.
        if (!inici.isEmpty() && parDescripcio.startsWith(inici))
            return true;
    }
    return false;
}

QString TipusIvaDescompteGeneral(const tVQTPC_Dades& m, int parFila)
{
    const tVQReixaTPV& g = *m.Reixa;
    QString tipus;
    for (int r = 0; r < parFila && r < g.GetRowCount(); ++r) {
        const QString t = g.fGetCells(m.kColTPVIVA, r).trimmed();
        if (t == u"1")
            return t;
        if (!t.isEmpty() && t != u"0")
            tipus = t;
    }
    return tipus;
}

Money ImportDescompte(tVQTPC_Dades& m, int parPercentatge, const QString& parTipusIva)
{
    const int percentatge = std::clamp(parPercentatge, 0, 100);
    m.PeuCalculaTotals();
    // A total of 45.00 at 10 percent gives 450.00 and then 4.50.
    Money import = ArrodoneixA2Decimals(MultiplicaMoneda(m.Acumulats.Total, Money::fromInteger(percentatge)));
    import = ArrodoneixA2Decimals(DivideixMoneda(import, Money::fromInteger(100)));
    if (m.DadesEmpresa.TipusOperacio == etdTPV_Ticket)
        return import;
    // A delivery note or invoice: prices without VAT unless the tariff's carry it.
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const QString tarifa = m.VQRetornaNumeroTarifa(false).trimmed();
    const int t = TextAEnter(tarifa);
    bool treu = false;
    // Tariff 0 loses the VAT outright, 1 to 5 only when their prices carry none, and another value
    // keeps it.
    if (tarifa == u"0")
        treu = true;
    else if (t >= 1 && t <= 5)
        treu = !PreuAmbIvaSegonsTarifa(NivellTarifaTPV(t), th);
    if (treu && th)
        import = TreuIvaEmpresa(NormalitzaTipusIva(TextAEnter(parTipusIva)), DonaDecimalsPreu(th), th, import);
    return import;
}

void EscriuLiniaDescompte(tVQTPC_Dades& m, int parFila, const QString& parDescripcio, const QString& parTipusIva,
                          const Money& parImport)
{
    tVQReixaTPV& g = *m.Reixa;
    g.fSetCells(m.kColTPVCodi, parFila, QStringLiteral("0"));
    g.fSetCells(m.kColTPVDescripcio, parFila, parDescripcio);
    g.fSetCells(m.kColTPVIVA, parFila, parTipusIva);
    g.fSetCells(m.kColTPVQuantitat, parFila, QStringLiteral("-1"));
    g.fSetCells(m.kColTPVPreu, parFila, MonedaAText(parImport));
    // PosaImportLinea gets only the grid and the row, so the cells must be filled first.
    m.PosaImportLinea(&g, parFila);
    // The discount lowers the discounted net price of every line above it.
    for (int r = 0; r <= parFila; ++r)
        m.CalculaBeneficiiComissio(r);
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
}

}  // namespace tpcdto
