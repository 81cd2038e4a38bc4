/*
 * Serves the screen and the printed list that show the state of the mail queue: it builds the SQL
 * filters, turns state letters, time keys and marked subjects into texts and colours, and resends,
 * cancels or deletes rows. What a user may see or delete comes from one reach value, which a
 * single helper turns into an SQL condition with bound parameters. Resending and cancelling check
 * the state again inside the UPDATE, because a row may have changed since it was shown. Texts come
 * from the language table, with a Spanish fallback.
 */
#include "Z72.Operacions.Correspondencia.Estat_B.h"

#include "Z72.Util.Hooks.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DataStatements.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Opcions.h"

namespace {

QString T(int parId, const char* parReserva) { return TextCorrespondencia(parId, QString::fromUtf8(parReserva)); }

// The marker kind (0..6) a subject begins with, -1 for none.
int TipusMarca(const QString& parAssumpte)
{
    // Markers are compared on the first six characters, and Resta cuts off the same six; the two
    // lengths must stay equal.
    const QString inici = parAssumpte.left(6);
    for (int k = 0; k <= 6; ++k)
        if (inici == DonaMarcaAssumpteCorreu(k))
            return k;
    return -1;
}

QString Resta(const QString& parAssumpte) { return parAssumpte.mid(6, 1000).trimmed(); }

// Red goes in the lowest byte: RGB(128, 64, 0) gives 0x004080.
constexpr TColor RGB(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

}  // namespace

QString TextCorrespondencia(int parId, const QString& parReserva)
{
    // An empty answer, or the id itself written as digits, counts as no text and gives the
    // fallback.
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? parReserva : t;
}

namespace {

// The condition of the user's reach, its parameters added to parParametres.
QString CondicioAbast(const tZ72AbastEnviaments& parAbast, QVariantMap& parParametres)
{
    // Tested first, so this flag wins when both are set: no condition at all, the whole queue.
    if (parAbast.SupervisorReal)
        return QString();
    if (parAbast.Supervisor) {
        parParametres.insert(QStringLiteral("ABAST_EMP"), parAbast.Empresa.trimmed());
        return QStringLiteral(" AND (S_EMPRESA=:ABAST_EMP)");
    }
    // The answer begins with " AND", so it can only follow another condition. An empty user is
    // still bound and compared, and does not widen the reach.
    parParametres.insert(QStringLiteral("ABAST_USU"), parAbast.Usuari.trimmed());
    return QStringLiteral(" AND (S_CODUSU=:ABAST_USU)");
}

}  // namespace

tZ72AbastEnviaments AbastEnviamentsUsuari(const tZ72DadesDeThread* parContext)
{
    tZ72AbastEnviaments a;
    // Without the global object the default reach is answered.
    if (!ExisteixGLOB())
        return a;
    // A null context falls back to that of the main thread; if there is none either, user and
    // company keep their defaults.
    const tZ72DadesDeThread* ctx = parContext ? parContext : GLOB().ThreadPrincipal.get();
    a.Supervisor = GLOB().EsSupervisor();
    a.SupervisorReal = GLOB().EsSupervisorReal();
    if (ctx) {
        a.Usuari = ctx->LUsuari();
        a.Empresa = ctx->NumEmpresa();
    }
    return a;
}

tZ72FiltreEstat FiltreReixaEstat(bool parEnSerie, const tZ72AbastEnviaments& parAbast)
{
    tZ72FiltreEstat f;
    f.Filtre = parEnSerie ? QStringLiteral("(S_SERIE='S')") : QStringLiteral("(S_SERIE<>'S')");
    f.Filtre += CondicioAbast(parAbast, f.Parametres);
    return f;
}

std::optional<QString> SerieEnviamentsAtencio(dal::Connection& parConnexio, const tZ72AbastEnviaments& parAbast)
{
    // The lowest series among the user's sendings in a state to look at: for each such state, its
    // series in order through the state and series index (few series; one row read for each), the
    // first that holds one of the user's sendings. Never a count or a grouping of the queue.
    QVariantMap abast;
    const QString condicio = CondicioAbast(parAbast, abast);
    const QString primera = QStringLiteral("SELECT S_SERIE FROM SPOOLER WHERE (S_ESTADO=:ESTAT) AND (S_SERIE IS NOT NULL) "
                                           "ORDER BY S_ESTADO, S_SERIE {LIMIT(1)}");
    // A sending without a series reads as an empty one, lower than any.
    const QString senseSerie = QStringLiteral("SELECT S_ID FROM SPOOLER WHERE (S_ESTADO=:ESTAT) AND (S_SERIE IS NULL)") +
                               condicio + QStringLiteral(" {LIMIT(1)}");
    // Jumps to the next higher series, so the walk costs one row per series however many sendings
    // each one holds.
    const QString seguent = QStringLiteral("SELECT S_SERIE FROM SPOOLER WHERE (S_ESTADO=:ESTAT) AND (S_SERIE>:SERIE) "
                                           "ORDER BY S_ESTADO, S_SERIE {LIMIT(1)}");
    const QString teUna = QStringLiteral("SELECT S_ID FROM SPOOLER WHERE (S_ESTADO=:ESTAT) AND (S_SERIE=:SERIE)") +
                          condicio + QStringLiteral(" {LIMIT(1)}");
    const auto llegeix = [&](const QString& parSQL, const QVariantMap& parParametres, QVariant& parValor) {
        dal::StatementReuse reutilitza(parConnexio);
        dal::Query q(parConnexio, parSQL);
        for (auto i = parParametres.cbegin(); i != parParametres.cend(); ++i)
            q.SetParam(i.key(), i.value());
        // A failed query and an empty result both answer false, so an error here reads as "no such
        // row".
        if (!q.Open() || q.Eof())
            return false;
        parValor = q.Value(0);
        return true;
    };
    std::optional<QString> r;
    for (const char* estat : {"M", "N", "O"}) {
        QVariantMap p{{QStringLiteral("ESTAT"), QString::fromLatin1(estat)}};
        {
            QVariantMap d = p;
            for (auto i = abast.cbegin(); i != abast.cend(); ++i)
                d.insert(i.key(), i.value());
            QVariant id;
            if (llegeix(senseSerie, d, id)) {
                // Nothing is lower than the empty series, so the search ends here for all the
                // states.
                r = QString();
                break;
            }
        }
        QVariant serie;
        for (bool hi = llegeix(primera, p, serie); hi && !serie.isNull();) {
            const QString s = serie.toString().trimmed();
            // Series come in ascending order, so nothing later in this state can beat r. If "M"
            // gave "B", state "N" still tries "A" but stops on reaching "B".
            if (r && *r <= s)
                break;  // an earlier state gave a series as low
            QVariantMap c = p;
            // Bound as read, not trimmed, so that the comparisons in SQL meet the stored value.
            c.insert(QStringLiteral("SERIE"), serie);
            QVariantMap d = c;
            for (auto i = abast.cbegin(); i != abast.cend(); ++i)
                d.insert(i.key(), i.value());
            QVariant id;
            // With an unlimited reach any row of the series will do, which saves the second query.
            if (condicio.isEmpty() || llegeix(teUna, d, id)) {
                r = s;
                break;
            }
            hi = llegeix(seguent, c, serie);
        }
    }
    // Ends the transaction that the reads may have opened on a connection that does not commit by
    // itself.
    if (!parConnexio.AutoCommit())
        parConnexio.Commit();
    // No value means nothing to look at; an empty string means a sending without a series.
    return r;
}

TColor DonaColorSegonsEstat(const QString& parEstat, TColor parInactiuFons)
{
    const QString e = parEstat.trimmed();
    if (e == QLatin1String("@") || e == QLatin1String("A"))
        return DonaColorClar(parInactiuFons);
    if (e == QLatin1String("S"))
        return DonaColorClar(RGB(5, 122, 5));
    if (e == QLatin1String("O") || e == QLatin1String("N") || e == QLatin1String("M"))
        return DonaColorClar(RGB(234, 0, 0));
    if (e == QLatin1String("Z"))
        return DonaColorClar(RGB(128, 64, 0));
    // An unknown state gives plain white, without the lightening applied to the others.
    return RGB(255, 255, 255);
}

int TextIdEstatReixa(const QString& parEstat)
{
    // The grid has its own ids, apart from those of TextIdEstatSpooler: "S" is 934 here and 1362
    // there. The switch in TextEstatReixa depends on these numbers.
    static const QHash<QString, int> ids{{QStringLiteral("@"), 937}, {QStringLiteral("A"), 936},
                                         {QStringLiteral("S"), 934}, {QStringLiteral("O"), 935},
                                         {QStringLiteral("N"), 958}, {QStringLiteral("M"), 957},
                                         {QStringLiteral("Z"), 933}};
    return ids.value(parEstat.trimmed(), 0);
}

QString TextEstatReixa(const QString& parEstat)
{
    switch (TextIdEstatReixa(parEstat)) {
    case 937: return T(937, "Enviando");
    case 936: return T(936, "Pendiente");
    case 934: return T(934, "Enviado");
    case 935: return T(935, "Error");
    case 958: return T(958, "No contesta");
    case 957: return T(957, "Comunica");
    case 933: return T(933, "Cancelado");
    // An unknown state is shown as it came.
    default: return parEstat;
    }
}

QString TextDiaHoraReixa(const QString& parDiaHora)
{
    const QString d = parDiaHora.trimmed();
    // Empty text, zeros and anything that is not a number all read as 0, and so as no date.
    if (d.toLongLong() == 0)
        return T(1367, "Sin fecha");
    // "20240131120000" is shown as "31/01/24 12:00:00".
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.mid(2, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2) + u':' +
           d.mid(12, 2);
}

QString AssumpteMostrat(const QString& parAssumpte)
{
    // Both tables are indexed by the marker kind, so they need one entry for each of 0 to 6, in
    // that order.
    static const int ids[] = {3320, 3340, 3341, 3342, 3343, 3321, 3339};
    static const char* reserves[] = {"Copia de seguridad", "Copia de seguridad de imágenes",
                                     "Copia de seguridad de textos", "Copia de seguridad de informes",
                                     "Copia de seguridad de terminales", "Comunicaciones", "Contabilización"};
    const int k = TipusMarca(parAssumpte);
    if (k < 0)
        return parAssumpte;
    const QString t = T(ids[k], reserves[k]);
    // Kind 2 shows its text alone; the others add what follows the marker.
    return k == 2 ? t : t + u' ' + Resta(parAssumpte);
}

tZ72MarcaReutilitzada ReconeixMarcaAssumpte(const QString& parAssumpte)
{
    tZ72MarcaReutilitzada m;
    // A subject without a marker goes back unchanged.
    m.Assumpte = parAssumpte;
    const int k = TipusMarca(parAssumpte);
    if (k < 0)
        return m;
    m.Marca = true;
    // Kinds 0 and 5 keep the words after the marker; the others replace the subject with a fixed
    // text.
    switch (k) {
    case 0: m.Tipus = teaCopiaSeguretat; m.Assumpte = Resta(parAssumpte); break;
    case 1: m.Tipus = teaCopiaSeguretat_Imatges; m.Assumpte = T(3340, "Copia de seguridad de imágenes"); break;
    case 2: m.Tipus = teaCopiaSeguretat_Textos; m.Assumpte = T(3341, "Copia de seguridad de textos"); break;
    case 3: m.Tipus = teaCopiaSeguretat_Informes; m.Assumpte = T(3342, "Copia de seguridad de informes"); break;
    case 4: m.Tipus = teaCopiaSeguretat_Terminals; m.Assumpte = T(3343, "Copia de seguridad de terminales"); break;
    case 5: m.Tipus = teaComunicacions; m.Assumpte = Resta(parAssumpte); break;
    default: m.Tipus = teaComptabilitzacio; m.Assumpte = T(3339, "Contabilización"); break;
    }
    return m;
}

// Must agree with the WHERE of ReenviaFilaSpooler, which has the last word; an empty state cannot
// be resent.
bool PotReenviarEstat(const QString& parEstat)
{
    const QString e = parEstat.trimmed();
    return !e.isEmpty() && e != QLatin1String("@") && e != QLatin1String("A");
}

// Pairs in the same way with CancellaFilaSpooler. A row being sent ("@") can be cancelled.
bool PotCancellarEstat(const QString& parEstat)
{
    const QString e = parEstat.trimmed();
    return !e.isEmpty() && e != QLatin1String("S") && e != QLatin1String("Z");
}

tZ72CompteEnviament CompteEnviamentUsuari(tZ72DadesDeThread& parContext)
{
    const auto text = [&](const char* camp) {
        // A null value becomes empty text, and the rest is trimmed and cut to 60 characters.
        const QVariant v = parContext.ValorUSU(QString::fromLatin1(camp));
        return v.isNull() ? QString() : v.toString().trimmed().left(60);
    };
    return {parContext.LUsuari().trimmed().left(10), text("U_SMTP_S"), text("U_SMTP_U"), text("U_E_MAIL")};
}

int ReenviaFilaSpooler(dal::Connection& parConnexio, int parID, const tZ72CompteEnviament& parCompte)
{
    // One statement: state, keys, account, sender address and user change together or not at all.
    const bool ok = parConnexio.ExecSQL(
        QStringLiteral("UPDATE SPOOLER SET S_ESTADO='A',S_DIAHORA='',S_DIAHORAO='',S_SMTP_S=:S,S_SMTP_U=:U,"
                       "S_SMTP_C='',S_E_MAIL=:E,S_CODUSU=:CU WHERE (S_ID=:ID) AND (S_ESTADO<>'A') AND (S_ESTADO<>'@')"),
        {{QStringLiteral("S"), parCompte.Servidor},
         {QStringLiteral("U"), parCompte.Compte},
         {QStringLiteral("E"), parCompte.Remitent},
         {QStringLiteral("CU"), parCompte.CodiUsuari},
         {QStringLiteral("ID"), parID}});
    if (!ok)
        return -1;
    // Read before the commit, so that it is the count of the UPDATE. The answer is 1 when the row
    // changed, 0 when it is gone or already waiting or being sent, and -1 when the statement or
    // the commit failed.
    const qint64 n = parConnexio.RowsAffected();
    if (parConnexio.AutoCommit() || parConnexio.Commit())
        return n > 0 ? 1 : 0;
    return -1;
}

int CancellaFilaSpooler(dal::Connection& parConnexio, int parID, const QDateTime& parMoment)
{
    // The moment of cancelling replaces the row's time, and state "Z" makes the ordering key its
    // complement, so the latest cancellations sort first.
    const QString diaHora = DonaDiaHoraEnvio(parMoment);
    const bool ok = parConnexio.ExecSQL(
        QStringLiteral("UPDATE SPOOLER SET S_ESTADO='Z',S_DIAHORA=:DH,S_DIAHORAO=:DHO WHERE (S_ID=:ID) AND "
                       "(S_ESTADO<>'S') AND (S_ESTADO<>'Z')"),
        {{QStringLiteral("DH"), diaHora},
         {QStringLiteral("DHO"), CalculaValorS_DIAHORAO(diaHora, QStringLiteral("Z"))},
         {QStringLiteral("ID"), parID}});
    if (!ok)
        return -1;
    // Same answers as ReenviaFilaSpooler; here 0 means the row is gone, already sent or already
    // cancelled.
    const qint64 n = parConnexio.RowsAffected();
    if (parConnexio.AutoCommit() || parConnexio.Commit())
        return n > 0 ? 1 : 0;
    return -1;
}

QString SeleccioLlistaEnviaments(const tZ72Opcions& parRespostes)
{
    // A missing option or the value "0" selects every state.
    if (parRespostes.fBuscaValorOpcio(QStringLiteral("Seleccion")).toString().trimmed() == QLatin1String("0") ||
        !parRespostes.ExisteixOpcio(QStringLiteral("Seleccion")))
        return QStringLiteral("(1=1)");
    static const std::pair<const char*, const char*> caixes[] = {
        {"Enviando", "@"}, {"NoContesta", "N"}, {"Enviado", "S"}, {"Pendiente", "A"},
        {"Error", "O"},    {"Comunica", "M"},   {"Cancelado", "Z"},
    };
    // A false start lets each ticked box add its own OR, and with none ticked nothing is selected.
    // "Enviado" and "Error" give "(1=2)OR (S_ESTADO='S')OR (S_ESTADO='O')". There are no outer
    // brackets, so a caller that adds an AND must put them.
    QString s = QStringLiteral("(1=2)");
    for (const auto& [nom, estat] : caixes) {
        const QVariant v = parRespostes.fBuscaValorOpcio(QString::fromLatin1(nom));
        const QString t = v.toString().trimmed().toUpper();
        // A real boolean counts by its value; any other type counts as ticked when its text is S,
        // 1 or TRUE, in either case.
        if (v.typeId() == QMetaType::Bool ? v.toBool() : (t == QLatin1String("S") || t == QLatin1String("1") ||
                                                          t == QLatin1String("TRUE")))
            s += QStringLiteral("OR (S_ESTADO='%1')").arg(QLatin1String(estat));
    }
    return s;
}

QString FuncioEstadoLlista(const QString& parEstat)
{
    // The list uses the ids of the queue, not those of the grid, and an unknown state gives empty
    // text instead of the letter.
    const int id = TextIdEstatSpooler(parEstat.trimmed());
    return id ? TextCorrespondencia(id, parEstat.trimmed()) : QString();
}

QString FuncioDiaHoraLlista(const QString& parDiaHora)
{
    const QString d = parDiaHora.trimmed();
    if (d.isEmpty())
        return T(1367, "Sin fecha");
    // Without year or seconds: "20240131120000" gives "31/01 12:00".
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u' ' + d.mid(8, 2) + u':' + d.mid(10, 2);
}

bool EsborraEnviamentsAntics(dal::Connection& parConnexio, const tZ72AbastEnviaments& parAbast, const QDate& parLimit,
                             QString* parError, qint64* parEsborrats)
{
    if (!parAbast.Supervisor && !parAbast.SupervisorReal) {
        if (parError)
            *parError = QStringLiteral("Solo un supervisor puede borrar envíos.");
        return false;
    }
    QVariantMap p;
    // Only sent and cancelled rows can go; waiting, running and failed ones stay. A supervisor is
    // held to the own company, a real one is not.
    QString sql = QStringLiteral("DELETE FROM SPOOLER WHERE ((S_ESTADO='S') OR (S_ESTADO='Z'))") + CondicioAbast(parAbast, p);
    // An invalid date means no limit: finished rows of any age are deleted.
    if (parLimit.isValid()) {
        // The time key compares as text: the sendings of the limit day itself stay.
        sql += QStringLiteral(" AND (S_DIAHORA<:LIMIT)");
        // With the limit "20240131", "20240130235959" is lower and goes, while "20240131120000" is
        // longer than its equal beginning and stays.
        p.insert(QStringLiteral("LIMIT"), FormataDataAAAAMMDD(parLimit));
    }
    bool ok = parConnexio.ExecSQL(sql, p);
    const qint64 n = ok ? parConnexio.RowsAffected() : 0;
    if (ok && !parConnexio.AutoCommit())
        ok = parConnexio.Commit();
    if (!ok) {
        // The message is taken before the rollback, which could replace the last error.
        if (parError)
            *parError = parConnexio.LastError().message;
        if (!parConnexio.AutoCommit())
            parConnexio.Rollback();
        return false;
    }
    // Written only on success; after a failure the caller's number is untouched.
    if (parEsborrats)
        *parEsborrats = n;
    return true;
}
