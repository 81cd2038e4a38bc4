/*
 * Turns the answers of the article, special-price and price-scale lists into the SQL fragments and
 * values their formats read, writing them back into the option set the answers came from. A
 * preparation takes the report from the component and hands its options, with a data thread where
 * one is needed, to a writer that works without a report. Where an answer can be refused, the
 * writer checks it before its own writes, and its false result is passed on by the preparation.
 * The list and the card also register functions and variables on the report's evaluator; the
 * list's description function later reads the language that the writer left in the options.
 */
#include "KD.Llistes.Articles.Funcions.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.Textos.h"
#include "KD.Llistes.Clients.Funcions.h"
#include "KD.Llistes.Mestres.Funcions.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Text.h"


namespace {

QString L(const char* t) { return QString::fromUtf8(t); }

// Trimmed, so an answer of blanks counts as empty. The bounds of code and name ranges are read
// directly from the options instead, which keeps their blanks.
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }
// An item index or a typed number, read as the lists read them (TextAEnter: 0 for no number).
int EnterDe(const tZ72Opcions& o, const char* nom) { return TextAEnter(Opcio(o, nom)); }
// Relies on a boolean answer turning into the text "true"; "1" or "S" would count as not ticked.
bool Marcat(const tZ72Opcions& o, const char* nom) { return Opcio(o, nom).compare(L("true"), Qt::CaseInsensitive) == 0; }

// An SQL literal of a typed text, written by the data layer of the thread (quoted by hand without one).
QString Literal(tZ72DadesDeThread* th, const QString& t)
{
    // An exception falls through to the quoting below, so a failing data layer still yields a
    // quoted literal and not an error in the middle of a preparation.
    try {
        if (th != nullptr)
            return th->DonaValorConstantCamp(t);
    } catch (...) {
    }
    return CometesSQL(t);
}

QString ClauTallaColor(tZ72DadesDeThread* th, const QString& codi)
{
    QString clau;
    DonaClauOrdenacioTallaColor(th, codi, clau);
    return clau;
}

// The range of article codes: by code, or by the sort key of sizes and colours when they are on.
QString RangCodis(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parOrdre)
{
    // The bounds must be in the same form as the column they are compared with: plain codes for
    // A_CODIGO, and both codes turned into sort keys for A_OTALLCOL. parOrdre, when given,
    // receives that same column, so the sorting follows the range.
    const QString primer = o.fBuscaValorOpcio(L("Primer_Codigo_Articulo")).toString();
    const QString darrer = o.fBuscaValorOpcio(L("Ultimo_Codigo_Articulo")).toString();
    if (TallesColorsActius(th)) {
        if (parOrdre)
            *parOrdre = L("A_OTALLCOL");
        return L("(A_OTALLCOL>=") + Literal(th, ClauTallaColor(th, primer)) + L(") AND (A_OTALLCOL<=")
               + Literal(th, ClauTallaColor(th, darrer)) + u')';
    }
    if (parOrdre)
        *parOrdre = L("A_CODIGO");
    return L("(A_CODIGO>=") + Literal(th, primer) + L(") AND (A_CODIGO<=") + Literal(th, darrer) + u')';
}

// " AND " between a condition and the next one, when there is a first one.
void Junta(QString& t, const QString& x)
{
    // A blank first part takes the condition alone, without a leading AND. No parentheses are
    // added, so a part holding an OR at its top level must bring its own, as AND binds tighter.
    if (!t.trimmed().isEmpty())
        t += L(" AND ");
    t += x;
}

// A range of whole numbers rewritten in place: the first empty is 0, the last empty parDarrer.
void RangEnters(tZ72Opcions& o, const char* primer, const char* darrer, int parDarrer, int& parPrimer, int& parUltim)
{
    // With parDarrer 999, two empty answers become 0 and 999, and "5" with an empty last becomes 5
    // and 999. Only an empty last takes the default: a text that is no number reads as 0. Both go
    // back as integers, so the formats receive no typed text.
    parPrimer = EnterDe(o, primer);
    parUltim = Opcio(o, darrer).isEmpty() ? parDarrer : EnterDe(o, darrer);
    o.fPosaValorOpcio(L(primer), parPrimer);
    o.fPosaValorOpcio(L(darrer), parUltim);
}

// The document's own thread comes before the program's main one. The result is nullptr when
// neither exists, so callers must pass it on without dereferencing it.
tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// A report without a document counts as no report, and the functions below then give an empty
// text.
tLLInforme* InformeDeDocument(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    return i != nullptr && i->Document() != nullptr ? i : nullptr;
}

void FnDESC_IVA(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    // The cast depends on the function being registered with one rdtInteger argument; changing
    // that list means changing this too. Without a report the id stays 0, which keeps the next
    // line from dereferencing i.
    const int id = i != nullptr ? TextDesc_IvaBanda(*static_cast<const qint32*>(v[0])) : 0;
    r = id != 0 ? IdiomaDeLInforme(i->NumeroIdioma).LlegeixText(id) : QString();
}

// The description in the language asked when languages are on; the article's own otherwise, and
// for an article without a description in that language.
void FnDESCRIPCION(void* const* v, int h, QString& r)
{
    // Cleared first, so that an early return or a row without either column leaves an empty text
    // and not what the caller's string held before.
    r.clear();
    tLLInforme* i = InformeDeDocument(v, h);
    if (i == nullptr)
        return;
    QVariant valor;
    const QString idioma = Opcio(i->Opcions, "Idioma");
    // The "0" tested here is what the list's writer stores when no language is used. The K_DESCRIP
    // column is asked for last, once a language is known to apply, and a null or blank value falls
    // through to A_DESCRIP.
    if (IdiomesActius(ThreadDe(*i)) && !idioma.isEmpty() && idioma != u"0" && i->ValorCampRegistreActual(L("K_DESCRIP"), valor)
        && !valor.isNull() && !valor.toString().trimmed().isEmpty()) {
        r = valor.toString();
        return;
    }
    if (i->ValorCampRegistreActual(L("A_DESCRIP"), valor))
        r = valor.toString();
}

void FnIVA(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    r = i != nullptr ? TextIvaBanda(*static_cast<const qint32*>(v[0]), ThreadDe(*i)) : QString();
}

// Does nothing without an evaluator, and skips a name already registered, so preparing the same
// report twice does not add the function twice. The argument types given here decide what the
// function may cast its v entries to.
void Registra(tLLInforme& i, const char* nom, std::vector<TQexDataType> arguments, TQexStringFunction f)
{
    if (!i.Avaluador)
        return;
    TFunctionRecord r;
    // The predefined values come first, because the assignments after it must have the last word.
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = std::move(arguments);
    r.ResultType = rdtString;
    r.Function.S = f;
    if (i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

// Gives an empty text when no company is connected or the read fails, so a missing setting does
// not stop the card.
QString TextINI(tZ72DadesDeThread* th, const char* camp)
{
    if (!EmpresaConnectada(th))
        return {};
    try {
        return th->ValorINI(L(camp)).toString();
    } catch (...) {
        return {};
    }
}

// "S" needs both the company's switch and the answer; everything else is "N". Applying it again to
// its own result changes nothing, which matters because the list's preparation calls it once more
// after the writer has stored the first result.
QString DescMultilinia(const tZ72Opcions& o, tZ72DadesDeThread* th)
{
    return MultiliniaActiu(th) && Opcio(o, "Multilinea").toUpper() == u"S" ? L("S") : L("N");
}

}  // namespace

int TextDesc_IvaBanda(int parBanda) { return parBanda >= 0 && parBanda <= 3 ? 32200 + parBanda : 0; }

QString TextIvaBanda(int parBanda, tZ72DadesDeThread* parThread)
{
    if (parBanda < 1 || parBanda > 3)
        return L("0");
    // The rate as the sale reads it; a whole rate prints without decimals.
    const Money tipus = DonaPercentatgeIva(parBanda - 1, parThread);
    QString t = QString::number(tipus.toDouble(), 'f', 4);
    // Strips zeros and then the point: "21.0000" becomes "21" and "5.2000" becomes "5.2". The test
    // for the point ends the loop once it is gone; without it "10" would shrink to "1".
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t;
}

namespace kdarticles {

bool LlegeixCondicio(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parMissatge)
{
    return tKDLlistesMestres_B::LlegeixCondicio(o, th, L("KDART"), L("ART_COND"), parMissatge);
}

bool IdiomaValid(const tZ72Opcions& o, QString* parMissatge)
{
    const QString t = Opcio(o, "Idioma");
    bool ok = t.isEmpty();
    if (!ok) {
        // The whole text has to be a number: "3" passes, while "3x", "2.5", "-1" and "100" are
        // refused. Reading it with EnterDe would turn a mistyped language into 0, that is, into
        // none.
        const int n = t.toInt(&ok);
        ok = ok && n >= 0 && n <= 99;
    }
    if (!ok && parMissatge)
        *parMissatge = L("El idioma no es válido.");
    return ok;
}

}  // namespace kdarticles

// --- Article list ----------------------------------------------------------------------------------

bool tKDARLG_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parMissatge)
{
    // Checked before the first write, so a refused language leaves the options as they were. It
    // also guarantees that the plain toInt further down gets a number.
    if (!kdarticles::IdiomaValid(o, parMissatge))
        return false;
    // The language as a whole number: nothing typed reaches the statement.
    QString idioma = L("1=1");
    const QString resposta = Opcio(o, "Idioma");
    // With languages switched off in the company the typed language is dropped and 0 is stored, so
    // the description function prints the article's own text.
    const int numeroIdioma = IdiomesActius(th) && !resposta.isEmpty() ? resposta.toInt() : 0;
    // Language 3 gives "(K_LINEA=3) or (K_LINEA IS NULL)". The second half keeps articles that
    // have no description line at all. The OR stands at the top level, so a statement that joins
    // this by AND needs parentheses round it.
    if (numeroIdioma != 0)
        idioma = QStringLiteral("(K_LINEA=%1) or (K_LINEA IS NULL)").arg(numeroIdioma);
    // Written back as the formats join the descriptions: the language used (0 none) and whether the
    // lines of a multi-line description print.
    o.fPosaValorOpcio(L("Idioma"), numeroIdioma);
    o.fPosaValorOpcio(L("Multilinea"), DescMultilinia(o, th));
    const bool marcat = Marcat(o, "Secciones_Adicionales");
    // Additional sections need the company's switch as well as the tick; otherwise the condition
    // holds the rows to SEC_ADI=0.
    const QString addicional = SeccionsAddicionalsActives(th) && marcat ? L("1=1") : L("SEC_ADI=0");
    // The article with code '0' is left out in all four orders.
    const QString senseCodiZero = L("(A_CODIGO<>'0')");
    switch (EnterDe(o, "Orden")) {
    case 0: {
        QString ordre;
        // For codes 10 to 20 without sizes this becomes a range on A_CODIGO from 10 to 20, then
        // AND (A_CODIGO<>'0'). K_LINEA as second sort key orders the description lines of one
        // article.
        QString rang = RangCodis(o, th, &ordre);
        Junta(rang, senseCodiZero);
        o.fPosaValorOpcio(L("Expresion_Codigos"), rang);
        o.fPosaValorOpcio(L("Expresion_Orden"), ordre + L(",K_LINEA"));
        break;
    }
    case 1:
        // Stored back as texts whatever type the answers had, so a name made of digits is not
        // handed on as a number.
        o.fPosaValorOpcio(L("Primer_Articulo"), o.fBuscaValorOpcio(L("Primer_Articulo")).toString());
        o.fPosaValorOpcio(L("Ultimo_Articulo"), o.fBuscaValorOpcio(L("Ultimo_Articulo")).toString());
        o.fPosaValorOpcio(L("Expresion_Codigos"), senseCodiZero);
        break;
    case 2: {
        int primera = 0, darrera = 0;
        RangEnters(o, "Primera_Seccion", "Ultima_Seccion", 999, primera, darrera);
        // Articles without a section belong to the range only when it starts at 0: with 0 to 999
        // they are let in, while a range from 5 gets "1=2", which matches no row.
        o.fPosaValorOpcio(L("Expresion_Sin_Seccion"), primera != 0 ? L("1=2")
                                                      : marcat       ? L("(S_NUMERO IS NULL) AND (SEC_ADI=0)")
                                                                     : L("S_NUMERO IS NULL"));
        o.fPosaValorOpcio(L("Expresion_Adicional"), addicional);
        o.fPosaValorOpcio(L("Expresion_Codigos"), senseCodiZero);
        break;
    }
    // Takes order 3 and any number outside 0 to 2, in line with NomFormat, which counts an order
    // outside its range as 3. An answer that is no number reads as 0 and goes to the first case.
    default: {
        int primer = 0, darrer = 0;
        RangEnters(o, "Primer_Proveedor", "Ultimo_Proveedor", 99999, primer, darrer);
        o.fPosaValorOpcio(L("Expresion_Sin_Proveedor"), primer != 0 ? L("1=2") : L("P_NUMERO IS NULL"));
        o.fPosaValorOpcio(L("Expresion_Codigos"), senseCodiZero);
        break;
    }
    }
    o.fPosaValorOpcio(L("Expresion_Idioma"), idioma);
    return true;
}

QString tKDARLG_B::NomFormat(int parOrden, int parDatos)
{
    const int ordre = parOrden >= 0 && parOrden <= 3 ? parOrden : 3;
    const int dades = parDatos >= 0 && parDatos <= 2 ? parDatos : 3;
    // Four formats per order: order 2 with data 1 gives 2*4+1+1 = 10, "KDARLG10". Values outside
    // the range were set to 3 above, so the highest result is 3*4+3+1 = 16.
    return QStringLiteral("KDARLG%1").arg(ordre * 4 + dades + 1, 2, 10, QLatin1Char('0'));
}

bool tKDARLG_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    tZ72DadesDeThread* th = ThreadDe(*i);
    // The writer runs before the registrations, so a refused answer leaves the evaluator
    // untouched.
    if (!EscriuOpcions(i->Opcions, th))
        return false;
    if (i->Avaluador)
        i->Avaluador->AfegeixVariable(L("DESC_MULTILINEA"), DescMultilinia(i->Opcions, th));
    Registra(*i, "DESCRIPCION", {}, FnDESCRIPCION);
    Registra(*i, "IVA", {rdtInteger}, FnIVA);
    return true;
}

// --- Article card ----------------------------------------------------------------------------------

bool tKDARFX_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parMissatge)
{
    if (!kdarticles::LlegeixCondicio(o, th, parMissatge))
        return false;
    QString rang, ordre;
    // 0, which is also what a text that is no number gives, means by code; other numbers mean by
    // description. The names are compared as typed, blanks included.
    if (EnterDe(o, "Orden") != 0) {
        rang = L("(A_DESCRIP>=") + Literal(th, o.fBuscaValorOpcio(L("Primer_Articulo")).toString()) + L(") AND (A_DESCRIP<=")
               + Literal(th, o.fBuscaValorOpcio(L("Ultimo_Articulo")).toString()) + u')';
        ordre = L("A_DESCRIP");
    } else {
        rang = RangCodis(o, th, &ordre);
    }
    Junta(rang, L("(A_CODIGO<>'0')"));
    o.fPosaValorOpcio(L("Expresion_Codigos"), rang);
    o.fPosaValorOpcio(L("Expresion_Orden"), ordre);
    return true;
}

bool tKDARFX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    AjustaCondicioPrimeraPagina(i);
    tZ72DadesDeThread* th = ThreadDe(*i);
    Registra(*i, "DESC_IVA", {rdtInteger}, FnDESC_IVA);
    if (i->Avaluador) {
        // As stored: the card's format decides from them how each price prints.
        i->Avaluador->AfegeixVariable(L("IVA_INCLUIDO_PV1"), TextINI(th, "I_IVA_INC"));
        i->Avaluador->AfegeixVariable(L("IVA_INCLUIDO_PV2"), TextINI(th, "I_IVA_INC2"));
        i->Avaluador->AfegeixVariable(L("IVA_INCLUIDO_PV3"), TextINI(th, "I_IVA_INC3"));
    }
    // Comes last, and its result is the result of the preparation: unlike in the list, the
    // functions and variables are already registered when a condition is refused.
    return EscriuOpcions(i->Opcions, th);
}

// --- Article labels --------------------------------------------------------------------------------

bool tKDARET_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th, QString* parMissatge)
{
    if (!kdarticles::LlegeixCondicio(o, th, parMissatge))
        return false;
    // One set of options serves all the orders here, so the parts that were not chosen are written
    // too, with values that do not narrow the selection. The code range is the starting point and
    // also applies when ordering by section or supplier; there it stays on A_CODIGO even with
    // sizes and colours on.
    const int ordre = EnterDe(o, "Orden");
    QString columna = L("A_CODIGO");
    QString primer = o.fBuscaValorOpcio(L("Primer_Codigo_Articulo")).toString();
    QString darrer = o.fBuscaValorOpcio(L("Ultimo_Codigo_Articulo")).toString();
    if (ordre == 0 && TallesColorsActius(th)) {
        columna = L("A_OTALLCOL");
        primer = ClauTallaColor(th, primer);
        darrer = ClauTallaColor(th, darrer);
    } else if (ordre == 1) {
        columna = L("A_DESCRIP");
        primer = o.fBuscaValorOpcio(L("Primer_Articulo")).toString();
        darrer = o.fBuscaValorOpcio(L("Ultimo_Articulo")).toString();
    }
    o.fPosaValorOpcio(L("Expresion_Clave_Articulos"), u'(' + columna + L(">=") + Literal(th, primer) + L(") AND (") + columna + L("<=")
                                                          + Literal(th, darrer) + u')');
    // Unless the order is by section, section answers left over from the dialog are replaced by 0
    // and 999. Starting at 0 also lets in the articles without a section, so an answer that does
    // not belong to the chosen order filters nothing out.
    int primera = 0, darrera = 999;
    if (ordre == 2)
        RangEnters(o, "Primera_Seccion", "Ultima_Seccion", 999, primera, darrera);
    o.fPosaValorOpcio(L("Primera_Seccion"), primera);
    o.fPosaValorOpcio(L("Ultima_Seccion"), darrera);
    o.fPosaValorOpcio(L("Expresion_Sin_Seccion"), primera != 0 ? L("1=2") : L("S_NUMERO IS NULL"));
    // As in the list: the additional sections join only when ticked.
    o.fPosaValorOpcio(L("Expresion_Adicional"),
                      ordre == 2 && SeccionsAddicionalsActives(th) && Marcat(o, "Secciones_Adicionales") ? L("1=1") : L("SEC_ADI=0"));
    // The same treatment for suppliers: 0 to 99999 unless the order is 3, which also admits
    // articles without a supplier.
    int primerP = 0, darrerP = 99999;
    if (ordre == 3)
        RangEnters(o, "Primer_Proveedor", "Ultimo_Proveedor", 99999, primerP, darrerP);
    o.fPosaValorOpcio(L("Primer_Proveedor"), primerP);
    o.fPosaValorOpcio(L("Ultimo_Proveedor"), darrerP);
    o.fPosaValorOpcio(L("Expresion_Sin_Proveedor"), primerP != 0 ? L("1=2") : L("P_NUMERO IS NULL"));
    // Section and supplier orders add the code as second key, so the labels within one group keep
    // a fixed sequence. An order outside 0 to 2 sorts by supplier.
    o.fPosaValorOpcio(L("Expresion_Orden"), ordre == 0   ? (TallesColorsActius(th) ? L("A_OTALLCOL") : L("A_CODIGO"))
                                            : ordre == 1 ? L("A_DESCRIP")
                                            : ordre == 2 ? L("S_NUMERO,A_CODIGO")
                                                         : L("P_NUMERO,A_CODIGO"));
    o.fPosaValorOpcio(L("Expresion_Codigos"), L("(A_CODIGO<>'0')"));
    return true;
}

bool tKDARET_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    return EscriuOpcions(i->Opcions, ThreadDe(*i));
}

// --- Additional codes ------------------------------------------------------------------------------

void tKDARAD_B::EscriuOpcions(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    // The sort key of sizes and colours goes before the codes when they are on; D_CODADI comes
    // last and orders the additional codes of one article.
    o.fPosaValorOpcio(L("Expresion_Orden"), TallesColorsActius(th) ? L("A_OTALLCOL,D_CODIGO,D_CODADI") : L("D_CODIGO,D_CODADI"));
    // The range goes in as the engine's placeholders: texts quoted by the data layer.
    o.fPosaValorOpcio(L("Primer_Codigo_Articulo"), o.fBuscaValorOpcio(L("Primer_Codigo_Articulo")).toString());
    o.fPosaValorOpcio(L("Ultimo_Codigo_Articulo"), o.fBuscaValorOpcio(L("Ultimo_Codigo_Articulo")).toString());
}

bool tKDARAD_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i != nullptr)
        EscriuOpcions(i->Opcions, ThreadDe(*i));
    return true;
}

// --- Special prices --------------------------------------------------------------------------------

namespace {

// One kind of party: the option with its order, the option with its number, the condition for
// having some party of that kind, and the condition for one given party. The name in brackets in
// Un must equal Numero, because the placeholder is filled from that option.
struct tPartPreus {
    const char* Ordre;
    const char* Numero;
    const char* Tots;
    const char* Un;
};
// Indexed by the answer "Datos", so the sequence of the rows matters: 0 customer, 1 group, 2
// supplier.
const tPartPreus kParts[] = {
    {"OrdenCliente", "NumeroCliente", "(NOT Q_NUM_CLI IS NULL)", "(Q_NUM_CLI=[NumeroCliente])"},
    {"OrdenGrupo", "NumeroGrupo", "(NOT Q_GRUPO IS NULL)", "(Q_GRUPO=[NumeroGrupo])"},
    {"OrdenProveedor", "NumeroProveedor", "(NOT Q_NUM_PRO IS NULL)", "(Q_NUM_PRO=[NumeroProveedor])"},
};

}  // namespace

void tKDARPE_B::EscriuOpcions(tZ72Opcions& o)
{
    QString t;
    const int dades = EnterDe(o, "Datos");
    if (dades >= 0 && dades <= 2) {
        const tPartPreus& p = kParts[dades];
        const int ordre = EnterDe(o, p.Ordre);
        const QString numero = Opcio(o, p.Numero);
        // The article code counts in order 1 alone. Group order 1 with a code gives
        // "(A_CODIGO=[CodigoArticulo]) AND (NOT Q_GRUPO IS NULL)"; customer order 0 with number 25
        // gives "(Q_NUM_CLI=[NumeroCliente])".
        if (ordre == 1 && !Opcio(o, "CodigoArticulo").isEmpty())
            t = L("(A_CODIGO=[CodigoArticulo])");
        if ((ordre == 0 && numero.isEmpty()) || ordre == 1)
            Junta(t, L(p.Tots));
        else
            Junta(t, L(p.Un));
        // The party as a whole number; anything else is no party and selects nothing.
        if (!numero.isEmpty()) {
            bool ok = false;
            const qint64 n = numero.toLongLong(&ok);
            o.fPosaValorOpcio(L(p.Numero), ok ? QVariant(n) : QVariant());
        }
    }
    o.fPosaValorOpcio(L("Expresion_Articulos"), t);
}

QString tKDARPE_B::NomFormat(const tZ72Opcions& o)
{
    const int dades = EnterDe(o, "Datos");
    const auto ordre = [&](const char* nom) { return EnterDe(o, nom); };
    const auto buit = [&](const char* nom) { return Opcio(o, nom).isEmpty(); };
    // The tests exclude one another. Order 1 gives KDARPE12 for the three kinds; order 0 without a
    // number gives 13 for customers and suppliers and 14 for groups; order 0 with a number gives
    // 11 for suppliers and 10 for the others. This reads the number as typed: once EscriuOpcions
    // has replaced a text such as "25x" by NULL, it counts as empty here.
    if ((dades == 0 && ordre("OrdenCliente") == 1) || (dades == 1 && ordre("OrdenGrupo") == 1)
        || (dades == 2 && ordre("OrdenProveedor") == 1))
        return L("KDARPE12");
    if (dades == 2 && ordre("OrdenProveedor") == 0)
        return buit("NumeroProveedor") ? L("KDARPE13") : L("KDARPE11");
    if (dades == 1 && ordre("OrdenGrupo") == 0)
        return buit("NumeroGrupo") ? L("KDARPE14") : L("KDARPE10");
    if (dades == 0 && ordre("OrdenCliente") == 0 && buit("NumeroCliente"))
        return L("KDARPE13");
    return L("KDARPE10");
}

bool tKDARPE_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    EscriuOpcions(i->Opcions);
    if (i->Avaluador) {
        i->Avaluador->AfegeixVariable(L("PRWHKDARPE_CODIGO"), QString());
        i->Avaluador->AfegeixVariable(L("PRWHKDARPE_NUMERO"), QString());
    }
    return true;
}

// --- Price scales ----------------------------------------------------------------------------------

void tKDARBE_B::EscriuOpcions(tZ72Opcions& o)
{
    // A code of blanks counts as none and lists all scales. A given code is not pasted into the
    // text; the placeholder refers to the option.
    o.fPosaValorOpcio(L("Expresion_Articulos"), Opcio(o, "CodigoArticulo").isEmpty() ? L("(1=1)") : L("(B_CODIGO=[CodigoArticulo])"));
}

bool tKDARBE_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i != nullptr)
        EscriuOpcions(i->Opcions);
    return true;
}
