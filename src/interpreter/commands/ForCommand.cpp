// FOR %%V IN (set) DO command: the command once for each member of the set,
// a wildcard standing for the files it matches.
#include <optional>
#include <vector>

#include "interpreter/CommandText.hpp"
#include "interpreter/Dispatcher.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/Prompt.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
// Runs one command repeatedly, with a variable in it replaced by each member of a set. ParseFor
// takes the tail apart into a ForLoop, or gives nothing when the form is wrong. Members then turns
// the set into a plain list, Substitute makes the command for one member, and RunCommand from the
// dispatcher carries it out. A command that is itself a FOR is refused before anything runs.
struct ForLoop {
    std::string variable;  // "%A"; in a batch file "%%A" has become that already
    std::vector<std::string> set;
    std::string command;
};

// Takes the next word off the front of text and leaves text at what follows, blanks skipped. "("
// also ends a word, so "IN(A B)" gives "IN" and leaves "(A B)".
std::string_view TakeWord(std::string_view& text) {
    text = TrimLeft(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != '(') ++end;
    std::string_view word = text.substr(0, end);
    text = TrimLeft(text.substr(end));
    return word;
}

// Accepts "%" and one other character, and brings "%%A" down to "%A"; "%%" alone and longer names
// are refused.
std::optional<std::string> Variable(std::string_view word) {
    if (word.size() == 3 && word.substr(0, 2) == "%%") word.remove_prefix(1);  // typed as in a batch file
    if (word.size() != 2 || word[0] != '%' || word[1] == '%') return std::nullopt;
    return std::string(word);
}

std::optional<ForLoop> ParseFor(std::string_view text) {
    ForLoop loop;
    auto variable = Variable(TakeWord(text));
    // The tests run from left to right and each TakeWord moves text on, so their order is the
    // order of the syntax.
    if (!variable || !SameDosName(TakeWord(text), "IN") || text.empty() || text.front() != '(') return std::nullopt;
    // The first ")" ends the set: in "(A B)" it is at 4, and the 3 characters from 1 are the
    // members.
    std::size_t close = text.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    loop.variable = *variable;
    loop.set = SplitParameters(text.substr(1, close - 1), false);
    text = text.substr(close + 1);
    if (!SameDosName(TakeWord(text), "DO") || text.empty()) return std::nullopt;
    loop.command = std::string(text);
    return loop;
}

std::vector<std::string> Members(DosCalls& dos, const std::vector<std::string>& set) {
    std::vector<std::string> members;
    for (const auto& item : set) {
        // A plain item is taken as it stands, whether or not such a file exists; a wildcard that
        // matches nothing adds no member.
        if (!HasWildcards(item)) {
            members.push_back(item);
            continue;
        }
        std::string_view directory = DirectoryPart(item);
        for (const auto& f : dos.FindFiles(item)) members.push_back(std::string(directory) + f.name);
    }
    return members;
}

// Matches by exact case, so "%a" is left alone when the variable is "%A". It also replaces inside
// a longer word: with X for "%A", "%ABC" becomes "XBC". The inserted value is not searched again.
std::string Substitute(std::string_view command, std::string_view variable, std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (command.substr(i, variable.size()) == variable) {
            out += value;
            // One less than the variable's length, because the loop adds the last step itself.
            i += variable.size() - 1;
        } else {
            out.push_back(command[i]);
        }
    }
    return out;
}

// Looks past leading blanks and "@" signs, so that "@FOR" is recognised too.
bool IsForCommand(std::string_view command) {
    command = TrimLeft(command);
    while (!command.empty() && command.front() == '@') command = TrimLeft(command.substr(1));
    return SameDosName(command.substr(0, CommandWordLength(command)), "FOR");
}
}  // namespace

void For(InterpreterState& session, const Invocation& call) {
    std::optional<ForLoop> loop = ParseFor(call.tail);
    if (!loop) {
        session.WriteLine(message::SyntaxError);
        return;
    }
    if (IsForCommand(loop->command)) {
        session.WriteLine(message::ForNested);
        return;
    }
    // Members is evaluated once, before the first command, so files that the commands create or
    // delete do not change the list.
    for (const auto& member : Members(session.dos, loop->set)) {
        std::string command = Substitute(loop->command, loop->variable, member);
        // Each command is shown as though it had been typed, unless "@" hides it.
        if (session.echoOn && TrimLeft(command).substr(0, 1) != "@")
            session.Write("\r\n" + ExpandPrompt(session.dos, session.PromptText()) + command + "\r\n");
        RunCommand(session, command, call.start);
        // A command may ask the interpreter to end; the remaining members are then dropped.
        if (session.exitRequested) break;
    }
}

}  // namespace zu::interpreter
