#include "WebPanel.h"

#include "panel/CircleCoverage.h"
#include "panel/CompiledPicture.h"
#include "panel/ElementTable.h"
#include "panel/Figures.h"
#include "panel/Layout.h"
#include "panel/ScaledPhotograph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace panel::names;

constexpr WebPanel::Duration at(std::chrono::milliseconds ms) {
    return ms;
}

// The boxes lie in the answer as one flat run of numbers, four to a box, so box 2 starts at index
// 8. Only the first boxCount boxes are read.
std::vector<panel::Rect> boxesOf(const WebPanel::Answer& answer) {
    std::vector<panel::Rect> boxes;
    for (int i = 0; i < answer.boxCount; ++i) {
        const auto* b = &answer.boxes[static_cast<std::size_t>(4 * i)];
        boxes.push_back({b[0], b[1], b[2], b[3]});
    }
    return boxes;
}

bool holds(const std::vector<panel::Rect>& boxes, const panel::Rect& box) {
    for (const panel::Rect& b : boxes) {
        if (b == box) {
            return true;
        }
    }
    return false;
}

class WebPanelTest : public ::testing::Test {
  protected:
    WebPanel page{{1, 2, 3}};
};

// The core's beat, and a time that many beats (or a share of one) after
// Start at 0, in whole milliseconds: the waits below are judged on the
// core's grid, not on one written here.
constexpr int beatMs = panel::Session::beatMs;
constexpr WebPanel::Duration afterBeats(int tenths) {
    return std::chrono::milliseconds(beatMs * tenths / 10);
}

TEST_F(WebPanelTest, StartArmsOneBeatAwayFocusesStopAndAnnouncesRunning) {
    const WebPanel::Answer& a = page.deliver(panel::Event::Command1Click, at(1000ms));
    EXPECT_EQ(a.waitMs, panel::Session::beatMs);
    EXPECT_EQ(a.focus, 2);
    EXPECT_EQ(a.newLook, 1);
    EXPECT_TRUE(holds(boxesOf(a), panel::pixelBox(Block1))) << "the mask is drawn again";
}

TEST_F(WebPanelTest, BoxesAreDevicePixelsOfTheCanvasScale) {
    page.setScale(1.5);
    const WebPanel::Answer& a = page.deliver(panel::Event::Command1Click, at(0ms));
    EXPECT_TRUE(holds(boxesOf(a), panel::deviceBox(panel::pixelBox(Block1), 1.5)));
    EXPECT_EQ(page.canvas().width(), panel::clientSize(1.5).width);
}

// The counters and the blinker's lamps: which ticks a panel has had.
std::vector<std::string> ticksOf(const panel::Panel& p) {
    return {p.text(txt1), p.text(txt2), p.isVisible(LED1) ? "LED1" : "",
            p.isVisible(LED2) ? "LED2" : ""};
}

// The same of a session of the core after Start and a number of beats.
std::vector<std::string> ticksAfter(int beats) {
    panel::Session twin;
    twin.deliver(panel::Event::Command1Click);
    for (int i = 0; i < beats; ++i) {
        twin.beat();
    }
    return ticksOf(twin.panel());
}

TEST_F(WebPanelTest, ALateWakeUpDeliversOneBeatAndKeepsTheGrid) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    // A tab in the background wakes three and a half beats late.
    const WebPanel::Answer& late = page.wake(afterBeats(35));
    EXPECT_EQ(ticksOf(page.session().panel()), ticksAfter(1)) << "one beat, not three";
    EXPECT_EQ(late.waitMs, beatMs / 2) << "the next beat stays on the grid of " << beatMs << " ms";
    panel::Session twin;
    twin.deliver(panel::Event::Command1Click);
    EXPECT_EQ(late.boxCount, static_cast<int>(twin.beat().boxes.size()));
}

TEST_F(WebPanelTest, AnEarlyWakeUpDrawsNothingAndWaitsTheRest) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    const WebPanel::Answer& early = page.wake(afterBeats(6));
    EXPECT_EQ(early.boxCount, 0);
    EXPECT_EQ(early.waitMs, beatMs - beatMs * 6 / 10);
    EXPECT_EQ(ticksOf(page.session().panel()), ticksAfter(0));
}

// The page's clock reads fractions of a millisecond and its timer fires a
// little after the whole milliseconds it was armed for, as browsers' timers
// do: each wake-up is a beat, none comes early and has to wait again.
TEST_F(WebPanelTest, ATimerThatFiresAsArmedWakesOncePerBeat) {
    using Micros = std::chrono::microseconds;
    for (const Micros lateness : {Micros(50), Micros(300), Micros(450), Micros(700), 2600us}) {
        SCOPED_TRACE(testing::Message()
                     << "the timer fires " << lateness.count() << " us after its time");
        const WebPanel::Duration started = at(1000ms);
        WebPanel::Duration now = started;
        std::int32_t wait = page.deliver(panel::Event::Command1Click, now).waitMs;
        int wakeUps = 0;
        // Two seconds of the page's time.
        while (now - started < 2s && wakeUps < 400) {
            ASSERT_GE(wait, 0) << "the running panel left no timer";
            now += std::chrono::milliseconds(wait) + lateness;
            wait = page.wake(now).waitMs;
            ++wakeUps;
        }
        const auto beats = (now - started) / std::chrono::milliseconds(panel::Session::beatMs);
        EXPECT_EQ(wakeUps, beats) << "the page woke " << wakeUps << " times for " << beats
                                  << " beats: its timer was armed short of the beat";
        page.deliver(panel::Event::Command2Click, now);
    }
}

TEST_F(WebPanelTest, StopLeavesNoTimerAndStartAgainKeepsTheRunningGrid) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    EXPECT_EQ(page.deliver(panel::Event::Command1Click, afterBeats(3)).waitMs,
              beatMs - beatMs * 3 / 10);
    const WebPanel::Answer& stop = page.deliver(panel::Event::Command2Click, afterBeats(5));
    EXPECT_EQ(stop.waitMs, -1);
    EXPECT_EQ(stop.focus, 1);
    EXPECT_EQ(stop.newLook, 0);
    // A wake-up the browser still delivers after Stop changes nothing.
    const WebPanel::Answer& stray = page.wake(afterBeats(10));
    EXPECT_EQ(stray.waitMs, -1);
    EXPECT_EQ(stray.boxCount, 0);
}

TEST_F(WebPanelTest, ThePhotographLoadsAtTheDensityTheScaleDrawsFrom) {
    for (const auto& [scale, density] :
         {std::pair{1.0, 1}, {1.25, 2}, {2.0, 2}, {2.5, 3}, {4.0, 3}}) {
        page.setScale(scale);
        EXPECT_EQ(page.photographScale(), density) << scale;
        const panel::Rect box = panel::pixelBox(Image3);
        EXPECT_EQ(WebPanel::photographBytes(density),
                  static_cast<std::size_t>(box.width * density * box.height * density * 4))
            << scale;
    }
}

// The photograph at a density as the browser decodes it: image data's bytes.
void load(WebPanel& page, int density, std::uint8_t red = 0x40) {
    std::uint8_t* bytes = page.photographBuffer(density);
    for (std::size_t i = 0; i < WebPanel::photographBytes(density); i += 4) {
        bytes[i] = red;
        bytes[i + 1] = 0x50;
        bytes[i + 2] = 0x60;
        bytes[i + 3] = 0xFF;
    }
    page.photographLoaded(density);
}

// The canvas's word at the photograph's top-left device pixel.
std::uint32_t photographCorner(const WebPanel& page) {
    const panel::Rect at = panel::deviceBox(panel::pixelBox(Image3), page.canvas().scale());
    return page.canvas().pixels()[static_cast<std::size_t>(at.top) * page.canvas().width() +
                                  static_cast<std::size_t>(at.left)];
}

TEST_F(WebPanelTest, TheSmallestDensityComesFirstThenTheOneTheScaleDrawsFrom) {
    page.setScale(3.2);
    EXPECT_FALSE(page.hasPhotograph());
    EXPECT_EQ(page.nextPhotographScale(), 1) << "the whole panel soonest";
    load(page, 1);
    EXPECT_TRUE(page.hasPhotograph());
    EXPECT_EQ(photographCorner(page), 0xFF605040u) << "drawn from 1x, red in the lowest byte";
    EXPECT_EQ(page.nextPhotographScale(), 3);
    load(page, 3, 0x41);
    EXPECT_EQ(page.nextPhotographScale(), 0);
    EXPECT_EQ(photographCorner(page), 0xFF605041u) << "refined from 3x";
}

TEST_F(WebPanelTest, AChangeOfScaleKeepsThePhotographOnTheCanvasUntilItsDensityLoads) {
    page.setScale(2);
    load(page, 1);
    load(page, 2, 0x42);
    page.setScale(1.5);
    EXPECT_EQ(page.nextPhotographScale(), 0) << "1.5 draws from 2x too";
    page.setScale(3);
    EXPECT_EQ(page.nextPhotographScale(), 3);
    EXPECT_EQ(page.paintAll().boxCount, 1);
    EXPECT_EQ(photographCorner(page), 0xFF605042u) << "2x shown, enlarged, while 3x loads";
    page.setScale(2);
    EXPECT_EQ(page.nextPhotographScale(), 0) << "2x is still held";
}

TEST_F(WebPanelTest, ADensityThatArrivesAfterTheScaleMovedOnIsDropped) {
    page.setScale(3);
    load(page, 1);
    page.photographBuffer(3);
    page.setScale(1);
    page.paintAll();
    const WebPanel::Answer& late = page.photographLoaded(3);
    EXPECT_EQ(late.boxCount, 0);
    EXPECT_EQ(late.waitMs, WebPanel::noTimer);
    EXPECT_EQ(photographCorner(page), 0xFF605040u) << "1x stays, not 3x reduced";
    // Dropped while the panel runs, it leaves the page's timer armed.
    page.deliver(panel::Event::Command1Click, at(0ms));
    page.photographBuffer(2);
    page.setScale(1);
    EXPECT_EQ(page.photographLoaded(2).waitMs, WebPanel::keepTimer);
}

TEST_F(WebPanelTest, RepaintingAfterALoadLeavesARunningTimerAsItIs) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    page.photographBuffer(1);
    EXPECT_EQ(page.photographLoaded(1).waitMs, WebPanel::keepTimer);
    EXPECT_EQ(page.deliver(panel::Event::Command2Click, at(10ms)).waitMs, -1);
    EXPECT_EQ(page.paintAll().waitMs, -1);
}

} // namespace

// The canvas as a reference painter makes it, figure by figure in the core's
// order, from black: the photograph held, at the canvas's scale as the core
// scales it (black until one is loaded), the rectangles' colours, and each
// lamp's colour laid over what is beneath it as a smoothed sprite is:
// premultiplied channels round(colour * coverage) and alpha
// round(255 * coverage), over the pixel beneath weighted by the rest of the
// alpha, each rounded to the nearest step; the coverage is the core's. A
// photograph of varied bytes puts every kind of pixel under the lamps'
// edges; beats that change the lamps before any photograph has come show
// what each repaint leaves beneath them.
TEST_F(WebPanelTest, LampPixelsAreTheirColourBlendedOverWhatIsBeneath) {
    const auto channel = [](std::uint32_t word, int shift) {
        return static_cast<long>(word >> shift & 0xFFu);
    };
    struct Case {
        const char* what;
        double scale;
        // The densities loaded, in turn, at that scale; beats run after
        // Start (none: left idle).
        std::vector<int> loads;
        int beats;
    };
    for (const Case& c : {Case{"idle", 1, {1}, -1}, Case{"started", 1, {1}, 0},
                          Case{"idle at 2x", 2, {1, 2}, -1}, Case{"running at 2x", 2, {1, 2}, 5},
                          Case{"running at 2x from the 1x photograph", 2, {1}, 5},
                          Case{"running before the photograph", 1, {}, 5}}) {
        WebPanel web{{1, 2}};
        web.setScale(c.scale);
        // The photograph held: its density and its 0xFFRRGGBB words.
        int held = 0;
        std::vector<std::uint32_t> photograph;
        for (const int density : c.loads) {
            ASSERT_EQ(web.nextPhotographScale(), density) << c.what;
            std::uint8_t* bytes = web.photographBuffer(density);
            std::uint32_t seed = 12345;
            for (std::size_t i = 0; i < WebPanel::photographBytes(density); ++i) {
                seed = seed * 1103515245u + 12345u;
                bytes[i] = static_cast<std::uint8_t>(seed >> 16);
            }
            // Image data's bytes red, green, blue, alpha.
            photograph.resize(WebPanel::photographBytes(density) / 4);
            for (std::size_t i = 0; i < photograph.size(); ++i) {
                photograph[i] = 0xFF000000u | std::uint32_t{bytes[4 * i]} << 16 |
                                std::uint32_t{bytes[4 * i + 1]} << 8 | bytes[4 * i + 2];
            }
            held = density;
            web.photographLoaded(density);
        }
        if (c.beats >= 0) {
            web.deliver(panel::Event::Command1Click, at(0ms));
            for (int beat = 1; beat <= c.beats; ++beat) {
                web.wake(at(beat * 100ms));
            }
        }
        const panel::Rect pictureBox = panel::pixelBox(Image3);
        const panel::CompiledPicture heldPicture{held, pictureBox.width * held,
                                                 pictureBox.height * held, true, photograph.data()};
        std::optional<panel::ScaledPhotograph> scaled;
        if (held != 0) {
            scaled.emplace(c.scale, std::span<const panel::CompiledPicture>(&heldPicture, 1));
        }
        {
            const CanvasPainter& canvas = web.canvas();
            const int width = canvas.width();
            const panel::FigureLayout layout(c.scale);
            const panel::Rect whole{0, 0, width, canvas.height()};
            std::vector<std::uint32_t> reference(static_cast<std::size_t>(width) *
                                                     static_cast<std::size_t>(canvas.height()),
                                                 0xFF000000u);
            const auto pixel = [&](int x, int y) -> std::uint32_t& {
                return reference[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(x)];
            };
            int circles = 0;
            panel::forEachFigure(
                web.session().panel(), layout, whole, [&](const panel::Figure& figure) {
                    const panel::Rect& box = figure.deviceBox;
                    const double radius = figure.area.width / 2;
                    const double centreX = figure.area.left + radius;
                    const double centreY = figure.area.top + figure.area.height / 2;
                    circles += figure.kind == panel::FigureKind::Circle ? 1 : 0;
                    for (int y = std::max(box.top, 0); y < std::min(box.bottom(), whole.height);
                         ++y) {
                        for (int x = std::max(box.left, 0); x < std::min(box.right(), width); ++x) {
                            std::uint32_t& word = pixel(x, y);
                            if (figure.kind == panel::FigureKind::Picture) {
                                if (!scaled || x - box.left >= scaled->width() ||
                                    y - box.top >= scaled->height()) {
                                    continue;
                                }
                                const std::uint32_t from =
                                    scaled->words()[static_cast<std::size_t>(y - box.top) *
                                                        static_cast<std::size_t>(scaled->width()) +
                                                    static_cast<std::size_t>(x - box.left)];
                                word = 0xFF000000u | (from >> 16 & 0xFFu) | (from & 0xFF00u) |
                                       (from & 0xFFu) << 16;
                                continue;
                            }
                            const double coverage =
                                figure.kind == panel::FigureKind::Rectangle
                                    ? 1.0
                                    : panel::circleCoverage(x, y, centreX, centreY, radius);
                            if (coverage <= 0) {
                                continue;
                            }
                            const long alpha = std::lround(255 * coverage);
                            std::uint32_t out = 0xFF000000u;
                            for (int shift = 0; shift < 24; shift += 8) {
                                const long mixed =
                                    std::lround(channel(figure.fill.value, shift) * coverage) +
                                    std::lround(channel(word, shift) * (255 - alpha) / 255.0);
                                out |= static_cast<std::uint32_t>(std::min(mixed, 255L)) << shift;
                            }
                            word = out;
                        }
                    }
                });
            ASSERT_GT(circles, 0);
            for (int y = 0; y < canvas.height(); ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t shown =
                        canvas.pixels()[static_cast<std::size_t>(y) *
                                            static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x)];
                    ASSERT_EQ(shown, pixel(x, y)) << c.what << ", pixel " << x << "," << y;
                }
            }
        }
    }
}
