// The bare Win32 window the benchmark measures the Windows program against:
// the same frame, place and client area, black, with the same two push
// buttons and their keys, with the program's application manifest
// (ReferenceWindow.rc), and nothing else: no photograph, no shapes, no
// timers. What it costs is what any Win32 window with two buttons costs.
// Started with --timer, it also runs a bare 100 ms timer that does nothing:
// the fewest wake-ups a window woken ten times a second can have.

#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

using namespace panel::names;

constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

std::wstring widen(std::string_view text) {
    return {text.begin(), text.end()}; // the captions are ASCII
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Escape arrives as IDCANCEL; the buttons' clicks do nothing here.
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND addButton(HWND parent, panel::ElementId id, int controlId, DWORD style) {
    const panel::Rect box = panel::pixelBox(id);
    const std::wstring caption = widen(panel::entry(id).caption);
    HWND button =
        CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                        box.left, box.top, box.width, box.height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    return button;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"ZentaphylReferenceWindow";
    RegisterClassExW(&wc);

    const panel::Rect client = panel::clientAreaPixels();
    RECT frame{client.left, client.top, client.left + client.width, client.top + client.height};
    AdjustWindowRectEx(&frame, windowStyle, FALSE, 0);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Reference window", windowStyle, frame.left,
                                  frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                  nullptr, nullptr, instance, nullptr);
    HWND start = addButton(window, Command1, 1, BS_DEFPUSHBUTTON);
    addButton(window, Command2, 2, BS_PUSHBUTTON);
    ShowWindow(window, show);
    SetFocus(start);
    if (arguments != nullptr && std::wcsstr(arguments, L"--timer") != nullptr) {
        SetTimer(window, 1, 100, nullptr);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
