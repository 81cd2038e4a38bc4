// The rich-text editor's zoom: the text keeps the page's line breaks and is shown scaled, the
// mouse reaches the character under it, the scroll bars cover the scaled text, Ctrl and the wheel
// change the zoom within its bounds; paragraph borders are painted in the editor's view.
#include "Z72.Controls.EditorRTF.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

void Roda(QWidget* w, int parDelta, Qt::KeyboardModifiers parModificadors)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, parDelta), Qt::NoButton, parModificadors, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// Where a character of the first paragraph is drawn, in the view, at a zoom.
QPoint PuntCaracter(tZ72EditorRTF& e, int parPosicio)
{
    const QTextBlock b = e.document()->begin();
    const QTextLine l = b.layout()->lineForTextPosition(parPosicio);
    const double z = e.Zoom() > 0 ? e.Zoom() / 100.0 : 1.0;
    const QPointF p = e.document()->documentLayout()->blockBoundingRect(b).topLeft() +
                      QPointF(l.cursorToX(parPosicio) + 2, l.y() + l.height() / 2);
    return QPoint(qRound(p.x() * z) - e.horizontalScrollBar()->value(), qRound(p.y() * z) - e.verticalScrollBar()->value());
}

}  // namespace

TEST(EditorRTFZoom, ScaledTextKeepsThePageLinesAndTheMouseFindsItsCharacters)
{
    tZ72EditorRTF e;
    e.resize(500, 300);
    e.show();
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("palabra%1 ").arg(i, 2, 10, QLatin1Char('0'));
    e.CarregaText(text);
    e.SetZoom(100);
    QCoreApplication::processEvents();
    const int linies100 = e.document()->begin().layout()->lineCount();
    const int barra100 = e.horizontalScrollBar()->maximum();
    e.SetZoom(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.Zoom(), 200);
    // The same lines as on the page, twice as wide and high on the screen.
    EXPECT_EQ(e.document()->begin().layout()->lineCount(), linies100);
    const QSizeF mida = e.document()->documentLayout()->documentSize();
    EXPECT_NEAR(e.horizontalScrollBar()->maximum(), 2 * mida.width() - e.viewport()->width(), 2);
    EXPECT_GT(e.horizontalScrollBar()->maximum(), barra100);
    EXPECT_NEAR(e.verticalScrollBar()->maximum(), qMax(0.0, 2 * mida.height() - e.viewport()->height()), 2);
    // A click on a character puts the caret there, scrolled or not.
    for (int desplacament : {0, 120}) {
        e.horizontalScrollBar()->setValue(desplacament);
        const int pos = text.indexOf(QStringLiteral("palabra03")) + 3;
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, PuntCaracter(e, pos));
        EXPECT_NEAR(e.textCursor().position(), pos, 1) << desplacament;
    }
    // The view shows the text scaled: dark pixels reach further down than at 100 %.
    const auto fonsTextAvall = [&e] {
        const QImage img = e.viewport()->grab().toImage();
        int darrera = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    darrera = y;
        return darrera;
    };
    e.verticalScrollBar()->setValue(0);
    e.horizontalScrollBar()->setValue(0);
    const int avall200 = fonsTextAvall();
    e.SetZoom(100);
    QCoreApplication::processEvents();
    EXPECT_GT(avall200, fonsTextAvall());
}

TEST(EditorRTFZoom, CtrlAndTheWheelChangeTheZoomWithinItsBounds)
{
    const struct {
        int inici, delta, passos, esperat;
    } casos[] = {
        {0, 120, 1, 110},     // from the editor's width: 100 % and one step
        {100, -120, 2, 80},
        {390, 120, 3, tZ72EditorRTF::kZoomMaxim},
        {40, -120, 5, tZ72EditorRTF::kZoomMinim},
    };
    for (const auto& c : casos) {
        tZ72EditorRTF e;
        e.resize(400, 300);
        e.CarregaText(QStringLiteral("Texto de prueba"));
        e.SetZoom(c.inici);
        for (int i = 0; i < c.passos; ++i)
            Roda(e.viewport(), c.delta, Qt::ControlModifier);
        EXPECT_EQ(e.Zoom(), c.esperat) << c.inici << " " << c.delta;
    }
    // Without Ctrl the wheel scrolls and the zoom stays.
    tZ72EditorRTF e;
    e.SetZoom(150);
    Roda(e.viewport(), -120, Qt::NoModifier);
    EXPECT_EQ(e.Zoom(), 150);
    // Zero or less lays out to the editor's width, unscaled.
    e.SetZoom(-13);
    EXPECT_EQ(e.Zoom(), 0);
    EXPECT_EQ(e.lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST(EditorRTFZoom, ParagraphBordersArePaintedInTheEditor)
{
    for (int zoom : {0, 150}) {
        tZ72EditorRTF e;
        e.resize(500, 200);
        e.show();
        ASSERT_TRUE(e.CarregaRTF("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                                 "\\pard\\box\\brdrs\\brdrw45\\brdrcf1 Recuadro\\par}"));
        e.SetZoom(zoom);
        QCoreApplication::processEvents();
        const QImage img = e.viewport()->grab().toImage();
        int vermells = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                vermells += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        EXPECT_GT(vermells, 300) << zoom;
    }
}
