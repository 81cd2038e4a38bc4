/*
 * Fills the work table that the customer receipt reports read, from stored receipts (tKDCBIR_B) or
 * from one receipt typed in by the user (tKDCBIF_B). In both, Previ has EscriuExpressions turn the
 * answers into SQL fragments kept in the report's options, then opens the statement built from
 * them in a read-only transaction and copies its rows into a memory table. The report's variables
 * are registered only once that table is filled and the query closed. The two variants share the
 * table layout and the row filling, and both leave the row last read in the object given by
 * VariablesRebuts. The remaining methods resolve format names and look up a customer's data or an
 * invoice's customer.
 */
#include "KD.Informes.Cobraments.KDCBIR_B.h"

#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// Each bracketed name is an option written by EscriuExpressions. The conditions are joined by
// fixed ANDs, so a fragment that does not apply must still be a true condition, while the order
// fragment brings its own ORDER BY. The left join keeps a receipt whose customer is not in KDCLI.
const char* const kSQLRebuts =
    "SELECT R_SERIE, R_NUM_FAC, R_FECH_FAC, R_IMP_REC, R_IMP_COB, R_NUM_CLI, R_NOM_CLI, R_LINEA, R_VEN_REC, "
    "R_IBAN_BCO,R_BIC_BCO, R_FOR_PAGO, R_TOT_FAC, KDCLI.* FROM KDREV LEFT JOIN KDCLI ON (KDREV.R_NUM_CLI = "
    "KDCLI.C_NUMERO) WHERE [Expresion_Negativos] AND [Expresion_Cobrado] AND [Expresion_Remesa] AND "
    "[Expresion_Serie] AND [Expresion_Factura] AND [Expresion_Cliente] AND [Expresion_Anticipo] [Expresion_Orden]";

// The columns of the receipt table before those of the statement; column 16 of the typed receipt is
// its invoice total.
tZ72DefTaula DefinicioTaulaRebuts(bool parTecleat)
{
    // Both variants add 28 columns in the same order. OmpleFila starts copying the statement's own
    // columns at index ColumnesModelRebuts, so a column added or removed here has to go together
    // with that constant.
    tZ72DefTaula d;
    d.Nom = L(NomTaulaRebuts);
    tZ72DefinicioCamps& c = d.DefCamps;
    c.Add(L("ID"), tNumeric, tcNormal, 12, 0, d_Total);
    c.Add(L("R_IDENTIF"), tNumeric, tcNormal, 12, 0, d_Total);
    c.Add(L("R_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("R_NUM_FAC"), tNumeric, tcNormal, 7, 0, d_Total);
    c.Add(L("R_LINEA"), tNumeric, tcNormal, 2, 0, d_Total);
    // Dates are stored as text of 8 characters, the length of the dd/MM/yy that DataCurta gives.
    c.Add(L("R_FECH_FAC"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(L("C_NUMERO"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    c.Add(L("R_NOM_CLI"), tCaracter, tcNormal, 30, 0, d_Total);
    c.Add(L("R_IBAN_BCO"), tCaracter, tcNormal, 34, 0, d_Total);
    c.Add(L("R_BIC_BCO"), tCaracter, tcNormal, 11, 0, d_Total);
    c.Add(L("R_VEN_REC"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(L("R_IMP_REC"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(L("R_IMP_COB"), tMoneda, tcNormal, 13, 2, d_Total);
    c.Add(L("R_FAC_AGRU"), tCaracter, tcNormal, 62, 0, d_Total);
    // The two variants differ only in this column; it keeps the same position so that those after
    // it do not shift.
    if (parTecleat)
        c.Add(L("R_TOT_FAC"), tMoneda, tcNormal, 13, 2, d_Total);
    else
        c.Add(L("R_FOR_PAGO"), tCaracter, tcNormal, 7, 0, d_Total);
    c.Add(L("C_IDIOMA"), tNumeric, tcNormal, 1, 0, d_Total);
    c.Add(L("C_ENT_BCO"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(L("C_LOC_BCO"), tCaracter, tcNormal, 20, 0, d_Total);
    c.Add(L("C_NOM_FIS"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(L("C_PERSONA"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(L("C_DOMICIL"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(L("C_LOCALID"), tCaracter, tcNormal, 40, 0, d_Total);
    c.Add(L("F_CANAL"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("F_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    c.Add(L("F_NUM_FAC"), tNumeric, tcNormal, 7, 0, d_Total);
    c.Add(L("F_FECH_FAC"), tCaracter, tcNormal, 8, 0, d_Total);
    c.Add(L("F_NUM_CLI"), tNumeric, tcNormal, 6, 0, d_Total);
    d.TitolFitxeriCamps = ColumnesModelRebuts;
    return d;
}

// Gives 5 March 2024 as "05/03/24". A null or unreadable date becomes an empty text, so the column
// prints blank.
QString DataCurta(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// Pads and then cuts, so the result is 40 characters long whether the text was shorter or longer.
QString Ajusta40(const QString& t) { return OmpleDreta(t, 40).left(40); }

// A value that is already Money is taken as it is, without a detour through double that could
// alter its decimals.
Money Import(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::fromDouble(v.toDouble());
}

// One row of the statement, as read.
struct Fila {
    // The two lists run in parallel: the name at an index belongs to the value at the same index.
    QVariantList valors;
    QStringList noms;
    QVariant v(const char* n) const
    {
        // The names were stored in upper case by Llegeix, so n must be given in upper case too. A
        // column the statement lacks gives an invalid QVariant instead of an error.
        const int i = noms.indexOf(L(n));
        return i >= 0 ? valors.at(i) : QVariant();
    }
    QString t(const char* n) const { return v(n).toString().trimmed(); }
};

// Takes the whole current row out of the query, so that the caller can move the cursor on and
// still use the row.
Fila Llegeix(const dal::Query& q)
{
    Fila f;
    for (int i = 0; i < q.FieldCount(); ++i) {
        f.noms << q.FieldName(i).toUpper();
        f.valors << ValorPerTaula(q.Value(i));
    }
    return f;
}

// The model's columns of a receipt row, then the statement's values into the columns taken from it.
void OmpleFila(MemoryTable& t, const Fila& f, const QString& parSerie, const QString& parNom, Money rec, Money cob,
               const QString& agru, const QVariant& parIdioma, bool parTecleat, const QVariant& parTotal = {})
{
    // The series "*", which marks advances, is shown as "T" in R_SERIE; F_SERIE below keeps the
    // series as received.
    const QString serieImpresa = parSerie == QLatin1String("*") ? L("T") : parSerie;
    t.SetValue(L("R_SERIE"), serieImpresa);
    t.SetValue(L("R_NUM_FAC"), f.v("R_NUM_FAC"));
    t.SetValue(L("R_LINEA"), f.v("R_LINEA"));
    t.SetValue(L("R_FECH_FAC"), DataCurta(f.v("R_FECH_FAC")));
    t.SetValue(L("C_NUMERO"), f.v("C_NUMERO"));
    // Without a valid C_NUMERO from the customer file, the number stored in the receipt is used,
    // so the row still shows a customer.
    t.SetValue(L("R_NUM_CLI"), f.v("C_NUMERO").isValid() ? f.v("C_NUMERO") : f.v("R_NUM_CLI"));
    t.SetValue(L("R_NOM_CLI"), parNom);
    t.SetValue(L("R_IBAN_BCO"), f.v("R_IBAN_BCO"));
    t.SetValue(L("R_BIC_BCO"), f.v("R_BIC_BCO"));
    t.SetValue(L("R_VEN_REC"), DataCurta(f.v("R_VEN_REC")));
    t.SetValue(L("R_IMP_REC"), QVariant::fromValue(rec));
    t.SetValue(L("R_IMP_COB"), QVariant::fromValue(cob));
    t.SetValue(L("R_FAC_AGRU"), agru);
    if (parTecleat)
        t.SetValue(L("R_TOT_FAC"), parTotal);
    else
        t.SetValue(L("R_FOR_PAGO"), f.v("R_FOR_PAGO"));
    t.SetValue(L("C_IDIOMA"), parIdioma);
    for (const char* c : {"C_ENT_BCO", "C_LOC_BCO", "C_NOM_FIS", "C_PERSONA", "C_DOMICIL", "C_LOCALID"})
        t.SetValue(L(c), f.v(c));
    t.SetValue(L("F_CANAL"), L("C"));
    t.SetValue(L("F_SERIE"), parSerie);
    t.SetValue(L("F_NUM_FAC"), f.v("R_NUM_FAC"));
    t.SetValue(L("F_FECH_FAC"), DataCurta(f.v("R_FECH_FAC")));
    t.SetValue(L("F_NUM_CLI"), f.v("C_NUMERO").isValid() ? f.v("C_NUMERO") : f.v("R_NUM_CLI"));
    // The statement's own columns (the customer file's included), after the model's.
    for (int c = ColumnesModelRebuts; c < t.FieldCount(); ++c) {
        // Columns are matched by name, not by position, since the table has the model's columns in
        // front. Invalid values are skipped and leave the column as Append created it.
        const int i = f.noms.indexOf(t.Field(c).name.toUpper());
        if (i >= 0 && f.valors.at(i).isValid())
            t.SetValue(c, f.valors.at(i));
    }
}

// The statement of a report with its fragments, read forward only on the report's connection.
std::unique_ptr<dal::Query> ObreSentencia(tLLInforme& i, std::unique_ptr<dal::Transaction>& tr)
{
    // Answers null on any failure. The transaction goes back through tr because the query reads
    // under it: the caller must keep it alive until the query is closed.
    if (i.ConnexioSQL == nullptr || !i.ConnexioSQL->Connected())
        return nullptr;
    const QString sql = SQLInformeSubstituida(i, L("[SQL]"));
    dal::TransactionOptions o;
    o.readOnly = true;
    tr = std::make_unique<dal::Transaction>(*i.ConnexioSQL, o);
    if (!tr->Start())
        return nullptr;
    auto q = std::make_unique<dal::Query>(*i.ConnexioSQL, sql, tr.get());
    if (!q->Open()) {
        i.RegistraErrorFormula(i, q->LastError().message);
        return nullptr;
    }
    return q;
}

MemoryTable* CreaTaula(tLLInforme& i, const dal::Query& q, bool parTecleat)
{
    tZ72DefTaula def = DefinicioTaulaRebuts(parTecleat);
    // The customer file's fields and the statement's other columns, as the statement gives them.
    AfegeixCampsDeDataSet(def.DefCamps, q, false);
    MemoryTable* t = CreaTaulaTreball(i, def);
    // The tag records on the table itself where the statement's columns begin.
    if (t != nullptr)
        t->SetTag(ColumnesModelRebuts);
    return t;
}

void PreparaSQLInforme(tLLInforme& i)
{
    // The report's own text only chooses the statement: "[SQL]" unless it names it.
    QString sql = i.SQL;
    // The marker is removed before the test below, so a text made of nothing else ends up empty
    // and is replaced by "[SQL]".
    sql.remove(QLatin1String("{LIMIT(1)}"), Qt::CaseInsensitive);
    if (!sql.contains(QLatin1String("[SQL]"), Qt::CaseInsensitive))
        sql = L("[SQL]");
    i.SQL = sql;
}

void RegistraVariables(tLLInforme& i, bool parTecleat)
{
    RegistraFuncioFORMPAG(i);
    i.Avaluador->AfegeixVariable(L("A_LA_VISTA"), TextIdiomaInforme(i.NumeroIdioma, 32127, "A la vista"));
    // TIPUS is set only for stored receipts; a typed receipt gets F_NUM_FAC from the answers
    // instead, and 0 if no number was read.
    if (!parTecleat)
        i.Avaluador->AfegeixVariable(L("TIPUS"), L("C"));
    RegistraFuncionsComercials(i, false, true);
    if (parTecleat) {
        qint64 factura = 0;
        EnterResposta(i.Opcions, "Numero_Factura", factura, true);
        i.Avaluador->AfegeixVariable(L("F_NUM_FAC"), qint32(factura));
    }
    InstallaIdiomaPerRegistre(i);
}

}  // namespace

// An affirmative "Lista" wins over the other answers. Without it the series decides: "Lista" empty
// and "Serie" "A" is an invoice, both empty is an advance.
tKDModeRebuts tKDCBIR_B::Mode(const tZ72Opcions& parRespostes)
{
    const QVariant llista = parRespostes.fBuscaValorOpcio(L("Lista"));
    const QString t = llista.toString().trimmed().toLower();
    if (llista.toBool() || t == QLatin1String("true") || t == QLatin1String("s") || t == QLatin1String("1"))
        return tKDModeRebuts::Remesa;
    return TextResposta(parRespostes, "Serie").isEmpty() ? tKDModeRebuts::Anticip : tKDModeRebuts::Factura;
}

// Answers false when a number the mode needs cannot be read. The options are written only after
// the switch, so in that case none of them has been changed.
bool tKDCBIR_B::EscriuExpressions(tZ72Opcions& o)
{
    const QString u = L("(1=1)");
    // Fragments start as a condition that is true for every row, and each mode replaces those it
    // restricts. serie has no such start because all three modes set it. A collected condition
    // already present in the options is kept, except for advances.
    QString negatius = u, cobrat = TextResposta(o, "Expresion_Cobrado"), remesa = u, serie, factura = u, client = u, anticip = u;
    switch (Mode(o)) {
    case tKDModeRebuts::Remesa:
        // Unless negatives are asked for, the test is greater than 0, so receipts of amount zero
        // are left out as well.
        if (TextResposta(o, "Negativos") != QLatin1String("1"))
            negatius = L("(R_IMP_REC > 0)");
        // A remittance shows uncollected receipts by default, whereas an invoice shows its
        // receipts whether collected or not.
        if (cobrat.isEmpty())
            cobrat = L("(R_IMP_COB = 0)");
        remesa = L("(R_REM_BCO = ") + ConstantSQL(TextResposta(o, "Numero_Remesa")) + L(")");
        // Rows of series '*' are advances, not receipts of an invoice, and are kept out of a
        // remittance.
        serie = L("(R_SERIE <> '*')");
        break;
    case tKDModeRebuts::Factura: {
        qint64 f = 0, c = 0;
        if (!EnterResposta(o, "Numero_Factura", f) || !EnterResposta(o, "Numero_Cliente", c))
            return false;
        if (cobrat.isEmpty())
            cobrat = u;
        serie = L("(R_SERIE = ") + ConstantSQL(TextResposta(o, "Serie")) + L(")");
        factura = QStringLiteral("(R_NUM_FAC = %1)").arg(f);
        client = QStringLiteral("(R_NUM_CLI = %1)").arg(c);
        break;
    }
    case tKDModeRebuts::Anticip: {
        qint64 c = 0, a = 0;
        if (!EnterResposta(o, "Numero_Cliente", c) || !EnterResposta(o, "Anticipo", a))
            return false;
        cobrat = u;
        // An advance is found by the series '*', its customer and its number, which is held in
        // R_LINEA.
        serie = L("(R_SERIE = '*')");
        client = QStringLiteral("(R_NUM_CLI = %1)").arg(c);
        anticip = QStringLiteral("(R_LINEA = %1)").arg(a);
        break;
    }
    }
    o.fPosaValorOpcio(L("Expresion_Negativos"), negatius);
    o.fPosaValorOpcio(L("Expresion_Cobrado"), cobrat);
    o.fPosaValorOpcio(L("Expresion_Remesa"), remesa);
    o.fPosaValorOpcio(L("Expresion_Serie"), serie);
    o.fPosaValorOpcio(L("Expresion_Factura"), factura);
    o.fPosaValorOpcio(L("Expresion_Cliente"), client);
    o.fPosaValorOpcio(L("Expresion_Anticipo"), anticip);
    // Previ merges only neighbouring rows, so when grouping, the rows of one customer, account and
    // due date must come one after another. With the other order they could be scattered by series
    // and invoice, and would print as several receipts.
    o.fPosaValorOpcio(L("Expresion_Orden"),
                      TextResposta(o, "Agrupar_Cliente") == QLatin1String("1")
                          ? L("ORDER BY R_REM_BCO,{SUBSTRING(R_IBAN_BCO,5,8)},R_NUM_CLI,R_IBAN_BCO,R_VEN_REC,R_LINEA")
                          : L("ORDER BY R_VEN_REC,R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA"));
    o.fPosaValorOpcio(L("SQL"), L(kSQLRebuts));
    return true;
}

bool tKDCBIR_B::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    // A component that is not a report needs no preparation here, and true lets it go on.
    if (informe == nullptr)
        return true;
    tLLInforme& i = *informe;
    tKDCBREVariables& vars = VariablesRebuts(i);
    if (!EscriuExpressions(i.Opcions))
        return false;
    PreparaSQLInforme(i);
    // Declared before the query, so on an early return the query is destroyed first, while its
    // transaction still exists.
    std::unique_ptr<dal::Transaction> tr;
    std::unique_ptr<dal::Query> q = ObreSentencia(i, tr);
    if (!q)
        return false;
    MemoryTable* t = CreaTaula(i, *q, false);
    if (t == nullptr)
        return false;
    const bool agrupar = TextResposta(i.Opcions, "Agrupar_Cliente") == QLatin1String("1");
    vars.ValorsActualsAAnteriors();
    while (!q->Eof()) {
        const Fila f = Llegeix(*q);
        const QString serie = f.t("R_SERIE");
        Money rec = Import(f.v("R_IMP_REC")), cob = Import(f.v("R_IMP_COB"));
        QString agru = Ajusta40(L("FACT.") + serie + u'-' + f.t("R_NUM_FAC"));
        bool agrupat = false;
        // The cursor moves on here, and again for each row merged below. The inner loop stops on
        // the first row of the next group without consuming it, so the outer loop has no step of
        // its own.
        q->Next();
        while (agrupar && !q->Eof()) {
            const Fila g = Llegeix(*q);
            if (g.t("C_NUMERO") != f.t("C_NUMERO") || g.t("R_IBAN_BCO") != f.t("R_IBAN_BCO")
                || g.v("R_VEN_REC").toDate() != f.v("R_VEN_REC").toDate())
                break;
            // Amounts add up over the group. Receipts of 100, 50 and 25 for invoices 12, 13 and 14
            // of series A give a single row of 175 with the text "FACT.A-12,A-13,A-14".
            rec += Import(g.v("R_IMP_REC"));
            cob += Import(g.v("R_IMP_COB"));
            // The padding is trimmed before the next invoice is added, then the text is fitted to
            // 40 characters again. Once those are full, further invoices still count in the
            // amounts but no longer appear in the text.
            agru = Ajusta40(agru.trimmed() + u',' + g.t("R_SERIE") + u'-' + g.t("R_NUM_FAC"));
            agrupat = true;
            q->Next();
        }
        // The invoice list is meant for merged rows; a receipt that stands alone leaves it empty.
        if (!agrupat)
            agru.clear();
        if (!t->Append())
            return false;
        // Apart from the two amounts and the invoice list, a merged row shows the data of the
        // first receipt of its group.
        OmpleFila(*t, f, serie, f.t("R_NOM_CLI"), rec, cob, agru, f.v("C_IDIOMA"), false);
        vars.Valors = f.valors;
        if (!t->Post()) {
            i.RegistraErrorFormula(i, t->LastError().message);
            return false;
        }
    }
    // Reaching the end does not by itself prove that all rows were read, so the error is checked
    // too; otherwise a list cut short by a failed read would print as complete. It is taken before
    // Close, while it still belongs to the reading.
    const bool error = q->LastError().isError();
    q->Close();
    // Nothing was written, so rolling back merely ends the read-only transaction.
    tr->Rollback();
    if (error)
        return false;
    LlegeixDeTaulaTreball(i, *t);
    RegistraVariables(i, false);
    return true;
}

// A name starting with a capital F has that letter replaced by the prefix: "F12" gives
// "KD_FMT_12". Other names pass unchanged.
QString tKDCBIR_B::FormatForcat(const QString& parFormato)
{
    if (parFormato.startsWith(u'F'))
        return L("KD_FMT_") + parFormato.mid(1);
    return parFormato;
}

// Same idea for a capital M: "M12" gives "KD12", and a name with another initial is returned as it
// came.
QString tKDCBIR_B::NomDocumentDeFormat(const QString& parFormatForcat)
{
    if (parFormatForcat.startsWith(u'M'))
        return L("KD") + parFormatForcat.mid(1);
    return parFormatForcat;
}

QString tKDCBIR_B::FormatUsuari(tZ72DadesDeThread* parThread)
{
    QString f;
    if (parThread != nullptr) {
        try {
            // A failed read of the user's setting must not stop the report: the exception is
            // swallowed and, as with a blank setting or no thread, the predefined format is used.
            f = parThread->ValorUSU(L("U_FMTCBRR")).toString().trimmed();
        } catch (...) {
            f.clear();
        }
    }
    return f.isEmpty() ? L(FormatRebutsPredefinit) : f;
}

// --- One typed receipt ----------------------------------------------------------------------------

bool tKDCBIF_B::EscriuExpressions(tZ72Opcions& o)
{
    qint64 client = 0;
    if (!EnterResposta(o, "Numero_Cliente", client, true))
        return false;
    const QString u = L("(1=1)");
    // The customer file leads this statement, so the customer is the only real condition; the
    // other fragments are set to true just to complete the chain of ANDs.
    o.fPosaValorOpcio(L("Expresion_Cliente"), QStringLiteral("(C_NUMERO = %1)").arg(client));
    for (const char* n : {"Expresion_Negativos", "Expresion_Cobrado", "Expresion_Remesa", "Expresion_Serie",
                          "Expresion_Factura", "Expresion_Anticipo"})
        o.fPosaValorOpcio(L(n), u);
    o.fPosaValorOpcio(L("Expresion_Orden"), QString());
    // The test on R_LINEA stands in the join and not in the WHERE, so the customer's row is
    // returned even when no receipt has line -1. For customer 0 the name is taken from the
    // "Empresa" answer instead of the receipt.
    o.fPosaValorOpcio(
        L("SQL"),
        L("SELECT R_SERIE, R_NUM_FAC, R_FECH_FAC, R_IMP_REC, R_IMP_COB, R_NUM_CLI, {fn IIF(C_NUMERO<>0,R_NOM_CLI,")
            + ConstantSQL(TextResposta(o, "Empresa"))
            + L(")} AS R_NOM_CLI,R_LINEA, R_VEN_REC, R_IBAN_BCO,R_BIC_BCO, R_FOR_PAGO, R_TOT_FAC, KDCLI.* FROM KDCLI "
                "LEFT JOIN KDREV ON (KDREV.R_NUM_CLI = KDCLI.C_NUMERO AND KDREV.R_LINEA=-1) WHERE [Expresion_Negativos] AND "
                "[Expresion_Cobrado] AND [Expresion_Remesa] AND [Expresion_Serie] AND [Expresion_Factura] AND "
                "[Expresion_Cliente] AND [Expresion_Anticipo] [Expresion_Orden]"));
    return true;
}

bool tKDCBIF_B::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    tLLInforme& i = *informe;
    tKDCBREVariables& vars = VariablesRebuts(i);
    if (!EscriuExpressions(i.Opcions))
        return false;
    PreparaSQLInforme(i);
    std::unique_ptr<dal::Transaction> tr;
    std::unique_ptr<dal::Query> q = ObreSentencia(i, tr);
    if (!q)
        return false;
    MemoryTable* t = CreaTaula(i, *q, true);
    if (t == nullptr)
        return false;
    const QString serie = TextResposta(i.Opcions, "Serie");
    qint64 factura = 0, client = 0, rebut = 0;
    EnterResposta(i.Opcions, "Numero_Factura", factura, true);
    EnterResposta(i.Opcions, "Numero_Cliente", client, true);
    EnterResposta(i.Opcions, "Numero_Recibo", rebut, true);
    const QDate venciment = DataRespostaRebuts(i.Opcions, "Fecha_Vencimiento");
    const QVariant importV = i.Opcions.fBuscaValorOpcio(L("Importe"));
    // The answer may arrive as Money, as a double or as typed text, and each kind has its own
    // conversion; Money is taken unchanged.
    const Money import = importV.metaType() == QMetaType::fromType<Money>() ? importV.value<Money>()
                         : importV.typeId() == QMetaType::Double           ? Money::fromDouble(importV.toDouble())
                                                                           : TextAMonedaSenseMilers(importV.toString().trimmed());
    // The invoice date of a typed receipt is the working date, whatever the statement returns.
    const QString dataFactura = DataTreballRebuts().toString(QStringLiteral("dd/MM/yy"));
    vars.ValorsActualsAAnteriors();
    for (; !q->Eof(); q->Next()) {
        Fila f = Llegeix(*q);
        QString nom;
        // A real customer is named by C_EMPRESA or, if that is blank, by C_NOM_FIS. Customer 0
        // uses the name the statement worked out.
        if (client != 0)
            nom = f.t("C_EMPRESA").isEmpty() ? f.t("C_NOM_FIS") : f.t("C_EMPRESA");
        else
            nom = f.t("R_NOM_CLI");
        if (!t->Append())
            return false;
        OmpleFila(*t, f, serie, nom, import, Money(), QString(), f.v("C_IDIOMA"), true);
        // The typed answers go in after OmpleFila, which fills these same columns from the
        // statement; set earlier, they would be overwritten.
        t->SetValue(L("R_NUM_FAC"), factura);
        t->SetValue(L("F_NUM_FAC"), factura);
        t->SetValue(L("R_LINEA"), rebut);
        t->SetValue(L("R_FECH_FAC"), dataFactura);
        t->SetValue(L("F_FECH_FAC"), dataFactura);
        t->SetValue(L("C_NUMERO"), client);
        t->SetValue(L("R_NUM_CLI"), client);
        t->SetValue(L("F_NUM_CLI"), client);
        // Puts back the series exactly as answered, undoing the "T" that OmpleFila writes for "*".
        t->SetValue(L("R_SERIE"), serie);
        // The account comes from the customer file, as the receipt being printed is typed and not
        // read from KDREV.
        t->SetValue(L("R_IBAN_BCO"), f.v("C_IBAN_BCO"));
        t->SetValue(L("R_BIC_BCO"), f.v("C_BIC_BCO"));
        t->SetValue(L("R_VEN_REC"), venciment.isValid() ? venciment.toString(QStringLiteral("dd/MM/yy")) : QString());
        t->SetValue(L("R_TOT_FAC"), QVariant());
        vars.Valors = f.valors;
        if (!t->Post()) {
            i.RegistraErrorFormula(i, t->LastError().message);
            return false;
        }
    }
    q->Close();
    tr->Rollback();
    LlegeixDeTaulaTreball(i, *t);
    RegistraVariables(i, true);
    return true;
}

bool tKDCBIF_B::DadesClient(tZ72DadesDeThread* parThread, qint64 parClient, QString& parEmpresa, int& parIdioma)
{
    // Both results are reset first, so whenever the answer is false the caller finds an empty name
    // and language 0, not values from an earlier call.
    parEmpresa.clear();
    parIdioma = 0;
    if (parThread == nullptr)
        return false;
    dal::Query q(parThread->ConnexioEmpresa(), L("SELECT C_EMPRESA, C_IDIOMA FROM KDCLI WHERE (C_NUMERO = :CLIENT)"));
    q.SetParam(L("CLIENT"), parClient);
    if (!q.Open() || q.Eof())
        return false;
    parEmpresa = q.Value(0).toString().trimmed();
    parIdioma = q.Value(1).toInt();
    return true;
}

// Answers -1 when there is no thread, the query fails or the invoice does not exist. It cannot be
// 0, because 0 is a customer number that the typed receipt handles.
qint64 tKDCBIF_B::ClientDeFactura(tZ72DadesDeThread* parThread, const QString& parSerie, qint64 parFactura)
{
    if (parThread == nullptr)
        return -1;
    dal::Query q(parThread->ConnexioEmpresa(),
                 L("SELECT F_NUM_CLI FROM KDFAC WHERE (F_CANAL = :CANAL) AND (F_SERIE = :SERIE) AND (F_NUM_FAC = :FACTURA)"));
    // The channel is fixed to "C", the same value OmpleFila writes in F_CANAL.
    q.SetParam(L("CANAL"), L("C"));
    q.SetParam(L("SERIE"), parSerie);
    q.SetParam(L("FACTURA"), parFactura);
    if (!q.Open() || q.Eof())
        return -1;
    return q.Value(0).toLongLong();
}
