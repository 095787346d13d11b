#pragma once
// The machine shown in the user's real terminal (ncursesw).
#include <string_view>

#include "machine/Machine.hpp"

namespace zu::terminal {

// Takes over the terminal, runs the program until it ends, gives the terminal
// back as it was found (also on SIGTERM, SIGHUP and crashes) and returns the
// program's exit code.
int RunInTerminal(machine::Machine& machine, std::string_view program, std::string_view commandTail);

}  // namespace zu::terminal
