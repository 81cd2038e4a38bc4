#include "KD.Operacions.Vendes.Botons.h"
#include "KD.Operacions.Vendes.Gravar.h"

namespace kdvecl {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

constexpr int kNingun = 0, kNomesAlta = 2, kTotal = 3;

bool EsReixa(tPosicio p) { return p >= epGridCodi && p <= epGridImport; }

int Nivell(const tKDNivellDret& parNivell, int parDret)
{
    return parNivell && parDret > 0 ? parNivell(parDret) : kNingun;
}

// The rights of each kind (template, quotation, order, delivery note, invoice).
int DretDocument(tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    static const int vendes[] = {39504, 39505, 39506, 39507, 39508};
    static const int compres[] = {0, 39500, 39501, 39502, 39503};
    if (parTipus < ePlantilla || parTipus > eFactura)
        return 0;
    return parCostat == eVenda ? vendes[parTipus] : compres[parTipus];
}
int SegonDretVenda(tTipusDocument parTipus)
{
    static const int drets[] = {39514, 39515, 39516, 39517, 39518};
    return parTipus >= ePlantilla && parTipus <= eFactura ? drets[parTipus] : 0;
}

QChar Majuscula(QChar c) { return c.toUpper(); }
// Upper case (and signs, which have no case) enable their button.
bool Activa(QChar c) { return c == Majuscula(c); }

// Character n (from 1) of the string.
struct Cadena {
    QString s;
    QChar& operator[](int n) { return s[n - 1]; }
    QChar operator()(int n) const { return s.at(n - 1); }
    void Baixa(int n) { s[n - 1] = s.at(n - 1).toLower(); }
};

}  // namespace

int NivellAccesCanal(tEstatCompraVenda parCostat, tTipusDocument parTipus, bool parSupervisor,
                     const tKDNivellDret& parNivell)
{
    if (parSupervisor)
        return kTotal;
    return Nivell(parNivell, DretTipus(parCostat, parTipus));
}

bool PotModificarCapcalera(int parNivellCanal, tKDVECLEstat parEstat)
{
    return parNivellCanal == kTotal || (parNivellCanal == kNomesAlta && parEstat == evAlta);
}

bool Editable(int parNivellCanal, tKDVECLEstat parEstat, bool parPosicioModificable)
{
    return PotModificarCapcalera(parNivellCanal, parEstat) && parPosicioModificable;
}

tPosicio PosicioEdit(tKDEditCapcalera parEdit)
{
    switch (parEdit) {
    case tKDEditCapcalera::Client: return epIdentificaCliPro;
    case tKDEditCapcalera::CSerie: return epSerie;
    case tKDEditCapcalera::Numero: return epNumero;
    case tKDEditCapcalera::NumeroFCO: return epNumeroFCO;
    case tKDEditCapcalera::Data: return epData;
    case tKDEditCapcalera::DataFacturaFCO: return epDataFCO;
    case tKDEditCapcalera::DataEntrega: return epDataEntrega;
    case tKDEditCapcalera::ClavePlantilla: return epClavePlantilla;
    case tKDEditCapcalera::Dto: return epDto;
    case tKDEditCapcalera::PPago: return epPP;
    case tKDEditCapcalera::FCobra: return epFormaCob;
    case tKDEditCapcalera::Banc: return epBanc;
    case tKDEditCapcalera::Almacen: return epMagatzem;
    case tKDEditCapcalera::Venedor: return epVenedor;
    }
    return epIdentificaCliPro;
}

// --- Control states ------------------------------------------------------------------------------

tKDEstatControls EstatControls(const tKDContextControls& c)
{
    tKDEstatControls r;
    const bool venda = c.Costat == eVenda;
    const bool factura = c.Tipus == eFactura;
    const bool facturaCompra = !venda && factura;
    const bool comandaOAlbara = (venda && c.Tipus == eComanda) || (!venda && c.Tipus == eAlbara);
    auto aplica = [&](tPosicio p) { return !c.Aplica || c.Aplica(p); };
    // A new document by reference keeps the header as it was: the caller leaves the edits alone.
    const bool buit = c.Estat == evBuit;
    const bool alta = c.Estat == evAlta || c.Estat == evAltaPerReferencia;
    for (int i = 0; i < kdNumEditsCapcalera; ++i) {
        const auto e = tKDEditCapcalera(i);
        const tPosicio p = PosicioEdit(e);
        bool actiu = false;
        switch (e) {
        case tKDEditCapcalera::Client:
            actiu = buit || alta ? aplica(p) : c.E;
            break;
        case tKDEditCapcalera::CSerie:
            actiu = buit && aplica(p);
            break;
        case tKDEditCapcalera::Numero:
            if (buit)
                actiu = aplica(p);
            else if (alta)
                actiu = comandaOAlbara || (facturaCompra && !c.HiHaFacturaCompraSerie);
            else
                actiu = c.E && comandaOAlbara;
            break;
        case tKDEditCapcalera::NumeroFCO:
            if (buit)
                actiu = aplica(p);
            else if (alta)
                actiu = aplica(epNumero) && facturaCompra;
            else
                actiu = c.E && facturaCompra;
            break;
        default:
            actiu = !buit && c.E && aplica(p);
            break;
        }
        r.EditActiu[size_t(i)] = actiu;
    }
    r.LabelNumFacActiu = venda || factura;

    // The occasional party: its four edits in place of the read-only block.
    QString part = c.Client;
    part.remove(QLatin1Char(' '));
    const bool ocasional = part == u"0" || part == u"-0";
    r.OcasionalVisible = ocasional && (factura || (venda && (c.Tipus == ePlantilla || c.Tipus == ePressupost)));
    r.OcasionalActiu = r.OcasionalVisible && c.E;

    // The footer edits: only a new document paid on the spot shows what is collected, read as the
    // save reads it (no payment form is paid on the spot), so the amount the save stops at is shown.
    const bool z = c.Estat == evAlta && DiesPrimerVenciment(c.FormaPagament) == 0;
    const bool saldo = c.ImportAnticipsMax > Money();
    tKDEstatPeu& peu = r.Peu;
    if (z && (c.Posicio == epImprCobr || c.Posicio == epContrapartida || c.Posicio == epModifBaseImpo)) {
        peu.SaldoVisible = saldo;
        peu.AnticipsVisibles =
            (c.Posicio == epContrapartida || c.Posicio == epModifBaseImpo) && saldo && c.AnticipsEnUs;
        peu.CobrVisible = !peu.AnticipsVisibles;
        peu.ContrapartidaDespresAnticips = peu.AnticipsVisibles;
    } else if (z && (c.Posicio == epImprAnticips || c.Posicio == epImprResteCobrAnticips)) {
        peu.SaldoVisible = true;
        peu.AnticipsVisibles = true;
        peu.CobrVisible = false;
        peu.ContrapartidaDespresAnticips = true;
    }
    peu.ContrapartidaVisible = c.FacturaCompraNomesConceptes && c.Posicio >= epImprCobr && c.Posicio <= epPeu;
    peu.ContrapartidaActiu = c.E;

    r.LObservacionsVisible = !peu.CobrVisible;
    r.LObsArticuloVisible = c.Posicio >= epGridCodi && c.Posicio <= epGridPreu;
    r.ComptabilitzadaVisible = c.Posicio == epPeu && factura && c.Comptabilitzada0;
    r.PanellStockVisible = c.Posicio == epGridQuantitat;
    r.ImageScrollVisible = c.AlbaraStock && c.DescripcioLlarga;
    return r;
}

tKDCercaF3 CercaF3(tPosicio parPosicio, tEstatCompraVenda parCostat, tTipusDocument parTipus)
{
    const bool venda = parCostat == eVenda;
    switch (parPosicio) {
    case epIdentificaCliPro:
        if (venda)
            return {parTipus == ePressupost ? 10038 : (parTipus == eComanda || parTipus == eAlbara ? 10046 : 10045), {}, true};
        if (parTipus == eFactura)
            return {0, L("KDPRO"), true};
        return {10040, {}, true};
    case epVenedor: return {0, L("KDVEN"), true};
    case epFormaCob: return {venda ? (parTipus == ePlantilla ? 10054 : 10029) : 10030, {}, false};
    case epContrapartida: return {10041, {}, false};
    case epLocalidad: return {10022, {}, false};
    case epGridCodi: return {0, L("KDART"), true};
    case epGridNumFab: return {venda ? 10047 : 10048, {}, false};
    case epGridPartida: return {10043, {}, false};
    default: return {};
    }
}

std::array<bool, 5> PestanyesActives(tEstatCompraVenda parCostat, tKDVECLEstat parEstat, tTipusDocument parActiva,
                                     const tKDNivellDret& parNivell)
{
    std::array<bool, 5> r{};
    for (int t = ePlantilla; t <= eFactura; ++t) {
        const auto tipus = tTipusDocument(t);
        if (!TeTipus(parCostat, tipus))
            continue;
        if (parEstat != evBuit)
            r[size_t(t)] = tipus == parActiva;
        else
            r[size_t(t)] = Nivell(parNivell, DretTipus(parCostat, tipus)) != kNingun;
    }
    return r;
}

// --- Button-state strings -------------------------------------------------------------------------

QString CadenaBaseBotons(const tKDContextBotons& c)
{
    const bool venda = c.Costat == eVenda;
    const bool obert = c.Estat != evBuit;
    const tTipusDocument t = c.Tipus;
    const bool albaraOFacturaVenda = venda && (t == eAlbara || t == eFactura);
    const bool comandaCompra = !venda && t == eComanda;
    switch (c.Posicio) {
    case epIdentificaCliPro:
        if (obert) {
            if (!venda)
                return L(":bccg_WDxzy_pVbac");
            switch (t) {
            case eFactura: return L(":jbcg_WDxzy_pVbac");
            case eAlbara: return L(":jblg_WDxzy_pVbac");
            case ePlantilla: return L("àibcg_WDxzy_pVbac");
            default: return L(":ibcg_WDxzy_pVbac");
            }
        }
        if (venda) {
            switch (t) {
            case ePressupost: return L("viBcR_WDXzy_pVbaC");
            case eFactura: return L("VJBcA_WDXzy_pVbaC");
            case eAlbara: return L("vJBLA_WDXzy_pVbaC");
            default: return L("viBca_WDXzy_pVbaC");
            }
        }
        if (comandaCompra && c.E)
            return L("viBcQ_WDXzy_pVbaC");
        if (t == eFactura)
            return L("ViBcq_WDXzy_pVbaC");
        return L("viBcq_WDXzy_pVbaC");
    case epSerie: return L("vjbcg_wdxzy_pVbac");
    case epNumero: {
        QString s = (venda ? c.Estat == evModificant : obert) ? L("vibcg_wdxzy_pVbac") : L("vibcg_wdxzy_pVBac");
        if (albaraOFacturaVenda)
            s[1] = QLatin1Char('j');
        return s;
    }
    case epNumeroFCO: return obert ? L("vibcg_wdxzy_pVbac") : L("vibcg_wdxzy_pVBac");
    case epFormaCob:
    case epLocalidad: return L("vjbcg_wDxzy_pVbac");
    case epVenedor: return albaraOFacturaVenda ? L("vjbcg_WDxzy_pVbac") : L("vibcg_WDxzy_pVbac");
    case epGridCodi:
        if (venda)
            return L("vincG_WDxzy_pVTac");
        if (t == ePressupost)
            return L("vincH_WDxzy_pVTac");
        if (t == eComanda)
            return L("vinHU_WDxzy_pVTac");
        return L("vincG_WDxzy_pVTac");
    case epGridNumFab:
    case epGridPartida: return L("vincg_wDxzy_pVtac");
    case epGridIVA: return L("viBcg_Wdxzy_pVtac");
    case epGridDte: return comandaCompra ? L("vIBch_Wdxzy_pVtac") : L("vIBcg_Wdxzy_pVtac");
    case epGridQuantitat: return venda ? L("vinCg_Wdxzy_pVtac") : L("vidCg_Wdxzy_pVtac");
    case epGridPreu: return comandaCompra ? L("viNch_Wdxzy_pVtac") : L("viNcg_Wdxzy_pVtac");
    case epImprCobr:
        if (venda)
            return c.ImportAnticipsMax > Money() ? L("ZFMeg_wdxzy_pVTac") : L("zFMeg_wdxzy_pVTac");
        return c.ImportAnticipsMax > Money() ? L("ZFMDg_wdxzy_pVTac") : L("zFMDg_wdxzy_pVTac");
    case epImprAnticips:
    case epImprResteCobrAnticips: return venda ? L("ZFMeg_wdxzy_pVTac") : L("ZFMDg_wdxzy_pVTac");
    case epContrapartida: return L("zfMdg_wDxzy_pVTac");
    case epModifBaseImpo: return L("zfmdg_wdxzy_pVTac");
    case epPeu:
        if (venda) {
            if (t == eFactura)
                return c.ModificablePeu ? L("VPMEK_QdMZY_PJHAC") : L("VPMEk_QdMZY_PJHAC");
            if (t == ePressupost)
                return L("YPMER_wdMZY_PJHAC");
            return L("vPMEg_wdMZY_PJHAC");
        }
        if (t == eFactura)
            return c.MesBloquejat ? L("VPMDk_QdMZY_PJHAC") : L("VPMDK_QdMZY_PJHAC");
        if (t == eAlbara)
            return L("vPMd@_wdMZY_PJHAC");
        return L("vPMdg_wdMZY_PJHAC");
    default:
        break;
    }
    if (EsReixa(c.Posicio))
        return comandaCompra ? L("vinch_Wdxzy_pVtac") : L("vincg_Wdxzy_pVtac");
    // The other header positions.
    return albaraOFacturaVenda ? L("vjbcg_wdxzy_pVbac") : L("vibcg_wdxzy_pVbac");
}

QString CadenaBotons(const tKDContextBotons& c)
{
    Cadena s{CadenaBaseBotons(c)};
    const bool venda = c.Costat == eVenda;
    const tTipusDocument t = c.Tipus;
    const bool factura = t == eFactura;
    const int dretDocument = DretDocument(c.Costat, t);

    switch (c.Posicio) {
    case epIdentificaCliPro:
        if (c.Estat != evBuit)
            break;
        if (c.Supervisor && ((venda && t != eComanda) || (!venda && (t == ePressupost || t == eComanda))))
            s[cbSUP] = QLatin1Char('P');
        if (!(factura && Nivell(c.Nivell, dretDocument) == kTotal))
            s.Baixa(cb2LinC);
        if (!venda && t == eComanda && s(cb2LinE) == u'Q' && Nivell(c.Nivell, 39510) == kNingun)
            s[cb2LinE] = QLatin1Char('q');
        if (venda && t == eAlbara && s(cb2LinD) == u'L' && Nivell(c.Nivell, 39511) == kNingun)
            s[cb2LinD] = QLatin1Char('l');
        if (venda && s(cb2LinE) == u'A' &&
            ((t == eAlbara && Nivell(c.Nivell, 39512) == kNingun) || (t == eFactura && Nivell(c.Nivell, 39513) == kNingun)))
            s[cb2LinE] = QLatin1Char('a');
        if (!c.E) {
            if (s(cb2LinE) != u'R')
                s.Baixa(cb2LinE);
            s.Baixa(cb2LinC);
            if (venda && t == eAlbara)
                s.Baixa(cb2LinD);
        }
        if (s(cb2LinE) != u'R')
            s.Baixa(cb2LinE);
        break;
    case epGridCodi:
        if (venda && t == eComanda && c.UltimaFilaBuidaActual && !c.Preclient)
            s[cb2LinD] = QLatin1Char('<');
        if (venda && t == ePressupost && c.Preclient)
            s.Baixa(cb2LinE);
        if (t == ePlantilla || !c.FilesBuidesDesDeActual || !c.UltimaFilaSenseQuantitatPreu) {
            s.Baixa(cb2LinD);
            s.Baixa(cb2LinE);
        }
        break;
    case epGridIVA:
        if (!c.E || !factura || Nivell(c.Nivell, dretDocument) < kTotal)
            s[cb2LinC] = QLatin1Char('b');
        break;
    case epGridDte:
        if (!c.E)
            s[cb2LinB] = QLatin1Char('i');
        if (!c.E || !factura)
            s[cb2LinC] = QLatin1Char('b');
        break;
    case epGridQuantitat:
        if (!(c.TallesColors && c.E && c.HiHaVariantSeguent))
            s.Baixa(cb2LinD);
        break;
    case epGridPreu:
        if (!c.E)
            s[cb2LinC] = QLatin1Char('n');
        break;
    case epGridDescripcio:
        if (c.CodiAnteriorBuit && c.EditorVisible)
            s[cb2LinE] = QLatin1Char('>');
        if (c.E)
            s[cb2LinD] = QLatin1Char(';');
        break;
    case epPeu: {
        const bool taBDret = c.ModificablePeu && Nivell(c.Nivell, dretDocument) != kNingun;
        if (venda && factura && c.MostraPeuGran)
            s[cb2LinC] = taBDret ? QLatin1Char('B') : QLatin1Char('b');
        if (venda && t == ePressupost &&
            (Nivell(c.Nivell, 21014) < kNomesAlta || (!c.EmpresaActiva && !c.Preclient)))
            s[cb2LinA] = QLatin1Char('y');
        if (!venda) {
            if (factura && c.MostraPeuGran)
                s[cb2LinC] = taBDret ? QLatin1Char('B') : QLatin1Char('b');
            if (!c.ModificablePeu || !c.E)
                s[cb2LinD] = QLatin1Char('d');
            if (t == eAlbara && c.ClientZero) {
                s[cbF4] = QLatin1Char('m');
                s[cbFIN] = QLatin1Char('h');
            }
        }
        if (!c.E) {
            s[cbSUP] = QLatin1Char('p');
            s[cbINI] = QLatin1Char('j');
        }
        if (s(cb2LinE) == u'K' && c.Comptabilitzada0)
            s[cb2LinE] = QLatin1Char('T');
        if (!c.TeTaulaCampsExtra)
            s[cb2LinB] = QLatin1Char('p');
        break;
    }
    default:
        break;
    }

    // At every position.
    if (venda && c.TarifaAmbIva) {
        if (s(cb2LinC) == u'n')
            s[cb2LinC] = QLatin1Char('o');
        else if (s(cb2LinC) == u'N')
            s[cb2LinC] = QLatin1Char('O');
    } else if (s(cb2LinC) == u'o') {
        s[cb2LinC] = QLatin1Char('n');
    }
    if (venda && s(cb2LinD) == u'E' && Nivell(c.Nivell, SegonDretVenda(t)) == kNingun)
        s[cb2LinD] = QLatin1Char('e');
    if (s(cbFIN) == u'H')
        s[cbF4] = QLatin1Char('N');
    if (c.Seleccionant && c.Posicio != epPeu)
        s[cbFIN] = QLatin1Char('T');
    // F2: the letter of the master file behind the position.
    auto posaF2 = [&](char lletra) {
        const bool actiu = Activa(s(cbF2));
        s[cbF2] = actiu ? QChar(QLatin1Char(lletra)).toUpper() : QChar(QLatin1Char(lletra)).toLower();
    };
    if (c.Posicio == epIdentificaCliPro)
        posaF2(venda ? (t == ePressupost && c.Preclient ? 'K' : 'S') : 'R');
    else if (c.Posicio == epPeu)
        s[cbF2] = QLatin1Char(venda ? (factura ? 'Q' : 'q') : (factura ? 'L' : 'l'));
    else if (c.Posicio == epVenedor)
        posaF2('O');
    else if (EsReixa(c.Posicio))
        posaF2('U');
    if (c.Preu3Descompte) {
        if (s(cb2LinB) == u'I')
            s[cb2LinB] = QLatin1Char('S');
        else if (s(cb2LinB) == u'i')
            s[cb2LinB] = QLatin1Char('s');
    }
    if (c.AlbaraStock) {
        if (s(cb2LinA) == u'v')
            s[cb2LinA] = QLatin1Char('w');
        else if (s(cb2LinA) == u'V')
            s[cb2LinA] = QLatin1Char('W');
    }
    return s.s;
}

int TextBoto2Lin(QChar parLletra)
{
    const QChar c = Majuscula(parLletra);
    switch (c.unicode()) {
    case ':': return 39228;
    case ';': return 39208;
    case '<': return 39694;
    case '=': return 39693;
    case '>': return 39692;
    case '?': return 39691;
    case '@': return 39695;
    case 0xC0: return 39229;  // À
    case 0xC1: return 39230;  // Á
    default: break;
    }
    static const int lletres[26] = {39664, 39665, 39666, 39667, 39668, 39669, 39670, 39671, 39672, 39674,
                                    39675, 39676, 39677, 39678, 39679, 39680, 39681, 39682, 39673, 39683,
                                    39670, 39684, 39685, 39687, 39688, 39689};
    if (c >= u'A' && c <= u'Z')
        return lletres[c.unicode() - 'A'];
    return 0;
}

tKDImatgeBoto ImatgeBoto(QChar parLletra)
{
    switch (Majuscula(parLletra).unicode()) {
    case 'A': return {L("BOTOACEPTAR"), 39765};
    case 'B': return {L("BOTO_FIN_ULTIM"), 39766};
    case 'C': return {QString(), 39767};
    case 'D': return {L("BOTO_F3"), 39768};
    case 'H': return {L("BOTO_FIN_IMPRES"), 39770};
    case 'J': return {L("BOTO_INI_RECTIFICAR"), 39771};
    case 'K': return {L("BOTON21"), 39780};
    case 'L': return {L("BOTON37"), 39772};
    case 'M': return {L("BOTO_F4"), 39773};
    case 'N': return {L("BOTO_F4_FITXA"), 39774};
    case 'O': return {L("BOTON20"), 39775};
    case 'P': return {L("BOTO_DEL"), 39776};
    case 'Q': return {L("BOTON30"), 39777};
    case 'R': return {L("BOTON31"), 39778};
    case 'S': return {L("BOTON21"), 39779};
    case 'T': return {L("BOTO_FIN_FINAL"), 39781};
    case 'U': return {L("BOTON23"), 39782};
    case 'V': return {L("BOTO_INI_CANCELAR"), 39783};
    case 'W': return {L("BOTON07"), 39784};
    case 'X': return {L("BOTO_F4"), 39785};
    case 'Y': return {L("BOTOSIGUIENTE"), 39786};
    case 'Z': return {L("BOTOANTERIOR"), 39787};
    default: return {};
    }
}

tKDBarra Barra(const tKDContextBotons& c)
{
    tKDBarra r;
    r.Cadena = CadenaBotons(c);
    Cadena s{r.Cadena};
    const bool venda = c.Costat == eVenda;
    const bool obert = c.Estat != evBuit;
    const bool factura = c.Tipus == eFactura;

    for (int n = cb2LinA; n <= cb2LinE; ++n) {
        tKDBotoBarra& b = r.Botons[size_t(n)];
        b.Lletra = Majuscula(s(n));
        b.Text = TextBoto2Lin(s(n));
        b.Actiu = Activa(s(n)) && (b.Lletra != u'@' || Nivell(c.Nivell, 45100) != kNingun);
    }
    for (int n : {int(cbF2), int(cbF3), int(cbF4), int(cbANTERIOR), int(cbSEGUENT), int(cbSUP), int(cbINI), int(cbFIN)}) {
        tKDBotoBarra& b = r.Botons[size_t(n)];
        b.Lletra = Majuscula(s(n));
        const tKDImatgeBoto i = ImatgeBoto(s(n));
        b.Imatge = i.Imatge;
        b.Hint = i.Hint;
        b.Actiu = Activa(s(n));
    }

    // F2: the master file of the position, enabled by the operation its picture stands for.
    tKDBotoBarra& f2 = r.Botons[cbF2];
    if (c.Posicio == epVenedor)
        f2.Enllac = 21012;
    else if (EsReixa(c.Posicio))
        f2.Enllac = 21016;
    else if (c.Posicio == epPeu)
        f2.Enllac = 0;
    else
        f2.Enllac = venda ? (c.Preclient ? 21013 : 21014) : 21011;
    if (f2.Imatge.size() >= 7) {
        const QString numero = f2.Imatge.mid(5, 2);
        int operacio = -1;
        for (const auto& [imatge, op] : c.IconesOperacions)
            if (QStringLiteral("%1").arg(imatge, 2, 10, QLatin1Char('0')) == numero) {
                operacio = op;
                break;
            }
        f2.Actiu = operacio >= 0 && f2.Actiu && operacio != 1044 && Nivell(c.Nivell, operacio) != kNingun;
    }

    tKDBotoBarra& f4 = r.Botons[cbF4];
    if (!obert)
        f4.Actiu = f4.Actiu && Nivell(c.Nivell, venda ? OperacioVendes : OperacioCompres) != kNingun;

    tKDBotoBarra& sup = r.Botons[cbSUP];
    sup.Hint = obert ? 39776 : 39805;
    if (factura) {
        sup.Actiu = sup.Actiu && c.E;
        if (c.Posicio == epPeu && obert)
            sup.Actiu = sup.Actiu && c.UltimaFacturaSerie;
    }
    if (sup.Actiu && !obert && c.Posicio == epIdentificaCliPro)
        sup.Actiu = c.ClientBuit;
    if (EsReixa(c.Posicio) && c.Seleccionant)
        sup.Actiu = true;

    tKDBotoBarra& ins = r.Botons[cbINS];
    const int nivellCanal = NivellAccesCanal(c.Costat, c.Tipus, c.Supervisor, c.Nivell);
    ins.Hint = 19301;
    if (c.Posicio == epPeu) {
        ins.Actiu = obert && nivellCanal != kNingun;
        ins.Hint = 19302;
    } else if (c.Posicio != epIdentificaCliPro && c.Seleccionant) {
        ins.Actiu = obert && nivellCanal >= kNomesAlta;
    }

    r.TresPuntsB = r.Botons[cb2LinB].Lletra != u'P' && c.CampsAfegitsAmbValors;
    for (int n : {int(cbINT), int(cbESC)}) {
        tKDBotoBarra& b = r.Botons[size_t(n)];
        b.Lletra = Majuscula(s(n));
        b.Actiu = Activa(s(n));
    }
    return r;
}

}  // namespace kdvecl
