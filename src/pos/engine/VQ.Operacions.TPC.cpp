#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPC.Descompte.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.Promocions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QTimer>

#include <algorithm>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

int Enter(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return 0;
    if (v.metaType() == QMetaType::fromType<Money>())
        return int(v.value<Money>().units() / Money::Scale);
    return TextAEnter(v.toString());
}

bool EsNul(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v);
}

QString Text(const QVariant& v)
{
    return EsNul(v) ? QString() : v.toString();
}

QString Camp(const tZ72Opcions& c, const QString& nom)
{
    return Text(c.fBuscaValorOpcio(nom)).trimmed();
}

bool EsComposicio(const QString& ubicacio)
{
    return ubicacio == u"00000" || ubicacio == u"00 00";
}

// The price level a tariff reads: 4 uses level 1, 5 level 2.
int NivellTarifa(int tarifa)
{
    switch (tarifa) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

const Money k100 = Money::fromInteger(100);

// The user's working date (today before anyone logged in).
QDate DataTreball(tZ72DadesDeThread* th)
{
    const QDate d = th->DataUsuari().date();
    return d.isValid() ? d : QDate::currentDate();
}

Money Percentatge(Money import, Money pct)
{
    return DivideixMoneda(MultiplicaMoneda(import, pct), k100);
}

}  // namespace

void tVQTPC_DadesEmp::PosaTotEnBlanc(tTipusDocumentTPV parTipusDocument)
{
    *this = tVQTPC_DadesEmp();
    TipusOperacio = parTipusDocument;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal)
        SerieFactura = Text(GLOB().ThreadPrincipal->ValorINI(L("I_SER_FACT"))).trimmed();
}

tVQTPC_Dades::tVQTPC_Dades(QObject* parOwner) : QObject(parOwner)
{
    DadesEmpresa.PosaTotEnBlanc(etdTPV_Ticket);
    // Brings the waiting text back on the displays while no document is being entered.
    TimerDisplay = new QTimer(this);
    TimerDisplay->setInterval(5000);
    connect(TimerDisplay, &QTimer::timeout, this, [this] { TimerDisplayTimer(); });
    TimerDisplay->start();
}

int NivellTarifaTPV(int parTarifa)
{
    return NivellTarifa(parTarifa);
}

tVQTPC_Dades::~tVQTPC_Dades()
{
    TancaTaules();
}

tZ72DadesDeThread* tVQTPC_Dades::Thread() const
{
    return GLOB().ThreadPrincipal.get();
}

tEstatVolnikQuelm tVQTPC_Dades::EstatVolnikQuelm()
{
    return GLOB().Programa() == u"QUORVA" ? eQuelm : eVolnik;
}

void tVQTPC_Dades::ObraTaules()
{
    fPendentCrearArticleCANON_DIG = false;
    if (EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(Thread())) {
        dal::Query q(tVQTPC_B::Connexio(), L("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CANON_DIG'"));
        if (q.Open() && !q.Eof())
            fPendentCrearArticleCANON_DIG = Enter(q.Value(0)) == 0;
    }
    // The rates are there before any total is worked out.
    OmpleTaulaIvas(Thread(), NIvas);
    PosaTotEnBlanc();
    TeBascula = tZ72Bascula::HiHaBascula();
    if (TeBascula)
        tZ72Bascula::Inicialitza(parent() ? parent() : this);
    BuidaBufferEAN();
    CarregaBarregesiCombinats();
    VQLlistaSeccionsELABORACIOCodi.clear();
    VQLlistaSeccionsELABORACIOFamilia.clear();
    if (EstatVolnikQuelm() == eQuelm) {
        dal::Query q(tVQTPC_B::Connexio(), L("SELECT S_NUMERO,S_FAMILIA FROM KDSEC ORDER BY S_NUMERO"));
        if (!q.Open())
            throw Exception(q.LastError().message);
        for (; !q.Eof(); q.Next()) {
            VQLlistaSeccionsELABORACIOCodi.append(QString::number(Enter(q.Value(0))).rightJustified(3, u'0').left(3));
            VQLlistaSeccionsELABORACIOFamilia.append(Text(q.Value(1)).trimmed());
        }
    }
    if (SincronitzaKDCLI(0))
        fTipusDocumentPredefinit = Enter(CacheCLI.fBuscaValorOpcio(L("C_SIS_FACT"))) == 9 ? etdTPV_Ticket : etdTPV_Factura;
    else
        fTipusDocumentPredefinit = etdTPV_Factura;
    DadesEmpresa.PosaTotEnBlanc(fTipusDocumentPredefinit);
}

void tVQTPC_Dades::TancaTaules()
{
    if (TeBascula) {
        tZ72Bascula::Finalitza();
        TeBascula = false;
    }
}

void tVQTPC_Dades::PosaTotEnBlanc()
{
    CancelaEstatBarreja();
    DocumentAparcat.Buida();
    DadesEmpresa.PosaTotEnBlanc(fTipusDocumentPredefinit);
    Acumulats.Inicialitza(true);
    PeuPosaTotalsEnBlanc();
    SincronitzaKDCLI(0);
    pTaula.clear();
    pHabitacio.clear();
    pCliHot = 0;
    pVenedorCambrerDocument = 0;
    CodiSeccioAbansBarreja.clear();
    ffEstat = eTPC_Buit;
}

tZ72Opcions tVQTPC_Dades::CacheCLI_VEN() const
{
    tZ72Opcions r = CacheCLI;
    for (const tZ72Opcio& o : CacheVEN.fOpcions)
        r.fOpcions.append(o);
    return r;
}

bool tVQTPC_Dades::SincronitzaKDCLI(int parNumCli)
{
    return tVQTPC_B::SincronitzaKDCLI(qAbs(parNumCli), CacheCLI);
}

bool tVQTPC_Dades::SincronitzaKDVEN(int parNumVen)
{
    return tVQTPC_B::SincronitzaKDVEN(qAbs(parNumVen), CacheVEN);
}

bool tVQTPC_Dades::SincronitzaKDCLIKDVEN(int parNumero)
{
    parNumero = qAbs(parNumero);
    if (CacheCLI.Count() > 0 && Enter(CacheCLI.fBuscaValorOpcio(L("C_NUMERO"))) == parNumero)
        return true;
    const bool r = tVQTPC_B::SincronitzaKDCLI(parNumero, CacheCLI);
    if (r)
        SincronitzaKDVEN(Enter(CacheCLI.fBuscaValorOpcio(L("C_NUM_VEN"))));
    return r;
}

bool tVQTPC_Dades::SincronitzaKDART(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    if (codi.isEmpty())
        return true;
    if (CacheART.Count() > 0 && Camp(CacheART, L("A_CODIGO")) == codi)
        return true;
    return tVQTPC_B::SincronitzaKDART(codi, CacheART) && Camp(CacheART, L("A_CODIGO")) == codi;
}

bool tVQTPC_Dades::SincronitzaKDMCB(const QString& parCodiMCB)
{
    return tVQTPC_B::SincronitzaKDMCB(parCodiMCB, CacheMCB);
}

bool tVQTPC_Dades::SincronitzaKDMES_M(int parNumero, const QString& parTipusReg)
{
    return tVQTPC_B::SincronitzaKDMES(parNumero, parTipusReg, CacheMES_M);
}

bool tVQTPC_Dades::SincronitzaKDMES_Z(int parNumero, const QString& parTipusReg)
{
    return tVQTPC_B::SincronitzaKDMES(parNumero, parTipusReg, CacheMES_Z);
}

QString tVQTPC_Dades::C(int parCol, int parRow) const
{
    return Reixa ? Reixa->fGetCells(parCol, parRow) : QString();
}

void tVQTPC_Dades::S(int parCol, int parRow, const QString& parText)
{
    if (Reixa)
        Reixa->fSetCells(parCol, parRow, parText);
}

Money tVQTPC_Dades::M(int parCol, int parRow) const
{
    return TextAMoneda(C(parCol, parRow));
}

int tVQTPC_Dades::Tarifa()
{
    return TextAEnter(VQRetornaNumeroTarifa(EsTiquet()));
}

bool tVQTPC_Dades::EsLiniaCanon(int parRow) const
{
    return EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(Thread())
           && C(kColTPVCodi, parRow).trimmed() == u"CANON_DIG";
}

void tVQTPC_Dades::MostraMissatge(int parId, const QStringList& parArgs)
{
    if (OnMostraMissatge)
        OnMostraMissatge(parId, parArgs);
}

void tVQTPC_Dades::SonaAvis()
{
    if (OnSonaAvis)
        OnSonaAvis();
}

bool tVQTPC_Dades::EsLiniaSuplement(int ARow) const
{
    if (EstatVolnikQuelm() != eQuelm || !Reixa || ARow <= 0 || ARow >= Reixa->GetRowCount())
        return false;
    return !C(kColTPVCodi, ARow).isEmpty() && C(kColTPVDescripcio, ARow).startsWith(u'+');
}

bool tVQTPC_Dades::EsLiniaComponentBarrejaoCombinat(int ARow) const
{
    if (!Reixa || ARow <= 0 || ARow >= Reixa->GetRowCount())
        return false;
    return !C(kColTPVCodi, ARow).isEmpty() && C(kColTPVDescripcio, ARow).startsWith(u'*');
}

bool tVQTPC_Dades::EsLiniaArticleCompostBarreja(int ARow) const
{
    if (!Reixa || ARow < 0 || ARow >= Reixa->GetRowCount())
        return false;
    return std::binary_search(LlistaCodiCompostBarrejes.cbegin(), LlistaCodiCompostBarrejes.cend(),
                              C(kColTPVCodi, ARow).trimmed());
}

bool tVQTPC_Dades::EsLiniaArticleCompostCombinat(int ARow) const
{
    if (!Reixa || ARow < 0 || ARow >= Reixa->GetRowCount())
        return false;
    return IniciaCombinat(C(kColTPVCodi, ARow));
}

bool tVQTPC_Dades::EsLiniaObservacio(int ARow) const
{
    if (!Reixa || ARow < 0 || ARow >= Reixa->GetRowCount())
        return false;
    if (!C(kColTPVCodi, ARow).trimmed().isEmpty())
        return false;
    return EstatVolnikQuelm() != eQuelm || !C(kColTPVDescripcio, ARow).trimmed().isEmpty();
}

int tVQTPC_Dades::BuscaLiniaArticleBase(int ARow) const
{
    for (int r = ARow; r >= 0; --r) {
        const QString codi = C(kColTPVCodi, r).trimmed();
        if (codi.isEmpty() && C(kColTPVDescripcio, r).trimmed().isEmpty())
            return -1;
        if (!codi.isEmpty() && !EsLiniaSuplement(r))
            return r;
    }
    return -1;
}

void tVQTPC_Dades::PosaTitolPrimersSegons(int parRow)
{
    if (OnPosaTitolPrimersSegons)
        OnPosaTitolPrimersSegons(parRow);
}

void tVQTPC_Dades::PosaTitols()
{
    if (OnPosaTitols)
        OnPosaTitols();
}

// --- Line entry and validation --------------------------------------------------------------

bool tVQTPC_Dades::DescomposaEAN128(const QString& vCodiEAN, QString& CodiArt, Money& PesArt, Money& PreuArt)
{
    const QString t = vCodiEAN.trimmed();
    CodiArt = t.mid(3, 13);
    PesArt = Money();
    PreuArt = Money();
    if (t.mid(16, 3) != u"330")
        return true;
    const int n = TextAEnter(t.mid(19, 1));
    qint64 divisor = 1;
    for (int i = 0; i < n; ++i)
        divisor *= 10;
    PesArt = DivideixMoneda(Money::fromInteger(TextAEnter64(t.mid(20, 6))), Money::fromInteger(divisor));
    if (t.mid(26, 4) == u"8005")
        PreuArt = DivideixMoneda(Money::fromInteger(TextAEnter64(t.mid(30, 6))), Money::fromInteger(divisor));
    return true;
}

void tVQTPC_Dades::CarregaDescripcio(int parFila)
{
    QString d = Camp(CacheART, L("A_DESCRIP2"));
    if (d.isEmpty())
        d = Text(CacheART.fBuscaValorOpcio(L("A_DESCRIP"))).trimmed();
    if (EstatVolnikQuelm() == eQuelm) {
        if (d.trimmed().startsWith(u'*'))
            d.prepend(u'.');
        if (LiniaBarrejaTractada >= 0)
            d.prepend(u'*');
    }
    S(kColTPVDescripcioAmb_, parFila, d.endsWith(u'_') ? L("S") : QString());
    S(kColTPVDescripcio, parFila, d);
}

int tVQTPC_Dades::IvasEnMatriu() const
{
    bool tipus[5] = {false, false, false, false, false};
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r) {
        if (C(kColTPVCodi, r).isEmpty())
            continue;
        const int t = TextAEnter(C(kColTPVIVA, r));
        if (t >= 0 && t <= 4)
            tipus[t] = true;
    }
    return int(std::count(std::begin(tipus), std::end(tipus), true));
}

bool tVQTPC_Dades::TPVRevisarIvasEnMatriu(const QString& parCodi, bool parMostraError)
{
    const int r = Reixa->GetRow();
    const QString codiAbans = C(kColTPVCodi, r), ivaAbans = C(kColTPVIVA, r);
    S(kColTPVIVA, r, DonaIvaCorresponent(parCodi));
    S(kColTPVCodi, r, parCodi);
    if (EstatVolnikQuelm() == eVolnik && ValorOpcio(Thread(), L("I_FACT_TIC")).trimmed() != u"I" && EsTiquet()) {
        S(kColTPVCodi, r, codiAbans);
        return true;
    }
    if (IvasEnMatriu() > 3) {
        if (parMostraError) {
            MostraMissatge(39653);
            S(kColTPVCodi, r, codiAbans);
            S(kColTPVIVA, r, ivaAbans);
            return false;
        }
        S(kColTPVIVA, r, C(kColTPVIVA, r < 2 ? 2 : 1));
    }
    S(kColTPVCodi, r, codiAbans);
    return true;
}

int tVQTPC_Dades::LiniaCodiArticleRepetit(tVQReixaTPV* parGrid, int parFila, const QString& parCodi) const
{
    const int files = parGrid->GetRowCount();
    int s = -1;
    for (int r = 0; r < files; ++r)
        if (parGrid->fGetCells(kColTPVCodi, r).isEmpty() && parGrid->fGetCells(kColTPVDescripcio, r).isEmpty()) {
            s = r;
            break;
        }
    auto busca = [&](int des, int fins) {
        for (int r = des; r <= fins && r < files; ++r) {
            if (r == parFila || EsLiniaComponentBarrejaoCombinat(r))
                continue;
            if (parGrid->fGetCells(kColTPVCodi, r).trimmed() == parCodi)
                return r;
        }
        return -1;
    };
    if (s >= 0 && s < parFila) {
        const int r = busca(s, files - 1);
        return r >= 0 ? r : busca(0, s);
    }
    return busca(0, files - 1);
}

bool tVQTPC_Dades::MatriuFesValida(tVQReixaTPV* parGrid, int ACol, int ARow, QString& StringAValidar,
                                   bool parMostraMissatges)
{
    if (parGrid)
        Reixa = parGrid;
    tZ72DadesDeThread* th = Thread();
    bool resultat = true;
    if (ACol == kColTPVCodi) {
        bool especial = false;
        Money preuEspecial;
        bool tePreuEspecial = false;
        // 1. GS1-128 read by the barcode reader.
        try {
            const QString buffer = BufferEAN.trimmed();
            if (OpcioActiva(th, L("I_EAN128")) && !buffer.isEmpty() && StringAValidar.trimmed().size() == buffer.size()
                && buffer.mid(0, 2) == u"01" && buffer.mid(16, 3) == u"330" && buffer.mid(26, 4) == u"8005") {
                QString codi;
                Money pes, preu;
                DescomposaEAN128(buffer, codi, pes, preu);
                StringAValidar = codi;
                S(kColTPVPreu, ARow, TextPreu(preu));
                if (M(kColTPVQuantitat, ARow) != pes || C(kColTPVQuantitat, ARow).isEmpty()) {
                    S(kColTPVQuantitat, ARow, MonedaAText(pes));
                    PosaTitolPrimersSegons(ARow);
                }
                especial = true;
                tePreuEspecial = true;
                preuEspecial = preu;
            }
        } catch (const std::exception&) {
        }
        BuidaBufferEAN();
        // 2. Weighed-article barcode.
        try {
            const QString prefix = ValorOpcio(th, L("I_PREF_IMP")).trimmed();
            const QString t = StringAValidar.trimmed();
            if (!prefix.isEmpty() && t.startsWith(prefix)) {
                const int digitsCodi = ValorOpcioEnter(th, L("I_DIG_C_13"));
                const int digitsImport = ValorOpcioEnter(th, L("I_DIG_I_13"));
                if (digitsImport == 0) {
                    if (OnCarregaDocumentAparcat)
                        OnCarregaDocumentAparcat(TextAEnter(t.mid(2, digitsCodi)));
                    return true;
                }
                const QString codi = t.mid(2, digitsCodi);
                StringAValidar = codi;
                const int dec = DonaDecimalsPreu(th);
                QString import = t.mid(2 + digitsCodi, digitsImport);
                if (dec > 0 && import.size() >= dec)
                    import.insert(import.size() - dec, DonaSeparadorDecimal());
                if (import.startsWith(DonaSeparadorDecimal()))
                    import.prepend(u'0');
                if (SincronitzaKDART(codi) && CacheART.Count() > 0) {
                    const Money quantitatImport = TextAMoneda(import);
                    Money preu = quantitatImport, quantitat = Money::fromInteger(1);
                    int dto = 0;
                    if (TextAEnter(codi) != 0 && !quantitatImport.isZero()
                        && !EsComposicio(Camp(CacheART, L("A_UBICACIO")))) {
                        // The tariff price as it would go on the line.
                        const QString codiAbans = C(kColTPVCodi, ARow), ivaAbans = C(kColTPVIVA, ARow),
                                      preuAbans = C(kColTPVPreu, ARow), dtoAbans = C(kColTPVDTO, ARow);
                        S(kColTPVCodi, ARow, Camp(CacheART, L("A_CODIGO")));
                        S(kColTPVIVA, ARow, DonaIvaCorresponent(codi));
                        S(kColTPVPreu, ARow, QString());
                        S(kColTPVDTO, ARow, QString());
                        const QString promo = DesplPromoExp;
                        Preu_Unit(true, ARow);
                        DesplPromoExp = promo;
                        const Money d = ArrodoneixMoneda(dec, M(kColTPVPreu, ARow));
                        const int p = AjustaDescompte(TextAEnter(C(kColTPVDTO, ARow)));
                        S(kColTPVCodi, ARow, codiAbans);
                        S(kColTPVIVA, ARow, ivaAbans);
                        S(kColTPVPreu, ARow, preuAbans);
                        S(kColTPVDTO, ARow, dtoAbans);
                        if (!d.isZero()) {
                            const Money factor = MultiplicaMoneda(d, k100 - Money::fromInteger(p));
                            const Money net = DivideixMoneda(factor, k100);
                            const Money q = ArrodoneixMoneda(dec, DivideixMoneda(quantitatImport, net));
                            if (!net.isZero() && ArrodoneixA2Decimals(MultiplicaMoneda(net, q)) == quantitatImport) {
                                preu = d;
                                dto = p;
                                quantitat = q;
                            }
                        }
                    }
                    S(kColTPVPreu, ARow, TextPreu(preu));
                    S(kColTPVDTO, ARow, dto != 0 ? QString::number(dto) : QString());
                    if (M(kColTPVQuantitat, ARow) != quantitat || C(kColTPVQuantitat, ARow).isEmpty())
                        S(kColTPVQuantitat, ARow, MonedaAText(quantitat));
                    especial = true;
                    tePreuEspecial = true;
                    preuEspecial = preu;
                }
            }
        } catch (const std::exception&) {
        }
        CodiEANEspecialEntrat = especial;
        // 3-4.
        DesplUltCodi = C(kColTPVCodi, ARow);
        DesplUltFila = ARow;
        DesplPromoExp.clear();
        QString normal;
        NormalitzaCodiArticleFil(StringAValidar, th, normal);
        StringAValidar = normal;
        if (StringAValidar.isEmpty() || StringAValidar == u"0") {
            // 5. Free line or no code.
            S(kColTPVUbicacio, ARow, QString());
            if (StringAValidar == u"0") {
                if (C(kColTPVIVA, ARow).isEmpty()) {
                    S(kColTPVIVA, ARow, DonaIvaCorresponent(L("0")));
                    S(kColTPVDTO, ARow, QString());
                    S(kColTPVQuantitat, ARow, QString());
                    S(kColTPVPreu, ARow, QString());
                    S(kColTPVCodi, ARow, L("0"));
                }
                if (!(EstatVolnikQuelm() == eVolnik && ValorOpcio(th, L("I_FACT_TIC")).trimmed() != u"I" && EsTiquet())
                    && IvasEnMatriu() > 3)
                    S(kColTPVIVA, ARow, C(kColTPVIVA, ARow < 2 ? 2 : 1));
                if (C(kColTPVQuantitat, ARow).isEmpty()) {
                    S(kColTPVQuantitat, ARow, L("1"));
                    PosaImportLinea(Reixa, ARow);
                    PosaTitolPrimersSegons(ARow);
                }
            }
        } else {
            // 6. Look the article up by any of its codes.
            QString referencia;
            tZ72Opcions fila;
            BuscaArticlePerCodi(StringAValidar, QVariant(), referencia, fila, th);
            const QString trobat = Camp(fila, L("A_CODIGO"));
            if (trobat.isEmpty() || !SincronitzaKDART(trobat)) {
                if (parMostraMissatges)
                    SonaAvis();
                return false;
            }
            // 7.
            StringAValidar = trobat;
            if (parMostraMissatges) {
                SincronitzaKDCLI(DadesEmpresa.Numero);
                auto mostra = [](tVQEtiquetaObservacio* e, QString t) {
                    if (!e)
                        return;
                    e->Vermell = t.startsWith(u'!');
                    if (t.startsWith(u'!') || t.startsWith(u'+'))
                        t.remove(0, 1);
                    e->Text = t;
                };
                mostra(LObservacions, Text(CacheCLI.fBuscaValorOpcio(L("C_COMENTAR"))));
                const QString comentari = Text(CacheART.fBuscaValorOpcio(L("A_COMENTAR")));
                mostra(LObsArticulo, comentari);
                if (comentari.startsWith(u'+'))
                    MostraMissatge(57126, {trobat, Camp(CacheART, L("A_DESCRIP")), comentari.mid(1)});
            }
            // 8.
            const bool nou = C(kColTPVCodi, ARow) != StringAValidar;
            if ((nou || CodiEANEspecialEntrat) && !TPVRevisarIvasEnMatriu(StringAValidar, parMostraMissatges))
                return false;
            // 9. A new article on this row.
            if (nou) {
                CarregaDescripcio(ARow);
                CodiEANEspecialEntrat = CodiEANEspecialEntrat && !C(kColTPVDescripcio, ARow).isEmpty()
                                        && C(kColTPVDescripcioAmb_, ARow) != u"S";
                S(kColTPVUbicacio, ARow, Camp(CacheART, L("A_UBICACIO")));
                SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
                if (StringAValidar == u"CANON_DIG" && CanonDigitalActiu(th) && ARow > 0)
                    S(kColTPVIVA, ARow, C(kColTPVIVA, ARow - 1));
                else
                    S(kColTPVIVA, ARow, DonaIvaCorresponent(StringAValidar));
                S(kColTPVSeccio, ARow, QString::number(Enter(CacheART.fBuscaValorOpcio(L("A_SECCION")))));
                const QString codiAbans = C(kColTPVCodi, ARow);
                S(kColTPVCodi, ARow, StringAValidar);
                bool salta = false;
                if (especial && fModus == moNormalExecucio) {
                    const QString promo = DesplPromoExp;
                    salta = Preu_Unit(false, ARow).isZero();
                    DesplPromoExp = promo;
                }
                if (!salta
                    && !(EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(th) && StringAValidar == u"CANON_DIG"))
                    Preu_Unit(true, ARow);
                if (tePreuEspecial)
                    S(kColTPVPreu, ARow, TextPreu(preuEspecial));
                S(kColTPVCodi, ARow, codiAbans);
                if (EstatVolnikQuelm() == eQuelm && fModus == moNormalExecucio && OpcioActiva(th, L("I_PRG_CANT"))
                    && parMostraMissatges) {
                    QuelmRowCodiRepetitBo = LiniaCodiArticleRepetit(Reixa, ARow, StringAValidar);
                    if (QuelmRowCodiRepetitBo >= 0) {
                        SonaAvis();
                        QuelmRowCodiRepetit = ARow;
                        Reixa->Repaint();
                    }
                }
                if (C(kColTPVQuantitat, ARow).isEmpty()) {
                    S(kColTPVQuantitat, ARow, L("1"));
                    S(kColTPVCodi, ARow, StringAValidar);
                    PosaImportLinea(Reixa, ARow);
                    S(kColTPVCodi, ARow, codiAbans);
                    PosaTitolPrimersSegons(ARow);
                }
            }
        }
    } else if (ACol == kColTPVIVA) {
        if (StringAValidar.trimmed().isEmpty())
            StringAValidar = L("0");
        const int t = TextAEnter(StringAValidar);
        if (t >= 4 || t < 0 || StringAValidar.trimmed().startsWith(u'-')) {
            if (parMostraMissatges)
                MostraMissatge(39592);
            return false;
        }
        S(kColTPVIVA, ARow, StringAValidar);
        if (!(EstatVolnikQuelm() == eVolnik && ValorOpcio(th, L("I_FACT_TIC")).trimmed() != u"I" && EsTiquet())
            && IvasEnMatriu() > 3) {
            if (parMostraMissatges)
                MostraMissatge(39653);
            StringAValidar = C(kColTPVIVA, ARow < 2 ? 2 : 1);
            S(kColTPVIVA, ARow, StringAValidar);
            resultat = false;
        }
    } else if (ACol == kColTPVQuantitat) {
        if (StringAValidar.trimmed().isEmpty())
            StringAValidar = L("1");
        AplicaReglesQuantitat(ARow, StringAValidar);
        // The levy line below follows the article's quantity.
        if (EstatVolnikQuelm() == eVolnik && CanonDigitalActiu(th)
            && C(kColTPVCodi, ARow + 1).trimmed() == u"CANON_DIG"
            && M(kColTPVQuantitat, ARow + 1) != TextAMoneda(StringAValidar)) {
            Reixa->SetRow(ARow + 1);
            Reixa->SetCol(kColTPVQuantitat);
            QString quantitat = StringAValidar;
            MatriuFesValida(Reixa, kColTPVQuantitat, ARow + 1, quantitat, true);
        }
    } else if (ACol == kColTPVDescripcio) {
        if (VariablesCombinadesPerFormula(0, th) && !C(kColTPVPreu, ARow).trimmed().isEmpty())
            S(kColTPVPreu, ARow, TextPreu(PreuFormulaSeccio(ARow, C(kColTPVPreu, ARow))));
    } else if (ACol == kColTPVPreu) {
        const QString codi = C(kColTPVCodi, ARow).trimmed();
        if (VariablesCombinadesPerFormula(0, th) && !codi.isEmpty() && codi != u"0") {
            S(kColTPVPreu, ARow, StringAValidar);
            StringAValidar = MonedaAText(PreuFormulaSeccio(ARow, StringAValidar));
        }
    }
    if (!resultat)
        return false;
    // Common end.
    const Money quantitatAnterior = M(kColTPVQuantitat, ARow);
    S(ACol, ARow, StringAValidar);
    if (ACol == kColTPVQuantitat && (EsLiniaArticleCompostBarreja(ARow) || EsLiniaArticleCompostCombinat(ARow)))
        ActualitzaQuantitatCombinatoBarreja(ARow, quantitatAnterior, M(kColTPVQuantitat, ARow));
    CalculaBeneficiiComissio(ARow);
    if (!C(kColTPVCodi, ARow).trimmed().isEmpty()) {
        PosaImportLinea(Reixa, ARow);
    } else {
        const int des = qMin(kColTPVIVA, kColTPVImport), fins = qMax(kColTPVIVA, kColTPVImport);
        for (int c = des; c <= fins; ++c)
            S(c, ARow, QString());
        S(kColTPVImpBen, ARow, QString());
        S(kColTPVImpCom, ARow, QString());
    }
    PosaTitolPrimersSegons(ARow);
    if (fTotalsAjornats == 0) {
        PeuCalculaTotals();
        PeuPosaTotals();
    }
    return true;
}

void tVQTPC_Dades::AplicaReglesQuantitat(int ARow, QString& parQuantitat)
{
    tZ72DadesDeThread* th = Thread();
    const QString codi = C(kColTPVCodi, ARow).trimmed();
    const bool canon = EsLiniaCanon(ARow);
    Money quantitat = TextAMoneda(parQuantitat);
    // Scales.
    if (BaremsActius(th) && !codi.isEmpty() && codi != u"0" && !canon) {
        SincronitzaKDART(codi);
        SincronitzaKDCLI(DadesEmpresa.Numero);
        const tZ72ArrayOfVariant especial = tVQTPC_B::BuscaPreuEspecial(codi, DadesEmpresa.Numero, CacheART, CacheCLI);
        if (especial.isEmpty()) {
            bool teBarems = false;
            const QVariant tarifaClient = CacheCLI.fBuscaValorOpcio(L("C_TARIFA"));
            const tZ72ArrayOfVariant barem = tVQTPC_B::BuscaBarem(codi, Enter(tarifaClient), quantitat, teBarems);
            if (!barem.isEmpty()) {
                const QVariant preu = barem.value(0), dto = barem.value(1);
                if (!EsNul(preu) && !VariantAMoneda(preu).isZero()) {
                    Money p = VariantAMoneda(preu);
                    if (EsTiquet() && !IvaIncluitPreu1(th))
                        p = AfegeixIvaEmpresa(NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, ARow))), th, p);
                    S(kColTPVPreu, ARow, TextPreu(p));
                }
                if (!EsNul(dto) && !VariantAMoneda(dto).isZero())
                    S(kColTPVDTO, ARow, QString::number(PartEnteraDescompte(VariantAMoneda(dto))));
            } else if (teBarems) {
                Preu_Unit(true, ARow);
            }
        }
    }
    SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
    SincronitzaKDVEN(pVenedorCambrerDocument);
    // Promotions.
    if (!codi.isEmpty() && codi != u"0" && !canon && SincronitzaKDART(codi)) {
        Money preu, dto, gratis;
        bool fora = false;
        QVariant minima;
        const bool aplicada = BuscaPromocions(CacheART, CacheCLI, pVenedorCambrerDocument,
                                              DataTreball(th), M(kColTPVPreu, ARow),
                                              TextAEnter(C(kColTPVDTO, ARow)), MonedaAText(quantitat), false,
                                              preu, dto, fora, gratis, minima, th);
        if (aplicada) {
            const int tarifa = TextAEnter(VQRetornaNumeroTarifa(true));
            if (EsTiquet() && !PreuAmbIvaSegonsTarifa(NivellTarifa(tarifa), th) && M(kColTPVPreu, ARow) != preu)
                S(kColTPVPreu, ARow,
                  TextPreu(AfegeixIvaEmpresa(NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, ARow))), th, preu)));
            else
                S(kColTPVPreu, ARow, TextPreu(preu));
            if (!dto.isZero())
                S(kColTPVDTO, ARow, QString::number(PartEnteraDescompte(dto)));
            else if (C(kColTPVDTO, ARow) == u" ")
                S(kColTPVDTO, ARow, QString());
            const Money pas = VariantAMoneda(minima);
            if (!gratis.isZero() && codi != DesplUltCodi.trimmed() && !pas.isZero()) {
                Money vegades = DivideixMoneda(quantitat, pas);
                if (ArrodoneixMoneda(0, pas) == pas)
                    vegades = Money::fromInteger(vegades.units() / Money::Scale);
                const Money unitats = MultiplicaMoneda(gratis, vegades);
                DesplPromoExp = MonedaAText(unitats);
                quantitat -= unitats;
                parQuantitat = MonedaAText(quantitat);
            } else {
                DesplPromoExp.clear();
            }
        } else if (fora) {
            Preu_Unit(true, ARow);
        }
    }
    // Menu components whose section accumulates price.
    const Money actual = M(kColTPVQuantitat, ARow);
    if (!C(kColTPVCodiCompost, ARow).trimmed().isEmpty() && quantitat != actual) {
        const int menu = LiniaMenuDeComponent(ARow);
        S(kColTPVCodiCompost, ARow, C(kColTPVCodi, menu));
        const Money anterior = M(kColTPVPreuComponent, ARow);
        // A component left at quantity 0 has no unit price to scale: it contributes 0.
        const Money unitari = actual.isZero() ? Money() : DivideixMoneda(anterior, actual);
        const Money nova = MultiplicaMoneda(quantitat, unitari);
        S(kColTPVPreuComponent, ARow, MonedaAText(nova));
        S(kColTPVPreu, ARow, MonedaAText(unitari));
        AcumulaPreuAlMenu(menu, nova - anterior);
        S(kColTPVPreu, ARow, QString());
        S(kColTPVImport, ARow, QString());
    }
}

void tVQTPC_Dades::AplicaCanonDigitalSiCal(const QString& parCodi, int& parFila)
{
    tZ72DadesDeThread* th = Thread();
    const QString codi = parCodi.trimmed();
    if (EstatVolnikQuelm() != eVolnik || !CanonDigitalActiu(th) || codi.isEmpty() || codi == u"0"
        || codi == u"CANON_DIG")
        return;
    if (!SincronitzaKDART(codi) || CacheART.Count() == 0)
        return;
    const Money canon = VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_DEFINI")));
    if (canon.isZero() || M(kColTPVQuantitat, parFila).isZero())
        return;
    if (fPendentCrearArticleCANON_DIG) {
        fPendentCrearArticleCANON_DIG = false;
        CreaArticlesEspecials(th);
    }
    if (parFila + 1 < Reixa->GetRowCount() && C(kColTPVCodi, parFila + 1).trimmed() == u"CANON_DIG")
        Reixa->EsborraFiles(parFila + 1, parFila + 1);
    // Delivery notes and invoices at a price level without VAT take the levy as it is.
    Money preu = canon;
    const QString iva = C(kColTPVIVA, parFila);
    if (EsTiquet() || PreuAmbIvaSegonsTarifa(NivellTarifa(TextAEnter(VQRetornaNumeroTarifa(true))), th))
        preu = AfegeixIvaTaula(NormalitzaTipusIva(TextAEnter(iva)), NIvas, th, preu);
    const QString quantitat = C(kColTPVQuantitat, parFila);
    ++parFila;
    Reixa->InsertaFila(parFila);
    S(kColTPVQuantitat, parFila, quantitat);
    S(kColTPVPreu, parFila, TextPreu(preu));
    S(kColTPVIVA, parFila, iva);
    Reixa->SetRow(parFila);
    Reixa->SetCol(kColTPVCodi);
    QString codiCanon = L("CANON_DIG");
    MatriuFesValida(Reixa, kColTPVCodi, parFila, codiCanon, true);
}

void tVQTPC_Dades::GestionaLiniesAddicionalsArticleEntrat()
{
    const int r = Reixa->GetRow();
    if (!DesplPromoExp.isEmpty() && r == DesplUltFila && C(kColTPVCodi, r) != DesplUltCodi) {
        SeparaUnitatsPromocio();
        DesplPromoExp.clear();
    }
    if (EsLiniaArticleCompostCombinat(Reixa->GetRow()))
        ExpandeixArticleAmbDescomposicio(C(kColTPVCodi, Reixa->GetRow()), M(kColTPVQuantitat, Reixa->GetRow()));
}

void tVQTPC_Dades::SeparaUnitatsPromocio()
{
    const int r = Reixa->GetRow();
    const bool tactil = fModus == moTactilExecucio || fModus == moDispositiuMobilHoritzontalExecucio
                        || fModus == moDispositiuMobilVerticalExecucio;
    const bool reusa = tactil && r + 1 < Reixa->GetRowCount() && C(kColTPVCodi, r + 1) == C(kColTPVCodi, r)
                       && M(kColTPVPreu, r + 1).isZero();
    if (!reusa) {
        Reixa->InsertaFila(r + 1);
        for (int c = 0; c <= kColTPVUltim; ++c)
            S(c, r + 1, C(c, r));
    }
    S(kColTPVPreu, r + 1, L("0"));
    S(kColTPVQuantitat, r + 1, DesplPromoExp);
    for (int f : {r, r + 1}) {
        PosaImportLinea(Reixa, f);
        CalculaBeneficiiComissio(f);
    }
    if (fTotalsAjornats == 0) {
        PeuCalculaTotals();
        PeuPosaTotals();
    }
    Reixa->SetRow(r + 1);
}

// --- Pricing, tariffs, VAT and document type -------------------------------------------------

QString tVQTPC_Dades::VQRetornaNumeroTarifa(bool EsTiquet)
{
    auto tarifaClient = [this]() {
        SincronitzaKDCLI(DadesEmpresa.Numero);
        const QVariant t = CacheCLI.fBuscaValorOpcio(L("C_TARIFA"));
        return EsNul(t) ? QString() : QString::number(Enter(t));
    };
    if (pTaula.trimmed().isEmpty() && EsTiquet && DadesEmpresa.Numero == 0)
        return L("1");
    if (!pHabitacio.trimmed().isEmpty())
        return ValorOpcio(Thread(), L("I_HOT_PV")).trimmed();
    if (EstatVolnikQuelm() == eQuelm && !pTaula.trimmed().isEmpty()) {
        if (!SincronitzaKDMES_M(TextAEnter(pTaula), L("M")))
            return tarifaClient();
        const int t = Enter(CacheMES_M.fBuscaValorOpcio(L("M_TARIFA")));
        if (t != 0)
            return QString::number(t);
        if (SincronitzaKDMES_Z(Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA"))), L("Z"))) {
            const int z = Enter(CacheMES_Z.fBuscaValorOpcio(L("M_TARIFA")));
            if (z != 0)
                return QString::number(z);
        }
        return tarifaClient();
    }
    return tarifaClient();
}

Money tVQTPC_Dades::Preu_Unit(bool parModificarGrid, int parFila)
{
    tZ72DadesDeThread* th = Thread();
    const QString codi = C(kColTPVCodi, parFila).trimmed();
    if (codi.isEmpty())
        return Money();
    SincronitzaKDART(codi);
    if (EsLiniaComponentBarrejaoCombinat(parFila) && !EsSeccioBarrejaAcumulaPreu()
        && C(kColTPVCodiCompost, parFila).trimmed().isEmpty())
        return Money();
    const bool tiquet = EsTiquet();
    const QString tarifaText = VQRetornaNumeroTarifa(tiquet);
    const int tarifa = TextAEnter(tarifaText);
    const int tipusIva = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, parFila)));
    SincronitzaKDCLI(DadesEmpresa.Numero);
    Money preu;
    int dto = 0;
    bool preuFalta = false, dtoFalta = false;
    auto base = [&](const char* camp) {
        const QVariant v = CacheART.fBuscaValorOpcio(L(camp));
        preuFalta = EsNul(v);
        preu = VariantAMoneda(v);
    };
    auto descompte = [&](const QVariant& v) {
        dtoFalta = EsNul(v);
        dto = PartEnteraDescompte(VariantAMoneda(v));
    };
    auto afegeix = [&]() { preu = AfegeixIvaEmpresa(tipusIva, th, preu); };
    auto treu = [&]() { preu = TreuIva(tipusIva, DonaDecimalsPreu(th), NIvas, preu); };
    if (tarifaText.isEmpty()) {
        preuFalta = true;
    } else if (tarifaText == u"0") {
        base("A_P_COMPRA");
    } else if (tarifaText == u"1") {
        base("A_P_VENTA1");
        if (tiquet && !IvaIncluitPreu1(th))
            afegeix();
    } else if (tarifaText == u"2") {
        base("A_P_VENTA2");
        descompte(CacheART.fBuscaValorOpcio(L("A_DTO_PV2")));
        if (tiquet && !IvaIncluitPreu2(th))
            afegeix();
    } else if (tarifaText == u"3") {
        base("A_P_VENTA3");
        int columna = 0;
        if (PreuVenda3EsDescompte(th)) {
            columna = Enter(CacheART.fBuscaValorOpcio(L("A_SECCION"))) / 100;
        } else {
            const int marge = TextAEnter(Camp(CacheART, L("A_MAR_PV3")));
            columna = marge > 0 ? marge : 0;
        }
        if (columna >= 1 && columna <= 9)
            descompte(CacheCLI.fBuscaValorOpcio(L("C_DTO_MAR") + QString::number(columna)));
        if (tiquet && !IvaIncluitPreu3(th))
            afegeix();
    } else if (tarifaText == u"4") {
        base("A_P_VENTA1");
        descompte(CacheCLI.fBuscaValorOpcio(L("C_DTO_GRAL")));
        if (!tiquet && IvaIncluitPreu1(th))
            treu();
        else if (tiquet && !IvaIncluitPreu1(th))
            afegeix();
    } else if (tarifaText == u"5") {
        base("A_P_VENTA2");
        descompte(CacheART.fBuscaValorOpcio(L("A_DTO_PV2")));
        if (!tiquet && IvaIncluitPreu2(th))
            treu();
        else if (tiquet && !IvaIncluitPreu2(th))
            afegeix();
    }
    if (EsFacturaAmbSerieTicketsIndividuals())
        afegeix();
    if (parModificarGrid) {
        if (!preu.isZero() || M(kColTPVPreu, parFila).isZero())
            S(kColTPVPreu, parFila,
              preuFalta ? L(" ") : (preu.isZero() ? QString() : TextPreu(ArrodoneixPreu(th, preu))));
        if (dto != 0 || TextAEnter(C(kColTPVDTO, parFila)) == 0)
            S(kColTPVDTO, parFila, dtoFalta ? L(" ") : (dto != 0 ? QString::number(dto) : QString()));
        preu = ArrodoneixPreu(th, preu);
    } else {
        preu = ArrodoneixPreu(th, preu);
    }
    // Special price of the customer.
    const tZ72ArrayOfVariant especial = tVQTPC_B::BuscaPreuEspecial(codi, DadesEmpresa.Numero, CacheART, CacheCLI);
    if (!especial.isEmpty()) {
        Money pe = VariantAMoneda(especial.value(1));
        const Money de = VariantAMoneda(especial.value(2));
        if (tiquet && !PreuAmbIvaSegonsTarifa(NivellTarifa(tarifa), th))
            pe = AfegeixIvaEmpresa(tipusIva, th, pe);
        const bool posaPreu = !VariantAMoneda(especial.value(1)).isZero() || de.isZero();
        if (parModificarGrid) {
            S(kColTPVDTO, parFila, QString::number(PartEnteraDescompte(de)));
            if (posaPreu)
                S(kColTPVPreu, parFila, TextPreu(pe));
            preu = M(kColTPVPreu, parFila);
        } else if (posaPreu) {
            preu = pe;
        }
    }
    // Promotions.
    if (parModificarGrid) {
        SincronitzaKDVEN(pVenedorCambrerDocument);
        Money pp, dp, gratis;
        bool fora = false;
        QVariant minima;
        const bool aplicada = BuscaPromocions(CacheART, CacheCLI, pVenedorCambrerDocument, DataTreball(th),
                                              M(kColTPVPreu, parFila), TextAEnter(C(kColTPVDTO, parFila)), QString(),
                                              false, pp, dp, fora, gratis, minima, th);
        if (aplicada || fora) {
            if (aplicada) {
                DesplPromoExp = gratis.isZero() ? QString() : MonedaAText(gratis);
                if (tiquet && tarifa >= 1 && tarifa <= 3 && !PreuAmbIvaSegonsTarifa(tarifa, th)
                    && pp != M(kColTPVPreu, parFila))
                    pp = AfegeixIvaEmpresa(tipusIva, th, pp);
            } else {
                pp = preu;
                dp = Money::fromInteger(dto);
            }
            if (!(preuFalta && pp.isZero()))
                S(kColTPVPreu, parFila, TextPreu(pp));
            if (!dp.isZero())
                S(kColTPVDTO, parFila, QString::number(PartEnteraDescompte(dp)));
            else if (C(kColTPVDTO, parFila) == u" ")
                S(kColTPVDTO, parFila, QString());
            preu = pp;
        }
    }
    // The section's unit-price formula.
    if (VariablesCombinadesPerFormula(0, th) && codi != u"0") {
        if (!parModificarGrid) {
            preu = PreuFormulaSeccio(parFila, MonedaAText(preu));
        } else if (!C(kColTPVPreu, parFila).trimmed().isEmpty()) {
            preu = PreuFormulaSeccio(parFila, C(kColTPVPreu, parFila));
            S(kColTPVPreu, parFila, TextPreu(preu));
        }
    }
    return preu;
}

Money tVQTPC_Dades::PreuFormulaSeccio(int parFila, const QString& parPreu)
{
    const QString codi = C(kColTPVCodi, parFila).trimmed();
    SincronitzaKDART(codi);
    return CalculaPreuFormula(0, codi, QString::number(DadesEmpresa.Numero), parPreu, false,
                              Camp(CacheART, L("S_FORPUNIT")), &tVQTPC_B::Connexio());
}

QString tVQTPC_Dades::DonaIvaCorresponent(const QString& parA_CODIGO)
{
    const QString codi = parA_CODIGO.trimmed();
    if (!codi.isEmpty() && codi != u"0") {
        SincronitzaKDART(codi);
        return DonaIvaCorresponent(Camp(CacheART, L("A_CODIGO")), Enter(CacheART.fBuscaValorOpcio(L("A_TIPO_IVA"))),
                                   Enter(CacheART.fBuscaValorOpcio(L("A_SECCION"))));
    }
    return DonaIvaCorresponent(codi, 1, 0);
}

QString tVQTPC_Dades::DonaIvaCorresponent(const QString& parA_CODIGO, int parA_TIPO_IVA, int parA_SECCION)
{
    SincronitzaKDCLI(DadesEmpresa.Numero);
    const QString classe = (VendaMostrador && DadesEmpresa.Numero == 0) ? L("O") : Camp(CacheCLI, L("C_CL_IVA"));
    QString tipus = QString::number(parA_TIPO_IVA);
    DonaIvaCorresponentClasse(L("C"), classe, parA_CODIGO.isEmpty() ? L("0") : parA_CODIGO, parA_TIPO_IVA,
                              parA_SECCION, tipus, Thread());
    return tipus;
}

bool tVQTPC_Dades::EsFacturaAmbSerieTicketsIndividuals()
{
    tZ72DadesDeThread* th = Thread();
    if (DadesEmpresa.TipusOperacio != etdTPV_Factura || ValorOpcio(th, L("I_FACT_TIC")).trimmed() != u"I")
        return false;
    if (IvaIncluitPreu1(th) || IvaIncluitPreu2(th) || IvaIncluitPreu3(th))
        return false;
    if (DadesEmpresa.SerieFactura.trimmed() != ValorOpcio(th, L("I_SER_FACT")).trimmed())
        return false;
    QString serie;
    DonaSerieFacturaClientVenedor(CacheCLI_VEN(), serie);
    return serie != u"_";
}

tTipusDocumentTPV tVQTPC_Dades::VQRetornaTipusDocumentSegonsTaulaZonaClient()
{
    SincronitzaKDCLI(DadesEmpresa.Numero);
    const tTipusDocumentTPV base =
        Enter(CacheCLI.fBuscaValorOpcio(L("C_SIS_FACT"))) == 9 ? etdTPV_Ticket : etdTPV_Factura;
    if (EstatVolnikQuelm() != eQuelm || pTaula.trimmed().isEmpty())
        return base;
    if (!SincronitzaKDMES_M(TextAEnter(pTaula), L("M")))
        return base;
    auto decideix = [](const QString& s, tTipusDocumentTPV& t) {
        if (s == u"F")
            t = etdTPV_Factura;
        else if (s == u"T")
            t = etdTPV_Ticket;
        else
            return false;
        return true;
    };
    tTipusDocumentTPV t = base;
    if (decideix(Camp(CacheMES_M, L("M_SIS_FACT")), t))
        return t;
    if (SincronitzaKDMES_Z(Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA"))), L("Z"))
        && decideix(Camp(CacheMES_Z, L("M_SIS_FACT")), t))
        return t;
    return base;
}

void tVQTPC_Dades::ActualitzaTipusDocument()
{
    SincronitzaKDCLI(DadesEmpresa.Numero);
    const int s = Enter(CacheCLI.fBuscaValorOpcio(L("C_SIS_FACT")));
    DadesEmpresa.TipusOperacio = s == 9 ? etdTPV_Ticket : (s == 2 || s == 4) ? etdTPV_Factura : etdTPV_Albara;
}

void tVQTPC_Dades::RecalculaSegonsCanviTipusDocument(tTipusDocumentTPV parAnteriorTipusDocument)
{
    tZ72DadesDeThread* th = Thread();
    const tTipusDocumentTPV nou = DadesEmpresa.TipusOperacio;
    if (nou == parAnteriorTipusDocument)
        return;
    if (PreuAmbIvaSegonsTarifa(NivellTarifa(TextAEnter(VQRetornaNumeroTarifa(false))), th))
        return;
    const bool treu = parAnteriorTipusDocument == etdTPV_Ticket;
    const bool afegeix = nou == etdTPV_Ticket;
    if (!treu && !afegeix)
        return;
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        const int tipus = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, r)));
        const Money p = M(kColTPVPreu, r);
        const Money n = treu ? TreuIvaEmpresa(tipus, DonaDecimalsPreu(th), th, p) : AfegeixIvaEmpresa(tipus, th, p);
        if (!C(kColTPVPreu, r).trimmed().isEmpty() || !C(kColTPVCodi, r).isEmpty())
            S(kColTPVPreu, r, TextPreu(n));
        PosaImportLinea(Reixa, r);
    }
}

void tVQTPC_Dades::Recalcular_Ives_PreusUnit_Imports_Linies()
{
    // A menu line keeps its own tariff price; the dishes of its accumulating sections add theirs
    // on top (once, whatever the menu's quantity), the dishes of its other sections are included
    // in it and have no price of their own. Any other line is priced by its tariff.
    int menu = -1;
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        const QString codi = C(kColTPVCodi, r).trimmed();
        const bool component = EsLiniaComponentBarrejaoCombinat(r);
        if (!component && !EsLiniaObservacio(r))
            menu = -1;
        if (!codi.isEmpty() && codi != u"0" && !EsLiniaCanon(r)) {
            if (!component && tVQTPC_B::ComprovarSiElementEsBarreja(codi))
                menu = r;
            S(kColTPVIVA, r, DonaIvaCorresponent(codi));
            if (component && menu >= 0) {
                const QString codiMenu = C(kColTPVCodi, menu).trimmed();
                if (tVQTPC_B::ComprovarSiBarrejaAcumulaPreu(codiMenu, TextAEnter(C(kColTPVSeccio, r)))) {
                    S(kColTPVCodiCompost, r, codiMenu);
                    const Money aportacio = MultiplicaMoneda(Preu_Unit(false, r), M(kColTPVQuantitat, r));
                    S(kColTPVPreuComponent, r, MonedaAText(aportacio));
                    AcumulaPreuAlMenu(menu, aportacio);
                } else {
                    S(kColTPVCodiCompost, r, QString());
                    S(kColTPVPreuComponent, r, QString());
                }
                S(kColTPVPreu, r, QString());
                S(kColTPVImport, r, QString());
                continue;
            }
            Preu_Unit(true, r);
        }
        PosaImportLinea(Reixa, r);
    }
}

int tVQTPC_Dades::LiniaMenuDeComponent(int parFila) const
{
    int menu = parFila - 1;
    while (menu > 0 && (EsLiniaComponentBarrejaoCombinat(menu) || EsLiniaObservacio(menu)))
        --menu;
    return menu;
}

void tVQTPC_Dades::AcumulaPreuAlMenu(int parFilaMenu, Money parImport)
{
    if (parFilaMenu < 0 || parFilaMenu >= Reixa->GetRowCount() || parImport.isZero())
        return;
    const Money quantitat = M(kColTPVQuantitat, parFilaMenu);
    const Money perUnitat = quantitat.isZero() ? parImport : DivideixMoneda(parImport, quantitat);
    S(kColTPVPreu, parFilaMenu, TextPreu(M(kColTPVPreu, parFilaMenu) + perUnitat));
    PosaImportLinea(Reixa, parFilaMenu);
    CalculaBeneficiiComissio(parFilaMenu);
}

QString tVQTPC_Dades::TextPreu(Money parPreu) const
{
    QString text = MonedaAText(parPreu);
    const int decimals = DonaDecimalsPreu(Thread());
    if (decimals <= 0)
        return text;
    const QChar separador = DonaSeparadorDecimal();
    int posicio = text.indexOf(separador);
    if (posicio < 0) {
        text += separador;
        posicio = int(text.size()) - 1;
    }
    const int tenim = int(text.size()) - posicio - 1;
    if (tenim < decimals)
        text += QString(decimals - tenim, u'0');
    return text;
}

void tVQTPC_Dades::RecalculaDocument()
{
    if (DadesEmpresa.Numero == 0) {
        Recalcular_Ives_PreusUnit_Imports_Linies();
        return;
    }
    SincronitzaKDCLIKDVEN(DadesEmpresa.Numero);
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        const QString codi = C(kColTPVCodi, r).trimmed();
        if (!codi.isEmpty() && codi != u"0" && !EsLiniaCanon(r) && !EsLiniaComponentBarrejaoCombinat(r)) {
            SincronitzaKDART(codi);
            if (EsTiquet() && C(kColTPVDescripcio, r).trimmed().size() > 20)
                CarregaDescripcio(r);
            S(kColTPVIVA, r, DonaIvaCorresponent(codi));
            Preu_Unit(true, r);
            if (BaremsActius(Thread())) {
                QString q = C(kColTPVQuantitat, r);
                const QString abans = q;
                AplicaReglesQuantitat(r, q);
                S(kColTPVQuantitat, r, q);
            }
        }
    }
    for (int r = 0; r < Reixa->GetRowCount(); ++r)
        PosaImportLinea(Reixa, r);
}

// --- Menus and combinations ------------------------------------------------------------------

void tVQTPC_Dades::CarregaBarregesiCombinats()
{
    CancelaEstatBarreja();
    LlistaCodiCompostBarrejes.clear();
    LlistaCombinats.clear();
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT DISTINCT M_CODIGO FROM KDMEZ ORDER BY M_CODIGO"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next())
        LlistaCodiCompostBarrejes.append(Text(q.Value(0)).trimmed());
    q.SetSQL(L("SELECT DISTINCT E_COD_COM FROM KDESC\r\nLEFT JOIN KDART ON (E_COD_COM=A_CODIGO) WHERE "
               "A_UBICACIO='00000'\r\nORDER BY E_COD_COM"));
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next())
        LlistaCombinats.append(Text(q.Value(0)).trimmed());
    LlistaCodiCompostBarrejes.sort();
    LlistaCombinats.sort();
}

bool tVQTPC_Dades::IniciaBarreja(const QString& parCodiArticle)
{
    LiniesBarrejaATractar.clear();
    LiniaBarrejaTractada = -1;
    const QString codi = parCodiArticle.trimmed();
    if (!std::binary_search(LlistaCodiCompostBarrejes.cbegin(), LlistaCodiCompostBarrejes.cend(), codi))
        return false;
    dal::Query q(tVQTPC_B::Connexio(), L("SELECT * FROM KDMEZ WHERE M_CODIGO = :pCOMPOST ORDER BY M_CODIGO,M_LINEA"));
    q.SetParam(L("pCOMPOST"), codi);
    if (!q.Open())
        throw Exception(q.LastError().message);
    for (; !q.Eof(); q.Next()) {
        const QString seccio = QString::number(Enter(q.Value(L("M_SECCION")))).rightJustified(3, u' ').left(3);
        const QString repetir = Text(q.Value(L("M_REPETIR"))).left(1).leftJustified(1, u' ');
        const QString acumula = Text(q.Value(L("M_ACU_PRE"))).left(1).leftJustified(1, u' ');
        LiniesBarrejaATractar.append(seccio + repetir + acumula);
    }
    return true;
}

bool tVQTPC_Dades::SeguentSeccioRepetitivaBarreja()
{
    ++LiniaBarrejaTractada;
    return LiniaBarrejaTractada < LiniesBarrejaATractar.size();
}

bool tVQTPC_Dades::AnteriorSeccioRepetitivaBarreja()
{
    if (LiniaBarrejaTractada > 0) {
        --LiniaBarrejaTractada;
        return true;
    }
    return false;
}

void tVQTPC_Dades::CancelaEstatBarreja()
{
    LiniesBarrejaATractar.clear();
    LiniaBarrejaTractada = -1;
}

bool tVQTPC_Dades::EsSeccioBarrejaRepetitiva() const
{
    if (LiniaBarrejaTractada < 0 || LiniaBarrejaTractada >= LiniesBarrejaATractar.size())
        return false;
    return LiniesBarrejaATractar.at(LiniaBarrejaTractada).mid(3, 1).toUpper() == u"S";
}

bool tVQTPC_Dades::EsSeccioBarrejaAcumulaPreu() const
{
    if (LiniaBarrejaTractada < 0 || LiniaBarrejaTractada >= LiniesBarrejaATractar.size())
        return false;
    return LiniesBarrejaATractar.at(LiniaBarrejaTractada).mid(4, 1).toUpper() == u"S";
}

bool tVQTPC_Dades::IniciaCombinat(const QString& parCodiArticle) const
{
    return std::binary_search(LlistaCombinats.cbegin(), LlistaCombinats.cend(), parCodiArticle.trimmed());
}

void tVQTPC_Dades::ExpandeixArticleAmbDescomposicio(const QString& parCodi, Money parQuantitat)
{
    const QString codi = parCodi.trimmed();
    int r = Reixa->GetRow();
    dal::Query q(tVQTPC_B::Connexio());
    try {
        if (!tVQTPC_B::RetornaLiniesKDESC(codi, &q))
            return;
    } catch (const std::exception&) {
        return;
    }
    for (; !q.Eof(); q.Next()) {
        if (Text(q.Value(L("E_COD_COM"))).trimmed() != codi)
            break;
        ++r;
        const QString component = Text(q.Value(L("E_COD_SIM"))).trimmed();
        if (C(kColTPVCodi, r).trimmed() != component || !M(kColTPVPreu, r).isZero() || r >= Reixa->GetRowCount())
            Reixa->InsertaFila(r);
        const QString codiArticle = Text(q.Value(L("A_CODIGO"))).trimmed();
        QString descripcio = Text(q.Value(L("E_DESCRIP"))).trimmed();
        if (!descripcio.trimmed().startsWith(u'*'))
            descripcio.prepend(u'*');
        S(kColTPVCodi, r, codiArticle);
        S(kColTPVDescripcio, r, descripcio);
        S(kColTPVUbicacio, r, Text(q.Value(L("A_UBICACIO"))).trimmed());
        S(kColTPVIVA, r, DonaIvaCorresponent(codiArticle));
        S(kColTPVQuantitat, r, MonedaAText(MultiplicaMoneda(VariantAMoneda(q.Value(L("E_CANT_SIM"))), parQuantitat)));
        S(kColTPVSeccio, r, QString::number(Enter(q.Value(L("A_SECCION")))));
        S(kColTPVImpCom, r, L("0"));
        S(kColTPVImpBen, r, QString::number(-Enter(q.Value(L("A_P_COMPRA")))));
        PosaImportLinea(Reixa, r);
        // Retail: the component's levy, unless a composite with its own levy already carries it.
        if (EstatVolnikQuelm() == eVolnik
            && (!EsComposicio(Text(q.Value(L("COMPOST_UBICACIO"))).trimmed())
                || VariantAMoneda(q.Value(L("COMPOST_P_DEFINI"))).isZero()))
            AplicaCanonDigitalSiCal(codiArticle, r);
    }
    if (fTotalsAjornats == 0)
        PeuCalculaTotals();
    Reixa->SetRow(r);
}

void tVQTPC_Dades::ActualitzaQuantitatCombinatoBarreja(int parRowCompost, Money parQuantitatAnterior,
                                                       Money parQuantitatNova)
{
    if (parQuantitatAnterior == parQuantitatNova || parQuantitatAnterior.isZero())
        return;
    if (!EsLiniaArticleCompostBarreja(parRowCompost) && !EsLiniaArticleCompostCombinat(parRowCompost))
        return;
    Reixa->BeginUpdate();
    for (int r = parRowCompost + 1; r < Reixa->GetRowCount() && EsLiniaComponentBarrejaoCombinat(r); ++r) {
        const Money q = M(kColTPVQuantitat, r);
        if (q.isZero())
            continue;
        S(kColTPVQuantitat, r, MonedaAText(DivideixMoneda(MultiplicaMoneda(q, parQuantitatNova), parQuantitatAnterior)));
        // What an accumulating dish adds follows its quantity; the menu's unit price holds it per
        // unit already.
        if (!C(kColTPVPreuComponent, r).trimmed().isEmpty())
            S(kColTPVPreuComponent, r,
              MonedaAText(DivideixMoneda(MultiplicaMoneda(M(kColTPVPreuComponent, r), parQuantitatNova),
                                         parQuantitatAnterior)));
        PosaImportLinea(Reixa, r);
    }
    Reixa->EndUpdate();
}

// --- Amounts, totals, footer, margin and commission -------------------------------------------

void tVQTPC_Dades::PosaImportLinea(tVQReixaTPV* parReixa, int ARow)
{
    tVQReixaTPV* g = parReixa ? parReixa : Reixa;
    const Money import = CalculaImportLinia(Tarifa(), TextAMoneda(g->fGetCells(kColTPVQuantitat, ARow)),
                                            TextAMoneda(g->fGetCells(kColTPVPreu, ARow)),
                                            TextAMoneda(g->fGetCells(kColTPVDTO, ARow)), DadesEmpresa.Dto);
    g->fSetCells(kColTPVImport, ARow, MonedaAText(import));
}

void tVQTPC_Dades::PeuCalculaTotals(bool LlegitDeFitxer)
{
    Q_UNUSED(LlegitDeFitxer);
    tZ72DadesDeThread* th = Thread();
    Acumulats.Inicialitza(true);
    const bool tiquet = EsTiquet();
    const Money dto = tiquet ? Money() : DadesEmpresa.Dto;
    const Money pp = tiquet ? Money() : DadesEmpresa.PP;
    const bool factura = DadesEmpresa.TipusOperacio == etdTPV_Factura;
    const QString serie = factura ? DadesEmpresa.SerieFactura
                                  : (tiquet ? ValorOpcio(th, L("I_SER_FACT")).trimmed() : QString());
    const int tarifa = Tarifa();
    SincronitzaKDCLI(DadesEmpresa.Numero);
    const bool comFactura = factura || (tiquet && ValorOpcio(th, L("I_FACT_TIC")).trimmed() == u"I");
    const tZ72Opcions cap;
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r) {
        if (C(kColTPVCodi, r).trimmed().isEmpty())
            continue;
        const bool canon = EsLiniaCanon(r);
        Acumulats.SumaParcial(eVenda, comFactura, false,
                              tKDEnumKDLIN_IVA(NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, r)))),
                              canon ? Money() : dto, canon ? Money() : pp, M(kColTPVPreu, r), M(kColTPVQuantitat, r),
                              M(kColTPVImport, r), M(kColTPVImpBen, r), M(kColTPVImpCom, r),
                              Money::fromInteger(PartEnteraDescompte(M(kColTPVDTO, r))), NIvas, CacheCLI, cap, tiquet,
                              serie, tarifa, th, true);
    }
    Acumulats.SumaAcumulats(NIvas, eVenda, CacheCLI, cap, tiquet, false, th);
}

void tVQTPC_Dades::ReprenTotals()
{
    if (fTotalsAjornats > 0 && --fTotalsAjornats == 0) {
        PeuCalculaTotals();
        PeuPosaTotals();
    }
}

void tVQTPC_Dades::PeuPosaTotals()
{
    tZ72DadesDeThread* th = Thread();
    OmpleTaulaIvas(th, NIvas);
    NIvas[tpIRPF] = CacheCLI.ExisteixOpcio(L("C_RET_IRPF")) ? VariantAMoneda(CacheCLI.fBuscaValorOpcio(L("C_RET_IRPF")))
                                                             : Money();
    PeuPosaTitols();
    if (fModus == moNormalExecucio) {
        if (OnMostraTotalsPerIva)
            OnMostraTotalsPerIva(Acumulats, NIvas, EstilPeu == epPeuGran);
        return;
    }
    if (!PeuReixa)
        return;
    auto posa = [this](const char* nom, const QString& text) {
        BuscaEtiquetaPeu(L(nom));
        PeuReixa->PosaText(L(nom), text);
    };
    auto senseMilers = [](QString t) { return t.remove(DonaSeparadorMilers()); };
    const Money total = Acumulats.Total;
    if (EstilPeu == epPeuPlats && !total.isZero()) {
        const Money enter = Money::fromInteger(total.units() / Money::Scale);
        QString part;
        if (!enter.isZero()) {
            part = FormataImport(true, enter);
            part.chop(2);
        } else {
            part = (total < Money() ? L("-0") : L("0")) + DonaSeparadorDecimal();
        }
        QString decimals = FormataImport(true, total - enter);
        decimals = decimals.right(2).rightJustified(2, u'0');
        posa("ImportTotal", senseMilers(part));
        posa("ImportTotalDecimals", decimals);
    } else if (EstilPeu == epPeuPlats) {
        posa("ImportTotal", QString());
        posa("ImportTotalDecimals", QString());
    } else {
        posa("ImportTotal", FormataImport(false, total));
    }
    const QString dto = FormataImport(false, Acumulats.TotDto + Acumulats.TotPP);
    posa("Dto", dto);
    QString pct;
    if (!dto.isEmpty())
        FormataPercentatge(true, 0, pct, DadesEmpresa.Dto, DadesEmpresa.PP);
    posa("LPeuDto", pct);
    posa("Suma", Acumulats.Suma.isZero() ? QString() : senseMilers(FormataImport(false, Acumulats.Suma)));
    posa("TotIVA", Acumulats.ImpIva.isZero() ? QString() : senseMilers(FormataImport(false, Acumulats.ImpIva)));
}

void tVQTPC_Dades::PeuPosaTotalsEnBlanc()
{
    PosaTitols();
    if (PeuReixa) {
        static const char* const teclat[] = {"SumaA", "SumaB", "SumaC", "DtoA", "DtoB", "DtoC", "BaseA", "BaseB",
                                             "BaseC", "IvaA", "IvaB", "IvaC", "TotIvaA", "TotIvaB", "TotIvaC", "ReA",
                                             "ReB", "ReC", "TotReA", "TotReB", "TotReC", "ImportTotal"};
        static const char* const tactil[] = {"ImportTotal", "ImportTotalDecimals", "Suma", "TotIVA", "LPeuDto", "Dto"};
        if (fModus == moNormalExecucio) {
            for (const char* n : teclat)
                PeuReixa->PosaText(L(n), QString());
        } else {
            for (const char* n : tactil)
                PeuReixa->PosaText(L(n), QString());
        }
    }
    PosaTitolPrimersSegons(-1);
}

void tVQTPC_Dades::OmpleExplotacio(tExplotacio& parExplotacio) const
{
    parExplotacio = tExplotacio{};
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r)
        if (!C(kColTPVCodi, r).trimmed().isEmpty())
            parExplotacio[size_t(SlotExplotacio(TextAEnter(C(kColTPVSeccio, r))))] += M(kColTPVImport, r);
}

QString tVQTPC_Dades::BuscaEtiquetaPeu(const QString& parNom) const
{
    if (!PeuReixa || !PeuReixa->TeEtiqueta(parNom))
        throw Exception(L("No hay Control : ") + parNom);
    return PeuReixa->Text(parNom);
}

void tVQTPC_Dades::CalculaBeneficiiComissio(int Fila)
{
    tZ72DadesDeThread* th = Thread();
    S(kColTPVImpBen, Fila, QString());
    S(kColTPVImpCom, Fila, QString());
    const QString codi = C(kColTPVCodi, Fila).trimmed();
    if (codi.isEmpty() || codi == u"0" || EsLiniaCanon(Fila))
        return;
    const int dec = DonaDecimalsPreu(th);
    const int tipus = NormalitzaTipusIva(TextAEnter(C(kColTPVIVA, Fila)));
    const bool senseIva = EsTiquet() || PreuAmbIvaSegonsTarifa(NivellTarifa(TextAEnter(VQRetornaNumeroTarifa(false))), th);
    Money net = M(kColTPVPreu, Fila);
    SincronitzaKDART(codi);
    if (senseIva)
        net = TreuIva(tipus, dec, NIvas, net);
    Money cost;
    if (!EsComposicio(Camp(CacheART, L("A_UBICACIO")))) {
        cost = VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_C_PROM")));
    } else {
        const Money compra = VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_COMPRA")));
        if (VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_VENTA1"))).isZero()
            && VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_VENTA2"))).isZero()
            && VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_VENTA3"))).isZero() && !compra.isZero())
            cost = ArrodoneixMoneda(dec, Percentatge(net, compra));
        else
            cost = compra;
    }
    // The percentage of the general-discount lines over the other lines.
    Money sumaDescomptes, sumaAltres;
    for (int r = 0; r < Reixa->GetRowCount(); ++r) {
        if (tpcdto::EsLiniaDescompteGeneral(C(kColTPVCodi, r), C(kColTPVDescripcio, r)))
            sumaDescomptes += M(kColTPVPreu, r);
        else
            sumaAltres += M(kColTPVImport, r);
    }
    Money u;
    if (!sumaDescomptes.isZero() && !sumaAltres.isZero())
        u = ArrodoneixMoneda(0, DivideixMoneda(MultiplicaMoneda(sumaDescomptes, k100), sumaAltres));
    const Money dtoLinia = Money::fromInteger(AjustaDescompte(PartEnteraDescompte(M(kColTPVDTO, Fila))));
    auto descompta = [&](Money p) {
        p = Percentatge(p, k100 - dtoLinia);
        p = Percentatge(p, k100 - DadesEmpresa.Dto);
        return Percentatge(p, k100 - u);
    };
    const Money n = descompta(net);
    const Money quantitat = M(kColTPVQuantitat, Fila);
    S(kColTPVImpBen, Fila, MonedaAText(ArrodoneixA2Decimals(MultiplicaMoneda(quantitat, n - cost))));
    if (pVenedorCambrerDocument == 0)
        return;
    SincronitzaKDVEN(pVenedorCambrerDocument);
    const Money p = net;
    const int k = PreuVenda3EsDescompte(th) ? Enter(CacheART.fBuscaValorOpcio(L("A_SECCION"))) / 100
                                            : TextAEnter(Camp(CacheART, L("A_MAR_PV3")));
    Money comissio;
    const QString campTaxa = L("V_COM_MAR") + QString::number(k);
    if (k > 0 && CacheVEN.ExisteixOpcio(campTaxa)) {
        Money taxa = VariantAMoneda(CacheVEN.fBuscaValorOpcio(campTaxa));
        if (taxa == TextAMonedaAmbPunt(L("99.9")))
            taxa = k100;
        const Money np = descompta(p);
        switch (Enter(CacheVEN.fBuscaValorOpcio(L("V_TIP_COM")))) {
        case 1:
            comissio = Percentatge(MultiplicaMoneda(quantitat, p), taxa);
            break;
        case 2:
            comissio = Percentatge(MultiplicaMoneda(quantitat, np), taxa);
            break;
        case 3:
            comissio = Percentatge(MultiplicaMoneda(quantitat, np - VariantAMoneda(CacheART.fBuscaValorOpcio(L("A_P_C_PROM")))),
                                   taxa);
            break;
        default:
            break;
        }
        comissio = ArrodoneixPreu(th, comissio);
    }
    S(kColTPVImpCom, Fila, MonedaAText(comissio));
}

// --- First and second courses, waiter zones --------------------------------------------------

int tVQTPC_Dades::LiniaSeparacioPrimersSegons() const
{
    for (int r = 0; Reixa && r < Reixa->GetRowCount(); ++r)
        if (C(kColTPVCodi, r).isEmpty() && C(kColTPVDescripcio, r).isEmpty())
            return r;
    return -1;
}

bool tVQTPC_Dades::EsAnnex(int parRow) const
{
    if (C(kColTPVCodi, parRow).isEmpty() && C(kColTPVDescripcio, parRow).isEmpty())
        return false;
    return EsLiniaObservacio(parRow) || EsLiniaSuplement(parRow) || EsLiniaComponentBarrejaoCombinat(parRow);
}

void tVQTPC_Dades::EsborraFila(int parRow)
{
    Reixa->EsborraFiles(parRow, parRow);
}

void tVQTPC_Dades::CanviarPosicioCursorPrimersSegons()
{
    if (EstatVolnikQuelm() != eQuelm || !Reixa)
        return;
    const int files = Reixa->GetRowCount();
    const bool teclat = fModus == moNormalExecucio;
    int s = -1;
    bool filaEntrada = false;
    for (int r = 0; r < files; ++r) {
        if (C(kColTPVCodi, r).isEmpty() && C(kColTPVDescripcio, r).isEmpty()) {
            if (teclat && r == files - 1) {
                filaEntrada = true;
                break;
            }
            s = r;
            break;
        }
    }
    if (s < 0) {
        Reixa->SetRowCount(files + 1);
        Reixa->SetRow(files);
        if (teclat && !filaEntrada) {
            Reixa->SetRowCount(files + 2);
            Reixa->SetRow(files + 1);
        }
        PosaTitolPrimersSegons(Reixa->GetRow());
        Reixa->Repaint();
        return;
    }
    int objectiu = Reixa->GetRow() < s ? Reixa->GetRowCount() - 1 : (s == 0 ? s : s - 1);
    while (objectiu > 0 && objectiu != s
           && (EsLiniaObservacio(objectiu) || EsLiniaSuplement(objectiu) || EsLiniaComponentBarrejaoCombinat(objectiu)))
        --objectiu;
    Reixa->SetRow(objectiu);
}

void tVQTPC_Dades::CanviarPlatPrimersSegons()
{
    if (!Reixa)
        return;
    const int cursor = Reixa->GetRow();
    int s = LiniaSeparacioPrimersSegons();
    const bool ambSeparador = s >= 0;
    if (!ambSeparador) {
        s = Reixa->GetRowCount();
        Reixa->SetRowCount(s + 1);
    }
    if (cursor == s || cursor < 0 || cursor >= Reixa->GetRowCount())
        return;
    const bool cap2 = cursor < s;  // from the first block to the second
    QList<int> files{cursor};
    for (int r = cursor + 1; r < Reixa->GetRowCount() && r != s && EsAnnex(r); ++r)
        files.append(r);
    auto iguals = [this](int a, int b) {
        return C(kColTPVCodi, a) == C(kColTPVCodi, b) && C(kColTPVDescripcio, a) == C(kColTPVDescripcio, b)
               && C(kColTPVPreu, a) == C(kColTPVPreu, b);
    };
    int coincident = -1;
    if (ambSeparador) {
        const int des = cap2 ? s + 1 : 0, fins = cap2 ? Reixa->GetRowCount() - 1 : s - 1;
        for (int c = des; c <= fins && coincident < 0; ++c) {
            if (EsAnnex(c) || !iguals(c, cursor))
                continue;
            bool ok = true;
            int k = 1;
            for (; k < files.size(); ++k)
                if (c + k > fins || !EsAnnex(c + k) || !iguals(c + k, files.at(k))) {
                    ok = false;
                    break;
                }
            if (ok && c + k <= fins && EsAnnex(c + k))
                ok = false;
            if (ok)
                coincident = c;
        }
    }
    const Money Q = M(kColTPVQuantitat, cursor);
    const bool mesDeU = Q > Money::fromInteger(1);
    QList<QStringList> copies;
    QList<Money> passos;
    for (int i = 0; i < files.size(); ++i) {
        QStringList cel;
        for (int c = 0; c <= kColTPVUltim; ++c)
            cel.append(C(c, files.at(i)));
        copies.append(cel);
        passos.append(i == 0 ? Money::fromInteger(1)
                             : (Q.isZero() ? Money() : DivideixMoneda(M(kColTPVQuantitat, files.at(i)), Q)));
    }
    auto validaQuantitat = [this](int fila, const QString& valor) {
        QString v = valor;
        const int abans = Reixa->GetRow();
        Reixa->SetRow(fila);
        if (MatriuFesValida(Reixa, kColTPVQuantitat, fila, v, false))
            S(kColTPVQuantitat, fila, v);
        Reixa->SetRow(abans);
    };
    // Into the other block.
    int desplacament = 0;  // rows inserted above the source rows
    if (coincident >= 0) {
        validaQuantitat(coincident, MonedaAText(M(kColTPVQuantitat, coincident) + Money::fromInteger(1)));
    } else {
        int on = cap2 ? Reixa->GetRowCount() : s;
        for (int i = 0; i < files.size(); ++i) {
            Reixa->InsertaFila(on);
            for (int c = 0; c <= kColTPVUltim; ++c)
                if (c != kColTPVQuantitat)
                    S(c, on, copies.at(i).at(c));
            if (!copies.at(i).at(kColTPVCodi).trimmed().isEmpty())
                validaQuantitat(on, MonedaAText(passos.at(i)));
            ++on;
            if (!cap2)
                ++desplacament;
        }
    }
    // Out of this block, bottom-up so that deletions keep the indexes above.
    bool esborrada = false;
    for (int i = files.size() - 1; i >= 0; --i) {
        const int fila = files.at(i) + desplacament;
        const bool observacio = C(kColTPVCodi, fila).trimmed().isEmpty();
        if (mesDeU && observacio)
            continue;
        const Money q = M(kColTPVQuantitat, fila);
        Money nova = q >= Money() ? q - passos.at(i) : q + passos.at(i);
        if (nova.units() > -Money::Scale && nova.units() < Money::Scale)
            nova = Money();
        if (nova.isZero() || observacio) {
            EsborraFila(fila);
            esborrada = true;
        } else {
            validaQuantitat(fila, MonedaAText(nova));
        }
    }
    int r = qMin(cursor + desplacament, Reixa->GetRowCount() - 1);
    if (esborrada && r > 0)
        --r;
    while (r > 0 && EsAnnex(r))
        --r;
    if (cap2 && Reixa->GetRowCount() > 1 && Reixa->EstaFilaBuida(0))
        EsborraFila(0);
    if (!cap2 && Reixa->GetRowCount() > 1 && Reixa->EstaFilaBuida(Reixa->GetRowCount() - 1))
        EsborraFila(Reixa->GetRowCount() - 1);
    Reixa->SetRow(qMax(0, r));
    PosaTitolPrimersSegons(Reixa->GetRow());
    PeuCalculaTotals();
    PeuPosaTotals();
}

void tVQTPC_Dades::VQTPVGuardaZonaASessioVenedorZona(int parVenedor, int parZona)
{
    const QString clau = QString::number(parVenedor) + u' ';
    const QString entrada = clau + QString::number(parZona);
    for (QString& e : VQLlistaSessioVenedorZona)
        if (e.startsWith(clau)) {
            e = entrada;
            return;
        }
    VQLlistaSessioVenedorZona.append(entrada);
    VQLlistaSessioVenedorZona.sort();
}

int tVQTPC_Dades::VQTPVLlegeixZonaDeSessioVenedorZona(int nVenedor)
{
    const QString clau = QString::number(nVenedor) + u' ';
    for (const QString& e : VQLlistaSessioVenedorZona)
        if (e.startsWith(clau))
            return TextAEnter(e.mid(clau.size()));
    return 0;
}

int tVQTPC_Dades::VQTPVDonaZonaActiva(const QString& parNumeroTaula, const QString& parNumeroCambrer)
{
    if (!parNumeroTaula.trimmed().isEmpty())
        return SincronitzaKDMES_M(TextAEnter(parNumeroTaula), L("M")) ? Enter(CacheMES_M.fBuscaValorOpcio(L("M_ZONA")))
                                                                       : 0;
    if (!parNumeroCambrer.trimmed().isEmpty())
        return VQTPVLlegeixZonaDeSessioVenedorZona(TextAEnter(parNumeroCambrer));
    return 0;
}
