#pragma once
// Ctrl-C and Ctrl-Break as the command interpreter takes them. DOS shows
// "^C" and calls INT 23h, which the outermost interpreter hooks. A program
// it started is then ended by DOS; in an interpreter itself the command that
// runs is given up (CommandBroken, caught by the shell's loop), and within a
// batch file the user is asked "Terminate batch job (Y/N)?".
#include "interpreter/InterpreterState.hpp"

namespace zu::interpreter {

// Thrown from INT 23h through the DOS call it broke into.
struct CommandBroken {};

// Marks the session's data area as an interpreter's and hooks INT 23h,
// unless an interpreter that started this one did so already.
void TakeBreaks(InterpreterState& session);
// Takes the mark away again, as the session ends.
void DropBreaks(InterpreterState& session);

// A program the session ran ended by a break: its command is given up too.
[[noreturn]] void BreakCommand(InterpreterState& session);
// Once CommandBroken is caught: what the command left open is closed and,
// in a batch file, the question asked; Y ends every batch file.
void AnswerBreak(InterpreterState& session);

}  // namespace zu::interpreter
