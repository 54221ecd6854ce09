#pragma once

#include "panel/ElementTable.h"

#include <string>
#include <string_view>

// What the page's script needs to know of the core, handed to it as one JSON
// text (zf_page_contract) so that the script writes none of it again:
//
//   answer     where each field of WebPanel::Answer stands, in 32-bit words
//              from the answer's start: waitMs, focus, newLook, boxCount and
//              boxes (boxCount boxes of left, top, width and height follow)
//   noTimer, keepTimer
//              the two waits that arm no new timer (WebPanel.h)
//   buttons    the push buttons, button n of the core's calls (zf_click, the
//              answer's focus) at index n - 1: each with its element's name
//              (id), its caption as shown, the access key's place in it
//              (keyAt, -1 for none), the key upper case, the physical key
//              that presses it on every layout (code, as KeyboardEvent.code
//              names it; "" for none), whether it is the default button,
//              and its box in CSS pixels
namespace pageContract {

// A button's caption as the page shows it, and the key that clicks it.
struct ButtonKeys {
    std::string shown;
    int keyAt = -1;   // the index in shown of the underlined letter, -1 for none
    std::string key;  // upper case; "" for none
    std::string code; // "KeyS", "Digit1"; "" when no key is the same on every layout
};

// A caption marks its access key with "&" ("S&top"; "&&" is a plain "&").
ButtonKeys buttonKeys(std::string_view caption);

// The whole contract, as JSON.
std::string text();

} // namespace pageContract
