#pragma once
// What the program's terminal shows: libvterm's state layer reads the bytes
// (cursor moves, scrolling regions, modes, character sets) and draws into
// grids of our own, the normal screen and the alternate one. It answers no
// queries; the user's terminal does.
//
// Bytes fed are held and drawn when the model is next looked at (or once
// many are held). A flood of lines draws only what stays on the screen: of
// plain lines followed by enough further lines to scroll all of them away,
// only their colours are read (see ScrolledAway).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "screen/Cell.hpp"
#include "screen/Grid.hpp"
#include "screen/OwnedVterm.hpp"
#include "screen/TextRunFinder.hpp"
#include "screen/Utf8Filter.hpp"
#include "screen/VtermGuard.hpp"

struct VTermState;

namespace zu::screen {

class ScreenModel {
public:
    ScreenModel(int rows, int columns);  // a size below 1 counts as 1
    ~ScreenModel();
    ScreenModel(const ScreenModel&) = delete;  // libvterm's callbacks hold its address
    ScreenModel& operator=(const ScreenModel&) = delete;

    // Program output (markers already removed) or zu's own drawing; a
    // character may be split across calls.
    void Feed(std::string_view bytes);
    // Remembers where the cursor stands once what was fed so far is drawn,
    // for NotedCursor, without drawing it now.
    void NoteCursor();
    Position NotedCursor() const;
    // A smaller screen keeps the cursor's row, dropping rows from the top.
    void Resize(int rows, int columns);

    int Rows() const { return grids_[0].Rows(); }
    int Columns() const { return grids_[0].Columns(); }
    Position Cursor() const;
    bool CursorVisible() const;
    bool AlternateScreen() const;
    const Cell& At(int row, int column) const;
    // UTF-8, trailing blanks removed.
    std::string RowText(int row) const;
    // From one place (included) to another (not included), rows joined by
    // '\n'; {Rows(), 0} is the end of the screen.
    std::string TextBetween(Position from, Position to) const;

private:
    friend struct StateCallbacks;

    Grid& Shown() { return grids_[alternate_ ? 1 : 0]; }
    const Grid& Shown() const { return grids_[alternate_ ? 1 : 0]; }
    Grid& Hidden() { return grids_[alternate_ ? 0 : 1]; }
    Cell Blank() const;
    // Draws what is held. The model looks the same to its readers before and
    // after, so the readers that are const call it too.
    void Settle() const;
    void DrawHeld();
    void DrawSkipping(std::string_view bytes);
    std::size_t ScrolledAway(std::string_view bytes) const;
    void DrawColoursOf(std::string_view lines);
    void Draw(std::string_view bytes);
    Position CursorNow() const;
    void Write(std::string_view bytes);
    void WritePiece(std::string_view bytes);
    void ToLibvterm(std::string_view bytes);
    void MoveForward(std::size_t columns);
    void KeepCursorOnScreen();
    static constexpr std::size_t LeastWrittenAtOnce = 4;  // fewer are not worth a cursor move
    void Repeat(int count);

    static constexpr std::size_t MostHeld = 64 * 1024;
    std::string held_;        // fed, not drawn yet
    std::size_t noteAt_ = 0;  // in held_, when noteHeld_
    bool noteHeld_ = false;
    Position noted_;             // the cursor NoteCursor asked for
    bool drawnToGround_ = true;  // what was drawn ended outside every sequence
    Utf8Filter utf8_;
    VtermGuard guard_;
    TextRunFinder textRuns_;
    std::array<Grid, 2> grids_;  // the normal screen, the alternate screen
    OwnedVterm vterm_;
    VTermState* state_ = nullptr;
    Cell pen_;        // what the next glyph looks like
    Cell lastGlyph_;  // what REP repeats; width 0 for nothing
    bool alternate_ = false;
    bool cursorVisible_ = true;
};

}  // namespace zu::screen
