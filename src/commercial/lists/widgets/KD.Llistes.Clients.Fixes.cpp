/*
 * Defines the questions and the run of the customer list, card and labels, and opens the card of
 * one customer. DefineixPreguntes builds the dialog; its answers come back as named options, which
 * ExecutaDocumentSenseOpEnPro has checked before the inherited run prints. Previ hands the layout
 * component to the matching tKDCL..._B class. The card has a second way in: MostraFitxaClient
 * fills options that make DefineixPreguntes ask nothing and fix the range to one customer.
 */
#include "KD.Llistes.Clients.Fixes.h"

#include "KD.Informes.Preguntes.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Util.Hooks.h"

namespace {

// For plain ASCII names and keys. Text with accents goes through Tx, which reads UTF-8: here the
// two bytes of "ú" would become two wrong characters.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// Trimmed, so that a flag such as "S" still compares equal when it was stored with blanks around
// it.
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

constexpr int kColor = 0x57A05;

using kdpreguntes::Condicions;
using kdpreguntes::Constant;
using kdpreguntes::Etiquetes;
using kdpreguntes::NomLlistat;
using kdpreguntes::Preg;
using kdpreguntes::Radio;
using kdpreguntes::Titol;

// The range of customers, by number or by name, as the three reports ask it.
void Rang(tZ72LisrDefArrayObjecteFormulari& r, int id)
{
    // Text ids are offsets from the report's own base: 17500 gives 17501 for the order and 17504
    // to 17507 for the limits. The limits name the "Orden" radio in their conditions: index 0
    // (Número) goes with the number pair, index 1 (Nombre) with the name pair. Renaming the radio
    // or reordering its choices means changing those conditions too.
    r << Radio("Orden", id + 1, "Orden$Número$Nombre", "C_NUMERO$C_EMPRESA");
    r << Preg("Numero_Primer_Cliente", id + 4, "Desde cliente", tZ72PregKDCLI, tZ72iPrimer, "(Orden.itemindex=0)");
    r << Preg("Numero_Ultimo_Cliente", id + 5, "Hasta", tZ72PregKDCLI, tZ72iUltim, "(Orden.itemindex=0)", true);
    r << Preg("Nombre_Primer_Cliente", id + 6, "Desde nombre", tZ72PregKDCLIDesc, tZ72iPrimer, "(Orden.itemindex=1)");
    r << Preg("Nombre_Ultimo_Cliente", id + 7, "Hasta", tZ72PregKDCLIDesc, tZ72iUltim, "(Orden.itemindex=1)", true);
}

// Answers that cannot be used stop the run with a message in the dialog; nothing prints.
bool RespostesValides(tZ72Opcions& o)
{
    QString missatge;
    if (tKDCLLG_B::ComprovaRang(o, &missatge))
        return true;
    // The caller's own options are marked, so whoever started the run can tell that nothing was
    // printed. The false result then makes ExecutaDocumentSenseOpEnPro skip the inherited run.
    o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
    MostraMissatge(missatge, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
    return false;
}

// Empty when there is no GLOB object yet. MostraFitxaClient then takes the general card class, and
// NomFormat is given an empty program.
QString Programa2B() { return ExisteixGLOB() ? GLOB().Programa2B() : QString(); }

}  // namespace

// --- Customer list -------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCLLGF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(17450, "Listado de clientes", kColor);
    auto dades = Radio("Datos", 17454, "Datos$Generales$Comerciales$Bancarios", "");
    // The form is chosen below by this radio's index, so it carries no result values of its own.
    dades.ValorsResultatRadiooCombo.clear();
    r << dades;
    // Asked here rather than through Rang because the text ids lie elsewhere: the limits start at
    // 17450 + 8, where Rang would take 17450 + 4, the id of the "Datos" radio above.
    r << Radio("Orden", 17451, "Orden$Número$Nombre", "C_NUMERO$C_EMPRESA");
    r << Preg("Numero_Primer_Cliente", 17458, "Desde cliente", tZ72PregKDCLI, tZ72iPrimer, "(Orden.itemindex=0)");
    r << Preg("Numero_Ultimo_Cliente", 17459, "Hasta", tZ72PregKDCLI, tZ72iUltim, "(Orden.itemindex=0)", true);
    r << Preg("Nombre_Primer_Cliente", 17460, "Desde nombre", tZ72PregKDCLIDesc, tZ72iPrimer, "(Orden.itemindex=1)");
    r << Preg("Nombre_Ultimo_Cliente", 17461, "Hasta", tZ72PregKDCLIDesc, tZ72iUltim, "(Orden.itemindex=1)", true);
    auto venedor = Preg("Numero_Vendedor", 17462, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    venedor.NoMostrarACondiciones = true;
    r << venedor;
    // Pairs of condition and form name, each closed by "#". Choosing "Comerciales" gives index 1
    // and so form KDCLLG02. A new choice in "Datos" needs its own pair here, in the same order.
    r << NomLlistat(L("(Datos.itemindex=0)$KDCLLG01#(Datos.itemindex=1)$KDCLLG02#(Datos.itemindex=2)$KDCLLG04#"));
    return r;
}

void TKDCLLGF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    if (RespostesValides(o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCLLGF::Previ(tLLComponent& c) { return tKDCLLG_B::Previ(c); }

// --- Customer card -------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCLFXF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Worked out before the branch, because the card uses the same form whether it is asked for
    // one customer or for a range.
    const QString format = tKDCLFX_B::NomFormat(Programa2B());
    if (Opcio(c, "CridatDesdeMantenimentCLI").toUpper() == u"S") {
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        // The carriage return puts the description on a second line of the box, under the
        // customer's code.
        info.TexteLabelSenseTag = Idioma().LlegeixText(32035) + u' ' + Opcio(c, "Codigo") + u'\r' + Opcio(c, "Descripcion");
        info.Color = kColor;
        r << info;
        r << Titol(32067, "Ficha del cliente", kColor);
        // These constants stand in for the questions of the other branch, under the same names, so
        // the run reads both cases alike. With code 125 the first and last customer are both 125,
        // a range of one. The order must be C_NUMERO, since the limits are numbers, and the
        // conditions are left empty.
        r << Constant("Orden", L("C_NUMERO")) << Constant("Numero_Primer_Cliente", Opcio(c, "Codigo"))
          << Constant("Numero_Ultimo_Cliente", Opcio(c, "Codigo")) << Constant("Expresion_Condiciones", QString());
        r << NomLlistat(format);
        r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        return r;
    }
    r << Titol(17500, "Fichas de clientes", kColor);
    Rang(r, 17500);
    r << Condicions(17508, "KDCLI");
    r << NomLlistat(format);
    return r;
}

void TKDCLFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    if (RespostesValides(o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCLFXF::Previ(tLLComponent& c) { return tKDCLFX_B::Previ(c); }

// --- Customer labels -------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCLETF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(17550, "Etiquetas de clientes", kColor);
    Rang(r, 17550);
    r << Condicions(17558, "KDCLI");
    tZ72DialegDefObjecteFormulari etiqueta;
    etiqueta.Tipus = tZ72DialegDefTipusObjecteLabel;
    etiqueta.TexteLabelSenseTag = Tx(17559, "Empezar a imprimir en:");
    r << etiqueta;
    r << Etiquetes("Etiquetas_Primera_Fila", 17560, "Fila", 156, 99);
    r << Etiquetes("Etiquetas_Primera_Columna", 17561, "Columna", 301, 99);
    r << Etiquetes("Etiquetas_Cantidad", 17562, "Copias", 460, 999);
    r << Constant("{Pautado}", L("D"));
    r << NomLlistat(L("KDCLET01{NoPautado}"));
    return r;
}

void TKDCLETF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    if (RespostesValides(o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCLETF::Previ(tLLComponent& c) { return tKDCLET_B::Previ(c); }

void RegistraLlistesClients()
{
    // The classes are found by name, so TVQCLFXF is registered beside its base although it behaves
    // the same. MostraFitxaClient calls this on every opening, so it can run many times in a
    // session.
    RegistraClasseLlista(ClasseLlista<TKDCLLGF>());
    RegistraClasseLlista(ClasseLlista<TKDCLFXF>());
    RegistraClasseLlista(ClasseLlista<TVQCLFXF>());
    RegistraClasseLlista(ClasseLlista<TKDCLETF>());
}

tZ72Opcions OpcionsFitxaClient(const QString& parCodi, const QString& parDescripcio)
{
    tZ72Opcions o;
    // This flag selects the branch without questions in TKDCLFXF::DefineixPreguntes, which reads
    // "Codigo" and "Descripcion" under exactly these names.
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("Codigo"), parCodi.trimmed());
    o.fPosaValorOpcio(L("Descripcion"), parDescripcio.trimmed());
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(32067, "Ficha del cliente"));
    return o;
}

void MostraFitxaClient(const QString& parCodi, const QString& parDescripcio, bool parDirecte)
{
    RegistraLlistesClients();
    tZ72Opcions o = OpcionsFitxaClient(parCodi, parDescripcio);
    // Set only for direct printing; otherwise the option is left out altogether, not set to
    // another value.
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    // Both classes ask and print the same; the choice only decides the class name under which the
    // card runs.
    const bool vq = Programa2B() == u"VQ";
    MostraLlistat(vq ? ClasseLlista<TVQCLFXF>() : ClasseLlista<TKDCLFXF>(), 21014, 2520, o);
}
