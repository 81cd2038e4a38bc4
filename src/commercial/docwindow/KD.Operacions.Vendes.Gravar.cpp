/*
 * Saves one sales or purchase document in a single transaction of the company connection, so its
 * lines, counters, party statistics, invoice header, receipts, cash entry and purchase prices are
 * committed together or not at all. The grid helpers prepare and judge the lines beforehand; the
 * functions that take a transaction are steps of the save and leave the commit to their caller.
 * Grava drives the steps in a fixed order, because later ones read what earlier ones wrote:
 * receipts need the final number, and the last-invoice date needs the header row. A failing step
 * raises, and Grava's handler rolls back, restores the grid cells it wrote and answers in the
 * result. Numbers and party figures that change during the save live in that result, not in the
 * document received.
 */
#include "KD.Operacions.Vendes.Gravar.h"
#include "KD.Operacions.Vendes.Importacio.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.Articles.h"
#include "KD.Defs.Caixa.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Operacions.VECL_B.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <map>
#include <set>

namespace kdvecl {

namespace {

// Meant for plain ASCII SQL and column names. Accented user texts go through QStringLiteral,
// because their UTF-8 bytes read as Latin-1 would come out garbled.
QString L(const char* s) { return QString::fromLatin1(s); }
QVariant M(Money m) { return QVariant::fromValue(m); }

// The integer a cell or header text reads as (0 when it does not).
qint64 Enter(const QString& t) { return LlegeixEnter(t.trimmed()); }

// Looks at the first character only: "4" gives 4, "12" gives 1, and an empty cell or "x" gives -1.
// Each caller decides what -1 means: NombreTipusIvaEnUs leaves the line out, CalculaIvasEnUs takes
// it as type 1, and the VAT removal in Grava raises it to 0 before normalising.
int ClauIvaCella(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty() || !s.at(0).isDigit())
        return -1;
    return s.at(0).digitValue();
}

// A missing option comes back as an empty string, so callers can go straight on to Enter or a text
// comparison.
QString Opcio(const tZ72Opcions& o, const char* camp) { return o.fBuscaValorOpcio(L(camp)).toString(); }

// The failure of one step: what the user is told and what the rollback undoes.
struct ErrorPas {
    tKDPasGravar Pas;
    QString Missatge;
};

// Runs one statement of the save in its transaction; a row held by another workstation is waited
// for (the transaction's own lock wait) and tried again until parMaxMs, then the save gives up.
void Executa(tKDOperacioBD& op, const QString& sql, const QVariantMap& p, int parMaxMs = 15000)
{
    // The time limit is looked at only after a failed attempt, so a statement gets at least one
    // try, and the total may exceed parMaxMs by the length of the last lock wait.
    QElapsedTimer rellotge;
    rellotge.start();
    for (;;) {
        dal::DbError e;
        if (op.Intenta(sql, p, e))
            return;
        // A row still held once the transaction's wait ran out ends the save; a row another save
        // changed and committed meanwhile is simply tried again.
        if (!EsBloqueigBD(e) || e.isLockTimeout() || TransaccioDesfetaBD(e, op.Motor()) ||
            rellotge.elapsed() >= parMaxMs)
            LlencaErrorBD(sql, e);
        // Pauses 50 to 140 ms in steps of 10, since bounded(10) gives 0 to 9. The random part
        // keeps two workstations that collided from retrying at the same instant.
        QThread::msleep(50 + 10 * QRandomGenerator::global()->bounded(10));
    }
}

// The highest value the line table's document number takes (6 digits in the company schema).
int DigitsNumeroDocument(tZ72DadesDeThread& ctx)
{
    // Answers a count of digits rather than a number: with 6, Grava can go up to 999999. The
    // definition loaded for the line table decides; 6 is used when that table is not loaded, the
    // field is absent or its length is zero.
    if (ctx.Taules.size() > size_t(NumTaulaKDLIN)) {
        const tZ72DefinicioCamps& camps = ctx.Taules.at(NumTaulaKDLIN).DefCamps;
        const int i = camps.IndexOf(L("L_NUM_DOC"));
        if (i >= 0 && camps.Items(i) && camps.Items(i)->Longitud > 0)
            return camps.Items(i)->Longitud;
    }
    return 6;
}

// After 999999 the count starts again at 1. That number may well be in use already; the key check
// in Grava then moves on to the next free one.
qint64 Wrap(qint64 n) { return n >= 1000000 ? 1 : n; }

// One row of the grid by slot, to move rows about.
using tFila = std::array<QString, kdNumColumnesLinia>;
// Slots the grid does not have stay as empty strings in the array. EscriuFila skips the same
// slots, so a row read and written back within one grid loses nothing.
tFila LlegeixFila(const tKDLinies& l, int f)
{
    tFila r;
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (l.TeSlot(s))
            r[size_t(s)] = l.Cella(s, f);
    return r;
}
void EscriuFila(tKDLinies& l, int f, const tFila& r)
{
    for (int s = 0; s < kdNumColumnesLinia; ++s)
        if (l.TeSlot(s))
            l.PosaCella(s, f, r[size_t(s)]);
}

}  // namespace

// --- Checks and grid preparation ------------------------------------------------------------------

void TreuFilesBuidesFinals(tKDLinies& parLinies)
{
    // Works upwards from the last row and stops at the first one with a code or description, so
    // blank rows in the middle stay. Row 0 is kept even when blank. The cells are not trimmed
    // here, so a single space is enough to keep a row.
    while (parLinies.Files() > 1) {
        const int f = parLinies.Files() - 1;
        if (!parLinies.Cella(kdcCodi, f).isEmpty() || !parLinies.Cella(kdcDescripcio, f).isEmpty())
            break;
        parLinies.EsborraFila(f);
    }
}

// Orders the rows by delivery-note number, with an empty or unreadable number counting as 0 and so
// going first. Rows numbered 5, blank, 3, 5 end as blank, 3, 5, 5, and the two fives keep their
// relative order. The keys are read once and swapped in step with the rows, so both lists must
// stay parallel.
void OrdenaPerAlbara(tKDLinies& parLinies)
{
    const int n = parLinies.Files();
    QList<tFila> files;
    QList<qint64> claus;
    for (int f = 0; f < n; ++f) {
        files.append(LlegeixFila(parLinies, f));
        claus.append(Enter(parLinies.Cella(kdcNumAlbara, f)));
    }
    // A grid that is already in order is not written to at all.
    bool canvi = false;
    // Stable insertion: a line moves up only past lines of a strictly greater number.
    for (int i = 1; i < n; ++i) {
        int j = i;
        while (j > 0 && claus[j - 1] > claus[j]) {
            files.swapItemsAt(j - 1, j);
            claus.swapItemsAt(j - 1, j);
            --j;
            canvi = true;
        }
    }
    if (canvi)
        for (int f = 0; f < n; ++f)
            EscriuFila(parLinies, f, files[f]);
}

// A grid without rows counts as having no lines, and so do rows holding only spaces in both code
// and description.
bool DocumentSenseLinies(const tKDLinies& parLinies)
{
    for (int f = 0; f < parLinies.Files(); ++f)
        if (!parLinies.Cella(kdcCodi, f).trimmed().isEmpty() || !parLinies.Cella(kdcDescripcio, f).trimmed().isEmpty())
            return false;
    return true;
}

// Two or more rows count as lines without looking at their contents, so this is not the plain
// opposite of DocumentSenseLinies: two blank rows satisfy both. Trailing blank rows therefore have
// to be removed with TreuFilesBuidesFinals before the answer reflects real lines.
bool DocumentTeLinies(const tKDLinies& parLinies)
{
    return parLinies.Files() > 1 || (parLinies.Files() == 1 && !DocumentSenseLinies(parLinies));
}

// Counts distinct types as typed, before any normalising: lines of types 1, 1 and 3 give 2. Lines
// without an article code and keys outside 0 to 4 do not count, but lines with a zero amount do,
// unlike in CalculaIvasEnUs.
int NombreTipusIvaEnUs(const tKDLinies& parLinies)
{
    QSet<int> tipus;
    for (int f = 0; f < parLinies.Files(); ++f) {
        if (parLinies.Cella(kdcCodi, f).trimmed().isEmpty())
            continue;
        const int c = ClauIvaCella(parLinies.Cella(kdcTipusIva, f));
        if (c >= 0 && c <= 4)
            tipus.insert(c);
    }
    return int(tipus.size());
}

// Marks the types that carry an amount, for the invoice footer. Lines without a code or with a
// zero amount are passed over, and a line whose type cannot be read counts as type 1. The
// normalised type indexes an array of five, so it must lie between 0 and 4.
std::array<bool, 5> CalculaIvasEnUs(const tKDLinies& parLinies)
{
    std::array<bool, 5> r{};
    for (int f = 0; f < parLinies.Files(); ++f) {
        if (parLinies.Cella(kdcCodi, f).trimmed().isEmpty() || TextAMoneda(parLinies.Cella(kdcImport, f)).isZero())
            continue;
        const int c = ClauIvaCella(parLinies.Cella(kdcTipusIva, f));
        r[size_t(NormalitzaTipusIva(c < 0 ? 1 : c))] = true;
    }
    return r;
}

// The sign of the stored limit chooses the rule. Exactly -1 blocks whatever the amount, zero or a
// positive value does not block, and another negative value is a ceiling equal to its magnitude.
// With -3000 and a risk of 2500, an amount of 500 reaches 3000 and passes, while 600 gives 3100
// and exceeds it.
bool SuperaLimitCredit(const tZ72Opcions& parClient, Money parImport)
{
    const Money limit = VariantAMoneda(parClient.fBuscaValorOpcio(L("C_CRED_CON")));
    if (limit == Money::fromInteger(-1))
        return true;
    if (limit >= Money())
        return false;
    const Money risc = VariantAMoneda(parClient.fBuscaValorOpcio(L("C_RIESGO")));
    return risc + parImport > -limit;
}

int DiesPrimerVenciment(const QString& parForPago)
{
    // The days are characters 3 to 5 of the code once it is padded with zeros on the left to
    // seven. "103030" becomes "0103030", whose middle part "030" gives 30. An empty code gives 0.
    return int(Enter(parForPago.trimmed().rightJustified(7, u'0').mid(2, 3)));
}

// Answers false only when some lower number of the same series and channel has a later date. The
// descending order puts the latest date first, so one row is enough. With invoice 41 dated 10
// March, number 42 may carry 10 March but not 9 March. It also answers true when there is no
// earlier invoice, the query does not open or either date is invalid.
bool ComprovaDataFacturaAnterior(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie,
                                 qint64 parNumero, const QDate& parData)
{
    dal::Query q(parContext.ConnexioEmpresa(),
                 L("SELECT F_FECH_FAC FROM KDFAC WHERE (F_CANAL=:canal) AND (F_SERIE=:serie) AND (F_NUM_FAC<:numfac)\r\n"
                   "ORDER BY F_FECH_FAC DESC"));
    q.SetParam(L("canal"), parCostat == eVenda ? L("C") : L("P"));
    q.SetParam(L("serie"), parSerie);
    q.SetParam(L("numfac"), parNumero);
    if (!q.Open() || q.Eof())
        return true;
    const QVariant v = q.Value(0);
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return !(d.isValid() && parData.isValid() && d > parData);
}

// These names are shown to the user, hence Spanish. The switch has no default label, so a compiler
// with the usual warning enabled points out a step added to the enum but not named here.
QString NomPasGravar(tKDPasGravar parPas)
{
    switch (parPas) {
    case tKDPasGravar::Cap: return {};
    case tKDPasGravar::Transaccio: return QStringLiteral("inicio de la grabación");
    case tKDPasGravar::NumerosInterns: return QStringLiteral("números internos");
    case tKDPasGravar::AlbaraSistema2: return QStringLiteral("número de albarán");
    case tKDPasGravar::Linies: return QStringLiteral("líneas");
    case tKDPasGravar::Mestres: return QStringLiteral("fichas inexistentes");
    case tKDPasGravar::Comptadors: return QStringLiteral("contadores");
    case tKDPasGravar::Estadistiques: return QStringLiteral("estadísticas y riesgo");
    case tKDPasGravar::Factura: return QStringLiteral("cabecera y pie de factura");
    case tKDPasGravar::Rebuts: return QStringLiteral("recibos");
    case tKDPasGravar::Bestretes: return QStringLiteral("anticipos");
    case tKDPasGravar::Caixa: return QStringLiteral("movimiento de caja");
    case tKDPasGravar::PreusCompra: return QStringLiteral("precios de compra");
    case tKDPasGravar::Confirmacio: return QStringLiteral("confirmación");
    }
    return {};
}

// --- Header adapter -------------------------------------------------------------------------------

bool tKDCapcaleraGravar::TeCamp(const QString& parCamp) const
{
    // The adapter lays the values set during the save over the window's header, which it consults
    // only for fields without an override. Names are upper-cased for the lookup, so the keys of
    // the map must be upper case too.
    return fValors.contains(parCamp.toUpper()) || fBase.TeCamp(parCamp);
}

QString tKDCapcaleraGravar::Valor(const QString& parCamp) const
{
    const auto it = fValors.constFind(parCamp.toUpper());
    return it != fValors.cend() ? *it : fBase.Valor(parCamp);
}

QString tKDCapcaleraGravar::ValorCarregat(const QString& parCamp) const
{
    // The same layering for the values the document was loaded with. They are kept apart from the
    // current ones so that the line save can ask for the stored key as well as the new one.
    const auto it = fCarregats.constFind(parCamp.toUpper());
    return it != fCarregats.cend() ? *it : fBase.ValorCarregat(parCamp);
}

// --- Party statistics -----------------------------------------------------------------------------

void ActualitzaRiscCliPro(tZ72DadesDeThread& parContext, dal::Transaction& parTransaccio,
                          const tKDDocumentGravar& parDoc, int parNumCliPro, bool parForca, bool parDeLlista,
                          Money parImport, tZ72Opcions& parParticipant)
{
    Q_UNUSED(parContext);
    // Adds parImport to the customer's risk or the supplier's pending balance. The amount is added
    // as it comes, so the caller gives it the right sign: a negative one takes risk away. The
    // tests below decide whether the database, the party options held in memory, both or neither
    // receive it.
    const bool venda = parDoc.Costat == eVenda;
    const bool factura = parDoc.Tipus == eFactura;
    const QString campRisc = venda ? L("C_RIESGO") : L("P_SALD_PEN");
    const int numero = std::abs(parNumCliPro);
    const bool esDeLaFinestra = std::abs(parDoc.Part) == numero;
    // Only the party of the document has its options in memory; risk changes of other customers
    // reach the database alone. Both numbers are compared without sign.
    auto cau = [&] {
        if (esDeLaFinestra)
            parParticipant.fPosaValorOpcio(campRisc, M(VariantAMoneda(parParticipant.fBuscaValorOpcio(campRisc)) + parImport));
    };
    // For a stored invoice saved again, only the in-memory figure moves here. Its database figure
    // follows from the receipts, so writing it here as well would count it twice.
    if (!parForca && factura && !parDoc.Nou) {
        cau();
        return;
    }
    if (parImport.isZero() || parDoc.Tipus == ePlantilla || parDoc.Tipus == ePressupost)
        return;
    // An invoice's own risk and balance follow its receipts; here only the risk of the documents
    // it took lines from (sales) and of orders and delivery notes.
    const bool escriu = venda ? ((factura && parDeLlista) || parDoc.Tipus == eComanda || parDoc.Tipus == eAlbara)
                              : (!factura || parDeLlista);
    if (!escriu)
        return;
    tKDOperacioBD op(nullptr, &parTransaccio);
    // Bounded to the column's capacity (NUMERIC(15,2) in the company schema).
    const QString maxim = L("9999999999999.99");
    // The sum is worked out by the server from the current column value, so amounts added by other
    // saves are kept. The CASE holds the result at the limit instead of letting the statement
    // fail: 9999999999000.00 plus 5000 is stored as 9999999999999.99.
    const QString expr = campRisc + L("=CASE WHEN ") + campRisc + L("+:imp>") + maxim + L(" THEN ") + maxim +
                         L(" WHEN ") + campRisc + L("+:imp<-") + maxim + L(" THEN -") + maxim + L(" ELSE ") + campRisc +
                         L("+:imp END");
    Executa(op,
            venda ? L("UPDATE KDCLI SET ") + expr + L(" WHERE C_NUMERO=:num")
                  : L("UPDATE KDPRO SET ") + expr + L(" WHERE  P_NUMERO=:num"),
            {{L("imp"), M(parImport)}, {L("num"), numero}});
    // The in-memory figure moves only after the statement has succeeded.
    cau();
}

void GravaCliPro(tZ72DadesDeThread& parContext, dal::Transaction& parTransaccio, const tKDDocumentGravar& parDoc,
                 bool parAcumula, int parNumCliPro, const QDate& parData, bool parObligaAActualitzarRisc,
                 tZ72Opcions& parParticipant)
{
    // Grava calls this twice for a stored document. The first call, with parAcumula false, applies
    // entry 0 of AcumRisc, which concerns the document as it was. The second, with true, brings in
    // the current total, the last-invoice date and the imported documents. A new document gets
    // only the second call.
    const int numero = std::abs(parNumCliPro);
    const bool venda = parDoc.Costat == eVenda;
    const bool factura = parDoc.Tipus == eFactura;
    if (!parAcumula) {
        ActualitzaRiscCliPro(parContext, parTransaccio, parDoc, numero, false, false, parDoc.AcumRisc.DonaRisc(0),
                             parParticipant);
        return;
    }
    tKDOperacioBD op(nullptr, &parTransaccio);
    if (factura) {
        const QString camp = venda ? L("C_ULT_VEN") : L("P_ULT_COMP");
        if (parDoc.Nou) {
            const QVariant v = parParticipant.fBuscaValorOpcio(camp);
            const QDate ultima = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            // For a new invoice the date only moves forward: one dated before the last known
            // invoice leaves it alone. A stored invoice may have had its date moved back, so the
            // other branch looks up the maximum again.
            if (!ultima.isValid() || ultima < parData) {
                Executa(op,
                        venda ? L("UPDATE KDCLI SET C_ULT_VEN=:data WHERE C_NUMERO=:num")
                              : L("UPDATE KDPRO SET P_ULT_COMP=:data WHERE P_NUMERO=:num"),
                        {{L("data"), parData}, {L("num"), numero}});
                if (std::abs(parDoc.Part) == numero)
                    parParticipant.fPosaValorOpcio(camp, parData);
            }
        } else {
            // The date of the party's latest invoice, read in the save's own transaction.
            Executa(op,
                    venda ? L("UPDATE KDCLI SET C_ULT_VEN=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='C') AND "
                              "(F_NUM_CLI=:num)) WHERE C_NUMERO=:num2")
                          : L("UPDATE KDPRO SET P_ULT_COMP=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='P') AND "
                              "(F_NUM_PRO=:num)) WHERE P_NUMERO=:num2"),
                    {{L("num"), numero}, {L("num2"), numero}});
        }
    }
    // Only what is still owed counts as risk: a total of 121.00 with 21.00 already collected adds
    // 100.00.
    const Money import = parDoc.Acumulats.Total - parDoc.ImprCobr;
    ActualitzaRiscCliPro(parContext, parTransaccio, parDoc, numero,
                         parObligaAActualitzarRisc && (!factura || parDoc.ImprCobr == parDoc.Acumulats.Total), false,
                         import, parParticipant);
    // The risk changes of the documents whose lines were imported, each on its own customer.
    for (int i = 1; i < parDoc.AcumRisc.size(); ++i) {
        // The loop starts at 1 because entry 0 belongs to this document's own earlier state.
        // Passing true for both flags lets an invoice write these changes, which it does not do
        // for its own total.
        const int altre = int(std::abs(parDoc.AcumRisc.DonaClient(i)));
        ActualitzaRiscCliPro(parContext, parTransaccio, parDoc, altre, true, true, parDoc.AcumRisc.DonaRisc(i),
                             parParticipant);
    }
}

// --- Purchase prices --------------------------------------------------------------------------------

Money PreuNetCompraFila(const tKDLinies& parLinies, int parFila, Money parDtoCapcalera, int parDecimalsPreu)
{
    // The line discount and then the header discount are taken in cascade, each rounded to the
    // price decimals before the next one. A price of 10.00 with 10 % and 5 % goes to 9.00 and then
    // 8.55, not the 8.50 that a joint 15 % would give. Zero or negative discounts are ignored.
    Money preu = TextAMoneda(parLinies.Cella(kdcPreu, parFila));
    auto treu = [&](qint64 percent) {
        if (percent <= 0)
            return;
        const Money dte = ArrodoneixMoneda(parDecimalsPreu, DivideixMoneda(preu * percent, Money::fromInteger(100)));
        preu -= dte;
    };
    treu(Enter(parLinies.Cella(kdcDto, parFila)));
    // Dividing the scaled units leaves the whole percent only: a header discount of 5.75 counts as
    // 5.
    treu(parDtoCapcalera.units() / Money::Scale);
    return preu;
}

tKDPreusCompraEnviats ActualitzaPreusCompra(tZ72DadesDeThread& parContext, dal::Transaction& parTransaccio,
                                            const tKDLinies& parLinies, tTipusDocument parTipus, int parProveidor,
                                            Money parDtoCapcalera)
{
    // Works in three stages: it gathers the articles from the grid, decides for each whether its
    // price belongs in the supplier's row of KDAPE or in the article's own row of KDART, and sends
    // batched statements. The result counts the statements and articles sent, not the rows the
    // server changed.
    tKDPreusCompraEnviats enviats;
    // Each distinct article once, with the last row that holds it.
    QStringList codis;
    QHash<QString, int> fila;
    for (int f = 0; f < parLinies.Files(); ++f) {
        const QString codi = parLinies.Cella(kdcCodi, f).trimmed();
        if (codi.isEmpty() || codi == u"0" || TextAMoneda(parLinies.Cella(kdcQuantitat, f)).isZero())
            continue;
        // In an order, a zero price leaves the stored price untouched. On the other document types
        // a zero price is stored like any other.
        if (parTipus == eComanda && TextAMoneda(parLinies.Cella(kdcPreu, f)).isZero())
            continue;
        if (!fila.contains(codi))
            codis.append(codi);
        fila.insert(codi, f);
    }
    if (codis.isEmpty())
        return enviats;
    tKDOperacioBD op(nullptr, &parTransaccio);
    const int proveidor = std::abs(parProveidor);
    const int decimals = DonaDecimalsPreu(&parContext);
    // Kind 1: the supplier has its own price row; kind 2: it needs one.
    QHash<QString, int> tipus;
    // An article that gets no entry in this table counts as kind 0 and has its price kept in
    // KDART. When special prices are off, that is the case for all of them.
    if (PreusEspecialsActius(&parContext)) {
        for (int i = 0; i < codis.size(); i += 100) {
            QStringList peces;
            QVariantMap p{{L("pro"), proveidor}};
            for (int n = 0; n < 100 && i + n < codis.size(); ++n) {
                peces.append(L("(A_CODIGO=:p") + QString::number(n) + L(")"));
                p.insert(L("p") + QString::number(n), codis.at(i + n));
            }
            ++enviats.LecturesArticles;
            const QList<QVariantMap> files =
                op.Files(L("SELECT A_CODIGO,A_PROVEED,A_REF_PROV,Q_NUM_PRO FROM KDART LEFT JOIN KDAPE ON (A_CODIGO=Q_CODIGO) "
                           "AND (Q_NUM_PRO=:pro) WHERE ") + peces.join(L(" OR ")),
                         p);
            for (const QVariantMap& r : files) {
                // An article with no usual supplier, or whose usual supplier is this one, stays
                // kind 0. For the rest, the left join tells whether this supplier already has a
                // row: a null Q_NUM_PRO means none exists, so it is kind 2. The code is trimmed to
                // match the trimmed code taken from the grid.
                const int habitual = r.value(L("A_PROVEED")).toInt();
                if (habitual != 0 && habitual != proveidor)
                    tipus.insert(r.value(L("A_CODIGO")).toString().trimmed(), r.value(L("Q_NUM_PRO")).isNull() ? 2 : 1);
            }
        }
    }
    // Kind 2 goes into both altes and kdape. The insert creates the row with its key and reference
    // only, and the update that follows fills in price and discount, so the two batches must run
    // in this order.
    QStringList kdape, altes, kdart;
    for (const QString& c : codis) {
        const int t = tipus.value(c);
        if (t == 2)
            altes.append(c);
        if (t != 0)
            kdape.append(c);
        else
            kdart.append(c);
    }
    const bool ambDivisa = parLinies.TeSlot(kdcImportVariable1);
    // Each list goes in statements of at most 100 rows.
    auto perLots = [](const QStringList& llista, const std::function<void(const QStringList&)>& envia) {
        for (int i = 0; i < llista.size(); i += 100)
            envia(llista.mid(i, 100));
    };
    // The supplier's rows are created from KDART, so a code with no article there adds nothing.
    // NOT EXISTS keeps out a row that is already present. The CAST gives the parameter a type,
    // which the server cannot infer for a bare value in a select list.
    perLots(altes, [&](const QStringList& lot) {
        QStringList params;
        QVariantMap p{{L("pro"), proveidor}, {L("pro2"), proveidor}};
        for (int n = 0; n < lot.size(); ++n) {
            params.append(L(":c") + QString::number(n));
            p.insert(L("c") + QString::number(n), lot.at(n));
        }
        Executa(op,
                L("INSERT INTO KDAPE (Q_CODIGO,Q_NUM_PRO,Q_REF_PROV) SELECT A_CODIGO,CAST(:pro AS INTEGER),A_REF_PROV FROM KDART "
                  "WHERE (A_CODIGO IN (") + params.join(u',') +
                    L(")) AND NOT EXISTS (SELECT Q_CODIGO FROM KDAPE WHERE (Q_CODIGO=A_CODIGO) AND (Q_NUM_PRO=:pro2))"),
                p);
        ++enviats.LotsAltaKDAPE;
    });
    // One statement updates up to 100 articles, with a CASE that picks each one's value by its
    // code. The IN list must name exactly the same codes: a CASE without ELSE gives NULL, so any
    // further row it matched would lose its price. The supplier's row keeps the gross price and
    // the line discount separately.
    perLots(kdape, [&](const QStringList& lot) {
        QString preus, dtes;
        QStringList params;
        QVariantMap p{{L("pro"), proveidor}};
        for (int n = 0; n < lot.size(); ++n) {
            const QString k = QString::number(n);
            const int f = fila.value(lot.at(n));
            preus += L(" WHEN :c") + k + L(" THEN CAST(:p") + k + L(" AS DECIMAL(18,4))");
            dtes += L(" WHEN :d") + k + L(" THEN CAST(:t") + k + L(" AS DECIMAL(18,4))");
            params.append(L(":e") + k);
            p.insert(L("c") + k, lot.at(n));
            p.insert(L("d") + k, lot.at(n));
            p.insert(L("e") + k, lot.at(n));
            p.insert(L("p") + k, M(TextAMoneda(parLinies.Cella(kdcPreu, f))));
            p.insert(L("t") + k, M(Money::fromInteger(Enter(parLinies.Cella(kdcDto, f)))));
        }
        Executa(op,
                L("UPDATE KDAPE SET Q_PRECIO=CASE Q_CODIGO") + preus + L(" END,Q_DTO=CASE Q_CODIGO") + dtes +
                    L(" END WHERE (Q_NUM_PRO=:pro) AND (Q_CODIGO IN (") + params.join(u',') + L("))"),
                p);
        ++enviats.LotsKDAPE;
        enviats.ArticlesKDAPE += int(lot.size());
    });
    // Here, unlike in KDAPE, the price stored is net of both the line and the header discount.
    // When the grid has the kdcImportVariable1 column, its amount is written to A_P_DEFINI in the
    // same statement; otherwise that column is not mentioned and keeps its value.
    perLots(kdart, [&](const QStringList& lot) {
        QString preus, divises;
        QStringList params;
        QVariantMap p;
        for (int n = 0; n < lot.size(); ++n) {
            const QString k = QString::number(n);
            const int f = fila.value(lot.at(n));
            preus += L(" WHEN :c") + k + L(" THEN CAST(:p") + k + L(" AS DECIMAL(18,4))");
            params.append(L(":e") + k);
            p.insert(L("c") + k, lot.at(n));
            p.insert(L("e") + k, lot.at(n));
            p.insert(L("p") + k, M(PreuNetCompraFila(parLinies, f, parDtoCapcalera, decimals)));
            if (ambDivisa) {
                divises += L(" WHEN :x") + k + L(" THEN CAST(:v") + k + L(" AS DECIMAL(18,4))");
                p.insert(L("x") + k, lot.at(n));
                p.insert(L("v") + k, M(TextAMoneda(parLinies.Cella(kdcImportVariable1, f))));
            }
        }
        Executa(op,
                L("UPDATE KDART SET A_P_COMPRA=CASE A_CODIGO") + preus + L(" END") +
                    (ambDivisa ? L(",A_P_DEFINI=CASE A_CODIGO") + divises + L(" END") : QString()) +
                    L(" WHERE (A_CODIGO IN (") + params.join(u',') +
                    L(")) AND (A_UBICACIO<>'00000') AND (A_UBICACIO<>'00 00')"),
                p);
        // These figures count what was sent: articles left out by the A_UBICACIO condition are
        // included in ArticlesKDART although their rows do not change.
        ++enviats.LotsKDART;
        enviats.ArticlesKDART += int(lot.size());
    });
    return enviats;
}

// --- Receipts -------------------------------------------------------------------------------------

bool GeneraRebutsFacturaDesDelDocument(tEstatCompraVenda parCostat, const QString& parSerie, int parNumero,
                                       dal::Transaction& parTransaccio)
{
    // Answers true when the existing receipts have been adjusted and are to be kept, and false
    // when the caller has to make them. There are three cases: with no receipts it does nothing;
    // with some amount collected, ActualitzaRebutsFactura adjusts them and its answer is passed
    // on; with nothing collected, they are removed here to be made again.
    const bool venda = parCostat == eVenda;
    tKDOperacioBD op(nullptr, &parTransaccio);
    const QString taula = venda ? DonaTaulaRebutsVenda() : L("KDREC");
    const QString cobrat = venda ? L("R_IMP_COB") : L("R_IMP_PAG");
    const QVariantList f = op.PrimeraFila(
        L("SELECT COUNT(*), SUM(CASE WHEN ") + cobrat + L("<>0 THEN 1 ELSE 0 END), SUM(R_IMP_REC), MIN(R_NUM_PRO_O_CLI) FROM ")
                .replace(L("R_NUM_PRO_O_CLI"), venda ? L("R_NUM_CLI") : L("R_NUM_PRO")) +
            taula + L(" WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac)"),
        {{L("serie"), parSerie}, {L("numfac"), parNumero}});
    if (f.value(0).toLongLong() == 0)
        return false;
    if (f.value(1).toLongLong() > 0)
        return ActualitzaRebutsFactura(parCostat, parSerie, parNumero, &parTransaccio);
    // None collected: away with them (and their risk or balance) so that they are made again.
    if (venda) {
        EsborraRebutsFactura(parSerie, parNumero, &parTransaccio);
    } else {
        Executa(op, L("DELETE FROM KDREC WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac)"),
                {{L("serie"), parSerie}, {L("numfac"), parNumero}});
        // The amount and the supplier come from the row read at the top, because the receipts that
        // held them have just been deleted.
        Executa(op, L("UPDATE KDPRO SET P_SALD_PEN=P_SALD_PEN-:imp WHERE P_NUMERO=:num"),
                {{L("imp"), M(VariantAMoneda(f.value(2)))}, {L("num"), f.value(3)}});
    }
    return false;
}

// --- The save -------------------------------------------------------------------------------------

tKDGravaDocument::tKDGravaDocument(tZ72DadesDeThread& parContext, tKDVECL_B& parBackEnd)
    : fContext(parContext), fBackEnd(parBackEnd)
{
}

struct tKDGravaDocument::Impl {
    // Cells the save writes into the grid, put back when it fails.
    struct CellaDesada {
        int Slot, Fila;
        QString Text;
    };
    QList<CellaDesada> Cel;
    void Desa(const tKDLinies& l, int slot)
    {
        // A column the grid does not have is not saved, so nothing is written to it on restoring
        // either.
        if (!l.TeSlot(slot))
            return;
        for (int f = 0; f < l.Files(); ++f)
            Cel.append({slot, f, l.Cella(slot, f)});
    }
    void Restaura(tKDLinies& l)
    {
        // Cells go back by row index, so the rows must not be reordered between Desa and this
        // call. Rows that no longer exist are skipped.
        for (const CellaDesada& c : Cel)
            if (c.Fila < l.Files())
                l.PosaCella(c.Slot, c.Fila, c.Text);
    }
};

namespace {

// The masters a line save found missing: agent, party, sections and articles of the lines.
QStringList MestresInexistents(tKDOperacioBD& op, const tKDDocumentGravar& d, const tKDLinies& l, bool preclient,
                               QList<std::pair<QString, QVariantMap>>* altes)
{
    // Each missing master gives a name for the user and, in parallel, an insert with little more
    // than its key, which the caller runs only once the user agrees. The order matters: the agent
    // comes before the customer that refers to it, and the sections before the articles that
    // belong to them.
    QStringList falten;
    auto falta = [&](const QString& sqlExisteix, const QVariantMap& p, const QString& nom, const QString& alta,
                     const QVariantMap& pAlta) {
        if (!op.PrimeraFila(sqlExisteix, p).isEmpty())
            return;
        falten.append(nom);
        if (altes)
            altes->append({alta, pAlta});
    };
    const int part = std::abs(d.Part);
    if (d.Costat == eVenda) {
        falta(L("SELECT V_NUMERO FROM KDVEN WHERE V_NUMERO=:n"), {{L("n"), d.Venedor}},
              QStringLiteral("Agente %1").arg(d.Venedor), L("INSERT INTO KDVEN (V_NUMERO) VALUES (:n)"),
              {{L("n"), d.Venedor}});
        const QString taula = preclient ? L("KDPCL") : L("KDCLI");
        falta(L("SELECT C_NUMERO FROM ") + taula + L(" WHERE C_NUMERO=:n"), {{L("n"), part}},
              (preclient ? QStringLiteral("Precliente %1") : QStringLiteral("Cliente %1")).arg(part),
              L("INSERT INTO ") + taula + L(" (C_NUMERO,C_NUM_VEN) VALUES (:n,:v)"), {{L("n"), part}, {L("v"), d.Venedor}});
    } else {
        falta(L("SELECT P_NUMERO FROM KDPRO WHERE P_NUMERO=:n"), {{L("n"), part}}, QStringLiteral("Proveedor %1").arg(part),
              L("INSERT INTO KDPRO (P_NUMERO) VALUES (:n)"), {{L("n"), part}});
    }
    // Sets and maps make each section and article be looked up once however many lines repeat it.
    // An article takes the section of the first row where it appears, and code "0" is not looked
    // up.
    std::set<qint64> seccions;
    std::map<QString, qint64> articles;
    for (int f = 0; f < l.Files(); ++f) {
        const QString s = l.Cella(kdcSeccio, f).trimmed();
        if (!s.isEmpty())
            seccions.insert(Enter(s));
        const QString c = l.Cella(kdcCodi, f).trimmed();
        if (!c.isEmpty() && c != u"0" && !articles.count(c))
            articles[c] = Enter(s);
    }
    for (qint64 s : seccions)
        falta(L("SELECT S_NUMERO FROM KDSEC WHERE S_NUMERO=:n"), {{L("n"), s}}, QStringLiteral("Sección %1").arg(s),
              L("INSERT INTO KDSEC (S_NUMERO) VALUES (:n)"), {{L("n"), s}});
    for (const auto& [codi, seccio] : articles)
        falta(L("SELECT A_CODIGO FROM KDART WHERE A_CODIGO=:c"), {{L("c"), codi}}, QStringLiteral("Artículo %1").arg(codi),
              L("INSERT INTO KDART (A_CODIGO,A_SECCION) VALUES (:c,:s)"), {{L("c"), codi}, {L("s"), seccio}});
    return falten;
}

}  // namespace

// Runs the whole save and reports through the result whatever goes wrong inside the try block. On
// success the result holds the numbers finally used, which may differ from those asked for, and
// the updated party options; on failure it holds the original ones again, with the step that
// failed.
tKDResultatGravar tKDGravaDocument::Grava(const tKDDocumentGravar& parDoc, tKDCapcaleraDocument& parCapcalera,
                                          const tKDReixaDocument& parReixa, tKDLinies& parLinies)
{
    tKDResultatGravar r;
    r.Participant = parDoc.Participant;
    r.Numero = parDoc.Numero;
    r.NumeroInternComandaVenda = parDoc.NumeroInternComandaVenda;
    r.NumeroInternAlbaraCompra = parDoc.NumeroInternAlbaraCompra;
    r.AlbaraFact2 = parDoc.AlbaraFact2;
    Impl impl;
    // These are the two columns the save writes into the grid, so they are copied before anything
    // changes. Another column written below would have to be saved here too.
    impl.Desa(parLinies, kdcNumAlbara);
    impl.Desa(parLinies, kdcPreuGuardat);

    const QString canal = parDoc.Canal;
    const bool venda = parDoc.Costat == eVenda;
    const bool factura = parDoc.Tipus == eFactura;
    const bool nou = parDoc.Nou;
    const int part = std::abs(parDoc.Part);
    tKDCapcaleraGravar cap(parCapcalera);
    tKDPasGravar pas = tKDPasGravar::Transaccio;
    // Keeps track of the step under way so that the handler can name it. The callback runs inside
    // the transaction, and an exception from it undoes the save like any other failure.
    auto inicia = [&](tKDPasGravar p) {
        pas = p;
        if (OnPas)
            OnPas(p);
    };

    // The levy articles the line save needs exist before the transaction starts (nothing else
    // may run on the connection beside it).
    if (venda && (SectorCarniActiu(&fContext) || ImpostSucreActiu(&fContext)))
        CreaArticlesEspecials(&fContext);
    // A statement waits for a row held elsewhere instead of failing at once, for at least one
    // second even if SegonsEsperaBloqueig is zero or negative.
    dal::TransactionOptions opcions;
    opcions.wait = true;
    opcions.lockTimeout = std::max(1, SegonsEsperaBloqueig);
    dal::Transaction t(fContext.ConnexioEmpresa(), opcions);
    // The back end works in whatever transaction this pointer names. The previous one has to be
    // put back on both ways out, because t is a local object and the pointer would otherwise
    // outlive it.
    dal::Transaction* anterior = fBackEnd.TransaccioCridant;
    try {
        if (!t.Start())
            throw Exception(t.LastError().message);
        fBackEnd.TransaccioCridant = &t;
        tKDOperacioBD op(nullptr, &t);
        inicia(tKDPasGravar::NumerosInterns);
        if (nou) {
            // Every new document first holds the company's settings row: saves of new documents
            // from several workstations follow one another, so the key check below sees the
            // numbers the others stored and no two saves wait on each other's rows.
            Executa(op, L("UPDATE KDINI SET I_N_ALBAR=I_N_ALBAR"), {});
            // With no lines in the channel MAX gives NULL, which reads as 0, so the first number
            // is 1.
            auto maxim = [&](const char* c) {
                const QVariantList f =
                    op.PrimeraFila(L("SELECT MAX(L_NUM_DOC) FROM KDLIN WHERE (L_CANAL='") + L(c) + L("')"));
                return f.isEmpty() ? 0 : f.value(0).toLongLong();
            };
            if (canal == u"P2") {
                r.NumeroInternAlbaraCompra = Wrap(maxim("P2") + 1);
            } else if (canal == u"C1") {
                // C1 has two numbers: the internal one, which is its key in L_NUM_DOC, and the
                // visible one, compared with L_NUM_ALB. With automatic numbering the visible one
                // skips those in use: if 120 and 121 are taken, 120 becomes 122. A number typed by
                // hand is left as it is.
                r.NumeroInternComandaVenda = maxim("C1") + 1;
                if (parDoc.NumeracioAutomatica)
                    while (!op.PrimeraFila(L("SELECT L_NUM_ALB FROM KDLIN WHERE (L_CANAL='C1') AND (L_NUM_ALB=:pL_NUM_ALB)"),
                                           {{L("pL_NUM_ALB"), r.Numero}})
                                .isEmpty())
                        ++r.Numero;
            } else if (canal == u"C2") {
                // On C2 this number is not the key: the check further down compares r.Numero.
                r.NumeroInternComandaVenda = maxim("C2") + 1;
            }
        }
        // Invoicing system 2: the lines without a delivery-note number get one.
        if (venda && factura && Enter(Opcio(parDoc.Participant, "C_SIS_FACT")) == 2 && parLinies.TeSlot(kdcNumAlbara)) {
            bool pres = false;
            for (int f = 0; f < parLinies.Files(); ++f) {
                if (!parLinies.Cella(kdcNumAlbara, f).trimmed().isEmpty())
                    continue;
                // The number is taken at most once per save, and all the blank lines share it. A
                // stored invoice that already has one reuses it; a new invoice takes a fresh one.
                // The counter goes from 999999 back to 1.
                if (!pres && (nou || r.AlbaraFact2 == 0)) {
                    inicia(tKDPasGravar::AlbaraSistema2);
                    // Raised and read in this transaction: no other save can take the same number.
                    Executa(op, L("UPDATE KDINI SET I_N_ALBAR=CASE WHEN I_N_ALBAR>=999999 THEN 1 ELSE I_N_ALBAR+1 END"),
                            {});
                    const QVariantList v = op.PrimeraFila(L("SELECT I_N_ALBAR FROM KDINI"));
                    r.AlbaraFact2 = v.isEmpty() ? 1 : v.value(0).toInt();
                }
                pres = true;
                parLinies.PosaCella(kdcNumAlbara, f, QString::number(r.AlbaraFact2));
            }
        }
        // The stored unit price: on sales without VAT where the shown prices include it.
        if (parLinies.TeSlot(kdcPreuGuardat)) {
            // Two things call for VAT to be removed: a tariff whose prices include it, or a ticket
            // that can be invoiced. Otherwise, and on purchases, the price is copied as shown.
            bool senseIva = false;
            if (venda) {
                const int tarifa = DonaTarifaClient(parDoc.Participant);
                senseIva = PreuAmbIvaSegonsTarifa(tarifa, &fContext) ||
                           EsTiquetFacturable(QString::number(parDoc.Part), parDoc.Serie, eVenda, factura,
                                              Opcio(parDoc.Participant, "C_SER_FAC"), &fContext);
            }
            for (int f = 0; f < parLinies.Files(); ++f) {
                QString preu = parLinies.Cella(kdcPreu, f);
                if (senseIva && !preu.trimmed().isEmpty()) {
                    // A cell with no readable type gives -1, which is raised to 0 before
                    // normalising. At a rate of 21 %, a shown price of 12.10 is stored as 10.00,
                    // with up to four decimals. An empty price stays empty.
                    const int tipus = NormalitzaTipusIva(std::max(0, ClauIvaCella(parLinies.Cella(kdcTipusIva, f))));
                    preu = MonedaAText(TreuIva(tipus, 4, parDoc.NIvas, TextAMoneda(preu)));
                }
                parLinies.PosaCella(kdcPreuGuardat, f, preu);
            }
        }

        // The lines, with the key check and the retry on the next number.
        inicia(tKDPasGravar::Linies);
        // A document saved again has its lines written anew from the grid, which holds no
        // user-field values: the values its stored lines hold go back into them afterwards.
        QList<tKDFilaCampsExtra> valorsGuardats;
        // The values are looked up under the numbers the document was stored with, and before
        // GravaReixa replaces the lines that hold them.
        if (!nou)
            valorsGuardats = LlegeixCampsExtraLinies(
                fContext, t,
                {canal, parDoc.Serie,
                 canal == u"C1" ? parDoc.NumeroInternComandaVenda
                                : (canal == u"P2" ? parDoc.NumeroInternAlbaraCompra : parDoc.Numero),
                 factura});
        const int digits = DigitsNumeroDocument(fContext);
        bool mestresDemanats = false;
        // Each turn tries to save the lines with the current number. Success breaks out; created
        // masters or a repeated key lead to another turn; anything else raises. The header values
        // are set again on every turn because the number may have moved.
        for (int volta = 0;; ++volta) {
            cap.PosaValor(L("L_NUM_DOC"), QString::number(r.Numero));
            if (canal == u"C1")
                cap.PosaValor(L("NUMEROINTERNCOMANDAVENDA"), QString::number(r.NumeroInternComandaVenda));
            if (canal == u"P2")
                cap.PosaValor(L("NUMEROINTERNALBARACOMPRA"), QString::number(r.NumeroInternAlbaraCompra));
            if (!nou) {
                if (canal == u"C1")
                    cap.PosaValorCarregat(L("NUMEROINTERNCOMANDAVENDA"), QString::number(parDoc.NumeroInternComandaVenda));
                if (canal == u"P2")
                    cap.PosaValorCarregat(L("NUMEROINTERNALBARACOMPRA"), QString::number(parDoc.NumeroInternAlbaraCompra));
            }
            // A reference to whichever number is the key for this channel, so raising it below
            // changes the result directly and the next turn picks it up.
            qint64& intern = canal == u"C1" ? r.NumeroInternComandaVenda
                                            : (canal == u"P2" ? r.NumeroInternAlbaraCompra : r.Numero);
            tZ72BDError tipus = bdErr_No;
            QString campError;
            // Only a new document is checked, since a stored one would find its own lines. A key
            // already taken is treated like a repeated key reported by the line save, without
            // attempting the save.
            if (nou && !op.PrimeraFila(L("SELECT L_NUM_DOC FROM KDLIN WHERE (L_CANAL=:pL_CANAL) AND (L_SERIE=:pL_SERIE) AND "
                                         "(L_NUM_DOC=:pL_NUM_DOC)"),
                                       {{L("pL_CANAL"), canal}, {L("pL_SERIE"), parDoc.Serie}, {L("pL_NUM_DOC"), intern}})
                            .isEmpty()) {
                tipus = bdErr_ClaveRepetida;
            } else {
                // A failed line save leaves nothing of itself behind in the transaction.
                op.Executa(L("SAVEPOINT GRAVA_LINIES"));
                if (!fBackEnd.GravaReixa(cap, parReixa, campError, tipus, !nou, 0)) {
                    op.Executa(L("ROLLBACK TO SAVEPOINT GRAVA_LINIES"));
                    // A save that fails without giving a kind must not be left as bdErr_No, which
                    // the test below would take as success.
                    if (tipus == bdErr_No)
                        tipus = bdErr_Otro;
                }
            }
            if (tipus == bdErr_No)
                break;
            // The user is asked once only: if references are still missing after the masters have
            // been created, the save stops instead of asking again. Without a callback, or when
            // nothing missing can be named, it stops as well.
            if (tipus == bdErr_ClaveForaneaNoExistente && !mestresDemanats) {
                inicia(tKDPasGravar::Mestres);
                mestresDemanats = true;
                QList<std::pair<QString, QVariantMap>> altes;
                const QStringList falten =
                    MestresInexistents(op, parDoc, parLinies, venda && EsNumeroPreclient(part, &fContext), &altes);
                if (falten.isEmpty() || !OnConfirmaMestres || !OnConfirmaMestres(falten)) {
                    r.MestresInexistents = falten;
                    throw Exception(falten.isEmpty() ? fBackEnd.MissatgeErrorGrava
                                                     : QStringLiteral("Faltan fichas: ") + falten.join(QStringLiteral(", ")));
                }
                // The masters are created in this same transaction, so they disappear too if a
                // later step fails.
                for (const auto& [sql, p] : altes)
                    Executa(op, sql, p);
                inicia(tKDPasGravar::Linies);
                continue;
            }
            if (tipus == bdErr_ClaveRepetida && nou) {
                // With 6 digits, 999998 may still move to 999999, but after 999999 the next number
                // would have seven, so the save stops and marks the series as full.
                if (QString::number(intern + 1).size() > digits) {
                    r.SeriePlena = true;
                    throw Exception(QStringLiteral("La serie está llena: el siguiente número pasa de %1 cifras").arg(digits));
                }
                ++intern;
                if (volta > 100000)
                    throw Exception(QStringLiteral("No se encuentra un número libre"));
                continue;
            }
            throw Exception(fBackEnd.MissatgeErrorGrava.isEmpty() ? QStringLiteral("No se han podido grabar las líneas")
                                                                  : fBackEnd.MissatgeErrorGrava);
        }
        // The loop is left only after a successful GravaReixa, so the savepoint is sure to exist
        // here.
        op.Executa(L("RELEASE SAVEPOINT GRAVA_LINIES"));
        // The user-field values the lines held, then those they brought from their origin
        // documents (written last, they win).
        if (!valorsGuardats.isEmpty() || !parDoc.CampsExtra.isEmpty()) {
            // The key is worked out again because the reference above belonged to the loop, and
            // the number may have moved on since the document arrived.
            const qint64 intern = canal == u"C1" ? r.NumeroInternComandaVenda
                                                 : (canal == u"P2" ? r.NumeroInternAlbaraCompra : r.Numero);
            EscriuCampsExtraLinies(fContext, t, {canal, parDoc.Serie, intern, factura},
                                   valorsGuardats + parDoc.CampsExtra);
        }

        // Counters, invoice header, receipts and cash entry depend on there being lines; the party
        // statistics below run either way.
        const bool teLinies = DocumentTeLinies(parLinies);
        // Counters.
        inicia(tKDPasGravar::Comptadors);
        if (nou && teLinies) {
            // The counter normally follows the visible number. For P2, and for a C1 whose number
            // was typed by hand, the internal one is passed instead, except when the typed number
            // is 999999.
            qint64 n = r.Numero;
            if (canal == u"C1" && !parDoc.NumeracioAutomatica && r.Numero != 999999)
                n = r.NumeroInternComandaVenda;
            else if (canal == u"P2")
                n = r.NumeroInternAlbaraCompra;
            fBackEnd.ActualitzaComptadorsKDINI(canal, int(n));
        }
        // The party's statistics and risk.
        inicia(tKDPasGravar::Estadistiques);
        // The party comes from entry 0 and not from parDoc.Part, so when the document has been
        // moved to another party, the earlier one is corrected.
        if (!nou)
            GravaCliPro(fContext, t, parDoc, false, int(parDoc.AcumRisc.DonaClient(0)), parDoc.Data, false,
                        r.Participant);
        GravaCliPro(fContext, t, parDoc, true, parDoc.Part, parDoc.Data, nou, r.Participant);

        if (factura && teLinies) {
            // The invoice's header and footer row.
            inicia(tKDPasGravar::Factura);
            tKDCapiPeuFactura c;
            c.EstatCompraVenda = parDoc.Costat;
            c.NumFAC = int(r.Numero);
            // The stored total has to be read before the header is written, since it decides
            // further down whether the accounting mark is kept. A stored document with no header
            // row gets one as if it were new.
            const QVariantList guardada =
                nou ? QVariantList()
                    : op.PrimeraFila(L("SELECT F_TOTAL FROM KDFAC WHERE (F_CANAL=:canal) AND (F_SERIE=:serie) AND "
                                       "(F_NUM_FAC=:numero)"),
                                     {{L("canal"), venda ? L("C") : L("P")}, {L("serie"), parDoc.Serie},
                                      {L("numero"), r.Numero}});
            c.Nou = guardada.isEmpty();
            c.DataFAC = parDoc.Data;
            if (!venda) {
                c.NumFCO = parDoc.NumeroFCO.trimmed();
                c.DataFCO = parDoc.DataFCO;
            }
            c.NCliPro = parDoc.Part;
            c.DadesEmp = parDoc.DadesEmp;
            c.Serie = parDoc.Serie;
            c.DiaPagoA = parDoc.DiaPagoA;
            c.DiaPagoB = parDoc.DiaPagoB;
            c.ForPago = parDoc.ForPago;
            c.ImporteCobrado = parDoc.ImprCobr + (parDoc.AnticipsVisibles ? parDoc.ImprResteCobrAnticips : Money());
            c.ImporteAnticiposUsado = parDoc.ImprAnticips;
            c.DTO = parDoc.Dto;
            c.DTOPP = parDoc.PPago;
            c.Venedor = parDoc.Venedor;
            c.Banc = parDoc.Banc;
            c.SBC = int(Enter(Opcio(parDoc.Participant, venda ? "C_SUBCTA" : "P_SUBCTA")));
            c.SBCContrapartida = parDoc.Contrapartida;
            const bool ambIva = venda && parDoc.Serie != u"_" && PreuAmbIvaSegonsTarifa(DonaTarifaClient(parDoc.Participant), &fContext);
            for (int f = 0; f < parLinies.Files(); ++f) {
                // Amounts are grouped by the hundreds of the section: section 305 goes to group 3,
                // 1250 is held at 9, and an empty section goes to 0. Without the clamp a large
                // section would index beyond the array.
                const int dep = int(std::clamp<qint64>(Enter(parLinies.Cella(kdcSeccio, f)) / 100, 0, 9));
                Money import = TextAMoneda(parLinies.Cella(kdcImport, f));
                if (ambIva && !import.isZero()) {
                    const int tipus = NormalitzaTipusIva(std::max(0, ClauIvaCella(parLinies.Cella(kdcTipusIva, f))));
                    import = TreuIva(tipus, DonaDecimalsPreu(&fContext), parDoc.NIvas, import);
                }
                // The totals are rounded after each line, not once at the end, so they depend on
                // the amounts being added one by one.
                c.Explotacio[size_t(dep)] = ArrodoneixA2Decimals(c.Explotacio[size_t(dep)] + import);
                c.Comissio = ArrodoneixA2Decimals(c.Comissio + TextAMoneda(parLinies.Cella(kdcComissio, f)));
                c.Benefici = ArrodoneixA2Decimals(c.Benefici + TextAMoneda(parLinies.Cella(kdcBenefici, f)));
            }
            c.Acumulats = parDoc.Acumulats;
            c.NIvas = parDoc.NIvas;
            c.IvasEnUs = CalculaIvasEnUs(parLinies);
            c.ClauIvaActual = Opcio(parDoc.Participant, venda ? "C_CL_IVA" : "P_CL_IVA");
            // An invoice passed to accounting keeps its mark while its total stays the same.
            c.FacturaEstaComptabilitzada =
                !c.Nou && parDoc.Comptabilitzada && VariantAMoneda(guardada.value(0)) == parDoc.Acumulats.Total;
            c.EsDiferit = false;
            // The header must be written before the next statement, whose maximum has to take in
            // this invoice's date. GravaCliPro ran earlier, when the row was still absent or held
            // the old date.
            GravaCapiPeuFactura(c, &t, false);
            // The party's date of last operation follows its invoices (read in this transaction).
            Executa(op,
                    venda ? L("UPDATE KDCLI SET C_ULT_VEN=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='C') AND "
                              "(F_NUM_CLI=:num)) WHERE C_NUMERO=:num2")
                          : L("UPDATE KDPRO SET P_ULT_COMP=(SELECT MAX(F_FECH_FAC) FROM KDFAC WHERE (F_CANAL='P') AND "
                              "(F_NUM_PRO=:num)) WHERE P_NUMERO=:num2"),
                    {{L("num"), part}, {L("num2"), part}});

            // Receipts and advances.
            inicia(tKDPasGravar::Rebuts);
            const bool ambBestretes = nou && parDoc.ImprAnticips > Money();
            // The bank goes as at least two digits: 3 becomes "03".
            const QString banc = QString::number(parDoc.Banc).rightJustified(2, u'0');
            // A new invoice makes its receipts directly. For a stored one the call may remove the
            // old receipts, and only its answer false leads to making them here.
            if (nou || !GeneraRebutsFacturaDesDelDocument(parDoc.Costat, parDoc.Serie, int(r.Numero), t)) {
                r.RebutsRefets = true;
                if (ambBestretes) {
                    // Amounts and codes are matched by position: what remains to be collected goes
                    // with the bank, and the advances with their own code. Changing one list means
                    // changing the other.
                    GeneraRebutsFactura(parDoc.Costat, parDoc.Serie, int(r.Numero), parDoc.Acumulats.Total,
                                        {parDoc.ImprResteCobrAnticips, parDoc.ImprAnticips}, {banc, L("AAAA")}, &t);
                    inicia(tKDPasGravar::Bestretes);
                    GravaBestretesFactura(parDoc.Costat, parDoc.Serie, int(r.Numero), parDoc.Data, part,
                                          parDoc.ImprAnticips, parDoc.DadesEmp.Empresa, QString::number(c.SBC),
                                          parDoc.Venedor, false, &t);
                } else {
                    GeneraRebutsFactura(parDoc.Costat, parDoc.Serie, int(r.Numero), parDoc.Acumulats.Total,
                                        {parDoc.ImprCobr}, {banc}, &t);
                }
                // A stored invoice whose receipts were made again owes what they now leave to
                // collect (its header row was written while the old ones were still there).
                if (!nou) {
                    // The pending amount is summed from the new receipts: two of 100 and 50 with
                    // 30 collected leave 120. A receipt with no collected value counts as 0
                    // collected, and an invoice without receipts gets 0 rather than NULL.
                    const QString taula = venda ? DonaTaulaRebutsVenda() : L("KDREC");
                    const QString cobratRebut = venda ? L("R_IMP_COB") : L("R_IMP_PAG");
                    Executa(op,
                            L("UPDATE KDFAC SET F_PEN_COBR=(SELECT COALESCE(SUM(R_IMP_REC-COALESCE(") + cobratRebut +
                                L(",0)),0) FROM ") + taula +
                                L(" WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac)) WHERE (F_CANAL=:canal) AND "
                                  "(F_SERIE=:serie2) AND (F_NUM_FAC=:numfac2)"),
                            {{L("serie"), parDoc.Serie}, {L("numfac"), r.Numero}, {L("canal"), venda ? L("C") : L("P")},
                             {L("serie2"), parDoc.Serie}, {L("numfac2"), r.Numero}});
                }
            }
            // The cash entry of what was collected.
            inicia(tKDPasGravar::Caixa);
            // When advances are used, only the rest collected now goes to cash. If the amount is
            // zero or the bank has no payment means, no entry is written and the save goes on.
            const Money cobrat = ambBestretes ? parDoc.ImprResteCobrAnticips : parDoc.ImprCobr;
            QString mitja;
            if ((parDoc.Programa == u"QUORVA" || parDoc.Programa == u"BLINTEX") && !cobrat.isZero() &&
                DonaCodiMitjaCobramentRemesa(banc, mitja))
                GravaMovimentCaixaDocument(parDoc.Usuari, parDoc.Serie, QString::number(r.Numero), mitja, cobrat,
                                           parDoc.Acumulats.Base, parDoc.Acumulats.Total, part, &t);
        }

        // Purchase prices.
        if (!venda && (parDoc.Tipus == eComanda || parDoc.Tipus == eAlbara || factura) &&
            Opcio(parDoc.Participant, "P_ACT_PCOS").trimmed().toUpper() == u"S") {
            // Prices are updated only for suppliers whose P_ACT_PCOS option is S, and within this
            // transaction, so a failed save leaves the old ones.
            inicia(tKDPasGravar::PreusCompra);
            ActualitzaPreusCompra(fContext, t, parLinies, parDoc.Tipus, parDoc.Part, parDoc.Dto);
        }

        inicia(tKDPasGravar::Confirmacio);
        // The lines taken from other documents now belong to this one: their record goes with
        // the same commit.
        if (parDoc.Importades)
            parDoc.Importades->Buida(t);
        // A refused commit is raised like any other failure, so it passes through the handler and
        // the caller sees the document as not saved.
        if (!t.Commit())
            throw Exception(t.LastError().message);
    } catch (const std::exception& e) {
        // The transaction may not be active here, for instance when it could not be started.
        if (t.Active())
            t.Rollback();
        fBackEnd.TransaccioCridant = anterior;
        impl.Restaura(parLinies);
        r.Gravat = false;
        r.Pas = pas;
        r.Error = QString::fromUtf8(e.what());
        // The party options and numbers go back to those received, because what was worked out
        // belongs to a save that did not happen. SeriePlena and MestresInexistents keep their
        // values so that the caller can tell the cause.
        r.Participant = parDoc.Participant;
        r.Numero = parDoc.Numero;
        r.NumeroInternComandaVenda = parDoc.NumeroInternComandaVenda;
        r.NumeroInternAlbaraCompra = parDoc.NumeroInternAlbaraCompra;
        r.AlbaraFact2 = parDoc.AlbaraFact2;
        return r;
    }
    fBackEnd.TransaccioCridant = anterior;
    // Only after the commit does the adapter confirm its values and the context read the settings
    // again, since the counters in KDINI may have changed. Earlier, a later failure would have
    // left memory ahead of the database.
    cap.Confirma();
    fContext.RefrescaValorsTaulaINI();
    r.Gravat = true;
    return r;
}

}  // namespace kdvecl
