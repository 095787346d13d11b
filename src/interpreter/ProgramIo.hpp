#pragma once
// What the interpreter and the built-in programs beside it share as programs:
// their command tail, and text read from a handle as lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/DosCalls.hpp"

namespace zu::interpreter {

// The command tail in the program segment prefix, without its closing CR.
std::string CommandTail(const DosCalls& dos);

// Everything the handle gives up to its end or a Ctrl-Z.
std::string ReadText(DosCalls& dos, std::uint16_t handle);
// Lines without their ends; a last line without one counts too.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace zu::interpreter
