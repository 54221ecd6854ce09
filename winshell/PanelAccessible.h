#pragma once

#include "panel/Panel.h"

#include <windows.h>

#include <oleacc.h>

// The window's client object as assistive programs read it: the system's own
// client object (the window's name, its two buttons, the focus, hit testing),
// with the instrument panel as its first child, a simple element over the
// photograph whose description says the look the panel shows. The buttons
// follow it as children 2 and 3.
class PanelAccessible final : public IAccessible {
  public:
    // The panel's child id, in calls and in change events.
    static constexpr LONG panelChild = 1;

    // Null when the system's client object cannot be made.
    static PanelAccessible* create(HWND window, const panel::Panel& panel);

    // The window is being destroyed: every later call fails, for clients that
    // still hold the object.
    void disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information; clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    PanelAccessible(HWND window, const panel::Panel& panel, IAccessible* system);
    ~PanelAccessible();

    bool isPanel(const VARIANT& child) const;
    // A child id of this object as the system's object numbers it, and back.
    static VARIANT toSystem(VARIANT child);
    // A text the panel does not have (value, help, shortcut, default
    // action): none for the panel, the system object's for the others.
    HRESULT textThePanelLacks(VARIANT child, BSTR* text,
                              HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*));
    static void fromSystem(VARIANT* child);
    // The photograph's place on the screen, in the window's device pixels.
    RECT panelOnScreen() const;
    HRESULT text(std::string_view words, BSTR* out) const;

    LONG references_ = 1;
    HWND window_;
    const panel::Panel* panel_;
    IAccessible* system_;
};
