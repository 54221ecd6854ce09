// Linked only into the benchmark copies of the Windows program and of the
// reference window, never into the shipped program. As the program starts
// it hooks window creation on its thread and wraps the window procedure of
// every top-level window, so that it sees each WM_PAINT from the outside.
// It reports on stderr, in wall-clock microseconds:
//
//   zprobe first-paint <us>                 once the first frame is drawn:
//                                           the window and its buttons
//   zprobe paint <us> <left> <top> <w> <h>  after every paint of the window,
//                                           with the box it was asked to draw
//
// ZPROBE_EXIT_AFTER_PAINT=1 in the environment ends the process right after
// the first frame, for start-up timing in a loop.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr wchar_t originalProcProperty[] = L"zprobe.originalProc";
HHOOK creationHook = nullptr;
bool exitAfterPaint = false;
bool firstPainted = false;

long long wallClockMicroseconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // 100-ns ticks since 1601 to microseconds since 1970.
    return static_cast<long long>((ticks.QuadPart - 116444736000000000ULL) / 10);
}

LRESULT CALLBACK probedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(window, originalProcProperty));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, originalProcProperty);
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    if (message != WM_PAINT) {
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    RECT asked{};
    GetUpdateRect(window, &asked, FALSE);
    const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
    if (!firstPainted) {
        // The buttons are windows of their own that paint after the parent:
        // the first frame is complete once they have.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    GdiFlush();
    const long long now = wallClockMicroseconds();
    if (!firstPainted) {
        firstPainted = true;
        std::fprintf(stderr, "zprobe first-paint %lld\n", now);
        if (exitAfterPaint) {
            std::fflush(stderr);
            ExitProcess(0);
        }
    }
    std::fprintf(stderr, "zprobe paint %lld %ld %ld %ld %ld\n", now, asked.left, asked.top,
                 asked.right - asked.left, asked.bottom - asked.top);
    std::fflush(stderr);
    return result;
}

LRESULT CALLBACK creationProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const auto window = reinterpret_cast<HWND>(wParam);
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        if ((create->lpcs->style & WS_CHILD) == 0) {
            const LONG_PTR original = GetWindowLongPtrW(window, GWLP_WNDPROC);
            SetPropW(window, originalProcProperty, reinterpret_cast<HANDLE>(original));
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&probedWindowProc));
        }
    }
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

// Installed while the program's static objects are made, before its entry
// point runs, on the thread that will make its windows.
[[maybe_unused]] const bool installed = [] {
    exitAfterPaint = std::getenv("ZPROBE_EXIT_AFTER_PAINT") != nullptr;
    creationHook = SetWindowsHookExW(WH_CBT, &creationProc, nullptr, GetCurrentThreadId());
    return creationHook != nullptr;
}();

} // namespace
