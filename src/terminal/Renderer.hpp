#pragma once
// Draws the machine's text screen: only the cells that changed since the last
// flush, found by diffing against a copy of what was drawn, written with the
// terminal's own sequences in a single write; the cursor at the machine's
// cursor with the machine's shape.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/Video.hpp"
#include "terminal/CellStyle.hpp"
#include "terminal/CursorShapes.hpp"
#include "terminal/Glyphs.hpp"
#include "terminal/Terminfo.hpp"
#include "terminal/TextScreen.hpp"

namespace zu::terminal {

class Renderer {
public:
    Renderer(int outputFd, Terminfo terminfo, CursorShapes shapes, bool unicode);

    // Brings the terminal up to date with the video memory.
    void Flush(const TextScreen& screen);
    // The terminal has this size now (or was someone else's for a while):
    // everything, cursor included, is drawn afresh at the next flush.
    void SetSize(int rows, int columns);
    // The bytes that give the user the cursor back: visible, in the user's shape.
    std::string CursorBack() const;

private:
    static constexpr int MaxColumns = 80;
    static constexpr int Rows = machine::Video::Rows;

    void PrepareStyles(std::uint8_t mode);
    void StartAfresh();
    void ShowSizeNotice(const machine::Video& video);
    void DrawChangedRows(const TextScreen& screen);
    void DrawRow(const TextScreen& screen, int row);
    std::uint8_t* DrawnRow(int row) {
        return &drawn_[static_cast<std::size_t>(row * MaxColumns * TextScreen::BytesPerCell)];
    }
    void RewriteGap(const std::uint8_t* shown, int row, int column);
    void Put(int row, int column, machine::Cell cell);
    void MoveTo(int row, int column);
    void PlaceCursor(const machine::Video& video);
    void Send();

    int outputFd_;
    Terminfo terminfo_;
    CursorShapes shapes_;
    Palette palette_;
    std::array<std::string, 256> glyphBytes_;
    std::array<CellStyle, 256> styles_{};
    std::array<std::string, 256> styleSequences_;
    std::optional<std::uint8_t> stylesMode_;

    int rows_ = Rows;
    int columns_ = MaxColumns;
    // In video memory's layout, so that an unchanged row is one comparison.
    std::array<std::uint8_t, Rows * MaxColumns * TextScreen::BytesPerCell> drawn_{};
    bool valid_ = false;  // drawn_ is what the terminal shows
    std::uint8_t drawnMode_ = 0;
    std::uint64_t seenChanges_ = 0;
    unsigned seenBells_ = 0;

    // The terminal's state as our own output left it; -1 and none: unknown.
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
    std::optional<CellStyle> style_;
    std::optional<bool> visible_;
    std::optional<machine::CursorLook> shape_;

    std::string out_;
};

}  // namespace zu::terminal
