/*
 * Lets the user pick which users the agenda shows and in which order, and which task kinds are
 * filtered out. Rows are copied by button, key, double click or drag from the grid of available
 * users to the grid of visible ones, whose last row is a placeholder marking the end of the list.
 * The constructor builds and wires the controls, and FormCreate then reads the options and fills
 * them. The current position (one of the grids, the task boxes or the buttons) decides which
 * buttons are enabled and what a key does, so focus changes and commands report to
 * CanviaPosicioCRCF. Task boxes write their filter on each click, while the visible users are
 * written when BotoINTClick accepts the dialog.
 */
#include "KD.Operacions.Contactes.ConfiguracioContactes.h"

#include "KD.Operacions.Contactes.Llistes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Private drag format. Its data is one letter naming the source grid, "D" for Disponibles or "P"
// for Presentados; the rows themselves are read from the grids at the drop.
const QString kMime = QStringLiteral("application/x-quorva-kdcrcf");
const QColor kBlau(0, 117, 234);

// TColor keeps red in the low byte: 0x0000EA gives red 234, green 0, blue 0.
QColor Color(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toString(); }
QStringList Llista(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QLatin1String(nom)).toStringList(); }

// Both grids share this layout: column 0 holds the code and column 1 the name. The cell texts are
// the working data of the dialog, read back by column number, so the columns must keep this order.
QTableWidget* Graella(QWidget* parPare, const char* parNom)
{
    auto* g = new QTableWidget(0, 2, parPare);
    g->setObjectName(QLatin1String(parNom));
    g->setHorizontalHeaderLabels({TextIdiomaOReserva(TextCodiUsuariCRCF, QStringLiteral("Código")),
                                  TextIdiomaOReserva(TextNomUsuariCRCF, QStringLiteral("Nombre"))});
    g->verticalHeader()->hide();
    // The codes are read back from the cells, so typing into them must stay impossible.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setFocusPolicy(Qt::ClickFocus);
    // Half of ten "W" widths plus 12 pixels: with a "W" 11 pixels wide the column gets 11 * 10 / 2
    // + 12 = 67.
    g->setColumnWidth(0, QFontMetrics(g->font()).horizontalAdvance(u'W') * 10 / 2 + 12);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAcceptDrops(true);
    g->viewport()->setAcceptDrops(true);
    g->setStyleSheet(QStringLiteral("QHeaderView::section { color: #0075EA; }"));
    return g;
}

}  // namespace

// Builds and connects the controls only. No user is loaded and no position is set here; that waits
// for FormCreate.
TKDCRCFF::TKDCRCFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCRCFF"));
    setWindowTitle(QStringLiteral("Contactos"));
    Titol->setText(QString::fromUtf8("Configuración Contactos"));
    resize(600, 470);

    MarcUsuaris = new QGroupBox(QStringLiteral("Otros Usuarios"), this);
    MarcUsuaris->setObjectName(QStringLiteral("MarcUsuaris"));
    MarcUsuaris->setGeometry(12, 44, 576, 250);
    LDisponibles = new QLabel(QStringLiteral("Usuarios &Disponibles"), MarcUsuaris);
    LDisponibles->setObjectName(QStringLiteral("LDisponibles"));
    LDisponibles->setGeometry(10, 20, 240, 18);
    LPresentados = new QLabel(QStringLiteral("Usuarios Visibl&es"), MarcUsuaris);
    LPresentados->setObjectName(QStringLiteral("LPresentados"));
    LPresentados->setGeometry(320, 20, 240, 18);
    Disponibles = Graella(MarcUsuaris, "Disponibles");
    Disponibles->setGeometry(10, 40, 246, 200);
    Presentados = Graella(MarcUsuaris, "Presentados");
    Presentados->setGeometry(320, 40, 246, 200);
    LDisponibles->setBuddy(Disponibles);
    LPresentados->setBuddy(Presentados);
    BotoMouDreta = new QToolButton(MarcUsuaris);
    BotoMouDreta->setObjectName(QStringLiteral("BotoMouDreta"));
    BotoMouDreta->setText(QStringLiteral(">"));
    BotoMouDreta->setGeometry(272, 100, 32, 28);
    BotoMouEsquerra = new QToolButton(MarcUsuaris);
    BotoMouEsquerra->setObjectName(QStringLiteral("BotoMouEsquerra"));
    BotoMouEsquerra->setText(QStringLiteral("<"));
    BotoMouEsquerra->setGeometry(272, 140, 32, 28);
    // A child of the viewport, so that it shares the coordinates visualRect returns while a drag
    // passes over the rows.
    LineaIndicadora = new QWidget(Presentados->viewport());
    LineaIndicadora->setObjectName(QStringLiteral("LineaIndicadora"));
    // Without this a plain child widget does not paint its Window colour and the line would stay
    // invisible.
    LineaIndicadora->setAutoFillBackground(true);
    QPalette pl = LineaIndicadora->palette();
    pl.setColor(QPalette::Window, kBlau);
    LineaIndicadora->setPalette(pl);
    LineaIndicadora->hide();

    MarcTasques = new QGroupBox(QStringLiteral("&Tareas Visibles"), this);
    MarcTasques->setObjectName(QStringLiteral("MarcTasques"));
    MarcTasques->setGeometry(12, 300, 576, 100);
    const char* const noms[] = {"CBAusencia", "CBDesplacament", "CBVisita", "CBCorrespondencia", "CBCorreu",
                                "CBTelefon", "CBDefinible1", "CBDefinible2", "CBDefinible3", "CBOtrasTareas"};
    const char* const textos[] = {"Ausencia", "Desplazamiento", "Visita", "Correspondencia", "Correo",
                                  "Telefono", "Definible 1", "Definible 2", "Definible 3", "Otras Tareas"};
    // The three arrays run in parallel: the box at index i has name noms[i], text textos[i] and
    // filter letter lletres[i]. Index 6, for instance, is CBDefinible1 with letter "1".
    // ActualitzaBotonsCRCF also depends on this order.
    const char lletres[] = "ADVOCT123R";
    for (int i = 0; i < 10; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(textos[i]), MarcTasques);
        c->setObjectName(QLatin1String(noms[i]));
        c->setProperty("Lletra", QString(QChar(lletres[i])));
        c->installEventFilter(this);
        CBTasques << c;
    }
    // The grid and its viewport are both watched: focus events reach the grid itself, mouse and
    // drag events its viewport.
    for (QWidget* w : {static_cast<QWidget*>(Disponibles), static_cast<QWidget*>(Presentados)}) {
        w->installEventFilter(this);
        static_cast<QTableWidget*>(w)->viewport()->installEventFilter(this);
    }
    for (QLabel* l : {LDisponibles, LPresentados})
        l->setStyleSheet(QStringLiteral("color: #0075EA;"));
    MarcUsuaris->setStyleSheet(QStringLiteral("QGroupBox { color: #0075EA; }"));
    MarcTasques->setStyleSheet(QStringLiteral("QGroupBox { color: #0075EA; }"));

    connect(BotoMouDreta, &QToolButton::clicked, this, [this] { BotoMouDretaClick(); });
    connect(BotoMouEsquerra, &QToolButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    // A double click on a visible row matters only while an insertion is open; it then brings in
    // the users selected on the other side.
    connect(Presentados, &QTableWidget::cellDoubleClicked, this, [this](int fila) {
        if (fEstaEnInsercio)
            AfegeixUsuarisSeleccionats(fila);
    });
    // Filling or rebuilding the grid also changes its selection. fCarregant keeps those
    // intermediate changes from refreshing the buttons.
    connect(Presentados, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!fCarregant)
            RefrescaBotonsSegonsPosicio();
    });
}

void TKDCRCFF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(600, 470);
    // fTotsL and fTotsNom are parallel: the name of the code at index i is at index i of the
    // second list.
    fTotsL = Llista(Opcions, "LlistaTotsUsuarisL");
    fTotsNom = Llista(Opcions, "LlistaTotsUsuarisNom");
    fActius = Llista(Opcions, "LlistaActiusUsuarisL");
    fEstaEnInsercio = false;
    Boto2LinA->SetCaptionLlGran(QStringLiteral("T"));
    Boto2LinA->SetCaption2Lin(QStringLiteral("Todos#Visibles"));
    Boto2LinA->setToolTip(QStringLiteral("Mostrar todos los usuarios"));
    // Loading the available users colours them against a visible grid that is still empty. Loading
    // the visible ones next repaints those colours, so the second call has to follow the first.
    CarregaUsuarisDisponibles();
    CarregaUsuarisPresentats();
    CarregaTasquesVisibles();
    CanviaPosicioCRCF(poCRCFBotons);
    BotoINT->setFocus(Qt::OtherFocusReason);
}

// Looks up the first match. An unknown code, or a list of names shorter than that of codes, gives
// an empty name instead of an index out of range.
QString TKDCRCFF::DonaNomUsuariCRCF(const QString& parCodi) const
{
    const qsizetype i = fTotsL.indexOf(parCodi);
    return i >= 0 && i < fTotsNom.size() ? fTotsNom.at(i) : QString();
}

// The row must exist already. The grid takes ownership of the new items and deletes those they
// replace.
void TKDCRCFF::PosaFila(QTableWidget* parGraella, int parFila, const QString& parCodi, const QString& parNom)
{
    parGraella->setItem(parFila, 0, new QTableWidgetItem(parCodi));
    parGraella->setItem(parFila, 1, new QTableWidgetItem(parNom));
}

// Gives -1 while the grid has no rows at all, as during the first load; loops that run up to it
// then do nothing.
int TKDCRCFF::FilaPlaceholder() const { return Presentados->rowCount() - 1; }

void TKDCRCFF::CarregaUsuarisDisponibles()
{
    fCarregant = true;
    Disponibles->setRowCount(0);
    for (const QString& u : fTotsL) {
        const int f = Disponibles->rowCount();
        Disponibles->insertRow(f);
        PosaFila(Disponibles, f, u, DonaNomUsuariCRCF(u));
    }
    Disponibles->setCurrentCell(0, 0);
    fCarregant = false;
    PintaColors();
}

// Rebuilds the grid from fActius, which the edits leave untouched, so BotoINIClick can call it to
// go back to the list the dialog opened with.
void TKDCRCFF::CarregaUsuarisPresentats()
{
    fCarregant = true;
    Presentados->setRowCount(0);
    for (const QString& u : fActius) {
        const int f = Presentados->rowCount();
        Presentados->insertRow(f);
        PosaFila(Presentados, f, u, DonaNomUsuariCRCF(u));
    }
    // The placeholder has an empty code and a descriptive text. It gives insertions and drops a
    // row to aim at when a user must go last.
    const int f = Presentados->rowCount();
    Presentados->insertRow(f);
    PosaFila(Presentados, f, QString(), TextIdiomaOReserva(TextFilaBuidaCRCF, QStringLiteral("(final de la lista)")));
    Presentados->setCurrentCell(0, 0);
    fCarregant = false;
    PintaColors();
}

// A letter present in the filter means a hidden kind, so its box is unchecked. With the filter
// "AV" the boxes A and V are clear and the other eight are checked.
void TKDCRCFF::CarregaTasquesVisibles()
{
    const QString filtre = Opcio(Opcions, "FiltreTasques");
    for (QCheckBox* c : CBTasques) {
        // The boxes are connected again on each load. Without dropping the earlier connection, one
        // click would run CBTascaChanged several times.
        c->disconnect(this);
        c->setChecked(!filtre.contains(c->property("Lletra").toString()));
        connect(c, &QCheckBox::clicked, this, [this, c] { CBTascaChanged(c); });
    }
}

void TKDCRCFF::CBTascaChanged(QCheckBox* parCaixa)
{
    // Read afresh from the options at each click, so the dialog keeps no second copy of the filter
    // that could fall behind.
    QString filtre = Opcio(Opcions, "FiltreTasques");
    CommutaLletraFiltreCRM(filtre, parCaixa->property("Lletra").toString().at(0));
    Opcions.fPosaValorOpcio(QStringLiteral("FiltreTasques"), filtre);
}

// Tints the available users red when they are already visible and green when not. It compares
// against the current visible list, so it has to run after any change to that list.
void TKDCRCFF::PintaColors()
{
    const QColor verd = Color(DonaColorClar(0x057A05));
    const QColor vermell = Color(DonaColorClar(0x0000EA));
    const QColor info = Color(DonaColorFonsInfo());
    const QStringList visibles = UsuarisPresentats();
    for (int f = 0; f < Disponibles->rowCount(); ++f)
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* it = Disponibles->item(f, c))
                it->setBackground(visibles.contains(Disponibles->item(f, 0)->text()) ? vermell : verd);
    for (int f = 0; f < Presentados->rowCount(); ++f)
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* it = Presentados->item(f, c))
                it->setBackground(info);
}

// Returns the codes in grid order. A blank row opened by BotoINSClick is skipped: rows "U1",
// blank, placeholder give just "U1".
QStringList TKDCRCFF::UsuarisPresentats() const
{
    QStringList r;
    for (int f = 0; f < FilaPlaceholder(); ++f)
        if (QTableWidgetItem* it = Presentados->item(f, 0); it && !it->text().trimmed().isEmpty())
            r << it->text().trimmed();
    return r;
}

void TKDCRCFF::AcabaInsercio()
{
    fEstaEnInsercio = false;
}

// Works from the selection of the available grid and puts the users one after another from parFila
// on. It also closes an open insertion, recolours the rows and refreshes the buttons.
void TKDCRCFF::AfegeixUsuarisSeleccionats(int parFila)
{
    QList<int> files;
    for (const QModelIndex& i : Disponibles->selectionModel()->selectedRows())
        files << i.row();
    // With nothing selected, the current row stands in for the selection.
    if (files.isEmpty() && Disponibles->currentRow() >= 0)
        files << Disponibles->currentRow();
    // selectedRows need not come in grid order; sorting keeps the users in the order the available
    // list shows them.
    std::sort(files.begin(), files.end());
    int desti = parFila;
    fCarregant = true;
    for (int f : files) {
        const QString codi = Disponibles->item(f, 0)->text();
        // The visible list is read again on each turn, so a code selected twice is added once.
        if (UsuarisPresentats().contains(codi))
            continue;
        // The placeholder moves down with each inserted row, so its position is taken afresh here.
        // Inserting at its row puts the user just above it.
        if (desti < 0 || desti > FilaPlaceholder())
            desti = FilaPlaceholder();
        // The first user fills the blank row of an open insertion and the rest get rows of their
        // own. With U1, blank, placeholder and target 1, adding U2 and U3 puts U2 in row 1, then
        // inserts U3 at row 2, and the placeholder ends at row 3.
        if (fEstaEnInsercio && desti < FilaPlaceholder() && Presentados->item(desti, 0)
            && Presentados->item(desti, 0)->text().isEmpty()) {
            fEstaEnInsercio = false;
        } else {
            Presentados->insertRow(desti);
        }
        // A user without a name shows the code in the name column as well.
        const QString nom = Disponibles->item(f, 1)->text().trimmed();
        PosaFila(Presentados, desti, codi, nom.isEmpty() ? codi : nom);
        if (desti != FilaPlaceholder())
            ++desti;
    }
    fCarregant = false;
    AcabaInsercio();
    PintaColors();
    RefrescaBotonsSegonsPosicio();
}

void TKDCRCFF::MouUsuariPresentat(int parOrigen, int parFila)
{
    // Also stops the placeholder itself from being moved.
    if (parOrigen < 0 || parOrigen >= FilaPlaceholder())
        return;
    int desti = parFila < 0 || parFila > FilaPlaceholder() ? FilaPlaceholder() : parFila;
    // The texts are copied first because removeRow deletes the row's items.
    const QString codi = Presentados->item(parOrigen, 0)->text();
    const QString nom = Presentados->item(parOrigen, 1)->text();
    fCarregant = true;
    Presentados->removeRow(parOrigen);
    // Taking out a row above the target shifts the target up by one. With U1, U2, U3, moving row 0
    // to row 2 inserts at row 1 and gives U2, U1, U3, so the user lands just before the row that
    // was aimed at. A move upwards needs no correction.
    if (desti > parOrigen)
        --desti;
    Presentados->insertRow(desti);
    PosaFila(Presentados, desti, codi, nom);
    Presentados->setCurrentCell(desti, 0);
    fCarregant = false;
    PintaColors();
}

// Dropping from the available grid adds its whole selection, while a drag inside the visible grid
// moves just the current row.
void TKDCRCFF::DeixaAPresentats(bool parDesDeDisponibles, int parFila)
{
    LineaIndicadora->hide();
    if (parDesDeDisponibles)
        AfegeixUsuarisSeleccionats(parFila);
    else
        MouUsuariPresentat(Presentados->currentRow(), parFila);
}

// The placeholder takes up one row by itself, so the count must be above one.
bool TKDCRCFF::ValidaUsuarisPresentats() const { return Presentados->rowCount() > 1; }

// With an insertion open the current visible row is the blank one to fill; otherwise the users go
// to the end.
void TKDCRCFF::BotoMouDretaClick()
{
    AfegeixUsuarisSeleccionats(fEstaEnInsercio ? Presentados->currentRow() : FilaPlaceholder());
}

// Serves the delete button, the "<" button, the Delete and Left keys and a drop on the available
// grid.
void TKDCRCFF::BotoSUPClick()
{
    QList<int> files;
    for (const QModelIndex& i : Presentados->selectionModel()->selectedRows())
        files << i.row();
    if (files.isEmpty() && Presentados->currentRow() >= 0)
        files << Presentados->currentRow();
    // Removes from the bottom up, so that the row numbers still waiting stay right. With rows 1
    // and 3, removing 1 first would make 3 point at the old row 4.
    std::sort(files.begin(), files.end(), std::greater<int>());
    fCarregant = true;
    // The placeholder stays even when it is part of the selection.
    for (int f : files)
        if (f != FilaPlaceholder())
            Presentados->removeRow(f);
    fCarregant = false;
    PintaColors();
    RefrescaBotonsSegonsPosicio();
}

// Opens a blank row above the current one and sends the user to the available grid to choose who
// fills it. AfegeixUsuarisSeleccionats fills the row; leaving for another control or starting a
// drag there removes it.
void TKDCRCFF::BotoINSClick()
{
    const int f = qMax(0, Presentados->currentRow());
    fCarregant = true;
    Presentados->insertRow(f);
    PosaFila(Presentados, f, QString(), QString());
    // The insertion row is not stored anywhere else: the other methods find it as the current row
    // of Presentados.
    Presentados->setCurrentCell(f, 0);
    fCarregant = false;
    fEstaEnInsercio = true;
    Disponibles->setFocus(Qt::OtherFocusReason);
    Disponibles->setCurrentCell(0, 0);
    // Called directly too, since no focus event comes if the grid already had the focus.
    CanviaPosicioCRCF(poCRCFGridDisponibles);
}

// Replaces the visible list with a copy of the available one in its order, so an order arranged by
// hand is lost. Clearing the grid also drops the placeholder, which is therefore added again at
// the end.
void TKDCRCFF::Boto2LinAClick()
{
    fCarregant = true;
    Presentados->setRowCount(0);
    for (int f = 0; f < Disponibles->rowCount(); ++f) {
        Presentados->insertRow(f);
        const QString codi = Disponibles->item(f, 0)->text();
        const QString nom = Disponibles->item(f, 1)->text().trimmed();
        PosaFila(Presentados, f, codi, nom.isEmpty() ? codi : nom);
    }
    const int f = Presentados->rowCount();
    Presentados->insertRow(f);
    PosaFila(Presentados, f, QString(), TextIdiomaOReserva(TextFilaBuidaCRCF, QStringLiteral("(final de la lista)")));
    fCarregant = false;
    fEstaEnInsercio = false;
    PintaColors();
    CanviaPosicioCRCF(poCRCFBotons);
    BotoINT->setFocus(Qt::OtherFocusReason);
}

// The effect depends on the position. From the buttons it enters the visible grid; in the visible
// grid or the task boxes it reloads that area and returns to the buttons; in the available grid it
// does nothing.
void TKDCRCFF::BotoINIClick()
{
    switch (fPosicio) {
    case poCRCFBotons:
        Presentados->setFocus(Qt::OtherFocusReason);
        CanviaPosicioCRCF(poCRCFGridPresentats);
        return;
    case poCRCFGridPresentats:
        fEstaEnInsercio = false;
        CarregaUsuarisPresentats();
        PintaColors();
        break;
    case poCRCFTasques:
        CarregaTasquesVisibles();
        break;
    default:
        return;
    }
    CanviaPosicioCRCF(poCRCFBotons);
    BotoINT->setFocus(Qt::OtherFocusReason);
}

// Goes back to the buttons and keeps the edits as they are in the grid.
void TKDCRCFF::BotoFINClick()
{
    if (fPosicio == poCRCFBotons)
        return;
    CanviaPosicioCRCF(poCRCFBotons);
    BotoINT->setFocus(Qt::OtherFocusReason);
}

void TKDCRCFF::BotoINTClick()
{
    // A refused list leaves the dialog open and the options unwritten.
    if (!ValidaUsuarisPresentats()) {
        MostraMissatge(TextIdiomaOReserva(TextSenseUsuarisCRCF, QString::fromUtf8("Debe haber al menos un usuario visible.")),
                       mtError, mbOK, 0, QStringLiteral("Contactos"), bdAceptar);
        return;
    }
    // The result has to be in the options before done ends the dialog.
    Opcions.fPosaValorOpcio(QStringLiteral("FiltreAltresUsuaris"), TextFiltreAltresUsuarisCRM(UsuarisPresentats()));
    done(mrOk);
}

void TKDCRCFF::CanviaPosicioCRCF(tCRCFPosicio parPosicio)
{
    ActualitzaBotonsCRCF(parPosicio);
}

void TKDCRCFF::ActualitzaBotonsCRCF(tCRCFPosicio parPosicio)
{
    BotoMouDreta->setEnabled(parPosicio == poCRCFGridDisponibles);
    BotoMouEsquerra->setEnabled(parPosicio == poCRCFGridPresentats);
    // Stored before the refresh, because PreparaModificacions derives the button states from
    // fPosicio.
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
    // Blank definable kinds are hidden and the boxes after them close the gap.
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    // n counts the boxes placed so far, not the index, which is how a hidden box leaves no gap.
    int x = 10, y = 22, n = 0;
    for (int i = 0; i < CBTasques.size(); ++i) {
        QCheckBox* c = CBTasques[i];
        // Indexes 6 to 8 take their captions from I_CRM_TA1 to I_CRM_TA3. With no main thread data
        // the captions stay empty and the three boxes are hidden.
        if (i >= 6 && i <= 8) {
            const QString caption = t ? t->ValorINI(QStringLiteral("I_CRM_TA%1").arg(i - 5)).toString().trimmed() : QString();
            c->setText(caption);
            c->setVisible(!caption.isEmpty());
            if (caption.isEmpty())
                continue;
        }
        // Four boxes per row, 140 pixels apart, in rows 24 pixels high. If box 6 is hidden, box 7
        // gets n = 6 and goes to column 2 of row 1, at x 290, y 46.
        c->setGeometry(x + (n % 4) * 140, y + (n / 4) * 24, 136, 22);
        ++n;
    }
}

void TKDCRCFF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    // The base class fills in its settings first, so that the ones below win.
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    auto& m = parModificacions;
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pEnabled = true;
    m[tBotoF1].pVisible = true;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = false;
    m[tBotoF2].pVisible = false;
    m[tBotoF4].pVisible = false;
    m[tBotoINS].pEnabled = m[tBotoSUP].pEnabled = fPosicio == poCRCFGridPresentats;
    // The tag changes along with what BotoINIClick does: one while it would start editing, another
    // while it would reload.
    m[tBotoINI].pTag = fPosicio == poCRCFBotons ? 5014 : 5015;
    // Matches BotoINIClick, which ignores a call from the available grid.
    m[tBotoINI].pEnabled = fPosicio != poCRCFGridDisponibles;
    m[tBotoFIN].pTag = 5018;
    m[tBotoFIN].pEnabled = fPosicio != poCRCFBotons;
    m[tBotoINT].pTag = 5024;
    m[tBotoINT].pEnabled = true;
    m[tBotoESC].pEnabled = true;
}

// Maps keys to commands according to the position. Key is a reference, and setting it to 0 marks
// the key as used; keys not handled here go on to the base class.
void TKDCRCFF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The key is used up even when the button is disabled, so that it has no other effect.
    auto clica = [&](QAbstractButton* b, auto accio) {
        if (b->isEnabled())
            accio();
        Key = 0;
    };
    if (Key == Qt::Key_Escape) {
        Key = 0;
        BotoESCClick();
        return;
    }
    switch (fPosicio) {
    case poCRCFGridPresentats:
        // Shift+Tab can arrive as Key_Backtab or as Tab with Shift, so both forms are swallowed.
        if (Key == Qt::Key_Backtab || (Key == Qt::Key_Tab && (Shift & Qt::ShiftModifier))) {
            Key = 0;
            return;
        }
        if (Key == Qt::Key_Delete || Key == Qt::Key_Left)
            return clica(BotoSUP, [this] { BotoSUPClick(); });
        if (Key == Qt::Key_Insert)
            return clica(BotoINS, [this] { BotoINSClick(); });
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            Key = 0;
            CanviaPosicioCRCF(poCRCFBotons);
            BotoINT->setFocus(Qt::OtherFocusReason);
            return;
        }
        break;
    case poCRCFGridDisponibles:
        // Right adds the selection and stays in the grid, to go on choosing. Enter adds it and
        // moves to the visible grid.
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Right) {
            // Remembered now because Key is cleared before the test that needs it.
            const bool enter = Key != Qt::Key_Right;
            if (BotoMouDreta->isEnabled())
                BotoMouDretaClick();
            Key = 0;
            if (enter) {
                Presentados->setFocus(Qt::OtherFocusReason);
                CanviaPosicioCRCF(poCRCFGridPresentats);
            }
            return;
        }
        break;
    case poCRCFBotons:
        if (Key == Qt::Key_Backspace) {
            Key = 0;
            // Backspace steps back into the task boxes through the last one. If that box cannot
            // take the focus, BotoINIClick enters the visible grid instead.
            QCheckBox* altres = CBTasques.last();
            if (altres->isVisible() && altres->isEnabled()) {
                altres->setFocus(Qt::OtherFocusReason);
                CanviaPosicioCRCF(poCRCFTasques);
            } else {
                BotoINIClick();
            }
            return;
        }
        break;
    default:
        break;
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}

// A point below the last row gives -1. While dragging that refuses the place; in
// AfegeixUsuarisSeleccionats and MouUsuariPresentat it means the end of the list.
int TKDCRCFF::FilaDeDeixar(const QPoint& parPuntViewport) const
{
    const int f = Presentados->rowAt(parPuntViewport.y());
    return f < 0 ? -1 : f;
}

void TKDCRCFF::IniciaArrossegament(QTableWidget* parOrigen)
{
    if (parOrigen == Disponibles && fEstaEnInsercio) {
        // An insertion still empty ends when a drag starts instead.
        const int f = Presentados->currentRow();
        if (f >= 0 && f < FilaPlaceholder() && Presentados->item(f, 0)->text().isEmpty())
            Presentados->removeRow(f);
        fEstaEnInsercio = false;
    }
    // The placeholder is no user and cannot be dragged.
    if (parOrigen == Presentados && Presentados->currentRow() == FilaPlaceholder())
        return;
    auto* dades = new QMimeData;
    dades->setData(kMime, parOrigen == Disponibles ? QByteArray("D") : QByteArray("P"));
    auto* drag = new QDrag(parOrigen);
    drag->setMimeData(dades);
    // exec returns once the drag is over. Hiding the line afterwards also covers a drag cancelled
    // outside the grid.
    drag->exec(Qt::MoveAction);
    LineaIndicadora->hide();
}

// Watches the grids, their viewports and the task boxes. Focus events set the position or abandon
// an insertion, and mouse and drag events on the viewports replace the grids' own drag and drop.
bool TKDCRCFF::eventFilter(QObject* watched, QEvent* e)
{
    // The framework filters events before the dialog's controls exist.
    if (!Disponibles || !Presentados || !LineaIndicadora)
        return TZ72TRAREspecialF::eventFilter(watched, e);
    // Entering an area sets the position.
    if (e->type() == QEvent::FocusIn) {
        if (watched == Disponibles)
            CanviaPosicioCRCF(poCRCFGridDisponibles);
        else if (watched == Presentados)
            CanviaPosicioCRCF(poCRCFGridPresentats);
        else if (CBTasques.contains(qobject_cast<QCheckBox*>(watched)))
            CanviaPosicioCRCF(poCRCFTasques);
    }
    // Leaving the available grid abandons a still blank insertion, unless the focus goes to the
    // visible grid or the ">" button, from where it can still be completed.
    if (e->type() == QEvent::FocusOut && watched == Disponibles && fEstaEnInsercio) {
        const int f = Presentados->currentRow();
        // During FocusOut this is already the widget receiving the focus.
        QWidget* nou = QApplication::focusWidget();
        if (nou != Presentados && nou != BotoMouDreta && f >= 0 && f < FilaPlaceholder()
            && Presentados->item(f, 0)->text().isEmpty()) {
            Presentados->removeRow(f);
            fEstaEnInsercio = false;
        }
    }
    auto* graella = watched == Disponibles->viewport() ? Disponibles
                    : watched == Presentados->viewport() ? Presentados
                                                         : nullptr;
    if (graella) {
        if (e->type() == QEvent::MouseButtonPress) {
            // Only noted, not consumed, so the grid still handles the press as a selection.
            fPuntPremut = static_cast<QMouseEvent*>(e)->position().toPoint();
        } else if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            // A drag starts once the pointer has gone the platform's drag distance from the press.
            // With Shift held, the move is left to the grid for extending the selection.
            if ((m->buttons() & Qt::LeftButton) && !(m->modifiers() & Qt::ShiftModifier)
                && (m->position().toPoint() - fPuntPremut).manhattanLength() >= QApplication::startDragDistance()) {
                IniciaArrossegament(graella);
                return true;
            }
        } else if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* d = static_cast<QDragMoveEvent*>(e);
            const QByteArray font = d->mimeData()->data(kMime);
            bool accepta = false;
            if (graella == Presentados && !font.isEmpty()) {
                const int f = FilaDeDeixar(d->position().toPoint());
                accepta = f >= 0;
                if (accepta) {
                    // The line lies along the top edge of the row under the pointer, because a
                    // dropped user goes in before that row.
                    const QRect r = Presentados->visualRect(Presentados->model()->index(f, 0));
                    const int scroll = Presentados->verticalScrollBar()->isVisible() ? Presentados->verticalScrollBar()->width() : 0;
                    LineaIndicadora->setGeometry(0, r.top(), Presentados->width() - scroll - 2, 2);
                    LineaIndicadora->show();
                    LineaIndicadora->raise();
                } else {
                    LineaIndicadora->hide();
                }
            } else if (graella == Disponibles) {
                // Only users coming from the visible grid may be dropped here, and that removes
                // them from it.
                accepta = font == "P";
            }
            accepta ? d->acceptProposedAction() : d->ignore();
            // Consumed, so that the table's own drag handling cannot overrule the answer.
            return true;
        } else if (e->type() == QEvent::DragLeave) {
            LineaIndicadora->hide();
        } else if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            const QByteArray font = d->mimeData()->data(kMime);
            if (graella == Presentados && !font.isEmpty())
                DeixaAPresentats(font == "D", FilaDeDeixar(d->position().toPoint()));
            else if (graella == Disponibles && font == "P")
                BotoSUPClick();
            LineaIndicadora->hide();
            d->acceptProposedAction();
            return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}
