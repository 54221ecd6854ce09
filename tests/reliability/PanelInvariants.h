#pragma once

// What must hold of the panel after every event, whatever came before. The
// checker writes down no handler's list of changes: what Start and Stop set
// and what each tick may change it reads off the handlers once, in one place,
// and it checks that every event does on every panel the events lead to what
// it does there: a click the same fixed list of changes, a tick only its own
// elements. Beside that it keeps the last click and which rows have ticked
// since, and checks what holds of any run: the counters, one lit pair in a
// row that has ticked, the blinker's lamps turned over, every change reported.

#include "EventKinds.h"
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Panel.h"

#include <array>
#include <optional>
#include <string>

namespace reliability {

// Everything the logic can change, in one comparable value.
struct Snapshot {
    struct Shape {
        bool visible = false;
        panel::Colour fill;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    std::array<Shape, panel::elementCount> shapes{};
    std::array<bool, panel::elementCount> enabled{};
    std::array<std::string, panel::elementCount> texts{};

    static Snapshot of(const panel::Panel& p);
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// What holds of any panel at any moment between events, known or not: the
// counters in range, the look and the timers agreeing on whether it runs,
// the idle look exactly when idle, and in each row either no lamp or exactly
// the symmetric pair its counter names. For checks where the events that ran
// are not known one by one (the real window with live timers).
std::optional<std::string> checkAnyMoment(const panel::Panel& p);

class InvariantChecker {
  public:
    InvariantChecker() = default;

    // Checks the panel after `event` ran on it; `before` is the panel as it was
    // before the event and `changes` what the panel reported for it. Returns
    // the first violation found, or nothing.
    std::optional<std::string> afterEvent(panel::Event event, const Snapshot& before,
                                          const panel::Panel& after, const panel::Changes& changes);

    // The panel as it must be before any event: the element table's look.
    std::optional<std::string> initially(const panel::Panel& p) const;

    // Whether the panel runs, by the last click alone.
    bool running() const { return lastClick_ == panel::Event::Command1Click; }

  private:
    friend std::optional<std::string> checkAnyMoment(const panel::Panel& p);

    std::optional<std::string> checkCounters(const panel::Panel& p) const;
    std::optional<std::string> checkRows(const panel::Panel& p) const;
    std::optional<std::string> checkLookOfLastClick(const panel::Panel& p) const;
    std::optional<std::string> checkBlinker(panel::Event event, const Snapshot& before,
                                            const panel::Panel& after) const;
    std::optional<std::string> checkReported(const Snapshot& before, const panel::Panel& after,
                                             const panel::Changes& changes,
                                             panel::Event event) const;
    std::optional<std::string> checkOnlyOwnElements(panel::Event event, const Snapshot& before,
                                                    const panel::Panel& after) const;

    panel::Event lastClick_ = panel::Event::Command2Click; // idle, as after a Stop
    bool middleTicked_ = false;                            // since the last Start
    bool bottomTicked_ = false;
};

const char* nameOf(panel::Event event);

} // namespace reliability
