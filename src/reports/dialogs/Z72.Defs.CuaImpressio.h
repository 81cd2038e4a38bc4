#pragma once
// The print queue: documents sent to a printer print one after the other on one worker thread, each with a
// database context of its own, while the user goes on working; or in the main thread behind the
// operation-in-progress window when the document or the command line asks for it.
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class tLLDocument;
class tZ72Printer;
class tZ72CuaImpressio;
class TZ72PrintDialog;

// How a print job is named to the user: its description ("DescripcionDocumento"), else its
// layout's name ("NombreDocumento"), never an empty name.
QString DescripcioTreball(const QString& parDescripcio, const QString& parNomDocument);

// Runs the print dialog of a queued job; tests answer it themselves.
extern std::function<bool(TZ72PrintDialog&)> OnExecutaPrintDialogCua;

// The message that tells the main window to rebuild its print-queue window.
inline constexpr int WM_RefrescaCuaImpressio = 0x42C;

struct tZ72CuaImpressioInfo {
    QString NomLlista;
    QString ID;
};
using tZ72CuaImpressioInfos = QList<tZ72CuaImpressioInfo>;

class tZ72ThreadImprimir : public QThread {
public:
    explicit tZ72ThreadImprimir(tZ72CuaImpressio* parCua, tLLDocument* parDocumentAMainThread = nullptr);
    tZ72CuaImpressio* Cua;
    bool fIniciat = false;
    tLLDocument* fDocumentAEsborrar = nullptr;
    tLLDocument* DocumentAMainThread;
    std::atomic<bool> fTerminar{false};

    void FerExecucio(bool parThreaded);
    void FerInicialitzaImprimir();
    void FerFreefDocumentAEsborrar();
    // Asks the main window to rebuild its print-queue window, posted through parContext (the queue,
    // so that a queue gone drops it; nullptr: the application).
    static void RefrescaInfoImpressio(QObject* parContext);
    // A job that could not print: written to the event log and told to the user.
    static void InformaTreballFallit(QObject* parContext, const tLLDocument& parDocument, const QString& parMotiu);

protected:
    void run() override { FerExecucio(true); }

private:
    friend class tZ72CuaImpressio;
    struct tCridaPrincipal;
    // The call the worker waits for in the main thread now, if any; under the queue's mutex.
    std::shared_ptr<tCridaPrincipal> fCrida;

    tLLDocument* DocumentActual();
    // Runs f in the main thread and waits for it (directly when already there). False when the
    // queue was closing and f never ran: the worker never waits on a main thread that waits for it.
    bool AlFilPrincipal(const std::function<void()>& f);
};

class tZ72CuaImpressio : public QObject {
public:
    explicit tZ72CuaImpressio(QObject* parent = nullptr);
    ~tZ72CuaImpressio() override;
    int Count() const { return fCount.load(); }
    // Takes the document and prints it on a copy of the printer.
    void Imprimeix(tLLDocument* parDocument, tZ72Printer& parImpressora);
    tZ72CuaImpressioInfos DonaLlistaAmbInfos();
    void Anula(const QStringList& parIDs);
    // Whether a worker is running now.
    bool TeFil();
    // Whether a worker waits now for a call it posted to the main thread.
    bool EsperaFilPrincipal();

private:
    friend class tZ72ThreadImprimir;
    // A worker that ended: awaited and freed (main thread).
    void RecullFil(tZ72ThreadImprimir* parFil);

    QList<tLLDocument*> fList;
    QList<qint64> fIds;  // each job's number, in step with fList; never used twice
    qint64 fSeguentId = 1;
    tZ72ThreadImprimir* fThread = nullptr;  // the worker that takes new jobs
    QList<tZ72ThreadImprimir*> fFils;       // every worker started and not yet freed, fThread among them
    QMutex fUsExclusiu;
    std::atomic<int> fCount{0};
};

// The program's queue, made at start (InstallaDialegsLlistats) and gone with the application.
tZ72CuaImpressio* CuaImpressio();
void CreaCuaImpressio(QObject* parPropietari);
