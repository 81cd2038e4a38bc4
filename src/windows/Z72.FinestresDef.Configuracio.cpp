// Stores and restores the answers of a question dialog between openings.
#include "Z72.FinestresDef.Configuracio.h"

#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.FinestresDef.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

// Turns the answers on a question panel into an XML document per scope and puts them back later.
// GuardaConfiguracioSiCal walks the scopes, has CreaDefinicioConfiguracio append one element per
// control and passes the result to GravaConfiguracioXML. CarregaConfiguracioSiCal goes the other
// way: it reads the document, checks its shape and lets AplicaElementConfiguracio fill each
// control. The writing and reading sides share their tag and child names as plain strings, so
// these must change together. Both walks look the controls up by name on PanelPare, which must
// therefore be built first, and both skip password questions.
const QString CarpetaArrelArbre = QStringLiteral("DESKTOP\\DRIVES\\");

// A missing child gives an empty string, the same as a child that is there but empty; TeFill is
// what tells the two apart.
QString TextFill(const QDomElement& e, const QString& nom)
{
    return e.firstChildElement(nom).text();
}

bool TeFill(const QDomElement& e, const QString& nom)
{
    return !e.firstChildElement(nom).isNull();
}

// The text goes in as a text node, so characters such as < or & in an answer are escaped when the
// document is written out.
void AfegeixFill(QDomDocument& doc, QDomElement& pare, const QString& nom, const QString& text)
{
    QDomElement e = doc.createElement(nom);
    e.appendChild(doc.createTextNode(text));
    pare.appendChild(e);
}

// The "controles" element of a settings document, creating the document when there is none.
QDomElement ControlsDocument(std::unique_ptr<QDomDocument>& parXML)
{
    // The document is made only when a first element needs it, so a caller can read a null pointer
    // as nothing to save.
    if (!parXML) {
        parXML = std::make_unique<QDomDocument>();
        PreparaDocumentXML(*parXML);
        QDomElement arrel = parXML->createElement(QLatin1String(ArrelConfiguracioDialeg));
        parXML->appendChild(arrel);
        AfegeixFill(*parXML, arrel, QStringLiteral("version"), QLatin1String(VersioConfiguracioDialeg));
        arrel.appendChild(parXML->createElement(QStringLiteral("controles")));
    }
    // A QDomElement is a handle on the shared tree: what the caller appends to it lands in parXML
    // without being put back.
    return parXML->documentElement().firstChildElement(QStringLiteral("controles"));
}

bool EsEditContrasenya(const QWidget* w)
{
    // Two signs are enough on their own: an echo mode other than normal, or a name that
    // EsPreguntaContrasenya recognises. The name also covers controls that are no line edit.
    auto* e = qobject_cast<const QLineEdit*>(w);
    return (e && e->echoMode() != QLineEdit::Normal) || EsPreguntaContrasenya(w->objectName());
}

QString UsuariAmbit(quint8 ambit)
{
    // Scopes that are not per user get an empty user name, so their answers are stored under the
    // same key whoever is logged in.
    return EsAmbitUsuari(ambit) ? GLOB().LUsuari() : QString();
}

}  // namespace

QString ValorEntradaDiscs(const QString& parEntrada)
{
    const int codi = DonaCodiItemDiscs(parEntrada);
    // Special entries are kept by their code alone: an entry with code 9901 is saved as "9901", so
    // a change in the rest of its text does not lose the answer. This relies on the entry
    // beginning with the four digits.
    if (codi >= 9900 && codi <= 9999)
        return parEntrada.left(4);
    const QString arrel = DonaArrelItemDiscs(parEntrada);
    const QString gravadora = DonaLletraUnitatGravadora();
    // The writer is saved as its staging folder instead of its root, so the entry is still found
    // if the writer has another drive letter next time.
    if (!gravadora.isEmpty() && arrel == gravadora)
        return DonaCarpetaGravacioCD();
    return arrel;
}

bool EntradaDiscsCoincideix(const QString& parEntrada, const QString& parValor)
{
    // The tests mirror the cases of ValorEntradaDiscs in the same order; a new kind of saved value
    // needs a branch in both. A saved "9901" is compared with the first four characters of the
    // entry only.
    if (parValor.size() == 4 && parValor >= QLatin1String("9900") && parValor <= QLatin1String("9999"))
        return parEntrada.left(4) == parValor;
    const QString arrel = DonaArrelItemDiscs(parEntrada);
    const QString gravadora = DonaLletraUnitatGravadora();
    // A saved staging folder can match only the writer's entry, whose own root is a different
    // string, so this has to be settled before the roots are compared.
    if (!gravadora.isEmpty() && parValor == DonaCarpetaGravacioCD())
        return arrel == gravadora;
    // An entry without a root never matches here, not even an empty saved value.
    return !arrel.isEmpty() && arrel == parValor;
}

bool DocumentConfiguracioValid(const QDomDocument& parXML)
{
    const QDomElement arrel = parXML.documentElement();
    if (arrel.isNull() || arrel.tagName() != QLatin1String(ArrelConfiguracioDialeg))
        return false;
    // The version is compared as text, not as a number: "72.A" and "71.Z" pass, while "72.B" is
    // refused as newer. Keep later versions in an order that sorts correctly character by
    // character.
    const QDomElement versio = arrel.firstChildElement(QStringLiteral("version"));
    if (versio.isNull() || versio.text().isEmpty() || versio.text() > QLatin1String(VersioConfiguracioDialeg))
        return false;
    return !arrel.firstChildElement(QStringLiteral("controles")).isNull();
}

void AplicaElementConfiguracio(QWidget* parControl, const QDomElement& parElement,
                               tZ72DialegDefObjecteFormulari* parPregunta)
{
    if (!parControl)
        return;
    // The tag chooses the branch and the cast then checks the real control, so a question that has
    // changed kind since it was saved keeps its current value.
    const QString tipus = parElement.tagName();
    if (tipus == QLatin1String("edit")) {
        auto* e = qobject_cast<tZ72Edit*>(parControl);
        if (!e || EsEditContrasenya(e))
            return;
        e->SetTextSenseFormat(TextFill(parElement, QStringLiteral("text")));
        // The value is read back from the control, so the record holds what the control accepted
        // and not the raw saved text.
        if (parPregunta)
            parPregunta->ValorPredefinit = e->TextSenseFormat();
    } else if (tipus == QLatin1String("preg")) {
        auto* p = qobject_cast<tZ72Preg*>(parControl);
        if (!p)
            return;
        p->SetTextSenseFormat(TextFill(parElement, QStringLiteral("text")));
        if (parPregunta)
            parPregunta->ValorPredefinit = p->TextSenseFormat();
        p->PosaValorADescripcio();
    } else if (tipus == QLatin1String("combodiscs")) {
        auto* c = qobject_cast<TZ72ComboDiscs*>(parControl);
        if (!c)
            return;
        const QString valor = TextFill(parElement, QStringLiteral("discvalor"));
        // The first matching entry wins. When none matches, for instance because the drive is
        // gone, the current selection stays and is what the record receives.
        for (int i = 0; i < c->count(); ++i) {
            if (EntradaDiscsCoincideix(c->itemText(i), valor)) {
                c->setCurrentIndex(i);
                break;
            }
        }
        if (parPregunta)
            parPregunta->ItemIndexPredefinitRadiooCombo = c->currentIndex();
    } else if (tipus == QLatin1String("combobox")) {
        auto* c = qobject_cast<tZ72ComboBox*>(parControl);
        if (!c)
            return;
        // The answer value is preferred to the position because it survives a reordering of the
        // entries. A value no longer in the list gives -1 and leaves the selection alone; a saved
        // index of -1 is accepted and clears it.
        if (TeFill(parElement, QStringLiteral("itemvalor"))) {
            const int i = int(c->ItemsFitxer().indexOf(TextFill(parElement, QStringLiteral("itemvalor"))));
            if (i >= 0 && i < c->count())
                c->setCurrentIndex(i);
        } else if (TeFill(parElement, QStringLiteral("itemindex"))) {
            const int i = TextFill(parElement, QStringLiteral("itemindex")).toInt();
            if (i >= -1 && i < c->count())
                c->setCurrentIndex(i);
        }
        if (parPregunta)
            parPregunta->ItemIndexPredefinitRadiooCombo = c->currentIndex();
    } else if (tipus == QLatin1String("radiogroup")) {
        auto* g = qobject_cast<tZ72RadioGroup*>(parControl);
        if (!g)
            return;
        g->SetItemIndex(TextFill(parElement, QStringLiteral("itemindex")).toInt());
        if (parPregunta)
            parPregunta->ItemIndexPredefinitRadiooCombo = g->ItemIndex();
    } else if (tipus == QLatin1String("checkbox")) {
        auto* b = qobject_cast<tZ72CheckBox*>(parControl);
        if (!b)
            return;
        // Only the exact text "S" ticks the box; "N", any other text or a missing element unticks
        // it.
        b->SetChecked(TextFill(parElement, QStringLiteral("check")) == QLatin1String("S"));
        if (parPregunta)
            parPregunta->CheckBoxValorPredefinitNoChecked = b->Checked();
    } else if (tipus == QLatin1String("treecarpetas")) {
        auto* t = qobject_cast<tZ72TreeCarpetes*>(parControl);
        if (!t)
            return;
        const QString ruta = TextFill(parElement, QStringLiteral("ruta"));
        // The tree expects its folder under this root: a saved "C:\Datos" becomes
        // "DESKTOP\DRIVES\C:\Datos". An empty saved path falls back on the question's initial
        // value, and without one the bare root is used.
        QString carpeta = CarpetaArrelArbre;
        if (!ruta.trimmed().isEmpty())
            carpeta += ruta;
        else if (parPregunta && !parPregunta->ValorPredefinit.toString().trimmed().isEmpty())
            carpeta += parPregunta->ValorPredefinit.toString();
        t->FixaSubdirInicial(carpeta);
        if (parPregunta)
            parPregunta->ValorPredefinit = carpeta;
    }
}

void tZ72DialegDEF::CreaDefinicioConfiguracio(std::unique_ptr<QDomDocument>& parXML, QWidget* parComponent)
{
    // Passwords leave before ControlsDocument is called, so a panel holding only passwords creates
    // no document.
    if (!parComponent || EsEditContrasenya(parComponent))
        return;
    QDomElement controls = ControlsDocument(parXML);
    QDomDocument& doc = *parXML;
    QDomElement e;
    // Starts the element for the branch that recognised the control. The name goes in first
    // because the loaders find the control through "nombre".
    auto nou = [&](const QString& nom) {
        e = doc.createElement(nom);
        AfegeixFill(doc, e, QStringLiteral("nombre"), parComponent->objectName());
    };
    // The condition and formula edits derive from tZ72Edit, so they are stored as "edit" too.
    if (auto* ed = qobject_cast<tZ72Edit*>(parComponent)) {
        nou(QStringLiteral("edit"));
        AfegeixFill(doc, e, QStringLiteral("text"), ed->TextSenseFormat());
    } else if (auto* p = qobject_cast<tZ72Preg*>(parComponent)) {
        nou(QStringLiteral("preg"));
        AfegeixFill(doc, e, QStringLiteral("text"), p->TextSenseFormat());
    } else if (auto* cd = qobject_cast<TZ72ComboDiscs*>(parComponent)) {
        nou(QStringLiteral("combodiscs"));
        if (cd->currentIndex() >= 0)
            AfegeixFill(doc, e, QStringLiteral("discvalor"), ValorEntradaDiscs(cd->currentText()));
    } else if (auto* c = qobject_cast<tZ72ComboBox*>(parComponent)) {
        nou(QStringLiteral("combobox"));
        const int i = c->currentIndex();
        // ItemsFitxer may be shorter than the entry list or empty. An entry with no answer value
        // is saved by its position instead, with -1 for no selection.
        const QString valor = i >= 0 && i < c->ItemsFitxer().size() ? c->ItemsFitxer().at(i) : QString();
        if (!valor.isEmpty())
            AfegeixFill(doc, e, QStringLiteral("itemvalor"), valor);
        else
            AfegeixFill(doc, e, QStringLiteral("itemindex"), QString::number(i));
    } else if (auto* g = qobject_cast<tZ72RadioGroup*>(parComponent)) {
        nou(QStringLiteral("radiogroup"));
        AfegeixFill(doc, e, QStringLiteral("itemindex"), QString::number(g->ItemIndex()));
    } else if (auto* b = qobject_cast<tZ72CheckBox*>(parComponent)) {
        nou(QStringLiteral("checkbox"));
        AfegeixFill(doc, e, QStringLiteral("check"), b->Checked() ? QStringLiteral("S") : QStringLiteral("N"));
    } else if (auto* t = qobject_cast<tZ72TreeCarpetes*>(parComponent)) {
        nou(QStringLiteral("treecarpetas"));
        AfegeixFill(doc, e, QStringLiteral("ruta"), t->SelectedSubdir());
    } else {
        return;
    }
    controls.appendChild(e);
}

// Stores a value that has no control of its own. It is written as an "edit" element, the only kind
// the matching loader looks through.
void tZ72DialegDEF::CreaDefinicioConfiguracio(std::unique_ptr<QDomDocument>& parXML, const QString& parIdentificador,
                                              const QString& parValor)
{
    QDomElement controls = ControlsDocument(parXML);
    QDomDocument& doc = *parXML;
    QDomElement e = doc.createElement(QStringLiteral("edit"));
    AfegeixFill(doc, e, QStringLiteral("nombre"), parIdentificador);
    AfegeixFill(doc, e, QStringLiteral("text"), parValor);
    controls.appendChild(e);
}

void tZ72DialegDEF::CarregaDefinicioConfiguracioControl(QWidget* vControl, const QDomDocument& parXML)
{
    if (!vControl || !DocumentConfiguracioValid(parXML))
        return;
    const QDomElement controls = parXML.documentElement().firstChildElement(QStringLiteral("controles"));
    // The first element with the control's name is used, whatever its case, and later duplicates
    // are ignored.
    for (QDomElement e = controls.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (TextFill(e, QStringLiteral("nombre")).compare(vControl->objectName(), Qt::CaseInsensitive) == 0) {
            AplicaElementConfiguracio(vControl, e, nullptr);
            return;
        }
    }
}

void tZ72DialegDEF::CarregaDefinicioConfiguracioControl(const QString& parIdentificador, QString& parValor,
                                                        const QDomDocument& parXML)
{
    // Cleared first, so the caller gets an empty string when the name is absent or the document
    // has no such elements. Unlike the loader for controls, this one compares the name with case.
    parValor.clear();
    const QDomElement controls = parXML.documentElement().firstChildElement(QStringLiteral("controles"));
    for (QDomElement e = controls.firstChildElement(QStringLiteral("edit")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("edit"))) {
        if (TextFill(e, QStringLiteral("nombre")) == parIdentificador) {
            parValor = TextFill(e, QStringLiteral("text"));
            return;
        }
    }
}

void tZ72DialegDEF::GuardaConfiguracioSiCal()
{
    // The scopes are visited by counting, so their constants must stay consecutive from the common
    // one to the company and user one.
    for (quint8 ambit = tZ72tc_Si_Comu; ambit <= tZ72tc_Si_Empresa_Usuari; ++ambit) {
        std::unique_ptr<QDomDocument> doc;
        for (const auto& q : fCacheDefinicioFinestraActualArrayObjecteFormulari) {
            if (q.GuardarAConfiguracio != ambit || EsPreguntaContrasenya(q.Name))
                continue;
            if (QWidget* control = BuscaFillPanell(PanelPare, q.Name))
                CreaDefinicioConfiguracio(doc, control);
        }
        if (doc)
            GravaConfiguracioXML(ambit, IdentificadorConfiguracio(), UsuariAmbit(ambit), nullptr, *doc);
    }
}

void tZ72DialegDEF::CarregaConfiguracioSiCal()
{
    // Taken by reference because AplicaElementConfiguracio writes the restored value into the
    // cached question, where it becomes the initial value.
    auto& preguntes = fCacheDefinicioFinestraActualArrayObjecteFormulari;
    for (quint8 ambit = tZ72tc_Si_Comu; ambit <= tZ72tc_Si_Empresa_Usuari; ++ambit) {
        // Storage is read only for scopes that at least one question uses.
        bool cal = false;
        for (const auto& q : preguntes)
            cal = cal || q.GuardarAConfiguracio == ambit;
        if (!cal)
            continue;
        try {
            std::unique_ptr<QDomDocument> doc;
            if (!LlegeixConfiguracioXML(ambit, IdentificadorConfiguracio(), UsuariAmbit(ambit), nullptr, doc) || !doc)
                continue;
            if (!DocumentConfiguracioValid(*doc))
                continue;
            const QDomElement controls = doc->documentElement().firstChildElement(QStringLiteral("controles"));
            for (QDomElement e = controls.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const QString nom = TextFill(e, QStringLiteral("nombre"));
                QWidget* control = BuscaFillPanell(PanelPare, nom);
                tZ72DialegDefObjecteFormulari* pregunta = nullptr;
                for (auto& q : preguntes) {
                    if (q.Name.compare(nom, Qt::CaseInsensitive) == 0) {
                        pregunta = &q;
                        break;
                    }
                }
                // The scope must still be the one the question uses now; an answer left in the
                // document of a former scope is ignored.
                if (control && pregunta && pregunta->GuardarAConfiguracio == ambit && !EsPreguntaContrasenya(pregunta->Name))
                    AplicaElementConfiguracio(control, e, pregunta);
            }
        } catch (...) {
            // A damaged document leaves the controls as they were.
        }
    }
}
