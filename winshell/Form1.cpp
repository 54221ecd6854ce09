#include "Form1.h"

#include "DpiApi.h"
#include "Identity.h"
#include "Region.h"
#include "WideText.h"
#include "WinGeometry.h"
#include "WindowClass.h"
#include "panel/Layout.h"
#include "resource.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace panel::names;

// A title bar with the system menu, a minimise box and a close box; no
// maximise box and no sizing border.
constexpr DWORD windowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = 0;

constexpr UINT_PTR modalLoopTimer = 1;

int controlId(panel::ElementId id) {
    return id == Command1 ? IDC_COMMAND1 : IDC_COMMAND2;
}

double scaleOf(UINT dpi) {
    return static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
}

} // namespace

Form1::Form1(HINSTANCE instance)
    : instance_(instance),
      heartbeat_(std::chrono::milliseconds(panel::Session::beatMs), [this] { beat(); }),
      accessibility_(session_.panel()) {
    WindowClass::registerOnce(instance, &Form1::windowProc);
    // Laid out for the system's DPI; sized again below for the DPI of the
    // monitor the window is on.
    const UINT dpi = DpiApi::instance().forNewWindow();
    const RECT frame = DpiApi::instance().windowRectFor(
        toRect(panel::clientDeviceArea(scaleOf(dpi))), windowStyle, windowExStyle, dpi);
    const std::wstring caption = widen(identity::windowCaption);
    // The window procedure takes the handle as the window is made (WM_NCCREATE)
    // and lets go of it as the window goes (WM_NCDESTROY).
    const HWND made = CreateWindowExW(windowExStyle, identity::windowClass, caption.c_str(),
                                      windowStyle, frame.left, frame.top, frame.right - frame.left,
                                      frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (made == nullptr || !window_.get()) {
        throw std::runtime_error("cannot create the window");
    }
    // Not resizable, not maximisable: the system menu offers neither.
    HMENU menu = GetSystemMenu(window_.get(), FALSE);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);

    try {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        createButtons(instance);
        applyDpi(DpiApi::instance().forWindow(window_.get()));
    } catch (...) {
        // No destructor runs for a half-made window: it goes now, unheard,
        // so that no message reaches this object after it is gone and its
        // closing does not end the loop of the message box that reports it.
        SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
        window_.reset();
        throw;
    }
}

Form1::~Form1() {
    // Before any member goes: closing the window still reaches the session,
    // the heartbeat and the accessibility objects.
    window_.reset();
}

void Form1::createButtons(HINSTANCE instance) {
    const auto make = [&](panel::ElementId id) {
        const panel::Element& e = panel::entry(id);
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                      (e.isDefaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (id == Command1) {
            style |= WS_GROUP;
        }
        const std::wstring caption = widen(e.caption);
        HWND b = CreateWindowExW(0, L"BUTTON", caption.c_str(), style, 0, 0, 1, 1, window_.get(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(id))),
                                 instance, nullptr);
        if (b == nullptr) {
            throw std::runtime_error("cannot create a button");
        }
        accessKeys_.add(b, e.caption);
        // The window hears when a button gains the focus, to move the default
        // button with it. (BS_NOTIFY would tell it too, but it also turns a
        // quick second click into a double-click notification that is no
        // click at all.)
        if (!SetWindowSubclass(b, &Form1::buttonProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
            throw std::runtime_error("cannot watch a button");
        }
        return b;
    };
    // In the keyboard order: Command1, then Command2.
    command1_ = make(Command1);
    command2_ = make(Command2);
}

HWND Form1::button(panel::ElementId id) const {
    return id == Command1 ? command1_ : command2_;
}

void Form1::show(int showCommand) {
    ShowWindow(window_.get(), showCommand);
    // The focus starts on Command1, the first in the keyboard order.
    SetFocus(command1_);
    UpdateWindow(window_.get());
}

LRESULT CALLBACK Form1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        // Never through the system's own frames, which cannot unwind it.
        self->fail(std::current_exception());
        return 0;
    }
}

void Form1::fail(std::exception_ptr failure) {
    if (!failure_) {
        failure_ = failure;
        PostQuitMessage(1);
    }
}

LRESULT CALLBACK Form1::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR form) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(button, &Form1::buttonProc, id);
        return DefSubclassProc(button, message, wParam, lParam);
    }
    const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        reinterpret_cast<Form1*>(form)->onButtonFocus(button);
    }
    return result;
}

LRESULT Form1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case DM_GETDEFID:
        return MAKELRESULT(defaultButtonId(), DC_HASDEFID);
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS:
        // The window itself never keeps the focus: a button takes it.
        SetFocus(lastFocus_ != nullptr ? lastFocus_ : command1_);
        return 0;
    case WM_CTLCOLORBTN:
        // Command2 carries the system's window background colour.
        if (reinterpret_cast<HWND>(lParam) == command2_ && panel::entry(Command2).hasColour) {
            SetBkColor(reinterpret_cast<HDC>(wParam),
                       PanelPainter::colour(panel::entry(Command2).colour));
            return reinterpret_cast<LRESULT>(
                GetSysColorBrush(panel::entry(Command2).colour.systemIndex()));
        }
        break;
    case WM_SYSCOMMAND:
        // The window is never maximised, whatever asks for it (a keyboard
        // shortcut of the desktop, another program).
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) {
            return 0;
        }
        break;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // A menu or a move of the window runs a message loop of its own,
        // which does not wait on the heartbeat's timer; a plain timer looks
        // at it meanwhile, so that the lamps go on while the user drags.
        SetTimer(window_.get(), modalLoopTimer, USER_TIMER_MINIMUM, nullptr);
        return 0;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        KillTimer(window_.get(), modalLoopTimer);
        return 0;
    case WM_TIMER:
        if (wParam == modalLoopTimer && heartbeat_.isRunning() &&
            WaitForSingleObject(heartbeat_.waitHandle(), 0) == WAIT_OBJECT_0) {
            heartbeat_.signalled();
        }
        return 0;
    case WM_GETOBJECT:
        // Assistive programs read the panel as a child of the client area.
        if (const auto answer = accessibility_.answer(window_.get(), wParam, lParam)) {
            return *answer;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    case WM_PRINTCLIENT: {
        // Themed buttons ask for what lies behind their rounded corners.
        RECT client;
        GetClientRect(window_.get(), &client);
        painter_.paint(reinterpret_cast<HDC>(wParam), session_.panel(), client);
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        resizing_ = true;
        SetWindowPos(window_.get(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        resizing_ = false;
        applyDpi(HIWORD(wParam));
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = DefWindowProcW(window_.get(), message, wParam, lParam);
        keepClientArea();
        return result;
    }
    case WM_SETTINGCHANGE:
        // The buttons take a new message font.
        if (wParam == SPI_SETNONCLIENTMETRICS) {
            applyDpi(dpi_);
        }
        break;
    case WM_SYSCOLORCHANGE:
        // Command2 is drawn in a system colour.
        InvalidateRect(window_.get(), nullptr, FALSE);
        InvalidateRect(command2_, nullptr, TRUE);
        break;
    case WM_DESTROY:
        // The timers end with the window: no tick after it has closed.
        session_.close();
        heartbeat_.stop();
        accessibility_.detach();
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        const HWND closing = window_.release();
        return DefWindowProcW(closing, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window_.get(), message, wParam, lParam);
}

void Form1::onCommand(int id, int code) {
    // IDOK and IDCANCEL (Escape) come from the dialog keys; neither has a
    // handler.
    if (id != IDC_COMMAND1 && id != IDC_COMMAND2) {
        return;
    }
    if (code == BN_CLICKED) {
        deliver(id == IDC_COMMAND1 ? panel::Event::Command1Click : panel::Event::Command2Click);
    }
}

int Form1::defaultButtonId() const {
    // Enter clicks the focused push button, or Command1 when none has it.
    // The dialog keys ask for this rather than reading a stored default,
    // which they would not move when Alt+S or Alt+T moved the focus.
    const HWND focused = GetFocus();
    if (focused == command2_) {
        return IDC_COMMAND2;
    }
    if (focused == command1_) {
        return IDC_COMMAND1;
    }
    return controlId(panel::entry(Command1).isDefaultButton ? Command1 : Command2);
}

void Form1::onButtonFocus(HWND focused) {
    lastFocus_ = focused;
    // The default button's thick frame goes with the focus.
    HWND other = focused == command1_ ? command2_ : command1_;
    SendMessageW(other, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageW(focused, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void Form1::onActivate(bool active) {
    if (!active) {
        const HWND focused = GetFocus();
        if (focused == command1_ || focused == command2_) {
            lastFocus_ = focused;
        }
        return;
    }
    SetFocus(lastFocus_ != nullptr ? lastFocus_ : command1_);
}

void Form1::deliver(panel::Event event) {
    carryOut(session_.deliver(event));
}

void Form1::beat() {
    carryOut(session_.beat());
    // Drawn before the beat returns: one wake-up of the program per beat.
    UpdateWindow(window_.get());
}

void Form1::carryOut(const panel::Frame& frame) {
    invalidate(frame.boxes);
    if (frame.heartbeat) {
        heartbeat_.start();
    } else {
        heartbeat_.stop();
    }
    if (frame.focus) {
        SetFocus(button(*frame.focus));
    }
    if (frame.newLook) {
        accessibility_.announceLook(window_.get());
    }
}

void Form1::invalidate(const panel::BoxList& boxes) {
    if (boxes.empty()) {
        return;
    }
    // One request for all the boxes: under Wine each request is a round trip
    // to the window system, which wakes the program. The region is their
    // union, so exactly what box by box would have invalidated.
    Region region;
    for (const panel::Rect& box : boxes) {
        const RECT device = toRect(panel::deviceBox(box, scale_));
        region.add(device);
    }
    InvalidateRgn(window_.get(), region.handle(), FALSE);
}

void Form1::applyDpi(UINT dpi) {
    dpi_ = dpi;
    scale_ = scaleOf(dpi);

    // The buttons' font: the system's message font at the window's DPI. The
    // one it replaces goes once the buttons have let go of it.
    const LOGFONTW logical = DpiApi::instance().messageFont(dpi);
    FontHandle font(CreateFontIndirectW(&logical));
    if (!font) {
        throw std::runtime_error("cannot create the buttons' font");
    }
    for (HWND b : {command1_, command2_}) {
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    }
    font_ = std::move(font);
    painter_.prepare(scale_);
    icons_.apply(window_.get(), instance_, dpi);

    for (panel::ElementId id : {Command1, Command2}) {
        const RECT b = deviceRect(id, scale_);
        SetWindowPos(button(id), nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    fitClientArea();
    InvalidateRect(window_.get(), nullptr, FALSE);
    for (HWND b : {command1_, command2_}) {
        InvalidateRect(b, nullptr, TRUE);
    }
}

void Form1::fitClientArea() {
    resizing_ = true;
    const panel::Size client = panel::clientSize(scale_);
    RECT wanted = DpiApi::instance().windowRectFor({0, 0, client.width, client.height}, windowStyle,
                                                   windowExStyle, dpi_);
    SetWindowPos(window_.get(), nullptr, 0, 0, wanted.right - wanted.left,
                 wanted.bottom - wanted.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // The frame the system drew may differ from the one it described (until
    // the frame follows a new DPI, or under another window manager): the
    // client area is what must come out right.
    RECT inside;
    GetClientRect(window_.get(), &inside);
    const int dx = client.width - inside.right;
    const int dy = client.height - inside.bottom;
    if (dx != 0 || dy != 0) {
        SetWindowPos(window_.get(), nullptr, 0, 0, wanted.right - wanted.left + dx,
                     wanted.bottom - wanted.top + dy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    resizing_ = false;
}

void Form1::keepClientArea() {
    // The window has no sizing border and no maximise box, but a size can
    // still come from outside: under Wine a window manager's late answer to
    // an earlier resize (two quick changes of DPI, as when the window is
    // dragged to and fro across two monitors) sets the size of the first.
    if (resizing_ || command1_ == nullptr || IsIconic(window_.get())) {
        return;
    }
    const panel::Size client = panel::clientSize(scale_);
    RECT inside;
    GetClientRect(window_.get(), &inside);
    if (inside.right != client.width || inside.bottom != client.height) {
        fitClientArea();
    }
}

void Form1::paint() {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window_.get(), &ps);
    RECT client;
    GetClientRect(window_.get(), &client);
    HDC back = buffer_.prepare(client.right, client.bottom);
    painter_.paint(back, session_.panel(), ps.rcPaint);
    BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, back, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    EndPaint(window_.get(), &ps);
}
