/*
 * Prepares the fixed lists of sales agents, sections and cost breakdowns: it picks formats, turns
 * answers into SQL fragments and supplies the functions the formats call. A Previ method checks or
 * converts the answers, writes the results back into the same option set and registers what the
 * format needs; false stops the list, while a component that is no report passes with true. The
 * report functions run later, reading the current row through ValorFila. The department name cache
 * lives in the document's Variables, so tKDSEFX_B::Previ has to install it before
 * DESC_DEPARTAMENTO can answer.
 */
#include "KD.Llistes.Mestres.Funcions.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.Vecl1.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Textos.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.UserExpression.h"

#include <QRegularExpression>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }
QString Opcio(const tZ72Opcions& o, const QString& nom) { return o.fBuscaValorOpcio(nom).toString().trimmed(); }

// A whole-number answer; an empty one is parBuit. False for anything else.
bool Enter(const tZ72Opcions& o, const QString& nom, qint64 parBuit, qint64& parValor)
{
    const QString t = Opcio(o, nom);
    if (t.isEmpty()) {
        parValor = parBuit;
        return true;
    }
    bool ok = false;
    parValor = t.toLongLong(&ok);
    if (!ok) {
        // Answers may arrive as decimal text: 12.0 is accepted as 12, while 12.5 is refused and
        // leaves 0 in parValor.
        const double d = t.toDouble(&ok);
        ok = ok && d == double(qint64(d));
        parValor = ok ? qint64(d) : 0;
    }
    return ok;
}

// An item index answer (a radio group without result values); 0 when missing.
int Index(const tZ72Opcions& o, const char* nom)
{
    qint64 v = 0;
    return Enter(o, L(nom), 0, v) ? int(v) : 0;
}

// Missing means absent or null. A present but blank answer is not missing, which is where the
// agents' card and labels part ways.
bool Falta(const tZ72Opcions& o, const char* nom)
{
    const QVariant v = o.fBuscaValorOpcio(L(nom));
    return !o.ExisteixOpcio(L(nom)) || !v.isValid() || v.isNull();
}

// The report of a function when it belongs to a report document; nullptr otherwise.
tLLInforme* InformeDeDocument(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    return i != nullptr && i->Document() != nullptr ? i : nullptr;
}

tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    if (i.ThreadZ72Ptr != nullptr)
        return i.ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QVariant ValorFila(tLLInforme& i, const char* camp)
{
    // A column the row lacks gives an invalid QVariant, which later reads as 0 or an empty string
    // instead of failing.
    const tKDFilaAvaluador f(i.Avaluador.get());
    return f.TeCamp(L(camp)) ? f.Valor(L(camp)) : QVariant();
}

void Registra(tLLInforme& i, const TFunctionRecord& r)
{
    // A name already present is left alone, so running a Previ twice on one report does not add a
    // function twice.
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

TFunctionRecord Funcio(const char* nom, std::vector<TQexDataType> arguments, TQexDataType resultat)
{
    // The defaults go in first so that the fields set afterwards win. The caller still has to set
    // the Function member that matches the result type: S for text, B for a boolean, R for a
    // double.
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(arguments);
    r.ResultType = resultat;
    return r;
}

// The thread writes the literal the way its engine expects; without a thread, or when that call
// throws, plain SQL quoting is used.
QString Literal(const QString& t, tZ72DadesDeThread* th)
{
    try {
        if (th != nullptr)
            return th->DonaValorConstantCamp(t);
    } catch (...) {
    }
    return CometesSQL(t);
}

// One expression and nothing more: no statement separator, no comment, no backslash, quotes closed
// and parentheses balanced, so that it cannot leave the parentheses the formats put it in.
bool EsUnaExpressio(const QString& e)
{
    // A null cometa means the scan is outside quotes; otherwise it holds the quote character that
    // will close the literal.
    QChar cometa;
    int nivell = 0;
    for (qsizetype k = 0; k < e.size(); ++k) {
        const QChar c = e.at(k);
        // Refused inside literals as well, since some engines read a backslash as an escape and
        // would then see the closing quote elsewhere.
        if (c == u'\\')
            return false;
        if (!cometa.isNull()) {
            if (c == cometa) {
                // A doubled quote is a quote within the literal: in 'D''OR' the scan skips the
                // second one and stays inside.
                if (k + 1 < e.size() && e.at(k + 1) == cometa)
                    ++k;
                else
                    cometa = QChar();
            }
            continue;
        }
        const QChar seguent = k + 1 < e.size() ? e.at(k + 1) : QChar();
        if (c == u'\'' || c == u'"' || c == u'`')
            cometa = c;
        else if (c == u';' || c == u'#' || (c == u'-' && seguent == u'-') || (c == u'/' && seguent == u'*') ||
                 (c == u'*' && seguent == u'/'))
            return false;
        else if (c == u'(')
            ++nivell;
        else if (c == u')' && --nivell < 0)
            return false;
    }
    // Balance alone is not enough: in "a) OR (b" the count ends at 0, but it drops to -1 at the
    // first parenthesis and is refused there. What is left to catch here is an unclosed literal or
    // an unclosed parenthesis.
    return cometa.isNull() && nivell == 0;
}

QString TextInforme(tLLInforme& i, int id) { return IdiomaDeLInforme(i.NumeroIdioma).LlegeixText(id); }

// --- Report functions ------------------------------------------------------------------------------

void FnDESC_COMIS(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    // v holds pointers to the arguments, here a single integer. Id 0 marks a value outside the
    // table and prints blank.
    const int id = i != nullptr ? TextDESC_COMIS(*static_cast<const qint32*>(v[0])) : 0;
    r = id != 0 ? TextInforme(*i, id) : QString();
}

void FnNOMBRE_GRUPO(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeDocument(v, h);
    if (i == nullptr)
        return;
    // Section number and family come from the row being printed, not from arguments, so the
    // format's statement must select both.
    r = TextInforme(*i, TextNOMBRE_GRUPO(ValorFila(*i, "S_NUMERO").toInt(), ValorFila(*i, "S_FAMILIA").toInt()));
}

void FnDESC_DEPARTAMENTO(void* const* v, int h, QString& r)
{
    r.clear();
    tLLInforme* i = InformeDeDocument(v, h);
    if (i == nullptr)
        return;
    tLLDocument* d = i->Document();
    // Without the cache object that tKDSEFX_B::Previ installs, the function prints blank rather
    // than querying for each row.
    auto* cache = dynamic_cast<tKDSEFXVariables*>(d->Variables.get());
    if (cache == nullptr)
        return;
    r = DescripcioDepartament(*cache, *static_cast<const qint32*>(v[0]), ThreadDe(*i));
}

bool FnIMPRIMIR_CAMPO(void* const* v, int h)
{
    tLLInforme* i = InformeDeDocument(v, h);
    return i != nullptr && ImprimirCamp(*static_cast<const QString*>(v[0]), ThreadDe(*i));
}

void FnComponent(void* const* v, int h, QString& r, const char* camp)
{
    tLLInforme* i = InformeDeDocument(v, h);
    r = i != nullptr ? ValorFila(*i, camp).toString() : QString();
}
void FnCOMPONENTE_SIMPLE(void* const* v, int h, QString& r) { FnComponent(v, h, r, "E_COD_SIM"); }
void FnCOMPONENTE_COMPUESTO(void* const* v, int h, QString& r) { FnComponent(v, h, r, "E_COD_COM"); }

double CostComponent(tLLInforme& i, const QString& codi)
{
    if (codi.trimmed().isEmpty())
        return 0;
    // A cost that cannot be worked out counts as 0, so one bad breakdown does not stop the report.
    try {
        return CalculaCostEscandall(codi, ThreadDe(i)).toDouble();
    } catch (...) {
        return 0;
    }
}

double FnPrecio_Compra(void* const* v, int h)
{
    tLLInforme* i = InformeDeDocument(v, h);
    return i != nullptr ? CostComponent(*i, ValorFila(*i, "E_COD_SIM").toString()) : 0;
}

double FnImporte(void* const* v, int h)
{
    tLLInforme* i = InformeDeDocument(v, h);
    if (i == nullptr)
        return 0;
    const QString codi = ValorFila(*i, "E_COD_SIM").toString();
    // Decimal columns arrive as exact amounts, not as doubles.
    return ImportLiniaEscandall(codi, CostComponent(*i, codi), VariantAMoneda(ValorFila(*i, "E_CANT_SIM")).toDouble(),
                                VariantAMoneda(ValorFila(*i, "E_MERMA")).toDouble());
}

// The sort key of an article code with sizes and colours.
QString ClauTallaColor(const QString& codi, tZ72DadesDeThread* th)
{
    // Starts as the code itself so that there is something to return when the key function throws.
    QString clau = codi;
    try {
        DonaClauOrdenacioTallaColor(th, codi, clau);
    } catch (...) {
    }
    return clau;
}

bool AmbTallesColors(tZ72DadesDeThread* th)
{
    try {
        return th != nullptr && TallesColorsActius(th);
    } catch (...) {
        // On a failure the lists fall back to the plain code columns.
        return false;
    }
}

// The code range of the cost-breakdown lists on a column; on a sort-key column the codes are first
// turned into their keys.
QString RangCodis(const tZ72Opcions& o, const QString& columna, tZ72DadesDeThread* th)
{
    QString primer = o.fBuscaValorOpcio(L("Codigo_Primero")).toString();
    QString darrer = o.fBuscaValorOpcio(L("Codigo_Ultimo")).toString();
    // endsWith also catches qualified names such as KDART2.A_OTALLCOL. Comparing raw codes with a
    // key column would mix two orderings.
    if (columna.endsWith(L("A_OTALLCOL"))) {
        primer = ClauTallaColor(primer, th);
        darrer = ClauTallaColor(darrer, th);
    }
    return tKDLlistesMestres_B::RangText(columna, primer, darrer, th);
}

QString ProgramaGLOB() { return ExisteixGLOB() ? GLOB().Programa() : QString(); }

}  // namespace

// --- Shared ------------------------------------------------------------------------------------------

bool tKDLlistesMestres_B::ComprovaRespostes(const tZ72Opcions& o, const QString& parPrefixNumero, const QString& parPrefixNom,
                                            QString* parMissatge)
{
    const auto error = [parMissatge](const char* m) {
        if (parMissatge != nullptr)
            *parMissatge = QString::fromUtf8(m);
        return false;
    };
    // The prefixes are pairs of option names, written first|last. Names are compared only when the
    // caller gives a name pair and Orden is not 0; an empty name pair forces the check by number.
    const bool perNom = !parPrefixNom.isEmpty() && Index(o, "Orden") != 0;
    if (!parPrefixNumero.isEmpty() && !perNom) {
        qint64 primer = 0, darrer = 0;
        const QString p = parPrefixNumero.section(u'|', 0, 0), u = parPrefixNumero.section(u'|', 1, 1);
        if (!Enter(o, p, 0, primer) || !Enter(o, u, 0, darrer))
            return error("El número no es válido.");
        // A blank last number was read as 0, so the order is checked only when one was typed: 5 to
        // blank passes, 5 to 3 is refused.
        if (!Opcio(o, u).isEmpty() && primer > darrer)
            return error("El primero es posterior al último.");
    } else if (perNom) {
        const QString primer = Opcio(o, parPrefixNom.section(u'|', 0, 0)), darrer = Opcio(o, parPrefixNom.section(u'|', 1, 1));
        // Compares by character code, case included: Z to a is in order, a to Z is refused.
        if (!darrer.isEmpty() && primer.compare(darrer) > 0)
            return error("El primero es posterior al último.");
    }
    const QString condicio = Opcio(o, "Expresion_Condiciones");
    if (!condicio.isEmpty() && !EsUnaExpressio(condicio))
        return error("La condición no es una expresión válida.");
    return true;
}

bool tKDLlistesMestres_B::LlegeixCondicio(tZ72Opcions& o, tZ72DadesDeThread* th, const QString& parTaula, const QString& parPrefix,
                                          QString* parMissatge)
{
    // The typed condition goes through the grammar with the table's own columns and comes back as
    // SQL plus parameters. On a refusal Expresion_Condiciones keeps the typed text, so the caller
    // has to stop on false.
    const QVariant v = o.fBuscaValorOpcio(L("Expresion_Condiciones"));
    const QString text = v.isNull() ? QString() : v.toString();
    if (text.trimmed().isEmpty()) {
        o.fPosaValorOpcio(L("Expresion_Condiciones"), L("1=1"));
        return true;
    }
    const int numTaula = th != nullptr ? th->QuinaTaulaEs(parTaula) : -1;
    dal::Connection* connexio = numTaula >= 0 ? th->QuinaConnexioEs(numTaula) : nullptr;
    if (numTaula < 0 || connexio == nullptr) {
        if (parMissatge)
            *parMissatge = L("Tabla no reconocida: ") + parTaula;
        return false;
    }
    const tZ72DefTaula& def = th->Taules[size_t(numTaula)];
    QStringList camps;
    for (int k = 0; k < def.DefCamps.Count(); ++k)
        if (def.DefCamps.Items(k))
            camps << def.DefCamps.Items(k)->NomCamp.toUpper();
    const tZ72ExpressioUsuari e = LlegeixExpressioUsuari(text, camps, connexio->engine(), parPrefix);
    if (!e.Ok) {
        if (parMissatge)
            *parMissatge = e.Error;
        return false;
    }
    // Each parameter becomes an option of the same name, where the placeholder written below finds
    // it: V_NUMERO=:X1 is stored as V_NUMERO=[X1].
    for (auto it = e.Parametres.constBegin(); it != e.Parametres.constEnd(); ++it)
        o.fPosaValorOpcio(it.key(), it.value());
    // The grammar's ":NAME" parameters become the report's "[NAME]" placeholders.
    static const QRegularExpression parametre(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString sql = e.SQL;
    sql.replace(parametre, QStringLiteral("[\\1]"));
    o.fPosaValorOpcio(L("Expresion_Condiciones"), sql);
    return true;
}

QString tKDLlistesMestres_B::RangText(const QString& c, const QString& primer, const QString& darrer, tZ72DadesDeThread* th)
{
    // Both limits are included and compared as whole strings: A to M gives (c>='A') AND (c<='M'),
    // which leaves out a name such as MAS because it sorts after M.
    return u'(' + c + L(">=") + Literal(primer, th) + L(") AND (") + c + L("<=") + Literal(darrer, th) + u')';
}

// --- Sales agents ------------------------------------------------------------------------------------

int TextDESC_COMIS(int t) { return t >= 0 && t <= 3 ? 32073 + t : 0; }

void RegistraFuncioDESC_COMIS(TFunctionRecord& r)
{
    r = Funcio("DESC_COMIS", {rdtInteger}, rdtString);
    r.Function.S = FnDESC_COMIS;
}

QString tKDVNLG_B::NomFormat(const QString& parPrograma, const QString& parPrograma2B, const QString& parPrograma2, int parDatos)
{
    const QString p = parPrograma == u"QUORVA" ? parPrograma2B : parPrograma2;
    // parDatos 0 and 1 select formats 01 and 02, and everything else 03: prefix KD with 1 gives
    // KDVNLG02.
    return p + (parDatos == 0 ? L("VNLG01") : parDatos == 1 ? L("VNLG02") : L("VNLG03"));
}

bool tKDVNLG_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!tKDLlistesMestres_B::ComprovaRespostes(i->Opcions, L("Numero_Primer_Vendedor|Numero_Ultimo_Vendedor"), QString()))
        return false;
    // The formats read the range as the card's: by number.
    i->Opcions.fPosaValorOpcio(L("Orden"), 0);
    // Orden has to be 0 by now, because EscriuVenedors reads it to choose the column.
    tKDVNFX_B::EscriuVenedors(i->Opcions, ThreadDe(*i));
    if (Opcio(i->Opcions, "NombreDocumento").right(2) == u"02") {
        TFunctionRecord r;
        RegistraFuncioDESC_COMIS(r);
        Registra(*i, r);
    }
    return true;
}

QString tKDVNFX_B::NomFormat(const QString& parPrograma2B)
{
    // LQ and a blank code both print as KD; {NoPautado} stays in the name as literal text here.
    const QString p = parPrograma2B == u"LQ" || parPrograma2B.isEmpty() ? L("KD") : parPrograma2B;
    return p + L("VNFX01{NoPautado}");
}

// Writes the range both as separate answers and as the SQL condition, so that the two agree on the
// defaults, 0 to 99 for numbers. Callers run ComprovaRespostes first, since a first value after
// the last is not caught here.
void tKDVNFX_B::EscriuVenedors(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    qint64 primer = 0, darrer = 99;
    if (!Enter(o, L("Numero_Primer_Vendedor"), 0, primer))
        primer = 0;
    // Enter leaves 0 on text it cannot read, so the 99 has to be put back; otherwise the upper
    // limit would be 0.
    if (!Enter(o, L("Numero_Ultimo_Vendedor"), 99, darrer))
        darrer = 99;
    const QString primerNom = o.fBuscaValorOpcio(L("Nombre_Primer_Vendedor")).toString();
    const QString darrerNom = o.fBuscaValorOpcio(L("Nombre_Ultimo_Vendedor")).toString();
    // The answers as the formats print them, every one present.
    o.fPosaValorOpcio(L("Numero_Primer_Vendedor"), primer);
    o.fPosaValorOpcio(L("Numero_Ultimo_Vendedor"), darrer);
    o.fPosaValorOpcio(L("Nombre_Primer_Vendedor"), primerNom);
    o.fPosaValorOpcio(L("Nombre_Ultimo_Vendedor"), darrerNom);
    if (Index(o, "Orden") == 0) {
        o.fPosaValorOpcio(L("Expresion_Orden"), L("V_NUMERO"));
        // Answers 3 and 8 give (V_NUMERO>=3) AND (V_NUMERO<=8); whole numbers need no quoting.
        o.fPosaValorOpcio(L("Expresion_Vendedores"), QStringLiteral("(V_NUMERO>=%1) AND (V_NUMERO<=%2)").arg(primer).arg(darrer));
    } else {
        o.fPosaValorOpcio(L("Expresion_Orden"), L("V_NOMBRE"));
        o.fPosaValorOpcio(L("Expresion_Vendedores"), tKDLlistesMestres_B::RangText(L("V_NOMBRE"), primerNom, darrerNom, th));
    }
}

bool tKDVNFX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!tKDLlistesMestres_B::ComprovaRespostes(i->Opcions, L("Numero_Primer_Vendedor|Numero_Ultimo_Vendedor"),
                                                L("Nombre_Primer_Vendedor|Nombre_Ultimo_Vendedor")))
        return false;
    AjustaCondicioPrimeraPagina(i);
    tZ72DadesDeThread* th = ThreadDe(*i);
    EscriuVenedors(i->Opcions, th);
    // The card replaces only a missing condition.
    if (Falta(i->Opcions, "Expresion_Condiciones"))
        i->Opcions.fPosaValorOpcio(L("Expresion_Condiciones"), L("1=1"));
    if (!i->Avaluador)
        return true;
    QString dto;
    // A setting that cannot be read leaves dto empty, which selects text 32071 like every value
    // other than D.
    try {
        if (th != nullptr)
            dto = th->ValorINI(L("I_DTO_PV3")).toString().trimmed();
    } catch (...) {
    }
    i->Avaluador->AfegeixVariable(L("MARGEN_DEPART"), TextInforme(*i, dto == u"D" ? 32072 : 32071));
    TFunctionRecord r;
    RegistraFuncioDESC_COMIS(r);
    Registra(*i, r);
    return true;
}

bool tKDVNET_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!tKDLlistesMestres_B::ComprovaRespostes(i->Opcions, L("Numero_Primer_Vendedor|Numero_Ultimo_Vendedor"),
                                                L("Nombre_Primer_Vendedor|Nombre_Ultimo_Vendedor")))
        return false;
    tKDVNFX_B::EscriuVenedors(i->Opcions, ThreadDe(*i));
    // The labels replace a blank condition too.
    if (Opcio(i->Opcions, "Expresion_Condiciones").remove(u' ').isEmpty())
        i->Opcions.fPosaValorOpcio(L("Expresion_Condiciones"), L("1=1"));
    return true;
}

// --- Sections ------------------------------------------------------------------------------------------

int TextNOMBRE_GRUPO(int s, int f) { return (s >= 100 ? 25000 : 25007) + f; }

QString ClauDepartament(int s)
{
    // The department of a section is its hundred: 345 gives 300, while 45 is padded to 045 and
    // gives 000. Without the padding 45 would give 400.
    QString t = QString::number(s).rightJustified(3, u'0');
    return t.left(1) + L("00");
}

// Remembers only the last department, which is enough to avoid a query per row when sections
// arrive in number order. Failures and departments without a row are not remembered, so they are
// queried again the next time.
QString DescripcioDepartament(tKDSEFXVariables& cache, int s, tZ72DadesDeThread* th)
{
    const QString clau = ClauDepartament(s);
    if (clau == cache.DarrerNumDepartament)
        return cache.DarrerNomDepartament;
    if (th == nullptr)
        return {};
    tZ72ArrayOfVariant fila;
    try {
        DonaPrimeraFila(L("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=") + clau, &th->ConnexioEmpresa(), fila);
    } catch (...) {
        return {};
    }
    if (fila.isEmpty())
        return {};
    // Key and name are stored as a pair; a key without its name would make the next call return
    // the earlier department's text.
    cache.DarrerNumDepartament = clau;
    // Fixed-width columns come padded on some engines.
    QString nom = fila.at(0).toString();
    while (nom.endsWith(u' '))
        nom.chop(1);
    cache.DarrerNomDepartament = nom;
    return cache.DarrerNomDepartament;
}

bool ImprimirCamp(const QString& codi, tZ72DadesDeThread* th)
{
    if (th == nullptr)
        return false;
    // C codes ask with 1 and V codes with 0 as the first argument, and the answer is true when the
    // type differs from the _Cap value. FC is the exception, true when either of two settings is
    // @. Unknown codes, a null thread and read errors all give false.
    try {
        if (codi == u"FC")
            return th->ValorINI(L("I_COM_CV12")).toString().trimmed() == u"@" ||
                   th->ValorINI(L("I_VEN_CV12")).toString().trimmed() == u"@";
        if (codi == u"C1")
            return DonaTipusVariable1(1, th) != topc1_Cap;
        if (codi == u"C2")
            return DonaTipusVariable2(1, th) != topc2_Cap;
        if (codi == u"C12")
            return DonaTipusVariables12(1, th) != topc12_Cap;
        if (codi == u"V1")
            return DonaTipusVariable1(0, th) != topc1_Cap;
        if (codi == u"V2")
            return DonaTipusVariable2(0, th) != topc2_Cap;
        if (codi == u"V12")
            return DonaTipusVariables12(0, th) != topc12_Cap;
    } catch (...) {
    }
    return false;
}

QString tKDSELG_B::NomFormat(const QString& parPrograma, const QString& parPrograma2B, const QString& parPrograma2)
{
    return (parPrograma == u"QUORVA" ? parPrograma2B : parPrograma2) + L("SELG01");
}

// Same scheme as the agents' EscriuVenedors, with 0 to 999 as the default range. A nonzero Orden
// selects the range and order by name.
void tKDSELG_B::EscriuSeccions(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    qint64 primer = 0, darrer = 999;
    if (!Enter(o, L("Numero_Primera_Seccion"), 0, primer))
        primer = 0;
    if (!Enter(o, L("Numero_Ultima_Seccion"), 999, darrer))
        darrer = 999;
    const QString primerNom = o.fBuscaValorOpcio(L("Nombre_Primera_Seccion")).toString();
    const QString darrerNom = o.fBuscaValorOpcio(L("Nombre_Ultima_Seccion")).toString();
    o.fPosaValorOpcio(L("Numero_Primera_Seccion"), primer);
    o.fPosaValorOpcio(L("Numero_Ultima_Seccion"), darrer);
    o.fPosaValorOpcio(L("Nombre_Primera_Seccion"), primerNom);
    o.fPosaValorOpcio(L("Nombre_Ultima_Seccion"), darrerNom);
    if (Index(o, "Orden") != 0) {
        o.fPosaValorOpcio(L("Expresion_Orden"), L("S_NOMBRE"));
        o.fPosaValorOpcio(L("Expresion_Secciones"), tKDLlistesMestres_B::RangText(L("S_NOMBRE"), primerNom, darrerNom, th));
    } else {
        o.fPosaValorOpcio(L("Expresion_Orden"), L("S_NUMERO"));
        o.fPosaValorOpcio(L("Expresion_Secciones"), QStringLiteral("(S_NUMERO>=%1) AND (S_NUMERO<=%2)").arg(primer).arg(darrer));
    }
}

bool tKDSELG_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!tKDLlistesMestres_B::ComprovaRespostes(i->Opcions, L("Numero_Primera_Seccion|Numero_Ultima_Seccion"),
                                                L("Nombre_Primera_Seccion|Nombre_Ultima_Seccion")))
        return false;
    EscriuSeccions(i->Opcions, ThreadDe(*i));
    Registra(*i, [] {
        TFunctionRecord r = Funcio("NOMBRE_GRUPO", {}, rdtString);
        r.Function.S = FnNOMBRE_GRUPO;
        return r;
    }());
    return true;
}

bool tKDSEFX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!tKDLlistesMestres_B::ComprovaRespostes(i->Opcions, L("Numero_Primera_Seccion|Numero_Ultima_Seccion"),
                                                L("Nombre_Primera_Seccion|Nombre_Ultima_Seccion")))
        return false;
    AjustaCondicioPrimeraPagina(i);
    tKDSELG_B::EscriuSeccions(i->Opcions, ThreadDe(*i));
    if (Falta(i->Opcions, "Expresion_Condiciones"))
        i->Opcions.fPosaValorOpcio(L("Expresion_Condiciones"), L("1=1"));
    // Installed only when the document has no variables yet: an object already there is not
    // replaced, so the remembered department is kept if Previ runs again on the same document.
    if (tLLDocument* d = i->Document(); d != nullptr && !d->Variables)
        d->Variables = std::make_unique<tKDSEFXVariables>();
    TFunctionRecord dep = Funcio("DESC_DEPARTAMENTO", {rdtInteger}, rdtString);
    dep.Function.S = FnDESC_DEPARTAMENTO;
    Registra(*i, dep);
    TFunctionRecord camp = Funcio("IMPRIMIR_CAMPO", {rdtString}, rdtBoolean);
    camp.Function.B = FnIMPRIMIR_CAMPO;
    Registra(*i, camp);
    return true;
}

QString tKDSEPE_B::NomFormat(const tZ72Opcions& o)
{
    const int dades = Index(o, "Datos");
    const int ordre = Index(o, dades == 0 ? "OrdenCliente" : dades == 1 ? "OrdenGrupo" : "OrdenProveedor");
    const auto ple = [&o](const char* nom) { return !Opcio(o, nom).isEmpty(); };
    // The section test goes first and holds for all three kinds of data. After it a format needs
    // order 0 and its own number: Datos 2, order 0 and supplier 15 give KDSEPE02; with the
    // supplier blank the result is KDSEPE03.
    if (ordre == 1 && ple("NumeroSeccion"))
        return L("KDSEPE06");
    if (dades == 2 && ordre == 0 && ple("NumeroProveedor"))
        return L("KDSEPE02");
    if (dades == 1 && ordre == 0 && ple("NumeroGrupo"))
        return L("KDSEPE05");
    if (dades == 0 && ordre == 0 && ple("NumeroCliente"))
        return L("KDSEPE01");
    return L("KDSEPE03");
}

void tKDSEPE_B::EscriuOpcions(tZ72Opcions& o)
{
    const int dades = Index(o, "Datos");
    const int ordre = Index(o, dades == 0 ? "OrdenCliente" : dades == 1 ? "OrdenGrupo" : "OrdenProveedor");
    // Only KDSEPE03 is given its order here; with a nonzero order the section number leads the
    // sort.
    if (Opcio(o, "NombreDocumento") == u"KDSEPE03")
        o.fPosaValorOpcio(L("Expresion_Orden"), ordre != 0 ? L("S_NUMERO,CGP,NUMERO") : L("CGP,NUMERO"));
    const char* numero = dades == 0 ? "NumeroCliente" : dades == 1 ? "NumeroGrupo" : "NumeroProveedor";
    const char* columna = dades == 0 ? "(NOT Q_NUM_CLI IS NULL)" : dades == 1 ? "(NOT Q_GRUPO IS NULL)" : "(NOT Q_NUM_PRO IS NULL)";
    // With order 1 or no number typed, the list covers all customers, groups or suppliers and just
    // needs rows where that column is filled. Otherwise the condition is left empty.
    const bool tots = ordre == 1 || Opcio(o, numero).isEmpty();
    o.fPosaValorOpcio(L("Expresion_Secciones"), tots ? L(columna) : QString());
}

bool tKDSEPE_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    // The formats bind the numbers they are given; a number that is no number prints nothing.
    for (const char* n : {"NumeroCliente", "NumeroGrupo", "NumeroProveedor", "NumeroSeccion"}) {
        qint64 v = 0;
        if (!Enter(i->Opcions, L(n), 0, v))
            return false;
        // Blank answers stay blank, because EscriuOpcions tells all from one by that; the others
        // are stored as numbers, so 12.0 becomes 12.
        if (!Opcio(i->Opcions, n).isEmpty())
            i->Opcions.fPosaValorOpcio(L(n), v);
    }
    EscriuOpcions(i->Opcions);
    if (i->Avaluador)
        i->Avaluador->AfegeixVariable(L("PRWHKDSEPE_NUMERO"), QString());
    return true;
}

// --- Cost breakdowns -----------------------------------------------------------------------------------

double ImportLiniaEscandall(const QString& c, double cost, double q, double w)
{
    if (c.trimmed().isEmpty())
        return 0;
    // w is a percentage added to the quantity: cost 2, quantity 10 and w 5 give 2 * (10 + 0.5) =
    // 21.
    return cost * (q + q * w / 100.0);
}

void tKDESAC_B::RangArticlesAmbEscandall(tZ72DadesDeThread* th, QString& primer, QString& darrer)
{
    // Cleared first, so that both come back empty when there is no thread or the query fails. With
    // no matching article MIN and MAX give one row of nulls, which also read as empty text.
    primer.clear();
    darrer.clear();
    if (th == nullptr)
        return;
    tZ72ArrayOfVariant fila;
    try {
        DonaPrimeraFila(L("SELECT MIN(A_CODIGO), MAX(A_CODIGO) FROM KDART WHERE A_ESCAND='S'"), &th->ConnexioEmpresa(), fila);
    } catch (...) {
        return;
    }
    if (fila.size() >= 2) {
        primer = fila.at(0).toString();
        darrer = fila.at(1).toString();
    }
}

// Three cases: anything but ARTICULOS is a code range on M_CODIGO; ARTICULOS in another order than
// KDESC.E_COD_COM filters by section; in that order it is a code range on the code or its
// size-and-colour key. The order answer is written first and stays only where a case does not
// replace it.
void tKDESAC_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parTipoEsc)
{
    const QString ordre = Opcio(o, "Orden");
    o.fPosaValorOpcio(L("Expresion_Orden"), ordre);
    if (Opcio(o, "Detalle") != u"ARTICULOS") {
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("M_CODIGO"), th));
        o.fPosaValorOpcio(L("Expresion_Orden"), L("S_NUMERO, M_CODIGO"));
    } else if (ordre != u"KDESC.E_COD_COM") {
        qint64 seccio = 0;
        // A blank or unreadable section lifts the filter instead of selecting section 0.
        const bool falta = Opcio(o, "Numero_Seccion").isEmpty() || !Enter(o, L("Numero_Seccion"), 0, seccio);
        o.fPosaValorOpcio(L("Expresion_Escandallos"), falta ? L("(1=1)") : QStringLiteral("(A_SECCION=%1)").arg(seccio));
    } else {
        // parTipoEsc is left untouched in the other cases, so Previ passes in an empty string to
        // tell them apart.
        if (parTipoEsc != nullptr && ProgramaGLOB() == u"QUORVA")
            *parTipoEsc = QStringLiteral("25580");
        // With sizes and colours active, range and order both move to A_OTALLCOL, so that the
        // printed sequence matches the limits.
        if (AmbTallesColors(th)) {
            o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("A_OTALLCOL"), th));
            o.fPosaValorOpcio(L("Expresion_Orden"), L("A_OTALLCOL"));
        } else {
            o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("KDESC.E_COD_COM"), th));
        }
    }
}

bool tKDESAC_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    QString tipo;
    EscriuOpcions(i->Opcions, ThreadDe(*i), &tipo);
    if (i->Avaluador)
        i->Avaluador->AfegeixVariable(L("TIPO_ESC"), tipo.isEmpty() ? QString() : TextInforme(*i, tipo.toInt()));
    return true;
}

// The cases differ in which table's code carries the range: KDART without ARTICULOS and in
// E_COD_COM order, KDART2 in the other orders. In each one the sort begins with the column the
// range is on, and the two have to be changed together.
void tKDESLC_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    const QString ordre = Opcio(o, "Orden");
    o.fPosaValorOpcio(L("Expresion_Orden"), ordre);
    const bool talles = AmbTallesColors(th);
    if (Opcio(o, "Detalle") != u"ARTICULOS") {
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("KDART.A_CODIGO"), th));
        o.fPosaValorOpcio(L("Expresion_Orden"), L("KDART.A_CODIGO,KDART.A_SECCION"));
    } else if (ordre != u"E_COD_COM") {
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, talles ? L("KDART2.A_OTALLCOL") : L("KDART2.A_CODIGO"), th));
        o.fPosaValorOpcio(L("Expresion_Orden"), talles ? L("KDART2.A_OTALLCOL,KDART.A_OTALLCOL") : L("KDART2.A_CODIGO,KDART.A_CODIGO"));
    } else {
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, talles ? L("KDART.A_OTALLCOL") : L("KDART.A_CODIGO"), th));
        o.fPosaValorOpcio(L("Expresion_Orden"), talles ? L("KDART.A_OTALLCOL,KDESC.E_FASE,KDESC.E_LINEA")
                                                       : L("KDART.A_CODIGO,KDESC.E_FASE,KDESC.E_LINEA"));
    }
}

bool tKDESLC_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    EscriuOpcions(i->Opcions, ThreadDe(*i));
    // Both functions read columns of the current row, so the format's statement has to return
    // E_COD_SIM and E_COD_COM; without them they print blank.
    TFunctionRecord s = Funcio("PRWHKDES_COMPONENTE_SIMPLE", {}, rdtString);
    s.Function.S = FnCOMPONENTE_SIMPLE;
    Registra(*i, s);
    TFunctionRecord p = Funcio("PRWHKDES_COMPONENTE_COMPUESTO", {}, rdtString);
    p.Function.S = FnCOMPONENTE_COMPUESTO;
    Registra(*i, p);
    return true;
}

void tKDESFX_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    if (Opcio(o, "Detalle") != u"ARTICULOS") {
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("KDMEZ.M_CODIGO"), th));
        o.fPosaValorOpcio(L("Expresion_Orden"), L("M_CODIGO,M_SECCION"));
        return;
    }
    const QString ordre = Opcio(o, "Orden");
    o.fPosaValorOpcio(L("Expresion_Orden"), ordre);
    // The whole text of the answer is compared, so a change to the order string offered for this
    // list has to be made here too; another text is taken as the section filter.
    if (ordre != u"KDESC.E_COD_COM,KDESC.E_FASE,KDESC.E_LINEA") {
        qint64 seccio = 0;
        const bool falta = Opcio(o, "Numero_Seccion").isEmpty() || !Enter(o, L("Numero_Seccion"), 0, seccio);
        o.fPosaValorOpcio(L("Expresion_Escandallos"), falta ? L("(1=1)") : QStringLiteral("(KDART.A_SECCION=%1)").arg(seccio));
    } else if (AmbTallesColors(th)) {
        // The range is on KDART's key, while the order starts with KDESC.E_COD_COM and sorts the
        // lines within it by KDART2's key.
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("KDART.A_OTALLCOL"), th));
        o.fPosaValorOpcio(L("Expresion_Orden"), L("KDESC.E_COD_COM,KDART2.A_OTALLCOL,E_FASE,E_LINEA"));
    } else {
        o.fPosaValorOpcio(L("Expresion_Escandallos"), RangCodis(o, L("KDESC.E_COD_COM"), th));
    }
}

bool tKDESFX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    AjustaCondicioPrimeraPagina(i);
    EscriuOpcions(i->Opcions, ThreadDe(*i));
    // Price and amount are worked out when a row prints, not here, and a component whose cost
    // cannot be calculated shows 0 in both.
    TFunctionRecord p = Funcio("Precio_Compra", {}, rdtDouble);
    p.Function.R = FnPrecio_Compra;
    Registra(*i, p);
    TFunctionRecord imp = Funcio("Importe", {rdtString}, rdtDouble);
    imp.Function.R = FnImporte;
    Registra(*i, imp);
    TFunctionRecord s = Funcio("PRWHKDES_COMPONENTE_SIMPLE", {}, rdtString);
    s.Function.S = FnCOMPONENTE_SIMPLE;
    Registra(*i, s);
    return true;
}
