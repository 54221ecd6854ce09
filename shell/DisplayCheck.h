#pragma once

#include <QStringView>

#include <string>

// The choice of window system, made before the toolkit starts, so that a
// program with no display to show its window on says so in one line and ends
// with status 1 instead of failing inside the toolkit.
namespace displaycheck {

// The line printed when no display can be reached.
extern const std::string noDisplayMessage;

// Chooses the window system the toolkit starts on. A choice the user made
// (the -platform option or QT_QPA_PLATFORM) stands. Otherwise the program
// takes X11 whenever an X display answers, in a Wayland session too (there
// the window keeps its place and a frame without a maximise button), and
// native Wayland only when no X display answers but a compositor does; the
// choice is handed to the toolkit through QT_QPA_PLATFORM.
// Returns false when none of the window systems to be tried has a display
// that answers; window systems this check does not know are left to the
// toolkit.
bool choosePlatform(int argc, char** argv);

// Whether the toolkit's window system of that name draws on a Wayland
// compositor: "wayland" and its variants ("wayland-egl", "wayland-brcm" ...).
bool isWayland(QStringView platformName);

} // namespace displaycheck
