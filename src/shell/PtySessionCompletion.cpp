// Tab completion and Ctrl-R search on the line being edited.
#include <cstdlib>
#include <system_error>

#include "shell/PtySession.hpp"
#include "text/Utf8.hpp"

namespace zu::shell {

namespace {
namespace fs = std::filesystem;

constexpr std::string_view Bell = "\a";
// More matches than this are listed only when the user says so, as bash asks.
constexpr std::size_t MatchesListedUnasked = 100;

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? fs::path(home) : fs::path();
}
}  // namespace

bool PtySession::ApplyShellKey(const KeyCommand& command) {
    bool secondTab = tabbed_;
    tabbed_ = false;
    if (state_ == SessionState::Searching) return SearchKey(command);
    if (state_ == SessionState::Completing) {
        AnswerListQuestion(command);
        return true;
    }
    switch (command.command) {
    case ShellCommand::ReverseSearchHistory: StartSearch(); return true;
    case ShellCommand::ClearScreen: ClearScreen(); return true;
    case ShellCommand::Complete:
        if (!shellLine_) return false;
        CompleteWord(secondTab);
        tabbed_ = true;
        return true;
    default: return false;
    }
}

// The shell's second prompt walks the shell's history too: its lines
// become part of the entry of the line before.
ShellHistory& PtySession::HistoryFor(bool shellLine) {
    if (shellLine) return history_;
    pid_t foreground = ReadSlaveState(master_).foreground;
    if (continuation_ && foreground == program_) return history_;
    return programs_.For(ProgramName(foreground));
}

// ---- Tab

fs::path PtySession::ShellFolder() const {
    std::error_code ec;
    fs::path folder = fs::read_symlink("/proc/" + std::to_string(program_) + "/cwd", ec);
    return ec ? fs::current_path(ec) : folder;
}

void PtySession::CompleteWord(bool secondTab) {
    std::size_t cursor = editor_.CursorByte();
    WordAtCursor word = FindWord(editor_.Text(), cursor);
    bool command = word.commandWord && word.text.find('/') == std::string::npos;
    std::vector<Candidate> candidates =
        command ? CommandCandidates(Commands(), word.text) : FileCandidates(ShellFolder(), HomeFolder(), word.text);
    CompletionResult result = Complete(word, candidates);
    if (result.changed) {
        editor_.ReplaceBytes(word.start, cursor, result.replacement);
        DrawEditor();
    } else if (result.several && secondTab) {
        ListCandidates(std::move(candidates));
    } else {
        ShowTerminalOnly(Bell);
    }
}

// Below the line, as bash lists them; the prompt and the line again below.
// More than a screenful or so waits for the user's yes.
void PtySession::ListCandidates(std::vector<Candidate> candidates) {
    listCursor_ = editor_.CursorCharacter();
    editor_.Apply(EditCommand::MoveEnd, 0, 0);
    DrawEditor();
    Show("\r\n");
    if (candidates.size() > MatchesListedUnasked) {
        Show("Display all " + std::to_string(candidates.size()) + " possibilities? (y or n)");
        toList_ = std::move(candidates);
        Enter(SessionState::Completing);
        return;
    }
    ListBelow(candidates);
}

void PtySession::ListBelow(const std::vector<Candidate>& candidates) {
    std::vector<std::string> names;
    names.reserve(candidates.size());
    for (const Candidate& candidate : candidates) names.push_back(candidate.shown);
    scratch_.clear();
    for (const std::string& row : ListInColumns(names, size_.columns)) {
        scratch_ += row;
        scratch_ += "\r\n";
    }
    Show(scratch_);
    RevealLine();
    editor_.MoveCursorToCharacter(listCursor_);
    DrawEditor();
}

// y or a space lists them; any other key does not.
void PtySession::AnswerListQuestion(const KeyCommand& command) {
    std::vector<Candidate> candidates = std::move(toList_);
    toList_.clear();
    Enter(SessionState::Editing);
    char32_t answer = command.editor.character;
    bool yes = answer == 'y' || answer == 'Y' || answer == ' ';
    Show("\r\n");
    ListBelow(yes ? candidates : std::vector<Candidate>());
}

// ---- Ctrl-R

// The search's label takes the prompt's place; the line found follows it.
void PtySession::StartSearch() {
    // Lines other sessions added since the prompt, too; Up then starts afresh.
    if (shellLine_ && history_.Refresh()) editor_.RecallFrom(history_.Size(), editor_.Text());
    search_.Begin(editor_.History(), editor_.Text(), editor_.CursorByte());
    HideLine();
    Enter(SessionState::Searching);
    ShowSearch();
}

void PtySession::ShowSearch() {
    int labelRow = model_.Cursor().row;
    Show(search_.Label());
    screen::Position start = model_.Cursor();
    searchLabelRows_ = std::max(0, start.row - labelRow);
    editor_.SetLine(search_.Line(), search_.CursorByte());
    scratch_.clear();
    editor_.RedrawAt(start, scratch_);
    Show(scratch_);
}

void PtySession::EraseSearch() {
    scratch_.clear();
    editor_.EraseDrawn(scratch_);
    scratch_ += '\r';
    if (searchLabelRows_ > 0) scratch_ += "\x1b[" + std::to_string(searchLabelRows_) + "A";
    scratch_ += "\x1b[J";
    Show(scratch_);
}

// Typing narrows the search; Ctrl-R goes further back; Esc keeps the line
// found, Ctrl-G gives back the line as it was. Any other key keeps the line
// found and then acts on it (Enter runs it): false for those.
bool PtySession::SearchKey(const KeyCommand& command) {
    switch (command.command) {
    case ShellCommand::Abort: EndSearch(false); return true;
    case ShellCommand::Leave: EndSearch(true); return true;
    case ShellCommand::ReverseSearchHistory: search_.Older(); break;
    case ShellCommand::SelfInsert: {
        std::string typed;
        AppendUtf8(typed, command.editor.character);
        search_.Type(typed);
        break;
    }
    case ShellCommand::BackwardDeleteChar: search_.EraseLast(); break;
    default: EndSearch(true); return false;
    }
    EraseSearch();
    ShowSearch();
    return true;
}

void PtySession::EndSearch(bool keepFound) {
    std::string line(keepFound ? search_.Line() : search_.Original());
    std::size_t cursorByte = keepFound ? search_.CursorByte() : search_.OriginalCursorByte();
    EraseSearch();
    Enter(SessionState::Editing);
    editor_.SetLine(line, cursorByte);
    // Up and Down go on from the line found; Down past the newest gives back the one typed.
    if (keepFound && search_.Found()) editor_.RecallFrom(*search_.Found(), search_.Original());
    search_.End();
    RevealLine();
}

}  // namespace zu::shell
