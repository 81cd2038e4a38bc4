// Paragraph borders and shading: the text document paints a block's background itself; the
// borders around a paragraph are painted here, over the laid-out text, by every painter of the
// document (the editor's view, pages, PDF).
#include "Z72.EditorRTF.Document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextDocument>

// Mixes shading colours and draws paragraph borders over an already laid-out document. The two
// functions share no state: the mix works on colours alone, while the painter walks the blocks in
// order and reads the border properties kept in each block's format. Nothing is written to the
// document, and the painter's state is saved and restored around each bordered paragraph.
QColor ColorOmbraRTF(const QColor& parPatro, const QColor& parFons, int parPercentCentesimes)
{
    // The percentage comes in hundredths, clamped to 0..10000. With 2500, k is 0.25, so a black
    // pattern on white gives 255 - 63.75, rounded to 191 in each channel.
    const double k = qBound(0, parPercentCentesimes, 10000) / 10000.0;
    const auto barreja = [k](int p, int f) { return qBound(0, qRound(f + (p - f) * k), 255); };
    return QColor(barreja(parPatro.red(), parFons.red()), barreja(parPatro.green(), parFons.green()),
                  barreja(parPatro.blue(), parFons.blue()));
}

void PintaVoresParagrafsRTF(QPainter& parPainter, const QTextDocument* parDoc, const QRectF& parClip)
{
    if (!parDoc)
        return;
    QAbstractTextDocumentLayout* layout = parDoc->documentLayout();
    for (QTextBlock b = parDoc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // A bit mask of sides; a block without the property reads as 0 and is skipped.
        const int costats = f.intProperty(PropVoraCostats);
        if (!costats)
            continue;
        const QRectF caixa = layout->blockBoundingRect(b);
        if (caixa.isEmpty())
            continue;
        const double espai = tZ72DocumentRTF::TwipsAUnitats(f.intProperty(PropVoraEspai));
        // A missing width reads as 0, is raised to one twip and then to half a unit, so a border
        // that is asked for stays visible.
        const double amplada = qMax(0.5, tZ72DocumentRTF::TwipsAUnitats(qMax(1, f.intProperty(PropVoraAmplada))));
        // Around the lines of the paragraph, inside its indents, the spacing away from the text.
        QRectF r(caixa.left() + f.leftMargin() - espai, caixa.top() + f.topMargin() - espai,
                 caixa.width() - f.leftMargin() - f.rightMargin() + 2 * espai,
                 caixa.height() - f.topMargin() - f.bottomMargin() + 2 * espai);
        // The test rectangle grows by the border width because a pen also paints outside its line.
        // An invalid clip means everything is painted.
        if (parClip.isValid() && !parClip.intersects(r.adjusted(-amplada, -amplada, amplada, amplada)))
            continue;
        const int tipus = f.intProperty(PropVoraTipus);
        QPen llapis(f.hasProperty(PropVoraColor) ? f.colorProperty(PropVoraColor) : QColor(Qt::black));
        llapis.setWidthF(tipus == tvDoble ? qMax(0.5, amplada / 3) : amplada);
        llapis.setStyle(tipus == tvPuntejat ? Qt::DotLine : Qt::SolidLine);
        // Square caps run past the line ends, so the corners where two sides meet are filled.
        llapis.setCapStyle(Qt::SquareCap);
        parPainter.save();
        parPainter.setPen(llapis);
        const auto linies = [&](const QRectF& q) {
            if (costats & cvDalt) parPainter.drawLine(q.topLeft(), q.topRight());
            if (costats & cvBaix) parPainter.drawLine(q.bottomLeft(), q.bottomRight());
            if (costats & cvEsquerra) parPainter.drawLine(q.topLeft(), q.bottomLeft());
            if (costats & cvDreta) parPainter.drawLine(q.topRight(), q.bottomRight());
        };
        linies(r);
        if (tipus == tvDoble) {
            const double d = qMax(1.0, amplada * 2 / 3);
            linies(r.adjusted(-d, -d, d, d));
        }
        parPainter.restore();
    }
}
