/*
 * Turns the answers of the payment dialogs into the data behind supplier cheques, promissory notes
 * and payment lists. In each report class EscriuExpressions writes fixed SQL fragments into the
 * options and puts the answered values in a parameter map, and Previ calls it first and stops the
 * report when it returns false. The cheque and note classes then run the statement themselves,
 * build a memory table with one row per document and make the report read that table. The list and
 * letter classes only hand the parameters to the report, whose own query binds them. Per-row state
 * lives in the report: its receipt variables, its evaluator and NumeroIdioma, which changes with
 * each supplier's language. The remaining functions read limits, names and suppliers from the
 * company's database, with fixed fallbacks when there is no thread or no data.
 */
#include "KD.Informes.Pagaments_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Textos.h"
#include "KD.Informes.Cobraments.Llistes_B.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
// Neutral condition for a filter that does not apply. The statements join their fragments with
// AND, so an unused fragment still needs a valid condition in its place.
const QString kCert = QStringLiteral("(1=1)");

// The thread of the report's document takes precedence; the report's own is used only when there
// is no document or the document has none.
tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    return i.Document() != nullptr && i.Document()->ThreadZ72Ptr != nullptr ? i.Document()->ThreadZ72Ptr : i.ThreadZ72Ptr;
}
// Can still return null, when no thread is given and there is no global object or it has no main
// thread, so each caller needs a fallback for that case.
tZ72DadesDeThread* ThreadOPrincipal(tZ72DadesDeThread* t)
{
    return t != nullptr ? t : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QDate Data(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// A statement of the report's text with its fragments, its parameters bound, read forward only
// on the report's connection.
std::unique_ptr<dal::Query> ObreSentencia(tLLInforme& i, const QVariantMap& parParametres, std::unique_ptr<dal::Transaction>& tr)
{
    // Without an open connection the result is null and nothing is recorded on the report; a
    // statement that fails to prepare, bind or open does record its message.
    if (i.ConnexioSQL == nullptr || !i.ConnexioSQL->Connected())
        return nullptr;
    // The fragments must already be in the options: EscriuExpressions has to run before this
    // substitution.
    const QString sql = SQLInformeSubstituida(i, L("[SQL]"));
    dal::TransactionOptions o;
    o.readOnly = true;
    // The transaction goes out to the caller because the query keeps working on it after this
    // returns. The callers declare it before the query, so the query is destroyed first.
    tr = std::make_unique<dal::Transaction>(*i.ConnexioSQL, o);
    if (!tr->Start())
        return nullptr;
    auto q = std::make_unique<dal::Query>(*i.ConnexioSQL, sql, tr.get());
    bool ok = q->Prepare();
    // Binding goes by the names the prepared statement really contains. A value in the map that no
    // chosen fragment uses is simply left out, as pPROVEEDOR is when a list covers all suppliers;
    // a failed Prepare gives an empty list and skips the loop.
    for (const QString& nom : ok ? q->ParamNames() : QStringList()) {
        QVariant v;
        for (auto it = parParametres.constBegin(); it != parParametres.constEnd(); ++it)
            if (it.key().compare(nom, Qt::CaseInsensitive) == 0)
                v = it.value();
        // A parameter with no value in the map makes the whole opening fail, rather than running
        // the statement with it unbound.
        ok = ok && v.isValid() && q->SetParam(nom, v);
    }
    if (!ok || !q->Open()) {
        i.RegistraErrorFormula(i, q->LastError().message);
        return nullptr;
    }
    return q;
}

void PreparaSQLInforme(tLLInforme& i)
{
    // The report's own text only chooses the statement: "[SQL]" unless it names it.
    if (!i.SQL.contains(QLatin1String("[SQL]"), Qt::CaseInsensitive))
        i.SQL = L("[SQL]");
}

// Hands the fragments' parameters to the report, whose own query binds them.
void PosaParametres(tLLInforme& i, const QVariantMap& p)
{
    // Keys are stored in upper case, so two names differing only in case would end up as one
    // parameter.
    for (auto it = p.constBegin(); it != p.constEnd(); ++it)
        i.ParametresSQL.insert(it.key().toUpper(), it.value());
}

// Common guard of the expression functions: gives the report only when it has both a document and
// an evaluator. On null they return an empty text or 0.
tLLInforme* Informe(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    return i != nullptr && i->Document() != nullptr && i->Avaluador ? i : nullptr;
}

void FnDIA_REB(void* const* v, int h, QString& r)
{
    r.clear();
    if (tLLInforme* i = Informe(v, h))
        DiaEnLletres(i->NumeroIdioma, r, DataTreballRebuts());
}
void FnMES_REB(void* const* v, int h, QString& r)
{
    r.clear();
    if (tLLInforme* i = Informe(v, h))
        r = PartVenciment(DataTreballRebuts(), 2, i->NumeroIdioma);
}
void FnANO_REB(void* const* v, int h, QString& r)
{
    r.clear();
    if (Informe(v, h) != nullptr)
        r = PartVenciment(DataTreballRebuts(), 3, 0);
}
// VENCI(date, part): the part numbers are those of PartVenciment. The two casts below rely on the
// argument types given at registration, a double and an integer; change both places together.
void FnVENCI(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = Informe(v, h);
    if (i == nullptr || h < 2 || v[0] == nullptr || v[1] == nullptr)
        return;
    // The date comes as a count of days from 30 December 1899, with the time of day as the
    // fraction, which the conversion to integer drops: 45292.75 gives 1 January 2024.
    const double dies = *static_cast<const double*>(v[0]);
    r = PartVenciment(QDate(1899, 12, 30).addDays(qint64(dies)), *static_cast<const qint32*>(v[1]), i->NumeroIdioma);
}

double Real(const QVariant& v) { return VariantAMoneda(v).toDouble(); }
// The paid amount of the row, but only when its receipt amount is zero; otherwise 0. Together with
// R_ANTICIPO it splits the rows into two columns: amounts 0 and 40 give 40 here and 0 there,
// amounts 100 and 40 give 0 here and 100 there.
double FnR_APLICADO(void* const* v, int h)
{
    tLLInforme* i = Informe(v, h);
    if (i == nullptr)
        return 0;
    tKDFilaAvaluador f(i->Avaluador.get());
    return VariantAMoneda(f.Valor(L("R_IMP_REC"))).isZero() ? Real(f.Valor(L("R_IMP_PAG"))) : 0;
}
double FnR_ANTICIPO(void* const* v, int h)
{
    tLLInforme* i = Informe(v, h);
    if (i == nullptr)
        return 0;
    tKDFilaAvaluador f(i->Avaluador.get());
    return Real(f.Valor(L("R_IMP_REC")));
}

// Adds a text function to the report's evaluator unless one of that name exists, so registering
// twice is harmless and an earlier definition wins.
void RegistraText(tLLInforme& i, const char* nom, std::vector<TQexDataType> entrades, TQexStringFunction f)
{
    if (!i.Avaluador || i.Avaluador->Functions().IndexOf(L(nom)) >= 0)
        return;
    TFunctionRecord r;
    // The defaults go in first, so that the settings below are the ones that stand.
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(entrades);
    r.ResultType = rdtString;
    // The result can change from row to row, through the row's values or its language, so a call
    // must not be replaced by a constant.
    r.CanConvertToConstant = false;
    r.Function.S = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}
// The counterpart of RegistraText for functions that return a number; these take no arguments, so
// no input types are set.
void RegistraReal(tLLInforme& i, const char* nom, TQexRealFunction f)
{
    if (!i.Avaluador || i.Avaluador->Functions().IndexOf(L(nom)) >= 0)
        return;
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.ResultType = rdtDouble;
    r.CanConvertToConstant = false;
    r.Function.R = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

// "Modalidad" and the like as a number (0 when not one).
int Numero(const tZ72Opcions& o, const char* nom)
{
    qint64 n = 0;
    return EnterResposta(o, nom, n, true) ? int(n) : 0;
}

// The dates of an answer, or the limits given.
QDate DataO(const tZ72Opcions& o, const char* nom, const QDate& parDefecte)
{
    const QDate d = DataRespostaRebuts(o, nom);
    return d.isValid() ? d : parDefecte;
}

// A text column of several values compared as one key: each value as text, "/" between them.
QString Tupla(const QStringList& parColumnes)
{
    // Nests two-argument CONCAT escapes from left to right, since each joins only two texts.
    // Columns A and B give {CONCAT({CONCAT(CAST(A AS CHAR(10)),'/')},CAST(B AS CHAR(10)))}; a
    // single column gives just its cast.
    QString r;
    for (const QString& c : parColumnes) {
        const QString t = QStringLiteral("CAST(%1 AS CHAR(10))").arg(c);
        r = r.isEmpty() ? t : QStringLiteral("{CONCAT({CONCAT(%1,'/')},%2)}").arg(r, t);
    }
    return r;
}

}  // namespace

// --- Cheques and promissory notes --------------------------------------------------------------

QList<tKDGrupXec> AgrupaXecs(const QList<tKDRebutXec>& parRebuts, bool parAgrupar, bool parPagares)
{
    // Joins only neighbouring receipts, so the rows must come ordered by supplier and, for notes,
    // by due date within the supplier. With nothing paid, supplier 5 owing 100 and 50 on 1 March
    // and 30 on 1 April gets one cheque of 180, or two notes of 150 and 30.
    QList<tKDGrupXec> r;
    for (int i = 0; i < parRebuts.size();) {
        const tKDRebutXec& f = parRebuts[i];
        // Primera and Darrera are inclusive indexes into the receipts; a receipt left alone has
        // both equal.
        tKDGrupXec g{i, i, f.Import};
        ++i;
        // Without grouping the loop never runs and each receipt is its own document. Due dates are
        // compared only for notes, as a note carries one due date while a cheque can pay several.
        while (parAgrupar && i < parRebuts.size() && parRebuts[i].Proveidor == f.Proveidor &&
               (!parPagares || parRebuts[i].Venciment == f.Venciment)) {
            g.Import += parRebuts[i].Import - parRebuts[i].Pagat;
            g.Darrera = i++;
        }
        r << g;
    }
    return r;
}

bool tKDPACC_B::EsLlista(const tZ72Opcions& o)
{
    const QVariant v = o.fBuscaValorOpcio(L("Lista"));
    const QString t = v.toString().trimmed().toLower();
    return v.toBool() || t == QLatin1String("true") || t == QLatin1String("s") || t == QLatin1String("1");
}

// Works in two modes. Outside a list it selects the receipts of one supplier, either those of one
// invoice or one advance; in a list it selects the unpaid receipts of a remittance. The answers
// travel as parameters and only fixed text goes into the fragments. The series fragment has no
// neutral default, so every branch must set it.
bool tKDPACC_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    QString negatius = kCert, pagat = kCert, remesa = kCert, proveidor = kCert, serie, factura = kCert, anticip = kCert;
    qint64 prov = 0;
    if (!EnterResposta(o, "Numero_Proveedor", prov, true))
        return false;
    p.insert(L("pPROVEEDOR"), prov);
    if (!EsLlista(o)) {
        proveidor = L("(R_NUM_PRO = :pPROVEEDOR)");
        const QString s = TextResposta(o, "Serie");
        if (!s.isEmpty()) {
            qint64 recepcio = 0;
            if (!EnterResposta(o, "Numero_Recepcion", recepcio))
                return false;
            // All lines of the chosen invoice are to be paid together. This has to be set before
            // the order is chosen below and before Previ reads the same answer to group.
            o.fPosaValorOpcio(L("Agrupar_Proveedor"), L("1"));
            serie = L("(R_SERIE = :pSERIE)");
            factura = L("(R_NUM_FAC = :pRECEPCION)");
            p.insert(L("pSERIE"), s);
            p.insert(L("pRECEPCION"), recepcio);
        } else {
            qint64 a = 0;
            if (!EnterResposta(o, "Anticipo", a))
                return false;
            // Series '*' marks the advances, which are identified by R_LINEA alone within the
            // supplier.
            serie = L("(R_SERIE = '*')");
            anticip = L("(R_LINEA = :pANTICIPO)");
            p.insert(L("pANTICIPO"), a);
        }
    } else {
        // Negative receipts stay in unless the answer is "0", and then reduce the group they fall
        // in: 100 and -20 for one supplier make a cheque of 80.
        if (TextResposta(o, "Negativos") == QLatin1String("0"))
            negatius = L("(R_IMP_REC > 0)");
        if (prov != 0)
            proveidor = L("(R_NUM_PRO = :pPROVEEDOR)");
        pagat = L("(R_IMP_PAG = 0)");
        remesa = L("(R_REM_BCO = :pREMESA)");
        serie = L("(R_SERIE <> '*')");
        p.insert(L("pREMESA"), TextResposta(o, "Numero_Remesa"));
    }
    o.fPosaValorOpcio(L("Expresion_Negativos"), negatius);
    o.fPosaValorOpcio(L("Expresion_Pagado"), pagat);
    o.fPosaValorOpcio(L("Expresion_Remesa"), remesa);
    o.fPosaValorOpcio(L("Expresion_Proveedor"), proveidor);
    o.fPosaValorOpcio(L("Expresion_Serie"), serie);
    o.fPosaValorOpcio(L("Expresion_Factura"), factura);
    o.fPosaValorOpcio(L("Expresion_Anticipo"), anticip);
    // The order must match the grouping of AgrupaXecs. With grouping, the due date comes right
    // after the supplier, so that equal dates are adjacent; without it, invoice order is enough.
    o.fPosaValorOpcio(L("Expresion_Orden"), TextResposta(o, "Agrupar_Proveedor") == QLatin1String("0")
                                                ? L("ORDER BY R_REM_BCO, R_NUM_PRO, R_SERIE, R_NUM_FAC, R_LINEA")
                                                : L("ORDER BY R_REM_BCO, R_NUM_PRO, R_VEN_REC, R_SERIE, R_NUM_FAC, R_LINEA"));
    // The column names are looked up by Previ, and every column is also copied to the work table
    // by position. The left join keeps receipts whose supplier has no record; their P_ columns are
    // then null.
    o.fPosaValorOpcio(L("SQL"), L("SELECT R_NUM_PRO, R_NOM_PRO, R_VEN_REC, R_IMP_REC, R_IMP_PAG, R_SERIE, R_NUM_FAC, "
                                  "R_FECH_FAC, R_LINEA, R_REM_BCO, R_NUM_FCO, P_IDIOMA, P_EMPRESA, P_NOM_FIS, P_DOMICIL, "
                                  "P_LOCALID, P_NIF FROM KDREC LEFT JOIN KDPRO ON (KDREC.R_NUM_PRO = KDPRO.P_NUMERO) WHERE "
                                  "[Expresion_Negativos] AND [Expresion_Pagado] AND [Expresion_Remesa] AND "
                                  "[Expresion_Proveedor] AND [Expresion_Serie] AND [Expresion_Factura] AND "
                                  "[Expresion_Anticipo] [Expresion_Orden]"));
    return true;
}

namespace {

// The fixed fields of the work table, which come before those copied from the statement. A typed
// document has one more, R_IMP_COB, and the due date ahead of the amount.
tZ72DefTaula DefinicioTaulaXecs(bool parTecleat)
{
    tZ72DefTaula d;
    d.Nom = L(NomTaulaXecs);
    tZ72DefinicioCamps& c = d.DefCamps;
    c.Add(L("ID"), tNumeric, tcPrimarykey, 12, 0, d_Total);
    c.Add(L("R_NUM_PRO"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_NOM_PRO"), tCaracter, tcNormal, 30, 0, d_Total);
    if (parTecleat) {
        c.Add(L("R_VEN_REC"), tData, tcNormal, 8, 0, d_Total);
        c.Add(L("R_IMP_REC"), tMoneda, tcNormal, 13, 2, d_Total);
        c.Add(L("R_IMP_COB"), tMoneda, tcNormal, 13, 2, d_Total);
    } else {
        c.Add(L("R_IMP_REC"), tMoneda, tcNormal, 13, 2, d_Total);
        c.Add(L("R_VEN_REC"), tData, tcNormal, 8, 0, d_Total);
    }
    c.Add(L("P_NUMERO"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("P_IDIOMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(L("F_CANAL"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("R_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("R_NUM_FAC"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_FECH_FAC"), tData, tcNormal, 8, 0, d_Total);
    return d;
}

MemoryTable* CreaTaulaXecs(tLLInforme& i, const dal::Query& q, bool parTecleat)
{
    tZ72DefTaula def = DefinicioTaulaXecs(parTecleat);
    // Counted before the statement's columns are appended, so it is the index of the first copied
    // field: 11 for documents from receipts, 12 for a typed one. It is kept in the table's tag for
    // CopiaValors.
    const int fixos = def.DefCamps.Count();
    AfegeixCampsDeDataSet(def.DefCamps, q, true);
    MemoryTable* t = CreaTaulaTreball(i, def);
    if (t != nullptr)
        t->SetTag(fixos);
    return t;
}

// The statement's values of a row into the copied fields.
void CopiaValors(MemoryTable& t, const QVariantList& v)
{
    // Column c of the statement goes to field Tag + c, which needs the copied fields in the
    // statement's own order. Nulls are skipped, leaving the field as Append made it.
    for (int c = 0; c < v.size() && t.Tag() + c < t.FieldCount(); ++c)
        if (v.at(c).isValid() && !v.at(c).isNull())
            t.SetValue(t.Tag() + c, ValorPerTaula(v.at(c)));
}

}  // namespace

// Reads all the receipts first and writes the table afterwards, since a document's total is known
// only once its last receipt has been read.
bool tKDPACC_B::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    // A component that is not a report needs no preparation, so the answer is true and the run
    // goes on.
    if (informe == nullptr)
        return true;
    tLLInforme& i = *informe;
    tKDCBREVariables& vars = VariablesRebuts(i);
    QVariantMap p;
    if (!EscriuExpressions(i.Opcions, p))
        return false;
    PreparaSQLInforme(i);
    std::unique_ptr<dal::Transaction> tr;
    std::unique_ptr<dal::Query> q = ObreSentencia(i, p, tr);
    if (!q)
        return false;
    QList<QVariantList> files;
    QList<tKDRebutXec> rebuts;
    const int cNumPro = q->FieldIndex(L("R_NUM_PRO")), cVen = q->FieldIndex(L("R_VEN_REC")),
              cImp = q->FieldIndex(L("R_IMP_REC")), cPag = q->FieldIndex(L("R_IMP_PAG"));
    for (; !q->Eof(); q->Next()) {
        const QVariantList v = q->Row();
        files << v;
        rebuts << tKDRebutXec{v.value(cNumPro).toInt(), Data(v.value(cVen)), VariantAMoneda(v.value(cImp)),
                              VariantAMoneda(v.value(cPag))};
    }
    // The error state is taken before the query is closed, because a loop that ends on a failed
    // read looks the same as one that reached the end. The table is also created while the query
    // is open, as its fields come from the query's columns.
    const bool error = q->LastError().isError();
    MemoryTable* t = error ? nullptr : CreaTaulaXecs(i, *q, false);
    q->Close();
    // Nothing was written, so rolling back merely ends the read-only transaction.
    tr->Rollback();
    if (t == nullptr)
        return false;
    // Same test as the one that chose the statement's order: anything but "0" groups, a blank
    // answer included.
    const bool agrupar = TextResposta(i.Opcions, "Agrupar_Proveedor") != QLatin1String("0");
    const bool pagares = TextResposta(i.Opcions, "Documentos") == QLatin1String("1");
    vars.ContadorID = 0;
    auto col = [&](const QVariantList& v, const char* nom) { return v.value(q->FieldIndex(L(nom))); };
    for (const tKDGrupXec& g : AgrupaXecs(rebuts, agrupar, pagares)) {
        // A document takes everything but its amount from the first receipt of its group.
        const QVariantList& v = files.at(g.Primera);
        // Must come before Valors receives the new row below; otherwise the previous values would
        // be lost.
        vars.ValorsActualsAAnteriors();
        if (!t->Append())
            return false;
        t->SetValue(L("ID"), qint64(++vars.ContadorID));
        t->SetValue(L("R_NUM_PRO"), col(v, "R_NUM_PRO"));
        t->SetValue(L("R_NOM_PRO"), col(v, "R_NOM_PRO").toString().trimmed());
        // The group's total. CopiaValors later writes the first receipt's own values to the copied
        // fields, so the two amounts differ when several receipts are joined.
        t->SetValue(L("R_IMP_REC"), QVariant::fromValue(g.Import));
        t->SetValue(L("R_VEN_REC"), Data(col(v, "R_VEN_REC")));
        t->SetValue(L("P_NUMERO"), col(v, "R_NUM_PRO"));
        // The language is null when the supplier has no record or no language; 0 then stands for
        // none.
        t->SetValue(L("P_IDIOMA"), col(v, "P_IDIOMA").isNull() ? QVariant(0) : col(v, "P_IDIOMA"));
        t->SetValue(L("F_CANAL"), L("P"));
        t->SetValue(L("R_SERIE"), col(v, "R_SERIE").toString().trimmed());
        t->SetValue(L("R_NUM_FAC"), col(v, "R_NUM_FAC"));
        t->SetValue(L("R_FECH_FAC"), Data(col(v, "R_FECH_FAC")));
        CopiaValors(*t, v);
        vars.Valors = v;
        if (!t->Post()) {
            i.RegistraErrorFormula(i, t->LastError().message);
            return false;
        }
    }
    // Only once every row is posted is the report switched to the table and given its functions
    // and the language change per row.
    LlegeixDeTaulaTreball(i, *t);
    RegistraFuncionsXecs(i);
    InstallaIdiomaProveidor(i);
    return true;
}

// Rewrites only a leading capital F: "F12" becomes "KD_FMT_12", and any other format passes
// through unchanged.
QString tKDPACC_B::FormatForcat(const QString& parFormat)
{
    if (parFormat.startsWith(u'F'))
        return L("KD_FMT_") + parFormat.mid(1);
    return parFormat;
}

// Rewrites only a leading capital M: "M12" becomes "KD12", and any other name passes through
// unchanged.
QString tKDPACC_B::NomDocument(const QString& parFormatForcat)
{
    if (parFormatForcat.startsWith(u'M'))
        return L("KD") + parFormatForcat.mid(1);
    return parFormatForcat;
}

// Reads the user's own format, printer and tray, with separate fields for notes and cheques.
// Either output pointer may be null.
QString tKDPACC_B::FormatUsuari(tZ72DadesDeThread* parThread, bool parPagares, int* parImpressora, int* parSafata)
{
    QString f;
    int impressora = 1, safata = 0;
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    if (t != nullptr) {
        try {
            f = t->ValorUSU(parPagares ? L("U_FMTPARP") : L("U_FMTPARX")).toString().trimmed();
            impressora = t->ValorUSU(parPagares ? L("U_FPARP_I") : L("U_FPARX_I")).toInt();
            safata = t->ValorUSU(parPagares ? L("U_FPARP_B") : L("U_FPARX_B")).toInt();
        } catch (...) {
            // A failure while reading the user's values must not stop the printing: clearing the
            // name makes the predefined format apply.
            f.clear();
        }
    }
    // Only printers 1 to 3 are accepted; anything else, such as 0 from an empty field, becomes 1.
    if (parImpressora)
        *parImpressora = impressora >= 1 && impressora <= 3 ? impressora : 1;
    if (parSafata)
        *parSafata = safata;
    return f.isEmpty() ? L(parPagares ? FormatPagaresPredefinit : FormatXecsPredefinit) : f;
}

// Gives 1 to 3, or 0 when the company does not work with languages, the number is not positive,
// the supplier is not found or its language is out of range.
int tKDPACC_B::IdiomaProveidor(tZ72DadesDeThread* parThread, qint64 parProveidor)
{
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    if (t == nullptr || parProveidor <= 0 || ValorEmpresa(t, "I_IDIOMAS").toUpper() != QLatin1String("S"))
        return 0;
    dal::Query q(t->ConnexioEmpresa(), L("SELECT P_IDIOMA FROM KDPRO WHERE (P_NUMERO=:pP_NUMERO)"));
    q.SetParam(L("pP_NUMERO"), parProveidor);
    if (!q.Open() || q.Eof())
        return 0;
    const int idioma = q.Value(0).toInt();
    return idioma > 0 && idioma <= 3 ? idioma : 0;
}

// --- One typed cheque or note --------------------------------------------------------------------

bool tKDPACI_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    qint64 prov = 0;
    if (!EnterResposta(o, "Numero_Proveedor", prov, true))
        return false;
    p.insert(L("pPROVEEDOR"), prov);
    o.fPosaValorOpcio(L("Expresion_Proveedor"), L("(P_NUMERO = :pPROVEEDOR)"));
    // The typed payee never enters the statement: the row takes it from the answer.
    o.fPosaValorOpcio(L("SQL"), L("SELECT P_NUMERO, P_EMPRESA, P_NOM_FIS, P_IDIOMA, P_DOMICIL, P_LOCALID, P_NIF FROM KDPRO "
                                  "WHERE [Expresion_Proveedor]"));
    return true;
}

// Prepares a document typed by hand. One row is written per supplier record read, so a number
// without a record, 0 included, leaves the table empty.
bool tKDPACI_B::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    tLLInforme& i = *informe;
    tKDCBREVariables& vars = VariablesRebuts(i);
    QVariantMap p;
    if (!EscriuExpressions(i.Opcions, p))
        return false;
    PreparaSQLInforme(i);
    std::unique_ptr<dal::Transaction> tr;
    std::unique_ptr<dal::Query> q = ObreSentencia(i, p, tr);
    if (!q)
        return false;
    // The table is built while the query is open, and the rows are written in the same pass
    // because there is nothing to group.
    MemoryTable* t = CreaTaulaXecs(i, *q, true);
    if (t == nullptr)
        return false;
    qint64 prov = 0, recepcio = 0;
    EnterResposta(i.Opcions, "Numero_Proveedor", prov, true);
    EnterResposta(i.Opcions, "Numero_Recepcion", recepcio, true);
    // The amount may arrive as Money, as a double or as text, depending on who filled the answer;
    // only the text needs parsing.
    const QVariant importV = i.Opcions.fBuscaValorOpcio(L("Importe"));
    const Money import = importV.metaType() == QMetaType::fromType<Money>() ? importV.value<Money>()
                         : importV.typeId() == QMetaType::Double           ? Money::fromDouble(importV.toDouble())
                                                                           : TextAMonedaSenseMilers(importV.toString().trimmed());
    vars.ContadorID = 0;
    for (; !q->Eof(); q->Next()) {
        // The values below are taken by position in the SELECT of EscriuExpressions: 1 is
        // P_EMPRESA, 2 P_NOM_FIS and 3 P_IDIOMA. Reordering its columns means changing these
        // indexes.
        const QVariantList v = q->Row();
        vars.ValorsActualsAAnteriors();
        // Supplier 0 stands for a payee typed in the dialog. If the name chosen is blank, the
        // fiscal name of the record is used instead.
        QString nom = prov == 0 ? TextResposta(i.Opcions, "Empresa") : v.value(1).toString().trimmed();
        if (nom.isEmpty())
            nom = v.value(2).toString().trimmed();
        if (!t->Append())
            return false;
        t->SetValue(L("ID"), qint64(++vars.ContadorID));
        t->SetValue(L("R_NUM_PRO"), prov);
        t->SetValue(L("P_NUMERO"), prov);
        t->SetValue(L("R_NOM_PRO"), nom);
        t->SetValue(L("R_IMP_REC"), QVariant::fromValue(import));
        t->SetValue(L("R_VEN_REC"), DataRespostaRebuts(i.Opcions, "Fecha_Vencimiento"));
        t->SetValue(L("P_IDIOMA"), v.value(3).isNull() ? QVariant(0) : v.value(3));
        t->SetValue(L("F_CANAL"), L("P"));
        t->SetValue(L("R_SERIE"), TextResposta(i.Opcions, "Serie"));
        t->SetValue(L("R_NUM_FAC"), recepcio);
        t->SetValue(L("R_FECH_FAC"), DataTreballRebuts());
        // Has to run before the payee is written again below, since it would overwrite the copied
        // name columns with those of the record.
        CopiaValors(*t, v);
        if (prov == 0) {
            // The typed payee also in the copied name columns.
            t->SetValue(L("P_EMPRESA"), nom);
            t->SetValue(L("P_NOM_FIS"), QString());
        }
        vars.Valors = v;
        if (!t->Post()) {
            i.RegistraErrorFormula(i, t->LastError().message);
            return false;
        }
    }
    q->Close();
    tr->Rollback();
    LlegeixDeTaulaTreball(i, *t);
    RegistraFuncionsXecs(i);
    InstallaIdiomaProveidor(i);
    return true;
}

// Clears both outputs first, so on false the caller gets an empty name and language 0, not
// leftovers. The language is given as stored, without the range check of IdiomaProveidor.
bool tKDPACI_B::DadesProveidor(tZ72DadesDeThread* parThread, qint64 parProveidor, QString& parEmpresa, int& parIdioma)
{
    parEmpresa.clear();
    parIdioma = 0;
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    if (t == nullptr)
        return false;
    dal::Query q(t->ConnexioEmpresa(), L("SELECT P_EMPRESA, P_IDIOMA FROM KDPRO WHERE (P_NUMERO = :PROVEIDOR)"));
    q.SetParam(L("PROVEIDOR"), parProveidor);
    if (!q.Open() || q.Eof())
        return false;
    parEmpresa = q.Value(0).toString().trimmed();
    parIdioma = q.Value(1).toInt();
    return true;
}

// Looks up the supplier of an invoice of channel "P" by series and number; -1 means no thread, no
// such invoice or a failed query.
qint64 tKDPACI_B::ProveidorDeRecepcio(tZ72DadesDeThread* parThread, const QString& parSerie, qint64 parRecepcio)
{
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    if (t == nullptr)
        return -1;
    dal::Query q(t->ConnexioEmpresa(),
                 L("SELECT F_NUM_PRO FROM KDFAC WHERE (F_CANAL = :CANAL) AND (F_SERIE = :SERIE) AND (F_NUM_FAC = :FACTURA)"));
    q.SetParam(L("CANAL"), L("P"));
    q.SetParam(L("SERIE"), parSerie);
    q.SetParam(L("FACTURA"), parRecepcio);
    if (!q.Open() || q.Eof())
        return -1;
    return q.Value(0).toLongLong();
}

// Part 1 is the day without a leading zero, 2 the month's name in the language given and 3 the
// last two digits of the year. For 5 March 2024 parts 1 and 3 give "5" and "24". An invalid date
// or another part gives an empty text.
QString PartVenciment(const QDate& parData, int parPart, int parIdioma)
{
    if (!parData.isValid())
        return {};
    switch (parPart) {
    case 1:
        return QString::number(parData.day());
    case 2: {
        QString t;
        DonaNomMesLlistat(parData.month(), true, false, t, parIdioma);
        return t;
    }
    case 3:
        // Padding to four digits keeps the cut right for short years: 987 becomes "0987" and gives
        // "87".
        return QString::number(parData.year()).rightJustified(4, u'0').mid(2, 2);
    default:
        return {};
    }
}

void RegistraFuncionsXecs(tLLInforme& i)
{
    RegistraText(i, "DIA_REB", {}, FnDIA_REB);
    RegistraText(i, "MES_REB", {}, FnMES_REB);
    RegistraText(i, "ANO_REB", {}, FnANO_REB);
    // These types must agree with the casts in FnVENCI, which reads its arguments through untyped
    // pointers.
    RegistraText(i, "VENCI", {rdtDouble, rdtInteger}, FnVENCI);
    RegistraFuncionsComercials(i, true, true);
}

// Makes each row print in its supplier's language. The report's language is captured here because
// the callback overwrites NumeroIdioma row after row; installing it again midway would take a
// supplier's language as the default.
void InstallaIdiomaProveidor(tLLInforme& i)
{
    const int predefinit = i.NumeroIdioma;
    if (i.Avaluador)
        i.Avaluador->AfegeixVariable(L("IDIOMA_PREDEFINIDO"), qint32(predefinit));
    const bool idiomes = ValorEmpresa(ThreadDe(i), "I_IDIOMAS").toUpper() == QLatin1String("S");
    // Used as a hook that runs on each row and filters nothing. A statement without P_IDIOMA
    // passes an empty value instead of failing on the missing column.
    i.FuncioFiltreNoSql = [idiomes, predefinit](tLLInforme& inf, const tZ72Opcions&, tLLSalta) {
        if (!inf.Avaluador)
            return;
        tKDFilaAvaluador f(inf.Avaluador.get());
        inf.NumeroIdioma = IdiomaDelRegistre(idiomes, f.TeCamp(L("P_IDIOMA")) ? f.Valor(L("P_IDIOMA")) : QVariant(), predefinit);
    };
}

// --- Lists ---------------------------------------------------------------------------------------

std::pair<qint64, qint64> DonaRecepcionsSerie(tZ72DadesDeThread* parThread, const QString& parSerie)
{
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    if (t == nullptr)
        return {0, 999999};
    dal::Query q(t->ConnexioEmpresa(), L("SELECT MIN(R_NUM_FAC), MAX(R_NUM_FAC) FROM KDREC WHERE (R_REM_BCO <> 'AAAA') AND "
                                         "(R_SERIE = :pSERIE)"));
    q.SetParam(L("pSERIE"), parSerie.trimmed());
    // MIN and MAX without GROUP BY return one row even when no receipt matches, with nulls in it,
    // so Eof alone would not reveal an empty result.
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return {0, 999999};
    return {q.Value(0).toLongLong(), q.Value(1).toLongLong()};
}

// Due dates of the unpaid receipts that are not advances. Without any, the range goes from 1
// January of the working year to the work date.
std::pair<QDate, QDate> DonaVencimentsPendents(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    const int any = AnyExercici(t);
    const std::pair<QDate, QDate> defecte{QDate(any, 1, 1), DataTreballRebuts()};
    if (t == nullptr)
        return defecte;
    dal::Query q(t->ConnexioEmpresa(), L("SELECT MIN(R_VEN_REC), MAX(R_VEN_REC) FROM KDREC WHERE (R_REM_BCO <> 'AAAA') AND "
                                         "(R_SERIE <> '*') AND (R_IMP_PAG = 0) AND (R_REM_BCO >= '0000')"));
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return defecte;
    return {Data(q.Value(0)), Data(q.Value(1))};
}

// Due dates of the unpaid, non-zero receipts of one remittance, or the whole working year when it
// has none.
std::pair<QDate, QDate> DonaVencimentsRemesa(tZ72DadesDeThread* parThread, const QString& parRemesa)
{
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    const int any = AnyExercici(t);
    const std::pair<QDate, QDate> defecte{QDate(any, 1, 1), QDate(any, 12, 31)};
    if (t == nullptr)
        return defecte;
    dal::Query q(t->ConnexioEmpresa(), L("SELECT MIN(R_VEN_REC), MAX(R_VEN_REC) FROM KDREC WHERE (R_REM_BCO = :pREMESA) AND "
                                         "(R_IMP_REC <> 0) AND (R_IMP_PAG = 0)"));
    q.SetParam(L("pREMESA"), parRemesa.trimmed());
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return defecte;
    return {Data(q.Value(0)), Data(q.Value(1))};
}

// The lowest remittance code with unpaid receipts, compared as text. "0000" is both the excluded
// code and the answer when nothing is found.
QString PrimeraRemesaPagaments(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* t = ThreadOPrincipal(parThread);
    if (t == nullptr)
        return L("0000");
    dal::Query q(t->ConnexioEmpresa(), L("SELECT MIN(R_REM_BCO) FROM KDREC WHERE (R_REM_BCO > '0000') AND (R_REM_BCO <> 'AAAA') AND (R_IMP_PAG = 0)"));
    if (!q.Open() || q.Eof() || q.Value(0).isNull())
        return L("0000");
    return q.Value(0).toString().trimmed();
}

// The supplier matters only for kind 2, which has one format for a single supplier and another for
// all. Any kind outside 0 to 3 gets KDPAPP05.
QString tKDPAPP_B::NomFormat(int parTipus, bool parAmbProveidor)
{
    switch (parTipus) {
    case 0:
        return L("KDPAPP01");
    case 1:
        return L("KDPAPP02");
    case 2:
        return parAmbProveidor ? L("KDPAPP03") : L("KDPAPP06");
    case 3:
        return L("KDPAPP04");
    default:
        return L("KDPAPP05");
    }
}

bool tKDPAPP_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    const QString serie = TextResposta(o, "Serie");
    // A caller may have set the series condition to "(1=1)" beforehand to take in advances too;
    // that one is respected, and any other content is replaced.
    if (!o.ExisteixOpcio(L("Expresion_Serie")) || TextResposta(o, "Expresion_Serie") != kCert)
        o.fPosaValorOpcio(L("Expresion_Serie"), serie.isEmpty() ? L("(R_SERIE <> '*')") : L("(R_SERIE = :pSERIE)"));
    qint64 prov = 0, ri = 0, rf = 999999;
    if (!EnterResposta(o, "Numero_Proveedor", prov, true) || !EnterResposta(o, "Recepcion_Inicial", ri, true))
        return false;
    // A blank final reception is not parsed, so the upper limit stays at 999999.
    if (!TextResposta(o, "Recepcion_Final").isEmpty() && !EnterResposta(o, "Recepcion_Final", rf))
        return false;
    p.insert(L("pSERIE"), serie);
    p.insert(L("pPROVEEDOR"), prov);
    // The code is brought to four characters with zeros on the left, so 12 is looked up as "0012".
    p.insert(L("pREMESA"), OmpleEsquerra(TextResposta(o, "Numero_Remesa"), 4, L("0")));
    p.insert(L("pRECEPCION_INICIAL"), ri);
    p.insert(L("pRECEPCION_FINAL"), rf);
    // Unanswered dates become limits so wide that they leave nothing out, which lets the statement
    // keep its date condition at all times.
    p.insert(L("pFECHA_INICIAL"), DataO(o, "Fecha_Inicial", QDate(1900, 1, 1)));
    p.insert(L("pFECHA_FINAL"), DataO(o, "Fecha_Final", QDate(3000, 12, 31)));
    return true;
}

// The list's own query does the reading, so this only supplies parameters, variables and
// functions. The variables need the evaluator; the parameters are set even without one.
bool tKDPAPP_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    QVariantMap p;
    if (!EscriuExpressions(i->Opcions, p))
        return false;
    PosaParametres(*i, p);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("DR"), Numero(i->Opcions, "Modalidad") == 1);
        i->Avaluador->AfegeixVariable(L("Canal"), L("P"));
        RegistraFuncionsComercials(*i, true, false);
    }
    return true;
}

// The supplier selects the family of formats and modality 1 the variant within it: with a supplier
// and modality 1 it is KDPAAN11.
QString tKDPAAN_B::NomFormat(bool parAmbProveidor, int parModalitat)
{
    return parAmbProveidor ? (parModalitat == 1 ? L("KDPAAN11") : L("KDPAAN01")) : (parModalitat == 1 ? L("KDPAAN12") : L("KDPAAN02"));
}

bool tKDPAAN_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    qint64 prov = 0;
    if (!EnterResposta(o, "Numero_Proveedor", prov, true))
        return false;
    // Supplier 0 means all of them, so the condition becomes neutral; the parameter is still
    // supplied.
    o.fPosaValorOpcio(L("Expresion_Proveedor"), prov != 0 ? L("(R_NUM_PRO = :pPROVEEDOR)") : kCert);
    p.insert(L("pPROVEEDOR"), prov);
    return true;
}

bool tKDPAAN_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    QVariantMap p;
    if (!EscriuExpressions(i->Opcions, p))
        return false;
    PosaParametres(*i, p);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("DR"), Numero(i->Opcions, "Modalidad") == 1);
        // These two functions read the current row through the evaluator, so R_IMP_REC and
        // R_IMP_PAG must be among its fields.
        RegistraReal(*i, "R_APLICADO", FnR_APLICADO);
        RegistraReal(*i, "R_ANTICIPO", FnR_ANTICIPO);
    }
    return true;
}

bool tKDPALR_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    // Called without a thread, so the main one is used if it exists. Only the year of the first
    // limit counts: 15 March 2024 gives defaults from 1 January to 31 December 2024.
    const auto limits = DonaVencimentsRemesa(nullptr, QString());
    p.insert(L("pREMESA"), TextResposta(o, "Numero_Remesa"));
    p.insert(L("pVENCIMIENTO_INICIAL"), DataO(o, "Vencimiento_Inicial", QDate(limits.first.year(), 1, 1)));
    p.insert(L("pVENCIMIENTO_FINAL"), DataO(o, "Vencimiento_Final", QDate(limits.first.year(), 12, 31)));
    return true;
}

bool tKDPALR_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    QVariantMap p;
    if (!EscriuExpressions(i->Opcions, p))
        return false;
    PosaParametres(*i, p);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("DR"), Numero(i->Opcions, "Modalidad") == 1);
        RegistraFuncioNOM_REM_PA(*i);
        RegistraFuncionsComercials(*i, true, false);
    }
    return true;
}

QString tKDPANX_B::NomFormat(int parDocument, int parModalitat)
{
    if (parModalitat == 0)
        return parDocument == 0 ? L("KDPANX01") : L("KDPANX02");
    return parDocument == 0 ? L("KDPANX03") : L("KDPANX04");
}

// Chooses the CAMBIO column, whose value changes where a new letter or document begins, together
// with an order that keeps rows of equal CAMBIO adjacent. The two must be changed as a pair, or
// one document would be split into several.
std::pair<QString, QString> tKDPANX_B::CanviIOrdre(int parModalitat, int parDocument, bool parAgrupar)
{
    const QString perVenciment = L("R_REM_BCO, R_NUM_PRO, R_VEN_REC, R_SERIE, R_NUM_FAC, R_LINEA");
    const QString perFactura = L("R_REM_BCO, R_NUM_PRO, R_SERIE, R_NUM_FAC, R_LINEA");
    const QString proveidor = L("R_NUM_PRO AS CAMBIO");
    // One document per supplier: any document of modality 0, and document 0 when grouped. Due date
    // order then only arranges the rows inside it.
    if (parModalitat == 0 || (parDocument == 0 && parAgrupar))
        return {Tupla({L("R_NUM_PRO")}) + L(" AS CAMBIO"), perVenciment};
    if (parDocument == 0)
        return {Tupla({L("R_NUM_PRO"), L("R_SERIE"), L("R_NUM_FAC"), L("R_LINEA")}) + L(" AS CAMBIO"), perFactura};
    // Grouped, but one per supplier and due date, so a supplier with two due dates gets two
    // documents. The order puts the due date right after the supplier for this.
    if (parAgrupar)
        return {Tupla({L("R_NUM_PRO"), L("R_VEN_REC")}) + L(" AS CAMBIO"), perVenciment};
    Q_UNUSED(proveidor);
    return {Tupla({L("R_NUM_PRO"), L("R_SERIE"), L("R_NUM_FAC"), L("R_VEN_REC"), L("R_LINEA")}) + L(" AS CAMBIO"), perFactura};
}

bool tKDPANX_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    qint64 prov = 0;
    if (!EnterResposta(o, "Numero_Proveedor", prov, true))
        return false;
    // Here supplier 0 does not give a neutral condition: receipts with no supplier number are left
    // out.
    o.fPosaValorOpcio(L("Expresion_Proveedor"), prov != 0 ? L("(R_NUM_PRO = :pPROVEEDOR)") : L("(R_NUM_PRO > 0)"));
    p.insert(L("pPROVEEDOR"), prov);
    p.insert(L("pREMESA"), TextResposta(o, "Numero_Remesa"));
    // Only "N" turns the grouping off; a blank answer groups.
    const auto co = CanviIOrdre(Numero(o, "Modalidad"), Numero(o, "Documento"), TextResposta(o, "AgruparProveedor") != QLatin1String("N"));
    o.fPosaValorOpcio(L("Expresion_Cambio"), co.first);
    o.fPosaValorOpcio(L("Expresion_Orden"), co.second);
    return true;
}

bool tKDPANX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    QVariantMap p;
    if (!EscriuExpressions(i->Opcions, p))
        return false;
    PosaParametres(*i, p);
    // An older format without the supplier's language column gets it.
    if (!i->SQL.contains(QLatin1String("P_IDIOMA"), Qt::CaseInsensitive))
        i->SQL.replace(L("P_NUMERO,"), L("P_NUMERO, P_IDIOMA,"));
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("NOMBRE_BANCO"), TextResposta(i->Opcions, "Banco"));
        i->Avaluador->AfegeixVariable(L("NOMBRE_EMPRESA"), ValorEmpresa(ThreadDe(*i), "I_EMPRESA"));
        RegistraFuncionsXecs(*i);
    }
    // Both callbacks work on the current row but use separate hooks of the report, so neither
    // replaces the other.
    InstallaIdiomaProveidor(*i);
    InstallaProveidorsCarta(*i);
    return true;
}

void tKDPANX_B::InstallaProveidorsCarta(tLLInforme& parInforme)
{
    // "PROVEEDOR" is the supplier of the row before the current one: the one a letter's footer,
    // printed once the next supplier's row is read, belongs to.
    auto seguent = std::make_shared<QString>();
    // The remembered name is held by a shared pointer, so it lives as long as the callback and is
    // common to its copies. For rows of suppliers A, A, B, PROVEEDOR is A on all three, while
    // PROVEEDOR_SIGUIENTE is A, A, B.
    parInforme.CalculEspecialDocumentPADURE = [seguent](tLLInforme& i, const tZ72Opcions&, tLLSaltaEF parMoviment) {
        // Only moves to the first or the next row count; any other would break the sequence of
        // previous and current supplier.
        if (!i.Avaluador || (parMoviment != tLLSEF_Primer && parMoviment != tLLSEF_Seguent))
            return;
        const tKDFilaAvaluador f(i.Avaluador.get());
        const QString actual = f.Valor(L("P_EMPRESA")).toString().trimmed();
        i.Avaluador->AfegeixVariable(L("PROVEEDOR"), parMoviment == tLLSEF_Primer ? actual : *seguent);
        i.Avaluador->AfegeixVariable(L("PROVEEDOR_SIGUIENTE"), actual);
        *seguent = actual;
    };
}

bool tKDPALP_B::EscriuExpressions(tZ72Opcions& o, QVariantMap& p)
{
    // The kind's answer is one of two fixed conditions; anything else is refused.
    const QString factures = L("(R_IMP_PAG<>0)"), anticips = L("(R_IMP_PAG<>0) AND (R_IMP_REC<>0)");
    // Takes "0", "1" or blank, and also the full condition itself, which must equal one of the two
    // texts exactly. Since the answer becomes part of the statement, nothing else may pass.
    QString tipus = TextResposta(o, "Tipo");
    if (tipus == QLatin1String("0") || tipus.isEmpty())
        tipus = factures;
    else if (tipus == QLatin1String("1"))
        tipus = anticips;
    if (tipus != factures && tipus != anticips)
        return false;
    const QString serie = TextResposta(o, "Serie");
    bool totes = false;
    // Advances are kept in series '*', so for them the typed series has no effect on the
    // condition. For invoices, a blank series means every series but that one.
    if (tipus != factures)
        o.fPosaValorOpcio(L("Expresion_Serie"), L("(R_SERIE='*')"));
    else if (!serie.isEmpty())
        o.fPosaValorOpcio(L("Expresion_Serie"), L("(R_SERIE=:pSERIE)"));
    else {
        o.fPosaValorOpcio(L("Expresion_Serie"), L("(R_SERIE<>'*')"));
        totes = true;
    }
    o.fPosaValorOpcio(L("Expresion_Condicion"), tipus);
    // Kept as an option so that Previ can read it back and pass it to the report as a variable; it
    // is true only for invoices of all series.
    o.fPosaValorOpcio(L("TODAS"), totes);
    p.insert(L("pSERIE"), serie);
    return true;
}

bool tKDPALP_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    QVariantMap p;
    if (!EscriuExpressions(i->Opcions, p))
        return false;
    PosaParametres(*i, p);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("DR"), Numero(i->Opcions, "Modalidad") == 1);
        // Reads the value EscriuExpressions has just stored, so this must follow that call.
        i->Avaluador->AfegeixVariable(L("TODAS"), i->Opcions.fBuscaValorOpcio(L("TODAS")).toBool());
        RegistraFuncionsComercials(*i, true, false);
    }
    return true;
}
