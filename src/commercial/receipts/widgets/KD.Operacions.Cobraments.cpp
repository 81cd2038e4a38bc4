// The collections window: the window itself, its state and painting, and the entry points.
#include "KD.Operacions.Cobraments.h"

#include "KD.Operacions.Cobraments.Intern.h"

using namespace KDCBMCIntern;
using namespace kdcbmc;
using namespace kdcbmclinies;

// Null until the window is opened. The opening functions receive this pointer, and
// KDCBMostraCobraments tests it again afterwards because opening may not produce a window.
TKDCBMC* KDCBMC = nullptr;

namespace {

// Captions and widths by grid column: an entry's position is its column index, so the order must
// follow the column constants. Each view has its own text id; id 0 leaves the caption blank, as
// for the BIC in the advances view, and a width of 0 leaves the column's width untouched.
const struct {
    int normal, anticips;
    const char* text;
    int amplada;
} kColumnes[NombreColumnes] = {
    {41528, 41528, "Rbo", 34},         {41529, 41541, "Vencim.", 70},     {41530, 41530, "Rem.", 42},
    {41531, 41542, "IBAN", 173},       {41532, 0, "BIC", 82},             {41533, 41543, "Importe", 85},
    {41534, 41544, "Cobrado", 85},     {41535, 41545, "F.Abono", 70},     {41536, 41536, "F.Riesgo", 70},
    {41537, 41537, "Estado", 110},     {41538, 0, "Imp.", 30},            {41539, 41539, "C", 24},
    {41540, 41540, "Pendiente", 100},  {0, 0, "", 0},
};

// Decides whether a cell can be typed in, given its column, the view and its receipt, which is
// null on the blank row at the end. In the advances view the collected amount and its date open
// only on a receipt whose own amount is zero, so they are closed on the blank row. A risk date can
// be changed where there is one, but not added.
bool ColumnaEditable(int c, TKDCBMCTipusVista v, const tKDCBMCFila* f)
{
    switch (c) {
    case cLinia:
    case cVenciment:
    case cRemesa:
    case cIban:
    case cImport:
        return true;
    case cBic:
        return v == tvNormal;
    case cCobrat:
    case cDataAbonament:
        return v == tvNormal || (f && TextAMoneda((*f)[cImport]).isZero());
    case cDataRisc:
        return f && !(*f)[cDataRisc].trimmed().isEmpty();
    default:
        return false;
    }
}

}  // namespace

// Builds both pages, the header, the grid and the footer, and connects the signals last.
// QTabWidget emits currentChanged when its first tab is added, so connecting it earlier would run
// CanviPagina before the fields and the grid exist.
TKDCBMC::TKDCBMC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCBMC"));
    TagDretAccesFinestra = OperacioCobraments;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Mant = new QWidget;
    Mant->setObjectName(QStringLiteral("Mant"));
    PaginaRemeses = new QWidget;
    PaginaRemeses->setObjectName(QStringLiteral("PaginaRemeses"));
    PageControl->addTab(Mant, Tx(41527, "Recibos"));
    PageControl->addTab(PaginaRemeses, Tx(41502, "Remesas"));
    PreparaGridRemeses();

    auto* l = new QGridLayout(Mant);
    TitolFitxer = new QLabel(Tx(41503, "Recibos de facturas"));
    TitolFitxer->setObjectName(QStringLiteral("TitolFitxer"));
    QFont negreta = TitolFitxer->font();
    negreta.setBold(true);
    TitolFitxer->setFont(negreta);
    QPalette titol = TitolFitxer->palette();
    titol.setColor(QPalette::WindowText, ColorBGR(kColorMarcs));
    TitolFitxer->setPalette(titol);
    // Every header field made here gets the event filter, through which eventFilter follows the
    // user's position in the window.
    const auto edit = [this](const char* nom, int amplada, bool nomesLectura = false) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaximumWidth(amplada);
        e->setReadOnly(nomesLectura);
        e->installEventFilter(this);
        return e;
    };
    Codi = edit("Codi", 70);
    NomClient = edit("NomClient", 320, true);
    NomClient->setFocusPolicy(Qt::NoFocus);
    Serie = edit("Serie", 30);
    Serie->setMaxLength(1);
    NumeroFactura = edit("NumeroFactura", 90);
    DataFactura = edit("DataFactura", 90);
    // Starts read-only; Pinta opens it for receipts without invoice.
    ImportFactura = edit("ImportFactura", 110, true);
    FormaPagament = edit("FormaPagament", 90, true);
    FormaPagament->setFocusPolicy(Qt::NoFocus);
    l->addWidget(TitolFitxer, 0, 0, 1, 6);
    l->addWidget(new QLabel(Tx(41521, "Número Cliente")), 1, 0);
    l->addWidget(Codi, 1, 1);
    l->addWidget(NomClient, 1, 2, 1, 4);
    l->addWidget(new QLabel(Tx(41522, "Serie / Nº Factura")), 2, 0);
    l->addWidget(Serie, 2, 1);
    l->addWidget(NumeroFactura, 2, 2);
    l->addWidget(new QLabel(Tx(41523, "Fecha")), 2, 3);
    l->addWidget(DataFactura, 2, 4);
    l->addWidget(new QLabel(Tx(41524, "Importe")), 3, 0);
    l->addWidget(ImportFactura, 3, 1, 1, 2);
    l->addWidget(new QLabel(Tx(41525, "Forma de pago")), 3, 3);
    l->addWidget(FormaPagament, 3, 4);
    Reixa = CreaReixaRebuts(l, 4, NombreColumnes, cUsuari, this);
    const QString sumes[] = {QStringLiteral("SumaImportVenciment"), QStringLiteral("SumaImportCobrat"),
                             QStringLiteral("SumaImportPendent")};
    const tKDPeuRebuts peu =
        CreaPeuRebuts(l, 5, negreta, sumes, Tx(41546, "Suma Importes"), Tx(41547, "Importe Pendiente"));
    NomUsuari = peu.NomUsuari;
    SumaImportVenciment = peu.SumaImport;
    SumaImportCobrat = peu.SumaLiquidat;
    SumaImportPendent = peu.SumaPendent;
    AvisGravacio = new QLabel;
    AvisGravacio->setObjectName(QStringLiteral("AvisGravacio"));
    AvisGravacio->setFont(negreta);
    AvisGravacio->setPalette(titol);
    l->addWidget(AvisGravacio, 6, 0, 1, 6);

    connect(Codi, &QLineEdit::returnPressed, this, [this] { ClientEnter(); });
    connect(Serie, &QLineEdit::returnPressed, this, [this] {
        Serie->setText(Serie->text().toUpper());
        // The series is checked only in the normal view. A refused one keeps the focus where it
        // is.
        if (fVista == tvNormal && !SerieValida(Serie->text().trimmed())) {
            Missatge(41562, "La serie debe ser una letra entre A y U.");
            return;
        }
        NumeroFactura->setFocus();
    });
    connect(NumeroFactura, &QLineEdit::returnPressed, this, [this] { NumeroEnter(); });
    connect(DataFactura, &QLineEdit::returnPressed, this, [this] { DataEnter(); });
    connect(ImportFactura, &QLineEdit::returnPressed, this, [this] { ImportEnter(); });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int f, int c) { ReixaCellChanged(f, c); });
    connect(Reixa, &QTableWidget::currentCellChanged, this,
            [this](int f, int c, int fa, int ca) { ReixaCurrentCellChanged(f, c, fa, ca); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int p) { CanviPagina(p); });

    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    // Needed so that eventFilter can swallow Backspace on this button.
    BotoINT->installEventFilter(this);

    // Help pages: the window's, and one per header field.
    setProperty("HelpContext", 4600);
    Codi->setProperty("HelpContext", 4602);
    Serie->setProperty("HelpContext", 4603);
    NumeroFactura->setProperty("HelpContext", 4604);
    for (QLineEdit* e : {NomClient, DataFactura, FormaPagament})
        e->setProperty("HelpContext", 4605);
    ImportFactura->setProperty("HelpContext", 4606);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
}

TKDCBMC::~TKDCBMC() = default;

void TKDCBMC::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    // The accounting-mark button, right of the fourth two-line button.
    CreaBotoMarcaComptable(this, [this] { Boto2LinEClick(); });
    // The back end works with the grid's rows and has to know which of their columns holds the
    // pending amount.
    fB.AssignarBackEndColumaImportPendent(cPendent);
    resize(AmpladaEstandard + 100, 560);
    // PosaTotEnBlanc reloads the captions only when it leaves the advances view, so the first load
    // is done here. Clearing then puts the window in its empty state with the focus on the
    // customer.
    CarregaIdioma();
    PosaTotEnBlanc();
}

// A resize can arrive before the controls exist, hence the tests. The pages fill the space above
// the two-line buttons, with a minimum height: buttons at y 500 give 488, and buttons at y 100
// would give 88, so 120 is used.
void TKDCBMC::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    if (PageControl && BotoESC)
        PageControl->setGeometry(6, 6, width() - 12, std::max(120, Boto2LinA->y() - 12));
    ColocaBotoMarcaComptable(this);
}

// Also called whenever the view changes, because the title and the column captions differ between
// receipts and advances. It returns early if the grid has not been built.
void TKDCBMC::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    setWindowTitle(Tx(41500, "Gestión de Cobros"));
    if (MenuItemOrdenarRemeses)
        MenuItemOrdenarRemeses->setText(Tx(1653, "Ordenar"));
    if (!Reixa)
        return;
    QStringList titols;
    for (const auto& c : kColumnes) {
        const int id = fVista == tvNormal ? c.normal : c.anticips;
        titols << (id ? Tx(id, c.text) : QString());
    }
    Reixa->setHorizontalHeaderLabels(titols);
    for (int i = 0; i < NombreColumnes; ++i)
        if (kColumnes[i].amplada)
            Reixa->setColumnWidth(i, kColumnes[i].amplada);
    TitolFitxer->setText(fVista == tvNormal ? Tx(41503, "Recibos de facturas") : Tx(41505, "Entregas a cuenta"));
}

bool TKDCBMC::AccesTotal() const { return NivellAccesOperacio(OperacioCobraments) > AcNomesAlta; }
bool TKDCBMC::PotModificar() const { return const_cast<TKDCBMC*>(this)->TeDretModificar(); }

// Shows a translated message under the window's title. Without buttons it is a notice with OK;
// with buttons it becomes a question whose default is No. "%s" is replaced by U, the last letter
// SerieValida accepts, so a change of that range must be made here too. The return value is the
// user's answer.
int TKDCBMC::Missatge(int parId, const QString& parDefecte, int parBotons)
{
    QString t = Tx(parId, parDefecte.toUtf8().constData());
    t.replace(QLatin1String("%s"), QStringLiteral("U"));
    return MostraMissatge(t, parBotons ? mtConfirmation : mtInformation, parBotons ? parBotons : mbOK, 0,
                          Tx(41500, "Gestión de Cobros"), parBotons ? bdNo : bdAceptar);
}

void TKDCBMC::ObraTaules()
{
    // The risk update runs at most once per window, for users above add-only access, and not while
    // another window is recorded as the caller. The flag is raised before the attempt, so a
    // failure is reported once and not repeated each time the tables are opened.
    tZ72FillaMDIF::ObraTaules();
    // Receipts whose risk date has come stop counting in their customer's risk.
    if (AccesTotal() && fSCridatDesdeAltraManteniment.isEmpty() && !fRiscActualitzat) {
        fRiscActualitzat = true;
        try {
            tKDCBMC_B::ActualitzaRiscRebuts();
        } catch (const std::exception& e) {
            MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
        }
    }
}

// Collects the header from the fields, trimmed and with the series in capitals, for the back end
// calls. The two payment days have no field on screen, so they travel as dynamic properties that
// PosaCapcalera sets; the two methods must cover the same members or a value is lost on the way.
tKDCBMCCapcalera TKDCBMC::Capcalera() const
{
    tKDCBMCCapcalera c;
    c.Client = Codi->text().trimmed();
    c.NomClient = NomClient->text();
    c.Serie = Serie->text().trimmed().toUpper();
    c.Numero = NumeroFactura->text().trimmed();
    c.Data = DataFactura->text().trimmed();
    c.Total = ImportFactura->text().trimmed();
    c.FormaPagament = FormaPagament->text().trimmed();
    c.DiaPagamentA = property("DiaPagamentA").toString();
    c.DiaPagamentB = property("DiaPagamentB").toString();
    return c;
}

// Writes a header to the fields, replacing every one of them, so callers that want to keep a value
// start from Capcalera. An empty total stays empty and is not shown as a zero amount.
void TKDCBMC::PosaCapcalera(const tKDCBMCCapcalera& c)
{
    Codi->setText(c.Client);
    NomClient->setText(c.NomClient);
    Serie->setText(c.Serie);
    NumeroFactura->setText(c.Numero);
    DataFactura->setText(c.Data);
    // The amount as money, with its two decimals.
    ImportFactura->setText(c.Total.trimmed().isEmpty() ? QString() : FormataImport(true, TextAMoneda(c.Total)));
    FormaPagament->setText(c.FormaPagament);
    setProperty("DiaPagamentA", c.DiaPagamentA);
    setProperty("DiaPagamentB", c.DiaPagamentB);
}

// Gathers what the line handling needs to know about the window: the view, the working date, the
// user, and the remittance and bank details remembered from the customer, invoice or receipt. The
// user is empty when there is no global object.
tKDCBMCContextLinies TKDCBMC::Context() const
{
    tKDCBMCContextLinies c;
    c.Vista = fVista;
    c.DataTreball = DataTreball();
    c.Usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    c.RemesaFactura = fRemesa;
    c.IbanClient = fIBAN;
    c.BicClient = fBIC;
    return c;
}

int TKDCBMC::FilaActual() const { return Reixa->currentRow(); }
int TKDCBMC::ColumnaActual() const { return Reixa->currentColumn(); }

// The position is set explicitly because the grid may already have the focus, and then no FocusIn
// reaches eventFilter to do it. The target row must already exist, so callers that need the blank
// row run Pinta first.
void TKDCBMC::VesACella(int parFila, int parCol)
{
    Reixa->setFocus();
    Reixa->setCurrentCell(parFila, parCol);
    PosaPosicio(tKDCBMCPosicio::Reixa);
}

// Writes a cell as if the user had typed it and reports whether it was accepted. Changing the text
// emits cellChanged synchronously, so ReixaCellChanged has run by the time the property is read
// back. The property is set to true first, so an unchanged text, which emits nothing, counts as
// accepted. A missing row or cell returns false.
bool TKDCBMC::EscriuCella(int parFila, int parCol, const QString& parText)
{
    if (parFila >= Reixa->rowCount())
        return false;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return false;
    setProperty("DarreraValidacio", true);
    it->setText(parText);
    return property("DarreraValidacio").toBool();
}

// Rebuilds the grid from fReixa and then refreshes the totals and buttons. It reads the state, the
// view and the rows, so callers must set all three beforehand. Writing cells emits cellChanged,
// and fPintant marks those changes as painting and not typing.
void TKDCBMC::Pinta()
{
    fPintant = true;
    const bool editable = PotModificar() && fEstatC != tKDCBMCEstat::Buit;
    // The amount is typed only for receipts without invoice; otherwise it is the invoice's.
    ImportFactura->setReadOnly(!(editable && SenseFactura()));
    // While editing is possible, a blank row follows the receipts for adding one: three receipts
    // give four rows, and row 3 has no receipt behind it.
    const int files = int(fReixa.size()) + (editable ? 1 : 0);
    const int fila = Reixa->currentRow();
    const int col = Reixa->currentColumn();
    Reixa->setRowCount(files);
    const QColor inactiu = palette().color(QPalette::Disabled, QPalette::Base).darker(105);
    for (int r = 0; r < files; ++r) {
        const tKDCBMCFila* f = r < fReixa.size() ? &fReixa[r] : nullptr;
        for (int c = 0; c < NombreColumnes; ++c) {
            QTableWidgetItem* it = Reixa->item(r, c);
            // Items are created the first time a cell is painted and reused later, so text, flags
            // and colours have to be set again on each pass.
            if (!it) {
                it = new QTableWidgetItem;
                Reixa->setItem(r, c, it);
            }
            QString text = f ? (*f)[c] : QString();
            // Amounts are formatted and right-aligned, in red when negative. In the advances view
            // a zero amount is left blank, since such a row records a collection and not an amount
            // of its own.
            if (f && (c == cImport || c == cCobrat || c == cPendent) && !text.trimmed().isEmpty()) {
                const Money m = TextAMoneda(text);
                text = (c == cImport && m.isZero() && fVista == tvAnticips) ? QString() : FormataImport(true, m);
                it->setForeground(m < Money() ? QBrush(Qt::red) : QBrush(palette().color(QPalette::Text)));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            it->setText(text);
            const bool edita = editable && ColumnaEditable(c, fVista, f ? f : nullptr);
            it->setFlags(edita ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                               : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c == cEstat || c == cImpagat || c == cStatus || c == cPendent || (c == cBic && fVista == tvAnticips))
                it->setBackground(inactiu);
        }
    }
    // Returns to the cell that was current, unless its row has gone.
    if (fila >= 0 && fila < files)
        Reixa->setCurrentCell(fila, std::max(0, col));
    fPintant = false;
    CalculaTotals();
    RefrescaBotonsSegonsPosicio();
}

// Adds up the rows for the footer according to the view, with negative sums in red, and shows the
// user of the current row. The blank row and the lack of a current row show no user.
void TKDCBMC::CalculaTotals()
{
    Money a, b, c;
    Sumes(fReixa, fVista, a, b, c);
    const bool forca = fEstatC != tKDCBMCEstat::Buit;
    const auto posa = [forca](QLabel* l, Money m) {
        QString text;
        FormataImportAjustat(8, forca, text, m);
        l->setText(text);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, m < Money() ? Qt::red : Qt::black);
        l->setPalette(p);
    };
    posa(SumaImportVenciment, a);
    posa(SumaImportCobrat, b);
    posa(SumaImportPendent, c);
    const int fila = Reixa->currentRow();
    NomUsuari->setText(fila >= 0 && fila < fReixa.size() ? fReixa[fila][cUsuari] : QString());
}

void TKDCBMC::PosaEstat(tKDCBMCEstat parEstat)
{
    // The status line is cleared only on entering an edit state from a different one, so the
    // notice GravaRebuts leaves there survives the change to Mostra.
    if (parEstat != fEstatC && (parEstat == tKDCBMCEstat::Alta || parEstat == tKDCBMCEstat::Modificant))
        MostraEstat(QString());
    fEstatC = parEstat;
    SetEstat(EstatFinestra(parEstat));
    // The remittances tab is entered only from an empty window.
    PageControl->setTabEnabled(1, parEstat == tKDCBMCEstat::Buit);
}

// Which buttons are enabled depends on where the user is, so every change of position refreshes
// them.
void TKDCBMC::PosaPosicio(tKDCBMCPosicio parPosicio)
{
    fPosicioC = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

// Returns the window to its empty state, dropping the rows, references, flags and remembered bank
// data. The null tests allow a call before the controls have been built.
void TKDCBMC::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
    for (QLineEdit* e : {Codi, NomClient, Serie, NumeroFactura, DataFactura, ImportFactura, FormaPagament})
        if (e)
            e->clear();
    fReixa.clear();
    fRefs = tKDCBMCReferencies();
    if (AvisGravacio)
        AvisGravacio->clear();
    fRebutsActualitzables = false;
    fEsperantImpagat = false;
    fTancarAmbDiferencia = false;
    fDataValida = false;
    fRemesa.clear();
    fIBAN.clear();
    fBIC.clear();
    // Leaving the advances view changes the window and the back end together, and the captions
    // follow. It is done before Pinta, which paints according to the view.
    if (fVista != tvNormal) {
        fVista = tvNormal;
        fB.AssignarBackEndVista(tvNormal);
        CarregaIdioma();
    }
    if (!Reixa)
        return;
    PosaEstat(tKDCBMCEstat::Buit);
    Pinta();
    PosaPosicio(tKDCBMCPosicio::Client);
    Codi->setFocus();
}

// Follows the focus to keep the position up to date, and takes over the keys and focus losses that
// need special treatment. Returning true consumes the event; everything else goes to the base
// class.
bool TKDCBMC::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == Codi)
            PosaPosicio(tKDCBMCPosicio::Client);
        else if (o == Serie) {
            // An empty series is proposed as "A" and selected, so that a typed letter replaces it.
            if (Serie->text().trimmed().isEmpty() && fVista == tvNormal) {
                Serie->setText(QStringLiteral("A"));
                Serie->selectAll();
            }
            PosaPosicio(tKDCBMCPosicio::Serie);
        } else if (o == NumeroFactura)
            PosaPosicio(tKDCBMCPosicio::Numero);
        else if (o == DataFactura)
            PosaPosicio(tKDCBMCPosicio::Data);
        else if (o == ImportFactura)
            PosaPosicio(tKDCBMCPosicio::Import);
        else if (o == Reixa)
            PosaPosicio(tKDCBMCPosicio::Reixa);
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        // Backspace has nowhere to go back to from the bar; in the grid it steps back a cell, and
        // stays on the first cell of the first row.
        if (o == BotoINT)
            return true;
        if (o == Reixa && !Reixa->isPersistentEditorOpen(Reixa->currentIndex())) {
            // The step skips the read-only columns at the end of the row above: from row 2, column
            // 0 it goes to the risk date of row 1, and from row 2, column 4 to column 3. While the
            // cell has an editor open the key is left to it.
            const int fila = Reixa->currentRow();
            const int col = Reixa->currentColumn();
            if (fila > 0 || col > 0)
                VesACella(col > 0 ? fila : fila - 1, col > 0 ? col - 1 : int(cDataRisc));
            return true;
        }
    }
    // Tab, or Backspace with the cursor at the start and nothing selected, checks the date before
    // leaving it. The key is consumed because DataEnter itself decides where the focus goes.
    if (o == DataFactura && e->type() == QEvent::KeyPress && SenseFactura()) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        const bool retro = k->key() == Qt::Key_Backspace && DataFactura->cursorPosition() == 0 &&
                           !DataFactura->hasSelectedText();
        if (tab || retro) {
            DataEnter();
            return true;
        }
    }
    if (o == DataFactura && e->type() == QEvent::FocusOut && SenseFactura() && !fDataValida && !fPolsatBotoINI &&
        !fValidantData) {
        // A date that was not accepted keeps the user on it, unless the window is being cleared.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Focus lost for another reason, such as switching to another application, does not count
        // as leaving the date. The return is queued because the focus change is still under way,
        // and the conditions are tested again since the window may have been cleared in the
        // meantime.
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
            r == Qt::OtherFocusReason || r == Qt::ShortcutFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (SenseFactura() && !fDataValida && !fPolsatBotoINI)
                    DataFactura->setFocus();
            });
    }
    return tZ72FillaMDIF::eventFilter(o, e);
}

// True while new receipts with a negative number are being entered in the normal view: "-12"
// qualifies in Alta, but no longer once the save has moved the window to Mostra.
bool TKDCBMC::SenseFactura() const
{
    return fVista == tvNormal && fEstatC == tKDCBMCEstat::Alta && TextAEnter(NumeroFactura->text().trimmed()) < 0;
}

// --- Entry points ------------------------------------------------------------------------------

void TKDCBMC::KDCBMostraCobraments(const QString& parSerie, int parFactura, const QDate& parDataFactura, int parClient,
                                   bool parCalTornarAAltreManteniment)
{
    // Opens the window on a given invoice's receipts, or on a customer's advances when the series
    // is "*". Without access it returns silently.
    if (NivellAccesOperacio(OperacioCobraments) == AcNingun)
        return;
    // An open window that is neither empty nor at its buttons is in the middle of something, so it
    // is only brought forward and the request is dropped.
    if (KDCBMC && KDCBMC->EstatCobraments() != tKDCBMCEstat::Buit &&
        KDCBMC->fPosicioC != tKDCBMCPosicio::Botons) {
        // Its edit is not disturbed.
        QApplication::beep();
        MostraCobraments();
        return;
    }
    QMdiArea* area = AreaMDI();
    // Noted before opening, because afterwards the collections window itself is the active one and
    // the caller could not be found.
    QMdiSubWindow* actiu = area ? area->activeSubWindow() : nullptr;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NumeroFinestra"), 1);
    ObreFinestraMDIAmbOpcions(KDCBMC, OperacioCobraments, opcions);
    if (!KDCBMC)
        return;
    KDCBMC->PageControl->setCurrentWidget(KDCBMC->Mant);
    // Receipts merely being shown are cleared first, which also returns the window to the normal
    // view.
    if (KDCBMC->EstatCobraments() == tKDCBMCEstat::Mostra)
        KDCBMC->PosaTotEnBlanc();
    if (parSerie == QLatin1String("*")) {
        KDCBMC->Codi->setText(QString::number(parClient));
        KDCBMC->CarregaAnticips(QString::number(parClient));
    } else {
        KDCBMC->Codi->setText(parClient > 0 ? QString::number(parClient) : QString());
        KDCBMC->Serie->setText(parSerie);
        KDCBMC->NumeroFactura->setText(QString::number(parFactura));
        KDCBMC->DataFactura->setText(FormataDataCurta(parDataFactura));
        // Takes the same route as pressing Enter on the number, with the same checks and messages.
        // The date given matters only when neither receipts nor an invoice supply their own.
        KDCBMC->NumeroEnter();
    }
    // Records the calling window's name and whether to return to it; if the collections window was
    // already the active one, the earlier values stay.
    if (actiu && actiu->widget() != KDCBMC) {
        KDCBMC->fSCridatDesdeAltraManteniment = actiu->widget() ? actiu->widget()->objectName() : QString();
        KDCBMC->fCalTornarAAltreManteniment = parCalTornarAAltreManteniment;
    }
}

void MostraCobraments()
{
    ObreFinestraMDI(KDCBMC, OperacioCobraments);
}
