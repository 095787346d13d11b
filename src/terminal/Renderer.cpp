#include "terminal/Renderer.hpp"

#include <unistd.h>

#include "terminal/Curses.hpp"

namespace zu::terminal {

using machine::Cell;
using machine::CursorLook;
using machine::Video;

namespace {
Palette PaletteOfTerminal() {
    if (!has_colors()) return Palette::Monochrome;
    return COLORS >= 16 ? Palette::Colours16 : Palette::Colours8;
}

attr_t Rendition(const CellStyle& style) {
    attr_t a = WA_NORMAL;
    if (style.bold) a |= WA_BOLD;
    if (style.blink) a |= WA_BLINK;
    if (style.underline) a |= WA_UNDERLINE;
    if (style.reverse) a |= WA_REVERSE;
    return a;
}

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}
}  // namespace

Renderer::Renderer(int outputFd, CursorShapes shapes, bool unicode)
    : outputFd_(outputFd), shapes_(std::move(shapes)), glyphs_(unicode), palette_(PaletteOfTerminal()) {}

void Renderer::Flush(const Video& video) {
    if (valid_ && video.Changes() == seenChanges_ && video.Bells() == seenBells_) return;
    if (!Fits(video)) {
        ShowSizeNotice(video);
        return;
    }
    if (!valid_ || video.Mode() != drawnMode_) {
        werase(stdscr);
        valid_ = false;
    }
    for (int row = 0; row < Video::Rows; ++row) DrawRow(video, row);
    valid_ = true;
    drawnMode_ = video.Mode();
    seenChanges_ = video.Changes();
    PlaceCursor(video);
    if (video.Bells() != seenBells_) {
        seenBells_ = video.Bells();
        beep();
    }
}

void Renderer::Resized() {
    valid_ = false;
    clearok(curscr, TRUE);
}

bool Renderer::Fits(const Video& video) const {
    return getmaxy(stdscr) >= Video::Rows && getmaxx(stdscr) >= video.Columns();
}

void Renderer::ShowSizeNotice(const Video& video) {
    std::string notice = "zu needs a terminal of at least " + std::to_string(video.Columns()) + "x" +
                         std::to_string(Video::Rows) + "; this one is " + std::to_string(getmaxx(stdscr)) + "x" +
                         std::to_string(getmaxy(stdscr));
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    // On a very narrow terminal the notice wraps rather than losing the size.
    mvwaddstr(stdscr, 0, 0, notice.c_str());
    wrefresh(stdscr);
    valid_ = false;
}

void Renderer::DrawRow(const Video& video, int row) {
    std::array<cchar_t, MaxColumns> run{};
    const int columns = video.Columns();
    Cell* drawn = &drawn_[static_cast<std::size_t>(row * MaxColumns)];
    const auto r = static_cast<std::uint8_t>(row);
    int column = 0;
    while (column < columns) {
        Cell cell = video.CellAt(r, static_cast<std::uint8_t>(column));
        if (valid_ && drawn[column] == cell) {
            ++column;
            continue;
        }
        int start = column;
        int length = 0;
        do {
            run[static_cast<std::size_t>(length++)] = Look(cell, video.Mode());
            drawn[column] = cell;
            if (++column == columns) break;
            cell = video.CellAt(r, static_cast<std::uint8_t>(column));
        } while (!valid_ || drawn[column] != cell);
        mvwadd_wchnstr(stdscr, row, start, run.data(), length);
    }
}

cchar_t Renderer::Look(Cell cell, std::uint8_t mode) const {
    CellStyle style = StyleFor(cell.attribute, mode, palette_);
    wchar_t text[2] = {style.hidden ? L' ' : glyphs_.For(cell.character), L'\0'};
    cchar_t c{};
    setcchar(&c, text, Rendition(style), pairs_.PairFor(style), nullptr);
    return c;
}

void Renderer::PlaceCursor(const Video& video) {
    bool onScreen = video.CursorRow() < Video::Rows && video.CursorColumn() < video.Columns();
    bool visible = onScreen && video.Look() != CursorLook::Hidden;
    if (onScreen) wmove(stdscr, video.CursorRow(), video.CursorColumn());
    // Hide before drawing and show after, so the cursor never flickers across the screen.
    if (!visible) SetVisible(false);
    wnoutrefresh(stdscr);
    doupdate();
    if (!visible) return;
    SetVisible(true);
    SendShape(video.Look());
}

void Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return;
    curs_set(visible ? 1 : 0);
    visible_ = visible;
}

void Renderer::SendShape(CursorLook look) {
    if (shape_ == look) return;
    WriteAll(outputFd_, look == CursorLook::Block ? shapes_.block : shapes_.line);
    shape_ = look;
}

}  // namespace zu::terminal
