#include "LookNotification.h"

#include "AccessibilityApi.h"
#include "WideText.h"

bool LookNotification::raise(HWND window, std::string_view words) {
    const AccessibilityApi* api = AccessibilityApi::instance();
    if (api == nullptr || !api->hasNotifications() || !api->uiaClientsAreListening()) {
        return false;
    }
    IUnknown* provider = nullptr;
    if (FAILED(api->uiaHostProviderFromHwnd(window, &provider)) || provider == nullptr) {
        return false;
    }
    const std::wstring text = widen(words);
    BSTR display = api->sysAllocString(text.c_str());
    // One activity: of several looks pending, the reader says the newest.
    BSTR activity = api->sysAllocString(L"ZentaphylFront.look");
    // Completed actions, said when the reader is free: after the button
    // that took the focus, not cutting it short.
    const bool raised = display != nullptr && activity != nullptr &&
                        SUCCEEDED(api->uiaRaiseNotificationEvent(
                            provider, AccessibilityApi::NotificationKindActionCompleted,
                            AccessibilityApi::NotificationProcessingMostRecent, display, activity));
    api->sysFreeString(activity);
    api->sysFreeString(display);
    provider->Release();
    return raised;
}
