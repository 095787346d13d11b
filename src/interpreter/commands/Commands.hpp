#pragma once
// The internal commands. Each takes the command word as typed and the tail
// after it, beginning with the character that ended the word.
#include <string_view>

#include "interpreter/Session.hpp"

namespace zu::interpreter {

// A batch file named by a command replaces the one running, unless CALL names it.
enum class BatchStart { Chain, Call };

struct Invocation {
    std::string_view word;
    std::string_view tail;
    BatchStart start = BatchStart::Chain;
};

using CommandHandler = void (*)(Session&, const Invocation&);

// ConsoleCommands.cpp
void ClearScreen(Session& session, const Invocation& call);
void Echo(Session& session, const Invocation& call);
void Exit(Session& session, const Invocation& call);
void Pause(Session& session, const Invocation& call);
void Remark(Session& session, const Invocation& call);
void ShowVersion(Session& session, const Invocation& call);

// DateTimeCommands.cpp
void ShowDate(Session& session, const Invocation& call);
void ShowTime(Session& session, const Invocation& call);

// SystemCommands.cpp
void Break(Session& session, const Invocation& call);
void Verify(Session& session, const Invocation& call);
void Ctty(Session& session, const Invocation& call);
void LoadHigh(Session& session, const Invocation& call);
void TrueName(Session& session, const Invocation& call);
void CodePage(Session& session, const Invocation& call);

// ForCommand.cpp
void For(Session& session, const Invocation& call);

// DirectoryCommands.cpp
void ChangeDirectory(Session& session, const Invocation& call);
void MakeDirectory(Session& session, const Invocation& call);
void RemoveDirectory(Session& session, const Invocation& call);
void ShowVolume(Session& session, const Invocation& call);
void ChangeDrive(Session& session, std::string_view drive);

// FileCommands.cpp, CopyCommand.cpp, DirCommand.cpp
void Delete(Session& session, const Invocation& call);
void Rename(Session& session, const Invocation& call);
void Type(Session& session, const Invocation& call);
void Copy(Session& session, const Invocation& call);
void Dir(Session& session, const Invocation& call);

// EnvironmentCommands.cpp
void Set(Session& session, const Invocation& call);
void SetPath(Session& session, const Invocation& call);
void SetPrompt(Session& session, const Invocation& call);

// BatchCommands.cpp
void Call(Session& session, const Invocation& call);
void Goto(Session& session, const Invocation& call);
void If(Session& session, const Invocation& call);
void Shift(Session& session, const Invocation& call);

}  // namespace zu::interpreter
