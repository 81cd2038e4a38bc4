// The preview's rendering worker: which documents it renders, pages rendered on it through a connection of
// its own, a slow page that leaves the window's events flowing, a cancelled wait, rendering ahead, and the
// document handed back to the window's thread.
#include "DocumentProva.h"
#include "Llistats.Preview.Cache.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace {

QStringList Textos(const tZ72Metafile& m) {
    QStringList r;
    for (const tZ72RegistreMeta& x : m.Registres)
        if (x.Tipus == tZ72RegistreMeta::rText) r << x.Cadena;
    return r;
}

bool MostraLinia(const tZ72Metafile& m, int n) { return Textos(m).contains(QStringLiteral("Línea %1").arg(n)); }

// A page held in the rendering thread until the test lets it go: the test decides what happens while the
// page renders instead of guessing how long rendering takes. The wait is bounded only so that a fault shows
// as a failed assertion instead of a hang; closed at the end of the test, so no worker stays held.
class Porta {
public:
    ~Porta() { Obre(); }
    void Obre() {
        {
            std::lock_guard<std::mutex> l(fMutex);
            fOberta = true;
        }
        fCanvi.notify_all();
    }
    void Espera() {
        std::unique_lock<std::mutex> l(fMutex);
        fCanvi.wait_for(l, std::chrono::seconds(60), [this] { return fOberta; });
    }

private:
    std::mutex fMutex;
    std::condition_variable fCanvi;
    bool fOberta = false;
};

// A document over a database file, whose first formula runs parGanxo on every page (in the rendering thread).
struct DocumentFitxer {
    QTemporaryDir carpeta;
    DocumentProva d;
    explicit DocumentFitxer(int parPlanes, bool parPreguntes = false)
        : d(parPlanes, parPreguntes, QString(), carpeta.filePath(QStringLiteral("planes.db"))) {}
    void Ganxo(std::function<void(int)> parGanxo) {
        static_cast<tLLFormula*>(d.inf->Bandas->fGetBanda(0)->Item(0))->OnAdaptaTexteFormula =
            [this, parGanxo](const QString&, tLLInforme&, QString&) {
                parGanxo(d.doc.fNumPlanaDocument);
                return false;
            };
    }
};

}  // namespace

TEST(PreviewWorker, WhichDocumentsItRenders) {
    struct Cas {
        const char* nom;
        bool fitxer, preguntes, senseFils, ambFil;
    };
    const Cas casos[] = {
        {"rows in a database file", true, false, false, true},
        {"rows in memory, only in this thread", false, false, false, false},
        {"print-time questions typed over the page", true, true, false, false},
        {"threads turned off by the document", true, false, true, false},
    };
    for (const Cas& c : casos) {
        QTemporaryDir carpeta;
        DocumentProva d(3, c.preguntes, QString(), c.fitxer ? carpeta.filePath(QStringLiteral("p.db")) : QString());
        tZ72Opcions o;
        if (c.senseFils) o.fPosaValorOpcio(QStringLiteral("{No_Threaded}"), QStringLiteral("S"));
        ASSERT_TRUE(d.Inicia(o)) << c.nom;
        TLLPreview_B b(d.doc);
        EXPECT_EQ(b.AmbFil(), c.ambFil) << c.nom;
        // Wherever it is rendered, the page is the same.
        EXPECT_EQ(b.CarregaPlana(2, true), 2) << c.nom;
        EXPECT_TRUE(MostraLinia(b.Meta, 2)) << c.nom;
        b.AlliberaDocument();
        d.doc.FinalitzaImprimir();
    }
}

TEST(PreviewWorker, PagesComeFromTheWorkerThroughItsOwnConnection) {
    DocumentFitxer f(45);
    std::atomic<int> foraDelFil{0}, alFil{0};
    QThread* principal = QThread::currentThread();
    f.Ganxo([&](int) { (QThread::currentThread() == principal ? alFil : foraDelFil)++; });
    ASSERT_TRUE(f.d.Inicia());
    dal::Connection* original = f.d.doc.ConnexioSQL;
    TLLPreview_B b(f.d.doc);
    struct Pas {
        int demanada, carregada;
    };
    for (const Pas& p : {Pas{1, 1}, Pas{40, 40}, Pas{99, 45}, Pas{5, 5}}) {
        EXPECT_EQ(b.CarregaPlana(p.demanada, true), p.carregada) << p.demanada;
        EXPECT_TRUE(MostraLinia(b.Meta, p.carregada)) << p.demanada;
    }
    EXPECT_EQ(alFil.load(), 0);
    EXPECT_EQ(foraDelFil.load(), 45);
    // Entry k of each cache is page k, each page rendered once.
    EXPECT_EQ(b.Caches.Cache->UltimaPagina(), 45);
    EXPECT_EQ(b.Caches.CacheHintInfo->UltimaPagina(), 45);
    for (int k : {1, 2, 44, 45}) {
        tZ72Metafile m;
        ASSERT_TRUE(b.Caches.Cache->LlegeixPagina(k, m));
        EXPECT_TRUE(MostraLinia(m, k)) << k;
    }
    // While the worker holds the document it reads through a connection of its own; handed back, the
    // document has its own connection again and finishes in this thread.
    ASSERT_TRUE(b.Fil()->TeDocument());
    EXPECT_NE(f.d.doc.ConnexioSQL, original);
    b.AlliberaDocument();
    EXPECT_FALSE(b.Fil()->TeDocument());
    EXPECT_EQ(f.d.doc.ConnexioSQL, original);
    EXPECT_EQ(f.d.inf->ConnexioSQL, original);
    f.d.doc.FinalitzaImprimir();
    // Prepared again (a printer change), the document is rendered on the worker from page 1.
    ASSERT_TRUE(f.d.Inicia());
    b.Prepara();
    EXPECT_EQ(b.CarregaPlana(3, true), 3);
    EXPECT_TRUE(MostraLinia(b.Meta, 3));
    EXPECT_EQ(alFil.load(), 0);
    b.AlliberaDocument();
    f.d.doc.FinalitzaImprimir();
}

TEST(PreviewWorker, ASlowPageLeavesTheWindowsEventsFlowing) {
    // Page 3 is finished only after a timer of the window's thread has fired five times: the wait for it ends
    // only if the window's events keep flowing while it waits.
    Porta pagina3;
    DocumentFitxer f(4);
    f.Ganxo([&](int n) {
        if (n == 3) pagina3.Espera();
    });
    ASSERT_TRUE(f.d.Inicia());
    TLLPreview_B b(f.d.doc);
    const auto obre = qScopeGuard([&] { pagina3.Obre(); });
    ASSERT_EQ(b.CarregaPlana(2, true), 2);
    int tocs = 0;
    bool ocupatAlPrimerToc = false;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (tocs++ == 0) ocupatAlPrimerToc = b.Fil()->Ocupat();
        if (tocs == 5) pagina3.Obre();
    });
    t.start();
    EXPECT_EQ(b.CarregaPlana(3, true), 3);
    t.stop();
    EXPECT_TRUE(MostraLinia(b.Meta, 3));
    EXPECT_TRUE(ocupatAlPrimerToc);
    EXPECT_GE(tocs, 5);
    b.AlliberaDocument();
    f.d.doc.FinalitzaImprimir();
}

TEST(PreviewWorker, CancellingTheWaitShowsTheLastPageProducedAndTheWorkerGoesOn) {
    // Page 5 is slow: the user cancels once it has begun, and it ends only when the test lets it.
    Porta pagina5;
    QObject finestra;
    bool cancel = false;
    DocumentFitxer f(40);
    std::atomic<bool> lenta{true};
    f.Ganxo([&](int n) {
        if (n == 5 && lenta.exchange(false)) {
            QMetaObject::invokeMethod(&finestra, [&] { cancel = true; }, Qt::QueuedConnection);
            pagina5.Espera();
        }
    });
    ASSERT_TRUE(f.d.Inicia());
    TLLPreview_B b(f.d.doc);
    const auto obre = qScopeGuard([&] { pagina5.Obre(); });
    bool ambFinestra = false;
    QStringList textos;
    b.ExecutaAmbProgres = [&](const std::function<void(tZ72ProgresPlanes&)>& feina) {
        ambFinestra = true;
        tZ72ProgresPlanes p;
        p.Texte = [&](const QString& n) { textos << n; };
        p.Cancelat = [&] { return cancel; };
        feina(p);
    };
    ASSERT_EQ(b.CarregaPlana(1, true), 1);
    // The user cancels while the slow page 5 renders: the wait ends at once, at page 4.
    EXPECT_EQ(b.CarregaPlana(40, true), 4);
    EXPECT_TRUE(ambFinestra);
    EXPECT_FALSE(textos.isEmpty());
    EXPECT_TRUE(MostraLinia(b.Meta, 4));
    EXPECT_TRUE(b.Fil()->Ocupat());  // still on page 5
    // The next request waits for page 5 and goes on to the page asked for.
    pagina5.Obre();
    cancel = false;
    EXPECT_EQ(b.CarregaPlana(40, true), 40);
    EXPECT_TRUE(MostraLinia(b.Meta, 40));
    EXPECT_EQ(b.Caches.Cache->UltimaPagina(), 40);
    b.AlliberaDocument();
    f.d.doc.FinalitzaImprimir();
}

TEST(PreviewWorker, RenderingAheadStopsWhenToldAndGoesOnAfterTheLastPage) {
    // Page 13 renders until the thumbnails have been hidden, however fast the worker runs meanwhile.
    Porta pagina13;
    QObject finestra;
    bool dinsLaTretze = false;
    DocumentFitxer f(120);
    f.Ganxo([&](int n) {
        if (n != 13) return;
        QMetaObject::invokeMethod(&finestra, [&] { dinsLaTretze = true; }, Qt::QueuedConnection);
        pagina13.Espera();
    });
    ASSERT_TRUE(f.d.Inicia());
    TLLPreview_B b(f.d.doc);
    const auto obre = qScopeGuard([&] { pagina13.Obre(); });
    QList<int> avisos;
    b.OnPlanaThread = [&](int n) { avisos << n; };
    ASSERT_EQ(b.CarregaPlana(1, true), 1);
    b.ThreadActivat = true;
    b.EngegaThreadCache();
    while (!dinsLaTretze) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(b.Caches.Cache->UltimaPagina(), 12);
    // The thumbnails hide while page 13 renders: it stops after that page. Page 13 is let go from an event,
    // which the stop handles while it waits, after it has asked the worker to stop.
    b.ThreadActivat = false;
    QMetaObject::invokeMethod(&finestra, [&] { pagina13.Obre(); }, Qt::QueuedConnection);
    b.AturaThread();
    EXPECT_FALSE(b.ThreadEnMarxa());
    const int fetes = b.Caches.Cache->UltimaPagina();
    EXPECT_LT(fetes, 120);
    EXPECT_EQ(fetes, 13);
    EXPECT_EQ(b.NumPlanaDocument(), fetes);
    b.ThreadActivat = true;
    b.EngegaThreadCache();
    EXPECT_EQ(b.CarregaPlana(INT_MAX, true), 120);
    EXPECT_TRUE(MostraLinia(b.Meta, 120));
    for (int k : {fetes, fetes + 1, 120}) {
        tZ72Metafile m;
        ASSERT_TRUE(b.Caches.Cache->LlegeixPagina(k, m));
        EXPECT_TRUE(MostraLinia(m, k)) << k;
    }
    QCoreApplication::processEvents();
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_GT(avisos.last(), 100);
    b.AlliberaDocument();
    f.d.doc.FinalitzaImprimir();
}

TEST(PreviewWorker, AnEngineErrorOnTheWorkerIsReportedAndThePageShown) {
    DocumentFitxer f(4);
    f.Ganxo([](int n) {
        if (n == 3) throw Exception(QStringLiteral("fallo del motor"));
    });
    ASSERT_TRUE(f.d.Inicia());
    TLLPreview_B b(f.d.doc);
    EXPECT_EQ(b.CarregaPlana(4, true), 3);
    EXPECT_EQ(b.UltimError, QStringLiteral("fallo del motor"));
    EXPECT_FALSE(b.Caches.Cache->PosicionaLecturaEnPagina(3));
    EXPECT_TRUE(b.Caches.Cache->PosicionaLecturaEnPagina(2));
    b.AlliberaDocument();
    f.d.doc.FinalitzaImprimir();
}
