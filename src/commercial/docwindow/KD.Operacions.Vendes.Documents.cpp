/*
 * Holds the document window's rules that need no widgets: checks of the header edits, defaults
 * taken from the party, party locks, number proposals, finding the document that the typed party
 * and number mean, and loading it. BuscaDocument comes first and tells whether a document exists,
 * is new or is refused; CarregaDocument then reads an existing one into a tKDDocumentCarregat
 * through ConsultaLinies. Database failures are thrown as Exception, while refusals go back as
 * message ids, with 0 for none. The VAT functions at the end bring loaded rates to one side of the
 * 2010 or 2012 change.
 */
#include "KD.Operacions.Vendes.Documents.h"
#include "KD.Operacions.Vendes.Capcalera.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QSet>
#include <cmath>
#include <cstdlib>

namespace kdvecl {

namespace {

QString S(const char* t) { return QString::fromLatin1(t); }

bool EsFactura(tTipusDocument t) { return t == eFactura; }

// The number in a text as a 64-bit value (blanks and a sign allowed; 0 when none).
qint64 Enter64(const QString& parText)
{
    // Reads the leading run of digits only: " -12/3" gives -12 and "A12" gives 0.
    const QString t = parText.trimmed();
    int i = 0;
    bool negatiu = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negatiu = t.at(i) == u'-';
        ++i;
    }
    qint64 n = 0;
    for (; i < t.size() && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i) {
        // Stops before n can overflow; digits beyond about the fifteenth are ignored, not
        // reported.
        if (n > 99999999999999LL)
            break;
        n = n * 10 + (t.at(i).unicode() - '0');
    }
    return negatiu ? -n : n;
}

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
// Null gives an empty text and not "0", so an edit filled from it stays blank.
QString Numeric(const QVariant& v) { return v.isNull() ? QString() : MonedaAText(VariantAMoneda(v)); }
// Decimals are cut off, not rounded.
int Int(const QVariant& v) { return v.isNull() ? 0 : int(VariantAMoneda(v).toDouble()); }

QVariant Camp(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(S(nom)); }

// The first row of a statement as a map of its columns; empty when none.
QVariantMap PrimeraFila(dal::Query& q)
{
    QVariantMap fila;
    if (!q.Open())
        throw Exception(q.LastError().message);
    if (q.Eof())
        return fila;
    // Upper-cased keys let callers look a column up by one spelling, whatever case the engine
    // reports.
    for (int i = 0; i < q.FieldCount(); ++i)
        fila.insert(q.FieldName(i).toUpper(), q.Value(i));
    return fila;
}

// Runs a parameterised statement for its first row. An empty map means no row, while a failing
// statement throws, so callers can tell the two apart.
QVariantMap Fila(tZ72DadesDeThread& c, const QString& sql, const QVariantMap& p)
{
    dal::Query q(c.ConnexioEmpresa(), sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.SetParam(it.key(), it.value());
    QVariantMap f = PrimeraFila(q);
    q.Close();
    return f;
}

// Gives the first column of the first row. Null stands both for no row and for a null value, such
// as MAX over no rows, so callers treat the two alike.
QVariant Primer(tZ72DadesDeThread& c, const QString& sql, const QVariantMap& p)
{
    dal::Query q(c.ConnexioEmpresa(), sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        throw Exception(q.LastError().message);
    const QVariant v = q.Eof() ? QVariant() : q.Value(0);
    q.Close();
    return v;
}

qint64 ComptadorINI(tZ72DadesDeThread& c, const char* camp)
{
    // The settings are read again first, so the counter is not a value kept from earlier.
    c.RefrescaValorsTaulaINI();
    return Enter64(c.ValorINI(S(camp)).toString());
}

// The party of a lines row: the pre-customer, else the customer, else the supplier.
const char* const CoalesceParticipant = "COALESCE(L_NUM_PCL,L_NUM_CLI,L_NUM_PRO)";

}  // namespace

// --- Header edits -----------------------------------------------------------------------------

tKDValidaClient ValidaClient(tEstatCompraVenda parCostat, tTipusDocument parTipus, tKDVECLEstat parEstat,
                             const QString& parText, const QString& parValor)
{
    tKDValidaClient r;
    QString v = parValor.trimmed();
    const QString text = parText.trimmed();
    // A lone sign and "-0" both count as party 0, so the tests below see a single spelling of
    // zero.
    if (v == u"-" || v == u"-0")
        v = S("0");
    // On the purchase side a typed "-" is a search request, not party 0: the value becomes blank
    // and the flag carries the meaning. This must follow the step above, which has just turned the
    // value "-" into "0".
    if (parCostat == eCompra && v == u"0" && text == u"-") {
        v.clear();
        r.BuscantSerie0Compres = true;
    }
    r.Valor = v;
    // Party 0 stands for an occasional party, which orders, delivery notes and purchase quotes do
    // not take.
    if (v == u"0" && (parTipus == eComanda || parTipus == eAlbara || (parCostat == eCompra && parTipus == ePressupost))) {
        r.Accepta = false;
        return r;
    }
    if (parCostat == eCompra && parTipus == eAlbara && v.isEmpty()) {
        r.Accepta = false;
        return r;
    }
    if (parCostat == eVenda && parTipus == eComanda && v.isEmpty())
        r.ClientEnBlanc = true;
    if (text == u"-0" && (parTipus == eComanda || parTipus == eAlbara || parTipus == eFactura)) {
        r.MenysCero = true;
        r.SerieGuio = parEstat != evModificant;
    }
    // Only the state evBuit accepts a blank party. ClientEnBlanc may already be set when this
    // refuses, so callers must look at Accepta too.
    if (parEstat != evBuit && v.isEmpty()) {
        r.Accepta = false;
        return r;
    }
    return r;
}

// Checks the series and keeps the party's sign in step with it, as series "_" goes with a "-"
// before the party. Party "-25" with series "A" becomes "25"; party "25" with series "_" becomes
// "-25". On a refusal the party is left as typed.
tKDSortidaSerie SurtSerie(tEstatCompraVenda /*parCostat*/, tTipusDocument parTipus, const QString& parSerie,
                          const QString& parClient)
{
    tKDSortidaSerie r;
    r.Serie = parSerie;
    r.Client = parClient;
    if (EsFactura(parTipus) && r.Serie.trimmed().isEmpty())
        r.Serie = S("A");
    // The added blank gives an empty series a first character to test.
    const QChar c = (r.Serie + u' ').at(0);
    if (EsFactura(parTipus)) {
        // Invoices take series up to "U" and the special "_", which sorts after "U" and so needs
        // its own exception. Lower-case letters also sort after "U" and are refused.
        if (c > u'U' && c != u'_') {
            r.Missatge = 39575;
            return r;
        }
    } else if (c != u' ' && c != u'_') {
        // Other documents take a blank series or "_" only.
        r.Missatge = 39578;
        return r;
    }
    const QString client = parClient.trimmed();
    const bool guio = r.Serie.trimmed() == u"_";
    if (client.startsWith(u'-') && !guio) {
        r.CanviaMenysCero = true;
        r.MenysCero = false;
        r.Client = client.mid(1, 99);
    } else if (!client.isEmpty() && !client.startsWith(u'-') && guio) {
        r.Client = u'-' + client;
        // Zero has no sign once it is a number, so the flag is what keeps "-0" apart from "0".
        if (r.Client == u"-0") {
            r.CanviaMenysCero = true;
            r.MenysCero = true;
        }
    }
    return r;
}

// Gives 0 when the number fits in six digits, else the id of the message to show. Blank, zero and
// negative numbers pass here; BuscaDocument deals with them case by case.
int ValidaNumero(const QString& parNumero) { return Enter64(parNumero) > 999999 ? 39615 : 0; }

int DataDinsExercici(const QDate& parData, const QString& parAnyExercici, bool parEsFactura,
                     const std::function<bool(const QDate&)>& parMesBloquejat)
{
    // A year text that is not a number gives 0 and switches the year check off.
    const int any = parAnyExercici.trimmed().toInt();
    if (any > 0 && (parData < QDate(any, 1, 1) || parData > QDate(any, 12, 31)))
        return 39938;
    // The month lock concerns invoices only and is asked after the year check, so a date outside
    // the year gets its own message.
    if (parEsFactura && parMesBloquejat && parMesBloquejat(parData))
        return 39634;
    return 0;
}

int ValidaDataEntrega(tTipusDocument parTipus, const QDate& parData, const QDate& parEntrega)
{
    const QDate avui = QDate::currentDate();
    const QDate d = parData.isValid() ? parData : avui;
    // A date not given counts as today on both sides: a document dated tomorrow with no delivery
    // date is refused, because today comes before it.
    const QDate e = parEntrega.isValid() ? parEntrega : avui;
    if (e < d)
        return parTipus == eAlbara ? 39632 : 39631;
    return 0;
}

int ValidaFormaPagamentPlantilla(const QString& parCodi)
{
    // The code needs at least six digits and its last two may not exceed 12: 100012 passes, 100013
    // gives 39706 and 99999 gives 39705.
    const qint64 n = Enter64(parCodi);
    if (n < 100000)
        return 39705;
    if (n % 100 > 12)
        return 39706;
    return 0;
}

// --- Party data ---------------------------------------------------------------------------------

bool SistemaFacturacioDemanaConfirmacio(tTipusDocument parTipus, int parSistema)
{
    // System 9 behaves like 4 here, so it asks for confirmation on delivery notes and not on
    // invoices.
    const int s = parSistema == 9 ? 4 : parSistema;
    return (parTipus == eFactura && (s == 1 || s == 3)) || (parTipus == eAlbara && (s == 2 || s == 4));
}

// Collects the header values a party brings along. Without parAplicaDefectes the series,
// discounts, warehouse and currency stay empty in the result, and AplicaDefectes tells the caller
// so. The two sides differ: a customer's bank, payment form, agent and payment days are filled in
// any case, a supplier's bank and payment form only with the defaults.
tKDDadesParticipantCapcalera DadesClientProveidor(tEstatCompraVenda parCostat, tTipusDocument parTipus,
                                                   const tZ72Opcions& p, bool parAplicaDefectes, bool parNegatiu,
                                                   bool parClientNou, bool parRecalcul, bool parMagatzemAplica)
{
    tKDDadesParticipantCapcalera r;
    r.AplicaDefectes = parAplicaDefectes;
    if (parCostat == eVenda) {
        r.Comentari = Text(Camp(p, "C_COMENTAR"));
        r.AvisComentari = r.Comentari.startsWith(u'+') && parClientNou;
        if (parAplicaDefectes) {
            // A recalculation proposes no series, so r.Serie stays empty.
            if (!parRecalcul) {
                if (parNegatiu)
                    r.Serie = S("_");
                else if (parTipus == eFactura)
                    DonaSerieFacturaClientVenedor(p, r.Serie);
                r.Serie = r.Serie.trimmed();
            }
            // A customer on tariff 4 gets a blank general discount, whatever the record holds.
            r.Dto = Int(Camp(p, "C_TARIFA")) == 4 ? QString() : Numeric(Camp(p, "C_DTO_GRAL"));
            r.PPago = Numeric(Camp(p, "C_DTO_PP"));
            r.Almacen = parMagatzemAplica ? QString::number(DonaMagatzemClientVenedor(p)) : QString();
            r.Divisa = Text(Camp(p, "C_DIVISA"));
        }
        r.Banc = Text(Camp(p, "C_REM_BCO"));
        r.FCobra = Text(Camp(p, "C_FOR_PAGO"));
        // Caps the last two digits at 12, which ValidaFormaPagamentPlantilla demands of a
        // template: the seven-character code 1200030 becomes 1200012.
        if (parTipus == ePlantilla && r.FCobra.size() >= 2 && r.FCobra.right(2).toInt() > 12)
            r.FCobra = r.FCobra.left(5) + S("12");
        r.Venedor = Text(Camp(p, "C_NUM_VEN"));
        r.DiaPagoA = Int(Camp(p, "C_DIAPAGOA"));
        r.DiaPagoB = Int(Camp(p, "C_DIAPAGOB"));
    } else {
        r.Comentari = Text(Camp(p, "P_COMENTAR"));
        if (parAplicaDefectes) {
            // As for customers, a negative party goes to series "_" and a recalculation proposes
            // none.
            if (!parRecalcul)
                r.Serie = parNegatiu ? S("_") : (parTipus == eFactura ? Text(Camp(p, "P_SER_FAC")) : QString());
            r.Dto = Numeric(Camp(p, "P_DTO_GEN"));
            r.PPago = Numeric(Camp(p, "P_DTO_PP"));
            r.Banc = Text(Camp(p, "P_REM_BCO"));
            r.FCobra = Text(Camp(p, "P_FOR_PAGO"));
            r.Almacen = parMagatzemAplica ? Text(Camp(p, "P_ALMACEN")) : QString();
            r.Divisa = Text(Camp(p, "P_DIVISA"));
        }
        r.DiaPagoA = Int(Camp(p, "P_DIAPAGOA"));
        r.DiaPagoB = Int(Camp(p, "P_DIAPAGOB"));
    }
    return r;
}

tKDTextObservacions TextObservacions(const QString& parText)
{
    tKDTextObservacions r;
    r.Text = parText;
    // One leading mark is taken off: "!" turns the text red, "+" leaves no trace here because
    // DadesClientProveidor has its own test for it. Only the first character counts, so "!+x"
    // gives a red "+x".
    if (r.Text.startsWith(u'!')) {
        r.Vermell = true;
        r.Text = r.Text.mid(1);
    } else if (r.Text.startsWith(u'+')) {
        r.Text = r.Text.mid(1);
    }
    return r;
}

// --- Party locks and credit -------------------------------------------------------------------

QString ClauBloqueigParticipant(tEstatCompraVenda parCostat, int parNumero)
{
    // The sign is dropped, so "25" and "-25" share the lock "CLI=25", while a supplier with the
    // same number has "PRO=25".
    return (parCostat == eVenda ? S("CLI=") : S("PRO=")) + QString::number(std::abs(parNumero));
}

// Moves the single lock held by parLock to another party. Party 0 just releases it and succeeds.
// On failure the former party's lock is already released, parMissatge holds the text to show and
// parQui the holder's name when it is known.
bool BloquejaParticipant(tZ72BDLock& parLock, tEstatCompraVenda parCostat, int parNumero, const QString& parUsuari,
                         int& parMissatge, QString& parQui)
{
    parMissatge = 0;
    parQui.clear();
    if (parNumero == 0) {
        parLock.Release_Lock();
        return true;
    }
    const QString clau = ClauBloqueigParticipant(parCostat, parNumero);
    // A lock already held is kept as it is: releasing and taking it again would open a gap in
    // which another user could get the party.
    if (parLock.LockedID() == clau && parLock.HiHaAlgunBloqueig())
        return true;
    parLock.Release_Lock();
    // A blank user name is replaced by the character 1, so the lock still has a non-empty owner;
    // below, the same character read back is turned into "holder unknown".
    if (parLock.Get_Lock(clau, tZ72BD_Empresa, parUsuari.trimmed().isEmpty() ? QString(QChar(1)) : parUsuari))
        return true;
    parQui = parLock.Get_QuiBloqueja(clau, tZ72BD_Empresa).trimmed();
    if (parQui == QString(QChar(1)))
        parQui.clear();
    // Each side has two texts, one that names the holder and one for when no name is known.
    parMissatge = parCostat == eVenda ? (parQui.isEmpty() ? 39656 : 39214) : (parQui.isEmpty() ? 39216 : 39215);
    return false;
}

int MissatgeRiscSuperat(tEstatCompraVenda parCostat, bool parPreclient, bool parDocumentNou)
{
    // On the purchase side the pre-customer flag is not looked at.
    if (parCostat == eCompra)
        return parDocumentNou ? 39636 : 39643;
    if (parPreclient)
        return parDocumentNou ? 39637 : 39644;
    return parDocumentNou ? 39635 : 39642;
}

// --- Numbers ------------------------------------------------------------------------------------

int LimitaNumeroProposat(qint64 parNumero) { return parNumero >= 1000000 || parNumero < 1 ? 1 : int(parNumero); }

// Gives the highest invoice number of the series, or 0 when it has none, so that adding one
// proposes 1 for a new series.
int DonaUltimNumeroSerie(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie)
{
    const QVariant v = Primer(parContext,
                              S("SELECT MAX(F_NUM_FAC) FROM KDFAC WHERE (F_CANAL=:pcanal) AND (F_SERIE=:pserie)"),
                              {{S("pcanal"), parCostat == eVenda ? S("C") : S("P")}, {S("pserie"), parSerie}});
    return v.isNull() ? 0 : int(Enter64(v.toString()));
}

// Proposes the next supplier's invoice number: one more than the highest purely numeric one in all
// purchase invoices, whatever their supplier or series. With none to count the proposal is "1".
QString ProposaNumeroProveidor(tZ72DadesDeThread& parContext)
{
    // Only texts of 1 to 18 digits count, on both engines: anything else is never converted.
    const QString sql =
        parContext.Engine == te_MySql
            ? S("SELECT MAX(CAST(TRIM(F_NUM_FCO) AS DECIMAL(18))) FROM KDFAC "
                "WHERE (F_CANAL='P') AND (TRIM(F_NUM_FCO) REGEXP '^[0-9]{1,18}$')")
            : S("SELECT MAX(CAST(TRIM(F_NUM_FCO) AS BIGINT)) FROM KDFAC "
                "WHERE (F_CANAL='P') AND (TRIM(F_NUM_FCO) SIMILAR TO '[0-9]{1,18}')");
    // The limit of 18 digits also keeps the casts in range, as a BIGINT holds any number of that
    // length.
    const QVariant v = Primer(parContext, sql, {});
    if (v.isNull())
        return S("1");
    // A decimal may arrive with a fraction, which toLongLong would reject; cut at the point,
    // "41.0" gives 41 and the proposal is "42".
    const QString t = v.toString().section(u'.', 0, 0).trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? QString::number(n + 1) : S("1");
}

// Proposes the next number, from a source that depends on the channel: the highest line number, a
// settings counter or the last invoice of the series. Other channels, P2 among them, give 0,
// meaning there is nothing to propose. This only reads: the counter is not advanced, so two calls
// in a row can give the same number.
int ProposaNumero(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie)
{
    // Kept as a lambda so that the MAX query runs only for the two channels that need it.
    auto maxLinies = [&] {
        const QVariant v = Primer(parContext, S("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE L_CANAL=:pcanal"),
                                  {{S("pcanal"), parCanal}});
        return (v.isNull() ? 0 : Enter64(v.toString())) + 1;
    };
    if (parCanal == u"C@" || parCanal == u"P0")
        return LimitaNumeroProposat(maxLinies());
    // After 999999 the next number would be 1000000, which ValidaNumero refuses, so
    // LimitaNumeroProposat starts again at 1.
    if (parCanal == u"C0")
        return LimitaNumeroProposat(ComptadorINI(parContext, "I_N_PRESUP") + 1);
    if (parCanal == u"C1")
        return LimitaNumeroProposat(ComptadorINI(parContext, "I_N_PEDCLI") + 1);
    if (parCanal == u"C2")
        return LimitaNumeroProposat(ComptadorINI(parContext, "I_N_ALBAR") + 1);
    if (parCanal == u"P1")
        return LimitaNumeroProposat(ComptadorINI(parContext, "I_N_PEDIDO") + 1);
    if (parCanal == u"C3" || parCanal == u"P3")
        return LimitaNumeroProposat(
            qint64(DonaUltimNumeroSerie(parContext, parCanal.startsWith(u'C') ? eVenda : eCompra, parSerie)) + 1);
    return 0;
}

// Looks for a line of this party, channel and series that carries the reference. It counts as
// another document's only when the line's internal number differs from parNumeroIntern, so a
// document does not clash with itself. A blank series is searched as "A".
bool ReferenciaDAltreDocument(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie,
                              int parClient, qint64 parReferencia, qint64 parNumeroIntern)
{
    const QString columna = parCanal.startsWith(u'C') ? S("L_NUM_CLI") : S("L_NUM_PRO");
    const QVariant v = Primer(parContext,
                              S("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:pcanal) AND (L_SERIE=:pserie) AND (") +
                                  columna + S("=:ppart) AND (L_NUM_ALB=:pref) {LIMIT (1)}"),
                              {{S("pcanal"), parCanal},
                               {S("pserie"), parSerie.trimmed().isEmpty() ? S("A") : parSerie.trimmed()},
                               {S("ppart"), std::abs(parClient)},
                               {S("pref"), parReferencia}});
    return !v.isNull() && Enter64(v.toString()) != parNumeroIntern;
}

// --- Identification -------------------------------------------------------------------------------

namespace {

int MissatgeSenseDocuments(tEstatCompraVenda c, tTipusDocument t)
{
    switch (t) {
    case ePressupost: return c == eVenda ? 39613 : 39649;
    case eComanda: return 39650;
    case eAlbara: return 39614;
    default: return 39612;
    }
}

int MissatgeNumeroInexistent(tEstatCompraVenda c, tTipusDocument t)
{
    switch (t) {
    case ePressupost: return c == eVenda ? 39617 : 39704;
    case eComanda: return 39703;
    case eAlbara: return 39618;
    default: return 39616;
    }
}

// Here c and t only choose the wording: the document exists, but under another party or series
// than the typed one.
int MissatgeAltreParticipant(tEstatCompraVenda c, tTipusDocument t)
{
    if (c == eCompra)
        return t == ePressupost ? 39702 : (t == eComanda ? 39701 : 39621);
    return t == ePlantilla ? 39619 : (t == ePressupost ? 39620 : 39621);
}

// Takes the result by value, so the channel, series and party worked out so far go back together
// with the refusal.
tKDIdentificacio Refusa(tKDIdentificacio r, int parMissatge)
{
    r.Resultat = 0;
    r.Missatge = parMissatge;
    return r;
}

// Identifies an invoice in KDFAC. Resultat is 1 when it exists, 2 when it will be a new one, 3
// when an invoice being changed gets a supplier's number that is not found, and 0 with a message
// when refused.
tKDIdentificacio BuscaFactura(tZ72DadesDeThread& c, const tKDCercaDocument& h, tKDIdentificacio r)
{
    const bool venda = h.Costat == eVenda;
    const qint64 numero = Enter64(h.Numero);
    const QString fco = h.NumeroFCO.trimmed();
    const bool numeroBuit = h.Numero.trimmed().isEmpty();
    // A blank number asks for a proposal, whereas a typed zero or a text without digits is
    // refused.
    if (venda && numero == 0) {
        if (!numeroBuit)
            return Refusa(r, 39615);
        r.Numero = QString::number(ProposaNumero(c, r.Canal, r.Serie));
        r.Resultat = 2;
        return r;
    }
    // With neither the own nor the supplier's number typed, a supplier is enough to start a new
    // invoice, and both numbers are proposed.
    if (!venda && fco.isEmpty() && numero == 0) {
        if (r.Client == 0)
            return Refusa(r, 39615);
        r.NumeroFCO = ProposaNumeroProveidor(c);
        r.Numero = QString::number(ProposaNumero(c, r.Canal, r.Serie));
        r.Resultat = 2;
        return r;
    }
    QVariantMap fila;
    if (venda) {
        fila = Fila(c, S("SELECT F_NUM_CLI FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:pserie AND F_NUM_FAC=:pnum"),
                    {{S("pserie"), r.Serie}, {S("pnum"), numero}});
        if (!fila.isEmpty()) {
            const int client = int(Enter64(fila.value(S("F_NUM_CLI")).toString()));
            // A typed customer must be the invoice's own. Signs are ignored, since a "-" only goes
            // with series "_".
            if (r.ClientDonat && std::abs(client) != std::abs(r.Client))
                return Refusa(r, 39622);
            r.Client = client;
        }
    } else if (numero != 0) {
        // The own number takes precedence over the supplier's: party and supplier's number are
        // then replaced by those of the row found, even if others were typed.
        fila = Fila(c,
                    S("SELECT F_NUM_FAC,F_NUM_PRO,F_NUM_FCO FROM KDFAC WHERE F_CANAL='P' AND F_SERIE=:pserie "
                      "AND F_NUM_FAC=:pnum"),
                    {{S("pserie"), r.Serie}, {S("pnum"), numero}});
        if (!fila.isEmpty()) {
            r.ClientDonat = false;
            r.Client = int(Enter64(fila.value(S("F_NUM_PRO")).toString()));
            r.NumeroFCO = Text(fila.value(S("F_NUM_FCO")));
        }
    } else {
        // Two suppliers may use the same invoice number, so the supplier's number identifies an
        // invoice only together with the supplier.
        if (!r.ClientDonat || r.Client == 0)
            return Refusa(r, 39943);
        fila = Fila(c,
                    S("SELECT F_NUM_FCO,F_NUM_FAC FROM KDFAC WHERE F_CANAL='P' AND F_SERIE=:pF_SERIE "
                      "AND F_NUM_FCO=:pF_NUM_FCO AND F_NUM_PRO=:pF_NUM_PRO"),
                    {{S("pF_SERIE"), r.Serie}, {S("pF_NUM_FCO"), fco}, {S("pF_NUM_PRO"), std::abs(r.Client)}});
        if (!fila.isEmpty()) {
            // Looked up by the supplier's number: the loader reads it by that number and supplier.
            r.Numero = Text(fila.value(S("F_NUM_FCO")));
            r.NumeroFCO = r.Numero;
        }
    }
    if (!fila.isEmpty()) {
        r.Resultat = 1;
        return r;
    }
    if (!venda) {
        // While an invoice is being changed, an unknown supplier's number is a new value for that
        // invoice and not a new document. This test must come before the next one, which would
        // start a new invoice.
        if (h.Estat == evModificant && !fco.isEmpty() && fco != u"0") {
            r.Resultat = 3;
            return r;
        }
        // The own number is proposed afresh here, even when an unknown one was typed.
        if (!fco.isEmpty()) {
            r.Numero = QString::number(ProposaNumero(c, r.Canal, r.Serie));
            r.Resultat = 2;
            return r;
        }
        return Refusa(r, 39579);
    }
    // A typed number that does not exist is accepted only in a series without invoices: 500 can
    // open an empty series, but once the series has one, an unknown number is refused with 39579.
    const bool serieAmbFactures =
        !Primer(c, S("SELECT F_CANAL FROM KDFAC WHERE F_CANAL='C' AND F_SERIE=:pserie {LIMIT (1)}"),
                {{S("pserie"), r.Serie}})
             .isNull();
    if (r.ClientDonat && !serieAmbFactures) {
        r.Resultat = 2;
        return r;
    }
    return Refusa(r, 39579);
}

}  // namespace

// Turns the typed party, series and number into one document. With both party and number blank it
// takes the channel's last document, with a number alone it searches by number, with a party alone
// it starts a new document, and with both it checks that they belong together. Resultat is 1 for
// an existing document, 2 for a new one and 0 with a message for a refusal. Nothing is written.
tKDIdentificacio BuscaDocument(tZ72DadesDeThread& c, const tKDCercaDocument& h)
{
    tKDIdentificacio r;
    r.Canal = Canal(h.Costat, h.Tipus);
    r.Serie = h.Serie.trimmed().isEmpty() ? S("A") : h.Serie.trimmed();
    r.Numero = h.Numero.trimmed();
    r.NumeroFCO = h.NumeroFCO.trimmed();
    r.Client = LlegeixEnter(h.Client);
    // Kept apart from Client because a typed "0" is a given party, while a blank also reads as 0.
    r.ClientDonat = !h.Client.trimmed().isEmpty();
    if (h.Tipus == eFactura)
        return BuscaFactura(c, h, r);

    const bool clientBuit = h.Client.trimmed().isEmpty();
    const bool numeroBuit = h.Numero.trimmed().isEmpty();
    const qint64 numero = Enter64(h.Numero);
    const QString coalesce = S(CoalesceParticipant);
    if (clientBuit && numeroBuit) {
        // The highest number wins, and between equal numbers the highest series.
        const QVariantMap f = Fila(c,
                                   S("SELECT L_NUM_DOC,") + coalesce + S(" AS PART,L_SERIE FROM KDLIN WHERE L_CANAL=:pcanal "
                                                                         "ORDER BY L_NUM_DOC DESC,L_SERIE DESC {LIMIT (1)}"),
                                   {{S("pcanal"), r.Canal}});
        if (f.isEmpty())
            return Refusa(r, MissatgeSenseDocuments(h.Costat, h.Tipus));
        r.Numero = Text(f.value(S("L_NUM_DOC")));
        r.Client = int(Enter64(f.value(S("PART")).toString()));
        r.Serie = Text(f.value(S("L_SERIE")));
        r.ClientDonat = false;
        r.Resultat = 1;
        return r;
    }
    if (clientBuit) {
        // The user knows a sales order by its reference L_NUM_ALB. The search goes by it, then
        // Numero takes the internal L_NUM_DOC and NumeroVisible the reference. Orders of several
        // customers may share it; the first by series and customer is taken.
        if (h.Costat == eVenda && h.Tipus == eComanda) {
            const QVariantMap f =
                Fila(c,
                     S("SELECT L_NUM_DOC,") + coalesce + S(" AS PART,L_SERIE,L_NUM_ALB FROM KDLIN WHERE (L_CANAL=:pcanal) AND "
                                                           "(L_NUM_ALB=:pnum) ORDER BY L_NUM_ALB,L_SERIE,L_NUM_CLI {LIMIT (1)}"),
                     {{S("pcanal"), r.Canal}, {S("pnum"), numero}});
            if (f.isEmpty())
                return Refusa(r, 39703);
            r.Numero = Text(f.value(S("L_NUM_DOC")));
            r.NumeroVisible = Text(f.value(S("L_NUM_ALB")));
            r.Serie = Text(f.value(S("L_SERIE")));
            r.Client = int(Enter64(f.value(S("PART")).toString()));
            r.ClientDonat = false;
            r.Resultat = 1;
            return r;
        }
        if (h.Tipus == ePressupost && numero == 0)
            return Refusa(r, 39700);
        // The typed series is not part of this search; party and series are taken from the line
        // found.
        const QVariantMap f = Fila(c,
                                   S("SELECT L_NUM_DOC,L_SERIE,") + coalesce +
                                       S(" AS PART FROM KDLIN WHERE (L_CANAL=:pcanal) AND (L_NUM_DOC=:pnum) {LIMIT (1)}"),
                                   {{S("pcanal"), r.Canal}, {S("pnum"), numero}});
        if (f.isEmpty())
            return Refusa(r, MissatgeNumeroInexistent(h.Costat, h.Tipus));
        r.Numero = Text(f.value(S("L_NUM_DOC")));
        r.Serie = Text(f.value(S("L_SERIE")));
        r.Client = int(Enter64(f.value(S("PART")).toString()));
        r.ClientDonat = false;
        r.Resultat = 1;
        return r;
    }
    if (numeroBuit) {
        // A purchase delivery note bears the supplier's number, and ProposaNumero has none for
        // channel P2, so it must be typed.
        if (h.Costat == eCompra && h.Tipus == eAlbara)
            return Refusa(r, 39615);
        const int n = ProposaNumero(c, r.Canal, r.Serie);
        r.Numero = QString::number(n);
        // For a sales order the one proposal serves as both the shown and the internal number.
        if (r.Canal == u"C1") {
            r.NumeroIntern = r.Numero;
            r.NumeracioAutomatica = true;
        } else if (r.Canal == u"C2") {
            r.NumeracioAutomatica = true;
        }
        // Overrides the first reading of the edit: a party the caller marks as left blank does not
        // count as given.
        r.ClientDonat = !h.ClientEnBlanc;
        r.Resultat = 2;
        return r;
    }
    // Party and number typed.
    int refus = 0;
    // The refusal of a negative number waits until after the searches, so that a number already
    // used by the party or belonging to another one gets its more exact message.
    if (h.Costat == eCompra && numero < 0)
        refus = 39615;
    const QString columnaPart = h.Costat == eCompra ? S("L_NUM_PRO") : (h.Preclient ? S("L_NUM_PCL") : S("L_NUM_CLI"));
    // A new number over an order or purchase delivery note being changed must not be one the
    // party already uses.
    if (h.Estat == evModificant && (r.Canal == u"C1" || r.Canal == u"P1" || r.Canal == u"P2") &&
        numero != Enter64(h.NumeroOriginal) && NumeroUsatPerParticipant(c, r.Canal, columnaPart, r.Client, numero))
        return Refusa(r, 39659);
    // These three channels are searched by the reference L_NUM_ALB within the series, the others
    // by the internal L_NUM_DOC.
    const bool perReferencia = r.Canal == u"P2" || r.Canal == u"C1" || r.Canal == u"C2";
    QString sql = S("SELECT ") + coalesce + S(" AS PART,L_SERIE,L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:pcanal) AND ");
    QVariantMap p{{S("pcanal"), r.Canal}, {S("pnum"), numero}};
    if (perReferencia) {
        sql += S("(L_SERIE=:pserie) AND ");
        p.insert(S("pserie"), r.Serie);
        // References of C1 and P2 belong to each party, so two parties may both have number 15 and
        // the party must narrow the search. For C2 the party is left out: a number held by another
        // customer is then found and refused at the end.
        if (r.Canal != u"C2") {
            sql += S("(") + columnaPart + S("=:ppart) AND ");
            p.insert(S("ppart"), std::abs(r.Client));
        }
        sql += S("(L_NUM_ALB=:pnum)");
    } else {
        // Only a document being entered or changed is bound to the typed series here. In the other
        // states the number is found in whatever series it has, and the comparison below decides.
        if (h.Estat == evAlta || h.Estat == evModificant) {
            sql += S("(L_SERIE=:pserie) AND ");
            p.insert(S("pserie"), r.Serie);
        }
        sql += S("(L_NUM_DOC=:pnum)");
    }
    const QVariantMap f = Fila(c, sql + S(" {LIMIT (1)}"), p);
    if (f.isEmpty()) {
        if (refus)
            return Refusa(r, refus);
        // A typed 0 is refused only once the search has found no document with that number.
        if ((r.Canal == u"C1" || r.Canal == u"C2") && h.Numero.trimmed() == u"0")
            return Refusa(r, 39615);
        // The typed number becomes the order's reference, while its internal number comes from the
        // counter. In other states NumeroIntern stays unset here.
        if (r.Canal == u"C1" && h.Estat == evBuit)
            r.NumeroIntern = QString::number(LimitaNumeroProposat(ComptadorINI(c, "I_N_PEDCLI") + 1));
        r.ClientDonat = !h.ClientEnBlanc;
        r.Resultat = 2;
        return r;
    }
    const int part = int(Enter64(f.value(S("PART")).toString()));
    const QString serie = Text(f.value(S("L_SERIE")));
    // Parties are compared without sign, and a line with a blank series matches "A", the value a
    // blank typed series was given at the start.
    if (std::abs(part) == std::abs(r.Client) && (serie == r.Serie || (serie.isEmpty() && r.Serie == u"A"))) {
        if (refus)
            return Refusa(r, refus);
        // The typed reference must be saved before Numero is replaced by the internal number on
        // the next line.
        if (perReferencia)
            r.NumeroVisible = r.Numero;
        r.Numero = Text(f.value(S("L_NUM_DOC")));
        r.Serie = serie;
        r.ClientDonat = !h.ClientEnBlanc;
        r.Resultat = 1;
        return r;
    }
    return Refusa(r, MissatgeAltreParticipant(h.Costat, h.Tipus));
}

// --- Loading ------------------------------------------------------------------------------------

namespace {

// The party's text kept in a leading "#" line: characters 2 to 30 of the description, then the
// first 8 of L_ADIC1 and the first 3 of L_ADIC2.
QString TextLiniaOcasional(const QVariantMap& f)
{
    // Both pieces are padded to their full width because trailing blanks may have been lost;
    // without that, what follows would move to the left. Without the "#" the text has 29 + 8 + 3 =
    // 40 characters at most.
    const QString d = f.value(S("L_DESCRIP")).toString().leftJustified(30, u' ', true);
    const QString a1 = f.value(S("L_ADIC1")).toString().leftJustified(8, u' ', true);
    const QString a2 = f.value(S("L_ADIC2")).toString().left(3);
    QString t = d.mid(1, 29) + a1 + a2;
    // Only blanks at the end go; those at the start belong to the stored text.
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

}  // namespace

// Builds the SELECT for a document's lines. The caller must set :lcanal, :lserie and :lnumdoc,
// also :lnumcli with parUnPart, and :qnumpro when the text contains it. parColumnaPart goes
// straight into the SQL, so it must be one of the fixed party columns and never typed text.
QString ConsultaLinies(tZ72DadesDeThread& c, const QString& parCanal, bool parUnPart, const QString& parColumnaPart)
{
    const bool venda = parCanal.startsWith(u'C');
    QString camps, unions;
    // The supplier's own reference of the article, when special prices are kept.
    if (PreusEspecialsActius(&c)) {
        // This column bears the same name as the article's own A_REF_PROV and must stand before
        // it, because LlegeixLinies keeps the first column of a name. A blank special reference
        // falls back to the article's.
        camps += (c.Engine == te_MySql ? S("IF") : S("IIF")) +
                 S("((KDAPE.Q_REF_PROV IS NULL) OR (KDAPE.Q_REF_PROV=''),A_REF_PROV,KDAPE.Q_REF_PROV) AS A_REF_PROV,");
        // A sale looks for the reference of the article's usual supplier, a purchase for that of
        // the document's supplier.
        unions += venda ? S(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=A_PROVEED) ")
                        : S(" LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) AND (Q_NUM_PRO=:qnumpro) ");
    }
    // The section's quantity formula.
    if (DonaTipusVariables12(venda ? 0 : 1, &c) == topc12_FormulesCalcul) {
        camps += venda ? S("S_FORCAN,") : S("S_FOCCAN,");
        unions += S(" LEFT JOIN KDSEC ON (A_SECCION=S_NUMERO) ");
    }
    // The batch's date.
    if (TracabilitatActiva(&c)) {
        // A line keeps its batch in L_ADIC2, which together with the article finds the batch's
        // row.
        camps += S("Z_FECHA,");
        unions += S(" LEFT JOIN KDPAR ON (A_CODIGO=Z_CODIGO) AND (L_ADIC2=Z_PARTIDA) ");
    }
    // Sales invoices get the whole article row, other documents just its description and supplier
    // reference.
    QString sql = S("SELECT ") + camps +
                  (venda && parCanal.endsWith(u'3') ? S("KDLIN.*,KDART.* FROM KDLIN ")
                                                    : S("KDLIN.*,KDART.A_DESCRIP,KDART.A_REF_PROV FROM KDLIN ")) +
                  S("LEFT JOIN KDART ON A_CODIGO=L_CODIGO ") + unions +
                  S("WHERE (L_CANAL=:lcanal) AND (L_SERIE=:lserie) AND (L_NUM_DOC=:lnumdoc) ");
    if (parUnPart)
        sql += S("AND (") + parColumnaPart + S("=:lnumcli) ");
    // The order matters beyond display: LlegeixLinies spots repeated lines by comparing neighbours
    // and expects the party's "#" lines first.
    return sql + S("ORDER BY L_LINEA");
}

namespace {

// Runs ConsultaLinies and fills d with the lines, the user of the first line that names one, the
// occasional party's texts and any warnings. It adds to d and does not clear it, so d must come in
// without lines.
void LlegeixLinies(tZ72DadesDeThread& c, const QString& canal, const QString& serie, qint64 numero, bool unPart,
                   const QString& columnaPart, int client, int proveidor, bool ocasional, tKDDocumentCarregat& d)
{
    const QString sql = ConsultaLinies(c, canal, unPart, columnaPart);
    dal::Query q(c.ConnexioEmpresa(), sql);
    q.SetParam(S("lcanal"), canal);
    q.SetParam(S("lserie"), serie);
    q.SetParam(S("lnumdoc"), numero);
    if (unPart)
        q.SetParam(S("lnumcli"), std::abs(client));
    // :qnumpro is in the text only for purchases with special prices, so the text itself is asked
    // before setting it.
    if (sql.contains(S(":qnumpro")))
        q.SetParam(S("qnumpro"), std::abs(proveidor));
    if (!q.Open())
        throw Exception(q.LastError().message);
    qint64 liniaAnterior = -999;
    QSet<int> tipus;
    int ocasionals = 0;
    bool inici = true;
    for (; !q.Eof(); q.Next()) {
        QVariantMap f;
        // The first column of a name wins: the supplier's own reference stands before the article's.
        for (int i = 0; i < q.FieldCount(); ++i)
            if (!f.contains(q.FieldName(i).toUpper()))
                f.insert(q.FieldName(i).toUpper(), q.Value(i));
        const qint64 linia = Enter64(f.value(S("L_LINEA")).toString());
        // A join can give one line several times, for example with two special-price rows for the
        // article; the first row is kept.
        if (linia == liniaAnterior)
            continue;
        liniaAnterior = linia;
        if (d.Usuari.isEmpty())
            d.Usuari = Text(f.value(S("L_USUARIO")));
        // Up to four "#" lines at the very start hold name, address, locality and tax id, in that
        // order. The first ordinary line ends this, so a later line that begins with "#" stays a
        // normal line.
        if (inici && ocasional && ocasionals < 4 && f.value(S("L_DESCRIP")).toString().startsWith(u'#')) {
            const QString t = TextLiniaOcasional(f);
            QString* camps[] = {&d.Empresa, &d.Domicilio, &d.Localidad, &d.NIF};
            *camps[ocasionals++] = t;
            d.DadesOcasional = true;
            continue;
        }
        inici = false;
        int tipusIva = Int(f.value(S("L_TIPO_IVA")));
        // A VAT type outside 0 to 4 is read as 1, and warning 39206 is given once however many
        // lines have it.
        if (tipusIva < 0 || tipusIva > 4) {
            if (!d.Avisos.contains(39206))
                d.Avisos << 39206;
            tipusIva = 1;
        }
        // Only lines with an article code count towards the VAT types, so comment lines cannot use
        // one up.
        if (!Text(f.value(S("L_CODIGO"))).isEmpty()) {
            // A document may use three VAT types, as many as an invoice row has rates for. With
            // types 1, 2 and 3 already seen, a line of type 4 stops the reading: that line and
            // those after it are left out, and Parcial tells the caller that the document is not
            // whole.
            if (!tipus.contains(tipusIva) && tipus.size() >= 3) {
                d.Parcial = true;
                d.Avisos << 39654;
                break;
            }
            tipus.insert(tipusIva);
        }
        d.Linies << f;
    }
    q.Close();
}

QDate Data(const QVariant& v)
{
    // Null gives an invalid date, which callers test with isValid.
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

}  // namespace

// Loads the document with the given number (parDireccio 4), the one before it (2) or the one after
// it (3); any other direction throws. Invoices start from their KDFAC row, other documents have no
// header row and take theirs from the first line. False means no such document.
bool CarregaDocument(tZ72DadesDeThread& c, const QString& parCanal, const QString& parNumero, int parDireccio,
                     bool parUnPart, int parClient, const QString& parSerie, tKDDocumentCarregat& parDocument)
{
    if (parDireccio < 2 || parDireccio > 4)
        throw Exception(S("parDireccio incorrecta"));
    // Everything is gathered in this local copy, so on false or an exception parDocument keeps
    // what it held.
    tKDDocumentCarregat d;
    d.Canal = parCanal;
    const bool venda = parCanal.startsWith(u'C');
    const QString serie = parSerie.trimmed().isEmpty() ? S("A") : parSerie.trimmed();
    // From number 50, direction 2 takes the highest number below 50 and direction 3 the lowest
    // above it, so gaps in the numbering are skipped.
    const QString comp = parDireccio == 4 ? S("=") : (parDireccio == 2 ? S("<") : S(">"));
    const QString ordre = parDireccio == 2 ? S(" ORDER BY %1 DESC ") : S(" ORDER BY %1 ");
    if (parCanal.endsWith(u'3')) {
        QString sql = S("SELECT * FROM KDFAC WHERE (F_CANAL=:fcanal) AND (F_SERIE=:fserie) AND ");
        QVariantMap p{{S("fcanal"), parCanal.left(1)}, {S("fserie"), serie}};
        // An exact purchase invoice with a party is read by the supplier's number, which is what
        // BuscaFactura leaves in Numero when it found the invoice that way.
        if (!venda && parUnPart && parDireccio == 4) {
            sql += S("(F_NUM_FCO=:fnumfco) ");
            p.insert(S("fnumfco"), parNumero.trimmed());
        } else {
            sql += S("(F_NUM_FAC") + comp + S(":fnumfac) ");
            p.insert(S("fnumfac"), Enter64(parNumero));
        }
        if (parUnPart) {
            sql += venda ? S("AND (F_NUM_CLI=:fnumcli) ") : S("AND (F_NUM_PRO=:fnumpro) ");
            p.insert(venda ? S("fnumcli") : S("fnumpro"), std::abs(parClient));
        }
        if (parDireccio != 4)
            sql += ordre.arg(S("F_NUM_FAC"));
        sql += S("{LIMIT (1)}");
        const QVariantMap f = Fila(c, sql, p);
        if (f.isEmpty())
            return false;
        d.Factura = f;
        d.Serie = Text(f.value(S("F_SERIE")));
        // From here on the row's own number counts, as the one passed in may be a neighbour's or
        // the supplier's.
        d.NumeroDoc = Enter64(f.value(S("F_NUM_FAC")).toString());
        d.Numero = QString::number(d.NumeroDoc);
        d.NumeroClient = int(Enter64(f.value(venda ? S("F_NUM_CLI") : S("F_NUM_PRO")).toString()));
        d.NumeroFCO = Text(f.value(S("F_NUM_FCO")));
        d.Data = Data(f.value(S("F_FECH_FAC")));
        d.DataFCO = Data(f.value(S("F_FECH_FCO")));
        d.Empresa = Text(f.value(S("F_NOM_CLPR")));
        d.Domicilio = Text(f.value(S("F_DOM_CLPR")));
        d.Localidad = Text(f.value(S("F_LOC_CLPR")));
        d.NIF = Text(f.value(S("F_NIF_CLPR")));
        d.DadesOcasional = true;
        d.Total = VariantAMoneda(f.value(S("F_TOTAL")));
        d.RetIRPF = VariantAMoneda(f.value(S("F_RET_IRPF")));
        // The invoice row already fixes the document, so its lines are read without a party
        // filter; the party is passed only for :qnumpro.
        LlegeixLinies(c, parCanal, d.Serie, d.NumeroDoc, false, QString(), 0, d.NumeroClient, false, d);
        // A sales invoice without lines counts as not found, whereas a purchase invoice may have
        // none.
        if (venda && d.Linies.isEmpty() && !d.Parcial)
            return false;
    } else {
        // A pre-customer's documents carry it in L_NUM_PCL (the settings read afresh).
        bool preclient = false;
        if (venda && parUnPart) {
            c.RefrescaValorsTaulaINI();
            preclient = EsNumeroPreclient(std::abs(parClient), &c);
        }
        const QString columnaPart = venda ? (preclient ? S("L_NUM_PCL") : S("L_NUM_CLI")) : S("L_NUM_PRO");
        QString serieDoc = serie;
        qint64 numeroDoc = Enter64(parNumero);
        if (parDireccio != 4) {
            // Within one party, these documents are stepped through by the reference the user
            // sees, so parNumero must be the reference here; without a party, the internal number
            // is used.
            const bool perReferencia = parUnPart && (parCanal == u"C1" || parCanal == u"C2" || parCanal == u"P2");
            const QString col = perReferencia ? S("L_NUM_ALB") : S("L_NUM_DOC");
            QString sql = S("SELECT L_NUM_DOC,L_SERIE FROM KDLIN WHERE (L_CANAL=:lcanal) AND (") + col + comp +
                          S(":lnumdoc) ");
            QVariantMap p{{S("lcanal"), parCanal}, {S("lnumdoc"), numeroDoc}};
            if (parUnPart) {
                sql += S("AND (") + columnaPart + S("=:lnumcli) AND (L_SERIE=:lserie) ");
                p.insert(S("lnumcli"), std::abs(parClient));
                p.insert(S("lserie"), serie);
            }
            // For direction 2 the template adds its own DESC after the argument, which gives
            // "L_NUM_DOC DESC,L_SERIE DESC DESC"; the replace removes the doubled word, which
            // would be a syntax error.
            sql += ordre.arg(col + (parDireccio == 2 ? S(" DESC,L_SERIE DESC") : S(",L_SERIE"))).replace(S(" DESC DESC"), S(" DESC"));
            const QVariantMap f = Fila(c, sql + S("{LIMIT (1)}"), p);
            if (f.isEmpty())
                return false;
            numeroDoc = Enter64(f.value(S("L_NUM_DOC")).toString());
            serieDoc = Text(f.value(S("L_SERIE")));
        }
        // Only channels C@ and C0 with party 0 keep the party's texts in "#" lines; elsewhere such
        // lines are ordinary ones.
        const bool ocasional = (parCanal == u"C@" || parCanal == u"C0") && parClient == 0;
        LlegeixLinies(c, parCanal, serieDoc, numeroDoc, parUnPart, columnaPart, parClient, parClient, ocasional, d);
        // A document made up of nothing but the party's "#" lines still counts as found.
        if (d.Linies.isEmpty() && !d.DadesOcasional)
            return false;
        if (d.Linies.isEmpty() && d.DadesOcasional) {
            // Only the party's lines: the header still comes from them.
        }
        d.Serie = serieDoc;
        d.NumeroDoc = numeroDoc;
        const QVariantMap& l = d.Linies.isEmpty() ? QVariantMap() : d.Linies.first();
        if (!l.isEmpty()) {
            if (venda)
                d.NumeroClient = int(Enter64((l.value(S("L_NUM_CLI")).isNull() ? l.value(S("L_NUM_PCL"))
                                                                              : l.value(S("L_NUM_CLI")))
                                                 .toString()));
            else
                d.NumeroClient = int(Enter64(l.value(S("L_NUM_PRO")).toString()));
            d.Data = Data(l.value(S("L_FECH_DOC")));
            const QDate entrega = Data(l.value(S("L_FECH_ENT")));
            const tTipusDocument t = *TipusDeCanal(venda ? eVenda : eCompra, parCanal);
            // Quotes and orders take the delivery date as stored, a sales delivery note only one
            // later than 1900; for other documents DataEntrega is left unset.
            if (t == ePressupost || t == eComanda)
                d.DataEntrega = entrega;
            else if (parCanal == u"C2" && entrega.isValid() && entrega.year() > 1900)
                d.DataEntrega = entrega;
            // A template's key is the delivery year without its century: 2015 gives "15" and 2007
            // gives "7", with no leading zero.
            if (t == ePlantilla && entrega.isValid())
                d.ClavePlantilla = QString::number(entrega.year() % 100);
        } else {
            // With no ordinary line to read the party from, the one asked for is used.
            d.NumeroClient = parClient;
        }
        d.Numero = QString::number(numeroDoc);
        // These two channels show the reference, so the internal number is saved in NumeroIntern
        // before Numero is replaced. A null reference leaves the internal number showing.
        if (parCanal == u"C1" || parCanal == u"P2") {
            d.NumeroIntern = d.Numero;
            if (!l.isEmpty() && !l.value(S("L_NUM_ALB")).isNull())
                d.Numero = QString::number(Enter64(l.value(S("L_NUM_ALB")).toString()));
        }
    }
    // The header of the first line (invoices keep their own row's values below).
    if (!d.Linies.isEmpty()) {
        const QVariantMap& l = d.Linies.first();
        d.Almacen = Text(l.value(venda ? S("L_ALMACEN_S") : S("L_ALMACEN_E")));
        d.Dto = Numeric(l.value(S("L_DTO_GEN")));
        d.PPago = Numeric(l.value(S("L_DTO_PP")));
        if (venda)
            d.Venedor = Text(l.value(S("L_NUM_VEN")));
        d.Banc = Text(l.value(S("L_REM_BCO")));
        d.FCobra = Text(l.value(S("L_FOR_PAGO")));
    }
    // This block must follow the one above: for an invoice, the payment form, bank and agent of
    // its own row replace those of its first line.
    if (!d.Factura.isEmpty()) {
        const QVariantMap& f = d.Factura;
        d.FCobra = Text(f.value(S("F_FOR_PAGO")));
        d.DiaPagoA = Int(f.value(S("F_DIAPAGOA")));
        d.DiaPagoB = Int(f.value(S("F_DIAPAGOB")));
        // The invoice row's bank value is cut to its hundreds: 1234 gives 12.
        d.Banc = QString::number(Int(f.value(S("F_REM_BCO"))) / 100);
        d.Venedor = Text(f.value(S("F_NUM_VEN")));
    }
    // Rebuilds the party as the edit shows it: party 25 in series "_" gives "-25", and party 0
    // gives "-0".
    d.Client = (d.Serie == u"_" ? S("-") : QString()) + QString::number(std::abs(d.NumeroClient));
    parDocument = d;
    return true;
}

void AdaptaTipusIvaCarregats(const QString& parAnyExercici, std::array<int, 3>& parIva, std::array<int, 3>& parRE,
                             const std::array<bool, 3>& parEnUs)
{
    // Works out from the rates in use which side of the change the document is on, then moves
    // every slot to that side. With 2010 rates {1800, 700, 400} and only the first in use, the
    // result is {1800, 800, 400}.
    auto adapta = [&parEnUs](std::array<int, 3>& t, std::initializer_list<std::pair<int, int>> parells) {
        bool vells = false, nous = false;
        for (size_t i = 0; i < t.size(); ++i)
            for (const auto& [vell, nou] : parells) {
                // Slots not in use may hold defaults from the other side, so they have no say in
                // the decision.
                if (!parEnUs[i])
                    continue;
                vells |= t[i] == vell;
                nous |= t[i] == nou;
            }
        // With no known rate in use, or with old and new ones mixed, there is no side to choose
        // and the rates stay as they are.
        if (vells == nous)
            return;
        for (int& v : t)
            for (const auto& [vell, nou] : parells) {
                if (vells && v == nou)
                    v = vell;
                else if (nous && v == vell)
                    v = nou;
            }
    };
    // Rates are in hundredths of a percent, so 1600 is 16%. The year picks the pairs because 800
    // is the new reduced rate in 2010 but the old one in 2012.
    if (parAnyExercici.trimmed() == u"2010") {
        adapta(parIva, {{700, 800}, {1600, 1800}});
    } else if (parAnyExercici.trimmed() == u"2012") {
        adapta(parIva, {{800, 1000}, {1800, 2100}});
        // The surcharges are decided by their own rates, apart from the VAT ones.
        adapta(parRE, {{100, 140}, {400, 520}});
    }
}

bool TipusIvaPendentsDeCanvi(const QString& parAnyExercici, const QDate& parData, const std::array<int, 3>& parIva)
{
    auto porta = [&](std::initializer_list<int> vells) {
        for (int v : parIva)
            for (int vell : vells)
                if (v == vell)
                    return true;
        return false;
    };
    const QString any = parAnyExercici.trimmed();
    // Looks in one direction only: an old rate in a document dated on or after the change. With
    // 1600, a document of 1 July 2010 is pending and one of 30 June is not; new rates before the
    // change are not reported.
    if (any == u"2010")
        return parData.isValid() && parData >= QDate(2010, 7, 1) && porta({700, 1600});
    if (any == u"2012")
        return parData.isValid() && parData >= QDate(2012, 9, 1) && porta({800, 1800});
    return false;
}

void TipusIvaFactura(const QVariantMap& parFactura, const QString& parAnyExercici, std::array<int, 3>& parIva,
                     std::array<int, 3>& parRE)
{
    std::array<bool, 3> enUs{};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        // A slot without a taxable base is not in use: the caller's rate stays in it, and
        // AdaptaTipusIvaCarregats may still move it. The arrays must therefore come in filled.
        if (VariantAMoneda(parFactura.value(S("F_B_IMPO") + n)).isZero())
            continue;
        enUs[size_t(i)] = true;
        const QVariant iva = parFactura.value(S("F_T_IVA") + n), re = parFactura.value(S("F_T_RE") + n);
        // A null rate also keeps the caller's value, though the slot counts as in use. Rounding
        // keeps a product that falls just below a whole number from losing one: 5.2 must give 520,
        // not 519.
        if (!iva.isNull())
            parIva[size_t(i)] = int(std::lround(VariantAMoneda(iva).toDouble() * 100.0));
        if (!re.isNull())
            parRE[size_t(i)] = int(std::lround(VariantAMoneda(re).toDouble() * 100.0));
    }
    // Must run after the loop, once the stored rates are in place, because they decide which side
    // the unused slots go to.
    AdaptaTipusIvaCarregats(parAnyExercici, parIva, parRE, enUs);
}

}  // namespace kdvecl
