/*
 * Turns enum values, numbers, dates, amounts and country codes into the exact texts a Facturae
 * file carries, and reads the coded ones back. Readers of coded texts throw an exception specific
 * to the element when the text does not fit, while the enum writers fall back to a default code.
 * Amount texts all come from one integer routine, so no floating point enters the rounding.
 * Country questions first reduce the program's code to alpha-2, then look it up in a fixed table
 * or list. The only state is those constant lookups, built on first use, so the functions can be
 * called in any order.
 */
#include "KD.Operacions.Vendes.FacturaE.Funcions.h"

#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.Text.h"

#include <QHash>
#include <cstdlib>

namespace {

template <typename E>
E Codi(const QString& t, std::initializer_list<std::pair<const char*, int>> codis)
{
    for (const auto& [codi, valor] : codis)
        if (t == QLatin1String(codi))
            return E(valor);
    throw Exception(t);
}

QString Talla(const QString& t, int n) { return t.left(n); }
// Cuts first, then pads, so the result has between minim and n characters as long as minim <= n.
// Empty input comes back as blanks rather than empty: with a minimum of 3 it gives three spaces,
// so a caller must trim before testing for emptiness.
QString TallaOmple(const QString& t, int n, int minim)
{
    QString r = t.left(n);
    while (r.size() < minim)
        r += u' ';
    return r;
}

// An amount's text with d decimals (d <= 4 exact; the 6-decimal form adds two zeros).
QString Fixe(Money m, int d)
{
    // Amounts hold four decimals (units of 1/10,000), so rounding never needs more than four;
    // further decimals are added as zeros at the end.
    const int dec = std::min(d, 4);
    qint64 u = m.units();
    const bool negatiu = u < 0;
    // Adding 1 before negating keeps the lowest qint64 in range; negating it directly would
    // overflow.
    quint64 a = negatiu ? quint64(-(u + 1)) + 1 : quint64(u);
    quint64 divisor = 1;
    for (int i = dec; i < 4; ++i)
        divisor *= 10;
    // Works on the magnitude, so both signs round alike. For 1.2350 with two decimals, a = 12350
    // and divisor = 100: (12350 + 50) / 100 = 124, giving "1.24"; -1.2350 gives "-1.24". With four
    // decimals the divisor is 1 and nothing changes.
    a = (a + divisor / 2) / divisor;  // halves away from zero
    quint64 escala = 1;
    for (int i = 0; i < dec; ++i)
        escala *= 10;
    QString r = QString::number(a / escala);
    // The padding keeps leading zeros of the fraction: a = 105 with escala 100 leaves 5, which
    // must read "05" to give "1.05".
    if (dec > 0)
        r += u'.' + QString::number(a % escala).rightJustified(dec, u'0');
    for (int i = dec; i < d; ++i)
        r += u'0';
    // The sign is decided after rounding, so -0.0040 with two decimals becomes "0.00" and not
    // "-0.00".
    if (negatiu && a != 0)
        r.prepend(u'-');
    return r;
}

}  // namespace

// In these four writers the last branch takes every remaining value, so a new enumerator would
// silently be written with the default code until it gets its own case.
QString ModalityTypeToStr(tModalityType v) { return v == mtLot ? QStringLiteral("L") : QStringLiteral("I"); }
QString InvoiceIssuerTypeTypeToStr(tInvoiceIssuerTypeType v)
{
    return v == iittReceptor ? QStringLiteral("RE") : v == iittTercers ? QStringLiteral("TE") : QStringLiteral("EM");
}
QString PersonTypeCodeToStr(tPersonTypeCode v) { return v == ptcFisica ? QStringLiteral("F") : QStringLiteral("J"); }
QString ResidenceTypeCodeToStr(tResidenceTypeCode v)
{
    return v == rtcResidentUnioEuropea ? QStringLiteral("U") : v == rtcExtranger ? QStringLiteral("E") : QStringLiteral("R");
}

tModalityType StrToModalityType(const QString& t)
{
    if (t == u"I")
        return mtIndividual;
    if (t == u"L")
        return mtLot;
    throw EFacturaeConvertStrToModalityType(t);
}
tInvoiceIssuerTypeType StrToInvoiceIssuerTypeType(const QString& t)
{
    if (t == u"EM")
        return iittEmisor;
    if (t == u"RE")
        return iittReceptor;
    if (t == u"TE")
        return iittTercers;
    throw EFacturaeConvertStrToInvoiceIssuerTypeType(t);
}
tPersonTypeCode StrToPersonTypeCode(const QString& t)
{
    if (t == u"F")
        return ptcFisica;
    if (t == u"J")
        return ptcJuridica;
    throw EFacturaeConvertStrToPersonTypeCode(t);
}
tResidenceTypeCode StrToResidenceTypeCode(const QString& t)
{
    if (t == u"R")
        return rtcResident;
    if (t == u"U")
        return rtcResidentUnioEuropea;
    if (t == u"E")
        return rtcExtranger;
    throw EFacturaeConvertStrToResidenceTypeCode(t);
}
QString TaxIdentificationNumberToStr(const QString& t) { return t; }
QString StrToTaxIdentificationNumber(const QString& t)
{
    auto lletra = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    // The length test must come first: it guarantees that t[0] and t[1] exist. Only the shape is
    // checked, so lower-case prefixes are refused but a wrong check letter is not noticed.
    if (t.size() < 3 || t.size() > 30 || !lletra(t[0]) || !lletra(t[1]))
        throw EFacturaeConvertStrToTaxIdentificationNumber(t);
    return t;
}
QString InvoicesCountToStr(int n) { return QString::number(n); }
int StrToInvoicesCount(const QString& t)
{
    const int n = TextAEnter(t);
    if (n < 1)
        throw EFacturaeConvertStrToInvoicesCount(t);
    return n;
}

void TaxTypeCodeToStr(int n, QString& parText)
{
    if (n >= 0 && n <= kFacturaeCodisMax)
        parText = QString::number(n + 1).rightJustified(2, u'0');
}
void PaymentMeansToStr(int n, QString& parText)
{
    if (n >= 0 && n <= kFacturaeCodisMax)
        parText = QString::number(n + 1).rightJustified(2, u'0');
}
// Starts from an empty text, so a number outside the list gives an empty result here, where the
// two-argument form keeps the caller's text. Number 3 gives "04".
QString TaxTypeCodeToStr(int n)
{
    QString t;
    TaxTypeCodeToStr(n, t);
    return t;
}
QString PaymentMeansToStr(int n)
{
    QString t;
    PaymentMeansToStr(n, t);
    return t;
}
// Compares with the codes the writer itself produces, so both follow kFacturaeCodisMax together.
// The match is exact: "4", " 04" and an empty text are all refused, so callers must trim and
// handle a blank code first.
bool EsPaymentMeansValid(const QString& t)
{
    for (int n = 0; n <= kFacturaeCodisMax; ++n)
        if (t == PaymentMeansToStr(n))
            return true;
    return false;
}

QString TextMax14(const QString& t) { return Talla(t, 14); }
QString TextMax20(const QString& t) { return Talla(t, 20); }
QString TextMax30Min3(const QString& t) { return TallaOmple(t, 30, 3); }
QString TextMax34Min5(const QString& t) { return TallaOmple(t, 34, 5); }
QString TextMax40(const QString& t) { return Talla(t, 40); }
QString TextMax50(const QString& t) { return Talla(t, 50); }
QString TextMax60(const QString& t) { return Talla(t, 60); }
QString TextMax80(const QString& t) { return Talla(t, 80); }
QString TextMax250(const QString& t) { return Talla(t, 250); }
QString TextMax2500(const QString& t) { return Talla(t, 2500); }

QString DataFacturaE(const QDate& d)
{
    // An invalid date gives an empty text instead of a malformed one.
    if (!d.isValid())
        return QString();
    return QString::asprintf("%.4d-%.2d-%.2d", d.year(), d.month(), d.day());
}
QString ImportAText2Dec(Money m) { return Fixe(m, 2); }
QString ImportAText3Dec(Money m) { return Fixe(m, 3); }
QString ImportAText4Dec(Money m) { return Fixe(m, 4); }
QString ImportAText6Dec(Money m) { return Fixe(m, 6); }

namespace {

// ISO 3166 alpha-2 to alpha-3 of the countries the program trades with.
const QHash<QString, QString>& ISO3()
{
    // Filled once, on the first call; later calls share the same table, so the returned reference
    // stays valid until the program ends.
    static const QHash<QString, QString> t = [] {
        static const char* const parells[][2] = {
            {"ES", "ESP"}, {"AD", "AND"}, {"AE", "ARE"}, {"AR", "ARG"}, {"AT", "AUT"}, {"AU", "AUS"}, {"BE", "BEL"},
            {"BG", "BGR"}, {"BO", "BOL"}, {"BR", "BRA"}, {"CA", "CAN"}, {"CH", "CHE"}, {"CL", "CHL"}, {"CN", "CHN"},
            {"CO", "COL"}, {"CR", "CRI"}, {"CU", "CUB"}, {"CY", "CYP"}, {"CZ", "CZE"}, {"DE", "DEU"}, {"DK", "DNK"},
            {"DO", "DOM"}, {"DZ", "DZA"}, {"EC", "ECU"}, {"EE", "EST"}, {"EG", "EGY"}, {"FI", "FIN"}, {"FR", "FRA"},
            {"GB", "GBR"}, {"GR", "GRC"}, {"GT", "GTM"}, {"HR", "HRV"}, {"HU", "HUN"}, {"IE", "IRL"}, {"IL", "ISR"},
            {"IN", "IND"}, {"IS", "ISL"}, {"IT", "ITA"}, {"JP", "JPN"}, {"KR", "KOR"}, {"LI", "LIE"}, {"LT", "LTU"},
            {"LU", "LUX"}, {"LV", "LVA"}, {"MA", "MAR"}, {"MC", "MCO"}, {"MT", "MLT"}, {"MX", "MEX"}, {"NL", "NLD"},
            {"NO", "NOR"}, {"NZ", "NZL"}, {"PA", "PAN"}, {"PE", "PER"}, {"PL", "POL"}, {"PT", "PRT"}, {"PY", "PRY"},
            {"RO", "ROU"}, {"RU", "RUS"}, {"SE", "SWE"}, {"SI", "SVN"}, {"SK", "SVK"}, {"SM", "SMR"}, {"TN", "TUN"},
            {"TR", "TUR"}, {"UA", "UKR"}, {"US", "USA"}, {"UY", "URY"}, {"VE", "VEN"}, {"ZA", "ZAF"}, {"GI", "GIB"},
            {"SN", "SEN"}, {"NG", "NGA"}, {"PH", "PHL"}, {"TH", "THA"}, {"VN", "VNM"}, {"SG", "SGP"}, {"HK", "HKG"},
            {"TW", "TWN"}, {"SA", "SAU"}, {"QA", "QAT"}, {"RS", "SRB"}, {"BA", "BIH"}, {"AL", "ALB"}, {"MK", "MKD"},
            {"ME", "MNE"}, {"MD", "MDA"}, {"BY", "BLR"}, {"GE", "GEO"}, {"AM", "ARM"}, {"SV", "SLV"}, {"HN", "HND"},
            {"NI", "NIC"}, {"PR", "PRI"}, {"BS", "BHS"}, {"JM", "JAM"}, {"MR", "MRT"}, {"GQ", "GNQ"}, {"AO", "AGO"},
            {"CV", "CPV"}, {"CI", "CIV"}, {"GH", "GHA"}, {"KE", "KEN"}, {"ID", "IDN"}, {"MY", "MYS"}, {"PK", "PAK"},
        };
        QHash<QString, QString> h;
        for (const auto& p : parells)
            h.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return h;
    }();
    return t;
}

// Both public country functions go through here, so they agree on blanks, case and the home
// country. A blank code counts as Spain, as does "E"; other codes are translated by the program's
// country table.
QString ISO2(const QString& parCodiPais)
{
    const QString codi = parCodiPais.trimmed().toUpper();
    if (codi.isEmpty() || codi == u"E")
        return QStringLiteral("ES");
    return DonaISO2DeCodiPais(codi).trimmed().toUpper();
}

}  // namespace

// A country missing from the table yields an empty text, which the generator reports as an error
// for a foreign buyer.
QString CodiISO3DePais(const QString& parCodiPais) { return ISO3().value(ISO2(parCodiPais)); }

bool EsPaisUnioEuropea(const QString& parCodiPais)
{
    // Holds alpha-2 codes, so the lookup must use the converted code: Spain's own "E" matches only
    // as "ES". Membership is fixed here and independent of the alpha-3 table; GB is in that table
    // but not in this list. The generator uses the answer to choose between residence codes "U"
    // and "E".
    static const QStringList ue{QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"),
                                QStringLiteral("CZ"), QStringLiteral("DE"), QStringLiteral("DK"), QStringLiteral("EE"),
                                QStringLiteral("ES"), QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("GR"),
                                QStringLiteral("HR"), QStringLiteral("HU"), QStringLiteral("IE"), QStringLiteral("IT"),
                                QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("LV"), QStringLiteral("MT"),
                                QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"),
                                QStringLiteral("SE"), QStringLiteral("SI"), QStringLiteral("SK")};
    return ue.contains(ISO2(parCodiPais));
}
