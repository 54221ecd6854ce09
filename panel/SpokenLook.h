#pragma once

#include "Panel.h"

#include <iosfwd>
#include <string_view>

namespace panel {

// The panel as assistive technology presents it: one element over the
// photograph, with a name and a description of the look it shows. Every
// front end speaks these words; only Start and Stop change them, never a
// lamp's step.
inline constexpr std::string_view accessibleName = "Instrument panel";

enum class Look { Idle, Running };

// Running while any timer animates the lamps; what each lamp shows at this
// moment does not matter, so the look holds steady between Start and Stop.
Look lookOf(const Panel& panel);

std::string_view describe(Look look);

// A look by its name, "Idle" or "Running".
std::ostream& operator<<(std::ostream& os, Look look);

} // namespace panel
