// The document window's refresh after every change of position or state (edits, footer fields,
// searches, tabs and the button bar as the back end's tables say), and the bar's End, Home,
// confirm and arrow buttons: the last document of a party or series, dropping changes with the
// give-back of imported lines, and stepping to the previous or next document.
#include "KD.Operacions.Vendes.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Operacions.Vendes.ImpressioFinestra.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <cstdlib>

namespace {

// Caption and hint of button A when it runs the generation from templates.
constexpr int kTextGeneracioDocuments = 95102;

QString S(const char* s) { return QString::fromLatin1(s); }

tZ72DadesDeThread* Ctx() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool Connectada()
{
    tZ72DadesDeThread* t = Ctx();
    return t && t->ConnexioEmpresa().Connected();
}

// The picture kind of a resource name (tCap when the kinds have none of that name).
tZ72TipusImatge TipusDeNom(const QString& parNom)
{
    if (parNom == u"BOTOACEPTAR")
        return tBoto_INT_Aceptar;
    for (int i = 1; i < NumTipusImatge; ++i)
        if (NomRecursImatge(tZ72TipusImatge(i)) == parNom)
            return tZ72TipusImatge(i);
    return tCap;
}

}  // namespace

int TKDVECL::NivellDretUsuari(int parDret) const
{
    // A right the product does not declare (45100 where labels are not sold) is simply not held.
    if (parDret <= 0 || !DretsAccesPrograma().EstaDeclarat(parDret))
        return 0;
    return int(NivellAccesOperacio(parDret));
}

bool TKDVECL::EsSupervisor() const { return ExisteixGLOB() && GLOB().EsSupervisor(); }

int TKDVECL::NivellAccesCanal() const
{
    return kdvecl::NivellAccesCanal(EstatCompraVenda, TipusDocument, EsSupervisor(),
                                    [this](int d) { return NivellDretUsuari(d); });
}

bool TKDVECL::PotModificarCapcalera() const
{
    return EsSupervisor() || kdvecl::PotModificarCapcalera(NivellAccesCanal(), tKDVECLEstat(int(fEstat)));
}

void TKDVECL::resizeEvent(QResizeEvent* e)
{
    TZ72MantGridF::resizeEvent(e);
    ColocaBotons2Lin();
}

void TKDVECL::ColocaBotons2Lin()
{
    if (!Boto2LinE || !Boto2LinA || !BotoF1)
        return;
    // The five line buttons share the room left of the function keys, each as wide as the
    // framework's own when it fits.
    QWidget* primer = BotoF1->isHidden() ? static_cast<QWidget*>(BotoF2) : static_cast<QWidget*>(BotoF1);
    const int x0 = Boto2LinA->x();
    const int limit = primer->x() - 4;
    int amplada = Boto2LinA->width();
    if (fAmpladaBoto2Lin == 0)
        fAmpladaBoto2Lin = amplada;
    amplada = fAmpladaBoto2Lin;
    if (limit > x0 && x0 + 5 * amplada > limit)
        amplada = (limit - x0) / 5;
    tZ72Boto2Lin* const botons[] = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE};
    for (int i = 0; i < 5; ++i)
        botons[i]->setGeometry(x0 + i * amplada, Boto2LinA->y(), amplada, Boto2LinA->height());
}

// --- What the refresh reads -------------------------------------------------------------------------

kdvecl::tKDContextControls TKDVECL::ContextControls() const
{
    kdvecl::tKDContextControls c;
    c.Estat = tKDVECLEstat(int(fEstat));
    c.Posicio = VECLPosicio;
    c.Costat = EstatCompraVenda;
    c.Tipus = TipusDocument;
    c.E = kdvecl::Editable(NivellAccesCanal(), c.Estat, PosicioModificable(VECLPosicio));
    c.Aplica = [this](tPosicio p) { return ControlActiuPerDocument(p); };
    if (EstatCompraVenda == eCompra && TipusDocument == eFactura && fEstat == etAlta && Connectada()) {
        try {
            c.HiHaFacturaCompraSerie = kdvecl::DonaUltimNumeroSerie(*Ctx(), eCompra, SerieActual()) > 0;
        } catch (const Exception&) {
            c.HiHaFacturaCompraSerie = true;
        }
    }
    c.Client = Client->text();
    c.FormaPagament = FCobra->TextSenseFormat();
    c.ImportAnticipsMax = ImportAnticipsMax;
    c.AnticipsEnUs = fAnticipsEnUs;
    c.FacturaCompraNomesConceptes = EsFacturaCompraNomesConceptes();
    c.Comptabilitzada0 = FacturaComptabilitzada;
    c.AlbaraStock = ActivadaOpcioAlbaraStock;
    c.DescripcioLlarga = OpcionsEspecials12 == topc12_DescripcioLlarga;
    return c;
}

kdvecl::tKDContextBotons TKDVECL::ContextBotons() const
{
    kdvecl::tKDContextBotons c;
    tZ72DadesDeThread* t = Connectada() ? Ctx() : nullptr;
    const bool venda = EstatCompraVenda == eVenda;
    c.Posicio = VECLPosicio;
    c.Costat = EstatCompraVenda;
    c.Tipus = TipusDocument;
    c.Estat = tKDVECLEstat(int(fEstat));
    c.Supervisor = EsSupervisor();
    c.Nivell = [this](int d) { return NivellDretUsuari(d); };
    c.E = kdvecl::Editable(NivellAccesCanal(), c.Estat, PosicioModificable(VECLPosicio));
    c.ImportAnticipsMax = ImportAnticipsMax;
    c.ModificablePeu = PosicioModificable(epPeu);
    const int part = std::abs(kdvecl::LlegeixEnter(Client->text()));
    c.ClientBuit = Client->text().trimmed().isEmpty();
    c.ClientZero = part == 0;
    if (t && venda && part != 0 && (VECLPosicio == epIdentificaCliPro || VECLPosicio == epPeu || VECLPosicio == epGridCodi))
        c.Preclient = EsNumeroPreclient(part, t);
    c.EmpresaActiva = Empresa->isVisibleTo(Panell) && Empresa->isEnabled();
    c.MostraPeuGran = MostraPeuGran;
    c.TeTaulaCampsExtra = fTeCampsExtraLinies;
    c.CampsAfegitsAmbValors = HiHaContingutACampsAfegits;
    c.Comptabilitzada0 = FacturaComptabilitzada;
    if (t && VECLPosicio == epPeu && fEstat != etBuit) {
        if (!venda && TipusDocument == eFactura)
            c.MesBloquejat = MesBloquejat(Data->Date().date(), t);
        if (TipusDocument == eFactura) {
            try {
                c.UltimaFacturaSerie = kdvecl::DonaUltimNumeroSerie(*t, EstatCompraVenda, SerieActual()) == NumeroActual();
            } catch (const Exception&) {
                c.UltimaFacturaSerie = false;
            }
        }
    }
    // The grid.
    const int fila = Reixa->Row();
    const int files = Reixa->RowCount();
    c.Seleccionant = Reixa->Seleccionant();
    c.EditorVisible = Reixa->MostrantInplaceEdit();
    if (fila >= 0 && fila < files) {
        c.UltimaFilaBuidaActual = fila == files - 1 && FilaBuida(fila);
        bool buides = true;
        for (int f = fila; f < files && buides; ++f)
            buides = FilaBuida(f);
        c.FilesBuidesDesDeActual = buides;
        auto cella = [&](int slot, int f) {
            return ColumnaSlot(slot) >= 0 ? Reixa->Cells(ColumnaSlot(slot), f).trimmed() : QString();
        };
        c.UltimaFilaSenseQuantitatPreu = cella(kdcQuantitat, files - 1).isEmpty() && cella(kdcPreu, files - 1).isEmpty();
        c.CodiAnteriorBuit = fila > 0 && cella(kdcCodi, fila - 1).isEmpty();
        if (t && VECLPosicio == epGridQuantitat && TallesColorsActius(t)) {
            c.TallesColors = true;
            try {
                c.HiHaVariantSeguent = kdvecl::HiHaVariantSeguent(*t, cella(kdcCodi, fila));
            } catch (const Exception&) {
                c.HiHaVariantSeguent = false;
            }
        }
    }
    if (t && venda) {
        const int tarifa = fParticipant.fBuscaValorOpcio(S("C_TARIFA")).toInt();
        c.TarifaAmbIva = !fParticipant.fBuscaValorOpcio(S("C_TARIFA")).isNull() &&
                         PreuAmbIvaSegonsColumna(DonaColumnaPreuTarifa(tarifa), t);
    }
    c.Preu3Descompte = t && PreuVenda3EsDescompte(t);
    c.AlbaraStock = ActivadaOpcioAlbaraStock;
    if (OnObteDefinicionsIconesBotonsPrograma)
        for (const tZ72DeficinioIcono& d : OnObteDefinicionsIconesBotonsPrograma())
            c.IconesOperacions.append({d.NumeroBitmap, d.TagAccess});
    return c;
}

// --- The refresh --------------------------------------------------------------------------------------

void TKDVECL::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    if (!fCreat || ParatRefresc || !Panell || !BotoFIN) {
        TZ72MantGridF::AplicaModificacions(parModificacions);
        return;
    }
    tModificacionsAFerAControls m = parModificacions;
    // The advance limit is known before the bar is chosen.
    const kdvecl::tKDEstatControls ec = kdvecl::EstatControls(ContextControls());
    // A control that holds the focus keeps it until the position moves on: disabling or hiding it
    // here would send the focus, and its exit checks, somewhere the user did not go.
    auto enfocat = [](QWidget* w) { return w->hasFocus(); };
    auto activa = [&](QWidget* w, bool actiu) {
        if (actiu || !enfocat(w))
            w->setEnabled(actiu);
    };
    auto mostra = [&](QWidget* w, bool visible) {
        if (visible || !enfocat(w))
            w->setVisible(visible);
    };
    if (fEstat != etAltaPerReferencia) {
        tZ72Edit* const edits[kdvecl::kdNumEditsCapcalera] = {Client, CSerie, Numero, NumeroFCO, Data, DataFacturaFCO,
                                                              DataEntrega, ClavePlantilla, Dto, PPago, FCobra, Banc,
                                                              Almacen, Venedor};
        for (int i = 0; i < kdvecl::kdNumEditsCapcalera; ++i)
            activa(edits[i], ec.EditActiu[size_t(i)]);
    }
    LabelNumFac->setEnabled(ec.LabelNumFacActiu);
    for (tZ72Edit* e : {Empresa, Domicilio, Localidad, NIF})
        activa(e, ec.OcasionalActiu);
    // The footer fields, left to right as ColocaPeu lays out the visible ones.
    const kdvecl::tKDEstatPeu& p = ec.Peu;
    mostra(LSaldoAnticip, p.SaldoVisible);
    mostra(SaldoAnticip, p.SaldoVisible);
    for (QWidget* w : std::initializer_list<QWidget*>{LImprAnticips, ImprAnticips, LImprResteCobrAnticips, ImprResteCobrAnticips})
        mostra(w, p.AnticipsVisibles);
    mostra(LImprCobr, p.CobrVisible);
    mostra(EditImprCobr, p.CobrVisible);
    mostra(LContrapartida, p.ContrapartidaVisible);
    mostra(Contrapartida, p.ContrapartidaVisible);
    activa(Contrapartida, p.ContrapartidaActiu);
    LObservacions->setVisible(ec.LObservacionsVisible);
    LObsArticulo->setVisible(ec.LObsArticuloVisible);
    if (!ec.PanellStockVisible)
        PanellStock->hide();
    ColocaPeu();

    // F3: the window's own searches serve the party and the article code; the other positions
    // take the search of their field.
    const kdvecl::tKDCercaF3 cerca = kdvecl::CercaF3(VECLPosicio, EstatCompraVenda, TipusDocument);
    m[tBotoF3].pF3BuscarATaula = 0;
    if (VECLPosicio != epIdentificaCliPro && VECLPosicio != epGridCodi) {
        int taula = cerca.Codi;
        if (!cerca.Taula.isEmpty())
            taula = Ctx() ? Ctx()->QuinaTaulaEs(cerca.Taula) : 0;
        m[tBotoF3].pF3BuscarATaula = quint16(std::max(0, taula));
        m[tBotoF3].pF3BuscarATaulaEnllacF2 = cerca.OfereixF2;
    }

    // The bar from its string.
    const kdvecl::tKDBarra b = kdvecl::Barra(ContextBotons());
    CadenaBotonsActual = b.Cadena;
    const QString anteriors = UltimsGlyph;
    auto canvia = [&](int n) { return anteriors.size() < n || anteriors.at(n - 1) != b[n].Lletra; };
    const std::pair<int, tControlsAModificar> linies[] = {{kdvecl::cb2LinA, tBoto2LinA}, {kdvecl::cb2LinB, tBoto2LinB},
                                                          {kdvecl::cb2LinC, tBoto2LinC}, {kdvecl::cb2LinD, tBoto2LinD}};
    // Button A on the party of an empty sales templates tab runs the generation from templates:
    // the bar's string leaves it disabled with the stock view's caption, so it is offered here
    // with the generation's own caption.
    const bool generacio = VECLPosicio == epIdentificaCliPro && fEstat == etBuit && TipusDocument == ePlantilla &&
                           EstatCompraVenda == eVenda;
    for (const auto& [n, control] : linies) {
        m[control].pVisible = true;
        m[control].pEnabled = b[n].Actiu || (n == kdvecl::cb2LinA && generacio);
        int text = b[n].Text;
        if (n == kdvecl::cb2LinA && generacio)
            text = kTextGeneracioDocuments;
        // Line button A at the collection fields says whether the advances are in use.
        if (n == kdvecl::cb2LinA && text == 39689 && fAnticipsEnUs)
            text = 39690;
        if (canvia(n) || text != DonaTag(control == tBoto2LinA ? Boto2LinA : control == tBoto2LinB ? Boto2LinB
                                                               : control == tBoto2LinC ? Boto2LinC : Boto2LinD))
            m[control].pTag = text;
    }
    m[tBoto2LinB].pTresPuntsSotaCaptionLlGranABoto2Lin = b.TresPuntsB;
    const std::pair<int, tControlsAModificar> rapids[] = {
        {kdvecl::cbF2, tBotoF2},   {kdvecl::cbF3, tBotoF3},  {kdvecl::cbF4, tBotoF4},   {kdvecl::cbANTERIOR, tBotoANT},
        {kdvecl::cbSEGUENT, tBotoSIG}, {kdvecl::cbSUP, tBotoSUP}, {kdvecl::cbINI, tBotoINI}, {kdvecl::cbFIN, tBotoFIN}};
    for (const auto& [n, control] : rapids) {
        const kdvecl::tKDBotoBarra& boto = b[n];
        m[control].pVisible = true;
        m[control].pEnabled = boto.Actiu;
        if (boto.Hint)
            m[control].pTag = boto.Hint;
        if (!boto.Imatge.isEmpty()) {
            const tZ72TipusImatge tipus = TipusDeNom(boto.Imatge);
            if (tipus != tCap) {
                m[control].pTipusImatge = tipus;
            } else if (canvia(n)) {
                fImatgesBarra[size_t(n)] = CarregaBitmapRecurs(boto.Imatge);
                m[control].pGlyph = &fImatgesBarra[size_t(n)];
            }
        }
    }
    // End saves from any cell of the lines (the cell checked first), with the code column's face.
    if (EsPosicioReixa() && VECLPosicio != epGridCodi && (fEstat == etAlta || fEstat == etModificant) &&
        !b[kdvecl::cbFIN].Actiu) {
        kdvecl::tKDContextBotons c = ContextBotons();
        c.Posicio = epGridCodi;
        const kdvecl::tKDBotoBarra& fi = kdvecl::Barra(c)[kdvecl::cbFIN];
        if (fi.Actiu) {
            m[tBotoFIN].pEnabled = true;
            if (fi.Hint)
                m[tBotoFIN].pTag = fi.Hint;
            if (const tZ72TipusImatge tipus = TipusDeNom(fi.Imatge); tipus != tCap)
                m[tBotoFIN].pTipusImatge = tipus;
        }
    }
    m[tBotoF2].pEnllac = b[kdvecl::cbF2].Enllac;
    m[tBotoF4].pEnllac = -1;
    if (fAnteriorEsgotat)
        m[tBotoANT].pEnabled = false;
    if (fSeguentEsgotat)
        m[tBotoSIG].pEnabled = false;
    m[tBotoINS].pEnabled = b[kdvecl::cbINS].Actiu;
    m[tBotoINS].pTag = b[kdvecl::cbINS].Hint;
    // On an empty row of the code column Insert pastes lines the clipboard holds.
    if (!m[tBotoINS].pEnabled && PotEnganxar()) {
        m[tBotoINS].pEnabled = true;
        m[tBotoINS].pTag = 19303;
    }
    m[tBotoINT].pEnabled = b[kdvecl::cbINT].Actiu;
    m[tBotoESC].pEnabled = b[kdvecl::cbESC].Actiu;
    // The confirm button keeps the focus it holds.
    if (!m[tBotoINT].pEnabled && BotoINT->hasFocus())
        m[tBotoINT].pEnabled = true;
    TZ72MantGridF::AplicaModificacions(m);

    // The fifth line button is the window's own.
    if (Boto2LinE) {
        const kdvecl::tKDBotoBarra& e = b[kdvecl::cb2LinE];
        tModificacions me;
        me.pEnabled = e.Actiu;
        if (canvia(kdvecl::cb2LinE) || e.Text != DonaTag(Boto2LinE))
            me.pTag = e.Text;
        fExecuta1PropietatSetPosicio(Boto2LinE, me);
    }
    UltimsGlyph = b.Cadena.toUpper();
}

void TKDVECL::SetEstat(tEstat Value)
{
    if (Value == fEstat)
        return;
    TZ72MantGridF::SetEstat(Value);
    if (ParatRefresc || !fCreat)
        return;
    if (fEstat == etBuit) {
        HabilitaPestanyesSegonsDrets();
    } else {
        // The kind cannot change while a document is open.
        const std::array<bool, 5> actives = kdvecl::PestanyesActives(
            EstatCompraVenda, tKDVECLEstat(int(fEstat)), TipusDocument, [this](int d) { return NivellDretUsuari(d); });
        for (int t = ePlantilla; t <= eFactura; ++t)
            PageControl->setTabEnabled(PageControl->indexOf(Pestanyes[size_t(t)]), actives[size_t(t)]);
    }
    PageControl->update();
    RefrescaBotonsSegonsPosicio();
}

// --- End, Home, confirm and the arrows ------------------------------------------------------------------

void TKDVECL::ImprimeixDocumentActual(const tZ72Opcions& parOpcions)
{
    // The shown document through the document print dialog, with the print channel of the
    // customer's invoicing system.
    kdimpressiofinestra::tDocumentFinestra d;
    d.Venda = EstatCompraVenda == eVenda;
    d.Canal = CanalActual();
    d.Serie = SerieActual().trimmed();
    d.Numero = Numero->text().trimmed();
    d.NumeroInternComanda = NumeroInternComandaVenda.trimmed();
    d.NumeroInternAlbaraCompra = NumeroInternAlbaraCompra.trimmed();
    d.NumeroFCO = NumeroFCO->text().trimmed();
    d.Client = Client->text().trimmed();
    d.NomClient = Empresa->text().trimmed();
    d.TitolTipus = LOperacio->text().trimmed();
    d.TitolCompraVenda = TitolCompraVenda->text().trimmed();
    d.Caption = windowTitle();
    d.AlbaraStock = ActivadaOpcioAlbaraStock;
    d.AmbDialegImpressio = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    kdimpressiofinestra::ImprimeixDocumentFinestra(d, parOpcions);
}

void TKDVECL::BotoFINClick()
{
    MarcaBotoPolsat(bpFIN);
    if (!Connectada())
        return;
    if (DocumentParcial) {
        Avisa(39654);
        return;
    }
    if (VECLPosicio == epPeu && fEstat == etMostra) {
        tZ72Opcions o;
        o.fPosaValorOpcio(S("{ImpresionDirecta}"), S("S"));
        ImprimeixDocumentActual(o);
        return;
    }
    // End saves from the code column of the grid, the footer amounts or a selection of rows.
    const bool codi = VECLPosicio == epGridCodi || (EsPosicioReixa() && SlotColumna(Reixa->Col()) == kdcCodi);
    const bool peu = VECLPosicio >= epImprCobr && VECLPosicio <= epModifBaseImpo;
    // From any other cell of the lines too: the cell being typed and its line are checked first,
    // and a refusal keeps the cursor where it is.
    const bool altraCella = !codi && EsPosicioReixa() && (fEstat == etAlta || fEstat == etModificant);
    if (altraCella && !Reixa->ValidaEditoriLinea(true))
        return;
    if (codi || peu || altraCella || Reixa->NumFilesSeleccionades() > 0) {
        if (fEstat == etAlta || fEstat == etModificant)
            GravaDocument();
        return;
    }
    if (VECLPosicio < epGridCodi)
        BuscaUltimDocument();
}

void TKDVECL::BuscaUltimDocument()
{
    tZ72DadesDeThread* t = Ctx();
    const bool venda = EstatCompraVenda == eVenda;
    const QString client = Client->text().trimmed();
    const int part = std::abs(kdvecl::LlegeixEnter(client));
    auto carregat = [this] {
        fAnteriorEsgotat = false;
        fSeguentEsgotat = true;
        RefrescaBotonsSegonsPosicio();
    };
    try {
        if (VECLPosicio == epNumero && TipusDocument != eFactura) {
            if (!client.isEmpty()) {
                const bool preclient = venda && EsNumeroPreclient(part, t);
                const QString numero =
                    kdvecl::UltimDocumentPart(*t, EstatCompraVenda, TipusDocument, SerieActual(), part, preclient);
                if (numero.isEmpty()) {
                    Avisa(kdvecl::MissatgeSenseUltimDocument(EstatCompraVenda, TipusDocument));
                    Client->setFocus();
                    return;
                }
                MostrarDocumentsDunSolCLIPCLPRO = true;
                Numero->setText(numero);
                if (CarregaDocument(CanalActual(), numero, 4, false, true, part, SerieActual())) {
                    carregat();
                    BotoPolsat = bpFIN;
                }
                return;
            }
            Numero->clear();
            kdvecl::tKDCercaDocument h;
            h.Costat = EstatCompraVenda;
            h.Tipus = TipusDocument;
            h.Client = Client->text();
            h.Serie = CSerie->text();
            const kdvecl::tKDIdentificacio r = kdvecl::BuscaDocument(*t, h);
            if (r.Resultat == 1) {
                MostrarDocumentsDunSolCLIPCLPRO = r.ClientDonat;
                if (CarregaDocument(r.Canal, r.Numero, 4, false, r.ClientDonat, r.Client, r.Serie))
                    carregat();
                return;
            }
            Client->setFocus();
            return;
        }
        // Invoices: the party's last one when a party is typed and no number, else the series'.
        const QString numero = (venda ? Numero : NumeroFCO)->text().trimmed();
        if (!client.isEmpty() && client != u"-" && numero.isEmpty()) {
            const kdvecl::tKDUltimaFactura f = kdvecl::UltimaFactura(*t, EstatCompraVenda, SerieActual(), part);
            if (!f.Trobada) {
                Avisa(venda ? 39611 : 39655);
                (venda ? Numero : NumeroFCO)->setFocus();
                BotoPolsat = bpCap;
                return;
            }
            CanviaQuePinta(pImport);
            MostrarDocumentsDunSolCLIPCLPRO = true;
            if (CarregaDocument(CanalActual(), f.Numero, 4, false, true, part, SerieActual()))
                carregat();
            return;
        }
        const kdvecl::tKDUltimaFactura f = kdvecl::UltimaFactura(*t, EstatCompraVenda, SerieActual(), 0);
        if (!f.Trobada) {
            Client->setFocus();
            return;
        }
        CanviaQuePinta(pImport);
        MostrarDocumentsDunSolCLIPCLPRO = false;
        if (CarregaDocument(CanalActual(), f.Numero, 4, false, false, f.Part, SerieActual()))
            carregat();
    } catch (const Exception& e) {
        AvisaError(e.message());
    }
}

bool TKDVECL::EntraAPrimeraLinia()
{
    Reixa->SetFocus();
    if (!Reixa->hasFocus() && !Reixa->isAncestorOf(QApplication::focusWidget()))
        return false;
    Reixa->SetTopRow(0);
    Reixa->SetRow(0);
    Reixa->EntraACellActual();
    return true;
}

void TKDVECL::BotoINIClick()
{
    MarcaBotoPolsat(bpINI);
    if (VECLPosicio == epPeu && fEstat != etBuit && Reixa->isVisible() && Reixa->isEnabled()) {
        // Home at the footer goes back into the lines (which takes a shown document for change).
        if (!EntraAPrimeraLinia()) {
            PosaPosicio(VECLAntPos);
            PosaPosicio(epPeu);
            if (BotoINT->isEnabled())
                BotoINT->setFocus();
        }
        return;
    }
    if (VECLPosicio == epModifBaseImpo) {
        PeuCalculaTotalsDeReixa();
        PosaPosicio(VECLAntPos);
        if (VECLAntPos == epContrapartida && Contrapartida->isVisible())
            Contrapartida->setFocus();
        else if (VECLAntPos == epImprCobr && EditImprCobr->isVisible())
            EditImprCobr->setFocus();
        else if (BotoINT->isEnabled())
            BotoINT->setFocus();
        return;
    }
    AbandonaDocument(false);
}

// Backspace past the first line's first cell leaves the document as Home does: asked first when
// it holds lines, its pending stock and imported lines given back.
void TKDVECL::ReixaPolsatRetroCol1Fila1()
{
    AbandonaDocument(false);
}

// Whether any line of the grid holds a code or a description.
bool TKDVECL::ReixaTeContingut() const
{
    for (int f = Reixa->RowCount() - 1; f >= 0; --f) {
        const QString codi = ColumnaSlot(kdcCodi) >= 0 ? Reixa->Cells(ColumnaSlot(kdcCodi), f).trimmed() : QString();
        const QString desc =
            ColumnaSlot(kdcDescripcio) >= 0 ? Reixa->Cells(ColumnaSlot(kdcDescripcio), f).trimmed() : QString();
        if (!codi.isEmpty() || !desc.isEmpty())
            return true;
    }
    return false;
}

bool TKDVECL::AbandonaDocument(bool parSenseDemanar)
{
    Reixa->AmagaEditor(false);
    const bool contingut = ReixaTeContingut();
    if (!parSenseDemanar && ((fEstat != etBuit && fEstat != etAlta) || contingut) && fEstat != etMostra) {
        if (!Confirma(fEstat == etAlta ? 1901 : 1900)) {
            if (EsPosicioReixa())
                Reixa->EntraACellActual();
            return false;
        }
    }
    AlliberaStockPendent();
    // Lines taken from other documents go back to them, all of them or none.
    if (!LiniesImportades.Buida() && Connectada()) {
        tZ72DadesDeThread* t = Ctx();
        const bool pagaImpost = fParticipant.fBuscaValorOpcio(S("C_IMPU_ESP")).toString().trimmed().toUpper() == u"S";
        const bool taxes = PuntVerdActiu(t) || ((SectorCarniActiu(t) || ImpostSucreActiu(t)) && pagaImpost);
        QString error;
        if (!LiniesImportades.Retorna(*t, taxes, pagaImpost, error)) {
            AvisaError(error);
            return false;
        }
    }
    if (fTaulaImportades && Connectada()) {
        tZ72DadesDeThread* t = Ctx();
        const bool pagaImpost = fParticipant.fBuscaValorOpcio(S("C_IMPU_ESP")).toString().trimmed().toUpper() == u"S";
        const bool taxes = PuntVerdActiu(t) || ((SectorCarniActiu(t) || ImpostSucreActiu(t)) && pagaImpost);
        QString error;
        if (!fTaulaImportades->Retorna(taxes, pagaImpost, error)) {
            AvisaError(error);
            return false;
        }
    }
    // The user-field values came with the lines that went back.
    ValorsCampsAfegits.clear();
    if (EstatCompraVenda == eVenda)
        DesbloquejaClient();
    else
        DesbloquejaProveidor();
    const tEstat estat = fEstat;
    if (estat == etAlta) {
        PosaTotEnBlanc();
        TornaAlCodi();
        return true;
    }
    if (estat == etBuit) {
        TornaAlCodi();
        return true;
    }
    // The document as stored, looked up by its internal number where it has one.
    QString numero = Numero->text().trimmed();
    if (CanalActual() == u"C1" && !NumeroInternComandaVenda.trimmed().isEmpty())
        numero = NumeroInternComandaVenda.trimmed();
    else if (CanalActual() == u"P2" && !NumeroInternAlbaraCompra.trimmed().isEmpty())
        numero = NumeroInternAlbaraCompra.trimmed();
    const bool unPart = CanalActual() == u"P3" ? false : MostrarDocumentsDunSolCLIPCLPRO;
    const int part = kdvecl::LlegeixEnter(Client->text());
    if (CarregaDocument(CanalActual(), numero, 4, true, unPart, part, SerieActual())) {
        fAnteriorEsgotat = fSeguentEsgotat = false;
        PosaPosicio(epPeu);
        if (BotoINT->isEnabled() && BotoINT->isVisible())
            BotoINT->setFocus();
        return true;
    }
    PosaTotEnBlanc();
    PosaPosicio(epIdentificaCliPro);
    if (Client->isEnabled() && Client->isVisible())
        Client->setFocus();
    return true;
}

void TKDVECL::NavegaDocument(int parDireccio)
{
    if (!Connectada())
        return;
    // The shown document is stored first; a refused save stays where it is.
    if (fEstat == etAlta || fEstat == etModificant) {
        GravaDocument();
        if (fEstat == etAlta || fEstat == etModificant)
            return;
    }
    QString numero = Numero->text().trimmed();
    if (CanalActual() == u"C1" && !MostrarDocumentsDunSolCLIPCLPRO && !NumeroInternComandaVenda.trimmed().isEmpty())
        numero = NumeroInternComandaVenda.trimmed();
    const tQuePinta quePinta = QuePinta;
    const bool carregat = CarregaDocument(CanalActual(), numero, parDireccio, false, MostrarDocumentsDunSolCLIPCLPRO,
                                          kdvecl::LlegeixEnter(Client->text()), SerieActual());
    if (carregat) {
        CanviaQuePinta(pImport);
        CanviaQuePinta(quePinta);
        fAnteriorEsgotat = fSeguentEsgotat = false;
    } else if (parDireccio == 2) {
        fAnteriorEsgotat = true;
    } else {
        fSeguentEsgotat = true;
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDVECL::BotoANTERIORClick() { NavegaDocument(2); }
void TKDVECL::BotoSEGUENTClick() { NavegaDocument(3); }

void TKDVECL::BotoINTClick()
{
    // Lines imported into the document never stay away from their own documents.
    if ((!LiniesImportades.Buida() || (fTaulaImportades && Connectada() && !fTaulaImportades->Buida())) &&
        !AbandonaDocument(true))
        return;
    PosaTotEnBlanc();
    TornaAlCodi();
}
