#include "shell/learning/ShellCorrection.hpp"

#include <algorithm>

#include "correction/DialogSteps.hpp"
#include "dictionary/Relations.hpp"
#include "meta/DictionaryReports.hpp"
#include "meta/MetaCommands.hpp"
#include "shell/learning/CommandGuess.hpp"
#include "shell/line/CharacterCells.hpp"
#include "text/TextHelpers.hpp"

namespace zu::shell {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view WordEnds = " \t;|&<>()";
constexpr std::string_view MetaPrefix = "zu:";
// A learnt word later runs unasked: nothing in it may make more of the line
// than one command's name, neither an operator or quote nor what the shell
// expands into several words or other commands (braces, globs, history, an
// assignment).
constexpr std::string_view NotInCommandWord = " \t|&;<>()$`\\\"'{}*?[]!^=";
constexpr std::string_view LearnRefusal =
    "\n\rZU: Word two must be one command word (no spaces, redirections or pipes).\n\r\n\r";

bool HasControl(std::string_view text) { return std::ranges::any_of(text, IsControlByte); }

std::string_view Trim(std::string_view text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool Fits(std::string_view word) { return !word.empty() && word.size() <= Word::capacity; }

// A word that begins with zu's prefix is one of zu's commands, which the
// shell never gets, so no reply or link may make a line of it.
bool IsCommandWord(std::string_view word) {
    return word.find_first_of(NotInCommandWord) == std::string_view::npos && !HasControl(word) && !IsMetaCommand(word);
}

// A shell's words keep their case; an answer is one command word, asked
// again rather than cut.
constexpr WordPolicy ShellWords{false,
                                Word::capacity,
                                true,
                                IsCommandWord,
                                "A single command word, please (no spaces, redirections or pipes): ",
                                "A word of at most 24 characters, please: "};

// zu:learn's word two (after the first "="), which becomes a command word.
bool LearnsPlainWord(std::string_view line) {
    constexpr std::size_t KeywordStart = 3, KeywordLength = 4;
    std::string keyword(line.substr(std::min(line.size(), KeywordStart), KeywordLength));
    for (char& c : keyword) c = static_cast<char>(UpperCaseChar(static_cast<std::uint8_t>(c)));
    auto equals = line.find('=');
    if (keyword != "LEAR" || equals == std::string_view::npos) return true;
    return IsCommandWord(Trim(line.substr(equals + 1)));
}

// The question for a word zu knows nothing of, in a shell's words.
std::string ShellAskText(std::string_view word, std::string_view shell) {
    return std::string(AskText(word, "\": " + std::string(shell) + " has no such command.\n\r").View()) + " ";
}

}  // namespace

ShellLine SplitShellLine(std::string_view line) {
    ShellLine split;
    auto start = line.find_first_not_of(Blanks);
    if (start == std::string_view::npos) start = line.size();
    auto end = line.find_first_of(WordEnds, start);
    if (end == std::string_view::npos) end = line.size();
    split.lead = line.substr(0, start);
    split.word = line.substr(start, end - start);
    split.tail = line.substr(end);
    return split;
}

bool IsMetaCommand(std::string_view word) {
    if (word.size() < MetaPrefix.size()) return false;
    for (std::size_t i = 0; i < MetaPrefix.size(); ++i)
        if (LowerCaseChar(static_cast<std::uint8_t>(word[i])) != MetaPrefix[i]) return false;
    return true;
}

bool ShowsNotFound(std::string_view row, std::string_view word) {
    if (word.empty()) return false;
    for (std::string_view ending : {std::string_view(": not found"), std::string_view(": inaccessible or not found")}) {
        std::string tail = ": " + std::string(word) + std::string(ending);
        if (row.size() > tail.size() && row.ends_with(tail)) return true;
    }
    return false;
}

ShellCorrection::ShellCorrection(ShellDictionary& dictionary, MacroTexts& macros, std::string shellName,
                                 bool screenFailures)
    : dictionary_(dictionary), macros_(macros), shellName_(std::move(shellName)), screenFailures_(screenFailures) {}

ShellCorrection::Submission ShellCorrection::Submit(std::string_view typed) {
    Dictionary& d = dictionary_.Data();
    ShellLine line = SplitShellLine(typed);
    Submission s;
    if (IsMetaCommand(line.word) && !LearnsPlainWord(Trim(typed))) {
        last_.reset();
        return {true, {}, std::string(LearnRefusal)};
    }
    if (IsMetaCommand(line.word)) {
        MetaContext meta{console_, dictionary_.Files(), Line(Trim(typed)), d};
        Dictionary before = d;
        try {
            DispatchMetaCommand(meta);
        } catch (const RuntimeError& error) {
            d = before;  // a malformed file leaves the dictionary in use as it was
            console_.WriteText("\n\rzu: that dictionary file is malformed (error " + std::to_string(error.code) +
                               "); the old one stays in use.\n\r");
        }
        dictionary_.CopyMacros(macros_);
        last_.reset();
        s.meta = true;
        s.output = console_.Take();
        return s;
    }
    // A word the shell finds now is that command, whatever was learnt of it
    // before it existed.
    if (Fits(line.word) && !ShellFinds(line.word)) {
        Line word(line.word);
        TranslateCommandWord(d.aliases, word, d.Epsilon);
        // A word learnt elsewhere (a file made by hand) that is no command
        // word is not run unasked.
        if (IsCommandWord(word.View())) line.word = std::string(word.View());
    }
    SaveOnCommand(line.word);
    NoteHandedOver(line);
    s.line = line.Joined();
    s.output = console_.Take();
    return s;
}

// The file holds one line per slot: of a command of several rows the ring
// keeps the first.
void ShellCorrection::Remember(std::string_view typed) {
    StoreInHistory(dictionary_.Data().history, Line(typed.substr(0, typed.find_first_of("\r\n"))));
}

// As EXIT and the F10 macro's word save in the virtual PC.
void ShellCorrection::SaveOnCommand(const std::string& word) {
    const Dictionary& d = dictionary_.Data();
    if (!dictionary_.Saves()) return;  // said once at the start
    if (word == "exit" || word == "logout" || (!word.empty() && word == d.macros.Macro(10).View()))
        SaveAndReport(console_, dictionary_.Files(), d);
}

void ShellCorrection::NoteHandedOver(const ShellLine& line) {
    last_ = line;
    reported_.reset();
    due_ = false;
}

void ShellCorrection::NoteNotFound(std::string_view word) { reported_ = std::string(word); }

// A failure is the last line's own command word, not found, with the
// status the shell gives for that; 126 (found, not runnable) is none.
void ShellCorrection::NoteCommandEnd(int status, const std::vector<std::string>& rowsBefore) {
    if (!last_) return;
    const std::string& word = last_->word;
    bool failed = false;
    if (status == NotFoundStatus && Fits(word) && !IsMetaCommand(word)) {
        if (screenFailures_) {
            for (const std::string& row : rowsBefore) failed = failed || ShowsNotFound(row, word);
        } else {
            failed = reported_ && *reported_ == word;
        }
    }
    if (failed) failed_ = *last_;
    due_ = failed;
    last_.reset();
    reported_.reset();
}

ShellCorrection::Step ShellCorrection::OpenDialog() {
    Dictionary& d = dictionary_.Data();
    due_ = false;
    guess_.reset();
    assessment_ = AssessFailure(d.aliases, Word(failed_.word), d.Epsilon);
    Step step;
    if (assessment_.band == Band::Silent) {
        Line corrected(failed_.word);
        TranslateCommandWord(d.aliases, corrected, 0);  // threshold 0 counts no use
        if (IsCommandWord(corrected.View())) return Correct({}, false);
        assessment_.band = Band::Assume;  // asked, as it would not run unasked
    }
    if (!assessment_.found && known_ != nullptr) guess_ = GuessCommand(failed_.word, *known_);
    if (guess_) {
        step.text = std::string(ProposalText(Band::Think, *guess_, failed_.word).View()) + " ";
    } else if (assessment_.band == Band::Ask) {
        step.text = ShellAskText(failed_.word, shellName_);
    } else {
        step.text =
            std::string(ProposalText(assessment_.band, assessment_.suggestion.View(), failed_.word).View()) + " ";
    }
    return step;
}

ShellCorrection::Step ShellCorrection::Answer(std::string_view reply) {
    bool asking = assessment_.band == Band::Ask && !guess_;
    std::optional<std::string_view> proposal;
    if (!asking) proposal = guess_ ? std::string_view(*guess_) : assessment_.suggestion.View();
    ReplyVerdict verdict = JudgeReply(ShellWords, reply, proposal);
    switch (verdict.reply) {
    case Reply::MoveOn: return MoveOn(reply);
    case Reply::AskAgain: return {Step::Kind::Read, std::string(verdict.hint), {}};
    // A guess is no link of the table yet: taking it is learning it.
    case Reply::Accept: return guess_ ? Correct(*guess_, true) : Correct({}, false);
    case Reply::Learn: break;
    }
    return Correct(std::string(verdict.word.View()), true);
}

void ShellCorrection::Leave() {
    guess_.reset();
    due_ = false;
}

void ShellCorrection::Refuse() {
    bool proposed = assessment_.found && assessment_.band != Band::Ask && !guess_;
    Leave();
    if (!proposed) return;
    AliasTable& table = dictionary_.Data().aliases;
    FoundWord found = FindWord(table, Word(failed_.word));
    if (found.found) table.Entry(found.position).uses = 0;
}

bool ShellCorrection::ShellFinds(std::string_view word) const {
    return known_ != nullptr && std::binary_search(known_->begin(), known_->end(), word);
}

// A whole line at the question is the next command: nothing is learnt from
// it unless its command word is one the shell finds, near enough the failed
// one to be the answer a first guess could have been.
ShellCorrection::Step ShellCorrection::MoveOn(std::string_view line) {
    std::string word = SplitShellLine(Trim(line)).word;
    if (IsCommandWord(word) && Fits(word) && ShellFinds(word) && word != failed_.word &&
        EditDistance(word, failed_.word) <= FarthestGuess)
        LearnWord(dictionary_.Data().aliases, Word(word), Word(failed_.word), console_);
    guess_.reset();
    return {Step::Kind::MoveOn, console_.Take(), std::string(line)};
}

// The word goes on through the link the table now holds, as the virtual PC
// carries out an accepted proposal; should the table take no link (full),
// the chosen word goes on all the same.
ShellCorrection::Step ShellCorrection::Correct(const std::string& chosen, bool learn) {
    Dictionary& d = dictionary_.Data();
    if (learn) LearnWord(d.aliases, Word(chosen), Word(failed_.word), console_);
    Line word(failed_.word);
    CarryOut(d.aliases, word);
    ShellLine corrected = failed_;
    corrected.word = std::string(word.View());
    if (corrected.word == failed_.word && !chosen.empty()) corrected.word = chosen;
    guess_.reset();
    SaveOnCommand(corrected.word);
    NoteHandedOver(corrected);
    Step step;
    step.kind = Step::Kind::HandOver;
    step.text = console_.Take();
    step.line = corrected.Joined();
    return step;
}

}  // namespace zu::shell
