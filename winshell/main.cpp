/*
 * Passes the instance and show command to `StartUp::run`, whose result becomes the exit code.
 */
#include "StartUp.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return StartUp::run(instance, showCommand);
}
