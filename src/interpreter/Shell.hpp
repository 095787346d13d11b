#pragma once
// The interpreter's loop: prompt, line, command; batch files line by line.
#include <cstdint>
#include <string_view>

#include "interpreter/Session.hpp"

namespace zu::interpreter {

// Runs until EXIT; with "/C command" in the tail, runs that command alone.
std::uint8_t RunShell(Session& session, std::string_view commandTail);

}  // namespace zu::interpreter
