#pragma once
// For widget tests that link the shell: inputs delivered as the program delivers them, through its
// handler of failed steps (NotificaProtegit), which asks whether to connect again when a step met
// the closed connection and then gives the input again.
#include "TestSupport.h"
#include "Z72.Finestres.Error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

inline void LliuraComElPrograma(QWidget* parWidget, QEvent& parEvent)
{
    NotificaProtegit(parWidget, &parEvent, [](QObject* r, QEvent* ev) { return qApp->notify(r, ev); });
}

// A button pressed and let go on its centre.
inline void ClicaComElPrograma(QWidget* parBoto)
{
    const QPointF centre = QRectF(parBoto->rect()).center();
    QMouseEvent prem(QEvent::MouseButtonPress, centre, parBoto->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    LliuraComElPrograma(parBoto, prem);
    QMouseEvent deixa(QEvent::MouseButtonRelease, centre, parBoto->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    LliuraComElPrograma(parBoto, deixa);
    Processa();
}

// A key pressed on parWidget (with the text it types, if any).
inline void PremComElPrograma(QWidget* parWidget, int parTecla, const QString& parText = QString())
{
    QKeyEvent e(QEvent::KeyPress, parTecla, Qt::NoModifier, parText);
    LliuraComElPrograma(parWidget, e);
    Processa();
}

}  // namespace testsupport
