/*
 * Builds two pages of the article window: the yearly summary with its totals, and the list of
 * operations with the document of the selected one below. Both take their figures from fDades and
 * reach the window through callbacks. On the second page ActivaReixaOperacions prepares the
 * operations or the transfers grid for the current article; selecting a row leads to
 * CarregaReixaDocument, which sets the columns for the row's canal and then reads its lines. Both
 * grids share one filter. The computed columns rely on the section that ActivaReixaOperacions
 * keeps, so a change of article has to pass through it.
 */
#include "KD.Operacions.MantenimentART.Pagines.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ObreDocument.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.ReixaLiniesGrid.h"
#include "KD.Operacions.FiltreReixa.h"
#include "KD.Operacions.MantenimentART.Operacions.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Red is the low byte, green the next, blue the third: this is red 5, green 122, blue 5, and 234
// below is a plain red.
constexpr TColor ColorVendes = 5 | (122 << 8) | (5 << 16);
constexpr TColor ColorCompres = 234;
constexpr TColor ColorMarcs = 16512;  // article window frames: red 128, green 64, blue 0
const QString kIdentificadorFiltre = QStringLiteral("IDDLG_KDARMF_OPER");
const QString kTaulaFiltre = QStringLiteral("KDLIN");

tZ72DadesDeThread* Context()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Without GLOB the fallback 0x00E1FFFF gives red 255, green 255, blue 225.
TColor ColorInactiu()
{
    return ExisteixGLOB() ? TColor(GLOB().InactiuFonsColor) : TColor(0x00E1FFFF);
}

// Reads caption and hint apart and drops the hint, so that only the caption reaches a grid cell.
QString TextSenseHint(int parId)
{
    QString text, hint;
    Idioma().LlegeixTextiHintSeparats(parId, text, hint);
    return text;
}

QString TextVariant(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // The exact type is checked as well, because canConvert alone also accepts types that merely
    // have a conversion to Money.
    if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>())
        return MonedaAText(v.value<Money>());
    return v.toString().trimmed();
}

// A whole number of a row value (texts and money included).
qint64 EnterVariant(const QVariant& v)
{
    if (v.isNull())
        return 0;
    // The division drops the decimals towards zero: 12.90 gives 12 and -12.90 gives -12.
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().units() / Money::Scale;
    return TextAEnter64(v.toString().trimmed());
}

// Called last by the cell handlers, so that it overrides what they set: no editing, no sorting,
// and the inactive colour as background in both states.
void CompletaCeldaNomesLectura(tZ72GridPropietatsCelda& p)
{
    p.Editable = false;
    p.Enabled = false;
    p.Ordenable = tZ72Co_No;
    p.ColorFons = ColorInactiu();
    p.ColorFonsCeldesInactives = ColorInactiu();
}

// The operations grid's columns: field (empty: computed), title, kind, length, decimals kind
// (0 none, 1 price decimals, 2 quantity decimals, 3 two decimals), width, visible.
struct tColumnaOperacio {
    const char* Camp;
    int Titol;
    tZ72TipusDada Tipus;
    int Longitud;
    int Decimals;
    int Ample;
    bool Visible;
    const char* TitolPropi = "";  // the title while the language has no text for Titol
};
// The position in this table is the column number that the rest of the code uses as a literal,
// both for row values and for the active row. A column inserted in the middle would shift those
// numbers. The hidden columns are there for their values: the net price, for instance, is worked
// out from columns 6, 7, 9, 10 and 11.
const tColumnaOperacio ColumnesOperacions[25] = {
    {"L_CANAL", 0, tCaracter, 2, 0, 0, false},        {"L_SERIE", 0, tCaracter, 1, 0, 0, false},
    {"L_NUM_ALB", 0, tNumeric, 9, 0, 0, false},       {"F_NUM_FCO", 0, tCaracter, 20, 0, 0, false},
    {"L_NUM_DOC", 0, tNumeric, 9, 0, 0, false},       {"L_LINEA", 0, tNumeric, 9, 0, 0, false},
    {"L_DTO", 0, tNumeric, 6, 0, 0, false},           {"L_DTO_GEN", 0, tNumeric, 6, 0, 0, false},
    {"L_CANTIDAD", 0, tNumeric, 12, 2, 0, false},     {"L_P_UNIT", 0, tMoneda, 12, 1, 0, false},
    {"L_TIPO_IVA", 0, tNumeric, 1, 0, 0, false},      {"NUMERO_CLPR", 0, tNumeric, 9, 0, 0, false},
    {"L_FECH_DOC", 33067, tData, 8, 0, 0, true, "Fecha"},
    {"ALMACEN", 33068, tNumericPositiu, 2, 0, 30, true, "Alm."},
    {"", 33069, tCaracter, 1, 0, 15, true, "T"},
    {"", 33070, tCaracter, 27, 0, 167, true, "Documento"},
    {"NOMBRE_CLPR", 33071, tCaracter, 30, 0, 0, true, "Cliente / Proveedor"},
    {"", 33072, tMoneda, 10, 1, 85, true, "Precio neto"},
    {"ENTRADA", 33073, tNumeric, 10, 2, 85, true, "Entrada"},
    {"SALIDA", 33074, tNumeric, 10, 2, 85, true, "Salida"},
    {"", 33075, tMoneda, 14, 3, 0, true, "Importe entrada"},
    {"", 33076, tMoneda, 14, 3, 0, true, "Importe salida"},
    {"L_NUM_CLI", 0, tNumeric, 9, 0, 0, false},       {"L_NUM_PCL", 0, tNumeric, 9, 0, 0, false},
    {"L_NUM_PRO", 0, tNumeric, 9, 0, 0, false},
};

}  // namespace

// ==== Summary page ===================================================================================

tKDPaginaResumArticle::tKDPaginaResumArticle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaginaResum"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);
    capa->setSpacing(2);
    TexteGlobalIndividual = new tZ72Label(this);
    TexteGlobalIndividual->setObjectName(QStringLiteral("TexteGlobalIndividual"));
    TexteGlobalIndividual->SetCaption(QStringLiteral("Global"));
    TexteGlobalIndividual->setVisible(false);
    capa->addWidget(TexteGlobalIndividual);

    TitolResum = new QFrame(this);
    TitolResum->setObjectName(QStringLiteral("TitolResum"));
    TitolResum->setFrameShape(QFrame::Box);
    TitolResum->setFixedHeight(20);
    ExerciciAnterior = new QLabel(QStringLiteral("EXERCICI  ANTERIOR"), TitolResum);
    ExerciciAnterior->setObjectName(QStringLiteral("ExerciciAnterior"));
    ExerciciActual = new QLabel(QStringLiteral("EXERCICI  ACTUAL"), TitolResum);
    ExerciciActual->setObjectName(QStringLiteral("ExerciciActual"));
    // The labels take their final size here, after the bold font, because AjustaColumnesResum
    // centres them by their width.
    for (QLabel* l : {ExerciciAnterior, ExerciciActual}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->adjustSize();
    }
    capa->addWidget(TitolResum, 0, Qt::AlignRight);

    ReixaResum = new tZ72StringGrid(this);
    ReixaResum->setObjectName(QStringLiteral("ReixaResum"));
    // One caption column plus entries, exits and balance for each of two years. Row 0 holds a
    // heading, rows 1 to 12 the months, and two more rows follow.
    ReixaResum->SetColCount(7);
    ReixaResum->SetRowCount(15);
    ReixaResum->SetScrollBarsVerticals(false);
    ReixaResum->setEnabled(false);
    ReixaResum->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int fila, tZ72GridPropietatsCelda& p) {
        ReixaResumObtePropietatsCelda(col, fila, p);
    };
    capa->addWidget(ReixaResum, 1);

    TotalResum = new QFrame(this);
    TotalResum->setObjectName(QStringLiteral("TotalResum"));
    TotalResum->setFrameShape(QFrame::Box);
    TotalResum->setFixedHeight(22);
    // The two arrays run in parallel, so an object name and its member must keep the same
    // position. The order is also that of the summary's columns, on which AjustaColumnesResum
    // places labels and separators.
    const char* noms[6] = {"EntradaAA", "SalidaAA", "SaldoAA", "EntradaN", "SalidaN", "SaldoN"};
    QLabel** etiquetes[6] = {&EntradaAA, &SalidaAA, &SaldoAA, &EntradaN, &SalidaN, &SaldoN};
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QStringLiteral("0"), TotalResum);
        l->setObjectName(QLatin1String(noms[i]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *etiquetes[i] = l;
        auto* sep = new QFrame(TotalResum);
        sep->setFrameShape(QFrame::VLine);
        fSeparadors << sep;
    }
    capa->addWidget(TotalResum);
    PosaTitolsFilesResum();
}

// A seventh of the page's width less 10 pixels, and never under 10: a page 710 wide gives 100.
// Cells, titles and totals all take their width from here, which keeps them in line.
int tKDPaginaResumArticle::AmpleColumna() const
{
    return std::max(10, (width() - 10) / 7);
}

void tKDPaginaResumArticle::ReixaResumObtePropietatsCelda(int parCol, int, tZ72GridPropietatsCelda& p)
{
    p.Visible = true;
    p.Formatat = true;
    p.NumericsNegatiusEnVermell = true;
    // Months without movement are left blank instead of showing 0.
    p.PintarZero = false;
    CompletaCeldaNomesLectura(p);
    if (parCol == 0) {
        p.Tipus = tCaracter;
        p.FontName = QStringLiteral("QuenterbolixPR9");
        p.AmpladaAutomatica = true;
        return;
    }
    p.Tipus = tNumeric;
    p.Longitud = 13;
    p.Decimals = DonaDecimalsQuantitat(Context());
    p.AmpladaPixelsForcada = AmpleColumna();
    static const int titols[3] = {33059, 33060, 33061};
    // The three titles repeat for the second year: column 5 gives (5 - 1) % 3 = 1, the same title
    // as column 2.
    p.TitolNumIdioma = titols[(parCol - 1) % 3];
}

void tKDPaginaResumArticle::PosaTitolsFilesResum()
{
    ReixaResum->SetCells(0, 0, Idioma().LlegeixText(33062));
    // The month captions are texts 301 to 312, so row and month number coincide.
    for (int mes = 1; mes <= 12; ++mes)
        ReixaResum->SetCells(0, mes, TextSenseHint(300 + mes));
    ReixaResum->SetCells(0, 13, Idioma().LlegeixText(33063));
    ReixaResum->SetCells(0, 14, QString());
}

void tKDPaginaResumArticle::PosaImportEtiqueta(QLabel* parEtiqueta, Money parImport)
{
    const QString text = TextImportResum(parImport, DonaDecimalsQuantitat(Context()));
    parEtiqueta->setText(text);
    QPalette pal = parEtiqueta->palette();
    // The sign is taken from the formatted text, so the colour agrees with what is read: an amount
    // whose text carries no minus is painted black.
    pal.setColor(QPalette::WindowText, text.startsWith(u'-') ? Qt::red : Qt::black);
    parEtiqueta->setPalette(pal);
}

// Places the year titles, the separators and the totals over the grid's columns. It depends on the
// page's width, so it has to run again after each resize.
void tKDPaginaResumArticle::AjustaColumnesResum()
{
    const int w = AmpleColumna();
    TitolResum->setFixedWidth(6 * w + 2);
    // The border between the two years. With columns of 100 it lies at 299, and the labels are
    // centred around 149 and 448.
    const int separador = 3 * w - 1;
    ExerciciAnterior->move(std::max(0, separador / 2 - ExerciciAnterior->width() / 2), 2);
    ExerciciActual->move(std::max(0, separador + separador / 2 - ExerciciActual->width() / 2 + 1), 2);
    // The left edge of the title frame measured inside TotalResum, since the title is aligned to
    // the right of the page. With a width of 710, a title of 602 and TotalResum at x 4, it is 710
    // - 4 - 602 - 4 - 2 = 98, and the separators start at 99.
    const int esquerra = width() - 4 - TitolResum->width() - TotalResum->x() - 2;
    QList<int> posicions;
    for (int i = 0; i < 6; ++i) {
        posicions << esquerra + i * w + 1;
        fSeparadors[i]->setGeometry(posicions.last(), 0, 2, TotalResum->height());
    }
    // In a second loop because each label ends where the next separator begins, so all the
    // positions must be known first.
    QLabel* etiquetes[6] = {EntradaAA, SalidaAA, SaldoAA, EntradaN, SalidaN, SaldoN};
    for (int i = 0; i < 6; ++i) {
        // Starts just after the separator, which is 2 pixels wide. With separators at 99 and 199
        // the first label goes from 101 and is 198 - 101 - 2 = 95 wide; the last one is bounded by
        // the frame instead.
        const int inici = posicions[i] - 2 + 4;
        const int fi = i < 5 ? posicions[i + 1] - 1 : TotalResum->width() - 3;
        etiquetes[i]->setGeometry(inici, 1, std::max(0, fi - inici - 2), TotalResum->height() - 2);
    }
    // The grid asks for its column widths again, as they come from AmpleColumna and the page may
    // have changed size.
    ReixaResum->AplicaColWidthsiTitols();
}

void tKDPaginaResumArticle::CarregaResum()
{
    TexteGlobalIndividual->setVisible(fMostraResumsGlobalsTallesColors);
    PosaTitolsFilesResum();
    // The figures are read only while the page is on show; with EsPaginaActiva unset it counts as
    // active. Captions and the Global label have been brought up to date by then in either case.
    if (!fDades || (EsPaginaActiva && !EsPaginaActiva()))
        return;
    Money ent, sort, saldo, entN, sortN, saldoN;
    // Fills the grid and hands back the six totals in the order of the labels: three for the
    // previous year, three for the current one.
    fDades->CarregaPanellResum(ReixaResum, ent, sort, saldo, entN, sortN, saldoN, fMostraResumsGlobalsTallesColors);
    PosaImportEtiqueta(EntradaAA, ent);
    PosaImportEtiqueta(SalidaAA, sort);
    PosaImportEtiqueta(SaldoAA, saldo);
    PosaImportEtiqueta(EntradaN, entN);
    PosaImportEtiqueta(SalidaN, sortN);
    PosaImportEtiqueta(SaldoN, saldoN);
}

void tKDPaginaResumArticle::RefrescaResum()
{
    AjustaColumnesResum();
    CarregaResum();
}

void tKDPaginaResumArticle::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Resizing moves the columns only; the figures are not read again.
    AjustaColumnesResum();
}

// ==== Detail page ====================================================================================

tKDPaginaOperacionsArticle::tKDPaginaOperacionsArticle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanellOperacionsDocument"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    SplitterOperacions = new QSplitter(Qt::Vertical, this);
    SplitterOperacions->setObjectName(QStringLiteral("SplitterOperacions"));
    // Neither half can be dragged down to nothing, so both remain within reach of the mouse.
    SplitterOperacions->setChildrenCollapsible(false);
    capa->addWidget(SplitterOperacions);

    PanellOperacions = new QWidget(SplitterOperacions);
    PanellOperacions->setObjectName(QStringLiteral("PanellOperacions"));
    PanellOperacions->setMinimumHeight(142);
    auto* capaO = new QVBoxLayout(PanellOperacions);
    capaO->setContentsMargins(2, 2, 2, 2);
    auto* titol = new QHBoxLayout;
    HojaOperacionesDesc = new tZ72Label(PanellOperacions);
    HojaOperacionesDesc->setObjectName(QStringLiteral("HojaOperacionesDesc"));
    ImatgeFiltratOperacions = new QToolButton(PanellOperacions);
    ImatgeFiltratOperacions->setObjectName(QStringLiteral("ImatgeFiltratOperacions"));
    ImatgeFiltratOperacions->setText(QStringLiteral("Filtro"));
    ImatgeFiltratOperacions->setCheckable(true);
    // Stays hidden until AplicaFiltreReixes finds a filter text to switch on or off.
    ImatgeFiltratOperacions->setVisible(false);
    connect(ImatgeFiltratOperacions, &QToolButton::clicked, this, [this] { ImatgeFiltratOperacionsClick(); });
    titol->addWidget(HojaOperacionesDesc, 1);
    titol->addWidget(ImatgeFiltratOperacions);
    capaO->addLayout(titol);

    ReixaOperacionsO = new tZ72DBGrid(PanellOperacions);
    ReixaOperacionsO->setObjectName(QStringLiteral("ReixaOperacionsO"));
    ReixaOperacionsT = new tZ72DBGrid(PanellOperacions);
    ReixaOperacionsT->setObjectName(QStringLiteral("ReixaOperacionsT"));
    ReixaOperacionsT->setVisible(false);
    // Both grids get the same look and the same selection handler, so the code that follows a
    // selection need not know which one is on show.
    for (tZ72DBGrid* g : {ReixaOperacionsO, ReixaOperacionsT}) {
        g->SetOpcions(todbGrid_CursorLineaEntera | todbGrid_PermetCanviarTamanyColumnes);
        g->SetColor(ColorMarcs);
        // Tells the window that the position is in the upper grid (0, against 1 for the document
        // grid), has the buttons refreshed and then loads the selected row's document. The lines
        // are read only if the document panel is open.
        g->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
            if (OnPosicio)
                OnPosicio(0);
            if (OnRefrescaBotonera)
                OnRefrescaBotonera();
            CarregaReixaDocument(PanellDocumentVisible());
        };
        // The transfers grid is as wide as its columns, centred under the title.
        capaO->addWidget(g, 1, g == ReixaOperacionsT ? Qt::AlignHCenter : Qt::Alignment());
    }
    ReixaOperacionsO->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col,
                                                       const QVariantList&, const QVariantList& valors) {
        ReixaOperacionsOObtePropietatsCelda(col, valors, p);
    };
    ReixaOperacionsO->OnCalculaCamps = [this](tZ72DBGrid*, int col, const QVariantList& valors, QString& text) {
        ReixaOperacionsOCalculaCamps(col, valors, text);
    };
    ReixaOperacionsO->OnDblClick = [this](QObject*) {
        // An unset BotoF2Actiu counts as allowed.
        if (!BotoF2Actiu || BotoF2Actiu())
            VesADocumentOperacio();
    };
    ReixaOperacionsT->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int col,
                                                       const QVariantList&, const QVariantList&) {
        ReixaOperacionsTObtePropietatsCelda(col, p);
    };
    ReixaOperacionsT->OnDblClick = [this](QObject*) { VesADocumentOperacio(); };
    // The grids' search (F3) runs on the server like the global edit's.
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(ReixaOperacionsO);
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(ReixaOperacionsT);
    // These counts must match the 25 entries of ColumnesOperacions and the 10 fields of the
    // transfers grid, whose handlers ignore columns beyond them.
    ReixaOperacionsO->SetColCount(25);
    ReixaOperacionsT->SetColCount(10);
    ReixaOperacionsO->AplicaColWidthsiTitols();
    ReixaOperacionsT->AplicaColWidthsiTitols();
    // Worked out after the column widths have been applied, because it depends on them.
    ReixaOperacionsT->setFixedWidth(ReixaOperacionsT->CalculaGridWidth());

    PanellDocument = new QWidget(SplitterOperacions);
    PanellDocument->setObjectName(QStringLiteral("PanellDocument"));
    auto* capaD = new QVBoxLayout(PanellDocument);
    capaD->setContentsMargins(2, 2, 2, 2);
    LOperacio = new tZ72Label(PanellDocument);
    LOperacio->setObjectName(QStringLiteral("LOperacio"));
    capaD->addWidget(LOperacio);
    ReixaDocument = new tZ72StringGrid(PanellDocument);
    ReixaDocument->setObjectName(QStringLiteral("ReixaDocument"));
    ReixaDocument->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int fila, tZ72GridPropietatsCelda& p) {
        ReixaDocumentObtePropietatsCelda(col, fila, p);
    };
    ReixaDocument->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        if (OnPosicio)
            OnPosicio(1);
        if (OnRefrescaBotonera)
            OnRefrescaBotonera();
    };
    capaD->addWidget(ReixaDocument, 1);
    // Hidden explicitly, which is the state PanellDocumentVisible asks about.
    PanellDocument->setVisible(false);
    BuidaReixaDocument();
}

tZ72DBGrid* tKDPaginaOperacionsArticle::ReixaActiva() const
{
    return fMostraTraspassos ? ReixaOperacionsT : ReixaOperacionsO;
}

// Copies the column's entry of ColumnesOperacions and then adds the cases that depend on the
// company's settings or on the row.
void tKDPaginaOperacionsArticle::ReixaOperacionsOObtePropietatsCelda(int parCol, const QVariantList& parValors,
                                                                    tZ72GridPropietatsCelda& p)
{
    if (parCol < 0 || parCol >= 25)
        return;
    const tColumnaOperacio& c = ColumnesOperacions[parCol];
    tZ72DadesDeThread* ctx = Context();
    p.CampTaula = QLatin1String(c.Camp);
    p.TitolNumIdioma = c.Titol;
    p.TitolText = QString::fromUtf8(c.TitolPropi);
    p.Tipus = c.Tipus;
    p.Longitud = c.Longitud;
    p.Visible = c.Visible;
    p.Formatat = true;
    switch (c.Decimals) {
    case 1:
        p.Decimals = DonaDecimalsPreu(ctx);
        break;
    case 2:
        p.Decimals = DonaDecimalsQuantitat(ctx);
        break;
    case 3:
        p.Decimals = 2;
        break;
    default:
        p.Decimals = 0;
    }
    // A width of 0 in the table means that no width is forced.
    if (c.Ample > 0)
        p.AmpladaPixelsForcada = c.Ample;
    if (parCol == 8 || parCol == 9)
        p.NumericsNegatiusEnVermell = true;
    // Warehouse 0 is painted only when the company works with several warehouses.
    if (parCol == 13)
        p.PintarZero = tKDOpcionsArticle::Llegeix(ctx).MultiMagatzem;
    if (parCol == 16) {
        p.AmpladaAutomatica = true;
        p.FontName = QStringLiteral("QuenterbolixTW6");
    }
    // Supplier invoice numbers of more than six characters, in column 3 of canal P3, change font
    // in the document column. The size test comes first because the handler may be called with
    // fewer values than it reads.
    if (parCol == 15 && parValors.size() > 3 && TextVariant(parValors.at(0)) == QLatin1String("P3") &&
        TextVariant(parValors.at(3)).size() > 6)
        p.FontName = QStringLiteral("QuenterbolixTW6");
    CompletaCeldaNomesLectura(p);
}

// L_NUM_DOC appears twice: column 3 is hidden and serves DonaDocumentOperacioActiva, column 8 is
// the one shown. The first five columns are there only for their values.
void tKDPaginaOperacionsArticle::ReixaOperacionsTObtePropietatsCelda(int parCol, tZ72GridPropietatsCelda& p)
{
    static const char* camps[10] = {"L_CANAL",     "L_SERIE",     "L_NUM_ALB", "L_NUM_DOC", "L_LINEA",
                                    "L_FECH_DOC",  "L_ALMACEN_S", "L_ALMACEN_E", "L_NUM_DOC", "L_CANTIDAD"};
    if (parCol < 0 || parCol >= 10)
        return;
    p.CampTaula = QLatin1String(camps[parCol]);
    p.Visible = parCol >= 5;
    p.Formatat = true;
    switch (parCol) {
    case 5:
        p.TitolNumIdioma = 33077;
        p.TitolText = QStringLiteral("Fecha");
        p.Tipus = tData;
        p.Longitud = 8;
        break;
    case 6:
    case 7:
        p.TitolNumIdioma = parCol == 6 ? 33078 : 33079;
        p.TitolText = parCol == 6 ? QStringLiteral("Alm. salida") : QStringLiteral("Alm. entrada");
        p.Tipus = tNumericPositiu;
        p.Longitud = 2;
        p.Decimals = 0;
        // In contrast to the operations grid, warehouse 0 is painted whatever the settings.
        p.PintarZero = true;
        break;
    case 8:
        p.TitolNumIdioma = 33080;
        p.TitolText = QStringLiteral("Documento");
        p.Tipus = tNumericPositiu;
        p.Longitud = 6;
        p.Decimals = 0;
        p.Formatat = false;
        break;
    case 9:
        p.TitolNumIdioma = 33081;
        p.TitolText = QStringLiteral("Cantidad");
        p.Tipus = tNumeric;
        p.Longitud = 12;
        p.Decimals = DonaDecimalsQuantitat(Context());
        p.NumericsNegatiusEnVermell = true;
        p.PintarZero = false;
        break;
    default:
        break;
    }
    CompletaCeldaNomesLectura(p);
}

void tKDPaginaOperacionsArticle::ReixaOperacionsOCalculaCamps(int parNumItem, const QVariantList& Valors,
                                                             QString& parText)
{
    // Cleared first, so the columns that are not computed and the rows that cannot be worked out
    // end up blank.
    parText.clear();
    // The highest value read below is 19, the exit quantity, so a row needs at least 20 values.
    // The transfers grid has other columns and is left out.
    if (!fDades || !fDades->Taula || fMostraTraspassos || Valors.size() < 20)
        return;
    tZ72DadesDeThread* ctx = Context();
    const QString canal = TextVariant(Valors.at(0));
    const QString lletra = LletraMovimentOperacio(canal, ctx);
    if (parNumItem == 14) {
        parText = lletra;
        return;
    }
    if (parNumItem == 15) {
        parText = DocumentOperacio(canal, TextVariant(Valors.at(1)), TextVariant(Valors.at(2)),
                                   TextVariant(Valors.at(3)), TextVariant(Valors.at(4)), lletra);
        return;
    }
    if (parNumItem != 17 && parNumItem != 20 && parNumItem != 21)
        return;
    // Gathers from the row what the net price depends on: unit price (9), line and general
    // discount (6 and 7), customer or supplier (11) and VAT type (10).
    tKDPreuNetOperacio linia;
    linia.Canal = canal;
    linia.PreuUnitari = VariantAMoneda(Valors.at(9));
    linia.DescompteLinia = VariantAMoneda(Valors.at(6));
    linia.DescompteGeneral = VariantAMoneda(Valors.at(7));
    linia.NumeroClientProveidor = EnterVariant(Valors.at(11));
    linia.DecimalsPreu = DonaDecimalsPreu(ctx);
    // The department is looked up only when the article's section is known; -1 means that it is
    // not.
    linia.DepartamentEspecial =
        fSeccioArticle >= 0 && EsDepartamentEspecial(fSeccioArticle, NormalitzaTipusIva(int(EnterVariant(Valors.at(10)))), ctx);
    // Column 17 shows this price. The amounts start from the same price, with the entry quantity
    // (18) for column 20 and the exit quantity (19) for column 21.
    const Money preu = CalculaPreuNetOperacio(linia);
    if (parNumItem == 17)
        parText = MonedaAText(preu);
    else
        parText = ImportOperacio(preu, VariantAMoneda(Valors.at(parNumItem == 20 ? 18 : 19)));
}

// --- Filter ------------------------------------------------------------------------------------

void tKDPaginaOperacionsArticle::AplicaFiltreReixes()
{
    // Stays without conditions when the filter is switched off or blank, and the loop below then
    // clears the grids' filter.
    tKDFiltreReixa f;
    if (fFiltreActiu && !fFiltreOperacions.trimmed().isEmpty())
        f = LlegeixFiltreReixa(Context(), kTaulaFiltre, fFiltreOperacions,
                               {QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                QStringLiteral("L_LINEA")});
    // Both grids are given the same conditions, so going from operations to transfers keeps the
    // filter. A filter that cannot be read clears the conditions instead of leaving the former
    // ones.
    for (tZ72DBGrid* g : {ReixaOperacionsO, ReixaOperacionsT}) {
        g->FiltreAfegit = f.Ok ? f.SQL : QString();
        g->ParametresAfegits = f.Ok ? f.Parametres : QVariantMap();
    }
    // The button appears as soon as there is a filter text, even one switched off, and is pressed
    // only while the conditions are really on the grid.
    ImatgeFiltratOperacions->setVisible(!fFiltreOperacions.trimmed().isEmpty());
    ImatgeFiltratOperacions->setChecked(!ReixaOperacionsO->FiltreAfegit.isEmpty());
}

// The new text is checked before anything changes: if it cannot be read, the result is false, the
// reason goes to parError when given, and the former filter stays in force. The text already held
// returns at once.
bool tKDPaginaOperacionsArticle::PosaFiltreOperacions(const QString& parFiltre, QString* parError)
{
    if (parFiltre == fFiltreOperacions)
        return true;
    const tKDFiltreReixa f = LlegeixFiltreReixa(Context(), kTaulaFiltre, parFiltre);
    if (!f.Ok) {
        if (parError)
            *parError = f.Error;
        return false;
    }
    fFiltreOperacions = parFiltre;
    fFiltreActiu = true;
    tZ72DBGrid* grid = ReixaActiva();
    // The grid is closed while its conditions change and reopened only if it was open, so setting
    // a filter does not open a grid that has no article.
    const bool obert = grid->Active();
    grid->SetActive(false);
    AplicaFiltreReixes();
    if (obert)
        grid->SetActive(true);
    if (OnRefrescaBotonera)
        OnRefrescaBotonera();
    return true;
}

void tKDPaginaOperacionsArticle::CarregaFiltreOperacionsUsuari(const QString& parUsuari)
{
    // The separate flag is needed for the first call: with an empty user name the comparison alone
    // would take the filter as already loaded.
    if (fUsuariCarregat && parUsuari == fUltimUsuariOperacions)
        return;
    fUsuariCarregat = true;
    fUltimUsuariOperacions = parUsuari;
    QString filtre;
    if (LlegeixFiltreReixaUsuari(kIdentificadorFiltre, parUsuari, kTaulaFiltre, filtre))
        PosaFiltreOperacions(filtre);
}

void tKDPaginaOperacionsArticle::ImatgeFiltratOperacionsClick()
{
    tZ72DBGrid* grid = ReixaActiva();
    grid->SetActive(false);
    // Works as a switch: a grid that carries no conditions gets the filter, one that does loses
    // it. The text in fFiltreOperacions is kept, so a second click brings it back.
    fFiltreActiu = grid->FiltreAfegit.trimmed().isEmpty();
    AplicaFiltreReixes();
    // Without a current article there is nothing to list and the grid stays closed.
    if (fDades && !fDades->CodiActual().isEmpty())
        grid->SetActive(true);
    if (OnRefrescaBotonera)
        OnRefrescaBotonera();
}

// Lets the user edit the filter and applies it on acceptance. The dialog works on the local text,
// so cancelling changes nothing; a text that PosaFiltreOperacions rejects is reported and the
// former filter remains.
void tKDPaginaOperacionsArticle::ConfiguraFiltreOperacions(int parCodi)
{
    // The dialog starts from the filter the grid on show carries (none while switched off).
    QString filtre = ReixaActiva()->FiltreAfegit.isEmpty() ? QString() : fFiltreOperacions;
    const QString usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    if (!MostraFiltreReixa(parCodi, 1593, Idioma().LlegeixText(33163), ColorMarcs, kTaulaFiltre, kIdentificadorFiltre,
                           usuari, filtre))
        return;
    QString error;
    if (!PosaFiltreOperacions(filtre, &error))
        MostraMissatge(error, mtInformation, mbOK, 0, QString(), bdAceptar);
}

// Starts a search in the grid on show, or cancels the one under way. The answer is false when the
// grid is not visible or has neither rows nor a search running, so the caller knows that nothing
// was done.
bool tKDPaginaOperacionsArticle::BuscaOperacions(int parCodi)
{
    tZ72DBGrid* grid = ReixaActiva();
    if (!grid->isVisible() || !(grid->TeDades() || grid->EstaBuscant()))
        return false;
    if (grid->EstaBuscant()) {
        grid->CancelaBusqueda();
    } else {
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(QStringLiteral("captionfinestra"), Idioma().LlegeixText(33162));
        opcions.fPosaValorOpcio(QStringLiteral("iconofinestra"), parCodi);
        grid->IniciaBusqueda(opcions);
    }
    if (OnRefrescaBotonera)
        OnRefrescaBotonera();
    return true;
}

bool tKDPaginaOperacionsArticle::HiHaAnyMesAnterior() const
{
    return fDades && fDades->HiHaAnyMesAnt();
}

int tKDPaginaOperacionsArticle::DonaNumAnysEnreraOperacions() const
{
    return fDades ? fDades->NumAnysEnreraOperacions() : 0;
}

// --- Grids ----------------------------------------------------------------------------------------

bool tKDPaginaOperacionsArticle::ActivaReixaOperacions(QString* parError)
{
    // Exactly one of the two grids is on show, the one ReixaActiva returns.
    ReixaOperacionsO->setVisible(!fMostraTraspassos);
    ReixaOperacionsT->setVisible(fMostraTraspassos);
    // With no article both grids are closed and the answer is false, but parError is not filled:
    // there has been no failure to report.
    if (!fDades || fDades->CodiActual().isEmpty()) {
        BuidaOperacions();
        return false;
    }
    // The article's section, read once per article: the computed columns need it for every row.
    const QString codi = fDades->CodiActual();
    if (codi != fArticleSeccio) {
        fArticleSeccio = codi;
        // Reset before the query, so that a failed read, a missing article or a null section
        // leaves -1 and not the previous article's section.
        fSeccioArticle = -1;
        if (tZ72DadesDeThread* ctx = Context(); ctx && ctx->ConnexioEmpresa().Connected()) {
            dal::Query q(ctx->ConnexioEmpresa(), QStringLiteral("SELECT A_SECCION FROM KDART WHERE A_CODIGO=:par0"));
            q.SetParam(QStringLiteral("par0"), codi);
            if (q.Open() && !q.Eof() && !q.Value(0).isNull())
                fSeccioArticle = int(EnterVariant(q.Value(0)));
        }
    }
    // The conditions must be on the grids before PreparaReixaOperacions gets them.
    AplicaFiltreReixes();
    const bool ok = fDades->PreparaReixaOperacions(ReixaOperacionsO, ReixaOperacionsT, fMostraTraspassos,
                                                   fFiltreOperacions);
    if (!ok && parError)
        *parError = fDades->ErrorSatellits;
    // Done even after a failure, so that the panel below does not go on showing the previous
    // article's document.
    CarregaReixaDocument(PanellDocumentVisible());
    return ok;
}

// Closes both grids, forgets the section so that the next article reads its own, and empties the
// document panel.
void tKDPaginaOperacionsArticle::BuidaOperacions()
{
    ReixaOperacionsO->SetActive(false);
    ReixaOperacionsT->SetActive(false);
    fArticleSeccio.clear();
    fSeccioArticle = -1;
    CarregaReixaDocument(false);
}

bool tKDPaginaOperacionsArticle::PanellDocumentVisible() const
{
    // Asks for the panel's own state and not whether it can be seen: on a tab that is not in front
    // an open panel still counts as open.
    return !PanellDocument->isHidden();
}

// Opens or closes the document panel, keeping the share of the height and the selected row.
// parForcat carries on even when the state does not change, and also loads the current user's
// filter.
void tKDPaginaOperacionsArticle::MostraPanellDocument(bool parVisible, bool parForcat)
{
    if (!parForcat && parVisible == PanellDocumentVisible())
        return;
    tZ72DBGrid* grid = ReixaOperacionsO;
    // The row is remembered by its key and not by its number, to find it again after the panels
    // have been moved.
    const QVariantList clau = grid->Active() ? grid->ObteClauRegistreActual() : QVariantList();
    const int alt = SplitterOperacions->height();
    if (parVisible) {
        PanellDocument->setVisible(true);
        // Needs a share kept from an earlier closing and a splitter already laid out. A share of
        // 0.75 of 600 pixels gives 450 above and 150 below.
        if (fPercentPanellOperacions > 0 && alt > 0) {
            const int dalt = int(std::lround(alt * fPercentPanellOperacions));
            SplitterOperacions->setSizes({dalt, std::max(0, alt - dalt)});
        }
    } else {
        // Measured before hiding, because a hidden panel has size 0. The share is taken from the
        // lower panel, so the handle counts with the upper part: 600 in all with 150 below gives
        // 0.75.
        const QList<int> mides = SplitterOperacions->sizes();
        if (PanellDocumentVisible() && alt > 0 && mides.size() == 2)
            fPercentPanellOperacions = double(alt - mides.at(1)) / double(alt);
        PanellDocument->setVisible(false);
    }
    if (!clau.isEmpty() && grid->Model()) {
        const int fila = grid->Model()->FilaDeClau(clau);
        // A negative row means that the key is no longer in the grid, and the selection is then
        // left as it is.
        if (fila >= 0)
            grid->SetFilaActiva(fila);
    }
    if (parVisible)
        CarregaReixaDocument(true);
    if (parForcat)
        CarregaFiltreOperacionsUsuari(ExisteixGLOB() ? GLOB().LUsuari() : QString());
}

void tKDPaginaOperacionsArticle::PosaMostraTraspassos(bool parMostra)
{
    if (parMostra == fMostraTraspassos)
        return;
    // Set before the activation, which reads it to choose the grid to show and prepare.
    fMostraTraspassos = parMostra;
    ActivaReixaOperacions();
    if (OnRefrescaBotonera)
        OnRefrescaBotonera();
}

// Identifies the document of the selected row. With the grid closed or no row selected the result
// has an empty Canal, which callers take as no document.
tKDDocumentOperacio tKDPaginaOperacionsArticle::DonaDocumentOperacioActiva() const
{
    tKDDocumentOperacio d;
    tZ72DBGrid* grid = ReixaActiva();
    if (!grid->Active() || grid->FilaActiva() < 0)
        return d;
    d.Canal = TextVariant(grid->ObteValorDBFilaActiva(0));
    d.Serie = TextVariant(grid->ObteValorDBFilaActiva(1));
    // The two grids order their columns differently: the document number is column 3 among the
    // transfers and column 4 among the operations. Transfers have no delivery note, customer or
    // supplier to add.
    if (fMostraTraspassos) {
        d.NumDocument = EnterVariant(grid->ObteValorDBFilaActiva(3));
        return d;
    }
    d.NumDocument = EnterVariant(grid->ObteValorDBFilaActiva(4));
    d.NumAlbara = EnterVariant(grid->ObteValorDBFilaActiva(2));
    d.NumClientProveidor = EnterVariant(grid->ObteValorDBFilaActiva(11));
    d.NumFacturaProveidor = TextVariant(grid->ObteValorDBFilaActiva(3));
    return d;
}

// --- Document panel -------------------------------------------------------------------------------

int tKDPaginaOperacionsArticle::DonaTipusDocumentCanal() const
{
    return TipusDocumentCanal(fCanalDocument);
}

void tKDPaginaOperacionsArticle::PosaTitolOperacio()
{
    const int id = TextTitolOperacio(fCanalDocument);
    // The text number is kept with the label; 0 means that the canal has no title and the caption
    // is left empty.
    LOperacio->setProperty("Tag", id);
    LOperacio->SetCaption(id == 0 ? QString() : Idioma().LlegeixText(id));
}

// Sets the colour and the columns for document lines. The fOpcionsEspecials fields must be filled
// before, as PosaCanalDocument does. The result stays in fVeclConfCol, which both the filling of
// the rows and the cell properties read, so the two agree on what each column holds.
void tKDPaginaOperacionsArticle::ConfiguraReixaDocumentLinies(bool parVendes)
{
    const TColor color = parVendes ? ColorVendes : ColorCompres;
    ReixaDocument->SetColor(color);
    QPalette pal = LOperacio->palette();
    // Takes the colour apart from the low byte up: 234 becomes red 234, green 0, blue 0.
    pal.setColor(QPalette::WindowText, QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    LOperacio->setPalette(pal);
    OmpleConfColumnesDocument(parVendes ? eVenda : eCompra, fOpcionsEspecials12, fOpcionsEspecials1,
                              fOpcionsEspecials2, false, fVeclConfCol, Context());
    ReixaDocument->SetColCount(std::max(1, fVeclConfCol.ColumnesTotals));
    ReixaDocument->AplicaColWidthsiTitols();
}

// Returns the panel to its neutral state: a single column and the brown of the article window, the
// same 128, 64, 0 that ColorMarcs packs in one number.
void tKDPaginaOperacionsArticle::BuidaReixaDocument()
{
    ReixaDocument->SetColor(ColorMarcs);
    QPalette pal = LOperacio->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 64, 0));
    LOperacio->setPalette(pal);
    ReixaDocument->SetColCount(1);
    ReixaDocument->AplicaColWidthsiTitols();
}

void tKDPaginaOperacionsArticle::PosaCanalDocument(const QString& parCanal)
{
    // Moving between rows of the same canal keeps the columns already set. The empty canal does
    // not stop here, so clearing the panel takes effect each time.
    if (parCanal == fCanalDocument && !parCanal.isEmpty())
        return;
    // Stored before the rest, because DonaTipusDocumentCanal and PosaTitolOperacio read it from
    // the field.
    fCanalDocument = parCanal;
    tZ72DadesDeThread* ctx = Context();
    // These two begin with C like the sales canals but get no line columns, so the tests by first
    // letter have to leave them out.
    const bool c4c5 = parCanal == QLatin1String("C4") || parCanal == QLatin1String("C5");
    if (parCanal == QLatin1String("MA")) {
        fOpcionsEspecials12 = DonaTipusVariables12(1, ctx);
        fOpcionsEspecials1 = DonaTipusVariable1(1, ctx);
        fOpcionsEspecials2 = DonaTipusVariable2(1, ctx);
    } else if (!c4c5 && (parCanal.startsWith(u'C') || parCanal.startsWith(u'P'))) {
        DonaTipusVariablesDocument(parCanal.startsWith(u'C') ? eVenda : eCompra, DonaTipusDocumentCanal() == 4,
                                   fOpcionsEspecials12, fOpcionsEspecials1, fOpcionsEspecials2, ctx);
    }
    // Comes after the options are read, as the columns are built from them. An empty canal matches
    // none of the listed ones and so clears the grid.
    if (parCanal.startsWith(u'C') && !c4c5)
        ConfiguraReixaDocumentLinies(true);
    else if (!(parCanal == QLatin1String("MA") || c4c5 || parCanal.startsWith(u'P') || parCanal.startsWith(u'O')))
        BuidaReixaDocument();
    PosaTitolOperacio();
}

// Empties the document grid and, if the panel is open and a row is selected, fills it again with
// that row's document.
void tKDPaginaOperacionsArticle::CarregaReixaDocument(bool parVisible)
{
    const tKDDocumentOperacio doc = DonaDocumentOperacioActiva();
    ReixaDocument->BeginUpdate();
    // Its destructor ends the update on every way out, including the early return, so the grid is
    // not left frozen.
    struct Fi {
        tZ72StringGrid* g;
        ~Fi() { g->EndUpdate(); }
    } fi{ReixaDocument};
    // The cursor goes back to the origin before the rows disappear, so that it does not point at a
    // row that no longer exists.
    ReixaDocument->SetCol(0);
    ReixaDocument->SetRow(0);
    ReixaDocument->SetRowCount(0);
    // Purchase documents list no lines in this product.
    if (parVisible && !doc.Canal.isEmpty() && !doc.Canal.startsWith(u'P')) {
        // Must come before the filling, which uses the stored canal as query parameter and the
        // columns set here.
        PosaCanalDocument(doc.Canal);
        if (CanalAmbLiniesDocument(doc.Canal))
            OmpleReixaDocumentLinies(true, doc);
        return;
    }
    PosaCanalDocument(QString());
    BuidaReixaDocument();
}

void tKDPaginaOperacionsArticle::OmpleReixaDocumentLinies(bool parVendes, const tKDDocumentOperacio& parDocument)
{
    // Uses the operations grid's connection even when the transfers are on show; without an open
    // one the grid stays empty.
    dal::Connection* connexio = ReixaOperacionsO->Connection();
    if (!connexio || !connexio->Connected())
        return;
    tZ72DadesDeThread* ctx = Context();
    dal::Query q(*connexio, SQLLiniesDocumentOperacio());
    q.SetParam(QStringLiteral("CANAL"), fCanalDocument);
    q.SetParam(QStringLiteral("SERIE"), parDocument.Serie);
    q.SetParam(QStringLiteral("NUMDOC"), parDocument.NumDocument);
    // Counts the attempts, so a query that fails to open or finds no lines is included.
    ++fConsultesLinies;
    if (!q.Open() || q.Eof())
        return;
    // General discount, customer and tariff are taken from the first line and used for the whole
    // document.
    const Money dtoGen = VariantAMoneda(q.Value(QStringLiteral("L_DTO_GEN")));
    // Remains -1 when there is no customer, the lookup finds nothing or the document is a
    // purchase.
    int tarifa = -1;
    QString part;
    if (parVendes) {
        const QVariant pcl = q.Value(QStringLiteral("L_NUM_PCL"));
        // L_NUM_PCL goes before L_NUM_CLI when it is not null, and the table asked for the tariff
        // follows the same choice: KDPCL or KDCLI.
        const bool precliente = !pcl.isNull();
        const qint64 numero = EnterVariant(precliente ? pcl : q.Value(QStringLiteral("L_NUM_CLI")));
        part = QString::number(numero);
        if (numero != 0) {
            dal::Query t(*connexio, precliente ? QStringLiteral("SELECT C_TARIFA FROM KDPCL WHERE C_NUMERO=:par0")
                                               : QStringLiteral("SELECT C_TARIFA FROM KDCLI WHERE C_NUMERO=:par0"));
            t.SetParam(QStringLiteral("par0"), numero);
            if (t.Open() && !t.Eof())
                tarifa = int(EnterVariant(t.Value(0)));
        }
    } else {
        part = QString::number(EnterVariant(q.Value(QStringLiteral("L_NUM_PRO"))));
    }
    // Created once outside the loop: it is tied to the query, so each Next() changes the line it
    // gives. The first line is already current after Open, hence Next() at the end of the loop.
    const tKDFilaQuery fila(&q);
    while (!q.Eof()) {
        OmpleFilaReixaLinia(*ReixaDocument, fila, fVeclConfCol, part, tarifa, dtoGen, parVendes ? eVenda : eCompra,
                            fOpcionsEspecials12, ctx);
        q.Next();
    }
}

void tKDPaginaOperacionsArticle::ReixaDocumentObtePropietatsCelda(int parCol, int parRow, tZ72GridPropietatsCelda& p)
{
    const QString& canal = fCanalDocument;
    // These canals list no lines and get only the read-only settings. Sales and purchase canals
    // take their properties from fVeclConfCol, and anything else, the empty canal included, from
    // the single text column that BuidaReixaDocument leaves.
    const bool senseLinies = canal == QLatin1String("MA") || canal == QLatin1String("C5") ||
                             canal == QLatin1String("C4") || canal.startsWith(u'O');
    if (!senseLinies && (canal.startsWith(u'C') || canal.startsWith(u'P'))) {
        DonaPropietatsCeldaLinia(canal.startsWith(u'C') ? eVenda : eCompra, parCol, parRow, fVeclConfCol,
                                 fOpcionsEspecials12, false, p, Context());
    } else if (!senseLinies) {
        p.Tipus = tCaracter;
        p.Longitud = 13;
        p.Formatat = true;
        p.AmpladaAutomatica = true;
        p.Visible = true;
    }
    CompletaCeldaNomesLectura(p);
}

// Opens the document behind the selected operation. The canal decides whether it is a sale or a
// purchase and which number identifies it; with a canal not listed, or no row selected, nothing
// happens.
void tKDPaginaOperacionsArticle::VesADocumentOperacio()
{
    const tKDDocumentOperacio d = DonaDocumentOperacioActiva();
    const QString& c = d.Canal;
    bool vendes = true;
    qint64 numero = 0;
    if (c == QLatin1String("C@") || c == QLatin1String("C0") || c == QLatin1String("C3")) {
        numero = d.NumDocument;
    } else if (c == QLatin1String("C1") || c == QLatin1String("C2")) {
        // These canals are opened by the L_NUM_ALB number, as is P2 among the purchases, and not
        // by L_NUM_DOC.
        numero = d.NumAlbara;
    } else if (c == QLatin1String("P0") || c == QLatin1String("P1")) {
        vendes = false;
        numero = d.NumDocument;
    } else if (c == QLatin1String("P2")) {
        vendes = false;
        numero = d.NumAlbara;
    } else if (c == QLatin1String("P3")) {
        vendes = false;
    } else {
        return;
    }
    // For P3 the supplier's own invoice number is passed as text, so numero stays at 0 and is not
    // used.
    const QString text = c == QLatin1String("P3") ? d.NumFacturaProveidor : QString::number(numero);
    // Only one of the two callbacks runs, OnObreDocument first; the message appears when neither
    // is set.
    if (OnObreDocument)
        OnObreDocument(vendes, c, d.Serie, text, QString::number(d.NumClientProveidor));
    else if (OnKDMostraProces)
        OnKDMostraProces(vendes, c, d.Serie, text, QString::number(d.NumClientProveidor));
    else
        MostraMissatge(QStringLiteral("La ventana de documentos no está disponible todavía."), mtInformation, mbOK, 0,
                       QString(), bdAceptar);
}
