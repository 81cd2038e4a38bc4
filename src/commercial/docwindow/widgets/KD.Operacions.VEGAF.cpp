/*
 * Builds the question dialog for changing or merging delivery notes, checks the document numbers
 * typed into it, and runs the chosen operation through kdvecl::tKDTractamentAlbarans.
 * DefineixPreguntes names the questions, and the later steps look up the answers under those same
 * names, so renaming a question means changing its readers too. NotificacioCanviPregunta refuses a
 * bad number while the user is still answering. ExecutaProces then turns the answers into a back
 * end call and reports through p.Resultat and the dialog fields. Answers are read as trimmed text,
 * and the number reader keeps a blank apart from a zero.
 */
#include "KD.Operacions.VEGAF.h"

#include "KD.Operacions.Vendes.Albarans.h"
#include "Z72.Controls.IdiomaItems.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Hooks.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

constexpr int kOperacio = 21056;
constexpr int kAjuda = 34230;
constexpr TColor kColor = 358917;
// Horizontal position of the right-hand question of a pair; the left-hand one sits at 0.
constexpr int kColumnaFinal = 330;

// Reads the bytes as Latin-1, so it suits the plain ASCII names and formulas; captions with
// accents go through fromUtf8 instead.
QString L(const char* s) { return QString::fromLatin1(s); }

// A text counts as absent when the lookup gives nothing or just the id in digits: 40151 coming
// back as "40151" shows parDefecte.
QString Texte(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}

// The caller's context wins over the main thread's. The result is null when neither is available,
// so callers have to test it.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parThread)
{
    if (parThread)
        return parThread;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QString Text(const tZ72Opcions& o, const char* parNom) { return o.fBuscaValorOpcio(L(parNom)).toString().trimmed(); }

// A blank or non-numeric answer gives nullopt, not 0. The difference matters for ClienteFinal,
// where 0 is a real answer that sends the lines to consumption.
std::optional<int> Enter(const tZ72Opcions& o, const char* parNom)
{
    bool ok = false;
    const int n = Text(o, parNom).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Accepts "true", "s" and "1" in either letter case; everything else, a blank included, is false.
bool Cert(const tZ72Opcions& o, const char* parNom)
{
    const QString t = Text(o, parNom).toLower();
    return t == u"true" || t == u"s" || t == u"1";
}

}  // namespace

TKDVEGAF::TKDVEGAF(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(L("KDVEGAF")); }

tZ72LisrDefArrayObjecteFormulari TKDVEGAF::DefineixPreguntes(tZ72DadesDeThread*)
{
    // Ties the range questions to the first choice of the radio group, so they are enabled only
    // while it is selected.
    const QString perRangs = L("(Operacion.ItemIndex=0)");

    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Texte(40151, "Tratamiento de albaranes");
    titol.Color = kColor;

    tZ72DialegDefObjecteFormulari operacio;
    operacio.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    operacio.Name = L("Operacion");
    // The caption and its two choices; a catalogue text that does not hold all three gives way to ours.
    const char* kTextOperacio = "Operación|Por rangos (cliente, fecha, número)|Agrupar albaranes por cliente";
    // Joining and splitting again turns an entry that itself holds several captions, separated by
    // a bar, a dollar sign or a line break, into separate parts.
    QStringList parts = ItemsIdiomaOReserva(40152, QString::fromUtf8(kTextOperacio)).join(u'|').split(QRegularExpression(L("[|$\\n]")));
    if (parts.size() < 3)
        parts = QString::fromUtf8(kTextOperacio).split(u'|');
    operacio.TexteLabelSenseTag = parts.join(u'$');
    // Matched by position with the two choices: the first answers "0" and the second "1", the
    // value ExecutaProces compares with.
    operacio.ValorsResultatRadiooCombo = L("0$1");
    operacio.ItemIndexPredefinitRadiooCombo = 0;
    operacio.NumeroColumnes = 1;
    operacio.GuardarAConfiguracio = tZ72tc_Si_Comu;

    const auto marc = [](int parText, const char* parDefecte, int parLinies) {
        tZ72DialegDefObjecteFormulari m;
        m.Tipus = tZ72DialegDefTipusObjecteMarc;
        m.TexteLabelSenseTag = Texte(parText, parDefecte);
        m.LiniesDinsMarc = parLinies;
        m.Color = kColor;
        return m;
    };
    const auto client = [&](const char* nom, int parText, const char* parDefecte, bool parActual) {
        tZ72DialegDefObjecteFormulari c;
        c.Tipus = tZ72DialegDefTipusObjectePreg;
        c.Name = QLatin1String(nom);
        c.TexteLabelSenseTag = Texte(parText, parDefecte);
        c.TipusPreg = tZ72PregKDCLI;
        c.TipusInicialitzacioPreg = parActual ? tZ72iValorActual : tZ72iCap;
        c.AdmetBuit = true;
        // The new value on the same row as the one it replaces.
        c.CoordenadaX = parActual ? 0 : kColumnaFinal;
        c.FormulaEnabled = perRangs;
        c.GuardarAConfiguracio = tZ72tc_Si_Comu;
        return c;
    };
    // parJunt puts the question in the right-hand column, beside the one it is paired with.
    const auto data = [&](const char* nom, int parText, const char* parDefecte, bool parJunt) {
        tZ72DialegDefObjecteFormulari d;
        d.Tipus = tZ72DialegDefTipusObjecteEdit;
        d.Name = QLatin1String(nom);
        d.TexteLabelSenseTag = Texte(parText, parDefecte);
        d.TipusEdit = tData;
        d.Longitud = 8;
        d.AdmetBuit = true;
        d.CoordenadaX = parJunt ? kColumnaFinal : 0;
        d.FormulaEnabled = perRangs;
        d.GuardarAConfiguracio = tZ72tc_Si_Comu;
        return d;
    };
    const auto numero = [&](const char* nom, int parText, const char* parDefecte, bool parJunt) {
        tZ72DialegDefObjecteFormulari n;
        n.Tipus = tZ72DialegDefTipusObjecteEdit;
        n.Name = QLatin1String(nom);
        n.TexteLabelSenseTag = Texte(parText, parDefecte);
        n.TipusEdit = tNumeric;
        n.Longitud = 6;
        n.LongitudDecimals = 0;
        n.LongitudMaxima = 6;
        // Both limits fill the six characters allowed by LongitudMaxima, the minus sign of -99999
        // taking one of them.
        n.Minim = -99999;
        n.Maxim = 999999;
        n.AdmetBuit = true;
        n.CoordenadaX = parJunt ? kColumnaFinal : 0;
        n.FormulaEnabled = perRangs;
        // Set just for the two number questions, the same two that ComprovaResposta examines.
        n.TeValidacioEspecial = true;
        n.GuardarAConfiguracio = tZ72tc_Si_Comu;
        return n;
    };

    // Enabled for the second choice, the opposite of the range questions. Its text is handed to
    // Agrupa as typed, apart from trimming.
    tZ72DialegDefObjecteFormulari condicio;
    condicio.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    condicio.Name = L("Expresion_Condiciones");
    condicio.TexteLabelSenseTag = Texte(40161, "Condición");
    condicio.TaulesCondicions = L("KDLIN");
    condicio.TipusEdit = tCaracter;
    condicio.AdmetBuit = true;
    condicio.Longitud = 200;
    condicio.LongitudMaxima = 200;
    condicio.FormulaEnabled = L("(Operacion.ItemIndex=1)");
    condicio.GuardarAConfiguracio = tZ72tc_Si_Comu;

    // A box answers "true" or "false" as text, and Cert turns that into a bool when the merge
    // runs.
    const auto casella = [](const char* nom, int parText, const char* parDefecte) {
        tZ72DialegDefObjecteFormulari c;
        c.Tipus = tZ72DialegDefTipusObjecteCheckBox;
        c.Name = QLatin1String(nom);
        c.TexteLabelSenseTag = Texte(parText, parDefecte);
        c.ValorsResultatChecked_NoChecked = L("true$false");
        return c;
    };

    // The number checks look for delivery notes.
    tZ72DialegDefObjecteFormulari canal;
    // A constant travels with the answers, so ComprovaResposta can read the channel without the
    // user being asked for it.
    canal.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    canal.Name = L("Canal");
    canal.ValorPredefinit = L("C2");

    // Each frame is followed by as many questions as the number given to marc, six and then three;
    // keep both in step when adding a question.
    return {titol,
            operacio,
            marc(40153, "Rangos", 6),
            client("ClienteInicial", 40154, "Del cliente", true),
            client("ClienteFinal", 40155, "Al cliente", false),
            data("FechaInicial", 40156, "Fecha albarán", false),
            data("FechaFinal", 40157, "Nueva fecha", true),
            numero("DocumentoInicial", 40158, "Del albarán", false),
            numero("DocumentoFinal", 40159, "Al albarán", true),
            marc(40160, "Agrupar", 3),
            condicio,
            casella("AgruparDiferentesPrecios", 40162, "Agrupar líneas con precios diferentes"),
            casella("OrdenarPorSecciones", 40163, "Ordenar por secciones"),
            canal};
}

// Questions other than the two document numbers are accepted at once with 0. The two numbers are
// checked against each other, so the opposite one is read as well.
int TKDVEGAF::ComprovaResposta(tZ72DadesDeThread& parThread, const QString& parPregunta,
                               const tZ72Opcions& parRespostes)
{
    const bool final = parPregunta.compare(L("DocumentoFinal"), Qt::CaseInsensitive) == 0;
    if (!final && parPregunta.compare(L("DocumentoInicial"), Qt::CaseInsensitive) != 0)
        return 0;
    const QString valor = Text(parRespostes, final ? "DocumentoFinal" : "DocumentoInicial");
    const QString altre = Text(parRespostes, final ? "DocumentoInicial" : "DocumentoFinal");
    QString canal = Text(parRespostes, "Canal");
    // Lines passing to consumption may name a consumption number of their own.
    if (final && !valor.isEmpty() && Enter(parRespostes, "ClienteFinal") == 0) {
        // This path checks the order but not that the document exists. With 120 as the first
        // number, 119 is refused with 39971 and 120 passes; without a first number, any value
        // passes.
        const std::optional<int> inicial = Enter(parRespostes, "DocumentoInicial");
        return inicial && valor.toInt() < *inicial ? 39971 : 0;
    }
    return kdvecl::ComprovaNumeroDocument(parThread, canal, Text(parRespostes, "Serie"), valor, altre, final);
}

bool TKDVEGAF::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                        tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes)
{
    // The base class decides first, and its refusal stands with whatever message it left.
    if (!tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes))
        return false;
    tZ72DadesDeThread* ctx = Context(parThread);
    // With no context or no control there is nothing to check against, so the change is let
    // through.
    if (!ctx || !parControl)
        return true;
    // The control's object name serves as the question name, so it has to match the one given in
    // DefineixPreguntes, letter case aside.
    const int id = ComprovaResposta(*ctx, parControl->objectName(), parRespostes);
    if (id == 0)
        return true;
    // The id picks only the fallback wording; a catalogue text for that id takes precedence.
    parMissatge = Texte(id, id == 39970 ? "Ese documento no existe." : "El documento final no puede ser menor que el inicial.");
    return false;
}

// Blank customers and numbers stay nullopt, which lets the back end tell a new customer left blank
// from customer 0.
kdvecl::tKDCanviAlbarans TKDVEGAF::CanviDeRespostes(const tZ72Opcions& o)
{
    kdvecl::tKDCanviAlbarans c;
    c.ClienteInicial = Enter(o, "ClienteInicial");
    c.ClienteFinal = Enter(o, "ClienteFinal");
    c.FechaInicial = DataDeResposta(o.fBuscaValorOpcio(L("FechaInicial")));
    c.FechaFinal = DataDeResposta(o.fBuscaValorOpcio(L("FechaFinal")));
    c.DocumentoInicial = Enter(o, "DocumentoInicial");
    c.DocumentoFinal = Enter(o, "DocumentoFinal");
    return c;
}

void TKDVEGAF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72ParemetresProces& p = parParametres;
    // Set before anything can fail: each early return leaves this value in place, and only the
    // last line changes it to rp_Ok.
    p.Resultat = rp_ContinuaPreguntes;
    tZ72DadesDeThread* ctx = Context(p.Thread);
    if (!ctx)
        return;
    kdvecl::tKDTractamentAlbarans t(*ctx);
    kdvecl::tKDResultatTractament r;
    // Anything but "1", a blank included, runs the change by ranges.
    if (Text(p.Opcions, "Operacion") == u"1") {
        t.AgruparDiferentesPrecios = Cert(p.Opcions, "AgruparDiferentesPrecios");
        t.OrdenarPorSecciones = Cert(p.Opcions, "OrdenarPorSecciones");
        r = t.Agrupa(Text(p.Opcions, "Expresion_Condiciones"));
    } else {
        r = t.Canvia(CanviDeRespostes(p.Opcions));
    }
    // A refused answer brings a text id and the question to focus. It is tested before Fet,
    // because a failed run further down has an error but no question to return to.
    if (r.IdError != 0) {
        p.DialegTitol = 100;
        p.DialegDescripcio = r.IdError;
        p.ControlAEnfocar = r.Pregunta;
        return;
    }
    if (!r.Fet) {
        // Nothing was written: the run is one transaction.
        p.DialegTitol = 100;
        p.DialegDescripcio = r.Error;
        return;
    }
    p.Resultat = rp_Ok;
}

int MostraTractamentAlbarans(const QString& parCaption)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(L("CaptionVentana"), parCaption);
    return MostraTractamentAmbOpcions(ClasseTractament<TKDVEGAF>(), kOperacio, kAjuda, opcions);
}
