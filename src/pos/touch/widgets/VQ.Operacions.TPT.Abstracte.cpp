/*
 * Builds, lays out and paints the main window of a touch-screen till: eight panels hold the
 * keypad, navigation keys, process buttons, sellers, articles, sections, document detail and
 * display. FormCreate makes the widgets, then the sale model Dades on the grid and foot, then
 * reads the panel configuration that the layout methods turn into geometry, fonts and stacking.
 * The sellers, articles and sections are paint boxes without child buttons: they draw cells from
 * the window's shared Llistes, first-shown and active indexes, and report a touch as a cell
 * number. Pictures arrive later through a loader whose callback repaints those boxes. Keypad
 * width, column choice and document state feed back into the foot and colours through the Adapta,
 * Actualitza and Canvia methods.
 */
#include "VQ.Operacions.TPT.Abstracte.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Fallback captions by text number, built once on the first call and shared afterwards. Marks such
// as %1 stay in the text, so whoever shows the message has to fill them in.
const QHash<int, QString>& TextsPropis()
{
    static const QHash<int, QString> t = {
        {55400, "Menú anterior"}, {55401, "Plato"}, {55403, "Sección"}, {55404, "Camarero"}, {55406, "Abrir cajón"},
        {55407, "Primeros / segundos"}, {55408, "Cambiar de plato"}, {55409, "Invitación"}, {55410, "Impresora"},
        {55411, "Menú siguiente"}, {55412, "Cajero"}, {55413, "Cliente"}, {55414, "Cantidad"},
        {55415, "Observaciones"}, {55416, "Precio"}, {55417, "Actualizando imágenes %1 de %2"},
        {55418, "Cargando datos del TPV"}, {55419, "Observaciones"}, {55420, "TPV táctil"}, {55421, "Código"},
        {55422, "Descripción"}, {55423, "Cantidad"}, {55424, "Precio"}, {55428, "Mesa"}, {55429, "Personas"},
        {55430, "Cliente"}, {55431, "#Venta mostrador"}, {55432, "#Venta en mesa"}, {55433, "Quitar invitación"},
        {55434, "Dar cambio"}, {55435, "Recoger cambio"}, {55436, "Dto."}, {55437, "Descuento"},
        {55438, "Tara"}, {55439, "Quitar tara"}, {55451, "La mesa %1 no está en el plano de mesas. ¿Rechazarla?"},
        {55463, "No hay plano de mesas: escriba el número de la mesa, o dibuje el plano para elegirla en él."}, {55452, "¿Borrar la separación de primeros y segundos?"},
        {55456, "INVITACIÓN"}, {55457, "Descuento %1"}, {55459, "No hay camareros"},
        {55460, "No hay artículos"}, {55461, "TPV"}, {55503, "VENTA MOSTRADOR"}, {51005, "TICKET"},
        {51006, "ALBARÁN"}, {51007, "FACTURA"}, {51030, "LIBRE"}, {51031, "RESERVADA"}, {51032, "OCUPADA"},
        {51033, "FACTURADA"}, {51034, "COBRADA"}, {51040, "1os"}, {51041, "2os"}, {51049, "Movimientos#de caja"},
        {51052, "Idioma"}, {51053, "Documentos#pendientes"}, {51055, "Cliente"}, {51059, "Precio#sin IVA"},
        {51061, "Línea de#descuento"}, {51062, "Precio#con IVA"}, {51064, "Cargo a#habitación"},
        {51065, "Cambiar#precio"}, {51066, "Cambiar#cantidad"}, {51067, "Observaciones#y suplementos"},
        {51068, "Observación#libre"}, {51071, "Aplicar#descuento"}, {51073, "Leer#báscula"},
        {51078, "Cambiar#mesa"}, {51080, "Obs. y#supl."}, {51081, "Ocultar#obs."}, {51083, "Dividir#cuenta"},
        {51088, "Ocultar#observaciones"}, {51093, "Separar#unidad"}, {51096, "Cobrar"},
        {51097, "Reimprimir#tickets"}, {51112, "Cambiar#descuento"}, {51079, "La mesa %1 está reservada."}, {51010, "¿Borrar el documento de la mesa?"},
        {51019, "La mesa %1 está facturada."}, {51098, "La mesa %1 está cobrada."},
        {51075, "La mesa %1 está ocupada. ¿Desea juntar las dos mesas?"},
        {57106, "El documento está bloqueado por el usuario %1. ¿Desea continuar igualmente?"},
        {57107, "El documento de la mesa de destino está bloqueado por el usuario %1. ¿Desea continuar igualmente?"}};
    return t;
}

}  // namespace

// Passes the language lookup a reserve text from the table above, or the number itself as text
// when the table has no entry. T(55401) offers "Plato" as reserve; a number the table lacks, such
// as 99999, offers "99999", so a forgotten caption can be traced by its number.
QString TVQTPTA::T(int parId)
{
    return TextIdiomaOReserva(parId, TextsPropis().value(parId, QString::number(parId)));
}

// --- Grid and foot ---------------------------------------------------------------------------

tTPTReixa::tTPTReixa(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("Reixa"));
    // The columns must exist before SetMostrantColumnaDescompte runs: it hides, titles and sizes
    // them by index, and sets the count from Cols.Ultim at the end.
    setColumnCount(14);
    setRowCount(1);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers the user can select a line but not type in it; cell text changes
    // through fSetCells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
}

// Takes column first and row second, the reverse of QTableWidget::item. A cell that was never
// written, or lies outside the grid, has no item and reads as an empty string.
QString tTPTReixa::fGetCells(int parCol, int parRow) const
{
    const QTableWidgetItem* i = item(parRow, parCol);
    return i ? i->text() : QString();
}

// Column comes first here too. Writing outside the grid is silently ignored, so rows must be added
// with SetRowCount before they are filled.
void tTPTReixa::fSetCells(int parCol, int parRow, const QString& parText)
{
    if (parRow < 0 || parCol < 0 || parRow >= rowCount() || parCol >= columnCount())
        return;
    QTableWidgetItem* i = item(parRow, parCol);
    if (!i) {
        // Items are made on first write; setItem hands the new item to the table, which deletes it
        // with its row.
        i = new QTableWidgetItem;
        setItem(parRow, parCol, i);
    }
    i->setText(parText);
    // CanviaColors recolours the items that exist when it runs. Cells created later get the
    // current state colour here, otherwise new lines would lack the item colour of the older ones.
    if (ColorText.isValid())
        i->setForeground(ColorText);
}

void tTPTReixa::SetRowCount(int parRows)
{
    // A negative count is taken as an empty grid.
    setRowCount(std::max(0, parRows));
}

// Moves the current line and keeps the current column. Rows outside the grid are ignored; with no
// current cell currentColumn() is -1, so column 0 is used.
void tTPTReixa::SetRow(int parRow)
{
    if (parRow >= 0 && parRow < rowCount())
        setCurrentCell(parRow, std::max(0, currentColumn()));
}

void tTPTReixa::SetCol(int parCol)
{
    // Without a current row there is no cell to move to, and the call does nothing.
    if (currentRow() >= 0)
        setCurrentCell(currentRow(), parCol);
}

// Removes the rows from parPrimera to parUltima, both included. Numbers outside the grid are
// skipped, and a last row below the first removes nothing.
void tTPTReixa::EsborraFiles(int parPrimera, int parUltima)
{
    // Runs from the bottom up because removeRow shifts the rows beneath it. For 2 to 4 it removes
    // 4, 3 and 2; counting upwards would take the original rows 2, 4 and 6.
    for (int r = parUltima; r >= parPrimera; --r)
        if (r >= 0 && r < rowCount())
            removeRow(r);
}

// Creates the foot's labels once, for both foot styles; AdaptaPeuReixaSegonsEstilPeu later shows,
// hides and places the ones that a style uses.
tTPTPeu::tTPTPeu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PeuReixa"));
    for (const char* nom : {"LPrimersPlats", "PrimersPlats", "LSegonsPlats", "SegonsPlats", "LPeuSumes", "Suma",
                            "LPeuDto", "Dto", "LPeuIVA", "TotIVA", "LPeuTotal", "ImportTotal", "ImportTotalDecimals"}) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nom));
        l->setStyleSheet(QStringLiteral("color: white;"));
        // The key is upper case while the object name keeps its spelling, which makes lookup by
        // name indifferent to case: "suma" and "Suma" find the same label.
        fEtiquetes.insert(QString::fromLatin1(nom).toUpper(), l);
    }
    // The titles of the totals, as the keyboard window's foot names them (the VAT column's short
    // caption, not the legend 39583 that documents print).
    Etiqueta(QStringLiteral("LPeuSumes"))->setText(TextIdiomaOReserva(39580, QStringLiteral("SUMAS")));
    Etiqueta(QStringLiteral("LPeuIVA"))->setText(TextIdiomaOReserva(39037, QStringLiteral("IVA")));
    Etiqueta(QStringLiteral("LPeuTotal"))->setText(TextIdiomaOReserva(39585, QStringLiteral("TOTAL")));
    // The labels are in no layout, so nobody else sizes them. Positions are later computed from
    // their widths, which must therefore fit the text already.
    for (QLabel* l : std::as_const(fEtiquetes))
        l->adjustSize();
}

// Returns null for an unknown name. The label belongs to the foot and must not be deleted by the
// caller. AdaptaPeuReixaSegonsEstilPeu uses the result unchecked, so renaming a label in the
// constructor means renaming it there as well.
QLabel* tTPTPeu::Etiqueta(const QString& parNom) const
{
    return fEtiquetes.value(parNom.toUpper());
}

bool tTPTPeu::TeEtiqueta(const QString& parNom) const
{
    return fEtiquetes.contains(parNom.toUpper());
}

QString tTPTPeu::Text(const QString& parNom) const
{
    const QLabel* l = Etiqueta(parNom);
    return l ? l->text() : QString();
}

// Sets a label's text and refits its box; an unknown name is ignored. Labels with the VoraDreta
// property grow to the left: with an edge at 473, a text going from 40 to 60 pixels wide moves x
// from 433 to 413.
void tTPTPeu::PosaText(const QString& parNom, const QString& parText)
{
    if (QLabel* l = Etiqueta(parNom)) {
        l->setText(parText);
        // Has to come before the move below, which subtracts the new width from the stored right
        // edge.
        l->adjustSize();
        // Right-aligned labels keep their right edge.
        const QVariant dreta = l->property("VoraDreta");
        if (dreta.isValid())
            l->move(dreta.toInt() - l->width(), l->y());
    }
}

void tTPTPeu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The white labels are readable against this fill; CanviaColors sets Color to the document
    // state's colour.
    p.fillRect(rect(), Color);
    p.setPen(QColor(255, 255, 255, 120));
    for (int s : Separadors)
        p.drawLine(s, 2, s, height() - 3);
}

// Reports just the x position, in foot coordinates, the same ones Separadors uses, so the receiver
// can tell which section was touched. A plain QLabel leaves mouse presses to its parent, so
// touches on the figures arrive here too.
void tTPTPeu::mousePressEvent(QMouseEvent* e)
{
    emit Tocat(int(e->position().x()));
}

// --- Painting of the paint-box panels --------------------------------------------------------

namespace {

// Draws a page arrow on a transparent ground, pointing right for the next page and left for the
// previous one. It is a QImage so that the paint box can pass it through ConverteixAGrisosTPT when
// disabled.
QImage FletxaPagina(bool parSeguent)
{
    QImage img(18, 25, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 30, 140));
    p.setPen(Qt::NoPen);
    QPolygonF f;
    if (parSeguent)
        f << QPointF(3, 2) << QPointF(16, 12.5) << QPointF(3, 23);
    else
        f << QPointF(15, 2) << QPointF(2, 12.5) << QPointF(15, 23);
    p.drawPolygon(f);
    return img;
}

}  // namespace

// Paints one cell inside r in up to three layers: the selection frame, the band with the name at
// the bottom, and then either the picture or the caption. parReferencia decides the last: "0"
// means caption, a leading "$" means caption in the colours it encodes, and other values mean
// parImatge. In design mode, selection and pressing are not shown.
void VQTPT_PintaUnBoto(const QString& parTaula, QPainter& c, const QRect& r, bool parDisseny, const tTPTDatosPanel& d,
                       bool parEnabled, bool parSeleccionat, bool parPremut, const QString& parReferencia,
                       const QImage& parImatge, const QString& parCaption)
{
    const QColor cara = QApplication::palette().color(QPalette::Button);
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QFont peuFont = FontTPT(d.FontName, d.FontSize, d.FontStyles);
    // Height of the name band, 0 when the description is switched off. It has to be computed as in
    // tTPTPaintBox::AlturaPeu, from which the grid layout and picture sizes are derived.
    const int f = d.DescripcionVisible ? QFontMetrics(peuFont).height() : 0;
    int p = 0;
    int marc = 1;
    QColor pinzell = cara;
    // p shifts the content by one pixel while the selected button is held down, which gives the
    // pressed look.
    if (!parDisseny && parSeleccionat && parPremut && (parTaula == QLatin1String("KDART") || parTaula == QLatin1String("KDSEC")))
        p = 1;
    // Articles get no selection frame; the other panels do. The frame takes 5 pixels on each side,
    // and marc carries that width into the picture and caption areas below.
    if (!parDisseny && parSeleccionat && parTaula != QLatin1String("KDART")) {
        marc = 5;
        if (parPremut)
            p = 1;
        const QColor sel = parEnabled ? QColor(0xFB, 0xC7, 0x61) : QColor(Qt::lightGray);
        c.setPen(sel);
        c.setBrush(Qt::NoBrush);
        // Nested one-pixel rectangles build the thick frame, each one a pixel further in on every
        // side.
        for (int k = 0; k <= 5; ++k)
            c.drawRect(x + k, y + k, w - 2 * k - 1, h - 2 * k - 1);
        c.fillRect(QRect(x, y + h - f - 2, w - 1, f + 1), sel);
        // The name band is filled again below, so the selection colour must be carried in pinzell
        // or the band would lose it.
        pinzell = sel;
    }
    const bool esImatge = parReferencia != QLatin1String("0") && !parReferencia.startsWith(QLatin1Char('$'));
    if (d.DescripcionVisible && d.ImagenVisible) {
        const QRect peu(x + 1, y + h - f - 2, w - 3, f);
        c.fillRect(peu, parEnabled ? pinzell : QColor(Qt::lightGray));
        c.setFont(peuFont);
        c.setPen(parEnabled ? Qt::black : Qt::gray);
        // A caption button already shows its text in the body, so its band is painted but left
        // blank.
        const QString text = esImatge ? parCaption : QString();
        const int tw = QFontMetrics(peuFont).horizontalAdvance(text);
        // The clip must not outlive this text, since the same painter goes on to the next cells.
        c.save();
        c.setClipRect(peu);
        // Centres the name, or starts it at the left and lets the clip cut the end if it is too
        // wide. With w = 100 and a 60 pixel text the offset is 4 + (93 - 60) / 2 = 20.
        c.drawText(x + 4 + std::max(0, (w - 7 - tw) / 2), y + h - f - 3 + QFontMetrics(peuFont).ascent(), text);
        c.restore();
    }
    if (esImatge && d.ImagenVisible) {
        const QRect clip(x + p + marc, y + p + marc, w - 2 * (p + marc), h - f - 1 - (p + marc));
        c.save();
        c.setClipRect(clip);
        if (parDisseny) {
            // The design sample is stretched to the area, while real pictures below are drawn at
            // their own size.
            c.drawImage(clip, parImatge);
        } else {
            int dx = 0;
            // A picture narrower than the inside is centred on the button colour. With w = 100,
            // marc = 1, p = 0 and an 80 pixel picture, dx is (98 - 80) / 2 = 9. A wider one starts
            // at the left and is clipped.
            if (parImatge.width() < w - 2 * marc - 2 * p) {
                c.fillRect(clip.adjusted(0, 0, -1, 0), cara);
                dx = (w - 2 * marc - 2 * p - parImatge.width()) / 2;
            }
            // The two terms 1 and marc - 1 add up to marc, so with the selection frame the picture
            // starts 5 pixels in and does not cover it.
            c.drawImage(x + p + 1 + dx + (marc > 1 ? marc - 1 : 0), y + p + 1 + (marc > 1 ? marc - 1 : 0),
                        parEnabled ? parImatge : ConverteixAGrisosTPT(parImatge));
        }
        c.restore();
        // A picture button is finished here; what follows would paint a caption over the picture.
        return;
    }
    // Caption button.
    p = !parDisseny && parPremut && parSeleccionat ? 1 : 0;
    // The caption breaks between words; a word too wide for the button shrinks the font first.
    QFont gran = FontTPT(d.FontNameG, d.FontSizeG, d.FontStylesG);
    // Measures the large font at a trial size without touching gran, which must keep its
    // configured size until the fit is known.
    const auto lletra = [&gran](int mida) {
        QFont f = gran;
        f.setPointSize(mida);
        return QFontMetrics(f);
    };
    // The fit is asked for through two measuring functions, the width of a text and the height of
    // a line at a given size. The extra pixel of line height must stay equal to the one in alt
    // below, or the lines accepted here would not match the lines drawn.
    const tTextAjustatTPT ajustat = AjustaTextBotoTPT(
        parCaption, w - 7, h - 2 * marc, gran.pointSize(),
        [&lletra](int mida, const QString& s) { return lletra(mida).horizontalAdvance(s); },
        [&lletra](int mida) { return lletra(mida).height() + 1; });
    gran.setPointSize(ajustat.Mida);
    const QFontMetrics fm(gran);
    const int alt = fm.height() + 1;
    QStringList visibles = ajustat.Linies;
    int top = (h - int(visibles.size()) * alt) / 2;
    // Lines that do not fit are dropped from the end until the block does. With h = 50 and alt =
    // 18, three lines give top = -2, so one goes and two lines start at 7. Integer division rounds
    // towards zero, so a block one pixel too tall still passes with top = 0.
    while (top < 0 && !visibles.isEmpty()) {
        visibles.removeLast();
        top = (h - int(visibles.size()) * alt) / 2;
    }
    QColor fons = Qt::white, text = Qt::black;
    if (parReferencia.startsWith(QLatin1Char('$'))) {
        QColor f1, f2;
        bool v1 = false, v2 = false;
        ColorsReferencia(parReferencia, f1, v1, f2, v2);
        fons = v1 ? f1 : pinzell;
        // The reference's text colour is used just when its background is valid too; otherwise the
        // text is black on the fallback background.
        text = v1 && v2 ? f2 : QColor(Qt::black);
    }
    // Placed after the reference colours so that a disabled button looks grey whatever its
    // reference says.
    if (!parEnabled)
        fons = Qt::lightGray;
    c.fillRect(QRect(x + marc, y + marc, w - 2 * marc - 1, h - 2 * marc - 1), fons);
    c.setFont(gran);
    c.setPen(parEnabled ? text : QColor(Qt::gray));
    for (const QString& l : visibles) {
        const int lw = fm.horizontalAdvance(l);
        c.save();
        // Each line is clipped to its own strip, so a word that is still too wide is cut at the
        // button's edge instead of running into the next cell.
        c.setClipRect(QRect(x + p + 1, y + top + p, w - 2 * p - 3, alt));
        c.drawText(x + p + std::max(0, (w - lw - 3) / 2 + 2), y + top + p + fm.ascent(), l);
        c.restore();
        top += alt;
    }
}

tTPTPaintBox::tTPTPaintBox(TVQTPTA* parFinestra, const QString& parTaula, QWidget* parent)
    : QWidget(parent), Taula(parTaula), fFinestra(parFinestra)
{
    // Qt does not clear the background before painting, so paintEvent has to cover the whole
    // rectangle itself, even when it has no cells to draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Finds this box's entry in the window's configuration by widget pointer. The reference is live
// and writable, although the method is const: painting and touch handling switch
// fUsarConfig2FilasColumnas through it. The cast is there because DonaDatosPanel takes a non-const
// widget.
tTPTDatosPanel& tTPTPaintBox::Dades() const
{
    return *fFinestra->DonaDatosPanel(const_cast<tTPTPaintBox*>(this));
}

// Height of the name band under a button, 0 if names are not shown.
int tTPTPaintBox::AlturaPeu() const
{
    const tTPTDatosPanel& d = Dades();
    return d.DescripcionVisible ? QFontMetrics(FontTPT(d.FontName, d.FontSize, d.FontStyles)).height() : 0;
}

// Size of one button with the box's present size and configuration. It follows
// fUsarConfig2FilasColumnas at the moment of the call, which CarregaDadesPanells uses to measure
// payment buttons on the sellers panel.
QSize tTPTPaintBox::MidaBoto() const
{
    return DonaMidaBoto(width(), height(), AlturaPeu(), Dades());
}

// Picks the lists, first item and active item that belong to the table shown, asks CellesPagina
// what each cell of the page holds, and draws the cells row by row. Cells whose picture is not in
// yet show their caption, and their picture numbers go to the loader at the end.
void tTPTPaintBox::paintEvent(QPaintEvent*)
{
    QPainter c(this);
    TVQTPTA& f = *fFinestra;
    tTPTDatosPanel& d = Dades();
    const bool disseny = f.EsDisseny();
    // The sellers box also serves as the payment methods box. From here on taula, not Taula, says
    // what is being shown.
    const bool pagament = Taula == QLatin1String("KDVEN") && f.MostrantMitjansCobrament();
    const QString taula = pagament ? QStringLiteral("KDMCB") : Taula;
    const QStringList* desc = nullptr;
    const QStringList* refs = nullptr;
    const QList<QImage>* imatges = nullptr;
    int primer = 1, seleccionat = -1;
    if (taula == QLatin1String("KDSEC")) {
        desc = &f.Llistes.SeccionsDescripcio, refs = &f.Llistes.SeccionsNumIMG, imatges = &f.Llistes.ImatgesSeccions;
        primer = f.FPrimeraSeccioMostrada, seleccionat = f.IndexSeccioActiu;
    } else if (taula == QLatin1String("KDART")) {
        desc = &f.Llistes.ArticlesDescripcio, refs = &f.Llistes.ArticlesNumIMG, imatges = &f.Llistes.ImatgesArticles;
        primer = f.FPrimerArticleMostrat, seleccionat = f.IndexArticleActiu;
        // The alternative grid is switched on for this one paint. Both ways out of the method must
        // switch it off, because MidaBoto and other users of the same entry would otherwise
        // compute with the wrong rows and columns.
        d.fUsarConfig2FilasColumnas = f.fTPTMostrantObservacionsiSuplements;
    } else if (taula == QLatin1String("KDMCB")) {
        desc = &f.Llistes.MedCobDescripcio, refs = &f.Llistes.MedCobNumIMG, imatges = &f.Llistes.ImatgesMedCob;
        primer = f.FPrimerMedCobMostrat, seleccionat = f.IndexMedCobActiu;
        d.fUsarConfig2FilasColumnas = true;
    } else {
        desc = &f.Llistes.VenedorsDescripcio, refs = &f.Llistes.VenedorsNumIMG, imatges = &f.Llistes.ImatgesVenedors;
        primer = f.FPrimerVenedorMostrat, seleccionat = f.IndexVenedorActiu;
    }
    const QColor cara = palette().color(QPalette::Button);
    // Covers the whole box first, as WA_OpaquePaintEvent requires; the early return below then
    // leaves a blank panel rather than old pixels.
    c.fillRect(rect(), palette().color(QPalette::Window));
    // Design mode goes on with empty lists, since its cells show samples.
    if (!d.Visible || (!disseny && desc->isEmpty())) {
        d.fUsarConfig2FilasColumnas = false;
        return;
    }
    const int peu = AlturaPeu();
    int files = 0, columnes = 0;
    DonaFilesColumnesReals(width(), height(), peu, d, files, columnes);
    // Sizes come as one value per column and row and may differ from each other, so x and y are
    // summed along the way instead of multiplied.
    const QList<int> amples = RepartMides(width(), columnes), alts = RepartMides(height(), files);
    // The menu cells exist in the articles box alone and not in design; the other boxes ask for 0
    // of them.
    const QList<tCellaTPT> celles =
        CellesPagina(*desc, primer, files * columnes, taula == QLatin1String("KDART") && !disseny ? f.BotonsMenuArticles() : 0);
    QList<int> pendents;  // the image places this page waits for
    int y = 0;
    for (int fila = 0; fila < files; ++fila) {
        int x = 0;
        for (int col = 0; col < columnes; ++col) {
            const QRect r(x, y, amples[col], alts[fila]);
            // Cells run row by row: with 4 columns, row 1 and column 2 is cell 6. CellesPagina is
            // asked for files * columnes cells, so the index stays within that page.
            const tCellaTPT& cel = celles[fila * columnes + col];
            // Advanced as soon as r is taken, because the branches below leave with continue and
            // would otherwise draw the next cell in the same place.
            x += amples[col];
            if (cel.Tipus == tCellaTPT::Buida && !disseny) {
                c.fillRect(r, cara);
                continue;
            }
            c.setPen(Qt::black);
            // Each cell draws its top and left lines; the neighbours to the right and below supply
            // the others, which keeps the lines one pixel thick.
            c.drawLine(r.topLeft(), r.topRight());
            c.drawLine(r.topLeft(), r.bottomLeft());
            const QRect dins = r.adjusted(1, 1, -1, -1);
            if (!disseny && (cel.Tipus == tCellaTPT::PaginaAnterior || cel.Tipus == tCellaTPT::PaginaSeguent)) {
                c.fillRect(dins, Qt::white);
                QImage fl = FletxaPagina(cel.Tipus == tCellaTPT::PaginaSeguent);
                if (!isEnabled())
                    fl = ConverteixAGrisosTPT(fl);
                c.drawImage(dins.x() + (dins.width() - fl.width() - 1) / 2, dins.y() + (dins.height() - fl.height() - 1) / 2, fl);
                continue;
            }
            if (cel.Tipus == tCellaTPT::MenuAnterior || cel.Tipus == tCellaTPT::MenuSeguent) {
                // The menu's step to its previous or next section.
                c.fillRect(dins, QColor(255, 236, 179));
                c.setPen(isEnabled() ? Qt::black : Qt::gray);
                c.drawText(dins.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap,
                           TVQTPTA::T(cel.Tipus == tCellaTPT::MenuAnterior ? 55400 : 55411));
                continue;
            }
            QString ref, caption;
            QImage img;
            if (disseny) {
                // In design the first cell shows the caption look and the rest show the picture
                // look, so both fonts can be judged.
                ref = fila + col == 0 ? QStringLiteral("0") : QStringLiteral("1");
                caption = TVQTPTA::T(taula == QLatin1String("KDART") ? 55401 : taula == QLatin1String("KDSEC") ? 55403 : 55404);
                img = QImage(MidaBoto(), QImage::Format_RGB32);
                img.fill(QColor(200, 220, 240));
            } else {
                // An index without a reference counts as "0" and falls back to its caption.
                ref = refs->value(cel.Index, QStringLiteral("0"));
                caption = desc->value(cel.Index);
                bool ok = false;
                // Picture numbers start at 1 while the list starts at 0: reference "3" is
                // imatges->at(2). A colour reference starting with "$" is not a number, leaves ok
                // false and reaches the button painter unchanged.
                const int n = ref.toInt(&ok);
                if (ok && n >= 1 && n <= imatges->size() && d.ImagenVisible && !imatges->at(n - 1).isNull())
                    img = imatges->at(n - 1);
                else if (ok && n >= 1) {
                    ref = QStringLiteral("0");  // no picture, or not in yet: the caption
                    // Only numbers that have a place in the list are asked for, and none when the
                    // panel shows no pictures, since their arrival would change nothing here.
                    if (n <= imatges->size() && d.ImagenVisible)
                        pendents << n - 1;
                }
            }
            bool enabled = isEnabled();
            // Applies to sellers, not to payment methods, because it tests taula.
            if (taula == QLatin1String("KDVEN") && !f.MostrantFinestraPSW && f.Dades) {
                // When CalMostrarFinestraPSW is set, choice is restricted on an empty document or
                // when the chosen seller may not amend others' documents. When it is not set, an
                // empty document leaves the choice free and the second condition counts just on a
                // started one.
                const bool buit = f.Dades->fEstat() == eTPC_Buit;
                const bool restringit = f.CalMostrarFinestraPSW ? (buit || !f.Dades->VenedorCambrerEscollitPotRectificarAltres)
                                                                : (!buit && !f.Dades->VenedorCambrerEscollitPotRectificarAltres);
                // Under restriction the active seller's button alone stays enabled; with
                // IndexVenedorActiu at -1 nobody is chosen yet and the restriction disables no
                // button.
                if (restringit)
                    enabled = enabled && (f.IndexVenedorActiu == -1 || f.IndexVenedorActiu == cel.Index);
            }
            // IsMouseDown is shared by the whole window, but the painter shows the pressed look on
            // the selected cell alone.
            VQTPT_PintaUnBoto(taula, c, dins, disseny, d, enabled, cel.Index == seleccionat, f.IsMouseDown, ref, img, caption);
        }
        y += alts[fila];
    }
    d.fUsarConfig2FilasColumnas = false;
    // The buttons on screen get their pictures before the rest.
    if (!pendents.isEmpty() && f.CarregadorImatges)
        f.CarregadorImatges->Avanca(taula == QLatin1String("KDSEC")   ? tTPTPanellImatges::Seccions
                                    : taula == QLatin1String("KDART") ? tTPTPanellImatges::Articles
                                    : taula == QLatin1String("KDMCB") ? tTPTPanellImatges::MedCob
                                                                      : tTPTPanellImatges::Venedors,
                                    pendents);
}

// Turns a touch into a cell number and emits it in Tocat; what the cell means is left to the
// receiver.
void tTPTPaintBox::mousePressEvent(QMouseEvent* e)
{
    TVQTPTA& f = *fFinestra;
    tTPTDatosPanel& d = Dades();
    // Must choose the alternative grid under the same conditions as paintEvent, otherwise the cell
    // found would not be the one drawn under the finger.
    d.fUsarConfig2FilasColumnas = (Taula == QLatin1String("KDART") && f.fTPTMostrantObservacionsiSuplements) ||
                                  (Taula == QLatin1String("KDVEN") && f.MostrantMitjansCobrament());
    const int k = IndexCellaTocada(width(), height(), AlturaPeu(), d, int(e->position().x()), int(e->position().y()));
    d.fUsarConfig2FilasColumnas = false;
    // Set before the signal, so that repaints caused by its receivers already see the button as
    // held down.
    f.IsMouseDown = true;
    emit Tocat(k);
}

void tTPTPaintBox::mouseReleaseEvent(QMouseEvent*)
{
    fFinestra->IsMouseDown = false;
    // Repaints so that the pressed look, which depends on IsMouseDown, goes away.
    update();
}

// --- The window ------------------------------------------------------------------------------

TVQTPTA::TVQTPTA(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
}

TVQTPTA::~TVQTPTA()
{
    // The loader goes first because its callback writes to Llistes and repaints the panels of this
    // window.
    CarregadorImatges.reset();
    if (Dades)
        Dades->TancaTaules();
}

// Size used to open the window and to choose its configuration. A forced size wins; then comes the
// screen holding the main window, then the primary screen, and 1024 x 768 if there is no screen at
// all.
QSize TVQTPTA::MidaPantallaTPT()
{
    if (MidaPantallaForcada.isValid())
        return MidaPantallaForcada;
    QScreen* s = QGuiApplication::primaryScreen();
    // The main window is recognised by its class name, so its header is not needed here. On a
    // machine with several monitors this picks the one where the main window is.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("TZ72MainF") && w->screen()) {
            s = w->screen();
            break;
        }
    return s ? s->size() : QSize(1024, 768);
}

// True in the three design modes. In design, panels show samples instead of lists, hidden panels
// stay visible so they can be edited, and FormCreate loads no data.
bool TVQTPTA::EsDisseny() const
{
    return ModusTPT == moTactilDisseny || ModusTPT == moDispositiuMobilHoritzontalDisseny ||
           ModusTPT == moDispositiuMobilVerticalDisseny;
}

namespace {

// One stock picture drawn in a 32 x 32 cell in the colour given.
void DibuixaImatgeBoto(QPainter& p, tImatgeBotonsTPT parTipus, const QColor& c)
{
    p.setPen(QPen(c, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Fills a triangle 10 wide and 16 high whose left side is at x, and then empties the brush
    // again, because the outlines drawn after it rely on having no fill.
    const auto fletxa = [&](bool dreta, double x) {
        QPolygonF t;
        if (dreta)
            t << QPointF(x, 8) << QPointF(x + 10, 16) << QPointF(x, 24);
        else
            t << QPointF(x + 10, 8) << QPointF(x, 16) << QPointF(x + 10, 24);
        p.setBrush(c);
        p.drawPolygon(t);
        p.setBrush(Qt::NoBrush);
    };
    // The same for up and down: 20 wide and 10 high, with its top at y.
    const auto vertical = [&](bool amunt, double y) {
        QPolygonF t;
        if (amunt)
            t << QPointF(6, y + 10) << QPointF(16, y) << QPointF(26, y + 10);
        else
            t << QPointF(6, y) << QPointF(16, y + 10) << QPointF(26, y);
        p.setBrush(c);
        p.drawPolygon(t);
        p.setBrush(Qt::NoBrush);
    };
    switch (parTipus) {
    case tTPT_Aceptar: p.drawPolyline(QPolygonF{QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}); break;
    case tTPT_Cancelar:
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case tTPT_Esborrar:
        p.drawRect(QRectF(9, 10, 14, 16));
        p.drawLine(QPointF(6, 8), QPointF(26, 8));
        p.drawLine(QPointF(13, 5), QPointF(19, 5));
        break;
    case tTPT_Retrocedir:
        p.drawPolygon(QPolygonF{QPointF(4, 16), QPointF(11, 8), QPointF(28, 8), QPointF(28, 24), QPointF(11, 24)});
        p.drawLine(QPointF(15, 12), QPointF(23, 20));
        p.drawLine(QPointF(23, 12), QPointF(15, 20));
        break;
    case tTPT_Inici:
    case tTPT_Primer:
        p.drawLine(QPointF(7, 8), QPointF(7, 24));
        fletxa(false, 10);
        // The second triangle tells the two kinds apart: one spans x 10 to 20 and the other 19 to
        // 29, which still fits the 32 pixel cell.
        if (parTipus == tTPT_Primer)
            fletxa(false, 19);
        break;
    case tTPT_Final:
    case tTPT_Ultim:
        p.drawLine(QPointF(25, 8), QPointF(25, 24));
        fletxa(true, 12);
        if (parTipus == tTPT_Ultim)
            fletxa(true, 3);
        break;
    case tTPT_Anterior: fletxa(false, 10); break;
    case tTPT_Seguent: fletxa(true, 12); break;
    case tTPT_Deshacer:
        // Qt measures arc angles in sixteenths of a degree, and a negative span runs clockwise:
        // this one starts at the top and turns 250 degrees.
        p.drawArc(QRectF(8, 8, 18, 16), 90 * 16, -250 * 16);
        fletxa(false, 4);
        break;
    case tTPT_Imprimir:
        p.drawRect(QRectF(5, 13, 22, 10));
        p.drawRect(QRectF(10, 5, 12, 8));
        p.drawRect(QRectF(10, 20, 12, 8));
        break;
    case tTPT_Arriba: vertical(true, 10); break;
    case tTPT_Abajo: vertical(false, 12); break;
    case tTPT_Buscar:
        p.drawEllipse(QRectF(6, 6, 14, 14));
        p.drawLine(QPointF(18, 18), QPointF(27, 27));
        break;
    case tTPT_Cobrar:
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 18, QFont::Bold));
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("€"));
        break;
    // Kinds without a drawing leave their cell transparent.
    default: break;
    }
}

}  // namespace

// Draws a stock picture for a button; tTPT_Cap gives a null pixmap, that is, no picture.
QPixmap TVQTPTA::ImatgeBotoTPT(tImatgeBotonsTPT parTipus)
{
    if (parTipus == tTPT_Cap)
        return QPixmap();
    // Indexed by the enum's value, so the colours must keep the order of tImatgeBotonsTPT. A new
    // kind needs its colour here too, or it would get a default, invalid QColor.
    static const QColor colors[kNumImatgesBotonsTPT] = {
        Qt::black,          QColor(0, 130, 0),  QColor(190, 0, 0),  QColor(170, 0, 0), QColor(70, 70, 70),
        QColor(0, 0, 150),  QColor(0, 0, 150),  QColor(0, 0, 150),  QColor(0, 0, 150), QColor(0, 0, 150),
        QColor(0, 0, 150),  QColor(140, 70, 0), QColor(40, 40, 40), QColor(0, 0, 150), QColor(0, 0, 150),
        QColor(60, 60, 60), QColor(0, 120, 0)};
    // Two halves: the enabled look, then the disabled one.
    QPixmap pm(64, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DibuixaImatgeBoto(p, parTipus, colors[parTipus]);
    // Shifts the origin to the right half so that the same cell coordinates draw the disabled
    // look.
    p.translate(32, 0);
    DibuixaImatgeBoto(p, parTipus, QColor(160, 160, 160));
    return pm;
}

void TVQTPTA::PosaImatgeABoto(tZ72BotoTPT* parBoto, tImatgeBotonsTPT parTipus)
{
    // A caption under the picture belongs to the sale window's state; whoever sets the picture
    // takes the button as a plain one.
    if (!parBoto->text().isEmpty() && !parBoto->Glyph().isNull())
        parBoto->setText(QString());
    // Tag2 remembers the kind last set and saves drawing it again. It comes after the caption is
    // cleared, so a button that keeps its picture still loses the caption. Code that changes the
    // glyph in another way must keep Tag2 in step, or a later call would wrongly stop here.
    if (parBoto->Tag2 == int(parTipus))
        return;
    parBoto->SetGlyph(ImatgeBotoTPT(parTipus));
    parBoto->Tag2 = int(parTipus);
}

// Maps a panel constant to its widget, in one place for the configuration, layout and lookup
// methods. Numbers not listed, tpDisplay among them, give the display panel.
QWidget* TVQTPTA::Panell(int parPanell) const
{
    switch (parPanell) {
    case tpNumeros: return PanelNumeros;
    case tpBotones: return PanelBotones;
    case tpProcesos: return PanelProcesos;
    case tpVendedores: return PanelVendedores;
    case tpArticulos: return PanelArticulos;
    case tpSecciones: return PanelSecciones;
    case tpDetalle: return PanelDetalle;
    default: return PanelDisplay;
    }
}

// Copies the panels' present position, size and stacking back into the configuration, the reverse
// of AdaptaFinestraSegonsDatosConfiguracion.
void TVQTPTA::OmpleDatosConfiguracionDePanellsFinestra()
{
    // Collected beforehand because the parent may have children that are not panels, and those
    // must not count in the stacking number.
    QList<QObject*> panells;
    for (int k = 0; k <= tpDisplay; ++k)
        panells << Panell(k);
    for (int k = 0; k <= tpDisplay; ++k) {
        QWidget* p = Panell(k);
        if (!p)
            continue;
        tTPTDatosPanel& d = DatosConfiguracion.Panells[k];
        d.Left = p->x();
        d.Top = p->y();
        d.Width = p->width();
        d.Height = p->height();
        // Stacking: how many of the panels lie behind it (a parent's children run back to front).
        int n = 0;
        if (QWidget* pare = p->parentWidget())
            for (QObject* o : pare->children()) {
                if (o == p)
                    break;
                if (panells.contains(o))
                    ++n;
            }
        // A panel with two other panels before it among its siblings gets 2. Raising the panels
        // from the lowest number up restores the same stacking.
        d.nFrontBack = n;
    }
}

// Finds the configuration entry that belongs to a panel. The pointer leads into DatosConfiguracion
// itself, so writing through it changes the live settings. The loop stops before the display
// panel, which is also the answer for an unknown widget.
tTPTDatosPanel* TVQTPTA::DonaDatosPanel(QWidget* parPanell)
{
    for (int k = 0; k < tpDisplay; ++k)
        if (Panell(k) == parPanell)
            return &DatosConfiguracion.Panells[k];
    return &DatosConfiguracion.Panells[tpDisplay];
}

// Sets the window up in a fixed order: widgets, model, configuration, columns, geometry, data,
// pictures and colours. Most steps read what an earlier one left, so moving one needs care.
void TVQTPTA::FormCreate()
{
    TZ72FinestraF::FormCreate();
    setObjectName(QStringLiteral("TVQTPT"));
    setWindowTitle(T(55461));
    setWindowFlag(Qt::FramelessWindowHint);
    PanellCentral = new QWidget(this);
    PanellCentral->setObjectName(QStringLiteral("PanellCentral"));
    PanellCentral->setAutoFillBackground(true);
    // The panels share one parent, which the stacking logic depends on: raise() orders siblings
    // only.
    const auto panell = [this](const char* nom) {
        auto* w = new QWidget(PanellCentral);
        w->setObjectName(QLatin1String(nom));
        return w;
    };
    PanelNumeros = panell("PanelNumeros");
    PanelBotones = panell("PanelBotones");
    PanelProcesos = panell("PanelProcesos");
    // The table name given here decides which lists the box paints and which indexes it uses.
    PanelVendedores = new tTPTPaintBox(this, QStringLiteral("KDVEN"), PanellCentral);
    PanelVendedores->setObjectName(QStringLiteral("PanelVendedores"));
    PanelArticulos = new tTPTPaintBox(this, QStringLiteral("KDART"), PanellCentral);
    PanelArticulos->setObjectName(QStringLiteral("PanelArticulos"));
    PanelSecciones = new tTPTPaintBox(this, QStringLiteral("KDSEC"), PanellCentral);
    PanelSecciones->setObjectName(QStringLiteral("PanelSecciones"));
    PanelDetalle = panell("PanelDetalle");
    PanelDisplay = panell("PanelDisplay");
    PanelDisplay->setAutoFillBackground(true);

    // Keypad: "0".."9", the decimal key and the minus key.
    for (int k = 0; k < 12; ++k) {
        // The position in BotonsNumeros is fixed: 0 to 9 are the digits, 10 the decimal key and 11
        // the minus key. ColocaTeclat finds the buttons by these indexes.
        auto* b = new tZ72BotoTPT(PanelNumeros);
        const QString text = k < 10 ? QString::number(k) : k == 10 ? QString(DonaSeparadorDecimal()) : QStringLiteral("-");
        b->setObjectName(k < 10 ? QStringLiteral("Boto%1").arg(k) : k == 10 ? QStringLiteral("BotoPunt") : QStringLiteral("BotoMenys"));
        b->setText(text);
        connect(b, &QAbstractButton::clicked, this, [this, b] { BotoClick(b); });
        BotonsNumeros << b;
    }
    const auto nav = [this](const char* nom) {
        auto* b = new tZ72BotoTPT(PanelBotones);
        b->setObjectName(QLatin1String(nom));
        connect(b, &QAbstractButton::clicked, this, [this, b] { BotoClick(b); });
        return b;
    };
    BotoAnteriorReg = nav("BotoAnteriorReg");
    BotoSeguentReg = nav("BotoSeguentReg");
    BotoBuscar = nav("BotoBuscar");
    BotoSalir = nav("BotoSalir");
    BotoINI = nav("BotoINI");
    BotoFIN = nav("BotoFIN");
    BotoAceptar = nav("BotoAceptar");
    const auto proc = [this](const char* nom, int tag) {
        auto* b = new tZ72Boto2LinTPT(PanelProcesos);
        b->setObjectName(QLatin1String(nom));
        // The tag does double duty as the button's identity and as the number of its caption.
        b->Tag = tag;
        b->SetCaption2Lin(T(tag));
        connect(b, &QAbstractButton::clicked, this, [this, b] { BotoClick(b); });
        return b;
    };
    Boto2LinA = proc("Boto2LinA", 55413);
    Boto2LinB = proc("Boto2LinB", 55414);
    Boto2LinC = proc("Boto2LinC", 55415);
    Boto2LinD = proc("Boto2LinD", 55416);

    // Detail: header fields, grid and foot.
    PanelDetalleCentratge = new QWidget(PanelDetalle);
    PanelDetalleCentratge->setObjectName(QStringLiteral("PanelDetalleCentratge"));
    NomTipusDocument = new QLabel(PanelDetalleCentratge);
    NomTipusDocument->setObjectName(QStringLiteral("NomTipusDocument"));
    NomTipusDocument->setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    LNumeroTaula = new QLabel(T(55428), PanelDetalleCentratge);
    LNumeroTaula->setObjectName(QStringLiteral("LNumeroTaula"));
    EditNumeroTaula = new QLineEdit(PanelDetalleCentratge);
    EditNumeroTaula->setObjectName(QStringLiteral("EditNumeroTaula"));
    EditNumeroTaula->setMaxLength(3);
    // Together with the length limit this keeps typed table numbers to three digits, 0 to 999.
    EditNumeroTaula->setValidator(new QIntValidator(0, 999, EditNumeroTaula));
    LPersonas = new QLabel(T(55429), PanelDetalleCentratge);
    LPersonas->setObjectName(QStringLiteral("LPersonas"));
    EditPersones = new QLineEdit(PanelDetalleCentratge);
    EditPersones->setObjectName(QStringLiteral("EditPersones"));
    EditPersones->setMaxLength(3);
    EditPersones->setValidator(new QIntValidator(0, 999, EditPersones));
    for (QLineEdit* e : {EditNumeroTaula, EditPersones})
        e->setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    TexteEstatTaula = new QLabel(PanelDetalleCentratge);
    TexteEstatTaula->setObjectName(QStringLiteral("TexteEstatTaula"));
    TexteEstatTaula->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10, QFont::Bold));
    TexteEstatTaula->setAutoFillBackground(true);
    TexteEstatTaula->setAlignment(Qt::AlignCenter);
    TexteNomClient = new QLabel(PanelDetalleCentratge);
    TexteNomClient->setObjectName(QStringLiteral("TexteNomClient"));
    TexteNomClient->hide();
    Reixa = new tTPTReixa(PanelDetalleCentratge);
    PeuReixa = new tTPTPeu(PanelDetalleCentratge);
    DisplayLinia1 = new QLabel(PanelDisplay);
    DisplayLinia1->setObjectName(QStringLiteral("DisplayLinia1"));
    DisplayLinia2 = new QLabel(PanelDisplay);
    DisplayLinia2->setObjectName(QStringLiteral("DisplayLinia2"));
    for (QLabel* l : {DisplayLinia1, DisplayLinia2})
        l->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 16, QFont::Bold));

    // The sale document model on this grid and foot.
    Dades = new tVQTPC_Dades(this);
    // The model writes to this grid and foot directly, so both must be created before it is put to
    // use.
    Dades->Reixa = Reixa;
    Dades->PeuReixa = PeuReixa;
    Dades->EstilPeu = epPeuPlats;
    Dades->fModus = ModusTPT;
    Dades->ImpressoraTPVActivada = true;
    // Without a session, or with a blank company number, the window still opens but the model's
    // tables stay closed.
    if (ExisteixGLOB() && GLOB().ThreadPrincipal && !GLOB().ThreadPrincipal->NumEmpresa().trimmed().isEmpty())
        Dades->ObraTaules();
    Dades->DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    Dades->DadesEmpresa.Idioma = 0;

    const QSize pantalla = MidaPantallaTPT();
    resize(pantalla);
    // A configuration user set beforehand takes precedence over the session's user; with neither,
    // the name is empty.
    const QString usuari = !UsuariConfiguracioTPT.isEmpty()
                               ? UsuariConfiguracioTPT
                               : (ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->LUsuari() : QString());
    // The layout is chosen by user, mode and screen size together, which is why fModus and
    // pantalla must be settled first.
    DatosConfiguracion.LlegeixConfiguracio(usuari, Dades->fModus, pantalla.width(), pantalla.height());
    if (DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat) {
        // With a preassigned seller the first one is active from the start; -1 below means that
        // nobody has been chosen yet.
        IndexVenedorActiu = 1;
        Dades->VenedorPreasignat = true;
    } else {
        IndexVenedorActiu = -1;
        Dades->VenedorPreasignat = false;
    }
    // Comes before the layout because it sets Cols and the grid's width, and ColocaDetall centres
    // the detail by that width.
    SetMostrantColumnaDescompte(DatosConfiguracion.DatosPanelDetalle().MostarDescompte);
    AdaptaFinestraSegonsDatosConfiguracion();
    if (!EsDisseny())
        CarregaDadesPanells();
    PosaImatgeABoto(BotoAceptar, tTPT_Aceptar);
    PosaImatgeABoto(BotoSalir, tTPT_Cancelar);
    PosaImatgeABoto(BotoSeguentReg, tTPT_Ultim);
    PosaImatgeABoto(BotoFIN, tTPT_Final);
    PosaImatgeABoto(BotoAnteriorReg, tTPT_Primer);
    PosaImatgeABoto(BotoBuscar, tTPT_Buscar);
    PosaImatgeABoto(BotoINI, tTPT_Deshacer);
    AdaptaPeuReixaSegonsEstilPeu();
    CanviaColors();
    PosaNomDocument();
}

// Fills Llistes for the three paint boxes and starts loading their pictures in the background.
// Without a session it leaves everything as it is.
void TVQTPTA::CarregaDadesPanells()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    // Button sizes are derived from the boxes, so a box configured with no width or height is
    // first given at least one pixel.
    for (tTPTPaintBox* pb : {PanelSecciones, PanelArticulos, PanelVendedores})
        pb->resize(std::max(1, pb->width()), std::max(1, pb->height()));
    tTPTParametresCarrega par;
    par.MidaSeccions = PanelSecciones->MidaBoto();
    par.MidaArticles = PanelArticulos->MidaBoto();
    par.MidaVenedors = PanelVendedores->MidaBoto();
    tTPTDatosPanel& ven = DatosConfiguracion.DatosPanelVendedores();
    // Payment methods share the sellers box but use its alternative grid, so their button size is
    // measured with the flag on. It must be off again before anything else reads this entry.
    ven.fUsarConfig2FilasColumnas = true;
    par.MidaMedCob = PanelVendedores->MidaBoto();
    ven.fUsarConfig2FilasColumnas = false;
    par.OrdreArticles = DatosConfiguracion.DatosPanelArticulos().OrdenPresentacion;
    par.OrdreSeccions = DatosConfiguracion.DatosPanelSecciones().OrdenPresentacion;
    par.OrdreVenedors = ven.OrdenPresentacion;
    // Holding Alt while the data is loaded asks for the picture cache to be cleared.
    par.EsborraCache = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    par.TextCapcaleraObservacions = T(55419);
    QImage euro(par.MidaMedCob.isValid() ? par.MidaMedCob : QSize(40, 40), QImage::Format_RGB32);
    euro.fill(QColor(255, 230, 120));
    {
        // The inner block ends the painter before the finished picture is handed on.
        QPainter p(&euro);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), std::max(8, euro.height() / 2), QFont::Bold));
        p.setPen(QColor(0, 90, 0));
        p.drawText(euro.rect(), Qt::AlignCenter, QStringLiteral("€"));
    }
    par.ImatgeEuro = euro;
    // An earlier loader must be gone before the lists are refilled, since its callback would put
    // pictures of the old lists into the new ones.
    CarregadorImatges.reset();
    ::CarregaLlistesPanells(*GLOB().ThreadPrincipal, par, Llistes);
    // The panels show their captions now; each picture is painted when it comes in.
    if (!Llistes.ImatgesPendents.isEmpty()) {
        // The callback changes Llistes, which paintEvent reads, and calls QWidget::update, which
        // Qt allows in the GUI thread alone. Keep it free of work that could hold up painting.
        CarregadorImatges = std::make_unique<tTPTCarregadorImatges>(
            *GLOB().ThreadPrincipal, Llistes.ImatgesPendents, [this](const QList<tTPTImatgeFeta>& parFetes) {
                for (const tTPTImatgeFeta& f : parFetes)
                    AplicaImatgePanell(Llistes, f);
                for (tTPTPaintBox* pb : {PanelSecciones, PanelArticulos, PanelVendedores})
                    pb->update();
            });
        // Low priority lets touches and painting go ahead of the pictures.
        CarregadorImatges->start(QThread::LowPriority);
    }
    CalMostrarFinestraPSW = Llistes.CalMostrarFinestraPSW;
    // Starts the articles at the first one of the first section shown. The list holds texts: "13"
    // gives 13, while an empty one converts to 0 and is raised to 1. If the section has no place
    // before the last entry, the position stays as it was.
    if (FPrimeraSeccioMostrada < Llistes.SeccionsPrimerArticle.size() - 1)
        FPrimerArticleMostrat = std::max(1, Llistes.SeccionsPrimerArticle.value(FPrimeraSeccioMostrada).toInt());
    for (tTPTPaintBox* pb : {PanelSecciones, PanelArticulos, PanelVendedores})
        pb->update();
}

void TVQTPTA::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    // The check covers resize events that arrive before FormCreate has made the central panel.
    if (PanellCentral)
        PanellCentral->setGeometry(rect());
}

// Applies the stored configuration to the panels in two passes: first geometry, layout, visibility
// and fonts of each one, then the stacking, which needs no particular order in the first pass.
void TVQTPTA::AdaptaFinestraSegonsDatosConfiguracion()
{
    for (int k = 0; k < kTPTNumPanells; ++k) {
        const tTPTDatosPanel& d = DatosConfiguracion.Panells[k];
        QWidget* w = Panell(k);
        if (k == tpProcesos)
            CreaBotonsExtra(d.BotonesExtra);
        w->setGeometry(d.Left, d.Top, d.Width, d.Height);
        ActualitzaFilesColumnes(w);
        ActualitzaVisibilitat(w);
        ActualitzaFont(w);
    }
    // Raising in ascending order leaves the panel with the highest number in front. The numbers
    // are expected to differ: for each value the first panel found is raised and the search stops.
    for (int v = 0; v <= 20; ++v)
        for (int k = 0; k < kTPTNumPanells; ++k)
            if (DatosConfiguracion.Panells[k].nFrontBack == v) {
                Panell(k)->raise();
                break;
            }
}

// Places what a panel contains after its size or its rows and columns change. The three paint
// boxes have no children to place; they work out their grid on each paint, so a repaint is enough.
void TVQTPTA::ActualitzaFilesColumnes(QWidget* w)
{
    if (w == PanelNumeros)
        ColocaTeclat();
    else if (w == PanelBotones)
        ColocaBotons();
    else if (w == PanelProcesos)
        ColocaProcessos();
    else if (w == PanelDetalle)
        ColocaDetall();
    else if (w == PanelDisplay) {
        // Each line gets half the panel less a margin: at a height of 80 the first runs from 4 to
        // 40 and the second from 40 to 76.
        DisplayLinia1->setGeometry(8, 4, w->width() - 16, w->height() / 2 - 4);
        DisplayLinia2->setGeometry(8, w->height() / 2, w->width() - 16, w->height() / 2 - 4);
    } else
        w->update();
}

void TVQTPTA::ActualitzaVisibilitat(QWidget* w)
{
    const tTPTDatosPanel& d = *DonaDatosPanel(w);
    // With neither of its two options on, the display has nothing to show and is hidden even in
    // design; other panels stay visible there whatever their setting.
    if (w == PanelDisplay && !d.DescripcionVisible && !d.ImagenVisible) {
        w->hide();
        return;
    }
    w->setVisible(EsDisseny() || d.Visible);
}

void TVQTPTA::ActualitzaFont(QWidget* w)
{
    const tTPTDatosPanel& d = *DonaDatosPanel(w);
    if (w == PanelNumeros) {
        for (tZ72BotoTPT* b : BotonsNumeros)
            b->setFont(FontTPT(d.FontName, d.FontSize, d.FontStyles));
    } else if (w == PanelProcesos) {
        // Searching by type reaches the fixed buttons and the extra ones alike.
        for (tZ72Boto2LinTPT* b : w->findChildren<tZ72Boto2LinTPT*>())
            b->setFont(FontTPT(d.FontName, d.FontSize, d.FontStyles));
    } else {
        // The paint boxes read their fonts from the configuration while painting.
        w->update();
    }
}

// Places the twelve keys. The key order and the rectangles come from the same column setting and
// panel size, so entry k of one belongs to entry k of the other.
void TVQTPTA::ColocaTeclat()
{
    const tTPTDatosPanel& d = DatosConfiguracion.DatosPanelNumeros();
    const int c = ColumnesTecladoNumeric(d.Columnas, PanelNumeros->width(), PanelNumeros->height());
    const QStringList ordre = OrdreTecladoNumeric(c);
    const QList<QRect> rs = RectanglesTecladoNumeric(d.Columnas, PanelNumeros->width(), PanelNumeros->height());
    for (int k = 0; k < 12; ++k) {
        const QString t = ordre[k];
        // Translates a key's mark into its index in BotonsNumeros: "7" is 7, "-" is 11. The comma
        // stands for the decimal key whatever separator the key shows.
        const int index = t == QLatin1String(",") ? 10 : t == QLatin1String("-") ? 11 : t.toInt();
        BotonsNumeros[index]->setGeometry(rs[k]);
    }
}

void TVQTPTA::ColocaBotons()
{
    const QList<QRect> rs = RectanglesBotonsNavegacio(DatosConfiguracion.DatosPanelBotones().Columnas,
                                                      PanelBotones->width(), PanelBotones->height());
    // This order decides which rectangle each key gets; changing it moves the keys on the screen.
    const tZ72BotoTPT* ordre[7] = {BotoAnteriorReg, BotoSeguentReg, BotoBuscar, BotoSalir, BotoINI, BotoFIN, BotoAceptar};
    for (int k = 0; k < 7; ++k)
        const_cast<tZ72BotoTPT*>(ordre[k])->setGeometry(rs[k]);
}

void TVQTPTA::ColocaProcessos()
{
    QList<tZ72Boto2LinTPT*> botons{Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD};
    // The fixed buttons come first and the extra ones follow in configuration order; with three
    // extra ones, seven rectangles are requested.
    botons += BotonsExtraPanelProcessos;
    const QList<QRect> rs = RectanglesBotonsProcessos(int(botons.size()), DatosConfiguracion.DatosPanelProcesos().Columnas,
                                                      PanelProcesos->width(), PanelProcesos->height());
    for (int k = 0; k < botons.size(); ++k)
        botons[k]->setGeometry(rs[k]);
}

void TVQTPTA::ColocaDetall()
{
    // Until the grid has a width, the one without the discount column is used, the same 482 as in
    // SetMostrantColumnaDescompte.
    const int ample = Reixa->width() > 0 ? Reixa->width() : 482;
    const int h = PanelDetalle->height();
    // Centres the detail in its panel: at 600 pixels wide, the 482 pixel block starts at 59.
    PanelDetalleCentratge->setGeometry((PanelDetalle->width() - ample) / 2, 0, ample, h);
    NomTipusDocument->setGeometry(0, 2, 150, 26);
    LNumeroTaula->setGeometry(155, 6, 45, 20);
    EditNumeroTaula->setGeometry(200, 2, 50, 28);
    LPersonas->setGeometry(256, 6, 70, 20);
    EditPersones->setGeometry(326, 2, 45, 28);
    TexteEstatTaula->setGeometry(376, 2, ample - 376, 28);
    const int peu = 44;
    // The grid takes the height left between header and foot, but at least 40 pixels. At h = 400
    // it gets 322 and ends where the foot begins.
    Reixa->setGeometry(0, 34, ample, std::max(40, h - 34 - peu));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to start just below it.
    PeuReixa->setGeometry(0, Reixa->geometry().bottom() + 1, ample, peu);
    // The foot's separators follow the grid's width and columns, so they are placed again after
    // any change here.
    AdaptaPeuReixaSegonsEstilPeu();
}

// Replaces the extra process buttons with one for each letter of the configuration. The old ones
// are deleted at once, so it must not be called from the click of one of them.
void TVQTPTA::CreaBotonsExtra(const QString& parLletres)
{
    qDeleteAll(BotonsExtraPanelProcessos);
    BotonsExtraPanelProcessos.clear();
    for (const QChar l : parLletres) {
        auto* b = new tZ72Boto2LinTPT(PanelProcesos);
        // The letter is turned into a text number, which serves as tag and caption as with the
        // fixed buttons.
        b->Tag = DonaTextBotoExtra(QString(l), 1);
        b->setObjectName(QStringLiteral("BotoExtra") + l);
        b->SetCaption2Lin(T(b->Tag));
        if (l == QLatin1Char('E'))
            b->NumColor = Dades && Dades->ImpressoraTPVActivada ? 2 : 1;
        connect(b, &QAbstractButton::clicked, this, [this, b] { BotoClick(b); });
        // Qt keeps a child hidden when it is added to a parent that is already visible, so a
        // rebuild after opening needs this call.
        b->show();
        BotonsExtraPanelProcessos << b;
    }
    ColocaProcessos();
}

// Switches the sellers box between sellers and payment methods. Nothing is reloaded: the box reads
// this flag when it paints and when it is touched.
void TVQTPTA::SetMostrantMitjansCobrament(bool parValor)
{
    if (parValor == fMostrantMitjansCobrament)
        return;
    fMostrantMitjansCobrament = parValor;
    PanelVendedores->update();
}

// Switches the articles box between a section's articles and its observations, which are read from
// the same lists at another starting position. An unchanged value leaves the current page alone.
void TVQTPTA::SetTPTMostrantObservacionsiSuplements(bool parValor)
{
    if (parValor == fTPTMostrantObservacionsiSuplements)
        return;
    fTPTMostrantObservacionsiSuplements = parValor;
    if (parValor) {
        // A section without an entry converts to 0 and is raised to 1, the lowest starting
        // position.
        FPrimerArticleMostrat = std::max(1, Llistes.SeccionsPrimeraObservacio.value(IndexSeccioActiu).toInt());
    } else {
        // On leaving, the section noted before is made active again: if 2 was noted and 5 is
        // active, 2 comes back. A value of -1 means none was noted.
        if (fSeccioAnterioraMostrarObservacionsiSuplements >= 0 &&
            fSeccioAnterioraMostrarObservacionsiSuplements != IndexSeccioActiu) {
            IndexSeccioActiu = fSeccioAnterioraMostrarObservacionsiSuplements;
            PanelSecciones->update();
        }
        // Cleared so that a later switch does not return to an old section. The next line must
        // follow the change of IndexSeccioActiu, as it looks up that section's first article.
        fSeccioAnterioraMostrarObservacionsiSuplements = -1;
        FPrimerArticleMostrat = std::max(1, Llistes.SeccionsPrimerArticle.value(IndexSeccioActiu).toInt());
    }
    PanelArticulos->update();
}

// Sets up the grid's columns with or without the discount column. An equal value does not stop it,
// because the first call from FormCreate must do the whole job either way.
void TVQTPTA::SetMostrantColumnaDescompte(bool parValor)
{
    fMostrantColumnaDescompte = parValor;
    Cols = ColumnesTPT(parValor);
    // The visible columns add up to 78 + 187 + 92 + 122 = 479 pixels, or 506 with the 27 of the
    // discount, which leaves 3 spare in both cases. Changing a column width below means changing
    // these totals.
    const int ample = parValor ? 509 : 482;
    Reixa->setFixedWidth(ample);
    PanelDetalleCentratge->resize(ample, PanelDetalleCentratge->height());
    PeuReixa->resize(ample, PeuReixa->height());
    const QStringList titols{T(55421), T(55422), T(55423), T(55424), T(55436)};
    // Starts by hiding everything, so the columns that only carry data for the model stay out of
    // sight and the previous choice leaves no column behind.
    for (int c = 0; c < Reixa->columnCount(); ++c)
        Reixa->setColumnHidden(c, true);
    const auto mostra = [this](int col, const QString& titol, int amplada) {
        Reixa->setColumnHidden(col, false);
        Reixa->setHorizontalHeaderItem(col, new QTableWidgetItem(titol));
        Reixa->setColumnWidth(col, amplada);
    };
    mostra(Cols.Codi, titols[0], 78);
    mostra(Cols.Descripcio, titols[1], 187);
    mostra(Cols.Quantitat, titols[2], 92);
    mostra(Cols.Preu, titols[3], 122);
    if (parValor)
        mostra(Cols.DTO, titols[4], 27);
    // The model addresses the grid's columns by these indexes.
    if (Dades) {
        // Column numbers shift with the discount column, so the model's copies must change
        // together with Cols; otherwise it would write values into the wrong cells.
        tVQTPC_Dades& m = *Dades;
        m.kColTPVCodi = Cols.Codi, m.kColTPVDescripcio = Cols.Descripcio, m.kColTPVUbicacio = Cols.Ubicacio;
        m.kColTPVIVA = Cols.IVA, m.kColTPVDTO = Cols.DTO, m.kColTPVQuantitat = Cols.Quantitat;
        m.kColTPVPreu = Cols.Preu, m.kColTPVImport = Cols.Import, m.kColTPVSeccio = Cols.Seccio;
        m.kColTPVImpBen = Cols.ImpBen, m.kColTPVImpCom = Cols.ImpCom, m.kColTPVDescripcioAmb_ = Cols.DescripcioAmb_;
        m.kColTPVCodiCompost = Cols.CodiCompost, m.kColTPVPreuComponent = Cols.Preucomponent, m.kColTPVUltim = Cols.Ultim;
    }
    Reixa->setColumnCount(Cols.Ultim + 1);
    AdaptaPeuReixaSegonsEstilPeu();
}

// Arranges the foot for the style in Dades->EstilPeu: course counts and a large total, or sums,
// discount, tax and total. It runs again whenever the grid's width, columns or the style change,
// and redoes everything from scratch.
void TVQTPTA::AdaptaPeuReixaSegonsEstilPeu()
{
    if (!PeuReixa || !Dades)
        return;
    tTPTPeu& p = *PeuReixa;
    p.Separadors.clear();
    const int w = Reixa->width();
    const auto l = [&p](const char* n) { return p.Etiqueta(QLatin1String(n)); };
    if (Dades->EstilPeu == epPeuPlats) {
        for (const char* n : {"LPrimersPlats", "PrimersPlats", "LSegonsPlats", "SegonsPlats"})
            l(n)->show();
        for (const char* n : {"LPeuSumes", "Suma", "LPeuDto", "Dto", "LPeuIVA", "TotIVA"})
            l(n)->hide();
        // With the usual widths and a 482 pixel grid, the separators fall at 78 + 2 = 80 and 482 -
        // 92 - 122 - 4 = 264.
        const int s1 = Reixa->columnWidth(Cols.Codi) + 2;
        const int s2 = w - Reixa->columnWidth(Cols.Quantitat) - Reixa->columnWidth(Cols.Preu) - 4;
        p.Separadors << s1 << s2;
        l("LPrimersPlats")->move(4, 3);
        l("PrimersPlats")->move(s1 - 8 - 24, 3);
        l("LSegonsPlats")->move(4, 22);
        l("SegonsPlats")->move(s1 - 8 - 24, 22);
        QLabel* titol = l("LPeuTotal");
        QFont f = l("LPrimersPlats")->font();
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        titol->setFont(f);
        titol->adjustSize();
        // Removes the right edge that the other style may have left; PosaText would otherwise move
        // the title away from its place.
        titol->setProperty("VoraDreta", QVariant());
        titol->move(s2 + 3, 3);
        titol->show();
        QLabel* cts = l("ImportTotalDecimals");
        cts->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
        cts->setFixedWidth(19 + 8);
        // The decimals have a fixed box at the right margin: 482 - 9 - 27 = 446 is its left side.
        cts->move(w - 9 - cts->width(), 18);
        cts->show();
        cts->setProperty("VoraDreta", QVariant());
        QLabel* tot = l("ImportTotal");
        tot->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
        tot->adjustSize();
        // The whole part ends where the decimals begin, so a growing total spreads to the left and
        // the two parts stay joined.
        tot->setProperty("VoraDreta", cts->x());
        tot->move(cts->x() - tot->width(), 10);
        tot->show();
    } else {
        for (const char* n : {"LPrimersPlats", "PrimersPlats", "LSegonsPlats", "SegonsPlats", "ImportTotalDecimals"})
            l(n)->hide();
        for (int k = 1; k <= 3; ++k)
            p.Separadors << (w / 4) * k + 1;
        const char* parelles[3][2] = {{"LPeuSumes", "Suma"}, {"LPeuDto", "Dto"}, {"LPeuIVA", "TotIVA"}};
        for (int k = 0; k < 3; ++k) {
            QLabel* a = l(parelles[k][0]);
            QLabel* b = l(parelles[k][1]);
            a->show();
            b->show();
            a->move(p.Separadors[k] - 7 - a->width(), 3);
            b->move(p.Separadors[k] - 7 - b->width(), 20);
            // Stored so that later amounts stay 7 pixels left of their separator, at 114 for the
            // first column, however long they are.
            a->setProperty("VoraDreta", p.Separadors[k] - 7);
            b->setProperty("VoraDreta", p.Separadors[k] - 7);
        }
        QLabel* titol = l("LPeuTotal");
        titol->setFont(l("Suma")->font());
        titol->adjustSize();
        titol->setProperty("VoraDreta", w - 9);
        titol->move(w - 9 - titol->width(), 3);
        titol->show();
        QLabel* tot = l("ImportTotal");
        tot->setFont(titol->font());
        tot->adjustSize();
        tot->setProperty("VoraDreta", w - 9);
        tot->move(w - 9 - tot->width(), l("Suma")->y());
        tot->show();
    }
    p.update();
    // Totals are written after the edges are in place, since PosaText positions a label by its
    // stored edge.
    Dades->PeuPosaTotals();
    if (Dades->EstilPeu == epPeuPlats)
        ActualitzaPrimersiSegonsPlats(1);
}

// Shows how many first and second courses the document has and puts in bold the half to which row
// parFila belongs. A negative row stands for no line and skips the count. It does nothing in
// moNormalExecucio.
void TVQTPTA::ActualitzaPrimersiSegonsPlats(int parFila)
{
    if (!Dades || Dades->fModus == moNormalExecucio)
        return;
    const tPlatsTPT plats = parFila >= 0 ? CompteaPlats(*Dades, *Reixa, Cols) : tPlatsTPT{};
    tTPTPeu& p = *PeuReixa;
    // The counts appear when there is a separator line and at least one first course; otherwise
    // the four labels are emptied, which also clears the figures of an earlier document.
    if (Dades->EstilPeu == epPeuPlats && plats.Primers > 0 && plats.Separacio >= 0) {
        p.PosaText(QStringLiteral("LPrimersPlats"), T(51040));
        p.PosaText(QStringLiteral("LSegonsPlats"), T(51041));
        p.PosaText(QStringLiteral("PrimersPlats"), QString::number(plats.Primers));
        p.PosaText(QStringLiteral("SegonsPlats"), QString::number(plats.Segons));
    } else {
        for (const char* n : {"LPrimersPlats", "LSegonsPlats", "PrimersPlats", "SegonsPlats"})
            p.PosaText(QLatin1String(n), QString());
    }
    // With the separator at row 4, rows 0 to 3 count as first courses and row 4 onwards as second
    // ones.
    const bool segons = plats.Separacio >= 0 && parFila >= plats.Separacio;
    for (const char* n : {"LSegonsPlats", "SegonsPlats"}) {
        QFont f = p.Etiqueta(QLatin1String(n))->font();
        f.setBold(segons);
        p.Etiqueta(QLatin1String(n))->setFont(f);
    }
    for (const char* n : {"LPrimersPlats", "PrimersPlats"}) {
        QFont f = p.Etiqueta(QLatin1String(n))->font();
        f.setBold(!segons);
        p.Etiqueta(QLatin1String(n))->setFont(f);
    }
}

// Spreads the colour of the document's state over the state label, display, document name, grid
// and foot, so the till's state can be seen at a glance. Call it after a change of state.
void TVQTPTA::CanviaColors()
{
    if (!Dades)
        return;
    // A counter sale occupies no table: until billed or paid it shows as a counter sale.
    const tEstatDocumentTPV estat = Dades->fEstat() == eTPC_Buit ? etLliure : Dades->EstatMostrat();
    // The counter-sale look is asked for just when the state is free, so a billed or paid counter
    // sale keeps its state's own colour.
    const tColorEstatTPT c = ColorEstatTPT(estat, Dades->VendaMostrador && estat == etLliure);
    TexteEstatTaula->setText(T(c.Text));
    // A pale tone of the same hue for backgrounds: a saturation of 200 becomes 50, at a brightness
    // of 245. A grey has hue -1, which fromHsv accepts.
    const QColor clar = QColor::fromHsv(c.Color.hsvHue(), std::max(0, c.Color.hsvSaturation() / 4), 245);
    QPalette pal = TexteEstatTaula->palette();
    pal.setColor(QPalette::Window, clar);
    pal.setColor(QPalette::WindowText, c.Color);
    TexteEstatTaula->setPalette(pal);
    QPalette pd = PanelDisplay->palette();
    pd.setColor(QPalette::Window, clar);
    PanelDisplay->setPalette(pd);
    QPalette pn = NomTipusDocument->palette();
    pn.setColor(QPalette::WindowText, c.Color);
    NomTipusDocument->setPalette(pn);
    // Kept for cells written from now on; the loop below takes care of those that already exist.
    Reixa->ColorText = c.Color;
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { color: %1; }").arg(c.Color.name()));
    for (int r = 0; r < Reixa->rowCount(); ++r)
        for (int col = 0; col < Reixa->columnCount(); ++col)
            if (QTableWidgetItem* i = Reixa->item(r, col))
                i->setForeground(c.Color);
    PeuReixa->Color = c.Color;
    PeuReixa->update();
    TexteEstatTaula->setVisible(!TexteEstatTaula->text().trimmed().isEmpty());
}

// Shows the document type above the grid. Types other than delivery note and invoice are shown as
// a ticket.
void TVQTPTA::PosaNomDocument()
{
    if (!Dades)
        return;
    switch (Dades->DadesEmpresa.TipusOperacio) {
    case etdTPV_Albara: NomTipusDocument->setText(T(51006)); break;
    case etdTPV_Factura: NomTipusDocument->setText(T(51007)); break;
    default: NomTipusDocument->setText(T(51005)); break;
    }
}

// Toggles the sign in the line edit that has the focus, so the pressed key must leave the focus
// where it is. If the focus is elsewhere, nothing happens.
void TVQTPTA::RebClickBotoDeTPTTeclaMenys()
{
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!e)
        return;
    const QString t = e->text();
    if (t.isEmpty()) {
        // In an empty field the minus goes in as a key press, so the field's own validator decides
        // whether it is accepted.
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        QCoreApplication::sendEvent(e, &ev);
        return;
    }
    const int p = e->cursorPosition();
    const int q = t.indexOf(QLatin1Char('-'));
    if (q < 0) {
        e->setText(QLatin1Char('-') + t);
        // The cursor stays beside the same character: in "12" with the cursor at 2, the text
        // becomes "-12" and the cursor 3. Taking the sign off moves it back by one, but not below
        // 0.
        e->setCursorPosition(p + 1);
    } else {
        e->setText(t.mid(q + 1));
        e->setCursorPosition(std::max(0, p - 1));
    }
}

// The decimal key of the keypad, also for the focused line edit. A number has a single separator,
// so pressing the key again moves the cursor instead of adding another.
void TVQTPTA::RebClickBotoDeTPTTeclaPunt()
{
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!e)
        return;
    const QString sep = QString(DonaSeparadorDecimal());
    const int q = e->text().indexOf(sep);
    if (q < 0) {
        // QLineEdit inserts the event's text, so the key code can stay 0 and any locale's
        // separator works.
        QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, sep.left(1));
        QCoreApplication::sendEvent(e, &ev);
    } else {
        e->deselect();
        // In "12,50" the separator is at 2 and the cursor goes to 3, ready for the decimals.
        e->setCursorPosition(q + 1);
    }
}
