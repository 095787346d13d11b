#pragma once
// Every key of the shell mode becomes a named command before anything acts
// on it, looked up in the keymap of what is being edited; the names are
// readline's where readline has the command. The line's edit commands come
// from the edit-command table both worlds share.
#include <cstdint>
#include <string_view>

#include "editor/EditCommand.hpp"
#include "shell/line/ShellKeys.hpp"

namespace zu::shell {

enum class ShellCommand : std::uint8_t {
    None,
    SelfInsert,
    BackwardChar,
    ForwardChar,
    BackwardWord,
    ForwardWord,
    BeginningOfLine,
    EndOfLine,
    DeleteChar,
    BackwardDeleteChar,
    KillWord,
    KillLine,
    KillWholeLine,
    OverwriteMode,
    PreviousHistory,
    NextHistory,
    RecallMacro,
    AcceptLine,
    PassKeys,  // Ctrl-\: the keys to the program as typed until its next prompt
    Interrupt,
    EndOfFile,
    Suspend,
    Complete,
    ReverseSearchHistory,
    ClearScreen,
    Abort,
    Leave,  // Esc: a search keeps the line found, the dialog is left
};

// The line being edited, a Ctrl-R search over it, a reply to zu's dialog.
enum class Keymap : std::uint8_t { Line, Search, Reply };

// The command, and what the line editor does for it: its edit command (None
// for the session's own), as LineEditor::Apply or ApplyControl takes it.
struct KeyCommand {
    ShellCommand command = ShellCommand::None;
    EditorKey editor;
};

KeyCommand LookUp(Keymap keymap, const ShellKey& key);

std::string_view NameOf(ShellCommand command);

}  // namespace zu::shell
