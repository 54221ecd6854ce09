#include "AccessKeys.h"

#include "panel/Captions.h"
#include "panel/ElementTable.h"

void AccessKeys::add(HWND button, std::string_view caption) {
    const UINT key = virtualKey(caption);
    if (key != 0) {
        keys_.emplace_back(key, button);
    }
}

UINT AccessKeys::virtualKey(std::string_view caption) {
    // A letter's virtual key is its upper-case ASCII code, a digit's its own.
    const char key = panel::accessKey(caption);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return static_cast<UINT>(key);
    }
    return 0;
}

bool AccessKeys::handle(const MSG& message) const {
    // Alt is down (bit 29, the context code) and Ctrl is not: Ctrl+Alt is
    // AltGr on many layouts, which types characters rather than choosing.
    constexpr LPARAM altDown = LPARAM(1) << 29;
    if (message.message != WM_SYSKEYDOWN || (message.lParam & altDown) == 0 ||
        GetKeyState(VK_CONTROL) < 0) {
        return false;
    }
    for (const auto& [key, button] : keys_) {
        if (message.wParam != key) {
            continue;
        }
        const HWND window = GetParent(button);
        if (message.hwnd != window && !IsChild(window, message.hwnd)) {
            return false;
        }
        if (IsWindowEnabled(button) && IsWindowVisible(button)) {
            SendMessageW(button, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}
