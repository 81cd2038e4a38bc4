/*
 * Builds the ordered list of questions for a party's line list. The visible ones come first (box,
 * title, period, totals), then the call's options as constant answers, and last the calculation of
 * the report's name. Defaults come from the answers already prepared, the box's text from the
 * call's constants.
 */
#include "KD.Tercers.Llistes.h"

namespace kdtercers {

tZ72LisrDefArrayObjecteFormulari PreguntesLiniesTercer(const tKDPreguntesLiniesTercer& l, const tZ72Opcions& respostes,
                                                       const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Starting point shared by the questions: the text id travels in Tag, and 0 is passed where
    // the question has no text id of its own.
    const auto pregunta = [&l](tZ72DialegDefTipusObjecte tipus, const char* nom, int text) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tipus;
        q.Name = QString::fromLatin1(nom);
        q.Tag = text;
        q.Color = l.Color;
        return q;
    };
    // Adds an answer that carries its value along under the given name, with no text id.
    const auto constant = [&r, &pregunta](const char* nom, const QVariant& valor) {
        tZ72DialegDefObjecteFormulari q = pregunta(tZ72DialegDefTipusObjecteValorConstant, nom, 0);
        q.ValorPredefinit = valor;
        r << q;
    };
    const auto resposta = [&respostes](const char* nom) { return respostes.fBuscaValorOpcio(QString::fromLatin1(nom)); };
    tZ72DialegDefObjecteFormulari info = pregunta(tZ72DialegDefTipusObjecteRectangleAmbInfo, "", 0);
    info.TexteLabelSenseTag = c.fBuscaValorOpcio(QStringLiteral("TituloDocumento")).toString();
    r << info;
    r << pregunta(tZ72DialegDefTipusObjecteTitol, "", l.Titol);
    auto inicial = pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Inicial", l.DataInicial);
    inicial.TipusEdit = tData;
    inicial.ValorPredefinit = resposta("Fecha_Inicial");
    r << inicial;
    auto final_ = pregunta(tZ72DialegDefTipusObjecteEdit, "Fecha_Final", l.DataFinal);
    final_.TipusEdit = tData;
    final_.ValorPredefinit = resposta("Fecha_Final");
    final_.CoordenadaX = 403;
    r << final_;
    auto totals = pregunta(tZ72DialegDefTipusObjecteCheckBox, "Solo_Totales", l.NomesTotals);
    // Unticked unless asked for: the list shows the party's lines.
    totals.CheckBoxValorPredefinitNoChecked = resposta("Solo_Totales").toString() == QLatin1String("true");
    // The ticked value stands first. It is the same word the default above is compared with, so an
    // answer of "true" given back to this function ticks the box again.
    totals.ValorsResultatChecked_NoChecked = QStringLiteral("true$false");
    r << totals;
    // The call's options (party, stock states, filter, years back) are answers of their own.
    constant(l.OpcioNumero, resposta(l.OpcioNumero).toInt());
    // Numeric options are converted here, so an empty answer becomes 0.
    constant("Valor_Stock_Inicial", resposta("Valor_Stock_Inicial").toInt());
    constant("Valor_Stock_Final", resposta("Valor_Stock_Final").toInt());
    constant("Expresion_Filtro", resposta("Expresion_Filtro").toString().trimmed());
    constant("NumeroAnysEnrrera", resposta("NumeroAnysEnrrera").toInt());
    if (l.SenseDefinirLlista)
        constant("{PreviewBotonDefinirListaDesactivado}", QStringLiteral("S"));
    tZ72DialegDefObjecteFormulari nom = pregunta(tZ72DialegDefTipusObjecteCalculNomLlistat, "", 0);
    nom.CalculNomInforme = l.NomInforme;
    r << nom;
    return r;
}

}  // namespace kdtercers
