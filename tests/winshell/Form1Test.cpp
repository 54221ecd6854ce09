// The Windows window from inside its own process: its frame, the default
// button and the dialog keys, what a click makes it draw again, and what
// closing it leaves running.
#include "Form1.h"
#include "DpiApi.h"
#include "MessageLoop.h"
#include "PanelPainter.h"
#include "panel/Captions.h"
#include "panel/DirtyBoxes.h"
#include "panel/Handlers.h"
#include "panel/Layout.h"
#include "panel/Session.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace panel::names;

// The client area's pixels, 0x00RRGGBB, row by row.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> words;
};

// What a drawing into a memory bitmap of that size leaves in it.
template <typename Draw> ClientPixels drawnInto(int width, int height, Draw draw) {
    ClientPixels pixels{width, height, {}};
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    draw(memory);
    GdiFlush();
    const auto* words = static_cast<const DWORD*>(bits);
    pixels.words.assign(words, words + static_cast<std::size_t>(width) * height);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    for (DWORD& word : pixels.words) {
        word &= 0x00FFFFFF;
    }
    return pixels;
}

// What the window shows now (read from its own surface), or, with print,
// what it draws when asked to draw all of it.
ClientPixels clientPixels(HWND window, bool print) {
    RECT client;
    GetClientRect(window, &client);
    return drawnInto(client.right, client.bottom, [&](HDC memory) {
        if (print) {
            SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        } else {
            HDC screen = GetDC(window);
            BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
            ReleaseDC(window, screen);
        }
    });
}

// What a painter draws of a panel on a client area of that size.
ClientPixels paintedBy(const PanelPainter& painter, const panel::Panel& panel, int width,
                       int height) {
    return drawnInto(width, height, [&](HDC memory) {
        const RECT all{0, 0, width, height};
        painter.paint(memory, panel, all);
    });
}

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
    // The keypad's Enter is Return with the extended-key flag.
    void press(WPARAM key, bool extended = false) {
        const LPARAM flags = 1 | (extended ? LPARAM{1} << 24 : 0);
        MSG down{GetFocus() != nullptr ? GetFocus() : window(), WM_KEYDOWN, key, flags, 0, {}};
        MessageLoop::deliver(form_, down);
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

    // As when the window moves to a monitor of that DPI.
    void moveToDpi(UINT dpi) {
        RECT frame;
        GetWindowRect(window(), &frame);
        SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&frame));
        pump();
    }

    // Where a child window lies in the client area.
    RECT placeOf(HWND child) const {
        RECT placed;
        GetWindowRect(child, &placed);
        MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&placed), 2);
        return placed;
    }

    // What the window shows is what it draws when it draws all of it (the
    // buttons, which draw themselves, aside).
    testing::AssertionResult showsWhatItDraws() const {
        const ClientPixels shown = clientPixels(window(), false);
        const ClientPixels drawn = clientPixels(window(), true);
        if (shown.width != drawn.width || shown.height != drawn.height) {
            return testing::AssertionFailure() << "the client area changed size";
        }
        const RECT buttons[] = {placeOf(button(IDC_COMMAND1)), placeOf(button(IDC_COMMAND2))};
        int wrong = 0;
        POINT first{-1, -1};
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const POINT at{x, y};
                if (PtInRect(&buttons[0], at) || PtInRect(&buttons[1], at)) {
                    continue;
                }
                const std::size_t i = static_cast<std::size_t>(y) * shown.width + x;
                if (shown.words[i] != drawn.words[i] && wrong++ == 0) {
                    first = at;
                }
            }
        }
        if (wrong == 0) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << wrong << " pixels show another picture, the first at "
                                           << first.x << ", " << first.y;
    }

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

    // Plain, and with the hit-test bits of a double-click on the caption
    // (SC_MAXIMIZE | HTCAPTION), as a title bar or another program sends it.
    for (const WPARAM command : {WPARAM{SC_MAXIMIZE}, WPARAM{SC_MAXIMIZE | HTCAPTION}}) {
        RECT before;
        GetClientRect(window(), &before);
        SendMessageW(window(), WM_SYSCOMMAND, command, 0);
        // Looked at before the loop runs as well: the window manager refuses
        // a window of one size and may take a maximise back once its answer
        // is handled, which would hide one the window let through.
        EXPECT_FALSE(IsZoomed(window())) << "at once, " << std::hex << command;
        pump();
        RECT after;
        GetClientRect(window(), &after);
        EXPECT_FALSE(IsZoomed(window())) << std::hex << command;
        EXPECT_TRUE(EqualRect(&before, &after)) << std::hex << command;
    }
}

TEST_F(Form1Test, ClientAreaHasTheLayoutsSizeAtTheWindowsDpi) {
    const panel::Size expected = panel::clientSize(scale());
    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, expected.width);
    EXPECT_EQ(client.bottom, expected.height);
}

// The window's layout at a DPI, in device pixels, from the core: the client
// area's size and each box at the scale, each edge rounded on its own
// (panel/Layout.h, whose tests give the figures), and what a click on Start
// on the idle panel draws again (the boxes of the session's first frame).
struct DpiLayout {
    UINT dpi;
    SIZE client;
    RECT command1;
    RECT command2;
    std::vector<RECT> startRedraws;
};

void PrintTo(const DpiLayout& layout, std::ostream* os) {
    *os << layout.dpi << " dpi";
}

RECT deviceRect(const panel::Rect& logical, double scale) {
    const panel::Rect d = panel::deviceBox(logical, scale);
    return {d.left, d.top, d.right(), d.bottom()};
}

DpiLayout layoutAt(UINT dpi) {
    const double scale = dpi / 96.0;
    const panel::Size client = panel::clientSize(scale);
    DpiLayout layout{dpi,
                     {client.width, client.height},
                     deviceRect(panel::pixelBox(Command1), scale),
                     deviceRect(panel::pixelBox(Command2), scale),
                     {}};
    panel::Session session;
    for (const panel::Rect& box : session.deliver(panel::Event::Command1Click).boxes) {
        layout.startRedraws.push_back(deviceRect(box, scale));
    }
    return layout;
}

const DpiLayout dpi96 = layoutAt(96);
const DpiLayout dpi144 = layoutAt(144);
const DpiLayout dpi192 = layoutAt(192);

::testing::AssertionResult sameRect(const RECT& actual, const RECT& expected) {
    if (EqualRect(&actual, &expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "{" << actual.left << ", " << actual.top << ", " << actual.right << ", "
           << actual.bottom << "}, expected {" << expected.left << ", " << expected.top << ", "
           << expected.right << ", " << expected.bottom << "}";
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
    // The icons at the sizes the system draws them at (16 and 32 at 96 dpi).
    const struct {
        UINT dpi;
        int smallIcon;
        int bigIcon;
    } cases[] = {
        {120, 20, 40}, {144, 24, 48}, {168, 28, 56}, {192, 32, 64},
        {240, 40, 80}, {288, 48, 96}, {96, 16, 32},
    };
    for (const auto& c : cases) {
        moveToDpi(c.dpi);
        RECT inside;
        GetClientRect(window(), &inside);
        const panel::Size client = panel::clientSize(c.dpi / 96.0);
        EXPECT_EQ(inside.right, client.width) << c.dpi << " dpi";
        EXPECT_EQ(inside.bottom, client.height) << c.dpi << " dpi";
        const auto icon = [&](WPARAM which) {
            return reinterpret_cast<HICON>(SendMessageW(window(), WM_GETICON, which, 0));
        };
        const SIZE small = iconSize(icon(ICON_SMALL));
        const SIZE big = iconSize(icon(ICON_BIG));
        EXPECT_EQ(small.cx, c.smallIcon) << c.dpi << " dpi";
        EXPECT_EQ(small.cy, c.smallIcon) << c.dpi << " dpi";
        EXPECT_EQ(big.cx, c.bigIcon) << c.dpi << " dpi";
        EXPECT_EQ(big.cy, c.bigIcon) << c.dpi << " dpi";
    }
    // The buttons.
    for (const DpiLayout& layout : {dpi144, dpi192, dpi96}) {
        SCOPED_TRACE(::testing::PrintToString(layout));
        moveToDpi(layout.dpi);
        RECT inside;
        GetClientRect(window(), &inside);
        EXPECT_EQ(inside.right, layout.client.cx);
        EXPECT_EQ(inside.bottom, layout.client.cy);
        EXPECT_TRUE(sameRect(placeOf(button(IDC_COMMAND1)), layout.command1));
        EXPECT_TRUE(sameRect(placeOf(button(IDC_COMMAND2)), layout.command2));
    }
}

// After a change of DPI the window shows the panel at the new scale all
// over, not only where it grew: what it shows is what it draws whole (the
// buttons, which draw themselves, aside). Larger and smaller, so that the
// system's own invalidation of a larger window does not hide it.
TEST_F(Form1Test, AChangeOfDpiShowsTheWholePanelAtTheNewScale) {
    for (const UINT dpi : {144u, 120u, 192u, 96u}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        moveToDpi(dpi);
        UpdateWindow(window());
        EXPECT_TRUE(showsWhatItDraws());
    }
}

// Moved to a monitor of another DPI while its lamps are lit, the window
// draws them at the new scale, as a painter made for that scale draws the
// same panel.
TEST_F(Form1Test, LitLampsFollowAChangeOfDpi) {
    click(IDC_COMMAND1);
    UpdateWindow(window());
    for (const UINT dpi : {192u, 120u}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        moveToDpi(dpi);
        const ClientPixels drawn = clientPixels(window(), true);
        PanelPainter fresh;
        fresh.prepare(dpi / 96.0);
        ClientPixels expected = paintedBy(fresh, form_.panel(), drawn.width, drawn.height);
        ASSERT_EQ(drawn.words.size(), expected.words.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < drawn.words.size(); ++i) {
            wrong += drawn.words[i] != expected.words[i];
        }
        EXPECT_EQ(wrong, 0u) << "pixels differ from the panel drawn afresh at the new scale";
    }
}

// Moved to a monitor of another DPI, the window goes where the system
// suggests: there, its frame lies on the new monitor.
TEST_F(Form1Test, AChangeOfDpiTakesTheSuggestedPlace) {
    RECT frame;
    GetWindowRect(window(), &frame);
    RECT suggested = frame;
    OffsetRect(&suggested, 40, 90);
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    // Looked at before the window manager answers, which may move it.
    RECT placed;
    GetWindowRect(window(), &placed);
    EXPECT_EQ(placed.left, suggested.left);
    EXPECT_EQ(placed.top, suggested.top);
    pump();
}

// A frame other than the one the system describes for the window's style
// (here a sunken edge inside it, as a program that restyles other windows
// adds): the client area still comes out at its size, the window made as
// much larger as its frame is wider and taller, at any DPI.
TEST_F(Form1Test, TheClientAreaKeepsItsSizeInAWiderFrame) {
    SetWindowLongW(window(), GWL_EXSTYLE, GetWindowLongW(window(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(window(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    pump();
    // First at the DPI it opened at, then moved.
    for (const UINT dpi : {0u, 144u, 96u}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        if (dpi != 0) {
            moveToDpi(dpi);
        }
        RECT frame;
        RECT inside;
        GetWindowRect(window(), &frame);
        GetClientRect(window(), &inside);
        ASSERT_GT(frame.right - frame.left - inside.right, GetSystemMetrics(SM_CXBORDER) * 2 + 2)
            << "no wider frame";
        const panel::Size expected = panel::clientSize(dpi != 0 ? dpi / 96.0 : scale());
        EXPECT_EQ(inside.right, expected.width);
        EXPECT_EQ(inside.bottom, expected.height);
    }
}

// A size that comes from outside (under Wine, a window manager's late answer
// to an earlier resize) is undone, whether it changes the width, the height
// or both.
TEST_F(Form1Test, ASizeFromOutsideIsUndone) {
    const panel::Size expected = panel::clientSize(scale());
    RECT frame;
    GetWindowRect(window(), &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const struct {
        const char* what;
        int width;
        int height;
    } cases[] = {
        {"wider", width + 7, height},
        {"taller", width, height + 7},
        {"smaller both ways", width - 5, height - 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetWindowPos(window(), nullptr, 0, 0, c.width, c.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pump();
        RECT inside;
        GetClientRect(window(), &inside);
        EXPECT_EQ(inside.right, expected.width);
        EXPECT_EQ(inside.bottom, expected.height);
    }
}

// The buttons' text follows the DPI: the message font twice as tall at
// twice the DPI.
TEST_F(Form1Test, TheButtonsFontFollowsTheDpi) {
    const auto fontHeight = [this] {
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(button(IDC_COMMAND1), WM_GETFONT, 0, 0));
        LOGFONTW logical{};
        GetObjectW(font, sizeof(logical), &logical);
        return std::abs(logical.lfHeight);
    };
    moveToDpi(96);
    const int at96 = fontHeight();
    ASSERT_GT(at96, 0);
    moveToDpi(192);
    EXPECT_EQ(fontHeight(), 2 * at96);
}

class Form1AtDpi : public Form1Test, public testing::WithParamInterface<DpiLayout> {};

// A click invalidates the device pixels of the boxes of the shapes it
// changed and nothing else.
TEST_P(Form1AtDpi, AClickRedrawsOnlyTheBoxesItChanged) {
    moveToDpi(GetParam().dpi);
    UpdateWindow(window());
    ValidateRect(window(), nullptr);

    HRGN expected = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& box : GetParam().startRedraws) {
        HRGN part = CreateRectRgnIndirect(&box);
        CombineRgn(expected, expected, part, RGN_OR);
        DeleteObject(part);
    }
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(IDC_COMMAND1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button(IDC_COMMAND1)));
    HRGN invalid = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetUpdateRgn(window(), invalid, FALSE), NULLREGION);
    RECT invalidBounds;
    RECT expectedBounds;
    GetRgnBox(invalid, &invalidBounds);
    GetRgnBox(expected, &expectedBounds);
    EXPECT_TRUE(EqualRgn(invalid, expected))
        << "bounds of what is invalid: " << sameRect(invalidBounds, expectedBounds).message();
    DeleteObject(invalid);
    DeleteObject(expected);
}

INSTANTIATE_TEST_SUITE_P(Dpis, Form1AtDpi, testing::Values(dpi96, dpi144, dpi192),
                         [](const auto& info) { return std::to_string(info.param.dpi) + "dpi"; });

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

// A beat's lamps are on the screen before the beat returns: nothing is left
// to a later paint, which would come only with the next turn of the loop
// (or, while a menu or a drag runs its own loop, whenever that one paints).
TEST_F(Form1Test, ABeatIsOnTheScreenBeforeItReturns) {
    click(IDC_COMMAND1);
    UpdateWindow(window());
    const std::string before = form_.panel().text(txt1);
    // Woken as the program's loop is, without handling a message.
    while (form_.panel().text(txt1) == before) {
        ASSERT_EQ(WaitForSingleObject(form_.heartbeat().waitHandle(), 2000), WAIT_OBJECT_0)
            << "no beat within two seconds";
        form_.heartbeat().signalled();
    }
    EXPECT_FALSE(GetUpdateRect(window(), nullptr, FALSE))
        << "part of the beat is still to be drawn";
    EXPECT_TRUE(showsWhatItDraws());
}

// Which middle lamps are lit: what a person watches step.
std::string litMiddleLamps(const panel::Panel& p) {
    std::string lit;
    for (int i = 1; i <= 8; ++i) {
        lit += p.fill(MidLED(i)) == panel::entry(MidLED(i)).colour ? '-' : '*';
    }
    return lit;
}

// Counts the steps of the middle lamps while the system runs a loop of its
// own, and ends that loop after two of them or, failing that, at a deadline.
class LampSteps {
  public:
    static constexpr DWORD deadlineMs = 10000;

    explicit LampSteps(const Form1& form)
        : form_(form), seen_(litMiddleLamps(form.panel())),
          deadline_(GetTickCount64() + deadlineMs) {}

    // Looks at the lamps again; true once the loop may end.
    bool done() {
        const std::string now = litMiddleLamps(form_.panel());
        if (now != seen_) {
            seen_ = now;
            ++steps_;
        }
        return steps_ >= 2 || GetTickCount64() >= deadline_;
    }
    int steps() const { return steps_; }

  private:
    const Form1& form_;
    std::string seen_;
    ULONGLONG deadline_;
    int steps_ = 0;
};

// The system's own loop while the user drags or sizes the window: it takes
// and dispatches messages, and never waits on the program's heartbeat.
void dragLoop(HWND window, LampSteps& steps) {
    SendMessageW(window, WM_ENTERSIZEMOVE, 0, 0);
    while (!steps.done()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
}

// The system menu's own loop, opened as Alt+Space opens it and closed from
// the loop's message filter; a thread timer of the test's own wakes that
// loop at the deadline if nothing else does.
LampSteps* menuSteps = nullptr;

LRESULT CALLBACK menuFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && menuSteps != nullptr && menuSteps->done()) {
        menuSteps = nullptr;
        EndMenu();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void menuLoop(HWND window, LampSteps& steps) {
    menuSteps = &steps;
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, menuFilter, nullptr, GetCurrentThreadId());
    const UINT_PTR wake = SetTimer(nullptr, 0, LampSteps::deadlineMs, nullptr);
    SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    KillTimer(nullptr, wake);
    UnhookWindowsHookEx(hook);
    menuSteps = nullptr;
}

// While the system runs a message loop of its own (the user drags or sizes
// the window, or has its menu open), the lamps go on stepping on the screen;
// once that loop has ended nothing but the heartbeat wakes the window.
TEST_F(Form1Test, TheLampsStepWhileTheSystemRunsItsOwnLoop) {
    const struct {
        const char* name;
        void (*run)(HWND, LampSteps&);
    } cases[] = {{"a drag of the window", dragLoop}, {"the system menu", menuLoop}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        click(IDC_COMMAND1);
        ASSERT_TRUE(running());
        UpdateWindow(window());
        LampSteps steps(form_);
        c.run(window(), steps);
        EXPECT_GE(steps.steps(), 2)
            << "while " << c.name << " ran its own loop, the lamps stepped " << steps.steps()
            << " times in " << LampSteps::deadlineMs << " ms";
        EXPECT_TRUE(showsWhatItDraws());
        // The loop's timer has gone with it: a wake-up every few
        // milliseconds would be all that is left of it.
        Sleep(5 * USER_TIMER_MINIMUM);
        MSG timer;
        EXPECT_FALSE(PeekMessageW(&timer, window(), WM_TIMER, WM_TIMER, PM_REMOVE))
            << "a timer still wakes the window after " << c.name << " ended";
        click(IDC_COMMAND2);
    }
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

// The cases of the shared key table that start with no button focused: a
// start the program's window never leaves for a user (it hands the focus to
// a button whenever it takes it), so only a test inside the process makes
// it, and the pixel tests of the real program leave these cases here.
struct KeyStep {
    std::string key;
    std::string clicked;
    bool running;
    std::string focusOn;
};

struct KeyCase {
    std::string name;
    std::vector<KeyStep> steps;
};

void PrintTo(const KeyCase& keyCase, std::ostream* os) {
    *os << keyCase.name;
}

std::vector<KeyCase> unfocusedKeyCases() {
    std::ifstream table(ZENTAPHYL_KEY_TABLE);
    if (!table) {
        std::fprintf(stderr, "cannot read the key table %s\n", ZENTAPHYL_KEY_TABLE);
        std::abort();
    }
    std::vector<KeyCase> cases;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t colon = line.find(':');
        std::istringstream steps(line.substr(colon + 1));
        std::string step;
        std::getline(steps, step, ';');
        std::string start;
        std::istringstream(step) >> start;
        if (start != "unfocused") {
            continue;
        }
        KeyCase keyCase{line.substr(0, colon), {}};
        while (std::getline(steps, step, ';')) {
            std::istringstream words(step);
            KeyStep s;
            std::string state;
            words >> s.key >> s.clicked >> state >> s.focusOn;
            s.running = state == "running";
            keyCase.steps.push_back(s);
        }
        cases.push_back(keyCase);
    }
    return cases;
}

class Form1Keys : public Form1Test, public testing::WithParamInterface<KeyCase> {};

TEST_P(Form1Keys, FromNoButtonFocused) {
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    int n = 0;
    for (const KeyStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++n) + " (" + step.key + ")");
        if (step.key == "Return" || step.key == "KP_Enter") {
            press(VK_RETURN, step.key == "KP_Enter");
        } else {
            FAIL() << "no way to press " << step.key << " from inside the process";
        }
        EXPECT_EQ(running(), step.running);
        EXPECT_EQ(GetFocus(), button(step.focusOn == "Command1" ? IDC_COMMAND1 : IDC_COMMAND2));
    }
}

INSTANTIATE_TEST_SUITE_P(KeyTable, Form1Keys, testing::ValuesIn(unfocusedKeyCases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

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
    // The buttons' keys as their captions mark them.
    const WPARAM start = static_cast<WPARAM>(panel::accessKey(panel::entry(Command1).caption));
    const WPARAM stop = static_cast<WPARAM>(panel::accessKey(panel::entry(Command2).caption));
    const struct {
        const char* name;
        WPARAM key;
        bool ctrl;
        bool running;
        int focus;
    } cases[] = {
        {"Alt and Start's key", start, false, true, IDC_COMMAND2},
        {"Alt and Stop's key", stop, false, false, IDC_COMMAND1},
        {"Alt+X", 'X', false, false, IDC_COMMAND1},
        {"Alt+F", 'F', false, false, IDC_COMMAND1},
        {"AltGr and Start's key", start, true, false, IDC_COMMAND1},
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
        const bool accessKey = (c.key == start || c.key == stop) && !c.ctrl;
        MSG character;
        EXPECT_FALSE(accessKey &&
                     PeekMessageW(&character, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_NOREMOVE));
        pump();
        EXPECT_EQ(running(), c.running);
        EXPECT_EQ(GetFocus(), button(c.focus));
    }
    // Stop by its key while running.
    pressWithAlt(start);
    pump();
    ASSERT_TRUE(running());
    pressWithAlt(stop);
    pump();
    EXPECT_FALSE(running());
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND1));
}

TEST(AccessKeys, TheKeyOfACaption) {
    const struct {
        const char* caption;
        UINT key;
    } cases[] = {
        {"&Start", 'S'},
        {"S&top", 'T'},
        {"&9 lives", '9'},
        {"Fish && &Chips", 'C'},
        {"No key", 0},
        {"Trailing&", 0},
        {"&\xc3\xa9t\xc3\xa9", 0},
        // The ends of the letters and digits, and the signs just beyond them.
        {"&All", 'A'},
        {"&Zoom", 'Z'},
        {"&0", '0'},
        {"&@", 0},
        {"&[", 0},
        {"&/", 0},
        {"&:", 0},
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

// Given the keyboard focus itself, as the system gives it to a window
// restored from minimised, the window passes it on to the button that had
// it. (Restored for real under Wine, the window's activation waits for the
// window manager, so when the focus comes back is not the test's to drive.)
TEST_F(Form1Test, GivenTheFocusItPassesItToTheButtonThatHadIt) {
    click(IDC_COMMAND1);
    ASSERT_EQ(GetFocus(), button(IDC_COMMAND2));
    SetFocus(window());
    pump();
    EXPECT_EQ(GetFocus(), button(IDC_COMMAND2)) << "the focus went to "
                                                << (GetFocus() == button(IDC_COMMAND1) ? "Start"
                                                    : GetFocus() == window() ? "the window itself"
                                                                             : "no button");
}

// The pointer over the panel is the arrow, whatever it was before it came
// there: the system asks the window under it which to show.
TEST_F(Form1Test, ThePointerOverThePanelIsTheArrow) {
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));            // IDC_WAIT
    SendMessageW(window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), arrow) << "the pointer over the panel is not the arrow";
}

// A window nobody reads loads none of the accessibility libraries: Start and
// Stop tell of the new look only once something has read the window.
TEST_F(Form1Test, StartAndStopLoadNoAccessibilityLibraryWhileNobodyReads) {
    ASSERT_EQ(GetModuleHandleW(L"uiautomationcore.dll"), nullptr)
        << "loaded before the window was read";
    click(IDC_COMMAND1);
    click(IDC_COMMAND2);
    EXPECT_EQ(GetModuleHandleW(L"uiautomationcore.dll"), nullptr)
        << "Start and Stop loaded UI Automation with nobody reading the window";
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

bool isFont(HGDIOBJ object) {
    return GetObjectType(object) == OBJ_FONT;
}

bool isIcon(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return false;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

// What the window makes for its DPI (the buttons' font, its own icons) lives
// while it is in use: a change of DPI replaces each and frees the one before,
// and the last goes with the window.
TEST(Form1Resources, EachIsFreedWhenReplacedAndWithTheWindow) {
    auto form = std::make_unique<Form1>(GetModuleHandleW(nullptr));
    form->show(SW_SHOWNORMAL);
    const HWND window = form->handle();
    const auto font = [&] {
        return reinterpret_cast<HGDIOBJ>(
            SendMessageW(GetDlgItem(window, IDC_COMMAND1), WM_GETFONT, 0, 0));
    };
    const auto icon = [&](WPARAM which) {
        return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    };
    const HGDIOBJ firstFont = font();
    const HICON firstIcons[] = {icon(ICON_SMALL), icon(ICON_BIG)};
    ASSERT_TRUE(isFont(firstFont));
    ASSERT_TRUE(isIcon(firstIcons[0]) && isIcon(firstIcons[1]));

    RECT frame;
    GetWindowRect(window, &frame);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&frame));
    ASSERT_EQ(form->failure(), nullptr);
    const HGDIOBJ secondFont = font();
    const HICON secondIcons[] = {icon(ICON_SMALL), icon(ICON_BIG)};
    ASSERT_NE(secondFont, firstFont);
    EXPECT_TRUE(isFont(secondFont));
    EXPECT_FALSE(isFont(firstFont)) << "the font of 96 dpi is left behind";
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(secondIcons[i], firstIcons[i]) << i;
        EXPECT_TRUE(isIcon(secondIcons[i])) << i;
        EXPECT_FALSE(isIcon(firstIcons[i])) << "icon " << i << " of 96 dpi is left behind";
    }

    form.reset();
    EXPECT_FALSE(isFont(secondFont)) << "the font outlives the window";
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(isIcon(secondIcons[i])) << "icon " << i << " outlives the window";
    }
}

} // namespace
