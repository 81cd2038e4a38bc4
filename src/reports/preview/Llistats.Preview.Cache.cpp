#include "Llistats.Preview.Cache.h"

#include "Llistats.Motor.Document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <exception>

// ---- One cache file ----

std::function<qint64(const QString&)> TCacheStream::LlegidorEspaiLliure = [](const QString& parCarpeta) {
    return QStorageInfo(parCarpeta).bytesAvailable();
};

TCacheStream::TCacheStream() {
    fCarpeta = QDir::tempPath();
    // A temporary file is made readable and writable by its owner only.
    auto f = std::make_unique<QTemporaryFile>(fCarpeta + QStringLiteral("/Q8TMPXXXXXX"));
    f->setAutoRemove(true);
    if (!f->open()) return;
    f->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fLectura.setFileName(f->fileName());
    if (!fLectura.open(QIODevice::ReadOnly)) return;
    Fn = f->fileName();
    fEscriptura = std::move(f);
    fActivada = true;
}

TCacheStream::~TCacheStream() {
    fLectura.close();
    if (fEscriptura) fEscriptura->remove();
}

bool TCacheStream::EscriuCua() {
    // Under the lock. A failed write turns the cache off and empties it.
    if (fCua.isEmpty()) return true;
    if (!fEscriptura->seek(fEnFitxer) || fEscriptura->write(fCua) != fCua.size() || !fEscriptura->flush()) {
        fActivada = false;
        fUltimaPagina = 0;
        fIndex.clear();
        fBones.clear();
        fCua.clear();
        fMida = fEnFitxer = 0;
        fEscriptura->resize(0);
        return false;
    }
    fEnFitxer += fCua.size();
    fCua.resize(0);  // its memory stays for the next entries
    return true;
}

bool TCacheStream::Afegeix(const QByteArray& parBytes, bool parBona) {
    QMutexLocker l(&fMutex);
    if (!fActivada || !fEscriptura) return false;
    // Entries gather in memory and go to the file together: one write for many pages.
    const qint64 pos = fMida;
    fCua.append(parBytes);
    fMida += parBytes.size();
    return Indexa(pos, parBona);
}

bool TCacheStream::Indexa(qint64 parPosicio, bool parBona) {
    // Under the lock, the entry appended at parPosicio.
    if (fCua.size() >= MidaCua && !EscriuCua()) return false;
    // The entry is whole in the cache before the count shows it.
    fIndex.push_back(parPosicio);
    fBones.push_back(parBona);
    fUltimaPagina = int(fIndex.size());
    return true;
}

bool TCacheStream::HiHaEspai() {
    // Asking the disk costs more than writing a page: it is asked again only when what was appended
    // since could have brought the free space near the minimum, or after a while.
    QMutexLocker l(&fMutex);
    const bool llegeix = fEspaiLlegit < 0 || fEspaiLlegit - fEscritDesDeLectura < EspaiMinim + MargeEspai ||
                         !fDesDeLectura.isValid() || fDesDeLectura.elapsed() >= MsEntreLectures;
    if (llegeix) {
        fEspaiLlegit = LlegidorEspaiLliure(fCarpeta);
        fEscritDesDeLectura = 0;
        fDesDeLectura.start();
    }
    return fEspaiLlegit - fEscritDesDeLectura >= EspaiMinim;
}

bool TCacheStream::EscriuNovaPagina(const tZ72Metafile& parMeta, bool parBona) {
    if (!Activada() || !HiHaEspai()) {
        Desactiva();
        return false;
    }
    // The page is written straight after the entries gathered in memory.
    QMutexLocker l(&fMutex);
    if (!fActivada || !fEscriptura) return false;
    const qint64 pos = fMida;
    const qsizetype abans = fCua.size();
    // The memory of the entries gathered is taken once, for as many as go to the file together.
    if (fCua.capacity() < MidaCua) fCua.reserve(MidaCua + MidaCua / 4);
    parMeta.AfegeixBytes(fCua);
    const qsizetype mida = fCua.size() - abans;
    fEscritDesDeLectura += mida;
    fMida += mida;
    return Indexa(pos, parBona);
}

void TCacheStream::EscriuDadesHintInfoPagina(tLLDocument& parDocument) {
    QByteArray b;
    if (parDocument.cLlistaCamps) {
        tLLDocument::tLLLlistesCamps& c = *parDocument.cLlistaCamps;
        const qsizetype n = c.ValorsLeft.size();
        if (c.ValorsTop.size() != n || c.ValorsRight.size() != n || c.ValorsBottom.size() != n || c.Taula.size() != n || c.Clau.size() != n)
            c.Buida();
        auto int32 = [&b](qint32 v) {
            char x[4];
            qToLittleEndian(v, x);
            b.append(x, 4);
        };
        const int m = int(c.Clau.size());
        int32(m);
        for (int i = 0; i < m; ++i) {
            int32(c.ValorsLeft[i]);
            int32(c.ValorsTop[i]);
            int32(c.ValorsRight[i]);
            int32(c.ValorsBottom[i]);
            int32(c.Taula[i]);
            // Keys are single-byte text; one of 2048 characters or more is stored as "*".
            const QByteArray clau = c.Clau[i].size() >= 2048 ? QByteArray("*") : c.Clau[i].toLatin1();
            int32(qint32(clau.size()));
            b.append(clau);
        }
    }
    Afegeix(b, true);
}

bool TCacheStream::PosicionaLecturaEnPagina(int parNumPag) const {
    QMutexLocker l(&fMutex);
    return fActivada && parNumPag >= 1 && parNumPag <= fUltimaPagina && fBones[size_t(parNumPag - 1)];
}

QByteArray TCacheStream::LlegeixEntrada(int parNumPag, qint64 parMidaMaxima) {
    QMutexLocker l(&fMutex);
    if (!fActivada || parNumPag < 1 || parNumPag > fUltimaPagina || !fBones[size_t(parNumPag - 1)]) return {};
    const qint64 inici = fIndex[size_t(parNumPag - 1)];
    const qint64 fi = parNumPag < fUltimaPagina ? fIndex[size_t(parNumPag)] : fMida;
    const qint64 mida = std::min(fi - inici, parMidaMaxima);
    // The entries not yet written lie in memory.
    if (inici >= fEnFitxer) return fCua.mid(qsizetype(inici - fEnFitxer), qsizetype(mida));
    if (!fLectura.seek(inici)) return {};
    QByteArray b = fLectura.read(mida);
    if (b.isNull()) b = QByteArray("");  // an empty entry is still an entry
    return b;
}

bool TCacheStream::LlegeixPagina(int parNumPag, tZ72Metafile& parMeta) {
    const QByteArray b = LlegeixEntrada(parNumPag, std::numeric_limits<qint64>::max());
    if (b.isEmpty()) return false;
    const qint64 mida = tZ72Metafile::MidaDeCapcalera(b);
    return mida > 0 && parMeta.LlegeixBytes(b.left(mida));
}

bool TCacheStream::LlegeixDadesHintInfoPagina(int parNumPag, tLLDocument& parDocument) {
    if (!PosicionaLecturaEnPagina(parNumPag)) return false;
    if (!parDocument.vLlistaCamps) return true;
    const QByteArray b = LlegeixEntrada(parNumPag, std::numeric_limits<qint64>::max());
    tLLDocument::tLLLlistesCamps& v = *parDocument.vLlistaCamps;
    v.Buida();
    qsizetype p = 0;
    auto int32 = [&](qint32& r) {
        if (p + 4 > b.size()) return false;
        r = qFromLittleEndian<qint32>(b.constData() + p);
        p += 4;
        return true;
    };
    qint32 n = 0;
    if (!int32(n)) return true;
    for (qint32 i = 0; i < n; ++i) {
        qint32 l = 0, t = 0, r = 0, bo = 0, taula = 0, mida = 0;
        if (!int32(l) || !int32(t) || !int32(r) || !int32(bo) || !int32(taula) || !int32(mida) || mida < 0 || mida > 2048 ||
            p + mida > b.size())
            break;
        v.ValorsLeft.append(l);
        v.ValorsTop.append(t);
        v.ValorsRight.append(r);
        v.ValorsBottom.append(bo);
        v.Taula.append(taula);
        v.Clau.append(QString::fromLatin1(b.constData() + p, mida));
        p += mida;
    }
    return true;
}

void TCacheStream::EsborraTot() {
    QMutexLocker l(&fMutex);
    fIndex.clear();
    fBones.clear();
    fUltimaPagina = 0;
    fCua.clear();
    fMida = fEnFitxer = 0;
    if (fEscriptura) fEscriptura->resize(0);
    fActivada = fEscriptura != nullptr;
}

void TCacheStream::Desactiva() {
    QMutexLocker l(&fMutex);
    fActivada = false;
    fIndex.clear();
    fBones.clear();
    fUltimaPagina = 0;
    fCua.clear();
    fMida = fEnFitxer = 0;
    if (fEscriptura) fEscriptura->resize(0);
}

qint64 TCacheStream::MidaFitxer() const {
    QMutexLocker l(&fMutex);
    return fEscriptura ? fMida : 0;
}

tZ72CachesPreview::tZ72CachesPreview()
    : Cache(std::make_unique<TCacheStream>()), CachePautat(std::make_unique<TCacheStream>()), CacheHintInfo(std::make_unique<TCacheStream>()) {}

bool tZ72CachesPreview::Activades() const { return Cache->Activada() && CachePautat->Activada() && CacheHintInfo->Activada(); }

void tZ72CachesPreview::EsborraTot() {
    Cache->EsborraTot();
    CachePautat->EsborraTot();
    CacheHintInfo->EsborraTot();
}

void tZ72CachesPreview::Desactiva() {
    Cache->Desactiva();
    CachePautat->Desactiva();
    CacheHintInfo->Desactiva();
}

// ---- The render step ----

tZ72ResultatPlana ImprimeixPlanaACache(int parNumPlana, tLLDocument& parDocument, tZ72Metafile& parMeta, tZ72Metafile& parMetaPautat,
                                       tZ72CachesPreview& parCaches) {
    tZ72ResultatPlana r;
    {
        tZ72CanvasMetafile dispositiu(parMeta), dispositiuPautat(parMetaPautat);
        QPainter canvas(&dispositiu), canvasPautat(&dispositiuPautat);
        try {
            r.Resultat = parDocument.ImprimirPlana(parNumPlana, &canvas, &canvasPautat);
        } catch (const std::exception& e) {
            r.Error = QString::fromUtf8(e.what());
        } catch (...) {
            r.Error = QStringLiteral("Error desconocido al generar la página");
        }
    }
    // Only the next page the caches lack is appended, so entry k stays page k.
    const bool nova = parDocument.fNumPlanaDocument == parCaches.Cache->UltimaPagina() + 1;
    if (nova && parCaches.Activades()) {
        const bool bona = r.Error.isEmpty();
        parCaches.Cache->EscriuNovaPagina(parMeta, bona);
        parCaches.CachePautat->EscriuNovaPagina(parMetaPautat, bona);
        parCaches.CacheHintInfo->EscriuDadesHintInfoPagina(parDocument);
        if (!parCaches.Activades()) parCaches.Desactiva();
    } else if (!parCaches.Activades()) {
        parCaches.Desactiva();
    }
    return r;
}

// ---- The background renderer ----

tZ72PreviewThread::tZ72PreviewThread(TLLPreview_B& parFinestra, int parNumPlana) : NumPlana(parNumPlana), fFinestra(parFinestra) {
    fTimer = new QTimer(this);
    fTimer->setInterval(0);
    connect(fTimer, &QTimer::timeout, this, &tZ72PreviewThread::Pas);
}

tZ72PreviewThread::~tZ72PreviewThread() = default;

void tZ72PreviewThread::start() {
    if (fEnMarxa || fAcabat) return;
    if (!fFinestra.Caches.Cache->Activada()) {
        fAcabat = true;
        return;
    }
    fMeta.Mida = fFinestra.TamanyPlana - QSize(1, 1);
    fMetaPautat.Mida = fMeta.Mida;
    fEnMarxa = true;
    fTimer->start();
}

void tZ72PreviewThread::Acaba() {
    fTimer->stop();
    fEnMarxa = false;
    fAcabat = true;
    fFinestra.Publica();
    fFinestra.AvisaPlana();
}

void tZ72PreviewThread::Atura() {
    AvisCalParar = true;
    if (!fDinsPas && fEnMarxa) Acaba();
}

void tZ72PreviewThread::Pas() {
    // A few pages follow one another within a turn of the event loop, for a few milliseconds at most: a turn
    // costs about what a short page does, and the window still answers between turns.
    QElapsedTimer torn;
    torn.start();
    int fetes = 0;
    do {
        if (!PasPlana()) return;
    } while (fEnMarxa && ++fetes < PlanesPerTorn && torn.elapsed() < MsPerTorn);
}

bool tZ72PreviewThread::PasPlana() {
    if (!fEnMarxa || fDinsPas) return false;
    TLLPreview_B& f = fFinestra;
    tLLDocument& doc = f.Document();
    if (AvisCalParar || f.ThreadCalParar || doc.EstaTotImpres() || (f.Imprimiendo && !f.fEsperantThread)) {
        if (AvisCalParar || f.ThreadCalParar || doc.EstaTotImpres()) Acaba();
        return false;
    }
    fDinsPas = true;
    const tZ72ResultatPlana r = ImprimeixPlanaACache(NumPlana, doc, fMeta, fMetaPautat, f.Caches);
    fDinsPas = false;
    f.Publica();
    f.AvisaPlana();
    if (!r.Error.isEmpty()) {
        Acaba();
        emit ErrorMotor(r.Error);
        return false;
    }
    if (!f.Caches.Cache->Activada()) {
        Acaba();
        emit CacheDesactivada();
        return false;
    }
    ++NumPlana;
    const bool fi = doc.EstaTotImpres() || AvisCalParar || f.ThreadCalParar;
    if (fi) Acaba();
    emit PlanaFeta(NumPlana);
    return !fi;
}

// ---- The page controller ----

TLLPreview_B::TLLPreview_B(tLLDocument& parDocument) : fDocument(parDocument), fReceptor(std::make_unique<QObject>()) {
    PosaTamanyPlana(TamanyPlana);
}

TLLPreview_B::~TLLPreview_B() {
    // The worker gives the document back and closes its connections before it ends.
    fFil.reset();
    if (fThread) fThread->Atura();
}

bool TLLPreview_B::AmbFil() {
    if (!fOrigenDecidit) {
        fOrigenDecidit = true;
        const tZ72OrigenDadesPreview o = tZ72OrigenDadesPreview::Per(fDocument);
        if (o.Forma == tZ72OrigenDadesPreview::Fil) {
            // The field lists exist before the worker starts, so that it never makes them while the window reads.
            fDocument.LlistesCampsPlana();
            fFil = std::make_unique<tZ72FilPreview>(fDocument, Caches, o, TamanyPlana);
            fFil->CalParar = &ThreadCalParar;
            QObject* receptor = fReceptor.get();
            fFil->OnPublica = [this](int n, bool tot) {
                fNumPlanaDocument = n;
                fTotImpres = tot;
            };
            // Each change of the worker's state wakes a wait of the window's thread.
            fFil->OnCanvi = [receptor] { QMetaObject::invokeMethod(receptor, [] {}, Qt::QueuedConnection); };
            fFil->OnPlanaAvancada = [this, receptor](int n) {
                QMetaObject::invokeMethod(receptor, [this, n] { PlanaAvancada(n); }, Qt::QueuedConnection);
            };
            fFil->start();
        }
    }
    return fFil != nullptr;
}

void TLLPreview_B::PlanaAvancada(int parSeguent) {
    if (!fFil) return;
    const QString e = fFil->PrenError();
    if (!e.isEmpty()) {
        UltimError = e;
        if (OnErrorMotor) OnErrorMotor(e);
    }
    if (fFil->CacheDesactivada()) {
        if (OnCacheDesactivada) OnCacheDesactivada();
        return;
    }
    if (OnPlanaThread) OnPlanaThread(parSeguent);
}

void TLLPreview_B::EsperaFilInactiu() {
    while (fFil && fFil->Ocupat()) {
        if (!(EsperaSenseEvents && EsperaSenseEvents())) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (fFil) fFil->EsperaCanvi(10);
    }
}

void TLLPreview_B::AlliberaDocument() {
    if (!fFil) return;
    AturaThread();
    fFil->Allibera();
    EsperaFilInactiu();
}

void TLLPreview_B::EsperaFil(tZ72ProgresPlanes* parProgres, bool& parCancelat) {
    // The window's events keep flowing while it waits: the worker posts one after each page it renders.
    while (fFil->Demanant()) {
        if (parProgres) {
            if (parProgres->Texte) parProgres->Texte(QString::number(NumPlanaDocument()));
            if (parProgres->Cancelat && parProgres->Cancelat()) {
                parCancelat = true;
                return;
            }
        }
        if (ResultatModal()) {
            parCancelat = true;
            return;
        }
        // Before the window shows there is nothing of it to answer: the wait blocks on the worker's condition.
        if (EsperaSenseEvents && EsperaSenseEvents()) fFil->EsperaCanvi(50);
        else QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

int TLLPreview_B::CarregaPlanaFil(int parNumPag, bool parAmbDetalls) {
    if (EstaTotImpres() && parNumPag > NumPlanaDocument() && NumPlanaDocument() > 0) parNumPag = NumPlanaDocument();
    if (Caches.Cache->LlegeixPagina(parNumPag, Meta)) {
        if (parAmbDetalls) CarregaDetalls(parNumPag, true);
        return parNumPag;
    }
    fNumPlanaACalcular = parNumPag;
    const int feta = NumPlanaDocument();
    bool cancelat = false;
    fFil->Demana(parNumPag);
    fEsperantThread = true;
    Executa(parNumPag > feta + 1 || parNumPag < feta, [&](tZ72ProgresPlanes* p) { EsperaFil(p, cancelat); });
    fEsperantThread = false;
    const QString errorContext = fFil->ErrorContext();
    if (!errorContext.isEmpty()) {
        // The worker could not open the document's data: it never took the document, which is rendered here.
        fFil.reset();
        return -1;
    }
    if (cancelat) fFil->CancelaDemanda();
    const QString error = fFil->PrenError();
    if (!error.isEmpty()) UltimError = error;
    if (fFil->CacheDesactivada() && OnCacheDesactivada) OnCacheDesactivada();
    int r = parNumPag;
    // A cancelled wait, an engine error or the end of the document: the last page produced.
    if (cancelat || !Caches.Cache->PosicionaLecturaEnPagina(r)) r = std::min(parNumPag, NumPlanaDocument());
    if (ResultatModal() || r < 1) return r;
    if (Caches.Cache->LlegeixPagina(r, Meta)) {
        if (parAmbDetalls) CarregaDetalls(r, true);
        return r;
    }
    // Not in the cache (an engine error, or the caches are off): the worker's own copy of its last page.
    if (!fFil->Ocupat() && fFil->UltimaPlana == r) {
        Meta.LlegeixBytes(fFil->Meta.Bytes());
        MetaPautat.LlegeixBytes(fFil->MetaPautat.Bytes());
        if (fDocument.vLlistaCamps && fDocument.cLlistaCamps) *fDocument.vLlistaCamps = *fDocument.cLlistaCamps;
    }
    return r;
}

void TLLPreview_B::PosaTamanyPlana(const QSize& parMida) {
    TamanyPlana = parMida;
    Meta.Mida = parMida - QSize(1, 1);
    MetaPautat.Mida = Meta.Mida;
}

void TLLPreview_B::Publica() {
    fNumPlanaDocument = fDocument.fNumPlanaDocument;
    fTotImpres = fDocument.EstaTotImpres();
}

void TLLPreview_B::AvisaPlana() {
    QMutexLocker l(&fMutexEspera);
    fCondicio.wakeAll();
}

void TLLPreview_B::EsperaCondicio() {
    if (fFil) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (fFil) fFil->EsperaCanvi(10);
        return;
    }
    // Events keep flowing (the window paints, the progress window's Cancel works) while the wait blocks on
    // the condition the thread signals after every page.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (ThreadEnMarxa()) return;  // the renderer works in this thread's event loop
    QMutexLocker l(&fMutexEspera);
    fCondicio.wait(&fMutexEspera, 30);
}

bool TLLPreview_B::ThreadEnMarxa() const {
    if (fFil) return fFil->Avancant();
    return fThread && fThread->isRunning();
}

void TLLPreview_B::AturaThread() {
    if (fFil) {
        ThreadCalParar = true;
        fFil->Atura();
        EsperaFilInactiu();
        return;
    }
    if (!fThread) return;
    ThreadCalParar = true;
    fThread->Atura();
}

void TLLPreview_B::Prepara() {
    AturaThread();
    fThread.reset();
    Caches.EsborraTot();
    ThreadCalParar = false;
    UltimError.clear();
    Publica();
}

void TLLPreview_B::EngegaThreadCache() {
    if (!ThreadActivat || !Caches.Cache->Activada()) return;
    if (AmbFil()) {
        ThreadCalParar = false;
        fFil->Avanca(true);
        return;
    }
    if (ThreadEnMarxa()) return;
    ThreadCalParar = false;
    Publica();
    // A finished thread is never started again: a new one continues after the last page produced.
    if (fThread) fThread.release()->deleteLater();
    fThread = std::make_unique<tZ72PreviewThread>(*this, fDocument.fNumPlanaDocument + 1);
    QObject::connect(fThread.get(), &tZ72PreviewThread::PlanaFeta, fThread.get(), [this](int n) {
        if (OnPlanaThread) OnPlanaThread(n);
    });
    QObject::connect(fThread.get(), &tZ72PreviewThread::ErrorMotor, fThread.get(), [this](const QString& e) {
        UltimError = e;
        if (OnErrorMotor) OnErrorMotor(e);
    });
    QObject::connect(fThread.get(), &tZ72PreviewThread::CacheDesactivada, fThread.get(), [this] {
        if (OnCacheDesactivada) OnCacheDesactivada();
    });
    fThread->start();
}

void TLLPreview_B::Executa(bool parAmbFinestra, const std::function<void(tZ72ProgresPlanes*)>& parFeina) {
    if (parAmbFinestra && ExecutaAmbProgres) ExecutaAmbProgres([&](tZ72ProgresPlanes& p) { parFeina(&p); });
    else parFeina(nullptr);
}

void TLLPreview_B::EsperaPlanaACache(tZ72ProgresPlanes* parProgres) {
    while (!Caches.Cache->PosicionaLecturaEnPagina(fNumPlanaACalcular)) {
        if (parProgres) {
            if (parProgres->Texte) parProgres->Texte(QString::number(NumPlanaDocument()));
            if (parProgres->Cancelat && parProgres->Cancelat()) {
                fNumPlanaACalcular = NumPlanaDocument();
                return;
            }
        }
        if (ResultatModal()) {
            fNumPlanaACalcular = NumPlanaDocument();
            return;
        }
        if (EstaTotImpres() && NumPlanaDocument() < fNumPlanaACalcular) {
            fNumPlanaACalcular = NumPlanaDocument();
            return;
        }
        if (!Caches.Cache->Activada() || !ThreadActivat || !ThreadEnMarxa()) return;
        EsperaCondicio();
    }
}

void TLLPreview_B::CalculaPlanesSincron(tZ72ProgresPlanes* parProgres) {
    tLLDocument& d = fDocument;
    fUltimPasAmbPlana = true;
    while (fNumPlanaACalcular < d.fNumPlanaDocument || (d.fNumPlanaDocument < fNumPlanaACalcular && !d.EstaTotImpres())) {
        const int abans = d.fNumPlanaDocument;
        const tZ72ResultatPlana r = ImprimeixPlanaACache(fNumPlanaACalcular, d, Meta, MetaPautat, Caches);
        fUltimPasAmbPlana = r.Resultat || d.fNumPlanaDocument != abans;
        Publica();
        if (!r.Error.isEmpty()) {
            UltimError = r.Error;
            break;
        }
        if (parProgres) {
            if (parProgres->Texte) parProgres->Texte(QString::number(d.fNumPlanaDocument));
            if (parProgres->Cancelat && parProgres->Cancelat()) break;
        }
        // The window closing (a result given meanwhile) ends the loop at the last page produced.
        if (ResultatModal()) break;
        if (d.EstaTotImpres() && d.fNumPlanaDocument != fNumPlanaACalcular) break;
        if (!r.Resultat && d.fNumPlanaDocument == 0) break;
    }
}

void TLLPreview_B::CarregaDetalls(int parNumPag, bool parEsperant) {
    if (parEsperant) {
        fEsperantThread = true;
        while (!Caches.CachePautat->PosicionaLecturaEnPagina(parNumPag) || !Caches.CacheHintInfo->PosicionaLecturaEnPagina(parNumPag)) {
            if (ResultatModal() || !(fFil ? fFil->Ocupat() : ThreadEnMarxa())) break;
            EsperaCondicio();
        }
        fEsperantThread = false;
    }
    if (!Caches.CachePautat->LlegeixPagina(parNumPag, MetaPautat)) MetaPautat.Buida();
    Caches.CacheHintInfo->LlegeixDadesHintInfoPagina(parNumPag, fDocument);
}

int TLLPreview_B::CarregaPlana(int parNumPag, bool parAmbDetalls) {
    struct Guarda {
        bool& b;
        explicit Guarda(bool& x) : b(x) { b = true; }
        ~Guarda() { b = false; }
    } guarda(Imprimiendo);
    if (parNumPag < 1) parNumPag = 1;
    if (AmbFil()) {
        const int r = CarregaPlanaFil(parNumPag, parAmbDetalls);
        if (r >= 0) return r;
        // The worker could not open the data (its reason is kept for the window): rendered here from now on.
    }
    if (ThreadEnMarxa()) {
        fNumPlanaACalcular = parNumPag;
        fEsperantThread = true;
        Executa(parNumPag > NumPlanaDocument() + 1, [this](tZ72ProgresPlanes* p) { EsperaPlanaACache(p); });
        fEsperantThread = false;
        parNumPag = fNumPlanaACalcular;
        if (EstaTotImpres() && NumPlanaDocument() < parNumPag) parNumPag = NumPlanaDocument();
        if (ResultatModal() || parNumPag < 1) return parNumPag;
        if (Caches.Cache->LlegeixPagina(parNumPag, Meta)) {
            if (parAmbDetalls) CarregaDetalls(parNumPag, true);
            return parNumPag;
        }
        // The renderer is stopping or has stopped: the page is rendered here, never beside it.
        if (ThreadEnMarxa()) AturaThread();
        if (parNumPag < 1) parNumPag = 1;
    }
    Publica();
    if (EstaTotImpres() && parNumPag > NumPlanaDocument() && NumPlanaDocument() > 0) parNumPag = NumPlanaDocument();
    if (Caches.Cache->LlegeixPagina(parNumPag, Meta)) {
        if (parAmbDetalls) CarregaDetalls(parNumPag, false);
        return parNumPag;
    }
    // Rendered in this thread.
    fNumPlanaACalcular = parNumPag;
    const int actual = fDocument.fNumPlanaDocument;
    Executa(parNumPag > actual + 1 || parNumPag < actual, [this](tZ72ProgresPlanes* p) { CalculaPlanesSincron(p); });
    const int r = fDocument.fNumPlanaDocument;
    // A last step that produced no page left the metafiles empty: the page comes from the cache.
    if (!fUltimPasAmbPlana && r > 0 && Caches.Cache->LlegeixPagina(r, Meta)) {
        if (parAmbDetalls) CarregaDetalls(r, false);
        return r;
    }
    if (!Caches.Cache->Activada() && OnCacheDesactivada) OnCacheDesactivada();
    if (fDocument.vLlistaCamps && fDocument.cLlistaCamps) *fDocument.vLlistaCamps = *fDocument.cLlistaCamps;
    return r;
}

bool TLLPreview_B::CarregaDeCache(int parNumPag, tZ72Metafile* parMeta, tZ72Metafile* parMetaPautat) {
    if (parMeta && !Caches.Cache->LlegeixPagina(parNumPag, *parMeta)) return false;
    if (parMetaPautat && !Caches.CachePautat->LlegeixPagina(parNumPag, *parMetaPautat)) parMetaPautat->Buida();
    return true;
}
