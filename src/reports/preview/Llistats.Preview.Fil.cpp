/*
 * Renders the pages of a preview document into the caches from a worker thread. Per first decides
 * whether that is possible and how the worker gets its connection. Other threads leave requests
 * under fMutex and wake fFeina; run takes them up, renders without the lock and reports through
 * fCanvi and the callbacks. PrenDocument points the document at the worker's connections before
 * rendering and RetornaDocument points it back on release or at the end, so nobody else may use
 * the document in between.
 */
#include "Llistats.Preview.Fil.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Preview.Cache.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"

#include <QCoreApplication>

// ---- Where the data comes from ----

namespace {

// A connection the worker can open again on its own: a server or a database file (a database in memory
// exists only in the connection that made it).
bool EsReobrible(const dal::Connection& c) {
    if (c.engine() == dal::Engine::None) return false;
    if (c.engine() != dal::Engine::SQLite) return true;
    const QString bd = c.Param(QStringLiteral("Database")).trimmed();
    return !bd.isEmpty() && bd != QLatin1String(":memory:");
}

bool TePreguntes(tLLDocument& d) {
    for (int i = 0; i < d.NumInformes(); ++i)
        for (const tLLFormula* f : d.Informe(i)->FormulesBandes())
            if (f->PreguntarAlImprimir) return true;
    return false;
}

}  // namespace

// Forma becomes Fil only at the very end, so an early return leaves it at its default. A call from
// outside the application's main thread ends that way too.
tZ72OrigenDadesPreview tZ72OrigenDadesPreview::Per(tLLDocument& parDocument) {
    tZ72OrigenDadesPreview o;
    o.Thread = parDocument.ThreadZ72Ptr;
    o.Connexio = parDocument.ConnexioSQL;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return o;
    if (parDocument.Opcions.fBuscaValorOpcio(QStringLiteral("{No_Threaded}")).toString() == QLatin1String("S")) return o;
    for (const QString& a : QCoreApplication::arguments())
        if (a.toUpper() == QLatin1String("/NOTHREADS")) return o;
    if (TePreguntes(parDocument)) return o;
    dal::Connection* c = o.Connexio;
    const bool connectada = c != nullptr && c->Connected();
    // The worker opens the same company itself, and the document's connection is matched with its
    // counterpart there: the company's, the user's or a reopened copy. Igual keeps the document's
    // own pointer, for a connection that is missing or closed.
    if (o.Thread != nullptr && o.Thread->ConnexioEmpresa().Connected()) {
        o.ObreEmpresa = true;
        if (!connectada) o.FormaConnexio = Igual;
        else if (c == &o.Thread->ConnexioEmpresa()) o.FormaConnexio = Empresa;
        else if (c == ConnexioConsultesUsuari(*o.Thread)) o.FormaConnexio = Usuari;
        else if (EsReobrible(*c)) o.FormaConnexio = Reoberta;
        else return o;
    } else if (connectada) {
        if (!EsReobrible(*c)) return o;
        o.FormaConnexio = Reoberta;
    }
    // Copied on the calling thread, so the worker opens its connection from parameters of its own.
    if (o.FormaConnexio == Reoberta) o.Parametres = c->Params();
    o.Forma = Fil;
    return o;
}

// ---- The worker ----

tZ72FilPreview::tZ72FilPreview(tLLDocument& parDocument, tZ72CachesPreview& parCaches, const tZ72OrigenDadesPreview& parOrigen, QSize parMida)
    : fDocument(parDocument), fCaches(parCaches), fOrigen(parOrigen) {
    Meta.Mida = parMida - QSize(1, 1);
    MetaPautat.Mida = Meta.Mida;
    if (fOrigen.ObreEmpresa && fOrigen.Thread != nullptr) {
        // The context is made here (its dictionary copied like a print job's); its company opens in the worker.
        fContext = std::make_unique<tZ72DadesDeThread>(fOrigen.Thread->Identitat());
        fContext->CopiaIdentitat(*fOrigen.Thread);
        fContext->InicialitzaDefinicioTaules(QString(), true);
    }
}

tZ72FilPreview::~tZ72FilPreview() {
    {
        QMutexLocker l(&fMutex);
        fObjectiu = 0;
        fAvancar = false;
        fAcabar = true;
        fFeina.wakeAll();
    }
    // The lock is released before waiting: the worker needs fMutex to see fAcabar, so waiting with
    // it held would never end. A page in progress is finished first.
    wait();
}

void tZ72FilPreview::Notifica() {
    fCanvi.wakeAll();
}

// A new target replaces the previous one; there is no queue. Pages below 1 become 1, since 0 means
// no request.
void tZ72FilPreview::Demana(int parPlana) {
    QMutexLocker l(&fMutex);
    fObjectiu = std::max(1, parPlana);
    fFeina.wakeAll();
}

void tZ72FilPreview::Avanca(bool parAvancar) {
    QMutexLocker l(&fMutex);
    fAvancar = parAvancar;
    fFeina.wakeAll();
}

void tZ72FilPreview::Atura() {
    QMutexLocker l(&fMutex);
    fObjectiu = 0;
    fAvancar = false;
    fFeina.wakeAll();
}

// Only asks for the document back; the worker returns it after the current page. Ocupat stays true
// until then, so the caller must see it turn false before using the document.
void tZ72FilPreview::Allibera() {
    QMutexLocker l(&fMutex);
    fObjectiu = 0;
    fAvancar = false;
    fAlliberar = true;
    fFeina.wakeAll();
}

// Drops the target page but, unlike Atura, leaves rendering ahead as it is.
void tZ72FilPreview::CancelaDemanda() {
    QMutexLocker l(&fMutex);
    fObjectiu = 0;
}

bool tZ72FilPreview::Demanant() const {
    QMutexLocker l(&fMutex);
    return fObjectiu > 0;
}

bool tZ72FilPreview::Ocupat() const {
    QMutexLocker l(&fMutex);
    return fOcupat || fObjectiu > 0 || fAvancar || fAlliberar;
}

bool tZ72FilPreview::Avancant() const {
    QMutexLocker l(&fMutex);
    return fAvancar;
}

// The state is tested under the mutex that the wait releases, so a change cannot slip in between.
// It may also return on timeout, so the caller has to check the state again.
void tZ72FilPreview::EsperaCanvi(int parMs) {
    QMutexLocker l(&fMutex);
    if (!(fOcupat || fObjectiu > 0 || fAvancar || fAlliberar)) return;
    fCanvi.wait(&fMutex, parMs);
}

bool tZ72FilPreview::TeDocument() const {
    QMutexLocker l(&fMutex);
    return fTeDocument;
}

QString tZ72FilPreview::ErrorContext() const {
    QMutexLocker l(&fMutex);
    return fErrorContext;
}

QString tZ72FilPreview::PrenError() {
    QMutexLocker l(&fMutex);
    QString e = fError;
    fError.clear();
    return e;
}

bool tZ72FilPreview::CacheDesactivada() const {
    QMutexLocker l(&fMutex);
    return fCacheDesactivada;
}

// Runs in the worker. The document's pointers change only once the connections are ready; on
// failure they stay as they were and the message is kept in fErrorContext.
bool tZ72FilPreview::PrenDocument() {
    QString error;
    if (fContext) {
        if (!fContext->ConnexioEmpresa().Connected()) fContext->ObraBDEmpresa(fContext->Exercici(), fContext->NumEmpresa());
        if (!fContext->ConnexioEmpresa().Connected())
            error = QStringLiteral("No se ha podido abrir la empresa %1 del ejercicio %2 para la vista previa")
                        .arg(fContext->NumEmpresa(), fContext->Exercici());
    }
    dal::Connection* c = fOrigen.Connexio;
    if (error.isEmpty()) {
        switch (fOrigen.FormaConnexio) {
        case tZ72OrigenDadesPreview::Igual: break;
        case tZ72OrigenDadesPreview::Empresa: c = &fContext->ConnexioEmpresa(); break;
        case tZ72OrigenDadesPreview::Usuari: c = ConnexioConsultesUsuari(*fContext, &error); break;
        case tZ72OrigenDadesPreview::Reoberta:
            if (!fConnexio) {
                fConnexio = std::make_unique<dal::Connection>();
                fConnexio->Params() = fOrigen.Parametres;
            }
            if (!fConnexio->Connected() && !fConnexio->Open()) error = fConnexio->LastError().message;
            c = fConnexio.get();
            break;
        }
    }
    // A null connection is accepted only if the document had none to begin with.
    if (!error.isEmpty() || (c == nullptr && fOrigen.Connexio != nullptr)) {
        QMutexLocker l(&fMutex);
        fErrorContext = error.isEmpty() ? QStringLiteral("No se ha podido abrir la conexión de la vista previa") : error;
        return false;
    }
    tZ72DadesDeThread* context = fContext ? fContext.get() : fOrigen.Thread;
    fDocument.ThreadZ72Ptr = context;
    fDocument.ConnexioSQL = c;
    for (int i = 0; i < fDocument.NumInformes(); ++i) {
        tLLInforme* inf = fDocument.Informe(i);
        if (inf->ThreadZ72Ptr == fOrigen.Thread) inf->ThreadZ72Ptr = context;
    }
    QMutexLocker l(&fMutex);
    fTeDocument = true;
    return true;
}

// Undoes PrenDocument, and does nothing if the document was not taken. The worker's pointers are
// read before being overwritten, because they tell which reports still refer to them.
void tZ72FilPreview::RetornaDocument() {
    if (!TeDocument()) return;
    dal::Connection* c = fDocument.ConnexioSQL;
    tZ72DadesDeThread* context = fDocument.ThreadZ72Ptr;
    fDocument.ThreadZ72Ptr = fOrigen.Thread;
    fDocument.ConnexioSQL = fOrigen.Connexio;
    for (int i = 0; i < fDocument.NumInformes(); ++i) {
        tLLInforme* inf = fDocument.Informe(i);
        if (inf->ThreadZ72Ptr == context) inf->ThreadZ72Ptr = fOrigen.Thread;
        if (inf->ConnexioSQL == c) inf->ConnexioSQL = fOrigen.Connexio;
        // The rows and statements a report holds were made on this thread's connections: they go here.
        inf->IniciaExpressionsAvaluador(true);
        if (inf->EstatProcesImpressio != tLLepi_Pendent) inf->EstatProcesImpressio = tLLepi_Finalitzat;
    }
    QMutexLocker l(&fMutex);
    fTeDocument = false;
}

void tZ72FilPreview::run() {
    for (;;) {
        int objectiu = 0;
        bool avancar = false;
        {
            QMutexLocker l(&fMutex);
            while (!fAcabar && !fAlliberar && fObjectiu <= 0 && !fAvancar) {
                fOcupat = false;
                Notifica();
                if (OnCanvi) OnCanvi();
                fFeina.wait(&fMutex);
            }
            fOcupat = true;
            if (fAcabar || fAlliberar) {
                const bool acabar = fAcabar;
                // RetornaDocument locks fMutex itself, so holding it here would block the worker
                // for good.
                l.unlock();
                RetornaDocument();
                if (acabar) {
                    // Closed only now that the document points at its source again; earlier it
                    // would be left with dangling pointers.
                    fConnexio.reset();
                    if (fContext) {
                        TancaConnexioConsultesUsuari(*fContext);
                        fContext->TancaBDEmpresa();
                        fContext.reset();
                    }
                    l.relock();
                    fOcupat = false;
                    Notifica();
                    return;
                }
                l.relock();
                // Cleared only after the document is back, so Ocupat does not report idle too
                // early.
                fAlliberar = false;
                continue;
            }
            objectiu = fObjectiu;
            avancar = fAvancar;
        }
        if (!TeDocument() && !PrenDocument()) {
            QMutexLocker l(&fMutex);
            fSenseContext = true;
            // Without dropping the requests the loop would retry the failed opening over and over.
            fObjectiu = 0;
            fAvancar = false;
            continue;
        }
        const int feta = fDocument.fNumPlanaDocument;
        const bool tot = fDocument.EstaTotImpres();
        // A target goes before rendering ahead. With 3 pages done, target 2 is rendered again,
        // target 3 needs nothing and target 5 is rendered unless the document has ended; without a
        // target, rendering ahead takes page 4.
        int plana = 0;
        if (objectiu > 0) {
            if (objectiu < feta || (feta < objectiu && !tot)) plana = objectiu;
        } else if (avancar && !tot && fCaches.Cache->Activada()) {
            plana = feta + 1;
        }
        if (plana == 0) {
            // Nothing left of what was asked.
            QMutexLocker l(&fMutex);
            // Cleared only if it is still the target examined above; one set by Demana in the
            // meantime must survive.
            if (objectiu > 0 && fObjectiu == objectiu) fObjectiu = 0;
            else if (objectiu == 0) fAvancar = false;
            continue;
        }
        const tZ72ResultatPlana r = ImprimeixPlanaACache(plana, fDocument, Meta, MetaPautat, fCaches);
        const int ara = fDocument.fNumPlanaDocument;
        const bool totAra = fDocument.EstaTotImpres();
        UltimaPlana = ara;
        if (OnPublica) OnPublica(ara, totAra);
        bool avancada = false;
        {
            QMutexLocker l(&fMutex);
            if (!r.Error.isEmpty()) {
                fError = r.Error;
                fObjectiu = 0;
                fAvancar = false;
            }
            if (!fCaches.Cache->Activada()) {
                fCacheDesactivada = true;
                fAvancar = false;
            }
            // If the call stopped short of the target, the target stays and the next turn goes on.
            // It is dropped when reached, when the document ends on another page (page 9 asked of
            // 4) or when not even the first page came out.
            if (objectiu > 0 && fObjectiu == objectiu) {
                // The wanted page is done, or can never come.
                if ((totAra && ara != objectiu) || (!r.Resultat && ara == 0) || ara == objectiu) fObjectiu = 0;
            }
            // The window hid its thumbnails: rendering ahead stops after this page.
            if (CalParar != nullptr && CalParar->load()) fAvancar = false;
            avancada = fAvancar;
            Notifica();
        }
        if (OnCanvi) OnCanvi();
        if ((avancar || avancada) && OnPlanaAvancada) OnPlanaAvancada(ara + 1);
    }
}
