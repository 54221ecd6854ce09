#pragma once

#include "Form1.h"

#include <optional>

// The program's event loop: the window's messages, with the dialog keys
// (Tab, Enter, Space, Escape, Alt+letter), and the heartbeat's timer while it
// runs. Returns the exit status the window's closing asked for.
class MessageLoop {
  public:
    static int run(Form1& form);

    // Handles every message that is waiting, as run() does, without waiting
    // for more; the exit status if the window's closing asked to quit. The
    // tests pump the window's messages through it.
    static std::optional<int> handleWaiting(Form1& form);
    // One message taken from the queue, as the loop hands it on.
    static void deliver(Form1& form, MSG& message);
};
