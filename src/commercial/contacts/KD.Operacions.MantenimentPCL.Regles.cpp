#include "KD.Operacions.MantenimentPCL.Regles.h"

#include "KD.Mestres.Comu.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Tractaments.ImportacioDades_B.h"
#include "Z72.Util.Exception.h"

namespace {

int Enter(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The lowest free number from parDesDe on within the range: parDesDe itself, else the first
// used number at or above it whose follower is free and not past the maximum. 0 when none.
int PrimerLliure(dal::Connection& parConnexio, int parDesDe)
{
    if (parDesDe > NumeroMaximPreclient)
        return 0;
    if (!HiHaFila(parConnexio, QStringLiteral("SELECT C_NUMERO FROM KDPCL WHERE C_NUMERO=:n"), {{QStringLiteral("n"), parDesDe}}))
        return parDesDe;
    const QVariant forat = PrimerValor(
        parConnexio,
        QStringLiteral("SELECT C_NUMERO+1 FROM KDPCL WHERE C_NUMERO>=:n AND C_NUMERO<:m AND NOT EXISTS "
                       "(SELECT 1 FROM KDPCL SEGUENT WHERE SEGUENT.C_NUMERO=KDPCL.C_NUMERO+1) ORDER BY C_NUMERO"),
        {{QStringLiteral("n"), parDesDe}, {QStringLiteral("m"), NumeroMaximPreclient}});
    return forat.isNull() ? 0 : Enter(forat);
}

}  // namespace

int PrimerNumeroPreclientCalculat(dal::Connection& parConnexio)
{
    const QVariant maxim = PrimerValor(parConnexio, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
    if (maxim.isNull())
        return 10000;
    const int m = Enter(maxim);
    const int primer = (m / 10000) * 10000 + 10000;
    return primer >= 100000 ? m + 1 : primer;
}

bool FixaPrimerNumeroPreclient(tZ72DadesDeThread& parThread, int parNumero, QString* parError)
{
    dal::Connection& c = parThread.ConnexioEmpresa();
    dal::Transaction t(c);
    bool ok = c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_NPRECLI = :pNPRECLI"), {{QStringLiteral("pNPRECLI"), parNumero}}, &t);
    // A settings row that is missing leaves the number space unfixed: a failure too.
    if (ok && c.RowsAffected() < 1) {
        ok = false;
        if (parError)
            *parError = QStringLiteral("La empresa no tiene fila de configuración.");
    } else if (!ok && parError) {
        *parError = c.LastError().message;
    }
    ok = ok && t.Commit();
    if (!ok) {
        if (parError && parError->isEmpty())
            *parError = c.LastError().message;
        t.Rollback();
    }
    parThread.RefrescaValorsTaulaINI();
    return ok;
}

int ProximNumeroPreclient(dal::Connection& parConnexio, int parPrimer, int parDesDe)
{
    if (parPrimer < 1)
        parPrimer = 1;
    if (parDesDe <= 0) {
        const QVariant maxim = PrimerValor(parConnexio, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDPCL WHERE C_NUMERO>=:p"),
                                           {{QStringLiteral("p"), parPrimer}});
        const int candidat = maxim.isNull() ? parPrimer : Enter(maxim) + 1;
        if (candidat <= NumeroMaximPreclient)
            return candidat;
        parDesDe = parPrimer;
    }
    return PrimerLliure(parConnexio, qMax(parDesDe, parPrimer));
}

int CreaPreclientNumerat(dal::Connection& parConnexio, int parPrimer,
                         const std::function<bool(int parNumero, bool& parRepetit)>& parCrea)
{
    int candidat = ProximNumeroPreclient(parConnexio, parPrimer);
    while (candidat > 0) {
        bool repetit = false;
        if (parCrea(candidat, repetit))
            return candidat;
        if (!repetit)
            return -1;
        candidat = ProximNumeroPreclient(parConnexio, parPrimer, candidat + 1);
    }
    return 0;
}

QVariant RevisarNifRepetitPreclient(dal::Connection& parConnexio, const QString& parIDActual, const QString& parNif)
{
    bool ok = false;
    const int actual = parIDActual.trimmed().toInt(&ok);
    return PrimerValor(parConnexio,
                       QStringLiteral("SELECT C_NUMERO FROM KDPCL WHERE (C_NIF=:nif) AND (C_NUMERO<>:actual) ORDER BY C_NUMERO"),
                       {{QStringLiteral("nif"), parNif}, {QStringLiteral("actual"), ok ? actual : -1}});
}

QVariantMap UltimPressupost(dal::Connection& parConnexio, int parPreclient)
{
    dal::Query q(parConnexio, QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_FECH_DOC FROM KDLIN "
                                             "WHERE (L_CANAL = :pCANAL) AND (L_NUM_PCL=:pPRECLIENT) "
                                             "ORDER BY L_FECH_DOC DESC, L_SERIE DESC, L_NUM_DOC DESC {LIMIT(1)}"));
    q.SetParam(QStringLiteral("pCANAL"), QStringLiteral("C0"));
    q.SetParam(QStringLiteral("pPRECLIENT"), parPreclient);
    if (!q.Open())
        throw Exception(q.LastError().message);
    QVariantMap r;
    if (!q.Eof()) {
        r.insert(QStringLiteral("L_CANAL"), q.Value(0).toString().trimmed());
        r.insert(QStringLiteral("L_SERIE"), q.Value(1).toString().trimmed());
        r.insert(QStringLiteral("L_NUM_DOC"), Enter(q.Value(2)));
        r.insert(QStringLiteral("L_FECH_DOC"), q.Value(3));
    }
    q.Close();
    return r;
}

QVariantMap UltimContacte(dal::Connection& parConnexio, int parPreclient)
{
    const QVariant v = PrimerValor(parConnexio,
                                   QStringLiteral("SELECT X_FECHA_I FROM KDCRM WHERE (X_NUM_PCL=:pPRECLIENT) ORDER BY X_FECHA_I DESC"),
                                   {{QStringLiteral("pPRECLIENT"), parPreclient}});
    if (v.isNull())
        return {};
    return {{QStringLiteral("X_FECHA_I"), v}};
}

int MotiuNoEsborratPreclient(dal::Connection& parConnexio, int parNumero)
{
    struct Taula {
        const char* sql;
        int text;
    };
    static const Taula taules[] = {
        {"SELECT L_NUM_PCL FROM KDLIN WHERE L_NUM_PCL=:n", 31588},
        {"SELECT E_NUM_PCL FROM KDLNV WHERE E_NUM_PCL=:n", 31629},
        {"SELECT X_NUM_PCL FROM KDCRM WHERE X_NUM_PCL=:n", 31586},
    };
    for (const Taula& t : taules)
        if (HiHaFila(parConnexio, QString::fromLatin1(t.sql), {{QStringLiteral("n"), parNumero}}))
            return t.text;
    return 0;
}

QString TextMotiuNoEsborratPreclient(int parText)
{
    switch (parText) {
    case 31588: return QStringLiteral("No se puede borrar el pre-cliente: tiene líneas de documentos.");
    case 31629: return QStringLiteral("No se puede borrar el pre-cliente: tiene envíos.");
    case 31586: return QStringLiteral("No se puede borrar el pre-cliente: tiene contactos.");
    default: return QStringLiteral("No se puede borrar el pre-cliente.");
    }
}

QString SQLLiniesPreclient(int parPreclient, bool parMultiMagatzem)
{
    const QString magatzem =
        parMultiMagatzem ? QStringLiteral("{fn IIF(L_ALMACEN_E=0,'',L_ALMACEN_E)}") : QStringLiteral("''");
    return QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_NUM_ALB, L_FECH_DOC, L_CODIGO, L_DESCRIP, "
                          "L_CANTIDAD, L_P_UNIT, L_DTO, L_DTO_GEN, ")
           + magatzem + QStringLiteral(" AS ALMACEN FROM KDLIN WHERE L_NUM_PCL=") + QString::number(parPreclient)
           + QStringLiteral(" AND L_SERIE<>'_'");
}

tZ72Opcions OpcionsImportacioPreclients()
{
    return OpcionsImportacioTaula(TextCaptionPreclients,
                                  TextIdiomaOReserva(TextTitolImportacioPreclients, QStringLiteral("Pre-cliente")).toLower(),
                                  ColorMarcsPreclients, QStringLiteral("KDPCL"));
}
