#include "KD.Operacions.Vendes.h"
#include "KD.Operacions.Vendes.Entrades.h"
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Capcalera.h"

#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.PeuFactura.h"
#include "KD.Informes.Vendes.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.ReixaLiniesGrid.h"
#include "KD.Operacions.VECL_B.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "KD.Operacions.Cobraments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <tuple>

TKDVECL* KDVECLVendes = nullptr;
TKDVECL* KDVECLCompres = nullptr;

namespace {

// The window's captions while the language catalogue lacks them.
QString TextDefecte(int id)
{
    switch (id) {
    case 39529: return QStringLiteral("Ventas");
    case 39728: return QStringLiteral("Compras");
    case 39720: return QStringLiteral("VENTAS");
    case 39721: return QStringLiteral("COMPRAS");
    case 39734: return QStringLiteral("Plantilla");
    case 39735: return QStringLiteral("Presupuesto");
    case 39736: return QStringLiteral("Presupuesto de proveedor");
    case 39737: return QStringLiteral("Presupuesto de proveedor en divisa");
    case 39738: return QStringLiteral("Pedido");
    case 39739: return QString::fromUtf8("Albarán");
    case 39740: return QStringLiteral("Factura");
    case 39788: return QStringLiteral("Fecha presupuesto");
    case 39789: return QStringLiteral("Fecha plantilla");
    case 39790: return QStringLiteral("Fecha presupuesto");
    case 39791: return QStringLiteral("Fecha pedido");
    case 39792: return QString::fromUtf8("Fecha albarán");
    case 39793: return QStringLiteral("Fecha factura");
    case 39532:
    case 39533: return QString::fromUtf8("Nº presupuesto");
    case 39534: return QString::fromUtf8("Nº pedido");
    case 39535: return QString::fromUtf8("Nº albarán");
    case 39536: return QString::fromUtf8("Nº plantilla");
    case 39537: return QString::fromUtf8("Serie y nº factura");
    case 39538: return QString::fromUtf8("Nº registro");
    case 39548:
    case 39731: return QStringLiteral("Forma de cobro");
    case 39730: return QStringLiteral("Forma de pago");
    case 39540: return QStringLiteral("Fecha entrega");
    case 39541: return QStringLiteral("Fecha salida");
    case 39530: return QStringLiteral("Cliente");
    case 39531: return QStringLiteral("Cliente/Precliente");
    case 39729: return QStringLiteral("Proveedor");
    case 39596: return QString::fromUtf8("Almacén");
    case 39597: return QString::fromUtf8("Nº factura proveedor");
    case 39547: return QStringLiteral("Banco pago");
    case 39546: return QStringLiteral("Banco remesa");
    case 39605: return QStringLiteral("Importe pagado");
    case 39604: return QStringLiteral("Importe cobrado");
    case 39580: return QStringLiteral("SUMAS");
    case 39582: return QStringLiteral("Bases imponibles");
    case 39037:
    case 39583: return QStringLiteral("IVA");
    case 39038: return QStringLiteral("R. EQUIVAL.");
    case 39585: return QStringLiteral("TOTAL");
    case 39589: return QStringLiteral("COMISIONES");
    case 39590: return QStringLiteral("BENEFICIO");
    case 39858: return QStringLiteral("Real");
    case 39859: return QStringLiteral("Disponible");
    case 39860: return QStringLiteral("Pendiente");
    case 39863: return QString::fromUtf8("Almacén");
    case 39864: return QStringLiteral("Partida");
    case 39749: return QString::fromUtf8("La subcuenta de cargo no pertenece a un grupo de cuentas permitido.");
    default: return QString();
    }
}

QString TextId(int id) { return TextIdiomaOReserva(id, TextDefecte(id)); }

// Column titles of the lines grid while the language catalogue lacks them.
QString TitolColumnaDefecte(int id)
{
    switch (id) {
    case 39549: return QString::fromUtf8("Código");
    case 39550: return QString::fromUtf8("Descripción");
    case 39551: return QStringLiteral("Ref. proveedor");
    case 39552: return QStringLiteral("IVA");
    case 39553: return QStringLiteral("Dto.");
    case 39554: return QStringLiteral("Cantidad");
    case 39555: return QStringLiteral("Precio");
    case 39557: return QStringLiteral("Importe");
    case 39558: return QString::fromUtf8("Nº doc.");
    case 39559: return QStringLiteral("Fecha");
    case 39560: return QStringLiteral("Valor");
    case 39561: return QStringLiteral("Unidades");
    case 39562: return QString::fromUtf8("Alm.");
    case 39563: return QStringLiteral("Cajas");
    case 39565: return QString::fromUtf8("Nº fabricación");
    case 39566: return QStringLiteral("Imp. especial");
    case 39567: return QStringLiteral("Punto verde");
    case 39568: return QStringLiteral("Precio divisa");
    case 39569: return QStringLiteral("Cambio");
    case 39570: return QString::fromUtf8("Nº albarán");
    case 39571: return QStringLiteral("Fecha albarán");
    case 39573: return QStringLiteral("Partida");
    case 39574: return QStringLiteral("Fecha partida");
    case 39587: return QString::fromUtf8("Comisión");
    case 39588: return QStringLiteral("Beneficio");
    default: return QString();
    }
}

tZ72DadesDeThread* Context()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

bool EmpresaConnectada()
{
    tZ72DadesDeThread* t = Context();
    return t && t->ConnexioEmpresa().Connected();
}

QString ValorINIText(const char* camp)
{
    tZ72DadesDeThread* t = Context();
    return t && EmpresaConnectada() ? t->ValorINI(QString::fromLatin1(camp)).toString().trimmed() : QString();
}

tZ72Acces NivellDret(int parDret)
{
    if (parDret <= 0)
        return AcNingun;
    return NivellAccesOperacio(parDret);
}

QString FormataQuantitat(Money m)
{
    // The workstation's default number format, as the stock panel shows amounts.
    return QLocale().toString(m.toDouble(), 'f', 2) + QLatin1Char(' ');
}

void PosaColor(QWidget* w, QColor c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

constexpr int kAltEdit = 21;

}  // namespace

TKDVECL::TKDVECL(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MantGridF(aOwner, parNumFinestra, parOpcions)
{
    EstatCompraVenda = parNumFinestra == OperacioCompres ? eCompra : eVenda;
    setObjectName(EstatCompraVenda == eVenda ? QStringLiteral("KDVECL") : QStringLiteral("KDVECLCompres"));
    ColorMarcs = kdvecl::ColorSegonsEsCompraOVenda(EstatCompraVenda);
    NoMostrarPestanyesCampsExtra = true;
    ConfCol.Posicio.fill(-1);

    // The kind tabs carry no controls: Panell lies over the page area.
    for (int t = ePlantilla; t <= eFactura; ++t) {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("TabSheet") + kdvecl::TextPestanyaDefecte(tTipusDocument(t)));
        const int id = kdvecl::TextPestanya(EstatCompraVenda, tTipusDocument(t));
        PageControl->addTab(p, id ? TextIdiomaOReserva(id, kdvecl::TextPestanyaDefecte(tTipusDocument(t)))
                                  : kdvecl::TextPestanyaDefecte(tTipusDocument(t)));
        Pestanyes[size_t(t)] = p;
    }
    if (EstatCompraVenda == eCompra)
        PageControl->setTabVisible(PageControl->indexOf(Pestanyes[ePlantilla]), false);
    PageControl->setTabVisible(PageControl->indexOf(Mant), false);
    PageControl->setTabEnabled(PageControl->indexOf(EdGlo), false);
    PageControl->setTabVisible(PageControl->indexOf(EdGlo), false);

    Panell = new QWidget(PageControl);
    Panell->setObjectName(QStringLiteral("Panell"));
    Panell->setAutoFillBackground(true);

    // The framework's code, description and title have no place here.
    Codi->hide();
    LabelCodi->hide();
    Descripcio->hide();
    TitolFitxer->hide();

    TitolCompraVenda = new QLabel(TextId(EstatCompraVenda == eVenda ? 39720 : 39721), Panell);
    TitolCompraVenda->setObjectName(QStringLiteral("TitolCompraVenda"));
    QFont gran = TitolCompraVenda->font();
    gran.setPixelSize(20);
    gran.setBold(true);
    TitolCompraVenda->setFont(gran);
    LOperacio = new QLabel(Panell);
    LOperacio->setObjectName(QStringLiteral("LOperacio"));
    LOperacio->setFont(gran);
    LOperacio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Header, first row: party, series and number, supplier's invoice, dates.
    LabelNClient = CreaLabel("LabelNClient", 39530, QString(), 8, 34);
    Client = CreaEdit("Client", QStringLiteral("CLI_PCL_PRO"), 7, 8, 50, 70);
    Client->CaractersValids = QStringLiteral("-0123456789");
    LabelSerieoNum = CreaLabel("LabelSerieoNum", 39537, QString(), 90, 34);
    CSerie = CreaEdit("CSerie", QStringLiteral("SERIE"), 1, 90, 50, 24);
    CSerie->Majuscules = true;
    CSerie->CaractersValids = QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVWXYZ_");
    Numero = CreaEdit("Numero", QStringLiteral("L_NUM_DOC"), 6, 118, 50, 70);
    Numero->CaractersValids = QStringLiteral("0123456789");
    LabelNumFac = CreaLabel("LabelNumFac", 39597, QString(), 200, 34);
    NumeroFCO = CreaEdit("NumeroFCO", QStringLiteral("NUMFACCOMPRA"), 25, 200, 50, 181);
    LabelData = CreaLabel("LabelData", 0, QStringLiteral("Fecha fra. proveedor"), 390, 34);
    DataFacturaFCO = CreaEdit("DataFacturaFCO", QString(), 10, 390, 50, 86);
    DataFacturaFCO->SetTipus(tData);
    LFecha = CreaLabel("LFecha", 39793, QString(), 200, 34);
    Data = CreaEdit("Data", QStringLiteral("L_FECH_DOC"), 10, 200, 50, 86);
    Data->SetTipus(tData);
    LabelDataEntrega = CreaLabel("LabelDataEntrega", 39540, QString(), 294, 34);
    DataEntrega = CreaEdit("DataEntrega", QStringLiteral("FECH_ENT"), 10, 294, 50, 86);
    DataEntrega->SetTipus(tData);
    LabelClavePlantilla = CreaLabel("LabelClavePlantilla", 0, QStringLiteral("Clave"), 294, 34);
    ClavePlantilla = CreaEdit("ClavePlantilla", QStringLiteral("CLV_PLANTILLA"), 2, 294, 50, 40);
    LabelAlmacen = CreaLabel("LabelAlmacen", 39596, QString(), 484, 34);
    Almacen = CreaEdit("Almacen", QString(), 2, 484, 50, 36);
    LabelVenedor = CreaLabel("LabelVenedor", 0, QString::fromUtf8("Vendedor"), 528, 34);
    Venedor = CreaEdit("Venedor", QStringLiteral("L_NUM_VEN"), 2, 528, 50, 36);
    // Second row: discounts, payment form, bank, currency.
    LabelDto = CreaLabel("LabelDto", 0, QStringLiteral("Dto."), 8, 76);
    Dto = CreaEdit("Dto", QStringLiteral("L_DTO_GEN"), 4, 8, 92, 44);
    LabelPP = CreaLabel("LabelPP", 0, QStringLiteral("P.P."), 56, 76);
    PPago = CreaEdit("PPago", QStringLiteral("L_DTO_PP"), 4, 56, 92, 44);
    for (tZ72Edit* e : {Dto, PPago}) {
        e->SetTipus(tNumeric);
        e->LongitudDecimals = 1;
    }
    LabelFCobro = CreaLabel("LabelFCobro", 39548, QString(), 108, 76);
    FCobra = CreaEdit("FCobra", QStringLiteral("L_FOR_PAGO"), 7, 108, 92, 70);
    FCobra->CaractersValids = QStringLiteral("0123456789");
    Condicions = new QLabel(Panell);
    Condicions->setObjectName(QStringLiteral("Condicions"));
    Condicions->setGeometry(182, 92, 160, kAltEdit);
    LabelBanco = CreaLabel("LabelBanco", 0, QStringLiteral("Banco remesa"), 350, 76);
    Banc = CreaEdit("Banc", QStringLiteral("L_REM_BCO"), 2, 350, 92, 36);
    LabelDivisa = CreaLabel("LabelDivisa", 0, QStringLiteral("Divisa"), 394, 76);
    Divisa = CreaEdit("Divisa", QString(), 3, 394, 92, 44);
    DescDivisa = new QLabel(Panell);
    DescDivisa->setObjectName(QStringLiteral("DescDivisa"));
    DescDivisa->setGeometry(442, 92, 100, kAltEdit);
    // The party: typed for an occasional party, else shown read-only.
    LEmpresa = CreaLabel("LEmpresa", 0, QStringLiteral("Nombre"), 560, 34);
    Empresa = CreaEdit("Empresa", QStringLiteral("EMPRESA"), LongitudNomOcasional, 560, 50, 230);
    LDomicilio = CreaLabel("LDomicilio", 0, QStringLiteral("Domicilio"), 560, 76);
    Domicilio = CreaEdit("Domicilio", QStringLiteral("DOMICILIO"), LongitudDadesOcasional, 560, 92, 230);
    LLocalidad = CreaLabel("LLocalidad", 0, QStringLiteral("Localidad"), 560, 118);
    Localidad = CreaEdit("Localidad", QStringLiteral("LOCALIDAD"), LongitudDadesOcasional, 560, 134, 160);
    LNIF = CreaLabel("LNIF", 0, QStringLiteral("NIF"), 724, 118);
    NIF = CreaEdit("NIF", QStringLiteral("NIF"), LongitudNIFOcasional, 724, 134, 110);
    for (tZ72Edit* e : {Empresa, Domicilio, Localidad, NIF})
        e->SetTipus(tCaracter);
    // The occasional party's tax id is checked as a customer's: a completed identifier is written
    // back, a wrong one keeps the focus.
    NIF->Majuscules = true;
    NIF->OnValida = [](tZ72Edit*, QString& parText, bool parMissatges) {
        return kdvecl::ValidaNIFOcasional(parText, parMissatges);
    };
    NIF->OnPulsaBusca = [this](tZ72Edit* e) {
        QString camp = e->text();
        bool valid = false;
        ValidaNIFCamp(e->text(), camp, true, &valid);
        if (valid)
            e->setText(camp);
        else
            e->setFocus();
    };
    DadesCteCliPro = new QFrame(Panell);
    DadesCteCliPro->setObjectName(QStringLiteral("DadesCteCliPro"));
    DadesCteCliPro->setFrameShape(QFrame::StyledPanel);
    DadesCteCliPro->setAutoFillBackground(true);
    DadesCteCliPro->setGeometry(560, 34, 280, 122);
    int y = 4;
    for (QLabel** l : {&LEmpresaCte, &LDomicilioCte, &LLocalidadCte, &LNIFCte}) {
        *l = new QLabel(DadesCteCliPro);
        (*l)->setGeometry(6, y, 268, 20);
        y += 28;
    }
    LEmpresaCte->setObjectName(QStringLiteral("LEmpresaCte"));
    LDomicilioCte->setObjectName(QStringLiteral("LDomicilioCte"));
    LLocalidadCte->setObjectName(QStringLiteral("LLocalidadCte"));
    LNIFCte->setObjectName(QStringLiteral("LNIFCte"));

    // The grid and its footer move onto the panel.
    Reixa->setParent(Panell);
    PeuReixa->setParent(Panell);
    PeuReixa->show();
    // Enter past a line's last stop, or Down on the last line, begins the next line.
    Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetCreixer | toGrid_PermetInsertar | toGrid_PermetEsborrar |
                      toGrid_MostraLiniesV | toGrid_MostraLiniesH | toGrid_ClickCeldaActivaEntraAEditor |
                      toGrid_PermetFilesEnBlanc);
    Reixa->OnShowEditor = [this](tZ72StringGrid*, tZ72InplaceEdit* e) { ReixaShowEditor(e); };
    Reixa->OnPolsatINTRO = [this](tZ72StringGrid*, bool& quedar) { ReixaPolsatINTRO(quedar); };
    Reixa->OnUsuariInsertaFila = [this](tZ72StringGrid*, int fila) { ReixaUsuariHaInsertatFila(fila); };
    Reixa->OnMouseDown = [this](tZ72StringGrid*, QMouseEvent* e) {
        if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier)
            ReixaClicSotaLinies(e->position().toPoint());
    };
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int col, int fila, QString& text, bool missatges) {
        return ReixaValidaCell(col, fila, text, missatges);
    };
    Reixa->OnValidaLinea = [this](tZ72StringGrid*, int fila, bool missatges) { return ReixaValidaLinea(fila, missatges); };
    Reixa->OnExecutaAutoIncrementa = [this](tZ72StringGrid*, bool endavant, int& col, int& fila) {
        ReixaExecutaAutoIncrementa(endavant, col, fila);
    };
    Reixa->OnUsuariEsborraFilesSeleccionades = [this](tZ72StringGrid*) {
        HaDeGravar = true;
        return true;
    };

    // Footer labels: titles and value rows C, B, A.
    auto etiquetaPeu = [this](const char* nom) {
        auto* l = new QLabel(PeuReixa);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LPeuSumes = etiquetaPeu("LPeuSumes");
    LPeuDto = etiquetaPeu("LPeuDto");
    LPeuBImpo = etiquetaPeu("LPeuBImpo");
    LPeuIVA = etiquetaPeu("LPeuIVA");
    LPeuREQ = etiquetaPeu("LPeuREQ");
    LPeuTotal = etiquetaPeu("LPeuTotal");
    ImportTotal = etiquetaPeu("ImportTotal");
    QFont negreta = ImportTotal->font();
    negreta.setBold(true);
    ImportTotal->setFont(negreta);
    LPeuTotal->setFont(negreta);
    const char* files = "CBA";
    for (int i = 0; i < 3; ++i) {
        const QString f(QLatin1Char(files[i]));
        Suma[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("Suma") + f));
        DtoPeu[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("Dto") + f));
        Base[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("Base") + f));
        Iva[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("Iva") + f));
        TotIva[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("TotIva") + f));
        Re[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("Re") + f));
        TotRe[size_t(i)] = etiquetaPeu(qPrintable(QStringLiteral("TotRe") + f));
    }
    PeuReixa->installEventFilter(this);

    // Under the footer: the amount collected, the charge sub-account, the article's comment.
    LImprCobr = CreaLabel("LImprCobr", 0, QStringLiteral("Importe cobrado"), 8, 0);
    EditImprCobr = CreaEdit("EditImprCobr", QString(), 12, 100, 0, 90);
    EditImprCobr->SetTipus(tNumeric);
    LContrapartida = CreaLabel("LContrapartida", 0, QStringLiteral("Subcuenta cargo"), 200, 0);
    Contrapartida = CreaEdit("Contrapartida", QString(), 8, 300, 0, 80);
    Contrapartida->CaractersValids = QStringLiteral("0123456789");
    Contrapartida->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return ContrapartidaValida(text, missatges); };
    LSaldoAnticip = CreaLabel("LSaldoAnticip", 91200, QStringLiteral("Saldo anticipos"), 8, 0);
    SaldoAnticip = CreaEdit("SaldoAnticip", QString(), 12, 100, 0, 90);
    SaldoAnticip->SetTipus(tMoneda);
    SaldoAnticip->setReadOnly(true);
    SaldoAnticip->setFocusPolicy(Qt::NoFocus);
    LImprAnticips = CreaLabel("LImprAnticips", 91201, QStringLiteral("Anticipos usados"), 8, 0);
    ImprAnticips = CreaEdit("ImprAnticips", QString(), 12, 100, 0, 90);
    ImprAnticips->SetTipus(tMoneda);
    ImprAnticips->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return ImprAnticipsValida(text, missatges); };
    LImprResteCobrAnticips = CreaLabel("LImprResteCobrAnticips", 39603, QStringLiteral("Resto cobrado"), 8, 0);
    ImprResteCobrAnticips = CreaEdit("ImprResteCobrAnticips", QString(), 12, 100, 0, 90);
    ImprResteCobrAnticips->SetTipus(tMoneda);
    for (QWidget* w : std::initializer_list<QWidget*>{LSaldoAnticip, SaldoAnticip, LImprAnticips, ImprAnticips,
                                                      LImprResteCobrAnticips, ImprResteCobrAnticips})
        w->hide();
    ImprAnticips->installEventFilter(this);
    ImprResteCobrAnticips->installEventFilter(this);
    // The search button (and F3) of the advances fields moves on as Enter does: from the advances
    // used to the rest collected, and from there to the sub-account or to End.
    ImprAnticips->OnPulsaBusca = [this](tZ72Edit*) {
        if (ImprResteCobrAnticips->isVisible())
            ImprResteCobrAnticips->setFocus();
    };
    ImprResteCobrAnticips->OnPulsaBusca = [this](tZ72Edit*) {
        if (Contrapartida->isVisible() && Contrapartida->isEnabled())
            Contrapartida->setFocus();
        else
            BotoFINClick();
    };
    LObsArticulo = new QLabel(Panell);
    LObsArticulo->setObjectName(QStringLiteral("LObsArticulo"));
    LObsArticulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LObservacions = new QLabel(Panell);
    LObservacions->setObjectName(QStringLiteral("LObservacions"));

    PanellStock = new QFrame(Panell);
    PanellStock->setObjectName(QStringLiteral("PanellStock"));
    PanellStock->setFrameShape(QFrame::StyledPanel);
    PanellStock->setAutoFillBackground(true);
    {
        QPalette p = PanellStock->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 200));
        PanellStock->setPalette(p);
    }
    int x = 4;
    auto parella = [this, &x](QLabel*& etiqueta, QLabel*& valor, const char* nomE, const char* nomV, int id) {
        etiqueta = new QLabel(TextId(id), PanellStock);
        etiqueta->setObjectName(QString::fromLatin1(nomE));
        etiqueta->adjustSize();
        etiqueta->move(x, 3);
        x += etiqueta->width() + 4;
        if (nomV) {
            valor = new QLabel(PanellStock);
            valor->setObjectName(QString::fromLatin1(nomV));
            valor->setFrameShape(QFrame::Panel);
            valor->setFrameShadow(QFrame::Sunken);
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            valor->setGeometry(x, 1, 80, 20);
            x += 86;
        }
    };
    QLabel* cap = nullptr;
    parella(LReal, EReal, "LReal", "EReal", 39858);
    parella(LDisponible, Disponible, "LDisponible", "Disponible", 39859);
    parella(LPendiente, Pendiente, "LPendiente", "Pendiente", 39860);
    parella(LStkMagatzem, StkMagoPartida, "LStkMagatzem", "StkMagoPartida", 39863);
    parella(LStkPartida, cap, "LStkPartida", nullptr, 39864);
    LStkPartida->move(LStkMagatzem->pos());
    PanellStock->resize(x, 23);
    PanellStock->hide();

    // The window already sees every event of the application (its key preview): the header
    // edits need no filter of their own, which would hand each event to eventFilter twice.
}

TKDVECL::~TKDVECL()
{
    if (fStockPendent && EmpresaConnectada()) {
        try {
            Stocks.Finalitza(CanalActual(), SerieActual(), NumeroActual());
        } catch (const Exception&) {
            // Rows left pending belong to this user and go at the next clearing of this document.
        }
    }
    if (KDVECLVendes == this)
        KDVECLVendes = nullptr;
    if (KDVECLCompres == this)
        KDVECLCompres = nullptr;
}

QLabel* TKDVECL::CreaLabel(const char* parNom, int parText, const QString& parDefecte, int x, int y, QWidget* parPare)
{
    auto* l = new tZ72Label(parPare ? parPare : Panell);
    l->setObjectName(QString::fromLatin1(parNom));
    // The text is read here (and again at every layout): the label carries no language tag, so
    // that a catalogue without the entry never blanks it.
    l->setText(parText > 0 ? TextIdiomaOReserva(parText, parDefecte.isEmpty() ? TextDefecte(parText) : parDefecte)
                           : parDefecte);
    l->adjustSize();
    l->move(x, y);
    return l;
}

tZ72Edit* TKDVECL::CreaEdit(const char* parNom, const QString& parCamp, int parMaxim, int x, int y, int amplada)
{
    auto* e = new tZ72Edit(Panell);
    e->setObjectName(QString::fromLatin1(parNom));
    e->CampTaula = parCamp;
    e->Longitud = parMaxim;
    e->SetMaxLength(parMaxim);
    e->setGeometry(x, y, amplada, kAltEdit);
    return e;
}

void TKDVECL::FormCreate()
{
    TZ72MantGridF::FormCreate();
    if (tZ72DadesDeThread* t = Context())
        fBackEndDocument = std::make_unique<tKDVECL_B>(*t);
    const bool venda = EstatCompraVenda == eVenda;
    setWindowTitle(TextId(venda ? 39529 : 39728));
    if (!venda) {
        LabelVenedor->hide();
        Venedor->hide();
        Venedor->CampTaula.clear();
        LabelBanco->setText(TextId(39547));
        LImprCobr->setText(TextId(39605));
    } else {
        LabelNumFac->hide();
        LabelData->hide();
        DataFacturaFCO->hide();
        NumeroFCO->CampTaula.clear();
    }
    const QColor color = QColorDeTColor(ColorMarcs);
    PosaColor(TitolCompraVenda, color);
    PosaColor(LOperacio, color);
    Reixa->SetColor(ColorMarcs);
    PeuReixa->SetColor(ColorMarcs);
    // The fifth line button, beside the framework's four.
    Boto2LinE = new tZ72Boto2Lin(this);
    Boto2LinE->setObjectName(QStringLiteral("Boto2LinE"));
    Boto2LinE->setGeometry(Boto2LinD->geometry().translated(Boto2LinD->width(), 0));
    Boto2LinE->show();
    ColocaBotons2Lin();
    connect(Boto2LinE, &QAbstractButton::clicked, this, [this] { Boto2LinEClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    // The bar button being pressed, read by the line rules while the cell it leaves is validated
    // (an unknown code is emptied under F3 or line button D, taken as blank under End).
    for (const auto& [boto, quin] : {std::pair<QAbstractButton*, kdvecl::tKDBotoPolsat>{BotoF2, kdvecl::tKDBotoPolsat::F2},
                                     {BotoF3, kdvecl::tKDBotoPolsat::F3},
                                     {BotoFIN, kdvecl::tKDBotoPolsat::FIN},
                                     {Boto2LinC, kdvecl::tKDBotoPolsat::Lin2C},
                                     {Boto2LinD, kdvecl::tKDBotoPolsat::Lin2D}})
        if (boto)
            connect(boto, &QAbstractButton::pressed, this, [this, q = quin] { MotorLinies().BotoPolsat = q; });
    // Held down, the button is the one being pressed; let go, it stops being so once the events
    // its click set off have run.
    connect(BotoINI, &QAbstractButton::pressed, this, [this] { BotoPolsat = bpINI; });
    connect(BotoFIN, &QAbstractButton::pressed, this, [this] { BotoPolsat = bpFIN; });
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(BotoINI), static_cast<QAbstractButton*>(BotoFIN)})
        connect(b, &QAbstractButton::released, this, [this, b] { MarcaBotoPolsat(b == BotoINI ? bpINI : bpFIN); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    Contrapartida->installEventFilter(this);
    LockCLI = std::make_unique<tZ72BDLock>();
    LockPRO = std::make_unique<tZ72BDLock>();
    Client->OnValida = [this](tZ72Edit*, QString& v, bool m) { return ClientValida(v, m); };
    Numero->OnValida = [this](tZ72Edit*, QString& v, bool m) { return NumeroValida(v, m); };
    FCobra->OnValida = [this](tZ72Edit*, QString& v, bool m) { return FCobraValida(v, m); };
    // A blank template key is 0; the supplier's invoice number may only be blank in an empty window.
    ClavePlantilla->OnValida = [](tZ72Edit*, QString& v, bool) {
        if (v.trimmed().isEmpty())
            v = QStringLiteral("0");
        return true;
    };
    NumeroFCO->OnValida = [this](tZ72Edit*, QString& v, bool) { return fEstat == etBuit || !v.trimmed().isEmpty(); };
    // F3 on the party: the customer or supplier search of the side and kind.
    Client->OnPulsaBusca = [this](tZ72Edit*) { CercaParticipant(); };
    connect(FCobra, &QLineEdit::textChanged, this, [this] { CondicionsChange(); });
    // In an empty window the party typed decides which header fields may be entered next.
    connect(Client, &QLineEdit::textChanged, this, [this] {
        if (fEstat == etBuit && !ParatRefresc)
            RefrescaBotonsSegonsPosicio();
    });
    fCreat = true;
    ObraTaules();
    ColocaControls();
    // Lines a window of this user took and never saved nor gave back (the program was killed)
    // go back to their documents now.
    RetornaLiniesOrfes();
}

// --- Identity ------------------------------------------------------------------------------------

QString TKDVECL::SerieActual() const { return kdvecl::SerieActual(EstatCompraVenda, TipusDocument, CSerie->text()); }
QString TKDVECL::CanalActual() const { return kdvecl::Canal(EstatCompraVenda, TipusDocument); }
int TKDVECL::NumeroActual() const { return kdvecl::NumeroActual(EstatCompraVenda, TipusDocument, Numero->text()); }
quint32 TKDVECL::ColorSegonsEsCompraOVenda() const { return kdvecl::ColorSegonsEsCompraOVenda(EstatCompraVenda); }

TKDVECL* TKDVECL::FinestraCostat(tEstatCompraVenda parCostat)
{
    return parCostat == eVenda ? KDVECLVendes : KDVECLCompres;
}

// --- Opening -------------------------------------------------------------------------------------

namespace {

void MostraProces(tEstatCompraVenda parCostat, QString parCanal, QString parSerie, QString parNumero, QString parNumCliPro)
{
    const int operacio = kdvecl::OperacioCostat(parCostat);
    const int dretCanal = kdvecl::DretCanal(parCostat, parCanal);
    if (dretCanal == 0 || NivellDret(dretCanal) == AcNingun) {
        const int predefinit = DretsAccesPrograma().DonaFillPredefinitActual(operacio);
        if (predefinit == 0 || NivellDret(predefinit) == AcNingun)
            return;
        parCanal.clear();
        parSerie.clear();
        parNumero.clear();
        parNumCliPro.clear();
    }
    TKDVECL*& variable = parCostat == eVenda ? KDVECLVendes : KDVECLCompres;
    ObreFinestraMDI(variable, operacio);
    TKDVECL* f = variable;
    if (!f)
        return;
    const bool lliure = f->Estat() == etBuit ||
                        ((f->Estat() == etModificant || f->Estat() == etMostra) && f->Posicio() == poMRBotons);
    if (!lliure || parCanal.trimmed().isEmpty())
        return;
    const kdvecl::tKDEntradaDocument e = kdvecl::AnalitzaEntrada(parCostat, parCanal, parSerie, parNumero, parNumCliPro);
    if (!e.Continua)
        return;
    if (e.Tipus)
        f->SeleccionaTipus(*e.Tipus);
    else
        f->PageControlChange();
    f->Client->setText(e.Client);
    f->CSerie->setText(e.Serie);
    if (!e.NumeroFCO.isEmpty())
        f->NumeroFCO->setText(e.NumeroFCO);
    else
        f->Numero->setText(e.Numero);
    if (e.Numero.trimmed().isEmpty() && e.NumeroFCO.trimmed().isEmpty())
        return;
    // Only a stored document is shown; anything else leaves the identity typed in the header and
    // a note under the footer (no box over the window that asked).
    tZ72DadesDeThread* t = Context();
    kdvecl::tKDCercaDocument h;
    h.Costat = parCostat;
    h.Tipus = f->TipusDocument;
    h.Client = f->Client->text();
    h.Serie = f->CSerie->text();
    h.Numero = f->Numero->text();
    h.NumeroFCO = parCostat == eCompra && f->TipusDocument == eFactura ? f->NumeroFCO->text() : QString();
    h.Preclient = t && parCostat == eVenda && EmpresaConnectada() &&
                  EsNumeroPreclient(std::abs(kdvecl::LlegeixEnter(h.Client)), t);
    bool carregat = false;
    if (t && EmpresaConnectada()) {
        try {
            const kdvecl::tKDIdentificacio r = kdvecl::BuscaDocument(*t, h);
            if (r.Resultat == 1) {
                f->MostrarDocumentsDunSolCLIPCLPRO = r.ClientDonat;
                carregat = f->CarregaDocument(r.Canal, r.Numero, 4, false, r.ClientDonat, r.Client, r.Serie);
            }
        } catch (const Exception&) {
            carregat = false;
        }
    }
    if (!carregat)
        f->MostraAvisDocumentNoCarregat();
}

}  // namespace

void TKDVECL::KDMostraProcesVendes(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                                   const QString& parNumCli)
{
    MostraProces(eVenda, parCanal, parSerie, parNumero, parNumCli);
}

void TKDVECL::KDMostraProcesCompres(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                                    const QString& parNumPro)
{
    MostraProces(eCompra, parCanal, parSerie, parNumero, parNumPro);
}

// --- Tables, tabs and positions -------------------------------------------------------------------

void TKDVECL::ObraTaules()
{
    if (!fCreat)
        return;
    TZ72MantGridF::ObraTaules();
    const int predefinit = DretsAccesPrograma().DonaFillPredefinitActual(kdvecl::OperacioCostat(EstatCompraVenda));
    tTipusDocument t = kdvecl::TipusPerDretPredefinit(predefinit);
    if (!kdvecl::TeTipus(EstatCompraVenda, t))
        t = eFactura;
    HabilitaPestanyesSegonsDrets();
    if (!PageControl->isTabEnabled(PageControl->indexOf(Pestanyes[size_t(t)])))
        for (int k = ePlantilla; k <= eFactura; ++k)
            if (kdvecl::TeTipus(EstatCompraVenda, tTipusDocument(k)) &&
                PageControl->isTabEnabled(PageControl->indexOf(Pestanyes[size_t(k)]))) {
                t = tTipusDocument(k);
                break;
            }
    ActivadaOpcioAlbaraStock = false;
    CalMostrarPeuPetit = false;
    fPendentCrearArticleCANON_DIG = false;
    fTeCampsExtraLinies = false;
    if (tZ72DadesDeThread* th = Context(); th && EmpresaConnectada()) {
        try {
            fTeCampsExtraLinies = HiHaCampsExtraLinies(*th);
        } catch (const Exception&) {
            fTeCampsExtraLinies = false;
        }
    }
    if (tZ72DadesDeThread* th = Context(); th && EmpresaConnectada())
        fPendentCrearArticleCANON_DIG = kdvecl::PendentCrearArticleCanonDigital(*th, EstatCompraVenda, NomPrograma());
    SeleccionaTipus(t);
    kdvecl::CarregaTextsPuntVerd(TxtPuntVerd_Idioma1, TxtPuntVerd_Idioma2,
                                 [this](int idioma) { return LlegeixTextPuntVerd(idioma); });
    PosaPosicio(VECLPosicio);
}

QString TKDVECL::NomPrograma() const { return ExisteixGLOB() ? GLOB().Programa() : QString(); }

QString TKDVECL::LlegeixTextPuntVerd(int parIdioma)
{
    const QString t = DonaTextIdioma(39572, parIdioma).trimmed();
    return t == u"39572" ? QString() : t;
}

void TKDVECL::TancaTaules()
{
    TZ72MantGridF::TancaTaules();
    if (Client->isVisible() && Client->isEnabled())
        Client->setFocus();
}

bool TKDVECL::PotTancarTaules()
{
    // The kind tabs stand in for the framework's main page, and this window stores nothing yet:
    // a document being typed is simply left.
    return true;
}

void TKDVECL::HabilitaPestanyesSegonsDrets()
{
    for (int t = ePlantilla; t <= eFactura; ++t) {
        const int i = PageControl->indexOf(Pestanyes[size_t(t)]);
        const int dret = kdvecl::DretTipus(EstatCompraVenda, tTipusDocument(t));
        PageControl->setTabEnabled(i, dret != 0 && NivellDret(dret) != AcNingun);
    }
}

void TKDVECL::SeleccionaTipus(tTipusDocument parTipus)
{
    const int i = PageControl->indexOf(Pestanyes[size_t(parTipus)]);
    if (PageControl->currentIndex() != i) {
        fCanviantTipus = true;
        PageControl->setCurrentIndex(i);
        fCanviantTipus = false;
    }
    PageControlChange();
}

bool TKDVECL::PageControlChanging(int parNovaPagina)
{
    QWidget* p = PageControl->widget(parNovaPagina);
    for (QWidget* t : Pestanyes)
        if (t == p)
            return true;
    return false;
}

bool TKDVECL::EsPestanyaDades() { return true; }

void TKDVECL::PageControlChange()
{
    // Hiding the framework's pages while the window is built moves the page control: nothing to do yet.
    if (!fCreat)
        return;
    ActivadaOpcioAlbaraStock = false;
    QWidget* actual = PageControl->currentWidget();
    TipusDocument = eFactura;
    for (int t = ePlantilla; t <= eFactura; ++t)
        if (Pestanyes[size_t(t)] == actual)
            TipusDocument = tTipusDocument(t);
    PosaTotEnBlanc();
    PosaPosicio(epIdentificaCliPro);
    ColocaPanell();
}

void TKDVECL::TornaAlCodi()
{
    PosaPosicio(epIdentificaCliPro);
    if (Client->isVisible() && Client->isEnabled())
        Client->setFocus();
}

void TKDVECL::PosaPosicio(tPosicio parPosicio)
{
    if (ParatRefresc)
        return;
    // A new position forgets the bar button pressed at the last one.
    if (parPosicio != VECLPosicio && fMotorLinies)
        fMotorLinies->BotoPolsat = kdvecl::tKDBotoPolsat::Cap;
    VECLPosicio = parPosicio;
    tZ72Posicio p = poMRCodi;
    if (parPosicio == epPeu)
        p = poMRBotons;
    else if (parPosicio >= epGridCodi && parPosicio <= epGridImport)
        p = poMRReixaCol1;
    SetPosicio(p);
}

bool TKDVECL::PosicioModificable(tPosicio parPosicio) const
{
    kdvecl::tKDContextModificable c;
    c.Estat = tKDVECLEstat(int(fEstat));
    c.Posicio = parPosicio;
    c.Costat = EstatCompraVenda;
    c.Tipus = TipusDocument;
    c.DataDocument = Data->Date().date();
    c.Avui = QDate::currentDate();
    c.AnyExercici = Context() ? Context()->Exercici() : QString();
    c.Acces = NivellDret(kdvecl::DretTipus(EstatCompraVenda, TipusDocument));
    return kdvecl::PosicioModificable(c);
}

bool TKDVECL::ControlActiuPerDocument(tPosicio parPosicio) const
{
    return kdvecl::ControlActiuPerDocument(parPosicio, EstatCompraVenda, TipusDocument, Client->text(),
                                           ValorINIText("I_MULTIALM") == QLatin1String("S"),
                                           ConfCol.Posicio[kdcMagatzem] >= 0);
}

// --- Header ----------------------------------------------------------------------------------------

void TKDVECL::AplicaTextsCapcalera(const kdvecl::tKDDisposicioCapcalera& d)
{
    auto posa = [](QLabel* l, int id) {
        l->setText(TextId(id));
        l->adjustSize();
    };
    posa(LOperacio, d.TextOperacio);
    posa(LFecha, d.TextFecha);
    posa(LabelSerieoNum, d.TextSerieoNum);
    posa(LabelFCobro, d.TextFCobro);
    posa(LabelDataEntrega, d.TextDataEntrega);
    posa(LabelNClient, d.TextNClient);
    posa(LabelAlmacen, 39596);
    posa(LabelNumFac, 39597);
}

void TKDVECL::PreparaCapcaleraSegonsTipusDocument()
{
    kdvecl::tKDOpcionsCapcalera o;
    o.MultiMagatzem = ValorINIText("I_MULTIALM") == QLatin1String("S");
    o.MultiDivisa = ValorINIText("I_MULTIDIV") == QLatin1String("S");
    o.Preclients = ValorINIText("I_PRECLI") == QLatin1String("S");
    o.ReixaTeMagatzem = ConfCol.Posicio[kdcMagatzem] >= 0;
    const kdvecl::tKDDisposicioCapcalera d = kdvecl::DisposicioCapcalera(EstatCompraVenda, TipusDocument, Client->text(), o);
    const bool venda = EstatCompraVenda == eVenda;
    LabelAlmacen->setVisible(d.VeuMagatzem);
    Almacen->setVisible(d.VeuMagatzem);
    Almacen->CampTaula = o.MultiMagatzem ? (venda ? QStringLiteral("L_ALMACEN_S") : QStringLiteral("L_ALMACEN_E")) : QString();
    LabelDivisa->setVisible(d.VeuDivisa);
    Divisa->setVisible(d.VeuDivisa);
    DescDivisa->setVisible(d.VeuDivisa);
    LabelClavePlantilla->setVisible(d.VeuClavePlantilla);
    ClavePlantilla->setVisible(d.VeuClavePlantilla);
    Numero->setProperty("HelpContext", d.AjudaNumero);
    Data->setProperty("HelpContext", d.AjudaData);
    DataFacturaFCO->setProperty("HelpContext", d.AjudaDataFCO);
    DataEntrega->setProperty("HelpContext", d.AjudaDataEntrega);
    NumeroFCO->setProperty("HelpContext", d.AjudaNumeroFCO);
    ClavePlantilla->setProperty("HelpContext", d.AjudaClavePlantilla);
    FCobra->setProperty("HelpContext", d.AjudaFCobra);
    Numero->ManualINTRO = d.NumeroManual;
    Numero->ManualRETRO = d.NumeroManual;
    LabelNumFac->setVisible(!venda);
    NumeroFCO->setVisible(d.VeuNumeroFCO);
    LabelNumFac->setEnabled(d.LabelNumFacActiu);
    DataEntrega->setVisible(d.VeuDataEntrega);
    LabelDataEntrega->setVisible(d.VeuDataEntrega);
    LabelDataEntrega->setEnabled(d.LabelDataEntregaActiu);
    LabelData->setVisible(d.VeuDataFacturaFCO);
    DataFacturaFCO->setVisible(d.VeuDataFacturaFCO);
    DataEntrega->DataDefecte = d.DataEntregaProposaData && ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    CSerie->setVisible(true);
    Numero->setVisible(true);
    AplicaTextsCapcalera(d);
    ColocaPanell();
    PreparaCapcaleraClientProveidor();
    int c12 = 0, c1 = 0, c2 = 0;
    DonaTipusVariablesDocument(EstatCompraVenda, TipusDocument == eFactura, c12, c1, c2, Context());
    OpcionsEspecials12 = TKDOpcionsEspecials12(c12);
    OpcionsEspecials1 = TKDOpcionsEspecials1(c1);
    OpcionsEspecials2 = TKDOpcionsEspecials2(c2);
    PreparaReixaSegonsOpcionsEspecials();
}

void TKDVECL::PreparaCapcaleraClientProveidor()
{
    const bool bloc = kdvecl::MostraDadesCteCliPro(EstatCompraVenda, TipusDocument, Client->text());
    DadesCteCliPro->setVisible(bloc);
    for (QWidget* w : std::initializer_list<QWidget*>{Empresa, Domicilio, Localidad, NIF, LEmpresa, LDomicilio,
                                                       LLocalidad, LNIF})
        w->setVisible(!bloc);
}

bool TKDVECL::ContrapartidaValida(QString& parText, bool parMostrarMissatges)
{
    if (BotoINT->hasFocus() || Reixa->hasFocus() || Reixa->isAncestorOf(QApplication::focusWidget()))
        return true;
    if (parText.trimmed().size() != 8)
        return false;
    // The accounting company's database of the same year, opened once per company.
    bool comptabilitat = false;
    if (tZ72DadesDeThread* t = Context()) {
        t->ObraBDDRAVIKSiCal();
        comptabilitat = t->ConnexioDRAVIK().Connected();
    }
    if (kdvecl::SubcompteCarrecValid(parText, comptabilitat))
        return true;
    if (parMostrarMissatges)
        AvisaSubcompteRefusat();
    return false;
}

void TKDVECL::AvisaSubcompteRefusat()
{
    MostraMissatge(TextId(39749), mtWarning, mbOK, 0, windowTitle(), bdAceptar);
}

// --- Layout ----------------------------------------------------------------------------------------

void TKDVECL::ColocaPanell()
{
    if (!fCreat)
        return;
    // Over the page area only: the kind tabs above it stay in sight and choose the kind.
    QWidget* p = PageControl->currentWidget();
    QRect r = p ? QRect(p->mapTo(PageControl, QPoint(0, 0)), p->size()) : PageControl->rect();
    if (r.height() < 50)
        r = PageControl->rect().adjusted(2, 26, -2, -2);
    Panell->setGeometry(r);
    Panell->raise();
    const int w = Panell->width();
    TitolCompraVenda->adjustSize();
    TitolCompraVenda->move(8, 4);
    LOperacio->adjustSize();
    LOperacio->move(qMax(TitolCompraVenda->geometry().right() + 20, w - LOperacio->width() - 12), 4);
    // Series 3 pixels left of the number, but for invoices where it leads the number.
    if (TipusDocument != eFactura)
        CSerie->move(Numero->x() - CSerie->width() - 3, Numero->y());
    else
        CSerie->move(90, Numero->y());
    LabelSerieoNum->move(TipusDocument == eFactura ? CSerie->x() : Numero->x(), 34);
    if (EstatCompraVenda == eCompra) {
        Almacen->move(350, Almacen->y());
        LabelAlmacen->move(350, LabelAlmacen->y());
        LabelBanco->move(480 - 130, LabelBanco->y());
    }
    // Dates after the number; the supplier's invoice before them on purchases.
    int x = qMax(Numero->geometry().right(), LabelSerieoNum->geometry().right()) + 10;
    if (EstatCompraVenda == eCompra) {
        LabelNumFac->move(x, 34);
        NumeroFCO->move(x, 50);
        x = qMax(NumeroFCO->geometry().right(), LabelNumFac->geometry().right()) + 10;
    }
    if (DataFacturaFCO->isVisibleTo(Panell)) {
        LabelData->move(x, 34);
        DataFacturaFCO->move(x, 50);
        x = qMax(DataFacturaFCO->geometry().right(), LabelData->geometry().right()) + 10;
    }
    LFecha->move(x, 34);
    Data->move(x, 50);
    x = qMax(Data->geometry().right(), LFecha->geometry().right()) + 10;
    LabelDataEntrega->move(x, 34);
    DataEntrega->move(x, 50);
    LabelClavePlantilla->move(x, 34);
    ClavePlantilla->move(x, 50);
    if (DataEntrega->isVisibleTo(Panell))
        x = qMax(DataEntrega->geometry().right(), LabelDataEntrega->geometry().right()) + 10;
    else if (ClavePlantilla->isVisibleTo(Panell))
        x = qMax(ClavePlantilla->geometry().right(), LabelClavePlantilla->geometry().right()) + 10;
    if (EstatCompraVenda == eVenda) {
        LabelAlmacen->move(x, 34);
        Almacen->move(x, 50);
        if (Almacen->isVisibleTo(Panell))
            x = qMax(Almacen->geometry().right(), LabelAlmacen->geometry().right()) + 10;
        LabelVenedor->move(x, 34);
        Venedor->move(x, 50);
    } else if (Almacen->isVisibleTo(Panell)) {
        LabelAlmacen->move(x, 34);
        Almacen->move(x, 50);
    }
    // The party's block and fields at the right.
    int finalFila = 0;
    for (QWidget* c : Panell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(Panell) && c->y() >= 34 && c->y() <= 50 && c != DadesCteCliPro && c != LOperacio &&
            c != LEmpresa && c != Empresa)
            finalFila = qMax(finalFila, c->geometry().right());
    const int xParty = qMax(finalFila + 14, w - 300);
    DadesCteCliPro->setGeometry(xParty, 34, qMax(150, qMin(290, w - xParty - 8)), 122);
    LEmpresa->move(xParty, 34);
    Empresa->move(xParty, 50);
    LDomicilio->move(xParty, 76);
    Domicilio->move(xParty, 92);
    LLocalidad->move(xParty, 118);
    Localidad->move(xParty, 134);
    LNIF->move(xParty + 164, 118);
    NIF->move(xParty + 164, 134);
    Empresa->resize(qMin(230, w - xParty - 10), kAltEdit);
    Domicilio->resize(qMin(230, w - xParty - 10), kAltEdit);
    Localidad->resize(160, kAltEdit);
    NIF->resize(qMin(110, w - xParty - 174), kAltEdit);
    ColocaPeu();
}

void TKDVECL::ColocaPeu()
{
    const int w = Panell->width();
    const int h = Panell->height();
    const int alcadaPeu = MostraPeuGran ? kdvecl::AlcadaPeuGran : kdvecl::AlcadaPeuPetit;
    const int topReixa = 162;
    const int baix = 30;  // the row under the footer
    const int topPeu = qMax(topReixa + 40, h - alcadaPeu - baix);
    Reixa->setGeometry(8, topReixa, qMax(100, w - 16), qMax(40, topPeu - topReixa));
    PeuReixa->setGeometry(8, topPeu, qMax(100, w - 16), alcadaPeu);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int codi =
        ConfCol.Posicio[kdcCodi] >= 0 ? Reixa->ObtePropietatsCelda(ConfCol.Posicio[kdcCodi], 0).CalculaWidth() : 110;
    std::array<int, 7> s = kdvecl::SeparadorsPeu(codi, scroll);
    const int wp = PeuReixa->width();
    // The total's caption and amount keep to the right edge; on a narrow window the columns draw
    // closer, so that the last one ends left of them with room for the amount.
    const int xTotal = s[6] + wp - 140 - 6;
    // Least widths: none for the empty column after the sums, an amount in each other one, the
    // discount's and the base's titles over their amounts, the rates left of the VAT and
    // surcharge amounts.
    const int import = PeuReixa->fontMetrics().horizontalAdvance(QStringLiteral("99.999,99")) + 12;
    const auto ampleTitol = [](const QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) + 13; };
    const int minims[] = {0,           0,           qMax(import, ampleTitol(LPeuDto)), qMax(import, ampleTitol(LPeuBImpo)),
                          43 + import, 43 + import};
    EstrenySeparadorsPeu(s.data(), minims, 6, xTotal + 140 - 110);
    QStringList seps;
    for (int v : s)
        seps << QString::number(v);
    PeuReixa->SetSeparadors(seps);
    auto dreta = [](QLabel* l, int sep, int top, int amplada = 110) {
        amplada = qMax(amplada, l->fontMetrics().horizontalAdvance(l->text()) + 4);
        l->setGeometry(sep - amplada - 6, top, amplada, 16);
    };
    // Titles on the first line, values C (top), B, A.
    const int titol = 2;
    const int files[3] = {MostraPeuGran ? 52 : 20, 36, 20};
    dreta(LPeuSumes, s[0], titol, qMax(40, s[0] - 10));
    dreta(LPeuDto, s[2] - 7, titol);
    dreta(LPeuBImpo, s[3], titol);
    LPeuTotal->setGeometry(xTotal, titol, 140, 16);
    // The VAT and surcharge columns are titled with the party's legends, the ones the document
    // prints: a whole legend where the title row has room for it (over the columns to its right
    // while they are unused, up to the total's caption), else the column's short caption. The
    // whole legend is the hint.
    const int finsTotal =
        LPeuTotal->geometry().right() + 1 - LPeuTotal->fontMetrics().horizontalAdvance(LPeuTotal->text()) - 8;
    const bool ambRecarrec = !LPeuREQ->property("TextComplet").toString().isEmpty();
    const struct {
        QLabel* l;
        int esquerra, dretaSep, fi, curt;
    } titols[] = {{LPeuIVA, s[3], s[4], ambRecarrec ? s[4] - 6 : finsTotal, 39037},
                  {LPeuREQ, s[4], s[5], finsTotal, 39038}};
    QPalette banda = PeuReixa->palette();
    banda.setColor(QPalette::Window, QColorDeTColor(DonaColorClar(PeuReixa->Color())));
    for (const auto& t : titols) {
        const QString complet = t.l->property("TextComplet").toString();
        t.l->setToolTip(complet);
        const int x = t.esquerra + 6;
        const int ample = t.l->fontMetrics().horizontalAdvance(complet) + 4;
        const bool sencer = !complet.isEmpty() && x + ample <= t.fi;
        if (sencer) {
            t.l->setText(complet);
            t.l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            t.l->setGeometry(x, titol, ample, 16);
        } else {
            t.l->setText(complet.isEmpty() ? QString() : TextId(t.curt));
            t.l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dreta(t.l, t.dretaSep, titol, qMax(20, t.dretaSep - t.esquerra - 12));
        }
        // A legend over the next column hides the separator line behind it: one title over both.
        t.l->setAutoFillBackground(sencer && t.l->geometry().right() >= t.dretaSep - 2);
        t.l->setPalette(banda);
    }
    for (int i = 0; i < 3; ++i) {
        const int y = files[i];
        const bool visible = i == 0 || MostraPeuGran;
        dreta(Suma[size_t(i)], s[0], y, qMax(40, s[0] - 10));
        dreta(DtoPeu[size_t(i)], s[2], y);
        dreta(Base[size_t(i)], s[3], y);
        Iva[size_t(i)]->setGeometry(s[3] + 43 - 40, y, 40, 16);
        dreta(TotIva[size_t(i)], s[4], y);
        Re[size_t(i)]->setGeometry(s[4] + 43 - 40, y, 40, 16);
        dreta(TotRe[size_t(i)], s[5], y);
        for (QLabel* l : {Suma[size_t(i)], DtoPeu[size_t(i)], Base[size_t(i)], Iva[size_t(i)], TotIva[size_t(i)],
                          Re[size_t(i)], TotRe[size_t(i)]})
            l->setVisible(visible);
    }
    ImportTotal->setGeometry(xTotal, MostraPeuGran ? files[2] : files[0], 140, 18);
    // Under the footer.
    const int yb = topPeu + alcadaPeu + 5;
    // Left to right: the balance of advances (when there is one), then the amount collected or the
    // advances used and the rest collected, then the charge sub-account.
    int x = 8;
    auto posa = [&](QLabel* l, tZ72Edit* e) {
        if (!e->isVisibleTo(Panell))
            return;
        l->move(x, yb + 2);
        e->move(x + l->width() + 8, yb);
        x = e->geometry().right() + 16;
    };
    posa(LSaldoAnticip, SaldoAnticip);
    posa(LImprCobr, EditImprCobr);
    posa(LImprAnticips, ImprAnticips);
    posa(LImprResteCobrAnticips, ImprResteCobrAnticips);
    if (!EditImprCobr->isVisibleTo(Panell) && !ImprAnticips->isVisibleTo(Panell)) {
        EditImprCobr->move(8 + LImprCobr->width() + 8, yb);
        LImprCobr->move(8, yb + 2);
        x = EditImprCobr->geometry().right() + 16;
    }
    LContrapartida->move(x, yb + 2);
    Contrapartida->move(LContrapartida->geometry().right() + 6, yb);
    // The stock warning covers the amount row while it shows, from the amount's caption on.
    PanellStock->move(LImprCobr->x(), yb);
    PanellStock->resize(PanellStock->width(), EditImprCobr->height());
    const int xObs = Contrapartida->geometry().right() + 16;
    LObsArticulo->setGeometry(xObs, yb + 2, qMax(10, w - 8 - xObs), 18);
    LObservacions->setGeometry(LObsArticulo->geometry());
    LObservacions->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TKDVECL::ColocaControls()
{
    TZ72MantGridF::ColocaControls();
    ColocaPanell();
}

// --- Grid ------------------------------------------------------------------------------------------

void TKDVECL::PreparaReixaSegonsOpcionsEspecials()
{
    OmpleConfColumnesDocument(EstatCompraVenda, OpcionsEspecials12, OpcionsEspecials1, OpcionsEspecials2,
                              ActivadaOpcioAlbaraStock, ConfCol, Context());
    Reixa->SetColCount(qMax(1, ConfCol.ColumnesTotals));
    Reixa->AplicaColWidthsiTitols();
    if (fCreat)
        ColocaPeu();
}

int TKDVECL::ColumnaSlot(int parSlot) const
{
    return parSlot >= 0 && parSlot < kdNumColumnesLinia ? ConfCol.Posicio[size_t(parSlot)] : -1;
}

int TKDVECL::SlotColumna(int parCol) const { return DonaColumnaLogica(ConfCol, parCol); }

void TKDVECL::ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                       tZ72GridPropietatsCelda& parPropietats)
{
    TZ72MantGridF::ReixaObtePropietatsCelda(Sender, parCol, parRow, parPropietats);
    DonaPropietatsCeldaLinia(EstatCompraVenda, parCol, parRow, ConfCol, OpcionsEspecials12, ActivadaOpcioAlbaraStock,
                             parPropietats, Context());
    const int slot = SlotColumna(parCol);
    if (parPropietats.TitolNumIdioma > 0) {
        parPropietats.TitolText = TextIdiomaOReserva(parPropietats.TitolNumIdioma,
                                                     TitolColumnaDefecte(parPropietats.TitolNumIdioma));
        parPropietats.TitolNumIdioma = 0;
    }
    const bool fila = parRow >= 0 && parRow < Reixa->RowCount();
    const QString codi = fila && ColumnaSlot(kdcCodi) >= 0 ? Reixa->Cells(ColumnaSlot(kdcCodi), parRow) : QString();
    const QString text = fila ? Reixa->Cells(parCol, parRow) : QString();
    if (slot == kdcDescripcio) {
        // Never more than the stored line keeps.
        if (parPropietats.LongitudInt() <= 0 || parPropietats.LongitudInt() > LongitudDescripcio)
            parPropietats.Longitud = LongitudDescripcio;
        if (fila && ColumnaSlot(kdcAtributs) >= 0) {
            const kdvecl::tKDEstilAtribut e = kdvecl::EstilPerAtribut(Reixa->Cells(ColumnaSlot(kdcAtributs), parRow));
            if (e.Negreta)
                parPropietats.FontStyle |= fsBold;
            if (e.Subratllat)
                parPropietats.FontStyle |= fsUnderline;
        }
    }
    if (!fila)
        return;
    const bool potModificar = (fEstat == etAlta || fEstat == etModificant) && PotModificarDocument();
    if (!(potModificar && PosicioModificable(VECLPosicio))) {
        parPropietats.ColorFons = parPropietats.ColorFonsCeldesInactives;
        parPropietats.Editable = false;
        parPropietats.Enabled = false;
    }
    if (const std::optional<bool> parada = kdvecl::ParadaAutoIncrementa(slot, codi, text))
        parPropietats.PararEnAutoIncrementa = *parada ? tpaa_Si : tpaa_SiNomesRETRO;
    // The delivery note and date of origin are filled by the program: Enter passes them on to the
    // quantity, unless the lines are being typed by delivery note; a column with no meaning is
    // never a stop.
    if ((slot == kdcNumAlbara || slot == kdcDataLinia) && !ActivadaOpcioAlbaraStock)
        parPropietats.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
    if (slot == kdcSenseSignificat)
        parPropietats.PararEnAutoIncrementa = tpaa_No;
}

// A click under the last line of a document being typed begins a new line there, as Down on the
// last line does; under an empty last line it only goes to it.
void TKDVECL::ReixaClicSotaLinies(const QPoint& parPosicio)
{
    if (!(fEstat == etAlta || fEstat == etModificant) || !Reixa->isEnabled() || Reixa->RowCount() == 0)
        return;
    QTableView* v = Reixa->Site();
    const int darrera = Reixa->RowCount() - 1;
    if (v->indexAt(parPosicio).isValid() || parPosicio.y() <= v->visualRect(v->model()->index(darrera, 0)).bottom())
        return;
    if (FilaBuida(darrera))
        return;
    if ((Reixa->MostrantInplaceEdit() || Reixa->MostrantInplaceComboBox()) && !Reixa->AmagaEditor(true))
        return;
    Reixa->SetFocus();
    if (Reixa->Row() != darrera && !Reixa->Posiciona(Reixa->Col() < 0 ? 0 : Reixa->Col(), darrera))
        return;
    int tecla = Qt::Key_Down;
    Reixa->SimulaKeyDown(tecla, Qt::NoModifier);
}

void TKDVECL::ReixaCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior)
{
    Q_UNUSED(Sender);
    const int fila = Reixa->Row();
    if (fila != parRowAnterior) {
        FilaAnterior = fila;
        PanellStock->hide();
    }
    const int slot = SlotColumna(Reixa->Col());
    if (fila >= 0 && fila < Reixa->RowCount() && (fEstat == etAlta || fEstat == etModificant)) {
        const QString codi = ColumnaSlot(kdcCodi) >= 0 ? Reixa->Cells(ColumnaSlot(kdcCodi), fila).trimmed() : QString();
        // An empty VAT key the user may type takes the article's for this party.
        if (slot == kdcTipusIva && Reixa->Cells(Reixa->Col(), fila).trimmed().isEmpty() &&
            Reixa->ObtePropietatsCelda(Reixa->Col(), fila).Editable)
            Reixa->SetCells(Reixa->Col(), fila, DonaIvaArticle(codi));
        if (slot == kdcQuantitat && EstatCompraVenda == eVenda && !codi.isEmpty() &&
            Reixa->Cells(Reixa->Col(), fila).trimmed().isEmpty()) {
            const Money q = kdvecl::DonaComandaMinima(EstatCompraVenda, TipusDocument, Money());
            Reixa->SetCells(Reixa->Col(), fila, MonedaAText(q));
        }
    }
    Q_UNUSED(parColAnterior);
    if (Reixa->hasFocus() || Reixa->isAncestorOf(QApplication::focusWidget()))
        PosaPosicio(kdvecl::PosicioDeColumna(slot < 0 ? 31 : slot));
}

void TKDVECL::ReixaEnter()
{
    if (!IniciaModificacioDocument())
        return;
    if (!(fEstat == etAlta || fEstat == etModificant) || !PosicioModificable(VECLPosicio)) {
        PosaPosicio(epPeu);
        BotoINT->setFocus();
        return;
    }
    HaDeGravar = true;
    // The levy lines are rebuilt before a save: while the lines are edited they are out.
    if (EmpresaConnectada()) {
        SincronitzaMotorLinies();
        const int files = Reixa->RowCount();
        MotorLinies().TreuLiniesTaxesEspecials(true);
        if (Reixa->RowCount() != files)
            PeuCalculaTotalsDeReixa();
    }
    ReixaCellSelect(Reixa, -1, -1);
}

void TKDVECL::ReixaShowEditor(tZ72InplaceEdit* parEditor)
{
    if (!parEditor)
        return;
    const int slot = SlotColumna(Reixa->Col());
    // The editor opening on an empty row: Insert may paste lines from the clipboard.
    if (parEditor->text().trimmed().isEmpty() && FilaBuida(Reixa->Row()))
        QMetaObject::invokeMethod(this, [this] { EstatBotoEnganxar(); }, Qt::QueuedConnection);
    const kdvecl::tKDTextEditor e = kdvecl::TextEditorCella(slot, parEditor->text());
    if (slot == kdcDescripcio)
        parEditor->SetMaxLength(LongitudDescripcio);
    if (e.Text != parEditor->text() || e.Cursor >= 0) {
        parEditor->setText(e.Text);
        if (e.Cursor >= 0) {
            parEditor->AutoSelect = false;
            // The grid selects the whole text once this returns: the caret goes where the "_" was
            // right after, with nothing selected.
            QPointer<tZ72InplaceEdit> editor(parEditor);
            const int cursor = e.Cursor;
            QMetaObject::invokeMethod(
                this,
                [editor, cursor] {
                    if (editor && editor->isVisible()) {
                        editor->deselect();
                        editor->setCursorPosition(cursor);
                    }
                },
                Qt::QueuedConnection);
        }
    }
}

void TKDVECL::ReixaPolsatINTRO(bool& parCalQuedarseMateixaColumna)
{
    ComprovaStock(parCalQuedarseMateixaColumna);
    // The footer follows the lines once the cell has taken the typed value.
    if (fEstat == etAlta || fEstat == etModificant)
        QMetaObject::invokeMethod(
            this, [this] { if (fEstat == etAlta || fEstat == etModificant) PeuCalculaTotalsDeReixa(); },
            Qt::QueuedConnection);
}

bool TKDVECL::ComprovaStock(bool& parCalQuedarseMateixaColumna)
{
    const int fila = Reixa->Row();
    if (SlotColumna(Reixa->Col()) != kdcQuantitat || EstatCompraVenda != eVenda ||
        !(TipusDocument == eComanda || TipusDocument == eAlbara || TipusDocument == eFactura) || fila < 0 ||
        fila >= Reixa->RowCount() || !EmpresaConnectada())
        return false;
    const QString codi = Reixa->Cells(ColumnaSlot(kdcCodi), fila).trimmed();
    if (codi.isEmpty() || codi == QLatin1String("0"))
        return false;
    if (PanellStock->isVisible())
        return false;
    tZ72DadesDeThread* t = Context();
    const Money nova = TextAMoneda(Reixa->MostrantInplaceEdit() ? Reixa->ValorInplaceEdit() : Reixa->Cells(Reixa->Col(), fila));
    const Money anterior = TextAMoneda(Reixa->Cells(Reixa->Col(), fila));
    const int decimals = t->ValorINI(QStringLiteral("I_DEC_CANT")).toInt();
    const kdvecl::tKDEstocArticle article = kdvecl::LlegeixEstocArticle(*t, codi, decimals);
    const kdvecl::tKDAvisStock a =
        kdvecl::AvaluaAvisStock(EstatCompraVenda, TipusDocument, codi, anterior, nova, article.Existencies, article,
                                t->ValorINI(QStringLiteral("CSTK_VENTAS")));
    if (!a.Avisa)
        return false;
    EReal->setText(FormataQuantitat(a.Real));
    Disponible->setText(FormataQuantitat(a.Disponible).trimmed());
    Pendiente->setText(FormataQuantitat(a.Pendent));
    LStkMagatzem->hide();
    LStkPartida->hide();
    StkMagoPartida->hide();
    PanellStock->resize(Pendiente->geometry().right() + 4, PanellStock->height());
    PanellStock->show();
    PanellStock->raise();
    parCalQuedarseMateixaColumna = true;
    SoAvis();
    return true;
}

void TKDVECL::SoAvis() { QApplication::beep(); }

void TKDVECL::ReixaUsuariHaInsertatFila(int parNovaFila)
{
    HaDeGravar = true;
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (ColumnaSlot(s) >= 0)
            Reixa->SetCells(ColumnaSlot(s), parNovaFila, QString());
    if (parNovaFila > 0) {
        const int ultima = Reixa->RowCount() - 1;
        const bool numDoc = (OpcionsEspecials1 & topc1_NumDocument) || (OpcionsEspecials2 & topc2_NumDocument);
        const bool data = (OpcionsEspecials1 & topc1_Data) || (OpcionsEspecials2 & topc2_Data);
        for (const auto& [slot, opcio] : {std::pair{int(kdcNumAlbara), numDoc}, {int(kdcDataLinia), data}}) {
            const int c = ColumnaSlot(slot);
            if (c < 0)
                continue;
            if (opcio || parNovaFila != ultima || Reixa->Cells(c, parNovaFila).trimmed().isEmpty())
                if (!Reixa->Cells(c, parNovaFila - 1).trimmed().isEmpty())
                    Reixa->SetCells(c, parNovaFila, Reixa->Cells(c, parNovaFila - 1));
        }
    }
    if (ColumnaSlot(kdcSeccio) >= 0)
        Reixa->SetCells(ColumnaSlot(kdcSeccio), parNovaFila, QString());
}

// --- Clearing and footer ---------------------------------------------------------------------------

void TKDVECL::PosaTotEnBlanc()
{
    AlliberaStockPendent();
    TZ72MantGridF::PosaTotEnBlanc();
    CanviaQuePinta(pImport);
    DesbloquejaClient();
    DesbloquejaProveidor();
    DocumentParcial = false;
    ValorsCampsAfegits.clear();
    HemEntratClientMenysCero = EstemBuscanSerie0Compres = ClientEnBlanc = false;
    EsComandaVendaAmbNumeracioAutomatica = EsAlbaraVendaAmbNumeracioAutomatica = false;
    MostrarDocumentsDunSolCLIPCLPRO = false;
    NumeroOriginal.clear();
    NumeroInternComandaVenda.clear();
    NumeroInternAlbaraCompra.clear();
    DiaPagoA = DiaPagoB = 0;
    TotalCarregat = Money();
    fDadesParticipantAplicades.clear();
    Numero->setFocusPolicy(Qt::StrongFocus);
    Divisa->setEnabled(false);
    PreparaCapcaleraSegonsTipusDocument();
    FilaAnterior = -1;
    for (tZ72Edit* e : {Client, CSerie, Numero, NumeroFCO, Data, DataFacturaFCO, DataEntrega, ClavePlantilla, Venedor,
                        Almacen, Dto, PPago, Banc, FCobra, Empresa, Domicilio, Localidad, NIF, Divisa, Contrapartida,
                        EditImprCobr, SaldoAnticip, ImprAnticips, ImprResteCobrAnticips})
        e->clear();
    ImportAnticipsMax = Money();
    LSaldoAnticip->hide();
    SaldoAnticip->hide();
    MostraAnticips(false);
    PreparaCapcaleraClientProveidor();
    for (QLabel* l : {LEmpresaCte, LDomicilioCte, LLocalidadCte, LNIFCte, DescDivisa, Condicions, LObservacions, LObsArticulo})
        l->clear();
    LObservacions->setToolTip(QString());
    PosaColor(LObservacions, palette().color(QPalette::WindowText));
    {
        QPalette p = DadesCteCliPro->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Disabled, QPalette::Window));
        DadesCteCliPro->setPalette(p);
    }
    fParticipant = tZ72Opcions();
    if (fMotorLinies) {
        fMotorLinies->DesplUltCodi.clear();
        fMotorLinies->DesplUltFila = -1;
        fMotorLinies->DesplPromoExp.clear();
        fMotorLinies->Acumulats.Inicialitza(true);
    }
    Reixa->AmagaEditor(false);
    Reixa->SetRowCount(0);
    Reixa->SetRowCount(1);
    Reixa->SetRow(0);
    Reixa->SetCol(0);
    Reixa->setEnabled(false);
    Reixa->update();
    // A cleared window has no party: the VAT title is the plain one again.
    LPeuIVA->setProperty("TextComplet", TextId(39583));
    PeuPosaTitols();
    PeuPosaTotalsEnBlanc();
    HaDeGravar = false;
    if (isVisible() && Client->isEnabled() && Client->isVisible())
        Client->setFocus();
    if (CalMostrarPeuPetit && MostraPeuGran)
        PeuReixaClick();
    CalMostrarPeuPetit = false;
    PanellStock->hide();
}

void TKDVECL::CarregaLlistaObjectes()
{
    vLlistaObj.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Client, Almacen, Dto, PPago, CSerie, Numero, NumeroFCO, Venedor, Banc,
                                                       Data, DataEntrega, ClavePlantilla, FCobra, Divisa, Empresa,
                                                       Domicilio, Localidad, NIF})
        if (w)
            vLlistaObj.append(w);
    TZ72MantGridF::CarregaLlistaObjectes();
}

void TKDVECL::CarregaNDadesEmpAmbDadesKDCLIKDPRO()
{
    const int numero = std::abs(kdvecl::LlegeixEnter(Client->text()));
    const bool venda = EstatCompraVenda == eVenda;
    tZ72Opcions r;
    bool trobat = false;
    if (fBackEndDocument && EmpresaConnectada() && numero != 0) {
        try {
            trobat = fBackEndDocument->SincronitzaCLI_PCL_VEN_PRO(numero, EstatCompraVenda, Venedor->text().trimmed(), r);
        } catch (const Exception&) {
            // An unreadable party shows nothing; the document's checks report it.
            trobat = false;
        }
    }
    auto camp = [&](const char* client, const char* proveidor) {
        return trobat ? r.fBuscaValorOpcio(QString::fromLatin1(venda ? client : proveidor)).toString().trimmed()
                      : QString();
    };
    fParticipant = trobat ? r : tZ72Opcions();
    if (DadesCteCliPro->isVisibleTo(Panell)) {
        Empresa->setText(camp("C_EMPRESA", "P_EMPRESA"));
        Domicilio->setText(camp("C_DOMICIL", "P_DOMICIL"));
        Localidad->setText(camp("C_LOCALID", "P_LOCALID"));
        NIF->setText(camp("C_NIF", "P_NIF"));
    }
    // Light red when the party is over its credit limit.
    QPalette p = DadesCteCliPro->palette();
    p.setColor(QPalette::Window, trobat && RiscSuperat(r, venda ? 1 : 0) ? QColor(255, 208, 208)
                                                                          : palette().color(QPalette::Disabled, QPalette::Window));
    DadesCteCliPro->setPalette(p);
    LEmpresaCte->setText(Empresa->text());
    LDomicilioCte->setText(Domicilio->text());
    LLocalidadCte->setText(Localidad->text());
    LNIFCte->setText(NIF->text());
}

void TKDVECL::PeuPosaTitols()
{
    LPeuSumes->setText(TextId(39580));
    LPeuBImpo->setText(TextId(39582));
    LPeuTotal->setText(TextId(QuePinta == pComisions ? 39589 : (QuePinta == pBenefici ? 39590 : 39585)));
    // The discounts, and the VAT and surcharge legends of the party's VAT class.
    const kdvecl::tKDTitolsPeu t =
        kdvecl::TitolsPeu(EstatCompraVenda, fParticipant, kdvecl::LlegeixEnter(Client->text()),
                          TextAMoneda(PPago->text().trimmed()), TextAMoneda(Dto->text().trimmed()), TextId(39583));
    LPeuDto->setText(t.Dto);
    LPeuDto->setToolTip(t.Dto);
    LPeuREQ->clear();
    if (t.CanviaIva)
        LPeuIVA->setProperty("TextComplet", t.IVA);
    LPeuREQ->setProperty("TextComplet", t.REQ);
    if (fCreat)
        ColocaPeu();
}

void TKDVECL::PeuPosaTotalsEnBlanc()
{
    for (int i = 0; i < 3; ++i)
        for (QLabel* l : {Suma[size_t(i)], DtoPeu[size_t(i)], Base[size_t(i)], Iva[size_t(i)], TotIva[size_t(i)],
                          Re[size_t(i)], TotRe[size_t(i)]})
            l->clear();
    ImportTotal->clear();
}

void TKDVECL::PeuReixaClick()
{
    if (VECLPosicio == epModifBaseImpo) {
        QApplication::beep();
        return;
    }
    MostraPeuGran = !MostraPeuGran;
    ColocaPeu();
    PosaPosicio(VECLPosicio);
}

// --- Starting a document ---------------------------------------------------------------------------

bool TKDVECL::IniciaDocumentNou()
{
    // The header names a stored document or a new one: found and loaded, or started with its
    // proposed numbers.
    return ComprovaNumero() && fEstat == etAlta;
}

void TKDVECL::MostraAvisDocumentNoCarregat()
{
    LObservacions->setText(QString::fromUtf8("No hay ningún documento guardado con estos datos."));
    LObservacions->setToolTip(LObservacions->text());
    PosaColor(LObservacions, Qt::red);
    LObservacions->raise();
}

// --- Keys, buttons and focus -----------------------------------------------------------------------

void TKDVECL::PosicioPerControl(QObject* c)
{
    static const std::pair<const char*, tPosicio> posicions[] = {
        {"Client", epIdentificaCliPro}, {"CSerie", epSerie}, {"Numero", epNumero}, {"NumeroFCO", epNumeroFCO},
        {"DataFacturaFCO", epDataFCO}, {"Data", epData}, {"DataEntrega", epDataEntrega},
        {"ClavePlantilla", epClavePlantilla}, {"Dto", epDto}, {"PPago", epPP}, {"FCobra", epFormaCob},
        {"Banc", epBanc}, {"Almacen", epMagatzem}, {"Venedor", epVenedor}, {"Divisa", epDivisa},
        {"Empresa", epEmpresa}, {"Domicilio", epDomicilio}, {"Localidad", epLocalidad}, {"NIF", epNIF},
        {"EditImprCobr", epImprCobr}, {"Contrapartida", epContrapartida}, {"ImprAnticips", epImprAnticips},
        {"ImprResteCobrAnticips", epImprResteCobrAnticips},
    };
    for (const auto& [nom, posicio] : posicions)
        if (c->objectName() == QLatin1String(nom)) {
            PosaPosicio(posicio);
            if (posicio == epContrapartida)
                HaDeGravar = true;
            return;
        }
}

bool TKDVECL::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == PeuReixa && e->type() == QEvent::MouseButtonRelease) {
        PeuReixaClick();
        return true;
    }
    if (e->type() == QEvent::FocusIn && qobject_cast<tZ72Edit*>(watched) && Panell->isAncestorOf(static_cast<QWidget*>(watched))) {
        // A header field entered from the footer of a shown document takes it for change first.
        if (watched != EditImprCobr && watched != Contrapartida && watched != ImprAnticips &&
            watched != ImprResteCobrAnticips && !IniciaModificacioDocument())
            return TZ72MantGridF::eventFilter(watched, e);
        // The advance limit is known before the position's bar is chosen.
        if (watched == EditImprCobr)
            CalculaImportAnticipsMax();
        PosicioPerControl(watched);
        // The advances used start at the most the document may take.
        if (watched == ImprAnticips && ImprAnticips->text().trimmed().isEmpty() && ImportAnticipsMax > Money())
            ImprAnticips->setText(MonedaAText(ImportAnticipsMax));
    }
    if (e->type() == QEvent::FocusIn && watched == Client)
        ClientEnEntrar = Client->text();
    if (e->type() == QEvent::FocusIn && watched == DataEntrega)
        HaPolsatRETRO = false;
    // A purchase invoice is looked up by its number or by the supplier's, never by both.
    if (e->type() == QEvent::FocusIn && fEstat == etBuit && EstatCompraVenda == eCompra && TipusDocument == eFactura) {
        if (watched == Numero)
            NumeroFCO->clear();
        else if (watched == NumeroFCO)
            Numero->clear();
    }
    if (e->type() == QEvent::FocusOut && !fSortintCapcalera) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            fSortintCapcalera = true;
            if (watched == Client && (Client->text() != ClientEnEntrar || fEstat == etModificant))
                ClientExit();
            else if (watched == CSerie && BotoPolsat != bpINI && !CSerieExit())
                QMetaObject::invokeMethod(
                    this, [this] { if (CSerie->isEnabled() && CSerie->isVisible()) CSerie->setFocus(); },
                    Qt::QueuedConnection);
            else if (watched == Data && !DataExit())
                QMetaObject::invokeMethod(
                    this, [this] { if (Data->isEnabled() && Data->isVisible()) Data->setFocus(); },
                    Qt::QueuedConnection);
            else if (watched == Numero && BotoPolsat != bpFIN && (fEstat == etAlta || fEstat == etModificant) &&
                     !ComprovaRenumeracio())
                QMetaObject::invokeMethod(
                    this, [this] { if (Numero->isEnabled() && Numero->isVisible()) Numero->setFocus(); },
                    Qt::QueuedConnection);
            else if (watched == Dto || watched == PPago || watched == Venedor)
                SurtDescompteOVenedor(static_cast<tZ72Edit*>(watched));
            else if (watched == DataEntrega && !DataEntregaExit())
                QMetaObject::invokeMethod(
                    this, [this] { if (DataEntrega->isEnabled() && DataEntrega->isVisible()) DataEntrega->setFocus(); },
                    Qt::QueuedConnection);
            fSortintCapcalera = false;
        }
    }
    if (e->type() == QEvent::KeyPress && (watched == ImprAnticips || watched == ImprResteCobrAnticips)) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            auto* edit = static_cast<tZ72Edit*>(watched);
            edit->OnPulsaBusca(edit);
            return true;
        }
        // Backspace at the start goes back: from the rest collected to the advances used, from
        // there into the grid.
        auto* edit = static_cast<tZ72Edit*>(watched);
        const bool tot = edit->hasSelectedText() && edit->selectedText() == edit->text();
        if (tecla == Qt::Key_Backspace && kdvecl::RetrocesSurtDelCamp(edit->cursorPosition(), tot)) {
            edit->deselect();
            if (watched == ImprResteCobrAnticips) {
                ImprAnticips->setFocus();
                return true;
            }
            if (Reixa->isVisible() && Reixa->isEnabled()) {
                Reixa->SetFocus();
                Reixa->EntraACellActual();
                return true;
            }
        }
    }
    if (e->type() == QEvent::KeyPress && watched == Contrapartida &&
        ContrapartidaKeyDown(static_cast<QKeyEvent*>(e)->key()))
        return true;
    if (e->type() == QEvent::KeyPress && watched == DataEntrega)
        HaPolsatRETRO = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace;
    if (e->type() == QEvent::KeyPress && watched == Client && fEstat == etBuit) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown) {
            CanviaPestanyaDesDelClient(tecla == Qt::Key_PageDown);
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<tZ72Edit*>(watched)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == Client && intro) {
            PreparaCapcaleraClientProveidor();
            CarregaNDadesEmpAmbDadesKDCLIKDPRO();
            PeuPosaTitols();
        }
        // Enter on the number (or the supplier's invoice on purchase invoices) starts the document.
        if (intro && fEstat == etBuit &&
            (watched == Numero || (watched == NumeroFCO && TipusDocument == eFactura && EstatCompraVenda == eCompra))) {
            IniciaDocumentNou();
            return true;
        }
        if (EstatCompraVenda == eCompra && TipusDocument == eFactura && TeclaFacturaCompra(watched, k->key()))
            return true;
    }
    return TZ72MantGridF::eventFilter(watched, e);
}

bool TKDVECL::ContrapartidaKeyDown(int parTecla)
{
    if (parTecla == Qt::Key_Return || parTecla == Qt::Key_Enter) {
        // Enter confirms the document as the End button does.
        BotoFINClick();
        return true;
    }
    if (parTecla != Qt::Key_Backspace)
        return false;
    const bool tot = Contrapartida->hasSelectedText() && Contrapartida->selectedText() == Contrapartida->text();
    if (!kdvecl::RetrocesSurtDelCamp(Contrapartida->cursorPosition(), tot))
        return false;
    Contrapartida->deselect();
    if (ImprResteCobrAnticips->isVisible() && ImprResteCobrAnticips->isEnabled()) {
        ImprResteCobrAnticips->setFocus();
        return true;
    }
    if (EditImprCobr->isVisible() && EditImprCobr->isEnabled()) {
        EditImprCobr->setFocus();
        return true;
    }
    if (Reixa->isVisible() && Reixa->isEnabled()) {
        Reixa->SetFocus();
        Reixa->EntraACellActual();
        return true;
    }
    return false;
}

bool TKDVECL::FilaBuida(int parRow) const
{
    if (parRow < 0 || parRow >= Reixa->RowCount())
        return true;
    return kdvecl::FilaReixaBuida([&](int slot) -> std::optional<QString> {
        const int c = ColumnaSlot(slot);
        if (c < 0)
            return std::nullopt;
        return Reixa->Cells(c, parRow);
    });
}

bool TKDVECL::TeclaSobreBotoBarra(int& Key, Qt::KeyboardModifiers Shift)
{
    const int files = Reixa->RowCount();
    const int visibles = Reixa->VisibleRowCount();
    const int superior = Reixa->TopRow();
    switch (Key) {
    case Qt::Key_Backspace:
        if (Contrapartida->isVisible() && Contrapartida->isEnabled())
            Contrapartida->setFocus();
        else if (EditImprCobr->isVisible() && EditImprCobr->isEnabled())
            EditImprCobr->setFocus();
        else if (Reixa->isVisible() && Reixa->isEnabled()) {
            Reixa->SetFocus();
            if (Reixa->hasFocus() || Reixa->isAncestorOf(QApplication::focusWidget())) {
                Reixa->SetTopRow(0);
                Reixa->SetRow(0);
                Reixa->EntraACellActual();
            } else {
                PosaPosicio(epPeu);
                BotoINT->setFocus();
            }
        } else if (Client->isVisible() && Client->isEnabled())
            Client->setFocus();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Reixa->SetTopRow(qMax(0, kdvecl::FilaSuperiorPagina(Key == Qt::Key_PageDown, superior, visibles, files)));
        return true;
    case Qt::Key_Left:
        if (BotoANTERIOR->isEnabled())
            BotoANTERIOR->click();
        return true;
    case Qt::Key_Right:
        if (BotoSEGUENT->isEnabled())
            BotoSEGUENT->click();
        return true;
    case Qt::Key_Up:
        if (Shift & Qt::AltModifier)
            return false;
        if (superior > 0)
            Reixa->SetTopRow(superior - 1);
        return true;
    case Qt::Key_Down:
        if (Shift & Qt::AltModifier)
            return false;
        if (superior + visibles < files)
            Reixa->SetTopRow(superior + 1);
        return true;
    default:
        return false;
    }
}

void TKDVECL::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    kdvecl::tKDContextTecla c;
    c.Posicio = VECLPosicio;
    c.Costat = EstatCompraVenda;
    c.Tipus = TipusDocument;
    const int fila = Reixa->Row();
    if (fila >= 0 && fila < Reixa->RowCount()) {
        auto cella = [&](int slot) { return ColumnaSlot(slot) >= 0 ? Reixa->Cells(ColumnaSlot(slot), fila) : QString(); };
        c.UltimaFila = fila == Reixa->RowCount() - 1;
        c.FilaBuida = FilaBuida(fila);
        c.QuantitatBuida = cella(kdcQuantitat).isEmpty();
        c.PreuBuit = cella(kdcPreu).trimmed().isEmpty();
        c.CodiBuit = cella(kdcCodi).trimmed().isEmpty();
    }
    if (Key == Qt::Key_PageUp && EmpresaConnectada())
        c.Preclient = EsNumeroPreclient(std::abs(kdvecl::LlegeixEnter(Client->text())), Context());
    c.SeleccionantFiles = Reixa->Seleccionant();
    c.EditorVisible = Reixa->MostrantInplaceEdit();
    switch (kdvecl::AccioTecla(Key, Shift, c)) {
    case kdvecl::tKDAccioTecla::Boto2LinE:
        Key = 0;
        if (Boto2LinE && Boto2LinE->isEnabled())
            Boto2LinE->click();
        return;
    case kdvecl::tKDAccioTecla::Boto2LinD:
        Key = 0;
        if (Boto2LinD->isEnabled())
            Boto2LinD->click();
        return;
    case kdvecl::tKDAccioTecla::BotoINS:
        Key = 0;
        BotoINSClick();
        return;
    case kdvecl::tKDAccioTecla::Cap:
        break;
    }
    if (qobject_cast<tZ72Button*>(QApplication::focusWidget()) && TeclaSobreBotoBarra(Key, Shift)) {
        Key = 0;
        return;
    }
    TZ72MantGridF::FormKeyDown(Key, Shift);
}

void TKDVECL::MarcaBotoPolsat(tBotoPolsat parBoto)
{
    BotoPolsat = parBoto;
    QMetaObject::invokeMethod(this, [this] { BotoPolsat = bpCap; }, Qt::QueuedConnection);
}

// BotoSUPClick: KD.Operacions.Vendes.Esborrar.cpp.
void TKDVECL::BotoF2Click()
{
    // At the footer F2 is the invoice's receipts on sales; its link to a master file is dropped.
    if (VECLPosicio == epPeu) {
        if (EstatCompraVenda == eVenda && EmpresaConnectada())
            ObreCobramentsFactura(SerieActual(), NumeroActual(), Data->Date().date(),
                                  std::abs(kdvecl::LlegeixEnter(Client->text())));
        BotoF2->SetTagNumEnllac(0);
        return;
    }
    TZ72MantGridF::BotoF2Click();
}

void TKDVECL::ObreCobramentsFactura(const QString& parSerie, int parNumero, const QDate& parData, int parClient)
{
    TKDCBMC::KDCBMostraCobraments(parSerie, parNumero, parData, parClient);
}
void TKDVECL::BotoF4Click()
{
    // At the footer the document prints with the print dialog's choices; elsewhere the key opens
    // the sales report group.
    if (VECLPosicio == epPeu && fEstat != etBuit) {
        ImprimeixDocumentActual(tZ72Opcions());
        return;
    }
    MostraInformesVendes();
}

bool TKDVECL::OmpleCampCobrament()
{
    // At the collection fields B fills the one the cursor is on: the whole total collected, the
    // most of the advances, or the rest of the total after the advances.
    const Money total = ArrodoneixA2Decimals(PeuTotal);
    if (VECLPosicio == epImprCobr) {
        EditImprCobr->setText(MonedaAText(total));
        EditImprCobr->setFocus();
        return true;
    }
    if (VECLPosicio == epImprAnticips) {
        if (!total.isZero()) {
            ImprAnticips->setText(MonedaAText(ImportAnticipsMax));
            PosaPosicio(epImprResteCobrAnticips);
            ImprResteCobrAnticips->setFocus();
        }
        return true;
    }
    if (VECLPosicio == epImprResteCobrAnticips) {
        if (!total.isZero()) {
            ImprResteCobrAnticips->setText(MonedaAText(ArrodoneixA2Decimals(total - TextAMoneda(ImprAnticips->text()))));
            ImprResteCobrAnticips->setFocus();
        }
        return true;
    }
    return false;
}

bool TKDVECL::AnticipsVisibles() const { return ImprAnticips->isVisibleTo(Panell); }

void TKDVECL::CalculaImportAnticipsMax()
{
    ImportAnticipsMax = Money();
    const int part = std::abs(kdvecl::LlegeixEnter(Client->text()));
    Money saldo;
    if (TipusDocument == eFactura && part != 0 && EmpresaConnectada()) {
        try {
            saldo = DonaSaldoBestretes(EstatCompraVenda, part, Money());
        } catch (const Exception& e) {
            AvisaError(e.message());
        }
    }
    ImportAnticipsMax = saldo;
    if (PeuTotal > Money() && PeuTotal < ImportAnticipsMax)
        ImportAnticipsMax = PeuTotal;
    if (ImportAnticipsMax < Money())
        ImportAnticipsMax = Money();
    SaldoAnticip->setText(MonedaAText(saldo));
    const bool mostra = ImportAnticipsMax > Money();
    LSaldoAnticip->setVisible(mostra);
    SaldoAnticip->setVisible(mostra);
    if (!mostra && AnticipsVisibles())
        MostraAnticips(false);
    if (fCreat)
        ColocaPeu();
}

void TKDVECL::MostraAnticips(bool parMostra)
{
    fAnticipsEnUs = parMostra;
    for (QWidget* w : std::initializer_list<QWidget*>{LImprAnticips, ImprAnticips, LImprResteCobrAnticips, ImprResteCobrAnticips})
        w->setVisible(parMostra);
    LImprCobr->setVisible(!parMostra);
    EditImprCobr->setVisible(!parMostra);
    // What is collected is typed in one place only.
    if (parMostra)
        EditImprCobr->clear();
    else {
        ImprAnticips->clear();
        ImprResteCobrAnticips->clear();
    }
    if (fCreat)
        ColocaPeu();
}

bool TKDVECL::ImprAnticipsValida(QString& parValor, bool parMostrarMissatges)
{
    Q_UNUSED(parMostrarMissatges);
    const Money v = TextAMoneda(parValor.trimmed());
    return v >= Money() && v <= ImportAnticipsMax;
}
void TKDVECL::IntercanviaColumnes(int parSlotA, int parSlotB)
{
    const int a = ColumnaSlot(parSlotA), b = ColumnaSlot(parSlotB);
    if (a < 0 || b < 0)
        return;
    Reixa->setUpdatesEnabled(false);
    for (int fila = 0; fila < Reixa->RowCount(); ++fila) {
        const QString t = Reixa->Cells(a, fila);
        Reixa->SetCells(a, fila, Reixa->Cells(b, fila));
        Reixa->SetCells(b, fila, t);
    }
    Reixa->setUpdatesEnabled(true);
    std::swap(ConfCol.Posicio[size_t(parSlotA)], ConfCol.Posicio[size_t(parSlotB)]);
}

void TKDVECL::CanviaQuePinta(tQuePinta parQuePinta)
{
    if (parQuePinta == QuePinta)
        return;
    // The amount column shows, in its place, the commissions or the profit of the lines.
    if (QuePinta != pImport)
        IntercanviaColumnes(kdcImport, QuePinta == pComisions ? kdcComissio : kdcBenefici);
    if (parQuePinta != pImport)
        IntercanviaColumnes(kdcImport, parQuePinta == pComisions ? kdcComissio : kdcBenefici);
    QuePinta = parQuePinta;
    Reixa->AplicaColWidthsiTitols();
    Reixa->update();
    PeuPosaTitols();
    PeuPosaTotals();
}

QString TKDVECL::DonaIvaArticle(const QString& parCodi)
{
    if (!EmpresaConnectada())
        return QString();
    SincronitzaMotorLinies();
    return MotorLinies().DonaIvaArticle(parCodi);
}

bool TKDVECL::FormCloseQuery()
{
    // A document being typed or changed is never left without the question: Yes saves it as End
    // does (a save refused keeps the window), No lets it go as Home does; any other answer keeps
    // the window open.
    if ((fEstat == etAlta || fEstat == etModificant) && (fEstat == etModificant || ReixaTeContingut())) {
        const int resposta = Pregunta(1903, mbYes | mbNo | mbCancel, bdSi);
        if (resposta == mrYes) {
            if (Reixa->isEnabled() && (Reixa->MostrantInplaceEdit() || Reixa->MostrantInplaceComboBox()) &&
                !Reixa->ValidaEditoriLinea(true))
                return false;
            GravaDocument();
            if (fEstat == etAlta || fEstat == etModificant)
                return false;
        } else if (resposta != mrNo) {
            return false;
        }
    }
    // Whatever is left goes as with Home: pending stock and imported lines given back, the party
    // freed.
    if (fEstat == etAlta || fEstat == etModificant)
        return AbandonaDocument(true);
    AlliberaStockPendent();
    return true;
}

// --- What the document back end reads ------------------------------------------------------------

tZ72Edit* TKDVECL::EditDeCamp(const QString& parCamp) const
{
    const QString camp = parCamp.toUpper();
    for (tZ72Edit* e : Panell->findChildren<tZ72Edit*>())
        if (!e->CampTaula.isEmpty() && e->CampTaula.toUpper() == camp)
            return e;
    return nullptr;
}

bool TKDVECL::TeCamp(const QString& parCamp) const
{
    return parCamp.toUpper() == QLatin1String("L_CANAL") || EditDeCamp(parCamp) != nullptr;
}

QString TKDVECL::Valor(const QString& parCamp) const
{
    if (parCamp.toUpper() == QLatin1String("L_CANAL"))
        return CanalActual();
    tZ72Edit* e = EditDeCamp(parCamp);
    return e ? e->TextSenseFormat() : QString();
}

QString TKDVECL::ValorCarregat(const QString& parCamp) const
{
    if (parCamp.toUpper() == QLatin1String("L_CANAL"))
        return CanalActual();
    tZ72Edit* e = EditDeCamp(parCamp);
    return e ? e->vOriginal : QString();
}

void TKDVECL::PrenValorsCarregats()
{
    for (tZ72Edit* e : Panell->findChildren<tZ72Edit*>())
        e->vOriginal = e->TextSenseFormat();
}

int TKDVECL::RowCount() const { return Reixa->RowCount(); }
int TKDVECL::ColCount() const { return Reixa->ColCount(); }
QString TKDVECL::Cells(int parCol, int parRow) const { return Reixa->Cells(parCol, parRow); }

tKDPropietatsCelda TKDVECL::ObtePropietatsCelda(int parCol, int parRow) const
{
    Q_UNUSED(parRow);
    tKDPropietatsCelda p;
    p.OrdConfColPosicio = DonaColumnaLogica(ConfCol, parCol);
    tZ72GridPropietatsCelda g;
    DonaPropietatsCeldaLinia(EstatCompraVenda, parCol, -1, ConfCol, OpcionsEspecials12, ActivadaOpcioAlbaraStock, g,
                             Context());
    p.CampTaula = g.CampTaula;
    return p;
}

void KDMostraProcesVendes(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                          const QString& parNumCli)
{
    TKDVECL::KDMostraProcesVendes(parCanal, parSerie, parNumero, parNumCli);
}

void KDMostraProcesCompres(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                           const QString& parNumPro)
{
    TKDVECL::KDMostraProcesCompres(parCanal, parSerie, parNumero, parNumPro);
}

// --- Header keys -------------------------------------------------------------------------------------

bool TKDVECL::EnfocaPrimerCampBuit()
{
    if (fEstat != etAlta)
        return false;
    for (const auto& [e, posicio] : {std::pair{Venedor, epVenedor}, std::pair{Dto, epDto}, std::pair{PPago, epPP}}) {
        if (!e->text().trimmed().isEmpty())
            continue;
        e->setEnabled(PosicioModificable(posicio) && ControlActiuPerDocument(posicio));
        if (e->isEnabled() && e->isVisibleTo(this) && e->focusPolicy() != Qt::NoFocus) {
            e->setFocus();
            return true;
        }
    }
    return false;
}

void TKDVECL::CanviaPestanyaDesDelClient(bool parSeguent)
{
    const int pas = parSeguent ? 1 : -1;
    for (int i = PageControl->currentIndex() + pas; i >= 0 && i < PageControl->count(); i += pas)
        if (PageControl->isTabVisible(i) && PageControl->isTabEnabled(i)) {
            PageControl->setCurrentIndex(i);
            return;
        }
}

bool TKDVECL::TeclaFacturaCompra(QObject* parControl, int parTecla)
{
    auto pot = [](QWidget* w) { return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus; };
    auto mou = [&](std::initializer_list<QWidget*> candidats) {
        for (QWidget* w : candidats)
            if (pot(w)) {
                w->setFocus();
                return true;
            }
        return false;
    };
    auto* e = qobject_cast<tZ72Edit*>(parControl);
    if (!e)
        return false;
    if (parTecla == Qt::Key_Return || parTecla == Qt::Key_Enter) {
        if (e == Client)
            return mou({DataFacturaFCO});
        if (e == DataFacturaFCO || e == Data)
            return mou({Dto, PPago});
        if (e == Almacen) {
            const bool ambNumero = fEstat == etModificant && !NumeroFCO->text().trimmed().isEmpty();
            return ambNumero ? mou({DataFacturaFCO}) : mou({NumeroFCO, DataFacturaFCO});
        }
        if (e == Numero && fEstat != etBuit)
            return mou({Data});
        return false;
    }
    if (parTecla != Qt::Key_Backspace)
        return false;
    // Backspace only from the start of the text or over all of it.
    const bool alInici = (e->cursorPosition() == 0 && !e->hasSelectedText()) ||
                         (e->hasSelectedText() && e->selectedText() == e->text());
    if (!alInici)
        return false;
    if (e == DataFacturaFCO)
        return mou({Client});
    if (e == Almacen)
        return mou({Data});
    if (e == Dto)
        return mou({DataFacturaFCO, Data});
    if (e == Numero)
        return fEstat == etBuit ? mou({Almacen, Data, CSerie}) : mou({Almacen, Data});
    if (e == NumeroFCO)
        return mou({CSerie});
    return false;
}

void TKDVECL::SurtDescompteOVenedor(tZ72Edit* parEdit)
{
    if (fEstat == etBuit || fEstat == etMostra)
        return;
    if (parEdit->text().trimmed().isEmpty())
        parEdit->setText(QStringLiteral("0"));
    // The discounts and the agent change the lines' prices, profit and commission.
    RecalculaPreusLinies();
}
