/*
 * Drops each marking "&" and keeps the character after it; a lone "&" at the end stays.
 */
#include "Captions.h"

namespace panel {

std::string shownCaption(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}

} // namespace panel
