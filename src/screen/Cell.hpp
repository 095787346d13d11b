#pragma once
// One cell of the screen model and the places on it.
#include <cstdint>

namespace zu::screen {

struct Position {
    int row = 0;  // counted from 0
    int column = 0;
    constexpr bool operator==(const Position&) const = default;
};

enum class ColourKind : std::uint8_t { Default, Indexed, Rgb };

struct Colour {
    ColourKind kind = ColourKind::Default;
    std::uint8_t index = 0;  // Indexed: the palette entry
    std::uint8_t red = 0, green = 0, blue = 0;
    constexpr bool operator==(const Colour&) const = default;
};

struct Attributes {
    std::uint8_t bold : 1 = 0;
    std::uint8_t italic : 1 = 0;
    std::uint8_t blink : 1 = 0;
    std::uint8_t reverse : 1 = 0;
    std::uint8_t strike : 1 = 0;
    std::uint8_t underline : 2 = 0;  // 0 none, 1 single, 2 double, 3 curly
    constexpr bool operator==(const Attributes&) const = default;
};

struct Cell {
    static constexpr int MaxChars = 6;
    // A character and its combining marks, ended by 0 when fewer than
    // MaxChars; all 0 for a blank cell.
    char32_t chars[MaxChars]{};
    std::uint8_t width = 1;  // 2 for a wide character, 0 for its right half
    Attributes attributes;
    Colour foreground;
    Colour background;
    constexpr bool operator==(const Cell&) const = default;
};

static_assert(sizeof(Cell) <= 36, "a screen of cells is copied and scrolled a lot");

}  // namespace zu::screen
