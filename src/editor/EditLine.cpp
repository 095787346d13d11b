#include "editor/EditLine.hpp"

#include "editor/EditRules.hpp"

namespace zu {

namespace {

constexpr std::uint8_t Space = ' ';
constexpr std::string_view Backspace = "\b";

std::uint8_t Length(const EditLine& edit) { return static_cast<std::uint8_t>(edit.text.Length()); }
bool PastEnd(const EditLine& edit) { return edit.cursor > Length(edit); }

// The line as the shared rules see it: character i (from 0) is text's i + 1.
struct CellSpaces {
    const EditLine& edit;
    bool operator()(std::size_t i) const { return edit.text.At(i + 1) == Space; }
};

// The rules count the cursor from 0.
std::size_t RuleCursor(const EditLine& edit) { return edit.cursor - 1u; }

void MoveLeftTo(Console& console, EditLine& edit, std::size_t ruleCursor) {
    while (RuleCursor(edit) > ruleCursor) MoveLeft(console, edit);
}

// The most characters the line may hold: the caller's buffer less its
// carriage return, and no more than the text takes.
std::size_t Room(const EditLine& edit) {
    std::size_t buffer = edit.maxLength == 0 ? 0 : edit.maxLength - 1u;
    return buffer < Line::capacity ? buffer : Line::capacity;
}

// The characters from the cursor to the end of the line.
std::uint16_t RestLength(const EditLine& edit) { return static_cast<std::uint16_t>(Length(edit) - edit.cursor + 1); }

void WriteRest(Console& console, const EditLine& edit) { WriteRun(console, edit.text, edit.cursor, RestLength(edit)); }

// The teletype leaves the cursor in column 1 of the bottom row after a scroll,
// so a backspace that does not move shows it; this only sees a scroll when
// savedPos lies on the row where the rewrite ended.
void NoticeScrollOnSavedRow(Console& console, EditLine& edit) {
    ScreenPos t = GetCursor(console);
    WriteText(console, Backspace);
    if (GetCursor(console) == t) edit.savedPos = MakeScreenPos(RowOf(edit.savedPos) - 1, ColumnOf(edit.savedPos));
}

// A rewrite that started on an upper row and ran into the bottom right corner
// ends on a row above the one it would have reached on an endless screen.
void NoticeScrollBelowSavedRow(Console& console, EditLine& edit, std::uint16_t rewritten) {
    int scrolled = RowsScrolledWriting(console, edit.savedPos, rewritten);
    if (scrolled > 0)
        edit.savedPos =
            MakeScreenPos(static_cast<std::uint8_t>(RowOf(edit.savedPos) - scrolled), ColumnOf(edit.savedPos));
}

}  // namespace

void StartLine(EditLine& edit, std::uint8_t maxLength) {
    edit = EditLine{};
    edit.maxLength = maxLength;
}

void MoveLeft(Console& console, EditLine& edit) {
    if (edit.cursor == 1) return;
    edit.savedPos = GetCursor(console);
    WriteText(console, Backspace);
    --edit.cursor;
    if (CursorColumn(console) != ColumnOf(edit.savedPos)) return;
    // Column 1: the character before is in the last column of the row above.
    // Above the top row there is no row to go to; the cursor stays put.
    if (RowOf(edit.savedPos) == 1) return;
    edit.savedPos = MakeScreenPos(RowOf(edit.savedPos) - 1, console.ScreenColumns());
    SetCursor(console, edit.savedPos);
}

void MoveRight(Console& console, EditLine& edit) {
    if (PastEnd(edit)) return;
    WriteChar(console, edit.text.At(edit.cursor));
    ++edit.cursor;
}

void WordLeft(Console& console, EditLine& edit) {
    MoveLeftTo(console, edit, edit_rules::WordLeft(Length(edit), RuleCursor(edit), CellSpaces{edit}));
}

void WordRight(Console& console, EditLine& edit) {
    std::size_t to = edit_rules::WordRight(Length(edit), RuleCursor(edit), CellSpaces{edit});
    while (RuleCursor(edit) < to) MoveRight(console, edit);
}

void MoveHome(Console& console, EditLine& edit) {
    while (edit.cursor > 1) MoveLeft(console, edit);
}

void MoveEnd(Console& console, EditLine& edit) {
    while (!PastEnd(edit)) MoveRight(console, edit);
}

void ShowModeCursor(Console& console, const EditLine& edit) {
    if (edit.insertMode) {
        LineCursor(console);
    } else {
        BlockCursor(console);
    }
}

void ToggleInsert(Console& console, EditLine& edit) {
    edit.insertMode = edit_rules::InsertModeAfter(EditCommand::ToggleInsert, edit.insertMode);
    ShowModeCursor(console, edit);
}

void InsertChar(Console& console, EditLine& edit, std::uint8_t ch) {
    if (static_cast<int>(Length(edit)) >= static_cast<int>(edit.maxLength) - 1) return;
    // A full text keeps its first characters: nothing can be added at its end.
    if (edit.text.Full() && PastEnd(edit)) return;
    edit.text.InsertAt(edit.cursor, ch);
    MoveRight(console, edit);
    edit.savedPos = GetCursor(console);
    WriteRest(console, edit);
    if (!PastEnd(edit)) {
        if (CursorRow(console) == RowOf(edit.savedPos)) {
            NoticeScrollOnSavedRow(console, edit);
        } else {
            NoticeScrollBelowSavedRow(console, edit, RestLength(edit));
        }
    }
    SetCursor(console, edit.savedPos);
}

void OverwriteChar(Console& console, EditLine& edit, std::uint8_t ch) {
    if (edit.cursor >= edit.maxLength) return;
    // A buffer may allow more than the text holds; past a full text the key is dropped.
    if (edit.cursor > Line::capacity) return;
    bool grows = PastEnd(edit);
    WriteChar(console, ch);
    if (grows) {
        edit.text.Append(ch);
    } else {
        edit.text.Set(edit.cursor, ch);
    }
    ++edit.cursor;
}

void DeleteAtCursor(Console& console, EditLine& edit) {
    if (PastEnd(edit)) return;
    edit.savedPos = GetCursor(console);
    edit.text.RemoveAt(edit.cursor);
    WriteRest(console, edit);
    WriteText(console, " ");
    SetCursor(console, edit.savedPos);
}

void DeleteBeforeCursor(Console& console, EditLine& edit) {
    if (edit.cursor <= 1) return;
    MoveLeft(console, edit);
    DeleteAtCursor(console, edit);
}

void DeleteWord(Console& console, EditLine& edit) {
    edit_rules::Span word = edit_rules::WordToDelete(Length(edit), RuleCursor(edit), CellSpaces{edit});
    MoveLeftTo(console, edit, word.from);
    for (std::size_t i = 0; i < word.count; ++i) DeleteAtCursor(console, edit);
}

void DeleteToEnd(Console& console, EditLine& edit) {
    if (PastEnd(edit)) return;
    Line kept = edit.text;
    kept.Truncate(edit.cursor - 1);
    ReplaceLine(console, edit, kept);
}

void ClearLine(Console& console, EditLine& edit) { ReplaceLine(console, edit, Line()); }

// A recalled history line or macro may be longer than this request's buffer
// takes; the line shows only what the caller will get. Until now the screen
// shows the old line, so every cell of it beyond the new one is blanked, on
// whatever rows it ran over.
void ReplaceLine(Console& console, EditLine& edit, const Line& s) {
    Line fitted = s;
    fitted.Truncate(Room(edit));
    std::size_t shown = edit.text.Length();
    std::size_t stale = shown > fitted.Length() ? shown - fitted.Length() : 0;
    MoveHome(console, edit);
    WriteText(console, fitted);
    ClearAhead(console, static_cast<std::uint16_t>(stale));
    edit.text = fitted;
    edit.cursor = static_cast<std::uint8_t>(Length(edit) + 1);
}

}  // namespace zu
