/*
 * Gives the internal commands one shared signature, so that a single function pointer type can
 * hold their handlers; ChangeDrive, which takes just a drive, stands apart. A handler returns
 * nothing: what it did shows in the session, as text written or as state such as echoOn and
 * exitRequested. It reads its own switches and parameters from the raw tail, because commands
 * split it differently.
 */
#pragma once
// The internal commands. Each takes the command word as typed and the tail
// after it, beginning with the character that ended the word.
#include <string_view>

#include "interpreter/InterpreterState.hpp"

namespace zu::interpreter {

// A batch file named by a command replaces the one running, unless CALL names it.
enum class BatchStart { Chain, Call };

struct Invocation {
    // Both views borrow the typed text, which must outlive the call; a handler that keeps any of
    // it needs its own copy.
    std::string_view word;
    // "ECHO.hi" gives ".hi" and "ECHO hi" gives " hi"; it is empty when nothing follows the word.
    std::string_view tail;
    BatchStart start = BatchStart::Chain;
};

using CommandHandler = void (*)(InterpreterState&, const Invocation&);

// ConsoleCommands.cpp
void ClearScreen(InterpreterState& session, const Invocation& call);
void Echo(InterpreterState& session, const Invocation& call);
void Exit(InterpreterState& session, const Invocation& call);
void Pause(InterpreterState& session, const Invocation& call);
void Remark(InterpreterState& session, const Invocation& call);
void ShowVersion(InterpreterState& session, const Invocation& call);

// DateTimeCommands.cpp
void ShowDate(InterpreterState& session, const Invocation& call);
// Also sets the clock: "1:45p" is taken as 13:45, and an empty answer leaves the time alone.
void ShowTime(InterpreterState& session, const Invocation& call);

// SystemCommands.cpp
void Break(InterpreterState& session, const Invocation& call);
void Verify(InterpreterState& session, const Invocation& call);
void Ctty(InterpreterState& session, const Invocation& call);
void LoadHigh(InterpreterState& session, const Invocation& call);
void TrueName(InterpreterState& session, const Invocation& call);
void CodePage(InterpreterState& session, const Invocation& call);

// ForCommand.cpp
void For(InterpreterState& session, const Invocation& call);

// DirectoryCommands.cpp
void ChangeDirectory(InterpreterState& session, const Invocation& call);
void MakeDirectory(InterpreterState& session, const Invocation& call);
void RemoveDirectory(InterpreterState& session, const Invocation& call);
void ShowVolume(InterpreterState& session, const Invocation& call);
void ChangeDrive(InterpreterState& session, std::string_view drive);

// FileCommands.cpp, CopyCommand.cpp, DirCommand.cpp
void Delete(InterpreterState& session, const Invocation& call);
void Rename(InterpreterState& session, const Invocation& call);
void Type(InterpreterState& session, const Invocation& call);
// Files joined count as one copied, so "A+B C" reports 1.
void Copy(InterpreterState& session, const Invocation& call);
// Switches are all checked before anything is listed, so one bad switch refuses the whole command.
void Dir(InterpreterState& session, const Invocation& call);

// EnvironmentCommands.cpp
void Set(InterpreterState& session, const Invocation& call);
void SetPath(InterpreterState& session, const Invocation& call);
void SetPrompt(InterpreterState& session, const Invocation& call);

// BatchCommands.cpp
void Call(InterpreterState& session, const Invocation& call);
void Goto(InterpreterState& session, const Invocation& call);
void If(InterpreterState& session, const Invocation& call);
void Shift(InterpreterState& session, const Invocation& call);

}  // namespace zu::interpreter
