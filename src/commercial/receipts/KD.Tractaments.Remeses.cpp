/*
 * Changes remittance codes on open receipts, settles whole remittances or marked receipts, and
 * spends customer advances on unpaid invoices. One tKDCostatRebuts value steers the shared
 * routines to sales (KDREV) or payments (KDREC), picking table, collected column, party column and
 * invoice channel. A code change goes through PreparaCanviRemesa, whose result CompteCanviRemesa
 * and ExecutaCanviRemesa then use. Writers do their work through one tKDOperacioBD and end with
 * Confirma, so receipts, invoices and balances are stored together. The two bulk routines read,
 * decide and write in a loop, starting again after Reinicia when a statement reaches fewer
 * receipts than it named.
 */
#include "KD.Tractaments.Remeses.h"

#include <algorithm>

#include "KD.Defs.Caixa.h"
#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.Rebuts.h"
#include "KD.Defs.SentenciesClaus.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QMap>
#include <QSet>
#include <type_traits>

// Empty unless someone assigns it. EscriuRemesaCobrada calls it with the index of each receipt
// once the statement holding that receipt has run, still before Confirma, so an exception thrown
// here stops the routine with nothing confirmed.
std::function<void(int)> OnDespresRebutRemesa;

namespace {

// The user's working date, which may differ from the system clock. Without the global object, or
// when its date is invalid, the system date takes its place, so callers get a valid date either
// way.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
QString CodiUsuari() { return ExisteixGLOB() ? GLOB().LUsuari() : QString(); }
// Null and missing columns become an empty string and padding is cut, so codes read from
// fixed-width columns can be compared with literals such as "AAAA" or "0000".
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
QVariant M(Money m) { return QVariant::fromValue(m); }
Money R2(Money m) { return ArrodoneixA2Decimals(m); }
bool Venda(tKDCostatRebuts c) { return c == tKDCostatRebuts::Cobraments; }
QString CampPart(tKDCostatRebuts c) { return Venda(c) ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO"); }
QString Canal(tKDCostatRebuts c) { return Venda(c) ? QStringLiteral("C") : QStringLiteral("P"); }

// Null while the global object does not exist; callers must test it before reaching the dictionary
// or the company connection.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// The columns of a table as the data dictionary has them.
QStringList ColumnesTaula(const QString& parTaula)
{
    // The list stays empty when there is no main thread or the dictionary lacks the table.
    // PreparaCanviRemesa hands it to the expression reader as the columns a typed condition may
    // name, in upper case.
    QStringList r;
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return r;
    const int n = t->QuinaTaulaEs(parTaula);
    if (n < 0)
        return r;
    const auto& camps = t->Taules[size_t(n)].DefCamps;
    for (int i = 0; i < camps.Count(); ++i)
        if (camps.Items(i))
            r << camps.Items(i)->NomCamp.toUpper();
    return r;
}

// The invoice's remittance column is a number: a code of four digits goes there, any other
// leaves the invoice's as it was.
bool RemesaNumerica(const QString& parCodi, int& parValor)
{
    // "0012" gives 12 and true. "12A4", an empty code or one over four characters gives false and
    // leaves parValor untouched, so the caller must look at the result before using the number.
    const QString c = parCodi.trimmed();
    if (c.isEmpty() || c.size() > 4)
        return false;
    for (QChar ch : c)
        if (!ch.isDigit())
            return false;
    parValor = c.toInt();
    return true;
}

}  // namespace

tKDCostatRebuts CostatDeTipus(const QVariant& parTipus)
{
    // Only "P" and "0" mean payments. Anything else, a null or empty value included, falls to the
    // collections side.
    const QString t = parTipus.toString().trimmed().toUpper();
    return t == QLatin1String("P") || t == QLatin1String("0") ? tKDCostatRebuts::Pagaments : tKDCostatRebuts::Cobraments;
}

QString TaulaRebuts(tKDCostatRebuts parCostat) { return Venda(parCostat) ? QStringLiteral("KDREV") : QStringLiteral("KDREC"); }
QString CampCobrat(tKDCostatRebuts parCostat)
{
    return Venda(parCostat) ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
}

// --- New remittance code ---------------------------------------------------------------------

bool CodiRemesaNouValid(const QString& parCodi)
{
    // The length is taken before trimming and any space is refused, so "12" passes while " 12" and
    // "1 2" do not. The code is later stored exactly as given, which is why it is not trimmed into
    // shape here.
    if (parCodi.trimmed().isEmpty() || parCodi.size() > 4)
        return false;
    for (QChar ch : parCodi)
        if (ch.isSpace())
            return false;
    return true;
}

// Builds the WHERE clause and its bound values without touching the receipts. Counting and
// updating both use this one Condicio, so the number shown to the user and the rows changed follow
// the same rule. On rejection Ok is not set, and IdError and Error tell why.
tKDCanviRemesa PreparaCanviRemesa(tKDCostatRebuts parCostat, const QString& parCodiActual, const QString& parCodiNou,
                                  const QString& parCondicio)
{
    tKDCanviRemesa r;
    r.Taula = TaulaRebuts(parCostat);
    r.CodiNou = parCodiNou;
    // Supplier receipts changed here are unpaid, and an unpaid supplier receipt carries a code of
    // four digits (codes beginning "AA" belong to paid ones).
    const bool digits = parCodiNou.size() == 4 && std::all_of(parCodiNou.begin(), parCodiNou.end(),
                                                               [](QChar ch) { return ch.isDigit(); });
    // A code such as "12A" is accepted for sales receipts but refused for payments, which take
    // exactly four digits.
    if (!CodiRemesaNouValid(parCodiNou) || (parCostat == tKDCostatRebuts::Pagaments && !digits)) {
        r.IdError = 41606;
        r.Error = DonaTextIdioma(41606);
        return r;
    }
    // The unpaid test comes first and every later part is joined to it with AND, so no combination
    // of filters can reach a receipt with a collected or paid amount.
    r.Condicio = QStringLiteral("(") + CampCobrat(parCostat) + QStringLiteral(" = 0) ");
    // Three cases follow. An empty current code sets no filter, so receipts of every remittance
    // qualify; one of up to four characters must match exactly; a longer one yields a condition
    // that matches nothing, which gives a count of 0 instead of an error.
    const QString actual = parCodiActual.trimmed();
    if (actual.size() > 4) {
        // No receipt carries a code that long.
        r.Condicio += QStringLiteral(" AND (1 = 0)");
    } else if (!actual.isEmpty()) {
        r.Condicio += QStringLiteral(" AND (R_REM_BCO = :pREM_ACTUAL)");
        r.Parametres.insert(QStringLiteral("pREM_ACTUAL"), actual);
    }
    const QString condicio = parCondicio.trimmed();
    if (!condicio.isEmpty()) {
        // The typed condition is parsed for the engine in use, with Firebird assumed when there is
        // no main thread. The prefix "pC" keeps the names of its parameters apart from pREM_ACTUAL
        // and REMESANOVA, which share the same map.
        tZ72DadesDeThread* t = Principal();
        const dal::Engine motor = t ? t->ConnexioEmpresa().engine() : dal::Engine::Firebird;
        const tZ72ExpressioUsuari e = LlegeixExpressioUsuari(condicio, ColumnesTaula(r.Taula), motor, QStringLiteral("pC"));
        if (!e.Ok) {
            r.IdError = 41610;
            r.Error = e.Error;
            return r;
        }
        // The parentheses matter: a typed "A OR B" without them would bind as "(unpaid AND A) OR
        // B" and let paid receipts through.
        r.Condicio += QStringLiteral(" AND (") + e.SQL + u')';
        for (auto it = e.Parametres.cbegin(); it != e.Parametres.cend(); ++it)
            r.Parametres.insert(it.key(), it.value());
    }
    r.Ok = true;
    return r;
}

// Call it only with a change whose Ok is true. After a rejected code Condicio has not been built,
// and after a rejected expression it lacks the user's part and would count too many receipts.
int CompteCanviRemesa(const tKDCanviRemesa& parCanvi)
{
    tKDOperacioBD op(nullptr);
    const QVariantList f =
        op.PrimeraFila(QStringLiteral("SELECT COUNT(*) FROM ") + parCanvi.Taula + QStringLiteral("\r\nWHERE ") +
                           parCanvi.Condicio,
                       parCanvi.Parametres);
    return f.isEmpty() ? 0 : f.first().toInt();
}

qint64 ExecutaCanviRemesa(const tKDCanviRemesa& parCanvi)
{
    // A rejected change is refused here with the message that PreparaCanviRemesa left, before any
    // connection work starts.
    if (!parCanvi.Ok)
        throw Exception(parCanvi.Error);
    // The parameters are copied because parCanvi is constant; the new code travels as a bound
    // value next to those of the condition.
    QVariantMap p = parCanvi.Parametres;
    p.insert(QStringLiteral("REMESANOVA"), parCanvi.CodiNou);
    tKDOperacioBD op(nullptr);
    op.Executa(QStringLiteral("UPDATE ") + parCanvi.Taula + QStringLiteral(" SET R_REM_BCO = :REMESANOVA\r\nWHERE ") +
                   parCanvi.Condicio,
               p);
    const qint64 n = op.FilesAfectades();
    op.Confirma();
    return n;
}

// --- Remittance collected or paid ------------------------------------------------------------

bool RemesaTeRebutsOberts(tKDCostatRebuts parCostat, const QString& parRemesa)
{
    // One open receipt is enough for the answer, so the query is limited to a single row and
    // nothing is counted.
    tKDOperacioBD op(nullptr);
    const QVariantList f = op.PrimeraFila(QStringLiteral("SELECT R_REM_BCO FROM ") + TaulaRebuts(parCostat) +
                                              QStringLiteral(" WHERE R_REM_BCO = :pREM_BCO AND ") +
                                              CampCobrat(parCostat) + QStringLiteral(" = 0 {LIMIT (1)}"),
                                          {{"pREM_BCO", parRemesa}});
    return !f.isEmpty();
}

namespace {

// A remittance's receipts, their invoices and (payments) their suppliers, written in a few
// statements each. False when a receipt was collected meanwhile by someone else: a statement then
// reached fewer receipts than it named, and the caller rolls everything back and reads again.
bool EscriuRemesaCobrada(tKDOperacioBD& op, tKDCostatRebuts parCostat, const tKDRemesaCobrada& parRemesa,
                         const QList<QVariantMap>& parRebuts, const QDate& parAvui)
{
    const bool venda = Venda(parCostat);
    const QString taula = TaulaRebuts(parCostat);
    const QString cobrat = CampCobrat(parCostat);
    const QString part = CampPart(parCostat);
    // Every assignment reads the due date as it was stored: R_VEN_REC changes last (MariaDB runs
    // the assignments in order).
    const QString vencut = QStringLiteral("(R_VEN_REC IS NULL OR R_VEN_REC <= :pAVUI)");
    // pAVUI serves both the comparison with the due date and the new due date, so the two cannot
    // disagree if the routine runs past midnight.
    QVariantMap p{{"pAVUI", parAvui}, {"pREM_BCO", parRemesa.Remesa}};
    QStringList sets;
    if (venda) {
        // The risk date is worked out on the server because each receipt has its own due date.
        // Firebird gets a CAST since a bound value inside DATEADD carries no type of its own.
        const QString mesDies = op.Motor() == dal::Engine::MySQL
                                    ? QStringLiteral("DATE_ADD(R_VEN_REC, INTERVAL :pDIES DAY)")
                                    : QStringLiteral("DATEADD(CAST(:pDIES AS INTEGER) DAY TO R_VEN_REC)");
        // With today the 10th and DiesRisc 15, a receipt due on the 5th, or with no due date, gets
        // the 25th as risk date. One due on the 20th gets its own date plus 15 days.
        sets << QStringLiteral("R_FECH_RGO = CASE WHEN ") + vencut + QStringLiteral(" THEN :pRGO_AVUI ELSE ") + mesDies +
                    QStringLiteral(" END");
        p.insert("pDIES", parRemesa.DiesRisc);
        p.insert("pRGO_AVUI", parAvui.addDays(parRemesa.DiesRisc));
        // Without a valid payment date R_FECH_ABO is not assigned at all. With one, receipts whose
        // stored due date equals it keep the R_FECH_ABO they had.
        if (parRemesa.DataAbonament.isValid()) {
            sets << QStringLiteral("R_FECH_ABO = CASE WHEN R_VEN_REC IS NULL OR R_VEN_REC <> :pFECH_ABO THEN :pFECH_ABO "
                                   "ELSE R_FECH_ABO END");
            p.insert("pFECH_ABO", parRemesa.DataAbonament);
        }
    }
    // Overdue and undated receipts become due today, while later due dates stay. The collected
    // amount is set to the full R_IMP_REC, so a receipt leaves here settled in full.
    sets << QStringLiteral("R_VEN_REC = CASE WHEN ") + vencut + QStringLiteral(" THEN :pAVUI ELSE R_VEN_REC END")
         << cobrat + QStringLiteral(" = R_IMP_REC") << QStringLiteral("R_STATUS = 1");
    // The keys carry no values of their own: every receipt takes the same assignments, and
    // whatever differs between receipts is computed from its stored columns.
    QList<tKDFilaClau> claus;
    claus.reserve(parRebuts.size());
    for (const QVariantMap& r : parRebuts)
        claus << tKDFilaClau{{r.value("R_SERIE"), r.value("R_NUM_FAC"), r.value("R_FECH_FAC"), r.value("R_LINEA"),
                              r.value(part)},
                             {}};
    bool complet = true;
    // The extra condition that the collected amount is still 0 is what detects a competing
    // workstation. A receipt settled after the read no longer matches, the affected count drops
    // below n, and complet turns false.
    ExecutaPerClaus(op, QStringLiteral("UPDATE ") + taula, {}, sets.join(QStringLiteral(", ")),
                    QStringLiteral("R_REM_BCO = :pREM_BCO AND ") + cobrat + QStringLiteral(" = 0"),
                    {QStringLiteral("R_SERIE"), QStringLiteral("R_NUM_FAC"), QStringLiteral("R_FECH_FAC"),
                     QStringLiteral("R_LINEA"), part},
                    p, claus, [&](qsizetype de, qsizetype n, qint64 afectades) {
                        if (afectades != n)
                            complet = false;
                        if (OnDespresRebutRemesa)
                            for (qsizetype i = de; i < de + n; ++i)
                                OnDespresRebutRemesa(int(i));
                    });
    // The check stands before the invoice and supplier updates, whose sums were taken from the
    // receipts read and would include the one somebody else has already settled.
    if (!complet)
        return false;
    // Each invoice's pending amount, its unpaid amount (negative sales receipts of a positive
    // invoice) and, for payments, each supplier's pending balance.
    QMap<std::pair<QString, int>, Money> pendents, impagats;
    // Amounts are added up first so that each invoice or supplier appears once among the keys. Two
    // receipts of 100 and 50 on one invoice give a single row that lowers its pending amount by
    // 150.
    QMap<int, Money> proveidors;
    QString codi;
    for (const QVariantMap& r : parRebuts) {
        const Money import = VariantAMoneda(r.value("R_IMP_REC"));
        const std::pair<QString, int> factura{r.value("R_SERIE").toString(), r.value("R_NUM_FAC").toInt()};
        pendents[factura] += import;
        // A negative receipt of -30 raises F_PEN_COBR by 30 and lowers F_IMP_IMPA by 30, the
        // latter only on invoices with a positive total.
        if (venda && import < Money())
            impagats[factura] += import;
        if (!venda)
            proveidors[r.value("R_NUM_PRO").toInt()] += import;
        codi = Text(r.value("R_REM_BCO"));
    }
    // Turns a map of sums into key rows with one value each. The branch is chosen at compile time
    // because the supplier map has a plain number as key and the invoice maps a pair, and each
    // form compiles only for its own key type.
    const auto files = [](const auto& parMapa) {
        QList<tKDFilaClau> f;
        for (auto it = parMapa.cbegin(); it != parMapa.cend(); ++it) {
            if constexpr (std::is_same_v<std::decay_t<decltype(it.key())>, int>)
                f << tKDFilaClau{{it.key()}, {M(it.value())}};
            else
                f << tKDFilaClau{{it.key().first, it.key().second}, {M(it.value())}};
        }
        return f;
    };
    const QStringList clauFactura{QStringLiteral("F_SERIE"), QStringLiteral("F_NUM_FAC")};
    int remesa = 0;
    const bool ambRemesa = RemesaNumerica(codi, remesa);
    // pREMESA is bound only when the code is numeric, because only then does the statement name
    // it.
    QVariantMap pf{{"pCANAL", Canal(parCostat)}};
    if (ambRemesa)
        pf.insert("pREMESA", remesa);
    // KDFAC holds sales and purchase invoices together, so series and number alone do not identify
    // one; F_CANAL has to be part of the condition.
    ExecutaPerClaus(op, QStringLiteral("UPDATE KDFAC"),
                    {{QStringLiteral("F_PEN_COBR"), QStringLiteral("F_PEN_COBR - %1"), tKDTipusValor::Import}},
                    ambRemesa ? QStringLiteral("F_REM_BCO = :pREMESA") : QString(), QStringLiteral("F_CANAL = :pCANAL"),
                    clauFactura, pf, files(pendents));
    // The channel can be written as a literal because impagats is filled for sales only. In the
    // same way proveidors, used by the next statement, is filled for payments only.
    ExecutaPerClaus(op, QStringLiteral("UPDATE KDFAC"),
                    {{QStringLiteral("F_IMP_IMPA"), QStringLiteral("F_IMP_IMPA + %1"), tKDTipusValor::Import}},
                    QString(), QStringLiteral("F_CANAL = 'C' AND F_TOTAL > 0"), clauFactura, {}, files(impagats));
    ExecutaPerClaus(op, QStringLiteral("UPDATE KDPRO"),
                    {{QStringLiteral("P_SALD_PEN"), QStringLiteral("P_SALD_PEN - %1"), tKDTipusValor::Import}},
                    QString(), QString(), {QStringLiteral("P_NUMERO")}, {}, files(proveidors));
    return true;
}

}  // namespace

// Settles every open receipt of the remittance and returns how many there were. The date is taken
// once, outside the loop, so a repeated attempt writes the same dates as the first.
int MarcaRemesaCobrada(tKDCostatRebuts parCostat, const tKDRemesaCobrada& parRemesa)
{
    const QString taula = TaulaRebuts(parCostat);
    const QString cobrat = CampCobrat(parCostat);
    const QDate avui = DataTreball();
    tKDOperacioBD op(nullptr);
    // Each round reads the open receipts afresh. A failed write leads to Reinicia and another
    // read, and the fifth failure throws instead of trying again.
    for (int intent = 1;; ++intent) {
        // Every open receipt of the remittance, read whole before anything is written.
        const QList<QVariantMap> rebuts = op.Files(
            QStringLiteral("SELECT R_SERIE, R_NUM_FAC, R_FECH_FAC, R_LINEA, ") + CampPart(parCostat) +
                QStringLiteral(", R_REM_BCO, R_IMP_REC, R_VEN_REC FROM ") + taula +
                QStringLiteral(" WHERE R_REM_BCO = :pREM_BCO AND ") + cobrat +
                QStringLiteral(" = 0 ORDER BY R_SERIE, R_NUM_FAC, R_LINEA"),
            {{"pREM_BCO", parRemesa.Remesa}});
        if (EscriuRemesaCobrada(op, parCostat, parRemesa, rebuts, avui)) {
            op.Confirma();
            return int(rebuts.size());
        }
        // Collected meanwhile from another workstation: read again without it (its invoice was
        // settled with it).
        if (intent >= 5)
            throw Exception(QStringLiteral("Los recibos de la remesa han cambiado mientras se marcaban."));
        op.Reinicia();
    }
}

// --- Open receipts of one party -----------------------------------------------------------------

QList<tKDRebutPendent> CarregaRebutsPendents(tKDCostatRebuts parCostat, int parNumero, bool parNomesOberts,
                                             const QString& parSerie)
{
    // The two tables differ in some columns, so whole rows are read. A column that the chosen
    // table does not have comes back as an invalid value and ends up as an empty text, zero or an
    // invalid date.
    QString sql = QStringLiteral("SELECT * FROM ") + TaulaRebuts(parCostat) + QStringLiteral(" WHERE ") +
                  CampPart(parCostat) + QStringLiteral(" = :pNUMERO");
    QVariantMap p{{"pNUMERO", parNumero}};
    if (parNomesOberts)
        sql += QStringLiteral(" AND (") + CampCobrat(parCostat) + QStringLiteral(" = 0)");
    // A null series means no filter, while an empty but non-null one asks for receipts with a
    // blank series. Callers must keep the two apart.
    if (!parSerie.isNull()) {
        sql += QStringLiteral(" AND (R_SERIE = :pSERIE)");
        p.insert("pSERIE", parSerie.trimmed());
    }
    sql += QStringLiteral(" ORDER BY R_SERIE, R_VEN_REC, R_NUM_FAC, R_LINEA");
    tKDOperacioBD op(nullptr);
    QList<tKDRebutPendent> r;
    for (const QVariantMap& f : op.Files(sql, p)) {
        tKDRebutPendent e;
        e.Serie = Text(f.value("R_SERIE"));
        e.NumeroFactura = f.value("R_NUM_FAC").toInt();
        e.Linia = f.value("R_LINEA").toInt();
        e.FacturaProveidor = Text(f.value("R_NUM_FCO"));
        e.Venciment = f.value("R_VEN_REC").toDate();
        e.Remesa = Text(f.value("R_REM_BCO"));
        e.Iban = Text(f.value("R_IBAN_BCO"));
        e.Bic = Text(f.value("R_BIC_BCO"));
        e.Import = VariantAMoneda(f.value("R_IMP_REC"));
        e.Cobrat = VariantAMoneda(f.value(CampCobrat(parCostat)));
        e.Impagat = Text(f.value("R_IMPAGADO"));
        // True when R_STATUS is 0, and also when it is null, since a null converts to 0.
        e.Comptabilitzat = f.value("R_STATUS").toInt() == 0;
        // The invoice date is part of the key with which GravaRebutsMarcats finds the receipt
        // again, so it has to survive the trip through the caller.
        e.DataFactura = f.value("R_FECH_FAC").toDate();
        r << e;
    }
    return r;
}

// Settles the receipts marked in the caller's list, all or none, and returns their number. From
// the list come only the mark, the key and the new remittance code; the amount is read again from
// the stored row.
int GravaRebutsMarcats(tKDCostatRebuts parCostat, int parNumero, const QList<tKDRebutPendent>& parRebuts)
{
    const bool venda = Venda(parCostat);
    const QString taula = TaulaRebuts(parCostat);
    const QString cobrat = CampCobrat(parCostat);
    const QDate avui = DataTreball();
    const tEstatCompraVenda estat = venda ? eVenda : eCompra;
    // The payment means of each remittance, read before the writes' transaction opens.
    QMap<QString, QString> mitjans;
    // Only the first two characters of a code decide the payment means, so "1234" and "1256" share
    // one entry. When the lookup finds none, no entry is kept and that receipt later produces no
    // cash movement. "AAAA" stands for payment by advance and is passed over.
    for (const tKDRebutPendent& e : parRebuts) {
        QString mitja;
        if (e.Marcat && e.Remesa != QLatin1String("AAAA") && !mitjans.contains(e.Remesa.left(2)) &&
            DonaCodiMitjaCobramentRemesa(e.Remesa.left(2), mitja))
            mitjans.insert(e.Remesa.left(2), mitja);
    }
    tKDOperacioBD op(nullptr);
    int n = 0;
    for (const tKDRebutPendent& e : parRebuts) {
        if (!e.Marcat)
            continue;
        const QVariantMap clau{{"pSERIE", e.Serie},
                               {"pNUM_FAC", e.NumeroFactura},
                               {"pLINEA", e.Linia},
                               {"pFECH_FAC", e.DataFactura},
                               {"pPART", parNumero}};
        const QString on = QStringLiteral(" WHERE R_SERIE = :pSERIE AND R_NUM_FAC = :pNUM_FAC AND R_LINEA = :pLINEA AND "
                                          "R_FECH_FAC = :pFECH_FAC AND ") +
                           CampPart(parCostat) + QStringLiteral(" = :pPART");
        // The stored row supplies the amount, the previous remittance code and the customer or
        // supplier data. The list may be older than the database, so a vanished or already settled
        // receipt stops the whole save.
        const QList<QVariantMap> files = op.Files(QStringLiteral("SELECT * FROM ") + taula + on, clau);
        if (files.isEmpty())
            throw Exception(QStringLiteral("El recibo %1/%2 línea %3 ya no existe.")
                                .arg(e.Serie)
                                .arg(e.NumeroFactura)
                                .arg(e.Linia));
        const QVariantMap& desat = files.first();
        if (!VariantAMoneda(desat.value(cobrat)).isZero())
            throw Exception(QStringLiteral("El recibo %1/%2 línea %3 ya está cobrado.")
                                .arg(e.Serie)
                                .arg(e.NumeroFactura)
                                .arg(e.Linia));
        const Money import = VariantAMoneda(desat.value("R_IMP_REC"));
        const bool anticip = e.Remesa == QLatin1String("AAAA");
        QVariantMap p = clau;
        p.insert("pREM_BCO", e.Remesa);
        p.insert("pIMPORT", M(import));
        p.insert("pUSUARIO", CodiUsuari());
        p.insert("pAVUI", avui);
        // The stored amount goes whole into the collected column, so marking a receipt settles it
        // in full.
        QString sql = QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET R_REM_BCO = :pREM_BCO, ") + cobrat +
                      QStringLiteral(" = :pIMPORT, R_USUARIO = :pUSUARIO");
        if (venda) {
            // Payment by advance records today as payment date, clears the risk date and keeps the
            // due date. Otherwise the due date becomes today and a risk date is set.
            if (anticip) {
                sql += QStringLiteral(", R_FECH_ABO = :pAVUI, R_FECH_RGO = NULL");
            } else {
                sql += QStringLiteral(", R_VEN_REC = :pAVUI, R_FECH_RGO = :pFECH_RGO");
                // Looks at the code stored before this save, not the new one in e.Remesa: a
                // receipt that was in "0000" gets today as risk date, any other gets sixty days
                // from today.
                p.insert("pFECH_RGO", Text(desat.value("R_REM_BCO")) == QLatin1String("0000") ? avui : avui.addDays(60));
            }
        } else {
            sql += QStringLiteral(", R_VEN_REC = :pAVUI");
        }
        // The test for a zero collected amount is repeated inside the UPDATE because another
        // workstation may settle the receipt between the read above and this write. Zero affected
        // rows then raises the same error as the first check.
        op.Executa(sql + on + QStringLiteral(" AND ") + cobrat + QStringLiteral(" = 0"), p);
        if (op.FilesAfectades() == 0)
            throw Exception(QStringLiteral("El recibo %1/%2 línea %3 ya está cobrado.")
                                .arg(e.Serie)
                                .arg(e.NumeroFactura)
                                .arg(e.Linia));
        // Cash journal for a collection through a payment means.
        const QString mitja = mitjans.value(e.Remesa.left(2));
        if (!anticip && mitjans.contains(e.Remesa.left(2)) && !import.isZero()) {
            // The journal entry wants the invoice's base and total, the base being the rounded sum
            // of three columns. If the invoice is not found both go in as zero and the movement is
            // still recorded.
            const QVariantList fac =
                op.PrimeraFila(QStringLiteral("SELECT F_B_IMPO1, F_B_IMPO2, F_B_IMPO3, F_TOTAL FROM KDFAC WHERE "
                                              "F_CANAL = :pCANAL AND F_SERIE = :pSERIE AND F_NUM_FAC = :pNUM_FAC"),
                               {{"pCANAL", Canal(parCostat)}, {"pSERIE", e.Serie}, {"pNUM_FAC", e.NumeroFactura}});
            const Money base = fac.isEmpty() ? Money()
                                             : R2(VariantAMoneda(fac.value(0)) + VariantAMoneda(fac.value(1)) +
                                                  VariantAMoneda(fac.value(2)));
            const Money total = fac.isEmpty() ? Money() : VariantAMoneda(fac.value(3));
            // A collection of 120 enters as 120 and a payment of 120 as -120. A payment means code
            // of one character is padded to two. Passing the open transaction makes the entry
            // stand or fall with the receipt.
            GravaMovimentCaixaDocument(CodiUsuari(), e.Serie, QString::number(e.NumeroFactura),
                                       mitja.left(2).leftJustified(2, u' '), venda ? import : -import, base, total,
                                       parNumero, &op.Transaccio());
        }
        // Subtracting in the statement, rather than writing a figure computed here, keeps changes
        // that others made to the invoice's pending amount.
        op.Executa(QStringLiteral("UPDATE KDFAC SET F_PEN_COBR = F_PEN_COBR - :pIMPORT WHERE F_CANAL = :pCANAL AND "
                                  "F_SERIE = :pSERIE AND F_NUM_FAC = :pNUM_FAC"),
                   {{"pIMPORT", M(import)}, {"pCANAL", Canal(parCostat)}, {"pSERIE", e.Serie},
                    {"pNUM_FAC", e.NumeroFactura}});
        // Exactly one of three effects follows: the use of an advance is recorded, the customer's
        // risk falls, or the supplier's pending balance falls.
        if (anticip) {
            GravaBestretesFactura(estat, e.Serie, e.NumeroFactura, e.DataFactura, parNumero, import,
                                  Text(desat.value(venda ? "R_NOM_CLI" : "R_NOM_PRO")),
                                  Text(desat.value(venda ? "R_SBC_CLI" : "R_SBC_PRO")),
                                  venda ? desat.value("R_NUM_VEN").toInt() : 0, true, &op.Transaccio());
        } else if (venda) {
            op.Executa(QStringLiteral("UPDATE KDCLI SET C_RIESGO = C_RIESGO - :pRIESGO WHERE C_NUMERO = :pNUMERO"),
                       {{"pRIESGO", M(import)}, {"pNUMERO", parNumero}});
        } else {
            op.Executa(QStringLiteral("UPDATE KDPRO SET P_SALD_PEN = P_SALD_PEN - :pIMPORT WHERE P_NUMERO = :pNUMERO"),
                       {{"pIMPORT", M(import)}, {"pNUMERO", parNumero}});
        }
        ++n;
    }
    op.Confirma();
    return n;
}

// --- Customer advances -------------------------------------------------------------------------

namespace {
// Advances are the rows of series '*' with invoice 0. Those with an amount in R_IMP_REC add what
// was received, and those with 0 there subtract what was applied: 500 received and 180 applied
// leave 320.
const QString kSaldoAnticips = QStringLiteral(
    "SELECT R_NUM_CLI AS NUMCLI, SUM(CASE WHEN R_IMP_REC <> 0 THEN R_IMP_COB ELSE -R_IMP_COB END) AS ANTICIPSCLI "
    "FROM KDREV WHERE R_SERIE = '*' AND R_NUM_FAC = 0 GROUP BY R_NUM_CLI");
}

QMap<int, Money> SaldosAnticipsClients()
{
    tKDOperacioBD op(nullptr);
    QMap<int, Money> r;
    for (const QVariantMap& f : op.Files(kSaldoAnticips)) {
        // Rounding comes before the zero test so that a residue below a cent does not list a
        // customer. Negative balances are kept.
        const Money s = R2(VariantAMoneda(f.value("ANTICIPSCLI")));
        if (!s.isZero())
            r.insert(f.value("NUMCLI").toInt(), s);
    }
    return r;
}

namespace {

// One decision: how much of a receipt the advance pays. Rebut points into the list of rows read by
// AplicaAnticipsClients, so that list must stay alive and unchanged while payments exist. Pagat
// does not exceed Import.
struct tPagamentAnticip {
    const QVariantMap* Rebut;
    Money Import, Pagat;
};

// The payments decided, written in a few statements each: the receipts, the advance uses, the
// invoices' pending amounts and the open lines for the rests. False when a receipt was collected
// meanwhile by someone else (a statement reached fewer receipts than it named): the caller rolls
// everything back and decides again.
bool EscriuAnticips(tKDOperacioBD& op, const QList<tPagamentAnticip>& parPagaments, const QDate& parAvui,
                    const QString& parUsuari, tKDResultatAnticips& r)
{
    QList<tKDFilaClau> rebuts;
    QList<tKDUsBestreta> usos;
    QMap<std::pair<QString, int>, Money> pendents;
    QList<QVariantList> restes;
    for (const tPagamentAnticip& p : parPagaments) {
        const QVariantMap& f = *p.Rebut;
        const QString serie = Text(f.value("R_SERIE"));
        const int numero = f.value("R_NUM_FAC").toInt();
        // Pagat goes in twice, for R_IMP_REC and R_IMP_COB. A receipt of 100 paid with 40 shrinks
        // to 40 collected out of 40, and the other 60 become a new line further down.
        rebuts << tKDFilaClau{{serie, numero, f.value("R_LINEA"), f.value("R_FECH_FAC"), f.value("R_NUM_CLI")},
                              {M(p.Pagat), M(p.Pagat)}};
        usos << tKDUsBestreta{serie,
                              numero,
                              f.value("R_NUM_CLI").toInt(),
                              p.Pagat,
                              Text(f.value("R_NOM_CLI")),
                              Text(f.value("R_SBC_CLI")),
                              f.value("R_NUM_VEN").toInt()};
        pendents[{serie, numero}] += p.Pagat;
        // At most one rest per customer arises in a run: a part payment uses up the balance and
        // the customer's later receipts are skipped. That is why adding 1 to the last line number
        // cannot give two new lines the same key.
        if (p.Import > p.Pagat)
            restes << QVariantList{serie, numero, f.value("R_FECH_FAC"), f.value("R_NUM_CLI")};
    }
    bool complet = true;
    // R_IMP_COB = 0 is read before anything is assigned, on every engine.
    ExecutaPerClaus(op, QStringLiteral("UPDATE KDREV"),
                    {{QStringLiteral("R_IMP_REC"), QStringLiteral("%1"), tKDTipusValor::Import},
                     {QStringLiteral("R_IMP_COB"), QStringLiteral("%1"), tKDTipusValor::Import}},
                    QStringLiteral("R_VEN_REC=:pVEN_REC, R_REM_BCO=:pREM_BCO, R_USUARIO=:pUSUARIO"),
                    QStringLiteral("R_IMP_COB = 0"),
                    {QStringLiteral("R_SERIE"), QStringLiteral("R_NUM_FAC"), QStringLiteral("R_LINEA"),
                     QStringLiteral("R_FECH_FAC"), QStringLiteral("R_NUM_CLI")},
                    {{"pVEN_REC", parAvui}, {"pREM_BCO", QStringLiteral("AAAA")}, {"pUSUARIO", parUsuari}}, rebuts,
                    [&](qsizetype, qsizetype n, qint64 afectades) {
                        if (afectades != n)
                            complet = false;
                    });
    if (!complet)
        return false;
    // The counters are filled only after every receipt was reached, and the caller starts each
    // attempt with a fresh result, so an abandoned attempt leaves no figures behind.
    r.RebutsPagats = int(parPagaments.size());
    // The use of the advance for each invoice, and the invoices' pending amounts.
    AfegeixBestretesFactures(eVenda, usos, &op.Transaccio());
    r.Aplicacions = int(parPagaments.size());
    QList<tKDFilaClau> factures;
    for (auto it = pendents.cbegin(); it != pendents.cend(); ++it)
        factures << tKDFilaClau{{it.key().first, it.key().second}, {M(it.value())}};
    ExecutaPerClaus(op, QStringLiteral("UPDATE KDFAC"),
                    {{QStringLiteral("F_PEN_COBR"), QStringLiteral("F_PEN_COBR - %1"), tKDTipusValor::Import}},
                    QString(), QStringLiteral("F_CANAL = 'C'"), {QStringLiteral("F_SERIE"), QStringLiteral("F_NUM_FAC")},
                    {}, factures);
    // A new open line for each rest, after the last line of its invoice's receipts.
    const auto clau = [](const QVariant& s, const QVariant& n, const QVariant& d, const QVariant& c) {
        return Text(s) + u'|' + QString::number(n.toInt()) + u'|' + d.toDate().toString(Qt::ISODate) + u'|' +
               QString::number(c.toInt());
    };
    QHash<QString, int> darreres;
    // Takes the highest line number for each invoice, date and customer that has a rest. A key not
    // found would count as 0 and its new line would be number 1.
    LlegeixPerClaus(op, QStringLiteral("R_SERIE, R_NUM_FAC, R_FECH_FAC, R_NUM_CLI, MAX(R_LINEA)"),
                    QStringLiteral("KDREV"), QString(),
                    QStringLiteral("GROUP BY R_SERIE, R_NUM_FAC, R_FECH_FAC, R_NUM_CLI"),
                    {QStringLiteral("R_SERIE"), QStringLiteral("R_NUM_FAC"), QStringLiteral("R_FECH_FAC"),
                     QStringLiteral("R_NUM_CLI")},
                    {}, restes, [&](const QVariantList& f) {
                        darreres.insert(clau(f.value(0), f.value(1), f.value(2), f.value(3)), f.value(4).toInt());
                    });
    QList<QVariantList> files;
    for (const tPagamentAnticip& p : parPagaments) {
        if (p.Import <= p.Pagat)
            continue;
        const QVariantMap& f = *p.Rebut;
        // The values must follow the order of the column names given to InsereixFiles below. The
        // rest keeps the receipt's earlier remittance code, read before the update replaced it
        // with "AAAA", and starts due today, with nothing collected and no payment or risk date.
        files << QVariantList{Text(f.value("R_SERIE")),
                              f.value("R_NUM_FAC").toInt(),
                              f.value("R_FECH_FAC"),
                              darreres.value(clau(f.value("R_SERIE"), f.value("R_NUM_FAC"), f.value("R_FECH_FAC"),
                                                  f.value("R_NUM_CLI"))) +
                                  1,
                              f.value("R_NUM_CLI").toInt(),
                              f.value("R_NOM_CLI"),
                              f.value("R_SBC_CLI"),
                              f.value("R_FOR_PAGO"),
                              f.value("R_DIAPAGOA"),
                              f.value("R_DIAPAGOB"),
                              f.value("R_IBAN_BCO"),
                              f.value("R_BIC_BCO"),
                              f.value("R_REM_BCO"),
                              parAvui,
                              QVariant(),
                              QStringLiteral("N"),
                              f.value("R_TOT_FAC"),
                              M(R2(p.Import - p.Pagat)),
                              0,
                              QVariant(),
                              f.value("R_NUM_VEN"),
                              1,
                              parUsuari};
    }
    InsereixFiles(
        op, QStringLiteral("KDREV"),
        {QStringLiteral("R_SERIE"),    QStringLiteral("R_NUM_FAC"),  QStringLiteral("R_FECH_FAC"),
         QStringLiteral("R_LINEA"),    QStringLiteral("R_NUM_CLI"),  QStringLiteral("R_NOM_CLI"),
         QStringLiteral("R_SBC_CLI"),  QStringLiteral("R_FOR_PAGO"), QStringLiteral("R_DIAPAGOA"),
         QStringLiteral("R_DIAPAGOB"), QStringLiteral("R_IBAN_BCO"), QStringLiteral("R_BIC_BCO"),
         QStringLiteral("R_REM_BCO"),  QStringLiteral("R_VEN_REC"),  QStringLiteral("R_FECH_ABO"),
         QStringLiteral("R_IMPAGADO"), QStringLiteral("R_TOT_FAC"),  QStringLiteral("R_IMP_REC"),
         QStringLiteral("R_IMP_COB"),  QStringLiteral("R_FECH_RGO"), QStringLiteral("R_NUM_VEN"),
         QStringLiteral("R_STATUS"),   QStringLiteral("R_USUARIO")},
        files);
    r.LiniesNoves = int(files.size());
    return true;
}

}  // namespace

// Spends every customer's advance balance on open receipts, optionally of one series. The series
// narrows the receipts only; the balance is the customer's whole one.
tKDResultatAnticips AplicaAnticipsClients(const QString& parSerie)
{
    const QDate avui = DataTreball();
    const QString usuari = CodiUsuari();
    tKDOperacioBD op(nullptr);
    for (int intent = 1;; ++intent) {
        tKDResultatAnticips r;
        QMap<int, Money> saldos;
        // Read through this operation instead of SaldosAnticipsClients, which opens another, so
        // that balances, receipts and writes belong together and Reinicia renews them all.
        for (const QVariantMap& f : op.Files(kSaldoAnticips)) {
            const Money s = R2(VariantAMoneda(f.value("ANTICIPSCLI")));
            if (!s.isZero())
                saldos.insert(f.value("NUMCLI").toInt(), s);
        }
        if (saldos.isEmpty())
            return r;
        // The columns the payments and the rest lines take.
        QString sql = QStringLiteral("SELECT R_SERIE, R_NUM_FAC, R_FECH_FAC, R_LINEA, R_NUM_CLI, R_NOM_CLI, R_SBC_CLI, "
                                     "R_FOR_PAGO, R_DIAPAGOA, R_DIAPAGOB, R_IBAN_BCO, R_BIC_BCO, R_REM_BCO, R_TOT_FAC, "
                                     "R_IMP_REC, R_NUM_VEN FROM KDREV WHERE R_SERIE <> '*' AND R_IMP_COB = 0");
        QVariantMap p;
        if (!parSerie.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND R_SERIE = :pSERIE");
            p.insert("pSERIE", parSerie.trimmed());
        }
        sql += QStringLiteral(" ORDER BY R_FECH_FAC, R_SERIE, R_NUM_FAC, R_LINEA");
        const QList<QVariantMap> rebuts = op.Files(sql, p);
        // Each customer's balance pays its receipts oldest invoice first.
        QList<tPagamentAnticip> pagaments;
        for (const QVariantMap& f : rebuts) {
            auto saldo = saldos.find(f.value("R_NUM_CLI").toInt());
            // Customers with no advance, with theirs used up or with a negative balance are passed
            // over.
            if (saldo == saldos.end() || saldo.value() <= Money())
                continue;
            const Money import = R2(VariantAMoneda(f.value("R_IMP_REC")));
            // With a balance of 100 and receipts of 70 and 50, the first is paid in full, the
            // second gets 30 and leaves a rest of 20. A negative receipt counts as paid in full
            // and raises the balance, so -20 turns 10 into 30.
            const Money pagat = saldo.value() >= import ? import : saldo.value();
            pagaments << tPagamentAnticip{&f, import, pagat};
            saldo.value() = R2(saldo.value() - pagat);
        }
        if (EscriuAnticips(op, pagaments, avui, usuari, r)) {
            op.Confirma();
            return r;
        }
        // Collected meanwhile elsewhere: the balances are read and spent again without it.
        if (intent >= 5)
            throw Exception(QStringLiteral("Los recibos han cambiado mientras se aplicaban los anticipos."));
        op.Reinicia();
    }
}
