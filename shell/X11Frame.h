#pragma once

#include <QRect>

#include <optional>

class QWidget;

// A top-level window's frame as the X server holds it. The toolkit keeps
// its own record of a window's state and geometry, which is what it last
// asked for; a manager that ignores a request leaves that record wrong, and
// the toolkit then sends nothing when asked for the same again.
namespace x11frame {

struct Seen {
    // Maximised in either direction, or full screen, as the manager says.
    bool filling = false;
    // The client area on the screen, in device pixels.
    QRect client;
};

// Whether the program's windows are on an X11 display.
bool isX11();

// Empty when the window is not on an X11 display.
std::optional<Seen> seen(const QWidget& window);

// Asks the manager directly to leave every filling state and to put the
// client area at place with size (device pixels).
void askBack(const QWidget& window, QRect client);

// Takes the filling states out of the window's own record of its state,
// while it is withdrawn: a manager reads that record when the window is
// mapped again, and the toolkit only ever adds to it.
void forgetFillingStates(const QWidget& window);

} // namespace x11frame
