/*
 * Offers DPI-aware measurements through functions looked up once in user32.dll, each of which may
 * be null. The public methods try the newer function first and otherwise fall back to the system
 * DPI or scale the system's value from it, so callers need not know which Windows version they run
 * on.
 */
#include "DpiApi.h"

#include "SystemFunction.h"
#include "UniqueHandle.h"

const DpiApi& DpiApi::instance() {
    static const DpiApi api;
    return api;
}

DpiApi::DpiApi()
    : getDpiForWindow_(systemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow")),
      adjustWindowRectExForDpi_(
          systemFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi")),
      systemParametersInfoForDpi_(systemFunction<SystemParametersInfoForDpiFn>(
          L"user32.dll", "SystemParametersInfoForDpi")),
      getDpiForSystem_(systemFunction<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem")),
      getSystemMetricsForDpi_(
          systemFunction<GetSystemMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi")) {}

UINT DpiApi::systemDpi() const {
    const ScreenDcHandle screen(GetDC(nullptr));
    const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    // A DPI of zero would make the scaling divisions below meaningless, so the standard 96 stands
    // in.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT DpiApi::forWindow(HWND window) const {
    if (getDpiForWindow_ != nullptr) {
        // GetDpiForWindow returns 0 for an invalid window, which then gets the system DPI.
        const UINT dpi = getDpiForWindow_(window);
        if (dpi != 0) {
            return dpi;
        }
    }
    return systemDpi();
}

UINT DpiApi::forNewWindow() const {
    if (getDpiForSystem_ != nullptr) {
        return getDpiForSystem_();
    }
    return systemDpi();
}

RECT DpiApi::windowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) const {
    RECT r = client;
    if (adjustWindowRectExForDpi_ == nullptr ||
        !adjustWindowRectExForDpi_(&r, style, FALSE, exStyle, dpi)) {
        // Start again from the client rectangle, in case the failed call left r altered.
        r = client;
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    }
    return r;
}

LOGFONTW DpiApi::messageFont(UINT dpi) const {
    NONCLIENTMETRICSW metrics{};
    // Windows tells the structure's version by its size, so this must be set before either call.
    metrics.cbSize = sizeof(metrics);
    if (systemParametersInfoForDpi_ != nullptr &&
        systemParametersInfoForDpi_(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        return metrics.lfMessageFont;
    }
    // Older systems give the font at the system DPI.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // The height is negative when it means character height, and MulDiv keeps the sign: -12 at 96
    // DPI becomes -18 at 144.
    LOGFONTW font = metrics.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
    return font;
}

int DpiApi::systemMetric(int index, UINT dpi) const {
    if (getSystemMetricsForDpi_ != nullptr) {
        const int value = getSystemMetricsForDpi_(index, dpi);
        // Zero means the call failed, so the scaled metric below is used instead: 16 at 96 DPI
        // gives 24 at 144.
        if (value > 0) {
            return value;
        }
    }
    // Older systems give the metric at the system DPI.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}
