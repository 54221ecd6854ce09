#pragma once

#include "panel/Panel.h"

#include <windows.h>

#include <optional>

class PanelAccessible;

// What the window tells assistive programs about the panel: it answers their
// request for the window's client object with one that holds the panel
// (PanelAccessible), made the first time one asks, and tells them when the
// window's session says the panel's look changed (on Start and Stop, never
// on a lamp's step).
class PanelAccessibility {
  public:
    explicit PanelAccessibility(const panel::Panel& panel);
    ~PanelAccessibility();
    PanelAccessibility(const PanelAccessibility&) = delete;
    PanelAccessibility& operator=(const PanelAccessibility&) = delete;

    // The answer to WM_GETOBJECT for the client object; none for any other
    // object, or when the system's accessibility library is missing, which
    // the window's default handling then answers.
    std::optional<LRESULT> answer(HWND window, WPARAM flags, LPARAM objectId);

    // Announces the panel's new look: its description changed.
    void announceLook(HWND window);

    // The window is being destroyed.
    void detach();

  private:
    const panel::Panel& panel_;
    PanelAccessible* object_ = nullptr;
    bool startedCom_ = false;
};
