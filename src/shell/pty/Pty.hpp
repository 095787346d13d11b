#pragma once
// A program started on a pseudo-terminal of its own: a new session whose
// controlling terminal is the slave, set up with the user's modes and size
// before the program runs.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace zu::shell {

struct PtySize {
    int rows = 25;
    int columns = 80;
};

struct SpawnRequest {
    std::vector<std::string> command;                              // the program (looked up in PATH) and its arguments
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of zu's own
    std::optional<termios> modes;  // the slave's (with UTF-8 input); none: the kernel's defaults
    PtySize size;
};

struct SpawnedProgram {
    int master = -1;  // non-blocking, closed on exec
    // zu's own hold on the slave, for what waits unread in its input (closed
    // once the program ends, so that the master then reports its end).
    int slave = -1;
    pid_t pid = -1;
};

// The program running on a new pty; none with a message when it cannot start.
std::optional<SpawnedProgram> SpawnOnPty(const SpawnRequest& request, std::string& error);

// The window size of the slave behind master.
void SetPtySize(int master, PtySize size);

// Bytes waiting to be read from either end: on the slave, what the program
// was sent and has not read (whole lines, in canonical mode); on the master,
// output zu has not read.
int BytesWaiting(int fd);

}  // namespace zu::shell
