/*
 * Keeps one window and one indicator in step with the print queue. RefrescaInfoImprimint is the
 * way in: it reads the queue, deletes the window when no jobs are left, and otherwise creates it
 * if needed, refills the grid with OmpleReixa and puts up the icon with MostraIcona. A click on
 * the icon shows the window, and closing it with its button only hides it. The grid's hidden third
 * column carries the job IDs from OmpleReixa to BotoSUPClick, which hands the selected ones back
 * to the queue for cancelling.
 */
#include "Z72.Finestres.CuaImpressio.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.CuaImpressio.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QToolButton>

namespace {

// A QPointer turns null by itself when the window is destroyed, by whatever route, so the next
// refresh creates a new window and does not touch a dead one.
QPointer<tZ72FinestraCuaImpressio>& FinestraGlobal()
{
    static QPointer<tZ72FinestraCuaImpressio> f;
    return f;
}

constexpr TColor ColorFinestra = 0xEA7500;

// The printer picture of the indicator.
QIcon IconaImpressio()
{
    QPixmap p(22, 22);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::white);
    // Painted back to front: the upper sheet, the printer's body from y 8 over that sheet's lower
    // edge, the printed sheet from y 13 over the body, and last the green light.
    g.drawRect(6, 2, 10, 7);
    g.setBrush(QColor(90, 90, 90));
    g.drawRoundedRect(2, 8, 18, 8, 2, 2);
    g.setBrush(Qt::white);
    g.drawRect(6, 13, 10, 7);
    g.setBrush(QColor(40, 200, 40));
    g.setPen(Qt::NoPen);
    g.drawEllipse(16, 10, 3, 3);
    return QIcon(p);
}

QString TextTip()
{
    return TextIdiomaOReserva(5100, QStringLiteral("Imprimiendo: ")) + (ExisteixGLOB() ? GLOB().Programa() : QString());
}

}  // namespace

tZ72FinestraCuaImpressio::tZ72FinestraCuaImpressio(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCuaImpressio"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(500, 300);
    // The window is still hidden, so Qt holds back the resize event until it is shown. By then the
    // grid and both buttons exist, which ReixaResize needs.
    resize(500, 300);
    setFont(QFont(QStringLiteral("QuenterbolixPR9"), 9));
    PosaTag(this, 250);

    Reixa = new QTableWidget(0, 3, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    // Column 2 holds the job ID: out of the user's sight, but read by BotoSUPClick.
    Reixa->setColumnHidden(2, true);
    // The description takes what the state column leaves.
    Reixa->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Reixa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The second rule keeps selected rows in the highlight colours while another window is active.
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; } QTableWidget::item:selected:!active "
                                        "{ background: palette(highlight); color: palette(highlighted-text); }")
                             .arg(QColorDeTColor(ColorFinestra).name()));

    BotoSUP = new tZ72SpeedButton(this);
    BotoSUP->setObjectName(QStringLiteral("BotoSUP"));
    BotoSUP->SetTipusBoto(tZ72TSB_SUP);
    BotoSUP->SetTipusImatge(tBoto_DEL);
    BotoSUP->setToolTip(TextIdiomaOReserva(255, QStringLiteral("Anular los trabajos seleccionados")));
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    BotoESC = new tZ72SpeedButton(this);
    BotoESC->setObjectName(QStringLiteral("BotoESC"));
    BotoESC->SetTipusBoto(tZ72TSB_ESC);
    BotoESC->SetTipusImatge(tBoto_ESC_Salir);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { BotoESCClick(); });
}

// The status-bar button is a child of the main window's status bar, not of this window, so it
// would stay behind, without effect when clicked, if it were not removed here.
tZ72FinestraCuaImpressio::~tZ72FinestraCuaImpressio()
{
    TreuIcona();
}

tZ72FinestraCuaImpressio* tZ72FinestraCuaImpressio::Finestra() { return FinestraGlobal().data(); }

void tZ72FinestraCuaImpressio::FormCreate()
{
    TZ72FinestraF::FormCreate();
    CarregaIdioma();
    ReixaResize();
}

void tZ72FinestraCuaImpressio::CarregaIdioma()
{
    TZ72FinestraF::CarregaIdioma();
    setWindowTitle(TextIdiomaOReserva(250, QStringLiteral("Cola de impresión")));
    Reixa->setHorizontalHeaderLabels({TextIdiomaOReserva(251, QStringLiteral("Documento")),
                                      TextIdiomaOReserva(252, QStringLiteral("Estado")), QString()});
}

void tZ72FinestraCuaImpressio::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    ReixaResize();
}

// Three margins share the height: above the grid, between grid and buttons, and below the buttons.
// At 500 by 300 with buttons 30 high, the grid is 484 by 246 and the buttons stand at y 262.
// BotoSUP is placed from BotoESC's position, so BotoESC has to move first.
void tZ72FinestraCuaImpressio::ReixaResize()
{
    const int marge = 8;
    const int altBoto = BotoESC->sizeHint().height();
    Reixa->setGeometry(marge, marge, width() - 2 * marge, height() - 3 * marge - altBoto);
    BotoESC->move(width() - marge - BotoESC->sizeHint().width(), height() - marge - altBoto);
    BotoSUP->move(BotoESC->x() - marge - BotoSUP->sizeHint().width(), BotoESC->y());
    // The state column is 20 characters wide; the description takes the rest.
    const int estat = Reixa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 20;
    Reixa->setColumnWidth(1, estat);
}

void tZ72FinestraCuaImpressio::OmpleReixa()
{
    const tZ72CuaImpressioInfos infos = CuaImpressio() != nullptr ? CuaImpressio()->DonaLlistaAmbInfos()
                                                                  : tZ72CuaImpressioInfos();
    // Read before the row count changes, because shrinking the grid can move the current row.
    const int filaActual = Reixa->currentRow();
    Reixa->setRowCount(int(infos.size()));
    for (int i = 0; i < infos.size(); ++i) {
        // The first job in the queue's list is shown as the one printing, the others as waiting.
        const QString estat = i == 0 ? TextIdiomaOReserva(254, QStringLiteral("Imprimiendo"))
                                     : TextIdiomaOReserva(253, QStringLiteral("En espera"));
        const QString cel[3] = {infos.at(i).NomLlista, estat, infos.at(i).ID};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = Reixa->item(i, c);
            // Only rows new to the grid lack items; existing cells just get new text.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                Reixa->setItem(i, c, item);
            }
            item->setText(cel[c]);
        }
    }
    // A new grid has current row -1, and a shrunken one may have lost its row: with row 2 current
    // and two jobs left, row 1 becomes current.
    if (filaActual < 0 || filaActual >= Reixa->rowCount())
        Reixa->setCurrentCell(Reixa->rowCount() - 1, 0);
    Reixa->viewport()->update();
}

// Called at every refresh that finds jobs, so it does nothing once an indicator exists. With
// neither a tray nor a main window no indicator is made, and the next refresh tries again.
void tZ72FinestraCuaImpressio::MostraIcona()
{
    if (fIcoTaskBar != nullptr || fIndicador != nullptr)
        return;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        fIcoTaskBar = new QSystemTrayIcon(IconaImpressio(), this);
        fIcoTaskBar->setToolTip(TextTip());
        connect(fIcoTaskBar, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            // Trigger is the plain click; other activations, such as a double click or the context
            // menu, are ignored.
            if (r == QSystemTrayIcon::Trigger)
                IconaClicada();
        });
        fIcoTaskBar->show();
        return;
    }
    // No tray on this desktop: a button on the main window's status bar does the same.
    auto* principal = ExisteixGLOB() ? qobject_cast<QMainWindow*>(GLOB().FinestraPrincipal()) : nullptr;
    if (principal == nullptr)
        return;
    fIndicador = new QToolButton;
    fIndicador->setObjectName(QStringLiteral("IndicadorCuaImpressio"));
    fIndicador->setIcon(IconaImpressio());
    fIndicador->setAutoRaise(true);
    fIndicador->setToolTip(TextTip());
    connect(fIndicador, &QToolButton::clicked, this, [this] { IconaClicada(); });
    // The status bar takes the button as its child. QMainWindow creates a status bar here if it
    // had none.
    principal->statusBar()->addPermanentWidget(fIndicador);
    fIndicador->show();
}

// Both pointers return to null, so a second call does nothing: RefrescaInfoImprimint calls this
// before deleting the window, whose destructor calls it again.
void tZ72FinestraCuaImpressio::TreuIcona()
{
    if (fIcoTaskBar != nullptr) {
        fIcoTaskBar->hide();
        delete fIcoTaskBar;
        fIcoTaskBar = nullptr;
    }
    if (fIndicador != nullptr) {
        delete fIndicador;
        fIndicador = nullptr;
    }
}

void tZ72FinestraCuaImpressio::IconaClicada()
{
    if (isVisible())
        return;
    show();
    raise();
    activateWindow();
    Reixa->setFocus();
}

void tZ72FinestraCuaImpressio::BotoSUPClick()
{
    // One entry per row; rows not selected give empty entries.
    QStringList ids;
    // The list keeps the grid's positions: with three rows and the second selected it is empty,
    // ID, empty. The grid itself is not changed here but by the next RefrescaInfoImprimint.
    for (int i = 0; i < Reixa->rowCount(); ++i) {
        const QTableWidgetItem* id = Reixa->item(i, 2);
        const bool seleccionada = Reixa->selectionModel()->isRowSelected(i, QModelIndex());
        ids << (seleccionada && id != nullptr ? id->text() : QString());
    }
    if (CuaImpressio() != nullptr)
        CuaImpressio()->Anula(ids);
}

void tZ72FinestraCuaImpressio::BotoESCClick() { hide(); }

void tZ72FinestraCuaImpressio::RefrescaInfoImprimint()
{
    // This list only decides whether the window should exist; OmpleReixa reads the queue again for
    // the rows. Without a queue it is empty, as if there were no jobs.
    const tZ72CuaImpressioInfos infos = CuaImpressio() != nullptr ? CuaImpressio()->DonaLlistaAmbInfos()
                                                                  : tZ72CuaImpressioInfos();
    QPointer<tZ72FinestraCuaImpressio>& f = FinestraGlobal();
    if (infos.isEmpty()) {
        if (f) {
            f->TreuIcona();
            // Deleting the window also clears the shared QPointer, so Finestra() returns nullptr
            // from here until jobs come in again.
            delete f.data();
        }
        return;
    }
    if (!f)
        f = CreaFinestra<tZ72FinestraCuaImpressio>(0, tZ72Opcions());
    f->OmpleReixa();
    f->MostraIcona();
}
