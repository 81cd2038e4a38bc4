/*
 * Sends the queued SPOOLER rows as e-mail from one worker thread, while the processor object keeps
 * the waiting ids in two in-memory lists. Ids enter through Encua, directly or from
 * LliuraCorreuPendent, and the worker fetches them one by one with a blocking call into the
 * processor's thread, so the lists need no lock. A row goes from state 'A' to '@' when claimed,
 * then to 'S' when sent or 'O' otherwise. The worker ends when it gets no id, and a later Encua
 * replaces the finished thread with a new one.
 */
#include "Z72.Correu.ProcessadorSpooler.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {
QPointer<tZ72CorrespondenciaProcessadorSpooler>& ProcessadorGlobal()
{
    // A QPointer turns null when the processor is destroyed, so Processador can then create
    // another instead of returning a dangling pointer.
    static QPointer<tZ72CorrespondenciaProcessadorSpooler> p;
    return p;
}
}  // namespace

// Claims a row for this program: the condition on S_ESTADO='A' sits in the UPDATE itself, so when
// two programs try the same row only one of them changes it. Returns 1 when claimed, 0 when the
// row was no longer 'A', and -1 when the statement or the commit failed, which Marca takes as a
// reason to try again.
int ReclamaFilaSpooler(dal::Connection& parConnexio, int parID, const QString& parDiaHora)
{
    dal::Query q(parConnexio, QStringLiteral("UPDATE SPOOLER SET S_ESTADO='@',S_DIAHORA=:K,S_DIAHORAO=:K "
                                             "WHERE S_ID=:ID AND S_ESTADO='A'"));
    q.SetParam(QStringLiteral("K"), parDiaHora);
    q.SetParam(QStringLiteral("ID"), parID);
    if (!q.Exec()) {
        parConnexio.Rollback();
        return -1;
    }
    const qint64 files = q.RowsAffected();
    if (!parConnexio.Commit())
        return -1;
    return files > 0 ? 1 : 0;
}

// Writes the final state without testing the current one, since the caller has already claimed the
// row. S_DIAHORAO is worked out again because it depends on the state as well as the time. Returns
// 0 when the row no longer exists and -1 on a database failure.
int EscriuResultatSpooler(dal::Connection& parConnexio, int parID, const QString& parEstat, const QString& parDiaHora)
{
    dal::Query q(parConnexio,
                 QStringLiteral("UPDATE SPOOLER SET S_ESTADO=:E,S_DIAHORA=:K,S_DIAHORAO=:O WHERE S_ID=:ID"));
    q.SetParam(QStringLiteral("E"), parEstat);
    q.SetParam(QStringLiteral("K"), parDiaHora);
    q.SetParam(QStringLiteral("O"), CalculaValorS_DIAHORAO(parDiaHora, parEstat));
    q.SetParam(QStringLiteral("ID"), parID);
    if (!q.Exec()) {
        parConnexio.Rollback();
        return -1;
    }
    const qint64 files = q.RowsAffected();
    if (!parConnexio.Commit())
        return -1;
    return files > 0 ? 1 : 0;
}

// Reads the stored secret and decrypts it with associated data made from the same trimmed user
// code and the column name, so both must match those used when it was encrypted. The inner block
// destroys the query before the commit.
QString ClauSMTPUsuari(dal::Connection& parConnexioComu, const QString& parCodiUsuari)
{
    QString desada;
    {
        dal::Query q(parConnexioComu, QStringLiteral("SELECT U_SMTP_C FROM USUARIOS WHERE U_CODIGO=:C"));
        q.SetParam(QStringLiteral("C"), parCodiUsuari.trimmed());
        if (q.Open() && !q.Eof())
            desada = q.Value(0).toString().trimmed();
    }
    parConnexioComu.Commit();
    return DesxifraSecret(desada, DadesAssociadesSecretUsuari(parCodiUsuari.trimmed(), QStringLiteral("U_SMTP_C")));
}

// ---- The thread ----

tThreadEnvio::tThreadEnvio(tZ72CorrespondenciaProcessadorSpooler* parProcessador)
    : fProcessador(parProcessador),
      fNomPrograma(ExisteixGLOB() ? GLOB().Programa() : QString())
{
}

tThreadEnvio::~tThreadEnvio() = default;

// The flag is raised before the lock is taken, and PosaEnviador tests it under the same lock. A
// sender installed earlier is therefore stopped here, and one installed later is stopped there;
// none slips between the two.
void tThreadEnvio::AturaTransferenciaAra()
{
    AturaTransferencia = true;
    const QMutexLocker bloqueig(&fMutexEnviador);
    if (fEnviadorActual)
        fEnviadorActual->Atura();
}

// Replaces the worker's sender and the raw pointer other threads use to stop it. Both change under
// the mutex, because the move destroys the old sender and AturaTransferenciaAra could otherwise
// call into a deleted object. A null parNou just discards the current one.
void tThreadEnvio::PosaEnviador(std::unique_ptr<tZ72ProcessadorEnvio>& parEnviador,
                                std::unique_ptr<tZ72ProcessadorEnvio> parNou)
{
    const QMutexLocker bloqueig(&fMutexEnviador);
    parEnviador = std::move(parNou);
    fEnviadorActual = parEnviador.get();
    if (fEnviadorActual && AturaTransferencia)
        fEnviadorActual->Atura();
}

// Repeats a database write while it returns a negative value; 0 and 1 are answers and end the loop
// at once. With IntentsMarca at 3 there are up to three tries and two pauses, none after the last;
// a setting of 0 still gives one try.
int tThreadEnvio::Marca(const std::function<int()>& parMarca)
{
    const int intents = qMax(1, fProcessador->IntentsMarca);
    for (int i = 0; i < intents; ++i) {
        const int r = parMarca();
        if (r >= 0)
            return r;
        if (i + 1 < intents)
            QThread::msleep(ulong(qMax(0, fProcessador->MsEsperaMarca)));
    }
    return -1;
}

void tThreadEnvio::run()
{
    std::unique_ptr<tZ72ProcessadorEnvio> enviador;
    tZ72SMTPCfg compte;
    tZ72CorrespondenciaProcessadorSpooler* p = fProcessador;
    for (;;) {
        int id = -1;
        // The call blocks until the processor's thread has run the lambda, which is why it may
        // write to the local id by reference. That thread must keep handling events, or the worker
        // waits here.
        QMetaObject::invokeMethod(
            p, [p, this, &id] { id = p->SyncAgafaValorLlistaThreadPrincipal(this); },
            Qt::BlockingQueuedConnection);
        if (id < 0)
            break;
        if (!DadesThread) {
            IDaProcessar = -1;
            break;
        }
        tZ72DadesDeThread& ctx = *DadesThread;
        if (!ctx.ConnexioCorrespondencia().Connected() && !ctx.ObraBDCorrespondencia())
            break;  // the number waits for the next hand-over
        // A row that is missing or no longer 'A' is dropped here without attempting an update.
        // This is only a first filter: the claim below decides, as the state can change in
        // between.
        QString estat;
        {
            dal::Query q(ctx.ConnexioCorrespondencia(), QStringLiteral("SELECT S_ESTADO FROM SPOOLER WHERE S_ID=:ID"));
            q.SetParam(QStringLiteral("ID"), id);
            if (q.Open() && !q.Eof())
                estat = q.Value(0).toString().trimmed();
        }
        ctx.ConnexioCorrespondencia().Commit();
        if (estat != QLatin1String("A"))
            continue;
        const QString inici = DonaDiaHoraEnvio(QDateTime::currentDateTime());
        const int reclamada = Marca([&] { return ReclamaFilaSpooler(ctx.ConnexioCorrespondencia(), id, inici); });
        if (reclamada < 0)
            break;  // the data server does not answer: the rows keep their state
        if (reclamada == 0)
            continue;  // taken by another program, or cancelled meanwhile
        QMetaObject::invokeMethod(p, &tZ72CorrespondenciaProcessadorSpooler::CuaCanviada, Qt::QueuedConnection);
        EnviaFila(id, enviador, compte);
        QMetaObject::invokeMethod(p, &tZ72CorrespondenciaProcessadorSpooler::CuaCanviada, Qt::QueuedConnection);
    }
    // The sender is discarded through PosaEnviador so that a stop request arriving now finds a
    // null pointer rather than a local object about to vanish.
    PosaEnviador(enviador, nullptr);
    IDaProcessar = -1;
    DadesThread.reset();
    QMetaObject::invokeMethod(p, &tZ72CorrespondenciaProcessadorSpooler::CuaCanviada, Qt::QueuedConnection);
}

void tThreadEnvio::EnviaFila(int parID, std::unique_ptr<tZ72ProcessadorEnvio>& parEnviador, tZ72SMTPCfg& parCompte)
{
    tZ72DadesDeThread& ctx = *DadesThread;
    // The result starts as "O" and becomes "S" only after a successful send, so a row that has
    // vanished, a message that cannot be decoded or a caught exception all end as "O".
    QString resultat = QStringLiteral("O");
    try {
        QString servidor, usuari, remitent, codiUsuari, assumpte, adreca;
        QByteArray arxiu;
        bool hiEs = false;
        {
            dal::Query q(ctx.ConnexioCorrespondencia(), QStringLiteral("SELECT * FROM SPOOLER WHERE S_ID=:ID"));
            q.SetParam(QStringLiteral("ID"), parID);
            if (q.Open() && !q.Eof()) {
                hiEs = true;
                servidor = q.Value(QStringLiteral("S_SMTP_S")).toString().trimmed();
                usuari = q.Value(QStringLiteral("S_SMTP_U")).toString().trimmed();
                remitent = q.Value(QStringLiteral("S_E_MAIL")).toString().trimmed();
                codiUsuari = q.Value(QStringLiteral("S_CODUSU")).toString().trimmed();
                assumpte = q.Value(QStringLiteral("S_ASUNTO")).toString().trimmed();
                adreca = q.Value(QStringLiteral("S_DADDR")).toString().trimmed();
                arxiu = q.Value(QStringLiteral("S_MENSAJE")).toByteArray();
            }
        }
        ctx.ConnexioCorrespondencia().Commit();
        if (hiEs) {
            // The password never travels in the row: it is read from the user's settings now.
            if (!ctx.ConnexioComu().Connected())
                ctx.ObraBDComu();
            const QString clau =
                ctx.ConnexioComu().Connected() ? ClauSMTPUsuari(ctx.ConnexioComu(), codiUsuari) : QString();
            const tZ72SMTPCfg cfg{servidor, usuari, clau, remitent};
            // Consecutive rows with the same server, user, password and sender address share one
            // sender. If any of the four differs, for example a password changed between two rows,
            // a new sender is built.
            if (!parEnviador || !(cfg == parCompte)) {
                PosaEnviador(parEnviador, std::make_unique<tZ72ProcessadorEnvio>(fNomPrograma));
                // The sender keeps a pointer to the thread's own flag, which outlives it because
                // run discards the sender before ending.
                parEnviador->SetSenyalAtura(&AturaTransferencia);
                parEnviador->fTempsConnexioMs = fProcessador->TempsConnexioMs;
                parCompte = cfg;
            }
            tZ72LlistaAdjunts adjunts;
            QByteArray missatge;
            QString error;
            if (!DecodificaZIPEnvio(arxiu, &adjunts, missatge, &error)) {
                EscriuLogSMTP(QStringLiteral("Error Envío Spooler: ") + error);
            } else {
                // A first attachment of one RTF file travels as PDF.
                if (adjunts.Count() > 0) {
                    // This is a working copy, so the new name takes effect only through SetAdjunt.
                    // When the conversion fails that call is skipped and the attachment keeps its
                    // .rtf name.
                    tZ72Adjunt primer = adjunts.GetAdjunt(0);
                    if (primer.FitxersAdjunts.size() == 1 &&
                        primer.FitxersAdjunts[0].NomOutlook.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
                        tZ72FitxerAdjunt& f = primer.FitxersAdjunts[0];
                        if (ConverteixRTFaPDF(f.NomDisc, f.NomDisc)) {
                            // The last four characters are replaced whatever their case:
                            // "Carta.RTF" has 9, so 5 are kept and the result is "Carta.pdf".
                            f.NomOutlook = f.NomOutlook.left(f.NomOutlook.size() - 4) + QStringLiteral(".pdf");
                            adjunts.SetAdjunt(0, primer);
                        }
                    }
                }
                QString motiu;
                const tZ72ResultatEnvio r =
                    parEnviador->PeticioEnvio(parCompte, assumpte, missatge, &adjunts, teEMail, adreca, &motiu);
                if (r == tZ72ResultatEnvio_OK)
                    resultat = QStringLiteral("S");
                else
                    PosaEnviador(parEnviador, nullptr);  // a failed connection is not kept
            }
        }
    } catch (const std::exception& e) {
        EscriuLogSMTP(QStringLiteral("Error Envío Spooler: ") + QString::fromUtf8(e.what()));
    }
    const QString final = DonaDiaHoraEnvio(QDateTime::currentDateTime());
    Marca([&] { return EscriuResultatSpooler(ctx.ConnexioCorrespondencia(), parID, resultat, final); });
}

// ---- The processor ----

tZ72CorrespondenciaProcessadorSpooler::tZ72CorrespondenciaProcessadorSpooler(QObject* parOwner)
    : QObject(parOwner)
{
    // The first processor created becomes the shared one; further instances work on their own
    // without replacing it.
    if (!ProcessadorGlobal())
        ProcessadorGlobal() = this;
}

tZ72CorrespondenciaProcessadorSpooler::~tZ72CorrespondenciaProcessadorSpooler()
{
    Atura();
    AbandonaEnviament(30000);
    // Deleted only once finished, because destroying a QThread that is still running aborts the
    // program.
    if (Thread && Thread->isFinished())
        delete Thread.data();
}

// Returns the shared processor, creating it on request. The main window owns it, or the
// application object when there is no window, so it is destroyed with its owner.
tZ72CorrespondenciaProcessadorSpooler* tZ72CorrespondenciaProcessadorSpooler::Processador(bool parCrea)
{
    if (!ProcessadorGlobal() && parCrea) {
        QObject* owner = ExisteixGLOB() && GLOB().FinestraPrincipal() ? GLOB().FinestraPrincipal()
                                                                      : QCoreApplication::instance();
        ProcessadorGlobal() = new tZ72CorrespondenciaProcessadorSpooler(owner);
    }
    return ProcessadorGlobal();
}

void tZ72CorrespondenciaProcessadorSpooler::ProcessaEnviamentSpooler(int parID_Enviament, bool parEnSerie)
{
    if (auto* p = Processador())
        p->Encua(parID_Enviament, parEnSerie);
}

// A context set explicitly wins over the program's main one. The result is null when neither
// exists, and callers check for that.
tZ72DadesDeThread* tZ72CorrespondenciaProcessadorSpooler::Origen() const
{
    if (ContextOrigen)
        return ContextOrigen;
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Duplicates are looked for only in the chosen list. An id queued again after it was taken does no
// harm, as run skips rows that are no longer 'A'.
void tZ72CorrespondenciaProcessadorSpooler::Encua(int parID, bool parEnSerie)
{
    QStringList& llista = parEnSerie ? LlistaIDPendentsEnvioEnSerie : LlistaIDPendents;
    const QString text = QString::number(parID);
    if (llista.contains(text))
        return;
    llista.append(text);
    if (Thread && Thread->isFinished()) {
        delete Thread.data();
        Thread = nullptr;
    }
    if (!Thread) {
        Thread = new tThreadEnvio(this);
        Thread->start();
    }
}

bool tZ72CorrespondenciaProcessadorSpooler::Enviant() const { return Thread && Thread->IDaProcessar != -1; }

// Runs in the processor's thread on behalf of the waiting worker. Single messages go before serial
// ones: with 5 and 6 in the serial list, a single 9 queued while 5 is being sent goes out before
// 6.
int tZ72CorrespondenciaProcessadorSpooler::SyncAgafaValorLlistaThreadPrincipal(tThreadEnvio* parThread)
{
    parThread->IDaProcessar = -1;
    // Only the lists are emptied; the rows stay 'A' in SPOOLER, where LliuraCorreuPendent can find
    // them again.
    if (NoProcessarMesEMails) {
        LlistaIDPendents.clear();
        LlistaIDPendentsEnvioEnSerie.clear();
    }
    MostraIconoEnviant(!LlistaIDPendents.isEmpty() || !LlistaIDPendentsEnvioEnSerie.isEmpty());
    QStringList* llista = !LlistaIDPendents.isEmpty() ? &LlistaIDPendents
                          : !LlistaIDPendentsEnvioEnSerie.isEmpty() ? &LlistaIDPendentsEnvioEnSerie
                                                                   : nullptr;
    if (!llista)
        return -1;
    const int id = TextAEnter(llista->takeFirst());
    parThread->IDaProcessar = id;
    // The worker gets its own context once per thread, copied here because the origin is used from
    // this side and not from the worker.
    if (!parThread->DadesThread) {
        tZ72DadesDeThread* origen = Origen();
        if (origen) {
            parThread->DadesThread = std::make_unique<tZ72DadesDeThread>(origen->Identitat());
            parThread->DadesThread->CopiaIdentitat(*origen);
            parThread->DadesThread->InicialitzaDefinicioTaules(QString(), true);
        }
    }
    return id;
}

// Asks the worker to stop and waits up to parMsMaxim milliseconds; true means no thread is running
// any more.
bool tZ72CorrespondenciaProcessadorSpooler::AbandonaEnviament(int parMsMaxim)
{
    if (!Thread)
        return true;
    Atura();
    Thread->AturaTransferenciaAra();
    QElapsedTimer t;
    t.start();
    while (!Thread->isFinished() && t.elapsed() < parMsMaxim) {
        // Events must be handled while waiting: the worker may be blocked in its call for the next
        // id, which only this loop can answer.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Thread->wait(20);
    }
    MostraIconoEnviant(false);
    return Thread->isFinished();
}

void tZ72CorrespondenciaProcessadorSpooler::MostraIconoEnviant(bool parMostra)
{
    if (fIconaVisible == parMostra)
        return;
    fIconaVisible = parMostra;
    emit IconaEnviantCanviada(parMostra);
}

// Queues the current user's rows that are due and returns the time keys of those still to come. An
// empty key, or one equal to now, counts as due.
QStringList tZ72CorrespondenciaProcessadorSpooler::LliuraCorreuPendent(const QDateTime& parAra)
{
    QStringList perMesTard;
    tZ72DadesDeThread* ctx = Origen();
    if (!ctx || ctx->LUsuari().trimmed().isEmpty())
        return perMesTard;
    if (!ctx->ConnexioCorrespondencia().Connected() && !ctx->ObraBDCorrespondencia())
        return perMesTard;
    const QString ara = DonaDiaHoraEnvio(parAra);
    QList<std::pair<int, bool>> deguts;
    {
        dal::Query q(ctx->ConnexioCorrespondencia(),
                     QStringLiteral("SELECT S_ID,S_SERIE,S_DIAHORA FROM SPOOLER WHERE (S_ESTADO='A') AND "
                                    "(S_CODUSU=:P1) ORDER BY S_SERIE,S_DIAHORAO"));
        q.SetParam(QStringLiteral("P1"), ctx->LUsuari().trimmed());
        if (q.Open()) {
            for (; !q.Eof(); q.Next()) {
                const QString diaHora = q.Value(2).toString().trimmed();
                // The keys are compared as text, which relies on both having the same format and
                // sorting in time order.
                if (!diaHora.isEmpty() && diaHora > ara)
                    perMesTard << diaHora;
                else
                    deguts.append({q.Value(0).toInt(), q.Value(1).toString().trimmed() == QLatin1String("S")});
            }
        }
    }
    ctx->ConnexioCorrespondencia().Commit();
    // Queuing waits until the query is closed and committed, since Encua may start the worker
    // straight away.
    for (const auto& [id, serie] : std::as_const(deguts))
        Encua(id, serie);
    return perMesTard;
}
