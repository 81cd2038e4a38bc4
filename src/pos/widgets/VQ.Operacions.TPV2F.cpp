/*
 * Builds the questions of the document-type dialog and writes the answers back into the open
 * document. DefineixPreguntes turns the party data into a combo whose item texts and answer values
 * run in parallel; ExecutaProces looks up the answers by question name and hands them to
 * AplicaTipusDocumentTPV. Both work on the static Model: when it is null, the questions are built
 * from default data and nothing is written.
 */
#include "VQ.Operacions.TPV2F.h"

#include "Z72.Util.Hooks.h"
#include "Z72.Controls.PregTipus.h"

namespace {

constexpr TColor kVerdFosc = 0x004000;

QString Tx(int parId, const char* parDefecte)
{
    // An empty text, or the bare id as text ("56656" for id 56656), counts as no translation and
    // gives the default.
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

QChar LletraSerie(const QString& parSerie)
{
    // Whatever is not one letter from A to U becomes A, so an index computed from the result stays
    // inside the series items: " c " gives C, "AB" and "V" give A.
    const QString s = parSerie.trimmed().toUpper();
    if (s.size() == 1 && s.at(0) >= u'A' && s.at(0) <= u'U')
        return s.at(0);
    return u'A';
}

}  // namespace

tTipusDocumentTPVLlista LlistaTipusDocumentTPV(const tVQTPC_DadesEmp& parDades)
{
    tTipusDocumentTPVLlista l;
    l.Items << Tx(56656, "Ticket");
    l.Valors << QStringLiteral("1");
    const bool client = parDades.Numero != 0;
    if (client) {
        // Items and Valors must grow together, since Seleccionat is one index into both.
        l.Items << Tx(56654, "Albarán");
        l.Valors << QStringLiteral("2");
    }
    const QString factura = Tx(56653, " - Factura serie");
    for (char c = 'A'; c <= 'U'; ++c) {
        const QString lletra = QString(QLatin1Char(c));
        l.Items << lletra + factura + QLatin1Char(' ') + lletra;
        l.Valors << lletra;
    }
    // Position of series A: the ticket takes 0 and the delivery note, when offered, takes 1.
    // Series C is then item 2 + 2 = 4 with a customer and 1 + 2 = 3 without one.
    const int primeraFactura = client ? 2 : 1;
    switch (parDades.TipusOperacio) {
    case etdTPV_Ticket:
        l.Seleccionat = 0;
        break;
    case etdTPV_Albara:
        // Without a customer a delivery note is offered as an invoice of its series.
        l.Seleccionat = client ? 1 : primeraFactura + (LletraSerie(parDades.SerieFactura).unicode() - u'A');
        break;
    case etdTPV_Factura:
        l.Seleccionat = primeraFactura + (LletraSerie(parDades.SerieFactura).unicode() - u'A');
        break;
    }
    return l;
}

void AplicaTipusDocumentTPV(tVQTPC_DadesEmp& parDades, const QString& parValor, int parIdioma)
{
    const QString v = parValor.trimmed().toUpper();
    if (v == QLatin1String("2")) {
        parDades.TipusOperacio = etdTPV_Albara;
        // Only an invoice keeps a series, so a letter left from an earlier choice is cleared.
        parDades.SerieFactura.clear();
    } else if (v == QLatin1String("1") || v.isEmpty()) {
        parDades.TipusOperacio = etdTPV_Ticket;
        parDades.SerieFactura.clear();
    } else {
        parDades.TipusOperacio = etdTPV_Factura;
        parDades.SerieFactura = QString(LletraSerie(v));
    }
    parDades.Idioma = parIdioma;
}

TVQTPV2F::TVQTPV2F(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("VQTPV2F"));
}

tZ72LisrDefArrayObjecteFormulari TVQTPV2F::DefineixPreguntes(tZ72DadesDeThread*)
{
    const tVQTPC_DadesEmp dades = Model ? Model->DadesEmpresa : tVQTPC_DadesEmp();
    const tTipusDocumentTPVLlista llista = LlistaTipusDocumentTPV(dades);

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Tx(56650, "Tipo de documento");
    titol.Color = kVerdFosc;

    tZ72DialegDefObjecteFormulari tipus;
    tipus.Tipus = tZ72DialegDefTipusObjecteCombo;
    tipus.Name = QStringLiteral("Tipus");
    // The label comes first and the items follow it, all split by '$', in the same order as the
    // answer values below.
    tipus.TexteLabelSenseTag = Tx(56651, "&Documento") + QLatin1Char('$') + llista.Items.join(QLatin1Char('$'));
    tipus.ValorsResultatRadiooCombo = llista.Valors.join(QLatin1Char('$'));
    tipus.ItemIndexPredefinitRadiooCombo = llista.Seleccionat;

    tZ72DialegDefObjecteFormulari idioma;
    idioma.Tipus = tZ72DialegDefTipusObjectePreg;
    idioma.Name = QStringLiteral("Idioma");
    idioma.TexteLabelSenseTag = Tx(56652, "&Idioma");
    idioma.TipusPreg = tZ72PregKDIdioma;
    idioma.ValorPredefinit = QString::number(dades.Idioma);
    idioma.AdmetBuit = true;

    tZ72DialegDefObjecteFormulari iniFin;
    iniFin.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    iniFin.Name = QStringLiteral("{MostrarINIFINenTratamiento}");
    iniFin.ValorPredefinit = QStringLiteral("S");
    return {titol, tipus, idioma, iniFin};
}

void TVQTPV2F::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    if (!Model)
        return;
    const QString tipus = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toString();
    // The language may be left blank, and toInt then gives 0.
    const int idioma = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Idioma")).toString().trimmed().toInt();
    AplicaTipusDocumentTPV(Model->DadesEmpresa, tipus, idioma);
}
