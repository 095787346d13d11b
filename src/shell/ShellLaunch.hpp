#pragma once
// Starting the program of a shell-mode run, and its end.
#include <optional>

#include <sys/types.h>
#include <termios.h>

#include "shell/CommandReports.hpp"
#include "shell/Pty.hpp"
#include "shell/ShellRun.hpp"
#include "shell/StartupFiles.hpp"

namespace zu::shell {

struct Launched {
    SpawnedProgram program;
    bool marksExpected = false;
    CommandReporting reporting;  // how the shell tells its commands
};

// Writes zu's start-up files for a shell and starts the program on a pty;
// none after a message on standard error.
std::optional<Launched> Launch(const ShellRequest& request, StartupFiles& files, std::optional<termios> modes,
                               PtySize size);

// The exit status zu gives for a wait status: the program's, or 128 and the signal.
int StatusOf(int waitStatus);
// The program's status once it has ended; none while it runs.
std::optional<int> Reap(pid_t pid);

}  // namespace zu::shell
