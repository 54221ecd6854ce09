#pragma once

// The panel's elements, each with its name, kind, place and initial state.
// The table gives places in twips, as the panel was first laid out; the
// front ends, the layout and the tests work in whole pixels (Geometry.h: one
// pixel is 15 twips at 96 dots per inch), and in device pixels at a scale
// (Layout.h). The captions' access keys are read by Captions.h.
//
// The names are the panel's own, from the window it was first drawn in, and
// they stay: the handlers, the chasers' pair procedures (MidPairOn,
// GndPairOff) and every test speak of the elements by them, so a reader can
// follow a change from the handlers to the screen by one word. Which is which:
//
//   Form1               the window itself (the class of the desktop front
//                       ends, the page's client area)
//   Command1, Command2  the Start and Stop buttons (Command1 is the default)
//   FastTimer           the blinker's timer, 100 ms
//   Timer1, Timer2      the middle row's (100 ms) and the bottom row's
//                       (200 ms) chaser timers
//   txt1, txt2          the middle row's and the bottom row's step counters,
//                       hidden text fields
//   Block1, Block2      dark grey masks over the two small displays
//   Bar1, Bar2, L1, L2  grey masks over the bar displays and the two round
//                       indicators; with the blocks, the masks the idle look
//                       shows and the running look hides
//   LED1, LED2          the two green blinker lamps
//   MidLED(1..8)        the middle row's bar lamps, grey or lit green
//   GndLED(1..8)        the bottom row's round yellow lamps, hidden or shown
//   Image3              the instrument's photograph, under everything
//   Label1..Label3      captions below the client area, never seen: data
//                       only, no window draws them
//
// In both rows index 1 and 5 are the two centre lamps, 4 and 8 the outermost:
// from left to right the lamps stand in the order 4, 3, 2, 1, 5, 6, 7, 8.

#include "Colour.h"
#include "Geometry.h"

#include <array>
#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace panel {

enum class Kind { Timer, TextField, PushButton, Shape, Label, Picture };
enum class Form { None, Rectangle, Circle };

// The word for a kind in messages: "push button", "text field".
std::string_view kindName(Kind kind);

// Readable in messages and test failures: a kind or form by its word
// ("push button", "circle").
std::ostream& operator<<(std::ostream& os, Kind kind);
std::ostream& operator<<(std::ostream& os, Form form);

// One fixed element of the window with its initial properties.
struct Element {
    std::string_view name;
    int index = 0; // 1 to 8 for members of GndLED and MidLED, 0 otherwise
    Kind kind = Kind::Shape;
    Form form = Form::None;
    Rect box;      // twips; empty for timers
    Colour colour; // fill of a shape, background of a button
    bool hasColour = false;
    std::string_view caption; // push buttons ("&" marks the access key) and labels
    int periodMs = 0;         // timers
    bool initiallyVisible = false;
    bool isDefaultButton = false;
    std::string_view initialText; // text fields
};

namespace detail {
enum Visibility : bool { Hidden = false, Visible = true };

constexpr Element timer(std::string_view name, int periodMs) {
    Element e;
    e.name = name;
    e.kind = Kind::Timer;
    e.periodMs = periodMs;
    return e;
}
constexpr Element textField(std::string_view name, Rect box) {
    Element e;
    e.name = name;
    e.kind = Kind::TextField;
    e.box = box;
    e.initialText = "0";
    return e;
}
constexpr Element button(std::string_view name, std::string_view caption, Rect box,
                         bool isDefault) {
    Element e;
    e.name = name;
    e.kind = Kind::PushButton;
    e.box = box;
    e.caption = caption;
    e.initiallyVisible = true;
    e.isDefaultButton = isDefault;
    return e;
}
constexpr Element button(std::string_view name, std::string_view caption, Rect box,
                         Colour background) {
    Element e = button(name, caption, box, false);
    e.colour = background;
    e.hasColour = true;
    return e;
}
constexpr Element shape(std::string_view name, int index, Form form, Rect box, Colour fill,
                        Visibility visibility) {
    Element e;
    e.name = name;
    e.index = index;
    e.kind = Kind::Shape;
    e.form = form;
    e.box = box;
    e.colour = fill;
    e.hasColour = true;
    e.initiallyVisible = visibility;
    return e;
}
constexpr Element shape(std::string_view name, Form form, Rect box, Colour fill,
                        Visibility visibility) {
    return shape(name, 0, form, box, fill, visibility);
}
constexpr Element label(std::string_view name, std::string_view caption, Rect box) {
    Element e;
    e.name = name;
    e.kind = Kind::Label;
    e.box = box;
    e.caption = caption;
    e.initiallyVisible = true;
    return e;
}
constexpr Element picture(std::string_view name, Rect box) {
    Element e;
    e.name = name;
    e.kind = Kind::Picture;
    e.box = box;
    e.initiallyVisible = true;
    return e;
}
} // namespace detail

// Every element of the window, in drawing order, topmost first: each element
// is drawn over every element after it.
inline constexpr auto elements = [] {
    using namespace detail;
    using enum Form;
    using namespace colours;
    return std::array{
        timer("FastTimer", 100),
        timer("Timer2", 200),
        textField("txt2", {3840, 600, 975, 285}),
        timer("Timer1", 100),
        button("Command2", "S&top", {3840, 1440, 1200, 325}, systemWindowBackground),
        button("Command1", "&Start", {3840, 1020, 1200, 325}, true),
        textField("txt1", {3840, 240, 975, 285}),
        shape("Block2", Rectangle, {2595, 990, 405, 270}, darkGrey, Visible),
        shape("Block1", Rectangle, {2520, 540, 330, 270}, darkGrey, Visible),
        shape("L2", Circle, {2160, 630, 210, 210}, midGrey, Visible),
        shape("L1", Circle, {2160, 480, 210, 210}, midGrey, Visible),
        shape("Bar1", Rectangle, {795, 540, 645, 270}, midGrey, Visible),
        shape("LED2", Circle, {1815, 570, 135, 135}, green, Hidden),
        shape("LED1", Circle, {1590, 570, 135, 135}, green, Hidden),
        shape("GndLED", 4, Circle, {780, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 3, Circle, {1065, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 2, Circle, {1335, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 8, Circle, {2760, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 7, Circle, {2475, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 6, Circle, {2190, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 5, Circle, {1905, 1515, 225, 255}, yellow, Hidden),
        shape("GndLED", 1, Circle, {1620, 1515, 225, 255}, yellow, Hidden),
        shape("Bar2", Rectangle, {780, 975, 1335, 270}, midGrey, Visible),
        shape("MidLED", 4, Rectangle, {960, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 8, Rectangle, {2640, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 7, Rectangle, {2400, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 6, Rectangle, {2160, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 5, Rectangle, {1920, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 1, Rectangle, {1680, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 2, Rectangle, {1440, 840, 225, 90}, midGrey, Visible),
        shape("MidLED", 3, Rectangle, {1200, 840, 225, 90}, midGrey, Visible),
        label("Label3", "Timer2 = SLOW", {600, 3480, 1935, 255}),
        label("Label2", "Timer1 = FAST", {600, 3240, 1935, 255}),
        label("Label1", "Zentaphyl Mark X =  FRONT", {600, 2880, 3495, 255}),
        picture("Image3", {120, 240, 3600, 1545}),
    };
}();

inline constexpr std::size_t elementCount = elements.size();

// The window that holds them: its client area's top-left corner from the
// screen's, and its size, in twips.
inline constexpr Rect clientArea{1155, 1650, 5115, 1890};

// An element's row in the table.
struct ElementId {
    std::size_t row = 0;

    friend constexpr bool operator==(ElementId, ElementId) = default;
};

// The table entry of an element: its kind, place and initial properties.
constexpr const Element& entry(ElementId id) {
    return elements[id.row];
}

// How an element is named to people, in messages and test failures: its
// name, and for a member of a control array its index, as in "GndLED(4)".
std::string displayName(ElementId id);
// The same for a member of a control array that may not be in the table.
std::string memberName(std::string_view array, int index);

// Looks an element up by name (and index, for array members). Used in a
// constant expression, a name that is not in the table fails to compile; at
// run time it throws std::invalid_argument.
constexpr ElementId element(std::string_view name, int index = 0) {
    for (std::size_t row = 0; row < elementCount; ++row) {
        if (elements[row].name == name && elements[row].index == index) {
            return {row};
        }
    }
    throw std::invalid_argument("no element named " +
                                (index != 0 ? memberName(name, index) : std::string(name)));
}

// An element by its display name.
std::ostream& operator<<(std::ostream& os, ElementId id);

// The members of a control array, addressed by their index 1 to 8.
class ElementArray {
  public:
    static constexpr int size = 8;

    constexpr explicit ElementArray(std::string_view name) {
        for (int i = 1; i <= size; ++i) {
            members_[static_cast<std::size_t>(i - 1)] = element(name, i);
        }
    }
    // Throws std::out_of_range for an index outside 1 to 8.
    constexpr ElementId operator()(int index) const {
        if (index < 1 || index > size) {
            throw std::out_of_range(memberName(entry(members_[0]).name, index) +
                                    ": the index is outside 1 to 8");
        }
        return members_[static_cast<std::size_t>(index - 1)];
    }

  private:
    std::array<ElementId, size> members_{};
};

namespace names {
inline constexpr ElementId FastTimer = element("FastTimer");
inline constexpr ElementId Timer1 = element("Timer1");
inline constexpr ElementId Timer2 = element("Timer2");
inline constexpr ElementId txt1 = element("txt1");
inline constexpr ElementId txt2 = element("txt2");
inline constexpr ElementId Command1 = element("Command1");
inline constexpr ElementId Command2 = element("Command2");
inline constexpr ElementId Block1 = element("Block1");
inline constexpr ElementId Block2 = element("Block2");
inline constexpr ElementId Bar1 = element("Bar1");
inline constexpr ElementId Bar2 = element("Bar2");
inline constexpr ElementId L1 = element("L1");
inline constexpr ElementId L2 = element("L2");
inline constexpr ElementId LED1 = element("LED1");
inline constexpr ElementId LED2 = element("LED2");
inline constexpr ElementId Image3 = element("Image3");
inline constexpr ElementId Label1 = element("Label1");
inline constexpr ElementId Label2 = element("Label2");
inline constexpr ElementId Label3 = element("Label3");
inline constexpr ElementArray MidLED{"MidLED"};
inline constexpr ElementArray GndLED{"GndLED"};
} // namespace names

} // namespace panel
