/*
 * Runs a two-field search over one table, shared by an article picker and a user picker. Typing in
 * a field makes CercaColumna build the SQL, refill the grid and place the current row, which the
 * up and down buttons then move. OK calls the derived Accepta, which takes the key through
 * CodiActual, closes the frame and hands the key on. fUltimEditEnfocat tells a real change of
 * field from a return to the same one, so the derived constructors set it and run the first search
 * themselves.
 */
#include "VQ.Operacions.TPT.Cerques.h"
#include "VQ.Operacions.TPT.Clients.Dades.h"

#include "VQ.Operacions.TPT.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TVQFrameTPTCercaDuesColumnes::TVQFrameTPTCercaDuesColumnes(TVQTPT* parFinestra, const QString& parTaula,
                                                           const QStringList& parColumnes, const QList<int>& parLongituds,
                                                           const QColor& parColor, bool parComu)
    : TVQFrameTPT(parFinestra), fTaula(parTaula), fColumnes(parColumnes), fLongituds(parLongituds), fComu(parComu)
{
    PosaColorTitol(parColor);
    Edit0 = new QLineEdit(this);
    // Edit1 gets no limit: the user picker passes 0 as its second length, and setMaxLength(0)
    // would block typing there.
    Edit0->setMaxLength(parLongituds.value(0));
    Edit0->setProperty("columna", 0);
    Edit1 = new QLineEdit(this);
    Edit1->setProperty("columna", 1);
    Edit0->setGeometry(66, 80, 111, 24);
    Edit1->setGeometry(176, 80, 249, 24);
    Reixa = new QTableWidget(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setGeometry(66, 107, 359, 166);
    Reixa->setColumnCount(2);
    Reixa->verticalHeader()->hide();
    Reixa->horizontalHeader()->setStretchLastSection(true);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->setFocusPolicy(Qt::NoFocus);
    QPalette p = Reixa->palette();
    p.setColor(QPalette::Highlight, parColor);
    Reixa->setPalette(p);
    for (QLineEdit* e : {Edit0, Edit1})
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            // Texts set before the frame is shown do not search here; the constructors do that
            // explicitly. The flag stops a nested search if a text changes while one is running.
            if (fSemaforDinsEditChange || !isVisible())
                return;
            fSemaforDinsEditChange = true;
            CercaColumna(e->property("columna").toInt());
            fSemaforDinsEditChange = false;
        });
    setTabOrder(Edit0, Edit1);
    setTabOrder(Edit1, BotoNIL);
}

dal::Connection& TVQFrameTPTCercaDuesColumnes::Connexio() const
{
    // parComu chose the database at construction: the user picker reads the common one, the
    // article picker the company's.
    tZ72DadesDeThread& c = *GLOB().ThreadPrincipal;
    return fComu ? c.ConnexioComu() : c.ConnexioEmpresa();
}

// Refills the grid from one column; the text of the other field plays no part. When positioning,
// the SQL is asked for without the filter and the typed text just picks the current row.
void TVQFrameTPTCercaDuesColumnes::CercaColumna(int parColumna)
{
    QLineEdit* e = parColumna == 0 ? Edit0 : Edit1;
    const QString text = e->text().toUpper();
    QVariantMap p;
    const bool posiciona = parColumna == 0 && fColumna0Posiciona;
    const QString sql = tpt::SQLCercaDuesColumnes(fTaula, fColumnes, parColumna, fLongituds.value(parColumna), text,
                                                  !posiciona, p);
    dal::Query q(Connexio(), sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.SetParam(it.key(), it.value());
    // Emptied before Open, so a failed query leaves no rows of the previous search to be accepted.
    Reixa->setRowCount(0);
    if (!q.Open())
        return;
    int fila = 0, cursor = -1;
    Reixa->setUpdatesEnabled(false);
    for (; !q.Eof() && fila < 500; q.Next(), ++fila) {
        Reixa->insertRow(fila);
        const QString codi = q.Value(0).toString().trimmed();
        Reixa->setItem(fila, 0, new QTableWidgetItem(codi));
        Reixa->setItem(fila, 1, new QTableWidgetItem(q.Value(1).toString().trimmed()));
        // The first code not below the text wins, which counts on rows in code order: with A1, B2
        // and C3, typing B stops at row 1. An empty text or no match leaves -1, which becomes row
        // 0 below.
        if (posiciona && cursor < 0 && !text.isEmpty() && codi.toUpper() >= text)
            cursor = fila;
    }
    Reixa->setUpdatesEnabled(true);
    if (fila > 0) {
        cursor = std::max(0, cursor);
        Reixa->setCurrentCell(cursor, 0);
        Reixa->scrollToItem(Reixa->item(cursor, 0), QAbstractItemView::PositionAtCenter);
    }
}

QString TVQFrameTPTCercaDuesColumnes::CodiActual() const
{
    const int r = Reixa->currentRow();
    return r >= 0 && Reixa->item(r, 0) ? Reixa->item(r, 0)->text() : QString();
}

void TVQFrameTPTCercaDuesColumnes::OnEnterWinControls(QWidget* parSender)
{
    if (parSender == Edit0 || parSender == Edit1) {
        auto* e = static_cast<QLineEdit*>(parSender);
        QLineEdit* altre = e == Edit0 ? Edit1 : Edit0;
        // Coming back to the same field keeps its text, the grid and the chosen row; only a change
        // of field starts a new search.
        const bool canvi = fUltimEditEnfocat != e;
        fUltimEditEnfocat = e;
        if (canvi) {
            {
                // Without the blocker, clearing the other field would emit textChanged and search
                // by the column being left.
                const QSignalBlocker b(altre);
                altre->clear();
            }
            CercaColumna(e->property("columna").toInt());
        }
    }
    TVQFrameTPT::OnEnterWinControls(parSender);
}

bool TVQFrameTPTCercaDuesColumnes::RebClickBotoDeTPT(tZ72BotoTPT* b)
{
    TVQTPT& f = *Finestra();
    if (b == f.BotoAnteriorReg || b == f.BotoSeguentReg) {
        // With no current row (-1), down gives 0 and selects the first row. Up from row 0 gives -1
        // and is ignored, so the selection stops at both ends.
        const int r = Reixa->currentRow() + (b == f.BotoAnteriorReg ? -1 : 1);
        if (r >= 0 && r < Reixa->rowCount())
            Reixa->setCurrentCell(r, 0);
        return true;
    }
    if (b == f.BotoAceptar) {
        Accepta();
        return true;
    }
    return TVQFrameTPT::RebClickBotoDeTPT(b);
}

void TVQFrameTPTCercaDuesColumnes::PosaPosicio(QWidget* parSender)
{
    TVQFrameTPT::PosaPosicio(parSender);
    TVQTPT& f = *Finestra();
    f.PanelArticulos->setEnabled(false);
    f.PanelSecciones->setEnabled(false);
    f.PanelVendedores->setEnabled(false);
    f.SetMostrantMitjansCobrament(false);
    for (int k = 1; k <= 4; ++k)
        PosaTexteiEnabledAmbAccesABoto2Lin(k, 0, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAnteriorReg, tTPT_Arriba, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSeguentReg, tTPT_Abajo, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoSalir, tTPT_Cancelar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoINI, tTPT_Retrocedir, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoAceptar, tTPT_Aceptar, true);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoBuscar, tTPT_Buscar, false);
    PosaImatgeiEnabledAmbAccesABoto(f.BotoFIN, tTPT_Imprimir, false);
    // The number pad follows fTeclat, which the user picker turns on; the on-screen keyboard is
    // shown for both.
    f.PanelNumeros->setEnabled(fTeclat);
    for (tZ72BotoTPT* b : f.BotonsNumeros)
        b->setEnabled(fTeclat);
    MostraTeclat(true);
}

// --- Articles ------------------------------------------------------------------------------------

TVQFrameTPTArticleBuscar::TVQFrameTPTArticleBuscar(TVQTPT* parFinestra, const QString& parCodiTeclejat)
    : TVQFrameTPTCercaDuesColumnes(parFinestra, QStringLiteral("KDART"), {QStringLiteral("A_CODIGO"), QStringLiteral("A_DESCRIP")},
                                   {13, 30}, QColor(128, 64, 0), false)
{
    setObjectName(QStringLiteral("FrameTPTArticleBuscar"));
    Titol->setText(TextFrameTPT(57150));
    Edit0->setObjectName(QStringLiteral("EditCodi"));
    Edit1->setObjectName(QStringLiteral("EditDescripcio"));
    Reixa->setHorizontalHeaderLabels({TextFrameTPT(57151), TextFrameTPT(57152)});
    Reixa->setColumnWidth(0, 110);
    connect(Reixa, &QTableWidget::cellDoubleClicked, this, [this] { Accepta(); });
    ControlInicial = Edit0;
    fUltimEditEnfocat = Edit0;
    if (!parCodiTeclejat.isEmpty()) {
        // Blocked because CercaColumna(0) below does the first search, with or without a typed
        // code. The text is left selected so that the next key replaces it.
        const QSignalBlocker b(Edit0);
        Edit0->setText(parCodiTeclejat.toUpper());
        Edit0->selectAll();
    }
    CercaColumna(0);
}

void TVQFrameTPTArticleBuscar::Accepta()
{
    // The code is read before TancaFrame, and after it just locals are used, so nothing here
    // depends on the frame outliving its closing.
    const QString codi = CodiActual();
    if (codi.isEmpty())
        QApplication::beep();
    TVQTPT& f = *Finestra();
    TancaFrame();
    // An empty code beeps and still closes the frame. A code is entered when the sale window's
    // position lies from epTPTReixa to epTPTReixaPreu, so the order of those enumerators matters;
    // elsewhere it is dropped.
    if (!codi.trimmed().isEmpty() && f.fPosicio >= epTPTReixa && f.fPosicio <= epTPTReixaPreu)
        f.ClickFetAArticle(codi);
}

// --- Users and tills -----------------------------------------------------------------------------

TVQFrameTPTTerminalBuscar::TVQFrameTPTTerminalBuscar(TVQTPT* parFinestra, QLineEdit* parTerminal)
    : TVQFrameTPTCercaDuesColumnes(parFinestra, QStringLiteral("USUARIOS"),
                                   {QStringLiteral("U_CODIGO"), QStringLiteral("U_NOMBRE")}, {10, 0}, QColor(5, 122, 5),
                                   true),
      fTerminal(parTerminal)
{
    setObjectName(QStringLiteral("FrameTPTTerminalBuscar"));
    Titol->setText(TextFrameTPT(50750));
    Edit0->setObjectName(QStringLiteral("EditNumero"));
    Edit1->setObjectName(QStringLiteral("EditNom"));
    Edit0->setGeometry(66, 80, 87, 24);
    Edit1->setGeometry(153, 80, 272, 24);
    Reixa->setHorizontalHeaderLabels({TextFrameTPT(50751), TextFrameTPT(50752)});
    // Must be set before the CercaColumna(0) below, which would otherwise filter by the code
    // instead of moving to it among the others.
    fColumna0Posiciona = true;
    fTeclat = true;
    // With a code in the field beneath, the search opens on that code; with none, it opens on the
    // name column.
    if (parTerminal && !parTerminal->text().trimmed().isEmpty()) {
        const QSignalBlocker b(Edit0);
        Edit0->setText(parTerminal->text().trimmed().toUpper());
        ControlInicial = Edit0;
        fUltimEditEnfocat = Edit0;
        CercaColumna(0);
    } else {
        ControlInicial = Edit1;
        fUltimEditEnfocat = Edit1;
        CercaColumna(1);
    }
}

void TVQFrameTPTTerminalBuscar::Accepta()
{
    const QString codi = CodiActual();
    // Copied before closing, as the member belongs to this frame. The QPointer turns null if the
    // field is destroyed, and an empty code leaves the field as it was.
    QPointer<QLineEdit> terminal = fTerminal;
    TancaFrame();
    if (terminal && !codi.isEmpty()) {
        terminal->setText(codi);
        terminal->selectAll();
    }
}
