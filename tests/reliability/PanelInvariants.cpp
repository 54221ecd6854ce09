#include "PanelInvariants.h"

#include <initializer_list>

namespace reliability {

namespace {

using namespace panel;
using namespace panel::names;

constexpr std::array masks{Block1, Block2, Bar1, Bar2, L1, L2};
constexpr std::array timers{FastTimer, Timer1, Timer2};

std::optional<std::string> fail(std::string what) {
    return what;
}

// The panel as the element table builds it, taken once.
const Snapshot& idleLook() {
    static const Snapshot look = Snapshot::of(Panel{});
    return look;
}

bool isShape(std::size_t row) {
    return elements[row].kind == Kind::Shape;
}

// A lamp of a row is lit when the middle lamp is green or the bottom lamp is shown.
struct Row {
    const char* name;
    const ElementArray& lamps;
    ElementId counter;
    bool (*lit)(const Panel&, ElementId);
};

bool middleLit(const Panel& p, ElementId lamp) {
    return p.fill(lamp) == colours::green;
}
bool bottomLit(const Panel& p, ElementId lamp) {
    return p.isVisible(lamp);
}

const Row middleRow{"middle row", MidLED, txt1, middleLit};
const Row bottomRow{"bottom row", GndLED, txt2, bottomLit};

// The counter as a step number 0 to 4, or -1 if it is any other text.
int stepOf(const std::string& text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4') {
        return text[0] - '0';
    }
    return -1;
}

std::string litList(const Panel& p, const Row& row) {
    std::string list;
    for (int i = 1; i <= ElementArray::size; ++i) {
        if (row.lit(p, row.lamps(i))) {
            list += (list.empty() ? "" : ",") + std::to_string(i);
        }
    }
    return "{" + list + "}";
}

std::optional<std::string> checkRow(const Panel& p, const Row& row, bool ticked) {
    int litCount = 0;
    for (int i = 1; i <= ElementArray::size; ++i) {
        litCount += row.lit(p, row.lamps(i)) ? 1 : 0;
    }
    if (!ticked) {
        if (litCount != 0) {
            return fail(std::string(row.name) + " must be dark before its first tick, lit " +
                        litList(p, row));
        }
        return std::nullopt;
    }
    // The counter names the pair its last tick lit.
    const int k = stepOf(p.text(row.counter));
    if (k < 1) {
        return fail(std::string(row.name) + " has ticked but its counter reads \"" +
                    p.text(row.counter) + "\"");
    }
    if (litCount != 2 || !row.lit(p, row.lamps(k)) || !row.lit(p, row.lamps(k + 4))) {
        return fail(std::string(row.name) + " must light exactly pair " + std::to_string(k) + " (" +
                    std::to_string(k) + "," + std::to_string(k + 4) + "), lit " + litList(p, row));
    }
    return std::nullopt;
}

} // namespace

const char* nameOf(Event event) {
    switch (event) {
    case Event::Command1Click:
        return "Start";
    case Event::Command2Click:
        return "Stop";
    case Event::FastTimerTick:
        return "FastTimer tick";
    case Event::Timer1Tick:
        return "Timer1 tick";
    case Event::Timer2Tick:
        return "Timer2 tick";
    }
    return "?";
}

Snapshot Snapshot::of(const Panel& p) {
    Snapshot s;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        switch (elements[row].kind) {
        case Kind::Shape:
            s.shapes[row] = {p.isVisible(id), p.fill(id)};
            break;
        case Kind::Timer:
            s.enabled[row] = p.isEnabled(id);
            break;
        case Kind::TextField:
            s.texts[row] = p.text(id);
            break;
        default:
            break;
        }
    }
    return s;
}

std::optional<std::string> InvariantChecker::initially(const Panel& p) const {
    Snapshot fresh = idleLook();
    if (Snapshot::of(p) != fresh) {
        return fail("a new panel differs from the element table");
    }
    for (ElementId counter : {txt1, txt2}) {
        if (p.text(counter) != "0") {
            return fail(displayName(counter) + " must start as \"0\"");
        }
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkCounters(const Panel& p) const {
    for (ElementId counter : {txt1, txt2}) {
        if (stepOf(p.text(counter)) < 0) {
            return fail(displayName(counter) + " reads \"" + p.text(counter) +
                        "\", not \"0\" to \"4\"");
        }
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkRows(const Panel& p) const {
    // Middle lamps are only ever grey or green; bottom lamps keep their yellow.
    for (int i = 1; i <= ElementArray::size; ++i) {
        const Colour mid = p.fill(MidLED(i));
        if (mid != colours::midGrey && mid != colours::green) {
            return fail(displayName(MidLED(i)) + " has a fill that is neither grey nor green");
        }
        if (!p.isVisible(MidLED(i))) {
            return fail(displayName(MidLED(i)) + " must always be visible");
        }
        if (p.fill(GndLED(i)) != colours::yellow) {
            return fail(displayName(GndLED(i)) + " lost its yellow fill");
        }
    }
    if (auto f = checkRow(p, middleRow, running() && middleTicked_)) {
        return f;
    }
    return checkRow(p, bottomRow, running() && bottomTicked_);
}

std::optional<std::string> InvariantChecker::checkLookOfLastClick(const Panel& p) const {
    const bool run = running();
    for (ElementId mask : masks) {
        if (p.isVisible(mask) == run) {
            return fail(displayName(mask) +
                        (run ? " must be hidden while running" : " must be visible while idle"));
        }
    }
    for (ElementId timer : timers) {
        if (p.isEnabled(timer) != run) {
            return fail(displayName(timer) +
                        (run ? " must be enabled while running" : " must be disabled while idle"));
        }
    }
    if (!run) {
        // The idle look exactly, whatever the counters hold.
        Snapshot now = Snapshot::of(p);
        now.texts = idleLook().texts;
        if (now != idleLook()) {
            for (std::size_t row = 0; row < elementCount; ++row) {
                if (isShape(row) && now.shapes[row] != idleLook().shapes[row]) {
                    return fail("idle, yet " + displayName(ElementId{row}) +
                                " differs from the idle look");
                }
            }
            return fail("idle, yet the panel differs from the idle look");
        }
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkBlinker(Event event, const Snapshot& before,
                                                          const Panel& after) const {
    const bool led1 = after.isVisible(LED1);
    const bool led2 = after.isVisible(LED2);
    const bool led1Before = before.shapes[LED1.row].visible;
    const bool led2Before = before.shapes[LED2.row].visible;
    for (ElementId led : {LED1, LED2}) {
        if (after.fill(led) != colours::green) {
            return fail(displayName(led) + " lost its green fill");
        }
    }
    switch (event) {
    case Event::Command1Click:
        // Start lights LED2 and leaves LED1 as it was.
        if (!led2 || led1 != led1Before) {
            return fail("after Start LED2 must be lit and LED1 unchanged");
        }
        break;
    case Event::Command2Click:
        if (led1 || led2) {
            return fail("after Stop both blinker lamps must be dark");
        }
        break;
    case Event::FastTimerTick:
        if (led1 == led1Before || led2 == led2Before) {
            return fail("a blinker tick must turn both lamps over");
        }
        break;
    default:
        if (led1 != led1Before || led2 != led2Before) {
            return fail("a chaser tick must not touch the blinker lamps");
        }
        break;
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkReported(const Snapshot& before,
                                                           const Panel& after,
                                                           const Changes& changes,
                                                           Event event) const {
    const Snapshot now = Snapshot::of(after);
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        bool differs = false;
        if (e.kind == Kind::Shape) {
            const auto& was = before.shapes[row];
            const auto& is = now.shapes[row];
            // A fill change of a hidden shape is invisible and need not be reported.
            differs = was.visible != is.visible || (is.visible && was.fill != is.fill);
        } else if (e.kind == Kind::Timer) {
            differs = before.enabled[row] != now.enabled[row];
        } else if (e.kind == Kind::TextField) {
            differs = before.texts[row] != now.texts[row];
        }
        if (differs && !changes.rows.test(row)) {
            return fail(displayName(ElementId{row}) + " changed but was not reported");
        }
    }
    std::optional<ElementId> focus;
    if (event == Event::Command1Click) {
        focus = Command2;
    } else if (event == Event::Command2Click) {
        focus = Command1;
    }
    if (changes.focusRequest != focus) {
        return fail(focus ? "the focus must move to " + displayName(*focus)
                          : std::string("a tick must not move the focus"));
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkOnlyOwnElements(Event event,
                                                                  const Snapshot& before,
                                                                  const Panel& after) const {
    const Snapshot now = Snapshot::of(after);
    // The elements each tick may change; a click may change any shape or timer
    // but never a counter.
    auto mayChange = [&](std::size_t row) {
        const ElementId id{row};
        const Element& e = elements[row];
        switch (event) {
        case Event::FastTimerTick:
            return id == LED1 || id == LED2;
        case Event::Timer1Tick:
            return id == txt1 || e.name == "MidLED";
        case Event::Timer2Tick:
            return id == txt2 || e.name == "GndLED";
        default:
            return e.kind != Kind::TextField;
        }
    };
    for (std::size_t row = 0; row < elementCount; ++row) {
        const bool differs = before.shapes[row] != now.shapes[row] ||
                             before.enabled[row] != now.enabled[row] ||
                             before.texts[row] != now.texts[row];
        if (differs && !mayChange(row)) {
            return fail(std::string(nameOf(event)) + " must not change " +
                        displayName(ElementId{row}));
        }
    }
    // A chaser's counter steps 1, 2, 3, 4, 1, ... whatever it started from.
    for (auto [tick, counter] : {std::pair{Event::Timer1Tick, txt1}, {Event::Timer2Tick, txt2}}) {
        if (event == tick) {
            const int was = stepOf(before.texts[counter.row]);
            const int is = stepOf(now.texts[counter.row]);
            if (is != was % 4 + 1) {
                return fail(displayName(counter) + " went from \"" + before.texts[counter.row] +
                            "\" to \"" + now.texts[counter.row] + "\"");
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkAnyMoment(const Panel& p) {
    // Whether it runs, as the timers say; the rest must agree.
    InvariantChecker byTimers;
    if (p.isEnabled(Timer1)) {
        byTimers.lastClick_ = Event::Command1Click;
    }
    if (auto f = byTimers.checkCounters(p)) {
        return f;
    }
    if (auto f = byTimers.checkLookOfLastClick(p)) {
        return f;
    }
    for (ElementId led : {LED1, LED2}) {
        if (p.fill(led) != colours::green) {
            return fail(displayName(led) + " lost its green fill");
        }
    }
    // A row that has not ticked since Start is dark; one that has shows the
    // pair its counter names.
    byTimers.middleTicked_ = false;
    byTimers.bottomTicked_ = false;
    for (int i = 1; i <= ElementArray::size; ++i) {
        byTimers.middleTicked_ = byTimers.middleTicked_ || middleRow.lit(p, MidLED(i));
        byTimers.bottomTicked_ = byTimers.bottomTicked_ || bottomRow.lit(p, GndLED(i));
    }
    return byTimers.checkRows(p);
}

std::optional<std::string> InvariantChecker::afterEvent(Event event, const Snapshot& before,
                                                        const Panel& after,
                                                        const Changes& changes) {
    if (isTick(event) && !before.enabled[timerOf(event).row]) {
        return fail(std::string(nameOf(event)) + " delivered while its timer is disabled");
    }
    switch (event) {
    case Event::Command1Click:
        if (!running()) {
            middleTicked_ = bottomTicked_ = false;
        }
        lastClick_ = event;
        break;
    case Event::Command2Click:
        lastClick_ = event;
        middleTicked_ = bottomTicked_ = false;
        break;
    case Event::Timer1Tick:
        middleTicked_ = true;
        break;
    case Event::Timer2Tick:
        bottomTicked_ = true;
        break;
    case Event::FastTimerTick:
        break;
    }
    for (auto check : {&InvariantChecker::checkCounters, &InvariantChecker::checkRows,
                       &InvariantChecker::checkLookOfLastClick}) {
        if (auto f = (this->*check)(after)) {
            return f;
        }
    }
    if (auto f = checkBlinker(event, before, after)) {
        return f;
    }
    if (auto f = checkOnlyOwnElements(event, before, after)) {
        return f;
    }
    return checkReported(before, after, changes, event);
}

} // namespace reliability
