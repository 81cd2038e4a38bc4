/*
 * Defines the master-file reports and the groups that list them. Each report class builds its
 * dialog questions in DefineixPreguntes, including the expression that picks the print format from
 * the answers, and its run passes through Executa, which checks the range answers before handing
 * over to the base class. Groups name their reports by class-name text, so RegistraLlistesMestres
 * has to run before a group is built or its fixed reports are left out. The Mostra functions do
 * this first, then open either a group's window or one record's card, whose data travels as named
 * options that DefineixPreguntes reads back.
 */
#include "KD.Llistes.Mestres.h"

#include "KD.Defs.Funcions.h"
#include "KD.Informes.Preguntes.h"
#include "KD.Llistes.Mestres.Funcions.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Util.Hooks.h"

namespace {

// Latin-1 conversion, meant for option names, formulas and class names, which are plain ASCII
// here. Text with accents has to go through Tx, which reads the source bytes as UTF-8; "Sección"
// passed through L would come out garbled.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// Yields the option as trimmed text whatever type it was stored with, so a number put in as an int
// comes back as its digits.
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

constexpr int kColorComercial = 0x57A05;
constexpr int kColorSeccions = 0x4080;

// Without the global object this is empty, so the product comparisons below are simply false and
// the general behaviour applies.
QString Programa() { return ExisteixGLOB() ? GLOB().Programa() : QString(); }
// Falls back to "KD" rather than to an empty text because the value is used as a prefix of format
// names: the agent list still resolves to KDVNLG01 when there is no global object.
QString Programa2() { return ExisteixGLOB() ? GLOB().Programa2() : L("KD"); }
QString Programa2B() { return ExisteixGLOB() ? GLOB().Programa2B() : QString(); }
bool EsQuorva() { return Programa() == u"QUORVA"; }
// Borrowed pointer: the global object keeps ownership. It can be null, so callers test it or pass
// it on knowing that.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

using kdpreguntes::Condicions;
using kdpreguntes::Constant;
using kdpreguntes::Etiquetes;
using kdpreguntes::NomLlistat;
using kdpreguntes::Preg;
using kdpreguntes::Radio;
using kdpreguntes::Titol;

// Builds the framed box that stands in for the questions when a card is printed for one record.
// The carriage return splits it in two lines: for code 12 the first reads "Camarero 12" and the
// second holds the name.
tZ72DialegDefObjecteFormulari Rectangle(int id, const char* text, const QString& codi, const QString& nom, int color)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    q.TexteLabelSenseTag = Tx(id, text) + u' ' + codi + u'\r' + nom;
    q.Color = color;
    return q;
}

// The "Detalle" choice of the cost-breakdown reports: articles or, in this product, the menus' sections.
tZ72DialegDefObjecteFormulari Detall(int id)
{
    // The first piece of the text is the caption and the rest are the options; the last argument
    // gives the matching answers, so index 0 answers ARTICULOS and index 1 SECCIONES. TKDESFXF
    // passes these same two words as a constant when it skips the question.
    auto q = Radio("Detalle", id, "Detalle$Artículos$Secciones", "ARTICULOS$SECCIONES");
    q.ItemIndexPredefinitRadiooCombo = 0;
    // The question is hidden with a false formula instead of being left out, because other
    // formulas in the same dialog refer to Detalle.ItemIndex. Hidden, it stays at its preset index
    // 0, articles.
    q.FormulaVisible = EsQuorva() ? L("(1=1)") : L("(1=2)");
    // Choosing sections puts Orden back to its first option, since the order question is disabled
    // for that choice and would otherwise keep an order that no longer applies. Choosing articles
    // leaves Orden as it was.
    q.FormulaCanvi = L("Orden=IIF(Detalle.ItemIndex=1,0,Orden.ItemIndex)");
    return q;
}

// Answers that cannot be used stop the run with a message in the dialog; nothing prints.
bool RespostesValides(tZ72Opcions& o, const char* numeros, const char* noms)
{
    // Filled by the check when it rejects the answers, and shown to the user as it comes.
    QString missatge;
    if (tKDLlistesMestres_B::ComprovaRespostes(o, L(numeros), L(noms), &missatge))
        return true;
    // The options belong to the caller, so this mark is still there after the return and tells it
    // that the run printed nothing.
    o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
    MostraMissatge(missatge, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
    return false;
}

// Option names joined by bars, first end and then last end. They must match letter for letter the
// question names in RangVenedors and the constants set by the one-agent card; renaming a question
// means changing it in all of these places.
constexpr const char* kVenNum = "Numero_Primer_Vendedor|Numero_Ultimo_Vendedor";
constexpr const char* kVenNom = "Nombre_Primer_Vendedor|Nombre_Ultimo_Vendedor";
// The same pairing for sections, tied to the names used in RangSeccions and in the one-section
// card.
constexpr const char* kSecNum = "Numero_Primera_Seccion|Numero_Ultima_Seccion";
constexpr const char* kSecNom = "Nombre_Primera_Seccion|Nombre_Ultima_Seccion";

// The agents' range by number or by name, as the card and the labels ask it.
void RangVenedors(tZ72LisrDefArrayObjecteFormulari& r, int id, bool nomsBuits)
{
    // The text numbers follow on from id: with 16300 the order question takes 16301 and the four
    // range ends 16302 to 16305, which leaves 16306 for the conditions question the callers add.
    // Orden shows either the two number questions or the two name questions, never both pairs.
    r << Radio("Orden", id + 1, "Orden$Número$Nombre");
    r << Preg("Numero_Primer_Vendedor", id + 2, "Desde camarero", tZ72PregKDVEN, tZ72iPrimer, "Orden.ItemIndex=0");
    r << Preg("Numero_Ultimo_Vendedor", id + 3, "Hasta", tZ72PregKDVEN, tZ72iUltim, "Orden.ItemIndex=0", true);
    auto primer = Preg("Nombre_Primer_Vendedor", id + 4, "Desde nombre", tZ72PregKDVENDesc, tZ72iPrimer, "Orden.ItemIndex=1");
    auto darrer = Preg("Nombre_Ultimo_Vendedor", id + 5, "Hasta", tZ72PregKDVENDesc, tZ72iUltim, "Orden.ItemIndex=1", true);
    // Clears the proposed names at both ends, so the labels dialog opens with empty name boxes
    // while the cards dialog keeps the defaults Preg gives.
    if (nomsBuits) {
        primer.ValorPredefinit = QString();
        darrer.ValorPredefinit = QString();
    }
    r << primer << darrer;
}

void RangSeccions(tZ72LisrDefArrayObjecteFormulari& r, int id)
{
    // Same layout as the agents' range: id 18100 gives texts 18101 to 18105, and index 0 of Orden
    // shows the numbers, index 1 the names.
    r << Radio("Orden", id + 1, "Orden$Número$Nombre");
    r << Preg("Numero_Primera_Seccion", id + 2, "Desde sección", tZ72PregKDSEC, tZ72iPrimer, "Orden.ItemIndex=0");
    r << Preg("Numero_Ultima_Seccion", id + 3, "Hasta", tZ72PregKDSEC, tZ72iUltim, "Orden.ItemIndex=0", true);
    r << Preg("Nombre_Primera_Seccion", id + 4, "Desde nombre", tZ72PregKDSECDesc, tZ72iPrimer, "Orden.ItemIndex=1");
    r << Preg("Nombre_Ultima_Seccion", id + 5, "Hasta", tZ72PregKDSECDesc, tZ72iUltim, "Orden.ItemIndex=1", true);
}

// The code range of the cost-breakdown reports, proposed from the articles that have one.
void RangCodisEscandall(tZ72LisrDefArrayObjecteFormulari& r, tZ72DadesDeThread* th, int id, const char* visible)
{
    QString primer, darrer;
    // The caller's thread data is preferred; the main thread's is used only when none was passed.
    // Both ends are looked up before the questions are built because they become their preset
    // values.
    tKDESAC_B::RangArticlesAmbEscandall(th != nullptr ? th : Principal(), primer, darrer);
    // The visibility formula comes from the caller and is shared by both ends, so they appear and
    // disappear together.
    auto p = Preg("Codigo_Primero", id, "Desde artículo", tZ72PregKDART, tZ72iValorActual, visible);
    p.ValorPredefinit = primer;
    auto u = Preg("Codigo_Ultimo", id + 1, "Hasta", tZ72PregKDART, tZ72iValorActual, visible, true);
    u.ValorPredefinit = darrer;
    r << p << u;
}

// Common run step of the report classes. T is deduced from *this inside each override, so for a
// class derived from one of them it is still the class that wrote the override.
template <class T>
void Executa(T& def, tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn, QPainter* cv,
             const char* numeros, const char* noms)
{
    // The qualified call goes straight to the base implementation. A plain virtual call would land
    // again in the override that called this function and recurse without end. When the answers
    // are rejected the base is not reached at all.
    if (RespostesValides(o, numeros, noms))
        def.tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

// Creates a throwaway T only to ask for its class name, so T needs a constructor that works
// without arguments. Names already registered are skipped, which lets registration be repeated
// each time a window is opened.
template <class T>
void RegistraSiCal()
{
    if (BuscaClasseLlista(T().NomClasse()).EsBuida())
        RegistraClasseLlista(ClasseLlista<T>());
}

// Keeps the given order and silently drops entries whose class name is not registered. A report
// that does not appear in its group most likely lacks its line in RegistraLlistesMestres or has
// its name spelt differently there.
tZ72ArrayDefLlistesFixes NomesRegistrades(std::initializer_list<tZ72DefLlistaFixa> llista)
{
    tZ72ArrayDefLlistesFixes r;
    for (const tZ72DefLlistaFixa& f : llista)
        if (!BuscaClasseLlista(f.Classe).EsBuida())
            r.append(f);
    return r;
}

// Six plain integers in a row: the compiler will not notice two of them swapped, so check the
// order against the assignments when adding a group.
tZ72PropietatsGrupLlistes Propietats(int menu, int caption, int programables, int color, int predefinida, int manteniment)
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = menu;
    p.NumTagCaption = caption;
    p.NumTagProgramables = programables;
    p.Color = color;
    p.TagLlistaPredefinida = predefinida;
    p.TagMantenimentAssociat = manteniment;
    return p;
}

}  // namespace

// --- Payment means -------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDMCLGF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    // No format question: the framework names it from the class.
    return {Titol(15050, "Listado de medios de cobro", kColorComercial)};
}
void TKDMCLGF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // This report asks for no range, so there are no option names to check.
    Executa(*this, d, o, p, s, cn, cv, "", "");
}
// Nothing to prepare before printing; true lets the run go on.
bool TKDMCLGF::Previ(tLLComponent&) { return true; }

// --- Sales agents ----------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDVNLGF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(16250, "Listado de camareros", kColorComercial);
    r << Radio("Datos", 16253, "Datos$Generales$Comisiones$Domicilios");
    r << Preg("Numero_Primer_Vendedor", 16251, "Desde camarero", tZ72PregKDVEN, tZ72iPrimer);
    r << Preg("Numero_Ultimo_Vendedor", 16252, "Hasta", tZ72PregKDVEN, tZ72iUltim, nullptr, true);
    // The prefix of the format names depends on the product: one program code for QUORVA, another
    // for the rest.
    const QString p = EsQuorva() ? Programa2B() : Programa2();
    // Reads as condition$format pairs separated by #, with the last format standing alone as the
    // default. The arg call replaces all three %1 marks at once: with prefix KD, Datos at index 1
    // gives KDVNLG02, and index 2 meets neither condition and gives KDVNLG03.
    r << NomLlistat(QStringLiteral("(Datos.itemindex=0)$%1VNLG01#(Datos.itemindex=1)$%1VNLG02#%1VNLG03").arg(p));
    return r;
}
void TKDVNLGF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, kVenNum, "");
}
bool TKDVNLGF::Previ(tLLComponent& c) { return tKDVNLG_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDVNFXF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Worked out once, ahead of the branch, so that the card has the same format whether it is
    // printed from the list or from the agent's window.
    const QString format = tKDVNFX_B::NomFormat(Programa2B());
    // This option is set by OpcionsFitxaVenedor. With it the dialog asks nothing: each answer the
    // list version would collect is supplied as a constant instead.
    if (Opcio(c, "CridatDesdeMantenimentVEN").toUpper() == u"S") {
        const QString numero = Opcio(c, "Numero"), nom = Opcio(c, "Nombre");
        r << Rectangle(16307, "Camarero", numero, nom, kColorComercial);
        r << Titol(16308, "Ficha del camarero", kColorComercial);
        // Both ends get the same value, so agent 7 becomes the range 7 to 7, and Orden 0 selects
        // the range by number. The names are set too because the run checks both pairs, and the
        // conditions are given as empty because their question is not in this dialog.
        r << Constant("Orden", 0) << Constant("Numero_Primer_Vendedor", numero) << Constant("Numero_Ultimo_Vendedor", numero)
          << Constant("Nombre_Primer_Vendedor", nom) << Constant("Nombre_Ultimo_Vendedor", nom)
          << Constant("Expresion_Condiciones", QString());
        r << NomLlistat(format);
        r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        return r;
    }
    r << Titol(16300, "Fichas de camareros", kColorComercial);
    RangVenedors(r, 16300, false);
    r << Condicions(16306, "KDVEN");
    r << NomLlistat(format);
    return r;
}
void TKDVNFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, kVenNum, kVenNom);
}
bool TKDVNFXF::Previ(tLLComponent& c) { return tKDVNFX_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDVNETF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(16350, "Etiquetas de camareros", kColorComercial);
    // True empties the proposed names; text 16356, the next after the range, goes to the
    // conditions question.
    RangVenedors(r, 16350, true);
    r << Condicions(16356, "KDVEN");
    tZ72DialegDefObjecteFormulari etiqueta;
    etiqueta.Tipus = tZ72DialegDefTipusObjecteLabel;
    // A caption only: it heads the row and column questions that follow and gives no answer of its
    // own.
    etiqueta.TexteLabelSenseTag = Tx(16357, "Empezar a imprimir en:");
    r << etiqueta;
    r << Etiquetes("Etiquetas_Primera_Fila", 16358, "Fila", 156, 99);
    r << Etiquetes("Etiquetas_Primera_Columna", 16359, "Columna", 301, 99);
    r << Etiquetes("Etiquetas_Cantidad", 16360, "Copias", 460, 999);
    r << Constant("{Pautado}", L("D"));
    r << NomLlistat(L("KDVNET01{NoPautado}"));
    return r;
}
void TKDVNETF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, kVenNum, kVenNom);
}
bool TKDVNETF::Previ(tLLComponent& c) { return tKDVNET_B::Previ(c); }

// --- Sections ----------------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDSELGF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(18050, "Listado de secciones", kColorSeccions);
    RangSeccions(r, 18050);
    // The format depends on the product, so all three program codes are handed over and the choice
    // is made in one place.
    r << NomLlistat(tKDSELG_B::NomFormat(Programa(), Programa2B(), Programa2()));
    return r;
}
void TKDSELGF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, kSecNum, kSecNom);
}
bool TKDSELGF::Previ(tLLComponent& c) { return tKDSELG_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDSEFXF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // One-section version, set off by OpcionsFitxaSeccio. It works like the agent's card: a range
    // whose two ends are the same section, with the order fixed to number.
    if (Opcio(c, "CridatDesdeMantenimentSEC").toUpper() == u"S") {
        const QString numero = Opcio(c, "Numero"), nom = Opcio(c, "Nombre");
        r << Rectangle(18107, "Sección", numero, nom, kColorSeccions);
        r << Titol(18108, "Ficha de la sección", kColorSeccions);
        r << Constant("Orden", 0) << Constant("Numero_Primera_Seccion", numero) << Constant("Numero_Ultima_Seccion", numero)
          << Constant("Nombre_Primera_Seccion", nom) << Constant("Nombre_Ultima_Seccion", nom)
          << Constant("Expresion_Condiciones", QString());
        r << NomLlistat(L("KDSEFX01{NoPautado}"));
        r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        return r;
    }
    r << Titol(18100, "Fichas de secciones", kColorSeccions);
    RangSeccions(r, 18100);
    r << Condicions(18106, "KDSEC");
    r << NomLlistat(L("KDSEFX01{NoPautado}"));
    return r;
}
void TKDSEFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, kSecNum, kSecNom);
}
bool TKDSEFXF::Previ(tLLComponent& c) { return tKDSEFX_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDSEDEF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    // A title and no questions, so the report is printed without any choice by the user.
    return {Titol(18150, "Secciones y fórmulas de precio", kColorSeccions)};
}
void TKDSEDEF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, "", "");
}
bool TKDSEDEF::Previ(tLLComponent&) { return true; }

tZ72LisrDefArrayObjecteFormulari TKDSEPEF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(18200, "Precios especiales por sección", kColorSeccions);
    // Datos drives the whole dialog: its index 0, 1 or 2 decides which of the three order
    // questions is shown and, together with that order, which single number question.
    auto dades = Radio("Datos", 18201, "Datos$Clientes$Grupos de clientes$Proveedores");
    dades.ItemIndexPredefinitRadiooCombo = 0;
    dades.MostrarMarc = false;
    r << dades;
    // Builds one order question for each kind of price. They need different names because the
    // formulas address them by name, and the same formula controls showing and enabling so that
    // the two hidden ones are also disabled. The first option's caption depends on item; the
    // second, by section, is shared.
    const auto ordre = [](const char* nom, int item, const char* formula) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
        q.Name = L(nom);
        q.TexteLabelSenseTag = Tx(18202, "Orden") + u'$' + Tx(item, item == 18203 ? "Por cliente" : item == 18204 ? "Por grupo" : "Por proveedor") +
                               u'$' + Tx(18206, "Por sección");
        q.ItemIndexPredefinitRadiooCombo = 0;
        q.FormulaEnabled = q.FormulaVisible = L(formula);
        return q;
    };
    r << ordre("OrdenCliente", 18203, "(Datos.ItemIndex=0)") << ordre("OrdenGrupo", 18204, "(Datos.ItemIndex=1)")
      << ordre("OrdenProveedor", 18205, "(Datos.ItemIndex=2)");
    // Copies the visibility formula into the enabling one, so a number question that is not on
    // screen cannot be active either.
    const auto numero = [](const char* nom, int id, const char* text, tZ72PregTipus tipus, const char* formula) {
        auto q = Preg(nom, id, text, tipus, tZ72iTodos, formula);
        q.FormulaEnabled = q.FormulaVisible;
        return q;
    };
    // True when the order chosen for the current kind of price is "by section". It is used twice,
    // to show the section question and to choose the format, so both change together.
    const char* perSeccio = "(((Datos.ItemIndex = 0) and (OrdenCliente.ItemIndex=1)) or ((Datos.ItemIndex = 1) and "
                            "(OrdenGrupo.ItemIndex=1)) or ((Datos.ItemIndex = 2) and (OrdenProveedor.ItemIndex=1)))";
    r << numero("NumeroCliente", 18207, "Cliente", tZ72PregKDCLI, "(Datos.ItemIndex=0) and (OrdenCliente.ItemIndex=0)");
    r << numero("NumeroGrupo", 18208, "Grupo", tZ72PregKDGrupoClientes, "(Datos.ItemIndex=1) and (OrdenGrupo.ItemIndex=0)");
    r << numero("NumeroProveedor", 18209, "Proveedor", tZ72PregKDPRO, "(Datos.ItemIndex=2) and (OrdenProveedor.ItemIndex=0)");
    r << numero("NumeroSeccion", 18210, "Sección", tZ72PregKDSEC, perSeccio);
    // A filled-in number selects the format for that one client, group, supplier or section; an
    // empty one falls through to KDSEPE03. For example, Datos 2 with OrdenProveedor 0 and a
    // supplier typed in gives KDSEPE02, and with the box empty gives KDSEPE03.
    r << NomLlistat(L(perSeccio) + L(" and (not empty(NumeroSeccion.Text))$KDSEPE06#"
                                     "(Datos.ItemIndex=2) and (OrdenProveedor.ItemIndex=0) and (not empty(NumeroProveedor.Text))$KDSEPE02#"
                                     "(Datos.ItemIndex=1) and (OrdenGrupo.ItemIndex=0) and (not empty(NumeroGrupo.Text))$KDSEPE05#"
                                     "(Datos.ItemIndex=0) and (OrdenCliente.ItemIndex=0) and (not empty(NumeroCliente.Text))$KDSEPE01#"
                                     "KDSEPE03"));
    return r;
}
void TKDSEPEF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, "", "");
}
bool TKDSEPEF::Previ(tLLComponent& c) { return tKDSEPE_B::Previ(c); }

// --- Cost breakdowns -----------------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDESACF::DefineixPreguntes(tZ72DadesDeThread* th, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(19850, "Artículos con escandallo", kColorSeccions);
    r << Detall(19857);
    // The third list holds the fields each option sorts by: index 0 answers KDESC.E_COD_COM and
    // index 1 A_SECCION,CODIGO. Keep it in the same order as the captions.
    auto ordre = Radio("Orden", 19851, "Orden$Código$Sección", "KDESC.E_COD_COM$A_SECCION,CODIGO");
    ordre.FormulaEnabled = L("Detalle.ItemIndex=0");
    r << ordre;
    // Sorting by code shows the code range and sorting by section shows the section question in
    // its place, so only one of the two filters is on screen.
    RangCodisEscandall(r, th, 19854, "(Orden.itemindex=0)");
    r << Preg("Numero_Seccion", 19856, "Sección", tZ72PregKDSEC, tZ72iTodos, "(Orden.itemindex=1)");
    // For articles the order decides between the first two formats; for sections neither condition
    // holds and KDESAC03 is used.
    r << NomLlistat(L("(Detalle.ItemIndex=0) and (Orden.ItemIndex=0)$KDESAC01#(Detalle.ItemIndex=0) and (Orden.ItemIndex=1)$KDESAC02#KDESAC03"));
    return r;
}
void TKDESACF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, "", "");
}
bool TKDESACF::Previ(tLLComponent& c) { return tKDESAC_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDESLCF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(19900, "Componentes de escandallos", kColorSeccions);
    r << Detall(19906);
    auto ordre = Radio("Orden", 19901, "Orden$Compuesto$Componente", "E_COD_COM$E_COD_SIM");
    ordre.FormulaEnabled = L("Detalle.ItemIndex=0");
    r << ordre;
    r << Preg("Codigo_Primero", 19904, "Desde artículo", tZ72PregKDART, tZ72iPrimer);
    r << Preg("Codigo_Ultimo", 19905, "Hasta", tZ72PregKDART, tZ72iUltim, nullptr, true);
    // The format numbers run opposite to the options: order by component, index 1, takes KDESLC01
    // and order by compound, index 0, takes KDESLC02. With sections chosen, the order plays no
    // part.
    r << NomLlistat(L("((Detalle.ItemIndex=0) and (Orden.ItemIndex=1))$KDESLC01#((Detalle.ItemIndex=0) and (Orden.ItemIndex=0))$KDESLC02#"
                      "(Detalle.ItemIndex=1)$KDESLC03#"));
    return r;
}
void TKDESLCF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, "", "");
}
bool TKDESLCF::Previ(tLLComponent& c) { return tKDESLC_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDESFXF::DefineixPreguntes(tZ72DadesDeThread* th, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    if (Opcio(c, "CridatDesdeMantenimentESC").toUpper() == u"S") {
        const QString codi = Opcio(c, "Codigo");
        // Zero means an article and any other number a menu. A missing or empty option also
        // converts to 0 and is therefore treated as an article. Type 2, for instance, leads to
        // SECCIONES and format KDESFA02.
        const bool article = Opcio(c, "Tipus").toInt() == 0;
        r << Rectangle(34504, "Escandallo", codi, Opcio(c, "Descripcion"), kColorSeccions);
        r << Titol(19950, "Ficha de coste", kColorSeccions);
        r << Constant("Detalle", article ? L("ARTICULOS") : L("SECCIONES"));
        // The sort fields belong to the article breakdown; for a menu the order is passed as an
        // empty value. Both branches are made QVariant because the conditional needs one common
        // type.
        r << Constant("Orden", article ? QVariant(L("KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA")) : QVariant());
        r << Constant("Codigo_Primero", codi) << Constant("Codigo_Ultimo", codi);
        r << NomLlistat(article ? L("KDESFA01") : L("KDESFA02"));
        r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        return r;
    }
    r << Titol(19950, "Fichas de coste de escandallos", kColorSeccions);
    r << Detall(19906);
    auto ordre = Radio("Orden", 19951, "Orden$Código$Sección",
                       "KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA$KDART.A_SECCION,KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA");
    // Only in this product can Detalle leave index 0, so elsewhere the order question needs no
    // condition.
    if (EsQuorva())
        ordre.FormulaEnabled = L("(Detalle.ItemIndex = 0)");
    r << ordre;
    RangCodisEscandall(r, th, 19954, "(Orden.ItemIndex=0)");
    r << Preg("Numero_Seccion", 19956, "Sección", tZ72PregKDSEC, tZ72iTodos, "(Orden.ItemIndex=1)");
    // One product has the article format alone; the others choose by Detalle, index 0 for KDESFA01
    // and otherwise KDESFA02.
    r << NomLlistat(Programa() == u"PADURE" ? L("KDESFA01") : L("Detalle.ItemIndex=0$KDESFA01#KDESFA02"));
    return r;
}
void TKDESFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    Executa(*this, d, o, p, s, cn, cv, "", "");
}
bool TKDESFXF::Previ(tLLComponent& c) { return tKDESFX_B::Previ(c); }

// --- Groups ------------------------------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes TKDMediosCobroListasDEFF::DefineixPropietatsGrupLlistes()
{
    return Propietats(OperacioLlistatsMitjansCobrament, 15000, 0, kColorComercial, 15050, 21010);
}
tZ72ArrayDefLlistesFixes TKDMediosCobroListasDEFF::DefineixArrayLlistesFixes()
{
    return NomesRegistrades({{L("TKDMCLGF"), 15050, 2110, {}}});
}
tZ72ArrayDefLlistesUsuari TKDMediosCobroListasDEFF::DefineixArrayLlistesUsuari() { return {}; }
tZ72ArrayDefGraficsUsuari TKDMediosCobroListasDEFF::DefineixArrayGraficsUsuari() { return {}; }

tZ72PropietatsGrupLlistes TKDVendedoresListasDEFF::DefineixPropietatsGrupLlistes()
{
    return Propietats(OperacioLlistatsVenedors, 16200, 16204, kColorComercial, 16250, 21012);
}
tZ72ArrayDefLlistesFixes TKDVendedoresListasDEFF::DefineixArrayLlistesFixes()
{
    // The product's own classes take the place of the general list and card. They inherit
    // everything but the name, so the questions and the run are the same; the labels have no such
    // variant.
    const bool vq = Programa2B() == u"VQ";
    return NomesRegistrades({{vq ? L("TVQVNLGF") : L("TKDVNLGF"), 16250, 2310, {}},
                             {vq ? L("TVQVNFXF") : L("TKDVNFXF"), 16300, 2320, {}},
                             {L("TKDVNETF"), 16350, 2330, {}}});
}
tZ72ArrayDefLlistesUsuari TKDVendedoresListasDEFF::DefineixArrayLlistesUsuari()
{
    // Two entries on the same class and table code, told apart by their text number and the final
    // flag.
    return {{L("tKDLISRDefProgramablesUsuarioVEN"), L("VEN"), 16201, false},
            {L("tKDLISRDefProgramablesUsuarioVEN"), L("VEN"), 16202, true}};
}
tZ72ArrayDefGraficsUsuari TKDVendedoresListasDEFF::DefineixArrayGraficsUsuari() { return {}; }

tZ72PropietatsGrupLlistes TKDSeccionesListasDEFF::DefineixPropietatsGrupLlistes()
{
    return Propietats(OperacioLlistatsSeccions, 18000, 18004, kColorSeccions, 18050, 21015);
}
tZ72ArrayDefLlistesFixes TKDSeccionesListasDEFF::DefineixArrayLlistesFixes()
{
    const bool vq = Programa2B() == u"VQ";
    tZ72ArrayDefLlistesFixes r = NomesRegistrades({{vq ? L("TVQSELGF") : L("TKDSELGF"), 18050, 2610, {}},
                                                   {L("TKDSEFXF"), 18100, 2620, {}},
                                                   {L("TKDSEDEF"), 18150, 2630, {}}});
    // The special prices report is added only if the feature is active. An exception during that
    // query leaves this false, so the group still opens with its other reports. With no main
    // thread data the query is not made.
    bool preus = false;
    try {
        preus = Principal() != nullptr && PreusEspecialsActius(Principal());
    } catch (...) {
    }
    if (preus)
        r += NomesRegistrades({{L("TKDSEPEF"), 18200, 2630, {}}});
    return r;
}
tZ72ArrayDefLlistesUsuari TKDSeccionesListasDEFF::DefineixArrayLlistesUsuari()
{
    return {{L("tKDLISRDefProgramablesUsuarioSEC"), L("SEC"), 18001, false},
            {L("tKDLISRDefProgramablesUsuarioSEC"), L("SEC"), 18002, true}};
}
tZ72ArrayDefGraficsUsuari TKDSeccionesListasDEFF::DefineixArrayGraficsUsuari() { return {}; }

tZ72PropietatsGrupLlistes TKDEscandallosListasDEFF::DefineixPropietatsGrupLlistes()
{
    return Propietats(OperacioLlistatsEscandalls, 19800, 19804, kColorSeccions, 19850, 21018);
}
tZ72ArrayDefLlistesFixes TKDEscandallosListasDEFF::DefineixArrayLlistesFixes()
{
    return NomesRegistrades({{L("TKDESACF"), 19850, 2910, {}}, {L("TKDESLCF"), 19900, 2920, {}}, {L("TKDESFXF"), 19950, 2930, {}}});
}
tZ72ArrayDefLlistesUsuari TKDEscandallosListasDEFF::DefineixArrayLlistesUsuari()
{
    return {{L("tKDLISRDefProgramablesUsuarioESC"), L("ESC"), 19801, false},
            {L("tKDLISRDefProgramablesUsuarioESC"), L("ESC"), 19802, true}};
}
// The only one of these four groups that offers user charts.
tZ72ArrayDefGraficsUsuari TKDEscandallosListasDEFF::DefineixArrayGraficsUsuari() { return {{L("ESC"), 19803}}; }

// Order does not matter, and calling it again is harmless since names already registered are
// skipped. A new report needs a line here as well as an entry in its group, and the class name has
// to agree in both.
void RegistraLlistesMestres()
{
    RegistraSiCal<TKDMCLGF>();
    RegistraSiCal<TKDVNLGF>();
    RegistraSiCal<TVQVNLGF>();
    RegistraSiCal<TKDVNFXF>();
    RegistraSiCal<TVQVNFXF>();
    RegistraSiCal<TKDVNETF>();
    RegistraSiCal<TKDSELGF>();
    RegistraSiCal<TVQSELGF>();
    RegistraSiCal<TKDSEFXF>();
    RegistraSiCal<TKDSEDEF>();
    RegistraSiCal<TKDSEPEF>();
    RegistraSiCal<TKDESACF>();
    RegistraSiCal<TKDESLCF>();
    RegistraSiCal<TKDESFXF>();
    RegistraSiCal<tKDLISRDefProgramablesUsuarioVEN>();
    RegistraSiCal<tKDLISRDefProgramablesUsuarioSEC>();
    RegistraSiCal<tKDLISRDefProgramablesUsuarioESC>();
}

tZ72ClasseLlistDEFF ClasseLlistatsMitjansCobrament()
{
    // Returns a factory, not a group: each call of the lambda creates a fresh object owned by
    // whoever receives it.
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDMediosCobroListasDEFF); };
}
tZ72ClasseLlistDEFF ClasseLlistatsVenedors()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDVendedoresListasDEFF); };
}
tZ72ClasseLlistDEFF ClasseLlistatsSeccions()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDSeccionesListasDEFF); };
}
tZ72ClasseLlistDEFF ClasseLlistatsEscandalls()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDEscandallosListasDEFF); };
}

void MostraLlistatsMitjansCobrament()
{
    // Registration comes first because building the group filters its reports by registered class.
    // The double parentheses below first obtain the factory and then call it, and the new group is
    // handed over to the window.
    RegistraLlistesMestres();
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsMitjansCobrament()());
}
void MostraLlistatsVenedors()
{
    RegistraLlistesMestres();
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsVenedors()());
}
void MostraLlistatsSeccions()
{
    RegistraLlistesMestres();
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsSeccions()());
}
void MostraLlistatsEscandalls()
{
    RegistraLlistesMestres();
    TZ72LLISTF::MostraGrupLlistes(ClasseLlistatsEscandalls()());
}

// Keys here are the ones TKDVNFXF::DefineixPreguntes reads back by name. Without
// CridatDesdeMantenimentVEN it would ignore the number and name and show the full range dialog.
tZ72Opcions OpcionsFitxaVenedor(const QString& parNumero, const QString& parNom)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentVEN"), L("S"));
    o.fPosaValorOpcio(L("Numero"), parNumero.trimmed());
    o.fPosaValorOpcio(L("Nombre"), parNom.trimmed());
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(16308, "Ficha del camarero"));
    return o;
}

void MostraFitxaVenedor(const QString& parNumero, const QString& parNom, bool parDirecte)
{
    RegistraLlistesMestres();
    tZ72Opcions o = OpcionsFitxaVenedor(parNumero, parNom);
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    // The two numbers repeat the agents' group: 21012 is its associated maintenance tag and 2320
    // the card's number in the fixed list, so a change there has to be made here too.
    MostraLlistat(Programa2B() == u"VQ" ? ClasseLlista<TVQVNFXF>() : ClasseLlista<TKDVNFXF>(), 21012, 2320, o);
}

// Counterpart for TKDSEFXF, which looks for the SEC switch; the agents' switch would have no
// effect on it.
tZ72Opcions OpcionsFitxaSeccio(const QString& parNumero, const QString& parNom)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentSEC"), L("S"));
    o.fPosaValorOpcio(L("Numero"), parNumero.trimmed());
    o.fPosaValorOpcio(L("Nombre"), parNom.trimmed());
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(18108, "Ficha de la sección"));
    return o;
}

void MostraFitxaSeccio(const QString& parNumero, const QString& parNom, bool parDirecte)
{
    RegistraLlistesMestres();
    tZ72Opcions o = OpcionsFitxaSeccio(parNumero, parNom);
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    // 21015 and 2620 are the same values the sections' group gives for its maintenance tag and for
    // this card.
    MostraLlistat(ClasseLlista<TKDSEFXF>(), 21015, 2620, o);
}

tZ72Opcions OpcionsFitxaEscandall(const QString& parCodi, const QString& parDescripcio, int parTipus)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentESC"), L("S"));
    o.fPosaValorOpcio(L("Codigo"), parCodi.trimmed());
    o.fPosaValorOpcio(L("Descripcion"), parDescripcio.trimmed());
    // Stored as an integer and read back through text, so type 1 arrives as "1" and converts to 1
    // again.
    o.fPosaValorOpcio(L("Tipus"), parTipus);
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(19950, "Ficha de coste"));
    return o;
}

void MostraFitxaEscandall(const QString& parCodi, const QString& parDescripcio, int parTipus, bool parDirecte)
{
    RegistraLlistesMestres();
    tZ72Opcions o = OpcionsFitxaEscandall(parCodi, parDescripcio, parTipus);
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    // 21018 and 2930 match the cost-breakdown group's maintenance tag and its entry for this card.
    MostraLlistat(ClasseLlista<TKDESFXF>(), 21018, 2930, o);
}
