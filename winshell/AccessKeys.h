#pragma once

#include <windows.h>

#include <string_view>
#include <utility>
#include <vector>

// Alt plus a button's access key (the letter after "&" in its caption) clicks
// the button, on every keyboard layout. The dialog keys match an access key
// by the character the key types, which on a Cyrillic or Greek layout is not
// the caption's letter; the virtual key of a letter key is the same on every
// layout, so the keys are matched by it here first.
class AccessKeys {
  public:
    void add(HWND button, std::string_view caption);

    // An Alt+key press of a button's access key, for the buttons' window or
    // one of its children: clicks the button and returns true. The caller
    // then dispatches the message without translating it, so that no
    // character follows that the dialog keys would take for a second click,
    // while the key still reaches the window (which so knows that Alt was
    // not pressed alone, to open the menu).
    bool handle(const MSG& message) const;

    // The virtual key of a caption's access key, or 0 when it has none that
    // is the same on every layout (a letter or a digit).
    static UINT virtualKey(std::string_view caption);

  private:
    std::vector<std::pair<UINT, HWND>> keys_;
};
