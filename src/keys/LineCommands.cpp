/*
 * Applies one command to one line and reports whether it was done, refused or belongs to the
 * caller. ApplyLineCommand closes any typing run, hands over to Apply and then stores the command
 * as previous, which the next kill or yank consults. Apply tries motions first, then undo and
 * typing, and leaves the other edits to Change. Undo is recorded in Apply, always with the line as
 * it was before the edit.
 */
#include "keys/LineCommands.hpp"

#include <algorithm>
#include <optional>

namespace zu::keys {

namespace {

using C = Command;

std::optional<std::size_t> MotionTarget(Command command, const CharacterLine& line) {
    // A cursor beyond the end counts as the end, so the motions below start from a valid position.
    std::size_t at = std::min(line.cursor, line.text.size());
    switch (command) {
    case C::BeginningOfLine: return 0;
    case C::EndOfLine: return line.text.size();
    case C::ForwardChar: return std::min(at + 1, line.text.size());
    case C::BackwardChar: return at == 0 ? 0 : at - 1;
    case C::ForwardWord: return ForwardWordEnd(line.text, at);
    case C::BackwardWord: return BackwardWordStart(line.text, at);
    case C::ShellForwardWord: return ShellForwardWordEnd(line.text, at);
    case C::ShellBackwardWord: return ShellBackwardWordStart(line.text, at);
    default: return std::nullopt;
    }
}

struct KillRule {
    Command command;
    std::u32string (*kill)(CharacterLine&);
    KillDirection direction;
};
constexpr KillRule KillRules[] = {
    {C::KillLine, &zu::KillLine, KillDirection::Forward},
    {C::UnixLineDiscard, &zu::UnixLineDiscard, KillDirection::Backward},
    {C::KillWholeLine, &zu::KillWholeLine, KillDirection::Forward},
    {C::KillWord, &zu::KillWord, KillDirection::Forward},
    {C::BackwardKillWord, &zu::BackwardKillWord, KillDirection::Backward},
    {C::ShellKillWord, &zu::ShellKillWord, KillDirection::Forward},
    {C::ShellBackwardKillWord, &zu::ShellBackwardKillWord, KillDirection::Backward},
    {C::UnixWordRubout, &zu::UnixWordRubout, KillDirection::Backward},
    {C::UnixFilenameRubout, &zu::UnixFilenameRubout, KillDirection::Backward},
};

// Looks the command up in KillRules; false means it is no kill. A kill that finds nothing to cut
// still returns true, so it rings no bell.
bool Kill(Command command, Command previous, CharacterLine& line, KillRing& ring) {
    for (const KillRule& rule : KillRules) {
        if (rule.command != command) continue;
        // The rule cuts the text out of the line and its result goes straight to the ring, joined
        // to the newest entry when the previous command was a kill too.
        ring.Kill(rule.kill(line), rule.direction, IsKill(previous));
        return true;
    }
    return false;
}

void Type(char32_t c, CharacterLine& line, bool overwrite) {
    // At the end of the line there is nothing to replace, so even overwrite mode inserts there.
    if (overwrite && line.cursor < line.text.size()) line.text[line.cursor++] = c;
    else InsertText(line, std::u32string_view(&c, 1));
}

bool DeleteAt(CharacterLine& line, std::size_t at) {
    if (at >= line.text.size()) return false;
    CutRange(line, at, at + 1);
    return true;
}

// The commands that change the text; false for a bell.
std::optional<bool> Change(Command command, CharacterLine& line, LineEditing& editing,
                           std::span<const std::u32string> olderLines) {
    Command previous = editing.previous;
    switch (command) {
    case C::DeleteChar:
    case C::EndOfFile: return DeleteAt(line, line.cursor);
    // The cursor is unsigned, so the check for zero must come before the subtraction.
    case C::BackwardDeleteChar: return line.cursor > 0 && DeleteAt(line, line.cursor - 1);
    case C::TransposeChars: return TransposeCharacters(line);
    case C::TransposeWords: return TransposeWords(line);
    case C::UpcaseWord: ChangeWordCase(line, WordCase::Upper); return true;
    case C::DowncaseWord: ChangeWordCase(line, WordCase::Lower); return true;
    case C::CapitalizeWord: ChangeWordCase(line, WordCase::Capital); return true;
    case C::Yank: return editing.killRing.Yank(line);
    case C::YankPop: return editing.killRing.YankPop(line, previous == C::Yank || previous == C::YankPop);
    case C::YankLastArg:
        return YankLastArgument(line, olderLines, editing.argumentYank, previous == C::YankLastArg);
    case C::YankNthArg: return YankNthArgument(line, olderLines, 1);
    default: break;
    }
    if (Kill(command, previous, line, editing.killRing)) return true;
    return std::nullopt;
}

LineOutcome Apply(Command command, char32_t typed, CharacterLine& line, LineEditing& editing,
                  std::span<const std::u32string> olderLines) {
    // Tests whether there is a target, not its value, so a move to position 0 counts. A motion
    // that cannot go further, such as ForwardChar at the end, is still Done.
    if (auto target = MotionTarget(command, line)) {
        line.cursor = *target;
        return LineOutcome::Done;
    }
    switch (command) {
    case C::Undo: return editing.undo.Undo(line) ? LineOutcome::Done : LineOutcome::Bell;
    case C::RevertLine: editing.undo.Revert(line); return LineOutcome::Done;
    case C::OverwriteMode: editing.overwrite = !editing.overwrite; return LineOutcome::Done;
    // Typing always changes the line; within a run the undo list copies nothing.
    case C::SelfInsert:
        // Must come before Type, so that the undo list sees the line without the new character.
        editing.undo.Record(line, true);
        Type(typed, line, editing.overwrite);
        return LineOutcome::Done;
    // An empty line ends the input: the caller's.
    case C::EndOfFile:
        // On a line with text the command goes on to Change, which deletes at the cursor as
        // DeleteChar does.
        if (line.text.empty()) return LineOutcome::NotMine;
        break;
    default: break;
    }
    // Whether the text will change is known only afterwards, so a copy is taken first.
    CharacterLine before = line;
    std::optional<bool> changed = Change(command, line, editing, olderLines);
    if (!changed) return LineOutcome::NotMine;
    // Only the text is compared, so a command that merely moved the cursor or was refused leaves
    // no undo step.
    if (line.text != before.text) editing.undo.Record(before);
    return *changed ? LineOutcome::Done : LineOutcome::Bell;
}

}  // namespace

// The kill ring and overwrite mode carry over to the new line, but clearing previous keeps its
// first kill from joining one made on the line before.
void BeginLine(LineEditing& editing, const CharacterLine& line) {
    editing.undo.Start(line);
    editing.previous = Command::None;
}

LineOutcome ApplyLineCommand(Command command, char32_t typed, CharacterLine& line, LineEditing& editing,
                             std::span<const std::u32string> olderLines) {
    if (command != Command::SelfInsert) editing.undo.EndTyping();
    LineOutcome outcome = Apply(command, typed, line, editing, olderLines);
    // Set only after Apply, which needs the older value, and set whatever the outcome: a command
    // answered with NotMine between two kills also keeps them apart.
    editing.previous = command;
    return outcome;
}

}  // namespace zu::keys
