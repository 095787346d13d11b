/*
 * Checks that a terminal screen shows a prompt and an edited line exactly where a terminal would
 * place them. Bytes go through Feed into libvterm, whose cells are read back as UTF-8, and zu's
 * own screen model is read through the same LineView interface. The expected text is cut into
 * glyphs with cell widths, then walked from the start position and compared cell by cell. LayOut
 * and LineShownProblem each make that walk with the same wrapping rules, so a change to one must
 * be made in the other.
 */
#include "shell/line/LineScreen.hpp"

#include <cwchar>
#include <vector>

#include "shell/line/CharacterCells.hpp"
#include "text/Utf8.hpp"

namespace zu::test {

namespace {

constexpr std::uint32_t RightHalf = 0xFFFFFFFF;  // libvterm's mark on a wide character's second cell

// A character of the line as the terminal is to show it.
struct Shown {
    std::string glyph;  // what the cell holds: the character and its marks, or ^X for a control
    int width = 1;
    bool control = false;
};

// Splits the text into glyphs, so later indexes, the cursor's included, count these and not bytes
// or code points: "e", U+0301, "x" gives two entries, and cursor 1 is the "x".
std::vector<Shown> Characters(std::string_view text) {
    std::vector<Shown> shown;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = shell::DecodeUtf8(text, at);
        if (c < 0x20 || c == 0x7F) {
            // Flipping bit 0x40 gives the caret letter: 0x03 becomes 0x43, "^C", and 0x7F becomes
            // 0x3F, "^?". A newline is thus "^J" in two cells, not a row break.
            shown.push_back({std::string{'^', static_cast<char>(c ^ 0x40)}, 2, true});
            continue;
        }
        // wcwidth follows the locale's character type, so a character counts as two cells only
        // under a locale that knows it as wide.
        int width = wcwidth(static_cast<wchar_t>(c));
        if (width == 0 && !shown.empty()) {
            AppendUtf8(shown.back().glyph, c);
            continue;
        }
        shown.push_back({});
        AppendUtf8(shown.back().glyph, c);
        // Both -1 (not printable) and a zero-width character with nothing before it to join are
        // given one cell.
        shown.back().width = width == 2 ? 2 : 1;
    }
    return shown;
}

// A control is shown as two narrow cells.
std::string CellsOf(const LineView& screen, LinePlace at, const Shown& c) {
    if (c.control) return screen.CellText(at.row, at.column) + screen.CellText(at.row, at.column + 1);
    return screen.CellText(at.row, at.column);
}

}  // namespace

LineScreen::LineScreen(int rows, int columns)
    : vt_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(vt_)), rows_(rows), columns_(columns) {
    vterm_set_utf8(vt_, 1);
    callbacks_.settermprop = &LineScreen::OnTermProp;
    // libvterm keeps the pointer to callbacks_ and hands `this` back to OnTermProp, so both must
    // stay in place for as long as vt_ lives.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
}

// Freeing vt_ frees screen_ as well, which belongs to it.
LineScreen::~LineScreen() { vterm_free(vt_); }

int LineScreen::OnTermProp(VTermProp prop, VTermValue* value, void* self) {
    if (prop == VTERM_PROP_CURSORSHAPE) static_cast<LineScreen*>(self)->cursorShape_ = value->number;
    return 1;
}

void LineScreen::Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void LineScreen::Resize(int rows, int columns) {
    vterm_set_size(vt_, rows, columns);
    vterm_screen_flush_damage(screen_);
    rows_ = rows;
    columns_ = columns;
}

std::string LineScreen::CellText(int row, int column) const {
    VTermScreenCell cell{};
    // "?" differs from a blank, so a cell outside the screen never passes Blank.
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return "?";
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    // Must come before the loop below, which would otherwise encode the mark as a character.
    if (cell.chars[0] == RightHalf) return "";
    if (cell.chars[0] == 0) return " ";
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) AppendUtf8(text, cell.chars[i]);
    return text;
}

std::string ModelLineView::CellText(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return "?";
    const screen::Cell& cell = model_.At(row, column);
    if (cell.width == 0) return "";
    if (cell.chars[0] == 0) return " ";
    std::string text;
    for (int i = 0; i < screen::Cell::MaxChars && cell.chars[i] != 0; ++i) AppendUtf8(text, cell.chars[i]);
    return text;
}

// Spaces that belong to the line are cut at the row's end too, so this cannot tell typed spaces
// from blank cells.
std::string LineView::RowText(int row) const {
    std::string text;
    for (int c = 0; c < Columns(); ++c) text += CellText(row, c);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string LineView::Picture(std::string_view separator) const {
    std::string all;
    for (int r = 0; r < Rows(); ++r) {
        all += '|';
        all += RowText(r);
        all += separator;
    }
    return all;
}

LinePlace LineScreen::Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row, pos.col};
}

LineLayout LayOut(std::string_view text, std::size_t cursor, LinePlace start, int columns) {
    LineLayout layout;
    LinePlace at = start;
    std::vector<Shown> shown = Characters(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A glyph is never split across rows: with 10 columns, a width of 2 at column 9 gives 11,
        // so it starts the next row and column 9 stays empty.
        if (at.column + shown[i].width > columns) at = {at.row + 1, 0};
        if (i == cursor) layout.cursor = at;
        at.column += shown[i].width;
        // A full row moves on at once, so after 10 narrow characters in 10 columns from column 0
        // the place is column 0 of the next row, not column 9.
        if (at.column == columns) at = {at.row + 1, 0};
    }
    layout.end = at;
    // Also covers empty text, where the cursor is at `start`.
    if (cursor >= shown.size()) layout.cursor = at;
    return layout;
}

std::string LineShownProblem(const LineView& screen, std::string_view prompt, LinePlace start, std::string_view text,
                             std::size_t cursor) {
    auto problem = [&screen](const std::string& what) { return what + "; the screen:\n" + screen.Picture(); };
    auto onScreen = [&screen](int row) { return row >= 0 && row < screen.Rows(); };
    std::string promptShown;
    // A wide character's right half adds "", so the joined cells equal the prompt's own bytes;
    // nothing is trimmed, so its trailing space counts.
    for (int c = 0; onScreen(start.row) && c < start.column; ++c) promptShown += screen.CellText(start.row, c);
    if (onScreen(start.row) && promptShown != prompt) return problem("the prompt is gone");
    LinePlace at = start;
    int columns = screen.Columns();
    std::vector<Shown> shown = Characters(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& c = shown[i];
        if (at.column + c.width > columns) {
            if (onScreen(at.row) && !screen.Blank(at.row, at.column))
                return problem("no blank before a wrapped character");
            at = {at.row + 1, 0};
        }
        if (onScreen(at.row) && CellsOf(screen, at, c) != c.glyph)
            return problem("character " + std::to_string(i + 1) + " (" + c.glyph + ") is not at row " +
                           std::to_string(at.row) + " column " + std::to_string(at.column));
        at.column += c.width;
        if (at.column == columns) at = {at.row + 1, 0};
    }
    // The first row is checked from the cell after the line, and the rows below it from column 0
    // down to the screen's bottom.
    for (LinePlace blank = at; blank.row < screen.Rows(); blank = {blank.row + 1, 0}) {
        for (; blank.column < columns; ++blank.column) {
            if (onScreen(blank.row) && !screen.Blank(blank.row, blank.column))
                return problem("a cell after the line is not blank: row " + std::to_string(blank.row) + " column " +
                               std::to_string(blank.column));
        }
    }
    LineLayout layout = LayOut(text, cursor, start, columns);
    LinePlace seen = screen.Cursor();
    if (seen.row != layout.cursor.row || seen.column != layout.cursor.column)
        return problem("the cursor is at " + std::to_string(seen.row) + "," + std::to_string(seen.column) + ", not " +
                       std::to_string(layout.cursor.row) + "," + std::to_string(layout.cursor.column));
    return {};
}

}  // namespace zu::test
