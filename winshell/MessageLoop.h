#pragma once

#include "Form1.h"

#include <optional>

// The program's event loop: the window's messages, with the access keys and
// the dialog keys (Tab, Enter, Space, Escape), and the heartbeat's timer
// while it runs. Returns the exit status the window's closing asked for;
// throws again what went wrong while the window handled a message.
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
