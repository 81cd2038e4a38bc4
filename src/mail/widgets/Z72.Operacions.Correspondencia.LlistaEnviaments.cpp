/*
 * Defines the list of sendings: its questions, the preparation of its document and report, and the
 * text functions the report calls on the current row. The answers reach Previ as options, where
 * they become the selection expression. Previ also registers the functions with the report itself
 * as their reference, and each function gets that report back to read the row's fields.
 * EscriuLlistaEnviaments runs the same list into a device, with the answers given by the caller.
 */
#include "Z72.Operacions.Correspondencia.LlistaEnviaments.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Operacions.Correspondencia.Estat_B.h"

#include <QIODevice>

namespace {

// Used both as the name the questions calculate and as the answer EscriuLlistaEnviaments fills in,
// so the two routes open the same report.
const QString NomInforme = QStringLiteral("Z72CorrLlist");

// The report a function was registered with, when it is one.
tLLInforme* InformeDeLaFuncio(void* const* parValues, int parHigh)
{
    // The cast returns to the base type that Registra handed over; the dynamic cast then gives
    // null for a component that is not a report.
    auto* component = static_cast<tLLComponent*>(tLLAvaluador::DonaObjecteReferencia(parValues, parHigh));
    return dynamic_cast<tLLInforme*>(component);
}

// A field of the report's current row (null without a row or without the field).
QVariant CampFila(const tLLInforme* parInforme, const QString& parCamp)
{
    if (parInforme == nullptr || !parInforme->Avaluador)
        return QVariant();
    // A report fed by a query reads from it and looks no further; the table is used only when
    // there is no query. In both cases the row and the field are checked before the value is read.
    if (const dal::Query* q = parInforme->Avaluador->QuerySQL())
        return q->Active() && !q->Eof() && q->FieldIndex(parCamp) >= 0 ? q->Value(parCamp) : QVariant();
    const MemoryTable* t = parInforme->Avaluador->TaulaPIPE();
    return t != nullptr && t->RecordCount() > 0 && t->RecNo() >= 0 && t->FieldIndex(parCamp) >= 0 ? t->Value(parCamp)
                                                                                                  : QVariant();
}

// A text in the report's language, or the program's one while that catalogue has none.
QString TextInforme(const tLLInforme* parInforme, int parId, const QString& parReserva)
{
    // Language numbers outside 1 to 3 fall back to 1.
    const int idioma = parInforme->NumeroIdioma >= 1 && parInforme->NumeroIdioma <= 3 ? parInforme->NumeroIdioma : 1;
    const QString t = IdiomaLlistats(idioma).LlegeixText(parId);
    // The text counts as missing when it is empty or is just the number itself: if 1362 comes back
    // as "1362", the reserve "Enviado" is used.
    return t.isEmpty() || t == QString::number(parId) ? parReserva : t;
}

void FnEstado(void* const* parValues, int parHigh, QString& parResultat)
{
    // Cleared first, so a missing report, a missing row or a state letter outside the table gives
    // an empty text.
    parResultat.clear();
    const tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    if (informe == nullptr)
        return;
    static const struct {
        char16_t Lletra;
        int Id;
        const char* Reserva;
    } textos[] = {{u'@', 1360, "Enviando"}, {u'A', 1361, "Pendiente"},     {u'S', 1362, "Enviado"},
                  {u'Z', 1363, "Anulado"},  {u'N', 1364, "Terminado (N)"}, {u'M', 1365, "Terminado (M)"},
                  {u'O', 1366, "No enviado"}};
    // The comparison below is with the whole text, so padding around the letter has to go first.
    const QString estat = CampFila(informe, QStringLiteral("S_ESTADO")).toString().trimmed();
    for (const auto& t : textos)
        if (estat == QString(QChar(t.Lletra)))
            parResultat = TextInforme(informe, t.Id, QString::fromUtf8(t.Reserva));
}

void FnDiaHora(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    const tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    if (informe == nullptr)
        return;
    const QString d = CampFila(informe, QStringLiteral("S_DIAHORA")).toString().trimmed();
    // An empty date takes its words from the report's catalogue, with the program's own text for
    // an empty date as reserve; any other value is formatted directly.
    parResultat = d.isEmpty() ? TextInforme(informe, 1367, FuncioDiaHoraLlista(d)) : FuncioDiaHoraLlista(d);
}

// The subject as the state page shows it: a mail-subject marker becomes its words.
void FnAssumpte(void* const* parValues, int parHigh, QString& parResultat)
{
    // The result is emptied before the report is looked for, so without one the column stays
    // blank.
    parResultat.clear();
    const tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    if (informe != nullptr)
        parResultat = AssumpteMostrat(CampFila(informe, QStringLiteral("S_ASUNTO")).toString().trimmed());
}

void Registra(tLLAvaluador& parAvaluador, tLLInforme* parInforme, const QString& parNom, TQexStringFunction parFuncio)
{
    // A name the evaluator already knows is left as it is, so preparing the same report again does
    // not add the function twice.
    if (parAvaluador.Functions().IndexOf(parNom) >= 0)
        return;
    TFunctionRecord r;
    // Sets the record's defaults first; the fields below then replace those that matter here.
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = parNom;
    r.InputDataTypes = {};
    r.ResultType = rdtString;
    r.Function = {};
    // The function goes into the member for string results, in line with rdtString above.
    r.Function.S = parFuncio;
    // The pointer given here is what InformeDeLaFuncio gets back on each call, so it must be
    // passed as tLLComponent.
    parAvaluador.AfegeixFuncio(r, static_cast<tLLComponent*>(parInforme));
}

tZ72DialegDefObjecteFormulari Objecte(tZ72DialegDefTipusObjecte parTipus, const char* parNom, int parTag)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = parTipus;
    q.Name = QString::fromLatin1(parNom);
    q.Tag = parTag;
    return q;
}

}  // namespace

tZ72CorrespondenciaLlista::tZ72CorrespondenciaLlista(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tZ72CorrespondenciaLlista::~tZ72CorrespondenciaLlista() = default;

// The objects are described in the order they are added, and a label joined to the one before it
// depends on that order.
tZ72LisrDefArrayObjecteFormulari tZ72CorrespondenciaLlista::DefineixPreguntes(tZ72DadesDeThread*)
{
    constexpr TColor blau = 0xEA7500;  // red 0, green 117, blue 234
    tZ72LisrDefArrayObjecteFormulari r;
    auto titol = Objecte(tZ72DialegDefTipusObjecteTitol, "", 3900);
    titol.Color = blau;
    r << titol;
    auto marc = Objecte(tZ72DialegDefTipusObjecteMarc, "", 3910);
    marc.Color = blau;
    marc.LiniesDinsMarc = 10;
    r << marc;
    auto seleccio = Objecte(tZ72DialegDefTipusObjecteRadioGroup, "Seleccion", 3901);
    seleccio.MostrarMarc = false;
    seleccio.NumeroColumnes = 1;
    // The first choice is the default, which leaves the boxes below disabled until the second one
    // is picked.
    seleccio.ItemIndexPredefinitRadiooCombo = 0;
    r << seleccio;
    // Three rows of boxes; a label joined to the row before starts the next one.
    static const struct {
        const char* Nom;
        int Tag;
        int X;
        bool LabelDespres;
    } caixes[] = {{"Enviando", 3902, 160, false}, {"NoContesta", 3903, 270, false}, {"Enviado", 3904, 380, true},
                  {"Pendiente", 3905, 160, false}, {"Error", 3906, 270, true},      {"Comunica", 3907, 160, false},
                  {"Cancelado", 3908, 270, false}};
    for (const auto& c : caixes) {
        auto caixa = Objecte(tZ72DialegDefTipusObjecteCheckBox, c.Nom, c.Tag);
        caixa.CoordenadaX = c.X;
        caixa.CheckBoxValorPredefinitNoChecked = false;  // unticked at first
        // A ticked box answers "S" and an unticked one "N".
        caixa.ValorsResultatChecked_NoChecked = QStringLiteral("S$N");
        // Index 1 is the second choice of the radio group named "Seleccion" above, so renaming
        // that group means changing this formula too.
        caixa.FormulaEnabled = QStringLiteral("Seleccion.itemindex=1");
        r << caixa;
        // The labels come after "Enviado" and after "Error", which gives rows of three, two and
        // two boxes.
        if (c.LabelDespres) {
            auto label = Objecte(tZ72DialegDefTipusObjecteLabel, "", 0);
            label.JuntAmbObjecteAnterior = true;
            r << label;
        }
    }
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    nom.CalculNomInforme = NomInforme;
    r << nom;
    return r;
}

// Receives components of different kinds and tells them apart by their dynamic type: a document
// gets its connection and an option, a report its selection and functions. Anything else passes
// untouched, and the result is true in every case.
bool tZ72CorrespondenciaLlista::Previ(tLLComponent& parComponent)
{
    if (auto* doc = dynamic_cast<tLLDocument*>(&parComponent)) {
        // The document's own thread goes first; the main one is used only when the document has
        // none and the global object exists.
        tZ72DadesDeThread* thread = doc->ThreadZ72Ptr != nullptr
                                        ? doc->ThreadZ72Ptr
                                        : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
        // The connection is replaced only if the correspondence database opens; otherwise the
        // document keeps the one it had.
        if (thread != nullptr && thread->ObraBDCorrespondencia())
            doc->ConnexioSQL = &thread->ConnexioCorrespondencia();
        doc->Opcions.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
        return true;
    }
    if (auto* informe = dynamic_cast<tLLInforme*>(&parComponent)) {
        // The selection is made of fixed pieces only: the answers choose among them.
        informe->Opcions.fPosaValorOpcio(QStringLiteral("Expresion_Seleccion"), SeleccioLlistaEnviaments(informe->Opcions));
        // Without an evaluator the selection is still set, but there is nowhere to register the
        // functions.
        if (informe->Avaluador) {
            Registra(*informe->Avaluador, informe, QStringLiteral("Estado"), FnEstado);
            Registra(*informe->Avaluador, informe, QStringLiteral("Dia_Hora"), FnDiaHora);
            Registra(*informe->Avaluador, informe, QStringLiteral("Asunto_Mostrado"), FnAssumpte);
        }
    }
    return true;
}

bool EscriuLlistaEnviaments(const tZ72Opcions& parRespostes, QIODevice& parDesti)
{
    // Works on a copy, so the caller's answers stay as they were; the report name and the option
    // about missing data replace any value given for them.
    tZ72Opcions o = parRespostes;
    o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), NomInforme);
    o.fPosaValorOpcio(QStringLiteral("{NoMostrarMensajeNoHayDatos}"), QStringLiteral("S"));
    // Success is judged by whether the device's position moved on. Qt gives 0 as the position of a
    // sequential device, so the destination has to be one with random access, such as a file or a
    // buffer.
    const qint64 abans = parDesti.pos();
    tZ72DestiLlista desti = tZ72DestiLlistaExporta;
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72CorrespondenciaLlista>(), desti, o, nullptr, &parDesti);
    return parDesti.pos() > abans;
}
