#include "WindowIcons.h"

#include "DpiApi.h"
#include "resource.h"

#include <utility>

namespace {

IconHandle loadIcon(HINSTANCE instance, int widthMetric, int heightMetric, UINT dpi) {
    const DpiApi& api = DpiApi::instance();
    return IconHandle(static_cast<HICON>(LoadImageW(
        instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, api.systemMetric(widthMetric, dpi),
        api.systemMetric(heightMetric, dpi), LR_DEFAULTCOLOR)));
}

} // namespace

void WindowIcons::apply(HWND window, HINSTANCE instance, UINT dpi) {
    // Without an icon of its own the window keeps its class's, which is
    // drawn for the system's DPI: less sharp, but there.
    IconHandle small = loadIcon(instance, SM_CXSMICON, SM_CYSMICON, dpi);
    IconHandle big = loadIcon(instance, SM_CXICON, SM_CYICON, dpi);
    if (small) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
        small_ = std::move(small);
    }
    if (big) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
        big_ = std::move(big);
    }
}
