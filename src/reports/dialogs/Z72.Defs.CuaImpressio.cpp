#include "Z72.Defs.CuaImpressio.h"

#include "Llistats.Dialegs.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutexLocker>
#include <QPointer>

std::function<bool(TZ72PrintDialog&)> OnExecutaPrintDialogCua;

namespace {
QPointer<tZ72CuaImpressio>& Global() {
    static QPointer<tZ72CuaImpressio> c;
    return c;
}
}  // namespace

tZ72CuaImpressio* CuaImpressio() { return Global().data(); }
void CreaCuaImpressio(QObject* parPropietari) {
    if (!Global()) Global() = new tZ72CuaImpressio(parPropietari);
}

// ---- The worker ----

tZ72ThreadImprimir::tZ72ThreadImprimir(tZ72CuaImpressio* parCua, tLLDocument* parDocumentAMainThread)
    : Cua(parCua), DocumentAMainThread(parDocumentAMainThread) {}

void tZ72ThreadImprimir::RefrescaInfoImpressio() {
    if (!ExisteixGLOB()) return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        if (ExisteixGLOB()) GLOB().PostaMissatgePrincipal(WM_RefrescaCuaImpressio, 0, 0);
    }, Qt::QueuedConnection);
}

void tZ72ThreadImprimir::AlFilPrincipal(const std::function<void()>& f) {
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) f();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

void tZ72ThreadImprimir::InformaTreballFallit(const tLLDocument& doc, const QString& motiu) {
    const QString nom = doc.Opcions.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString();
    const QString text = QStringLiteral("No se ha podido imprimir \"%1\": %2").arg(nom, motiu);
    AfegeixRegistreEsdeveniments(FitxerRegistreEsdeveniments(),
                                 {QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                                  QStringLiteral(" Cola de impresión: ") + text});
    if (!ExisteixGLOB()) return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [text] {
        if (ExisteixGLOB()) GLOB().PostaMissatgePrincipal(WM_MostraMissatge, text, QStringLiteral("Cola de impresión"));
    }, Qt::QueuedConnection);
}

tLLDocument* tZ72ThreadImprimir::DocumentActual() {
    if (DocumentAMainThread != nullptr) return DocumentAMainThread;
    QMutexLocker l(&Cua->fUsExclusiu);
    return Cua->fList.isEmpty() ? nullptr : Cua->fList.first();
}

void tZ72ThreadImprimir::FerInicialitzaImprimir() {
    RefrescaInfoImpressio();
    tLLDocument* doc = DocumentActual();
    fIniciat = false;
    if (doc == nullptr) return;
    bool parts = false;
    for (int i = 0; i < doc->ComponentCount(); ++i)
        parts = parts || dynamic_cast<tLLInforme*>(doc->Components(i)) != nullptr || dynamic_cast<tLLFusionRTF*>(doc->Components(i)) != nullptr;
    fIniciat = doc->InicialitzaImprimir(&doc->ThreadZ72Ptr->ConnexioEmpresa(), doc->Opcions, tLLTDIImpressora, doc->Impressora);
    if (!parts) doc->ObtePreguntes_de_Opcions(doc->Opcions);
}

void tZ72ThreadImprimir::FerFreefDocumentAEsborrar() {
    delete fDocumentAEsborrar;
    fDocumentAEsborrar = nullptr;
}

void tZ72ThreadImprimir::FerExecucio(bool parThreaded) {
    for (;;) {
        tLLDocument* doc = DocumentActual();
        if (doc != nullptr && doc->ThreadZ72Ptr != nullptr) {
            tZ72DadesDeThread* ctx = doc->ThreadZ72Ptr;
            QString error;
            const QString empresa = ctx->NumEmpresa(), exercici = ctx->Exercici();
            try {
                if (!ctx->ConnexioEmpresa().Connected()) ctx->ObraBDEmpresa(exercici, empresa);
                if (!ctx->ConnexioEmpresa().Connected())
                    error = QStringLiteral("no se ha podido abrir la empresa %1 del ejercicio %2").arg(empresa, exercici);
                if (ctx->ConnexioEmpresa().Connected()) {
                    if (parThreaded) AlFilPrincipal([this] {
                            try {
                                FerInicialitzaImprimir();
                            } catch (...) {
                                fIniciat = false;
                            }
                        });
                    else FerInicialitzaImprimir();
                    if (fIniciat) {
                        int pagina = doc->DonaSeguentPlanaaImprimir();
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
            if (!error.isEmpty() && !fTerminar) InformaTreballFallit(*doc, error);
            if (parThreaded) {
                // The parts' queries go before the connection closes.
                for (int i = 0; i < doc->NumInformes(); ++i) doc->Informe(i)->FinalitzaImprimirInforme();
                try {
                    ctx->TancaBDEmpresa();
                } catch (...) {
                }
            }
        }
        if (fTerminar) return;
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
                fDocumentAEsborrar = Cua->fList.takeFirst();
                Cua->fIds.removeFirst();
            }
            Cua->fCount = int(Cua->fList.size());
            if (Cua->fList.isEmpty()) {
                if (parThreaded) connect(this, &QThread::finished, this, &QObject::deleteLater);
                Cua->fThread = nullptr;
                acaba = true;
            }
        }
        if (parThreaded) AlFilPrincipal([this] { FerFreefDocumentAEsborrar(); });
        else {
            if (fDocumentAEsborrar != nullptr) fDocumentAEsborrar->ThreadZ72Ptr = nullptr;
            FerFreefDocumentAEsborrar();
        }
        RefrescaInfoImpressio();
        if (acaba) return;
    }
}

// ---- The queue ----

tZ72CuaImpressio::tZ72CuaImpressio(QObject* parent) : QObject(parent) {}

tZ72CuaImpressio::~tZ72CuaImpressio() {
    tZ72ThreadImprimir* fil = nullptr;
    {
        QMutexLocker l(&fUsExclusiu);
        fil = fThread;
        if (fil != nullptr && !fList.isEmpty()) fList.first()->SetUsuariHaCancelatImpressio(true);
        if (fil != nullptr) fil->fTerminar = true;
    }
    if (fil != nullptr) {
        // The worker may be waiting for the main thread: let it through until it ends.
        while (!fil->wait(10)) QCoreApplication::processEvents();
        delete fil;
    }
    while (!fList.isEmpty()) delete fList.takeLast();
    fIds.clear();
}

bool tZ72CuaImpressio::TeFil() {
    QMutexLocker l(&fUsExclusiu);
    return fThread != nullptr;
}

void tZ72CuaImpressio::Imprimeix(tLLDocument* parDocument, tZ72Printer& parImpressora) {
    if (parDocument == nullptr) return;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args.at(i).toUpper() == QLatin1String("/NOTHREADS"))
            parDocument->Opcions.fPosaValorOpcio(QStringLiteral("{No_Threaded}"), QStringLiteral("S"));
    if (parDocument->Owner() != nullptr) (void)parDocument->Owner()->TreuComponent(parDocument).release();  // the queue owns it now
    const QString noThreaded = parDocument->Opcions.fBuscaValorOpcio(QStringLiteral("{No_Threaded}")).toString();
    tZ72DadesDeThread* origen = parDocument->ThreadZ72Ptr;
    if (noThreaded == QLatin1String("S") && ExisteixGLOB()) {
        parDocument->ThreadZ72Ptr = GLOB().ThreadPrincipal.get();
    } else {
        parDocument->ThreadPropi = std::make_unique<tZ72DadesDeThread>(origen != nullptr ? origen->Identitat() : tZ72IdentitatPrograma());
        if (origen != nullptr) {
            parDocument->ThreadPropi->CopiaIdentitat(*origen);
            parDocument->ThreadPropi->InicialitzaDefinicioTaules(QString(), true);
        }
        parDocument->ThreadZ72Ptr = parDocument->ThreadPropi.get();
    }
    auto impressora = std::make_unique<tZ72Printer>(&parImpressora.Servei());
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
            de = TextAEnter(guio < 0 ? QString() : r.left(guio));
            a = TextAEnter(r.mid(guio + 1, 100));
        }
        d.FromPage = de;
        d.ToPage = a;
        d.MinPage = 1;
        d.MaxPage = 1000000;
        d.PrintRange = TZ72PrintDialog::prAllPages;
        d.Options = TZ72PrintDialog::poPageNums;
        d.Impressora = static_cast<tZ72Printer*>(parDocument->Impressora);
        const bool acceptat = OnExecutaPrintDialogCua ? OnExecutaPrintDialogCua(d) : d.Execute();
        parDocument->Opcions.fPosaValorOpcio(QStringLiteral("{ImprimirRangoPaginas}"),
                                             d.PrintRange == TZ72PrintDialog::prPageNums ? QStringLiteral("%1-%2").arg(d.FromPage).arg(d.ToPage)
                                                                                         : QString());
        if (!acceptat) {
            if (!parDocument->ThreadPropi) parDocument->ThreadZ72Ptr = nullptr;
            delete parDocument;
            return;
        }
        static_cast<tZ72Printer*>(parDocument->Impressora)->RefrescaCaches();
    }

    if (parDocument->Opcions.ExisteixOpcio(QStringLiteral("{No_Threaded}"))) {
        tZ72ThreadImprimir fil(nullptr, parDocument);
        ExecutaOperacioEnProcesLlistats(111, QVariant(), 0, [&fil](TZ72OENPRF&) { fil.FerExecucio(false); });
    } else {
        QMutexLocker l(&fUsExclusiu);
        fList.append(parDocument);
        fIds.append(fSeguentId++);
        fCount = int(fList.size());
        if (fThread == nullptr) {
            fThread = new tZ72ThreadImprimir(this);
            fThread->start();
        }
    }
    tZ72ThreadImprimir::RefrescaInfoImpressio();
}

tZ72CuaImpressioInfos tZ72CuaImpressio::DonaLlistaAmbInfos() {
    QMutexLocker l(&fUsExclusiu);
    tZ72CuaImpressioInfos r;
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
    tZ72ThreadImprimir::RefrescaInfoImpressio();
}
