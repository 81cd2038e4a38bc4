#pragma once
#include "Z72.Util.System.h"

#include <QString>

class QColor;
class QObject;
class QPainter;
class QRect;
class QWidget;
class tZ72Idioma;

// A component's text id (its Tag); 0 means no text.
int DonaTag(const QObject* component);
void PosaTag(QObject* component, int tag);

// A framework control that applies its own texts (PosaIdioma asks these before the standard
// classes). text and hint are those of the control's Tag in the current display mode.
class tZ72ControlIdioma {
public:
    virtual ~tZ72ControlIdioma() = default;
    virtual void AplicaIdioma(tZ72Idioma& idioma, const QString& text, const QString& hint) = 0;
    // Grids and add-on menu items take their texts even without a Tag.
    virtual bool IdiomaSenseTag() const { return false; }
};

// The next (or previous) control in the tab order of from's window that can take the focus,
// skipping the widgets inside skipInside; null when none. Going forward from the last field
// wraps round to the first (the control itself when it is the only one); going back never
// wraps round to the last.
QWidget* DonaSeguentControlTabOrder(QWidget* from, bool endavant, QWidget* skipInside = nullptr);

// Posts WM_ControlEnfocat to the form that holds the control.
void AvisaControlEnfocat(QWidget* control);

// Clicks the first enabled "finish" (End) speed button of the control's window, as End does at
// the end of a field; false when the window has none or the control is a window of its own.
bool ClicaBotoFiFormulari(QWidget* control);

// A frame ring with 6-pixel round corners under a visual style, a plain frame otherwise;
// rect as left, top, right, bottom with right and bottom excluded.
void PintaRectangleMarc(QPainter& canvas, int left, int top, int right, int bottom, TColor color);

// The program's screen font family for this system ("QuenterbolixPR9" and the like).
QString FamiliaPantalla(const QString& familia);
