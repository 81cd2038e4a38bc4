/*
 * Prints documents one after the other: Imprimeix takes over a document, gives it a printer copy
 * and a database context, then either prints it at once behind the progress window or appends it
 * to a list that one worker drains from the front. The worker leaves the front document listed
 * while printing it, takes it off under the mutex, then has the main thread free it. Work that
 * belongs to the main thread is posted there and waited for; the queue's destructor cancels such
 * waits before joining the workers. The list, its ids, the current worker and the pending call are
 * shared under fUsExclusiu.
 */
#include "Z72.Defs.CuaImpressio.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.RegistreEsdeveniments.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutexLocker>
#include <QPointer>
#include <QWaitCondition>

#include <utility>

std::function<bool(TZ72PrintDialog&)> OnExecutaPrintDialogCua;

namespace {
// The QPointer clears itself when its owner destroys the queue, so later callers of CuaImpressio
// get null and not a dangling pointer.
QPointer<tZ72CuaImpressio>& Global() {
    static QPointer<tZ72CuaImpressio> c;
    return c;
}
}  // namespace

tZ72CuaImpressio* CuaImpressio() { return Global().data(); }
void CreaCuaImpressio(QObject* parPropietari) {
    // While a queue lives, a second call changes nothing and its owner argument is ignored.
    if (!Global()) Global() = new tZ72CuaImpressio(parPropietari);
}

QString DescripcioTreball(const QString& parDescripcio, const QString& parNomDocument)
{
    // Blank text counts as empty: ("  ", " Carta ") gives "Carta".
    if (!parDescripcio.trimmed().isEmpty()) return parDescripcio.trimmed();
    if (!parNomDocument.trimmed().isEmpty()) return parNomDocument.trimmed();
    return QStringLiteral("documento sin nombre");
}

// ---- The worker ----

// A call the worker hands to the main thread. The worker waits until it ran or until the queue,
// closing, cancels it: the queue's destructor runs in the main thread and may run where no event
// is delivered any more (the application object already gone), so it never waits for a call.
struct tZ72ThreadImprimir::tCridaPrincipal {
    // A call goes Pendent, EnCurs, Feta, or straight from Pendent to Anulada; the last two are
    // final.
    enum tEstat { Pendent, EnCurs, Feta, Anulada };
    QMutex m;
    QWaitCondition c;
    tEstat estat = Pendent;
    std::function<void()> f;

    void Executa() {
        {
            QMutexLocker l(&m);
            // A cancelled call may still be delivered; it must not run then, because f uses a
            // worker that may already be freed.
            if (estat != Pendent) return;
            estat = EnCurs;
        }
        // f runs with the mutex released. An exception is swallowed so that Feta is still set;
        // otherwise the worker would wait for ever. Feta therefore means that f ended, not that it
        // succeeded.
        try {
            f();
        } catch (...) {
        }
        QMutexLocker l(&m);
        estat = Feta;
        c.wakeAll();
    }
    void Anula() {
        QMutexLocker l(&m);
        // A call already running is left to finish, and Espera keeps waiting for it.
        if (estat != Pendent) return;
        estat = Anulada;
        c.wakeAll();
    }
    bool Espera() {
        QMutexLocker l(&m);
        while (estat == Pendent || estat == EnCurs) c.wait(&m);
        return estat == Feta;
    }
};

tZ72ThreadImprimir::tZ72ThreadImprimir(tZ72CuaImpressio* parCua, tLLDocument* parDocumentAMainThread)
    : Cua(parCua), DocumentAMainThread(parDocumentAMainThread) {}

void tZ72ThreadImprimir::RefrescaInfoImpressio(QObject* parContext) {
    if (parContext == nullptr) parContext = QCoreApplication::instance();  // a job printing in the main thread
    if (!ExisteixGLOB() || parContext == nullptr) return;
    // Posted, not called, so any thread may ask for the refresh. GLOB is tested again on delivery
    // because it may have gone in between.
    QMetaObject::invokeMethod(parContext, [] {
        if (ExisteixGLOB()) GLOB().PostaMissatgePrincipal(WM_RefrescaCuaImpressio, 0, 0);
    }, Qt::QueuedConnection);
}

bool tZ72ThreadImprimir::AlFilPrincipal(const std::function<void()>& f) {
    // Posting to the own thread and then waiting would block for ever, since the waiting thread
    // could not deliver the call.
    if (QThread::currentThread() == Cua->thread()) {
        f();
        return true;
    }
    // Shared by the worker, fCrida and the posted lambda, so the mutex and condition last until
    // the last of them lets go.
    auto crida = std::make_shared<tCridaPrincipal>();
    crida->f = f;
    {
        QMutexLocker l(&Cua->fUsExclusiu);
        // The destructor sets fTerminar under this same mutex. Either it comes first and the call
        // is refused here, or it finds fCrida and cancels it; no wait can slip between the two.
        if (fTerminar) return false;
        fCrida = crida;
    }
    // Posted to the queue: a queue that goes away drops it unrun, and cancels it first.
    QMetaObject::invokeMethod(Cua, [crida] { crida->Executa(); }, Qt::QueuedConnection);
    const bool feta = crida->Espera();
    QMutexLocker l(&Cua->fUsExclusiu);
    fCrida.reset();
    return feta;
}

void tZ72ThreadImprimir::InformaTreballFallit(QObject* parContext, const tLLDocument& doc, const QString& motiu) {
    const QString nom = DescripcioTreball(doc.Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString(),
                                          doc.Opcions.fBuscaValorOpcio(QStringLiteral("NombreDocumento")).toString());
    // The text is built now and captured by value, so the document may be freed before the message
    // is delivered.
    const QString text = QStringLiteral("No se ha podido imprimir \"%1\": %2").arg(nom, motiu);
    AfegeixRegistreEsdeveniments(FitxerRegistreEsdeveniments(),
                                 {QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                                  QStringLiteral(" Cola de impresión: ") + text});
    if (parContext == nullptr) parContext = QCoreApplication::instance();
    if (!ExisteixGLOB() || parContext == nullptr) return;
    QMetaObject::invokeMethod(parContext, [text] {
        if (ExisteixGLOB()) GLOB().PostaMissatgePrincipal(WM_MostraMissatge, text, QStringLiteral("Cola de impresión"));
    }, Qt::QueuedConnection);
}

tLLDocument* tZ72ThreadImprimir::DocumentActual() {
    if (DocumentAMainThread != nullptr) return DocumentAMainThread;
    // The lock covers just the read. The pointer stays usable afterwards because Anula deletes no
    // front job, and the destructor joins the workers before it empties the list.
    QMutexLocker l(&Cua->fUsExclusiu);
    return Cua->fList.isEmpty() ? nullptr : Cua->fList.first();
}

void tZ72ThreadImprimir::FerInicialitzaImprimir() {
    RefrescaInfoImpressio(Cua);
    tLLDocument* doc = DocumentActual();
    // With no document the early return must read as not started.
    fIniciat = false;
    if (doc == nullptr) return;
    bool parts = false;
    for (int i = 0; i < doc->ComponentCount(); ++i)
        parts = parts || dynamic_cast<tLLInforme*>(doc->Components(i)) != nullptr || dynamic_cast<tLLFusionRTF*>(doc->Components(i)) != nullptr;
    fIniciat = doc->InicialitzaImprimir(&doc->ThreadZ72Ptr->ConnexioEmpresa(), doc->Opcions, tLLTDIImpressora, doc->Impressora);
    // One tLLInforme or tLLFusionRTF component is enough to skip this call.
    if (!parts) doc->ObtePreguntes_de_Opcions(doc->Opcions);
}

void tZ72ThreadImprimir::FerFreefDocumentAEsborrar() {
    delete fDocumentAEsborrar;
    // Cleared so that RecullFil or the destructor can call this again without a second delete.
    fDocumentAEsborrar = nullptr;
}

// Each turn handles one document: open its database, initialise, print the pages, report an error,
// take it off. A run on DocumentAMainThread ends after one turn; a worker goes on until the list
// is empty or the queue closes.
void tZ72ThreadImprimir::FerExecucio(bool parThreaded) {
    for (;;) {
        tLLDocument* doc = DocumentActual();
        if (doc != nullptr && doc->ThreadZ72Ptr != nullptr) {
            tZ72DadesDeThread* ctx = doc->ThreadZ72Ptr;
            QString error;
            const QString empresa = ctx->NumEmpresa(), exercici = ctx->Exercici();
            try {
                if (!ctx->ConnexioEmpresa().Connected()) ctx->ObraBDEmpresa(exercici, empresa);
                // Tested again because the opening may return without a connection and without
                // throwing.
                if (!ctx->ConnexioEmpresa().Connected())
                    error = QStringLiteral("no se ha podido abrir la empresa %1 del ejercicio %2").arg(empresa, exercici);
                if (ctx->ConnexioEmpresa().Connected()) {
                    // Reset for each job: if the queue closes, AlFilPrincipal returns without
                    // running the lambda, and a true left by the previous job would start the page
                    // loop.
                    fIniciat = false;
                    if (parThreaded) AlFilPrincipal([this] {
                            try {
                                FerInicialitzaImprimir();
                            } catch (...) {
                                // An exception thrown after fIniciat became true must still count
                                // as a refused job.
                                fIniciat = false;
                            }
                        });
                    else FerInicialitzaImprimir();
                    if (fIniciat) {
                        int pagina = doc->DonaSeguentPlanaaImprimir();
                        // With pages 1 and 2 followed by -1, ImprimirPlana runs twice and
                        // FinalitzaImprimir once. fTerminar is read between pages, so a closing
                        // queue waits for the page in progress.
                        while (!doc->EstaTotImpres() && !fTerminar && pagina != -1) {
                            doc->ImprimirPlana(pagina, nullptr, nullptr);
                            pagina = doc->DonaSeguentPlanaaImprimir();
                        }
                        doc->FinalitzaImprimir();
                    } else {
                        error = QStringLiteral("la impresora no ha aceptado el trabajo");
                    }
                }
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            } catch (...) {
                error = QStringLiteral("error desconocido");
            }
            // A job that fails is taken off like a printed one, but never in silence.
            if (!error.isEmpty() && !fTerminar) InformaTreballFallit(Cua, *doc, error);
            if (parThreaded) {
                // The parts' queries go before the connection closes.
                for (int i = 0; i < doc->NumInformes(); ++i) doc->Informe(i)->FinalitzaImprimirInforme();
                try {
                    ctx->TancaBDEmpresa();
                } catch (...) {
                }
            }
        }
        // The document stays in fList here, and the queue's destructor deletes it after joining
        // this worker.
        if (fTerminar) return;
        // This document was never in the list. Returning here also matters because Cua is null in
        // such a run and the code below locks its mutex.
        if (DocumentAMainThread != nullptr) {
            tLLDocument* d = DocumentAMainThread;
            DocumentAMainThread = nullptr;
            delete d;
            return;
        }
        fDocumentAEsborrar = nullptr;
        bool acaba = false;
        {
            QMutexLocker l(&Cua->fUsExclusiu);
            if (!Cua->fList.isEmpty()) {
                // Both lists lose their first entry under one lock, which keeps ids and documents
                // in step. From here fDocumentAEsborrar holds the document until it is freed.
                fDocumentAEsborrar = Cua->fList.takeFirst();
                Cua->fIds.removeFirst();
            }
            Cua->fCount = int(Cua->fList.size());
            // Decided under the same lock as the removal: a job appended just before keeps this
            // worker going, and one appended just after finds fThread null and starts another.
            if (Cua->fList.isEmpty()) {
                // A job queued from now on starts another worker; the queue frees this one when it ends.
                if (Cua->fThread == this) Cua->fThread = nullptr;
                acaba = true;
            }
        }
        // The document is freed in the main thread; when the queue closes first, the queue frees it.
        if (parThreaded) {
            if (!AlFilPrincipal([this] { FerFreefDocumentAEsborrar(); })) return;
        } else {
            if (fDocumentAEsborrar != nullptr) fDocumentAEsborrar->ThreadZ72Ptr = nullptr;
            FerFreefDocumentAEsborrar();
        }
        RefrescaInfoImpressio(Cua);
        if (acaba) return;
    }
}

// ---- The queue ----

tZ72CuaImpressio::tZ72CuaImpressio(QObject* parent) : QObject(parent) {}

tZ72CuaImpressio::~tZ72CuaImpressio() {
    QList<tZ72ThreadImprimir*> fils;
    {
        QMutexLocker l(&fUsExclusiu);
        // Moved to a local list so that the waits below run without the mutex, which the workers
        // need in order to end.
        fils = std::exchange(fFils, {});
        if (fThread != nullptr && !fList.isEmpty()) fList.first()->SetUsuariHaCancelatImpressio(true);
        fThread = nullptr;
        // A worker waiting for the main thread is let go: this may run where no posted call is ever
        // delivered again (the application's own destruction), so nothing here waits for one.
        for (tZ72ThreadImprimir* fil : std::as_const(fils)) {
            fil->fTerminar = true;
            if (fil->fCrida) fil->fCrida->Anula();
        }
    }
    for (tZ72ThreadImprimir* fil : std::as_const(fils)) {
        // A QThread must not be destroyed while running, and the worker may still be using the
        // front document, so the list is emptied only after this.
        fil->wait();
        // Its finished document, when the main thread never got to free it.
        fil->FerFreefDocumentAEsborrar();
        delete fil;
    }
    while (!fList.isEmpty()) delete fList.takeLast();
    fIds.clear();
}

bool tZ72CuaImpressio::TeFil() {
    QMutexLocker l(&fUsExclusiu);
    return fThread != nullptr;
}

bool tZ72CuaImpressio::EsperaFilPrincipal() {
    QMutexLocker l(&fUsExclusiu);
    // Looks through all workers, not just fThread: one that has given up fThread may still be
    // waiting for its last document to be freed.
    for (const tZ72ThreadImprimir* fil : std::as_const(fFils))
        if (fil->fCrida) return true;
    return false;
}

void tZ72CuaImpressio::RecullFil(tZ72ThreadImprimir* parFil) {
    {
        QMutexLocker l(&fUsExclusiu);
        if (!fFils.removeOne(parFil)) return;
    }
    // The finished signal is emitted just before the thread really ends, so the wait is needed
    // before the delete.
    parFil->wait();
    parFil->FerFreefDocumentAEsborrar();
    delete parFil;
}

void tZ72CuaImpressio::Imprimeix(tLLDocument* parDocument, tZ72Printer& parImpressora) {
    if (parDocument == nullptr) return;
    const QStringList args = QCoreApplication::arguments();
    // Starts at 1 to skip the program name; case is ignored, so "/nothreads" works too.
    for (int i = 1; i < args.size(); ++i)
        if (args.at(i).toUpper() == QLatin1String("/NOTHREADS"))
            parDocument->Opcions.fPosaValorOpcio(QStringLiteral("{No_Threaded}"), QStringLiteral("S"));
    if (parDocument->Owner() != nullptr) (void)parDocument->Owner()->TreuComponent(parDocument).release();  // the queue owns it now
    const QString noThreaded = parDocument->Opcions.fBuscaValorOpcio(QStringLiteral("{No_Threaded}")).toString();
    tZ72DadesDeThread* origen = parDocument->ThreadZ72Ptr;
    if (noThreaded == QLatin1String("S") && ExisteixGLOB()) {
        // This context is borrowed from the program, so ThreadPropi stays empty; the refusal
        // branch below relies on that.
        parDocument->ThreadZ72Ptr = GLOB().ThreadPrincipal.get();
    } else {
        // A context of its own keeps the worker off the connection that the caller goes on using.
        parDocument->ThreadPropi = std::make_unique<tZ72DadesDeThread>(origen != nullptr ? origen->Identitat() : tZ72IdentitatPrograma());
        if (origen != nullptr) {
            parDocument->ThreadPropi->CopiaIdentitat(*origen);
            parDocument->ThreadPropi->InicialitzaDefinicioTaules(QString(), true);
        }
        parDocument->ThreadZ72Ptr = parDocument->ThreadPropi.get();
    }
    auto impressora = std::make_unique<tZ72Printer>(&parImpressora.Servei());
    // The job prints with the settings of this moment; later changes to the caller's printer do
    // not reach it.
    impressora->CopiaCaracteristiques(parImpressora);
    parDocument->Impressora = impressora.get();
    parDocument->ImpressoraPropia = std::move(impressora);
    parDocument->OwnsImpressora = true;

    if (parDocument->Opcions.ExisteixOpcio(QStringLiteral("{ImprimirConPrintDialog}")) &&
        parDocument->Opcions.fBuscaValorOpcio(QStringLiteral("{ImprimirConPrintDialog}")).toString() == QLatin1String("S")) {
        TZ72PrintDialog d;
        int de = 1, a = 1;
        if (parDocument->Opcions.ExisteixOpcio(QStringLiteral("{ImprimirRangoPaginas}"))) {
            const QString r = parDocument->Opcions.fBuscaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}")).toString();
            const int guio = int(r.indexOf(u'-'));
            // "3-7" gives de from "3" and a from "7". With no dash, as in "5", guio is -1: a comes
            // from the whole text and de from an empty one.
            de = TextAEnter(guio < 0 ? QString() : r.left(guio));
            a = TextAEnter(r.mid(guio + 1, 100));
        }
        d.FromPage = de;
        d.ToPage = a;
        d.MinPage = 1;
        d.MaxPage = 1000000;
        // A stored interval just fills in the page numbers; the dialog still opens on all pages.
        d.PrintRange = TZ72PrintDialog::prAllPages;
        d.Options = TZ72PrintDialog::poPageNums;
        d.Impressora = static_cast<tZ72Printer*>(parDocument->Impressora);
        const bool acceptat = OnExecutaPrintDialogCua ? OnExecutaPrintDialogCua(d) : d.Execute();
        // Pages 2 to 4 are stored as "2-4"; any other choice stores an empty text.
        parDocument->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"),
                                             d.PrintRange == TZ72PrintDialog::prPageNums ? QStringLiteral("%1-%2").arg(d.FromPage).arg(d.ToPage)
                                                                                         : QString());
        // A refused dialog deletes the document, so the caller must not touch it after Imprimeix.
        if (!acceptat) {
            if (!parDocument->ThreadPropi) parDocument->ThreadZ72Ptr = nullptr;
            delete parDocument;
            return;
        }
        static_cast<tZ72Printer*>(parDocument->Impressora)->RefrescaCaches();
    }

    if (parDocument->Opcions.ExisteixOpcio(QStringLiteral("{No_Threaded}"))) {
        // Never started as a thread: FerExecucio runs directly in the calling thread. The null
        // queue is allowed because DocumentAMainThread is set.
        tZ72ThreadImprimir fil(nullptr, parDocument);
        ExecutaOperacioEnProcesLlistats(111, QVariant(), 0, [&fil](TZ72OENPRF&) { fil.FerExecucio(false); });
    } else {
        QMutexLocker l(&fUsExclusiu);
        fList.append(parDocument);
        fIds.append(fSeguentId++);
        fCount = int(fList.size());
        // A living worker picks the new job up by itself; a second one would print at the same
        // time.
        if (fThread == nullptr) {
            auto* fil = new tZ72ThreadImprimir(this);
            fThread = fil;
            fFils.append(fil);
            // Queued to the queue's thread, because a worker cannot wait for its own end or free
            // itself.
            connect(fil, &QThread::finished, this, [this, fil] { RecullFil(fil); }, Qt::QueuedConnection);
            fil->start();
        }
    }
    tZ72ThreadImprimir::RefrescaInfoImpressio(this);
}

tZ72CuaImpressioInfos tZ72CuaImpressio::DonaLlistaAmbInfos() {
    QMutexLocker l(&fUsExclusiu);
    tZ72CuaImpressioInfos r;
    // The first row is the job at the front. The list is a snapshot: a job may end before its ID
    // comes back to Anula, which then finds no match.
    for (int i = 0; i < fList.size(); ++i)
        r.append({fList.at(i)->Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString(), QString::number(fIds.at(i))});
    return r;
}

void tZ72CuaImpressio::Anula(const QStringList& parIDs) {
    {
        QMutexLocker l(&fUsExclusiu);
        try {
            for (const QString& id : parIDs)
                for (int i = int(fList.size()) - 1; i >= 0; --i) {
                    if (QString::number(fIds.at(i)) != id) continue;
                    // With ids 4, 5 and 6 listed, cancelling "5" deletes that document here, while
                    // cancelling "4" just marks it: the worker may be printing the front job, and
                    // takes it off itself.
                    if (i > 0) {
                        delete fList.takeAt(i);
                        fIds.removeAt(i);
                    } else {
                        fList.first()->SetUsuariHaCancelatImpressio(true);
                    }
                    break;
                }
        } catch (...) {
        }
        fCount = int(fList.size());
    }
    tZ72ThreadImprimir::RefrescaInfoImpressio(this);
}
