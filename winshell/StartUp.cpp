#include "StartUp.h"

#include "Form1.h"
#include "Identity.h"
#include "MessageLoop.h"
#include "UniqueHandle.h"
#include "WideText.h"

#include <exception>

void StartUp::tell(const std::wstring& message) {
    writeTrace(message);
    showMessageBox(message);
}

std::wstring StartUp::traceLine(const std::wstring& message) {
    std::wstring line;
    for (const wchar_t c : message) {
        if (c != L'\n') {
            line += c;
        } else if (!line.empty() && line.back() != L' ') {
            line += L' ';
        }
    }
    return line;
}

void StartUp::writeTrace(const std::wstring& message) {
    const std::wstring line = traceLine(message);
    OutputDebugStringW((line + L"\n").c_str());

    // A program of the window subsystem has a standard error when the one
    // who started it handed one on (a redirection, a pipe); else it writes to
    // the console of the command line it was started from, if any.
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    KernelHandle opened;
    if ((error == nullptr || error == INVALID_HANDLE_VALUE) &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        error = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
        if (error != INVALID_HANDLE_VALUE) {
            opened.reset(error);
        }
    }
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        DWORD mode = 0;
        DWORD written = 0;
        if (GetConsoleMode(error, &mode)) {
            const std::wstring text = line + L"\r\n";
            WriteConsoleW(error, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
        } else {
            const std::string text = narrow(line) + "\r\n";
            WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        }
    }
}

void StartUp::showMessageBox(const std::wstring& message) {
    const std::wstring title = widen(identity::productName);
    MessageBoxW(nullptr, message.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

std::wstring StartUp::message(const char* reason) {
    std::wstring said = widen(reason);
    if (said.empty()) {
        said = L"an unknown error";
    }
    if (said.front() >= L'a' && said.front() <= L'z') {
        said.front() = static_cast<wchar_t>(said.front() - L'a' + L'A');
    }
    return widen(identity::productName) + L" has to stop.\n\n" + said + L".";
}

int StartUp::run(HINSTANCE instance, int showCommand, const Report& report) {
    std::wstring said;
    try {
        Form1 form(instance);
        form.show(showCommand);
        return MessageLoop::run(form);
    } catch (const std::exception& failure) {
        said = message(failure.what());
    } catch (...) {
        said = message("");
    }
    // The window is gone by now. Its closing asked the loop to end; that
    // request would end the message box's own loop at once.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    report(said);
    return 1;
}
