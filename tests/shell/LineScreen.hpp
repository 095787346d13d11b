#pragma once
// The user's terminal for the line editor's tests: libvterm's screen, fed
// the editor's bytes, and the check that it shows the prompt and the line as
// a terminal places characters, with the cursor on the edit cursor.
#include <string>
#include <string_view>

#include <vterm.h>

namespace zu::test {

struct LinePlace {
    int row = 0;
    int column = 0;
};

class LineScreen {
public:
    LineScreen(int rows, int columns);
    ~LineScreen();
    LineScreen(const LineScreen&) = delete;
    LineScreen& operator=(const LineScreen&) = delete;

    void Feed(std::string_view bytes);
    void Resize(int rows, int columns);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // UTF-8 of the character in a cell with its marks; "" for the right half
    // of a wide character, " " for a blank.
    std::string CellText(int row, int column) const;
    bool Blank(int row, int column) const;
    std::string RowText(int row) const;  // trailing blanks cut
    std::string Picture(std::string_view separator = "\n") const;
    LinePlace Cursor() const;
    int CursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*

private:
    static int OnTermProp(VTermProp prop, VTermValue* value, void* self);
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    int rows_;
    int columns_;
    int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
};

// Where a terminal puts the line `text` begun at `start` (the prompt before
// it), character by character: the end of the line and the cell of
// character `cursor` (from 0; past the last: the cell after the line).
struct LineLayout {
    LinePlace cursor;
    LinePlace end;  // the cell after the line; the next row's first after a full row
    bool fits = true;
};
LineLayout LayOut(std::string_view text, std::size_t cursor, LinePlace start, int columns);

// Empty when the screen shows `prompt` ending at `start`, the line after it
// as a terminal places it, nothing else below, and the cursor on character
// `cursor`; else what differs, with the screen.
std::string LineShownProblem(const LineScreen& screen, std::string_view prompt, LinePlace start, std::string_view text,
                             std::size_t cursor);

}  // namespace zu::test
