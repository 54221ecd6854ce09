// The cost of drawing the panel into an offscreen image: a whole frame, and
// the boxes that one tick of each timer changes, on screens of 1, 1.5, 2 and
// 3 device pixels per logical pixel (the argument, in hundredths).

#include "PanelPainter.h"
#include "QtGeometry.h"
#include "panel/DirtyBoxes.h"
#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Layout.h"
#include "panel/Panel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace panel;

const QSize clientArea(panel::clientAreaPixels().width, panel::clientAreaPixels().height);

// The boxes an event changes on a running panel, as the window marks them.
QRegion changedBoxes(Panel& p, Event event) {
    dispatch(p, event);
    QRegion dirty;
    for (const Rect& box : dirtyBoxes(p.takeChanges())) {
        dirty += toQRect(box);
    }
    return dirty;
}

Panel runningPanel() {
    Panel p;
    start(p);
    for (Event e : {Event::FastTimerTick, Event::Timer1Tick, Event::Timer2Tick}) {
        dispatch(p, e);
    }
    p.takeChanges();
    return p;
}

// An image like the window's backing store, at the benchmark's scale.
QImage target(const benchmark::State& state) {
    const qreal scale = static_cast<qreal>(state.range(0)) / 100;
    QImage image((QSizeF(clientArea) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    return image;
}

void BM_FullFrame(benchmark::State& state) {
    const PanelPainter painter;
    const Panel p = runningPanel();
    QImage image = target(state);
    const QRegion all(QRect(QPoint(0, 0), clientArea));
    for (auto _ : state) {
        QPainter qp(&image);
        painter.paint(qp, p, all);
    }
}
BENCHMARK(BM_FullFrame)->Arg(100)->Arg(150)->Arg(200)->Arg(300);

// One turn of the timers that tick together: the changed boxes of each tick
// of the cycle, painted in turn, as the window repaints them.
void BM_ChangedBoxes(benchmark::State& state, std::vector<Event> turn) {
    const PanelPainter painter;
    Panel p = runningPanel();
    QImage image = target(state);
    // Four turns cycle both rows back to where they started.
    std::vector<QRegion> regions;
    std::vector<Panel> panels;
    for (int i = 0; i < 4; ++i) {
        QRegion dirty;
        for (Event e : turn) {
            dirty += changedBoxes(p, e);
        }
        regions.push_back(dirty);
        panels.push_back(p);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        QPainter qp(&image);
        painter.paint(qp, panels[i], regions[i]);
        i = (i + 1) % regions.size();
    }
}
BENCHMARK_CAPTURE(BM_ChangedBoxes, BlinkerTick, std::vector{Event::FastTimerTick})
    ->Arg(100)
    ->Arg(200);
BENCHMARK_CAPTURE(BM_ChangedBoxes, MiddleRowTick, std::vector{Event::Timer1Tick})
    ->Arg(100)
    ->Arg(200);
BENCHMARK_CAPTURE(BM_ChangedBoxes, BottomRowTick, std::vector{Event::Timer2Tick})
    ->Arg(100)
    ->Arg(200);
BENCHMARK_CAPTURE(BM_ChangedBoxes, TurnOfAllTimers,
                  std::vector{Event::FastTimerTick, Event::Timer1Tick, Event::Timer2Tick})
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300);

} // namespace

int main(int argc, char** argv) {
    // The painter needs the toolkit's fonts and pixmaps, not a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
