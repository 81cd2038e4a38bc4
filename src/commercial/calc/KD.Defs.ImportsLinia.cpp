/*
 * Turns the columns of a document line or invoice, or plain values, into amounts: line, net,
 * commission, discount, VAT, surcharge and withholding. The row functions read through tKDFila, so
 * they work alike on a query (tKDFilaQuery) and on other kinds of row. DonaImportLinia is the base
 * that DonaImportLiniaNet and DonaImportLiniaEspecial build on. Results depend on where rounding
 * happens, to cents or to the company's price decimals, so steps cannot be merged or reordered
 * without changing totals. The last two functions query the database for a customer's or an
 * invoice's withholding.
 */
#include "KD.Defs.ImportsLinia.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace {

const Money k100 = Money::fromInteger(100);

bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v);
}

// A missing, null or unreadable column counts as 0, so the calculations below do not report a
// column that is not there.
Money M(const tKDFila& fila, const char* camp)
{
    return VariantAMoneda(fila.Valor(QLatin1String(camp)));
}

QString T(const tKDFila& fila, const char* camp)
{
    const QVariant v = fila.Valor(QLatin1String(camp));
    return EsNul(v) ? QString() : v.toString();
}

// 1 - percentage / 100.
Money UMenysPercentatge(Money percentatge)
{
    // The quotient keeps four decimals, so a percentage counts to two: 12.345 becomes 0.1234 (tie
    // to even) and the factor 0.8766.
    return Money::fromInteger(1) - DivideixMoneda(percentatge, k100);
}

// The stored line discount as the line amount counts it: the whole part, 99 as 100.
int DescompteLinia(const tKDFila& fila)
{
    return AjustaDescompte(PartEnteraDescompte(M(fila, "L_DTO")));
}

// On these channels neither the line discount nor the general one is applied.
bool EsCanalIntern(const QString& canal)
{
    return canal == QLatin1String("MA") || canal == QLatin1String("OS") || canal == QLatin1String("OC");
}

bool EsFilaDepartamentEspecial(const tKDFila& fila, tZ72DadesDeThread* thread)
{
    const QVariant seccio = fila.Valor(QStringLiteral("L_SECCION"));
    return !EsNul(seccio)
           && EsDepartamentEspecial(seccio.toInt(), DonaTipusIvaLinia(fila.Valor(QStringLiteral("L_TIPO_IVA"))), thread);
}

}  // namespace

bool tKDFilaQuery::Oberta() const
{
    return fQuery && fQuery->Active() && !fQuery->Eof();
}

QVariant tKDFilaQuery::Valor(const QString& camp) const
{
    // An unknown column gives an invalid value, not an error; TeCamp tells it from a null one. The
    // position in the query is not checked here, hence the Oberta tests in the callers.
    if (!fQuery || fQuery->FieldIndex(camp) < 0)
        return QVariant();
    return fQuery->Value(camp);
}

bool tKDFilaQuery::TeCamp(const QString& camp) const
{
    return fQuery && fQuery->FieldIndex(camp) >= 0;
}

int AjustaDescompte(int descompte)
{
    // Makes a stored 99 mean a free line; 98 stays 98.
    return descompte == 99 ? 100 : descompte;
}

int PartEnteraDescompte(Money descompte)
{
    // Integer division cuts the decimals: 12.75 gives 12, and 99.99 gives 99, which
    // AjustaDescompte then turns into 100.
    return int(descompte.units() / Money::Scale);
}

// The general discount counts only for tariff 5, with its decimals, while the line discount loses
// them. Quantity 3 at 9.99 with 10.5 and a general 5: 29.97, less 10 % is 26.97, then 25.62 on
// tariff 5.
Money CalculaImportLinia(int tarifa, Money quantitat, Money preu, Money descompte, Money descompteGeneral)
{
    const int p = AjustaDescompte(PartEnteraDescompte(descompte));
    if (p == 100)
        return Money();
    const Money brut = MultiplicaMoneda(quantitat, preu);
    // What is left after each discount, rounded once to cents.
    Money net = PercentatgeArrodonit(brut, k100 - Money::fromInteger(p), 2);
    if (tarifa == 5)
        net = PercentatgeArrodonit(net, k100 - descompteGeneral, 2);
    return net;
}

// Discounts the unit price to the price decimals, so price times quantity can differ from
// CalculaImportLinia. With two decimals, 0.33 less 10 % is 0.30, or 30.00 for 100 units, against
// 29.70 there.
Money CalculaPreuAmbDescompte(int tarifa, tZ72DadesDeThread* thread, Money preu, Money descompte,
                              Money descompteGeneral)
{
    const int p = AjustaDescompte(PartEnteraDescompte(descompte));
    if (p == 100)
        return Money();
    const int decimals = DonaDecimalsPreu(thread);
    preu = ArrodoneixMoneda(decimals, preu - DivideixMoneda(preu * p, k100));
    if (tarifa == 5)
        preu = ArrodoneixMoneda(decimals, MultiplicaMoneda(preu, UMenysPercentatge(descompteGeneral)));
    return preu;
}

Money CalculaImportComponent(int merma, tZ72DadesDeThread* thread, Money quantitat, Money preu)
{
    // (q + waste * q / 100) * price, exactly, then cut at the fourth decimal.
    const __int128 n = __int128(quantitat.units()) * (100 + merma) * preu.units();
    // The product is formed in 128 bits before the one division, so nothing overflows or is lost
    // earlier. Quantity 1.5, waste 5 and price 1.2345 make 1.9443375, cut to 1.9443.
    const Money valor = Money::fromUnits(qint64(n / (__int128(100) * Money::Scale)));
    // Without a context, or with the setting null, the amount is rounded to 0 decimals.
    int decimals = 0;
    if (thread) {
        const QVariant v = thread->ValorINI(QStringLiteral("I_DEC_PREC"));
        decimals = EsNul(v) ? 0 : TextAEnter(v.toString());
    }
    return ArrodoneixMoneda(decimals, valor);
}

Money DonaImportLinia(const tKDFila& fila, bool nomesUnitat, tZ72DadesDeThread* thread, int columnaPreu)
{
    if (!thread || !fila.Oberta())
        return Money();
    Money preu = M(fila, "L_P_UNIT");
    const QString canal = T(fila, "L_CANAL");
    const QString codi = T(fila, "L_CODIGO").trimmed();
    // Adds VAT to the price only for sales rows of series "_" with a real article code (neither
    // empty nor "0") whose price column includes VAT. It comes before the quantity, so the VAT is
    // rounded per unit.
    if (canal.startsWith(u'C') && T(fila, "L_SERIE") == QLatin1String("_") && codi != QLatin1String("0")
        && !codi.isEmpty() && PreuAmbIvaSegonsColumna(columnaPreu, thread))
        preu = AfegeixIvaEmpresa(DonaTipusIvaLinia(fila.Valor(QStringLiteral("L_TIPO_IVA"))), thread, preu);
    // The amount is rounded to cents before the discount, then to the price decimals; a unit price
    // goes into the discount as it is.
    Money valor = nomesUnitat ? preu : ArrodoneixA2Decimals(MultiplicaMoneda(M(fila, "L_CANTIDAD"), preu));
    if (!EsCanalIntern(canal))
        valor = ArrodoneixMoneda(DonaDecimalsPreu(thread),
                                 MultiplicaMoneda(valor, UMenysPercentatge(Money::fromInteger(DescompteLinia(fila)))));
    return valor;
}

Money DonaImportLiniaNet(const tKDFila& fila, bool nomesUnitat, tZ72DadesDeThread* thread, int columnaPreu)
{
    Money valor = DonaImportLinia(fila, nomesUnitat, thread, columnaPreu);
    if (!thread || !fila.Oberta())
        return valor;
    const int decimals = DonaDecimalsPreu(thread);
    const QString canal = T(fila, "L_CANAL");
    const Money general = M(fila, "L_DTO_GEN");
    const QVariant client = fila.Valor(QStringLiteral("L_NUM_CLI"));
    const bool ambClient = !EsNul(client) && client.toLongLong() != 0;
    // The general discount skips internal channels, special departments and "C4" rows whose
    // customer is null or 0.
    if (!EsCanalIntern(canal) && !general.isZero() && (canal != QLatin1String("C4") || ambClient)
        && !EsFilaDepartamentEspecial(fila, thread))
        valor = ArrodoneixMoneda(decimals, MultiplicaMoneda(valor, UMenysPercentatge(general)));
    // Needed when no general discount was applied: an internal row's amount or unit price has not
    // been rounded to the price decimals yet.
    return ArrodoneixMoneda(decimals, valor);
}

Money DonaImportLiniaEspecial(const tKDFila& fila, bool nomesUnitat, tZ72DadesDeThread* thread, int columnaPreu)
{
    if (!thread || !fila.Oberta() || EsNul(fila.Valor(QStringLiteral("L_SECCION"))))
        return Money();
    // Special lines carry no general discount. DonaImportLiniaNet returns them too, so adding both
    // results counts them twice.
    return EsFilaDepartamentEspecial(fila, thread) ? DonaImportLinia(fila, nomesUnitat, thread, columnaPreu) : Money();
}

Money CalculaImportComissio(int tipus, const tKDFila& fila, tZ72DadesDeThread* thread)
{
    if (!fila.Oberta())
        return Money();
    // The group only decides whether there is a commission base at all: section 1234 gives 12,
    // while section 99 gives 0 and so no base.
    const int grup = PreuVenda3EsDescompte(thread)
                         ? int(fila.Valor(QStringLiteral("A_SECCION")).toLongLong() / 100)
                         : PartEnteraDescompte(M(fila, "A_MAR_PV3"));
    if (grup <= 0)
        return Money();
    const Money g = EsFilaDepartamentEspecial(fila, thread) ? Money() : M(fila, "L_DTO_GEN");
    const Money quantitat = M(fila, "L_CANTIDAD");
    const Money preu = M(fila, "L_P_UNIT");
    const Money preuNet = MultiplicaMoneda(
        MultiplicaMoneda(UMenysPercentatge(Money::fromInteger(DescompteLinia(fila))), preu), UMenysPercentatge(g));
    // Price 10, discounts 10 and 5, quantity 2 and A_P_C_PROM 6: type 1 ignores the discounts
    // (20.00), type 2 applies them (17.10), type 3 also takes off the cost (5.10) and can be
    // negative.
    switch (tipus) {
    case 1: return ArrodoneixA2Decimals(MultiplicaMoneda(quantitat, preu));
    case 2: return ArrodoneixA2Decimals(MultiplicaMoneda(preuNet, quantitat));
    case 3: return ArrodoneixA2Decimals(MultiplicaMoneda(preuNet - M(fila, "A_P_C_PROM"), quantitat));
    default: return Money();
    }
}

Money DonaImportSuplitsFactura(const tKDFila& factura, tZ72DadesDeThread* thread)
{
    const QString n = ValorOpcio(thread, QStringLiteral("I_DEP_SUP")).trimmed();
    if (TextAEnter(n) == 0)
        return Money();
    // The setting's text is the column's suffix, so "3" reads F_IMP_DEP3; 0 or empty means no such
    // department.
    const QString camp = QStringLiteral("F_IMP_DEP") + n;
    if (!factura.TeCamp(camp))
        throw Exception(QStringLiteral("Campo %1 no encontrado").arg(camp));
    return VariantAMoneda(factura.Valor(camp));
}

Money CalculaImportDescomptes(int tipusIva, tZ72DadesDeThread* thread, Money import, Money descompteGeneral,
                              Money descomptePP)
{
    Q_UNUSED(tipusIva);
    Q_UNUSED(thread);
    if (import.isZero())
        return Money();
    // The second discount works on what the first leaves: 200 with 10 and 5 gives 20 + 9 = 29.
    const Money g = PercentatgeArrodonit(import, descompteGeneral, 2);
    return ArrodoneixA2Decimals(g + PercentatgeArrodonit(import - g, descomptePP, 2));
}

Money CalculaImportIvaLinia(int tipusIva, const QString& serie, tZ72DadesDeThread* thread, Money base)
{
    // Type 4 lines are special purchases whose amount already is the tax: no VAT on top.
    if (serie == QLatin1String("_") || tipusIva == 0 || tipusIva == 4 || base.isZero())
        return Money();
    // Rates are indexed from 0 while types start at 1; any type other than 2 or 3 takes the first
    // band.
    const int index = tipusIva == 2 ? 1 : tipusIva == 3 ? 2 : 0;
    return PercentatgeArrodonit(base, DonaPercentatgeIva(index, thread), 2);
}

bool AplicaRecarrec(const QString& classeIva, const QString& costat)
{
    if (costat != QLatin1String("P") && costat != QLatin1String("C"))
        return false;
    return classeIva == QLatin1String("R");
}

Money CalculaImportRecarrecLinia(int tipusIva, const QString& classeIva, const QString& serie, Money base,
                                 tZ72DadesDeThread* thread, const QString& costat)
{
    int index = 0;
    // The index is filled by the last test, which fails for a type without a surcharge.
    if (serie == QLatin1String("_") || tipusIva == 0 || base.isZero() || !AplicaRecarrec(classeIva, costat)
        || !DonaIndexRecarrec(tipusIva, index))
        return Money();
    return PercentatgeArrodonit(base, DonaPercentatgeIva(index, thread), 2);
}

Money CalculaImportRetencioLinia(const QString& classeIva, const QString& serie, Money base, Money baseExtra,
                                 Money percentatge)
{
    if (percentatge.isZero() || serie == QLatin1String("_"))
        return Money();
    // Class "A" also withholds on the extra base: 100 plus 20 at 15 % gives 18.00, against 15.00
    // for other classes.
    const Money b = classeIva == QLatin1String("A") ? base + baseExtra : base;
    return PercentatgeArrodonit(b, percentatge, 2);
}

void DonaRetencioClient(tKDValorsRetencio& valors, const QString& numClient, dal::Connection* connexio)
{
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("pNumero"), TextAEnter(numClient.trimmed()));
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(QStringLiteral("SELECT C_RET_IRPF FROM KDCLI WHERE (C_NUMERO = :pNumero)"),
                                 parametres, connexio, fila);
    // A number without a customer has no withholding.
    valors.PercentatgeRetencio = fila.isEmpty() ? Money() : VariantAMoneda(fila.at(0));
}

// Sets one field or the other: the withheld amount when the invoice exists, even if that amount is
// null (0), otherwise the customer's percentage. The field not set keeps the caller's value.
void DonaRetencioFactura(tKDValorsRetencio& valors, const QString& serie, const QString& numFactura,
                         dal::Connection* connexio, const QString& numClient)
{
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("pSerie"), serie.trimmed());
    parametres.fPosaValorOpcio(QStringLiteral("pNumero"), numFactura.trimmed());
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(
        QStringLiteral("SELECT F_T_IRPF FROM KDFAC WHERE (F_SERIE = :pSerie) and (F_NUM_FAC = :pNumero)"), parametres,
        connexio, fila);
    if (!fila.isEmpty())
        valors.ImportRetencio = VariantAMoneda(fila.at(0));
    else
        DonaRetencioClient(valors, numClient, connexio);
}
