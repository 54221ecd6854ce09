#pragma once

#include <windows.h>

#include <string_view>

// The panel's new look told to UI Automation's clients as a notification,
// which they speak whatever has the focus (a change event of an element
// without the focus they drop). Where the system lacks UI Automation's
// notification (before Windows 10 version 1709, and under Wine 8), nothing
// is raised.
class LookNotification {
  public:
    // Raises the notification with the window as its source, when the system
    // has it and a client listens; says whether it was raised.
    static bool raise(HWND window, std::string_view words);
};
