/*
 * Defines the dialogs of the sales reports, the checks made before some of them print, and the
 * group that lists them. A report's DefineixPreguntes returns question records whose formulas,
 * written over the other questions' names and item indexes, show or enable them as the user
 * answers. Two reports take a short path of constants when called from the customer window.
 * Changed answers pass through NotificacioCanviPregunta, and four reports have their answers
 * prepared and checked before the base class may run them. Classes are found by name in a
 * registry, so RegistraInformesVendes must run before the group is built.
 */
#include "KD.Informes.Vendes.h"

#include "KD.Informes.Vendes.Comu.h"
#include "KD.Informes.Vendes.KDDIVE_B.h"
#include "KD.Informes.Vendes.KDDVBB_B.h"
#include "KD.Informes.Vendes.KDDVCO_B.h"
#include "KD.Informes.Vendes.Pendents_B.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Util.Hooks.h"

namespace {

// For names, codes and formulas in plain ASCII. Accented text has to go through Tx, which reads
// UTF-8; read as Latin-1, an accented letter would come out as two characters.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// An invalid date gives empty text, which leaves a date field blank.
QString DataText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }
// True when the options carry "S", in either case, as the customer window's mark; an absent option
// counts as no.
bool CridatDesDelClient(const tZ72Opcions& c) { return kdvendes::Opcio(c, "CridatDesdeMantenimentCLI").toUpper() == u"S"; }

tZ72DialegDefObjecteFormulari Titol(int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.TexteLabelSenseTag = Tx(id, text);
    q.Color = ColorInformesVendes;
    return q;
}
// The text holds the caption followed by the items, while valors holds only the items' values, in
// the same order. For "Ordenar por$Cliente$Departamento$Vendedor" with "0$1$2", Vendedor is
// ItemIndex 2 and has the value "2".
tZ72DialegDefObjecteFormulari Radio(const char* nom, int id, const char* text, const char* valors, int columnes, bool marc)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.ValorsResultatRadiooCombo = L(valors);
    q.NumeroColumnes = columnes;
    q.MostrarMarc = marc;
    return q;
}
tZ72DialegDefObjecteFormulari Preg(const char* nom, int id, const char* text, tZ72PregTipus tipus, tZ72TipusInicialitzacio ini)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusPreg = tipus;
    q.TipusInicialitzacioPreg = ini;
    q.AdmetBuit = true;
    return q;
}
// A non-zero x does two things: it places the field at that coordinate and joins it to the
// previous question. The default 0 does neither, so "Desde fecha" stands alone and "Hasta fecha"
// at 403 sits beside it.
tZ72DialegDefObjecteFormulari Data(const char* nom, int id, const char* text, const QDate& d, int x = 0)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteEdit;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    q.TipusEdit = tData;
    q.Longitud = 8;
    q.AdmetBuit = true;
    q.ValorPredefinit = DataText(d);
    q.CoordenadaX = x;
    q.JuntAmbObjecteAnterior = x != 0;
    return q;
}
tZ72DialegDefObjecteFormulari Casella(const char* nom, int id, const char* text)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = L(nom);
    q.TexteLabelSenseTag = Tx(id, text);
    // The values for checked and unchecked, in that order; a report that expects others replaces
    // them after the call, as TKDVELCF does with "1$0".
    q.ValorsResultatChecked_NoChecked = L("true$false");
    return q;
}
tZ72DialegDefObjecteFormulari Constant(const char* nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = L(nom);
    q.ValorPredefinit = valor;
    return q;
}
// Adds the record that determines the format name: either a fixed name or a formula worked out
// from the answers.
tZ72DialegDefObjecteFormulari NomLlistat(const QString& formula)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = formula;
    return q;
}

// The main thread's data, used when a caller passes no thread; null while the global object
// doesn't exist, so users of the result must allow for that.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

// --- Sales diary ---------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDDIVEF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // Called for one customer, the form has constants only and a fixed format, so there is nothing
    // to ask and the preview opens directly.
    if (CridatDesDelClient(c)) {
        r << Constant("DescripcionDocumento", kdvendes::Opcio(c, "TituloDocumento"))
          << Constant("NumeroCliente", kdvendes::Opcio(c, "NumeroCliente")) << Constant("{PreviewDirecto}", L("S"))
          << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDDIVE11"));
        return r;
    }
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    r << Titol(46950, "Diario de ventas");
    r << Radio("Orden", 46970, "Ordenar por$Cliente$Departamento$Vendedor", "0$1$2", 2, true);
    // Refers to the radio appended on the line before; a question inserted between the two would
    // receive the flag instead.
    r.last().NoMostrarACondiciones = true;
    auto serie = Preg("Serie", 46952, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    // The series starts at "A", though the lookup is otherwise set to begin at the current value.
    serie.ValorPredefinit = L("A");
    r << serie;
    // From 1 January of the fiscal year up to the work date, so for 2024 the first field reads
    // 01/01/24.
    r << Data("Fecha_Inicial", 46953, "Desde fecha", QDate(kdvendes::Exercici(th), 1, 1))
      << Data("Fecha_Final", 46954, "Hasta fecha", kdvendes::DataTreball(), 403);
    auto client = Preg("NumeroCliente", 46955, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    // Orden 0 is customer, 1 department and 2 agent. The customer question serves the first two
    // and gives way to the agent question in the third.
    client.FormulaEnabled = client.FormulaVisible = L("(Orden.ItemIndex<>2)");
    r << client;
    auto dep = Preg("NumeroDepartamento", 46956, "Departamento", tZ72PregKDDepartament, tZ72iTodos);
    // Shown for both customer and department order but open to input only for the latter, so the
    // form keeps its layout when the user switches between these two.
    dep.FormulaEnabled = L("(Orden.ItemIndex=1)");
    dep.FormulaVisible = L("(Orden.ItemIndex<>2)");
    r << dep;
    auto ven = Preg("NumeroVendedor", 46971, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    ven.FormulaEnabled = ven.FormulaVisible = L("(Orden.ItemIndex=2)");
    r << ven;
    auto sel = Radio("Seleccionar", 46958, "Seleccionar$Facturas$Clientes", "0$1", 2, false);
    sel.NoMostrarACondiciones = true;
    sel.FormulaEnabled = sel.FormulaVisible = L("(Orden.ItemIndex=2)");
    r << sel;
    auto totals = Casella("Solo_Totales", 46959, "Solo totales");
    // Closed in just one case: ordered by agent (Orden 2) with customers selected (Seleccionar 1).
    totals.FormulaEnabled = L("(Orden.ItemIndex<>2) or (Seleccionar.ItemIndex=0)");
    r << totals;
    r << NomLlistat(tKDDIVE_B::FormulaNomFormat(kdvendes::CodiProducteFormats()));
    return r;
}

bool TKDDIVEF::Previ(tLLComponent& c) { return tKDDIVE_B::Previ(c); }

// --- Agent commissions ---------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDDVCOF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions&)
{
    // The thread matters here for the fiscal year, which sets both ends of the date range.
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    const int any = kdvendes::Exercici(th);
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(47070, "Comisiones de vendedores");
    r << Radio("Datos", 47051, "Datos$Facturas$Facturas cobradas", "0$1", 2, false);
    auto serie = Preg("Serie", 47052, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    r << serie;
    // Covers the whole fiscal year, up to 31 December, where the sales diary stops at the work
    // date.
    r << Data("Fecha_Inicial", 47053, "Desde fecha", QDate(any, 1, 1)) << Data("Fecha_Final", 47054, "Hasta fecha", QDate(any, 12, 31), 403);
    r << Preg("NumeroVendedor", 47071, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    auto detall = Radio("Detalle", 47056, "Detalle$Por factura$Por l\u00ednea$Por factura (resumido)$Resumen por departamento",
                        "0$1$2$3", 2, true);
    detall.NoMostrarACondiciones = true;
    // The level of detail can be chosen for invoices (Datos 0) but not for collected invoices.
    detall.FormulaEnabled = L("(Datos.ItemIndex=0)");
    r << detall;
    auto totals = Casella("Solo_Totales", 47057, "Solo totales");
    // Index 3 is the summary by department, for which the totals option is closed.
    totals.FormulaEnabled = L("(Detalle.ItemIndex<>3)");
    r << totals;
    r << NomLlistat(tKDDVCO_B::FormulaNomFormat(kdvendes::CodiProducteFormats()));
    return r;
}

bool TKDDVCOF::Previ(tLLComponent& c) { return tKDDVCO_B::Previ(c); }

// --- Gross margin --------------------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDDVBBF::DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& c)
{
    tZ72LisrDefArrayObjecteFormulari r;
    // The customer path copies customer and dates from the options as text. The key is
    // Numero_Cliente here but NumeroCliente in the sales diary, and a mix-up would yield an empty
    // customer without any error.
    if (CridatDesDelClient(c)) {
        r << Constant("DescripcionDocumento", kdvendes::Opcio(c, "TituloDocumento"))
          << Constant("Numero_Cliente", kdvendes::Opcio(c, "Numero_Cliente")) << Constant("Fecha_Inicial", kdvendes::Opcio(c, "Fecha_Inicial"))
          << Constant("Fecha_Final", kdvendes::Opcio(c, "Fecha_Final")) << Constant("CridatDesdeMantenimentCLI", L("S"))
          << Constant("{PreviewBotonDefinirListaDesactivado}", L("S"));
        r << NomLlistat(L("KDDVBB11"));
        return r;
    }
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    const int any = kdvendes::Exercici(th);
    // A local variant of Radio with two columns and no frame that also sets the preselected item
    // and the two conditions; a null condition is left unset.
    const auto radio = [](const char* nom, int id, const char* text, const char* valors, int item, const char* visible,
                          const char* enabled = nullptr) {
        auto q = Radio(nom, id, text, valors, 2, false);
        q.ItemIndexPredefinitRadiooCombo = item;
        if (visible != nullptr)
            q.FormulaVisible = L(visible);
        if (enabled != nullptr)
            q.FormulaEnabled = L(enabled);
        return q;
    };
    // Builds an amount field with two decimals that may stay empty and is shown only while its
    // formula holds.
    const auto import = [](const char* nom, int id, const char* text, const char* visible) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = tZ72DialegDefTipusObjecteEdit;
        q.Name = L(nom);
        q.TexteLabelSenseTag = Tx(id, text);
        q.TipusEdit = tMoneda;
        q.Longitud = 12;
        q.LongitudDecimals = 2;
        q.AdmetBuit = true;
        q.FormulaVisible = L(visible);
        return q;
    };
    r << Titol(47000, "Margen bruto");
    auto detall = Radio("Detalle", 47001, "Detalle$Factura$Cliente$Vendedor$Departamento$Art\u00edculo$Proveedor", "F$C$V$D$A$P", 3, true);
    // Set on Detalle and Serie, the two questions whose changes NotificacioCanviPregunta answers.
    // A new case there needs the same flag on its question.
    detall.TeValidacioEspecial = true;
    r << detall;
    auto serie = Preg("Serie", 47002, "Serie", tZ72PregSeriesAmbN, tZ72iValorActual);
    serie.ValorPredefinit = L("A");
    // Detalle indexes run from 0 to 5: invoice, customer, agent, department, article, supplier.
    // The series can be chosen for the first three. The formulas below use the same numbers, so a
    // new item belongs at the end or all of them must be renumbered.
    serie.FormulaEnabled = L("Detalle.ItemIndex<=2");
    serie.TeValidacioEspecial = true;
    r << serie;
    r << Data("Fecha_Inicial", 47003, "Desde fecha", QDate(any, 1, 1)) << Data("Fecha_Final", 47004, "Hasta fecha", QDate(any, 12, 31), 403);
    auto primer = Preg("Primer_Proveedor", 47005, "Desde proveedor", tZ72PregKDPRO, tZ72iPrimer);
    // Only the supplier detail (5) asks for a supplier range; Ultimo_Proveedor has the same
    // condition, so both limits come and go together.
    primer.FormulaVisible = L("Detalle.ItemIndex=5");
    r << primer;
    // General (index 1) is preselected. The radio is hidden for customer and supplier, open for
    // invoice and agent, and visible but locked for department and article, where the preselected
    // value can be seen but not changed.
    r << radio("Tipo_Factura_Vendedor_Departamento_Articulo", 47006, "Tipo$L\u00edneas$General", "L$G", 1,
               "(Detalle.ItemIndex<>1) and (Detalle.ItemIndex<>5)", "(Detalle.ItemIndex=0) or (Detalle.ItemIndex=2)");
    r << radio("Tipo_Cliente", 47007, "Tipo$Por beneficio$Por ventas", "B$R", 0, "Detalle.ItemIndex=1");
    auto ultim = Preg("Ultimo_Proveedor", 47008, "Hasta proveedor", tZ72PregKDPRO, tZ72iUltim);
    ultim.FormulaVisible = L("Detalle.ItemIndex=5");
    r << ultim;
    auto client = Preg("Numero_Cliente", 47009, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    client.FormulaVisible = L("Detalle.ItemIndex=0");
    r << client;
    auto venedor = Preg("Numero_Vendedor", 47010, "Vendedor", tZ72PregKDVEN, tZ72iTodos);
    venedor.FormulaVisible = L("(Detalle.ItemIndex=2) or (Detalle.ItemIndex=3)");
    r << venedor;
    // The two minimum amounts exclude each other through Tipo_Cliente: index 0 shows the minimum
    // profit, index 1 the minimum sales. Both belong to the customer and article details only.
    r << import("Beneficio_Minimo", 47011, "Beneficio mínimo",
                "((Detalle.ItemIndex=1) or (Detalle.ItemIndex=4)) and (Tipo_Cliente.ItemIndex=0)");
    r << import("Venta_Minima", 47012, "Venta mínima", "((Detalle.ItemIndex=1) or (Detalle.ItemIndex=4)) and (Tipo_Cliente.ItemIndex=1)");
    // This order and the next share one rule: Tipo_Cliente decides which of them is visible, and
    // only the customer detail can change it. With Detalle at invoice and Tipo_Cliente 0, for
    // example, this one shows but is locked.
    r << radio("Orden_Cliente_Beneficio", 47013, "Orden$Cliente$Beneficio", "C$B", 0,
               "(Detalle.ItemIndex<>4) and (Tipo_Cliente.ItemIndex=0)", "Detalle.ItemIndex=1");
    r << radio("Orden_Cliente_Rappel", 47014, "Orden$Cliente$Ventas", "C$R", 0, "(Detalle.itemIndex<>4) and (Tipo_Cliente.ItemIndex=1)",
               "Detalle.ItemIndex=1");
    // For articles this order takes the place of the two customer ones, which are hidden at index
    // 4.
    r << radio("Orden_Articulo", 47015, "Orden$Art\u00edculo$Beneficio", "C$B", 0, "Detalle.ItemIndex=4");
    r << Casella("Solo_Totales", 47016, "Solo totales");
    auto agrupat = Casella("Agrupado", 47017, "Agrupado");
    // Grouping can be chosen for the department detail only.
    agrupat.FormulaEnabled = L("Detalle.ItemIndex=3");
    r << agrupat;
    r << NomLlistat(tKDDVBB_B::FormulaNomFormat());
    return r;
}

bool TKDDVBBF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    // The base class goes first and its result is returned whatever happens below; this method
    // only adds changes to cv.
    const bool fet = tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
    // Without a control the name is empty and matches neither question. A change of Detalle
    // proposes a series, and a change of Serie proposes a final date; the comparisons ignore case.
    const QString nom = c != nullptr ? c->objectName() : QString();
    if (nom.compare(L("Detalle"), Qt::CaseInsensitive) == 0)
        cv.fPosaValorOpcio(L("Serie"), tKDDVBB_B::SerieDeDetall(kdvendes::Opcio(r, "Detalle")));
    else if (nom.compare(L("Serie"), Qt::CaseInsensitive) == 0)
        cv.fPosaValorOpcio(L("Fecha_Final"), DataText(tKDDVBB_B::DataFinalSerie(kdvendes::Opcio(r, "Serie"), t != nullptr ? t : Principal())));
    return fet;
}

bool TKDDVBBF::Previ(tLLComponent& c) { return tKDDVBB_B::Previ(c); }

// --- Sales statistics and pending lines ----------------------------------------------------------

namespace {

// Runs the report when its answers can be used; else says why in the dialog and prints nothing.
bool RespostesUsables(const tKDPreparacioVendes& p, tZ72Opcions& o)
{
    // Usable answers pass with no message and no change to the options.
    if (p.Valida)
        return true;
    // Marks the run as not printed before the message appears. The caller then gets false and must
    // not go on to the base class.
    o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
    MostraMissatge(p.Missatge, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
    return false;
}

// Takes a question, adds the conditions and returns it, so that a builder call can be wrapped
// within one expression. The order is enabled, then visible, and a null leaves that formula as it
// was.
template <class T>
T Amb(T q, const char* enabled, const char* visible = nullptr)
{
    if (enabled != nullptr)
        q.FormulaEnabled = L(enabled);
    if (visible != nullptr)
        q.FormulaVisible = L(visible);
    return q;
}

// A radio with a chosen item preselected; item counts from 0 over the items, not counting the
// caption.
tZ72DialegDefObjecteFormulari RadioItem(const char* nom, int id, const char* text, const char* valors, int columnes, bool marc, int item)
{
    auto q = Radio(nom, id, text, valors, columnes, marc);
    q.ItemIndexPredefinitRadiooCombo = item;
    return q;
}

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDEAVCF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    // Read once, then used both as the final date and as the Fecha_Usuario constant, so the form
    // and later recalculations work from the same day.
    const QDate usuari = kdvendes::DataTreball();
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(46900, "Estad\u00edsticas de ventas");
    r << RadioItem("Orden", 46920, "Ordenar por$Cliente$Vendedor", "C$V", 2, false, 0);
    // The level of detail can be picked only when ordering by customer.
    r << Amb(RadioItem("Detalle", 46901, "Detalle$L\u00edneas$Art\u00edculo$Secci\u00f3n$Totales", "LIN$COD$SEC$TOT", 4, false, 0),
             "Orden.ItemIndex=0");
    auto client = Amb(Preg("Numero_Cliente", 46906, "Cliente", tZ72PregKDCLI, tZ72iTodos), nullptr, "Orden.ItemIndex=0");
    // Customer and agent carry this flag because NotificacioCanviPregunta recalculates the dates
    // when either changes.
    client.TeValidacioEspecial = true;
    r << client;
    auto venedor = Amb(Preg("Numero_Vendedor", 46921, "Vendedor", tZ72PregKDVEN, tZ72iTodos), nullptr, "Orden.ItemIndex=1");
    venedor.TeValidacioEspecial = true;
    r << venedor;
    // The section stays visible throughout but opens only for the detail by section (index 2).
    r << Amb(Preg("Numero_Seccion", 46905, "Secci\u00f3n", tZ72PregKDSEC, tZ72iTodos), "Detalle.ItemIndex=2");
    r << Data("Fecha_Inicial", 46902, "Desde fecha", QDate(kdvendes::Exercici(th), 1, 1))
      << Data("Fecha_Final", 46903, "Hasta fecha", usuari, 403);
    // Ordering by customer with detail by lines (Detalle 0) is the one combination that closes
    // this box; ordering by agent opens it whatever Detalle says.
    r << Amb(Casella("Solo_Totales", 46904, "Solo totales"), "(Orden.ItemIndex=1) or (Detalle.ItemIndex>0)");
    r << Constant("Fecha_Usuario", DataText(usuari));
    r << NomLlistat(tKDEAVC_B::FormulaNomFormat(kdvendes::CodiProducteFormats()));
    return r;
}

bool TKDEAVCF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    const bool fet = tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
    const QString nom = c != nullptr ? c->objectName() : QString();
    tZ72DadesDeThread* th = t != nullptr ? t : Principal();
    // Takes the date stored with the form, so the proposed range doesn't shift if the work date
    // changes while the dialog is open. The current work date is only the fallback.
    const QDate usuari = kdvendes::Data(r, "Fecha_Usuario", kdvendes::DataTreball());
    QDate inicial, final_;
    // A customer gets the dates found for its number; an agent change asks for them with customer
    // 0. Changes to other questions return early and leave the dates alone.
    if (nom.compare(L("Numero_Cliente"), Qt::CaseInsensitive) == 0)
        tKDEAVC_B::DatesClient(kdvendes::Enter(r, "Numero_Cliente"), usuari, th, inicial, final_);
    else if (nom.compare(L("Numero_Vendedor"), Qt::CaseInsensitive) == 0)
        tKDEAVC_B::DatesClient(0, usuari, th, inicial, final_);
    else
        return fet;
    cv.fPosaValorOpcio(L("Fecha_Inicial"), DataText(inicial));
    cv.fPosaValorOpcio(L("Fecha_Final"), DataText(final_));
    return fet;
}

void TKDEAVCF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The answers are prepared before the base class runs the report. If they can't be used, the
    // base class isn't called and the user has already seen the reason.
    if (RespostesUsables(tKDEAVC_B::Prepara(o, Principal()), o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDEAVCF::Previ(tLLComponent& c) { return tKDEAVC_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDVELPF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* th = parThread != nullptr ? parThread : Principal();
    // Without thread data, pre-customers count as inactive and the form takes its simpler shape.
    const bool pcl = th != nullptr && PreclientsActius(th);
    const int any = kdvendes::Exercici(th);
    // Picks between two formulas while the form is built: the first for installations with
    // pre-customers, the second for those without.
    const auto si = [pcl](const char* amb, const char* sense) { return pcl ? amb : sense; };
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(46650, "L\u00edneas pendientes de plantillas y presupuestos");
    // Index 0 is templates and 1 is quotations, with quotations preselected; the formulas below
    // depend on these numbers.
    r << RadioItem("Tipo", 46651, "Tipo$Plantillas$Presupuestos", "C@$C0", 2, false, 1);
    // There are two order radios because pre-customers apply to quotations only. With
    // pre-customers active, Tipo 1 shows this one and Tipo 0 the next; without them, this one
    // never appears and the next is shown for both types. Each starts on Cliente, which is index 1
    // here and index 0 there.
    r << Amb(RadioItem("Orden_Con_Preclientes", 46652, "Ordenar por$Pre-cliente$Cliente$Vendedor", "PCL$CLI$VEN", 3, false, 1), nullptr,
             si("Tipo.ItemIndex=1", "1=2"));
    r << Amb(RadioItem("Orden_Sin_Preclientes", 46653, "Ordenar por$Cliente$Vendedor", "CLI$VEN", 2, false, 0), nullptr,
             si("Tipo.ItemIndex=0", "1=1"));
    r << Data("Fecha_Inicial", 46659, "Desde fecha", QDate(any, 1, 1)) << Data("Fecha_Final", 46660, "Hasta fecha", QDate(any, 12, 31), 403);
    r << Amb(Preg("Numero_Precliente", 46654, "Pre-cliente", tZ72PregKDPCL, tZ72iTodos), nullptr,
             si("(Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=0)", "1=2"));
    // The condition has to follow whichever order radio is on view. Cliente is index 1 with
    // pre-customers and 0 without, and Vendedor in the next question is 2 and 1. Testing one radio
    // alone would react to an answer the user can't see.
    r << Amb(Preg("Numero_Cliente", 46655, "Cliente", tZ72PregKDCLI, tZ72iTodos), nullptr,
             si("((Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=1)) or ((Tipo.ItemIndex=0) and (Orden_Sin_Preclientes.ItemIndex=0))",
                "Orden_Sin_Preclientes.ItemIndex=0"));
    r << Amb(Preg("Numero_Vendedor", 46656, "Vendedor", tZ72PregKDVEN, tZ72iTodos), nullptr,
             si("((Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=2)) or ((Tipo.ItemIndex=0) and (Orden_Sin_Preclientes.ItemIndex=1))",
                "Orden_Sin_Preclientes.ItemIndex=1"));
    // The template key has up to two digits, may be left empty, and is open only when Tipo is
    // templates.
    tZ72DialegDefObjecteFormulari clau;
    clau.Tipus = tZ72DialegDefTipusObjecteEdit;
    clau.Name = L("Clave_Plantilla");
    clau.TexteLabelSenseTag = Tx(46657, "Clave de plantilla");
    clau.TipusEdit = tNumericPositiu;
    clau.Longitud = 2;
    clau.AdmetBuit = true;
    r << Amb(clau, "Tipo.ItemIndex=0");
    r << Casella("Solo_Totales", 46658, "Solo totales");
    // Passes the pre-customer setting on with the answers, in agreement with the pcl given to the
    // format formula below.
    r << Constant("Con_Preclientes", pcl ? L("S") : L("N"));
    r << NomLlistat(tKDVELP_B::FormulaNomFormat(pcl, kdvendes::CodiProducteFormats()));
    return r;
}

void TKDVELPF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The check runs first, and the base class prints only if it succeeds.
    if (RespostesUsables(tKDVELP_B::Prepara(o, Principal()), o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDVELPF::Previ(tLLComponent& c) { return tKDVELP_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDVELCF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(46700, "L\u00edneas pendientes de pedidos");
    auto detall = RadioItem("Detalle", 46701, "Detalle$Por cliente$Por art\u00edculo", "PorCliente$PorArticulo", 2, false, 0);
    // A change of Detalle puts Tipo back to 0, because Tipo can only be altered while Detalle is
    // by customer; otherwise a Global choice would remain in force under the detail by article.
    detall.FormulaCanvi = L("Tipo=0");
    r << detall;
    r << Amb(Preg("Numero_Cliente", 46704, "Cliente", tZ72PregKDCLI, tZ72iTodos), nullptr, "Detalle.ItemIndex=0");
    r << Amb(Preg("Numero_Articulo", 46705, "Art\u00edculo", tZ72PregKDART, tZ72iTodos), nullptr, "Detalle.ItemIndex=1");
    // A null date leaves the field empty, so the form proposes no delivery limit.
    r << Data("Fecha_Entrega", 46710, "Entrega hasta", QDate());
    auto tipus = Amb(RadioItem("Tipo", 46707, "Tipo$Por l\u00edneas$Global", "PorLineas$PorGlobal", 2, false, 0), "Detalle.ItemIndex=0");
    // Tipo does the same for the totals box, which is open only for Tipo 0: it is cleared on a
    // change so that no tick stays behind a closed field.
    tipus.FormulaCanvi = L("Solo_Totales=False");
    r << tipus;
    auto totals = Amb(Casella("Solo_Totales", 46706, "Solo totales"), "Tipo.ItemIndex=0");
    // Replaces the "true$false" that Casella sets, so this report's answer is "1" or "0".
    totals.ValorsResultatChecked_NoChecked = L("1$0");
    r << totals;
    r << NomLlistat(tKDVELC_B::FormulaNomFormat());
    return r;
}

void TKDVELCF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // This preparation takes the document name from the options where the previous two take the
    // main thread's data.
    if (RespostesUsables(tKDVELC_B::Prepara(o, kdvendes::Opcio(o, "NombreDocumento")), o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDVELCF::Previ(tLLComponent& c) { return tKDVELC_B::Previ(c); }

tZ72LisrDefArrayObjecteFormulari TKDVEAPF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(46850, "Albaranes pendientes");
    r << Preg("Numero_Cliente", 46851, "Cliente", tZ72PregKDCLI, tZ72iTodos);
    r << RadioItem("Detalle", 46852, "Detalle$Por albar\u00e1n$Resumen por cliente", "A$C", 2, false, 0);
    // The limit date starts at the work date and can be changed.
    r << Data("Fecha_Limite", 46853, "Fecha l\u00edmite", kdvendes::DataTreball());
    r << Casella("Solo_Totales", 46854, "Solo totales");
    r << NomLlistat(tKDVEAP_B::FormulaNomFormat());
    return r;
}

void TKDVEAPF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    // The preparation needs nothing but the answers here; the refusal path is the same as in the
    // other checked reports.
    if (RespostesUsables(tKDVEAP_B::Prepara(o), o))
        tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDVEAPF::Previ(tLLComponent& c) { return tKDVEAP_B::Previ(c); }

// --- Reports still to come -----------------------------------------------------------------------

tZ72LisrDefArrayObjecteFormulari TKDInformeVendesNoDisponibleF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    r << Titol(0, "No disponible todav\u00eda");
    tZ72DialegDefObjecteFormulari l;
    l.Tipus = tZ72DialegDefTipusObjecteLabel;
    l.TexteLabelSenseTag = QString::fromUtf8("Este informe no est\u00e1 disponible todav\u00eda.");
    r << l;
    return r;
}

void TKDInformeVendesNoDisponibleF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista&, tZ72Opcions& o, tZ72Printer*, QIODevice*,
                                                               dal::Connection*, QPainter*)
{
    // Sets the same not-printed mark as a refused report and shows a message. The base class is
    // never called, so no output is produced.
    o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
    MostraMissatge(QString::fromUtf8("No disponible todav\u00eda."), mtInformation, mbOK, 0, DonaNomPrograma(), bdAceptar);
}

bool tKDLISRDefProgramablesUsuarioVentas::Previ(tLLComponent& c)
{
    // The base result is dropped on purpose of the return below: the caller gets true whatever the
    // base preview reports.
    tZ72LISRDefProgramablesUsuari::Previ(c);
    return true;
}

// --- The group -----------------------------------------------------------------------------------

tZ72PropietatsGrupLlistes tKDVentasInformesDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioInformesVendes;
    p.NumTagCaption = 46600;
    p.NumTagProgramables = 46604;
    p.Color = ColorInformesVendes;
    // This is the tag of TKDEAVCF in DefineixArrayLlistesFixes, which makes the sales statistics
    // the preset report; the two numbers must stay equal.
    p.TagLlistaPredefinida = 46900;
    p.TagMantenimentAssociat = 21056;
    return p;
}

tZ72ArrayDefLlistesFixes tKDVentasInformesDEFF::DefineixArrayLlistesFixes()
{
    // A report whose class this build lacks stands as a report that says it is not available yet.
    const auto fixa = [](const char* classe, int tag, int ajuda) -> tZ72DefLlistaFixa {
        // Looks the class up by name when the list is built. A missing one is replaced by the
        // placeholder class but keeps its own tag and help number, so the entry stays in its place
        // in the list.
        const QString nom = L(classe);
        return {BuscaClasseLlista(nom).EsBuida() ? L("TKDInformeVendesNoDisponibleF") : nom, tag, ajuda, {}};
    };
    // Each tag is also the text id of that report's title, for example 46650 for TKDVELPF, so the
    // list and the form share one text.
    return {fixa("TKDVELPF", 46650, 5210), fixa("TKDVELCF", 46700, 5220), fixa("TKDVEAPF", 46850, 5250),
            fixa("TKDEAVCF", 46900, 5260), fixa("TKDDIVEF", 46950, 5270), fixa("TKDDVBBF", 47000, 5280),
            fixa("TKDDVCOF", 47070, 5290)};
}

tZ72ArrayDefLlistesUsuari tKDVentasInformesDEFF::DefineixArrayLlistesUsuari()
{
    // The code "DVE" also identifies the user charts in the next method, so the two belong
    // together.
    return {{L("tKDLISRDefProgramablesUsuarioVentas"), L("DVE"), 46601, false}};
}

tZ72ArrayDefGraficsUsuari tKDVentasInformesDEFF::DefineixArrayGraficsUsuari() { return {{L("DVE"), 46603}}; }

// Must run before the group or a single report is opened: the fixed list finds its classes by
// these names, and one left out here would appear as not available. A new report needs a line here
// and an entry in DefineixArrayLlistesFixes.
void RegistraInformesVendes()
{
    RegistraClasseLlista(ClasseLlista<TKDDIVEF>());
    RegistraClasseLlista(ClasseLlista<TKDDVCOF>());
    RegistraClasseLlista(ClasseLlista<TKDDVBBF>());
    RegistraClasseLlista(ClasseLlista<TKDEAVCF>());
    RegistraClasseLlista(ClasseLlista<TKDVELPF>());
    RegistraClasseLlista(ClasseLlista<TKDVELCF>());
    RegistraClasseLlista(ClasseLlista<TKDVEAPF>());
    RegistraClasseLlista(ClasseLlista<TKDInformeVendesNoDisponibleF>());
    RegistraClasseLlista(ClasseLlista<tKDLISRDefProgramablesUsuarioVentas>());
}

// Returns a factory, not a group: each call of the result creates a new group owned by the
// returned pointer.
tZ72ClasseLlistDEFF ClasseInformesVendes()
{
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new tKDVentasInformesDEFF); };
}

void MostraInformesVendes()
{
    RegistraInformesVendes();
    // The first pair of brackets gets the factory and the second runs it, so the window receives a
    // freshly built group. That group reads the registry filled on the line before.
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesVendes()());
}

tZ72Opcions OpcionsDiariVendesClient(const QString& parClient, const QString& parNomClient)
{
    tZ72Opcions o;
    // This mark sends TKDDIVEF::DefineixPreguntes down its customer path; without it the full
    // dialog would be built and the customer and title below ignored.
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("NumeroCliente"), parClient.trimmed());
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(46950, "Diario de ventas") + L(" ") + parNomClient.trimmed());
    o.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(46950, "Diario de ventas"));
    return o;
}

void MostraDiariVendesClient(const QString& parClient, const QString& parNomClient)
{
    RegistraInformesVendes();
    // Uses the same help number, 5270, as the diary's entry in the fixed list.
    MostraLlistat(ClasseLlista<TKDDIVEF>(), OperacioInformesVendes, 5270, OpcionsDiariVendesClient(parClient, parNomClient));
}

tZ72Opcions OpcionsMargeBrutClient(const QString& parClient, const QString& parNomClient)
{
    // There is no thread parameter here, so the fiscal year comes from the main thread's data.
    const int any = kdvendes::Exercici(Principal());
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CridatDesdeMantenimentCLI"), L("S"));
    o.fPosaValorOpcio(L("Numero_Cliente"), parClient.trimmed());
    // The dates travel as text because the customer path copies them unread into constants. For
    // fiscal year 2024 they are 01/01/24 and 31/12/24, the same range the full dialog proposes.
    o.fPosaValorOpcio(L("Fecha_Inicial"), DataText(QDate(any, 1, 1)));
    o.fPosaValorOpcio(L("Fecha_Final"), DataText(QDate(any, 12, 31)));
    o.fPosaValorOpcio(L("TituloDocumento"), Tx(47000, "Margen bruto") + L(" ") + parNomClient.trimmed());
    // The request for a direct preview comes from these options; the report's own customer path
    // adds no such constant.
    o.fPosaValorOpcio(L("{PreviewDirecto}"), L("S"));
    o.fPosaValorOpcio(L("CaptionVentana"), Tx(47000, "Margen bruto"));
    return o;
}

void MostraMargeBrutClient(const QString& parClient, const QString& parNomClient)
{
    // Registers the classes first, as the customer window may open this report without the group
    // ever having been shown.
    RegistraInformesVendes();
    MostraLlistat(ClasseLlista<TKDDVBBF>(), OperacioInformesVendes, 5280, OpcionsMargeBrutClient(parClient, parNomClient));
}
