#include "WindowClass.h"

#include "Identity.h"
#include "resource.h"

#include <stdexcept>

namespace {

IconHandle classIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
    return IconHandle(static_cast<HICON>(LoadImageW(
        instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, GetSystemMetrics(widthMetric),
        GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR)));
}

} // namespace

void WindowClass::registerOnce(HINSTANCE instance, WNDPROC windowProc) {
    static const WindowClass registered(instance, windowProc);
}

WindowClass::WindowClass(HINSTANCE instance, WNDPROC windowProc)
    : instance_(instance), icon_(classIcon(instance, SM_CXICON, SM_CYICON)),
      smallIcon_(classIcon(instance, SM_CXSMICON, SM_CYSMICON)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hIcon = icon_.get();
    wc.hIconSm = smallIcon_.get();
    // Every pixel of the client area is painted by the window itself.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = identity::windowClass;
    if (RegisterClassExW(&wc) == 0) {
        throw std::runtime_error("cannot register the window class");
    }
}

WindowClass::~WindowClass() {
    // A window still open keeps the class, and with it the icons it shows.
    if (UnregisterClassW(identity::windowClass, instance_) == 0) {
        icon_.release();
        smallIcon_.release();
    }
}
