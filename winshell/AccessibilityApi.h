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

    // UI Automation's notification, from Windows 10 version 1709: null where
    // the system lacks it (older Windows, Wine 8), which the window needs
    // not. Its provider is used only as the COM object it is.
    enum NotificationKind { NotificationKindActionCompleted = 2 };
    enum NotificationProcessing { NotificationProcessingMostRecent = 3 };
    using UiaHostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IUnknown**);
    using UiaClientsAreListeningFn = BOOL(WINAPI*)();
    using UiaRaiseNotificationEventFn = HRESULT(WINAPI*)(IUnknown*, NotificationKind,
                                                         NotificationProcessing, BSTR, BSTR);
    using SysFreeStringFn = void(WINAPI*)(BSTR);

    UiaHostProviderFromHwndFn uiaHostProviderFromHwnd = nullptr;
    UiaClientsAreListeningFn uiaClientsAreListening = nullptr;
    UiaRaiseNotificationEventFn uiaRaiseNotificationEvent = nullptr;
    SysFreeStringFn sysFreeString = nullptr;

    bool hasNotifications() const;

  private:
    AccessibilityApi();
    bool complete() const;
};
