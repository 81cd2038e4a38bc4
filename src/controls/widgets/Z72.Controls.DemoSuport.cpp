/*
 * Creates the frames and labels of the demo pages with pare as their parent, so the pointer
 * returned is for further setup, not for deleting.
 */
#include "Z72.Controls.DemoSuport.h"

#include "Z72.Controls.Label.h"

#include <QRect>

tZ72Marc* MarcDemo(QWidget* pare, const QString& caption, TColor color, const QRect& geometria)
{
    auto* m = new tZ72Marc(pare);
    m->SetCaption(caption);
    m->SetColorMarc(color);
    m->setGeometry(geometria);
    return m;
}

tZ72Label* EtiquetaDemo(QWidget* pare, const QString& text, int x, int y)
{
    auto* l = new tZ72Label(pare);
    l->SetCaption(text);
    l->move(x, y);
    return l;
}
