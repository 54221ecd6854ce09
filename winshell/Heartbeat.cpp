#include "Heartbeat.h"

#include "SystemFunction.h"

#include <stdexcept>

namespace {

// Not in every SDK's headers; understood from Windows 10 1803 on.
constexpr DWORD highResolutionFlag = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// timeBeginPeriod and timeEndPeriod, looked up only where a plain timer is
// all there is: the program then needs winmm.dll only on older systems and
// does not load it at start-up.
using TimePeriodFn = UINT(WINAPI*)(UINT);

} // namespace

Heartbeat::Heartbeat(std::chrono::milliseconds period, std::function<void()> onBeat, Timer timer)
    : onBeat_(std::move(onBeat)), deadline_(period, panel::wakeTolerance) {
    if (timer == Timer::Best) {
        timer_.reset(
            CreateWaitableTimerExW(nullptr, nullptr, highResolutionFlag, TIMER_ALL_ACCESS));
    }
    highResolution_ = static_cast<bool>(timer_);
    if (!timer_) {
        timer_.reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    }
    if (!timer_) {
        throw std::runtime_error("cannot create the heartbeat's timer");
    }
}

Heartbeat::~Heartbeat() {
    stop();
}

panel::BeatDeadline::Duration Heartbeat::now() {
    LARGE_INTEGER counts;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&counts);
    QueryPerformanceFrequency(&frequency);
    return panel::countsToDuration(counts.QuadPart, frequency.QuadPart);
}

void Heartbeat::start() {
    if (deadline_.isRunning()) {
        return;
    }
    if (!highResolution_) {
        static const TimePeriodFn begin =
            systemFunction<TimePeriodFn>(L"winmm.dll", "timeBeginPeriod");
        raisedResolution_ = begin != nullptr && begin(1) == 0; // TIMERR_NOERROR
    }
    deadline_.start(now());
    arm();
}

void Heartbeat::stop() {
    if (!deadline_.isRunning()) {
        return;
    }
    deadline_.stop();
    CancelWaitableTimer(timer_.get());
    if (raisedResolution_) {
        static const TimePeriodFn end = systemFunction<TimePeriodFn>(L"winmm.dll", "timeEndPeriod");
        if (end != nullptr) {
            end(1);
        }
        raisedResolution_ = false;
    }
}

void Heartbeat::arm() {
    // A relative due time, in 100 ns units, negative: relative waits follow
    // the monotonic clock, where absolute ones would follow the wall clock
    // and its adjustments. The deadline itself stays absolute.
    const auto left = deadline_.remaining(now());
    LARGE_INTEGER due;
    due.QuadPart = -((left.count() + 99) / 100);
    if (due.QuadPart == 0) {
        due.QuadPart = -1;
    }
    // Unset, the timer would never signal: the lamps would stand still
    // while the panel runs.
    if (!SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
        throw std::runtime_error("cannot set the heartbeat's timer");
    }
}

void Heartbeat::signalled() {
    if (!deadline_.isRunning()) {
        return;
    }
    if (deadline_.wake(now()).beat) {
        onBeat_();
    }
    // The beat may have stopped the heartbeat (it never does today, but the
    // panel decides).
    if (deadline_.isRunning()) {
        arm();
    }
}
