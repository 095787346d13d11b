#pragma once
// The lowest layer of the console: writing through DOS direct console output,
// the cursor through the video BIOS, keys through the keyboard BIOS.
#include <cstdint>
#include <string_view>

#include "platform/Platform.hpp"
#include "text/BoundedString.hpp"

namespace zu {

// Row in the high byte, column in the low byte, both from 1.
using ScreenPos = std::uint16_t;

constexpr ScreenPos MakeScreenPos(std::uint8_t row, std::uint8_t column) {
    return static_cast<ScreenPos>(row * 256 + column);
}
constexpr std::uint8_t RowOf(ScreenPos p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t ColumnOf(ScreenPos p) { return static_cast<std::uint8_t>(p & 0xFF); }

struct Console {
    explicit Console(const platform::Platform& p) : platform(p) {}

    const platform::Platform& platform;
    // Columns of the video mode as the last GetCursor saw them.
    std::uint8_t ScreenColumns = 80;
    // Scan code of an extended key whose 0 ReadKey has already returned.
    std::uint8_t PendingScanCode = 0;
};

void WriteChar(Console& console, std::uint8_t character);
void WriteText(Console& console, std::string_view text);
template <std::size_t N>
void WriteText(Console& console, const BoundedString<N>& text) {
    WriteText(console, text.View());
}
// count characters of text from character number first (from 1).
template <std::size_t N>
void WriteRun(Console& console, const BoundedString<N>& text, std::uint16_t first, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i) WriteChar(console, text.At(first + i));
}

ScreenPos GetCursor(Console& console);
std::uint8_t CursorColumn(Console& console);
std::uint8_t CursorRow(Console& console);
// Inline: the failure check moves the cursor before every cell it reads.
inline void SetCursor(Console& console, ScreenPos position) {
    platform::VideoMode mode = platform::GetVideoMode(console.platform);
    platform::SetCursorPosition(console.platform, mode.page, static_cast<std::uint8_t>(RowOf(position) - 1),
                                static_cast<std::uint8_t>(ColumnOf(position) - 1));
}
// Blanks the row from the cursor to column 79 and returns the cursor; from
// column 80 on nothing is blanked.
void ClearToRowEnd(Console& console);
// The same, but blanks at least atLeast cells, running on over the rows below.
// Whenever the blanks scroll the screen, the cursor returns to its cell as
// moved up.
void ClearAhead(Console& console, std::uint16_t atLeast);
// How many rows the screen scrolled while cells characters were written from
// start to where the cursor stands now.
int RowsScrolledWriting(Console& console, ScreenPos start, std::uint16_t cells);
void BlockCursor(Console& console);
void LineCursor(Console& console);
void HideCursor(Console& console);
std::uint8_t ReadKey(Console& console);

}  // namespace zu
