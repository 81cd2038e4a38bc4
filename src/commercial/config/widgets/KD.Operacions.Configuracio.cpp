/*
 * Runs the company options window, whose two tabs edit one settings row held by Dades. Carrega
 * turns the row into the rule state fRegles and MostraEstat paints it; a click that can affect
 * other options goes through Aplica, which reads the controls back, runs a rule and paints again.
 * fMostrant is up while code writes to the controls, so that their handlers do not take it for
 * user input. Saving validates the state, lets the base class store the row with the columns from
 * ValorsEspecials, reloads it and, when Dades asks for it, reorders the articles. The size and
 * colour order comes from a TKDEMCO1F dialog and is held by Dades; closing without saving takes it
 * back.
 */
#include "KD.Operacions.Configuracio.h"

#include "KD.Operacions.Configuracio.Dades.h"
#include "KD.Operacions.Configuracio.TallesColors.h"
#include "KD.Operacions.Configuracio_B.h"
#include "Llistats.Dialegs.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>

namespace {

// The literals hold accented Spanish text, so they are decoded as UTF-8.
QString L(const char* text) { return QString::fromUtf8(text); }
QString T(int id, const char* defecte) { return tZ72TextosFinestra::Text(id, QString::fromUtf8(defecte)); }

constexpr TColor kColorMarcs = 0x00EA7500;
// Pixel height of one line of the option list; the running y in CreaPaginaOpcions advances by it.
constexpr int kFila = 24;

tZ72Marc* Marc(QWidget* pare, const char* nom, const QString& titol, const QRect& g)
{
    auto* m = new tZ72Marc(pare);
    m->setObjectName(L(nom));
    m->setGeometry(g);
    m->SetColorMarc(kColorMarcs);
    m->SetCaption(titol);
    return m;
}

// camp names the table column of the box. Boxes made with an empty camp have no column of their
// own: Carrega sets them from the row and ValorsEspecials writes their columns.
tZ72CheckBox* Check(QWidget* pare, const char* nom, const char* camp, const char* caption, int x, int y)
{
    auto* c = new tZ72CheckBox(pare);
    c->setObjectName(L(nom));
    c->CampTaula = L(camp);
    c->SetCaption(L(caption));
    c->move(x, y);
    c->AjustaAmplada();
    return c;
}

// Each option is a radio group with a single item, so the widgets do not exclude one another.
// OpcioTriada and PosaOpcions treat several of them as one choice.
tZ72RadioGroup* Opcio(QWidget* pare, const char* nom, const char* caption, int x, int y)
{
    auto* r = new tZ72RadioGroup(pare);
    r->setObjectName(L(nom));
    r->SetMostraTitol(false);
    r->SetAmagaMarcs(true);
    r->SetItems({L(caption)});
    r->setGeometry(x, y - 3, 340, 26);
    return r;
}

tZ72Edit* Edit(QWidget* pare, const char* nom, const char* camp, int longitud, tZ72TipusDada tipus, const QRect& g)
{
    auto* e = new tZ72Edit(pare);
    e->setObjectName(L(nom));
    e->CampTaula = L(camp);
    e->SetTipus(tipus);
    e->SetMaxLength(longitud);
    e->Longitud = longitud;
    // Only the position and width of g count; the height is the one the edit already has.
    e->setGeometry(g.x(), g.y(), g.width(), e->height());
    return e;
}

tZ72Label* Etiqueta(QWidget* pare, const QString& text, int x, int y, QWidget* buddy)
{
    auto* l = new tZ72Label(pare);
    l->SetCaption(text);
    l->move(x, y);
    l->setBuddy(buddy);
    return l;
}

// Returns the position of the first group that is selected, or -1 for none. With {RBEmbalatges,
// RBPagaments} and the second selected it returns 1, so the order of the list must match the
// option constants. Right after a click two groups can be selected at once and the first wins
// here, which is why the click handlers pass their own index to SeleccionaOpcio.
int OpcioTriada(const std::initializer_list<tZ72RadioGroup*>& grup)
{
    int i = 0;
    for (tZ72RadioGroup* r : grup) {
        if (r->ItemIndex() == 0)
            return i;
        ++i;
    }
    return -1;
}

// Selects the group at position parOpcio and clears the others; -1 clears them all. This is what
// undoes the earlier choice after a click.
void PosaOpcions(const std::initializer_list<tZ72RadioGroup*>& grup, int parOpcio)
{
    int i = 0;
    for (tZ72RadioGroup* r : grup)
        r->SetItemIndex(i++ == parOpcio ? 0 : -1);
}

QString SN(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

// Stored codes of the three sales combos, matched by position with the captions given in
// CreaPaginaOpcions: an entry added, removed or moved here needs the same change there. "K" is the
// configurable entry, the one that lets the user type a title.
const QStringList kVendes1 = {L("D"), L("F"), L("A"), L("C"), L("R"), L("B"), L("I"), L("K")};
const QStringList kVendes2 = {L("D"), L("F"), L("A"), L("V"), L("R"), L("B"), L("T"), L("I"), L("K")};
const QStringList kVendes12 = {L("R"), L("L"), L("@"), L("I"), L("K")};

}  // namespace

TKDEMCOF::TKDEMCOF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72DatosInicialesMFF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(L("KDEMCOF"));
    ColorMarcs = kColorMarcs;
    Dades = new tKDEMCO_B(this);
    // These callbacks tie the data object to the window: it asks for the write right, hands over
    // each row it loads and collects the values that the window computes.
    Dades->OnPotModificar = [this](bool) { return PotModificar(); };
    Dades->OnCarrega = [this](const QVariantMap& fila) { Carrega(fila); };
    Dades->OnValorsEspecials = [this] {
        // Marks that a save got as far as collecting the values; GravaModificacions checks it
        // before doing its work after a save.
        fGravat = true;
        return ValorsEspecials();
    };
    Dades->OnAvis = [this](const QString& m) { MostraMissatge(m, mtWarning, mbOK, 0, windowTitle(), bdAceptar); };
    // The earlier back end is fetched before it is replaced, as it could not be reached
    // afterwards. deleteLater leaves its destruction to the event loop.
    auto* anterior = BackEnd();
    SetBackEnd(Dades);
    if (anterior && anterior != Dades)
        anterior->deleteLater();
    CreaPaginaOpcions();
    CreaPaginaParametres();
}

void TKDEMCOF::CreaPaginaOpcions()
{
    QWidget* pagina = PanellPrincipal;
    auto* vendes = Marc(pagina, "MarcCVVendes", L("Campos Variables en las lineas de Ventas / Consumos"), QRect(13, 78, 450, 150));
    RGCVVendes = new tZ72RadioGroup(vendes);
    RGCVVendes->setObjectName(L("RGCVVendes"));
    RGCVVendes->SetMostraTitol(false);
    RGCVVendes->SetAmagaMarcs(true);
    RGCVVendes->SetColumns(2);
    RGCVVendes->SetItems({L("1"), L("1+2")});
    RGCVVendes->setGeometry(10, 18, 160, 28);
    // This rule changes nothing and returns 0, meaning no message. It still goes through Aplica,
    // because a change of mode alters which combos and titles are shown and enabled.
    RGCVVendes->OnClick = [this](tZ72RadioGroup*) { Aplica([](tKDEMCOEstat&) { return 0; }); };
    auto combo = [this, vendes](const char* nom, const QStringList& items, const QStringList& codis, const QRect& g) {
        auto* c = new tZ72ComboBox(vendes);
        c->setObjectName(L(nom));
        c->SetItems(items);
        c->SetItemsFitxer(codis);
        c->setGeometry(g);
        // activated is emitted for a choice by the user and not when code sets the index, so
        // painting the combo does not come back here.
        connect(c, &QComboBox::activated, this, [this] { Aplica([](tKDEMCOEstat&) { return 0; }); });
        return c;
    };
    ComboVendes1 = combo("ComboVendes1",
                         {L("Nº Documento"), L("Fecha"), L("Nº Almacén"), L("Cajas"), L("Precio Elim.Res"), L("Prec.B.Azucar."),
                          L("P.V.Divisa"), L("Configurable 1")},
                         kVendes1, QRect(80, 54, 150, 24));
    ComboVendes2 = combo("ComboVendes2",
                         {L("Nº Documento"), L("Fecha"), L("Nº Almacén"), L("Punto Verde"), L("Precio Elim.Res"),
                          L("Prec.B.Azucar."), L("Partida"), L("Valor Euros"), L("Configurable 2")},
                         kVendes2, QRect(80, 84, 150, 24));
    ComboVendes12 = combo("ComboVendes12",
                          {L("Referencia Proveedor"), L("Descripción Larga"), L("Fórmulas de Cálculo"), L("Números Fabricación"),
                           L("Configurable 1 + 2")},
                          kVendes12, QRect(80, 114, 150, 24));
    Etiqueta(vendes, L("Campo 1"), 10, 58, ComboVendes1);
    Etiqueta(vendes, L("Campo 2"), 10, 88, ComboVendes2);
    Etiqueta(vendes, L("Campo 1+2"), 10, 118, ComboVendes12);
    TitolVendes1 = Edit(vendes, "TitolVendes1", "", 15, tCaracter, QRect(300, 54, 140, 24));
    TitolVendes2 = Edit(vendes, "TitolVendes2", "", 15, tCaracter, QRect(300, 84, 140, 24));
    TitolVendes = Edit(vendes, "TitolVendes", "", 30, tCaracter, QRect(240, 114, 200, 24));
    for (tZ72Edit* e : {TitolVendes1, TitolVendes2, TitolVendes}) {
        e->Majuscules = false;
        // textEdited reacts to typing and not to setText, so loading the titles does not mark the
        // row as changed.
        connect(e, &QLineEdit::textEdited, this, [this] { Modifica(); });
    }
    LTitolVendes1 = Etiqueta(vendes, L("Título"), 245, 58, TitolVendes1);
    LTitolVendes2 = Etiqueta(vendes, L("Título"), 245, 88, TitolVendes2);
    LTitolVendes = Etiqueta(vendes, L("Título"), 240, 98, TitolVendes);

    auto* bloqueigs = Marc(pagina, "MarcBloquejos", L("Bloqueos mensuales"), QRect(13, 236, 450, 84));
    static const char* const mesos[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    for (int m = 0; m < 12; ++m) {
        const QByteArray nom = "Mes" + QByteArray::number(m + 1);
        const QByteArray camp = "I_BLOQ_M" + QByteArray::number(m + 1);
        auto* c = Check(bloqueigs, nom.constData(), camp.constData(), mesos[m], 12 + (m % 6) * 72, 24 + (m / 6) * 28);
        c->OnCheckedChanged = [this](tZ72CheckBox*) { Modifica(); };
        Mesos << c;
    }

    auto* general = Marc(pagina, "MarcOpcions", L("Opciones"), QRect(472, 78, 410, 560));
    ScrollBoxOpcions = new QScrollArea(general);
    ScrollBoxOpcions->setObjectName(L("ScrollBoxOpcions"));
    ScrollBoxOpcions->setFrameShape(QFrame::NoFrame);
    ScrollBoxOpcions->setGeometry(6, 20, 398, 534);
    // Created without a parent; setWidget at the end hands it to the scroll area, which then owns
    // it.
    auto* llista = new QWidget;
    llista->setObjectName(L("LlistaOpcions"));
    int y = 4;
    // Returns the current y and moves on one line: the first call gives 4, the next 28.
    const auto fila = [&]() {
        const int r = y;
        y += kFila;
        return r;
    };
    const auto simple = [&](const char* nom, const char* camp, const char* caption) {
        auto* c = Check(llista, nom, camp, caption, 6, fila());
        c->OnCheckedChanged = [this](tZ72CheckBox*) {
            if (!fMostrant)
                Aplica([](tKDEMCOEstat&) { return 0; });
        };
        return c;
    };
    // Places the box at y without advancing, so it shares its line with the first option of the
    // block. CBEmbSup and RBEmbalatges both start from y = 28, the box at x = 6 and the option at
    // x = 30.
    const auto grup = [&](const char* nom, tKDEMCOCaixa caixa) {
        auto* c = Check(llista, nom, "", "", 6, y);
        // The helper lambdas capture by reference because they run only while the page is being
        // built. The handlers outlive it, so they copy caixa and index.
        c->OnCheckedChanged = [this, caixa](tZ72CheckBox*) {
            if (!fMostrant)
                Aplica([caixa](tKDEMCOEstat& e) { return CanviCaixa(e, caixa, false); });
        };
        return c;
    };
    const auto opcio = [&](const char* nom, const char* caption, tKDEMCOCaixa caixa, int index) {
        auto* r = Opcio(llista, nom, caption, 30, fila());
        r->OnClick = [this, caixa, index](tZ72RadioGroup*) {
            if (!fMostrant)
                Aplica([caixa, index](tKDEMCOEstat& e) { return SeleccionaOpcio(e, caixa, index); });
        };
        return r;
    };
    CBPreClients = Check(llista, "CBPreClients", "I_PRECLI", "Gestión de Pre-Clientes", 6, fila());
    CBPreClients->OnCheckedChanged = [this](tZ72CheckBox*) {
        if (!fMostrant)
            Aplica([](tKDEMCOEstat&) { return 0; });
    };
    CBEmbSup = grup("CBEmbSup", tKDEMCOCaixa::EmbSup);
    RBEmbalatges = opcio("RBEmbalatges", "Embalajes y Transportes", tKDEMCOCaixa::EmbSup, kEmbalatges);
    RBPagaments = opcio("RBPagaments", "Suplidos y Retenciones I.R.P.F.", tKDEMCOCaixa::EmbSup, kPagaments);
    CBTallesColors = simple("CBTallesColors", "I_TALL_COL", "Tallas y Colores");
    CBMultimagatzem = Check(llista, "CBMultimagatzem", "I_MULTIALM", "Multialmacén", 6, fila());
    CBMultimagatzem->OnCheckedChanged = [this](tZ72CheckBox*) {
        if (fMostrant)
            return;
        // Looks for document lines with a warehouse only when the option is being switched off
        // during an edit. fRegles still holds the state from before the click, since Aplica has
        // not read the controls yet; moving this test into the rule would lose the old value.
        const bool linies = fRegles.Multimagatzem && !CBMultimagatzem->Checked() && Estat() == etModificant && ExisteixGLOB()
                            && LiniesAmbMagatzem(*GLOB().ThreadPrincipal);
        Aplica([linies](tKDEMCOEstat& e) { return CanviCaixa(e, tKDEMCOCaixa::Multimagatzem, linies); });
    };
    CBAdicNFab = grup("CBAdicNFab", tKDEMCOCaixa::AdicNFab);
    RBCodisAddicionals = opcio("RBCodisAddicionals", "Códigos Adicionales", tKDEMCOCaixa::AdicNFab, kCodisAddicionals);
    RBNumerosFabricacio = opcio("RBNumerosFabricacio", "Números de Fabricación", tKDEMCOCaixa::AdicNFab, kNumerosFabricacio);
    RBTracabilitat = opcio("RBTracabilitat", "Trazabilidad / Lotes y Caducidad", tKDEMCOCaixa::AdicNFab, kTracabilitat);
    CBSeccionsAddicionals = simple("CBSeccionsAddicionals", "I_SEC_ADI", "Secciones Adicionales");
    CBMultiLin = simple("CBMultiLin", "I_MULTILIN", "Descripción Multilinea");
    CBCaixes = Check(llista, "CBCaixes", "I_CAN_CAJ", "Cantidades y Cajas", 6, fila());
    CBCaixes->OnCheckedChanged = [this](tZ72CheckBox*) {
        if (!fMostrant)
            Aplica([](tKDEMCOEstat& e) { return CanviCaixa(e, tKDEMCOCaixa::Caixes); });
    };
    CBCarnicsBEnsucradesCanonDigital = grup("CBCarnicsBEnsucradesCanonDigital", tKDEMCOCaixa::Carnics);
    RBCarnics = opcio("RBCarnics", "Subproductos Cárnicos", tKDEMCOCaixa::Carnics, kCarnics);
    RBEnsucrades = opcio("RBEnsucrades", "Bebidas Azucaradas", tKDEMCOCaixa::Carnics, kEnsucrades);
    RBCanonDigital = opcio("RBCanonDigital", "Canon Digital", tKDEMCOCaixa::Carnics, kCanonDigital);
    CBPreusEsp = simple("CBPreusEsp", "I_PREC_ESP", "Precios Especiales");
    CBArticBarem = simple("CBArticBarem", "I_ART_BAR", "Precio de Venta con Baremo");
    const auto iva = [&](const char* nom, const char* camp, const char* caption) {
        // The three VAT boxes share one rule, which works on the whole state and needs no index.
        // CanviIVAInclos has no message to give, so the wrapper returns 0.
        auto* c = Check(llista, nom, camp, caption, 6, fila());
        c->OnCheckedChanged = [this](tZ72CheckBox*) {
            if (!fMostrant)
                Aplica([](tKDEMCOEstat& e) { CanviIVAInclos(e); return 0; });
        };
        return c;
    };
    CBIVAIncPV1 = iva("CBIVAIncPV1", "I_IVA_INC", "IVA Incluido en Precio de Venta 1");
    CBIVAIncPV2 = iva("CBIVAIncPV2", "I_IVA_INC2", "IVA Incluido en Precio de Venta 2");
    CBIVAIncPV3 = iva("CBIVAIncPV3", "I_IVA_INC3", "IVA Incluido en Precio de Venta 3");
    CBMultiPtVerd = grup("CBMultiPtVerd", tKDEMCOCaixa::MultiPtVerd);
    RBMultidivisa = opcio("RBMultidivisa", "Multidivisa", tKDEMCOCaixa::MultiPtVerd, kMultidivisa);
    RBPuntVerd = opcio("RBPuntVerd", "Punto Verde", tKDEMCOCaixa::MultiPtVerd, kPuntVerd);
    CBPV3 = grup("CBPV3", tKDEMCOCaixa::PV3);
    RBPV3Departament = new tZ72RadioGroup(llista);
    RBPV3Departament->setObjectName(L("RBPV3Departament"));
    RBPV3Departament->SetMostraTitol(false);
    RBPV3Departament->SetAmagaMarcs(true);
    RBPV3Departament->SetItems({L("Descuento sobre PV3 por Departamento"), L("Descuento sobre PV3 por Margen")});
    RBPV3Departament->setGeometry(30, y - 3, 340, 2 * kFila);
    // This group holds two items and takes two lines, so y advances twice.
    y += 2 * kFila;
    RBPV3Departament->OnClick = [this](tZ72RadioGroup* r) {
        // The chosen index is copied before Aplica runs, so the rule works with what the user
        // picked and not with what a repaint leaves in the control.
        if (!fMostrant)
            Aplica([i = r->ItemIndex()](tKDEMCOEstat& e) { return SeleccionaOpcio(e, tKDEMCOCaixa::PV3, i); });
    };
    CBIdiomes = Check(llista, "CBIdiomes", "I_IDIOMAS", "Idiomas", 6, fila());
    CBIdiomes->OnCheckedChanged = [this](tZ72CheckBox*) {
        if (!fMostrant)
            Aplica([](tKDEMCOEstat&) { return 0; });
    };
    CBImatges = simple("CBImatges", "I_IMAGENES", "Imágenes y Documentos Anexos en los Ficheros");
    CBGestioRegistres = simple("CBGestioRegistres", "I_GEST_REG", "Gestión de Registros");
    // The scroll range comes from this size, so it is set after the last line is placed. The 26
    // lines end at y = 628 and the list is 632 high.
    llista->resize(380, y + 4);
    ScrollBoxOpcions->setWidget(llista);
}

void TKDEMCOF::CreaPaginaParametres()
{
    Parametres = new QWidget;
    Parametres->setObjectName(L("Parametres"));
    Parametres->setAutoFillBackground(true);
    // insertTab takes over the page, which was created without a parent.
    PageControl->insertTab(1, Parametres, L("Parámetros"));
    QWidget* p = Parametres;

    auto* decimals = Marc(p, "MarcDecimals", L("Decimales"), QRect(10, 10, 300, 120));
    NDecimals = Edit(decimals, "NDecimals", "I_DEC_CANT", 1, tNumericPositiu, QRect(220, 24, 40, 24));
    Etiqueta(decimals, L("Decimales Cantidad"), 10, 27, NDecimals);
    NDecimalsPU = Edit(decimals, "NDecimalsPU", "I_DEC_PREC", 1, tNumericPositiu, QRect(220, 54, 40, 24));
    Etiqueta(decimals, L("Decimales en Precios Unitarios"), 10, 57, NDecimalsPU);
    NDecimals->OnValida = [this](tZ72Edit*, QString& v, bool missatges) {
        const int r = ValidaDecimals(v);
        if (r && missatges)
            Avisa(r);
        return r == 0;
    };
    // Changes other controls besides checking its own value: the outcome decides whether the three
    // VAT boxes can be used. LlegeixEstat comes first so that the rule sees the current controls,
    // and the value goes back to fRegles after the check because ValidaDecimalsPU may adjust it.
    NDecimalsPU->OnValida = [this](tZ72Edit*, QString& v, bool missatges) {
        LlegeixEstat();
        const int r = ValidaDecimalsPU(fRegles, v);
        fRegles.DecimalsPU = v;
        // The previous value is restored and not simply set to false, because a validation can run
        // while the window is already being painted.
        const bool mostrant = fMostrant;
        fMostrant = true;
        for (tZ72CheckBox* c : {CBIVAIncPV1, CBIVAIncPV2, CBIVAIncPV3}) {
            // When the rule rules out prices with VAT included, the boxes are unticked as well as
            // disabled, so a hidden tick cannot be saved.
            c->setEnabled(fRegles.IVAInclosActiu && PotModificar());
            if (!fRegles.IVAInclosActiu)
                c->SetChecked(false);
        }
        fMostrant = mostrant;
        if (r && missatges)
            Avisa(r);
        return r == 0;
    };
    CBIVACaixa = Check(decimals, "CBIVACaixa", "I_IVA_CAJA", "IVA Caja", 10, 88);

    auto* deps = Marc(p, "MarcDepartaments", L("Departamentos Especiales"), QRect(10, 138, 300, 120));
    DepEmb = Edit(deps, "DepEmb", "I_DEP_EMB", 1, tCaracter, QRect(220, 24, 40, 24));
    Etiqueta(deps, L("Departamento Embalajes"), 10, 27, DepEmb);
    DepTrans = Edit(deps, "DepTrans", "I_DEP_TRA", 1, tCaracter, QRect(220, 54, 40, 24));
    Etiqueta(deps, L("Departamento Transportes"), 10, 57, DepTrans);
    DepSupl = Edit(deps, "DepSupl", "I_DEP_SUP", 1, tCaracter, QRect(220, 84, 40, 24));
    Etiqueta(deps, L("Departamento Suplidos"), 10, 87, DepSupl);

    auto* comptab = Marc(p, "MarcContabilizacion", L("Contabilización"), QRect(10, 266, 300, 354));
    RGDataAss = new tZ72RadioGroup(comptab);
    RGDataAss->setObjectName(L("RGDataAss"));
    RGDataAss->SetCaption(L("Fecha Asientos"));
    RGDataAss->SetItems({L("  Fecha Contabilización"), L("  Fecha Emis./Recep. Doc.")});
    RGDataAss->SetItemsFitxer({L("C"), L("D")});
    RGDataAss->CampTaula = L("I_CNT_FECH");
    RGDataAss->setGeometry(10, 20, 280, 80);
    RGDesti = new tZ72RadioGroup(comptab);
    RGDesti->setObjectName(L("RGDesti"));
    RGDesti->SetCaption(L("Destino"));
    RGDesti->SetItems({L("  Programa DRAVIK"), L("  Archivo de Datos")});
    RGDesti->SetItemsFitxer({L(""), L("A")});
    RGDesti->CampTaula = L("I_CNT_DST");
    RGDesti->setGeometry(10, 106, 280, 80);
    CBGravaFacV = Check(comptab, "CBGravaFacV", "", "Grabar Facturas", 10, 194);
    CBGravaFacC = Check(comptab, "CBGravaFacC", "", "  Compras", 180, 194);
    CBGravaRebV = Check(comptab, "CBGravaRebV", "", "Grabar Recibos", 10, 220);
    CBGravaRebC = Check(comptab, "CBGravaRebC", "", "  Pagos", 180, 220);
    CBEnvVencVen = Check(comptab, "CBEnvVencVen", "", "Grabar Vencimientos", 10, 246);
    CBEnvVencCmp = Check(comptab, "CBEnvVencCmp", "", "  Compras", 180, 246);
    // The three purchase boxes get no handler: ObraTaules disables them, and they just carry their
    // loaded value back to ValorsEspecials.
    for (tZ72CheckBox* c : {CBGravaFacV, CBGravaRebV, CBEnvVencVen})
        c->OnCheckedChanged = [this](tZ72CheckBox*) { Modifica(); };
    CBCntNDep = Check(comptab, "CBCntNDep", "I_CNT_NDEP", "Nº Departamento", 10, 276);
    CBPrefixNFac = Check(comptab, "CBPrefixNFac", "", "Prefijo Nº Factura", 10, 302);
    CBSerieFac = Check(comptab, "CBSerieFac", "", "Serie Factura", 10, 326);
    CBCntNDep->OnCheckedChanged = [this](tZ72CheckBox*) {
        // RefrescaReixaDepartaments, like the two rules after it, reports nothing, so the wrapper
        // returns 0 and Aplica shows no message.
        if (!fMostrant)
            Aplica([](tKDEMCOEstat& e) { RefrescaReixaDepartaments(e); return 0; });
    };
    CBPrefixNFac->OnCheckedChanged = [this](tZ72CheckBox*) {
        if (!fMostrant)
            Aplica([](tKDEMCOEstat& e) { CanviPrefixNFac(e); return 0; });
    };
    CBSerieFac->OnCheckedChanged = [this](tZ72CheckBox*) {
        if (!fMostrant)
            Aplica([](tKDEMCOEstat& e) { CanviSerieFac(e); return 0; });
    };

    // Both account grids share this set-up. Column 0 is a caption and cannot be edited. In the
    // department grid column 2, the sales account, can be edited when the rules allow that row; in
    // the general grid it is rows 3 to 5, the sales ones.
    auto propietats = [this](tZ72StringGrid* g, bool departaments) {
        g->OnObtePropietatsCelda = [this, g, departaments](tZ72GridAbstracte*, int col, int fila,
                                                           tZ72GridPropietatsCelda& pr) {
            pr.Visible = true;
            pr.Enabled = true;
            pr.AmpladaAutomatica = col == 0;
            if (col == 0) {
                pr.Editable = false;
                pr.Tipus = tCaracter;
            } else {
                pr.Tipus = tSubcompte;
                pr.Longitud = 8;
                pr.PintarZero = false;
                if (departaments)
                    pr.Editable = col == 2 && CelaDepartamentEditable(fRegles, fila) && g->isEnabled();
                else
                    pr.Editable = fila >= 3 && PotModificar();
            }
            const bool inactiu = !pr.Editable;
            // The background follows the same flag that decides editing, so a cell cannot look
            // open and be closed.
            if (ExisteixGLOB())
                pr.ColorFons = inactiu ? TColor(GLOB().InactiuFonsColor) : TColor(GLOB().EdicioFonsColor);
        };
        // Any value is accepted; the callback is used to mark the row as changed.
        g->OnValidaCell = [this](tZ72StringGrid*, int, int, QString&, bool) {
            Modifica();
            return true;
        };
    };
    auto* sbc = Marc(p, "MarcSubcuentas", L("Subcuentas Contabilización"), QRect(320, 10, 330, 200));
    SbcComptab = new tZ72StringGrid(sbc);
    SbcComptab->setObjectName(L("SbcComptab"));
    SbcComptab->setGeometry(10, 22, 310, 170);
    SbcComptab->SetColCount(2);
    // One row for each column name in ColumnesSubcomptesComptables; Carrega and ValorsEspecials
    // walk both with the same index.
    SbcComptab->SetRowCount(6);
    SbcComptab->SetFixedRows(0);
    SbcComptab->SetDefaultRowHeight(22);
    SbcComptab->SetColWidths(0, 200);
    SbcComptab->SetColWidths(1, 90);
    propietats(SbcComptab, false);

    auto* deps2 = Marc(p, "MarcSubcuentasDepart", L("Subcuentas Departamentos"), QRect(320, 216, 330, 270));
    SbcDepart = new tZ72StringGrid(deps2);
    SbcDepart->setObjectName(L("SbcDepart"));
    SbcDepart->setGeometry(10, 22, 310, 240);
    // Caption, purchase account and sales account, for departments 0 to 9. The last two columns
    // match Subcomptes[i][0] and Subcomptes[i][1].
    SbcDepart->SetColCount(3);
    SbcDepart->SetRowCount(10);
    SbcDepart->SetFixedRows(0);
    SbcDepart->SetDefaultRowHeight(22);
    SbcDepart->SetColWidths(0, 110);
    SbcDepart->SetColWidths(1, 90);
    SbcDepart->SetColWidths(2, 90);
    propietats(SbcDepart, true);
    // Enter in the last cell saves.
    SbcDepart->OnPolsatINTROUltimaCasella = [this](tZ72StringGrid*) { BotoFINClick(); };

    auto* idiomes = Marc(p, "MarcIdiomes", L("Nombre &Idiomas"), QRect(660, 10, 220, 220));
    MarcIdiomes = idiomes;
    // Names and columns are numbered from 1, so i = 0 is Idioma1 with I_IDIOMA1. The order in
    // Idiomes matters: GravaModificacions takes the first one as the name that has to be filled
    // in.
    for (int i = 0; i < 6; ++i) {
        const QByteArray nom = "Idioma" + QByteArray::number(i + 1);
        const QByteArray camp = "I_IDIOMA" + QByteArray::number(i + 1);
        auto* e = Edit(idiomes, nom.constData(), camp.constData(), 10, tCaracter, QRect(90, 24 + i * 30, 120, 24));
        e->Majuscules = false;
        Etiqueta(idiomes, L("Idioma %1").arg(i + 1), 10, 27 + i * 30, e);
        Idiomes << e;
    }
}

void TKDEMCOF::FormCreate()
{
    tZ72DatosInicialesMFF::FormCreate();
    NoMostrarPestanyesCampsExtra = true;
    fTallesiColorsModificats = false;
    PosaUltimControl(TitolVendes);
    CarregaIdioma();
}

// Sets all texts that depend on the language, including the row captions of both account grids, so
// it can run again after a change of language. It ends with ColocaControls because new texts have
// new widths.
void TKDEMCOF::CarregaIdioma()
{
    tZ72DatosInicialesMFF::CarregaIdioma();
    fTextos.Aplica();
    setWindowTitle(T(24369, "Definir Operaciones"));
    if (TitolFitxer) {
        TitolFitxer->setText(T(OperacioOpcionsEmpresa, "Opciones y Parámetros"));
        TitolFitxer->adjustSize();
    }
    if (PageControl && Mant) {
        PageControl->setTabText(PageControl->indexOf(Mant), T(24381, "Opciones"));
        if (Parametres)
            PageControl->setTabText(PageControl->indexOf(Parametres), T(24382, "Parámetros"));
    }
    if (SbcDepart)
        for (int n = 0; n < 10; ++n)
            SbcDepart->SetCells(0, n, T(24396, "Departamento") + L(" ") + QString::number(n));
    if (SbcComptab) {
        static const char* const noms[] = {"I.V.A. Soportado", "I.R.P.F. Compras", "Retención Alquileres Compras",
                                           "I.V.A. Repercutido", "I.R.P.F. Ventas", "Retención Alquileres Ventas"};
        for (int r = 0; r < 6; ++r)
            SbcComptab->SetCells(0, r, T(24400 + r, noms[r]));
    }
    ColocaControls();
}

void TKDEMCOF::ColocaControls()
{
    tZ72DatosInicialesMFF::ColocaControls();
    // Keeps the right edge of the title within x = 950, but never pushes its left edge below 0.
    if (TitolFitxer && TitolFitxer->geometry().right() > 950)
        TitolFitxer->move(qMax(0, 950 - TitolFitxer->width()), TitolFitxer->y());
    if (!PanellPrincipal || !ScrollBoxOpcions)
        return;
    // The panel takes the page's height; the option list grows or shrinks with it.
    if (Mant && Mant->height() - PanellPrincipal->y() - 4 > PanellPrincipal->height())
        PanellPrincipal->resize(PanellPrincipal->width(), Mant->height() - PanellPrincipal->y() - 4);
    QWidget* marc = ScrollBoxOpcions->parentWidget();
    // The height wanted is the whole list plus 30 pixels for the frame, so on a tall window the
    // frame ends with the list and leaves no empty space.
    const int desitjat = ScrollBoxOpcions->widget() ? ScrollBoxOpcions->widget()->height() + 30 : 560;
    // Takes the space left in the panel, at least 200 and at most what the list wants. With a
    // panel 600 high and the frame at y = 78 there are 514 pixels, less than the 662 wanted, so
    // the frame gets 514 and the scroll area 488.
    const int alt = qBound(200, PanellPrincipal->height() - marc->y() - 8, desitjat);
    marc->resize(marc->width(), alt);
    ScrollBoxOpcions->resize(ScrollBoxOpcions->width(), alt - 26);
}

// Without the global object there is no user to ask about and editing is allowed; a supervisor can
// always edit. The const_cast is there because TeDretModificar is not const.
bool TKDEMCOF::PotModificar() const
{
    if (!ExisteixGLOB())
        return true;
    if (GLOB().EsSupervisor())
        return true;
    return const_cast<TKDEMCOF*>(this)->TeDretModificar();
}

void TKDEMCOF::ObraTaules()
{
    // The base class runs first; the enabled states set below go on top of whatever it leaves.
    tZ72DatosInicialesMFF::ObraTaules();
    const bool dret = PotModificar();
    for (QWidget* w : {static_cast<QWidget*>(CBGravaFacC), static_cast<QWidget*>(CBGravaRebC),
                       static_cast<QWidget*>(CBEnvVencCmp)})
        w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(RGCVVendes), static_cast<QWidget*>(CBEmbSup), static_cast<QWidget*>(CBAdicNFab),
                       static_cast<QWidget*>(CBCarnicsBEnsucradesCanonDigital), static_cast<QWidget*>(CBMultiPtVerd),
                       static_cast<QWidget*>(CBPV3), static_cast<QWidget*>(CBSerieFac), static_cast<QWidget*>(CBPrefixNFac),
                       static_cast<QWidget*>(CBGravaFacV), static_cast<QWidget*>(CBGravaRebV),
                       static_cast<QWidget*>(CBEnvVencVen)})
        w->setEnabled(dret);
    // The pre-client option is locked once there are pre-clients. The query needs an open company
    // connection; without one the box stays as it was.
    if (ExisteixGLOB() && GLOB().ThreadPrincipal->ConnexioEmpresa().Connected())
        CBPreClients->setEnabled(dret && !HiHaPreClients(*GLOB().ThreadPrincipal));
    // Comes after the loop above because some of those controls, such as RGCVVendes, also depend
    // on the rules and not only on the user's right.
    MostraEstat();
    RefrescaBotonsSegonsPosicio();
}

// Builds a fresh rule state from the stored row, shows it and records the values to compare with
// later. The order counts: fRegles must be complete before MostraEstat, and the controls must be
// painted before ValorsEspecials reads them.
void TKDEMCOF::Carrega(const QVariantMap& f)
{
    const auto si = [&f](const char* c) { return EsSi(f.value(QLatin1String(c)).toString()); };
    const auto text = [&f](const char* c) { return f.value(QLatin1String(c)).toString(); };
    tKDEMCOEstat e;
    e.PotModificar = PotModificar();
    // Each block keeps one option, so the first flag found wins: a row with both I_EMB_TRA and
    // I_SUP_IRPF set loads as kEmbalatges. With no flag set the option is -1 and the block's box
    // is unticked.
    e.OpcioEmbSup = si("I_EMB_TRA") ? kEmbalatges : si("I_SUP_IRPF") ? kPagaments : -1;
    e.EmbSup = e.OpcioEmbSup >= 0;
    e.OpcioAdicNFab = si("I_COD_ADI") ? kCodisAddicionals : si("I_NUM_FAB") ? kNumerosFabricacio : si("I_TRAZABI") ? kTracabilitat : -1;
    e.AdicNFab = e.OpcioAdicNFab >= 0;
    e.OpcioCarnics = si("I_S_CARNIC") ? kCarnics : si("I_AZUCAR") ? kEnsucrades : si("I_CANONDIG") ? kCanonDigital : -1;
    e.Carnics = e.OpcioCarnics >= 0;
    e.OpcioMultiPtVerd = si("I_MULTIDIV") ? kMultidivisa : si("I_P_VERDE") ? kPuntVerd : -1;
    e.MultiPtVerd = e.OpcioMultiPtVerd >= 0;
    e.Multimagatzem = si("I_MULTIALM");
    e.Caixes = si("I_CAN_CAJ");
    e.DtoPV3 = text("I_DTO_PV3").trimmed();
    e.PV3 = !e.DtoPV3.isEmpty();
    e.Decimals = text("I_DEC_CANT").trimmed().isEmpty() ? L("0") : text("I_DEC_CANT").trimmed();
    e.DecimalsPU = text("I_DEC_PREC").trimmed();
    // Unit prices with 4 or more decimals exclude prices with VAT included: with "4" stored, the
    // three flags load as false whatever the row says.
    const bool quatre = e.DecimalsPU.toInt() >= 4;
    e.IVAInclos[0] = si("I_IVA_INC") && !quatre;
    e.IVAInclos[1] = si("I_IVA_INC2") && !quatre;
    e.IVAInclos[2] = si("I_IVA_INC3") && !quatre;
    e.IVAInclosActiu = !quatre && e.PotModificar;
    e.CntNDep = si("I_CNT_NDEP");
    // One column holds both choices, "P" for the prefix and "S" for the series, so at most one of
    // the two boxes loads ticked.
    e.PrefixNFac = text("I_CNT_PREF") == QLatin1String("P");
    e.SerieFac = text("I_CNT_PREF") == QLatin1String("S");
    e.Idiomes = si("I_IDIOMAS");
    // Purchases and sales follow the same scheme. A code in CV12 means that the two fields are
    // joined, and CV1 and CV2 are then ignored. Purchases have no controls in this window, so
    // their values stay in fRegles until they are written back.
    for (auto [cv, prefix] : {std::pair{&e.Compres, "I_COM_"}, std::pair{&e.Vendes, "I_VEN_"}}) {
        const QString p = QLatin1String(prefix);
        cv->Camp12 = f.value(p + L("CV12")).toString().trimmed();
        cv->Mode12 = !cv->Camp12.isEmpty();
        cv->Camp1 = cv->Mode12 ? QString() : f.value(p + L("CV1")).toString().trimmed();
        cv->Camp2 = cv->Mode12 ? QString() : f.value(p + L("CV2")).toString().trimmed();
    }
    e.DepEmb = text("I_DEP_EMB").trimmed();
    e.DepTrans = text("I_DEP_TRA").trimmed();
    e.DepSupl = text("I_DEP_SUP").trimmed();
    for (int i = 0; i < 10; ++i) {
        e.Subcomptes[i][0] = TextSubcompte(f.value(L("I_SCCOMP%1").arg(i)), false);
        e.Subcomptes[i][1] = TextSubcompte(f.value(L("I_SCVENT%1").arg(i)), false);
    }
    // The department grid opens to a user with write access in two cases: none of the three
    // invoice options is set, or the packaging and disbursements block has an option chosen.
    e.ReixaDepartamentsActiva = e.PotModificar && ((!e.CntNDep && !e.SerieFac && !e.PrefixNFac) || (e.EmbSup && e.OpcioEmbSup >= 0));
    fRegles = e;
    RefrescaTot(fRegles);

    // Raised because ticking the boxes below calls Modifica, which would turn a plain load into an
    // edit.
    fMostrant = true;
    QString t, t1, t2;
    DesempaquetaTitols(text("I_VEN_CV12"), text("I_VEN_TIT"), t, t1, t2);
    TitolVendes->setText(t);
    TitolVendes1->setText(t1);
    TitolVendes2->setText(t2);
    DesempaquetaTitols(text("I_COM_CV12"), text("I_COM_TIT"), fTitolCompres, fTitolCompres1, fTitolCompres2);
    CBGravaFacV->SetChecked(ComptabilitzaVenda(text("I_CNT_GFAC")));
    CBGravaFacC->SetChecked(ComptabilitzaCompra(text("I_CNT_GFAC")));
    CBGravaRebV->SetChecked(ComptabilitzaVenda(text("I_CNT_GREB")));
    CBGravaRebC->SetChecked(ComptabilitzaCompra(text("I_CNT_GREB")));
    CBEnvVencVen->SetChecked(ComptabilitzaVenda(text("I_CNT_VEN")));
    CBEnvVencCmp->SetChecked(ComptabilitzaCompra(text("I_CNT_VEN")));
    const QStringList columnes = ColumnesSubcomptesComptables();
    for (int r = 0; r < 6; ++r)
        SbcComptab->SetCells(1, r, TextSubcompte(f.value(columnes.at(r)), true));
    // Must be lowered before MostraEstat, which returns at once while the flag is up.
    fMostrant = false;
    MostraEstat();
    // The reference comes from the controls just painted and not from the row, so a later
    // difference means a change made in the window and not another way of writing the same value.
    fEspecialsCarregats = ValorsEspecials();
    fTallesiColorsModificats = false;
}

void TKDEMCOF::NotificacioLecturaRegistre()
{
    tZ72DatosInicialesMFF::NotificacioLecturaRegistre();
    // Paints the rule state over what the base class has just put in the controls.
    MostraEstat();
}

// Copies the controls into fRegles, overwriting it in place. Compres, IVAInclosActiu and
// ReixaDepartamentsActiva have no control to be read from and keep their value, so starting from
// an empty state here would lose them.
void TKDEMCOF::LlegeixEstat()
{
    tKDEMCOEstat& e = fRegles;
    e.PotModificar = PotModificar();
    e.EmbSup = CBEmbSup->Checked();
    e.OpcioEmbSup = OpcioTriada({RBEmbalatges, RBPagaments});
    e.AdicNFab = CBAdicNFab->Checked();
    e.OpcioAdicNFab = OpcioTriada({RBCodisAddicionals, RBNumerosFabricacio, RBTracabilitat});
    e.Carnics = CBCarnicsBEnsucradesCanonDigital->Checked();
    e.OpcioCarnics = OpcioTriada({RBCarnics, RBEnsucrades, RBCanonDigital});
    e.MultiPtVerd = CBMultiPtVerd->Checked();
    e.OpcioMultiPtVerd = OpcioTriada({RBMultidivisa, RBPuntVerd});
    e.Multimagatzem = CBMultimagatzem->Checked();
    e.Caixes = CBCaixes->Checked();
    e.PV3 = CBPV3->Checked();
    e.DtoPV3 = RBPV3Departament->ItemIndex() == 0 ? L("D") : RBPV3Departament->ItemIndex() == 1 ? L("M") : QString();
    e.IVAInclos[0] = CBIVAIncPV1->Checked();
    e.IVAInclos[1] = CBIVAIncPV2->Checked();
    e.IVAInclos[2] = CBIVAIncPV3->Checked();
    e.Decimals = NDecimals->text().trimmed();
    e.DecimalsPU = NDecimalsPU->text().trimmed();
    e.CntNDep = CBCntNDep->Checked();
    e.PrefixNFac = CBPrefixNFac->Checked();
    e.SerieFac = CBSerieFac->Checked();
    e.Idiomes = CBIdiomes->Checked();
    e.Vendes.Mode12 = RGCVVendes->ItemIndex() == 1;
    // Only the codes of the active mode are kept: with 1+2 selected the two single codes become
    // empty, and otherwise the joined one does.
    e.Vendes.Camp1 = e.Vendes.Mode12 ? QString() : ComboVendes1->ValorFitxer();
    e.Vendes.Camp2 = e.Vendes.Mode12 ? QString() : ComboVendes2->ValorFitxer();
    e.Vendes.Camp12 = e.Vendes.Mode12 ? ComboVendes12->ValorFitxer() : QString();
    e.DepEmb = DepEmb->text().trimmed();
    e.DepTrans = DepTrans->text().trimmed();
    e.DepSupl = DepSupl->text().trimmed();
    for (int i = 0; i < 10; ++i) {
        e.Subcomptes[i][0] = SbcDepart->Cells(1, i).trimmed();
        e.Subcomptes[i][1] = SbcDepart->Cells(2, i).trimmed();
    }
}

// Writes fRegles to the controls and sets what is enabled and visible. The flag does more than
// avoid repeated work: a handler running halfway would call LlegeixEstat, and controls not yet
// painted would overwrite the state being shown.
void TKDEMCOF::MostraEstat()
{
    if (fMostrant)
        return;
    fMostrant = true;
    const tKDEMCOEstat& e = fRegles;
    CBEmbSup->SetChecked(e.EmbSup);
    PosaOpcions({RBEmbalatges, RBPagaments}, e.EmbSup ? e.OpcioEmbSup : -1);
    CBAdicNFab->SetChecked(e.AdicNFab);
    PosaOpcions({RBCodisAddicionals, RBNumerosFabricacio, RBTracabilitat}, e.AdicNFab ? e.OpcioAdicNFab : -1);
    CBCarnicsBEnsucradesCanonDigital->SetChecked(e.Carnics);
    PosaOpcions({RBCarnics, RBEnsucrades, RBCanonDigital}, e.Carnics ? e.OpcioCarnics : -1);
    CBMultiPtVerd->SetChecked(e.MultiPtVerd);
    PosaOpcions({RBMultidivisa, RBPuntVerd}, e.MultiPtVerd ? e.OpcioMultiPtVerd : -1);
    CBMultimagatzem->SetChecked(e.Multimagatzem);
    CBCaixes->SetChecked(e.Caixes);
    CBPV3->SetChecked(e.PV3);
    // An "M" selects the second item; any other value, even an empty one, shows the first while
    // the block is ticked.
    RBPV3Departament->SetItemIndex(!e.PV3 ? -1 : e.DtoPV3 == QLatin1String("M") ? 1 : 0);
    const bool dret = PotModificar();
    tZ72CheckBox* iva[] = {CBIVAIncPV1, CBIVAIncPV2, CBIVAIncPV3};
    for (int i = 0; i < 3; ++i) {
        iva[i]->SetChecked(e.IVAInclos[i]);
        iva[i]->setEnabled(dret && e.IVAInclosActiu && e.DecimalsPU.toInt() < 4);
    }
    // Written only when it differs and is not empty, so that a repaint does not disturb the field
    // for nothing.
    if (NDecimalsPU->text().trimmed() != e.DecimalsPU && !e.DecimalsPU.isEmpty())
        NDecimalsPU->setText(e.DecimalsPU);
    CBPrefixNFac->SetChecked(e.PrefixNFac);
    CBSerieFac->SetChecked(e.SerieFac);
    RGCVVendes->SetItemIndex(e.Vendes.Mode12 ? 1 : 0);
    ComboVendes1->SetValorFitxer(e.Vendes.Camp1);
    ComboVendes2->SetValorFitxer(e.Vendes.Camp2);
    ComboVendes12->SetValorFitxer(e.Vendes.Camp12);
    // The combos of the inactive mode are left with no selection, so no old choice stays in sight.
    if (e.Vendes.Mode12) {
        ComboVendes1->setCurrentIndex(-1);
        ComboVendes2->setCurrentIndex(-1);
    } else {
        ComboVendes12->setCurrentIndex(-1);
    }
    const tKDEMCOHabilitacio h = HabilitacioCampsVariables(e);
    RGCVVendes->setEnabled(h.SelectorVendes);
    ComboVendes1->setEnabled(h.Vendes1);
    ComboVendes2->setEnabled(h.Vendes2);
    ComboVendes12->setEnabled(h.Vendes12);
    // A title belongs to the configurable code "K". With Camp1 = "K" the first title can be
    // edited; with "D" it is disabled and, further down, cleared.
    const bool k1 = !e.Vendes.Mode12 && e.Vendes.Camp1 == QLatin1String("K");
    const bool k2 = !e.Vendes.Mode12 && e.Vendes.Camp2 == QLatin1String("K");
    const bool k12 = e.Vendes.Mode12 && e.Vendes.Camp12 == QLatin1String("K");
    for (QWidget* w : {static_cast<QWidget*>(TitolVendes1), static_cast<QWidget*>(LTitolVendes1),
                       static_cast<QWidget*>(TitolVendes2), static_cast<QWidget*>(LTitolVendes2)})
        w->setVisible(!e.Vendes.Mode12);
    TitolVendes->setVisible(e.Vendes.Mode12);
    LTitolVendes->setVisible(e.Vendes.Mode12);
    TitolVendes1->setEnabled(dret && k1);
    TitolVendes2->setEnabled(dret && k2);
    TitolVendes->setEnabled(dret && k12);
    // Clearing the title of a field that is no longer configurable keeps old text out of I_VEN_TIT
    // at the next save.
    if (!k1)
        TitolVendes1->clear();
    if (!k2)
        TitolVendes2->clear();
    if (!k12)
        TitolVendes->clear();
    DepEmb->setText(e.DepEmb);
    DepTrans->setText(e.DepTrans);
    DepSupl->setText(e.DepSupl);
    // The packaging and transport departments depend on one option of the block and the
    // disbursements department on the other.
    DepEmb->setEnabled(dret && e.EmbSup && e.Embalatges());
    DepTrans->setEnabled(dret && e.EmbSup && e.Embalatges());
    DepSupl->setEnabled(dret && e.EmbSup && e.Pagaments());
    for (int i = 0; i < 10; ++i) {
        SbcDepart->SetCells(1, i, e.Subcomptes[i][0]);
        SbcDepart->SetCells(2, i, e.Subcomptes[i][1]);
    }
    SbcDepart->setEnabled(e.ReixaDepartamentsActiva);
    // Read from the box itself, as the Idiomes value in fRegles is not painted here.
    MarcIdiomes->setVisible(CBIdiomes->Checked());
    fMostrant = false;
}

// Common path for a change made by the user: read the controls, run the rule on the state, paint
// what the rule left. A rule returns 0 or the id of a message, so a refused click is undone on
// screen by the repaint and then explained. Modifica has to follow MostraEstat, as it does nothing
// while painting is under way.
void TKDEMCOF::Aplica(const std::function<int(tKDEMCOEstat&)>& parRegla, QWidget* parFocus)
{
    if (fMostrant)
        return;
    LlegeixEstat();
    const int text = parRegla(fRegles);
    MostraEstat();
    Modifica();
    // Shown after the repaint, so the controls behind the message already have their corrected
    // values.
    if (text)
        Avisa(text);
    if (parFocus && parFocus->isEnabled())
        parFocus->setFocus(Qt::OtherFocusReason);
    RefrescaBotonsSegonsPosicio();
}

void TKDEMCOF::Avisa(int parText)
{
    // Built on the first call. The Spanish texts are the defaults passed to T; an id that is not
    // in the table passes an empty default, so a new rule message needs its entry here.
    static const QHash<int, const char*> textos = {
        {24368, "Hay líneas de documentos con almacén: no puede desactivarse Multialmacén."},
        {24370, "Con Subproductos Cárnicos uno de los campos variables de ventas debe ser \"Precio Elim.Res\"."},
        {24371, "Con Bebidas Azucaradas uno de los campos variables de ventas debe ser \"Prec.B.Azucar.\"."},
        {24372, "Subproductos Cárnicos no es compatible con Multidivisa."},
        {24373, "Los decimales de cantidad deben estar entre 0 y 3."},
        {24374, "Los decimales en precios unitarios deben estar entre 2 y 4."},
        {24375, "Con IVA incluido los decimales en precios unitarios deben estar entre 2 y 3."},
        {24377, "Bebidas Azucaradas no es compatible con Multidivisa."},
        {24379, "Canon Digital no es compatible con Multidivisa."},
        {24408, "Cantidades y Cajas no es compatible con Números de Fabricación."},
        {24409, "Subproductos Cárnicos no es compatible con Números de Fabricación."},
        {24410, "Cantidades y Cajas no es compatible con Multialmacén."},
        {24411, "Multidivisa / Punto Verde no es compatible con Números de Fabricación."},
        {24412, "Multidivisa / Punto Verde no es compatible con Trazabilidad."},
        {24415, "Cantidades y Cajas no es compatible con Multidivisa."},
        {24416, "Multialmacén no es compatible con Trazabilidad."},
    };
    MostraMissatge(T(parText, textos.value(parText, "")), mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

// Starts an edit just from the browsing state, so repeated calls are harmless and a row being
// added keeps its own state.
void TKDEMCOF::Modifica()
{
    if (fMostrant || Estat() != etMostra || !PotModificar())
        return;
    SetEstat(etModificant);
}

// Computes the columns that depend on several controls or on the rules. It serves three times: as
// the reference in Carrega, as the test for changes and as the data to save. It must therefore
// give the same map for the same controls. It also refreshes fRegles as a side effect.
QVariantMap TKDEMCOF::ValorsEspecials()
{
    LlegeixEstat();
    const tKDEMCOEstat& e = fRegles;
    QVariantMap v;
    // A flag is "S" when the box of its block is ticked and its option is the one chosen, so
    // unticking the box writes "N" to all the flags of that block.
    v[L("I_EMB_TRA")] = SN(e.EmbSup && e.Embalatges());
    v[L("I_SUP_IRPF")] = SN(e.EmbSup && e.Pagaments());
    v[L("I_COD_ADI")] = SN(e.AdicNFab && e.CodisAddicionals());
    v[L("I_NUM_FAB")] = SN(e.AdicNFab && e.NumerosFabricacio());
    v[L("I_TRAZABI")] = SN(e.AdicNFab && e.Tracabilitat());
    v[L("I_S_CARNIC")] = SN(e.Carnics && e.SubproductesCarnics());
    v[L("I_AZUCAR")] = SN(e.Carnics && e.BeguesEnsucrades());
    v[L("I_CANONDIG")] = SN(e.Carnics && e.CanonDigital());
    v[L("I_MULTIDIV")] = SN(e.MultiPtVerd && e.Multidivisa());
    v[L("I_P_VERDE")] = SN(e.MultiPtVerd && e.PuntVerd());
    v[L("I_DTO_PV3")] = e.PV3 ? e.DtoPV3 : QString();
    // The same limit as in Carrega, written as > 3.
    const bool quatre = e.DecimalsPU.toInt() > 3;
    v[L("I_IVA_INC")] = SN(e.IVAInclos[0] && !quatre);
    v[L("I_IVA_INC2")] = SN(e.IVAInclos[1] && !quatre);
    v[L("I_IVA_INC3")] = SN(e.IVAInclos[2] && !quatre);
    // The prefix wins if both are set; with neither, the column is left empty.
    v[L("I_CNT_PREF")] = e.PrefixNFac ? L("P") : e.SerieFac ? L("S") : QString();
    v[L("I_CNT_GFAC")] = CodiComptabilitzacio(CBGravaFacV->Checked(), CBGravaFacC->Checked());
    v[L("I_CNT_GREB")] = CodiComptabilitzacio(CBGravaRebV->Checked(), CBGravaRebC->Checked());
    v[L("I_CNT_VEN")] = CodiComptabilitzacio(CBEnvVencVen->Checked(), CBEnvVencCmp->Checked());
    v[L("I_VEN_CV1")] = e.Vendes.Mode12 ? QString() : e.Vendes.Camp1;
    v[L("I_VEN_CV2")] = e.Vendes.Mode12 ? QString() : e.Vendes.Camp2;
    v[L("I_VEN_CV12")] = e.Vendes.Mode12 ? e.Vendes.Camp12 : QString();
    v[L("I_VEN_TIT")] = EmpaquetaTitols(e.Vendes.Mode12, TitolVendes->text(), TitolVendes1->text(), TitolVendes2->text());
    // The purchase fields go back as they were loaded. They are included so that a save made here
    // does not lose them.
    v[L("I_COM_CV1")] = e.Compres.Mode12 ? QString() : e.Compres.Camp1;
    v[L("I_COM_CV2")] = e.Compres.Mode12 ? QString() : e.Compres.Camp2;
    v[L("I_COM_CV12")] = e.Compres.Mode12 ? e.Compres.Camp12 : QString();
    v[L("I_COM_TIT")] = EmpaquetaTitols(e.Compres.Mode12, fTitolCompres, fTitolCompres1, fTitolCompres2);
    for (int i = 0; i < 10; ++i) {
        v[L("I_SCCOMP%1").arg(i)] = TextAEnter(e.Subcomptes[i][0]);
        v[L("I_SCVENT%1").arg(i)] = TextAEnter(e.Subcomptes[i][1]);
    }
    const QStringList columnes = ColumnesSubcomptesComptables();
    for (int r = 0; r < 6; ++r) {
        const QString t = SbcComptab->Cells(1, r).trimmed();
        // A blank account is saved as the default of its row, and the reload after saving then
        // shows it.
        v[columnes.at(r)] = t.isEmpty() ? SubcompteComptablePerDefecte(r) : t;
    }
    return v;
}

void TKDEMCOF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72DatosInicialesMFF::PreparaModificacions(m);
    const bool opcions = PageControl && PageControl->currentWidget() == Mant;
    m[tBoto2LinA].pVisible = opcions;
    m[tBoto2LinA].pTag = 24442;
    // The size and colour order can be edited while its box is ticked, even if that tick has not
    // been saved yet.
    m[tBoto2LinA].pEnabled = opcions && PotModificar() && CBTallesColors && CBTallesColors->Checked();
    m[tBotoConfig].pEnabled = opcions && PotModificar();
    if (fPosicio == poMRBotons) {
        m[tBotoINI].pEnabled = PotModificar();
        m[tBotoINI].pTag = 5014;
    }
    m[tBotoINT].pEnabled = Estat() != etBuit;
    m[tBotoINT].pTag = 5021;
}

void TKDEMCOF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    tZ72DatosInicialesMFF::AplicaModificacions(m);
    // The company's name stays in sight (it is never saved blank); its representative belongs to
    // the initial data.
    if (LabelDescrip)
        LabelDescrip->hide();
    if (Descrip)
        Descrip->hide();
}

void TKDEMCOF::BotoINIClick()
{
    if (fPosicio == poMRBotons && PotModificar()) {
        // Starts on the tab in view: the first field of the parameters, or the first block of the
        // options. If that control is disabled, the base class takes over.
        QWidget* primer = PageControl->currentWidget() == Parametres ? static_cast<QWidget*>(NDecimals)
                                                                      : static_cast<QWidget*>(CBEmbSup);
        if (primer->isEnabled()) {
            primer->setFocus(Qt::OtherFocusReason);
            // Set before Modifica, which changes the state and with it the way the fields are
            // opened.
            fCalEditarTotsElsCampsAlModificar = true;
            Modifica();
            return;
        }
    }
    tZ72DatosInicialesMFF::BotoINIClick();
}

void TKDEMCOF::BotoFINClick()
{
    // The controls are read again because an edit with no handler of its own may not have reached
    // fRegles.
    LlegeixEstat();
    if (const int r = ValidaGravacio(fRegles)) {
        MostraMissatge(T(r, r == 24370 ? "Con Subproductos Cárnicos uno de los campos variables de ventas debe ser \"Precio Elim.Res\"."
                                       : "Con Bebidas Azucaradas uno de los campos variables de ventas debe ser \"Prec.B.Azucar.\"."),
                       mtInformation, mbOK, 0, T(100, "Aviso"), bdAceptar);
        // The tab is changed before scrolling and setting the focus, since the option to correct
        // is on the first tab and the user may be on the other.
        PageControl->setCurrentWidget(Mant);
        tZ72RadioGroup* focus = r == 24370 ? RBCarnics : RBEnsucrades;
        ScrollBoxOpcions->ensureWidgetVisible(focus);
        focus->SetFocus();
        return;
    }
    // Some controls do not call Modifica. If their values differ from those loaded, the state is
    // changed here so that the base class finds an edit to save.
    if (Estat() == etMostra && ValorsEspecials() != fEspecialsCarregats)
        SetEstat(etModificant);
    tZ72DatosInicialesMFF::BotoFINClick();
}

int TKDEMCOF::GravaModificacions(bool parPregunta, bool parForcat)
{
    // Repeats the check made in BotoFINClick because BotoINTClick saves through here without
    // passing by it.
    if (Estat() != etBuit && TeDretModificar()) {
        LlegeixEstat();
        if (const int r = ValidaGravacio(fRegles)) {
            Avisa(r);
            return mrCancel;
        }
    }
    // A change in the computed columns alone forces the save, as those columns have no bound
    // control to show it.
    const bool especials = Estat() != etBuit && ValorsEspecials() != fEspecialsCarregats;
    // Cleared before the call and raised by OnValorsEspecials during it. An mrYes with the flag
    // still down means that no values were collected, and the work below is skipped.
    fGravat = false;
    const int r = tZ72DatosInicialesMFF::GravaModificacions(parPregunta, parForcat || especials);
    if (r != mrYes || !fGravat)
        return r;
    fGravat = false;
    fDadesModificades = true;
    fTallesiColorsModificats = false;
    Opcions.fPosaValorOpcio(L("DatosModificados"), L("S"));
    // The row as stored now (defaults filled in, band 3) shows again.
    Carrega(Dades->Fila());
    // Runs with the row already stored. If the reordering fails, the result of the save does not
    // change: the options stay saved and the user gets a warning.
    if (Dades->CalReferOrdreTallesColorsArticles())
        RecalculaOrdreArticles();
    // With languages enabled and the first name blank, the user is taken to that field once the
    // save is over.
    if (CBIdiomes->Checked() && Idiomes.first()->text().trimmed().isEmpty()) {
        PageControl->setCurrentWidget(Parametres);
        Idiomes.first()->setFocus(Qt::OtherFocusReason);
    }
    return r;
}

// Reorders the articles by the lists in Dades, inside a progress window that can be cancelled.
// Returns true when the whole run succeeds; the other endings show a message and return false.
bool TKDEMCOF::RecalculaOrdreArticles()
{
    if (!ExisteixGLOB())
        return false;
    tKDRecalculOrdre recalcul;
    recalcul.SegonsEsperaBloqueig = SegonsEsperaBloqueigArticles;
    bool fet = false;
    const QString talles = Dades->OrdreTalles(), colors = Dades->OrdreColors();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExecutaOperacioEnProcesLlistats(windowTitle(), 111, 8, [&](TZ72OENPRF& finestra) {
        finestra.MostraProgressBar();
        // Holds a reference to finestra, so recalcul must not be run again once this callback is
        // over. Returning false asks the calculation to stop.
        recalcul.Progres = [&finestra](int p) {
            if (finestra.ProgressBar)
                finestra.ProgressBar->setValue(p);
            // Lets the window repaint and receive the click on cancel, which is read on the next
            // line.
            QCoreApplication::processEvents();
            return !finestra.PolsatCancelar;
        };
        fet = RecalculaOrdreTallesColors(*GLOB().ThreadPrincipal, talles, colors, recalcul);
    });
    QApplication::restoreOverrideCursor();
    if (fet) {
        // Called after complete success only, so that a cancelled or partial run still counts as
        // pending.
        Dades->InicialitzaTallesColors();
        return true;
    }
    // Batches that failed left their articles as they were; the others are ordered, and the next
    // save orders them all again.
    QString missatge;
    // Cancellation is tested first, so it is reported as such even when some articles were left
    // unordered.
    if (recalcul.Cancelat)
        missatge = T(24383, "Cancelado: el orden de los artículos no ha cambiado.");
    else if (recalcul.NoOrdenats > 0)
        missatge = T(96901, "No se han podido ordenar %1 artículos: conservan su orden anterior.")
                       .arg(recalcul.NoOrdenats) +
                   L("\n") + recalcul.Error;
    else
        missatge = T(24384, "No se ha podido ordenar los artículos; su orden no ha cambiado.") + L("\n") + recalcul.Error;
    MostraMissatge(missatge, mtWarning, mbOK, 0, windowTitle(), bdAceptar);
    return false;
}

// Saves what is pending and then closes; if the save does not end in mrYes, the window stays open.
void TKDEMCOF::BotoINTClick()
{
    if (Estat() == etModificant || Estat() == etAltaPerReferencia) {
        if (GravaModificacions(false, false) != mrYes)
            return;
        fTallesiColorsModificats = false;
    }
    // Tells FormCloseQuery that the close comes from this button, so it does not ask about the
    // size and colour order. It is lowered afterwards so that a close by another way asks again.
    fPolsatINTPropi = true;
    tZ72DatosInicialesMFF::BotoINTClick();
    fPolsatINTPropi = false;
}

bool TKDEMCOF::FormCloseQuery()
{
    if (fTallesiColorsModificats && !fPolsatINTPropi) {
        const int r = MostraMissatge(T(24380, "El orden de Tallas y Colores ha cambiado y no se ha grabado. ¿Desea salir?"),
                                     mtWarning, mbOK | mbCancel, 0, windowTitle(), bdAceptar);
        if (r != mrOk)
            return false;
    }
    // The order is taken back once the base class has agreed to close. Doing it earlier would lose
    // the user's lists when the window ends up staying open.
    if (!tZ72DatosInicialesMFF::FormCloseQuery())
        return false;
    // An order accepted but not saved does not outlive the window.
    QString error;
    // A failure here is reported but does not stop the window from closing.
    if (!Dades->RecuperaOrdreTallesColors(error))
        MostraMissatge(T(24385, "No se ha podido grabar el orden de Tallas y Colores.") + L("\n") + error, mtWarning, mbOK, 0,
                       windowTitle(), bdAceptar);
    fTallesiColorsModificats = false;
    return true;
}

// On the options tab it opens the list editor. The options object carries the values in and out:
// mrOk alone is not enough to take them, and "ModificacioValors" must also be "S".
void TKDEMCOF::Boto2LinAClick()
{
    if (PageControl->currentWidget() != Mant) {
        tZ72DatosInicialesMFF::Boto2LinAClick();
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(L("Tallas"), Dades->OrdreTalles());
    o.fPosaValorOpcio(L("Colores"), Dades->OrdreColors());
    o.fPosaValorOpcio(L("AccesoEscritura"), SN(PotModificar()));
    // Starts with the pending mark, so closing the editor with no new acceptance keeps an order
    // accepted before; the same lists are then handed over again.
    o.fPosaValorOpcio(L("ModificacioValors"), SN(fTallesiColorsModificats));
    if (MostraFinestraModalAmbOpcions<TKDEMCO1F>(OperacioOpcionsEmpresa, o) != mrOk)
        return;
    if (!EsSi(o.fBuscaValorOpcio(L("ModificacioValors")).toString()))
        return;
    AcceptaOrdreTallesColors(o.fBuscaValorOpcio(L("Tallas")).toString(), o.fBuscaValorOpcio(L("Colores")).toString());
}

// Gives the new order to Dades and marks it as pending until the row is saved. If Dades refuses
// it, the message is shown and no flag or state changes here.
bool TKDEMCOF::AcceptaOrdreTallesColors(const QString& parTalles, const QString& parColors)
{
    if (!Dades->CanviaOrdreTallesColors(parTalles, parColors)) {
        MostraMissatge(T(24385, "No se ha podido grabar el orden de Tallas y Colores.") + L("\n") + Dades->MissatgeError,
                       mtWarning, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    fTallesiColorsModificats = true;
    // The lists are not among the window's controls, so the edit state is set by hand; otherwise
    // there would be nothing to show that a save is needed.
    if (Estat() == etMostra)
        SetEstat(etModificant);
    RefrescaBotonsSegonsPosicio();
    return true;
}

void TKDEMCOF::BotoConfigClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("Configuracion"), L("S"));
    o.fPosaValorOpcio(L("Tabla"), L("KDLIN"));
    o.fPosaValorOpcio(L("Color"), 358917);
    o.fPosaValorOpcio(L("Tag"), 39529);
    MostraFinestraModalAmbOpcions<tZ72MantaF>(21056, o);
    // A change in the structure or in the predefined values counts as modified data, the same mark
    // a save leaves for the caller.
    if (EsSi(o.fBuscaValorOpcio(L("Cambio_Estructura")).toString()) ||
        EsSi(o.fBuscaValorOpcio(L("Cambio_Predefinidos")).toString())) {
        fDadesModificades = true;
        Opcions.fPosaValorOpcio(L("DatosModificados"), L("S"));
    }
}

// Moves parPas tabs at a time, wrapping at the ends and skipping hidden or disabled ones. Adding n
// keeps the remainder positive: from tab 0 of 3, a step of -1 gives 2. After n steps it is back at
// the start, so the loop ends even if no tab can be shown.
void TKDEMCOF::CanviaPagina(int parPas)
{
    const int n = PageControl->count();
    int i = PageControl->currentIndex();
    for (int k = 0; k < n; ++k) {
        i = (i + parPas + n) % n;
        if (PageControl->isTabVisible(i) && PageControl->isTabEnabled(i)) {
            CanviaAPagina(i);
            return;
        }
    }
}

void TKDEMCOF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_PageDown || Key == Qt::Key_PageUp) {
        CanviaPagina(Key == Qt::Key_PageDown ? 1 : -1);
        // Zero marks the key as used, so it is not handled again further on.
        Key = 0;
        return;
    }
    tZ72DatosInicialesMFF::FormKeyDown(Key, Shift);
}

void MostraConfiguracioEmpresa(tZ72Opcions& parOpcions)
{
    TKDEMCOF* f = CreaFinestra<TKDEMCOF>(OperacioOpcionsEmpresa, parOpcions);
    // The window may be destroyed while exec runs; the guard turns null in that case and f must
    // not be touched.
    QPointer<TKDEMCOF> guarda(f);
    QTimer::singleShot(0, f, [f] { MantenirDinsPantalla(f, true); });
    // Posted and not called directly, so the tables are opened from the event loop once exec has
    // started it. The queue takes ownership of the event.
    QCoreApplication::postEvent(f, new tZ72MissatgeEvent(WM_ObraTaules));
    f->exec();
    if (!guarda)
        return;
    // Copies the mark to the caller's own options, so the caller can tell that data changed after
    // the window is gone.
    if (f->fDadesModificades)
        parOpcions.fPosaValorOpcio(QStringLiteral("DatosModificados"), QStringLiteral("S"));
    f->deleteLater();
}
