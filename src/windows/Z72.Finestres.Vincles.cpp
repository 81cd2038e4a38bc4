/*
 * Carries values between a record and the controls that show it, passing nearly everything through
 * one text form. Loading turns a field into text with TextDeValorCamp, puts it in the control and
 * notes a reference value; saving compares control and reference in EditorSenseCanvis and converts
 * back only what differs. Between the two, ActualitzaEditorsDeCamps decides what is enabled and
 * takes fresh references, so it belongs after a load or a blanking and not after the user has
 * typed. No state is kept here: references live in the controls, and activation events in a
 * dynamic property of the control.
 */
#include "Z72.Finestres.Vincles.h"

#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// PosaOnActiva writes this property and DonaOnActiva reads it, so both must use the same name.
const char* const kPropietatOnActiva = "fOnActiva";

// Language text of an invalid date in an editor.
constexpr int kTextDataIncorrecta = 40731;

// The default covers a text number for which the language gives nothing, so a message is not
// blank.
QString TextIdioma(int parNum, const QString& parDefecte)
{
    const QString text = Idioma().LlegeixText(parNum);
    return text.isEmpty() ? parDefecte : text;
}

// A field without a definition counts as not admitting NULL. On that answer a blank text is not
// turned into NULL when saving, and a zero is shown blank when loading.
bool AdmetNull(const tZ72DefinicioCamp* parCamp)
{
    return parCamp && parCamp->Constraints == tcAdmetNull;
}

// The name is tested first because a control may carry no field at all; a name that is not a
// column of this table is refused the same way, so one list of controls can serve tables with
// different columns.
bool TeCamp(tZ72Taula& parTaula, const QString& parCamp)
{
    return !parCamp.trimmed().isEmpty() && parTaula.FieldIndex(parCamp) >= 0;
}

bool EsContrasenya(const tZ72Edit* parEdit)
{
    // Every echo mode but Normal counts, not only Password: NoEcho and PasswordEchoOnEdit also
    // send the text through TransformaClau.
    return parEdit->echoMode() != QLineEdit::Normal;
}

// Makes no check of its own: callers first establish that the field exists, through TeCamp,
// FieldIndex or FieldCount.
QString TextCamp(tZ72Taula& parTaula, const QString& parCamp)
{
    return TextDeValorCamp(parTaula.FieldByName(parCamp));
}

// A numeric text as the amount it states, thousands separators removed.
Money TextANumero(QString parText)
{
    // With a dot as thousands separator "1.234" becomes "1234" before the conversion. The
    // separator has to go first, since TextAMoneda is handed the bare number.
    parText.remove(DonaSeparadorMilers());
    return TextAMoneda(parText.trimmed());
}

// The value a numeric field takes: a whole number for a field without decimals, else the amount.
QVariant ValorNumeric(const Money& parImport, const tZ72DefinicioCamp* parCamp)
{
    // Money counts in units of 1/Scale, so a remainder of 0 means a whole amount: 12 leaves as the
    // integer 12. With 12.5 the remainder is not 0, and the amount stays Money even for a field
    // without decimals, so nothing is cut off here. A missing definition is treated like a field
    // without decimals.
    if ((!parCamp || parCamp->Decimals == 0) && parImport.units() % Money::Scale == 0)
        return QVariant(qint64(parImport.units() / Money::Scale));
    return QVariant::fromValue(parImport);
}

// The date typed in an edit; raises when the text is not a date.
QDate DataEdit(const tZ72Edit* parEdit, const QString& parCamp)
{
    // The date starts out invalid and stays so for a blank text or a failed conversion, which
    // gives both the same error. A caller that accepts a blank date must therefore test for it
    // before calling.
    QDate data;
    const QString text = parEdit->TextSenseFormat().trimmed();
    if (!text.isEmpty()) {
        try {
            data = DataDeText(text);
        } catch (const Exception&) {
            data = QDate();
        }
    }
    // Raised outside the try, so that the caller gets the error carrying the field name and not
    // the one from the conversion.
    if (!data.isValid())
        throw tZ72ErrorValorEditor(TextIdioma(kTextDataIncorrecta, QStringLiteral("Fecha incorrecta")), parCamp);
    return data;
}

// The stored value of the item selected in a list of stored values; empty when none.
QString ValorItem(const QStringList& parItemsFitxer, int parIndex)
{
    // Both ends are checked: nothing selected is index -1, and a list may show more items than it
    // has stored values.
    return parIndex >= 0 && parIndex < parItemsFitxer.size() ? parItemsFitxer.at(parIndex) : QString();
}

// The field's own rule: active unless its definition has an activation routine that says no.
bool ReglaCamp(const tZ72DefTaula* parDefTaula, const QString& parCamp, const QStringList& parNoms,
               const QVariantList& parValors)
{
    // The rule judges the values handed in, not the record, so it can follow what the user sees
    // before anything is saved. Without a definition or a routine the field is active.
    const tZ72DefinicioCamp* camp = DefinicioCamp(parDefTaula, parCamp);
    if (!camp || !camp->FnActiva)
        return true;
    QString expressio;
    return camp->FnActiva(camp->NomCamp, false, expressio, parNoms, parValors);
}

}  // namespace

void PosaOnActiva(QObject* parEditor, const tZ72ActivaEventControl& parOnActiva)
{
    if (!parEditor)
        return;
    // Setting an invalid QVariant removes a dynamic property in Qt, so an empty function leaves no
    // trace and DonaOnActiva returns an empty one again.
    parEditor->setProperty(kPropietatOnActiva, parOnActiva ? QVariant::fromValue(parOnActiva) : QVariant());
}

tZ72ActivaEventControl DonaOnActiva(const QObject* parEditor)
{
    if (!parEditor)
        return {};
    const QVariant v = parEditor->property(kPropietatOnActiva);
    // Without the property the variant is invalid and cannot convert; the empty function returned
    // then tells ActualitzaEditorsDeCamps to fall back on the dictionary rule.
    return v.canConvert<tZ72ActivaEventControl>() ? v.value<tZ72ActivaEventControl>() : tZ72ActivaEventControl();
}

// Tries the bound classes one by one, because they share no common base for the field name here. A
// new kind of editor must be added to this chain, or the routines that look up the field will pass
// over it, and also to the other chains of casts in this file.
QString DonaCampTaulaControl(const QObject* parControl)
{
    if (auto* e = qobject_cast<const tZ72Edit*>(parControl))
        return e->CampTaula;
    if (auto* p = qobject_cast<const tZ72Preg*>(parControl))
        return p->CampTaula();
    if (auto* c = qobject_cast<const tZ72CheckBox*>(parControl))
        return c->CampTaula;
    if (auto* r = qobject_cast<const tZ72RadioGroup*>(parControl))
        return r->CampTaula;
    if (auto* c = qobject_cast<const tZ72ComboBox*>(parControl))
        return c->CampTaula;
    if (auto* d = qobject_cast<const tZ72Descripcio*>(parControl))
        return d->CampTaula;
    if (auto* m = qobject_cast<const tZ72Memo*>(parControl))
        return m->CampTaula();
    if (auto* m = qobject_cast<const tZ72MemoEx*>(parControl))
        return m->CampTaula;
    return QString();
}

bool CalAfegirALlistaObjectes(const QObject* parControl)
{
    // A description with a field name qualifies too: it is loaded with the others, and the saving
    // routines leave it out themselves.
    return !DonaCampTaulaControl(parControl).isEmpty();
}

bool EsEditorCodi(const QObject* parControl)
{
    // Judged by the component's name, not by the field it is bound to.
    return qobject_cast<const tZ72Edit*>(parControl) &&
           parControl->objectName().compare(QLatin1String("codi"), Qt::CaseInsensitive) == 0;
}

QObject* BuscaEditorCodi(const tZ72LlistaObjectes& parLlista)
{
    for (QObject* o : parLlista)
        if (EsEditorCodi(o))
            return o;
    return nullptr;
}

QString TextDeValorCamp(const QVariant& parValor)
{
    // Three tests for "no value", because a NULL may come as an invalid variant, a null one or the
    // special value EsVariantNull knows.
    if (!parValor.isValid() || parValor.isNull() || EsVariantNull(parValor))
        return QString();
    // Money is a type of the program whose id is known only at run time, so it cannot be a case of
    // the switch below.
    if (parValor.metaType() == QMetaType::fromType<Money>())
        return MonedaAText(parValor.value<Money>());
    switch (parValor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating-point values go through Money so that they read exactly like amounts: same
        // decimals, same separator.
        return MonedaAText(Money::fromDouble(parValor.toDouble()));
    case QMetaType::QDate:
        return parValor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return parValor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return parValor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return parValor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return dal::MemoText(parValor);
    default:
        break;
    }
    // Only trailing blanks go; leading ones belong to the value. Without this a CHAR padded to "S
    // " would not match the stored value "S" of a check box or a list.
    QString text = parValor.toString();
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

const tZ72DefinicioCamp* DefinicioCamp(const tZ72DefTaula* parDefTaula, const QString& parNomCamp)
{
    if (!parDefTaula)
        return nullptr;
    // A name the dictionary lacks gives a negative index and so null; callers must be ready for
    // null, as AdmetNull and ReglaCamp are.
    const int i = parDefTaula->DefCamps.IndexOf(parNomCamp);
    return i >= 0 ? parDefTaula->DefCamps.Items(i) : nullptr;
}

// Every branch sets the control and its reference together, so that EditorSenseCanvis finds a
// freshly loaded editor unchanged. The reference takes the form that function compares: a text, a
// check state or an item index.
void CarregaEditorDeCamp(QObject* parEditor, tZ72Taula& parTaula, const tZ72DefTaula* parDefTaula)
{
    const QString camp = DonaCampTaulaControl(parEditor);
    // Descriptions come first because one of their field names is no column at all and the TeCamp
    // test further down would turn it away. They have no reference value.
    if (auto* d = qobject_cast<tZ72Descripcio*>(parEditor)) {
        // This name asks for a caption made of two fields. In KDCRM number 15 with subject
        // "Visita" gives "15 - Visita"; elsewhere the first two columns are joined by a blank. A
        // table with fewer than two columns leaves the caption as it was.
        if (camp.compare(QLatin1String("codigodescrip_campos_extra"), Qt::CaseInsensitive) == 0) {
            // The record's caption on the extra-field pages.
            if (parTaula.TableName.compare(QLatin1String("KDCRM"), Qt::CaseInsensitive) == 0 &&
                parTaula.FieldIndex(QStringLiteral("X_NUMERO")) >= 0 && parTaula.FieldIndex(QStringLiteral("X_ASUNTO")) >= 0)
                d->SetCaption(TextCamp(parTaula, QStringLiteral("X_NUMERO")) + QStringLiteral(" - ") +
                              TextCamp(parTaula, QStringLiteral("X_ASUNTO")));
            else if (parTaula.FieldCount() >= 2)
                d->SetCaption(TextCamp(parTaula, parTaula.FieldName(0)) + QLatin1Char(' ') +
                              TextCamp(parTaula, parTaula.FieldName(1)));
            return;
        }
        if (TeCamp(parTaula, camp))
            d->SetCaption(TextCamp(parTaula, camp));
        return;
    }
    // An editor whose field is not in the table keeps what it shows.
    if (!TeCamp(parTaula, camp))
        return;
    const QVariant valor = parTaula.FieldByName(camp);
    const QString text = TextDeValorCamp(valor);
    if (auto* e = qobject_cast<tZ72Edit*>(parEditor)) {
        // The code editor is left out so that a code of 0 is shown and not blanked.
        if (EsTipusDadaNumeric(e->Tipus()) && !EsEditorCodi(e)) {
            const bool nul = !valor.isValid() || valor.isNull() || EsVariantNull(valor);
            // A zero is blanked only where the field does not admit NULL. Where it does, 0 must
            // stay visible, because a blank there stands for NULL: the two would look alike.
            if (nul || (TextANumero(text) == Money() && !AdmetNull(DefinicioCamp(parDefTaula, camp)))) {
                e->setText(QString());
                // The reference is emptied with the text; left at "0,00" it would make the blank
                // editor look changed.
                e->vOriginal.clear();
                return;
            }
        }
        if (EsContrasenya(e)) {
            e->setText(TransformaClau(text));
        } else if (e->Tipus() == tHora) {
            // Stored "HHMM" ("930" is 09:30), shown "hh:mm"; a blank time stays blank, and the
            // value it is compared with is the one shown.
            const QString h = text.trimmed();
            // Padding on the left restores a lost leading zero: "5" becomes "0005" and shows
            // 00:05, "1530" shows 15:30. Characters past the fourth are not shown.
            const QString hhmm = h.rightJustified(4, u'0');
            e->setText(h.isEmpty() ? QString() : hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2, 2));
            e->vOriginal = e->text();
            return;
        } else {
            e->SetTextSenseFormat(text);
        }
        e->vOriginal = text;
    } else if (auto* p = qobject_cast<tZ72Preg*>(parEditor)) {
        p->SetTextSenseFormat(text);
        p->PosaValorADescripcio();
        p->SetvOriginal(text);
    } else if (auto* c = qobject_cast<tZ72CheckBox*>(parEditor)) {
        // Any text other than the checked value shows as unchecked. The reference is the state and
        // not the text, so an unexpected stored value stays in the record until the user changes
        // the mark.
        c->SetChecked(text == c->ItemFitxerValorChecked);
        c->vOriginal = c->Checked();
    } else if (auto* r = qobject_cast<tZ72RadioGroup*>(parEditor)) {
        // A stored value that is not in the list gives -1, nothing selected. The reference is -1
        // as well, so saving leaves the unlisted value alone; the combo below works the same way.
        r->SetItemIndex(int(r->ItemsFitxer().indexOf(text)));
        r->vOriginal = r->ItemIndex();
    } else if (auto* c = qobject_cast<tZ72ComboBox*>(parEditor)) {
        c->setCurrentIndex(int(c->ItemsFitxer().indexOf(text)));
        c->vOriginal = c->currentIndex();
    } else if (auto* m = qobject_cast<tZ72Memo*>(parEditor)) {
        m->setPlainText(text);
        m->VOriginal = text;
    } else if (auto* m = qobject_cast<tZ72MemoEx*>(parEditor)) {
        // The memo keeps every paragraph followed by CR LF: its reference value is the text as
        // it holds it, so that an untouched memo is not written back.
        m->SetPlainText(text);
        m->VOriginal = m->PlainText();
    }
}

void CarregaEditorsDeCamps(const tZ72LlistaObjectes& parLlista, tZ72Taula& parTaula,
                           const tZ72DefTaula* parDefTaula)
{
    for (QObject* o : parLlista)
        CarregaEditorDeCamp(o, parTaula, parDefTaula);
}

// Each kind is compared in the form in which its reference was taken, so a change to what a loader
// stores as reference must be matched here.
bool EditorSenseCanvis(const QObject* parEditor)
{
    if (auto* e = qobject_cast<const tZ72Edit*>(parEditor))
        return e->vOriginal == e->TextSenseFormat();
    if (auto* p = qobject_cast<const tZ72Preg*>(parEditor))
        return p->vOriginal() == p->TextSenseFormat();
    // An invalid reference counts as changed. Without that test toBool() would give false and an
    // unchecked box would pass for unchanged; in the group below toInt() would give 0, the first
    // item.
    if (auto* c = qobject_cast<const tZ72CheckBox*>(parEditor))
        return c->vOriginal.isValid() && c->vOriginal.toBool() == c->Checked();
    if (auto* r = qobject_cast<const tZ72RadioGroup*>(parEditor))
        return r->vOriginal.isValid() && r->vOriginal.toInt() == r->ItemIndex();
    if (auto* c = qobject_cast<const tZ72ComboBox*>(parEditor))
        return c->vOriginal == c->currentIndex();
    if (auto* m = qobject_cast<const tZ72Memo*>(parEditor))
        return m->VOriginal == m->toPlainText();
    if (auto* m = qobject_cast<const tZ72MemoEx*>(parEditor))
        return m->VOriginal == m->PlainText();
    // Descriptions and unknown controls have nothing to save, so they count as unchanged.
    return true;
}

void GravaEditorACamp(QObject* parEditor, tZ72Taula& parTaula, const tZ72DefTaula* parDefTaula,
                      bool parIgnoraVOriginal)
{
    // Left out before the reference test, so that even parIgnoraVOriginal cannot write a caption
    // into a field.
    if (qobject_cast<tZ72Descripcio*>(parEditor))
        return;
    const QString camp = DonaCampTaulaControl(parEditor);
    if (!TeCamp(parTaula, camp))
        return;
    // Skipping also protects stored values that the editor could not show faithfully, such as one
    // missing from a list.
    if (!parIgnoraVOriginal && EditorSenseCanvis(parEditor))
        return;
    const tZ72DefinicioCamp* def = DefinicioCamp(parDefTaula, camp);
    if (auto* e = qobject_cast<tZ72Edit*>(parEditor)) {
        const QString text = e->TextSenseFormat();
        // The blank test comes before the conversions, so that a nullable number or date becomes
        // NULL and does not reach TextANumero or DataEdit.
        if (text.trimmed().isEmpty() && AdmetNull(def))
            parTaula.SetFieldByName(camp, QVariant());
        else if (EsContrasenya(e))
            parTaula.SetFieldByName(camp, TransformaClau(text));
        else if (EsTipusDadaNumeric(e->Tipus()))
            parTaula.SetFieldByName(camp, ValorNumeric(TextANumero(text), def));
        else if (e->Tipus() == tData) {
            // Reached by a blank only when the field does not admit NULL or has no definition. The
            // editor's option then still lets the blank through as NULL; without it DataEdit
            // raises.
            if (e->Opcions.testFlag(toe_AcceptaDataEnBlanc) && text.trimmed().isEmpty())
                parTaula.SetFieldByName(camp, QVariant());
            else
                parTaula.SetFieldByName(camp, DataEdit(e, camp));
        } else if (e->Tipus() == tHora)
            parTaula.SetFieldByName(camp, e->text().remove(u':'));
        else
            parTaula.SetFieldByName(camp, text);
    } else if (auto* p = qobject_cast<tZ72Preg*>(parEditor)) {
        if (p->TextSenseFormat().trimmed().isEmpty() && AdmetNull(def))
            parTaula.SetFieldByName(camp, QVariant());
        else if (EsTipusDadaNumeric(p->TipusEditor()))
            parTaula.SetFieldByName(camp, ValorNumeric(TextANumero(p->TextSenseValorsBuids()), def));
        else
            parTaula.SetFieldByName(camp, p->TextSenseValorsBuids());
    } else if (auto* c = qobject_cast<tZ72CheckBox*>(parEditor)) {
        // One of the two stored texts is written in either case; an unchecked box does not produce
        // NULL.
        parTaula.SetFieldByName(camp, c->Checked() ? c->ItemFitxerValorChecked : c->ItemFitxerValorNoChecked);
    } else if (auto* r = qobject_cast<tZ72RadioGroup*>(parEditor)) {
        // A group or a list with nothing chosen holds no value: the field keeps its own (its
        // default on a new record), never an empty text a number cannot be. An item chosen past
        // the stored values is the empty text.
        if (r->ItemIndex() < 0)
            return;
        parTaula.SetFieldByName(camp, ValorItem(r->ItemsFitxer(), r->ItemIndex()));
    } else if (auto* c = qobject_cast<tZ72ComboBox*>(parEditor)) {
        if (c->currentIndex() < 0)
            return;
        parTaula.SetFieldByName(camp, ValorItem(c->ItemsFitxer(), c->currentIndex()));
    } else if (auto* m = qobject_cast<tZ72Memo*>(parEditor)) {
        parTaula.SetFieldByName(camp, m->toPlainText());
    } else if (auto* m = qobject_cast<tZ72MemoEx*>(parEditor)) {
        parTaula.SetFieldByName(camp, m->PlainText());
    }
}

void GravaEditorsACamps(const tZ72LlistaObjectes& parLlista, tZ72Taula& parTaula,
                        const tZ72DefTaula* parDefTaula, bool parIgnoraVOriginal)
{
    for (QObject* o : parLlista)
        GravaEditorACamp(o, parTaula, parDefTaula, parIgnoraVOriginal);
}

// Takes tZ72Edit only; values of other controls must be set by the caller. The type comes from the
// dictionary and not from the editor's Tipus as in GravaEditorACamp, so a field without a
// definition goes as plain text unless the edit hides what is typed.
void GravaEditorsAParametres(const tZ72LlistaObjectes& parLlista, dal::Query& parQuery,
                             const tZ72DefTaula* parDefTaula, bool parIgnoraVOriginal)
{
    const QStringList parametres = parQuery.ParamNames();
    for (QObject* o : parLlista) {
        auto* e = qobject_cast<tZ72Edit*>(o);
        // The field name is put in capitals before the search, so "codi" finds only a parameter
        // listed as "CODI".
        if (!e || e->CampTaula.trimmed().isEmpty() || !parametres.contains(e->CampTaula.toUpper()))
            continue;
        // A skipped editor leaves its parameter as the query already had it.
        if (!parIgnoraVOriginal && EditorSenseCanvis(e))
            continue;
        const QString camp = e->CampTaula;
        const tZ72DefinicioCamp* def = DefinicioCamp(parDefTaula, camp);
        const QString text = e->TextSenseFormat();
        QVariant valor;
        // The order of the tests matters: blank first, then hidden text, then the field's kind.
        // Whole numbers go as 64-bit integers, but tMoneda stays Money even with 0 decimals. A
        // blank date passes only if the field admits NULL; otherwise DataEdit raises and later
        // parameters are not set.
        if (text.trimmed().isEmpty() && AdmetNull(def))
            valor = QVariant();
        else if (EsContrasenya(e))
            valor = TransformaClau(text);
        else if (def && EsTipusDadaNumeric(def->Tipus) && def->Decimals == 0 && def->Tipus != tMoneda)
            valor = qint64(TextAEnter64(text));
        else if (def && EsTipusDadaNumeric(def->Tipus))
            valor = QVariant::fromValue(TextANumero(text));
        else if (def && (def->Tipus == tData || def->Tipus == tDataHora))
            valor = DataEdit(e, camp);
        else
            valor = text;
        parQuery.SetParam(camp, valor);
    }
}

// Fills two parallel lists: the value at a position belongs to the name at the same position, so
// both are appended together at the end of the loop. Values are texts as stored, not typed ones. A
// list with nothing selected still adds its field, with an empty text, and two editors of one
// field add it twice.
void DonaValorsEditors(const tZ72LlistaObjectes& parLlista, QStringList& parNoms, QVariantList& parValors)
{
    parNoms.clear();
    parValors.clear();
    for (QObject* o : parLlista) {
        const QString camp = DonaCampTaulaControl(o);
        if (camp.isEmpty() || qobject_cast<tZ72Descripcio*>(o))
            continue;
        QString valor;
        if (auto* e = qobject_cast<tZ72Edit*>(o))
            valor = e->TextSenseFormat();
        else if (auto* p = qobject_cast<tZ72Preg*>(o))
            valor = p->TextSenseFormat();
        else if (auto* c = qobject_cast<tZ72CheckBox*>(o))
            valor = c->Checked() ? c->ItemFitxerValorChecked : c->ItemFitxerValorNoChecked;
        else if (auto* r = qobject_cast<tZ72RadioGroup*>(o))
            valor = ValorItem(r->ItemsFitxer(), r->ItemIndex());
        else if (auto* c = qobject_cast<tZ72ComboBox*>(o))
            valor = ValorItem(c->ItemsFitxer(), c->currentIndex());
        else if (auto* m = qobject_cast<tZ72Memo*>(o))
            valor = m->toPlainText();
        else if (auto* m = qobject_cast<tZ72MemoEx*>(o))
            valor = m->PlainText();
        else
            continue;
        parNoms.append(camp);
        parValors.append(valor);
    }
}

// Must not run over unsaved typing: every reference taken here makes the present content count as
// unchanged, and GravaEditorACamp would then skip it unless told to ignore references.
void ActualitzaEditorsDeCamps(const tZ72LlistaObjectes& parLlista, tZ72Taula& parTaula,
                              const tZ72DefTaula* parDefTaula, bool parPotModificar)
{
    QStringList noms;
    QVariantList valors;
    // Collected once, before anything is emptied, so the dictionary rules of this pass all judge
    // the same values whatever the order of the list. An editor emptied here affects rules that
    // depend on it only at the next call.
    DonaValorsEditors(parLlista, noms, valors);
    for (QObject* o : parLlista) {
        const QString camp = DonaCampTaulaControl(o);
        if (camp.isEmpty())
            continue;
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            // The code editor is neither enabled nor disabled here, whatever the rules or
            // parPotModificar say; only its reference is renewed.
            if (EsEditorCodi(e)) {
                e->vOriginal = e->TextSenseFormat();
                continue;
            }
            const tZ72ActivaEventControl onActiva = DonaOnActiva(e);
            // An attached event replaces the dictionary rule entirely. It is given the table and
            // not the collected texts, so it sees the record and not values still only on screen.
            const bool actiu = onActiva ? onActiva(e->objectName(), parTaula) : ReglaCamp(parDefTaula, camp, noms, valors);
            e->setEnabled(actiu && parPotModificar);
            // Tests actiu alone: a window that may not modify disables the edit but goes on
            // showing its value.
            if (!actiu)
                e->setText(QString());
            // Taken after the emptying, so the blank is not itself a change to be written.
            e->vOriginal = e->TextSenseFormat();
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            const bool enabled = ReglaCamp(parDefTaula, camp, noms, valors) && parPotModificar;
            p->SetEnabled(enabled);
            // Unlike an edit, this control is also emptied when only parPotModificar is false,
            // unless it is set to show its value while disabled.
            if (!enabled && !p->MostraValorQuanNotEnabled)
                p->SetText(QString());
            p->SetvOriginal(p->TextSenseFormat());
        } else if (auto* c = qobject_cast<tZ72CheckBox*>(o)) {
            // Only check boxes require the column to exist here; without it the box keeps its
            // state, its enabling and its reference.
            if (parTaula.FieldIndex(camp) < 0)
                continue;
            const tZ72ActivaEventControl onActiva = DonaOnActiva(c);
            const bool actiu = onActiva ? onActiva(c->objectName(), parTaula) : ReglaCamp(parDefTaula, camp, noms, valors);
            c->setEnabled(actiu && parPotModificar);
            // An inactive check box keeps its mark, as an inactive combo keeps its selection.
            c->vOriginal = c->Checked();
        } else if (auto* r = qobject_cast<tZ72RadioGroup*>(o)) {
            const bool actiu = ReglaCamp(parDefTaula, camp, noms, valors);
            r->setEnabled(actiu && parPotModificar);
            // The group loses its selection when disabled for either reason. isEnabled() is also
            // false while a parent widget is disabled, whatever was just set.
            if (!r->isEnabled())
                r->SetItemIndex(-1);
            r->vOriginal = r->ItemIndex();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            const bool actiu = ReglaCamp(parDefTaula, camp, noms, valors);
            c->setEnabled(actiu && parPotModificar);
            c->vOriginal = c->currentIndex();
        } else if (auto* m = qobject_cast<tZ72Memo*>(o)) {
            const bool actiu = ReglaCamp(parDefTaula, camp, noms, valors);
            m->SetEnabled(actiu && parPotModificar);
            if (!actiu)
                m->setPlainText(QString());
            m->VOriginal = m->toPlainText();
        } else if (auto* m = qobject_cast<tZ72MemoEx*>(o)) {
            const bool actiu = ReglaCamp(parDefTaula, camp, noms, valors);
            m->SetEnabled(actiu && parPotModificar);
            if (!actiu)
                m->SetPlainText(QString());
            m->VOriginal = m->PlainText();
        }
    }
}

// Works like a load whose source is a set of options. Editors whose field is not named keep their
// content, so the list is normally blanked beforehand if old values must not remain.
void AplicaValorsAEditors(const tZ72LlistaObjectes& parLlista, const tZ72Opcions& parValors,
                          tZ72Taula& parTaula, const tZ72DefTaula* parDefTaula)
{
    for (QObject* o : parLlista) {
        const QString camp = DonaCampTaulaControl(o);
        if (camp.isEmpty() || !parValors.ExisteixOpcio(camp))
            continue;
        const QVariant brut = parValors.fBuscaValorOpcio(camp);
        const bool nul = !brut.isValid() || brut.isNull() || EsVariantNull(brut);
        const QString valor = TextDeValorCamp(brut);
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            const tZ72DefinicioCamp* def = DefinicioCamp(parDefTaula, camp);
            // An edit needs its field in the dictionary or in the table; the other kinds are
            // filled on the name alone.
            if (!def && parTaula.FieldIndex(camp) < 0)
                continue;
            // The null text is caught before SetTextSenseFormat, which would otherwise be handed
            // words for a numeric edit.
            if (EsTipusDadaNumeric(e->Tipus()) &&
                (nul || valor == kValorNul || (TextANumero(valor) == Money() && AdmetNull(def)))) {
                e->setText(QString());
                e->vOriginal.clear();
                continue;
            }
            e->SetTextSenseFormat(valor);
            // The default becomes the reference, so an editor left as it is counts as unchanged.
            // Untouched defaults reach the record through GravaEditorACamp only with
            // parIgnoraVOriginal.
            e->vOriginal = valor;
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            p->SetTextSenseFormat(valor);
            p->PosaValorADescripcio();
            p->SetvOriginal(valor);
        } else if (auto* c = qobject_cast<tZ72CheckBox*>(o)) {
            c->SetChecked(valor == c->ItemFitxerValorChecked);
            c->vOriginal = c->Checked();
        } else if (auto* r = qobject_cast<tZ72RadioGroup*>(o)) {
            r->SetItemIndex(int(r->ItemsFitxer().indexOf(valor)));
            r->vOriginal = r->ItemIndex();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            c->setCurrentIndex(int(c->ItemsFitxer().indexOf(valor)));
            c->vOriginal = c->currentIndex();
        } else if (auto* m = qobject_cast<tZ72Memo*>(o)) {
            m->setPlainText(valor);
            m->VOriginal = valor;
        } else if (auto* m = qobject_cast<tZ72MemoEx*>(o)) {
            m->SetPlainText(valor);
            // Read back from the control, because this memo ends its paragraphs with CR LF and the
            // given text may not.
            m->VOriginal = m->PlainText();
        }
    }
}

// Goes by the kind of control and never asks for a field name, so unbound editors in the list are
// blanked too. Enabling is unconditional: rules and rights apply again only once
// ActualitzaEditorsDeCamps runs.
void PosaLlistaObjEnBlanc(const tZ72LlistaObjectes& parLlista)
{
    for (QObject* o : parLlista) {
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            e->setText(QString());
            e->vOriginal.clear();
            e->vBusca.clear();
            e->setEnabled(true);
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            p->SetText(QString());
            // Needed after the text is emptied, or the description of the former value could stay
            // beside a blank editor.
            p->PosaValorADescripcio();
            p->SetvOriginal(QString());
            p->SetvBusca(QString());
            p->setEnabled(true);
        } else if (auto* c = qobject_cast<tZ72CheckBox*>(o)) {
            c->SetChecked(false);
            // A real false and not an invalid value, which EditorSenseCanvis would take for a
            // change.
            c->vOriginal = false;
            c->vBusca = false;
            c->setEnabled(true);
        } else if (auto* r = qobject_cast<tZ72RadioGroup*>(o)) {
            r->SetItemIndex(-1);
            r->vOriginal = 0;
            r->vBusca = -1;
            r->setEnabled(true);
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            c->setCurrentIndex(-1);
            c->vOriginal = 0;
            c->vBusca = -1;
            c->setEnabled(true);
            c->update();
        } else if (auto* d = qobject_cast<tZ72Descripcio*>(o)) {
            d->SetCaption(QString());
        } else if (auto* m = qobject_cast<tZ72Memo*>(o)) {
            m->setPlainText(QString());
            m->VOriginal.clear();
            m->SetEnabled(true);
        } else if (auto* m = qobject_cast<tZ72MemoEx*>(o)) {
            m->SetPlainText(QString());
            m->VOriginal.clear();
            m->SetEnabled(true);
        }
    }
}
