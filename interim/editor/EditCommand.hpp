/*
 * Turns one PC key, given as a character byte and a scan code, into an editing command. The
 * character decides first, and the scan code counts only when the character is 0. Nothing is
 * stored, so the same pair gives the same command each time.
 */
#pragma once
#include <cstdint>
namespace zu {
enum class EditCommand : std::uint8_t {
    None, TypeCharacter, MoveLeft, MoveRight, WordLeft, WordRight, MoveHome, MoveEnd,
    DeleteAtCursor, DeleteBeforeCursor, DeleteWord, DeleteToEnd, ClearLine, ToggleInsert,
    RecallOlder, RecallNewer, RecallMacro, Submit, SwitchToPlain,
};
// Scan code 59 gives 1 and 68 gives 10; 0 means the key names no macro.
constexpr std::uint8_t MacroNumberForScanCode(std::uint8_t scanCode) {
    return scanCode >= 59 && scanCode <= 68 ? static_cast<std::uint8_t>(scanCode - 58) : 0;
}
constexpr EditCommand CommandForKey(std::uint8_t character, std::uint8_t scanCode) {
    if (character == 13) return EditCommand::Submit;
    if (character == 8) return EditCommand::DeleteBeforeCursor;
    if (character == 28) return EditCommand::SwitchToPlain;
    if (character == 25) return EditCommand::ClearLine;
    if (character == 20) return EditCommand::DeleteWord;
    if (character >= 32) return EditCommand::TypeCharacter;
    // Control codes without a command stop here: character 9 gives None whatever its scan code.
    if (character != 0) return EditCommand::None;
    switch (scanCode) {
    case 75: return EditCommand::MoveLeft;
    case 77: return EditCommand::MoveRight;
    case 71: return EditCommand::MoveHome;
    case 79: return EditCommand::MoveEnd;
    case 83: return EditCommand::DeleteAtCursor;
    case 82: return EditCommand::ToggleInsert;
    case 72: return EditCommand::RecallOlder;
    case 80: return EditCommand::RecallNewer;
    case 115: return EditCommand::WordLeft;
    case 116: return EditCommand::WordRight;
    case 117: return EditCommand::DeleteToEnd;
    // The command doesn't carry the macro's number; MacroNumberForScanCode gives it for the same
    // scan code.
    default: return MacroNumberForScanCode(scanCode) != 0 ? EditCommand::RecallMacro : EditCommand::None;
    }
}
}  // namespace zu
