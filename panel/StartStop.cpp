/*
 * Switches the panel between its running and idle states by setting shapes and timers by name.
 * Each handler hands the focus to the opposite button.
 */
#include "Handlers.h"

namespace panel {

using namespace names;

void start(Panel& panel) {
    panel.hide(Block1);
    panel.hide(Block2);
    panel.show(LED2);
    panel.enable(Timer1);
    panel.enable(Timer2);
    panel.hide(Bar2);
    panel.hide(Bar1);
    panel.hide(L1);
    panel.hide(L2);
    panel.enable(FastTimer);
    panel.giveFocus(Command2);
}

void stop(Panel& panel) {
    panel.show(Block1);
    panel.show(Block2);
    panel.disable(Timer1);
    panel.disable(Timer2);
    panel.disable(FastTimer);
    panel.hide(LED1);
    panel.hide(LED2);
    panel.show(Bar2);
    panel.show(Bar1);
    panel.show(L1);
    panel.show(L2);
    // Counts from 1 up to and including the size, and clears whatever step the lamps stopped at.
    for (int i = 1; i <= ElementArray::size; ++i) {
        panel.hide(GndLED(i));
        panel.setFill(MidLED(i), colours::midGrey);
    }
    panel.giveFocus(Command1);
}

} // namespace panel
