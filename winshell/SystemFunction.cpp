/*
 * Loads a DLL by its full system-folder path.
 */
#include "SystemFunction.h"

HMODULE loadSystemLibrary(const wchar_t* library) {
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    // The 1 is the backslash; >= keeps a place for the terminating null.
    if (length == 0 || length + 1 + lstrlenW(library) >= MAX_PATH) {
        return nullptr;
    }
    path[length] = L'\\';
    lstrcpyW(path + length + 1, library);
    return LoadLibraryW(path);
}
