#include "resident/PcConsole.hpp"

namespace zu {

namespace {
constexpr std::uint8_t MonochromeMode = 7;
constexpr std::uint16_t HiddenCursorShape = 0x2000;
// The last column ClearAhead blanks to, whatever the screen width.
constexpr std::uint8_t ClearLimit = 80;
// The interpreter writes its messages on page 0.
constexpr std::uint8_t DisplayPage = 0;

struct ShapePair {
    std::uint16_t monochrome, colour;
};
constexpr ShapePair ShapeFor(CursorShape shape) {
    switch (shape) {
    case CursorShape::Line: return {0x0B0C, 0x0607};
    case CursorShape::Block: return {0x000C, 0x0007};
    case CursorShape::Hidden: break;
    }
    return {HiddenCursorShape, HiddenCursorShape};
}
// Inline: the failure check moves the cursor before every cell it reads.
inline void PlaceCursor(const platform::Platform& p, ScreenPos position) {
    platform::VideoMode mode = platform::GetVideoMode(p);
    platform::SetCursorPosition(p, mode.page, static_cast<std::uint8_t>(RowOf(position) - 1),
                                static_cast<std::uint8_t>(ColumnOf(position) - 1));
}
}  // namespace

void PcConsole::WriteChar(std::uint8_t character) {
    // Function 06h takes DL = FFh as a request to read a key.
    platform::DirectConsoleOutput(p_, character == 0xFF ? ' ' : character);
}

void PcConsole::WriteText(std::string_view text) {
    for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void PcConsole::WriteOutput(std::string_view text) { platform::WriteFile(p_, platform::StandardOutput, text); }

ScreenPos PcConsole::Cursor() {
    platform::VideoMode mode = platform::GetVideoMode(p_);
    screenColumns = mode.columns;
    platform::BiosCursor at = platform::GetCursorPosition(p_, mode.page);
    return MakeScreenPos(static_cast<std::uint8_t>(at.row + 1), static_cast<std::uint8_t>(at.column + 1));
}

void PcConsole::SetCursor(ScreenPos position) { PlaceCursor(p_, position); }

void PcConsole::ShowCursor(CursorShape shape) {
    ShapePair pair = ShapeFor(shape);
    bool mono = platform::GetVideoMode(p_).mode == MonochromeMode;
    platform::SetCursorShape(p_, mono ? pair.monochrome : pair.colour);
}

// The cursor goes to each cell in turn, as the video BIOS reads only there.
void PcConsole::ReadCharacters(ScreenPos start, std::uint8_t count, std::uint8_t* characters) {
    for (std::uint8_t i = 0; i < count; ++i) {
        PlaceCursor(p_, MakeScreenPos(RowOf(start), static_cast<std::uint8_t>(ColumnOf(start) + i)));
        characters[i] = platform::ReadCharacterAtCursor(p_, DisplayPage);
    }
}

void PcConsole::ClearAhead(std::uint16_t atLeast) {
    ScreenPos p = Cursor();
    std::uint8_t column = ColumnOf(p);
    std::uint16_t toRowEnd = column < ClearLimit ? static_cast<std::uint16_t>(ClearLimit - column) : 0;
    std::uint16_t cells = toRowEnd > atLeast ? toRowEnd : atLeast;
    for (std::uint16_t i = 0; i < cells; ++i) WriteChar(' ');
    // Blanks that ran into the bottom right corner took the screen up a row.
    int scrolled = cells == 0 ? 0 : RowsScrolledWriting(*this, p, cells);
    int row = RowOf(p) - scrolled;
    SetCursor(MakeScreenPos(static_cast<std::uint8_t>(row < 1 ? 1 : row), column));
}

std::uint8_t PcConsole::ReadKey() {
    std::uint8_t pending = PendingScanCode;
    PendingScanCode = 0;
    if (pending != 0) return pending;
    platform::BiosKey key = platform::ReadKeystroke(p_);
    if (key.character == 0) PendingScanCode = key.scanCode;
    return key.character;
}

}  // namespace zu
