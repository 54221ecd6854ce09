// The cost of each handler on the panel alone, without a window.

#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <benchmark/benchmark.h>

namespace {

using namespace panel;

Panel runningPanel() {
    Panel p;
    start(p);
    p.takeChanges();
    return p;
}

// Start and Stop change the panel's look, so each iteration works on a fresh
// copy of the panel in the state the click meets; BM_CopyPanel is that copy
// alone, to subtract.
void BM_CopyPanel(benchmark::State& state) {
    const Panel idle;
    for (auto _ : state) {
        Panel p = idle;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_CopyPanel);

void BM_StartOnIdle(benchmark::State& state) {
    const Panel idle;
    for (auto _ : state) {
        Panel p = idle;
        start(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_StartOnIdle);

void BM_StartWhileRunning(benchmark::State& state) {
    Panel p = runningPanel();
    for (auto _ : state) {
        start(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_StartWhileRunning);

void BM_StopWhileRunning(benchmark::State& state) {
    Panel running = runningPanel();
    middleRowTick(running);
    bottomRowTick(running);
    blinkerTick(running);
    running.takeChanges();
    for (auto _ : state) {
        Panel p = running;
        stop(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_StopWhileRunning);

// The ticks cycle on their own, so they run on one panel.
template <void (*Tick)(Panel&)> void BM_Tick(benchmark::State& state) {
    Panel p = runningPanel();
    for (auto _ : state) {
        Tick(p);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Tick<blinkerTick>)->Name("BM_BlinkerTick");
BENCHMARK(BM_Tick<middleRowTick>)->Name("BM_MiddleRowTick");
BENCHMARK(BM_Tick<bottomRowTick>)->Name("BM_BottomRowTick");

// One turn of all three timers as the window delivers it: the three ticks
// through dispatch, then the shell takes the changes to redraw.
void BM_TurnOfAllTimers(benchmark::State& state) {
    Panel p = runningPanel();
    for (auto _ : state) {
        dispatch(p, Event::FastTimerTick);
        dispatch(p, Event::Timer1Tick);
        dispatch(p, Event::Timer2Tick);
        Changes changes = p.takeChanges();
        benchmark::DoNotOptimize(changes);
    }
}
BENCHMARK(BM_TurnOfAllTimers);

} // namespace

BENCHMARK_MAIN();
