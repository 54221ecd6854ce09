#pragma once

#include "Form1.h"

// The program's event loop: the window's messages, with the dialog keys
// (Tab, Enter, Space, Escape, Alt+letter), and the heartbeat's timer while it
// runs. Returns the exit status the window's closing asked for.
class MessageLoop {
  public:
    static int run(Form1& form);
};
