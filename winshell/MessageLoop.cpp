#include "MessageLoop.h"

int MessageLoop::run(Form1& form) {
    for (;;) {
        // Waits for a message or, while the panel runs, the heartbeat's
        // timer; while it is idle for messages alone, so an idle program
        // never wakes by itself. When both are ready the timer comes first.
        Heartbeat& heartbeat = form.heartbeat();
        HANDLE timer = heartbeat.waitHandle();
        const DWORD handles = heartbeat.isRunning() ? 1 : 0;
        const DWORD woken = MsgWaitForMultipleObjectsEx(handles, &timer, INFINITE, QS_ALLINPUT,
                                                        MWMO_INPUTAVAILABLE);
        if (handles == 1 && woken == WAIT_OBJECT_0) {
            heartbeat.signalled();
        }
        if (const std::optional<int> status = handleWaiting(form)) {
            return *status;
        }
    }
}

std::optional<int> MessageLoop::handleWaiting(Form1& form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            if (form.failure()) {
                std::rethrow_exception(form.failure());
            }
            return static_cast<int>(message.wParam);
        }
        deliver(form, message);
    }
    return std::nullopt;
}

void MessageLoop::deliver(Form1& form, MSG& message) {
    if (form.accessKeys().handle(message)) {
        DispatchMessageW(&message);
        return;
    }
    if (form.handle() == nullptr || !IsDialogMessageW(form.handle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
