#include "Heartbeat.h"

#include <stdexcept>

namespace {

// Not in every SDK's headers; understood from Windows 10 1803 on.
constexpr DWORD highResolutionFlag = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

// The rounding of a plain waitable timer can wake it a fraction of a
// millisecond before its due time; that counts as on time.
constexpr auto earlyTolerance = std::chrono::microseconds(500);

// timeBeginPeriod and timeEndPeriod, looked up only where a plain timer is
// all there is: the program then needs winmm.dll only on older systems and
// does not load it at start-up.
using TimePeriodFn = UINT(WINAPI*)(UINT);

TimePeriodFn timePeriodFunction(const char* name) {
    // From the system folder only, never a copy beside the program.
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 11 >= MAX_PATH) {
        return nullptr;
    }
    lstrcpyW(path + length, L"\\winmm.dll");
    HMODULE winmm = LoadLibraryW(path);
    if (winmm == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<TimePeriodFn>(reinterpret_cast<void*>(GetProcAddress(winmm, name)));
}

} // namespace

Heartbeat::Heartbeat(std::chrono::milliseconds period, std::function<void()> onBeat, Timer timer)
    : onBeat_(std::move(onBeat)), deadline_(period, earlyTolerance) {
    if (timer == Timer::Best) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, highResolutionFlag, TIMER_ALL_ACCESS);
    }
    highResolution_ = timer_ != nullptr;
    if (timer_ == nullptr) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    if (timer_ == nullptr) {
        throw std::runtime_error("cannot create the heartbeat's timer");
    }
}

Heartbeat::~Heartbeat() {
    stop();
    CloseHandle(timer_);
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
        static const TimePeriodFn begin = timePeriodFunction("timeBeginPeriod");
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
    CancelWaitableTimer(timer_);
    if (raisedResolution_) {
        static const TimePeriodFn end = timePeriodFunction("timeEndPeriod");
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
    if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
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
