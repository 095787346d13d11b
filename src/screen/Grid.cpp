/*
 * Keeps all cells in one block of stored rows and finds a screen row through order_, so a
 * full-width scroll only reorders indices. The writing methods first blank any wide character they
 * cut in half, then report how far right they wrote. The fills use that per-row mark to skip cells
 * already blank, so a write that failed to raise it would leave old text behind after a later
 * clear. Partial scrolls copy cells instead, then mend the edges where moved and unmoved cells
 * meet.
 */
#include "screen/Grid.hpp"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "screen/Utf8.hpp"

namespace zu::screen {
namespace {

static_assert(std::is_trivially_copyable_v<Cell>, "rows are moved as plain memory");

// What is left of a wide character that lost its other half.
void Blank(Cell& cell) {
    // Colours and attributes stay, so only the glyph disappears.
    std::fill(std::begin(cell.chars), std::end(cell.chars), U'\0');
    cell.width = 1;
}

}  // namespace

// The default BlankEnd, from 0 with a default Cell, matches the value-initialised cells_, so the
// blank-end rule holds from the start.
Grid::Grid(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows) * columns), order_(rows), blankEnds_(rows) {
    std::iota(order_.begin(), order_.end(), 0);
}

// The caller makes sure that at.column + width does not pass columns_; nothing here checks it.
Cell& Grid::Put(Position at, int width, const Cell& pen) {
    Cell* row = Row(at.row);
    const int right = at.column + width;
    // Must come before the write, because it reads the widths of the cells about to be replaced.
    // For width 2 at column 4, right is 6: a right half in column 6 has its left half in column 5,
    // so it is blanked.
    CutWideEdges(row, at.column, right);
    Cell& cell = row[at.column];
    cell = pen;
    cell.width = static_cast<std::uint8_t>(width);
    if (width == 2) {
        row[at.column + 1] = pen;
        row[at.column + 1].width = 0;
    }
    Written(at.row, right);
    return cell;
}

// text must hold at least one byte, as the first cell is written without looking at the length.
void Grid::PutAscii(Position at, std::string_view text, const Cell& pen) {
    Cell* row = Row(at.row);
    const int right = at.column + static_cast<int>(text.size());
    CutWideEdges(row, at.column, right);
    // The look first, copied from the first cell, then the characters: a
    // copy of a cell just changed would wait for the change to reach memory.
    Cell* cells = row + at.column;
    cells[0] = pen;
    cells[0].width = 1;
    for (std::size_t i = 1; i < text.size(); ++i) cells[i] = cells[0];
    // Only chars[0] is set; the terminating 0 after it comes from pen, whose chars are all 0.
    for (std::size_t i = 0; i < text.size(); ++i) cells[i].chars[0] = static_cast<char32_t>(text[i]);
    Written(at.row, right);
}

// Overwriting one half of a wide character leaves the other half blank.
void Grid::CutWideEdges(Cell* row, int left, int right) const {
    if (left > 0 && row[left].width == 0) Blank(row[left - 1]);
    if (right < columns_ && row[right].width == 0) Blank(row[right]);
}

void Grid::Fill(Rect rect, const Cell& blank) {
    for (int row = rect.top; row < rect.bottom; ++row) FillRow(row, rect.left, rect.right, blank);
    if (rect.left > 0 || rect.right < columns_) MendEdges(rect);  // whole rows cut no character
}

// Keeps the row's blank end true while filling as little as possible. If a row of 80 columns is
// blank from column 12 on with the same blank, clearing it whole writes only 12 cells.
void Grid::FillRow(int row, int left, int right, const Cell& blank) {
    Cell* cells = Row(row);
    BlankEnd& end = blankEnds_[Stored(row)];
    const bool sameBlank = blank == end.blank;
    if (left == 0 && right == columns_) {
        std::fill(cells, cells + (sameBlank ? end.from : columns_), blank);
        end = {0, blank};
        return;
    }
    std::fill(cells + left, cells + right, blank);
    // With another blank, the filled cells no longer match end.blank, so the mark moves past them.
    // With the same blank it drops only if the fill reaches it: from 30, filling 10 to 40 gives
    // 10, but filling 10 to 20 leaves 30, since columns 20 to 29 may hold text.
    if (!sameBlank) end.from = std::max(end.from, right);
    else if (right >= end.from) end.from = std::min(end.from, left);
}

// Only ever raises the mark: it may lie further right than needed, which costs some filling, but
// not too far left.
void Grid::Written(int row, int right) {
    int& from = blankEnds_[Stored(row)].from;
    from = std::max(from, right);
}

void Grid::Scroll(Rect rect, int downward, int rightward, const Cell& blank) {
    const int height = rect.bottom - rect.top;
    const int width = rect.right - rect.left;
    if (height <= 0 || width <= 0) return;
    // A shift larger than the rectangle becomes its full size, which leaves nothing to move and
    // fills all of it.
    downward = std::clamp(downward, -height, height);
    rightward = std::clamp(rightward, -width, width);
    if (rightward == 0 && rect.left == 0 && rect.right == columns_) {
        ScrollWholeRows(rect, downward, blank);
        return;
    }
    // For rows 0 to 10 and downward 3, src becomes rows 3 to 10 and dest rows 0 to 7; rows 7 to 10
    // are then filled.
    Rect src = rect;
    Rect dest = rect;
    (downward >= 0 ? src.top : dest.top) += std::abs(downward);
    (downward >= 0 ? dest.bottom : src.bottom) -= std::abs(downward);
    (rightward >= 0 ? src.left : dest.left) += std::abs(rightward);
    (rightward >= 0 ? dest.right : src.right) -= std::abs(rightward);
    // Moves before filling, because the strips to be filled still hold cells to be copied.
    MoveCells(dest, src);
    if (downward > 0) Fill({rect.bottom - downward, rect.bottom, rect.left, rect.right}, blank);
    if (downward < 0) Fill({rect.top, rect.top - downward, rect.left, rect.right}, blank);
    if (rightward > 0) Fill({rect.top, rect.bottom, rect.right - rightward, rect.right}, blank);
    if (rightward < 0) Fill({rect.top, rect.bottom, rect.left, rect.left - rightward}, blank);
    MendEdges(rect);
}

// The rows scrolled out come back in at the other end, where Fill clears them. With order 0 1 2 3,
// downward 1 gives 1 2 3 0 and downward -1 gives 3 0 1 2. blankEnds_ goes by stored row, so it
// needs no reordering.
void Grid::ScrollWholeRows(Rect rect, int downward, const Cell& blank) {
    const auto first = order_.begin() + rect.top;
    const auto last = order_.begin() + rect.bottom;
    if (downward > 0) {
        std::rotate(first, first + downward, last);
        Fill({rect.bottom - downward, rect.bottom, 0, columns_}, blank);
    } else if (downward < 0) {
        std::rotate(first, last + downward, last);
        Fill({rect.top, rect.top - downward, 0, columns_}, blank);
    }
}

void Grid::MoveCells(Rect dest, Rect src) {
    const int height = dest.bottom - dest.top;
    const int width = dest.right - dest.left;
    if (height <= 0 || width <= 0) return;
    auto moveRow = [&](int i) {
        const Cell* from = Row(src.top + i) + src.left;
        Cell* to = Row(dest.top + i) + dest.left;
        // Source and target may overlap within a row, so the copy runs from the end that is not
        // overwritten before it is read.
        if (to <= from) std::copy(from, from + width, to);
        else std::copy_backward(from, from + width, to + width);
        Written(dest.top + i, dest.right);
    };
    // The same care between rows: moving up starts at the top, moving down at the bottom.
    if (dest.top <= src.top)
        for (int i = 0; i < height; ++i) moveRow(i);
    else
        for (int i = height - 1; i >= 0; --i) moveRow(i);
}

void Grid::Resize(int rows, int columns, int firstKept) {
    std::vector<Cell> cells(static_cast<std::size_t>(rows) * columns);
    const int keptColumns = std::min(columns, columns_);
    // Row() depends on the old columns_ and order_, so the copying is done before any member
    // changes.
    for (int row = 0; row < rows && row + firstKept < rows_; ++row)
        std::copy_n(Row(row + firstKept), keptColumns, cells.begin() + static_cast<std::ptrdiff_t>(row) * columns);
    rows_ = rows;
    columns_ = columns;
    cells_ = std::move(cells);
    order_.resize(rows);
    std::iota(order_.begin(), order_.end(), 0);
    // Cells right of the kept columns are new default cells; those before may hold anything.
    blankEnds_.assign(rows, BlankEnd{keptColumns, Cell{}});
    // Left and right are equal here, so each row is mended once, at its new end. Going from 80 to
    // 79 columns, a wide character in columns 78 and 79 loses its right half and column 78 becomes
    // blank.
    MendEdges({0, rows_, columns_, columns_});
}

// A right half without its left, or a left half without its right, on either
// side of the boundary before column, becomes a blank.
void Grid::Mend(Cell* row, int column) {
    if (column < columns_ && row[column].width == 0 && (column == 0 || row[column - 1].width != 2)) Blank(row[column]);
    // At column == columns_ there is no cell to the right, and that test comes first so that none
    // is read.
    if (column > 0 && row[column - 1].width == 2 && (column == columns_ || row[column].width != 0))
        Blank(row[column - 1]);
}

void Grid::MendEdges(Rect rect) {
    for (int row = rect.top; row < rect.bottom; ++row) {
        Mend(Row(row), rect.left);
        if (rect.right != rect.left) Mend(Row(row), rect.right);
    }
}

// Works on offsets in reading order. With 80 columns, (1,5) to (2,3) is 85 to 163: row 1 from
// column 5 to its end, a line break, then row 2 up to column 3. Places outside the screen are
// clamped, and an end not after the start gives an empty string.
std::string Grid::Text(Position from, Position to) const {
    auto offset = [this](Position p) {
        if (p.row < 0) return 0L;
        if (p.row >= rows_) return static_cast<long>(rows_) * columns_;
        return static_cast<long>(p.row) * columns_ + std::clamp(p.column, 0, columns_);
    };
    const long start = offset(from);
    const long end = offset(to);
    std::string text;
    for (long at = start; at < end;) {
        const int row = static_cast<int>(at / columns_);
        const long rowStart = static_cast<long>(row) * columns_;
        if (at != start) text.push_back('\n');
        AppendRowText(text, row, static_cast<int>(at - rowStart),
                      static_cast<int>(std::min(end - rowStart, static_cast<long>(columns_))));
        at = rowStart + columns_;
    }
    return text;
}

void Grid::AppendRowText(std::string& text, int row, int from, int to) const {
    // Trimming stops here, so line breaks and rows appended earlier stay.
    const std::size_t start = text.size();
    const Cell* cells = Row(row);
    for (int column = from; column < to; ++column) {
        const Cell& cell = cells[column];
        if (cell.width == 0) continue;
        if (cell.chars[0] == 0) text.push_back(' ');
        for (char32_t c : cell.chars) {
            if (c == 0) break;
            AppendUtf8(text, c);
        }
    }
    while (text.size() > start && text.back() == ' ') text.pop_back();
}

}  // namespace zu::screen
