#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Opens the window and runs the program until the window closes, with its
// exit status. What goes wrong on the way (the window class, the window, its
// buttons, its heartbeat, its drawing surfaces) ends the program with status
// 1 and its reason told to the user.
class StartUp {
  public:
    using Report = std::function<void(const std::wstring& message)>;

    // The reason in a message box, which waits for the user.
    static void showMessageBox(const std::wstring& message);

    static int run(HINSTANCE instance, int showCommand, const Report& report = showMessageBox);

    // What the user reads for a reason such as "cannot create the window".
    static std::wstring message(const char* reason);
};
