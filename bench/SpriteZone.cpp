#include "Z72.Controls.Sprite.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

// The floor-plan designer dragging a group of 500 tables: each iteration is one pointer move
// (the group follows it) and one full repaint of the zone. Iterations per second are frames
// per second; the designer wants 60.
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
    for (auto _ : state) {
        const int d = (pas++ % 40) - 20;
        enviaRatoli(&zona, QEvent::MouseMove, {30 + d, 30 + d / 2}, Qt::NoButton, Qt::LeftButton);
        zona.repaint();
    }
    enviaRatoli(&zona, QEvent::MouseButtonRelease, {30, 30}, Qt::LeftButton, Qt::NoButton);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = zona.LlistaSprites->Count();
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
