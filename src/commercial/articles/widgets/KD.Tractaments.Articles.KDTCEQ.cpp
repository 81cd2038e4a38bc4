/*
 * Takes a quantity per size and colour of a model for a purchase, a sale or a warehouse movement
 * and hands the quantities back in the window's options. FormCreate fills the grid twice, first to
 * learn which articles exist and then to prepare it for quantities; fArticles keeps the existing
 * codes sorted, and CeldaEditable opens only their cells. In sales, ReixaValidaCell can hold back
 * a quantity with a stock warning. In purchases, Boto2LinAClick can create a missing article and
 * so open its cell. BotoINTClick turns the quantities into numbered TC and ST options and closes
 * the window.
 */
#include "KD.Tractaments.Articles.KDTCEQ.h"

#include "KD.Defs.Articles.h"
#include "KD.Tractaments.Articles.CapcaleraTallesColors.h"
#include "KD.Tractaments.Articles.KDTCEQ.Estoc.h"
#include "KD.Tractaments.Articles.NovaTallaColor.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>

namespace {

constexpr int kOperacioArticles = 21016;
constexpr int kAmpleColors = kKDAmpleColumnaColors;
constexpr int kAmpleTalla = 45;
constexpr int kColumnes = 13;
constexpr int kAmpleMinim = 760;

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

QString Texte(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }


// Packs red in the low byte, then green, then blue: RGB(5, 122, 5) gives 5 + 122 * 256 + 5 * 65536
// = 358917.
TColor RGB(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// The blank at the end keeps right-aligned amounts off the border of the panel.
QString MonedaAmbBlanc(Money m) { return MonedaAText(m) + QLatin1Char(' '); }

}  // namespace

TKDTCEQF::TKDTCEQF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDTCEQF"));
    const tKDCapcaleraTallesColors capcalera = CreaCapcaleraTallesColors(this);
    NumeroDescripcio = capcalera.NumeroDescripcio;
    Numero = capcalera.Numero;
    Concepte = capcalera.Concepte;
    TexteTalles = capcalera.TexteTalles;
    TexteColors = capcalera.TexteColors;
    Reixa = capcalera.Reixa;

    PanellStock = new QWidget(this);
    PanellStock->setObjectName(QStringLiteral("PanellStock"));
    PanellStock->setGeometry(570, 46, 170, 96);
    // Makes one line of the stock panel, a title and its value at height y, and returns both. Only
    // the value gets an object name. Both are children of PanellStock, so hiding the panel hides
    // them.
    auto fila = [this](int y, const QString& etiqueta, const char* nom) {
        auto* l = new QLabel(etiqueta, PanellStock);
        l->setGeometry(4, y, 80, 20);
        auto* v = new QLabel(PanellStock);
        v->setObjectName(QLatin1String(nom));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setGeometry(84, y, 80, 20);
        return std::make_pair(l, v);
    };
    Disponible = fila(2, QStringLiteral("Disponible"), "Disponible").second;
    Pendiente = fila(24, QStringLiteral("Pendiente"), "Pendiente").second;
    EReal = fila(46, QStringLiteral("Real"), "EReal").second;
    // This line keeps its title as well, because ReixaValidaCell shows or hides the title and the
    // value together.
    std::tie(LStkMagatzem, StkMagatzem) = fila(68, QStringLiteral("En Almacén"), "StkMagatzem");
    LStkMagatzem->setObjectName(QStringLiteral("LStkMagatzem"));
    PanellStock->hide();

    Reixa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& p) {
        p.Visible = true;
        p.Ordenable = tZ72Co_No;
        if (col == 0) {
            p.TitolText = QStringLiteral("  ");
            p.Enabled = false;
            p.Editable = false;
            p.Tipus = tCaracter;
            p.AmpladaPixelsForcada = kAmpleColors;
            return;
        }
        p.AmpladaPixelsForcada = kAmpleTalla;
        // Columns without a size are filler up to the grid's fixed minimum: no title, closed and
        // painted as read-only.
        if (col - 1 >= fTalles.size()) {
            p.TitolText = QStringLiteral("  ");
            p.Enabled = false;
            p.Editable = false;
            p.ColorFons = ColorEdicioTallesColors(false);
            p.ColorFonsCeldesInactives = ColorEdicioTallesColors(false);
            return;
        }
        p.TitolText = fTalles.at(col - 1).trimmed();
        p.Enabled = true;
        p.Tipus = tNumeric;
        p.Longitud = 6;
        p.Decimals = 0;
        p.Alineacio = tZ72alcDreta;
        p.PararEnAutoIncrementa = tpaa_Si;
        p.Editable = CeldaEditable(col, row);
        // A zero is painted only where a quantity can be typed; in closed cells it stays
        // invisible.
        p.PintarZero = p.Editable;
        p.ColorFons = ColorEdicioTallesColors(p.Editable);
        p.ColorFonsCeldesInactives = ColorEdicioTallesColors(false);
    };
    // Answering false refuses the text typed in the cell.
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int col, int row, QString& text, bool) {
        return ReixaValidaCell(col, row, text);
    };
    // Selecting a cell by mouse, key or code puts the window in the grid position, so code that
    // wants the buttons position must set it after moving the selection.
    Reixa->OnCellSelect = [this](tZ72GridAbstracte*, int, int) { SetPosicio(poGrid); };

    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

// Sets up the look for the operation first, then the grid. The existing articles must be collected
// before the second fill, because that one replaces the "1" marks they are recognised by.
void TKDTCEQF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    const int operacio = Opcions.fBuscaValorOpcio(QStringLiteral("Operacion")).toInt();
    // A missing or unknown value counts as a warehouse movement, since only 1 and 2 are told
    // apart.
    fQuinaOperacioEs = operacio == 1 ? pFacturesCompres : (operacio == 2 ? pFacturesVendes : pMovimentsMagatzem);
    // These starting values are the ones for warehouse movements; the other two cases replace
    // them.
    int ajuda = 4385, titol = 38000;
    switch (fQuinaOperacioEs) {
    case pMovimentsMagatzem:
        ColorMarcs = RGB(128, 0, 128);
        break;
    case pFacturesCompres:
        ColorMarcs = RGB(234, 0, 0);
        ajuda = 4170;
        titol = 39728;
        break;
    case pFacturesVendes:
        ColorMarcs = RGB(5, 122, 5);
        ajuda = 4270;
        titol = 39529;
        break;
    }
    setProperty("HelpContext", ajuda);
    setWindowTitle(Texte(titol, "Detalle Tallas /Colores"));
    Titol->setText(Texte(33350, "Detalle Tallas /Colores"));
    const QColor marc = QColorDeTColor(ColorMarcs);
    for (QWidget* w : {static_cast<QWidget*>(Titol), static_cast<QWidget*>(TexteTalles), static_cast<QWidget*>(TexteColors)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, marc);
        w->setPalette(p);
    }
    Reixa->SetColor(ColorMarcs);
    const QString fons = QColorDeTColor(DonaColorClar(ColorMarcs)).name();
    NumeroDescripcio->setAttribute(Qt::WA_StyledBackground, true);
    NumeroDescripcio->setStyleSheet(
        QStringLiteral("QWidget#NumeroDescripcio { border: 1px solid %1; background: %2; }").arg(marc.name(), fons));
    PanellStock->setAttribute(Qt::WA_StyledBackground, true);
    PanellStock->setStyleSheet(
        QStringLiteral("QWidget#PanellStock { border: 1px solid %1; background: %2; }").arg(marc.name(), fons));
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    font.setBold(true);
    Numero->setFont(font);
    Concepte->setFont(font);
    const QString codi = Opcions.fBuscaValorOpcio(QStringLiteral("Codigo_Articulo")).toString();
    Numero->setText(Texte(33353, "Artículo") + QStringLiteral("  ") + codi);
    Concepte->setText(Opcions.fBuscaValorOpcio(QStringLiteral("Descripcion_Articulo")).toString());

    Reixa->SetOpcions(Reixa->Opcions() & ~tZ72StringGridOpcions(toGrid_PermetEsborrar));
    Reixa->SetColCount(kColumnes);
    Reixa->SetRowCount(1);
    Reixa->SetFixedCols(1);
    PanellStock->hide();

    QString base, talla, color;
    // Only the base is kept, so a code that already carries a size and colour opens the grid of
    // its whole model.
    SeparaCodiTallaColor(codi.trimmed().toUpper(), base, talla, color);
    fCodiBase = base.trimmed();
    // The :: reaches the free function, which the member of the same name hides here.
    LongitudTallaiColorMax = ::LongitudTallaiColorMax(fCodiBase);
    CarregaTallesColorsEmpresa(Reixa, fTalles, fColors);
    for (int r = 0; r < fColors.size(); ++r)
        Reixa->SetCells(0, r, fColors.at(r));
    if (Reixa->RowCount() < fColors.size() + 1)
        Reixa->SetRowCount(int(fColors.size()) + 1);
    QString error;
    OmpleReixaTallesColors(fCodiBase, Reixa, fTalles, false, LongitudTallaiColorMax, tvtcExisteix, fColors, &error);
    fArticles.clear();
    // In this first fill a "1" marks an article that exists. The columns past the last size are
    // left out because they have no code.
    for (int r = 0; r < Reixa->RowCount(); ++r)
        for (int c = 1; c <= fTalles.size() && c < Reixa->ColCount(); ++c)
            if (Reixa->Cells(c, r).trimmed() == QLatin1String("1"))
                fArticles << CodiCelda(c, r);
    // CeldaEditable uses a binary search, which only works on a sorted list.
    fArticles.sort();
    // Again with a spare row, for quantities: existing children empty, the rest "0".
    Reixa->SetRowCount(Reixa->RowCount() + 1);
    OmpleReixaTallesColors(fCodiBase, Reixa, fTalles, false, LongitudTallaiColorMax, tvtcBuida, fColors, &error);
    // Goes after the second fill, so that nothing written by it remains in the columns without a
    // size.
    BuidaColumnesSenseTalla();
    Reixa->AplicaColWidthsiTitols();
    AjustaMidaReixa();
    SetPosicio(poBotons);
    // Queued, so that the first open cell gets the focus and its editor once the form has been
    // created. If no article exists the scan ends without a match and the window stays on the
    // buttons.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (int r = 0; r < Reixa->RowCount(); ++r)
                for (int c = 1; c < Reixa->ColCount(); ++c)
                    if (CeldaEditable(c, r)) {
                        Reixa->SetFocus();
                        Reixa->Posiciona(c, r);
                        Reixa->EntraACellActual();
                        SetPosicio(poGrid);
                        return;
                    }
        },
        Qt::QueuedConnection);
}

void TKDTCEQF::BuidaColumnesSenseTalla()
{
    for (int r = 0; r < Reixa->RowCount(); ++r)
        for (int c = int(fTalles.size()) + 1; c < Reixa->ColCount(); ++c)
            Reixa->SetCells(c, r, QString());
}

// Sizes the grid for all its rows and at least 13 columns, then the window. With 13 columns the
// grid is 53 + 12 * 45 + 7 + 20 = 620 wide and the window stays at its minimum of 760; with 16 it
// is 755 and the window becomes 16 + 755 + 16 = 787. Five rows of 20 give a height of 26 + 5 * 21
// + 24 = 155.
void TKDTCEQF::AjustaMidaReixa()
{
    const int alt = Reixa->DefaultRowHeight() > 0 ? Reixa->DefaultRowHeight() : 20;
    const int altReixa = 26 + qMax(1, Reixa->RowCount()) * (alt + 1) + 24;
    const int columnes = Reixa->ColCount() < 14 ? kColumnes : Reixa->ColCount();
    const int ample = kAmpleColors + (columnes - 1) * kAmpleTalla + 7 + 20;
    const QRect abans = geometry();
    Reixa->resize(ample, altReixa);
    const int nouAmple = qMax(kAmpleMinim, Reixa->x() + ample + 16);
    const int nouAlt = Reixa->y() + altReixa + 80;
    // Keeps the bottom edge; widens to the left.
    setGeometry(abans.right() + 1 - nouAmple, abans.bottom() + 1 - nouAlt, nouAmple, nouAlt);
}

// fArticles is filled with codes made here, and the search in CeldaEditable compares whole
// strings; a change in blanks or case must apply to both. Indexes out of range give an empty size
// or colour.
QString TKDTCEQF::CodiCelda(int parCol, int parRow) const
{
    const QString talla = parCol >= 1 && parCol - 1 < fTalles.size() ? fTalles.at(parCol - 1).trimmed() : QString();
    const QString color = parRow >= 0 && parRow < Reixa->RowCount() ? Reixa->Cells(0, parRow).trimmed() : QString();
    return (fCodiBase + QLatin1Char(' ') + talla + QLatin1Char(' ') + color).trimmed().toUpper();
}

// Here a cell is open when its article exists, since a quantity needs an article to belong to.
// Boto2LinAClick relies on the opposite answer to know that there is something to create.
bool TKDTCEQF::CeldaEditable(int parCol, int parRow) const
{
    if (parCol < 1 || parCol - 1 >= fTalles.size() || parRow < 0 || parRow >= Reixa->RowCount())
        return false;
    return std::binary_search(fArticles.cbegin(), fArticles.cend(), CodiCelda(parCol, parRow));
}

// Answers true to accept the quantity. Stock is only looked at in sales, when the options bring a
// document type and that type checks stock; other quantities go straight in.
bool TKDTCEQF::ReixaValidaCell(int parCol, int parRow, QString& parText)
{
    if (!Opcions.ExisteixOpcio(QStringLiteral("TipoDocumento")) || fQuinaOperacioEs != pFacturesVendes ||
        !TipusDocumentComprovaEstoc(Opcions.fBuscaValorOpcio(QStringLiteral("TipoDocumento")).toInt()))
        return true;
    // A second confirmation after a warning takes the quantity.
    if (PanellStock->isVisible()) {
        PanellStock->hide();
        return true;
    }
    tZ72DadesDeThread* ctx = Principal();
    QString clau;
    DonaClauOrdenacioTallaColor(ctx, CodiCelda(parCol, parRow), clau);
    // The typed text is what gets checked, because the cell has not taken it yet. A missing
    // Almacen option goes in as 0.
    const tKDAvisEstocTallaColor a = ComprovaEstocTallaColor(
        ctx, clau, TextAMoneda(parText), Opcions.fBuscaValorOpcio(QStringLiteral("Almacen")).toInt());
    if (!a.Avisa)
        return true;
    EReal->setText(MonedaAmbBlanc(a.Existencies));
    Disponible->setText(MonedaAmbBlanc(a.Disponible));
    Pendiente->setText(MonedaAmbBlanc(a.Pendent));
    // The figure of the single warehouse is only shown when the result says that there are
    // several.
    LStkMagatzem->setVisible(a.MultiMagatzem);
    StkMagatzem->setVisible(a.MultiMagatzem);
    StkMagatzem->setText(MonedaAmbBlanc(a.EstocMagatzem));
    PanellStock->show();
    PanellStock->raise();
    QApplication::beep();
    // Refusing the text gives the user the chance to read the figures; confirming again takes the
    // branch above that accepts.
    return false;
}

// Keeps the buttons in step with the position; assigning fPosicio directly would leave them as
// they were.
void TKDTCEQF::SetPosicio(TTCEQPosicioCamps parPosicio)
{
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

void TKDTCEQF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const bool compres = fQuinaOperacioEs == pFacturesCompres;
    const int c = Reixa->Col(), r = Reixa->Row();
    // The current cell needs a size or, failing that, a colour in its row.
    bool ambValor = c >= 1 && c - 1 < fTalles.size();
    if (!ambValor && r >= 0 && r < Reixa->RowCount())
        ambValor = !Reixa->Cells(0, r).trimmed().isEmpty();
    m[tBoto2LinA].pVisible = compres;
    // Offered on a closed cell, since an open one already has its article. It is a purchases-only
    // action, like the two buttons after it that add sizes and colours.
    m[tBoto2LinA].pEnabled = compres && fPosicio == poGrid && r >= 0 && c >= 1 && !CeldaEditable(c, r) && ambValor;
    m[tBoto2LinA].pTag = 33355;
    m[tBoto2LinB].pVisible = compres;
    m[tBoto2LinB].pTag = 33356;
    m[tBoto2LinC].pVisible = compres;
    m[tBoto2LinC].pTag = 33357;
    m[tBoto2LinD].pVisible = false;
    m[tBotoF1].pVisible = true;
    for (const auto b : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP})
        m[b].pVisible = false;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = false;
    m[tBotoINI].pVisible = true;
    // Follows the two branches of BotoINIClick: entering the grid from the buttons, or clearing
    // the quantities from inside it.
    m[tBotoINI].pTag = fPosicio == poBotons ? 5014 : 5015;
    m[tBotoINI].pTipusImatge = fPosicio == poBotons ? 36 : 33;
    m[tBotoFIN].pVisible = true;
    m[tBotoFIN].pEnabled = fPosicio == poGrid;
    m[tBotoFIN].pTag = 5018;
    m[tBotoFIN].pTipusImatge = 25;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;
    m[tBotoINT].pTipusImatge = 41;
    m[tBotoESC].pEnabled = true;
}

void TKDTCEQF::Boto2LinAClick()
{
    const int c = Reixa->Col(), r = Reixa->Row();
    // The conditions are checked again and not left to the button's enabled state. CeldaEditable
    // answers false for an index out of range too, so the range tests have to be there as well.
    if (fQuinaOperacioEs != pFacturesCompres || c < 1 || c - 1 >= fTalles.size() || r < 0 || CeldaEditable(c, r))
        return;
    ErrorCreacio.clear();
    bool copiaPreusEspecials = false;
    QString nou;
    // The code that is created is the normalised one, while fArticles below receives the plain
    // result of CodiCelda, because that is the form the cells are looked up with.
    NormalitzaCodiArticleFil(CodiCelda(c, r), Principal(), nou);
    QString error;
    if (!CreaArticleTallaColor(Principal(), nou, fCodiBase, copiaPreusEspecials, &error)) {
        // The cell stays closed: no pair can name an article that does not exist.
        ErrorCreacio = nou + QStringLiteral(": ") + error;
        MostraMissatge(QStringLiteral("No se ha podido crear el artículo ") + ErrorCreacio, mtError, mbOK, 0, windowTitle(),
                       bdAceptar);
        return;
    }
    // Adding the code is what opens the cell. It goes at the end of the list, so the sort that
    // follows is needed for the binary search to keep finding codes.
    fArticles << CodiCelda(c, r);
    fArticles.sort();
    // The cell of a missing article was prepared with "0"; it is emptied so that it starts like
    // those of the other existing articles.
    Reixa->SetCells(c, r, QString());
    Reixa->Invalidate();
    RefrescaBotonsSegonsPosicio();
}

// Hands the known sizes to the dialog as Talla0, Talla1 and so on, and reads the new one from
// NovaTalla. The names differ from this window's own options, so code and description are copied
// across under the names the dialog is given.
void TKDTCEQF::Boto2LinBClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codi"), Opcions.fBuscaValorOpcio(QStringLiteral("Codigo_Articulo")));
    o.fPosaValorOpcio(QStringLiteral("Descripcio"), Opcions.fBuscaValorOpcio(QStringLiteral("Descripcion_Articulo")));
    o.fPosaValorOpcio(QStringLiteral("NombreTalles"), int(fTalles.size()));
    for (int i = 0; i < fTalles.size(); ++i)
        o.fPosaValorOpcio(QStringLiteral("Talla") + QString::number(i), fTalles.at(i));
    o.fPosaValorOpcio(QStringLiteral("NovaTalla"), QString());
    if (MostraFinestraModalAmbOpcions<TKDTCCRT>(kOperacioArticles, o) != mrOk)
        return;
    const QString nova = o.fBuscaValorOpcio(QStringLiteral("NovaTalla")).toString().trimmed().toUpper();
    if (nova.isEmpty())
        return;
    // The new column gets a title but stays closed: its codes are not in fArticles until
    // Boto2LinAClick creates the articles one by one.
    fTalles << nova;
    if (Reixa->ColCount() < fTalles.size() + 1)
        Reixa->SetColCount(int(fTalles.size()) + 1);
    // Column 0 is for the colours, so the count of sizes after the append is the column of the
    // last one.
    Reixa->SetColTitles(int(fTalles.size()), nova);
    Reixa->AplicaColWidthsiTitols();
    AjustaMidaReixa();
    RefrescaBotonsSegonsPosicio();
}

// The counterpart of Boto2LinBClick for colours, with NouColor as the answer; cancelling or
// leaving it empty changes nothing.
void TKDTCEQF::Boto2LinCClick()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Codi"), Opcions.fBuscaValorOpcio(QStringLiteral("Codigo_Articulo")));
    o.fPosaValorOpcio(QStringLiteral("Descripcio"), Opcions.fBuscaValorOpcio(QStringLiteral("Descripcion_Articulo")));
    o.fPosaValorOpcio(QStringLiteral("NombreColors"), int(fColors.size()));
    for (int i = 0; i < fColors.size(); ++i)
        o.fPosaValorOpcio(QStringLiteral("Color") + QString::number(i), fColors.at(i));
    o.fPosaValorOpcio(QStringLiteral("NouColor"), QString());
    if (MostraFinestraModalAmbOpcions<TKDTCCRC>(kOperacioArticles, o) != mrOk)
        return;
    const QString nou = o.fBuscaValorOpcio(QStringLiteral("NouColor")).toString().trimmed().toUpper();
    if (nou.isEmpty())
        return;
    fColors << nou;
    if (Reixa->RowCount() < fColors.size())
        Reixa->SetRowCount(int(fColors.size()));
    // The new colour takes the row after the earlier ones: with 4 colours before, row 4, and the
    // grid grows only if it had fewer than 5 rows. Writing the name in column 0 is enough for
    // CodiCelda to build the codes of that row.
    Reixa->SetCells(0, int(fColors.size()) - 1, nou);
    AjustaMidaReixa();
    RefrescaBotonsSegonsPosicio();
}

void TKDTCEQF::BotoINIClick()
{
    if (fPosicio == poBotons) {
        Reixa->SetFocus();
        Reixa->Posiciona(1, 0);
        Reixa->EntraACellActual();
        SetPosicio(poGrid);
        return;
    }
    if (MostraMissatge(Texte(33370, "¿Desea borrar todas las cantidades?"), mtInformation, mbYes | mbNo, 0,
                       Texte(175, "Atención"), bdSi) == mrNo)
        return;
    // The editor is put away before the cells are cleared, so that it is not left open over a cell
    // that changes under it.
    Reixa->AmagaEditor(false);
    Reixa->SetFocus();
    if (fQuinaOperacioEs == pFacturesCompres) {
        for (int r = 0; r < Reixa->RowCount(); ++r)
            for (int c = 0; c < Reixa->ColCount(); ++c)
                Reixa->SetCells(c, r, QString());
        Reixa->SetColCount(kColumnes);
        Reixa->SetRowCount(2);
    } else {
        // Starts at column 1 to keep the colour names, from which the codes are built.
        for (int r = 0; r < Reixa->RowCount(); ++r)
            for (int c = 1; c < Reixa->ColCount(); ++c)
                Reixa->SetCells(c, r, QString());
    }
    Reixa->Posiciona(1, qMin(1, Reixa->RowCount() - 1));
    Reixa->Invalidate();
    // Has to come after Posiciona, because selecting a cell can set the grid position through
    // OnCellSelect.
    SetPosicio(poBotons);
    BotoINT->setFocus();
}

void TKDTCEQF::BotoFINClick()
{
    // An open editor has to close first; if it refuses, for example because the validation held
    // the quantity back, the user stays in the cell.
    if (Reixa->MostrantInplaceEdit() && !Reixa->AmagaEditor(true))
        return;
    BotoINT->setFocus();
    // The position follows where the focus really ended up: if the button could not take it, the
    // window is still in the grid. A window that is not visible cannot have the focus, so there
    // the move is taken as done.
    SetPosicio(BotoINT->hasFocus() || !isVisible() ? poBotons : poGrid);
}

void TKDTCEQF::BotoINTClick()
{
    // The pairs of an earlier confirmation go first.
    tZ72Opcions net;
    for (int i = 0; i < Opcions.Count(); ++i) {
        const tZ72Opcio o = Opcions.fGetOpcio(i);
        const QString clau = o.Clau.toUpper();
        // Drops only keys made of TC or ST and a plain number, in upper or lower case. "TC0" and
        // "st12" go; "TC" alone, "TC01" and "STOCK" stay, because the number written back must
        // equal the text after the prefix.
        if ((clau.startsWith(QLatin1String("TC")) || clau.startsWith(QLatin1String("ST"))) &&
            !clau.mid(2).isEmpty() && clau.mid(2).toInt() >= 0 && QString::number(clau.mid(2).toInt()) == clau.mid(2))
            continue;
        net.fPosaValorOpcio(o.Clau, o.Valor);
    }
    Opcions = net;
    fComptadorOpcions = 0;
    // Goes size by size and, within each, colour by colour, so the pairs come out in that order.
    for (int c = 1; c <= fTalles.size() && c < Reixa->ColCount(); ++c)
        for (int r = 0; r < Reixa->RowCount(); ++r) {
            // Only cells of articles that exist give pairs.
            const int n = CeldaEditable(c, r) ? TextAEnter(Reixa->Cells(c, r)) : 0;
            // Zero and empty cells give no pair; a negative quantity does.
            if (n == 0)
                continue;
            // TCn carries the code and STn its quantity under the same number. The counter only
            // moves when a pair is written, so there are no gaps: 5 units of M RED and 2 of L RED
            // alone give TC0 "BASE M RED" with ST0 5, TC1 "BASE L RED" with ST1 2, and a final
            // count of 2.
            Opcions.fPosaValorOpcio(QStringLiteral("TC") + QString::number(fComptadorOpcions),
                                    fCodiBase + QLatin1Char(' ') + fTalles.at(c - 1).trimmed() + QLatin1Char(' ') + Reixa->Cells(0, r));
            Opcions.fPosaValorOpcio(QStringLiteral("ST") + QString::number(fComptadorOpcions), n);
            ++fComptadorOpcions;
        }
    done(mrOk);
}
