#include "PanelAccessibility.h"

#include "AccessibilityApi.h"
#include "LookNotification.h"
#include "PanelAccessible.h"
#include "panel/SpokenLook.h"

PanelAccessibility::PanelAccessibility(const panel::Panel& panel) : panel_(panel) {}

PanelAccessibility::~PanelAccessibility() {
    detach();
}

std::optional<LRESULT> PanelAccessibility::answer(HWND window, WPARAM flags, LPARAM objectId) {
    // The object id comes as a 32-bit value in the wider parameter.
    if (static_cast<LONG>(static_cast<DWORD>(objectId)) != OBJID_CLIENT) {
        return std::nullopt;
    }
    const AccessibilityApi* api = AccessibilityApi::instance();
    if (api == nullptr) {
        return std::nullopt;
    }
    if (object_ == nullptr) {
        // The object goes to its clients through COM, on this thread.
        const HRESULT com = api->coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        startedCom_ = com == S_OK || com == S_FALSE;
        object_ = PanelAccessible::create(window, panel_);
        if (object_ == nullptr) {
            return std::nullopt;
        }
    }
    return api->lresultFromObject(__uuidof(IAccessible), flags, object_);
}

void PanelAccessibility::announceLook(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT,
                   PanelAccessible::panelChild);
    // A screen reader speaks only the focused element's changes; readers
    // that use UI Automation hear the new look as a notification. Only once
    // something has read the window, which loads the libraries.
    if (object_ != nullptr) {
        LookNotification::raise(window, panel::describe(panel::lookOf(panel_)));
    }
}

void PanelAccessibility::detach() {
    if (object_ != nullptr) {
        object_->disconnect();
        object_->Release();
        object_ = nullptr;
    }
    if (startedCom_) {
        AccessibilityApi::instance()->coUninitialize();
        startedCom_ = false;
    }
}
