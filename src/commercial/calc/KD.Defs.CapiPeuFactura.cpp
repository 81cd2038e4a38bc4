/*
 * Turns the collected figures of one invoice into a map of KDFAC column names and values, then
 * writes that map with one INSERT or UPDATE built from its keys. The VAT breakdown is first packed
 * into the three bands the row holds. Department sales, commission and profit are rounded and
 * capped before they enter the map. An UPDATE leaves alone a column that is missing from the map,
 * so the presence of a key matters as much as its value.
 */
#include "KD.Defs.CapiPeuFactura.h"

#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.OperacioBD.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

QVariant V(Money m)
{
    return QVariant::fromValue(m);
}

// An amount rounded to the money decimals and kept within parDigits integer digits (all nines
// beyond them, with the amount's sign).
Money Ajusta(Money parImport, int parDecimals, int parDigits)
{
    const Money r = ArrodoneixMoneda(parDecimals, parImport);
    // Scale units make 1, so one division by ten per decimal leaves the smallest step of the
    // rounded amount. With 2 decimals and 8 digits the cap is 100000000 - 0.01 = 99999999.99.
    qint64 pas = Money::Scale;
    for (int i = 0; i < parDecimals && pas > 1; ++i)
        pas /= 10;
    qint64 limit = 1;
    for (int i = 0; i < parDigits; ++i)
        limit *= 10;
    const Money maxim = Money::fromInteger(limit) - Money::fromUnits(pas);
    return r > maxim ? maxim : (r < -maxim ? -maxim : r);
}

}  // namespace

std::array<tKDBandaIva, 3> DonaBandesIvaFactura(const tKDCapiPeuFactura& d)
{
    std::array<tKDBandaIva, 3> bandes{};
    size_t n = 0;
    // Under key R a sale with a negative party number still gets no surcharge rate, while a
    // purchase does. Only the rate depends on this: a surcharge amount in the accumulators is
    // added to the band either way.
    const bool recarrec = d.ClauIvaActual.trimmed().toUpper() == u"R"
                          && (d.EstatCompraVenda == eCompra || d.NCliPro >= 0);
    // The order decides who gets a band: types 1 to 3, then 4, and 0 last. With only types 2 and 0
    // in use, band 1 holds type 2, band 2 holds type 0 and band 3 stays zero.
    for (int tipus : {1, 2, 3, 4, 0}) {
        const tAcumulatIva& s = d.Acumulats.DesglosatIva[size_t(tipus)];
        if (s.Suma.isZero() && !d.IvasEnUs[size_t(tipus)])
            continue;
        if (n >= bandes.size())
            break;
        tKDBandaIva& b = bandes[n++];
        // Type 4 carries a VAT amount only; its base and rates stay zero. Type 0 below has a base
        // but no rates.
        if (tipus == 4) {
            b.ImpIva = s.ImpIva;
        } else if (tipus == 0) {
            b.Base = s.Base;
            b.ImpIva = s.ImpIva + s.ImpRec;
        } else {
            b.TIva = d.NIvas[size_t(tpIva1 + tipus - 1)];
            b.TRe = recarrec ? d.NIvas[size_t(tpRE1 + tipus - 1)] : Money();
            b.Base = s.Base;
            b.ImpIva = s.ImpIva + s.ImpRec;
        }
    }
    return bandes;
}

void GravaCapiPeuFactura(const tKDCapiPeuFactura& d, dal::Transaction* parTransaccio,
                         bool parActualitzaDataUltimaOperacio, bool* parRepetida)
{
    if (parRepetida)
        *parRepetida = false;
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    tKDOperacioBD op(nullptr, parTransaccio);
    const bool venda = d.EstatCompraVenda == eVenda;
    const QString canal = venda ? L("C") : L("P");
    const tAcumulats& a = d.Acumulats;
    QVariantMap c;
    c.insert(L("F_CANAL"), canal);
    c.insert(L("F_SERIE"), d.Serie);
    c.insert(L("F_NUM_FAC"), d.NumFAC);
    c.insert(L("F_FECH_FAC"), d.DataFAC);
    // Just one of the two party columns enters the map, and the sign of the number is dropped.
    c.insert(venda ? L("F_NUM_CLI") : L("F_NUM_PRO"), qAbs(d.NCliPro));
    c.insert(L("F_NOM_CLPR"), d.DadesEmp.Empresa.left(40));
    c.insert(L("F_DOM_CLPR"), d.DadesEmp.Domicili.left(40));
    c.insert(L("F_LOC_CLPR"), d.DadesEmp.Localitat.left(40));
    c.insert(L("F_NIF_CLPR"), d.DadesEmp.NIF.left(14));
    c.insert(L("F_SBC_CLPR"), d.SBC);
    c.insert(L("F_SBC_CNTP"), d.SBCContrapartida);
    c.insert(L("F_NUM_FCO"), venda ? QVariant() : QVariant(d.NumFCO));
    c.insert(L("F_FECH_FCO"), venda || !d.DataFCO.isValid() ? QVariant() : QVariant(d.DataFCO));
    c.insert(L("F_IMP_IVA"), V(a.ImpIva + a.ImpRec));
    c.insert(L("F_RET_IRPF"), V(a.ImpIRPF));
    c.insert(L("F_T_IRPF"), V(d.NIvas[tpIRPF]));
    const auto bandes = DonaBandesIvaFactura(d);
    for (int i = 0; i < 3; ++i) {
        // The digit makes the band columns F_T_IVA1 to F_IMP_IVA3; F_IMP_IVA without a digit is
        // the invoice total set above.
        const QString n = QString::number(i + 1);
        c.insert(L("F_T_IVA") + n, V(bandes[size_t(i)].TIva));
        c.insert(L("F_T_RE") + n, V(bandes[size_t(i)].TRe));
        c.insert(L("F_B_IMPO") + n, V(bandes[size_t(i)].Base));
        c.insert(L("F_IMP_IVA") + n, V(bandes[size_t(i)].ImpIva));
    }
    c.insert(L("F_STATUS"), d.FacturaEstaComptabilitzada ? 0 : 1);
    c.insert(L("F_IMP_DTO"), V(a.DtoLins + a.TotDto));
    c.insert(L("F_IMP_DPP"), V(a.TotPP));
    c.insert(L("F_TOTAL"), V(a.Total));
    // A deferred invoice is pending in full, and a new one less advances and collections. A
    // changed invoice gets the column only when it has no receipts; otherwise the key is omitted
    // and the stored pending amount survives the UPDATE.
    if (d.EsDiferit) {
        c.insert(L("F_PEN_COBR"), V(a.Total));
    } else if (d.Nou) {
        c.insert(L("F_PEN_COBR"), V(a.Total - d.ImporteAnticiposUsado - d.ImporteCobrado));
    } else {
        // The invoice's own receipts: sales in KDREV, purchases in KDREC, of this party.
        const QVariantList r = op.PrimeraFila(
            venda ? L("SELECT R_SERIE FROM KDREV WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac) AND (R_FECH_FAC=:fechfac) "
                      "AND (R_NUM_CLI=:numclipro)")
                  : L("SELECT R_SERIE FROM KDREC WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac) AND (R_FECH_FAC=:fechfac) "
                      "AND (R_NUM_PRO=:numclipro)"),
            {{L("serie"), d.Serie}, {L("numfac"), d.NumFAC}, {L("fechfac"), d.DataFAC}, {L("numclipro"), qAbs(d.NCliPro)}});
        if (r.isEmpty())
            c.insert(L("F_PEN_COBR"), V(a.Total));
    }
    c.insert(L("F_FOR_PAGO"), d.ForPago.left(7));
    c.insert(L("F_DIAPAGOA"), d.DiaPagoA);
    c.insert(L("F_DIAPAGOB"), d.DiaPagoB);
    const int decimals = th ? qBound(0, TextAEnter(ValorOpcio(th, L("I_DEC_MON"))), 4) : 2;
    QStringList especials;
    for (const char* camp : {"I_DEP_TRA", "I_DEP_EMB", "I_DEP_SUP"}) {
        const QString v = th ? ValorOpcio(th, L(camp)).trimmed() : QString();
        // Going through a number makes "03" and "3" equal, so the comparison with the department
        // index below works.
        if (!v.isEmpty())
            especials.append(QString::number(TextAEnter(v)));
    }
    for (int dep = 0; dep < 10; ++dep) {
        Money import = d.Explotacio[size_t(dep)];
        // The invoice discount lowers every department except the special ones: 200.00 with a DTO
        // of 10 becomes 180.00. The discount is rounded before it is subtracted.
        if (!d.DTO.isZero() && !especials.contains(QString::number(dep))) {
            const Money dte = PercentatgeArrodonit(import, d.DTO, 2);
            import = ArrodoneixA2Decimals(import - dte);
        }
        c.insert(L("F_IMP_DEP") + QString::number(dep), V(Ajusta(import, decimals, 10)));
    }
    c.insert(L("F_REM_BCO"), d.Banc * 100);
    c.insert(L("F_NUM_VEN"), d.Venedor);
    c.insert(L("F_IMP_COMI"), V(Ajusta(d.Comissio, decimals, 8)));
    c.insert(L("F_IMP_BEN"), V(Ajusta(d.Benefici, decimals, 8)));

    // Columns and parameters come from this one list, so they pair up in the INSERT, and each
    // parameter name equals its key in the map.
    QStringList noms = c.keys();
    if (d.Nou) {
        QStringList params;
        for (const QString& n : noms)
            params.append(L(":") + n);
        const QString sql = L("INSERT INTO KDFAC (") + noms.join(u',') + L(") VALUES (") + params.join(u',') + L(")");
        dal::DbError e;
        if (!op.Intenta(sql, c, e)) {
            // Set before the throw, so the caller can read it after catching the exception.
            if (parRepetida)
                *parRepetida = EsClauRepetidaBD(e, op.Motor());
            LlencaErrorBD(sql, e);
        }
    } else {
        QStringList sets;
        // The key columns are not assigned, but their values stay in the map because the WHERE
        // clause binds them.
        for (const QString& n : noms)
            if (n != u"F_CANAL" && n != u"F_SERIE" && n != u"F_NUM_FAC")
                sets.append(n + L("=:") + n);
        op.Executa(L("UPDATE KDFAC SET ") + sets.join(u',')
                       + L(" WHERE (F_CANAL=:F_CANAL) AND (F_SERIE=:F_SERIE) AND (F_NUM_FAC=:F_NUM_FAC)"),
                   c);
        if (op.FilesAfectades() == 0)
            throw Exception(L("KDFAC: no existe la factura ") + d.Serie + u'-' + QString::number(d.NumFAC));
    }
    op.Confirma();
    if (parActualitzaDataUltimaOperacio)
        ActualitzaDataUltimaOperacio(venda ? 1 : 0, qAbs(d.NCliPro), th);
}
