/*
 * Builds the question dialogs of the point-of-sale reports, prepares the answers before a run and
 * passes layout components to the routines that fill them. The questions returned by
 * DefineixPreguntes have names, and ExecutaDocumentSenseOpEnPro finds the answers in the options
 * under those same names. It rewrites them in place (real dates, whole numbers) before handing the
 * same options object to the base class, so that step has to come first. Previ mostly delegates to
 * a routine of its own report. The group class lists the reports by class name, and
 * RegistraInformesTPV must have registered those names before a window is opened on them.
 */
#include "VQ.Informes.TPV.h"

#include "KD.Defs.FormatsImpressio.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "KD.Informes.Preguntes.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "VQ.Defs.DretsAcces.h"
#include "VQ.Informes.TPVFXF_B.h"
#include "VQ.Informes.TPV_B.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"

namespace {

// For plain ASCII names and formulas. Accented text goes through Tx, which reads UTF-8; here each
// accented letter of a UTF-8 literal would turn into two characters.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// Answers are compared as trimmed text, so a padded "1 " still equals "1", and an option without a
// value reads as an empty string.
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

// Dark green, the point of sale's colour.
constexpr TColor ColorTPV = 358917;

using Pregunta = tZ72DialegDefObjecteFormulari;

Pregunta Titol(const QString& text) { return kdpreguntes::Titol(text, ColorTPV); }
using kdpreguntes::NomLlistat;
// With alCostat the field goes on the row of the previous question, at x 403, which is how the
// "from" and "to" dates share a line. It must therefore be added right after its partner.
Pregunta Data(const char* nom, int id, const char* text, const QDate& defecte, bool alCostat = false)
{
    Pregunta q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusEdit = tData;
    q.Longitud = 8;
    q.LongitudMaxima = 8;
    q.AdmetBuit = false;
    q.ValorPredefinit = defecte;
    if (alCostat) {
        q.JuntAmbObjecteAnterior = true;
        q.CoordenadaX = 403;
    }
    return q;
}
Pregunta Numero(const char* nom, int id, const char* text, const QVariant& defecte, int longitud)
{
    Pregunta q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusEdit = tNumericPositiu;
    q.Longitud = longitud;
    q.LongitudMaxima = longitud;
    // A number may be left blank, unlike the dates above, because the proposal itself is blank
    // when there are no tickets yet.
    q.AdmetBuit = true;
    q.ValorPredefinit = defecte;
    return q;
}
Pregunta Radio(const char* nom, int id, const char* text, const char* valors, int columnes)
{
    return kdpreguntes::Radio(nom, Tx(id, text), valors, columnes);
}
Pregunta Casella(const char* nom, const QString& text)
{
    Pregunta q;
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = L(nom);
    q.TexteLabelSenseTag = text;
    // The answer is S when ticked and N when not.
    q.ValorsResultatChecked_NoChecked = L("S$N");
    // Unchecked at first: every payment method and every kind of row only when asked for.
    q.CheckBoxValorPredefinitNoChecked = false;
    return q;
}
Pregunta Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini)
{
    return kdpreguntes::Preg(nom, Tx(id, text), tipus, ini);
}
// The thread's user date wins when there is a thread and the date is valid; otherwise the general
// working date is used, so callers may pass a null thread.
QDate DataTreball(tZ72DadesDeThread* t)
{
    const QDate d = t != nullptr ? t->DataUsuari().date() : QDate();
    return d.isValid() ? d : DataTreballRebuts();
}

// A borrowed pointer: the global object keeps ownership. It is null when no global object exists,
// so callers have to allow for that.
tZ72DadesDeThread* ThreadPrincipal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// Without a global object nobody counts as supervisor, which makes PregUsuari lock its prompt.
bool EsSupervisor() { return ExisteixGLOB() && GLOB().EsSupervisor(); }
QString UsuariActual(tZ72DadesDeThread* t)
{
    // The thread's own user comes first, then the global one; with neither, the result is an empty
    // string.
    if (t != nullptr && !t->LUsuari().isEmpty())
        return t->LUsuari();
    return ExisteixGLOB() ? GLOB().LUsuari() : QString();
}

// A user prompt: every user for a supervisor, only the user's own code (not changeable) otherwise.
Pregunta PregUsuari(const char* nom, int id, const char* text, tZ72DadesDeThread* t)
{
    // Read once, so that the initial value, the default and the enabled state below all follow the
    // same answer.
    const bool supervisor = EsSupervisor();
    Pregunta q = Preg(nom, id, text, tZ72PregUSU, supervisor ? tZ72iTodos : tZ72iValorActual);
    if (!supervisor)
        q.ValorPredefinit = UsuariActual(t);
    // Constant formulas: (1=1) keeps the field enabled, (1=2) keeps it disabled. Since a disabled
    // field cannot be corrected by hand, the default set above has to be the right user.
    q.FormulaEnabled = supervisor ? L("(1=1)") : L("(1=2)");
    return q;
}

// Date answers as dates, so that their placeholders write date constants; parDefecte when empty.
void PosaData(tZ72Opcions& o, const char* nom, const QDate& parDefecte)
{
    // An answer that does not give a valid date is replaced by the default, so later readers can
    // call toDate on the option without checking it again.
    const QDate d = DataRespostaRebuts(o, nom);
    o.fPosaValorOpcio(L(nom), d.isValid() ? d : parDefecte);
}
void PosaDates(tZ72Opcions& o)
{
    // Both limits share one default: with both answers empty the report covers just the current
    // working day.
    const QDate avui = DataTreballRebuts();
    PosaData(o, "Fecha_Inicial", avui);
    PosaData(o, "Fecha_Final", avui);
}
// Section answers as whole numbers (the first and last sections when empty).
void PosaSeccions(tZ72Opcions& o)
{
    // The widest range, 0 to 999, is the fallback. A final section of 0 or less also counts as
    // unanswered, so 5 to 0 becomes 5 to 999.
    qint64 inici = 0, fi = 999;
    if (!EnterResposta(o, "Seccion_Inicial", inici, true))
        inici = 0;
    if (!EnterResposta(o, "Seccion_Final", fi) || fi <= 0)
        fi = 999;
    o.fPosaValorOpcio(L("Seccion_Inicial"), inici);
    o.fPosaValorOpcio(L("Seccion_Final"), fi);
}

}  // namespace

// --- Ticket copies on A4 -------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQCOTIA4F::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    // Supplies the proposals for both ways of choosing, by number and by date, whichever the user
    // picks later.
    const tVQRangTiquets rang = RangTiquetsCaixa(parThread, DataTreball(parThread));
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(55550, "Copias de tickets en DIN A4"));
    // The values 0 and 1 follow the item order. The visibility formulas below test the index while
    // the run tests the value, so both have to change together.
    r << Radio("Detalle", 55551, "Tickets$Por números$Por fechas", "0$1", 2);
    // A first ticket of 0 means there is nothing to propose, and the field is shown blank instead
    // of with a 0.
    auto primer = Numero("Numero_Inicial", 55554, "Del ticket", rang.Primer > 0 ? QVariant(rang.Primer) : QVariant(QString()), 6);
    primer.FormulaVisible = L("(Detalle.ItemIndex = 0)");
    auto ultim = Numero("Numero_Final", 55555, "al ticket", rang.Ultim > 0 ? QVariant(rang.Ultim) : QVariant(QString()), 6);
    ultim.FormulaVisible = L("(Detalle.ItemIndex = 0)");
    ultim.JuntAmbObjecteAnterior = true;
    ultim.CoordenadaX = 403;
    auto inici = Data("Fecha_Inicial", 55557, "Desde la fecha", rang.DataInicial);
    inici.FormulaVisible = L("(Detalle.ItemIndex = 1)");
    auto fi = Data("Fecha_Final", 55558, "hasta la fecha", rang.DataFinal, true);
    fi.FormulaVisible = L("(Detalle.ItemIndex = 1)");
    r << primer << ultim << inici << fi;
    // There is no layout name here, only a flag in braces; the other listings of the group name
    // theirs.
    r << NomLlistat(L("{NoRectificable}"));
    return r;
}

void TVQCOTIA4F::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                             dal::Connection* cn, QPainter* cv)
{
    // This method receives no thread object, so it takes the main one, which may be null.
    tZ72DadesDeThread* th = ThreadPrincipal();
    // Both ways of choosing end up as a first and last ticket number, because the base class is
    // given the range as numbers.
    qint64 primer = 0, ultim = 0;
    if (Opcio(o, "Detalle") == QLatin1String("1")) {
        // Has to run before the dates are read: it turns the answers into real dates and fills the
        // empty ones.
        PosaDates(o);
        if (!NumerosTiquetsEntreDates(th, o.fBuscaValorOpcio(L("Fecha_Inicial")).toDate(),
                                      o.fBuscaValorOpcio(L("Fecha_Final")).toDate(), primer, ultim)) {
            // With no ticket between the dates, the options are marked as not printed and the base
            // class is not called at all.
            o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
            return;
        }
    } else {
        EnterResposta(o, "Numero_Inicial", primer, true);
        EnterResposta(o, "Numero_Final", ultim, true);
        // A last number below the first reduces the range to one ticket: 120 to 80 prints just
        // 120.
        if (ultim < primer)
            ultim = primer;
    }
    o.fPosaValorOpcio(L("numerodocumento"), primer);
    o.fPosaValorOpcio(L("{numerodocumentofinintervalo}"), ultim);
    o.fPosaValorOpcio(L("canal"), L("TK"));
    // The series is filled in only when the I_FACT_TIC setting is I, and then comes from
    // I_SER_FACT. In the other cases, including a null thread, it is written as empty text.
    o.fPosaValorOpcio(L("serie"), th != nullptr && th->ValorINI(L("I_FACT_TIC")).toString().trimmed() == QLatin1String("I")
                                      ? th->ValorINI(L("I_SER_FACT")).toString().trimmed()
                                      : QString());
    o.fPosaValorOpcio(L("{DesdeTPV}"), L("S"));
    o.fPosaValorOpcio(L("{DesdeCopiaDINA4Ticket}"), L("S"));
    // Written as empty on purpose: setting them replaces whatever values the incoming options
    // carried under these names.
    o.fPosaValorOpcio(L("HORA_TICKET"), QString());
    o.fPosaValorOpcio(L("{num_cap}"), QString());
    tVQTPVImpressio::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQCOTIA4F::Previ(tLLComponent& parComponent)
{
    // The cast gives null for components that are not reports; those go straight to the base
    // class.
    auto* i = dynamic_cast<tLLInforme*>(&parComponent);
    // The sheet arrangement is applied just to the first report of the document, so nested or
    // later reports keep their own geometry.
    if (i != nullptr && i->Document() != nullptr && i->Document()->Informe(0) == i)
        DisposaCopiesA4(*i);
    // Set on every report that has an evaluator, not just the first, and before the base class
    // runs, so that formulas evaluated there already find the variable.
    if (i != nullptr && i->Avaluador)
        i->Avaluador->AfegeixVariable(L("ES_COPIA_DINA4"), true);
    return tVQTPVImpressio::Previ(parComponent);
}

// --- Ticket list ---------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQLITIF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    const auto [inici, fi] = RangDatesCaixa(parThread, true);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(55600, "Listado de tickets"));
    r << Data("Fecha_Inicial", 55601, "Desde la fecha", inici) << Data("Fecha_Final", 55602, "hasta la fecha", fi, true);
    r << NomLlistat(L("VQLITI"));
    return r;
}

void TVQLITIF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    // The answers must be real dates before the base class runs the report with them.
    PosaDates(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

// The class macro declares this override for every report, so it needs a body even when there is
// nothing to add.
bool TVQLITIF::Previ(tLLComponent& c) { return tZ72LISRDef::Previ(c); }

// --- Cash movements ------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQMOCAF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    // Proposes the dates of the open journal, with the working date handed over as reference.
    const auto [inici, fi] = DatesDiariObert(parThread, DataTreball(parThread));
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(51800, "Movimientos de caja"));
    r << Data("Fecha_Inicial", 51801, "Desde la fecha", inici) << Data("Fecha_Final", 51802, "hasta la fecha", fi, true);
    auto mitja = Preg("Medio_Cobro", 51803, "Medio de cobro", tZ72PregKDMCB, tZ72iCap);
    mitja.FormulaEnabled = L("(Todos_Medios.Checked=False)");
    r << mitja;
    Pregunta etiqueta;
    etiqueta.Tipus = tZ72DialegDefTipusObjecteLabel;
    etiqueta.TexteLabelSenseTag = Tx(51805, "Todos los medios de cobro (sin medio: sólo efectivo)");
    r << etiqueta;
    // The box has no text of its own, because the separate label just before it carries the
    // wording. The two must stay next to each other.
    r << Casella("Todos_Medios", QString());
    r << PregUsuari("Usuario", 51808, "Usuario", parThread);
    r << Casella("Solo_Cob_Pag", Tx(51809, "Sólo cobros y pagos"));
    // The layout name starts with the program code, or VQ when there is none: for VQ the result is
    // VQMOCA01 followed by its flag.
    const QString producte = ExisteixGLOB() && !GLOB().Programa2B().isEmpty() ? GLOB().Programa2B() : L("VQ");
    r << NomLlistat(producte + L("MOCA01{NoPautado}"));
    return r;
}

void TVQMOCAF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    PosaDates(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQMOCAF::Previ(tLLComponent& c)
{
    // The base class does its part first; the value returned to the caller is that of
    // PreviMovimentsCaixa.
    tZ72LISRDef::Previ(c);
    return PreviMovimentsCaixa(c);
}

// --- Cash count ----------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQARCAF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(55650, "Arqueo de caja"));
    // A terminal is identified by a user code, so this is a user prompt: open to a supervisor,
    // fixed to the current user for the rest.
    auto terminal = PregUsuari("Terminal", 55651, "Terminal", parThread);
    terminal.TeValidacioEspecial = true;
    r << terminal;
    // A question that is not shown. It carries the user's name along with the answers, and
    // NotificacioCanviPregunta keeps it in step with the terminal.
    Pregunta nom;
    nom.Tipus = tZ72DialegDefTipusObjecteEdit;
    nom.Name = L("NombreUsuario");
    nom.TipusEdit = tCaracter;
    nom.Longitud = 30;
    nom.LongitudMaxima = 60;
    nom.AdmetBuit = true;
    nom.FormulaVisible = L("false");
    // Matches the starting value of the terminal prompt: all terminals for a supervisor, the
    // user's own name otherwise.
    nom.ValorPredefinit = EsSupervisor() ? Tx(55653, "Todos los terminales") : NomUsuariCaixa(parThread, UsuariActual(parThread));
    r << nom;
    r << NomLlistat(L("VQARCA"));
    return r;
}

bool TVQARCAF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    // The base class checks the change first; if it refuses, nothing is updated and the refusal is
    // passed on.
    if (!tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r))
        return false;
    if (c != nullptr && c->objectName().compare(L("Terminal"), Qt::CaseInsensitive) == 0) {
        // The terminal is read from the answers, while the new name is written to the separate set
        // of changes. An empty terminal stands for all of them, just as in the initial value.
        const QString terminal = Opcio(r, "Terminal");
        cv.fPosaValorOpcio(L("NombreUsuario"), terminal.isEmpty() ? Tx(55653, "Todos los terminales") : NomUsuariCaixa(t, terminal));
    }
    return true;
}

void TVQARCAF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    // No dates or sections are asked for, so there is nothing to convert first.
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQARCAF::Previ(tLLComponent& c)
{
    tZ72LISRDef::Previ(c);
    return PreviArqueigCaixa(c);
}

// --- Sales statistics ----------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQESPOF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    const auto [inici, fi] = RangDatesCaixa(parThread, false);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(55700, "Estadística de ventas"));
    r << Radio("Llistat", 55701, "Listado$Por periodo$Por días$Por medias horas$Por camareros", "0$1$2$3", 2);
    r << Data("Fecha_Inicial", 55601, "Desde la fecha", inici) << Data("Fecha_Final", 55602, "hasta la fecha", fi, true);
    // Each condition is followed by its layout after a $ sign. The layout numbers do not follow
    // the order of the options: half hours (index 2) use VQESPO04 and waiters (index 3) use
    // VQESPO03.
    r << NomLlistat(L("(Llistat.ItemIndex=0)$VQESPO01#(Llistat.ItemIndex=1)$VQESPO02#(Llistat.ItemIndex=2)$VQESPO04#"
                      "(Llistat.ItemIndex=3)$VQESPO03#"));
    return r;
}

void TVQESPOF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    PosaDates(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQESPOF::Previ(tLLComponent& c)
{
    tZ72LISRDef::Previ(c);
    return PreviEstadistiques(c);
}

// --- Consumption ---------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQCOSUF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(51750, "Resumen de consumos"));
    r << Preg("Seccion_Inicial", 51751, "Desde la sección", tZ72PregKDSEC, tZ72iPrimer);
    r << Preg("Seccion_Final", 51752, "hasta la sección", tZ72PregKDSEC, tZ72iUltim);
    r << Radio("Periodo", 51753, "Periodo$Anual$Mensual", "0$1", 2);
    auto mes = Preg("MesPeriodo", 51754, "Mes", tZ72PregMes, tZ72iTodos);
    // The month matters only for the monthly period, so it is disabled while the yearly one is
    // selected.
    mes.FormulaEnabled = L("(Periodo.ItemIndex=1)");
    r << mes;
    // Monthly with no month chosen prints VQCOSU01. The remaining cases, yearly or one given
    // month, print VQCOSU02.
    r << NomLlistat(L("(Periodo.ItemIndex=1) and (empty(MesPeriodo.Text))$VQCOSU01#VQCOSU02"));
    return r;
}

void TVQCOSUF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    // Blank section limits become 0 and 999 before the run.
    PosaSeccions(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQCOSUF::Previ(tLLComponent& c)
{
    tZ72LISRDef::Previ(c);
    return PreviConsum(c);
}

tZ72LisrDefArrayObjecteFormulari TVQCOFEF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(51700, "Consumos por fechas"));
    r << Preg("Seccion_Inicial", 51701, "Desde la sección", tZ72PregKDSEC, tZ72iPrimer);
    r << Preg("Seccion_Final", 51702, "hasta la sección", tZ72PregKDSEC, tZ72iUltim);
    // Starts on 1 January of the accounting year, which may differ from the calendar year of the
    // working date proposed as the end.
    r << Data("Fecha_Inicial", 51703, "Desde la fecha", QDate(AnyExercici(parThread), 1, 1));
    r << Data("Fecha_Final", 51704, "hasta la fecha", DataTreball(parThread), true);
    r << Radio("Modalidad", 51705, "Modalidad$Por artículos$Por secciones", "0$1", 2);
    r << NomLlistat(L("VQCOFE02"));
    return r;
}

void TVQCOFEF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    // This report asks for both ranges, so both are converted; the two calls touch different
    // options and their order does not matter.
    PosaSeccions(o);
    PosaDates(o);
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQCOFEF::Previ(tLLComponent& c)
{
    tZ72LISRDef::Previ(c);
    return PreviConsumDates(c);
}

// --- Pre-bill: the open document with a format of its group ---------------------------------------

tZ72LisrDefArrayObjecteFormulari TVQTPVFXF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    // Unlike the other reports, this one uses the options passed in: the colour, the title and the
    // description come from the calling window.
    const TColor color = TColor(c.fBuscaValorOpcio(L("Color")).toLongLong());
    tZ72LisrDefArrayObjecteFormulari r;
    Pregunta info;
    info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    info.TexteLabelSenseTag = Opcio(c, "DescripcioNumero") + u'\r' + Opcio(c, "DescripcioConcepte");
    info.Color = color;
    r << info;
    Pregunta titol = Titol(Opcio(c, "Titol"));
    // Replaces the green that Titol sets, so that the heading matches the window that opened the
    // dialog.
    titol.Color = color;
    r << titol;
    // The formats of the channel's group; without any (a new company) the user's or the default
    // format of the channel prints.
    QString noms, codis, formules;
    // Stays at -1 unless ComposaNomFormat finds a preselected format; it also fills the names, the
    // codes and the layout formulas.
    int triat = -1;
    ComposaNomFormat(Opcio(c, "GrupoFormatos"), noms, codis, triat, formules, parThread, false, true);
    if (!codis.isEmpty()) {
        Pregunta formato;
        formato.Tipus = tZ72DialegDefTipusObjecteCombo;
        formato.Name = L("Formato");
        // The label and the format names travel in one string separated by $. The names and the
        // codes must keep the same order, because the chosen position selects the code.
        formato.TexteLabelSenseTag = Tx(40102, "Formato") + u'$' + noms;
        formato.ValorsResultatRadiooCombo = codis;
        // With nothing preselected, -1 becomes 0 and the first format is proposed.
        formato.ItemIndexPredefinitRadiooCombo = std::max(0, triat);
        formato.Longitud = 25;
        r << formato;
    }
    // The run receives the answers and these values of the window's.
    for (const char* nom : {"NumCap", "numerodocumento", "serie", "Titol", "Tipus"}) {
        if (!c.ExisteixOpcio(L(nom)))
            continue;
        Pregunta k;
        k.Tipus = tZ72DialegDefTipusObjecteValorConstant;
        k.Name = L(nom);
        k.ValorPredefinit = c.fBuscaValorOpcio(L(nom));
        r << k;
    }
    // With formats available, the layout follows from their formulas; without them just flags are
    // given, and no format question was added above.
    r << NomLlistat(codis.isEmpty() ? L("{SinPreview}{NoRectificable}{NoPautado}") : formules);
    return r;
}

void TVQTPVFXF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                            dal::Connection* cn, QPainter* cv)
{
    // Copies the value into the name in braces as well; the original NumCap stays in the options.
    o.fPosaValorOpcio(L("{num_cap}"), o.fBuscaValorOpcio(L("NumCap")));
    o.fPosaValorOpcio(L("{DesdeTPV}"), L("S"));
    // The printer pointer may be null, and then -1 is written in place of a tray position.
    o.fPosaValorOpcio(L("BandejaForzado"), p != nullptr ? p->GetPaperBinNumeroPosicio() : -1);
    // When no format question was added, the answer is empty and FormatForcatPreCompte receives an
    // empty string.
    o.fPosaValorOpcio(L("FormatoForzado"), FormatForcatPreCompte(Opcio(o, "Formato")));
    tVQTPVImpressio::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TVQTPVFXF::Previ(tLLComponent& c) { return tVQTPVImpressio::Previ(c); }

int MostraPreCompteTPV(const tZ72Opcions& parOpcions, int parAjuda)
{
    // Registration comes first, so that the report's class name can be looked up once the dialog
    // is open.
    RegistraInformesTPV();
    return MostraLlistat(ClasseLlista<TVQTPVFXF>(), OperacioTPV, parAjuda, parOpcions);
}

// --- The group -----------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes tVQTPVInformesDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioInformesTPV;
    p.NumTagCaption = 50200;
    p.NumTagProgramables = 50201;
    p.Color = ColorTPV;
    // Opens on the cash count (50205) when the program is VQ and on the ticket copies (50202)
    // otherwise. Both numbers must exist in DefineixArrayLlistesFixes.
    p.TagLlistaPredefinida = ExisteixGLOB() && GLOB().Programa2B() == QLatin1String("VQ") ? 50205 : 50202;
    p.TagMantenimentAssociat = 50002;
    return p;
}

tZ72ArrayDefLlistesFixes tVQTPVInformesDEFF::DefineixArrayLlistesFixes()
{
    // The texts must be exactly the class names used in RegistraInformesTPV. A new report for the
    // group needs an entry in both places.
    return {{L("TVQCOTIA4F"), 50202, 8310, {}}, {L("TVQLITIF"), 50203, 8320, {}}, {L("TVQMOCAF"), 50204, 8330, {}},
            {L("TVQARCAF"), 50205, 8340, {}},   {L("TVQESPOF"), 50206, 8350, {}}, {L("TVQCOSUF"), 50207, 8360, {}},
            {L("TVQCOFEF"), 50208, 8370, {}}};
}

tZ72ArrayDefLlistesUsuari tVQTPVInformesDEFF::DefineixArrayLlistesUsuari() { return {}; }
tZ72ArrayDefGraficsUsuari tVQTPVInformesDEFF::DefineixArrayGraficsUsuari() { return {}; }

void RegistraInformesTPV()
{
    // Registers a class only if its name is not known yet, so this function can run every time a
    // window opens. The name given must equal the class's NomClasse, or the lookup would miss it
    // and register it again.
    auto registra = [](const char* nom, const tZ72ClasseLlista& classe) {
        if (BuscaClasseLlista(L(nom)).EsBuida())
            RegistraClasseLlista(classe);
    };
    registra("TVQCOTIA4F", ClasseLlista<TVQCOTIA4F>());
    registra("TVQLITIF", ClasseLlista<TVQLITIF>());
    registra("TVQMOCAF", ClasseLlista<TVQMOCAF>());
    registra("TVQARCAF", ClasseLlista<TVQARCAF>());
    registra("TVQESPOF", ClasseLlista<TVQESPOF>());
    registra("TVQCOSUF", ClasseLlista<TVQCOSUF>());
    registra("TVQCOFEF", ClasseLlista<TVQCOFEF>());
    registra("TVQTPVFXF", ClasseLlista<TVQTPVFXF>());
}

tZ72ClasseLlistDEFF ClasseInformesTPV()
{
    // Returns a factory, not a group: each call of it creates a new group object owned by the
    // caller.
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new tVQTPVInformesDEFF); };
}

void MostraInformesTPV()
{
    RegistraInformesTPV();
    // The first pair of parentheses fetches the factory and the second creates the group that the
    // window receives.
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesTPV()());
}
