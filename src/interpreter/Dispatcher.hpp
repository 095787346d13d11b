#pragma once
// From a command line to what runs it: redirections, then an internal
// command, a drive change, a program or a batch file.
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/InterpreterState.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

// One line as typed or read from a batch file.
void RunLine(InterpreterState& session, std::string_view line);

// Files that stand in for standard input and output unless the line
// redirects them itself (the ends of a pipe); empty for none.
struct StandardFiles {
    std::string input;
    std::string output;
};
// A line without pipes: its redirections, then the command.
void RunRedirected(InterpreterState& session, std::string_view line, const StandardFiles& standard);
// A command whose redirections have been dealt with (the rest of IF and CALL).
void RunCommand(InterpreterState& session, std::string_view line, BatchStart start);

// The .COM, .EXE or .BAT file a command word names, searched in the current
// directory, then on PATH, then beside COMSPEC.
std::optional<std::string> FindProgram(InterpreterState& session, std::string_view name);

}  // namespace zu::interpreter
