#pragma once

#include "UniqueHandle.h"

#include <windows.h>

// The window's own icons, the small one of its title bar and the big one of
// Alt+Tab and the taskbar, taken from the program's icon group at the sizes
// the system uses at the window's DPI: an image drawn for that size where
// the group has one, rather than one the system stretches from another.
class WindowIcons {
  public:
    // Loads both at the DPI and gives them to the window, in place of those
    // it had. The window must not outlive this object.
    void apply(HWND window, HINSTANCE instance, UINT dpi);

  private:
    IconHandle small_;
    IconHandle big_;
};
