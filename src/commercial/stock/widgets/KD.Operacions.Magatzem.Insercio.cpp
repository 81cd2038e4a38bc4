// The stock movements window: the process that inserts articles by a criterion.
#include "KD.Operacions.Magatzem.h"

#include "KD.Operacions.Magatzem.Intern.h"

using namespace KDALIRIntern;

namespace {

// Gives the language text, or parReserva when there is none. A text equal to its own number, such
// as "38120" for 38120, counts as missing too.
QString TextIdioma(int parId, const char* parReserva)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parReserva) : t;
}

// Sets what the questions have in common. A null parVisible leaves the visibility formula empty,
// parJunt joins the question to the one before, and each of them may be left blank.
tZ72DialegDefObjecteFormulari PreguntaInsercio(tZ72DialegDefTipusObjecte parTipus, const char* parNom, int parId,
                                               const char* parText, const char* parVisible = nullptr, bool parJunt = false)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = parTipus;
    q.Name = QString::fromLatin1(parNom);
    q.TexteLabelSenseTag = TextIdioma(parId, parText);
    q.FormulaVisible = parVisible ? QString::fromLatin1(parVisible) : QString();
    q.JuntAmbObjecteAnterior = parJunt;
    q.AdmetBuit = true;
    return q;
}

// An answer as text: blank for an empty one, a whole number without decimals.
QString TextResposta(const tZ72Opcions& o, const char* parNom)
{
    const QVariant v = o.fBuscaValorOpcio(QString::fromLatin1(parNom));
    if (!v.isValid() || EsVariantNull(v))
        return QString();
    // Money is written with no decimals, so an answer of 12.00 reads as 12.
    if (v.metaType() == QMetaType::fromType<Money>())
        return QString::number(v.value<Money>().toDouble(), 'f', 0);
    return v.toString().trimmed();
}

}  // namespace

TKDALIR3F::TKDALIR3F(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("KDALIR3"));
}

// Builds the form: an order, three from-to ranges and a condition. Each range is tied by its
// formula to one position of the order (0 article, 1 location, 2 section). Criteri reads the
// answers by these same names, so a name changed here must change there.
tZ72LisrDefArrayObjecteFormulari TKDALIR3F::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = TextIdioma(38120, "Insertar artículos");
    titol.Color = 0x800080;

    tZ72DialegDefObjecteFormulari ordre = PreguntaInsercio(
        tZ72DialegDefTipusObjecteRadioGroup, "Orden", 38121, "Orden$Por código$Por ubicación$Por sección");
    // These letters pair with the captions by position, so the third choice, by section, answers
    // S. Criteri tests for them.
    ordre.ValorsResultatRadiooCombo = QStringLiteral("C$U$S");
    ordre.ItemIndexPredefinitRadiooCombo = 0;
    ordre.NumeroColumnes = 3;

    // The article range starts on the lowest and highest code (other than "0").
    QString minim, maxim;
    // With no thread or no connected company both limits stay empty and the article range opens
    // blank.
    if (parThread && EmpresaConnectada(parThread))
        LimitsArticles(parThread->ConnexioEmpresa(), minim, maxim);
    auto article = [](const char* nom, int id, const char* text, const QString& valor, bool junt) {
        tZ72DialegDefObjecteFormulari q =
            PreguntaInsercio(tZ72DialegDefTipusObjectePreg, nom, id, text, "Orden.ItemIndex=0", junt);
        q.TipusPreg = tZ72PregKDART;
        q.TipusInicialitzacioPreg = tZ72iValorActual;
        q.ValorPredefinit = valor;
        return q;
    };
    // Locations are typed as free text of up to five characters, without the predefined limits the
    // other two ranges have.
    auto ubicacio = [](const char* nom, int id, const char* text, bool junt) {
        tZ72DialegDefObjecteFormulari q =
            PreguntaInsercio(tZ72DialegDefTipusObjecteEdit, nom, id, text, "(Orden.ItemIndex=1)", junt);
        q.TipusEdit = tCaracter;
        q.Longitud = 5;
        return q;
    };
    // The section range starts on the first and the last section.
    auto seccio = [](const char* nom, int id, const char* text, tZ72TipusInicialitzacio inici, bool junt) {
        tZ72DialegDefObjecteFormulari q =
            PreguntaInsercio(tZ72DialegDefTipusObjectePreg, nom, id, text, "Orden.ItemIndex=2", junt);
        q.TipusPreg = tZ72PregKDSEC;
        q.TipusInicialitzacioPreg = inici;
        return q;
    };
    tZ72DialegDefObjecteFormulari condicions =
        PreguntaInsercio(tZ72DialegDefTipusObjecteEditCondicions, "Expresion_Condiciones", 38128, "Condiciones");
    condicions.TipusEdit = tCaracter;
    // The tables a condition may refer to follow the window's options and are joined with $.
    // Without a window, only KDART is offered.
    condicions.TaulesCondicions = Finestra ? TaulesCondicioInsercio(Finestra->fOpcions).join(u'$') : QStringLiteral("KDART");

    tZ72DialegDefObjecteFormulari enProces;
    enProces.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    enProces.Name = QStringLiteral("{MostrarOperacionEnProceso}");
    enProces.ValorPredefinit = QStringLiteral("N");

    // The form shows the questions in this order. The second of each range passes true for junt,
    // so it must stay right after its first.
    return {titol,
            ordre,
            article("Codigo_Articulo_Inicial", 38122, "Desde artículo", minim, false),
            article("Codigo_Articulo_Final", 38123, "Hasta artículo", maxim, true),
            ubicacio("Primera_Ubicacion", 38124, "Desde ubicación", false),
            ubicacio("Ultima_Ubicacion", 38125, "Hasta ubicación", true),
            seccio("Primera_Seccion", 38126, "Desde sección", tZ72iPrimer, false),
            seccio("Ultima_Seccion", 38127, "Hasta sección", tZ72iUltim, true),
            condicions,
            enProces};
}

// Turns the answers into the criterion for ArticlesPerInserir. Just the range of the chosen order
// is read, so values left in the two hidden ranges have no effect.
tKDCriteriInsercio TKDALIR3F::Criteri(const tZ72Opcions& parRespostes, int parMagatzem)
{
    tKDCriteriInsercio c;
    const QString ordre = TextResposta(parRespostes, "Orden").toUpper();
    // U and S are taken as they are, and anything else, a blank answer included, falls back to C,
    // by code.
    c.Ordre = ordre == QLatin1String("U") || ordre == QLatin1String("S") ? ordre.at(0) : QChar(u'C');
    switch (c.Ordre.unicode()) {
    case u'U':
        c.Inicial = TextResposta(parRespostes, "Primera_Ubicacion");
        c.Final = TextResposta(parRespostes, "Ultima_Ubicacion");
        break;
    case u'S':
        c.Inicial = TextResposta(parRespostes, "Primera_Seccion");
        c.Final = TextResposta(parRespostes, "Ultima_Seccion");
        break;
    default:
        c.Inicial = TextResposta(parRespostes, "Codigo_Articulo_Inicial");
        c.Final = TextResposta(parRespostes, "Codigo_Articulo_Final");
        break;
    }
    // The warehouse is not one of the questions: the caller supplies it, as ExecutaProces does
    // with the one in the window's header.
    c.Magatzem = parMagatzem;
    c.Condicio = TextResposta(parRespostes, "Expresion_Condiciones");
    return c;
}

// Only checks the condition and inserts nothing. The lines are added by InsereixArticles once the
// questions have been accepted.
void TKDALIR3F::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    // With no window there are no options to check against, and the result stays rp_Ok.
    if (!Finestra)
        return;
    // A condition the grammar refuses is told here, with the questions still open to mend it.
    const QString error = ErrorCondicioInsercio(Connexio(),
                                                Criteri(parParametres.Opcions, Finestra->MagatzemCapcalera()),
                                                Finestra->fOpcions);
    if (error.isEmpty())
        return;
    Finestra->Avisa(error);
    // Keeps the form open. The control to focus is given by its question name, which must match
    // the one set in DefineixPreguntes.
    parParametres.Resultat = rp_ContinuaPreguntes;
    parParametres.ControlAEnfocar = QStringLiteral("Expresion_Condiciones");
}
