// The document window: its making, opening, tables, tabs and positions, and what the document back end reads
// from it.
#include "KD.Operacions.Vendes.h"

#include "KD.Operacions.Vendes.Intern.h"

using namespace KDVECLFinestraIntern;

// The open window of each side, or null. MostraProces passes them by reference to ObreFinestraMDI,
// and the destructor sets them back to null, so don't keep a copy that may outlive the window.
TKDVECL* KDVECLVendes = nullptr;
TKDVECL* KDVECLCompres = nullptr;

// Makes the controls and the handlers that don't depend on open tables; FormCreate does the rest.
// fCreat is raised there, and until then ObraTaules and PageControlChange return at once, which
// lets the tabs be added and hidden here without starting a document.
TKDVECL::TKDVECL(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MantGridF(aOwner, parNumFinestra, parOpcions)
{
    // Any window number other than OperacioCompres gives a sales window.
    EstatCompraVenda = parNumFinestra == OperacioCompres ? eCompra : eVenda;
    setObjectName(EstatCompraVenda == eVenda ? QStringLiteral("KDVECL") : QStringLiteral("KDVECLCompres"));
    ColorMarcs = kdvecl::ColorSegonsEsCompraOVenda(EstatCompraVenda);
    NoMostrarPestanyesCampsExtra = true;
    // A position of -1 means that the slot has no column. IntercanviaColumnes and
    // ControlActiuPerDocument rely on negative values for this, so the array must not be left at
    // zero, which is a real column.
    ConfCol.Posicio.fill(-1);

    // The kind tabs carry no controls: Panell lies over the page area.
    for (int t = ePlantilla; t <= eFactura; ++t) {
        // The pages share the control with the framework's own, so a tab index is not a document
        // kind. Pestanyes keeps the page of each kind, and the rest of the code goes from kind to
        // tab with indexOf.
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("TabSheet") + kdvecl::TextPestanyaDefecte(tTipusDocument(t)));
        const int id = kdvecl::TextPestanya(EstatCompraVenda, tTipusDocument(t));
        PageControl->addTab(p, id ? TextIdiomaOReserva(id, kdvecl::TextPestanyaDefecte(tTipusDocument(t)))
                                  : kdvecl::TextPestanyaDefecte(tTipusDocument(t)));
        Pestanyes[size_t(t)] = p;
    }
    // The template page is made on purchases too and then hidden, so every kind from ePlantilla to
    // eFactura has a page in Pestanyes and the loops need no null test.
    if (EstatCompraVenda == eCompra)
        PageControl->setTabVisible(PageControl->indexOf(Pestanyes[ePlantilla]), false);
    PageControl->setTabVisible(PageControl->indexOf(Mant), false);
    PageControl->setTabEnabled(PageControl->indexOf(EdGlo), false);
    PageControl->setTabVisible(PageControl->indexOf(EdGlo), false);

    // The panel is a child of the page control and not of a page, so the same controls serve every
    // kind and stay when the tab changes.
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
    // The minus sign may be typed; the code that reads the party's number takes its absolute
    // value.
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
    // Both discounts are numeric with one decimal.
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
    // The text comes by reference, so the checker can write the completed identifier back into it.
    NIF->OnValida = [](tZ72Edit*, QString& parText, bool parMissatges) {
        return kdvecl::ValidaNIFOcasional(parText, parMissatges);
    };
    // The completed text is kept apart in camp and goes into the field just when it is valid; a
    // wrong identifier stays as typed, to be corrected.
    NIF->OnPulsaBusca = [this](tZ72Edit* e) {
        QString camp = e->text();
        bool valid = false;
        ValidaNIFCamp(e->text(), camp, true, &valid);
        if (valid)
            e->setText(camp);
        else
            e->setFocus();
    };
    // Covers x 560 to 840 and y 34 to 156, the area of the four typed party fields and their
    // labels. It is made after them, so it lies on top, and its filled background hides them while
    // it is shown.
    DadesCteCliPro = new QFrame(Panell);
    DadesCteCliPro->setObjectName(QStringLiteral("DadesCteCliPro"));
    DadesCteCliPro->setFrameShape(QFrame::StyledPanel);
    DadesCteCliPro->setAutoFillBackground(true);
    DadesCteCliPro->setGeometry(560, 34, 280, 122);
    int y = 4;
    // The four lines start at y 4, 32, 60 and 88 and are 20 high, so the last ends at 108, inside
    // the frame's height of 122.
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
    // Qt hides a widget when its parent changes, so the footer has to be shown again.
    PeuReixa->show();
    // Enter past a line's last stop, or Down on the last line, begins the next line.
    Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetCreixer | toGrid_PermetInsertar | toGrid_PermetEsborrar |
                      toGrid_MostraLiniesV | toGrid_MostraLiniesH | toGrid_ClickCeldaActivaEntraAEditor |
                      toGrid_PermetFilesEnBlanc);
    Reixa->OnShowEditor = [this](tZ72StringGrid*, tZ72InplaceEdit* e) { ReixaShowEditor(e); };
    // The handler answers through quedar, which is passed by reference, as are the column and row
    // in OnExecutaAutoIncrementa below: the lambdas must keep those references for the answer to
    // reach the grid.
    Reixa->OnPolsatINTRO = [this](tZ72StringGrid*, bool& quedar) { ReixaPolsatINTRO(quedar); };
    Reixa->OnUsuariInsertaFila = [this](tZ72StringGrid*, int fila) { ReixaUsuariHaInsertatFila(fila); };
    Reixa->OnMouseDown = [this](tZ72StringGrid*, QMouseEvent* e) {
        // Clicks with Ctrl or Shift, and those of other buttons, aren't treated as a click below
        // the lines.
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
        // Removing lines is a change to the document like typing them, so it is marked here.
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
    // The index runs against the alphabet: 0 is row C, 1 is row B and 2 is row A. Suma[2] is
    // therefore the label named SumaA.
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
    // The collection fields carry an empty field name, so EditDeCamp passes over them and the back
    // end can't reach them through Valor.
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
    // The balance is information and can't be entered, which is why it has no position in
    // PosicioPerControl.
    SaldoAnticip->setFocusPolicy(Qt::NoFocus);
    LImprAnticips = CreaLabel("LImprAnticips", 91201, QStringLiteral("Anticipos usados"), 8, 0);
    ImprAnticips = CreaEdit("ImprAnticips", QString(), 12, 100, 0, 90);
    ImprAnticips->SetTipus(tMoneda);
    ImprAnticips->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return ImprAnticipsValida(text, missatges); };
    LImprResteCobrAnticips = CreaLabel("LImprResteCobrAnticips", 39603, QStringLiteral("Resto cobrado"), 8, 0);
    ImprResteCobrAnticips = CreaEdit("ImprResteCobrAnticips", QString(), 12, 100, 0, 90);
    ImprResteCobrAnticips->SetTipus(tMoneda);
    // All six start hidden. CalculaImportAnticipsMax shows the balance when there is something to
    // use, and MostraAnticips the fields to type in.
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
    // Lays out a title and its value from left to right, with x shared between calls. A title 50
    // wide placed at 4 puts its value at 58 and the next title at 144: 4 for the gap, then 80 for
    // the box and 6 more. Without a value name, just the title is made.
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
    // No value box is made for this title, so cap stays null; it is there to fill the reference
    // parameter.
    parella(LStkPartida, cap, "LStkPartida", nullptr, 39864);
    // This title and LStkMagatzem share the value box StkMagoPartida, so they are put in the same
    // place, to the left of it.
    LStkPartida->move(LStkMagatzem->pos());
    PanellStock->resize(x, 23);
    PanellStock->hide();

    // The window already sees every event of the application (its key preview): the header
    // edits need no filter of their own, which would hand each event to eventFilter twice.
}

// Pending stock rows are closed before the window goes. The exception is held here because one
// leaving a destructor would end the program.
TKDVECL::~TKDVECL()
{
    if (fStockPendent && EmpresaConnectada()) {
        try {
            Stocks.Finalitza(CanalActual(), SerieActual(), NumeroActual());
        } catch (const Exception&) {
            // Rows left pending belong to this user and go at the next clearing of this document.
        }
    }
    // Each global is cleared just if it points to this window, so destroying one window doesn't
    // lose the other.
    if (KDVECLVendes == this)
        KDVECLVendes = nullptr;
    if (KDVECLCompres == this)
        KDVECLCompres = nullptr;
}

// A text number above 0 is looked up in the catalogue, with parDefecte as reserve or, if that is
// empty, TextDefecte. With 0 the given text is used as it stands, as for "Dto.". Without a parent
// the label goes on Panell, which must exist by then.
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

// Two of the arguments are links to other code: parNom is what PosicioPerControl compares, and
// parCamp is the table field by which EditDeCamp finds the edit. An empty parCamp keeps the edit
// out of the back end's reach.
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

// The order matters: the base class first, then labels, buttons and handlers, then fCreat, and
// after it the tables and the layout, which need all of the former. The return of orphan lines
// comes last, when the window is complete.
void TKDVECL::FormCreate()
{
    TZ72MantGridF::FormCreate();
    // Without a thread context no back end is made and fBackEndDocument stays empty.
    if (tZ72DadesDeThread* t = Context())
        fBackEndDocument = std::make_unique<tKDVECL_B>(*t);
    const bool venda = EstatCompraVenda == eVenda;
    setWindowTitle(TextId(venda ? 39529 : 39728));
    if (!venda) {
        LabelVenedor->hide();
        Venedor->hide();
        // Hiding the agent isn't enough: with its field name cleared, TeCamp answers no for
        // L_NUM_VEN on purchases. The sales branch does the same with the supplier's invoice
        // number.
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
    // Placed directly to the right of Boto2LinD and with the same size.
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
    // Set on pressed and not on clicked, because the press can take the focus from a header field,
    // and eventFilter checks that field before any click arrives. It skips CSerieExit under bpINI
    // and ComprovaRenumeracio under bpFIN.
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
        // The blank is replaced in the text itself and every value passes, so this handler
        // completes the field and refuses nothing.
        if (v.trimmed().isEmpty())
            v = QStringLiteral("0");
        return true;
    };
    NumeroFCO->OnValida = [this](tZ72Edit*, QString& v, bool) { return fEstat == etBuit || !v.trimmed().isEmpty(); };
    // F3 on the party: the customer or supplier search of the side and kind.
    Client->OnPulsaBusca = [this](tZ72Edit*) { CercaParticipant(); };
    // textChanged is also emitted when the program sets the text, so the conditions follow a
    // loaded document as well as typing.
    connect(FCobra, &QLineEdit::textChanged, this, [this] { CondicionsChange(); });
    // In an empty window the party typed decides which header fields may be entered next.
    connect(Client, &QLineEdit::textChanged, this, [this] {
        // The signal comes for texts set by the program too; ParatRefresc keeps those from
        // refreshing the buttons while refreshing is held back.
        if (fEstat == etBuit && !ParatRefresc)
            RefrescaBotonsSegonsPosicio();
    });
    // Must be raised before ObraTaules, which otherwise returns without opening anything;
    // PageControlChange, reached through it, makes the same test.
    fCreat = true;
    ObraTaules();
    ColocaControls();
    // Lines a window of this user took and never saved nor gave back (the program was killed)
    // go back to their documents now.
    RetornaLiniesOrfes();
}

// --- Identity ------------------------------------------------------------------------------------

QString TKDVECL::SerieActual() const { return kdvecl::SerieActual(EstatCompraVenda, TipusDocument, CSerie->text()); }
// Channel, series and number are worked out at each call from the side, the kind and the header
// texts. Nothing is stored, so a change of tab or of text alters the document's identity at once.
QString TKDVECL::CanalActual() const { return kdvecl::Canal(EstatCompraVenda, TipusDocument); }
int TKDVECL::NumeroActual() const { return kdvecl::NumeroActual(EstatCompraVenda, TipusDocument, Numero->text()); }
quint32 TKDVECL::ColorSegonsEsCompraOVenda() const { return kdvecl::ColorSegonsEsCompraOVenda(EstatCompraVenda); }

// Gives null when that side has no open window.
TKDVECL* TKDVECL::FinestraCostat(tEstatCompraVenda parCostat)
{
    return parCostat == eVenda ? KDVECLVendes : KDVECLCompres;
}

// --- Opening -------------------------------------------------------------------------------------

namespace {

// Opens or reuses the window of a side and, if it can, shows the document asked for. The texts are
// taken by value because they are emptied when the user has no right to that channel.
void MostraProces(tEstatCompraVenda parCostat, QString parCanal, QString parSerie, QString parNumero, QString parNumCliPro)
{
    const int operacio = kdvecl::OperacioCostat(parCostat);
    const int dretCanal = kdvecl::DretCanal(parCostat, parCanal);
    // A channel without a right number, or with no access, isn't refused outright: the window
    // opens without an identity if the user's default kind is allowed. If that isn't allowed
    // either, nothing opens.
    if (dretCanal == 0 || NivellDret(dretCanal) == AcNingun) {
        const int predefinit = DretsAccesPrograma().DonaFillPredefinitActual(operacio);
        if (predefinit == 0 || NivellDret(predefinit) == AcNingun)
            return;
        parCanal.clear();
        parSerie.clear();
        parNumero.clear();
        parNumCliPro.clear();
    }
    // A reference to the global, not a copy, so the window that ObreFinestraMDI puts there is the
    // one read next. It can still be null afterwards.
    TKDVECL*& variable = parCostat == eVenda ? KDVECLVendes : KDVECLCompres;
    ObreFinestraMDI(variable, operacio);
    TKDVECL* f = variable;
    if (!f)
        return;
    // An empty window is free, and so is one showing or changing a document with the cursor at the
    // footer. A document being typed in etAlta is not, whatever the position: the window is
    // opened, but its contents stay.
    const bool lliure = f->Estat() == etBuit ||
                        ((f->Estat() == etModificant || f->Estat() == etMostra) && f->Posicio() == poMRBotons);
    if (!lliure || parCanal.trimmed().isEmpty())
        return;
    const kdvecl::tKDEntradaDocument e = kdvecl::AnalitzaEntrada(parCostat, parCanal, parSerie, parNumero, parNumCliPro);
    if (!e.Continua)
        return;
    // The kind comes before the texts: both branches run PageControlChange, which blanks the
    // window and would wipe an identity already written. The direct call does this when the entry
    // names no kind.
    if (e.Tipus)
        f->SeleccionaTipus(*e.Tipus);
    else
        f->PageControlChange();
    f->Client->setText(e.Client);
    f->CSerie->setText(e.Serie);
    // The supplier's invoice number takes precedence. Just one of the two numbers is written, as
    // the lookup expects one or the other.
    if (!e.NumeroFCO.isEmpty())
        f->NumeroFCO->setText(e.NumeroFCO);
    else
        f->Numero->setText(e.Numero);
    if (e.Numero.trimmed().isEmpty() && e.NumeroFCO.trimmed().isEmpty())
        return;
    // Only a stored document is shown; anything else leaves the identity typed in the header and
    // a note under the footer (no box over the window that asked).
    tZ72DadesDeThread* t = Context();
    // The search is filled from the header as it stands now, not from the arguments, so it looks
    // for what the user sees. NumeroFCO is left empty except on purchase invoices.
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
            // Any result other than 1 counts as not found. An exception while searching or loading
            // ends the same way, with the identity left in the header and the note shown.
            if (r.Resultat == 1) {
                // Set before the load, so that it already holds while CarregaDocument runs.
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
    // The kind comes from the user's default right; if this side doesn't have that kind, invoices
    // are taken.
    tTipusDocument t = kdvecl::TipusPerDretPredefinit(predefinit);
    if (!kdvecl::TeTipus(EstatCompraVenda, t))
        t = eFactura;
    HabilitaPestanyesSegonsDrets();
    // The rights must have been applied to the tabs by now. If the chosen tab is disabled, the
    // first enabled kind replaces it, in order from templates to invoices; with none enabled, the
    // choice stays as it was.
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
            // A failed read counts as having no extra line fields, and the window still opens.
            fTeCampsExtraLinies = HiHaCampsExtraLinies(*th);
        } catch (const Exception&) {
            fTeCampsExtraLinies = false;
        }
    }
    if (tZ72DadesDeThread* th = Context(); th && EmpresaConnectada())
        fPendentCrearArticleCANON_DIG = kdvecl::PendentCrearArticleCanonDigital(*th, EstatCompraVenda, NomPrograma());
    // Selecting the kind also blanks the window and puts the cursor on the party, since it ends in
    // PageControlChange.
    SeleccionaTipus(t);
    kdvecl::CarregaTextsPuntVerd(TxtPuntVerd_Idioma1, TxtPuntVerd_Idioma2,
                                 [this](int idioma) { return LlegeixTextPuntVerd(idioma); });
    // The position itself doesn't change here; the call runs SetPosicio once more, now that
    // everything above has been loaded.
    PosaPosicio(VECLPosicio);
}

// Empty when there is no GLOB to ask.
QString TKDVECL::NomPrograma() const { return ExisteixGLOB() ? GLOB().Programa() : QString(); }

QString TKDVECL::LlegeixTextPuntVerd(int parIdioma)
{
    // A text that is just its own number means that the catalogue has no entry in that language,
    // and it is given back as empty so that the number isn't shown.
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

// A kind whose right number is 0 is disabled, as is one where the user's level is AcNingun.
// ObraTaules reads the result from the tabs, so this has to run before it picks one.
void TKDVECL::HabilitaPestanyesSegonsDrets()
{
    for (int t = ePlantilla; t <= eFactura; ++t) {
        const int i = PageControl->indexOf(Pestanyes[size_t(t)]);
        const int dret = kdvecl::DretTipus(EstatCompraVenda, tTipusDocument(t));
        PageControl->setTabEnabled(i, dret != 0 && NivellDret(dret) != AcNingun);
    }
}

// The change of tab is marked with fCanviantTipus while it is made, and PageControlChange is then
// called directly. That call is needed because setCurrentIndex emits nothing when the tab is
// already the current one, and the window must still be reset.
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

// Just the kind pages may be entered; the framework's own pages in the same control are refused.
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
    // Invoices are the fallback when the current page belongs to no kind. The kind is settled
    // before the calls below because channel, series, number and rights are all derived from it.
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

// All moves of the cursor between fields, grid and footer are recorded here. While ParatRefresc is
// set the call does nothing, and VECLPosicio keeps its old value.
void TKDVECL::PosaPosicio(tPosicio parPosicio)
{
    if (ParatRefresc)
        return;
    // A new position forgets the bar button pressed at the last one.
    if (parPosicio != VECLPosicio && fMotorLinies)
        fMotorLinies->BotoPolsat = kdvecl::tKDBotoPolsat::Cap;
    VECLPosicio = parPosicio;
    // The many positions of this window become three of the framework's: the footer is poMRBotons,
    // the grid poMRReixaCol1 and the rest poMRCodi. The grid test is a range, so new grid
    // positions must be declared between epGridCodi and epGridImport. MostraProces depends on the
    // footer giving poMRBotons.
    tZ72Posicio p = poMRCodi;
    if (parPosicio == epPeu)
        p = poMRBotons;
    else if (parPosicio >= epGridCodi && parPosicio <= epGridImport)
        p = poMRReixaCol1;
    SetPosicio(p);
}

// Gathers state, side, kind, document date, today, financial year and access level, and leaves the
// decision to the kdvecl function. The date is the one now in the header, so typing another can
// change the answer.
bool TKDVECL::PosicioModificable(tPosicio parPosicio) const
{
    kdvecl::tKDContextModificable c;
    // Converted by number, so the two state enumerations must keep the same values in the same
    // order.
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

// Besides the side, kind and party, the answer depends on whether the I_MULTIALM setting is S and
// on whether the grid has a warehouse column.
bool TKDVECL::ControlActiuPerDocument(tPosicio parPosicio) const
{
    return kdvecl::ControlActiuPerDocument(parPosicio, EstatCompraVenda, TipusDocument, Client->text(),
                                           ValorINIText("I_MULTIALM") == QLatin1String("S"),
                                           ConfCol.Posicio[kdcMagatzem] >= 0);
}

// --- What the document back end reads ------------------------------------------------------------

tZ72Edit* TKDVECL::EditDeCamp(const QString& parCamp) const
{
    // Names are compared without regard to case, and edits without a field name are skipped. The
    // first match wins, so two edits of the panel shouldn't carry the same field. Edits outside
    // Panell aren't searched.
    const QString camp = parCamp.toUpper();
    for (tZ72Edit* e : Panell->findChildren<tZ72Edit*>())
        if (!e->CampTaula.isEmpty() && e->CampTaula.toUpper() == camp)
            return e;
    return nullptr;
}

bool TKDVECL::TeCamp(const QString& parCamp) const
{
    // The channel has no edit: it is derived from side and kind, and so it is answered apart here
    // and in the two functions below.
    return parCamp.toUpper() == QLatin1String("L_CANAL") || EditDeCamp(parCamp) != nullptr;
}

QString TKDVECL::Valor(const QString& parCamp) const
{
    if (parCamp.toUpper() == QLatin1String("L_CANAL"))
        return CanalActual();
    tZ72Edit* e = EditDeCamp(parCamp);
    // An unknown field and an empty one both give an empty text; TeCamp tells them apart.
    return e ? e->TextSenseFormat() : QString();
}

// Gives the value as of the last PrenValorsCarregats, where Valor gives the present one. For the
// channel there is no stored value, and both give the present one.
QString TKDVECL::ValorCarregat(const QString& parCamp) const
{
    if (parCamp.toUpper() == QLatin1String("L_CANAL"))
        return CanalActual();
    tZ72Edit* e = EditDeCamp(parCamp);
    return e ? e->vOriginal : QString();
}

// Takes the present contents of all the panel's edits as the loaded ones. The text is stored
// without format, as Valor returns it, so the two can be compared directly; a call made after the
// user has typed would make those changes look like loaded data.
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
    // The physical column is turned into the logical one, because the user's configuration decides
    // where each column stands.
    p.OrdConfColPosicio = DonaColumnaLogica(ConfCol, parCol);
    tZ72GridPropietatsCelda g;
    // The properties are asked for with row -1: they depend on the column and not on the line,
    // which is why parRow goes unused.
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
