#pragma once
// The video BIOS (INT 10h) over text-mode video memory.
#include <cstdint>

#include "machine/Memory.hpp"
#include "pc/Interrupts.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    constexpr bool operator==(const Cell&) const = default;
};

struct CursorShape {
    std::uint8_t start = 6;
    std::uint8_t end = 7;
    // CH bit 5 switches the cursor off.
    constexpr bool Hidden() const { return (start & 0x20) != 0; }
    constexpr bool operator==(const CursorShape&) const = default;
};

enum class CursorLook { Line, Block, Hidden };

namespace video_service = pc::video_service;

class Video {
public:
    static constexpr std::uint8_t Rows = 25;
    static constexpr std::uint8_t DefaultAttribute = 0x07;

    explicit Video(Memory& memory) : memory_(memory) {}

    // The services that a screen read through the BIOS makes for each cell.
    static constexpr bool IsScreenReadService(std::uint8_t service) {
        return service == video_service::GetMode || service == video_service::SetCursorPosition ||
               service == video_service::ReadCharAttr;
    }
    // INT 10h: the screen-read services here, inline; the others in HandleOther.
    void Handle(Registers& r) {
        switch (r.ah()) {
        case video_service::SetCursorPosition: SetCursor(r.dh(), r.dl()); return;
        case video_service::ReadCharAttr: {
            const Cell c = CellAt(cursorRow_, cursorColumn_);
            r.ax = static_cast<std::uint16_t>(c.attribute << 8 | c.character);
            return;
        }
        case video_service::GetMode:
            r.ax = static_cast<std::uint16_t>(Columns() << 8 | mode_);
            r.set_bh(0);
            return;
        default: HandleOther(r); return;
        }
    }

    // Modes 1 (40x25), 3 (80x25 colour) and 7 (80x25 mono); others are taken as 3.
    void SetMode(std::uint8_t mode);
    std::uint8_t Mode() const { return mode_; }
    std::uint8_t Columns() const { return columns_; }
    std::uint16_t Segment() const { return segment_; }

    // Rows and columns here count from 0, as the BIOS does.
    Cell CellAt(std::uint8_t row, std::uint8_t column) const {
        if (row >= Rows || column >= Columns()) return {};
        const std::uint32_t a = CellAddress(row, column);
        return {memory_.Read8(a), memory_.Read8(a + 1)};
    }
    void SetCell(std::uint8_t row, std::uint8_t column, Cell cell);
    std::uint8_t CursorRow() const { return cursorRow_; }
    std::uint8_t CursorColumn() const { return cursorColumn_; }
    void SetCursor(std::uint8_t row, std::uint8_t column) {
        cursorRow_ = row;
        cursorColumn_ = column;
        ++changes_;
    }
    CursorShape Shape() const { return shape_; }
    CursorLook Look() const;

    // The BIOS teletype rules; attribute is used for cells a scroll uncovers.
    void Teletype(std::uint8_t character);
    // Scrolls the window up (lines > 0) or down; 0 lines blanks the window.
    void ScrollWindow(bool up, std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                      std::uint8_t bottom, std::uint8_t right);
    void ClearScreen(std::uint8_t attribute = DefaultAttribute);

    // Counts every bell the teletype rang; a face may ring the terminal's.
    unsigned Bells() const { return bells_; }
    // Rises with every change of cells, cursor or shape, so a face can tell
    // whether it has anything to draw.
    std::uint64_t Changes() const { return changes_; }
    // Guest code may have written cells straight into video memory.
    void NoteDirectWrites() { ++changes_; }
    // Mode, size and cursor into the BIOS data area (VideoDataArea.cpp).
    void UpdateDataArea();

private:
    std::uint32_t CellAddress(std::uint8_t row, std::uint8_t column) const {
        return static_cast<std::uint32_t>(Segment()) * 16 + (row * Columns() + column) * 2u;
    }
    void HandleOther(Registers& r);
    void WriteAtCursor(std::uint8_t character, std::uint8_t attribute, bool keepAttribute, std::uint16_t count);
    void LineFeed();

    Memory& memory_;
    std::uint8_t mode_ = 3;
    // Both follow from mode_; kept so that a cell's address takes no test of the mode.
    std::uint8_t columns_ = 80;
    std::uint16_t segment_ = 0xB800;
    std::uint8_t cursorRow_ = 0;
    std::uint8_t cursorColumn_ = 0;
    CursorShape shape_{};
    unsigned bells_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace zu::machine
