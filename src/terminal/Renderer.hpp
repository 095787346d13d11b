#pragma once
// Draws the machine's text screen with ncurses: only the cells that changed
// since the last flush, from a copy of what was drawn, in one update; the
// cursor at the machine's cursor with the machine's shape.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/Video.hpp"
#include "terminal/CellStyle.hpp"
#include "terminal/ColourPairs.hpp"
#include "terminal/Curses.hpp"
#include "terminal/CursorShapes.hpp"
#include "terminal/Glyphs.hpp"

namespace zu::terminal {

class Renderer {
public:
    // On the current ncurses screen (colours started); shape sequences go
    // straight to outputFd after each update.
    Renderer(int outputFd, CursorShapes shapes, bool unicode);

    // Brings the terminal up to date with the video memory.
    void Flush(const machine::Video& video);
    // The terminal's size changed (ncurses already knows): draw all afresh.
    void Resized();
    // The shape the cursor was last given, none before the first flush.
    std::optional<machine::CursorLook> Shape() const { return shape_; }
    Palette Colours() const { return palette_; }

private:
    static constexpr int MaxColumns = 80;
    bool Fits(const machine::Video& video) const;
    void ShowSizeNotice(const machine::Video& video);
    void DrawRow(const machine::Video& video, int row);
    cchar_t Look(machine::Cell cell, std::uint8_t mode) const;
    void PlaceCursor(const machine::Video& video);
    void SetVisible(bool visible);
    void SendShape(machine::CursorLook look);

    int outputFd_;
    CursorShapes shapes_;
    Glyphs glyphs_;
    Palette palette_;
    mutable ColourPairs pairs_;
    std::array<machine::Cell, machine::Video::Rows * MaxColumns> drawn_{};
    bool valid_ = false;  // drawn_ is what the terminal shows
    std::uint8_t drawnMode_ = 0;
    std::uint64_t seenChanges_ = 0;
    unsigned seenBells_ = 0;
    std::optional<bool> visible_;
    std::optional<machine::CursorLook> shape_;
};

}  // namespace zu::terminal
