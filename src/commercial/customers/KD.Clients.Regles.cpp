/*
 * Hands the customers' tables and columns to the shared party routines, and works out here the
 * number limit and the kind of special prices. A new number takes two steps: LimitNumeroClient
 * gives the upper bound, then ProximNumeroClient searches within it. A refused deletion also takes
 * two: MotiuNoEsborratClient gives a text id and TextMotiuNoEsborratClient puts it into words.
 * Connections and settings come from the caller, and no customer data is kept between calls.
 */
#include "KD.Clients.Regles.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Comu.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"


namespace {

constexpr int kNumeroMaximClient = 99999;

// Null, blank, non-numeric and out-of-range values all read as 0, so callers can test a setting or
// a count without checking for null first.
int Enter(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void Exigeix(bool ok, const dal::DbError& error)
{
    if (!ok)
        throw Exception(error.message);
}

}  // namespace

int LimitNumeroClient(tZ72DadesDeThread& parThread)
{
    parThread.RefrescaValorsTaulaINI();
    int limit = kNumeroMaximClient;
    const bool preclients = parThread.ValorINI(QStringLiteral("I_PRECLI")).toString().trimmed() == QLatin1String("S");
    const int primerPreclient = Enter(parThread.ValorINI(QStringLiteral("I_NPRECLI")));
    // A first pre-customer number of 50000 gives a limit of 49999; one of 200000 leaves 99999,
    // because qMin never lets the setting raise the limit.
    if (preclients && primerPreclient != 0)
        limit = qMin(limit, primerPreclient - 1);
    return limit;
}

tKDNumeracioTercer NumeracioClients(int parLimit)
{
    tKDNumeracioTercer n;
    n.Taula = QStringLiteral("KDCLI");
    n.Columna = QStringLiteral("C_NUMERO");
    n.TaulaNotes = QStringLiteral("KDCLI_LLIURES");
    n.Darrer = parLimit;
    return n;
}

int ProximNumeroClient(dal::Connection& parConnexio, int parLimit, int parDesDe)
{
    return ProximNumeroTercer(parConnexio, NumeracioClients(parLimit), parDesDe);
}

QVariant RevisarNifRepetit(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif)
{
    return NifRepetitTercer(parConnexio, QStringLiteral("KDCLI"), QStringLiteral("C_NUMERO"), QStringLiteral("C_NIF"), parIDActual,
                            parNif);
}

tKDARPETipusPreusEspecialsCLIPRO HiHaPreusEspecials(tZ72DadesDeThread& parThread, int parClient, const QString& parGrup)
{
    // Leaves before any query, so rows still present in KDAPE do not count while the feature is
    // off.
    if (!PreusEspecialsActius(&parThread))
        return tePreuCap;
    // COUNT over a column skips nulls, so a single row of totals tells both kinds apart. This
    // relies on Q_GRUPO being null in a customer's own rows and Q_NUM_CLI being null in a group's
    // rows.
    QString sql = QStringLiteral("SELECT MAX(Q_ID) AS ID, COUNT(Q_NUM_CLI) AS CLI, COUNT(Q_GRUPO) AS GRU FROM KDAPE "
                                 "WHERE (Q_NUM_CLI=:pCLIENT)");
    QVariantMap p{{QStringLiteral("pCLIENT"), parClient}};
    // The clause and its parameter are added together, so the statement never names a parameter
    // that is not set. A group that is not a number is searched as 0.
    if (!parGrup.trimmed().isEmpty()) {
        sql += QStringLiteral(" OR (Q_GRUPO=:pGRUP)");
        p.insert(QStringLiteral("pGRUP"), parGrup.trimmed().toInt());
    }
    dal::Query q(parThread.ConnexioEmpresa(), sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.SetParam(it.key(), it.value());
    Exigeix(q.Open(), q.LastError());
    const int cli = q.Eof() ? 0 : Enter(q.Value(1));
    const int gru = q.Eof() ? 0 : Enter(q.Value(2));
    q.Close();
    // Both must be tested before either one alone: 3 own rows and 2 group rows give tePreuAmbdos,
    // not tePreuClient.
    if (cli > 0 && gru > 0)
        return tePreuAmbdos;
    if (cli > 0)
        return tePreuClient;
    if (gru > 0)
        return tePreuGruP;
    return tePreuCap;
}

QVariantMap UltimaVenda(dal::Connection& parConnexio, int parClient)
{
    return DarrerDocumentTercer(parConnexio,
                                QStringLiteral("SELECT F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC FROM KDFAC "
                                               "WHERE (F_CANAL=:pCANAL) AND (F_NUM_CLI=:pCLIENT) "
                                               "ORDER BY F_FECH_FAC DESC, F_SERIE DESC, F_NUM_FAC DESC {LIMIT(1)}"),
                                {{QStringLiteral("pCANAL"), QStringLiteral("C")}, {QStringLiteral("pCLIENT"), parClient}});
}

int MotiuNoEsborratClient(dal::Connection& parConnexio, int parNumero)
{
    // The order decides which reason is told: a customer with special prices and invoices gets
    // 32145, not 32105. KDLIN and KDREV appear twice, split by channel 'OC' and series '*', so
    // that each part has its own text. Every statement takes the number as :n.
    static const QList<tKDUsTercer> taules = {
        {"SELECT Q_NUM_CLI FROM KDAPE WHERE Q_NUM_CLI=:n", 32145},
        {"SELECT X_NUM_CLI FROM KDCRM WHERE X_NUM_CLI=:n", 32103},
        {"SELECT F_NUM_CLI FROM KDFAC WHERE F_NUM_CLI=:n", 32105},
        {"SELECT L_NUM_CLI FROM KDLIN WHERE L_CANAL <> 'OC' AND L_NUM_CLI=:n", 32104},
        {"SELECT E_NUM_CLI FROM KDLNV WHERE E_NUM_CLI=:n", 32146},
        {"SELECT L_NUM_CLI FROM KDLIN WHERE L_CANAL = 'OC' AND L_NUM_CLI=:n", 32111},
        {"SELECT T_CLI_NUM FROM KDOTR WHERE T_CLI_NUM=:n", 32147},
        {"SELECT R_NUM_CLI FROM KDREV WHERE R_NUM_CLI=:n AND R_SERIE <> '*'", 32112},
        {"SELECT R_NUM_CLI FROM KDREV WHERE R_NUM_CLI=:n AND R_SERIE = '*'", 30603},
        {"SELECT V_CLIENTE FROM KDTPV WHERE V_CLIENTE=:n", 32062},
    };
    return MotiuNoEsborratTercer(parConnexio, taules, parNumero);
}

QString TextMotiuNoEsborratClient(int parText)
{
    const char* motiu = nullptr;
    // These ids must stay in step with the list in MotiuNoEsborratClient; an id added only there
    // falls to the general wording. So does 0, which means that nothing blocks the deletion, so
    // callers need to test for it first.
    switch (parText) {
    case 32145: motiu = "tiene precios especiales"; break;
    case 32103: motiu = "tiene contactos en la agenda"; break;
    case 32105: motiu = "tiene facturas"; break;
    case 32104: motiu = "tiene líneas de documentos de venta"; break;
    case 32146: motiu = "tiene líneas de ventas en el punto de venta"; break;
    case 32111: motiu = "tiene líneas de órdenes de trabajo"; break;
    case 32147: motiu = "tiene órdenes de trabajo"; break;
    case 32112: motiu = "tiene recibos"; break;
    case 30603: motiu = "tiene recibos de la serie de tickets"; break;
    case 32062: motiu = "tiene tickets del punto de venta"; break;
    default: motiu = "está en uso"; break;
    }
    return QStringLiteral("Este cliente no se puede borrar: %1.").arg(QString::fromUtf8(motiu));
}

bool CopiaPreusEspecialsClient(tZ72DadesDeThread& parThread, int parOrigen, int parDesti, QString* parError)
{
    return CopiaPreusEspecials(parThread, QStringLiteral("Q_NUM_CLI"), parOrigen, parDesti, parError);
}
