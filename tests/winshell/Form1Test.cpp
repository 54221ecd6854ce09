// The Windows window from inside its own process: its frame, the default
// button and the dialog keys, what a click makes it draw again, and what
// closing it leaves running.
#include "Form1.h"
#include "DpiApi.h"
#include "MessageLoop.h"
#include "panel/DirtyBoxes.h"
#include "panel/Handlers.h"
#include "panel/Layout.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <utility>

namespace {

using namespace panel::names;

class Form1Test : public testing::Test {
  protected:
    void SetUp() override {
        form_.show(SW_SHOWNORMAL);
        pump();
    }

    // Handles every message that is waiting, through the program's own loop.
    void pump() {
        while (const std::optional<int> status = MessageLoop::handleWaiting(form_)) {
            quitStatus_ = *status;
        }
    }

    HWND window() const { return form_.handle(); }
    HWND button(int id) const { return GetDlgItem(form_.handle(), id); }

    void click(int id) {
        SendMessageW(window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button(id)));
        pump();
    }

    // A key as the keyboard delivers it to the focused window (the active
    // one when none has the focus), handed on as the program's loop does.
    void press(WPARAM key) {
        MSG down{GetFocus() != nullptr ? GetFocus() : window(), WM_KEYDOWN, key, 1, 0, {}};
        MessageLoop::deliver(form_, down);
        pump();
    }

    bool running() const { return form_.panel().isEnabled(Timer1); }

    int defaultId() const {
        const LRESULT answer = SendMessageW(window(), DM_GETDEFID, 0, 0);
        EXPECT_EQ(HIWORD(answer), DC_HASDEFID);
        return LOWORD(answer);
    }

    bool looksDefault(int id) const {
        return (GetWindowLongW(button(id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }

    double scale() const { return DpiApi::instance().forWindow(window()) / 96.0; }

    Form1 form_{GetModuleHandleW(nullptr)};
    int quitStatus_ = -1;
};

TEST_F(Form1Test, OffersMinimiseAndCloseButNeverMaximiseOrResize) {
    const LONG style = GetWindowLongW(window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    HMENU menu = GetSystemMenu(window(), FALSE);
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));

    RECT before;
    GetClientRect(window(), &before);
    SendMessageW(window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    pump();
    RECT after;
    GetClientRect(window(), &after);
    EXPECT_FALSE(IsZoomed(window()));
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(Form1Test, ClientAreaHasTheTablesSizeAtTheWindowsDpi) {
    const panel::Rect expected = panel::deviceBox(panel::clientAreaPixels(), scale());
    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, expected.width);
    EXPECT_EQ(client.bottom, expected.height);
}

// Moved to a monitor of another DPI, the window lays itself out again at
// that scale: its client area and its buttons.
TEST_F(Form1Test, FollowsAChangeOfDpi) {
    for (const UINT dpi : {144u, 192u, 96u}) {
        const double scale = dpi / 96.0;
        RECT frame;
        GetWindowRect(window(), &frame);
        SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&frame));
        pump();
        const panel::Rect client = panel::deviceBox(panel::clientAreaPixels(), scale);
        RECT inside;
        GetClientRect(window(), &inside);
        EXPECT_EQ(inside.right, client.width) << dpi << " dpi";
        EXPECT_EQ(inside.bottom, client.height) << dpi << " dpi";
        for (const auto& [element, id] :
             {std::pair{Command1, IDC_COMMAND1}, std::pair{Command2, IDC_COMMAND2}}) {
            const panel::Rect expected = panel::deviceBox(panel::pixelBox(element), scale);
            RECT placed;
            GetWindowRect(button(id), &placed);
            MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&placed), 2);
            EXPECT_EQ(placed.left, expected.left) << dpi << " dpi";
            EXPECT_EQ(placed.top, expected.top) << dpi << " dpi";
            EXPECT_EQ(placed.right - placed.left, expected.width) << dpi << " dpi";
            EXPECT_EQ(placed.bottom - placed.top, expected.height) << dpi << " dpi";
        }
    }
}

TEST_F(Form1Test, HeartbeatRunsOnlyWhileThePanelRuns) {
    EXPECT_FALSE(form_.heartbeat().isRunning()) << "an idle window must not wake up";
    click(IDC_COMMAND1);
    EXPECT_TRUE(running());
    EXPECT_TRUE(form_.heartbeat().isRunning());
    click(IDC_COMMAND1); // Start while running
    EXPECT_TRUE(form_.heartbeat().isRunning());
    click(IDC_COMMAND2);
    EXPECT_FALSE(form_.heartbeat().isRunning());
}

// A click invalidates the boxes of the shapes it changed and nothing else.
TEST_F(Form1Test, AClickRedrawsOnlyTheBoxesItChanged) {
    UpdateWindow(window());
    ValidateRect(window(), nullptr);

    panel::Panel reference;
    panel::start(reference);
    HRGN expected = CreateRectRgn(0, 0, 0, 0);
    for (const panel::Rect& box : panel::dirtyBoxes(reference.takeChanges())) {
        const panel::Rect d = panel::deviceBox(box, scale());
        HRGN part = CreateRectRgn(d.left, d.top, d.left + d.width, d.top + d.height);
        CombineRgn(expected, expected, part, RGN_OR);
        DeleteObject(part);
    }
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(IDC_COMMAND1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button(IDC_COMMAND1)));
    HRGN invalid = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetUpdateRgn(window(), invalid, FALSE), NULLREGION);
    EXPECT_TRUE(EqualRgn(invalid, expected));
    DeleteObject(invalid);
    DeleteObject(expected);
}

TEST_F(Form1Test, TheDefaultButtonFollowsTheFocus) {
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND1));
    EXPECT_EQ(defaultId(), IDC_COMMAND1);
    EXPECT_TRUE(looksDefault(IDC_COMMAND1));

    SetFocus(button(IDC_COMMAND2));
    EXPECT_EQ(defaultId(), IDC_COMMAND2);
    EXPECT_TRUE(looksDefault(IDC_COMMAND2));
    EXPECT_FALSE(looksDefault(IDC_COMMAND1));

    // With the focus on no button, Enter is Start's.
    SetFocus(nullptr);
    EXPECT_EQ(defaultId(), IDC_COMMAND1);
}

// The dialog keys do not move the default when an access key moved the
// focus; Enter still clicks the focused button.
TEST_F(Form1Test, EnterClicksTheFocusedButtonWhateverLooksDefault) {
    click(IDC_COMMAND1);
    ASSERT_EQ(GetFocus(), button(IDC_COMMAND2));
    SendMessageW(button(IDC_COMMAND2), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(button(IDC_COMMAND1), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    press(VK_RETURN);
    EXPECT_FALSE(running());
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND1));
}

TEST_F(Form1Test, EnterWithNoButtonFocusedClicksStart) {
    SetFocus(nullptr);
    press(VK_RETURN);
    EXPECT_TRUE(running());
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND2));
}

TEST_F(Form1Test, EscapeAndTheDialogCommandsDoNothing) {
    click(IDC_COMMAND1);
    press(VK_ESCAPE);
    for (int id : {IDOK, IDCANCEL}) {
        SendMessageW(window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    pump();
    EXPECT_TRUE(IsWindow(window()));
    EXPECT_TRUE(running());
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND2));
}

TEST_F(Form1Test, ActivationGivesTheFocusBackToTheButtonThatHadIt) {
    SetFocus(button(IDC_COMMAND2));
    SendMessageW(window(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(nullptr);
    SendMessageW(window(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND2));
}

TEST_F(Form1Test, ClosingWhileRunningStopsTheHeartbeatAndEndsWithStatusZero) {
    click(IDC_COMMAND1);
    ASSERT_TRUE(form_.heartbeat().isRunning());
    SendMessageW(window(), WM_CLOSE, 0, 0);
    pump();
    EXPECT_EQ(form_.handle(), nullptr);
    EXPECT_FALSE(form_.heartbeat().isRunning()) << "a tick could come after closing";
    EXPECT_EQ(quitStatus_, 0);
}

} // namespace
