/*
 * Edits two ordered lists, sizes and colours, in a pair of one-column grids where the row order is
 * the order being defined. The lists travel as text in Opcions: the constructor splits them into
 * rows, and BotoFINClick joins the rows and writes them back. Keyboard focus drives the buttons,
 * so entering or moving in a grid refreshes them and PreparaModificacions looks at where the focus
 * is. BotoINTClick accepts first and closes on a second use, always with mrOk, so a caller must
 * read "ModificacioValors" to learn whether anything was accepted.
 */
#include "KD.Operacions.Configuracio.TallesColors.h"

#include "KD.Operacions.Configuracio.Dades.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.UsuarisTextos.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>

namespace {

QString T(int id, const char* defecte) { return tZ72TextosFinestra::Text(id, QString::fromUtf8(defecte)); }

}  // namespace

TKDEMCO1F::TKDEMCO1F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDEMCO1F"));
    // Read before the grids are built; the cell callbacks and PreparaModificacions consult this
    // member later, so a change of the option while the dialog is open has no effect.
    fPotEscriure = EsSi(Opcions.fBuscaValorOpcio(QStringLiteral("AccesoEscritura")).toString());
    setWindowTitle(T(24580, "Tallas y Colores"));
    resize(301, 333 + 60);
    setFixedWidth(301);
    auto crea = [this](const char* nom, int x, int titol, const char* defecte, int amplada) {
        auto* g = new tZ72StringGrid(this);
        g->setObjectName(QString::fromLatin1(nom));
        g->setGeometry(x, 56, 130, 270);
        g->SetColCount(1);
        g->SetRowCount(0);
        g->SetFixedRows(0);
        g->SetDefaultRowHeight(20);
        g->SetColWidths(0, 110);
        g->SetOpcions(toGrid_PermetCreixer | toGrid_PermetInsertar | toGrid_PermetEsborrar | toGrid_MostraLiniesV |
                      toGrid_MostraLiniesH);
        // The callback outlives the constructor, so it takes titol and defecte by value. The
        // pointer in defecte stays valid because crea is called with string literals.
        g->OnObtePropietatsCelda = [this, titol, defecte](tZ72GridAbstracte*, int, int, tZ72GridPropietatsCelda& p) {
            p.TitolText = T(titol, defecte);
            p.Longitud = 5;
            p.Tipus = tCaracter;
            p.Editable = fPotEscriure;
            p.Enabled = true;
            p.Visible = true;
            p.EditorMajuscules = true;
            // The colours live in the global object; when there is none, ColorFons keeps the value
            // the grid gave it.
            if (ExisteixGLOB())
                p.ColorFons = fPotEscriure ? TColor(GLOB().EdicioFonsColor) : TColor(GLOB().InactiuFonsColor);
        };
        g->OnValidaCell = [this, amplada](tZ72StringGrid* s, int, int fila, QString& valor, bool missatges) {
            Q_UNUSED(amplada);
            return ValidaCela(s, fila, valor, missatges);
        };
        // Moving inside a grid and entering it both refresh the buttons, since the start and
        // accept buttons swap their enabled state with the focus.
        g->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { RefrescaBotonsSegonsPosicio(); };
        g->OnEnter = [this](tZ72StringGrid*) { RefrescaBotonsSegonsPosicio(); };
        return g;
    };
    ReixaTalles = crea("ReixaTalles", 12, 24582, "Tallas", kAmpladaTalles);
    ReixaColors = crea("ReixaColors", 156, 24583, "Colores", kAmpladaColors);
    const auto omple = [](tZ72StringGrid* g, const QString& text) {
        const QStringList files = SeparaLlista(text);
        g->SetRowCount(int(files.size()));
        for (int i = 0; i < files.size(); ++i)
            g->SetCells(0, i, files.at(i));
    };
    omple(ReixaTalles, Opcions.fBuscaValorOpcio(QStringLiteral("Tallas")).toString());
    omple(ReixaColors, Opcions.fBuscaValorOpcio(QStringLiteral("Colores")).toString());
    // With the inline editor open the event is left alone, so the text being typed keeps the
    // focus. Otherwise the focus returns to the last size; an empty grid skips SetRow, which would
    // get -1.
    ReixaColors->OnPolsatRetroCol1Fila1 = [this](tZ72StringGrid*) {
        if (ReixaColors->MostrantInplaceEdit())
            return;
        ReixaTalles->setFocus();
        if (ReixaTalles->RowCount() > 0)
            ReixaTalles->SetRow(ReixaTalles->RowCount() - 1);
    };
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
}

void TKDEMCO1F::FormCreate()
{
    // The narrow dialog keeps its whole title in sight: a smaller face, placed before the frame
    // takes its margins from it.
    if (Titol) {
        Titol->setText(T(24581, "Orden Tallas y Colores"));
        QFont font = Titol->font();
        font.setPixelSize(16);
        Titol->setFont(font);
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, QColor(0x80, 0x40, 0x00));
        Titol->setPalette(p);
        Titol->adjustSize();
        // Right-aligns the title with a 12 pixel margin, using the width that adjustSize has just
        // set. In the 301 pixel dialog a title 200 wide goes to x = 89; one 290 wide would give -1
        // and goes to 8 instead.
        Titol->move(qMax(8, width() - Titol->width() - 12), Titol->y());
    }
    TZ72TRAREspecialF::FormCreate();
    if (Titol && Titol->x() < 0)
        Titol->move(8, Titol->y());
}

bool TKDEMCO1F::Escrivible() const { return fPotEscriure; }

// Blank rows are kept, so an index in the result is also the row number in the grid. ValidaCela
// depends on this when it passes parFila along.
QStringList TKDEMCO1F::Files(const tZ72StringGrid* g)
{
    QStringList files;
    for (int i = 0; i < g->RowCount(); ++i)
        files << g->Cells(0, i).trimmed();
    return files;
}

// ValidaValorLlista answers 0 for an accepted value and -1 for one refused without a message. Of
// the rest, 2 means the list is full and anything else is reported as a repeated value.
bool TKDEMCO1F::ValidaCela(tZ72StringGrid* g, int parFila, QString& parValor, bool parMissatges)
{
    const bool talles = g == ReixaTalles;
    const int r = ValidaValorLlista(Files(g), parFila, parValor, talles ? kAmpladaTalles : kAmpladaColors);
    if (r == 0 || r == -1)
        return r == 0;
    if (parMissatges) {
        const int text = r == 2 ? 24585 : talles ? 24584 : 24586;
        const char* defecte = r == 2 ? "No caben más valores en la lista."
                              : talles ? "Esta talla ya está en la lista."
                                       : "Este color ya está en la lista.";
        MostraMissatge(T(text, defecte), mtInformation, mbOK, 0, windowTitle(), bdAceptar);
    }
    return false;
}

void TKDEMCO1F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base fills in its own settings first; the lines below then override them.
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (tControlsAModificar c : {tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF4, tBotoANT,
                                  tBotoSIG, tBotoINS, tBotoSUP})
        m[c].pVisible = false;
    m[tBotoF3].pEnabled = false;
    QWidget* f = QApplication::focusWidget();
    // While a cell is being edited the focus is on a child of the grid, so descendants count as
    // being in the grid too.
    const bool enGraella = f && ReixaTalles && ReixaColors &&
                           (f == ReixaTalles || f == ReixaColors || ReixaTalles->isAncestorOf(f) || ReixaColors->isAncestorOf(f));
    // Start and accept exclude each other: outside the grids one can start editing, inside them
    // one can accept. Without write access both stay off.
    m[tBotoINI].pEnabled = fPotEscriure && !enGraella;
    m[tBotoINI].pTag = 5014;
    m[tBotoFIN].pEnabled = fPotEscriure && enGraella;
    m[tBotoFIN].pTag = 5018;
    m[tBotoINT].pEnabled = true;
}

void TKDEMCO1F::BotoINIClick()
{
    if (!ReixaTalles->isEnabled())
        return;
    ReixaTalles->setFocus();
    // An empty list gets one row, so that there is a cell to enter.
    if (ReixaTalles->RowCount() == 0)
        ReixaTalles->SetRowCount(1);
    ReixaTalles->EntraACellActual();
    RefrescaBotonsSegonsPosicio();
}

void TKDEMCO1F::BotoFINClick()
{
    // Both open editors must validate before anything is written, so a refused cell leaves the two
    // options as they were.
    for (tZ72StringGrid* g : {ReixaTalles, ReixaColors})
        if (g->MostrantInplaceEdit() && !g->ValidaEditoriLinea(true))
            return;
    Opcions.fPosaValorOpcio(QStringLiteral("Tallas"), UneixLlista(Files(ReixaTalles)));
    Opcions.fPosaValorOpcio(QStringLiteral("Colores"), UneixLlista(Files(ReixaColors)));
    Opcions.fPosaValorOpcio(QStringLiteral("ModificacioValors"), QStringLiteral("S"));
    // Focus leaves the grids before the refresh because PreparaModificacions reads it: accept is
    // then disabled, and the next BotoINTClick closes the dialog.
    BotoINT->setFocus();
    RefrescaBotonsSegonsPosicio();
}

void TKDEMCO1F::BotoINTClick()
{
    // From a grid it accepts the lists; once accepted (or without write access) it closes.
    if (BotoFIN->isEnabled() && BotoFIN->isVisible()) {
        BotoFINClick();
        return;
    }
    done(mrOk);
}

void TKDEMCO1F::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_End && BotoFIN->isEnabled()) {
        Key = 0;
        BotoFINClick();
        return;
    }
    // Overwrites an "S" left by an earlier acceptance, then goes on to the base class, which still
    // receives the key.
    if (Key == Qt::Key_Escape) {
        Opcions.fPosaValorOpcio(QStringLiteral("ModificacioValors"), QStringLiteral("N"));
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        const QWidget* f = QApplication::focusWidget();
        const auto dins = [f](tZ72StringGrid* g) { return f && (f == g || g->isAncestorOf(f)); };
        // False while the inline editor is open, so that Enter reaches the base class and the edit
        // is not cut short.
        const auto ultimaBuida = [](tZ72StringGrid* g) {
            return g->RowCount() > 0 && g->Row() == g->RowCount() - 1 &&
                   g->Cells(0, g->RowCount() - 1).trimmed().isEmpty() && !g->MostrantInplaceEdit();
        };
        // An empty last size ends the sizes: the colours follow.
        if (dins(ReixaTalles) && ultimaBuida(ReixaTalles)) {
            Key = 0;
            if (ReixaColors->RowCount() == 0)
                ReixaColors->SetRowCount(1);
            ReixaColors->setFocus();
            ReixaColors->SetRow(0);
            ReixaColors->EntraACellActual();
            return;
        }
        // No colours, or an empty last colour, end the lists.
        if (dins(ReixaColors) && (ReixaColors->RowCount() == 0 || ultimaBuida(ReixaColors))) {
            Key = 0;
            if (BotoFIN->isEnabled())
                BotoFINClick();
            return;
        }
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}
