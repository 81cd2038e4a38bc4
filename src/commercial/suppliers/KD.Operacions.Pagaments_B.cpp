/*
 * Reads the supplier receipts of KDREC into a header and a grid of text cells, and writes an
 * edited grid back. Moure finds one set of receipts by the current search order, fills header and
 * rows and has RecalculaEstatsiPendents work out the calculated columns; CarregaRebut then takes
 * the reference figures a later save relies on. GravaRebuts, EsborraRebuts and RegeneraRebuts go
 * through GravaRebutsEn, which replaces the stored rows and adjusts the invoice's pending amount,
 * the supplier's balance and the settled advances in one transaction. The view (fVista) decides
 * the key, the sign of the sums and the checks; fNumSubcompte is carried from the rows read to the
 * rows written. The look-ups at the end open an operation of their own, so a save runs the ones it
 * needs before its transaction starts.
 */
#include "KD.Operacions.Pagaments_B.h"

#include "KD.Defs.FormaPagament.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <memory>

using namespace kdpamp;
using enum tKDPAMPTipusVista;
using enum tKDRECOrdreCerca;

namespace {

// The working date: the user's date when the global object exists and holds a valid one, otherwise
// today's date.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
QVariant M(Money m) { return QVariant::fromValue(m); }
Money Mon(const QString& t) { return TextAMoneda(t); }
// The sums below are rounded through this after each addition, so that two totals can be compared
// for equality.
Money R2(Money m) { return ArrodoneixA2Decimals(m); }
// A blank or unreadable cell gives an invalid date instead of an exception; callers test isValid
// or pass the result through DataONull.
QDate DataCella(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return QDate();
    try {
        return DataDeText(s);
    } catch (const Exception&) {
        return QDate();
    }
}
// An invalid date is bound as NULL. In a comparison with "=" a NULL matches no row.
QVariant DataONull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// A number typed in a header editor; anything that is not a whole number is refused.
bool Enter(const QString& t, qint64& n)
{
    bool ok = false;
    // On text that is not a number n becomes 0. ConstrueixConsulta ignores the answer and counts
    // on that 0.
    n = t.trimmed().toLongLong(&ok);
    return ok;
}

// The INSERT of GravaRebutsEn is built from this list, with each name preceded by a colon as its
// parameter. A column added here needs its value inserted there under the same name.
const QString kCamps = QStringLiteral(
    "R_SERIE,R_NUM_FAC,R_FECH_FAC,R_LINEA,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_NUM_FCO,R_FECH_FCO,R_FOR_PAGO,R_DIAPAGOA,"
    "R_DIAPAGOB,R_IBAN_BCO,R_BIC_BCO,R_REM_BCO,R_VEN_REC,R_TOT_FAC,R_IMP_REC,R_IMP_PAG,R_STATUS,R_USUARIO");

// Ends in an open WHERE: the look-ups that use it append their condition and, where they need one,
// the order.
const QString kCampsRebut = QStringLiteral(
    "SELECT R_NUM_PRO, R_NOM_PRO, R_SERIE, R_NUM_FAC, R_FECH_FAC, R_NUM_FCO, R_FECH_FCO, R_SBC_PRO, R_FOR_PAGO, "
    "R_DIAPAGOA, R_DIAPAGOB, R_TOT_FAC FROM KDREC WHERE ");

// The columns that identify a set of receipts: the names before the first one marked with * or +.
// "R_NUM_PRO;R_SERIE;+R_LINEA" gives R_NUM_PRO and R_SERIE; the line number would single out one
// receipt of the set.
QStringList CampsClau(const QString& parLlista)
{
    QStringList camps;
    for (const QString& s : parLlista.split(u';', Qt::SkipEmptyParts)) {
        if (s.startsWith(u'*') || s.startsWith(u'+'))
            break;
        camps << s.trimmed();
    }
    return camps;
}

// The supplier's row is updated first in a save so that two saves on one supplier take turns;
// a locked row is tried again up to the receipts' limit.
void BloquejaProveidor(tKDOperacioBD& op, int parProveidor)
{
    // Setting the column to its own value changes no figure, but it holds the row until the
    // transaction ends.
    const QString sql = QStringLiteral("UPDATE KDPRO SET P_SALD_PEN = P_SALD_PEN WHERE P_NUMERO = :p");
    QElapsedTimer rellotge;
    rellotge.start();
    for (;;) {
        dal::DbError e;
        if (op.Intenta(sql, {{"p", parProveidor}}, e))
            return;
        // Only a lock is worth another try. Any other error, a transaction the engine has already
        // undone, or a wait past the limit goes up to the caller, which gives up the save.
        if (!EsBloqueigBD(e) || TransaccioDesfetaBD(e, op.Motor()) ||
            rellotge.elapsed() >= LimitsRebuts().MaxMilisegonsBloqueig)
            LlencaErrorBD(sql, e);
        QThread::msleep(100);
    }
}

}  // namespace

// The database names of the grid's columns. ESTADO and IMPORTE_PENDIENTE are missing from kCamps
// because they are not stored: RecalculaEstatsiPendents works them out from the amounts.
const QStringList& kdpamp::CampsColumnes()
{
    static const QStringList camps = {
        QStringLiteral("R_LINEA"),   QStringLiteral("R_VEN_REC"), QStringLiteral("R_REM_BCO"),
        QStringLiteral("R_IBAN_BCO"), QStringLiteral("R_BIC_BCO"), QStringLiteral("R_IMP_REC"),
        QStringLiteral("R_IMP_PAG"), QStringLiteral("ESTADO"),    QStringLiteral("R_STATUS"),
        QStringLiteral("IMPORTE_PENDIENTE"), QStringLiteral("R_USUARIO")};
    return camps;
}

// A row has to hold its full number of cells before one is assigned by column index, so new rows
// start from here.
tKDPAMPFila FilaBuidaPAMP()
{
    tKDPAMPFila f;
    for (int i = 0; i < NombreColumnes; ++i)
        f << QString();
    return f;
}

tKDPAMP_B::tKDPAMP_B() = default;
tKDPAMP_B::~tKDPAMP_B() = default;

// --- States ------------------------------------------------------------------------------------

int tKDPAMP_B::IdEstatPagament(Money parPagat, Money parImport)
{
    // Zero paid is tested first, so a receipt of 0 with 0 paid reads as unpaid. Any other
    // difference counts as partly paid, an excess included: 120 paid on 100 gives TextPagatEnPart.
    if (parPagat.isZero())
        return TextNoPagat;
    return parPagat != parImport ? TextPagatEnPart : TextPagat;
}

QString tKDPAMP_B::EstatRebutPagament(Money parImportPagat, Money parImportVenciment) const
{
    if (fVista != tvNormal)
        return QString();
    return DonaTextIdioma(IdEstatPagament(parImportPagat, parImportVenciment));
}

// The state of a row in the advances view. It stays blank without a remittance code and on an
// application row; a row whose two amounts agree is paid. Of the rest, codes starting with 00 stay
// blank and the others read as unpaid.
QString tKDPAMP_B::EstatRebutAnticip(const QString& parRemesa, Money parImportAcompte,
                                     Money parImportAplicatoCobrat) const
{
    if (fVista != tvAnticips || parRemesa.trimmed().isEmpty() || EsAnticipAplicat(parImportAcompte))
        return QString();
    if (parImportAplicatoCobrat == parImportAcompte)
        return DonaTextIdioma(TextPagat);
    return EsAnticipMetalic(parRemesa) ? QString() : DonaTextIdioma(TextNoPagat);
}

// The complement of EsAnticipMetalic within the advances view. An empty code also answers true
// here, so a caller that cares must test for it first, as EstatRebutAnticip does.
bool tKDPAMP_B::EsAnticipRemesat(const QString& parRemesa) const
{
    return fVista == tvAnticips && parRemesa.left(2) != QLatin1String("00");
}
bool tKDPAMP_B::EsAnticipMetalic(const QString& parRemesa) const
{
    return fVista == tvAnticips && parRemesa.left(2) == QLatin1String("00");
}
// In the advances view a receipt amount of 0 marks a row that uses up an advance; the amount used
// is in the paid column.
bool tKDPAMP_B::EsAnticipAplicat(Money parImportACompte) const
{
    return fVista == tvAnticips && parImportACompte.isZero();
}

// Fills the two calculated columns from the amount cells of the whole grid. In the advances view
// the second one is a running balance, so a change in one row alters the rows below it, and the
// order of the rows matters.
void tKDPAMP_B::RecalculaEstatsiPendents(tKDPAMPReixa& parReixa) const
{
    Money saldo;
    for (int i = 0; i < parReixa.size(); ++i) {
        tKDPAMPFila& f = parReixa[i];
        const Money import = Mon(f[cImport]);
        const Money pagat = Mon(f[cPagat]);
        if (fVista == tvAnticips) {
            f[cEstat] = EstatRebutAnticip(f[cRemesa], import, pagat);
            // Advances add and applications subtract: a row of 100 with 100 paid, followed by one
            // of 0 with 30 paid, shows 100 and then 70.
            saldo = R2(saldo + (EsAnticipAplicat(import) ? -pagat : pagat));
            f[fCol_MANImportPendent] = MonedaAText(saldo);
        } else {
            f[cEstat] = EstatRebutPagament(pagat, import);
            // A partly paid receipt shows 0 pending, in line with FiguraSaldo, which counts no
            // remainder for it. 100 with nothing paid shows 100; with 40 or with 100 paid it shows
            // 0.
            f[fCol_MANImportPendent] =
                !pagat.isZero() && pagat != import ? MonedaAText(Money()) : MonedaAText(import - pagat);
        }
    }
}

// --- Navigation --------------------------------------------------------------------------------

QString tKDPAMP_B::DonaCampCodi(tKDRECOrdreCerca parOrdre)
{
    // The names before the + form the key by which Moure loads the set, and they are also the
    // default sort order. The line number comes last and marked, because CampsClau stops there and
    // ConstrueixConsulta drops the last name.
    switch (parOrdre) {
    case toc_Proveidor:
    case toc_ProveidorSerieRecepcioDataRecepcio:
        return QStringLiteral("R_NUM_PRO;R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA");
    case toc_ProveidorFactura:
        return QStringLiteral("R_NUM_PRO;R_NUM_FCO;R_FECH_FCO;+R_LINEA");
    case toc_ProveidorAnticips:
        return QStringLiteral("R_NUM_PRO;R_SERIE;+R_LINEA");
    default:
        return QStringLiteral("R_SERIE;R_NUM_FAC;R_FECH_FAC;+R_LINEA");
    }
}

// Only the header fields that are filled in narrow the search; a number that cannot be read is
// passed over like a blank one. Supplier "12" and series "A" give (R_NUM_PRO=:pF_PRO) AND
// (R_SERIE=:pF_SERIE). With nothing filled in the condition is empty and the whole table takes
// part.
void tKDPAMP_B::PreparaFiltrePrimerUltim(const tKDPAMPCapcalera& parCap, QString& parCondicio,
                                         QVariantMap& parParametres) const
{
    QStringList parts;
    qint64 n = 0;
    if (Enter(parCap.Proveidor, n)) {
        parts << QStringLiteral("(R_NUM_PRO=:pF_PRO)");
        parParametres.insert(QStringLiteral("pF_PRO"), n);
    }
    if (!parCap.Serie.trimmed().isEmpty()) {
        parts << QStringLiteral("(R_SERIE=:pF_SERIE)");
        parParametres.insert(QStringLiteral("pF_SERIE"), parCap.Serie.trimmed());
    }
    if (Enter(parCap.Recepcio, n)) {
        parts << QStringLiteral("(R_NUM_FAC=:pF_NUM)");
        parParametres.insert(QStringLiteral("pF_NUM"), n);
    }
    if (!parCap.NumeroFactura.trimmed().isEmpty()) {
        parts << QStringLiteral("(R_NUM_FCO=:pF_FCO)");
        parParametres.insert(QStringLiteral("pF_FCO"), parCap.NumeroFactura.trimmed());
    }
    parCondicio = parts.join(QStringLiteral(" AND "));
}

// Builds the query that finds the key of the set to show; the rows are read afterwards by Moure.
// Primer and Ultim filter by the header fields, the other movements start from the receipt now in
// the header, with a condition that depends on fOrdre.
void tKDPAMP_B::ConstrueixConsulta(tKDPAMPMoviment parMoviment, const tKDPAMPCapcalera& parCap,
                                   const QString& parLlista, QString& parSQL, QVariantMap& parParametres) const
{
    using enum tKDPAMPMoviment;
    const QStringList columnes = CampsClau(parLlista);
    // Going backwards the order is reversed, so that the nearest earlier set, or the last one,
    // comes out as the first row.
    const bool enrere = parMoviment == Anterior || parMoviment == Ultim;
    QStringList segments = parLlista.split(u';');
    // Drops the line number: the search is for a set of receipts, not for a line in it.
    segments.removeLast();
    QStringList ordre;
    for (QString s : segments) {
        s.remove(u'*');
        s.remove(u'+');
        if (!s.trimmed().isEmpty())
            ordre << s.trimmed() + (enrere ? QStringLiteral(" DESC ") : QString());
    }
    QString ordreText = ordre.join(u',');
    QString condicio;
    QString limit;
    parParametres.clear();
    qint64 p = 0, n = 0;
    // The answers are not tested: a blank supplier or reception searches as 0.
    Enter(parCap.Proveidor, p);
    Enter(parCap.Recepcio, n);
    const QDate d = DataCella(parCap.DataRecepcio);
    if (parMoviment == Primer || parMoviment == Ultim) {
        PreparaFiltrePrimerUltim(parCap, condicio, parParametres);
    } else {
        const QString PRO = QStringLiteral("(R_NUM_PRO = :pPRO) AND ");
        const QString SER = QStringLiteral("(R_SERIE = :pSERIE) AND ");
        // Reception number and date are compared as a pair, because a number can occur under
        // several dates. From reception 15 of 3 March the next is 15 with a later date or, failing
        // that, a number above 15.
        const QString NEXT = QStringLiteral("(((R_NUM_FAC=:pNUM) AND (R_FECH_FAC>:pDATA)) OR (R_NUM_FAC>:pNUM))");
        const QString PREV = QStringLiteral("(((R_NUM_FAC=:pNUM) AND (R_FECH_FAC<:pDATA)) OR (R_NUM_FAC<:pNUM))");
        const QString NUMDATE = QStringLiteral("((R_NUM_FAC=:pNUM) AND (R_FECH_FAC=:pDATA))");
        // Empty for the remaining movement, the search for exactly what the header says; the cases
        // below then use an equality instead.
        const QString mov = parMoviment == Seguent ? NEXT : parMoviment == Anterior ? PREV : QString();
        const bool ambData = fOrdre == toc_SerieRecepcioDataRecepcio || fOrdre == toc_ProveidorSerieRecepcioDataRecepcio;
        switch (fOrdre) {
        case toc_Proveidor:
            condicio = PRO + SER + (mov.isEmpty() ? QStringLiteral("(R_NUM_FAC = :pNUM) ") : mov);
            break;
        case toc_Serie:
            condicio = SER + (mov.isEmpty() ? QStringLiteral("(R_NUM_FAC = :pNUM) ") : mov);
            break;
        case toc_SerieRecepcio:
            condicio = SER + (mov.isEmpty() ? QStringLiteral("(R_NUM_FAC=:pNUM)") : mov);
            break;
        case toc_SerieRecepcioDataRecepcio:
            condicio = SER + (mov.isEmpty() ? NUMDATE : mov);
            break;
        // The exact search goes by the supplier's invoice number and date. Next and previous go by
        // series and reception instead, so the sort order taken from the key list is replaced to
        // match.
        case toc_ProveidorFactura:
            if (mov.isEmpty()) {
                condicio = PRO + QStringLiteral("(R_NUM_FCO = :pFCO) AND (R_FECH_FCO = :pDATA_FCO) ");
                parParametres.insert(QStringLiteral("pFCO"), parCap.NumeroFactura.trimmed());
                parParametres.insert(QStringLiteral("pDATA_FCO"), DataONull(DataCella(parCap.DataFactura)));
            } else {
                condicio = PRO + SER + mov;
                ordreText = parMoviment == Seguent ? QStringLiteral("R_NUM_PRO, R_NUM_FAC")
                                                   : QStringLiteral("R_NUM_PRO, R_NUM_FAC DESC");
            }
            break;
        // A supplier's advances are one single set under the series '*', so the movement makes no
        // difference to the condition.
        case toc_ProveidorAnticips:
            condicio = PRO + QStringLiteral("(R_SERIE = '*') ");
            break;
        case toc_ProveidorSerieRecepcioDataRecepcio:
            condicio = PRO + SER + (mov.isEmpty() ? NUMDATE : mov);
            break;
        }
        if (condicio.contains(QLatin1String(":pPRO")))
            parParametres.insert(QStringLiteral("pPRO"), p);
        if (condicio.contains(QLatin1String(":pSERIE")))
            parParametres.insert(QStringLiteral("pSERIE"), parCap.Serie.trimmed());
        if (condicio.contains(QLatin1String(":pNUM")))
            parParametres.insert(QStringLiteral("pNUM"), n);
        if (condicio.contains(QLatin1String(":pDATA)")) || condicio.contains(QLatin1String(":pDATA ")))
            parParametres.insert(QStringLiteral("pDATA"), DataONull(d));
        if (condicio.contains(QLatin1String(":pDATA")) && !parParametres.contains(QStringLiteral("pDATA")))
            parParametres.insert(QStringLiteral("pDATA"), DataONull(d));
        condicio = u'(' + condicio + u')';
        // With the series, and where used the supplier, fixed by the condition, number and date
        // are enough to sort by. They must follow the same pair as the comparison, or the single
        // row kept would not be the nearest one.
        if (ambData)
            ordreText = parMoviment == Anterior ? QStringLiteral("R_NUM_FAC DESC, R_FECH_FAC DESC ")
                                                : QStringLiteral("R_NUM_FAC, R_FECH_FAC ");
        // One row is enough to know the key. Primer and Ultim set no limit, and Moure takes the
        // first row of their answer.
        limit = QStringLiteral("{LIMIT(1)}");
    }
    parSQL = QStringLiteral("SELECT ") + columnes.join(u',') + QStringLiteral("  FROM KDREC");
    if (!condicio.isEmpty())
        parSQL += QStringLiteral(" WHERE ") + condicio;
    if (!ordreText.isEmpty())
        parSQL += QStringLiteral(" ORDER BY ") + ordreText;
    if (!limit.isEmpty())
        parSQL += u' ' + limit;
}

// Turns a KDREC record into grid text. The state and pending cells stay blank until
// RecalculaEstatsiPendents has run over the whole grid.
void tKDPAMP_B::LlegeixFila(const QVariantMap& r, tKDPAMPFila& f)
{
    f = FilaBuidaPAMP();
    f[cLinia] = QString::number(r.value("R_LINEA").toLongLong());
    f[cVenciment] = FormataDataCurta(r.value("R_VEN_REC").toDate());
    f[cRemesa] = Text(r.value("R_REM_BCO"));
    f[cIban] = Text(r.value("R_IBAN_BCO"));
    f[cBic] = Text(r.value("R_BIC_BCO"));
    f[cImport] = MonedaAText(VariantAMoneda(r.value("R_IMP_REC")));
    f[cPagat] = MonedaAText(VariantAMoneda(r.value("R_IMP_PAG")));
    f[cStatus] = QString::number(r.value("R_STATUS").toInt());
    f[cUsuari] = Text(r.value("R_USUARIO"));
    // Kept outside the grid: the last row read decides, and GravaRebutsEn writes this subaccount
    // on the rows it stores.
    fNumSubcompte = r.value("R_SBC_PRO").toLongLong();
}

// Two steps: one query finds the key, a second loads the rows that share it. On false neither the
// header nor the grid has been touched, so the caller can go on showing what it had.
bool tKDPAMP_B::Moure(tKDPAMPMoviment parMoviment, tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa)
{
    // A series is a single character, so a longer text cannot match and no query is made.
    if (parCap.Serie.trimmed().size() > 1)
        return false;
    const QString llista = DonaCampCodi(fOrdre);
    QString sql;
    QVariantMap params;
    ConstrueixConsulta(parMoviment, parCap, llista, sql, params);
    tKDOperacioBD op(nullptr);
    const QList<QVariantMap> claus = op.Files(sql, params);
    if (claus.isEmpty()) {
        op.Confirma();
        return false;
    }
    const QStringList camps = CampsClau(llista);
    QStringList cond;
    QVariantMap p;
    for (int i = 0; i < camps.size(); ++i) {
        const QVariant v = claus.first().value(camps[i].toUpper());
        const QString k = QStringLiteral("k") + QString::number(i);
        // A NULL key field needs IS NULL, since "= NULL" matches no row; a set with, say, no
        // invoice date would otherwise be found and then not loaded.
        cond << (v.isNull() ? u'(' + camps[i] + QStringLiteral(" IS NULL)") : u'(' + camps[i] + QStringLiteral("=:") + k + u')');
        if (!v.isNull())
            p.insert(k, v);
    }
    const QList<QVariantMap> files =
        op.Files(QStringLiteral("SELECT * FROM KDREC WHERE ") + cond.join(QStringLiteral(" AND ")) +
                     QStringLiteral(" ORDER BY R_LINEA"),
                 p);
    op.Confirma();
    if (files.isEmpty())
        return false;
    // The header data are repeated on the receipts of a set, so the one with the lowest line
    // number supplies them.
    const QVariantMap& primer = files.first();
    parCap.Proveidor = QString::number(primer.value("R_NUM_PRO").toInt());
    parCap.NomProveidor = Text(primer.value("R_NOM_PRO"));
    parCap.Serie = Text(primer.value("R_SERIE"));
    parCap.Recepcio = QString::number(primer.value("R_NUM_FAC").toInt());
    parCap.DataRecepcio = FormataDataCurta(primer.value("R_FECH_FAC").toDate());
    parCap.NumeroFactura = Text(primer.value("R_NUM_FCO"));
    parCap.DataFactura = FormataDataCurta(primer.value("R_FECH_FCO").toDate());
    parCap.Total = MonedaAText(VariantAMoneda(primer.value("R_TOT_FAC")));
    parCap.FormaPagament = Text(primer.value("R_FOR_PAGO"));
    parCap.DiaPagamentA = QString::number(primer.value("R_DIAPAGOA").toInt());
    parCap.DiaPagamentB = QString::number(primer.value("R_DIAPAGOB").toInt());
    if (fVista == tvAnticips) {
        // Series, dates and terms mean nothing for advances.
        parCap.Serie.clear();
        parCap.Recepcio.clear();
        parCap.DataRecepcio.clear();
        parCap.DataFactura.clear();
        parCap.Total.clear();
        parCap.FormaPagament.clear();
        parCap.DiaPagamentA.clear();
        parCap.DiaPagamentB.clear();
    }
    parReixa.clear();
    for (const QVariantMap& r : files) {
        tKDPAMPFila f;
        LlegeixFila(r, f);
        parReixa << f;
    }
    // Only once the rows are complete, because the advances view accumulates from the first row
    // down.
    RecalculaEstatsiPendents(parReixa);
    return true;
}

// --- Figures -----------------------------------------------------------------------------------

Money tKDPAMP_B::FiguraSaldo(const tKDPAMPReixa& parReixa) const
{
    // What the rows add to the supplier's figure. In the ordinary view an unpaid receipt counts in
    // full and one paid with "AAAA" by its paid amount; other paid receipts count nothing. 100
    // unpaid, 50 paid with AAAA and 30 paid with 0012 give 150. Settling a receipt in full from
    // advances therefore leaves the figure as it was. In the advances view the applications are
    // subtracted.
    Money t;
    for (const tKDPAMPFila& f : parReixa) {
        const Money import = Mon(f[cImport]);
        const Money pagat = Mon(f[cPagat]);
        if (fVista == tvAnticips)
            t = R2(t + (import.isZero() ? -pagat : pagat));
        else if (pagat.isZero())
            t = R2(t + import);
        else if (f[cRemesa].trimmed() == QLatin1String("AAAA"))
            t = R2(t + pagat);
    }
    return t;
}

// The amount of the grid settled with advances. Rows without a due date are left out, as the save
// drops them. A code that merely starts with AA counts here, such as AA05, whereas FiguraSaldo
// looks for AAAA alone.
Money tKDPAMP_B::ImportAplicatAnticips(const tKDPAMPReixa& parReixa)
{
    Money a;
    for (const tKDPAMPFila& f : parReixa)
        if (!f[cVenciment].trimmed().isEmpty() && f[cRemesa].trimmed().startsWith(QLatin1String("AA")))
            a = R2(a + Mon(f[cPagat]));
    return a;
}

// Takes the reference values of the set just loaded and answers whether its receipts differ from
// what the payment terms would give. True needs the ordinary view, permission to modify, a
// reception number, no payments and a common two-digit code prefix.
bool tKDPAMP_B::CarregaRebut(const tKDPAMPCapcalera& parCap, const tKDPAMPReixa& parReixa,
                             tKDPAMPReferencies& parRefs, bool parPotModificar) const
{
    // The references are filled before the early returns below: the save and SaldoAnticipsCorregit
    // need them even when the answer is false.
    parRefs = tKDPAMPReferencies();
    parRefs.DataRecepcioDesada = parCap.DataRecepcio;
    parRefs.RiscInicial = FiguraSaldo(parReixa);
    parRefs.ImportSaldatAmbAnticipsInicial = ImportAplicatAnticips(parReixa);
    const int numero = TextAEnter(parCap.Recepcio.trimmed());
    bool actualitzables = parPotModificar && fVista == tvNormal && numero > 0;
    if (!actualitzables || parReixa.isEmpty())
        return false;
    // What the invoice's payment terms give.
    const QVariantMap fac = ConsultaFraPerSerieiRecepcio(parCap.Serie.trimmed(), numero);
    int banc = -1;
    QDate d1, d2;
    QString forma = QStringLiteral("0000000");
    if (!fac.isEmpty()) {
        // Keeps the first two of four digits, to compare with the start of the row's code: 1234 /
        // 100 gives 12.
        banc = fac.value("F_REM_BCO").toInt() / 100;
        if (!Text(fac.value("F_FOR_PAGO")).isEmpty())
            forma = Text(fac.value("F_FOR_PAGO"));
        QStringList imports, dates;
        const QDate inici = fac.value("F_FECH_FCO").toDate();
        CalculaVencimentsFormaPagament(forma, fac.value("F_DIAPAGOA").toInt(), fac.value("F_DIAPAGOB").toInt(),
                                       VariantAMoneda(fac.value("F_TOTAL")), Money(), inici, QDate(), QDate(), QDate(),
                                       imports, dates);
        // Reads day/month/year by position: "05/03/2024" gives 5 March 2024. Text without exactly
        // three parts gives an invalid date.
        const auto llegeix = [](const QString& t) {
            const QStringList p = t.split(u'/');
            return p.size() == 3 ? QDate(p[2].toInt(), p[1].toInt(), p[0].toInt()) : QDate();
        };
        if (!dates.isEmpty())
            d1 = llegeix(dates.at(0));
        if (dates.size() > 1)
            d2 = llegeix(dates.at(1));
    }
    Money suma;
    const int b0 = TextAEnter(parReixa.first()[cRemesa].trimmed().left(2));
    const QDate r1 = DataCella(parReixa.first()[cVenciment]);
    const QDate r2 = parReixa.size() > 1 ? DataCella(parReixa[1][cVenciment]) : QDate();
    int noBuides = 0;
    for (const tKDPAMPFila& f : parReixa) {
        suma = R2(suma + Mon(f[cImport]));
        // One payment, even a partial one, or one row with another prefix rules out the whole set.
        if (!Mon(f[cPagat]).isZero() || TextAEnter(f[cRemesa].trimmed().left(2)) != b0)
            actualitzables = false;
        if (!f[cVenciment].trimmed().isEmpty())
            ++noBuides;
    }
    if (!actualitzables)
        return false;
    // Without an invoice the bank and the first date are compared with themselves, so only the
    // total and the number of receipts can make a difference.
    if (fac.isEmpty()) {
        banc = b0;
        d1 = r1;
    }
    // When the terms give no second date, that of the second row is taken as right and does not
    // count as a difference.
    if (!d2.isValid())
        d2 = r2;
    // The first two characters of the payment form are read as the number of receipts: a form
    // starting with 03 agrees with three rows. The form of all zeros agrees with a single dated
    // row.
    const int terminis = TextAEnter(forma.left(2));
    const bool quadra = (noBuides == 1 && forma == QLatin1String("0000000")) || terminis == parReixa.size();
    return Mon(parCap.Total) != suma || !quadra || banc != b0 || d1 != r1 || d2 != r2;
}

// --- Writing -----------------------------------------------------------------------------------

tKDPAMPReixa tKDPAMP_B::FilesDesades(tKDOperacioBD& op, const tKDPAMPCapcalera& parCap, QVariantMap& parClau) const
{
    parClau.clear();
    QString cond;
    if (fVista == tvAnticips) {
        cond = QStringLiteral("(R_NUM_PRO=:pro) AND (R_SERIE='*')");
        parClau.insert("pro", TextAEnter(parCap.Proveidor.trimmed()));
    } else {
        cond = QStringLiteral("(R_NUM_PRO=:pro) AND (R_SERIE=:ser) AND (R_NUM_FAC=:num) AND (R_FECH_FAC=:dat)");
        parClau.insert("pro", TextAEnter(parCap.Proveidor.trimmed()));
        parClau.insert("ser", parCap.Serie.trimmed());
        parClau.insert("num", TextAEnter(parCap.Recepcio.trimmed()));
        parClau.insert("dat", DataONull(DataCella(parCap.DataRecepcio)));
    }
    // The condition travels in the same map as the parameters. It is not a parameter itself and
    // must be taken out before the map is bound, as is done just below and again by the caller.
    parClau.insert(QStringLiteral("_cond"), cond);
    tKDPAMPReixa r;
    const QVariantMap p = [&] {
        QVariantMap c = parClau;
        c.remove(QStringLiteral("_cond"));
        return c;
    }();
    for (const QVariantMap& v : op.Files(QStringLiteral("SELECT * FROM KDREC WHERE ") + cond, p)) {
        tKDPAMPFila f = FilaBuidaPAMP();
        f[cVenciment] = FormataDataCurta(v.value("R_VEN_REC").toDate());
        f[cRemesa] = Text(v.value("R_REM_BCO"));
        f[cImport] = MonedaAText(VariantAMoneda(v.value("R_IMP_REC")));
        f[cPagat] = MonedaAText(VariantAMoneda(v.value("R_IMP_PAG")));
        r << f;
    }
    return r;
}

// Works on copies and hands them back only after the commit, so a refused save leaves the caller's
// header, grid and references as they were. Failures come back as false with a text in parError.
bool tKDPAMP_B::GravaRebuts(tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa, tKDPAMPReferencies& parRefs,
                            bool parCreant, QString& parError)
{
    tKDPAMPCapcalera cap = parCap;
    tKDPAMPReixa reixa = parReixa;
    tKDPAMPReferencies refs = parRefs;
    const qint64 subcompte = fNumSubcompte;
    try {
        std::unique_ptr<tKDOperacioBD> op;
        GravaRebutsEn(op, cap, reixa, refs, parCreant);
        op->Confirma();
    } catch (const std::exception& e) {
        // The subaccount is a member and not one of the copies, so it is put back by hand.
        fNumSubcompte = subcompte;
        parError = QString::fromUtf8(e.what());
        // An exception without a text still leaves something to show.
        if (parError.isEmpty())
            parError = QStringLiteral("Error");
        return false;
    }
    parCap = cap;
    parReixa = reixa;
    parRefs = refs;
    return true;
}

// The body of a save. It reports a refusal by throwing and does not commit: the caller does, which
// lets RegeneraRebuts add more steps to the same transaction. parOp may arrive empty and is then
// created once the look-ups are done. With parCreant there are no earlier rows to read or delete.
void tKDPAMP_B::GravaRebutsEn(std::unique_ptr<tKDOperacioBD>& parOp, tKDPAMPCapcalera& cap, tKDPAMPReixa& reixa,
                              tKDPAMPReferencies& refs, bool parCreant)
{
    const bool anticips = fVista == tvAnticips;
    const int proveidor = TextAEnter(cap.Proveidor.trimmed());
    if (proveidor <= 0)
        throw Exception(DonaTextIdioma(41064));
    // Advances belong to no invoice, so they are stored under a fixed key of series '*', reception
    // 0 and the zero date. These values are cleared from the header again at the end.
    if (anticips) {
        cap.Serie = QStringLiteral("*");
        cap.Recepcio = QStringLiteral("0");
        cap.DataRecepcio = FormataDataCurta(DataZero());
        cap.FormaPagament.clear();
        cap.DiaPagamentA.clear();
        cap.DiaPagamentB.clear();
    }
    const QString serie = cap.Serie.trimmed();
    const int numero = TextAEnter(cap.Recepcio.trimmed());
    if (serie.size() != 1)
        throw Exception(DonaTextIdioma(41075).replace(QLatin1String("%1"), QLatin1String("U")));
    // Rows without a due date are not saved.
    for (qsizetype i = reixa.size() - 1; i >= 0; --i)
        if (reixa[i][cVenciment].trimmed().isEmpty())
            reixa.removeAt(i);
    // A receipt cannot be paid above its amount. Negative amounts are exempt, because there even 0
    // paid is the larger number: 0 > -50.
    for (const tKDPAMPFila& f : reixa)
        if (!anticips && Mon(f[cPagat]) > Mon(f[cImport]) && Mon(f[cImport]) >= Money())
            throw Exception(DonaTextIdioma(41081));
    const QVariantMap factura = anticips ? QVariantMap() : ConsultaFraPerSerieiRecepcio(serie, numero);
    // The receipts of an invoice are stored under its dates; the stored ones under the dates
    // they were loaded with.
    tKDPAMPCapcalera desada = cap;
    // The copy is made before the invoice's dates replace those of the header. If the reception
    // date of the invoice has changed since loading, the DELETE has to look under the old date and
    // the INSERT uses the new one.
    if (!refs.DataRecepcioDesada.trimmed().isEmpty() && !anticips)
        desada.DataRecepcio = refs.DataRecepcioDesada;
    if (!factura.isEmpty()) {
        cap.DataRecepcio = FormataDataCurta(factura.value("F_FECH_FAC").toDate());
        cap.DataFactura = FormataDataCurta(factura.value("F_FECH_FCO").toDate());
    }
    const QDate dataRecepcio = anticips ? DataZero() : DataCella(cap.DataRecepcio);
    if (!dataRecepcio.isValid())
        throw Exception(DonaTextIdioma(41026));
    QVariantMap dadesProveidor = ConsultaProveidor(proveidor);
    if (dadesProveidor.isEmpty())
        throw Exception(DonaTextIdioma(41064));
    // New receipts without an invoice take subaccount and payment terms from the supplier. In the
    // other cases fNumSubcompte keeps the value it already had.
    if (parCreant && factura.isEmpty()) {
        fNumSubcompte = dadesProveidor.value("P_SUBCTA").toLongLong();
        if (!anticips) {
            cap.FormaPagament = Text(dadesProveidor.value("P_FOR_PAGO"));
            cap.DiaPagamentA = QString::number(dadesProveidor.value("P_DIAPAGOA").toInt());
            cap.DiaPagamentB = QString::number(dadesProveidor.value("P_DIAPAGOB").toInt());
        }
    }
    if (cap.NomProveidor.trimmed().isEmpty())
        cap.NomProveidor = Text(dadesProveidor.value("P_EMPRESA"));

    // From here on, in the one transaction (every look-up above ran before it: an engine with one
    // transaction per connection has no room for another): the supplier first, so saves on it
    // take turns, then the rows being replaced as they are stored now.
    if (!parOp)
        parOp = std::make_unique<tKDOperacioBD>(nullptr, nullptr, LimitsRebuts().EsperaBloqueigSegons);
    tKDOperacioBD& op = *parOp;
    BloquejaProveidor(op, proveidor);
    tKDPAMPReixa anteriors;
    QVariantMap clau;
    if (!parCreant) {
        // Read before the DELETE; afterwards nothing would be left to work out the change in
        // balance from.
        anteriors = FilesDesades(op, desada, clau);
        const QString cond = clau.take(QStringLiteral("_cond")).toString();
        op.Executa(QStringLiteral("DELETE FROM KDREC WHERE ") + cond, clau);
    }
    // Rows without a line number are numbered on from the highest one in the grid: 1, 2 and a
    // blank become 1, 2 and 3.
    int maxLinia = 0;
    for (const tKDPAMPFila& f : reixa)
        maxLinia = std::max(maxLinia, TextAEnter(f[cLinia]));
    QStringList params;
    for (const QString& n : kCamps.split(u','))
        params << u':' + n;
    const QString insert = QStringLiteral("INSERT INTO KDREC (") + kCamps + QStringLiteral(") VALUES (") +
                           params.join(u',') + u')';
    for (const tKDPAMPFila& f : reixa) {
        int linia = TextAEnter(f[cLinia]);
        if (linia <= 0)
            linia = ++maxLinia;
        const QDate venciment = DataCella(f[cVenciment]);
        QVariantMap v;
        v.insert("R_SERIE", serie);
        v.insert("R_NUM_FAC", anticips ? 0 : numero);
        v.insert("R_FECH_FAC", dataRecepcio);
        v.insert("R_LINEA", linia);
        v.insert("R_NUM_PRO", proveidor);
        // The texts are cut to a fixed length, here and in the fields below, before they are
        // bound.
        v.insert("R_NOM_PRO", cap.NomProveidor.trimmed().left(30));
        v.insert("R_SBC_PRO", fNumSubcompte);
        v.insert("R_NUM_FCO", anticips ? QString() : cap.NumeroFactura.trimmed().left(25));
        v.insert("R_FECH_FCO", anticips ? QVariant() : DataONull(DataCella(cap.DataFactura)));
        v.insert("R_FOR_PAGO", cap.FormaPagament.trimmed().left(7));
        v.insert("R_DIAPAGOA", TextAEnter(cap.DiaPagamentA));
        v.insert("R_DIAPAGOB", TextAEnter(cap.DiaPagamentB));
        v.insert("R_IBAN_BCO", f[cIban].trimmed().left(34));
        v.insert("R_BIC_BCO", f[cBic].trimmed().left(11));
        v.insert("R_REM_BCO", f[cRemesa].trimmed().left(4));
        // Rows with a blank date were removed above, so the working date only stands in for a text
        // that does not read as a date.
        v.insert("R_VEN_REC", venciment.isValid() ? venciment : DataTreball());
        v.insert("R_TOT_FAC", M(Mon(cap.Total)));
        v.insert("R_IMP_REC", M(Mon(f[cImport])));
        v.insert("R_IMP_PAG", M(Mon(f[cPagat])));
        // Only an explicit "0" is stored as 0; a blank cell becomes 1.
        v.insert("R_STATUS", f[cStatus].trimmed() == QLatin1String("0") ? 0 : 1);
        v.insert("R_USUARIO", f[cUsuari].trimmed().left(10));
        op.Executa(insert, v);
    }
    // The hook runs inside the transaction, with the new rows in place but before the pending
    // amount and the balance are updated. An exception thrown from it stops the save.
    if (OnDespresInsercio)
        OnDespresInsercio(op.Transaccio());
    // The invoice's pending amount: the unpaid receipts.
    if (!anticips) {
        // A partly paid receipt adds nothing here, the same rule as in the pending column of the
        // grid. An empty grid sets the amount to 0, and without a matching invoice the UPDATE
        // changes no row.
        Money pendent;
        for (const tKDPAMPFila& f : reixa)
            if (Mon(f[cPagat]).isZero())
                pendent = R2(pendent + Mon(f[cImport]));
        op.Executa(QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = :pFRA_PEN_COBR WHERE (F_CANAL = 'P') AND "
                                  "(F_SERIE = :pFRA_SERIE) AND (F_NUM_FAC = :pFRA_NUM_FAC)"),
                   {{"pFRA_PEN_COBR", M(pendent)}, {"pFRA_SERIE", serie}, {"pFRA_NUM_FAC", numero}});
    }
    // The balance moves by what the rows written change against the rows they replace.
    Money canvi = R2(FiguraSaldo(reixa) - FiguraSaldo(anteriors));
    // An advance lowers the supplier's balance: a new one of 80 raises the figure by 80 and is
    // passed on as -80. In the ordinary view the sign stays, so paying an open receipt of 100 by
    // bank gives -100.
    if (anticips)
        canvi = -canvi;
    if (!canvi.isZero())
        op.Executa(DonaSQLSaldoProveidor(), {{"pPRO_SALDOPENDENT", M(canvi)}, {"pPRO_NUMERO", proveidor}});
    // The advances settled for this invoice.
    const Money saldat = ImportAplicatAnticips(reixa);
    // Only when the settled amount has changed. Removing the applications also counts as a change
    // and passes 0.
    if (!anticips && saldat != ImportAplicatAnticips(anteriors)) {
        const QString subcompte = factura.isEmpty() ? Text(dadesProveidor.value("P_SUBCTA"))
                                                    : Text(factura.value("F_SBC_CLPR"));
        // Given the open transaction, so that the settled advances are written or dropped together
        // with the receipts.
        GravaBestretesFactura(eCompra, serie, numero, dataRecepcio, proveidor, saldat, cap.NomProveidor.trimmed(),
                              subcompte, 0, false, &op.Transaccio());
    }
    if (anticips) {
        cap.Serie.clear();
        cap.Recepcio.clear();
        cap.DataRecepcio.clear();
    }
    // The references now describe the rows just written, so a second save from the same screen
    // starts from these and not from the first load.
    refs.RiscInicial = FiguraSaldo(reixa);
    refs.ImportSaldatAmbAnticipsInicial = anticips ? Money() : saldat;
    refs.DataRecepcioDesada = anticips ? QString() : cap.DataRecepcio;
}

// Deleting is saving an empty grid over the stored one: the rows go, the balance gives back what
// they added, the invoice's pending amount becomes 0 and their advances are released. The caller's
// header is not changed.
bool tKDPAMP_B::EsborraRebuts(const tKDPAMPCapcalera& parCap, QString& parError)
{
    tKDPAMPCapcalera cap = parCap;
    tKDPAMPReixa buida;
    tKDPAMPReferencies refs;
    refs.DataRecepcioDesada = parCap.DataRecepcio;
    return GravaRebuts(cap, buida, refs, false, parError);
}

// Replaces the receipts of an invoice with those its payment terms give. Removal, generation and
// pending amount share one commit, so a failure on the way does not leave the invoice without
// receipts. The set is read again afterwards to fill the screen.
bool tKDPAMP_B::RegeneraRebuts(tKDPAMPCapcalera& parCap, tKDPAMPReixa& parReixa, tKDPAMPReferencies& parRefs,
                               QString& parError)
{
    tKDPAMPCapcalera cap = parCap;
    const QString serie = cap.Serie.trimmed();
    const int numero = TextAEnter(cap.Recepcio.trimmed());
    try {
        // Looked up before the transaction opens, like the other look-ups of a save. Without an
        // invoice there are no terms to generate from.
        const QVariantMap factura = ConsultaFraPerSerieiRecepcio(serie, numero);
        if (factura.isEmpty())
            throw Exception(DonaTextIdioma(41065));
        // Away with the stored receipts and their balance, then the receipts of the payment terms
        // (the generation adds the invoice's total to the balance), and their pending amount.
        tKDPAMPReixa buida;
        tKDPAMPReferencies refs = parRefs;
        std::unique_ptr<tKDOperacioBD> propia;
        // Creates the operation in propia and leaves it open; the copy of the references tells it
        // under which date the old receipts are stored. It also puts the invoice's reception date
        // in cap, which the search below depends on.
        GravaRebutsEn(propia, cap, buida, refs, false);
        tKDOperacioBD& op = *propia;
        GeneraRebutsFactura(eCompra, serie, numero, VariantAMoneda(factura.value("F_TOTAL")), {}, {},
                            &op.Transaccio());
        // Run on the same operation, so it sees the receipts just generated. A SUM over no rows is
        // NULL, which the UPDATE turns into zero.
        const QVariantList p = op.PrimeraFila(
            QStringLiteral("SELECT SUM(R_IMP_REC) FROM KDREC WHERE (R_SERIE=:s) AND (R_NUM_FAC=:n) AND "
                           "(R_FECH_FAC=:d) AND (R_IMP_PAG=0)"),
            {{"s", serie}, {"n", numero}, {"d", factura.value("F_FECH_FAC")}});
        op.Executa(QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = :p WHERE (F_CANAL = 'P') AND (F_SERIE = :s) AND "
                                  "(F_NUM_FAC = :n)"),
                   {{"p", M(p.isEmpty() || p.value(0).isNull() ? Money() : VariantAMoneda(p.value(0)))},
                    {"s", serie},
                    {"n", numero}});
        op.Confirma();
    } catch (const std::exception& e) {
        parError = QString::fromUtf8(e.what());
        return false;
    }
    // The search has to go by series, reception and date, whatever order the user has chosen, so
    // the order is changed for this one call and put back.
    const tKDRECOrdreCerca ordre = fOrdre;
    fOrdre = toc_SerieRecepcioDataRecepcio;
    tKDPAMPReixa reixa;
    const bool trobat = Moure(tKDPAMPMoviment::IniciBusca, cap, reixa);
    fOrdre = ordre;
    parCap = cap;
    parReixa = trobat ? reixa : tKDPAMPReixa();
    // Called for the references it fills; its answer is not used.
    CarregaRebut(parCap, parReixa, parRefs);
    return true;
}

Money tKDPAMP_B::SaldoAnticips(int parProveidor) const { return DonaSaldoBestretes(eCompra, parProveidor, Money()); }

// The advance balance as it would be if the grid were saved now. The stored balance already has
// the loaded applications taken off, so these are added back and those in the grid subtracted: a
// balance of 200 with 50 applied on loading and 80 now gives 170.
Money tKDPAMP_B::SaldoAnticipsCorregit(int parProveidor, const tKDPAMPReixa& parReixa,
                                       const tKDPAMPReferencies& parRefs) const
{
    return SaldoAnticips(parProveidor) + parRefs.ImportSaldatAmbAnticipsInicial - ImportAplicatAnticips(parReixa);
}

// --- Look-ups ----------------------------------------------------------------------------------

QVariantMap tKDPAMP_B::PrimeraFila(const QString& parSQL, const QVariantMap& parParametres) const
{
    // Each look-up opens and ends its own operation, which is why GravaRebutsEn finishes its
    // look-ups before it opens the transaction. No match gives an empty map, which callers read as
    // "not found".
    tKDOperacioBD op(nullptr);
    const QList<QVariantMap> files = op.Files(parSQL, parParametres);
    op.Confirma();
    return files.isEmpty() ? QVariantMap() : files.first();
}

QVariantMap tKDPAMP_B::ConsultaProveidor(int parProveidor) const
{
    return PrimeraFila(QStringLiteral("SELECT P_EMPRESA, P_SER_FAC, P_SUBCTA, P_FOR_PAGO, P_DIAPAGOA, P_DIAPAGOB, "
                                      "P_IBAN_BCO, P_BIC_BCO, P_IDIOMA FROM KDPRO WHERE P_NUMERO = :pNUMERO"),
                       {{"pNUMERO", parProveidor}});
}

// The LEFT JOIN keeps an invoice whose supplier row is missing. The subaccount is the invoice's
// own and falls back on the supplier's only when that is NULL.
QVariantMap tKDPAMP_B::ConsultaFraPerProveidoriFactura(int parProveidor, const QString& parFactura) const
{
    return PrimeraFila(
        QStringLiteral("SELECT F_NUM_PRO, F_NOM_CLPR, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_NUM_FCO, F_FECH_FCO, F_TOTAL, "
                       "COALESCE(F_SBC_CLPR,P_SUBCTA) AS F_SBC_CLPR, F_FOR_PAGO, F_DIAPAGOA, F_DIAPAGOB FROM KDFAC "
                       "LEFT JOIN KDPRO ON (KDFAC.F_NUM_PRO = KDPRO.P_NUMERO) WHERE (F_CANAL=:pCANAL) AND "
                       "(F_NUM_PRO = :pNUM_PRO) AND (F_NUM_FCO = :pNUM_FCO)"),
        {{"pCANAL", QStringLiteral("P")}, {"pNUM_PRO", parProveidor}, {"pNUM_FCO", parFactura.trimmed()}});
}

QVariantMap tKDPAMP_B::ConsultaFraPerSerieiRecepcio(const QString& parSerie, int parRecepcio) const
{
    // Without a series of exactly one character the answer is empty and no query is made; the
    // advances' '*' would pass this test, so GravaRebutsEn skips the call for them.
    if (parSerie.trimmed().size() != 1)
        return {};
    return PrimeraFila(QStringLiteral("SELECT F_NUM_PRO, F_NOM_CLPR, F_SERIE, F_NUM_FAC, F_FECH_FAC, F_SBC_CLPR, "
                                      "F_NUM_FCO, F_FECH_FCO, F_TOTAL, F_FOR_PAGO, F_DIAPAGOA, F_DIAPAGOB, F_REM_BCO "
                                      "FROM KDFAC WHERE F_CANAL = :pCANAL AND (F_SERIE = :pSERIE) AND "
                                      "(F_NUM_FAC = :pNUM_FAC)"),
                       {{"pCANAL", QStringLiteral("P")}, {"pSERIE", parSerie.trimmed()}, {"pNUM_FAC", parRecepcio}});
}

// The "soft" look-ups take the lowest matching invoice, so the answer does not depend on the
// engine's row order.
QVariantMap tKDPAMP_B::ConsultaSoftFraPerSerieiRecepcio(const QString& parSerie, int parRecepcio) const
{
    // With receptions 12, 18 and 20 stored, asking for 15 gives 18. Above the highest number the
    // answer is empty.
    if (parSerie.trimmed().size() != 1)
        return {};
    return PrimeraFila(QStringLiteral("SELECT F_NUM_FAC, F_FECH_FAC FROM KDFAC WHERE (F_CANAL = :pCANAL) AND "
                                      "(F_SERIE = :pSERIE) AND (F_NUM_FAC >= :pNUM_FAC) ORDER BY F_NUM_FAC"),
                       {{"pCANAL", QStringLiteral("P")}, {"pSERIE", parSerie.trimmed()}, {"pNUM_FAC", parRecepcio}});
}

// The same search as the previous one, on the reception number F_NUM_FAC, but it answers with the
// supplier's invoice number and date.
QVariantMap tKDPAMP_B::ConsultaSoftFraPerSerieiNumero(const QString& parSerie, int parNumero) const
{
    if (parSerie.trimmed().size() != 1)
        return {};
    return PrimeraFila(QStringLiteral("SELECT F_NUM_FCO, F_FECH_FCO FROM KDFAC WHERE (F_CANAL = :pCANAL) AND "
                                      "(F_SERIE = :pSERIE) AND (F_NUM_FAC >= :pNUM_FCO) ORDER BY F_NUM_FAC"),
                       {{"pCANAL", QStringLiteral("P")}, {"pSERIE", parSerie.trimmed()}, {"pNUM_FCO", parNumero}});
}

// One receipt stands for the set, to read the header data from. An invalid date is bound as NULL
// and finds nothing.
QVariantMap tKDPAMP_B::ConsultaRebutsperProveidoriSerieiRecepcioiData(const QString& parSerie, int parRecepcio,
                                                                      const QDate& parDataRecepcio,
                                                                      int parProveidor) const
{
    return PrimeraFila(QStringLiteral("SELECT R_NUM_PRO, R_NOM_PRO, R_SERIE, R_NUM_FAC, R_FECH_FAC, R_NUM_FCO, "
                                      "R_FECH_FCO, R_SBC_PRO, R_FOR_PAGO, R_DIAPAGOA, R_DIAPAGOB, R_REM_BCO, R_TOT_FAC "
                                      "FROM KDREC WHERE (R_SERIE=:pR_SERIE) AND (R_NUM_FAC=:pR_NUM_FAC) AND "
                                      "(R_FECH_FAC=:pR_FECH_FAC) AND (R_NUM_PRO=:pR_NUM_PRO)"),
                       {{"pR_SERIE", parSerie.trimmed()},
                        {"pR_NUM_FAC", parRecepcio},
                        {"pR_FECH_FAC", DataONull(parDataRecepcio)},
                        {"pR_NUM_PRO", parProveidor}});
}

// When the reception number occurs under several dates, the earliest one is taken.
QVariantMap tKDPAMP_B::ConsultaRebutPerSerieiRecepcio(const QString& parSerie, int parRecepcio) const
{
    return PrimeraFila(kCampsRebut + QStringLiteral("R_SERIE = :pSERIE AND R_NUM_FAC = :pNUM_FAC ORDER BY R_FECH_FAC"),
                       {{"pSERIE", parSerie.trimmed()}, {"pNUM_FAC", parRecepcio}});
}

// The exact variant of the previous look-up: with an invalid date it finds nothing instead of
// falling back on another one.
QVariantMap tKDPAMP_B::ConsultaRebutPerSerieiRecepcioiData(const QString& parSerie, int parRecepcio,
                                                           const QDate& parDataRecepcio) const
{
    return PrimeraFila(kCampsRebut + QStringLiteral("(R_SERIE = :pSERIE) AND (R_NUM_FAC = :pNUM_FAC) AND "
                                                    "(R_FECH_FAC=:pFECH_FAC) ORDER BY R_NUM_FAC, R_FECH_FAC"),
                       {{"pSERIE", parSerie.trimmed()}, {"pNUM_FAC", parRecepcio}, {"pFECH_FAC", DataONull(parDataRecepcio)}});
}

// The year's bounds are dates built from the year, never a text read by the locale.
QVariantMap tKDPAMP_B::ConsultaRebutPerSerieiRecepcioiAny(const QString& parSerie, int parRecepcio,
                                                          const QDate& parDataRecepcio) const
{
    // A date of 14 May 2023 searches from 1 January to 31 December 2023, both included. Without a
    // valid date the year of the working date is used.
    const int any = parDataRecepcio.isValid() ? parDataRecepcio.year() : DataTreball().year();
    return PrimeraFila(kCampsRebut + QStringLiteral("(R_SERIE = :pSERIE) AND (R_NUM_FAC = :pNUM_FAC) AND "
                                                    "(R_FECH_FAC>=:pR_FECH_INI) AND (R_FECH_FAC<=:pR_FECH_FIN)"),
                       {{"pSERIE", parSerie.trimmed()},
                        {"pNUM_FAC", parRecepcio},
                        {"pR_FECH_INI", QDate(any, 1, 1)},
                        {"pR_FECH_FIN", QDate(any, 12, 31)}});
}
