#pragma once

#include <windows.h>

#include <oleacc.h>

// The functions of the system's accessibility, string and object libraries
// that the window's accessible object needs, looked up the first time an
// assistive program asks for it: the program imports none of these DLLs and
// loads them only when something reads the window that way.
class AccessibilityApi {
  public:
    // The loaded functions, or null when a library or one of its functions is
    // missing (the window then answers as a plain window does).
    static const AccessibilityApi* instance();

    using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);
    using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);
    using CoUninitializeFn = void(WINAPI*)();

    CreateStdAccessibleObjectFn createStdAccessibleObject = nullptr;
    LresultFromObjectFn lresultFromObject = nullptr;
    SysAllocStringFn sysAllocString = nullptr;
    CoInitializeExFn coInitializeEx = nullptr;
    CoUninitializeFn coUninitialize = nullptr;

  private:
    AccessibilityApi();
    bool complete() const;
};
