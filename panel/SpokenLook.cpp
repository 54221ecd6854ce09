/*
 * Derives the look from the three timers' enabled states alone, so hiding or showing a lamp cannot
 * alter it.
 */
#include "SpokenLook.h"

namespace panel {

using namespace names;

Look lookOf(const Panel& panel) {
    const bool animated =
        panel.isEnabled(FastTimer) || panel.isEnabled(Timer1) || panel.isEnabled(Timer2);
    return animated ? Look::Running : Look::Idle;
}

std::string_view describe(Look look) {
    return look == Look::Running ? "Running: lamps flashing" : "Idle: displays dark";
}

} // namespace panel
