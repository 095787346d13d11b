#pragma once
// The user's terminal for the line editor's tests: libvterm's screen, fed
// the editor's bytes, and the check that it shows the prompt and the line as
// a terminal places characters, with the cursor on the edit cursor.
#include <string>
#include <string_view>

#include <vterm.h>

#include "screen/ScreenModel.hpp"

namespace zu::test {

struct LinePlace {
    int row = 0;
    int column = 0;
};

// What the check reads of a terminal.
class LineView {
public:
    virtual ~LineView() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    // UTF-8 of the character in a cell with its marks; "" for the right half
    // of a wide character, " " for a blank.
    virtual std::string CellText(int row, int column) const = 0;
    virtual LinePlace Cursor() const = 0;

    bool Blank(int row, int column) const { return CellText(row, column) == " "; }
    std::string RowText(int row) const;  // trailing blanks cut
    std::string Picture(std::string_view separator = "\n") const;
};

// zu's own screen model, as the shell host keeps it.
class ModelLineView : public LineView {
public:
    explicit ModelLineView(const screen::ScreenModel& model) : model_(model) {}
    int Rows() const override { return model_.Rows(); }
    int Columns() const override { return model_.Columns(); }
    std::string CellText(int row, int column) const override;
    LinePlace Cursor() const override { return {model_.Cursor().row, model_.Cursor().column}; }

private:
    const screen::ScreenModel& model_;
};

// An independent terminal: libvterm's own screen layer.
class LineScreen : public LineView {
public:
    LineScreen(int rows, int columns);
    ~LineScreen() override;
    LineScreen(const LineScreen&) = delete;
    LineScreen& operator=(const LineScreen&) = delete;

    void Feed(std::string_view bytes);
    void Resize(int rows, int columns);
    int Rows() const override { return rows_; }
    int Columns() const override { return columns_; }
    std::string CellText(int row, int column) const override;
    LinePlace Cursor() const override;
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
// `cursor`; else what differs, with the screen. Rows of the line above or
// below the screen are not looked at.
std::string LineShownProblem(const LineView& screen, std::string_view prompt, LinePlace start, std::string_view text,
                             std::size_t cursor);

}  // namespace zu::test
