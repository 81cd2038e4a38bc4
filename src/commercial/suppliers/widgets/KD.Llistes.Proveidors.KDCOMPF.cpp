#include "KD.Llistes.Proveidors.KDCOMPF.h"

#include "KD.Llistes.Proveidors.KDCOMP.h"
#include "KD.Proveidors.Regles.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Llistat.h"

TKDCOMPF::TKDCOMPF(QObject* aOwner) : tZ72LISRDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari TKDCOMPF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari TKDCOMPF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    const tZ72Opcions respostes = tKDCOMP_B::RespostesDesDeFinestra(parThread, c);
    tZ72LisrDefArrayObjecteFormulari r;
    const auto pregunta = [](tZ72DialegDefTipusObjecte tipus, const char* nom, int text) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tipus;
        q.Name = QString::fromLatin1(nom);
        q.Tag = text;
        q.Color = TColor(ColorMarcsProveidors);
        return q;
    };
    const auto constant = [&r, &pregunta](const char* nom, const QVariant& valor) {
        tZ72DialegDefObjecteFormulari q = pregunta(tZ72DialegDefTipusObjecteValorConstant, nom, 0);
        q.ValorPredefinit = valor;
        r << q;
    };
    tZ72DialegDefObjecteFormulari info = pregunta(tZ72DialegDefTipusObjecteRectangleAmbInfo, "", 0);
    info.TexteLabelSenseTag = c.fBuscaValorOpcio(QStringLiteral("TituloDocumento")).toString();
    r << info;
    r << pregunta(tZ72DialegDefTipusObjecteTitol, "", 30640);
    auto inicial = pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Inicial", 30641);
    inicial.TipusEdit = tData;
    inicial.ValorPredefinit = respostes.fBuscaValorOpcio(QStringLiteral("Fecha_Inicial"));
    r << inicial;
    auto final_ = pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Final", 30642);
    final_.TipusEdit = tData;
    final_.ValorPredefinit = respostes.fBuscaValorOpcio(QStringLiteral("Fecha_Final"));
    final_.CoordenadaX = 403;
    r << final_;
    auto totals = pregunta(tZ72DialegDefTipusObjecteCheckBox, "Solo_Totales", 30643);
    // Unticked unless asked for: the list shows the supplier's lines.
    totals.CheckBoxValorPredefinitNoChecked = respostes.fBuscaValorOpcio(QStringLiteral("Solo_Totales")).toString() == QLatin1String("true");
    totals.ValorsResultatChecked_NoChecked = QStringLiteral("true$false");
    r << totals;
    // The caller's options (supplier, stock states, filter, years back) are answers of their own.
    constant("Numero_Proveedor", respostes.fBuscaValorOpcio(QStringLiteral("Numero_Proveedor")).toInt());
    constant("Valor_Stock_Inicial", respostes.fBuscaValorOpcio(QStringLiteral("Valor_Stock_Inicial")).toInt());
    constant("Valor_Stock_Final", respostes.fBuscaValorOpcio(QStringLiteral("Valor_Stock_Final")).toInt());
    constant("Expresion_Filtro", respostes.fBuscaValorOpcio(QStringLiteral("Expresion_Filtro")).toString().trimmed());
    constant("NumeroAnysEnrrera", respostes.fBuscaValorOpcio(QStringLiteral("NumeroAnysEnrrera")).toInt());
    constant("{PreviewBotonDefinirListaDesactivado}", QStringLiteral("S"));
    tZ72DialegDefObjecteFormulari nom = pregunta(tZ72DialegDefTipusObjecteCalculNomLlistat, "", 0);
    nom.CalculNomInforme = QStringLiteral("KDCOMP01{NoRectificable}");
    r << nom;
    return r;
}

bool TKDCOMPF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    return tKDCOMP_B::Previ(parComponent, informe->Opcions);
}

tZ72Opcions OpcionsOperacionsProveidor(int parProveidor, const QString& parNom, const QString& parFiltre, int parAnys,
                                       bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRO"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("TituloDocumento"), TextIdiomaOReserva(30534, QStringLiteral("Proveedor"))
                                                             + QStringLiteral("  ") + QString::number(parProveidor) + u'\r'
                                                             + parNom.trimmed());
    o.fPosaValorOpcio(QStringLiteral("Numero_Proveedor"), parProveidor);
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"),
                      TextIdiomaOReserva(30640, QStringLiteral("Listado de operaciones del proveedor")));
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), 2);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), parFiltre.trimmed());
    o.fPosaValorOpcio(QStringLiteral("NumeroAnysEnrrera"), parAnys);
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    return o;
}

void MostraOperacionsProveidor(int parCodi, int parAjuda, int parProveidor, const QString& parNom, const QString& parFiltre,
                               int parAnys, bool parDirecte)
{
    MostraLlistat(ClasseLlista<TKDCOMPF>(), parCodi, parAjuda,
                  OpcionsOperacionsProveidor(parProveidor, parNom, parFiltre, parAnys, parDirecte));
}
