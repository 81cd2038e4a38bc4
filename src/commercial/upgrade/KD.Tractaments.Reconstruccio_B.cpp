/*
 * Recomputes stored totals from their source rows and writes them back. The customer and supplier
 * rebuilds have the same shape: they walk document lines sorted by party and document, add the
 * receipts into the same map, and pass the map to one writer that resets the column and stores the
 * new values in a single transaction. The stock rebuild is separate and runs only on Firebird: it
 * switches triggers off, resets the figures, fills in missing costs, touches the rows so that the
 * remaining triggers run, and switches the triggers on again. Most failures travel as exceptions;
 * the stock rebuild turns them into an error text and false.
 */
#include "KD.Tractaments.Reconstruccio_B.h"

#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"

namespace {

// Raises an exception made of the statement and the reason, using the error's full text when its
// message is empty. Callers count on it not returning, so nothing after a call needs a guard.
[[noreturn]] void Falla(const QString& parQue, const dal::DbError& parError)
{
    throw Exception(parQue + QStringLiteral(": ") + (parError.message.isEmpty() ? parError.toString() : parError.message));
}

Money M(const dal::Query& q, const char* camp) { return VariantAMoneda(q.Value(QLatin1String(camp))); }
// Trimming makes a padded fixed-width value compare equal to a literal, so "C5  " matches "C5".
QString S(const dal::Query& q, const char* camp) { return q.Value(QLatin1String(camp)).toString().trimmed(); }

// Dates up to 31/12/1899 count as no date, as do null and invalid values; 1/1/1900 is the first
// one accepted.
bool DataPosada(const QVariant& v)
{
    return !v.isNull() && v.toDate().isValid() && v.toDate() > QDate(1899, 12, 31);
}

}  // namespace

tKDReconstruccio_B::tKDReconstruccio_B(tZ72DadesDeThread& parContext) : fContext(parContext)
{
    // Without global data, or with an invalid user date there, receipts are judged at the system
    // date.
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    DataTreball = d.isValid() ? d.date() : QDate::currentDate();
}

// Because the reset comes first, a party that has no entry in the map ends at 0. The updates that
// follow only need to cover the parties with a total, and a number with no row in the table
// updates nothing and is not an error.
void tKDReconstruccio_B::GravaSaldos(const QString& parReset, const QString& parActualitza, const QString& parImport,
                                     const QString& parNumero, const tSaldos& parSaldos)
{
    dal::Connection& c = fContext.ConnexioEmpresa();
    dal::Transaction t(c);
    if (!t.Start())
        Falla(parReset, t.LastError());
    if (!c.ExecSQL(parReset, {}, &t)) {
        // The error is copied before the rollback, which works on the same connection and could
        // replace it.
        const dal::DbError e = c.LastError();
        t.Rollback();
        Falla(parReset, e);
    }
    dal::Query u(c, parActualitza, &t);
    int enLot = 0;
    for (auto it = parSaldos.begin(); it != parSaldos.end(); ++it) {
        u.SetParam(parImport, QVariant::fromValue(it.value()));
        u.SetParam(parNumero, it.key());
        if (!u.Exec()) {
            const dal::DbError e = u.LastError();
            t.Rollback();
            Falla(parActualitza, e);
        }
        // Batches are only counted here, the commit being a single one at the end: 120 entries
        // count as 3 batches (50, 50 and 20), and 100 entries as 2.
        if (++enLot == MidaLotSaldos) {
            ++LotsExecutats;
            enLot = 0;
        }
    }
    if (enLot > 0)
        ++LotsExecutats;
    if (!t.Commit())
        Falla(parActualitza, t.LastError());
}

// Fills SaldosClients in two passes, first the document lines and then the receipts, and writes it
// only after both were read to the end. A failure while reading therefore leaves the stored
// figures untouched.
void tKDReconstruccio_B::KDReconstrueixSaldosClients()
{
    LotsExecutats = 0;
    SaldosClients.clear();
    dal::Connection& c = fContext.ConnexioEmpresa();
    tKDPercentatgesIVA ivas{};
    OmpleTaulaIvas(&fContext, ivas);
    tZ72DadesDeThread* ctx = &fContext;
    {
        // The sort order carries the grouping: the loop compares a row only with the one before,
        // so the lines of a customer, and of a document within it, must come together. The left
        // join keeps lines whose customer row no longer exists.
        dal::Query q(c, QStringLiteral("SELECT L_NUM_CLI, L_CANAL, L_SERIE, L_NUM_DOC, L_CANTIDAD, L_P_UNIT, L_TIPO_IVA, L_DTO, "
                                       "L_DTO_GEN, L_DTO_PP, C_CL_IVA, C_TARIFA FROM KDLIN LEFT JOIN KDCLI ON "
                                       "(C_NUMERO=L_NUM_CLI) WHERE ((L_CANAL=:pL_CANAL1) OR (L_CANAL=:pL_CANAL2) OR "
                                       "(L_CANAL=:pL_CANAL3)) ORDER BY L_NUM_CLI, L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA"));
        q.SetParam(QStringLiteral("pL_CANAL1"), QStringLiteral("C1"));
        q.SetParam(QStringLiteral("pL_CANAL2"), QStringLiteral("C2"));
        q.SetParam(QStringLiteral("pL_CANAL3"), QStringLiteral("C5"));
        if (!q.Open())
            Falla(q.SQL(), q.LastError());
        dal::Query ordre(c, QStringLiteral("SELECT T_ESTADO, T_AF, T_AF_SERIE, T_AF_NUM FROM KDOTR WHERE T_NUMERO=:pT_NUMERO"));
        tAcumulats acumulats;
        acumulats.Inicialitza(true);
        tZ72Opcions client;
        bool hiHaClient = false;
        int numClient = 0;
        int tarifa = 0;
        // Closes the customer being added up and empties the accumulator for the next one. It does
        // nothing before the first row, and it has to be called once more after the loop for the
        // last customer.
        const auto tanca = [&] {
            if (!hiHaClient)
                return;
            acumulats.SumaAcumulats(ivas, eVenda, client, tZ72Opcions(), false, false, ctx);
            SaldosClients[numClient] += acumulats.Total;
            acumulats.Inicialitza(true);
        };
        QString documentActual;
        bool comptaDocument = true;
        for (; !q.Eof(); q.Next()) {
            const int num = q.Value(0).toInt();
            // The flag is tested as well as the number because the first customer may be number 0,
            // the same as the starting value.
            if (!hiHaClient || num != numClient) {
                tanca();
                hiHaClient = true;
                numClient = num;
                client = tZ72Opcions();
                client.fPosaValorOpcio(QStringLiteral("C_NUMERO"), num);
                client.fPosaValorOpcio(QStringLiteral("C_CL_IVA"), q.Value(QStringLiteral("C_CL_IVA")));
                client.fPosaValorOpcio(QStringLiteral("C_TARIFA"), q.Value(QStringLiteral("C_TARIFA")));
                tarifa = q.Value(QStringLiteral("C_TARIFA")).toInt();
                // Forgetting the document makes the first line of the new customer decide again
                // whether its document counts.
                documentActual.clear();
            }
            const QString canal = S(q, "L_CANAL");
            const QString document = canal + u'|' + S(q, "L_SERIE") + u'|' + S(q, "L_NUM_DOC");
            // Whether a document counts is settled on its first line and kept for the rest, so a
            // work order is looked up once and not once per line.
            if (document != documentActual) {
                documentActual = document;
                comptaDocument = true;
                // A work order counts while it is open ("M") and not invoiced.
                if (canal == QLatin1String("C5")) {
                    ordre.SetParam(QStringLiteral("pT_NUMERO"), q.Value(QStringLiteral("L_NUM_DOC")));
                    if (!ordre.Open())
                        Falla(ordre.SQL(), ordre.LastError());
                    // An order that is not found does not count either. The invoice number must be
                    // null or blank: a stored 0 reads as "0" and leaves the order out.
                    comptaDocument = !ordre.Eof() && ordre.Value(0).toString().trimmed() == QLatin1String("M")
                                     && ordre.Value(1).toString().trimmed().isEmpty()
                                     && ordre.Value(2).toString().trimmed().isEmpty()
                                     && (ordre.Value(3).isNull() || ordre.Value(3).toString().trimmed().isEmpty());
                    ordre.Close();
                }
            }
            if (!comptaDocument)
                continue;
            const int tipus = NormalitzaTipusIva(q.Value(QStringLiteral("L_TIPO_IVA")).toInt());
            Money preu = M(q, "L_P_UNIT");
            // Where the tariff's prices include tax, it is added before the line amount is worked
            // out, so that price and amount enter the accumulator on the same basis.
            if (PreuAmbIvaSegonsNivell(tarifa, ctx))
                preu = AfegeixIvaEmpresa(tipus, ctx, preu);
            const Money quantitat = M(q, "L_CANTIDAD");
            const Money dto = M(q, "L_DTO");
            const Money dtoGen = M(q, "L_DTO_GEN");
            const Money import = CalculaImportLinia(tarifa, quantitat, preu, dto, dtoGen);
            acumulats.SumaParcial(eVenda, false, false, tKDEnumKDLIN_IVA(tipus), dtoGen, M(q, "L_DTO_PP"), preu, quantitat,
                                  import, Money(), Money(), dto, ivas, client, tZ72Opcions(), false, S(q, "L_SERIE"),
                                  tarifa, ctx, true);
        }
        // A read error ends the loop just as the last row does. Checking it here keeps a partial
        // total from being taken for a complete one.
        if (q.LastError().isError())
            Falla(q.SQL(), q.LastError());
        tanca();
    }
    {
        dal::Query q(c, QStringLiteral("SELECT R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA, R_IMP_REC, R_IMP_COB, R_FECH_RGO, "
                                       "R_FECH_ABO FROM KDREV ORDER BY R_NUM_CLI, R_SERIE, R_NUM_FAC, R_LINEA"));
        if (!q.Open())
            Falla(q.SQL(), q.LastError());
        for (; !q.Eof(); q.Next()) {
            const int num = q.Value(0).toInt();
            const Money rebut = M(q, "R_IMP_REC");
            const Money cobrat = M(q, "R_IMP_COB");
            Money suma;
            // An ordinary receipt counts whole, not by its remainder: 100 with 60 collected adds
            // 100, and 100 fully collected adds 0 unless its risk date is after the working date.
            // In series "*", a receipt of 100 with 40 collected and no risk date subtracts 40,
            // while an amount of 0 with 40 collected adds 40 once the R_FECH_ABO date is reached
            // or when there is none.
            if (S(q, "R_SERIE") != QLatin1String("*")) {
                const QVariant risc = q.Value(QStringLiteral("R_FECH_RGO"));
                if ((DataPosada(risc) && risc.toDate() > DataTreball) || cobrat != rebut)
                    suma = rebut;
            } else if (!cobrat.isZero() && !rebut.isZero() && !DataPosada(q.Value(QStringLiteral("R_FECH_RGO")))) {
                suma = -cobrat;
            } else if (!cobrat.isZero() && rebut.isZero()) {
                const QVariant abonament = q.Value(QStringLiteral("R_FECH_ABO"));
                if (!DataPosada(abonament) || DataTreball >= abonament.toDate())
                    suma = cobrat;
            }
            // Adds to what the lines left for this customer, and creates the entry when there were
            // none, even for a sum of 0.
            SaldosClients[num] += suma;
        }
        if (q.LastError().isError())
            Falla(q.SQL(), q.LastError());
    }
    GravaSaldos(QStringLiteral("UPDATE KDCLI SET C_RIESGO=0"),
                QStringLiteral("UPDATE KDCLI SET C_RIESGO=:pC_RIESGO WHERE (C_NUMERO=:pC_NUMERO)"),
                QStringLiteral("pC_RIESGO"), QStringLiteral("pC_NUMERO"), SaldosClients);
}

// Works like the customer rebuild, with two differences: the accumulator is closed per document
// instead of per party, and purchase prices are taken as stored, with no tax added first.
void tKDReconstruccio_B::KDReconstrueixSaldosProveidors()
{
    LotsExecutats = 0;
    SaldosProveidors.clear();
    dal::Connection& c = fContext.ConnexioEmpresa();
    tKDPercentatgesIVA ivas{};
    OmpleTaulaIvas(&fContext, ivas);
    tZ72DadesDeThread* ctx = &fContext;
    {
        dal::Query q(c, QStringLiteral("SELECT L_NUM_PRO, L_CANAL, L_SERIE, L_NUM_DOC, L_CANTIDAD, L_P_UNIT, L_TIPO_IVA, L_DTO, "
                                       "L_DTO_GEN, L_DTO_PP, P_CL_IVA, P_TARIFA FROM KDLIN LEFT JOIN KDPRO ON "
                                       "(P_NUMERO=L_NUM_PRO) WHERE ((L_CANAL=:pL_CANAL1) OR (L_CANAL=:pL_CANAL2)) ORDER BY "
                                       "L_NUM_PRO, L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA"));
        q.SetParam(QStringLiteral("pL_CANAL1"), QStringLiteral("P1"));
        q.SetParam(QStringLiteral("pL_CANAL2"), QStringLiteral("P2"));
        if (!q.Open())
            Falla(q.SQL(), q.LastError());
        // Each document totals on its own; the supplier's sum adds the documents' totals.
        tAcumulats acumulats;
        acumulats.Inicialitza(true);
        tZ72Opcions proveidor;
        bool hiHaDocument = false;
        int numProveidor = 0;
        QString documentActual;
        // Adds the finished document to its supplier and clears the flag, so a second call without
        // new lines adds nothing. It uses numProveidor and proveidor, so it must run before the
        // loop replaces them with the next document's.
        const auto tancaDocument = [&] {
            if (!hiHaDocument)
                return;
            acumulats.SumaAcumulats(ivas, eCompra, tZ72Opcions(), proveidor, false, false, ctx);
            SaldosProveidors[numProveidor] += acumulats.Total;
            acumulats.Inicialitza(true);
            hiHaDocument = false;
        };
        for (; !q.Eof(); q.Next()) {
            const int num = q.Value(0).toInt();
            const QString document = S(q, "L_CANAL") + u'|' + S(q, "L_SERIE") + u'|' + S(q, "L_NUM_DOC");
            // The supplier is compared too, since two suppliers may have documents with the same
            // channel, series and number.
            if (!hiHaDocument || num != numProveidor || document != documentActual) {
                tancaDocument();
                numProveidor = num;
                documentActual = document;
                proveidor = tZ72Opcions();
                proveidor.fPosaValorOpcio(QStringLiteral("P_NUMERO"), num);
                proveidor.fPosaValorOpcio(QStringLiteral("P_CL_IVA"), q.Value(QStringLiteral("P_CL_IVA")));
                proveidor.fPosaValorOpcio(QStringLiteral("P_TARIFA"), q.Value(QStringLiteral("P_TARIFA")));
                hiHaDocument = true;
            }
            const int tarifa = q.Value(QStringLiteral("P_TARIFA")).toInt();
            const int tipus = NormalitzaTipusIva(q.Value(QStringLiteral("L_TIPO_IVA")).toInt());
            const Money preu = M(q, "L_P_UNIT");
            const Money quantitat = M(q, "L_CANTIDAD");
            const Money dto = M(q, "L_DTO");
            const Money dtoGen = M(q, "L_DTO_GEN");
            const Money import = CalculaImportLinia(tarifa, quantitat, preu, dto, dtoGen);
            acumulats.SumaParcial(eCompra, false, false, tKDEnumKDLIN_IVA(tipus), dtoGen, M(q, "L_DTO_PP"), preu, quantitat,
                                  import, Money(), Money(), dto, ivas, tZ72Opcions(), proveidor, false, S(q, "L_SERIE"),
                                  tarifa, ctx, true);
        }
        if (q.LastError().isError())
            Falla(q.SQL(), q.LastError());
        // The last document has no following row to close it.
        tancaDocument();
    }
    {
        dal::Query q(c, QStringLiteral("SELECT R_NUM_PRO, R_SERIE, R_NUM_FAC, R_LINEA, R_IMP_REC, R_IMP_PAG FROM KDREC ORDER BY "
                                       "R_NUM_PRO, R_SERIE, R_NUM_FAC, R_LINEA"));
        if (!q.Open())
            Falla(q.SQL(), q.LastError());
        for (; !q.Eof(); q.Next()) {
            const Money rebut = M(q, "R_IMP_REC");
            const Money pagat = M(q, "R_IMP_PAG");
            Money suma;
            // An ordinary receipt not paid in full counts whole: 100 with 30 paid adds 100, and
            // 100 with 100 paid adds 0. In series "*" a nonzero amount is subtracted, so 100 gives
            // -100, and with an amount of 0 the paid figure is added.
            if (S(q, "R_SERIE") != QLatin1String("*"))
                suma = pagat != rebut ? rebut : Money();
            else
                suma = !rebut.isZero() ? -rebut : pagat;
            SaldosProveidors[q.Value(0).toInt()] += suma;
        }
        if (q.LastError().isError())
            Falla(q.SQL(), q.LastError());
    }
    GravaSaldos(QStringLiteral("UPDATE KDPRO SET P_SALD_PEN=0"),
                QStringLiteral("UPDATE KDPRO SET P_SALD_PEN=:pP_SALD_PEN WHERE (P_NUMERO=:pP_NUMERO)"),
                QStringLiteral("pP_SALD_PEN"), QStringLiteral("pP_NUMERO"), SaldosProveidors);
}

// Takes the cost from one purchase line per article and stores it as both initial and average
// cost. Only articles whose A_P_C_P_I is null or 0 are looked at, so a repeated run does not touch
// those already given a cost.
void tKDReconstruccio_B::CalculaPreuCostInicial()
{
    dal::Connection& c = fContext.ConnexioEmpresa();
    int exercici = 0;
    {
        dal::Query q(c, QStringLiteral("SELECT I_EJERCIC FROM KDINI {LIMIT(1)}"));
        if (!q.Open())
            Falla(q.SQL(), q.LastError());
        exercici = q.Value(0).toInt();
    }
    // The inner query finds the earliest purchase date of an article from the fiscal year on. The
    // join can still return several lines of that date, so the final sort puts first the one to
    // use, a P2 line before a P3 one. The channel condition is repeated outside because other
    // kinds of line may share the date.
    dal::Query q(c, QStringLiteral(
                        "SELECT KDLIN.* FROM KDLIN JOIN KDART ON (A_CODIGO=L_CODIGO) JOIN "
                        "(SELECT L_CODIGO AS M_CODIGO, MIN(L_FECH_DOC) AS M_FECHA FROM KDLIN WHERE ((L_CANAL='P2') OR "
                        "(L_CANAL='P3')) AND ({YEAR(L_FECH_DOC)}>=:pANY) GROUP BY L_CODIGO) PRIMERES ON "
                        "(M_CODIGO=L_CODIGO) AND (M_FECHA=L_FECH_DOC) "
                        "WHERE ((L_CANAL='P2') OR (L_CANAL='P3')) AND ({YEAR(L_FECH_DOC)}>=:pANY) AND "
                        "((A_P_C_P_I IS NULL) OR (A_P_C_P_I=0)) AND (COALESCE(A_UBICACIO,'') NOT IN ('00000','00 00')) "
                        "AND (A_CODIGO<>'0') ORDER BY L_CODIGO,L_FECH_DOC,L_CANAL,L_NUM_DOC,L_LINEA"));
    q.SetParam(QStringLiteral("pANY"), exercici);
    if (!q.Open())
        Falla(q.SQL(), q.LastError());
    // The costs are gathered first and written after the query is closed, because the updates
    // change KDART, which the query reads.
    QList<std::pair<QString, Money>> costos;
    QString anterior;
    bool primer = true;
    for (; !q.Eof(); q.Next()) {
        const QString codi = S(q, "L_CODIGO");
        // Only the first line of an article is used. The flag is needed because a blank first code
        // would otherwise equal the empty starting value.
        if (!primer && codi == anterior)
            continue;
        primer = false;
        anterior = codi;
        // When the first line nets 0 the article is left without a cost; its later lines are not
        // tried, as its code is already noted as seen.
        const Money net = DonaImportLiniaNet(tKDFilaQuery(&q), true, &fContext, 2);
        // The code is kept as it was read, not trimmed, for the WHERE of the update.
        if (!net.isZero())
            costos << std::pair{q.Value(QStringLiteral("L_CODIGO")).toString(), net};
    }
    if (q.LastError().isError())
        Falla(q.SQL(), q.LastError());
    q.Close();
    dal::Query u(c, QStringLiteral("UPDATE KDART SET A_P_C_P_I=:IMPORT_NET,A_P_C_PROM=:IMPORT_NET WHERE A_CODIGO=:CODIGO"));
    for (qsizetype i = 0; i < costos.size(); ++i) {
        u.SetParam(QStringLiteral("IMPORT_NET"), QVariant::fromValue(costos.at(i).second));
        u.SetParam(QStringLiteral("CODIGO"), costos.at(i).first);
        if (!u.Exec())
            Falla(u.SQL(), u.LastError());
        // Counts a batch at each hundredth article and at the last one: 250 articles give 3, and
        // 200 give 2.
        if ((i + 1) % MidaLotCost == 0 || i + 1 == costos.size())
            ++LotsExecutats;
    }
}

// Runs four steps in order, each one only if those before it succeeded. The activation of the
// triggers at the end is outside that chain, so it is reached after a failed step as well.
bool tKDReconstruccio_B::RecalculaExistencies(QString& parError)
{
    dal::Connection& c = fContext.ConnexioEmpresa();
    if (c.engine() != dal::Engine::Firebird)
        return true;
    // Asks the hook, then runs the statements one after another and stops at the first failure,
    // leaving that statement and its reason in parError.
    const auto script = [&](int pas, const QStringList& sentencies) {
        if (OnAbansScriptExistencies && !OnAbansScriptExistencies(pas)) {
            parError = QStringLiteral("interrumpido en el paso %1").arg(pas);
            return false;
        }
        for (const QString& s : sentencies)
            if (!c.ExecSQL(s)) {
                parError = s + QStringLiteral(": ") + c.LastError().message;
                return false;
            }
        return true;
    };
    QStringList reset;
    {
        QStringList camps = {QStringLiteral("A_EXISTEN=A_EX_INICI"), QStringLiteral("A_CAJ_EXI=A_CAJ_INI")};
        for (const char* prefix : {"A_ENT_M", "A_SAL_M"}) {
            // The month is padded to two digits, so the columns run from A_ENT_M01 to A_ENT_M12,
            // and likewise for A_SAL_M.
            for (int m = 1; m <= 12; ++m)
                camps << QLatin1String(prefix) + QStringLiteral("%1=0").arg(m, 2, 10, QLatin1Char('0'));
            // The third character tells the two prefixes apart: E in A_ENT_M and S in A_SAL_M.
            const bool entrada = prefix[2] == 'E';
            camps << (entrada ? QStringLiteral("A_ENT_ANU=0") : QStringLiteral("A_SAL_ANU=0"))
                  << (entrada ? QStringLiteral("A_CAJ_ENT=0") : QStringLiteral("A_CAJ_SAL=0"))
                  << (entrada ? QStringLiteral("A_ENT_PEND=0") : QStringLiteral("A_SAL_PEND=0"));
        }
        camps << QStringLiteral("A_SAL_REG=0");
        // The order of the last two statements matters: an empty initial cost first takes the
        // purchase price, and then the average is copied from it. Step 3 therefore finds only
        // articles whose purchase price was null or 0 too.
        reset << QStringLiteral("UPDATE KDART SET ") + camps.join(u',') << QStringLiteral("UPDATE KDPAR SET Z_EXISTEN=Z_EX_INICI")
              << QStringLiteral("UPDATE KDSMA SET Y_EXISTEN=Y_EX_INICI,Y_ENT_ANU=0,Y_SAL_ANU=0")
              << QStringLiteral("UPDATE KDCLI SET C_FAC_ANUA=0,C_BENEFI=0") << QStringLiteral("UPDATE KDPRO SET P_COMP_ANU=0")
              << QStringLiteral("UPDATE KDART SET A_P_C_P_I=COALESCE(A_P_COMPRA,0) WHERE (A_P_C_P_I IS NULL) OR (A_P_C_P_I=0)")
              << QStringLiteral("UPDATE KDART SET A_P_C_PROM=A_P_C_P_I");
    }
    // The four triggers stay off through step 4, so its updates reach only the triggers that
    // remain active.
    bool ok = script(1, {QStringLiteral("ALTER TRIGGER KDLIN_DELETE_UPDATE INACTIVE"),
                         QStringLiteral("ALTER TRIGGER KDFAC_DELETE_UPDATE INACTIVE"),
                         QStringLiteral("ALTER TRIGGER KDTIK_DELETE_UPDATE INACTIVE"),
                         QStringLiteral("ALTER TRIGGER DELETE_UPDATE INACTIVE"), QStringLiteral("DELETE FROM KDMOV")})
              && script(2, reset);
    if (ok) {
        // This step is a method call and not a list of statements, so the hook is asked here and
        // an exception is turned into the error text.
        if (OnAbansScriptExistencies && !OnAbansScriptExistencies(3)) {
            parError = QStringLiteral("interrumpido en el paso 3");
            ok = false;
        } else {
            try {
                CalculaPreuCostInicial();
            } catch (const Exception& e) {
                parError = e.message();
                ok = false;
            }
        }
    }
    // Setting a column to itself changes no data but makes the update triggers fire for the row.
    // The sort decides the order of posting: by date, then by line.
    ok = ok
         && script(4, {QStringLiteral("UPDATE KDLIN SET L_ATTR=L_ATTR ORDER BY L_FECH_DOC,L_LINEA"),
                       QStringLiteral("UPDATE KDTIK SET T_TIP_IVA=T_TIP_IVA ORDER BY T_FECHA,T_LINEA"),
                       QStringLiteral("UPDATE KDFAC SET F_STATUS=F_STATUS")});
    // The triggers back on whatever happened above; each one on its own, so that one that
    // cannot be switched on does not keep the others off.
    c.Rollback();
    QString errorActiva;
    for (const char* trigger : {"DELETE_UPDATE", "KDTIK_DELETE_UPDATE", "KDFAC_DELETE_UPDATE", "KDLIN_DELETE_UPDATE"}) {
        const QString sql = QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(QLatin1String(trigger));
        // Only the first activation error is kept, while the loop goes on with the remaining
        // triggers.
        if (!c.ExecSQL(sql) && errorActiva.isEmpty())
            errorActiva = sql + QStringLiteral(": ") + c.LastError().message;
    }
    if (!errorActiva.isEmpty()) {
        // An activation error is added on a new line below an earlier one. It makes the answer
        // false even if the rebuild itself succeeded, because a trigger has been left off.
        parError = parError.isEmpty() ? errorActiva : parError + u'\n' + errorActiva;
        return false;
    }
    return ok;
}
