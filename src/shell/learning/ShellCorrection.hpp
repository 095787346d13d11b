#pragma once
// The learning correction in front of a shell: each line the shell reads at
// its prompt has its command word translated (or is a "zu:" meta-command,
// answered here and never given to the shell); a command word the shell did
// not find brings the dialog at the next prompt, in the virtual PC's bands,
// with a first guess from the commands the shell knows. Words keep their
// case and match exactly, as the shell's commands do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "correction/CorrectionBands.hpp"
#include "shell/learning/ShellConsole.hpp"
#include "shell/learning/ShellDictionary.hpp"

namespace zu::shell {

// A shell line as zu sees it: the blanks before the command word, the word
// (up to a blank or one of ;|&<>()), and the rest as typed.
struct ShellLine {
    std::string lead;
    std::string word;
    std::string tail;
    std::string Joined() const { return lead + word + tail; }
};
ShellLine SplitShellLine(std::string_view line);

// "zu:" in any case starts a meta-command.
bool IsMetaCommand(std::string_view word);

// Where the shell's not-found message is read from the screen (dash, mksh,
// sh): "NAME: N: WORD: not found", "NAME: WORD: inaccessible or not found".
bool ShowsNotFound(std::string_view row, std::string_view word);

class ShellCorrection {
public:
    // shellName: as the dialog names it ("bash"); screenFailures: the shell
    // has no not-found hook and its message is read from the screen.
    ShellCorrection(ShellDictionary& dictionary, MacroTexts& macros, std::string shellName, bool screenFailures);

    // The commands the shell knows, for the first guess; none: no guess.
    void SetKnownCommands(const std::vector<std::string>* names) { known_ = names; }

    struct Submission {
        bool meta = false;   // answered by zu: nothing goes to the shell
        std::string line;    // for the shell, its command word translated
        std::string output;  // zu's messages, to be shown first
    };
    // Enter on a line the shell reads at its prompt.
    Submission Submit(std::string_view typed);
    // A line the history kept (the shell's rules decide), into the
    // dictionary's ring of the last lines.
    void Remember(std::string_view typed);

    // What became of the last line: the hook's report, and the status (with
    // the rows above the prompt, for a shell without a hook).
    void NoteNotFound(std::string_view word);
    void NoteCommandEnd(int status, const std::vector<std::string>& rowsBefore);
    // Whether NoteCommandEnd looks at the rows for this status.
    bool ReadsRowsAt(int status) const { return screenFailures_ && status == NotFoundStatus; }
    bool DialogDue() const { return due_; }

    struct Step {
        // MoveOn: the user went on to another line; it goes to the shell as
        // any line typed at the prompt.
        enum class Kind : std::uint8_t { Read, HandOver, MoveOn } kind = Kind::Read;
        std::string text;  // to show: the question, a hint, a message
        std::string line;  // HandOver: the corrected line; MoveOn: the line as typed
    };
    // Read: show text and read a reply; HandOver: the certain correction.
    Step OpenDialog();
    // A reply. Read: ask again (text: the hint, empty after an empty reply
    // to the question); HandOver: the line as corrected, learnt from.
    Step Answer(std::string_view reply);
    // The dialog not held (pasted lines): nothing learnt, the line dropped.
    void Leave();
    // Esc or Ctrl-C at the dialog: as Leave, and a proposal refused counts
    // the word's uses from 0 again, so that it never becomes silent.
    void Refuse();

private:
    Step Correct(const std::string& chosen, bool learn);
    Step MoveOn(std::string_view line);
    bool ShellFinds(std::string_view word) const;
    void NoteHandedOver(const ShellLine& line);
    void SaveOnCommand(const std::string& word);

    ShellDictionary& dictionary_;
    MacroTexts& macros_;
    std::string shellName_;
    bool screenFailures_;
    static constexpr int NotFoundStatus = 127;
    const std::vector<std::string>* known_ = nullptr;
    ShellConsole console_;

    std::optional<ShellLine> last_;        // the shell's last line from zu, until its end
    std::optional<std::string> reported_;  // what the hook said was not found
    bool due_ = false;

    // The dialog under way.
    ShellLine failed_;
    Assessment assessment_;
    std::optional<std::string> guess_;
};

}  // namespace zu::shell
