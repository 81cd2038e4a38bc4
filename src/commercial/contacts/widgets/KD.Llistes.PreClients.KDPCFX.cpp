/*
 * Asks for, checks and launches the pre-customer card. The form has two shapes, chosen by the
 * option CridatDesdeMantenimentPCL: a short one fixed on a single pre-customer, whose options
 * OpcionsFitxaPreclient builds, and a long one with order, range and condition. Both finish with
 * the same format name and use the same names for their shared answers. When the report runs, the
 * condition is checked first, and only a readable one goes on to the base class. Previ is left to
 * tKDPCFX_B.
 */
#include "KD.Llistes.PreClients.KDPCFX.h"

#include "KD.Llistes.PreClients.KDPCFX_B.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
// The fallback is read as UTF-8, whereas L reads Latin-1. Accented text such as "Número" must
// therefore go through here, and L is for plain option and field names.
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

tZ72DialegDefObjecteFormulari Titol(int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = Tx(id, text);
    q.Color = ColorMarcsPreclients;
    return q;
}
tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini,
                                   const char* visible, bool junt = false)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = ini;
    q.AdmetBuit = true;
    q.JuntAmbObjecteAnterior = junt;
    q.FormulaVisible = L(visible);
    return q;
}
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

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDPCFXF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Compared in capitals, so "s" and "S" both select the short form.
    if (Opcio(c, "CridatDesdeMantenimentPCL").toUpper() == u"S") {
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.TexteLabelSenseTag = Tx(TextTitolPreclient, "Pre-Cliente") + u' ' + Opcio(c, "Codigo") + u'\r' + Opcio(c, "Descripcion");
        info.Color = ColorMarcsPreclients;
        r << info;
        r << Titol(31561, "Ficha del pre-cliente");
        // Both ends of the range get the same code: "125" asks for 125 to 125. Order and condition
        // go in as constants under the names the long form asks, with the condition left empty.
        r << Constant("Orden", L("C_NUMERO")) << Constant("Numero_Primer_Precliente", Opcio(c, "Codigo"))
          << Constant("Numero_Ultimo_Precliente", Opcio(c, "Codigo")) << Constant("Expresion_Condiciones", QString());
        r << NomLlistat(tKDPCFX_B::NomFormat());
        r << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        return r;
    }
    r << Titol(16900, "Fichas de pre-clientes");
    tZ72DialegDefObjecteFormulari orden;
    orden.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    orden.Name = L("Orden");
    orden.TexteLabelSenseTag = Tx(16901, "Orden$Número$Nombre");
    // These values pair by position with the choices in the caption: choice 0 gives C_NUMERO and
    // shows the number range, choice 1 gives C_EMPRESA and shows the name range. Reordering one
    // list means reordering the other and the visibility formulas.
    orden.ValorsResultatRadiooCombo = L("C_NUMERO$C_EMPRESA");
    orden.NumeroColumnes = 3;
    r << orden;
    r << Preg("Numero_Primer_Precliente", 16904, "Desde pre-cliente", tZ72PregKDPCL, tZ72iPrimer, "(Orden.itemindex=0)");
    r << Preg("Numero_Ultimo_Precliente", 16905, "Hasta", tZ72PregKDPCL, tZ72iUltim, "(Orden.itemindex=0)", true);
    r << Preg("Nombre_Primer_Precliente", 16906, "Desde nombre", tZ72PregKDPCLDesc, tZ72iPrimer, "(Orden.itemindex=1)");
    r << Preg("Nombre_Ultimo_Precliente", 16907, "Hasta", tZ72PregKDPCLDesc, tZ72iUltim, "(Orden.itemindex=1)", true);
    tZ72DialegDefObjecteFormulari condicions;
    condicions.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    condicions.Name = L("Expresion_Condiciones");
    condicions.TexteLabelSenseTag = Tx(16908, "Condiciones");
    condicions.TaulesCondicions = L("KDCLI");
    condicions.TipusEdit = tCaracter;
    condicions.AdmetBuit = true;
    r << condicions;
    r << NomLlistat(tKDPCFX_B::NomFormat());
    return r;
}

void TKDPCFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The condition is tried on a copy, and the base run below is given the caller's own options.
    tZ72Opcions prova = o;
    QString missatge;
    if (!tKDPCFX_B::LlegeixCondicio(prova, ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr, &missatge)) {
        // Left in the caller's options, since this method returns no result that could say nothing
        // was printed.
        o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        MostraMissatge(missatge, mtWarning, mbOK, 0, Tx(16900, "Fichas de pre-clientes"), bdAceptar);
        return;
    }
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDPCFXF::Previ(tLLComponent& c) { return tKDPCFX_B::Previ(c); }

tZ72Opcions OpcionsFitxaPreclient(const QString& parCodi, const QString& parDescripcio, bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentPCL"), L("S"));
    o.fPosaValorOpcio(L("Codigo"), parCodi.trimmed());
    o.fPosaValorOpcio(L("Descripcion"), parDescripcio.trimmed());
    o.fPosaValorOpcio(L("{Pautado}"), L("D"));
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    return o;
}

void MostraFitxaPreclient(const QString& parCodi, const QString& parDescripcio, bool parDirecte)
{
    // The class is registered before the list is opened with it.
    RegistraClasseLlista(ClasseLlista<TKDPCFXF>());
    MostraLlistat(ClasseLlista<TKDPCFXF>(), OperacioPreclients, 7300, OpcionsFitxaPreclient(parCodi, parDescripcio, parDirecte));
}
