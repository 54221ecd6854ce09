#include "panel/SpokenLook.h"
#include "panel/Events.h"
#include "panel/Panel.h"
#include "panel/Session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace panel;

struct SpokenCase {
    const char* what;
    std::vector<Event> events;
    std::string_view description;
};

constexpr auto start = Event::Command1Click;
constexpr auto stop = Event::Command2Click;
constexpr auto blink = Event::FastTimerTick;
constexpr auto middle = Event::Timer1Tick;
constexpr auto bottom = Event::Timer2Tick;

// The description after a sequence of events, as a screen reader reads it.
TEST(SpokenLook, DescribesTheLookTheEventsLeave) {
    const std::vector<SpokenCase> cases{
        {"at opening", {}, "Idle: displays dark"},
        {"after Start", {start}, "Running: lamps flashing"},
        {"after Start and Stop", {start, stop}, "Idle: displays dark"},
        {"after Stop on the idle panel", {stop}, "Idle: displays dark"},
        {"after Start twice", {start, start}, "Running: lamps flashing"},
        {"after Stop twice", {start, stop, stop}, "Idle: displays dark"},
        {"running, after steps of every timer",
         {start, blink, middle, bottom, blink},
         "Running: lamps flashing"},
        {"stopped after steps", {start, blink, middle, bottom, stop}, "Idle: displays dark"},
        {"started again", {start, middle, stop, start}, "Running: lamps flashing"},
    };
    for (const SpokenCase& c : cases) {
        Panel p;
        for (Event e : c.events) {
            dispatch(p, e);
        }
        EXPECT_EQ(describe(lookOf(p)), c.description) << c.what;
    }
}

// While it runs, the lamps blink and chase on every tick; the look a screen
// reader was told of must not flicker with them, or it would announce every
// step.
TEST(SpokenLook, HoldsSteadyThroughEveryStepOfARun) {
    Panel p;
    dispatch(p, start);
    for (int beat = 0; beat < 48; ++beat) {
        dispatch(p, blink);
        ASSERT_EQ(lookOf(p), Look::Running) << "after blink " << beat;
        dispatch(p, middle);
        ASSERT_EQ(lookOf(p), Look::Running) << "after middle step " << beat;
        if (beat % 2 == 1) {
            dispatch(p, bottom);
            ASSERT_EQ(lookOf(p), Look::Running) << "after bottom step " << beat;
        }
    }
}

// The frame tells a window when to announce the look: once for each Start
// from idle and each Stop from running, never for a beat, a repeated Start or
// a Stop of the idle panel, and nothing once the window has closed.
TEST(SpokenLook, TheSessionsFramesCarryEachChangeOfLookOnce) {
    enum class Step { Start, Stop, Beats, Close };
    const struct {
        const char* what;
        Step step;
        std::optional<Look> announced;
    } steps[] = {
        {"Stop while idle", Step::Stop, std::nullopt},
        {"Start", Step::Start, Look::Running},
        {"steps of every row", Step::Beats, std::nullopt},
        {"Start again", Step::Start, std::nullopt},
        {"Stop", Step::Stop, Look::Idle},
        {"Stop again", Step::Stop, std::nullopt},
        {"Start once more", Step::Start, Look::Running},
        {"closing", Step::Close, std::nullopt},
        {"Stop after closing", Step::Stop, std::nullopt},
    };
    Session session;
    for (const auto& s : steps) {
        switch (s.step) {
        case Step::Start:
            EXPECT_EQ(session.deliver(Event::Command1Click).newLook, s.announced) << s.what;
            break;
        case Step::Stop:
            EXPECT_EQ(session.deliver(Event::Command2Click).newLook, s.announced) << s.what;
            break;
        case Step::Beats:
            for (int beat = 0; beat < 40; ++beat) {
                ASSERT_EQ(session.beat().newLook, std::nullopt) << s.what << ", beat " << beat;
            }
            break;
        case Step::Close:
            session.close();
            break;
        }
    }
}

} // namespace
