#include "editor/Console.hpp"

namespace zu {

namespace {
constexpr std::uint8_t MonochromeMode = 7;
constexpr std::uint16_t HiddenCursorShape = 0x2000;
// The last column ClearToRowEnd ever blanks, whatever the screen width.
constexpr std::uint8_t ClearLimit = 80;
}  // namespace

void WriteChar(Console& console, std::uint8_t character) {
    // Function 06h takes DL = FFh as a request to read a key.
    platform::DirectConsoleOutput(console.platform, character == 0xFF ? ' ' : character);
}

void WriteText(Console& console, std::string_view text) {
    for (char c : text) WriteChar(console, static_cast<std::uint8_t>(c));
}

ScreenPos GetCursor(Console& console) {
    platform::VideoMode mode = platform::GetVideoMode(console.platform);
    console.ScreenColumns = mode.columns;
    platform::BiosCursor at = platform::GetCursorPosition(console.platform, mode.page);
    return MakeScreenPos(static_cast<std::uint8_t>(at.row + 1), static_cast<std::uint8_t>(at.column + 1));
}

std::uint8_t CursorColumn(Console& console) { return ColumnOf(GetCursor(console)); }
std::uint8_t CursorRow(Console& console) { return RowOf(GetCursor(console)); }

int RowsScrolledWriting(Console& console, ScreenPos start, std::uint16_t cells) {
    ScreenPos end = GetCursor(console);
    int unscrolledRow = RowOf(start) + (ColumnOf(start) - 1 + cells) / console.ScreenColumns;
    int scrolled = unscrolledRow - RowOf(end);
    return scrolled > 0 ? scrolled : 0;
}

void ClearToRowEnd(Console& console) { ClearAhead(console, 0); }

void ClearAhead(Console& console, std::uint16_t atLeast) {
    ScreenPos p = GetCursor(console);
    std::uint8_t column = ColumnOf(p);
    std::uint16_t toRowEnd = column < ClearLimit ? static_cast<std::uint16_t>(ClearLimit - column) : 0;
    std::uint16_t cells = toRowEnd > atLeast ? toRowEnd : atLeast;
    for (std::uint16_t i = 0; i < cells; ++i) WriteChar(console, ' ');
    // Blanks that ran into the bottom right corner took the screen up a row.
    int scrolled = cells == 0 ? 0 : RowsScrolledWriting(console, p, cells);
    int row = RowOf(p) - scrolled;
    SetCursor(console, MakeScreenPos(static_cast<std::uint8_t>(row < 1 ? 1 : row), column));
}

namespace {
void SetShape(Console& console, std::uint16_t monochrome, std::uint16_t colour) {
    bool mono = platform::GetVideoMode(console.platform).mode == MonochromeMode;
    platform::SetCursorShape(console.platform, mono ? monochrome : colour);
}
}  // namespace

void BlockCursor(Console& console) { SetShape(console, 0x000C, 0x0007); }
void LineCursor(Console& console) { SetShape(console, 0x0B0C, 0x0607); }
void HideCursor(Console& console) { SetShape(console, HiddenCursorShape, HiddenCursorShape); }

std::uint8_t ReadKey(Console& console) {
    std::uint8_t pending = console.PendingScanCode;
    console.PendingScanCode = 0;
    if (pending != 0) return pending;
    platform::BiosKey key = platform::ReadKeystroke(console.platform);
    if (key.character == 0) console.PendingScanCode = key.scanCode;
    return key.character;
}

}  // namespace zu
