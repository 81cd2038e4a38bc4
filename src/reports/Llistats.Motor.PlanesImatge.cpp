// A report run onto page pictures: texts kept page by page on the calling thread and painted by workers,
// or every page painted where it is laid out.
#include "Llistats.Motor.PlanesImatge.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <sched.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

// The metrics of a page picture, read through the picture's own answers.
class MetriquesImatge : public QImage {
public:
    using QImage::QImage;
    int Metrica(PaintDeviceMetric m) const { return metric(m); }
};

// A kept text: as the drawing takes it, its characters and font in the page's lists.
struct TextGuardat {
    double LeftCm, TopCm, WidthCm, HeightCm;
    tLLRotacion Rotacion;
    tLLTamanyPlana Zona;
    int Zoom;
    bool Disseny, Nul;
    qsizetype Inici, Mida;
    tLLAlineacion Alineacio;
    int Font;
    int EstilObligat;
    tLLTipusRecortarTexto Retall;
    bool Salts;
    QColor Color;
};

// A page's kept texts. Their characters and fonts are copied into lists of the page's own, so that nothing
// the calling thread goes on using (an item's font name, a formula's last text) is shared with the worker
// that paints the page; the lists keep their room from page to page.
struct TextosPlana {
    std::vector<TextGuardat> Textos;
    std::vector<char16_t> Caracters;
    std::vector<tLLFuente> Fonts;
    int DarreraFont = -1;
    void Buida() {
        Textos.clear();
        Caracters.clear();
        Fonts.clear();
        DarreraFont = -1;
    }
    int IndexFont(const tLLFuente& f) {
        auto igual = [&](const tLLFuente& x) {
            return x.Height == f.Height && x.Style == f.Style && x.Color == f.Color && x.Charset == f.Charset && x.Name == f.Name;
        };
        if (DarreraFont >= 0 && igual(Fonts[size_t(DarreraFont)])) return DarreraFont;
        for (size_t i = 0; i < Fonts.size(); ++i)
            if (igual(Fonts[i])) return DarreraFont = int(i);
        tLLFuente copia = f;
        copia.Name = QString(f.Name.constData(), f.Name.size());  // characters of its own
        Fonts.push_back(std::move(copia));
        return DarreraFont = int(Fonts.size() - 1);
    }
    void Afegeix(const tLLTextDiferit& t) {
        const qsizetype inici = qsizetype(Caracters.size());
        Caracters.insert(Caracters.end(), t.Text.utf16(), t.Text.utf16() + t.Text.size());
        Textos.push_back({t.LeftCm, t.TopCm, t.WidthCm, t.HeightCm, t.Rotacion, t.Zona, t.Zoom, t.Disseny, t.Text.isNull(), inici,
                          t.Text.size(), t.Alineacio, IndexFont(t.Font), t.EstilObligat, t.Retall, t.Salts, t.Color});
    }
    // Draws every text on the painter, in the order they were kept.
    void Dibuixa(QPainter& p) const {
        // Every text sets its own pen and gives back the one it found. The painter starts with the shared
        // default pen, whose count of users every worker would then change for each text: it gets an equal
        // pen of this thread's own instead (the pen between texts draws nothing).
        thread_local const QPen llapis{QColor(Qt::black)};
        p.setPen(llapis);
        for (const TextGuardat& g : Textos) {
            const QString text = g.Nul ? QString()
                                 : g.Mida == 0 ? QStringLiteral("")
                                               : QString::fromRawData(reinterpret_cast<const QChar*>(Caracters.data() + g.Inici), g.Mida);
            DibuixaTextDiferit(&p, tLLTextDiferit{g.LeftCm, g.TopCm, g.WidthCm, g.HeightCm, g.Rotacion, g.Zona, g.Zoom, g.Disseny, text,
                                                  g.Alineacio, Fonts[size_t(g.Font)], g.EstilObligat, g.Retall, g.Salts, g.Color});
        }
    }
};

// The engine of a kept page: texts taken whole; anything else drawn on it marks the page as one the
// calling thread must paint itself.
class MotorDiferit : public QPaintEngine, public tLLCanvasTextDiferit {
public:
    MotorDiferit() : QPaintEngine(AllFeatures) {}
    TextosPlana Textos;
    bool AltresDibuixos = false;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRect*, int) override { AltresDibuixos = true; }
    void drawRects(const QRectF*, int) override { AltresDibuixos = true; }
    void drawLines(const QLine*, int) override { AltresDibuixos = true; }
    void drawLines(const QLineF*, int) override { AltresDibuixos = true; }
    void drawEllipse(const QRectF&) override { AltresDibuixos = true; }
    void drawEllipse(const QRect&) override { AltresDibuixos = true; }
    void drawPath(const QPainterPath&) override { AltresDibuixos = true; }
    void drawPoints(const QPointF*, int) override { AltresDibuixos = true; }
    void drawPoints(const QPoint*, int) override { AltresDibuixos = true; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { AltresDibuixos = true; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { AltresDibuixos = true; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { AltresDibuixos = true; }
    void drawTextItem(const QPointF&, const QTextItem&) override { AltresDibuixos = true; }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { AltresDibuixos = true; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { AltresDibuixos = true; }

    // A text is kept only while the painter stands as a page's painter begins: whatever changed it (a clip, a
    // transform) would have to travel with the text.
    bool RegistraText(const QPainter& p, const tLLTextDiferit& t) override {
        if (AltresDibuixos || p.hasClipping() || !p.worldTransform().isIdentity() || p.viewTransformEnabled() || p.opacity() != 1.0 ||
            p.compositionMode() != QPainter::CompositionMode_SourceOver || p.backgroundMode() != Qt::TransparentMode ||
            p.renderHints() != HintsInicials || p.layoutDirection() != DireccioInicial) {
            AltresDibuixos = true;
            return false;
        }
        Textos.Afegeix(t);
        return true;
    }
    QPainter::RenderHints HintsInicials;
    Qt::LayoutDirection DireccioInicial = Qt::LeftToRight;
};

// The recording device of a kept page: the metrics of the page's picture.
class PlanaDiferida : public QPaintDevice {
public:
    explicit PlanaDiferida(const tLLOpcionsPlanesImatge& o) : fModel(o.Mida, o.Format) {
        fModel.setDotsPerMeterX(o.PuntsPerMetreX);
        fModel.setDotsPerMeterY(o.PuntsPerMetreY);
        fDpiX = fModel.Metrica(PdmDpiX);
        fDpiY = fModel.Metrica(PdmDpiY);
    }
    QPaintEngine* paintEngine() const override { return &fMotor; }
    MotorDiferit& Motor() { return fMotor; }

protected:
    // Every text asks the resolution: answered without asking the picture again.
    int metric(PaintDeviceMetric m) const override { return m == PdmDpiX ? fDpiX : m == PdmDpiY ? fDpiY : fModel.Metrica(m); }

private:
    MetriquesImatge fModel;
    int fDpiX = 0, fDpiY = 0;
    mutable MotorDiferit fMotor;
};

QImage NovaImatge(const tLLOpcionsPlanesImatge& o) {
    QImage i(o.Mida, o.Format);
    i.setDotsPerMeterX(o.PuntsPerMetreX);
    i.setDotsPerMeterY(o.PuntsPerMetreY);
    return i;
}

// A page handed to the workers: its texts, then its picture or the error that stopped its painting.
struct Feina {
    int Plana = 0;
    bool Mes = false;
    TextosPlana Textos;
    QImage Imatge;
    std::exception_ptr Error;
    bool Feta = false;
};

// The workers and the pages in flight. Pages are painted in any order and handed over in order by the
// calling thread; at most kPerFil pages a worker are in flight, so the memory held stays bounded.
class Taller {
public:
    static constexpr int kPerFil = 2, kLot = 4;
    Taller(const tLLOpcionsPlanesImatge& o, int fils) : fOpcions(o), fLimit(fils * kPerFil) {
        for (int i = 0; i < fils; ++i) fFils.emplace_back([this] { Treballa(); });
    }
    ~Taller() {
        {
            std::lock_guard<std::mutex> l(fMutex);
            fAcabar = true;
            fPendents.clear();
        }
        fHiHaFeina.notify_all();
        for (std::thread& t : fFils) t.join();
    }
    // Hands a page to the workers, once fewer than the limit are in flight (handing over those that are done).
    bool Afegeix(std::shared_ptr<Feina> f) {
        std::unique_lock<std::mutex> l(fMutex);
        if (!LliuraFetes(l, fLimit - 1)) return false;
        fEnCurs.push_back(f);
        fPendents.push_back(std::move(f));
        // A sleeping worker is woken for a few pages at a time: waking a thread costs the calling thread more
        // than a page's texts, and a worker awake paints every page waiting before it sleeps again.
        const bool desperta = fEsperant > 0 && int(fPendents.size()) >= std::min(kLot, fLimit - 1);
        l.unlock();
        if (desperta) fHiHaFeina.notify_one();
        return true;
    }
    // Waits for every page in flight and hands them over. False when the run stopped (the caller's stop or a
    // page's error): the pages after it are not handed over.
    bool Acaba() {
        std::unique_lock<std::mutex> l(fMutex);
        return LliuraFetes(l, 0);
    }
    int Lliurades() const { return fLliurades; }
    // A list for the next page's texts: one a worker is done with (its room kept), or a new one.
    TextosPlana LlistaBuida() {
        std::lock_guard<std::mutex> l(fMutex);
        if (fLlistesLliures.empty()) return {};
        TextosPlana r = std::move(fLlistesLliures.back());
        fLlistesLliures.pop_back();
        return r;
    }

private:
    // Hands over the finished pages at the head of the line, waiting until at most parMaxim are in flight.
    // The caller's callback and a page's error run without the lock.
    bool LliuraFetes(std::unique_lock<std::mutex>& l, int parMaxim) {
        for (;;) {
            if (fAturat) return false;
            if (!fEnCurs.empty() && !fEnCurs.front()->Feta && int(fEnCurs.size()) > parMaxim) {
                if (fEsperant > 0 && !fPendents.empty()) fHiHaFeina.notify_all();
                while (!fEnCurs.empty() && !fEnCurs.front()->Feta && int(fEnCurs.size()) > parMaxim) fFeta.wait(l);
            }
            if (fEnCurs.empty() || !fEnCurs.front()->Feta) return true;
            std::shared_ptr<Feina> f = std::move(fEnCurs.front());
            fEnCurs.pop_front();
            l.unlock();
            if (f->Error) {
                Atura();
                std::rethrow_exception(f->Error);
            }
            bool segueix = true;
            try {
                segueix = !fOpcions.OnPlana || fOpcions.OnPlana(f->Plana, f->Imatge, f->Mes);
            } catch (...) {
                Atura();
                throw;
            }
            ++fLliurades;
            l.lock();
            // A picture the caller kept no copy of is painted again.
            if (f->Imatge.isDetached()) fLliures.push_back(std::move(f->Imatge));
            if (!segueix) {
                fAturat = true;
                fPendents.clear();
                return false;
            }
        }
    }
    void Atura() {
        std::lock_guard<std::mutex> l(fMutex);
        fAturat = true;
        fPendents.clear();
    }
    void Treballa() {
        for (;;) {
            std::shared_ptr<Feina> f;
            QImage imatge;
            {
                std::unique_lock<std::mutex> l(fMutex);
                ++fEsperant;
                fHiHaFeina.wait(l, [this] { return fAcabar || !fPendents.empty(); });
                --fEsperant;
                if (fPendents.empty()) return;
                f = std::move(fPendents.front());
                fPendents.pop_front();
                if (!fLliures.empty()) {
                    imatge = std::move(fLliures.back());
                    fLliures.pop_back();
                }
            }
            try {
                if (imatge.isNull()) imatge = NovaImatge(fOpcions);
                imatge.fill(fOpcions.Fons);
                {
                    QPainter p(&imatge);
                    f->Textos.Dibuixa(p);
                }
                f->Imatge = std::move(imatge);
            } catch (...) {
                f->Error = std::current_exception();
            }
            f->Textos.Buida();
            {
                std::lock_guard<std::mutex> l(fMutex);
                f->Feta = true;
                fLlistesLliures.push_back(std::move(f->Textos));
            }
            fFeta.notify_all();
        }
    }

    const tLLOpcionsPlanesImatge& fOpcions;
    const int fLimit;
    std::mutex fMutex;
    std::condition_variable fHiHaFeina, fFeta;
    std::deque<std::shared_ptr<Feina>> fPendents, fEnCurs;
    std::vector<QImage> fLliures;
    std::vector<TextosPlana> fLlistesLliures;
    bool fAcabar = false, fAturat = false;
    int fEsperant = 0;  // workers waiting for a page
    int fLliurades = 0;
    std::vector<std::thread> fFils;
};

bool NomesTextos(const tLLBanda& b) {
    if (b.OnImprimirEspecial) return false;
    for (int i = 0; i < b.ItemCount(); ++i) {
        const tLLfItem* it = b.Item(i);
        if (it == nullptr) continue;
        if (typeid(*it) != typeid(tLLFormula) && typeid(*it) != typeid(tLLEtiqueta)) return false;
    }
    return true;
}

}  // namespace

bool PlanesNomesDeText(const tLLInforme& inf) {
    if (inf.Pautat) return false;
    if (inf.Fondo != nullptr && !NomesTextos(*inf.Fondo)) return false;
    if (inf.Bandas == nullptr) return true;
    for (int b = 0; b < inf.Bandas->Count(); ++b)
        if (const tLLBanda* banda = inf.Bandas->fGetBanda(b); banda != nullptr && !NomesTextos(*banda)) return false;
    return true;
}

int FilsPlanesImatge(int parFils) {
    if (parFils > 0) return parFils;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int n = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : int(std::thread::hardware_concurrency());
    return std::clamp(n, 1, 8);
}

int ImprimeixPlanesAImatges(tLLInforme& inf, const tLLOpcionsPlanesImatge& o) {
    const int fils = FilsPlanesImatge(o.Fils);
    int n = 1;
    int lliurades = 0;
    if (o.PintadesPelsFils != nullptr) *o.PintadesPelsFils = 0;
    // Every page painted where it is laid out, from page parDes on.
    auto alFil = [&](int parDes) {
        QImage imatge = NovaImatge(o);
        for (n = parDes;; ++n) {
            if (inf.fUsuariHaCancelatImpressio) return;
            imatge.fill(o.Fons);
            bool mes = false;
            {
                QPainter p(&imatge);
                mes = inf.ImprimirPlanaInforme(n, &p, nullptr);
            }
            ++lliurades;
            if (o.OnPlana && !o.OnPlana(n, imatge, mes)) return;
            if (!mes) return;
        }
    };
    if (fils <= 1 || !PlanesNomesDeText(inf)) {
        alFil(1);
        return lliurades;
    }
    PlanaDiferida plana(o);
    MotorDiferit& motor = plana.Motor();
    bool aturat = false;
    {
        Taller taller(o, fils);
        try {
            for (;; ++n) {
                if (inf.fUsuariHaCancelatImpressio) break;
                motor.Textos = taller.LlistaBuida();
                motor.AltresDibuixos = false;
                bool mes = false;
                {
                    QPainter p(&plana);
                    motor.HintsInicials = p.renderHints();
                    motor.DireccioInicial = p.layoutDirection();
                    mes = inf.ImprimirPlanaInforme(n, &p, nullptr);
                }
                if (motor.AltresDibuixos) {
                    // The page drew what cannot be kept: the pages before it are handed over, then it is laid
                    // out again (the report runs up to it anew) and painted here, as are the pages after it.
                    if (!taller.Acaba()) {
                        aturat = true;
                        break;
                    }
                    lliurades = taller.Lliurades();
                    if (o.PintadesPelsFils != nullptr) *o.PintadesPelsFils = lliurades;
                    alFil(n);
                    return lliurades;
                }
                auto f = std::make_shared<Feina>();
                f->Plana = n;
                f->Mes = mes;
                f->Textos = std::move(motor.Textos);
                if (!taller.Afegeix(std::move(f))) {
                    aturat = true;
                    break;
                }
                if (!mes) break;
            }
        } catch (...) {
            // The pages laid out before the error are handed over first.
            try {
                taller.Acaba();
            } catch (...) {
            }
            throw;
        }
        if (!aturat) taller.Acaba();
        lliurades = taller.Lliurades();
        if (o.PintadesPelsFils != nullptr) *o.PintadesPelsFils = lliurades;
    }
    return lliurades;
}
