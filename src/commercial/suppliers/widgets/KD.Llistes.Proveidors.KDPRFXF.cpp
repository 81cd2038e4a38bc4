/*
 * Opens the built-in sheet of a single supplier and defines a form that asks nothing. The opening
 * function stores the supplier's code and name as options; DefineixPreguntes shows them in an
 * information frame and turns the answers tKDPRFX_B derives from them into constants. Previ then
 * passes the report's own options to that back end. The names Codigo and Descripcion must
 * therefore match on both sides.
 */
#include "KD.Llistes.Proveidors.KDPRFXF.h"

#include "KD.Llistes.Proveidors.KDPRFX.h"
#include "KD.Proveidors.Regles.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Llistat.h"

TKDPRFXF::TKDPRFXF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari TKDPRFXF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // Uses an empty option set, so the form is described once, in the other overload.
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDPRFXF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Appends a question of the constant type: it has a name and a value like an answered
    // question, but puts no input before the user. The lambda captures r by reference, so the
    // constants land in the list in call order.
    const auto constant = [&r](const QString& nom, const QVariant& valor) {
        tZ72DialegDefObjecteFormulari q;
        q.Name = nom;
        q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
        q.ValorPredefinit = valor;
        r << q;
    };
    tZ72DialegDefObjecteFormulari info;
    info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    info.Color = TColor(ColorMarcsProveidors);
    // Code and name come from the caller's options, with a carriage return putting the name on its
    // own line under the code.
    info.TexteLabelSenseTag = TextIdiomaOReserva(30534, QStringLiteral("Proveedor")) + u' '
                              + c.fBuscaValorOpcio(QStringLiteral("Codigo")).toString() + u'\r'
                              + c.fBuscaValorOpcio(QStringLiteral("Descripcion")).toString();
    r << info;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 30554;
    titol.Color = TColor(ColorMarcsProveidors);
    r << titol;
    // The back end turns the window's options into order, first and last supplier and condition.
    // Each is copied under its own name, so a name added to this list must also be one the back
    // end answers.
    const tZ72Opcions respostes = tKDPRFX_B::RespostesDesDeFinestra(c);
    for (const char* nom : {"Orden", "Numero_Primer_Proveedor", "Numero_Ultimo_Proveedor", "Expresion_Condiciones"})
        constant(QString::fromLatin1(nom), respostes.fBuscaValorOpcio(QString::fromLatin1(nom)));
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    nom.CalculNomInforme = QStringLiteral("KDPRFX01{NoPautado}");
    r << nom;
    constant(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
    return r;
}

bool TKDPRFXF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    // Without a tLLInforme there are no Opcions to pass on, so the component is accepted as it is.
    if (informe == nullptr)
        return true;
    return tKDPRFX_B::Previ(parComponent, informe->Opcions);
}

void MostraFitxaProveidor(int parCodi, int parAjuda, const QString& parNumero, const QString& parNom, bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRO"), QStringLiteral("S"));
    // The code travels as trimmed text, not as a number, because it is taken from the code field
    // of the supplier window.
    o.fPosaValorOpcio(QStringLiteral("Codigo"), parNumero.trimmed());
    o.fPosaValorOpcio(QStringLiteral("Descripcion"), parNom.trimmed());
    o.fPosaValorOpcio(QStringLiteral("{Pautado}"), QStringLiteral("D"));
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TextIdiomaOReserva(30554, QStringLiteral("Ficha del proveedor")));
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    MostraLlistat(ClasseLlista<TKDPRFXF>(), parCodi, parAjuda, o);
}
