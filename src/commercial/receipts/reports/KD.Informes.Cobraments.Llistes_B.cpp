/*
 * Prepares the receipt listings before they print. Each class turns the user's answers into SQL
 * fragments, stored back among the options, and its Previ gives the report the variables and
 * functions its formats use. The fragments have to be written before the statement is run, because
 * its placeholders are filled from them. Most listings then read the company's tables with the
 * report's own statement; the outstanding position, the bank risk and the replaced unpaid receipts
 * are worked out row by row into a memory table, and the report is pointed at that. Previ passes a
 * component that is not a report and returns false when an answer or a table cannot be used.
 */
#include "KD.Informes.Cobraments.Llistes_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.VariablesDocument.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Defs.SEPA19.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

namespace {

// The option names, field names and SQL given to this helper are plain ASCII, so Latin-1 loses
// nothing; accented texts go straight to TextIdiomaInforme instead.
QString L(const char* t) { return QString::fromLatin1(t); }
// Condition true for every row, written where a filter was left blank so that the statement around
// the placeholder stays valid SQL.
const QString U = QStringLiteral("(1=1)");

// Two values of a one-row statement with bound parameters.
std::pair<QVariant, QVariant> DosValors(tZ72DadesDeThread* t, const QString& sql, const QVariantMap& params)
{
    // Without a thread there is no company connection; the two invalid values read as "no data" in
    // the callers, which then use their default ranges.
    if (t == nullptr)
        return {};
    dal::Query q(t->ConnexioEmpresa(), sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.SetParam(it.key(), it.value());
    // A statement that fails and one without rows give the same invalid pair. MIN and MAX over no
    // rows still return one row, of nulls, so callers have to test the values too.
    if (!q.Open() || q.Eof())
        return {};
    return {q.Value(0), q.Value(1)};
}

// A customer (or agent) answer as a number into the option itself, so its placeholder writes a
// bare number; an empty answer stays empty. False for anything else.
bool NumeroAOpcio(tZ72Opcions& o, const char* nom)
{
    // The text is looked at first to tell a blank answer, which is accepted and left alone, from
    // one that is not a number, which is refused.
    const QString t = TextResposta(o, nom);
    if (t.isEmpty())
        return true;
    qint64 n = 0;
    if (!EnterResposta(o, nom, n))
        return false;
    // The typed text is replaced by the number itself; a text left here would not be written as a
    // bare number in the statement.
    o.fPosaValorOpcio(L(nom), n);
    return true;
}

// Leaves a real date in the option in either case: the answer when it is a valid date, otherwise
// the default. An unreadable date is therefore treated like a blank one and does not stop the
// report.
void PosaData(tZ72Opcions& o, const char* nom, const QDate& parDefecte)
{
    const QDate d = DataRespostaRebuts(o, nom);
    o.fPosaValorOpcio(L(nom), d.isValid() ? d : parDefecte);
}

// Gives null for a component of another kind; each Previ takes that as nothing to prepare and
// returns true.
tLLInforme* ComInforme(tLLComponent& c) { return dynamic_cast<tLLInforme*>(&c); }

// Publishes the "Modalidad" answer to the formats as the variable DR. The result of the read is
// not tested, which is why dr starts at 0.
void VariableDR(tLLInforme& i)
{
    qint64 dr = 0;
    EnterResposta(i.Opcions, "Modalidad", dr, true);
    i.Avaluador->AfegeixVariable(L("DR"), qint32(dr));
}

// The amounts of the report's current row for the advance functions, exact; the report
// functions hand them to the evaluator as its real numbers.
Money ValorFila(void* const* v, int h, const char* camp)
{
    // Outside a running report, without a document or when the row lacks the column, the amount is
    // zero, so a formula using it still gives a value.
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return {};
    tKDFilaAvaluador f(i->Avaluador.get());
    return f.TeCamp(L(camp)) ? VariantAMoneda(f.Valor(L(camp))) : Money();
}
// Both amounts stay in Money until Aplicat has combined them; the change to a floating number
// comes last, so no rounding error enters the calculation.
double FnR_APLICADO(void* const* v, int h)
{
    return tKDCBAN_B::Aplicat(ValorFila(v, h, "R_IMP_REC"), ValorFila(v, h, "R_IMP_COB")).toDouble();
}
double FnR_ANTICIPO(void* const* v, int h) { return ValorFila(v, h, "R_IMP_REC").toDouble(); }
double FnIMP_REC(void* const* v, int h) { return ValorFila(v, h, "R_IMP_REC").toDouble(); }
// Text functions answer through r, which is cleared first so that each early return leaves an
// empty text and not the value of an earlier call.
void FnREM_BCO(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return;
    tKDFilaAvaluador f(i->Avaluador.get());
    r = f.TeCamp(L("R_REM_BCO")) ? f.Valor(L("R_REM_BCO")).toString() : QString();
}
// Puts the state of a bank risk movement into words, in the report's language.
void FnESTADO_RECIBO(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (i == nullptr || i->Document() == nullptr || !i->Avaluador)
        return;
    tKDFilaAvaluador f(i->Avaluador.get());
    // The states are those MovimentsRisc gives and ConstrueixRiscBancari stores in R__STATUS: 0
    // the credit, 1 the due date and 2, which takes the last branch, the end of risk.
    const int estat = f.TeCamp(L("R__STATUS")) ? f.Valor(L("R__STATUS")).toInt() : -1;
    r = estat == 0 ? TextIdiomaInforme(i->NumeroIdioma, 45000, "Abonado")
        : estat == 1 ? TextIdiomaInforme(i->NumeroIdioma, 45001, "Vencido")
                     : TextIdiomaInforme(i->NumeroIdioma, 45002, "Fin de riesgo");
}

// Registers a numeric function on the report's evaluator, with the report as its component.
void FuncioReal(tLLInforme& i, const char* nom, std::vector<TQexDataType> entrades, TQexRealFunction f)
{
    // A name already registered is kept as it is, so preparing the same report twice does not add
    // the function again.
    if (i.Avaluador->Functions().IndexOf(L(nom)) >= 0)
        return;
    TFunctionRecord r;
    // The defaults go in first; the assignments below then replace the fields that matter here.
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(entrades);
    r.ResultType = rdtDouble;
    // The R member goes with rdtDouble, as S goes with rdtString in FuncioText; result type and
    // member have to be changed together.
    r.Function.R = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}
// Text counterpart of FuncioReal: the same check for an existing name, but the result is a string
// handed back by reference.
void FuncioText(tLLInforme& i, const char* nom, std::vector<TQexDataType> entrades, TQexStringFunction f)
{
    if (i.Avaluador->Functions().IndexOf(L(nom)) >= 0)
        return;
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(entrades);
    r.ResultType = rdtString;
    r.Function.S = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

}  // namespace

// Year of the company's I_EJERCIC value. Two digits are placed in this century, so 24 gives 2024
// and 99 gives 2099, while 2023 stays as it is; an empty, non-numeric, zero or negative value
// gives the current year.
int AnyExercici(tZ72DadesDeThread* parThread)
{
    const QString e = ValorEmpresa(parThread, "I_EJERCIC");
    bool ok = false;
    const int n = e.toInt(&ok);
    if (!ok || n <= 0)
        return QDate::currentDate().year();
    return n < 100 ? 2000 + n : n;
}

// --- Pending receipts -------------------------------------------------------------------------------

std::pair<qint64, qint64> tKDCBPC_B::RangFactures(tZ72DadesDeThread* parThread, const QString& parSerie)
{
    // The series travels as a bound parameter, so it needs no quoting here, unlike the fragments
    // of EscriuExpressions, which are text.
    const auto v = DosValors(parThread,
                             L("SELECT MIN(R_NUM_FAC), MAX(R_NUM_FAC) FROM KDREV WHERE (R_REM_BCO <> 'AAAA') AND (R_SERIE = :SERIE)"),
                             {{L("SERIE"), parSerie}});
    // A series without receipts gives a null minimum. The range then opens to 0 and 999999, the
    // same limits EscriuExpressions uses for blank invoice answers.
    if (!v.first.isValid() || v.first.isNull())
        return {0, 999999};
    return {v.first.toLongLong(), v.second.toLongLong()};
}

// Due dates of the receipts still uncollected, for one series or, when it is blank, for all but
// '*'.
std::pair<QDate, QDate> tKDCBPC_B::RangVenciments(tZ72DadesDeThread* parThread, const QString& parSerie)
{
    const QString serie = parSerie.trimmed();
    const QString sql = L("SELECT MIN(R_VEN_REC), MAX(R_VEN_REC) FROM KDREV WHERE (R_REM_BCO <> 'AAAA') AND ")
                        + (serie.isEmpty() ? L("(R_SERIE <> '*')") : L("(R_SERIE = :SERIE)"))
                        + L(" AND (R_IMP_COB = 0) AND (R_REM_BCO >= '0000')");
    // The parameter is added under the same condition that put :SERIE into the statement, so the
    // two agree.
    QVariantMap p;
    if (!serie.isEmpty())
        p.insert(L("SERIE"), serie);
    const auto v = DosValors(parThread, sql, p);
    const QDate a = DataDeValor(v.first), b = DataDeValor(v.second);
    // Testing the minimum is enough, since both values come from the same rows. Without any, the
    // range runs from 1 January of the company's year to the working date.
    if (!a.isValid())
        return {QDate(AnyExercici(parThread), 1, 1), DataTreballRebuts()};
    return {a, b};
}

// Types 2 and 4 have two formats each, chosen by whether a customer or an agent was given; for
// instance type 4 is KDCBPC06 with an agent and KDCBPC08 without. A type outside 0 to 5 falls to
// KDCBPC09.
QString tKDCBPC_B::NomFormat(int parTipus, bool parAmbClient, bool parAmbVenedor)
{
    switch (parTipus) {
    case 0: return L("KDCBPC01");
    case 1: return L("KDCBPC02");
    case 2: return parAmbClient ? L("KDCBPC03") : L("KDCBPC04");
    case 3: return L("KDCBPC05");
    case 4: return parAmbVenedor ? L("KDCBPC06") : L("KDCBPC08");
    case 5: return L("KDCBPC07");
    default: return L("KDCBPC09");
    }
}

// Fragments are written as the answers are read, so a false return can leave some options already
// changed; the caller should not run the statement then.
bool tKDCBPC_B::EscriuExpressions(tZ72Opcions& o)
{
    const QString serie = TextResposta(o, "Serie");
    // A blank series means all of them except '*', the series whose receipts ConstrueixPosicio
    // labels as advances. A typed one goes in as a constant quoted by ConstantSQL.
    o.fPosaValorOpcio(L("Expresion_Serie"), serie.isEmpty() ? L("(R_SERIE <> '*')") : L("(R_SERIE = ") + ConstantSQL(serie) + L(")"));
    // Blank dates become limits far outside real due dates, so the statement can compare with both
    // ends without a special case.
    PosaData(o, "Fecha_Inicial", QDate(1900, 1, 1));
    PosaData(o, "Fecha_Final", QDate(3000, 12, 31));
    qint64 venedor = 0;
    // Blank and wrong are kept apart: no agent gives the neutral condition, while a text that is
    // not a number stops the report. Agent 12 gives (R_NUM_VEN = 12).
    if (!TextResposta(o, "Numero_Vendedor").isEmpty()) {
        if (!EnterResposta(o, "Numero_Vendedor", venedor))
            return false;
        o.fPosaValorOpcio(L("Expresion_Vendedor"), QStringLiteral("(R_NUM_VEN = %1)").arg(venedor));
    } else {
        o.fPosaValorOpcio(L("Expresion_Vendedor"), U);
    }
    if (!NumeroAOpcio(o, "Numero_Cliente"))
        return false;
    qint64 f = 0;
    // f serves both limits, as each condition fills it before its value is taken. Unlike the agent
    // and the customer, an invoice number that cannot be read does not fail but opens the range at
    // that end.
    o.fPosaValorOpcio(L("Factura_Inicial"), EnterResposta(o, "Factura_Inicial", f, true) ? f : 0);
    o.fPosaValorOpcio(L("Factura_Final"), EnterResposta(o, "Factura_Final", f) ? f : 999999);
    o.fPosaValorOpcio(L("Numero_Remesa"), TextResposta(o, "Numero_Remesa"));
    return true;
}

bool tKDCBPC_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    // The fragments come first because the report's statement takes its placeholders from these
    // options; false here stops the printing.
    if (!EscriuExpressions(i->Opcions))
        return false;
    VariableDR(*i);
    i->Avaluador->AfegeixVariable(L("Canal"), L("C"));
    RegistraFuncionsComercials(*i, true, false);
    return true;
}

// --- Advances -------------------------------------------------------------------------------------

QString tKDCBAN_B::NomFormat(bool parAmbClient, int parModalitat)
{
    // The modality picks the tens and the customer the units: a customer with modality 1 gives
    // KDCBAN11, no customer with another modality gives KDCBAN02.
    if (parAmbClient)
        return parModalitat == 1 ? L("KDCBAN11") : L("KDCBAN01");
    return parModalitat == 1 ? L("KDCBAN12") : L("KDCBAN02");
}

bool tKDCBAN_B::EscriuExpressions(tZ72Opcions& o)
{
    if (!NumeroAOpcio(o, "Numero_Cliente"))
        return false;
    qint64 c = 0;
    // NumeroAOpcio has already refused anything that is not a number, so a failed read at this
    // point means a blank answer and no filter.
    o.fPosaValorOpcio(L("Expresion_Cliente"),
                      EnterResposta(o, "Numero_Cliente", c) ? QStringLiteral("(R_NUM_CLI = %1)").arg(c) : U);
    return true;
}

bool tKDCBAN_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    if (!EscriuExpressions(i->Opcions))
        return false;
    VariableDR(*i);
    // Both functions are declared without arguments, because they take their amounts from the
    // current row through ValorFila.
    FuncioReal(*i, "R_APLICADO", {}, FnR_APLICADO);
    FuncioReal(*i, "R_ANTICIPO", {}, FnR_ANTICIPO);
    return true;
}

// --- Remittance listing -----------------------------------------------------------------------------

QString tKDCBLR_B::PrimeraRemesa(tZ72DadesDeThread* parThread)
{
    if (parThread == nullptr)
        return L("0");
    dal::Query q(parThread->ConnexioEmpresa(), L("SELECT R_REM_BCO FROM KDREV WHERE (R_REM_BCO <> '') ORDER BY R_REM_BCO"));
    // A failed read and a table without remittances both give "0", so the caller has a text to
    // show in each case.
    if (!q.Open() || q.Eof())
        return L("0");
    // The statement is sorted by code, so the first row holds the lowest one; the rest of the rows
    // are not fetched here.
    return q.Value(0).toString().trimmed();
}

std::pair<QDate, QDate> tKDCBLR_B::RangVenciments(tZ72DadesDeThread* parThread, const QString& parRemesa)
{
    // Limited to receipts with an amount and nothing collected yet, so a fully collected
    // remittance has no dates and takes the default below.
    const auto v = DosValors(parThread,
                             L("SELECT MIN(R_VEN_REC), MAX(R_VEN_REC) FROM KDREV WHERE (R_REM_BCO = :REMESA) AND (R_IMP_REC <> 0) "
                               "AND (R_IMP_COB = 0)"),
                             {{L("REMESA"), parRemesa.trimmed()}});
    const QDate a = DataDeValor(v.first), b = DataDeValor(v.second);
    // The default is the company's whole year, whereas the range for pending receipts ends at the
    // working date.
    if (!a.isValid()) {
        const int any = AnyExercici(parThread);
        return {QDate(any, 1, 1), QDate(any, 12, 31)};
    }
    return {a, b};
}

// Nothing here can be refused: the remittance stays a text and bad dates take the wide limits.
// That is why Previ does not test the result.
bool tKDCBLR_B::EscriuExpressions(tZ72Opcions& o)
{
    o.fPosaValorOpcio(L("Numero_Remesa"), TextResposta(o, "Numero_Remesa"));
    PosaData(o, "Vencimiento_Inicial", QDate(1900, 1, 1));
    PosaData(o, "Vencimiento_Final", QDate(3000, 12, 31));
    return true;
}

bool tKDCBLR_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    EscriuExpressions(i->Opcions);
    VariableDR(*i);
    // The remittance name function is registered on its own; the commercial functions that the
    // pending listing adds are not part of this one.
    RegistraFuncioNOM_REM_CB(*i);
    return true;
}

// --- Risk ----------------------------------------------------------------------------------------------

QString tKDCBRI_B::NomFormat(int parTipus, int parModalitat)
{
    // Types 0 to 2 have a fixed format; any other type depends on the modality, KDCBRI05 for
    // modality 1 and KDCBRI04 otherwise.
    switch (parTipus) {
    case 0: return L("KDCBRI01");
    case 1: return L("KDCBRI02");
    case 2: return L("KDCBRI03");
    default: return parModalitat == 1 ? L("KDCBRI05") : L("KDCBRI04");
    }
}

// Movements of one receipt up to the reference date, the amount passing from one column to the
// next. With 100 collected, credit on 1 May, due date 15 June, end of risk 25 June, reference 30
// June and modality 1, the rows are E 100; E -100 with P 100; P -100 with C 100. The columns then
// add up to 0, 0 and 100.
QList<tKDMovimentRisc> tKDCBRI_B::MovimentsRisc(const QDate& parRef, const QDate& parAbonament, const QDate& parVenciment,
                                                const QDate& parFiRisc, Money parCobrat, bool parModalitat1)
{
    QList<tKDMovimentRisc> r;
    // A receipt without a credit date counts as credited on its due date, which leads to the
    // single entry of the equal-dates branch.
    const QDate abo = parAbonament.isValid() ? parAbonament : parVenciment;
    // Not yet credited at the reference date: the receipt gives no movement at all.
    if (abo > parRef)
        return r;
    if (abo != parVenciment) {
        r << tKDMovimentRisc{0, abo, parCobrat, {}, {}};
        // The negative amount cancels the credit entry in the first column while the second
        // receives it. A due date after the reference leaves the amount where it was.
        if (parVenciment <= parRef && parModalitat1)
            r << tKDMovimentRisc{1, parVenciment, -parCobrat, parCobrat, {}};
    } else {
        // Credit and due date fall together, so the amount enters the second column directly, with
        // nothing to cancel in the first.
        r << tKDMovimentRisc{1, parVenciment, {}, parCobrat, {}};
    }
    // Tested apart from the branches above: once the risk has ended, the amount leaves the second
    // column for the third.
    if (parFiRisc.isValid() && parFiRisc <= parRef)
        r << tKDMovimentRisc{2, parFiRisc, {}, -parCobrat, parCobrat};
    return r;
}

QString tKDCBRI_B::CodiBanc(const QString& parResposta)
{
    // Exactly two characters come out: "7" gives "07", "123" gives "12" and a blank answer gives
    // "00".
    return parResposta.trimmed().rightJustified(2, u'0').left(2);
}

bool tKDCBRI_B::EscriuExpressions(tZ72Opcions& o)
{
    qint64 tipus = 0;
    EnterResposta(o, "Tipo", tipus, true);
    // The answers used depend on the type of report, so options belonging to another type are left
    // untouched.
    if (tipus == 0) {
        qint64 venedor = 0;
        if (!TextResposta(o, "Numero_Vendedor").isEmpty() && !EnterResposta(o, "Numero_Vendedor", venedor))
            return false;
        o.fPosaValorOpcio(L("Expresion_Vendedor"),
                          TextResposta(o, "Numero_Vendedor").isEmpty() ? U : QStringLiteral("(C_NUM_VEN = %1)").arg(venedor));
        const QVariant rv = o.fBuscaValorOpcio(L("Riesgo"));
        // The limit may already be held as Money, and is then used without passing through text;
        // any other kind of value is read from its text.
        const Money risc = rv.metaType() == QMetaType::fromType<Money>() ? rv.value<Money>()
                                                                         : TextAMonedaSenseMilers(rv.toString().trimmed());
        // With a limit, customers whose C_RIESGO exceeds it are listed. With zero or blank, each
        // customer is compared with its own C_CRED_CON, and those without a positive one are left
        // out. The amount is written with a decimal point, since a comma would break the SQL.
        o.fPosaValorOpcio(L("Expresion_Riesgo"),
                          risc.toDouble() != 0
                              ? L("(C_NUMERO > 0) AND (C_RIESGO > ") + MonedaATextAmbPunt(risc) + L(")")
                              : L("(C_NUMERO > 0) AND (C_RIESGO > C_CRED_CON) AND (C_CRED_CON > 0)"));
    } else if (tipus == 1) {
        if (!NumeroAOpcio(o, "Numero_Cliente") || !NumeroAOpcio(o, "Numero_Proveedor"))
            return false;
        // The position is fixed at the working date, whatever date the options held before.
        o.fPosaValorOpcio(L("Fecha"), DataTreballRebuts());
    } else {
        // The reference date and the two-character bank code are stored back here; Previ and
        // ConstrueixRiscBancari read the date again from the option, so this has to run before
        // them.
        PosaData(o, "Fecha", DataTreballRebuts());
        o.fPosaValorOpcio(L("Numero_Banco"), CodiBanc(TextResposta(o, "Numero_Banco")));
    }
    return true;
}

namespace {

// The outstanding position of a customer: one row per document (its lines summed) or receipt.
bool ConstrueixPosicio(tLLInforme& i)
{
    std::unique_ptr<dal::Transaction> tr;
    if (i.ConnexioSQL == nullptr || !i.ConnexioSQL->Connected())
        return false;
    dal::TransactionOptions to;
    // The transaction covers reading alone, so it can end with a rollback without losing anything.
    to.readOnly = true;
    tr = std::make_unique<dal::Transaction>(*i.ConnexioSQL, to);
    if (!tr->Start())
        return false;
    // The placeholders are filled from the options at this moment, which requires
    // EscriuExpressions to have run.
    dal::Query q(*i.ConnexioSQL, SQLInformeSubstituida(i, i.SQL), tr.get());
    if (!q.Open()) {
        i.RegistraErrorFormula(i, q.LastError().message);
        return false;
    }
    // A supplier answer, even next to a customer one, turns the whole table into a supplier
    // position: column names, amounts paid and receipt numbers follow it.
    const bool proveidor = !TextResposta(i.Opcions, "Numero_Proveedor").isEmpty();
    tZ72DefTaula d;
    d.Nom = L("KDTEM");
    tZ72DefinicioCamps& c = d.DefCamps;
    c.Add(L("ID"), tNumeric, tcNormal, 12, 0, d_Total);
    c.Add(L("TIPO_DOC"), tCaracter, tcNormal, 15, 0, d_Total);
    c.Add(L("SERI_DOC"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("NUME_DOC"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(L("NUME_RECEP"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(L("FECH_DOC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("FECH_RECEP"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("IMPO_DOC"), tMoneda, tcNormal, 13, 2, d_Total);
    // This column and the next three change name with the party but keep positions 8 to 11, and
    // the rows are filled by those positions. A column inserted before them would move the numbers
    // used further down.
    c.Add(L(proveidor ? "NUM_PRO" : "NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L(proveidor ? "NOM_PRO" : "NOM_CLI"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(L(proveidor ? "P_NUMERO" : "C_NUMERO"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L(proveidor ? "L_NUM_PRO" : "L_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("L_CANTIDAD"), tNumeric, tcNormal, 11, 3, d_Total);
    c.Add(L("L_P_UNIT"), tMoneda, tcNormal, 12, 4, d_Total);
    c.Add(L("L_DTO"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(L("L_DTO_GEN"), tNumeric, tcNormal, 4, 1, d_Total);
    c.Add(L("L_IMPORTE"), tMoneda, tcNormal, 12, 4, d_Total);
    c.Add(L("L_CANAL"), tCaracter, tcNormal, 2, 0, d_Total);
    c.Add(L("L_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("L_NUM_DOC"), tCaracter, tcNormal, 25, 0, d_Total);
    c.Add(L("L_TIPO_IVA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(L("L_DTO_PP"), tNumeric, tcNormal, 5, 2, d_Total);
    c.Add(L("L_IMP_COM"), tMoneda, tcNormal, 11, 2, d_Total);
    c.Add(L("L_IMP_BEN"), tMoneda, tcNormal, 11, 2, d_Total);
    // Number of fixed columns, 24 here. The columns of the statement start at this index, which is
    // how the copy at the end of each row tells them apart.
    const int model = c.Count();
    AfegeixCampsDeDataSet(c, q, true);
    d.TitolFitxeriCamps = model;
    // The table is not released in this function, as the report goes on reading it after the
    // return.
    MemoryTable* t = CreaTaulaTreball(i, d);
    if (t == nullptr)
        return false;
    // The rows are read first and the reading transaction ended: the document totals below read
    // the parties and VAT rates on the same connection, which some engines allow only one
    // transaction at a time.
    QStringList noms;
    // Names are kept in upper case so that lookups with the literals below work whatever case the
    // database returns.
    for (int k = 0; k < q.FieldCount(); ++k)
        noms << q.FieldName(k).toUpper();
    QList<QVariantMap> files;
    // Each row is kept twice: by name with its raw values for the calculation, and by position,
    // already converted, for copying into the table.
    QList<QVariantList> valorsFiles;
    while (!q.Eof()) {
        QVariantMap fila;
        QVariantList valors;
        for (int k = 0; k < noms.size(); ++k) {
            fila.insert(noms.at(k), q.Value(k));
            valors << ValorPerTaula(q.Value(k));
        }
        files << fila;
        valorsFiles << valors;
        q.Next();
    }
    // Taken before the query is closed. The loop can also end because a fetch failed, and a
    // partial position must not be printed as if complete.
    const bool error = q.LastError().isError();
    q.Close();
    tr->Rollback();
    if (error)
        return false;
    qsizetype pos = 0;
    auto eof = [&] { return pos >= files.size(); };
    // Reads the row at pos when called, not when defined; values needed from a row have to be
    // taken before pos moves on.
    auto v = [&](const char* n) { return ValorPerTaula(files.at(pos).value(L(n))); };
    // True when the column exists in the statement and holds something other than null or blanks;
    // statements without supplier columns therefore pass through the same code.
    auto te = [&](const char* n) { return noms.contains(L(n)) && !files.at(pos).value(L(n)).isNull() && !v(n).toString().trimmed().isEmpty(); };
    auto text = [&](int id, const char* r) { return TextIdiomaInforme(0, id, r); };
    // The document totals of the commercial calculation, kept apart from the report's own variables.
    tKDVECLVariables totals;
    // Each turn uses up at least one row: one receipt, one whole document or one row of another
    // kind. That is what makes the loop end.
    while (!eof()) {
        const QString taula = v("TAULA").toString().trimmed();
        const QString canal = v("L_CANAL").toString().trimmed();
        const QString serie = v("L_SERIE").toString().trimmed();
        // For these channels the document number comes from NUM_FAC and for the others from
        // NUMERO. The grouping below compares numbers by the same choice, so the two expressions
        // have to stay alike.
        const bool numFac = canal == QLatin1String("C1") || canal == QLatin1String("C2") || canal == QLatin1String("P2");
        QString numero = (numFac ? v("NUM_FAC") : v("NUMERO")).toString().trimmed();
        QVariant part;
        QString nom;
        // The supplier is preferred, then L_NUM_PCL, then L_NUM_CLI; the last two both take their
        // name from C_EMPRESA.
        if (te("L_NUM_PRO")) {
            part = v("L_NUM_PRO");
            nom = v("P_EMPRESA").toString();
        } else if (te("L_NUM_PCL")) {
            part = v("L_NUM_PCL");
            nom = v("C_EMPRESA").toString();
        } else {
            part = v("L_NUM_CLI");
            nom = v("C_EMPRESA").toString();
        }
        // Copied now because a document's lines move pos to the row after it, where v would
        // already read the next document or pass the end.
        const QVariant numeroRecep = v("NUMERO"), dataDoc = v("L_FECH_DOC");
        QString tipus, seriDoc;
        QDate data;
        Money import;
        // For a document this is its first line, whose values stand for the whole group in the
        // columns taken from the statement.
        const QVariantList valorsFila = valorsFiles.at(pos);
        if (taula == QLatin1String("R")) {
            // Receipts choose their number by party and not by channel: NUM_FAC for a supplier,
            // NUMERO for a customer.
            numero = (proveidor ? v("NUM_FAC") : v("NUMERO")).toString().trimmed();
            if (te("L_NUM_PRO")) {
                part = v("L_NUM_PRO");
                nom = v("P_EMPRESA").toString();
            } else {
                part = v("L_NUM_CLI");
                nom = v("C_EMPRESA").toString();
            }
            const Money rec = VariantAMoneda(v("R_IMP_REC"));
            const Money cob = VariantAMoneda(proveidor ? v("R_IMP_PAG") : v("R_IMP_COB"));
            // An advance with its own amount lowers what is owed: 100 collected enters as -100.
            // Once that amount is zero, the next branch shows the collected part as applied, with
            // a positive sign.
            if (serie == QLatin1String("*") && !rec.isZero()) {
                tipus = text(48826, "Anticipo");
                data = DataDeValor(v("R_VEN_REC"));
                import = -cob;
            } else if (serie == QLatin1String("*")) {
                tipus = text(48827, "Anticipo aplic.");
                data = DataDeValor(v("R_VEN_REC"));
                import = cob;
            } else if (cob.isZero()) {
                // Nothing has been collected, so the full amount of the receipt is outstanding on
                // its due date.
                tipus = text(48824, "Recibo pendiente");
                data = DataDeValor(v("R_VEN_REC"));
                import = rec;
            } else if (!proveidor) {
                // A collected customer receipt is shown with the collected amount and dated by
                // R_FECH_RGO instead of its due date.
                tipus = text(48823, "Recibo cobrado");
                data = DataDeValor(v("R_FECH_RGO"));
                import = cob;
            }
            seriDoc = serie == QLatin1String("*") ? QString() : serie;
            ++pos;
        } else if (taula == QLatin1String("L")) {
            // The lines of one document are consecutive: the document's total (VAT, equivalence
            // surcharge, withholding and discounts as the document's own totals give them) is
            // built from them with the commercial calculation.
            const QString numeroDoc = numero;
            // Clears the sums of the previous document; without this each total would include
            // those before it.
            totals.fInicialitzaValors(true);
            // The end of the rows is tested first, since v may not be called beyond the last one.
            // The first line matches its own key, so at least one line is added.
            while (!eof() && v("TAULA").toString().trimmed() == taula && v("L_CANAL").toString().trimmed() == canal
                   && v("L_SERIE").toString().trimmed() == serie
                   && (numFac ? v("NUM_FAC") : v("NUMERO")).toString().trimmed() == numeroDoc) {
                const tKDFilaValors fila(files.at(pos));
                totals.fSumaParcial(i, &fila, false);
                ++pos;
            }
            // Closes the document after its last line; the total is read from Acumulats once this
            // has run.
            totals.fSumaAcumulats(i, serie);
            import = totals.Acumulats.Total;
            // The digit of the channel gives the kind for customers and suppliers alike: 1 an
            // order, 2 a delivery note, and any other channel a plain document.
            tipus = canal == QLatin1String("C1") || canal == QLatin1String("P1")   ? text(48822, "Pedido")
                    : canal == QLatin1String("C2") || canal == QLatin1String("P2") ? text(48821, "Albarán")
                                                                                    : text(48820, "Documento");
            data = DataDeValor(dataDoc);
            seriDoc = serie == QLatin1String("_") ? serie : QString();
        } else {
            // Rows of any other kind are not printed, but pos still has to move or the loop would
            // stay on them.
            ++pos;
            continue;
        }
        if (!t->Append())
            return false;
        t->SetValue(L("TIPO_DOC"), tipus);
        t->SetValue(L("SERI_DOC"), seriDoc);
        t->SetValue(L("NUME_DOC"), numero);
        // Passing through a number drops leading zeros and blanks: "000123" is stored as "123".
        t->SetValue(L("NUME_RECEP"), QString::number(numeroRecep.toLongLong()));
        // A missing date is stored as null, which the date columns were declared to accept,
        // instead of an invalid date.
        t->SetValue(L("FECH_DOC"), DataDeValor(dataDoc).isValid() ? QVariant(DataDeValor(dataDoc)) : QVariant());
        t->SetValue(L("FECH_RECEP"), data.isValid() ? QVariant(data) : QVariant());
        t->SetValue(L("IMPO_DOC"), QVariant::fromValue(import));
        // The party columns (customer or supplier): number, name, number, number.
        t->SetValue(8, part);
        t->SetValue(9, nom.trimmed());
        t->SetValue(10, part);
        t->SetValue(11, part);
        t->SetValue(L("L_CANAL"), canal);
        t->SetValue(L("L_SERIE"), serie);
        t->SetValue(L("L_NUM_DOC"), numero);
        // Just the columns from index 24 on are copied. A statement column with the name of a
        // fixed one, such as L_CANAL, finds the lower index and leaves the value set above; a name
        // that is not found is skipped too.
        for (int k = 0; k < noms.size() && k < valorsFila.size(); ++k) {
            const int col = t->FieldIndex(noms.at(k));
            if (col >= model && valorsFila.at(k).isValid())
                t->SetValue(col, valorsFila.at(k));
        }
        if (!t->Post()) {
            i.RegistraErrorFormula(i, t->LastError().message);
            return false;
        }
    }
    // From here the report reads the finished table in place of the company's database.
    LlegeixDeTaulaTreball(i, *t);
    return true;
}

// The bank risk of remitted receipts at the reference date.
bool ConstrueixRiscBancari(tLLInforme& i)
{
    if (i.ConnexioSQL == nullptr || !i.ConnexioSQL->Connected())
        return false;
    // EscriuExpressions has stored a valid date here, the working date when none was typed.
    const QDate ref = DataRespostaRebuts(i.Opcions, "Fecha");
    qint64 mod = 0;
    EnterResposta(i.Opcions, "Modalidad", mod, true);
    dal::TransactionOptions to;
    to.readOnly = true;
    dal::Transaction tr(*i.ConnexioSQL, to);
    if (!tr.Start())
        return false;
    // The bank is the first two characters of the remittance code, so bank "07" takes remittance
    // "0712". Receipts without an end-of-risk date or with nothing collected carry no movement and
    // are left out.
    dal::Query q(*i.ConnexioSQL,
                 L("SELECT R_FECH_ABO, R_VEN_REC, R_FECH_RGO, R_REM_BCO, R_LINEA, R_NUM_CLI, C_EMPRESA, R_IMP_COB FROM KDREV "
                   "LEFT JOIN KDCLI ON (KDCLI.C_NUMERO = KDREV.R_NUM_CLI) WHERE ({SUBSTRING(R_REM_BCO, 1, 2)} = :BANC) AND "
                   "(R_FECH_RGO IS NOT NULL) AND (R_IMP_COB > 0) ORDER BY R_REM_BCO, R_VEN_REC, R_NUM_CLI, R_LINEA"),
                 &tr);
    // The stored option has already been through CodiBanc; doing it again changes nothing, as a
    // two-character code comes back the same.
    q.SetParam(L("BANC"), tKDCBRI_B::CodiBanc(TextResposta(i.Opcions, "Numero_Banco")));
    if (!q.Open()) {
        i.RegistraErrorFormula(i, q.LastError().message);
        return false;
    }
    tZ72DefTaula d;
    d.Nom = L("KDTEMP");
    tZ72DefinicioCamps& c = d.DefCamps;
    c.Add(L("ID"), tNumeric, tcNormal, 12, 0, d_Total);
    c.Add(L("F_CANAL"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("R_FECH_ABO"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("R_VEN_REC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("R_FECH_RGO"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("R_REM_BCO"), tCaracter, tcNormal, 4, 0, d_Total);
    c.Add(L("R_LINEA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(L("R_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_NOM_CLI"), tCaracter, tcNormal, 30, 0, d_Total);
    // From this column on, the fields describe the movement and not the receipt: its state, its
    // date for sorting and the three amounts.
    c.Add(L("R__STATUS"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(L("R__F_ORDEN"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("R__IMP_E"), tMoneda, tcNormal, 12, 4, d_Total);
    c.Add(L("R__IMP_P"), tMoneda, tcNormal, 12, 4, d_Total);
    c.Add(L("R__IMP_C"), tMoneda, tcNormal, 12, 4, d_Total);
    MemoryTable* t = CreaTaulaTreball(i, d);
    if (t == nullptr)
        return false;
    // The values are read by position, so the order of the SELECT list and these indexes go
    // together. One receipt gives from zero to three rows.
    for (; !q.Eof(); q.Next()) {
        const QDate abo = DataDeValor(q.Value(0)), ven = DataDeValor(q.Value(1)), rgo = DataDeValor(q.Value(2));
        for (const tKDMovimentRisc& m : tKDCBRI_B::MovimentsRisc(ref, abo, ven, rgo, VariantAMoneda(q.Value(7)), mod == 1)) {
            if (!t->Append())
                return false;
            t->SetValue(L("F_CANAL"), L("C"));
            t->SetValue(L("R_FECH_ABO"), abo.isValid() ? QVariant(abo) : QVariant());
            t->SetValue(L("R_VEN_REC"), ven.isValid() ? QVariant(ven) : QVariant());
            t->SetValue(L("R_FECH_RGO"), rgo.isValid() ? QVariant(rgo) : QVariant());
            t->SetValue(L("R_REM_BCO"), ValorPerTaula(q.Value(3)));
            t->SetValue(L("R_LINEA"), q.Value(4));
            t->SetValue(L("R_NUM_CLI"), q.Value(5));
            t->SetValue(L("R_NOM_CLI"), ValorPerTaula(q.Value(6)));
            t->SetValue(L("R__STATUS"), m.Estat);
            // The date of the movement itself, which differs between the rows of one receipt and
            // places each of them in the chronological listing.
            t->SetValue(L("R__F_ORDEN"), m.Data);
            t->SetValue(L("R__IMP_E"), QVariant::fromValue(m.E));
            t->SetValue(L("R__IMP_P"), QVariant::fromValue(m.P));
            t->SetValue(L("R__IMP_C"), QVariant::fromValue(m.C));
            if (!t->Post())
                return false;
        }
    }
    // Taken before closing, so a read broken off half way gives no report instead of one with
    // movements missing.
    const bool error = q.LastError().isError();
    q.Close();
    tr.Rollback();
    if (error)
        return false;
    // The format reads KDTEMP (its own statement over it, in order of movement).
    i.ConnexioSQL = &t->Connection().Connection();
    // The report now stands on the memory table's connection. The thread and the bound parameters
    // belonged to the former statement and are dropped with it, which is why this comes after the
    // company query is closed.
    i.ThreadZ72Ptr = nullptr;
    i.ParametresSQL.clear();
    // A format with its own statement over KDTEMP keeps it. Otherwise the default sorts by
    // movement date, with rowid keeping movements of the same day in the order they were added.
    if (!i.SQL.contains(QLatin1String("KDTEMP"), Qt::CaseInsensitive))
        i.SQL = L("SELECT * FROM KDTEMP ORDER BY R__F_ORDEN, rowid");
    return true;
}

}  // namespace

bool tKDCBRI_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    if (!EscriuExpressions(i->Opcions))
        return false;
    qint64 tipus = 0;
    EnterResposta(i->Opcions, "Tipo", tipus, true);
    if (tipus == 1) {
        // The supplier answer decides the name of this variable, just as it decides the party
        // columns in ConstrueixPosicio.
        i->Avaluador->AfegeixVariable(TextResposta(i->Opcions, "Numero_Proveedor").isEmpty() ? L("PRWHKDCBRI_DOC") : L("PRWHKDPARI_DOC"),
                                      QString());
        return ConstrueixPosicio(*i);
    }
    if (tipus >= 2) {
        // The date is handed over as text for printing: 5 March 2024 becomes "05/03/24".
        i->Avaluador->AfegeixVariable(L("FECHA_REF"), DataRespostaRebuts(i->Opcions, "Fecha").toString(QStringLiteral("dd/MM/yy")));
        RegistraFuncioNOM_REM_CB(*i);
        // Type 3 alone needs the movement table; the other types from 2 up print from the report's
        // own statement with the variable and function registered above.
        if (tipus == 3) {
            // The date as a count of days from 30 December 1899, the form in which report formulas
            // can subtract dates: 1 January 2000 is 36526.
            i->Avaluador->AfegeixVariable(L("FECHA_ACTUAL"), double(QDate(1899, 12, 30).daysTo(DataTreballRebuts())));
            FuncioText(*i, "ESTADO_RECIBO", {rdtString}, FnESTADO_RECIBO);
            return ConstrueixRiscBancari(*i);
        }
    }
    return true;
}

// --- Statements ------------------------------------------------------------------------------------

QString tKDCBRE_B::AfegeixIdiomaASQL(const QString& parSQL)
{
    // A statement that already has the language column is returned as it is, so applying this
    // twice does not add it twice.
    if (parSQL.contains(QLatin1String("KDCLI.C_IDIOMA")))
        return parSQL;
    QString s = parSQL;
    // Each occurrence followed by a comma is extended, so a grouping list that names the customer
    // number in the same way gains the column along with the select list. A statement without that
    // exact text stays unchanged.
    s.replace(QLatin1String("KDCLI.C_NUMERO,"), QLatin1String("KDCLI.C_NUMERO, KDCLI.C_IDIOMA,"));
    return s;
}

bool tKDCBRE_B::EscriuExpressions(tZ72Opcions& o)
{
    qint64 c = 0;
    if (!TextResposta(o, "Numero_Cliente").isEmpty() && !EnterResposta(o, "Numero_Cliente", c))
        return false;
    // Without a customer, receipts with customer number 0 are left out; customer 25 gives
    // (R_NUM_CLI=25).
    o.fPosaValorOpcio(L("Expresion_Cliente"),
                      TextResposta(o, "Numero_Cliente").isEmpty() ? L("(R_NUM_CLI <> 0)") : QStringLiteral("(R_NUM_CLI=%1)").arg(c));
    PosaData(o, "Fecha_Limite", DataTreballRebuts());
    return true;
}

bool tKDCBRE_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    if (!EscriuExpressions(i->Opcions))
        return false;
    i->Avaluador->AfegeixVariable(L("NOMBRE_EMPRESA"), ValorEmpresa(ThreadInforme(*i), "I_EMPRESA"));
    RegistraFuncionsComercials(*i, true, false);
    // The language column goes into the statement before the per-record language is installed, so
    // that each record brings the language of its customer.
    i->SQL = AfegeixIdiomaASQL(i->SQL);
    InstallaIdiomaPerRegistre(*i);
    return true;
}

// --- Unpaid receipts ---------------------------------------------------------------------------------

bool tKDCBIM_B::EscriuExpressions(tZ72Opcions& o)
{
    // Type 1 filters the receipt columns and the other types the invoice columns. The names differ
    // in the prefix alone, so customer 25 gives (R_NUM_CLI=25) or (F_NUM_CLI=25).
    const QString prefix = TextResposta(o, "Tipo") == QLatin1String("1") ? L("R_") : L("F_");
    const QString serie = TextResposta(o, "Serie");
    o.fPosaValorOpcio(L("Expresion_Serie"), serie.isEmpty() ? L("(") + prefix + L("SERIE<>'*')")
                                                            : L("(") + prefix + L("SERIE=") + ConstantSQL(serie) + L(")"));
    qint64 c = 0;
    if (!TextResposta(o, "Numero_Cliente").isEmpty() && !EnterResposta(o, "Numero_Cliente", c))
        return false;
    o.fPosaValorOpcio(L("Expresion_Cliente"), TextResposta(o, "Numero_Cliente").isEmpty()
                                                  ? U
                                                  : L("(") + prefix + QStringLiteral("NUM_CLI=%1)").arg(c));
    o.fPosaValorOpcio(L("NSERIE"), L("_"));
    return true;
}

namespace {

// The receipts that replaced unpaid ones: after each unpaid receipt, the first of the next two
// receipts of its invoice whose amount covers it and that is not collected.
bool ConstrueixImpagats(tLLInforme& i)
{
    if (i.ConnexioSQL == nullptr || !i.ConnexioSQL->Connected())
        return false;
    // The counter for the ID column lives in the report's receipt variables and not in this
    // function.
    tKDCBREVariables& vars = VariablesRebuts(i);
    dal::TransactionOptions to;
    to.readOnly = true;
    dal::Transaction tr(*i.ConnexioSQL, to);
    if (!tr.Start())
        return false;
    // The order matters: receipts of one invoice have to be consecutive and in line order, because
    // a replacement is looked for in the rows that follow the unpaid one.
    dal::Query q(*i.ConnexioSQL,
                 SQLInformeSubstituida(i, L("SELECT R_LINEA, R_SERIE, R_NUM_FAC, R_FECH_FAC, R_NUM_CLI, R_NOM_CLI, R_IBAN_BCO, "
                                            "R_BIC_BCO, R_IMP_REC, R_IMP_COB, R_IMPAGADO, R_VEN_REC, 'C' AS F_CANAL FROM KDREV WHERE "
                                            "[Expresion_Serie] AND [Expresion_Cliente] ORDER BY R_SERIE, R_NUM_FAC, R_FECH_FAC, R_LINEA")),
                 &tr);
    if (!q.Open()) {
        i.RegistraErrorFormula(i, q.LastError().message);
        return false;
    }
    tZ72DefTaula d;
    d.Nom = L("KDTEM");
    tZ72DefinicioCamps& c = d.DefCamps;
    c.Add(L("ID"), tNumeric, tcNormal, 12, 0, d_Total);
    c.Add(L("R_LINEA"), tNumeric, tcNormal, 2, 0, d_Total);
    c.Add(L("R_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("R_NUM_FAC"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_FECH_FAC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("R_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_NOM_CLI"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(L("R_IBAN_BCO"), tCaracter, tcNormal, 34, 0, d_Total);
    c.Add(L("R_BIC_BCO"), tCaracter, tcNormal, 11, 0, d_Total);
    c.Add(L("R_IMP_REC"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(L("F_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("F_FACTURA"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("F_CANAL"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("C_NUMERO"), tNumeric, tcNormal, 6, 0, d_Total);
    // The columns the unpaid formats print under the invoice's names.
    c.Add(L("F_NUM_FAC"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("F_FECH_FAC"), tData, tcAdmetNull, 8, 0, d_Total);
    c.Add(L("F_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("F_NOM_CLPR"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(L("R_VEN_REC"), tData, tcAdmetNull, 8, 0, d_Total);
    MemoryTable* t = CreaTaulaTreball(i, d);
    if (t == nullptr)
        return false;
    auto v = [&](const char* n) { return ValorPerTaula(q.Value(L(n))); };
    while (!q.Eof()) {
        // Search starts only from a receipt marked S, compared without regard to case or blanks;
        // the others are passed over.
        if (v("R_IMPAGADO").toString().trimmed().toUpper() != QLatin1String("S")) {
            q.Next();
            continue;
        }
        // Amount, series and invoice are copied before moving on, since v reads whatever row the
        // query stands on.
        const Money import = VariantAMoneda(v("R_IMP_REC"));
        const QString serie = v("R_SERIE").toString(), factura = v("R_NUM_FAC").toString();
        q.Next();
        bool trobat = false;
        // With an unpaid receipt of 100 followed by one of 60 and one of 100, both uncollected,
        // the first is too small and the second is taken. The search stops at two receipts, at
        // another invoice or at the end.
        for (int mirats = 0; mirats < 2 && !q.Eof() && v("R_SERIE").toString() == serie && v("R_NUM_FAC").toString() == factura;
             ++mirats) {
            if (VariantAMoneda(v("R_IMP_REC")) >= import && VariantAMoneda(v("R_IMP_COB")).isZero()) {
                trobat = true;
                break;
            }
            // The second receipt that does not qualify is not passed, so the outer loop still
            // looks at it as a possible unpaid one.
            if (mirats == 1)
                break;
            q.Next();
        }
        // The query has already moved past the unpaid receipt, so going round again does not
        // repeat it.
        if (!trobat)
            continue;
        if (!t->Append())
            return false;
        t->SetValue(L("ID"), qint64(++vars.ContadorID));
        // The query stands on the replacing receipt, so the row printed is that one and not the
        // unpaid receipt that led to it.
        for (const char* n : {"R_LINEA", "R_SERIE", "R_NUM_FAC", "R_FECH_FAC", "R_NUM_CLI", "R_NOM_CLI", "R_IBAN_BCO", "R_BIC_BCO",
                              "R_IMP_REC", "F_CANAL", "R_VEN_REC"})
            t->SetValue(L(n), v(n));
        // The same values are repeated under the invoice names because the formats print either
        // set.
        t->SetValue(L("F_SERIE"), v("R_SERIE"));
        t->SetValue(L("F_FACTURA"), v("R_NUM_FAC"));
        t->SetValue(L("F_NUM_FAC"), v("R_NUM_FAC"));
        t->SetValue(L("F_FECH_FAC"), v("R_FECH_FAC"));
        t->SetValue(L("C_NUMERO"), v("R_NUM_CLI"));
        t->SetValue(L("F_NUM_CLI"), v("R_NUM_CLI"));
        t->SetValue(L("F_NOM_CLPR"), v("R_NOM_CLI"));
        if (!t->Post()) {
            i.RegistraErrorFormula(i, t->LastError().message);
            return false;
        }
        // The replacing receipt is not passed: it may be unpaid in its turn.
    }
    const bool error = q.LastError().isError();
    q.Close();
    tr.Rollback();
    if (error)
        return false;
    LlegeixDeTaulaTreball(i, *t);
    return true;
}

}  // namespace

bool tKDCBIM_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    if (!EscriuExpressions(i->Opcions))
        return false;
    VariableDR(*i);
    // The other types print from the report's own statement with the commercial functions; type 1
    // replaces it with the table built below.
    if (TextResposta(i->Opcions, "Tipo") != QLatin1String("1")) {
        RegistraFuncionsComercials(*i, true, false);
        return true;
    }
    return ConstrueixImpagats(*i);
}

// --- Collection listings -------------------------------------------------------------------------------

bool tKDCBLC_B::EscriuExpressions(tZ72Opcions& o)
{
    const QString serie = TextResposta(o, "Serie");
    const bool avancos = TextResposta(o, "Tipo") == QLatin1String("1");
    // Type 1 lists advances that still have an amount of their own, the ones ConstrueixPosicio
    // does not count as applied.
    o.fPosaValorOpcio(L("Expresion_Condicion"), avancos ? L("(R_IMP_COB<>0) AND (R_IMP_REC<>0)") : L("(R_IMP_COB<>0)"));
    // For advances the series is fixed at '*' and a typed one is ignored; for the rest a blank
    // series means all but '*'.
    o.fPosaValorOpcio(L("Expresion_Serie"), avancos             ? L("(R_SERIE='*')")
                                            : serie.isEmpty() ? L("(R_SERIE<>'*')")
                                                              : L("(R_SERIE=") + ConstantSQL(serie) + L(")"));
    return true;
}

bool tKDCBLC_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    EscriuExpressions(i->Opcions);
    // True when the listing covers all series: not the advances, and no series typed. It repeats
    // the condition behind the fragment (R_SERIE<>'*'), so both should change together.
    i->Avaluador->AfegeixVariable(L("TODAS"), TextResposta(i->Opcions, "Tipo") != QLatin1String("1")
                                                   && TextResposta(i->Opcions, "Serie").isEmpty());
    VariableDR(*i);
    RegistraFuncionsComercials(*i, true, false);
    // This function and the next are declared with one argument, which formulas have to write, but
    // the value comes from the current row and the argument is not looked at.
    FuncioReal(*i, "IMP_REC", {rdtDouble}, FnIMP_REC);
    FuncioText(*i, "REM_BCO", {rdtString}, FnREM_BCO);
    return true;
}

// --- SEPA mandates -------------------------------------------------------------------------------------

namespace {

void FnPROVINCIA(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeLaFuncio(v, h);
    // Needs an argument before v[0] can be read; without one the text stays empty.
    if (i == nullptr || i->Document() == nullptr || h < 1 || v[0] == nullptr)
        return;
    // The cast relies on the registration in Previ, which declares the argument as rdtString; with
    // another declared type v[0] would point to something that is not a QString.
    r = tKDCBMS_B::Provincia(*static_cast<const QString*>(v[0]));
}

}  // namespace

QString tKDCBMS_B::Identificador(tZ72DadesDeThread* parThread)
{
    // The tax number is cleaned before the test, so one made up entirely of removed characters
    // counts as missing and gives no identifier.
    const QString nif = NetejaTextSepa(ValorEmpresa(parThread, "I_NIF_IMP")).trimmed();
    return nif.isEmpty() ? QString() : DonaIdentificadorCreditorSepa(nif, L("000"));
}

QString tKDCBMS_B::Provincia(const QString& parCodiPostal)
{
    bool ok = false;
    // The first two digits are read as a decimal number, so "08001" gives 8 and "28013" gives 28.
    // A code that does not start with a number, or starts with 00, gives an empty text.
    const int n = parCodiPostal.trimmed().left(2).toInt(&ok);
    if (!ok || n == 0)
        return {};
    const QString nom = DonaNomProvincia(n);
    // The leading space and brackets belong to the result, so a format can join it straight after
    // the town and nothing is left over when the province is unknown.
    return nom.isEmpty() ? QString() : L(" (") + nom + L(")");
}

bool tKDCBMS_B::EscriuExpressions(tZ72Opcions& o)
{
    qint64 c = 0;
    if (!TextResposta(o, "Numero_Cliente").isEmpty() && !EnterResposta(o, "Numero_Cliente", c))
        return false;
    o.fPosaValorOpcio(L("Expresion_Cliente"),
                      TextResposta(o, "Numero_Cliente").isEmpty() ? U : QStringLiteral("(C_NUMERO=%1)").arg(c));
    // A condition already present in the options is kept; the neutral one fills a blank so that
    // the statement stays valid.
    if (TextResposta(o, "Expresion_Condiciones").isEmpty())
        o.fPosaValorOpcio(L("Expresion_Condiciones"), U);
    return true;
}

bool tKDCBMS_B::Previ(tLLComponent& parComponent)
{
    tLLInforme* i = ComInforme(parComponent);
    if (i == nullptr)
        return true;
    i->Avaluador->AfegeixVariable(L("IDENTIFICADOR"), Identificador(ThreadInforme(*i)));
    if (!EscriuExpressions(i->Opcions))
        return false;
    FuncioText(*i, "PROVINCIA", {rdtString}, FnPROVINCIA);
    // Mandates are printed with the per-record language, as the statements are, but here the SQL
    // is left as the format gives it.
    InstallaIdiomaPerRegistre(*i);
    return true;
}
