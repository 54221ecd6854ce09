#pragma once

// What the window does about its frame, decided from what it sees of it.
// Kept apart from the toolkit so that every case can be tried without a
// window manager.

namespace frame {

// The window as it stands, after the window system's latest change.
struct View {
    // Maximised or full screen: a state that fills more than the window.
    bool filling = false;
    bool minimised = false;
    // The client area has the window's own size, at the place the window
    // last took for itself or the user moved it to.
    bool atOwnSize = true;
    bool atOwnPlace = true;
    // Whether the program may set its window's size and place (on X11, not
    // on Wayland, where the compositor decides both).
    bool placesItself = true;
    // Steps taken since the frame last held.
    int tries = 0;
};

enum class Step {
    // The frame holds: nothing to do, and the tries start again from none.
    Settled,
    // Nothing to do now (minimised: it comes back at its own size later).
    Wait,
    // Leave the filling states and ask for the own size at the own place.
    PutBack,
    // Withdraw the window and map it again at its own size and place: a
    // fresh window that a manager ignoring the requests above must take.
    MapAgain,
    // The size holds at another place, where the user moved the window or
    // where a manager keeps it: that place becomes its own.
    TakePlace,
    // A manager that keeps forcing the frame wins: the window stays as it
    // is, drawable, until the frame holds again.
    GiveUp,
};

// How many steps the window takes before it gives up.
inline constexpr int maxTries = 3;

Step nextStep(const View& view);

} // namespace frame
