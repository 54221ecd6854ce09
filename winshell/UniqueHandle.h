#pragma once

#include <windows.h>

#include <utility>

// Sole owner of one handle of the system's: released when the owner goes or
// takes another, by Release (a function object taking the handle). Moves,
// never copies.
template <typename Handle, typename Release> class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Gives the handle up without releasing it.
    Handle release() { return std::exchange(handle_, nullptr); }

    // Releases the handle held, if any, and holds `handle` instead.
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr && handle_ != handle) {
            Release{}(handle_);
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = nullptr;
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

struct DeleteDcHandle {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
// The screen's drawing context of GetDC(nullptr).
struct ReleaseScreenDc {
    void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
struct DestroyWindowHandle {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct CloseKernelHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// A window; its owner lets go of it (release) when the system destroys it.
using WindowHandle = UniqueHandle<HWND, DestroyWindowHandle>;
using FontHandle = UniqueHandle<HFONT, DeleteGdiObject>;
using IconHandle = UniqueHandle<HICON, DestroyIconHandle>;
using BitmapHandle = UniqueHandle<HBITMAP, DeleteGdiObject>;
using RegionHandle = UniqueHandle<HRGN, DeleteGdiObject>;
using MemoryDcHandle = UniqueHandle<HDC, DeleteDcHandle>;
using ScreenDcHandle = UniqueHandle<HDC, ReleaseScreenDc>;
// A kernel object's handle (a waitable timer, a file); never
// INVALID_HANDLE_VALUE, which the functions that return it must be read for.
using KernelHandle = UniqueHandle<HANDLE, CloseKernelHandle>;
