/*
 * Builds the terminal bytes for a line that may wrap over several rows, while keeping count of
 * where they leave the cursor. Rows are counted from the line's first row, so moves are relative
 * and startRow_ alone changes when the screen scrolls. A column_ equal to columns_ means the last
 * column is filled and the wrap is still pending. Start comes first; the bytes then gather in out_
 * until TakeOutput hands them over.
 */
#include "shell/LineCanvas.hpp"

#include <algorithm>
#include <charconv>

namespace zu::shell {

namespace {
constexpr std::size_t OutputRoom = 1 << 16;
constexpr int MostBackspaces = 3;  // beyond this a CUB is shorter
constexpr std::string_view EraseToRowEnd = "\x1b[K";
}  // namespace

LineCanvas::LineCanvas() { out_.reserve(OutputRoom); }

void LineCanvas::Start(int screenRow, int column, int rows, int columns) {
    SetSize(rows, columns);
    startRow_ = screenRow;
    startColumn_ = std::clamp(column, 0, columns_ - 1);
    row_ = 0;
    column_ = startColumn_;
}

void LineCanvas::SetSize(int rows, int columns) {
    rows_ = std::max(rows, 1);
    columns_ = std::max(columns, 2);  // a wide character must fit a row
    startColumn_ = std::min(startColumn_, columns_ - 1);
}

Spot LineCanvas::Cursor() const {
    if (column_ == columns_) return {row_ + 1, 0};
    return {row_, column_};
}

// A wide character is never split: at column 79 of 80 a width of 2 gives 81, so it goes to the
// next row and gap tells Put to fill the column left over.
Spot LineCanvas::Place(Spot end, int width, bool& gap) const {
    gap = end.column + width > columns_;
    if (gap) return {end.row + 1, 0};
    return end;
}

Spot LineCanvas::After(Spot at, int width) const {
    if (at.column + width >= columns_) return {at.row + 1, 0};
    return {at.row, at.column + width};
}

void LineCanvas::EmitCount(int n, char final) {
    out_ += "\x1b[";
    if (n > 1) {
        char digits[12];
        auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, end);
    }
    out_ += final;
}

void LineCanvas::MoveTo(Spot to) {
    // The carriage return ends a pending wrap, so the column is known again before any relative
    // move is counted from it.
    if (column_ == columns_) {
        out_ += '\r';
        column_ = 0;
    }
    if (to.row < row_) EmitCount(row_ - to.row, 'A');
    if (to.row > row_) EmitCount(to.row - row_, 'B');
    row_ = to.row;
    if (to.column == column_) return;
    if (to.column == 0) {
        out_ += '\r';
    } else if (to.column < column_ && column_ - to.column <= MostBackspaces) {
        out_.append(static_cast<std::size_t>(column_ - to.column), '\b');
    } else if (to.column < column_) {
        EmitCount(column_ - to.column, 'D');
    } else {
        EmitCount(to.column - column_, 'C');
    }
    column_ = to.column;
}

void LineCanvas::Wrapped() {
    // With 24 rows, a line starting at screen row 20 and now on its row 3 is at the bottom (23),
    // so wrapping moves its start up to 19.
    if (startRow_ + row_ == rows_ - 1) --startRow_;  // the screen scrolled up
    ++row_;
    column_ = 0;
}

void LineCanvas::Put(std::string_view bytes, int width, bool gap) {
    if (gap) {
        out_ += ' ';
        column_ = columns_;
    }
    if (column_ == columns_) Wrapped();
    out_.append(bytes);
    column_ += width;
}

void LineCanvas::EndLine() {
    if (column_ != columns_) return;
    // The space makes the terminal carry out the pending wrap; the return and the erase then leave
    // the new row empty with the cursor at its start.
    out_ += " \r";
    Wrapped();
    out_.append(EraseToRowEnd);
}

void LineCanvas::EraseRows(int lastRow) {
    out_.append(EraseToRowEnd);
    while (row_ < lastRow) {
        MoveTo({row_ + 1, 0});
        out_.append(EraseToRowEnd);
    }
}

void LineCanvas::TakeOutput(std::string& out) {
    out.append(out_);
    out_.clear();
}

}  // namespace zu::shell
