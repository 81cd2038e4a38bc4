#include "KD.Llistes.Preclients.KDVEMP.h"

#include "KD.Llistes.Preclients.KDVEMP_B.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Llistat.h"

tZ72LisrDefArrayObjecteFormulari TKDVEMPF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    const tZ72Opcions respostes = tKDVEMP_B::RespostesDesDeFinestra(parThread, c);
    tZ72LisrDefArrayObjecteFormulari r;
    const auto pregunta = [](tZ72DialegDefTipusObjecte tipus, const char* nom, int text) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tipus;
        q.Name = QString::fromLatin1(nom);
        q.Tag = text;
        q.Color = TColor(ColorMarcsPreclients);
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
    r << pregunta(tZ72DialegDefTipusObjecteTitol, "", 31630);
    auto inicial = pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Inicial", 31631);
    inicial.TipusEdit = tData;
    inicial.ValorPredefinit = respostes.fBuscaValorOpcio(QStringLiteral("Fecha_Inicial"));
    r << inicial;
    auto final_ = pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Final", 31632);
    final_.TipusEdit = tData;
    final_.ValorPredefinit = respostes.fBuscaValorOpcio(QStringLiteral("Fecha_Final"));
    final_.CoordenadaX = 403;
    r << final_;
    auto totals = pregunta(tZ72DialegDefTipusObjecteCheckBox, "Solo_Totales", 31633);
    totals.CheckBoxValorPredefinitNoChecked = true;
    totals.ValorsResultatChecked_NoChecked = QStringLiteral("true$false");
    r << totals;
    constant("Numero_Precliente", respostes.fBuscaValorOpcio(QStringLiteral("Numero_Precliente")).toInt());
    constant("Expresion_Filtro", respostes.fBuscaValorOpcio(QStringLiteral("Expresion_Filtro")).toString().trimmed());
    constant("Valor_Stock_Inicial", respostes.fBuscaValorOpcio(QStringLiteral("Valor_Stock_Inicial")).toInt());
    constant("Valor_Stock_Final", respostes.fBuscaValorOpcio(QStringLiteral("Valor_Stock_Final")).toInt());
    tZ72DialegDefObjecteFormulari nom = pregunta(tZ72DialegDefTipusObjecteCalculNomLlistat, "", 0);
    nom.CalculNomInforme = QString::fromLatin1(NomLlistatVendesPreclient) + QStringLiteral("{NoRectificable}");
    r << nom;
    return r;
}

bool TKDVEMPF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    return tKDVEMP_B::Previ(parComponent, informe->Opcions);
}

tZ72Opcions OpcionsVendesPreclient(int parPreclient, const QString& parNom, const QString& parFiltre, int parAnys, bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPCL"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("TituloDocumento"), TextIdiomaOReserva(TextTitolPreclient, QStringLiteral("Pre-Cliente"))
                                                             + QStringLiteral("  ") + QString::number(parPreclient) + u'\r'
                                                             + parNom.trimmed());
    o.fPosaValorOpcio(QStringLiteral("Numero_Precliente"), parPreclient);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Inicial"), 0);
    o.fPosaValorOpcio(QStringLiteral("Valor_Stock_Final"), 0);
    o.fPosaValorOpcio(QStringLiteral("Expresion_Filtro"), parFiltre.trimmed());
    o.fPosaValorOpcio(QStringLiteral("NumeroAnysEnrrera"), parAnys);
    if (parDirecte)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    return o;
}

void MostraVendesPreclient(int parPreclient, const QString& parNom, const QString& parFiltre, int parAnys, bool parDirecte)
{
    RegistraClasseLlista(ClasseLlista<TKDVEMPF>());
    MostraLlistat(ClasseLlista<TKDVEMPF>(), OperacioPreclients, 7303,
                  OpcionsVendesPreclient(parPreclient, parNom, parFiltre, parAnys, parDirecte));
}
