#include "BeatDeadline.h"

#include <stdexcept>

namespace panel {

BeatDeadline::BeatDeadline(Duration period, Duration earlyTolerance)
    : period_(period), earlyTolerance_(earlyTolerance) {
    if (period_ <= Duration::zero()) {
        throw std::invalid_argument("a heartbeat's period must be positive");
    }
    if (earlyTolerance_ < Duration::zero() || earlyTolerance_ >= period_) {
        throw std::invalid_argument("the early tolerance must lie within one period");
    }
}

void BeatDeadline::start(Duration now) {
    origin_ = now;
    nextIndex_ = 1;
    running_ = true;
}

void BeatDeadline::stop() {
    running_ = false;
}

BeatDeadline::Duration BeatDeadline::remaining(Duration now) const {
    const Duration left = next() - now;
    return left > earlyTolerance_ ? left : Duration::zero();
}

BeatDeadline::Wake BeatDeadline::wake(Duration now) {
    if (!running_ || remaining(now) > Duration::zero()) {
        return {};
    }
    // The grid point this wake-up stands for: the last one at or before now
    // (or the next one, when it came a little early), never an earlier one.
    std::int64_t reached = (now + earlyTolerance_ - origin_) / period_;
    if (reached < nextIndex_) {
        reached = nextIndex_;
    }
    const Wake result{true, reached - nextIndex_};
    nextIndex_ = reached + 1;
    return result;
}

BeatDeadline::Duration countsToDuration(std::int64_t counts, std::int64_t frequency) {
    if (frequency <= 0) {
        throw std::invalid_argument("a counter's frequency must be positive");
    }
    constexpr std::int64_t nanosPerSecond = 1'000'000'000;
    const std::int64_t seconds = counts / frequency;
    const std::int64_t rest = counts % frequency;
    // rest < frequency, so rest * 1e9 stays in range for any frequency below
    // 9.2 GHz.
    return std::chrono::seconds(seconds) +
           BeatDeadline::Duration(rest * nanosPerSecond / frequency);
}

} // namespace panel
