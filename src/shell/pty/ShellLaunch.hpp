#pragma once
// Starting the program of a shell-mode run, and its end.
#include <optional>

#include <sys/types.h>
#include <termios.h>

#include "shell/pty/CommandReports.hpp"
#include "shell/pty/Pty.hpp"
#include "shell/pty/ShellRequest.hpp"
#include "shell/pty/StartupFiles.hpp"

namespace zu::shell {

struct Launched {
    SpawnedProgram program;
    bool marksExpected = false;
    CommandReporting reporting;  // how the shell tells its commands
    // zsh without its editor drops the line it reads at an interrupt only
    // once the line ends.
    bool interruptWaitsForLineEnd = false;
};

// Writes zu's start-up files for a shell and starts the program on a pty;
// none after a message on standard error.
std::optional<Launched> Launch(const ShellRequest& request, StartupFiles& files, std::optional<termios> modes,
                               PtySize size);

// Character widths (wcwidth) as a UTF-8 terminal draws them: the user's
// LC_CTYPE, or C.UTF-8 where that is not UTF-8, since zu's lines are UTF-8
// whatever the locale says.
void UseUtf8Widths();

// The exit status zu gives for a wait status: the program's, or 128 and the signal.
int StatusOf(int waitStatus);
// The program's status once it has ended; none while it runs.
std::optional<int> Reap(pid_t pid);

// Whether a failed poll's errno would fail again at once, round after
// round: all but an interruption or a passing shortage.
bool WaitFailsForGood(int error);

}  // namespace zu::shell
