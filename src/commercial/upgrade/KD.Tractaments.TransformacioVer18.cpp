/*
 * Upgrades the company data from where the version 17 steps leave it through steps 00G, 00H and
 * 00I. TransformaDadesPrograma is the way in: it calls KDTransformaDadesVer18, which runs the
 * version 17 chain first and then hands the three steps, in order, to ExecutaPassosTransformacio.
 * The steps branch on EsFirebird because the two databases need different statements or, for the
 * last one, no work at all. The order counts, since 00H places its column after one that 00G adds.
 * The reason of a failure waits in gDarrerError until DarrerErrorTransformacio is called.
 */
#include "KD.Tractaments.TransformacioVer18.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataMemos.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"

#include <QSet>

namespace {

// One text for the whole process: a new run clears it before anything else, so the reason of the
// run before is lost from then on.
QString gDarrerError;

}  // namespace

void tKDTransforma000G::Transforma(QObject*)
{
    resultat = true;
    // Firebird leaves a newly added nullable column NULL in the rows already there, whatever its
    // DEFAULT, so each ADD is followed by an UPDATE that fills them. The && chain stops at the
    // first call that returns false, so the second column is not tried once the first has failed.
    if (EsFirebird()) {
        AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_CANONDIG"), 1, QStringLiteral("I_MEMBRFAX"),
                       QStringLiteral("ALTER TABLE KDINI ADD I_CANONDIG CHAR DEFAULT '' COLLATE ES_ES_CI_AI"), QString())
            && Executa(QStringLiteral("UPDATE KDINI SET I_CANONDIG=''"))
            && AfegeixColumna(QStringLiteral("KDCVC"), QStringLiteral("V_PLT_ORD"), 1, QStringLiteral("V_PLT_TIP"),
                              QStringLiteral("ALTER TABLE KDCVC ADD V_PLT_ORD CHAR DEFAULT 'A' COLLATE ES_ES_CI_AI"), QString())
            && Executa(QStringLiteral("UPDATE KDCVC SET V_PLT_ORD='A'"));
        return;
    }
    // MariaDB gives existing rows the default as part of the ALTER, so no UPDATE follows here.
    // AFTER sets the column's place, and the statement fails if the column it names does not
    // exist.
    AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_CANONDIG"), 1, QStringLiteral("I_MEMBRFAX"),
                   QStringLiteral("ALTER TABLE KDINI ADD I_CANONDIG VARCHAR(1) DEFAULT '' AFTER I_MEMBRFAX"),
                   QStringLiteral("VARCHAR(1) DEFAULT ''"))
        && AfegeixColumna(QStringLiteral("KDCVC"), QStringLiteral("V_PLT_ORD"), 1, QStringLiteral("V_PLT_TIP"),
                          QStringLiteral("ALTER TABLE KDCVC ADD V_PLT_ORD VARCHAR(1) DEFAULT 'A' AFTER V_PLT_TIP"),
                          QStringLiteral("VARCHAR(1) DEFAULT 'A'"));
}

void tKDTransforma000H::Transforma(QObject*)
{
    resultat = true;
    // Both branches add the same column and differ as in 00G: Firebird needs the extra UPDATE for
    // existing rows. The MariaDB statement names I_CANONDIG in its AFTER, so 00G must have run
    // first.
    const bool columna =
        EsFirebird() ? AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_GEST_REG"), 1, QStringLiteral("I_CANONDIG"),
                                      QStringLiteral("ALTER TABLE KDINI ADD I_GEST_REG CHAR DEFAULT '' COLLATE ES_ES_CI_AI"),
                                      QString())
                           && Executa(QStringLiteral("UPDATE KDINI SET I_GEST_REG=''"))
                     : AfegeixColumna(QStringLiteral("KDINI"), QStringLiteral("I_GEST_REG"), 1, QStringLiteral("I_CANONDIG"),
                                      QStringLiteral("ALTER TABLE KDINI ADD I_GEST_REG VARCHAR(1) DEFAULT '' AFTER I_CANONDIG"),
                                      QStringLiteral("VARCHAR(1) DEFAULT ''"));
    // An order in state 'M' with T_AF_NUM filled becomes 'R'; one in 'M' with T_AF_NUM NULL stays
    // as it is. Running it again does no harm, as the rows already changed no longer match 'M'.
    if (!columna || !Executa(QStringLiteral("UPDATE KDOTR SET T_ESTADO='R' WHERE T_ESTADO='M' AND T_AF_NUM IS NOT NULL")))
        return;
    // The definition of KDREG comes from the main thread's data, not from the connection being
    // upgraded, so without it the table cannot be built.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal) {
        Falla(QStringLiteral("sin contexto de datos"));
        return;
    }
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    tZ72DefTaula* kdreg = nullptr;
    for (tZ72DefTaula& t : context.Taules)
        if (t.Nom == QLatin1String("KDREG"))
            kdreg = &t;
    if (!kdreg) {
        Falla(QStringLiteral("KDREG: sin definición"));
        return;
    }
    // The pointer leads into the context's own list, so the field is added to the shared
    // definition and stays there after this step. The IndexOf test keeps a second run, or a second
    // company in the same session, from adding it twice. It comes before the test for an existing
    // table, so the definition gains the field in both cases.
    if (kdreg->DefCamps.IndexOf(QStringLiteral("OBSERVACIO")) < 0)
        kdreg->DefCamps.Add(QStringLiteral("OBSERVACIO"), tMemorandum, tcNormal, 10, 0, d_No);
    // A company that already has the table (a step run again) keeps it.
    {
        // Used as a test of existence: a statement that prepares means the table is there, and
        // WHERE 1=0 asks for no rows. The block ends the query before the table is created.
        dal::Query q(Connexio, QStringLiteral("SELECT * FROM KDREG WHERE 1=0"));
        if (q.Prepare())
            return;
    }
    QString verPas2;
    {
        dal::Query q(Connexio, QStringLiteral("SELECT I_VERPAS2 FROM ") + GLOB().Programa2() + QStringLiteral("INI"));
        if (q.Open() && !q.Eof())
            verPas2 = q.Value(0).toString().trimmed();
    }
    // A "*" in I_VERPAS2 asks for the structure alone. Any other value, and also an empty one left
    // by a failed or empty query, gives structure and processes.
    const tZ72DriverElementDefs elements = verPas2 == QLatin1String("*") ? tZ72DriverElementDefs(te_edEstructura)
                                                                          : (te_edEstructura | te_edProcessos);
    // The hook is optional; when set, a false from it stops the step before the table is created.
    if (OnAbansSentencia && !OnAbansSentencia(Codi(), QStringLiteral("CREATE TABLE KDREG"))) {
        Falla(QStringLiteral("KDREG: interrumpida"));
        return;
    }
    if (!context.CreaTaula(Connexio, *kdreg, elements))
        Falla(QStringLiteral("KDREG: no se ha podido crear la tabla"));
}

void tKDTransforma000I::Transforma(QObject*)
{
    resultat = true;
    MemosReparats = 0;
    if (EsFirebird())
        return;
    // Memos are LONGBLOB columns; any binary column is looked at, the rule leaving what is no text.
    QList<std::pair<QString, QString>> columnes;
    {
        dal::Query q(Connexio, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE IN "
                                              "('tinyblob', 'blob', 'mediumblob', 'longblob') "
                                              "ORDER BY TABLE_NAME, ORDINAL_POSITION"));
        if (!q.Open()) {
            Falla(QStringLiteral("columnas de memoria: ") + q.LastError().message);
            return;
        }
        for (; !q.Eof(); q.Next()) {
            const QString taula = dal::QuoteMySqlIdentifier(q.Value(0).toString().trimmed());
            const QString camp = dal::QuoteMySqlIdentifier(q.Value(1).toString().trimmed());
            if (!taula.isEmpty() && !camp.isEmpty())
                columnes.append({taula, camp});
        }
    }
    for (qsizetype i = 0; i < columnes.size(); ++i) {
        const auto& [taula, camp] = columnes.at(i);
        // A mis-read shows the lead byte of each multi-byte character as one of "Â" to "ô", whose
        // UTF-8 starts with 0xC3: rows without that byte are not read. An UPDATE fires the table's
        // triggers as any save of the row does (the stock ones take the old row back and put the
        // same one again).
        // Only the memos to repair are kept (rows holding the same bytes are repaired by one
        // statement), never the whole column: pictures and packed files pass through.
        QList<std::pair<QByteArray, QByteArray>> reparacions;
        QSet<QByteArray> aReparar;
        {
            dal::Query q(Connexio, QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND LOCATE(UNHEX('C3'), %1) > 0")
                                       .arg(camp, taula));
            // Rows are fetched as the loop asks for them, so a column of large binaries is not
            // loaded whole into memory.
            q.SetFetchAsNeeded(true);
            if (!q.Open()) {
                Falla(taula + u'.' + camp + QStringLiteral(": ") + q.LastError().message);
                return;
            }
            for (; !q.Eof(); q.Next()) {
                const QByteArray bytes = q.Value(0).toByteArray();
                // Bytes already due for repair are skipped, so a value held by forty rows gives
                // one entry and adds one to MemosReparats.
                if (aReparar.contains(bytes))
                    continue;
                if (const std::optional<QByteArray> reparat = dal::UndoMisreadUtf8(bytes)) {
                    aReparar.insert(bytes);
                    reparacions.append({bytes, *reparat});
                }
            }
            // The loop also ends when a fetch fails, so the error is looked at afterwards;
            // otherwise a column read halfway would pass for a finished one.
            if (q.LastError().isError()) {
                Falla(taula + u'.' + camp + QStringLiteral(": ") + q.LastError().message);
                return;
            }
        }
        // Runs once the reading query is closed. Rows are found by their old bytes and not by a
        // key, which works for any table whatever its primary key.
        for (const auto& [abans, despres] : reparacions) {
            if (!Executa(QStringLiteral("UPDATE %1 SET %2 = :NOU WHERE %2 = :VELL").arg(taula, camp),
                         {{QStringLiteral("NOU"), despres}, {QStringLiteral("VELL"), abans}}))
                return;
            ++MemosReparats;
        }
        // Progress counts columns, not rows: with three columns it reports 33, 66 and 100.
        if (OnProgres)
            OnProgres(int((i + 1) * 100 / columnes.size()));
    }
}

tZ72VerDades_ResultatTransformacio KDTransformaDadesVer18(dal::Connection& parConnexio, bool parPotMostrarMissatges,
                                                         QString* parError)
{
    // Any result other than tZ72Transf_OkTransformades goes back unchanged, and none of the steps
    // below is started.
    const tZ72VerDades_ResultatTransformacio r = KDTransformaDadesVer17(parConnexio, parPotMostrarMissatges, parError);
    if (r != tZ72Transf_OkTransformades)
        return r;
    tKDTransforma000G pG(parConnexio);
    tKDTransforma000H pH(parConnexio);
    tKDTransforma000I pI(parConnexio);
    return ExecutaPassosTransformacio(parConnexio, {&pG, &pH, &pI}, parPotMostrarMissatges, parError);
}

tZ72VerDades_ResultatTransformacio TransformaDadesPrograma(dal::Connection& parConnexio, bool parPotMostrarMissatges)
{
    gDarrerError.clear();
    QString error;
    tZ72VerDades_ResultatTransformacio r;
    // The text set through the error parameter is used for failures that return a code; when an
    // Exception comes out, its own message is kept instead. Exceptions of other types are not
    // caught here and reach the caller.
    try {
        r = KDTransformaDadesVer18(parConnexio, parPotMostrarMissatges, &error);
    } catch (const Exception& e) {
        gDarrerError = e.message();
        return tZ72Transf_ErrorTransformacio;
    }
    if (r != tZ72Transf_OkTransformades)
        gDarrerError = error;
    return r;
}

QString DarrerErrorTransformacio()
{
    return gDarrerError;
}
