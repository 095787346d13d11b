/*
 * Turns a key into a named command and the EditorKey that carries it out. A control character is
 * first looked for among the session's own bindings for the keymap; any other key, or one not
 * bound there, goes through ForEditor and is named from the edit command or control byte that
 * comes back. One table serves both directions: indexed by command it gives the name and edit, and
 * turned round while compiling it gives the command for an edit.
 */
#include "shell/line/KeyCommands.hpp"

#include <array>
#include <iterator>

#include "text/ControlCharacters.hpp"

namespace zu::shell {

namespace {
struct CommandEntry {
    ShellCommand command;
    std::string_view name;
    EditCommand edit;
    std::uint8_t controlByte;  // what LineEditor::ApplyControl takes instead
};

using C = ShellCommand;
using E = EditCommand;
// Rows stand in the order of ShellCommand, since EntryOf uses the command's value as the index. A
// row with E::None and no control byte gives the line editor no edit to make.
constexpr CommandEntry Commands[] = {
    {C::None, "", E::None, 0},
    {C::SelfInsert, "self-insert", E::TypeCharacter, 0},
    {C::BackwardChar, "backward-char", E::MoveLeft, 0},
    {C::ForwardChar, "forward-char", E::MoveRight, 0},
    {C::BackwardWord, "backward-word", E::WordLeft, 0},
    {C::ForwardWord, "forward-word", E::WordRight, 0},
    {C::BeginningOfLine, "beginning-of-line", E::MoveHome, 0},
    {C::EndOfLine, "end-of-line", E::MoveEnd, 0},
    {C::DeleteChar, "delete-char", E::DeleteAtCursor, 0},
    {C::BackwardDeleteChar, "backward-delete-char", E::DeleteBeforeCursor, 0},
    {C::KillWord, "kill-word", E::DeleteWord, 0},
    {C::KillLine, "kill-line", E::DeleteToEnd, 0},
    {C::KillWholeLine, "kill-whole-line", E::ClearLine, 0},
    {C::OverwriteMode, "overwrite-mode", E::ToggleInsert, 0},
    {C::PreviousHistory, "previous-history", E::RecallOlder, 0},
    {C::NextHistory, "next-history", E::RecallNewer, 0},
    {C::RecallMacro, "recall-macro", E::RecallMacro, 0},
    {C::AcceptLine, "accept-line", E::Submit, 0},
    {C::PassKeys, "pass-keys", E::SwitchToPlain, 0},
    {C::Interrupt, "interrupt", E::None, control::CtrlC},
    {C::EndOfFile, "end-of-file", E::None, control::CtrlD},
    {C::Suspend, "suspend", E::None, control::CtrlZ},
    {C::Complete, "complete", E::None, 0},
    {C::ReverseSearchHistory, "reverse-search-history", E::None, 0},
    {C::ClearScreen, "clear-screen", E::None, 0},
    {C::Abort, "abort", E::None, 0},
    {C::Leave, "leave", E::None, 0},
};
// Leave has to stay the last enumerator: a command added after it would not be counted here.
static_assert(std::size(Commands) == static_cast<std::size_t>(C::Leave) + 1);

// The count alone would let two swapped rows through; this stops the build for them.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < std::size(Commands); ++i)
        if (static_cast<std::size_t>(Commands[i].command) != i) return false;
    return true;
}
static_assert(InOrder(), "the table is indexed by the command");

constexpr const CommandEntry& EntryOf(ShellCommand command) { return Commands[static_cast<std::size_t>(command)]; }

// The session's own keys, by the character typed; each keymap's over the
// edit commands' bindings. Ctrl-J ends a line as in readline and the
// kernel's canonical mode; it is also what a terminal still in cooked mode
// made of the Enter of a line typed before zu started.
struct Binding {
    Keymap keymap;
    std::uint8_t character;
    ShellCommand command;
};
constexpr Binding Bindings[] = {
    {Keymap::Line, control::Tab, C::Complete},      {Keymap::Line, control::CtrlR, C::ReverseSearchHistory},
    {Keymap::Line, control::CtrlL, C::ClearScreen}, {Keymap::Search, control::CtrlR, C::ReverseSearchHistory},
    {Keymap::Search, control::CtrlG, C::Abort},     {Keymap::Search, control::Escape, C::Leave},
    {Keymap::Reply, control::Escape, C::Leave},     {Keymap::Reply, control::CtrlX, C::KillWholeLine},
    {Keymap::Line, control::CtrlJ, C::AcceptLine},  {Keymap::Reply, control::CtrlJ, C::AcceptLine},
};

// Taken from SwitchToPlain as the last EditCommand; one with a higher value would index past the
// table.
constexpr std::size_t EditCommands = static_cast<std::size_t>(E::SwitchToPlain) + 1;

// Each edit command's named command, found once.
constexpr std::array<ShellCommand, EditCommands> ByEditCommand = [] {
    std::array<ShellCommand, EditCommands> table{};
    std::array<bool, EditCommands> found{};
    for (const CommandEntry& entry : Commands) {
        auto at = static_cast<std::size_t>(entry.edit);
        // The first row for an edit wins, so E::None stays with None; without the found flags
        // Complete and the rows after it would overwrite it, ending at Leave. An edit command with
        // no row keeps the zero value, which is None too.
        if (entry.controlByte != 0 || found[at]) continue;
        table[at] = entry.command;
        found[at] = true;
    }
    return table;
}();

ShellCommand FromEdit(const EditorKey& e) {
    // A control byte decides before the edit command does. One without a name here gives None, but
    // LookUp still returns the EditorKey with the byte in it.
    switch (e.controlByte) {
    case 0: return ByEditCommand[static_cast<std::size_t>(e.command)];
    case control::CtrlC: return C::Interrupt;
    case control::CtrlD: return C::EndOfFile;
    case control::CtrlZ: return C::Suspend;
    default: return C::None;
    }
}

EditorKey EditorKeyOf(ShellCommand command) {
    const CommandEntry& entry = EntryOf(command);
    // Built from the command alone: nothing of the key typed is carried over.
    return {entry.edit, 0, 0, entry.controlByte};
}
}  // namespace

KeyCommand LookUp(Keymap keymap, const ShellKey& key) {
    // The bindings go first so that a keymap can override the shared edit keys: Ctrl-X in a reply
    // becomes KillWholeLine with E::ClearLine, while in the other two keymaps it falls through to
    // ForEditor. A binding for a character of 0x20 or above would never be reached.
    if (key.key.character < 0x20) {
        for (const Binding& b : Bindings)
            if (b.keymap == keymap && b.character == key.key.character) return {b.command, EditorKeyOf(b.command)};
    }
    EditorKey e = ForEditor(key);
    return {FromEdit(e), e};
}

std::string_view NameOf(ShellCommand command) { return EntryOf(command).name; }

}  // namespace zu::shell
