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

    // Device pixels per CSS pixel of the shown panel (the screen's ratio
    // times the scale the page shows the client area at): the canvas is made
    // again at that size. A photograph already loaded stays and is drawn at
    // once at the new scale (reduced or enlarged), until the density this
    // scale draws from is loaded in its place; until then paintAll() shows it.
    void setScale(double scale);
    // The density of the photograph this scale draws from.
    int photographScale() const;
    // The density the page is to load next, 0 for none: while nothing is
    // loaded the smallest, which is the whole panel soonest on a slow link;
    // then the one the scale draws from, unless that is the one held.
    int nextPhotographScale() const;
    bool needsPhotograph() const { return nextPhotographScale() != 0; }
    // Whether the canvas shows a photograph (of any density) yet.
    bool hasPhotograph() const { return loadedScale_ != 0; }
    // Where the page writes the photograph at a density as the browser
    // decodes it (a canvas's image data: bytes red, green, blue, alpha, rows
    // from the top), and how many bytes that is.
    std::uint8_t* photographBuffer(int density);
    static std::size_t photographBytes(int density);
    // The photograph at `density` is in its buffer: if it is still the one
    // to load next, it replaces the one held and the whole canvas is painted
    // from it; else (the scale moved on while it loaded) it is dropped and
    // nothing is painted.
    const Answer& photographLoaded(int density);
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
    void drawPhotograph();

    CanvasPainter canvas_;
    std::vector<int> photographScales_;
    // The photograph held, 0xFFRRGGBB words, and its density (0: none yet).
    std::vector<std::uint32_t> photograph_;
    int loadedScale_ = 0;
    // Where the page writes the one it loads.
    std::vector<std::uint32_t> incoming_;
    Answer answer_;
};
