#pragma once
// Whether the interpreter's failure message can be about a command word. It
// can only when the interpreter neither runs the word itself nor finds a
// program of that name: a message from a batch file's line, or one left on
// the screen from before, must not be blamed on a command that ran.
#include <string_view>

#include "platform/Platform.hpp"
#include "text/BoundedString.hpp"

namespace zu {

// One of the interpreter's own commands (those of DOS 5), a drive change
// among them, read as the interpreter reads a command word.
bool IsInternalCommand(std::string_view word);
// A .COM, .EXE or .BAT of that name, looked up through DOS by the
// interpreter's own search: only where the name says when it names a drive
// or directory, else in the current directory, each directory of searchPath
// (PATH's text) and that of the running program's COMSPEC.
bool ProgramFound(const platform::Platform& p, std::string_view name, std::string_view searchPath);
// The word is neither, judged with the PATH of the program DOS runs now: the
// interpreter, whose line-input request is being served. Where the tail goes
// on with a backslash, the path it names ("SUB\LOWER") is no program either.
bool CommandFailed(const platform::Platform& p, const Line& commandWord, std::string_view commandTail = {});

}  // namespace zu
