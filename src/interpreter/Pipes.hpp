#pragma once
// Pipes ("dir | sort | more"), as DOS 5 makes them: each command's output
// goes to a temporary file that the next one reads as its input; the files
// stand in the TEMP folder, else in the root of the current drive, and are
// removed again.
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/InterpreterState.hpp"

namespace zu::interpreter {

// The commands between the "|" of a line; a "|" inside double quotes belongs
// to its command.
std::vector<std::string> PipelineParts(std::string_view line);

// Runs the parts, each with the pipe's files as its input and output unless
// it redirects them itself.
void RunPipeline(InterpreterState& session, const std::vector<std::string>& parts);

}  // namespace zu::interpreter
