#include "WebPanel.h"

#include "panel/CircleCoverage.h"
#include "panel/ElementTable.h"
#include "panel/Figures.h"
#include "panel/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace panel::names;

constexpr WebPanel::Duration at(std::chrono::milliseconds ms) {
    return ms;
}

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

TEST_F(WebPanelTest, ALateWakeUpDeliversOneBeatAndKeepsTheGrid) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    // A tab in the background wakes after 350 ms instead of 100.
    const WebPanel::Answer& late = page.wake(at(350ms));
    EXPECT_EQ(page.session().panel().text(txt1), "1") << "one beat, not three";
    EXPECT_EQ(late.waitMs, 50) << "the next beat stays on the 100 ms grid";
    EXPECT_GT(late.boxCount, 0);
}

TEST_F(WebPanelTest, AnEarlyWakeUpDrawsNothingAndWaitsTheRest) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    const WebPanel::Answer& early = page.wake(at(60ms));
    EXPECT_EQ(early.boxCount, 0);
    EXPECT_EQ(early.waitMs, 40);
    EXPECT_EQ(page.session().panel().text(txt1), "0");
}

TEST_F(WebPanelTest, StopLeavesNoTimerAndStartAgainKeepsTheRunningGrid) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    EXPECT_EQ(page.deliver(panel::Event::Command1Click, at(30ms)).waitMs, 70);
    const WebPanel::Answer& stop = page.deliver(panel::Event::Command2Click, at(50ms));
    EXPECT_EQ(stop.waitMs, -1);
    EXPECT_EQ(stop.focus, 1);
    EXPECT_EQ(stop.newLook, 0);
    // A wake-up the browser still delivers after Stop changes nothing.
    const WebPanel::Answer& stray = page.wake(at(100ms));
    EXPECT_EQ(stray.waitMs, -1);
    EXPECT_EQ(stray.boxCount, 0);
}

TEST_F(WebPanelTest, ThePhotographLoadsAtTheDensityTheScaleDrawsFrom) {
    for (const auto& [scale, density] :
         {std::pair{1.0, 1}, {1.25, 2}, {2.0, 2}, {2.5, 3}, {4.0, 3}}) {
        page.setScale(scale);
        EXPECT_EQ(page.photographScale(), density) << scale;
        const panel::Rect box = panel::pixelBox(Image3);
        EXPECT_EQ(page.photographBytes(),
                  static_cast<std::size_t>(box.width * density * box.height * density * 4))
            << scale;
    }
}

TEST_F(WebPanelTest, AScaleOfTheSameDensityKeepsThePhotographLoaded) {
    page.setScale(2);
    ASSERT_TRUE(page.needsPhotograph());
    page.photographLoaded();
    page.setScale(1.5);
    EXPECT_FALSE(page.needsPhotograph()) << "1.5 draws from 2x too";
    page.setScale(3);
    EXPECT_TRUE(page.needsPhotograph());
    page.setScale(2);
    EXPECT_TRUE(page.needsPhotograph()) << "3x was asked for, 2x was dropped";
}

TEST_F(WebPanelTest, RepaintingAfterALoadLeavesARunningTimerAsItIs) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    EXPECT_EQ(page.photographLoaded().waitMs, WebPanel::keepTimer);
    EXPECT_EQ(page.deliver(panel::Event::Command2Click, at(10ms)).waitMs, -1);
    EXPECT_EQ(page.photographLoaded().waitMs, -1);
}

} // namespace

// The canvas as a reference painter makes it, figure by figure in the core's
// order, from black: the photograph's words (black until it is loaded), the
// rectangles' colours, and each lamp's colour laid over what is beneath it
// as a smoothed sprite is: premultiplied channels round(colour * coverage)
// and alpha round(255 * coverage), over the pixel beneath weighted by the
// rest of the alpha, each rounded to the nearest step; the coverage is the
// core's. A photograph of varied words puts every kind of pixel under the
// lamps' edges; beats that change the lamps before the photograph has come,
// or after a zoom dropped it, show what each repaint leaves beneath them.
TEST_F(WebPanelTest, LampPixelsAreTheirColourBlendedOverWhatIsBeneath) {
    const auto channel = [](std::uint32_t word, int shift) {
        return static_cast<long>(word >> shift & 0xFFu);
    };
    struct Case {
        const char* what;
        double scale;
        // The scale the photograph was loaded at before a zoom to `scale`, or
        // 0 for none; whether it is loaded at `scale`; beats run after Start.
        double zoomedFrom;
        bool photograph;
        int beats;
    };
    for (const Case& c : {Case{"idle", 1, 0, true, -1}, Case{"started", 1, 0, true, 0},
                          Case{"idle at 2x", 2, 0, true, -1}, Case{"running at 2x", 2, 0, true, 5},
                          Case{"running before the photograph", 1, 0, false, 5},
                          Case{"running after a zoom", 2, 1, false, 5}}) {
        WebPanel web{{1, 2}};
        std::vector<std::uint32_t> photograph;
        const auto load = [&](double scale) {
            web.setScale(scale);
            std::uint8_t* bytes = web.photographBuffer();
            std::uint32_t seed = 12345;
            for (std::size_t i = 0; i < web.photographBytes(); ++i) {
                seed = seed * 1103515245u + 12345u;
                bytes[i] = static_cast<std::uint8_t>(seed >> 16);
            }
            // The photograph's 0xFFRRGGBB words; the canvas holds red lowest.
            photograph.resize(web.photographBytes() / 4);
            std::memcpy(photograph.data(), bytes, web.photographBytes());
            web.photographLoaded();
        };
        if (c.zoomedFrom > 0) {
            load(c.zoomedFrom);
        }
        if (c.photograph) {
            load(c.scale);
        } else {
            web.setScale(c.scale);
            photograph.clear();
        }
        if (c.beats >= 0) {
            web.deliver(panel::Event::Command1Click, at(0ms));
            for (int beat = 1; beat <= c.beats; ++beat) {
                web.wake(at(beat * 100ms));
            }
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
                                if (photograph.empty()) {
                                    continue;
                                }
                                const std::uint32_t from =
                                    photograph[static_cast<std::size_t>(y - box.top) *
                                                   static_cast<std::size_t>(box.width) +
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
