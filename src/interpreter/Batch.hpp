#pragma once
// Batch files: starting one, reading its lines, replacing %0 to %9, %NAME%
// and %%, finding labels, and ending it.
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/InterpreterState.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

// name is the command word as typed (%0); tail holds %1 and on.
void StartBatch(InterpreterState& session, std::string path, std::string_view name, std::string_view tail,
                BatchStart start);
// The next line of the file, without its line end; nothing at the end of the
// file or when the file has gone ("Batch file missing").
std::optional<std::string> ReadBatchLine(InterpreterState& session, BatchFile& file);
std::string ExpandBatchLine(const InterpreterState& session, const BatchFile& file, std::string_view line);
// Moves to the line after ":label"; false when there is none.
bool FindLabel(InterpreterState& session, BatchFile& file, std::string_view label);
// Leaves the innermost batch file; ECHO returns to its state before it.
void EndBatch(InterpreterState& session);

}  // namespace zu::interpreter
