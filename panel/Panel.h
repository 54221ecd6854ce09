#pragma once

#include "Colour.h"
#include "ElementTable.h"

#include <array>
#include <bitset>
#include <iosfwd>
#include <optional>
#include <string>

namespace panel {

// What changed since the shell last looked: the elements whose state is now
// different, and a request to move the keyboard focus.
//
// A shape is listed when what it shows changed: it was shown or hidden, or its
// fill changed while it is visible. A timer is listed when it was enabled or
// disabled, a text field when its text changed.
struct Changes {
    // The changed elements by their rows in the table.
    std::bitset<elementCount> rows;
    std::optional<ElementId> focusRequest;

    bool empty() const { return rows.none() && !focusRequest; }
    bool contains(ElementId id) const { return rows.test(id.row); }

    template <typename Fn> void forEach(Fn&& fn) const {
        for (std::size_t row = 0; row < elementCount; ++row) {
            if (rows.test(row)) {
                fn(ElementId{row});
            }
        }
    }
};

// The changed elements by name, and the focus request: "{LED1, LED2; focus
// Command2}".
std::ostream& operator<<(std::ostream& os, const Changes& changes);

// The run-time state of every element of the window. It starts as the element
// table gives it; the handlers change it by name, the shell reads it.
class Panel {
  public:
    Panel();

    bool isVisible(ElementId shape) const;
    void show(ElementId shape) { setVisible(shape, true); }
    void hide(ElementId shape) { setVisible(shape, false); }
    void setVisible(ElementId shape, bool visible);

    Colour fill(ElementId shape) const;
    void setFill(ElementId shape, Colour colour);

    bool isEnabled(ElementId timer) const;
    void enable(ElementId timer) { setEnabled(timer, true); }
    void disable(ElementId timer) { setEnabled(timer, false); }
    void setEnabled(ElementId timer, bool enabled);

    const std::string& text(ElementId field) const;
    void setText(ElementId field, std::string text);

    // Asks the shell to give a push button the keyboard focus; held until the
    // shell takes the changes. A later request replaces an earlier one.
    void giveFocus(ElementId button);

    // Returns what changed since the last call and starts a fresh record.
    Changes takeChanges();

  private:
    struct State {
        bool visible = false;
        bool enabled = false;
        Colour fill;
        std::string text;
    };

    State& state(ElementId id, Kind expected);
    const State& state(ElementId id, Kind expected) const;
    void markChanged(ElementId id) { changes_.rows.set(id.row); }

    std::array<State, elementCount> states_;
    Changes changes_;
};

} // namespace panel
