/*
 * Walks a tree of Qt objects and puts the texts of a language on it, one component at a time, by
 * class. PosaIdioma handles the given object, then its children, and stops at a nested form: that
 * one gets WM_CanviIdioma and, through TractaCanviIdioma, starts a walk of its own.
 * EnviaCanviIdiomaAFinestres sends the same message to the top-level forms and is registered as
 * the language's callback by InstallaPosaIdioma.
 */
#include "Z72.Controls.PosaIdioma.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A form: a window of its own (not a pop-up) or the window inside an MDI frame.
bool esForm(const QObject* o)
{
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w)
        return false;
    // A window inside an MDI frame is an ordinary child widget, so isWindow() below would answer
    // false for it.
    if (qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
        return true;
    return w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
}

// The tab widget whose page w is, or null.
QTabWidget* tabDePagina(QWidget* w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent.
    auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
    return pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr;
}

}

void PosaIdiomaObjecte(QObject* component, tZ72Idioma& idioma)
{
    const int tag = DonaTag(component);
    auto* propi = dynamic_cast<tZ72ControlIdioma*>(component);
    // Tag 0 means no text id: the component keeps its texts, unless it is a framework control that
    // asks for the language without a tag.
    if (tag == 0 && !(propi && propi->IdiomaSenseTag()))
        return;
    QString text, hint;
    idioma.LlegeixTextiHintSeparats(tag, text, hint);
    const int mode = idioma.MostraIDEnllocLang();

    if (esForm(component)) {
        auto* form = static_cast<QWidget*>(component);
        if (mode == 1 || mode == 2)
            text += QLatin1Char(' ') + QString::fromLatin1(form->metaObject()->className());
        form->setWindowTitle(text);
        return;
    }
    // The framework's own controls know their rules (radio group items, combo lists ...).
    if (propi) {
        propi->AplicaIdioma(idioma, text, hint);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(component)) {
        // setText would throw away the picture of a label that shows one; such a label only takes
        // the hint.
        if (label->pixmap().isNull())
            label->setText(text);
        label->setToolTip(hint);
    } else if (auto* radio = qobject_cast<QRadioButton*>(component)) {
        radio->setText(text);
        radio->setToolTip(hint);
    } else if (auto* boto = qobject_cast<QPushButton*>(component)) {
        // A button with an image keeps its design-time texts when the entry is blank.
        if (!boto->icon().isNull() && text.trimmed().isEmpty() && hint.trimmed().isEmpty())
            return;
        boto->setText(text);
        boto->setToolTip(hint);
    } else if (auto* speed = qobject_cast<QToolButton*>(component)) {
        speed->setText(text);
        speed->setToolTip(hint);
    } else if (auto* grup = qobject_cast<QGroupBox*>(component)) {
        grup->setTitle(text);
    } else if (auto* accio = qobject_cast<QAction*>(component)) {
        accio->setText(text);
    } else if (auto* w = qobject_cast<QWidget*>(component)) {
        // Any other widget has a text to change only when it is a tab page: its caption belongs to
        // the tab.
        if (QTabWidget* tabs = tabDePagina(w))
            tabs->setTabText(tabs->indexOf(w), text);
    }
}

void PosaIdioma(QObject* parObjecte, tZ72Idioma& idioma)
{
    if (!parObjecte)
        return;
    // The object goes before its children are listed, so that children it creates while taking its
    // texts are walked too.
    PosaIdiomaObjecte(parObjecte, idioma);
    // A copy: applying texts may create or delete children (a radio group's buttons).
    const QObjectList fills = parObjecte->children();
    for (QObject* fill : fills) {
        if (esForm(fill)) {
            tZ72MissatgeEvent missatge(WM_CanviIdioma, 0, 0);
            QCoreApplication::sendEvent(fill, &missatge);
        } else {
            PosaIdioma(fill, idioma);
        }
    }
}

void PosaIdioma(QObject* parObjecte)
{
    PosaIdioma(parObjecte, Idioma());
}

bool TractaCanviIdioma(QWidget* form, QEvent* event)
{
    if (event->type() != tZ72MissatgeEvent::Tipus(WM_CanviIdioma))
        return false;
    PosaIdioma(form);
    return true;
}

void EnviaCanviIdiomaAFinestres()
{
    const QWidgetList finestres = QApplication::topLevelWidgets();
    for (QWidget* w : finestres) {
        if (!esForm(w))
            continue;
        tZ72MissatgeEvent missatge(WM_CanviIdioma, 0, 0);
        QCoreApplication::sendEvent(w, &missatge);
    }
}

void InstallaPosaIdioma()
{
    tZ72Idioma::SetPosaIdiomaAPrograma(EnviaCanviIdiomaAFinestres);
}

void AssignaTextIdioma(QWidget* component, int idText)
{
    if (!component)
        return;
    // The tag must be in place first, because PosaIdioma finds the text through it. With idText 0
    // an ordinary component keeps its text.
    PosaTag(component, idText);
    component->setToolTip(DonaHintIdioma(idText));
    PosaIdioma(component);
}
