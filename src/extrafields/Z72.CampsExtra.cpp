/*
 * Keeps a table's extra fields as a model: tabs are child objects of the model, controls are
 * children of a tab, and the field list EstructuraBD stands beside them. A model is filled from an
 * XML layout document or, failing that, from the columns on the server, and GravaADocXML writes it
 * out again. CarregaCampsExtraTaules builds the models for the dictionary's tables and passes
 * stored kinds and sizes on to the dictionary. The flag VerificadaEstructuraCampsExtra, also set
 * by ModificaCampsAConnexioEmpresaActual, keeps a table from being loaded again. The last two
 * functions turn a document into file bytes and back.
 */
#include "Z72.CampsExtra.h"

#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

const QString kArrel = QStringLiteral("c_extra");
// Compared as exact text when loading and written when saving: with another value here, layouts
// already stored would no longer be read.
const QString kVersio = QStringLiteral("000001");

tZ72DadesDeThread& Context(tZ72DadesDeThread* parContext)
{
    return parContext ? *parContext : *GLOB().ThreadPrincipal;
}

// The integer value of a text, parDefecte when it is not one.
int Enter(const QString& parText, int parDefecte)
{
    // The whole trimmed text must be a number: " 12 " gives 12, "12px" gives parDefecte.
    bool ok = false;
    const int v = parText.trimmed().toInt(&ok);
    return ok ? v : parDefecte;
}

// A null parent gives a null child, so lookups can be chained without testing each level.
QDomElement Fill(const QDomElement& parPare, const QString& parNom)
{
    return parPare.isNull() ? QDomElement() : parPare.firstChildElement(parNom);
}

QString TextFill(const QDomElement& parPare, const QString& parNom)
{
    return Fill(parPare, parNom).text();
}

int EnterFill(const QDomElement& parPare, const QString& parNom, int parDefecte = 0)
{
    // A missing element and one whose text is no integer both end in parDefecte.
    const QDomElement e = Fill(parPare, parNom);
    return e.isNull() ? parDefecte : Enter(e.text(), parDefecte);
}

// The first value of the names present: "ancho" else "w", and so on.
int MidaFill(const QDomElement& parPare, const QString& parNom, const QString& parAntic)
{
    // Presence decides, not the value: an "ancho" that is there but unreadable gives 0, and "w" is
    // not tried.
    if (!Fill(parPare, parNom).isNull())
        return EnterFill(parPare, parNom);
    return EnterFill(parPare, parAntic);
}

void Afegeix(QDomDocument& doc, QDomElement& pare, const QString& nom, const QString& text)
{
    QDomElement e = doc.createElement(nom);
    e.appendChild(doc.createTextNode(text));
    pare.appendChild(e);
}

void Afegeix(QDomDocument& doc, QDomElement& pare, const QString& nom, int valor)
{
    Afegeix(doc, pare, nom, QString::number(valor));
}

// The root element: the first element of the document.
QDomElement Arrel(const QDomDocument& parDoc)
{
    return parDoc.documentElement();
}

}  // namespace

// ---- Tabs and value lists ----------------------------------------------------------------------

QList<tZ72cExtraControl*> tZ72cExtraControlScrollbox::Items() const
{
    // children() lists the controls in the order they were created, so that is also their order
    // within a kind when GravaADocXML writes them.
    QList<tZ72cExtraControl*> items;
    for (QObject* o : children())
        if (auto* c = dynamic_cast<tZ72cExtraControl*>(o))
            items << c;
    return items;
}

tZ72cExtraControls* tZ72cExtraControlScrollbox::Model() const
{
    // Null when the tab has no parent or one that is not a model.
    return dynamic_cast<tZ72cExtraControls*>(parent());
}

QString TextPestanyaCampsExtra()
{
    const QString text = DonaTextIdioma(3801);
    return text.isEmpty() || text == QLatin1String("3801") ? QStringLiteral("Campos Extra") : text;
}

bool EsBuitSenseControls(const QString& parText)
{
    // Everything up to U+0020 counts as blank, tabs and line breaks included; a no-break space
    // (U+00A0) counts as text.
    for (const QChar c : parText)
        if (c > u' ')
            return false;
    return true;
}

QList<tZ72cExtraValor> DescomposaValors(const QString& parValors)
{
    QList<tZ72cExtraValor> valors;
    const QStringList peces = parValors.split(kSeparadorEntrada);
    // The last piece is skipped because every entry must end with the separator. Writing E and S
    // for the two separators, "1SOneE2STwoE" splits into three pieces and gives (1, One) and (2,
    // Two); without the final E the second entry would be lost.
    for (qsizetype i = 0; i + 1 < peces.size(); ++i) {
        const QString& p = peces.at(i);
        const qsizetype s = p.indexOf(kSeparadorValorText);
        // An entry without the inner separator is all text, with an empty value.
        if (s < 0)
            valors.append({QString(), p});
        else
            valors.append({p.left(s), p.mid(s + 1)});
    }
    return valors;
}

// ---- The model ---------------------------------------------------------------------------------

tZ72cExtraControls::tZ72cExtraControls(QObject* parOwner, const QString& parNomTaula, int parNumPestanyes,
                                       int parAmple, int parAlt, const QDomDocument* parDoc,
                                       tZ72DadesDeThread* parContext)
    : QObject(parOwner), NomTaula(parNomTaula), NumPestanyes(parNumPestanyes), Amplada(parAmple), Alcada(parAlt)
{
    // Makes the blank tabs first, so the model has its NumPestanyes tabs even when no document is
    // loaded; a document that loads replaces them.
    AsseguraPestanyesDemanades();
    // CarregaDeDocXML returns false for a foreign root or another version, and the field list is
    // then read from the server just as if there were no document.
    if (!parDoc || !CarregaDeDocXML(*parDoc))
        CarregaEstructuraDeBD(parContext);
}

tZ72cExtraControls::~tZ72cExtraControls()
{
    // Deletes the tabs while this is still a complete model; left to the QObject destructor, they
    // would go after this class's part had ended.
    Clear();
}

QList<tZ72cExtraControlScrollbox*> tZ72cExtraControls::Pestanyes() const
{
    QList<tZ72cExtraControlScrollbox*> pestanyes;
    for (QObject* o : children())
        if (auto* p = dynamic_cast<tZ72cExtraControlScrollbox*>(o))
            pestanyes << p;
    return pestanyes;
}

void tZ72cExtraControls::Clear()
{
    EstructuraBD.clear();
    // Walks a list made beforehand, since each deleted tab takes itself out of children().
    const QList<tZ72cExtraControlScrollbox*> pestanyes = Pestanyes();
    for (qsizetype i = pestanyes.size() - 1; i >= 0; --i)
        delete pestanyes.at(i);
}

void tZ72cExtraControls::AsseguraPestanyesDemanades()
{
    // Tops up or trims to NumPestanyes. With 3 asked for, a document with one tab gets two blank
    // ones after it, and one with five loses its last two together with their controls.
    for (qsizetype n = Pestanyes().size(); n < NumPestanyes; ++n) {
        auto* p = new tZ72cExtraControlScrollbox(this);
        p->Texte = TextPestanyaCampsExtra();
    }
    QList<tZ72cExtraControlScrollbox*> pestanyes = Pestanyes();
    // Without the qMax a negative NumPestanyes would keep the loop going after the list is empty.
    while (pestanyes.size() > qMax(0, NumPestanyes))
        delete pestanyes.takeLast();
}

void tZ72cExtraControls::CarregaEstructuraDeDocXML(const QDomDocument& parDoc, tZ72cExtraEstructura& parEstructura)
{
    parEstructura.clear();
    QDomElement arrel;
    for (QDomNode n = parDoc.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.nodeName() == kArrel) {
            arrel = n.toElement();
            break;
        }
    // When the root or estructuraBD is missing, the null elements run through and the list stays
    // empty.
    const QDomElement estructura = Fill(arrel, QStringLiteral("estructuraBD"));
    for (QDomElement d = Fill(estructura, QStringLiteral("defcampo")); !d.isNull(); d = d.nextSiblingElement()) {
        const QDomElement nom = Fill(d, QStringLiteral("nombre"));
        const QDomElement tipus = Fill(d, QStringLiteral("tipo"));
        const QDomElement longitud = Fill(d, QStringLiteral("longitud"));
        // All three are required. The loop steps to the next element of any name, so this test
        // also passes over elements that are not field definitions.
        if (nom.isNull() || tipus.isNull() || longitud.isNull())
            continue;
        tZ72cExtraEstructuraCamp camp;
        camp.NomCamp = nom.text();
        // The added "A" makes at(0) valid for an empty text and is also its default: "" gives A,
        // "N" gives N. Letters other than the four known ones become A as well.
        const QChar lletra = (tipus.text() + u'A').at(0);
        camp.Tipus = (lletra == u'A' || lletra == u'N' || lletra == u'F' || lletra == u'M') ? lletra : QChar(u'A');
        // A length that is no integer becomes 5, not 0.
        camp.Longitud = Enter(longitud.text(), 5);
        const QDomElement decimals = Fill(d, QStringLiteral("decimales"));
        // Decimals belong to N alone; for the other kinds they are 0 whatever the document says,
        // and GravaADocXML leaves them out.
        camp.Decimals = (camp.Tipus == u'N' && !decimals.isNull()) ? Enter(decimals.text(), 0) : 0;
        camp.Predefinit = TextFill(d, QStringLiteral("predefinido"));
        parEstructura.push_back(camp);
    }
}

bool tZ72cExtraControls::CarregaDeDocXML(const QDomDocument& parDoc)
{
    QString arrel;
    QString versio;
    DonaArrelIVersioXML(parDoc, arrel, versio);
    // A foreign root leaves the model exactly as it was, tabs included.
    if (arrel.isEmpty() || arrel.compare(kArrel, Qt::CaseInsensitive) != 0)
        return false;
    bool carregat = false;
    // With the right root but another version the contents stay, though the tabs are still brought
    // to NumPestanyes, and the result is false. Clear waits until the version is known to fit, so
    // a refused document does not empty the model.
    if (versio == kVersio) {
        Clear();
        CarregaEstructuraDeDocXML(parDoc, EstructuraBD);
        LlegeixContingut(Arrel(parDoc));
        carregat = true;
    }
    AsseguraPestanyesDemanades();
    return carregat;
}

void tZ72cExtraControls::LlegeixContingut(const QDomElement& parArrel)
{
    // A width of 0 in the model means that it takes none from a document: a model at 500 reading
    // 640 becomes 640, one at 0 stays at 0. Zero or negative values in the document are ignored.
    // The height below follows the same rule.
    const int ample = EnterFill(parArrel, QStringLiteral("ancho"));
    if (!Fill(parArrel, QStringLiteral("ancho")).isNull() && Amplada != 0 && ample > 0)
        Amplada = ample;
    const int alt = EnterFill(parArrel, QStringLiteral("alto"));
    if (!Fill(parArrel, QStringLiteral("alto")).isNull() && Alcada != 0 && alt > 0)
        Alcada = alt;

    // Reads the unbroken run of hoja elements from the first one on; an element of another name
    // ends it.
    for (QDomElement h = Fill(parArrel, QStringLiteral("hoja")); !h.isNull() && h.tagName() == QLatin1String("hoja");
         h = h.nextSiblingElement()) {
        auto* p = new tZ72cExtraControlScrollbox(this);
        p->Texte = TextPestanyaCampsExtra();
        const QDomElement nom = Fill(h, QStringLiteral("nombre"));
        // A tab stored under either default caption keeps the text set above, in the language now
        // in use, so default captions change with the language and other names stay as stored.
        if (!nom.isNull() && nom.text() != QLatin1String("Campos Extra") && nom.text() != QLatin1String("Camps Extra"))
            p->Texte = nom.text();
        // Applies parFes to the unbroken run of one kind of element within the tab. Elements of a
        // kind must therefore stand together, as GravaADocXML writes them; a later one, after an
        // element of another kind, is not reached.
        const auto run = [&h](const QString& parNom, const auto& parFes) {
            for (QDomElement e = Fill(h, parNom); !e.isNull() && e.tagName() == parNom; e = e.nextSiblingElement())
                parFes(e);
        };
        run(QStringLiteral("etiqueta"), [p](const QDomElement& e) {
            auto* c = new tZ72cExtraControlStaticText(p);
            c->x = EnterFill(e, QStringLiteral("x"));
            c->y = EnterFill(e, QStringLiteral("y"));
            c->Texte = TextFill(e, QStringLiteral("texto"));
        });
        run(QStringLiteral("editor"), [p](const QDomElement& e) {
            auto* c = new tZ72cExtraControlEdit(p);
            c->x = EnterFill(e, QStringLiteral("x"));
            c->y = EnterFill(e, QStringLiteral("y"));
            c->Camp = TextFill(e, QStringLiteral("campo"));
            // A label given inside the editor becomes a static text of its own on the tab; when
            // saved it is written as an etiqueta.
            if (!Fill(e, QStringLiteral("EtiTexto")).isNull()) {
                auto* l = new tZ72cExtraControlStaticText(p);
                l->Texte = TextFill(e, QStringLiteral("EtiTexto"));
                l->x = EnterFill(e, QStringLiteral("EtiX"));
                l->y = EnterFill(e, QStringLiteral("EtiY"));
            }
            QString valors;
            const QDomElement llista = Fill(e, QStringLiteral("Valores"));
            for (QDomElement i = Fill(llista, QStringLiteral("item")); !i.isNull() && i.tagName() == QLatin1String("item");
                 i = i.nextSiblingElement()) {
                const QDomElement v = Fill(i, QStringLiteral("valor"));
                QString valor = v.isNull() ? QString() : v.text();
                // A valor that is there but empty becomes one blank, while a missing one stays
                // empty. GravaADocXML writes an empty value as an empty element, so it comes back
                // as a blank.
                if (!v.isNull() && valor.isEmpty())
                    valor = QStringLiteral(" ");
                const QString texte = TextFill(i, QStringLiteral("texto"));
                // An item with neither value nor text adds nothing, so every entry kept has a
                // visible character, and the test below can tell whether an entry came before.
                if (EsBuitSenseControls(valor + texte))
                    continue;
                if (!EsBuitSenseControls(valors))
                    valors += kSeparadorEntrada;
                valors += valor + kSeparadorValorText + texte;
            }
            // Ends the last entry too, because DescomposaValors drops whatever follows the final
            // separator. A list without entries stays empty.
            if (!EsBuitSenseControls(valors))
                valors += kSeparadorEntrada;
            c->Valors = valors;
        });
        run(QStringLiteral("memo"), [p](const QDomElement& e) {
            auto* c = new tZ72cExtraControlMemo(p);
            c->x = EnterFill(e, QStringLiteral("x"));
            c->y = EnterFill(e, QStringLiteral("y"));
            c->Camp = TextFill(e, QStringLiteral("campo"));
            // Either name of the size is read, but GravaADocXML writes only "ancho" and "alto".
            c->Amplada = MidaFill(e, QStringLiteral("ancho"), QStringLiteral("w"));
            c->Alcada = MidaFill(e, QStringLiteral("alto"), QStringLiteral("h"));
        });
        run(QStringLiteral("marco"), [p](const QDomElement& e) {
            auto* c = new tZ72cExtraControlMarc(p);
            c->x = EnterFill(e, QStringLiteral("x"));
            c->y = EnterFill(e, QStringLiteral("y"));
            c->Amplada = MidaFill(e, QStringLiteral("ancho"), QStringLiteral("w"));
            c->Alcada = MidaFill(e, QStringLiteral("alto"), QStringLiteral("h"));
            c->Texte = TextFill(e, QStringLiteral("texto"));
        });
    }
}

bool tZ72cExtraControls::GravaADocXML(QDomDocument& parDoc, QString* parError) const
{
    // A value list longer than a document keeps is refused whole, never cut.
    for (tZ72cExtraControlScrollbox* p : Pestanyes())
        for (tZ72cExtraControl* c : p->Items())
            if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(c); e && e->Valors.size() > kLongitudMaximaValors) {
                // parError may be null. Nothing has been added to parDoc yet, so a refusal leaves
                // the document as it came.
                if (parError)
                    *parError = QStringLiteral("La lista de valores del campo %1 tiene más de %2 caracteres")
                                    .arg(e->Camp)
                                    .arg(kLongitudMaximaValors);
                return false;
            }
    // The heading is put only into an empty document; one that already has nodes gets just the new
    // root.
    if (!parDoc.hasChildNodes())
        PreparaDocumentXML(parDoc);
    QDomElement arrel = parDoc.createElement(kArrel);
    Afegeix(parDoc, arrel, QStringLiteral("VERSION"), kVersio);
    Afegeix(parDoc, arrel, QStringLiteral("nombre_tabla"), NomTaula);
    // A size of 0 is left out, matching the reader, where a model at 0 ignores the element.
    if (Amplada != 0)
        Afegeix(parDoc, arrel, QStringLiteral("ancho"), Amplada);
    if (Alcada != 0)
        Afegeix(parDoc, arrel, QStringLiteral("alto"), Alcada);
    QDomElement estructura = parDoc.createElement(QStringLiteral("estructuraBD"));
    for (const tZ72cExtraEstructuraCamp& camp : EstructuraBD) {
        QDomElement d = parDoc.createElement(QStringLiteral("defcampo"));
        Afegeix(parDoc, d, QStringLiteral("nombre"), camp.NomCamp);
        Afegeix(parDoc, d, QStringLiteral("tipo"), QString(camp.Tipus));
        Afegeix(parDoc, d, QStringLiteral("longitud"), camp.Longitud);
        if (camp.Tipus == u'N')
            Afegeix(parDoc, d, QStringLiteral("decimales"), camp.Decimals);
        Afegeix(parDoc, d, QStringLiteral("predefinido"), camp.Predefinit);
        estructura.appendChild(d);
    }
    arrel.appendChild(estructura);

    // Tabs without controls are only counted here and written after the others under the default
    // caption, so neither their place nor their name is kept: [A, blank, C] is stored as A, C,
    // blank.
    int buides = 0;
    for (tZ72cExtraControlScrollbox* p : Pestanyes()) {
        const QList<tZ72cExtraControl*> items = p->Items();
        if (items.isEmpty()) {
            ++buides;
            continue;
        }
        QDomElement h = parDoc.createElement(QStringLiteral("hoja"));
        Afegeix(parDoc, h, QStringLiteral("nombre"), p->Texte);
        // One pass per kind keeps equal elements together, which the reader needs. Controls of
        // different kinds thus come back grouped as labels, editors, memos and frames, whatever
        // order they were created in.
        for (tZ72cExtraControl* c : items)
            if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(c)) {
                QDomElement e = parDoc.createElement(QStringLiteral("etiqueta"));
                Afegeix(parDoc, e, QStringLiteral("x"), l->x);
                Afegeix(parDoc, e, QStringLiteral("y"), l->y);
                Afegeix(parDoc, e, QStringLiteral("texto"), l->Texte);
                h.appendChild(e);
            }
        for (tZ72cExtraControl* c : items)
            if (auto* ed = dynamic_cast<tZ72cExtraControlEdit*>(c)) {
                QDomElement e = parDoc.createElement(QStringLiteral("editor"));
                Afegeix(parDoc, e, QStringLiteral("x"), ed->x);
                Afegeix(parDoc, e, QStringLiteral("y"), ed->y);
                Afegeix(parDoc, e, QStringLiteral("campo"), ed->Camp);
                // A blank list writes no Valores element, which reads back as an empty list.
                if (!EsBuitSenseControls(ed->Valors)) {
                    QDomElement valors = parDoc.createElement(QStringLiteral("Valores"));
                    for (const tZ72cExtraValor& v : DescomposaValors(ed->Valors)) {
                        QDomElement item = parDoc.createElement(QStringLiteral("item"));
                        Afegeix(parDoc, item, QStringLiteral("valor"), v.Valor);
                        Afegeix(parDoc, item, QStringLiteral("texto"), v.Texte);
                        valors.appendChild(item);
                    }
                    e.appendChild(valors);
                }
                h.appendChild(e);
            }
        for (tZ72cExtraControl* c : items)
            if (auto* m = dynamic_cast<tZ72cExtraControlMemo*>(c)) {
                QDomElement e = parDoc.createElement(QStringLiteral("memo"));
                Afegeix(parDoc, e, QStringLiteral("x"), m->x);
                Afegeix(parDoc, e, QStringLiteral("y"), m->y);
                Afegeix(parDoc, e, QStringLiteral("ancho"), m->Amplada);
                Afegeix(parDoc, e, QStringLiteral("alto"), m->Alcada);
                Afegeix(parDoc, e, QStringLiteral("campo"), m->Camp);
                h.appendChild(e);
            }
        for (tZ72cExtraControl* c : items)
            if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(c)) {
                QDomElement e = parDoc.createElement(QStringLiteral("marco"));
                Afegeix(parDoc, e, QStringLiteral("x"), m->x);
                Afegeix(parDoc, e, QStringLiteral("y"), m->y);
                Afegeix(parDoc, e, QStringLiteral("ancho"), m->Amplada);
                Afegeix(parDoc, e, QStringLiteral("alto"), m->Alcada);
                Afegeix(parDoc, e, QStringLiteral("texto"), m->Texte);
                h.appendChild(e);
            }
        arrel.appendChild(h);
    }
    for (int i = 0; i < buides; ++i) {
        QDomElement h = parDoc.createElement(QStringLiteral("hoja"));
        Afegeix(parDoc, h, QStringLiteral("nombre"), TextPestanyaCampsExtra());
        arrel.appendChild(h);
    }
    // The root is attached last, once the whole tree hangs from it.
    parDoc.appendChild(arrel);
    return true;
}

void tZ72cExtraControls::CarregaEstructuraDeBD(tZ72DadesDeThread* parContext)
{
    tZ72DadesDeThread& context = Context(parContext);
    const int n = context.QuinaTaulaEs(NomTaula);
    // A table the dictionary does not know leaves EstructuraBD as it is.
    if (n < 0)
        return;
    const tZ72DefTaula& original = context.Taules[size_t(n)];
    // Works on a scratch copy that holds only the table's own fields, so the fields
    // AfegeixDefinicioCampsExtra adds do not end up in the shared dictionary.
    tZ72DefTaula temporal;
    temporal.Nom = original.Nom;
    temporal.TipusBaseDades = original.TipusBaseDades;
    // The smaller of the two, so the copy never reads past the fields there are.
    const int propis = qMin(original.DefCamps.NumCampsNoExtra, original.DefCamps.Count());
    for (int i = 0; i < propis; ++i)
        if (const tZ72DefinicioCamp* c = original.DefCamps.Items(i))
            temporal.DefCamps.Add(c->NomCamp, c->Tipus, c->Constraints, c->Longitud, c->Decimals, c->Acces,
                                  c->ValorPerDefecte, c->FnValida, c->FnActiva);
    temporal.DefCamps.NumCampsNoExtra = propis;
    temporal.DefCamps.PotTenirCampsExtra = true;
    try {
        context.AfegeixDefinicioCampsExtra(int(context.Engine), temporal);
    } catch (...) {
        // A column of a kind the dictionary cannot hold: the list stays as it was.
        return;
    }
    // What lies from propis on was added by the call above: those are the extra columns.
    for (int i = propis; i < temporal.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c = temporal.DefCamps.Items(i);
        if (!c)
            continue;
        // A field already listed keeps its name and default text and takes kind and sizes from the
        // column. A new one starts with an empty default text; its "A", 0 and 0 are overwritten
        // just below.
        const int k = IndexCampEstructura(EstructuraBD, c->NomCamp);
        tZ72cExtraEstructuraCamp* camp = nullptr;
        if (k >= 0) {
            // The pointer is taken afresh for each column and used before the next push_back,
            // which may move the elements.
            camp = &EstructuraBD[size_t(k)];
        } else {
            EstructuraBD.push_back({c->NomCamp, u'A', 0, 0, QString()});
            camp = &EstructuraBD.back();
        }
        camp->Tipus = tZ72TipusDadaATipus(c->Tipus);
        camp->Longitud = c->Longitud;
        camp->Decimals = c->Decimals;
    }
}

void tZ72cExtraControls::ModificaCampsAConnexioEmpresaActual(tZ72DadesDeThread* parContext)
{
    tZ72DadesDeThread& context = Context(parContext);
    const int n = context.QuinaTaulaEs(NomTaula);
    if (n < 0)
        return;
    tZ72DefinicioCamps& camps = context.Taules[size_t(n)].DefCamps;
    // Marks the table as done, so CarregaCampsExtraTaules will skip it and not replace what was
    // just applied.
    camps.VerificadaEstructuraCampsExtra = true;
    // These two tables are marked together: when JXASC is done, JXASS is skipped as well.
    if (NomTaula.compare(QLatin1String("JXASC"), Qt::CaseInsensitive) == 0) {
        const int s = context.QuinaTaulaEs(QStringLiteral("JXASS"));
        if (s >= 0)
            context.Taules[size_t(s)].DefCamps.VerificadaEstructuraCampsExtra = true;
    }
    // Only lengths are passed on, and only to fields beyond the table's own. A field missing from
    // the dictionary is not added here.
    for (const tZ72cExtraEstructuraCamp& e : EstructuraBD)
        for (int i = qMax(0, camps.NumCampsNoExtra); i < camps.Count(); ++i)
            if (tZ72DefinicioCamp* c = camps.Items(i); c && c->NomCamp.compare(e.NomCamp, Qt::CaseInsensitive) == 0) {
                // A negative length becomes 0; a bare cast would turn -1 into 65535.
                c->Longitud = quint16(qMax(0, e.Longitud));
                break;
            }
}

void tZ72cExtraControls::CopiaDe(const tZ72cExtraControls& parAltre)
{
    // parAltre must be another object: this empties the model before anything is read from the
    // source.
    Clear();
    EstructuraBD = parAltre.EstructuraBD;
    NomTaula = parAltre.NomTaula;
    NumPestanyes = parAltre.NumPestanyes;
    Amplada = parAltre.Amplada;
    Alcada = parAltre.Alcada;
    // Makes one tab per tab of the source with its controls in the same order, all owned by this
    // model, so the source can be destroyed afterwards.
    for (tZ72cExtraControlScrollbox* font : parAltre.Pestanyes()) {
        auto* p = new tZ72cExtraControlScrollbox(this);
        p->Texte = font->Texte;
        p->ColorMarcs = font->ColorMarcs;
        for (tZ72cExtraControl* c : font->Items()) {
            tZ72cExtraControl* nou = nullptr;
            if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(c)) {
                auto* n = new tZ72cExtraControlStaticText(p);
                n->Texte = l->Texte;
                nou = n;
            } else if (auto* m = dynamic_cast<tZ72cExtraControlMarc*>(c)) {
                auto* n = new tZ72cExtraControlMarc(p);
                n->Texte = m->Texte;
                n->Amplada = m->Amplada;
                n->Alcada = m->Alcada;
                nou = n;
            } else if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(c)) {
                auto* n = new tZ72cExtraControlEdit(p);
                n->Camp = e->Camp;
                n->Valors = e->Valors;
                nou = n;
            } else if (auto* me = dynamic_cast<tZ72cExtraControlMemo*>(c)) {
                auto* n = new tZ72cExtraControlMemo(p);
                n->Camp = me->Camp;
                n->Amplada = me->Amplada;
                n->Alcada = me->Alcada;
                nou = n;
            }
            // A control of none of the four kinds leaves nou null and is not copied.
            if (nou) {
                nou->x = c->x;
                nou->y = c->y;
            }
        }
    }
}

tZ72TipusDada tZ72cExtraControls::TipusAtZ72TipusDada(QChar parTipus)
{
    if (parTipus == u'A')
        return tCaracter;
    if (parTipus == u'F')
        return tData;
    if (parTipus == u'M')
        return tMemorandum;
    // N and any unknown letter are numbers.
    return tNumeric;
}

QChar tZ72cExtraControls::tZ72TipusDadaATipus(tZ72TipusDada parTipus)
{
    switch (parTipus) {
    case tCaracter: return u'A';
    case tMemorandum: return u'M';
    case tData: return u'F';
    // Every other kind becomes N, so the letters A, F, M and N survive a trip through both
    // functions, while a kind outside these four may come back as tNumeric.
    default: return u'N';
    }
}

int IndexCampEstructura(const tZ72cExtraEstructura& parEstructura, const QString& parNom)
{
    // Case is ignored and the first match wins; -1 when there is none.
    for (size_t i = 0; i < parEstructura.size(); ++i)
        if (parEstructura[i].NomCamp.compare(parNom, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

quint8 AmbitCampsExtra(tZ72DadesDeThread& parContext, const QString& parNomTaula)
{
    const int n = parContext.QuinaTaulaEs(parNomTaula);
    // 0 stands for "no place to store a layout": an unknown table or one in another kind of
    // database. CarregaCampsExtraTaules skips such tables.
    if (n < 0)
        return 0;
    switch (parContext.Taules[size_t(n)].TipusBaseDades) {
    case tZ72BD_Empresa: return 3;
    case tZ72BD_ComuPrograma: return 1;
    default: return 0;
    }
}

QString IdentCampsExtra(const QString& parNomTaula)
{
    return QStringLiteral("CEXTRA_") + parNomTaula;
}

void CarregaCampsExtraTaules(tZ72DadesDeThread& parContext)
{
    for (tZ72DefTaula& taula : parContext.Taules) {
        tZ72DefinicioCamps& camps = taula.DefCamps;
        if (!camps.PotTenirCampsExtra || camps.VerificadaEstructuraCampsExtra)
            continue;
        // Set before the layout is read, so a table without a place or a stored layout is not
        // tried again on the next call.
        camps.VerificadaEstructuraCampsExtra = true;
        const quint8 ambit = AmbitCampsExtra(parContext, taula.Nom);
        if (ambit == 0)
            continue;
        std::unique_ptr<QDomDocument> doc;
        // doc is null when nothing was stored, and the model then reads its fields from the
        // server.
        LlegeixConfiguracioXML(ambit, IdentCampsExtra(taula.Nom), QString(), &parContext, doc);
        // KDLIN gets one tab and a starting size of 500 by 300, which a stored layout may change.
        // The other tables get three tabs and size 0, so sizes in their layouts are ignored.
        const bool linies = taula.Nom.compare(QLatin1String("KDLIN"), Qt::CaseInsensitive) == 0;
        taula.cExtraControls = std::make_shared<tZ72cExtraControls>(nullptr, taula.Nom, linies ? 1 : 3,
                                                                    linies ? 500 : 0, linies ? 300 : 0, doc.get(),
                                                                    &parContext);
        // Only a stored layout speaks for the dictionary: without one the list was read from
        // the server, and the fields defined in code keep their own sizes.
        if (!doc)
            continue;
        for (const tZ72cExtraEstructuraCamp& e : taula.cExtraControls->EstructuraBD) {
            // Fields that the dictionary does not hold are passed over, not added.
            const int i = camps.IndexOf(e.NomCamp);
            if (i < 0)
                continue;
            if (tZ72DefinicioCamp* c = camps.Items(i)) {
                // Takes over the layout's spelling of the name too.
                c->NomCamp = e.NomCamp;
                c->Tipus = tZ72cExtraControls::TipusAtZ72TipusDada(e.Tipus);
                c->Longitud = quint16(qMax(0, e.Longitud));
                c->Decimals = quint8(qMax(0, e.Decimals));
            }
        }
    }
}

QByteArray BytesDocumentCampsExtra(const QDomDocument& parDoc)
{
    QString text = parDoc.toString(8);
    const QDomNode primer = parDoc.firstChild();
    // The document's own declaration is cut off with the line breaks after it, since the bytes get
    // a new one that names their real encoding.
    if (primer.isProcessingInstruction()) {
        const qsizetype fi = text.indexOf(QLatin1String("?>"));
        text.remove(0, fi < 0 ? 0 : fi + 2);
        while (text.startsWith(u'\n'))
            text.remove(0, 1);
    }
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    // Code points up to 0xFF are the same single byte in ISO-8859-1. Higher ones become numeric
    // references: the euro sign, U+20AC, is written as &#8364;. Going through UCS-4 makes a
    // surrogate pair one character, so it gives one reference instead of two invalid ones.
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            bytes.append(char(c));
        else
            bytes.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return bytes;
}

bool LlegeixDocumentCampsExtra(const QByteArray& parBytes, QDomDocument& parDoc)
{
    // A first pass over the bytes refuses any document with a DTD, so no entity definitions reach
    // the DOM parser. parDoc is untouched if this pass fails.
    QXmlStreamReader lector(parBytes);
    while (!lector.atEnd())
        if (lector.readNext() == QXmlStreamReader::DTD)
            return false;
    // Malformed and empty input both end as reader errors.
    if (lector.hasError())
        return false;
    // Parsed from the raw bytes, not from a decoded text, so that the encoding named in the
    // declaration is applied.
    return bool(parDoc.setContent(parBytes));
}
