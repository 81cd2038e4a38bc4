#include "KD.Operacions.MantenimentART.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentART.Preus.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Tractaments.Articles.KDTCCR.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "KD.Tractaments.KDARAP.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include <QScrollBar>
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDomDocument>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

TKDARMF* KDARMF = nullptr;

namespace {

// Brown, the colour of the article windows and tools; its pale tint for headers.
constexpr TColor kColorMarcs = 16512;
constexpr TColor kColorMarcsClar = 13296895;
constexpr int kTextTitol = 21016;
// Sub-operations of the window.
constexpr int kOpPreuCompra = 33184;
constexpr int kOpPreuVenda1 = 33181;
constexpr int kOpPreuVenda2 = 33182;
constexpr int kOpPreuVenda3 = 33183;
constexpr int kOpCostMitja = 33185;
constexpr int kOpImatgesInfo = 33186;
constexpr int kOpProcessosPreus = 33087;
constexpr int kOpImatges = 33083;
constexpr int kOpSeccions = 21015;
constexpr int kOpProveidors = 21011;
// Captions (tags) of the two-line buttons.
constexpr int kTagIdiomes = 33001;
constexpr int kTagMultilinia = 33002;
constexpr int kTagImatges = 33083;
constexpr int kTagFiltreOperacions = 33084;
constexpr int kTagTallesColors = 33085;
constexpr int kTagRecalculaPreus = 33086;
constexpr int kTagActualitzaPreus = 33087;
constexpr int kTagAnyAnterior = 33088;
constexpr int kTagAnyActual = 33089;
constexpr int kTagPreuDesDeMarge = 33090;
constexpr int kTagSenseAccio = 33091;
constexpr int kTagPanellDocument = 33092;
constexpr int kTagMostraTraspassos = 33093;
constexpr int kTagMostraMoviments = 33094;
constexpr int kTagResumGlobal = 33166;
constexpr int kTagResumIndividual = 33167;
// Splitter proportions stored per user.
const QString kIdSplitters = QStringLiteral("IDDLG_KDARMF");
constexpr quint8 kAmbitEmpresaUsuari = 4;

QString Text(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

bool EmpresaOberta()
{
    tZ72DadesDeThread* t = Principal();
    return t && t->ConnexioEmpresa().Connected();
}

// The operations that are not part of this program yet: said plainly.
void NoDisponible(QWidget* parFinestra, const QString& parQue)
{
    MostraMissatge(parQue + QStringLiteral(" no está disponible todavía."), mtInformation, mbOK, 0,
                   parFinestra ? parFinestra->windowTitle() : QString(), bdAceptar);
}

bool NivellMesQueLectura(int parOperacio)
{
    const tZ72Acces a = NivellAccesOperacio(parOperacio);
    return a == AcNomesAlta || a == AcTotal;
}

bool NivellTotal(int parOperacio)
{
    const tZ72Acces a = NivellAccesOperacio(parOperacio);
    return a == AcTotal || a == AcNomesSupervisor;
}

// A proportion as text always with "."; read with "." or ",".
QString TextProporcio(double parValor) { return QString::number(parValor, 'f', 6); }
double LlegeixProporcio(const QString& parText)
{
    bool ok = false;
    QString t = parText.trimmed();
    t.replace(u',', u'.');
    const double v = t.toDouble(&ok);
    return ok && v > 0 && v < 1 ? v : 0;
}

}  // namespace

// --- Construction -------------------------------------------------------------------------------------

TKDARMF::TKDARMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDARMF"));
    ColorMarcs = kColorMarcs;
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    // This program has no product window of its own yet: the window makes its back end.
    SetBackEnd(new tKDARMF_B(this));
    ReiniciaMatriuPanellOpcions();
    ReiniciaMatriuPanellOpcions();
    CreaPaginaPrincipal();
    CreaPaginaOpcions();
    CreaPaginesResumOperacions();
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    connect(BotoAnyAnterior, &QAbstractButton::clicked, this, [this] { BotoAnyAnteriorClick(); });
    connect(BotoAnySeguent, &QAbstractButton::clicked, this, [this] { BotoAnySeguentClick(); });
    MuntaPecesArticle(*this);
}

TKDARMF::~TKDARMF() = default;

tKDARMF_B* TKDARMF::DadesArticle() const
{
    return static_cast<tKDARMF_B*>(BackEnd());
}

QString TKDARMF::CodiArticle() const
{
    if (!DadesArticle() || (fEstat != etMostra && fEstat != etModificant))
        return QString();
    return DadesArticle()->CodiActual();
}

void TKDARMF::SetKDPosicio(tKDARTPosicio parPosicio)
{
    fKDPosicio = parPosicio;
}

bool TKDARMF::EsOpcio(const char* parOpcio) const
{
    return EmpresaOberta() && OpcioActiva(Principal(), QString::fromLatin1(parOpcio));
}

void TKDARMF::AfegeixPeca(std::unique_ptr<tKDARMFPeca> parPeca)
{
    if (parPeca)
        fPeces.push_back(std::move(parPeca));
}

template <typename F>
bool TKDARMF::PerCadaPeca(F&& parFuncio)
{
    for (auto& p : fPeces)
        if (parFuncio(*p))
            return true;
    return false;
}

bool TKDARMF::OfereixClic(tKDARMFBoto parBoto, QWidget* parBotoClicat)
{
    const int tag = parBotoClicat ? DonaTag(parBotoClicat) : 0;
    return PerCadaPeca([&](tKDARMFPeca& p) { return p.Clica(parBoto, tag); });
}

void TKDARMF::PosaCosPagina(QWidget* parPagina, QWidget* parContingut)
{
    QWidget* cos = parPagina == HojaResumen ? CosResum : parPagina == HojaOperaciones ? CosOperacions : nullptr;
    if (!cos || !parContingut)
        return;
    auto* capa = static_cast<QVBoxLayout*>(cos->layout());
    while (QLayoutItem* item = capa->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    parContingut->setParent(cos);
    capa->addWidget(parContingut);
}

void TKDARMF::RefrescaBotonera()
{
    tModificacionsAFerAControls modificacions;
    PreparaModificacions(modificacions);
    AplicaModificacions(modificacions);
}

tZ72Label* TKDARMF::NouLabel(QWidget* parPare, const char* parNom, int parText, const char* parDefecte)
{
    auto* l = new tZ72Label(parPare);
    l->setObjectName(QString::fromLatin1(parNom));
    l->setText(Text(parText, parDefecte));
    l->adjustSize();
    fTextos.append({l, parText, QString::fromUtf8(parDefecte)});
    return l;
}

tZ72Edit* TKDARMF::NouEdit(QWidget* parPare, const char* parNom, const char* parCamp, tZ72TipusDada parTipus,
                           int parLongitud, int parDecimals, const QRect& parRect)
{
    auto* e = new tZ72Edit(parPare);
    e->setObjectName(QString::fromLatin1(parNom));
    e->CampTaula = QString::fromLatin1(parCamp);
    e->SetTipus(parTipus);
    e->Longitud = parLongitud;
    e->LongitudDecimals = parDecimals;
    e->SetMaxLength(parLongitud + (parDecimals > 0 ? parDecimals + 1 : 0));
    e->setGeometry(parRect.x(), parRect.y(), parRect.width(), parRect.height() > 0 ? parRect.height() : e->height());
    return e;
}

void TKDARMF::CreaPaginaPrincipal()
{
    QWidget* p = PanellPrincipal;
    const int h = Codi->height();
    Codi->CampTaula = QStringLiteral("A_CODIGO");
    Codi->SetTipus(tCaracter);
    // One more than the code holds, for the "*" of an EAN typed without its check digit.
    Codi->SetMaxLength(14);
    Codi->Longitud = 13;
    Codi->Majuscules = true;
    Descrip->CampTaula = QStringLiteral("A_DESCRIP");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->resize(250, h);
    PosaTag(LabelCodi, 2441);
    PosaTag(LabelDescrip, 2442);

    constexpr int xl = 13, xe = 149, pas = 27;
    int y = 76;
    LSECCION = NouLabel(p, "LSECCION", 2443, "&Sección");
    LSECCION->move(xl, y + 2);
    SECCION = new tZ72Preg(p);
    SECCION->setObjectName(QStringLiteral("SECCION"));
    SECCION->SetTipus(tZ72PregKDSEC);
    SECCION->SetCampTaula(QStringLiteral("A_SECCION"));
    SECCION->SetTipusInicialitzacio(tZ72iCap);
    SECCION->move(xe, y);
    SECCION->RecolocaComponents(200);
    SECCION->OnValida = [this](tZ72Preg*, QString& text, bool missatges) { return SECCIONValida(text, missatges); };
    LNumDep = NouLabel(p, "LNumDep", 33040, "Departamento");
    NumDep = new tZ72Descripcio(p);
    NumDep->setObjectName(QStringLiteral("NumDep"));
    LNumDep->move(xe + 210, y + 2);
    NumDep->setGeometry(LNumDep->geometry().right() + 6, y, 30, h);
    y += pas;
    LPROVEED = NouLabel(p, "LPROVEED", 2444, "Pro&veedor");
    LPROVEED->move(xl, y + 2);
    PROVEED = new tZ72Preg(p);
    PROVEED->setObjectName(QStringLiteral("PROVEED"));
    PROVEED->SetTipus(tZ72PregKDPRO);
    PROVEED->SetCampTaula(QStringLiteral("A_PROVEED"));
    PROVEED->SetTipusInicialitzacio(tZ72iCap);
    PROVEED->move(xe, y);
    PROVEED->RecolocaComponents(300);
    LDivisa = NouLabel(p, "LDivisa", 33019, "Divisa");
    DDivisa = new tZ72Descripcio(p);
    DDivisa->setObjectName(QStringLiteral("DDivisa"));
    LDivisa->move(xe + 230, y + 2);
    DDivisa->setGeometry(LDivisa->geometry().right() + 6, y, 60, h);
    y += pas;
    LREF_PROV = NouLabel(p, "LREF_PROV", 2445, "Re&fª. Proveedor");
    LREF_PROV->move(xl, y + 2);
    REF_PROV = NouEdit(p, "REF_PROV", "A_REF_PROV", tCaracter, 16, 0, QRect(xe, y, 150, h));
    REF_PROV->Majuscules = true;
    REF_PROV->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return REF_PROVValida(text, missatges); };
    y += pas;
    LDESCRIP2 = NouLabel(p, "LDESCRIP2", 2446, "D&escripción 2");
    LDESCRIP2->move(xl, y + 2);
    DESCRIP2 = NouEdit(p, "DESCRIP2", "A_DESCRIP2", tCaracter, 20, 0, QRect(xe, y, 180, h));
    y += pas;
    LTIPO_IVA = NouLabel(p, "LTIPO_IVA", 2447, "&Tipo IVA");
    LTIPO_IVA->move(xl, y + 2);
    TIPO_IVA = new tZ72ComboBox(p);
    TIPO_IVA->setObjectName(QStringLiteral("TIPO_IVA"));
    TIPO_IVA->CampTaula = QStringLiteral("A_TIPO_IVA");
    TIPO_IVA->setGeometry(xe, y, 180, h);
    y += pas;
    LVar1 = NouLabel(p, "LVar1", 2448, "Variable 1");
    LVar1->move(xl, y + 2);
    CAMPVAR1 = NouEdit(p, "CAMPVAR1", "A_CAMPVAR1", tCaracter, 8, 0, QRect(xe, y, 90, h));
    LVar2 = NouLabel(p, "LVar2", 33017, "Variable 2");
    LVar2->move(xe + 110, y + 2);
    CAMPVAR2 = NouEdit(p, "CAMPVAR2", "A_CAMPVAR2", tCaracter, 8, 0, QRect(xe + 210, y, 90, h));

    // Prices.
    const int xp = 478, xpe = 590;
    MarcPreus = new tZ72Marc(p);
    MarcPreus->setObjectName(QStringLiteral("MarcPreus"));
    MarcPreus->SetColorMarc(ColorMarcs);
    MarcPreus->SetCaption(Text(33024, "Precios"));
    MarcPreus->setGeometry(xp - 8, 70, 360, 190);
    MarcPreus->lower();
    int yp = 88;
    auto preu = [&](tZ72Label*& parLabel, tZ72Edit*& parEdit, const char* nomL, const char* nom, const char* camp, int text,
                    const char* defecte) {
        parLabel = NouLabel(p, nomL, text, defecte);
        parLabel->move(xp, yp + 2);
        parEdit = NouEdit(p, nom, camp, tMoneda, 12, 4, QRect(xpe, yp, 100, h));
        yp += pas;
    };
    preu(LP_COMPRA, P_COMPRA, "LP_COMPRA", "P_COMPRA", "A_P_COMPRA", 2450, "Precio Co&mpra");
    preu(LDEFINIBLE, DEFINIBLE, "LDEFINIBLE", "DEFINIBLE", "A_P_DEFINI", 33020, "Precio Defini&ble");
    preu(LP_VENTA1, P_VENTA1, "LP_VENTA1", "P_VENTA1", "A_P_VENTA1", 2452, "Precio Venta &1");
    preu(LP_VENTA2, P_VENTA2, "LP_VENTA2", "P_VENTA2", "A_P_VENTA2", 2453, "Precio Venta &2");
    preu(LP_VENTA3, P_VENTA3, "LP_VENTA3", "P_VENTA3", "A_P_VENTA3", 2454, "Precio Venta &3");
    auto marge = [&](tZ72Label*& parMarge, tZ72Label*& parIva, tZ72Edit* parPreu, const char* nom, const char* nomIva) {
        parMarge = new tZ72Label(p);
        parMarge->setObjectName(QString::fromLatin1(nom));
        parMarge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        parMarge->setGeometry(parPreu->geometry().right() + 4, parPreu->y(), 52, h);
        parMarge->setToolTip(Text(33025, "% Margen"));
        parIva = NouLabel(p, nomIva, 33026, "Iva Inc.");
        parIva->move(parMarge->geometry().right() + 6, parPreu->y() + 2);
    };
    marge(PRV1, LIVAInc1, P_VENTA1, "PRV1", "LIVAInc1");
    marge(PRV2, LIvaInc2, P_VENTA2, "PRV2", "LIvaInc2");
    marge(PRV3, LIvaInc3, P_VENTA3, "PRV3", "LIvaInc3");
    LDTO_PV2 = NouLabel(p, "LDTO_PV2", 33057, "&% Dto sobre PV2");
    LDTO_PV2->move(xp, yp + 2);
    DTO_PV2 = NouEdit(p, "DTO_PV2", "A_DTO_PV2", tNumericPositiu, 2, 0, QRect(xpe, yp, 40, h));
    LMargePV3 = NouLabel(p, "LMargePV3", 33058, "Tipo Dto. s/PV3");
    LMargePV3->move(xpe + 50, yp + 2);
    MAR_PV3 = NouEdit(p, "MAR_PV3", "A_MAR_PV3", tNumericPositiu, 1, 0, QRect(xpe + 170, yp, 30, h));
    // In the empty window a key in the section or supplier prompt changes what F3 looks up.
    for (tZ72Preg* prompt : {SECCION, PROVEED})
        prompt->OnKeyDown = [this](QWidget*, QKeyEvent*) {
            if (fEstat == etBuit)
                QMetaObject::invokeMethod(this, [this] { RefrescaBotonera(); }, Qt::QueuedConnection);
            return false;
        };
    // Only digits and the decimal separator are typed in the definable price.
    DEFINIBLE->OnKeyDown = [](tZ72Edit*, QKeyEvent* e) {
        const QString t = e->text();
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;
        return !(t.at(0).isDigit() || t.at(0) == DonaSeparadorDecimal());
    };
    for (tZ72Edit* e : {P_COMPRA, P_VENTA1, P_VENTA2, P_VENTA3})
        e->installEventFilter(this);
    P_COMPRA->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMarges();
        return true;
    };
    P_VENTA1->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMargePreu(P_VENTA1, PRV1);
        return true;
    };
    P_VENTA2->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMargePreu(P_VENTA2, PRV2);
        return true;
    };
    P_VENTA3->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMargePreu(P_VENTA3, PRV3);
        return true;
    };

    // Warehouse.
    y = 286;
    MarcMagatzem = new tZ72Marc(p);
    MarcMagatzem->setObjectName(QStringLiteral("MarcMagatzem"));
    MarcMagatzem->SetColorMarc(ColorMarcs);
    MarcMagatzem->SetCaption(Text(33027, "Almacén"));
    MarcMagatzem->setGeometry(xl - 5, y - 16, 450, 66);
    MarcMagatzem->lower();
    LUBICACIO = NouLabel(p, "LUBICACIO", 2457, "Ubicación/Stock");
    LUBICACIO->move(xl, y + 2);
    UBICACIO = NouEdit(p, "UBICACIO", "A_UBICACIO", tCaracter, 5, 0, QRect(xl, y + 20, 60, h));
    LSTK_MIN = NouLabel(p, "LSTK_MIN", 33028, "Mínimo");
    LSTK_MIN->move(xl + 110, y + 2);
    STK_MIN = NouEdit(p, "STK_MIN", "A_STK_MIN", tNumeric, 7, 0, QRect(xl + 110, y + 20, 80, h));
    LSTK_MAX = NouLabel(p, "LSTK_MAX", 33029, "Máximo");
    LSTK_MAX->move(xl + 210, y + 2);
    STK_MAX = NouEdit(p, "STK_MAX", "A_STK_MAX", tNumeric, 7, 0, QRect(xl + 210, y + 20, 80, h));
    LSTK_REP = NouLabel(p, "LSTK_REP", 33030, "Reposición");
    LSTK_REP->move(xl + 310, y + 2);
    STK_REP = NouEdit(p, "STK_REP", "A_STK_REP", tNumeric, 7, 0, QRect(xl + 310, y + 20, 80, h));
    y += 58;
    LOBSERVAC = NouLabel(p, "LOBSERVAC", 2461, "Comenta&rio");
    LOBSERVAC->move(xl, y + 2);
    OBSERVAC = NouEdit(p, "OBSERVAC", "A_COMENTAR", tCaracter, 35, 0, QRect(xe, y, 300, h));
    y += pas;
    LClauSeleccio = NouLabel(p, "LClauSeleccio", 2462, "C&lave de Selección");
    LClauSeleccio->move(xl, y + 2);
    ClauSeleccio = NouEdit(p, "ClauSeleccio", "A_CLAVE", tNumeric, 3, 0, QRect(xe, y, 50, h));

    // Information grid and descriptions.
    ReixaInformativa = new tZ72StringGrid(p);
    ReixaInformativa->setObjectName(QStringLiteral("ReixaInformativa"));
    ReixaInformativa->SetColor(ColorMarcs);
    ReixaInformativa->SetScrollBarsVerticals(false);
    ReixaInformativa->SetFixedRows(0);
    ReixaInformativa->SetFixedCols(0);
    ReixaInformativa->SetColCount(2);
    ReixaInformativa->SetRowCount(7);
    ReixaInformativa->setEnabled(false);
    ReixaInformativa->setGeometry(xp - 8, 270, 300, 7 * 20 + 4);
    ReixaInformativa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& c) {
        c.Visible = true;
        c.Enabled = false;
        c.Editable = false;
        c.Ordenable = tZ72Co_No;
        c.Formatat = col > 0;
        c.NumericsNegatiusEnVermell = true;
        const bool caixes = ReixaInformativa->ColCount() > 2;
        if (col == 0) {
            c.Tipus = tCaracter;
            c.Longitud = 100;
            c.Formatat = false;
            c.AmpladaPixelsForcada = caixes ? ReixaInformativa->width() / 3 + 15 : ReixaInformativa->width() / 2 + 5;
            return;
        }
        if (col == 2 && row == 0) {
            c.Tipus = tCaracter;
            c.Formatat = false;
            c.ColorFons = ColorMarcs;
            return;
        }
        if (col == 1 && row == 6) {
            c.Tipus = tData;
            c.Alineacio = tZ72alcDreta;
            return;
        }
        static const char* const camps[] = {"A_P_C_PROM", "A_EXISTEN", "A_ENT_ANU", "A_ENT_PEND", "A_SAL_ANU", "A_SAL_PEND"};
        static const char* const caixesCamps[] = {"", "A_CAJ_EXI", "A_CAJ_ENT", "", "A_CAJ_SAL", ""};
        c.Tipus = tNumeric;
        if (col == 1) {
            if (row == 0) {
                c.Longitud = 10;
                c.Decimals = EmpresaOberta() ? DonaDecimalsPreu(Principal()) : 2;
                if (NivellAccesOperacio(kOpCostMitja) != AcNingun)
                    c.CampTaula = QString::fromLatin1(camps[0]);
            } else if (row < 6) {
                c.Longitud = 11;
                c.Decimals = EmpresaOberta() ? DonaDecimalsQuantitat(Principal()) : 0;
                c.CampTaula = QString::fromLatin1(camps[row]);
            }
            if (caixes)
                c.AmpladaPixelsForcada = ReixaInformativa->width() / 3 + 15 - 4;
            else
                c.AmpladaAutomatica = true;
        } else if (row < 6) {
            c.Longitud = 7;
            c.AmpladaAutomatica = true;
            c.CampTaula = QString::fromLatin1(caixesCamps[row]);
        }
    };
    PanellInfoEntradaAny = new QLabel(QStringLiteral("i"), p);
    PanellInfoEntradaAny->setObjectName(QStringLiteral("PanellInfoEntradaAny"));
    PanellInfoSortidaAny = new QLabel(QStringLiteral("i"), p);
    PanellInfoSortidaAny->setObjectName(QStringLiteral("PanellInfoSortidaAny"));
    for (QWidget* w : {PanellInfoEntradaAny, PanellInfoSortidaAny}) {
        w->setCursor(Qt::PointingHandCursor);
        w->resize(14, 14);
        w->hide();
    }

    LReixaIdiomes = NouLabel(p, "LReixaIdiomes", 33031, "Descripción &MultiIdioma");
    ReixaIdiomes = new tZ72StringGrid(p);
    ReixaIdiomes->setObjectName(QStringLiteral("ReixaIdiomes"));
    ReixaIdiomes->SetColor(ColorMarcs);
    ReixaIdiomes->SetScrollBarsVerticals(false);
    ReixaIdiomes->SetColCount(2);
    ReixaIdiomes->SetRowCount(6);
    ReixaIdiomes->SetFixedRows(0);
    ReixaIdiomes->SetFixedCols(1);
    ReixaIdiomes->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& c) {
        c.Visible = true;
        c.Tipus = tCaracter;
        c.Formatat = false;
        c.Ordenable = tZ72Co_No;
        if (col == 0) {
            c.Longitud = 2;
            c.Enabled = false;
            c.Editable = false;
            return;
        }
        c.Longitud = 30;
        c.AmpladaAutomatica = true;
        c.Enabled = true;
        const bool configurat = EmpresaOberta() && OpcioActiva(Principal(), QStringLiteral("I_IDIOMAS")) &&
                                !ValorOpcio(Principal(), QStringLiteral("I_IDIOMA%1").arg(row + 1)).trimmed().isEmpty();
        c.Editable = TeDretModificar() && configurat;
    };
    ReixaIdiomes->OnEnter = [this](tZ72GridAbstracte*) {
        if (TeDretModificar() && fEstat != etAlta && fEstat != etModificant) {
            SetEstat(etModificant);
            RefrescaBotonera();
        }
    };
    ReixaIdiomes->OnCellSelect = [this](tZ72GridAbstracte*, int col, int) {
        if (!ReixaIdiomes->Focused())
            return;
        if (fEstat == etBuit || fEstat == etMostra)
            SetEstat(etModificant);
        fKDPosicio = tKDARTPosicio(poKDART_RIDColIdioma + qMax(0, col));
        RefrescaBotonera();
    };
    ReixaIdiomes->OnExit = [this](tZ72GridAbstracte*) {
        if (DadesArticle())
            DadesArticle()->GravaReixaIdiomes(ReixaIdiomes, Codi->TextSenseFormat().trimmed());
    };
    LMemoMultilinia = NouLabel(p, "LMemoMultilinia", 33032, "Descripción &Multlínea");
    MemoMultilinia = new tZ72MemoEx(p);
    MemoMultilinia->setObjectName(QStringLiteral("MemoMultilinia"));
    // The description is kept one table row per display row: the memo wraps at 30 columns.
    MemoMultilinia->FRealRightMargin = 30;
    MemoMultilinia->SetRightMargin(30);
    MemoMultilinia->installEventFilter(this);
    // Typing, pasting or undoing in the description edits the article, whether or not the
    // memo was entered through a focus change: the save then writes its rows.
    MemoMultilinia->OnChange = [this] { EntraAMemoMultilinia(); };
    for (QWidget* w : {static_cast<QWidget*>(LReixaIdiomes), static_cast<QWidget*>(ReixaIdiomes),
                       static_cast<QWidget*>(LMemoMultilinia), static_cast<QWidget*>(MemoMultilinia)})
        w->hide();
    QFont negreta = LReixaIdiomes->font();
    negreta.setBold(true);
    LReixaIdiomes->setFont(negreta);
    LMemoMultilinia->setFont(negreta);
}

void TKDARMF::CreaPaginaOpcions()
{
    HojaOpciones = new QWidget;
    HojaOpciones->setObjectName(QStringLiteral("HojaOpciones"));
    HojaOpciones->setAutoFillBackground(true);
    PageControl->insertTab(1, HojaOpciones, Text(33036, "Opciones"));
    auto* capa = new QVBoxLayout(HojaOpciones);
    CodiDescripcioArticle = new tZ72Descripcio(HojaOpciones);
    CodiDescripcioArticle->setObjectName(QStringLiteral("CodiDescripcioArticle"));
    CodiDescripcioArticle->setFixedHeight(22);
    capa->addWidget(CodiDescripcioArticle);
    PanellOpcions = new QWidget(HojaOpciones);
    PanellOpcions->setObjectName(QStringLiteral("PanellOpcions"));
    capa->addWidget(PanellOpcions, 1);
    auto* capaPanell = new QVBoxLayout(PanellOpcions);
    capaPanell->setContentsMargins(0, 0, 0, 0);
    SplitterVertical = new QSplitter(Qt::Horizontal, PanellOpcions);
    SplitterVertical->setObjectName(QStringLiteral("SplitterVertical"));
    SplitterVertical->setChildrenCollapsible(false);
    capaPanell->addWidget(SplitterVertical);
    PanellEsquerra = new QSplitter(Qt::Vertical, SplitterVertical);
    PanellEsquerra->setObjectName(QStringLiteral("PanellEsquerra"));
    PanellEsquerra->setChildrenCollapsible(false);
    PanellDret = new QSplitter(Qt::Vertical, SplitterVertical);
    PanellDret->setObjectName(QStringLiteral("PanellDret"));
    PanellDret->setChildrenCollapsible(false);
    auto panell = [](QSplitter* parPare, const char* parNom) {
        auto* p = new QWidget(parPare);
        p->setObjectName(QString::fromLatin1(parNom));
        auto* c = new QVBoxLayout(p);
        c->setContentsMargins(4, 2, 4, 2);
        c->setSpacing(2);
        return p;
    };
    PanellEsquerraSuperior = panell(PanellEsquerra, "PanellEsquerraSuperior");
    PanellEsquerraInferior = panell(PanellEsquerra, "PanellEsquerraInferior");
    PanellDretSuperiorSuperior = panell(PanellDret, "PanellDretSuperiorSuperior");
    PanellDretSuperiorInferior = panell(PanellDret, "PanellDretSuperiorInferior");
    PanellDretInferior = panell(PanellDret, "PanellDretInferior");
    QFont negreta = font();
    negreta.setBold(true);
    auto reixa = [&](QWidget* parPare, QLayout* parCapa, tZ72Label*& parLabel, tZ72StringGrid*& parReixa, const char* parNom,
                     int parColumnes, int parText, const char* parDefecte) {
        parLabel = NouLabel(parPare, (std::string("L") + parNom).c_str(), parText, parDefecte);
        parLabel->setFont(negreta);
        parReixa = new tZ72StringGrid(parPare);
        parReixa->setObjectName(QString::fromLatin1(parNom));
        parReixa->SetColCount(parColumnes);
        parReixa->SetRowCount(1);
        parReixa->SetColor(ColorMarcs);
        parReixa->setMinimumHeight(60);
        if (parCapa) {
            parCapa->addWidget(parLabel);
            parCapa->addWidget(parReixa);
        }
    };
    reixa(PanellEsquerraSuperior, PanellEsquerraSuperior->layout(), LReixaPreusEspecials, ReixaPreusEspecials,
          "ReixaPreusEspecials", 6, 33033, "Precios &Especiales");
    // Sizes and colours: "Tallas" over the columns, "Colores" beside the quantity kinds.
    reixa(PanellEsquerraInferior, nullptr, LReixaTallesColors, ReixaTallesColors, "ReixaTallesColors", 13, 33034,
          "Tallas / Colores");
    TexteTalles = NouLabel(PanellEsquerraInferior, "TexteTalles", 33048, "Tallas");
    TexteColors = NouLabel(PanellEsquerraInferior, "TexteColors", 33049, "Colores");
    auto* capTalles = new QHBoxLayout;
    capTalles->addWidget(LReixaTallesColors);
    capTalles->addStretch(1);
    capTalles->addWidget(TexteTalles);
    auto* capaTalles = static_cast<QVBoxLayout*>(PanellEsquerraInferior->layout());
    capaTalles->addLayout(capTalles);
    capaTalles->addWidget(ReixaTallesColors, 1);
    ReixaTallesColors->SetRowCount(13);
    ReixaTallesColors->SetFixedCols(1);
    ReixaTallesColors->setEnabled(false);
    ReixaTallesColors->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& c) {
        c.Visible = true;
        c.Enabled = false;
        c.Editable = false;
        c.Ordenable = tZ72Co_No;
        c.Tipus = col == 0 ? tCaracter : tNumeric;
        c.Longitud = col == 0 ? 12 : 7;
        c.NumericsNegatiusEnVermell = true;
    };
    TipusDades = new tZ72RadioGroup(PanellEsquerraInferior);
    TipusDades->setObjectName(QStringLiteral("TipusDades"));
    TipusDades->SetColumns(5);
    TipusDades->SetItems({QStringLiteral("Existencia"), QStringLiteral("E. Anual  "), QStringLiteral("E. Pendent"),
                          QStringLiteral("S. Anual  "), QStringLiteral("S. Pendent")});
    TipusDades->SetItemIndex(0);
    TipusDades->SetMostraTitol(false);
    TipusDades->SetAmagaMarcs(true);
    TipusDades->setFixedHeight(30);
    auto* peuTalles = new QHBoxLayout;
    peuTalles->addWidget(TexteColors);
    peuTalles->addWidget(TipusDades, 1);
    capaTalles->addLayout(peuTalles);
    TipusDades->OnClick = [this](tZ72RadioGroup*) { TipusDadesClick(); };
    reixa(PanellDretSuperiorSuperior, PanellDretSuperiorSuperior->layout(), LReixaBarems, ReixaBarems, "ReixaBarems", 4,
          33035, "&Baremos");
    // The central group: batches, manufacturing numbers, additional codes side by side, the
    // additional sections below.
    auto* fila = new QHBoxLayout;
    auto* central = static_cast<QVBoxLayout*>(PanellDretSuperiorInferior->layout());
    central->addLayout(fila, 1);
    auto columna = [&](tZ72Label*& parLabel, tZ72StringGrid*& parReixa, const char* parNom, int parColumnes, int parText,
                       const char* parDefecte) {
        auto* c = new QVBoxLayout;
        reixa(PanellDretSuperiorInferior, nullptr, parLabel, parReixa, parNom, parColumnes, parText, parDefecte);
        c->addWidget(parLabel);
        c->addWidget(parReixa, 1);
        fila->addLayout(c, parColumnes > 1 ? 3 : 1);
    };
    columna(LReixaPartides, ReixaPartides, "ReixaPartides", 4, 33052, "&Trazabilidad");
    columna(LReixaNumerosFabricacio, ReixaNumerosFabricacio, "ReixaNumerosFabricacio", 1, 33053, "Números &Fabricación");
    columna(LReixaCodisAddicionals, ReixaCodisAddicionals, "ReixaCodisAddicionals", 1, 33054, "Códigos &Adicionales");
    reixa(PanellDretSuperiorInferior, central, LReixaSeccionsAddicionals, ReixaSeccionsAddicionals,
          "ReixaSeccionsAddicionals", 1, 33055, "&Secciones Adicionales");
    ReixaSeccionsAddicionals->SetRowCount(5);
    ReixaSeccionsAddicionals->setMaximumWidth(160);
    reixa(PanellDretInferior, PanellDretInferior->layout(), LReixaMultimagatzem, ReixaMultimagatzem, "ReixaMultimagatzem",
          4, 33056, "Multialmacén");
    ReixaMultimagatzem->setEnabled(false);
    // The panels keep room for a usable grid; a splitter cannot squeeze them below it.
    for (QWidget* w : {PanellEsquerraSuperior, PanellDretSuperiorSuperior, PanellDretInferior})
        w->setMinimumHeight(88);
    PanellEsquerraInferior->setMinimumHeight(TipusDades->height() + 86);
    PanellDretSuperiorInferior->setMinimumHeight(148);
    // The left column starts wide enough for the six columns of the special prices.
    SplitterVertical->setSizes({470, 530});
    for (QSplitter* s : {PanellEsquerra, PanellDret, SplitterVertical})
        connect(s, &QSplitter::splitterMoved, this, [this] { AjustaVisibilitatReixesOpcions(); });
}

void TKDARMF::CreaPaginesResumOperacions()
{
    auto pagina = [this](QWidget*& parPagina, tZ72Descripcio*& parCap, QWidget*& parCos, const char* parNom, int parIndex,
                         const QString& parTitol) {
        parPagina = new QWidget;
        parPagina->setObjectName(QString::fromLatin1(parNom));
        parPagina->setAutoFillBackground(true);
        PageControl->insertTab(parIndex, parPagina, parTitol);
        auto* capa = new QVBoxLayout(parPagina);
        auto* cap = new QHBoxLayout;
        parCap = new tZ72Descripcio(parPagina);
        parCap->setObjectName(QString::fromLatin1(parNom) + QStringLiteral("Desc"));
        parCap->setFixedHeight(22);
        cap->addWidget(parCap, 1);
        capa->addLayout(cap);
        parCos = new QWidget(parPagina);
        auto* capaCos = new QVBoxLayout(parCos);
        capaCos->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(parCos, 1);
        return cap;
    };
    pagina(HojaResumen, HojaResumenDesc, CosResum, "HojaResumen", 2, Text(33037, "Resumen"));
    QHBoxLayout* cap = pagina(HojaOperaciones, HojaOperacionesDesc, CosOperacions, "HojaOperaciones", 3, Text(33038, "Detalle"));
    BotoAnyAnterior = new tZ72SpeedButton(HojaOperaciones);
    BotoAnyAnterior->setObjectName(QStringLiteral("BotoAnyAnterior"));
    BotoAnyAnterior->setText(QStringLiteral("-"));
    BotoAnyAnterior->setFixedSize(22, 22);
    BotoAnyAnterior->hide();
    BotoAnySeguent = new tZ72SpeedButton(HojaOperaciones);
    BotoAnySeguent->setObjectName(QStringLiteral("BotoAnySeguent"));
    BotoAnySeguent->setText(QStringLiteral("+"));
    BotoAnySeguent->setFixedSize(22, 22);
    BotoAnySeguent->hide();
    cap->addWidget(BotoAnyAnterior);
    cap->addWidget(BotoAnySeguent);
    for (tZ72Descripcio* d : {CodiDescripcioArticle, HojaResumenDesc, HojaOperacionesDesc}) {
        d->SetUsarColorsIndicats(true);
        d->SetColor(kColorMarcsClar);
        d->SetColorMarc(ColorMarcs);
        QFont f = d->font();
        f.setBold(true);
        f.setPointSize(10);
        d->setFont(f);
    }
}

void TKDARMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    // The global-edit grid: prices with the company's decimals, sections and suppliers with their
    // zeros, and each price column editable only with its right.
    if (DBGrid)
        DBGrid->OnObtePropietatsDBCelda = [this](QObject* Sender, tZ72GridPropietatsCelda& p, int parCol,
                                                 const QVariantList& parValorsClau, const QVariantList& parValorsColumnes) {
            DBGridObtePropietatsDBCelda(Sender, p, parCol, parValorsClau, parValorsColumnes);
            if (p.Tipus == tMoneda && EmpresaOberta())
                p.Decimals = DonaDecimalsPreu(Principal());
            const QString camp = p.CampTaula.trimmed().toUpper();
            if (camp == QLatin1String("A_SECCION") || camp == QLatin1String("A_PROVEED"))
                p.PintarZero = true;
            static const std::pair<const char*, int> preus[] = {
                {"A_P_COMPRA", kOpPreuCompra}, {"A_P_VENTA1", kOpPreuVenda1}, {"A_P_VENTA2", kOpPreuVenda2}, {"A_P_VENTA3", kOpPreuVenda3}};
            for (const auto& [nom, operacio] : preus)
                if (camp == QLatin1String(nom) && !NivellMesQueLectura(operacio)) {
                    p.Editable = false;
                    p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
                }
        };
    // Each caption's accelerator leads to its field or grid.
    const std::pair<QLabel*, QWidget*> companys[] = {
        {LSECCION, SECCION}, {LPROVEED, PROVEED}, {LREF_PROV, REF_PROV}, {LDESCRIP2, DESCRIP2}, {LTIPO_IVA, TIPO_IVA},
        {LVar1, CAMPVAR1}, {LVar2, CAMPVAR2}, {LP_COMPRA, P_COMPRA}, {LDEFINIBLE, DEFINIBLE}, {LP_VENTA1, P_VENTA1},
        {LP_VENTA2, P_VENTA2}, {LP_VENTA3, P_VENTA3}, {LDTO_PV2, DTO_PV2}, {LMargePV3, MAR_PV3}, {LUBICACIO, UBICACIO},
        {LSTK_MIN, STK_MIN}, {LSTK_MAX, STK_MAX}, {LSTK_REP, STK_REP}, {LOBSERVAC, OBSERVAC}, {LClauSeleccio, ClauSeleccio},
        {LReixaIdiomes, ReixaIdiomes}, {LMemoMultilinia, MemoMultilinia}, {LReixaPreusEspecials, ReixaPreusEspecials},
        {LReixaTallesColors, ReixaTallesColors}, {LReixaBarems, ReixaBarems}, {LReixaPartides, ReixaPartides},
        {LReixaNumerosFabricacio, ReixaNumerosFabricacio}, {LReixaCodisAddicionals, ReixaCodisAddicionals},
        {LReixaSeccionsAddicionals, ReixaSeccionsAddicionals}, {LReixaMultimagatzem, ReixaMultimagatzem}};
    for (const auto& [label, camp] : companys)
        label->setBuddy(camp);
    PosaUltimControl(ClauSeleccio);
    QWidget* ordre[] = {Codi, Descrip, SECCION, PROVEED, REF_PROV, DESCRIP2, TIPO_IVA, CAMPVAR1, CAMPVAR2, P_COMPRA,
                        DEFINIBLE, P_VENTA1, P_VENTA2, P_VENTA3, DTO_PV2, MAR_PV3, UBICACIO, STK_MIN, STK_MAX, STK_REP,
                        OBSERVAC, ClauSeleccio, BotoINT};
    for (size_t i = 0; i + 1 < std::size(ordre); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);
    ColocaControls();
}

void TKDARMF::CarregaIdioma()
{
    PosaTitolPreuDefinible();
    TZ72MANTRF::CarregaIdioma();
    for (const TextControl& t : fTextos)
        if (auto* l = qobject_cast<QLabel*>(t.Control)) {
            l->setText(TextIdioma(t.Id, t.Defecte));
            if (!l->wordWrap())
                l->adjustSize();
        }
    LVar2->setText(EsOpcio("I_CAN_CAJ") ? Text(33010, "Cajas") : Text(33017, "Variable 2"));
    LVar2->adjustSize();
    LabelCodi->setText(Text(2441, "Códi&go"));
    LabelCodi->adjustSize();
    LabelDescrip->setText(Text(2442, "&Descrip."));
    LabelDescrip->adjustSize();
    TitolFitxer->setText(Text(kTextTitol, "Fichero de Artículos"));
    LDEFINIBLE->setText(TextIdioma(DonaTag(LDEFINIBLE), LDEFINIBLE->text()));
    LDEFINIBLE->adjustSize();
    PageControl->setTabText(PageControl->indexOf(HojaOpciones), Text(33036, "Opciones"));
    PageControl->setTabText(PageControl->indexOf(HojaResumen), Text(33037, "Resumen"));
    PageControl->setTabText(PageControl->indexOf(HojaOperaciones), Text(33038, "Detalle"));
    setWindowTitle(Text(kTextTitol, "Fichero de Artículos"));
    PosaTitolsReixaInformativa();
    PerCadaPeca([](tKDARMFPeca& p) { p.CarregaIdioma(); return false; });
    ColocaControls();
}

void TKDARMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    if (!ReixaInformativa || !PanelOBSERVACIO)
        return;
    // The descriptions by language or by line sit under the comment and the selection key; the
    // main panel reaches down past them and the observations memo takes the rest.
    const int yDesc = ClauSeleccio->geometry().bottom() + 12;
    const int ampleDesc = MarcMagatzem->width();
    LReixaIdiomes->move(13, yDesc);
    LMemoMultilinia->move(13, yDesc);
    ReixaIdiomes->setGeometry(13, yDesc + 18, ampleDesc, 6 * ReixaIdiomes->DefaultRowHeight() + 26);
    const int ampleMemo = qMin(ampleDesc, 30 * MemoMultilinia->CellRect().width() + MemoMultilinia->EditorLeft() + 2 +
                                              MemoMultilinia->verticalScrollBar()->sizeHint().width() + 8);
    MemoMultilinia->setGeometry(13, yDesc + 18, ampleMemo, 6 * 20);
    int baix = ClauSeleccio->geometry().bottom();
    if (ReixaIdiomes->isVisibleTo(PanellPrincipal))
        baix = ReixaIdiomes->geometry().bottom();
    if (MemoMultilinia->isVisibleTo(PanellPrincipal))
        baix = MemoMultilinia->geometry().bottom();
    const int alcada = baix + 16;
    PanellPrincipal->resize(PanellPrincipal->width(), alcada);
    const int alcadaPagina = Mant->height() > 0 ? Mant->height() : PageControl->height() - 24;
    PanelOBSERVACIO->setGeometry(0, alcada, PanellPrincipal->width(), qMax(0, alcadaPagina - alcada));
    int yInfo = MarcPreus->geometry().bottom() + 10;
    int xInfo = MarcPreus->x();
    int ampleInfo = MarcPreus->width();
    ReixaInformativa->setGeometry(xInfo, yInfo, ampleInfo, 7 * ReixaInformativa->DefaultRowHeight() + 4);
    const int x1 = ReixaInformativa->x() + ReixaInformativa->ColWidths(0) + 3;
    PanellInfoEntradaAny->move(x1, ReixaInformativa->y() + 2 * ReixaInformativa->DefaultRowHeight() + 3);
    PanellInfoSortidaAny->move(x1, ReixaInformativa->y() + 4 * ReixaInformativa->DefaultRowHeight() + 3);
    MarcGeneral->lower();
}

// --- Tables, clearing, reading ------------------------------------------------------------------------

void TKDARMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    PosaTitolPreuDefinible();
    OmpleTipusIva();
    LIVAInc1->setVisible(EsOpcio("I_IVA_INC"));
    LIvaInc2->setVisible(EsOpcio("I_IVA_INC2"));
    LIvaInc3->setVisible(EsOpcio("I_IVA_INC3"));
    PreparaReixaInformativa();
    MostraMemoMultilinia();
    MostraReixaIdiomes();
    LVar2->setText(EsOpcio("I_CAN_CAJ") ? Text(33010, "Cajas") : Text(33017, "Variable 2"));
    PosaTag(LVar2, EsOpcio("I_CAN_CAJ") ? 33010 : 33017);
    const bool divises = EsOpcio("I_MULTIDIV");
    LDivisa->setVisible(divises);
    DDivisa->setVisible(divises);
    // With several currencies the supplier's currency takes the end of the line.
    PROVEED->RecolocaComponents(divises ? 220 : 300);
    AjustaDecimalsPreus();
    fHaCanviatPanellOpcions = OmpleMatriuPanellOpcions();
    CanviUsuariSplitters();
    DisposaPanellOpcions();
    PageControl->setTabVisible(PageControl->indexOf(HojaOpciones), HiHaPanellOpcions());
    AjustaVisibilitatReixesOpcions();
    const QString v12 = ValorOpcio(Principal(), QStringLiteral("I_VEN_CV12")) + ValorOpcio(Principal(), QStringLiteral("I_COM_CV12"));
    // The memo is as wide as 30 characters and wraps there; when document lines take the
    // description line by line (kind "L") a line is never wrapped, so what is typed is a line.
    MemoMultilinia->SetWordWrap(!(EmpresaOberta() && v12.contains(u'L')));
    // Wrapped rows never need scrolling sideways.
    MemoMultilinia->SetScrollBars(MemoMultilinia->WordWrap() ? ssVertical : ssBoth);
    PerCadaPeca([](tKDARMFPeca& p) { p.ObraTaules(); return false; });
    ColocaControls();
}

void TKDARMF::TancaTaules()
{
    PerCadaPeca([](tKDARMFPeca& p) { p.TancaTaules(); return false; });
    fEraVisiblePanellOpcions = HiHaPanellOpcions();
    fUltimUsuariSplitters = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    ReiniciaMatriuPanellOpcions();
    TZ72MANTRF::TancaTaules();
}

void TKDARMF::closeEvent(QCloseEvent* e)
{
    if (HiHaPanellOpcions() && ExisteixGLOB() && EmpresaOberta())
        GravaSplitters(GLOB().LUsuari());
    TZ72MANTRF::closeEvent(e);
}

bool TKDARMF::event(QEvent* e)
{
    if (e->type() != QEvent::WindowActivate)
        return TZ72MANTRF::event(e);
    PerCadaPeca([](tKDARMFPeca& p) { p.AbansActivacio(); return false; });
    const bool fet = TZ72MANTRF::event(e);
    PerCadaPeca([](tKDARMFPeca& p) { p.DespresActivacio(); return false; });
    return fet;
}

void TKDARMF::CarregaLlistaObjectes()
{
    TZ72MANTRF::CarregaLlistaObjectes();
    tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    auto afegeix = [this](QObject* c, bool opcio) {
        if (c && opcio && !vLlistaObj.contains(c))
            vLlistaObj.append(c);
    };
    afegeix(PageControl, true);
    afegeix(ReixaInformativa, true);
    afegeix(ReixaIdiomes, o.Idiomes);
    afegeix(MemoMultilinia, o.Multilinia);
    afegeix(ReixaPreusEspecials, o.PreusEspecials);
    afegeix(ReixaTallesColors, o.TallesColors);
    afegeix(ReixaBarems, o.Barems);
    afegeix(ReixaCodisAddicionals, o.CodisAddicionals);
    afegeix(ReixaSeccionsAddicionals, o.SeccionsAddicionals);
    afegeix(ReixaPartides, o.Partides);
    afegeix(ReixaNumerosFabricacio, o.NumerosFabricacio);
    afegeix(ReixaMultimagatzem, o.MultiMagatzem);
}

void TKDARMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    if (DadesArticle())
        DadesArticle()->SetNumAnysEnreraOperacions(0);
    fBotoMultiliniaIdiomaPolsat = false;
    fBaseTeMesTallesColors = false;
    NumDep->SetCaption(QString());
    DDivisa->SetCaption(QString());
    for (tZ72Label* l : {PRV1, PRV2, PRV3})
        l->clear();
    BuidaReixaInformativa();
    for (QWidget* w : {static_cast<QWidget*>(LReixaIdiomes), static_cast<QWidget*>(ReixaIdiomes),
                       static_cast<QWidget*>(LMemoMultilinia), static_cast<QWidget*>(MemoMultilinia)})
        w->hide();
    if (DadesArticle() && DadesArticle()->Opcions.Multilinia)
        MemoMultilinia->Clear();
    else if (DadesArticle() && DadesArticle()->Opcions.Idiomes)
        for (int r = 0; r < ReixaIdiomes->RowCount(); ++r)
            ReixaIdiomes->SetCells(1, r, QString());
    if (DadesArticle() && DadesArticle()->Opcions.TallesColors) {
        fTalles.clear();
        fColors.clear();
        ReixaTallesColors->SetColCount(13);
        ReixaTallesColors->SetRowCount(13);
        for (int r = 0; r < 13; ++r)
            for (int c = 0; c < 13; ++c)
                ReixaTallesColors->SetCells(c, r, QString());
    }
    PerCadaPeca([](tKDARMFPeca& p) { p.PosaTotEnBlanc(); return false; });
    if (PageControl->currentWidget() != Mant && PageControlChanging(PageControl->indexOf(Mant))) {
        PageControl->setCurrentWidget(Mant);
        PageControlChange();
        if (Codi->isEnabled())
            Codi->setFocus();
    }
    emit ArticleCanviat(QString());
}

void TKDARMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    fBotoMultiliniaIdiomaPolsat = false;
    fCarregaDadesInformatives();
    PerCadaPeca([](tKDARMFPeca& p) { p.LecturaRegistre(); return false; });
    emit ArticleCanviat(CodiArticle());
}

void TKDARMF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MANTRF::NotificacioGravacioRegistre(parNouEstat);
    fCarregaDadesInformatives();
}

void TKDARMF::fCarregaDadesInformatives()
{
    const QString seccio = SECCION->TextSenseFormat().trimmed();
    NumDep->SetCaption(seccio.isEmpty() ? QString() : QString::number(TextAEnter(seccio) / 100));
    fBaseTeMesTallesColors = BaseTeVariantsTallaColor(Codi->TextSenseFormat().trimmed());
    QString cap;
    if (DadesArticle() && DadesArticle()->Taula && DadesArticle()->Taula->RecordCount() > 0)
        cap = Text(33039, "Artículo") + QStringLiteral("   ") +
              DadesArticle()->Taula->FieldByName(QStringLiteral("A_CODIGO")).toString().trimmed() + QStringLiteral("  ") +
              DadesArticle()->Taula->FieldByName(QStringLiteral("A_DESCRIP")).toString().trimmed();
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == Mant) {
        CalculaMarges();
    } else if (pagina == HojaOpciones) {
        CodiDescripcioArticle->SetCaption(cap);
        TipusDadesClick();
    } else if (pagina == HojaResumen) {
        HojaResumenDesc->SetCaption(cap);
    } else if (pagina == HojaOperaciones) {
        const int enrera = DadesArticle() ? DadesArticle()->NumAnysEnreraOperacions() : 0;
        const int any = ValorOpcioEnter(Principal(), QStringLiteral("I_EJERCIC")) - enrera;
        HojaOperacionesDesc->SetCaption(cap + QStringLiteral("   ") +
                                        (enrera == 0 ? Text(33128, "Ejercicio actual")
                                                     : Text(33129, "Ejercicio") + QLatin1Char(' ') + QString::number(any)));
    }
}

void TKDARMF::SetPosicio(tZ72Posicio Value)
{
    if (Value != poMRCodi) {
        fKDPosicio = poKDART_Peu;
    } else {
        QWidget* f = QApplication::focusWidget();
        auto dins = [f](QWidget* w) { return f && w && (f == w || w->isAncestorOf(f)); };
        if (f == Codi)
            fKDPosicio = poKDART_Codi;
        else if (dins(SECCION))
            fKDPosicio = poKDART_Seccio;
        else if (dins(PROVEED))
            fKDPosicio = poKDART_Proveidor;
        else if (f == P_VENTA1)
            fKDPosicio = poKDART_PV1;
        else if (f == P_VENTA2)
            fKDPosicio = poKDART_PV2;
        else if (f == P_VENTA3)
            fKDPosicio = poKDART_PV3;
        else if (dins(MemoMultilinia))
            fKDPosicio = poKDART_MemoMultilinia;
        else if (dins(ReixaIdiomes))
            fKDPosicio = tKDARTPosicio(poKDART_RIDColIdioma + qMax(0, ReixaIdiomes->Col()));
        else if (dins(ReixaPreusEspecials))
            fKDPosicio = tKDARTPosicio(poKDART_PEColTipus + qMax(0, ReixaPreusEspecials->Col()));
        else if (dins(ReixaBarems))
            fKDPosicio = tKDARTPosicio(poKDART_BAColPreuV + qMax(0, ReixaBarems->Col()));
        else if (dins(ReixaCodisAddicionals))
            fKDPosicio = poKDART_CAColCodi;
        else if (dins(ReixaNumerosFabricacio))
            fKDPosicio = poKDART_NFColNumero;
        else if (dins(ReixaPartides))
            fKDPosicio = tKDARTPosicio(poKDART_PAColPartida + qMax(0, ReixaPartides->Col()));
        else if (dins(ReixaSeccionsAddicionals))
            fKDPosicio = poKDART_SAColNumero;
        else
            fKDPosicio = poKDART_Camp;
    }
    TZ72MANTRF::SetPosicio(Value);
}

// --- Pages and keys -----------------------------------------------------------------------------------

bool TKDARMF::PageControlChanging(int parNovaPagina)
{
    QWidget* actual = PageControl->currentWidget();
    if (PerCadaPeca([&](tKDARMFPeca& p) { return !p.PotDeixarPagina(actual); }))
        return false;
    return TZ72MANTRF::PageControlChanging(parNovaPagina);
}

void TKDARMF::PageControlChange()
{
    QWidget* origen = fPestanyaOrigen;
    TZ72MANTRF::PageControlChange();
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == HojaOpciones && DadesArticle() && fEstat != etBuit)
        DadesArticle()->CarregaPestanyaOpcions(ReixaPreusEspecials, ReixaBarems, ReixaCodisAddicionals,
                                                ReixaSeccionsAddicionals, ReixaNumerosFabricacio, ReixaPartides,
                                                ReixaMultimagatzem);
    if (pagina == Mant) {
        PosaUltimControl(ClauSeleccio);
        TZ72MANTRF::SetPosicio(poMRBotons);
        if (BotoINT->isEnabled() && BotoINT->isVisible())
            BotoINT->setFocus();
    }
    PerCadaPeca([&](tKDARMFPeca& p) { p.PaginaActivada(pagina); return false; });
    if (fEstat != etBuit && origen != EdGlo && pagina != EdGlo)
        NotificacioLecturaRegistre();
    RefrescaBotonera();
}

void TKDARMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (PerCadaPeca([&](tKDARMFPeca& p) { return p.FormKeyDown(Key, Shift); })) {
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Backspace && fKDPosicio == poKDART_Codi && QApplication::focusWidget() == Codi &&
        (Codi->text().trimmed().isEmpty() || Codi->cursorPosition() == 0)) {
        Key = 0;
        return;
    }
    QWidget* pagina = PageControl->currentWidget();
    // Backspace on the confirm button of the options page goes back into the last row of the
    // first grid that can take the focus.
    if (Key == Qt::Key_Backspace && pagina == HojaOpciones && QApplication::focusWidget() == BotoINT) {
        const std::tuple<tZ72StringGrid*, int, int> reixes[] = {
            {ReixaCodisAddicionals, 0, 0}, {ReixaPartides, 1, 0}, {ReixaNumerosFabricacio, 0, 0},
            {ReixaBarems, 3, 0}, {ReixaPreusEspecials, 5, 0}};
        for (const auto& [g, columna, columnaBuida] : reixes) {
            if (!g->isVisible() || !g->isEnabled() || g->RowCount() == 0)
                continue;
            const bool unaBuida = g->RowCount() == 1 && g->EstaFilaBuida(0);
            g->SetFocus();
            g->Posiciona(unaBuida ? columnaBuida : columna, g->RowCount() - 1);
            g->EntraACellActual();
            fCalEditarTotsElsCampsAlModificar = true;
            Key = 0;
            return;
        }
    }
    if ((Key == Qt::Key_PageDown || Key == Qt::Key_PageUp) && !(Shift & Qt::ControlModifier) &&
        (pagina == Mant || pagina == HojaOpciones || pagina == HojaResumen || pagina == HojaOperaciones) &&
        QApplication::focusWidget() == BotoINT) {
        const int pas = Key == Qt::Key_PageDown ? 1 : -1;
        Key = 0;
        const int n = PageControl->count();
        int i = PageControl->currentIndex();
        for (int k = 0; k < n; ++k) {
            i = (i + pas + n) % n;
            if (PageControl->isTabVisible(i) && PageControl->isTabEnabled(i))
                break;
        }
        if (i != PageControl->currentIndex() && PageControlChanging(i)) {
            PageControl->setCurrentIndex(i);
        }
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

bool TKDARMF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (watched == P_COMPRA || watched == P_VENTA1 || watched == P_VENTA2 || watched == P_VENTA3))
        ProposaPreu(static_cast<tZ72Edit*>(watched));
    if (watched == MemoMultilinia && e->type() == QEvent::FocusIn) {
        MemoMultilinia->TexteInicial = MemoMultilinia->PlainText();
        EntraAMemoMultilinia();
    }
    if (watched == MemoMultilinia && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int seleccio = MemoMultilinia->SelLength();
        const bool abasta = MemoMultilinia->SelectedText() && seleccio >= int(MemoMultilinia->PlainText().size()) - 2;
        const int llargadaFila = int(MemoMultilinia->LinesEx().GetParaString(MemoMultilinia->CaretY()).size());
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && abasta) {
            if ((fEstat == etAlta || fEstat == etModificant) && MemoEditOBSERVACIO && MemoEditOBSERVACIO->isVisible() &&
                MemoEditOBSERVACIO->isEnabled())
                MemoEditOBSERVACIO->setFocus();
            else
                BotoFINClick();
            return true;
        }
        if (k->key() == Qt::Key_Backspace && abasta) {
            if (STK_REP->isEnabled())
                STK_REP->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Home && MemoMultilinia->CaretX() == 0 && !(k->modifiers() & Qt::ControlModifier)) {
            MemoMultilinia->SetPlainText(MemoMultilinia->TexteInicial);
            return true;
        }
        if (k->key() == Qt::Key_End && MemoMultilinia->CaretX() >= llargadaFila && !(k->modifiers() & Qt::ControlModifier)) {
            BotoFINClick();
            return true;
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

bool TKDARMF::FormCloseQuery()
{
    // With the focus in the additional sections grid (or its editor) only the focused cell decides,
    // checked quietly: the editor's text while it shows, else the cell's.
    QWidget* enfocat = QApplication::focusWidget();
    tZ72StringGrid* seccions = ReixaSeccionsAddicionals;
    if (seccions && enfocat && (enfocat == seccions || seccions->isAncestorOf(enfocat))) {
        const int col = seccions->Col(), fila = seccions->Row();
        QString text = seccions->MostrantInplaceEdit() ? seccions->ValorInplaceEdit() : seccions->Cells(col, fila);
        return !seccions->OnValidaCell || seccions->OnValidaCell(seccions, col, fila, text, false);
    }
    if (PerCadaPeca([](tKDARMFPeca& p) { return !p.PotTancar(); }))
        return false;
    return TZ72MANTRF::FormCloseQuery();
}

// --- Information panel and descriptions ----------------------------------------------------------------

void TKDARMF::PreparaReixaInformativa()
{
    ReixaInformativa->setEnabled(false);
    ReixaInformativa->SetColCount(EsOpcio("I_CAN_CAJ") ? 3 : 2);
    PosaTitolsReixaInformativa();
    ReixaInformativa->AplicaColWidthsiTitols();
    ColocaControls();
}

void TKDARMF::PosaTitolsReixaInformativa()
{
    static const char* const titols[] = {"P.C. Medio", "Existencias", "Entradas año", "Entradas pend.", "Salidas año",
                                         "Salidas pend.", "Último mov."};
    for (int r = 0; r < 7; ++r)
        ReixaInformativa->SetCells(0, r, Text(33041 + r, titols[r]));
    if (ReixaInformativa->ColCount() > 2)
        ReixaInformativa->SetCells(2, 0, Text(33119, "Cajas"));
}

void TKDARMF::BuidaReixaInformativa()
{
    for (int c = 1; c < ReixaInformativa->ColCount(); ++c)
        for (int r = 0; r < ReixaInformativa->RowCount(); ++r)
            if (!(c == 2 && r == 0))
                ReixaInformativa->SetCells(c, r, QString());
}

bool TKDARMF::TeDescripcionsMultilinia() const
{
    if (!DadesArticle())
        return false;
    for (const QString& l : DadesArticle()->DescMultiliniesIdiomes)
        if (!l.trimmed().isEmpty())
            return true;
    return false;
}

void TKDARMF::MostraReixaIdiomes()
{
    const bool visible = DadesArticle() && DadesArticle()->Opcions.Idiomes && !DadesArticle()->Opcions.Multilinia &&
                         (fBotoMultiliniaIdiomaPolsat || TeDescripcionsMultilinia());
    const bool canvi = ReixaIdiomes->isVisibleTo(PanellPrincipal) != visible;
    ReixaIdiomes->setVisible(visible);
    LReixaIdiomes->setVisible(visible);
    ReixaIdiomes->setEnabled(TeDretModificar());
    if (canvi)
        ColocaControls();
}

void TKDARMF::EntraAMemoMultilinia()
{
    if (TeDretModificar() && fEstat != etAlta && fEstat != etModificant) {
        SetEstat(etModificant);
        RefrescaBotonera();
    }
    fKDPosicio = poKDART_MemoMultilinia;
}

void TKDARMF::MostraMemoMultilinia()
{
    const bool visible = DadesArticle() && DadesArticle()->Opcions.Multilinia &&
                         (fBotoMultiliniaIdiomaPolsat || TeDescripcionsMultilinia());
    const bool canvi = MemoMultilinia->isVisibleTo(PanellPrincipal) != visible;
    MemoMultilinia->setVisible(visible);
    LMemoMultilinia->setVisible(visible);
    MemoMultilinia->setEnabled(TeDretModificar());
    if (canvi)
        ColocaControls();
}

void TKDARMF::MostraPanellsInformacio()
{
    const bool registre = fEstat == etModificant || fEstat == etMostra;
    const bool acces = NivellAccesOperacio(kOpImatgesInfo) != AcNingun;
    PanellInfoEntradaAny->setVisible(registre && acces && !TextAMoneda(ReixaInformativa->Cells(1, 2)).isZero());
    PanellInfoSortidaAny->setVisible(registre && acces && !TextAMoneda(ReixaInformativa->Cells(1, 4)).isZero());
}

// --- Price fields ----------------------------------------------------------------------------------------

void TKDARMF::AjustaDecimalsPreus()
{
    const int d = EmpresaOberta() ? DonaDecimalsPreu(Principal()) : 2;
    for (tZ72Edit* e : {P_COMPRA, P_VENTA1, P_VENTA2, P_VENTA3, DEFINIBLE}) {
        e->SetMaxLength(d + 8);
        e->LongitudDecimals = d;
    }
}

void TKDARMF::OmpleTipusIva()
{
    TIPO_IVA->clear();
    QStringList valors;
    TIPO_IVA->addItem(QStringLiteral("0. ") + Text(33050, "Exento"));
    valors << QStringLiteral("0");
    for (int n = 1; n <= 3; ++n) {
        const Money iva = EmpresaOberta() ? DonaPercentatgeIva(n - 1, Principal()) : Money();
        QString pct = MonedaAText(ArrodoneixMoneda(1, iva)).trimmed();
        if (pct.contains(DonaSeparadorDecimal())) {
            while (pct.endsWith(u'0'))
                pct.chop(1);
            if (pct.endsWith(DonaSeparadorDecimal()))
                pct.chop(1);
        }
        TIPO_IVA->addItem(QString::number(n) + QStringLiteral(". ") + Text(33051, "IVA ") + pct + QStringLiteral(" %"));
        valors << QString::number(n);
    }
    TIPO_IVA->SetItemsFitxer(valors);
}

void TKDARMF::PosaTitolPreuDefinible()
{
    int tag = 33020;
    if (EsOpcio("I_S_CARNIC"))
        tag = 33021;
    else if (EsOpcio("I_AZUCAR"))
        tag = 33009;
    else if (EsOpcio("I_P_VERDE"))
        tag = 33022;
    else if (EsOpcio("I_MULTIDIV"))
        tag = 33023;
    else if (EsOpcio("I_CANONDIG") && GLOB().Programa() != QLatin1String("QUORVA"))
        tag = 33197;
    PosaTag(LDEFINIBLE, tag);
    static const std::pair<int, const char*> defectes[] = {{33020, "Precio Defini&ble"}, {33021, "Tasa cárnica"},
                                                           {33009, "Impuesto bebidas"}, {33022, "Punto verde"},
                                                           {33023, "Precio divisa"}, {33197, "Canon digital"}};
    for (const auto& [id, text] : defectes)
        if (id == tag)
            LDEFINIBLE->setText(Text(id, text));
    LDEFINIBLE->adjustSize();
}

void TKDARMF::CalculaMargePreu(tZ72Edit* parPreu, tZ72Label* parMarge)
{
    const int nivell = parPreu == P_VENTA1 ? 1 : parPreu == P_VENTA2 ? 2 : 3;
    const int tipus = TIPO_IVA->currentIndex() >= 0 ? TIPO_IVA->ItemsFitxer().value(TIPO_IVA->currentIndex()).toInt() : -1;
    const Money preu = TextAMoneda(parPreu->TextSenseFormat());
    if (preu.isZero() || NivellAccesOperacio(kOpPreuCompra) == AcNingun || !EmpresaOberta()) {
        parMarge->clear();
        return;
    }
    const Money net = PreuNetPerMarge(Principal(), nivell, tipus, preu);
    const std::optional<Money> m =
        MargePreuVenda(nivell, net, TextAMoneda(P_COMPRA->TextSenseFormat()), TextAMoneda(DTO_PV2->TextSenseFormat()));
    parMarge->setText(m ? TextMargePreu(nivell, *m) : QString());
}

void TKDARMF::CalculaMarges()
{
    CalculaMargePreu(P_VENTA1, PRV1);
    CalculaMargePreu(P_VENTA2, PRV2);
    CalculaMargePreu(P_VENTA3, PRV3);
}

QVariantMap TKDARMF::CarregaCacheART()
{
    QVariantMap cache;
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return cache;
    const int i = t->QuinaTaulaEs(QStringLiteral("KDART"));
    if (i < 0)
        return cache;
    const tZ72DefinicioCamps& camps = t->Taules.at(size_t(i)).DefCamps;
    for (QObject* o : vLlistaObj) {
        QString camp, text;
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            camp = e->CampTaula;
            text = e->TextSenseFormat();
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            camp = p->CampTaula();
            text = p->TextSenseFormat();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            camp = c->CampTaula;
            text = c->currentIndex() >= 0 ? c->ItemsFitxer().value(c->currentIndex()) : QString();
        } else {
            continue;
        }
        const tZ72DefinicioCamp* def = nullptr;
        for (int k = 0; k < camps.Count(); ++k)
            if (camps.Items(k) && camps.Items(k)->NomCamp.compare(camp, Qt::CaseInsensitive) == 0)
                def = camps.Items(k);
        if (!def)
            continue;
        switch (def->Tipus) {
        case tNumeric:
        case tNumericPositiu:
        case tMoneda:
        case tSubcompte:
            cache.insert(def->NomCamp, def->Decimals > 0 ? QVariant::fromValue(TextAMoneda(text)) : QVariant(TextAEnter(text)));
            break;
        default:
            cache.insert(def->NomCamp, text);
            break;
        }
    }
    return cache;
}

void TKDARMF::ProposaPreu(tZ72Edit* parPreu)
{
    if (fEstat != etAlta || !DadesArticle())
        return;
    const QVariantMap cache = CarregaCacheART();
    bool pc = parPreu == P_COMPRA, pv1 = parPreu == P_VENTA1, pv2 = parPreu == P_VENTA2, pv3 = parPreu == P_VENTA3;
    Money rpc, rpv1, rpv2, rpv3;
    if (!DadesArticle()->CalculaPreusSegonsFormulesCalcul(false, cache, pc, pv1, pv2, pv3, rpc, rpv1, rpv2, rpv3))
        return;
    if (pc && parPreu == P_COMPRA)
        parPreu->SetTextSenseFormat(MonedaAText(rpc).trimmed());
    else if (pv1 && parPreu == P_VENTA1)
        parPreu->SetTextSenseFormat(MonedaAText(rpv1).trimmed());
    else if (pv2 && parPreu == P_VENTA2)
        parPreu->SetTextSenseFormat(MonedaAText(rpv2).trimmed());
    else if (pv3 && parPreu == P_VENTA3)
        parPreu->SetTextSenseFormat(MonedaAText(rpv3).trimmed());
}

void TKDARMF::RecalculaPreusSegonsFormules()
{
    if (!DadesArticle())
        return;
    bool pc = true, pv1 = true, pv2 = true, pv3 = true;
    Money rpc, rpv1, rpv2, rpv3;
    if (!DadesArticle()->CalculaPreusSegonsFormulesCalcul(true, QVariantMap(), pc, pv1, pv2, pv3, rpc, rpv1, rpv2, rpv3)) {
        if (!DadesArticle()->ErrorSatellits.isEmpty())
            MostraMissatge(DadesArticle()->ErrorSatellits, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (Mou(t40MRM_RegActual))
        TZ72MANTRF::SetPosicio(poMRBotons);
}

void TKDARMF::CalculaPreuDesDeMarge()
{
    auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
    if (!e) {
        QApplication::beep();
        return;
    }
    const std::optional<Money> preu = PreuDesDeMarge(TextAMoneda(e->TextSenseFormat()), TextAMoneda(P_COMPRA->TextSenseFormat()));
    if (!preu) {
        QApplication::beep();
        return;
    }
    Money resultat = *preu;
    const int nivell = e == P_VENTA1 ? 1 : e == P_VENTA2 ? 2 : e == P_VENTA3 ? 3 : 0;
    const int tipus = TIPO_IVA->currentIndex() >= 0 ? TIPO_IVA->ItemsFitxer().value(TIPO_IVA->currentIndex()).toInt() : -1;
    if (nivell > 0 && tipus >= 0 && EmpresaOberta() && PreuAmbIvaSegonsTarifa(nivell, Principal())) {
        resultat = ArrodoneixMoneda(4, AfegeixIvaEmpresa(NormalitzaTipusIva(tipus), Principal(), resultat));
    }
    e->SetTextSenseFormat(MonedaAText(resultat).trimmed());
    if (nivell == 1)
        CalculaMargePreu(P_VENTA1, PRV1);
    else if (nivell == 2)
        CalculaMargePreu(P_VENTA2, PRV2);
    else if (nivell == 3)
        CalculaMargePreu(P_VENTA3, PRV3);
}

// --- Code entry and record rules ----------------------------------------------------------------------------

bool TKDARMF::BaseTeVariantsTallaColor(const QString& parCodi)
{
    if (!EmpresaOberta() || !DadesArticle())
        return false;
    return ::BaseTeVariantsTallaColor(Principal()->ConnexioEmpresa(), DadesArticle()->Opcions.TallesColors, parCodi);
}

bool TKDARMF::ValidaCodiArticle(QString& parCodi)
{
    if (parCodi.trimmed() == QLatin1String("0")) {
        MostraMissatge(Text(33097, "El código 0 está reservado."), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(),
                       bdAceptar);
        return false;
    }
    QString normalitzat;
    NormalitzaCodiArticleFil(parCodi, Principal(), normalitzat);
    if (normalitzat.trimmed().isEmpty())
        return false;
    parCodi = CompletaDigitControlEAN(normalitzat);
    if (parCodi.trimmed().size() > 13)
        return false;
    if (fEstat == etBuit) {
        QString referencia;
        tZ72Opcions fila;
        BuscaArticlePerCodi(parCodi.trimmed(), QVariant(), referencia, fila, Principal());
        const QString trobat = fila.fBuscaValorOpcio(QStringLiteral("A_CODIGO")).toString().trimmed();
        if (!trobat.isEmpty())
            parCodi = trobat;
        return true;
    }
    if (fEstat == etModificant)
        return !CodiArticleDuplicat(parCodi, Codi->TexteInicial.trimmed(), QStringLiteral("A_CODIGO"), true);
    return true;
}

bool TKDARMF::CodiKeyDown(int parKey)
{
    if ((parKey != Qt::Key_Return && parKey != Qt::Key_Enter) || Codi->text().trimmed().isEmpty())
        return TZ72MANTRF::CodiKeyDown(parKey);
    QString codi = Codi->text();
    if (!ValidaCodiArticle(codi)) {
        Codi->selectAll();
        Codi->setFocus();
        return true;
    }
    if (Codi->text() != codi)
        Codi->setText(codi);
    tKDCopiesArticle copies;
    const QString origen = Codi->vOriginal.trimmed();
    if (fEstat == etAltaPerReferencia && DadesArticle()) {
        const tKDOpcionsArticle& o = DadesArticle()->Opcions;
        QString base, talla, color;
        SeparaCodiTallaColor(origen, base, talla, color);
        auto pregunta = [this](int parText, const char* parDefecte) {
            return MostraMissatge(Text(parText, parDefecte), mtInformation, mbYes | mbNo, TagDretAccesFinestra, windowTitle(),
                                  bdNo) == mrYes;
        };
        if (o.TallesColors && origen == base.trimmed() && BaseTeVariantsTallaColor(origen)) {
            copies.Variants = pregunta(33122, "¿Desea copiar también las tallas y colores del artículo?");
            // A variant that would not fit under the new base stops the creation before anything is written.
            const QString llarga = copies.Variants ? VariantMassaLlarga(Principal()->ConnexioEmpresa(), origen, codi.trimmed())
                                                   : QString();
            if (!llarga.isEmpty()) {
                MostraMissatge(Text(33123, "El código de la talla/color %1 bajo el nuevo código tendría más de 13 caracteres.")
                                   .arg(llarga),
                               mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
                Codi->selectAll();
                Codi->setFocus();
                return true;
            }
        }
        if (o.PreusEspecials)
            copies.PreusEspecials = pregunta(33198, "¿Desea copiar también los precios especiales del artículo?");
        if (o.Barems)
            copies.Barems = pregunta(33199, "¿Desea copiar también los baremos del artículo?");
    }
    TZ72MANTRF::CodiKeyDown(parKey);
    if (fEstat == etAlta && copies.AlgunaCopia()) {
        QString error;
        if (!CopiaArticlePerReferencia(Principal(), DadesArticle()->Opcions, origen, Codi->TextSenseFormat().trimmed(), copies,
                                       &error))
            MostraMissatge(Text(33124, "El artículo se ha creado, pero no se ha podido copiar lo pedido:") + QLatin1Char('\n') +
                               error,
                           mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    return true;
}

void TKDARMF::CodiExit()
{
    TZ72MANTRF::CodiExit();
    if (!Codi->text().trimmed().isEmpty() && DadesArticle() && DadesArticle()->Opcions.TallesColors)
        fBaseTeMesTallesColors = BaseTeVariantsTallaColor(Codi->text().trimmed());
}

void TKDARMF::OrdenaPerCampActiu()
{
    // With sizes and colours the back end opens the article dataset in sort-key order and finds
    // a code by its sort key, so ordering by the focused field is the framework's.
    TZ72MANTRF::OrdenaPerCampActiu();
}

int TKDARMF::GravaModificacions(bool parPregunta, bool parForcat)
{
    tKDARMF_B* b = DadesArticle();
    const bool memoCanviat = MemoMultilinia->PlainText() != MemoMultilinia->TexteInicial;
    if (!b || !b->Opcions.Multilinia || (fEstat != etModificant && fEstat != etAlta) || !memoCanviat || !b->TaulaKDDMM)
        return TZ72MANTRF::GravaModificacions(parPregunta, parForcat);
    if (parPregunta) {
        const int r = MostraMissatge(Text(200, "¿Desea guardar los cambios?"), mtConfirmation, mbYes | mbNo,
                                     TagDretAccesFinestra, windowTitle(), bdSi);
        if (r == mrNo)
            return mrNo;
        if (r != mrYes)
            return mrCancel;
    }
    // The description and the article row commit or roll back together.
    dal::Connection& connexio = b->TaulaKDDMM->Connexio();
    const bool propia = !connexio.InTransaction();
    if (propia)
        connexio.StartTransaction();
    int resultat = mrNo;
    try {
        if (b->GravaMemoMultilinia(MemoMultilinia, Codi->TextSenseFormat().trimmed()))
            resultat = TZ72MANTRF::GravaModificacions(false, parForcat);
    } catch (...) {
        if (propia)
            connexio.Rollback();
        b->CarregaDescMultiliniesIdiomes(Codi->TextSenseFormat().trimmed());
        throw;
    }
    if (propia) {
        if (resultat == mrYes && connexio.Commit()) {
            // The memo's lines are those written.
        } else {
            connexio.Rollback();
            if (resultat == mrYes)
                resultat = mrNo;
        }
    }
    if (resultat != mrYes) {
        b->CarregaDescMultiliniesIdiomes(Codi->TextSenseFormat().trimmed());
        MemoMultilinia->TexteInicial.clear();
    }
    return resultat;
}

void TKDARMF::MostraMotiuNoEsborrat()
{
    if (!EmpresaOberta())
        return;
    const int text = MotiuNoEsborratArticle(Principal()->ConnexioEmpresa(), Codi->TextSenseFormat().trimmed());
    static const std::pair<int, const char*> textos[] = {
        {33102, "No se puede borrar: el artículo figura en líneas de documentos."},
        {33111, "No se puede borrar: el artículo figura en promociones."},
        {33101, "No se puede borrar: el artículo figura en escandallos o menús."},
        {33195, "No se puede borrar: el artículo figura en mezclas."},
        {33120, "No se puede borrar: el artículo figura en otros datos de clientes."},
        {33200, "No se puede borrar: el artículo figura en registros."},
        {33110, "No se puede borrar: otros datos usan el artículo."}};
    for (const auto& [id, defecte] : textos)
        if (id == text)
            MostraMissatge(Text(id, defecte), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
}

void TKDARMF::ActivaPreusSegonsSeccio(int parSeccio)
{
    const bool ambPreu = parSeccio >= 100;
    // Only while the record can be changed: the section prompt is open then.
    const bool editable = SECCION->isEnabled() && fEstat != etBuit && fEstat != etMostra;
    if (editable) {
        P_VENTA1->setEnabled(ambPreu && NivellMesQueLectura(kOpPreuVenda1));
        P_VENTA2->setEnabled(ambPreu && NivellMesQueLectura(kOpPreuVenda2));
        P_VENTA3->setEnabled(ambPreu && NivellMesQueLectura(kOpPreuVenda3));
        DTO_PV2->setEnabled(ambPreu);
    }
    PosaMotiuPreusTancats();
}

void TKDARMF::PosaMotiuPreusTancats()
{
    const bool senseSeccio = fEstat != etBuit && TextAEnter(SECCION->TextSenseFormat()) < 100;
    const QString motiu = senseSeccio ? QStringLiteral("Los precios de venta se escriben en artículos de una sección "
                                                       "numerada de 100 en adelante: escriba antes la sección.")
                                      : QString();
    for (tZ72Edit* e : {P_VENTA1, P_VENTA2, P_VENTA3})
        e->setToolTip(motiu);
}

bool TKDARMF::SECCIONValida(QString& parText, bool)
{
    ActivaPreusSegonsSeccio(TextAEnter(parText));
    if (TextAEnter(parText) == 0) {
        NumDep->SetCaption(parText.trimmed().isEmpty() ? QString() : QStringLiteral("0"));
        return true;
    }
    bool valid = DadesArticle() != nullptr;
    if (valid && DadesArticle()->Taula && DadesArticle()->Taula->RecordCount() > 0)
        for (int i = 1; i <= 5; ++i) {
            const QVariant v = DadesArticle()->Taula->FieldByName(QStringLiteral("A_SECA%1").arg(i));
            if (!v.isNull() && v.toString().trimmed() == parText.trimmed())
                valid = false;
        }
    if (valid) {
        NumDep->SetCaption(QString::number(TextAEnter(parText) / 100));
        return true;
    }
    MostraMissatge(Text(33118, "Esta sección ya es la principal o una adicional del artículo."), mtInformation, mbOK,
                   TagDretAccesFinestra, windowTitle(), bdAceptar);
    SECCION->PosaEnBlanc();
    NumDep->SetCaption(QString());
    return false;
}

bool TKDARMF::REF_PROVValida(QString& parText, bool parMostrarMissatges)
{
    parText = CompletaDigitControlEAN(parText);
    if (parText.trimmed().isEmpty())
        return true;
    return !CodiArticleDuplicat(parText, Codi->TextSenseFormat().trimmed(), QStringLiteral("A_REF_PROV"), parMostrarMissatges);
}

// --- Options page ----------------------------------------------------------------------------------------

bool TKDARMF::HiHaPanellOpcions() const
{
    for (const QList<bool>& columna : fMatriuPanellOpcions)
        for (bool c : columna)
            if (c)
                return true;
    return false;
}

void TKDARMF::ReiniciaMatriuPanellOpcions()
{
    fMatriuPanellOpcionsAnt = fMatriuPanellOpcions;
    fMatriuPanellOpcions = {QList<bool>{false, false}, QList<bool>{false, false, false}};
}

bool TKDARMF::OmpleMatriuPanellOpcions()
{
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    fMatriuPanellOpcions = {QList<bool>{o.PreusEspecials, o.TallesColors},
                            QList<bool>{o.Barems, o.CodisAddicionals || o.SeccionsAddicionals || o.NumerosFabricacio || o.Partides,
                                        o.MultiMagatzem}};
    bool anterior = false;
    for (const QList<bool>& c : fMatriuPanellOpcionsAnt)
        anterior = anterior || !c.isEmpty();
    return anterior && fMatriuPanellOpcionsAnt != fMatriuPanellOpcions && !fMatriuPanellOpcionsAnt.isEmpty() &&
           fMatriuPanellOpcionsAnt != QList<QList<bool>>{QList<bool>{false, false}, QList<bool>{false, false, false}};
}

void TKDARMF::DisposaPanellOpcions()
{
    const QList<bool>& e = fMatriuPanellOpcions.at(0);
    const QList<bool>& d = fMatriuPanellOpcions.at(1);
    PanellEsquerraSuperior->setVisible(e.at(0));
    PanellEsquerraInferior->setVisible(e.at(1));
    PanellEsquerra->setVisible(e.at(0) || e.at(1));
    PanellDretSuperiorSuperior->setVisible(d.at(0));
    PanellDretSuperiorInferior->setVisible(d.at(1));
    PanellDretInferior->setVisible(d.at(2));
    PanellDret->setVisible(d.at(0) || d.at(1) || d.at(2));
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    LReixaPartides->setVisible(o.Partides);
    ReixaPartides->setVisible(o.Partides);
    LReixaCodisAddicionals->setVisible(o.CodisAddicionals);
    ReixaCodisAddicionals->setVisible(o.CodisAddicionals);
    LReixaNumerosFabricacio->setVisible(o.NumerosFabricacio);
    ReixaNumerosFabricacio->setVisible(o.NumerosFabricacio);
    LReixaSeccionsAddicionals->setVisible(o.SeccionsAddicionals);
    ReixaSeccionsAddicionals->setVisible(o.SeccionsAddicionals);
    // Batches and additional sections together need the taller central panel.
    PanellDretSuperiorInferior->setMinimumHeight(o.Partides && o.SeccionsAddicionals ? 242 : 148);
    if (fHaCanviatPanellOpcions) {
        fSplitterEsquerra = fSplitterDretSuperior = fSplitterDretInferior = 0;
        AplicaSplitters();
    }
    if (fUltimUsuariSplitters.isEmpty())
        AplicaSplitters();
}

void TKDARMF::AjustaVisibilitatReixesOpcions()
{
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    auto mostra = [](tZ72Label* l, QWidget* g, bool visible) {
        g->setVisible(visible);
        l->setVisible(visible);
    };
    // Until the page has been laid out a panel has no size: its grid is shown by its option.
    auto prou = [](QWidget* p, int alcada) { return p->height() == 0 || (p->width() > 20 && p->height() > alcada); };
    mostra(LReixaPreusEspecials, ReixaPreusEspecials, o.PreusEspecials && prou(PanellEsquerraSuperior, 88 - 1));
    const bool talles = o.TallesColors && prou(PanellEsquerraInferior, TipusDades->height() + 86 - 1);
    mostra(LReixaTallesColors, ReixaTallesColors, talles);
    TipusDades->setVisible(talles);
    TexteTalles->setVisible(talles);
    TexteColors->setVisible(talles);
    mostra(LReixaBarems, ReixaBarems, o.Barems && prou(PanellDretSuperiorSuperior, 88 - 1));
    mostra(LReixaCodisAddicionals, ReixaCodisAddicionals, o.CodisAddicionals && prou(PanellDretSuperiorInferior, 88 - 1));
    mostra(LReixaPartides, ReixaPartides,
           o.Partides && prou(PanellDretSuperiorInferior, (o.SeccionsAddicionals ? 242 : 88) - 1));
    mostra(LReixaNumerosFabricacio, ReixaNumerosFabricacio, o.NumerosFabricacio && prou(PanellDretSuperiorInferior, 88 - 1));
    mostra(LReixaSeccionsAddicionals, ReixaSeccionsAddicionals,
           o.SeccionsAddicionals && prou(PanellDretSuperiorInferior, 148 - 1));
    mostra(LReixaMultimagatzem, ReixaMultimagatzem, o.MultiMagatzem && prou(PanellDretInferior, 88 - 1));
    const bool modificar = TeDretModificar();
    for (QWidget* g : {ReixaPreusEspecials, ReixaBarems, ReixaCodisAddicionals, ReixaPartides, ReixaNumerosFabricacio,
                       ReixaSeccionsAddicionals})
        g->setEnabled(modificar);
}

void TKDARMF::AplicaSplitters()
{
    const QList<int> esquerra = PanellEsquerra->sizes();
    const int alcadaEsquerra = qMax(1, PanellEsquerra->height() > 0 ? PanellEsquerra->height() : 400);
    const int alcadaDreta = qMax(1, PanellDret->height() > 0 ? PanellDret->height() : 400);
    int n = 0;
    for (QWidget* w : {PanellDretSuperiorSuperior, PanellDretSuperiorInferior, PanellDretInferior})
        n += w->isVisibleTo(PanellDret) ? 1 : 0;
    const bool cap = fSplitterEsquerra == 0 && fSplitterDretSuperior == 0 && fSplitterDretInferior == 0;
    // Left column: upper share over the whole.
    const double esq = cap ? 0.5 : fSplitterEsquerra;
    if (esq > 0)
        PanellEsquerra->setSizes({int(alcadaEsquerra * esq), alcadaEsquerra - int(alcadaEsquerra * esq)});
    // Right column: scales, central group, multi-warehouse.
    double sup = 0, inf = 0;  // top of the scales panel's splitter, top of the lower splitter
    if (cap) {
        if (n == 3) {
            sup = 1.0 / 3.0;
            inf = 2.0 / 3.0;
        } else if (n == 2) {
            sup = inf = 0.5;
        }
    } else {
        inf = fSplitterDretInferior;
        sup = fSplitterDretSuperior * (inf > 0 ? inf : 1.0);
    }
    if (n >= 2) {
        const int a = int(alcadaDreta * (sup > 0 ? sup : 0.5));
        const int b = int(alcadaDreta * (inf > 0 ? inf : 1.0)) - a;
        if (n == 3)
            PanellDret->setSizes({a, qMax(1, b), qMax(1, alcadaDreta - a - b)});
        else if (!PanellDretInferior->isVisibleTo(PanellDret))
            PanellDret->setSizes({a, alcadaDreta - a, 0});
        else if (!PanellDretSuperiorSuperior->isVisibleTo(PanellDret))
            PanellDret->setSizes({0, int(alcadaDreta * (inf > 0 ? inf : 0.5)), alcadaDreta - int(alcadaDreta * (inf > 0 ? inf : 0.5))});
        else
            PanellDret->setSizes({int(alcadaDreta * (inf > 0 ? inf : 0.5)), 0, alcadaDreta - int(alcadaDreta * (inf > 0 ? inf : 0.5))});
    }
    Q_UNUSED(esquerra);
    fUltimUsuariSplitters = ExisteixGLOB() ? GLOB().LUsuari() : QStringLiteral(" ");
    if (fUltimUsuariSplitters.isEmpty())
        fUltimUsuariSplitters = QStringLiteral(" ");
}

void TKDARMF::GravaSplitters(const QString& parUsuari)
{
    if (!EmpresaOberta())
        return;
    const QList<int> e = PanellEsquerra->sizes();
    const QList<int> d = PanellDret->sizes();
    auto total = [](const QList<int>& l) {
        int t = 0;
        for (int v : l)
            t += v;
        return t;
    };
    const int te = total(e), td = total(d);
    const double esquerra = te > 0 && e.size() >= 2 ? double(e.at(0)) / te : 0;
    const int superior = d.size() >= 3 ? d.at(0) + d.at(1) : 0;
    const double dretInferior = td > 0 && d.size() >= 3 ? double(superior) / td : 0;
    const double dretSuperior = superior > 0 ? double(d.at(0)) / superior : 0;
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("dlgcfg"));
    doc.appendChild(arrel);
    QDomElement versio = doc.createElement(QStringLiteral("version"));
    versio.appendChild(doc.createTextNode(QStringLiteral("72.A")));
    arrel.appendChild(versio);
    QDomElement controls = doc.createElement(QStringLiteral("controles"));
    arrel.appendChild(controls);
    auto edit = [&](const QString& nom, double valor) {
        QDomElement e2 = doc.createElement(QStringLiteral("edit"));
        QDomElement n = doc.createElement(QStringLiteral("nombre"));
        n.appendChild(doc.createTextNode(nom));
        QDomElement t = doc.createElement(QStringLiteral("text"));
        // Always "." as separator, whatever the local number format: read back under any format.
        t.appendChild(doc.createTextNode(TextProporcio(valor)));
        e2.appendChild(n);
        e2.appendChild(t);
        controls.appendChild(e2);
    };
    edit(QStringLiteral("Izquierda"), esquerra);
    edit(QStringLiteral("Derecha_Superior"), dretSuperior);
    edit(QStringLiteral("Derecha_Inferior"), dretInferior);
    try {
        GravaConfiguracioXML(kAmbitEmpresaUsuari, kIdSplitters, parUsuari, Principal(), doc);
    } catch (const Exception&) {
        // The layout is a convenience: a failed write keeps the window closing.
    }
}

void TKDARMF::CarregaSplitters(const QString& parUsuari)
{
    fSplitterEsquerra = fSplitterDretSuperior = fSplitterDretInferior = 0;
    fUltimUsuariSplitters.clear();
    std::unique_ptr<QDomDocument> doc;
    if (!EmpresaOberta() || !LlegeixConfiguracioXML(kAmbitEmpresaUsuari, kIdSplitters, parUsuari, Principal(), doc) || !doc)
        return;
    const QDomElement controls = doc->documentElement().firstChildElement(QStringLiteral("controles"));
    for (QDomElement e = controls.firstChildElement(QStringLiteral("edit")); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("edit"))) {
        const QString nom = e.firstChildElement(QStringLiteral("nombre")).text();
        const double v = LlegeixProporcio(e.firstChildElement(QStringLiteral("text")).text());
        if (nom == QLatin1String("Izquierda"))
            fSplitterEsquerra = v;
        else if (nom == QLatin1String("Derecha_Superior"))
            fSplitterDretSuperior = v;
        else if (nom == QLatin1String("Derecha_Inferior"))
            fSplitterDretInferior = v;
    }
}

void TKDARMF::CanviUsuariSplitters()
{
    const QString usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    if (fEraVisiblePanellOpcions && !fUltimUsuariSplitters.trimmed().isEmpty() && fUltimUsuariSplitters != usuari)
        GravaSplitters(fUltimUsuariSplitters);
    fEraVisiblePanellOpcions = HiHaPanellOpcions();
    if (fEraVisiblePanellOpcions)
        CarregaSplitters(usuari);
}

void TKDARMF::TipusDadesClick()
{
    if (!DadesArticle() || !DadesArticle()->Opcions.TallesColors || !DadesArticle()->Taula ||
        DadesArticle()->Taula->RecordCount() == 0 || fEstat == etBuit)
        return;
    QString base, talla, color;
    SeparaCodiTallaColor(DadesArticle()->CodiActual(), base, talla, color);
    tKDReixaTallesColors taula;
    taula.SetColCount(2);
    taula.SetRowCount(1);
    fTalles.clear();
    fColors.clear();
    static const tKDValorCelaTallaColor tipus[] = {tvtcExistencies, tvtcEntrades, tvtcEntradesPend, tvtcSortides, tvtcSortidesPend};
    const int i = qBound(0, TipusDades->ItemIndex(), 4);
    OmpleReixaTallesColors(Principal(), base.trimmed(), taula, fTalles, false, 12 - int(base.trimmed().size()), tipus[i], fColors);
    ReixaTallesColors->SetColCount(qMax(2, taula.ColCount()));
    ReixaTallesColors->SetRowCount(qMax(12, taula.RowCount()));
    for (int r = 0; r < ReixaTallesColors->RowCount(); ++r)
        for (int c = 0; c < ReixaTallesColors->ColCount(); ++c)
            ReixaTallesColors->SetCells(c, r, r < taula.RowCount() && c < taula.ColCount() ? taula.Cells(c, r) : QString());
    for (int c = 1; c < ReixaTallesColors->ColCount(); ++c)
        ReixaTallesColors->SetColTitles(c, fTalles.value(c - 1));
    ReixaTallesColors->AplicaColWidthsiTitols();
}

// --- Button bar ----------------------------------------------------------------------------------------------

void TKDARMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    QWidget* pagina = PageControl->currentWidget();
    const bool mant = pagina == Mant;
    const bool opcions = pagina == HojaOpciones;
    const bool resum = pagina == HojaResumen;
    const bool operacions = pagina == HojaOperaciones;
    const bool buit = fEstat == etBuit;
    const bool botons = fPosicio == poMRBotons;
    const bool modificar = TeDretModificar();
    const bool alta = TeDretAlta();
    const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisor();
    const tKDOpcionsArticle o = DadesArticle() ? DadesArticle()->Opcions : tKDOpcionsArticle();
    const bool talles = o.TallesColors;
    const bool imatges = ExisteixGLOB() && EmpresaOberta() && GLOB().ImatgesiAnexosActivat(Principal());
    tZ72Taula* taula = DadesArticle() && DadesArticle()->Taula ? DadesArticle()->Taula.get() : nullptr;

    // 1. A supervisor may change an existing article's code.
    m[tModCodi].pEnabled = (modificar && supervisor) || buit || (alta && (fEstat == etAltaPerReferencia || fEstat == etAlta));
    // 2. The operations filter.
    if (operacions) {
        m[tBotoConfig].pEnabled = true;
        m[tBotoConfig].pTag = kTagFiltreOperacions;
    }
    // 3. First two-line button.
    if (mant) {
        m[tBoto2LinA].pTag = kTagTallesColors;
        m[tBoto2LinA].pVisible = talles || (ExisteixGLOB() && GLOB().Programa() != QLatin1String("QUORVA"));
        m[tBoto2LinA].pEnabled = talles && fEstat == etMostra;
        m[tBoto2LinA].pTresPuntsSotaCaptionLlGranABoto2Lin = fBaseTeMesTallesColors;
    } else if (resum) {
        m[tBoto2LinA].pVisible = talles;
        m[tBoto2LinA].pEnabled = talles;
        m[tBoto2LinA].pTag = fMostraResumsGlobalsTallesColors ? kTagResumIndividual : kTagResumGlobal;
    } else if (operacions) {
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = true;
        m[tBoto2LinA].pTag = kTagPanellDocument;
    } else if (opcions) {
        m[tBoto2LinA].pVisible = false;
    }
    // 4. Second two-line button.
    if (operacions) {
        const bool anyAnt = DadesArticle() && DadesArticle()->AnysOperacions().HiHaAnyAnt();
        m[tBoto2LinB].pVisible = true;
        m[tBoto2LinB].pEnabled = anyAnt;
        m[tBoto2LinB].pTag = DadesArticle() && DadesArticle()->NumAnysEnreraOperacions() > 0 ? kTagAnyActual : kTagAnyAnterior;
    } else if (mant && fKDPosicio >= poKDART_PV1 && fKDPosicio <= poKDART_PV3) {
        m[tBoto2LinB].pVisible = true;
        m[tBoto2LinB].pTag = kTagPreuDesDeMarge;
        m[tBoto2LinB].pEnabled = !buit;
    } else if (mant) {
        m[tBoto2LinB].pVisible = true;
        if (!o.Multilinia && o.Idiomes) {
            m[tBoto2LinB].pTag = kTagIdiomes;
            m[tBoto2LinB].pEnabled = modificar && fKDPosicio == poKDART_Peu && !buit;
        } else {
            m[tBoto2LinB].pTag = kTagMultilinia;
            m[tBoto2LinB].pEnabled = modificar && o.Multilinia && fKDPosicio == poKDART_Peu && !buit;
        }
    }
    // 5. Third two-line button.
    if (mant && buit) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = kTagSenseAccio;
        m[tBoto2LinC].pEnabled = modificar;
    } else if (mant && imatges) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = kTagImatges;
        m[tBoto2LinC].pMostrarLletraGranABoto2Lin = true;
        m[tBoto2LinC].pTresPuntsSotaCaptionLlGranABoto2Lin = HiHaImatgesoAnnexesAnnexes();
        m[tBoto2LinC].pEnabled = (fEstat == etModificant || fEstat == etMostra) && botons && NivellTotal(kOpImatges);
    } else if (mant) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = kTagRecalculaPreus;
        m[tBoto2LinC].pEnabled = NivellTotal(kOpProcessosPreus) && botons;
    } else if (operacions && o.MultiMagatzem) {
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pEnabled = true;
        m[tBoto2LinC].pTag = fMostraTraspassos ? kTagMostraMoviments : kTagMostraTraspassos;
    }
    // 6. Fourth two-line button.
    if (mant && buit) {
        m[tBoto2LinD].pVisible = true;
        m[tBoto2LinD].pTag = kTagActualitzaPreus;
        m[tBoto2LinD].pEnabled = NivellTotal(kOpProcessosPreus) && fPosicio == poMRCodi;
    } else if (mant && imatges) {
        m[tBoto2LinD].pVisible = true;
        m[tBoto2LinD].pTag = kTagRecalculaPreus;
        m[tBoto2LinD].pEnabled = NivellTotal(kOpProcessosPreus) && botons;
    }
    // 7. Print: the article reports are not part of this program yet.
    m[tBotoF4].pEnabled = false;
    if (EsPestanyaDades()) {
        m[tBotoF4].pTipusImatge = buit && QApplication::focusWidget() == Codi ? tBoto_F4 : tBoto_F4_Fitxa;
        m[tBotoF4].pEnllac = buit ? 21036 : 18700;
    } else if (opcions || resum) {
        m[tBotoF4].pTipusImatge = tBoto_F4;
    } else if (operacions) {
        m[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
    }
    // 8. Lookups.
    QWidget* f = QApplication::focusWidget();
    if (mant && f && SECCION->isAncestorOf(f)) {
        m[tBotoF3].pF3BuscarATaula = quint16(qMax(0, Principal() ? Principal()->QuinaTaulaEs(QStringLiteral("KDSEC")) : 0));
    } else if (mant && f && PROVEED->isAncestorOf(f)) {
        m[tBotoF3].pF3BuscarATaula = quint16(qMax(0, Principal() ? Principal()->QuinaTaulaEs(QStringLiteral("KDPRO")) : 0));
    } else if (opcions) {
        auto* e = qobject_cast<tZ72Edit*>(f);
        m[tBotoF3].pEnabled = e && e->OnPulsaBusca;
        auto taulaNum = [](const char* nom) {
            return quint16(qMax(0, Principal() ? Principal()->QuinaTaulaEs(QString::fromLatin1(nom)) : 0));
        };
        if (!m[tBotoF3].pEnabled && o.PreusEspecials && f && ReixaPreusEspecials->isAncestorOf(f) &&
            ReixaPreusEspecials->Col() == 1) {
            // Groups have no number to look up; suppliers and customers do.
            const QString tipus = ReixaPreusEspecials->Cells(0, ReixaPreusEspecials->Row()).trimmed().toUpper();
            m[tBotoF3].pEnabled = tipus != QLatin1String("G");
            m[tBotoF3].pF3BuscarATaula = taulaNum(tipus == QLatin1String("P") ? "KDPRO" : "KDCLI");
            m[tBotoF3].pF3BuscarATaulaEnllacF2 = false;
        } else if (!m[tBotoF3].pEnabled && o.SeccionsAddicionals && f && ReixaSeccionsAddicionals->isAncestorOf(f) &&
                   ReixaSeccionsAddicionals->Col() == 0) {
            m[tBotoF3].pEnabled = true;
            m[tBotoF3].pF3BuscarATaula = taulaNum("KDSEC");
            m[tBotoF3].pF3BuscarATaulaEnllacF2 = true;
        }
    }
    // 9. Links: suppliers are not part of this program yet.
    if (mant && fKDPosicio == poKDART_Seccio) {
        m[tBotoF2].pEnllac = kOpSeccions;
        m[tBotoF2].pTag = kOpSeccions;
        m[tBotoF2].pEnabled = NivellAccesOperacio(kOpSeccions) != AcNingun;
    } else if (mant && fKDPosicio == poKDART_Proveidor) {
        m[tBotoF2].pEnllac = kOpProveidors;
        m[tBotoF2].pTag = kOpProveidors;
        m[tBotoF2].pEnabled = false;
    } else if (opcions && fKDPosicio == poKDART_SAColNumero) {
        m[tBotoF2].pEnllac = kOpSeccions;
        m[tBotoF2].pTag = kOpSeccions;
        m[tBotoF2].pEnabled = NivellAccesOperacio(kOpSeccions) != AcNingun;
    } else if (operacions) {
        m[tBotoF2].pEnabled = false;
    }
    // 10. Record moves.
    if (opcions || resum || operacions) {
        const bool pot = (operacions || botons) && !buit && taula && taula->RecordCount() > 0;
        m[tBotoANT].pEnabled = pot && !taula->Bof();
        m[tBotoSIG].pEnabled = pot && !taula->Eof();
        m[tBotoANT].pTag = 5009;
        m[tBotoSIG].pTag = 5010;
    }
    // 11. Insert and delete.
    if (mant)
        m[tBotoINS].pEnabled = !buit && botons && (modificar || alta);
    if (opcions) {
        m[tBotoINS].pEnabled = false;
        m[tBotoSUP].pEnabled = false;
    }
    // 12. Start.
    if (opcions && fKDPosicio == poKDART_Peu) {
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pEnabled = modificar;
    } else if (operacions) {
        m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
        m[tBotoINI].pEnabled = false;
    }
    // 13. End.
    if (fEstat == etMostra) {
        m[tBotoFIN].pEnabled = false;
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
        m[tBotoFIN].pTag = 5020;
    } else if (opcions || resum) {
        const bool peu = fKDPosicio == poKDART_Peu;
        m[tBotoFIN].pEnabled = !peu;
        m[tBotoFIN].pTipusImatge = peu ? tBoto_FIN_Impres : tBoto_FIN_Final;
        m[tBotoFIN].pTag = peu ? 5020 : 5018;
    }
    // 14. Confirm.
    if (opcions || resum || operacions)
        m[tBotoINT].pEnabled = true;
    PerCadaPeca([&](tKDARMFPeca& p) { p.PreparaModificacions(m); return false; });
}

void TKDARMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72MANTRF::AplicaModificacions(m);
    // The framework enables each editor by its field's rule when a record is read; the price
    // rights narrow that.
    P_COMPRA->setEnabled(P_COMPRA->isEnabled() && NivellMesQueLectura(kOpPreuCompra));
    P_VENTA1->setEnabled(P_VENTA1->isEnabled() && NivellMesQueLectura(kOpPreuVenda1));
    P_VENTA2->setEnabled(P_VENTA2->isEnabled() && NivellMesQueLectura(kOpPreuVenda2));
    P_VENTA3->setEnabled(P_VENTA3->isEnabled() && NivellMesQueLectura(kOpPreuVenda3));
    PosaMotiuPreusTancats();
    const bool regla3 = EmpresaOberta() && ValorOpcio(Principal(), QStringLiteral("I_DTO_PV3")).trimmed() == QLatin1String("M");
    LMargePV3->setEnabled(regla3);
    MAR_PV3->setEnabled(regla3 && (TeDretModificar() || (TeDretAlta() && (fEstat == etAltaPerReferencia || fEstat == etAlta))));
    MostraPanellsInformacio();
    if (fEstat == etBuit || fEstat == etAltaPerReferencia) {
        BuidaReixaInformativa();
        ReixaInformativa->setEnabled(false);
    }
    if (fEstat == etBuit)
        MemoMultilinia->Clear();
    if (fEstat == etModificant || fEstat == etMostra) {
        MostraMemoMultilinia();
        MostraReixaIdiomes();
    }
    QWidget* pagina = PageControl->currentWidget();
    const bool paginesDades = (pagina != EdGlo && fEstat == etMostra);
    for (QWidget* p : {HojaOpciones, HojaResumen, HojaOperaciones}) {
        const bool activa = paginesDades || (pagina == HojaOpciones && p == HojaOpciones && fEstat == etModificant) || p == pagina;
        PageControl->setTabEnabled(PageControl->indexOf(p), activa);
    }
    const bool operacions = pagina == HojaOperaciones;
    const int enrera = DadesArticle() ? DadesArticle()->NumAnysEnreraOperacions() : 0;
    const bool anyAnt = DadesArticle() && DadesArticle()->AnysOperacions().HiHaAnyAnt();
    BotoAnyAnterior->setVisible(operacions && anyAnt && enrera > 0);
    BotoAnySeguent->setVisible(operacions && anyAnt && enrera > 0);
    BotoAnyAnterior->setEnabled(DadesArticle() && DadesArticle()->HiHaAnyMesAnt());
    BotoAnySeguent->setEnabled(true);
    PerCadaPeca([&](tKDARMFPeca& p) { p.AplicaModificacions(m); return false; });
}

void TKDARMF::Boto2LinAClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinA, Boto2LinA))
        return;
    switch (DonaTag(Boto2LinA)) {
    case kTagTallesColors:
        MostraTallesColorsArticle(CodiArticle(), Descrip->TextSenseFormat().trimmed());
        NotificacioLecturaRegistre();
        return;
    case kTagResumGlobal:
    case kTagResumIndividual:
        fMostraResumsGlobalsTallesColors = DonaTag(Boto2LinA) == kTagResumGlobal;
        RefrescaBotonera();
        NotificacioLecturaRegistre();
        return;
    case kTagPanellDocument:
        return;
    default:
        TZ72MANTRF::Boto2LinAClick();
    }
}

void TKDARMF::Boto2LinBClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinB, Boto2LinB))
        return;
    switch (DonaTag(Boto2LinB)) {
    case kTagIdiomes:
        fBotoMultiliniaIdiomaPolsat = true;
        ReixaIdiomes->show();
        LReixaIdiomes->show();
        ColocaControls();
        SetEstat(etModificant);
        if (ReixaIdiomes->isEnabled()) {
            ReixaIdiomes->SetRow(0);
            ReixaIdiomes->SetFocus();
        }
        RefrescaBotonera();
        return;
    case kTagMultilinia:
        fBotoMultiliniaIdiomaPolsat = true;
        MemoMultilinia->show();
        LMemoMultilinia->show();
        ColocaControls();
        SetEstat(etModificant);
        if (DadesArticle())
            DadesArticle()->DescMultiliniesIdiomes.append(QString());
        if (MemoMultilinia->isEnabled())
            MemoMultilinia->setFocus();
        RefrescaBotonera();
        return;
    case kTagPreuDesDeMarge:
        CalculaPreuDesDeMarge();
        return;
    case kTagAnyAnterior:
        CanviaAnysEnrera(1);
        return;
    case kTagAnyActual:
        CanviaAnysEnrera(0);
        return;
    default:
        return;
    }
}

void TKDARMF::Boto2LinCClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinC, Boto2LinC))
        return;
    switch (DonaTag(Boto2LinC)) {
    case kTagImatges:
        NoDisponible(this, QStringLiteral("La gestión de imágenes y anexos del registro"));
        return;
    case kTagRecalculaPreus:
        RecalculaPreusSegonsFormules();
        return;
    case kTagMostraTraspassos:
    case kTagMostraMoviments:
        fMostraTraspassos = DonaTag(Boto2LinC) == kTagMostraTraspassos;
        PerCadaPeca([](tKDARMFPeca& p) { p.AnysEnreraCanviats(); return false; });
        RefrescaBotonera();
        return;
    default:
        return;
    }
}

void TKDARMF::Boto2LinDClick()
{
    if (OfereixClic(tKDARMFBoto::Boto2LinD, Boto2LinD))
        return;
    switch (DonaTag(Boto2LinD)) {
    case kTagRecalculaPreus:
        RecalculaPreusSegonsFormules();
        return;
    case kTagActualitzaPreus:
        MostraActualitzacioPreus();
        NotificacioLecturaRegistre();
        return;
    default:
        return;
    }
}

void TKDARMF::CanviaAnysEnrera(int parAnys)
{
    if (!DadesArticle())
        return;
    DadesArticle()->SetNumAnysEnreraOperacions(qMax(0, parAnys));
    PerCadaPeca([](tKDARMFPeca& p) { p.AnysEnreraCanviats(); return false; });
    fCarregaDadesInformatives();
    RefrescaBotonera();
}

void TKDARMF::BotoAnyAnteriorClick()
{
    if (DadesArticle())
        CanviaAnysEnrera(DadesArticle()->NumAnysEnreraOperacions() + 1);
}

void TKDARMF::BotoAnySeguentClick()
{
    if (DadesArticle())
        CanviaAnysEnrera(DadesArticle()->NumAnysEnreraOperacions() - 1);
}

void TKDARMF::BotoANTERIORClick()
{
    TZ72MANTRF::BotoANTERIORClick();
    if (PageControl->currentWidget() == Mant && DadesArticle())
        DadesArticle()->SetNumAnysEnreraOperacions(0);
}

void TKDARMF::BotoSeguentClick()
{
    TZ72MANTRF::BotoSeguentClick();
    if (PageControl->currentWidget() == Mant && DadesArticle())
        DadesArticle()->SetNumAnysEnreraOperacions(0);
}

void TKDARMF::BotoConfigClick()
{
    if (PageControl->currentWidget() == HojaOperaciones) {
        if (!OfereixClic(tKDARMFBoto::Config, BotoConfig))
            NoDisponible(this, QStringLiteral("El filtro de operaciones"));
        return;
    }
    TZ72MANTRF::BotoConfigClick();
}

void TKDARMF::BotoF2Click()
{
    if (PageControl->currentWidget() == HojaOperaciones) {
        OfereixClic(tKDARMFBoto::F2, BotoF2);
        return;
    }
    if (fKDPosicio == poKDART_Proveidor) {
        NoDisponible(this, QStringLiteral("El fichero de proveedores"));
        return;
    }
    TZ72MANTRF::BotoF2Click();
}

void TKDARMF::BotoF3Click()
{
    if (PageControl->currentWidget() == HojaOperaciones) {
        OfereixClic(tKDARMFBoto::F3, BotoF3);
        return;
    }
    if (fEstat == etBuit) {
        QWidget* f = QApplication::focusWidget();
        for (tZ72Preg* p : {SECCION, PROVEED})
            if (f && p->isAncestorOf(f)) {
                if (p->TextSenseFormat().trimmed().isEmpty())
                    return;
                break;
            }
    }
    TZ72MANTRF::BotoF3Click();
}

void TKDARMF::BotoF4Click()
{
    if (OfereixClic(tKDARMFBoto::F4, BotoF4))
        return;
    NoDisponible(this, QStringLiteral("La impresión de la ficha y los listados del artículo"));
}

void TKDARMF::BotoFINClick()
{
    if (fEstat == etAltaPerReferencia && fPosicio == poMRCodi) {
        if (Codi->TextSenseFormat().trimmed().isEmpty()) {
            SetEstat(etBuit);
            Codi->setText(DadesArticle() ? DadesArticle()->CodiActual() : QString());
        }
        CodiKeyDown(Qt::Key_Return);
        return;
    }
    if (OfereixClic(tKDARMFBoto::FIN, BotoFIN))
        return;
    if ((EsPestanyaDades() && fEstat == etMostra && fPosicio == poMRBotons) || PageControl->currentWidget() == HojaOperaciones) {
        BotoF4Click();
        return;
    }
    TZ72MANTRF::BotoFINClick();
}

void TKDARMF::BotoINIClick()
{
    if (OfereixClic(tKDARMFBoto::INI, BotoINI))
        return;
    if (fEstat == etMostra && PageControl->currentWidget() == HojaOpciones) {
        fCalEditarTotsElsCampsAlModificar = true;
        for (tZ72StringGrid* g : {ReixaPreusEspecials, ReixaBarems, ReixaCodisAddicionals, ReixaPartides, ReixaSeccionsAddicionals})
            if (g->isVisible() && g->isEnabled()) {
                g->SetFocus();
                g->EntraAPrimeraCell();
                return;
            }
        return;
    }
    TZ72MANTRF::BotoINIClick();
}

void TKDARMF::BotoINTClick()
{
    QWidget* pagina = PageControl->currentWidget();
    if (pagina == HojaOpciones || pagina == HojaResumen || pagina == HojaOperaciones) {
        if (OfereixClic(tKDARMFBoto::INT, BotoINT))
            return;
        if (fKDPosicio == poKDART_Peu) {
            PosaTotEnBlanc();
            PageControl->setCurrentWidget(Mant);
            if (Codi->isEnabled())
                Codi->setFocus();
        }
        return;
    }
    TZ72MANTRF::BotoINTClick();
}

void TKDARMF::BotoSUPClick()
{
    tKDARMF_B* b = DadesArticle();
    if (fEstat != etMostra || !b || !b->Taula) {
        TZ72MANTRF::BotoSUPClick();
        return;
    }
    bool preus = false, barems = false, partides = false, codis = false, multimagatzem = false, existencia = false;
    const bool avis = b->AvisarSiEsborrarArticle(b->CodiActual(), preus, barems, partides, codis, multimagatzem, existencia);
    QString text;
    if (avis) {
        QString llista;
        if (multimagatzem)
            llista += Text(33109, "existencias por almacén,");
        if (existencia && !multimagatzem)
            llista += Text(33107, "existencias,");
        if (preus)
            llista += Text(33104, "precios especiales,");
        if (barems)
            llista += Text(33105, "baremos,");
        if (codis)
            llista += Text(33106, "códigos adicionales,");
        if (partides)
            llista += Text(33108, "partidas,");
        if (!llista.trimmed().isEmpty()) {
            llista.chop(1);
            llista += QStringLiteral(".\r\n");
        }
        text = Text(33103, "El artículo tiene ") + llista + Text(33098, "¿Desea borrarlo de todas formas?");
    } else {
        text = Text(1550, "¿Desea borrar este registro?");
    }
    if (MostraMissatge(text, mtWarning, mbYes | mbNo, TagDretAccesFinestra, windowTitle(), bdNo) != mrYes)
        return;
    bool esborrat = false;
    try {
        esborrat = b->Esborra();
    } catch (const Exception& e) {
        if (e.message().toUpper().contains(QLatin1String("FOREIGN")))
            MostraMotiuNoEsborrat();
        else
            MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (!esborrat) {
        if (!b->MissatgeError.isEmpty())
            MostraMissatge(b->MissatgeError, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    EsborraAnnexesRegistre();
    if (b->Taula->RecordCount() == 0) {
        SetEstat(etBuit);
        TZ72MANTRF::SetPosicio(poMRCodi);
        PosaTotEnBlanc();
        PageControl->setCurrentWidget(Mant);
        EnfocaCodi();
    } else if (Mou(t40MRM_RegActual)) {
        TZ72MANTRF::SetPosicio(poMRBotons);
    }
}
