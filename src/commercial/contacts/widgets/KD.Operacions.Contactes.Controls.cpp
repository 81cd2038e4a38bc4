/*
 * Draws agenda tasks and lets the user move, resize, copy and delete them in two widgets: a day
 * planner with one column per day or user, and a month grid of week rows. Each widget keeps its
 * items in a list with the index of the selected one, and derives rectangles from the item times
 * that serve both painting and finding the item under the mouse. A drag holds provisional values
 * until the button is released; the change then goes through Escriptura, and OnCanvi tells the
 * owner. In the month view SetDate has to come before FixaItems, which keeps only items touching
 * the month shown. The helpers at the top make the task marks and the drag data that both widgets
 * share.
 */
#include "KD.Operacions.Contactes.Controls.h"

#include "Z72.Util.System.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QDrag>
#include <QHash>
#include <QKeyEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

const QColor kBlauGris(172, 168, 153);
const QColor kLiniaDies(127, 157, 185);
constexpr const char* kMimeTasca = "application/x-quorva-tasca-crm";
// Each tick flips the lit phase, so a full blink takes two ticks, one second.
constexpr int kMsTimer = 500;

// Marker colours of the templates (0xBBGGRR, red in the low byte).
constexpr TColor kFetVora = 0x008000;
// Read as blue, green, red: blue FF, green FF and red 00 make cyan.
constexpr TColor kFetFons = 0xFFFF00;
constexpr TColor kFetSenyal = 0x800000;
constexpr TColor kAnulVora = 0x000080;
constexpr TColor kAnulSenyal = 0x0000FF;
// Key colour for the background of the templates; RecoloreixMarcaCRM turns it into real
// transparency.
const QColor kTransparent(255, 0, 255);

// A 12x12 mark drawn without smoothing, so that only the given colours appear; pixel (0,0)
// holds the transparent colour.
QImage Marca(const QColor& parFons, const QColor& parVora, const QColor& parSenyal, bool parCreu, bool parOpac)
{
    QImage im(12, 12, QImage::Format_ARGB32);
    // Templates get the key colour around the circle, while a mark used as it stands gets true
    // transparency at once.
    im.fill(parOpac ? kTransparent : QColor(Qt::transparent));
    QPainter p(&im);
    // RecoloreixMarcaCRM looks colours up by exact value, so blended edge pixels would keep their
    // template colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(parVora, 1));
    p.setBrush(parFons);
    p.drawEllipse(QRect(0, 0, 11, 11));
    p.setPen(QPen(parSenyal, 2));
    if (parCreu) {
        p.drawLine(QPoint(4, 4), QPoint(7, 7));
        p.drawLine(QPoint(7, 4), QPoint(4, 7));
    } else {
        p.drawLine(QPoint(3, 6), QPoint(5, 8));
        p.drawLine(QPoint(5, 8), QPoint(8, 3));
    }
    return im;
}

// Within one day the end shows just its time, as in "dd/MM/yy 09:00 - 10:30"; otherwise both ends
// carry their date.
QString Span(const QDateTime& i, const QDateTime& f)
{
    if (i.date() == f.date())
        return i.toString(QStringLiteral("dd/MM/yy HH:mm")) + QStringLiteral(" - ") + f.toString(QStringLiteral("HH:mm"));
    return i.toString(QStringLiteral("dd/MM/yy HH:mm")) + QStringLiteral(" - ") + f.toString(QStringLiteral("dd/MM/yy HH:mm"));
}

}  // namespace

QColor ColorCRM(TColor parColor)
{
    // A system colour (the selection's, the flashing items' lit phase) is the palette's.
    const TColor c = ColorToRGB(parColor);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Makes the mark of one task kind from a template. It maps each template colour to the kind's own
// colour or a shade of it, then replaces the pixels that match exactly; a colour not in the map,
// such as the white fill of the cancelled mark, stays.
QImage RecoloreixMarcaCRM(const QImage& parPlantilla, int parTipus, bool parCancellat)
{
    const TColor tipus = DonaColorTascaCRM(parTipus);
    QHash<QRgb, QRgb> canvis;
    if (parCancellat) {
        canvis.insert(ColorCRM(kAnulVora).rgb(), ColorCRM(EnfosqueixColor(tipus, -100)).rgb());
        canvis.insert(ColorCRM(kAnulSenyal).rgb(), ColorCRM(tipus).rgb());
    } else {
        canvis.insert(ColorCRM(kFetVora).rgb(), ColorCRM(EnfosqueixColor(tipus, -100)).rgb());
        canvis.insert(ColorCRM(kFetFons).rgb(), ColorCRM(EnfosqueixColor(tipus, -200)).rgb());
        canvis.insert(ColorCRM(kFetSenyal).rgb(), ColorCRM(tipus).rgb());
    }
    QImage im = parPlantilla.convertToFormat(QImage::Format_ARGB32);
    // A null image has no pixel (0,0) to read below.
    if (im.isNull())
        return im;
    // The alpha is forced to 255 on both sides of the comparison, because rgb() returns the map's
    // keys with full alpha.
    const QRgb transparent = im.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QRgb px = im.pixel(x, y) | 0xFF000000u;
            // Tested before the map, so the key colour ends up transparent whatever the map holds.
            if (px == transparent)
                im.setPixel(x, y, qRgba(0, 0, 0, 0));
            else if (auto c = canvis.constFind(px); c != canvis.cend())
                im.setPixel(x, y, *c);
        }
    return im;
}

// Cuts the list back to its fixed images. A negative count or a list that is already short changes
// nothing.
void TreuImatgesTasques(QList<QImage>& parImatges, int parNumImatgesInici)
{
    if (parNumImatgesInici >= 0 && parImatges.size() > parNumImatgesInici)
        parImatges.resize(parNumImatgesInici);
}

// Adds the marks of kinds 0 to 9, first the done ones and then the cancelled ones. Earlier marks
// are removed first, so a repeated call replaces them. With three fixed images the done mark of
// kind k is at index 3 + k and the cancelled one at 13 + k: cancelled kind 4 is image 17.
void CreaImatgesTasques(QList<QImage>& parImatges, int parNumImatgesInici)
{
    TreuImatgesTasques(parImatges, parNumImatgesInici);
    // The templates are at indexes 1 and 2; without them there is nothing to recolour.
    if (parImatges.size() < 3)
        return;
    for (int creu = 0; creu < 2; ++creu)
        for (int k = 0; k <= 9; ++k)
            parImatges << RecoloreixMarcaCRM(parImatges.at(creu == 0 ? 1 : 2), k, creu == 1);
}

// Returns 23 images, the three fixed ones and twenty marks. The order matters, because item texts
// refer to images by index.
QList<QImage> ImatgesPlannersCRM(int& parNumImatgesInici)
{
    QList<QImage> r;
    r << Marca(QColor(255, 220, 0), Qt::darkRed, Qt::darkRed, false, false);                      // alarm
    r << Marca(ColorCRM(kFetFons), ColorCRM(kFetVora), ColorCRM(kFetSenyal), false, true);          // done template
    r << Marca(Qt::white, ColorCRM(kAnulVora), ColorCRM(kAnulSenyal), true, true);                  // cancelled template
    // Taken before the marks are added: it is the point at which TreuImatgesTasques cuts the list
    // later.
    parNumImatgesInici = int(r.size());
    CreaImatgesTasques(r, parNumImatgesInici);
    return r;
}

// Changes only the items whose flashing state no longer fits the given time, and returns whether
// there was one, so that callers repaint only when needed.
bool RecalculaParpelleigCRM(QList<tKDPlannerItem>& parItems, const QDateTime& parAra)
{
    bool canvi = false;
    for (tKDPlannerItem& it : parItems)
        if (ItemHaDeParpellejar(it, parAra) != it.Flashing) {
            it.Flashing = !it.Flashing;
            canvi = true;
        }
    return canvi;
}

// The key travels in a private format and the caption as plain text, which other drop targets can
// read. The caller owns the result; here it is handed to a QDrag, which takes it over.
QMimeData* MimeTascaCRM(const tKDPlannerItem& parItem)
{
    auto* m = new QMimeData;
    m->setData(QString::fromLatin1(kMimeTasca), parItem.DBKey.toUtf8());
    m->setText(parItem.CaptionText);
    return m;
}

// Reads back what MimeTascaCRM stored. Null data or data in another format gives an empty key.
QString ClauTascaDeMimeCRM(const QMimeData* parDades)
{
    if (!parDades || !parDades->hasFormat(QString::fromLatin1(kMimeTasca)))
        return {};
    return QString::fromUtf8(parDades->data(QString::fromLatin1(kMimeTasca)));
}

// Paints one item as a gradient, a border and its HTML text, cut to the rectangle. The painter's
// state is restored at the end.
void DibuixaItemCRM(QPainter& p, const QRect& parRect, const tKDPlannerItem& parItem, const QList<QImage>& parImatges,
                    bool parSeleccionat, bool parEnces)
{
    p.save();
    QLinearGradient g(parRect.topLeft(), parRect.bottomLeft());
    // In the lit phase a flashing item shows its track colours even when selected; only the border
    // then tells the selection.
    if (parEnces && parItem.Flashing) {
        g.setColorAt(0, ColorCRM(parItem.TrackColor));
        g.setColorAt(1, ColorCRM(parItem.TrackSelectColor));
    } else {
        g.setColorAt(0, ColorCRM(parSeleccionat ? parItem.SelectColor : parItem.Color));
        g.setColorAt(1, ColorCRM(parSeleccionat ? parItem.SelectColorTo : parItem.ColorTo));
    }
    p.fillRect(parRect, g);
    p.setPen(parSeleccionat ? QPen(Qt::black, 2) : QPen(ColorCRM(EnfosqueixColor(parItem.Color, 60))));
    // drawRect reaches one pixel past the given width and height, hence the reduction.
    p.drawRect(parRect.adjusted(0, 0, -1, -1));
    QTextDocument doc;
    // Registers each image as "idx:N", so that an image source of that form in the HTML finds
    // parImatges[N]. This has to precede the layout of the text.
    for (int i = 0; i < parImatges.size(); ++i)
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("idx:%1").arg(i)), parImatges.at(i));
    doc.setDefaultFont(p.font());
    doc.setDocumentMargin(2);
    doc.setHtml(HtmlItem(parItem));
    // The text wraps at the item's width; what does not fit its height is cut off by the clip
    // below.
    doc.setTextWidth(parRect.width());
    p.translate(parRect.topLeft());
    const QRect clip(0, 0, parRect.width(), parRect.height());
    p.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    // Items have their own background colours, so the text must not follow the system palette.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

// ---- day planner ----

tZ72DBPlanner::tZ72DBPlanner(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(QStringLiteral("DBPlanner"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    fDia = QDate::currentDate();
    // Room for the header and a whole day of slots: 30-minute slots make 24 * 60 / 30 = 48 rows.
    setMinimumHeight(kAltCapcalera + 24 * 60 / fInterval * fAltFranja);
}

// Switches to one column per day, at least one. Schedules and colours belong to column numbers, so
// they are cleared and have to be set again after this call; the items stay as they are.
void tZ72DBPlanner::FixaDies(const QDate& parDia, int parDies)
{
    fMode = tModePlanner::Dies;
    fDia = parDia;
    fDies = qMax(1, parDies);
    fUsuaris.clear();
    fHoraris.clear();
    fColorsPosicions.clear();
    update();
}

// Switches to one column per user, all for the same day. As in FixaDies, schedules and colours
// must be set again afterwards.
void tZ72DBPlanner::FixaUsuaris(const QDate& parDia, const QStringList& parUsuaris)
{
    fMode = tModePlanner::Usuaris;
    fDia = parDia;
    fUsuaris = parUsuaris;
    fHoraris.clear();
    fColorsPosicions.clear();
    update();
}

void tZ72DBPlanner::FixaColorsPosicio(int parPosicio, TColor parNoActiu, TColor parActiu)
{
    if (parPosicio < 0)
        return;
    // Fills the gap with the default pair. Setting position 3 in an empty list appends four
    // entries and then replaces the last.
    while (fColorsPosicions.size() <= parPosicio)
        fColorsPosicions.append({ColorNoActiu, ColorActiu});
    fColorsPosicions[parPosicio] = {parNoActiu, parActiu};
    update();
}

// A position with no colours of its own uses the planner's default.
TColor tZ72DBPlanner::ColorNoActiuPosicio(int parPosicio) const
{
    return parPosicio >= 0 && parPosicio < fColorsPosicions.size() ? fColorsPosicions.at(parPosicio).first : ColorNoActiu;
}

TColor tZ72DBPlanner::ColorActiuPosicio(int parPosicio) const
{
    return parPosicio >= 0 && parPosicio < fColorsPosicions.size() ? fColorsPosicions.at(parPosicio).second : ColorActiu;
}

void tZ72DBPlanner::FixaHoraris(const QList<tKDHorariDiaCRM>& parHoraris)
{
    fHoraris = parHoraris;
    update();
}

void tZ72DBPlanner::FixaInterval(int parMinuts)
{
    // The interval is a divisor throughout the planner, so zero or a negative value becomes 30.
    fInterval = parMinuts > 0 ? parMinuts : 30;
    setMinimumHeight(kAltCapcalera + 24 * 60 / fInterval * fAltFranja);
    updateGeometry();
    update();
}

void tZ72DBPlanner::FixaAltFranja(int parAlt)
{
    // HoraDeY divides by the slot height, so it must not drop below one pixel.
    fAltFranja = qMax(1, parAlt);
    setMinimumHeight(kAltCapcalera + 24 * 60 / fInterval * fAltFranja);
    updateGeometry();
    update();
    ComprovaItemsOcults();
}

void tZ72DBPlanner::FixaItems(const QList<tKDPlannerItem>& parItems)
{
    fItems = parItems;
    // The old index would point into another list. A drag still in progress then ends without
    // effect, since mouseReleaseEvent finds no selected item.
    fSeleccionat = -1;
    update();
    ComprovaItemsOcults();
}

// Gives the user of a column, or an empty string in day mode or for a position without a user.
QString tZ72DBPlanner::DBPlanner_UsuariActiu(int parPosicio) const
{
    return fMode == tModePlanner::Usuaris ? fUsuaris.value(parPosicio) : QString();
}

void tZ72DBPlanner::SeleccionaItem(int parIndex)
{
    // An index outside the list clears the selection.
    fSeleccionat = parIndex >= 0 && parIndex < fItems.size() ? parIndex : -1;
    update();
}

QSize tZ72DBPlanner::sizeHint() const
{
    // Suggests 120 pixels per position and the full height of the day. PrintTo also takes this
    // height as the one to fit on the page.
    return {kAmpleBarra + 120 * qMax(1, Posicions()) + AmpleFinal(), kAltCapcalera + (24 * 60 / fInterval) * fAltFranja};
}

int tZ72DBPlanner::AmplePosicio(int parAmple) const
{
    // Shares out what the hour bar and the final strip leave, with at least 20 pixels per
    // position. The inner qMax avoids a division by zero when there are no positions.
    return qMax(20, (parAmple - kAmpleBarra - AmpleFinal()) / qMax(1, Posicions()));
}

void tZ72DBPlanner::FixaCapcaleraNavegable(bool parNavegable)
{
    if (fNavegable == parNavegable)
        return;
    fNavegable = parNavegable;
    updateGeometry();
    update();
}

// Numbers the parts of the header: 0 is the corner, 1 to Posicions() the columns, and the next
// number the strip that moves on. With seven days the strip is section 8. Outside the header the
// result is -1.
int tZ72DBPlanner::SeccioCapcalera(const QPoint& parPunt) const
{
    // The header is drawn at the top of what is scrolled into view, so it is looked for there and
    // not at y 0.
    const int yCap = ZonaVisible().top();
    if (parPunt.y() < yCap || parPunt.y() >= yCap + kAltCapcalera || parPunt.x() < 0 || parPunt.x() >= width())
        return -1;
    if (parPunt.x() < kAmpleBarra)
        return 0;
    const int p = (parPunt.x() - kAmpleBarra) / AmplePosicio(width());
    if (p < Posicions())
        return p + 1;
    // Without the strip, pixels left over by the width division count as the last column.
    return fNavegable ? Posicions() + 1 : Posicions();
}

// Finds the nearest enclosing scroll area and converts its viewport to the planner's coordinates.
// Without one, or when the planner lies outside that viewport, the whole widget counts as visible.
QRect tZ72DBPlanner::ZonaVisible() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<QAbstractScrollArea*>(w)) {
            const QWidget* vista = s->viewport();
            if (!vista->isAncestorOf(this))
                break;
            const QPoint origen = mapFrom(vista, QPoint(0, 0));
            return QRect(origen, vista->size()).intersected(rect());
        }
    return rect();
}

// Tells whether an item lies wholly above or wholly below the part shown; one that is partly
// visible does not count. Items with no column here have an empty rectangle and are passed over.
bool tZ72DBPlanner::ItemsOcults(bool parAmunt) const
{
    const QRect vista = ZonaVisible();
    // The header covers the first row shown.
    const int dalt = vista.top() + kAltCapcalera;
    for (int i = 0; i < fItems.size(); ++i) {
        const QRect r = RectItem(i);
        if (r.isEmpty())
            continue;
        if (parAmunt ? r.bottom() < dalt : r.top() > vista.bottom())
            return true;
    }
    return false;
}

void tZ72DBPlanner::ComprovaItemsOcults()
{
    if (!OnItemsOcults)
        return;
    // Both directions are reported on each check, even when nothing is hidden, so that a mark
    // shown earlier can be taken away.
    OnItemsOcults(true, ItemsOcults(true));
    OnItemsOcults(false, ItemsOcults(false));
}

void tZ72DBPlanner::moveEvent(QMoveEvent* parEvent)
{
    QWidget::moveEvent(parEvent);
    // Inside a scroll area a scroll moves the planner.
    ComprovaItemsOcults();
}

void tZ72DBPlanner::resizeEvent(QResizeEvent* parEvent)
{
    QWidget::resizeEvent(parEvent);
    ComprovaItemsOcults();
}

// In user mode the columns differ by user and share one day.
QDate tZ72DBPlanner::DiaPosicio(int parPosicio) const
{
    return fMode == tModePlanner::Dies ? fDia.addDays(parPosicio) : fDia;
}

// Finds the column by user or by start date. The result is -1 for a user or a start date without a
// column, and RectItemA turns that into an empty rectangle.
int tZ72DBPlanner::PosicioDeItem(const tKDPlannerItem& parItem) const
{
    if (fMode == tModePlanner::Usuaris)
        return int(fUsuaris.indexOf(ObteUsuario_DeItem(parItem)));
    const qint64 d = fDia.daysTo(parItem.ItemRealStartTime.date());
    return d >= 0 && d < fDies ? int(d) : -1;
}

// Gives the middle of the column at the height of the hour. With 30-minute slots 20 pixels high,
// 09:30 is 570 * 20 / 30 = 380 pixels below the header.
QPoint tZ72DBPlanner::Punt(int parPosicio, const QTime& parHora) const
{
    const int ample = AmplePosicio(width());
    const int minuts = parHora.hour() * 60 + parHora.minute();
    return {kAmpleBarra + parPosicio * ample + ample / 2, kAltCapcalera + minuts * fAltFranja / fInterval};
}

// Works out the rectangle for any times and column, so a dragged item can be drawn at its
// provisional place without changing it. parAmple is the width drawn on, which differs on paper.
QRect tZ72DBPlanner::RectItemA(const tKDPlannerItem&, int parPosicio, const QDateTime& parInici,
                               const QDateTime& parFi, int parAmple) const
{
    if (parPosicio < 0)
        return {};
    const QDate dia = DiaPosicio(parPosicio);
    const QDateTime iniciDia(dia, QTime(0, 0));
    const QDateTime fiDia = iniciDia.addDays(1);
    // Only the part inside the column's day is drawn: an item from 22:00 to 02:00 ends at the
    // bottom edge, at midnight.
    const QDateTime i = qMax(parInici, iniciDia);
    const QDateTime f = qMin(parFi, fiDia);
    if (f < i || i >= fiDia)
        return {};
    const int ample = AmplePosicio(parAmple);
    // Multiplies before dividing to keep part slots: 45 minutes at 20 pixels per 30 minutes gives
    // 30 pixels, while dividing first would give 20.
    const int y0 = kAltCapcalera + int(iniciDia.secsTo(i) / 60) * fAltFranja / fInterval;
    const int y1 = kAltCapcalera + int(iniciDia.secsTo(f) / 60) * fAltFranja / fInterval;
    // Two pixels stay free at each side. A short item still gets a full slot of height, so it can
    // be read and clicked.
    return QRect(kAmpleBarra + parPosicio * ample + 2, y0, ample - 4, qMax(fAltFranja, y1 - y0));
}

QRect tZ72DBPlanner::RectItem(int parIndex) const
{
    if (parIndex < 0 || parIndex >= fItems.size())
        return {};
    const tKDPlannerItem& it = fItems.at(parIndex);
    return RectItemA(it, PosicioDeItem(it), it.ItemRealStartTime, it.ItemRealEndTime, width());
}

int tZ72DBPlanner::PosicioDeX(int x) const
{
    const int p = (x - kAmpleBarra) / AmplePosicio(width());
    // Over the hour bar the result is -1; past the last column it stays on the last one.
    return x < kAmpleBarra ? -1 : qBound(0, p, Posicions() - 1);
}

// Turns a height into the start of its slot, or with parAmunt into the end of a slot entered only
// in part. With 30-minute slots of 20 pixels, 45 pixels below the header is 01:00, or 01:30 when
// rounded up. The limit of 23:59 keeps the result a valid time of the same day.
QTime tZ72DBPlanner::HoraDeY(int y, bool parAmunt) const
{
    int franja = (y - kAltCapcalera) / fAltFranja;
    if (parAmunt && (y - kAltCapcalera) % fAltFranja)
        ++franja;
    const int minuts = qBound(0, franja * fInterval, 24 * 60 - 1);
    return QTime(minuts / 60, minuts % 60);
}

int tZ72DBPlanner::ItemA(const QPoint& parPunt) const
{
    // Searches backwards because later items are painted over earlier ones, so the one on top is
    // found.
    for (int i = int(fItems.size()) - 1; i >= 0; --i)
        if (RectItem(i).contains(parPunt))
            return i;
    return -1;
}

void tZ72DBPlanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Dibuixa(p, rect(), false);
}

void tZ72DBPlanner::PrintTo(QPainter& parPainter, const QRect& parRect)
{
    parPainter.save();
    parPainter.translate(parRect.topLeft());
    // Shrinks the height to fit the page but does not enlarge it. If the planner needs 2000 and
    // the page has 1000, the scale is 0.5 and the drawing area is again 2000 high in its own
    // units.
    const double escala = qMin(1.0, double(parRect.height()) / sizeHint().height());
    parPainter.scale(1.0, escala);
    // Paper has no header arrows and no strip after the last position.
    fImprimint = true;
    Dibuixa(parPainter, QRect(0, 0, parRect.width(), int(parRect.height() / escala)), true);
    // Put back at once, as the same object goes on drawing on the screen.
    fImprimint = false;
    parPainter.restore();
}

// Paints in layers: background and hours, columns, items, and the header last, so that it covers
// the items that scroll beneath it. Printing leaves out the selection, the blinking and a drag in
// progress.
void tZ72DBPlanner::Dibuixa(QPainter& p, const QRect& parRect, bool parImpressio)
{
    const int ample = AmplePosicio(parRect.width());
    const int franges = 24 * 60 / fInterval;
    p.fillRect(parRect, QColor(0xF7, 0xF3, 0xE8));
    // Side bar of slots.
    p.setPen(Qt::darkGray);
    for (int s = 0; s < franges; ++s) {
        const int y = kAltCapcalera + s * fAltFranja;
        // Minutes since midnight. Labels go on full hours, so 15-minute slots have one in every
        // fourth row; slots of an hour or more are all labelled.
        const int m = s * fInterval;
        if (m % 60 == 0 || fInterval >= 60)
            p.drawText(QRect(0, y, kAmpleBarra - 4, fAltFranja), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0')));
    }
    // Positions: header, working hours, slot lines.
    for (int pos = 0; pos < Posicions(); ++pos) {
        const int x = kAmpleBarra + pos * ample;
        const tKDHorariDiaCRM h = fHoraris.value(pos);
        for (int s = 0; s < franges; ++s) {
            // Working slots run from Primera to Darrera, or to the end of the day if Darrera is
            // not defined, less those strictly between FinalMati and IniciTarda. With 16, 27, 32
            // and 37, slots 16 to 27 and 32 to 37 are active and 28 to 31 are not. Without Primera
            // the whole column is inactive.
            const bool actiu = EsFranjaDefinida(h.Primera) && s >= h.Primera && (!EsFranjaDefinida(h.Darrera) || s <= h.Darrera)
                               && !(EsFranjaDefinida(h.FinalMati) && EsFranjaDefinida(h.IniciTarda) && s > h.FinalMati
                                    && s < h.IniciTarda);
            const QRect r(x, kAltCapcalera + s * fAltFranja, ample, fAltFranja);
            p.fillRect(r, ColorCRM(actiu ? ColorActiuPosicio(pos) : ColorNoActiuPosicio(pos)));
            p.setPen(QColor(0xD6, 0xCF, 0xBE));
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        p.setPen(kBlauGris);
        p.drawLine(x, 0, x, kAltCapcalera + franges * fAltFranja);
    }
    for (int i = 0; i < fItems.size(); ++i) {
        const tKDPlannerItem& it = fItems.at(i);
        // The dragged item is drawn at its provisional times and column; the stored item keeps its
        // own until the release is accepted.
        const bool arrossegat = !parImpressio && i == fSeleccionat && fArrossegament != Arrossegament::Cap
                                && fIniciNou.isValid();
        const int pos = arrossegat ? fPosicioNova : PosicioDeItem(it);
        const QRect r = arrossegat ? RectItemA(it, pos, fIniciNou, fFiNou, parRect.width())
                                   : RectItemA(it, pos, it.ItemRealStartTime, it.ItemRealEndTime, parRect.width());
        if (!r.isEmpty())
            DibuixaItemCRM(p, r, it, Imatges, !parImpressio && i == fSeleccionat, !parImpressio && fFase);
    }
    // The positions' titles stay at the top of what is shown when the planner is scrolled.
    const int yCap = parImpressio ? 0 : qMax(0, visibleRegion().boundingRect().top());
    p.fillRect(QRect(0, yCap, kAmpleBarra, kAltCapcalera), QColor(0xDD, 0xE4, 0xEE));
    if (fNavegable && !parImpressio) {
        // Back from the corner, on from the strip after the last position.
        const int xFinal = kAmpleBarra + Posicions() * ample;
        // Takes up all the width left after the last column, so no item shows through beside the
        // header.
        const QRect final(xFinal, yCap, qMax(kAmpleFinal, parRect.width() - xFinal), kAltCapcalera);
        p.fillRect(final, QColor(0xDD, 0xE4, 0xEE));
        p.setPen(kBlauGris);
        p.drawRect(final.adjusted(0, 0, -1, -1));
        p.drawRect(QRect(0, yCap, kAmpleBarra, kAltCapcalera).adjusted(0, 0, -1, -1));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x75, 0xEA));
        const int ym = yCap + kAltCapcalera / 2;
        // The corner's left part holds the arrow for items hidden above.
        p.drawPolygon(QPolygon({QPoint(kAmpleBarra - 15, ym), QPoint(kAmpleBarra - 8, ym - 6), QPoint(kAmpleBarra - 8, ym + 6)}));
        const int xm = final.left() + final.width() / 2;
        p.drawPolygon(QPolygon({QPoint(xm + 4, ym), QPoint(xm - 3, ym - 6), QPoint(xm - 3, ym + 6)}));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    for (int pos = 0; pos < Posicions(); ++pos) {
        const int x = kAmpleBarra + pos * ample;
        // A title set by the owner comes first; otherwise the column shows its date in Spanish or
        // its user.
        const QString titol = !Titols.value(pos).isEmpty() ? Titols.value(pos).trimmed()
                              : fMode == tModePlanner::Dies
                                  ? QLocale(QLocale::Spanish).toString(DiaPosicio(pos), QStringLiteral("ddd dd/MM"))
                                  : fUsuaris.value(pos);
        const QRect cap(x, yCap, ample, kAltCapcalera);
        p.fillRect(cap, QColor(0xDD, 0xE4, 0xEE));
        p.setPen(kBlauGris);
        p.drawRect(cap.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        // A title wider than its position is cut with an ellipsis.
        p.drawText(cap, Qt::AlignCenter, p.fontMetrics().elidedText(titol, Qt::ElideRight, qMax(0, cap.width() - 6)));
        // On screen the week marks today's column in red, the other users' page the active user's in blue.
        const bool avui = fMode == tModePlanner::Dies && fDies > 1 && DiaPosicio(pos) == QDate::currentDate();
        const bool actiu = fMode == tModePlanner::Usuaris && !UsuariMarcat.isEmpty() && fUsuaris.value(pos) == UsuariMarcat;
        if (!parImpressio && (avui || actiu)) {
            p.setPen(QPen(avui ? Qt::red : Qt::blue, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(cap.left() + 4, cap.top() + 3), QPoint(cap.right() - 4, cap.top() + kAltCapcalera - 5)));
            p.setPen(QPen(Qt::black, 1));
        }
    }
}

void tZ72DBPlanner::MostraHint(const QPoint& parPunt, const QDateTime& parInici, const QDateTime& parFi)
{
    QToolTip::showText(mapToGlobal(parPunt + QPoint(10, 10)), Span(parInici, parFi), this);
}

void tZ72DBPlanner::mousePressEvent(QMouseEvent* parEvent)
{
    setFocus();
    const QPoint pt = parEvent->position().toPoint();
    // The header lies over the first rows shown: its clicks are its own.
    if (const int seccio = SeccioCapcalera(pt); seccio >= 0) {
        // Keeps a later mouse move from dragging the item that is still selected.
        fArrossegament = Arrossegament::Cap;
        if (parEvent->button() == Qt::LeftButton && OnClicCapcalera)
            OnClicCapcalera(seccio);
        return;
    }
    fSeleccionat = ItemA(pt);
    fArrossegament = Arrossegament::Cap;
    // Invalid times mean that the item has not moved yet; mouseReleaseEvent then treats the
    // gesture as a plain click.
    fIniciNou = fFiNou = {};
    if (fSeleccionat >= 0 && parEvent->button() == Qt::LeftButton) {
        const tKDPlannerItem& it = fItems.at(fSeleccionat);
        const QRect r = RectItem(fSeleccionat);
        // One copy per press of Ctrl: while it stays held, further drags move.
        const bool ctrl = parEvent->modifiers() & Qt::ControlModifier;
        if (!ctrl)
            fCopiaFeta = false;
        fCopia = ctrl && !fCopiaFeta;
        // The bottom four pixels resize the item and the rest moves it. A copy can be started from
        // the whole area, even from an item with a fixed position, since the original stays in
        // place.
        if (!it.FixedSize && !fCopia && pt.y() >= r.bottom() - 4)
            fArrossegament = Arrossegament::Mida;
        else if (!it.FixedPos || fCopia)
            fArrossegament = Arrossegament::Moure;
        fPuntInici = pt;
        const QDateTime iniciDia(DiaPosicio(PosicioDeItem(it)), QTime(0, 0));
        // How far into the item it was gripped: an item starting at 09:00 and pressed in the 10:00
        // slot gives 60. Moving takes this off again, so the start does not jump to the pointer.
        // An item that began on an earlier day counts from midnight.
        fMinutsOffset = int(qMax(it.ItemRealStartTime, iniciDia).secsTo(QDateTime(iniciDia.date(), HoraDeY(pt.y(), false))) / 60);
        MostraHint(pt, it.ItemRealStartTime, it.ItemRealEndTime);
    }
    update();
}

void tZ72DBPlanner::mouseMoveEvent(QMouseEvent* parEvent)
{
    if (fSeleccionat < 0 || fArrossegament == Arrossegament::Cap)
        return;
    const tKDPlannerItem& it = fItems.at(fSeleccionat);
    const QPoint pt = parEvent->position().toPoint();
    // Ignores small shakes of the hand, but once the drag is under way even the smallest move
    // counts.
    if ((pt - fPuntInici).manhattanLength() < 3 && !fIniciNou.isValid())
        return;
    // A task moved out of the planner (not a copy) ends its move here and is dragged to
    // another control of the window.
    if (fArrossegament == Arrossegament::Moure && !fCopia && !rect().contains(pt)) {
        QToolTip::hideText();
        // Cleared before exec, which runs its own event loop until the drop: what arrives
        // meanwhile finds no move to finish.
        fArrossegament = Arrossegament::Cap;
        fIniciNou = fFiNou = {};
        auto* drag = new QDrag(this);
        drag->setMimeData(MimeTascaCRM(it));
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        update();
        return;
    }
    if (fArrossegament == Arrossegament::Moure) {
        // Over the hour bar there is no column, so the item keeps its own.
        fPosicioNova = PosicioDeX(pt.x());
        if (fPosicioNova < 0)
            fPosicioNova = PosicioDeItem(it);
        const QDate dia = DiaPosicio(fPosicioNova);
        const QTime h = HoraDeY(pt.y(), false);
        const qint64 durada = it.ItemRealStartTime.secsTo(it.ItemRealEndTime);
        fIniciNou = QDateTime(dia, h).addSecs(-qint64(fMinutsOffset) * 60);
        // Keep the start on a slot.
        const int m = fIniciNou.time().hour() * 60 + fIniciNou.time().minute();
        // Integer division drops the part slot: with 30-minute slots 09:50 is minute 590, 590 / 30
        // * 30 = 570, that is 09:30. The duration is added afterwards and so stays exact.
        fIniciNou = QDateTime(fIniciNou.date(), QTime(m / fInterval * fInterval / 60, m / fInterval * fInterval % 60));
        fFiNou = fIniciNou.addSecs(durada);
    } else {
        fPosicioNova = PosicioDeItem(it);
        fIniciNou = it.ItemRealStartTime;
        // Rounded up, so that the slot under the pointer belongs to the item. An end dragged past
        // the last slot becomes 23:59, still on the day of the column.
        const QTime h = HoraDeY(pt.y(), true);
        fFiNou = QDateTime(DiaPosicio(fPosicioNova), h);
        if (h == QTime(0, 0) || pt.y() >= kAltCapcalera + 24 * 60 / fInterval * fAltFranja)
            fFiNou = QDateTime(DiaPosicio(fPosicioNova), QTime(23, 59));
    }
    MostraHint(pt, fIniciNou, fFiNou);
    update();
}

void tZ72DBPlanner::mouseReleaseEvent(QMouseEvent*)
{
    // The state is copied and reset first, so that each way out below leaves the planner idle.
    const Arrossegament a = fArrossegament;
    fArrossegament = Arrossegament::Cap;
    QToolTip::hideText();
    if (a == Arrossegament::Cap || fSeleccionat < 0 || !fIniciNou.isValid()) {
        update();
        return;
    }
    tKDPlannerItem& it = fItems[fSeleccionat];
    const QDateTime inici = fIniciNou, fi = fFiNou;
    fIniciNou = fFiNou = {};
    // The column is compared too: the same hours under another user are a real change.
    const bool igual = inici == it.ItemRealStartTime && fi == it.ItemRealEndTime && PosicioDeItem(it) == fPosicioNova;
    const QString usuari = fMode == tModePlanner::Usuaris ? DBPlanner_UsuariActiu(fPosicioNova) : QString();
    // Nothing is written for an unchanged item, without a writer, or when a resize has put the end
    // before the start.
    if (igual || !Escriptura || fi < inici) {
        update();
        return;
    }
    if (fCopia) {
        QString numero;
        // OnCopia creates the copy and hands back its key in numero. With no handler, or when it
        // refuses, the gesture ends with nothing changed.
        if (!OnCopia || !OnCopia(it, usuari, numero)) {
            update();
            return;
        }
        tKDPlannerItem copia = it;
        copia.DBKey = numero;
        // Set as soon as the copy exists, so holding Ctrl for the next drag moves instead of
        // copying again.
        fCopiaFeta = true;
        // The copy belongs to the user its copy was made for; written in its place. A copy that
        // cannot be put there is removed again: a failed copy leaves no task behind.
        if (Escriptura->EscriuItem(Context, copia, inici, fi, usuari)) {
            fItems << copia;
            fSeleccionat = int(fItems.size()) - 1;
        } else {
            Escriptura->EsborraItem(copia);
        }
        // Reported whether or not the copy stayed, as its record was created in either case.
        if (OnCanvi)
            OnCanvi();
        update();
        return;
    }
    if (Escriptura->EscriuItem(Context, it, inici, fi, usuari) && OnCanvi)
        OnCanvi();
    update();
}

// Finds the column and start time of a free place in the grid. Unlike PosicioDeX it does not
// clamp: outside the grid it returns false and leaves both results untouched.
bool tZ72DBPlanner::CelaA(const QPoint& parPunt, int& parPosicio, QDateTime& parInici) const
{
    if (parPunt.x() < kAmpleBarra || parPunt.y() < kAltCapcalera || Posicions() <= 0)
        return false;
    const int p = (parPunt.x() - kAmpleBarra) / qMax(1, AmplePosicio(width()));
    if (p >= Posicions())
        return false;
    parPosicio = p;
    parInici = QDateTime(DiaPosicio(p), HoraDeY(parPunt.y(), false));
    return true;
}

void tZ72DBPlanner::dragEnterEvent(QDragEnterEvent* parEvent)
{
    // The owner decides for each point; without a handler all drags are refused.
    if (OnDragOver && OnDragOver(parEvent->mimeData(), parEvent->position().toPoint()))
        parEvent->acceptProposedAction();
    else
        parEvent->ignore();
}

void tZ72DBPlanner::dragMoveEvent(QDragMoveEvent* parEvent)
{
    if (OnDragOver && OnDragOver(parEvent->mimeData(), parEvent->position().toPoint()))
        parEvent->acceptProposedAction();
    else
        parEvent->ignore();
}

void tZ72DBPlanner::dropEvent(QDropEvent* parEvent)
{
    const QPoint punt = parEvent->position().toPoint();
    // Asked once more, since the drop point need not be the last one checked.
    if (!OnDragOver || !OnDragOver(parEvent->mimeData(), punt) || !OnDragDrop) {
        parEvent->ignore();
        return;
    }
    parEvent->acceptProposedAction();
    OnDragDrop(parEvent->mimeData(), punt);
}

void tZ72DBPlanner::keyReleaseEvent(QKeyEvent* parEvent)
{
    // Letting go of Ctrl allows the next copy.
    if (parEvent->key() == Qt::Key_Control)
        fCopiaFeta = false;
    QWidget::keyReleaseEvent(parEvent);
}

void tZ72DBPlanner::keyPressEvent(QKeyEvent* parEvent)
{
    if (parEvent->key() == Qt::Key_Delete && EsborraSeleccionat())
        return;
    QWidget::keyPressEvent(parEvent);
}

// Returns whether the request was dealt with, not whether an item went away: a fixed item stays
// and still gives true, so the key goes no further.
bool tZ72DBPlanner::EsborraSeleccionat()
{
    if (fSeleccionat < 0)
        return false;
    // A copy, because the handler may replace the list of items while it runs.
    const tKDPlannerItem it = fItems.at(fSeleccionat);
    // An owner's handler takes over the whole deletion; the list here is left for the owner to
    // reload.
    if (OnItemDelete) {
        OnItemDelete(it);
        return true;
    }
    if (!Escriptura)
        return false;
    if (!it.FixedPos && Escriptura->EsborraItem(it)) {
        fItems.removeAt(fSeleccionat);
        fSeleccionat = -1;
        if (OnCanvi)
            OnCanvi();
    }
    update();
    return true;
}

void tZ72DBPlanner::UpdateTimer()
{
    // Starting an active timer again would put off its next tick, and frequent calls could hold up
    // the blinking.
    if (!fTimer.isActive())
        fTimer.start(kMsTimer, this);
}

void tZ72DBPlanner::timerEvent(QTimerEvent* parEvent)
{
    // Timers that are not the planner's belong to the base class.
    if (parEvent->timerId() != fTimer.timerId()) {
        QWidget::timerEvent(parEvent);
        return;
    }
    if (OnTimer)
        OnTimer();
    fFase = !fFase;
    // Flipping the phase changes nothing on screen unless some item flashes.
    if (std::any_of(fItems.cbegin(), fItems.cend(), [](const tKDPlannerItem& it) { return it.Flashing; }))
        update();
}

void tZ72DBPlanner::RefrescaParpelleigItems()
{
    // Calls are counted down so that the items are tested once in eight. If called on each 500 ms
    // tick, that is about every four seconds.
    if (--fUltimTestFlash > 0)
        return;
    fUltimTestFlash = 8;
    // A valid time in the context replaces the clock.
    if (RecalculaParpelleigCRM(fItems, Context.Ara.isValid() ? Context.Ara : QDateTime::currentDateTime()))
        update();
}

bool tZ72DBPlanner::CanviaStatusItemAgenda(const QString& parStatus)
{
    // The conditions go from left to right, so the writer is not called without a selected item.
    if (fSeleccionat < 0 || !Escriptura || !Escriptura->CanviaStatus(Context, fItems[fSeleccionat], parStatus))
        return false;
    update();
    if (OnCanvi)
        OnCanvi();
    return true;
}

// ---- month view ----

tZ72DBPlannerMonthView::tZ72DBPlannerMonthView(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(QStringLiteral("DBPlannerMensual"));
    setFocusPolicy(Qt::StrongFocus);
}

// Shows the month of the date, with its week rows scrolled back to the top. Items already held are
// laid out on the new grid but were chosen for the earlier month, so the owner has to supply those
// of the new one.
void tZ72DBPlannerMonthView::SetDate(const QDate& parData)
{
    fData = parData;
    fGraella = tKDGraellaMes(parData);
    fDesplacament.fill(0);
    Distribueix();
    update();
}

void tZ72DBPlannerMonthView::FixaItems(const QList<tKDPlannerItem>& parItems)
{
    // The view holds the items that touch the shown month.
    fItems.clear();
    // Tests for overlap: ending on or after the first day and starting on or before the last. An
    // item that merely crosses the month is kept too.
    for (const tKDPlannerItem& it : parItems)
        if (it.ItemRealEndTime.date() >= fGraella.Mes && it.ItemRealStartTime.date() <= fGraella.UltimDiaMes())
            fItems << it;
    fSeleccionat = -1;
    fDesplacament.fill(0);
    Distribueix();
    update();
}

void tZ72DBPlannerMonthView::SeleccionaItem(int parIndex)
{
    fSeleccionat = parIndex >= 0 && parIndex < fItems.size() ? parIndex : -1;
    update();
}

// Each item takes the first slot free on every day it crosses in each week row.
void tZ72DBPlannerMonthView::Distribueix()
{
    // fSlot has an entry per item and fSlots the number of lines each week row needs. Both follow
    // the item indexes and dates, so this must run again whenever either changes.
    fSlot = QList<int>(fItems.size(), 0);
    fSlots = QList<int>(tKDGraellaMes::Files, 0);
    QList<QList<QDate>> ocupats;  // per slot, the days taken
    for (int i = 0; i < fItems.size(); ++i) {
        // Days outside the grid are cut off, so that long items do not fill up days that are not
        // shown.
        const QDate a = qMax(fItems[i].ItemRealStartTime.date(), fGraella.PrimerDia);
        const QDate b = qMin(fItems[i].ItemRealEndTime.date(), fGraella.DiaCela(tKDGraellaMes::Files - 1, 6));
        int s = 0;
        // Ends at the latest with a newly added slot, which has no day taken. Example: items on
        // Monday to Wednesday, on Tuesday and on Thursday get slots 0, 1 and 0.
        for (;; ++s) {
            if (s >= ocupats.size())
                ocupats.append(QList<QDate>());
            bool lliure = true;
            for (QDate d = a; d <= b && lliure; d = d.addDays(1))
                lliure = !ocupats[s].contains(d);
            if (lliure)
                break;
        }
        for (QDate d = a; d <= b; d = d.addDays(1))
            ocupats[s] << d;
        // An item has the same slot in each week it crosses, so it keeps its line from one row to
        // the next.
        fSlot[i] = s;
        for (int f = qMax(0, fGraella.FilaDe(a)); f >= 0 && f <= fGraella.FilaDe(b); ++f)
            fSlots[f] = qMax(fSlots[f], s + 1);
    }
}

// The page or widget is divided into whole pixels, so a few may be left over at the right and
// bottom. Hit testing and painting both start from here and so agree.
QRect tZ72DBPlannerMonthView::RectCela(const QRect& parRect, int parFila, int parColumna) const
{
    const int ample = (parRect.width() - kAmpleSetmana) / 7;
    const int alt = (parRect.height() - kAltCapcalera) / tKDGraellaMes::Files;
    return QRect(parRect.left() + kAmpleSetmana + parColumna * ample, parRect.top() + kAltCapcalera + parFila * alt, ample, alt);
}

QPoint tZ72DBPlannerMonthView::PuntDia(const QDate& parDia) const
{
    const int f = fGraella.FilaDe(parDia);
    return f < 0 ? QPoint() : RectCela(rect(), f, parDia.dayOfWeek() - 1).center();
}

// An item has one rectangle for each day it covers. The result is empty for days outside the grid
// or the item, and for lines scrolled away or not fitting the cell whole, which can then be
// neither seen nor clicked.
QRect tZ72DBPlannerMonthView::RectItem(int parIndex, const QDate& parDia) const
{
    if (parIndex < 0 || parIndex >= fItems.size())
        return {};
    const tKDPlannerItem& it = fItems.at(parIndex);
    const int f = fGraella.FilaDe(parDia);
    if (f < 0 || parDia < it.ItemRealStartTime.date() || parDia > it.ItemRealEndTime.date())
        return {};
    const QRect c = RectCela(rect(), f, parDia.dayOfWeek() - 1);
    const int slot = fSlot.value(parIndex) - fDesplacament.value(f);
    const int y = c.top() + 16 + slot * kAltItem;
    if (slot < 0 || y + kAltItem > c.bottom())
        return {};
    return QRect(c.left() + 1, y, c.width() - 2, kAltItem - 1);
}

int tZ72DBPlannerMonthView::SlotsVisibles() const
{
    // Agrees with the limit in RectItem: 16 pixels hold the day number and the last line must end
    // above the cell's bottom edge. The least is 1, so that scrolling keeps working in tiny cells.
    return qMax(1, (RectCela(rect(), 0, 0).height() - 17) / kAltItem);
}

// Scrolls each week row the item crosses just far enough to show it. With three visible lines and
// slot 5, the scroll goes from 0 to 5 - 3 + 1 = 3, showing slots 3 to 5.
void tZ72DBPlannerMonthView::MostraItemSeleccionat()
{
    if (fSeleccionat < 0 || fSeleccionat >= fItems.size())
        return;
    const tKDPlannerItem& it = fItems.at(fSeleccionat);
    const int visibles = SlotsVisibles();
    const int slot = fSlot.value(fSeleccionat);
    const int de = qMax(0, fGraella.FilaDe(qMax(it.ItemRealStartTime.date(), fGraella.PrimerDia)));
    const QDate fi = qMin(it.ItemRealEndTime.date(), fGraella.DiaCela(tKDGraellaMes::Files - 1, 6));
    for (int f = de; f >= 0 && f <= fGraella.FilaDe(fi); ++f) {
        if (slot < fDesplacament[f])
            fDesplacament[f] = slot;
        else if (slot >= fDesplacament[f] + visibles)
            fDesplacament[f] = slot - visibles + 1;
    }
    update();
}

QDate tZ72DBPlannerMonthView::DiaA(const QPoint& parPunt) const
{
    for (int f = 0; f < tKDGraellaMes::Files; ++f)
        for (int c = 0; c < 7; ++c)
            if (RectCela(rect(), f, c).contains(parPunt))
                return fGraella.DiaCela(f, c);
    return {};
}

// Finds the item at a point and, if wanted, the day there. The layout gives items of one day
// different slots, so the search order does not matter.
int tZ72DBPlannerMonthView::ItemA(const QPoint& parPunt, QDate* parDia) const
{
    const QDate d = DiaA(parPunt);
    if (parDia)
        *parDia = d;
    for (int i = 0; i < fItems.size(); ++i)
        if (RectItem(i, d).contains(parPunt))
            return i;
    return -1;
}

void tZ72DBPlannerMonthView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Dibuixa(p, rect(), false);
}

void tZ72DBPlannerMonthView::PrintTo(QPainter& parPainter, const QRect& parRect)
{
    Dibuixa(parPainter, parRect, true);
}

void tZ72DBPlannerMonthView::Dibuixa(QPainter& p, const QRect& parRect, bool parImpressio)
{
    p.fillRect(parRect, Qt::white);
    const QStringList noms = {QStringLiteral("Lunes"), QStringLiteral("Martes"), QString::fromUtf8("Miércoles"),
                              QStringLiteral("Jueves"), QStringLiteral("Viernes"), QString::fromUtf8("Sábado"),
                              QStringLiteral("Domingo")};
    for (int c = 0; c < 7; ++c) {
        const QRect r = RectCela(parRect, 0, c);
        const QRect h(r.left(), parRect.top(), r.width(), kAltCapcalera);
        p.fillRect(h, QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Qt::black);
        p.drawText(h, Qt::AlignCenter, noms.at(c));
    }
    for (int f = 0; f < tKDGraellaMes::Files; ++f) {
        const QRect c0 = RectCela(parRect, f, 0);
        const QRect w(parRect.left(), c0.top(), kAmpleSetmana, c0.height());
        p.fillRect(w, QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Qt::black);
        p.drawText(w, Qt::AlignCenter, QString::number(fGraella.EtiquetaSetmana(f)));
        for (int c = 0; c < 7; ++c) {
            const QRect r = RectCela(parRect, f, c);
            const QDate d = fGraella.DiaCela(f, c);
            const bool delMes = d.month() == fGraella.Mes.month();
            // Shades days of other months and the weekday columns from DiesLaborables on: with a
            // value of 5, Saturday and Sunday.
            if (!delMes || c >= DiesLaborables)
                p.fillRect(r, QColor(0xFF, 0xFF, 0x99));
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            if (!parImpressio && d == fData) {
                p.setPen(QPen(kLiniaDies, 2));
                p.drawRect(r.adjusted(1, 1, -2, -2));
            }
            // Sunday's red comes first, even for a day of another month.
            p.setPen(c == 6 ? Qt::red : (delMes ? Qt::black : Qt::gray));
            p.drawText(r.adjusted(2, 1, -3, 0), Qt::AlignRight | Qt::AlignTop, QString::number(d.day()));
        }
    }
    // Items, drawn in the rows of the view (printing uses the same layout scaled to the page).
    const double sx = double(parRect.width()) / qMax(1, width());
    const double sy = double(parRect.height()) / qMax(1, height());
    for (int i = 0; i < fItems.size(); ++i)
        for (QDate d = qMax(fItems[i].ItemRealStartTime.date(), fGraella.PrimerDia);
             d <= qMin(fItems[i].ItemRealEndTime.date(), fGraella.DiaCela(5, 6)); d = d.addDays(1)) {
            QRect r = RectItem(i, d);
            if (r.isEmpty())
                continue;
            if (parImpressio)
                r = QRect(parRect.left() + int(r.left() * sx), parRect.top() + int(r.top() * sy), int(r.width() * sx),
                          int(r.height() * sy));
            DibuixaItemCRM(p, r, fItems[i], Imatges, !parImpressio && i == fSeleccionat, !parImpressio && fFase);
        }
    if (parImpressio)
        return;
    // Extra lines of the screen.
    p.setPen(kBlauGris);
    p.drawLine(parRect.left() + kAmpleSetmana, parRect.top(), parRect.left() + kAmpleSetmana, parRect.top() + kAltCapcalera);
    p.setPen(Qt::gray);
    p.drawLine(parRect.left() + kAmpleSetmana, parRect.top() + kAltCapcalera, parRect.left() + kAmpleSetmana, parRect.bottom());
    p.setPen(kLiniaDies);
    p.drawLine(parRect.left(), parRect.top() + kAltCapcalera, parRect.right(), parRect.top() + kAltCapcalera);
    p.setPen(kBlauGris);
    const int ample = (parRect.width() - kAmpleSetmana - 19) / 7;
    for (int c = 1; c <= 7; ++c)
        p.drawLine(parRect.left() + kAmpleSetmana + c * ample, parRect.top(), parRect.left() + kAmpleSetmana + c * ample,
                   parRect.top() + kAltCapcalera);
}

// The one way in which mouse and keys change an item's dates here. It refuses fixed items and
// dates the month grid does not accept, and returns true only when the change was written.
bool tZ72DBPlannerMonthView::Canvia(int parItem, const QDateTime& parInici, const QDateTime& parFi, bool parMida)
{
    if (parItem < 0 || parItem >= fItems.size() || !Escriptura)
        return false;
    tKDPlannerItem& it = fItems[parItem];
    if (parMida ? it.FixedSize : it.FixedPos)
        return false;
    QDateTime i = parInici, f = parFi;
    if (parMida) {
        if (!fGraella.AjustaMida(it.ItemRealStartTime, it.ItemRealEndTime, i, f))
            return false;
    } else if (!fGraella.AcceptaMoviment(i, f)) {
        return false;
    }
    // The month view changes whole days, so equal dates mean there is nothing to write.
    if (i.date() == it.ItemRealStartTime.date() && f.date() == it.ItemRealEndTime.date())
        return false;
    // Kept so that the selection can be found by key after the write, not by an index.
    const QString clau = it.DBKey;
    if (!Escriptura->EscriuItem(Context, it, i, f))
        return false;
    // The new dates may give the items other slots, and MostraItemSeleccionat scrolls by those
    // slots, so the layout comes first.
    Distribueix();
    for (int k = 0; k < fItems.size(); ++k)
        if (fItems[k].DBKey == clau)
            fSeleccionat = k;
    MostraItemSeleccionat();
    if (OnCanvi)
        OnCanvi();
    update();
    return true;
}

void tZ72DBPlannerMonthView::mousePressEvent(QMouseEvent* parEvent)
{
    setFocus();
    QDate d;
    fSeleccionat = ItemA(parEvent->position().toPoint(), &d);
    fDiaInici = d;
    fArrossegament = Arrossegament::Cap;
    if (fSeleccionat >= 0 && parEvent->button() == Qt::LeftButton) {
        const tKDPlannerItem& it = fItems.at(fSeleccionat);
        const QRect r = RectItem(fSeleccionat, d);
        // The resizing edge is the last four pixels on the item's final day; on its earlier days
        // the right edge is part of the moving area.
        const bool vora = d == it.ItemRealEndTime.date() && parEvent->position().x() >= r.right() - 4;
        // An item with a fixed position may start a move as well: it can be dragged out to another
        // control, while Canvia refuses to shift it inside the view.
        fArrossegament = vora && !it.FixedSize ? Arrossegament::Mida : Arrossegament::Moure;
        QToolTip::showText(mapToGlobal(parEvent->position().toPoint() + QPoint(10, 10)),
                           Span(it.ItemRealStartTime, it.ItemRealEndTime), this);
    }
    update();
}

// Only the hint follows the pointer; the item stays where it is drawn until the release.
void tZ72DBPlannerMonthView::mouseMoveEvent(QMouseEvent* parEvent)
{
    if (fSeleccionat < 0 || fArrossegament == Arrossegament::Cap)
        return;
    if (fArrossegament == Arrossegament::Moure && !rect().contains(parEvent->position().toPoint())) {
        ArrossegaFora();
        return;
    }
    const QDate d = DiaA(parEvent->position().toPoint());
    if (!d.isValid())
        return;
    const tKDPlannerItem& it = fItems.at(fSeleccionat);
    // The distance in days from the one pressed. Gripped on Wednesday and held over Friday, a
    // moved item shifts both ends by two days and keeps its hours; a resize shifts just the end.
    const qint64 dies = fDiaInici.daysTo(d);
    const QDateTime i = fArrossegament == Arrossegament::Moure ? it.ItemRealStartTime.addDays(dies) : it.ItemRealStartTime;
    const QDateTime f = it.ItemRealEndTime.addDays(dies);
    QToolTip::showText(mapToGlobal(parEvent->position().toPoint() + QPoint(10, 10)), Span(i, f), this);
}

// The item leaves the view: the move ends here and the task is dragged to another control.
void tZ72DBPlannerMonthView::ArrossegaFora()
{
    QToolTip::hideText();
    fArrossegament = Arrossegament::Cap;
    // A copy, because exec runs an event loop in which the item list may be replaced.
    const tKDPlannerItem it = fItems.at(fSeleccionat);
    auto* drag = new QDrag(this);
    drag->setMimeData(MimeTascaCRM(it));
    // Sent before exec, which does not return until the drag has ended.
    emit ArrossegamentIniciat(it.DBKey);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    update();
}

void tZ72DBPlannerMonthView::mouseReleaseEvent(QMouseEvent* parEvent)
{
    const Arrossegament a = fArrossegament;
    fArrossegament = Arrossegament::Cap;
    QToolTip::hideText();
    if (a == Arrossegament::Cap || fSeleccionat < 0)
        return;
    const QDate d = DiaA(parEvent->position().toPoint());
    // A release on the day of the press is a plain click, and one outside the cells cancels the
    // change.
    if (!d.isValid() || d == fDiaInici)
        return;
    // A copy, as Canvia works on the stored item while these times are being used.
    const tKDPlannerItem it = fItems.at(fSeleccionat);
    const qint64 dies = fDiaInici.daysTo(d);
    if (a == Arrossegament::Moure)
        Canvia(fSeleccionat, it.ItemRealStartTime.addDays(dies), it.ItemRealEndTime.addDays(dies), false);
    else
        Canvia(fSeleccionat, it.ItemRealStartTime, it.ItemRealEndTime.addDays(dies), true);
    update();
}

// Keys with no item selected: Ctrl+Left/Right take the shown date to its week's start or end
// inside the month; Ctrl+plus/minus scroll its week row to the last items or back to the top.
bool tZ72DBPlannerMonthView::TeclaSenseItem(QKeyEvent* parEvent)
{
    if (!(parEvent->modifiers() & Qt::ControlModifier))
        return false;
    const int fila = qMax(0, fGraella.FilaDe(fData));
    switch (parEvent->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Monday counts as day 1: from a Wednesday, day 3, this goes back 1 - 3 = -2 days.
        const QDate dilluns = fData.addDays(1 - fData.dayOfWeek());
        QDate d = parEvent->key() == Qt::Key_Left ? dilluns : dilluns.addDays(6);
        // The first and last weeks may reach into other months, so the date stops at the month's
        // own first or last day.
        d = qBound(fGraella.Mes, d, fGraella.UltimDiaMes());
        if (d != fData) {
            fData = d;
            if (OnCanviData)
                OnCanviData(fData);
            update();
        }
        return true;
    }
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Leaves the last lines in view: nine lines with room for four give a scroll of 5. A row
        // that fits stays at 0.
        fDesplacament[fila] = qMax(0, fSlots.value(fila) - SlotsVisibles());
        update();
        return true;
    case Qt::Key_Minus:
        fDesplacament[fila] = 0;
        update();
        return true;
    default: return false;
    }
}

// As in the day planner, true means that there was a selected item, even if it could not be
// deleted, and an OnItemDelete handler takes over completely.
bool tZ72DBPlannerMonthView::EsborraSeleccionat()
{
    if (fSeleccionat < 0)
        return false;
    if (OnItemDelete) {
        OnItemDelete(fItems.at(fSeleccionat));
        return true;
    }
    if (Escriptura && !fItems.at(fSeleccionat).FixedPos && Escriptura->EsborraItem(fItems.at(fSeleccionat))) {
        fItems.removeAt(fSeleccionat);
        fSeleccionat = -1;
        // Removing an item shifts the indexes after it, so the slots have to be assigned again.
        Distribueix();
        if (OnCanvi)
            OnCanvi();
        update();
    }
    return true;
}

void tZ72DBPlannerMonthView::keyPressEvent(QKeyEvent* parEvent)
{
    if (fSeleccionat < 0) {
        if (!TeclaSenseItem(parEvent))
            QWidget::keyPressEvent(parEvent);
        return;
    }
    if (parEvent->key() == Qt::Key_Delete) {
        EsborraSeleccionat();
        return;
    }
    // Left and right go by a day, up and down by a week. Plain arrows move the item, and with
    // Shift they move its end.
    int pas = 0;
    switch (parEvent->key()) {
    case Qt::Key_Left: pas = -1; break;
    case Qt::Key_Right: pas = 1; break;
    case Qt::Key_Up: pas = -7; break;
    case Qt::Key_Down: pas = 7; break;
    default: QWidget::keyPressEvent(parEvent); return;
    }
    const tKDPlannerItem it = fItems.at(fSeleccionat);
    if (parEvent->modifiers() & Qt::ShiftModifier) {
        // If the end would fall before the start, it goes to the start's day with the later of the
        // two times. An item from 10:00 to 09:00 the next day, shortened by a day, ends at 10:00
        // on its first day.
        QDateTime f = it.ItemRealEndTime.addDays(pas);
        if (f < it.ItemRealStartTime)
            f = QDateTime(it.ItemRealStartTime.date(), qMax(it.ItemRealStartTime.time(), it.ItemRealEndTime.time()));
        // A key resize past the month is refused, not clipped.
        if (f.date() < fGraella.Mes || f.date() > fGraella.UltimDiaMes())
            return;
        Canvia(fSeleccionat, it.ItemRealStartTime, f, true);
    } else {
        const QDateTime i = it.ItemRealStartTime.addDays(pas), f = it.ItemRealEndTime.addDays(pas);
        const auto dins = [&](const QDate& x) { return x >= fGraella.Mes && x <= fGraella.UltimDiaMes(); };
        // The move is dropped here only if both ends would leave the month; if one stays inside,
        // Canvia decides.
        if (!dins(i.date()) && !dins(f.date()))
            return;
        Canvia(fSeleccionat, i, f, false);
    }
}

void tZ72DBPlannerMonthView::UpdateTimer()
{
    if (!fTimer.isActive())
        fTimer.start(kMsTimer, this);
}

void tZ72DBPlannerMonthView::timerEvent(QTimerEvent* parEvent)
{
    if (parEvent->timerId() != fTimer.timerId()) {
        QWidget::timerEvent(parEvent);
        return;
    }
    if (OnTimer)
        OnTimer();
    // The phase flips on each tick, but repainting is worth it only while some item flashes.
    fFase = !fFase;
    if (std::any_of(fItems.cbegin(), fItems.cend(), [](const tKDPlannerItem& it) { return it.Flashing; }))
        update();
}

void tZ72DBPlannerMonthView::RefrescaParpelleigItems()
{
    if (--fUltimTestFlash > 0)
        return;
    // The same eight-call countdown as in the day planner.
    fUltimTestFlash = 8;
    if (RecalculaParpelleigCRM(fItems, Context.Ara.isValid() ? Context.Ara : QDateTime::currentDateTime()))
        update();
}

bool tZ72DBPlannerMonthView::CanviaStatusItemMensual(const QString& parStatus)
{
    if (fSeleccionat < 0 || !Escriptura || !Escriptura->CanviaStatus(Context, fItems[fSeleccionat], parStatus))
        return false;
    update();
    if (OnCanvi)
        OnCanvi();
    return true;
}

// Exports the items the view holds, that is, those touching the month shown. Dates go in one list,
// and the task and subject texts in a table by item key that links the two.
tKDResultatExportacio tZ72DBPlannerMonthView::ExportToExcel(const QString& parArxiuXLS, const QString& parNomFulla,
                                                           QString& parError) const
{
    QList<tKDItemMes> items;
    QHash<QString, std::pair<QString, QString>> tasques;
    for (const tKDPlannerItem& it : fItems) {
        items << tKDItemMes{it.DBKey, it.ItemRealStartTime.date(), it.ItemRealEndTime.date()};
        tasques.insert(it.DBKey, {ObteTarea_DeItem(it), ObteAsunto_DeItem(it)});
    }
    tKDAspecteMes a;
    a.Font = font().family();
    // pointSize gives -1 for a font sized in pixels, so the least value of 6 also covers that
    // case.
    a.MidaFont = qMax(6, font().pointSize());
    a.AmpleSetmana = kAmpleSetmana;
    // The cells keep the proportions of the screen, with at least 40 pixels a side in case the
    // view is very small.
    a.AmpleDia = qMax(40, (width() - kAmpleSetmana) / 7);
    a.AltDia = qMax(40, (height() - kAltCapcalera) / tKDGraellaMes::Files);
    a.AltCapcalera = kAltCapcalera;
    a.DiesLaborables = DiesLaborables;
    return ExportaMesXLSX(parArxiuXLS, parNomFulla, fGraella.Mes, items, tasques, a, parError);
}
