#include "FrameDecision.h"

namespace frame {

Step nextStep(const View& view) {
    if (view.minimised) {
        // A minimised window leaves a filling state at once, to come back at
        // its own size when restored.
        return view.filling && view.tries < maxTries ? Step::PutBack : Step::Wait;
    }
    const bool sizeHolds = !view.filling && (view.atOwnSize || !view.placesItself);
    if (sizeHolds && (view.atOwnPlace || !view.placesItself)) {
        return Step::Settled;
    }
    if (sizeHolds) {
        // Moved at its own size: by the user, or by a manager that keeps it
        // elsewhere after the window has put itself back a few times.
        return view.tries == 0 || view.tries >= maxTries ? Step::TakePlace : Step::PutBack;
    }
    if (view.tries >= maxTries) {
        return Step::GiveUp;
    }
    // Asked twice, once at once and once after the manager has settled;
    // then mapped afresh, where the window system lets the program do so.
    if (view.tries < maxTries - 1 || !view.placesItself) {
        return Step::PutBack;
    }
    return Step::MapAgain;
}

} // namespace frame
