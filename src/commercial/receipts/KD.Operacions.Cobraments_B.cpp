/*
 * Reads, judges and saves the receipts of an invoice or the advances of a customer. Moure finds a
 * key in the chosen search order and fills header and grid; CarregaRebut then notes the risk,
 * unpaid and settled amounts of those rows in tKDCBMCReferencies. GravaRebuts computes the same
 * figures for the edited grid, posts the differences and replaces the stored rows in one
 * transaction, while RegeneraRebuts rebuilds them from the payment terms. The members fVista and
 * fOrdre steer queries and figures, so they must be set before these calls. ActualitzaRiscRebuts
 * works apart and releases the risk of receipts that have come due.
 */
#include "KD.Operacions.Cobraments_B.h"

#include "KD.Defs.Caixa.h"
#include "KD.Defs.FormaPagament.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.SentenciesClaus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QMap>
#include <algorithm>

using namespace kdcbmc;

namespace {

QDate DataTreball()
{
    // Risk and states are judged against the session user's date; the computer's date serves only
    // when there is no session or its date is invalid.
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
QString CodiUsuari() { return ExisteixGLOB() ? GLOB().LUsuari() : QString(); }
bool ProducteAmbCaixa()
{
    // Cash movements depend on these two program codes. For other programs the per-means lists
    // stay empty and GravaRebutsEn writes no cash movement.
    const QString p = ExisteixGLOB() ? GLOB().Programa() : QString();
    return p == QLatin1String("QUORVA") || p == QLatin1String("BLINTEX");
}
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
QVariant M(Money m) { return QVariant::fromValue(m); }
Money Mon(const QString& t) { return TextAMoneda(t); }
Money R2(Money m) { return ArrodoneixA2Decimals(m); }

// A grid date text as a date: null when empty, the zero date or not a date.
QDate DataCella(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty() || s == DataZeroText)
        return QDate();
    try {
        return DataDeText(s);
    } catch (const Exception&) {
        return QDate();
    }
}
// "Running": a risk date after the working date.
bool RiscVigent(const QString& parDataRisc)
{
    // A risk date equal to the working date has already run out, in line with
    // ActualitzaRiscRebuts, which releases dates up to and including it.
    const QDate d = DataCella(parDataRisc);
    return d.isValid() && d > DataTreball();
}
QVariant DataONull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// The stored payment date a zero-date cell stands for (day value 1).
QDate DataU() { return DataZero().addDays(1); }
// A missing subaccount is stored as 0, not as null.
QVariant Subcompte(const QString& t) { return t.trimmed().isEmpty() ? QVariant(0) : QVariant(t.trimmed()); }
bool MarcaImpagat(const QString& t) { return t.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

// GravaReixaEn builds both the column list and the placeholders of its insert from this text, so a
// column added here also needs a value of the same name in the map it fills for each row.
const QString kCamps = QStringLiteral(
    "R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_IBAN_BCO,"
    "R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_FECH_ABO,R_IMPAGADO,R_TOT_FAC,R_IMP_REC,R_IMP_COB,R_FECH_RGO,R_NUM_VEN,R_STATUS,"
    "R_USUARIO");

// The text ends in "FROM " on purpose: SqlRebut appends the receipts table, whose name is only
// known at run time, and the join that supplies the two C_ columns.
const QString kCampsConsultaRebut = QStringLiteral(
    "SELECT R_NUM_CLI, R_NOM_CLI, R_SERIE, R_NUM_FAC, R_FECH_FAC, R_TOT_FAC, R_NUM_VEN, R_SBC_CLI, R_FOR_PAGO, "
    "R_DIAPAGOA, R_DIAPAGOB, R_REM_BCO, C_FINI_VAC, C_FFIN_VAC FROM ");

// The unpaid scan shared by loading and saving: U is the invoice's unpaid amount.
struct tEscaneigImpagat {
    // U is the result so far. M is the amount of the row just before when that row was marked
    // unpaid, and zero otherwise.
    Money U, M;
    bool marcadaAnterior = false, marcada2Anterior = false;
    // Rows must be fed in line order, since each is judged by the one or two before it. Take 100
    // marked "S", then -100 of -100, then 100: the second row raises U by 100, and the third takes
    // it back to 0 once it is collected in full. While the third is uncollected U stays at 100.
    void Fila(Money cobrat, Money import, bool marcada)
    {
        if (marcadaAnterior && cobrat < Money() && cobrat == import) {
            const Money abs = -cobrat;
            U = R2(U + (M >= abs ? abs : M));
        }
        // M is replaced only after the test above has used it. The unpaid amount added there is
        // thereby capped: -120 after a marked receipt of 100 adds 100.
        M = marcada ? import : Money();
        if (marcada2Anterior && cobrat > Money() && cobrat == import)
            U = cobrat <= U ? R2(U - cobrat) : Money();
        // The older mark is shifted first; in the other order both flags would hold the current
        // row's mark.
        marcada2Anterior = marcadaAnterior;
        marcadaAnterior = marcada;
    }
};

}  // namespace

const QStringList& kdcbmc::CampsColumnes()
{
    // The position in this list is the grid column. ESTADO and IMPORTE_PENDIENTE are computed for
    // the grid and are absent from kCamps, so they are not stored.
    static const QStringList camps = {
        QStringLiteral("R_LINEA"),    QStringLiteral("R_VEN_REC"),  QStringLiteral("R_REM_BCO"),
        QStringLiteral("R_IBAN_BCO"), QStringLiteral("R_BIC_BCO"),  QStringLiteral("R_IMP_REC"),
        QStringLiteral("R_IMP_COB"),  QStringLiteral("R_FECH_ABO"), QStringLiteral("R_FECH_RGO"),
        QStringLiteral("ESTADO"),     QStringLiteral("R_IMPAGADO"), QStringLiteral("R_STATUS"),
        QStringLiteral("IMPORTE_PENDIENTE"), QStringLiteral("R_USUARIO")};
    return camps;
}

tKDCBMCFila FilaBuidaCBMC()
{
    // Each column receives an empty text, which lets the rest of the code index a row by column
    // without checking its length.
    tKDCBMCFila f;
    for (int i = 0; i < NombreColumnes; ++i)
        f << QString();
    return f;
}

tKDCBMC_B::tKDCBMC_B() = default;
tKDCBMC_B::~tKDCBMC_B() = default;

void tKDCBMC_B::AssignacioParametresFactures(const QString& parSerie, int parNumero, Money parPendent, Money parImpagat)
{
    // These values are only kept here. GravaReixaEn updates the invoice when it finds pFRA_SERIE
    // among them: the pending amount replaces the stored one, while the unpaid amount is added to
    // it and may be negative.
    fScriptParametres.insert(QStringLiteral("pFRA_SERIE"), parSerie);
    fScriptParametres.insert(QStringLiteral("pFRA_NUM_FAC"), parNumero);
    fScriptParametres.insert(QStringLiteral("pFRA_PEN_COBR"), M(parPendent));
    fScriptParametres.insert(QStringLiteral("pFRA_IMP_IMPA"), M(parImpagat));
}

void tKDCBMC_B::AssignacioParametresRisc(int parClient, Money parRisc, Money parImpagat)
{
    // The presence of pCLI_NUMERO is what makes GravaReixaEn update the customer. GravaRebutsEn
    // passes risk and unpaid as signed changes against the loaded figures, not as totals.
    fScriptParametres.insert(QStringLiteral("pCLI_NUMERO"), parClient);
    fScriptParametres.insert(QStringLiteral("pCLI_RIESGO"), M(parRisc));
    fScriptParametres.insert(QStringLiteral("pCLI_IMPAGADO"), M(parImpagat));
}

// --- States ------------------------------------------------------------------------------------

int tKDCBMC_B::IdEstatCobrament(Money parCobrat, Money parImport, const QDate& parVenciment, const QDate& parDataRisc,
                                const QDate& parDataTreball)
{
    // The order of the tests matters. Nothing collected gives 41581. A risk date still ahead gives
    // 41582 or 41585, depending on whether the due date is ahead too, even if the amounts differ.
    // Only without running risk are the amounts compared: 90 collected of 100 gives 41584, and 100
    // of 100 gives 41583.
    if (parCobrat.isZero())
        return 41581;
    if (parDataRisc.isValid() && parDataRisc > parDataTreball)
        return parVenciment.isValid() && parVenciment > parDataTreball ? 41582 : 41585;
    return parCobrat != parImport ? 41584 : 41583;
}

QString tKDCBMC_B::EstatRebutCobrament(Money parCobrat, Money parImport, const QString& parVenciment,
                                       const QString& parDataRisc) const
{
    // Advances follow their own rule in EstatRebutAnticip, so outside the receipts view the answer
    // is empty.
    if (fVista != tvNormal)
        return QString();
    return DonaTextIdioma(
        IdEstatCobrament(parCobrat, parImport, DataCella(parVenciment), DataCella(parDataRisc), DataTreball()));
}

QString tKDCBMC_B::EstatRebutAnticip(const QString& parRemesa, Money parImport, Money parCobrat,
                                     const QString& parVenciment, const QString& parDataRisc) const
{
    // An application has no state of its own, and without a code it cannot be told whether the
    // advance is cash or remitted.
    if (fVista != tvAnticips || parRemesa.trimmed().isEmpty() || EsAnticipAplicat(parImport))
        return QString();
    if (EsAnticipMetalic(parRemesa))
        return parCobrat == parImport ? DonaTextIdioma(41583) : QString();
    // A remitted advance counts as collected only when the whole amount is in; 60 of 100 is still
    // 41581. The risk date then decides between running and finished.
    if (parCobrat != parImport)
        return DonaTextIdioma(41581);
    if (RiscVigent(parDataRisc)) {
        const QDate v = DataCella(parVenciment);
        return DonaTextIdioma(v.isValid() && v > DataTreball() ? 41582 : 41585);
    }
    return DonaTextIdioma(41583);
}

bool tKDCBMC_B::EsAnticipRemesat(const QString& parRemesa) const
{
    // Only the first two characters decide: "0012" is cash and "1200" is remitted. An empty code
    // would also pass as remitted, so a caller that cares tests for it first, as EstatRebutAnticip
    // does.
    return fVista == tvAnticips && parRemesa.left(2) != QLatin1String("00");
}
bool tKDCBMC_B::EsAnticipMetalic(const QString& parRemesa) const
{
    return fVista == tvAnticips && parRemesa.left(2) == QLatin1String("00");
}
bool tKDCBMC_B::EsAnticipAplicat(Money parImport) const { return fVista == tvAnticips && parImport.isZero(); }

// --- Navigation --------------------------------------------------------------------------------

QString tKDCBMC_B::DonaCampCodi(tKDREVOrdreCerca parOrdre)
{
    // The fields before the first one marked "+" form the key of a receipt set. The same text
    // gives the columns to select, the sort order and, through CampsClau, the condition for
    // reading and deleting the set.
    switch (parOrdre) {
    case toc_Client:
        return QStringLiteral("R_NUM_CLI;R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA");
    case toc_ClientAnticips:
        return QStringLiteral("R_NUM_CLI;R_SERIE;+R_LINEA");
    case toc_ClientSerieFacturaDataFactura:
        return QStringLiteral("R_NUM_CLI;R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA");
    default:
        return QStringLiteral("R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA");
    }
}

namespace {

QStringList CampsClau(const QString& parLlista)
{
    // Reading stops at the first field marked "*" or "+". "R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA"
    // gives the first three, so the key covers all lines of an invoice and not a single one.
    QStringList camps;
    for (const QString& s : parLlista.split(u';', Qt::SkipEmptyParts)) {
        if (s.startsWith(u'*') || s.startsWith(u'+'))
            break;
        camps << s.trimmed();
    }
    return camps;
}

}  // namespace

void tKDCBMC_B::PreparaFiltrePrimerUltim(const tKDCBMCCapcalera& parCap, QString& parCondicio,
                                         QVariantMap& parParametres) const
{
    // Header fields that are filled in narrow the range in which the first or last key is sought.
    // With all three blank the condition stays empty and the query has no WHERE.
    QStringList parts;
    if (!parCap.Client.trimmed().isEmpty()) {
        parts << QStringLiteral("(R_NUM_CLI=:pF_CLI)");
        parParametres.insert(QStringLiteral("pF_CLI"), TextAEnter(parCap.Client.trimmed()));
    }
    if (!parCap.Serie.trimmed().isEmpty()) {
        parts << QStringLiteral("(R_SERIE=:pF_SERIE)");
        parParametres.insert(QStringLiteral("pF_SERIE"), parCap.Serie.trimmed());
    }
    if (!parCap.Numero.trimmed().isEmpty()) {
        parts << QStringLiteral("(R_NUM_FAC=:pF_NUM)");
        parParametres.insert(QStringLiteral("pF_NUM"), TextAEnter(parCap.Numero.trimmed()));
    }
    parCondicio = parts.join(QStringLiteral(" AND "));
}

void tKDCBMC_B::ConstrueixConsulta(tKDCBMCMoviment parMoviment, const tKDCBMCCapcalera& parCap,
                                   const QString& parLlista, QString& parSQL, QVariantMap& parParametres) const
{
    using enum tKDCBMCMoviment;
    const QString taula = DonaTaulaRebutsVenda();
    const QStringList columnes = CampsClau(parLlista);
    const bool enrere = parMoviment == Anterior || parMoviment == Ultim;
    // Every segment followed by ";" orders; the last one does not.
    QStringList segments = parLlista.split(u';');
    // This drops the line number from the sort, as the query looks for a key and not for a line
    // within it.
    segments.removeLast();
    QStringList ordre;
    for (QString s : segments) {
        s.remove(u'*');
        s.remove(u'+');
        // Going backwards reverses each field separately, so that the first row of the result is
        // the nearest key before the current one, or the last of the table.
        if (!s.trimmed().isEmpty())
            ordre << s.trimmed() + (enrere ? QStringLiteral(" DESC ") : QString());
    }
    QString ordreText = ordre.join(u',');
    QString condicio;
    QString limit;
    parParametres.clear();
    const bool ambClient = fOrdre == toc_Client || fOrdre == toc_ClientSerieFacturaDataFactura ||
                           fOrdre == toc_ClientAnticips;
    // A customer has one set of advances, stored under series "*", so every movement leads to the
    // same set and the header's series and number play no part.
    if (fOrdre == toc_ClientAnticips) {
        // The customer's advances whatever the direction.
        condicio = QStringLiteral("(R_NUM_CLI = :pCLI) AND (R_SERIE = '*')");
        parParametres.insert(QStringLiteral("pCLI"), TextAEnter(parCap.Client.trimmed()));
        limit = QStringLiteral("{LIMIT(1)}");
    } else if (parMoviment == Primer || parMoviment == Ultim) {
        PreparaFiltrePrimerUltim(parCap, condicio, parParametres);
    } else {
        // Next, previous and exact search stay within the series of the header, and within its
        // customer too when the search order includes the customer.
        QString inici = QStringLiteral("(R_SERIE = :pSERIE)");
        parParametres.insert(QStringLiteral("pSERIE"), parCap.Serie.trimmed());
        if (ambClient) {
            inici = QStringLiteral("(R_NUM_CLI = :pCLI) AND ") + inici;
            parParametres.insert(QStringLiteral("pCLI"), TextAEnter(parCap.Client.trimmed()));
        }
        const bool ambData = fOrdre == toc_SerieNumeroDataFactura || fOrdre == toc_ClientSerieFacturaDataFactura;
        QString part;
        if (parMoviment == Seguent || parMoviment == Anterior || parMoviment == IniciBusca) {
            parParametres.insert(QStringLiteral("pNUM"), TextAEnter(parCap.Numero.trimmed()));
            // The date is bound only where the condition below refers to it: an exact search by
            // number alone has no :pDATA in its text.
            if (parMoviment != IniciBusca)
                parParametres.insert(QStringLiteral("pDATA"), DataONull(DataCella(parCap.Data)));
            else if (ambData)
                parParametres.insert(QStringLiteral("pDATA"), DataONull(DataCella(parCap.Data)));
        }
        // One number can exist with several dates. From invoice 120 the next key is 120 with a
        // later date when there is one, and otherwise the lowest number above 120; the previous
        // movement mirrors this.
        if (parMoviment == Seguent)
            part = QStringLiteral("(((R_NUM_FAC=:pNUM) AND (R_FECH_FAC>:pDATA)) OR (R_NUM_FAC>:pNUM))");
        else if (parMoviment == Anterior)
            part = QStringLiteral("(((R_NUM_FAC=:pNUM) AND (R_FECH_FAC<:pDATA)) OR (R_NUM_FAC<:pNUM))");
        else if (parMoviment == IniciBusca)
            part = ambData ? QStringLiteral("((R_NUM_FAC=:pNUM) AND (R_FECH_FAC=:pDATA))")
                           : QStringLiteral("(R_NUM_FAC = :pNUM)");
        condicio = part.isEmpty() ? inici : u'(' + inici + QStringLiteral(" AND ") + part + u')';
        // Series, and customer where it applies, are fixed by the condition, so number and date
        // are enough to sort by. Both need DESC when going backwards.
        if (ambData)
            ordreText = parMoviment == Anterior ? QStringLiteral("R_NUM_FAC DESC, R_FECH_FAC DESC ")
                                                : QStringLiteral("R_NUM_FAC, R_FECH_FAC ");
        limit = QStringLiteral("{LIMIT(1)}");
    }
    parSQL = QStringLiteral("SELECT ") + columnes.join(u',') + QStringLiteral("  FROM ") + taula;
    if (!condicio.isEmpty())
        parSQL += QStringLiteral(" WHERE ") + condicio;
    if (!ordreText.isEmpty())
        parSQL += QStringLiteral(" ORDER BY ") + ordreText;
    if (!limit.isEmpty())
        parSQL += u' ' + limit;
}

void tKDCBMC_B::LlegeixFila(const QVariantMap& r, tKDCBMCFila& f, Money& parPendentAnterior)
{
    // Turns one stored row into grid texts. It relies on fElement to know the first row and on
    // parPendentAnterior to carry the balance, so rows must come in line order after Moure has
    // reset the counter.
    f = FilaBuidaCBMC();
    const QString remesa = Text(r.value("R_REM_BCO"));
    const Money import = VariantAMoneda(r.value("R_IMP_REC"));
    const Money cobrat = VariantAMoneda(r.value("R_IMP_COB"));
    const QDate venciment = r.value("R_VEN_REC").toDate();
    f[cLinia] = QString::number(r.value("R_LINEA").toLongLong());
    f[cVenciment] = FormataDataCurta(venciment);
    f[cRemesa] = remesa;
    f[cIban] = Text(r.value("R_IBAN_BCO"));
    f[cBic] = Text(r.value("R_BIC_BCO"));
    f[cImport] = MonedaAText(import);
    // The collected amount brings the row's agent and subaccount, and its pending amount.
    fNumVenedor = r.value("R_NUM_VEN").toInt();
    // Each row overwrites these two members, so after loading they hold the last row's values.
    // GravaReixaEn writes them into all rows of the set.
    fNumSubcompte = Text(r.value("R_SBC_CLI"));
    if (fVista == tvNormal) {
        // A partly collected receipt is closed with its difference and has nothing pending: 90 of
        // 100 shows 0, while 0 of 100 shows 100.
        f[fCol_MANImportPendent] =
            !cobrat.isZero() && cobrat != import ? QStringLiteral("0") : MonedaAText(import - cobrat);
    } else {
        // A running balance; applications count negative.
        const Money signat = EsAnticipAplicat(import) ? -cobrat : cobrat;
        // The first row starts the balance, so nothing is carried over from a set loaded before.
        parPendentAnterior = fElement == 0 ? signat : parPendentAnterior + signat;
        f[fCol_MANImportPendent] = MonedaAText(parPendentAnterior);
    }
    ++fElement;
    f[cCobrat] = MonedaAText(cobrat);
    // A payment date shows only when it differs from the due date; day 1 is the zero date in
    // a cell that accepts it (remittance codes whose last two characters are not "00").
    const QDate abonament = r.value("R_FECH_ABO").toDate();
    // ValidaCella accepts a typed zero date under the same rule, and GravaReixaEn turns the cell
    // back into day 1, so the mark survives loading and saving.
    const bool admetZero = remesa.mid(2, 2) != QLatin1String("00");
    if (admetZero && abonament == DataU())
        f[cDataAbonament] = DataZeroText;
    else if (abonament.isValid() && abonament != DataZero() && abonament != venciment)
        f[cDataAbonament] = FormataDataCurta(abonament);
    // A cash advance carries no risk, so its risk date is not shown even when one is stored.
    if (!(fVista == tvAnticips && remesa.startsWith(QLatin1String("00"))))
        f[cDataRisc] = FormataDataCurta(r.value("R_FECH_RGO").toDate());
    if (fVista == tvNormal)
        f[cImpagat] = Text(r.value("R_IMPAGADO"));
    f[cStatus] = QString::number(r.value("R_STATUS").toInt());
    f[cUsuari] = Text(r.value("R_USUARIO"));
}

bool tKDCBMC_B::Moure(tKDCBMCMoviment parMoviment, tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa,
                      bool parCarrega)
{
    // LlegeixFila recognises the first row by this counter and starts the running balance there.
    fElement = 0;
    // A series is one character: a longer text matches no receipt.
    if (parCap.Serie.trimmed().size() > 1)
        return false;
    const QString llista = DonaCampCodi(fOrdre);
    QString sql;
    QVariantMap params;
    // The work is done in two steps: this query finds one key, and the next reads all rows that
    // share it. A condition on the neighbouring key alone could not tell how many lines belong to
    // it.
    ConstrueixConsulta(parMoviment, parCap, llista, sql, params);
    tKDOperacioBD op(nullptr);
    const QList<QVariantMap> claus = op.Files(sql, params);
    if (claus.isEmpty()) {
        op.Confirma();
        return false;
    }
    // The whole receipt set of the key found.
    const QStringList camps = CampsClau(llista);
    QStringList cond;
    QVariantMap p;
    for (int i = 0; i < camps.size(); ++i) {
        // The names k0, k1 and so on pair each key column with the value just found, so the set is
        // selected by the values stored in the table and not by the typed header.
        cond << u'(' + camps[i] + QStringLiteral("=:k") + QString::number(i) + u')';
        p.insert(QStringLiteral("k") + QString::number(i), claus.first().value(camps[i].toUpper()));
    }
    const QList<QVariantMap> files = op.Files(QStringLiteral("SELECT * FROM ") + DonaTaulaRebutsVenda() +
                                                  QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND ")) +
                                                  QStringLiteral(" ORDER BY R_LINEA"),
                                              p);
    op.Confirma();
    if (files.isEmpty())
        return false;
    // With parCarrega false the call only tells whether such a set exists; header and grid keep
    // their contents.
    if (!parCarrega)
        return true;
    const QVariantMap& primer = files.first();
    parCap.Client = QString::number(primer.value("R_NUM_CLI").toInt());
    parCap.NomClient = Text(primer.value("R_NOM_CLI"));
    parCap.Serie = Text(primer.value("R_SERIE"));
    parCap.Numero = QString::number(primer.value("R_NUM_FAC").toInt());
    parCap.Data = FormataDataCurta(primer.value("R_FECH_FAC").toDate());
    parCap.Total = MonedaAText(VariantAMoneda(primer.value("R_TOT_FAC")));
    parCap.FormaPagament = Text(primer.value("R_FOR_PAGO"));
    parCap.DiaPagamentA = QString::number(primer.value("R_DIAPAGOA").toInt());
    parCap.DiaPagamentB = QString::number(primer.value("R_DIAPAGOB").toInt());
    // Advances are stored with series "*", number 0 and the zero date. These fillers are kept out
    // of the header, and GravaReixaEn puts them back when saving.
    if (fVista == tvAnticips) {
        parCap.Serie.clear();
        parCap.Numero.clear();
        parCap.Total.clear();
        parCap.Data.clear();
        parCap.FormaPagament.clear();
        parCap.DiaPagamentA.clear();
        parCap.DiaPagamentB.clear();
    }
    parReixa.clear();
    Money pendent;
    for (const QVariantMap& r : files) {
        tKDCBMCFila f;
        LlegeixFila(r, f, pendent);
        parReixa << f;
    }
    // States are computed only here, once the rows are complete, since LlegeixFila leaves that
    // column blank.
    RecalculaEstatIPendent(parReixa);
    return true;
}

void tKDCBMC_B::RecalculaEstatIPendent(tKDCBMCReixa& parReixa) const
{
    // Works from the cell texts alone, so it can also be run on an edited grid. In the advances
    // view an advance of 100 followed by an application of 30 gives the balances 100 and 70.
    Money anterior;
    for (int i = 0; i < parReixa.size(); ++i) {
        tKDCBMCFila& f = parReixa[i];
        const Money import = Mon(f[cImport]);
        const Money cobrat = Mon(f[cCobrat]);
        if (fVista == tvAnticips) {
            f[cEstat] = EstatRebutAnticip(f[cRemesa], import, cobrat, f[cVenciment], f[cDataRisc]);
            const Money signat = EsAnticipAplicat(import) ? -cobrat : cobrat;
            anterior = i == 0 ? signat : anterior + signat;
            f[fCol_MANImportPendent] = MonedaAText(anterior);
        } else {
            f[cEstat] = EstatRebutCobrament(cobrat, import, f[cVenciment], f[cDataRisc]);
            f[fCol_MANImportPendent] =
                !cobrat.isZero() && cobrat != import ? QStringLiteral("0") : MonedaAText(import - cobrat);
        }
    }
}

// --- Saving ------------------------------------------------------------------------------------

bool tKDCBMC_B::GravaReixa(tKDCBMCCapcalera& parCap, const tKDCBMCReixa& parReixa, bool parEsborrarAbans,
                           QString& parError)
{
    try {
        // The transaction is confirmed only after everything has been written. On a refusal or an
        // exception op goes out of scope unconfirmed and its work is rolled back.
        tKDOperacioBD op(nullptr);
        if (!GravaReixaEn(op, parCap, parReixa, parEsborrarAbans, parError))
            return false;
        op.Confirma();
        return true;
    } catch (const std::exception& e) {
        parError = QString::fromUtf8(e.what());
        return false;
    }
}

bool tKDCBMC_B::GravaReixaEn(tKDOperacioBD& op, tKDCBMCCapcalera& parCap, const tKDCBMCReixa& parReixa,
                             bool parEsborrarAbans, QString& parError)
{
    const QString taula = DonaTaulaRebutsVenda();
    const bool anticips = fVista == tvAnticips;
    // The series is replaced in the caller's header for the duration of the save and cleared again
    // on the normal ways out. An exception leaves it at "*", which is one reason GravaRebuts
    // passes a copy.
    if (anticips) {
        parCap.Serie = QStringLiteral("*");
        parCap.FormaPagament.clear();
        parCap.DiaPagamentA.clear();
        parCap.DiaPagamentB.clear();
    }
    const int client = TextAEnter(parCap.Client.trimmed());
    const int numero = anticips ? 0 : TextAEnter(parCap.Numero.trimmed());
    const QDate data = anticips ? DataZero() : DataCella(parCap.Data);
    // A receipt set needs a series, and either a valid date or, for advances, a customer. On
    // refusal parError carries the name of the key field and nothing has been written.
    if (parCap.Serie.trimmed().isEmpty() || (!anticips && !data.isValid()) || (anticips && client <= 0)) {
        parError = QStringLiteral("R_SERIE");
        if (anticips)
            parCap.Serie.clear();
        return false;
    }
    if (parEsborrarAbans) {
        // The stored rows of the key of the search order, every value bound.
        QStringList cond;
        QVariantMap p;
        for (const QString& camp : CampsClau(DonaCampCodi(anticips ? toc_ClientAnticips : fOrdre))) {
            cond << u'(' + camp + QStringLiteral("=:") + camp + u')';
            if (camp == QLatin1String("R_NUM_CLI"))
                p.insert(camp, client);
            else if (camp == QLatin1String("R_SERIE"))
                p.insert(camp, parCap.Serie.trimmed());
            else if (camp == QLatin1String("R_NUM_FAC"))
                p.insert(camp, numero);
            else if (camp == QLatin1String("R_FECH_FAC"))
                p.insert(camp, data);
        }
        op.Executa(QStringLiteral("DELETE FROM ") + taula + QStringLiteral(" WHERE ") +
                       cond.join(QStringLiteral(" AND ")),
                   p);
    }
    int maxLinia = 0;
    for (const tKDCBMCFila& f : parReixa)
        maxLinia = std::max(maxLinia, TextAEnter(f[cLinia]));
    QStringList noms = kCamps.split(u',');
    QStringList params;
    for (const QString& n : noms)
        params << u':' + n;
    const QString insert = QStringLiteral("INSERT INTO ") + taula + QStringLiteral(" (") + kCamps +
                           QStringLiteral(") VALUES (") + params.join(u',') + u')';
    for (const tKDCBMCFila& f : parReixa) {
        int linia = TextAEnter(f[cLinia]);
        if (linia <= 0)
            linia = ++maxLinia;
        const QDate venciment = DataCella(f[cVenciment]);
        // Three cases are kept apart: the zero date text is stored as day 1, a readable date as
        // itself, and anything else as null.
        QVariant abonament;
        if (f[cDataAbonament].trimmed() == DataZeroText)
            abonament = DataU();
        else
            abonament = DataONull(DataCella(f[cDataAbonament]));
        QVariantMap v;
        v.insert("R_SERIE", parCap.Serie.trimmed());
        v.insert("R_NUM_FAC", numero);
        v.insert("R_FECH_FAC", data);
        v.insert("R_LINEA", linia);
        v.insert("R_NUM_CLI", client);
        v.insert("R_NOM_CLI", parCap.NomClient.left(30));
        v.insert("R_SBC_CLI", Subcompte(fNumSubcompte));
        v.insert("R_FOR_PAGO", parCap.FormaPagament.trimmed().left(7));
        v.insert("R_DIAPAGOA", TextAEnter(parCap.DiaPagamentA));
        v.insert("R_DIAPAGOB", TextAEnter(parCap.DiaPagamentB));
        v.insert("R_IBAN_BCO", f[cIban].trimmed().left(34));
        v.insert("R_BIC_BCO", f[cBic].trimmed().left(11));
        v.insert("R_REM_BCO", f[cRemesa].trimmed().left(4));
        // A row without a readable due date is stored with the working date, so the column is not
        // left null.
        v.insert("R_VEN_REC", venciment.isValid() ? venciment : DataTreball());
        v.insert("R_FECH_ABO", abonament);
        v.insert("R_IMPAGADO", MarcaImpagat(f[cImpagat]) ? QStringLiteral("S") : QStringLiteral("N"));
        v.insert("R_TOT_FAC", M(Mon(parCap.Total)));
        v.insert("R_IMP_REC", M(Mon(f[cImport])));
        v.insert("R_IMP_COB", M(Mon(f[cCobrat])));
        v.insert("R_FECH_RGO", DataONull(DataCella(f[cDataRisc])));
        // A negative agent stands for none and is stored as null; 0 is stored as it is.
        v.insert("R_NUM_VEN", fNumVenedor >= 0 ? QVariant(fNumVenedor) : QVariant());
        // Only the text "0" is stored as 0. A blank status, as left in the rows that a split or an
        // unpaid receipt creates, becomes 1.
        v.insert("R_STATUS", f[cStatus].trimmed() == QLatin1String("0") ? 0 : 1);
        v.insert("R_USUARIO", f[cUsuari].trimmed().left(10));
        op.Executa(insert, v);
    }
    // The hook runs inside the open transaction, after the rows and before the invoice and risk
    // updates, so what it does through this transaction is confirmed or undone together with them.
    if (OnDespresInsercio)
        OnDespresInsercio(op.Transaccio());
    if (anticips)
        parCap.Serie.clear();
    // The pending amount is written as a total, while the unpaid amount is added to what the
    // invoice already has. Passing a total for the second would count it again at each save.
    if (fScriptParametres.contains(QStringLiteral("pFRA_SERIE")))
        op.Executa(QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = :pFRA_PEN_COBR, F_IMP_IMPA = F_IMP_IMPA + "
                                  ":pFRA_IMP_IMPA WHERE (F_CANAL = 'C') AND (F_SERIE = :pFRA_SERIE) AND "
                                  "(F_NUM_FAC = :pFRA_NUM_FAC)"),
                   {{"pFRA_PEN_COBR", fScriptParametres.value("pFRA_PEN_COBR")},
                    {"pFRA_IMP_IMPA", fScriptParametres.value("pFRA_IMP_IMPA")},
                    {"pFRA_SERIE", fScriptParametres.value("pFRA_SERIE")},
                    {"pFRA_NUM_FAC", fScriptParametres.value("pFRA_NUM_FAC")}});
    if (fScriptParametres.contains(QStringLiteral("pCLI_NUMERO")))
        op.Executa(DonaSQLRiscClient(), {{"pCLI_RIESGO", fScriptParametres.value("pCLI_RIESGO")},
                                         {"pCLI_IMPAGADO", fScriptParametres.value("pCLI_IMPAGADO")},
                                         {"pCLI_NUMERO", fScriptParametres.value("pCLI_NUMERO")}});
    return true;
}

void tKDCBMC_B::AcumulaMitjaCobrament(QStringList& parLlista, const QString& parBanc, Money parImport)
{
    QString codi;
    // Zero amounts add nothing, and codes without a means of collection have no entry to go to.
    if (parImport.isZero() || !DonaCodiMitjaCobramentRemesa(parBanc, codi))
        return;
    // An entry is text: two characters of the remittance code, two of the means code padded with
    // blanks, and the amount from position 4. Adding 25 to an entry of 50 under the same four
    // characters leaves one entry of 75.
    const QString clau = parBanc.left(2) + codi.left(2).leftJustified(2, u' ');
    for (QString& e : parLlista)
        if (e.startsWith(clau)) {
            e = clau + MonedaATextAmbPunt(TextAMonedaAmbPunt(e.mid(4)) + parImport);
            // Sorting moves the entries, so the loop must be left at once. The sorted list has the
            // same order whatever the sequence of rows.
            parLlista.sort();
            return;
        }
    parLlista << clau + MonedaATextAmbPunt(parImport);
    parLlista.sort();
}

tKDCBMCCarrega tKDCBMC_B::CarregaRebut(const tKDCBMCCapcalera& parCap, const tKDCBMCReixa& parReixa,
                                       tKDCBMCReferencies& parRefs) const
{
    tKDCBMCCarrega c;
    // The figures start from zero at each load. They describe the stored rows and are what the
    // next GravaRebutsEn subtracts, so both must count rows by the same rules.
    parRefs = tKDCBMCReferencies();
    const bool caixa = ProducteAmbCaixa();
    if (fVista == tvAnticips) {
        const QDate avui = DataTreball();
        for (const tKDCBMCFila& f : parReixa) {
            const Money import = Mon(f[cImport]);
            const Money cobrat = Mon(f[cCobrat]);
            if (f[cDataRisc].trimmed().isEmpty()) {
                // Only rows without a risk date count. An advance adds its collected amount and an
                // application takes it away, unless its payment date is still ahead: 100 received
                // and 30 applied give 70.
                if (!import.isZero())
                    parRefs.RiscInicial = R2(parRefs.RiscInicial + cobrat);
                else if (!(DataCella(f[cDataAbonament]).isValid() && DataCella(f[cDataAbonament]) > avui))
                    parRefs.RiscInicial = R2(parRefs.RiscInicial - cobrat);
            }
            if (caixa && f[cRemesa].startsWith(QLatin1String("00")) && !import.isZero())
                AcumulaMitjaCobrament(parRefs.MediCobroCobrat, QStringLiteral("00"), cobrat);
        }
        return c;
    }
    const int numero = TextAEnter(parCap.Numero.trimmed());
    c.RebutsActualitzables = numero > 0;
    // The proposal the invoice's payment terms give.
    QVariantMap fac;
    int bancReferencia = -1;
    QDate primerVenciment, segonVenciment;
    Money totalFactura;
    if (numero > 0) {
        fac = ConsultaFraPerSerieiFacturaiData(parCap.Serie.trimmed(), numero, DataCella(parCap.Data));
        if (!fac.isEmpty()) {
            // Dividing by 100 keeps the first two digits of a four-digit code, 1234 giving 12,
            // which is what the rows are compared by below.
            bancReferencia = fac.value("F_REM_BCO").toInt() / 100;
            QString forma = Text(fac.value("F_FOR_PAGO"));
            if (forma.isEmpty())
                forma = QStringLiteral("0000000");
            totalFactura = VariantAMoneda(fac.value("F_TOTAL"));
            QStringList imports, dates;
            CalculaVencimentsFormaPagament(forma, fac.value("F_DIAPAGOA").toInt(), fac.value("F_DIAPAGOB").toInt(),
                                           totalFactura, Money(), fac.value("F_FECH_FAC").toDate(), QDate(),
                                           fac.value("C_FINI_VAC").toDate(), fac.value("C_FFIN_VAC").toDate(),
                                           imports, dates);
            // The proposed dates arrive as day/month/year text. Anything that does not have three
            // parts becomes a null date.
            const auto llegeix = [](const QString& t) {
                const QStringList p = t.split(u'/');
                return p.size() == 3 ? QDate(p[2].toInt(), p[1].toInt(), p[0].toInt()) : QDate();
            };
            if (!dates.isEmpty())
                primerVenciment = llegeix(dates.at(0));
            if (dates.size() > 1)
                segonVenciment = llegeix(dates.at(1));
        }
    }
    Money suma;
    tEscaneigImpagat imp;
    int bancFila0 = -1;
    QDate vencFila0, vencFila1;
    int noBuides = 0;
    bool bancsDiferents = false;
    for (int i = 0; i < parReixa.size(); ++i) {
        const tKDCBMCFila& f = parReixa[i];
        const Money import = Mon(f[cImport]);
        const Money cobrat = Mon(f[cCobrat]);
        const QString remesa = f[cRemesa].trimmed();
        if (!f[cVenciment].trimmed().isEmpty())
            ++noBuides;
        suma = R2(suma + import);
        // In the receipts view an uncollected receipt is at risk for its amount. A collected one
        // counts its collected amount only while it has a risk date or is settled under "AAAA". An
        // open 100 and a collected 50 with a risk date give 150.
        if (!cobrat.isZero()) {
            if (!f[cDataRisc].trimmed().isEmpty() || remesa == QLatin1String("AAAA"))
                parRefs.RiscInicial = R2(parRefs.RiscInicial + cobrat);
        } else {
            parRefs.RiscInicial = R2(parRefs.RiscInicial + import);
        }
        if (remesa.startsWith(QLatin1String("AA")))
            parRefs.ImportSaldatAmbAnticipsInicial = R2(parRefs.ImportSaldatAmbAnticipsInicial + cobrat);
        // The scan is fed with all rows in grid order, the ordinary ones included, because it
        // recognises an unpaid movement by the row before it.
        imp.Fila(cobrat, import, MarcaImpagat(f[cImpagat]));
        const int banc = TextAEnter(remesa.left(2));
        if (i == 0) {
            bancFila0 = banc;
            vencFila0 = DataCella(f[cVenciment]);
            c.BancRebuts = banc;
        } else if (i == 1) {
            vencFila1 = DataCella(f[cVenciment]);
        }
        // Once something is collected, or the rows have different banks, rebuilding is not
        // offered. The division is between whole numbers, so a collected 0.99 counts as 0 here and
        // 1.00 does not.
        if ((cobrat.units() / Money::Scale) != 0 || banc != bancFila0)
            c.RebutsActualitzables = false;
        if (banc != bancFila0)
            bancsDiferents = true;
        if (caixa)
            AcumulaMitjaCobrament(parRefs.MediCobroCobrat, remesa.left(2), cobrat);
    }
    parRefs.ImpagatInicial = imp.U;
    // Without an invoice there is nothing to compare bank and first due date with, so the first
    // row serves as its own reference and those two tests find no difference.
    if (fac.isEmpty()) {
        bancReferencia = bancFila0;
        primerVenciment = vencFila0;
    }
    // When the payment terms give no second date, the second row's own date is used, so the date
    // test below does not report a difference for it.
    if (!segonVenciment.isValid())
        segonVenciment = vencFila1;
    if (c.RebutsActualitzables) {
        // Offered only when the receipts no longer match the invoice.
        // "00" instalments, cash and an empty form are one receipt.
        const int terminis = std::max(1, TextAEnter(Text(fac.value("F_FOR_PAGO")).left(2)));
        // The first two digits of the payment form give the number of receipts expected, at least
        // 1. A form beginning "03" matches only three rows with a due date.
        const bool quadra = terminis == noBuides;
        c.RebutsActualitzables = totalFactura != suma || !quadra || bancsDiferents ||
                                 bancReferencia != bancFila0 || vencFila0 != primerVenciment ||
                                 (parReixa.size() > 1 && vencFila1 != segonVenciment);
    }
    return c;
}


bool tKDCBMC_B::GravaRebuts(tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa, tKDCBMCReferencies& parRefs,
                            bool parCreant, QString& parError)
{
    // The save works on copies, which reach the caller only after the confirmation. After a
    // failure the window still has the header, grid and reference figures it had before.
    tKDCBMCCapcalera cap = parCap;
    tKDCBMCReixa reixa = parReixa;
    tKDCBMCReferencies refs = parRefs;
    try {
        const QVariantMap factura =
            fVista == tvNormal ? ConsultaFraPerSerieiFactura(cap.Serie.trimmed(), TextAEnter(cap.Numero)) : QVariantMap();
        // Left empty on purpose: GravaRebutsEn opens the transaction itself once its lookups are
        // done. The invoice is looked up here, before that, for the same reason.
        std::unique_ptr<tKDOperacioBD> op;
        GravaRebutsEn(op, cap, reixa, refs, parCreant, factura);
        op->Confirma();
    } catch (const std::exception& e) {
        parError = QString::fromUtf8(e.what());
        // An exception without text still has to give a message the caller can show.
        if (parError.isEmpty())
            parError = QStringLiteral("Error");
        return false;
    }
    parCap = cap;
    parReixa = reixa;
    parRefs = refs;
    return true;
}

void tKDCBMC_B::GravaRebutsEn(std::unique_ptr<tKDOperacioBD>& parOp, tKDCBMCCapcalera& cap, tKDCBMCReixa& reixa,
                              tKDCBMCReferencies& refs, bool parCreant, const QVariantMap& factura)
{
    const bool anticips = fVista == tvAnticips;
    const bool caixa = ProducteAmbCaixa();
    const QDate avui = DataTreball();
    const int client = TextAEnter(cap.Client.trimmed());
    const int numero = TextAEnter(cap.Numero.trimmed());
    // U is the unpaid amount, P the uncollected amount of the invoice and R the risk of the edited
    // rows; U and R are later compared with the loaded figures.
    Money U, P, R;
    tEscaneigImpagat imp;
    // The list starts with what the loaded rows had collected by each means. Subtracting the
    // edited rows below leaves old less new for each of them.
    QStringList mitjans = refs.MediCobroCobrat;
    // Rows without a due date are not saved, and so count in none of the figures either.
    for (qsizetype i = reixa.size() - 1; i >= 0; --i)
        if (reixa[i][cVenciment].trimmed().isEmpty())
            reixa.removeAt(i);
    for (tKDCBMCFila& f : reixa) {
        // A payment date equal to the due date is stored as blank, which is also how LlegeixFila
        // shows it.
        if (!f[cDataAbonament].trimmed().isEmpty() && f[cDataAbonament] == f[cVenciment])
            f[cDataAbonament].clear();
        const Money import = Mon(f[cImport]);
        const Money cobrat = Mon(f[cCobrat]);
        imp.Fila(cobrat, import, MarcaImpagat(f[cImpagat]));
        if (!anticips && cobrat.isZero())
            P = R2(P + import);
        // A risk date that has come is cleared before R is summed. A collected row thereby leaves
        // the customer's risk in this save, and ActualitzaRiscRebuts will not find it and release
        // it a second time.
        const QDate risc = DataCella(f[cDataRisc]);
        if (risc.isValid() && risc <= avui)
            f[cDataRisc].clear();
        if (anticips) {
            if (f[cDataRisc].trimmed().isEmpty()) {
                // The same rule as in CarregaRebut, so that an unchanged grid gives a difference
                // of 0, apart from dates that have passed since loading.
                if (!import.isZero())
                    R = R2(R + cobrat);
                else if (!(DataCella(f[cDataAbonament]).isValid() && DataCella(f[cDataAbonament]) > avui))
                    R = R2(R - cobrat);
            }
        } else if (!cobrat.isZero()) {
            if (!f[cDataRisc].trimmed().isEmpty() || f[cRemesa].trimmed() == QLatin1String("AAAA"))
                R = R2(R + cobrat);
        } else {
            R = R2(R + import);
        }
        if (caixa && (!anticips || (f[cRemesa].startsWith(QLatin1String("00")) && !import.isZero())))
            AcumulaMitjaCobrament(mitjans, anticips ? QStringLiteral("00") : f[cRemesa].trimmed().left(2), -cobrat);
    }
    U = imp.U;
    // The invoice's own date replaces the header's, because the date is part of the key under
    // which the receipts are stored and later found.
    if (!factura.isEmpty())
        cap.Data = FormataDataCurta(factura.value("F_FECH_FAC").toDate());
    // New receipts without invoice take the customer's agent and subaccount.
    QVariantMap dadesClient;
    if (client > 0 && (factura.isEmpty() || parCreant))
        dadesClient = ConsultaClient(client);
    // When existing receipts are saved, the agent and subaccount read by LlegeixFila stay in
    // force. Only new receipts without an invoice take the customer's, together with the payment
    // terms in the receipts view.
    if (parCreant && factura.isEmpty() && !dadesClient.isEmpty()) {
        fNumVenedor = dadesClient.value("C_NUM_VEN").toInt();
        fNumSubcompte = Text(dadesClient.value("C_SUBCTA"));
        if (!anticips) {
            cap.FormaPagament = Text(dadesClient.value("C_FOR_PAGO"));
            cap.DiaPagamentA = QString::number(dadesClient.value("C_DIAPAGOA").toInt());
            cap.DiaPagamentB = QString::number(dadesClient.value("C_DIAPAGOB").toInt());
        }
    }
    // Settled with advances now.
    Money saldat;
    // Codes beginning "AA" mark the rows settled with advances, and their collected amounts add up
    // to what the invoice uses of the customer's balance.
    for (const tKDCBMCFila& f : reixa)
        if (f[cRemesa].trimmed().startsWith(QLatin1String("AA")))
            saldat = R2(saldat + Mon(f[cCobrat]));
    // The per-means list as it will describe the saved rows.
    QStringList mitjansDesats;
    // Kept apart from mitjans, which by now holds differences: this list holds the full amounts
    // and becomes the reference for the next save.
    if (caixa)
        for (const tKDCBMCFila& f : reixa) {
            const Money import = Mon(f[cImport]);
            if (!anticips)
                AcumulaMitjaCobrament(mitjansDesats, f[cRemesa].trimmed().left(2), Mon(f[cCobrat]));
            else if (f[cRemesa].startsWith(QLatin1String("00")) && !import.isZero())
                AcumulaMitjaCobrament(mitjansDesats, QStringLiteral("00"), Mon(f[cCobrat]));
        }

    // From here on everything is written in the one transaction (every read above ran before it:
    // an engine with one transaction per connection has no room for another).
    if (!parOp)
        parOp = std::make_unique<tKDOperacioBD>(nullptr);
    tKDOperacioBD& op = *parOp;
    if (caixa && !mitjans.isEmpty()) {
        const Money base = factura.isEmpty() ? Money()
                                             : VariantAMoneda(factura.value("F_B_IMPO1")) +
                                                   VariantAMoneda(factura.value("F_B_IMPO2")) +
                                                   VariantAMoneda(factura.value("F_B_IMPO3"));
        for (const QString& e : mitjans) {
            // The entry is old less new, so the movement takes the opposite sign. With 100 loaded
            // and 150 in the grid the entry is -50 and the movement 50. Means whose amount has not
            // changed stand at 0 and are skipped.
            const Money import = TextAMonedaAmbPunt(e.mid(4));
            if (import.isZero())
                continue;
            GravaMovimentCaixaDocument(CodiUsuari(), anticips ? QString() : cap.Serie.trimmed(),
                                       QString::number(numero), e.mid(2, 2), -import, base, Mon(cap.Total), client,
                                       &op.Transaccio());
        }
    }
    Money canviRisc = R2(R - refs.RiscInicial);
    Money canviImpagat = R2(U - refs.ImpagatInicial);
    // Advances work against the customer's risk. When the uncommitted advances grow from 100 to
    // 150, the risk must fall by 50, so the sign is turned.
    if (anticips) {
        canviRisc = -canviRisc;
        canviImpagat = -canviImpagat;
    }
    // Parameters of an earlier save must go first. GravaReixaEn acts on whatever it finds here,
    // and an advances save would otherwise update the invoice of the previous one.
    fScriptParametres.clear();
    if (!anticips)
        AssignacioParametresFactures(cap.Serie.trimmed(), numero, P, R2(U - refs.ImpagatInicial));
    AssignacioParametresRisc(client, canviRisc, canviImpagat);
    QString campError;
    // Rows that already existed are deleted before the insert; new ones have nothing to delete. A
    // refusal is turned into an exception so that the caller does not confirm the cash movements
    // already written.
    if (!GravaReixaEn(op, cap, reixa, !parCreant, campError))
        throw Exception(QStringLiteral("No se han podido grabar los recibos (") + campError + u')');
    const Money canviSaldat = R2(saldat - refs.ImportSaldatAmbAnticipsInicial);
    // The change only decides whether the settlement is written. What is passed on is the full
    // settled amount, so a removal of the last settled row passes 0.
    if (!anticips && !canviSaldat.isZero()) {
        QVariant venedor, subcompte;
        if (!factura.isEmpty()) {
            venedor = factura.value("F_NUM_VEN");
            subcompte = factura.value("F_SBC_CLPR");
        } else {
            venedor = dadesClient.value("C_NUM_VEN");
            subcompte = dadesClient.value("C_SUBCTA");
        }
        GravaBestretesFactura(eVenda, cap.Serie.trimmed(), numero, DataCella(cap.Data), client, saldat,
                              cap.NomClient, Text(subcompte), venedor.toInt(), false, &op.Transaccio());
    }
    // The saved grid becomes the new reference, so a second save without changes posts no
    // difference. The transaction is still open here, and confirming it is up to the caller.
    refs.ImpagatInicial = U;
    refs.RiscInicial = R;
    refs.ImportSaldatAmbAnticipsInicial = anticips ? Money() : saldat;
    refs.MediCobroCobrat = mitjansDesats;
}

bool tKDCBMC_B::RegeneraRebuts(tKDCBMCCapcalera& parCap, tKDCBMCReixa& parReixa, tKDCBMCReferencies& parRefs,
                               QString& parError)
{
    tKDCBMCCapcalera cap = parCap;
    tKDCBMCReixa buida;
    tKDCBMCReferencies refs = parRefs;
    // With no means in the list and no rows in the grid, the save below writes no cash movement
    // for the receipts it removes.
    refs.MediCobroCobrat.clear();
    const QString serie = cap.Serie.trimmed();
    const int numero = TextAEnter(cap.Numero.trimmed());
    try {
        const QVariantMap factura = ConsultaFraPerSerieiFactura(serie, numero);
        if (factura.isEmpty())
            throw Exception(DonaTextIdioma(41564));
        // Away with the stored receipts and their risk, then the receipts of the payment terms,
        // and the invoice's pending amount they give.
        std::unique_ptr<tKDOperacioBD> propia;
        // Saving an empty grid does the removal: the stored rows are deleted and, as U and R are
        // then 0, the loaded risk and unpaid amounts are taken back in full. The transaction comes
        // back open in propia and carries the next steps.
        GravaRebutsEn(propia, cap, buida, refs, false, factura);
        tKDOperacioBD& op = *propia;
        GeneraRebutsFactura(eVenda, serie, numero, VariantAMoneda(factura.value("F_TOTAL")), {}, {},
                            &op.Transaccio());
        // The empty save has set the invoice's pending amount to 0, so it is computed again from
        // the generated rows that have nothing collected. The sum is null when there are none,
        // which leaves the amount to VariantAMoneda.
        const QVariantList p = op.PrimeraFila(
            QStringLiteral("SELECT SUM(R_IMP_REC) FROM ") + DonaTaulaRebutsVenda() +
                QStringLiteral(" WHERE (R_SERIE=:s) AND (R_NUM_FAC=:n) AND (R_FECH_FAC=:d) AND (R_IMP_COB=0)"),
            {{"s", serie}, {"n", numero}, {"d", factura.value("F_FECH_FAC")}});
        op.Executa(QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = :p WHERE (F_CANAL = 'C') AND (F_SERIE = :s) AND "
                                  "(F_NUM_FAC = :n)"),
                   {{"p", M(p.isEmpty() ? Money() : VariantAMoneda(p.value(0)))}, {"s", serie}, {"n", numero}});
        op.Confirma();
    } catch (const std::exception& e) {
        parError = QString::fromUtf8(e.what());
        return false;
    }
    // Show what was stored.
    const tKDREVOrdreCerca ordre = fOrdre;
    // The search must go by series, number and date to find the new rows, whatever order the
    // window uses. The window's order is put back right after.
    fOrdre = toc_SerieNumeroDataFactura;
    tKDCBMCReixa reixa;
    const bool trobat = Moure(tKDCBMCMoviment::IniciBusca, cap, reixa);
    fOrdre = ordre;
    parCap = cap;
    parReixa = trobat ? reixa : tKDCBMCReixa();
    // Only the reference figures are wanted from this call, so that the next save compares with
    // the regenerated rows and not with the old ones.
    CarregaRebut(parCap, parReixa, parRefs);
    return true;
}

// --- Risk release ------------------------------------------------------------------------------

int tKDCBMC_B::ActualitzaRiscRebuts(dal::Connection* parConnexio)
{
    // A caller on another thread can bring its own connection; otherwise the main thread's company
    // connection is used.
    dal::Connection& con = parConnexio ? *parConnexio : GLOB().ThreadPrincipal->ConnexioEmpresa();
    const QString taula = DonaTaulaRebutsVenda();
    const QDate avui = DataTreball();
    // What each due receipt gives back to its customer's risk: an invoice's receipt its amount;
    // an advance received its collected amount; an applied advance (amount 0) raises the risk by
    // what it collected once its payment date has come.
    const QString risc = QStringLiteral(
        "CASE WHEN TRIM(R_SERIE) <> '*' THEN -R_IMP_REC "
        "WHEN R_IMP_COB <> 0 AND R_IMP_REC <> 0 THEN -R_IMP_COB "
        "WHEN R_IMP_COB <> 0 AND COALESCE(R_IMP_REC, 0) = 0 AND R_FECH_ABO <= :pDATA THEN R_IMP_COB "
        "ELSE 0 END");
    // The risk by customer and the release are two statements over the same condition: a receipt
    // whose risk date another workstation changes between them makes the counts differ, and the
    // run starts again.
    for (int intent = 1;; ++intent) {
        // Read committed, waiting for a locked row without limit.
        tKDOperacioBD op(&con, nullptr, 0);
        QList<tKDFilaClau> clients;
        qint64 vencuts = 0;
        {
            // The block ends the query before the updates run on the same connection and
            // transaction.
            dal::StatementReuse reutilitza(con);
            dal::Query q(con,
                         QStringLiteral("SELECT R_NUM_CLI, COUNT(*), SUM(") + risc + QStringLiteral(") FROM ") + taula +
                             QStringLiteral(" WHERE R_FECH_RGO<=:pDATA GROUP BY R_NUM_CLI"),
                         &op.Transaccio());
            q.SetParam(QStringLiteral("pDATA"), avui);
            if (!q.Open())
                LlencaErrorBD(q.SQL(), q.LastError());
            for (; !q.Eof(); q.Next()) {
                // All due receipts are counted, also those of customers whose sum is 0, because
                // the update further down touches them too and the two counts must agree.
                vencuts += q.Value(1).toLongLong();
                const Money m = VariantAMoneda(q.Value(2));
                if (!m.isZero())
                    clients << tKDFilaClau{{q.Value(0)}, {M(m)}};
            }
            if (q.LastError().isError())
                LlencaErrorBD(q.SQL(), q.LastError());
        }
        if (vencuts == 0) {
            op.Confirma();
            return 0;
        }
        // Adds each customer's sum to the stored risk. A due receipt of 100 and an applied advance
        // of 30 whose payment date has come give -70.
        ExecutaPerClaus(op, QStringLiteral("UPDATE KDCLI"),
                        {{QStringLiteral("C_RIESGO"), QStringLiteral("C_RIESGO + %1"), tKDTipusValor::Import}}, QString(),
                        QString(), {QStringLiteral("C_NUMERO")}, {}, clients);
        op.Executa(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET R_FECH_RGO=NULL WHERE R_FECH_RGO<=:pDATA"),
                   {{QStringLiteral("pDATA"), avui}});
        // Clearing the date makes a receipt drop out of later runs. A different number of rows
        // means the sums posted above no longer fit what was cleared, so the attempt is dropped;
        // the fifth one gives up with an exception.
        if (op.FilesAfectades() != vencuts) {
            if (intent >= 5)
                throw Exception(QStringLiteral("Los recibos han cambiado mientras se liberaba el riesgo."));
            continue;  // rolled back when op goes
        }
        op.Confirma();
        // The answer is the number of lots, rounded up: one receipt more than a full lot counts as
        // two lots.
        return int((vencuts + MidaLotRisc - 1) / MidaLotRisc);
    }
}

// --- Lookups -----------------------------------------------------------------------------------

QVariantMap tKDCBMC_B::PrimeraFila(const QString& parSQL, const QVariantMap& parParametres) const
{
    // Opens and confirms a transaction of its own for each lookup, so the Consulta methods built
    // on it belong before a write transaction and not inside one. No row gives an empty map, which
    // callers test with isEmpty().
    tKDOperacioBD op(nullptr);
    const QList<QVariantMap> files = op.Files(parSQL, parParametres);
    op.Confirma();
    return files.isEmpty() ? QVariantMap() : files.first();
}

QVariantMap tKDCBMC_B::ConsultaClient(int parClient) const
{
    return PrimeraFila(QStringLiteral("SELECT C_EMPRESA, C_SER_FAC, C_SUBCTA, C_NUM_VEN, C_FOR_PAGO, C_DIAPAGOA, "
                                      "C_DIAPAGOB, C_IBAN_BCO, C_BIC_BCO, C_IDIOMA FROM KDCLI WHERE C_NUMERO = :pCLIENT"),
                       {{"pCLIENT", parClient}});
}

namespace {
// The %1 takes the agent and subaccount columns, which differ between the two invoice lookups. The
// text ends in its WHERE, so a caller can add a further condition with AND.
const QString kSqlFactura = QStringLiteral(
    "SELECT F_NUM_CLI, F_NOM_CLPR, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_TOTAL, F_FOR_PAGO, F_DIAPAGOA, F_DIAPAGOB, "
    "F_REM_BCO, F_B_IMPO1, F_B_IMPO2, F_B_IMPO3, %1, C_FINI_VAC, C_FFIN_VAC FROM KDFAC LEFT JOIN KDCLI ON "
    "(KDFAC.F_NUM_CLI = KDCLI.C_NUMERO) WHERE F_CANAL = :pCANAL AND F_SERIE = :pSERIE AND F_NUM_FAC = :pNUM_FAC");
}

QVariantMap tKDCBMC_B::ConsultaFraPerSerieiFactura(const QString& parSerie, int parNumero) const
{
    // A series is one character, so a longer text cannot match and is answered without asking the
    // database. The lookups below do the same.
    if (parSerie.size() > 1)
        return {};
    // An invoice without agent or subaccount takes the customer's. The aliases keep the column
    // names, so readers of the row need not know where the value came from.
    return PrimeraFila(
        kSqlFactura.arg(QStringLiteral("COALESCE(F_NUM_VEN,C_NUM_VEN) AS F_NUM_VEN, COALESCE(F_SBC_CLPR,C_SUBCTA) AS "
                                       "F_SBC_CLPR")),
        {{"pCANAL", QStringLiteral("C")}, {"pSERIE", parSerie}, {"pNUM_FAC", parNumero}});
}

QVariantMap tKDCBMC_B::ConsultaFraPerSerieiFacturaiData(const QString& parSerie, int parNumero,
                                                        const QDate& parData) const
{
    if (parSerie.size() > 1)
        return {};
    // Here agent and subaccount are the invoice's own, without the customer's as a substitute. An
    // invalid date is bound as null, and a comparison with null matches no row.
    return PrimeraFila(kSqlFactura.arg(QStringLiteral("F_NUM_VEN, F_SBC_CLPR")) +
                           QStringLiteral(" AND F_FECH_FAC = :pFECH_FAC"),
                       {{"pCANAL", QStringLiteral("C")},
                        {"pSERIE", parSerie},
                        {"pNUM_FAC", parNumero},
                        {"pFECH_FAC", DataONull(parData)}});
}

QVariantMap tKDCBMC_B::ConsultaSoftFraPerSerieiFactura(const QString& parSerie, int parNumero) const
{
    if (parSerie.size() > 1)
        return {};
    // Finds the invoice with this number or the next higher one: asked for 120 when 118 and 123
    // exist, it gives 123.
    return PrimeraFila(QStringLiteral("SELECT F_NUM_FAC, F_FECH_FAC FROM KDFAC WHERE F_CANAL = :pCANAL AND F_SERIE = "
                                      ":pSERIE AND F_NUM_FAC >= :pNUMERO ORDER BY F_NUM_FAC"),
                       {{"pCANAL", QStringLiteral("C")}, {"pSERIE", parSerie}, {"pNUMERO", parNumero}});
}

namespace {
QString SqlRebut(const QString& parCondicio)
{
    // The condition goes last, so callers can also put an ORDER BY into it. The left join keeps
    // receipts whose customer is no longer on file, with null holiday columns.
    return kCampsConsultaRebut + DonaTaulaRebutsVenda() +
           QStringLiteral(" LEFT JOIN KDCLI ON (R_NUM_CLI = KDCLI.C_NUMERO) WHERE ") + parCondicio;
}
}  // namespace

QVariantMap tKDCBMC_B::ConsultaRebutPerSerieiNumero(const QString& parSerie, int parNumero) const
{
    if (parSerie.size() > 1)
        return {};
    // When the number exists with several dates, the sort makes the earliest one the answer.
    return PrimeraFila(SqlRebut(QStringLiteral("R_SERIE = :pSERIE AND R_NUM_FAC = :pNUM_FAC ORDER BY R_FECH_FAC")),
                       {{"pSERIE", parSerie}, {"pNUM_FAC", parNumero}});
}

QVariantMap tKDCBMC_B::ConsultaRebutPerClientSerieiNumero(int parClient, const QString& parSerie, int parNumero) const
{
    if (parSerie.size() > 1)
        return {};
    return PrimeraFila(SqlRebut(QStringLiteral("R_NUM_CLI = :pNUMCLI AND R_SERIE = :pSERIE AND R_NUM_FAC = :pNUM_FAC "
                                               "ORDER BY R_FECH_FAC")),
                       {{"pNUMCLI", parClient}, {"pSERIE", parSerie}, {"pNUM_FAC", parNumero}});
}

QVariantMap tKDCBMC_B::ConsultaRebutPerSerieiNumeroiData(const QString& parSerie, int parNumero,
                                                         const QDate& parData) const
{
    if (parSerie.size() > 1)
        return {};
    // An invalid date is bound as null and finds nothing, so this lookup does not fall back to the
    // number alone.
    return PrimeraFila(SqlRebut(QStringLiteral("(R_SERIE = :pSERIE) AND (R_NUM_FAC = :pNUM_FAC) AND (R_FECH_FAC = "
                                               ":pFECH_FAC) ORDER BY R_NUM_FAC, R_FECH_FAC")),
                       {{"pSERIE", parSerie}, {"pNUM_FAC", parNumero}, {"pFECH_FAC", DataONull(parData)}});
}

QVariantMap tKDCBMC_B::ConsultaRebutsPerClientiSerieiFacturaiData(const QString& parSerie, int parNumero,
                                                                  const QDate& parData, int parClient) const
{
    if (parSerie.size() > 1)
        return {};
    return PrimeraFila(SqlRebut(QStringLiteral("(R_SERIE=:pR_SERIE) AND (R_NUM_FAC=:pR_NUM_FAC) AND "
                                               "(R_FECH_FAC=:pR_FECH_FAC) AND (R_NUM_CLI=:pR_NUM_CLI)")),
                       {{"pR_SERIE", parSerie},
                        {"pR_NUM_FAC", parNumero},
                        {"pR_FECH_FAC", DataONull(parData)},
                        {"pR_NUM_CLI", parClient}});
}

QVariantMap tKDCBMC_B::ConsultaRebutsAnysAnteriorperSerieiFacturaiAny(const QString& parSerie, int parNumero,
                                                                      const QDate& parData) const
{
    if (parSerie.size() > 1)
        return {};
    // The search covers the whole calendar year of the given date, first and last day included, or
    // the year of the working date when the date is invalid.
    const int any = parData.isValid() ? parData.year() : DataTreball().year();
    return PrimeraFila(SqlRebut(QStringLiteral("(R_SERIE=:pR_SERIE) AND (R_NUM_FAC=:pR_NUM_FAC) AND "
                                               "(R_FECH_FAC>=:pR_FECH_INI) AND (R_FECH_FAC<=:pR_FECH_FIN)")),
                       {{"pR_SERIE", parSerie},
                        {"pR_NUM_FAC", parNumero},
                        {"pR_FECH_INI", QDate(any, 1, 1)},
                        {"pR_FECH_FIN", QDate(any, 12, 31)}});
}

int tKDCBMC_B::IdiomaClient(int parClient) const
{
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    // The answer 0 means that no language of the customer's own applies: without a session, with
    // no customer, with the setting off or unreadable, or with a code outside 1 to 3.
    if (t == nullptr || parClient <= 0)
        return 0;
    QString idiomes;
    try {
        idiomes = t->ValorINI(QStringLiteral("I_IDIOMAS")).toString().trimmed().toUpper();
    } catch (const std::exception&) {
        return 0;
    }
    if (idiomes != QLatin1String("S"))
        return 0;
    // The customer is read only after the setting has allowed it, which spares a query per call
    // where languages are not in use.
    const int idioma = ConsultaClient(parClient).value(QStringLiteral("C_IDIOMA")).toInt();
    return idioma >= 1 && idioma <= 3 ? idioma : 0;
}

Money tKDCBMC_B::SaldoBestretes(int parClient) const { return DonaSaldoBestretes(eVenda, parClient, Money()); }

Money tKDCBMC_B::SaldoBestretesCorregit(int parClient, const tKDCBMCReixa& parReixa,
                                        const tKDCBMCReferencies& parRefs) const
{
    // The stored balance already reflects what the loaded rows had settled, so that amount is
    // added back and the grid's current one taken off. A balance of 200 with 50 settled at loading
    // and 80 now gives 170.
    Money ara;
    for (const tKDCBMCFila& f : parReixa)
        if (f[cRemesa].trimmed().startsWith(QLatin1String("AA")))
            ara += Mon(f[cCobrat]);
    return SaldoBestretes(parClient) + parRefs.ImportSaldatAmbAnticipsInicial - ara;
}
