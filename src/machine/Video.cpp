/*
 * Carries out the INT 10h services that are not served inline, and the screen operations behind
 * them, on characters and attributes kept in the guest's own video memory. HandleOther unpacks the
 * registers and passes them on; teletype output leads through the line feed to the window scroll,
 * and a mode change clears the screen by that same scroll. Cells are stored through SetCell, which
 * drops positions off the screen and raises the change count that a face watches.
 */
#include "machine/Video.hpp"

namespace zu::machine {

namespace vs = video_service;

void Video::HandleOther(Registers& r) {
    switch (r.ah()) {
    // Bit 7 of AL is not part of the mode number: 83h selects mode 3.
    case vs::SetMode: SetMode(r.al() & 0x7F); break;
    case vs::SetCursorShape:
        shape_ = {r.ch(), r.cl()};
        ++changes_;
        break;
    case vs::GetCursorPosition:
        r.set_dh(cursorRow_);
        r.set_dl(cursorColumn_);
        r.set_ch(shape_.start);
        r.set_cl(shape_.end);
        break;
    case vs::ScrollUp:
    case vs::ScrollDown: ScrollWindow(r.ah() == vs::ScrollUp, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl()); break;
    case vs::WriteCharAttr: WriteAtCursor(r.al(), r.bl(), false, r.cx); break;
    case vs::WriteChar: WriteAtCursor(r.al(), 0, true, r.cx); break;
    case vs::Teletype: Teletype(r.al()); break;
    default: break;
    }
}

void Video::SetMode(std::uint8_t mode) {
    mode_ = (mode == 1 || mode == 7) ? mode : 3;
    columns_ = mode_ == 1 ? 40 : 80;
    segment_ = mode_ == 7 ? 0xB000 : 0xB800;
    shape_ = mode_ == 7 ? CursorShape{11, 12} : CursorShape{6, 7};
    // The clear goes through CellAddress and Columns(), so the mode's segment and width must be
    // set before it.
    ClearScreen();
    SetCursor(0, 0);
}

void Video::SetCell(std::uint8_t row, std::uint8_t column, Cell cell) {
    if (row >= Rows || column >= Columns()) return;
    std::uint32_t a = CellAddress(row, column);
    memory_.Write8(a, cell.character);
    memory_.Write8(a + 1, cell.attribute);
    ++changes_;
}

CursorLook Video::Look() const {
    if (shape_.Hidden()) return CursorLook::Hidden;
    // A cursor that starts in the upper half of the cell fills it.
    std::uint8_t half = mode_ == 7 ? 6 : 4;
    return (shape_.start & 0x1F) < half ? CursorLook::Block : CursorLook::Line;
}

void Video::WriteAtCursor(std::uint8_t character, std::uint8_t attribute, bool keepAttribute, std::uint16_t count) {
    std::uint32_t cells = static_cast<std::uint32_t>(Rows) * Columns();
    std::uint32_t at = static_cast<std::uint32_t>(cursorRow_) * Columns() + cursorColumn_;
    // The count runs on over row ends and stops at the last cell, with no scroll and no cursor
    // move: at 80 columns, a count of 5 from row 24, column 78 fills cells 1998 and 1999 only.
    for (std::uint16_t i = 0; i < count && at < cells; ++i, ++at) {
        auto row = static_cast<std::uint8_t>(at / Columns());
        auto column = static_cast<std::uint8_t>(at % Columns());
        std::uint8_t attr = keepAttribute ? CellAt(row, column).attribute : attribute;
        SetCell(row, column, {character, attr});
    }
}

void Video::LineFeed() {
    if (cursorRow_ + 1 < Rows) {
        ++cursorRow_;
    } else {
        ScrollWindow(true, 1, DefaultAttribute, 0, 0, Rows - 1, static_cast<std::uint8_t>(Columns() - 1));
    }
    ++changes_;
}

void Video::Teletype(std::uint8_t character) {
    switch (character) {
    case 7: ++bells_; return;
    case 8:
        if (cursorColumn_ > 0) --cursorColumn_;
        ++changes_;
        return;
    case 10: LineFeed(); return;
    case 13:
        cursorColumn_ = 0;
        ++changes_;
        return;
    default: break;
    }
    SetCell(cursorRow_, cursorColumn_, {character, CellAt(cursorRow_, cursorColumn_).attribute});
    if (cursorColumn_ + 1 < Columns()) {
        ++cursorColumn_;
    } else {
        cursorColumn_ = 0;
        LineFeed();
    }
}

void Video::ScrollWindow(bool up, std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                         std::uint8_t bottom, std::uint8_t right) {
    if (bottom >= Rows) bottom = Rows - 1;
    if (right >= Columns()) right = static_cast<std::uint8_t>(Columns() - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // With the full height as distance no row has a source inside the window, so the whole window
    // turns blank.
    if (lines == 0 || lines >= height) lines = static_cast<std::uint8_t>(height);
    // Rows are filled starting at the edge the text moves towards, so each source row is read
    // before it is overwritten. Scrolling rows 0 to 24 up by 1 copies row 1 to row 0 first, and
    // row 24, whose source would be 25, is blanked.
    for (int i = 0; i < height; ++i) {
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        bool inside = up ? from <= bottom : from >= top;
        for (int col = left; col <= right; ++col) {
            Cell c =
                inside ? CellAt(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(col)) : Cell{' ', attribute};
            SetCell(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col), c);
        }
    }
}

void Video::ClearScreen(std::uint8_t attribute) {
    ScrollWindow(true, 0, attribute, 0, 0, Rows - 1, static_cast<std::uint8_t>(Columns() - 1));
}

}  // namespace zu::machine
