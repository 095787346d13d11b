#include "interpreter/Dispatcher.hpp"

#include <array>
#include <vector>

#include "interpreter/Batch.hpp"
#include "interpreter/BreakHandling.hpp"
#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/Pipes.hpp"
#include "interpreter/Redirection.hpp"
#include "interpreter/commands/CommandTable.hpp"
#include "pc/ProgramSearch.hpp"

namespace zu::interpreter {

namespace {
constexpr std::uint16_t BadFormatError = 11;

// What a failed load-and-execute says.
struct ExecError {
    std::uint16_t code;
    std::string_view text;
};
constexpr std::array<ExecError, 4> ExecErrors{{
    {2, message::BadCommand},
    {3, message::BadCommand},
    {5, message::AccessDenied},
    {8, message::TooBig},
}};

// The program name: up to a blank, a switch or a pipe; paths included.
std::size_t ProgramNameLength(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && !IsBlank(line[n]) && line[n] != '/' && line[n] != '|') ++n;
    return n;
}

std::string_view ExecErrorText(std::uint16_t code) {
    for (const auto& e : ExecErrors)
        if (e.code == code) return e.text;
    return message::ExecFailure;
}

// Seen on the screen whatever the line's output was redirected to, so that
// the user, and zu reading the screen, learn of the failure.
void ReportBadCommand(InterpreterState& session) {
    session.dos.Write(StandardError, std::string(message::BadCommand) + "\r\n");
}

void RunProgram(InterpreterState& session, std::string_view path, std::string_view tail) {
    DosResult result = session.dos.Execute(path, tail, session.EnvironmentSegment());
    if (!result.ok) {
        // A program file the machine cannot run is no typo: it is told apart from a bad command.
        bool foreign = result.value == BadFormatError;
        std::string_view text = ExecErrorText(result.value);
        if (foreign) {
            session.WriteLine(message::CannotRun(Upper(NamePart(path))));
        } else if (text == message::BadCommand) {
            ReportBadCommand(session);
        } else {
            session.WriteLine(text);
        }
        return;
    }
    DosCalls::ChildEnd end = session.dos.ChildEnding();
    session.errorLevel = end.code;
    if (end.byBreak) BreakCommand(session);
}

void RunExternal(InterpreterState& session, std::string_view name, std::string_view tail, BatchStart start) {
    std::optional<std::string> path = FindProgram(session, name);
    if (!path) {
        ReportBadCommand(session);
        return;
    }
    if (SameDosName(std::string_view(*path).substr(path->size() - 4), ".BAT")) {
        StartBatch(session, *path, name, tail, start);
    } else {
        RunProgram(session, *path, tail);
    }
}

}  // namespace

std::optional<std::string> FindProgram(InterpreterState& session, std::string_view name) {
    auto isFile = [&session](std::string_view path) { return session.dos.IsFile(path); };
    std::string path = session.environment.Find("PATH").value_or("");
    std::string comspec = session.environment.Find("COMSPEC").value_or("");
    std::optional<pc::ProgramPath> found = pc::FindProgram(name, path, comspec, isFile);
    if (!found) return std::nullopt;
    return std::string(found->View());
}

void RunCommand(InterpreterState& session, std::string_view line, BatchStart start) {
    line = TrimLeft(line);
    while (!line.empty() && line.front() == '@') line = TrimLeft(line.substr(1));
    if (line.empty()) return;
    pc::InternalMatch internal = pc::MatchInternalCommand(line);
    if (internal.command != nullptr) {
        std::string_view tail = line.substr(internal.length);
        if (AsksForHelp(*internal.command, tail)) {
            session.Write(UsageText(*internal.command));
        } else {
            CommandHandler run = HandlerOf(*internal.command);
            run(session, {line.substr(0, internal.length), tail, start});
        }
        return;
    }
    std::string_view name = line.substr(0, ProgramNameLength(line));
    if (IsDriveOnly(name)) {
        ChangeDrive(session, name);
        return;
    }
    RunExternal(session, name, line.substr(name.size()), start);
}

void RunLine(InterpreterState& session, std::string_view text) {
    std::vector<std::string> parts = PipelineParts(text);
    if (parts.size() > 1) {
        RunPipeline(session, parts);
    } else {
        RunRedirected(session, text, {});
    }
}

void RunRedirected(InterpreterState& session, std::string_view text, const StandardFiles& standard) {
    std::string line(TrimLeft(text));
    Redirection redirection;
    if (!ExtractRedirection(line, redirection)) {
        session.WriteLine(message::SyntaxError);
        return;
    }
    if (redirection.input.empty()) redirection.input = standard.input;
    if (redirection.output.empty()) redirection.output = standard.output;
    SavedHandles saved;
    if (!ApplyRedirection(session, redirection, saved)) return;
    try {
        RunCommand(session, line, BatchStart::Chain);
    } catch (const CommandBroken&) {
        RestoreRedirection(session, saved);
        throw;
    }
    RestoreRedirection(session, saved);
}

}  // namespace zu::interpreter
