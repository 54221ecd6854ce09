/*
 * Holds the changing state of the elements, one State per table row, starting from the table's
 * initial values. Reads and writes of that state pass through state(), which checks the row and
 * the kind before it touches the array. Setters call markChanged only for a real difference, and
 * takeChanges hands the collected changes to the caller.
 */
#include "Panel.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace panel {

Panel::Panel() {
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        State& s = states_[row];
        s.visible = e.initiallyVisible;
        // No timer runs until setEnabled turns it on.
        s.enabled = false;
        s.fill = e.colour;
        s.text = std::string(e.initialText);
    }
}

namespace {

// An operation meant for one kind of element must not reach another: a state
// of the wrong kind would be read or changed, or none at all.
void checkKind(ElementId id, Kind expected) {
    // This must come first, because entry() indexes the table without a check of its own.
    if (id.row >= elementCount) {
        throw std::out_of_range("element row " + std::to_string(id.row) + " is not in the table");
    }
    const Element& e = entry(id);
    if (e.kind != expected) {
        throw std::invalid_argument(displayName(id) + " is a " + std::string(kindName(e.kind)) +
                                    ", not a " + std::string(kindName(expected)));
    }
}

} // namespace

Panel::State& Panel::state(ElementId id, Kind expected) {
    checkKind(id, expected);
    return states_[id.row];
}

const Panel::State& Panel::state(ElementId id, Kind expected) const {
    checkKind(id, expected);
    return states_[id.row];
}

bool Panel::isVisible(ElementId shape) const {
    return state(shape, Kind::Shape).visible;
}

void Panel::setVisible(ElementId shape, bool visible) {
    State& s = state(shape, Kind::Shape);
    if (s.visible != visible) {
        s.visible = visible;
        markChanged(shape);
    }
}

Colour Panel::fill(ElementId shape) const {
    return state(shape, Kind::Shape).fill;
}

void Panel::setFill(ElementId shape, Colour colour) {
    State& s = state(shape, Kind::Shape);
    if (s.fill != colour) {
        s.fill = colour;
        // A hidden shape looks no different; showing it later reports it.
        if (s.visible) {
            markChanged(shape);
        }
    }
}

bool Panel::isEnabled(ElementId timer) const {
    return state(timer, Kind::Timer).enabled;
}

void Panel::setEnabled(ElementId timer, bool enabled) {
    State& s = state(timer, Kind::Timer);
    if (s.enabled != enabled) {
        s.enabled = enabled;
        markChanged(timer);
    }
}

// The reference is to the stored text itself, so a caller that needs the old value after a setText
// must copy it.
const std::string& Panel::text(ElementId field) const {
    return state(field, Kind::TextField).text;
}

void Panel::setText(ElementId field, std::string text) {
    State& s = state(field, Kind::TextField);
    if (s.text != text) {
        // The move comes after the comparison, which still needs the argument's value.
        s.text = std::move(text);
        markChanged(field);
    }
}

void Panel::giveFocus(ElementId button) {
    checkKind(button, Kind::PushButton);
    // One request is kept: a later call before takeChanges replaces the earlier one.
    changes_.focusRequest = button;
}

Changes Panel::takeChanges() {
    // Leaves an empty Changes behind, so a second call with nothing in between reports nothing.
    return std::exchange(changes_, Changes{});
}

} // namespace panel
