// How often the window asks the window system to draw again: once per event
// or beat, for exactly the boxes the panel's session names. Under Wine each
// request is a round trip to the window system that wakes the program, so
// box-by-box requests cost a wake-up each.
#include "DpiApi.h"
#include "Form1.h"
#include "MessageLoop.h"
#include "WinGeometry.h"
#include "panel/Layout.h"
#include "panel/Session.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Counts the window's requests to draw again, by standing in for the
// system's functions in this program's import table, and gathers the area
// they asked for (then passes each request on). A function that is not
// among the imports is never called.
class RedrawRequests {
  public:
    RedrawRequests() {
        area_ = CreateRectRgn(0, 0, 0, 0);
        count_ = 0;
        patch("InvalidateRect", reinterpret_cast<void*>(&invalidateRect), &invalidateRect_);
        patch("InvalidateRgn", reinterpret_cast<void*>(&invalidateRgn), &invalidateRgn_);
        patch("RedrawWindow", reinterpret_cast<void*>(&redrawWindow), &redrawWindow_);
    }
    ~RedrawRequests() {
        for (std::size_t i = 0; i < patchedCount_; ++i) {
            write(patched_[i].slot, patched_[i].original);
        }
        DeleteObject(area_);
    }
    RedrawRequests(const RedrawRequests&) = delete;
    RedrawRequests& operator=(const RedrawRequests&) = delete;

    void reset() {
        count_ = 0;
        SetRectRgn(area_, 0, 0, 0, 0);
    }
    static int count() { return count_; }
    static HRGN area() { return area_; }

  private:
    struct Patched {
        void** slot;
        void* original;
    };

    template <typename Function> void patch(const char* name, void* replacement, Function* keep) {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        void* original = reinterpret_cast<void*>(GetProcAddress(user32, name));
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* d =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             d->Name != 0; ++d) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "user32.dll") != 0) {
                continue;
            }
            for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
                 t->u1.Function != 0; ++t) {
                auto** slot = reinterpret_cast<void**>(&t->u1.Function);
                if (*slot == original) {
                    *keep = reinterpret_cast<Function>(original);
                    patched_[patchedCount_++] = {slot, original};
                    write(slot, replacement);
                    return;
                }
            }
        }
    }

    static void write(void** slot, void* value) {
        DWORD was = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
        *slot = value;
        VirtualProtect(slot, sizeof *slot, was, &was);
    }

    static void addToArea(HWND window, HRGN region, const RECT* box) {
        HRGN part = region != nullptr ? CreateRectRgn(0, 0, 0, 0) : nullptr;
        if (region != nullptr) {
            CombineRgn(part, region, nullptr, RGN_COPY);
        } else if (box != nullptr) {
            part = CreateRectRgnIndirect(box);
        } else {
            RECT client;
            GetClientRect(window, &client);
            part = CreateRectRgnIndirect(&client);
        }
        CombineRgn(area_, area_, part, RGN_OR);
        DeleteObject(part);
    }

    static BOOL WINAPI invalidateRect(HWND window, const RECT* box, BOOL erase) {
        ++count_;
        addToArea(window, nullptr, box);
        return invalidateRect_(window, box, erase);
    }
    static BOOL WINAPI invalidateRgn(HWND window, HRGN region, BOOL erase) {
        ++count_;
        addToArea(window, region, nullptr);
        return invalidateRgn_(window, region, erase);
    }
    static BOOL WINAPI redrawWindow(HWND window, const RECT* box, HRGN region, UINT flags) {
        if (flags & RDW_INVALIDATE) {
            ++count_;
            addToArea(window, region, box);
        }
        return redrawWindow_(window, box, region, flags);
    }

    static inline int count_ = 0;
    static inline HRGN area_ = nullptr;
    static inline decltype(&InvalidateRect) invalidateRect_ = nullptr;
    static inline decltype(&InvalidateRgn) invalidateRgn_ = nullptr;
    static inline decltype(&RedrawWindow) redrawWindow_ = nullptr;
    Patched patched_[3]{};
    std::size_t patchedCount_ = 0;
};

std::string describe(HRGN region) {
    RECT bounds;
    const int kind = GetRgnBox(region, &bounds);
    if (kind == NULLREGION) {
        return "nothing";
    }
    return "a region within {" + std::to_string(bounds.left) + ", " + std::to_string(bounds.top) +
           ", " + std::to_string(bounds.right) + ", " + std::to_string(bounds.bottom) + "}";
}

// The device pixels of a frame's boxes at the window's scale.
HRGN regionOf(const panel::Frame& frame, double scale) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const panel::Rect& box : frame.boxes) {
        const RECT device = toRect(panel::deviceBox(box, scale));
        HRGN part = CreateRectRgnIndirect(&device);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

// Start, the first beats that change something (both rows' steps and the
// blinker's), then Stop: each asks once, for the boxes a twin of the
// window's session names.
TEST(RedrawRequests, EachEventAndBeatAsksOnceForExactlyItsBoxes) {
    Form1 form(GetModuleHandleW(nullptr));
    form.show(SW_SHOWNORMAL);
    const auto pump = [&] {
        while (MessageLoop::handleWaiting(form)) {
        }
    };
    pump();
    UpdateWindow(form.handle());
    const double scale = DpiApi::instance().forWindow(form.handle()) / 96.0;

    RedrawRequests requests;
    panel::Session twin;

    const auto expectOneRequestFor = [&](const panel::Frame& expected, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(RedrawRequests::count(), 1);
        HRGN wanted = regionOf(expected, scale);
        EXPECT_TRUE(EqualRgn(RedrawRequests::area(), wanted))
            << "asked for " << describe(RedrawRequests::area()) << ", expected "
            << describe(wanted);
        DeleteObject(wanted);
        requests.reset();
    };
    const auto click = [&](int id) {
        SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(form.handle(), id)));
    };

    click(IDC_COMMAND1);
    expectOneRequestFor(twin.deliver(panel::Event::Command1Click), "Start");
    pump();
    requests.reset();
    ASSERT_TRUE(form.heartbeat().isRunning());

    for (const char* beat : {"first beat", "second beat", "third beat", "fourth beat"}) {
        // The heartbeat's timer is waited for here, and handed on by hand as
        // the message loop hands it on. A beat whose ticks change nothing
        // asks for nothing, and so does a wake-up that came early and beat
        // not at all: the twin is beaten on to its next beat that changes
        // something, and the window's first request must be that beat's.
        panel::Frame expected = twin.beat();
        int beats = 1;
        while (expected.boxes.empty() && beats < 100) {
            expected = twin.beat();
            ++beats;
        }
        for (int wakeUp = 0; wakeUp < 10 * beats && RedrawRequests::count() == 0; ++wakeUp) {
            ASSERT_EQ(WaitForSingleObject(form.heartbeat().waitHandle(), 5000), WAIT_OBJECT_0)
                << "waited 5 s for the heartbeat's timer before the " << beat
                << " that changes something";
            form.heartbeat().signalled();
        }
        expectOneRequestFor(expected, beat);
        pump();
        requests.reset();
    }

    click(IDC_COMMAND2);
    expectOneRequestFor(twin.deliver(panel::Event::Command2Click), "Stop");
    DestroyWindow(form.handle());
    pump();
}

} // namespace
