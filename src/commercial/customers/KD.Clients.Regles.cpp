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

// The lowest free customer number from parDesDe on: parDesDe itself, else the first used number
// at or above it whose follower is free. 0 when there is none (no used number above).
int PrimerNumeroLliure(dal::Connection& parConnexio, int parDesDe)
{
    if (!HiHaFila(parConnexio, QStringLiteral("SELECT C_NUMERO FROM KDCLI WHERE C_NUMERO=:n"), {{QStringLiteral("n"), parDesDe}}))
        return parDesDe;
    const QVariant forat = PrimerValor(
        parConnexio,
        QStringLiteral("SELECT C_NUMERO+1 FROM KDCLI WHERE C_NUMERO>=:n AND NOT EXISTS "
                       "(SELECT 1 FROM KDCLI SEGUENT WHERE SEGUENT.C_NUMERO=KDCLI.C_NUMERO+1) ORDER BY C_NUMERO"),
        {{QStringLiteral("n"), parDesDe}});
    return forat.isNull() ? 0 : Enter(forat);
}

// The lowest notes of KDCLI_LLIURES (a note of 1 made with the table, the numbers freed since,
// and the number the last search found): no free number lies below the lowest. Read with the
// highest customer number and the number of notes, so that the usual case takes one statement.
// Unread when the company has no such table yet (its processes have not run again since) or
// when it is empty.
struct NotesLliures {
    bool Llegides = false;
    QVariant Maxim;         // MAX(C_NUMERO)
    int Minim = 1;          // the lowest note
    bool MinimUsat = true;  // whether a customer has the lowest note's number
    int Total = 0;          // notes in the table
    QVariantList Ids;       // those read, lowest first
};

constexpr int kNotesLlegides = 5000;
constexpr int kNotesPerSentencia = 200;

NotesLliures LlegeixNotesLliures(dal::Connection& parConnexio, int parFiles)
{
    NotesLliures notes;
    dal::Query q(parConnexio, QStringLiteral("SELECT H_ID, H_NUMERO, (SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=H_NUMERO), "
                                             "(SELECT MAX(C_NUMERO) FROM KDCLI), (SELECT COUNT(*) FROM KDCLI_LLIURES) "
                                             "FROM KDCLI_LLIURES ORDER BY H_NUMERO {LIMIT(%1)}")
                                  .arg(parFiles));
    if (!q.Open())
        return notes;
    if (q.Eof())
        return notes;
    notes.Llegides = true;
    notes.Maxim = q.Value(3);
    notes.Minim = qMax(1, Enter(q.Value(1)));
    notes.MinimUsat = Enter(q.Value(1)) < 1 || Enter(q.Value(2)) > 0;
    notes.Total = Enter(q.Value(4));
    for (; !q.Eof(); q.Next())
        notes.Ids << q.Value(0);
    q.Close();
    return notes;
}

// After a search from the lowest note found parNumero: the notes read give way to one note of
// parNumero. A note written meanwhile by another workstation was not read and stays, so a number
// freed while the search ran is still found. Only on a connection that commits each statement
// on its own, so that a note locked by another workstation's same step costs nothing but the
// step; a failed step leaves more notes, never fewer.
void RecullNotesLliures(dal::Connection& parConnexio, const NotesLliures& parNotes, int parNumero)
{
    if (!parConnexio.AutoCommit() || parConnexio.InTransaction())
        return;
    if (!parConnexio.ExecSQL(QStringLiteral("INSERT INTO KDCLI_LLIURES (H_NUMERO) VALUES (:n)"), {{QStringLiteral("n"), parNumero}}))
        return;
    for (qsizetype i = 0; i < parNotes.Ids.size(); i += kNotesPerSentencia) {
        const QVariantList tros = parNotes.Ids.mid(i, kNotesPerSentencia);
        QStringList marques;
        QVariantMap parametres;
        for (qsizetype k = 0; k < tros.size(); ++k) {
            marques << QStringLiteral(":i%1").arg(k);
            parametres.insert(QStringLiteral("i%1").arg(k), tros.at(k));
        }
        if (!parConnexio.ExecSQL(QStringLiteral("DELETE FROM KDCLI_LLIURES WHERE H_ID IN (") + marques.join(u',') + u')', parametres))
            return;
    }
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
    NotesLliures notes = LlegeixNotesLliures(parConnexio, 1);
    if (parDesDe <= 0) {
        const QVariant maxim =
            notes.Llegides ? notes.Maxim : PrimerValor(parConnexio, QStringLiteral("SELECT MAX(C_NUMERO) FROM KDCLI"));
        const int candidat = maxim.isNull() ? 1 : Enter(maxim) + 1;
        if (candidat <= parLimit)
            return candidat;
        parDesDe = 1;
    }
    // A retry past the limit looks again from the start: a number below may have been freed or
    // never used.
    if (parDesDe > parLimit)
        parDesDe = 1;
    const auto dins = [parLimit](int numero) { return numero > 0 && numero <= parLimit ? numero : 0; };
    // Every free number is at or above the lowest note: from below it, the search starts there,
    // and ends there when that number is free and the only note.
    if (!notes.Llegides || parDesDe > notes.Minim)
        return dins(PrimerNumeroLliure(parConnexio, parDesDe));
    if (!notes.MinimUsat && notes.Total <= 1)
        return dins(notes.Minim);
    // The notes that give way to the search's result are those read before it.
    notes = LlegeixNotesLliures(parConnexio, kNotesLlegides);
    if (!notes.Llegides || parDesDe > notes.Minim)
        return dins(PrimerNumeroLliure(parConnexio, parDesDe));
    const int numero = notes.MinimUsat ? PrimerNumeroLliure(parConnexio, notes.Minim) : notes.Minim;
    if (numero > 0 && (numero != notes.Minim || notes.Ids.size() > 1))
        RecullNotesLliures(parConnexio, notes, numero);
    return dins(numero);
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

bool CopiaPreusEspecials(tZ72DadesDeThread& parThread, const QString& parColumnaPart, int parOrigen, int parDesti,
                         QString* parError)
{
    // The party column is one of the two the table has: never a text from outside.
    const QString columna = parColumnaPart.compare(QLatin1String("Q_NUM_PRO"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Q_NUM_PRO")
                                : QStringLiteral("Q_NUM_CLI");
    QString camps;
    DonaLlistaCampsSenseClau(&parThread, parThread.QuinaTaulaEs(QStringLiteral("KDAPE")), camps);
    if (camps.trimmed().isEmpty())
        camps = QStringLiteral("Q_CODIGO,Q_SECCION,Q_NUM_CLI,Q_NUM_PRO,Q_GRUPO,Q_REF_PROV,Q_PRECIO,Q_DTO");
    QStringList valors;
    for (const QString& c : camps.split(u',', Qt::SkipEmptyParts))
        valors << (c.trimmed().compare(columna, Qt::CaseInsensitive) == 0 ? QStringLiteral(":VALOR") : c.trimmed());
    dal::Connection& connexio = parThread.ConnexioEmpresa();
    dal::Transaction t(connexio);
    const bool ok = connexio.ExecSQL(QStringLiteral("INSERT INTO KDAPE(") + camps + QStringLiteral(") SELECT ")
                                         + valors.join(u',') + QStringLiteral(" FROM KDAPE WHERE (") + columna
                                         + QStringLiteral("=:ORIGEN)"),
                                     {{QStringLiteral("VALOR"), parDesti}, {QStringLiteral("ORIGEN"), parOrigen}}, &t)
                    && t.Commit();
    if (!ok) {
        if (parError)
            *parError = connexio.LastError().message;
        t.Rollback();
    }
    return ok;
}

bool CopiaPreusEspecialsClient(tZ72DadesDeThread& parThread, int parOrigen, int parDesti, QString* parError)
{
    return CopiaPreusEspecials(parThread, QStringLiteral("Q_NUM_CLI"), parOrigen, parDesti, parError);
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
