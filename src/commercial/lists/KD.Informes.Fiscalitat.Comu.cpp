/*
 * Accumulates VAT lines into sorted lists and lets report formats read them back through
 * registered functions. AcumulaIva and AcumulaIvaCaixa first drop the lists of a finished group,
 * then add the line to a period list and a totals list under its letter, kind and rate. The
 * functions find the report's tTKDDVariables and pick the entry by the print count of the current
 * band, so a repeating band walks down the list. ValorsActualsAAnteriors has to run before the
 * next lines are accumulated, so that RecuperaUltimsValors can swap the earlier state in and,
 * called again, out.
 */
#include "KD.Informes.Fiscalitat.Comu.h"

#include "KD.Defs.FilaInforme.h"
#include "Llistats.Motor.Avaluador.h"
#include "Z72.Util.Text.h"

#include <cmath>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }

// Order key of an entry's kind; rate texts have the empty key and so sort first.
QString OrdreTipusIva(const QString& parTipus)
{
    if (parTipus == u"O")
        return L("0");
    if (parTipus == u"A")
        return L("1");
    if (parTipus == u"C")
        return L("2");
    if (parTipus == u"E")
        return L("3");
    if (parTipus == u"I")
        return L("4");
    if (parTipus == u"N")
        return L("5");
    // Compared by first letter only, since the accumulators join a surcharge entry's kind from two
    // texts.
    if (parTipus.startsWith(u'R') || parTipus.startsWith(u'r'))
        return L("6");
    if (parTipus == u"V")
        return L("7");
    // Other kinds without a case above, such as the "X" from AssignarClauIvaVendes, end here too
    // and sort with the rate texts.
    return {};
}

void Afegeix(tKDDCIVAcumulatsIVA& l, const QString& tipus, const QString& lletra, Money iva, Money base, Money quota)
{
    // The index holds only until the next insertion into the list, so it is used at once. Lines
    // with equal letter, kind and rate add up: bases 100 and 50 leave one entry of 150.
    const int i = tTKDDVariables::AfegeixElementOrdenadament(tipus, lletra, iva, l);
    l.ArrayBases[i] += base;
    l.ArrayQuotes[i] += quota;
}

// --- Report functions ---------------------------------------------------------------------------

tTKDDVariables* Variables(void* const* v, int h, tLLInforme** parInforme = nullptr)
{
    tLLInforme* i = InformeDeLaFuncio(v, h);
    if (parInforme != nullptr)
        *parInforme = i;
    // The cast gives null when the report's variables are of another class; the functions then
    // return zero or empty text.
    return i != nullptr ? dynamic_cast<tTKDDVariables*>(i->Variables.get()) : nullptr;
}

enum class tQuina { Periode, Totals, ICPeriode, ICTotals };

const tKDDCIVAcumulatsIVA& LlistaDe(const tTKDDVariables& v, tQuina q)
{
    switch (q) {
    case tQuina::Periode: return v.Llista;
    case tQuina::Totals: return v.LlistaTotals;
    case tQuina::ICPeriode: return v.ICLlista;
    case tQuina::ICTotals: return v.ICLlistaTotals;
    }
    // Reached only with a value outside the enumeration, as the switch returns for all four.
    return v.Llista;
}

// The entry a function reads: how often the band now printing has printed in its current run.
const tKDDCIVAcumulatsIVA* Entrada(void* const* v, int h, tQuina q, int& parIndex)
{
    tLLInforme* i = nullptr;
    tTKDDVariables* vars = Variables(v, h, &i);
    // A non-null vars implies that i was set, so i can be dereferenced from here on.
    if (vars == nullptr || i->Bandas == nullptr || i->fNumBandaImprimint < 0 || i->fNumBandaImprimint >= i->Bandas->Count())
        return nullptr;
    // With three entries, print counts 0, 1 and 2 read entries 0 to 2; count 3 gives nullptr,
    // which the callers turn into empty text or zero.
    parIndex = i->Bandas->fGetBanda(i->fNumBandaImprimint)->fNumeroImpresiones;
    const tKDDCIVAcumulatsIVA& l = LlistaDe(*vars, q);
    return parIndex >= 0 && parIndex < l.Count() ? &l : nullptr;
}

template <tQuina Q>
qint32 FnNumero(void* const* v, int h)
{
    // The count needs no printing band, unlike the entry functions below.
    const tTKDDVariables* vars = Variables(v, h);
    return vars != nullptr ? LlistaDe(*vars, Q).Count() : 0;
}
template <tQuina Q>
void FnTipus(void* const* v, int h, QString& r)
{
    int i = 0;
    const tKDDCIVAcumulatsIVA* l = Entrada(v, h, Q, i);
    r = l != nullptr ? l->ArrayTipusIVAs[i] : QString();
}
template <tQuina Q>
void FnLletra(void* const* v, int h, QString& r)
{
    int i = 0;
    const tKDDCIVAcumulatsIVA* l = Entrada(v, h, Q, i);
    r = l != nullptr ? l->ArrayLetras[i] : QString();
}
template <tQuina Q>
double FnBase(void* const* v, int h)
{
    int i = 0;
    const tKDDCIVAcumulatsIVA* l = Entrada(v, h, Q, i);
    return l != nullptr ? l->ArrayBases[i].toDouble() : 0.0;
}
template <tQuina Q>
double FnIva(void* const* v, int h)
{
    int i = 0;
    const tKDDCIVAcumulatsIVA* l = Entrada(v, h, Q, i);
    return l != nullptr ? l->ArrayIVAs[i].toDouble() : 0.0;
}
template <tQuina Q>
double FnQuota(void* const* v, int h)
{
    int i = 0;
    const tKDDCIVAcumulatsIVA* l = Entrada(v, h, Q, i);
    return l != nullptr ? l->ArrayQuotes[i].toDouble() : 0.0;
}

void Registra(tLLInforme& i, const QString& nom, TQexDataType tipus, const TQexCallback& f)
{
    // A name already registered is left alone, so a second AfegeixFuncions on the same report adds
    // nothing.
    if (!i.Avaluador || i.Avaluador->Functions().IndexOf(nom) >= 0)
        return;
    TFunctionRecord r;
    tLLAvaluador::FunctionRecordPredefinit(r);
    r.Name = nom;
    r.ResultType = tipus;
    r.Function = f;
    i.Avaluador->AfegeixFuncio(r, static_cast<tLLComponent*>(&i));
}

template <tQuina Q>
void RegistraLlista(tLLInforme& i, const char* prefix, const char* numero)
{
    // Each list has its own instantiation of the six functions, because their signatures have no
    // argument to say which list is meant. The prefix makes the names distinct: "ICSuma" and
    // "Bases" give ICSumaBases.
    const QString p = L(prefix);
    TQexCallback c;
    c.I = FnNumero<Q>;
    Registra(i, p + L(numero), rdtInteger, c);
    // The callback is emptied before each reuse, so that only the member matching the result type
    // is set.
    c = {};
    c.S = FnTipus<Q>;
    Registra(i, p + L("TipoIVAs"), rdtString, c);
    c = {};
    c.S = FnLletra<Q>;
    Registra(i, p + L("Letras"), rdtString, c);
    c = {};
    c.R = FnBase<Q>;
    Registra(i, p + L("Bases"), rdtDouble, c);
    c = {};
    c.R = FnIva<Q>;
    Registra(i, p + L("IVAs"), rdtDouble, c);
    c = {};
    c.R = FnQuota<Q>;
    Registra(i, p + L("Cuotas"), rdtDouble, c);
}

}  // namespace

qint64 DivideixMeitatsAParells(__int128 a, __int128 b)
{
    // Rounding works on the magnitude, so negative values mirror positive ones: 5/2 gives 2, 7/2
    // gives 4 and -7/2 gives -4. The quotient must fit in a qint64, as the final cast does not
    // check it.
    const bool negatiu = a < 0;
    if (negatiu)
        a = -a;
    __int128 q = a / b;
    const __int128 r = a % b;
    if (r * 2 > b || (r * 2 == b && (q % 2) != 0))
        ++q;
    return qint64(negatiu ? -q : q);
}

Money ArrodoneixBaseXTipus(Money parBase, Money parTipus)
{
    return PercentatgeArrodonit(parBase, parTipus, 2);
}

void tTKDDVariables::AfegeixFuncions(tLLInforme& parInforme)
{
    RegistraLlista<tQuina::Periode>(parInforme, "", "NumeroIvas");
    RegistraLlista<tQuina::Totals>(parInforme, "Suma", "NumeroIvas");
    RegistraLlista<tQuina::ICPeriode>(parInforme, "IC", "NumeroIvas");
    RegistraLlista<tQuina::ICTotals>(parInforme, "ICSuma", "NumeroIvas");
}

void tTKDDVariables::EsborraIvasPeriode()
{
    // The totals lists are kept, so they go on adding up over the periods of one series or
    // section.
    Buida(Llista);
    Buida(ICLlista);
}

void tTKDDVariables::EsborraIvasSerie()
{
    Buida(Llista);
    Buida(LlistaTotals);
    Buida(ICLlista);
    Buida(ICLlistaTotals);
}

void tTKDDVariables::Buida(tKDDCIVAcumulatsIVA& l)
{
    // The five arrays are emptied together: Count looks only at the kinds, and its range is used
    // to index the others.
    l.ArrayTipusIVAs.clear();
    l.ArrayLetras.clear();
    l.ArrayIVAs.clear();
    l.ArrayBases.clear();
    l.ArrayQuotes.clear();
}

int tTKDDVariables::AfegeixElementOrdenadament(QString parTipusIva, const QString& parLetra, Money parIva,
                                               tKDDCIVAcumulatsIVA& l)
{
    // Kinds are normalised before the search so that variants share an entry: J counts as O, and O
    // with letter E as E, so J with letter E ends as E.
    if (parTipusIva == u"J")
        parTipusIva = L("O");
    const QString tipus = parTipusIva == u"O" && parLetra == u"E" ? L("E") : parTipusIva;
    for (int i = 0; i < l.Count(); ++i)
        if (l.ArrayLetras[i] == parLetra && l.ArrayTipusIVAs[i] == tipus && l.ArrayIVAs[i] == parIva)
            return i;
    const QString clau = OrdreTipusIva(tipus);
    int pos = l.Count();
    for (int i = 0; i < l.Count(); ++i) {
        const QString clauI = OrdreTipusIva(l.ArrayTipusIVAs[i]);
        // The new entry goes before the first one with a higher order key, or of the same kind
        // with an equal or higher rate. With O 4, O 21 and E 0 in the list, O 10 lands at index 1.
        // If nothing stops the search, it goes last.
        if (clauI > clau || (l.ArrayTipusIVAs[i] == tipus && l.ArrayIVAs[i] >= parIva)) {
            pos = i;
            break;
        }
    }
    l.ArrayTipusIVAs.insert(pos, tipus);
    l.ArrayLetras.insert(pos, parLetra);
    l.ArrayIVAs.insert(pos, parIva);
    l.ArrayBases.insert(pos, Money());
    l.ArrayQuotes.insert(pos, Money());
    return pos;
}

void tTKDDVariables::AssignarClauIvaVendes(QString& parOutTipFac, tKDDVIVLista parTipusLlista, const QString& parClauIVACli,
                                           Money parIVA, const QString& parRec)
{
    // At a non-zero rate the customer's key is ignored, and a surcharge text wins over the
    // section: with one, even an lIntra line becomes R.
    if (!parIVA.isZero()) {
        if (!parRec.isEmpty())
            parOutTipFac = L("R");
        else
            parOutTipFac = parTipusLlista == lAutoISP ? L("V") : parTipusLlista == lIntra ? L("C") : L("O");
        return;
    }
    // At a zero rate the customer's key decides, within limits: A counts only in lNormal, and V
    // not in lIntra, so key A in lIntra ends as E.
    if (parClauIVACli == u"C")
        parOutTipFac = L("C");
    else if (parTipusLlista == lNormal && parClauIVACli == u"A")
        parOutTipFac = L("A");
    else if (parClauIVACli == u"V" && (parTipusLlista == lNormal || parTipusLlista == lAutoISP))
        parOutTipFac = L("V");
    else if (parClauIVACli == u"X")
        parOutTipFac = L("X");
    else
        parOutTipFac = L("E");
}

void tTKDDVariables::AssignarClauIvaCompres(QString& parOutTipFac, double outIVA, const QString& parClau, Money, Money)
{
    // Only the first character counts, and case matters. An empty key is taken as a blank and ends
    // as ".". J and O depend on the rate, which is a double and so is compared with zero within a
    // tolerance.
    const QChar c = parClau.isEmpty() ? QChar(u' ') : parClau.at(0);
    if (QStringLiteral("ACEINV").contains(c) && c != u' ')
        parOutTipFac = QString(c);
    else if (c == u'J' || c == u'O')
        parOutTipFac = std::fabs(outIVA) < 1e-9 ? L("E") : L(" ");
    else if (c == u'R')
        parOutTipFac = L(" ");
    else
        parOutTipFac = L(".");
}

void tTKDDVariables::ResetALArribada(int parParte, const QString& parSerie, const QString& parPeriode)
{
    // Series are compared only in section 1: there a change from A to B empties all four lists,
    // while in another section it empties nothing. A new period alone empties just the two period
    // lists.
    if (parParte != Parte || (parParte == 1 && parSerie != Serie)) {
        EsborraIvasSerie();
        Parte = parParte;
        Serie = parSerie;
        Periode = parPeriode;
    } else if (parPeriode != Periode) {
        EsborraIvasPeriode();
        Periode = parPeriode;
    }
}

void tTKDDVariables::AcumulaIva(int parParte, const QString& parSerie, const QString& parPeriode, const QString& parTipusIva,
                                const QString& parTipusReq, const QString& parLetra, Money parIva, Money parReq, Money parBase,
                                Money parQuota)
{
    // A zero base returns before the reset, so such a line neither adds an entry nor starts new
    // lists.
    if (parBase.isZero())
        return;
    ResetALArribada(parParte, parSerie, parPeriode);
    const bool ambRecarrec = !parReq.isZero();
    const QString lletra = ambRecarrec ? L("R") : parLetra;
    const QString tipus = ambRecarrec ? parTipusReq + parTipusIva : parTipusIva;
    const Money s = ambRecarrec ? ArrodoneixBaseXTipus(parBase, parReq) : Money();
    // The incoming quota includes the surcharge, which is taken out here: base 100, surcharge rate
    // 5.2 and quota 26.20 give s = 5.20 and q = 21.00. Letter N zeroes the quota only without a
    // surcharge, since a surcharge has already replaced the letter with R.
    const Money q = (lletra == u"N" ? Money() : parQuota) - s;
    Afegeix(Llista, tipus, lletra, parIva, parBase, q);
    Afegeix(LlistaTotals, tipus, lletra, parIva, parBase, q);
    if (ambRecarrec) {
        // The surcharge gets a second entry, with a lower-case letter and its own rate. It repeats
        // the full base, so adding up the bases of all entries counts that base twice.
        const QString tipusR = parTipusReq.toLower() + parTipusReq;
        Afegeix(Llista, tipusR, lletra.toLower(), parReq, parBase, s);
        Afegeix(LlistaTotals, tipusR, lletra.toLower(), parReq, parBase, s);
    }
}

void tTKDDVariables::AcumulaIvaCaixa(int parParte, const QString& parSerie, const QString& parPeriode,
                                     const QString& parTipusIva, const QString& parTipusReq, const QString& parLetra,
                                     Money parIva, Money parReq, Money parBase, Money)
{
    if (parBase.isZero())
        return;
    ResetALArribada(parParte, parSerie, parPeriode);
    const bool ambRecarrec = !parReq.isZero();
    const QString lletra = ambRecarrec ? L("R") : parLetra;
    const QString tipus = ambRecarrec ? parTipusReq + parTipusIva : parTipusIva;
    // Here the quota is computed from base and rate, and the one passed in is ignored: base 100 at
    // 21 gives 21.00. For letter N the computation uses zero, but the entry still receives the
    // real base.
    const Money base = lletra == u"N" ? Money() : parBase;
    const Money q = ArrodoneixBaseXTipus(base, parIva);
    Afegeix(ICLlista, tipus, lletra, parIva, parBase, q);
    Afegeix(ICLlistaTotals, tipus, lletra, parIva, parBase, q);
    if (ambRecarrec) {
        const QString tipusR = parTipusReq.toLower() + parTipusReq;
        const Money s = ArrodoneixBaseXTipus(base, parReq);
        Afegeix(ICLlista, tipusR, lletra.toLower(), parReq, parBase, s);
        Afegeix(ICLlistaTotals, tipusR, lletra.toLower(), parReq, parBase, s);
    }
}

void tTKDDVariables::ValorsActualsAAnteriors()
{
    // The lists are copied whole, which is cheap because QList shares its data until one side
    // changes.
    CopiaParte = Parte;
    CopiaSerie = Serie;
    CopiaAnteriorPeriode = Llista;
    CopiaAnteriorTotals = LlistaTotals;
    ICCopiaAnteriorPeriode = ICLlista;
    ICCopiaAnteriorTotals = ICLlistaTotals;
}

void tTKDDVariables::RecuperaUltimsValors()
{
    // Swapping rather than copying keeps the current values, so a second call restores them. Until
    // then the report functions read the earlier lists, and anything accumulated would go into
    // those.
    std::swap(CopiaParte, Parte);
    std::swap(CopiaSerie, Serie);
    std::swap(CopiaAnteriorPeriode, Llista);
    std::swap(CopiaAnteriorTotals, LlistaTotals);
    std::swap(ICCopiaAnteriorPeriode, ICLlista);
    std::swap(ICCopiaAnteriorTotals, ICLlistaTotals);
}
