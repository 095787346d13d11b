#pragma once
// A child process leading a session on an 80x25 pseudo-terminal of the
// test's own, as a login shell does, with its standard error on a pipe.
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

namespace zu::e2e {

struct TerminalChild {
    pid_t pid = -1;
    int master = -1;
    int err = -1;
    termios before{};  // the terminal's modes before the child started
};

// inChild runs in the child once the terminal is its own; it execs or exits.
TerminalChild StartOnTerminal(const std::function<void()>& inChild);

// Reads fd into seen until the text has come after position from; false
// after 10 s or when the input ends.
bool ReadUntil(int fd, std::string& seen, std::string_view text, std::size_t from);

}  // namespace zu::e2e
