/*
 * Creates, refreshes, deletes and lists the receipts of an invoice, and keeps the party's balance
 * (KDCLI for customers, KDPRO for suppliers) in step with them. A receipt table also holds the
 * party's advances, as rows of series '*' and number 0. An invoice's use of an advance is found
 * again by the reference text stored in the row's R_IBAN_BCO. Functions that take a transaction do
 * their work through a tKDOperacioBD built on it and hand that same transaction to the functions
 * they call, so receipts, advances and balance change together. Amounts that depend on existing
 * receipts are read before those receipts are changed or deleted.
 */
#include "KD.Defs.Rebuts.h"

#include "KD.Defs.FormaPagament.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Defs.SentenciesClaus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QThread>

namespace {

// Null while there is no global object, so EsborraRebutsFactura tests the result before calling
// anything on it.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
QString CodiUsuari() { return ExisteixGLOB() ? GLOB().LUsuari() : QString(); }
// The user's working date, or the system date when there is no global object or its date is not
// valid.
QDate DataUsuari()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
// The year that bounds the search for an invoice and its receipts. The option wins when it is
// positive; otherwise the year of the user's date is taken.
int Exercici()
{
    const int any = ValorOpcioEnter(Principal(), QStringLiteral("I_EJERCIC"));
    return any > 0 ? any : DataUsuari().year();
}
// The sales table's name is asked for at each use, while purchases use KDREC. The two tables name
// the party and the collected amount differently (R_NUM_CLI and R_IMP_COB against R_NUM_PRO and
// R_IMP_PAG), so statements choose their columns by parEstat as well.
QString Taula(tEstatCompraVenda e) { return e == eVenda ? DonaTaulaRebutsVenda() : QStringLiteral("KDREC"); }
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QDate Data(const QVariant& v) { return v.toDate(); }
QVariant M(Money m) { return QVariant::fromValue(m); }
// A subaccount column is numeric: no subaccount is 0.
QVariant Subcompte(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant(0) : QVariant(v.toString().trimmed());
}

// One receipt while the list is made.
struct Rebut {
    // The amount of the receipt, which becomes R_IMP_REC. A receipt left at zero is not written.
    Money Import;
    QString Venciment;  // day/month/year
    // The part already collected or paid; zero means that the receipt is pending.
    Money Cobrat;
    // Raw remittance code: blank takes the invoice's own code when the row is written, and AAAA
    // marks an advance.
    QString Remesa;
};

// The balance update of a party, tried again while its row is locked, up to the limit.
void ActualitzaSaldo(tKDOperacioBD& op, const QString& sql, const QVariantMap& p)
{
    // The clock runs over all the attempts together, so the limit is on the total wait and not on
    // each attempt. The first attempt is made whatever the limit is.
    QElapsedTimer rellotge;
    rellotge.start();
    for (;;) {
        dal::DbError e;
        if (op.Intenta(sql, p, e))
            return;
        // Only a lock is worth another attempt. When the engine has already undone the
        // transaction, the receipts written before this update are gone too, and repeating the
        // update alone would leave a balance without its receipts.
        if (!EsBloqueigBD(e) || TransaccioDesfetaBD(e, op.Motor()) ||
            rellotge.elapsed() >= LimitsRebuts().MaxMilisegonsBloqueig)
            LlencaErrorBD(sql, e);
        // Waits 150 to 240 ms. The random part keeps two workstations that collided from trying
        // again in step.
        QThread::msleep(150 + 10 * QRandomGenerator::global()->bounded(10));
    }
}

// Brings a code to exactly four characters: a short one is filled to two with a zero on the left,
// then to four with zeros on the right. So "5" gives "05" and then "0500", "12" gives "1200",
// blank gives "0000", and "AAAA" stays as it is.
QString RemesaAQuatre(const QString& codi)
{
    QString r = codi.trimmed();
    if (r.size() < 2)
        r = r.rightJustified(2, u'0');
    return r.leftJustified(4, u'0').left(4);
}

}  // namespace

// One instance for the whole process, made at the first call and handed out by reference: a caller
// that changes a limit changes it for every later operation.
tKDLimitsRebuts& LimitsRebuts()
{
    static tKDLimitsRebuts limits;
    return limits;
}

// Day zero of OLE automation dates. Advance rows carry it in the date columns that have no real
// date, such as R_FECH_FAC.
QDate DataZero() { return QDate(1899, 12, 30); }

// The amounts are increments that the statement adds to the stored values, so two invoices of one
// customer written at the same time both count. Negative amounts lower the balance.
QString DonaSQLRiscClient()
{
    return QStringLiteral("UPDATE KDCLI SET C_RIESGO = C_RIESGO + :pCLI_RIESGO, C_IMPAGADO = C_IMPAGADO + "
                          ":pCLI_IMPAGADO WHERE (C_NUMERO = :pCLI_NUMERO)");
}

// Adds to the pending balance within the statement, like the customer's update; a supplier has a
// single figure, with no separate unpaid one.
QString DonaSQLSaldoProveidor()
{
    return QStringLiteral("UPDATE KDPRO SET P_SALD_PEN = P_SALD_PEN + :pPRO_SALDOPENDENT WHERE P_NUMERO = :pPRO_NUMERO");
}

// The reference that ties an advance row to an invoice. Sale, series A, number 123, 5 March 2024
// gives "N/F A    123 05/03/24". Only the first character of the series is kept, and a number of
// more than six digits is written whole. EsTextFinancatDeFactura reads this layout back, so both
// must change together.
QString TextFinancat(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero, const QDate& parData)
{
    return (parEstat == eVenda ? QStringLiteral("N/F ") : QStringLiteral("S/F ")) + parSerie.left(1) + u' ' +
           QString::number(parNumero).rightJustified(6, u' ') + u' ' + parData.toString(QStringLiteral("dd/MM/yy"));
}

// Compares series and number only; the leading letter and the date in the text are ignored, so a
// use recorded on another day is still found. The series letter of the text is raised to upper
// case and compared with the whole of parSerie, which therefore has to be a single upper-case
// character to match.
bool EsTextFinancatDeFactura(tEstatCompraVenda parEstat, const QString& parText, const QString& parSerie,
                             int parNumero)
{
    Q_UNUSED(parEstat);
    const QString t = parText.trimmed();
    if (t.mid(1, 2) != QLatin1String("/F"))
        return false;
    const QString resta = t.mid(3).trimmed();
    if (resta.isEmpty() || resta.left(1).toUpper() != parSerie)
        return false;
    // The number ends at the next blank, which leaves out the date: from "A    123 05/03/24" this
    // takes "123". Blanks between series and number may be missing.
    const QString numero = resta.mid(1).trimmed().section(u' ', 0, 0);
    return TextAEnter(numero) == parNumero;
}

// Works out what the invoice's receipts add to the party's unpaid and risk figures, and whether an
// advance is among them. EsborraRebutsFactura calls it before deleting, because afterwards there
// is nothing left to add up.
void CondicioRebutsFacturaIva(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero,
                              const QDate& parDataFactura, int parNumClientProveidor, Money& parRisc,
                              Money& parImpagat, bool& parTeBestretes, dal::Transaction* parTransaccio)
{
    QString sql;
    // In a sale, a receipt counts whole as risk when it is an advance (AAAA), when nothing is
    // collected, or when its risk date is later than the invoice's. With 100 pending and 50
    // collected without a risk date, the risk is 100, since comparing a NULL date does not hold.
    // Purchases have neither a risk date nor an unpaid mark, so their first column is a fixed 0
    // that keeps the positions equal.
    if (parEstat == eVenda)
        sql = QStringLiteral("SELECT\r\nSUM({fn IIF(R_IMPAGADO='S',R_IMP_COB,0)}) AS IMPAGADO,\r\n"
                             "SUM({fn IIF((R_REM_BCO='AAAA') OR (R_IMP_COB=0) OR (R_FECH_RGO>:fechiva),R_IMP_REC,0)}) "
                             "AS RIESGO,\r\nSUM({fn IIF((R_REM_BCO='AAAA'),1,0)}) AS ANTICIPOS\r\nFROM ") +
              DonaTaulaRebutsVenda() +
              QStringLiteral("\r\nWHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numiva) and (R_FECH_FAC=:fechiva) and "
                             "(R_NUM_CLI=:numclipro)");
    else
        sql = QStringLiteral("SELECT\r\n0 AS IMPAGADO,\r\n"
                             "SUM({fn IIF((R_REM_BCO='AAAA') OR (R_IMP_PAG=0),R_IMP_REC,0)}) AS RIESGO,\r\n"
                             "SUM({fn IIF((R_REM_BCO='AAAA'),1,0)}) AS ANTICIPOS\r\nFROM KDREC\r\n"
                             "WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numiva) and (R_FECH_FAC=:fechiva) and "
                             "(R_NUM_PRO=:numclipro)");
    tKDOperacioBD op(nullptr, parTransaccio);
    const QVariantList f = op.PrimeraFila(sql, {{QStringLiteral("serie"), parSerie},
                                                {QStringLiteral("numiva"), parNumero},
                                                {QStringLiteral("fechiva"), parDataFactura},
                                                {QStringLiteral("numclipro"), parNumClientProveidor}});
    op.Confirma();
    // Read by position, so both statements must keep the order unpaid, risk, advances.
    parImpagat = VariantAMoneda(f.value(0));
    parRisc = VariantAMoneda(f.value(1));
    parTeBestretes = f.value(2).toLongLong() > 0;
}

// Splits the invoice into receipts, writes them and adds the result to the party's balance.
// parCobrats and parRemeses run in parallel: element 0 is the first collection, the rest are
// further ones, each getting its own receipt. parRemeses may be shorter, and a missing code reads
// as blank. An invoice not found in the current year leaves everything unchanged.
void GeneraRebutsFactura(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero, Money parTotalDocument,
                         const QList<Money>& parCobrats, const QStringList& parRemeses,
                         dal::Transaction* parTransaccio)
{
    const bool venda = parEstat == eVenda;
    tKDOperacioBD op(nullptr, parTransaccio, LimitsRebuts().EsperaBloqueigSegons);
    const int any = Exercici();
    // A left join, so an invoice whose party no longer exists still gets its receipts, with blank
    // bank details and no holidays.
    const QString sql =
        venda ? QStringLiteral("SELECT KDFAC.*,C_FINI_VAC,C_FFIN_VAC,C_IBAN_BCO,C_BIC_BCO FROM KDFAC\r\n"
                               "LEFT JOIN KDCLI\r\nON F_NUM_CLI=C_NUMERO\r\n")
              : QStringLiteral("SELECT KDFAC.*,P_IBAN_BCO,P_BIC_BCO FROM KDFAC\r\nLEFT JOIN KDPRO\r\n"
                               "ON F_NUM_PRO=P_NUMERO\r\n");
    const QList<QVariantMap> files =
        op.Files(sql + QStringLiteral("WHERE (F_CANAL=:canal) AND (F_SERIE=:serie) AND (F_NUM_FAC=:numfac) AND\r\n"
                                      "(F_FECH_FAC>=:datainiex) AND (F_FECH_FAC<=:datafiex)"),
                 {{QStringLiteral("canal"), venda ? QStringLiteral("C") : QStringLiteral("P")},
                  {QStringLiteral("serie"), parSerie},
                  {QStringLiteral("numfac"), parNumero},
                  {QStringLiteral("datainiex"), QDate(any, 1, 1)},
                  {QStringLiteral("datafiex"), QDate(any, 12, 31)}});
    if (files.isEmpty())
        return;
    const QVariantMap& fac = files.first();
    const QDate iniciVacances = venda ? Data(fac.value("C_FINI_VAC")) : QDate();
    const QDate fiVacances = venda ? Data(fac.value("C_FFIN_VAC")) : QDate();
    // The blank code becomes zeros for the calculation and for the risk date test further down;
    // the rows still store F_FOR_PAGO as the invoice has it.
    QString codi = Text(fac.value("F_FOR_PAGO"));
    if (codi.trimmed().isEmpty())
        codi = QStringLiteral("0000000");
    // tot adds up every collection, extra leaves out the first, and anticips takes those whose
    // code has AA in its third and fourth characters. With 100, 20 and 30 under 0000, AAAA and
    // 1200, they come to 150, 50 and 20.
    Money tot, extra, anticips;
    for (int i = 0; i < parCobrats.size(); ++i) {
        tot += parCobrats.at(i);
        if (i > 0)
            extra += parCobrats.at(i);
        if (parRemeses.value(i).mid(2, 2) == QLatin1String("AA"))
            anticips += parCobrats.at(i);
    }
    const Money primer = parCobrats.value(0);
    // Purchases count their due dates from F_FECH_FCO instead of the invoice date.
    const QDate data = venda ? Data(fac.value("F_FECH_FAC")) : Data(fac.value("F_FECH_FCO"));
    const int diaA = fac.value("F_DIAPAGOA").toInt(), diaB = fac.value("F_DIAPAGOB").toInt();
    // The number in characters 3 to 5 of the code: "0103000" gives 30. Zero or not decides how the
    // first collection enters the calculation.
    const int ddd = TextAEnter(codi.mid(2, 3));
    QStringList imports, dates;
    // At zero, the first collection is passed on and its amount stays within the total to be
    // split. Otherwise it is taken out here and gets a receipt of its own below. With a total of
    // 1000 and collections of 200 and 50, the amount split is 950 in the first case and 750 in the
    // second.
    if (ddd == 0)
        CalculaVencimentsFormaPagament(codi, diaA, diaB, parTotalDocument - extra, primer, data, QDate(),
                                       iniciVacances, fiVacances, imports, dates);
    else
        CalculaVencimentsFormaPagament(codi, diaA, diaB, parTotalDocument - extra - primer, Money(), data, QDate(),
                                       iniciVacances, fiVacances, imports, dates);
    // The code is a number in the invoice, so it is filled on the left: 12 gives "0012".
    // RemesaAQuatre then leaves it alone, because it already has four characters.
    const QString remesaFactura =
        QString::number(fac.value("F_REM_BCO").toLongLong()).rightJustified(4, u'0').left(4);
    QList<Rebut> rebuts;
    for (int i = 0; i < imports.size(); ++i)
        rebuts.append({TextAMoneda(imports.at(i)), dates.at(i), Money(), remesaFactura});
    // The collection taken out of the calculation comes back as a receipt due today and fully
    // collected. It must go in front, because the steps below treat the first receipt as the one
    // that holds the first collection.
    if (ddd != 0 && !primer.isZero()) {
        const QDate avui = DataUsuari();
        rebuts.prepend({primer, QString("%1/%2/%3").arg(avui.day()).arg(avui.month()).arg(avui.year()), primer,
                        parRemeses.value(0)});
    }
    // A single receipt that is only partly collected is split, so that the pending part stays as a
    // receipt with the same due date: 1000 with 200 collected becomes 200 and 800.
    if (rebuts.size() == 1 && !primer.isZero() && primer < rebuts.first().Import) {
        Rebut resta = rebuts.first();
        resta.Import = rebuts.first().Import - primer;
        rebuts.first().Import = primer;
        rebuts.append(resta);
    }
    if (!rebuts.isEmpty() && !primer.isZero()) {
        rebuts.first().Cobrat = primer;
        rebuts.first().Remesa = parRemeses.value(0);
    }
    // Further collections go right behind the first receipt, in their own order and with its due
    // date, fully collected. Their sum was taken out of the amount split above, so this puts it
    // back.
    int posicio = 1;
    for (int i = 1; i < parCobrats.size(); ++i)
        if (!parCobrats.at(i).isZero() && !rebuts.isEmpty())
            rebuts.insert(posicio++, {parCobrats.at(i), rebuts.first().Venciment, parCobrats.at(i),
                                      parRemeses.value(i)});
    // When the first receipt has something collected, it takes whatever is needed for the receipts
    // to add up to F_TOTAL. With a total of 1000 and the others adding up to 790, it becomes 210.
    const Money totalFactura = VariantAMoneda(fac.value("F_TOTAL"));
    if (!rebuts.isEmpty() && !rebuts.first().Cobrat.isZero()) {
        Money resta;
        for (int i = 1; i < rebuts.size(); ++i)
            resta += rebuts.at(i).Import;
        rebuts.first().Import = totalFactura - resta;
    }
    // A first receipt that collected more than its amount takes the difference from pending
    // receipts, the last one first; collected ones are passed over. With 200 in the first, 500
    // collected and a last one of 400, the first becomes 500 and the last 200 + 400 - 500 = 100.
    // Had the last been 300, it would be used up and removed. The sum does not change.
    if (!rebuts.isEmpty() && parTotalDocument > Money() && rebuts.first().Cobrat > Money() &&
        rebuts.first().Cobrat > rebuts.first().Import) {
        const Money c = rebuts.first().Cobrat;
        // Going backwards lets a used-up receipt be removed without shifting those still to be
        // looked at. The loop ends as soon as the first receipt covers its collection.
        for (int i = int(rebuts.size()) - 1; i > 0 && c > rebuts.first().Import; --i) {
            if (!rebuts.at(i).Cobrat.isZero())
                continue;
            Money& a = rebuts.first().Import;
            if (a + rebuts.at(i).Import <= c) {
                a += rebuts.at(i).Import;
                rebuts.removeAt(i);
            } else {
                rebuts[i].Import = a + rebuts.at(i).Import - c;
                a = c;
            }
        }
    }
    // Insert.
    QString columnes = QStringLiteral("R_REM_BCO,R_SERIE,R_LINEA,R_FOR_PAGO,R_DIAPAGOA,R_DIAPAGOB,R_NUM_FAC,R_FECH_FAC,"
                                      "R_TOT_FAC,R_IMP_REC,R_VEN_REC,R_STATUS,R_USUARIO,R_IBAN_BCO,R_BIC_BCO");
    columnes += venda ? QStringLiteral(",R_NUM_CLI,R_NOM_CLI,R_SBC_CLI,R_FECH_ABO,R_NUM_VEN,R_IMPAGADO,R_IMP_COB,R_FECH_RGO")
                      : QStringLiteral(",R_NUM_FCO,R_FECH_FCO,R_NUM_PRO,R_NOM_PRO,R_SBC_PRO,R_IMP_PAG");
    // Each parameter is the column name with PR_ in place of R_, so R_NUM_FAC takes PR_NUM_FAC. A
    // column added to the lists above needs an entry with that name in the map filled for each
    // row.
    QStringList parametres;
    for (const QString& c : columnes.split(u','))
        parametres << QStringLiteral(":PR_") + c.mid(2);
    const QString insert = QStringLiteral("INSERT INTO ") + Taula(parEstat) + u'(' + columnes + QStringLiteral(") VALUES (") +
                           parametres.join(u',') + u')';
    const bool serieTiquets = Text(fac.value("F_SERIE")).trimmed() == QLatin1String("_");
    int linia = 0;
    for (const Rebut& r : rebuts) {
        // Skipped before the line number is raised, so the lines written run from 1 without gaps.
        if (r.Import.isZero())
            continue;
        // In series "_" every receipt that is not an advance goes under 0000, whatever code was
        // given. In other series a blank code falls back to the invoice's.
        QString remesa;
        if (serieTiquets && r.Remesa != QLatin1String("AAAA"))
            remesa = QStringLiteral("0000");
        else
            remesa = RemesaAQuatre(r.Remesa.trimmed().isEmpty() ? remesaFactura : r.Remesa);
        const QDate venciment = DataDeTextOAvui(r.Venciment).date();
        QVariantMap p{{"PR_REM_BCO", remesa},
                      {"PR_SERIE", Text(fac.value("F_SERIE"))},
                      {"PR_LINEA", ++linia},
                      {"PR_FOR_PAGO", Text(fac.value("F_FOR_PAGO"))},
                      {"PR_DIAPAGOA", diaA},
                      {"PR_DIAPAGOB", diaB},
                      {"PR_NUM_FAC", parNumero},
                      {"PR_FECH_FAC", Data(fac.value("F_FECH_FAC"))},
                      {"PR_TOT_FAC", M(totalFactura)},
                      {"PR_IMP_REC", M(r.Import)},
                      {"PR_VEN_REC", venciment},
                      {"PR_STATUS", 1},
                      {"PR_USUARIO", CodiUsuari()},
                      {"PR_IBAN_BCO", Text(fac.value(venda ? "C_IBAN_BCO" : "P_IBAN_BCO"))},
                      {"PR_BIC_BCO", Text(fac.value(venda ? "C_BIC_BCO" : "P_BIC_BCO"))}};
        if (venda) {
            // Only a collected receipt gets a risk date, and not when the payment code is all
            // zeros; elsewhere the column stays NULL. Under 0000 it is the due date, otherwise 60
            // days later: due on 31 January 2024, at risk until 31 March. CondicioRebutsFacturaIva
            // compares this date with the invoice's to decide whether a collected receipt still
            // counts as risk.
            QVariant risc;
            if (!r.Cobrat.isZero() && codi != QLatin1String("0000000"))
                risc = remesa == QLatin1String("0000") ? venciment : venciment.addDays(60);
            p.insert("PR_NUM_CLI", fac.value("F_NUM_CLI"));
            p.insert("PR_NOM_CLI", Text(fac.value("F_NOM_CLPR")));
            p.insert("PR_SBC_CLI", Subcompte(fac.value("F_SBC_CLPR")));
            p.insert("PR_FECH_ABO", QVariant());
            p.insert("PR_NUM_VEN", fac.value("F_NUM_VEN"));
            p.insert("PR_IMPAGADO", QStringLiteral("N"));
            p.insert("PR_IMP_COB", M(r.Cobrat));
            p.insert("PR_FECH_RGO", risc);
        } else {
            p.insert("PR_NUM_FCO", Text(fac.value("F_NUM_FCO")));
            p.insert("PR_FECH_FCO", fac.value("F_FECH_FCO"));
            p.insert("PR_NUM_PRO", fac.value("F_NUM_PRO"));
            p.insert("PR_NOM_PRO", Text(fac.value("F_NOM_CLPR")));
            p.insert("PR_SBC_PRO", Subcompte(fac.value("F_SBC_CLPR")));
            p.insert("PR_IMP_PAG", M(r.Cobrat));
        }
        op.Executa(insert, p);
    }
    // Balance of the party.
    if (venda) {
        // Collections lower the new risk, but advances do not. With a total of 1000 and 300
        // collected, 100 of it from advances, the risk grows by 800. This agrees with
        // CondicioRebutsFacturaIva, which counts advance receipts as risk when the invoice's
        // receipts are deleted.
        const Money risc = parTotalDocument - (anticips.isZero() ? tot : tot - anticips);
        ActualitzaSaldo(op, DonaSQLRiscClient(),
                        {{"pCLI_RIESGO", M(risc)}, {"pCLI_IMPAGADO", M(Money())}, {"pCLI_NUMERO", fac.value("F_NUM_CLI")}});
    } else {
        ActualitzaSaldo(op, DonaSQLSaldoProveidor(),
                        {{"pPRO_SALDOPENDENT", M(totalFactura)}, {"pPRO_NUMERO", fac.value("F_NUM_PRO")}});
    }
    op.Confirma();
}

// Undoes a sales invoice's receipts: reads what they weigh on the customer, deletes them, takes
// that weight off the balance and gives back the advance used. Without receipts in the year it
// returns with nothing changed.
void EsborraRebutsFactura(const QString& parSerie, int parNumero, dal::Transaction* parTransaccio)
{
    const QString taula = DonaTaulaRebutsVenda();
    tKDOperacioBD op(nullptr, parTransaccio, LimitsRebuts().EsperaBloqueigSegons);
    tZ72DadesDeThread* t = Principal();
    // The thread's own year comes first, if there is a main thread and its year is a positive
    // number; otherwise the year used by the other functions.
    const int any = t && TextAEnter(t->Exercici()) > 0 ? TextAEnter(t->Exercici()) : Exercici();
    // An aggregate without grouping gives one row even when nothing matches, hence the test on the
    // count. The MIN values stand for the whole invoice, whose receipts share customer, date,
    // subaccount and seller as they are written here.
    const QVariantList f = op.PrimeraFila(
        QStringLiteral("SELECT COUNT(R_LINEA), MIN(R_NUM_CLI) AS NUMCLIPRO, MIN(R_NOM_CLI) AS NOMCLIPRO, "
                       "MIN(R_FECH_FAC) AS FECHFAC, MIN(R_SBC_CLI) AS SBCCLPR, MIN(R_NUM_VEN) AS NUMVEN FROM ") +
            taula + QStringLiteral(" WHERE (R_SERIE = :pR_SERIE) AND (R_NUM_FAC=:pR_NUM_FAC) AND ({YEAR(R_FECH_FAC)}=:pANY)"),
        {{"pR_SERIE", parSerie}, {"pR_NUM_FAC", parNumero}, {"pANY", any}});
    if (f.value(0).toLongLong() == 0)
        return;
    const int client = f.value(1).toInt();
    const QDate dataFactura = f.value(3).toDate();
    Money risc, impagat;
    bool bestretes = false;
    // Has to run before the DELETE, and in the same transaction, because it adds up the rows about
    // to disappear.
    CondicioRebutsFacturaIva(eVenda, parSerie, parNumero, dataFactura, client, risc, impagat, bestretes,
                             &op.Transaccio());
    op.Executa(QStringLiteral("DELETE FROM ") + taula +
                   QStringLiteral(" WHERE (R_SERIE = :serie) AND (R_NUM_FAC = :numfac) AND ({YEAR(R_FECH_FAC)}=:pANY)"),
               {{"serie", parSerie}, {"numfac", parNumero}, {"pANY", any}});
    ActualitzaSaldo(op,
                    QStringLiteral("UPDATE KDCLI SET C_RIESGO=C_RIESGO-:risc, C_IMPAGADO=C_IMPAGADO-:impagat "
                                   "WHERE C_NUMERO=:client"),
                    {{"risc", M(risc)}, {"impagat", M(impagat)}, {"client", client}});
    // A zero amount with parAfegir false makes GravaBestretesFactura delete the invoice's advance
    // row, so the customer has that advance available again.
    if (bestretes)
        GravaBestretesFactura(eVenda, parSerie, parNumero, dataFactura, client, Money(), Text(f.value(2)),
                              Text(f.value(4)), f.value(5).toInt(), false, &op.Transaccio());
    op.Confirma();
}

// Brings the receipts in line with an invoice whose header has changed: party, payment form, dates
// and total. Amounts, due dates and line numbers stay as they are. False means that there are no
// receipts in the year; true is also the answer when receipts exist but no header does, and then
// nothing is changed.
bool ActualitzaRebutsFactura(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero,
                             dal::Transaction* parTransaccio)
{
    const bool venda = parEstat == eVenda;
    const QString taula = Taula(parEstat);
    const int any = Exercici();
    const QVariantMap clau{{"serie", parSerie}, {"numfac", parNumero}, {"datainiex", QDate(any, 1, 1)},
                           {"datafiex", QDate(any, 12, 31)}};
    tKDOperacioBD op(nullptr, parTransaccio, LimitsRebuts().EsperaBloqueigSegons);
    const QList<QVariantMap> rebuts =
        op.Files(QStringLiteral("SELECT * FROM ") + taula +
                     QStringLiteral("\r\nWHERE  (R_SERIE=:serie) AND (R_NUM_FAC=:numfac) AND\r\n"
                                    "(R_FECH_FAC>=:datainiex) AND (R_FECH_FAC<=:datafiex)"),
                 clau);
    if (rebuts.isEmpty())
        return false;
    // The party and amount of the first receipt whose code starts with AA; -1 means that there is
    // none. The party is the one stored in the receipt, which may differ from the header's new
    // one.
    int partAnticip = -1;
    Money importAnticip;
    for (const QVariantMap& r : rebuts)
        if (Text(r.value("R_REM_BCO")).startsWith(QLatin1String("AA"))) {
            partAnticip = r.value(venda ? "R_NUM_CLI" : "R_NUM_PRO").toInt();
            importAnticip = VariantAMoneda(r.value("R_IMP_REC"));
            break;
        }
    const QList<QVariantMap> capcaleres =
        op.Files(QStringLiteral("SELECT * FROM KDFAC\r\nWHERE (F_SERIE=:serie) AND (F_NUM_FAC=:numfac) AND (F_CANAL=:canal)"),
                 {{"serie", parSerie}, {"numfac", parNumero}, {"canal", venda ? "C" : "P"}});
    if (capcaleres.isEmpty())
        return true;
    const QVariantMap& fac = capcaleres.first();
    // Takes the party from the receipts themselves, together with the amount that weighs on its
    // balance: pending receipts and, in sales, also those with a risk date. It must run before the
    // updates below, which overwrite the party and the collected amounts.
    const QVariantList suma = op.PrimeraFila(
        venda ? QStringLiteral("SELECT MAX(R_NUM_CLI),SUM(R_IMP_REC) FROM ") + taula +
                    QStringLiteral("\r\nWHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac) AND \r\n"
                                   "(R_FECH_FAC>=:datainiex) AND (R_FECH_FAC<=:datafiex) AND\r\n"
                                   "(NOT (R_FECH_RGO IS NULL) OR (R_IMP_COB=0))")
              : QStringLiteral("SELECT MAX(R_NUM_PRO),SUM(R_IMP_REC) FROM KDREC\r\n"
                               "WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac) AND \r\n"
                               "(R_FECH_FAC>=:datainiex) AND (R_FECH_FAC<=:datafiex) AND\r\n(R_IMP_PAG=0)"),
        clau);
    const QVariant antic = suma.value(0);
    const Money riscRebuts = VariantAMoneda(suma.value(1));
    // The advance belongs to the old customer, so its row is removed and the receipt paid with it
    // becomes pending again under 0000.
    if (venda && partAnticip >= 0) {
        GravaBestretesFactura(eVenda, parSerie, parNumero, QDate(), partAnticip, Money(), QString(), QString(), 0,
                              false, &op.Transaccio());
        QVariantMap p = clau;
        p.insert("impt", M(importAnticip));
        op.Executa(QStringLiteral("UPDATE ") + taula +
                       QStringLiteral(" \r\nSET R_REM_BCO='0000',R_IMP_COB=0 \r\nWHERE (R_SERIE=:serie) AND "
                                      "(R_NUM_FAC=:numfac) AND \r\n(R_FECH_FAC>=:datainiex) AND "
                                      "(R_FECH_FAC<=:datafiex) AND \r\n(R_IMP_COB=:impt)"),
                   p);
    }
    const QVariant nou = fac.value(venda ? "F_NUM_CLI" : "F_NUM_PRO");
    // The balance moves only if both parties are known and differ. Without the comparison, one
    // party would be updated twice for no net change.
    if (!antic.isNull() && !nou.isNull() && antic.toLongLong() != nou.toLongLong()) {
        if (venda) {
            const QVariantMap p{{"pC_RIESGO", M(riscRebuts)}, {"pImportAnticips", M(importAnticip)}, {"num", nou}};
            ActualitzaSaldo(op, "UPDATE KDCLI SET C_RIESGO=C_RIESGO+:pC_RIESGO+:pImportAnticips WHERE C_NUMERO=:num", p);
            // The copy differs only in the party's number, so the old customer loses exactly what
            // the new one gained.
            QVariantMap v = p;
            v.insert("num", antic);
            ActualitzaSaldo(op, "UPDATE KDCLI SET C_RIESGO=C_RIESGO-:pC_RIESGO-:pImportAnticips WHERE C_NUMERO=:num", v);
        } else {
            const QVariantMap p{{"pP_SALD_PEN", M(riscRebuts)}, {"num", nou}};
            ActualitzaSaldo(op, "UPDATE KDPRO SET P_SALD_PEN=P_SALD_PEN+:pP_SALD_PEN WHERE P_NUMERO=:num", p);
            QVariantMap v = p;
            v.insert("num", antic);
            ActualitzaSaldo(op, "UPDATE KDPRO SET P_SALD_PEN=P_SALD_PEN-:pP_SALD_PEN WHERE P_NUMERO=:num", v);
        }
    }
    // Starts from the search key, because the same map serves the WHERE and the new values. The
    // old invoice date is looked for between the year's limits while R_FECH_FAC receives the new
    // one.
    QVariantMap p = clau;
    p.insert("for_pago", Text(fac.value("F_FOR_PAGO")));
    p.insert("diapagoa", fac.value("F_DIAPAGOA").toInt());
    p.insert("diapagob", fac.value("F_DIAPAGOB").toInt());
    p.insert("fech_fac", fac.value("F_FECH_FAC"));
    p.insert("tot_fac", M(VariantAMoneda(fac.value("F_TOTAL"))));
    const QString on = QStringLiteral("WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:numfac) AND \r\n"
                                      "(R_FECH_FAC>=:datainiex) AND (R_FECH_FAC<=:datafiex)");
    if (venda) {
        p.insert("num_cli", nou);
        p.insert("nom_cli", Text(fac.value("F_NOM_CLPR")));
        p.insert("sbc_cli", Subcompte(fac.value("F_SBC_CLPR")));
        p.insert("num_ven", fac.value("F_NUM_VEN"));
        op.Executa(QStringLiteral("UPDATE ") + taula +
                       QStringLiteral(" \r\nSET R_NUM_CLI=:num_cli,\r\nR_NOM_CLI=:nom_cli,\r\nR_SBC_CLI=:sbc_cli,\r\n"
                                      "R_FOR_PAGO=:for_pago,\r\nR_DIAPAGOA=:diapagoa,\r\nR_DIAPAGOB=:diapagob,\r\n"
                                      "R_FECH_FAC=:fech_fac,\r\nR_NUM_VEN=:num_ven,\r\nR_TOT_FAC=:tot_fac\r\n") + on,
                   p);
    } else {
        p.insert("num_pro", nou);
        p.insert("nom_pro", Text(fac.value("F_NOM_CLPR")));
        p.insert("sbc_pro", Subcompte(fac.value("F_SBC_CLPR")));
        p.insert("fech_fco", fac.value("F_FECH_FCO"));
        p.insert("num_fco", Text(fac.value("F_NUM_FCO")));
        op.Executa(QStringLiteral("UPDATE KDREC \r\nSET R_NUM_PRO=:num_pro,\r\nR_NOM_PRO=:nom_pro,\r\nR_SBC_PRO=:sbc_pro,\r\n"
                                  "R_FOR_PAGO=:for_pago,\r\nR_DIAPAGOA=:diapagoa,\r\nR_DIAPAGOB=:diapagob,\r\n"
                                  "R_FECH_FAC=:fech_fac,\r\nR_FECH_FCO=:fech_fco,\r\nR_NUM_FCO=:num_fco,\r\n"
                                  "R_TOT_FAC=:tot_fac\r\n") + on,
                   p);
    }
    op.Confirma();
    return true;
}

namespace {

// The columns of a new advance row (an invoice's use of its party's advances), in the order
// FilaBestreta gives its values; the line third, the party fifth.
QStringList ColumnesBestreta(tEstatCompraVenda parEstat)
{
    if (parEstat == eVenda)
        return {"R_SERIE",    "R_NUM_FAC",  "R_LINEA",    "R_FECH_FAC", "R_NUM_CLI",  "R_NOM_CLI",
                "R_SBC_CLI",  "R_FOR_PAGO", "R_DIAPAGOA", "R_DIAPAGOB", "R_IBAN_BCO", "R_BIC_BCO",
                "R_REM_BCO",  "R_VEN_REC",  "R_FECH_ABO", "R_IMPAGADO", "R_TOT_FAC",  "R_IMP_REC",
                "R_IMP_COB",  "R_FECH_RGO", "R_NUM_VEN",  "R_STATUS",   "R_USUARIO"};
    // Purchases have the supplier's invoice number and date before the payment form, and no credit
    // date, unpaid mark, risk date or seller. FilaBestreta must follow each list in its own order,
    // as values are matched by position alone.
    return {"R_SERIE",    "R_NUM_FAC",  "R_LINEA",    "R_FECH_FAC", "R_NUM_PRO",  "R_NOM_PRO",
            "R_SBC_PRO",  "R_NUM_FCO",  "R_FECH_FCO", "R_FOR_PAGO", "R_DIAPAGOA", "R_DIAPAGOB",
            "R_IBAN_BCO", "R_BIC_BCO",  "R_REM_BCO",  "R_VEN_REC",  "R_TOT_FAC",  "R_IMP_REC",
            "R_IMP_PAG",  "R_STATUS",   "R_USUARIO"};
}
// Positions counted from zero, valid for both lists. A column put in ahead of them moves them, and
// the line number would then be computed for the wrong column.
constexpr qsizetype kColumnaLiniaBestreta = 2;
constexpr qsizetype kColumnaPartBestreta = 4;

// The values of the new advance row of parUs on line parLinia: the party's use of parImport, dated
// parAvui, by parUsuari. The one definition of the row both writers below write.
QVariantList FilaBestreta(tEstatCompraVenda parEstat, const tKDUsBestreta& parUs, Money parImport, int parLinia,
                          const QDate& parAvui, const QString& parUsuari)
{
    const QDate zero = DataZero();
    // This text goes into R_IBAN_BCO, where the later searches look for the invoice. R_IMP_REC
    // stays 0 with the amount in the collected column, which is how DonaSaldoBestretes tells a use
    // from an advance received.
    const QString text = TextFinancat(parEstat, parUs.Serie, parUs.Numero, parAvui);
    if (parEstat == eVenda)
        return {QStringLiteral("*"), 0, parLinia, zero, parUs.Part, parUs.Nom, Subcompte(parUs.Subcompte), QString(),
                0, 0, text, QString(), QStringLiteral("0000"), parAvui, parAvui, QStringLiteral("N"), 0, 0,
                M(parImport), zero, parUs.Venedor, 1, parUsuari};
    return {QStringLiteral("*"), 0, parLinia, zero, parUs.Part, parUs.Nom, Subcompte(parUs.Subcompte), QString(),
            zero, QString(), 0, 0, text, QString(), QStringLiteral("0000"), parAvui, 0, 0, M(parImport), 1,
            parUsuari};
}

// A new advance row of the party for an invoice's use, numbered after the party's last line by the
// statement itself. Two invoices may number a line of the same party at once: the second takes
// the next one.
void InsereixBestretaDespresDarrera(tKDOperacioBD& op, tEstatCompraVenda parEstat, const tKDUsBestreta& parUs,
                                    Money parImport)
{
    const QString taula = Taula(parEstat);
    const QStringList columnes = ColumnesBestreta(parEstat);
    // The line passed is a placeholder: the loop below replaces that column with a subquery and
    // never binds the value.
    const QVariantList fila = FilaBestreta(parEstat, parUs, parImport, 0, DataUsuari(), CodiUsuari());
    QString valors;
    QVariantMap p;
    for (qsizetype j = 0; j < columnes.size(); ++j) {
        if (j)
            valors += u',';
        if (j == kColumnaLiniaBestreta) {
            valors += QStringLiteral("(SELECT LINEA FROM (SELECT COALESCE(MAX(R_LINEA)+1,1) AS LINEA FROM ") + taula +
                      QStringLiteral(" WHERE (R_SERIE='*') AND (R_NUM_FAC=0) AND (") + columnes.at(kColumnaPartBestreta) +
                      QStringLiteral("=:numclipro)) AS LINEAS)");
            continue;
        }
        const QString nom = QStringLiteral("v") + QString::number(j);
        valors += u':' + nom;
        p.insert(nom, fila.at(j));
    }
    p.insert(QStringLiteral("numclipro"), parUs.Part);
    const QString insert = QStringLiteral("INSERT INTO ") + taula + QStringLiteral(" (") + columnes.join(u',') +
                           QStringLiteral(") VALUES (") + valors + u')';
    // Each attempt computes the line again, so after a repeated key it sees the row that took the
    // number. Other errors, an undone transaction or the last allowed attempt end the loop through
    // LlencaErrorBD.
    for (int intent = 1;; ++intent) {
        dal::DbError e;
        if (op.Intenta(insert, p, e))
            break;
        if (!(EsClauRepetidaBD(e, op.Motor()) || EsBloqueigBD(e)) || TransaccioDesfetaBD(e, op.Motor()) ||
            intent >= LimitsRebuts().MaxIntentsLinia)
            LlencaErrorBD(insert, e);
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    }
}

// A new advance row: the use, the line the caller read as free for it, the amount.
struct tBestretaNova {
    // Points into the caller's list, which must stay alive and unchanged until the rows are
    // written.
    const tKDUsBestreta* Us;
    int Linia;
    Money Import;
};

// The new advance rows, each on its line, many to a statement. A statement refused because
// another workstation took a line meanwhile writes its rows one at a time, each on its line or,
// when that one is taken, after the party's last line then.
void InsereixBestretes(tKDOperacioBD& op, tEstatCompraVenda parEstat, const QList<tBestretaNova>& parNoves)
{
    // Read once, so all the rows of one call carry the same date and user even if midnight passes
    // meanwhile.
    const QDate avui = DataUsuari();
    const QString usuari = CodiUsuari();
    QList<QVariantList> files;
    files.reserve(parNoves.size());
    for (const tBestretaNova& n : parNoves)
        files << FilaBestreta(parEstat, *n.Us, n.Import, n.Linia, avui, usuari);
    const QString taula = Taula(parEstat);
    const QStringList columnes = ColumnesBestreta(parEstat);
    InsereixFiles(op, taula, columnes, files, [&](qsizetype parDe, qsizetype parN, const dal::DbError& e) {
        // Only a repeated key can be solved by choosing another line; false hands any other error
        // back to InsereixFiles. The same goes for an undone transaction, where the rows and sums
        // written earlier are lost.
        if (!EsClauRepetidaBD(e, op.Motor()) || TransaccioDesfetaBD(e, op.Motor()))
            return false;
        for (qsizetype i = parDe; i < parDe + parN; ++i) {
            const tKDUsBestreta& us = *parNoves.at(i).Us;
            const Money import = parNoves.at(i).Import;
            // The row alone, on its line (already the statement refused when it had no other).
            if (parN > 1)
                InsereixFiles(op, taula, columnes, {files.at(i)}, [&](qsizetype, qsizetype, const dal::DbError& e1) {
                    if (!EsClauRepetidaBD(e1, op.Motor()) || TransaccioDesfetaBD(e1, op.Motor()))
                        return false;
                    InsereixBestretaDespresDarrera(op, parEstat, us, import);
                    return true;
                });
            else
                InsereixBestretaDespresDarrera(op, parEstat, us, import);
        }
        return true;
    });
}

}  // namespace

// Records how much of the party's advances one invoice uses. If its row exists, a zero amount
// without parAfegir deletes it and another amount replaces the old one or adds to it: 50 stored
// and 30 given leaves 30, or 80 with parAfegir. If there is no row, a non-zero amount creates one.
// Zero in the remaining cases changes nothing.
void GravaBestretesFactura(tEstatCompraVenda parEstat, const QString& parSerie, int parNumero,
                           const QDate& parDataFactura, int parNumClientProveidor, Money parImport,
                           const QString& parNom, const QString& parSubcompte, int parVenedor, bool parAfegir,
                           dal::Transaction* parTransaccio)
{
    Q_UNUSED(parDataFactura);
    const bool venda = parEstat == eVenda;
    const QString taula = Taula(parEstat);
    const QString part = venda ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    const QString cobrat = venda ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    tKDOperacioBD op(nullptr, parTransaccio);
    const QList<QVariantMap> files =
        op.Files(QStringLiteral("SELECT * FROM ") + taula + QStringLiteral("\r\nWHERE (R_SERIE='*') AND (") + part +
                     QStringLiteral("=:numclipro) AND (R_NUM_FAC=0)\r\nORDER BY R_LINEA"),
                 {{"numclipro", parNumClientProveidor}});
    // With no advance rows yet, the use is recorded all the same (a new row below).
    const QVariantMap* trobada = nullptr;
    // The first match in line order is the one used. The pointer goes into files, which is not
    // modified afterwards.
    for (const QVariantMap& f : files)
        if (EsTextFinancatDeFactura(parEstat, Text(f.value("R_IBAN_BCO")), parSerie, parNumero)) {
            trobada = &f;
            break;
        }
    if (trobada && parImport.isZero() && !parAfegir) {
        op.Executa(QStringLiteral("DELETE FROM ") + taula +
                       QStringLiteral(" WHERE (R_SERIE='*') AND (R_NUM_FAC=0) AND (R_LINEA=:linea) AND "
                                      "(R_FECH_FAC=:fecha0) AND (") + part + QStringLiteral("=:numclipro)"),
                   {{"linea", trobada->value("R_LINEA")}, {"fecha0", trobada->value("R_FECH_FAC")},
                    {"numclipro", parNumClientProveidor}});
        op.Confirma();
        return;
    }
    if (parImport.isZero())
        return;
    if (trobada) {
        // When adding, the statement uses the column's own current value instead of the one read
        // above, so an amount added meanwhile by someone else is not overwritten.
        op.Executa(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + cobrat + u'=' +
                       (parAfegir ? cobrat + u'+' : QString()) +
                       QStringLiteral(":impant,R_USUARIO=:usuario WHERE (R_SERIE='*') AND (R_NUM_FAC=:numfac) AND "
                                      "(R_LINEA=:linea) AND (R_FECH_FAC=:fecha0) AND (") + part +
                       QStringLiteral("=:numclipro)"),
                   {{"impant", M(parImport)}, {"usuario", CodiUsuari()}, {"numfac", trobada->value("R_NUM_FAC")},
                    {"linea", trobada->value("R_LINEA")}, {"fecha0", trobada->value("R_FECH_FAC")},
                    {"numclipro", parNumClientProveidor}});
        op.Confirma();
        return;
    }
    InsereixBestretaDespresDarrera(
        op, parEstat, {parSerie, parNumero, parNumClientProveidor, parImport, parNom, parSubcompte, parVenedor},
        parImport);
    op.Confirma();
}

// Empty unless someone sets it. It runs once the new lines are chosen but not yet written, so a
// row stored from here can take one of those lines and make InsereixBestretes go through its
// repeated-key path.
std::function<void()> OnAbansBestretesNoves;

// Does for many invoices what GravaBestretesFactura does for one with parAfegir: reads the advance
// rows of all the parties involved, decides in memory, then writes the sums and the new rows in
// groups. Uses with a zero amount are ignored.
void AfegeixBestretesFactures(tEstatCompraVenda parEstat, const QList<tKDUsBestreta>& parUsos,
                              dal::Transaction* parTransaccio)
{
    const bool venda = parEstat == eVenda;
    const QString taula = Taula(parEstat);
    const QString part = venda ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO");
    const QString cobrat = venda ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    // Each party once, and only those with an amount to record; with none, no database work is
    // started.
    QList<QVariantList> parts;
    {
        QSet<int> vistes;
        for (const tKDUsBestreta& u : parUsos)
            if (!u.Import.isZero() && !vistes.contains(u.Part)) {
                vistes.insert(u.Part);
                parts << QVariantList{u.Part};
            }
    }
    if (parts.isEmpty())
        return;
    tKDOperacioBD op(nullptr, parTransaccio);
    // Each party's advance rows in line order: the reference of the invoice, the line and its date.
    struct tFila {
        QString Text;
        QVariant Linia, Data;
        // -1 marks a row that came from the database. Rows planned in this call have no date or
        // line here, and are reached through this index instead.
        qsizetype Nova = -1;  // its place among the new rows
    };
    QHash<int, QList<tFila>> files;
    // The party's highest line, counting those given out in this call; a party without rows starts
    // from 0.
    QHash<int, int> darrera;
    LlegeixPerClaus(op, part + QStringLiteral(", R_LINEA, R_FECH_FAC, R_IBAN_BCO"), taula,
                    QStringLiteral("(R_SERIE='*') AND (R_NUM_FAC=0)"), QStringLiteral("ORDER BY ") + part +
                        QStringLiteral(", R_LINEA"),
                    {part}, {}, parts, [&](const QVariantList& f) {
                        const int p = f.value(0).toInt();
                        files[p] << tFila{Text(f.value(3)), f.value(1), f.value(2)};
                        // Takes the maximum, so the result does not depend on the order in which
                        // the rows arrive.
                        darrera[p] = std::max(darrera.value(p), f.value(1).toInt());
                    });
    QList<tKDFilaClau> sumes;        // rows found: line, date, party; the amount added
    // From "party|line" to the position in sumes, so that several uses falling on one stored row
    // become a single update with their total.
    QHash<QString, qsizetype> llocSuma;
    QList<tBestretaNova> noves;
    for (const tKDUsBestreta& u : parUsos) {
        if (u.Import.isZero())
            continue;
        QList<tFila>& llista = files[u.Part];
        tFila* trobada = nullptr;
        for (tFila& f : llista)
            if (EsTextFinancatDeFactura(parEstat, f.Text, u.Serie, u.Numero)) {
                trobada = &f;
                break;
            }
        if (!trobada) {
            // After the party's last line.
            const int linia = darrera.value(u.Part) + 1;
            darrera[u.Part] = linia;
            noves << tBestretaNova{&u, linia, u.Import};
            llista << tFila{TextFinancat(parEstat, u.Serie, u.Numero, DataUsuari()), QVariant(), QVariant(),
                            noves.size() - 1};
        } else if (trobada->Nova >= 0) {
            noves[trobada->Nova].Import += u.Import;
        } else {
            const QString clau = QString::number(u.Part) + u'|' + trobada->Linia.toString();
            auto it = llocSuma.find(clau);
            if (it == llocSuma.end()) {
                llocSuma.insert(clau, sumes.size());
                // The keys go in the order line, date, party, the same as the key columns named in
                // ExecutaPerClaus below.
                sumes << tKDFilaClau{{trobada->Linia, trobada->Data, u.Part}, {M(u.Import)}};
            } else {
                QVariant& v = sumes[it.value()].Valors[0];
                v = M(VariantAMoneda(v) + u.Import);
            }
        }
    }
    // The %1 takes each row's amount, so the sum is made on the value stored at that moment.
    ExecutaPerClaus(op, QStringLiteral("UPDATE ") + taula,
                    {{cobrat, cobrat + QStringLiteral(" + %1"), tKDTipusValor::Import}},
                    QStringLiteral("R_USUARIO=:usuario"), QStringLiteral("(R_SERIE='*') AND (R_NUM_FAC=0)"),
                    {QStringLiteral("R_LINEA"), QStringLiteral("R_FECH_FAC"), part}, {{"usuario", CodiUsuari()}}, sumes);
    if (OnAbansBestretesNoves)
        OnAbansBestretesNoves();
    InsereixBestretes(op, parEstat, noves);
    op.Confirma();
}

// Advances received add up and uses subtract; a row with R_IMP_REC at 0 is a use. With 500
// received, uses of 120 and 80 and parInici at 0, the balance is 300. The sign of the party's
// number is ignored, and a party without advance rows gets parInici back.
Money DonaSaldoBestretes(tEstatCompraVenda parEstat, int parNumClientProveidor, Money parInici)
{
    const bool venda = parEstat == eVenda;
    const QString cobrat = venda ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
    tKDOperacioBD op(nullptr);
    const QVariantList f = op.PrimeraFila(
        QStringLiteral("SELECT SUM({fn IIF(R_IMP_REC=0,-") + cobrat + u',' + cobrat + QStringLiteral(")})\r\nFROM ") +
            Taula(parEstat) + QStringLiteral("\r\nWHERE (R_SERIE='*') and (") +
            (venda ? QStringLiteral("R_NUM_CLI") : QStringLiteral("R_NUM_PRO")) + QStringLiteral("=:part)"),
        {{"part", std::abs(parNumClientProveidor)}});
    op.Confirma();
    return f.value(0).isNull() ? parInici : parInici + VariantAMoneda(f.value(0));
}

// Lists the invoice's receipts in line order, in four lists that run in parallel. The values are
// appended without clearing the lists, so the caller passes them empty unless it wants to
// accumulate. The year comes from the invoice date, not from the working year.
void DonaRebutsFactura(tZ72DadesDeThread* parThread, tEstatCompraVenda parEstat, const QString& parSerie,
                       int parNumero, const QDate& parDataFactura, QStringList& parImports,
                       QStringList& parVenciments, QStringList& parIBANs, QStringList& parBICs, bool& parTotsAmbIBAN)
{
    const bool venda = parEstat == eVenda;
    tKDOperacioBD op(parThread ? &parThread->ConnexioEmpresa() : nullptr);
    const int any = parDataFactura.year();
    const QList<QVariantMap> files = op.Files(
        QStringLiteral("SELECT * FROM ") + Taula(parEstat) +
            QStringLiteral(" WHERE (R_SERIE=:serie) AND (R_NUM_FAC=:num_fac) AND (R_FECH_FAC>=:fech_fac1) AND "
                           "(R_FECH_FAC<=:fech_fac2) ORDER BY R_LINEA"),
        {{"serie", parSerie}, {"num_fac", parNumero}, {"fech_fac1", QDate(any, 1, 1)}, {"fech_fac2", QDate(any, 12, 31)}});
    op.Confirma();
    // Stays true for an invoice without receipts; a single blank R_IBAN_BCO turns it false.
    parTotsAmbIBAN = true;
    for (const QVariantMap& f : files) {
        const Money import = VariantAMoneda(f.value("R_IMP_REC"));
        const Money cobrat = VariantAMoneda(f.value(venda ? "R_IMP_COB" : "R_IMP_PAG"));
        parImports << MonedaAText(import);
        const QDate v = f.value("R_VEN_REC").toDate();
        // A receipt collected in full has no due date to show and gives a blank text, which keeps
        // the lists the same length.
        parVenciments << (cobrat != import ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        parIBANs << Text(f.value("R_IBAN_BCO"));
        parBICs << Text(f.value("R_BIC_BCO"));
        if (Text(f.value("R_IBAN_BCO")).trimmed().isEmpty())
            parTotsAmbIBAN = false;
    }
}

// Answers false, leaving parCodiMitja as it was, when the code does not begin with a digit (AAAA,
// for instance) or no row matches it.
bool DonaCodiMitjaCobramentRemesa(const QString& parCodiBanc, QString& parCodiMitja)
{
    if (parCodiBanc.isEmpty() || !parCodiBanc.at(0).isDigit())
        return false;
    // The first two characters, or a zero and the first one when the second is missing or not a
    // digit: "5" gives "05". A result of "00" means two blanks, without asking the database.
    QString dos = parCodiBanc.left(2);
    if (dos.size() < 2 || !dos.at(1).isDigit())
        dos = u'0' + dos.left(1);
    if (dos == QLatin1String("00")) {
        parCodiMitja = QStringLiteral("  ");
        return true;
    }
    tKDOperacioBD op(nullptr);
    const QVariantList f = op.PrimeraFila(
        QStringLiteral("SELECT M_CODIGO FROM KDMCB WHERE (M_BAN_REM = :pBAN_REM) AND (M_CODIGO<>'RR') AND "
                       "(M_CODIGO<>'PE') {LIMIT(1)}"),
        {{"pBAN_REM", TextAEnter(parCodiBanc)}});
    op.Confirma();
    if (f.isEmpty())
        return false;
    // Filled to two characters, the same width as the blank code given for "00".
    parCodiMitja = Text(f.value(0)).leftJustified(2, u' ');
    return true;
}

// The lowest non-blank remittance code in KDREC, as a row of one value; parValors is replaced, not
// added to.
void DonaPrimeraRemesaBancaria(QVariantList& parValors)
{
    tKDOperacioBD op(nullptr);
    parValors = op.PrimeraFila(
        QStringLiteral("SELECT R_REM_BCO FROM KDREC WHERE (R_REM_BCO <> '') ORDER BY R_REM_BCO {LIMIT(1)}"));
    op.Confirma();
}
