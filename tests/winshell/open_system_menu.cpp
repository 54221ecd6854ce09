// Opens a window's system menu as Alt+Space does on Windows, for a test to
// choose from it with the keyboard. Under a window manager, Alt+Space is
// the manager's own; the program's menu is reached this way.
// Usage: open_system_menu.exe CAPTION
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: open_system_menu CAPTION\n");
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr) {
        std::fwprintf(stderr, L"no window named %ls\n", argv[1]);
        return 1;
    }
    return PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ') ? 0 : 1;
}
