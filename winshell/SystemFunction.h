#pragma once

#include <windows.h>

// A function of one of Windows' own DLLs that not every Windows version has
// (per-monitor DPI from Windows 10, UI Automation's notifications from 1709,
// winmm's timer resolution only where a plain timer is all there is), looked
// up when first needed, or nullptr where the DLL or the function is missing.
// The DLL comes from the system folder only, never a copy beside the
// program; one the program links already is the same module. It stays
// loaded for the program's life, as the functions looked up in it do.
template <typename Fn> Fn systemFunction(const wchar_t* library, const char* name);

HMODULE loadSystemLibrary(const wchar_t* library);

template <typename Fn> Fn systemFunction(const wchar_t* library, const char* name) {
    const HMODULE module = loadSystemLibrary(library);
    if (module == nullptr) {
        return nullptr;
    }
    // The cast from the generic procedure type is how GetProcAddress is used.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
