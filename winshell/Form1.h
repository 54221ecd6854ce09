#pragma once

#include "AccessKeys.h"
#include "BackBuffer.h"
#include "Heartbeat.h"
#include "PanelAccessibility.h"
#include "PanelPainter.h"
#include "UniqueHandle.h"
#include "WindowIcons.h"
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Panel.h"
#include "panel/Session.h"

#include <windows.h>

#include <exception>

// The program's one window: the instrument's front with the panel's shapes
// over it, the Start and Stop buttons, and the heartbeat that animates the
// panel while it runs. The panel's session changes the state and says what
// to show; this window only turns messages into its events and its answers
// into invalidated boxes, the heartbeat and the focus.
class Form1 {
  public:
    explicit Form1(HINSTANCE instance);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    HWND handle() const { return window_.get(); }
    Heartbeat& heartbeat() { return heartbeat_; }
    const panel::Panel& panel() const { return session_.panel(); }
    const AccessKeys& accessKeys() const { return accessKeys_; }
    // What went wrong while the window handled a message, if anything: the
    // window then asked the message loop to end.
    std::exception_ptr failure() const { return failure_; }

    void show(int showCommand);

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Watches a button's messages (its subclass procedure; `form` is this).
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR form);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void fail(std::exception_ptr failure);

    void createButtons(HINSTANCE instance);
    HWND button(panel::ElementId id) const;

    // Runs the handler wired to the event, then shows what it changed.
    void deliver(panel::Event event);
    // One beat of the heartbeat: the ticks that are due, then one redraw.
    void beat();
    // Does what the session answered: invalidates, the heartbeat, the focus.
    void carryOut(const panel::Frame& frame);
    // Asks for the logical boxes to be drawn again, in one request.
    void invalidate(const panel::BoxList& boxes);

    void onCommand(int id, int code);
    void onButtonFocus(HWND focused);
    int defaultButtonId() const;
    void onActivate(bool active);

    // Sizes, places and redraws everything for a DPI.
    void applyDpi(UINT dpi);
    // Gives the window the client area of its DPI, wherever its frame is.
    void fitClientArea();
    // Puts the client area back after something else changed its size.
    void keepClientArea();
    void paint();

    HINSTANCE instance_ = nullptr;
    // The buttons are the window's children, which go with it.
    WindowHandle window_;
    HWND command1_ = nullptr;
    HWND command2_ = nullptr;
    // The button that last held the focus, given it back on activation.
    HWND lastFocus_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    double scale_ = 1;
    // The buttons' and the labels' font, for the DPI.
    FontHandle font_;
    // Set while the window sizes itself, whose own size changes are meant.
    bool resizing_ = false;

    panel::Session session_;
    Heartbeat heartbeat_;
    PanelPainter painter_;
    BackBuffer buffer_;
    PanelAccessibility accessibility_;
    AccessKeys accessKeys_;
    WindowIcons icons_;
    std::exception_ptr failure_;
};
