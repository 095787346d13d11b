#pragma once
// The machine's text screen read straight from video memory, in the layout
// of the PC's display adapters: a character byte and an attribute byte per
// cell, row after row, from the segment of the mode. Drawing compares the
// whole screen at every key wait, so rows are read as runs of bytes.
#include <cstdint>

#include "machine/Memory.hpp"
#include "machine/Video.hpp"

namespace zu::terminal {

class TextScreen {
public:
    static constexpr int BytesPerCell = 2;

    // Reads only; the memory is not const because its byte runs are not.
    TextScreen(machine::Memory& memory, const machine::Video& video) : memory_(memory), video_(video) {}

    const machine::Video& Video() const { return video_; }
    int Columns() const { return video_.Columns(); }
    int RowBytes() const { return Columns() * BytesPerCell; }
    // The cells of a row (from 0): character and attribute bytes by turns.
    const std::uint8_t* Row(int row) const { return Rows(row, 1); }
    // The cells of count rows from first on, back to back.
    const std::uint8_t* Rows(int first, int count) const {
        auto start = static_cast<std::uint32_t>(video_.Segment()) * 16 + static_cast<std::uint32_t>(first * RowBytes());
        return memory_.Run(start, static_cast<std::uint32_t>(count * RowBytes()));
    }
    machine::Cell At(int row, int column) const {
        const std::uint8_t* cell = Row(row) + column * BytesPerCell;
        return {cell[0], cell[1]};
    }

private:
    machine::Memory& memory_;
    const machine::Video& video_;
};

}  // namespace zu::terminal
