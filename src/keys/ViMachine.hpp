#pragma once
// vi mode as a state machine over keys and a line: insert and command mode,
// motions, operators with counts, the register, undo and the . repeat.
// History, search and the visual editor are the caller's, asked for by the
// request a key returns. The mode is there to see, for the cursor shape.
//
// The caller reads keys with the keymap of the mode (vi-insert, or
// vi-command when Mode() is Command) and hands each here with what it is
// bound to. While a command is half typed the key is part of it, whatever
// its binding; commands the machine does not take come back as NotMine, for
// the caller to run as in emacs mode (Enter, Tab, Ctrl-W, the arrows ...).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/LineRules.hpp"
#include "keys/Commands.hpp"
#include "keys/UndoList.hpp"
#include "keys/ViCommand.hpp"
#include "keys/ViMotions.hpp"

namespace zu::keys {

enum class ViMode : unsigned char { Insert, Replace, Command };

struct ViRequest {
    enum class Kind : unsigned char {
        None,
        Bell,          // the key could not be done
        HistoryOlder,  // k and -: count lines back
        HistoryNewer,  // j and +
        SearchOlder,   // / (with newPattern), and n or N after a search
        SearchNewer,   // ?
        VisualEditor,  // v: edit-and-execute-command
        NotMine,       // the bound command is the caller's to run
    };
    Kind kind = Kind::None;
    std::size_t count = 1;
    bool newPattern = false;  // / and ?: read a pattern; n and N: the last one
};

class ViMachine {
public:
    static constexpr char32_t Escape = 0x1b;

    void Start();  // a new line, in insert mode as readline begins each
    ViMode Mode() const { return mode_; }
    bool Pending() const { return !keys_.empty(); }

    // key is the character the keys typed (Esc for Esc).
    ViRequest Key(Command bound, char32_t key, CharacterLine& line, UndoList& undo);
    // A history line took the line's place: in command mode the cursor goes to its start.
    void Recalled(CharacterLine& line) const;
    std::u32string_view Register() const { return register_; }

private:
    struct Change {
        ViCommand command;
        std::u32string inserted;  // typed in the insert mode it began
    };

    ViRequest RubOut(CharacterLine& line);
    ViRequest Type(char32_t key, CharacterLine& line);
    ViRequest CommandKey(char32_t key, CharacterLine& line, UndoList& undo);
    ViRequest Execute(const ViCommand& command, CharacterLine& line, UndoList& undo);
    ViRequest Move(const ViCommand& command, CharacterLine& line);
    std::optional<ViTarget> OperatorTarget(const ViCommand& command, const CharacterLine& line);
    ViRequest Operate(const ViCommand& command, CharacterLine& line, UndoList& undo);
    ViRequest Edit(const ViCommand& command, CharacterLine& line, UndoList& undo);
    ViRequest Replace(const ViCommand& command, CharacterLine& line, UndoList& undo);
    ViRequest ToggleCase(const ViCommand& command, CharacterLine& line, UndoList& undo);
    ViRequest Put(const ViCommand& command, CharacterLine& line, UndoList& undo);
    ViRequest Search(char32_t key);
    ViRequest Repeat(const ViCommand& command, CharacterLine& line, UndoList& undo);
    void EnterInsert(CharacterLine& line, std::size_t at, UndoList& undo, ViMode mode = ViMode::Insert);
    void LeaveInsert(CharacterLine& line, UndoList& undo);
    void KeepOnLine(CharacterLine& line) const;

    ViMode mode_ = ViMode::Insert;
    std::u32string keys_;  // of the command being typed
    std::u32string register_;
    ViFind lastFind_;
    Change lastChange_;
    bool haveChange_ = false;
    bool recording_ = false;  // the insert mode belongs to lastChange_
    bool replaying_ = false;
    int searchDirection_ = 0;  // 1: older (/), -1: newer (?), 0: no search yet
};

}  // namespace zu::keys
