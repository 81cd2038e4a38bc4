/*
 * Runs the work-order window: it builds the header editors, line grid and buttons, then loads,
 * edits, prices, saves, prints, deletes and closes orders. The window keeps the lines and header
 * it shows, fMotor prices and checks those lines, and fStore reads and writes them, so rates,
 * discounts and series are copied between store and engine whenever an order or customer is
 * loaded. Buttons and editors follow two values, Estat() (blank, new, modifying, showing) and
 * fOTRPosicio, where the user stands. Each line edit also updates pending stock, which must be
 * released or saved before another order takes its place.
 */
#include "KD.Operacions.OrdresTreball.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Operacions.OrdresTreball.Generacio.h"
#include "KD.Operacions.Vendes.CanviIva.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.SgridPegar.h"

#include "KD.Informes.OrdresTreball.KDOTFX.h"
#include "KD.Defs.Funcions.Risc.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.TaxId.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

// The one window instance, null until it is opened. It is handed to ObreFinestraMDI to be opened,
// and code that uses it afterwards still tests it for null.
TKDOTMF* KDOTMF = nullptr;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A language text, or the fixed Spanish text while the catalogue lacks it.
QString Tx(int parId, const char* parDefecte)
{
    // The catalogue's answer counts as missing when it is empty or is only the number itself: for
    // 39000, a returned "39000" gives the Spanish text.
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// 8388736 is 128 * 65536 + 0 * 256 + 128, that is blue 128, green 0 and red 128. Blue and red are
// equal, so the value reads the same in RGB order and matches the QColor(128, 0, 128) of the title
// label.
constexpr int kColorMarcs = 8388736;  // BGR: purple

// The date proposed for new orders and for a blank end date: the user's working date when the
// global data exists and holds a valid one, otherwise the system date.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

QString TextData(const QDate& d) { return d.isValid() ? d.toString(L("dd/MM/yyyy")) : QString(); }

// Titles of the visible columns.
QString TitolColumna(const tKDOTRPropietatsCelda& p)
{
    // Keyed by catalogue number and built once, on the first call. A number absent from both the
    // catalogue and this table gives an empty title, because value() falls back to "".
    static const QHash<int, const char*> reserva = {
        {39026, "Código"}, {39027, "Descripción"}, {39028, "Ref. Proveedor"}, {39029, "I"}, {39030, "Dt"},
        {39031, "Cantidad"}, {39032, "Precio"}, {39033, "Importe"}, {39073, "Nº Fabric."}, {39074, "Valor"},
        {39076, "Alm."}, {39077, "Cajas"}, {39079, "Residuos"}, {39081, "Cambio"}, {39082, "P. Verde"},
        {39083, "Partida"}, {39084, "F. Partida"}, {39095, "Imp. Bebidas"}, {39561, "Unidades"}, {39568, "Precio Div."}};
    if (p.TitolId == 0)
        return p.Titol;
    return Tx(p.TitolId, reserva.value(p.TitolId, ""));
}

}  // namespace

// Builds everything the window shows. The store must exist before the engine, which is given the
// store and this window's own fLinies: later code calls the engine and then looks for the change
// in fLinies. The grid starts without columns, since these depend on the store's configuration,
// which ObraTaules reads later.
TKDOTMF::TKDOTMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDOTMF"));
    setWindowTitle(Tx(39000, "Gestión de Órdenes de Trabajo"));
    TagDretAccesFinestra = OperacioOrdresTreball;
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    fStore = std::make_unique<tKDOTMF_B>(context);
    fMotor = std::make_unique<tKDOTRMotorLinies>(context, *fStore, fLinies);
    fMotor->OnMissatge = [this](int id, const QString& text, int botons) { return Missatge(id, text, botons); };
    // The first character of a note chooses its colour: "!Text" shows "Text" in red, "+Text" shows
    // "Text" in the normal colour, and a note without a mark is shown whole. An empty note leaves
    // the previous one on screen. The normal colour is set again every time, otherwise a red note
    // would tint those after it.
    fMotor->OnObservacio = [this](const QString& nota) {
        if (nota.isEmpty())
            return;
        QPalette p = LObservacions->palette();
        p.setColor(QPalette::WindowText, nota.startsWith(u'!') ? Qt::red : palette().color(QPalette::WindowText));
        LObservacions->setPalette(p);
        LObservacions->setText(nota.startsWith(u'!') || nota.startsWith(u'+') ? nota.mid(1) : nota);
    };

    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("Mant"));
    auto* l = new QGridLayout(pagina);
    // Text 39001 of the catalogue names another window's title: this one is fixed.
    auto* titol = new QLabel(Tx(39090, "Orden de Trabajo"));
    titol->setObjectName(QStringLiteral("TitolFitxer"));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    QPalette pt = titol->palette();
    pt.setColor(QPalette::WindowText, QColor(128, 0, 128));
    titol->setPalette(pt);
    // The event filter is what lets the window know where the user is: eventFilter turns the focus
    // of these editors into fOTRPosicio. An editor created without it would leave the buttons as
    // they were for the previous position.
    const auto edit = [this](const char* nom, int longitud, int amplada) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longitud);
        e->setMaximumWidth(amplada);
        e->installEventFilter(this);
        return e;
    };
    // The framework's typed edits where the window checks or colours the value.
    const auto editTipat = [this](const char* nom, int longitud, int amplada) {
        auto* e = new tZ72Edit;
        e->setObjectName(QString::fromLatin1(nom));
        e->SetMaxLength(longitud);
        e->setMaximumWidth(amplada);
        e->installEventFilter(this);
        return e;
    };
    Codi = edit("Codi", 6, 80);
    Article = edit("Article", 13, 130);
    DescArt = edit("DescArt", 30, 260);
    NSerieArt = edit("NSerieArt", 16, 150);
    DataOT = edit("DataOT", 10, 100);
    DataFi = edit("DataFi", 10, 100);
    Client = edit("Client", 7, 80);
    Empresa = editTipat("Empresa", 30, 260);
    // Light red (BGR 13684991) while the customer is blocked by the credit check.
    Empresa->OnObteColors = [this](tZ72Edit*, TColor&, TColor& fons) {
        // 13684991 is 208 * 65536 + 208 * 256 + 255: blue 208, green 208, red 255. The flag is
        // read at each paint, so whoever changes it must also ask Empresa to repaint, as
        // ComprovaCreditClient does.
        if (fClientBloquejatPerCredit)
            fons = 13684991;
    };
    Persona = edit("Persona", 40, 300);
    Domicili = edit("Domicili", 40, 300);
    Localitat = edit("Localitat", 40, 300);
    NIF = editTipat("NIF", 14, 160);
    NIF->Majuscules = true;
    NIF->SetTipusBoto(TbVerificarNif);
    NIF->setMinimumWidth(150);
    NIF->OnValida = [this](tZ72Edit*, QString& parText, bool parMissatges) { return NIFValida(parText, parMissatges); };
    NIF->OnPulsaBusca = [this](tZ72Edit*) { NIFPulsaBusca(); };
    Telefons = edit("Telefons", 22, 180);
    Comentari = edit("Comentari", 35, 300);
    ClauSel = edit("ClauSel", 3, 50);
    Desc_Treball = new QPlainTextEdit;
    Desc_Treball->setObjectName(QStringLiteral("Desc_Treball"));
    Desc_Treball->setMaximumHeight(64);
    CBPresu = new QCheckBox(Tx(39015, "Presupuesto"));
    CBPresu->setObjectName(QStringLiteral("CBPresu"));
    TexteEstat = new QLabel;
    TexteEstat->setObjectName(QStringLiteral("TexteEstat"));
    TexteEstat->setFont(negreta);
    LObservacions = new QLabel;
    LObservacions->setObjectName(QStringLiteral("LObservacions"));

    l->addWidget(titol, 0, 0, 1, 2);
    l->addWidget(new QLabel(Tx(39002, "Número Orden")), 0, 2);
    l->addWidget(Codi, 0, 3);
    l->addWidget(TexteEstat, 0, 4, 1, 2);
    l->addWidget(new QLabel(Tx(39003, "Artículo")), 1, 0);
    l->addWidget(Article, 1, 1);
    l->addWidget(DescArt, 1, 2, 1, 2);
    l->addWidget(new QLabel(Tx(39005, "Nº Serie")), 1, 4);
    l->addWidget(NSerieArt, 1, 5);
    l->addWidget(new QLabel(Tx(39006, "Descripción Trabajo")), 2, 0);
    l->addWidget(Desc_Treball, 2, 1, 1, 5);
    l->addWidget(new QLabel(Tx(39014, "Fecha Orden")), 3, 0);
    l->addWidget(DataOT, 3, 1);
    l->addWidget(CBPresu, 3, 2);
    l->addWidget(new QLabel(Tx(39016, "Fecha Final")), 3, 3);
    l->addWidget(DataFi, 3, 4);
    l->addWidget(new QLabel(Tx(39007, "Número Cliente")), 4, 0);
    l->addWidget(Client, 4, 1);
    l->addWidget(new QLabel(Tx(39008, "Empresa")), 4, 2);
    l->addWidget(Empresa, 4, 3, 1, 2);
    l->addWidget(new QLabel(Tx(39012, "N.I.F.")), 4, 5);
    l->addWidget(NIF, 4, 6);
    l->addWidget(new QLabel(Tx(39009, "Nombre")), 5, 0);
    l->addWidget(Persona, 5, 1, 1, 2);
    l->addWidget(new QLabel(Tx(39010, "Domicilio")), 5, 3);
    l->addWidget(Domicili, 5, 4, 1, 3);
    l->addWidget(new QLabel(Tx(39011, "C.P./Localidad")), 6, 0);
    l->addWidget(Localitat, 6, 1, 1, 2);
    l->addWidget(new QLabel(Tx(39013, "Teléfonos")), 6, 3);
    l->addWidget(Telefons, 6, 4, 1, 2);
    l->addWidget(new QLabel(Tx(39017, "Comentario")), 7, 0);
    l->addWidget(Comentari, 7, 1, 1, 2);
    l->addWidget(new QLabel(Tx(39018, "Clv. Selección")), 7, 3);
    l->addWidget(ClauSel, 7, 4);
    GridLIN = new QTableWidget(0, 0);
    GridLIN->setObjectName(QStringLiteral("GridLIN"));
    GridLIN->verticalHeader()->setVisible(false);
    GridLIN->verticalHeader()->setDefaultSectionSize(20);
    // With all triggers on, a cell opens for editing as soon as it becomes current. What keeps a
    // locked cell closed is its item flags, set in PintaFila.
    GridLIN->setEditTriggers(QAbstractItemView::AllEditTriggers);
    GridLIN->installEventFilter(this);
    l->addWidget(GridLIN, 8, 0, 1, 7);
    l->setRowStretch(8, 1);
    l->setColumnStretch(6, 1);
    ConstrueixPeu(l, 9);
    fPagina = pagina;

    connect(Codi, &QLineEdit::returnPressed, this, [this] { CodiEnter(); });
    connect(Client, &QLineEdit::returnPressed, this, [this] {
        if (ClientValida(Client->text()))
            Comentari->setFocus();
    });
    connect(Article, &QLineEdit::returnPressed, this, [this] {
        if (ArticleValida(Article->text()))
            NSerieArt->setFocus();
    });
    connect(DataOT, &QLineEdit::editingFinished, this, [this] { DataValida(DataOT, false); });
    connect(DataFi, &QLineEdit::editingFinished, this, [this] { DataValida(DataFi, true); });
    connect(ClauSel, &QLineEdit::returnPressed, this, [this] { EntraLinies(); });
    // QTableWidget raises cellChanged for changes made by code as well as by the user, so
    // CellaCanviada relies on fPintant to tell them apart.
    connect(GridLIN, &QTableWidget::cellChanged, this, [this](int f, int col) { CellaCanviada(f, col); });
    // Insert copies while rows are selected.
    connect(GridLIN, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!fPintant)
            RefrescaBotonsSegonsPosicio();
    });
    // From row 2, column 3, a move to column 4 or to any cell of row 3 leaves the cell forward and
    // runs its automatic step; a move back to column 1 or up to row 1 does not. A negative
    // previous row means there was no current cell, so there is nothing to leave.
    connect(GridLIN, &QTableWidget::currentCellChanged, this, [this](int f, int col, int fAnterior, int colAnterior) {
        // Moving forward: to a later column of the row, or to a later row.
        if (!fPintant && fAnterior >= 0 && (f > fAnterior || (f == fAnterior && col > colAnterior)))
            SurtDeCella(fAnterior, fStore->ConfCol().TipusDeColumna(colAnterior));
    });
}

// Releases the pending stock of an order left without saving. It does not go through
// AlliberaStockPendent because that shows a message on failure; here the exception is swallowed,
// since one escaping a destructor would end the program.
TKDOTMF::~TKDOTMF()
{
    if (fStockPendent && fStore && EmpresaConnectada(&fStore->Context())) {
        try {
            fStocks.Finalitza(L("C5"), L("A"), int(fNumeroStock));
        } catch (const Exception&) {
            // Rows left pending belong to this user and go with the next save of this order.
        }
    }
}

// A resize can arrive before the page or the buttons exist, hence the test. The page starts at y 6
// and stops 6 pixels above the first lower button: with the button at y 500 the height is 488 and
// the page ends at 494. It never gets lower than 120 pixels.
void TKDOTMF::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    if (fPagina && Boto2LinA)
        fPagina->setGeometry(6, 6, width() - 12, std::max(120, Boto2LinA->y() - 12));
    MostraPeu();
}

// The base class runs first because the button pointers are used straight after it. Blanking comes
// last and leaves the window waiting for an order number.
void TKDOTMF::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    PosaTotEnBlanc();
}

// The column configuration must be read before PreparaReixa, which takes the number, order and
// kinds of the columns from it.
void TKDOTMF::ObraTaules()
{
    tZ72FillaMDIF::ObraTaules();
    fStore->ConfiguraLinies();
    PreparaReixa();
    PosaTotEnBlanc();
}

// Gives the grid one column per configured position, hidden ones included, so that a grid column
// index is also an index into the configuration. Columns with no kind or past ColumnesVisibles are
// hidden rather than left out, and one without a width of its own gets 68 pixels. Call it again if
// the configuration changes, since the stock reader is told the columns here too.
void TKDOTMF::PreparaReixa()
{
    const tKDOTRConfColumnesaReixa& conf = fStore->ConfCol();
    fPintant = true;
    GridLIN->setColumnCount(conf.ColumnesTotals);
    QStringList titols;
    for (int c = 0; c < conf.ColumnesTotals; ++c) {
        const int tipus = conf.TipusDeColumna(c);
        const tKDOTRPropietatsCelda p =
            ObtePropietatsCeldaOrdreTreball(fLinies, tipus, 0, {}, fStore->OpcionsEspecials12(), conf, &fStore->Context());
        titols << TitolColumna(p);
        GridLIN->setColumnWidth(c, p.Amplada > 0 ? p.Amplada : 68);
        GridLIN->setColumnHidden(c, tipus < 0 || c >= conf.ColumnesVisibles);
    }
    GridLIN->setHorizontalHeaderLabels(titols);
    fPintant = false;
    AmpliaFinestraPerReixa(this, GridLIN);
    // The stock reads the lines by column kind: code, boxes, quantity, warehouse (no destination),
    // batch, line date and stock state.
    const auto columna = [&conf](tKDOTRColumna k) { return conf.Te(k) ? int(k) : -1; };
    fStocks.ConfiguraColumnes(&fLinies, otcCodi, columna(otcCaixes), otcQuantitat, columna(otcMagatzem), -1,
                              columna(otcPartida), otcDataLinia, otcStStock);
}

// Returns the window to its empty state, ready for a number. Pending stock is released first,
// while the order that wrote it is still in place. The state becomes etBuit before the editors are
// refreshed, because Codi is enabled only in that state and a disabled editor cannot take the
// focus given at the end.
void TKDOTMF::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
    // The base class may call this before the constructor has created the editors; until then
    // there is nothing to clear.
    if (!Codi)
        return;
    AlliberaStockPendent();
    fStocks.PosaStockTotEnBlanc();
    fStore->PosaTotEnBlanc();
    fCap = tKDOTRCapcalera();
    fLinies.Buida();
    fMotor->CacheCLI_PCL_VEN.Clear();
    fMotor->CacheART.Clear();
    // Zero is the customer that CarregaDadesClient compares with, so the next customer other than
    // 0 counts as a change.
    fMotor->Client = 0;
    fMotor->HaDeGravar = false;
    fLiniesModificades = false;
    fClientCarregat = 0;
    fAcumRisc.clear();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{Codi, Article, DescArt, NSerieArt, DataOT, DataFi, Client, Empresa,
                                                          Persona, Domicili, Localitat, NIF, Telefons, Comentari, ClauSel})
        e->clear();
    fClientBloquejatPerCredit = false;
    Desc_Treball->clear();
    CBPresu->setChecked(false);
    TexteEstat->clear();
    LObservacions->clear();
    PintaLinies();
    fAcumulats = tAcumulats();
    CalculaTotals();
    SetEstat(etBuit);
    AplicaEstatEditors();
    PosaPosicio(poCodi);
    Codi->setFocus();
}

// --- Header -------------------------------------------------------------------------------------------

tKDOTRCapcalera TKDOTMF::Capcalera() const
{
    // Starts from the header as loaded and overwrites what the window knows, so fields without an
    // editor here keep their stored values through a save. State, discounts and warehouse come
    // from the store, not from a control: change them there before calling this.
    tKDOTRCapcalera c = fCap;
    c.Numero = TextAEnter64(Codi->text());
    c.ArticleCodi = Article->text().trimmed().toUpper();
    c.ArticleDescripcio = DescArt->text();
    c.ArticleSerie = NSerieArt->text();
    c.Observacions = Desc_Treball->toPlainText();
    c.Data = LlegeixDataOrdre(DataOT->text());
    c.Pressupost = CBPresu->isChecked();
    c.DataFi = LlegeixDataOrdre(DataFi->text());
    c.Client = TextAEnter64(Client->text());
    c.Empresa = Empresa->text();
    c.Persona = Persona->text();
    c.Domicili = Domicili->text();
    c.Localitat = Localitat->text();
    c.NIF = NIF->text();
    c.Telefons = Telefons->text();
    c.Comentari = Comentari->text();
    c.ClauSeleccio = TextAEnter(ClauSel->text());
    c.Estat = LletraEstatusOrdreTreball(fStore->EstatusOrdre);
    c.DescompteGeneral = fStore->DescompteGEN;
    c.DescomptePP = fStore->DescomptePP;
    c.Magatzem = fStore->MagatzemOTR;
    return c;
}

// Fills the editors from a header and keeps the whole of it in fCap for Capcalera to start from.
// The customer cache must already belong to this order, because the customer number below depends
// on it.
void TKDOTMF::PosaCapcalera(const tKDOTRCapcalera& c)
{
    fCap = c;
    Codi->setText(QString::number(c.Numero));
    Article->setText(c.ArticleCodi);
    DescArt->setText(c.ArticleDescripcio);
    NSerieArt->setText(c.ArticleSerie);
    Desc_Treball->setPlainText(c.Observacions);
    DataOT->setText(TextData(c.Data));
    CBPresu->setChecked(c.Pressupost);
    DataFi->setText(TextData(c.DataFi));
    // Customer 0 is shown as "0" only if the cache holds a customer record; otherwise the editor
    // stays blank. The difference matters on saving, where GravaOrdre validates a "0" but skips a
    // blank.
    Client->setText(c.Client == 0 && !fMotor->CacheCLI_PCL_VEN.ExisteixOpcio(L("C_NUMERO")) ? QString() : QString::number(c.Client));
    Empresa->setText(c.Empresa);
    Persona->setText(c.Persona);
    Domicili->setText(c.Domicili);
    Localitat->setText(c.Localitat);
    NIF->setText(c.NIF);
    Telefons->setText(c.Telefons);
    Comentari->setText(c.Comentari);
    ClauSel->setText(c.ClauSeleccio ? QString::number(c.ClauSeleccio) : QString());
}

// Enter on the number opens the order if it exists, otherwise starts a new one. Typing 120 when
// there is no order 120 starts a new 120; a blank or zero takes the number the store proposes. It
// acts only on an empty window, so it cannot replace an order on screen.
void TKDOTMF::CodiEnter()
{
    if (Estat() != etBuit)
        return;
    const qint64 numero = TextAEnter64(Codi->text());
    if (numero > 0 && MouOrdre(tKDOTRMoviment::PerNumero))
        return;
    // A new order under the number typed, or the next one.
    const qint64 nou = numero > 0 ? numero : fStore->NumeroProposat();
    // Blanking also clears Codi, which is why the number was kept in nou and is written back on
    // the next line.
    PosaTotEnBlanc();
    Codi->setText(QString::number(nou));
    fStore->EstatusOrdre = etOTRAnotada;
    fCap = tKDOTRCapcalera();
    fCap.Numero = nou;
    fCap.Data = DataTreball();
    DataOT->setText(TextData(fCap.Data));
    fMotor->Data = fCap.Data;
    // The new order's rates are the store's as well: the save takes the VAT out of the prices with
    // the rates the footer put it in with.
    DonaPercentatgesIvaOrdreTreball(&fStore->Context(), fStore->PercentIvas, etOTRAnotada, {}, fCap.Data);
    // The engine and the store each hold a copy of the rates. They must stay equal, or the totals
    // shown and the prices saved would be worked out with different VAT.
    fMotor->NIvas = fStore->PercentIvas;
    // The order counts here: the state is set before the editors are refreshed, and Article can
    // take the focus only after AplicaEstatEditors has enabled it.
    MostraEstat(etOTRAnotada);
    SetEstat(etAlta);
    AplicaEstatEditors();
    PosaPosicio(poAUXCodi);
    Article->setFocus();
}

// Checks the article being worked on and stores its code in upper case. A blank code is refused
// without a message; an unknown one is reported and keeps the focus.
bool TKDOTMF::ArticleValida(const QString& parText)
{
    const QString codi = parText.trimmed().toUpper();
    if (codi.isEmpty())
        return false;
    tZ72Opcions a;
    if (!fStore->SincronitzaART(codi, a)) {
        Missatge(0, QStringLiteral("El artículo %1 no existe.").arg(codi));
        Article->setFocus();
        return false;
    }
    Article->setText(codi);
    // The catalogue description replaces the text only when that is blank or the code has changed.
    // Confirming the same code again therefore keeps a description edited by hand.
    if (DescArt->text().trimmed().isEmpty() || codi != fCap.ArticleCodi)
        DescArt->setText(a.fBuscaValorOpcio(L("A_DESCRIP")).toString().trimmed());
    fCap.ArticleCodi = codi;
    return true;
}

// Loads a customer into the engine's cache and from there into the header. fValidacioPerClose is
// true unless the last number was unknown, and FormCloseQuery reads it to refuse closing over a
// rejected customer. A blank or zero number is accepted and synchronised as customer 0.
bool TKDOTMF::ClientValida(const QString& parText)
{
    fMotor->fValidacioPerClose = true;
    const qint64 numero = TextAEnter64(parText);
    if (numero != 0 && !fMotor->SincronitzaClient(numero)) {
        fMotor->fValidacioPerClose = false;
        Missatge(0, QStringLiteral("El cliente %1 no existe.").arg(qAbs(numero)));
        Client->setFocus();
        return false;
    }
    if (numero == 0)
        fMotor->SincronitzaClient(0);
    // The text must be in place before CarregaDadesClient, which reads the number back from the
    // editor and may change its sign.
    Client->setText(parText.trimmed());
    CarregaDadesClient(true);
    return true;
}

void TKDOTMF::ComprovaCreditClient(qint64 parClient)
{
    // The number may be negative, a sign that only marks the series, so the check uses its
    // absolute value. Customer 0 is never blocked. The flag takes effect on screen through the
    // repaint requested below.
    fClientBloquejatPerCredit =
        parClient != 0 && SuperaCreditClientProveidor(int(qAbs(parClient)), L("C"), &fStore->Context());
    Empresa->update();
}

// Goes from the customer's country code to its ISO code and then to the VAT prefix. Without a
// country it returns an empty prefix and leaves the check without one.
QString TKDOTMF::PrefixIvaClient() const
{
    const QString pais = fMotor->CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_CODPAIS")).toString().trimmed();
    return pais.isEmpty() ? QString() : DonaPrefixIVADeISO2(DonaISO2DeCodiPais(pais));
}

// A blank tax id, or any at all while fValidarNIF is off, passes unchecked. Otherwise the text is
// replaced by the checker's form of it only when it is valid, so a rejected entry stays as the
// user typed it.
bool TKDOTMF::NIFValida(QString& parText, bool parMissatges)
{
    if (!fValidarNIF || parText.trimmed().isEmpty())
        return true;
    QString camp = parText;
    bool valid = false;
    ValidaNIFPais(parText, camp, PrefixIvaClient(), parMissatges ? 1 : 0, &valid);
    if (valid)
        parText = camp;
    return valid;
}

// The button inside the tax id acts as F3 whenever that button is visible and enabled; otherwise
// it checks the number typed. Focus goes back to the editor after the check, whatever its result.
void TKDOTMF::NIFPulsaBusca()
{
    if (BotoF3 && BotoF3->isVisible() && BotoF3->isEnabled()) {
        BotoF3->click();
        return;
    }
    QString camp = NIF->text();
    bool valid = false;
    ValidaNIFPais(NIF->text(), camp, PrefixIvaClient(), 3, &valid);
    if (valid)
        NIF->setText(camp);
    NIF->setFocus();
}

// Carries the cached customer into the header, the store and the engine. With parMostraDades false
// it leaves name, address, warehouse and discounts alone and does not reprice, but still sets
// series, withholding and totals. The engine's cache must have been synchronised beforehand.
void TKDOTMF::CarregaDadesClient(bool parMostraDades)
{
    const tZ72Opcions& c = fMotor->CacheCLI_PCL_VEN;
    auto t = [&](const char* camp) { return c.fBuscaValorOpcio(L(camp)).toString().trimmed(); };
    ComprovaCreditClient(c.ExisteixOpcio(L("C_NUMERO")) ? TextAEnter64(t("C_NUMERO")) : 0);
    if (parMostraDades && c.ExisteixOpcio(L("C_NUMERO"))) {
        Empresa->setText(t("C_EMPRESA"));
        Persona->setText(t("C_PERSONA"));
        Domicili->setText(t("C_DOMICIL"));
        Localitat->setText(t("C_LOCALID"));
        NIF->setText(t("C_NIF"));
        Telefons->setText(t("C_TELEFONO"));
    }
    if (parMostraDades) {
        fStore->MagatzemOTR = DonaMagatzemClientVenedor(c);
        fStore->DescompteGEN = VariantAMoneda(c.fBuscaValorOpcio(L("C_DTO_GRAL")));
        fStore->DescomptePP = VariantAMoneda(c.fBuscaValorOpcio(L("C_DTO_PP")));
    }
    QString serie;
    DonaSerieFacturaClientVenedor(c, serie);
    // The sign of the number and the series "_" go together. Customer 25 with series "_" becomes
    // -25 in the editor; -25 forces "_" whatever the record says; customer 0 with "_" is moved to
    // "A". An empty series ends as "A" too.
    qint64 numero = TextAEnter64(Client->text());
    if (numero == 0 && serie == QLatin1String("_"))
        serie = L("A");
    if (serie == QLatin1String("_") && numero > 0) {
        numero = -numero;
        Client->setText(QString::number(numero));
    }
    if (numero < 0)
        serie = L("_");
    fStore->SerieFacturacio = serie.isEmpty() ? L("A") : serie;
    fMotor->SerieFacturacio = fStore->SerieFacturacio;
    fMotor->NIvas[tpIRPF] = VariantAMoneda(c.fBuscaValorOpcio(L("C_RET_IRPF")));
    fStore->PercentIvas[tpIRPF] = fMotor->NIvas[tpIRPF];
    fMotor->DescompteGEN = fStore->DescompteGEN;
    fMotor->DescomptePP = fStore->DescomptePP;
    // Compared before the engine receives the new number on the next line; afterwards the two
    // would always be equal and no line would be repriced.
    const bool canvi = numero != fMotor->Client;
    fMotor->Client = numero;
    // Lines are repriced only for a real change of customer in an order being created or modified.
    // Validating the same customer again, as each save does, leaves the prices alone. Lines the
    // engine refuses are listed to the user.
    if (parMostraDades && canvi && (Estat() == etModificant || Estat() == etAlta) && fLinies.Files() > 0) {
        fMotor->CanviaClient(numero);
        fLiniesModificades = true;
        PintaLinies();
        if (!fMotor->LiniesRefusades.isEmpty())
            Missatge(0, Tx(39662, "Líneas que no se han podido repreciar:") + u'\n' + fMotor->LiniesRefusades.join(u'\n'));
    }
    CalculaTotals();
}

// Checks a date against the fiscal year; the checker returns 0 for a good date or else the number
// of the message to show. A blank end date is allowed, a blank order date goes to the check. As
// the messages say, the order date must lie in year N, while the end date may run to 31/12 of N+1.
// Only the order date is passed on to the engine.
bool TKDOTMF::DataValida(QLineEdit* parEditor, bool parFinal)
{
    if (parEditor->text().trimmed().isEmpty() && parFinal)
        return true;
    const int exercici = ValorOpcioEnter(&fStore->Context(), L("I_EJERCIC"));
    const QDate d = LlegeixDataOrdre(parEditor->text());
    const int m = parFinal ? ComprovaDataFiOrdre(d, exercici) : ComprovaDataOrdre(d, exercici);
    if (m == 0) {
        if (!parFinal)
            fMotor->Data = d;
        return true;
    }
    Missatge(m, parFinal ? QStringLiteral("La fecha final debe estar entre el %1 y el %2.")
                               .arg(TextData(QDate(exercici, 1, 1)), TextData(QDate(exercici + 1, 12, 31)))
                         : QStringLiteral("La fecha de la orden debe estar dentro del ejercicio %1.").arg(exercici));
    parEditor->setFocus();
    return false;
}

// --- Lines ----------------------------------------------------------------------------------------------

void TKDOTMF::PintaFila(int f)
{
    // Draws one line by walking the column kinds and skipping those with no column in this
    // configuration. Setting text, flags or background raises cellChanged, so callers must hold
    // fPintant true around it, or each cell drawn would be taken as an edit. The grid must already
    // have the row.
    const tKDOTRConfColumnesaReixa& conf = fStore->ConfCol();
    tKDOTRContextCelda ctx;
    ctx.HiHaClient = fMotor->CacheCLI_PCL_VEN.ExisteixOpcio(L("C_NUMERO"));
    ctx.ClasseIvaClient = fMotor->CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_CL_IVA")).toString();
    // One reason is enough to lock the line: it belongs to an earlier year than the order date,
    // the order is closed, the user may not modify, the store is read-only, or the order is merely
    // being shown.
    ctx.Bloquejada = FilaAnyAnterior(fLinies, f, LlegeixDataOrdre(DataOT->text())) || Tancada() || !PotModificar() ||
                     fStore->NomesLectura || Estat() == etMostra;
    for (int k = 0; k < kdNumColumnesOTR; ++k) {
        const int c = conf.Posicio[size_t(k)];
        if (c < 0)
            continue;
        auto* item = GridLIN->item(f, c);
        if (!item) {
            item = new QTableWidgetItem;
            GridLIN->setItem(f, c, item);
        }
        QString text = fLinies.Cella(k, f);
        // A zero price or amount is drawn as blank. Only the text on screen changes; the line
        // keeps its zero.
        if ((k == otcPreu || k == otcImport) && !text.trimmed().isEmpty() && ValorCelda(text).isZero())
            text.clear();
        if (k == otcImport || k == otcPreu || k == otcQuantitat || k == otcPreuAmbDescompte)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setText(text);
        const tKDOTRPropietatsCelda p =
            ObtePropietatsCeldaOrdreTreball(fLinies, k, f, ctx, fStore->OpcionsEspecials12(), conf, &fStore->Context());
        item->setFlags(p.Editable ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable)
                                  : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        item->setBackground(p.Editable ? QBrush() : QBrush(QColor(236, 236, 236)));
    }
}

// Redraws the whole grid from fLinies after lines are added, removed or replaced. It ends by
// setting fPintant to false, so a caller that set the flag itself loses its protection once this
// returns.
void TKDOTMF::PintaLinies()
{
    fPintant = true;
    GridLIN->setRowCount(fLinies.Files());
    for (int f = 0; f < fLinies.Files(); ++f)
        PintaFila(f);
    fPintant = false;
}

// Entry point for what the user types: changes made while painting are ignored, and the grid
// column is turned into a column kind before being written.
void TKDOTMF::CellaCanviada(int parFila, int parColumna)
{
    if (fPintant)
        return;
    const int tipus = fStore->ConfCol().TipusDeColumna(parColumna);
    const QString text = GridLIN->item(parFila, parColumna) ? GridLIN->item(parFila, parColumna)->text() : QString();
    EscriuCella(parFila, tipus, text);
}

// Writes one value into a line through the engine, then brings grid, totals and stock up to date.
// Returns whether the engine accepted it. A refused value is still followed by a repaint, which
// puts the stored text back in the cell.
bool TKDOTMF::EscriuCella(int parFila, int parTipus, const QString& parText)
{
    if (parFila < 0 || parTipus < 0)
        return false;
    // Counted before any line is added, so that the last step can tell an edit of an existing line
    // from one that made the order grow. Writing to row 3 of a one-line order adds three lines,
    // and the stock is then worked out for the whole order.
    const int files = fLinies.Files();
    while (fLinies.Files() <= parFila)
        fLinies.Afegeix();
    QString valor = parText;
    const bool acceptat = fMotor->ValidaCellaLinia(parTipus, parFila, valor, true);
    if (acceptat) {
        fLiniesModificades = true;
        // A line that has just received an article and has no quantity gets 1, and is recalculated
        // because the engine validated it before that quantity was there.
        if (parTipus == otcCodi && !fLinies.Codi(parFila).isEmpty() && fLinies.Cella(otcQuantitat, parFila).trimmed().isEmpty()) {
            fLinies.PosaCella(otcQuantitat, parFila, L("1"));
            fMotor->RecalculaFila(parFila);
        }
    }
    // Validation can also change the number of lines, and then repainting one row would leave the
    // grid out of step with fLinies.
    if (GridLIN->rowCount() != fLinies.Files()) {
        PintaLinies();
    } else {
        fPintant = true;
        PintaFila(parFila);
        fPintant = false;
    }
    CalculaTotals();
    // One cell of a line that was there, and no line added: only that line's stock changes.
    if (acceptat)
        ActualitzaStock(fLinies.Files() == files ? parFila : -1);
    return acceptat;
}

// Runs the automatic step for a cell the user has left, which may add lines. Grid, totals and
// stock are redone only if the number of lines changed. Returns the row as that step leaves it, or
// the row given when nothing can be edited.
int TKDOTMF::SurtDeCella(int parFila, int parTipus)
{
    if (parFila < 0 || parFila >= fLinies.Files() || Tancada() || fStore->NomesLectura)
        return parFila;
    const int abans = fLinies.Files();
    int fila = parFila;
    try {
        fMotor->ExecutaAutoIncrementa(parTipus, fila);
    } catch (const Exception& e) {
        Missatge(0, e.message());
    }
    if (fLinies.Files() != abans) {
        fLiniesModificades = true;
        PintaLinies();
        CalculaTotals();
        ActualitzaStock();
    }
    return fila;
}

// Takes the user from the header or the foot into the lines. Nothing happens on an empty window or
// on a closed or read-only order.
void TKDOTMF::EntraLinies()
{
    if (Estat() == etBuit || Tancada() || fStore->NomesLectura)
        return;
    // The summary lines finishing added go; they come again when the order is finished.
    const bool tretes = fMotor->TreuLiniesTaxes(false);
    if (tretes) {
        // Removing the summary lines already alters the order, so it is marked as changed: leaving
        // now asks first, and the next save rewrites the lines.
        fLiniesModificades = true;
        fMotor->HaDeGravar = true;
    }
    // The state must change before the calls below: ActualitzaStock does nothing unless the order
    // is new or being modified, and PintaFila locks every line while the order is only shown.
    if (Estat() == etMostra)
        SetEstat(etModificant);
    if (tretes)
        ActualitzaStock();
    // Ensures one blank line at the end to type in, without stacking a second if the last has no
    // article. Blank lines at the end are removed again on saving.
    if (fLinies.Files() == 0 || !fLinies.Codi(fLinies.Files() - 1).isEmpty())
        fLinies.Afegeix();
    PintaLinies();
    PosaPosicio(poGridCodi);
    GridLIN->setFocus();
    GridLIN->setCurrentCell(fLinies.Files() - 1, fStore->ConfCol().Posicio[otcCodi]);
}

// Besides feeding the foot, fAcumulats is what the risk and the closing document use, so this must
// run after any change to lines, rates or discounts and before either of them.
void TKDOTMF::CalculaTotals()
{
    fAcumulats = fMotor->CalculaTotals();
    MostraPeu();
}

// --- State, saving and moving ---------------------------------------------------------------------------

void TKDOTMF::MostraEstat(tKDOTREstatus parEstat)
{
    // Changes the order's state as well as its label: Capcalera later saves the state set here.
    // The table is indexed directly with the state, so its pairs must follow the order of
    // tKDOTREstatus. For a closed order, a reference starting with "F" adds the invoiced text and
    // any other the delivery-note text.
    fStore->EstatusOrdre = parEstat;
    static const std::pair<int, const char*> textos[] = {{39019, "ANOTADA"},    {39020, "PRESUPUESTO"},
                                                         {39021, "EN EJECUCIÓN"}, {39022, "FINALIZADA"},
                                                         {39023, "ENTREGADA"},  {39096, "CERRADA"}};
    QString t = Tx(textos[parEstat].first, textos[parEstat].second);
    if (parEstat == etOTRTancada && !fStore->SNUM_FAC.isEmpty())
        t += u' ' + (fStore->SNUM_FAC.startsWith(u'F') ? Tx(39025, "(FACTURADA)") : Tx(39024, "(ALBARANADA)"));
    TexteEstat->setText(t);
}

void TKDOTMF::PreparaAcumulatRisc()
{
    // The :: is needed because this method hides the free function of the same name. The total
    // must be up to date, so CalculaTotals comes before it.
    fAcumRisc = ::PreparaAcumulatRisc(Client->text(), Estat() == etAlta, fStore->EstatusOrdre, fAcumulats.Total);
}

// Loads an order by number or by moving from the one on screen. It reads into local variables, so
// when nothing is found or the read fails the window keeps its lines and header. Returns whether
// an order was loaded, which is how CodiEnter decides to start a new one.
bool TKDOTMF::MouOrdre(tKDOTRMoviment parMoviment)
{
    tKDOTRCapcalera cap;
    tKDOTRLinies linies;
    bool trobat = false;
    try {
        trobat = fStore->Moure(parMoviment, TextAEnter64(Codi->text()), cap, linies);
    } catch (const Exception& e) {
        Missatge(0, e.message());
        return false;
    }
    if (trobat) {
        // The order left: its pending stock goes; the one loaded is the baseline of the next.
        AlliberaStockPendent();
        fLinies = linies;
        // The cache must hold the new order's customer before PosaCapcalera and PintaLinies, which
        // both look in it. The rates and discounts copied next must likewise be in the engine
        // before the totals are calculated.
        fMotor->CacheCLI_PCL_VEN = fStore->MatCLI();
        ComprovaCreditClient(cap.Client);
        fMotor->Client = cap.Client;
        fMotor->Data = cap.Data;
        fMotor->NIvas = fStore->PercentIvas;
        fMotor->SerieFacturacio = fStore->SerieFacturacio;
        fMotor->DescompteGEN = fStore->DescompteGEN;
        fMotor->DescomptePP = fStore->DescomptePP;
        fMotor->HaDeGravar = false;
        fClientCarregat = cap.Client;
        PosaCapcalera(cap);
        SetEstat(etMostra);
        MostraEstat(fStore->EstatusOrdre);
        LObservacions->setText(fStore->UsuariLinies);
        fLiniesModificades = false;
        // Both directions are assumed open after each load. The end is discovered only when a move
        // finds nothing: Anterior then switches off the previous button, and any other move except
        // by number switches off the next one.
        fHiHaAnterior = fHiHaSeguent = true;
        // CarregaStock reads number and date from the editors, so it has to follow PosaCapcalera.
        CarregaStock();
        PintaLinies();
        CalculaTotals();
        // What this order adds to the risk as stored: taken out again by its next save.
        PreparaAcumulatRisc();
        AplicaEstatEditors();
        PosaPosicio(poPeu);
        if (fStore->CodiMissatge == 39042)
            Missatge(39042, QStringLiteral("La orden tiene líneas con más de tres tipos de IVA: se muestra sin poder "
                                           "modificarla."));
        if (BotoINT)
            BotoINT->setFocus();
    } else if (parMoviment == tKDOTRMoviment::Anterior) {
        fHiHaAnterior = false;
    } else if (parMoviment != tKDOTRMoviment::PerNumero) {
        fHiHaSeguent = false;
    }
    CalculaTotals();
    RefrescaBotonsSegonsPosicio();
    return trobat;
}

// Checks and stores the order. Returns false, with a message shown, if a date, the customer or the
// store rejects it; the caller then decides which state to go back to. The change flags are
// cleared only once the store has accepted everything.
bool TKDOTMF::GravaOrdre()
{
    fLinies.TreuFilesBuidesFinals();
    if (!DataValida(DataOT, false) || !DataValida(DataFi, true))
        return false;
    // This reloads the customer's header data, discounts and series, so it has to come before the
    // totals and before Capcalera gathers the values to save.
    if (!Client->text().trimmed().isEmpty() && !ClientValida(Client->text()))
        return false;
    CalculaTotals();
    tKDOTRCapcalera cap = Capcalera();
    const bool nova = Estat() == etAlta;
    // A new order has no earlier contribution to the risk, so it passes an empty text. A stored
    // one passes what was noted when it was loaded, to be taken out before the new total counts.
    tKDOTRRiscGravar risc{true, nova ? QString() : fAcumRisc, fAcumulats.Total};
    if (!fStore->Grava(cap, fLinies, nova, fLiniesModificades || nova, risc)) {
        Missatge(0, fStore->MissatgeError);
        return false;
    }
    fLiniesModificades = false;
    fMotor->HaDeGravar = false;
    fCap = cap;
    Codi->setText(QString::number(cap.Numero));
    // The save took the pending rows away with it: the lines as stored are the new baseline.
    fStockPendent = false;
    CarregaStock();
    return true;
}

// Moves the order one state on and saves it: noted, in execution, finished, delivered, closed. A
// noted order with the estimate box ticked passes through estimate first. A closed order goes back
// to noted, but only if it has no document reference.
void TKDOTMF::Boto2LinAClick()
{
    if (Estat() == etBuit || fOTRPosicio != poPeu || fStore->NomesLectura)
        return;
    // Read again: another workstation may have changed or deleted it.
    const qint64 numero = TextAEnter64(Codi->text());
    if (!fStore->Existeix(numero)) {
        PosaTotEnBlanc();
        return;
    }
    const tKDOTREstatus anterior = fStore->EstatusOrdre;
    tKDOTREstatus nou = anterior;
    switch (anterior) {
    case etOTRAnotada: nou = CBPresu->isChecked() ? etOTRPressupost : etOTRExecucio; break;
    case etOTRPressupost: nou = etOTRExecucio; break;
    case etOTRExecucio: nou = etOTRFinalitzada; break;
    case etOTRFinalitzada: nou = etOTRLliurada; break;
    case etOTRLliurada: nou = etOTRTancada; break;
    case etOTRTancada:
        if (!fStore->SNUM_FAC.isEmpty())
            return;
        nou = etOTRAnotada;
        break;
    }
    // The new state is set before saving because GravaOrdre picks it up from the store. That is
    // why a failed save has to put the former state back.
    MostraEstat(nou);
    SetEstat(etModificant);
    // The lines are written again: whether they move stock follows the state.
    fLiniesModificades = true;
    if (!GravaOrdre()) {
        MostraEstat(anterior);
        SetEstat(etMostra);
        return;
    }
    SetEstat(etMostra);
    PreparaAcumulatRisc();
    if (nou == etOTRLliurada)
        AvisaCreditSuperat();
    PintaLinies();
    RefrescaBotonsSegonsPosicio();
}

// Closes a delivered order by generating its delivery note or invoice. The checks run before
// anything is written, and each one that fails leaves the order delivered.
void TKDOTMF::Boto2LinBClick()
{
    if (Estat() == etBuit || fOTRPosicio != poPeu || fStore->NomesLectura || fStore->EstatusOrdre != etOTRLliurada ||
        !PotModificar())
        return;
    // Read again: another workstation may have changed, closed or deleted it.
    const qint64 numero = TextAEnter64(Codi->text());
    if (!fStore->Existeix(numero)) {
        PosaTotEnBlanc();
        return;
    }
    fLinies.TreuFilesBuidesFinals();
    // The end date (the working date when blank) must lie in the fiscal year.
    const int exercici = ValorOpcioEnter(&fStore->Context(), L("I_EJERCIC"));
    const bool senseData = DataFi->text().trimmed().isEmpty();
    const QDate fi = senseData ? DataTreball() : LlegeixDataOrdre(DataFi->text());
    if (!fi.isValid() || fi.year() != exercici) {
        Missatge(39093, QStringLiteral("La fecha final debe estar dentro del ejercicio %1.").arg(exercici));
        DataFi->setFocus();
        return;
    }
    const qint64 client = TextAEnter64(Client->text());
    fMotor->SincronitzaClient(client);
    const int sistema = TextAEnter(fMotor->CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_SIS_FACT")).toString());
    // Customer 25 with system 1 gets a delivery note; with system 2 or 4, or with no customer at
    // all, the order is invoiced directly. The blocked month and the VAT change are checked only
    // for the invoice, which is dated with the end date.
    const bool albara = client != 0 && sistema != 2 && sistema != 4;
    if (!albara && MesBloquejat(fi, &fStore->Context())) {
        Missatge(39092, QStringLiteral("El mes de la fecha %1 está bloqueado.").arg(TextData(fi)));
        DataFi->setFocus();
        return;
    }
    if (!albara && CanviIvaImpedeixFactura(fi))
        return;
    // A blank end date is filled with the working date only now, once the checks have passed, so a
    // refused closing leaves it blank.
    if (senseData) {
        fStore->ActualitzaDataFi(numero, fi);
        DataFi->setText(TextData(fi));
    }
    CalculaTotals();
    tKDOTRDocumentOrdre d;
    d.Tipus = albara ? tKDOTRTipusDocument::Albara : tKDOTRTipusDocument::Factura;
    d.Ordre = numero;
    d.DataOrdre = LlegeixDataOrdre(DataOT->text());
    d.DataFi = fi;
    d.DataFactura = fi;
    d.Client = client;
    d.DadesEmp = {Empresa->text().trimmed(), Domicili->text().trimmed(), Localitat->text().trimmed(), NIF->text().trimmed()};
    d.DescompteGEN = fStore->DescompteGEN;
    d.DescomptePP = fStore->DescomptePP;
    d.Acumulats = fAcumulats;
    d.NIvas = fStore->PercentIvas;
    d.IvasEnUs = fMotor->DonaTipusIvaUsats();
    d.SerieFactura = fStore->SerieFacturacio;
    tKDOTRGeneraDocument generador(*fStore);
    const tKDOTRResultatDocument r = generador.Genera(d);
    if (!r.Ok) {
        // Nothing was stored: the order stays delivered and no reference is shown.
        Missatge(0, QStringLiteral("No se ha cerrado la orden; no se ha guardado ningún documento.\n") + r.Error);
        return;
    }
    // The order as stored now: closed, with the reference of its document, which is said.
    MouOrdre(tKDOTRMoviment::PerNumero);
    const QString document = QStringLiteral("%1/%2").arg(r.Serie.trimmed(), QString::number(r.Numero));
    Missatge(0, albara ? Tx(39097, "La orden %1 se ha cerrado en el albarán %2.").arg(numero).arg(document)
                       : Tx(39098, "La orden %1 se ha cerrado en la factura %2.").arg(numero).arg(document));
}

// --- Clipboard ------------------------------------------------------------------------------------

QList<int> TKDOTMF::FilesSeleccionades() const
{
    // The selection has one index per cell, so a fully selected row would appear once per column;
    // each row is taken once. Rows beyond the lines are dropped, and the result is sorted because
    // the selection follows the order of clicking: rows 5 and then 2 give 2, 5.
    QList<int> r;
    if (!GridLIN || !GridLIN->selectionModel())
        return r;
    for (const QModelIndex& i : GridLIN->selectionModel()->selectedIndexes())
        if (!r.contains(i.row()) && i.row() < fLinies.Files())
            r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

// Paste is offered only if the order can be edited and the clipboard holds at least one format the
// order accepts. The content itself is not read until EnganxaLinies.
bool TKDOTMF::PotEnganxar() const
{
    if (Estat() == etBuit || Tancada() || fStore->NomesLectura || !PotModificar())
        return false;
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades)
        return false;
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxarOrdreTreball())
        if (dades->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormat(f))))
            return true;
    return false;
}

// One button serves both ways, and copying wins: at the foot, or with two or more rows selected,
// it copies. A single selected row is not enough, since the current cell alone selects one; there
// the button pastes if it can.
void TKDOTMF::BotoINSClick()
{
    const QList<int> seleccionades = FilesSeleccionades();
    if ((fOTRPosicio == poPeu && Estat() != etBuit) || seleccionades.size() > 1)
        CopiaLinies();
    else if (fOTRPosicio == poGridCodi && PotEnganxar())
        EnganxaLinies();
}

void TKDOTMF::CopiaLinies()
{
    // The foot copies every row; elsewhere the rows selected.
    QList<int> files = FilesSeleccionades();
    if (fOTRPosicio == poPeu) {
        files.clear();
        for (int f = 0; f < fLinies.Files(); ++f)
            files << f;
    }
    // The VAT of article "0" is looked up once and passed along with every line copied.
    const QString ivaConcepte = fMotor->DonaIvaArticle(L("0"));
    QList<kdvecl::tKDLiniaPortaretalls> linies;
    for (int f : files)
        linies << LiniaPortaretallsOrdreTreball(fLinies, f, fStore->ConfCol(), ivaConcepte);
    if (linies.isEmpty())
        return;
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted or
    // used afterwards.
    auto* dades = new QMimeData;
    dades->setData(tZ72Clipboard::TipusMime(kdvecl::NomFormat(kdvecl::tKDFormatLinies::KDOTMF)),
                   kdvecl::EscriuLiniesKDOTMF(linies));
    QGuiApplication::clipboard()->setMimeData(dades);
    RefrescaBotonsSegonsPosicio();
}

// Reads lines from the clipboard, lets the engine turn them into order lines and inserts them.
// Nothing is touched until the last steps: an unreadable content, an error from the engine or a
// cancelled preview leaves the order as it was.
void TKDOTMF::EnganxaLinies()
{
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades)
        return;
    std::optional<kdvecl::tKDFormatLinies> format;
    // The first format in the accepted list that the clipboard offers is used, so the order of
    // that list decides when several are present.
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxarOrdreTreball())
        if (dades->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormat(f)))) {
            format = f;
            break;
        }
    if (!format)
        return;
    QString error;
    // The customer is synchronised first because the salesperson read on the next line, which goes
    // to the reader, comes from that customer's record.
    fMotor->SincronitzaClient(TextAEnter64(Client->text()));
    const QString venedor = fMotor->CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_NUM_VEN")).toString().trimmed();
    const auto linies = kdvecl::LlegeixLiniesOrdreTreball(
        *format, dades->data(tZ72Clipboard::TipusMime(kdvecl::NomFormat(*format))), venedor, &error);
    if (!linies) {
        Missatge(0, QStringLiteral("No se pueden pegar las líneas: ") + error);
        return;
    }
    if (linies->isEmpty())
        return;
    QList<tKDOTRFilaEnganxada> files;
    try {
        files = fMotor->FilesEnganxades(*linies);
    } catch (const Exception& e) {
        Missatge(0, e.message());
        return;
    }
    // The preview appears only if at least one row was refused; when all are accepted they are
    // pasted without asking.
    bool totes = true;
    for (const tKDOTRFilaEnganxada& f : files)
        totes = totes && f.Accepta;
    if (!totes) {
        // The preview: the window's columns and the mark; OK pastes the rows marked "S".
        const tKDOTRConfColumnesaReixa& conf = fStore->ConfCol();
        auto* d = CreaFinestra<TZ72SgridPegarF>(OperacioOrdresTreball, tZ72Opcions());
        // Owns the dialog, so it is destroyed on every way out of this block, cancelling included.
        std::unique_ptr<TZ72SgridPegarF> propietat(d);
        d->setWindowTitle(windowTitle());
        tZ72StringGrid* g = d->ReixaPegar;
        const int columnes = conf.ColumnesTotals;
        // One column more than the window's own: the last, at index columnes, carries the "S" or
        // "N" that also chooses the row's background.
        g->SetColCount(columnes + 1);
        g->SetRowCount(int(files.size()));
        for (int c = 0; c < columnes; ++c)
            g->SetColTitles(c, GridLIN->horizontalHeaderItem(c) ? GridLIN->horizontalHeaderItem(c)->text() : QString());
        for (int r = 0; r < files.size(); ++r) {
            for (int c = 0; c < columnes; ++c) {
                const int k = conf.TipusDeColumna(c);
                g->SetCells(c, r, k >= 0 ? files[r].Fila[size_t(k)] : QString());
            }
            g->SetCells(columnes, r, files[r].Accepta ? L("S") : L("N"));
        }
        g->OnObtePropietatsCelda = [g, columnes](tZ72GridAbstracte*, int c, int f, tZ72GridPropietatsCelda& p) {
            p.Editable = false;
            p.Visible = true;
            p.Longitud = c == columnes ? 2 : 10;
            p.ColorFons = g->Cells(columnes, f) == u"N" ? TColor(0xF0F0F0) : TColor(0xE1FFFF);
            p.ColorFonsCeldesInactives = p.ColorFons;
        };
        g->SetColTitles(columnes, QStringLiteral("OK"));
        d->resize(std::max(d->width(), width()), d->height());
        // When the hook is set it answers in place of the user and the dialog is not run.
        const bool accepta = OnMostraDialegEnganxar ? OnMostraDialegEnganxar(d) : d->exec() == mrOk;
        if (!accepta)
            return;
    }
    // Lines go in at the current row, or at the end if there is none. The whole list is passed
    // with its Accepta marks, so no refused row is filtered out here. The row returned is where
    // the cursor goes, unless it falls past the last line.
    const int actual = GridLIN->currentRow() < 0 ? fLinies.Files() : GridLIN->currentRow();
    const int despres = fMotor->Enganxa(files, actual);
    fLiniesModificades = true;
    PintaLinies();
    CalculaTotals();
    ActualitzaStock();
    if (despres < fLinies.Files())
        GridLIN->setCurrentCell(despres, fStore->ConfCol().Posicio[otcCodi]);
}

bool TKDOTMF::CanviIvaImpedeixFactura(const QDate& parDataFactura)
{
    // The order's rates against the VAT in force at the invoice date, in the fiscal years of the
    // 2010 and 2012 changes: the user is told and no invoice is made.
    tKDPercentatgesIVA ivas = fStore->PercentIvas;
    kdvecl::tKDCanviIvaDialeg dialeg;
    dialeg.OnAvisa = [this](int parText, const QStringList& parArguments) {
        QString t = Tx(parText, "El IVA de la orden no es el vigente en la fecha de la factura %s (%s).");
        // Each argument replaces the first "%s" still in the text, so they fill it from left to
        // right; an argument with no "%s" left is ignored.
        for (const QString& a : parArguments) {
            const qsizetype i = t.indexOf(L("%s"));
            if (i >= 0)
                t.replace(i, 2, a);
        }
        Missatge(0, t);
    };
    return kdvecl::CanviIVA2010_AdaptaIvaFacturaSiCal(ivas, parDataFactura, tIVAMissatge_Diferit_o_OT, dialeg,
                                                      &fStore->Context()) ||
           kdvecl::CanviIVA2012_AdaptaIvaFacturaSiCal(ivas, parDataFactura, tIVAMissatge_Diferit_o_OT, dialeg,
                                                      &fStore->Context());
}

void TKDOTMF::BotoF2Click()
{
    // At the foot of a closed order: its delivery note or invoice in the document window.
    if (fOTRPosicio != poPeu || !Tancada() || fStore->SNUM_FAC.trimmed().size() < 3)
        return;
    const QString ref = fStore->SNUM_FAC;
    // An invoice's reference begins with "F"; a delivery note's with "L" as the closing made it, or
    // with the "A" stored in the order when the order is read again.
    const QString canal = ref.at(0) == u'F' ? L("C3") : L("C2");
    if (!OnKDMostraProces) {
        Missatge(0, QStringLiteral("No disponible todavía: la ventana de documentos."));
        return;
    }
    // The reference is one character for the kind, one for the series and up to nine for the
    // number: "FA123" opens channel C3, series "A", number "123". That is why a reference shorter
    // than three characters is turned away above.
    OnKDMostraProces(true, canal, ref.mid(1, 1), ref.mid(2, 9).trimmed(), QString::number(qAbs(TextAEnter64(Client->text()))));
}

// Gathers what the print module needs to find and title the order. Holding Ctrl while pressing the
// button adds the print dialog. Printer, tray and language are passed only when they are set, so
// that zero is never sent as a choice.
tZ72Opcions TKDOTMF::OpcionsImpressio(bool parDirecta) const
{
    tZ72Opcions o;
    if (QApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        o.fPosaValorOpcio(L("{ImprimirConPrintDialog}"), L("S"));
    if (parDirecta)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    o.fPosaValorOpcio(L("Canal"), L("C5"));
    o.fPosaValorOpcio(L("Serie"), L("A"));
    o.fPosaValorOpcio(L("NumeroDocumento"), Codi->text().trimmed());
    tKDVECLImpressio def;
    QString grup, format;
    int impressora = 0, safata = 0;
    def.KDVECIdentificaFormatLLista(&fStore->Context(), L("C5"), false, grup, format, impressora, safata);
    o.fPosaValorOpcio(L("GrupoFormatos"), (ExisteixGLOB() ? GLOB().Programa2() : L("VQ")) + grup);
    if (impressora != 0)
        o.fPosaValorOpcio(L("{NumeroImpresoraDefUsu}"), impressora);
    if (safata != 0)
        o.fPosaValorOpcio(L("{NumeroBandeja}"), safata);
    if (IdiomesActius(&fStore->Context())) {
        const int idioma = fMotor->CacheCLI_PCL_VEN.fBuscaValorOpcio(L("C_IDIOMA")).toInt();
        if (idioma > 0)
            o.fPosaValorOpcio(L("{NumeroIdioma}"), idioma);
    }
    o.fPosaValorOpcio(L("Color"), kColorMarcs);
    o.fPosaValorOpcio(L("TituloClienteoProveedor"), Tx(39091, "Cliente"));
    o.fPosaValorOpcio(L("NumeroClienteProveedor"), QString::number(qAbs(TextAEnter64(Client->text()))));
    o.fPosaValorOpcio(L("DescripcionClienteProveedor"), Empresa->text().trimmed());
    o.fPosaValorOpcio(L("TituloTipoDocumento"), Tx(39090, "Orden de Trabajo"));
    o.fPosaValorOpcio(L("TituloCompraoVenta"), QString());
    o.fPosaValorOpcio(L("CaptionVentana"), windowTitle());
    return o;
}

// Prints with parDirecta false. When OnImprimeix is set it receives the options and the printing
// window is not opened.
void TKDOTMF::BotoF4Click()
{
    if (Estat() == etBuit || TextAEnter64(Codi->text()) <= 0)
        return;
    const tZ72Opcions o = OpcionsImpressio(false);
    if (OnImprimeix) {
        OnImprimeix(o);
        return;
    }
    MostraImpressioOrdreTreball(o, OperacioOrdresTreball, 7101);
}

// The meaning depends on where the user is: on an empty window it loads the first order, at the
// foot of a shown order it enters the lines, and in a new order it discards it. In a stored order
// being changed it goes back to what is stored, asking first if there are changes to lose.
void TKDOTMF::BotoINIClick()
{
    if (Estat() == etBuit) {
        MouOrdre(tKDOTRMoviment::Primer);
        return;
    }
    if (fOTRPosicio == poPeu && Estat() == etMostra) {
        EntraLinies();
        return;
    }
    if (Estat() == etAlta) {
        PosaTotEnBlanc();
        return;
    }
    // Leaving changes to a stored order: asked, then the stored order again.
    if (fMotor->HaDeGravar &&
        Missatge(1900, QStringLiteral("¿Abandonar los cambios de la orden?"), mbYes | mbNo) != mrYes)
        return;
    // The number comes from the loaded header, not from the editor, so the order reread is the one
    // that was open. If it can no longer be loaded the window is emptied.
    Codi->setText(QString::number(fCap.Numero));
    SetEstat(etBuit);
    if (!MouOrdre(tKDOTRMoviment::PerNumero))
        PosaTotEnBlanc();
}

// On an empty window it loads the last order, and at the foot of a shown one it prints directly.
// Otherwise it finishes the edit: it adds the summary lines if the user is in the grid, saves, and
// loads the order again as stored.
void TKDOTMF::BotoFINClick()
{
    if (Estat() == etBuit) {
        MouOrdre(tKDOTRMoviment::Ultim);
        return;
    }
    if (Estat() == etMostra && fOTRPosicio == poPeu) {
        if (OnImprimeix) {
            OnImprimeix(OpcionsImpressio(true));
            return;
        }
        MostraImpressioOrdreTreball(OpcionsImpressio(true), OperacioOrdresTreball, 7101);
        return;
    }
    // A new order saved without entering the customer would not have its series and discounts set,
    // because GravaOrdre skips a blank customer. Loading customer 0 here fills them in.
    if (Estat() == etAlta && Client->text().trimmed().isEmpty() && !fMotor->CacheCLI_PCL_VEN.ExisteixOpcio(L("C_NUMERO")))
        CarregaDadesClient(true);
    if (fOTRPosicio == poGridCodi) {
        // Blank lines at the end go first, so that the generated lines follow the last real one.
        // If generating fails the save is abandoned and the user stays in the order.
        fLinies.TreuFilesBuidesFinals();
        try {
            fMotor->GeneraLiniesTaxes();
        } catch (const Exception& e) {
            Missatge(0, e.message());
            return;
        }
        fLiniesModificades = true;
        PintaLinies();
        CalculaTotals();
        ActualitzaStock();
    }
    if (!GravaOrdre())
        return;
    SetEstat(etBuit);
    MouOrdre(tKDOTRMoviment::PerNumero);
}

// Deletes only from the foot of a shown order that is not closed, after a confirmation. If the
// store refuses, the order stays on screen with the reason.
void TKDOTMF::BotoSUPClick()
{
    if (Estat() != etMostra || fOTRPosicio != poPeu || Tancada() || !PotModificar())
        return;
    if (Missatge(1550, QStringLiteral("¿Borrar la orden de trabajo?"), mbYes | mbNo) != mrYes)
        return;
    // A delivered order's contribution leaves the risk with it.
    if (!fStore->Esborra(TextAEnter64(Codi->text()), fAcumRisc)) {
        Missatge(0, fStore->MissatgeError);
        return;
    }
    PosaTotEnBlanc();
}

void TKDOTMF::BotoINTClick()
{
    PosaTotEnBlanc();
}

void TKDOTMF::BotoANTERIORClick() { MouOrdre(tKDOTRMoviment::Anterior); }
void TKDOTMF::BotoSEGUENTClick() { MouOrdre(tKDOTRMoviment::Seguent); }

// --- Buttons, editors, keys ---------------------------------------------------------------------------------

// --- Pending stock of the order being edited -------------------------------------------------------------

void TKDOTMF::CarregaStock()
{
    // Takes the lines as they stand as the starting point against which later edits are measured.
    // Number and date come from the editors, so these must be filled already.
    fStocks.CarregaKDLIN(fLinies, L("C5"), L("A"), int(TextAEnter64(Codi->text())), fStore->MagatzemOTR,
                         LlegeixDataOrdre(DataOT->text()));
}

// Records the effect of unsaved edits on stock. A valid parFila updates that line alone; -1 or a
// row out of range goes over the whole order. It does nothing for an order that is only shown,
// closed or read-only, or that has no number yet.
void TKDOTMF::ActualitzaStock(int parFila)
{
    if ((Estat() != etAlta && Estat() != etModificant) || Tancada() || fStore->NomesLectura ||
        !EmpresaConnectada(&fStore->Context()))
        return;
    const qint64 numero = TextAEnter64(Codi->text());
    if (numero <= 0)
        return;
    const QDate data = LlegeixDataOrdre(DataOT->text());
    const bool unaFila = parFila >= 0 && parFila < fLinies.Files();
    if (!unaFila)
        PosaEstatStockLiniesOrdreTreball(fLinies, fStore->EstatusOrdre, data);
    else if (FilaOrdreTreballEsReescriu(fLinies, parFila, data))
        fLinies.PosaCella(otcStStock, parFila,
                          QString::number(EstatStockFilaOrdreTreball(fLinies, parFila, fStore->EstatusOrdre, data)));
    // Noted before writing, so that a write failing halfway is still released later. The number is
    // kept apart from Codi because the editor may show another order by the time the release
    // happens.
    fNumeroStock = numero;
    fStockPendent = true;
    try {
        if (unaFila)
            fStocks.ActualitzaFila(fLinies, parFila, L("C5"), L("A"), int(numero), fStore->MagatzemOTR, data);
        else
            fStocks.Actualitza(fLinies, L("C5"), L("A"), int(numero), fStore->MagatzemOTR, data);
    } catch (const Exception& e) {
        Missatge(0, QStringLiteral("No se han podido anotar las existencias pendientes de la orden.\n") + e.message());
    }
}

// Undoes the pending stock of an order being left. The flag is cleared first, so a failed release
// is reported once and not tried again. Without a connected company only the memory is cleared.
void TKDOTMF::AlliberaStockPendent()
{
    if (!fStockPendent)
        return;
    fStockPendent = false;
    fStocks.PosaStockTotEnBlanc();
    if (!EmpresaConnectada(&fStore->Context()))
        return;
    try {
        fStocks.Finalitza(L("C5"), L("A"), int(fNumeroStock));
    } catch (const Exception& e) {
        Missatge(0, e.message());
    }
}

bool TKDOTMF::PotModificar() const { return NivellAccesOperacio(OperacioOrdresTreball) >= AcNomesAlta; }

void TKDOTMF::AplicaEstatEditors()
{
    // A shown order leaves its header editors enabled too; it is the line grid that PintaFila
    // keeps locked until EntraLinies. The number is the opposite case, open only while the window
    // is empty.
    const bool actiu = Estat() != etBuit && !Tancada() && PotModificar() && !fStore->NomesLectura;
    Codi->setEnabled(Estat() == etBuit);
    for (QWidget* w : std::initializer_list<QWidget*>{Article, DescArt, NSerieArt, DataOT, CBPresu, DataFi, Client, Persona,
                                                      Domicili, Localitat, NIF, Telefons, Comentari, ClauSel, GridLIN})
        w->setEnabled(actiu);
    // The company name can be typed only when there is no customer number; with one, it comes from
    // the customer's record.
    Empresa->setEnabled(actiu && TextAEnter64(Client->text()) == 0);
    Desc_Treball->setEnabled(actiu);
    Desc_Treball->setReadOnly(!actiu);
}

// Records the detailed position and gives the framework the nearest of its own: foot, code, or
// grid for all the rest. The position must be set before the refresh, because PreparaModificacions
// reads it.
void TKDOTMF::PosaPosicio(tKDOTRPosicio parPosicio)
{
    fOTRPosicio = parPosicio;
    SetPosicio(parPosicio == poPeu ? poMRBotons : (parPosicio == poCodi ? poMRCodi : poMRReixaCol1));
    RefrescaBotonsSegonsPosicio();
}

// Decides which buttons show and work from position, state and access. The click handlers repeat
// most of these conditions, so a change in one place usually needs the same change in the other.
// The base class may call it before the editors exist, hence the test on Codi.
void TKDOTMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    if (!Codi)
        return;
    const bool alta = PotModificar();
    const bool peu = fOTRPosicio == poPeu;
    m[tBotoConfig].pVisible = false;
    m[tBotoF1].pVisible = false;
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pTag = 39058;
    // Off for a closed order that has a document, the same case in which Boto2LinAClick does
    // nothing.
    m[tBoto2LinA].pEnabled = peu && alta && !fStore->NomesLectura && !(Tancada() && !fStore->SNUM_FAC.isEmpty());
    m[tBoto2LinB].pVisible = true;
    m[tBoto2LinB].pTag = 39059;
    m[tBoto2LinB].pEnabled = peu && alta && fStore->EstatusOrdre == etOTRLliurada;
    m[tBoto2LinC].pVisible = true;
    m[tBoto2LinC].pTag = 39060;
    m[tBoto2LinC].pEnabled = peu;
    m[tBoto2LinD].pVisible = true;
    m[tBoto2LinD].pTag = 39061;
    m[tBoto2LinD].pEnabled = peu && Estat() == etMostra && fStore->TeCampsExtraLinies() && fLinies.Files() > 0;
    m[tBoto2LinD].pTresPuntsSotaCaptionLlGranABoto2Lin = fStore->TeCampsExtraLinies() && fStore->HiHaContingutCampsAfegits;
    if (peu && Tancada() && !fStore->SNUM_FAC.trimmed().isEmpty()) {
        m[tBotoF2].pVisible = true;
        m[tBotoF2].pEnabled = true;
    }
    // F3 searches the order number, the customer and the articles; elsewhere (the tax id's button
    // among them) it is off.
    m[tBotoF3].pEnabled = fOTRPosicio == poCodi || fOTRPosicio == poClient || fOTRPosicio == poAUXCodi ||
                          fOTRPosicio == poGridCodi;
    m[tBotoF4].pEnabled = Estat() != etBuit;
    m[tBotoANT].pEnabled = Estat() != etBuit && peu && fHiHaAnterior;
    m[tBotoSIG].pEnabled = Estat() != etBuit && peu && fHiHaSeguent;
    m[tBotoSUP].pEnabled = peu && Estat() == etMostra && alta && !Tancada();
    m[tBotoINI].pEnabled = !peu || (alta && !Tancada());
    m[tBotoFIN].pEnabled = fOTRPosicio == poCodi || fOTRPosicio == poDesc || fOTRPosicio == poGridCodi || peu ||
                           Estat() == etAlta || Estat() == etModificant;
    m[tBotoINT].pEnabled = Estat() != etBuit && peu;
    m[tBotoESC].pEnabled = fOTRPosicio == poCodi || peu;
    m[tBotoINS].pEnabled = (peu && Estat() != etBuit && fLinies.Files() > 0) || FilesSeleccionades().size() > 1 ||
                           (fOTRPosicio == poGridCodi && PotEnganxar());
}

bool TKDOTMF::FormCloseQuery()
{
    if (!tZ72FillaMDIF::FormCloseQuery())
        return false;
    // An order on screen whose last customer number was rejected keeps the window open until the
    // number is corrected or the order is left.
    if (Estat() != etBuit && !fMotor->fValidacioPerClose)
        return false;
    return true;
}

bool TKDOTMF::eventFilter(QObject* o, QEvent* e)
{
    // Focus changes set the position directly, without PosaPosicio. Codi, Client and Article are
    // line edits too, so they are compared before the general test, which would otherwise class
    // them all as plain header fields.
    if (e->type() == QEvent::FocusIn && !fPintant) {
        if (o == Codi)
            fOTRPosicio = poCodi;
        else if (o == Client)
            fOTRPosicio = poClient;
        else if (o == Article)
            fOTRPosicio = poAUXCodi;
        else if (o == GridLIN)
            fOTRPosicio = poGridCodi;
        else if (qobject_cast<QLineEdit*>(o))
            fOTRPosicio = poCampsCapcalera;
        RefrescaBotonsSegonsPosicio();
    }
    if (e->type() == QEvent::KeyPress && o == GridLIN) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Down on the last row with an article opens the next line.
        if (k->key() == Qt::Key_Down && GridLIN->currentRow() == fLinies.Files() - 1 && !fLinies.Codi(fLinies.Files() - 1).isEmpty()) {
            fLinies.Afegeix();
            PintaLinies();
        }
    }
    return tZ72FillaMDIF::eventFilter(o, e);
}

// With id 0 the text is shown as given; otherwise the catalogue's text is preferred. Without
// buttons it is a notice with OK; with them it is a question whose default answer is No, so
// pressing Enter by reflex does not delete or abandon anything.
int TKDOTMF::Missatge(int parId, const QString& parDefecte, int parBotons)
{
    const QString t = parId ? Tx(parId, parDefecte.toUtf8().constData()) : parDefecte;
    return MostraMissatge(t, parBotons ? mtConfirmation : mtInformation, parBotons ? parBotons : mbOK, 0,
                          Tx(39000, "Gestión de Órdenes de Trabajo"), parBotons ? bdNo : bdAceptar);
}

// Opens the window, if the user has access, and shows the order requested. An order being created
// or modified there is not replaced: the window only comes up. The number goes through CodiEnter,
// so one that is not stored starts a new order under it.
void TKDOTMF::KDMostraProcesOrdresTreball(qint64 parNumero)
{
    if (NivellAccesOperacio(OperacioOrdresTreball) == AcNingun)
        return;
    MostraOrdresTreball();
    if (!KDOTMF || parNumero <= 0)
        return;
    if (KDOTMF->Estat() != etBuit && KDOTMF->Estat() != etMostra)
        return;
    KDOTMF->PosaTotEnBlanc();
    KDOTMF->Codi->setText(QString::number(parNumero));
    KDOTMF->CodiEnter();
}

void MostraOrdresTreball() { ObreFinestraMDI(KDOTMF, TKDOTMF::OperacioOrdresTreball); }
