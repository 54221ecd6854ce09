// Long random sequences of the five events on the panel alone, with the
// invariants checked after every single event.

#include "PanelInvariants.h"

#include "panel/Events.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef ZENTAPHYL_PROPERTY_EVENTS
#define ZENTAPHYL_PROPERTY_EVENTS 1000000
#endif

namespace {

using namespace panel;
using reliability::allEvents;
using reliability::InvariantChecker;
using reliability::Snapshot;
using reliability::timerOf;

constexpr std::uint64_t defaultSeed = 0x5EED'2026'0001ull;
constexpr long eventCount = ZENTAPHYL_PROPERTY_EVENTS;

// ZENTAPHYL_PROPERTY_SEED=<number> explores another sequence; the default is fixed.
std::uint64_t seed() {
    if (const char* text = std::getenv("ZENTAPHYL_PROPERTY_SEED")) {
        return std::strtoull(text, nullptr, 0);
    }
    return defaultSeed;
}

// Picks events as a user and the timers would deliver them: a click of either
// button now and then, otherwise a tick of one of the timers enabled at that
// moment. How often clicks come changes every few thousand events, so that the
// run holds long stretches of ticking as well as bursts of clicks.
class EventSource {
  public:
    explicit EventSource(std::uint64_t seed) : rng_(seed) {}

    Event next(const Panel& p) {
        if (--untilRegimeChange_ <= 0) {
            static constexpr std::array<unsigned, 5> clickOneIn{2, 5, 20, 200, 2000};
            clickOneIn_ = clickOneIn[rng_() % clickOneIn.size()];
            untilRegimeChange_ = 1000 + static_cast<long>(rng_() % 5000);
        }
        std::array<Event, 3> ticking{};
        std::size_t enabled = 0;
        for (Event e : {Event::FastTimerTick, Event::Timer1Tick, Event::Timer2Tick}) {
            if (p.isEnabled(timerOf(e))) {
                ticking[enabled++] = e;
            }
        }
        if (enabled == 0 || rng_() % clickOneIn_ == 0) {
            return rng_() % 2 == 0 ? Event::Command1Click : Event::Command2Click;
        }
        return ticking[rng_() % enabled];
    }

  private:
    std::mt19937_64 rng_;
    unsigned clickOneIn_ = 20;
    long untilRegimeChange_ = 0;
};

// The last few events, for a failure report that shows how the panel got there.
class History {
  public:
    void add(Event e) { events_[next_++ % events_.size()] = e; }
    std::string describe() const {
        std::ostringstream out;
        const std::size_t n = std::min<std::size_t>(next_, events_.size());
        for (std::size_t i = next_ - n; i < next_; ++i) {
            out << (i + n == next_ ? "" : ", ") << reliability::nameOf(events_[i % events_.size()]);
        }
        return out.str();
    }

  private:
    std::array<Event, 16> events_{};
    std::size_t next_ = 0;
};

// The random events' timer of a click is a mistake of the test's own.
TEST(EventKinds, AClickIsNoTimersTick) {
    try {
        (void)timerOf(Event::Command1Click);
        ADD_FAILURE() << "Command1Click taken for a tick";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "not the tick of a timer");
    }
}

TEST(PanelProperty, InvariantsHoldThroughoutAMillionRandomEvents) {
    const std::uint64_t runSeed = seed();
    SCOPED_TRACE("seed " + std::to_string(runSeed) + " (set ZENTAPHYL_PROPERTY_SEED to replay)");

    Panel p;
    InvariantChecker checker;
    ASSERT_EQ(checker.initially(p), std::nullopt);
    p.takeChanges();

    EventSource source(runSeed);
    History history;
    std::array<long, allEvents.size()> seen{};
    for (long i = 0; i < eventCount; ++i) {
        const Event e = source.next(p);
        history.add(e);
        ++seen[static_cast<std::size_t>(e)];
        const Snapshot before = Snapshot::of(p);
        dispatch(p, e);
        const Changes changes = p.takeChanges();
        auto violation = checker.afterEvent(e, before, p, changes);
        if (!violation) {
            violation = reliability::checkAnyMoment(p);
        }
        if (violation) {
            FAIL() << "event " << i << " (" << reliability::nameOf(e) << "): " << *violation
                   << "\n  last events: " << history.describe() << "\n  counters: txt1=\""
                   << p.text(names::txt1) << "\" txt2=\"" << p.text(names::txt2) << "\"";
        }
    }
    // The run must have exercised every event, not just a few.
    for (Event e : allEvents) {
        EXPECT_GT(seen[static_cast<std::size_t>(e)], eventCount / 1000)
            << reliability::nameOf(e) << " came too rarely";
    }
}

// The checker itself must catch faults: a panel bent out of shape in each of
// the ways the invariants forbid is reported.
struct Fault {
    const char* name;
    void (*bend)(Panel&);
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class CheckerCatches : public ::testing::TestWithParam<Fault> {};

// These cases judge the checker, so they need handlers that break nothing
// before the fault is planted; where the handlers already do, the property
// test above says which, and the case cannot judge the checker.
#define SKIP_IF_THE_HANDLERS_BREAK(violation)                                                      \
    if (const auto v = (violation)) {                                                              \
        GTEST_SKIP() << "the handlers break an invariant before any fault is planted: " << *v;     \
    }

TEST_P(CheckerCatches, AFaultAfterAChaserTick) {
    // Run a while, then let a correct tick happen on a panel bent by the fault.
    Panel p;
    InvariantChecker checker;
    for (Event e : {Event::Command1Click, Event::Timer1Tick, Event::Timer2Tick,
                    Event::FastTimerTick, Event::Timer1Tick}) {
        const Snapshot before = Snapshot::of(p);
        dispatch(p, e);
        SKIP_IF_THE_HANDLERS_BREAK(checker.afterEvent(e, before, p, p.takeChanges()));
    }
    const Snapshot before = Snapshot::of(p);
    dispatch(p, Event::Timer2Tick);
    {
        InvariantChecker unbent = checker;
        Panel sound = p;
        SKIP_IF_THE_HANDLERS_BREAK(
            unbent.afterEvent(Event::Timer2Tick, before, sound, sound.takeChanges()));
    }
    GetParam().bend(p);
    EXPECT_NE(checker.afterEvent(Event::Timer2Tick, before, p, p.takeChanges()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckerCatches,
    ::testing::Values(Fault{"CounterOutOfRange", [](Panel& p) { p.setText(names::txt2, "5"); }},
                      Fault{"CounterNotANumber", [](Panel& p) { p.setText(names::txt2, "2.5"); }},
                      Fault{"SecondPairLit", [](Panel& p) { p.show(names::GndLED(4)); }},
                      Fault{"HalfAPair", [](Panel& p) { p.hide(names::GndLED(6)); }},
                      Fault{"OtherRowTouched",
                            [](Panel& p) { p.setFill(names::MidLED(1), colours::green); }},
                      Fault{"MaskBack", [](Panel& p) { p.show(names::Bar1); }},
                      Fault{"TimerOff", [](Panel& p) { p.disable(names::FastTimer); }},
                      Fault{"BlinkerTouched",
                            [](Panel& p) { p.setVisible(names::LED1, !p.isVisible(names::LED1)); }},
                      Fault{"ChangeNotReported",
                            [](Panel& p) {
                                p.show(names::Block2);
                                p.takeChanges();
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckerCatches, ALookLeftBehindByStop) {
    Panel p;
    InvariantChecker checker;
    const Snapshot idle = Snapshot::of(p);
    dispatch(p, Event::Command1Click);
    SKIP_IF_THE_HANDLERS_BREAK(checker.afterEvent(Event::Command1Click, idle, p, p.takeChanges()));
    const Snapshot before = Snapshot::of(p);
    dispatch(p, Event::Command2Click);
    {
        InvariantChecker unbent = checker;
        Panel sound = p;
        SKIP_IF_THE_HANDLERS_BREAK(
            unbent.afterEvent(Event::Command2Click, before, sound, sound.takeChanges()));
    }
    p.setFill(names::MidLED(2), colours::green);
    EXPECT_NE(checker.afterEvent(Event::Command2Click, before, p, p.takeChanges()), std::nullopt);
}

} // namespace

namespace {

TEST(CheckerCatches, AnyMomentFaultsWithoutKnowingTheEvents) {
    auto ticked = [] {
        Panel p;
        for (Event e :
             {Event::Command1Click, Event::Timer1Tick, Event::Timer2Tick, Event::Timer2Tick}) {
            dispatch(p, e);
        }
        return p;
    };
    SKIP_IF_THE_HANDLERS_BREAK(reliability::checkAnyMoment(ticked()));
    ASSERT_EQ(reliability::checkAnyMoment(Panel{}), std::nullopt);
    const std::vector<std::pair<const char*, void (*)(Panel&)>> faults{
        {"counter out of range", [](Panel& p) { p.setText(names::txt1, "7"); }},
        {"pair not the counter's", [](Panel& p) { p.setText(names::txt2, "3"); }},
        {"half a pair", [](Panel& p) { p.hide(names::GndLED(6)); }},
        {"mask while running", [](Panel& p) { p.show(names::L2); }},
        {"one timer off", [](Panel& p) { p.disable(names::Timer2); }},
    };
    for (const auto& [what, bend] : faults) {
        Panel p = ticked();
        bend(p);
        EXPECT_NE(reliability::checkAnyMoment(p), std::nullopt) << what;
    }
    Panel idle;
    idle.show(names::GndLED(1));
    EXPECT_NE(reliability::checkAnyMoment(idle), std::nullopt) << "a lamp while idle";
}

} // namespace
