#pragma once

// The window read as a screen reader reads it, through the system's
// accessibility interfaces: from inside the program's process
// (PanelAccessibleTest) and from another one (read_panel).

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace accessible {

// A description change event as a WinEvent hook receives it.
struct DescriptionChange {
    HWND window;
    LONG object;
    LONG child;
};

// Every description change the hook has seen since the caller last cleared
// it; onDescriptionChange is the hook's callback.
inline std::vector<DescriptionChange> descriptionChanges;

inline void CALLBACK onDescriptionChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                         DWORD, DWORD) {
    descriptionChanges.push_back({window, object, child});
}

// An element of an object by its child id; CHILDID_SELF is the object itself.
inline VARIANT childId(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text property of an element (&IAccessible::get_accName and the like),
// or "(none)" when it has none.
inline std::wstring textOf(IAccessible* object, const VARIANT& child,
                           HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    const HRESULT result = (object->*get)(child, &text);
    std::wstring value = result == S_OK && text != nullptr ? std::wstring(text) : L"(none)";
    SysFreeString(text);
    return value;
}

} // namespace accessible
