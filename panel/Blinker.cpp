#include "Handlers.h"

namespace panel {

// Each lamp is turned over on its own; they alternate only because Start
// leaves exactly one of them lit.
void blinkerTick(Panel& panel) {
    using namespace names;
    panel.setVisible(LED1, !panel.isVisible(LED1));
    panel.setVisible(LED2, !panel.isVisible(LED2));
}

} // namespace panel
