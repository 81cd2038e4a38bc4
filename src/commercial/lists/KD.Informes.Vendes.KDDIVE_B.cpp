/*
 * Turns the answers of the sales diary dialog into what the report needs to run. Previ has Prepara
 * build a condition, variables and function names without touching the report, gives up if the
 * dates are unusable, and then writes the condition and printable answers into the options and
 * registers the rest with the evaluator. The title functions read the current row through that
 * same evaluator. FormulaNomFormat and NomFormat express one choice of format twice, as dialog
 * expression and as code, so they must change together.
 */
#include "KD.Informes.Vendes.KDDIVE_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.FuncionsInforme.h"
#include "KD.Informes.Vendes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"

#include <QDate>
#include <cstdlib>

using namespace kdvendes;

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// "A  B" of two columns of the report's current row; empty outside a report of a document.
void Titol(void* const* v, int h, QString& r, const char* codi, const char* nom)
{
    // Clearing first means that each early return leaves an empty title instead of the text of an
    // earlier call.
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return;
    tKDFilaAvaluador f(i->Avaluador.get());
    // A column that the format's statement does not select counts as empty text, so the title
    // still prints with the part that exists.
    const auto text = [&](const char* c) { return f.TeCamp(L(c)) ? f.Valor(L(c)).toString().trimmed() : QString(); };
    r = text(codi) + L("  ") + text(nom);
}
void FnTITULO_DEPARTAMENTO(void* const* v, int h, QString& r) { Titol(v, h, r, "DEPARTAMENTO", "S_NOMBRE"); }
void FnTITULO_VENDEDOR(void* const* v, int h, QString& r) { Titol(v, h, r, "F_NUM_VEN", "V_NOMBRE"); }

}  // namespace

QString tKDDIVE_B::FormulaNomFormat(const QString& P)
{
    // Condition$name pairs parted by #, ending in a name without condition as the fallback; the
    // results must match those of NomFormat for the same answers.
    return L("(Orden.ItemIndex=2) and (Seleccionar.ItemIndex=1) and (empty(NumeroVendedor.Text))$KDDIVE06#"
             "(Orden.ItemIndex=2) and (Seleccionar.ItemIndex=1) and (not empty(NumeroVendedor.Text))$KDDIVE05#"
             "(Orden.ItemIndex=2) and (Seleccionar.ItemIndex=0) and (Solo_Totales.Checked)$")
           + P
           + L("DIVE04#(Orden.ItemIndex=2) and (Seleccionar.ItemIndex=0) and (not Solo_Totales.Checked)$KDDIVE03#"
               "(Orden.ItemIndex=1)$KDDIVE02#KDDIVE01");
}

QString tKDDIVE_B::NomFormat(int orden, int seleccionar, bool totals, bool venedor, const QString& P)
{
    if (orden == 2 && seleccionar == 1)
        return venedor ? L("KDDIVE05") : L("KDDIVE06");
    // With agent order, any selection other than 1 falls through to here: totals give P +
    // "DIVE04", detail gives KDDIVE03.
    if (orden == 2)
        return totals ? P + L("DIVE04") : L("KDDIVE03");
    return orden == 1 ? L("KDDIVE02") : L("KDDIVE01");
}

tKDDIVEPreparacio tKDDIVE_B::Prepara(const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    tKDDIVEPreparacio p;
    p.Funcions << L("OTROS_IMPORTES_FACTURAS");
    // The sign of the customer number is dropped, so an answer of -12 selects customer 12.
    const qint64 client = std::llabs(Enter(o, "NumeroCliente"));
    // A direct preview filters by customer alone and returns before the dates are read. Valida
    // therefore keeps its default of true while Inicial and Final stay invalid, which is why Previ
    // tests Inicial before printing the dates.
    if (Opcio(o, "{PreviewDirecto}").toUpper() == u"S") {
        p.Expressio = L("(F_NUM_CLI=") + QString::number(client) + u')';
        p.Variables.insert(L("DR"), 0);
        p.Variables.insert(L("IMPRIMIR_TODOS_LOS_CLIENTES"), 0);
        p.Variables.insert(L("IMPRIMIR_TODOS_LOS_DEPARTAMENTOS"), 1);
        return p;
    }
    QString& e = p.Expressio;
    const QString serie = Opcio(o, "Serie");
    if (!serie.isEmpty())
        e = CondicioSerie("F_SERIE", serie);
    // The date condition that follows is always present, so the joining AND is needed only when a
    // series condition stands before it.
    if (!e.isEmpty())
        e += L(" AND ");
    p.Inicial = Data(o, "Fecha_Inicial", QDate(Exercici(th), 1, 1));
    p.Final = Data(o, "Fecha_Final", DataTreball());
    // The condition is still built when the dates are unusable; the caller has to look at Valida
    // before using it.
    p.Valida = p.Inicial.isValid() && p.Final.isValid() && p.Inicial <= p.Final;
    e += CondicioDates("F_FECH_FAC", p.Inicial, p.Final);
    const int orden = Item(o, "Orden");
    // The customer answer counts for every order but the agent one. Example: order 1 with
    // department 4 and no customer adds " AND (DEPARTAMENTO=4)", sets IMPRIMIR_TODOS_LOS_CLIENTES
    // to 1 and IMPRIMIR_TODOS_LOS_DEPARTAMENTOS to 0.
    if (orden != 2) {
        const bool donat = TeResposta(o, "NumeroCliente");
        if (donat)
            e += L(" AND (F_NUM_CLI=") + QString::number(client) + u')';
        p.Variables.insert(L("IMPRIMIR_TODOS_LOS_CLIENTES"), donat ? 0 : 1);
    }
    if (orden == 1) {
        const bool donat = TeResposta(o, "NumeroDepartamento");
        if (donat)
            e += L(" AND (DEPARTAMENTO=") + QString::number(Enter(o, "NumeroDepartamento")) + u')';
        p.Funcions << L("TITULO_DEPARTAMENTO");
        p.Variables.insert(L("IMPRIMIR_TODOS_LOS_DEPARTAMENTOS"), donat ? 0 : 1);
    }
    if (orden == 2) {
        if (TeResposta(o, "NumeroVendedor"))
            e += L(" AND (F_NUM_VEN=") + QString::number(Enter(o, "NumeroVendedor")) + u')';
        p.Funcions << L("TITULO_VENDEDOR");
    }
    p.Variables.insert(L("DR"), Marcat(o, "Solo_Totales") ? 1 : 0);
    return p;
}

bool tKDDIVE_B::Previ(tLLComponent& c)
{
    // A component that is not a report has nothing to prepare and is let through with true, since
    // false would stop the printing.
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    tZ72Opcions& o = i->Opcions;
    // The answers are read here in full before any of them is overwritten below.
    const tKDDIVEPreparacio p = Prepara(o, ThreadDe(*i));
    if (!p.Valida)
        return false;
    o.fPosaValorOpcio(L("NSERIE"), L("_"));
    o.fPosaValorOpcio(L("Expresion_Ventas"), p.Expressio);
    // The answers as the formats print them, missing ones with their defaults.
    o.fPosaValorOpcio(L("Serie"), Opcio(o, "Serie"));
    o.fPosaValorOpcio(L("DescripcionDocumento"), Opcio(o, "DescripcionDocumento"));
    if (p.Inicial.isValid()) {
        o.fPosaValorOpcio(L("Fecha_Inicial"), p.Inicial.toString(QStringLiteral("dd/MM/yy")));
        o.fPosaValorOpcio(L("Fecha_Final"), p.Final.toString(QStringLiteral("dd/MM/yy")));
    }
    if (i->Avaluador) {
        for (auto it = p.Variables.cbegin(); it != p.Variables.cend(); ++it)
            i->Avaluador->AfegeixVariable(it.key(), qint32(it.value()));
        // The title functions are registered just for the order that prints them, as Prepara
        // listed them; OTROS_IMPORTES_FACTURAS goes to every format.
        if (p.Funcions.contains(L("TITULO_DEPARTAMENTO")))
            RegistraFuncio(*i, Funcio("TITULO_DEPARTAMENTO", FnTITULO_DEPARTAMENTO));
        if (p.Funcions.contains(L("TITULO_VENDEDOR")))
            RegistraFuncio(*i, Funcio("TITULO_VENDEDOR", FnTITULO_VENDEDOR));
        RegistraFuncio(*i, &RegistraFuncioOTROS_IMPORTES_FACTURAS);
    }
    return true;
}
