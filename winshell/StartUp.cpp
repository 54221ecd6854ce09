#include "StartUp.h"

#include "Form1.h"
#include "Identity.h"
#include "MessageLoop.h"
#include "WideText.h"

#include <exception>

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
