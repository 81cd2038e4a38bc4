/*
 * Paints a horizontal band in a pale tint of one colour, draws two lists of vertical separators
 * over it and reports left clicks. The setters store a value and request a repaint; paintEvent
 * then reads the colour and both lists, turning each text entry into an x through
 * PosicioSeparador. A change made through the list references the class hands out requests no
 * repaint, so the caller has to ask for one.
 */
#include "Z72.Controls.Separa.h"

#include "Z72.Controls.Base.h"
#include "Z72.Core.Glob.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A rectangle given as left, top, right, bottom with right and bottom excluded.
QRect rectExclusiu(int l, int t, int r, int b)
{
    return QRect(l, t, r - l, b - t);
}

// Frames (l, t, r, b) on the pixels just inside it, right and bottom excluded.
void marc(QPainter& p, int l, int t, int r, int b, const QColor& color)
{
    if (r - l < 1 || b - t < 1)
        return;
    p.fillRect(rectExclusiu(l, t, r, t + 1), color);
    p.fillRect(rectExclusiu(l, b - 1, r, b), color);
    p.fillRect(rectExclusiu(l, t, l + 1, b), color);
    p.fillRect(rectExclusiu(r - 1, t, r, b), color);
}

}  // namespace

tZ72Separa::tZ72Separa(QWidget* parent) : QWidget(parent)
{
    resize(629, 25);
    // Qt does not erase the background for such a widget, so paintEvent has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (ExisteixGLOB() && !GLOB().EdicioFontName.isEmpty()) {
        QFont f(FamiliaPantalla(GLOB().EdicioFontName));
        f.setPointSize(GLOB().EdicioFontSize);
        setFont(f);
    }
}

void tZ72Separa::SetColor(TColor valor)
{
    fColor = valor;
    update();
}

void tZ72Separa::SetSeparadors(const QStringList& valor)
{
    fSeparadors = valor;
    update();
}

void tZ72Separa::SetSeparadors3D(const QStringList& valor)
{
    fSeparadors3D = valor;
    update();
}

bool tZ72Separa::PosicioSeparador(const QString& entrada, int& x) const
{
    bool ok = false;
    const int valor = entrada.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    // With a width of 629, "-100" gives 529 and "100" stays 100. The result follows the current
    // width and is not clamped.
    x = valor < 0 ? width() + valor : valor;
    return true;
}

void tZ72Separa::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The corners outside the curve show the parent's background.
    p.fillRect(rect(), QColorDeTColor(clBtnFace));
    const TColor clar = DonaColorClar(fColor);
    const QColor colorClar = QColorDeTColor(clar);
    p.fillRect(rectExclusiu(1, 1, w - 2, h - 2), colorClar);

    if (EstilVisualActiuControls()) {
        p.setBrush(colorClar);
        DibuixaOmbraInferior(p, rectExclusiu(1, 0, w - 2, h - 1));
        p.setBrush(Qt::NoBrush);
    }
    marc(p, 0, 0, w - 1, h - 1, QColorDeTColor(fColor));
    p.fillRect(rectExclusiu(w - 1, 2, w, h - 2), colorClar);
    p.fillRect(rectExclusiu(1, h - 1, w - 2, h), colorClar);
    DibuixaMarcArrodonit(p, rect(), fColor);

    int x = 0;
    const QColor cara = QColorDeTColor(clBtnFace);
    for (const QString& s : std::as_const(fSeparadors)) {
        // With a height of 25 the line covers rows 0 to 21.
        if (PosicioSeparador(s, x))
            marc(p, x, 0, x + 1, h - 3, cara);
    }
    for (const QString& s : std::as_const(fSeparadors3D)) {
        if (!PosicioSeparador(s, x))
            continue;
        // For x = 100 the band's colour takes column 100, grey column 99 and white column 101.
        marc(p, x, 2, x + 1, h - 2, QColorDeTColor(fColor));
        marc(p, x - 1, 3, x, h - 3, QColor(128, 128, 128));
        marc(p, x + 1, 2, x + 2, h - 3, Qt::white);
    }
}

void tZ72Separa::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A press released outside the band emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
}
