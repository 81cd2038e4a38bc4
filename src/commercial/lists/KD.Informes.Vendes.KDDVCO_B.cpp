/*
 * Feeds the agents' commission report. Previ picks a mode and stores the conditions as options;
 * line mode registers row functions and runs on the report's own rows, while the other modes have
 * CarregaRegistres fill a temporary table. There Omple walks the main rows and, in step with them,
 * a tKDDVCOCursor over the invoice lines, adding up commission base and amount for each row. This
 * works in one pass only because lines and main rows come in the same order, so the sort in
 * SQLLinies, the Compara methods and the order of the main rows depend on each other.
 */
#include "KD.Informes.Vendes.KDDVCO_B.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.ImportsLinia.h"
#include "KD.Informes.Vendes.Comu.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Text.h"

#include <QDate>

using namespace kdvendes;

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

bool Nul(const QVariant& v) { return !v.isValid() || v.isNull(); }
// A whole number of a row value; null is -1, below every number a key can hold.
qint64 Numero(const QVariant& v)
{
    if (Nul(v))
        return -1;
    // Text such as "12.00" is not accepted as an integer, so it is read as a decimal and its
    // fraction cut off; text that is no number at all ends up as 0.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : qint64(v.toDouble());
}
QString Text(const QVariant& v) { return Nul(v) ? QString() : v.toString().trimmed(); }
Money Diners(const QVariant& v) { return VariantAMoneda(v); }
int Compara(qint64 a, qint64 b) { return a < b ? -1 : a > b ? 1 : 0; }

const QString kCRLF = QStringLiteral("\r\n");

// --- Report functions ----------------------------------------------------------------------------

tLLInforme* InformeDeDocument(void* const* v, int h)
{
    // Gives the report only when it has both a document and an evaluator, so the functions below
    // need just one null test before reading a row.
    tLLInforme* i = InformeDeLaFuncio(v, h);
    return i != nullptr && i->Document() != nullptr && i->Avaluador ? i : nullptr;
}

void FnTITULO_VENDEDOR(void* const* v, int h, QString& r)
{
    r.clear();
    if (InformeDeDocument(v, h) == nullptr)
        return;
    // The arguments arrive as untyped pointers. These casts are right only as long as
    // RegistraTITULO_VENDEDOR declares an integer followed by a string.
    const qint32 n = *static_cast<const qint32*>(v[0]);
    const QString nom = static_cast<const QString*>(v[1])->trimmed();
    // The outer trim removes the separator when there is no name: agent 7 without a name prints
    // "7".
    r = (QString::number(n).trimmed() + L("  ") + nom).trimmed();
}

double FnBASE_COMISION(void* const* v, int h)
{
    tLLInforme* i = InformeDeDocument(v, h);
    if (i == nullptr)
        return 0;
    tKDFilaAvaluador f(i->Avaluador.get());
    if (!f.Oberta())
        return 0;
    // The agent's commission type selects how the base is calculated. A null type is passed on as
    // -1.
    const int tipus = int(Numero(f.Valor(L("V_TIP_COM"))));
    return CalculaImportComissio(tipus, f, ThreadDe(*i)).toDouble();
}

bool FnIMPRESION_ACUMULADO(void* const* v, int h)
{
    tLLInforme* i = InformeDeDocument(v, h);
    if (i == nullptr)
        return false;
    tKDFilaAvaluador f(i->Avaluador.get());
    // True on the line whose number equals ULTIMA_LINEA, that is, on the last line, where the
    // accumulated amount is to be printed.
    return f.Oberta() && Numero(f.Valor(L("L_LINEA"))) == Numero(f.Valor(L("ULTIMA_LINEA")));
}

void RegistraTITULO_VENDEDOR(tLLInforme& i)
{
    TFunctionRecord r = Funcio("TITULO_VENDEDOR", FnTITULO_VENDEDOR);
    // Funcio alone does not describe the arguments, and FnTITULO_VENDEDOR reads its two values by
    // these types and in this order.
    r.InputDataTypes = {rdtInteger, rdtString};
    RegistraFuncio(i, r);
}

}  // namespace

// --- Walks ---------------------------------------------------------------------------------------

tKDDVCOCursor::tKDDVCOCursor(dal::Connection& c, const QString& sql, bool descendent) : fQuery(c, sql), fDescendent(descendent) {}

bool tKDDVCOCursor::Obre()
{
    // The query is opened once, at the first request. A failure is remembered in fError and not
    // tried again, so later sums come back as zero and CarregaRegistres can report the message at
    // the end.
    if (!fObert) {
        fObert = true;
        if (!fQuery.Open())
            fError = fQuery.LastError().message;
    }
    return fError.isEmpty() && fQuery.Active();
}

// The walk also stops at a line without channel "C3"; a null channel reads as empty text and has
// the same effect.
bool tKDDVCOCursor::LiniaValida() const { return !fQuery.Eof() && Text(fQuery.Value(L("L_CANAL"))) == u"C3"; }

// Tells where the current line lies in the walk: negative before the wanted invoice, 0 inside it,
// positive past it. Agent, series and number are compared in the order of the statement's ORDER
// BY, and that order must stay the same in both places.
int tKDDVCOCursor::ComparaFactura(qint64 venedor, const QString& serie, qint64 numero) const
{
    if (const int c = Compara(Numero(fQuery.Value(L("L_NUM_VEN"))), venedor); c != 0)
        return c;
    if (const int c = Text(fQuery.Value(L("L_SERIE"))).compare(serie.trimmed()); c != 0)
        return c < 0 ? -1 : 1;
    const int c = Compara(Numero(fQuery.Value(L("L_NUM_DOC"))), numero);
    return fDescendent ? -c : c;
}

int tKDDVCOCursor::ComparaDepartament(qint64 venedor, qint64 departament) const
{
    if (const int c = Compara(Numero(fQuery.Value(L("L_NUM_VEN"))), venedor); c != 0)
        return c;
    const qint64 seccio = Numero(fQuery.Value(L("L_SECCION")));
    // A section is its department times 100 plus a remainder, so 305 gives 3. A null section is
    // kept at -1 to match a null department, because -1 / 100 would be cut to 0 and land in
    // department 0.
    return Compara(seccio < 0 ? -1 : seccio / 100, departament);
}

// Takes one step of the merge. Invoices must be asked for in the order of the cursor, which never
// moves back: lines before the wanted invoice are skipped, its own lines are added up, and the
// first line past it stays current for the next call. An invoice without lines gives zero sums,
// and so does one asked for a second time.
tKDDVCOSuma tKDDVCOCursor::SumaFactura(qint64 venedor, const QString& serie, qint64 numero, int tipus, tZ72DadesDeThread* th,
                                       bool ambComissio)
{
    tKDDVCOSuma s;
    if (!Obre())
        return s;
    // Reads through the query itself, so it needs creating only once and shows whichever line is
    // current.
    const tKDFilaQuery fila(&fQuery);
    while (LiniaValida()) {
        const int c = ComparaFactura(venedor, serie, numero);
        // Leaving without Next is essential here, since this line may be the first one of the next
        // invoice.
        if (c > 0)
            break;
        if (c == 0) {
            s.Base += CalculaImportComissio(tipus, fila, th);
            // The stored line commission is summed on request only; in invoice mode Omple takes
            // the commission from the invoice row.
            if (ambComissio)
                s.Comissio += Diners(fQuery.Value(L("L_IMP_COM")));
        }
        fQuery.Next();
    }
    return s;
}

// Applies the line discount and then the general discount to what is left, rounding to two
// decimals at each step. Price 10, quantity 3, discounts 10 and 5: gross 30.00, less 3.00 is
// 27.00, less 1.35 is 25.65. A line discount of 12.5 counts as 12.
Money ImportNetLiniaDepartament(Money preu, Money quantitat, Money descompte, Money general)
{
    const auto percent = [](Money import, Money pct) {
        return ArrodoneixA2Decimals(MultiplicaMoneda(import, DivideixMoneda(pct, Money::fromInteger(100))));
    };
    const Money brut = ArrodoneixA2Decimals(MultiplicaMoneda(preu, quantitat));
    // The line discount as every line amount reads it: its whole part, 99 meaning 100.
    const Money dte = Money::fromInteger(AjustaDescompte(PartEnteraDescompte(descompte)));
    const Money net = ArrodoneixA2Decimals(brut - percent(brut, dte));
    // No further rounding is needed, as both terms already have two decimals.
    return net - percent(net, general);
}

// Same walk and same demand on the calling order as SumaFactura, but grouped by agent and
// department. The base is the net amount of the lines and does not depend on the agent's
// commission type.
tKDDVCOSuma tKDDVCOCursor::SumaDepartament(qint64 venedor, qint64 departament)
{
    tKDDVCOSuma s;
    if (!Obre())
        return s;
    while (LiniaValida()) {
        const int c = ComparaDepartament(venedor, departament);
        if (c > 0)
            break;
        if (c == 0) {
            s.Base += ImportNetLiniaDepartament(Diners(fQuery.Value(L("L_P_UNIT"))), Diners(fQuery.Value(L("L_CANTIDAD"))),
                                                Diners(fQuery.Value(L("L_DTO"))), Diners(fQuery.Value(L("L_DTO_GEN"))));
            s.Comissio += Diners(fQuery.Value(L("L_IMP_COM")));
        }
        fQuery.Next();
    }
    return s;
}

// --- Modes, formats, conditions ------------------------------------------------------------------

tKDDVCOMode tKDDVCO_B::Mode(int datos, int detalle)
{
    // Collected invoices take precedence over any detail. Details 0 and 2 share the invoice mode
    // and its table, although NomFormat gives them different formats.
    if (datos == 1)
        return tKDDVCOMode::Cobrades;
    if (detalle == 1)
        return tKDDVCOMode::Linies;
    return detalle == 3 ? tKDDVCOMode::Departaments : tKDDVCOMode::Factures;
}

QString tKDDVCO_B::FormulaNomFormat(const QString& P)
{
    // Has to agree with NomFormat: collected data first, then details 3, 2 and 1, with KDDVCO01
    // for what remains.
    return L("(Datos.ItemIndex=1)$KDDVCO05#(Datos.ItemIndex=0)and(Detalle.ItemIndex=3)$") + P
           + L("DVCO04#(Datos.ItemIndex=0)and(Detalle.ItemIndex=2)$") + P
           + L("DVCO03#(Datos.ItemIndex=0)and(Detalle.ItemIndex=1)$KDDVCO02#KDDVCO01");
}

QString tKDDVCO_B::NomFormat(int datos, int detalle, const QString& P)
{
    if (datos == 1)
        return L("KDDVCO05");
    switch (detalle) {
    case 3: return P + L("DVCO04");
    case 2: return P + L("DVCO03");
    case 1: return L("KDDVCO02");
    default: return L("KDDVCO01");
    }
}

// Builds the condition for the current data and, for collected invoices, a second one for the
// previous year's database. The text is produced even when the dates are unusable, so Valida has
// to be checked first.
tKDDVCOCondicions tKDDVCO_B::Condicions(const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    tKDDVCOCondicions r;
    const int any = Exercici(th);
    const QDate inici = Data(o, "Fecha_Inicial", QDate(any, 1, 1)), fi = Data(o, "Fecha_Final", QDate(any, 12, 31));
    r.Valida = inici.isValid() && fi.isValid() && inici <= fi;
    const QString serie = Opcio(o, "Serie");
    const bool venedor = TeResposta(o, "NumeroVendedor");
    const QString numVenedor = QString::number(Enter(o, "NumeroVendedor"));
    if (Item(o, "Datos") == 1) {
        // Without a series answer the receipts are still limited to series A to Z.
        const QString s = serie.isEmpty() ? L("((R_SERIE>='A') AND (R_SERIE<='Z'))") : CondicioSerie("R_SERIE", serie);
        QString v = L(" AND (NOT(R_NUM_VEN IS NULL))");
        if (venedor)
            v += L(" AND (R_NUM_VEN=") + numVenedor + u')';
        // Only the current year's condition is bound to the date range. The previous year's one
        // keeps series and agent, so its cursor may hold lines of receipts outside the range,
        // which the walk then skips.
        r.Ventas = s + L(" AND ") + CondicioDates("R_VEN_REC", inici, fi) + v;
        r.VentasAnterior = s + v;
        return r;
    }
    if (!serie.isEmpty())
        r.Ventas = CondicioSerie("F_SERIE", serie) + L(" AND ");
    // Invoices without an agent are left out, as there is nobody to pay a commission to.
    r.Ventas += CondicioDates("F_FECH_FAC", inici, fi) + L(" AND (NOT(F_NUM_VEN IS NULL))");
    if (venedor)
        r.Ventas += L(" AND (F_NUM_VEN=") + numVenedor + u')';
    return r;
}

// The ORDER BY must follow the key used by the cursor: agent, series and number for invoices,
// agent and section for departments. Sorting by section also sorts by department, since that is
// the section divided by 100.
QString tKDDVCO_B::SQLLinies(tKDDVCOMode mode, bool anterior, const QString& condicio)
{
    const QString articles = L("L_DTO_GEN, L_CODIGO, L_DESCRIP, L_TIPO_IVA, L_DTO, L_CANTIDAD, L_P_UNIT, L_IMP_COM, L_SECCION, "
                               "A_SECCION, A_MAR_PV3, A_P_C_PROM FROM ");
    QString sql, ordre;
    switch (mode) {
    case tKDDVCOMode::Departaments:
        sql = L("SELECT F_SERIE, F_NUM_FAC, L_CANAL, L_NUM_VEN, L_SERIE, L_NUM_DOC, ") + articles;
        ordre = L("ORDER BY L_NUM_VEN, L_SECCION");
        break;
    case tKDDVCOMode::Factures:
    case tKDDVCOMode::Linies:
        sql = L("SELECT F_SERIE, F_NUM_FAC, L_CANAL, L_NUM_VEN, L_SERIE, L_NUM_DOC, L_LINEA, ") + articles;
        ordre = L("ORDER BY L_NUM_VEN, L_SERIE, L_NUM_DOC, L_LINEA");
        break;
    case tKDDVCOMode::Cobrades:
        // The line number keeps two equal lines of one invoice apart under DISTINCT.
        sql = L("SELECT DISTINCT R_SERIE, R_NUM_FAC, L_CANAL, L_NUM_VEN, L_SERIE, L_NUM_DOC, L_LINEA, ") + articles;
        // Omple looks up negative invoice numbers in the previous year under their positive value.
        // Ascending rows -50, -40 become 50, 40, so these lines must be sorted downwards to keep
        // both sides in step.
        ordre = anterior ? L("ORDER BY L_NUM_VEN, L_SERIE, L_NUM_DOC DESC") : L("ORDER BY L_NUM_VEN, L_SERIE, L_NUM_DOC");
        break;
    }
    // The text before the condition ends in AND, so the condition must not be empty. Testing for a
    // non-blank article code also removes rows for which the LEFT JOIN found no line, because
    // their code is null.
    if (mode == tKDDVCOMode::Cobrades)
        sql += L("KDREV ") + kCRLF + L("LEFT JOIN KDLIN ON ((L_CANAL='C3') AND (L_SERIE=R_SERIE) AND (L_NUM_DOC=R_NUM_FAC)) ") + kCRLF
               + L("LEFT JOIN KDART ON (A_CODIGO=L_CODIGO) ") + kCRLF
               + (anterior ? L("WHERE (TRIM(L_CODIGO)<>'') AND ") : L("WHERE (R_IMP_COB <> 0) AND (TRIM(L_CODIGO)<>'') AND "));
    else
        sql += L("KDFAC ") + kCRLF + L("LEFT JOIN KDLIN ON ((L_CANAL='C3') AND (L_SERIE=F_SERIE) AND (L_NUM_DOC=F_NUM_FAC)) ") + kCRLF
               + L("LEFT JOIN KDART ON (A_CODIGO=L_CODIGO) ") + kCRLF + L("WHERE (F_CANAL='C') AND (TRIM(L_CODIGO)<>'') AND ");
    return sql + condicio + L(" ") + kCRLF + ordre;
}

QStringList tKDDVCO_B::Columnes(tKDDVCOMode mode)
{
    // The one list of columns per mode. CreaTaula defines the table from it, and every column
    // Omple writes in a mode has to be listed here for that mode.
    QStringList c{L("ID"), L("NUMVEN"), L("NOMVEN")};
    if (mode == tKDDVCOMode::Departaments)
        c << L("VENDEDOR") << L("NUMDEP") << L("NOMDEP");
    if (mode == tKDDVCOMode::Cobrades)
        c << L("FECHCOB");
    if (mode != tKDDVCOMode::Departaments)
        c << L("FECHFAC") << L("SERIE") << L("NUMFAC") << L("NUMCLI") << L("NOMCLI") << L("TOTAL");
    c << L("BASECOMISION") << L("COMISION");
    return c;
}

namespace {

void CreaTaula(tKDDVCOVariables& v)
{
    tZ72DefTaula def;
    def.Nom = L("KDTEM");
    for (const QString& c : tKDDVCO_B::Columnes(v.Mode)) {
        // The type goes by column name, and a name not mentioned falls to the last branch: text of
        // 30 characters, as used for the names. A new numeric or date column therefore needs a
        // branch of its own.
        if (c == u"ID")
            def.DefCamps.Add(c, tNumeric, tcPrimarykey, 12, 0, d_Lectura);
        else if (c == u"NUMVEN")
            def.DefCamps.Add(c, tNumeric, tcNormal, 2, 0, d_Lectura);
        else if (c == u"NUMDEP")
            def.DefCamps.Add(c, tNumeric, tcNormal, 1, 0, d_Lectura);
        else if (c == u"NUMFAC")
            def.DefCamps.Add(c, tNumeric, tcNormal, 6, 0, d_Lectura);
        else if (c == u"NUMCLI")
            def.DefCamps.Add(c, tNumeric, tcNormal, 5, 0, d_Lectura);
        else if (c == u"VENDEDOR")
            def.DefCamps.Add(c, tCaracter, tcNormal, 2, 0, d_Lectura);
        else if (c == u"SERIE")
            def.DefCamps.Add(c, tCaracter, tcNormal, 1, 0, d_Lectura);
        else if (c == u"FECHCOB" || c == u"FECHFAC")
            def.DefCamps.Add(c, tData, tcNormal, 8, 0, d_Lectura);
        else if (c == u"TOTAL" || c == u"BASECOMISION" || c == u"COMISION")
            def.DefCamps.Add(c, tMoneda, tcNormal, 12, 4, d_Lectura);
        else
            def.DefCamps.Add(c, tCaracter, tcNormal, 30, 0, d_Lectura);
    }
    // A table left from an earlier load bears the same name, so it is released before the new one
    // is created.
    if (v.Connexio)
        if (MemoryTable* t = v.Connexio->Table(def.Nom))
            v.Connexio->FreeTable(t);
    v.Taula = CreaTaulaTemporal(v.Connexio, def, false);
}

QDate DataDe(const QVariant& d) { return d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate(); }

}  // namespace

// Writes one table row for each main row, apart from invoices not fully collected. The rows must
// arrive in the cursors' order, and Previ must already have stored the two conditions as options,
// because the cursors take their condition from there.
void tKDDVCO_B::Omple(tKDDVCOVariables& v, const QList<QVariantMap>& files, const tZ72Opcions& o, dal::Connection* cx,
                      dal::Connection* anterior, tZ72DadesDeThread* th)
{
    if (v.Taula == nullptr)
        CreaTaula(v);
    MemoryTable& t = *v.Taula;
    // Each cursor is created when first needed and kept in the variables object, so its position
    // lasts from row to row. Without a connected database the result is null; the row is then
    // still written, with zero sums.
    const auto cursor = [&](bool ant) -> tKDDVCOCursor* {
        std::unique_ptr<tKDDVCOCursor>& c = ant ? v.QueryLIN_AnyAnterior : v.QueryLIN;
        dal::Connection* con = ant ? anterior : cx;
        if (con == nullptr || !con->Connected())
            return nullptr;
        if (!c)
            c = std::make_unique<tKDDVCOCursor>(
                *con, SQLLinies(v.Mode, ant, Opcio(o, ant ? "Expresion_VentasAnterior" : "Expresion_Ventas")), ant);
        return c.get();
    };
    int primera = -1;
    // Numero gives -1 for a null agent, so -2 cannot match it and the first row prints its agent's
    // name.
    qint64 venedorAnterior = -2;
    for (const QVariantMap& f : files) {
        tKDDVCOSuma s;
        const int tipus = int(Numero(f.value(L("V_TIP_COM"))));
        if (v.Mode == tKDDVCOMode::Cobrades) {
            // An invoice counts only once collected in full: 80 out of 100 is skipped, 100 out of
            // 100 is listed. Skipping does not disturb the cursor, as the next invoice's walk
            // passes over the unused lines.
            if (Diners(f.value(L("IMPORTE_COBRADO_FACTURA"))) < Diners(f.value(L("R_TOT_FAC"))))
                continue;
            const qint64 numero = Numero(f.value(L("R_NUM_FAC")));
            // A negative invoice number points to the previous year's database, where the lines
            // are stored under the positive number.
            if (tKDDVCOCursor* c = cursor(numero < 0))
                s = c->SumaFactura(Numero(f.value(L("R_NUM_VEN"))), Text(f.value(L("R_SERIE"))), numero < 0 ? -numero : numero, tipus,
                                   th, true);
        } else if (v.Mode == tKDDVCOMode::Departaments) {
            if (tKDDVCOCursor* c = cursor(false))
                s = c->SumaDepartament(Numero(f.value(L("F_NUM_VEN"))), Numero(f.value(L("DEPARTAMENTO"))));
        } else if (tKDDVCOCursor* c = cursor(false)) {
            s = c->SumaFactura(Numero(f.value(L("F_NUM_VEN"))), Text(f.value(L("F_SERIE"))), Numero(f.value(L("F_NUM_FAC"))), tipus, th,
                               false);
        }
        t.Append();
        t.SetValue(L("ID"), v.ContadorID++);
        if (v.Mode == tKDDVCOMode::Cobrades) {
            t.SetValue(L("NUMVEN"), Numero(f.value(L("R_NUM_VEN"))));
            t.SetValue(L("NOMVEN"), Text(f.value(L("V_NOMBRE"))));
            t.SetValue(L("FECHCOB"), DataDe(f.value(L("FECHA_ULTIMO_COBRO"))));
            t.SetValue(L("FECHFAC"), DataDe(f.value(L("R_FECH_FAC"))));
            t.SetValue(L("SERIE"), Text(f.value(L("R_SERIE"))));
            t.SetValue(L("NUMFAC"), Numero(f.value(L("R_NUM_FAC"))));
            t.SetValue(L("NUMCLI"), Numero(f.value(L("R_NUM_CLI"))));
            t.SetValue(L("NOMCLI"), Text(f.value(L("R_NOM_CLI"))).left(30));
            t.SetValue(L("TOTAL"), QVariant::fromValue(Diners(f.value(L("R_TOT_FAC")))));
            t.SetValue(L("COMISION"), QVariant::fromValue(s.Comissio));
        } else if (v.Mode == tKDDVCOMode::Departaments) {
            const qint64 venedor = Numero(f.value(L("F_NUM_VEN")));
            t.SetValue(L("NUMVEN"), venedor);
            // In department mode the agent's name and number text are written on the first row of
            // each agent only; the numeric NUMVEN is filled on every row.
            if (venedor != venedorAnterior) {
                t.SetValue(L("NOMVEN"), Text(f.value(L("V_NOMBRE"))));
                t.SetValue(L("VENDEDOR"), Text(f.value(L("F_NUM_VEN"))));
            }
            venedorAnterior = venedor;
            t.SetValue(L("NUMDEP"), Numero(f.value(L("DEPARTAMENTO"))));
            t.SetValue(L("NOMDEP"), Text(f.value(L("NOMBRE_DEPARTAMENTO"))).left(30));
            t.SetValue(L("COMISION"), QVariant::fromValue(s.Comissio));
        } else {
            t.SetValue(L("NUMVEN"), Numero(f.value(L("F_NUM_VEN"))));
            t.SetValue(L("NOMVEN"), Text(f.value(L("V_NOMBRE"))));
            t.SetValue(L("FECHFAC"), DataDe(f.value(L("F_FECH_FAC"))));
            t.SetValue(L("SERIE"), Text(f.value(L("F_SERIE"))));
            t.SetValue(L("NUMFAC"), Numero(f.value(L("F_NUM_FAC"))));
            t.SetValue(L("NUMCLI"), Numero(f.value(L("F_NUM_CLI"))));
            t.SetValue(L("NOMCLI"), Text(f.value(L("F_NOM_CLPR"))).left(30));
            t.SetValue(L("TOTAL"), QVariant::fromValue(Diners(f.value(L("F_TOTAL")))));
            // In this mode the commission comes from the invoice itself, which is why SumaFactura
            // was told not to add up the line amounts.
            t.SetValue(L("COMISION"), QVariant::fromValue(Diners(f.value(L("F_IMP_COMI")))));
        }
        t.SetValue(L("BASECOMISION"), QVariant::fromValue(s.Base));
        t.Post();
        // Remembers the first row added by this call, to which the table returns after the loop.
        if (primera < 0)
            primera = t.RecNo();
    }
    // Reading has to start at the first new row. If none was added, the table is moved beyond its
    // last row, so that old rows are not read again as new ones.
    if (primera >= 0)
        t.GotoRecNo(primera);
    else if (t.RecordCount() > 0) {
        t.GotoRecNo(int(t.RecordCount()) - 1);
        t.Next();
    }
}

bool tKDDVCO_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    // From here on the mode decides where the rows come from, and it must be known before the
    // handler below is attached.
    tZ72Opcions& o = i->Opcions;
    tZ72DadesDeThread* th = ThreadDe(*i);
    const tKDDVCOMode mode = Mode(Item(o, "Datos"), Item(o, "Detalle"));
    const tKDDVCOCondicions cond = Condicions(o, th);
    if (!cond.Valida)
        return false;
    if (mode != tKDDVCOMode::Linies) {
        // The variables object must exist with its mode set before rows are loaded:
        // CarregaRegistres does nothing without it, and the columns of the table depend on the
        // mode.
        if (!dynamic_cast<tKDDVCOVariables*>(i->Variables.get()))
            i->Variables = std::make_unique<tKDDVCOVariables>();
        static_cast<tKDDVCOVariables*>(i->Variables.get())->Mode = mode;
        o.fPosaValorOpcio(L("{ConsultaPIPESoloApertura}"), L("S"));
        i->OnCarregaRegistresaTaulaPIPE = &tKDDVCO_B::CarregaRegistres;
    }
    o.fPosaValorOpcio(L("NSERIE"), L("_"));
    // Stored for two readers, the formats' own statements and the cursors that Omple creates
    // later.
    o.fPosaValorOpcio(L("Expresion_Ventas"), cond.Ventas);
    o.fPosaValorOpcio(L("Expresion_VentasAnterior"), cond.VentasAnterior);
    // The answers as the formats print them, missing ones with their defaults.
    const int any = Exercici(th);
    o.fPosaValorOpcio(L("Serie"), Opcio(o, "Serie"));
    // The dates are read again with the same defaults as in Condicions, so the printed range is
    // the one that was selected. Writing them replaces the answers, which is why the conditions
    // are worked out earlier.
    o.fPosaValorOpcio(L("Fecha_Inicial"), Data(o, "Fecha_Inicial", QDate(any, 1, 1)).toString(QStringLiteral("dd/MM/yy")));
    o.fPosaValorOpcio(L("Fecha_Final"), Data(o, "Fecha_Final", QDate(any, 12, 31)).toString(QStringLiteral("dd/MM/yy")));
    if (!i->Avaluador)
        return true;
    i->Avaluador->AfegeixVariable(L("DR"), qint32(Marcat(o, "Solo_Totales") ? 1 : 0));
    if (mode == tKDDVCOMode::Linies) {
        // The record starts out as that of a real-valued function with a null pointer and is then
        // turned into a boolean one. Result type and the B pointer have to be changed together,
        // since the type tells which pointer applies.
        TFunctionRecord a = Funcio("IMPRESION_ACUMULADO", TQexRealFunction(nullptr));
        a.ResultType = rdtBoolean;
        a.Function = {};
        a.Function.B = FnIMPRESION_ACUMULADO;
        RegistraFuncio(*i, a);
        RegistraFuncio(*i, Funcio("BASE_COMISION", FnBASE_COMISION));
        RegistraTITULO_VENDEDOR(*i);
        return true;
    }
    if (mode == tKDDVCOMode::Cobrades)
        i->Avaluador->AfegeixVariable(L("PRWHKDDVCO_COBRO"), QString());
    for (const char* n : {"PRWHKDDVCO_FACTURA", "PRWHKDDVCO_VENDEDOR", "PRWHKDDVCO_CLIENTE", "PRWHKDDVCO_DEPARTAMENTO"})
        i->Avaluador->AfegeixVariable(L(n), QString());
    RegistraTITULO_VENDEDOR(*i);
    return true;
}

// Answers the engine's requests for rows. The first one builds the whole table, later ones merely
// shift the current values to the previous ones, and the two moves for group footers and
// continuation bring back the last values. If the variables are not of this report's type,
// parTaula is left untouched.
void tKDDVCO_B::CarregaRegistres(tLLInforme& inf, MemoryTable*& parTaula, tLLSalta moviment)
{
    auto* v = dynamic_cast<tKDDVCOVariables*>(inf.Variables.get());
    if (v == nullptr)
        return;
    if (moviment == tLLS_TornaUltimAcceditPerPintarPeuGrup || moviment == tLLS_TornaUltimAcceditContinua) {
        v->RecuperaUltimsValors();
        parTaula = v->Taula;
        return;
    }
    try {
        // The cursors run forward only and keep the condition they were created with, so a fresh
        // start has to drop them along with the table and the ID counter. A null table, as left by
        // a failed load, also leads here.
        if (moviment == tLLS_Primer || v->Taula == nullptr) {
            // Every main row is read and written at the first load; later loads find nothing new.
            CreaTaula(*v);
            v->ContadorID = 0;
            v->QueryLIN.reset();
            v->QueryLIN_AnyAnterior.reset();
            v->ValorsActualsAAnteriors();
            tZ72DadesDeThread* th = ThreadDe(inf);
            // The report's own connection has priority over the company connection of the thread.
            // The previous year's database is reached through the thread alone, so without thread
            // data those sums stay at zero.
            dal::Connection* cx = inf.ConnexioSQL;
            if (cx == nullptr && th != nullptr)
                cx = &th->ConnexioEmpresa();
            dal::Connection* anterior = th != nullptr ? &th->ConnexioEmpresaAnterior() : nullptr;
            Omple(*v, LlegeixFiles(inf), inf.Opcions, cx, anterior, th);
            // A query that failed to open does not stop Omple, which goes on with zero sums, so
            // its message has to be collected here.
            for (const auto* c : {v->QueryLIN.get(), v->QueryLIN_AnyAnterior.get()})
                if (c != nullptr && !c->Error().isEmpty())
                    inf.RegistraErrorFormula(inf, c->Error());
        } else {
            v->ValorsActualsAAnteriors();
        }
    } catch (const std::exception& e) {
        // An exception is turned into an error on the report and goes no further. Setting the
        // table to null keeps half-filled rows from being printed.
        inf.RegistraErrorFormula(inf, QString::fromStdString(e.what()));
        v->Taula = nullptr;
    }
    parTaula = v->Taula;
}
