// A stand-in for a running copy of the program that is slow to close or will
// not close at all: a window of the program's own class. Given a number of
// milliseconds, it takes that long to end once asked to close, as a copy
// finishing its work would ("Slow copy"); without one it ignores WM_CLOSE,
// as a copy busy with something, or hung, would ("Stubborn copy"). The
// installer tests run it where the program is installed and end it
// themselves.
#include <windows.h>

#include <cwchar>

namespace {

// How long a close takes, in milliseconds; negative: a close is refused.
long closeDelay = -1;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (closeDelay >= 0) {
            Sleep(static_cast<DWORD>(closeDelay));
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    if (commandLine != nullptr && *commandLine != L'\0') {
        closeDelay = std::wcstol(commandLine, nullptr, 10);
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = ZENTAPHYL_WINDOW_CLASS;
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }
    HWND window = CreateWindowExW(0, ZENTAPHYL_WINDOW_CLASS,
                                  closeDelay >= 0 ? L"Slow copy" : L"Stubborn copy",
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 120,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
