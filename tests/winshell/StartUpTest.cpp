// A program that cannot open its window says why and ends with status 1.
// The failures are made in-process: a hook of the window system refuses to
// create a window of a given class, as a system out of resources would.
#include "StartUp.h"
#include "Identity.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// Refuses every window of one class while it is installed, and ends any
// message box that opens meanwhile, keeping its text (and any window of the
// program's that opens after all).
class RefusedWindows {
  public:
    explicit RefusedWindows(const wchar_t* className) {
        refused_ = className;
        shownText_.clear();
        hook_ = SetWindowsHookExW(WH_CBT, &RefusedWindows::hook, nullptr, GetCurrentThreadId());
    }
    ~RefusedWindows() { UnhookWindowsHookEx(hook_); }
    RefusedWindows(const RefusedWindows&) = delete;
    RefusedWindows& operator=(const RefusedWindows&) = delete;

    bool installed() const { return hook_ != nullptr; }
    static const std::wstring& shownText() { return shownText_; }

  private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
            const wchar_t* name = create->lpcs->lpszClass;
            if (!IS_INTRESOURCE(name)) {
                // The common controls' classes go by a versioned name
                // ("6.0.2600.2982!Button") under the program's manifest.
                const wchar_t* versioned = wcschr(name, L'!');
                if (lstrcmpiW(versioned != nullptr ? versioned + 1 : name, refused_) == 0) {
                    return 1;
                }
            }
        }
        if (code == HCBT_ACTIVATE) {
            const HWND box = reinterpret_cast<HWND>(wParam);
            wchar_t className[256];
            GetClassNameW(box, className, 256);
            if (lstrcmpW(className, identity::windowClass) == 0) {
                // Not refused after all: closed, so that the test ends.
                PostMessageW(box, WM_CLOSE, 0, 0);
            }
            if (lstrcmpW(className, L"#32770") == 0) {
                // The message box's text is its static control 0xFFFF.
                wchar_t text[512] = L"";
                GetDlgItemTextW(box, 0xFFFF, text, 512);
                shownText_ = text;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline const wchar_t* refused_ = L"";
    static inline std::wstring shownText_;
    HHOOK hook_ = nullptr;
};

int windowsOfTheProgram() {
    int count = 0;
    for (HWND w = FindWindowW(identity::windowClass, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, identity::windowClass, nullptr)) {
        ++count;
    }
    return count;
}

// Each window the start needs, refused in turn: the reason reaches the
// report, the status is 1, and nothing of the window is left behind to
// receive messages (the message box runs a loop of its own).
TEST(StartUp, AWindowThatCannotBeCreatedEndsWithItsReasonAndStatusOne) {
    const struct {
        const wchar_t* refused;
        const wchar_t* reason;
    } cases[] = {
        {identity::windowClass, L"ZentaphylFront has to stop.\n\nCannot create the window."},
        {L"BUTTON", L"ZentaphylFront has to stop.\n\nCannot create a button."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refused);
        RefusedWindows refusal(c.refused);
        ASSERT_TRUE(refusal.installed());
        std::wstring reported;
        int reports = 0;
        const int status = StartUp::run(
            GetModuleHandleW(nullptr), SW_SHOWNORMAL, [&](const std::wstring& message) {
                reported = message;
                ++reports;
                // Nothing left asks the loop to end.
                MSG quit;
                EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
            });
        EXPECT_EQ(status, 1);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(reported, c.reason);
        EXPECT_EQ(windowsOfTheProgram(), 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
}

// The reason as the user sees it: in a message box that stays until it is
// answered.
TEST(StartUp, TheReasonIsShownInAMessageBox) {
    RefusedWindows refusal(identity::windowClass);
    ASSERT_TRUE(refusal.installed());
    EXPECT_EQ(StartUp::run(GetModuleHandleW(nullptr), SW_SHOWNORMAL), 1);
    EXPECT_EQ(RefusedWindows::shownText(),
              L"ZentaphylFront has to stop.\n\nCannot create the window.");
}

// Takes every GDI handle the process may have while it holds them, as a
// program that has used up its share of the system's drawing objects does.
class HeldDrawingObjects {
  public:
    ~HeldDrawingObjects() { release(); }

    // False if the system never ran out.
    bool hold() {
        while (held_.size() < 1'000'000) {
            HRGN region = CreateRectRgn(0, 0, 1, 1);
            if (region == nullptr) {
                return true;
            }
            held_.push_back(region);
        }
        return false;
    }

    void release() {
        for (HRGN region : held_) {
            DeleteObject(region);
        }
        held_.clear();
    }

  private:
    std::vector<HRGN> held_;
};

// Runs the program's window until its drawing surfaces cannot be made: once
// it is up, the hook takes every drawing object and moves the window to
// another DPI, where it needs a new photograph. The message box that then
// opens is answered only by a timer of its own, as a person answers it a
// moment after reading it.
class FailureWhileRunning {
  public:
    FailureWhileRunning() {
        self_ = this;
        hook_ =
            SetWindowsHookExW(WH_CBT, &FailureWhileRunning::hook, nullptr, GetCurrentThreadId());
    }
    ~FailureWhileRunning() { UnhookWindowsHookEx(hook_); }
    FailureWhileRunning(const FailureWhileRunning&) = delete;
    FailureWhileRunning& operator=(const FailureWhileRunning&) = delete;

    bool installed() const { return hook_ != nullptr; }
    // Whether the window got as far as running before the failure.
    bool ranOutOfObjects() const { return ranOut_; }
    // The text of the box, read when it was answered; empty if it closed
    // before.
    const std::wstring& answeredText() const { return answeredText_; }

    // Before the box opens: the drawing objects are given back, or the box
    // itself could not be drawn.
    void releaseObjects() { objects_.release(); }

  private:
    static constexpr UINT_PTR answerTimer = 1;

    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE) {
            const HWND window = reinterpret_cast<HWND>(wParam);
            wchar_t className[32];
            GetClassNameW(window, className, 32);
            if (lstrcmpW(className, L"ZentaphylFrontForm1") == 0 && !self_->ranOut_) {
                self_->ranOut_ = self_->objects_.hold();
                GetWindowRect(window, &self_->frame_);
                PostMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                             reinterpret_cast<LPARAM>(&self_->frame_));
            }
            if (lstrcmpW(className, L"#32770") == 0) {
                SetTimer(window, answerTimer, 50, &FailureWhileRunning::answer);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK answer(HWND box, UINT, UINT_PTR timer, DWORD) {
        KillTimer(box, timer);
        wchar_t text[512] = L"";
        GetDlgItemTextW(box, 0xFFFF, text, 512);
        self_->answeredText_ = text;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }

    static inline FailureWhileRunning* self_ = nullptr;
    HHOOK hook_ = nullptr;
    HeldDrawingObjects objects_;
    bool ranOut_ = false;
    RECT frame_{};
    std::wstring answeredText_;
};

// A failure while the window runs ends its message loop, and the window's
// closing asks for the end as well; neither request may end the message box
// that tells the user why: it stays until it is answered.
TEST(StartUp, AFailureWhileRunningIsShownUntilTheBoxIsAnswered) {
    FailureWhileRunning failure;
    ASSERT_TRUE(failure.installed());
    const int status =
        StartUp::run(GetModuleHandleW(nullptr), SW_SHOWNORMAL, [&](const std::wstring& message) {
            failure.releaseObjects();
            StartUp::showMessageBox(message);
        });
    ASSERT_TRUE(failure.ranOutOfObjects()) << "the system never ran out of drawing objects";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(windowsOfTheProgram(), 0);
    ASSERT_NE(failure.answeredText(), L"") << "the message box closed before it was answered";
    EXPECT_EQ(failure.answeredText().rfind(L"ZentaphylFront has to stop.\n\nCannot make a", 0), 0u)
        << "the box said: " << testing::PrintToString(failure.answeredText());
    // A request to end that the box left behind must not reach the next test.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

} // namespace
