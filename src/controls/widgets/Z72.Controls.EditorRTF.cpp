#include "Z72.Controls.EditorRTF.h"

#include "Z72.Controls.Edit.h"
#include "Z72.Core.Glob.h"

#include <QKeyEvent>

namespace {

bool esTeclaCorrector(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_P || e->key() == Qt::Key_O);
}

}  // namespace

tZ72EditorRTF::tZ72EditorRTF(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTextColor(Qt::black);
    SetIgnorarSpellCheck(false);
}

tZ72EditorRTF::~tZ72EditorRTF()
{
    SetIgnorarSpellCheck(true);
}

void tZ72EditorRTF::SetIgnorarSpellCheck(bool valor)
{
    if (ExisteixGLOB())
        GLOB().EnviaMissatgePrincipal(valor ? WM_TreuControlCorrector : WM_AfegeixControlCorrector,
                                      QVariant::fromValue<QObject*>(this));
}

bool tZ72EditorRTF::event(QEvent* event)
{
    // Ctrl+P and Ctrl+O belong to the editor, not to a window shortcut.
    if (event->type() == QEvent::ShortcutOverride && esTeclaCorrector(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void tZ72EditorRTF::keyPressEvent(QKeyEvent* event)
{
    if (esTeclaCorrector(event)) {
        if (ExisteixGLOB())
            GLOB().PostaMissatgePrincipal(WM_CorreccioOrtografica, event->key() == Qt::Key_P ? -1 : -3);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
