#include "PanelInvariants.h"

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <vector>

namespace reliability {

namespace {

using namespace panel;
using namespace panel::names;

// Turns the message into a filled optional, so a returned fail counts as a violation whatever its
// text.
std::optional<std::string> fail(std::string what) {
    return what;
}

// The panel as the element table builds it, taken once.
const Snapshot& idleLook() {
    static const Snapshot look = Snapshot::of(Panel{});
    return look;
}

// What the handlers do, taken from the core in one place: the checker writes
// down no handler's list of changes, so that a change of what a handler does
// fails that handler's own tests, and the checker finds a handler that does
// on some panel something other than what it does on the rest.

// What a click sets: for each shape its visibility and fill, for each timer
// its state, when the click sets them, and where it moves the focus. Start
// and Stop are each a fixed list of changes, whatever the panel held before,
// so each is read off the handler once, on two panels that between them
// differ from every value a click can set: the idle panel, and one where every
// shape and timer is the other way round and every shape has a colour no
// handler uses.
struct ClickEffect {
    std::array<std::optional<bool>, elementCount> visible{};
    std::array<std::optional<Colour>, elementCount> fill{};
    std::array<std::optional<bool>, elementCount> enabled{};
    std::optional<ElementId> focus;
    // Set when the click did not do the same on both panels: then it is no
    // fixed list of changes, and every click of it is reported.
    std::optional<std::string> unlike;
};

Panel everythingTheOtherWay() {
    Panel p;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        if (elements[row].kind == Kind::Shape) {
            p.setVisible(id, !p.isVisible(id));
            p.setFill(id, Colour{0x00030201u});
        } else if (elements[row].kind == Kind::Timer) {
            p.setEnabled(id, !p.isEnabled(id));
        }
    }
    return p;
}

// Records what a click set on one panel, noting where it set something else
// on the other.
template <typename Value>
void record(ClickEffect& effect, std::optional<Value>& slot, Value value, const std::string& what) {
    if (slot && *slot != value && !effect.unlike) {
        effect.unlike = what + " differently on the idle panel and on another";
    }
    slot = value;
}

ClickEffect readEffect(Event click) {
    ClickEffect effect;
    bool first = true;
    for (const Panel& reference : {Panel{}, everythingTheOtherWay()}) {
        Panel p = reference;
        p.takeChanges();
        dispatch(p, click);
        const std::optional<ElementId> focus = p.takeChanges().focusRequest;
        if (!first && focus != effect.focus) {
            effect.unlike = "moves the focus differently on the idle panel and on another";
        }
        effect.focus = focus;
        first = false;
        for (std::size_t row = 0; row < elementCount; ++row) {
            const ElementId id{row};
            const std::string name = displayName(id);
            if (elements[row].kind == Kind::Shape) {
                if (p.isVisible(id) != reference.isVisible(id)) {
                    record(effect, effect.visible[row], p.isVisible(id), "shows or hides " + name);
                }
                if (p.fill(id) != reference.fill(id)) {
                    record(effect, effect.fill[row], p.fill(id), "paints " + name);
                }
            } else if (elements[row].kind == Kind::Timer &&
                       p.isEnabled(id) != reference.isEnabled(id)) {
                record(effect, effect.enabled[row], p.isEnabled(id), "switches " + name);
            }
        }
    }
    return effect;
}

const ClickEffect& effectOf(Event click) {
    static const ClickEffect start = readEffect(Event::Command1Click);
    static const ClickEffect stop = readEffect(Event::Command2Click);
    return click == Event::Command1Click ? start : stop;
}

bool isClick(Event event) {
    return event == Event::Command1Click || event == Event::Command2Click;
}

// The elements a tick changes at some step of its cycle, from the panel just
// after Start until the panel comes round to a state it has shown before:
// what it may change, and nothing else.
std::bitset<elementCount> readReach(Event tick) {
    std::bitset<elementCount> reach;
    Panel p;
    dispatch(p, Event::Command1Click);
    std::vector<Snapshot> seen{Snapshot::of(p)};
    for (int step = 0; step < 100; ++step) {
        dispatch(p, tick);
        const Snapshot now = Snapshot::of(p);
        for (std::size_t row = 0; row < elementCount; ++row) {
            if (now.shapes[row] != seen.back().shapes[row] ||
                now.enabled[row] != seen.back().enabled[row] ||
                now.texts[row] != seen.back().texts[row]) {
                reach.set(row);
            }
        }
        if (std::find(seen.begin(), seen.end(), now) != seen.end()) {
            break;
        }
        seen.push_back(now);
    }
    return reach;
}

const std::bitset<elementCount>& reachOf(Event tick) {
    static const std::array<std::bitset<elementCount>, 3> reach{readReach(Event::FastTimerTick),
                                                                readReach(Event::Timer1Tick),
                                                                readReach(Event::Timer2Tick)};
    switch (tick) {
    case Event::FastTimerTick:
        return reach[0];
    case Event::Timer1Tick:
        return reach[1];
    default:
        return reach[2];
    }
}

// Whether any tick may change the element.
bool anyTickReaches(std::size_t row) {
    return reachOf(Event::FastTimerTick).test(row) || reachOf(Event::Timer1Tick).test(row) ||
           reachOf(Event::Timer2Tick).test(row);
}

std::string shown(bool visible) {
    return visible ? "shown" : "hidden";
}
std::string switched(bool enabled) {
    return enabled ? "enabled" : "disabled";
}

// A lamp of a row is lit when the middle lamp is green or the bottom lamp is shown.
struct Row {
    const char* name;
    // Held by reference, so the array must outlive the row; its lamps are numbered from 1.
    const ElementArray& lamps;
    ElementId counter;
    // The rows show a lit lamp by different means, so each brings its own test.
    bool (*lit)(const Panel&, ElementId);
};

// Looks at the fill alone; that the lamp is visible, and its fill grey or green, is checked
// separately in checkRows.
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
    // Just one digit will do: an empty text, "5" and "04" all give -1.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4') {
        return text[0] - '0';
    }
    return -1;
}

// Used in messages: lamps 1 and 5 give {1,5}, a dark row gives {}.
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
    // The counter is not looked at here, since it keeps its text over a Stop and may still read 3
    // from the last run.
    if (!ticked) {
        if (litCount != 0) {
            return fail(std::string(row.name) + " must be dark before its first tick, lit " +
                        litList(p, row));
        }
        return std::nullopt;
    }
    // The counter names the pair its last tick lit.
    const int k = stepOf(p.text(row.counter));
    // Refuses 0 and -1 before k is used as a lamp number below.
    if (k < 1) {
        return fail(std::string(row.name) + " has ticked but its counter reads \"" +
                    p.text(row.counter) + "\"");
    }
    // With the counter at 3, lamps 3 and 7 must be lit. Two lit lamps in total, with both named
    // ones among them, leave no room for a third.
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
    // Reached only by a value outside the enumeration.
    return "?";
}

// A row fills the one array that fits its kind and keeps the default in the others. Those defaults
// are the same in any two snapshots, so whole snapshots and single rows can be compared without
// asking for the kind.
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

// The look compared with comes from a default Panel too, so a wrong start text would be the same
// on both sides; the counters are therefore tested against a literal 0 as well.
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

// 0 passes here at any time, as a counter holds it until its first tick; checkRow is stricter once
// a row has ticked.
std::optional<std::string> InvariantChecker::checkCounters(const Panel& p) const {
    for (ElementId counter : {txt1, txt2}) {
        if (stepOf(p.text(counter)) < 0) {
            return fail(displayName(counter) + " reads \"" + p.text(counter) +
                        "\", not \"0\" to \"4\"");
        }
    }
    return std::nullopt;
}

// The fixed properties come first because middleLit ignores visibility and bottomLit ignores the
// fill: a hidden green middle lamp would otherwise count as lit. The rows are then held to their
// pair or to darkness; while idle they must be dark whatever the ticked flags say.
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
    // What the last click set stays as it set it, but for what the ticks
    // change while the panel runs: running, the masks stay hidden and the
    // timers enabled; idle, everything the click set. What no handler sets
    // keeps the element table's value.
    const bool run = running();
    const ClickEffect& effect = effectOf(lastClick_);
    const ClickEffect& other = effectOf(run ? Event::Command2Click : Event::Command1Click);
    const std::string state = run ? " while running" : " while idle";
    const Snapshot& table = idleLook();
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        const bool ticks = run && anyTickReaches(row);
        const bool byNoTick = !anyTickReaches(row);
        if (elements[row].kind == Kind::Shape) {
            if (effect.visible[row] && !ticks && p.isVisible(id) != *effect.visible[row]) {
                return fail(displayName(id) + " must be " + shown(*effect.visible[row]) + state);
            }
            if (effect.fill[row] && !ticks && p.fill(id) != *effect.fill[row]) {
                return fail(displayName(id) + " must keep the colour " + nameOf(lastClick_) +
                            " paints it" + state);
            }
            if (!effect.visible[row] && !other.visible[row] && byNoTick &&
                p.isVisible(id) != table.shapes[row].visible) {
                return fail(displayName(id) + " must stay " + shown(table.shapes[row].visible) +
                            ": no handler shows or hides it");
            }
            if (!effect.fill[row] && !other.fill[row] && byNoTick &&
                p.fill(id) != table.shapes[row].fill) {
                return fail(displayName(id) + " must keep its colour: no handler paints it");
            }
        } else if (elements[row].kind == Kind::Timer) {
            if (effect.enabled[row] && !ticks && p.isEnabled(id) != *effect.enabled[row]) {
                return fail(displayName(id) + " must be " + switched(*effect.enabled[row]) + state);
            }
        }
    }
    return std::nullopt;
}

namespace {

// A click sets what it sets on every panel, as it does on the panels its
// effect was read from, and leaves everything else as it was.
std::optional<std::string> checkClick(Event click, const Snapshot& before, const Panel& after) {
    const ClickEffect& effect = effectOf(click);
    const std::string name = nameOf(click);
    if (effect.unlike) {
        return fail(name + " " + *effect.unlike +
                    ": it must be the same list of changes on any "
                    "panel");
    }
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        switch (elements[row].kind) {
        case Kind::Shape: {
            const bool visible = effect.visible[row].value_or(before.shapes[row].visible);
            if (after.isVisible(id) != visible) {
                return fail(name + " must leave " + displayName(id) + " " + shown(visible) +
                            (effect.visible[row] ? ", as it does on any panel"
                                                 : ": it does not touch it elsewhere"));
            }
            const Colour fill = effect.fill[row].value_or(before.shapes[row].fill);
            if (after.fill(id) != fill) {
                return fail(name + " must leave " + displayName(id) + " in its colour " +
                            (effect.fill[row] ? "as it paints it on any panel"
                                              : "as it was: it does not paint it elsewhere"));
            }
            break;
        }
        case Kind::Timer: {
            const bool enabled = effect.enabled[row].value_or(before.enabled[row]);
            if (after.isEnabled(id) != enabled) {
                return fail(name + " must leave " + displayName(id) + " " + switched(enabled) +
                            (effect.enabled[row] ? ", as it does on any panel"
                                                 : ": it does not touch it elsewhere"));
            }
            break;
        }
        case Kind::TextField:
            if (after.text(id) != before.texts[row]) {
                return fail(name + " must not change " + displayName(id));
            }
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> InvariantChecker::checkBlinker(Event event, const Snapshot& before,
                                                          const Panel& after) const {
    // The blinker turns each lamp over, whatever they showed before.
    if (event == Event::FastTimerTick &&
        (after.isVisible(LED1) == before.shapes[LED1.row].visible ||
         after.isVisible(LED2) == before.shapes[LED2.row].visible)) {
        return fail("a blinker tick must turn both lamps over");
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
    const std::optional<ElementId> focus =
        isClick(event) ? effectOf(event).focus : std::optional<ElementId>{};
    if (changes.focusRequest != focus) {
        return fail(focus ? "the focus must move to " + displayName(*focus)
                          : std::string("a tick must not move the focus"));
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::checkOnlyOwnElements(Event event,
                                                                  const Snapshot& before,
                                                                  const Panel& after) const {
    if (isClick(event)) {
        return checkClick(event, before, after);
    }
    const Snapshot now = Snapshot::of(after);
    // The elements each tick may change, as the tick itself changes them.
    auto mayChange = [&](std::size_t row) { return reachOf(event).test(row); };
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
    // Timer1 alone decides which look is expected; checkLookOfLastClick then requires the other
    // timers and the masks to agree with it.
    if (p.isEnabled(Timer1)) {
        byTimers.lastClick_ = Event::Command1Click;
    }
    if (auto f = byTimers.checkCounters(p)) {
        return f;
    }
    if (auto f = byTimers.checkLookOfLastClick(p)) {
        return f;
    }
    // Whether the blinker lamps are shown is not asked here, since their phase is unknown while
    // running; when idle, the look check above has settled it.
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
        // One lit lamp is enough to say that the row has ticked. With lamps 2 and 6 lit and the
        // counter at 2, checkRow passes; with lamp 2 alone it fails, as two must be lit.
        byTimers.middleTicked_ = byTimers.middleTicked_ || middleRow.lit(p, MidLED(i));
        byTimers.bottomTicked_ = byTimers.bottomTicked_ || bottomRow.lit(p, GndLED(i));
    }
    return byTimers.checkRows(p);
}

// The record is updated before the checks, since they describe the panel after the event. A tick
// of a disabled timer ends the call earlier and leaves the record as it was.
std::optional<std::string> InvariantChecker::afterEvent(Event event, const Snapshot& before,
                                                        const Panel& after,
                                                        const Changes& changes) {
    // timerOf is asked for ticks alone, as a click has no timer.
    if (isTick(event) && !before.enabled[timerOf(event).row]) {
        return fail(std::string(nameOf(event)) + " delivered while its timer is disabled");
    }
    switch (event) {
    case Event::Command1Click:
        // A Start while running leaves the rows where they are, so their flags stand. This must be
        // asked before lastClick_ changes, because running() reads it.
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
    // Nothing is recorded for the blinker; checkBlinker works from the snapshot.
    case Event::FastTimerTick:
        break;
    }
    // These three need just the present panel and the record. The counters go first, so a text out
    // of range is reported as such and not as a wrong row.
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
