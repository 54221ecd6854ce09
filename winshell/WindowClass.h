#pragma once

#include "UniqueHandle.h"

#include <windows.h>

// The class of the program's window (identity::windowClass) with its icons,
// registered once for the program's life by the first window made
// (`registerOnce`). At the program's end the class is unregistered, and only
// then, when no window uses them any more, its icons are destroyed.
class WindowClass {
  public:
    // Throws std::runtime_error when the class cannot be registered; a later
    // call tries again.
    static void registerOnce(HINSTANCE instance, WNDPROC windowProc);

    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

  private:
    WindowClass(HINSTANCE instance, WNDPROC windowProc);

    HINSTANCE instance_ = nullptr;
    // The program's icon as it is, for the title bar, the taskbar and
    // Alt+Tab, until the window sets its own for its DPI.
    IconHandle icon_;
    IconHandle smallIcon_;
};
