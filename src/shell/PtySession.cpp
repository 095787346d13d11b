#include "shell/PtySession.hpp"

#include "shell/learning/ShellCorrection.hpp"
#include "shell/pty/PrivateMarks.hpp"
#include "terminal/WriteAll.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>

#include <unistd.h>

namespace zu::shell {

namespace {
constexpr auto QuietForPrompt = std::chrono::milliseconds(40);
constexpr auto QuietBeforeFirstMark = std::chrono::milliseconds(500);
constexpr auto QuietForRedraw = std::chrono::milliseconds(15);
constexpr auto TypeAheadRecheck = std::chrono::milliseconds(50);
constexpr auto ReadRecheck = std::chrono::milliseconds(5);
constexpr auto PasteRecheck = std::chrono::milliseconds(5);
constexpr std::string_view RawShellMessage =
    "zu: the shell's terminal is raw at its prompt (its own line editor is on, or a program left it so); "
    "zu passes the keys through.";

constexpr std::string_view ReplacedShellMessage =
    "zu: the shell was replaced (exec) by one without zu's start-up file; zu learns nothing from it now.";

int MillisecondsUntil(Clock::time_point at, Clock::time_point now) {
    if (at <= now) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(at - now).count());
}

}  // namespace

PtySession::PtySession(const SessionSetup& setup, HistoryAndDictionary& memory)
    : master_(setup.launched.program.master),
      slave_(setup.launched.program.slave),
      program_(setup.launched.program.pid),
      size_(setup.size),
      marksExpected_(setup.launched.marksExpected),
      interruptWaitsForLineEnd_(setup.launched.interruptWaitsForLineEnd),
      terminalFd_(setup.terminalFd),
      watchForReads_(setup.watchForReads),
      decoder_(setup.decoder),
      events_(setup.events),
      correction_(memory.Correction()),
      settings_(memory.Settings()),
      model_(setup.size.rows, setup.size.columns),
      history_(memory.History()),
      editor_(memory.History(), memory.Macros()),
      writer_(setup.launched.program.master),
      commands_(setup.launched.reporting),
      entries_(setup.launched.reporting.kind) {
    terminalOut_.reserve(readBuffer_.size() + 4096);
    scratch_.reserve(4096);
    toProgram_.reserve(2 * LongestLine + 2);
    lastOutput_ = Clock::now();  // quiet counts from the start
    editor_.UseCursorShapes(setup.cursorShapes);
    if (correction_ != nullptr) correction_->SetKnownCommands(&commands_.Commands().Names());
}

PtySession::~PtySession() { CloseSlave(); }

// The one place the session's state changes. A line hidden under output
// comes back as it was; a question about a long list does not.
void PtySession::Enter(SessionState next) {
    if (next == state_) return;
    assert(MayFollow(state_, next));
    if (next == SessionState::Hidden) hiddenFrom_ = state_ == SessionState::Completing ? SessionState::Editing : state_;
    state_ = next;
}

void PtySession::CloseSlave() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
}

// ---- Output

// Output is read on while the master has more at once, no line is asked
// for and less than a pty's read has gathered; then it goes to the terminal.
// Gathering more (32 KB) saved no CPU time and made a flood slower: the
// terminal's side sat idle while zu read on.
bool PtySession::ReadOutput(Clock::time_point now) {
    constexpr std::size_t GatheredForTerminal = 4 * 1024;
    bool open = true;
    do {
        ssize_t n = read(master_, readBuffer_.data(), readBuffer_.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        if (n <= 0) {
            open = false;  // EIO: every slave descriptor is closed
            break;
        }
        lastOutput_ = now;
        SendOwedLineEnd();
        // The program set its terminal's modes before it wrote this.
        if (EditsLine(state_) && ReadSlaveModes(master_).mode != SlaveMode::Edit) LeaveLine();
        if (EditsLine(state_) && state_ != SessionState::Hidden) HideLine();
        if (!EditsLine(state_)) quietCheckPending_ = true;
        filter_.Feed(
            std::string_view(readBuffer_.data(), static_cast<std::size_t>(n)),
            [this](std::string_view bytes) { ShowProgram(bytes); }, [this](const screen::Mark& mark) { OnMark(mark); });
        if (lineRequested_ && !EditsLine(state_)) StartFromMark();
    } while (!EditsLine(state_) && !lineRequested_ && terminalOut_.size() < GatheredForTerminal);
    FlushTerminal();
    if (EditsLine(state_) && !commandReports_.empty()) TakeCommandReports();
    return open;
}

void PtySession::ShowProgram(std::string_view bytes) {
    terminalOut_.append(bytes);
    prompt_.Collect(bytes);
    auto newline = bytes.rfind('\n');
    if (newline == std::string_view::npos) {
        model_.Feed(bytes);
        prompt_.KeepTail(bytes);
        return;
    }
    model_.Feed(bytes.substr(0, newline + 1));
    model_.NoteCursor();  // read when wanted: the model draws a flood when looked at
    lineStartNoted_ = true;
    model_.Feed(bytes.substr(newline + 1));
    prompt_.RestartTail();
    prompt_.KeepTail(bytes.substr(newline + 1));
}

// A prompt at the start of a row begins the tail that is drawn again: what
// came before it on no row of its own (clear's "erase the screen", a cursor
// move) must not be done again with each redraw.
void PtySession::StartPromptTail() {
    if (model_.Cursor().column != 0) return;
    SetLineStart(model_.Cursor());
    prompt_.RestartTail();
}

void PtySession::SetLineStart(screen::Position start) {
    lineStart_ = start;
    lineStartNoted_ = false;
}

screen::Position PtySession::LineStart() const { return lineStartNoted_ ? model_.NotedCursor() : lineStart_; }

void PtySession::Show(std::string_view bytes) {
    model_.Feed(bytes);
    terminalOut_.append(bytes);
}

void PtySession::ShowTerminalOnly(std::string_view bytes) { terminalOut_.append(bytes); }

void PtySession::FlushTerminal() {
    if (terminalFd_ >= 0 && !terminalOut_.empty()) terminal::WriteAll(terminalFd_, terminalOut_);
    terminalOut_.clear();
}

void PtySession::Say(std::string_view message) {
    scratch_.clear();
    if (model_.Cursor().column != 0) scratch_ += "\r\n";
    scratch_.append(message);
    scratch_ += "\r\n";
    Show(scratch_);
    FlushTerminal();
}

void PtySession::EndBelowLine() {
    if (!EditsLine(state_)) return;
    if (state_ != SessionState::Hidden) ShowToLineEnd();  // else output is being shown where the line was
    if (model_.Cursor().column != 0) Show("\r\n");
    FlushTerminal();
}

void PtySession::OnMark(const screen::Mark& mark) {
    if (events_ != nullptr) events_->OnMark(mark, model_.Cursor());
    NoteForCorrection(mark);
    if (mark.kind == screen::MarkKind::PromptStart) {
        prompt_.PromptStarted();
        StartPromptTail();
    }
    if (mark.kind == screen::MarkKind::InputStart) {
        prompt_.InputStarted();
        lineRequested_ = true;
        // The shell as it runs zu's start-up file, long past its exec.
        if (!marksSeen_) launchedAs_ = ProgramCommandLine(program_);
        marksSeen_ = true;
        continuation_ = false;
        markAwaited_ = false;
        continuationsToSkip_ = 0;
        SettleHistory();  // a line the shell said nothing of (dash, mksh)
    }
    if (mark.kind == screen::MarkKind::OutputStart) lineRequested_ = false;
    if (mark.kind == screen::MarkKind::Private) OnPrivateMark(mark.payload);
}

void PtySession::OnPrivateMark(std::string_view payload) {
    if (payload == privatemark::Continuation) {
        // A line handed over with newlines in it brings one second prompt for each.
        if (continuationsToSkip_ > 0) {
            --continuationsToSkip_;
            return;
        }
        lineRequested_ = true;
        continuation_ = true;
        markAwaited_ = false;
    } else if (payload.starts_with(privatemark::History)) {
        OnHistoryReport(payload);
    } else if (!payload.starts_with(privatemark::Hooks)) {
        commandReports_.emplace_back(payload);
    }
}

// Looking through PATH takes milliseconds: done once the prompt is on the
// screen, before the first key is taken.
void PtySession::TakeCommandReports() {
    for (const std::string& payload : commandReports_) commands_.Take(payload);
    commandReports_.clear();
}

// ---- Line requests

void PtySession::StartFromMark() {
    SlaveState state = ReadSlaveState(master_);
    lineRequested_ = false;
    if (state.mode == SlaveMode::Edit) {
        StartEditing(!continuation_ && (state.foreground == program_ || state.foreground < 0));
        if (shellLine_) OpenDialog();  // typed-ahead keys then answer it
        ProcessInput(lastOutput_);
        return;
    }
    if (state.mode == SlaveMode::PassThrough && state.foreground == program_) TellShellReadsItself();
}

bool PtySession::UnmarkedRawShell(const SlaveState& state) const {
    return state.mode == SlaveMode::PassThrough && marksExpected_ && !marksSeen_ && state.foreground == program_;
}

// Once: the shell's own line editor is on after all. The prompt is drawn
// again below the message, where the shell's editor takes the cursor to be.
void PtySession::TellShellReadsItself() {
    if (toldRaw_) return;
    toldRaw_ = true;
    Say(RawShellMessage);
    if (prompt_.TailKnown()) Show(prompt_.Tail());
    FlushTerminal();
}

// exec: the same process runs another program, or the shell anew without
// zu's start-up file.
bool PtySession::ShellReplaced() const { return !launchedAs_.empty() && ProgramCommandLine(program_) != launchedAs_; }

// Once, and from then on its lines are served as those of any program
// without prompt marks: edited where its terminal is canonical, passed
// through where its own editor is on.
void PtySession::TellShellReplaced() {
    if (toldReplaced_) return;
    toldReplaced_ = true;
    marksExpected_ = false;
    SettleHistory();
    Say(ReplacedShellMessage);
    if (prompt_.TailKnown()) Show(prompt_.Tail());
    FlushTerminal();
}

void PtySession::StartEditing(bool shellLine) {
    Enter(SessionState::Editing);
    quietCheckPending_ = false;
    shellLine_ = shellLine;
    tabbed_ = false;
    toList_.clear();
    if (shellLine) history_.Refresh();  // lines other sessions added meanwhile
    editor_.UseHistory(HistoryFor(shellLine));
    promptText_ = prompt_.PromptToRedraw(shellLine);
    screen::Position start = model_.Cursor();
    promptRows_ = RowsAbove(start);
    editor_.Start(start, size_.rows, size_.columns, LongestHeld);
    // A line taller than the screen scrolls the prompt away; Home brings it back.
    if (LineStart().row == start.row) editor_.SetPrompt(LastPromptRow());
    ShowTerminalOnly("\x1b[?2004h");  // bracketed paste, only while zu edits
    if (input_.HasPastedLines()) TakePastedLine();
}

void PtySession::StopEditing() {
    if (!EditsLine(state_)) return;
    if (state_ == SessionState::Hidden) RevealLine();
    if (state_ == SessionState::InDialog) {
        correction_->Leave();
        EndDialog();
    }
    Enter(SessionState::PassingThrough);
    scratch_.clear();
    editor_.RestoreCursorShape(scratch_);
    ShowTerminalOnly(scratch_);
    ShowTerminalOnly("\x1b[?2004l");
}

// Without a mark: at a key, a program other than the marking shell that
// waits in its read.
bool PtySession::MayStartAtKey(const SlaveState& state) const {
    if (state.mode != SlaveMode::Edit || state_ == SessionState::Plain) return false;
    if (marksExpected_ && state.foreground == program_) return false;
    return ReadsAfresh(state.foreground) && BytesWaiting(master_) == 0;
}

// In its read, with nothing sent before left unread: a process woken by a
// line it has not yet been scheduled to take still shows the read.
bool PtySession::ReadsAfresh(pid_t foreground) const {
    return BytesWaiting(slave_) == 0 && GroupReadsTerminal(foreground, program_);
}

// Without a mark, once output has been quiet: the prompt is what follows the
// last newline.
void PtySession::CheckQuietRequest(Clock::time_point now) {
    if (state_ != SessionState::PassingThrough || !quietCheckPending_ ||
        now - std::max(lastOutput_, lastKeyWritten_) < QuietNeeded())
        return;
    quietCheckPending_ = watchForReads_;
    SlaveState state = ReadSlaveState(master_);
    // A shell that never marked a prompt and reads its terminal raw: its
    // start-up files turned its own editor on (or started another shell).
    if (UnmarkedRawShell(state) && WaitsForInput(program_)) TellShellReadsItself();
    if (marksExpected_ && marksSeen_ && state.foreground == program_ && ShellReplaced()) TellShellReplaced();
    if (state.mode != SlaveMode::Edit || !ReadsAfresh(state.foreground)) return;
    // Output written before the read began is all on the master by now.
    if (BytesWaiting(master_) > 0) return;
    quietCheckPending_ = false;
    StartEditing(false);
    ProcessInput(now);
}

// A shell's start-up (the user's rc files) may read for a while before its
// first prompt, and a shell whose line zu interrupted has yet to wake to it
// (the kernel passes keys on later) and show its marked prompt: there only a
// long silence means a read of its own.
Clock::duration PtySession::QuietNeeded() const {
    return marksExpected_ && (!marksSeen_ || markAwaited_) ? QuietBeforeFirstMark : QuietForPrompt;
}

// Ctrl-C or Ctrl-D sent for a line the shell's mark asked for: quiet counts
// from here, and the line is served at the shell's next mark.
void PtySession::AwaitMarkedPrompt() {
    markAwaited_ = true;
    quietCheckPending_ = true;
    lastOutput_ = Clock::now();
}

void PtySession::SendOwedLineEnd() {
    if (!lineEndOwed_) return;
    lineEndOwed_ = false;
    writer_.Write("\n");
}

// The prompt from the cursor on; where its last line starts is noted, after
// any scrolling its earlier lines cause.
void PtySession::ShowPrompt() {
    std::string_view text(promptText_);
    auto newline = text.rfind('\n');
    if (newline != std::string_view::npos) Show(text.substr(0, newline + 1));
    SetLineStart(model_.Cursor());
    Show(LastPromptRow());
}

std::string_view PtySession::LastPromptRow() const {
    std::string_view text(promptText_);
    auto newline = text.rfind('\n');
    return newline == std::string_view::npos ? text : text.substr(newline + 1);
}

// From the cursor up to the prompt's last row, which starts the line.
int PtySession::RowsUpToPromptRow() const {
    screen::Position cursor = editor_.CursorPosition();
    int newlines = static_cast<int>(std::count(promptText_.begin(), promptText_.end(), '\n'));
    int promptRowWraps = std::max(0, promptRows_ - newlines);
    return std::clamp(cursor.row - editor_.StartPosition().row + promptRowWraps, 0, std::max(cursor.row, 0));
}

// Rows of the prompt above the line that starts at start.
int PtySession::RowsAbove(screen::Position start) const {
    int lines = static_cast<int>(std::count(promptText_.begin(), promptText_.end(), '\n'));
    const screen::Position lineStart = LineStart();
    return lines + (lineStart.row <= start.row ? start.row - lineStart.row : 0);
}

// The program took its terminal over (raw, or echo off) while zu edited:
// zu's line goes, the prompt stays where the program left its cursor.
void PtySession::LeaveLine() {
    if (state_ == SessionState::Hidden) {
        Enter(hiddenFrom_);
        if (model_.Cursor().column != 0) Show("\r\n");
        ShowPrompt();
    } else {
        scratch_.clear();
        editor_.EraseDrawn(scratch_);
        Show(scratch_);
    }
    StopEditing();
}

// Output of a background job: the prompt and the line make way, and come
// back below it once it is quiet.
void PtySession::HideLine() {
    scratch_.clear();
    editor_.EraseDrawn(scratch_);
    scratch_ += '\r';
    int rowsAbove =
        state_ == SessionState::Searching ? searchLabelRows_ : promptRows_;  // a search's label stands for the prompt
    if (rowsAbove > 0) scratch_ += "\x1b[" + std::to_string(rowsAbove) + "A";
    scratch_ += "\x1b[J";
    Show(scratch_);
    Enter(SessionState::Hidden);
    toList_.clear();  // the question about a long list went with it
}

void PtySession::RevealLine() {
    if (state_ == SessionState::Hidden) Enter(hiddenFrom_);
    if (model_.Cursor().column != 0) Show("\r\n");
    if (state_ == SessionState::Searching) {
        SetLineStart(model_.Cursor());
        ShowSearch();
        return;
    }
    ShowPrompt();
    promptRows_ = RowsAbove(model_.Cursor());
    screen::Position start = model_.Cursor();
    scratch_.clear();
    editor_.RedrawAt(start, scratch_);
    Show(scratch_);
}

// The next pasted line goes to a program without marks as soon as it reads
// again, not at the next quiet spell, which may not come.
void PtySession::TakePasteAtRead() {
    if (MayStartAtKey(ReadSlaveState(master_))) StartEditing(false);
}

// ---- Timers

int PtySession::TimeoutMs(Clock::time_point now) const {
    int timeout = -1;
    auto consider = [&](Clock::time_point at) {
        int ms = MillisecondsUntil(at, now);
        if (timeout < 0 || ms < timeout) timeout = ms;
    };
    if (input_.EscapeDeadline()) consider(*input_.EscapeDeadline());
    if (state_ == SessionState::Hidden) consider(lastOutput_ + QuietForRedraw);
    if (!EditsLine(state_) && quietCheckPending_) {
        auto due = std::max(lastOutput_, lastKeyWritten_) + QuietNeeded();
        // Watching for a read that has not come: looked at again now and then, not at once.
        consider(watchForReads_ ? std::max(due, now + ReadRecheck) : due);
    }
    if (!EditsLine(state_) && !input_.Empty()) consider(now + TypeAheadRecheck);
    if (!EditsLine(state_) && input_.HasPastedLines()) consider(now + PasteRecheck);
    return timeout;
}

void PtySession::OnTimer(Clock::time_point now) {
    if (input_.EscapeDeadline() && now >= *input_.EscapeDeadline()) {
        input_.StopWaiting();
        if (EditsLine(state_)) EditFromInput(true, now);
    }
    if (state_ == SessionState::Hidden && now - lastOutput_ >= QuietForRedraw) RevealLine();
    // No echo of the interrupt came (the terminal echoes nothing): the newline goes anyway.
    if (lineEndOwed_ && now - lastOutput_ >= QuietForPrompt) SendOwedLineEnd();
    CheckQuietRequest(now);
    if (!input_.Empty()) ProcessInput(now);
    if (!EditsLine(state_) && input_.Empty() && input_.HasPastedLines()) TakePasteAtRead();
    FlushTerminal();
}

void PtySession::Resize(PtySize size) {
    int rowsUp =
        EditsLine(state_) && Line() != SessionState::Searching ? RowsUpToPromptRow() : 0;  // as the line was laid out
    size_ = size;
    SetPtySize(master_, size);
    model_.Resize(size.rows, size.columns);
    // The line is drawn afresh from its first row, under the prompt's last
    // row. A terminal that rewraps its rows on a resize may leave part of the
    // old line above it, as it does for the shells' own editors.
    if (EditsLine(state_)) {
        editor_.Resize(size.rows, size.columns);
        scratch_.assign("\r");
        if (rowsUp > 0) scratch_ += "\x1b[" + std::to_string(rowsUp) + "A";
        scratch_ += "\x1b[J";
        Show(scratch_);
        SetLineStart(model_.Cursor());
        if (Line() == SessionState::Searching) {
            ShowSearch();
        } else {
            Show(LastPromptRow());
            scratch_.clear();
            editor_.RedrawAt(model_.Cursor(), scratch_);
            Show(scratch_);
        }
    }
    FlushTerminal();
}

// Ctrl-L, as in the shells' own editors: the screen cleared, and the prompt
// and the line drawn again at its top, the cursor where it was in the line.
void PtySession::ClearScreen() {
    Show("\x1b[H\x1b[2J");
    RevealLine();
    FlushTerminal();
}

}  // namespace zu::shell
