/*
 * Builds one JSON text from the answer struct's real field offsets, the two wait constants and the
 * element table, so the script's view of the layout follows the C++ struct when it changes. text()
 * writes it in one pass and has buttonKeys() split each button's caption into shown text and
 * access key. Nothing is kept between calls.
 */
#include "PageContract.h"

#include "WebPanel.h"
#include "panel/Captions.h"
#include "panel/Layout.h"

#include <cstddef>

namespace pageContract {

namespace {

using namespace panel::names;

// Escapes only the quote and the backslash, so the text must hold no control characters, which
// JSON forbids raw in a string.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The script indexes memory in 32-bit words, not bytes: boxCount, at byte 12, becomes word 3.
constexpr int word(std::size_t offset) {
    return static_cast<int>(offset / sizeof(std::int32_t));
}

std::string field(std::string_view name, int value) {
    return quoted(name) + ":" + std::to_string(value);
}

} // namespace

ButtonKeys buttonKeys(std::string_view caption) {
    ButtonKeys keys;
    keys.shown = panel::shownCaption(caption);
    keys.keyAt = panel::accessKeyPosition(caption);
    const char key = panel::accessKey(caption);
    if (key != 0) {
        keys.key = std::string(1, key);
    }
    // A caption without an access key gives 0, which fails both ranges and leaves code empty.
    if (key >= 'A' && key <= 'Z') {
        keys.code = "Key" + keys.key;
    } else if (key >= '0' && key <= '9') {
        keys.code = "Digit" + keys.key;
    }
    return keys;
}

std::string text() {
    using Answer = WebPanel::Answer;
    std::string json = "{\"answer\":{" + field("waitMs", word(offsetof(Answer, waitMs))) + "," +
                       field("focus", word(offsetof(Answer, focus))) + "," +
                       field("newLook", word(offsetof(Answer, newLook))) + "," +
                       field("boxCount", word(offsetof(Answer, boxCount))) + "," +
                       field("boxes", word(offsetof(Answer, boxes))) + "}," +
                       field("noTimer", WebPanel::noTimer) + "," +
                       field("keepTimer", WebPanel::keepTimer) + ",\"buttons\":[";
    const char* separator = "";
    // The order is part of the contract: Command1 must come first, as carryOut() reports it as
    // focus 1.
    for (const panel::ElementId button : {Command1, Command2}) {
        const panel::Element& e = panel::entry(button);
        const ButtonKeys keys = buttonKeys(e.caption);
        const panel::Rect box = panel::pixelBox(button);
        json += separator;
        separator = ",";
        json += "{\"id\":" + quoted(e.name) + ",\"shown\":" + quoted(keys.shown) + "," +
                field("keyAt", keys.keyAt) + ",\"key\":" + quoted(keys.key) +
                ",\"code\":" + quoted(keys.code) +
                ",\"isDefault\":" + (e.isDefaultButton ? "true" : "false") + ",\"box\":[" +
                std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                std::to_string(box.width) + "," + std::to_string(box.height) + "]}";
    }
    return json + "]}";
}

} // namespace pageContract
