#include "shell/SlaveMode.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zu::shell {

SlaveMode ModeOf(const termios& modes) {
    if ((modes.c_lflag & ICANON) == 0) return SlaveMode::PassThrough;
    return (modes.c_lflag & ECHO) != 0 ? SlaveMode::Edit : SlaveMode::Secret;
}

SlaveState ReadSlaveState(int master) {
    SlaveState state;
    if (tcgetattr(master, &state.modes) != 0) {
        state.mode = SlaveMode::PassThrough;
        return state;
    }
    state.mode = ModeOf(state.modes);
    state.foreground = tcgetpgrp(master);
    return state;
}

namespace {
char ControlCharacter(const termios& modes, int index) {
    cc_t c = modes.c_cc[index];
    return c == _POSIX_VDISABLE ? '\0' : static_cast<char>(c);
}
}  // namespace

SlaveKeys KeysOf(const termios& modes) {
    char literal = (modes.c_lflag & IEXTEN) != 0 ? ControlCharacter(modes, VLNEXT) : '\0';
    return {ControlCharacter(modes, VINTR), ControlCharacter(modes, VSUSP), ControlCharacter(modes, VQUIT),
            ControlCharacter(modes, VEOF), literal};
}

namespace {
// x86-64 and aarch64 numbers differ; these are the calls a program waits for keys in.
#if defined(__x86_64__)
constexpr long WaitingCalls[] = {0, 7, 23, 232, 270, 271, 281};  // read poll select epoll_wait pselect6 ppoll epoll_pwait
#else
constexpr long WaitingCalls[] = {63, 72, 73, 22};  // read pselect6 ppoll epoll_pwait
#endif
}  // namespace

struct CurrentCall {
    long number = -1;
    long firstArgument = -1;
};

// What the process is blocked in; number -1 while it runs.
CurrentCall CallOf(pid_t process) {
    CurrentCall call;
    if (process <= 0) return call;
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/syscall", static_cast<int>(process));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return call;
    char text[48] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0 || text[0] < '0' || text[0] > '9') return call;  // "running", or "-1 ..." between calls
    char* end = nullptr;
    call.number = std::strtol(text, &end, 10);
    call.firstArgument = std::strtol(end, nullptr, 16);
    return call;
}

// A descriptor other than 0 may be the terminal too (zsh reads a copy of it).
bool IsTerminal(pid_t process, long fd) {
    if (fd == 0) return true;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/fd/%ld", static_cast<int>(process), fd);
    char target[64] = {};
    ssize_t n = readlink(path, target, sizeof target - 1);
    return n > 0 && (std::strncmp(target, "/dev/pts/", 9) == 0 || std::strncmp(target, "/dev/tty", 8) == 0);
}

bool ReadsTerminal(pid_t process) {
    CurrentCall call = CallOf(process);
    return call.number == WaitingCalls[0] && IsTerminal(process, call.firstArgument);
}

bool WaitsForInput(pid_t process) {
    CurrentCall call = CallOf(process);
    if (call.number == WaitingCalls[0]) return IsTerminal(process, call.firstArgument);
    for (long waiting : WaitingCalls)
        if (call.number == waiting) return true;
    return false;
}

}  // namespace zu::shell
