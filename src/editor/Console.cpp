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

void ClearToRowEnd(Console& console) {
    ScreenPos p = GetCursor(console);
    std::uint8_t column = ColumnOf(p);
    if (column < ClearLimit) {
        for (int i = column; i < ClearLimit; ++i) WriteChar(console, ' ');
    }
    SetCursor(console, p);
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
