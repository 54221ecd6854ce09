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

    // The reason on one line to the debugger's output and, when the program
    // was started from a console, to its standard error (either of them also
    // where no message box can open: no display, no common controls); then
    // in a message box, which waits for the user.
    static void tell(const std::wstring& message);
    static void showMessageBox(const std::wstring& message);
    static void writeTrace(const std::wstring& message);

    static int run(HINSTANCE instance, int showCommand, const Report& report = tell);

    // What the user reads for a reason such as "cannot create the window".
    static std::wstring message(const char* reason);
    // The message as one line, as a console or a log shows it.
    static std::wstring traceLine(const std::wstring& message);
};
