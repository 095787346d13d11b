#pragma once
// One program on a pty in front of zu: its output passed on unchanged (less
// zu's markers) and fed to the screen model, the mode of its terminal read
// before each key and after each chunk of output, its lines edited by zu and
// handed over whole. Interactive and headless runs drive the same session;
// they differ only in where keys come from and whether a terminal is drawn.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "screen/MarkFilter.hpp"
#include "screen/ScreenModel.hpp"
#include "shell/HistoryAndDictionary.hpp"
#include "shell/PromptTracker.hpp"
#include "shell/SessionState.hpp"
#include "shell/ShellSettings.hpp"
#include "shell/ShellEvents.hpp"
#include "shell/TypedInput.hpp"
#include "shell/line/Completion.hpp"
#include "shell/line/HistorySearch.hpp"
#include "shell/line/KeyCommands.hpp"
#include "shell/line/LineEditor.hpp"
#include "shell/line/ProgramHistories.hpp"
#include "shell/line/ShellHistory.hpp"
#include "shell/line/ShellKeys.hpp"
#include "shell/pty/CommandReports.hpp"
#include "shell/pty/HistoryRules.hpp"
#include "shell/pty/MasterWriter.hpp"
#include "shell/pty/Pty.hpp"
#include "shell/pty/ShellLaunch.hpp"
#include "shell/pty/SlaveMode.hpp"

namespace zu::terminal {
class KeyDecoder;
}

namespace zu::shell {

class ShellCorrection;

struct SessionSetup {
    Launched launched;  // the program, whether it marks its prompts, how it reports
    PtySize size;
    int terminalFd = -1;  // the user's terminal; -1 in a headless run
    // A program without marks is looked at until it reads (a headless run
    // has no first key to wait for); else once, when output goes quiet.
    bool watchForReads = false;
    const terminal::KeyDecoder* decoder = nullptr;  // for the terminal's bytes
    ShellEvents* events = nullptr;
    // The user's terminal's sequences for the edit line's cursor shapes.
    terminal::CursorShapes cursorShapes = terminal::CursorShapes::Decscusr();
};

class PtySession {
public:
    // The kernel keeps 4,095 bytes of a canonical line and drops the rest.
    static constexpr std::size_t LongestLine = 4094;
    // The editor holds longer lines, so that one typed or pasted past the
    // limit is refused whole at Enter rather than cut and run.
    static constexpr std::size_t LongestHeld = 16 * 1024;

    // The history, the macros and (in front of a shell) the learning correction
    // and meta-commands come from memory.
    PtySession(const SessionSetup& setup, HistoryAndDictionary& memory);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // One read of the program's output; false once the master has ended.
    bool ReadOutput(Clock::time_point now);
    void FlushToProgram() { writer_.Flush(); }
    bool WaitsToWrite() const { return writer_.Waiting(); }

    // Interactive: what the user typed, as the terminal sent it.
    void TakeTerminalBytes(std::string_view bytes, Clock::time_point now);
    // Headless: one key of the script.
    void TypeKey(const ShellKey& key, Clock::time_point now);
    // Headless: zu waits for a key (a line being edited, or a program that
    // reads its terminal itself waiting and quiet).
    bool WaitsForKey(Clock::time_point now);

    // Milliseconds until OnTimer has something to do; -1 for none.
    int TimeoutMs(Clock::time_point now) const;
    void OnTimer(Clock::time_point now);

    void Resize(PtySize size);
    // A message of zu's on a line of its own below what is shown.
    void Say(std::string_view message);
    // zu ends with a line being edited (a signal, the program gone): the
    // line stays, and what the terminal shows next starts a row of its own.
    void EndBelowLine();
    // The run ends: a line the shell has not yet reported on is kept or
    // dropped by its rules as last told.
    void SettleHistory();

    int Master() const { return master_; }
    // Once the program has ended: the master then ends when every other
    // holder of the slave (a job left behind) has let go of it.
    void CloseSlave();
    pid_t Program() const { return program_; }
    const screen::ScreenModel& Model() const { return model_; }
    bool Editing() const { return EditsLine(state_); }
    bool InsertMode() const { return editor_.InsertMode(); }
    const KnownCommands& Commands() const { return commands_.Commands(); }

private:
    void Enter(SessionState next);
    // The line's own state, hidden under output or not.
    SessionState Line() const { return state_ == SessionState::Hidden ? hiddenFrom_ : state_; }

    // Output.
    void ShowProgram(std::string_view bytes);
    void Show(std::string_view bytes);  // zu's own drawing: the model and the terminal
    void SetLineStart(screen::Position start);
    screen::Position LineStart() const;
    void ShowTerminalOnly(std::string_view bytes);
    void FlushTerminal();
    void OnMark(const screen::Mark& mark);
    void OnPrivateMark(std::string_view payload);
    void TakeCommandReports();
    void StartPromptTail();

    // Line requests.
    void StartFromMark();
    void TellShellReadsItself();
    bool UnmarkedRawShell(const SlaveState& state) const;
    void StartEditing(bool shellLine);
    void StopEditing();
    bool MayStartAtKey(const SlaveState& state) const;
    bool ReadsAfresh(pid_t foreground) const;
    void CheckQuietRequest(Clock::time_point now);
    Clock::duration QuietNeeded() const;
    void AwaitMarkedPrompt();
    void SendOwedLineEnd();
    bool ShellReplaced() const;
    void TellShellReplaced();
    void HideLine();
    void LeaveLine();
    void ShowPrompt();
    std::string_view LastPromptRow() const;
    int RowsAbove(screen::Position start) const;
    int RowsUpToPromptRow() const;
    void RevealLine();

    // Keys.
    void ProcessInput(Clock::time_point now);
    bool EditFromInput(bool final, Clock::time_point now);
    void ApplyKey(const ShellKey& key);
    void DrawEditor();
    void ShowToLineEnd();
    void Act(LineEditor::Outcome outcome);
    void HandOver();
    void SayAboveLine(std::string_view message);
    void DropShellLine();
    bool QuoteLine(std::string_view line, const termios& modes);
    void SwitchToPlain();
    // The correction's side (PtySessionDialog.cpp).
    void NoteForCorrection(const screen::Mark& mark);
    void OpenDialog();
    void AskAt(std::string_view text);
    void EndDialog();
    void DialogKey(LineEditor::Outcome outcome);
    void DialogReply();
    void LeaveDialog();
    void HandOverCorrected(const std::string& line);
    bool AnswerSubmission(std::string& line);
    void AnswerMeta(std::string_view answer);
    void PromptAgain();
    void ShowAfterLine(std::string_view text);
    void SendControl(char slaveCharacter);
    void PassInput();
    void HoldTypeAhead(const SlaveState& state);
    bool TakePaste();
    void TakePasteAtRead();
    void TakePastedLine();

    // The history's side (PtySessionHistory.cpp).
    void RecordHandedOver(std::string_view line, std::string_view typed);
    void OnHistoryReport(std::string_view payload);
    void KeepMetaLine(std::string_view line);
    void Keep(std::optional<KeptLine> kept);

    // The session's own commands: complete, search, clear the screen, and the search's keys.
    bool ApplyShellKey(const KeyCommand& command);
    ShellHistory& HistoryFor(bool shellLine);
    void CompleteWord(bool secondTab);
    void ListCandidates(std::vector<Candidate> candidates);
    void ListBelow(const std::vector<Candidate>& candidates);
    void AnswerListQuestion(const KeyCommand& command);
    std::filesystem::path ShellFolder() const;
    void StartSearch();
    void ClearScreen();
    bool SearchKey(const KeyCommand& command);
    void EraseSearch();
    void ShowSearch();
    // With the line found, or the line as it was before the search.
    void EndSearch(bool keepFound);

    SessionState state_ = SessionState::PassingThrough;
    SessionState hiddenFrom_ = SessionState::Editing;  // what a hidden line comes back as

    int master_;
    int slave_;
    pid_t program_;
    PtySize size_;
    bool marksExpected_;
    bool interruptWaitsForLineEnd_;
    int terminalFd_;
    bool watchForReads_;
    const terminal::KeyDecoder* decoder_;
    ShellEvents* events_;
    ShellCorrection* correction_;
    ShellSettings& settings_;
    screen::ScreenModel model_;
    screen::MarkFilter filter_;
    ShellHistory& history_;
    LineEditor editor_;
    MasterWriter writer_;
    CommandReports commands_;
    std::vector<std::string> commandReports_;  // the shell's reports, taken once the prompt is shown
    ProgramHistories programs_;                // the lines other programs read, this session only
    EntryRecorder entries_;                    // the shell's lines until it tells what it kept
    std::size_t continuationsToSkip_ = 0;      // second prompts of a line handed over with its newlines
    std::string launchedAs_;                   // the shell's command line at its first prompt, changed by an exec
    bool toldReplaced_ = false;
    HistorySearch search_;
    int searchLabelRows_ = 0;        // rows of the search's label above the line's start
    bool tabbed_ = false;            // the key before was a Tab
    std::vector<Candidate> toList_;  // many matches, shown once the user says so
    std::size_t listCursor_ = 0;     // where the cursor was on the line listed for

    std::array<char, 64 * 1024> readBuffer_{};
    std::string terminalOut_;  // bytes for the user's terminal, written once per event
    std::string scratch_;      // zu's drawing, before it is shown
    std::string toProgram_;    // a line being handed over

    // The prompt as the program printed it, when no mark tells where it is.
    PromptTracker prompt_;
    screen::Position lineStart_;   // where the tail starts on the screen
    bool lineStartNoted_ = false;  // it is the model's noted cursor instead

    bool shellLine_ = false;      // the line edited is read by the shell at its prompt
    bool lineRequested_ = false;  // the shell marked its input start and has not been served
    bool continuation_ = false;   // ... at its second prompt
    bool marksSeen_ = false;
    bool quietCheckPending_ = true;  // a program without marks may read at once, silently
    bool lineEndOwed_ = false;       // the newline after an interrupt, sent once the terminal has taken it
    bool markAwaited_ = false;       // zu ended the shell's marked line itself: its next prompt is marked too
    bool toldRaw_ = false;
    bool corrected_ = false;   // the line handed over comes from the dialog: nothing to translate
    std::string promptText_;   // the prompt, drawn again under background output
    std::string shellPrompt_;  // the shell's, while a question of zu's stands in for it
    int promptRows_ = 0;       // rows of the prompt's last line above the line's start

    TypedInput input_;

    Clock::time_point lastOutput_{};
    Clock::time_point lastKeyWritten_{};
};

}  // namespace zu::shell
