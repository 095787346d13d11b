#pragma once
// The cells of one screen (the normal or the alternate one). Whole rows
// scroll by reordering an index of rows, so output at the bottom costs one
// row's clearing, not a screen's copying.
#include <string>
#include <vector>

#include "screen/Cell.hpp"

namespace zu::screen {

// Rows and columns from start (included) to end (not included).
struct Rect {
    int top = 0, bottom = 0, left = 0, right = 0;
};

class Grid {
public:
    Grid(int rows, int columns);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    const Cell& At(int row, int column) const { return Row(row)[column]; }

    // A glyph of width 1 or 2 at a place where it fits; the halves of wide
    // characters it overwrites become blanks.
    void Put(Position at, const Cell& glyph);
    void Fill(Rect rect, const Cell& blank);
    // Moves the cells of rect up by downward rows (down when negative) and
    // left by rightward columns, filling what they leave with blank.
    void Scroll(Rect rect, int downward, int rightward, const Cell& blank);
    // Keeps the rows from firstKept on, as many as fit, and the columns that fit.
    void Resize(int rows, int columns, int firstKept);

    // The text of cells from one place (included) to another (not included), in
    // reading order, each row's part without trailing blanks, rows joined by '\n'.
    std::string Text(Position from, Position to) const;

private:
    Cell* Row(int row) { return cells_.data() + static_cast<std::size_t>(order_[row]) * columns_; }
    const Cell* Row(int row) const { return cells_.data() + static_cast<std::size_t>(order_[row]) * columns_; }
    void ScrollWholeRows(Rect rect, int downward, const Cell& blank);
    void MoveCells(Rect dest, Rect src);
    void Mend(Cell* row, int column);
    void MendEdges(Rect rect);
    void AppendRowText(std::string& text, int row, int from, int to) const;

    int rows_;
    int columns_;
    std::vector<Cell> cells_;
    std::vector<int> order_;  // the stored row shown at each row of the screen
};

}  // namespace zu::screen
