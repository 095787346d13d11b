#pragma once
// The cells of one screen (the normal or the alternate one). Whole rows
// scroll by reordering an index of rows, and each row knows where its blank
// end begins, so a line of output at the bottom costs the clearing of what
// was written in the row that comes in, not a screen's copying.
#include <string>
#include <string_view>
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

    // Puts a glyph of width 1 or 2 with the look of pen (whose chars are 0)
    // at a place where it fits, and returns its cell for the characters. The
    // halves of wide characters it overwrites become blanks.
    Cell& Put(Position at, int width, const Cell& pen);
    // Puts printable ASCII, one character a cell, where it fits, as Put does
    // one character at a time.
    void PutAscii(Position at, std::string_view text, const Cell& pen);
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
    // From column `from` on, every cell of a stored row is `blank`.
    struct BlankEnd {
        int from = 0;
        Cell blank;
    };

    int Stored(int row) const { return order_[row]; }
    void FillRow(int row, int left, int right, const Cell& blank);
    void Written(int row, int right);
    void ScrollWholeRows(Rect rect, int downward, const Cell& blank);
    void MoveCells(Rect dest, Rect src);
    void Mend(Cell* row, int column);
    void CutWideEdges(Cell* row, int left, int right) const;
    void MendEdges(Rect rect);
    void AppendRowText(std::string& text, int row, int from, int to) const;

    int rows_;
    int columns_;
    std::vector<Cell> cells_;
    std::vector<int> order_;           // the stored row shown at each row of the screen
    std::vector<BlankEnd> blankEnds_;  // by stored row
};

}  // namespace zu::screen
