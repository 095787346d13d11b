/*
 * Collects the bytes that draw the edit line and keeps count of where they will leave the terminal
 * cursor, so each move can be relative to the last. Nothing reaches the terminal until the caller
 * takes the output, and it must then be written whole and in order, or the tracked position no
 * longer fits the screen. Start sets the position everything else counts from.
 */
#include "shell/line/LineCanvas.hpp"

#include <algorithm>
#include <charconv>

namespace zu::shell {

namespace {
constexpr std::size_t OutputRoom = 1 << 16;
constexpr int MostBackspaces = 3;  // beyond this a CUB is shorter
constexpr std::string_view EraseToRowEnd = "\x1b[K";
// Split in two because D is a hex digit and would be read as part of the \x escape.
constexpr std::string_view Index =
    "\x1b"
    "D";                                            // down a row, scrolling up at the bottom
constexpr std::string_view ReverseIndex = "\x1bM";  // up a row, scrolling down at the top
}  // namespace

LineCanvas::LineCanvas() { out_.reserve(OutputRoom); }

void LineCanvas::Start(int screenRow, int column, int rows, int columns) {
    SetSize(rows, columns);
    startRow_ = std::clamp(screenRow, 0, rows_ - 1);
    startColumn_ = std::clamp(column, 0, columns_ - 1);
    row_ = 0;
    column_ = startColumn_;
}

void LineCanvas::SetSize(int rows, int columns) {
    rows_ = std::max(rows, 1);
    columns_ = std::max(columns, 2);  // a wide character must fit a row
    startColumn_ = std::min(startColumn_, columns_ - 1);
    column_ = std::min(column_, columns_ - 1);
}

Spot LineCanvas::Cursor() const {
    if (column_ == columns_) return {row_ + 1, 0};
    return {row_, column_};
}

void LineCanvas::EmitCount(int n, char final) {
    out_ += "\x1b[";
    // A missing count means 1 to the terminal, so n must be at least 1: a 0 would still move one
    // cell.
    if (n > 1) {
        char digits[12];
        auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, end);
    }
    out_ += final;
}

void LineCanvas::MoveTo(Spot to) {
    // With a wrap waiting, the carriage return gives a known column on the same row for the moves
    // to count from.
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

void LineCanvas::Put(Spot at, std::string_view bytes, int width, bool gap) {
    // On 80 columns a wide character due at column 79 goes to the next row, and a space fills
    // column 79. Done before the check of its own row, as the row above may be on the screen when
    // that one is not.
    if (gap && Visible(at.row - 1)) {
        Spot blank{at.row - 1, columns_ - 1};
        if (Cursor() != blank) MoveTo(blank);
        out_ += ' ';
        column_ = columns_;
    }
    if (!Visible(at.row)) return;
    if (column_ == columns_ && at == Spot{row_ + 1, 0}) {
        ++row_;  // the terminal wraps, above the bottom row
        column_ = 0;
    } else if (Cursor() != at) {
        MoveTo(at);
    }
    if (bytes.size() == 1) {
        out_.push_back(bytes[0]);  // most characters: no copy call
    } else {
        out_.append(bytes);
    }
    column_ += width;
}

void LineCanvas::EndLine() {
    if (column_ != columns_ || !Visible(row_ + 1)) return;
    out_ += " \r";
    out_.append(EraseToRowEnd);
    ++row_;
    column_ = 0;
}

void LineCanvas::Erase(Spot from, int lastRow) {
    // The line rows at the screen's edges: with startRow_ -2 and 24 rows, 2 and 25.
    int top = -startRow_;
    int bottom = rows_ - 1 - startRow_;
    if (from.row < top) from = {top, 0};
    for (int row = from.row; row <= std::min(lastRow, bottom); ++row) {
        MoveTo({row, row == from.row ? from.column : 0});
        out_.append(EraseToRowEnd);
    }
}

RowSpan LineCanvas::ScrollToShow(Spot spot) {
    int screenRow = startRow_ + spot.row;
    if (screenRow >= 0 && screenRow < rows_) return {};
    int bottom = screenRow >= rows_;
    int by = bottom ? screenRow - (rows_ - 1) : -screenRow;
    // Index and ReverseIndex scroll only from the edge row, so the cursor goes there first, while
    // startRow_ still has its old value. With 24 rows, startRow_ 20 and spot row 5, by is 2: the
    // cursor goes to line row 3, startRow_ becomes 18, and rows 4 to 5 are returned.
    MoveTo({bottom ? rows_ - 1 - startRow_ : -startRow_, 0});
    for (int i = 0; i < std::min(by, rows_); ++i) out_.append(bottom ? Index : ReverseIndex);
    startRow_ += bottom ? -by : by;
    row_ += bottom ? by : -by;  // the terminal cursor stays on its screen row
    int shown = std::min(by, rows_);
    if (bottom) return {rows_ - startRow_ - shown, rows_ - 1 - startRow_};
    return {-startRow_, -startRow_ + shown - 1};
}

void LineCanvas::DrawPrompt(std::string_view bytes) {
    if (bytes.empty() || !Visible(0)) return;
    MoveTo({0, 0});
    out_.append(bytes);
    // Holds only if the prompt's bytes end on row 0 at the column the line starts from.
    column_ = startColumn_;
}

void LineCanvas::TakeOutput(std::string& out) {
    out.append(out_);
    out_.clear();
}

}  // namespace zu::shell
