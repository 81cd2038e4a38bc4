#pragma once
// The preview's rendering worker: a thread of its own that renders a document's pages into the window's
// caches, so that a slow page never holds up the window. A page reads its rows through connections of the
// thread that renders it (the data layer refuses a connection from any other thread), so while the worker
// holds the document it gives it a database context of its own: the company of the document's context opened
// again in the worker, or the document's connection opened again with the same parameters. Documents whose
// data lives only in the window's thread (a working table in memory), and documents with print-time questions
// (typed over the page while the engine records them), are rendered in the window's thread instead.
// Rules: the window never renders while the worker holds the document; the worker never waits for the
// window; every shared field below is read and written under the worker's lock.
#include "Llistats.Preview.Metafile.h"

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

class tLLDocument;
class tZ72DadesDeThread;
struct tZ72CachesPreview;
namespace dal {
class Connection;
}

// Where the worker finds the document's data; decided once per window from the document as it was handed in.
struct tZ72OrigenDadesPreview {
    enum tForma {
        SenseFil,  // rendered in the window's thread
        Fil,       // rendered in the worker
    };
    tForma Forma = SenseFil;
    tZ72DadesDeThread* Thread = nullptr;   // the document's own context
    dal::Connection* Connexio = nullptr;   // the document's own connection
    bool ObreEmpresa = false;              // the worker opens the context's company again
    enum tConnexio { Igual, Empresa, Usuari, Reoberta } FormaConnexio = Igual;
    QStringList Parametres;  // of a connection opened again

    // The form for a document, from its context, its connection and its questions.
    static tZ72OrigenDadesPreview Per(tLLDocument& parDocument);
};

class tZ72FilPreview : public QThread {
    Q_OBJECT
public:
    tZ72FilPreview(tLLDocument& parDocument, tZ72CachesPreview& parCaches, const tZ72OrigenDadesPreview& parOrigen, QSize parMida);
    ~tZ72FilPreview() override;

    // What the window asks (each wakes the worker).
    void Demana(int parPlana);          // render until page parPlana exists (then stop, unless rendering ahead)
    void Avanca(bool parAvancar);       // render the rest of the document, page after page
    void Atura();                       // stop after the page being rendered
    void Allibera();                    // give the document back to the window's thread (after stopping)
    void CancelaDemanda();              // forget the page asked for (rendering ahead goes on)
    // Whether a page asked for is not done yet.
    bool Demanant() const;
    // Whether a page is being rendered or asked for.
    bool Ocupat() const;
    bool Avancant() const;
    // Waits (at most parMs) for the worker's next change of state.
    void EsperaCanvi(int parMs);
    // Whether the worker holds the document (its context in place).
    bool TeDocument() const;
    // Why the worker could not give the document a database context; empty when it could.
    QString ErrorContext() const;

    // The last page rendered: its number and metafiles, and its calculation lists; read only while idle.
    int UltimaPlana = 0;
    tZ72Metafile Meta, MetaPautat;
    // Engine error of the last page; taken by the window.
    QString PrenError();
    bool CacheDesactivada() const;

    // Published after each page (safe from any thread).
    std::function<void(int parNumPlanaDocument, bool parTotImpres)> OnPublica;
    // Called from the worker after each page rendered ahead (the window redraws its thumbnails).
    std::function<void(int parSeguent)> OnPlanaAvancada;
    // Called from the worker after every change of state (the window's wait wakes up).
    std::function<void()> OnCanvi;
    // The window's request to stop rendering ahead, seen after each page.
    const std::atomic<bool>* CalParar = nullptr;

protected:
    void run() override;

private:
    tLLDocument& fDocument;
    tZ72CachesPreview& fCaches;
    tZ72OrigenDadesPreview fOrigen;
    mutable QMutex fMutex;
    QWaitCondition fFeina, fCanvi;
    int fObjectiu = 0;
    bool fAvancar = false, fAturar = false, fAlliberar = false, fAcabar = false, fOcupat = false;
    bool fTeDocument = false, fCacheDesactivada = false, fSenseContext = false;
    QString fError, fErrorContext;
    std::unique_ptr<tZ72DadesDeThread> fContext;
    std::unique_ptr<dal::Connection> fConnexio;

    bool PrenDocument();
    void RetornaDocument();
    void Notifica();
};
