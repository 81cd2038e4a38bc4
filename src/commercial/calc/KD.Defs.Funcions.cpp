/*
 * Provides the fixed-point money arithmetic, the reading of company options and the VAT and
 * price-column rules that the commercial calculations build on. Products and quotients are formed
 * in 128 bits and rounded once, half to even. Options come from the context through ValorINI; most
 * getters go through ValorOpcio or ValorOpcioEnter, which answer blank or 0 when no company is
 * connected. VAT percentages are taken either from those options or from a table that
 * OmpleTaulaIvas fills beforehand, and the add and remove functions differ in which source they
 * use.
 */
#include "KD.Defs.Funcions.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <cstdlib>

namespace {

// Nearest integer of n / d (d > 0), ties to even.
qint64 DivideixArrodonintAParell(__int128 n, __int128 d)
{
    // A negative divisor passes its sign to the numerator, so the remainder test below can assume
    // d is positive. For 7 / -2 this gives n = -7 and d = 2, then q = -3 with remainder 1.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    const __int128 doble = r * 2;
    // Comparing twice the remainder with d avoids fractions. On an exact half only an odd quotient
    // moves: 5 / 2 stays 2, while -7 / 2 goes from -3 to -4. The direction comes from n because q
    // may be 0 and then has no sign, as in -3 / 4, which gives -1.
    if (doble > d || (doble == d && (q % 2) != 0))
        q += n < 0 ? -1 : 1;
    // The quotient itself has to fit 64 bits; the wider type only gives room to the intermediate
    // product.
    return qint64(q);
}

QChar PrimeraLletra(tZ72DadesDeThread* thread, const QString& camp)
{
    // A blank is appended first so that an empty value reads blank.
    return (ValorOpcio(thread, camp) + u' ').at(0).toUpper();
}

Money Opcio(tZ72DadesDeThread* thread, const char* camp)
{
    // Keeps the decimals of the option, unlike ValorOpcioEnter, so a rate such as 5.2 arrives
    // whole.
    return EmpresaConnectada(thread) ? VariantAMoneda(thread->ValorINI(QLatin1String(camp))) : Money();
}

// Multiplier 1 + |rate| / 100.
Money FactorIva(Money percentatge)
{
    // The sign of the rate is ignored, so -21 and 21 both give 1.21. The factor is therefore at
    // least 1 and TreuIva can divide by it.
    const Money p = percentatge < Money() ? -percentatge : percentatge;
    return Money::fromInteger(1) + DivideixMoneda(p, Money::fromInteger(100));
}

}  // namespace

Money MultiplicaMoneda(Money a, Money b)
{
    // Both operands carry the scale, so their product carries it twice and one division removes
    // the excess. With four decimals, 0.0001 x 0.5 is half a unit and rounds to 0, while 0.0003 x
    // 0.5 is one and a half and rounds to 0.0002.
    return Money::fromUnits(DivideixArrodonintAParell(__int128(a.units()) * b.units(), Money::Scale));
}

Money DivideixMoneda(Money a, Money b)
{
    // Division by zero yields zero instead of failing, so callers that need to notice a zero
    // divisor must test for it themselves.
    if (b.isZero())
        return Money();
    // The numerator is scaled up before dividing because the scales of the two operands cancel
    // out; dividing first would lose the decimals.
    return Money::fromUnits(DivideixArrodonintAParell(__int128(a.units()) * Money::Scale, b.units()));
}

Money VariantAMoneda(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid() || EsVariantNull(valor))
        return Money();
    // The exact type is compared as well as the conversion, so that a value merely convertible to
    // Money still goes through the branches below.
    if (valor.canConvert<Money>() && valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>();
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money::fromInteger(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(valor.toDouble());
    default:
        // Every other type, text and booleans included, is read through its trimmed text form.
        return TextAMonedaAmbPunt(valor.toString().trimmed());
    }
}

bool EmpresaConnectada(tZ72DadesDeThread* thread)
{
    // A null context counts as not connected, which lets the getters below take one without a test
    // of their own.
    return thread && thread->GetConnexioEmpresa().Connected();
}

QString ValorOpcio(tZ72DadesDeThread* thread, const QString& camp)
{
    if (!EmpresaConnectada(thread))
        return QString();
    const QVariant v = thread->ValorINI(camp);
    // The text is returned as stored, untrimmed; callers that compare a single letter deal with
    // padding and case themselves.
    return EsVariantNull(v) || v.isNull() ? QString() : v.toString();
}

bool OpcioActiva(tZ72DadesDeThread* thread, const QString& camp)
{
    return EsSi(ValorOpcio(thread, camp));
}

QString SerieFacturesSimplificades(tZ72DadesDeThread* thread)
{
    // Reduces the option to one capital letter: " b12" gives "B", and a blank option gives an
    // empty text.
    return ValorOpcio(thread, QStringLiteral("I_SER_FACT")).trimmed().left(1).toUpper();
}

QString SerieFacturesPerDefecte(tZ72DadesDeThread* thread)
{
    // Keeps ordinary invoices off the letter used by the simplified ones. Any simplified series
    // other than A, or none at all, leaves A as the default.
    return SerieFacturesSimplificades(thread) == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
}

int ValorOpcioEnter(tZ72DadesDeThread* thread, const QString& camp)
{
    if (!EmpresaConnectada(thread))
        return 0;
    const QVariant v = thread->ValorINI(camp);
    if (EsVariantNull(v) || v.isNull())
        return 0;
    // A Money value is cut towards zero, not rounded: 2.9 gives 2.
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString());
}

// The switches from here to SuplidsAmbIrpf hold no state; the option is asked for again at each
// call, so a change in what ValorINI answers takes effect at once.
bool PreusEspecialsActius(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_PREC_ESP")); }
bool TallesColorsActius(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_TALL_COL")); }
bool IvaIncluitPreu1(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_IVA_INC")); }
bool IvaIncluitPreu2(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_IVA_INC2")); }
bool IvaIncluitPreu3(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_IVA_INC3")); }
bool BaremsActius(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_ART_BAR")); }
bool MultiMagatzemActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_MULTIALM")); }
bool MultiDivisaActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_MULTIDIV")); }
bool CanonDigitalActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_CANONDIG")); }
bool MultiliniaActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_MULTILIN")); }
bool PreclientsActius(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_PRECLI")); }
bool CodisAddicionalsActius(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_COD_ADI")); }
bool SeccionsAddicionalsActives(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_SEC_ADI")); }
bool NumerosFabricacioActius(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_NUM_FAB")); }
bool TracabilitatActiva(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_TRAZABI")); }
bool QuantitatCaixesActiva(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_CAN_CAJ")); }
bool SectorCarniActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_S_CARNIC")); }
bool ImpostSucreActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_AZUCAR")); }
bool PuntVerdActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_P_VERDE")); }
bool EmbalatgeTransportActiu(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_EMB_TRA")); }
bool SuplidsAmbIrpf(tZ72DadesDeThread* thread) { return OpcioActiva(thread, QStringLiteral("I_SUP_IRPF")); }

bool PreuVenda3EsDescompte(tZ72DadesDeThread* thread)
{
    // The whole text has to be the letter, in either case. This getter and the next read the same
    // option, so at most one of them is true.
    return ValorOpcio(thread, QStringLiteral("I_DTO_PV3")).toUpper() == QLatin1String("D");
}

bool PreuVenda3EsMarge(tZ72DadesDeThread* thread)
{
    return ValorOpcio(thread, QStringLiteral("I_DTO_PV3")).toUpper() == QLatin1String("M");
}

int DonaDecimalsPreu(tZ72DadesDeThread* thread)
{
    // Gives 0 with no company connected, which cannot be told from a company set to 0 decimals;
    // AfegeixIva tests the connection first for that reason.
    return ValorOpcioEnter(thread, QStringLiteral("I_DEC_PREC"));
}

int DonaDecimalsQuantitat(tZ72DadesDeThread* thread)
{
    return ValorOpcioEnter(thread, QStringLiteral("I_DEC_CANT"));
}

bool IdiomesActius(tZ72DadesDeThread* thread)
{
    return thread && EmpresaAmbIdiomes(thread);
}

bool IdiomaActiu(tZ72DadesDeThread* thread, int slot)
{
    return thread && IdiomaDocumentActiu(thread, slot);
}

bool VariablesCombinadesPerFormula(int costat, tZ72DadesDeThread* thread)
{
    // Here side 0 reads the I_VEN options and 1 the I_COM ones, whereas the price lookups of
    // BuscaPreuEspecial and BuscaPreuBarem take 1 for sales. Check the convention before passing a
    // side from one group to the other.
    if (costat != 0 && costat != 1)
        return false;
    return ValorOpcio(thread, costat == 0 ? QStringLiteral("I_VEN_CV12") : QStringLiteral("I_COM_CV12"))
           == QLatin1String("@");
}

bool EsNumeroPreclient(int numero, tZ72DadesDeThread* thread)
{
    const int primer = ValorOpcioEnter(thread, QStringLiteral("I_NPRECLI"));
    // Numbers from the configured start upwards are pre-customers: with a start of 90000, 90000
    // qualifies and 89999 does not. A start of 0 means not configured and must match nothing, or
    // every positive number would qualify.
    return PreclientsActius(thread) && primer > 0 && numero >= primer;
}

TKDOpcionsEspecials12 DonaTipusVariables12(int costat, tZ72DadesDeThread* thread)
{
    if (!EmpresaConnectada(thread))
        return topc12_Cap;
    // Only the first letter counts, in either case, and any side other than 0 reads the purchase
    // option.
    switch (PrimeraLletra(thread, costat == 0 ? QStringLiteral("I_VEN_CV12") : QStringLiteral("I_COM_CV12")).unicode()) {
    case 'R': return topc12_ReferenciaProveidor;
    case 'L': return topc12_DescripcioLlarga;
    case '@': return topc12_FormulesCalcul;
    case 'I': return topc12_NumFabricacio;
    case 'K': return topc12_Configurable;
    default: return topc12_Cap;
    }
}

TKDOpcionsEspecials1 DonaTipusVariable1(int costat, tZ72DadesDeThread* thread)
{
    // The combined use of both variables takes precedence: once DonaTipusVariables12 finds one,
    // this function and DonaTipusVariable2 both answer that there is no separate meaning. Letters
    // R and B below have a meaning for sales only.
    if (!EmpresaConnectada(thread) || DonaTipusVariables12(costat, thread) != topc12_Cap)
        return topc1_Cap;
    const bool vendes = costat == 0;
    switch (PrimeraLletra(thread, vendes ? QStringLiteral("I_VEN_CV1") : QStringLiteral("I_COM_CV1")).unicode()) {
    case 'D': return topc1_NumDocument;
    case 'F': return topc1_Data;
    case 'A': return topc1_NumMagatzem;
    case 'C': return topc1_Caixes;
    case 'R': return vendes ? topc1_SubCarnics : topc1_Cap;
    case 'B': return vendes ? topc1_BegudesEnsucrades : topc1_Cap;
    case 'I': return topc1_Multidivisa;
    case 'K': return topc1_Configurable;
    default: return topc1_Cap;
    }
}

TKDOpcionsEspecials2 DonaTipusVariable2(int costat, tZ72DadesDeThread* thread)
{
    if (!EmpresaConnectada(thread) || DonaTipusVariables12(costat, thread) != topc12_Cap)
        return topc2_Cap;
    const bool vendes = costat == 0;
    const QString camp2 = vendes ? QStringLiteral("I_VEN_CV2") : QStringLiteral("I_COM_CV2");
    TKDOpcionsEspecials2 r = topc2_Cap;
    // The letter is only a candidate until the check against the first variable below. With both
    // options set to D, the first keeps the document number and the second ends as topc2_Cap; with
    // both set to K, both stay configurable.
    switch (PrimeraLletra(thread, camp2).unicode()) {
    case 'D': r = topc2_NumDocument; break;
    case 'F': r = topc2_Data; break;
    case 'A': r = topc2_NumMagatzem; break;
    case 'V': r = vendes ? topc2_PuntVerd : topc2_Cap; break;
    case 'R': r = vendes ? topc2_SubCarnics : topc2_Cap; break;
    case 'B': r = vendes ? topc2_BegudesEnsucrades : topc2_Cap; break;
    case 'T': r = topc2_Trazabilitat; break;
    case 'I': r = topc2_Multidivisa; break;
    case 'K': r = topc2_Configurable; break;
    default: break;
    }
    // The second variable may not repeat the first one's meaning, except currency and configurable.
    if (r != topc2_Multidivisa && r != topc2_Configurable
        && ValorOpcio(thread, vendes ? QStringLiteral("I_VEN_CV1") : QStringLiteral("I_COM_CV1"))
               == ValorOpcio(thread, camp2).trimmed())
        r = topc2_Cap;
    return r;
}

Money DonaPercentatgeIva(int index, tZ72DadesDeThread* thread)
{
    // The order is a contract: 0 to 2 are the VAT rates and 3 to 5 the surcharges. OmpleTaulaIvas
    // copies by the same index and DonaIndexRecarrec computes positions in it.
    static const char* const camps[] = {"I_IVA1", "I_IVA2", "I_IVA3", "I_RE1", "I_RE2", "I_RE3"};
    if (index < 0 || index > 5)
        return Money();
    return Opcio(thread, camps[index]);
}

void OmpleTaulaIvas(tZ72DadesDeThread* thread, tKDPercentatgesIVA& ivas)
{
    for (int i = 0; i < 6; ++i)
        ivas[size_t(i)] = DonaPercentatgeIva(i, thread);
    // The withholding is not one of the options read here, so its slot is reset to zero and a
    // reused table keeps no earlier rate.
    ivas[tpIRPF] = Money();
}

Money DonaIvaDeTaula(int tipus, const tKDPercentatgesIVA& ivas)
{
    // Types 0 and 4, like any value outside 1 to 3, have no rate and give zero; the surcharge
    // lookup follows the same rule.
    return tipus >= 1 && tipus <= 3 ? ivas[size_t(tpIva1 + tipus - 1)] : Money();
}

Money DonaRecarrecDeTaula(int tipus, const tKDPercentatgesIVA& ivas)
{
    return tipus >= 1 && tipus <= 3 ? ivas[size_t(tpRE1 + tipus - 1)] : Money();
}

bool DonaIndexRecarrec(int tipus, int& index)
{
    if (tipus < 1 || tipus > 3)
        return false;
    // Surcharges follow the three VAT rates, so type 1 gives 3, the place of I_RE1, and type 3
    // gives 5. On failure index is left as it was.
    index = tipus + 2;
    return true;
}

int NormalitzaTipusIva(int tipus)
{
    // Unknown types fall back to 1, not to 0: both 7 and -1 become 1, so a bad type is charged at
    // the first rate instead of going untaxed.
    return tipus == 0 || tipus == 2 || tipus == 3 || tipus == 4 ? tipus : 1;
}

quint8 NormalitzaTipusIvaByte(quint8 tipus)
{
    return quint8(NormalitzaTipusIva(tipus));
}

int DonaTipusIvaLinia(const QVariant& tipusIva)
{
    // A null type means 0 and is settled before normalising. Text that is not a number also ends
    // as 0, because toInt gives 0 for it.
    if (tipusIva.isNull() || EsVariantNull(tipusIva))
        return 0;
    return NormalitzaTipusIva(tipusIva.toInt());
}

Money AfegeixIva(int tipus, const tKDPercentatgesIVA& ivas, tZ72DadesDeThread* thread, Money import)
{
    const bool empresa = EmpresaConnectada(thread);
    if (tipus >= 1 && tipus <= 3) {
        // Given a context, the rates come from its options and the table is ignored; the table
        // counts only when the context is null. A context with no connected company gives a zero
        // rate, so the amount stays the same. At 21 percent and 2 price decimals, 10.05 becomes
        // 12.1605 and then 12.16.
        const Money percentatge = thread ? DonaPercentatgeIva(tipus - 1, thread) : DonaIvaDeTaula(tipus, ivas);
        import = MultiplicaMoneda(import, FactorIva(percentatge));
    }
    // Without an open company there are no price decimals to round to: the four decimals stay.
    return empresa ? ArrodoneixMoneda(DonaDecimalsPreu(thread), import) : import;
}

Money AfegeixIvaTaula(int tipus, tKDPercentatgesIVA ivas, tZ72DadesDeThread* thread, Money import)
{
    return AfegeixIva(tipus, ivas, thread, import);
}

Money AfegeixIvaEmpresa(int tipus, tZ72DadesDeThread* thread, Money import)
{
    // The table is all zeros, so a null context adds no VAT at all.
    return AfegeixIva(tipus, tKDPercentatgesIVA{}, thread, import);
}

Money TreuIva(int tipus, int decimals, const tKDPercentatgesIVA& ivas, Money import)
{
    // Rates come from the table alone and the decimals from the caller. At 21 percent and 2
    // decimals, 10 / 1.21 is 8.2645, which rounds to 8.26. The final rounding serves the types
    // without VAT, whose amount must also come back at the requested decimals.
    if (tipus >= 1 && tipus <= 3)
        import = ArrodoneixMoneda(decimals, DivideixMoneda(import, FactorIva(DonaIvaDeTaula(tipus, ivas))));
    return ArrodoneixMoneda(decimals, import);
}

Money TreuIvaEmpresa(int tipus, int decimals, tZ72DadesDeThread* thread, Money import)
{
    tKDPercentatgesIVA ivas{};
    // With no company connected the table stays at zero, so the amount is only rounded.
    OmpleTaulaIvas(thread, ivas);
    return TreuIva(tipus, decimals, ivas, import);
}

Money ArrodoneixPreu(tZ72DadesDeThread* thread, Money import)
{
    // No connection test is made here, unlike in AfegeixIva: without a company the amount is
    // rounded with 0 decimals.
    return ArrodoneixMoneda(DonaDecimalsPreu(thread), import);
}

bool EsTipusIvaDepartamentEspecial(int tipus, tZ72DadesDeThread* thread)
{
    if (tipus != 3 || !EmpresaConnectada(thread))
        return false;
    const Money iva1 = Opcio(thread, "I_IVA1"), iva3 = Opcio(thread, "I_IVA3");
    const Money re1 = Opcio(thread, "I_RE1"), re3 = Opcio(thread, "I_RE3");
    // Type 3 is special in two cases. The first is I_DEP_SUP set with both type 3 rates at zero.
    // Otherwise I_DEP_TRA or I_DEP_EMB must be set and type 3 must repeat the rates of type 1, for
    // example 21 and 21 with equal surcharges.
    if (ValorOpcioEnter(thread, QStringLiteral("I_DEP_SUP")) != 0 && iva3.isZero() && re3.isZero())
        return true;
    if (ValorOpcioEnter(thread, QStringLiteral("I_DEP_TRA")) == 0
        && ValorOpcioEnter(thread, QStringLiteral("I_DEP_EMB")) == 0)
        return false;
    return iva1 == iva3 && re1 == re3;
}

bool EsDepartamentEspecial(int seccio, int tipus, tZ72DadesDeThread* thread)
{
    if (!EsTipusIvaDepartamentEspecial(tipus, thread))
        return false;
    // The department is the section without its last two digits: 1234 belongs to 12.
    const int departament = seccio / 100;
    for (const char* camp : {"I_DEP_EMB", "I_DEP_TRA", "I_DEP_SUP"}) {
        const int d = ValorOpcioEnter(thread, QLatin1String(camp));
        // Zero means the option is unset. Without this test, sections below 100, whose department
        // works out as 0, would match every unset option.
        if (d != 0 && d == departament)
            return true;
    }
    return false;
}

int DonaColumnaPreuTarifa(int tarifa)
{
    // Tariffs 1 to 5 map to columns 2 to 6, and 0 stands for no column, so callers must test for
    // it before using the result.
    return tarifa >= 1 && tarifa <= 5 ? tarifa + 1 : 0;
}

int DonaColumnaPreuCamp(const QVariant& camp)
{
    return camp.isNull() || EsVariantNull(camp) ? 0 : DonaColumnaPreuTarifa(camp.toInt());
}

namespace {
bool IvaIncluitNivell(int nivell, tZ72DadesDeThread* thread)
{
    static const char* const camps[] = {"I_IVA_INC", "I_IVA_INC2", "I_IVA_INC3"};
    if (nivell < 1 || nivell > 3 || !thread)
        return false;
    // Read without the connection test of the getters: the cache answers as it stands.
    const QVariant v = thread->ValorINI(QLatin1String(camps[nivell - 1]));
    return !v.isNull() && !EsVariantNull(v) && EsSi(v.toString());
}
}  // namespace

bool PreuAmbIvaSegonsColumna(int columna, tZ72DadesDeThread* thread)
{
    // Undoes the shift of DonaColumnaPreuTarifa: columns 2 to 4 are levels 1 to 3. Columns 5 and 6
    // have no VAT-included option and answer false.
    return columna >= 2 && columna <= 4 && IvaIncluitNivell(columna - 1, thread);
}

bool PreuAmbIvaSegonsNivell(int nivell, tZ72DadesDeThread* thread)
{
    return IvaIncluitNivell(nivell, thread);
}

bool PreuAmbIvaSegonsTarifa(int nivell, tZ72DadesDeThread* thread)
{
    // Uses the getters that test the connection, so with a company that is not connected the
    // answer may differ from PreuAmbIvaSegonsNivell, which reads the option regardless. Levels 4
    // and 5 are not folded onto 1 and 2 as BuscaPreuBarem does.
    switch (nivell) {
    case 1: return IvaIncluitPreu1(thread);
    case 2: return IvaIncluitPreu2(thread);
    case 3: return IvaIncluitPreu3(thread);
    default: return false;
    }
}

QString DonaTaulaRebutsVenda()
{
    // The prefix comes from the running program when there is a GLOB; without one the table is
    // KDREV.
    return (ExisteixGLOB() ? GLOB().Programa2() : QStringLiteral("KD")) + QStringLiteral("REV");
}

bool HiHaEnllacComptableDirecte()
{
    return false;
}

bool ObreBDComptabilitat(const QString&, const QString& exercici, dal::Connection& connexio)
{
    tZ72DadesDeThread* thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    // Works on the main context, not on one given by the caller, and needs its company number to
    // choose the database. When either is missing, connexio is left untouched.
    if (!thread || thread->NumEmpresa().isEmpty())
        return false;
    return thread->ObraBDEmpresaDeterminada(QStringLiteral("JX"), exercici, thread->NumEmpresa(), connexio);
}
