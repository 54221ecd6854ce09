// The real program read from another process, as a screen reader reads it
// through the system's accessibility interfaces: starts the program, reads
// the panel (the first child of the window's client object), clicks Start
// and Stop through their buttons and sees one description change event for
// each and none for the lamps' steps, then closes the window, which must end
// the program with status 0.
// Usage: read_panel.exe PROGRAM.exe
#include "AccessibleReading.h"
#include "Identity.h"
#include "WideText.h"
#include "panel/SpokenLook.h"
#include "resource.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using namespace accessible;

[[noreturn]] void fail(const std::wstring& message) {
    std::fwprintf(stdout, L"FAIL: %ls\n", message.c_str());
    std::fflush(stdout);
    ExitProcess(1);
}

// Handles the messages that come within a time, the hook's events among them.
void pumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
}

struct Found {
    DWORD process;
    std::wstring caption;
    HWND window;
};

BOOL CALLBACK findWindowOf(HWND window, LPARAM context) {
    auto* found = reinterpret_cast<Found*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (process == found->process && IsWindowVisible(window) && caption == found->caption) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// A path as the program's command line names it; Wine's Z: drive is the
// root of the host's file system.
std::wstring windowsPath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') {
        for (wchar_t& c : path) {
            c = c == L'/' ? L'\\' : c;
        }
        path = L"Z:" + path;
    }
    return path;
}

void expectOneChange(HWND window, const wchar_t* after) {
    for (int i = 0; i < 50 && descriptionChanges.empty(); ++i) {
        pumpFor(100);
    }
    if (descriptionChanges.size() != 1 || descriptionChanges[0].window != window ||
        descriptionChanges[0].object != OBJID_CLIENT || descriptionChanges[0].child != 1) {
        fail(std::wstring(L"after ") + after + L" " + std::to_wstring(descriptionChanges.size()) +
             L" description changes of the panel came, not one");
    }
    // The lamps' steps go on: a second of them says nothing.
    pumpFor(1000);
    if (descriptionChanges.size() != 1) {
        fail(std::wstring(L"after ") + after + L" the panel went on announcing (" +
             std::to_wstring(descriptionChanges.size()) + L" changes)");
    }
    descriptionChanges.clear();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: read_panel PROGRAM.exe\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    std::wstring command = L"\"" + windowsPath(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
        fail(L"cannot start " + command);
    }
    Found found{program.dwProcessId, widen(identity::windowCaption), nullptr};
    for (int i = 0; i < 200 && found.window == nullptr; ++i) {
        Sleep(50);
        EnumWindows(&findWindowOf, reinterpret_cast<LPARAM>(&found));
    }
    const HWND window = found.window;
    if (window == nullptr) {
        fail(L"the program's window did not appear");
    }

    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                        &onDescriptionChange, program.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        fail(L"cannot listen to the program's events");
    }

    IAccessible* client = nullptr;
    if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&client)) != S_OK ||
        client == nullptr) {
        fail(L"no client object from the program's window");
    }
    long count = 0;
    if (client->get_accChildCount(&count) != S_OK || count != 3) {
        fail(L"the client object has " + std::to_wstring(count) + L" children, not 3");
    }
    const std::wstring name = textOf(client, childId(1), &IAccessible::get_accName);
    if (name != widen(panel::accessibleName)) {
        fail(L"its first child is called " + name);
    }
    const struct {
        int button;
        const wchar_t* what;
        panel::Look look;
    } steps[] = {{0, L"opening", panel::Look::Idle},
                 {IDC_COMMAND1, L"Start", panel::Look::Running},
                 {IDC_COMMAND2, L"Stop", panel::Look::Idle}};
    for (const auto& step : steps) {
        if (step.button != 0) {
            descriptionChanges.clear();
            PostMessageW(GetDlgItem(window, step.button), BM_CLICK, 0, 0);
            expectOneChange(window, step.what);
        }
        const std::wstring said = textOf(client, childId(1), &IAccessible::get_accDescription);
        const std::wstring expected = widen(panel::describe(step.look));
        if (said != expected) {
            fail(std::wstring(L"after ") + step.what + L" the panel says " + said);
        }
        std::fwprintf(stdout, L"ok: after %ls the panel says \"%ls\"\n", step.what, said.c_str());
    }
    client->Release();
    UnhookWinEvent(hook);

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(program.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(program.hProcess, 1);
        fail(L"the program did not end after its window was closed");
    }
    DWORD status = 1;
    GetExitCodeProcess(program.hProcess, &status);
    if (status != 0) {
        fail(L"the program ended with status " + std::to_wstring(status));
    }
    std::fwprintf(stdout, L"all checks passed\n");
    return 0;
}
