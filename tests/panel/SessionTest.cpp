#include "PanelTestSupport.h"

#include "panel/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using namespace panel;
using namespace paneltest;
using Boxes = std::vector<Rect>;

// The boxes in pixels, written out from the element table's twips.
constexpr Rect block1{168, 36, 22, 18};
constexpr Rect block2{173, 66, 27, 18};
constexpr Rect bar1{53, 36, 43, 18};
constexpr Rect bar2{52, 65, 89, 18};
constexpr Rect l1{144, 32, 14, 14};
constexpr Rect l2{144, 42, 14, 14};
constexpr Rect led1{106, 38, 9, 9};
constexpr Rect led2{121, 38, 9, 9};
constexpr Rect mid1{112, 56, 15, 6};
constexpr Rect mid2{96, 56, 15, 6};
constexpr Rect mid5{128, 56, 15, 6};
constexpr Rect mid6{144, 56, 15, 6};
constexpr Rect gnd1{108, 101, 15, 17};
constexpr Rect gnd5{127, 101, 15, 17};

// A frame's boxes in a fixed order, so that the order they are listed in
// does not matter.
Boxes sorted(Boxes boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) {
        return std::tie(a.top, a.left, a.width, a.height) <
               std::tie(b.top, b.left, b.width, b.height);
    });
    return boxes;
}

Boxes boxesOf(const Frame& frame) {
    return sorted(Boxes(frame.boxes.begin(), frame.boxes.end()));
}

enum class Step { Start, Stop, Beat };

struct Expected {
    const char* what;
    Step step;
    Boxes boxes;
    bool heartbeat;
    std::optional<ElementId> focus;
};

Frame take(Session& session, Step step) {
    switch (step) {
    case Step::Start:
        return session.deliver(Event::Command1Click);
    case Step::Stop:
        return session.deliver(Event::Command2Click);
    case Step::Beat:
        break;
    }
    return session.beat();
}

// One session driven by hand through an idle spell, a start, two beats, a
// second start and a stop: what the window must do after each step.
TEST(Session, EachStepAnswersWhatTheWindowMustDo) {
    const Expected steps[] = {
        {"a beat while idle wakes nothing", Step::Beat, {}, false, std::nullopt},
        {"Stop while idle redraws nothing, focus to Start", Step::Stop, {}, false, Command1},
        {"Start uncovers the displays, lights LED2, focus to Stop",
         Step::Start,
         {block1, block2, bar1, bar2, l1, l2, led2},
         true,
         Command2},
        {"the first beat blinks and lights the middle pair 1-5",
         Step::Beat,
         {led1, led2, mid1, mid5},
         true,
         std::nullopt},
        {"the second beat also lights the bottom pair 1-5",
         Step::Beat,
         {led1, led2, mid1, mid5, mid2, mid6, gnd1, gnd5},
         true,
         std::nullopt},
        {"Start while running redraws nothing, focus to Stop", Step::Start, {}, true, Command2},
        {"Stop covers the displays and darkens every lit lamp",
         Step::Stop,
         {block1, block2, bar1, bar2, l1, l2, led2, mid2, mid6, gnd1, gnd5},
         false,
         Command1},
        {"a beat after Stop wakes nothing", Step::Beat, {}, false, std::nullopt},
    };
    Session session;
    for (const Expected& step : steps) {
        SCOPED_TRACE(step.what);
        const Frame frame = take(session, step.step);
        EXPECT_EQ(boxesOf(frame), sorted(step.boxes));
        EXPECT_EQ(frame.heartbeat, step.heartbeat);
        EXPECT_EQ(frame.focus, step.focus);
    }
}

TEST(Session, TheTimersFollowStartAndStop) {
    Session session;
    EXPECT_TRUE(session.deliver(Event::Command1Click).heartbeat);
    for (ElementId t : timers) {
        EXPECT_TRUE(session.panel().isEnabled(t)) << t;
    }
    EXPECT_FALSE(session.deliver(Event::Command2Click).heartbeat);
    for (ElementId t : timers) {
        EXPECT_FALSE(session.panel().isEnabled(t)) << t;
    }
    // Stopped, the beats tick nothing.
    const std::string middle = session.panel().text(txt1);
    for (int beat = 0; beat < 10; ++beat) {
        EXPECT_TRUE(session.beat().boxes.empty());
    }
    EXPECT_EQ(session.panel().text(txt1), middle);
}

TEST(Session, AfterClosingNothingTicksOrStartsAgain) {
    Session session;
    session.deliver(Event::Command1Click);
    session.beat();
    const std::string middle = session.panel().text(txt1);
    session.close();
    // A wake-up or a click still on its way when the window closed.
    for (Event event : {Event::FastTimerTick, Event::Command1Click, Event::Command2Click}) {
        const Frame frame = event == Event::FastTimerTick ? session.beat() : session.deliver(event);
        EXPECT_TRUE(frame.boxes.empty());
        EXPECT_FALSE(frame.heartbeat);
        EXPECT_FALSE(frame.focus);
    }
    EXPECT_EQ(session.panel().text(txt1), middle);
    for (int beat = 0; beat < 10; ++beat) {
        EXPECT_TRUE(session.beat().boxes.empty());
    }
    EXPECT_EQ(session.panel().text(txt1), middle);
}

} // namespace
