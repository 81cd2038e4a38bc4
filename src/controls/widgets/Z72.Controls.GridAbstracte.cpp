/*
 * Supplies the data and the drawing that the framework grids share. A cell record gets its
 * defaults, is changed by the owner's handler and is then completed from its data kind; its width,
 * alignment and font are worked out from the result. The base grid answers blank records through
 * virtual methods that the concrete grids override. The painting functions take a painter and a
 * rectangle and draw headers, borders and the area without cells, asking the grid for the column
 * colours there. Marker and sort glyphs are drawn in code on first request and kept in one cache
 * until it is released.
 */
#include "Z72.Controls.GridAbstracte.h"

#include "Z72.Controls.Base.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTableView>
#include <array>
#include <optional>

// ---- Cell properties ------------------------------------------------------------------------

void tZ72GridPropietatsCelda::Inicialitza(const tZ72GridAbstracte* parReixa)
{
    // Longitud and Decimals are left null and Alineacio "by data kind" on purpose: these are the
    // "not set" marks that CalculaValors looks for, so a value the handler assigns in between is
    // kept. These defaults differ from those of a default-constructed record, which is disabled
    // and invisible.
    TitolNumIdioma = 0;
    TitolText.clear();
    ItemsCombo.clear();
    Enabled = true;
    // A grid whose cursor covers whole rows starts its cells as not editable; the handler can
    // still set Editable afterwards. Without a grid the cell is editable.
    Editable = parReixa ? !parReixa->CursorLineaEntera() : true;
    PararEnAutoIncrementa = tpaa_Si;
    TipusBotoDinsEdit = TbCapBoto;
    Ordenable = tZ72Co_No;
    Visible = true;
    Tipus = tCaracter;
    Longitud = QVariant();
    Decimals = QVariant();
    TipusSBCAdmetAsterisc = false;
    AmpladaAutomatica = false;
    AmpladaPixelsForcada = 0;
    PintarZero = true;
    NumericsNegatiusEnVermell = false;
    Formatat = true;
    ColorFons = clNone;
    ColorFonsCeldesInactives = clNone;
    EditorMajuscules = false;
    Alineacio = tZ72alAlinecioSegonsTipusDada;
    FontName = QStringLiteral("QuenterbolixFX8");
    FontSize = 9;
    FontStyle = {};
    FontColor = clNone;
    CampTaula.clear();
    ValorsColumnaMarca.clear();
    UsarImageList = false;
    // Minus one means no partner column. Zero would name column 0, so this default must not be
    // dropped as if it were an ordinary zero.
    ComparteixCeldaAmbColumna = -1;
    DataAcceptaDia0Mes0Any0 = false;
    DataAmbAny4Digits = false;
}

// The kinds aligned right by default. CalculaValors and AlineacioEfectiva both use it, so a
// completed and an uncompleted record agree on the alignment.
static bool esTipusNumericDreta(tZ72TipusDada t) { return t == tNumeric || t == tNumericPositiu || t == tMoneda; }

// Must run after the handler, because the missing values depend on Tipus. Only unset values are
// filled, so a second call changes nothing, and changing Tipus after the first call no longer
// alters length, decimals or alignment.
void tZ72GridPropietatsCelda::CalculaValors()
{
    // Currency takes its decimals from the global settings when they exist and 2 otherwise; the
    // other kinds get 0.
    if (Decimals.isNull())
        Decimals = Tipus == tMoneda ? (ExisteixGLOB() ? GLOB().DecimalsMoneda : 2) : 0;
    // Lengths count characters: a date takes 10 with a four-digit year (as in 31/12/2024) and 8
    // with a two-digit one (31/12/24).
    if (Longitud.isNull()) {
        if (Tipus == tSubcompte)
            Longitud = 8;
        else if (Tipus == tData)
            Longitud = DataAmbAny4Digits ? 10 : 8;
        else
            Longitud = 30;
    }
    if (Alineacio == tZ72alAlinecioSegonsTipusDada)
        Alineacio = esTipusNumericDreta(Tipus) ? tZ72alcDreta : tZ72alcEsquerra;
}

// Does not change the record, so painting code can call it on one that never went through
// CalculaValors.
tZ72AlineacioCelda tZ72GridPropietatsCelda::AlineacioEfectiva() const
{
    if (Alineacio != tZ72alAlinecioSegonsTipusDada)
        return Alineacio;
    return esTipusNumericDreta(Tipus) ? tZ72alcDreta : tZ72alcEsquerra;
}

// A forced width wins over the length. Otherwise the length is multiplied by a fixed pixel width
// for the font name, without measuring the text: the default font with length 30 gives 30 * 8 + 7
// = 247. A null length counts as 0, so the same font then gives 7; call CalculaValors first to get
// a real width.
int tZ72GridPropietatsCelda::CalculaWidth() const
{
    // Zero already means "not forced", so a column of width 0 has to be asked for with -1000.
    if (AmpladaPixelsForcada != 0)
        return AmpladaPixelsForcada == -1000 ? 0 : AmpladaPixelsForcada;
    const int longitud = LongitudInt();
    if (longitud == 1)
        return 12;
    if (FontName == QLatin1String("QuenterbolixFX9"))
        return longitud * 9 + 7;
    // Courier New is the one face here whose width depends on the size: length 10 gives 150 pixels
    // at size 16 and 100 at any other size.
    if (FontName == QLatin1String("Courier New"))
        return FontSize == 16 ? longitud * 15 : longitud * 10;
    return longitud * 8 + 7;
}

// Family and size fall back to those of base when the record leaves them empty or zero. The four
// style flags are set either way, so a bold base does not make the cell bold unless fsBold is in
// FontStyle.
QFont tZ72GridPropietatsCelda::Font(const QFont& base) const
{
    QFont f = base;
    if (!FontName.isEmpty())
        f.setFamily(FamiliaPantalla(FontName));
    if (FontSize > 0)
        f.setPointSize(FontSize);
    f.setBold(FontStyle.testFlag(fsBold));
    f.setItalic(FontStyle.testFlag(fsItalic));
    f.setUnderline(FontStyle.testFlag(fsUnderline));
    f.setStrikeOut(FontStyle.testFlag(fsStrikeOut));
    return f;
}

// ---- Abstract grid --------------------------------------------------------------------------

tZ72GridAbstracte::tZ72GridAbstracte(QWidget* parent) : QWidget(parent) {}
tZ72GridAbstracte::~tZ72GridAbstracte() = default;

// The base class knows no cells and answers the zeroed record, not the one Inicialitza makes. A
// derived grid has to override this to show anything.
tZ72GridPropietatsCelda tZ72GridAbstracte::ObtePropietatsCelda(int, int) { return {}; }

tZ72GridPropietatsCelda tZ72GridAbstracte::ObtePropietatsDBCelda(int, const QList<QVariant>&, const QList<QVariant>&)
{
    return {};
}

tZ72GridPropietatsCelda tZ72GridAbstracte::ObtePropietatsDBCelda(int) { return {}; }

// The call is virtual, so a database grid's override receives the empty lists. Its handler must
// therefore cope with a column that has no row values.
tZ72GridPropietatsCelda tZ72GridAbstracte::ObtePropietatsZonaBuida(int parCol)
{
    return ObtePropietatsDBCelda(parCol, {}, {});
}

void tZ72GridAbstracte::SetColor(TColor valor)
{
    // Assigning the same colour again costs no repaint.
    if (fColor == valor)
        return;
    fColor = valor;
    update();
}

// ---- Shared painting ------------------------------------------------------------------------

QColor QColorGrid(TColor color)
{
    // The invalid colour lets callers test isValid() and choose their own fallback; clNone is a
    // marker and must not be converted as a colour.
    if (color == clNone)
        return QColor();
    return QColorDeTColor(color);
}

// With a rect 20 pixels high starting at 0, bottom is 19 and the rows painted are 15, 16 and 17,
// darkened by 10, 25 and 40. Rows 18 and 19 stay free for the edge lines of PintaCeldaFixa.
void PintaOmbraInferior(QPainter& canvas, const QRect& rect, TColor color)
{
    // Rows bottom-5 .. bottom-3 (inclusive), darkest lowest.
    static constexpr int kAmounts[3] = {10, 25, 40};
    const int bottom = rect.bottom();
    for (int i = 0; i < 3; ++i) {
        const int y = bottom - 4 + i;
        // In a rect too low for the three rows, those that would fall above its top are left out.
        if (y < rect.top())
            continue;
        canvas.setPen(QColorGrid(EnfosqueixColor(ColorToRGB(color), kAmounts[i])));
        canvas.drawLine(rect.left(), y, rect.right(), y);
    }
}

// The pale fill stops five rows above the end, PintaOmbraInferior covers the next three and the
// edge lines take the last two. The heights of the two functions depend on each other: changing
// one alone leaves a gap or an overlap.
void PintaCeldaFixa(QPainter& canvas, const QRect& rect, TColor color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const TColor clar = DonaColorClar(color);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    const QRect interior(rect.left(), rect.top(), qMax(0, rect.width() - 2), qMax(0, rect.height() - 5));
    canvas.fillRect(interior, QColorGrid(clar));
    // Shading between the filled part and the bottom edge.
    PintaOmbraInferior(canvas, QRect(rect.left(), rect.top(), qMax(0, rect.width() - 2), rect.height()), clar);
    // QRect's right() and bottom() are the last pixels inside it, so these lines stay within the
    // cell. The order decides the shared corners: the outer edge in the frame colour comes last
    // and covers the ends of the white lines.
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    canvas.setPen(QColorGrid(clWhite));
    canvas.drawLine(l, t, r, t);
    canvas.drawLine(l, t, l, b);
    canvas.setPen(QColorGrid(clMedGray));
    canvas.drawLine(l + 1, b - 1, r - 1, b - 1);
    canvas.drawLine(r - 1, t + 1, r - 1, b - 1);
    canvas.setPen(QColorGrid(color));
    canvas.drawLine(l, b, r, b);
    canvas.drawLine(r, t, r, b);
    canvas.restore();
}

// Each corner is the same six-pixel pattern, mirrored by dx and dy, which point inwards. For a
// corner at (0,0), the face colour goes to (0,0), (1,0) and (0,1), the frame colour to (1,1) and
// the pale tint to (2,0) and (0,2).
void PintaCantonsVora(QPainter& canvas, const QRect& rect, TColor color, TColor colorClar)
{
    const QColor face = QColorGrid(clBtnFace), c = QColorGrid(color), p = QColorGrid(colorClar);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    struct Canto {
        int x, y, dx, dy;
    };
    const Canto cantons[4] = {{l, t, 1, 1}, {r, t, -1, 1}, {l, b, 1, -1}, {r, b, -1, -1}};
    canvas.save();
    for (const Canto& k : cantons) {
        canvas.setPen(face);
        canvas.drawPoint(k.x, k.y);
        canvas.drawPoint(k.x + k.dx, k.y);
        canvas.drawPoint(k.x, k.y + k.dy);
        canvas.setPen(c);
        canvas.drawPoint(k.x + k.dx, k.y + k.dy);
        canvas.setPen(p);
        canvas.drawPoint(k.x + 2 * k.dx, k.y);
        canvas.drawPoint(k.x, k.y + 2 * k.dy);
    }
    canvas.restore();
}

void PintaVoraReixa(QPainter& canvas, const QRect& rect, TColor color)
{
    const TColor clar = DonaColorClar(color);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setBrush(Qt::NoBrush);
    const QRect exterior = rect;
    const QRect interior = rect.adjusted(1, 1, -1, -1);
    canvas.setPen(QColorGrid(clar));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1; without it the right and bottom lines would fall outside rect.
    canvas.drawRect(exterior.adjusted(0, 0, -1, -1));
    canvas.drawRect(interior.adjusted(0, 0, -1, -1));
    // The frame colour replaces the pale tint on the outer top and left sides and on the inner
    // right and bottom sides, which gives the border its relief.
    canvas.setPen(QColorGrid(color));
    canvas.drawLine(exterior.topLeft(), exterior.topRight());
    canvas.drawLine(exterior.topLeft(), exterior.bottomLeft());
    canvas.drawLine(interior.topRight(), interior.bottomRight());
    canvas.drawLine(interior.bottomLeft(), interior.bottomRight());
    canvas.restore();
    // Has to come last, since it paints over the ends of the straight lines just drawn.
    PintaCantonsVora(canvas, rect, color, clar);
}

// A sort arrow takes precedence over the asterisk, so a sorted column shows no asterisk. The
// caption starts after the glyph and loses that much width.
void PintaTitolColumnaReixa(QPainter& canvas, const QRect& rect, TColor color, const QString& caption,
                            tZ72AlineacioCelda alineacio, int ordre, bool asterisc, bool negreta,
                            const QFont& font, int headerTop)
{
    // Fills the whole rectangle, so it must precede the glyph and the caption.
    PintaCeldaFixa(canvas, rect, color);
    QRect text = rect.adjusted(4, 3, -4, -3);
    int glif = -1;
    if (ordre == 1)
        glif = 1;
    else if (ordre == 2)
        glif = 2;
    else if (asterisc) {
        glif = 5;
        text.setLeft(text.left() - 4);
    }
    canvas.save();
    if (glif >= 0) {
        const QPixmap& pm = DonaBitmapReixa(glif);
        if (!pm.isNull()) {
            // With a header 24 pixels high, text is 18 high and an 8-pixel arrow starts at (18 -
            // 8) / 2 + 1 = 6 below headerTop. The qMax below keeps the glyph from starting above
            // rect when headerTop lies higher.
            const int top = headerTop + (text.height() - pm.height()) / 2 + 1;
            canvas.drawPixmap(text.left(), qMax(top, rect.top()), pm);
            text.setLeft(text.left() + pm.width());
        }
    }
    QFont f = font;
    f.setBold(negreta);
    canvas.setFont(f);
    canvas.setPen(QColorGrid(clWindowText));
    Qt::Alignment al = Qt::AlignVCenter;
    al |= alineacio == tZ72alcDreta ? Qt::AlignRight : alineacio == tZ72alcCentrat ? Qt::AlignHCenter : Qt::AlignLeft;
    // Centred on the same line, but over the whole height of the title: the text rectangle
    // clips, and its inner margins would cut the accents of capitals ("Última").
    const QRect linia(text.left(), rect.top() + 1, text.width(), rect.height() - 2);
    canvas.drawText(linia, int(al), caption);
    canvas.restore();
}

// Turns the field number found by CampMarcaDeValor into an index for DonaBitmapReixa. Fields 7 and
// 8 share glyph 10. Field 1 and "no match" (0) both give -1, which means no glyph. The highest
// result, 17, is the last index of the cache.
int IndexBitmapMarca(int n)
{
    if (n < 2 || n > 15)
        return -1;
    if (n <= 7)
        return n + 3;  // 2 -> 5 ... 7 -> 10
    return n + 2;      // 8 -> 10, 9 -> 11 ... 15 -> 17
}

// Both sides are trimmed and compared with regard to case. With the list "N;S;X" the text "S"
// gives 2, which IndexBitmapMarca turns into glyph 5. When a value is repeated, the first field
// wins.
int CampMarcaDeValor(const QString& valorsColumnaMarca, const QString& text)
{
    // The 14 added separators guarantee 15 fields, so the loop can ask for each of them even when
    // the list is short or empty.
    const QString llista = ReemplacaTot(valorsColumnaMarca, QString(QChar(2)), QString(), false)
                           + QString(14, QLatin1Char(';'));
    const QString valor = text.trimmed();
    for (int n = 1; n <= 15; ++n) {
        const QString camp = DonaCampN(llista, n, QStringLiteral(";")).trimmed();
        // Empty fields are skipped, so an empty text matches nothing and gives 0 instead of the
        // first gap in the list.
        if (camp.isEmpty())
            continue;
        if (camp == valor)
            return n;
    }
    return 0;
}

// Works in viewport coordinates, so canvas must be a painter on the view's viewport. It fills the
// part right of the columns first, then one strip per visible column below the rows, and rules the
// lines last so that the fills do not cover them. A view that is not a QTableView, or has no
// model, is left unpainted.
void PintaZonaBuidaReixa(QPainter& canvas, QAbstractItemView* view, tZ72GridAbstracte* reixa, bool liniesH,
                         bool liniesV)
{
    auto* taula = qobject_cast<QTableView*>(view);
    if (!taula || !taula->model() || !reixa)
        return;
    QWidget* vp = taula->viewport();
    const QRect client = vp->rect();
    QHeaderView* hh = taula->horizontalHeader();
    QHeaderView* vh = taula->verticalHeader();
    const int nFiles = taula->model()->rowCount();
    const int nCols = taula->model()->columnCount();
    // Bottom of the last row shown.
    int y = 0;
    if (nFiles > 0) {
        // The headers may be reordered, so the last row shown is looked up by its visual position
        // and not by its model number.
        const int darrera = vh->logicalIndex(nFiles - 1);
        y = vh->sectionViewportPosition(darrera) + vh->sectionSize(darrera);
    }
    // Rows reaching past the viewport put y just below it, and the strips are then skipped; a last
    // row scrolled above the top gives 0.
    y = qMax(0, qMin(y, client.bottom() + 1));
    // Right edge of the last visible column.
    int x = 0;
    for (int v = 0; v < nCols; ++v) {
        const int c = hh->logicalIndex(v);
        if (hh->isSectionHidden(c))
            continue;
        // Without visible columns x stays 0 and the fill below covers the whole viewport.
        x = qMax(x, hh->sectionViewportPosition(c) + hh->sectionSize(c));
    }
    x = qMin(x, client.right() + 1);
    const QColor inactiu = QColorGrid(ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF);
    canvas.save();
    if (x < client.right() + 1)
        canvas.fillRect(QRect(x, 0, client.right() + 1 - x, client.height()),
                        reixa->isEnabled() ? QColorGrid(ColorFonsZonaBuida) : inactiu);
    if (y <= client.bottom()) {
        for (int v = 0; v < nCols; ++v) {
            const int c = hh->logicalIndex(v);
            if (hh->isSectionHidden(c))
                continue;
            const int cx = hh->sectionViewportPosition(c);
            const int cw = hh->sectionSize(c);
            const tZ72GridPropietatsCelda p = reixa->ObtePropietatsZonaBuida(c);
            TColor fons = ColorFonsZonaBuida;
            const TColor inactiuT = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
            // Zero counts as unset as well as clNone, because the record answered by the base grid
            // has zero colours. The ordinary ColorFons is used only when it equals the inactive
            // colour; other cell colours do not extend into the empty area.
            if (p.ColorFonsCeldesInactives != clNone && p.ColorFonsCeldesInactives != 0)
                fons = p.ColorFonsCeldesInactives;
            else if (p.ColorFons == inactiuT)
                fons = inactiuT;
            canvas.fillRect(QRect(cx, y, cw, client.bottom() + 1 - y), QColorGrid(fons));
        }
        const QColor linia(taula->palette().color(QPalette::Mid));
        const QColor colorLinia = QColorGrid(clSilver).isValid() ? QColorGrid(clSilver) : linia;
        canvas.setPen(colorLinia);
        // There are no rows here to measure, so the ruling continues at the default row height.
        // With y = 100 and a height of 20 the lines fall at 119, 139 and so on, each on the last
        // pixel of an imaginary row. A height of 0 must be excluded, or the loop would never
        // advance.
        const int alt = vh->defaultSectionSize();
        if (liniesH && alt > 0)
            for (int ly = y + alt - 1; ly <= client.bottom(); ly += alt)
                canvas.drawLine(client.left(), ly, x - 1, ly);
        // Without vertical lines the right edge of the last visible column is still drawn, to
        // close the table against the area beside it. Visual order matters here because columns
        // can be moved or hidden.
        int darreraVisible = -1;
        for (int v = 0; v < nCols; ++v)
            if (!hh->isSectionHidden(hh->logicalIndex(v)))
                darreraVisible = hh->logicalIndex(v);
        for (int v = 0; v < nCols; ++v) {
            const int c = hh->logicalIndex(v);
            if (hh->isSectionHidden(c))
                continue;
            if (!liniesV && c != darreraVisible)
                continue;
            const int dreta = hh->sectionViewportPosition(c) + hh->sectionSize(c);
            // A column whose right edge lies beyond the viewport has no edge to show.
            if (dreta > client.right() + 1)
                continue;
            canvas.drawLine(dreta - 1, y, dreta - 1, client.bottom());
        }
    }
    canvas.restore();
}

// ---- Glyph cache ----------------------------------------------------------------------------

namespace {

// The position in this table is the glyph's index, shared with the cases of dibuixaBitmap, the
// results of IndexBitmapMarca and the numbers used in PintaTitolColumnaReixa. Inserting or moving
// a name means changing them together.
const char* const kNomsBitmaps[NumBitmapsReixa] = {
    "DBGRIDCERCA",     "DBGRIDORDREPUJA", "DBGRIDORDREBAIXA", "DBGRIDLUPAORDREPUJA", "DBGRIDLUPAORDREBAIXA",
    "BOTO_ASTERISK",   "BOTO_ASTERISKGRIS", "BOTO_ASTERISK_MIG", "BOTO_U",          "SGRID_OK",
    "SGRID_ERR",       "SGRID_PAP",       "SGRID_PAPV",       "SGRID_SII_CON_1",   "SGRID_SII_CON_2",
    "SGRID_SII_CON_3", "SGRID_SII_CON_4", "SGRID_SII_CON_5",
};

// An empty optional means "not drawn yet", which a null pixmap could not tell apart from a glyph
// that was drawn and came out empty.
struct Cache {
    std::array<std::optional<QPixmap>, NumBitmapsReixa> bitmaps;
    std::optional<QPixmap> dropDown;
};

// Returns a reference to the pointer so that callers can create, delete and reset the cache
// through it. A pointer is used because pixmaps must not outlive the GUI application, and a static
// object would be destroyed only at program exit. There is no locking: use it from the GUI thread.
Cache*& cache()
{
    static Cache* c = nullptr;
    return c;
}

// A triangle arrow pointing up or down inside w x h.
QPixmap fletxa(bool amunt, int w, int h, const QColor& color)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPolygonF tri;
    if (amunt)
        tri << QPointF(w / 2.0, 1) << QPointF(w - 1, h - 2) << QPointF(1, h - 2);
    else
        tri << QPointF(1, 2) << QPointF(w - 1, 2) << QPointF(w / 2.0, h - 1);
    p.drawPolygon(tri);
    return pm;
}

// Marker glyphs are two 16-pixel frames side by side; the grids draw the left one.
QPixmap marca(const std::function<void(QPainter&)>& dibuix)
{
    QPixmap pm(32, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    dibuix(p);
    return pm;
}

// Three strokes through the centre of the left frame, turned 60 degrees from one another, make six
// arms; mida is the length of one arm in pixels.
void asterisc(QPainter& p, const QColor& c, qreal mida)
{
    QPen pen(c, 2.2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QPointF centre(8, 8);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 60.0 + 90.0);
        p.drawLine(QPointF(-mida, 0), QPointF(mida, 0));
        p.restore();
    }
}

// Draws the glyph afresh at each call; DonaBitmapReixa calls it once per index and keeps the
// result. The arrows are 9 x 8 pixmaps, while those made by marca are 32 x 16 with the right half
// transparent.
QPixmap dibuixaBitmap(int index)
{
    switch (index) {
    case 0:  // magnifier
        return marca([](QPainter& p) {
            p.setPen(QPen(QColor(40, 40, 40), 1.6));
            p.drawEllipse(QRectF(2, 2, 8, 8));
            p.drawLine(QPointF(9, 9), QPointF(14, 14));
        });
    case 1: return fletxa(true, 9, 8, QColor(30, 30, 30));
    case 2: return fletxa(false, 9, 8, QColor(30, 30, 30));
    case 3: return fletxa(true, 9, 8, QColor(0, 70, 160));
    case 4: return fletxa(false, 9, 8, QColor(0, 70, 160));
    case 5: return marca([](QPainter& p) { asterisc(p, QColor(200, 30, 30), 5.5); });
    case 6: return marca([](QPainter& p) { asterisc(p, QColor(140, 140, 140), 5.5); });
    case 7: return marca([](QPainter& p) { asterisc(p, QColor(220, 120, 40), 3.5); });
    case 8:
        return marca([](QPainter& p) {
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(13);
            p.setFont(f);
            p.setPen(QColor(0, 60, 170));
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("U"));
        });
    case 9:
        return marca([](QPainter& p) {
            QPen pen(QColor(20, 140, 40), 2.4);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawPolyline(QPolygonF() << QPointF(3, 8.5) << QPointF(6.5, 12) << QPointF(13, 4));
        });
    case 10:
        return marca([](QPainter& p) {
            QPen pen(QColor(200, 30, 30), 2.4);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        });
    case 11:
    case 12:
        return marca([index](QPainter& p) {
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(index == 11 ? QColor(250, 250, 250) : QColor(210, 240, 210));
            p.drawRect(QRectF(3.5, 1.5, 9, 13));
            p.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
            p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
            p.drawLine(QPointF(5.5, 11), QPointF(9, 11));
        });
    default:
        // Indexes 13 to 17 map to the five colours by index - 13; the upper check keeps the array
        // access in range.
        if (index >= 13 && index < NumBitmapsReixa) {
            // Connection state 1..5: a dot from grey through amber to green.
            static const QColor kColors[5] = {QColor(150, 150, 150), QColor(230, 160, 30), QColor(60, 120, 220),
                                              QColor(40, 170, 60), QColor(200, 40, 40)};
            const QColor c = kColors[index - 13];
            return marca([c](QPainter& p) {
                p.setPen(QPen(c.darker(140), 1));
                p.setBrush(c);
                p.drawEllipse(QRectF(3, 3, 10, 10));
            });
        }
        return QPixmap();
    }
}

}  // namespace

QString NomBitmapReixa(int index)
{
    if (index < 0 || index >= NumBitmapsReixa)
        return QString();
    return QString::fromLatin1(kNomsBitmaps[index]);
}

// The reference points into the cache and is valid until AlliberaBitmapsReixa or
// InicialitzaBitmapsReixa runs; copy the pixmap to keep it longer. An index out of range, such as
// the -1 of IndexBitmapMarca, gives a null pixmap, so callers can test isNull().
const QPixmap& DonaBitmapReixa(int index)
{
    static const QPixmap buit;
    if (index < 0 || index >= NumBitmapsReixa)
        return buit;
    if (!cache())
        cache() = new Cache;
    auto& slot = cache()->bitmaps[size_t(index)];
    if (!slot)
        slot = dibuixaBitmap(index);
    return *slot;
}

// Kept apart from the numbered glyphs, so it has no index or name, but it lives and is released
// with them.
const QPixmap& DonaImatgeDropDown()
{
    if (!cache())
        cache() = new Cache;
    auto& slot = cache()->dropDown;
    if (!slot)
        slot = fletxa(false, 9, 7, QColor(40, 40, 40));
    return *slot;
}

// Releases the old cache first, so calling it again leaks nothing and has the glyphs redrawn on
// demand. Calling it beforehand is optional, as both getters create a missing cache.
void InicialitzaBitmapsReixa()
{
    AlliberaBitmapsReixa();
    cache() = new Cache;
}

// Resetting the pointer makes a second call harmless and lets a later request build a new cache.
// References obtained earlier from the getters are dangling after this.
void AlliberaBitmapsReixa()
{
    delete cache();
    cache() = nullptr;
}
