/*
 * Checks the customer and agent answers of the customer list, card and labels, and rewrites them
 * as SQL conditions, sort order and printable values in the same options. The preparations run the
 * range check first and stop on failure, because the writers replace an unusable number by its
 * default without complaint. The card also registers functions that turn stored codes into texts:
 * a code is mapped to a text number or parsed, and the words come from the report's language.
 * Reports without a document get empty texts from those functions.
 */
#include "KD.Llistes.Clients.Funcions.h"

#include "KD.Defs.FilaInforme.h"
#include "KD.Defs.Textos.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Text.h"

namespace {

// Latin-1 is enough for the plain ASCII names here. Messages with accents go through fromUtf8
// instead, as this conversion would garble them.
QString L(const char* t) { return QString::fromLatin1(t); }

// The report of a function when it belongs to a report document; nullptr otherwise.
tLLInforme* InformeDeDocument(void* const* v, int h)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    return i != nullptr && i->Document() != nullptr ? i : nullptr;
}

QString TextDe(tLLInforme& i, int id) { return id != 0 ? IdiomaDeLInforme(i.NumeroIdioma).LlegeixText(id) : QString(); }

void FnDesc_Tarifa(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    r = i != nullptr ? TextDe(*i, TextDesc_Tarifa(*static_cast<const qint32*>(v[0]))) : QString();
}
void FnDesc_Iva(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    r = i != nullptr ? TextDe(*i, TextDesc_Iva(*static_cast<const QString*>(v[0]))) : QString();
}
void FnDesc_Sis_Fac(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    r = i != nullptr ? TextDe(*i, TextDesc_Sis_Fac(*static_cast<const qint32*>(v[0]))) : QString();
}
// Reads the report's language as its siblings do (0 is the interface language).
void FnForma_Pago(void* const* v, int h, QString& r)
{
    tLLInforme* i = InformeDeDocument(v, h);
    r = i != nullptr ? DonaDescripcioFormaPagament(*static_cast<const QString*>(v[0]), IdiomaDeLInforme(i->NumeroIdioma)).trimmed()
                     : QString();
}

// The argument type must match the cast in the function: rdtInteger for those that read v[0] as
// qint32, rdtString for those that read a QString. A mismatch would read the value's memory as the
// wrong type.
void Omple(TFunctionRecord& r, const char* nom, TQexDataType argument, TQexStringFunction f)
{
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = L(nom);
    r.InputDataTypes = {argument};
    r.ResultType = rdtString;
    r.Function.S = f;
}

// The record is filled first because its name is needed to see whether the function is already
// there; a second preparation of the same report adds nothing.
void Registra(tLLInforme& i, void (*omple)(TFunctionRecord&))
{
    TFunctionRecord r;
    omple(r);
    if (i.Avaluador && i.Avaluador->Functions().IndexOf(r.Name) < 0)
        i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

tZ72DadesDeThread* ThreadDe(tLLInforme& i)
{
    tLLDocument* d = i.Document();
    if (d != nullptr && d->ThreadZ72Ptr != nullptr)
        return d->ThreadZ72Ptr;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString().trimmed(); }

// A whole-number answer; an empty one is parBuit. False for anything else.
bool Enter(const tZ72Opcions& o, const char* nom, qint64 parBuit, qint64& parValor)
{
    // "12" is read directly; "12.0" and "1e3" pass through the double branch as 12 and 1000;
    // "12.5" and "abc" give false. After false parValor no longer holds what the caller put in, so
    // the caller has to set its default again.
    const QString t = Opcio(o, nom);
    if (t.isEmpty()) {
        parValor = parBuit;
        return true;
    }
    bool ok = false;
    parValor = t.toLongLong(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (ok && d == double(qint64(d)))
            parValor = qint64(d);
        else
            ok = false;
    }
    return ok;
}

// Only the exact answer C_EMPRESA, in either case, means by name; a missing or unknown order means
// by number.
bool PerNumero(const tZ72Opcions& o) { return Opcio(o, "Orden").toUpper() != u"C_EMPRESA"; }

constexpr qint64 kUltimClient = 99999999;

// "Expresion_Condiciones" made neutral when missing (and, for the card, when blank).
void CondicioNeutra(tZ72Opcions& o, bool parTambeBuida)
{
    const QVariant v = o.fBuscaValorOpcio(L("Expresion_Condiciones"));
    const bool falta = !o.ExisteixOpcio(L("Expresion_Condiciones")) || !v.isValid() || v.isNull();
    if (falta || (parTambeBuida && v.toString().trimmed().isEmpty()))
        o.fPosaValorOpcio(L("Expresion_Condiciones"), L("1=1"));
}

}  // namespace

tZ72Idioma& IdiomaDeLInforme(int parNumeroIdioma)
{
    // Numbers other than 1 to 3 use the interface language, so a report without a language of its
    // own still gets its texts.
    return parNumeroIdioma >= 1 && parNumeroIdioma <= 3 ? IdiomaLlistats(parNumeroIdioma) : Idioma();
}

int TextDesc_Tarifa(int t)
{
    // Rate 0 has a number apart from the others: 0 gives 32175, 1 gives 32157 and 5 gives 32161.
    // The result 0 stands for no text, which TextDe turns into an empty one.
    if (t == 0)
        return 32175;
    return t >= 1 && t <= 5 ? 32156 + t : 0;
}

int TextDesc_Iva(const QString& c)
{
    // The position of the letter gives the text number: "E" is 32162, "D" is 32164 and "V" is
    // 32170. Reordering the letters or inserting one would shift the texts after it. Lower-case
    // letters are not found and give 0.
    static const char kLletres[] = "EGDORCAXV";
    if (c.size() != 1)
        return 0;
    for (int k = 0; kLletres[k] != 0; ++k)
        if (c.at(0) == QLatin1Char(kLletres[k]))
            return 32162 + k;
    return 0;
}

int TextDesc_Sis_Fac(int s)
{
    // 0 to 4 map to 32150 to 32154, and 9 takes the next number, 32155; 5 to 8 have no text.
    if (s >= 0 && s <= 4)
        return 32150 + s;
    return s == 9 ? 32155 : 0;
}

QString DonaDescripcioFormaPagament(const QString& parCodi, tZ72Idioma& parIdioma)
{
    // These two codes must be tested first: "0000000" would otherwise leave empty at the zero test
    // below, and "0100000" would come out as a payment at 0 days.
    if (parCodi == u"0000000")
        return parIdioma.LlegeixText(325);
    if (parCodi == u"0100000")
        return parIdioma.LlegeixText(326);
    if (TextAEnter(parCodi) == 0)
        return {};
    // The code is cut into two digits for the number of payments, three for the first term and two
    // for the interval. Going through a number drops leading zeros, so "030" prints as "30". An
    // interval up to 12 is multiplied by 30.
    const QString nombre = parCodi.left(2);
    QString primer = QString::number(TextAEnter(parCodi.mid(2, 3)));
    int interval = int(TextAEnter(parCodi.right(2)));
    if (interval <= 12)
        interval *= 30;
    QString r;
    // Four or more payments are described by their number and first term; fewer are listed one by
    // one. "0203030" has two payments, first term 30 and interval 30, and starts as "30/60";
    // "0203001" gives the same, its interval 1 becoming 30.
    if (TextAEnter(nombre) >= 4) {
        r = nombre + u' ' + parIdioma.LlegeixText(328) + u' ' + primer;
    } else {
        r = primer;
        for (int k = 2; k <= TextAEnter(nombre); ++k)
            r += u'/' + QString::number(interval * (k - 1) + TextAEnter(r));
    }
    if (!r.trimmed().isEmpty())
        r += u' ' + parIdioma.LlegeixText(330);
    return r;
}

void RegistraFuncioDesc_Tarifa(TFunctionRecord& r) { Omple(r, "Desc_Tarifa", rdtInteger, FnDesc_Tarifa); }
void RegistraFuncioDesc_Iva(TFunctionRecord& r) { Omple(r, "Desc_Iva", rdtString, FnDesc_Iva); }
void RegistraFuncioDesc_Sis_Fac(TFunctionRecord& r) { Omple(r, "Desc_Sis_Fac", rdtInteger, FnDesc_Sis_Fac); }
void RegistraFuncioForma_Pago(TFunctionRecord& r) { Omple(r, "Forma_Pago", rdtString, FnForma_Pago); }

// --- Customer list -------------------------------------------------------------------------------

void tKDCLLG_B::EscriuClients(tZ72Opcions& o, tZ72DadesDeThread* th)
{
    // Expects answers that ComprovaRang has accepted. Here a number that cannot be read falls back
    // to 0 or the highest customer, which would widen the range instead of reporting the mistake.
    const bool perNumero = PerNumero(o);
    qint64 primer = 0, darrer = kUltimClient;
    if (!Enter(o, "Numero_Primer_Cliente", 0, primer))
        primer = 0;
    if (!Enter(o, "Numero_Ultimo_Cliente", kUltimClient, darrer))
        darrer = kUltimClient;
    if (!perNumero) {
        const auto literal = [th](const QString& t) {
            try {
                if (th != nullptr)
                    return th->DonaValorConstantCamp(t);
            } catch (...) {
            }
            return CometesSQL(t);
        };
        // These texts hide the numbers of the same name outside the block. The outer ones keep
        // their values and are written back below, so the number options are filled even when the
        // range goes by name.
        const QString primer = o.fBuscaValorOpcio(L("Nombre_Primer_Cliente")).toString();
        const QString darrer = o.fBuscaValorOpcio(L("Nombre_Ultimo_Cliente")).toString();
        // A missing last name leaves the range open at its end.
        o.fPosaValorOpcio(L("Expresion_Clientes"), L("(C_EMPRESA>=") + literal(primer) + L(") AND (")
                                                       + (darrer.trimmed().isEmpty() ? L("1=1") : L("C_EMPRESA<=") + literal(darrer))
                                                       + u')');
    } else {
        // With both answers empty this gives "(C_NUMERO>=0) AND (C_NUMERO<=99999999)".
        o.fPosaValorOpcio(L("Expresion_Clientes"), QStringLiteral("(C_NUMERO>=%1) AND (C_NUMERO<=%2)").arg(primer).arg(darrer));
    }
    // The answers as the formats print them: numbers as numbers, names as texts, missing ones with
    // their defaults.
    o.fPosaValorOpcio(L("Numero_Primer_Cliente"), primer);
    o.fPosaValorOpcio(L("Numero_Ultimo_Cliente"), darrer);
    o.fPosaValorOpcio(L("Nombre_Primer_Cliente"), o.fBuscaValorOpcio(L("Nombre_Primer_Cliente")).toString());
    o.fPosaValorOpcio(L("Nombre_Ultimo_Cliente"), o.fBuscaValorOpcio(L("Nombre_Ultimo_Cliente")).toString());
    o.fPosaValorOpcio(L("Expresion_Orden"), perNumero ? L("C_NUMERO") : L("C_EMPRESA"));
}

void tKDCLLG_B::EscriuVenedor(tZ72Opcions& o)
{
    qint64 venedor = 0;
    const bool numero = Enter(o, "Numero_Vendedor", 0, venedor);
    const QString text = Opcio(o, "Numero_Vendedor");
    // The emptiness test below is needed because Enter also accepts an empty answer and returns 0:
    // without it, no agent typed would select agent 0. A typed "0" does filter on 0. The option
    // keeps the trimmed text, so "7.0" stays as typed while the condition uses 7.
    o.fPosaValorOpcio(L("Numero_Vendedor"), text);
    o.fPosaValorOpcio(L("Expresion_Vendedor"),
                      !text.isEmpty() && numero ? QStringLiteral("(C_NUM_VEN=%1)").arg(venedor) : L("1=1"));
}

bool tKDCLLG_B::ComprovaRang(const tZ72Opcions& o, QString* parMissatge)
{
    const auto error = [parMissatge](const char* m) {
        if (parMissatge != nullptr)
            *parMissatge = QString::fromUtf8(m);
        return false;
    };
    // Only the bounds of the chosen order are checked. Empty numbers count as 0 and 99999999, so a
    // first customer alone is a valid range.
    if (PerNumero(o)) {
        qint64 primer = 0, darrer = 0;
        if (!Enter(o, "Numero_Primer_Cliente", 0, primer) || !Enter(o, "Numero_Ultimo_Cliente", kUltimClient, darrer))
            return error("El número de cliente no es válido.");
        if (primer > darrer)
            return error("El primer cliente es posterior al último.");
    } else {
        // The names are compared by character code, upper case before lower case, so "b" to "C" is
        // refused. An empty last name means an open end and is not compared.
        const QString primer = Opcio(o, "Nombre_Primer_Cliente"), darrer = Opcio(o, "Nombre_Ultimo_Cliente");
        if (!darrer.isEmpty() && primer.compare(darrer) > 0)
            return error("El primer cliente es posterior al último.");
    }
    // The agent is checked only where the option exists, which lets reports that do not ask for
    // one share this check.
    if (o.ExisteixOpcio(L("Numero_Vendedor"))) {
        qint64 v = 0;
        if (!Enter(o, "Numero_Vendedor", 0, v))
            return error("El número de vendedor no es válido.");
    }
    return true;
}

QString tKDCLLG_B::NomFormat(int parDatos)
{
    switch (parDatos) {
    // Item 2 goes to format 04, not 03; other values, negative ones included, use the first
    // format.
    case 1: return L("KDCLLG02");
    case 2: return L("KDCLLG04");
    default: return L("KDCLLG01");
    }
}

bool tKDCLLG_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!ComprovaRang(i->Opcions))
        return false;
    EscriuClients(i->Opcions, ThreadDe(*i));
    EscriuVenedor(i->Opcions);
    return true;
}

// --- Customer card ---------------------------------------------------------------------------------

QString tKDCLFX_B::NomFormat(const QString& parPrograma2B)
{
    // Both "LQ" and an empty code use the "KD" format; another code is put in front as it is, so
    // "AB" gives "ABCLFX01{NoPautado}".
    const QString p = parPrograma2B == u"LQ" || parPrograma2B.isEmpty() ? L("KD") : parPrograma2B;
    return p + L("CLFX01{NoPautado}");
}

bool tKDCLFX_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    if (!tKDCLLG_B::ComprovaRang(i->Opcions))
        return false;
    AjustaCondicioPrimeraPagina(i);
    tZ72DadesDeThread* th = ThreadDe(*i);
    tKDCLLG_B::EscriuClients(i->Opcions, th);
    // A blank condition is replaced as well as a missing one, so the card's statement gets a
    // complete condition. The labels pass false and keep a blank one.
    CondicioNeutra(i->Opcions, true);
    // The options are complete by now; what follows concerns the evaluator alone.
    if (!i->Avaluador)
        return true;
    QString dtoPv3;
    // The setting is read from the main thread when there is one, and from the report's thread
    // otherwise. A failed read leaves the text empty, which picks 32071 below, like every value
    // other than "D".
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        try {
            dtoPv3 = GLOB().ThreadPrincipal->ValorINI(L("I_DTO_PV3")).toString().trimmed();
        } catch (...) {
        }
    } else if (th != nullptr) {
        try {
            dtoPv3 = th->ValorINI(L("I_DTO_PV3")).toString().trimmed();
        } catch (...) {
        }
    }
    Registra(*i, RegistraFuncioDesc_Tarifa);
    Registra(*i, RegistraFuncioDesc_Iva);
    i->Avaluador->AfegeixVariable(L("MARGEN_DEPART"), IdiomaDeLInforme(i->NumeroIdioma).LlegeixText(dtoPv3 == u"D" ? 32072 : 32071));
    Registra(*i, RegistraFuncioDesc_Sis_Fac);
    Registra(*i, RegistraFuncioForma_Pago);
    return true;
}

// --- Customer labels -------------------------------------------------------------------------------

bool tKDCLET_B::Previ(tLLComponent& c)
{
    auto* i = dynamic_cast<tLLInforme*>(&c);
    if (i == nullptr)
        return true;
    // Same order as in the list: check first, then write, so a refused range leaves the options
    // unchanged.
    if (!tKDCLLG_B::ComprovaRang(i->Opcions))
        return false;
    tKDCLLG_B::EscriuClients(i->Opcions, ThreadDe(*i));
    CondicioNeutra(i->Opcions, false);
    return true;
}
