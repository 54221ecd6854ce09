#pragma once

#include <string>
#include <string_view>

namespace panel {

// The step counters' decimal text, read and written the same way by every
// build of the panel: whatever the standard library (not every one converts
// floating-point numbers with <charconv>) and whatever locale the toolkit set.

// The number a text starts with: an optional minus sign, digits with an
// optional decimal point, and an optional exponent ("12abc" reads as 12).
// Text that does not start with a number reads as 0; so does a number too
// large for a double.
double leadingNumber(std::string_view text);

// The shortest text that reads back as the same number. Whole numbers carry
// no decimal point and no exponent up to 2^53 ("1", not "1.0"); other numbers
// take the fewest significant digits that keep them, written as printf's %g
// writes them ("0.5", "1e+300").
std::string numberText(double value);

} // namespace panel
