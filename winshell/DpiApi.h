#pragma once

#include <windows.h>

// The per-monitor DPI functions of newer Windows versions, looked up at run
// time so that the program still starts on Windows 7 and 8, where it falls
// back to the system DPI.
class DpiApi {
  public:
    static const DpiApi& instance();

    // The DPI the window is drawn at: its monitor's under per-monitor
    // awareness.
    UINT forWindow(HWND window) const;
    // The DPI to lay a window out for before it exists: the system's, which
    // is the primary monitor's. Once it exists, forWindow tells its own.
    UINT forNewWindow() const;
    // The window rectangle around a client rectangle at a DPI.
    RECT windowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) const;
    // The system's message font (the one its message boxes use) at a DPI.
    LOGFONTW messageFont(UINT dpi) const;
    // A system metric (SM_CXSMICON, ...) at a DPI.
    int systemMetric(int index, UINT dpi) const;

  private:
    DpiApi();
    UINT systemDpi() const;

    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    using GetDpiForSystemFn = UINT(WINAPI*)();
    using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

    GetDpiForWindowFn getDpiForWindow_ = nullptr;
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi_ = nullptr;
    SystemParametersInfoForDpiFn systemParametersInfoForDpi_ = nullptr;
    GetDpiForSystemFn getDpiForSystem_ = nullptr;
    GetSystemMetricsForDpiFn getSystemMetricsForDpi_ = nullptr;
};
