#include "terminal/Renderer.hpp"

#include <climits>
#include <cstring>
#include <cwchar>

#include <unistd.h>

#include "terminal/WriteAll.hpp"

namespace zu::terminal {

using machine::Cell;
using machine::CursorLook;
using machine::Video;

namespace {
constexpr Cell Blank{' ', DefaultAttribute};
// A gap this short is written over or crossed with a relative move rather
// than an absolute one.
constexpr int ShortGap = 4;

Palette PaletteOf(const Terminfo& t) {
    if (t.colours >= 16) return Palette::Colours16;
    return t.colours >= 8 ? Palette::Colours8 : Palette::Monochrome;
}

std::string Encoded(wchar_t glyph) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t n = std::wcrtomb(bytes, glyph, &state);
    return n == static_cast<std::size_t>(-1) ? std::string("?") : std::string(bytes, n);
}

// The first cell from byte `at` on that differs, or `bytes`; unchanged runs
// are passed over eight bytes at a time.
std::size_t NextDifference(const std::uint8_t* shown, const std::uint8_t* drawn, std::size_t at, std::size_t bytes) {
    constexpr std::size_t Word = sizeof(std::uint64_t);
    while (at + Word <= bytes && std::memcmp(shown + at, drawn + at, Word) == 0) at += Word;
    while (at < bytes && shown[at] == drawn[at] && shown[at + 1] == drawn[at + 1]) at += TextScreen::BytesPerCell;
    return at;
}

}  // namespace

Renderer::Renderer(int outputFd, Terminfo terminfo, CursorShapes shapes, bool unicode)
    : outputFd_(outputFd), terminfo_(std::move(terminfo)), shapes_(std::move(shapes)), palette_(PaletteOf(terminfo_)) {
    Glyphs glyphs(unicode);
    for (std::size_t b = 0; b < glyphBytes_.size(); ++b)
        glyphBytes_[b] = Encoded(glyphs.For(static_cast<std::uint8_t>(b)));
    out_.reserve(64 * 1024);
}

void Renderer::SetSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    valid_ = false;
    // After a stop the user's shell may have left the cursor in any state.
    visible_.reset();
    shape_.reset();
}

std::string Renderer::CursorBack() const {
    return (visible_ == true ? std::string() : terminfo_.showCursor) + shapes_.restore;
}

void Renderer::PrepareStyles(std::uint8_t mode) {
    if (stylesMode_ == mode) return;
    for (std::size_t a = 0; a < styles_.size(); ++a) {
        CellStyle s = StyleFor(static_cast<std::uint8_t>(a), mode, palette_);
        std::string& seq = styleSequences_[a];
        seq = terminfo_.resetRendition;
        if (s.bold) seq += terminfo_.bold;
        if (s.blink) seq += terminfo_.blink;
        if (s.underline) seq += terminfo_.underline;
        if (s.reverse) seq += terminfo_.reverse;
        if (s.foreground != CellStyle::Default) seq += terminfo_.Foreground(s.foreground);
        if (s.background != CellStyle::Default) seq += terminfo_.Background(s.background);
        styles_[a] = s;
    }
    stylesMode_ = mode;
}

void Renderer::Flush(const TextScreen& screen) {
    const Video& video = screen.Video();
    if (valid_ && video.Changes() == seenChanges_ && video.Bells() == seenBells_) return;
    out_.clear();
    if (rows_ < Rows || columns_ < video.Columns()) {
        ShowSizeNotice(video);
        return;
    }
    PrepareStyles(video.Mode());
    if (!valid_ || video.Mode() != drawnMode_) StartAfresh();
    drawnMode_ = video.Mode();
    bool hide = video.Look() == CursorLook::Hidden && visible_ != false;
    if (hide) {
        out_ += terminfo_.hideCursor;
        visible_ = false;
    }
    DrawChangedRows(screen);
    seenChanges_ = video.Changes();
    PlaceCursor(video);
    if (video.Bells() != seenBells_) {
        seenBells_ = video.Bells();
        out_ += terminfo_.bell;
    }
    Send();
}

// Clears the terminal, so that only the cells that are not blank need drawing.
void Renderer::StartAfresh() {
    out_ += terminfo_.resetRendition;
    out_ += terminfo_.clear;
    style_ = CellStyle{};
    cursorRow_ = cursorColumn_ = 0;
    for (std::size_t i = 0; i < drawn_.size(); i += TextScreen::BytesPerCell) {
        drawn_[i] = Blank.character;
        drawn_[i + 1] = Blank.attribute;
    }
    valid_ = true;
}

void Renderer::ShowSizeNotice(const Video& video) {
    out_ += terminfo_.resetRendition;
    out_ += terminfo_.clear;
    // On a very narrow terminal the notice wraps rather than losing the size.
    out_ += "zu needs a terminal of at least " + std::to_string(video.Columns()) + "x" + std::to_string(Rows) +
            "; this one is " + std::to_string(columns_) + "x" + std::to_string(rows_);
    style_ = CellStyle{};
    cursorRow_ = cursorColumn_ = -1;
    valid_ = false;
    Send();
}

// At full width video memory and drawn_ have the same layout, so a block of
// unchanged rows is one comparison.
void Renderer::DrawChangedRows(const TextScreen& screen) {
    constexpr int RowsPerBlock = 5;
    static_assert(Rows % RowsPerBlock == 0);
    constexpr std::size_t BlockBytes = RowsPerBlock * MaxColumns * TextScreen::BytesPerCell;
    const bool fullWidth = screen.Columns() == MaxColumns;
    for (int first = 0; first < Rows; first += RowsPerBlock) {
        const std::uint8_t* shown = fullWidth ? screen.Rows(first, RowsPerBlock) : nullptr;
        if (shown != nullptr && std::memcmp(shown, DrawnRow(first), BlockBytes) == 0) continue;
        for (int row = first; row < first + RowsPerBlock; ++row) DrawRow(screen, row);
    }
}

void Renderer::DrawRow(const TextScreen& screen, int row) {
    const std::uint8_t* shown = screen.Row(row);
    if (shown == nullptr) return;
    std::uint8_t* drawn = DrawnRow(row);
    const auto bytes = static_cast<std::size_t>(screen.RowBytes());
    if (std::memcmp(shown, drawn, bytes) == 0) return;
    for (std::size_t at = NextDifference(shown, drawn, 0, bytes); at < bytes;
         at = NextDifference(shown, drawn, at + TextScreen::BytesPerCell, bytes)) {
        RewriteGap(shown, row, static_cast<int>(at / TextScreen::BytesPerCell));
        Put(row, static_cast<int>(at / TextScreen::BytesPerCell), {shown[at], shown[at + 1]});
        drawn[at] = shown[at];
        drawn[at + 1] = shown[at + 1];
    }
}

// A few unchanged cells in the style in effect cost less written again than
// skipped with a cursor move.
void Renderer::RewriteGap(const std::uint8_t* shown, int row, int column) {
    if (cursorRow_ != row || cursorColumn_ < 0 || column <= cursorColumn_ || column - cursorColumn_ > ShortGap) return;
    std::size_t gapBytes = 0;
    for (int c = cursorColumn_; c < column; ++c) {
        const std::uint8_t* cell = shown + c * TextScreen::BytesPerCell;
        if (styles_[cell[1]] != style_) return;
        gapBytes += glyphBytes_[cell[0]].size();
    }
    if (gapBytes > ShortGap) return;
    for (int c = cursorColumn_; c < column; ++c) {
        const std::uint8_t* cell = shown + c * TextScreen::BytesPerCell;
        out_ += styles_[cell[1]].hidden ? glyphBytes_[' '] : glyphBytes_[cell[0]];
    }
    cursorColumn_ = column;
}

void Renderer::Put(int row, int column, Cell cell) {
    const CellStyle& style = styles_[cell.attribute];
    bool corner = row == rows_ - 1 && column == columns_ - 1;
    // Writing the last cell of a terminal that wraps at once would scroll it.
    bool guardCorner = corner && terminfo_.autoMargins && !terminfo_.delayedWrap;
    if (guardCorner && terminfo_.marginsOff.empty()) return;
    MoveTo(row, column);
    if (style_ != style) {
        out_ += styleSequences_[cell.attribute];
        style_ = style;
    }
    if (guardCorner) out_ += terminfo_.marginsOff;
    out_ += style.hidden ? glyphBytes_[' '] : glyphBytes_[cell.character];
    if (guardCorner) out_ += terminfo_.marginsOn;
    // After the last column the terminal is about to wrap: its column is unknown.
    if (column + 1 < columns_) {
        cursorColumn_ = column + 1;
    } else {
        cursorRow_ = cursorColumn_ = -1;
    }
}

void Renderer::MoveTo(int row, int column) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    if (cursorRow_ == row && cursorColumn_ >= 0 && column > cursorColumn_ && column - cursorColumn_ <= ShortGap) {
        const std::string& right = terminfo_.Right(column - cursorColumn_);
        if (!right.empty()) {
            out_ += right;
            cursorColumn_ = column;
            return;
        }
    }
    if (cursorRow_ == row && column == 0) {
        out_ += '\r';
    } else {
        out_ += terminfo_.Goto(row, column);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Renderer::PlaceCursor(const Video& video) {
    bool onScreen = video.CursorRow() < Rows && video.CursorColumn() < video.Columns();
    bool visible = onScreen && video.Look() != CursorLook::Hidden;
    if (!visible) {
        if (visible_ != false) out_ += terminfo_.hideCursor;
        visible_ = false;
        return;
    }
    MoveTo(video.CursorRow(), video.CursorColumn());
    if (visible_ != true) out_ += terminfo_.showCursor;
    visible_ = true;
    if (shape_ != video.Look()) {
        out_ += video.Look() == CursorLook::Block ? shapes_.block : shapes_.line;
        shape_ = video.Look();
    }
}

void Renderer::Send() {
    WriteAll(outputFd_, out_);
    out_.clear();
}

}  // namespace zu::terminal
