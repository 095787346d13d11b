#pragma once
// The PC's screen and keys as the editor and the dialog see them: a teletype
// over DOS and the video and keyboard BIOS (resident/PcConsole). Messages
// alone need only its MessageSink side.
#include <cstdint>
#include <string_view>

#include "editor/MessageSink.hpp"
#include "text/BoundedString.hpp"

namespace zu {

// Row in the high byte, column in the low byte, both from 1.
using ScreenPos = std::uint16_t;

constexpr ScreenPos MakeScreenPos(std::uint8_t row, std::uint8_t column) {
    return static_cast<ScreenPos>(row * 256 + column);
}
constexpr std::uint8_t RowOf(ScreenPos p) { return static_cast<std::uint8_t>(p >> 8); }
constexpr std::uint8_t ColumnOf(ScreenPos p) { return static_cast<std::uint8_t>(p & 0xFF); }

enum class CursorShape : std::uint8_t { Line, Block, Hidden };

// A class with virtual functions rather than a table of function pointers:
// the virtual PC's console keeps state of its own (a split key, the screen
// width), and a test's implementation is then an ordinary class. Its writes
// put code page 437 bytes at the cursor, which moves on as a teletype's does
// (CR, LF and backspace as usual; the last cell of the bottom row scrolls).
class Console : public MessageSink {
public:
    // Also notes the screen's width for ScreenColumns.
    virtual ScreenPos Cursor() = 0;
    virtual void SetCursor(ScreenPos position) = 0;
    virtual void ShowCursor(CursorShape shape) = 0;
    // The characters shown in count cells from start on along its row; the
    // cursor is left on the last. One call for a run, since the failure check
    // reads hundreds of cells a request.
    virtual void ReadCharacters(ScreenPos start, std::uint8_t count, std::uint8_t* characters) = 0;
    // Blanks the row from the cursor to column 79 (from column 80 on nothing),
    // or atLeast cells when that is more, running on over the rows below; the
    // cursor returns to its cell, moved up with any scroll the blanks made.
    virtual void ClearAhead(std::uint16_t atLeast) = 0;
    // The next byte of a key: an extended key comes as 0 and then its scan code.
    virtual std::uint8_t ReadKey() = 0;
    // Columns of the screen as the last Cursor() saw them.
    virtual std::uint8_t ScreenColumns() const = 0;
    // Rows a long listing may fill before it waits for a key; 0 where the
    // screen keeps what scrolls away.
    virtual std::uint8_t PageRows() const { return 0; }

protected:
    Console() = default;
    Console(const Console&) = default;
    Console& operator=(const Console&) = default;
    ~Console() = default;
};

// count characters of text from character number first (from 1).
template <std::size_t N>
void WriteRun(Console& console, const BoundedString<N>& text, std::uint16_t first, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i) console.WriteChar(text.At(first + i));
}

inline ScreenPos GetCursor(Console& console) { return console.Cursor(); }
inline std::uint8_t CursorColumn(Console& console) { return ColumnOf(console.Cursor()); }
inline std::uint8_t CursorRow(Console& console) { return RowOf(console.Cursor()); }
inline void SetCursor(Console& console, ScreenPos position) { console.SetCursor(position); }
inline void ClearToRowEnd(Console& console) { console.ClearAhead(0); }
inline void ClearAhead(Console& console, std::uint16_t atLeast) { console.ClearAhead(atLeast); }
// How many rows the screen scrolled while cells characters were written from
// start to where the cursor stands now.
int RowsScrolledWriting(Console& console, ScreenPos start, std::uint16_t cells);
inline void BlockCursor(Console& console) { console.ShowCursor(CursorShape::Block); }
inline void LineCursor(Console& console) { console.ShowCursor(CursorShape::Line); }
inline void HideCursor(Console& console) { console.ShowCursor(CursorShape::Hidden); }
inline std::uint8_t ReadKey(Console& console) { return console.ReadKey(); }

}  // namespace zu
