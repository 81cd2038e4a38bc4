#include "KD.Operacions.Pagaments.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OrdreGrid.h"
#include "KD.Informes.Pagaments.h"
#include "KD.Informes.Pagaments_B.h"
#include "KD.Operacions.MantenimentPRO.h"
#include "KD.Operacions.MarcaComptable.h"
#include "KD.Operacions.RebutsPendents.h"
#include "KD.Tractaments.Remeses.Processos.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace kdpamp;
using namespace kdpamplinies;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

TKDPAMP* KDPAMP = nullptr;

namespace {

constexpr int kColorMarcs = 234;  // BGR: the purchases' mark colour

QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}
QColor ColorBGR(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
QDate DataText(const QString& t)
{
    try {
        return t.trimmed().isEmpty() ? QDate() : DataDeText(t.trimmed());
    } catch (const Exception&) {
        return QDate();
    }
}
QString TextV(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// Series of purchase invoices: "A" to "U", or "_".
bool SerieValida(const QString& s)
{
    return s == QLatin1String("_") || (s.size() == 1 && s.at(0) >= u'A' && s.at(0) <= u'U');
}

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
        return v == tvNormal || (f && TextAMoneda((*f)[cImport]).isZero());
    default:
        return false;
    }
}

}  // namespace

// --- Clipboard ---------------------------------------------------------------------------------

void TDadesClipBoardKDRECLin::Omple(const tKDPAMPFila& f)
{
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

namespace {
void RegistraClassesPortapapersKDREC()
{
    static const bool fet = [] {
        RegistraClasseClipboard<TDadesClipBoardKDREC>();
        RegistraClasseClipboard<TDadesClipBoardKDRECLin>();
        return true;
    }();
    Q_UNUSED(fet);
}
}  // namespace

QList<QStringList> LlegeixPagamentsPortapapers()
{
    RegistraClassesPortapapersKDREC();
    QList<QStringList> r;
    const std::unique_ptr<tZ72DadesClipboard> dades = tZ72Clipboard::GetZ72Component(FormatPortapapersKDREC);
    if (!dades || !qobject_cast<TDadesClipBoardKDREC*>(dades.get()))
        return r;
    for (QObject* o : dades->Linies()) {
        auto* l = qobject_cast<TDadesClipBoardKDRECLin*>(o);
        // Anything but receipt lines refuses the whole paste.
        if (!l || !RebutCopiatValid(l->Celles()))
            return {};
        r << l->Celles();
    }
    return r;
}

void EscriuPagamentsPortapapers(const tKDPAMPReixa& parReixa, const QList<int>& parFiles)
{
    RegistraClassesPortapapersKDREC();
    TDadesClipBoardKDREC dades;
    for (int i : parFiles)
        if (i >= 0 && i < parReixa.size())
            (new TDadesClipBoardKDRECLin(&dades))->Omple(parReixa[i]);
    tZ72Clipboard::SetZ72Component(FormatPortapapersKDREC, dades);
}

// --- Window ------------------------------------------------------------------------------------

TKDPAMP::TKDPAMP(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDPAMP"));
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
    const auto edit = [this](const char* nom, int amplada, int ajuda, bool nomesLectura = false) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaximumWidth(amplada);
        e->setReadOnly(nomesLectura);
        e->setProperty("HelpContext", ajuda);
        if (nomesLectura)
            e->setFocusPolicy(Qt::NoFocus);
        e->installEventFilter(this);
        return e;
    };
    Codi = edit("Codi", 70, 4502);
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
    Reixa = new QTableWidget(0, NombreColumnes);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Reixa->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    Reixa->setColumnHidden(cUsuari, true);
    Reixa->installEventFilter(this);
    l->addWidget(Reixa, 5, 0, 1, 6);
    l->setRowStretch(5, 1);
    l->setColumnStretch(5, 1);
    auto* peu = new QGridLayout;
    NomUsuari = new QLabel;
    NomUsuari->setObjectName(QStringLiteral("NomUsuari"));
    SumaImport = new QLabel;
    SumaImport->setObjectName(QStringLiteral("SumaImport"));
    SumaPagat = new QLabel;
    SumaPagat->setObjectName(QStringLiteral("SumaPagat"));
    SumaPendent = new QLabel;
    SumaPendent->setObjectName(QStringLiteral("SumaPendent"));
    for (QLabel* s : {SumaImport, SumaPagat, SumaPendent}) {
        s->setFont(negreta);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s->setMinimumWidth(90);
    }
    peu->addWidget(NomUsuari, 0, 0);
    peu->addWidget(new QLabel(Tx(41043, "Suma Importes")), 0, 1);
    peu->addWidget(SumaImport, 0, 2);
    peu->addWidget(SumaPagat, 0, 3);
    peu->addWidget(new QLabel(Tx(41044, "Importe Pendiente")), 0, 4);
    peu->addWidget(SumaPendent, 0, 5);
    peu->setColumnStretch(0, 1);
    l->addLayout(peu, 6, 0, 1, 6);

    connect(Codi, &QLineEdit::returnPressed, this, [this] { CodiEnter(); });
    connect(Serie, &QLineEdit::returnPressed, this, [this] {
        if (SerieEnter())
            NumeroRecepcio->setFocus();
    });
    connect(NumeroRecepcio, &QLineEdit::returnPressed, this, [this] { RecepcioEnter(); });
    connect(NumeroFactura, &QLineEdit::returnPressed, this, [this] { FacturaEnter(); });
    connect(DataRecepcio, &QLineEdit::returnPressed, this, [this] { DataEnter(DataRecepcio); });
    connect(DataFactura, &QLineEdit::returnPressed, this, [this] { DataEnter(DataFactura); });
    connect(ImportFactura, &QLineEdit::returnPressed, this, [this] { ImportEnter(); });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int f, int c) { ReixaCellChanged(f, c); });
    connect(Reixa, &QTableWidget::currentCellChanged, this,
            [this](int f, int c, int fa, int ca) { ReixaCurrentCellChanged(f, c, fa, ca); });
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
    if (KDPAMP == this)
        KDPAMP = nullptr;
}

void TKDPAMP::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    fB.AssignarBackEndColumaImportPendent(cPendent);
    // The accounting-mark button, right of the fourth two-line button.
    CreaBotoMarcaComptable(this, [this] { Boto2LinEClick(); });
    resize(AmpladaEstandard + 140, 560);
    CarregaIdioma();
    PosaTotEnBlanc();
}

void TKDPAMP::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    if (PageControl && Boto2LinA)
        PageControl->setGeometry(6, 6, width() - 12, std::max(120, Boto2LinA->y() - 12));
    ColocaBotoMarcaComptable(this);
}

void TKDPAMP::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    setWindowTitle(Tx(41000, "Gestión de Pagos"));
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
    TitolFitxer->setText(fVista == tvNormal ? Tx(41001, "Recibos") : Tx(41004, "Anticipos"));
}

bool TKDPAMP::AccesTotal() const { return NivellAccesOperacio(OperacioPagaments) > AcNomesAlta; }
bool TKDPAMP::PotModificar() const { return const_cast<TKDPAMP*>(this)->TeDretModificar(); }

int TKDPAMP::Missatge(int parId, const QString& parArg, int parBotons, int parTitol)
{
    QString t = DonaTextIdioma(parId);
    if (!parArg.isEmpty() && t.contains(QLatin1String("%1")))
        t = t.arg(parArg);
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
    c.DiaPagamentA = property("DiaPagamentA").toString();
    c.DiaPagamentB = property("DiaPagamentB").toString();
    return c;
}

void TKDPAMP::PosaCapcalera(const tKDPAMPCapcalera& c)
{
    Codi->setText(c.Proveidor);
    NomProveidor->setText(c.NomProveidor);
    Serie->setText(c.Serie);
    NumeroRecepcio->setText(c.Recepcio);
    NumeroFactura->setText(c.NumeroFactura);
    DataRecepcio->setText(c.DataRecepcio);
    DataFactura->setText(c.DataFactura);
    ImportFactura->setText(c.Total);
    FormaPagament->setText(c.FormaPagament);
    DescripcioFPagam->setText(TextFormaPago(c.FormaPagament, true, true, 1).trimmed());
    setProperty("DiaPagamentA", c.DiaPagamentA);
    setProperty("DiaPagamentB", c.DiaPagamentB);
}

tKDPAMPContextLinies TKDPAMP::Context() const
{
    tKDPAMPContextLinies c;
    c.Vista = fVista;
    c.DataTreball = DataTreball();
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
    if (parFila >= Reixa->rowCount())
        return false;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return false;
    setProperty("DarreraValidacio", true);
    it->setText(parText);
    return property("DarreraValidacio").toBool();
}

void TKDPAMP::Pinta()
{
    fPintant = true;
    const bool editable = PotModificar() && fEstatP != tKDPAMPEstat::Buit;
    const int files = int(fReixa.size()) + (editable ? 1 : 0);
    const int fila = Reixa->currentRow();
    const int col = Reixa->currentColumn();
    Reixa->setRowCount(files);
    const QColor inactiu = palette().color(QPalette::Disabled, QPalette::Base).darker(105);
    for (int r = 0; r < files; ++r) {
        const tKDPAMPFila* f = r < fReixa.size() ? &fReixa[r] : nullptr;
        for (int c = 0; c < NombreColumnes; ++c) {
            QTableWidgetItem* it = Reixa->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                Reixa->setItem(r, c, it);
            }
            QString text = f ? (*f)[c] : QString();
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
    if (fila >= 0 && fila < files)
        Reixa->setCurrentCell(fila, std::max(0, col));
    fPintant = false;
    CalculaTotals();
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::CalculaTotals()
{
    Money a, b, c;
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
    NomUsuari->setText(fila >= 0 && fila < fReixa.size() ? fReixa[fila][cUsuari] : QString());
}

void TKDPAMP::PosaEstat(tKDPAMPEstat parEstat)
{
    fEstatP = parEstat;
    switch (parEstat) {
    case tKDPAMPEstat::Buit:
        SetEstat(etBuit);
        break;
    case tKDPAMPEstat::Alta:
        SetEstat(etAlta);
        break;
    case tKDPAMPEstat::Modificant:
        SetEstat(etModificant);
        break;
    case tKDPAMPEstat::Mostra:
        SetEstat(etMostra);
        break;
    }
    // The remittances page is chosen only from an empty window.
    PageControl->setTabEnabled(1, parEstat == tKDPAMPEstat::Buit);
}

void TKDPAMP::PosaPosicio(tKDPAMPPosicio parPosicio)
{
    // Disabling the editor that holds the focus moves the focus on: that is not the user entering
    // another position.
    fCanviantPosicio = true;
    const bool capcalera = parPosicio <= tKDPAMPPosicio::Factura;
    const bool dates = parPosicio == tKDPAMPPosicio::Dates || parPosicio == tKDPAMPPosicio::Import;
    for (QLineEdit* e : {Codi, Serie, NumeroRecepcio, NumeroFactura})
        e->setEnabled(capcalera);
    for (QLineEdit* e : {DataRecepcio, DataFactura, ImportFactura})
        e->setEnabled(dates);
    Reixa->setEnabled(!capcalera && !dates && fEstatP != tKDPAMPEstat::Buit);
    fCanviantPosicio = false;
    fPosicioP = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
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
    if (fVista != tvNormal) {
        fVista = tvNormal;
        fB.AssignarBackEndVista(tvNormal);
        CarregaIdioma();
    }
    if (!Reixa)
        return;
    PosaEstat(tKDPAMPEstat::Buit);
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Codi);
    Codi->setFocus();
}

bool TKDPAMP::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && !fCanviantPosicio) {
        if (o == Codi)
            PosaPosicio(tKDPAMPPosicio::Codi);
        else if (o == Serie) {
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
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace && o == BotoINT)
        return true;
    return tZ72FillaMDIF::eventFilter(o, e);
}

// --- Header ------------------------------------------------------------------------------------

void TKDPAMP::OmpleProveidor(const QVariantMap& p)
{
    NomProveidor->setText(TextV(p.value("P_EMPRESA")));
    fIBAN = TextV(p.value("P_IBAN_BCO"));
    fBIC = TextV(p.value("P_BIC_BCO"));
    fB.AssignarBackEndNumSubcompte(p.value("P_SUBCTA").toLongLong());
}

void TKDPAMP::CodiEnter()
{
    const QString text = Codi->text().trimmed();
    if (text.isEmpty()) {
        Serie->setFocus();
        return;
    }
    const QVariantMap p = fB.ConsultaProveidor(TextAEnter(text));
    if (p.isEmpty()) {
        Missatge(41064);
        return;
    }
    OmpleProveidor(p);
    if (!TextV(p.value("P_SER_FAC")).isEmpty())
        Serie->setText(TextV(p.value("P_SER_FAC")));
    NumeroFactura->setFocus();
}

bool TKDPAMP::SerieEnter()
{
    Serie->setText(Serie->text().trimmed().toUpper());
    if (fVista == tvNormal && !SerieValida(Serie->text())) {
        Missatge(41075, QStringLiteral("U"), 0, 0);
        Serie->setFocus();
        return false;
    }
    return true;
}

void TKDPAMP::ComencaAlta()
{
    fReixa.clear();
    fReixa << FilaBuidaPAMP();
    NovaFila(fReixa, 0, Context());
    PosaEstat(tKDPAMPEstat::Alta);
    fPosicioP = tKDPAMPPosicio::Reixa;
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Reixa);
    VesACella(0, cLinia);
}

void TKDPAMP::RecepcioEnter()
{
    const QString s = Serie->text().trimmed().toUpper();
    bool ok = false;
    const int n = NumeroRecepcio->text().trimmed().toInt(&ok);
    if (s.isEmpty() || !SerieEnter()) {
        if (s.isEmpty())
            Missatge(41075, QStringLiteral("U"), 0, 0);
        Serie->setFocus();
        return;
    }
    if (!ok)
        return;
    const bool creant = fEstatP == tKDPAMPEstat::Alta;
    if (!Codi->text().trimmed().isEmpty() && !creant) {
        Missatge(41067);
        Codi->setFocus();
        return;
    }
    fB.AssignarBackEndOrdre(toc_SerieRecepcio);
    if (creant) {
        if (n >= 0) {
            Missatge(41068);
            return;
        }
        fDataValida = false;
        PosaPosicio(tKDPAMPPosicio::Dates);
        DataRecepcio->setFocus();
        return;
    }
    QVariantMap h = fB.ConsultaRebutPerSerieiRecepcio(s, n);
    if (h.isEmpty() && n >= 0)
        h = fB.ConsultaFraPerSerieiRecepcio(s, n);
    if (h.isEmpty()) {
        Missatge(41065);
        return;
    }
    const QString pre = h.contains("R_NUM_FAC") ? QStringLiteral("R_") : QStringLiteral("F_");
    const QDate data = h.value(pre + "FECH_FAC").toDate();
    fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
    if (PosicionarRebut(s, QString::number(n), data))
        return;
    // An invoice without receipts: they are created here.
    tKDPAMPCapcalera cap;
    cap.Proveidor = QString::number(h.value("F_NUM_PRO").toInt());
    cap.NomProveidor = TextV(h.value("F_NOM_CLPR"));
    cap.Serie = s;
    cap.Recepcio = QString::number(n);
    cap.NumeroFactura = TextV(h.value("F_NUM_FCO"));
    cap.DataRecepcio = FormataDataCurta(data);
    cap.DataFactura = FormataDataCurta(h.value("F_FECH_FCO").toDate());
    cap.Total = MonedaAText(VariantAMoneda(h.value("F_TOTAL")));
    cap.FormaPagament = TextV(h.value("F_FOR_PAGO"));
    cap.DiaPagamentA = QString::number(h.value("F_DIAPAGOA").toInt());
    cap.DiaPagamentB = QString::number(h.value("F_DIAPAGOB").toInt());
    PosaCapcalera(cap);
    OmpleProveidor(fB.ConsultaProveidor(cap.Proveidor.toInt()));
    fB.AssignarBackEndNumSubcompte(h.value("F_SBC_CLPR").toLongLong());
    fRefs = tKDPAMPReferencies();
    ComencaAlta();
}

void TKDPAMP::FacturaEnter()
{
    const QString f = NumeroFactura->text().trimmed();
    if (f.isEmpty() || f == QLatin1String("0"))
        return;
    const int p = TextAEnter(Codi->text().trimmed());
    if (p <= 0) {
        Missatge(41064);
        Codi->setFocus();
        return;
    }
    const QVariantMap h = fB.ConsultaFraPerProveidoriFactura(p, f);
    if (h.isEmpty()) {
        if (MostraMissatge(DonaTextIdioma(41065) + u'\n' + DonaTextIdioma(41066), mtConfirmation, mbYes | mbNo, 0,
                           DonaTextIdioma(175), bdNo) != mrYes) {
            NumeroFactura->setFocus();
            return;
        }
        PosaEstat(tKDPAMPEstat::Alta);
        NumeroRecepcio->setFocus();
        return;
    }
    Serie->setText(TextV(h.value("F_SERIE")));
    NumeroRecepcio->setText(QString::number(h.value("F_NUM_FAC").toInt()));
    RecepcioEnter();
}

bool TKDPAMP::DataEnter(QLineEdit* parData)
{
    if (TextAEnter(NumeroRecepcio->text().trimmed()) >= 0)
        return false;
    fDataValida = true;
    if (parData->text().trimmed().isEmpty())
        parData->setText(FormataDataCurta(DataTreball()));
    const QDate d = DataText(parData->text());
    if (!d.isValid()) {
        fDataValida = false;
        return false;
    }
    parData->setText(FormataDataCurta(d));
    const QString s = Serie->text().trimmed();
    const QVariantMap primera = parData == DataRecepcio ? fB.ConsultaSoftFraPerSerieiRecepcio(s, 0)
                                                        : fB.ConsultaSoftFraPerSerieiNumero(s, 0);
    const QDate ref = primera.value(parData == DataRecepcio ? "F_FECH_FAC" : "F_FECH_FCO").toDate();
    if (ref.isValid() && d >= QDate(ref.year(), 1, 1)) {
        // Payments without invoice belong to earlier years.
        MostraMissatge(DonaTextIdioma(41069) + QStringLiteral("01/01/") + QString::number(ref.year()), mtInformation,
                       mbOK, 0, DonaTextIdioma(175), bdAceptar);
        fDataValida = false;
        return false;
    }
    if (parData == DataRecepcio &&
        !fB.ConsultaRebutPerSerieiRecepcioiAny(s, TextAEnter(NumeroRecepcio->text()), d).isEmpty()) {
        if (Missatge(41080, QString(), mbOK | mbCancel) == mrOk) {
            fDataValida = false;
        } else {
            PosaTotEnBlanc();
        }
        return false;
    }
    (parData == DataRecepcio ? DataFactura : ImportFactura)->setFocus();
    if (parData == DataFactura)
        fPosicioP = tKDPAMPPosicio::Import;
    return true;
}

void TKDPAMP::ImportEnter()
{
    if (TextAMoneda(ImportFactura->text()).isZero())
        return;
    ImportFactura->setText(MonedaAText(TextAMoneda(ImportFactura->text())));
    ComencaAlta();
}

// --- Loading -----------------------------------------------------------------------------------

bool TKDPAMP::PosicionarRebut(const QString& parSerie, const QString& parNumeroRecepcio, const QDate& parData)
{
    if (fEstatP != tKDPAMPEstat::Buit)
        PosaTotEnBlanc();
    PageControl->setCurrentWidget(Mant);
    if (parSerie.trimmed().isEmpty() || parNumeroRecepcio.trimmed().isEmpty())
        return false;
    tKDPAMPCapcalera cap;
    cap.Serie = parSerie.trimmed();
    cap.Recepcio = parNumeroRecepcio.trimmed();
    cap.DataRecepcio = FormataDataCurta(parData);
    if (fB.LlegirBackEndOrdre() != toc_SerieRecepcioDataRecepcio && fB.LlegirBackEndOrdre() != toc_SerieRecepcio)
        fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
    tKDPAMPReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(tKDPAMPMoviment::IniciBusca, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat)
        return false;
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    Reixa->setCurrentCell(-1, -1);
    PosaPosicio(tKDPAMPPosicio::Botons);
    BotoINT->setFocus();
    return true;
}

void TKDPAMP::CarregaRebut()
{
    fRebutsActualitzables = fB.CarregaRebut(Capcalera(), fReixa, fRefs, AccesTotal());
    const QVariantMap p = fB.ConsultaProveidor(TextAEnter(Codi->text().trimmed()));
    if (!p.isEmpty()) {
        fIBAN = TextV(p.value("P_IBAN_BCO"));
        fBIC = TextV(p.value("P_BIC_BCO"));
        if (NomProveidor->text().trimmed().isEmpty())
            NomProveidor->setText(TextV(p.value("P_EMPRESA")));
    }
}

bool TKDPAMP::CarregaAnticips(const QString& parProveidor)
{
    fRebutsActualitzables = false;
    PageControl->setCurrentWidget(Mant);
    fVista = tvAnticips;
    fB.AssignarBackEndVista(tvAnticips);
    fB.AssignarBackEndOrdre(toc_ProveidorAnticips);
    CarregaIdioma();
    tKDPAMPCapcalera cap;
    cap.Proveidor = parProveidor.trimmed();
    const QVariantMap p = fB.ConsultaProveidor(TextAEnter(cap.Proveidor));
    tKDPAMPReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(tKDPAMPMoviment::IniciBusca, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat)
        cap.NomProveidor = TextV(p.value("P_EMPRESA"));
    PosaCapcalera(cap);
    OmpleProveidor(p);
    if (!trobat) {
        fRefs = tKDPAMPReferencies();
        ComencaAlta();
        return false;
    }
    fReixa = reixa;
    fB.CarregaRebut(cap, fReixa, fRefs);
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Botons);
    return false;
}

void TKDPAMP::Mou(tKDPAMPMoviment parMoviment)
{
    tKDPAMPCapcalera cap = Capcalera();
    tKDPAMPReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(parMoviment, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    fPrimerRegistreFlag = !trobat && parMoviment == tKDPAMPMoviment::Anterior;
    fUltimRegistreFlag = !trobat && parMoviment == tKDPAMPMoviment::Seguent;
    if (!trobat) {
        // At either end the record shown and its baseline stay.
        QApplication::beep();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    PosaPosicio(tKDPAMPPosicio::Botons);
}

// --- Saving ------------------------------------------------------------------------------------

bool TKDPAMP::GravaRebuts()
{
    tKDPAMPCapcalera cap = Capcalera();
    QString error;
    if (!fB.GravaRebuts(cap, fReixa, fRefs, fEstatP == tKDPAMPEstat::Alta, error)) {
        // The grid stays as the user left it, still in edit, and nothing was stored.
        MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    PosaCapcalera(cap);
    fRebutsActualitzables = false;
    PosaEstat(tKDPAMPEstat::Mostra);
    Pinta();
    return true;
}

// --- Grid --------------------------------------------------------------------------------------

void TKDPAMP::ReixaCellChanged(int parFila, int parCol)
{
    if (fPintant)
        return;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return;
    QString text = it->text();
    tKDPAMPReixa r = fReixa;
    const tKDPAMPContextLinies ctx = Context();
    if (parFila >= r.size()) {
        r << FilaBuidaPAMP();
        NovaFila(r, int(r.size()) - 1, ctx);
    }
    int missatge = 0;
    const bool ok = ValidaCella(r, parFila, parCol, text, ctx, fArrodoniment, missatge);
    if (ok && fArrodoniment && parCol == cPagat)
        Arrodoneix(r, parFila, ctx);
    fArrodoniment = false;
    setProperty("DarreraValidacio", ok);
    if (!ok) {
        if (missatge)
            Missatge(missatge, QString(), 0, 41000);
        Pinta();
        return;
    }
    fReixa = r;
    if (parCol == cPagat && fVista == tvNormal)
        fRebutsActualitzables = false;
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    else if (fEstatP == tKDPAMPEstat::Buit)
        PosaEstat(tKDPAMPEstat::Alta);
    Pinta();
}

void TKDPAMP::ReixaCurrentCellChanged(int parFila, int parCol, int parFilaAnterior, int parColAnterior)
{
    if (fPintant)
        return;
    if (parFila >= 0)
        fPosicioP = tKDPAMPPosicio::Reixa;
    if (parFilaAnterior >= 0 && parFilaAnterior != parFila && parFilaAnterior < fReixa.size()) {
        tKDPAMPReixa r = fReixa;
        if (!ValidaFila(r, parFilaAnterior, Context())) {
            Missatge(41071, QString(), 0, 41000);
        } else if (r.size() != fReixa.size()) {
            fReixa = r;
            Pinta();
            return;
        }
    }
    if (parFila >= 0 && parFila < fReixa.size() && parCol >= 0) {
        const tKDPAMPFila abans = fReixa[parFila];
        EntraCella(fReixa, parFila, parCol, parColAnterior, Context());
        if (fReixa[parFila] != abans)
            Pinta();
    }
    RefrescaBotonsSegonsPosicio();
}

// --- Bar ---------------------------------------------------------------------------------------

Money TKDPAMP::SaldoAnticips() const
{
    const int p = TextAEnter(Codi->text().trimmed());
    if (p <= 0 || fVista != tvNormal || fEstatP == tKDPAMPEstat::Buit)
        return Money();
    try {
        return fB.SaldoAnticipsCorregit(p, fReixa, fRefs);
    } catch (const std::exception&) {
        return Money();
    }
}

// The first non-empty unpaid receipt of code "0000" (the one advances are applied to).
int TKDPAMP::FilaSenseCobrar() const
{
    for (int i = 0; i < fReixa.size(); ++i)
        if (!FilaBuida(fReixa[i], fVista) && TextAMoneda(fReixa[i][cPagat]).isZero() &&
            fReixa[i][cRemesa].trimmed() == QLatin1String("0000"))
            return i;
    return -1;
}

TKDPAMP::tBoto TKDPAMP::Boto(const QString& n) const
{
    tBoto b;
    const bool remeses = PageControl && PageControl->currentWidget() == PaginaRemeses;
    const bool acces = NivellAccesOperacio(OperacioPagaments) != AcNingun;
    const bool total = AccesTotal();
    const int fila = Reixa ? Reixa->currentRow() : -1;
    const int col = Reixa ? Reixa->currentColumn() : -1;
    const tKDPAMPFila* f = fila >= 0 && fila < fReixa.size() ? &fReixa[fila] : nullptr;
    const bool botons = fPosicioP == tKDPAMPPosicio::Botons;
    const bool reixa = fPosicioP == tKDPAMPPosicio::Reixa;
    const bool ambCodi = Codi && !Codi->text().trimmed().isEmpty();
    const bool noPagada = f && !FilaBuida(*f, fVista) && TextAMoneda((*f)[cPagat]).isZero();
    if (remeses) {
        if (n == QLatin1String("Boto2LinA")) {
            b.Caption = 41011;
            b.Actiu = DBGridRemeses && DBGridRemeses->ColumnaActiva() <= 0 && NivellAccesOperacio(41011) > AcNomesAlta;
        } else if (n == QLatin1String("Boto2LinB")) {
            b.Caption = 41014;
            b.Actiu = NivellAccesOperacio(41014) > AcNomesAlta;
        } else if (n == QLatin1String("Boto2LinC")) {
            b.Caption = 41013;
            b.Actiu = NivellAccesOperacio(41013) > AcNomesAlta;
        } else if (n == QLatin1String("Boto2LinD") || n == QLatin1String("Boto2LinE")) {
            b.Visible = false;
        } else if (n == QLatin1String("BotoF2")) {
            b.Actiu = acces && DBGridRemeses && DBGridRemeses->TeDades();
        } else if (n == QLatin1String("BotoF3") || n == QLatin1String("BotoINT") || n == QLatin1String("BotoESC")) {
            b.Actiu = true;
        } else if (n == QLatin1String("BotoF4")) {
            b.Actiu = NivellAccesOperacio(21012) != AcNingun;
        } else {
            b.Actiu = false;
        }
        return b;
    }
    if (n == QLatin1String("Boto2LinA")) {
        if (reixa && col == cImport && fVista == tvNormal && noPagada && (*f)[cRemesa] != QLatin1String("AAAA")) {
            Money suma;
            for (const tKDPAMPFila& r : fReixa)
                suma += TextAMoneda(r[cImport]);
            b.Caption = 41017;
            b.Actiu = suma != TextAMoneda(ImportFactura->text());
        } else if (fPosicioP == tKDPAMPPosicio::Factura && ambCodi) {
            b.Caption = 41015;
            b.Actiu = true;
        } else if (botons && fVista == tvAnticips && total) {
            b.Caption = 41019;
            b.Actiu = fEstatP != tKDPAMPEstat::Buit;
        } else {
            b.Caption = 41016;
            b.Actiu = botons && fRebutsActualitzables && fEstatP == tKDPAMPEstat::Mostra;
        }
    } else if (n == QLatin1String("Boto2LinB")) {
        if (fVista == tvNormal && (botons || (reixa && col == cLinia)) && fEstatP != tKDPAMPEstat::Buit) {
            b.Caption = 41018;
            b.Actiu = total && (botons ? FilaSenseCobrar() >= 0 : noPagada) && SaldoAnticips() > Money();
        } else {
            b.Caption = 41006;
            b.Actiu = ambCodi && (fPosicioP == tKDPAMPPosicio::Serie || fPosicioP == tKDPAMPPosicio::Factura ||
                                  fPosicioP == tKDPAMPPosicio::Codi) &&
                      fEstatP == tKDPAMPEstat::Buit;
        }
    } else if (n == QLatin1String("Boto2LinC")) {
        b.Caption = 41007;
        b.Actiu = reixa && col == cPagat && fVista == tvNormal && f && !FilaBuida(*f, fVista) &&
                  (*f)[cRemesa] != QLatin1String("AAAA") && total;
    } else if (n == QLatin1String("Boto2LinD")) {
        const bool paga = fVista == tvNormal
                              ? ((reixa && (col == cLinia || col == cPagat) && noPagada) ||
                                 (botons && FilaSenseCobrar() >= 0))
                              : (f && !TextAMoneda((*f)[cImport]).isZero() && !(*f)[cRemesa].startsWith("00"));
        const bool retorna = fVista == tvAnticips && f && !TextAMoneda((*f)[cPagat]).isZero();
        b.Caption = retorna ? 41020 : 41012;
        b.Actiu = total && paga && fEstatP != tKDPAMPEstat::Buit;
    } else if (n == QLatin1String("Boto2LinE")) {
        // In the advances view only a paid advance carries the mark.
        const bool anticipPagat = f && !TextAMoneda((*f)[cImport]).isZero() && !TextAMoneda((*f)[cPagat]).isZero();
        b.Caption = f && (*f)[cStatus].trimmed() != QLatin1String("0") ? 41009 : 41010;
        b.Actiu = reixa && col == cLinia && f && !FilaBuida(*f, fVista) && total &&
                  (fVista == tvNormal || anticipPagat);
    } else if (n == QLatin1String("BotoANTERIOR")) {
        b.Actiu = fVista == tvNormal && botons && fEstatP == tKDPAMPEstat::Mostra && !fPrimerRegistreFlag;
    } else if (n == QLatin1String("BotoSEGUENT")) {
        b.Actiu = fVista == tvNormal && botons && fEstatP == tKDPAMPEstat::Mostra && !fUltimRegistreFlag;
    } else if (n == QLatin1String("BotoINS")) {
        const bool enganxa = reixa && col == cLinia && PotModificar() &&
                             tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREC);
        b.Caption = enganxa ? 19303 : 19302;
        b.Actiu = enganxa || (botons && !fReixa.isEmpty());
    } else if (n == QLatin1String("BotoSUP")) {
        b.Actiu = (botons && fEstatP == tKDPAMPEstat::Mostra && PotModificar()) ||
                  (Reixa && Reixa->selectedRanges().size() > 0 && reixa);
    } else if (n == QLatin1String("BotoINI")) {
        b.Actiu = !botons || total;
    } else if (n == QLatin1String("BotoFIN")) {
        b.Actiu = fPosicioP == tKDPAMPPosicio::Factura || reixa || fPosicioP == tKDPAMPPosicio::Recepcio ||
                  fPosicioP == tKDPAMPPosicio::Serie || (botons && acces);
    } else if (n == QLatin1String("BotoINT")) {
        b.Actiu = botons || fEstatP == tKDPAMPEstat::Buit;
    } else if (n == QLatin1String("BotoESC")) {
        b.Actiu = fPosicioP == tKDPAMPPosicio::Codi || botons;
    } else if (n == QLatin1String("BotoF2") && fPosicioP == tKDPAMPPosicio::Codi) {
        b.Caption = 41078;
        b.Actiu = acces;
    } else if (n == QLatin1String("BotoF2")) {
        // At the button bar with a record: the receipts shown go out by correspondence.
        b.Actiu = botons && fEstatP == tKDPAMPEstat::Mostra && acces;
    } else if (n == QLatin1String("BotoF3")) {
        b.Actiu = false;
    } else if (n == QLatin1String("BotoF4")) {
        b.Actiu = (fPosicioP == tKDPAMPPosicio::Codi && NivellAccesOperacio(21012) != AcNingun);
    }
    return b;
}

int TKDPAMP::CaptionBoto(const QString& parNom) const
{
    const tBoto b = Boto(parNom);
    return b.Visible && b.Actiu ? b.Caption : 0;
}

void TKDPAMP::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    if (!Reixa)
        return;
    const std::pair<const char*, tControlsAModificar> mapa[] = {
        {"Boto2LinA", tBoto2LinA},  {"Boto2LinB", tBoto2LinB},     {"Boto2LinC", tBoto2LinC},
        {"Boto2LinD", tBoto2LinD},  {"BotoF2", tBotoF2},           {"BotoF3", tBotoF3},
        {"BotoF4", tBotoF4},        {"BotoANTERIOR", tBotoANT},    {"BotoSEGUENT", tBotoSIG},
        {"BotoINS", tBotoINS},      {"BotoSUP", tBotoSUP},         {"BotoINI", tBotoINI},
        {"BotoFIN", tBotoFIN},      {"BotoINT", tBotoINT},         {"BotoESC", tBotoESC}};
    for (const auto& [nom, control] : mapa) {
        const tBoto b = Boto(QString::fromLatin1(nom));
        m[control].pVisible = b.Visible;
        m[control].pEnabled = b.Actiu;
        if (b.Caption)
            m[control].pTag = b.Caption;
    }
    m[tBotoF1].pVisible = false;
    if (PageControl && PageControl->currentWidget() == PaginaRemeses && DBGridRemeses)
        m[tBotoF3].pTag = DBGridRemeses->EstaBuscant() ? 5006 : 5036;
    // At the supplier code F2 opens the supplier file as its menu entry does.
    const bool fitxaProveidor = PageControl && PageControl->currentWidget() != PaginaRemeses &&
                                fPosicioP == tKDPAMPPosicio::Codi;
    m[tBotoF2].pEnllac = fitxaProveidor ? OperacioProveidors : 0;
    const tBoto marca = Boto(QStringLiteral("Boto2LinE"));
    PosaBotoMarcaComptable(this, marca.Visible, marca.Actiu, marca.Caption,
                           marca.Caption == 41009 ? Tx(41009, "Desmarcar contabilizado")
                                                  : Tx(41010, "Marcar contabilizado"));
}

// --- Buttons -----------------------------------------------------------------------------------

void TKDPAMP::BotoFINClick()
{
    if (fEstatP == tKDPAMPEstat::Alta || fEstatP == tKDPAMPEstat::Modificant) {
        const int repetida = LiniaRepetida(fReixa);
        if (repetida >= 0) {
            Missatge(41077, QString(), 0, 41000);
            VesACella(repetida, cLinia);
            return;
        }
        const int fila = Reixa->currentRow();
        if (fila >= 0 && fila < fReixa.size()) {
            bool buida = true;
            for (int c = cRemesa; c <= cPagat; ++c)
                buida = buida && fReixa[fila][c].trimmed().isEmpty();
            if (buida)
                fReixa[fila][cVenciment].clear();
        }
        if (GravaRebuts()) {
            Reixa->setCurrentCell(-1, -1);
            PosaPosicio(tKDPAMPPosicio::Botons);
            BotoINT->setFocus();
        }
        return;
    }
    if (fEstatP == tKDPAMPEstat::Mostra) {
        ImprimeixXecs(tKDModeImpressioXecs::Dialeg);
        return;
    }
    // From the header: the last record of the supplier, else of the series.
    const bool ambCodi = !Codi->text().trimmed().isEmpty();
    if (ambCodi) {
        NumeroFactura->clear();
        NumeroRecepcio->clear();
    }
    fB.AssignarBackEndOrdre(ambCodi ? toc_Proveidor : toc_Serie);
    Mou(tKDPAMPMoviment::Ultim);
    if (fEstatP == tKDPAMPEstat::Mostra)
        fUltimRegistreFlag = true;
}

void TKDPAMP::BotoINIClick()
{
    fPolsatBotoINI = true;
    const auto fi = qScopeGuard([this] { fPolsatBotoINI = false; });
    if (fPosicioP == tKDPAMPPosicio::Botons && fEstatP != tKDPAMPEstat::Buit && PotModificar()) {
        PosaPosicio(tKDPAMPPosicio::Reixa);
        VesACella(0, cLinia);
        return;
    }
    PosaTotEnBlanc();
}

void TKDPAMP::BotoINTClick()
{
    PosaTotEnBlanc();
    if (!fCalTornarAAltreManteniment)
        return;
    const QString nom = fSCridatDesdeAltraManteniment;
    fCalTornarAAltreManteniment = false;
    fSCridatDesdeAltraManteniment.clear();
    if (QMdiArea* area = AreaMDI())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget() != this && sub->widget()->objectName() == nom) {
                area->setActiveSubWindow(sub);
                return;
            }
}

void TKDPAMP::BotoANTERIORClick() { Mou(tKDPAMPMoviment::Anterior); }
void TKDPAMP::BotoSEGUENTClick() { Mou(tKDPAMPMoviment::Seguent); }

void TKDPAMP::BotoSUPClick()
{
    QList<int> seleccionades;
    for (const QTableWidgetSelectionRange& s : Reixa->selectedRanges())
        if (s.columnCount() == NombreColumnes || s.rowCount() > 1)
            for (int r = s.topRow(); r <= s.bottomRow(); ++r)
                if (r < fReixa.size() && !seleccionades.contains(r))
                    seleccionades << r;
    if (!seleccionades.isEmpty()) {
        // The rows go from the grid; the save stores what is left with its effect.
        std::sort(seleccionades.begin(), seleccionades.end(), std::greater<>());
        for (int r : seleccionades)
            fReixa.removeAt(r);
        PosaEstat(fEstatP == tKDPAMPEstat::Alta ? tKDPAMPEstat::Alta : tKDPAMPEstat::Modificant);
        Reixa->clearSelection();
        Pinta();
        return;
    }
    if (Missatge(1902, QString(), mbOK | mbCancel, 41000) != mrOk)
        return;
    fB.AssignarBackEndOrdre(fVista == tvAnticips ? toc_ProveidorAnticips : toc_SerieRecepcioDataRecepcio);
    QString error;
    if (!fB.EsborraRebuts(Capcalera(), error)) {
        MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    PosaTotEnBlanc();
}

void TKDPAMP::BotoINSClick()
{
    const tBoto b = Boto(QStringLiteral("BotoINS"));
    if (!b.Actiu)
        return;
    if (b.Caption == 19303) {
        const QList<QStringList> linies = LlegeixPagamentsPortapapers();
        if (linies.isEmpty())
            return;
        const int seguent = EnganxaRebuts(fReixa, std::max(0, Reixa->currentRow()), linies, Context());
        if (seguent < 0)
            return;
        PosaEstat(fEstatP == tKDPAMPEstat::Alta ? tKDPAMPEstat::Alta : tKDPAMPEstat::Modificant);
        Pinta();
        VesACella(std::min(seguent, int(fReixa.size()) - 1), cLinia);
        return;
    }
    QList<int> files;
    for (const QTableWidgetSelectionRange& s : Reixa->selectedRanges())
        for (int r = s.topRow(); r <= s.bottomRow(); ++r)
            if (r < fReixa.size() && !files.contains(r))
                files << r;
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        for (int r = 0; r < fReixa.size(); ++r)
            files << r;
    try {
        EscriuPagamentsPortapapers(fReixa, files);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    RefrescaBotonsSegonsPosicio();
}

tKDImpressioXecs TKDPAMP::XecsMostrats() const
{
    tKDImpressioXecs x;
    x.Proveidor = Codi->text().trimmed();
    x.NomProveidor = NomProveidor->text().trimmed();
    if (fVista == tvAnticips) {
        for (const tKDPAMPFila& f : fReixa)
            if (!FilaBuida(f, fVista))
                ++x.Anticips;
    } else {
        x.Serie = Serie->text().trimmed();
        x.NumeroRecepcio = NumeroRecepcio->text().trimmed();
    }
    x.IdiomaProveidor = tKDPACC_B::IdiomaProveidor(nullptr, x.Proveidor.toLongLong());
    return x;
}

void TKDPAMP::ImprimeixXecs(tKDModeImpressioXecs parMode)
{
    if (OnImprimeixXecs) {
        OnImprimeixXecs(XecsMostrats(), parMode);
        return;
    }
    MostraImpressioXecs(XecsMostrats(), parMode, windowTitle());
}

void TKDPAMP::BotoF4Click()
{
    // With a record shown: its cheques or notes; otherwise the payment reports.
    const bool remeses = PageControl && PageControl->currentWidget() == PaginaRemeses;
    if (!remeses && fEstatP == tKDPAMPEstat::Mostra) {
        ImprimeixXecs(tKDModeImpressioXecs::Dialeg);
        return;
    }
    if (NivellAccesOperacio(21012) != AcNingun)
        MostraInformesPagaments();
}

void TKDPAMP::Boto2LinAClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        if (MostraCanviRemesa(QStringLiteral("P")) == 1)
            RefrescaRemeses();
        return;
    }
    const tBoto a = Boto(QStringLiteral("Boto2LinA"));
    if (!a.Actiu)
        return;
    const int fila = Reixa->currentRow();
    switch (a.Caption) {
    case 41017:
        if (AjustaAFactura(fReixa, fila, TextAMoneda(ImportFactura->text()))) {
            if (fEstatP == tKDPAMPEstat::Mostra)
                PosaEstat(tKDPAMPEstat::Modificant);
            Pinta();
        }
        return;
    case 41015: {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Tipus"), 0);
        o.fPosaValorOpcio(QStringLiteral("NumeroProveidor"), Codi->text().trimmed());
        o.fPosaValorOpcio(QStringLiteral("NomProveidor"), NomProveidor->text());
        o.fPosaValorOpcio(QStringLiteral("Serie"), Serie->text().trimmed());
        o.fPosaValorOpcio(QStringLiteral("Acompte"),
                          QVariant::fromValue(fRefs.ImportSaldatAmbAnticipsInicial -
                                              tKDPAMP_B::ImportAplicatAnticips(fReixa)));
        if (MostraRebutsPendents(o) == 1) {
            const QString serie = o.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
            const QString numero = o.fBuscaValorOpcio(QStringLiteral("NumeroFactura")).toString().trimmed();
            if (!serie.isEmpty() && !numero.isEmpty()) {
                Codi->clear();
                Serie->setText(serie);
                NumeroRecepcio->setText(numero);
                RecepcioEnter();
                return;
            }
        }
        Codi->setFocus();
        return;
    }
    case 41019:
        if (fReixa.isEmpty() || !fReixa.last()[cLinia].trimmed().isEmpty()) {
            fReixa << FilaBuidaPAMP();
            NovaFila(fReixa, int(fReixa.size()) - 1, Context());
        }
        PosaEstat(tKDPAMPEstat::Modificant);
        Pinta();
        VesACella(int(fReixa.size()) - 1, cLinia);
        return;
    case 41016: {
        // Regenerate from the payment terms in one transaction; a failure keeps the old receipts.
        tKDPAMPCapcalera cap = Capcalera();
        QString error;
        if (!fB.RegeneraRebuts(cap, fReixa, fRefs, error)) {
            MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
            return;
        }
        PosaCapcalera(cap);
        fRebutsActualitzables = false;
        PosaEstat(tKDPAMPEstat::Mostra);
        Pinta();
        PosaPosicio(tKDPAMPPosicio::Botons);
        return;
    }
    default:
        return;
    }
}

void TKDPAMP::Boto2LinBClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        // The payment reports with the remittance's transfer file shown.
        MostraInformesPagaments(QStringLiteral("TKDPAGRF"));
        return;
    }
    const tBoto b = Boto(QStringLiteral("Boto2LinB"));
    if (!b.Actiu)
        return;
    if (b.Caption == 41006) {
        const QString p = Codi->text().trimmed();
        PosaTotEnBlanc();
        Codi->setText(p);
        CarregaAnticips(p);
        return;
    }
    const bool desDeBotons = fPosicioP == tKDPAMPPosicio::Botons;
    const int fila = desDeBotons ? FilaSenseCobrar() : Reixa->currentRow();
    if (!AplicaAnticipsARebut(fReixa, fila, SaldoAnticips(), Context()))
        return;
    fRebutsActualitzables = false;
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    Pinta();
    if (desDeBotons && GravaRebuts()) {
        PosaPosicio(tKDPAMPPosicio::Botons);
        BotoINT->setFocus();
    }
}

void TKDPAMP::Boto2LinCClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        if (DBGridRemeses)
            DBGridRemeses->setFocus();
        if (MostraRemesaCobrada(QStringLiteral("P")) == 1)
            RefrescaRemeses();
        if (DBGridRemeses)
            DBGridRemeses->setFocus();
        return;
    }
    if (!Boto(QStringLiteral("Boto2LinC")).Actiu)
        return;
    // The paid amount typed closes the receipt without a split: leaving the cell commits the
    // open editor, whose check then rounds the receipt off instead of splitting it.
    fArrodoniment = true;
    const int fila = Reixa->currentRow();
    Reixa->setCurrentCell(fila, cLinia);
    if (fArrodoniment && fila >= 0 && fila < fReixa.size()) {
        const Money pagat = TextAMoneda(fReixa[fila][cPagat]);
        fArrodoniment = false;
        if (pagat.isZero() || pagat == TextAMoneda(fReixa[fila][cImport]))
            return;
        Arrodoneix(fReixa, fila, Context());
        if (fEstatP == tKDPAMPEstat::Mostra)
            PosaEstat(tKDPAMPEstat::Modificant);
        Pinta();
    }
}

void TKDPAMP::Boto2LinDClick()
{
    const tBoto d = Boto(QStringLiteral("Boto2LinD"));
    if (!d.Actiu)
        return;
    const bool desDeBotons = fPosicioP == tKDPAMPPosicio::Botons;
    int fila = Reixa->currentRow();
    if (fVista == tvNormal) {
        if (desDeBotons)
            fila = FilaSenseCobrar();
        if (fila < 0 || fila >= fReixa.size())
            return;
        PagaRebut(fReixa, fila, Context());
        fRebutsActualitzables = false;
    } else if (d.Caption == 41020) {
        RetornaAnticip(fReixa, fila, Context());
    } else {
        PagaAnticip(fReixa, fila, Context());
    }
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    Pinta();
    if (desDeBotons && GravaRebuts()) {
        PosaPosicio(tKDPAMPPosicio::Botons);
        BotoINT->setFocus();
    } else if (!desDeBotons) {
        VesACella(fila, cLinia);
    }
}

void TKDPAMP::Boto2LinEClick()
{
    if (!Boto(QStringLiteral("Boto2LinE")).Actiu)
        return;
    const int fila = Reixa->currentRow();
    fReixa[fila][cStatus] = MarcaComptableCanviada(fReixa[fila][cStatus]);
    fReixa[fila][cUsuari] = Context().Usuari;
    if (fEstatP == tKDPAMPEstat::Mostra)
        PosaEstat(tKDPAMPEstat::Modificant);
    Pinta();
}

// --- Remittances page --------------------------------------------------------------------------

void TKDPAMP::PreparaGridRemeses()
{
    auto* l = new QVBoxLayout(PaginaRemeses);
    auto* titol = new QLabel(Tx(41057, "Recibos pendientes de pago"));
    titol->setObjectName(QStringLiteral("TitolRemeses"));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    QPalette pal = titol->palette();
    pal.setColor(QPalette::WindowText, ColorBGR(kColorMarcs));
    titol->setPalette(pal);
    l->addWidget(titol);
    DBGridRemeses = new tZ72DBGrid(PaginaRemeses);
    DBGridRemeses->setObjectName(QStringLiteral("DBGridRemeses"));
    DBGridRemeses->setProperty("HelpContext", 23300);
    l->addWidget(DBGridRemeses, 1);
    static const char* const kCamps[] = {"R_REM_BCO", "*R_SERIE", "R_NUM_FAC", "R_FECH_FCO", "R_LINEA",    "R_VEN_REC",
                                         "*R_NUM_PRO", "R_NOM_PRO", "R_IMP_REC", "R_SERIE",   "R_NUM_PRO", "R_FECH_FAC"};
    DBGridRemeses->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                    const QVariantList&) {
        p.CampTaula = QString::fromLatin1(kCamps[std::clamp(col, 0, 11)]);
        p.Editable = false;
        p.Visible = col < 9;
        switch (col) {
        case 0:
            p.TitolText = Tx(41045, "Remesa");
            p.Longitud = 4;
            p.AmpladaPixelsForcada = 49;
            p.Editable = PotModificar();
            break;
        case 1:
            p.TitolText = Tx(41046, "Serie");
            p.Longitud = 3;
            break;
        case 2:
            p.TitolText = Tx(41079, "Recepción");
            p.Tipus = tNumeric;
            p.Longitud = 7;
            break;
        case 3:
            p.TitolText = Tx(41047, "Fecha Fra.");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 4:
            p.TitolText = Tx(41048, "Recibo");
            p.Tipus = tNumericPositiu;
            p.Longitud = 4;
            break;
        case 5:
            p.TitolText = Tx(41049, "Vencimiento");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 6:
            p.TitolText = Tx(41050, "Proveedor");
            p.Longitud = 7;
            break;
        case 7:
            p.TitolText = Tx(41051, "Nombre");
            p.AmpladaAutomatica = true;
            break;
        case 8:
            p.TitolText = Tx(41052, "Importe");
            p.Tipus = tMoneda;
            p.AmpladaPixelsForcada = 112;
            break;
        default:
            break;
        }
    };
    DBGridRemeses->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        const QString serie = v.value(9).toString().trimmed();
        if (col == 1)
            text = serie == QLatin1String("*") ? Tx(41556, "Anticipo").left(3) : serie;
        else if (col == 6)
            text = (serie == QLatin1String("_") ? QStringLiteral("-") : QString()) +
                   QString::number(v.value(10).toLongLong());
    };
    DBGridRemeses->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
    DBGridRemeses->SetOpcions(todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes);
    DBGridRemeses->SetColor(kColorMarcs);
    DBGridRemeses->FiltreAfegit = QStringLiteral(
        "(R_IMP_PAG = 0) AND (R_IMP_REC <> 0) AND ((R_SERIE <> '*') OR ((R_SERIE = '*') AND (R_REM_BCO <> '0000')))");
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(DBGridRemeses);
    // The page lists unpaid receipts only, so a code typed here is four digits (codes beginning
    // "AA" belong to paid receipts), as in the receipts grid.
    DBGridRemeses->OnShowEditor = [this](tZ72DBGrid*, tZ72InplaceDBEdit* parEdit) {
        if (!parEdit)
            return;
        parEdit->ValidacioReferenciadaPerCamp = [this](const QString&, bool parNomesExpressio, QString&,
                                                       QString& parValor, bool parMissatges) {
            if (parNomesExpressio || DBGridRemeses->ColumnaActiva() != 0)
                return true;
            parValor = parValor.trimmed().toUpper();
            if (RemesaValida(parValor, tvNormal, false))
                return true;
            if (parMissatges)
                Missatge(41569, QString(), 0, 41000);
            return false;
        };
    };
}

void TKDPAMP::RefrescaRemeses()
{
    if (!DBGridRemeses || !DBGridRemeses->Active())
        return;
    DBGridRemeses->SetActive(false);
    DBGridRemeses->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::CanviPagina(int parPagina)
{
    if (parPagina == 1) {
        if (!DBGridRemeses->Active() && ExisteixGLOB() && GLOB().ThreadPrincipal) {
            DBGridRemeses->SetConnection(&GLOB().ThreadPrincipal->ConnexioEmpresa());
            DBGridRemeses->SetNomTaula(QStringLiteral("KDREC"));
            DBGridRemeses->SetKeyFieldNames(QStringLiteral("R_SERIE;R_NUM_FAC;R_LINEA;R_FECH_FAC;R_NUM_PRO"));
            DBGridRemeses->SetColCount(12);
            DBGridRemeses->AplicaColWidthsiTitols(-1);
            DBGridRemeses->SetColumnesOrdenades(QStringLiteral("0,5"));
            DBGridRemeses->SetActive(true);
        } else {
            RefrescaRemeses();
        }
        fPaginaAnterior = 1;
        fPosicioP = tKDPAMPPosicio::Botons;
        RefrescaBotonsSegonsPosicio();
        DBGridRemeses->setFocus();
        return;
    }
    if (fPaginaAnterior == 1) {
        fPaginaAnterior = 0;
        fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
        if (fMatriuClaus.size() == 3) {
            const QStringList clau = fMatriuClaus;
            fMatriuClaus.clear();
            if (clau[0] == QLatin1String("*")) {
                Codi->setText(clau[1]);
                CarregaAnticips(clau[1]);
            } else {
                PosicionarRebut(clau[0], clau[1], DataText(clau[2]));
            }
            PosaPosicio(tKDPAMPPosicio::Botons);
            return;
        }
        PosaTotEnBlanc();
        Codi->setFocus();
        return;
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDPAMP::AnotaClauRemesa()
{
    fMatriuClaus.clear();
    if (!DBGridRemeses || !DBGridRemeses->TeDades())
        return;
    const QString serie = DBGridRemeses->ObteValorDBFilaActiva(9).toString().trimmed();
    const QVariant numero = DBGridRemeses->ObteValorDBFilaActiva(2);
    const QVariant proveidor = DBGridRemeses->ObteValorDBFilaActiva(10);
    const QVariant data = DBGridRemeses->ObteValorDBFilaActiva(11);
    if (serie.isEmpty() || numero.isNull())
        return;
    const QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    if (serie == QLatin1String("*"))
        fMatriuClaus = {serie, QString::number(proveidor.toLongLong()), FormataDataCurta(d)};
    else
        fMatriuClaus = {serie, QString::number(numero.toLongLong()), FormataDataCurta(d)};
}

void TKDPAMP::BotoF2Click()
{
    if (PageControl->currentWidget() != PaginaRemeses) {
        // At the supplier code the supplier file opens on the supplier typed.
        if (fPosicioP == tKDPAMPPosicio::Codi && Boto(QStringLiteral("BotoF2")).Actiu)
            TKDPRMF::KDMostraProveidor(Codi->text());
        else if (fPosicioP == tKDPAMPPosicio::Botons && fEstatP == tKDPAMPEstat::Mostra &&
                 NivellAccesOperacio(OperacioPagaments) != AcNingun) {
            ImprimeixXecs(tKDModeImpressioXecs::Correspondencia);
            BotoF2->SetTagNumEnllac(0);
        }
        return;
    }
    AnotaClauRemesa();
    if (fMatriuClaus.size() != 3)
        return;
    fPaginaAnterior = 1;
    PageControl->setCurrentWidget(Mant);
}

void TKDPAMP::BotoF3Click()
{
    if (PageControl->currentWidget() != PaginaRemeses)
        return;
    if (DBGridRemeses->EstaBuscant()) {
        DBGridRemeses->CancelaBusqueda();
    } else if (DBGridRemeses->TeDades()) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("captionfinestra"), 41000);
        o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
        DBGridRemeses->IniciaBusqueda(o);
    }
    RefrescaBotonsSegonsPosicio();
    DBGridRemeses->setFocus();
}

// --- Openers -----------------------------------------------------------------------------------

void TKDPAMP::KDPAMostraPagaments(const QString& parSerie, int parRecepcio, const QDate& parDataRecepcio,
                                  int parProveidor, bool parCalTornarAAltreManteniment)
{
    if (NivellAccesOperacio(OperacioPagaments) == AcNingun)
        return;
    if (KDPAMP && KDPAMP->EstatPagaments() != tKDPAMPEstat::Buit && KDPAMP->fPosicioP != tKDPAMPPosicio::Botons) {
        // Its edit is not disturbed.
        QApplication::beep();
        MostraPagaments();
        return;
    }
    QMdiArea* area = AreaMDI();
    QMdiSubWindow* actiu = area ? area->activeSubWindow() : nullptr;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NumeroFinestra"), 1);
    ObreFinestraMDIAmbOpcions(KDPAMP, OperacioPagaments, opcions);
    if (!KDPAMP)
        return;
    KDPAMP->PageControl->setCurrentWidget(KDPAMP->Mant);
    if (KDPAMP->EstatPagaments() != tKDPAMPEstat::Buit)
        KDPAMP->PosaTotEnBlanc();
    if (parSerie == QLatin1String("*")) {
        KDPAMP->Codi->setText(QString::number(parProveidor));
        KDPAMP->CarregaAnticips(QString::number(parProveidor));
    } else {
        KDPAMP->fB.AssignarBackEndOrdre(toc_SerieRecepcioDataRecepcio);
        if (!KDPAMP->PosicionarRebut(parSerie, QString::number(parRecepcio), parDataRecepcio)) {
            KDPAMP->Serie->setText(parSerie);
            KDPAMP->NumeroRecepcio->setText(QString::number(parRecepcio));
            KDPAMP->RecepcioEnter();
        }
    }
    if (actiu && actiu->widget() != KDPAMP) {
        KDPAMP->fSCridatDesdeAltraManteniment = actiu->widget() ? actiu->widget()->objectName() : QString();
        KDPAMP->fCalTornarAAltreManteniment = parCalTornarAAltreManteniment;
    }
}

void MostraPagaments() { ObreFinestraMDI(KDPAMP, OperacioPagaments); }
