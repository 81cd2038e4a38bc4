/*
 * Runs the manufacturing-orders window, with a header, a component grid and a button bar over one
 * order at a time. The state (etBuit, etAlta, etMostra, etModificant) and fPosicio together decide
 * which fields and buttons are open. fFiles is the working copy of the components and the grid
 * draws it: a typed cell goes through EscriuCella, which recalculates the row, notes the pending
 * stock and repaints. fStore reads and writes the orders, and BotoFINClick prepares the rows,
 * saves them and reads the order back.
 */
#include "KD.Operacions.Fabricacio.h"

#include "KD.Informes.Fabricacio.KDFALO.h"
#include "KD.Operacions.Fabricacio.DesdoblarOrdres.h"
#include "KD.Operacions.Fabricacio.Portaretalls_B.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.SgridPegar.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.Busca.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <utility>

// The open window of this kind, or null. The destructor clears it, and KDMostraOrdreFabricacio
// tests it after opening.
TKDFAGO* KDFAGO = nullptr;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// A language text, or the fixed Spanish text while the catalogue lacks it.
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    // A text equal to its own number counts as missing too: 37500 answered as "37500" gives the
    // default.
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// The user's working date, or today when there is no GLOB or its date is not valid.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
// Together with DataCella this keeps an empty date empty: an invalid date gives empty text, and
// empty text gives an invalid date rather than today.
QString TextData(const QDate& d) { return d.isValid() ? d.toString(L("dd/MM/yy")) : QString(); }
QDate DataCella(const QString& t) { return t.trimmed().isEmpty() ? QDate() : DataDeTextOAvui(t.trimmed()).date(); }
// A code of "0" counts as no article, the same as an empty one.
bool Real(const QString& c) { return !c.trimmed().isEmpty() && c.trimmed() != L("0"); }

// Default headings for the catalogue numbers of the grid's columns; a number not listed gives an
// empty heading.
const char* TitolPerDefecte(int parId)
{
    switch (parId) {
    case 37519: return "Código";
    case 37520: return "Descripción";
    case 37522: return "Partida";
    case 37523: return "Fecha";
    case 37524: return "Precio";
    case 37525: return "F";
    case 37526: return "Cantidad";
    case 37527: return "%M";
    case 37528: return "Importe";
    case 38512: return "Ref. Proveedor";
    default: return "";
    }
}

}  // namespace

// Builds the fields, the grid and the Enter connections; the button bar is connected later, in
// FormCreate. GLOB() and its main thread must already exist, because the store is made from them
// at once.
TKDFAGO::TKDFAGO(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFAGO"));
    setWindowTitle(Tx(37500, "Gestión de Órdenes de Fabricación"));
    TagDretAccesFinestra = OperacioFabricacio;
    fStore = std::make_unique<tKDFAGO_B>(*GLOB().ThreadPrincipal);

    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("Mant"));
    auto* l = new QGridLayout(pagina);
    auto* titol = new QLabel(Tx(37501, "Orden de Fabricación"));
    titol->setObjectName(QStringLiteral("TitolFitxer"));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    QPalette pt = titol->palette();
    pt.setColor(QPalette::WindowText, QColor(128, 0, 128));
    titol->setPalette(pt);
    // Gives each header field its length limit and this window as event filter, which is how
    // eventFilter learns that the focus has entered it.
    const auto edit = [this](const char* nom, int longitud, int amplada) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longitud);
        e->setMaximumWidth(amplada);
        e->installEventFilter(this);
        return e;
    };
    Codi = edit("Codi", 6, 80);
    Cliente = edit("Cliente", 6, 80);
    Descripcio = edit("Descripcio", 40, 260);
    // The name follows from the customer number, so it is read-only and the focus passes it by.
    Descripcio->setReadOnly(true);
    Descripcio->setFocusPolicy(Qt::NoFocus);
    CodigoArticulo = edit("CodigoArticulo", 13, 130);
    DescripcionArticulo = edit("DescripcionArticulo", 30, 260);
    Cantidad = edit("Cantidad", 11, 100);
    Cajas = edit("Cajas", 8, 80);
    FechaEntrega = edit("FechaEntrega", 10, 90);
    Fase = edit("Fase", 1, 30);
    FechaFase = edit("FechaFase", 10, 90);
    RebajarExistencia = new QCheckBox(Tx(37513, "Rebajar Existencia"));
    RebajarExistencia->setObjectName(QStringLiteral("RebajarExistencia"));
    RebajarExistencia->installEventFilter(this);
    AlmacenE = edit("AlmacenE", 2, 40);
    AlmacenS = edit("AlmacenS", 2, 40);
    Partida = edit("Partida", 13, 130);
    FechaPartida = edit("FechaPartida", 10, 90);

    int fila = 0;
    // A label goes in the column just left of its field. ConfiguraSegonsOpcions relies on that to
    // find the label it must hide along with a field.
    auto etiqueta = [](int id, const char* text) { return new QLabel(Tx(id, text)); };
    l->addWidget(titol, fila, 0, 1, 2);
    l->addWidget(etiqueta(37503, "Número de Orden"), fila, 2);
    l->addWidget(Codi, fila++, 3);
    l->addWidget(etiqueta(37504, "Número de Cliente"), fila, 0);
    l->addWidget(Cliente, fila, 1);
    l->addWidget(etiqueta(37505, "Nombre Cliente"), fila, 2);
    l->addWidget(Descripcio, fila++, 3, 1, 3);
    l->addWidget(etiqueta(37506, "Código"), fila, 0);
    l->addWidget(CodigoArticulo, fila, 1);
    l->addWidget(etiqueta(37507, "Descripción"), fila, 2);
    l->addWidget(DescripcionArticulo, fila++, 3, 1, 3);
    l->addWidget(etiqueta(37508, "Cantidad"), fila, 0);
    l->addWidget(Cantidad, fila, 1);
    l->addWidget(etiqueta(37511, "Fase Fabricación"), fila, 2);
    l->addWidget(Fase, fila, 3);
    l->addWidget(etiqueta(37509, "Cajas"), fila, 4);
    l->addWidget(Cajas, fila++, 5);
    l->addWidget(etiqueta(37510, "Fecha Entrega"), fila, 0);
    l->addWidget(FechaEntrega, fila, 1);
    l->addWidget(etiqueta(37512, "Fecha Fase"), fila, 2);
    l->addWidget(FechaFase, fila, 3);
    l->addWidget(RebajarExistencia, fila++, 4, 1, 2);
    l->addWidget(etiqueta(37514, "Nº Almacén Entrada"), fila, 0);
    l->addWidget(AlmacenE, fila, 1);
    l->addWidget(etiqueta(37515, "Nº Almacén Salida"), fila, 2);
    l->addWidget(AlmacenS, fila++, 3);
    l->addWidget(etiqueta(37516, "Partida"), fila, 0);
    l->addWidget(Partida, fila, 1);
    l->addWidget(etiqueta(37517, "Fecha Partida"), fila, 2);
    l->addWidget(FechaPartida, fila++, 3);
    l->addWidget(etiqueta(37518, "Composición"), fila++, 0);
    // Starts without columns; ConfiguraSegonsOpcions sets them once the store knows its options.
    Reixa = new QTableWidget(0, 0);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    Reixa->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Reixa->installEventFilter(this);
    // Mouse presses on the cells arrive at the viewport and not at the table, so it needs the
    // filter as well.
    Reixa->viewport()->installEventFilter(this);
    l->addWidget(Reixa, fila, 0, 1, 7);
    l->setRowStretch(fila++, 1);
    l->setColumnStretch(6, 1);
    NomUsuari = new QLabel;
    NomUsuari->setObjectName(QStringLiteral("NomUsuari"));
    TSumaQ = new QLabel;
    TSumaQ->setObjectName(QStringLiteral("TSumaQ"));
    TSumaI = new QLabel;
    TSumaI->setObjectName(QStringLiteral("TSumaI"));
    for (QLabel* e : {TSumaQ, TSumaI}) {
        e->setFont(negreta);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMinimumWidth(90);
    }
    auto* sumes = etiqueta(37530, "SUMAS");
    sumes->setFont(negreta);
    l->addWidget(NomUsuari, fila, 0, 1, 2);
    l->addWidget(sumes, fila, 2);
    l->addWidget(TSumaQ, fila, 3);
    l->addWidget(TSumaI, fila, 4);
    fPagina = pagina;

    // Enter validates the field and moves on in the header's order; the last fields lead out of
    // the header (to finishing the order, or into the grid).
    auto enter = [this](QLineEdit* e, auto valida) {
        connect(e, &QLineEdit::returnPressed, this, [this, e, valida] {
            // Each field brings its own check as a pointer to a member function. A refused value
            // does not move on to the next field; the check itself may have opened a search.
            if ((this->*valida)(e->text()))
                if (QWidget* s = SeguentCapcalera(e))
                    s->setFocus(Qt::TabFocusReason);
        });
    };
    // The number stays out of the chain because CodiValida places the focus itself, according to
    // whether the order is stored or new.
    connect(Codi, &QLineEdit::returnPressed, this, [this] { CodiValida(Codi->text()); });
    enter(Cliente, &TKDFAGO::ClienteValida);
    connect(CodigoArticulo, &QLineEdit::returnPressed, this, [this] {
        if (!CodigoArticuloValida(CodigoArticulo->text()))
            return;
        // An article's description is passed over unless it holds a "_" to complete.
        QWidget* s = SeguentCapcalera(CodigoArticulo);
        if (s == DescripcionArticulo && Real(CodigoArticulo->text()) && !DescripcionArticulo->text().contains(u'_'))
            s = SeguentCapcalera(DescripcionArticulo);
        if (s)
            s->setFocus(Qt::TabFocusReason);
    });
    enter(DescripcionArticulo, &TKDFAGO::SempreValid);
    enter(Cantidad, &TKDFAGO::CantidadValida);
    enter(Fase, &TKDFAGO::FaseValida);
    enter(Cajas, &TKDFAGO::CajasValida);
    enter(FechaEntrega, &TKDFAGO::SempreValid);
    enter(AlmacenE, &TKDFAGO::SempreValid);
    enter(Partida, &TKDFAGO::PartidaValida);
    connect(FechaFase, &QLineEdit::returnPressed, this, [this] { FinalCapcalera(FechaFase); });
    connect(AlmacenS, &QLineEdit::returnPressed, this, [this] { FinalCapcalera(AlmacenS); });
    connect(FechaPartida, &QLineEdit::returnPressed, this, [this] {
        if (Estat() != etAlta && Estat() != etModificant)
            return;
        // A batch typed without a date takes the working date. Leaving from here also asks for the
        // automatic assignment of the components' batches.
        if (Real(CodigoArticulo->text()) && !Partida->text().trimmed().isEmpty() && FechaPartida->text().trimmed().isEmpty())
            FechaPartida->setText(TextData(DataTreball()));
        SurtDeCapcalera(true);
    });
    connect(Reixa, &QTableWidget::cellChanged, this, [this](int f, int c) { CellaCanviada(f, c); });
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this] {
        // The current cell decides whether F3 applies. Nothing is refreshed while the grid is
        // being repainted, or before the base window has its buttons.
        if (!fPintant && BotoF3)
            RefrescaBotonsSegonsPosicio();
    });
}

TKDFAGO::~TKDFAGO()
{
    // Only cleared when it still points to this window.
    if (KDFAGO == this)
        KDFAGO = nullptr;
}

void TKDFAGO::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    // A resize can arrive before the page or the buttons exist. The page fills the room above the
    // button bar and is at least 120 high: with the bar at 500 it gets 488.
    if (fPagina && Boto2LinA)
        fPagina->setGeometry(6, 6, width() - 12, std::max(120, Boto2LinA->y() - 12));
}

void TKDFAGO::FormCreate()
{
    // The connections below need the base window's buttons, so they come after its own FormCreate.
    tZ72FillaMDIF::FormCreate();
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    // Ctrl held on the click that pressed the button (a mouse click carries its own modifiers,
    // which the application's keyboard state may not show yet), or held with the F4 key.
    BotoF4->installEventFilter(this);
    connect(BotoF4, &QAbstractButton::clicked, this, [this] {
        // Either source of Ctrl is enough. The stored modifiers are cleared at once so that they
        // do not count for the next click.
        const Qt::KeyboardModifiers m = fModificadorsClicF4 | QGuiApplication::keyboardModifiers();
        fModificadorsClicF4 = Qt::NoModifier;
        BotoF4Click(m.testFlag(Qt::ControlModifier));
    });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] {
        // If the user chooses to keep editing, the order stays on screen and nothing is blanked.
        if (AbandonaEdicio())
            PosaTotEnBlanc();
    });
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
    PosaTotEnBlanc();
}

void TKDFAGO::ObraTaules()
{
    tZ72FillaMDIF::ObraTaules();
    // The order matters: the store works out its columns first, the window then reads them through
    // ConfCol, and the blanking comes last because it draws the grid with them.
    fStore->ConfiguraSegonsOpcions();
    ConfiguraSegonsOpcions();
    PosaTotEnBlanc();
}

void TKDFAGO::ConfiguraSegonsOpcions()
{
    tZ72DadesDeThread* t = &fStore->Context();
    const bool caixes = QuantitatCaixesActiva(t);
    const bool magatzems = MultiMagatzemActiu(t);
    const bool partides = TracabilitatActiva(t);
    // Shows or hides a field together with the label one column to its left. A hidden field also
    // drops out of the Enter order in SeguentCapcalera and counts as absent in the tests on
    // isHidden.
    auto mostra = [](QLineEdit* e, bool v) {
        e->setVisible(v);
        if (auto* g = qobject_cast<QGridLayout*>(e->parentWidget() ? e->parentWidget()->layout() : nullptr)) {
            const int i = g->indexOf(e);
            int r = 0, c = 0, rs = 0, cs = 0;
            g->getItemPosition(i, &r, &c, &rs, &cs);
            if (QLayoutItem* it = c > 0 ? g->itemAtPosition(r, c - 1) : nullptr)
                if (it->widget())
                    it->widget()->setVisible(v);
        }
    };
    mostra(Cajas, caixes);
    mostra(AlmacenE, magatzems);
    mostra(AlmacenS, magatzems);
    mostra(Partida, partides);
    mostra(FechaPartida, partides);
    const tKDFAGOConfColumnesaReixa& conf = fStore->ConfCol();
    // Marks changes made by the code itself, so that the grid's signals are not taken for the
    // user's typing.
    fPintant = true;
    Reixa->setColumnCount(conf.ColumnesTotals);
    QStringList titols;
    for (int c = 0; c < conf.ColumnesTotals; ++c) {
        // c is the position on screen and k the column type. Amplada is indexed by type while the
        // grid is indexed by position, so the two must not be mixed.
        const int k = conf.TipusDeColumna(c);
        const tKDFAGOPropietatsCelda p = ObtePropietatsCeldaFabricacio(tKDFAGOColumna(k), t);
        titols << (p.TitolId ? Tx(p.TitolId, TitolPerDefecte(p.TitolId)) : p.Titol);
        Reixa->setColumnWidth(c, conf.Amplada[k]);
        // Columns past ColumnesVisibles remain in the grid, only hidden, so PintaReixa fills them
        // like the others.
        Reixa->setColumnHidden(c, c >= conf.ColumnesVisibles);
    }
    Reixa->setHorizontalHeaderLabels(titols);
    fPintant = false;
    AmpliaFinestraPerReixa(this, Reixa);
}

void TKDFAGO::PosaTotEnBlanc()
{
    tZ72FillaMDIF::PosaTotEnBlanc();
    // Until the fields exist there is nothing of this window to blank.
    if (!Codi)
        return;
    // Minus one lies below phase 0, so when a new order is finished even phase 0 counts as newly
    // reached.
    vFaseActual = -1;
    fAutomatismePartidesiQuantitats = false;
    vUnitatsCaixa.clear();
    fModificat = false;
    fVenedor = fSeccio = 0;
    fPreuUnitari = Money();
    fFiles.clear();
    for (QLineEdit* e : {Codi, Cliente, Descripcio, CodigoArticulo, DescripcionArticulo, Fase, Cajas, AlmacenE, AlmacenS,
                         Partida, FechaPartida})
        e->clear();
    NomUsuari->clear();
    // A blank order starts with quantity 1, the working date in both date fields and the stock
    // reduction ticked.
    Cantidad->setText(L("1"));
    FechaEntrega->setText(TextData(DataTreball()));
    FechaFase->setText(TextData(DataTreball()));
    RebajarExistencia->setChecked(true);
    // AbandonaEdicio calls FinalitzaStocks before it comes here, while the header and its number
    // can still be read.
    fStore->StocksOC.PosaStockTotEnBlanc();
    fStore->StocksOS.PosaStockTotEnBlanc();
    PintaReixa();
    SetEstat(etBuit);
    // Runs after SetEstat, because which fields are open follows from the state.
    AplicaEstatEditors();
    PosaPosicio(poCodi);
    Codi->setFocus();
}

// Reads the fields into a header. The seller, section and unit price have no field and come from
// the members that ClienteValida, CodigoArticuloValida or PosaCapcalera set.
tKDFAGOCapcalera TKDFAGO::Capcalera() const
{
    tKDFAGOCapcalera c;
    c.Numero = TextAEnter64(Codi->text());
    c.Client = TextAEnter64(Cliente->text());
    c.Venedor = fVenedor;
    c.Codi = CodigoArticulo->text().trimmed().toUpper();
    c.Descripcio = DescripcionArticulo->text();
    c.Quantitat = TextAMoneda(Cantidad->text());
    // isHidden tells whether the options hid the field itself, while isVisible is also false when
    // the window is not on screen. A hidden field counts as 0 boxes.
    c.Caixes = Cajas->isVisible() || !Cajas->isHidden() ? TextAEnter(Cajas->text()) : 0;
    c.DataEntrega = DataCella(FechaEntrega->text());
    c.Fase = TextAEnter(Fase->text());
    c.DataFase = DataCella(FechaFase->text());
    c.RebaixaExistencia = RebajarExistencia->isChecked();
    c.MagatzemE = TextAEnter(AlmacenE->text());
    c.MagatzemS = TextAEnter(AlmacenS->text());
    c.Partida = Partida->text().trimmed().toUpper();
    c.DataPartida = DataCella(FechaPartida->text());
    c.Seccio = fSeccio;
    c.PreuUnitari = fPreuUnitari;
    return c;
}

// The reverse of Capcalera. Customer and boxes show 0 as empty, whereas phase and warehouses show
// it as "0". It leaves the state alone, so the caller sets that and repaints.
void TKDFAGO::PosaCapcalera(const tKDFAGOCapcalera& c)
{
    Codi->setText(QString::number(c.Numero));
    Cliente->setText(c.Client ? QString::number(c.Client) : QString());
    Descripcio->setText(c.Client ? fStore->NomClient(c.Client) : QString());
    CodigoArticulo->setText(c.Codi);
    DescripcionArticulo->setText(c.Descripcio);
    Cantidad->setText(MonedaAText(c.Quantitat));
    Cajas->setText(c.Caixes ? QString::number(c.Caixes) : QString());
    FechaEntrega->setText(TextData(c.DataEntrega));
    Fase->setText(QString::number(c.Fase));
    FechaFase->setText(TextData(c.DataFase));
    RebajarExistencia->setChecked(c.RebaixaExistencia);
    AlmacenE->setText(QString::number(c.MagatzemE));
    AlmacenS->setText(QString::number(c.MagatzemS));
    Partida->setText(c.Partida);
    FechaPartida->setText(TextData(c.DataPartida));
    fVenedor = c.Venedor;
    fSeccio = c.Seccio;
    fPreuUnitari = c.PreuUnitari;
}

// Rebuilds every cell from fFiles, and the sums with them. Any code that changes fFiles has to
// call it afterwards. The table owns the items and deletes the ones it replaces.
void TKDFAGO::PintaReixa()
{
    const tKDFAGOConfColumnesaReixa& conf = fStore->ConfCol();
    fPintant = true;
    Reixa->setRowCount(int(fFiles.size()));
    const bool edita = Estat() == etAlta || Estat() == etModificant;
    // The components are fixed in both cases: with a finished article they come from its recipe,
    // and in a modification they are already stored.
    const bool articleFix = Real(CodigoArticulo->text()) || Estat() == etModificant;
    for (int f = 0; f < fFiles.size(); ++f)
        for (int c = 0; c < conf.ColumnesTotals; ++c) {
            const int k = conf.TipusDeColumna(c);
            auto* it = new QTableWidgetItem(k >= 0 ? fFiles[f].Cella[k] : QString());
            const tKDFAGOPropietatsCelda p = ObtePropietatsCeldaFabricacio(tKDFAGOColumna(k), &fStore->Context());
            if (!p.Text)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Components are typed only in an order without finished article; otherwise batches.
            bool editable = edita && !p.FonsInactiu && p.Visible;
            // A batch can be typed until the row's phase is reached, and afterwards only while it
            // is still empty. This replaces the general rule, so it also applies to fixed
            // components.
            if (k == fcPartida)
                editable = edita && fStore->AmbPartides() && fFiles[f].Real() &&
                           (!tKDFAGO_B::FaseFilaAssolida(fFiles[f], TextAEnter(Fase->text())) ||
                            fFiles[f][fcPartida].isEmpty());
            else if (articleFix)
                editable = false;
            if (!editable)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (p.FonsInactiu || !editable)
                it->setBackground(QColor(0xEE, 0xEE, 0xEE));
            Reixa->setItem(f, c, it);
        }
    fPintant = false;
    CalculaSumes();
}

void TKDFAGO::CalculaSumes()
{
    // No sums are shown without an order or without rows, rather than zeros.
    if (Estat() == etBuit || fFiles.isEmpty()) {
        TSumaQ->clear();
        TSumaI->clear();
        return;
    }
    Money q, i;
    for (const tKDFAGOFila& f : fFiles) {
        q += TextAMoneda(f[fcQuantitat]);
        i += TextAMoneda(f[fcImport]);
    }
    // Each sum is added up unrounded and rounded once at the end, the quantity to the quantity
    // decimals and the amount to the price decimals.
    TSumaQ->setText(MonedaAText(ArrodoneixMoneda(DonaDecimalsQuantitat(&fStore->Context()), q)));
    TSumaI->setText(MonedaAText(ArrodoneixMoneda(DonaDecimalsPreu(&fStore->Context()), i)));
}

void TKDFAGO::ActualitzaEstocsPendents()
{
    // Called after each change that affects stock. A failure only warns, so the order on screen is
    // kept and editing goes on.
    if (Estat() == etBuit)
        return;
    try {
        fStore->ActualitzaEstocsPendents(Capcalera(), fFiles);
    } catch (const Exception& e) {
        Missatge(0, QStringLiteral("No se han podido anotar las existencias pendientes: ") + e.message());
    }
}

// --- Header ---------------------------------------------------------------------------------------

bool TKDFAGO::CodiValida(const QString& parText)
{
    // A number is taken only by an empty window; in the other states Codi is disabled and its text
    // is left as it is.
    if (Estat() != etBuit)
        return true;
    qint64 numero = TextAEnter64(parText.trimmed());
    // Empty text or 0 asks for a new number: numero goes in as 0 and is shown as Alta leaves it.
    // If Alta fails the window stays empty.
    if (numero <= 0) {
        if (!PotModificar())
            return false;
        numero = 0;
        if (!fStore->Alta(numero))
            return true;
    } else {
        // MouOrdre reads the number back from the field, so the plain form goes in first: "007"
        // becomes "7". A stored order is then shown, and an unknown number starts a new order if
        // the user may modify.
        Codi->setText(QString::number(numero));
        if (MouOrdre(tKDFAGOMoviment::PerNumero))
            return true;
        if (!PotModificar() || !fStore->Alta(numero))
            return false;
    }
    // The number must be in the field before CarregaStocks, because Capcalera reads it from there.
    Codi->setText(QString::number(numero));
    SetEstat(etAlta);
    fStore->CarregaStocks(Capcalera(), {}, false);
    AplicaEstatEditors();
    PosaPosicio(poCapcalera);
    Cliente->setFocus();
    return true;
}

bool TKDFAGO::ClienteValida(const QString& parText)
{
    if (Estat() == etBuit)
        return true;
    const qint64 n = TextAEnter64(parText.trimmed());
    // An order may go without a customer, so empty or 0 is accepted.
    if (n == 0) {
        Descripcio->clear();
        return true;
    }
    tZ72Opcions c;
    if (!fStore->SincronitzaCLI(n, c)) {
        // Not a customer: the field empties and the customer search opens.
        Descripcio->clear();
        Cliente->clear();
        Cliente->setFocus();
        ObreCercaCapcalera(Cliente);
        return false;
    }
    Descripcio->setText(c.fBuscaValorOpcio(L("C_EMPRESA")).toString().trimmed());
    // The customer's seller has no field of its own and is kept for the header.
    fVenedor = TextAEnter(c.fBuscaValorOpcio(L("C_NUM_VEN")).toString());
    return true;
}

bool TKDFAGO::CodigoArticuloValida(const QString& parText)
{
    // An order without a finished article is valid; its components are then typed in the grid.
    if (!Real(parText))
        return true;
    tZ72Opcions a;
    if (!fStore->SincronitzaART(parText, a) ||
        a.fBuscaValorOpcio(L("A_ESCAND")).toString().trimmed() != L("S")) {
        // Unknown, or without a recipe: the field empties and the article search opens.
        CodigoArticulo->clear();
        CodigoArticulo->setFocus();
        ObreCercaCapcalera(CodigoArticulo);
        return false;
    }
    const QString ubicacio = a.fBuscaValorOpcio(L("A_UBICACIO")).toString().trimmed();
    // An article with either of these locations is refused. The code stays in the field so that
    // the user sees which one it was.
    if (ubicacio == L("00000") || ubicacio == L("00 00")) {
        Missatge(37553, QStringLiteral("Este artículo (ubicación %1) no se puede fabricar.").arg(ubicacio));
        return false;
    }
    const QString codi = a.fBuscaValorOpcio(L("A_CODIGO")).toString().trimmed();
    CodigoArticulo->setText(codi);
    DescripcionArticulo->setText(a.fBuscaValorOpcio(L("A_DESCRIP")).toString().trimmed());
    fSeccio = TextAEnter(a.fBuscaValorOpcio(L("A_SECCION")).toString());
    fPreuUnitari = VariantAMoneda(a.fBuscaValorOpcio(L("A_P_COMPRA")));
    // The recipe below is loaded for one unit, so the quantity goes back to 1 with it;
    // CantidadValida scales the rows once another quantity is confirmed.
    Cantidad->setText(L("1"));
    // Units per box, which CantidadValida uses to propose the boxes; left empty when box
    // quantities are off.
    vUnitatsCaixa = QuantitatCaixesActiva(&fStore->Context()) ? a.fBuscaValorOpcio(L("A_CAMPVAR2")).toString().trimmed()
                                                               : QString();
    // The recipe replaces any rows the grid had.
    fFiles = fStore->CarregaComposicio(codi, Money::fromInteger(1), DataCella(FechaFase->text()),
                                       TextAEnter(AlmacenS->text()));
    ActualitzaEstocsPendents();
    PintaReixa();
    const Money cost = VariantAMoneda(a.fBuscaValorOpcio(L("A_P_COMPRA")));
    // Only a warning: the order continues with the recipe as loaded.
    if (!fFiles.isEmpty() && fStore->ValorComposicio(fFiles) != cost)
        Missatge(37552, QStringLiteral("El valor de los componentes no coincide con el precio de coste del artículo."));
    AplicaEstatEditors();
    return true;
}

bool TKDFAGO::CantidadValida(const QString& parText)
{
    const Money q = TextAMoneda(parText);
    // A quantity of 0 is refused before any component is touched.
    if (!fStore->RescalaQuantitats(fFiles, q))
        return false;
    // Boxes are proposed only in a new order whose box field is empty or 0, and they are rounded
    // up: 25 units at 10 to a box give 2 whole boxes and a remainder, so 3.
    if (Estat() == etAlta && Cajas->isEnabled() && TextAEnter(Cajas->text()) == 0 && !vUnitatsCaixa.isEmpty()) {
        const Money unitats = TextAMoneda(vUnitatsCaixa);
        if (unitats > Money()) {
            const qint64 senceres = q.units() / unitats.units();
            Cajas->setText(QString::number(senceres + (q.units() % unitats.units() ? 1 : 0)));
        }
    }
    ActualitzaEstocsPendents();
    PintaReixa();
    return true;
}

bool TKDFAGO::FaseValida(const QString& parText)
{
    // Phase 9 with a finished article and a typed batch creates that batch straight away with the
    // working date. BotoFINClick later gives it the date of the batch field.
    if (!Partida->isHidden() && parText.trimmed() == L("9") && Real(CodigoArticulo->text()) &&
        !Partida->text().trimmed().isEmpty())
        fStore->CreaNovaPartida(CodigoArticulo->text(), Partida->text(), DataTreball());
    ActualitzaEstocsPendents();
    // Which batch cells can be typed depends on the phase, so the grid is drawn again.
    PintaReixa();
    return true;
}

bool TKDFAGO::PartidaValida(const QString& parText)
{
    Partida->setText(parText.trimmed().toUpper());
    if (Real(CodigoArticulo->text()) && !Partida->text().isEmpty()) {
        // A batch the store knows brings its own date; an empty answer gives the working date.
        const QVariantList p = fStore->ValidaPartida(CodigoArticulo->text(), Partida->text());
        FechaPartida->setText(TextData(p.isEmpty() ? DataTreball() : p.at(0).toDate()));
    }
    ActualitzaEstocsPendents();
    return true;
}

// Enter moves on from the boxes only with something other than empty or 0.
bool TKDFAGO::CajasValida(const QString& parText) { return Real(parText); }

// Answers the next field in this fixed order that is not hidden, is enabled and takes the focus.
// Null means that nothing usable follows, or that parCamp is not in the list.
QWidget* TKDFAGO::SeguentCapcalera(QWidget* parCamp) const
{
    const QWidget* const ordre[] = {Cliente,  CodigoArticulo, DescripcionArticulo, Cantidad, Fase,     Cajas,  FechaEntrega,
                                    FechaFase, RebajarExistencia, AlmacenE,        AlmacenS, Partida, FechaPartida};
    const auto* des = std::find(std::begin(ordre), std::end(ordre), parCamp);
    for (const auto* i = des == std::end(ordre) ? des : des + 1; i != std::end(ordre); ++i)
        if (!(*i)->isHidden() && (*i)->isEnabled() && (*i)->focusPolicy() != Qt::NoFocus)
            return const_cast<QWidget*>(*i);
    return nullptr;
}

void TKDFAGO::FinalCapcalera(QWidget* parDes)
{
    if (Estat() != etAlta && Estat() != etModificant)
        return;
    // From the phase date the reduce-stock box, then the warehouses, then the batch; from the
    // box the warehouses or the batch; from the exit warehouse straight on.
    QList<QWidget*> seguents;
    if (parDes == FechaFase)
        seguents = {RebajarExistencia, AlmacenE, Partida};
    else if (parDes == RebajarExistencia)
        seguents = {AlmacenE, Partida};
    // The first candidate that can be used gets the focus. If there is none, the header is
    // finished and the code goes on to the rows.
    for (QWidget* w : std::as_const(seguents))
        if (!w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    if (fFiles.isEmpty()) {
        // An order with no component yet: its first one is typed.
        fPosicio = poReixa;
        RefrescaBotonsSegonsPosicio();
        Reixa->setFocus(Qt::TabFocusReason);
        // The focus set above can also queue an insertion in eventFilter. By the time that runs
        // this row exists and fFiles is no longer empty, so no second row is added.
        InsereixFilaBuida(0);
        if (QTableWidgetItem* it = Reixa->item(0, ColumnaReixa(fcCodi)))
            Reixa->editItem(it);
        return;
    }
    SurtDeCapcalera(false);
}

// The index of the first row with a real article, or only of one still without a batch when asked
// so; -1 when there is none.
int TKDFAGO::PrimeraFila(bool parSensePartida) const
{
    for (int f = 0; f < fFiles.size(); ++f)
        if (fFiles[f].Real() && (!parSensePartida || fFiles[f][fcPartida].trimmed().isEmpty()))
            return f;
    return -1;
}

// Leaves the header either for the batch column or by finishing the order. parAutomatisme lets
// BotoFINClick reach the batch assignment even in phase 0.
void TKDFAGO::SurtDeCapcalera(bool parAutomatisme)
{
    const tKDFAGOConfColumnesaReixa& conf = fStore->ConfCol();
    const auto acaba = [this, parAutomatisme] {
        // From the batch date the finishing assigns the components' batches by itself.
        if (parAutomatisme)
            fAutomatismePartidesiQuantitats = true;
        BotoFINClick();
    };
    if (!conf.Te(fcPartida)) {
        acaba();
        return;
    }
    // With a finished article and the configurable column, the first component row is where the
    // batches start; otherwise the first one still without its batch.
    int fila = Real(CodigoArticulo->text()) && conf.Te(fcConfigurable1) ? PrimeraFila(false) : -1;
    // Cantidad is enabled only in a new order with no batch on any row. That order is finished
    // directly, and the batch column is visited in the other cases.
    if (Cantidad->isEnabled() || fila < 0)
        fila = PrimeraFila(true);
    if (Cantidad->isEnabled() || fila < 0) {
        acaba();
        return;
    }
    // The first component whose batch is still to be typed.
    fPosicio = poReixa;
    Reixa->setFocus(Qt::TabFocusReason);
    Reixa->setCurrentCell(fila, ColumnaReixa(fcPartida));
    if (QTableWidgetItem* it = Reixa->item(fila, ColumnaReixa(fcPartida)))
        Reixa->editItem(it);
    RefrescaBotonsSegonsPosicio();
}

// --- Grid -----------------------------------------------------------------------------------------

void TKDFAGO::CellaCanviada(int parFila, int parColumna)
{
    // Drawing the grid raises this signal for each cell; without the test PintaReixa would write
    // its own output back as if typed.
    if (fPintant)
        return;
    const int k = fStore->ConfCol().TipusDeColumna(parColumna);
    if (k < 0 || parFila < 0 || parFila >= fFiles.size())
        return;
    QTableWidgetItem* it = Reixa->item(parFila, parColumna);
    const QString text = it ? it->text() : QString();
    // The same text again is no change, so it neither recalculates the row nor marks the order as
    // modified.
    if (text == fFiles[parFila].Cella[k])
        return;
    if (EscriuCella(parFila, tKDFAGOColumna(k), text))
        return;
    // fFiles still has the previous text, so the repaint puts it back in place of the refused one.
    // The search below waits for the event loop, when this signal and the cell editor have
    // finished.
    PintaReixa();
    // A code that matches no article opens the article search on that row.
    if (k == fcCodi && Real(text) && ReixaPotCreixer())
        QTimer::singleShot(0, this, [this, parFila, text] { BuscaArticleReixa(parFila, text); });
}

bool TKDFAGO::ReixaPotCreixer() const
{
    // The shared test for adding, removing and looking up components: only a new order without a
    // finished article has rows that can change in number.
    return Estat() == etAlta && PotModificar() && CodigoArticulo->isEnabled() && !Real(CodigoArticulo->text());
}

// The article field is closed but there is a batch column, so batches are what is left to type in
// the grid.
bool TKDFAGO::NomesPartides() const { return fStore->ConfCol().Te(fcPartida) && !CodigoArticulo->isEnabled(); }

// The reverse of TipusDeColumna: from a column type to its position on screen.
int TKDFAGO::ColumnaReixa(tKDFAGOColumna parTipus) const { return fStore->ConfCol().Posicio[parTipus]; }

void TKDFAGO::InsereixFilaBuida(int parFila)
{
    tKDFAGOFila f;
    // The row starts with the order's exit warehouse, or "0" when that field is hidden.
    f[fcMagatzem] = !AlmacenS->isHidden() ? AlmacenS->text().trimmed() : L("0");
    f[fcPreguntarDescripcio] = L("N");
    // Limited to the existing rows and the place after the last, so passing the size appends.
    parFila = std::clamp(parFila, 0, int(fFiles.size()));
    fFiles.insert(parFila, f);
    PintaReixa();
    Reixa->setCurrentCell(parFila, ColumnaReixa(fcCodi));
}

void TKDFAGO::BuscaArticleReixa(int parFila, const QString& parText)
{
    // Tested again here because the call may come from a timer, after the order has changed state.
    if (!ReixaPotCreixer() || parFila < 0)
        return;
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {L("KDART")};
    busca->SetMostrarEsborrarRegistre(false);
    // Starts as cancelled, so an exception in the search has the same effect as closing it without
    // a choice.
    int r = BuscarResultatCancelat;
    try {
        r = busca->MostraFinestra(L("A_CODIGO"), parText.trimmed());
    } catch (const std::exception&) {
    }
    // The results are read before Allibera; after that call the search window must not be used.
    const QString codi = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
    const QString descripcio = r == BuscarResultatOK ? busca->ValorResultatColumna2().trimmed() : QString();
    busca->Allibera();
    if (!codi.isEmpty()) {
        // Limited in case there are fewer rows by now. A value equal to the size is accepted,
        // because EscriuCella then appends the row.
        const int fila = std::min(parFila, int(fFiles.size()));
        if (EscriuCella(fila, fcCodi, codi) && !descripcio.isEmpty() && fila < fFiles.size()) {
            // The description picked in the search replaces the one EscriuCella took from the
            // article.
            fFiles[fila][fcDescripcio] = descripcio;
            PintaReixa();
        }
    }
    if (parFila < Reixa->rowCount())
        Reixa->setCurrentCell(parFila, ColumnaReixa(fcCodi));
    Reixa->setFocus();
}

QLineEdit* TKDFAGO::CampCercaCapcalera() const
{
    QWidget* enfocat = QApplication::focusWidget();
    // Answers the header field that F3 searches for, or null. It must have the focus and be open
    // for typing, and an order must be on screen.
    if (Estat() == etBuit || !enfocat)
        return nullptr;
    if (enfocat == Cliente && Cliente->isEnabled() && !Cliente->isReadOnly())
        return Cliente;
    if (enfocat == CodigoArticulo && CodigoArticulo->isEnabled() && !CodigoArticulo->isReadOnly())
        return CodigoArticulo;
    return nullptr;
}

void TKDFAGO::ObreCercaCapcalera(QLineEdit* parCamp)
{
    // After the validation that asks for it has returned.
    QPointer<QLineEdit> camp(parCamp);
    QTimer::singleShot(0, this, [this, camp] {
        // The field may have been closed, or be gone, by the time the timer fires.
        if (camp && camp->isEnabled())
            BuscaCapcalera(camp);
    });
}

void TKDFAGO::BuscaCapcalera(QLineEdit* parCamp)
{
    // The same search serves both fields; the customer uses KDCLI by number and any other field
    // KDART by code.
    const bool client = parCamp == Cliente;
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {client ? L("KDCLI") : L("KDART")};
    busca->SetMostrarEsborrarRegistre(false);
    int r = BuscarResultatCancelat;
    try {
        r = busca->MostraFinestra(client ? L("C_NUMERO") : L("A_CODIGO"), parCamp->text().trimmed());
    } catch (const std::exception&) {
    }
    const QString valor = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
    busca->Allibera();
    parCamp->setFocus();
    // A cancelled search leaves the field's text as it was.
    if (valor.isEmpty())
        return;
    // The chosen value is taken as if typed and confirmed.
    parCamp->setText(valor);
    // Runs the connected Enter handler, so a picked value passes the same validation as a typed
    // one and the focus moves on from there.
    emit parCamp->returnPressed();
}

void TKDFAGO::BotoF3Click()
{
    // A header field with the focus goes first; otherwise F3 works only on the code column of rows
    // that may change.
    if (QLineEdit* camp = CampCercaCapcalera()) {
        BuscaCapcalera(camp);
        return;
    }
    if (fPosicio != poReixa || Reixa->currentColumn() != ColumnaReixa(fcCodi) || !ReixaPotCreixer())
        return;
    // With no current row currentRow answers -1, and the search then starts on row 0.
    const int fila = std::max(0, Reixa->currentRow());
    QString text = fila < fFiles.size() ? fFiles[fila][fcCodi] : QString();
    // The open editor's text is the search's start; the editor closes without writing it.
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && Reixa->isAncestorOf(editor)) {
        text = editor->text();
        // closeEditor is a protected slot of the view, hence the call by name.
        QMetaObject::invokeMethod(Reixa, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    BuscaArticleReixa(fila, text);
}

// Takes the text of one cell into fFiles and answers false when it is refused. An accepted text
// goes on to the common end: recalculation, pending stock, repaint and the state of the fields.
bool TKDFAGO::EscriuCella(int parFila, tKDFAGOColumna parTipus, const QString& parText)
{
    if (Estat() != etAlta && Estat() != etModificant)
        return false;
    // Rows are added until parFila exists. The reference taken next is valid only while fFiles
    // does not grow or shrink.
    while (parFila >= fFiles.size())
        fFiles.append(tKDFAGOFila());
    tKDFAGOFila& f = fFiles[parFila];
    const QString text = parText.trimmed();
    switch (parTipus) {
    case fcCodi: {
        // Without a real code the row is no longer an article's: the supplier reference, batch and
        // section go, while the description and quantity stay.
        if (!Real(text)) {
            f[fcCodi] = text;
            f[fcRefProveidor].clear();
            f[fcPartida].clear();
            f[fcSeccio].clear();
            f[fcPreguntarDescripcio] = L("N");
            break;
        }
        tZ72Opcions a;
        if (!fStore->SincronitzaART(text, a))
            return false;
        const QString codi = a.fBuscaValorOpcio(L("A_CODIGO")).toString().trimmed();
        const QString comentari = a.fBuscaValorOpcio(L("A_COMENTAR")).toString().trimmed();
        // An article comment that begins with "+" is shown when the code is entered, without the
        // sign: "+Frágil" shows "Frágil".
        if (comentari.startsWith(u'+'))
            Missatge(37558, QStringLiteral("%1 %2: %3").arg(codi, a.fBuscaValorOpcio(L("A_DESCRIP")).toString().trimmed(),
                                                            comentari.mid(1)));
        // The article's data are copied only when the code really changes. Confirming the same
        // code keeps a description or price typed by hand.
        if (codi != f[fcCodi]) {
            const QString d = a.fBuscaValorOpcio(L("A_DESCRIP")).toString().trimmed();
            f[fcDescripcio] = d;
            f[fcRefProveidor] = a.fBuscaValorOpcio(L("A_REF_PROV")).toString().trimmed();
            f[fcData] = FechaFase->text().trimmed();
            f[fcSeccio] = a.fBuscaValorOpcio(L("A_SECCION")).toString().trimmed();
            // An empty description, or one with a "_" to complete, marks the row with "S".
            f[fcPreguntarDescripcio] = (d.isEmpty() || d.contains(u'_')) ? L("S") : L("N");
            f[fcPreu] = MonedaAText(ArrodoneixPreu(&fStore->Context(), VariantAMoneda(a.fBuscaValorOpcio(L("A_P_COMPRA")))));
            f[fcMagatzem] = MultiMagatzemActiu(&fStore->Context()) ? AlmacenS->text().trimmed() : L("0");
        }
        f[fcCodi] = codi;
        // A batch already on the row is kept; an empty one takes what PartidaUnica answers for the
        // article.
        if (fStore->ConfCol().Te(fcPartida) && f[fcPartida].isEmpty())
            f[fcPartida] = fStore->PartidaUnica(codi);
        break;
    }
    case fcPartida: {
        bool noExisteix = false;
        // noExisteix separates an unknown batch, which can be created if the user agrees, from the
        // other refusals, which end here.
        if (!fStore->ValidaPartidaFila(fFiles, parFila, text, noExisteix)) {
            if (!noExisteix)
                return false;
            if (Missatge(37562, QStringLiteral("La partida %1 no existe. ¿Crearla?").arg(text.toUpper()), mbYes | mbNo) !=
                mrYes)
                return false;
            const QDate data = DataCella(FechaPartida->text());
            if (!fStore->CreaNovaPartida(fFiles[parFila][fcCodi], text, data.isValid() ? data : DataTreball(), true))
                return false;
            // The new batch now passes through the same validation as one that existed before.
            fStore->ValidaPartidaFila(fFiles, parFila, text, noExisteix);
        }
        break;
    }
    case fcFase:
        // The minimum of 1 applies to rows that have a code. One character is kept, so "12" is
        // stored as "1".
        if (!f[fcCodi].trimmed().isEmpty() && TextAEnter(text) < 1) {
            Missatge(37555, QStringLiteral("La fase del componente debe ser 1 o mayor."));
            return false;
        }
        f[fcFase] = text.left(1);
        break;
    case fcQuantitat:
        // Zero is refused only on a row with a code, so a free text line can go without a
        // quantity.
        if (!f[fcCodi].trimmed().isEmpty() && TextAMoneda(text).isZero()) {
            Missatge(37556, QStringLiteral("La cantidad del componente no puede ser 0."));
            return false;
        }
        f[fcQuantitat] = MonedaAText(ArrodoneixMoneda(DonaDecimalsQuantitat(&fStore->Context()), TextAMoneda(text)));
        // A quantity typed by hand no longer follows the recipe, so the recipe's quantity is
        // dropped, as DesdoblaLinia also does.
        f.QuantitatRecepta.clear();
        break;
    case fcMerma:
        // Kept between 0 and 99: 150 becomes 99.
        f[fcMerma] = QString::number(qBound(0, TextAEnter(text), 99));
        break;
    default:
        // The other columns keep the text exactly as typed, including its spaces.
        f.Cella[parTipus] = parText;
        break;
    }
    // A change of batch is the one case that skips the recalculation.
    if (parTipus != fcPartida)
        fStore->RecalculaFila(fFiles[parFila]);
    // In a new order an accepted cell lets BotoFINClick reach its batch step even in phase 0.
    if (Estat() == etAlta)
        fAutomatismePartidesiQuantitats = true;
    fModificat = true;
    ActualitzaEstocsPendents();
    PintaReixa();
    AplicaEstatEditors();
    return true;
}

// --- Buttons --------------------------------------------------------------------------------------

bool TKDFAGO::MouOrdre(tKDFAGOMoviment parMoviment)
{
    // The order is read into local copies, so a move that fails leaves the one on screen as it
    // was. It only turns off the button of its direction, and any movement other than Anterior
    // counts as forwards.
    tKDFAGOCapcalera cap;
    tKDFAGOFiles files;
    const qint64 actual = TextAEnter64(Codi->text());
    if (!fStore->Moure(parMoviment, actual, cap, files)) {
        if (parMoviment == tKDFAGOMoviment::Anterior)
            fHiHaAnterior = false;
        else
            fHiHaSeguent = false;
        RefrescaBotonsSegonsPosicio();
        return false;
    }
    fFiles = files;
    PosaCapcalera(cap);
    // The phase as stored, from which BotoFINClick tells the phases reached since.
    vFaseActual = cap.Fase;
    fModificat = false;
    fAutomatismePartidesiQuantitats = false;
    fStore->CarregaStocks(cap, fFiles);
    // After a successful move both directions are offered again; an end is noticed only when a
    // move fails.
    fHiHaAnterior = fHiHaSeguent = true;
    NomUsuari->setText(fStore->NomUsuari(cap.Usuari));
    // The state goes before the drawing, because PintaReixa and AplicaEstatEditors read it to
    // decide what is open.
    SetEstat(etMostra);
    PintaReixa();
    AplicaEstatEditors();
    PosaPosicio(poBotons);
    // At the button bar no field holds the focus: the window takes the keys.
    if (QWidget* w = QApplication::focusWidget(); w && isAncestorOf(w))
        setFocus(Qt::OtherFocusReason);
    return true;
}

void TKDFAGO::BotoANTERIORClick() { MouOrdre(tKDFAGOMoviment::Anterior); }
void TKDFAGO::BotoSEGUENTClick() { MouOrdre(tKDFAGOMoviment::Seguent); }

void TKDFAGO::Boto2LinAClick()
{
    const int fila = Reixa->currentRow();
    // At the button bar the whole order on display is split; in the grid, while editing, the
    // current row is, provided it has a real article and a quantity above 0.
    const bool ordre = fPosicio == poBotons && Estat() == etMostra;
    const bool linia = !ordre && fPosicio == poReixa && (Estat() == etAlta || Estat() == etModificant) && fila >= 0 &&
                       fila < fFiles.size() && fFiles[fila].Real() && TextAMoneda(fFiles[fila][fcQuantitat]) > Money();
    if (!PotModificar() || (!ordre && !linia))
        return;
    tZ72Opcions opcions, respostes;
    // The full quantity of the order or row is the maximum, and the dialog receives it as text.
    const QString maxim = ordre ? Cantidad->text().trimmed() : fFiles[fila][fcQuantitat].trimmed();
    opcions.fPosaValorOpcio(L("NumeroOrdenFabricacion"), Codi->text().trimmed());
    opcions.fPosaValorOpcio(L("TipoDesdoblado"), ordre ? 0 : 1);
    opcions.fPosaValorOpcio(L("CantidadMaxima"), maxim);
    opcions.fPosaValorOpcio(L("CaptionVentana"), windowTitle());
    // Any answer but 1 means the dialog was not accepted, and nothing is touched.
    if (MostraTractamentAmbResposta(ClasseTractament<TKDFAGO2F>(), OperacioFabricacio,
                                    ordre ? AjudaDesdoblarOrdre : AjudaDesdoblarLinia, respostes, opcions) != 1)
        return;
    if (ordre) {
        // The stored orders changed: read this one again.
        SetEstat(etBuit);
        MouOrdre(tKDFAGOMoviment::PerNumero);
        return;
    }
    // The dialog only checked the part; the row itself is divided here, in fFiles, and is not
    // stored until the order is saved.
    DesdoblaLinia(fila, QuantitatOpcio(respostes, L("CantidadParcial")), TextAMoneda(maxim));
}

// Leaves the part in the row and puts the rest just below it: 10 divided with a part of 4 gives a
// row of 4 followed by one of 6.
void TKDFAGO::DesdoblaLinia(int parFila, Money parParcial, Money parMaxim)
{
    if (parFila < 0 || parFila >= fFiles.size())
        return;
    // A copy of the row below it with the rest; both recalculated.
    tKDFAGOFila nova = fFiles[parFila];
    nova[fcPreguntarDescripcio] = fFiles[parFila][fcPreguntarDescripcio];
    // Both halves drop the recipe quantity, which described the undivided row.
    nova.QuantitatRecepta.clear();
    fFiles[parFila].QuantitatRecepta.clear();
    const int dec = DonaDecimalsQuantitat(&fStore->Context());
    fFiles[parFila][fcQuantitat] = MonedaAText(ArrodoneixMoneda(dec, parParcial));
    nova[fcQuantitat] = MonedaAText(ArrodoneixMoneda(dec, parMaxim - parParcial));
    fStore->RecalculaFila(fFiles[parFila]);
    fStore->RecalculaFila(nova);
    fFiles.insert(parFila + 1, nova);
    fModificat = true;
    ActualitzaEstocsPendents();
    PintaReixa();
    AplicaEstatEditors();
    // The current cell ends on the first part, in the configurable column if there is one and
    // otherwise in the quantity.
    const int col = fStore->ConfCol().Te(fcConfigurable1) ? fStore->ConfCol().Posicio[fcConfigurable1]
                                                          : fStore->ConfCol().Posicio[fcQuantitat];
    Reixa->setCurrentCell(parFila, col);
    Reixa->setFocus();
}

// Adds to the caller's options those that make TKDFALOF skip its questions. The number, customer
// and name are taken from the fields on screen.
void TKDFAGO::ImprimeixOrdre(const tZ72Opcions& parOpcions)
{
    tZ72Opcions o = parOpcions;
    o.fPosaValorOpcio(L("CridatDesdeManteniments"), L("S"));
    o.fPosaValorOpcio(L("NumeroOrdenFabricacion"), Codi->text().trimmed());
    o.fPosaValorOpcio(L("Cliente"), Cliente->text().trimmed());
    o.fPosaValorOpcio(L("NombreEmpresa"), Descripcio->text().trimmed());
    o.fPosaValorOpcio(L("CaptionVentana"), windowTitle());
    MostraLlistat(ClasseLlista<TKDFALOF>(), OperacioFabricacio, AjudaInformeFabricacio, o);
}

void TKDFAGO::BotoF4Click(bool parDialegComplet)
{
    // Without Ctrl an open order prints itself. With Ctrl, or with no order on screen, the listing
    // with its questions opens.
    if (!parDialegComplet && Estat() != etBuit) {
        ImprimeixOrdre(tZ72Opcions());
        return;
    }
    // Every order by number, delivery date or phase.
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(44250, "Listado de órdenes de fabricación"));
    MostraLlistat(ClasseLlista<TKDFALOF>(), OperacioFabricacio, AjudaInformeFabricacio, o);
}

// --- Clipboard ------------------------------------------------------------------------------------

bool TKDFAGO::PotEnganxar() const
{
    // Pasting adds rows, so it needs a new order without a finished article. More than one
    // selected row rules it out, because BotoINSClick then copies.
    if (Estat() != etAlta || fPosicio == poBotons || Real(CodigoArticulo->text()) || !PotModificar() ||
        Reixa->selectionModel()->selectedRows().size() > 1)
        return false;
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades)
        return false;
    // One known format is enough to offer the paste; the data are read only when pasting.
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxarFabricacio())
        if (dades->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormat(f))))
            return true;
    return false;
}

void TKDFAGO::BotoINSClick()
{
    // One button with three uses: at the button bar it copies all the lines, with several rows
    // selected it copies those, and otherwise it pastes if PotEnganxar allows it.
    if (fPosicio == poBotons) {
        CopiaLiniesAlClipboard(true);
        return;
    }
    // Rows are collected in a set, so several selected cells of one row count once.
    QSet<int> seleccionades;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        seleccionades.insert(i.row());
    if (seleccionades.size() > 1) {
        CopiaLiniesAlClipboard(false);
        return;
    }
    if (PotEnganxar())
        EnganxaLiniesDelClipboard();
}

void TKDFAGO::CopiaLiniesAlClipboard(bool parTotes)
{
    QSet<int> seleccionades;
    for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
        seleccionades.insert(i.row());
    QList<kdvecl::tKDLiniaPortaretalls> linies;
    for (int f = 0; f < fFiles.size(); ++f)
        if (parTotes || seleccionades.contains(f))
            linies.append(LiniaPortaretallsFabricacio(fFiles[f], fStore->ConfCol()));
    // With nothing to copy the clipboard keeps what it had.
    if (linies.isEmpty())
        return;
    auto* dades = new QMimeData;
    dades->setData(tZ72Clipboard::TipusMime(kdvecl::NomFormat(kdvecl::tKDFormatLinies::KDFAGO)),
                   kdvecl::EscriuLiniesKDFAGO(linies));
    // The clipboard takes ownership of the data, so they are not deleted here.
    QGuiApplication::clipboard()->setMimeData(dades);
    // What the clipboard holds decides whether INS can paste, so the buttons are worked out again.
    RefrescaBotonsSegonsPosicio();
}

void TKDFAGO::EnganxaLiniesDelClipboard()
{
    const QMimeData* dades = QGuiApplication::clipboard()->mimeData();
    if (!dades)
        return;
    std::optional<kdvecl::tKDFormatLinies> format;
    // When the clipboard holds several formats, the first in the order of
    // FormatsEnganxarFabricacio is used.
    for (kdvecl::tKDFormatLinies f : kdvecl::FormatsEnganxarFabricacio())
        if (dades->hasFormat(tZ72Clipboard::TipusMime(kdvecl::NomFormat(f)))) {
            format = f;
            break;
        }
    if (!format)
        return;
    QString error;
    const auto linies = kdvecl::LlegeixLiniesFabricacio(
        *format, dades->data(tZ72Clipboard::TipusMime(kdvecl::NomFormat(*format))), &error);
    // Data that cannot be read give a message, whereas a readable but empty list ends without one.
    if (!linies) {
        Missatge(0, QStringLiteral("No se pueden pegar las líneas: ") + error);
        return;
    }
    if (linies->isEmpty())
        return;
    QList<tKDFAGOFilaEnganxada> files;
    try {
        // The third argument is true when the lines come in a format other than this window's own.
        files = FilesEnganxadesFabricacio(*fStore, *linies, *format != kdvecl::tKDFormatLinies::KDFAGO,
                                          DataCella(FechaFase->text()));
    } catch (const Exception& e) {
        Missatge(0, e.message());
        return;
    }
    // When every line is valid they go in without a preview; a single refused one is enough to
    // show it.
    bool totes = true;
    for (const tKDFAGOFilaEnganxada& f : files)
        totes = totes && f.Valida;
    if (!totes) {
        // The preview: the window's columns and the mark, the refused lines in grey.
        const tKDFAGOConfColumnesaReixa& conf = fStore->ConfCol();
        auto* d = CreaFinestra<TZ72SgridPegarF>(OperacioFabricacio, tZ72Opcions());
        // Deletes the preview on each way out of this block, the cancelled one included.
        std::unique_ptr<TZ72SgridPegarF> propietat(d);
        d->setWindowTitle(windowTitle());
        tZ72StringGrid* g = d->ReixaPegar;
        const int columnes = conf.ColumnesTotals;
        // One column more than the window's grid. The last one holds "S" or "N", which the colour
        // function below reads for each row.
        g->SetColCount(columnes + 1);
        g->SetRowCount(int(files.size()));
        for (int c = 0; c < columnes; ++c)
            g->SetColTitles(c, Reixa->horizontalHeaderItem(c) ? Reixa->horizontalHeaderItem(c)->text() : QString());
        for (int r = 0; r < files.size(); ++r) {
            for (int c = 0; c < columnes; ++c) {
                const int k = conf.TipusDeColumna(c);
                g->SetCells(c, r, k >= 0 ? files[r].Fila.Cella[k] : QString());
            }
            g->SetCells(columnes, r, files[r].Valida ? L("S") : L("N"));
        }
        g->OnObtePropietatsCelda = [g, columnes](tZ72GridAbstracte*, int c, int f, tZ72GridPropietatsCelda& p) {
            p.Editable = false;
            p.Visible = true;
            p.Longitud = c == columnes ? 2 : 10;
            // Refused lines in button-face grey, the others in the info tint (BGR).
            p.ColorFons = g->Cells(columnes, f) == u"N" ? TColor(0xF0F0F0) : TColor(0xE1FFFF);
            p.ColorFonsCeldesInactives = p.ColorFons;
        };
        g->SetColTitles(columnes, QStringLiteral("OK"));
        d->resize(std::max(d->width(), width()), d->height());
        // A function set in OnMostraDialegEnganxar answers in place of the modal dialog. If the
        // preview is not accepted, no line is inserted.
        const bool accepta = OnMostraDialegEnganxar ? OnMostraDialegEnganxar(d) : d->exec() == mrOk;
        if (!accepta)
            return;
    }
    // The lines go in at the current row and push it down; with no current row (-1) they start at
    // 0. fila advances with each, so they keep their order: three valid lines at row 2 take 2, 3
    // and 4, and fila ends at 5.
    int fila = std::clamp(Reixa->currentRow(), 0, int(fFiles.size()));
    for (const tKDFAGOFilaEnganxada& f : files) {
        if (!f.Valida)
            continue;
        fFiles.insert(fila++, f.Fila);
    }
    fModificat = true;
    // The new rows may need batches, so BotoFINClick must reach its batch step even in phase 0.
    fAutomatismePartidesiQuantitats = true;
    ActualitzaEstocsPendents();
    PintaReixa();
    AplicaEstatEditors();
    if (fila < Reixa->rowCount())
        Reixa->setCurrentCell(fila, fStore->ConfCol().Posicio[fcCodi]);
}

void TKDFAGO::BotoF2Click()
{
    if (fPosicio == poBotons && Estat() == etMostra) {
        // With access to the report, the order is printed into the correspondence; without it, the
        // general correspondence window opens if one is set.
        if (NivellAccesOperacio(OperacioInformeFabricacio) != AcNingun) {
            // The printed order goes straight to the correspondence window, to the order's customer.
            tZ72Opcions o;
            o.fPosaValorOpcio(L("{CorrespondenciaDirecta}"), L("S"));
            ImprimeixOrdre(o);
        } else if (OnMostraCorrespondencia()) {
            OnMostraCorrespondencia()();
        }
        BotoF2->SetTagNumEnllac(0);
        return;
    }
    Missatge(0, QStringLiteral("No disponible todavía."));
}

void TKDFAGO::BotoINIClick()
{
    // With no order on screen the button goes to the first one, at the button bar it starts a
    // modification, and while editing it offers to abandon.
    if (Estat() == etBuit) {
        MouOrdre(tKDFAGOMoviment::Primer);
        return;
    }
    if (fPosicio == poBotons && Estat() == etMostra && PotModificar()) {
        // A new phase of the order on screen.
        SetEstat(etModificant);
        // Fase can take the focus only once the state is etModificant and the fields have been
        // enabled, so the three steps keep this order.
        AplicaEstatEditors();
        PosaPosicio(poCapcalera);
        Fase->setFocus();
        Fase->selectAll();
        return;
    }
    if (AbandonaEdicio() && Estat() == etBuit)
        Codi->setFocus();
}

bool TKDFAGO::AbandonaEdicio()
{
    // With nothing being edited there is nothing to lose, and the caller may go on. False means
    // that the user chose to stay.
    if (Estat() == etBuit || Estat() == etMostra)
        return true;
    // A new order whose rows are all empty is left without asking; a modification asks each time.
    bool res = false;
    for (const tKDFAGOFila& f : fFiles)
        res = res || !f.Buida();
    if ((Estat() == etModificant || res) &&
        Missatge(Estat() == etAlta ? 1901 : 1900,
                 Estat() == etAlta ? QStringLiteral("¿Abandonar la orden nueva?") : QStringLiteral("¿Abandonar los cambios?"),
                 mbYes | mbNo) != mrYes)
        return false;
    try {
        // Needs the header as it stands, so it runs before the fields are blanked or read again. A
        // failure here does not keep the user in the order.
        fStore->FinalitzaStocks(Capcalera());
    } catch (const Exception&) {
    }
    if (Estat() == etAlta) {
        PosaTotEnBlanc();
        return true;
    }
    // The stored order is read again to drop the changes. MouOrdre takes the number from Codi, and
    // if the order can no longer be read the window is blanked.
    const qint64 numero = TextAEnter64(Codi->text());
    SetEstat(etBuit);
    Codi->setText(QString::number(numero));
    if (!MouOrdre(tKDFAGOMoviment::PerNumero))
        PosaTotEnBlanc();
    return true;
}

void TKDFAGO::BotoSUPClick()
{
    // Only a stored order on display can be deleted. If the store refuses, the order stays on
    // screen with the store's message.
    if (Estat() != etMostra || !PotModificar())
        return;
    if (Missatge(1550, QStringLiteral("¿Borrar la orden de fabricación?"), mbYes | mbNo) != mrYes)
        return;
    if (!fStore->Esborra(TextAEnter64(Codi->text()))) {
        Missatge(0, fStore->MissatgeError);
        return;
    }
    PosaTotEnBlanc();
}

bool TKDFAGO::Grava()
{
    // Saves the header and rows and answers whether it worked. For a new order the number may
    // change on the way, so the caller has to read the header again.
    const bool modificant = Estat() == etModificant;
    tKDFAGOCapcalera cap = Capcalera();
    const qint64 numeroInicial = cap.Numero;
    bool renumerada = false;
    // A number taken meanwhile moves the order to the next free one, a bounded number of times.
    for (int intent = 0; intent < 10; ++intent) {
        if (fStore->Grava(cap, fFiles, modificant))
            break;
        switch (fStore->TipusError) {
        case tKDFAGOError::ClauRepetida:
            // A new number is no remedy for a stored order. This break leaves the switch and not
            // the loop, so the message and the false below follow.
            if (modificant)
                break;
            cap.Numero = fStore->SeguentNumeroLliure();
            // The number field holds six characters, and reaching 999999 already counts as having
            // none left.
            if (cap.Numero >= 999999) {
                Missatge(37557, QStringLiteral("No quedan números de orden libres."));
                return false;
            }
            Codi->setText(QString::number(cap.Numero));
            renumerada = true;
            continue;
        default: break;
        }
        Missatge(0, fStore->MissatgeError);
        return false;
    }
    // If the attempts run out, the last error still stands here and the order counts as not saved.
    if (fStore->TipusError != tKDFAGOError::Cap)
        return false;
    // Stock was noted under the first number, so it is closed under that number as well. The order
    // is already saved, and a failure here does not undo that.
    if (renumerada) {
        tKDFAGOCapcalera antiga = cap;
        antiga.Numero = numeroInicial;
        try {
            fStore->FinalitzaStocks(antiga);
        } catch (const Exception&) {
        }
    }
    return true;
}

void TKDFAGO::BotoFINClick()
{
    // With no order the button goes to the last one, and with an order on display it prints
    // directly. The rest is the finishing of an order being typed.
    if (Estat() == etBuit) {
        MouOrdre(tKDFAGOMoviment::Ultim);
        return;
    }
    if (Estat() == etMostra) {
        tZ72Opcions o;
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
        ImprimeixOrdre(o);
        return;
    }
    tKDFAGOCapcalera cap = Capcalera();
    // A: batches of the reached phases.
    if (cap.Fase != 0 || fAutomatismePartidesiQuantitats) {
        // Cleared before it is used, so one request gives one assignment.
        fAutomatismePartidesiQuantitats = false;
        // A new order without a finished article gets no automatic batches; the ones typed in the
        // grid stand.
        if (cap.CodiReal() || Estat() == etModificant)
            fStore->AssignaPartidesOrdre(fFiles, cap);
    }
    // B: stock states; C: clean-up and dates of the phases reached now.
    tKDFAGO_B::PosaEstatsStock(fFiles, cap.Fase, cap.RebaixaExistencia, Estat() == etModificant);
    tKDFAGO_B::NetejaFiles(fFiles);
    // vFaseActual is the phase last stored. Going from 2 to 4 passes both bounds, so the phases
    // after 2 are dated; saving again at 4 dates nothing.
    if (vFaseActual < cap.Fase)
        tKDFAGO_B::DataFasesNoves(fFiles, vFaseActual, cap.Fase, cap.DataFase);
    // Tested only after the clean-up, because what counts is the rows that would be saved.
    if (fFiles.isEmpty()) {
        // An order without components is not saved: a stored one is deleted only when the user agrees.
        if (Estat() == etModificant &&
            Missatge(1550, QStringLiteral("La orden no tiene componentes. ¿Borrar la orden de fabricación?"),
                     mbYes | mbNo) == mrYes &&
            fStore->Esborra(cap.Numero)) {
            PosaTotEnBlanc();
            return;
        }
        if (Estat() == etAlta)
            Missatge(0, QStringLiteral("La orden no tiene componentes."));
        // The steps above changed fFiles, so the grid is drawn again even though nothing was
        // saved.
        PintaReixa();
        return;
    }
    ActualitzaEstocsPendents();
    if (!Grava()) {
        PintaReixa();
        return;
    }
    // Read again because Grava may have given the order another number.
    cap = Capcalera();
    // E: the finished article's batch takes the date of the batch field.
    if (!Partida->isHidden() && cap.CodiReal() && cap.Fase == 9 && !cap.Partida.isEmpty())
        fStore->ActualitzaDataPartida(cap.Codi, cap.Partida, cap.DataPartida.isValid() ? cap.DataPartida : DataTreball());
    vFaseActual = cap.Fase;
    // The order is read back as stored, and a successful read leaves the window in etMostra. The
    // number must still be in Codi, so only the state is reset.
    SetEstat(etBuit);
    MouOrdre(tKDFAGOMoviment::PerNumero);
    NomUsuari->setText(fStore->NomUsuari(fStore->Context().LUsuari()));
}

// --- State ----------------------------------------------------------------------------------------

bool TKDFAGO::PotModificar() const { return NivellAccesOperacio(OperacioFabricacio) >= AcNomesAlta; }

// Opens and closes the fields according to the state, the user's rights and the rows. It has to
// run after each change of state, of finished article or of the batches on the rows.
void TKDFAGO::AplicaEstatEditors()
{
    const bool pot = PotModificar();
    const bool editant = Estat() == etAlta;
    const bool obert = Estat() == etAlta || Estat() == etModificant;
    // A field disabled here passes the focus on: that move is no user entering a field, and
    // must not start a modification.
    const bool pintant = std::exchange(fPintant, true);
    Codi->setEnabled(Estat() == etBuit);
    // These stay open in a new order and in a modification; the next group is open only in a new
    // order.
    for (QWidget* w : std::initializer_list<QWidget*>{Cliente, FechaEntrega, Fase, FechaFase})
        w->setEnabled(pot && obert);
    for (QWidget* w : std::initializer_list<QWidget*>{CodigoArticulo, Cajas, RebajarExistencia, AlmacenE, AlmacenS})
        w->setEnabled(pot && editant);
    // One batch on any row closes the quantity, since CantidadValida would rescale rows that
    // already have their batch.
    bool ambPartida = false;
    for (const tKDFAGOFila& f : fFiles)
        ambPartida = ambPartida || !f[fcPartida].isEmpty();
    // Outside a new order the description is open when there is no finished article, or when it
    // has a "_" to complete.
    DescripcionArticulo->setEnabled(pot && (editant || !Real(CodigoArticulo->text()) ||
                                            DescripcionArticulo->text().contains(u'_')));
    Cantidad->setEnabled(pot && editant && !ambPartida);
    Partida->setEnabled(pot && obert && Real(CodigoArticulo->text()));
    FechaPartida->setEnabled(Partida->isEnabled());
    // With batches in use the grid is also open for a recipe or a stored order. PintaReixa then
    // leaves only batch cells editable.
    Reixa->setEnabled(Estat() != etBuit && pot &&
                      ((editant && !Real(CodigoArticulo->text())) || fStore->AmbPartides()));
    // Puts back the earlier value rather than false, so a call made while painting does not end
    // that marking early.
    fPintant = pintant;
    RefrescaBotonsSegonsPosicio();
}

void TKDFAGO::PosaPosicio(Posicio parPosicio)
{
    fPosicio = parPosicio;
    // Keeps the base window's position in step; the header and the grid share one position there.
    // Code that sets fPosicio directly changes only this window's own and refreshes the buttons
    // itself.
    SetPosicio(parPosicio == poBotons ? poMRBotons : (parPosicio == poCodi ? poMRCodi : poMRReixaCol1));
    RefrescaBotonsSegonsPosicio();
}

void TKDFAGO::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    // The base class can ask before the fields exist, and then its own answer stands.
    if (!Codi)
        return;
    const bool pot = PotModificar();
    const bool botons = fPosicio == poBotons;
    for (auto b : {tBotoConfig, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF1})
        m[b].pVisible = false;
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pTag = 37540;
    const int fila = Reixa->currentRow();
    const bool liniaReal = fPosicio == poReixa && (Estat() == etAlta || Estat() == etModificant) && fila >= 0 &&
                           fila < fFiles.size() && fFiles[fila].Real() && TextAMoneda(fFiles[fila][fcQuantitat]) > Money();
    // An order can be split only while its phase is below 9; a line needs a real article and a
    // quantity above 0, as in Boto2LinAClick.
    m[tBoto2LinA].pEnabled = pot && ((botons && Estat() == etMostra && TextAEnter(Fase->text()) < 9) || liniaReal);
    m[tBotoF2].pEnabled = botons && Estat() == etMostra && NivellAccesOperacio(OperacioCorrespondencia) != AcNingun;
    m[tBotoF4].pEnabled = (botons && Estat() == etMostra) || Estat() == etBuit;
    // Each arrow stays off after a move in its direction has failed, until another move succeeds.
    m[tBotoANT].pEnabled = Estat() != etBuit && botons && fHiHaAnterior;
    m[tBotoSIG].pEnabled = Estat() != etBuit && botons && fHiHaSeguent;
    QSet<int> seleccionades;
    if (Reixa->selectionModel())
        for (const QModelIndex& i : Reixa->selectionModel()->selectedIndexes())
            seleccionades.insert(i.row());
    // The three ways match those of BotoINSClick: all the lines, the selected rows, or a paste.
    m[tBotoINS].pEnabled = (botons && Estat() == etMostra && !fFiles.isEmpty()) ||
                           (!botons && seleccionades.size() > 1) || PotEnganxar();
    m[tBotoSUP].pEnabled = botons && Estat() == etMostra && pot;
    // F3 at the code column: the article search of an order whose components are typed.
    m[tBotoF3].pEnabled = (fPosicio == poReixa && Reixa->currentColumn() == ColumnaReixa(fcCodi) && ReixaPotCreixer()) ||
                          CampCercaCapcalera();
    m[tBotoINI].pEnabled = !botons || pot;
    m[tBotoFIN].pEnabled = Estat() == etBuit || Estat() == etAlta || Estat() == etModificant;
    m[tBotoINT].pEnabled = Estat() != etBuit;
    m[tBotoESC].pEnabled = fPosicio == poCodi || botons;
}

// Takes F3, the row keys of the grid and Backspace, and sets Key to 0 for each one it handles.
// What it does not take goes to the base class.
void TKDFAGO::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (!Reixa) {
        tZ72FillaMDIF::FormKeyDown(Key, Shift);
        return;
    }
    // Drops the other modifiers, such as the one the numeric keypad adds, so that Ctrl+Insert from
    // there compares equal too.
    const Qt::KeyboardModifiers mods = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (Key == Qt::Key_F3 && mods == Qt::NoModifier) {
        if (QLineEdit* camp = CampCercaCapcalera()) {
            Key = 0;
            BuscaCapcalera(camp);
            return;
        }
    }
    const int columna = Reixa->currentColumn();
    QWidget* enfocat = QApplication::focusWidget();
    // While a cell is being typed the focus is on its editor, a descendant of the table, so both
    // are accepted.
    const bool aLaReixa = enfocat && (enfocat == Reixa || Reixa->isAncestorOf(enfocat));
    const bool liniaReixa = fPosicio == poReixa && aLaReixa && columna >= 0 && columna <= ColumnaReixa(fcMerma);
    const bool insereix = Key == Qt::Key_Insert && mods == Qt::ControlModifier;
    const bool suprimeix = Key == Qt::Key_Delete && mods == Qt::ControlModifier;
    // Down is special only on the last row; on the others it keeps its usual movement.
    const bool avall = Key == Qt::Key_Down && mods == Qt::NoModifier && Reixa->currentRow() == Reixa->rowCount() - 1;
    if (liniaReixa && (insereix || suprimeix || avall)) {
        const int fila = Reixa->currentRow();
        const tKDFAGOColumna tipus = tKDFAGOColumna(fStore->ConfCol().TipusDeColumna(columna));
        // The key is used up even if the rows turn out to be fixed, so nothing else acts on it.
        Key = 0;
        // A stored order's components are neither added nor removed; nor are a recipe's.
        if (!ReixaPotCreixer())
            return;
        // A cell being typed is written first, as leaving it would.
        if (enfocat != Reixa) {
            // Writing the editor's text raises cellChanged and so reaches EscriuCella. It has to
            // happen before rows are inserted or removed, while the row number still matches.
            QMetaObject::invokeMethod(Reixa, "commitData", Q_ARG(QWidget*, enfocat));
            QMetaObject::invokeMethod(Reixa, "closeEditor", Q_ARG(QWidget*, enfocat),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
            Reixa->setFocus();
        }
        if (insereix) {
            InsereixFilaBuida(fila < 0 ? 0 : fila);
        } else if (suprimeix) {
            if (fila < 0 || fila >= fFiles.size())
                return;
            fFiles.removeAt(fila);
            fModificat = true;
            ActualitzaEstocsPendents();
            PintaReixa();
            // After a deletion the same position is current, or the new last row: deleting row 3
            // of rows 0 to 3 goes to row 2.
            if (!fFiles.isEmpty())
                Reixa->setCurrentCell(std::min(fila, int(fFiles.size()) - 1), columna);
        } else if (fila >= 0 && fila < fFiles.size() && !fFiles[fila].Buida()) {
            // Down past a typed last row opens a new one; past an empty one it stays.
            InsereixFilaBuida(int(fFiles.size()));
            Reixa->setCurrentCell(int(fFiles.size()) - 1, ColumnaReixa(tipus));
        }
        AplicaEstatEditors();
        return;
    }
    if (Key == Qt::Key_Backspace && mods == Qt::NoModifier && fPosicio == poBotons && Estat() == etMostra &&
        PotModificar()) {
        // A closed grid leaves only the header to change; when the grid is open for batches, the
        // branch below goes there instead.
        if (!Reixa->isEnabled()) {
            // A new phase or date of the order shown.
            Key = 0;
            SetEstat(etModificant);
            AplicaEstatEditors();
            PosaPosicio(poCapcalera);
            QLineEdit* camp = FechaFase->isEnabled() && FechaFase->isVisible() ? FechaFase : FechaEntrega;
            camp->setFocus();
            camp->selectAll();
            return;
        }
        if (NomesPartides()) {
            // The batch column, no row current until the user picks one.
            Key = 0;
            SetEstat(etModificant);
            AplicaEstatEditors();
            PintaReixa();
            Reixa->setFocus();
            // With no current cell, the next click on the rows is caught by eventFilter and led to
            // the batch column.
            Reixa->setCurrentIndex(QModelIndex());
            fPosicio = poReixa;
            RefrescaBotonsSegonsPosicio();
            return;
        }
    }
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
}

bool TKDFAGO::FormCloseQuery()
{
    if (!tZ72FillaMDIF::FormCloseQuery())
        return false;
    if (Estat() == etBuit || Estat() == etMostra || fPosicio == poBotons)
        return true;
    // If the user declines to abandon the edit, the window stays open.
    return AbandonaEdicio();
}

bool TKDFAGO::eventFilter(QObject* o, QEvent* e)
{
    if (o == BotoF4 && e->type() == QEvent::MouseButtonRelease) {
        // The button clicks while it handles this release; a release that does not click leaves nothing.
        fModificadorsClicF4 = static_cast<QMouseEvent*>(e)->modifiers();
        QTimer::singleShot(0, this, [this] { fModificadorsClicF4 = Qt::NoModifier; });
    }
    // The fields receive this filter while the constructor is still running, before the grid
    // exists.
    if (!Reixa || !fStore)
        return tZ72FillaMDIF::eventFilter(o, e);
    if (o == Reixa->viewport() && e->type() == QEvent::MouseButtonPress && PotModificar() &&
        fStore->ConfCol().Te(fcPartida) && Reixa->currentRow() < 0 && Reixa->rowCount() > 0 && Reixa->isEnabled()) {
        // With no row current (after Backspace at the button bar) a click lands on a batch cell:
        // the clicked row's, or the first row's below the rows.
        const int clicada = Reixa->rowAt(static_cast<QMouseEvent*>(e)->position().toPoint().y());
        Reixa->setFocus(Qt::MouseFocusReason);
        // rowAt answers -1 below the last row, and the first row is taken then.
        Reixa->setCurrentCell(clicada >= 0 ? clicada : 0, ColumnaReixa(fcPartida));
        fPosicio = poReixa;
        RefrescaBotonsSegonsPosicio();
        // The press ends here, otherwise the table would make the clicked cell current instead of
        // the batch cell.
        return true;
    }
    if (o == Reixa && e->type() == QEvent::FocusIn && !fPintant && fFiles.isEmpty() && ReixaPotCreixer())
        // An order without finished article: the components are typed from an empty first row.
        QTimer::singleShot(0, this, [this] {
            // Tested again when the timer fires, because FinalCapcalera may have added the first
            // row in the meantime.
            if (fFiles.isEmpty() && ReixaPotCreixer())
                InsereixFilaBuida(0);
        });
    if (o == RebajarExistencia && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // A check box has no signal for Enter, so the key is caught here and leads on through the
        // header as the fields do.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            FinalCapcalera(RebajarExistencia);
            return true;
        }
    }
    // Only this window's own fields: the filter also sees the focus moving in other windows
    // (the dialogs this window opens), which must not start a modification here.
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn && !fPintant && w && isAncestorOf(w)) {
        if (o == Codi) {
            fPosicio = poCodi;
        } else if (o == Reixa || Reixa->isAncestorOf(w)) {
            // The grid, or its cell editor.
            fPosicio = poReixa;
        } else if (qobject_cast<QLineEdit*>(o) || o == RebajarExistencia) {
            // A header field still open in a displayed order, such as the description of one
            // without a finished article, starts a modification as soon as the focus enters it.
            if (Estat() == etMostra && PotModificar()) {
                SetEstat(etModificant);
                AplicaEstatEditors();
            }
            fPosicio = poCapcalera;
            // The phase date is typed over whole; a description to complete from its "_".
            if (o == FechaFase)
                QTimer::singleShot(0, FechaFase, [this] {
                    // Waits until the event in progress is over, since the handling of the focus
                    // or the click could undo the selection. The focus may have moved on by then.
                    if (FechaFase->hasFocus())
                        FechaFase->selectAll();
                });
            else if (o == DescripcionArticulo && DescripcionArticulo->text().contains(u'_'))
                QTimer::singleShot(0, DescripcionArticulo, [this] {
                    const QString t = DescripcionArticulo->text();
                    // Selects from the "_" to the end: in "Mesa _ cm" that is position 5 and 4
                    // characters, "_ cm".
                    const qsizetype i = t.indexOf(u'_');
                    if (DescripcionArticulo->hasFocus() && i >= 0)
                        DescripcionArticulo->setSelection(int(i), int(t.size() - i));
                });
        }
        RefrescaBotonsSegonsPosicio();
    }
    return tZ72FillaMDIF::eventFilter(o, e);
}

int TKDFAGO::Missatge(int parId, const QString& parDefecte, int parBotons)
{
    // With parId 0 the given text is shown as it is. With buttons the message is a confirmation
    // that defaults to No; without them it is a warning with a single button.
    const QString t = parId ? Tx(parId, parDefecte.toUtf8().constData()) : parDefecte;
    return MostraMissatge(t, parBotons ? mtConfirmation : mtWarning, parBotons ? parBotons : mbOK, 0,
                          Tx(37500, "Gestión de Órdenes de Fabricación"), parBotons ? bdNo : bdAceptar);
}

void TKDFAGO::KDMostraOrdreFabricacio(qint64 parNumero)
{
    if (NivellAccesOperacio(OperacioFabricacio) == AcNingun)
        return;
    MostraFabricacio();
    // The pointer is still null if the window did not open. Without a number above 0 the window is
    // only shown.
    if (!KDFAGO || parNumero <= 0)
        return;
    // An order being typed is not replaced; the call then only brings up the window.
    if (KDFAGO->Estat() != etBuit && KDFAGO->Estat() != etMostra)
        return;
    // CodiValida takes a number only in an empty window, and blanking also clears Codi, so the
    // number is written after it. The order is then looked up as if its number had been typed.
    KDFAGO->PosaTotEnBlanc();
    KDFAGO->Codi->setText(QString::number(parNumero));
    KDFAGO->CodiValida(KDFAGO->Codi->text());
}

void MostraFabricacio() { ObreFinestraMDI(KDFAGO, TKDFAGO::OperacioFabricacio); }
