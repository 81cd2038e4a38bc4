/*
 * Keeps a list of controls with their text ids and fallbacks, so that a window can caption them
 * again after a change of language. Afegeix stores an entry and applies it at once, while Aplica
 * repeats the work for the whole list. Both get the text from TextControl and hand it to AplicaA,
 * which picks the setter by the control's class.
 */
#include "Z72.Operacions.UsuarisTextos.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// The caption of a control: a radio group takes its items from the hint part too
// ("Español|Catalán" is the text "Español" and the hint "Catalán").
QString TextControl(const QWidget* parControl, int parId, const QString& parDefecte)
{
    QString text = tZ72TextosFinestra::Text(parId, parDefecte);
    if (qobject_cast<const tZ72RadioGroup*>(parControl) && text != parDefecte) {
        // The fallback already carries its items, so a hint is added only to a text that differs
        // from it. A hint equal to the id's own number counts as missing.
        const QString hint = Idioma().LlegeixHint(parId);
        if (!hint.isEmpty() && hint != QString::number(parId))
            text += QLatin1Char('|') + hint;
    }
    return text;
}

}  // namespace

void tZ72TextosFinestra::Afegeix(QWidget* parControl, int parId, const QString& parDefecte)
{
    fEntrades.append({parControl, parId, parDefecte});
    AplicaA(parControl, TextControl(parControl, parId, parDefecte));
}

void tZ72TextosFinestra::Aplica() const
{
    // The entries hold QPointers, which turn null when a control is destroyed, so a dead control
    // is skipped.
    for (const Entrada& e : fEntrades)
        if (e.Control)
            AplicaA(e.Control, TextControl(e.Control, e.Id, e.Defecte));
}

QString tZ72TextosFinestra::Text(int parId, const QString& parDefecte)
{
    return TextIdiomaOReserva(parId, parDefecte);
}

void tZ72TextosFinestra::AplicaA(QWidget* parControl, const QString& parText)
{
    if (!parControl)
        return;
    // The order matters: the program's own classes are tested before QLabel and QAbstractButton,
    // so that a control derived from these still gets its own setter.
    if (auto* r = qobject_cast<tZ72RadioGroup*>(parControl)) {
        r->AplicaIdioma(Idioma(), parText, QString());
    } else if (auto* b = qobject_cast<tZ72Boto2Lin*>(parControl)) {
        QString t = parText;
        b->AdaptaCaptioniGlyphSegonsLang(t);
    } else if (auto* c = qobject_cast<tZ72CheckBox*>(parControl)) {
        c->SetCaption(parText);
    } else if (auto* m = qobject_cast<tZ72Marc*>(parControl)) {
        m->SetCaption(parText);
    } else if (auto* l = qobject_cast<tZ72Label*>(parControl)) {
        l->SetCaption(parText);
        l->adjustSize();
    } else if (auto* l = qobject_cast<QLabel*>(parControl)) {
        l->setText(parText);
    } else if (auto* a = qobject_cast<QAbstractButton*>(parControl)) {
        // Two-line captions of plain buttons: "line1#line2".
        QString t = parText;
        a->setText(t.replace(QLatin1Char('#'), QLatin1Char('\n')));
    }
}
