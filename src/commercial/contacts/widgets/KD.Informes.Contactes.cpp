/*
 * Defines the forms of three agenda reports (task list, task sheet and planning) and the functions
 * that open them. An opener registers its report class, packs its arguments into named options and
 * calls MostraLlistat. DefineixPreguntes turns those options into constants and adds the questions
 * still to be asked, and Previ passes the report's components to the matching _B class. The option
 * names are the only link between these steps, so a name changed in an opener must change where it
 * is read too.
 */
#include "KD.Informes.Contactes.h"

#include "KD.Informes.Contactes.Funcions.h"
#include "KD.Informes.Contactes.KDCRFX_B.h"
#include "KD.Informes.Contactes.KDCRLT_B.h"
#include "KD.Informes.Contactes.KDCRMP_B.h"
#include "KD.Informes.Vendes.Comu.h"
#include "KD.Operacions.Contactes.Comu.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Util.Hooks.h"

namespace {

// Reads the literal as Latin-1, so it suits plain ASCII names and codes only. Accented texts go
// through Tx, which reads UTF-8; "Teléfono" passed here would show two wrong characters in place
// of the é.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

constexpr TColor kColorAgenda = 0xEA7500;
// Operations the reports are opened under: the supplier and pre-customer windows' contacts pages,
// and the contacts window.
constexpr int kOperacioProveidors = 21011;
constexpr int kOperacioPreclients = 21013;
constexpr int kOperacioContactes = 21050;

// The result can still be null, when no thread is given and the global object does not exist or
// has no main thread. Code that uses it has to allow for that, as AmbPreclients does.
tZ72DadesDeThread* Principal(tZ72DadesDeThread* t)
{
    return t != nullptr ? t : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

bool AmbPreclients(tZ72DadesDeThread* t)
{
    try {
        return t != nullptr && t->ValorINI(L("I_PRECLI")).toString().trimmed().toUpper() == u"S";
    } catch (...) {
        // Any failure to read the setting counts as "no pre-customers", so the form still opens,
        // just without that kind of recipient.
        return false;
    }
}

tZ72DialegDefObjecteFormulari Titol(const QString& text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = text;
    q.Color = kColorAgenda;
    return q;
}
// Carries a value into the report's answers under a name, without asking the user for it.
tZ72DialegDefObjecteFormulari Constant(const QString& nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = nom;
    q.ValorPredefinit = valor;
    return q;
}
tZ72DialegDefObjecteFormulari NomLlistat(const QString& formula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = formula;
    return q;
}
// Both texts are lists split by "$". The label text starts with the caption and then names the
// choices, so it has one piece more than the values. In the status combo, choice 1 is "Pendiente"
// and its value is "P". A choice added to one list must be added at the same place in the other,
// or the later choices return the wrong value.
tZ72DialegDefObjecteFormulari Combo(const char* nom, const QString& etiqueta, const QString& valors, int perDefecte)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCombo;
    q.Name = L(nom);
    q.TexteLabelSenseTag = etiqueta;
    q.ValorsResultatRadiooCombo = valors;
    q.ItemIndexPredefinitRadiooCombo = perDefecte;
    return q;
}
// The form holds one of these questions for each kind of recipient, and the visibility formula
// ties each to a position in the TipoDestinatario combo. A blank answer is accepted.
tZ72DialegDefObjecteFormulari Destinatari(const char* nom, int id, const char* text, tZ72PregTipus tipus, const QString& visible)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = tZ72iTodos;
    q.AdmetBuit = true;
    q.FormulaVisible = visible;
    q.NoMostrarACondiciones = true;
    return q;
}

// The date range, the task kind and the status: the questions both shapes of the task list ask.
void PreguntesDatesTascaEstat(tZ72DadesDeThread* t, tZ72LisrDefArrayObjecteFormulari& r)
{
    // The proposed range is the whole calendar year of the number returned here, from 1 January to
    // 31 December.
    const int any = kdvendes::Exercici(t);
    const auto data = [](const char* nom, int id, const char* text, const QDate& d, int x) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tZ72DialegDefTipusObjecteEdit;
        q.Name = L(nom);
        q.TexteLabelSenseTag = Tx(id, text);
        q.TipusEdit = tData;
        q.Longitud = 8;
        // Day, month and two-digit year fill exactly the eight characters of the field, as in
        // 01/01/24.
        q.ValorPredefinit = d.toString(QStringLiteral("dd/MM/yy"));
        q.CoordenadaX = x;
        // An offset of 0 starts a new row; any other puts the field beside the previous one, which
        // is how the end date comes to stand next to the start date.
        q.JuntAmbObjecteAnterior = x != 0;
        return q;
    };
    r << data("Fecha_Inicial", 43062, "Desde fecha", QDate(any, 1, 1), 0);
    r << data("Fecha_Final", 43063, "Hasta fecha", QDate(any, 12, 31), 403);
    QString etiqueta = Tx(43064, "Tarea") + u'$' + Tx(43065, "Todas") + u'$' + Tx(43067, "Desplazamiento") + u'$'
                       + Tx(43068, "Visita") + u'$' + Tx(43069, "Teléfono") + u'$' + Tx(43070, "Correo") + u'$'
                       + Tx(43071, "Correspondencia");
    // Ends with "$" so that the loop can add its digits and the final "R" closes the list. With
    // user-defined tasks 1 and 3 it becomes "%$D$V$T$C$O$1$3$R", nine values for the nine choices
    // built in the label. Without any it is "%$D$V$T$C$O$R".
    QString valors = L("%$D$V$T$C$O$");
    if (t != nullptr) {
        QStringList noms;
        const QString digits = CarregaTasquesDefiniblesCRM(*t, noms);
        // Digits and names are paired by position and the shorter list sets the end, so a digit
        // with no name is left out of both texts and they stay aligned.
        for (int k = 0; k < digits.size() && k < noms.size(); ++k) {
            etiqueta += u'$' + QString(digits.at(k)) + L(". ") + noms.at(k).trimmed();
            valors += QString(digits.at(k)) + u'$';
        }
    }
    etiqueta += u'$' + Tx(43072, "Otras tareas");
    // "Otras tareas" has to come after the user-defined tasks in both lists, since its value is
    // matched by position.
    valors += u'R';
    r << Combo("Tarea", etiqueta, valors, 0);
    r << Combo("Estado", Tx(43073, "Estado$Todos$Pendiente$Visto$Anulado$Realizado"), L("%$P$V$A$R"), 0);
}

void ConstantsFinals(tZ72DadesDeThread* t, tZ72LisrDefArrayObjecteFormulari& r)
{
    for (const auto& [nom, valor] : ConstantsInformeCRM(t))
        r << Constant(nom, valor);
}

}  // namespace

// --- Task list --------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCRLTF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72DadesDeThread* t = Principal(parThread);
    tZ72LisrDefArrayObjecteFormulari r;
    // The form has two shapes. Opened from a maintenance window the recipient is already known, so
    // its kind and number go in as constants and only dates, task and status are asked. Otherwise
    // the user picks the recipient too.
    if (Opcio(c, "CridatDesdeManteniments").toUpper() == u"S") {
        // The colour travels as a 64-bit integer in the options and is converted back here;
        // without the option the agenda's own colour is used.
        const TColor color = c.ExisteixOpcio(L("Color")) ? TColor(c.fBuscaValorOpcio(L("Color")).toLongLong()) : kColorAgenda;
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
        info.TexteLabelSenseTag = c.fBuscaValorOpcio(L("TituloDocumento")).toString();
        info.Color = color;
        r << info;
        tZ72DialegDefObjecteFormulari titol = Titol(Tx(43050, "Listado de contactos"));
        // Tag 0 keeps the general title. Any other number is looked up as a language text, with
        // the general title as the fallback.
        const int tag = c.fBuscaValorOpcio(L("TagTitol")).toInt();
        if (tag != 0)
            titol.TexteLabelSenseTag = TextIdiomaOReserva(tag, titol.TexteLabelSenseTag);
        titol.Color = color;
        r << titol;
        PreguntesDatesTascaEstat(t, r);
        const QString tipus = Opcio(c, "TipoDestinatario");
        r << Constant(L("TipoDestinatario"), tipus);
        // The name of this answer depends on the kind of recipient, so the kind must be read
        // before the number can be stored.
        r << Constant(tKDCRLT_B::NomRespostaNumero(tipus), Opcio(c, "NumeroDestinatario"));
        r << Constant(L("Expresion_Filtro"), c.fBuscaValorOpcio(L("Expresion_Filtro")).toString());
    } else {
        r << Titol(Tx(43050, "Listado de contactos"));
        const bool preclients = AmbPreclients(t);
        QString etiqueta = Tx(43051, "Destinatario") + u'$' + Tx(43052, "Proveedores") + u'$' + Tx(43053, "Vendedores");
        if (preclients)
            etiqueta += u'$' + Tx(43054, "Pre-clientes");
        etiqueta += u'$' + Tx(43055, "Clientes");
        // Customers are the default in both cases. With pre-customers the values are P, V, L, C
        // and customers stand at index 3; without them the values are P, V, C and the index is 2.
        tZ72DialegDefObjecteFormulari tipus =
            Combo("TipoDestinatario", etiqueta, preclients ? L("P$V$L$C") : L("P$V$C"), preclients ? 3 : 2);
        tipus.NoMostrarACondiciones = true;
        r << tipus;
        r << Destinatari("NumeroProveedor", 43057, "Proveedor", tZ72PregKDPRO, L("TipoDestinatario.ItemIndex=0"));
        r << Destinatari("NumeroVendedor", 43058, "Vendedor", tZ72PregKDVEN, L("TipoDestinatario.ItemIndex=1"));
        // Without pre-customers the formula is never true, so the question exists but stays
        // hidden, and index 2 is left to the customers.
        r << Destinatari("NumeroPreCliente", 43059, "Pre-cliente", tZ72PregKDPCL,
                         preclients ? L("TipoDestinatario.ItemIndex=2") : L("(1=2)"));
        // Follows the place of the customers in the combo above. A kind inserted before them moves
        // this index and the combo's default together.
        r << Destinatari("NumeroCliente", 43060, "Cliente", tZ72PregKDCLI,
                         preclients ? L("TipoDestinatario.ItemIndex=3") : L("TipoDestinatario.ItemIndex=2"));
        PreguntesDatesTascaEstat(t, r);
        // The filter is added only when the opener passed one, whereas the maintenance shape
        // always carries it.
        if (c.ExisteixOpcio(L("Expresion_Filtro")))
            r << Constant(L("Expresion_Filtro"), c.fBuscaValorOpcio(L("Expresion_Filtro")).toString());
    }
    ConstantsFinals(t, r);
    r << NomLlistat(tKDCRLT_B::NomFormat());
    return r;
}

void TKDCRLTF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s,
                                           dal::Connection* cn, QPainter* cv)
{
    // Filled only to check the answers; the printing itself starts from the options again.
    tKDCRLT_B::tCondicio c;
    QString missatge;
    if (!tKDCRLT_B::Condicio(Principal(nullptr), o, c, &missatge)) {
        // Marks in the options that nothing was printed, so whoever holds them can tell a refused
        // condition from a finished list. The base class is not called in that case, and the user
        // sees the reason given by Condicio.
        o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        MostraMissatge(missatge, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return;
    }
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDCRLTF::Previ(tLLComponent& c) { return tKDCRLT_B::Previ(c); }

// Prepares the options that select the maintenance shape in TKDCRLTF::DefineixPreguntes. It only
// builds them and opens nothing.
tZ72Opcions OpcionsLlistatContactesCRM(const QString& parTipus, qint64 parNumero, const QString& parTitol,
                                       const QString& parFiltre, bool parDirecte)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeManteniments"), L("S"));
    o.fPosaValorOpcio(L("TituloDocumento"), parTitol);
    o.fPosaValorOpcio(L("Color"), qint64(kColorAgenda));
    // The kind is trimmed and upper-cased here because the code that reads it trims but does not
    // change the case.
    o.fPosaValorOpcio(L("TipoDestinatario"), parTipus.trimmed().toUpper());
    o.fPosaValorOpcio(L("NumeroDestinatario"), QString::number(parNumero));
    o.fPosaValorOpcio(L("Expresion_Filtro"), parFiltre);
    // The option is written only when direct printing is asked for; otherwise it is absent, not
    // set to another value.
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(43050, "Listado de contactos"));
    return o;
}

// Leaves out CridatDesdeManteniments, so the form asks for the recipient. A filter of blanks only
// is dropped, and then no filter constant is added to the form.
void MostraLlistatContactesCRM(const QString& parFiltre)
{
    RegistraClasseLlista(ClasseLlista<TKDCRLTF>());
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(43050, "Listado de contactos"));
    if (!parFiltre.trimmed().isEmpty())
        o.fPosaValorOpcio(L("Expresion_Filtro"), parFiltre);
    MostraLlistat(ClasseLlista<TKDCRLTF>(), kOperacioContactes, 0, o);
}

void MostraLlistatContactesDestinatariCRM(const QString& parTipus, qint64 parNumero, const QString& parTitol,
                                          const QString& parFiltre, bool parDirecte)
{
    RegistraClasseLlista(ClasseLlista<TKDCRLTF>());
    // Only kind "L", in either case, opens under the pre-customers' operation; every other kind
    // uses the suppliers' one.
    const int operacio = parTipus.trimmed().toUpper() == u"L" ? kOperacioPreclients : kOperacioProveidors;
    MostraLlistat(ClasseLlista<TKDCRLTF>(), operacio, 0, OpcionsLlistatContactesCRM(parTipus, parNumero, parTitol, parFiltre, parDirecte));
}

// --- Task sheet -------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCRFXF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    // Nothing is asked of the user: the task number and the recipient kind come from
    // MostraFitxaContacteCRM as constants, beside an information box, a title and the closing
    // settings.
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari info;
    info.Tipus = tZ72DialegDefTipusObjecteRectangleAmbInfo;
    // The carriage return puts the task's subject on a second line of the box.
    info.TexteLabelSenseTag = Tx(37201, "Contacto") + u'\r' + c.fBuscaValorOpcio(L("Asunto")).toString();
    info.Color = kColorAgenda;
    r << info;
    r << Titol(Tx(37200, "Ficha de contacto"));
    r << Constant(L("TipoDestinatario"), Opcio(c, "TipoDestinatario"));
    r << Constant(L("NumeroContactoCRM"), Opcio(c, "NumeroContactoCRM"));
    ConstantsFinals(Principal(parThread), r);
    r << NomLlistat(tKDCRFX_B::NomFormat());
    r << Constant(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    return r;
}

bool TKDCRFXF::Previ(tLLComponent& c) { return tKDCRFX_B::Previ(c); }

void MostraFitxaContacteCRM(qint64 parNumero, const QString& parTipus, const QString& parAsumpte, bool parDirecte)
{
    RegistraClasseLlista(ClasseLlista<TKDCRFXF>());
    tZ72Opcions o;
    o.fPosaValorOpcio(L("TipoDestinatario"), parTipus.trimmed().toUpper());
    o.fPosaValorOpcio(L("NumeroContactoCRM"), QString::number(parNumero));
    o.fPosaValorOpcio(L("Asunto"), parAsumpte);
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(37200, "Ficha de contacto"));
    if (parDirecte)
        o.fPosaValorOpcio(L("{ImpresionDirecta}"), L("S"));
    MostraLlistat(ClasseLlista<TKDCRFXF>(), kOperacioContactes, 0, o);
}

// --- Planning report ----------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDCRMPF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(Tx(37240, "Planificación de contactos"));
    // The values are passed on as they come and not through Opcio, which would turn them into
    // trimmed text. The three Llista entries are handles to string lists, which Previ needs back
    // unchanged.
    for (const char* nom : {"Usuario", "Fecha_Inicial", "Periodo", "UsuariActiu", "FiltreTasques", "LlistaActiusUsuarisL",
                            "LlistaTotsUsuarisL", "LlistaTotsUsuarisNom"})
        r << Constant(L(nom), c.fBuscaValorOpcio(L(nom)));
    r << NomLlistat(tKDCRMP_B::NomFormat());
    r << Constant(L("{PreviewBotonDefinirListaDesactivado}"), L("S"));
    r << Constant(L("{Pautado}"), L("D"));
    r << Constant(L("{No_Threaded}"), L("S"));
    // Period 3 has no choice between working hours and the whole day, so the answer "Mostrar" does
    // not exist for it. For the other periods it is "0" or "1", with working hours proposed.
    if (Opcio(c, "Periodo") != u"3") {
        tZ72DialegDefObjecteFormulari mostrar;
        mostrar.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
        mostrar.Name = L("Mostrar");
        mostrar.TexteLabelSenseTag = Tx(37241, "Mostrar$Horario de trabajo$Todo el día");
        mostrar.ValorsResultatRadiooCombo = L("0$1");
        mostrar.ItemIndexPredefinitRadiooCombo = 0;
        mostrar.NumeroColumnes = 2;
        r << mostrar;
    }
    return r;
}

bool TKDCRMPF::Previ(tLLComponent& c)
{
    // Stays empty unless the component is the report itself, since only that one carries the
    // options with the lists.
    tKDUsuarisPlanner u;
    if (auto* i = dynamic_cast<tLLInforme*>(&c)) {
        // Each handle is turned back into its list and the contents are copied into u. A handle
        // that gives no list leaves that member empty, and the other two are still read.
        for (auto [nom, llista] : {std::pair{"LlistaActiusUsuarisL", &u.Actius}, std::pair{"LlistaTotsUsuarisL", &u.Codis},
                                   std::pair{"LlistaTotsUsuarisNom", &u.Noms}})
            if (const auto* l = ObjecteDeHandle<QStringList>(i->Opcions.fBuscaValorOpcio(L(nom))))
                *llista = *l;
    }
    return tKDCRMP_B::Previ(c, u);
}

void MostraPlanificacioCRM(int parPeriode, const QDate& parData, const QString& parUsuariActiu, const QString& parTitolUsuari,
                           const QStringList& parActius, const QStringList& parCodis, const QStringList& parNoms,
                           const QString& parFiltreTasques)
{
    RegistraClasseLlista(ClasseLlista<TKDCRMPF>());
    // The handles point at these local copies, not at the caller's lists, and the copies end with
    // this function. The report must therefore have read them before MostraLlistat returns. They
    // are declared before the handles so that they are destroyed after them.
    QStringList actius = parActius, codis = parCodis, noms = parNoms;
    const tZ72HandleObjecte hActius(&actius), hCodis(&codis), hNoms(&noms);
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(37240, "Planificación de contactos"));
    o.fPosaValorOpcio(L("Usuario"), parTitolUsuari);
    // Date and period travel as text: the date with a four-digit year, the period as a plain
    // number that DefineixPreguntes compares with "3".
    o.fPosaValorOpcio(L("Fecha_Inicial"), parData.toString(QStringLiteral("dd/MM/yyyy")));
    o.fPosaValorOpcio(L("Periodo"), QString::number(parPeriode));
    o.fPosaValorOpcio(L("UsuariActiu"), parUsuariActiu);
    o.fPosaValorOpcio(L("FiltreTasques"), parFiltreTasques);
    o.fPosaValorOpcio(L("LlistaActiusUsuarisL"), hActius.Valor());
    o.fPosaValorOpcio(L("LlistaTotsUsuarisL"), hCodis.Valor());
    o.fPosaValorOpcio(L("LlistaTotsUsuarisNom"), hNoms.Valor());
    MostraLlistat(ClasseLlista<TKDCRMPF>(), kOperacioContactes, 0, o);
}
