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

#include <utility>
#include <vector>

namespace {

using namespace panel::names;

class Form1Test : public testing::Test {
  protected:
    void SetUp() override {
        form_.show(SW_SHOWNORMAL);
        pump();
    }

    // Handles every message that is waiting, as the program's loop does.
    void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitStatus_ = static_cast<int>(message.wParam);
                continue;
            }
            MessageLoop::deliver(form_, message);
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
    // one when none has the focus), through the dialog keys.
    void press(WPARAM key) {
        MSG down{GetFocus() != nullptr ? GetFocus() : window(), WM_KEYDOWN, key, 1, 0, {}};
        if (!IsDialogMessageW(window(), &down)) {
            TranslateMessage(&down);
            DispatchMessageW(&down);
        }
        pump();
    }

    // A key pressed with Alt held, as the keyboard delivers it to the
    // focused button, through the program's own loop.
    void pressWithAlt(WPARAM key) {
        constexpr LPARAM altDown = LPARAM(1) << 29;
        MSG down{
            GetFocus() != nullptr ? GetFocus() : window(), WM_SYSKEYDOWN, key, altDown | 1, 0, {}};
        MessageLoop::deliver(form_, down);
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

TEST_F(Form1Test, ClientAreaHasTheLayoutsSizeAtTheWindowsDpi) {
    const panel::Size expected = panel::clientSize(scale());
    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, expected.width);
    EXPECT_EQ(client.bottom, expected.height);
}

// The width and height of an icon's image.
SIZE iconSize(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return {};
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return {bitmap.bmWidth, bitmap.bmHeight};
}

// The alpha of an icon's pixel (0 where the icon has no alpha channel).
int iconAlpha(HICON icon, int x, int y) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info) || info.hbmColor == nullptr) {
        return -1;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<std::size_t>(bitmap.bmWidth * bitmap.bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return static_cast<int>(pixels[static_cast<std::size_t>(y * bitmap.bmWidth + x)] >> 24);
}

// The window's icons are the true-colour images with alpha, not the
// palette ones: clear in the corner, opaque in the middle.
TEST_F(Form1Test, WindowIconsHaveSoftEdgesFromTheirAlpha) {
    for (WPARAM which : {ICON_SMALL, ICON_BIG}) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(window(), WM_GETICON, which, 0));
        const int size = iconSize(icon).cx;
        ASSERT_GT(size, 0);
        EXPECT_EQ(iconAlpha(icon, 0, 0), 0) << size << " px";
        EXPECT_EQ(iconAlpha(icon, size / 2, size / 2), 255) << size << " px";
    }
}

// Moved to a monitor of another DPI, the window lays itself out again at
// that scale: its client area (the Qt window's at the same density), its
// buttons, and its icons at the sizes the system draws them at there.
TEST_F(Form1Test, FollowsAChangeOfDpi) {
    const struct {
        UINT dpi;
        SIZE client;
        int smallIcon;
        int bigIcon;
    } cases[] = {
        {120, {426, 158}, 20, 40}, {144, {512, 189}, 24, 48}, {168, {597, 221}, 28, 56},
        {192, {682, 252}, 32, 64}, {240, {853, 315}, 40, 80}, {288, {1023, 378}, 48, 96},
        {96, {341, 126}, 16, 32},
    };
    for (const auto& c : cases) {
        const UINT dpi = c.dpi;
        const double scale = dpi / 96.0;
        RECT frame;
        GetWindowRect(window(), &frame);
        SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&frame));
        pump();
        RECT inside;
        GetClientRect(window(), &inside);
        EXPECT_EQ(inside.right, c.client.cx) << dpi << " dpi";
        EXPECT_EQ(inside.bottom, c.client.cy) << dpi << " dpi";
        const auto icon = [&](WPARAM which) {
            return reinterpret_cast<HICON>(SendMessageW(window(), WM_GETICON, which, 0));
        };
        const SIZE small = iconSize(icon(ICON_SMALL));
        const SIZE big = iconSize(icon(ICON_BIG));
        EXPECT_EQ(small.cx, c.smallIcon) << dpi << " dpi";
        EXPECT_EQ(small.cy, c.smallIcon) << dpi << " dpi";
        EXPECT_EQ(big.cx, c.bigIcon) << dpi << " dpi";
        EXPECT_EQ(big.cy, c.bigIcon) << dpi << " dpi";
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

// Alt plus S or T clicks Start or Stop by the key, whatever character the
// layout types for it; no character follows that the dialog keys could take
// for a second click. Alt with another key, or with Ctrl (AltGr), does
// nothing.
TEST_F(Form1Test, AltWithAnAccessKeyClicksItsButtonByTheKey) {
    const struct {
        const char* name;
        WPARAM key;
        bool ctrl;
        bool running;
        int focus;
    } cases[] = {
        {"Alt+S", 'S', false, true, IDC_COMMAND2},   {"Alt+T", 'T', false, false, IDC_COMMAND1},
        {"Alt+X", 'X', false, false, IDC_COMMAND1},  {"Alt+F", 'F', false, false, IDC_COMMAND1},
        {"AltGr+S", 'S', true, false, IDC_COMMAND1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        click(IDC_COMMAND2); // idle, the focus on Start
        ASSERT_FALSE(running());
        BYTE keys[256]{};
        GetKeyboardState(keys);
        const BYTE ctrlWas = keys[VK_CONTROL];
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        pressWithAlt(c.key);
        keys[VK_CONTROL] = ctrlWas;
        SetKeyboardState(keys);
        const bool accessKey = (c.key == 'S' || c.key == 'T') && !c.ctrl;
        MSG character;
        EXPECT_FALSE(accessKey &&
                     PeekMessageW(&character, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_NOREMOVE));
        pump();
        EXPECT_EQ(running(), c.running);
        EXPECT_EQ(GetFocus(), button(c.focus));
    }
    // Stop by its key while running.
    pressWithAlt('S');
    pump();
    ASSERT_TRUE(running());
    pressWithAlt('T');
    pump();
    EXPECT_FALSE(running());
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND1));
}

TEST(AccessKeys, TheKeyOfACaption) {
    const struct {
        const char* caption;
        UINT key;
    } cases[] = {
        {"&Start", 'S'}, {"S&top", 'T'},   {"&9 lives", '9'},         {"Fish && &Chips", 'C'},
        {"No key", 0},   {"Trailing&", 0}, {"&\xc3\xa9t\xc3\xa9", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccessKeys::virtualKey(c.caption), c.key) << c.caption;
    }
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
