#pragma once
// The line the user is typing, and the editing operations on it. The editor
// keeps no picture of the screen: it moves the cursor by writing (backspaces
// and the characters under the cursor) and reads the cursor back only to
// return to a place or to notice a row change or a scroll.
#include <cstdint>

#include "editor/Console.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct EditLine {
    Line text;                // characters 1 to length
    std::uint8_t cursor = 1;  // 1 to length + 1 (past the end)
    bool insertMode = true;
    std::uint8_t maxLength = 0;  // byte 0 of the caller's buffer: the line holds maxLength - 1
    ScreenPos savedPos = 0;      // scratch, set by each operation that uses it
};

// An empty line in insert mode for a request whose buffer byte 0 is maxLength.
void StartLine(EditLine& edit, std::uint8_t maxLength);
void MoveLeft(Console& console, EditLine& edit);
void MoveRight(Console& console, EditLine& edit);
void WordLeft(Console& console, EditLine& edit);
void WordRight(Console& console, EditLine& edit);
void MoveHome(Console& console, EditLine& edit);
void MoveEnd(Console& console, EditLine& edit);
void ShowModeCursor(Console& console, const EditLine& edit);
void ToggleInsert(Console& console, EditLine& edit);
void InsertChar(Console& console, EditLine& edit, std::uint8_t ch);
void OverwriteChar(Console& console, EditLine& edit, std::uint8_t ch);
void DeleteAtCursor(Console& console, EditLine& edit);
void DeleteBeforeCursor(Console& console, EditLine& edit);
void DeleteWord(Console& console, EditLine& edit);
void DeleteToEnd(Console& console, EditLine& edit);
void ClearLine(Console& console, EditLine& edit);
// Shows s in place of the line and makes it the line, cursor past its end;
// s is cut to what the line may hold. edit.text is taken as what the screen
// shows until then: whatever of it lies beyond s is blanked.
void ReplaceLine(Console& console, EditLine& edit, const Line& s);

}  // namespace zu
