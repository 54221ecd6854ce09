#include "WebPanel.h"

#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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
    EXPECT_EQ(photographCorner(page), 0xFF605040u) << "1x stays, not 3x reduced";
}

TEST_F(WebPanelTest, RepaintingAfterALoadLeavesARunningTimerAsItIs) {
    page.deliver(panel::Event::Command1Click, at(0ms));
    page.photographBuffer(1);
    EXPECT_EQ(page.photographLoaded(1).waitMs, WebPanel::keepTimer);
    EXPECT_EQ(page.deliver(panel::Event::Command2Click, at(10ms)).waitMs, -1);
    EXPECT_EQ(page.paintAll().waitMs, -1);
}

} // namespace
