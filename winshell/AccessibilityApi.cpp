/*
 * Looks up the system functions by name at run time and keeps them as plain pointers. The
 * constructor fills them all once, then instance() hands the object out only if the required ones
 * were found.
 */
#include "AccessibilityApi.h"

#include "SystemFunction.h"

const AccessibilityApi* AccessibilityApi::instance() {
    // Built on the first call and kept, so a failed lookup is not tried again while the program
    // runs.
    static const AccessibilityApi api;
    return api.complete() ? &api : nullptr;
}

AccessibilityApi::AccessibilityApi() {
    const wchar_t* const oleacc = L"oleacc.dll";
    const wchar_t* const oleaut32 = L"oleaut32.dll";
    const wchar_t* const ole32 = L"ole32.dll";
    const wchar_t* const automation = L"uiautomationcore.dll";
    createStdAccessibleObject =
        systemFunction<CreateStdAccessibleObjectFn>(oleacc, "CreateStdAccessibleObject");
    lresultFromObject = systemFunction<LresultFromObjectFn>(oleacc, "LresultFromObject");
    sysAllocString = systemFunction<SysAllocStringFn>(oleaut32, "SysAllocString");
    coInitializeEx = systemFunction<CoInitializeExFn>(ole32, "CoInitializeEx");
    coUninitialize = systemFunction<CoUninitializeFn>(ole32, "CoUninitialize");
    uiaHostProviderFromHwnd =
        systemFunction<UiaHostProviderFromHwndFn>(automation, "UiaHostProviderFromHwnd");
    uiaClientsAreListening =
        systemFunction<UiaClientsAreListeningFn>(automation, "UiaClientsAreListening");
    uiaRaiseNotificationEvent =
        systemFunction<UiaRaiseNotificationEventFn>(automation, "UiaRaiseNotificationEvent");
    sysFreeString = systemFunction<SysFreeStringFn>(oleaut32, "SysFreeString");
}

bool AccessibilityApi::complete() const {
    return createStdAccessibleObject != nullptr && lresultFromObject != nullptr &&
           sysAllocString != nullptr && coInitializeEx != nullptr && coUninitialize != nullptr;
}

// These four are not part of complete(), so without them the accessible object still works.
// Callers must check here before using any of them, since instance() may return an object where
// they are null.
bool AccessibilityApi::hasNotifications() const {
    return uiaHostProviderFromHwnd != nullptr && uiaClientsAreListening != nullptr &&
           uiaRaiseNotificationEvent != nullptr && sysFreeString != nullptr;
}
