#include "KD.Operacions.Vendes.Linies.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.Expansio.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QScopeGuard>
#include <QSet>
#include <cmath>

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

bool EsNul(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A value of a record as text: texts trimmed, numbers in the user's format.
QString TextDe(const QVariant& v)
{
    if (EsNul(v))
        return QString();
    const int tipus = v.metaType().id();
    if (tipus == QMetaType::QString || tipus == QMetaType::QByteArray || tipus == QMetaType::QChar)
        return v.toString().trimmed();
    return MonedaAText(VariantAMoneda(v));
}

// An amount of a record (texts read with "." as decimal separator) in the user's format.
QString TextImport(const QVariant& v) { return EsNul(v) ? QString() : MonedaAText(VariantAMoneda(v)); }

bool EsArticle(const QString& codi) { return !codi.isEmpty() && codi != QLatin1String("0"); }

// The integer at the start of a VAT key text (-1 when none).
int ClauIva(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return -1;
    return t.at(0).digitValue();
}

// The highest price a cell takes with d price decimals: 9999999 and the fraction of d nines.
Money FraccioPreu(int d)
{
    static const qint64 fraccio[] = {0, 9000, 9900, 9990, 9999};
    return Money::fromUnits(d >= 0 && d <= 4 ? fraccio[d] : 9900);
}

}  // namespace

// --- Lines in memory ------------------------------------------------------------------------------

tKDLiniesMemoria::tKDLiniesMemoria(QList<int> parSlots) : fSlots(std::move(parSlots)) {}

bool tKDLiniesMemoria::TeSlot(int parSlot) const { return fSlots.contains(parSlot); }

QString tKDLiniesMemoria::Cella(int parSlot, int parFila) const
{
    if (!TeSlot(parSlot) || parFila < 0 || parFila >= fFiles.size())
        return QString();
    return fFiles[parFila][size_t(parSlot)];
}

void tKDLiniesMemoria::PosaCella(int parSlot, int parFila, const QString& parText)
{
    if (TeSlot(parSlot) && parFila >= 0 && parFila < fFiles.size())
        fFiles[parFila][size_t(parSlot)] = parText;
}

void tKDLiniesMemoria::InsereixFila(int parFila)
{
    fFiles.insert(qBound(0, parFila, int(fFiles.size())), std::array<QString, kdNumColumnesLinia>{});
}

void tKDLiniesMemoria::EsborraFila(int parFila)
{
    if (parFila >= 0 && parFila < fFiles.size())
        fFiles.removeAt(parFila);
}

int tKDLiniesMemoria::Afegeix(const QList<std::pair<int, QString>>& parCelles)
{
    fFiles.append(std::array<QString, kdNumColumnesLinia>{});
    for (const auto& [slot, text] : parCelles)
        PosaCella(slot, int(fFiles.size()) - 1, text);
    return int(fFiles.size()) - 1;
}

// --- Engine ---------------------------------------------------------------------------------------

tKDMotorLinies::tKDMotorLinies(tZ72DadesDeThread& parContext, tKDLinies& parLinies)
    : fContext(parContext), fLinies(parLinies), fBackEnd(std::make_unique<tKDVECL_B>(parContext))
{
}

tKDMotorLinies::~tKDMotorLinies() = default;

QString tKDMotorLinies::Cella(int parSlot, int parFila) const
{
    return fLinies.TeSlot(parSlot) ? fLinies.Cella(parSlot, parFila) : QString();
}

void tKDMotorLinies::PosaCella(int parSlot, int parFila, const QString& parText)
{
    if (fLinies.TeSlot(parSlot))
        fLinies.PosaCella(parSlot, parFila, parText);
}

QVariant tKDMotorLinies::Art(const char* parCamp) const { return CacheART.fBuscaValorOpcio(L(parCamp)); }

QVariant tKDMotorLinies::Part(const QString& parCamp) const { return Doc.Participant.fBuscaValorOpcio(parCamp); }

void tKDMotorLinies::AvisaText(int parText, const QStringList& parArguments)
{
    if (OnAvisa)
        OnAvisa(parText, parArguments);
}

int tKDMotorLinies::TarifaPart() const
{
    if (!Venda())
        return -1;
    return DonaTarifaClient(Doc.Participant);
}

bool tKDMotorLinies::SincronitzaKDART(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (!EsArticle(codi)) {
        CacheART.Clear();
        fCodiCache.clear();
        return false;
    }
    if (codi == fCodiCache && CacheART.Count())
        return true;
    if (const auto it = fArticlesPrecarregats.constFind(codi); it != fArticlesPrecarregats.constEnd()) {
        CacheART = *it;
        fCodiCache = codi;
        return true;
    }
    const bool trobat = fBackEnd->SincronitzaART(codi, Doc.Costat, Doc.NumeroPart, CacheART);
    fCodiCache = trobat ? codi : QString();
    return trobat;
}

QString tKDMotorLinies::DonaClasseIvaCliPro() const
{
    return TextDe(Part(Venda() ? L("C_CL_IVA") : L("P_CL_IVA")));
}

QString tKDMotorLinies::DonaIvaCorresponent(const QString& parCodi, int parTipusIva, int parSeccio)
{
    QString resultat = QString::number(parTipusIva);
    DonaIvaCorresponentClasse(Venda() ? L("C") : L("P"), DonaClasseIvaCliPro(), parCodi, parTipusIva, parSeccio,
                              resultat, &fContext);
    return resultat;
}

QString tKDMotorLinies::DonaIvaArticle(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (!EsArticle(codi))
        return DonaIvaCorresponent(codi, 1, 0);
    if (!SincronitzaKDART(codi))
        return QString();
    return DonaIvaCorresponent(TextDe(Art("A_CODIGO")), Art("A_TIPO_IVA").toInt(), Art("A_SECCION").toInt());
}

Money tKDMotorLinies::DonaCanviDivisaLinia(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (!EsArticle(codi))
        return Money::fromInteger(1);
    dal::Query q(fContext.ConnexioEmpresa());
    if (Venda()) {
        q.SetSQL(L("SELECT  M_CAMBIO FROM KDMCB WHERE (M_CODIGO=:divisa) "));
        q.SetParam(L("divisa"), Doc.Divisa.trimmed());
    } else {
        q.SetSQL(L("SELECT  M_CAMBIO FROM KDART,KDPRO,KDMCB WHERE (A_CODIGO=:codi) AND (P_NUMERO=A_PROVEED) AND "
                   "(M_CODIGO=P_DIVISA) "));
        q.SetParam(L("codi"), codi);
    }
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof() || q.IsNull(0))
        return Money::fromInteger(1);
    return VariantAMoneda(q.Value(0));
}

void tKDMotorLinies::CalculaImportsFila(int parFila)
{
    if (Cella(kdcCodi, parFila).trimmed().isEmpty()) {
        PosaCella(kdcPreuAmbDescompte, parFila, QString());
        PosaCella(kdcImport, parFila, QString());
        return;
    }
    const int tarifa = TarifaPart();
    const Money dto = TextAMoneda(Cella(kdcDto, parFila));
    const Money preu = TextAMoneda(Cella(kdcPreu, parFila));
    PosaCella(kdcPreuAmbDescompte, parFila,
              MonedaAText(CalculaPreuAmbDescompte(tarifa, &fContext, preu, dto, Doc.Dto)));
    PosaCella(kdcImport, parFila,
              MonedaAText(CalculaImportLinia(tarifa, TextAMoneda(Cella(kdcQuantitat, parFila)), preu, dto, Doc.Dto)));
}

// --- Price chain ------------------------------------------------------------------------------------

Money tKDMotorLinies::Preu_Unit(bool parModificarReixa, int parFila, bool parProcesRecalculPreus)
{
    tZ72DadesDeThread* t = &fContext;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    SincronitzaKDART(codi);
    const int decimals = DonaDecimalsPreu(t);
    int dto = parModificarReixa && !parProcesRecalculPreus ? PartEnteraDescompte(TextAMoneda(Cella(kdcDto, parFila))) : 0;
    Money preu;
    bool preuConegut = true, dtoDefinit = true;
    const int tipusIva = TipusIvaFila(parFila);
    auto preuDe = [&](const QVariant& v) {
        if (EsNul(v)) {
            preuConegut = false;
            return Money();
        }
        return VariantAMoneda(v);
    };
    auto dtoDe = [&](const QVariant& v) {
        if (EsNul(v)) {
            dtoDefinit = false;
            dto = 0;
        } else {
            dto = PartEnteraDescompte(VariantAMoneda(v));
        }
    };
    // A margin discount of the party: by department (price 3 as discount) or by the article's
    // own margin group.
    auto dtoMarge = [&](const QString& prefix) {
        if (PreuVenda3EsDescompte(t)) {
            const int departament = Art("A_SECCION").toInt() / 100;
            if (departament > 0)
                dtoDe(Part(prefix + QString::number(departament)));
        } else if (Art("A_MAR_PV3").toInt() > 0) {
            dtoDe(Part(prefix + QString::number(Art("A_MAR_PV3").toInt())));
        }
    };
    if (Venda()) {
        const QString tarifa = TextDe(Part(L("C_TARIFA")));
        if (tarifa.isEmpty()) {
            preuConegut = false;
        } else if (tarifa == u"0") {
            preu = preuDe(Art("A_P_COMPRA"));
        } else if (tarifa == u"1") {
            preu = preuDe(Art("A_P_VENTA1"));
        } else if (tarifa == u"2") {
            preu = preuDe(Art("A_P_VENTA2"));
            dtoDe(Art("A_DTO_PV2"));
        } else if (tarifa == u"3") {
            preu = preuDe(Art("A_P_VENTA3"));
            dtoMarge(L("C_DTO_MAR"));
        } else if (tarifa == u"4") {
            preu = preuDe(Art("A_P_VENTA1"));
            if (PreuAmbIvaSegonsNivell(1, t))
                preu = TreuIva(tipusIva, decimals, Doc.Ivas, preu);
            dtoDe(Part(L("C_DTO_GRAL")));
        } else if (tarifa == u"5") {
            preu = preuDe(Art("A_P_VENTA2"));
            if (PreuAmbIvaSegonsNivell(2, t))
                preu = TreuIva(tipusIva, decimals, Doc.Ivas, preu);
            dtoDe(Art("A_DTO_PV2"));
        }
    } else {
        const int tarifa = TextDe(Part(L("P_TARIFA"))).toInt();
        if (tarifa == 0) {
            preu = preuDe(Art("A_P_COMPRA"));
        } else if (tarifa > 0) {
            preu = preuDe(CacheART.fBuscaValorOpcio(L("A_P_VENTA") + QString::number(tarifa)));
            if (PreuAmbIvaSegonsNivell(tarifa, t))
                preu = TreuIva(tipusIva, decimals, Doc.Ivas, preu);
            dtoMarge(L("P_DTO_MAR"));
        }
    }
    if (Venda() && EsTiquetFacturable(QString::number(Doc.NumeroPart), Doc.Serie, Doc.Costat, Doc.Tipus == eFactura,
                                      TextDe(Part(L("C_SER_FAC"))), t))
        preu = AfegeixIvaTaula(tipusIva, Doc.Ivas, t, preu);
    preu = ArrodoneixMoneda(decimals, preu);

    const bool multiDivisa = MultiDivisaActiu(t);
    if (parModificarReixa) {
        if (preuConegut)
            PosaCella(kdcPreu, parFila, preu.isZero() ? QString() : MonedaAText(preu));
        else if (!fProcesRecalcul)
            PosaCella(kdcPreu, parFila, L(" "));
        PosaCella(kdcDto, parFila, dtoDefinit ? QString::number(dto) : L(" "));
        const bool impost = TaxaEspecialAplica();
        if (PuntVerdActiu(t) || impost || multiDivisa) {
            const QString definit = TextImport(Art("A_P_DEFINI"));
            if (PuntVerdActiu(t))
                PosaCella(kdcImportVariable2, parFila, definit);
            if (impost)
                PosaCella(kdcImpostEspecial, parFila, definit);
            if (!Venda() && multiDivisa && fLinies.TeSlot(kdcImportVariable1))
                PosaCella(kdcImportVariable1, parFila,
                          TextDe(Art("A_PROVEED")).toInt() != Doc.NumeroPart ? MonedaAText(preu) : definit);
        }
        if (multiDivisa && fLinies.TeSlot(kdcValorVariable2))
            PosaCella(kdcValorVariable2, parFila, MonedaAText(DonaCanviDivisaLinia(codi)));
    }

    // Special prices of the party.
    tZ72ArrayOfVariant especial;
    BuscaPreuEspecial(codi, Doc.NumeroPart, Venda() ? 1 : 0, CacheART, Doc.Participant, especial, t);
    if (especial.size() >= 3) {
        const Money preuEspecial = VariantAMoneda(especial.at(1));
        const int dtoEspecial = PartEnteraDescompte(VariantAMoneda(especial.at(2)));
        if (parModificarReixa) {
            PosaCella(kdcDto, parFila, QString::number(dtoEspecial));
            if (dtoEspecial != 0)
                dto = dtoEspecial;
        }
        if (!preuEspecial.isZero() || dtoEspecial == 0) {
            preu = preuEspecial;
            preuConegut = true;
            if (parModificarReixa) {
                if (!multiDivisa) {
                    PosaCella(kdcPreu, parFila, MonedaAText(preu));
                } else {
                    PosaCella(kdcImportVariable1, parFila, MonedaAText(preu));
                    if (!Venda() && !codi.isEmpty())
                        PosaCella(kdcValorVariable2, parFila, MonedaAText(DonaCanviDivisaLinia(codi)));
                }
            }
        }
    }

    // Promotions of the document's date.
    if (Venda() && parModificarReixa && EsArticle(codi)) {
        Money preuPromo, dtoPromo, senseCarrec;
        bool fora = false;
        QVariant minima;
        const bool aplica =
            BuscaPromocions(CacheART, Doc.Participant, Doc.Venedor.trimmed().isEmpty() ? QVariant(0) : QVariant(Doc.Venedor.toInt()),
                            Doc.Data, TextAMoneda(Cella(kdcPreu, parFila)),
                            PartEnteraDescompte(TextAMoneda(Cella(kdcDto, parFila))), QString(), false, preuPromo,
                            dtoPromo, fora, senseCarrec, minima, t);
        if (aplica) {
            DesplPromoExp = senseCarrec.isZero() ? QString() : MonedaAText(senseCarrec);
            if (preuConegut || !preuPromo.isZero()) {
                preu = preuPromo;
                PosaCella(kdcPreu, parFila, MonedaAText(preu));
            }
            if (!dtoPromo.isZero())
                PosaCella(kdcDto, parFila, QString::number(PartEnteraDescompte(dtoPromo)));
            else if (Cella(kdcDto, parFila) == u" ")
                PosaCella(kdcDto, parFila, QString());
        }
    }

    // The section's unit-price formula.
    if (Doc.Opcions12 == topc12_FormulesCalcul && EsArticle(codi)) {
        const QString formula = TextDe(Art(Venda() ? "S_FORPUNIT" : "S_FOCPUNIT"));
        const int costat = Venda() ? 0 : 1;
        if (!formula.isEmpty()) {
            QString error;
            if (parModificarReixa) {
                const Money calculat = CalculaPreuFormula(costat, codi, QString::number(Doc.NumeroPart),
                                                          Cella(kdcPreu, parFila), false, formula, nullptr, &error);
                if (error.isEmpty()) {
                    PosaCella(kdcPreu, parFila, MonedaAText(calculat));
                    preu = calculat;
                }
            } else {
                const Money calculat = CalculaPreuFormula(costat, codi, QString::number(Doc.NumeroPart),
                                                          MonedaAText(preu), false, formula, nullptr, &error);
                if (error.isEmpty())
                    preu = calculat;
            }
            ErrorFormula = error;
        }
    }

    // Several currencies: the foreign price at the line's exchange rate.
    if (multiDivisa) {
        const Money canvi = TextAMoneda(Cella(kdcValorVariable2, parFila));
        if (parModificarReixa && Cella(kdcImportVariable1, parFila).trimmed().isEmpty() &&
            canvi == Money::fromInteger(1)) {
            PosaCella(kdcImportVariable1, parFila, MonedaAText(preu));
        } else if (fLinies.TeSlot(kdcImportVariable1) && fLinies.TeSlot(kdcValorVariable2)) {
            preu = MultiplicaMoneda(TextAMoneda(Cella(kdcImportVariable1, parFila)), canvi);
            if (parModificarReixa && (preuConegut || !preu.isZero()))
                PosaCella(kdcPreu, parFila, MonedaAText(preu));
        }
    }
    return preu;
}

// --- Validation --------------------------------------------------------------------------------------

bool tKDMotorLinies::CellaEditable(int parSlot, int parFila)
{
    tZ72DadesDeThread* t = &fContext;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    switch (parSlot) {
    case kdcCodi:
        return true;
    case kdcDescripcio:
        return !EsArticle(codi) || !Cella(kdcDescripcioEditable, parFila).trimmed().isEmpty();
    case kdcTipusIva: {
        if (Doc.Participant.Count() == 0 || BotoPolsat == tKDBotoPolsat::Lin2C)
            return true;
        const QString classe = DonaClasseIvaCliPro().left(1).toUpper();
        return codi == u"0" && !(Venda() && !classe.isEmpty() && QStringView(u"CEVX").contains(classe.at(0)));
    }
    case kdcDto:
    case kdcQuantitat:
    case kdcVariable12:
    case kdcVariable1:
    case kdcVariable2:
        return !codi.isEmpty();
    case kdcPreu:
        return !codi.isEmpty() && !MultiDivisaActiu(t);
    case kdcImport:
    case kdcRefProveidor:
    case kdcResultatFormula:
    case kdcImpostEspecial:
    case kdcImportVariable2:
    case kdcSenseSignificat:
    case kdcPreuAmbDescompte:
        return false;
    case kdcNumFabricacio:
        return NumerosFabricacioActius(t);
    case kdcQuantitatFormula:
        return EsArticle(codi) && SincronitzaKDART(codi) &&
               !TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN")).isEmpty();
    case kdcMagatzem:
        return MultiMagatzemActiu(t);
    case kdcCaixes:
        return QuantitatCaixesActiva(t);
    case kdcLot:
    case kdcDataLot:
        return TracabilitatActiva(t) && EsArticle(codi);
    default:
        return true;
    }
}

int tKDMotorLinies::NombreTipusIvaEnUs() const
{
    QSet<int> tipus;
    for (int f = 0; f < fLinies.Files(); ++f) {
        if (Cella(kdcCodi, f).trimmed().isEmpty())
            continue;
        const int c = ClauIva(Cella(kdcTipusIva, f));
        if (c >= 0 && c <= 4)
            tipus.insert(c);
    }
    return int(tipus.size());
}

int tKDMotorLinies::TipusIvaFila(int parFila) const
{
    const int clau = ClauIva(Cella(kdcTipusIva, parFila));
    return clau < 0 ? 1 : NormalitzaTipusIva(clau);
}

bool tKDMotorLinies::PosaIvaArticleFila(int parFila, const QString& parCodi, bool parMostraMissatges)
{
    tZ72DadesDeThread* t = &fContext;
    const QString codi = parCodi.trimmed();
    if ((codi == u"CANON_DIG" && CanonDigitalActiu(t)) ||
        (codi == u"CER" && SectorCarniActiu(t) && TaxaEspecialAplica()) ||
        (codi == u"IBEE" && ImpostSucreActiu(t) && TaxaEspecialAplica()))
        return true;
    const QString codiAnterior = Cella(kdcCodi, parFila);
    const QString ivaAnterior = Cella(kdcTipusIva, parFila);
    PosaCella(kdcTipusIva, parFila, DonaIvaArticle(codi));
    PosaCella(kdcCodi, parFila, codi);
    const bool massa = NombreTipusIvaEnUs() > 3;
    PosaCella(kdcCodi, parFila, codiAnterior);
    if (massa) {
        // A line never takes another line's VAT key to stay within three types: that would charge
        // the wrong tax. It is refused, and a silent caller is told by the result.
        PosaCella(kdcTipusIva, parFila, ivaAnterior);
        if (parMostraMissatges)
            AvisaText(39653);
        return false;
    }
    return true;
}

void tKDMotorLinies::CaixesAQuantitat(int parFila, const QString& parCaixes)
{
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (!EsArticle(codi) || !SincronitzaKDART(codi))
        return;
    const Money perCaixa = VariantAMoneda(Art("A_CAMPVAR2"));
    const Money caixes = TextAMoneda(parCaixes);
    if (perCaixa.isZero() || caixes.isZero() || !TextAMoneda(Cella(kdcQuantitat, parFila)).isZero())
        return;
    PosaFormatQuantitat(parFila, MultiplicaMoneda(caixes, perCaixa));
}

void tKDMotorLinies::PosaFormatQuantitat(int parFila, Money parQuantitat)
{
    PosaCella(kdcQuantitat, parFila, MonedaAText(ArrodoneixMoneda(DonaDecimalsQuantitat(&fContext), parQuantitat)));
}

bool tKDMotorLinies::MatriuFesValida(int parSlot, int parFila, QString& StringAValidar, bool parMostraMissatges,
                                     bool parProcesRecalculPreus)
{
    tZ72DadesDeThread* t = &fContext;
    bool codiBuit = false;
    bool nomesFinal = false;
    if (parSlot == kdcCodi) {
        DesplUltCodi = Cella(kdcCodi, parFila).trimmed();
        DesplUltFila = parFila;
        QString codi;
        NormalitzaCodiArticleFil(StringAValidar, t, codi);
        const QString teclejat = StringAValidar;
        if (codi.isEmpty() || codi == u"0") {
            for (int s : {int(kdcRefProveidor), int(kdcResultatFormula), int(kdcImpostEspecial), int(kdcImportVariable1),
                          int(kdcValorVariable2), int(kdcImportVariable2), int(kdcLot), int(kdcDataLot), int(kdcSeccio),
                          int(kdcDescripcioEditable)})
                PosaCella(s, parFila, QString());
        }
        if (codi.isEmpty()) {
            StringAValidar = QString();
            codiBuit = true;
        } else if (codi == u"0") {
            if (fLinies.TeSlot(kdcValorVariable2) && Cella(kdcValorVariable2, parFila).trimmed().isEmpty() &&
                !(parFila > 1 && !Cella(kdcValorVariable2, parFila - 1).trimmed().isEmpty())) {
                if (!Doc.Divisa.trimmed().isEmpty() && !EsNul(Part(L("M_CAMBIO"))))
                    PosaCella(kdcValorVariable2, parFila, TextImport(Part(L("M_CAMBIO"))));
                else if (Doc.Divisa.trimmed().isEmpty())
                    PosaCella(kdcValorVariable2, parFila, L("1"));
            }
            if (Cella(kdcTipusIva, parFila).trimmed().isEmpty()) {
                if (!PosaIvaArticleFila(parFila, codi, parMostraMissatges))
                    return false;
                if (parMostraMissatges)
                    for (int s : {int(kdcDto), int(kdcQuantitat), int(kdcPreu)})
                        PosaCella(s, parFila, QString());
            }
            StringAValidar = codi;
        } else {
            QString referencia;
            tZ72Opcions fila;
            BuscaArticlePerCodi(codi, Venda() ? QVariant() : QVariant(Doc.NumeroPart), referencia, fila, t);
            if (fila.Count() == 0 || TextDe(fila.fBuscaValorOpcio(L("A_CODIGO"))).isEmpty()) {
                if (!parMostraMissatges)
                    return false;
                if (BotoPolsat == tKDBotoPolsat::Lin2D || BotoPolsat == tKDBotoPolsat::F3) {
                    StringAValidar = QString();
                    return true;
                }
                if (BotoPolsat == tKDBotoPolsat::FIN) {
                    StringAValidar = QString();
                    codiBuit = true;
                } else {
                    if (OnCercaArticle)
                        OnCercaArticle();
                    return false;
                }
            } else {
                const QString codiArticle = TextDe(fila.fBuscaValorOpcio(L("A_CODIGO")));
                StringAValidar = codiArticle;
                if (parMostraMissatges) {
                    const QString notes = TextDe(fila.fBuscaValorOpcio(L("A_COMENTAR")));
                    if (OnNotesArticle)
                        OnNotesArticle(notes);
                    if (notes.startsWith(u'+'))
                        AvisaText(39663, {codiArticle, TextDe(fila.fBuscaValorOpcio(L("A_DESCRIP"))), notes.mid(1)});
                }
                const QString codiCella = Cella(kdcCodi, parFila).trimmed();
                const bool canvia = codiArticle != codiCella;
                if (canvia || BotoPolsat == tKDBotoPolsat::F2 || !parMostraMissatges) {
                    SincronitzaKDART(codiArticle);
                    if (!PosaIvaArticleFila(parFila, codiArticle, parMostraMissatges))
                        return false;
                }
                if (canvia || BotoPolsat == tKDBotoPolsat::F2 || BotoPolsat == tKDBotoPolsat::F3 ||
                    parProcesRecalculPreus || !parMostraMissatges) {
                    SincronitzaKDART(codiArticle);
                    const QString descripcio = TextDe(Art("A_DESCRIP"));
                    if (parMostraMissatges)
                        PosaCella(kdcDescripcio, parFila, descripcio);
                    PosaCella(kdcDescripcioEditable, parFila,
                              descripcio.isEmpty() || descripcio.contains(u'_') ? L("S") : QString());
                    PosaCella(kdcRefProveidor, parFila, TextDe(Art("A_REF_PROV")));
                    if (fila.fBuscaValorOpcio(L("XX_ORDEN_")).toInt() == 4)
                        PosaCella(kdcNumFabricacio, parFila, teclejat.trimmed());
                    const QString formulaQuant = TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN"));
                    if (parMostraMissatges && fLinies.TeSlot(kdcResultatFormula) && !formulaQuant.isEmpty()) {
                        QString valor;
                        AvaluaExpressioDescripcio(Cella(kdcDescripcio, parFila), formulaQuant, valor);
                        PosaCella(kdcResultatFormula, parFila, valor);
                    }
                    if (parMostraMissatges) {
                        const std::pair<int, int> variables[] = {{2, kdcVariable12}, {0, kdcVariable1}, {1, kdcVariable2}};
                        for (const auto& [quina, slot] : variables) {
                            if (!fLinies.TeSlot(slot))
                                continue;
                            QString valor;
                            if (ObreArticleSeccioParticipant(quina, !Venda(), codiArticle, Doc.NumeroPart,
                                                             Doc.Venedor.trimmed().isEmpty() ? QVariant() : QVariant(Doc.Venedor.toInt()),
                                                             valor, t))
                                PosaCella(slot, parFila, valor);
                        }
                    }
                    PosaCella(kdcSeccio, parFila, TextDe(Art("A_SECCION")));
                    const QString anterior = Cella(kdcCodi, parFila);
                    PosaCella(kdcCodi, parFila, codiArticle);
                    if (parMostraMissatges && codiArticle != u"CER" && codiArticle != u"IBEE")
                        Preu_Unit(true, parFila, false);
                    else if (parProcesRecalculPreus)
                        Preu_Unit(true, parFila, true);
                    PosaCella(kdcCodi, parFila, anterior);
                    if (BotoPolsat == tKDBotoPolsat::F3 && parMostraMissatges && !CellaEditable(kdcTipusIva, parFila)) {
                        const QString iva = DonaIvaArticle(codiArticle);
                        if (Cella(kdcTipusIva, parFila).trimmed() != iva)
                            PosaCella(kdcTipusIva, parFila, iva);
                    }
                } else if (!CellaEditable(kdcTipusIva, parFila)) {
                    const QString iva = DonaIvaArticle(codiArticle);
                    if (Cella(kdcTipusIva, parFila).trimmed() != iva)
                        PosaCella(kdcTipusIva, parFila, iva);
                }
            }
        }
    }

    // The origin number and date of a new last row follow the row above.
    if (parFila >= 1 && parFila == fLinies.Files() - 1) {
        for (int s : {int(kdcNumAlbara), int(kdcDataLinia)})
            if (Cella(s, parFila).trimmed().isEmpty())
                PosaCella(s, parFila, Cella(s, parFila - 1));
    }

    if (parSlot == kdcCodi) {
        if (!codiBuit && Venda() && (Doc.Tipus == eAlbara || Doc.Tipus == eFactura) && fLinies.TeSlot(kdcLot) &&
            TracabilitatActiva(t) &&
            Cella(kdcLot, parFila).trimmed().isEmpty() && EsArticle(StringAValidar) &&
            TextAMoneda(Cella(kdcQuantitat, parFila)) > Money()) {
            const QString anterior = Cella(kdcCodi, parFila);
            PosaCella(kdcCodi, parFila, StringAValidar);
            ProposaPartida(parFila);
            PosaCella(kdcCodi, parFila, anterior);
        }
        nomesFinal = true;
    }

    if (!nomesFinal) {
        switch (parSlot) {
        case kdcImportVariable1:
            if (fLinies.TeSlot(kdcValorVariable2))
                PosaCella(kdcPreu, parFila,
                          MonedaAText(MultiplicaMoneda(TextAMoneda(StringAValidar), TextAMoneda(Cella(kdcValorVariable2, parFila)))));
            break;
        case kdcValorVariable2: {
            if (parFila >= 1 && TextAMoneda(StringAValidar).isZero() && !Cella(kdcCodi, parFila).trimmed().isEmpty())
                StringAValidar = Cella(kdcValorVariable2, parFila - 1);
            if (fLinies.TeSlot(kdcImportVariable1))
                PosaCella(kdcPreu, parFila,
                          MonedaAText(ArrodoneixMoneda(DonaDecimalsPreu(t),
                                                       MultiplicaMoneda(TextAMoneda(Cella(kdcImportVariable1, parFila)),
                                                                        TextAMoneda(StringAValidar)))));
            break;
        }
        case kdcLot:
            if (!ValidaPartida(parFila, StringAValidar, parMostraMissatges))
                return false;
            break;
        case kdcDataLot:
            if (!ValidaDataPartida(parFila, StringAValidar, parMostraMissatges))
                return false;
            break;
        case kdcTipusIva: {
            const int clau = ClauIva(StringAValidar);
            const int maxim = Venda() ? 3 : 4;
            if (!StringAValidar.trimmed().isEmpty() && (clau < 0 || clau > maxim)) {
                if (parMostraMissatges)
                    AvisaText(39211);
                return false;
            }
            const QString anterior = Cella(kdcTipusIva, parFila);
            if (StringAValidar.trimmed() != anterior.trimmed()) {
                PosaCella(kdcTipusIva, parFila, StringAValidar.trimmed());
                const bool massa = NombreTipusIvaEnUs() > 3;
                PosaCella(kdcTipusIva, parFila, anterior);
                if (massa) {
                    if (parMostraMissatges)
                        AvisaText(39653);
                    StringAValidar = anterior;
                    return false;
                }
            }
            break;
        }
        case kdcQuantitat: {
            if (StringAValidar.trimmed().isEmpty()) {
                SincronitzaKDART(Cella(kdcCodi, parFila));
                StringAValidar = MonedaAText(DonaComandaMinima());
            }
            AplicaOfertesQuantitat(parFila, StringAValidar);
            break;
        }
        case kdcPreu: {
            const int d = DonaDecimalsPreu(t);
            const Money maxim = Money::fromInteger(9999999) + FraccioPreu(d);
            const Money minim = -(Money::fromInteger(999999) + FraccioPreu(d));
            const Money preu = TextAMoneda(StringAValidar);
            if (preu > maxim) {
                StringAValidar = MonedaAText(maxim);
                if (parMostraMissatges)
                    AvisaText(39660);
                return false;
            }
            if (preu < minim) {
                StringAValidar = MonedaAText(minim);
                if (parMostraMissatges)
                    AvisaText(39661);
                return false;
            }
            const QString codi = Cella(kdcCodi, parFila).trimmed();
            if (EsArticle(codi) && SincronitzaKDART(codi)) {
                const QString formula = TextDe(Art(Venda() ? "S_FORPUNIT" : "S_FOCPUNIT"));
                if (!formula.isEmpty()) {
                    QString error;
                    const Money calculat = CalculaPreuFormula(Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart),
                                                              StringAValidar, false, formula, nullptr, &error);
                    ErrorFormula = error;
                    // A formula that fails keeps what was typed and says why.
                    if (!error.isEmpty()) {
                        if (parMostraMissatges && OnError)
                            OnError(error);
                    } else {
                        StringAValidar = MonedaAText(calculat);
                    }
                }
            }
            break;
        }
        default:
            break;
        }

        // Formula columns.
        const bool caixesActives = QuantitatCaixesActiva(t);
        if (parSlot == kdcCaixes && !caixesActives)
            CaixesAQuantitat(parFila, StringAValidar);
        if (parSlot == kdcDescripcio || parSlot == kdcQuantitatFormula || parSlot == kdcVariable1 ||
            parSlot == kdcVariable2 || (parSlot == kdcCaixes && caixesActives)) {
            const QString codi = Cella(kdcCodi, parFila).trimmed();
            if (EsArticle(codi) && SincronitzaKDART(codi)) {
                if (parSlot == kdcCaixes && !TextDe(Art("A_CAMPVAR2")).isEmpty()) {
                    CaixesAQuantitat(parFila, StringAValidar);
                } else {
                    const QString formula = TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN"));
                    if (!formula.isEmpty()) {
                        const QString descripcio = parSlot == kdcDescripcio ? StringAValidar : Cella(kdcDescripcio, parFila);
                        if (fLinies.TeSlot(kdcResultatFormula)) {
                            QString valor;
                            AvaluaExpressioDescripcio(descripcio, formula, valor);
                            PosaCella(kdcResultatFormula, parFila, valor);
                        }
                        auto valorDe = [&](int slot) { return parSlot == slot ? StringAValidar : Cella(slot, parFila); };
                        const QString variable1 = fLinies.TeSlot(kdcVariable1) ? valorDe(kdcVariable1)
                                                  : caixesActives              ? valorDe(kdcCaixes)
                                                                               : QString();
                        QString error;
                        const Money q = CalculaQuantitatFormula(Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart),
                                                                descripcio, valorDe(kdcVariable2), variable1,
                                                                valorDe(kdcQuantitatFormula), Cella(kdcQuantitat, parFila),
                                                                formula, false, nullptr, &error);
                        ErrorFormula = error;
                        if (error.isEmpty())
                            PosaCella(kdcQuantitat, parFila, MonedaAText(q));
                        else if (parMostraMissatges && OnError)
                            OnError(error);
                    }
                    const QString formulaPreu = TextDe(Art(Venda() ? "S_FORPUNIT" : "S_FOCPUNIT"));
                    if (parSlot == kdcDescripcio && !formulaPreu.isEmpty() && !Cella(kdcPreu, parFila).trimmed().isEmpty()) {
                        QString error;
                        const Money p = CalculaPreuFormula(Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart),
                                                           Cella(kdcPreu, parFila), false, formulaPreu, nullptr, &error);
                        if (error.isEmpty())
                            PosaCella(kdcPreu, parFila, MonedaAText(p));
                    }
                }
            }
        }
    }

    // End steps: the cell takes the text and the row its net price and amount.
    const bool filaSenseCodi = parSlot != kdcCodi && Cella(kdcCodi, parFila).trimmed().isEmpty();
    if (codiBuit) {
        for (int s = kdcTipusIva; s <= kdcImport; ++s)
            PosaCella(s, parFila, QString());
        PosaCella(kdcComissio, parFila, QString());
        PosaCella(kdcBenefici, parFila, QString());
    } else if (!filaSenseCodi) {
        PosaCella(parSlot, parFila, StringAValidar);
        CalculaImportsFila(parFila);
        if (parProcesRecalculPreus) {
            QString quantitat = Cella(kdcQuantitat, parFila);
            const QString abans = quantitat;
            AplicaOfertesQuantitat(parFila, quantitat);
            if (quantitat != abans) {
                PosaCella(kdcQuantitat, parFila, quantitat);
                CalculaImportsFila(parFila);
            }
        }
    }
    if (parMostraMissatges)
        PeuCalculaTotals(true);
    return true;
}

void tKDMotorLinies::RecalculaBeneficiComissioFila(int parFila)
{
    if (!Venda())
        return;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    const Money preu = TextAMoneda(Cella(kdcPreu, parFila));
    const Money quantitat = TextAMoneda(Cella(kdcQuantitat, parFila));
    if (codi.isEmpty() || (preu.isZero() && !quantitat.isZero() && EsComponentEscandall(parFila))) {
        PosaCella(kdcComissio, parFila, codi.isEmpty() ? QString() : L("0"));
        PosaCella(kdcBenefici, parFila, codi.isEmpty() ? QString() : L("0"));
        return;
    }
    SincronitzaKDART(codi);
    Money benefici, comissio;
    DonaCostIPreuArticle(benefici, comissio, DonaColumnaPreuTarifa(TarifaPart()), Doc.Dto, Doc.Serie, Doc.Ivas, codi,
                         preu, TipusIvaFila(parFila), TextAMoneda(Cella(kdcDto, parFila)), quantitat,
                         Cella(kdcSeccio, parFila).trimmed().toInt(), CacheART, Doc.Participant, &fContext);
    PosaCella(kdcComissio, parFila, MonedaAText(comissio));
    PosaCella(kdcBenefici, parFila, MonedaAText(benefici));
}

bool tKDMotorLinies::EsComponentEscandall(int parFila)
{
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (!EsArticle(codi) || !TextAMoneda(Cella(kdcPreu, parFila)).isZero())
        return false;
    int compost = -1;
    for (int f = parFila - 1; f >= 0; --f)
        if (!TextAMoneda(Cella(kdcPreu, f)).isZero()) {
            compost = f;
            break;
        }
    if (compost < 0)
        return false;
    const QString codiCompost = Cella(kdcCodi, compost).trimmed();
    if (!EsCompostAExplotar(codiCompost))
        return false;
    QStringList codis;
    for (int f = compost + 1; f <= parFila; ++f)
        codis << Cella(kdcCodi, f);
    return CodisSegueixenEscandall(fContext.ConnexioEmpresa(), codiCompost, codis);
}

void tKDMotorLinies::ValidaLinia(int parFila)
{
    RecalculaBeneficiComissioFila(parFila);
    PeuCalculaTotals(true);
}

// --- Quantity offers ---------------------------------------------------------------------------------

Money tKDMotorLinies::DonaComandaMinima()
{
    Money minim;
    if (CacheART.ExisteixOpcio(L("PEDIDO_MIN")))
        minim = VariantAMoneda(Art("PEDIDO_MIN"));
    return kdvecl::DonaComandaMinima(Doc.Costat, Doc.Tipus, minim);
}

void tKDMotorLinies::AplicaOfertesQuantitat(int parFila, QString& parQuantitat)
{
    tZ72DadesDeThread* t = &fContext;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    const int tarifa = TarifaPart();
    if (Venda() && BaremsActius(t) && EsArticle(codi) && tarifa > 0) {
        SincronitzaKDART(codi);
        tZ72ArrayOfVariant especial;
        BuscaPreuEspecial(codi, Doc.NumeroPart, 1, CacheART, Doc.Participant, especial, t);
        if (!especial.isEmpty())
            return;  // special prices take precedence over scales, promotions and the formula
        bool hiHaBarems = false;
        tZ72ArrayOfVariant barem;
        BuscaPreuBarem(codi, 1, tarifa, TextAMoneda(parQuantitat), hiHaBarems, barem, t);
        if (barem.size() >= 2) {
            if (!EsNul(barem.at(0)) && !VariantAMoneda(barem.at(0)).isZero())
                PosaCella(kdcPreu, parFila, MonedaAText(VariantAMoneda(barem.at(0))));
            if (!EsNul(barem.at(1)) && !VariantAMoneda(barem.at(1)).isZero())
                PosaCella(kdcDto, parFila, QString::number(PartEnteraDescompte(VariantAMoneda(barem.at(1)))));
        } else if (hiHaBarems) {
            Preu_Unit(true, parFila, false);
        }
    }
    if (Venda() && EsArticle(codi)) {
        SincronitzaKDART(codi);
        Money preuPromo, dtoPromo, senseCarrec;
        bool fora = false;
        QVariant referencia;
        const bool aplica = BuscaPromocions(
            CacheART, Doc.Participant, Doc.Venedor.trimmed().isEmpty() ? QVariant(0) : QVariant(Doc.Venedor.toInt()),
            Doc.Data, TextAMoneda(Cella(kdcPreu, parFila)), PartEnteraDescompte(TextAMoneda(Cella(kdcDto, parFila))),
            parQuantitat.trimmed(), false, preuPromo, dtoPromo, fora, senseCarrec, referencia, t);
        if (aplica) {
            if (tarifa >= 0)
                PosaCella(kdcPreu, parFila, MonedaAText(preuPromo));
            if (!dtoPromo.isZero())
                PosaCella(kdcDto, parFila, QString::number(PartEnteraDescompte(dtoPromo)));
            else if (Cella(kdcDto, parFila) != u" ")
                PosaCella(kdcDto, parFila, QString());
            if (!senseCarrec.isZero() && codi != DesplUltCodi.trimmed()) {
                const Money quantitat = TextAMoneda(parQuantitat);
                const Money ref = EsNul(referencia) ? Money() : VariantAMoneda(referencia);
                Money multiplicador = Money::fromInteger(1);
                if (!ref.isZero()) {
                    multiplicador = DivideixMoneda(quantitat, ref);
                    if (ref.units() % Money::Scale == 0)
                        multiplicador = Money::fromUnits(multiplicador.units() / Money::Scale * Money::Scale);
                }
                const Money regal = MultiplicaMoneda(senseCarrec, multiplicador);
                DesplPromoExp = regal.isZero() ? QString() : MonedaAText(regal);
                if (!ref.isZero())
                    parQuantitat = MonedaAText(quantitat - regal);
            } else {
                DesplPromoExp.clear();
            }
        } else {
            DesplPromoExp.clear();
            if (fora)
                Preu_Unit(true, parFila, false);
        }
    }
    if (EsArticle(codi) && SincronitzaKDART(codi) && fLinies.TeSlot(kdcQuantitatFormula)) {
        const QString formula = TextDe(Art(Venda() ? "S_FORCAN" : "S_FOCCAN"));
        if (!formula.isEmpty()) {
            QString error;
            const Money unitats = CalculaQuantitatFormula(
                Venda() ? 0 : 1, codi, QString::number(Doc.NumeroPart), Cella(kdcDescripcio, parFila),
                Cella(kdcVariable2, parFila), Cella(kdcVariable1, parFila), Cella(kdcQuantitatFormula, parFila),
                parQuantitat, formula, false, nullptr, &error);
            ErrorFormula = error;
            if (error.isEmpty())
                PosaCella(kdcQuantitatFormula, parFila, MonedaAText(unitats));
        }
    }
}

// --- Line expansion ----------------------------------------------------------------------------------

void tKDMotorLinies::CopiaFila(int parOrigen, int parDesti)
{
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (fLinies.TeSlot(s))
            PosaCella(s, parDesti, Cella(s, parOrigen));
}

void tKDMotorLinies::ReixaExecutaAutoIncrementa(int parSlot, int& parRow)
{
    if (parRow < 0 || parRow >= fLinies.Files())
        return;
    if (parSlot != kdcPreu && parSlot != kdcImport && parSlot != kdcPreuAmbDescompte)
        return;
    const QString codi = Cella(kdcCodi, parRow).trimmed();
    const bool entrat = parRow == DesplUltFila && codi != DesplUltCodi.trimmed();
    if (Venda() && entrat && !DesplPromoExp.isEmpty()) {
        AfegeixLiniaRegal(parRow);
        DesplPromoExp.clear();
    } else if (entrat) {
        const Money quantitat = TextAMoneda(Cella(kdcQuantitat, parRow));
        RevisaIntroduccioPartida(parRow);
        DesplUltFila = parRow;
        AfegeixDescripcionsMultilinia(parRow);
        if (EsCompostAExplotar(codi)) {
            DesplUltFila = -1;
            ExplotaCompost(codi, parRow, quantitat);
        }
    }
    DesplUltCodi = codi;
    DesplUltFila = parRow;
}

void tKDMotorLinies::AfegeixLiniaRegal(int& parFila)
{
    fLinies.InsereixFila(parFila + 1);
    CopiaFila(parFila, parFila + 1);
    PosaCella(kdcPreu, parFila + 1, L("0"));
    PosaCella(kdcQuantitat, parFila + 1, DesplPromoExp);
    for (int f : {parFila, parFila + 1}) {
        CalculaImportsFila(f);
        RecalculaBeneficiComissioFila(f);
    }
    ++parFila;
    PeuCalculaTotals(true);
}

void tKDMotorLinies::AfegeixDescripcionsMultilinia(int& parFila)
{
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (!MultiliniaActiu(&fContext) || !EsArticle(codi))
        return;
    const QStringList textos =
        LlegeixDescripcionsArticle(fContext.ConnexioEmpresa(), codi, Doc.Opcions12 == topc12_DescripcioLlarga);
    for (const QString& text : textos) {
        fLinies.InsereixFila(parFila + 1);
        PosaCella(kdcDescripcio, parFila + 1, text);
        PosaCella(kdcDataLinia, parFila + 1, Cella(kdcDataLinia, parFila));
        PosaCella(kdcNumAlbara, parFila + 1, Cella(kdcNumAlbara, parFila));
        ++parFila;
    }
}

bool tKDMotorLinies::EsCompostAExplotar(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (!EsArticle(codi) || !SincronitzaKDART(codi))
        return false;
    return EsArticleAmbEscandall(CacheART);
}

void tKDMotorLinies::ExplotaCompost(const QString& parCodi, int& parFila, Money parQuantitat)
{
    tZ72DadesDeThread* t = &fContext;
    RecalculaBeneficiComissioFila(parFila);
    const QList<tKDComponentEscandall> components = LlegeixComponentsEscandall(fContext.ConnexioEmpresa(), parCodi, Venda());
    const bool controlaStock = Venda() && Doc.Tipus != ePlantilla && Doc.Tipus != ePressupost;
    const int decimals = DonaDecimalsQuantitat(t);
    tKDControlStockComponents stock;
    for (const tKDComponentEscandall& c : components) {
        const int f = parFila + 1;
        fLinies.InsereixFila(f);
        PosaCella(kdcCodi, f, c.Codi);
        PosaCella(kdcDescripcio, f, c.Descripcio);
        PosaCella(kdcRefProveidor, f, c.Referencia);
        PosaCella(kdcTipusIva, f, DonaIvaCorresponent(c.Codi, c.TipusIva, c.Seccio));
        const Money quantitat = ArrodoneixMoneda(decimals, MultiplicaMoneda(c.Quantitat, parQuantitat));
        PosaCella(kdcQuantitat, f, MonedaAText(quantitat));
        PosaCella(kdcSeccio, f, QString::number(c.Seccio));
        PosaCella(kdcDataLinia, f, Cella(kdcDataLinia, parFila));
        PosaCella(kdcNumAlbara, f, Cella(kdcNumAlbara, parFila));
        if (EsArticle(c.Codi)) {
            if (!c.Formula.isEmpty() && fLinies.TeSlot(kdcResultatFormula)) {
                QString valor;
                AvaluaExpressioDescripcio(c.Descripcio, c.Formula, valor);
                PosaCella(kdcResultatFormula, f, valor);
            }
            const bool teArticle = SincronitzaKDART(c.Codi);
            const QString descripcioArticle = teArticle ? TextDe(Art("A_DESCRIP")) : QString();
            PosaCella(kdcDescripcioEditable, f,
                      descripcioArticle.isEmpty() || descripcioArticle.contains(u'_') ? L("S") : QString());
            const QString ubicacio = teArticle ? Art("A_UBICACIO").toString() : QString();
            if (controlaStock && teArticle && ubicacio != u"00000" && ubicacio != u"00 00")
                stock.Afegeix(c.Codi, quantitat, CacheART);
        }
        CalculaImportsFila(f);
        if (Venda()) {
            PosaCella(kdcComissio, f, L("0"));
            PosaCella(kdcBenefici, f, L("0"));
        }
        parFila = f;
        RevisaIntroduccioPartida(parFila);
    }
    PeuCalculaTotals(true);
    if (stock.Missatge())
        AvisaText(stock.Missatge());
}

void tKDMotorLinies::PrecarregaArticles()
{
    fArticlesPrecarregats.clear();
    QStringList codis;
    for (int f = 0; f < fLinies.Files(); ++f) {
        const QString codi = Cella(kdcCodi, f).trimmed();
        if (EsArticle(codi) && !codis.contains(codi))
            codis << codi;
    }
    // At most 400 codes a statement.
    for (qsizetype inici = 0; inici < codis.size(); inici += 400) {
        tZ72Opcions parametres;
        QStringList marques;
        for (qsizetype i = inici; i < qMin(codis.size(), inici + 400); ++i) {
            parametres.fPosaValorOpcio(L("p") + QString::number(i - inici), codis.at(i));
            marques << L(":p") + QString::number(i - inici + 1);
        }
        dal::Query q(fContext.ConnexioEmpresa());
        fBackEnd->QueryCacheArt(L("A_CODIGO IN (") + marques.join(u',') + u')', parametres, Doc.Costat, Doc.NumeroPart, q);
        for (; !q.Eof(); q.Next()) {
            tZ72Opcions article;
            fBackEnd->CarregaCacheART(q, article);
            fArticlesPrecarregats.insert(TextDe(article.fBuscaValorOpcio(L("A_CODIGO"))), article);
        }
    }
}

void tKDMotorLinies::RecalculaPreusLinies()
{
    PrecarregaArticles();
    const auto buida = qScopeGuard([this] { fArticlesPrecarregats.clear(); });
    bool darrereCompost = false;
    for (int f = 0; f < fLinies.Files(); ++f) {
        const QString codi = Cella(kdcCodi, f).trimmed();
        if (codi.isEmpty())
            continue;
        if (darrereCompost && codi != u"0" && TextAMoneda(Cella(kdcPreu, f)).isZero() &&
            !TextAMoneda(Cella(kdcQuantitat, f)).isZero() && TextAMoneda(Cella(kdcBenefici, f)).isZero())
            continue;  // a component line of the composite above
        darrereCompost = EsCompostAExplotar(codi);
        CalculaImportsFila(f);
        RecalculaBeneficiComissioFila(f);
    }
    PeuCalculaTotals(true);
}

// --- Batches ---------------------------------------------------------------------------------------

void tKDMotorLinies::ProposaPartida(int parFila)
{
    dal::Query q(fContext.ConnexioEmpresa(),
                 L("SELECT NUMPART,MINPART,Z_FECHA FROM ( SELECT COUNT(*) NUMPART,MIN(Z_PARTIDA) AS MINPART FROM KDPAR "
                   "WHERE (Z_CODIGO=:codigo)   AND (Z_EXISTEN>0) ) KDPARCOUNT,KDPAR WHERE (Z_CODIGO=:codigo) AND "
                   "(Z_PARTIDA=MINPART) "));
    q.SetParam(L("codigo"), Cella(kdcCodi, parFila).trimmed());
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (!q.Eof() && q.Value(0).toInt() == 1) {
        PosaCella(kdcLot, parFila, TextDe(q.Value(1)));
        PosaCella(kdcDataLot, parFila, FormataDataCurta(q.Value(2).toDate()));
    }
}

bool tKDMotorLinies::ValidaPartida(int parFila, QString& parText, bool parMostraMissatges)
{
    parText = parText.trimmed().toUpper();
    if (parText.isEmpty()) {
        PosaCella(kdcDataLot, parFila, QString());
        return true;
    }
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    dal::Connection& c = fContext.ConnexioEmpresa();
    dal::Query q(c, L("SELECT Z_FECHA FROM KDPAR WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"));
    q.SetParam(L("codigo"), codi);
    q.SetParam(L("partida"), parText);
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (!q.Eof()) {
        PosaCella(kdcDataLot, parFila, FormataDataCurta(q.Value(0).toDate()));
        return true;
    }
    q.Close();
    if (Venda() && !(parMostraMissatges && OnConfirma && OnConfirma(39710)))
        return false;
    if (Cella(kdcDataLot, parFila).trimmed().isEmpty())
        PosaCella(kdcDataLot, parFila, FormataDataCurta(Doc.Data));
    QDate data;
    try {
        data = DataDeText(Cella(kdcDataLot, parFila).trimmed());
    } catch (const Exception&) {
    }
    if (!data.isValid()) {
        if (parMostraMissatges && OnError)
            OnError(QStringLiteral("Fecha de lote no válida: %1").arg(Cella(kdcDataLot, parFila).trimmed()));
        return false;
    }
    dal::Transaction tr(c);
    tr.Start();
    dal::Query ins(c, L("INSERT INTO KDPAR (Z_CODIGO, Z_PARTIDA, Z_FECHA, Z_EXISTEN) VALUES (:codigo, :partida, :fecha, :cantidad)"),
                   &tr);
    ins.SetParam(L("codigo"), codi);
    ins.SetParam(L("partida"), parText);
    ins.SetParam(L("fecha"), data);
    ins.SetParam(L("cantidad"), 0);
    if (!ins.Exec() || !tr.Commit()) {
        const QString error = ins.LastError().message;
        tr.Rollback();
        if (OnError)
            OnError(error);
        return false;
    }
    return true;
}

bool tKDMotorLinies::ValidaDataPartida(int parFila, QString& parText, bool parMostraMissatges)
{
    const QString partida = Cella(kdcLot, parFila).trimmed();
    const QString actual = Cella(kdcDataLot, parFila).trimmed();
    if (!partida.isEmpty() && parText.trimmed().isEmpty()) {
        parText = actual;
        return true;
    }
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    if (parText.trimmed() == actual || parText.trimmed().isEmpty() || partida.isEmpty() || !EsArticle(codi))
        return true;
    QDate data;
    try {
        data = DataDeText(parText.trimmed());
    } catch (const Exception&) {
    }
    if (!data.isValid()) {
        if (parMostraMissatges && OnError)
            OnError(QStringLiteral("Fecha de lote no válida: %1").arg(parText.trimmed()));
        return false;
    }
    dal::Connection& c = fContext.ConnexioEmpresa();
    dal::Transaction tr(c);
    tr.Start();
    dal::Query upd(c, L("UPDATE KDPAR SET Z_FECHA=:fecha WHERE (Z_CODIGO=:codigo) AND (Z_PARTIDA=:partida)"), &tr);
    upd.SetParam(L("fecha"), data);
    upd.SetParam(L("codigo"), codi);
    upd.SetParam(L("partida"), partida);
    if (!upd.Exec() || !tr.Commit()) {
        const QString error = upd.LastError().message;
        tr.Rollback();
        if (OnError)
            OnError(error);
        return false;
    }
    parText = FormataDataCurta(data);
    return true;
}

void tKDMotorLinies::RevisaIntroduccioPartida(int& parFila)
{
    tZ72DadesDeThread* t = &fContext;
    if (!Venda() || !(Doc.Tipus == eAlbara || Doc.Tipus == eFactura) || !TracabilitatActiva(t) || !fLinies.TeSlot(kdcLot))
        return;
    const QString codi = Cella(kdcCodi, parFila).trimmed();
    const Money quantitat = TextAMoneda(Cella(kdcQuantitat, parFila));
    if (!EsArticle(codi) || quantitat <= Money() || !Cella(kdcLot, parFila).trimmed().isEmpty())
        return;
    const QList<tKDPartidaExistencies> partides = LlegeixPartidesAmbExistencies(fContext.ConnexioEmpresa(), codi);
    if (partides.isEmpty())
        return;
    const bool ambCaixes = QuantitatCaixesActiva(t) && fLinies.TeSlot(kdcCaixes);
    qint64 caixes = ambCaixes ? TextAMoneda(Cella(kdcCaixes, parFila)).units() / Money::Scale : 0;
    const bool repartCaixes = ambCaixes && caixes > 0;
    Money resta = quantitat;
    const int origen = parFila;
    int fila = parFila;
    bool primera = true;
    for (const tKDTrosPartida& tros : RepartimentPerPartides(quantitat, partides)) {
        const tKDPartidaExistencies* p = tros.Partida >= 0 ? &partides[tros.Partida] : nullptr;
        const Money pren = tros.Quantitat;
        qint64 caixesPart = 0;
        if (repartCaixes) {
            if (!p || p->Existencies >= resta)
                caixesPart = caixes;
            else
                caixesPart = p->PerCaixa.isZero() ? 0 : p->Existencies.units() / p->PerCaixa.units();
            caixesPart = qMin(caixesPart, caixes);
        }
        if (!primera) {
            fLinies.InsereixFila(fila + 1);
            CopiaFila(origen, fila + 1);
            ++fila;
        }
        primera = false;
        PosaCella(kdcLot, fila, p ? p->Partida : QString());
        PosaCella(kdcDataLot, fila, p ? FormataDataCurta(p->Data) : QString());
        PosaCella(kdcQuantitat, fila, MonedaAText(pren));
        if (repartCaixes)
            PosaCella(kdcCaixes, fila, QString::number(caixesPart));
        CalculaImportsFila(fila);
        RecalculaBeneficiComissioFila(fila);
        AfegeixDescripcionsMultilinia(fila);
        resta -= pren;
        caixes -= caixesPart;
    }
    parFila = fila;
}

// --- Levy lines ------------------------------------------------------------------------------------

bool tKDMotorLinies::TaxaEspecialAplica() const
{
    return Venda() && (SectorCarniActiu(&fContext) || ImpostSucreActiu(&fContext)) &&
           TextDe(Part(L("C_IMPU_ESP"))) == u"S";
}

void tKDMotorLinies::TreuLiniesTaxesEspecials(bool parAfegeixFilaBuida)
{
    tZ72DadesDeThread* t = &fContext;
    const bool especial = TextDe(Part(L("C_IMPU_ESP"))) == u"S" && Venda();
    QString codiTaxa;
    if (SectorCarniActiu(t) && especial)
        codiTaxa = L("CER");
    else if (ImpostSucreActiu(t) && especial)
        codiTaxa = L("IBEE");
    if (!codiTaxa.isEmpty()) {
        int f = 1;
        while (f < fLinies.Files()) {
            const QString codi = Cella(kdcCodi, f).trimmed();
            if (codi == codiTaxa ||
                (codi.isEmpty() && f + 1 < fLinies.Files() && Cella(kdcCodi, f + 1).trimmed() == codiTaxa))
                fLinies.EsborraFila(f);
            else
                ++f;
        }
        if (parAfegeixFilaBuida) {
            bool buida = fLinies.Files() > 0;
            if (buida)
                for (int s = 0; s < kdNumColumnesLinia && buida; ++s)
                    buida = Cella(s, fLinies.Files() - 1).trimmed().isEmpty();
            if (!buida)
                fLinies.InsereixFila(fLinies.Files());
        }
        return;
    }
    if (!PuntVerdActiu(t))
        return;
    auto esPuntVerd = [&](int f) {
        if (!Cella(kdcCodi, f).trimmed().isEmpty())
            return false;
        const QString d = Cella(kdcDescripcio, f);
        return (!TxtPuntVerd1.isEmpty() && d.startsWith(TxtPuntVerd1)) || (!TxtPuntVerd2.isEmpty() && d.startsWith(TxtPuntVerd2));
    };
    int f = fLinies.Files() - 1;
    while (f >= 2 && fLinies.Files() >= 3) {
        if (esPuntVerd(f)) {
            fLinies.EsborraFila(f);
            const int amunt = f - 1;
            if (fLinies.Files() > 2 && amunt >= 0 && Cella(kdcCodi, amunt).trimmed().isEmpty() &&
                Cella(kdcDescripcio, amunt).trimmed().isEmpty()) {
                fLinies.EsborraFila(amunt);
                f = amunt == 1 ? amunt - 1 : amunt - 2;
                continue;
            }
        }
        --f;
    }
}

void tKDMotorLinies::GeneraLiniesTaxesEspecials()
{
    tZ72DadesDeThread* t = &fContext;
    const bool taxa = TaxaEspecialAplica();
    const bool puntVerd = PuntVerdActiu(t);
    if (!taxa && !puntVerd)
        return;
    const int decimals = DonaDecimalsPreu(t);
    const QString codiTaxa = ImpostSucreActiu(t) ? L("IBEE") : L("CER");
    tKDTotalsTaxes tot;
    bool articleFet = false;
    auto insereixGrup = [&](int& r) {
        if (!tot.Buit()) {
            fLinies.InsereixFila(r);
            ++r;
        }
        if (tot.HiHaTaxa()) {
            for (int tipus = 0; tipus < 4; ++tipus) {
                if (!tot.Usat[size_t(tipus)])
                    continue;
                fLinies.InsereixFila(r);
                const Money q = tot.Quantitat[size_t(tipus)];
                const Money preu = q.isZero() ? tot.Import[size_t(tipus)]
                                              : ArrodoneixMoneda(decimals, DivideixMoneda(tot.Import[size_t(tipus)], q));
                PosaCella(kdcQuantitat, r, MonedaAText(q));
                PosaCella(kdcPreu, r, MonedaAText(preu));
                PosaCella(kdcTipusIva, r, QString::number(tipus));
                QString text = codiTaxa;
                if (MatriuFesValida(kdcCodi, r, text, true, false))
                    PosaCella(kdcCodi, r, text);
                PosaCella(kdcTipusIva, r, QString::number(tipus));
                SincronitzaKDART(codiTaxa);
                PosaCella(kdcDescripcio, r, TextDe(Art("A_DESCRIP")));
                CalculaImportsFila(r);
                ++r;
            }
            PeuCalculaTotals(true);
        }
        if (!tot.PuntVerd.isZero()) {
            fLinies.InsereixFila(r);
            PosaCella(kdcDescripcio, r, TxtPuntVerd1 + MonedaAText(tot.PuntVerd));
            ++r;
        }
        tot = tKDTotalsTaxes();
    };
    if (fLinies.Files() == 0)
        return;
    int grup = Cella(kdcNumAlbara, 0).trimmed().toInt();
    int f = 0;
    while (true) {
        if (f >= fLinies.Files() || Cella(kdcNumAlbara, f).trimmed().toInt() != grup) {
            insereixGrup(f);
            if (f >= fLinies.Files())
                break;
            grup = Cella(kdcNumAlbara, f).trimmed().toInt();
        }
        const Money q = TextAMoneda(Cella(kdcQuantitat, f));
        if (puntVerd && fLinies.TeSlot(kdcImportVariable2)) {
            tot.AfegeixPuntVerd(q, TextAMoneda(Cella(kdcImportVariable2, f)), decimals);
        } else if (taxa && fLinies.TeSlot(kdcImpostEspecial)) {
            if (tot.AfegeixTaxa(ClauIva(Cella(kdcTipusIva, f)), q, TextAMoneda(Cella(kdcImpostEspecial, f)), decimals) &&
                !articleFet) {
                CreaArticlesEspecials(t);
                articleFet = true;
            }
        }
        ++f;
    }
}

// --- Footer ---------------------------------------------------------------------------------------

void tKDMotorLinies::PeuCalculaTotals(bool parCalculaBIiIVApeu, const QString& parNomesSumarFacturesDAlbaraNumero)
{
    tZ72DadesDeThread* t = &fContext;
    Acumulats.Inicialitza(parCalculaBIiIVApeu);
    std::array<Money, 4> importTaxa{}, quantitatTaxa{};
    bool liniaTaxa = false;
    const bool venda = Venda();
    const QString imposta = TextDe(Part(L("C_IMPU_ESP")));
    const bool carnic = SectorCarniActiu(t), sucre = ImpostSucreActiu(t);
    const bool taxa = venda && (carnic || sucre) && imposta == u"S" && fLinies.TeSlot(kdcImpostEspecial);
    const int decimals = DonaDecimalsPreu(t);
    const bool serieN = Doc.Serie.trimmed() == u"_";
    const bool esFactura = Doc.Tipus == eFactura;
    const QString albara = parNomesSumarFacturesDAlbaraNumero.trimmed();
    for (int f = 0; f < fLinies.Files(); ++f) {
        if (esFactura && !albara.isEmpty() && Cella(kdcNumAlbara, f).trimmed() != albara)
            continue;
        const QString codi = Cella(kdcCodi, f).trimmed();
        if (!liniaTaxa && imposta == u"S" && ((codi == u"CER" && carnic) || (codi == u"IBEE" && sucre)))
            liniaTaxa = true;
        const Money quantitat = TextAMoneda(Cella(kdcQuantitat, f));
        const int tipus = TipusIvaFila(f);
        Acumulats.SumaParcial(Doc.Costat, esFactura, serieN, tKDEnumKDLIN_IVA(tipus), Doc.Dto, Doc.PPago,
                              TextAMoneda(Cella(kdcPreu, f)), quantitat, TextAMoneda(Cella(kdcImport, f)),
                              TextAMoneda(Cella(kdcBenefici, f)), TextAMoneda(Cella(kdcComissio, f)),
                              Money::fromInteger(PartEnteraDescompte(TextAMoneda(Cella(kdcDto, f)))), Doc.Ivas,
                              Doc.Participant, Doc.Participant, false, Doc.Serie, 0, t, parCalculaBIiIVApeu);
        const bool esTaxa = (codi == u"CER" && carnic) || (codi == u"IBEE" && sucre);
        if (taxa && !esTaxa) {
            const Money perUnitat = TextAMoneda(Cella(kdcImpostEspecial, f));
            const int clau = ClauIva(Cella(kdcTipusIva, f));
            if (!perUnitat.isZero() && clau >= 0 && clau <= 3) {
                importTaxa[size_t(clau)] =
                    ArrodoneixMoneda(decimals, importTaxa[size_t(clau)] + MultiplicaMoneda(quantitat, perUnitat));
                quantitatTaxa[size_t(clau)] += quantitat;
            }
        }
    }
    if (taxa) {
        for (int tipus = 0; tipus < 4; ++tipus) {
            Money& imp = importTaxa[size_t(tipus)];
            const Money q = quantitatTaxa[size_t(tipus)];
            if (!q.isZero()) {
                const Money mitjana = ArrodoneixMoneda(decimals, DivideixMoneda(imp, q));
                imp = ArrodoneixA2Decimals(MultiplicaMoneda(mitjana, q));
            }
            if (!liniaTaxa && !imp.isZero())
                Acumulats.SumaParcial(Doc.Costat, esFactura, serieN, tKDEnumKDLIN_IVA(NormalitzaTipusIva(tipus)), Doc.Dto,
                                      Doc.PPago, Money::fromInteger(1), imp, imp, Money(), Money(), Money(), Doc.Ivas,
                                      Doc.Participant, Doc.Participant, false, Doc.Serie, 0, t, parCalculaBIiIVApeu);
        }
    }
    Acumulats.SumaAcumulats(Doc.Ivas, Doc.Costat, Doc.Participant, Doc.Participant, false, serieN, t);
    AssignaColumnesPeu();
}

void tKDMotorLinies::AssignaColumnesPeu()
{
    Acumulats.IVAaLineaPeuUsada = {};
    Acumulats.IVAaLineaPeuTipus = {};
    size_t columna = 0;
    for (int tipus = 0; tipus <= 4 && columna < 3; ++tipus) {
        const tAcumulatIva& b = Acumulats.DesglosatIva[size_t(tipus)];
        if (b.Suma.isZero() && b.Base.isZero() && b.ImpIva.isZero())
            continue;
        Acumulats.IVAaLineaPeuUsada[columna] = true;
        Acumulats.IVAaLineaPeuTipus[columna] = tKDEnumKDLIN_IVA(tipus);
        ++columna;
    }
}

bool tKDMotorLinies::AjustaImportPeu(tPosicionsPanell parPosicio, Money parDelta)
{
    const size_t columna = size_t(parPosicio) / 2;
    if (!Acumulats.IVAaLineaPeuUsada[columna])
        return false;
    tAcumulatIva& b = Acumulats.DesglosatIva[size_t(Acumulats.IVAaLineaPeuTipus[columna])];
    if (parPosicio % 2 == 0)
        b.Base += parDelta;
    else
        b.ImpIva += parDelta;
    const bool serieZero = (Doc.Serie.trimmed() == u"_" &&
                            ((Venda() && Doc.Tipus == ePlantilla) || Doc.Tipus == eFactura));
    const auto usada = Acumulats.IVAaLineaPeuUsada;
    const auto tipus = Acumulats.IVAaLineaPeuTipus;
    Acumulats.SumaAcumulats(Doc.Ivas, Doc.Costat, Doc.Participant, Doc.Participant, false, serieZero, &fContext);
    Acumulats.IVAaLineaPeuUsada = usada;
    Acumulats.IVAaLineaPeuTipus = tipus;
    return true;
}

// --- Credit ------------------------------------------------------------------------------------------

bool CreditSuperatDespresGravar(tEstatCompraVenda parCostat, const tZ72Opcions& parParticipant, bool parDocumentNou,
                                Money parTotal, Money parRiscAcumulat, bool parPreclient)
{
    const Money import = parDocumentNou ? Money() : parTotal + parRiscAcumulat;
    auto valor = [&](const char* c) { return VariantAMoneda(parParticipant.fBuscaValorOpcio(L(c))); };
    auto absolut = [](Money m) { return m < Money() ? -m : m; };
    if (parCostat == eCompra) {
        if (parParticipant.fBuscaValorOpcio(L("P_NUMERO")).toInt() == 0)
            return false;
        const Money limit = valor("P_CRED_CON");
        return !limit.isZero() && valor("P_SALD_PEN") + import > absolut(limit);
    }
    if (parParticipant.fBuscaValorOpcio(L("C_NUMERO")).toInt() == 0 || parPreclient)
        return false;
    const Money limit = valor("C_CRED_CON");
    return !limit.isZero() && valor("C_RIESGO") + import > absolut(limit);
}

}  // namespace kdvecl
