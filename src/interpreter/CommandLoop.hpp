#pragma once
// The interpreter's loop: prompt, line, command; batch files line by line.
#include <cstdint>
#include <string_view>

#include "interpreter/InterpreterState.hpp"

namespace zu::interpreter {

// Runs until EXIT; with "/C command" in the tail, runs that command alone.
std::uint8_t RunCommandLoop(InterpreterState& session, std::string_view commandTail);

}  // namespace zu::interpreter
