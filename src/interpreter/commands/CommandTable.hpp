#pragma once
// What runs each internal command of the index of this DOS's commands.
#include "interpreter/commands/Commands.hpp"
#include "pc/DosCommands.hpp"

namespace zu::interpreter {

// Every internal command has one; a tool has none.
CommandHandler HandlerOf(const pc::DosCommand& command);

}  // namespace zu::interpreter
