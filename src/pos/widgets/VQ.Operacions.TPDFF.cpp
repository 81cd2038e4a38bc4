/*
 * Builds and drives a window with two bills side by side, where the split engine holds the data
 * and the controls are a view of it. Input goes from keys, clicks and grid events to an engine
 * call, and what changed comes back through the engine's callbacks to a redraw of that side. The
 * constructor makes the controls; creation then wires the callbacks, hands over the document
 * model, lays out the panels and loads the left bill, in that order. Layout also feeds the engine
 * the number of visible rows and sets the column scale that the grids' property handler reads.
 * Closing passes once through the engine so that it can save.
 */
#include "VQ.Operacions.TPDFF.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Operacions.TPC.h"
#include "VQ.Operacions.TPV.h"
#include "VQ.Operacions.TPVCobrament.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace {

// A text that is missing may come back empty or as its own number, and both cases give the
// default. If the lookup of 57057 returns "57057", the label reads "TOTAL".
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

constexpr int kAltFila = 19;
constexpr int kMargeLateral = 3;
constexpr int kMargeCentral = 11;
// The sum, 468 pixels, must match the five widths given in the grids' property handler, because
// the layout divides the available width by it to get the scale.
constexpr double kAmpleColumnes = 108 + 164 + 60 + 84 + 52;

// Colours of a side's state: open, billed, disabled.
QString ColorEstat(bool parActiu, tEstatDocumentTPV parEstat)
{
    // Disabled wins over the document's state, so a billed side is shown grey, not red, while it
    // is inactive.
    if (!parActiu)
        return QStringLiteral("color: rgb(128,128,128);");
    return parEstat == etFacturat ? QStringLiteral("color: rgb(234,0,0);") : QStringLiteral("color: rgb(128,0,128);");
}

}  // namespace

tVQImportPintat::tVQImportPintat(QWidget* parPare, Qt::Alignment parAlineacio)
    : QWidget(parPare), fAlineacio(parAlineacio)
{
}

void tVQImportPintat::setText(const QString& parText)
{
    // Sides are redrawn often with the same total, so an unchanged text asks for no repaint.
    if (fText == parText)
        return;
    fText = parText;
    update();
}

void tVQImportPintat::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), int(fAlineacio), fText);
}

// The engine exists before any control does, but nothing is connected to it here. Wiring waits for
// FormCreate, when virtual calls reach a derived window's overrides, which they would not do from
// this constructor.
TVQTPDFF::TVQTPDFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions), fDiv(std::make_unique<tVQTPC_Dividir>())
{
    setObjectName(QStringLiteral("VQTPDFF"));
    setWindowTitle(Tx(51083, "Dividir cuenta"));
    Titol = new QLabel(this);
    Titol->setObjectName(QStringLiteral("Titol"));
    Titol->setAlignment(Qt::AlignCenter);
    QFont f = Titol->font();
    f.setPointSize(18);
    f.setBold(true);
    Titol->setFont(f);
    CreaCostat(tEsquerra);
    CreaCostat(tDreta);
}

TVQTPDFF::~TVQTPDFF() = default;

// The side doubles as the index into Costats and as the suffix of every object name, for example
// "MatriuEsquerra" or "MatriuDreta".
void TVQTPDFF::CreaCostat(tEsquerraDreta s)
{
    const QString nom = s == tEsquerra ? QStringLiteral("Esquerra") : QStringLiteral("Dreta");
    tCostat& c = Costats[size_t(s)];
    c.Panell = new QFrame(this);
    c.Panell->setObjectName(QStringLiteral("Panell") + nom);
    c.Panell->setFrameShape(QFrame::StyledPanel);
    auto boto = [&](const QString& n, const QString& text) {
        auto* b = new QPushButton(text, c.Panell);
        b->setObjectName(n + nom);
        // A click must not take the focus from the grid: CostatEnfocat looks at the grids' focus
        // to decide which side the keys act on.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto etiqueta = [&](const QString& n) {
        auto* l = new QLabel(c.Panell);
        l->setObjectName(n + nom);
        return l;
    };
    c.LDoc = etiqueta(QStringLiteral("LDoc"));
    QFont fd = c.LDoc->font();
    fd.setPointSize(14);
    fd.setBold(true);
    c.LDoc->setFont(fd);
    c.DDoc = etiqueta(QStringLiteral("DDoc"));
    c.DDoc->setFont(fd);
    c.DDoc->setFrameShape(QFrame::Panel);
    c.DDoc->setFrameShadow(QFrame::Sunken);
    c.BDocAnterior = boto(QStringLiteral("BDocAnterior"), QStringLiteral("-"));
    c.BDocSeguent = boto(QStringLiteral("BDocSeguent"), QStringLiteral("+"));
    c.Capcalera = etiqueta(QStringLiteral("Capcalera"));
    c.Matriu = new tZ72StringGrid(c.Panell);
    c.Matriu->setObjectName(QStringLiteral("Matriu") + nom);
    c.Matriu->SetOpcions(tZ72StringGridOpcions(toGrid_CursorLineaEntera | toGrid_MostraLiniesV | toGrid_MostraLiniesH
                                               | toGrid_MostrarCursorQuanNoEnfocat));
    // Both grids have the same number of columns, but their order depends on the side. Go through
    // ColumnaReixa and ColumnaLogica to address one.
    c.Matriu->SetColCount(kDivNumColumnes);
    c.Matriu->SetDefaultRowHeight(kAltFila);
    c.BAnterior = boto(QStringLiteral("BAnterior"), QStringLiteral("▲"));
    c.BSeguent = boto(QStringLiteral("BSeguent"), QStringLiteral("▼"));
    c.LTotal = etiqueta(QStringLiteral("LTotal"));
    c.LTotal->setText(Tx(57057, "TOTAL"));
    c.LTotal->setFont(fd);
    c.ImportTotal = new tVQImportPintat(c.Panell, Qt::AlignRight | Qt::AlignVCenter);
    c.ImportTotal->setObjectName(QStringLiteral("ImportTotal") + nom);
    QFont ft = fd;
    ft.setPointSize(20);
    c.ImportTotal->setFont(ft);
    c.ImportTotalDecimals = new tVQImportPintat(c.Panell, Qt::AlignLeft | Qt::AlignVCenter);
    c.ImportTotalDecimals->setObjectName(QStringLiteral("ImportTotalDecimals") + nom);
    c.ImportTotalDecimals->setFont(fd);
    c.Boto2LinA = boto(QStringLiteral("Boto2LinA"),
                       s == tEsquerra ? QStringLiteral("B  ") + Tx(57090, "Cobrar cuenta izquierda")
                                       : QStringLiteral("C  ") + Tx(57091, "Cobrar cuenta derecha"));
    c.BotoFIN = boto(QStringLiteral("BotoFIN"), Tx(57093, "Fin  Imprimir factura"));
    // On the left side these two pointers stay null, so code that handles both sides has to test
    // them first.
    if (s == tDreta) {
        c.Boto2LinB = boto(QStringLiteral("Boto2LinB"), QStringLiteral("N  ") + Tx(57092, "Nueva cuenta"));
        c.BotoINT = boto(QStringLiteral("BotoINT"), Tx(57094, "Intro  Aceptar"));
    }
}

// The order matters: callbacks are in place before the engine is asked for anything, and the
// panels are laid out before loading, so the engine already knows how many rows fit.
void TVQTPDFF::FormCreate()
{
    TZ72FinestraF::FormCreate();
    AssignaControlsADividir();
    // The design size, within the screen the window opens on.
    QSize mida(1004, 865);
    // The margin of 8 by 40 pixels is taken off the available area. With 1024 x 768 available the
    // limit is 1016 x 728, and the window opens at 1004 x 728.
    if (const QScreen* pantalla = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
        mida = mida.boundedTo(pantalla->availableGeometry().size() - QSize(8, 40));
    resize(mida);
    // The option carries a bare pointer as void*, so the caller must have stored exactly a
    // tVQTPC_Dades*. The window does not own it. Without the option the pointer is null and the
    // title has no table name.
    tVQTPC_Dades* dades = static_cast<tVQTPC_Dades*>(Opcions.fBuscaValorOpcio(QStringLiteral("Dades")).value<void*>());
    fDiv->DadesD = dades;
    fDiv->PotCobrar = NivellAccesOperacio(21060) > AcNingun;
    fDiv->Inicialitza(tEsquerra);
    Titol->setText(Tx(57051, "Mesa %s").replace(QStringLiteral("%s"), dades ? dades->pTaula : QString()));
    SituaPanellsReixeta();
    // When the load reports false, the left side is drawn from here so that its controls still
    // reflect the engine's state.
    if (!fDiv->CarregaDeFitxer(tEsquerra))
        MostraCostat(tEsquerra);
    fDiv->PosaTotEnBlanc(tDreta);
    Costats[0].Matriu->setFocus();
}

void TVQTPDFF::AssignaControlsADividir()
{
    tVQTPC_Dividir& d = *fDiv;
    // These callbacks capture the window, which owns the engine. A derived window that overrides
    // this method has to supply them itself or call this version.
    d.OnRefrescaCostat = [this](tEsquerraDreta s) { MostraCostat(s); };
    d.OnEnfocaCostat = [this](tEsquerraDreta s) { Costats[size_t(s)].Matriu->setFocus(); };
    d.OnError = [this](const QString& e) { MostraMissatge(e, mtError, 4, 0, windowTitle(), bdAceptar); };
    d.OnCobraCostat = [this](tEsquerraDreta s) { return Cobra(s); };
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        tCostat& c = Costats[size_t(s)];
        tZ72StringGrid* g = c.Matriu;
        g->OnObtePropietatsCelda = [this, s](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
            // The design widths, narrowed together when the side is narrower than they are.
            auto Ample = [this](int parAmple) { return std::max(16, int(parAmple * fEscala)); };
            // The grid asks by its own column position; it is translated to the logical column
            // first, so one switch serves both sides.
            const int logica = tVQTPC_Dividir::ColumnaLogica(s, col);
            p.Enabled = true;
            p.Editable = false;
            p.Visible = logica <= kDivMoure;
            switch (logica) {
            case kDivCodi:
                p.TitolText = Tx(57053, "Código");
                p.Longitud = 13;
                // At scale 0.5 this gives 54 pixels. No scaled column goes below 16. The scale is
                // read at each request, so a new layout takes effect without wiring again.
                p.AmpladaPixelsForcada = Ample(108);
                break;
            case kDivDescripcio:
                p.TitolText = Tx(57054, "Descripción");
                p.Longitud = 20;
                p.AmpladaPixelsForcada = Ample(164);
                break;
            case kDivQuantitat:
                p.TitolText = Tx(57055, "Cant.");
                p.Tipus = tNumeric;
                p.Longitud = 7;
                // The number of decimals for quantities comes from the sale context, while prices
                // are fixed at two.
                p.Decimals = DonaDecimalsQuantitat(&tVQTPC_B::Context());
                p.AmpladaPixelsForcada = Ample(60);
                break;
            case kDivPreu:
                p.TitolText = Tx(57056, "Precio");
                p.Tipus = tMoneda;
                p.Longitud = 10;
                p.Decimals = 2;
                p.Formatat = true;
                p.AmpladaPixelsForcada = Ample(84);
                break;
            case kDivMoure:
                p.Alineacio = tZ72alcCentrat;
                p.AmpladaPixelsForcada = Ample(52);
                break;
            default:
                p.AmpladaPixelsForcada = -1000;
                break;
            }
        };
        // MostraCostat moves the grid's row itself while filling. Without the fOmplint test that
        // would come back here as if the user had chosen a row.
        g->OnCellSelect = [this, s](tZ72GridAbstracte*, int, int) {
            if (!fOmplint)
                MatriuCellSelect(s);
        };
        g->OnMouseMove = [this, s](tZ72StringGrid* grid, QMouseEvent* e) {
            int col = 0, row = 0;
            grid->MouseToCell(int(e->position().x()), int(e->position().y()), col, row);
            // The hand appears only over the current row, and only if the engine says it can be
            // moved, which matches the row a click acts on.
            grid->setCursor(row == grid->Row() && fDiv->EsMovible(s, row) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        };
        g->OnMouseLeave = [](tZ72StringGrid* grid) { grid->setCursor(Qt::ArrowCursor); };
        g->OnCellClick = [this, s](tZ72GridAbstracte*, int, int row, Qt::MouseButton b, Qt::KeyboardModifiers) {
            // The clicked row is compared with the engine's current row, not the grid's. A click
            // on another row moves no article.
            if (b == Qt::LeftButton && row == fDiv->Matriu[size_t(s)].GetRow())
                fDiv->MouArticle(s);
        };
        connect(c.BDocAnterior, &QPushButton::clicked, this, [this, s] { fDiv->BDocAnteriorClick(s); });
        connect(c.BDocSeguent, &QPushButton::clicked, this, [this, s] { fDiv->BDocSeguentClick(s); });
        connect(c.BAnterior, &QPushButton::clicked, this, [this, s] { fDiv->BScrollAnteriorClick(s); });
        connect(c.BSeguent, &QPushButton::clicked, this, [this, s] { fDiv->BScrollSeguentClick(s); });
        // Paying and accepting can finish the split, so both are followed by a check of the
        // engine's result.
        connect(c.Boto2LinA, &QPushButton::clicked, this, [this, s] {
            fDiv->Boto2LinAClick(s);
            AcceptaSiCal();
        });
        connect(c.BotoFIN, &QPushButton::clicked, this, [this, s] { fDiv->BotoFINClick(s); });
        if (c.Boto2LinB)
            connect(c.Boto2LinB, &QPushButton::clicked, this, [this, s] { fDiv->Boto2LinBClick(s); });
        if (c.BotoINT)
            connect(c.BotoINT, &QPushButton::clicked, this, [this, s] {
                fDiv->BotoINTClick(s);
                AcceptaSiCal();
            });
    }
}

// A result of 1 closes the window through done, so the saving step there also runs.
void TVQTPDFF::AcceptaSiCal()
{
    if (fDiv->Resultat == 1)
        done(1);
}

// Runs the payment window for one side and gives its result back to the engine, which asked
// through OnCobraCostat. Without a document model it returns 2 and opens nothing.
int TVQTPDFF::Cobra(tEsquerraDreta s)
{
    tVQTPC_Dades* m = fDiv->DadesD;
    if (!m)
        return 2;
    const size_t i = size_t(s);
    // The payment window takes its document, table and diners from static members, so they must be
    // set before it is created. Each call overwrites those of the previous one.
    TVQTPVCobrament::Model = m;
    TVQTPVCobrament::Taula = fDiv->ValorTPV[i][VMESA].toInt();
    TVQTPVCobrament::Persones = fDiv->ValorTPV[i][VPERSONAS].toInt();
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("COBRADO"), QVariant::fromValue(Money()));
    o.fPosaValorOpcio(QStringLiteral("CAMBIO"), QVariant::fromValue(Money()));
    o.fPosaValorOpcio(QStringLiteral("DIVISA"), QString());
    o.fPosaValorOpcio(QStringLiteral("NOMBRE_DIVISA"), QString());
    // The other bill stays locked for as long as the modal payment window is open, and is unlocked
    // whatever the result.
    Costats[size_t(AltreCostat(s))].Panell->setEnabled(false);
    const int r = MostraFinestraModalAmbOpcions<TVQTPVCobrament>(OperacioCobramentTPV, o);
    Costats[size_t(AltreCostat(s))].Panell->setEnabled(true);
    return r;
}

void TVQTPDFF::MatriuCellSelect(tEsquerraDreta s)
{
    tVQTPC_Dividir& d = *fDiv;
    const int fila = Costats[size_t(s)].Matriu->Row();
    // Moving between columns of the same row changes nothing. The engine's row must be set before
    // the redraw, since MostraCostat puts the grid back on the engine's row.
    if (fila != d.Matriu[size_t(s)].GetRow()) {
        d.Matriu[size_t(s)].SetRow(fila);
        d.RefrescaBloqueigMatriu(s);
        MostraCostat(s);
    }
}

// Copies one side from the engine to its controls, and changes nothing in the engine.
void TVQTPDFF::MostraCostat(tEsquerraDreta s)
{
    tVQTPC_Dividir& d = *fDiv;
    tCostat& c = Costats[size_t(s)];
    const tVQReixaMemoria& m = d.Matriu[size_t(s)];
    fOmplint = true;
    tZ72StringGrid* g = c.Matriu;
    // The grid keeps one row even when the engine has none.
    g->SetRowCount(std::max(1, m.GetRowCount()));
    const QString fletxa = s == tEsquerra ? QStringLiteral("►") : QStringLiteral("◄");
    for (int r = 0; r < m.GetRowCount(); ++r)
        for (int l = 0; l < kDivNumColumnes; ++l) {
            QString t = m.fGetCells(l, r);
            // The move column holds a flag: "1" becomes an arrow pointing to the other bill, "0" a
            // dot, anything else blank. Zero quantities and prices are blanked too.
            if (l == kDivMoure)
                t = t == u"1" ? fletxa : (t == u"0" ? QStringLiteral("·") : QString());
            else if ((l == kDivQuantitat || l == kDivPreu) && TextAMoneda(t).isZero())
                t.clear();
            g->SetCells(tVQTPC_Dividir::ColumnaReixa(s, l), r, t);
        }
    // With 3 rows, a current row of 5 becomes 2; with no rows the result is 0, because the upper
    // limit is kept from falling to -1.
    const int fila = std::clamp(m.GetRow(), 0, std::max(0, m.GetRowCount() - 1));
    // One current row: a row that moved away does not stay marked.
    for (int r = 0; r < g->RowCount(); ++r)
        if (r != fila && g->EstaFilaSeleccionada(r))
            g->SeleccionaFila(r, false);
    if (g->Row() != fila)
        g->SetRow(fila);
    // Set after the current row, so that the engine's scroll position has the last word.
    g->SetTopRow(d.FilaSuperior[size_t(s)]);
    g->Invalidate();
    fOmplint = false;

    // A side turns grey while the other one is being charged.
    const bool actiu = !d.EstaCobrant[size_t(AltreCostat(s))];
    const QString color = ColorEstat(actiu, d.EstatTaula[size_t(s)]);
    c.LDoc->setText(d.ValorTPV[size_t(s)][VTIPDOC].toString() == u"F" ? Tx(57070, "Factura") : QString());
    c.LDoc->setStyleSheet(color);
    c.DDoc->setText(d.TextDocument(s));
    if (s == tEsquerra)
        Titol->setStyleSheet(color);
    QString enter, decimals;
    d.TextTotal(s, enter, decimals);
    c.ImportTotal->setText(enter);
    c.ImportTotalDecimals->setText(decimals);
    // These states are only read here. Whoever changes something they depend on has to refresh
    // them in the engine first, as resizeEvent does.
    const tVQDividirBotons& b = d.Botons[size_t(s)];
    c.Boto2LinA->setEnabled(b.CobrarEnabled);
    c.BotoFIN->setEnabled(b.FinEnabled);
    if (c.Boto2LinB)
        c.Boto2LinB->setEnabled(b.NouEnabled);
    c.BAnterior->setEnabled(b.AmuntEnabled);
    c.BSeguent->setEnabled(b.AvallEnabled);
}

void TVQTPDFF::SituaPanellsReixeta()
{
    const int w = width(), h = height();
    const int titol = 18 + Titol->sizeHint().height() + 27;
    Titol->setGeometry(0, 18, w, Titol->sizeHint().height());
    // At a width of 1004 each panel gets (1004 - 6 - 11) / 2 = 493 pixels, and the right one
    // starts at 3 + 493 + 11 = 507.
    const int ample = (w - 2 * kMargeLateral - kMargeCentral) / 2;
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        tCostat& c = Costats[size_t(s)];
        const int x = s == tEsquerra ? kMargeLateral : kMargeLateral + ample + kMargeCentral;
        const int alt = h - titol - 4;
        c.Panell->setGeometry(x, titol, ample, alt);
        const int iw = ample - 12;
        c.LDoc->setGeometry(6, 6, 110, 30);
        c.BDocAnterior->setGeometry(120, 6, 30, 30);
        c.DDoc->setGeometry(154, 6, iw - 154 - 30, 30);
        c.BDocSeguent->setGeometry(iw - 24, 6, 30, 30);
        const int botons = 2 * 44 + 8;
        const int peu = 44;
        const int top = 40;
        c.BAnterior->setGeometry(6, top, iw, 34);
        // The grid takes the height left by the fixed strips, here alt - 264, but at least three
        // rows (57 pixels). In a very low window the buttons therefore run past the panel's
        // bottom.
        const int altMatriu = std::max(3 * kAltFila, alt - top - 34 - 34 - peu - botons - 16);
        c.Matriu->setGeometry(6, top + 36, iw, altMatriu);
        c.BSeguent->setGeometry(6, top + 38 + altMatriu, iw, 34);
        const int yPeu = top + 38 + altMatriu + 36;
        c.LTotal->setGeometry(6, yPeu, 100, peu);
        c.ImportTotal->setGeometry(iw - 200, yPeu, 160, peu);
        c.ImportTotalDecimals->setGeometry(iw - 38, yPeu, 40, peu);
        const int yb = yPeu + peu + 6;
        const int bw = (iw - 6) / 2;
        c.Boto2LinA->setGeometry(6, yb, bw, 44);
        c.BotoFIN->setGeometry(12 + bw, yb, bw, 44);
        if (c.Boto2LinB)
            c.Boto2LinB->setGeometry(6, yb + 48, bw, 44);
        if (c.BotoINT)
            c.BotoINT->setGeometry(12 + bw, yb + 48, bw, 44);
        // One less than the rows that fit: a grid 500 pixels high holds 26 rows of 19, so the
        // engine is told 25.
        fDiv->FilesVisibles[size_t(s)] = std::max(1, altMatriu / kAltFila - 1);
        // Must be set before the widths are applied. For a 493-pixel panel iw is 481, the scale is
        // 457 / 468, about 0.976, and the 108-pixel column becomes 105. Wide windows stay at 1.
        fEscala = std::min(1.0, double(iw - 24) / kAmpleColumnes);
        c.Matriu->AplicaColWidthsiTitols();
    }
}

void TVQTPDFF::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    SituaPanellsReixeta();
    for (tEsquerraDreta s : {tEsquerra, tDreta}) {
        // The button states are worked out after the layout has stored the new row count, and
        // before MostraCostat copies them to the buttons.
        fDiv->RefrescaEstatBotons(s);
        MostraCostat(s);
    }
}

tEsquerraDreta TVQTPDFF::CostatEnfocat() const
{
    return Costats[1].Matriu->hasFocus() ? tDreta : tEsquerra;
}

// Setting Key to 0 marks the key as used. Keys that find no use here go on to the base window
// unchanged.
void TVQTPDFF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool teclat = Shift & Qt::KeypadModifier;
    const tEsquerraDreta s = CostatEnfocat();
    tCostat& c = Costats[size_t(s)];
    // The key is used up even when the button is missing, hidden or disabled. Enter on the left
    // side, which has no accept button, therefore does nothing and does not reach the base window.
    auto prem = [&](QPushButton* b) {
        Key = 0;
        if (b && b->isVisible() && b->isEnabled())
            b->click();
    };
    switch (Key) {
    case Qt::Key_Left:
        // Arrows change side only from the main keyboard and only towards the other grid;
        // otherwise they are left to the base window.
        if (s == tDreta && !teclat) {
            Key = 0;
            Costats[0].Matriu->setFocus();
            return;
        }
        break;
    case Qt::Key_Right:
        if (s == tEsquerra && !teclat) {
            Key = 0;
            Costats[1].Matriu->setFocus();
            return;
        }
        break;
    case Qt::Key_Space:
        Key = 0;
        fDiv->MouArticle(s);
        return;
    case Qt::Key_End:
        prem(c.BotoFIN);
        return;
    case Qt::Key_B:
        prem(Costats[0].Boto2LinA);
        return;
    case Qt::Key_C:
        prem(Costats[1].Boto2LinA);
        return;
    // New bill and accept belong to the focused side: the left one has neither button.
    case Qt::Key_N:
        prem(c.Boto2LinB);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        prem(c.BotoINT);
        return;
    case Qt::Key_Plus:
        // Plus and minus change the document only from the keypad.
        if (teclat) {
            Key = 0;
            fDiv->BDocSeguentClick(s);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (teclat) {
            Key = 0;
            fDiv->BDocAnteriorClick(s);
            return;
        }
        break;
    default:
        break;
    }
    // Keypad shortcuts to work with one hand: 2 pays the left bill and 3 the right one, whichever
    // grid has the focus.
    if (teclat) {
        if (Key == Qt::Key_2) {
            prem(Costats[0].Boto2LinA);
            return;
        }
        if (Key == Qt::Key_3) {
            prem(Costats[1].Boto2LinA);
            return;
        }
        // The keypad's decimal key can arrive as a point or a comma, depending on the layout, or
        // as Delete with Num Lock off.
        if (Key == Qt::Key_Period || Key == Qt::Key_Comma || Key == Qt::Key_Delete) {
            prem(c.Boto2LinB);
            return;
        }
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

void TVQTPDFF::done(int r)
{
    if (!fTancat) {
        // Set before the engine is called, so that a second call to done, even one made during the
        // saving, does not save again.
        fTancat = true;
        // Closing by any means keeps every change.
        fDiv->TancaFinestraTPVMecanic();
    }
    TZ72FinestraF::done(r);
}
