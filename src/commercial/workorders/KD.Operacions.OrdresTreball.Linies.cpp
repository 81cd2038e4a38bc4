/*
 * Prices, validates and expands the lines of a work order held in a grid of text cells. A typed
 * value goes through ValidaCellaLinia, which may correct it, writes it and recalculates the row;
 * ExecutaAutoIncrementa can then insert rows below for free units, batches, long descriptions and
 * components. Changing the customer and pasting fill rows without typing and share the same
 * recalculation. The customer and article last loaded live in CacheCLI_PCL_VEN and CacheART, so a
 * method that reads them depends on the right record having been loaded first. DesplUltCodi,
 * DesplUltFila and DesplPromoExp carry what validation learned over to the expansion.
 */
#include "KD.Operacions.OrdresTreball.Linies.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Operacions.Vendes.Expansio.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QSet>

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
// A null of either kind becomes an empty string, so callers need to test for emptiness alone.
QString Text(const QVariant& v) { return (v.isNull() || EsVariantNull(v)) ? QString() : v.toString(); }
bool Nul(const QVariant& v) { return v.isNull() || EsVariantNull(v) || !v.isValid(); }
// Trimmed, because callers compare the result directly with literals such as "0" or "S".
QString Valor(const tZ72Opcions& o, const char* camp) { return Text(o.fBuscaValorOpcio(L(camp))).trimmed(); }
Money Import(const tZ72Opcions& o, const char* camp) { return VariantAMoneda(o.fBuscaValorOpcio(L(camp))); }
constexpr int kBotoSi = 6;

}  // namespace

// Turns a tariff code into a price and, for some tariffs, a discount. The flags carry what the
// amounts cannot: PreuFalta tells a price that is not recorded from one of zero, DescompteCanvia
// tells that the tariff has a say in the discount, and DescompteFalta that the discount it points
// to is null. CalculaPreuTarifa relies on them to decide which cells to overwrite.
tKDOTRPreuTarifa DonaPreuTarifaOrdreTreball(const QString& parTarifa, const tZ72Opcions& parArticle,
                                            const tZ72Opcions& parClient, int parTipusIva,
                                            const tKDPercentatgesIVA& parIvas, tZ72DadesDeThread* parThread)
{
    tKDOTRPreuTarifa r;
    const QString t = parTarifa.trimmed();
    auto preu = [&](const char* camp) {
        const QVariant v = parArticle.fBuscaValorOpcio(L(camp));
        r.PreuFalta = Nul(v);
        r.Preu = VariantAMoneda(v);
    };
    // Raising DescompteCanvia even for a null discount lets the caller show that the tariff should
    // have given one.
    auto descompte = [&](const QVariant& v) {
        r.DescompteCanvia = true;
        r.DescompteFalta = Nul(v);
        r.Descompte = VariantAMoneda(v);
    };
    const int decimals = DonaDecimalsPreu(parThread);
    const int tipus = NormalitzaTipusIva(parTipusIva);
    if (t.isEmpty()) {
        r.PreuFalta = true;
    } else if (t == QLatin1String("0")) {
        preu("A_P_COMPRA");
    } else if (t == QLatin1String("1")) {
        preu("A_P_VENTA1");
    } else if (t == QLatin1String("2")) {
        preu("A_P_VENTA2");
        descompte(parArticle.fBuscaValorOpcio(L("A_DTO_PV2")));
    } else if (t == QLatin1String("3")) {
        preu("A_P_VENTA3");
        // The hundreds of the section select the customer's discount: section 305 gives 3 and
        // reads C_DTO_MAR3. A section below 100 gives 0, and the article's own A_MAR_PV3 is tried
        // instead. If neither is positive, the discount is left alone.
        const int departament = TextAEnter(Valor(parArticle, "A_SECCION")) / 100;
        const int marge = TextAEnter(Valor(parArticle, "A_MAR_PV3"));
        if (PreuVenda3EsDescompte(parThread) && departament > 0)
            descompte(parClient.fBuscaValorOpcio(QStringLiteral("C_DTO_MAR%1").arg(departament)));
        else if (marge > 0)
            descompte(parClient.fBuscaValorOpcio(QStringLiteral("C_DTO_MAR%1").arg(marge)));
    } else if (t == QLatin1String("4")) {
        // Tariffs 4 and 5 take the VAT out of a price that is stored with VAT included, before the
        // rounding at the end. They differ in the source of the discount: the customer's general
        // one here, the article's A_DTO_PV2 for 5.
        preu("A_P_VENTA1");
        if (!r.PreuFalta && IvaIncluitPreu1(parThread))
            r.Preu = TreuIva(tipus, decimals, parIvas, r.Preu);
        descompte(parClient.fBuscaValorOpcio(L("C_DTO_GRAL")));
    } else if (t == QLatin1String("5")) {
        preu("A_P_VENTA2");
        if (!r.PreuFalta && IvaIncluitPreu2(parThread))
            r.Preu = TreuIva(tipus, decimals, parIvas, r.Preu);
        descompte(parArticle.fBuscaValorOpcio(L("A_DTO_PV2")));
    } else {
        // An unknown tariff gives zero without raising PreuFalta, unlike an empty tariff.
        r.Preu = Money();
    }
    r.Preu = ArrodoneixMoneda(decimals, r.Preu);
    return r;
}

// Splits a quantity into units charged and units given away. For 25 units with a step of 10 and 1
// free per step, two full steps give 2 pending and 23 on the line. With a step of zero the free
// units are granted once and come on top, so the line keeps its full quantity.
void CalculaUnitatsPromocio(Money parQuantitat, Money parPas, Money parGratuites, Money& parQuantitatLinia,
                            Money& parPendent)
{
    qint64 multiple = 1;
    Money pendent;
    if (parPas.isZero()) {
        pendent = parGratuites;
    } else if (parPas.units() % Money::Scale != 0) {
        // A step with decimals is applied in proportion: 11 units over 2.5 with 1 free give 4.4
        // free, without cutting down to whole steps.
        pendent = MultiplicaMoneda(parGratuites, DivideixMoneda(parQuantitat, parPas));
    } else {
        // Both amounts carry the same scale, so it cancels out, and the integer division drops the
        // incomplete step.
        multiple = parQuantitat.units() / parPas.units();
        pendent = Money::fromUnits(parGratuites.units() * multiple);
    }
    parPendent = pendent;
    parQuantitatLinia = parPas.isZero() ? parQuantitat : parQuantitat - pendent;
}

bool DinsLimitsPreu(int parDecimals, Money parPreu, Money& parLimit, int& parMissatge)
{
    // Largest fraction that fits in 0 to 4 decimals, in ten-thousandths. A number of decimals
    // outside that range is treated as two.
    static const qint64 fraccions[] = {0, 9000, 9900, 9990, 9999};
    const qint64 f = (parDecimals >= 0 && parDecimals <= 4) ? fraccions[parDecimals] : 9900;
    const Money maxim = Money::fromUnits(qint64(9999999) * Money::Scale + f);
    const Money minim = Money::fromUnits(-(qint64(999999) * Money::Scale + f));
    if (maxim < parPreu) {
        parLimit = maxim;
        parMissatge = 39660;
        return false;
    }
    if (parPreu < minim) {
        parLimit = minim;
        parMissatge = 39661;
        return false;
    }
    return true;
}

QString DonaIvaCorresponentOrdreTreball(const QString& parClasseIva, const QString& parCodi, int parTipusArticle,
                                        int parSeccio, tZ72DadesDeThread* parThread)
{
    // The sales documents' rule, so an order bills each line at the rate its invoice will.
    QString tipus = QString::number(parTipusArticle);
    DonaIvaCorresponentClasse(L("C"), parClasseIva, parCodi, parTipusArticle, parSeccio, tipus, parThread);
    return tipus;
}

// --- The engine -----------------------------------------------------------------------------------------

tKDOTRMotorLinies::tKDOTRMotorLinies(tZ72DadesDeThread& parContext, tKDOTMF_B& parStore, tKDOTRLinies& parLinies)
    : fContext(parContext), fStore(parStore), fLinies(parLinies)
{
}

// With no handler connected the message is dropped and the answer is 0, so the engine can run
// without a window.
int tKDOTRMotorLinies::Missatge(int parId, const QString& parText, int parBotons)
{
    return OnMissatge ? OnMissatge(parId, parText, parBotons) : 0;
}

// Loads the customer by absolute number, since the number on screen can be negative.
bool tKDOTRMotorLinies::SincronitzaClient(qint64 parNumero)
{
    return fStore.SincronitzaCLI_PCL_VEN_PRO(qAbs(parNumero), CacheCLI_PCL_VEN);
}

bool tKDOTRMotorLinies::SincronitzaArticle(const QString& parCodi) { return fStore.SincronitzaART(parCodi, CacheART); }

QString tKDOTRMotorLinies::TarifaClient() const { return Valor(CacheCLI_PCL_VEN, "C_TARIFA"); }

// VAT type for an article under the class of the customer now in the cache, so the customer has to
// be loaded first. An empty code, the free line "0" or an article that cannot be loaded counts as
// type 1 in section 0. On the way CacheART is switched to this article.
QString tKDOTRMotorLinies::DonaIvaArticle(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    const QString classe = Valor(CacheCLI_PCL_VEN, "C_CL_IVA");
    if (!codi.isEmpty() && codi != QLatin1String("0") && SincronitzaArticle(codi))
        return DonaIvaCorresponentOrdreTreball(classe, codi, TextAEnter(Valor(CacheART, "A_TIPO_IVA")),
                                               TextAEnter(Valor(CacheART, "A_SECCION")), &fContext);
    return DonaIvaCorresponentOrdreTreball(classe, codi, 1, 0, &fContext);
}

// Counts distinct VAT types over the rows that have a code; description rows and blank rows do not
// count. Callers try a change in the grid first, then ask whether the count has gone over 3.
int tKDOTRMotorLinies::ComptaTipusIvaUsats() const
{
    QSet<QString> tipus;
    for (int f = 0; f < fLinies.Files(); ++f)
        if (!fLinies.Codi(f).isEmpty())
            tipus.insert(fLinies.Cella(otcTipusIva, f).trimmed());
    return int(tipus.size());
}

// Gives the row the VAT type of an article unless the order would then hold more than three. With
// types 1, 2 and 3 on other rows, an article of type 0 makes four and is refused. On success the
// type stays in the row, but the code is put back: writing it is left to the caller.
bool tKDOTRMotorLinies::PosaIvaArticle(int parFila, const QString& parCodi, bool parInteractiu)
{
    const QString codiAnterior = fLinies.Cella(otcCodi, parFila);
    const QString ivaAnterior = fLinies.Cella(otcTipusIva, parFila);
    // The digital levy article keeps the type the row already has.
    if (!(CanonDigitalActiu(&fContext) && parCodi == QLatin1String("CANON_DIG")))
        fLinies.PosaCella(otcTipusIva, parFila, DonaIvaArticle(parCodi));
    // The code has to be in the row during the count, because a row without one is skipped and its
    // new type would go unnoticed.
    fLinies.PosaCella(otcCodi, parFila, parCodi);
    const bool massa = ComptaTipusIvaUsats() > 3;
    fLinies.PosaCella(otcCodi, parFila, codiAnterior);
    if (!massa)
        return true;
    // A fourth VAT type: refused, the row as it was. Silent work reports the line rather than
    // giving it another row's type.
    fLinies.PosaCella(otcTipusIva, parFila, ivaAnterior);
    if (parInteractiu)
        Missatge(39653, QStringLiteral("Una orden no puede tener más de tres tipos de IVA."));
    else
        LiniesRefusades << QStringLiteral("%1: %2, cuarto tipo de IVA").arg(parFila + 1).arg(parCodi);
    return false;
}

// Looks up the agreement between the customer and the article. CacheART must already hold this
// article, since the search reads it. When there is no agreement the two output amounts are not
// touched.
bool tKDOTRMotorLinies::BuscaPreusEspecials(const QString& parCodi, Money& parPreu, Money& parDescompte)
{
    if (!PreusEspecialsActius(&fContext) || parCodi.isEmpty() || parCodi == QLatin1String("0"))
        return false;
    tZ72ArrayOfVariant fila;
    // Series "_" customers are negative on screen: agreements are stored by the customer's own number.
    BuscaPreuEspecial(parCodi, qAbs(Client), 1, CacheART, CacheCLI_PCL_VEN, fila, &fContext);
    if (fila.isEmpty())
        return false;
    parPreu = VariantAMoneda(fila.value(1));
    parDescompte = VariantAMoneda(fila.value(2));
    return true;
}

// Merges an agreement into the price and discount worked out so far. With a price of 0 and a
// discount of 10 the tariff price stays and only the discount changes; with a price of 12 and no
// discount the price becomes 12. When both are zero the price becomes zero, because an agreement
// without a discount is taken as setting the price.
void tKDOTRMotorLinies::AplicaPreuEspecial(int parFila, bool parEscriu, Money parDescompte, Money parPreu,
                                           Money& parPreuActual, Money& parDescompteTreball)
{
    // The cell receives the whole part of the discount, 12 for 12.5, while the working discount
    // keeps the decimals. CalculaPreuTarifa writes the cell again at its end from the working
    // value.
    if (parEscriu)
        fLinies.PosaCella(otcDto, parFila, parDescompte.isZero() ? QString() : QString::number(parDescompte.units() / Money::Scale));
    if (!parDescompte.isZero())
        parDescompteTreball = parDescompte;
    if (!parPreu.isZero() || parDescompte.isZero()) {
        parPreuActual = parPreu;
        // With several currencies in use the agreed price goes to its own column and otcPreu is
        // not written here.
        if (parEscriu)
            fLinies.PosaCella(MultiDivisaActiu(&fContext) ? otcMultiDPreu : otcPreu, parFila, TextImport(parPreu));
    }
}

// Prices a row in three layers, each able to override the one before: tariff, special price,
// promotion. The article is read from the row, so its code must be there before the call, and the
// customer must be loaded. With parEscriu false no cell is written and promotions are not looked
// at; the price is just returned.
Money tKDOTRMotorLinies::CalculaPreuTarifa(int parFila, bool parEscriu)
{
    const QString codi = fLinies.Codi(parFila);
    SincronitzaArticle(codi);
    // Starting from the discount in the cell keeps it when the tariff does not set one.
    Money descompteTreball = parEscriu ? ValorCelda(fLinies.Cella(otcDto, parFila)) : Money();
    const tKDOTRPreuTarifa t = DonaPreuTarifaOrdreTreball(TarifaClient(), CacheART, CacheCLI_PCL_VEN,
                                                          TextAEnter(fLinies.Cella(otcTipusIva, parFila)), NIvas, &fContext);
    Money preu = t.Preu;
    if (t.DescompteCanvia && !t.DescompteFalta)
        descompteTreball = t.Descompte;
    if (parEscriu) {
        // A single space marks a price or discount that the tariff expected but did not find,
        // which an empty cell could not show. Both marks are looked at again at the end.
        fLinies.PosaCella(otcPreu, parFila, t.PreuFalta ? L(" ") : TextImport(preu));
        fLinies.PosaCella(otcDto, parFila,
                          (t.DescompteCanvia && t.DescompteFalta) ? L(" ")
                                                                   : (descompteTreball.isZero() ? QString()
                                                                                                : MonedaAText(descompteTreball)));
        const bool impost = (SectorCarniActiu(&fContext) || ImpostSucreActiu(&fContext)) &&
                            Valor(CacheCLI_PCL_VEN, "C_IMPU_ESP") == QLatin1String("S");
        // One amount of the article feeds both levy columns; GeneraLiniesTaxes later adds up these
        // cells to build its summary rows.
        const Money definit = TextAMonedaAmbPunt(Valor(CacheART, "A_P_DEFINI"));
        if (PuntVerdActiu(&fContext))
            fLinies.PosaCella(otcPuntVerd, parFila, TextImport(definit));
        if (impost)
            fLinies.PosaCella(otcEliminacioResidus, parFila, TextImport(definit));
    }
    // Special prices.
    Money preuEspecial, dtoEspecial;
    if (BuscaPreusEspecials(codi, preuEspecial, dtoEspecial))
        AplicaPreuEspecial(parFila, parEscriu, dtoEspecial, preuEspecial, preu, descompteTreball);
    // Promotions.
    if (parEscriu) {
        Money preuPromo, dtoPromo, gratuites;
        bool fora = false;
        QVariant minima;
        // The search takes price and discount from the cells, so the tariff and any special price
        // must be written before it. The quantity is passed empty because it is handled separately
        // in RecalculaPerQuantitat.
        const bool aplica = BuscaPromocions(CacheART, CacheCLI_PCL_VEN, CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_NUM_VEN")),
                                            Data, ValorCelda(fLinies.Cella(otcPreu, parFila)),
                                            PartEnteraDescompte(ValorCelda(fLinies.Cella(otcDto, parFila))), QString(),
                                            false, preuPromo, dtoPromo, fora, gratuites, minima, &fContext);
        if (aplica) {
            // Free units are not placed here: they wait in DesplPromoExp until
            // ExecutaAutoIncrementa inserts their row.
            DesplPromoExp = gratuites.isZero() ? QString() : MonedaAText(gratuites);
            preu = preuPromo;
            descompteTreball = dtoPromo;
        }
        // If the tariff had no price and neither agreement nor promotion supplied one, the space
        // stays as the mark of a missing price.
        if (!t.PreuFalta || !preu.isZero())
            fLinies.PosaCella(otcPreu, parFila, TextImport(preu));
        if (!descompteTreball.isZero())
            fLinies.PosaCella(otcDto, parFila, MonedaAText(descompteTreball));
        else if (fLinies.Cella(otcDto, parFila) == QLatin1String(" "))
            fLinies.PosaCella(otcDto, parFila, QString());
    }
    return preu;
}

// Reprices a row for a new quantity: first quantity scales, then promotions. parQuantitat goes in
// and out, because a promotion with free units lowers the quantity charged. The quantity cell
// itself is left to the caller.
void tKDOTRMotorLinies::RecalculaPerQuantitat(int parFila, Money& parQuantitat)
{
    const QString codi = fLinies.Codi(parFila);
    const QString tarifa = TarifaClient();
    bool acabat = false;
    if (BaremsActius(&fContext) && !codi.isEmpty() && codi != QLatin1String("0") && !tarifa.isEmpty() &&
        tarifa != QLatin1String("0")) {
        SincronitzaArticle(codi);
        Money p, d;
        // A special price wins over both scales and promotions, so nothing else is tried once one
        // exists.
        if (BuscaPreusEspecials(codi, p, d)) {
            acabat = true;
        } else {
            bool hiHaBarems = false;
            tZ72ArrayOfVariant fila;
            BuscaPreuBarem(codi, 1, TextAEnter(tarifa), parQuantitat, hiHaBarems, fila, &fContext);
            if (!fila.isEmpty()) {
                const Money preu = VariantAMoneda(fila.value(0));
                const Money dto = VariantAMoneda(fila.value(1));
                // A zero in the scale means that it does not set that value, and the cell keeps
                // what it had.
                if (!preu.isZero())
                    fLinies.PosaCella(otcPreu, parFila, MonedaAText(preu));
                if (!dto.isZero())
                    fLinies.PosaCella(otcDto, parFila, MonedaAText(dto));
            } else if (hiHaBarems) {
                CalculaPreuTarifa(parFila, true);
            }
        }
    }
    if (acabat)
        return;
    SincronitzaClient(Client);
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return;
    SincronitzaArticle(codi);
    Money preuPromo, dtoPromo, gratuites;
    bool fora = false;
    QVariant minima;
    const bool aplica = BuscaPromocions(CacheART, CacheCLI_PCL_VEN, CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_NUM_VEN")), Data,
                                        ValorCelda(fLinies.Cella(otcPreu, parFila)),
                                        PartEnteraDescompte(ValorCelda(fLinies.Cella(otcDto, parFila))),
                                        MonedaAText(parQuantitat), false, preuPromo, dtoPromo, fora, gratuites, minima,
                                        &fContext);
    if (aplica) {
        // For a customer without a tariff the price cell is left as it is; discount and free units
        // still apply.
        if (!tarifa.isEmpty())
            fLinies.PosaCella(otcPreu, parFila, TextImport(preuPromo));
        if (!dtoPromo.isZero())
            fLinies.PosaCella(otcDto, parFila, MonedaAText(dtoPromo));
        else if (fLinies.Cella(otcDto, parFila) == QLatin1String(" "))
            fLinies.PosaCella(otcDto, parFila, QString());
        // DesplUltCodi is the code the row had before its article was last validated, and becomes
        // the current code once the row has been expanded. The test therefore splits off free
        // units just once: editing the quantity later on the same article does not subtract them
        // again.
        if (!gratuites.isZero() && codi != DesplUltCodi) {
            Money linia, pendent;
            CalculaUnitatsPromocio(parQuantitat, VariantAMoneda(minima), gratuites, linia, pendent);
            // For 24 units with a minimum of 12 and 1 free, 2 go to the gift row and the caller is
            // left with 22 to charge.
            DesplPromoExp = pendent.isZero() ? QString() : MonedaAText(pendent);
            parQuantitat = linia;
        } else {
            DesplPromoExp.clear();
        }
    } else if (fora) {
        CalculaPreuTarifa(parFila, true);
    }
}

// Passes -1 for a customer without a tariff, which keeps that case apart from tariff 0, a real
// one. It reads the customer cache and does not load it.
void tKDOTRMotorLinies::RecalculaFila(int parFila)
{
    const QString tarifa = TarifaClient();
    RecalculaImportLiniaOrdreTreball(fLinies, parFila, tarifa.isEmpty() ? -1 : TextAEnter(tarifa), true,
                                     Import(CacheCLI_PCL_VEN, "C_DTO_GRAL"), &fContext);
}

// Accepts or refuses a value for one cell. parValor may come back changed, as with a normalised
// code or a quantity less its free units. On true the row has been brought up to date; on false
// the value was not stored and the caller should not move on. With parInteractiu false, refused
// codes are noted in LiniesRefusades instead of being shown.
bool tKDOTRMotorLinies::ValidaCellaLinia(int parTipus, int parFila, QString& parValor, bool parInteractiu)
{
    HaDeGravar = true;
    fValidacioPerClose = true;
    bool resultat = true;
    bool buidaFila = false;
    if (parTipus == otcCodi) {
        // Remembers what the row held before the change; ExecutaAutoIncrementa compares against it
        // to tell a new article from one that was merely confirmed.
        DesplUltCodi = fLinies.Codi(parFila);
        DesplUltFila = parFila;
        DesplPromoExp.clear();
        QString valor;
        NormalitzaCodiArticleFil(parValor, &fContext, valor);
        parValor = valor;
        if (valor.isEmpty() || valor == QLatin1String("0")) {
            // These cells describe an article, so they mean nothing on a free or empty line.
            for (int k : {otcRefProveidor, otcValor, otcEliminacioResidus, otcMultiDPreu, otcMultiDValor, otcPuntVerd,
                          otcPartida, otcDataPartida, otcSeccio, otcDemanaDescripcio})
                fLinies.PosaCella(k, parFila, QString());
        }
        if (valor.isEmpty()) {
            buidaFila = true;
        } else if (valor == QLatin1String("0")) {
            // A free line gets a default VAT type only if it has none, which preserves one chosen
            // by hand.
            if (fLinies.Cella(otcTipusIva, parFila).trimmed().isEmpty())
                fLinies.PosaCella(otcTipusIva, parFila, DonaIvaArticle(valor));
            // Silent runs leave amounts alone, so a free line keeps its price when it is processed
            // without a user.
            if (parInteractiu)
                for (int k : {otcDto, otcQuantitat, otcPreu})
                    fLinies.PosaCella(k, parFila, QString());
            // Written ahead of the count, which ignores rows without a code, and undone below if
            // the order would reach a fourth type.
            fLinies.PosaCella(otcCodi, parFila, valor);
            if (ComptaTipusIvaUsats() > 3) {
                fLinies.PosaCella(otcCodi, parFila, DesplUltCodi);
                if (parInteractiu)
                    Missatge(39653, QStringLiteral("Una orden no puede tener más de tres tipos de IVA."));
                else
                    LiniesRefusades << QStringLiteral("%1: línea libre, cuarto tipo de IVA").arg(parFila + 1);
                resultat = false;
            }
        } else {
            QString referencia;
            tZ72Opcions article;
            BuscaArticlePerCodi(valor, QVariant(), referencia, article, &fContext);
            const QString trobat = Valor(article, "A_CODIGO");
            if (trobat.isEmpty()) {
                if (!parInteractiu) {
                    LiniesRefusades << QStringLiteral("%1: %2 no existe").arg(parFila + 1).arg(valor);
                    // On a missing article, a silent run refuses and takes note. In the window,
                    // the buttons tested below empty the line and let the user go on, while any
                    // other way of leaving the cell opens the article search and holds the user
                    // there.
                    resultat = false;
                } else if (BotoPolsat == tKDOTRBoto::Boto2LinD || BotoPolsat == tKDOTRBoto::F3) {
                    parValor.clear();
                    buidaFila = true;
                } else if (BotoPolsat == tKDOTRBoto::FIN) {
                    parValor.clear();
                    buidaFila = true;
                } else {
                    if (OnBuscaArticle)
                        OnBuscaArticle(valor);
                    resultat = false;
                }
            } else {
                // The code from the article's record replaces the text that was typed.
                parValor = trobat;
                SincronitzaArticle(trobat);
                if (parInteractiu && OnObservacio) {
                    OnObservacio(Valor(CacheCLI_PCL_VEN, "C_COMENTAR"));
                    const QString nota = Valor(CacheART, "A_COMENTAR");
                    OnObservacio(nota);
                    // A note that starts with "+" is also raised as a message, without the sign:
                    // "+Fragile" is shown as "Fragile".
                    if (nota.startsWith(u'+'))
                        Missatge(39663, QStringLiteral("%1 %2: %3").arg(trobat, Valor(CacheART, "A_DESCRIP"), nota.mid(1)));
                }
                // Decides between filling the row from the article and keeping what it has.
                // Confirming the same code keeps price and description, except with F2 or in a
                // silent run, which load them afresh.
                const bool nou = trobat != fLinies.Codi(parFila) || BotoPolsat == tKDOTRBoto::F2 || !parInteractiu;
                if (nou && !PosaIvaArticle(parFila, trobat, parInteractiu))
                    resultat = false;
                if (resultat && nou) {
                    const QString desc = Valor(CacheART, "A_DESCRIP");
                    // Silent runs keep the description already on the line.
                    if (parInteractiu)
                        fLinies.PosaCella(otcDescripcio, parFila, desc);
                    // An empty description, or one with "_" in it, flags the row so that the
                    // description is asked for.
                    fLinies.PosaCella(otcDemanaDescripcio, parFila, (desc.isEmpty() || desc.contains(u'_')) ? L("S") : QString());
                    fLinies.PosaCella(otcRefProveidor, parFila, Valor(CacheART, "A_REF_PROV"));
                    if (Text(article.fBuscaValorOpcio(L("XX_ORDEN_"))).toInt() == 4)
                        fLinies.PosaCella(otcNumFabricacio, parFila, valor);
                    fLinies.PosaCella(otcSeccio, parFila, Valor(CacheART, "A_SECCION"));
                    // The levy articles are not priced from the tariff: GeneraLiniesTaxes computes
                    // the prices of CER and IBEE from the other rows.
                    if (parInteractiu && trobat != QLatin1String("CER") && trobat != QLatin1String("IBEE") &&
                        trobat != QLatin1String("CANON_DIG")) {
                        const QString anterior = fLinies.Cella(otcCodi, parFila);
                        // CalculaPreuTarifa reads the article from the row, so the new code is
                        // lent to it for the call. The lasting write happens at the end of the
                        // method, once nothing can refuse it.
                        fLinies.PosaCella(otcCodi, parFila, trobat);
                        CalculaPreuTarifa(parFila, true);
                        fLinies.PosaCella(otcCodi, parFila, anterior);
                    }
                    if (!parInteractiu) {
                        // Silent (re-rating, paste): the price of the tariff without asking.
                        const QString anterior = fLinies.Cella(otcCodi, parFila);
                        fLinies.PosaCella(otcCodi, parFila, trobat);
                        CalculaPreuTarifa(parFila, true);
                        fLinies.PosaCella(otcCodi, parFila, anterior);
                    }
                } else if (resultat && parInteractiu && trobat != QLatin1String("CANON_DIG")) {
                    tKDOTRContextCelda ctx;
                    ctx.HiHaClient = !Valor(CacheCLI_PCL_VEN, "C_NUMERO").isEmpty();
                    ctx.ClasseIvaClient = Valor(CacheCLI_PCL_VEN, "C_CL_IVA");
                    const QString iva = DonaIvaArticle(trobat);
                    if (fLinies.Cella(otcTipusIva, parFila) != iva &&
                        !EsCeldaEditableOrdreTreball(fLinies, otcTipusIva, parFila, ctx, &fContext))
                        fLinies.PosaCella(otcTipusIva, parFila, iva);
                }
            }
        }
        fValidacioPerClose = resultat;
        // A new last row takes the date of the one above, or the order's.
        if (resultat && parFila >= 1 && parFila == fLinies.Files() - 1 && fLinies.Cella(otcDataLinia, parFila).isEmpty()) {
            const QDate amunt = fLinies.DataLinia(parFila - 1);
            // Carries the date down, but not across a year end: under a row of 30/12/2023 in an
            // order of 02/01/2024, the new row takes 02/01/2024. If the row above has no valid
            // date the cell stays empty.
            const QDate d = (amunt.isValid() && Data.isValid() && amunt.year() < Data.year()) ? Data : amunt;
            if (d.isValid())
                fLinies.PosaCella(otcDataLinia, parFila, d.toString(L("dd/MM/yyyy")));
        }
    } else if (fLinies.Codi(parFila).isEmpty() && parTipus != otcDescripcio) {
        buidaFila = true;
    } else {
        switch (parTipus) {
        case otcQuantitat: {
            Money q = ValorCelda(parValor);
            const Money abans = ValorCelda(fLinies.Cella(otcQuantitat, parFila));
            // Runs before the quantity is stored, since it may change price and discount and take
            // free units off q. A blank typed over a quantity that was already zero stays blank
            // instead of turning into a zero.
            RecalculaPerQuantitat(parFila, q);
            if (q != abans || !parValor.trimmed().isEmpty())
                parValor = MonedaAText(q);
            break;
        }
        case otcPreu: {
            Money limit;
            int missatge = 0;
            // An excessive price is replaced by the limit and not just rejected: with two
            // decimals, 10000000 leaves 9999999.99 in the cell. The row is recalculated with it,
            // and false keeps the typed value from being written over it.
            if (!DinsLimitsPreu(DonaDecimalsPreu(&fContext), ValorCelda(parValor), limit, missatge)) {
                fLinies.PosaCella(otcPreu, parFila, MonedaAText(limit));
                Missatge(missatge, missatge == 39660 ? QStringLiteral("El precio supera el máximo: %1").arg(MonedaAText(limit))
                                                     : QStringLiteral("El precio es menor que el mínimo: %1").arg(MonedaAText(limit)));
                RecalculaFila(parFila);
                return false;
            }
            break;
        }
        case otcTipusIva: {
            const QString anterior = fLinies.Cella(otcTipusIva, parFila);
            // Tried in the grid so that the count includes it, then taken back; the common write
            // at the end stores it if it passes. Types above 4 are refused whatever the count.
            fLinies.PosaCella(otcTipusIva, parFila, parValor.trimmed());
            const bool massa = ComptaTipusIvaUsats() > 3 || TextAEnter(parValor) > 4;
            fLinies.PosaCella(otcTipusIva, parFila, anterior);
            if (massa) {
                if (parInteractiu)
                    Missatge(39653, QStringLiteral("Una orden no puede tener más de tres tipos de IVA."));
                return false;
            }
            break;
        }
        default: break;
        }
    }
    if (!resultat)
        return false;
    if (buidaFila) {
        // Clears a run of neighbouring columns, so the order of the column enumeration matters: a
        // column added between these two would be emptied too.
        for (int k = otcTipusIva; k <= otcImport; ++k)
            fLinies.PosaCella(k, parFila, QString());
        fLinies.PosaCella(otcPreuAmbDescompte, parFila, QString());
        fLinies.PosaCella(otcComissio, parFila, QString());
        fLinies.PosaCella(otcBenefici, parFila, QString());
        if (parTipus != otcCodi)
            fLinies.PosaCella(parTipus, parFila, parValor);
        return true;
    }
    // Common end for accepted values. The row is recalculated after the write because the amount
    // depends on the new cell.
    fLinies.PosaCella(parTipus, parFila, parValor);
    RecalculaFila(parFila);
    return true;
}

// Prices the order again for another customer. Tariff prices replace those in the rows, typed ones
// included, while free lines and description rows are skipped. A row whose new VAT type would be
// the fourth keeps its old type and price, and is listed in LiniesRefusades for the caller to
// report.
void tKDOTRMotorLinies::CanviaClient(qint64 parNumero)
{
    Client = parNumero;
    SincronitzaClient(parNumero);
    LiniesRefusades.clear();
    for (int f = 0; f < fLinies.Files(); ++f) {
        const QString codi = fLinies.Codi(f);
        if (codi.isEmpty() || codi == QLatin1String("0"))
            continue;
        SincronitzaArticle(codi);
        if (!PosaIvaArticle(f, codi, false))
            continue;
        CalculaPreuTarifa(f, true);
        RecalculaFila(f);
    }
}

// Adds up the rows that have a code and then closes the sums in SumaAcumulats, which needs the
// partial sums complete. It works from the amounts in the cells, so rows must be recalculated
// beforehand, and from the customer now in the cache.
tAcumulats tKDOTRMotorLinies::CalculaTotals() const
{
    tAcumulats a;
    a.Inicialitza(true);
    const QString tarifa = Valor(CacheCLI_PCL_VEN, "C_TARIFA");
    const bool ambClient = Client != 0;
    // Under tariff 4 the customer's general discount is already in the discount of the line, so
    // applying one to the whole order would discount twice. Tariff 5 is treated in the same way.
    const Money dtoGen = (ambClient && (tarifa == QLatin1String("4") || tarifa == QLatin1String("5"))) ? Money() : DescompteGEN;
    const bool canon = CanonDigitalActiu(&fContext);
    const tZ72Opcions proveidor;
    for (int f = 0; f < fLinies.Files(); ++f) {
        if (fLinies.Codi(f).isEmpty())
            continue;
        // The digital levy is charged in full: neither the general nor the prompt payment discount
        // touches it.
        const bool senseDescomptes = canon && fLinies.Codi(f) == QLatin1String("CANON_DIG");
        const int tipus = NormalitzaTipusIva(TextAEnter(fLinies.Cella(otcTipusIva, f)));
        a.SumaParcial(eVenda, true, SerieFacturacio == QLatin1String("_"), tKDEnumKDLIN_IVA(tipus),
                      senseDescomptes ? Money() : dtoGen, senseDescomptes ? Money() : DescomptePP,
                      ValorCelda(fLinies.Cella(otcPreu, f)), ValorCelda(fLinies.Cella(otcQuantitat, f)),
                      ValorCelda(fLinies.Cella(otcImport, f)), Money(), Money(),
                      Money::fromUnits(qint64(PartEnteraDescompte(ValorCelda(fLinies.Cella(otcDto, f)))) * Money::Scale),
                      NIvas, CacheCLI_PCL_VEN, proveidor, false, SerieFacturacio, 0, &fContext, true);
    }
    a.SumaAcumulats(NIvas, eVenda, CacheCLI_PCL_VEN, proveidor, false, SerieFacturacio == QLatin1String("_"), &fContext);
    return a;
}

// Unlike ComptaTipusIvaUsats, this leaves out rows with a zero amount and works with normalised
// types, which index the result directly. It tells which VAT types carry money, not which ones the
// limit of three counts.
std::array<bool, 5> tKDOTRMotorLinies::DonaTipusIvaUsats() const
{
    std::array<bool, 5> r{};
    for (int f = 0; f < fLinies.Files(); ++f)
        if (!fLinies.Codi(f).isEmpty() && !ValorCelda(fLinies.Cella(otcImport, f)).isZero())
            r[size_t(NormalitzaTipusIva(TextAEnter(fLinies.Cella(otcTipusIva, f))))] = true;
    return r;
}

// --- Completing a line ------------------------------------------------------------------------------------

namespace {

// A real article, as opposed to an empty row or the free line "0".
bool EsArticleOTR(const QString& parCodi) { return !parCodi.isEmpty() && parCodi != QLatin1String("0"); }

}  // namespace

// Expands a row after its price or amount cell is left, once for each newly entered article.
// parFila comes back on the last row inserted, so the cursor can continue from there. The steps
// run from the row outwards: free units, batches, descriptions, components.
void tKDOTRMotorLinies::ExecutaAutoIncrementa(int parTipus, int& parFila)
{
    if (parFila < 0 || parFila >= fLinies.Files())
        return;
    if (parTipus != otcPreu && parTipus != otcImport && parTipus != otcPreuAmbDescompte)
        return;
    const QString codi = fLinies.Codi(parFila);
    // Read before the row moves. Components are therefore worked out for the whole quantity, even
    // if the line is then split into batches.
    const Money quantitat = ValorCelda(fLinies.Cella(otcQuantitat, parFila));
    // Asked again before each step: the steps move the row.
    auto nou = [&] { return parFila == DesplUltFila && codi != DesplUltCodi.trimmed(); };
    if (nou() && !DesplPromoExp.isEmpty()) {
        InsereixLiniaRegal(parFila);
        DesplPromoExp.clear();
    }
    if (nou()) {
        RepartirPerPartides(parFila);
        // The split may have moved the row; without this the next test would fail and descriptions
        // and components would be left out.
        DesplUltFila = parFila;
    }
    bool descripcions = false;
    if (nou()) {
        // If the split already added descriptions, parFila is on one of those rows, which has no
        // code, so they are not added twice.
        AfegeixDescripcionsArticle(parFila);
        descripcions = true;
    }
    // The flag is needed because the descriptions have just moved the row and nou() alone would
    // now say no.
    if ((descripcions || nou()) && EsCompostAmbEscandall(codi)) {
        DesplUltFila = -1;
        DesplegaEscandall(codi, parFila, quantitat);
    }
    // Marks the article as expanded, so leaving the same cell again inserts nothing.
    DesplUltCodi = codi;
    DesplUltFila = parFila;
}

// Adds the free units as a copy of the row with price 0, which keeps date, delivery note and VAT
// type equal to those of the charged line. Both rows are recalculated, and parFila ends on the
// gift.
void tKDOTRMotorLinies::InsereixLiniaRegal(int& parFila)
{
    fLinies.Insereix(parFila + 1);
    for (int k = 0; k < kdNumColumnesOTR; ++k)
        fLinies.PosaCella(k, parFila + 1, fLinies.Cella(k, parFila));
    fLinies.PosaCella(otcPreu, parFila + 1, L("0"));
    fLinies.PosaCella(otcQuantitat, parFila + 1, DesplPromoExp);
    SincronitzaClient(Client);
    for (int f : {parFila, parFila + 1}) {
        RecalculaFila(f);
        CalculaComissioBenefici(f);
    }
    ++parFila;
}

// Divides a row among the batches that have stock, one row per piece. It does nothing for zero or
// negative quantities, or when a batch has already been entered, so a choice made by hand is kept.
// The first piece reuses the row; the others are inserted below it.
void tKDOTRMotorLinies::RepartirPerPartides(int& parFila)
{
    const QString codi = fLinies.Codi(parFila);
    const Money quantitat = ValorCelda(fLinies.Cella(otcQuantitat, parFila));
    if (!TracabilitatActiva(&fContext) || !fStore.ConfCol().Te(otcPartida) || !EsArticleOTR(codi) ||
        quantitat <= Money() || !fLinies.Cella(otcPartida, parFila).trimmed().isEmpty())
        return;
    const QList<kdvecl::tKDPartidaExistencies> partides =
        kdvecl::LlegeixPartidesAmbExistencies(fContext.ConnexioEmpresa(), codi);
    if (partides.isEmpty())
        return;
    // A copy taken before the loop, so that later pieces start from the original row and not from
    // one already changed.
    const tKDOTRLinies::tFila primera = fLinies.Fila(parFila);
    int fila = parFila;
    bool esPrimera = true;
    for (const kdvecl::tKDTrosPartida& tros : kdvecl::RepartimentPerPartides(quantitat, partides)) {
        if (!esPrimera) {
            fLinies.Insereix(++fila);
            for (int k = 0; k < kdNumColumnesOTR; ++k)
                fLinies.PosaCella(k, fila, primera[size_t(k)]);
        }
        esPrimera = false;
        // A negative index stands for a piece with no batch behind it; it gets its own row with
        // the batch cells blank.
        const kdvecl::tKDPartidaExistencies* p = tros.Partida >= 0 ? &partides[tros.Partida] : nullptr;
        fLinies.PosaCella(otcPartida, fila, p ? p->Partida : QString());
        fLinies.PosaCella(otcDataPartida, fila, p ? FormataDataCurta(p->Data) : QString());
        fLinies.PosaCella(otcQuantitat, fila, MonedaAText(tros.Quantitat));
        RecalculaFila(fila);
        // Advances fila past the descriptions it inserts, so the next piece lands below them and
        // not in between.
        AfegeixDescripcionsArticle(fila);
    }
    parFila = fila;
}

// Inserts the article's further descriptions as rows without a code, which keeps them out of VAT
// counts and totals. They take the delivery note of the row above because GeneraLiniesTaxes starts
// a new group when that number changes. parFila ends on the last one.
void tKDOTRMotorLinies::AfegeixDescripcionsArticle(int& parFila)
{
    const QString codi = fLinies.Codi(parFila);
    if (!MultiliniaActiu(&fContext) || !EsArticleOTR(codi))
        return;
    const QStringList textos = kdvecl::LlegeixDescripcionsArticle(
        fContext.ConnexioEmpresa(), codi, fStore.OpcionsEspecials12() == topc12_DescripcioLlarga);
    for (const QString& text : textos) {
        fLinies.Insereix(parFila + 1);
        fLinies.PosaCella(otcDescripcio, parFila + 1, text);
        fLinies.PosaCella(otcDataLinia, parFila + 1, fLinies.Cella(otcDataLinia, parFila));
        fLinies.PosaCella(otcNumAlbara, parFila + 1, fLinies.Cella(otcNumAlbara, parFila));
        ++parFila;
    }
}

// Loads the article to find out, so CacheART changes; a caller that was using another article has
// to load it again.
bool tKDOTRMotorLinies::EsCompostAmbEscandall(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    return EsArticleOTR(codi) && SincronitzaArticle(codi) && kdvecl::EsArticleAmbEscandall(CacheART);
}

// Recognises a component by its position. The nearest row above with a price is taken as the head,
// and the codes from there down to this row must follow its breakdown. With A at 50 and B and C
// below at zero, C is checked as the sequence B, C under A.
bool tKDOTRMotorLinies::EsLiniaComponent(int parFila)
{
    if (!EsArticleOTR(fLinies.Codi(parFila)) || !ValorCelda(fLinies.Cella(otcPreu, parFila)).isZero())
        return false;
    int cap = -1;
    for (int f = parFila - 1; f >= 0 && cap < 0; --f)
        if (!ValorCelda(fLinies.Cella(otcPreu, f)).isZero())
            cap = f;
    if (cap < 0 || !EsCompostAmbEscandall(fLinies.Codi(cap)))
        return false;
    QStringList codis;
    for (int f = cap + 1; f <= parFila; ++f)
        codis << fLinies.Codi(f);
    return kdvecl::CodisSegueixenEscandall(fContext.ConnexioEmpresa(), fLinies.Codi(cap), codis);
}

void tKDOTRMotorLinies::CalculaComissioBenefici(int parFila)
{
    const QString codi = fLinies.Codi(parFila);
    const Money preu = ValorCelda(fLinies.Cella(otcPreu, parFila));
    const Money quantitat = ValorCelda(fLinies.Cella(otcQuantitat, parFila));
    if (codi.isEmpty()) {
        fLinies.PosaCella(otcComissio, parFila, QString());
        fLinies.PosaCella(otcBenefici, parFila, QString());
        return;
    }
    // A component earns nothing by itself, as its head line carries the price; without this its
    // cost would show as a loss.
    if (preu.isZero() && !quantitat.isZero() && EsLiniaComponent(parFila)) {
        fLinies.PosaCella(otcComissio, parFila, L("0"));
        fLinies.PosaCella(otcBenefici, parFila, L("0"));
        return;
    }
    // Has to come after the check above, which may have left the head's article in the cache.
    SincronitzaArticle(codi);
    const QString tarifa = TarifaClient();
    Money benefici, comissio;
    DonaCostIPreuArticle(benefici, comissio, DonaColumnaPreuTarifa(tarifa.isEmpty() ? -1 : TextAEnter(tarifa)),
                         Import(CacheCLI_PCL_VEN, "C_DTO_GRAL"), L("A"), NIvas, codi, preu,
                         NormalitzaTipusIva(TextAEnter(fLinies.Cella(otcTipusIva, parFila))),
                         Money::fromInteger(PartEnteraDescompte(ValorCelda(fLinies.Cella(otcDto, parFila)))), quantitat,
                         TextAEnter(fLinies.Cella(otcSeccio, parFila)), CacheART, CacheCLI_PCL_VEN, &fContext);
    fLinies.PosaCella(otcComissio, parFila, MonedaAText(comissio));
    fLinies.PosaCella(otcBenefici, parFila, MonedaAText(benefici));
}

// Inserts the components of a compound article below its line, with quantities multiplied by
// parQuantitat. No price is set on them, and a zero price is what EsLiniaComponent later looks
// for. parFila moves down with the rows and ends on the last.
void tKDOTRMotorLinies::DesplegaEscandall(const QString& parCodi, int& parFila, Money parQuantitat)
{
    CalculaComissioBenefici(parFila);
    const QList<kdvecl::tKDComponentEscandall> components =
        kdvecl::LlegeixComponentsEscandall(fContext.ConnexioEmpresa(), parCodi, true);
    const int decimals = DonaDecimalsQuantitat(&fContext);
    const QString classe = Valor(CacheCLI_PCL_VEN, "C_CL_IVA");
    kdvecl::tKDControlStockComponents stock;
    for (const kdvecl::tKDComponentEscandall& c : components) {
        const int f = parFila + 1;
        fLinies.Insereix(f);
        fLinies.PosaCella(otcCodi, f, c.Codi);
        fLinies.PosaCella(otcDescripcio, f, c.Descripcio);
        fLinies.PosaCella(otcRefProveidor, f, c.Referencia);
        fLinies.PosaCella(otcTipusIva, f, DonaIvaCorresponentOrdreTreball(classe, c.Codi, c.TipusIva, c.Seccio, &fContext));
        // Rounded to the quantity decimals: 0.333 per unit for 10 units gives 3.33 with two
        // decimals.
        const Money quantitat = ArrodoneixMoneda(decimals, MultiplicaMoneda(c.Quantitat, parQuantitat));
        fLinies.PosaCella(otcQuantitat, f, MonedaAText(quantitat));
        fLinies.PosaCella(otcSeccio, f, QString::number(c.Seccio));
        fLinies.PosaCella(otcDataLinia, f, fLinies.Cella(otcDataLinia, parFila));
        fLinies.PosaCella(otcNumAlbara, f, fLinies.Cella(otcNumAlbara, parFila));
        const bool teArticle = EsArticleOTR(c.Codi) && SincronitzaArticle(c.Codi);
        const QString descripcioArticle = teArticle ? Valor(CacheART, "A_DESCRIP") : QString();
        fLinies.PosaCella(otcDemanaDescripcio, f, descripcioArticle.contains(u'_') ? L("S") : QString());
        // With a formula the line also gets a computed value, and an article without any
        // description is asked for too, which the plain rule above does not do.
        if (EsArticleOTR(c.Codi) && !c.Formula.isEmpty()) {
            QString valor;
            AvaluaExpressioDescripcio(c.Descripcio, c.Formula, valor);
            fLinies.PosaCella(otcValor, f, valor);
            fLinies.PosaCella(otcDemanaDescripcio, f,
                              (descripcioArticle.isEmpty() || descripcioArticle.contains(u'_')) ? L("S") : QString());
        }
        // Done while CacheART still holds this component, since its record is passed along.
        if (teArticle)
            stock.Afegeix(c.Codi, quantitat, CacheART);
        RecalculaFila(f);
        fLinies.PosaCella(otcComissio, f, L("0"));
        fLinies.PosaCella(otcBenefici, f, L("0"));
        // The split starts on the component and leaves parFila on its last piece, so the next
        // component goes below.
        parFila = f;
        RepartirPerPartides(parFila);
    }
    // Stock is judged after the loop, which gives the user one message and not one per component.
    if (stock.Missatge() == 39861)
        Missatge(39861, QStringLiteral("Algún componente no tiene existencias suficientes."));
    else if (stock.Missatge() == 39862)
        Missatge(39862, QStringLiteral("Algún componente queda por debajo de su stock mínimo."));
}

// Removes the summary rows, recognised by their attribute and not by their article. With
// parAfegeix it also leaves a blank last row to type in, but only if something was removed and the
// last row is in use. The result tells whether the grid changed.
bool tKDOTRMotorLinies::TreuLiniesTaxes(bool parAfegeix)
{
    bool tret = false;
    // Goes from the bottom up, so that deleting a row does not shift those still to be looked at.
    for (int f = fLinies.Files() - 1; f >= 0; --f)
        if (fLinies.Cella(otcAttr, f) == AtributLiniaResum) {
            fLinies.Esborra(f);
            tret = true;
        }
    if (tret && parAfegeix && fLinies.Files() > 0) {
        const int u = fLinies.Files() - 1;
        if (!fLinies.Codi(u).isEmpty() || !fLinies.Cella(otcDescripcio, u).trimmed().isEmpty())
            fLinies.Afegeix();
    }
    return tret;
}

// Adds summary rows for the levies below each run of rows with the same delivery note. Old
// summaries are removed first, so running it again replaces them and does not add them in. Rows
// with the same note that are not adjacent form separate groups.
void tKDOTRMotorLinies::GeneraLiniesTaxes()
{
    tZ72DadesDeThread* t = &fContext;
    const bool taxa = (SectorCarniActiu(t) || ImpostSucreActiu(t)) && Valor(CacheCLI_PCL_VEN, "C_IMPU_ESP") == QLatin1String("S");
    const bool puntVerd = PuntVerdActiu(t);
    if (!taxa && !puntVerd)
        return;
    TreuLiniesTaxes(false);
    const tKDOTRConfColumnesaReixa& conf = fStore.ConfCol();
    const int decimals = DonaDecimalsPreu(t);
    const QString codiTaxa = ImpostSucreActiu(t) ? L("IBEE") : L("CER");
    kdvecl::tKDTotalsTaxes tot;
    bool articlesFets = false;
    // Date and delivery note are copied from the row above, so the summary belongs to the group it
    // closes.
    auto nova = [&](int r) {
        fLinies.Insereix(r);
        fLinies.PosaCella(otcAttr, r, AtributLiniaResum);
        if (r > 0) {
            fLinies.PosaCella(otcDataLinia, r, fLinies.Cella(otcDataLinia, r - 1));
            fLinies.PosaCella(otcNumAlbara, r, fLinies.Cella(otcNumAlbara, r - 1));
        }
    };
    // Writes the rows of one group and empties the totals for the next. It starts with a blank
    // separator row and moves r past what it inserts, so the main loop does not read its own
    // summaries.
    auto insereixGrup = [&](int& r) {
        if (tot.Buit())
            return;
        nova(r++);
        for (int tipus = 0; tipus < 4; ++tipus) {
            if (!tot.Usat[size_t(tipus)])
                continue;
            for (const kdvecl::tKDLiniaTaxa& l :
                 kdvecl::LiniesTaxaExactes(tot.Import[size_t(tipus)], tot.Quantitat[size_t(tipus)], decimals)) {
                nova(r);
                fLinies.PosaCella(otcQuantitat, r, MonedaAText(l.Quantitat));
                fLinies.PosaCella(otcTipusIva, r, QString::number(tipus));
                // The special article gives description and section; the VAT type stays the group's
                // (never a type of its own that would make a fourth).
                fLinies.PosaCella(otcCodi, r, codiTaxa);
                if (SincronitzaArticle(codiTaxa)) {
                    fLinies.PosaCella(otcDescripcio, r, Valor(CacheART, "A_DESCRIP"));
                    fLinies.PosaCella(otcSeccio, r, Valor(CacheART, "A_SECCION"));
                }
                fLinies.PosaCella(otcPreu, r, MonedaAText(l.Preu));
                fLinies.PosaCella(otcDto, r, QString());
                fLinies.PosaCella(otcEliminacioResidus, r, QString());
                fLinies.PosaCella(otcPuntVerd, r, QString());
                fLinies.PosaCella(otcAttr, r, AtributLiniaResum);
                RecalculaFila(r);
                CalculaComissioBenefici(r);
                ++r;
            }
        }
        // A text row without a code: it informs of the amount but takes no part in the totals.
        if (!tot.PuntVerd.isZero()) {
            nova(r);
            fLinies.PosaCella(otcDescripcio, r, TxtPuntVerd_Idioma1 + MonedaAText(tot.PuntVerd));
            ++r;
        }
        tot = kdvecl::tKDTotalsTaxes();
    };
    if (fLinies.Files() == 0)
        return;
    SincronitzaClient(Client);
    QString grup = fLinies.Cella(otcNumAlbara, 0).trimmed();
    // Has no end condition because it must go one step past the last row to close the final group.
    // With notes 1, 1, 2 the first group closes at row 2; if that inserts two rows, f becomes 4,
    // which is the row of note 2, and it is added below.
    for (int f = 0;; ++f) {
        if (f >= fLinies.Files() || fLinies.Cella(otcNumAlbara, f).trimmed() != grup) {
            insereixGrup(f);
            if (f >= fLinies.Files())
                break;
            grup = fLinies.Cella(otcNumAlbara, f).trimmed();
        }
        const Money q = ValorCelda(fLinies.Cella(otcQuantitat, f));
        // A row feeds one levy or the other: while the green point and its column are in use, the
        // second branch is not reached.
        if (puntVerd && conf.Te(otcPuntVerd)) {
            tot.AfegeixPuntVerd(q, ValorCelda(fLinies.Cella(otcPuntVerd, f)), decimals);
        } else if (taxa && conf.Te(otcEliminacioResidus) &&
                   tot.AfegeixTaxa(TextAEnter(fLinies.Cella(otcTipusIva, f).trimmed().isEmpty() ? L("-1")
                                                                                               : fLinies.Cella(otcTipusIva, f)),
                                   q, ValorCelda(fLinies.Cella(otcEliminacioResidus, f)), decimals) &&
                   !articlesFets) {
            CreaArticlesEspecials(t);
            articlesFets = true;
        }
    }
}

// --- Clipboard --------------------------------------------------------------------------------------------

namespace {

// Pairs a clipboard property name with its grid column. The names are the clipboard format, and
// FilesEnganxades reads the same ones, so changing one here alone would lose that cell when
// pasting.
struct PropietatOTR {
    const char* nom;
    int columna;
};
// The properties of "KDOTMF Ver001" with their column (ColPUEspecial and ColExerAnt are not the
// window's).
constexpr PropietatOTR kPropietatsOTR[] = {
    {"ColCcodi", otcCodi},           {"ColDescripcio", otcDescripcio},
    {"ColNumDoc", otcNumAlbara},     {"ColFechDoc", otcDataLinia},
    {"ColRefProveidor", otcRefProveidor}, {"ColNumFab", otcNumFabricacio},
    {"ColValor", otcValor},          {"ColUnitats", otcUnitats},
    {"ColConfig12", otcConfig12},    {"ColNumMagatzem", otcMagatzem},
    {"ColCaixes", otcCaixes},        {"ColPartida", otcPartida},
    {"ColDataPartida", otcDataPartida}, {"ColConfig1", otcConfig1},
    {"ColConfig2", otcConfig2},      {"ColSubCarnicsoBegudesEnsucrades", otcEliminacioResidus},
    {"ColMultiDPreu", otcMultiDPreu}, {"ColMultiDValor", otcMultiDValor},
    {"ColPuntVerd", otcPuntVerd},    {"ColIVA", otcTipusIva},
    {"ColDTO", otcDto},              {"ColQuantitat", otcQuantitat},
    {"ColPreu", otcPreu},            {"ColImport", otcImport},
    {"ColSeccio", otcSeccio},        {"ColVenedor", otcVenedor},
    {"ColDescripcioAmb_", otcDemanaDescripcio},
};

}  // namespace

kdvecl::tKDLiniaPortaretalls LiniaPortaretallsOrdreTreball(const tKDOTRLinies& parLinies, int parFila,
                                                           const tKDOTRConfColumnesaReixa& parConf,
                                                           const QString& parIvaDefecteConcepte)
{
    kdvecl::tKDLiniaPortaretalls l;
    // Columns missing from the layout are sent as empty text, so the set of properties is the same
    // for any layout.
    for (const PropietatOTR& p : kPropietatsOTR)
        l.PosaValor(L(p.nom), parConf.Te(tKDOTRColumna(p.columna)) ? parLinies.Cella(p.columna, parFila) : QString());
    // The code and the VAT type are set again without looking at the layout, because pasting
    // depends on them.
    l.PosaValor(L("ColCcodi"), parLinies.Cella(otcCodi, parFila));
    l.PosaValor(L("ColIVA"), kdvecl::IvaACopiar(parLinies.Codi(parFila), parLinies.Cella(otcTipusIva, parFila).trimmed(),
                                                parIvaDefecteConcepte));
    return l;
}

// Empty rows and free lines can be pasted; another code must exist as an article. The check loads
// it into CacheART.
bool tKDOTRMotorLinies::EsCodiEnganxable(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    return codi.isEmpty() || codi == QLatin1String("0") || SincronitzaArticle(codi);
}

// Turns clipboard lines into rows and marks which may be pasted, without touching the grid;
// Enganxa does the inserting. Rejected rows are also returned, in their original order, so the
// caller can tell the user about them.
QList<tKDOTRFilaEnganxada> tKDOTRMotorLinies::FilesEnganxades(const QList<kdvecl::tKDLiniaPortaretalls>& parLinies)
{
    const tKDOTRConfColumnesaReixa& conf = fStore.ConfCol();
    const bool llarga = fStore.OpcionsEspecials12() == topc12_DescripcioLlarga;
    const int decCant = DonaDecimalsQuantitat(&fContext);
    const int decPreu = DonaDecimalsPreu(&fContext);
    // A blank stays blank and does not become zero; other text is read and rounded to the decimals
    // in use here, which may not be those of the source.
    auto numero = [](const QString& t, int decimals) {
        const QString n = t.trimmed();
        return n.isEmpty() ? QString() : MonedaAText(ArrodoneixMoneda(decimals, ValorCelda(n)));
    };
    QList<tKDOTRFilaEnganxada> r;
    QList<kdvecl::tKDFilaEnganxada> tipus;
    for (const kdvecl::tKDLiniaPortaretalls& l : parLinies) {
        tKDOTRFilaEnganxada e;
        tKDOTRLinies::tFila& f = e.Fila;
        auto text = [&](const char* p, int n) { return l.Valor(L(p)).left(n); };
        // Trimmed before it is cut, so leading spaces do not use up the 13 characters.
        const QString codi = l.Valor(L("ColCcodi")).trimmed().toUpper().left(13);
        f[otcCodi] = codi;
        f[otcDescripcio] = text("ColDescripcio", llarga ? 60 : 30);
        // Only the cells the layout places.
        for (auto [p, k, n] : std::initializer_list<std::tuple<const char*, int, int>>{
                 {"ColNumDoc", otcNumAlbara, 10}, {"ColFechDoc", otcDataLinia, 10}, {"ColRefProveidor", otcRefProveidor, 16},
                 {"ColNumFab", otcNumFabricacio, 16}, {"ColValor", otcValor, 16}, {"ColUnitats", otcUnitats, 16},
                 {"ColConfig12", otcConfig12, 16}, {"ColNumMagatzem", otcMagatzem, 4}, {"ColCaixes", otcCaixes, 12},
                 {"ColPartida", otcPartida, 13}, {"ColDataPartida", otcDataPartida, 10}, {"ColConfig1", otcConfig1, 8},
                 {"ColConfig2", otcConfig2, 13}, {"ColSubCarnicsoBegudesEnsucrades", otcEliminacioResidus, 16},
                 {"ColMultiDPreu", otcMultiDPreu, 16}, {"ColMultiDValor", otcMultiDValor, 16},
                 {"ColPuntVerd", otcPuntVerd, 16}})
            if (conf.Te(tKDOTRColumna(k)))
                f[size_t(k)] = text(p, n);
        const bool existeix = EsArticleOTR(codi) && SincronitzaArticle(codi);
        const QString iva = kdvecl::IvaEnganxat(codi, l.Valor(L("ColIVA")).trimmed().left(7), existeix, false,
                                                [this](const QString& c) { return DonaIvaArticle(c); });
        f[otcTipusIva] = iva;
        f[otcDto] = numero(l.Valor(L("ColDTO")), 2);
        f[otcQuantitat] = numero(l.Valor(L("ColQuantitat")), decCant);
        f[otcPreu] = numero(l.Valor(L("ColPreu")), decPreu);
        // For an existing article its own record decides the section; the clipboard's is used for
        // free lines and unknown codes.
        f[otcSeccio] = existeix ? Valor(CacheART, "A_SECCION") : QString::number(TextAEnter(text("ColSeccio", 6)));
        if (codi.isEmpty())
            f[otcSeccio].clear();
        f[otcVenedor] = text("ColVenedor", 6).trimmed().isEmpty() ? QString() : QString::number(TextAEnter(text("ColVenedor", 6)));
        f[otcDemanaDescripcio] = text("ColDescripcioAmb_", 1) == u"S" ? L("S") : QString();
        // The amount is never the clipboard's.
        f[otcImport].clear();
        bool ivaValid = false;
        const int t = iva.toInt(&ivaValid);
        ivaValid = ivaValid && t >= 0 && t <= 4;
        // A row with a code needs a VAT type from 0 to 4, while a description row has none and
        // passes without it.
        e.Accepta = EsCodiEnganxable(codi) && (codi.isEmpty() || ivaValid);
        tipus << kdvecl::tKDFilaEnganxada{!codi.isEmpty(), e.Accepta, ivaValid ? t : 0};
        r << e;
    }
    // At most three VAT types in the order.
    QList<int> tipusOrdre;
    // The types already in the order count towards the limit, so a row that is valid by itself can
    // still be rejected below.
    for (int f = 0; f < fLinies.Files(); ++f)
        if (!fLinies.Codi(f).isEmpty() && !tipusOrdre.contains(TextAEnter(fLinies.Cella(otcTipusIva, f))))
            tipusOrdre << TextAEnter(fLinies.Cella(otcTipusIva, f));
    const QList<bool> accepta = kdvecl::AcceptaFilesEnganxades(tipus, tipusOrdre);
    // Both lists were filled in step, so the index matches. A missing answer reads as false, which
    // rejects the row.
    for (int i = 0; i < r.size(); ++i)
        r[i].Accepta = accepta.value(i);
    return r;
}

// Inserts the accepted rows one below another and returns the position after the last. The target
// is held within the grid: with five rows, -1 becomes 0 and 99 becomes 5, which appends.
int tKDOTRMotorLinies::Enganxa(const QList<tKDOTRFilaEnganxada>& parFiles, int parFila)
{
    int fila = qBound(0, parFila, fLinies.Files());
    SincronitzaClient(Client);
    for (const tKDOTRFilaEnganxada& e : parFiles) {
        if (!e.Accepta)
            continue;
        fLinies.Insereix(fila);
        for (int k = 0; k < kdNumColumnesOTR; ++k)
            fLinies.PosaCella(k, fila, e.Fila[size_t(k)]);
        // The pasted amount is blank, so it is worked out here from the row's own cells. The
        // commission follows, with the customer loaded above the loop.
        RecalculaFila(fila);
        CalculaComissioBenefici(fila);
        ++fila;
    }
    HaDeGravar = true;
    return fila;
}
