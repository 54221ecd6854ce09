// How the panel's types read in messages and test failures.
#include "Colour.h"
#include "ElementTable.h"
#include "Events.h"
#include "Figures.h"
#include "Layout.h"
#include "Panel.h"
#include "SpokenLook.h"

#include <iomanip>
#include <ostream>

namespace panel {

// The fill character and the base stay set on a stream, unlike the width, so both are put back;
// otherwise later numbers in the same message would come out in hexadecimal. A value of 255 reads
// "&H000000FF&".
std::ostream& operator<<(std::ostream& os, Colour colour) {
    const auto flags = os.flags();
    const auto fillWith = os.fill('0');
    os << "&H" << std::uppercase << std::hex << std::setw(8) << colour.value << "&";
    os.fill(fillWith);
    os.flags(flags);
    return os;
}

// The last two numbers are the size, not the right and bottom edges.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

std::ostream& operator<<(std::ostream& os, Kind kind) {
    return os << kindName(kind);
}

std::ostream& operator<<(std::ostream& os, Form form) {
    switch (form) {
    case Form::None:
        return os << "no form";
    case Form::Rectangle:
        return os << "rectangle";
    case Form::Circle:
        return os << "circle";
    }
    // Reached only by a value that is none of the enumerators, which prints as its number, such as
    // "form 7". With no default label above, compilers can warn of an enumerator left out of the
    // switch.
    return os << "form " << static_cast<int>(form);
}

std::ostream& operator<<(std::ostream& os, ElementId id) {
    // Checked first, so that a message about a bad id can still be printed and displayName gets
    // only rows of the table.
    if (id.row >= elementCount) {
        return os << "row " << id.row << " (not in the table)";
    }
    return os << displayName(id);
}

std::ostream& operator<<(std::ostream& os, Point p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

std::ostream& operator<<(std::ostream& os, const FloatRect& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

std::ostream& operator<<(std::ostream& os, Size s) {
    return os << s.width << " x " << s.height;
}

std::ostream& operator<<(std::ostream& os, Event event) {
    switch (event) {
    case Event::Command1Click:
        return os << "Command1Click";
    case Event::Command2Click:
        return os << "Command2Click";
    case Event::FastTimerTick:
        return os << "FastTimerTick";
    case Event::Timer1Tick:
        return os << "Timer1Tick";
    case Event::Timer2Tick:
        return os << "Timer2Tick";
    }
    return os << "event " << static_cast<int>(event);
}

std::ostream& operator<<(std::ostream& os, Look look) {
    // Unlike the other enumerations here, a value outside the enumerators gets no number: whatever
    // is not Running reads "Idle".
    return os << (look == Look::Running ? "Running" : "Idle");
}

std::ostream& operator<<(std::ostream& os, FigureKind kind) {
    switch (kind) {
    case FigureKind::Picture:
        return os << "picture";
    case FigureKind::Rectangle:
        return os << "rectangle";
    case FigureKind::Circle:
        return os << "circle";
    }
    return os << "figure " << static_cast<int>(kind);
}

std::ostream& operator<<(std::ostream& os, const Changes& changes) {
    os << "{";
    // Empty until an element has been written, so it also tells the focus request below whether it
    // needs a "; " before it. A focus request alone reads "{focus Command2}", and no changes at
    // all read "{}".
    const char* separator = "";
    changes.forEach([&](ElementId id) {
        os << separator << id;
        separator = ", ";
    });
    if (changes.focusRequest) {
        os << (*separator != '\0' ? "; " : "") << "focus " << *changes.focusRequest;
    }
    return os << "}";
}

} // namespace panel
