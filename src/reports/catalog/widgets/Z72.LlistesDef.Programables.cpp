/*
 * Converts the condition text stored with a user-programmed list into form questions, and just
 * before the report runs converts the answers into a filter expression and options. Both steps
 * work from the same condition option, which is scanned again each time instead of being kept as
 * parsed state. The second half drives the properties dialog: building its form stores the
 * incoming options, and running it combines those with the answers and saves the document. The
 * form must therefore be defined with its options before the process runs. Save failures come back
 * as result codes and become messages on the dialog.
 */
#include "Z72.LlistesDef.Programables.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Llistats.ArxiuMasters.h"
#include "Z72.Llistats.Documents.h"
#include "Z72.Util.Hooks.h"

namespace {

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(QString::fromLatin1(nom)).toString(); }

// The prompt kind of a lookup field, or none.
std::optional<tZ72PregTipus> TipusPregCamp(const QString& taula, const QString& camp)
{
    // The table and the field are matched as a pair because field names repeat: C_NUMERO gives one
    // kind for KDPCL and another for KDCLI. Code fields and description fields of the same table
    // also have separate kinds.
    static const struct {
        const char* taula;
        const char* camp;
        tZ72PregTipus tipus;
    } taulaPreg[] = {
        {"JXSBC", "S_NUMERO", tZ72PregJXSBC},   {"KDMCB", "M_CODIGO", tZ72PregKDMCB},
        {"KDVEN", "V_NUMERO", tZ72PregKDVEN},   {"KDPRO", "P_NUMERO", tZ72PregKDPRO},
        {"KDPCL", "C_NUMERO", tZ72PregKDPCL},   {"KDCLI", "C_NUMERO", tZ72PregKDCLI},
        {"KDSEC", "S_NUMERO", tZ72PregKDSEC},   {"KDART", "A_CODIGO", tZ72PregKDART},
        {"KDCLI", "C_EMPRESA", tZ72PregKDCLIDesc}, {"KDPCL", "C_EMPRESA", tZ72PregKDPCLDesc},
        {"KDPRO", "P_EMPRESA", tZ72PregKDPRODesc}, {"KDVEN", "V_NOMBRE", tZ72PregKDVENDesc},
        {"KDSEC", "S_NOMBRE", tZ72PregKDSECDesc},  {"KDART", "A_DESCRIP", tZ72PregKDARTDesc},
    };
    for (const auto& e : taulaPreg)
        if (taula.compare(QLatin1String(e.taula), Qt::CaseInsensitive) == 0 &&
            camp.compare(QLatin1String(e.camp), Qt::CaseInsensitive) == 0)
            return e.tipus;
    // No match is a normal outcome: PreguntaCamp then builds a plain edit from the field's own
    // type and length.
    return std::nullopt;
}

// One question on a field of the context (none when the table or the field is missing).
bool PreguntaCamp(const tZ72DefTaules* taules, const QString& nomTaula, const QString& camp, const QString& sufix,
                  tZ72TipusInicialitzacio inicialitzacio, const QString& nom, tZ72DialegDefObjecteFormulari& q)
{
    // Both lookups come before the first write to q, so a false result leaves q untouched and the
    // caller can drop the question without using up a number.
    const tZ72DefTaula* t = BuscaTaulaContext(taules, nomTaula);
    if (t == nullptr)
        return false;
    const int index = t->DefCamps.IndexOf(camp);
    if (index < 0 || t->DefCamps.Items(index) == nullptr)
        return false;
    const tZ72DefinicioCamp& c = *t->DefCamps.Items(index);
    // Fields at or past this count are labelled with their own name; the earlier ones take a
    // language text counted from the table's title. With a base of 500, index 2 and a count of 10,
    // the label is text 503. A count of 0 sends all fields to the language texts.
    const int noExtra = t->DefCamps.NumCampsNoExtra;
    q = tZ72DialegDefObjecteFormulari();
    q.Name = nom;
    q.TexteLabelSenseTag = (noExtra > 0 && index >= noExtra) ? c.NomCamp
                                                             : DonaTextIdioma(int(t->TitolFitxeriCamps) + index + 1);
    if (!sufix.isEmpty())
        q.TexteLabelSenseTag += QLatin1Char(' ') + sufix;
    q.AdmetBuit = true;
    // The tSubcompte type decides before the table is consulted, so such a field gets the JXSBC
    // prompt whatever table it belongs to.
    const std::optional<tZ72PregTipus> preg = c.Tipus == tSubcompte ? std::optional(tZ72PregJXSBCambInexistents)
                                                                      : TipusPregCamp(nomTaula, camp);
    if (preg) {
        q.Tipus = tZ72DialegDefTipusObjectePreg;
        q.TipusPreg = *preg;
        q.TipusInicialitzacioPreg = inicialitzacio;
    } else {
        q.Tipus = tZ72DialegDefTipusObjecteEdit;
        q.TipusEdit = c.Tipus;
        q.Longitud = c.Longitud;
        // Money fields get two decimals regardless of what the field definition says.
        q.LongitudDecimals = c.Tipus == tMoneda ? 2 : c.Decimals;
    }
    return true;
}

// Shared by the label, position and copy questions, which all start at 1 and are four wide. The
// reserve text is read as UTF-8 because one caller passes an accented literal.
tZ72DialegDefObjecteFormulari EditNumero(const QString& nom, int textId, const char* reserva)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = nom;
    q.TexteLabelSenseTag = TextIdiomaOReserva(textId, QString::fromUtf8(reserva));
    q.TipusEdit = tNumericPositiu;
    q.Longitud = 4;
    q.ValorPredefinit = 1;
    return q;
}

const tZ72DefTaules* TaulesContext(tZ72DadesDeThread* parThread)
{
    // A caller without a thread gets the tables of the main thread. If that does not exist either,
    // the result is null and is passed on as such to the condition functions.
    if (parThread == nullptr && ExisteixGLOB() && GLOB().ThreadPrincipal)
        parThread = GLOB().ThreadPrincipal.get();
    return parThread != nullptr ? &parThread->Taules : nullptr;
}

}  // namespace

tZ72LisrDefArrayObjecteFormulari tZ72LISRDefProgramablesUsuari::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // With no options there is no condition, so this overload yields just the title.
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari tZ72LISRDefProgramablesUsuari::DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                                                   const tZ72Opcions& parOpcionsConstants)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Opcio(parOpcionsConstants, "{LTGprog_titulo}");
    titol.Color = TColor(parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("{LTGprog_color}")).toUInt());
    r << titol;
    // The test is for the presence of the option, not for its content. Without it the form is the
    // title alone, which is already in the list at this point.
    if (!parOpcionsConstants.ExisteixOpcio(QStringLiteral("{LTGprog_kCondiciones}")))
        return r;
    const QString condicio = Opcio(parOpcionsConstants, "{LTGprog_kCondiciones}");
    const tZ72DefTaules* taules = TaulesContext(parThread);
    // k numbers the questions on the form, while n below numbers those in the condition, and the
    // two drift apart. A range followed by an equality gives _PREGUSU1_ and _PREGUSU2_ for n=1 and
    // _PREGUSU3_ for n=2.
    int k = 0;
    // Calling this consumes a number at once, so it suits questions that cannot fail. The field
    // questions use k + 1 and advance k only after success, which keeps the names free of gaps.
    const auto nom = [&k] { return QStringLiteral("_PREGUSU%1_").arg(++k); };
    tZ72PreguntaCondicions p;
    // Runs until the search finds no n-th question. The leading :: is needed because the member
    // function of the same name would otherwise hide the free one.
    for (int n = 1; ::BuscaPreguntaCondicions(taules, condicio, n, p); ++n) {
        tZ72DialegDefObjecteFormulari q;
        switch (p.Tipus) {
        case tZ72PROGtp_Igual:
            // A question on an unknown table or field is left out and its number goes to the next
            // one.
            if (PreguntaCamp(taules, p.Taula, p.Camp, QString(), tZ72iTodos, QStringLiteral("_PREGUSU%1_").arg(k + 1), q)) {
                ++k;
                r << q;
            }
            break;
        case tZ72PROGtp_DesdeHasta: {
            tZ72DialegDefObjecteFormulari fins;
            // A range is added as a pair or not at all: if either end fails, k stays put and
            // neither edit reaches the form. The ends start from the first and the last value
            // respectively.
            if (PreguntaCamp(taules, p.Taula, p.Camp, TextIdiomaOReserva(1706, QStringLiteral("desde")), tZ72iPrimer,
                             QStringLiteral("_PREGUSU%1_").arg(k + 1), q) &&
                PreguntaCamp(taules, p.Taula, p.Camp, TextIdiomaOReserva(1707, QStringLiteral("hasta")), tZ72iUltim,
                             QStringLiteral("_PREGUSU%1_").arg(k + 2), fins)) {
                k += 2;
                // Ties this edit to the object before it, so the upper end has to follow the lower
                // end directly in the list.
                fins.JuntAmbObjecteAnterior = true;
                r << q << fins;
            }
            break;
        }
        case tZ72PROGtp_NumeroEtiquetes:
            r << EditNumero(nom(), 1711, "Etiquetas por registro");
            break;
        case tZ72PROGtp_FilaColumnaInicialEtiquetes:
            // One question of the condition becomes two edits here. As separate statements they
            // fix the numbering: the row takes the lower number and the column the next.
            r << EditNumero(nom(), 1712, "Fila inicial de etiquetas");
            r << EditNumero(nom(), 1713, "Columna inicial de etiquetas");
            break;
        case tZ72PROGtp_NumeroCopies:
            r << EditNumero(nom(), 1714, "Número de copias");
            break;
        case tZ72PROGtp_PreguntaUsuari:
            q.Tipus = tZ72DialegDefTipusObjecteEdit;
            q.Name = nom();
            // For a free question the name written in the condition doubles as its label, with
            // underscores shown as spaces: "fecha_de_corte" reads "fecha de corte".
            q.TexteLabelSenseTag = QString(p.Camp).replace(u'_', u' ');
            q.TipusEdit = tCaracter;
            q.Longitud = 48;
            q.AdmetBuit = true;
            r << q;
            break;
        }
    }
    return r;
}

bool tZ72LISRDefProgramablesUsuari::BuscaPreguntaCondicions(tZ72DadesDeThread* parThread, const QString& parCondicions,
                                                            int parNumPregunta,
                                                            tZ72LISRDefProgramablesUsuari_TipusPregunta& parTipusPregunta,
                                                            QString& parTaula, QString& parCamp, int& parPosIni,
                                                            int& parPosFi)
{
    tZ72PreguntaCondicions p;
    const bool r = ::BuscaPreguntaCondicions(TaulesContext(parThread), parCondicions, parNumPregunta, p);
    // The outputs are written even when nothing was found, so a caller has to look at the returned
    // value before using them.
    parTipusPregunta = p.Tipus;
    parTaula = p.Taula;
    parCamp = p.Camp;
    parPosIni = p.PosIni;
    parPosFi = p.PosFi;
    return r;
}

bool tZ72LISRDefProgramablesUsuari::Previ(tLLComponent& parComponent)
{
    // The base class goes first and can stop the run; in that case no option or band has been
    // changed yet.
    if (!tZ72LISRDef::Previ(parComponent))
        return false;
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    auto* fusio = dynamic_cast<tLLFusionRTF*>(&parComponent);
    auto* document = dynamic_cast<tLLDocument*>(&parComponent);
    // Component kinds other than report, text fusion and document need no preparation here and let
    // the run go on.
    if (informe == nullptr && fusio == nullptr && document == nullptr)
        return true;
    // The document is the component itself, the one a report belongs to, or the owner of a fusion.
    // It may end up null.
    tLLDocument* doc = document != nullptr ? document
                       : informe != nullptr ? informe->Document()
                                            : dynamic_cast<tLLDocument*>(parComponent.Owner());
    // A report's own options win over those of the document; a fusion uses its document's. The
    // results are written back into the same set that supplied the condition and the answers.
    tZ72Opcions* opcions = informe != nullptr ? &informe->Opcions : (doc != nullptr ? &doc->Opcions : nullptr);
    if (opcions == nullptr)
        return true;
    tZ72DadesDeThread* thread = informe != nullptr && informe->ThreadZ72Ptr != nullptr ? informe->ThreadZ72Ptr
                                : (doc != nullptr ? doc->ThreadZ72Ptr : nullptr);
    const QString condicio = opcions->fBuscaValorOpcio(QStringLiteral("{LTGprog_kCondiciones}")).toString();
    const tZ72FiltreProgramable f = ConstrueixFiltreProgramable(TaulesContext(thread), condicio, *opcions);
    for (int i = 0; i < f.Opcions.Count(); ++i)
        opcions->fPosaValorOpcio(f.Opcions.fGetOpcio(i).Clau, f.Opcions.fGetOpcio(i).Valor);
    // The answer is the total of labels per record, while the band formula holds the repetitions
    // after the first: 3 labels give "2", and 1 or 0 give "0". Bands without labels per line keep
    // their formula.
    if (f.NumeroEtiquetes && informe != nullptr)
        for (int b = 0; b < informe->Bandas->Count(); ++b) {
            tLLBanda* banda = informe->Bandas->fGetBanda(b);
            if (banda->NumeroEtiquetasLinea > 0)
                banda->FormulaNumeroReimpresiones = QString::number(qMax(0, *f.NumeroEtiquetes - 1));
        }
    // Applies only when the component is the document itself, not one of its parts. Copias
    // receives the answer less one, so 3 stores 2, and an answer of 1 leaves it as it was.
    if (f.NumeroCopies && document != nullptr && *f.NumeroCopies > 1)
        document->Copias = *f.NumeroCopies - 1;
    // Stored after the loop above, so this expression prevails over an option of the same key
    // copied there.
    opcions->fPosaValorOpcio(QStringLiteral("Expresion_Preguntas"), f.Expressio);
    return true;
}

// ---- Properties dialog ----

tZ72LisrDefArrayObjecteFormulari tZ72DefDialegProgramablesUsuari::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    // Rebuilds the form from the options kept by the last call that brought some.
    return DefineixPreguntes(parThread, fOpcionsEntrada);
}

tZ72LisrDefArrayObjecteFormulari tZ72DefDialegProgramablesUsuari::DefineixPreguntes(tZ72DadesDeThread*,
                                                                                     const tZ72Opcions& o)
{
    // Type, group, original name and the new and master marks are not asked on the form, so
    // ExecutaProces can only get them from this copy.
    fOpcionsEntrada = o;
    const QString tipus = Opcio(o, "tipo");
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = tipus == QLatin1String("L") ? 1730 : (tipus == QLatin1String("T") ? 1737 : 1738);
    titol.Color = TColor(o.fBuscaValorOpcio(QStringLiteral("color")).toUInt());
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    // Matches the three questions that follow the frame: name, access and condition.
    marc.LiniesDinsMarc = 3;
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteEdit;
    nom.Name = QStringLiteral("Nombre");
    nom.Tag = 1731;
    nom.Longitud = 40;
    nom.LongitudMaxima = 100;
    // The form lets a blank name through; that case is left to the result codes of the save in
    // ExecutaProces.
    nom.AdmetBuit = true;
    if (Opcio(o, "es_nuevo") != QLatin1String("S"))
        nom.ValorPredefinit = Opcio(o, "nombre_listado_original");
    nom.HelpContext = 24111;
    tZ72DialegDefObjecteFormulari acces;
    acces.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    acces.Name = QStringLiteral("Acceso");
    acces.Tag = 1732;
    acces.NumeroColumnes = 3;
    // The order U, R, V is relied on in two more places: the preselected index just below and the
    // index-to-letter conversion in ExecutaProces. Changing it means changing all three.
    acces.ValorsResultatRadiooCombo = QStringLiteral("U$R$V");
    const QString accesOriginal = Opcio(o, "acceso_original");
    // A new document starts on item 0 whatever acceso_original holds; for an existing one, R
    // selects 1, V selects 2 and other values fall back to 0.
    acces.ItemIndexPredefinitRadiooCombo = Opcio(o, "es_nuevo") == QLatin1String("S") ? 0
                                           : accesOriginal.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0 ? 1
                                           : accesOriginal == QLatin1String("V")                                 ? 2
                                                                                                                 : 0;
    acces.HelpContext = 24112;
    tZ72DialegDefObjecteFormulari condicio;
    condicio.Tipus = tZ72DialegDefTipusObjecteEditCondicions;
    condicio.Name = QStringLiteral("PreguntaCondic");
    condicio.Tag = 1733;
    condicio.TaulesCondicions = Opcio(o, "TaulesCondic");
    condicio.Longitud = 40;
    condicio.LongitudMaxima = 100;
    condicio.ValorPredefinit = Opcio(o, "ExpCondic");
    condicio.AdmetBuit = true;
    condicio.HelpContext = 24113;
    return {titol, marc, nom, acces, condicio};
}

void tZ72DefDialegProgramablesUsuari::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72TrarDef::ExecutaProces(parParametres);
    const tZ72Opcions& o = fOpcionsEntrada;
    const tZ72Opcions& r = parParametres.Opcions;
    // Set before any outcome is known, so every message returns the user to the name.
    parParametres.ControlAEnfocar = QStringLiteral("Nombre");
    // Keeps the dialog open with a message. The text is a QVariant so that callers can pass either
    // a language text number or a finished string.
    const auto error = [&parParametres](const QVariant& text) {
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = 1705;
        parParametres.DialegDescripcio = text;
    };
    tZ72PropietatsDocumentUsuari p;
    // A missing type counts as a list. From here on, o supplies what the dialog was opened with
    // and r what the user answered.
    p.Tipus = Opcio(o, "tipo").isEmpty() ? QChar(u'L') : Opcio(o, "tipo").at(0);
    p.Grup = Opcio(o, "grupo");
    p.NomOriginal = Opcio(o, "nombre_listado_original");
    p.EsNou = Opcio(o, "es_nuevo") == QLatin1String("S");
    p.EsMaster = Opcio(o, "es_master") == QLatin1String("1");
    p.Nom = Opcio(r, "Nombre");
    // The radio group answers its value, or its item index on a form without values.
    QString acces = Opcio(r, "Acceso").trimmed().toUpper();
    // "2" becomes "V" by taking position 2 of "URV". After this step anything but R or V, an empty
    // answer included, is stored as U.
    if (acces == QLatin1String("0") || acces == QLatin1String("1") || acces == QLatin1String("2"))
        acces = QStringLiteral("URV").mid(acces.toInt(), 1);
    p.Acces = acces == QLatin1String("R") || acces == QLatin1String("V") ? acces : QStringLiteral("U");
    p.Condicio = Opcio(r, "PreguntaCondic");
    // Without the global object the context keeps its default values.
    tZ72ContextLlistes context;
    if (ExisteixGLOB()) {
        context.Programa2 = GLOB().Programa2();
        context.Programa2B = GLOB().Programa2B();
        context.Usuari = GLOB().LUsuari();
        context.EsSupervisor = GLOB().EsSupervisorReal();
    }
    tZ72DadesDeThread* thread = parParametres.Thread != nullptr ? parParametres.Thread
                                : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    // Checked before saving because the connection is dereferenced in the call below.
    if (thread == nullptr || thread->ConnexioComuLlistats() == nullptr) {
        error(QStringLiteral("No hay conexión con la base de datos de listados."));
        return;
    }
    QString motiu;
    const tZ72ResultatDocument resultat =
        GravaDocumentUsuari(*thread->ConnexioComuLlistats(), p, context,
                            [](const QString& nom, QByteArray& format) { return DonaLlistatMaster(nom, format); }, &motiu);
    switch (resultat) {
    case rdOk:
        parParametres.Resultat = rp_Ok;
        return;
    case rdNomBuit: error(1736); return;
    case rdNomMaster: error(1739); return;
    case rdOrigenInexistent:
        // The order matters: error() asks to continue the questions, and the next line replaces
        // that with a cancel while keeping the title and text of the message.
        error(1735);
        parParametres.Resultat = rp_Cancelat;
        return;
    case rdNomRepetit: error(1734); return;
    case rdNoPermes:
        error(TextIdiomaOReserva(1740, QStringLiteral("Este listado es de otro usuario: no se puede modificar.")));
        return;
    case rdPreguntaProhibida:
        // motiu carries the name of the rejected question and fills the %1 of the text; in the
        // last case it carries the cause of the failure.
        error(TextIdiomaOReserva(1741, QStringLiteral("La pregunta \"%1\" no puede usarse: su nombre está reservado."))
                  .arg(motiu));
        return;
    case rdFormatIllegible:
    case rdErrorBD:
        error(TextIdiomaOReserva(1742, QStringLiteral("No se ha podido guardar el listado: %1")).arg(motiu));
        return;
    }
}
