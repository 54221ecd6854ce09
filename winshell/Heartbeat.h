#pragma once

#include "UniqueHandle.h"
#include "panel/BeatDeadline.h"

#include <windows.h>

#include <functional>

// The one periodic wake-up that drives the panel's three timers while it
// runs, and none at all while it is idle.
//
// Why not SetTimer: Windows' timers tick with the system's timer resolution,
// 15.6 ms by default, and a SetTimer(100) wakes on the first tick at or after
// 100 ms, so its period comes to about 109 ms and the lamps would run 9 %
// slow. Instead each beat has an absolute deadline on a grid of the monotonic
// performance counter (start + n beats), and a waitable timer is set for
// the time left until the next grid point. A late wake-up then shortens the
// wait that follows it: nothing drifts. A high-resolution waitable timer
// (Windows 10 1803 and later) wakes within about a millisecond of its due
// time; where there is none, a plain one asks for a 1 ms timer resolution for
// as long as the heartbeat runs.
class Heartbeat {
  public:
    // Which waitable timer it runs on: the best the system has, or the plain
    // one of systems without a high-resolution timer (for the tests, which
    // run where both exist).
    enum class Timer { Best, Plain };

    // Throws std::runtime_error when the system gives it no timer.
    Heartbeat(std::chrono::milliseconds period, std::function<void()> onBeat,
              Timer timer = Timer::Best);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // Throws std::runtime_error when the timer cannot be set (so does
    // signalled, which sets it again).
    void start();
    void stop();
    bool isRunning() const { return deadline_.isRunning(); }

    // What the message loop waits on while the heartbeat runs.
    HANDLE waitHandle() const { return timer_.get(); }
    // The message loop saw the timer signalled: beats if one is due, then
    // sets the timer for the next deadline.
    void signalled();

    bool isHighResolution() const { return highResolution_; }
    // Whether it holds a 1 ms timer resolution, as a plain timer does while
    // it runs.
    bool raisesResolution() const { return raisedResolution_; }

  private:
    static panel::BeatDeadline::Duration now();
    void arm();

    std::function<void()> onBeat_;
    panel::BeatDeadline deadline_;
    KernelHandle timer_;
    bool highResolution_ = false;
    bool raisedResolution_ = false;
};
