#include "KD.Operacions.Cobraments.h"

#include "KD.Informes.Cobraments.KDCBGR.h"
#include "KD.Informes.Cobraments.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OrdreGrid.h"
#include "KD.Operacions.Cobraments.Portapapers.h"
#include "KD.Operacions.MarcaComptable.h"
#include "KD.Operacions.RebutsPendents.h"
#include "KD.Informes.Cobraments.KDCBGR.h"
#include "KD.Tractaments.Remeses.Processos.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace kdcbmc;
using namespace kdcbmclinies;

TKDCBMC* KDCBMC = nullptr;

namespace {

constexpr int kColorMarcs = 358917;  // BGR: the sales green of frames and titles

// A language text, or the fixed Spanish text while the catalogue lacks it.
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

// Series "A" to "U" and "_".
bool SerieValida(const QString& s)
{
    if (s == QLatin1String("_"))
        return true;
    return s.size() == 1 && s.at(0) >= u'A' && s.at(0) <= u'U';
}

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
    Reixa = new QTableWidget(0, NombreColumnes);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Reixa->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    Reixa->setColumnHidden(cUsuari, true);
    Reixa->installEventFilter(this);
    l->addWidget(Reixa, 4, 0, 1, 6);
    l->setRowStretch(4, 1);
    l->setColumnStretch(5, 1);
    auto* peu = new QGridLayout;
    NomUsuari = new QLabel;
    NomUsuari->setObjectName(QStringLiteral("NomUsuari"));
    SumaImportVenciment = new QLabel;
    SumaImportVenciment->setObjectName(QStringLiteral("SumaImportVenciment"));
    SumaImportCobrat = new QLabel;
    SumaImportCobrat->setObjectName(QStringLiteral("SumaImportCobrat"));
    SumaImportPendent = new QLabel;
    SumaImportPendent->setObjectName(QStringLiteral("SumaImportPendent"));
    for (QLabel* s : {SumaImportVenciment, SumaImportCobrat, SumaImportPendent}) {
        s->setFont(negreta);
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s->setMinimumWidth(90);
    }
    peu->addWidget(NomUsuari, 0, 0);
    peu->addWidget(new QLabel(Tx(41546, "Suma Importes")), 0, 1);
    peu->addWidget(SumaImportVenciment, 0, 2);
    peu->addWidget(SumaImportCobrat, 0, 3);
    peu->addWidget(new QLabel(Tx(41547, "Importe Pendiente")), 0, 4);
    peu->addWidget(SumaImportPendent, 0, 5);
    peu->setColumnStretch(0, 1);
    l->addLayout(peu, 5, 0, 1, 6);
    AvisGravacio = new QLabel;
    AvisGravacio->setObjectName(QStringLiteral("AvisGravacio"));
    AvisGravacio->setFont(negreta);
    AvisGravacio->setPalette(titol);
    l->addWidget(AvisGravacio, 6, 0, 1, 6);

    connect(Codi, &QLineEdit::returnPressed, this, [this] { ClientEnter(); });
    connect(Serie, &QLineEdit::returnPressed, this, [this] {
        Serie->setText(Serie->text().toUpper());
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
    fB.AssignarBackEndColumaImportPendent(cPendent);
    resize(AmpladaEstandard + 100, 560);
    CarregaIdioma();
    PosaTotEnBlanc();
}

void TKDCBMC::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    if (PageControl && BotoESC)
        PageControl->setGeometry(6, 6, width() - 12, std::max(120, Boto2LinA->y() - 12));
    ColocaBotoMarcaComptable(this);
}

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

int TKDCBMC::Missatge(int parId, const QString& parDefecte, int parBotons)
{
    QString t = Tx(parId, parDefecte.toUtf8().constData());
    t.replace(QLatin1String("%s"), QStringLiteral("U"));
    return MostraMissatge(t, parBotons ? mtConfirmation : mtInformation, parBotons ? parBotons : mbOK, 0,
                          Tx(41500, "Gestión de Cobros"), parBotons ? bdNo : bdAceptar);
}

void TKDCBMC::ObraTaules()
{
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

void TKDCBMC::VesACella(int parFila, int parCol)
{
    Reixa->setFocus();
    Reixa->setCurrentCell(parFila, parCol);
    PosaPosicio(tKDCBMCPosicio::Reixa);
}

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

void TKDCBMC::Pinta()
{
    fPintant = true;
    const bool editable = PotModificar() && fEstatC != tKDCBMCEstat::Buit;
    // The amount is typed only for receipts without invoice; otherwise it is the invoice's.
    ImportFactura->setReadOnly(!(editable && SenseFactura()));
    const int files = int(fReixa.size()) + (editable ? 1 : 0);
    const int fila = Reixa->currentRow();
    const int col = Reixa->currentColumn();
    Reixa->setRowCount(files);
    const QColor inactiu = palette().color(QPalette::Disabled, QPalette::Base).darker(105);
    for (int r = 0; r < files; ++r) {
        const tKDCBMCFila* f = r < fReixa.size() ? &fReixa[r] : nullptr;
        for (int c = 0; c < NombreColumnes; ++c) {
            QTableWidgetItem* it = Reixa->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                Reixa->setItem(r, c, it);
            }
            QString text = f ? (*f)[c] : QString();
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
    if (fila >= 0 && fila < files)
        Reixa->setCurrentCell(fila, std::max(0, col));
    fPintant = false;
    CalculaTotals();
    RefrescaBotonsSegonsPosicio();
}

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
    fEstatC = parEstat;
    switch (parEstat) {
    case tKDCBMCEstat::Buit:
        SetEstat(etBuit);
        break;
    case tKDCBMCEstat::Alta:
        SetEstat(etAlta);
        break;
    case tKDCBMCEstat::Modificant:
        SetEstat(etModificant);
        break;
    case tKDCBMCEstat::Mostra:
        SetEstat(etMostra);
        break;
    }
    // The remittances tab is entered only from an empty window.
    PageControl->setTabEnabled(1, parEstat == tKDCBMCEstat::Buit);
}

void TKDCBMC::PosaPosicio(tKDCBMCPosicio parPosicio)
{
    fPosicioC = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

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

bool TKDCBMC::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == Codi)
            PosaPosicio(tKDCBMCPosicio::Client);
        else if (o == Serie) {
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
            const int fila = Reixa->currentRow();
            const int col = Reixa->currentColumn();
            if (fila > 0 || col > 0)
                VesACella(col > 0 ? fila : fila - 1, col > 0 ? col - 1 : int(cDataRisc));
            return true;
        }
    }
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
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
            r == Qt::OtherFocusReason || r == Qt::ShortcutFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (SenseFactura() && !fDataValida && !fPolsatBotoINI)
                    DataFactura->setFocus();
            });
    }
    return tZ72FillaMDIF::eventFilter(o, e);
}

bool TKDCBMC::SenseFactura() const
{
    return fVista == tvNormal && fEstatC == tKDCBMCEstat::Alta && TextAEnter(NumeroFactura->text().trimmed()) < 0;
}

// --- Header keys -------------------------------------------------------------------------------

void TKDCBMC::ClientEnter()
{
    const int client = TextAEnter(Codi->text().trimmed());
    const QVariantMap c = client > 0 ? fB.ConsultaClient(client) : QVariantMap();
    // Customer, Enter, series, Enter, number, Enter: the series comes next, the customer's own
    // proposed and selected, so that Enter takes it and a letter typed replaces it.
    if (!c.isEmpty()) {
        NomClient->setText(TextV(c.value("C_EMPRESA")));
        if (!TextV(c.value("C_SER_FAC")).isEmpty())
            Serie->setText(TextV(c.value("C_SER_FAC")));
        fIBAN = TextV(c.value("C_IBAN_BCO"));
        fBIC = TextV(c.value("C_BIC_BCO"));
    }
    Serie->setFocus(Qt::TabFocusReason);
    Serie->selectAll();
}

void TKDCBMC::NumeroEnter()
{
    const QString serie = Serie->text().trimmed().toUpper();
    if (serie.isEmpty() || !SerieValida(serie)) {
        Missatge(41562, "La serie debe ser una letra entre A y %s.");
        Serie->setFocus();
        return;
    }
    if (NumeroFactura->text().trimmed().isEmpty()) {
        BotoFINClick();
        return;
    }
    const int numero = TextAEnter(NumeroFactura->text().trimmed());
    const int client = TextAEnter(Codi->text().trimmed());
    const QVariantMap rebut = client > 0 ? fB.ConsultaRebutPerClientSerieiNumero(client, serie, numero)
                                         : fB.ConsultaRebutPerSerieiNumero(serie, numero);
    QVariantMap fac;
    if (numero < 0 && rebut.isEmpty()) {
        if (!PotModificar()) {
            Missatge(41564, "No existe la factura.");
            return;
        }
        const QString pregunta = Tx(41564, "No existe la factura.") + u' ' +
                                 Tx(41567, "¿Desea crear recibos sin factura?");
        if (MostraMissatge(pregunta, mtConfirmation, mbYes | mbNo, 0, windowTitle(), bdNo) != mrYes)
            return;
        fReixa.clear();
        fDataValida = false;
        PosaEstat(tKDCBMCEstat::Alta);
        if (DataFactura->text().trimmed().isEmpty())
            DataFactura->setText(FormataDataCurta(DataTreball()));
        Pinta();
        DataFactura->setFocus();
        return;
    }
    if (numero > 0) {
        fac = fB.ConsultaFraPerSerieiFactura(serie, numero);
        if (fac.isEmpty()) {
            Missatge(41564, "No existe la factura.");
            return;
        }
        const int deLaFactura = fac.value("F_NUM_CLI").toInt();
        if (client > 0 && deLaFactura != client && !(serie == QLatin1String("_") && deLaFactura == 0)) {
            Missatge(41560, "La factura es de otro cliente.");
            return;
        }
    }
    // The header from the receipts found, else from the invoice.
    tKDCBMCCapcalera cap = Capcalera();
    cap.Serie = serie;
    if (!rebut.isEmpty()) {
        cap.Client = QString::number(rebut.value("R_NUM_CLI").toInt());
        cap.NomClient = TextV(rebut.value("R_NOM_CLI"));
        cap.Data = FormataDataCurta(rebut.value("R_FECH_FAC").toDate());
        cap.Total = MonedaAText(VariantAMoneda(rebut.value("R_TOT_FAC")));
        cap.FormaPagament = TextV(rebut.value("R_FOR_PAGO"));
        fRemesa = TextV(rebut.value("R_REM_BCO"));
    } else if (!fac.isEmpty()) {
        cap.Client = QString::number(fac.value("F_NUM_CLI").toInt());
        cap.NomClient = TextV(fac.value("F_NOM_CLPR"));
        cap.Data = FormataDataCurta(fac.value("F_FECH_FAC").toDate());
        cap.Total = MonedaAText(VariantAMoneda(fac.value("F_TOTAL")));
        cap.FormaPagament = TextV(fac.value("F_FOR_PAGO"));
        cap.DiaPagamentA = QString::number(fac.value("F_DIAPAGOA").toInt());
        cap.DiaPagamentB = QString::number(fac.value("F_DIAPAGOB").toInt());
        fRemesa = TextV(fac.value("F_REM_BCO"));
        fB.AssignarBackEndNumVenedor(fac.value("F_NUM_VEN").toInt());
        fB.AssignarBackEndNumSubcompte(TextV(fac.value("F_SBC_CLPR")));
    }
    PosaCapcalera(cap);
    const QVariantMap c = fB.ConsultaClient(TextAEnter(cap.Client));
    fIBAN = TextV(c.value("C_IBAN_BCO"));
    fBIC = TextV(c.value("C_BIC_BCO"));
    fB.AssignarBackEndOrdre(client > 0 ? toc_ClientSerieFacturaDataFactura : toc_SerieNumeroDataFactura);
    QDate data = DataText(cap.Data);
    if (!data.isValid())
        data = DataTreball();
    if (!PosicionarRebut(serie, QString::number(numero), data)) {
        PosaCapcalera(cap);
        fReixa.clear();
        PosaEstat(tKDCBMCEstat::Alta);
        Pinta();
        VesACella(0, cLinia);
    }
}

bool TKDCBMC::DataEnter()
{
    if (!SenseFactura())
        return true;
    fValidantData = true;
    const auto fi = qScopeGuard([this] { fValidantData = false; });
    fDataValida = true;
    QDate data = DataText(DataFactura->text());
    if (DataFactura->text().trimmed().isEmpty()) {
        data = DataTreball();
        DataFactura->setText(FormataDataCurta(data));
    }
    if (!data.isValid()) {
        fDataValida = false;
        QApplication::beep();
        DataFactura->setFocus();
        return false;
    }
    const QString serie = Serie->text().trimmed().toUpper();
    const int numero = TextAEnter(NumeroFactura->text().trimmed());
    // Receipts without invoice belong to an earlier year than any invoice of the series.
    const QVariantMap primera = fB.ConsultaSoftFraPerSerieiFactura(serie, 0);
    const QDate dataPrimera = primera.value("F_FECH_FAC").toDate();
    if (!primera.isEmpty() && dataPrimera.isValid() && data >= QDate(dataPrimera.year(), 1, 1)) {
        fDataValida = false;
        MostraMissatge(Tx(41566, "La fecha debe ser anterior al ") + QStringLiteral("01/01/") +
                           QString::number(dataPrimera.year()),
                       mtCustom, mbOK, 0, Tx(175, "Atención"), bdAceptar);
        DataFactura->setFocus();
        DataFactura->selectAll();
        return false;
    }
    if (!fB.ConsultaRebutsAnysAnteriorperSerieiFacturaiAny(serie, numero, data).isEmpty()) {
        const int r = MostraMissatge(Tx(41588, "Ya existen recibos de esta serie y número en este año."), mtCustom,
                                     mbOK | mbCancel, 0, Tx(175, "Atención"), bdAceptar);
        if (r == mrOk) {
            DataFactura->setFocus();
            DataFactura->selectAll();
        } else {
            PosaTotEnBlanc();
        }
        return false;
    }
    ImportFactura->setReadOnly(!PotModificar());
    ImportFactura->setFocus();
    ImportFactura->selectAll();
    return true;
}

void TKDCBMC::ImportEnter()
{
    if (!SenseFactura() || TextAMoneda(ImportFactura->text()).isZero())
        return;
    ImportFactura->setText(FormataImport(true, TextAMoneda(ImportFactura->text())));
    Pinta();
    VesACella(int(fReixa.size()), cLinia);
}

// --- Loading -----------------------------------------------------------------------------------

bool TKDCBMC::PosicionarRebut(const QString& parSerie, const QString& parNumeroFactura, const QDate& parData)
{
    const QString client = Codi->text().trimmed();
    const QString nom = NomClient->text();
    PageControl->setCurrentWidget(Mant);
    if (parSerie.trimmed().isEmpty() || parNumeroFactura.trimmed().isEmpty())
        return false;
    tKDCBMCCapcalera cap;
    cap.Serie = parSerie.trimmed();
    cap.Numero = parNumeroFactura.trimmed();
    cap.Data = FormataDataCurta(parData);
    if (fB.LlegirBackEndOrdre() == toc_ClientSerieFacturaDataFactura)
        cap.Client = client;
    tKDCBMCReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(tKDCBMCMoviment::IniciBusca, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat)
        return false;
    Q_UNUSED(nom);
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    Reixa->setCurrentCell(-1, -1);
    PosaPosicio(tKDCBMCPosicio::Botons);
    BotoINT->setFocus();
    return true;
}

void TKDCBMC::CarregaRebut()
{
    const tKDCBMCCarrega c = fB.CarregaRebut(Capcalera(), fReixa, fRefs);
    fRebutsActualitzables = PotModificar() && fVista == tvNormal && c.RebutsActualitzables;
}

bool TKDCBMC::CarregaAnticips(const QString& parClient)
{
    fVista = tvAnticips;
    fB.AssignarBackEndVista(tvAnticips);
    fB.AssignarBackEndOrdre(toc_ClientAnticips);
    CarregaIdioma();
    tKDCBMCCapcalera cap;
    cap.Client = parClient.trimmed();
    tKDCBMCReixa reixa;
    const QVariantMap c = fB.ConsultaClient(TextAEnter(cap.Client));
    const bool trobat = fB.Moure(tKDCBMCMoviment::Primer, cap, reixa);
    fReixa = trobat ? reixa : tKDCBMCReixa();
    if (!trobat)
        cap.NomClient = TextV(c.value("C_EMPRESA"));
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(trobat ? tKDCBMCEstat::Mostra : tKDCBMCEstat::Alta);
    Pinta();
    if (trobat)
        PosaPosicio(tKDCBMCPosicio::Botons);
    else
        VesACella(0, cLinia);
    return false;
}

void TKDCBMC::Mou(tKDCBMCMoviment parMoviment)
{
    tKDCBMCCapcalera cap = Capcalera();
    tKDCBMCReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(parMoviment, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    // At either end the shown receipts stay as they are.
    fPrimerRegistreFlag = !trobat && parMoviment == tKDCBMCMoviment::Anterior;
    fUltimRegistreFlag = !trobat && parMoviment == tKDCBMCMoviment::Seguent;
    if (!trobat) {
        QApplication::beep();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    fReixa = reixa;
    AvisGravacio->clear();
    PosaCapcalera(cap);
    CarregaRebut();
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    PosaPosicio(tKDCBMCPosicio::Botons);
}

// --- Saving ------------------------------------------------------------------------------------

bool TKDCBMC::GravaRebuts()
{
    tKDCBMCCapcalera cap = Capcalera();
    if (fVista == tvAnticips && cap.Client.isEmpty())
        return false;
    QString error;
    if (!fB.GravaRebuts(cap, fReixa, fRefs, fEstatC == tKDCBMCEstat::Alta, error)) {
        // The grid stays as the user left it, still in edit.
        MostraMissatge(Tx(41599, "No se han podido grabar los recibos.") + u'\n' + error, mtError, mbOK, 0,
                       windowTitle(), bdAceptar);
        return false;
    }
    PosaCapcalera(cap);
    fRebutsActualitzables = false;
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    return true;
}

// --- Grid --------------------------------------------------------------------------------------

void TKDCBMC::ReixaCellChanged(int parFila, int parCol)
{
    if (fPintant)
        return;
    QTableWidgetItem* it = Reixa->item(parFila, parCol);
    if (!it)
        return;
    QString text = it->text();
    tKDCBMCReixa r = fReixa;
    const tKDCBMCContextLinies ctx = Context();
    if (parFila >= r.size()) {
        r << FilaBuidaCBMC();
        NovaFila(r, int(r.size()) - 1, ctx);
    }
    bool ok = true;
    if (fEsperantImpagat && parCol == cCobrat && parFila == fFilaImpagat) {
        Money entrat = TextAMoneda(text);
        if (entrat > Money())
            entrat = -entrat;
        ImpagaFinal(r, parFila, entrat, fImpagatRecordat, ctx);
        fEsperantImpagat = false;
    } else {
        ok = ValidaCella(r, parFila, parCol, text, ctx, fTancarAmbDiferencia);
        if (ok && fTancarAmbDiferencia && parCol == cCobrat)
            TancaAmbDiferencia(r, parFila, ctx);
    }
    fTancarAmbDiferencia = false;
    setProperty("DarreraValidacio", ok);
    if (!ok) {
        if (parCol == cRemesa)
            Missatge(41569, "Código de remesa incorrecto.");
        Pinta();
        return;
    }
    fReixa = r;
    AvisGravacio->clear();
    if (fEstatC == tKDCBMCEstat::Mostra)
        PosaEstat(tKDCBMCEstat::Modificant);
    else if (fEstatC == tKDCBMCEstat::Buit)
        PosaEstat(tKDCBMCEstat::Alta);
    Pinta();
}

void TKDCBMC::ReixaCurrentCellChanged(int parFila, int parCol, int parFilaAnterior, int parColAnterior)
{
    if (fPintant)
        return;
    if (parFila >= 0)
        fPosicioC = tKDCBMCPosicio::Reixa;
    if (parFilaAnterior >= 0 && parFilaAnterior != parFila && parFilaAnterior < fReixa.size()) {
        tKDCBMCReixa r = fReixa;
        if (!ValidaFila(r, parFilaAnterior, Context())) {
            Missatge(41569, "Código de remesa incorrecto.");
        } else if (r.size() != fReixa.size()) {
            fReixa = r;
            Pinta();
            return;
        }
    }
    if (parFila >= 0 && parFila < fReixa.size() && parCol >= 0) {
        const tKDCBMCFila abans = fReixa[parFila];
        EntraCella(fReixa, parFila, parCol, parColAnterior, Context());
        if (fReixa[parFila] != abans)
            Pinta();
    }
    RefrescaBotonsSegonsPosicio();
}

// --- Bar ---------------------------------------------------------------------------------------

tKDCBMCEstatBarra TKDCBMC::EstatBarra() const
{
    tKDCBMCEstatBarra e;
    e.PaginaRemeses = PageControl && PageControl->currentWidget() == PaginaRemeses;
    if (e.PaginaRemeses) {
        e.TeAcces = NivellAccesOperacio(OperacioCobraments) != AcNingun;
        e.Columna = DBGridRemeses ? std::max(0, DBGridRemeses->ColumnaActiva()) : 0;
        e.HiHaFilesRemeses = DBGridRemeses && DBGridRemeses->TeDades();
        e.AccesCanviRemesa = NivellAccesOperacio(41513) > AcNomesAlta;
        e.AccesFitxerRemesa = NivellAccesOperacio(41515) > AcNomesAlta;
        e.AccesRemesaCobrada = NivellAccesOperacio(41514) > AcNomesAlta;
        e.AccesProveidors = NivellAccesOperacio(21011) != AcNingun;
        return e;
    }
    e.Posicio = fPosicioC;
    e.Columna = Reixa ? std::max(0, Reixa->currentColumn()) : 0;
    e.Estat = fEstatC;
    e.VistaAnticips = fVista == tvAnticips;
    e.TeAcces = NivellAccesOperacio(OperacioCobraments) != AcNingun;
    e.PotModificar = PotModificar();
    e.AccesTotal = AccesTotal();
    e.AccesClients = NivellAccesOperacio(21014) != AcNingun;
    e.AccesProveidors = NivellAccesOperacio(21011) != AcNingun;
    e.AccesImpressio = NivellAccesOperacio(48600) != AcNingun;
    e.ClientEscrit = Codi && !Codi->text().trimmed().isEmpty();
    e.RebutsActualitzables = fRebutsActualitzables;
    const Money total = ImportFactura ? TextAMoneda(ImportFactura->text()) : Money();
    Money suma;
    for (const tKDCBMCFila& f : fReixa)
        suma += TextAMoneda(f[cImport]);
    e.ImportFacturaDifereix = total != suma;
    QWidget* focus = QApplication::focusWidget();
    e.EditorCobratObert = Reixa && focus && focus != Reixa && Reixa->isAncestorOf(focus) &&
                          Reixa->currentColumn() == cCobrat;
    e.ProcesImpagat = fEsperantImpagat;
    e.ReixaBuida = fReixa.isEmpty();
    e.FilesSeleccionades = 0;
    if (Reixa)
        for (const QTableWidgetSelectionRange& s : Reixa->selectedRanges())
            if (s.columnCount() == NombreColumnes || s.rowCount() > 1)
                e.FilesSeleccionades += s.rowCount();
    e.PortaPapersAmbRebuts = tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDREV);
    e.PrimerConjunt = fPrimerRegistreFlag;
    e.UltimConjunt = fUltimRegistreFlag;
    const int fila = Reixa ? Reixa->currentRow() : -1;
    if (fila >= 0 && fila < fReixa.size()) {
        const tKDCBMCFila& f = fReixa[fila];
        e.FilaBuida = FilaBuida(f, fVista);
        e.FilaCobrada = !TextAMoneda(f[cCobrat]).isZero();
        e.FilaAbonamentZero = f[cDataAbonament].trimmed() == DataZeroText;
        e.FilaAplicacio = fVista == tvAnticips && TextAMoneda(f[cImport]).isZero();
        e.FilaMetalic = fVista == tvAnticips && f[cRemesa].startsWith(QLatin1String("00"));
        e.RemesaFila = f[cRemesa];
        e.StatusFila = f[cStatus];
    }
    for (const tKDCBMCFila& f : fReixa) {
        const bool senseCobrar = TextAMoneda(f[cCobrat]).isZero() && !FilaBuida(f, fVista);
        if (fVista == tvNormal ? senseCobrar && f[cDataAbonament].trimmed() != DataZeroText
                               : senseCobrar && !TextAMoneda(f[cImport]).isZero() &&
                                     !f[cRemesa].startsWith(QLatin1String("00")))
            e.HiHaFilaSenseCobrar = true;
    }
    if (e.Posicio == tKDCBMCPosicio::Botons || e.Posicio == tKDCBMCPosicio::Reixa) {
        // The customer's advance balance is asked only where a button depends on it.
        const int client = Codi ? TextAEnter(Codi->text().trimmed()) : 0;
        if (client > 0 && fVista == tvNormal && fEstatC != tKDCBMCEstat::Buit) {
            try {
                e.SaldoBestretes = fB.SaldoBestretesCorregit(client, fReixa, fRefs);
            } catch (const std::exception&) {
            }
        }
    }
    return e;
}

void TKDCBMC::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    if (!Reixa)
        return;
    const QList<tKDCBMCBoto> botons = EstatBotonsCobraments(EstatBarra());
    const std::pair<const char*, tControlsAModificar> mapa[] = {
        {"Boto2LinA", tBoto2LinA}, {"Boto2LinB", tBoto2LinB}, {"Boto2LinC", tBoto2LinC},
        {"Boto2LinD", tBoto2LinD}, {"BotoF2", tBotoF2},       {"BotoF3", tBotoF3},
        {"BotoF4", tBotoF4},       {"BotoANTERIOR", tBotoANT}, {"BotoSEGUENT", tBotoSIG},
        {"BotoINS", tBotoINS},     {"BotoSUP", tBotoSUP},     {"BotoINI", tBotoINI},
        {"BotoFIN", tBotoFIN},     {"BotoINT", tBotoINT},     {"BotoESC", tBotoESC},
        {"BotoConfig", tBotoConfig}};
    for (const auto& [nom, control] : mapa) {
        const tKDCBMCBoto b = BotoCobraments(botons, QString::fromLatin1(nom));
        m[control].pVisible = b.Visible;
        m[control].pEnabled = b.Actiu;
        if (b.Caption)
            m[control].pTag = b.Caption;
    }
    m[tBotoF1].pVisible = false;
    // At the customer F2 opens the customer file as its menu entry does.
    const bool fitxaClient = PageControl && PageControl->currentWidget() != PaginaRemeses &&
                             fPosicioC == tKDCBMCPosicio::Client;
    m[tBotoF2].pEnllac = fitxaClient ? OperacioFitxerClients : 0;
    if (PageControl && PageControl->currentWidget() == PaginaRemeses && DBGridRemeses)
        m[tBotoF3].pTag = DBGridRemeses->EstaBuscant() ? 5006 : 5036;
    const tKDCBMCBoto marca = BotoCobraments(botons, QStringLiteral("Boto2LinE"));
    PosaBotoMarcaComptable(this, marca.Visible, marca.Actiu, marca.Caption,
                           marca.Caption == 41510 ? Tx(41510, "Marcar contab.") : Tx(41511, "Desmarcar contab."));
    const tKDCBMCBoto fin = BotoCobraments(botons, QStringLiteral("BotoFIN"));
    if (fin.Imatge == 28)
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Impres;
}

// --- Buttons -----------------------------------------------------------------------------------

void TKDCBMC::BotoFINClick()
{
    const int repetida = LiniaRepetida(fReixa);
    if (repetida >= 0) {
        Missatge(41598, "Número de recibo repetido.");
        VesACella(repetida, cLinia);
        return;
    }
    if (fEstatC == tKDCBMCEstat::Alta || fEstatC == tKDCBMCEstat::Modificant) {
        const int fila = Reixa->currentRow();
        if (fila >= 0 && fila < fReixa.size()) {
            bool buida = true;
            for (int c = cRemesa; c <= cDataRisc; ++c)
                buida = buida && fReixa[fila][c].trimmed().isEmpty();
            if (buida)
                fReixa[fila][cVenciment].clear();
        }
        if (GravaRebuts()) {
            Reixa->setCurrentCell(-1, -1);
            PosaPosicio(tKDCBMCPosicio::Botons);
            BotoINT->setFocus();
            // Saving prints nothing: the user is told so, and how to print.
            AvisGravacio->setText(Tx(41589, "Recibos grabados. No se ha impreso nada: pulse Fin para imprimirlos."));
        }
        return;
    }
    if (fEstatC == tKDCBMCEstat::Mostra) {
        // The receipts shown, those of the invoice or the customer's advances, straight to the printer.
        ImprimeixRebuts(tKDModeImpressioRebuts::Directa);
        return;
    }
    // A search: the last receipt set of the customer, else of the series.
    const bool ambClient = !Codi->text().trimmed().isEmpty();
    if (ambClient)
        NumeroFactura->clear();
    fB.AssignarBackEndOrdre(ambClient ? toc_Client : toc_Serie);
    tKDCBMCCapcalera cap = Capcalera();
    tKDCBMCReixa reixa;
    bool trobat = false;
    try {
        trobat = fB.Moure(tKDCBMCMoviment::Ultim, cap, reixa);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    if (!trobat) {
        if (ambClient) {
            Missatge(41561, "El cliente no tiene recibos.");
            NumeroFactura->setFocus();
        } else {
            Missatge(41565, "No hay recibos de esta serie.");
            Serie->setFocus();
        }
        return;
    }
    fReixa = reixa;
    PosaCapcalera(cap);
    CarregaRebut();
    fUltimRegistreFlag = true;
    PosaEstat(tKDCBMCEstat::Mostra);
    Pinta();
    PosaPosicio(tKDCBMCPosicio::Botons);
}

void TKDCBMC::BotoINIClick()
{
    // The date checks wait while the window is cleared.
    fPolsatBotoINI = true;
    const auto fi = qScopeGuard([this] { fPolsatBotoINI = false; });
    if (fPosicioC == tKDCBMCPosicio::Botons && fEstatC != tKDCBMCEstat::Buit && PotModificar()) {
        VesACella(0, cLinia);
        return;
    }
    PosaTotEnBlanc();
}

void TKDCBMC::BotoINTClick()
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
                sub->widget()->raise();
                return;
            }
}

void TKDCBMC::BotoANTERIORClick() { Mou(tKDCBMCMoviment::Anterior); }
void TKDCBMC::BotoSEGUENTClick() { Mou(tKDCBMCMoviment::Seguent); }

void TKDCBMC::BotoSUPClick()
{
    QList<int> seleccionades;
    for (const QTableWidgetSelectionRange& s : Reixa->selectedRanges())
        if (s.columnCount() == NombreColumnes || s.rowCount() > 1)
            for (int r = s.topRow(); r <= s.bottomRow(); ++r)
                if (r < fReixa.size())
                    seleccionades << r;
    if (!seleccionades.isEmpty()) {
        std::sort(seleccionades.begin(), seleccionades.end(), std::greater<>());
        for (int r : seleccionades)
            fReixa.removeAt(r);
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Reixa->clearSelection();
        Pinta();
        return;
    }
    if (Missatge(1902, "¿Desea borrar todos los recibos?", mbOK | mbCancel) != mrOk)
        return;
    fB.AssignarBackEndOrdre(fVista == tvAnticips ? toc_ClientAnticips : toc_SerieNumeroDataFactura);
    const tKDCBMCReixa abans = fReixa;
    fReixa.clear();
    if (!GravaRebuts()) {
        fReixa = abans;
        Pinta();
        return;
    }
    PosaTotEnBlanc();
}

void TKDCBMC::BotoF4Click()
{
    // On the data page a shown set prints its own receipts; otherwise the receipts reports.
    if (PageControl->currentWidget() != PaginaRemeses && fEstatC != tKDCBMCEstat::Buit && !fReixa.isEmpty()) {
        ImprimeixRebuts(tKDModeImpressioRebuts::Dialeg);
        return;
    }
    MostraGrupInformesCobraments();
}

tKDImpressioRebuts TKDCBMC::RebutsAImprimir() const
{
    const tKDCBMCCapcalera cap = Capcalera();
    const bool anticips = cap.Serie.trimmed() == QLatin1String("*");
    tKDImpressioRebuts r;
    r.Serie = anticips ? QString() : cap.Serie;
    r.NumeroFactura = anticips ? QString() : cap.Numero;
    r.Client = cap.Client;
    r.NomClient = cap.NomClient;
    r.Anticips = anticips ? int(fReixa.size()) : 0;
    r.IdiomaClient = fB.IdiomaClient(TextAEnter(cap.Client.trimmed()));
    return r;
}

void TKDCBMC::ImprimeixRebuts(tKDModeImpressioRebuts parMode)
{
    AvisGravacio->clear();
    const tKDImpressioRebuts r = RebutsAImprimir();
    if (OnImprimeixRebuts) {
        OnImprimeixRebuts(r, parMode);
        return;
    }
    MostraImpressioRebuts(r, parMode, parMode == tKDModeImpressioRebuts::Correspondencia ? windowTitle() : QString());
}

// --- Clipboard ---------------------------------------------------------------------------------

void TKDCBMC::BotoINSClick()
{
    const tKDCBMCBoto b = BotoCobraments(EstatBotonsCobraments(EstatBarra()), QStringLiteral("BotoINS"));
    if (!b.Actiu)
        return;
    if (b.Caption == 19303) {
        const QList<QStringList> linies = LlegeixRebutsPortapapers();
        if (linies.isEmpty())
            return;
        const int fila = std::max(0, Reixa->currentRow());
        const int seguent = EnganxaRebuts(fReixa, fila, linies, Context());
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
        VesACella(std::min(seguent, int(fReixa.size()) - 1), cLinia);
        return;
    }
    // Copy: the selected rows, or every row.
    QList<int> files;
    for (const QTableWidgetSelectionRange& s : Reixa->selectedRanges())
        if (s.columnCount() == NombreColumnes || s.rowCount() > 1)
            for (int r = s.topRow(); r <= s.bottomRow(); ++r)
                if (r < fReixa.size() && !files.contains(r))
                    files << r;
    std::sort(files.begin(), files.end());
    if (files.isEmpty())
        for (int r = 0; r < fReixa.size(); ++r)
            files << r;
    try {
        EscriuRebutsPortapapers(fReixa, files);
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    RefrescaBotonsSegonsPosicio();
}

// --- Remittances tab ---------------------------------------------------------------------------

void TKDCBMC::PreparaGridRemeses()
{
    auto* l = new QVBoxLayout(PaginaRemeses);
    auto* titol = new QLabel(Tx(41504, "Recibos Ventas"));
    titol->setObjectName(QStringLiteral("TitolEdGlo"));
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
    static const char* const kCamps[] = {"R_REM_BCO", "*R_SERIE",  "R_NUM_FAC", "R_FECH_FAC", "R_LINEA", "R_VEN_REC",
                                         "*R_NUM_CLI", "R_NOM_CLI", "R_IMP_REC", "R_SERIE",    "R_NUM_CLI"};
    DBGridRemeses->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                                    const QVariantList&) {
        p.CampTaula = QString::fromLatin1(kCamps[std::clamp(col, 0, 10)]);
        p.Editable = false;
        p.Visible = col < 9;
        switch (col) {
        case 0:
            p.TitolText = Tx(41548, "Rem.");
            p.Longitud = 4;
            p.AmpladaPixelsForcada = 49;
            p.Editable = PotModificar();
            break;
        case 1:
            p.TitolText = Tx(41549, "Ser");
            p.Longitud = 3;
            break;
        case 2:
            p.TitolText = Tx(41592, "Factura");
            p.Tipus = tNumeric;
            p.Longitud = 7;
            break;
        case 3:
            p.TitolText = Tx(41550, "F.Factura");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 4:
            p.TitolText = Tx(41551, "Rbo");
            p.Tipus = tNumericPositiu;
            p.Longitud = 5;
            break;
        case 5:
            p.TitolText = Tx(41552, "Vencim.");
            p.Tipus = tData;
            p.Longitud = 10;
            break;
        case 6:
            p.TitolText = Tx(41553, "Cliente");
            p.Longitud = 10;
            break;
        case 7:
            p.TitolText = Tx(41554, "Nombre");
            p.AmpladaAutomatica = true;
            break;
        case 8:
            p.TitolText = Tx(41555, "Importe");
            p.Tipus = tMoneda;
            p.Longitud = 15;
            // Money with its two decimals and thousands, as every amount of the window.
            p.Decimals = 2;
            p.Formatat = true;
            break;
        default:
            break;
        }
    };
    DBGridRemeses->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        const QString serie = v.value(9).toString().trimmed();
        if (col == 1)
            text = serie == QLatin1String("*") ? Tx(41556, "Entregas a cuenta").left(3) : serie;
        else if (col == 6)
            text = (serie == QLatin1String("_") ? QStringLiteral("-") : QString()) +
                   QString::number(v.value(10).toLongLong());
    };
    DBGridRemeses->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
    DBGridRemeses->SetOpcions(todbGrid_PermetOrdenarColumnes | todbGrid_PermetCanviarTamanyColumnes);
    DBGridRemeses->SetColor(kColorMarcs);
    DBGridRemeses->FiltreAfegit = QStringLiteral(
        "(R_IMP_COB = 0) AND (R_IMP_REC <> 0) AND ((R_SERIE <> '*') OR ((R_SERIE = '*') AND (R_REM_BCO <> '0000')))");
    DBGridRemeses->installEventFilter(this);
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(DBGridRemeses);

    // A code written in place can move its row (the tab is sorted by code): the rows are read
    // again and the grid goes back to the row edited.
    DBGridRemeses->OnShowEditor = [this](tZ72DBGrid* g, tZ72InplaceDBEdit*) {
        fClauRemesaEditada = g->ObteClauRegistreActual();
    };
    connect(DBGridRemeses->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& parDesde) {
                if (fClauRemesaEditada.isEmpty() || parDesde.column() != 0)
                    return;
                QTimer::singleShot(0, this, [this] { TornaARemesaEditada(); });
            });

    // The pop-up menu: its sort item toggles the active column's order through F2.
    PopupMenuRemeses = new QMenu(this);
    PopupMenuRemeses->setObjectName(QStringLiteral("PopupMenuRemeses"));
    MenuItemOrdenarRemeses = PopupMenuRemeses->addAction(Tx(1653, "Ordenar"));
    MenuItemOrdenarRemeses->setObjectName(QStringLiteral("MenuItemOrdenarRemeses"));
    connect(MenuItemOrdenarRemeses, &QAction::triggered, this, [this] { MenuItemOrdenarRemesesClick(); });
    DBGridRemeses->Vista()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridRemeses->Vista(), &QWidget::customContextMenuRequested, this, [this](const QPoint& parPunt) {
        MenuItemOrdenarRemeses->setEnabled(BotoF2->isEnabled());
        PopupMenuRemeses->popup(DBGridRemeses->Vista()->viewport()->mapToGlobal(parPunt));
    });
}

void TKDCBMC::TornaARemesaEditada()
{
    if (fClauRemesaEditada.isEmpty() || !DBGridRemeses->Active())
        return;
    // A refused code keeps its editor open: nothing was written yet.
    if (DBGridRemeses->InplaceDBEdit() && DBGridRemeses->InplaceDBEdit()->isVisible())
        return;
    const QVariantList clau = fClauRemesaEditada;
    fClauRemesaEditada.clear();
    const int col = std::max(0, DBGridRemeses->ColumnaActiva());
    DBGridRemeses->Refresca();
    const int fila = DBGridRemeses->Model()->FilaDeClau(clau);
    if (fila >= 0)
        DBGridRemeses->SetFilaActiva(fila, col);
    RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::MenuItemOrdenarRemesesClick()
{
    if (!BotoF2->isEnabled())
        return;
    fOrdenantDesDelMenu = true;
    const auto torna = qScopeGuard([this] { fOrdenantDesDelMenu = false; });
    BotoF2Click();
}

void TKDCBMC::BotoF3Click()
{
    // The data page has no search of its own on this key.
    if (PageControl->currentWidget() != PaginaRemeses)
        return;
    if (DBGridRemeses->EstaBuscant()) {
        DBGridRemeses->CancelaBusqueda();
    } else if (DBGridRemeses->TeDades()) {
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("captionfinestra"), 41500);
        o.fPosaValorOpcio(QStringLiteral("iconofinestra"), TagDretAccesFinestra);
        DBGridRemeses->IniciaBusqueda(o);
    }
    RefrescaBotonsSegonsPosicio();
    DBGridRemeses->setFocus();
}

void TKDCBMC::RefrescaRemeses()
{
    if (!DBGridRemeses || !DBGridRemeses->Active())
        return;
    // Read again from the start: a treatment may have taken rows out of it.
    DBGridRemeses->SetActive(false);
    DBGridRemeses->SetActive(true);
    RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::CanviPagina(int parPagina)
{
    if (parPagina == 1) {
        if (!DBGridRemeses->Active() && ExisteixGLOB() && GLOB().ThreadPrincipal) {
            DBGridRemeses->SetConnection(&GLOB().ThreadPrincipal->ConnexioEmpresa());
            DBGridRemeses->SetNomTaula(QStringLiteral("KDREV"));
            DBGridRemeses->SetKeyFieldNames(QStringLiteral("R_SERIE;R_NUM_FAC;R_FECH_FAC;R_LINEA;R_NUM_CLI"));
            DBGridRemeses->SetColCount(11);
            // The columns know their fields only once their properties are read: the order by
            // code and due date needs them.
            DBGridRemeses->AplicaColWidthsiTitols(-1);
            DBGridRemeses->SetColumnesOrdenades(QStringLiteral("0,5"));
            DBGridRemeses->SetActive(true);
        } else {
            DBGridRemeses->Refresca();
        }
        fPaginaAnterior = 1;
        PosaPosicio(tKDCBMCPosicio::Botons);
        DBGridRemeses->setFocus();
        return;
    }
    if (fPaginaAnterior == 1) {
        fPaginaAnterior = 0;
        fB.AssignarBackEndOrdre(toc_SerieNumeroDataFactura);
        AnotaClauRemesa();
        if (fMatriuClaus.size() == 3) {
            const QStringList clau = fMatriuClaus;
            fMatriuClaus.clear();
            if (clau[0] == QLatin1String("*")) {
                fB.AssignarBackEndOrdre(toc_ClientAnticips);
                Codi->setText(clau[1]);
                CarregaAnticips(clau[1]);
            } else {
                PosicionarRebut(clau[0], clau[1], DataText(clau[2]));
            }
            PosaPosicio(tKDCBMCPosicio::Botons);
            return;
        }
        PosaTotEnBlanc();
        Codi->setFocus();
        return;
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDCBMC::AnotaClauRemesa()
{
    fMatriuClaus.clear();
    if (!DBGridRemeses || !DBGridRemeses->TeDades())
        return;
    const QString serie = DBGridRemeses->ObteValorDBFilaActiva(9).toString().trimmed();
    const QVariant numero = DBGridRemeses->ObteValorDBFilaActiva(2);
    const QVariant client = DBGridRemeses->ObteValorDBFilaActiva(10);
    const QVariant data = DBGridRemeses->ObteValorDBFilaActiva(3);
    if (serie.isEmpty() || numero.isNull())
        return;
    const QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
    if (serie == QLatin1String("*"))
        fMatriuClaus = {serie, QString::number(client.toLongLong()), FormataDataCurta(d)};
    else
        fMatriuClaus = {serie, QString::number(numero.toLongLong()), FormataDataCurta(d)};
}

void TKDCBMC::BotoF2Click()
{
    if (PageControl->currentWidget() != PaginaRemeses) {
        // At the customer the button's link opens the customer file; at the buttons the receipts
        // shown go out by correspondence.
        if (fPosicioC == tKDCBMCPosicio::Botons && fEstatC != tKDCBMCEstat::Buit && !fReixa.isEmpty())
            ImprimeixRebuts(tKDModeImpressioRebuts::Correspondencia);
        return;
    }
    if (fOrdenantDesDelMenu) {
        CommutaOrdreColumnaActiva(DBGridRemeses);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    AnotaClauRemesa();
    if (fMatriuClaus.size() != 3)
        return;
    // Arriving on the data page opens the key picked.
    fPaginaAnterior = 1;
    PageControl->setCurrentWidget(Mant);
}

void TKDCBMC::Boto2LinAClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        // Whatever the dialog answered, the grid shows the codes as they now are.
        MostraCanviRemesa(QStringLiteral("C"));
        RefrescaRemeses();
        return;
    }
    const tKDCBMCBoto a = BotoCobraments(EstatBotonsCobraments(EstatBarra()), QStringLiteral("Boto2LinA"));
    const int fila = Reixa->currentRow();
    switch (a.Caption) {
    case 41516:
        if (fila >= 0 && fila < fReixa.size() && PosaImportRestant(fReixa, fila, TextAMoneda(ImportFactura->text()))) {
            if (fEstatC == tKDCBMCEstat::Mostra)
                PosaEstat(tKDCBMCEstat::Modificant);
            Pinta();
        }
        break;
    case 41512: {
        tKDCBMCCapcalera cap = Capcalera();
        QString error;
        if (!fB.RegeneraRebuts(cap, fReixa, fRefs, error)) {
            MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
            return;
        }
        PosaCapcalera(cap);
        fRebutsActualitzables = false;
        PosaEstat(tKDCBMCEstat::Mostra);
        Pinta();
        break;
    }
    case 41519:
        VesACella(int(fReixa.size()), cLinia);
        break;
    default: {
        // The pending receipts of the customer typed.
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("Tipus"), 1);
        o.fPosaValorOpcio(QStringLiteral("NumeroClient"), Codi->text().trimmed());
        o.fPosaValorOpcio(QStringLiteral("NomClient"), NomClient->text());
        o.fPosaValorOpcio(QStringLiteral("Serie"), Serie->text().trimmed());
        o.fPosaValorOpcio(QStringLiteral("Acompte"),
                          MonedaATextAmbPunt(fRefs.ImportSaldatAmbAnticipsInicial - SaldatAraAmbAnticips()));
        const QString client = Codi->text().trimmed();
        if (MostraRebutsPendents(o) == mrOk) {
            const QString serie = o.fBuscaValorOpcio(QStringLiteral("Serie")).toString().trimmed();
            const QString numero = o.fBuscaValorOpcio(QStringLiteral("NumeroFactura")).toString().trimmed();
            if (!serie.isEmpty() && !numero.isEmpty()) {
                Codi->setText(client);
                Serie->setText(serie);
                NumeroFactura->setText(numero);
                fB.AssignarBackEndOrdre(toc_ClientSerieFacturaDataFactura);
                NumeroEnter();
                break;
            }
        }
        Codi->setFocus();
        break;
    }
    }
}

Money TKDCBMC::SaldatAraAmbAnticips() const
{
    Money saldat;
    for (const tKDCBMCFila& f : fReixa)
        if (f[cRemesa].trimmed().startsWith(QLatin1String("AA")))
            saldat += TextAMoneda(f[cCobrat]);
    return saldat;
}

void TKDCBMC::Boto2LinBClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        // The bank file of the remittance under the cursor.
        QString remesa;
        if (DBGridRemeses && DBGridRemeses->TeDades())
            remesa = DBGridRemeses->ObteValorDBFilaActiva(0).toString().trimmed();
        MostraFitxerRemesa(remesa);
        return;
    }
    const tKDCBMCBoto b = BotoCobraments(EstatBotonsCobraments(EstatBarra()), QStringLiteral("Boto2LinB"));
    const int fila = Reixa->currentRow();
    const tKDCBMCContextLinies ctx = Context();
    switch (b.Caption) {
    case 41506:
        if (fEstatC == tKDCBMCEstat::Buit || fEstatC == tKDCBMCEstat::Mostra)
            CarregaAnticips(Codi->text());
        break;
    case 41507:
        if (fila < 0 || fila >= fReixa.size())
            return;
        fImpagatRecordat = ImpagaInici(fReixa, fila, ctx);
        fFilaImpagat = fila;
        fEsperantImpagat = true;
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
        VesACella(fila, cCobrat);
        Reixa->editItem(Reixa->item(fila, cCobrat));
        break;
    case 41518: {
        const bool aBotons = fPosicioC == tKDCBMCPosicio::Botons;
        int f = fila;
        if (aBotons) {
            f = -1;
            for (int i = 0; i < fReixa.size() && f < 0; ++i)
                if (TextAMoneda(fReixa[i][cCobrat]).isZero())
                    f = i;
        }
        if (f < 0 || f >= fReixa.size())
            return;
        const Money saldo = fB.SaldoBestretesCorregit(TextAEnter(Codi->text()), fReixa, fRefs);
        if (!AplicaBestreta(fReixa, f, saldo, ctx))
            return;
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
        if (aBotons && GravaRebuts())
            PosicionarRebut(Serie->text(), NumeroFactura->text(), DataText(DataFactura->text()));
        break;
    }
    default:
        break;
    }
}

void TKDCBMC::Boto2LinCClick()
{
    if (PageControl->currentWidget() == PaginaRemeses) {
        DBGridRemeses->setFocus();
        MostraRemesaCobrada(QStringLiteral("C"));
        RefrescaRemeses();
        DBGridRemeses->setFocus();
        return;
    }
    // The collected amount being typed is taken as it is and the receipt closed with the difference.
    fTancarAmbDiferencia = true;
    Reixa->setFocus();
    if (QWidget* editor = QApplication::focusWidget(); editor && editor != Reixa)
        editor->clearFocus();
    const int fila = Reixa->currentRow();
    if (fTancarAmbDiferencia && fila >= 0 && fila < fReixa.size()) {
        // No editor was open: close the row with what it holds.
        TancaAmbDiferencia(fReixa, fila, Context());
        fTancarAmbDiferencia = false;
        PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
        Pinta();
    }
}

void TKDCBMC::Boto2LinDClick()
{
    const tKDCBMCContextLinies ctx = Context();
    if (fPosicioC == tKDCBMCPosicio::Client && fReixa.isEmpty()) {
        MostraCobramentAnticips();
        return;
    }
    const bool aBotons = fPosicioC == tKDCBMCPosicio::Botons;
    int f = Reixa->currentRow();
    if (aBotons) {
        f = -1;
        for (int i = 0; i < fReixa.size() && f < 0; ++i) {
            const tKDCBMCFila& r = fReixa[i];
            const bool senseCobrar = TextAMoneda(r[cCobrat]).isZero();
            if (fVista == tvNormal ? senseCobrar && r[cDataAbonament].trimmed() != DataZeroText
                                   : senseCobrar && !TextAMoneda(r[cImport]).isZero() &&
                                         !r[cRemesa].startsWith(QLatin1String("00")))
                f = i;
        }
    }
    if (f < 0 || f >= fReixa.size())
        return;
    if (fVista == tvNormal)
        CobraRebut(fReixa, f, ctx);
    else if (!TextAMoneda(fReixa[f][cCobrat]).isZero())
        DescobraBestreta(fReixa, f, ctx);
    else
        CobraBestreta(fReixa, f, ctx);
    fRebutsActualitzables = false;
    PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
    Pinta();
    if (aBotons && GravaRebuts()) {
        PosaPosicio(tKDCBMCPosicio::Botons);
        BotoINT->setFocus();
    }
}

void TKDCBMC::Boto2LinEClick()
{
    const int f = Reixa->currentRow();
    if (f < 0 || f >= fReixa.size())
        return;
    fReixa[f][cStatus] = MarcaComptableCanviada(fReixa[f][cStatus]);
    fReixa[f][cUsuari] = Context().Usuari;
    PosaEstat(fEstatC == tKDCBMCEstat::Alta ? tKDCBMCEstat::Alta : tKDCBMCEstat::Modificant);
    Pinta();
}

// --- Entry points ------------------------------------------------------------------------------

void TKDCBMC::KDCBMostraCobraments(const QString& parSerie, int parFactura, const QDate& parDataFactura, int parClient,
                                   bool parCalTornarAAltreManteniment)
{
    if (NivellAccesOperacio(OperacioCobraments) == AcNingun)
        return;
    if (KDCBMC && KDCBMC->EstatCobraments() != tKDCBMCEstat::Buit &&
        KDCBMC->fPosicioC != tKDCBMCPosicio::Botons) {
        // Its edit is not disturbed.
        QApplication::beep();
        MostraCobraments();
        return;
    }
    QMdiArea* area = AreaMDI();
    QMdiSubWindow* actiu = area ? area->activeSubWindow() : nullptr;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("NumeroFinestra"), 1);
    ObreFinestraMDIAmbOpcions(KDCBMC, OperacioCobraments, opcions);
    if (!KDCBMC)
        return;
    KDCBMC->PageControl->setCurrentWidget(KDCBMC->Mant);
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
        KDCBMC->NumeroEnter();
    }
    if (actiu && actiu->widget() != KDCBMC) {
        KDCBMC->fSCridatDesdeAltraManteniment = actiu->widget() ? actiu->widget()->objectName() : QString();
        KDCBMC->fCalTornarAAltreManteniment = parCalTornarAAltreManteniment;
    }
}

void MostraCobraments()
{
    ObreFinestraMDI(KDCBMC, OperacioCobraments);
}
