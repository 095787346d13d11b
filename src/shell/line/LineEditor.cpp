/*
 * Keeps an edit line as two parallel records: text_ holds the UTF-8 bytes, and cells_ holds one
 * entry per character with its byte offset, width and place on the canvas. An edit changes both
 * and shifts the offsets behind it, then Redraw places and draws the cells from the first changed
 * character, blanks what a longer line left behind and puts the cursor back. Output gathers in
 * canvas_ until TakeOutput or one of the calls that take an output string collects it. Recalled,
 * macro and replaced lines go through SetText, which rebuilds both records from scratch.
 */
#include "shell/line/LineEditor.hpp"

#include <algorithm>

#include "editor/EditRules.hpp"
#include "shell/line/ShellHistory.hpp"
#include "shell/line/CharacterCells.hpp"
#include "text/ControlCharacters.hpp"
#include "text/Utf8.hpp"

namespace zu::shell {

namespace {

// A terminal cell holds six code points: a character and five marks.
constexpr std::uint8_t MostMarks = 5;

// The largest index, so that std::min with a real index yields that index; Paste also reads it as
// "nothing changed".
constexpr std::size_t Nowhere = static_cast<std::size_t>(-1);

}  // namespace

LineEditor::LineEditor(ShellHistory& history, const MacroTexts& macros) : history_(&history), macros_(macros) {
    text_.reserve(DefaultMaxBytes + 1);
    typed_.reserve(DefaultMaxBytes + 1);
    cells_.reserve(DefaultMaxBytes + 1);
    end_ = canvas_.First();
}

void LineEditor::Start(screen::Position start, int rows, int columns, std::size_t maxBytes) {
    maxBytes_ = maxBytes;
    // Room for the longest line now, so that no key allocates.
    text_.reserve(maxBytes + 1);
    typed_.reserve(maxBytes + 1);
    cells_.reserve(maxBytes + 1);
    text_.clear();
    cells_.clear();
    cursor_ = 0;
    insertMode_ = true;
    canvas_.Start(start.row, start.column, rows, columns);
    end_ = canvas_.First();
    // One past the newest entry stands for the line being typed, so the first RecallOlder knows to
    // save it.
    recall_ = history_->Size();
    typed_.clear();
    prompt_.clear();
    ShowModeCursor();
}

// ---- the text ----

std::size_t LineEditor::ByteAt(std::size_t index) const {
    // An index at or past the end gives the size of the text, which lets Bytes find the last
    // character's length by subtraction. In "aé" the offsets are 0 and 1, so Bytes(1) is 3 - 1 =
    // 2.
    return index < cells_.size() ? cells_[index].offset : text_.size();
}

std::size_t LineEditor::Bytes(std::size_t index) const { return ByteAt(index + 1) - ByteAt(index); }

std::string_view LineEditor::CharacterText(std::size_t index) const {
    return std::string_view(text_).substr(cells_[index].offset, Bytes(index));
}

// The character is compared with its marks, so a space that carries a combining mark does not
// separate words.
bool LineEditor::IsSpace(std::size_t index) const { return index < cells_.size() && CharacterText(index) == " "; }

// The length is checked before anything changes, so a character that does not fit leaves text_ and
// cells_ as they were. The index may be cells_.size(), which appends.
bool LineEditor::InsertCharacter(std::size_t index, char32_t c) {
    char bytes[4];
    std::size_t n = EncodeUtf8(c, bytes);
    if (text_.size() + n > maxBytes_) return false;
    auto offset = static_cast<std::uint32_t>(ByteAt(index));
    text_.insert(offset, bytes, n);
    // Everything but a narrow character takes two cells, which is also the room a newline needs
    // when it is shown as ^J.
    std::uint8_t width = KindOf(c) == CharacterKind::Narrow ? 1 : 2;
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index), Cell{offset, {}, width, 0, false});
    // The characters behind the new one now begin n bytes later; without this every later lookup
    // would cut the text in the wrong place.
    for (std::size_t i = index + 1; i < cells_.size(); ++i) cells_[i].offset += static_cast<std::uint32_t>(n);
    return true;
}

// The new character replaces the old one together with its marks, which is why the mark count goes
// back to 0. At the end of the line there is nothing to replace, so it inserts.
bool LineEditor::OverwriteCharacter(std::size_t index, char32_t c) {
    if (index == cells_.size()) return InsertCharacter(index, c);
    char bytes[4];
    std::size_t n = EncodeUtf8(c, bytes);
    std::size_t old = Bytes(index);
    if (text_.size() - old + n > maxBytes_) return false;
    text_.replace(cells_[index].offset, old, bytes, n);
    cells_[index].width = KindOf(c) == CharacterKind::Narrow ? 1 : 2;
    cells_[index].marks = 0;
    // The difference may be negative: with n = 1 and old = 3 it wraps around, and the 32-bit
    // addition wraps back, so each offset drops by 2.
    for (std::size_t i = index + 1; i < cells_.size(); ++i) cells_[i].offset += static_cast<std::uint32_t>(n - old);
    return true;
}

// Attaches a combining mark to an existing character without adding a cell. A control character
// takes none, because PutCell draws it as a caret pair from its first byte and the mark would
// never show.
bool LineEditor::AddMark(std::size_t index, char32_t c) {
    if (index >= cells_.size()) return false;
    Cell& cell = cells_[index];
    if (cell.marks == MostMarks || IsControlByte(text_[cell.offset])) return false;
    char bytes[4];
    std::size_t n = EncodeUtf8(c, bytes);
    if (text_.size() + n > maxBytes_) return false;
    // The start of the next character is the end of this one, so a further mark lands behind those
    // already there.
    text_.insert(ByteAt(index + 1), bytes, n);
    ++cell.marks;
    for (std::size_t i = index + 1; i < cells_.size(); ++i) cells_[i].offset += static_cast<std::uint32_t>(n);
    return true;
}

// Needs index + count to be at most cells_.size(). The byte count is taken before the erase, while
// the offsets still match the text.
void LineEditor::RemoveCharacters(std::size_t index, std::size_t count) {
    std::size_t from = ByteAt(index);
    std::size_t bytes = ByteAt(index + count) - from;
    text_.erase(from, bytes);
    auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index);
    cells_.erase(first, first + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = index; i < cells_.size(); ++i) cells_[i].offset -= static_cast<std::uint32_t>(bytes);
}

// Leaves cursor_ alone, so the caller must set it afterwards. The argument must not view text_,
// which is cleared before the argument is read. A mark with no character before it is dropped.
void LineEditor::SetText(std::string_view utf8) {
    text_.clear();
    cells_.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = DecodeUtf8(utf8, at);
        if (c == NoCharacter) continue;
        CharacterKind kind = KindOf(c);
        // A history entry of several lines keeps its newlines, shown as ^J,
        // so that Enter hands the same text over; no key types one.
        if (kind == CharacterKind::Refused && c != '\n') continue;
        if (kind == CharacterKind::Mark) {
            if (!cells_.empty()) AddMark(cells_.size() - 1, c);
        } else if (!InsertCharacter(cells_.size(), c)) {
            return;  // cut at the longest line
        }
    }
}

// Changes the text without drawing. changedFrom is only ever lowered, so over several calls it
// ends at the leftmost character that needs drawing again.
bool LineEditor::Type(char32_t c, std::size_t& changedFrom) {
    CharacterKind kind = KindOf(c);
    if (kind == CharacterKind::Refused) return false;
    if (kind == CharacterKind::Mark) {
        // A mark belongs to the character left of the cursor, so drawing starts one character
        // earlier and the cursor stays.
        if (cursor_ == 0 || !AddMark(cursor_ - 1, c)) return false;
        changedFrom = std::min(changedFrom, cursor_ - 1);
        return true;
    }
    bool typed = insertMode_ ? InsertCharacter(cursor_, c) : OverwriteCharacter(cursor_, c);
    if (!typed) return false;
    changedFrom = std::min(changedFrom, cursor_);
    ++cursor_;
    return true;
}

// ---- drawing ----

Spot LineEditor::EndOf(std::size_t index) const { return canvas_.After(cells_[index].at, cells_[index].width); }

// Past the last character there is no cell to ask, so this relies on end_ matching the latest
// layout.
Spot LineEditor::CursorSpot() const { return cursor_ < cells_.size() ? cells_[cursor_].at : end_; }

// Places character index after the cell `after`; returns the cell after it.
Spot LineEditor::Place(std::size_t index, Spot after) {
    Cell& cell = cells_[index];
    cell.at = canvas_.Place(after, cell.width, cell.gap);
    return canvas_.After(cell.at, cell.width);
}

// Computes the places without drawing anything. The characters before `from` must already be
// placed, since the first spot follows from the cell before it.
void LineEditor::Layout(std::size_t from) {
    Spot at = from == 0 ? canvas_.First() : EndOf(from - 1);
    for (std::size_t i = from; i < cells_.size(); ++i) at = Place(i, at);
    end_ = at;
}

void LineEditor::PutCell(std::size_t index) {
    const Cell& cell = cells_[index];
    std::string_view bytes(text_.data() + cell.offset, ByteAt(index + 1) - cell.offset);
    if (IsControlByte(bytes[0])) {
        // Flipping bit 0x40 turns a control byte into its letter: a newline, 10, becomes 74, which
        // is J.
        char caret[2] = {'^', static_cast<char>(bytes[0] ^ 0x40)};
        canvas_.Put(cell.at, std::string_view(caret, 2), cell.width, cell.gap);
        return;
    }
    canvas_.Put(cell.at, bytes, cell.width, cell.gap);
}

// Each cell is placed before it is drawn, as PutCell reads the spot and gap that Place has just
// set.
void LineEditor::DrawFrom(std::size_t from) {
    Spot at = from == 0 ? canvas_.First() : EndOf(from - 1);
    for (std::size_t i = from; i < cells_.size(); ++i) {
        at = Place(i, at);
        PutCell(i);
    }
    end_ = at;
    canvas_.EndLine();
}

// Rows that have just come into sight.
void LineEditor::DrawRows(RowSpan rows) {
    // Canvas rows count from the row where the line starts, so row 0 is the one shared with the
    // prompt.
    if (rows.first == 0) canvas_.DrawPrompt(prompt_);
    // Rows never decrease along the line, which is what the binary search for the first cell in
    // sight needs.
    auto first = std::lower_bound(cells_.begin(), cells_.end(), rows.first,
                                  [](const Cell& cell, int row) { return cell.at.row < row; });
    std::size_t i = static_cast<std::size_t>(first - cells_.begin());
    for (; i < cells_.size() && cells_[i].at.row <= rows.last; ++i) PutCell(i);
    if (i == cells_.size()) canvas_.EndLine();
}

void LineEditor::Redraw(std::size_t from) {
    // DrawFrom overwrites end_, so the old end is saved first. Only a line that now ends earlier
    // has leftovers to blank, from its new end through the row where it used to end.
    Spot drawnEnd = end_;
    DrawFrom(from);
    if (Before(end_, drawnEnd)) canvas_.Erase(end_, drawnEnd.row);
    ShowCursor();
}

// Scrolls first, then fills the rows that came into sight, and moves the cursor last because
// drawing those rows moves it too.
void LineEditor::ShowCursor() {
    Spot cursor = CursorSpot();
    RowSpan shown = canvas_.ScrollToShow(cursor);
    if (!shown.Empty()) DrawRows(shown);
    canvas_.MoveTo(cursor);
}

// The virtual PC's two-line cursor is an underline here.
void LineEditor::ShowModeCursor() { canvas_.Emit(insertMode_ ? shapes_.line : shapes_.block); }

void LineEditor::TakeOutput(std::string& out) { canvas_.TakeOutput(out); }

void LineEditor::SetPrompt(std::string_view bytes) { prompt_.assign(bytes); }

void LineEditor::EraseDrawn(std::string& out) {
    // The kernel's echo draws the line from its start, so the start comes into sight.
    RowSpan shown = canvas_.ScrollToShow(canvas_.First());
    if (!shown.Empty()) canvas_.DrawPrompt(prompt_);
    // Needs the old end_ to know how far down the line reached, so end_ is reset only afterwards.
    // The text and cells stay, ready for RedrawAt.
    canvas_.Erase(canvas_.First(), end_.row);
    canvas_.MoveTo(canvas_.First());
    end_ = canvas_.First();
    canvas_.TakeOutput(out);
}

void LineEditor::RedrawAt(screen::Position start, std::string& out) {
    canvas_.Restart(start.row, start.column);
    end_ = canvas_.First();
    DrawFrom(0);
    canvas_.Erase(end_, end_.row);
    ShowCursor();
    ShowModeCursor();
    canvas_.TakeOutput(out);
}

void LineEditor::Resize(int rows, int columns) {
    canvas_.SetSize(rows, columns);
    // Places the cells again for the new width, so CursorPosition already answers for it before
    // anything is drawn.
    Layout(0);
}

void LineEditor::RestoreCursorShape(std::string& out) {
    canvas_.Emit(shapes_.restore);
    canvas_.TakeOutput(out);
}

// Adds the line's rows to the screen row of its start: a start on row 20 and a cursor on the
// line's row 2 give 22.
screen::Position LineEditor::CursorPosition() const {
    Spot spot = CursorSpot();
    return {canvas_.StartScreenRow() + spot.row, spot.column};
}

screen::Position LineEditor::StartPosition() const { return {canvas_.StartScreenRow(), canvas_.First().column}; }

// ---- the keys ----

LineEditor::Outcome LineEditor::TypeKey(char32_t c) {
    std::size_t changedFrom = Nowhere;
    if (Type(c, changedFrom)) Redraw(changedFrom);
    return Outcome::Editing;
}

// Types every character first and draws once at the end: ten characters pasted at index 4 cost one
// redraw from 4. When all are refused, nothing is drawn.
void LineEditor::Paste(std::string_view utf8) {
    std::size_t changedFrom = Nowhere;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = DecodeUtf8(utf8, at);
        if (c != NoCharacter) Type(c, changedFrom);
    }
    if (changedFrom != Nowhere) Redraw(changedFrom);
}

void LineEditor::MoveCursor(std::size_t to) {
    cursor_ = to;
    ShowCursor();
}

// A key that leaves the cursor where it is draws nothing.
void LineEditor::MoveCursorUnlessThere(std::size_t to) {
    if (to != cursor_) MoveCursor(to);
}

// The word rules see only a character count, the cursor and a test for spaces, so their answers
// are character indexes and never fall inside a UTF-8 sequence.
void LineEditor::WordLeft() { MoveCursorUnlessThere(edit_rules::WordLeft(cells_.size(), cursor_, Spaces())); }

void LineEditor::WordRight() { MoveCursorUnlessThere(edit_rules::WordRight(cells_.size(), cursor_, Spaces())); }

void LineEditor::DeleteAt() {
    if (cursor_ == cells_.size()) return;
    RemoveCharacters(cursor_, 1);
    Redraw(cursor_);
}

void LineEditor::DeleteBefore() {
    if (cursor_ == 0) return;
    // Stepping back first makes cursor_ both the character to remove and the place to draw from.
    // Its marks go with it.
    --cursor_;
    RemoveCharacters(cursor_, 1);
    Redraw(cursor_);
}

void LineEditor::DeleteWord() {
    edit_rules::Span word = edit_rules::WordToDelete(cells_.size(), cursor_, Spaces());
    // The cursor goes to the start of the span even when there is nothing to delete; the removal
    // then works from the cursor.
    MoveCursorUnlessThere(word.from);
    if (word.count == 0) return;
    RemoveCharacters(cursor_, word.count);
    Redraw(cursor_);
}

void LineEditor::DeleteToEnd() {
    if (cursor_ == cells_.size()) return;
    RemoveCharacters(cursor_, cells_.size() - cursor_);
    Redraw(cursor_);
}

// The cursor lands on the first character that starts at or after cursorByte, so a byte inside a
// character puts it behind that character. In "aé", byte 2 gives character 2, the end.
void LineEditor::SetLine(std::string_view utf8, std::size_t cursorByte) {
    SetText(utf8);
    cursor_ = 0;
    while (cursor_ < cells_.size() && cells_[cursor_].offset < cursorByte) ++cursor_;
}

// `from` must not lie past the end of the text, or substr throws; `to` is clamped. The line is
// built in a string of its own because SetText clears text_. Replacing bytes 4 to 6 of "cat fo"
// with "foo.txt" leaves the cursor at byte 11.
void LineEditor::ReplaceBytes(std::size_t from, std::size_t to, std::string_view utf8) {
    std::string line = text_.substr(0, from);
    line.append(utf8);
    std::size_t cursorByte = line.size();
    line.append(std::string_view(text_).substr(std::min(to, text_.size())));
    SetLine(line, cursorByte);
    Redraw(0);  // the cells are placed afresh
}

void LineEditor::ReplaceLine(std::string_view utf8) {
    SetText(utf8);
    cursor_ = cells_.size();
    Redraw(0);
}

void LineEditor::RecallOlder() {
    // The history may have become shorter since the last key, so the index is brought back into
    // range before it is used.
    recall_ = std::min(recall_, history_->Size());
    if (recall_ == 0) return;
    // Saves the text only when leaving the line being typed. Changes made to a recalled line are
    // not saved and go when the walk moves on.
    if (recall_ == history_->Size()) typed_.assign(text_);
    --recall_;
    ReplaceLine(history_->At(recall_));
}

// Stepping past the newest entry brings back typed_. With three entries, going from 2 to 3 shows
// the typed line, and a further call does nothing.
void LineEditor::RecallNewer() {
    if (recall_ >= history_->Size()) return;
    ++recall_;
    ReplaceLine(recall_ == history_->Size() ? std::string_view(typed_) : history_->At(recall_));
}

void LineEditor::RecallFrom(std::size_t index, std::string_view typed) {
    recall_ = std::min(index, history_->Size());
    typed_.assign(typed);
}

void LineEditor::RecallMacro(std::uint8_t n) {
    // A number out of range leaves the line alone, while a macro with no text clears it.
    if (n >= 1 && n <= MacroTexts::Count) ReplaceLine(macros_.Macro(n));
}

void LineEditor::SetInsertMode(bool insert) {
    if (insert == insertMode_) return;
    insertMode_ = insert;
    ShowModeCursor();
}

LineEditor::Outcome LineEditor::Apply(EditCommand command, char32_t character, std::uint8_t macroNumber) {
    switch (command) {
    case EditCommand::None: break;
    case EditCommand::TypeCharacter: return TypeKey(character);
    case EditCommand::MoveLeft:
        if (cursor_ > 0) MoveCursor(cursor_ - 1);
        break;
    case EditCommand::MoveRight:
        if (cursor_ < cells_.size()) MoveCursor(cursor_ + 1);
        break;
    case EditCommand::WordLeft: WordLeft(); break;
    case EditCommand::WordRight: WordRight(); break;
    case EditCommand::MoveHome: MoveCursor(0); break;
    case EditCommand::MoveEnd: MoveCursor(cells_.size()); break;
    case EditCommand::DeleteAtCursor: DeleteAt(); break;
    case EditCommand::DeleteBeforeCursor: DeleteBefore(); break;
    case EditCommand::DeleteWord: DeleteWord(); break;
    case EditCommand::DeleteToEnd: DeleteToEnd(); break;
    case EditCommand::ClearLine: ReplaceLine({}); break;
    case EditCommand::ToggleInsert: SetInsertMode(edit_rules::InsertModeAfter(command, insertMode_)); break;
    case EditCommand::RecallOlder:
        SetInsertMode(edit_rules::InsertModeAfter(command, insertMode_));
        RecallOlder();
        break;
    case EditCommand::RecallNewer:
        SetInsertMode(edit_rules::InsertModeAfter(command, insertMode_));
        RecallNewer();
        break;
    case EditCommand::RecallMacro: RecallMacro(macroNumber); break;
    // The line is neither cleared nor copied, so the caller can still read it with Text() until
    // the next Start.
    case EditCommand::Submit: return Outcome::Submitted;
    case EditCommand::SwitchToPlain: ReplaceLine({}); return Outcome::SwitchToPlain;
    }
    return Outcome::Editing;
}

LineEditor::Outcome LineEditor::ApplyControl(std::uint8_t controlByte) {
    switch (controlByte) {
    case control::CtrlC:
        // The line stays in sight; the host's new prompt goes below it.
        MoveCursor(cells_.size());
        return Outcome::Interrupted;
    case control::CtrlD:
        // Only an empty line ends the input; otherwise the key deletes at the cursor, and at the
        // end of the line it does nothing.
        if (cells_.empty()) return Outcome::EndOfFile;
        DeleteAt();
        break;
    default: break;  // Ctrl-Z and the rest do nothing at the prompt
    }
    return Outcome::Editing;
}

}  // namespace zu::shell
