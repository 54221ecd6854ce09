#include "ElementTable.h"

namespace panel {

std::string memberName(std::string_view array, int index) {
    return std::string(array) + "(" + std::to_string(index) + ")";
}

std::string displayName(ElementId id) {
    const Element& e = entry(id);
    return e.index != 0 ? memberName(e.name, e.index) : std::string(e.name);
}

} // namespace panel
