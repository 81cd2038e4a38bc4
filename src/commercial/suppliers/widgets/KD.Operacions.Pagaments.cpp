// The payments window: the clipboard of its lines, the window itself, its state and painting, and
// the openers.
#include "KD.Operacions.Pagaments.h"

#include "KD.Operacions.Pagaments.Intern.h"
#include "KD.Operacions.Rebuts.Portapapers.h"

using namespace KDPAMPIntern;
using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

TKDPAMP* KDPAMP = nullptr;

namespace {

// Indexed by column number, so the rows must stay in the order of the column constants:
// AjustaColumnes reads the IBAN width as kColumnes[cIban]. A title id of 0 gives a blank heading,
// as for the BIC among the advances, and a width of 0 makes AjustaColumnes pass over the column.
const struct {
    int normal, anticips;
    const char* text;
    int amplada;
} kColumnes[NombreColumnes] = {
    {41029, 41029, "Recibo", 44}, {41030, 41039, "Vencimiento", 80}, {41031, 41031, "Remesa", 50},
    {41032, 41040, "IBAN", 277},  {41033, 0, "BIC", 93},            {41034, 41041, "Importe", 101},
    {41035, 41042, "Pagado", 101}, {41036, 0, "Estado", 110},        {41037, 41037, "C", 21},
    {41038, 41038, "Pendiente", 109}, {0, 0, "", 0},
};

// Pinta asks this for both the edit flag and the grey background. A null row stands for the blank
// entry row below the last receipt.
bool ColumnaEditable(int c, tKDPAMPTipusVista v, const tKDPAMPFila* f)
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
    case cPagat:
        // Among the advances the paid cell opens only on a row whose amount is zero: with an
        // amount of 100 it is locked. The entry row has no amount to test, so there it is locked
        // too.
        return v == tvNormal || (f && TextAMoneda((*f)[cImport]).isZero());
    default:
        return false;
    }
}

}  // namespace

// --- Clipboard ---------------------------------------------------------------------------------

void TDadesClipBoardKDRECLin::Omple(const tKDPAMPFila& f)
{
    // The column-to-property pairs here and in Celles must mirror each other, or a pasted cell
    // lands in another column. The state text and the user are not carried.
    ColPAMPRebut = f.value(cLinia);
    ColPAMPDataVenciment = f.value(cVenciment);
    ColPAMPRemesa = f.value(cRemesa);
    ColPAMPIban = f.value(cIban);
    ColPAMPBic = f.value(cBic);
    ColPAMPImport = f.value(cImport);
    ColPAMPPagat = f.value(cPagat);
    ColPAMPComptabilitat = f.value(cStatus);
    ColPAMPPendent = f.value(cPendent);
}

QStringList TDadesClipBoardKDRECLin::Celles() const
{
    // Starting from a blank row gives the columns that are not copied a cell too, so the result
    // can be indexed like a row of the grid.
    QStringList c = FilaBuidaPAMP();
    c[cLinia] = ColPAMPRebut;
    c[cVenciment] = ColPAMPDataVenciment;
    c[cRemesa] = ColPAMPRemesa;
    c[cIban] = ColPAMPIban;
    c[cBic] = ColPAMPBic;
    c[cImport] = ColPAMPImport;
    c[cPagat] = ColPAMPPagat;
    c[cStatus] = ColPAMPComptabilitat;
    c[cPendent] = ColPAMPPendent;
    return c;
}

QList<QStringList> LlegeixPagamentsPortapapers()
{
    // Anything but receipt lines refuses the whole paste.
    return LlegeixFilesRebutsPortapapers<TDadesClipBoardKDREC, TDadesClipBoardKDRECLin>(
        FormatPortapapersKDREC, [](const QStringList& parCelles) { return RebutCopiatValid(parCelles); });
}

void EscriuPagamentsPortapapers(const tKDPAMPReixa& parReixa, const QList<int>& parFiles)
{
    // The format name and the two classes are the ones LlegeixPagamentsPortapapers asks for.
    // Change them on both sides together, or what is copied here can no longer be pasted.
    EscriuFilesRebutsPortapapers<TDadesClipBoardKDREC, TDadesClipBoardKDRECLin>(FormatPortapapersKDREC, parReixa,
                                                                                 parFiles);
}

// --- Window ------------------------------------------------------------------------------------

TKDPAMP::TKDPAMP(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDPAMP"));
    // The same operation is checked by AccesTotal and by the openers, so one access right governs
    // the whole window.
    TagDretAccesFinestra = OperacioPagaments;
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Mant = new QWidget;
    Mant->setObjectName(QStringLiteral("Mant"));
    PaginaRemeses = new QWidget;
    PaginaRemeses->setObjectName(QStringLiteral("PaginaRemeses"));
    PageControl->addTab(Mant, Tx(41001, "Recibos"));
    PageControl->addTab(PaginaRemeses, Tx(41002, "Remesas"));
    PageControl->widget(1)->setProperty("HelpContext", 4551);
    PreparaGridRemeses();

    auto* l = new QGridLayout(Mant);
    TitolFitxer = new QLabel(Tx(41001, "Recibos"));
    TitolFitxer->setObjectName(QStringLiteral("TitolFitxer"));
    QFont negreta = TitolFitxer->font();
    negreta.setBold(true);
    TitolFitxer->setFont(negreta);
    auto* compres = new QLabel(Tx(41003, "Compras"));
    compres->setObjectName(QStringLiteral("TitolCompres"));
    QFont gran = negreta;
    gran.setPixelSize(24);
    compres->setFont(gran);
    QPalette titol = compres->palette();
    titol.setColor(QPalette::WindowText, ColorBGR(kColorMarcs));
    compres->setPalette(titol);
    // Makes one header editor. The read-only ones also refuse the focus, so tabbing and clicking
    // pass them by.
    const auto edit = [this](const char* nom, int amplada, int ajuda, bool nomesLectura = false) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaximumWidth(amplada);
        e->setReadOnly(nomesLectura);
        e->setProperty("HelpContext", ajuda);
        if (nomesLectura)
            e->setFocusPolicy(Qt::NoFocus);
        // eventFilter learns from this which header editor the user has entered. An editor made
        // without it would not move fPosicioP.
        e->installEventFilter(this);
        return e;
    };
    Codi = edit("Codi", 70, 4502);
    // The limit cuts text set from code as well as typed text, so it also applies to what
    // PosaCapcalera and KDPAMostraPagaments put here.
    Codi->setMaxLength(5);
    NomProveidor = edit("NomProveidor", 320, 4505, true);
    Serie = edit("Serie", 30, 4503);
    Serie->setMaxLength(1);
    NumeroRecepcio = edit("NumeroRecepcio", 80, 4505);
    NumeroRecepcio->setMaxLength(7);
    NumeroFactura = edit("NumeroFactura", 181, 4504);
    NumeroFactura->setMaxLength(25);
    NumeroFactura->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    DataRecepcio = edit("DataRecepcio", 90, 4506);
    DataFactura = edit("DataFactura", 90, 4507);
    ImportFactura = edit("ImportFactura", 110, 4508);
    ImportFactura->setMaxLength(13);
    FormaPagament = edit("FormaPagament", 160, 4505, true);
    DescripcioFPagam = edit("DescripcioFPagam", 260, 4505, true);
    l->addWidget(TitolFitxer, 0, 0, 1, 4);
    l->addWidget(compres, 0, 4, 1, 2, Qt::AlignRight);
    l->addWidget(new QLabel(Tx(41021, "Número Proveedor")), 1, 0);
    l->addWidget(Codi, 1, 1);
    l->addWidget(NomProveidor, 1, 2, 1, 4);
    l->addWidget(new QLabel(Tx(41022, "Serie / Nº Recepción")), 2, 0);
    auto* claus = new QHBoxLayout;
    claus->addWidget(Serie);
    claus->addWidget(NumeroRecepcio);
    claus->addStretch();
    l->addLayout(claus, 2, 1);
    l->addWidget(new QLabel(Tx(41023, "Número Factura")), 2, 2);
    l->addWidget(NumeroFactura, 2, 3);
    l->addWidget(new QLabel(Tx(41026, "Fecha Recepción")), 3, 0);
    l->addWidget(DataRecepcio, 3, 1);
    l->addWidget(new QLabel(Tx(41025, "Fecha Factura")), 3, 2);
    l->addWidget(DataFactura, 3, 3);
    l->addWidget(new QLabel(Tx(41024, "Importe Factura")), 4, 0);
    l->addWidget(ImportFactura, 4, 1);
    l->addWidget(new QLabel(Tx(41027, "Forma de Pago / Días")), 4, 2);
    l->addWidget(FormaPagament, 4, 3);
    l->addWidget(DescripcioFPagam, 4, 4, 1, 2);
    Reixa = CreaReixaRebuts(l, 5, NombreColumnes, cUsuari, this);
    // Object names for the three sums, in the order amount, paid, pending.
    const QString sumes[] = {QStringLiteral("SumaImport"), QStringLiteral("SumaPagat"), QStringLiteral("SumaPendent")};
    const tKDPeuRebuts peu =
        CreaPeuRebuts(l, 6, negreta, sumes, Tx(41043, "Suma Importes"), Tx(41044, "Importe Pendiente"));
    NomUsuari = peu.NomUsuari;
    SumaImport = peu.SumaImport;
    SumaPagat = peu.SumaLiquidat;
    SumaPendent = peu.SumaPendent;

    connect(Codi, &QLineEdit::returnPressed, this, [this] { CodiEnter(); });
    // The focus moves on to the reception number only when SerieEnter accepts the series;
    // otherwise the user stays in it.
    connect(Serie, &QLineEdit::returnPressed, this, [this] {
        if (SerieEnter())
            NumeroRecepcio->setFocus();
    });
    connect(NumeroRecepcio, &QLineEdit::returnPressed, this, [this] { RecepcioEnter(); });
    connect(NumeroFactura, &QLineEdit::returnPressed, this, [this] { FacturaEnter(); });
    connect(DataRecepcio, &QLineEdit::returnPressed, this, [this] { DataEnter(DataRecepcio); });
    connect(DataFactura, &QLineEdit::returnPressed, this, [this] { DataEnter(DataFactura); });
    connect(ImportFactura, &QLineEdit::returnPressed, this, [this] { ImportEnter(); });
    // cellChanged fires for text set by code as well as for typing. EscriuCella relies on that to
    // have its text checked, while Pinta marks its own writes with fPintant.
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int f, int c) { ReixaCellChanged(f, c); });
    connect(Reixa, &QTableWidget::currentCellChanged, this,
            [this](int f, int c, int fa, int ca) { ReixaCurrentCellChanged(f, c, fa, ca); });
    // Also fires when code changes the page, as KDPAMostraPagaments does when it goes back to the
    // receipts.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int p) { CanviPagina(p); });

    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    setProperty("HelpContext", 4500);
}

TKDPAMP::~TKDPAMP()
{
    // Only the window the global points to clears it, so destroying another instance leaves the
    // pointer to the open one intact.
    if (KDPAMP == this)
        KDPAMP = nullptr;
}

void TKDPAMP::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    // The back end is told which grid column holds the pending amount, instead of keeping a number
    // of its own.
    fB.AssignarBackEndColumaImportPendent(cPendent);
    // The accounting-mark button, right of the fourth two-line button.
    CreaBotoMarcaComptable(this, [this] { Boto2LinEClick(); });
    resize(AmpladaEstandard + 140, 560);
    CarregaIdioma();
    // Comes last because it paints the grid and puts the focus in Codi, which needs the controls,
    // the titles and the back end's column in place.
    PosaTotEnBlanc();
}

void TKDPAMP::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    // Both are tested because a resize can arrive before the controls exist. The pages fill the
    // space above the two-line buttons: with Boto2LinA at y 480 the height is 468, so they end at
    // 474, 6 pixels above it. The height does not go under 120.
    if (PageControl && Boto2LinA)
        PageControl->setGeometry(6, 6, width() - 12, std::max(120, Boto2LinA->y() - 12));
    ColocaBotoMarcaComptable(this);
}

// The titles depend on fVista as well as on the language, so PosaTotEnBlanc calls this again when
// it goes back to the normal view.
void TKDPAMP::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    setWindowTitle(Tx(41000, "Gestión de Pagos"));
    // Without a grid there are no headings to write; the window title is already set by then.
    if (!Reixa)
        return;
    QStringList titols;
    for (const auto& c : kColumnes) {
        const int id = fVista == tvNormal ? c.normal : c.anticips;
        titols << (id ? Tx(id, c.text) : QString());
    }
    Reixa->setHorizontalHeaderLabels(titols);
    // Must follow the headings, because the widths are measured from their text.
    AjustaColumnes();
    TitolFitxer->setText(fVista == tvNormal ? Tx(41001, "Recibos") : Tx(41004, "Anticipos"));
}

void TKDPAMP::AjustaColumnes()
{
    // Each column at its width and at least as wide as its title; when the grid is narrower than
    // all of them (a small screen), the IBAN gives up what the state needs to read whole.
    const QFontMetrics fm(Reixa->horizontalHeader()->font());
    // Adds up the visible columns other than the IBAN and the state, which share whatever is left.
    int fixes = 0;
    for (int i = 0; i < NombreColumnes; ++i) {
        if (!kColumnes[i].amplada || Reixa->isColumnHidden(i))
            continue;
        const QTableWidgetItem* h = Reixa->horizontalHeaderItem(i);
        // The 16 pixels leave some room around the title text.
        const int w = std::max(kColumnes[i].amplada, h ? fm.horizontalAdvance(h->text()) + 16 : 0);
        Reixa->setColumnWidth(i, w);
        if (i != cIban && i != cEstat)
            fixes += w;
    }
    const int disponible = Reixa->viewport()->width();
    constexpr int kIbanMinim = 180, kEstatMinim = 130;
    // With nothing hidden and the titles fitting, the other columns take 599. A view of 1000
    // leaves 1000 - 599 - 130 = 271 for the IBAN; one of 900 would leave 171, so it stays at 180
    // and the grid is wider than its view; one of 1100 would leave 371, so it stops at 277 and the
    // state gets the other 224. The table's IBAN width must not go under kIbanMinim, since
    // std::clamp needs its bounds in order.
    const int iban = std::clamp(disponible - fixes - kEstatMinim, kIbanMinim, kColumnes[cIban].amplada);
    Reixa->setColumnWidth(cIban, iban);
    Reixa->setColumnWidth(cEstat, std::max(kEstatMinim, disponible - fixes - iban));
}

// Compares access levels by their order, so it holds only while the levels that may do more than
// add come after AcNomesAlta.
bool TKDPAMP::AccesTotal() const { return NivellAccesOperacio(OperacioPagaments) > AcNomesAlta; }
// The cast lets this const method call TeDretModificar. Pinta uses the answer to decide whether
// the cells can be edited and whether there is an entry row.
bool TKDPAMP::PotModificar() const { return const_cast<TKDPAMP*>(this)->TeDretModificar(); }

int TKDPAMP::Missatge(int parId, const QString& parArg, int parBotons, int parTitol)
{
    QString t = DonaTextIdioma(parId);
    // The argument goes in only when the text has a place for it, because QString::arg warns when
    // there is no marker to replace.
    if (!parArg.isEmpty() && t.contains(QLatin1String("%1")))
        t = t.arg(parArg);
    // With no buttons given it is a plain notice with OK; with buttons it becomes a question whose
    // default answer is No. A title id of 0 falls back to the window title.
    return MostraMissatge(t, parBotons ? mtConfirmation : mtInformation, parBotons ? parBotons : mbOK, 0,
                          parTitol ? DonaTextIdioma(parTitol) : windowTitle(), parBotons ? bdNo : bdAceptar);
}

void TKDPAMP::ObraTaules() { tZ72FillaMDIF::ObraTaules(); }

tKDPAMPCapcalera TKDPAMP::Capcalera() const
{
    tKDPAMPCapcalera c;
    c.Proveidor = Codi->text().trimmed();
    c.NomProveidor = NomProveidor->text();
    c.Serie = Serie->text().trimmed().toUpper();
    c.Recepcio = NumeroRecepcio->text().trimmed();
    c.NumeroFactura = NumeroFactura->text().trimmed();
    c.DataRecepcio = DataRecepcio->text().trimmed();
    c.DataFactura = DataFactura->text().trimmed();
    c.Total = ImportFactura->text().trimmed();
    c.FormaPagament = FormaPagament->text().trimmed();
    // The two payment days have no control of their own. They travel as dynamic properties,
    // written by PosaCapcalera and emptied by PosaTotEnBlanc, so a header read back here keeps
    // them.
    c.DiaPagamentA = property("DiaPagamentA").toString();
    c.DiaPagamentB = property("DiaPagamentB").toString();
    return c;
}

void TKDPAMP::PosaCapcalera(const tKDPAMPCapcalera& c)
{
    // setText does not emit returnPressed, so filling the header does not run the Enter handlers
    // connected in the constructor.
    Codi->setText(c.Proveidor);
    NomProveidor->setText(c.NomProveidor);
    Serie->setText(c.Serie);
    NumeroRecepcio->setText(c.Recepcio);
    NumeroFactura->setText(c.NumeroFactura);
    DataRecepcio->setText(c.DataRecepcio);
    DataFactura->setText(c.DataFactura);
    ImportFactura->setText(c.Total);
    FormaPagament->setText(c.FormaPagament);
    // Worked out from the payment term code, which is why Capcalera does not read it back.
    DescripcioFPagam->setText(TextFormaPago(c.FormaPagament, true, true, 1).trimmed());
    setProperty("DiaPagamentA", c.DiaPagamentA);
    setProperty("DiaPagamentB", c.DiaPagamentB);
}

tKDPAMPContextLinies TKDPAMP::Context() const
{
    tKDPAMPContextLinies c;
    c.Vista = fVista;
    c.DataTreball = DataTreball();
    // Without the global object the user is left empty instead of being asked for.
    c.Usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    c.IbanProveidor = fIBAN;
    c.BicProveidor = fBIC;
    return c;
}

void TKDPAMP::VesACella(int parFila, int parCol)
{
    Reixa->setFocus();
    Reixa->setCurrentCell(parFila, parCol);
    PosaPosicio(tKDPAMPPosicio::Reixa);
}

bool TKDPAMP::EscriuCella(int parFila, int parCol, const QString& parText)
{
    // A row past the end, or a cell that has no item yet, counts as refused.
    if (parFila >= Reixa->rowCount())
        return false;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return false;
    // Set to true beforehand because only a refusal needs to change it. setText emits cellChanged
    // at once, so the check has run before the property is read. Text equal to what the cell
    // already holds emits nothing and so returns true unchecked.
    setProperty("DarreraValidacio", true);
    it->setText(parText);
    return property("DarreraValidacio").toBool();
}

void TKDPAMP::Pinta()
{
    // Every setText below emits cellChanged. The flag is up for the whole fill, including the
    // return to the current cell, to tell these writes from the user's.
    fPintant = true;
    // An editable grid gets one blank row more for a new receipt: three receipts make four rows.
    // An empty window gets none.
    const bool editable = PotModificar() && fEstatP != tKDPAMPEstat::Buit;
    const int files = int(fReixa.size()) + (editable ? 1 : 0);
    // Read before the row count changes, since removing rows can move the current cell.
    const int fila = Reixa->currentRow();
    const int col = Reixa->currentColumn();
    Reixa->setRowCount(files);
    const QColor inactiu = palette().color(QPalette::Disabled, QPalette::Base).darker(105);
    for (int r = 0; r < files; ++r) {
        // Null on the entry row, which has no row in fReixa behind it.
        const tKDPAMPFila* f = r < fReixa.size() ? &fReixa[r] : nullptr;
        for (int c = 0; c < NombreColumnes; ++c) {
            QTableWidgetItem* it = Reixa->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                Reixa->setItem(r, c, it);
            }
            QString text = f ? (*f)[c] : QString();
            // Amounts are parsed and written again so that they all read alike, with negatives in
            // red. A blank amount stays blank and does not turn into a zero.
            if (f && (c == cImport || c == cPagat || c == cPendent) && !text.trimmed().isEmpty()) {
                const Money m = TextAMoneda(text);
                text = MonedaAText(m);
                QColor color = m < Money() ? QColor(Qt::red) : palette().color(QPalette::Text);
                // The paid amount of an advance does not show.
                if (c == cPagat && fVista == tvAnticips && !TextAMoneda((*f)[cImport]).isZero())
                    color = Qt::white;
                it->setForeground(color);
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            it->setText(text);
            const bool edita = editable && ColumnaEditable(c, fVista, f);
            it->setFlags(edita ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                               : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (!ColumnaEditable(c, fVista, f))
                it->setBackground(inactiu);
        }
    }
    // If the row the user was on is gone, the position is not restored. A column of -1, meaning no
    // current cell, becomes 0.
    if (fila >= 0 && fila < files)
        Reixa->setCurrentCell(fila, std::max(0, col));
    fPintant = false;
    CalculaTotals();
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::CalculaTotals()
{
    Money a, b, c;
    // Fills amount, paid and pending in that order; the view is passed because it affects how the
    // rows are added up.
    Sumes(fReixa, fVista, a, b, c);
    const auto posa = [](QLabel* l, Money m) {
        l->setText(FormataNumeroDigits(9, 2, m));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, m < Money() ? Qt::red : Qt::black);
        l->setPalette(p);
    };
    posa(SumaImport, a);
    posa(SumaPagat, b);
    posa(SumaPendent, c);
    const int fila = Reixa->currentRow();
    // The current row can be the entry row, one past the end of fReixa, so the index is checked
    // first and the user is left blank there.
    NomUsuari->setText(fila >= 0 && fila < fReixa.size() ? fReixa[fila][cUsuari] : QString());
}

void TKDPAMP::PosaEstat(tKDPAMPEstat parEstat)
{
    // The window's own state and the base window's are set together here. Assigning fEstatP
    // elsewhere would leave the two apart.
    fEstatP = parEstat;
    SetEstat(EstatFinestra(parEstat));
    // The remittances page is chosen only from an empty window.
    PageControl->setTabEnabled(1, parEstat == tKDPAMPEstat::Buit);
}

void TKDPAMP::PosaPosicio(tKDPAMPPosicio parPosicio)
{
    // Disabling the editor that holds the focus moves the focus on: that is not the user entering
    // another position.
    fCanviantPosicio = true;
    // Relies on the order of tKDPAMPPosicio: everything up to Factura is a header key. A position
    // inserted before it would open these four editors.
    const bool capcalera = parPosicio <= tKDPAMPPosicio::Factura;
    const bool dates = parPosicio == tKDPAMPPosicio::Dates || parPosicio == tKDPAMPPosicio::Import;
    for (QLineEdit* e : {Codi, Serie, NumeroRecepcio, NumeroFactura})
        e->setEnabled(capcalera);
    for (QLineEdit* e : {DataRecepcio, DataFactura, ImportFactura})
        e->setEnabled(dates);
    // The grid is open in the Reixa and Botons positions only, and not while the window is empty.
    // At Import, for instance, the dates and the amount are open and both the keys and the grid
    // are shut.
    Reixa->setEnabled(!capcalera && !dates && fEstatP != tKDPAMPEstat::Buit);
    fCanviantPosicio = false;
    fPosicioP = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
    // The null tests here and the return further down when there is no grid let this run before
    // the controls are built.
    for (QLineEdit* e : {Codi, NomProveidor, Serie, NumeroRecepcio, NumeroFactura, DataRecepcio, DataFactura,
                         ImportFactura, FormaPagament, DescripcioFPagam})
        if (e)
            e->clear();
    setProperty("DiaPagamentA", QString());
    setProperty("DiaPagamentB", QString());
    fReixa.clear();
    fRefs = tKDPAMPReferencies();
    fRebutsActualitzables = false;
    fArrodoniment = false;
    fDataValida = false;
    fIBAN.clear();
    fBIC.clear();
    fB.AssignarBackEndNumSubcompte(0);
    fPrimerRegistreFlag = fUltimRegistreFlag = false;
    // The back end keeps the view too, so both are put back, and the titles are written again
    // because the advances have their own.
    if (fVista != tvNormal) {
        fVista = tvNormal;
        fB.AssignarBackEndVista(tvNormal);
        CarregaIdioma();
    }
    if (!Reixa)
        return;
    // The state goes first because Pinta and PosaPosicio both read it: when empty there is no
    // entry row and the grid is shut.
    PosaEstat(tKDPAMPEstat::Buit);
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Codi);
    // Comes after PosaPosicio has enabled Codi, since a disabled editor cannot take the focus.
    Codi->setFocus();
}

bool TKDPAMP::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && !fCanviantPosicio) {
        // Codi goes through PosaPosicio, which also shuts the dates and the grid. The other keys
        // only note the position and refresh the buttons, because the four are enabled together.
        if (o == Codi)
            PosaPosicio(tKDPAMPPosicio::Codi);
        else if (o == Serie) {
            // A blank series starts as "A". It is selected so that typing replaces it; unselected,
            // the one-character limit would refuse the key.
            if (Serie->text().trimmed().isEmpty()) {
                Serie->setText(QStringLiteral("A"));
                Serie->selectAll();
            }
            fPosicioP = tKDPAMPPosicio::Serie;
            RefrescaBotonsSegonsPosicio();
        } else if (o == NumeroRecepcio) {
            fPosicioP = tKDPAMPPosicio::Recepcio;
            RefrescaBotonsSegonsPosicio();
        } else if (o == NumeroFactura) {
            fPosicioP = tKDPAMPPosicio::Factura;
            RefrescaBotonsSegonsPosicio();
        } else if (o == Reixa) {
            fPosicioP = tKDPAMPPosicio::Reixa;
            RefrescaBotonsSegonsPosicio();
        }
    }
    // Backspace is swallowed while BotoINT has the focus.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace && o == BotoINT)
        return true;
    // The grid resized (the window, the screen): its columns are fitted once its view has its size.
    if (o == Reixa && e->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, [this] { AjustaColumnes(); }, Qt::QueuedConnection);
    return tZ72FillaMDIF::eventFilter(o, e);
}

// --- Openers -----------------------------------------------------------------------------------

void TKDPAMP::KDPAMostraPagaments(const QString& parSerie, int parRecepcio, const QDate& parDataRecepcio,
                                  int parProveidor, bool parCalTornarAAltreManteniment)
{
    if (NivellAccesOperacio(OperacioPagaments) == AcNingun)
        return;
    // A window with receipts loaded counts as busy unless it stands at the buttons. The request is
    // then dropped: the user hears a beep and sees the window as it was.
    if (KDPAMP && KDPAMP->EstatPagaments() != tKDPAMPEstat::Buit && KDPAMP->fPosicioP != tKDPAMPPosicio::Botons) {
        // Its edit is not disturbed.
        QApplication::beep();
        MostraPagaments();
        return;
    }
    QMdiArea* area = AreaMDI();
    // Taken before opening, because afterwards the active window would be the payments window
    // itself.
    QMdiSubWindow* actiu = area ? area->activeSubWindow() : nullptr;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NumeroFinestra"), 1);
    ObreFinestraMDIAmbOpcions(KDPAMP, OperacioPagaments, opcions);
    // The opening can leave no window, and everything below needs one.
    if (!KDPAMP)
        return;
    KDPAMP->PageControl->setCurrentWidget(KDPAMP->Mant);
    // Whatever is still shown, at the buttons, is cleared before the new receipts are loaded.
    if (KDPAMP->EstatPagaments() != tKDPAMPEstat::Buit)
        KDPAMP->PosaTotEnBlanc();
    // The series "*" asks for the supplier's advances; the reception number and the date are then
    // not used.
    if (parSerie == QLatin1String("*")) {
        KDPAMP->Codi->setText(QString::number(parProveidor));
        KDPAMP->CarregaAnticips(QString::number(parProveidor));
    } else {
        // The order is set before the search, so that it goes by series, reception number and
        // date.
        KDPAMP->fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
        // When no receipt is found, the keys are put in the header and handled as if the user had
        // typed them and pressed Enter.
        if (!KDPAMP->PosicionarRebut(parSerie, QString::number(parRecepcio), parDataRecepcio)) {
            KDPAMP->Serie->setText(parSerie);
            KDPAMP->NumeroRecepcio->setText(QString::number(parRecepcio));
            KDPAMP->RecepcioEnter();
        }
    }
    // Only a different window counts as the caller. It is kept by object name, not by pointer, so
    // nothing dangles if it closes meanwhile.
    if (actiu && actiu->widget() != KDPAMP) {
        KDPAMP->fSCridatDesdeAltraManteniment = actiu->widget() ? actiu->widget()->objectName() : QString();
        KDPAMP->fCalTornarAAltreManteniment = parCalTornarAAltreManteniment;
    }
}

void MostraPagaments() { ObreFinestraMDI(KDPAMP, OperacioPagaments); }
