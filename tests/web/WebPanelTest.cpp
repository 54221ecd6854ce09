#include "WebPanel.h"

#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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
