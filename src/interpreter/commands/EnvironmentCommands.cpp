// SET, PATH and PROMPT.
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

// Shows and changes the variables held in session.environment. SET names its variable, while PATH
// and PROMPT work on a fixed one and take an optional "=" before the value. Changes go through
// session.SetVariable, and single lookups through Find with the name in capitals.
void Set(InterpreterState& session, const Invocation& call) {
    std::string_view text = TrimLeft(call.tail);
    if (Trim(text).empty()) {
        for (const auto& entry : session.environment.Entries()) session.WriteLine(entry);
        return;
    }
    std::size_t equals = text.find('=');
    // Without "=" the text is a name to show, not one to set.
    if (equals == std::string_view::npos) {
        std::string name = Upper(Trim(text));
        auto value = session.environment.Find(name);
        if (value) {
            session.WriteLine(name + "=" + *value);
        } else {
            session.WriteLine(std::string(message::VariablePrefix) + name + std::string(message::NotDefined));
        }
        return;
    }
    std::string name = Upper(Trim(text.substr(0, equals)));
    if (name.empty()) {
        session.WriteLine(message::SyntaxError);
        return;
    }
    // Only the first "=" splits, and the value keeps its blanks: "a = b=c" sets A to " b=c".
    session.SetVariable(name, text.substr(equals + 1));
}

namespace {
// "PATH=C:\DOS" and "PROMPT=$P$G": the "=" after the word only separates.
std::string_view AfterSeparator(std::string_view tail) {
    tail = TrimLeft(tail);
    if (!tail.empty() && tail.front() == '=') tail.remove_prefix(1);
    return tail;
}
}  // namespace

void SetPath(InterpreterState& session, const Invocation& call) {
    std::string_view text = Trim(AfterSeparator(call.tail));
    if (text.empty()) {
        auto path = session.environment.Find("PATH");
        session.WriteLine(path && !path->empty() ? "PATH=" + *path : std::string(message::NoPath));
    } else if (text == ";") {
        // A lone ";" empties the path; SetPath then reports no path, whether Find gives nothing or
        // an empty value.
        session.SetVariable("PATH", "");
    } else {
        session.SetVariable("PATH", Upper(text));
    }
}

void SetPrompt(InterpreterState& session, const Invocation& call) {
    std::string_view text = TrimLeft(AfterSeparator(call.tail));
    // Trailing blanks are part of the prompt, so "$P$G " keeps its last one; text of blanks alone
    // becomes empty.
    session.SetVariable("PROMPT", Trim(text).empty() ? std::string_view{} : text);
}

}  // namespace zu::interpreter
