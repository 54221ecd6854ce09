#include "Form1.h"
#include "MessageLoop.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    Form1 form(instance);
    form.show(showCommand);
    return MessageLoop::run(form);
}
