#include "editor/ApplyEditCommand.hpp"

#include "editor/EditRules.hpp"

namespace zu {

namespace {
void TypeCharacter(Console& console, EditLine& edit, std::uint8_t character) {
    if (edit.insertMode) InsertChar(console, edit, character);
    else OverwriteChar(console, edit, character);
}
}  // namespace

void ApplyEditCommand(Console& console, EditLine& edit, const LineRecall& recall, EditCommand command,
                      std::uint8_t character, std::uint8_t scanCode) {
    switch (command) {
    case EditCommand::TypeCharacter: TypeCharacter(console, edit, character); break;
    case EditCommand::MoveLeft: MoveLeft(console, edit); break;
    case EditCommand::MoveRight: MoveRight(console, edit); break;
    case EditCommand::WordLeft: WordLeft(console, edit); break;
    case EditCommand::WordRight: WordRight(console, edit); break;
    case EditCommand::MoveHome: MoveHome(console, edit); break;
    case EditCommand::MoveEnd: MoveEnd(console, edit); break;
    case EditCommand::DeleteAtCursor: DeleteAtCursor(console, edit); break;
    case EditCommand::DeleteBeforeCursor: DeleteBeforeCursor(console, edit); break;
    case EditCommand::DeleteWord: DeleteWord(console, edit); break;
    case EditCommand::DeleteToEnd: DeleteToEnd(console, edit); break;
    case EditCommand::ClearLine: ClearLine(console, edit); break;
    case EditCommand::ToggleInsert: ToggleInsert(console, edit); break;
    // The mode changes now; the cursor takes its shape at the next key.
    case EditCommand::RecallOlder:
        edit.insertMode = edit_rules::InsertModeAfter(command, edit.insertMode);
        RecallOlder(console, edit, recall.history);
        break;
    case EditCommand::RecallNewer:
        edit.insertMode = edit_rules::InsertModeAfter(command, edit.insertMode);
        RecallNewer(console, edit, recall.history);
        break;
    case EditCommand::RecallMacro: RecallMacro(console, edit, recall.macros, scanCode); break;
    case EditCommand::None:
    case EditCommand::Submit:
    case EditCommand::SwitchToPlain: break;
    }
}

}  // namespace zu
