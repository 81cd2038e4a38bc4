#pragma once
#include "Z72.Correu.SMTP.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class tZ72DadesDeThread;
class tZ72CorrespondenciaProcessadorSpooler;
namespace dal {
class Connection;
}

// Claims a waiting row for sending: one UPDATE from "A" to "@" whose row count decides, so that
// two programs never send the same row. 1 claimed, 0 not waiting (any more), -1 the statement failed.
int ReclamaFilaSpooler(dal::Connection& parConnexio, int parID, const QString& parDiaHora);
// Writes the outcome of a row ("S" or "O") with its time and ordering keys. 1 written, 0 the row
// is gone, -1 the statement failed.
int EscriuResultatSpooler(dal::Connection& parConnexio, int parID, const QString& parEstat, const QString& parDiaHora);
// The SMTP password of a user from the user's encrypted settings (U_SMTP_C); empty when none.
QString ClauSMTPUsuari(dal::Connection& parConnexioComu, const QString& parCodiUsuari);

// Whether the outside mail/fax sending module is active: never here, so every row goes to the thread.
inline bool HiHaEnviamentExternActivat() { return false; }

// The sending thread: takes numbers from the processor one at a time, claims each row, sends it
// with one SMTP connection per account and writes "S" or "O". Its database context is its own.
class tThreadEnvio : public QThread {
    Q_OBJECT
public:
    explicit tThreadEnvio(tZ72CorrespondenciaProcessadorSpooler* parProcessador);
    ~tThreadEnvio() override;

    // The row being handled; -1 when the thread holds none.
    std::atomic<int> IDaProcessar{-1};
    // Made by the first pick-up (on the main thread), opened and freed on this thread.
    std::unique_ptr<tZ72DadesDeThread> DadesThread;
    // The transfer running now is abandoned (shutdown after the wait).
    std::atomic<bool> AturaTransferencia{false};
    // Sets it and stops the sender at once; from the main thread.
    void AturaTransferenciaAra();

protected:
    void run() override;

private:
    // Retries a mark while its statement fails, a bounded number of times.
    int Marca(const std::function<int()>& parMarca);
    void EnviaFila(int parID, std::unique_ptr<tZ72ProcessadorEnvio>& parEnviador, tZ72SMTPCfg& parCompte);
    // The sender in use, reached by AturaTransferenciaAra from the main thread.
    void PosaEnviador(std::unique_ptr<tZ72ProcessadorEnvio>& parEnviador, std::unique_ptr<tZ72ProcessadorEnvio> parNou);
    tZ72CorrespondenciaProcessadorSpooler* fProcessador;
    QString fNomPrograma;
    QMutex fMutexEnviador;
    tZ72ProcessadorEnvio* fEnviadorActual = nullptr;
};

// The mail-queue processor of the program: two lists of sending numbers (single sendings before
// rows of serial mailings), the sending thread, and the "sending mail" indicator. Everything here
// runs on the main thread; the thread takes numbers through a blocking call.
class tZ72CorrespondenciaProcessadorSpooler : public QObject {
    Q_OBJECT
public:
    explicit tZ72CorrespondenciaProcessadorSpooler(QObject* parOwner);
    ~tZ72CorrespondenciaProcessadorSpooler() override;

    // The processor of the run, made on first use (owned by the main window, or by the
    // application when there is none).
    static tZ72CorrespondenciaProcessadorSpooler* Processador(bool parCrea = true);
    // Hands a row to the thread.
    static void ProcessaEnviamentSpooler(int parID_Enviament, bool parEnSerie);
    // The outside mail/fax module is never active here.
    static bool HiHaKervoltaActivat() { return false; }

    void Encua(int parID, bool parEnSerie);
    // The thread holds a row now.
    bool Enviant() const;
    // Stop request: the thread takes no more numbers.
    void Atura() { NoProcessarMesEMails = true; }
    // After the wait of the close: the transfer still running is abandoned (its row ends "O"), and
    // the thread is awaited at most parMsMaxim, processing events meanwhile.
    bool AbandonaEnviament(int parMsMaxim);

    // Reads the waiting rows of the logged-in user: those due at parAra go to the thread (the
    // correspondence database is opened when it is closed); the send times of the others are
    // returned in the queue's order.
    QStringList LliuraCorreuPendent(const QDateTime& parAra);
    // Told the send time (yyyymmddhhnnss) of a mailing just queued; the main window sets it to arm
    // its pending-mail timer.
    static inline std::function<void(const QString& parDiaHora)> OnCorreuPendent;

    // The pick-up, on the main thread: the next number, or -1.
    int SyncAgafaValorLlistaThreadPrincipal(tThreadEnvio* parThread);

    bool IconaVisible() const { return fIconaVisible; }
    void MostraIconoEnviant(bool parMostra);

    bool NoProcessarMesEMails = false;
    QStringList LlistaIDPendents;
    QStringList LlistaIDPendentsEnvioEnSerie;
    QPointer<tThreadEnvio> Thread;
    // The context the thread copies (the main thread's by default).
    tZ72DadesDeThread* ContextOrigen = nullptr;
    // Marks that fail are tried again this many times, this far apart.
    int IntentsMarca = 10;
    int MsEsperaMarca = 1000;
    // Connect time-out of the senders.
    int TempsConnexioMs = 3500;

signals:
    // A row changed state (the program's message 1069).
    void CuaCanviada();
    // The indicator is shown or removed.
    void IconaEnviantCanviada(bool parMostra);

private:
    tZ72DadesDeThread* Origen() const;
    bool fIconaVisible = false;
};
