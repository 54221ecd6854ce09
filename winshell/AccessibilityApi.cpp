/*
 * Loads the system's accessibility, string and COM libraries at run time and keeps pointers to the
 * functions wanted from them. The first call of instance() does all the loading, and a missing
 * library or function just leaves null pointers behind. complete() then decides whether callers
 * get the object at all, while hasNotifications() covers the optional group and must be true
 * before that group is called.
 */
#include "AccessibilityApi.h"

namespace {

// From the system folder only, never a copy beside the program.
HMODULE loadSystemLibrary(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    // On success the length leaves out the ending null. A 19-character folder, the backslash and
    // "oleacc.dll" make 30, and >= keeps one more place for the null.
    if (length == 0 || length + 1 + lstrlenW(name) >= MAX_PATH) {
        return nullptr;
    }
    path[length] = L'\\';
    lstrcpyW(path + length + 1, name);
    return LoadLibraryW(path);
}

template <typename Fn> Fn lookUp(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    // The cast from the generic procedure type is how GetProcAddress is used.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

const AccessibilityApi* AccessibilityApi::instance() {
    static const AccessibilityApi api;
    // The object is built once, so a failed lookup is not tried again: later calls return null
    // too.
    return api.complete() ? &api : nullptr;
}

AccessibilityApi::AccessibilityApi() {
    // The library handles are never freed, which keeps the function pointers valid until the
    // process ends.
    HMODULE oleacc = loadSystemLibrary(L"oleacc.dll");
    HMODULE oleaut32 = loadSystemLibrary(L"oleaut32.dll");
    HMODULE ole32 = loadSystemLibrary(L"ole32.dll");
    createStdAccessibleObject =
        lookUp<CreateStdAccessibleObjectFn>(oleacc, "CreateStdAccessibleObject");
    lresultFromObject = lookUp<LresultFromObjectFn>(oleacc, "LresultFromObject");
    sysAllocString = lookUp<SysAllocStringFn>(oleaut32, "SysAllocString");
    coInitializeEx = lookUp<CoInitializeExFn>(ole32, "CoInitializeEx");
    coUninitialize = lookUp<CoUninitializeFn>(ole32, "CoUninitialize");
    HMODULE automation = loadSystemLibrary(L"uiautomationcore.dll");
    uiaHostProviderFromHwnd =
        lookUp<UiaHostProviderFromHwndFn>(automation, "UiaHostProviderFromHwnd");
    uiaClientsAreListening = lookUp<UiaClientsAreListeningFn>(automation, "UiaClientsAreListening");
    uiaRaiseNotificationEvent =
        lookUp<UiaRaiseNotificationEventFn>(automation, "UiaRaiseNotificationEvent");
    sysFreeString = lookUp<SysFreeStringFn>(oleaut32, "SysFreeString");
}

bool AccessibilityApi::complete() const {
    return createStdAccessibleObject != nullptr && lresultFromObject != nullptr &&
           sysAllocString != nullptr && coInitializeEx != nullptr && coUninitialize != nullptr;
}

bool AccessibilityApi::hasNotifications() const {
    return uiaHostProviderFromHwnd != nullptr && uiaClientsAreListening != nullptr &&
           uiaRaiseNotificationEvent != nullptr && sysFreeString != nullptr;
}
