/*
 * Holds a screen as one vector of cells, row after row, with a cursor counted from 0. Feed changes
 * it, and the const methods read cells or text from it.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
namespace zu::screen {
struct Position { int row = 0; int column = 0; };
// A first character of 0 marks a blank cell, which is read back as a space.
struct Cell { char32_t chars[6] {}; std::uint8_t width = 1; };
// A crude grid: printable text, CR, LF, BS and a few CSI moves. Stand-in only.
class ScreenModel {
public:
    ScreenModel(int rows, int columns) { Resize(rows, columns); }
    void Feed(std::string_view bytes);
    // Old contents are not carried over: all cells become blank and the cursor returns to the top
    // left.
    void Resize(int rows, int columns) { rows_ = rows; columns_ = columns; grid_.assign(static_cast<std::size_t>(rows * columns), Cell{}); cursor_ = {}; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    Position Cursor() const { return cursor_; }
    bool CursorVisible() const { return visible_; }
    bool AlternateScreen() const { return false; }
    // Indexes are not checked, so callers must stay inside the grid. In 80 columns, row 2, column
    // 5 is cell 165.
    const Cell& At(int row, int column) const { return grid_[static_cast<std::size_t>(row * columns_ + column)]; }
    std::string RowText(int row) const;
    std::string TextBetween(Position from, Position to) const;
private:
    void Put(char32_t c);
    void LineFeed();
    void Csi(char final);
    Cell& CellAt(int r, int c) { return grid_[static_cast<std::size_t>(r * columns_ + c)]; }
    int rows_ = 0, columns_ = 0;
    std::vector<Cell> grid_;
    Position cursor_;
    bool visible_ = true;
    bool pendingWrap_ = false;
    int state_ = 0;  // 0 text, 1 esc, 2 csi, 3 osc
    std::string params_;
    // The code point being built, and how many continuation bytes it still needs.
    char32_t cp_ = 0; int need_ = 0;
};
}  // namespace zu::screen
