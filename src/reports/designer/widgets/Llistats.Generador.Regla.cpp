/*
 * Paints the designer's rulers, reports scrolling to the window and draws the dotted frame. A
 * ruler takes its extent and mark positions from the unit functions of the designer's rules, so a
 * change of type or zoom only stores the value and asks for a repaint.
 */
#include "Llistats.Generador.Regla.h"

#include "Llistats.Generador.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

tLLRegla::tLLRegla(QWidget* AOwner) : QWidget(AOwner) {
    resize(20, 2000);
}

void tLLRegla::SetTipus(tLLReglaTipus t) {
    Actualitzat = false;
    FTipus = t;
    // Only a horizontal ruler is resized, to a width of 4000; switching back to vertical keeps the
    // present size.
    if (t == rHoritzontal) resize(4000, height());
    update();
}

void tLLRegla::SetZoom(double z) {
    if (z == FZoom) return;
    FZoom = z;
    update();
}

void tLLRegla::SetBounds(int x, int y, int w, int h) {
    const double ppp = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0;
    // At 96 dots per inch the limit is 2166.67 pixels: a height of 2166 is accepted, while 2167
    // leaves position and size as they were.
    if (h > 32500.0 * ppp / 1440.0) return;
    // Compared before setGeometry, which overwrites the old size; a pure move asks for no repaint.
    const bool canvi = (w != width() || h != height()) && (width() > 0 || height() > 0);
    setGeometry(x, y, w, h);
    if (canvi) update();
}

void tLLRegla::Pinta(QPainter& p) const {
    p.fillRect(rect(), Color);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    const bool h = FTipus == rHoritzontal;
    const int extensio = ExtensioRegla(h ? width() : height(), FZoom, !h);
    // Steps by whole millimetres. Full centimetres get a number and a long line, half centimetres
    // a dot, other even millimetres a grey tick: 100, 150 and 140 in turn, while 130 draws
    // nothing. Centimetres are tested first because they are multiples of 20 too.
    for (int q = 0; q < extensio; q += 10) {
        const int px = PixelReglaDecimesMm(q, FZoom);
        if (q % 100 == 0) {
            p.setPen(Qt::black);
            const QString n = QString::number(q / 100);
            if (h) {
                p.drawText(px + 2, -1 + p.fontMetrics().ascent(), n);
                p.drawLine(px, 4, px, 15);
            } else {
                p.drawText(QRect(0, px, 13, 12), Qt::AlignRight | Qt::AlignTop, n);
                p.drawLine(7, px, 18, px);
            }
        } else if (q % 100 == 50) {
            p.setPen(Qt::black);
            if (h) p.drawPoint(px, 9);
            else p.drawPoint(9, px);
        } else if (q % 20 == 0) {
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            if (h) p.drawLine(px, 12, px, 15);
            else p.drawLine(15, px, 18, px);
        }
    }
}

void tLLRegla::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Pinta(p);
    // Set after each painting and cleared by SetTipus, so it tells whether the ruler was painted
    // since its type last changed.
    const_cast<tLLRegla*>(this)->Actualitzat = true;
}

tLLScrollBox::tLLScrollBox(QWidget* AOwner) : QScrollArea(AOwner) {
    // Code 0 is passed, so changes of a bar's value always notify, including those made by code
    // and not by the user.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollMissatge(false, 0); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollMissatge(true, 0); });
}

void tLLScrollBox::ScrollMissatge(bool vertical, int codi) {
    if (codi == 8) return;
    if (vertical && FScrollVEvent) FScrollVEvent(this);
    if (!vertical && FScrollHEvent) FScrollHEvent(this);
}

tfLLRectangleMarcatge::tfLLRectangleMarcatge(QWidget* AOwner) : QWidget(AOwner) {
    // Mouse events pass through to the widgets beneath, so the frame does not interrupt a drag it
    // is drawn over.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void tfLLRectangleMarcatge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the given size, so without the -1 the right and
    // bottom edges would fall outside the widget.
    p.drawRect(0, 0, width() - 1, height() - 1);
}
