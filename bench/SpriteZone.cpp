#include "Z72.Controls.Sprite.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>

// The floor-plan designer dragging a group of 500 tables: each iteration is one pointer move
// (the group follows it) and one full repaint of the zone. Iterations per second are frames
// per second; the designer wants 60. Beside it, its floor measured in the same run: a plain
// widget of the same size painting the same 500 shapes at the same places, repainted as often
// (floor_ms per frame, and x_floor the frame's time over it).
namespace {

QApplication& aplicacio()
{
    static int argc = 1;
    static char nom[] = "bench_SpriteZone";
    static char* argv[] = {nom, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A table as the floor plan paints it: a rounded shape with its number.
bool pintaMesa(tZ72Sprite* s, QPainter& c)
{
    c.save();
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(QColor(60, 90, 40), 2));
    c.setBrush(QColor(150, 200, 120));
    const QRect r(s->X() + 1, s->Y() + 1, s->Width() - 3, s->Height() - 3);
    c.drawRoundedRect(r, 5, 5);
    c.setPen(Qt::black);
    c.drawText(r, Qt::AlignCenter, s->objectName());
    c.restore();
    return true;
}

// The floor's widget: the same shapes painted straight, no sprites behind them.
class Lamina : public QWidget {
public:
    explicit Lamina(bool pintaPropia) : fPintaPropia(pintaPropia) {}
    int desplacament = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter c(this);
        c.fillRect(rect(), palette().window());
        for (int i = 0; i < 500; ++i) {
            const QRect r(20 + (i % 25) * 48 + desplacament, 20 + (i / 25) * 36 + desplacament / 2, 40, 30);
            if (!fPintaPropia) {
                c.fillRect(r, QColor(0x96, 0xC8, 0x78));
                continue;
            }
            c.save();
            c.setRenderHint(QPainter::Antialiasing);
            c.setPen(QPen(QColor(60, 90, 40), 2));
            c.setBrush(QColor(150, 200, 120));
            const QRect v = r.adjusted(1, 1, -2, -2);
            c.drawRoundedRect(v, 5, 5);
            c.setPen(Qt::black);
            c.drawText(v, Qt::AlignCenter, QString::number(i + 1));
            c.restore();
        }
    }

private:
    bool fPintaPropia;
};

// Milliseconds per frame of the floor's widget over as many frames as the figure ran.
double FloorMs(bool pintaPropia, qint64 frames)
{
    Lamina lamina(pintaPropia);
    lamina.resize(1280, 800);
    lamina.show();
    QCoreApplication::processEvents();
    const auto t0 = std::chrono::steady_clock::now();
    for (qint64 i = 0; i < frames; ++i) {
        lamina.desplacament = int(i % 40) - 20;
        lamina.repaint();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / double(frames);
}

void enviaRatoli(QWidget* w, QEvent::Type tipus, QPoint p, Qt::MouseButton boto, Qt::MouseButtons botons)
{
    QMouseEvent e(tipus, p, w->mapToGlobal(p), boto, botons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void arrossegaGrup(benchmark::State& state, bool pintaPropia)
{
    aplicacio();
    tZ72ZonaAmbSprites zona;
    zona.resize(1280, 800);
    zona.SetOperacioCursor(tZ72OPZ_Seleccio);
    // 25 columns by 20 rows of 40 x 30 tables.
    for (int i = 0; i < 500; ++i) {
        tZ72Sprite* s = zona.AddSprite(QPixmap(), 3, 20 + (i % 25) * 48, 20 + (i / 25) * 36);
        s->SetWidth(40);
        s->SetHeight(30);
        s->ColorFons = 0x0078C896;
        s->setObjectName(QString::number(i + 1));
        if (pintaPropia)
            s->OnDibuixaSprite = pintaMesa;
    }
    zona.show();
    QCoreApplication::processEvents();
    // Every table marked by a rubber band, then the group taken by one of them.
    enviaRatoli(&zona, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    enviaRatoli(&zona, QEvent::MouseMove, {1275, 795}, Qt::NoButton, Qt::LeftButton);
    enviaRatoli(&zona, QEvent::MouseButtonRelease, {1275, 795}, Qt::LeftButton, Qt::NoButton);
    enviaRatoli(&zona, QEvent::MouseButtonPress, {30, 30}, Qt::LeftButton, Qt::LeftButton);
    int pas = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int d = (pas++ % 40) - 20;
        enviaRatoli(&zona, QEvent::MouseMove, {30 + d, 30 + d / 2}, Qt::NoButton, Qt::LeftButton);
        zona.repaint();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()
                      / double(state.iterations());
    enviaRatoli(&zona, QEvent::MouseButtonRelease, {30, 30}, Qt::LeftButton, Qt::NoButton);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = zona.LlistaSprites->Count();
    zona.hide();
    const double floor = FloorMs(pintaPropia, state.iterations());
    state.counters["floor_ms"] = floor;
    state.counters["x_floor"] = floor > 0 ? ms / floor : 0;
}

void BM_ArrossegaGrup500Sprites(benchmark::State& state)
{
    arrossegaGrup(state, false);
}
BENCHMARK(BM_ArrossegaGrup500Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArrossegaGrup500MesesPintades(benchmark::State& state)
{
    arrossegaGrup(state, true);
}
BENCHMARK(BM_ArrossegaGrup500MesesPintades)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
