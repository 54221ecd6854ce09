/*
 * Builds the text that messages use for elements, with displayName reading the table row and
 * memberName formatting array members.
 */
#include "ElementTable.h"

namespace panel {

std::string memberName(std::string_view array, int index) {
    return std::string(array) + "(" + std::to_string(index) + ")";
}

std::string_view kindName(Kind kind) {
    switch (kind) {
    case Kind::Timer:
        return "timer";
    case Kind::TextField:
        return "text field";
    case Kind::PushButton:
        return "push button";
    case Kind::Shape:
        return "shape";
    case Kind::Label:
        return "label";
    case Kind::Picture:
        return "picture";
    }
    // Reached only by a value outside the enumerators, as each kind returns above.
    return "element";
}

std::string displayName(ElementId id) {
    const Element& e = entry(id);
    // Index 0 means no array, so LED1 stays bare.
    return e.index != 0 ? memberName(e.name, e.index) : std::string(e.name);
}

} // namespace panel
