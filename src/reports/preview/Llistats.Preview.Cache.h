#pragma once
// The preview's page cache and its rendering thread. A cache is one private temporary file ("Q8TMP...",
// readable only by its owner, removed with the cache) holding pages one after the other, with an index of
// their offsets in memory; page k of the document is entry k. The background renderer renders the rest of a
// document into the caches while the window shows pages; the page controller (TLLPreview_B) decides for each
// page request between reading the cache, waiting for the renderer and rendering at once.
// Rules: the index and the entry count of a cache change under its lock, so a reader (of any thread) sees a
// page only once it is written whole; the document is rendered by one renderer at a time; waiting never spins.
#include "Llistats.Preview.Fil.h"
#include "Llistats.Preview.Metafile.h"

#include <QFile>
#include <QElapsedTimer>
#include <QMutex>
#include <QSize>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;
class tLLDocument;

class TCacheStream {
public:
    TCacheStream();
    ~TCacheStream();
    TCacheStream(const TCacheStream&) = delete;
    TCacheStream& operator=(const TCacheStream&) = delete;

    QString Fn;  // full path of the file; empty when none could be made
    bool Activada() const { return fActivada.load(); }
    int UltimaPagina() const { return fUltimaPagina.load(); }

    // Appends a page; false (and the cache turns itself off) when it is off or the temporary folder's disk has
    // less than the minimum free.
    bool EscriuNovaPagina(const tZ72Metafile& parMeta, bool parBona = true);
    // Appends the field-link entry of the page just rendered, from the document's calculation lists.
    void EscriuDadesHintInfoPagina(tLLDocument& parDocument);
    // Whether entry parNumPag is stored (and, for pages, was drawn without an engine error).
    bool PosicionaLecturaEnPagina(int parNumPag) const;
    // Reads entry parNumPag; false when it is not stored.
    bool LlegeixPagina(int parNumPag, tZ72Metafile& parMeta);
    bool LlegeixDadesHintInfoPagina(int parNumPag, tLLDocument& parDocument);
    // Empties the cache and turns it on again (a cache without a file stays off).
    void EsborraTot();
    // Turns the cache off and empties it.
    void Desactiva();
    // Bytes the cache holds (in its file and in memory).
    qint64 MidaFitxer() const;
    // Entries are kept in memory until this many bytes gather, then written to the file at once.
    static constexpr qsizetype MidaCua = 1024 * 1024;

    // Bytes of free space the temporary folder's disk must have for an append.
    static constexpr qint64 EspaiMinim = 100000000;
    // The free bytes of a folder's disk; tests put their own reader in its place.
    static std::function<qint64(const QString&)> LlegidorEspaiLliure;
    // The free space is read again once the bytes appended since the last reading could have taken
    // it within this margin of the minimum, or after this many milliseconds (other programs write
    // to the same disk); in between, the last reading less what was appended stands for it.
    static constexpr qint64 MargeEspai = 64LL * 1024 * 1024;
    static constexpr qint64 MsEntreLectures = 1000;

private:
    mutable QMutex fMutex;
    std::unique_ptr<QTemporaryFile> fEscriptura;
    QFile fLectura;
    std::vector<qint64> fIndex;
    std::vector<bool> fBones;
    std::atomic<bool> fActivada{false};
    std::atomic<int> fUltimaPagina{0};
    QString fCarpeta;
    // The entries not yet in the file, the bytes the cache holds and those written to the file.
    QByteArray fCua;
    qint64 fMida = 0, fEnFitxer = 0;
    bool EscriuCua();
    // The last free-space reading, the bytes appended since, and when it was taken.
    qint64 fEspaiLlegit = -1;
    qint64 fEscritDesDeLectura = 0;
    QElapsedTimer fDesDeLectura;
    bool HiHaEspai();
    bool Afegeix(const QByteArray& parBytes, bool parBona);
    bool Indexa(qint64 parPosicio, bool parBona);
    QByteArray LlegeixEntrada(int parNumPag, qint64 parMidaMaxima);
};

// The three caches of a preview window: pages, ruled-paper overlays and field links.
struct tZ72CachesPreview {
    std::unique_ptr<TCacheStream> Cache, CachePautat, CacheHintInfo;
    tZ72CachesPreview();
    bool Activades() const;
    void EsborraTot();
    void Desactiva();
};

// What a render step did.
struct tZ72ResultatPlana {
    bool Resultat = false;  // the engine's result
    QString Error;          // the engine's error, empty when none
};

// Renders the next page of the document onto the two metafiles and appends it to the caches when it is the
// next page they lack; an engine error leaves the page marked as not good (it is rendered again when shown).
tZ72ResultatPlana ImprimeixPlanaACache(int parNumPlana, tLLDocument& parDocument, tZ72Metafile& parMeta, tZ72Metafile& parMetaPautat,
                                       tZ72CachesPreview& parCaches);

class TLLPreview_B;

// The background renderer of a document rendered in the window's thread (one whose data lives only there, see
// Llistats.Preview.Fil.h): renders pages from NumPlana on, a few pages a turn of the window's
// event loop, until the document is complete or it is told to stop; the window stays responsive between turns
// and a page request waits for it by handling events. Other documents are rendered by the worker thread (tZ72FilPreview).
class tZ72PreviewThread : public QObject {
    Q_OBJECT
public:
    tZ72PreviewThread(TLLPreview_B& parFinestra, int parNumPlana);
    ~tZ72PreviewThread() override;
    std::atomic<int> NumPlana;
    std::atomic<bool> AvisCalParar{false};
    void start();
    bool isRunning() const { return fEnMarxa; }
    bool isFinished() const { return fAcabat; }
    // Stops at once between pages (a page being rendered is finished first).
    void Atura();

signals:
    void PlanaFeta(int parSeguent);
    void ErrorMotor(const QString& parError);
    void CacheDesactivada();

private:
    TLLPreview_B& fFinestra;
    QTimer* fTimer = nullptr;
    bool fEnMarxa = false, fAcabat = false, fDinsPas = false;
    tZ72Metafile fMeta, fMetaPautat;
    // The most pages a turn of the event loop renders, and the longest it renders them for (milliseconds).
    static constexpr int PlanesPerTorn = 4;
    static constexpr qint64 MsPerTorn = 8;
    void Pas();
    bool PasPlana();
    void Acaba();
};

// A progress window of a long page request: text shown and whether the user cancelled.
struct tZ72ProgresPlanes {
    std::function<void(const QString&)> Texte;
    std::function<bool()> Cancelat;
};

// The pages of one preview window: the document, its caches, the page on screen and the rendering thread.
class TLLPreview_B {
public:
    explicit TLLPreview_B(tLLDocument& parDocument);
    ~TLLPreview_B();

    tLLDocument& Document() { return fDocument; }
    tZ72CachesPreview Caches;
    tZ72Metafile Meta, MetaPautat;
    QSize TamanyPlana{794, 1123};
    std::atomic<bool> ThreadActivat{false};
    std::atomic<bool> ThreadCalParar{false};
    int fNumPlanaACalcular = 0;
    bool Imprimiendo = false;
    bool fEsperantThread = false;  // a page request waits for the renderer (which may go on meanwhile)
    // The last engine error of a page (shown by the window and then cleared).
    QString UltimError;

    // Set by the window: whether it has a modal result; runs a long request under the operation-in-progress
    // window (the default runs it directly); told when the caches turned off.
    std::function<bool()> TeResultatModal;
    std::function<void(const std::function<void(tZ72ProgresPlanes&)>&)> ExecutaAmbProgres;
    std::function<void()> OnCacheDesactivada;
    // Called in the window's thread after each page the rendering thread made (next page number).
    std::function<void(int)> OnPlanaThread;
    std::function<void(const QString&)> OnErrorMotor;
    // Whether a wait for the worker handles no events (the window is not shown yet); unset: it handles them.
    std::function<bool()> EsperaSenseEvents;

    // The page size and both metafiles sized to it.
    void PosaTamanyPlana(const QSize& parMida);
    // Empties the caches for a new preparation and forgets the thread (stopping it first).
    void Prepara();

    // Makes page parNumPag the current page content; returns the page loaded (the last page when parNumPag
    // lies beyond the end of a complete document, 0 without pages).
    int CarregaPlana(int parNumPag, bool parAmbDetalls);
    // Same, into other metafiles (thumbnails and search); the cache only, never rendering. False when not cached.
    bool CarregaDeCache(int parNumPag, tZ72Metafile* parMeta, tZ72Metafile* parMetaPautat);
    void EngegaThreadCache();
    bool ThreadEnMarxa() const;
    // Asks the thread to stop and waits for it, handling events meanwhile.
    void AturaThread();
    // Stops the rendering and gives the document back to the window's thread (its reports' rows and
    // statements on the worker's connections are freed there): before the document is prepared again or
    // handed back to the caller.
    void AlliberaDocument();
    // Whether pages are rendered by the worker thread (decided at the first page request).
    bool AmbFil();
    tZ72FilPreview* Fil() const { return fFil.get(); }

    // Page count and completeness as last published (safe while the thread renders).
    int NumPlanaDocument() const { return fNumPlanaDocument.load(); }
    bool EstaTotImpres() const { return fTotImpres.load(); }

    // Used by the rendering thread.
    void Publica();
    void AvisaPlana();

private:
    tLLDocument& fDocument;
    std::unique_ptr<tZ72PreviewThread> fThread;
    // The worker, when the document's pages are rendered there, and the object its calls reach the window's
    // thread through.
    bool fOrigenDecidit = false;
    std::unique_ptr<tZ72FilPreview> fFil;
    std::unique_ptr<QObject> fReceptor;
    int CarregaPlanaFil(int parNumPag, bool parAmbDetalls);
    void EsperaFil(tZ72ProgresPlanes* parProgres, bool& parCancelat);
    void EsperaFilInactiu();
    void PlanaAvancada(int parSeguent);
    std::atomic<int> fNumPlanaDocument{0};
    std::atomic<bool> fTotImpres{false};
    QMutex fMutexEspera;
    QWaitCondition fCondicio;
    friend class tZ72PreviewThread;

    void CalculaPlanesSincron(tZ72ProgresPlanes* parProgres);
    void EsperaPlanaACache(tZ72ProgresPlanes* parProgres);
    bool fUltimPasAmbPlana = true;
    bool ResultatModal() const { return TeResultatModal && TeResultatModal(); }
    void EsperaCondicio();
    void Executa(bool parAmbFinestra, const std::function<void(tZ72ProgresPlanes*)>& parFeina);
    void CarregaDetalls(int parNumPag, bool parEsperant);
};
