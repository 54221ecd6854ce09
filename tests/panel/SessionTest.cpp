#include "PanelTestSupport.h"

#include "panel/Layout.h"
#include "panel/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace panel;
using namespace paneltest;
using Boxes = std::vector<Rect>;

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

// The boxes of the shapes whose look differs between two panels: shown or
// hidden, or visible in another colour.
Boxes changedShapes(const Panel& before, const Panel& after) {
    Boxes boxes;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        if (entry(id).kind != Kind::Shape) {
            continue;
        }
        const bool shown = before.isVisible(id) != after.isVisible(id);
        const bool painted = after.isVisible(id) && before.fill(id) != after.fill(id);
        if (shown || painted) {
            boxes.push_back(pixelBox(id));
        }
    }
    return sorted(boxes);
}

bool anyTimerEnabled(const Panel& p) {
    return std::any_of(timers.begin(), timers.end(), [&](ElementId t) { return p.isEnabled(t); });
}

// One session driven by hand through an idle spell, a start, a second start
// and a stop, beside a panel that gets the same clicks: after each step the
// window must redraw the boxes of what the click changed, keep its heartbeat
// exactly while a timer runs, and move the focus where the handler asked. A
// beat while idle wakes nothing.
TEST(Session, EachStepAnswersWhatTheWindowMustDo) {
    const struct {
        const char* what;
        std::optional<Event> click; // a beat when none
    } steps[] = {
        {"a beat while idle", std::nullopt}, {"Stop while idle", Event::Command2Click},
        {"Start", Event::Command1Click},     {"Start while running", Event::Command1Click},
        {"Stop", Event::Command2Click},      {"a beat after Stop", std::nullopt},
    };
    Session session;
    Panel beside;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const Panel before = beside;
        std::optional<ElementId> focus;
        Frame frame;
        if (step.click) {
            dispatch(beside, *step.click);
            focus = beside.takeChanges().focusRequest;
            frame = session.deliver(*step.click);
        } else {
            frame = session.beat();
        }
        EXPECT_EQ(boxesOf(frame), changedShapes(before, beside));
        EXPECT_EQ(frame.heartbeat, anyTimerEnabled(beside));
        EXPECT_EQ(frame.focus, focus);
    }
}

// While running, each beat answers the boxes of what the ticks due on it
// changed (each timer is due when its period has come round since Start),
// keeps the heartbeat, and moves no focus; then Stop redraws what the run
// left lit.
TEST(Session, EachBeatRedrawsWhatItsTicksChanged) {
    Session session;
    session.deliver(Event::Command1Click);
    Panel expected = session.panel();
    const int longest =
        std::max({entry(FastTimer).periodMs, entry(Timer1).periodMs, entry(Timer2).periodMs});
    int lampSteps = 0;
    for (int beat = 1; beat <= 6 * longest / Session::beatMs; ++beat) {
        SCOPED_TRACE("beat " + std::to_string(beat));
        const Panel before = expected;
        for (const auto& [timer, tick] :
             {std::pair{FastTimer, Event::FastTimerTick}, std::pair{Timer1, Event::Timer1Tick},
              std::pair{Timer2, Event::Timer2Tick}}) {
            if (beat * Session::beatMs % entry(timer).periodMs == 0) {
                dispatch(expected, tick);
            }
        }
        const Frame frame = session.beat();
        const Boxes changed = changedShapes(before, expected);
        lampSteps += changed.empty() ? 0 : 1;
        EXPECT_EQ(boxesOf(frame), changed);
        EXPECT_TRUE(frame.heartbeat);
        EXPECT_EQ(frame.focus, std::nullopt);
    }
    EXPECT_GT(lampSteps, 2);
    Panel stopped = expected;
    dispatch(stopped, Event::Command2Click);
    const Frame frame = session.deliver(Event::Command2Click);
    EXPECT_EQ(boxesOf(frame), changedShapes(expected, stopped));
    EXPECT_FALSE(frame.heartbeat);
    EXPECT_EQ(frame.focus, Command1);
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
