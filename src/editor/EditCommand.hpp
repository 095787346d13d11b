#pragma once
// What the keys do to the edit line, as data: a BIOS key (character, scan
// code) is looked up to an edit command before anything acts on it, so every
// host binds the same commands to the same keys.
#include <cstdint>
#include <iterator>

#include "pc/ScanCodes.hpp"

namespace zu {

enum class EditCommand : std::uint8_t {
    None,
    TypeCharacter,
    MoveLeft,
    MoveRight,
    WordLeft,
    WordRight,
    MoveHome,
    MoveEnd,
    DeleteAtCursor,
    DeleteBeforeCursor,
    DeleteWord,
    DeleteToEnd,
    ClearLine,
    ToggleInsert,
    RecallOlder,
    RecallNewer,
    RecallMacro,
    Submit,
    SwitchToPlain,
};

// A key with a character is bound by its character alone (scanCode 0 here);
// an extended key (character 0) by its scan code.
struct KeyBinding {
    std::uint8_t character;
    std::uint8_t scanCode;
    EditCommand command;
};

inline constexpr KeyBinding EditKeyBindings[] = {
    {8, 0, EditCommand::DeleteBeforeCursor},  // Backspace
    {13, 0, EditCommand::Submit},             // Enter
    {20, 0, EditCommand::DeleteWord},         // Ctrl-T
    {25, 0, EditCommand::ClearLine},          // Ctrl-Y
    {28, 0, EditCommand::SwitchToPlain},      // Ctrl-backslash
    {0, pc::scan::Left, EditCommand::MoveLeft},
    {0, pc::scan::Right, EditCommand::MoveRight},
    {0, pc::scan::CtrlLeft, EditCommand::WordLeft},
    {0, pc::scan::CtrlRight, EditCommand::WordRight},
    {0, pc::scan::Home, EditCommand::MoveHome},
    {0, pc::scan::End, EditCommand::MoveEnd},
    {0, pc::scan::CtrlEnd, EditCommand::DeleteToEnd},
    {0, pc::scan::Delete, EditCommand::DeleteAtCursor},
    {0, pc::scan::Insert, EditCommand::ToggleInsert},
    {0, pc::scan::Up, EditCommand::RecallOlder},
    {0, pc::scan::Down, EditCommand::RecallNewer},
    {0, pc::scan::F1, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 1, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 2, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 3, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 4, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 5, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 6, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 7, EditCommand::RecallMacro},
    {0, pc::scan::F1 + 8, EditCommand::RecallMacro},
    {0, pc::scan::F10, EditCommand::RecallMacro},
};
static_assert(std::size(EditKeyBindings) == 5 + 11 + 10);

inline constexpr std::uint8_t FirstPrintable = 32;

// BIOS keys (character, scan code) to commands; printable characters are TypeCharacter,
// F1..F10 are RecallMacro (MacroNumberForScanCode gives 1..10).
constexpr EditCommand CommandForKey(std::uint8_t character, std::uint8_t scanCode) {
    for (const KeyBinding& binding : EditKeyBindings)
        if (binding.character == character && (character != 0 || binding.scanCode == scanCode)) return binding.command;
    return character >= FirstPrintable ? EditCommand::TypeCharacter : EditCommand::None;
}

constexpr std::uint8_t MacroNumberForScanCode(std::uint8_t scanCode) {  // 0 when not F1..F10
    if (scanCode < pc::scan::F1 || scanCode > pc::scan::F10) return 0;
    return static_cast<std::uint8_t>(scanCode - pc::scan::F1 + 1);
}

}  // namespace zu
