/*
 * Turns the dialog answers of four sales reports (statistics, pending lines of templates and
 * quotations, pending order lines, pending delivery notes) into what their formats and statements
 * read. Each Previ hands the report's options to a Prepara, which only reads them and collects its
 * results in a tKDPreparacioVendes; AplicaPreparacioVendes then writes that to the report or
 * refuses it whole. The format is chosen in two parallel ways: FormulaNomFormat writes the choice
 * as a text over the dialog's controls, and NomFormat makes it in code from plain values. A change
 * to one of the two must be carried to the other.
 */
#include "KD.Informes.Vendes.Pendents_B.h"

#include "KD.Defs.FuncionsInforme.h"
#include "KD.Defs.LiniesDocument.h"
#include "KD.Defs.VariablesDocument.h"
#include "KD.Informes.Vendes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.SQL.h"

#include <QMap>
#include <climits>

using namespace kdvendes;

namespace {

// Reads the bytes as Latin-1, which suits the ASCII names used here. The messages with accents go
// through QString::fromUtf8 instead, because a two-byte UTF-8 letter would come out of this as two
// characters.
QString L(const char* t) { return QString::fromLatin1(t); }
QString SN(bool b) { return b ? L("S") : L("N"); }

// The format the dialog chose (markers in braces left out); empty when none is named.
QString FormatTriat(const tZ72Opcions& o) { return Opcio(o, "NombreDocumento").section(u'{', 0, 0).trimmed().toUpper(); }

// A date answer into the options as a date; false with the message when it is no date.
bool PosaData(tKDPreparacioVendes& p, const tZ72Opcions& o, const char* nom, const QDate& predefinida, const char* error)
{
    // The name serves both to read the answer and to store the result, so the prepared date later
    // goes into the report under the answer's own name.
    const QDate d = Data(o, nom, predefinida);
    if (!d.isValid()) {
        p.Valida = false;
        // The first message is kept: when both dates of a period are bad, the user's text is the
        // one about the initial date.
        if (p.Missatge.isEmpty())
            p.Missatge = QString::fromUtf8(error);
        return false;
    }
    p.Opcions.insert(L(nom), d);
    return true;
}

void PosaPeriode(tKDPreparacioVendes& p, const tZ72Opcions& o, const QDate& inicial, const QDate& final_)
{
    // Both dates are read into locals before the test, so a bad initial date does not keep the
    // final one from being checked. The two are compared only when both are real dates.
    const bool a = PosaData(p, o, "Fecha_Inicial", inicial, "La fecha inicial no es una fecha v\u00e1lida.");
    const bool b = PosaData(p, o, "Fecha_Final", final_, "La fecha final no es una fecha v\u00e1lida.");
    // Equal dates pass, which gives a period of one day; 2 March to 1 March is refused.
    if (a && b && p.Opcions.value(L("Fecha_Inicial")).toDate() > p.Opcions.value(L("Fecha_Final")).toDate()) {
        p.Valida = false;
        p.Missatge = QString::fromUtf8("La fecha inicial es posterior a la fecha final.");
    }
}

// A number answer as the statement reads it.
void PosaNumero(tKDPreparacioVendes& p, const tZ72Opcions& o, const char* nom) { p.Opcions.insert(L(nom), Enter(o, nom)); }

// Links the function names a preparation lists to the routines that register them, so that Prepara
// can ask for functions without having a report at hand. A name used in a Prepara needs its entry
// here.
const QMap<QString, void (*)(TFunctionRecord&)>& FuncionsComercials()
{
    // Built on the first call and shared by all later ones; it is const, so callers only read it.
    static const QMap<QString, void (*)(TFunctionRecord&)> f{
        {L("L_IMPORTE"), &RegistraFuncioL_IMPORTE},
        {L("ES_DEPARTAMENTO_ESPECIAL"), &RegistraFuncioES_DEPARTAMENTO_ESPECIAL},
        {L("DOCUMENTO"), &RegistraFuncioDOCUMENTO},
        {L("PRWH_DOCUMENTO"), &RegistraFuncioPRWH_DOCUMENTO},
        {L("IMPORTE_LINEA"), &RegistraFuncioIMPORTE_LINEA},
        {L("IMPORTE_DESCUENTOS"), &RegistraFuncioIMPORTE_DESCUENTOS},
        {L("IMPORTE_IVA_Y_REQ"), &RegistraFuncioIMPORTE_IVA_Y_REQ},
        {L("IMPORTE_IRPF"), &RegistraFuncioIMPORTE_IRPF},
        {L("OTROS_IMPORTES"), &RegistraFuncioOTROS_IMPORTES},
    };
    return f;
}

}  // namespace

// Writes a preparation to the report: options first, then the document totals, then the
// evaluator's variable and functions. An invalid preparation returns false before anything in the
// report is touched. A report without an evaluator still gets its options and returns true, with
// DR and the functions left out.
bool AplicaPreparacioVendes(tLLInforme& i, const tKDPreparacioVendes& p)
{
    if (!p.Valida)
        return false;
    for (auto it = p.Opcions.cbegin(); it != p.Opcions.cend(); ++it)
        i.Opcions.fPosaValorOpcio(it.key(), it.value());
    if (p.TotalsDocument)
        tKDVECLVariables::InicialitzaCalculs(i);
    if (i.Avaluador) {
        // Zero is a real value of DR (lines are listed, not only totals) and is registered like 1;
        // only a negative number means that the report has no such variable.
        if (p.DR >= 0)
            i.Avaluador->AfegeixVariable(L("DR"), qint32(p.DR));
        // The map gives a null pointer for a name it does not hold, and the inner test then skips
        // that name silently. A misspelt name therefore shows up only when a format calls the
        // function.
        for (const QString& nom : p.Funcions)
            if (auto f = FuncionsComercials().value(nom))
                RegistraFuncio(i, f);
    }
    return true;
}

// --- Sales statistics ----------------------------------------------------------------------------

QString tKDEAVC_B::FormulaNomFormat(const QString& P)
{
    // Alternatives are written as condition$format and parted by #. The one with Solo_Totales
    // stands ahead of the plain Orden test, which would hold for the same answers; the other order
    // would hide EAVC07.
    QString r = L("(Orden.ItemIndex=1) and (Solo_Totales.Checked)$") + P + L("EAVC07#(Orden.ItemIndex=1)$") + P + L("EAVC06#");
    // Each tail begins with the bracket that closes the one opened by the common Numero_Cliente
    // test, so a new tail must begin with it too.
    for (const char* cua : {") and (Detalle.ItemIndex=0)$KDEAVC03#", ") and (Detalle.ItemIndex=1) and (Solo_Totales.Checked)$KDEAVC05#",
                            ") and (Detalle.ItemIndex=1)$KDEAVC04#", ") and (Detalle.ItemIndex=2) and (Solo_Totales.Checked)$KDEAVC05#",
                            ") and (Detalle.ItemIndex=2)$KDEAVC14#", ") and (Detalle.ItemIndex=3)$KDEAVC08#"})
        r += L("(Numero_Cliente.Text=''") + L(cua);
    // These are left for a report on one customer. The last name has no condition and takes what
    // remains, which is Detalle 2.
    return r + L("(Detalle.ItemIndex=0)$KDEAVC01#(Detalle.ItemIndex=1)$KDEAVC02#(Detalle.ItemIndex=3)$KDEAVC09#KDEAVC12");
}

// Same choice as the formula above. Order by agent decides first and ignores the detail; with one
// customer, totals make no difference. For example, detail 2 with totals gives KDEAVC05 for all
// customers but KDEAVC12 for one.
QString tKDEAVC_B::NomFormat(bool venedor, int detalle, bool unClient, bool totals, const QString& P)
{
    if (venedor)
        return P + (totals ? L("EAVC07") : L("EAVC06"));
    if (!unClient) {
        switch (detalle) {
        case 0: return L("KDEAVC03");
        case 1: return totals ? L("KDEAVC05") : L("KDEAVC04");
        case 2: return totals ? L("KDEAVC05") : L("KDEAVC14");
        case 3: return L("KDEAVC08");
        }
    }
    // Reached with one customer, and also by a detail outside 0 to 3, which leaves the switch
    // above without a return and ends in KDEAVC12.
    switch (detalle) {
    case 0: return L("KDEAVC01");
    case 1: return L("KDEAVC02");
    case 3: return L("KDEAVC09");
    default: return L("KDEAVC12");
    }
}

// Proposes a period for one customer: 1 January of the fiscal year to the user's date, each end
// replaced by the date found in the customer's pending lines when that date is valid. The two ends
// are independent, so one may be replaced and the other not.
void tKDEAVC_B::DatesClient(qint64 client, const QDate& dataUsuari, tZ72DadesDeThread* th, QDate& inicial, QDate& final_)
{
    inicial = QDate(Exercici(th), 1, 1);
    final_ = dataUsuari;
    // The lookup takes an int. Without the range test, customer 4294967297 would be cut to 1 and
    // bring another customer's dates.
    if (client == 0 || client > INT_MAX || client < INT_MIN)
        return;
    QDate a, b;
    DonaDatesLiniesPendents(int(client), tKDCondicioLiniesPendents::Cap, 1, 1, L("C"), dataUsuari, a, b, th);
    if (a.isValid())
        inicial = a;
    if (b.isValid())
        final_ = b;
}

tKDPreparacioVendes tKDEAVC_B::Prepara(const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    tKDPreparacioVendes p;
    const bool venedor = Opcio(o, "Orden").toUpper() == u"V";
    const QString detall = Opcio(o, "Detalle").toUpper();
    // COD is 1, SEC 2 and TOT 3; other texts, blank included, count as detail 0.
    const int nDetall = detall == u"COD" ? 1 : detall == u"SEC" ? 2 : detall == u"TOT" ? 3 : 0;
    const bool totals = Marcat(o, "Solo_Totales");
    QString format = FormatTriat(o);
    // Used only when the dialog names no format. Totals and functions below follow the format
    // name, while the flags and the order follow Orden and Detalle.
    if (format.isEmpty())
        format = NomFormat(venedor, nDetall, TeResposta(o, "Numero_Cliente"), totals, CodiProducteFormats());
    // 1. Document totals or the line amount; 2. the series that never lists and "DR".
    if (format == u"KDEAVC08" || format == u"KDEAVC09")
        p.TotalsDocument = true;
    else
        p.Funcions << L("L_IMPORTE");
    p.Opcions.insert(L("NSERIE"), L("_"));
    p.DR = totals ? 1 : 0;
    // 3 to 5. The selection flags, and the numbers the statement compares them with.
    bool clients = true, venedors = true, seccions = true, senseVenedor = true, senseSeccio = true;
    // By customer, only customer and section can narrow the list; by agent, only the agent. The
    // flags of the other selections stay S even if their numbers were answered.
    if (!venedor) {
        clients = !TeResposta(o, "Numero_Cliente");
        if (TeResposta(o, "Numero_Seccion")) {
            seccions = false;
            senseSeccio = Enter(o, "Numero_Seccion") == 0;
        }
    } else {
        senseVenedor = false;
        if (TeResposta(o, "Numero_Vendedor")) {
            venedors = false;
            senseVenedor = Enter(o, "Numero_Vendedor") == 0;
        }
    }
    p.Opcions.insert(L("Todos_los_Clientes"), SN(clients));
    p.Opcions.insert(L("Todos_los_Vendedores"), SN(venedors));
    p.Opcions.insert(L("Todas_las_Secciones"), SN(seccions));
    p.Opcions.insert(L("Sin_Vendedor"), SN(senseVenedor));
    p.Opcions.insert(L("Sin_Seccion"), SN(senseSeccio));
    PosaNumero(p, o, "Numero_Cliente");
    PosaNumero(p, o, "Numero_Vendedor");
    PosaNumero(p, o, "Numero_Seccion");
    // 6. The order.
    QString ordre;
    // The columns start with the agent or customer and then the detail's own column, so equal keys
    // come together. TOT leaves the date out and sorts by series, L_CANAL and number, which keeps
    // a document's lines together.
    if (venedor)
        ordre = L("L_NUM_VEN,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA");
    else if (nDetall == 0)
        ordre = L("L_NUM_CLI,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA");
    else if (nDetall == 2)
        ordre = L("L_NUM_CLI,L_SECCION,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA");
    else if (nDetall == 1)
        ordre = L("L_NUM_CLI,L_CODIGO,L_FECH_DOC,L_SERIE,L_NUM_DOC,L_LINEA");
    else
        ordre = L("L_NUM_CLI,L_SERIE,L_CANAL,L_NUM_DOC,L_LINEA");
    p.Opcions.insert(L("Expresion_Orden"), ordre);
    // 7. Functions of the line and the document.
    p.Funcions << L("ES_DEPARTAMENTO_ESPECIAL");
    if (format == u"KDEAVC01" || format == u"KDEAVC03")
        p.Funcions << L("DOCUMENTO");
    if (format == u"KDEAVC01" || format == u"KDEAVC03" || format == u"KDEAVC08" || format == u"KDEAVC09")
        p.Funcions << L("PRWH_DOCUMENTO");
    // The period: the answers, else 1 January of the fiscal year and the user's date.
    const QDate usuari = Data(o, "Fecha_Usuario", DataTreball());
    // An unreadable user date is replaced by the working date, whereas an unreadable Fecha_Inicial
    // or Fecha_Final makes the preparation invalid.
    PosaPeriode(p, o, QDate(Exercici(th), 1, 1), usuari.isValid() ? usuari : DataTreball());
    return p;
}

// A component that is not a report passes with true and is left unchanged; for a report, false
// means that its answers were refused.
bool tKDEAVC_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    return AplicaPreparacioVendes(*i, Prepara(i->Opcions, ThreadDe(*i)));
}

// --- Pending lines of templates and quotations ---------------------------------------------------

QString tKDVELP_B::FormulaNomFormat(bool preclients, const QString& P)
{
    QString r;
    // The two Orden groups number their items differently: with preclients, item 0 is the
    // preclient and item 1 the customer; without them, item 0 is the customer. That is why
    // KDVELP01 is tied to item 1 in one branch and to item 0 in the other.
    if (preclients)
        r = L("(Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=0) and (Solo_Totales.Checked)$KDVELP13#"
              "(Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=0)$KDVELP03#"
              "(Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=1) and (Solo_Totales.Checked)$KDVELP11#"
              "(Tipo.ItemIndex=1) and (Orden_Con_Preclientes.ItemIndex=1)$KDVELP01#");
    else
        r = L("(Tipo.ItemIndex=1) and (Orden_Sin_Preclientes.ItemIndex=0) and (Solo_Totales.Checked)$KDVELP11#"
              "(Tipo.ItemIndex=1) and (Orden_Sin_Preclientes.ItemIndex=0)$KDVELP01#");
    // Holds for whatever order the branches above did not take, so it must come after them.
    r += L("(Tipo.ItemIndex=1) and (Solo_Totales.Checked)$") + P + L("VELP15#(Tipo.ItemIndex=1)$") + P + L("VELP05#");
    r += L("(Tipo.ItemIndex=0) and (Orden_Sin_Preclientes.ItemIndex=0) and (Solo_Totales.Checked)$KDVELP12#"
           "(Tipo.ItemIndex=0) and (Orden_Sin_Preclientes.ItemIndex=0)$KDVELP02#(Tipo.ItemIndex=0) and (Solo_Totales.Checked)$")
         + P + L("VELP14#") + P + L("VELP04");
    return r;
}

// Takes the order as its text, not as an item index, so it need not know which of the two groups
// was shown. Preclients have formats only for tipus 1; with tipus 0, PCL ends in the VELP14 or
// VELP04 name.
QString tKDVELP_B::NomFormat(int tipus, const QString& ordre, bool totals, const QString& P)
{
    const QString o = ordre.toUpper();
    if (tipus == 1) {
        if (o == u"PCL")
            return totals ? L("KDVELP13") : L("KDVELP03");
        if (o == u"CLI")
            return totals ? L("KDVELP11") : L("KDVELP01");
        return P + (totals ? L("VELP15") : L("VELP05"));
    }
    if (o == u"CLI")
        return totals ? L("KDVELP12") : L("KDVELP02");
    return P + (totals ? L("VELP14") : L("VELP04"));
}

QString tKDVELP_B::Orden(const tZ72Opcions& o)
{
    // The group with preclients counts only for C0 with Con_Preclientes at S. An answer left in it
    // under other settings is ignored.
    const bool amb = Opcio(o, "Tipo").toUpper() == u"C0" && Opcio(o, "Con_Preclientes").toUpper() == u"S";
    return Opcio(o, amb ? "Orden_Con_Preclientes" : "Orden_Sin_Preclientes").toUpper();
}

tKDPreparacioVendes tKDVELP_B::Prepara(const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    tKDPreparacioVendes p;
    p.TotalsDocument = true;
    const QString ordre = Orden(o);
    bool preclients = true, clients = true, venedors = true, senseVenedor = true, plantilles = true;
    // Only C@ is narrowed by a template; for another Tipo the flag stays S even if Clave_Plantilla
    // has an answer.
    if (Opcio(o, "Tipo").toUpper() == u"C@" && TeResposta(o, "Clave_Plantilla"))
        plantilles = false;
    if (ordre == u"PCL") {
        p.Opcions.insert(L("Expresion_Orden"), L("L_NUM_PCL,L_SERIE,L_NUM_DOC,L_LINEA"));
        preclients = !TeResposta(o, "Numero_Precliente");
    } else if (ordre == u"VEN") {
        p.Opcions.insert(L("Expresion_Orden"), L("L_NUM_VEN,L_SERIE,L_NUM_DOC,L_LINEA"));
        senseVenedor = false;
        if (TeResposta(o, "Numero_Vendedor")) {
            venedors = false;
            senseVenedor = Enter(o, "Numero_Vendedor") == 0;
        }
    } else {
        p.Opcions.insert(L("Expresion_Orden"), L("L_NUM_CLI,L_SERIE,L_NUM_DOC,L_LINEA"));
        clients = !TeResposta(o, "Numero_Cliente");
    }
    p.Opcions.insert(L("Todos_los_Preclientes"), SN(preclients));
    p.Opcions.insert(L("Todos_los_Clientes"), SN(clients));
    p.Opcions.insert(L("Todos_los_Vendedores"), SN(venedors));
    p.Opcions.insert(L("Sin_Vendedor"), SN(senseVenedor));
    p.Opcions.insert(L("Todas_las_Plantillas"), SN(plantilles));
    for (const char* nom : {"Numero_Precliente", "Numero_Cliente", "Numero_Vendedor", "Clave_Plantilla"})
        PosaNumero(p, o, nom);
    p.Opcions.insert(L("Tipo"), Opcio(o, "Tipo").toUpper());
    p.Opcions.insert(L("NSERIE"), L("_"));
    p.Funcions << L("IMPORTE_LINEA") << L("IMPORTE_DESCUENTOS") << L("IMPORTE_IVA_Y_REQ") << L("IMPORTE_IRPF") << L("OTROS_IMPORTES");
    p.DR = Marcat(o, "Solo_Totales") ? 1 : 0;
    const int any = Exercici(th);
    // The default period is the whole fiscal year, unlike the statistics, which end on the user's
    // date.
    PosaPeriode(p, o, QDate(any, 1, 1), QDate(any, 12, 31));
    return p;
}

bool tKDVELP_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    return AplicaPreparacioVendes(*i, Prepara(i->Opcions, ThreadDe(*i)));
}

// --- Pending order lines -------------------------------------------------------------------------

QString tKDVELC_B::FormulaNomFormat()
{
    // The conditions exclude one another, so their order does not matter, but there is no final
    // name without a condition.
    return L("Detalle.ItemIndex=0 AND not Solo_Totales.Checked AND Tipo.ItemIndex=0$KDVELC02#"
             "Detalle.ItemIndex=0 AND not Solo_Totales.Checked AND Tipo.ItemIndex=1$KDVELC22#"
             "Detalle.ItemIndex=0 AND Solo_Totales.Checked$KDVELC12#"
             "Detalle.ItemIndex=1 AND Numero_Articulo.Text='' AND Solo_Totales.Checked$KDVELC14#"
             "Detalle.ItemIndex=1 AND Numero_Articulo.Text='' AND not Solo_Totales.Checked$KDVELC04#"
             "Detalle.ItemIndex=1 AND Numero_Articulo.Text<>''$KDVELC03");
}

// Tipo matters only for detail 0 without totals, and one article outweighs totals: detail 1 with
// both gives KDVELC03.
QString tKDVELC_B::NomFormat(int detalle, int tipus, bool totals, bool unArticle)
{
    if (detalle == 0)
        return totals ? L("KDVELC12") : tipus == 1 ? L("KDVELC22") : L("KDVELC02");
    if (unArticle)
        return L("KDVELC03");
    return totals ? L("KDVELC14") : L("KDVELC04");
}

tKDPreparacioVendes tKDVELC_B::Prepara(const tZ72Opcions& o, const QString& parFormat)
{
    tKDPreparacioVendes p;
    // The name may arrive with a marker or in lower case: "kdvelc03{x}" becomes KDVELC03. Without
    // this the comparison below would miss it and set up document totals.
    const QString format = parFormat.section(u'{', 0, 0).trimmed().toUpper();
    p.TotalsDocument = format != u"KDVELC14" && format != u"KDVELC03";
    // The customer as a whole number, the article as a text the data layer quotes.
    p.Opcions.insert(L("Expresion_Cliente"), TeResposta(o, "Numero_Cliente")
                                                 ? L("(L_NUM_CLI = ") + QString::number(Enter(o, "Numero_Cliente")) + u')'
                                                 : L("(1=1)"));
    const QString article = Opcio(o, "Numero_Articulo");
    p.Opcions.insert(L("Numero_Articulo"), article);
    // The condition names the option stored just above, so the two names must stay equal. An
    // unanswered condition becomes (1=1), which keeps the statement well formed while letting
    // every line through.
    p.Opcions.insert(L("Expresion_Articulo"), article.isEmpty() ? L("(1=1)") : L("(L_CODIGO = [Numero_Articulo])"));
    QString entrega = L("(1=1)");
    if (TeResposta(o, "Fecha_Entrega")) {
        const QDate d = Data(o, "Fecha_Entrega", QDate());
        if (!d.isValid()) {
            p.Valida = false;
            p.Missatge = QString::fromUtf8("La fecha de entrega no es una fecha v\u00e1lida.");
        } else {
            // The limit day itself is included, and a blank answer sets no limit.
            entrega = L("(L_FECH_ENT <= ") + DataSQL(true, d) + u')';
        }
    }
    p.Opcions.insert(L("Expresion_Entrega"), entrega);
    return p;
}

bool tKDVELC_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    // The format is settled before Prepara, which needs it to decide on the document totals.
    QString format = FormatTriat(i->Opcions);
    if (format.isEmpty())
        format = NomFormat(Item(i->Opcions, "Detalle"), Item(i->Opcions, "Tipo"), Opcio(i->Opcions, "Solo_Totales") == u"1",
                           TeResposta(i->Opcions, "Numero_Articulo"));
    return AplicaPreparacioVendes(*i, Prepara(i->Opcions, format));
}

// --- Pending delivery notes ----------------------------------------------------------------------

QString tKDVEAP_B::FormulaNomFormat()
{
    // Narrower conditions come first: KDVEAP19's would also hold for one customer with totals, and
    // so must follow KDVEAP18's. The bare KDVEAP07 takes the other details.
    return L("(Detalle.ItemIndex=0) and (Solo_Totales.Checked) and (Numero_Cliente.Text<>'')$KDVEAP18#"
             "(Detalle.ItemIndex=0) and (Solo_Totales.Checked)$KDVEAP19#"
             "(Detalle.ItemIndex=0) and (Numero_Cliente.Text<>'')$KDVEAP08#(Detalle.ItemIndex=0)$KDVEAP09#KDVEAP07");
}

QString tKDVEAP_B::NomFormat(int detalle, bool totals, bool unClient)
{
    if (detalle != 0)
        return L("KDVEAP07");
    if (totals)
        return unClient ? L("KDVEAP18") : L("KDVEAP19");
    return unClient ? L("KDVEAP08") : L("KDVEAP09");
}

// Needs no thread, since no date here defaults to the fiscal year.
tKDPreparacioVendes tKDVEAP_B::Prepara(const tZ72Opcions& o)
{
    tKDPreparacioVendes p;
    p.TotalsDocument = true;
    p.Opcions.insert(L("NSERIE"), L("_"));
    p.Opcions.insert(L("Expresion_Orden"), L("L_NUM_CLI,L_SERIE,L_NUM_DOC,L_LINEA"));
    p.Opcions.insert(L("Todos_los_Clientes"), SN(!TeResposta(o, "Numero_Cliente")));
    PosaNumero(p, o, "Numero_Cliente");
    p.DR = Marcat(o, "Solo_Totales") ? 1 : 0;
    // A blank limit reaches the format as an empty date, with the flag that lets every note through.
    const bool senseData = !TeResposta(o, "Fecha_Limite");
    p.Opcions.insert(L("Sin_Fecha_Limite"), SN(senseData));
    // A blank limit must not go through PosaData: the default given there is an invalid date, so
    // the report would be refused instead of listed without a limit.
    if (senseData)
        p.Opcions.insert(L("Fecha_Limite"), QVariant());
    else
        PosaData(p, o, "Fecha_Limite", QDate(), "La fecha l\u00edmite no es una fecha v\u00e1lida.");
    return p;
}

bool tKDVEAP_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    return AplicaPreparacioVendes(*i, Prepara(i->Opcions));
}
