// CALL, GOTO, IF and SHIFT.
#include "interpreter/Batch.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Dispatcher.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
// The first blank-separated word of text; text moves past it.
std::string_view TakeWord(std::string_view& text) {
    text = TrimLeft(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::string_view word = text.substr(0, end);
    text = TrimLeft(text.substr(end));
    return word;
}

std::optional<unsigned> Number(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// "s1==s2": text moves past s2; nothing when there is no "==".
std::optional<bool> CompareStrings(std::string_view& text) {
    std::size_t equals = text.find("==");
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view first = Trim(text.substr(0, equals));
    text = text.substr(equals + 2);
    std::string_view second = TakeWord(text);
    return first == second;
}

// The condition of IF; text moves to the command after it.
std::optional<bool> Condition(InterpreterState& session, std::string_view& text) {
    std::string_view probe = text;
    std::string_view keyword = TakeWord(probe);
    if (SameDosName(keyword, "ERRORLEVEL")) {
        auto level = Number(TakeWord(probe));
        if (!level) return std::nullopt;
        text = probe;
        return session.errorLevel >= *level;
    }
    if (SameDosName(keyword, "EXIST")) {
        std::string_view name = TakeWord(probe);
        if (name.empty()) return std::nullopt;
        text = probe;
        FoundFile found;
        return session.dos.FindFirst(name, 0, found);
    }
    return CompareStrings(text);
}
}  // namespace

void Call(InterpreterState& session, const Invocation& call) { RunCommand(session, call.tail, BatchStart::Call); }

void Goto(InterpreterState& session, const Invocation& call) {
    if (!session.InBatch()) return;
    if (!FindLabel(session, session.batches.back(), call.tail)) {
        session.WriteLine(message::LabelNotFound);
        EndBatch(session);
    }
}

void If(InterpreterState& session, const Invocation& call) {
    std::string_view text = TrimLeft(call.tail);
    std::string_view probe = text;
    bool negate = SameDosName(TakeWord(probe), "NOT");
    if (negate) text = probe;
    std::optional<bool> holds = Condition(session, text);
    text = TrimLeft(text);
    if (!holds || text.empty()) {
        session.WriteLine(message::SyntaxError);
        return;
    }
    if (*holds != negate) RunCommand(session, text, call.start);
}

void Shift(InterpreterState& session, const Invocation&) {
    if (!session.InBatch()) return;
    auto& parameters = session.batches.back().parameters;
    if (!parameters.empty()) parameters.erase(parameters.begin());
}

}  // namespace zu::interpreter
