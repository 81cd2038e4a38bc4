/*
 * Prepares the work order report: turns the dialog's answers into filter and sort expressions and
 * gives the report two functions of its own. PreparaInformeFabricacio joins the parts:
 * SeleccioDeRespostesFabricacio reads the options into a plain selection,
 * ExpressionsInformeFabricacio makes the texts and values, and these go back into the same
 * options. IMPORTE and PRWH_ORDEN_FABRICACION are then registered with the evaluator, which calls
 * them for the open row. It has to run before the report's statement takes the expressions from
 * the options.
 */
#include "KD.Informes.Fabricacio_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Operacions.Fabricacio_B.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.DataResposta.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Gives the lowest or highest order number of channel OC. The function name becomes part of the
// SQL text, so it must be a fixed word such as MIN or MAX. With no orders the aggregate returns
// one row holding NULL, and the answer is 1, as it is when the query throws.
qint64 NumeroExtrem(dal::Connection& c, const char* funcio)
{
    try {
        tKDOperacioBD op(&c);
        const QVariantList f = op.PrimeraFila(
            L("SELECT ") + L(funcio) + L("(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL=:pCanal)"), {{L("pCanal"), L("OC")}});
        if (f.isEmpty() || f.at(0).isNull() || !f.at(0).isValid())
            return 1;
        return f.at(0).toLongLong();
    } catch (const Exception&) {
        return 1;
    }
}

}  // namespace

// Each [NAME] in the condition needs an entry of the same name in Valors. With Modalitat 1 the
// fields carry the aliases A and B and a sort is set; otherwise names are bare and Ordre stays
// empty.
tKDExpressionsInformeFabricacio ExpressionsInformeFabricacio(const tKDSeleccioInformeFabricacio& s)
{
    tKDExpressionsInformeFabricacio r;
    const bool ambAlies = s.Modalitat == 1;
    switch (s.Seleccio) {
    case 0: {
        const qint64 a = s.NumeroInicial;
        // Without a final number the range is the one order. 12 alone gives
        // (L_NUM_DOC=[FAB_NUM_INI]); 12 to 20 gives the >= and <= pair with FAB_NUM_FIN. The ends
        // are not swapped, so 20 to 12 matches no row.
        const qint64 b = s.NumeroFinal.value_or(a);
        const QString camp = ambAlies ? L("A.L_NUM_DOC") : L("L_NUM_DOC");
        r.Valors.insert(L("FAB_NUM_INI"), a);
        if (a == b) {
            r.Where = L("(") + camp + L("=[FAB_NUM_INI])");
        } else {
            r.Valors.insert(L("FAB_NUM_FIN"), b);
            r.Where = L("(") + camp + L(">=[FAB_NUM_INI]) AND (") + camp + L("<=[FAB_NUM_FIN])");
        }
        if (ambAlies)
            r.Ordre = L("A.L_SERIE, A.L_NUM_DOC, A.L_CANAL, A.L_LINEA");
        break;
    }
    case 1: {
        const QString camp = ambAlies ? L("B.L_FECH_ENT") : L("L_FECH_ENT");
        // A missing date becomes a far limit, so the condition keeps one form and both of its
        // names have a value. Rows whose date is NULL do not match even then.
        r.Valors.insert(L("FAB_FECHA_INI"), s.DataInicial.isValid() ? s.DataInicial : QDate(1900, 1, 1));
        r.Valors.insert(L("FAB_FECHA_FIN"), s.DataFinal.isValid() ? s.DataFinal : QDate(9999, 12, 31));
        r.Where = L("(") + camp + L(">=[FAB_FECHA_INI]) AND (") + camp + L("<=[FAB_FECHA_FIN])");
        if (ambAlies)
            r.Ordre = L("B.L_FECH_ENT, A.L_SERIE, A.L_NUM_DOC, A.L_CANAL, A.L_LINEA");
        break;
    }
    default:
        // A phase from 0 to 9 is matched exactly; anything else, such as -1, means all phases
        // below 9, so phase 9 appears when it is asked for by number. No alias is used, as this
        // selection takes the format KDFALO01 whatever the modality.
        if (s.Fase >= 0 && s.Fase <= 9) {
            r.Valors.insert(L("FAB_FASE"), s.Fase);
            r.Where = L("(L_TIPO_IVA=[FAB_FASE])");
        } else {
            r.Where = L("(L_TIPO_IVA<9)");
        }
        break;
    }
    return r;
}

// The same choice as NomFormatInformeFabricacio, written as condition$format pairs parted by #,
// with the default last. Both must change together.
QString ReglaNomInformeFabricacio()
{
    return L("((Seleccion.ItemIndex=1)and(Modalidad.ItemIndex=0))$KDFALO03#"
             "((Seleccion.ItemIndex<>2)and(Modalidad.ItemIndex=1))$KDFALO02#KDFALO01");
}

// Selection 1 with modality 0 gives KDFALO03; selections 0 and 1 with modality 1 give KDFALO02;
// the rest, selection 2 with either modality included, give KDFALO01.
QString NomFormatInformeFabricacio(int parSeleccio, int parModalitat)
{
    if (parSeleccio == 1 && parModalitat == 0)
        return L("KDFALO03");
    if (parSeleccio != 2 && parModalitat == 1)
        return L("KDFALO02");
    return L("KDFALO01");
}

Money ImportInformeFabricacio(const QString& parCanal, Money parQuantitat, Money parPreu, int parMerma,
                              int parDecimalsPreu)
{
    // Lines of channels other than OS count as zero, so a sum over mixed lines takes in the OS
    // ones alone.
    if (parCanal.trimmed() != u"OS")
        return Money();
    return ImportAmbMerma(parMerma, parPreu, parQuantitat, parDecimalsPreu);
}

// The key has a fixed 15 characters, 2 + 1 + 6 + 6, so its parts stay at the same positions. Short
// numbers are filled with spaces on the left and long ones keep their last six characters: 123
// takes three spaces before it, and 1234567 becomes 234567.
QString ClauInformeFabricacio(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                              const QString& parClient)
{
    return parCanal.left(2).leftJustified(2, u' ') + parSerie.left(1).leftJustified(1, u' ') +
           parNumero.trimmed().right(6).rightJustified(6, u' ') + parClient.trimmed().right(6).rightJustified(6, u' ');
}

qint64 DonaPrimerNumeroFabricacio(dal::Connection& c) { return NumeroExtrem(c, "MIN"); }
qint64 DonaUltimNumeroFabricacio(dal::Connection& c) { return NumeroExtrem(c, "MAX"); }

namespace {

// An answer as text. A number question answers with an amount, whose variant has no text of its
// own: read as text it would be empty and the answer lost (a range reduced to its first order).
QString TextOpcio(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<Money>())
        return MonedaATextAmbPunt(v.value<Money>());
    return v.toString().trimmed();
}

// A whole number typed as an answer; false when it is none.
bool Enter(const QString& t, qint64& r)
{
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // On failure r keeps its old value, so callers must look at the result before using it.
    if (ok)
        r = n;
    return ok;
}

// The report a function runs in, when it belongs to a report document and has a row open.
tLLInforme* InformeAmbFila(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return nullptr;
    // The evaluator may exist with no row open, for instance before the data is read; null then
    // tells the functions to give their empty result.
    return tKDFilaAvaluador(i->Avaluador.get()).Oberta() ? i : nullptr;
}

QVariant Camp(const tKDFilaAvaluador& f, const char* nom)
{
    // A column the format's query does not bring gives an invalid value instead of a failed
    // lookup, and TextCamp turns that into an empty text.
    return f.TeCamp(L(nom)) ? f.Valor(L(nom)) : QVariant();
}

QString TextCamp(const tKDFilaAvaluador& f, const char* nom)
{
    const QVariant v = Camp(f, nom);
    return (!v.isValid() || v.isNull() || EsVariantNull(v)) ? QString() : v.toString();
}

tZ72DadesDeThread* ThreadInforme(tLLInforme* i)
{
    // The nearest thread wins: the report's own, then its document's, then the main one. The
    // result can be null when none exists.
    if (i->ThreadZ72Ptr)
        return i->ThreadZ72Ptr;
    if (i->Document() && i->Document()->ThreadZ72Ptr)
        return i->Document()->ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

double FnIMPORTE(void* const* v, int h)
{
    tLLInforme* i = InformeAmbFila(v, h);
    if (i == nullptr)
        return 0;
    const tKDFilaAvaluador f(i->Avaluador.get());
    // L_DTO holds the wastage passed on as a whole number: the division by Scale drops decimals,
    // so 5.75 counts as 5.
    const Money m = ImportInformeFabricacio(TextCamp(f, "L_CANAL"), VariantAMoneda(Camp(f, "L_CANTIDAD")),
                                           VariantAMoneda(Camp(f, "L_P_UNIT")),
                                           int(VariantAMoneda(Camp(f, "L_DTO")).units() / Money::Scale),
                                           DonaDecimalsPreu(ThreadInforme(i)));
    return m.toDouble();
}

void FnPRWH_ORDEN_FABRICACION(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeAmbFila(v, h);
    if (i == nullptr)
        return;
    const tKDFilaAvaluador f(i->Avaluador.get());
    // Passing the number through an amount and back gives it one spelling, whatever form the
    // field's text had. An empty field stays empty and so fills its six places in the key with
    // spaces.
    const auto numero = [&f](const char* nom) {
        const QString t = TextCamp(f, nom).trimmed();
        return t.isEmpty() ? t : MonedaATextAmbPunt(TextAMonedaAmbPunt(t));
    };
    r = ClauInformeFabricacio(TextCamp(f, "L_CANAL"), TextCamp(f, "L_SERIE"), numero("L_NUM_DOC"), numero("L_NUM_CLI"));
}

}  // namespace

tKDSeleccioInformeFabricacio SeleccioDeRespostesFabricacio(const tZ72Opcions& o)
{
    tKDSeleccioInformeFabricacio s;
    qint64 n = 0;
    // Answers out of range fall back instead of failing: a selection other than 0 to 2 becomes 0,
    // a modality other than 1 becomes 0.
    s.Seleccio = Enter(TextOpcio(o, "Seleccion"), n) && n >= 0 && n <= 2 ? int(n) : 0;
    s.Modalitat = Enter(TextOpcio(o, "Modalidad"), n) && n == 1 ? 1 : 0;
    s.NumeroInicial = Enter(TextOpcio(o, "Numero_Inicial"), n) ? n : 1;
    // Left unset when the answer is no whole number, which ExpressionsInformeFabricacio takes as a
    // single order.
    if (Enter(TextOpcio(o, "Numero_Final"), n))
        s.NumeroFinal = n;
    s.DataInicial = DataDeResposta(o.fBuscaValorOpcio(L("Fecha_Inicial")));
    s.DataFinal = DataDeResposta(o.fBuscaValorOpcio(L("Fecha_Final")));
    const QString fase = TextOpcio(o, "Fase");
    // Exactly one digit is a phase; an empty text or "12" gives -1, the value for no particular
    // phase.
    s.Fase = fase.size() == 1 && fase.at(0).isDigit() ? fase.at(0).digitValue() : -1;
    return s;
}

void PreparaInformeFabricacio(tLLInforme& i)
{
    const tKDExpressionsInformeFabricacio e = ExpressionsInformeFabricacio(SeleccioDeRespostesFabricacio(i.Opcions));
    // The values go in under the same names the condition has in brackets, replacing those of an
    // earlier run.
    for (auto it = e.Valors.constBegin(); it != e.Valors.constEnd(); ++it)
        i.Opcions.fPosaValorOpcio(it.key(), it.value());
    i.Opcions.fPosaValorOpcio(L("Expresion_Where_Fabricacion"), e.Where);
    // A sort a caller put in the options never reaches the statement.
    i.Opcions.fPosaValorOpcio(L("Expresion_Orden_Fabricacion"),
                              e.Ordre.isEmpty() ? L("A.L_SERIE, A.L_NUM_DOC, A.L_CANAL, A.L_LINEA") : e.Ordre);
    // The options are already complete at this point, so a report without an evaluator still gets
    // its filter and sort.
    if (!i.Avaluador)
        return;
    // The lookup by name lets this run again on the same report without registering the function
    // twice.
    if (i.Avaluador->Functions().IndexOf(L("IMPORTE")) < 0) {
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = L("IMPORTE");
        r.InputDataTypes = {};
        r.ResultType = rdtDouble;
        r.Function = {};
        // The member filled has to agree with ResultType: R for the function returning a double
        // here, S for the one returning a string below.
        r.Function.R = FnIMPORTE;
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
    }
    if (i.Avaluador->Functions().IndexOf(L("PRWH_ORDEN_FABRICACION")) < 0) {
        TFunctionRecord r;
        tLLAvaluador::FunctionRecordPredefinit(r);
        r.Name = L("PRWH_ORDEN_FABRICACION");
        r.InputDataTypes = {};
        r.ResultType = rdtString;
        r.Function = {};
        r.Function.S = FnPRWH_ORDEN_FABRICACION;
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
    }
}
