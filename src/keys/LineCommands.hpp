#pragma once
// The named commands that change only the line, applied to it: motions,
// typing, deleting, kills and yanks, transposing, case, undo. What reaches
// beyond the line (history, search, completion, the screen, the signals) is
// the caller's; ApplyLineCommand says so.
#include <span>
#include <string>

#include "editor/LineRules.hpp"
#include "keys/Commands.hpp"
#include "keys/KillRing.hpp"
#include "keys/UndoList.hpp"

namespace zu::keys {

// What the line commands keep from one key to the next.
struct LineEditing {
    KillRing killRing;
    UndoList undo;
    ArgumentYank argumentYank;
    Command previous = Command::None;  // the last command applied, for kills, yank-pop and yank-last-arg
    bool overwrite = false;            // overwrite-mode: typed characters replace the ones under the cursor
};

enum class LineOutcome : unsigned char {
    Done,     // the command was applied (the line may be as it was)
    Bell,     // readline would ring the bell: nothing changed
    NotMine,  // not a line command: the caller's to do
};

// Begins a line as typed or recalled: the undo list starts from it.
void BeginLine(LineEditing& editing, const CharacterLine& line);

// typed is the character for self-insert and quoted-insert; olderLines are
// the history's lines, newest first, for yank-last-arg and yank-nth-arg.
LineOutcome ApplyLineCommand(Command command, char32_t typed, CharacterLine& line, LineEditing& editing,
                             std::span<const std::u32string> olderLines = {});

}  // namespace zu::keys
