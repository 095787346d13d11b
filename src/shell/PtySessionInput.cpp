// The keys' side of a session: editing, hand-over, pass-through and typed-ahead text.
#include <algorithm>

#include "shell/PtySession.hpp"
#include "shell/line/CharacterCells.hpp"
#include "terminal/KeyDecoder.hpp"
#include "text/ControlCharacters.hpp"

namespace zu::shell {

namespace {
constexpr auto EscapeDelay = std::chrono::milliseconds(25);
// What the user's raw terminal sends for the keys that signal a job.
constexpr char UserInterrupt = control::CtrlC, UserSuspend = control::CtrlZ, UserQuit = control::CtrlBackslash;
constexpr std::string_view TooLongMessage =
    "zu: a line of 4,095 bytes or more is more than the terminal takes; it was not run.";
constexpr std::string_view ControlMessage =
    "zu: the line holds control characters the terminal cannot pass; it was not run.";
}  // namespace

void PtySession::TakeTerminalBytes(std::string_view bytes, Clock::time_point now) {
    input_.Append(bytes);
    ProcessInput(now);
    FlushTerminal();
}

// Before each key, the slave's mode decides where it goes.
void PtySession::ProcessInput(Clock::time_point now) {
    while (!input_.Empty()) {
        // The foreground matters only to a key that starts a line.
        SlaveState state = EditsLine(state_) ? ReadSlaveModes(master_) : ReadSlaveState(master_);
        if (EditsLine(state_) && state.mode != SlaveMode::Edit) {
            StopEditing();
            state.foreground = tcgetpgrp(master_);
        }
        if (EditsLine(state_)) {
            if (!EditFromInput(false, now)) return;
            continue;
        }
        if (state.mode != SlaveMode::Edit || state_ == SessionState::Plain) {
            if (UnmarkedRawShell(state)) TellShellReadsItself();
            PassInput();
            return;
        }
        if (!MayStartAtKey(state)) {
            HoldTypeAhead(state);
            return;
        }
        StartEditing(false);
    }
}

// One key from the typed bytes; false when it waits for more of them.
bool PtySession::EditFromInput(bool final, Clock::time_point now) {
    if (state_ == SessionState::Hidden) RevealLine();
    std::string_view pending = input_.Pending();
    if (input_.StartsWithPaste()) return TakePaste();
    terminal::KeyDecoder::Step step = decoder_->Next(pending, !final);
    if (step.used == 0) {
        input_.WaitForMoreUntil(now + EscapeDelay);
        return false;
    }
    input_.StopWaiting();
    input_.Drop(step.used);
    if (step.key || step.character != 0) ApplyKey({step.key.value_or(machine::Key{}), step.character});
    return true;
}

void PtySession::TypeKey(const ShellKey& key, Clock::time_point now) {
    if (EditsLine(state_)) {
        if (state_ == SessionState::Hidden) RevealLine();
        ApplyKey(key);
    } else {
        toProgram_.clear();
        AppendTerminalBytes(key, toProgram_);
        writer_.Write(toProgram_);
        Wipe(toProgram_);
        lastKeyWritten_ = now;
    }
    FlushTerminal();
}

bool PtySession::WaitsForKey(Clock::time_point now) {
    if (EditsLine(state_)) return state_ != SessionState::Hidden;
    SlaveState state = ReadSlaveState(master_);
    if (state.mode == SlaveMode::Edit && state_ != SessionState::Plain)
        return false;  // a line request is on its way, or a job runs
    auto quietSince = std::max(lastOutput_, lastKeyWritten_);
    bool waits = now - quietSince >= std::chrono::milliseconds(40) && BytesWaiting(slave_) == 0 &&
                 GroupWaitsForInput(state.foreground, program_) && BytesWaiting(master_) == 0;
    if (waits && UnmarkedRawShell(state)) TellShellReadsItself();
    return waits;
}

// Each key is a command of the keymap of what is edited; the session's own
// act here, the rest on the line.
void PtySession::ApplyKey(const ShellKey& key) {
    SessionState line = Line();
    bool dialog = line == SessionState::InDialog;
    KeyCommand command = LookUp(dialog                            ? Keymap::Reply
                                : line == SessionState::Searching ? Keymap::Search
                                                                  : Keymap::Line,
                                key);
    if (dialog && command.command == ShellCommand::Leave) return LeaveDialog();
    if (!dialog && ApplyShellKey(command)) return;  // a reply is read plainly
    const EditorKey& e = command.editor;
    LineEditor::Outcome outcome =
        e.controlByte != 0 ? editor_.ApplyControl(e.controlByte) : editor_.Apply(e.command, e.character, e.macroNumber);
    DrawEditor();
    if (dialog) return DialogKey(outcome);
    Act(outcome);
}

// The cursor to the end of the line, so that what follows goes below it.
void PtySession::ShowToLineEnd() {
    editor_.Apply(EditCommand::MoveEnd, 0, 0);
    DrawEditor();
}

void PtySession::DrawEditor() {
    scratch_.clear();
    editor_.TakeOutput(scratch_);
    Show(scratch_);
}

void PtySession::Act(LineEditor::Outcome outcome) {
    switch (outcome) {
    case LineEditor::Outcome::Editing: break;
    case LineEditor::Outcome::Submitted: HandOver(); break;
    case LineEditor::Outcome::SwitchToPlain: SwitchToPlain(); break;
    case LineEditor::Outcome::Interrupted:
        input_.DropPaste();
        if (shellLine_) {
            DropShellLine();
            break;
        }
        StopEditing();
        SendControl(KeysOf(ReadSlaveModes(master_).modes).interrupt);
        // At its second prompt: the newline ends what it then throws away.
        // It goes once the interrupt's echo shows the terminal has taken the
        // interrupt, whose flush would otherwise drop a newline behind it.
        lineEndOwed_ = continuation_ && interruptWaitsForLineEnd_;
        if (continuation_) AwaitMarkedPrompt();
        break;
    case LineEditor::Outcome::EndOfFile:
        input_.DropPaste();
        StopEditing();
        SendControl(KeysOf(ReadSlaveModes(master_).modes).endOfFile);
        if (continuation_ || shellLine_) AwaitMarkedPrompt();
        break;
    }
}

// Ctrl-C at the shell's prompt: zu drops the line and shows the prompt
// again itself. An interrupt would do that in some shells only; zsh without
// its editor would throw away the next line instead.
void PtySession::DropShellLine() {
    StopEditing();
    Show("^C\r\n");
    ShowPrompt();
    StartEditing(true);
}

// Erase what zu drew (the prompt stays) and write the line with its newline
// in one write: the kernel's echo then shows what is actually run.
void PtySession::HandOver() {
    if (Line() == SessionState::InDialog) return DialogReply();  // a pasted reply, too
    std::string answered;
    if (!AnswerSubmission(answered)) return;
    std::string_view line = corrected_ || answered.empty() ? editor_.Text() : std::string_view(answered);
    corrected_ = false;
    if (line.size() > LongestLine || !QuoteLine(line, ReadSlaveModes(master_).modes)) {
        SayAboveLine(line.size() > LongestLine ? TooLongMessage : ControlMessage);
        return;
    }
    scratch_.clear();
    editor_.EraseDrawn(scratch_);
    Show(scratch_);
    StopEditing();
    FlushTerminal();
    writer_.Write(toProgram_);
    // The program may not have woken to the line yet: quiet counts from here.
    lastOutput_ = Clock::now();
    quietCheckPending_ = true;
    RecordHandedOver(line, editor_.Text());
    if (events_ != nullptr) events_->OnLineHandedOver(line, shellLine_);
    Wipe(toProgram_);
}

// Characters the line discipline would act on go quoted by the slave's
// literal-next character, so that it takes them as text; other controls (a
// pasted tab) go as they are, and the kernel's echo shows them plainly.
bool PtySession::QuoteLine(std::string_view line, const termios& modes) {
    char literalNext = KeysOf(modes).literalNext;
    toProgram_.clear();
    for (char c : line) {
        if (IsControlByte(c) && ActsOn(modes, c)) {
            if (literalNext == '\0') return false;
            toProgram_.push_back(literalNext);
        }
        toProgram_.push_back(c);
    }
    toProgram_.push_back('\n');
    return true;
}

// Ctrl-\: the editor has dropped the line; the keys go to the program as
// typed, its terminal editing them, until the program's next prompt.
void PtySession::SwitchToPlain() {
    scratch_.clear();
    editor_.EraseDrawn(scratch_);
    Show(scratch_);
    StopEditing();
    Enter(SessionState::Plain);
}

void PtySession::SendControl(char slaveCharacter) {
    if (slaveCharacter != '\0') writer_.Write(std::string_view(&slaveCharacter, 1));
}

// Raw and password reads: the bytes as typed, and nothing of them kept.
void PtySession::PassInput() {
    writer_.Write(input_.Pending());
    input_.DropAll();
    input_.StopWaiting();
}

// A job runs and does not read: typed text waits for the next line request,
// but Ctrl-C, Ctrl-Z and Ctrl-\ reach the job at once as the slave's own
// characters, and drop the text typed before them as the kernel would.
void PtySession::HoldTypeAhead(const SlaveState& state) {
    SlaveKeys keys = KeysOf(state.modes);
    bool flush = (state.modes.c_lflag & NOFLSH) == 0;
    input_.TakeSignalKeys(flush, [&](char c) {
        if (c != UserInterrupt && c != UserSuspend && c != UserQuit) return false;
        SendControl(c == UserInterrupt ? keys.interrupt : c == UserSuspend ? keys.suspend : keys.quit);
        return true;
    });
}

// A bracketed paste: its first line goes on the line being edited, each
// further line waits for a line request of its own.
bool PtySession::TakePaste() {
    if (!input_.TakePaste()) return false;  // the rest of the paste is on its way
    TakePastedLine();
    return true;
}

// The message on a line of its own, and the prompt and the line below it.
// Where the rows from the message down to the cursor's are more than the
// screen has, the line is shown from its start, so that the message stays
// in sight.
void PtySession::SayAboveLine(std::string_view message) {
    int cursorRow = editor_.CursorPosition().row - editor_.StartPosition().row;
    int promptRows = static_cast<int>(std::count(promptText_.begin(), promptText_.end(), '\n')) + 1;
    scratch_.clear();
    editor_.EraseDrawn(scratch_);
    Show(scratch_);
    Say(message);
    ShowPrompt();
    if (1 + promptRows + cursorRow > model_.Rows()) editor_.SetLine(std::string(editor_.Text()), 0);
    scratch_.clear();
    editor_.RedrawAt(model_.Cursor(), scratch_);
    Show(scratch_);
}

void PtySession::TakePastedLine() {
    std::optional<PastedLine> next = input_.NextPastedLine();
    if (!next) return;
    PastedLine& line = *next;
    // The editor keeps only what fits: a longer line is refused whole, and
    // the rest of the paste with it, rather than run cut short.
    if (editor_.Text().size() + line.text.size() > LongestLine) {
        Wipe(line.text);
        input_.DropPaste();
        SayAboveLine(TooLongMessage);
        return;
    }
    editor_.Paste(line.text);
    DrawEditor();
    if (line.complete) HandOver();
}

}  // namespace zu::shell
