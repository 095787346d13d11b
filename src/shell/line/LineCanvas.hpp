#pragma once
// Where the edit line's cells are and how the user's terminal cursor gets
// there, with relative moves only: the row the prompt is on is known only
// from what was drawn. Rows count from the line's first row, so a scroll of
// the screen moves the line's start, not its cells. A line taller than the
// screen is seen through it: only rows on the screen are drawn, and the
// screen scrolls to keep the cursor in sight.
#include <cstdint>
#include <string>
#include <string_view>

namespace zu::shell {

struct Spot {
    int row = 0;
    int column = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
};

inline bool Before(Spot a, Spot b) { return a.row < b.row || (a.row == b.row && a.column < b.column); }

// Line rows from `first` to `last`; empty when last < first.
struct RowSpan {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
};

class LineCanvas {
public:
    LineCanvas();

    // The line begins at the terminal cursor, which is at `column` of screen
    // row `screenRow`.
    void Start(int screenRow, int column, int rows, int columns);
    // The line begins again at the terminal cursor, at the same size.
    void Restart(int screenRow, int column) { Start(screenRow, column, rows_, columns_); }
    void SetSize(int rows, int columns);
    int Columns() const { return columns_; }
    int StartScreenRow() const { return startRow_; }
    Spot First() const { return {0, startColumn_}; }
    bool Visible(int row) const { return startRow_ + row >= 0 && startRow_ + row < rows_; }

    // Where a character of `width` cells goes after one that ended at `end`,
    // and whether it leaves a blank cell at the end of the row above.
    Spot Place(Spot end, int width, bool& gap) const {
        gap = end.column + width > columns_;
        return gap ? Spot{end.row + 1, 0} : end;
    }
    // The cell after a character placed at `at`: the next row's first when
    // it filled its row.
    Spot After(Spot at, int width) const {
        return at.column + width >= columns_ ? Spot{at.row + 1, 0} : Spot{at.row, at.column + width};
    }

    void MoveTo(Spot to);  // `to` on the screen
    // Writes one character at `at`, blanking the gap first; off the screen
    // nothing is written.
    void Put(Spot at, std::string_view bytes, int width, bool gap);
    // After the last character: a filled last column leaves the terminal
    // waiting to wrap, so the wrap is made (a space, erased) to have the
    // cursor on the cell after the line.
    void EndLine();
    // Blanks what is on the screen from `from` to the end of row `lastRow`.
    void Erase(Spot from, int lastRow);
    // Scrolls the screen until `spot` is on it; returns the line rows that
    // came into sight, blank now.
    RowSpan ScrollToShow(Spot spot);
    // The prompt's bytes, to be written again from column 0 of row 0.
    void DrawPrompt(std::string_view bytes);

    void Emit(std::string_view bytes) { out_.append(bytes); }
    void TakeOutput(std::string& out);

private:
    Spot Cursor() const;  // where the terminal cursor is, a wrap waiting counted as made
    void EmitCount(int n, char final);

    std::string out_;
    int rows_ = 25;
    int columns_ = 80;
    int startRow_ = 0;  // the screen row of the line's first row; < 0 once scrolled off
    int startColumn_ = 0;
    int row_ = 0;     // the terminal cursor, in line rows
    int column_ = 0;  // == columns_: waiting to wrap after the last column
};

}  // namespace zu::shell
