#pragma once
// The edit line in front of a shell: the virtual PC's editing keys over a
// UTF-8 line drawn in the user's terminal. A character is a code point with
// the combining marks after it; each takes the cells the terminal gives it
// (wcwidth under the user's LC_CTYPE), and the line wraps over as many rows
// as it needs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/EditCommand.hpp"
#include "screen/Cell.hpp"
#include "shell/line/LineCanvas.hpp"
#include "shell/line/MacroTexts.hpp"
#include "terminal/CursorShapes.hpp"

namespace zu::shell {

class ShellHistory;

class LineEditor {
public:
    enum class Outcome : std::uint8_t {
        Editing,
        Submitted,
        SwitchToPlain,
        Interrupted /*Ctrl-C*/,
        EndOfFile /*Ctrl-D on empty*/
    };

    static constexpr std::size_t DefaultMaxBytes = 4094;

    LineEditor(ShellHistory& history, const MacroTexts& macros);

    // A new line right after the prompt: the cursor is at `start` on a screen
    // of rows x columns. Insert mode, with its cursor shape.
    void Start(screen::Position start, int rows, int columns, std::size_t maxBytes = DefaultMaxBytes);
    // One key. character is the typed Unicode character for TypeCharacter;
    // macroNumber 1..10 for RecallMacro. Submit stores nothing in the history:
    // the host knows which lines are the shell's own. Control characters
    // other than CR and LF may be typed or pasted: they stay in the line and
    // show as ^X, as the kernel's echo shows them.
    Outcome Apply(EditCommand command, char32_t character, std::uint8_t macroNumber);
    // Ctrl-C, Ctrl-D, Ctrl-Z at the prompt. After Ctrl-C the line stays in
    // sight with the cursor past its end, for the host's new prompt below.
    Outcome ApplyControl(std::uint8_t controlByte);
    void Paste(std::string_view utf8);  // inserted (or overwritten) as typed; newlines are refused

    // Bytes for the user's terminal (and the screen model) since the last call.
    void TakeOutput(std::string& out);
    // Blanks every cell the line drew; the cursor ends at the line's start.
    // Nothing is drawn until Start or RedrawAt.
    void EraseDrawn(std::string& out);
    // Draws the whole line again from `start`, where the terminal cursor is.
    void RedrawAt(screen::Position start, std::string& out);
    // New geometry; nothing is drawn: follow with RedrawAt.
    void Resize(int rows, int columns);
    void RestoreCursorShape(std::string& out);  // the user's own shape
    // The terminal's own sequences for the cursor's shapes (none where it
    // has none); DECSCUSR until told.
    void UseCursorShapes(terminal::CursorShapes shapes) { shapes_ = std::move(shapes); }
    // Bytes that draw the prompt's last row from its column 0 to the start
    // of the line, for this line (Start forgets them): a line taller than the
    // screen scrolls that row away, and Home brings it back. Without them it
    // comes back blank.
    void SetPrompt(std::string_view bytes);

    // The history Up and Down walk from the next Start on.
    void UseHistory(ShellHistory& history) { history_ = &history; }
    ShellHistory& History() const { return *history_; }
    // The text between bytes from and to replaced; the cursor after it.
    void ReplaceBytes(std::size_t from, std::size_t to, std::string_view utf8);
    // A new text with the cursor at a byte of it, drawn at the next RedrawAt;
    // its newlines (a history entry of several lines) stay, shown as ^J.
    void SetLine(std::string_view utf8, std::size_t cursorByte);
    // Up and Down go on from history line `index`; past the newest line, `typed` comes back.
    void RecallFrom(std::size_t index, std::string_view typed);
    void MoveCursorToCharacter(std::size_t index) { MoveCursor(std::min(index, cells_.size())); }
    std::size_t CursorByte() const { return ByteAt(cursor_); }

    std::string_view Text() const { return text_; }
    bool InsertMode() const { return insertMode_; }
    std::size_t Characters() const { return cells_.size(); }
    std::size_t CursorCharacter() const { return cursor_; }  // from 0; Characters() is past the end
    screen::Position CursorPosition() const;                 // on the screen, as drawn
    screen::Position StartPosition() const;                  // row < 0 once the start scrolled off

private:
    struct Cell {
        std::uint32_t offset;  // of its first byte in text_
        Spot at;
        std::uint8_t width;
        std::uint8_t marks;
        bool gap;  // a blank cell at the end of the row above
    };

    // The text alone; each returns false when the line does not change.
    bool InsertCharacter(std::size_t index, char32_t c);
    bool OverwriteCharacter(std::size_t index, char32_t c);
    bool AddMark(std::size_t index, char32_t c);
    void RemoveCharacters(std::size_t index, std::size_t count);
    void SetText(std::string_view utf8);
    bool Type(char32_t c, std::size_t& changedFrom);

    // Drawing: the line from character `from` on, then the cursor.
    Spot Place(std::size_t index, Spot after);
    void Layout(std::size_t from);
    void PutCell(std::size_t index);
    void Redraw(std::size_t from);
    void DrawFrom(std::size_t from);
    void DrawRows(RowSpan rows);
    void ShowCursor();
    void ShowModeCursor();

    // The keys.
    Outcome TypeKey(char32_t c);
    void MoveCursor(std::size_t to);
    void MoveCursorUnlessThere(std::size_t to);
    void WordLeft();
    void WordRight();
    void DeleteAt();
    void DeleteBefore();
    void DeleteWord();
    void DeleteToEnd();
    void ReplaceLine(std::string_view utf8);
    void RecallOlder();
    void RecallNewer();
    void RecallMacro(std::uint8_t n);
    void SetInsertMode(bool insert);

    std::size_t Bytes(std::size_t index) const;  // of character index
    std::string_view CharacterText(std::size_t index) const;
    bool IsSpace(std::size_t index) const;
    auto Spaces() const {
        return [this](std::size_t index) { return IsSpace(index); };
    }
    Spot EndOf(std::size_t index) const;  // the cell after character index
    Spot CursorSpot() const;
    std::size_t ByteAt(std::size_t index) const;

    ShellHistory* history_;
    const MacroTexts& macros_;
    LineCanvas canvas_;
    std::string text_;
    std::vector<Cell> cells_;
    std::size_t cursor_ = 0;  // character under the cursor, from 0
    std::size_t maxBytes_ = DefaultMaxBytes;
    bool insertMode_ = true;
    Spot end_;                // the cell after the line, as drawn
    std::size_t recall_ = 0;  // history line shown; Size(): the line being typed
    std::string typed_;       // the line being typed, kept while the history is walked
    std::string prompt_;
    terminal::CursorShapes shapes_ = terminal::CursorShapes::Decscusr();
};

}  // namespace zu::shell
