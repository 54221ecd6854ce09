#pragma once

#include "CanvasPainter.h"
#include "panel/BeatDeadline.h"
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Session.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The page's panel: the session, its heartbeat's deadlines in the page's
// clock, and the canvas it paints. The page turns its clicks, keys and timer
// wake-ups into deliver() and wake() and carries out the answer: it copies
// the answer's boxes of the canvas to the screen, arms one timer for the
// wait, moves the focus and tells screen readers of a new look. It never
// changes the panel itself.
class WebPanel {
  public:
    using Duration = panel::BeatDeadline::Duration;

    // What the page must do now; laid out for the page to read from memory.
    struct Answer {
        // Milliseconds until the page's one timer must wake the panel; noTimer
        // for no timer at all, keepTimer to leave the one the page armed as it is.
        std::int32_t waitMs = noTimer;
        // The button to focus: 1 for Command1, 2 for Command2, 0 for none.
        std::int32_t focus = 0;
        // The panel's new look to announce (0 idle, 1 running), or -1.
        std::int32_t newLook = -1;
        // The canvas's boxes to copy to the screen: left, top, width and
        // height in device pixels.
        std::int32_t boxCount = 0;
        std::array<std::int32_t, 4 * panel::elementCount> boxes{};
    };

    static constexpr std::int32_t noTimer = -1;
    static constexpr std::int32_t keepTimer = -2;

    // photographScales: the densities the page can load the photograph at.
    explicit WebPanel(std::vector<int> photographScales);

    // The screen's device pixels per CSS pixel: the canvas is made again at
    // that size, all black; the photograph of the old scale is dropped.
    void setScale(double scale);
    // The density of the photograph to load for the scale.
    int photographScale() const;
    // Whether the page must load the photograph for this scale: not when
    // the density it draws from is the one loaded last.
    bool needsPhotograph() const { return loadedScale_ == 0; }
    // Where the page writes the photograph's words at that density, as
    // tools/bake_pictures.py bakes them, and how many bytes they fill.
    std::uint8_t* photographBuffer();
    std::size_t photographBytes() const { return photograph_.size() * 4; }
    // The photograph is in its buffer (loaded now, or kept from the last
    // scale): made into the canvas's pixels (reduced between densities) and
    // the whole canvas painted.
    const Answer& photographLoaded();
    // The whole canvas painted again.
    const Answer& paintAll();

    // A click of a button, at `now` in the page's monotonic clock.
    const Answer& deliver(panel::Event event, Duration now);
    // The page's timer fired: a beat if one is due.
    const Answer& wake(Duration now);

    const CanvasPainter& canvas() const { return canvas_; }
    const panel::Session& session() const { return session_; }

  private:
    const Answer& carryOut(const panel::Frame& frame, Duration now);
    void addBox(const panel::Rect& deviceBox);

    panel::Session session_;
    panel::BeatDeadline deadline_;
    CanvasPainter canvas_;
    std::vector<int> photographScales_;
    std::vector<std::uint32_t> photograph_;
    // The density of the words in photograph_, 0 before they are loaded.
    int loadedScale_ = 0;
    Answer answer_;
};
