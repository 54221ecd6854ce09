#pragma once

#include <QtGlobal>

#include <string>

// Watches the toolkit's start while it lasts. When the toolkit cannot start
// its window system (its support library is missing or cannot be loaded), the
// program prints one plain line, then the toolkit's own reason on a second
// line, and ends with status 1 instead of aborting. The toolkit's messages are
// held back while the start lasts, so that this line comes first; when the
// start succeeds they pass on to the usual handler as they were.
class StartGuard {
  public:
    // The first line printed when the window system's support cannot start.
    static const std::string noSupportMessage;

    StartGuard();
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    // Ends the watch: the held messages pass on, the usual handler returns.
    void end();

  private:
    bool watching_ = true;
};
