#pragma once
// The stand-in command interpreter, COMMAND.COM, as a guest program.
#include "pc/GuestBus.hpp"

namespace zu::interpreter {

// Name "COMMAND.COM".
GuestProgramInfo InterpreterProgramInfo();

}  // namespace zu::interpreter
