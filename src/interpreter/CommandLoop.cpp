#include "interpreter/CommandLoop.hpp"

#include <optional>
#include <string>

#include "interpreter/Batch.hpp"
#include "interpreter/BreakHandling.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Dispatcher.hpp"
#include "interpreter/Prompt.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view NewLine = "\r\n";

void WritePrompt(InterpreterState& session) { session.Write(ExpandPrompt(session.dos, session.PromptText())); }

void RunNoted(InterpreterState& session, std::string_view line) {
    session.screenCleared = false;
    RunLine(session, line);
    session.newlineBeforePrompt = !session.screenCleared;
}

// Labels are skipped; a line is shown behind the prompt while ECHO is on,
// unless it begins with "@".
void RunBatchLine(InterpreterState& session) {
    // An endless loop of lines that write nothing can still be broken off.
    session.dos.LookForBreak();
    BatchFile& file = session.batches.back();
    std::optional<std::string> line = ReadBatchLine(session, file);
    if (!line) {
        EndBatch(session);
        return;
    }
    std::string_view text = TrimLeft(*line);
    if (text.empty() || text.front() == ':') return;
    std::string expanded = ExpandBatchLine(session, file, text);
    if (Trim(expanded).empty()) return;
    if (session.echoOn && expanded.front() != '@') {
        if (session.newlineBeforePrompt) session.Write(NewLine);
        WritePrompt(session);
        session.WriteLine(expanded);
    }
    RunNoted(session, expanded);
}

void ReadAndRunLine(InterpreterState& session) {
    if (session.newlineBeforePrompt) session.Write(NewLine);
    if (session.echoOn) WritePrompt(session);
    std::string line = session.dos.ReadCommandLine();
    session.Write(NewLine);
    if (Trim(line).empty()) {
        session.newlineBeforePrompt = false;
        return;
    }
    RunNoted(session, line);
}

// One step of the loop; Ctrl-C gives up what it was doing.
template <typename Step>
void Guarded(InterpreterState& session, Step step) {
    try {
        step();
    } catch (const CommandBroken&) {
        AnswerBreak(session);
    }
}

void RunBatches(InterpreterState& session) {
    while (session.InBatch() && !session.exitRequested) Guarded(session, [&] { RunBatchLine(session); });
}

// The command after "/C" in the interpreter's own command tail.
std::optional<std::string_view> SingleCommand(std::string_view tail) {
    for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
        bool starts = i == 0 || IsBlank(tail[i - 1]);
        if (starts && tail[i] == '/' && UpperDosChar(tail[i + 1]) == 'C') return Trim(tail.substr(i + 2));
    }
    return std::nullopt;
}
}  // namespace

std::uint8_t RunCommandLoop(InterpreterState& session, std::string_view commandTail) {
    if (auto command = SingleCommand(commandTail)) {
        Guarded(session, [&] { RunNoted(session, *command); });
        RunBatches(session);
        return 0;
    }
    while (!session.exitRequested) {
        Guarded(session, [&] {
            if (session.InBatch()) {
                RunBatchLine(session);
            } else {
                ReadAndRunLine(session);
            }
        });
    }
    return 0;
}

}  // namespace zu::interpreter
