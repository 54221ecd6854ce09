#include "WindowIcons.h"

#include "DpiApi.h"
#include "resource.h"

namespace {

HICON loadIcon(HINSTANCE instance, int widthMetric, int heightMetric, UINT dpi) {
    const DpiApi& api = DpiApi::instance();
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                                         api.systemMetric(widthMetric, dpi),
                                         api.systemMetric(heightMetric, dpi), LR_DEFAULTCOLOR));
}

void replace(HICON& kept, HICON loaded) {
    if (kept != nullptr) {
        DestroyIcon(kept);
    }
    kept = loaded;
}

} // namespace

WindowIcons::~WindowIcons() {
    replace(small_, nullptr);
    replace(big_, nullptr);
}

void WindowIcons::apply(HWND window, HINSTANCE instance, UINT dpi) {
    // Without an icon of its own the window keeps its class's, which is
    // drawn for the system's DPI: less sharp, but there.
    HICON small = loadIcon(instance, SM_CXSMICON, SM_CYSMICON, dpi);
    HICON big = loadIcon(instance, SM_CXICON, SM_CYICON, dpi);
    if (small != nullptr) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        replace(small_, small);
    }
    if (big != nullptr) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        replace(big_, big);
    }
}
