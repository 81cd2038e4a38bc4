#include "KD.Clients.Regles.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Comu.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <QUrl>

namespace {

constexpr int kNumeroMaximClient = 99999;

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
    if (preclients && primerPreclient != 0)
        limit = qMin(limit, primerPreclient - 1);
    return limit;
}

int ProximNumeroClient(dal::Connection& parConnexio, int parLimit, int parDesDe)
{
    if (parDesDe <= 0) {
        const QVariant maxim = PrimerValor(parConnexio, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
        const int candidat = maxim.isNull() ? 1 : Enter(maxim) + 1;
        if (candidat <= parLimit)
            return candidat;
        parDesDe = 1;
    }
    // A retry past the limit looks again from the start: a number below may have been freed or
    // never used.
    if (parDesDe > parLimit)
        parDesDe = 1;
    // The lowest free number from parDesDe on: parDesDe itself, else the first used number at
    // or above it whose follower is free.
    if (!HiHaFila(parConnexio, QStringLiteral("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=:n"), {{QStringLiteral("n"), parDesDe}}))
        return parDesDe <= parLimit ? parDesDe : 0;
    const QVariant forat = PrimerValor(
        parConnexio,
        QStringLiteral("SELECT C_NUMERO+1 FROM KDCLI WHERE C_NUMERO>=:n AND NOT EXISTS "
                       "(SELECT 1 FROM KDCLI SEGUENT WHERE SEGUENT.C_NUMERO=KDCLI.C_NUMERO+1) ORDER BY C_NUMERO"),
        {{QStringLiteral("n"), parDesDe}});
    const int numero = Enter(forat);
    return forat.isNull() || numero > parLimit ? 0 : numero;
}

QVariant RevisarNifRepetit(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif)
{
    bool ok = false;
    const int actual = parIDActual.trimmed().toInt(&ok);
    return PrimerValor(parConnexio,
                       QStringLiteral("SELECT C_NUMERO FROM KDCLI WHERE (C_NIF=:nif) AND (C_NUMERO<>:actual) ORDER BY C_NUMERO"),
                       {{QStringLiteral("nif"), parNif}, {QStringLiteral("actual"), ok ? actual : -1}});
}

QDate DataInicialConta(dal::Connection& parConnexio)
{
    if (!parConnexio.Connected())
        return {};
    try {
        const QVariant v = PrimerValor(parConnexio, QStringLiteral("SELECT I_INI_EJER FROM JXINI"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return v.toDate();
    } catch (const Exception&) {
        return {};
    }
}

QVariantMap DadesVenedor(dal::Connection& parConnexio, int parNumeroVenedor)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT V_SER_FAC, V_ALMACEN, V_RUTA_ENV FROM KDVEN WHERE V_NUMERO=:pVENEDOR {LIMIT(1)}"));
    q.SetParam(QStringLiteral("pVENEDOR"), parNumeroVenedor);
    Exigeix(q.Open(), q.LastError());
    QVariantMap r;
    if (!q.Eof()) {
        r.insert(QStringLiteral("V_SER_FAC"), q.IsNull(0) ? QString() : q.Value(0).toString().trimmed());
        r.insert(QStringLiteral("V_ALMACEN"), q.Value(1));
        r.insert(QStringLiteral("V_RUTA_ENV"), q.Value(2));
    }
    q.Close();
    return r;
}

tKDARPETipusPreusEspecialsCLIPRO HiHaPreusEspecials(tZ72DadesDeThread& parThread, int parClient, const QString& parGrup)
{
    if (!PreusEspecialsActius(&parThread))
        return tePreuCap;
    QString sql = QStringLiteral("SELECT MAX(Q_ID) AS ID, COUNT(Q_NUM_CLI) AS CLI, COUNT(Q_GRUPO) AS GRU FROM KDAPE "
                                 "WHERE (Q_NUM_CLI=:pCLIENT)");
    QVariantMap p{{QStringLiteral("pCLIENT"), parClient}};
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
    dal::Query q(parConnexio, QStringLiteral("SELECT F_CANAL, F_SERIE, F_NUM_FAC, F_FECH_FAC FROM KDFAC "
                                             "WHERE (F_CANAL=:pCANAL) AND (F_NUM_CLI=:pCLIENT) "
                                             "ORDER BY F_FECH_FAC DESC, F_SERIE DESC, F_NUM_FAC DESC {LIMIT(1)}"));
    q.SetParam(QStringLiteral("pCANAL"), QStringLiteral("C"));
    q.SetParam(QStringLiteral("pCLIENT"), parClient);
    Exigeix(q.Open(), q.LastError());
    QVariantMap r;
    if (!q.Eof()) {
        r.insert(QStringLiteral("F_CANAL"), q.Value(0).toString().trimmed());
        r.insert(QStringLiteral("F_SERIE"), q.Value(1).toString().trimmed());
        r.insert(QStringLiteral("F_NUM_FAC"), q.Value(2));
        r.insert(QStringLiteral("F_FECH_FAC"), q.Value(3));
    }
    q.Close();
    return r;
}

int MotiuNoEsborratClient(dal::Connection& parConnexio, int parNumero)
{
    struct Taula {
        const char* sql;
        int text;
    };
    static const Taula taules[] = {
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
    for (const Taula& t : taules)
        if (HiHaFila(parConnexio, QString::fromLatin1(t.sql), {{QStringLiteral("n"), parNumero}}))
            return t.text;
    return 0;
}

QString TextMotiuNoEsborratClient(int parText)
{
    const char* motiu = nullptr;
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
    QString camps;
    DonaLlistaCampsSenseClau(&parThread, parThread.QuinaTaulaEs(QStringLiteral("KDAPE")), camps);
    if (camps.trimmed().isEmpty())
        camps = QStringLiteral("Q_CODIGO,Q_SECCION,Q_NUM_CLI,Q_NUM_PRO,Q_GRUPO,Q_REF_PROV,Q_PRECIO,Q_DTO");
    QStringList valors;
    for (const QString& c : camps.split(u',', Qt::SkipEmptyParts))
        valors << (c.trimmed().compare(QLatin1String("Q_NUM_CLI"), Qt::CaseInsensitive) == 0 ? QStringLiteral(":VALOR")
                                                                                              : c.trimmed());
    dal::Connection& connexio = parThread.ConnexioEmpresa();
    dal::Transaction t(connexio);
    const bool ok = connexio.ExecSQL(QStringLiteral("INSERT INTO KDAPE(") + camps + QStringLiteral(") SELECT ")
                                         + valors.join(u',') + QStringLiteral(" FROM KDAPE WHERE (Q_NUM_CLI=:Q_NUM_CLI)"),
                                     {{QStringLiteral("VALOR"), parDesti}, {QStringLiteral("Q_NUM_CLI"), parOrigen}}, &t)
                    && t.Commit();
    if (!ok) {
        if (parError)
            *parError = connexio.LastError().message;
        t.Rollback();
    }
    return ok;
}

int ValidaVacances(const QDate& parInici, const QDate& parFi)
{
    const bool inici = parInici.isValid();
    const bool fi = parFi.isValid();
    if (inici != fi)
        return TextVacancesIncompletes;
    if (inici && parFi < parInici)
        return TextVacancesOrdre;
    return 0;
}

QString AdrecaWebObrible(const QString& parWeb)
{
    const QString web = parWeb.trimmed();
    if (web.isEmpty())
        return {};
    const qsizetype dosPunts = web.indexOf(u':');
    const qsizetype barra = web.indexOf(u'/');
    // A scheme is letters before a ":" that comes before any "/" ("localhost:8080" has none).
    bool teEsquema = dosPunts > 0 && (barra < 0 || dosPunts < barra);
    if (teEsquema) {
        const QString esquema = web.left(dosPunts);
        for (QChar c : esquema)
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
                teEsquema = false;
        const QString resta = web.mid(dosPunts + 1);
        if (teEsquema && !resta.isEmpty() && resta.at(0).isDigit())
            teEsquema = false;  // "host:8080/..."
        if (teEsquema) {
            const QString e = esquema.toLower();
            if (e != QLatin1String("http") && e != QLatin1String("https"))
                return {};
            const QUrl url(web);
            return url.isValid() && !url.host().isEmpty() ? web : QString();
        }
    }
    const QUrl url(QStringLiteral("http://") + web);
    return url.isValid() && !url.host().isEmpty() ? url.toString() : QString();
}
