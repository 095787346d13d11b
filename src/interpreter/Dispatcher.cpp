#include "interpreter/Dispatcher.hpp"

#include <array>
#include <vector>

#include "interpreter/Batch.hpp"
#include "interpreter/BreakHandling.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/Pipes.hpp"
#include "interpreter/Redirection.hpp"

namespace zu::interpreter {

namespace {
struct InternalCommand {
    std::string_view name;
    CommandHandler handler;
    bool takesDot;  // recognised directly before a ".", as in "CD.." and "ECHO."
};

constexpr std::array<InternalCommand, 36> InternalCommands{{
    {"BREAK", Break, false},       {"CALL", Call, false},
    {"CD", ChangeDirectory, true}, {"CHDIR", ChangeDirectory, true},
    {"CLS", ClearScreen, false},   {"COPY", Copy, false},
    {"CTTY", Ctty, false},         {"DATE", ShowDate, false},
    {"DEL", Delete, false},        {"DIR", Dir, true},
    {"ECHO", Echo, true},          {"ERASE", Delete, false},
    {"EXIT", Exit, false},         {"FOR", For, false},
    {"GOTO", Goto, false},         {"IF", If, false},
    {"LH", LoadHigh, false},       {"LOADHIGH", LoadHigh, false},
    {"MD", MakeDirectory, true},   {"MKDIR", MakeDirectory, true},
    {"PATH", SetPath, false},      {"PAUSE", Pause, false},
    {"PROMPT", SetPrompt, false},  {"RD", RemoveDirectory, true},
    {"REM", Remark, false},        {"REN", Rename, false},
    {"RENAME", Rename, false},     {"RMDIR", RemoveDirectory, true},
    {"SET", Set, false},           {"SHIFT", Shift, false},
    {"TIME", ShowTime, false},     {"TRUENAME", TrueName, false},
    {"TYPE", Type, false},         {"VER", ShowVersion, false},
    {"VERIFY", Verify, false},     {"VOL", ShowVolume, false},
}};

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

constexpr std::array<std::string_view, 3> ProgramExtensions{".COM", ".EXE", ".BAT"};

const InternalCommand* FindInternal(std::string_view word) {
    for (const auto& command : InternalCommands)
        if (SameDosName(command.name, word)) return &command;
    return nullptr;
}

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

void RunProgram(Session& session, std::string_view path, std::string_view tail) {
    DosResult result = session.dos.Execute(path, tail, session.EnvironmentSegment());
    if (!result.ok) {
        // A program file the machine cannot run is no typo: it is told apart from a bad command.
        bool foreign = result.value == BadFormatError;
        session.WriteLine(foreign ? message::CannotRun(Upper(NamePart(path)))
                                  : std::string(ExecErrorText(result.value)));
        return;
    }
    DosCalls::ChildEnd end = session.dos.ChildEnding();
    session.errorLevel = end.code;
    if (end.byBreak) BreakCommand(session);
}

void RunExternal(Session& session, std::string_view name, std::string_view tail, BatchStart start) {
    std::optional<std::string> path;
    if (!name.empty() && !HasWildcards(name)) path = FindProgram(session, name);
    if (!path) {
        session.WriteLine(message::BadCommand);
        return;
    }
    if (SameDosName(std::string_view(*path).substr(path->size() - 4), ".BAT")) {
        StartBatch(session, *path, name, tail, start);
    } else {
        RunProgram(session, *path, tail);
    }
}

std::vector<std::string> SearchDirectories(Session& session) {
    std::vector<std::string> directories{""};
    std::string path = session.environment.Find("PATH").value_or("");
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string_view entry = Trim(std::string_view(path).substr(start, end - start));
        if (!entry.empty()) directories.emplace_back(entry);
        start = end + 1;
    }
    // The interpreter's own directory, so that COMMAND is always found.
    std::string comspec = session.environment.Find("COMSPEC").value_or("Z:\\COMMAND.COM");
    directories.emplace_back(DirectoryPart(comspec));
    return directories;
}
}  // namespace

std::optional<std::string> FindProgram(Session& session, std::string_view name) {
    std::string_view file = NamePart(name);
    std::size_t dot = file.rfind('.');
    std::vector<std::string> extensions;
    if (dot == std::string_view::npos) {
        extensions.assign(ProgramExtensions.begin(), ProgramExtensions.end());
    } else {
        std::string_view given = file.substr(dot);
        bool runnable = false;
        for (auto e : ProgramExtensions) runnable = runnable || SameDosName(e, given);
        if (!runnable) return std::nullopt;
        extensions.emplace_back();
    }
    std::vector<std::string> directories{std::string(DirectoryPart(name))};
    if (directories.front().empty()) directories = SearchDirectories(session);
    for (const auto& directory : directories) {
        for (const auto& extension : extensions) {
            std::string candidate = JoinPath(directory, std::string(file) + extension);
            if (session.dos.IsFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

void RunCommand(Session& session, std::string_view line, BatchStart start) {
    line = TrimLeft(line);
    while (!line.empty() && line.front() == '@') line = TrimLeft(line.substr(1));
    if (line.empty()) return;
    std::size_t length = CommandWordLength(line);
    const InternalCommand* command = FindInternal(line.substr(0, length));
    std::size_t dot = line.substr(0, length).find('.');
    if (command == nullptr && dot != std::string_view::npos) {
        const InternalCommand* before = FindInternal(line.substr(0, dot));
        if (before != nullptr && before->takesDot) {
            command = before;
            length = dot;
        }
    }
    if (command != nullptr) {
        command->handler(session, {line.substr(0, length), line.substr(length), start});
        return;
    }
    std::string_view name = line.substr(0, ProgramNameLength(line));
    if (IsDriveOnly(name)) {
        ChangeDrive(session, name);
        return;
    }
    RunExternal(session, name, line.substr(name.size()), start);
}

void RunLine(Session& session, std::string_view text) {
    std::vector<std::string> parts = PipelineParts(text);
    if (parts.size() > 1) {
        RunPipeline(session, parts);
    } else {
        RunRedirected(session, text, {});
    }
}

void RunRedirected(Session& session, std::string_view text, const StandardFiles& standard) {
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
