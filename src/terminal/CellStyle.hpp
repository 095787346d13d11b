#pragma once
// How a PC attribute byte looks in a terminal: colours (curses numbers) and
// rendition flags. Attribute 07h is the terminal's own default look, so that
// a plain screen needs no colour sequences at all.
#include <array>
#include <cstdint>

namespace zu::terminal {

enum class Palette { Colours16, Colours8, Monochrome };

struct CellStyle {
    static constexpr std::int8_t Default = -1;
    std::int8_t foreground = Default;  // curses colour number, or the terminal's default
    std::int8_t background = Default;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    bool hidden = false;  // drawn as a blank
    constexpr bool operator==(const CellStyle&) const = default;
};

// CGA colour numbers (blue is 1, red 4) to curses numbers (red is 1, blue 4).
inline constexpr std::array<std::int8_t, 8> CgaToCurses{0, 4, 2, 6, 1, 5, 3, 7};

inline constexpr std::uint8_t DefaultAttribute = 0x07;
inline constexpr std::uint8_t BlinkBit = 0x80;
inline constexpr std::uint8_t IntenseBit = 0x08;
inline constexpr std::uint8_t MonochromeMode = 7;

CellStyle StyleFor(std::uint8_t attribute, std::uint8_t videoMode, Palette palette);

}  // namespace zu::terminal
