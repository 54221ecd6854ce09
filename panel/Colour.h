#pragma once

#include <cstdint>
#include <iosfwd>

namespace panel {

// A colour as the element table writes it, &H00BBGGRR&: blue, green and red
// from the high byte down. With the top bit set the value names an entry of
// the system's colour scheme instead of an RGB triple.
struct Colour {
    std::uint32_t value = 0;

    static constexpr std::uint32_t systemFlag = 0x80000000u;

    constexpr bool isSystem() const { return (value & systemFlag) != 0; }
    // The colour-scheme entry (5 is the window background); only for system colours.
    constexpr int systemIndex() const { return static_cast<int>(value & 0x00FFFFFFu); }
    constexpr int red() const { return static_cast<int>(value & 0xFFu); }
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xFFu); }
    constexpr int blue() const { return static_cast<int>((value >> 16) & 0xFFu); }

    friend constexpr bool operator==(Colour, Colour) = default;
};

namespace colours {
inline constexpr Colour midGrey{0x00808080u};
inline constexpr Colour darkGrey{0x00404040u};
inline constexpr Colour green{0x0000FF00u};
inline constexpr Colour yellow{0x0000FFFFu};
inline constexpr Colour black{0x00000000u};
inline constexpr Colour systemWindowBackground{0x80000005u};
} // namespace colours

// Written as the element table writes it, "&H0000FF00&", so that a failed
// comparison shows the colour and not its bytes.
std::ostream& operator<<(std::ostream& os, Colour colour);

} // namespace panel
