#pragma once
// The shell mode's two ways to run: in the user's terminal, and headless
// from a key script with a report of the screen at the end.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "shell/pty/Pty.hpp"
#include "shell/line/ShellKeys.hpp"
#include "shell/pty/ShellRequest.hpp"
#include "shell/pty/StartupFiles.hpp"

namespace zu::shell {

// Runs the program in this terminal until it ends; its exit status, or 128
// and the signal's number when a signal ended it.
int RunShellInTerminal(const ShellRequest& request);

// Runs it on a pty of the size given, typing each key of the script when zu
// waits for one, and writes the report to out: the screen's rows, the lines
// handed over, the cursor and whether the program still runs. The exit
// status as a headless run of the virtual PC gives it.
int RunShellHeadless(const ShellRequest& request, const std::vector<ShellKey>& keys, PtySize size, std::ostream& out);

}  // namespace zu::shell
