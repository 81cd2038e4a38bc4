#include "Z72.Controls.Base.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Core.Glob.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kTag = "Tag";
constexpr int kControlEnfocat = 1624;

bool potEnfocar(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window())
        && !w->isWindow();
}

// The form a control belongs to: its window, or the MDI child that holds it (a child window of
// the main window is no window of its own, and its focus chain runs on into its siblings').
QWidget* formulari(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    return nullptr;
}
}

int DonaTag(const QObject* component)
{
    return component ? component->property(kTag).toInt() : 0;
}

void PosaTag(QObject* component, int tag)
{
    component->setProperty(kTag, tag);
}

QWidget* DonaSeguentControlTabOrder(QWidget* from, bool endavant, QWidget* skipInside)
{
    if (!from)
        return nullptr;
    QWidget* window = from->window();
    QWidget* form = formulari(from);
    // The focus chain is circular and passes through the window: forwards the search goes on
    // past it to the first field, backwards it stops there; it ends when it comes round. An MDI
    // child keeps the search among its own fields: forwards it comes round to its first one,
    // backwards it stops where its fields end.
    QWidget* w = from;
    for (int pas = 0; pas < 100000; ++pas) {
        w = endavant ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w)
            return nullptr;
        if (w == from)
            return endavant && potEnfocar(from) ? from : nullptr;
        if (w == window) {
            if (!endavant)
                return nullptr;
            continue;
        }
        if (form != window && w != form && !form->isAncestorOf(w)) {
            if (!endavant)
                return nullptr;
            continue;
        }
        if (skipInside && (w == skipInside || skipInside->isAncestorOf(w)))
            continue;
        if (w->window() == window && potEnfocar(w))
            return w;
    }
    return nullptr;
}

void AvisaControlEnfocat(QWidget* control)
{
    if (control && control->window())
        QCoreApplication::postEvent(control->window(), new tZ72MissatgeEvent(kControlEnfocat, 0, 0));
}

bool ClicaBotoFiFormulari(QWidget* control)
{
    QWidget* form = control ? control->window() : nullptr;
    if (!form || form == control)
        return false;
    const QList<tZ72SpeedButton*> botons = form->findChildren<tZ72SpeedButton*>();
    for (tZ72SpeedButton* b : botons) {
        if (b->TipusBoto() == tZ72TSB_FIN && b->isEnabled()) {
            b->click();
            return true;
        }
    }
    return false;
}

void PintaRectangleMarc(QPainter& canvas, int left, int top, int right, int bottom, TColor color)
{
    canvas.save();
    canvas.setPen(QPen(QColorDeTColor(color), 1));
    canvas.setBrush(Qt::NoBrush);
    const QRectF r(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    if (EstilVisualActiuControls()) {
        canvas.setRenderHint(QPainter::Antialiasing, true);
        canvas.drawRoundedRect(r, 3, 3);
    } else {
        canvas.drawRect(r);
    }
    canvas.restore();
}

QString FamiliaPantalla(const QString& familia)
{
    const QString substituta = FamiliaSubstituta(familia);
    return substituta.isEmpty() ? familia : substituta;
}
