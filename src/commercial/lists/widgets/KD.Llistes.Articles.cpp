/*
 * Builds the question dialogs, run checks and menu group of the article reports: list, card,
 * labels, additional codes, special prices and price scales. Each report turns its questions into
 * an array of form objects whose visibility, enabling and list name are formulas over the answers
 * to earlier questions, so question names and item order must match the formula texts. The card
 * and the special prices have a second form, made of constants, for callers that already know the
 * article or the customer, group or supplier. The Opcions functions write the options which those
 * forms read back, and the Mostra functions register the classes before opening a window.
 */
#include "KD.Llistes.Articles.h"

#include "KD.Defs.Funcions.h"
#include "KD.Llistes.Articles.Funcions.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Util.Hooks.h"

namespace {

// Latin-1 conversion, fit for option names and formulas, which are plain ASCII here. Texts with
// accents are UTF-8 and must go through Tx, or each accented letter would come out as two
// characters.
QString L(const char* t) { return QString::fromLatin1(t); }
// For radio groups the text carries caption and items split by "$": "Orden$Código$Descripción"
// gives the caption Orden, then item 0 Código and item 1 Descripción. A translation must keep the
// number and order of the parts, since formulas test ItemIndex.
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }
// Gives the word to splice into a formula, so a program setting becomes a fixed term of it when
// the questions are defined.
QString Sino(bool b) { return b ? L("true") : L("false"); }

constexpr int kColor = 0x4080;

tZ72DialegDefObjecteFormulari Titol(int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = Tx(id, text);
    q.Color = kColor;
    return q;
}
tZ72DialegDefObjecteFormulari Radio(const char* nom, const QString& text, int columnes, bool marc)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    q.Name = L(nom);
    q.TexteLabelSenseTag = text;
    q.NumeroColumnes = columnes;
    q.MostrarMarc = marc;
    return q;
}
// Builds a lookup question that may be left blank. Only the visibility formula is set; a caller
// that also wants the question disabled under some condition sets FormulaEnabled on the result.
tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini,
                                   const QString& visible = {}, bool junt = false)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = ini;
    q.AdmetBuit = true;
    q.JuntAmbObjecteAnterior = junt;
    q.FormulaVisible = visible;
    return q;
}
tZ72DialegDefObjecteFormulari Casella(const char* nom, int id, const char* text, const QString& visible, const QString& enabled,
                                      const QString& valors = {})
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.CheckBoxValorPredefinitNoChecked = true;
    q.ValorsResultatChecked_NoChecked = valors;
    q.FormulaVisible = visible;
    q.FormulaEnabled = enabled;
    return q;
}
// An answer with no control on the form. It takes the same name as the question it replaces, so
// the report reads it in the same way.
tZ72DialegDefObjecteFormulari Constant(const char* nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}
tZ72DialegDefObjecteFormulari NomLlistat(const QString& formula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = formula;
    return q;
}
// Reports that include this question pass true to RespostesValides, so that the typed condition is
// checked before the run.
tZ72DialegDefObjecteFormulari Condicions(int id)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    q.Name = L("Expresion_Condiciones");
    q.TexteLabelSenseTag = Tx(id, "Condiciones");
    q.TaulesCondicions = L("KDART");
    q.TipusEdit = tCaracter;
    q.AdmetBuit = true;
    return q;
}
tZ72DialegDefObjecteFormulari Etiquetes(const char* nom, int id, const char* text, int x, int maxim)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.CoordenadaX = x;
    q.TipusEdit = tNumericPositiu;
    // The field width follows the limit: 99 gives 2 digits and 999 gives 3. A limit above 999
    // would need a wider field.
    q.Longitud = maxim > 99 ? 3 : 2;
    q.LongitudMaxima = q.Longitud;
    q.ValorPredefinit = L("1");
    q.Minim = 1;
    q.Maxim = maxim;
    return q;
}

// The ranges by code, description, section and supplier, each shown for its order.
void Rangs(tZ72LisrDefArrayObjecteFormulari& r, int id, bool ambSeccionsIProveidors)
{
    // Text ids run on from id in the order of the questions, so the caller must leave them free:
    // 18653 in the article list uses 18653 to 18660. Each pair tests a fixed position in the Orden
    // radio group, so reordering its items means changing these formulas too.
    r << Preg("Primer_Codigo_Articulo", id, "Desde código", tZ72PregKDART, tZ72iPrimer, L("Orden.ItemIndex=0"));
    r << Preg("Ultimo_Codigo_Articulo", id + 1, "Hasta", tZ72PregKDART, tZ72iUltim, L("Orden.ItemIndex=0"), true);
    r << Preg("Primer_Articulo", id + 2, "Desde descripción", tZ72PregKDARTDesc, tZ72iPrimer, L("Orden.ItemIndex=1"));
    r << Preg("Ultimo_Articulo", id + 3, "Hasta", tZ72PregKDARTDesc, tZ72iUltim, L("Orden.ItemIndex=1"), true);
    // The article card offers only code and description order, so it stops here having used four
    // ids: 18702 to 18705, with 18706 next for its condition.
    if (!ambSeccionsIProveidors)
        return;
    r << Preg("Primera_Seccion", id + 4, "Desde sección", tZ72PregKDSEC, tZ72iPrimer, L("Orden.ItemIndex=2"));
    r << Preg("Ultima_Seccion", id + 5, "Hasta", tZ72PregKDSEC, tZ72iUltim, L("Orden.ItemIndex=2"), true);
    r << Preg("Primer_Proveedor", id + 6, "Desde proveedor", tZ72PregKDPRO, tZ72iPrimer, L("Orden.ItemIndex=3"));
    r << Preg("Ultimo_Proveedor", id + 7, "Hasta", tZ72PregKDPRO, tZ72iUltim, L("Orden.ItemIndex=3"), true);
}

// Answers that cannot be used stop the run with a message in the dialog; nothing prints.
bool RespostesValides(tZ72Opcions& o, bool ambCondicio)
{
    // The language is checked first, and the condition only if the language passes, so the message
    // is that of the first check to fail.
    QString missatge;
    tZ72DadesDeThread* th = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    bool ok = kdarticles::IdiomaValid(o, &missatge);
    if (ok && ambCondicio) {
        // The condition is tried on a copy of the options, which keeps the real answers out of
        // this reading.
        tZ72Opcions prova = o;
        ok = kdarticles::LlegeixCondicio(prova, th, &missatge);
    }
    if (ok)
        return true;
    // The caller's run returns nothing, so the refusal is left as a mark in the caller's own
    // options, set before the message is shown.
    o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
    MostraMissatge(missatge, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
    return false;
}

// Uses the thread data given, else the main thread's. The result is still null when there are no
// globals either.
tZ72DadesDeThread* Thread(tZ72DadesDeThread* th) { return th != nullptr ? th : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

// --- Article list ----------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDARLGF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72DadesDeThread* th = Thread(parThread);
    // These settings are read once, when the form is built; changing one does not alter a form
    // already defined.
    const QString m = Sino(MultiliniaActiu(th)), l = Sino(IdiomesActius(th)), s = Sino(SeccionsAddicionalsActives(th));
    // The language question needs languages active and multiline off. With l true and m false the
    // text is "(true) and not(false)", which holds; with m true it never does.
    const QString lf = u'(' + l + L(") and not(") + m + u')';
    // With additional sections active, the box shows in section order (item 2), or in any order
    // when neither the multiline box nor the language question is shown. With multiline on, it
    // therefore appears only after choosing section order.
    const QString af = u'(' + s + L(") and ((orden.itemindex=2) or ((not(") + m + L(")) and (not(") + lf + L("))))");
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(18650, "Listado de artículos");
    r << Radio("Datos", Tx(18652, "Datos$Generales$Precios$Existencias$Resumidos"), 2, true);
    r << Radio("Orden", Tx(18651, "Orden$Código$Descripción$Sección$Proveedor"), 2, true);
    r << Casella("Multilinea", 18661, "Descripción multilínea", m, m, L("S$N"));
    auto idioma = Preg("Idioma", 18662, "Idioma", tZ72PregKDIdioma, tZ72iCap, lf);
    idioma.FormulaEnabled = lf;
    r << idioma;
    // The enabling formula adds section order to the visibility one, so in the other orders the
    // box can be seen but not ticked.
    r << Casella("Secciones_Adicionales", 18664, "Incluir secciones adicionales", af, af + L(" and (Orden.itemindex=2)"));
    Rangs(r, 18653, true);
    // The number is 4 * Orden + Datos + 1: section order (2) with prices (1) gives 8 + 1 + 1,
    // KDARLG10. The entry that tests Orden alone serves Datos 3 and must stay after the three that
    // also test Datos; the last name, with no condition, is left for Orden 3 with Datos 3.
    r << NomLlistat(L("(Orden.ItemIndex=0)and(Datos.ItemIndex=0)$KDARLG01#(Orden.ItemIndex=0)and(Datos.ItemIndex=1)$KDARLG02#"
                      "(Orden.ItemIndex=0)and(Datos.ItemIndex=2)$KDARLG03#(Orden.ItemIndex=0)$KDARLG04#"
                      "(Orden.ItemIndex=1)and(Datos.ItemIndex=0)$KDARLG05#(Orden.ItemIndex=1)and(Datos.ItemIndex=1)$KDARLG06#"
                      "(Orden.ItemIndex=1)and(Datos.ItemIndex=2)$KDARLG07#(Orden.itemindex=1)$KDARLG08#"
                      "(Orden.ItemIndex=2)and(Datos.ItemIndex=0)$KDARLG09#(Orden.ItemIndex=2)and(Datos.ItemIndex=1)$KDARLG10#"
                      "(Orden.ItemIndex=2)and(Datos.ItemIndex=2)$KDARLG11#(Orden.itemindex=2)$KDARLG12#"
                      "(Orden.ItemIndex=3)and(Datos.ItemIndex=0)$KDARLG13#(Orden.ItemIndex=3)and(Datos.ItemIndex=1)$KDARLG14#"
                      "(Orden.ItemIndex=3)and(Datos.ItemIndex=2)$KDARLG15#KDARLG16"));
    return r;
}

// This report has no condition question, so only the language is checked. The inherited run is
// reached only with usable answers.
void TKDARLGF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    if (RespostesValides(o, false))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

// The class is named in the call so that it goes to the preparation in tKDARLG_B and not back into
// this override. The other reports do the same with their own back ends.
bool TKDARLGF::Previ(tLLComponent& c) { return tKDARLG_B::Previ(c); }

// --- Article card ----------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDARFXF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Called from article maintenance, the form asks nothing and has its answers fixed by the
    // options of OpcionsFitxaArticle.
    if (Opcio(c, "CridatDesdeMantenimentART").toUpper() == u"S") {
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.TexteLabelSenseTag = Tx(18707, "Artículo") + u' ' + Opcio(c, "Codigo") + u'\r' + Opcio(c, "Descripcion");
        info.Color = kColor;
        r << info;
        r << Titol(18708, "Ficha del artículo");
        // First and last hold the same value, so the range closes on one article: code "A1" gives
        // "A1" to "A1" under Orden 0, the code order. The empty condition stands in for the
        // question of the open form.
        r << Constant("Orden", 0) << Constant("Primer_Codigo_Articulo", Opcio(c, "Codigo"))
          << Constant("Ultimo_Codigo_Articulo", Opcio(c, "Codigo")) << Constant("Primer_Articulo", Opcio(c, "Descripcion"))
          << Constant("Ultimo_Articulo", Opcio(c, "Descripcion")) << Constant("Expresion_Condiciones", QString());
        r << NomLlistat(L("KDARFX01{NoPautado}"));
        r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        return r;
    }
    r << Titol(18700, "Fichas de artículos");
    // Two items only, matching the call below that leaves out the section and supplier ranges.
    r << Radio("Orden", Tx(18701, "Orden$Código$Descripción"), 2, false);
    Rangs(r, 18702, false);
    r << Condicions(18706);
    return r;
}

void TKDARFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    if (RespostesValides(o, true))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDARFXF::Previ(tLLComponent& c) { return tKDARFX_B::Previ(c); }

// --- Article labels --------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDARETF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    const QString s = Sino(SeccionsAddicionalsActives(Thread(parThread)));
    const QString visible = u'(' + s + L(") and (orden.itemindex=2)");
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(18750, "Etiquetas de artículos");
    r << Radio("Orden", Tx(18751, "Orden$Código$Descripción$Sección$Proveedor"), 2, true);
    Rangs(r, 18752, true);
    // The visibility formula already requires section order, so here the box is enabled whenever
    // it is shown, unlike in the article list.
    r << Casella("Secciones_Adicionales", 18760, "Incluir secciones adicionales", visible, visible + L(" and (Orden.itemindex=2)"));
    r << Condicions(18761);
    tZ72DialegDefObjecteFormulari etiqueta;
    etiqueta.Tipus = tZ72DialegDefTipusObjecteLabel;
    etiqueta.TexteLabelSenseTag = Tx(18762, "Empezar a imprimir en:");
    r << etiqueta;
    // The three numbers share a line through their x positions, 156, 301 and 460. Rows and columns
    // count from 1, the lowest value accepted and also the default.
    r << Etiquetes("Etiquetas_Primera_Fila", 18763, "Fila", 156, 99);
    r << Etiquetes("Etiquetas_Primera_Columna", 18764, "Columna", 301, 99);
    r << Etiquetes("Etiquetas_Cantidad", 18765, "Copias", 460, 999);
    r << Constant("{Pautado}", L("D"));
    r << NomLlistat(L("KDARET01{NoPautado}"));
    return r;
}

void TKDARETF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    if (RespostesValides(o, true))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDARETF::Previ(tLLComponent& c) { return tKDARET_B::Previ(c); }

// --- Additional codes ------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDARADF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(18800, "Códigos adicionales");
    // There is no order question here, so the range has no visibility formula; the empty argument
    // in the second call is there only to reach the flag that joins it to the first.
    r << Preg("Primer_Codigo_Articulo", 18801, "Desde artículo", tZ72PregKDART, tZ72iPrimer);
    r << Preg("Ultimo_Codigo_Articulo", 18802, "Hasta", tZ72PregKDART, tZ72iUltim, {}, true);
    r << NomLlistat(L("KDARAD01"));
    return r;
}

// With neither a language nor a condition question in the form, the answers go straight to the
// inherited run.
void TKDARADF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDARADF::Previ(tLLComponent& c) { return tKDARAD_B::Previ(c); }

// --- Special prices --------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDARPEF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    const QString tipus = Opcio(c, "Tipus").toUpper();
    // A type in the options means that the caller has already chosen whose prices to print.
    // Without one, the full set of questions is built.
    if (!tipus.isEmpty()) {
        const bool client = tipus == u"C", grup = tipus == u"G";
        // C is item 0, G is item 1 and any other type counts as supplier, item 2. For type "G"
        // with CodiGrup "7" the constants are Datos 1, OrdenGrupo 0 and NumeroGrupo "7", the same
        // names the open form uses.
        r << Constant("Datos", client ? L("0") : grup ? L("1") : L("2"));
        r << Constant(client ? "OrdenCliente" : grup ? "OrdenGrupo" : "OrdenProveedor", 0);
        r << Constant(client ? "NumeroCliente" : grup ? "NumeroGrupo" : "NumeroProveedor",
                      Opcio(c, client ? "CodiClient" : grup ? "CodiGrup" : "CodiProveidor"));
        r << NomLlistat(L("KDARPE10"));
        return r;
    }
    // True when the order group of the chosen kind stands at "Por artículo". Each order is tied to
    // its Datos value because the hidden groups keep answers of their own: with Datos 1 and
    // OrdenGrupo 0, an OrdenCliente of 1 does not count.
    const QString porArticle = L("(((Datos.ItemIndex = 0) and (OrdenCliente.ItemIndex=1)) or ((Datos.ItemIndex = 1) and "
                                 "(OrdenGrupo.ItemIndex=1)) or ((Datos.ItemIndex = 2) and (OrdenProveedor.ItemIndex=1)))");
    r << Titol(18850, "Precios especiales");
    auto dades = Radio("Datos", Tx(18851, "Datos$Clientes$Grupos de clientes$Proveedores"), 3, false);
    dades.ItemIndexPredefinitRadiooCombo = 0;
    r << dades;
    const QString perArticle = Tx(18856, "Por artículo");
    // Makes one order group for each kind, with its own text as item 0 and "Por artículo" as item
    // 1. Their conditions exclude each other, so one group shows at a time.
    const auto ordre = [&](const char* nom, int id, const char* text, const char* condicio) {
        auto q = Radio(nom, Tx(18852, "Orden") + u'$' + Tx(id, text) + u'$' + perArticle, 0, false);
        q.FormulaEnabled = q.FormulaVisible = L(condicio);
        return q;
    };
    r << ordre("OrdenCliente", 18853, "Por cliente", "(Datos.ItemIndex=0)");
    r << ordre("OrdenGrupo", 18854, "Por grupo", "(Datos.ItemIndex=1)");
    r << ordre("OrdenProveedor", 18855, "Por proveedor", "(Datos.ItemIndex=2)");
    // The customer, group or supplier question needs its kind chosen and its order at item 0, so
    // it never shows together with the article question, which uses porArticle.
    const auto part = [&](const char* nom, int id, const char* text, tZ72PregTipus tipus, const char* condicio) {
        auto q = Preg(nom, id, text, tipus, tZ72iTodos, L(condicio));
        q.FormulaEnabled = q.FormulaVisible;
        return q;
    };
    r << part("NumeroCliente", 18857, "Cliente", tZ72PregKDCLI, "(Datos.ItemIndex=0) and (OrdenCliente.ItemIndex=0)");
    r << part("NumeroGrupo", 18858, "Grupo", tZ72PregKDGrupoClientes, "(Datos.ItemIndex=1) and (OrdenGrupo.ItemIndex=0)");
    r << part("NumeroProveedor", 18859, "Proveedor", tZ72PregKDPRO, "(Datos.ItemIndex=2) and (OrdenProveedor.ItemIndex=0)");
    auto article = Preg("CodigoArticulo", 18860, "Artículo", tZ72PregKDART, tZ72iTodos, porArticle);
    article.FormulaEnabled = porArticle;
    r << article;
    // Article order is tested first. Then a blank number selects the list for the whole kind,
    // KDARPE13 for customers or suppliers and KDARPE14 for groups. A single supplier gives
    // KDARPE11 and a single group KDARPE10; a single customer, say "25", meets no condition and
    // takes the closing KDARPE10.
    r << NomLlistat(porArticle + L("$KDARPE12#"
                                   "(Datos.ItemIndex=2) and (OrdenProveedor.ItemIndex=0) and (empty(NumeroProveedor.Text))$KDARPE13#"
                                   "(Datos.ItemIndex=1) and (OrdenGrupo.ItemIndex=0) and (empty(NumeroGrupo.Text))$KDARPE14#"
                                   "(Datos.ItemIndex=0) and (OrdenCliente.ItemIndex=0) and (empty(NumeroCliente.Text))$KDARPE13#"
                                   "(Datos.ItemIndex=2) and (OrdenProveedor.ItemIndex=0) and (not empty(NumeroProveedor.Text))$KDARPE11#"
                                   "(Datos.ItemIndex=1) and (OrdenGrupo.ItemIndex=0) and (not empty(NumeroGrupo.Text))$KDARPE10#"
                                   "KDARPE10"));
    return r;
}

void TKDARPEF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDARPEF::Previ(tLLComponent& c) { return tKDARPE_B::Previ(c); }

// --- Price scales ----------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDARBEF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(18900, "Baremos de precios");
    // The only question of this report, so it depends on no other answer; Preg lets it stay blank.
    r << Preg("CodigoArticulo", 18901, "Artículo", tZ72PregKDART, tZ72iTodos);
    return r;
}

void TKDARBEF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDARBEF::Previ(tLLComponent& c) { return tKDARBE_B::Previ(c); }

// --- The group -------------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes TKDArticulosListasDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioLlistatsArticles;
    p.NumTagCaption = 18600;
    p.NumTagProgramables = 18604;
    p.Color = kColor;
    // The tag of the article list, first of the fixed lists. It must change along with that entry
    // in DefineixArrayLlistesFixes.
    p.TagLlistaPredefinida = 18650;
    p.TagMantenimentAssociat = 21016;
    return p;
}

tZ72ArrayDefLlistesFixes TKDArticulosListasDEFF::DefineixArrayLlistesFixes()
{
    tZ72DadesDeThread* th = Thread(nullptr);
    // The first three reports are offered in any case, the others only when their feature is
    // active or TotesLesFixes is set. Class names must match those registered in
    // RegistraLlistesArticles, and 2720 and 2750 are repeated in MostraFitxaArticle and
    // MostraPreusEspecials, so change them together.
    tZ72ArrayDefLlistesFixes r{{L("TKDARLGF"), 18650, 2710, {}}, {L("TKDARFXF"), 18700, 2720, {}}, {L("TKDARETF"), 18750, 2730, {}}};
    if (TotesLesFixes || CodisAddicionalsActius(th))
        r.append({L("TKDARADF"), 18800, 2740, {}});
    if (TotesLesFixes || PreusEspecialsActius(th))
        r.append({L("TKDARPEF"), 18850, 2750, {}});
    if (TotesLesFixes || BaremsActius(th))
        r.append({L("TKDARBEF"), 18900, 2760, {}});
    return r;
}

tZ72ArrayDefLlistesUsuari TKDArticulosListasDEFF::DefineixArrayLlistesUsuari()
{
    // One class serves the three entries. The two under "ART" differ in their title id and final
    // flag, so the group code alone does not identify an entry.
    return {{L("tKDLISRDefProgramablesUsuarioART"), L("ART"), 18601, false},
            {L("tKDLISRDefProgramablesUsuarioART"), L("AR4"), 18605, false},
            {L("tKDLISRDefProgramablesUsuarioART"), L("ART"), 18602, true}};
}

tZ72ArrayDefGraficsUsuari TKDArticulosListasDEFF::DefineixArrayGraficsUsuari() { return {{L("ART"), 18603}}; }

void RegistraLlistesArticles()
{
    // All the fixed reports are registered whatever features are active; what the user is offered
    // is decided in DefineixArrayLlistesFixes. Each Mostra function calls this again, so
    // registration has to bear repetition.
    RegistraClasseLlista(ClasseLlista<TKDARLGF>());
    RegistraClasseLlista(ClasseLlista<TKDARFXF>());
    RegistraClasseLlista(ClasseLlista<TKDARETF>());
    RegistraClasseLlista(ClasseLlista<TKDARADF>());
    RegistraClasseLlista(ClasseLlista<TKDARPEF>());
    RegistraClasseLlista(ClasseLlista<TKDARBEF>());
    RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioART>());
}

tZ72ClasseLlistDEFF ClasseLlistatsArticles()
{
    // Returns a maker, not an object: each call creates a new group definition owned by whoever
    // receives it.
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDArticulosListasDEFF); };
}

tZ72ClasseLlistDEFF ClasseLlistatsArticlesDrets()
{
    return [] {
        // The flag belongs to the derived class, so it is set before the pointer is turned into
        // one to the base. The resulting group lists the six fixed reports without regard to the
        // active features.
        auto d = std::make_unique<TKDArticulosListasDEFF>();
        d->TotesLesFixes = true;
        return std::unique_ptr<tZ72LlistDEFF>(std::move(d));
    };
}

void MostraLlistatsArticles()
{
    RegistraLlistesArticles();
    // The first pair of parentheses obtains the maker, the second creates the definition and hands
    // over its ownership.
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsArticles()());
}

tZ72Opcions OpcionsFitxaArticle(const QString& parCodi, const QString& parDescripcio)
{
    tZ72Opcions o;
    // This mark and the two names below are what TKDARFXF::DefineixPreguntes looks for; renaming
    // one here without changing it there would bring back the open form or leave the article
    // blank.
    o.fPosaValorOpcio(L("CridatDesdeMantenimentART"), L("S"));
    o.fPosaValorOpcio(L("Codigo"), parCodi.trimmed());
    o.fPosaValorOpcio(L("Descripcion"), parDescripcio.trimmed());
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(18708, "Ficha del artículo"));
    return o;
}

void MostraFitxaArticle(const QString& parCodi, const QString& parDescripcio, bool parDirecte)
{
    RegistraLlistesArticles();
    tZ72Opcions o = OpcionsFitxaArticle(parCodi, parDescripcio);
    // The option is added only for a direct run; otherwise it is absent, not set to a negative
    // value.
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    MostraLlistat(ClasseLlista<TKDARFXF>(), 21016, 2720, o);
}

tZ72Opcions OpcionsPreusEspecials(const QString& parTipus, const QString& parCodi)
{
    tZ72Opcions o;
    // The type is normalised before it picks the option name, so " g " is stored as "G" with the
    // code under CodiGrup. Types other than C and G go to the supplier, the same rule the form
    // applies. The type must not be blank: the form would then ask its questions and not use the
    // code.
    const QString tipus = parTipus.trimmed().toUpper();
    o.fPosaValorOpcio(L("Tipus"), tipus);
    o.fPosaValorOpcio(tipus == u"C" ? L("CodiClient") : tipus == u"G" ? L("CodiGrup") : L("CodiProveidor"), parCodi.trimmed());
    o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    return o;
}

void MostraPreusEspecials(const QString& parTipus, const QString& parCodi, int parOperacio)
{
    RegistraLlistesArticles();
    // The operation comes from the caller, since these prices open from different windows' data,
    // while 2750 stays that of the special prices entry in the group.
    MostraLlistat(ClasseLlista<TKDARPEF>(), parOperacio, 2750, OpcionsPreusEspecials(parTipus, parCodi));
}
